/*
 * Keeps one element of the configuration file as a record. Create derives the element path and
 * name from a path step and applies defaults when the element is missing. Load fills the attribute
 * list from the "@?" query and the property list from the "?" query paired with the zoProperty
 * values. Setters mark two dirty flags, and Save writes only the dirty parts before saving the
 * file. Name lookups ignore case and return the first match.
 */
#include "engine/config/CfgRoot.h"

#include <algorithm>

#include "common/FunLib.h"
#include "common/xml/XPathStep.h"
#include "engine/config/XMLCfgFile.h"

namespace zova {

namespace {

TCfgRoot::TCfgList::iterator Find(TCfgRoot::TCfgList& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(),
                      [&](const auto& entry) { return EqualsNoCase(entry.first, name); });
}

TCfgRoot::TCfgList::const_iterator Find(const TCfgRoot::TCfgList& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(),
                      [&](const auto& entry) { return EqualsNoCase(entry.first, name); });
}

std::string Quoted(std::string_view text) {
  // Wraps the text in double quotes as it stands, for the name predicate.
  return "\"" + std::string(text) + "\"";
}

}  // namespace

TCfgRoot::TCfgRoot(std::string className) : className_(std::move(className)) {}

TCfgRoot::TCfgRoot(std::string className, std::string_view path)
    : className_(std::move(className)) {
  Create(path);
}

TCfgRoot::~TCfgRoot() = default;

void TCfgRoot::Create(std::string_view path) {
  size_t slash = path.rfind('/');
  // For "Root/zoGroup[@name=\"Main\"]", lastStep is the bracketed step and parent is "Root".
  std::string_view lastStep = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string_view parent =
      slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);

  std::string_view elementName = lastStep.substr(0, lastStep.find('['));
  // A last step such as "@attr" names an attribute, not an element, so no name is taken from it
  // and Name stays "None".
  bool named = elementName.find('@') == std::string_view::npos;
  elementName = TrimBlanks(elementName);
  // When the step's element is not this class's element, name_ stays empty and becomes "None".
  if (named && elementName == className_) {
    TXMLCfgFile& file = GetConfigFile();
    if (file.PathExists(path)) {
      name_ = file.GetValue(std::string(path) + "/@name");
    } else {
      std::string stepName, attr, value;
      if (ParseXPathStep(lastStep, stepName, attr, value) == TxPathStepForm::Attribute &&
          attr == "name")
        name_ = value;
      SetDefaults();
    }
  }
  // The path is built from className_, not from the path's own element name; the example gives
  // "Root/zoGroup".
  elementPath_ = parent.empty() ? className_ : std::string(parent) + "/" + className_;
  if (name_.empty()) name_ = "None";
}

std::string TCfgRoot::GetPath() const {
  // The example gives Root/zoGroup[@name="Main"], so a renamed record addresses a different
  // element.
  return elementPath_ + "[@name=" + Quoted(name_) + "]";
}

std::string TCfgRoot::GetSubPath(std::string_view sub) const {
  return sub.empty() ? GetPath() : GetPath() + "/" + std::string(sub);
}

bool TCfgRoot::Exists() const {
  return GetConfigFile().PathExists(GetPath());
}

bool TCfgRoot::Load() {
  if (!Exists()) return false;
  LoadAttributes();
  LoadProperties();
  AfterLoad();
  // The flags are cleared after AfterLoad, so changes made there count as loaded, not as edits.
  attrsDirty_ = propsDirty_ = false;
  return true;
}

void TCfgRoot::LoadAttributes() {
  attributes_.clear();
  for (const std::string& item : SplitCommaText(GetConfigFile().GetValue(GetSubPath("@?")))) {
    size_t eq = item.find('=');
    // An item without '=' gets an empty value; find takes the first '=', so values may contain
    // '='.
    if (eq == std::string::npos)
      attributes_.emplace_back(item, std::string());
    else
      attributes_.emplace_back(item.substr(0, eq), item.substr(eq + 1));
  }
  attrsDirty_ = false;
}

void TCfgRoot::LoadProperties() {
  TXMLCfgFile& file = GetConfigFile();
  properties_.clear();
  // The k-th zoProperty item below is the k-th zoProperty element.
  std::vector<std::string> values = file.GetChildAttributes(GetPath(), "zoProperty", "value");
  size_t k = 0;
  for (const std::string& item : SplitCommaText(file.GetValue(GetSubPath("?")))) {
    // name=element; element names hold no "=", property names may.
    size_t eq = item.rfind('=');
    // Children that are not zoProperty elements are skipped without advancing k, which keeps k
    // aligned with the value list.
    if (eq == std::string::npos || item.compare(eq + 1, std::string::npos, "zoProperty") != 0)
      continue;
    // When the file lists fewer values than items, the extra properties read as empty.
    std::string value = k < values.size() ? std::move(values[k]) : std::string();
    ++k;
    properties_.emplace_back(item.substr(0, eq), std::move(value));
  }
  propsDirty_ = false;
}

bool TCfgRoot::Save() {
  TXMLCfgFile& file = GetConfigFile();
  // The element is created only when missing; a failed creation writes nothing.
  if (!file.PathExists(GetPath()) && !file.CreatePath(GetPath())) return false;
  if (attrsDirty_) SaveAttributes();
  if (propsDirty_) SaveProperties();
  AfterSave();
  attrsDirty_ = propsDirty_ = false;
  // Marking the file dirty makes Save write it even when no list was dirty.
  file.MarkDirty();
  return file.Save();
}

void TCfgRoot::SaveAttributes() {
  TXMLCfgFile& file = GetConfigFile();
  std::vector<std::string> current;
  for (const std::string& item : SplitCommaText(file.GetValue(GetSubPath("@?"))))
    current.push_back(item.substr(0, item.find('=')));
  auto strike = [&](std::string_view name) {
    current.erase(std::remove_if(current.begin(), current.end(),
                                 [&](const std::string& c) { return EqualsNoCase(c, name); }),
                  current.end());
  };
  for (const auto& [name, value] : attributes_) {
    file.SetValue(GetPath() + "/@" + name, Dequote(value));
    strike(name);
  }
  // Names that were written, and "name", are struck; the rest were removed from the record and are
  // deleted from the file.
  strike("name");
  for (const std::string& name : current) file.DeletePath(GetPath() + "/@" + name);
}

void TCfgRoot::SaveProperties() {
  TXMLCfgFile& file = GetConfigFile();
  // This only writes; zoProperty elements in the file that are absent from the list stay there.
  for (const auto& [name, value] : properties_) {
    std::string path = GetPath() + "/zoProperty[@name=" + Quoted(name) + "]";
    file.CreatePath(path);
    file.SetValue(path + "/@value", value);
  }
}

std::string TCfgRoot::GetAttribute(std::string_view name) const {
  auto it = Find(attributes_, name);
  return it == attributes_.end() ? std::string() : Dequote(it->second);
}

void TCfgRoot::SetAttribute(std::string_view name, std::string_view value) {
  // The exact "name" changes Name, and with it GetPath, instead of the list.
  if (name == "name") {
    if (name_ != value) {
      name_ = std::string(value);
      attrsDirty_ = true;
    }
    return;
  }
  auto it = Find(attributes_, name);
  if (it != attributes_.end()) {
    if (value.empty()) {
      attributes_.erase(it);
      attrsDirty_ = true;
    } else if (it->second != value) {
      it->second = std::string(value);
      attrsDirty_ = true;
    }
  } else if (!value.empty()) {
    attributes_.emplace_back(std::string(name), std::string(value));
    attrsDirty_ = true;
  }
}

std::string TCfgRoot::GetProperty(std::string_view name) const {
  auto it = Find(properties_, name);
  return it == properties_.end() ? std::string() : it->second;
}

void TCfgRoot::SetProperty(std::string_view name, std::string_view value) {
  auto it = Find(properties_, name);
  // An empty value is stored as a property; it does not remove one.
  if (it == properties_.end()) {
    properties_.emplace_back(std::string(name), std::string(value));
    propsDirty_ = true;
  } else if (it->second != value) {
    it->second = std::string(value);
    propsDirty_ = true;
  }
}

int TCfgRoot::ToInt(std::string_view text, int fallback) {
  long long n = 0;
  // " 42 " gives 42; "3000000000" lies outside the 32-bit range and gives the fallback.
  if (!ParseInt64(TrimBlanks(text), n) || n < INT32_MIN || n > INT32_MAX) return fallback;
  return static_cast<int>(n);
}

}  // namespace zova
