#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zova {

// Field helpers used to split parameter lists ("|"), command lists (";"),
// command words (" ") and extension lists (" ").

// 0 for an empty text, otherwise 1 + the number of separators in it.
int FieldCount(char separator, std::string_view text);

// The n-th field (from 1) between separators. Asking beyond the last field
// gives the last field; n = 0 gives an empty text.
std::string GetField(char separator, int n, std::string_view text);

// `text` without its leading and trailing blanks (bytes up to the space:
// spaces, tabs, line ends and other control characters).
std::string_view TrimBlanks(std::string_view text);

// Trims blanks on both ends and removes one pair of enclosing double quotes.
std::string Dequote(std::string_view text);

// Comma-text lists: items separated by ","; an item holding a blank or another
// control character, a comma or a double quote is enclosed in double quotes
// with inner quotes doubled.
std::string JoinCommaText(const std::vector<std::string>& items);
std::vector<std::string> SplitCommaText(std::string_view text);

// ASCII-only case folding and comparison (paths, keys, command words).
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// The value of a hexadecimal digit ("0"-"9", "a"-"f", "A"-"F"); -1 for any
// other character.
int HexDigitValue(char c);

// Locale-free number reading and writing ("." as decimal separator whatever
// the process locale). Parse functions return false for anything malformed.
bool ParseInt64(std::string_view text, long long& value);
bool ParseDouble(std::string_view text, double& value);
std::string FormatDouble(double value, int decimals);

// Durations for display: rounded to whole seconds (half to even); above one
// day "2 Jour et 3 h", above one hour "01 : 02 ' 3", above one minute "3 ' 05",
// else "45 \"". Exactly 60, 3600 or 86400 seconds stay in the lower unit.
// Negative, infinite and not-a-number durations show as 0 seconds.
std::string FormatDuration(double seconds);

// Size of a file for display: "Inexistant" when it does not exist; above
// 1073741824 bytes in "Go", above 1048576 in "Mo", from 1025 in "Ko" (two
// decimals, or a rounded whole number with at least two digits when
// `wholeNumbers`), else the byte count and "o". The unit letter "o" is
// translatable (domain "default"); numbers always use ".".
std::string FormatFileSize(const std::filesystem::path& file, bool wholeNumbers);

// Clears `list`, then adds the names (without folder) of the files of
// `folder` whose extension is one of those of `pattern` ("*.skn",
// "*.skn;*.skt", "*.*" for any extension), compared without regard to ASCII
// case, sorted by name. Folders are not listed; nothing when `folder` does
// not exist.
void FindFilesByExtension(const std::filesystem::path& folder, std::string_view pattern,
                          std::vector<std::string>& list);

// Folders stored in the settings relative to the program folder. The program
// folder is the user data folder (AppPaths::DataDir()); the stored defaults
// ("..\Skins\SkinBox") name folders beside it, which live in the same data
// folder here. Expanding: "\" is read as "/"; an absolute value is kept;
// any other value is appended to the data folder, "." components are dropped
// and each ".." removes the component before it, never climbing above the
// data folder. When the result does not exist in the user data folder but
// does in the shipped data folder, the shipped one is answered (reading falls
// back to what the installation provides).
std::filesystem::path ExpandFromProgramDir(std::string_view stored);

// The inverse for writing: a path inside the user data folder (or the
// shipped data folder) becomes relative to it with "/" separators ("." for
// the folder itself); any other path stays absolute.
std::string RelativeToProgramDir(const std::filesystem::path& path);

// UTF-8 text. `IsValidUtf8` accepts shortest forms only, no surrogates, up to
// U+10FFFF. `Cp1252ToUtf8` maps each byte as Windows-1252 (its five unused
// bytes as the C1 controls of Latin-1). `TextToUtf8` turns the bytes of a text
// file into UTF-8: a UTF-8 byte order mark is dropped, UTF-16 with a byte order
// mark is converted, valid UTF-8 is kept, anything else is read as
// Windows-1252.
bool IsValidUtf8(std::string_view text);
std::string Cp1252ToUtf8(std::string_view text);
std::string TextToUtf8(std::string_view bytes);
// The same without copying text that is UTF-8 already: answers a view of
// `bytes` (without its byte order mark), or of `storage` holding the
// converted text.
std::string_view TextAsUtf8(std::string_view bytes, std::string& storage);

}  // namespace zova
