#pragma once

#include "media/AudioFilePlayList.h"
#include "media/DirFile.h"

namespace zova {

// A folder played as a playlist of the files it holds.
class TAfiDirFile : public TAudioFilePlayList {
 public:
  TAfiDirFile() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  // `fileName` is the folder.
  bool LoadFromFile(const std::string& fileName) override { return reader_.LoadFromFile(fileName); }
  // A folder is not read from bytes.
  bool LoadFromSource(TByteSource&) override { return false; }
  bool IsValid() const override { return reader_.Loaded(); }
  int GetFileCount() const override { return reader_.GetFileCount(); }
  std::string GetFileName(int index) const override { return reader_.GetFileName(index); }
  std::string GetFileTitle(int) const override { return {}; }

 private:
  TDirFile reader_;
};

}  // namespace zova
