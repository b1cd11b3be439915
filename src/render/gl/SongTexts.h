#pragma once

#include <cstdint>
#include <string>

namespace zova {

// The texts of the song screen (GL-free).

// "Morceau 3/12" with a count, "Morceau 3" with only a number, else empty.
std::string TrackLineText(int index, int count);
// A song's length: "1' 02:05" from an hour on, else "01:05"; seconds are
// rounded half to even.
std::string SongDurationText(double seconds);
// round(Hz / 1000) followed by " Khz": 22050 → "22 Khz".
std::string SampleRateText(uint32_t hertz);
// round(bit rate) followed by " bps".
std::string BitRateText(double bitRate);
// The playing time: "01:01" (minutes, seconds) and "234" (milliseconds) for
// 61 234 ms; a position below 0 (no channel) shows as 0.
void PositionTexts(int64_t positionMs, std::string& minutesSeconds, std::string& milliseconds);

}  // namespace zova
