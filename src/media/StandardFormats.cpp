// The formats the system reads. The order matters: lookups go from the last
// entry to the first (so ".m3u" files are described by the later "TXT"
// entry of the same class), and the open-dialog filters list them in
// reverse. Formats added later go at the end, so the filter keeps the order
// people know and grows at its end. Each format class adds its row at its place in this order:
//   "WAV"  "WAV files"             TAfiWAV
//   "ASF"  "ASF files"             TAfiWMA
//   "MP3"  "MP3 files"             TAfiMP3
//   "OGG"  "Ogg Vorbis files"      TAfiOGG
//   "MOD"  "Tracker module file"   TAfiMOD
//   "IT"   "Impulse Tracker file"  TAfiIT
//   "XM"   "Fast Tracker II file"  TAfiXM
//   "M3U"  "M3U Playlist"          TAfiM3U
//   "PLS"  "PLS Playlist"          TAfiPLS
//   "TXT"  "Text Playlist"         TAfiM3U
//   "WMA"  "WMA files"             TAfiWMA
//   "FLAC" "FLAC files"            TAfiFLAC
//   "OPUS" "Ogg Opus files"        TAfiOpus
//   "M4A"  "MP4 audio files"       TAfiM4A
//   "OGA"  "Ogg FLAC files"        TAfiOggFLAC
//   "MP4"  "MP4 audio files"       TAfiM4A
//   "M4B"  "MP4 audio files"       TAfiM4A
// An Ogg name (".ogg", ".oga", ".opus") is then described by the class of
// the codec its first packet announces (ClassifyName, InfoClassByContent).
#include "media/FormatRegistry.h"

#include "media/AfiFLAC.h"
#include "media/AfiIT.h"
#include "media/AfiM3U.h"
#include "media/AfiM4A.h"
#include "media/AfiMOD.h"
#include "media/AfiMP3.h"
#include "media/AfiOGG.h"
#include "media/AfiOggFLAC.h"
#include "media/AfiOpus.h"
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
  registry.RegisterFormat("WMA", "WMA files", TAfiWMA::Class());
  registry.RegisterFormat("FLAC", "FLAC files", TAfiFLAC::Class());
  registry.RegisterFormat("OPUS", "Ogg Opus files", TAfiOpus::Class());
  registry.RegisterFormat("M4A", "MP4 audio files", TAfiM4A::Class());
  registry.RegisterFormat("OGA", "Ogg FLAC files", TAfiOggFLAC::Class());
  registry.RegisterFormat("MP4", "MP4 audio files", TAfiM4A::Class());
  registry.RegisterFormat("M4B", "MP4 audio files", TAfiM4A::Class());
}

}  // namespace zova
