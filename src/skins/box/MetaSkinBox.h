#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/SystemColors.h"
#include "skins/box/SkinBoxClass.h"

namespace zova {

class TSkinBoxReader;
class TSkinBoxWriter;

// The root of the skin boxes: a name and the transparent colour, and the
// protocol every box follows. A box's text form is a section: "[" + name +
// "]", "Type=" + class name, then the keys of each class from the root down.
// Boxes are not copied: Assign copies fields, Clone makes a copy of the same
// class.
class TMetaSkinBox {
 public:
  TMetaSkinBox() = default;
  virtual ~TMetaSkinBox() = default;
  TMetaSkinBox(const TMetaSkinBox&) = delete;
  TMetaSkinBox& operator=(const TMetaSkinBox&) = delete;

  static const TSkinBoxClass& StaticClass();
  virtual const TSkinBoxClass& ClassType() const { return StaticClass(); }
  const char* ClassName() const { return ClassType().Name(); }
  bool InheritsFrom(const TSkinBoxClass& ancestor) const {
    return ClassType().InheritsFrom(ancestor);
  }

  std::string Name = "Default";
  TColor TransparentColor = clRed;

  // Appends the text form.
  virtual void SaveToStrings(std::vector<std::string>& lines) const;
  // Reads the key=value lines of one section (a leading "[name]" line sets
  // the name); a missing or bad key keeps the current value.
  virtual void LoadFromStrings(const std::vector<std::string>& lines);
  // Every field back to its default.
  virtual void Reset();
  // Copies the fields of `source`; a class's own fields only when `source`
  // is of that class (or a descendant).
  virtual void Assign(const TMetaSkinBox& source);
  // Converts embedded pictures to the class their format field names; false
  // when a format is unknown or cannot be written.
  virtual bool PrepareSave();
  // PrepareSave, then the text form written to `file` (replaced atomically).
  virtual bool SaveToFile(const std::filesystem::path& file, std::string* error = nullptr);
  // Reset, then the section `section` of `file` (the first section when
  // empty), naming the box after it; false, with the box untouched, when the
  // file cannot be read or holds no such section.
  virtual bool LoadFromFile(const std::filesystem::path& file, std::string_view section);

  // A box of the same class with the same fields.
  std::unique_ptr<TMetaSkinBox> Clone() const;
  // The text form as one string (lines ended by "\n").
  std::string ToText() const;

 protected:
  // Each class writes and reads its own keys after calling its base.
  virtual void WriteKeys(TSkinBoxWriter& writer) const;
  virtual void ReadKeys(const TSkinBoxReader& reader);
};

}  // namespace zova
