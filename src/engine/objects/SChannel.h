#pragma once

#include <cstdint>
#include <string>

#include "engine/core/AEVar.h"

namespace zova {

// The operations every channel offers (see TBaseChannel).
class TSChannel : public TAEVar {
 public:
  using TAEVar::TAEVar;

  virtual int GetVolume() = 0;
  virtual int GetPan() = 0;
  virtual std::string GetFileName() const = 0;
  virtual int64_t GetLength() = 0;
  virtual int64_t GetPosition() = 0;
  // The reader's state; tcNone without a reader.
  virtual uint8_t GetState() const = 0;
  virtual int64_t GetLengthMs() = 0;
  virtual int64_t GetPositionMs() = 0;

  const char* ClassName() const override { return "TSChannel"; }
};

}  // namespace zova
