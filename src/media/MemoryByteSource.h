#pragma once

#include <string>
#include <string_view>

#include "media/ByteSource.h"

namespace zova {

// Bytes in memory. Either owns a copy of them or, with the view constructor,
// reads bytes the caller keeps alive for the source's lifetime (fuzzing).
class TMemoryByteSource : public TByteSource {
 public:
  // Owns `data`.
  TMemoryByteSource(std::string name, std::string data)
      : name_(std::move(name)), owned_(std::move(data)), data_(owned_) {}
  // Reads `data` in place.
  static TMemoryByteSource View(std::string name, std::string_view data) {
    TMemoryByteSource source(std::move(name), std::string());
    source.data_ = data;
    return source;
  }
  TMemoryByteSource(TMemoryByteSource&& other) noexcept;
  TMemoryByteSource(const TMemoryByteSource&) = delete;
  TMemoryByteSource& operator=(const TMemoryByteSource&) = delete;

  uint64_t Size() const override { return data_.size(); }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
  const std::string& Name() const override { return name_; }
  std::string_view Data() const { return data_; }

 private:
  std::string name_;
  std::string owned_;
  std::string_view data_;
};

}  // namespace zova
