/*
 * Reads and writes a tiny test-only audio layout. LoadFromSource checks the magic, decodes two
 * little-endian 32-bit counts and keeps the rest as the title, splitting it into tag fields when
 * it starts with "tags:". FakeToneBytes produces exactly the layout the reader accepts, and
 * RegisterFakeFormat exposes the class through the shared registry, once per process.
 */
#include "FakeFormat.h"

#include <mutex>

#include "common/FunLib.h"
#include "media/ByteSource.h"
#include "media/FormatRegistry.h"

namespace zova::test {

const TAfiClass& TAfiFakeTone::Class() {
  static const TAfiClass cls("TAfiFakeTone", &TAudioFileSample::Class(),
                             &MakeAudioFileInfo<TAfiFakeTone>);
  return cls;
}

bool TAfiFakeTone::LoadFromSource(TByteSource& source) {
  // Every field is reset first, so a failed load leaves a reused object invalid rather than
  // holding the last file's values.
  valid_ = tagged_ = false;
  sampleRate_ = durationMs_ = 0;
  title_.clear();
  artist_.clear();
  album_.clear();
  track_ = 0;
  std::string data;
  // Twelve bytes are the magic plus the two counts; an empty title still loads.
  if (!source.ReadAll(data, 4096) || data.size() < 12 || data.compare(0, 4, "ZFT1") != 0)
    return false;
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 |
           uint32_t(uint8_t(data[at + 2])) << 16 | uint32_t(uint8_t(data[at + 3])) << 24;
  };
  sampleRate_ = u32(4);
  durationMs_ = u32(8);
  title_ = data.substr(12);
  if (title_.rfind("tags:", 0) == 0) {
    std::string fields = title_.substr(5);
    tagged_ = true;
    title_ = GetField('|', 1, fields);
    artist_ = FieldCount('|', fields) > 1 ? GetField('|', 2, fields) : "";
    album_ = FieldCount('|', fields) > 2 ? GetField('|', 3, fields) : "";
    long long track = 0;
    if (FieldCount('|', fields) > 3 && ParseInt64(GetField('|', 4, fields), track))
      track_ = static_cast<int>(track);
  }
  valid_ = true;
  return true;
}

std::string FakeToneBytes(uint32_t sampleRate, uint32_t durationMs, const std::string& title) {
  std::string out = "ZFT1";
  for (uint32_t v : {sampleRate, durationMs})
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out + title;
}

void RegisterFakeFormat() {
  static std::once_flag once;
  std::call_once(once, [] {
    TFormatRegistry::Instance().RegisterFormat("ZFT", "Fake tone", TAfiFakeTone::Class());
  });
}

}  // namespace zova::test
