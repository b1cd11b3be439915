// The peer of `zova-cli info` in the reader benchmark: TagLib reading the
// same fields (sample rate, bit rate, channels, duration, title, artist,
// album, track, year, genre, comment) of each file named on the command
// line, printed as name=value lines.
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    TagLib::FileRef f(argv[i], true, TagLib::AudioProperties::Fast);
    std::printf("%s\n", argv[i]);
    if (f.isNull() || !f.audioProperties()) {
      std::printf("Error=unreadable\n\n");
      ++failed;
      continue;
    }
    const TagLib::AudioProperties* p = f.audioProperties();
    std::printf("Sample rate=%d hz\nBit rate=%d kbps\nChannels=%d\nDuration=%d ms\n",
                p->sampleRate(), p->bitrate(), p->channels(), p->lengthInMilliseconds());
    if (TagLib::Tag* t = f.tag()) {
      std::printf("Title=%s\nArtist=%s\nAlbum=%s\nTrack=%u\nYear=%u\nGenre=%s\nComment=%s\n",
                  t->title().toCString(true), t->artist().toCString(true),
                  t->album().toCString(true), t->track(), t->year(), t->genre().toCString(true),
                  t->comment().toCString(true));
    }
    std::printf("\n");
  }
  return failed ? 1 : 0;
}
