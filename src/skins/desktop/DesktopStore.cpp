/*
 * Stores named desktop layouts as sections of an INI file. Each section holds an optional skin
 * file, an entry count and numbered keys for each window entry. Reads use the user's file when it
 * exists, else the shipped one. Saves and deletions always write the user's file, so the first
 * save also carries every layout read from the shipped file into it. Names are trimmed before use.
 */
#include "skins/desktop/DesktopStore.h"

#include <cctype>
#include <system_error>

#include "common/AppPaths.h"
#include "common/FunLib.h"
#include "common/IniFile.h"
#include "common/Translate.h"

namespace zova {

namespace {

constexpr const char* kSkinFile = "SkinFile";
constexpr const char* kCount = "NbFormOfDesk";
constexpr const char* kEntryPrefix = "FormOfDesk_";

// Key(2, "left") gives "FormOfDesk_2.left".
std::string Key(size_t index, const char* field) {
  return kEntryPrefix + std::to_string(index) + "." + field;
}

// Compares byte by byte, case-insensitively. The unsigned char casts keep std::tolower away from
// negative values, which it does not accept.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool SameNoCase(const std::string& text, std::string_view other) {
  // Equal lengths plus a matching prefix make the whole strings match.
  return text.size() == other.size() && StartsWithNoCase(text, other);
}

}  // namespace

TDesktopStore::TDesktopStore() : TDesktopStore(UserFileName(), ShippedFileName()) {}

TDesktopStore::TDesktopStore(std::filesystem::path file, std::filesystem::path shipped)
    : file_(std::move(file)), shipped_(std::move(shipped)) {}

std::filesystem::path TDesktopStore::UserFileName() {
  return AppPaths::ConfigDir() / "zoDesktops.ini";
}

std::filesystem::path TDesktopStore::ShippedFileName() {
  return AppPaths::ShippedDataDir() / "zoDesktops.ini";
}

// Returns a translated message for a name that cannot be used, or an empty string when the name is
// acceptable.
std::string TDesktopStore::CheckName(const std::string& name) {
  const std::string trimmed(TrimBlanks(name));
  if (trimmed.empty()) return Tr("Donnez un nom à ce bureau");
  // Brackets and line breaks would end or split the "[name]" header line of the section.
  if (trimmed.find_first_of("[]\r\n") != std::string::npos)
    return Tr(
        "Le nom d'une disposition ne peut contenir ni \"[\", ni \"]\", ni retour à la "
        "ligne");
  return {};
}

std::filesystem::path TDesktopStore::ReadFileName() const {
  std::error_code ec;
  // The error_code overloads make a failing check count as a missing file instead of throwing.
  if (std::filesystem::exists(file_, ec)) return file_;
  if (!shipped_.empty() && std::filesystem::exists(shipped_, ec)) return shipped_;
  return {};
}

bool TDesktopStore::SaveDesktopInfo(const std::string& name, const TDesktopInfo& layout,
                                    std::string* error) const {
  if (std::string why = CheckName(name); !why.empty()) {
    if (error) *error = why;
    return false;
  }
  const std::string section(TrimBlanks(name));
  TIniFile ini;
  // A file that exists but fails to load stops the save, so the other layouts in it are not
  // overwritten. With no file at all the save starts from an empty INI.
  if (auto from = ReadFileName(); !from.empty() && !ini.LoadFromFile(from, error)) return false;
  // The layout's own keys are written again from scratch (a layout with
  // fewer entries leaves no stale ones); unknown keys stay.
  for (const std::string& key : ini.Keys(section))
    if (StartsWithNoCase(key, kEntryPrefix) || SameNoCase(key, kSkinFile) ||
        SameNoCase(key, kCount))
      ini.DeleteKey(section, key);
  // An empty skin file writes no key.
  if (!layout.SkinFile.empty()) ini.WriteString(section, kSkinFile, layout.SkinFile);
  ini.WriteInteger(section, kCount, static_cast<long long>(layout.Entries.size()));
  for (size_t i = 0; i < layout.Entries.size(); ++i) {
    const TFormDesktopInfo& e = layout.Entries[i];
    ini.WriteString(section, Key(i, "name"), e.Name);
    ini.WriteBool(section, Key(i, "visible"), e.Visible);
    ini.WriteBool(section, Key(i, "set_pos"), e.SetPos);
    ini.WriteInteger(section, Key(i, "left"), e.Left);
    ini.WriteInteger(section, Key(i, "top"), e.Top);
    ini.WriteBool(section, Key(i, "set_size"), e.SetSize);
    ini.WriteInteger(section, Key(i, "width"), e.Width);
    ini.WriteInteger(section, Key(i, "height"), e.Height);
  }
  std::error_code ec;
  // Directory creation errors are ignored; SaveToFile reports any failure to write.
  std::filesystem::create_directories(file_.parent_path(), ec);
  return ini.SaveToFile(file_, 0644, error);
}

bool TDesktopStore::LoadDesktopInfo(const std::string& name, TDesktopInfo& layout) const {
  const auto from = ReadFileName();
  if (from.empty()) return false;
  TIniFile ini;
  if (!ini.LoadFromFile(from)) return false;
  const std::string section(TrimBlanks(name));
  if (section.empty() || !ini.SectionExists(section)) return false;
  TDesktopInfo read;
  read.Name = section;
  // The last section whose name matches case-insensitively gives the spelling stored in Name.
  for (const std::string& s : ini.Sections())  // the name as the file writes it
    if (s.size() == section.size() && StartsWithNoCase(s, section)) read.Name = s;
  read.SkinFile = ini.ReadString(section, kSkinFile);
  const long long count = ini.ReadInteger(section, kCount, 0);
  // At most 10000 entries are read, whatever count the file gives. Missing keys take the same
  // defaults that TFormDesktopInfo starts with.
  for (long long n = 0; n < count && n < 10000; ++n) {
    const auto i = static_cast<size_t>(n);
    TFormDesktopInfo e;
    e.Name = ini.ReadString(section, Key(i, "name"));
    e.Visible = ini.ReadBool(section, Key(i, "visible"), false);
    e.SetPos = ini.ReadBool(section, Key(i, "set_pos"), true);
    e.Left = static_cast<int32_t>(ini.ReadInteger(section, Key(i, "left"), -1));
    e.Top = static_cast<int32_t>(ini.ReadInteger(section, Key(i, "top"), -1));
    e.SetSize = ini.ReadBool(section, Key(i, "set_size"), true);
    e.Width = static_cast<int16_t>(ini.ReadInteger(section, Key(i, "width"), 0));
    e.Height = static_cast<int16_t>(ini.ReadInteger(section, Key(i, "height"), 0));
    e.AnchorType = static_cast<uint8_t>(ini.ReadInteger(section, Key(i, "AnchorType"), 0));
    e.AnchorFormId = static_cast<int32_t>(ini.ReadInteger(section, Key(i, "AnchorFormId"), -1));
    read.Entries.push_back(std::move(e));
  }
  // `layout` is replaced only after the whole section has been read.
  layout = std::move(read);
  return true;
}

std::vector<std::string> TDesktopStore::ListDesktops() const {
  const auto from = ReadFileName();
  if (from.empty()) return {};
  TIniFile ini;
  if (!ini.LoadFromFile(from)) return {};
  std::vector<std::string> names;
  for (std::string& s : ini.Sections())
    if (!s.empty()) names.push_back(std::move(s));
  return names;
}

int TDesktopStore::DesktopCount() const {
  // Loads and parses the file again on each call.
  return static_cast<int>(ListDesktops().size());
}

bool TDesktopStore::DesktopExists(const std::string& name) const {
  const std::string wanted(TrimBlanks(name));
  if (wanted.empty()) return false;
  const auto from = ReadFileName();
  TIniFile ini;
  return !from.empty() && ini.LoadFromFile(from) && ini.SectionExists(wanted);
}

bool TDesktopStore::DeleteDesktop(const std::string& name, std::string* error) const {
  const auto from = ReadFileName();
  TIniFile ini;
  if (from.empty() || !ini.LoadFromFile(from, error)) return false;
  const std::string section(TrimBlanks(name));
  if (section.empty() || !ini.SectionExists(section)) return false;
  // Even when the layout came from the shipped file, the result without it is written to the
  // user's file.
  ini.EraseSection(section);
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  return ini.SaveToFile(file_, 0644, error);
}

}  // namespace zova
