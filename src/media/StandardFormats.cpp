// The formats the system reads. The order matters: lookups go from the last
// entry to the first (so ".m3u" files are described by the later "TXT"
// entry of the same class), and the open-dialog filters list them in
// reverse. Each format class adds its row at its place in this order:
//   "WAV"  "WAV files"             TAfiWAV
//   "ASF"  "ASF files"             TAfiWMA   (".wma" has no entry)
//   "MP3"  "MP3 files"             TAfiMP3
//   "OGG"  "Ogg Vorbis files"      TAfiOGG
//   "MOD"  "Tracker module file"   TAfiMOD
//   "IT"   "Impulse Tracker file"  TAfiIT
//   "XM"   "Fast Tracker II file"  TAfiXM
//   "M3U"  "M3U Playlist"          TAfiM3U
//   "PLS"  "PLS Playlist"          TAfiPLS
//   "TXT"  "Text Playlist"         TAfiM3U
#include "media/AfiM3U.h"
#include "media/AfiPLS.h"
#include "media/FormatRegistry.h"

namespace zova {

void RegisterStandardFormats(TFormatRegistry& registry) {
  registry.RegisterFormat("M3U", "M3U Playlist", TAfiM3U::Class());
  registry.RegisterFormat("PLS", "PLS Playlist", TAfiPLS::Class());
  registry.RegisterFormat("TXT", "Text Playlist", TAfiM3U::Class());
}

}  // namespace zova
