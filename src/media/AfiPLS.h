/*
 * Forwards every playlist operation to a TPLSFile reader in the same way as the M3U wrapper, so
 * loading, validity, total length and entries all come from reader_.
 */
#pragma once

#include "media/AudioFilePlayList.h"
#include "media/PLSFile.h"

namespace zova {

// PLS playlists (".pls").
class TAfiPLS : public TAudioFilePlayList {
 public:
  TAfiPLS() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  bool LoadFromFile(const std::string& fileName) override { return reader_.LoadFromFile(fileName); }
  bool LoadFromSource(TByteSource& source) override { return reader_.LoadFromSource(source); }
  // A playlist counts as valid once the reader reports it as loaded; its entries are not
  // inspected.
  bool IsValid() const override { return reader_.Loaded(); }
  double GetDuration() const override { return reader_.TotalLength(); }
  int GetFileCount() const override { return reader_.GetFileCount(); }
  std::string GetFileName(int index) const override { return reader_.GetFileName(index); }
  std::string GetFileTitle(int index) const override { return reader_.GetFileTitle(index); }
  std::vector<TPlaylistEntry> TakeEntries() override { return reader_.TakeEntries(); }

  const TPLSFile& Reader() const { return reader_; }

 private:
  TPLSFile reader_;
};

}  // namespace zova
