/*
 * Writes a sine-tone WAV through the fixtures helper and returns its path as text.
 */
#include "ToneFile.h"

#include "fixtures/WavFixture.h"

namespace zova::test {

std::string MakeToneWav(const std::filesystem::path& file, double seconds, double frequency) {
  fixtures::TTone tone;
  tone.seconds = seconds;
  tone.frequency = frequency;
  fixtures::MakeWav(file.string(), tone);
  return file.string();
}

}  // namespace zova::test
