#pragma once

#include <memory>

namespace zova {

class TAudioDriver;
class TAudioReader;

// A reader class as a value, what the drivers' format tables hold: its name
// and how to make one bound to a driver's library instance and record.
//
//   // in the reader's source
//   const TReaderClass& TARBassStream::Class() {
//     static const TReaderClass cls{"TARBassStream", &MakeReader<TARBassStream, TADBass>};
//     return cls;
//   }
struct TReaderClass {
  using Factory = std::unique_ptr<TAudioReader> (*)(TAudioDriver& driver);
  const char* name;
  Factory create;
};

// Factory for readers constructed from their concrete driver.
template <class Reader, class Driver>
std::unique_ptr<TAudioReader> MakeReader(TAudioDriver& driver) {
  return std::make_unique<Reader>(static_cast<Driver&>(driver));
}

}  // namespace zova
