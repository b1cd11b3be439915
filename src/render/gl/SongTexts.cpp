/*
 * Formats playback numbers into the song screen's strings with a small snprintf wrapper and a
 * rounding helper; std::nearbyint, in the default rounding mode, rounds halves to even.
 */
#include "render/gl/SongTexts.h"

#include <cmath>
#include <cstdio>

#include "common/Translate.h"

namespace zova {
namespace {

std::string Printf(const char* format, auto... args) {
  char buffer[128];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  // Output past 127 bytes is cut; an encoding error gives an empty string.
  return n > 0 ? std::string(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)))
               : std::string();
}

// Round half to even.
int64_t Round(double value) {
  return static_cast<int64_t>(std::nearbyint(value));
}

}  // namespace

std::string TrackLineText(int index, int count) {
  if (count != 0) return Printf(Tr("Morceau %d/%d"), index, count);
  if (index != 0) return Printf(Tr("Morceau %d"), index);
  return {};
}

std::string SongDurationText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // E.g. 3725.4 s gives h 1, m 2 and s round(5.4) = 5. Seconds come from the unrounded remainder,
  // so 59.5 gives whole 60, m 1 and s round(−0.5) = 0, printed "01:00".
  const int64_t whole = Round(seconds);
  const int64_t h = whole / 3600;
  const int64_t m = (whole - 3600 * h) / 60;
  const int64_t s = Round(seconds - 3600.0 * h - 60.0 * m);
  if (h > 0)
    return Printf("%lld' %.2lld:%.2lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
  return Printf("%.2lld:%.2lld", static_cast<long long>(m), static_cast<long long>(s));
}

std::string SampleRateText(uint32_t hertz) {
  // 22500 Hz gives 22.5, rounded to even: "22 Khz".
  return std::to_string(Round(hertz / 1000.0)) + " Khz";
}

std::string BitRateText(double bitRate) {
  return std::to_string(std::isfinite(bitRate) ? Round(bitRate) : 0) + " bps";
}

void PositionTexts(int64_t positionMs, std::string& minutesSeconds, std::string& milliseconds) {
  const int64_t p = positionMs < 0 ? 0 : positionMs;
  // E.g. 125007 ms gives 2 minutes, 5 seconds and 7 ms, printed "02:05" and "007".
  const int64_t minutes = p / 60000;
  const int64_t seconds = (p - 60000 * minutes) / 1000;
  const int64_t ms = p - 60000 * minutes - 1000 * seconds;
  minutesSeconds =
      Printf("%.2lld:%.2lld", static_cast<long long>(minutes), static_cast<long long>(seconds));
  milliseconds = Printf("%.3lld", static_cast<long long>(ms));
}

}  // namespace zova
