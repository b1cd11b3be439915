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
#include "media/FormatRegistry.h"

#include "media/AfiIT.h"
#include "media/AfiM3U.h"
#include "media/AfiMOD.h"
#include "media/AfiMP3.h"
#include "media/AfiOGG.h"
#include "media/AfiPLS.h"
#include "media/AfiWAV.h"
#include "media/AfiWMA.h"
#include "media/AfiXM.h"

namespace zova {

void RegisterStandardFormats(TFormatRegistry& registry) {
  registry.RegisterFormat("WAV", "WAV files", TAfiWAV::Class());
  registry.RegisterFormat("ASF", "ASF files", TAfiWMA::Class());
  registry.RegisterFormat("MP3", "MP3 files", TAfiMP3::Class());
  registry.RegisterFormat("OGG", "Ogg Vorbis files", TAfiOGG::Class());
  registry.RegisterFormat("MOD", "Tracker module file", TAfiMOD::Class());
  registry.RegisterFormat("IT", "Impulse Tracker file", TAfiIT::Class());
  registry.RegisterFormat("XM", "Fast Tracker II file", TAfiXM::Class());
  registry.RegisterFormat("M3U", "M3U Playlist", TAfiM3U::Class());
  registry.RegisterFormat("PLS", "PLS Playlist", TAfiPLS::Class());
  registry.RegisterFormat("TXT", "Text Playlist", TAfiM3U::Class());
}

}  // namespace zova
