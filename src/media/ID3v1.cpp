/*
 * Reads the ID3v1 tag kept in a file's last 128 bytes. ReadFromSource resets the object, reads
 * that block in one go, checks the "TAG" marker, then cuts fixed-width fields at fixed offsets and
 * turns the text fields into UTF-8 through tagtext. GenreName maps the genre byte through a
 * 148-entry name table, and ReadFromFile opens a file and hands it to ReadFromSource through
 * ReadFromFileWith.
 */
#include "media/ID3v1.h"

#include <cstring>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/TagText.h"

namespace zova {

namespace {

// The ID3v1 genre list with the Winamp extensions, in its historical
// spellings. Number 133 carries the name later Winamp versions gave it.
const char* const kGenres[148] = {"Blues",
                                  "Classic Rock",
                                  "Country",
                                  "Dance",
                                  "Disco",
                                  "Funk",
                                  "Grunge",
                                  "Hip-Hop",
                                  "Jazz",
                                  "Metal",
                                  "New Age",
                                  "Oldies",
                                  "Other",
                                  "Pop",
                                  "R&B",
                                  "Rap",
                                  "Reggae",
                                  "Rock",
                                  "Techno",
                                  "Industrial",
                                  "Alternative",
                                  "Ska",
                                  "Death Metal",
                                  "Pranks",
                                  "Soundtrack",
                                  "Euro-Techno",
                                  "Ambient",
                                  "Trip-Hop",
                                  "Vocal",
                                  "Jazz+Funk",
                                  "Fusion",
                                  "Trance",
                                  "Classical",
                                  "Instrumental",
                                  "Acid",
                                  "House",
                                  "Game",
                                  "Sound Clip",
                                  "Gospel",
                                  "Noise",
                                  "AlternRock",
                                  "Bass",
                                  "Soul",
                                  "Punk",
                                  "Space",
                                  "Meditative",
                                  "Instrumental Pop",
                                  "Instrumental Rock",
                                  "Ethnic",
                                  "Gothic",
                                  "Darkwave",
                                  "Techno-Industrial",
                                  "Electronic",
                                  "Pop-Folk",
                                  "Eurodance",
                                  "Dream",
                                  "Southern Rock",
                                  "Comedy",
                                  "Cult",
                                  "Gangsta",
                                  "Top 40",
                                  "Christian Rap",
                                  "Pop/Funk",
                                  "Jungle",
                                  "Native American",
                                  "Cabaret",
                                  "New Wave",
                                  "Psychadelic",
                                  "Rave",
                                  "Showtunes",
                                  "Trailer",
                                  "Lo-Fi",
                                  "Tribal",
                                  "Acid Punk",
                                  "Acid Jazz",
                                  "Polka",
                                  "Retro",
                                  "Musical",
                                  "Rock & Roll",
                                  "Hard Rock",
                                  "Folk",
                                  "Folk-Rock",
                                  "National Folk",
                                  "Swing",
                                  "Fast Fusion",
                                  "Bebob",
                                  "Latin",
                                  "Revival",
                                  "Celtic",
                                  "Bluegrass",
                                  "Avantgarde",
                                  "Gothic Rock",
                                  "Progessive Rock",
                                  "Psychedelic Rock",
                                  "Symphonic Rock",
                                  "Slow Rock",
                                  "Big Band",
                                  "Chorus",
                                  "Easy Listening",
                                  "Acoustic",
                                  "Humour",
                                  "Speech",
                                  "Chanson",
                                  "Opera",
                                  "Chamber Music",
                                  "Sonata",
                                  "Symphony",
                                  "Booty Bass",
                                  "Primus",
                                  "Porn Groove",
                                  "Satire",
                                  "Slow Jam",
                                  "Club",
                                  "Tango",
                                  "Samba",
                                  "Folklore",
                                  "Ballad",
                                  "Power Ballad",
                                  "Rhythmic Soul",
                                  "Freestyle",
                                  "Duet",
                                  "Punk Rock",
                                  "Drum Solo",
                                  "A capella",
                                  "Euro-House",
                                  "Dance Hall",
                                  "Goa",
                                  "Drum & Bass",
                                  "Club-House",
                                  "Hardcore",
                                  "Terror",
                                  "Indie",
                                  "BritPop",
                                  "Afro-Punk",
                                  "Polsk Punk",
                                  "Beat",
                                  "Christian Gangsta Rap",
                                  "Heavy Metal",
                                  "Black Metal",
                                  "Crossover",
                                  "Contemporary Christian",
                                  "Christian Rock",
                                  "Merengue",
                                  "Salsa",
                                  "Trash Metal",
                                  "Anime",
                                  "JPop",
                                  "Synthpop"};

// Converts the n bytes at p into UTF-8. The flag is passed as true because a fixed-width field can
// be filled to its last byte, so its text may be cut off.
std::string Field(const uint8_t* p, size_t n) {
  return tagtext::EightBitToUtf8(std::string_view(reinterpret_cast<const char*>(p), n), true);
}

}  // namespace

std::string TID3v1::GenreName(int genre) {
  // Rejects negatives and anything past the table's 148 entries, including the 255 a reset tag
  // holds, so a missing genre gives an empty name.
  if (genre < 0 || genre >= 148) return {};
  return kGenres[genre];
}

// Assigning a fresh object restores every default, including version 1 and genre 255, so no field
// from an earlier read survives.
void TID3v1::Reset() {
  *this = TID3v1();
}

bool TID3v1::ReadFromSource(TByteSource& source) {
  Reset();
  uint64_t size = source.Size();
  // A source shorter than the tag cannot hold one. This is not an error, so the result is true
  // with exists still false.
  if (size < 128) return true;
  uint8_t t[128];
  // Only a failed read of these 128 bytes counts as failure, and the object keeps its reset
  // defaults.
  if (!source.ReadExact(size - 128, t, 128)) return false;
  // Without the marker the last bytes are audio or other data, which reads fine as no tag.
  if (std::memcmp(t, "TAG", 3) != 0) return true;
  exists = true;
  // ID3v1.1 stores a track number in byte 126 after a terminator in byte 125. E.g. byte 125 zero
  // and byte 126 equal to 7 give version 2 and track 7, while both bytes zero give version 1. A
  // space in byte 125 followed by a non-space in byte 126 is taken the same way as the zero case.
  version = ((t[125] == 0 && t[126] != 0) || (t[125] == ' ' && t[126] != ' ')) ? 2 : 1;
  // The layout is title at 3, artist at 33 and album at 63, each 30 bytes, then a four-byte year
  // at 93, the comment from 97 and the genre byte at 127.
  title = Field(t + 3, 30);
  artist = Field(t + 33, 30);
  album = Field(t + 63, 30);
  year = Field(t + 93, 4);
  // In version 1.1 the comment shrinks to 28 bytes, leaving byte 125 for the terminator and byte
  // 126 for the track. Otherwise the comment takes all 30 bytes and track stays 0.
  if (version == 2) {
    comment = Field(t + 97, 28);
    track = t[126];
  } else {
    comment = Field(t + 97, 30);
  }
  // The genre byte is stored raw, whatever its value, and GenreName gives an empty name for
  // numbers past 147.
  genre = t[127];
  return true;
}

// ReadFromFileWith resets the tag and returns false when the file cannot be opened. Otherwise it
// returns what ReadFromSource gives.
bool TID3v1::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

}  // namespace zova
