#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "skins/desktop/DesktopInfo.h"

namespace zova {

// The layouts file "zoDesktops.ini": one section per layout, named after it,
// in file order. Each section holds "SkinFile" (only when the layout has a
// skin), "NbFormOfDesk", then for each entry i "FormOfDesk_<i>.name",
// ".visible", ".set_pos", ".left", ".top", ".set_size", ".width",
// ".height". Other sections and unknown keys are kept as they are; every
// save writes a temporary file renamed into place.
//
// The user's file lives in the configuration folder. Until the user saves a
// layout of his own, the layouts shipped with the program are read (and the
// first save starts from them, so none is lost).
class TDesktopStore {
 public:
  // The user's file and the shipped one by default.
  TDesktopStore();
  TDesktopStore(std::filesystem::path file, std::filesystem::path shipped);

  static std::filesystem::path UserFileName();     // <config>/zoDesktops.ini
  static std::filesystem::path ShippedFileName();  // <shipped data>/zoDesktops.ini

  const std::filesystem::path& FileName() const { return file_; }

  // Why a name cannot be a layout's name ("[", "]" or a line break would
  // break the file; an empty name names nothing), or empty when it can.
  // Names are taken without their surrounding blanks.
  static std::string CheckName(const std::string& name);

  // Writes the layout's section (the other sections stay). False with
  // `error` when the name is refused or the file cannot be written.
  bool SaveDesktopInfo(const std::string& name, const TDesktopInfo& layout,
                       std::string* error = nullptr) const;
  // Reads a layout: its entries (names, flags, places and sizes; no window
  // kinds), skin file and name. False when the file or the section does not
  // exist (the layout is left as it was).
  bool LoadDesktopInfo(const std::string& name, TDesktopInfo& layout) const;
  int DesktopCount() const;
  // The layout names, in file order.
  std::vector<std::string> ListDesktops() const;
  bool DesktopExists(const std::string& name) const;
  // Removes the layout's section. False when it does not exist or the file
  // cannot be written.
  bool DeleteDesktop(const std::string& name, std::string* error = nullptr) const;

 private:
  // The file to read: the user's, else the shipped one; empty when neither.
  std::filesystem::path ReadFileName() const;

  std::filesystem::path file_;
  std::filesystem::path shipped_;
};

}  // namespace zova
