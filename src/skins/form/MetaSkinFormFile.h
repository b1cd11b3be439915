#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "skins/form/MetaSkinForm.h"
#include "skins/form/SkinFileInfo.h"

namespace zova {

class TUserAsker;

// A skin form with its file: ".skn" skin files and ".skt" templates.
//
// A skin file is a text of sections: "[Skin File Info]" with FormatVersion,
// author, FileVersion, Date, Time and Description, then one section per box
// in the boxes' text form, each followed by an empty line. At compression
// levels 1 to 3 the whole text is stored as one zlib stream instead.
class TMetaSkinFormFile : public TMetaSkinForm {
 public:
  static constexpr const char* kInfoSection = "Skin File Info";

  TMetaSkinFormFile();
  ~TMetaSkinFormFile() override;

  TSkinFileInfo Info;

  // Saves the skin: the boxes of existing controls first take their
  // controls' places; with `ask`, each box whose control does not exist is
  // the subject of a question (Yes leaves it out, No keeps it, Cancel
  // abandons the save). The text is composed in memory, compressed at the
  // chosen level and written to a temporary file renamed into place, so an
  // abandoned or failed save leaves the previous file as it was. False with
  // `error` (empty for Cancel) when nothing was written.
  bool SaveToFile(const std::filesystem::path& file, TUserAsker* ask = nullptr,
                  std::string* error = nullptr);
  // Loads a skin file, compressed or not (a compressed one inflates to at
  // most 64 MiB). The information section is read; when the file holds any
  // other section, every box is replaced by those of the file (sections
  // named "Default" and unknown types left out); otherwise the boxes stay.
  // A file that cannot be read, is no skin text, or whose stream is broken
  // or too large changes nothing and answers false with `error`.
  bool LoadFromFile(const std::filesystem::path& file, std::string* error = nullptr);
  // The same from the file's bytes; `file` names it in messages.
  bool LoadFromBytes(std::string_view bytes, const std::filesystem::path& file,
                     std::string* error = nullptr);

  // Writes a template: the information section and the boxes named in
  // `names`, never compressed.
  bool SaveTemplate(const std::vector<std::string>& names, const std::filesystem::path& file,
                    std::string* error = nullptr);
  // Loads the sections of a template (those in `names`, or all without
  // names) into the boxes of the registered window and control each names
  // ("frmPlayer.btnPlaySong"); sections for windows or controls that are not
  // registered are left out.
  bool ApplyTemplate(const std::vector<std::string>* names, const std::filesystem::path& file,
                     std::string* error = nullptr);
  // The same from a template's lines.
  void ApplyTemplateLines(const std::vector<std::string>* names,
                          const std::vector<std::string>& lines);

  // The skin file's text at level 0, as SaveToFile composes it (without the
  // questions, the history line or taking places).
  std::string ToText() const;

  // The user name that goes into new skins and the history of saves.
  static std::string CurrentUserName();

 protected:
  // The information section's lines.
  void WriteInfo(std::vector<std::string>& lines) const;
  void ReadInfo(const std::vector<std::string>& sectionLines);
};

// The text of a skin file's bytes: inflated when they are a zlib stream
// (`level` then 2), taken as they are otherwise (`level` 0). False with
// `error` for a broken stream or one inflating beyond 64 MiB.
bool SkinFileText(std::string_view bytes, std::string& text, int& level, std::string& error);

// Reads the lines of a skin file (".skn", ".skt", ".skb"; compressed or
// not). False with `error` when it cannot be read or does not inflate.
bool ReadSkinFormLines(const std::filesystem::path& file, std::vector<std::string>& lines,
                       std::string* error = nullptr, int* level = nullptr);

}  // namespace zova
