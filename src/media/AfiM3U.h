/*
 * Forwards every TAudioFilePlayList operation to a TM3UFile reader, so loading, validity, total
 * length and entry lookup all come from reader_. The playlist counts as valid only once the reader
 * reports it as Loaded.
 */
#pragma once

#include "media/AudioFilePlayList.h"
#include "media/M3UFile.h"

namespace zova {

// M3U, extended M3U and plain text playlists (".m3u", ".txt").
class TAfiM3U : public TAudioFilePlayList {
 public:
  TAfiM3U() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  bool LoadFromFile(const std::string& fileName) override { return reader_.LoadFromFile(fileName); }
  bool LoadFromSource(TByteSource& source) override { return reader_.LoadFromSource(source); }
  bool IsValid() const override { return reader_.Loaded(); }
  double GetDuration() const override { return reader_.TotalLength(); }
  int GetFileCount() const override { return reader_.GetFileCount(); }
  // Bounds checking of the index is left to the reader's GetFileName and GetFileTitle.
  std::string GetFileName(int index) const override { return reader_.GetFileName(index); }
  std::string GetFileTitle(int index) const override { return reader_.GetFileTitle(index); }
  std::vector<TPlaylistEntry> TakeEntries() override { return reader_.TakeEntries(); }

  const TM3UFile& Reader() const { return reader_; }

 private:
  TM3UFile reader_;
};

}  // namespace zova
