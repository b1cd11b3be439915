#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zova {

// A configuration record: a copy of one element of the engine configuration
// file (its attributes and its zoProperty children), addressed by a path of
// the document path language. Records are short-lived objects of their users:
// create one from a path, Load it, read or change it, Save it (which writes
// the file at once). A record holds no lock between calls and is not shared
// between threads.
//
// The class name of a record class is the element name it stands for. When
// the element does not exist, the record starts from its class's defaults,
// which reach the file only when the record is saved.
class TCfgRoot {
 public:
  using TCfgList = std::vector<std::pair<std::string, std::string>>;

  // A record of element className at path, without defaults of its own.
  TCfgRoot(std::string className, std::string_view path);
  virtual ~TCfgRoot();
  TCfgRoot(const TCfgRoot&) = delete;
  TCfgRoot& operator=(const TCfgRoot&) = delete;

  const std::string& ClassName() const { return className_; }
  // The element's name attribute; "None" when neither the file nor the path
  // gives one.
  const std::string& Name() const { return name_; }
  // The element's path without its name predicate.
  const std::string& ElementPath() const { return elementPath_; }
  // ElementPath + [@name="Name"].
  std::string GetPath() const;
  // GetPath + "/" + sub (GetPath when sub is empty).
  std::string GetSubPath(std::string_view sub) const;

  bool Exists() const;
  // Reads the element's attributes and properties; false when it does not
  // exist.
  bool Load();
  // Creates the element when missing, writes the changed attributes and
  // properties and saves the file. False when the element cannot be created
  // or the file cannot be written.
  bool Save();

  // Attribute values without their enclosing double quotes; empty when
  // absent. Names are compared without regard to case. Setting "name"
  // changes Name; setting an empty value removes the attribute.
  std::string GetAttribute(std::string_view name) const;
  void SetAttribute(std::string_view name, std::string_view value);
  // Properties (zoProperty children) as stored; empty when absent.
  std::string GetProperty(std::string_view name) const;
  void SetProperty(std::string_view name, std::string_view value);

  const TCfgList& Attributes() const { return attributes_; }
  const TCfgList& Properties() const { return properties_; }
  bool AttrsDirty() const { return attrsDirty_; }
  bool PropsDirty() const { return propsDirty_; }

 protected:
  // For record classes: their constructor calls Create(path) so that their
  // own SetDefaults is the one applied.
  explicit TCfgRoot(std::string className);
  void Create(std::string_view path);

  virtual void AfterSave() {}
  virtual void AfterLoad() {}
  virtual void SetDefaults() {}

  // Whole numbers of the 32-bit range, fallback when missing or malformed.
  static int ToInt(std::string_view text, int fallback);

 private:
  void LoadAttributes();
  void LoadProperties();
  void SaveAttributes();
  void SaveProperties();

  std::string className_;
  std::string name_;
  std::string elementPath_;
  TCfgList attributes_;
  TCfgList properties_;
  bool attrsDirty_ = false;
  bool propsDirty_ = false;
};

}  // namespace zova
