// zova-cli skin: the skin boxes of skin files, drawn or listed, and the text
// form of fresh boxes.
#include <QImage>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "common/AtomicFile.h"
#include "common/FunLib.h"
#include "common/UserAsker.h"
#include "player/ZoConfig.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkinBoxFile.h"
#include "skins/box/SkinboxRegList.h"
#include "skins/form/MetaSkinFormFile.h"
#include "skins/form/SkinCompression.h"
#include "skins/form/SkinFolders.h"
#include "skins/form/SkinForm.h"
#include "skins/form/SkinInstaller.h"

namespace zova::cli {

namespace {

// The whole help text. Usage writes it to standard error after each bad-argument message, and
// RunSkin writes it to standard output for --help or -h. The exit codes it lists are the ones
// Usage (2) and Fail (1) return.
constexpr const char* kSkinHelp = R"(Usage: zova-cli skin info FILE
       zova-cli skin render FILE [SECTION] [--size WxH] [--state STATE] --out OUT.png
       zova-cli skin box KIND
       zova-cli skin pack FILE --level 0|1|2|3 --out OUT.skn
       zova-cli skin install FILE.skn [--yes]

Skin boxes describe how one control of a skinned window looks and where it
sits. A ".skb" file holds one box (or several); skin files (".skn") and
templates (".skt") hold one box per skinned control, named window.control.

  info FILE      one line per box, tab-separated: the section, the box class,
                 the place (left,top), the size (WxH), the border (rings x
                 width, or "-") and the fills: "main=" and, for buttons,
                 "select=", "down=", "checked=", each one of
                 colour(COLOUR,BRUSH), gradient(STYLE), picture(FORMAT WxH,
                 stretched|tiled), none. The information section of a skin
                 file comes first as "# name: value" lines.
  render FILE [SECTION]
                 draws a box (the first one without SECTION) into OUT.png, its
                 transparent colour as alpha 0. --size gives the control's
                 size (the box's own size by default); --state (normal, down,
                 selected, checked) draws a button's state.
  pack FILE      writes the skin again at a compression level: 0 plain
                 text, 1 to 3 one zlib stream (fastest, default, best).
  install FILE.skn
                 copies a skin into your skin folder and makes it the skin the
                 player starts with (the setting "DefaultSkinFile"). Each
                 question (install? replace the skin of the same name? a new
                 name? keep it?) is read from standard input ("o" or "oui"
                 for yes); --yes answers yes to each and keeps the name.
  box KIND       prints the text form of a freshly reset box of that class
                 (TSkinBox, TSkbZoButton, TSkbLabel, ...).

Exit codes: 0 done, 1 the file cannot be read, is no skin or holds no such
box, the class is unknown, or the skin was not installed, 2 bad arguments.
)";

// Name of the section holding the skin's information. It is compared without regard to case. info
// prints its name=value lines as "# name: value", and both info and render skip it when walking
// the boxes.
constexpr const char* kInfoSection = "Skin File Info";

// Writes the message followed by the whole help text and gives exit code 2, which every Run
// function passes on unchanged.
int Usage(const char* message) {
  std::fprintf(stderr, "zova-cli skin: %s\n\n%s", message, kSkinHelp);
  return 2;
}

// Writes the message alone and gives exit code 1. It is used for unreadable files, missing boxes,
// unknown classes and write or save failures.
int Fail(const std::string& message) {
  std::fprintf(stderr, "zova-cli skin: %s\n", message.c_str());
  return 1;
}

// The lines of a skin file, inflated when it is compressed.
bool ReadSkinLines(const std::string& file, std::vector<std::string>& lines, std::string& error) {
  std::string why;
  if (!ReadSkinFormLines(file, lines, &why)) {
    // The reason from ReadSkinFormLines is appended only when non-empty, so a failure without a
    // reason reads "cannot read FILE" with no trailing colon.
    error = "cannot read " + file + (why.empty() ? "" : ": " + why);
    return false;
  }
  return true;
}

const char* BrushName(int style) {
  static const char* const kNames[] = {"solid",     "clear",     "horizontal", "vertical",
                                       "fdiagonal", "bdiagonal", "cross",      "diagcross"};
  // Indexes 0 to 7 map to names; any other value, negative included, gives "?" instead of reading
  // past the table.
  return style >= 0 && style < 8 ? kNames[style] : "?";
}

// Text of one fill for the info columns. A colour fill shows its decimal colour value and brush
// name, a gradient its style number, and a picture its format, pixel size (or "none" without an
// image) and method. An unknown fill style is printed by number, so no fill goes unreported.
std::string DescribeFill(const TFillInfo& fill) {
  switch (fill.FillStyle) {
    case fillColor:
      return "colour(" + std::to_string(fill.BgColor) + "," + BrushName(fill.BgStyle) + ")";
    case fillGradient:
      return "gradient(" + std::to_string(fill.Gradient.Style) + ")";
    case fillPicture: {
      std::string text = "picture(";
      if (fill.Picture) {
        text += std::string(fill.Picture->FormatName()) + " " +
                std::to_string(fill.Picture->Image().width()) + "x" +
                std::to_string(fill.Picture->Image().height());
      } else {
        text += "none";
      }
      // Any fill method other than fmTiled is shown as stretched.
      return text + (fill.FillMethod == fmTiled ? ", tiled)" : ", stretched)");
    }
    case fillNone:
      return "none";
    default:
      return "style " + std::to_string(fill.FillStyle);
  }
}

// Walks the sections twice: first to print the information section's lines, so they come before
// the boxes wherever that section stands in the file, then to print one tab-separated line per
// box. It returns 1 only when the file cannot be read or has no section at all.
int RunInfo(const std::string& file) {
  std::vector<std::string> lines;
  std::string error;
  if (!ReadSkinLines(file, lines, error)) return Fail(error);
  const std::vector<TSkinSection> sections = SplitSkinSections(lines);
  // A file whose only section is the information section passes this check, prints just its "#"
  // lines and returns 0.
  if (sections.empty()) return Fail(file + " holds no skin box");
  for (const TSkinSection& section : sections) {
    if (!EqualsNoCase(section.Name, kInfoSection)) continue;
    for (const std::string& line : section.Lines) {
      const size_t equals = line.find('=');
      // Lines without "=" are skipped. The name ends at the first "=", so a value may itself
      // contain "=".
      if (equals == std::string::npos) continue;
      std::printf("# %s: %s\n", line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
    }
  }
  for (const TSkinSection& section : sections) {
    if (EqualsNoCase(section.Name, kInfoSection)) continue;
    std::unique_ptr<TSkinBoxBase> box = CreateSkinBoxFromSection(section);
    // A section of an unregistered class still gets a line, so every non-information section shows
    // up in the listing.
    if (!box) {
      std::printf("%s\t(type not registered)\n", section.Name.c_str());
      continue;
    }
    std::string place = "-", size = "-";
    // Place and size exist only on TSkinBox; other box classes keep "-" in both columns. For
    // example, a box at 10,20 sized 80x24 prints "10,20" and "80x24".
    if (auto* s = dynamic_cast<const TSkinBox*>(box.get())) {
      place = std::to_string(s->CtrlLeft) + "," + std::to_string(s->CtrlTop);
      size = std::to_string(s->CtrlWidth) + "x" + std::to_string(s->CtrlHeight);
    }
    // With DrawBorder set, 2 rings of width 1 print as "2x1"; without it the column is "-".
    const std::string border =
        box->DrawBorder ? std::to_string(box->NbLines) + "x" + std::to_string(box->LineWidth) : "-";
    std::string fills = "main=" + DescribeFill(box->MainFill);
    // Buttons add their three state fills after the main one, in the order select, down, checked.
    if (auto* b = dynamic_cast<const TSkbZoButton*>(box.get())) {
      fills += " select=" + DescribeFill(b->SelectFill);
      fills += " down=" + DescribeFill(b->DownFill);
      fills += " checked=" + DescribeFill(b->CheckedFill);
    }
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", section.Name.c_str(), box->ClassName(), place.c_str(),
                size.c_str(), border.c_str(), fills.c_str());
  }
  return 0;
}

// Splits at the first lowercase "x"; both sides must be integers from 1 to kMaxControlSide and the
// area at most 64 Mi pixels. "800x600" gives 800 and 600, while "0x10", "800X600" and
// "10000x10000" (100 million pixels) are refused. width and height are written only on success.
bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  long long w, h;
  if (x == std::string_view::npos || !ParseInt64(text.substr(0, x), w) ||
      !ParseInt64(text.substr(x + 1), h))
    return false;
  // The side limits are tested first, and the product is taken in long long, so w * h cannot
  // overflow.
  if (w < 1 || h < 1 || w > TSkinBox::kMaxControlSide || h > TSkinBox::kMaxControlSide ||
      w * h > 64LL * 1024 * 1024)
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Options may come in any order, and the other arguments are collected as FILE and SECTION. After
// parsing, the function reads the file and drops the information section. It then finds the box
// and renders the chosen state at --size or at the box's own size. The result is saved as PNG with
// the transparent colour turned to alpha 0.
int RunRender(const std::vector<std::string>& args) {
  std::string file, section, out;
  int width = 0, height = 0, state = sbsNormal;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // When a value exists the option consumes it by advancing i, so "--out" as the last argument
    // is an error rather than a file name.
    const bool hasValue = i + 1 < args.size();
    if (a == "--size") {
      if (!hasValue || !ParseSize(args[++i], width, height))
        return Usage("--size needs WIDTHxHEIGHT (1 to 32767 each)");
    } else if (a == "--state") {
      if (!hasValue) return Usage("--state needs normal, down, selected or checked");
      const std::string& s = args[++i];
      if (s == "normal")
        state = sbsNormal;
      else if (s == "down")
        state = sbsDown;
      else if (s == "selected")
        state = sbsSelected;
      else if (s == "checked")
        state = sbsChecked;
      else
        return Usage("--state needs normal, down, selected or checked");
    } else if (a == "--out") {
      if (!hasValue) return Usage("--out needs a file name");
      out = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else {
      positional.push_back(a);
    }
  }
  if (positional.empty() || positional.size() > 2) return Usage("render needs FILE [SECTION]");
  if (out.empty()) return Usage("render needs --out OUT.png");
  file = positional[0];
  if (positional.size() == 2) section = positional[1];

  std::vector<std::string> lines;
  std::string error;
  if (!ReadSkinLines(file, lines, error)) return Fail(error);
  std::vector<TSkinSection> sections = SplitSkinSections(lines);
  // The information section is removed before the lookup, so without SECTION the first box is
  // found even when the information section comes first.
  std::erase_if(sections, [](const TSkinSection& s) { return EqualsNoCase(s.Name, kInfoSection); });
  const TSkinSection* found = FindSkinSection(sections, section);
  if (!found)
    return Fail(section.empty() ? file + " holds no skin box"
                                : "no section [" + section + "] in " + file);
  std::unique_ptr<TSkinBoxBase> box = CreateSkinBoxFromSection(*found);
  auto* skinBox = dynamic_cast<TSkinBox*>(box.get());
  // Only TSkinBox boxes can be drawn, since rendering and the control size come from that class. A
  // section of an unregistered class also ends here, because dynamic_cast of a null pointer yields
  // null.
  if (!skinBox) return Fail("section [" + found->Name + "] is not a registered skin box class");
  // A width of 0 means no --size was given, since ParseSize never accepts 0. The box's own size
  // then faces the same limits; 64LL << 20 equals 64 * 1024 * 1024.
  if (width == 0) {
    width = skinBox->CtrlWidth;
    height = skinBox->CtrlHeight;
    if (width < 1 || height < 1 || width > TSkinBox::kMaxControlSide ||
        height > TSkinBox::kMaxControlSide || static_cast<long long>(width) * height > 64LL << 20)
      return Fail("the box's size " + std::to_string(width) + "x" + std::to_string(height) +
                  " cannot be drawn; give --size");
  }
  const QImage image = TransparentColorToAlpha(skinBox->RenderState(state, width, height),
                                               skinBox->TransparentColor);
  // A null rendered image and a failed save are both reported as "cannot write".
  if (image.isNull() || !image.save(QString::fromStdString(out), "PNG"))
    return Fail("cannot write " + out);
  std::printf("%s: %s %dx%d\n", out.c_str(), box->ClassName(), width, height);
  return 0;
}

// An unknown class name fails with every registered class name listed, comma-separated. A known
// class writes a freshly created box's text form to standard output.
int RunBox(const std::string& kind) {
  const TSkinBoxClass* cls = FindSkinBoxClass(kind);
  if (!cls) {
    std::string names;
    size_t count = 0;
    const TSkinBoxClass* const* all = AllSkinBoxClasses(count);
    for (size_t i = 0; i < count; ++i) names += std::string(i ? ", " : "") + all[i]->Name();
    return Fail("unknown skin box class '" + kind + "' (classes: " + names + ")");
  }
  std::fputs(cls->Create()->ToText().c_str(), stdout);
  return 0;
}

// Reads the skin as lines (inflated if it was compressed) and joins them with a newline after each
// one. Levels 1 to 3 then compress the text, and the result is written atomically with mode 0644.
int RunPack(const std::vector<std::string>& args) {
  std::string file, out;
  int level = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--level") {
      // The level must be exactly one character from "0" to "3"; "03" or "4" is refused.
      if (!hasValue || args[i + 1].size() != 1 || args[i + 1][0] < '0' || args[i + 1][0] > '3')
        return Usage("--level needs 0, 1, 2 or 3");
      level = args[++i][0] - '0';
    } else if (a == "--out") {
      if (!hasValue) return Usage("--out needs a file name");
      out = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else if (file.empty()) {
      file = a;
    } else {
      return Usage("pack needs one FILE");
    }
  }
  // level stays -1 until --level is seen, so this check also catches a missing --level.
  if (file.empty() || level < 0 || out.empty()) return Usage("pack needs FILE, --level and --out");
  std::vector<std::string> lines;
  std::string error;
  if (!ReadSkinLines(file, lines, error)) return Fail(error);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  if (level != 0) text = CompressSkinText(text, level);
  // An empty text, from a failed compression or from a file with no lines at all, stops here with
  // exit 1.
  if (text.empty()) return Fail("cannot compress " + file);
  if (!WriteFileAtomically(out, text, 0644, &error))
    return Fail("cannot write " + out + ": " + error);
  return 0;
}

// Questions answered on the terminal (or all with yes).
class TTerminalAsker : public TUserAsker {
 public:
  // With yes_ set, Confirm answers yes without reading and InputText declines, so --yes keeps
  // names and never waits on standard input.
  explicit TTerminalAsker(bool yes) : yes_(yes) {}
  void ShowMessage(const std::string& text) override { std::printf("%s\n", text.c_str()); }
  void ShowError(const std::string& text) override {
    std::fprintf(stderr, "zova-cli skin: %s\n", text.c_str());
  }
  // Prints the question, then either echoes "o" under --yes or reads one line. The answer is
  // trimmed and lower-cased, so " OUI " and "Y" both count as yes. Any other answer, including an
  // empty line or end of input, counts as no.
  bool Confirm(const std::string& text) override {
    std::printf("%s [o/n] ", text.c_str());
    if (yes_) {
      std::printf("o\n");
      return true;
    }
    std::fflush(stdout);
    const std::string answer = AsciiLower(std::string(TrimBlanks(ReadLine())));
    return answer == "o" || answer == "oui" || answer == "y" || answer == "yes";
  }
  bool InputText(const std::string& caption, const std::string& prompt,
                 std::string& value) override {
    if (yes_) return false;  // --yes never invents a name
    std::printf("%s\n%s", caption.c_str(), prompt.c_str());
    std::fflush(stdout);
    // At end of input no name is read and the caller sees a refusal.
    if (std::feof(stdin)) return false;
    const std::string typed(TrimBlanks(ReadLine()));
    // An empty or all-blank line means no new name is given.
    if (typed.empty()) return false;
    value = typed;
    return true;
  }

 private:
  // Reads bytes up to a newline or end of input, leaving the newline out. At end of input it
  // returns whatever was read, possibly nothing.
  static std::string ReadLine() {
    std::string line;
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';) line += static_cast<char>(c);
    return line;
  }
  bool yes_;
};

// The player's settings as the target: the skin it starts with.
class TSettingsSkinTarget : public TSkinInstallTarget {
 public:
  // Keeps a reference to the configuration, which must outlive this target.
  explicit TSettingsSkinTarget(TZoConfig& config) : config_(config) {}
  std::string CurrentSkinFile() const override { return config_.Player().DefaultSkinFile; }
  // A non-empty file is loaded fully first, so a skin that cannot be loaded is refused and the
  // setting keeps its old value. An empty name is stored without any loading.
  bool LoadSkinFile(const std::string& file) override {
    if (!file.empty()) {
      TSkinForm skin;
      std::string error;
      if (!skin.LoadFromFile(file, &error)) {
        std::fprintf(stderr, "zova-cli skin: %s\n", error.c_str());
        return false;
      }
    }
    config_.Player().DefaultSkinFile = file;
    return true;
  }

 private:
  TZoConfig& config_;
};

// Accepts one file and --yes, makes sure the writable skin folder exists, then lets
// InstallSkinFile ask its questions and change the setting through TSettingsSkinTarget. The
// settings are saved only for the results Installed, Applied or Reverted; any other result exits
// with 1 without saving.
int RunInstall(const std::vector<std::string>& args) {
  std::string file;
  bool yes = false;
  for (const std::string& a : args) {
    if (a == "--yes") {
      yes = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else if (file.empty()) {
      file = a;
    } else {
      return Usage("install needs one FILE.skn");
    }
  }
  if (file.empty()) return Usage("install needs one FILE.skn");
  // The user's skin folder first, so that the settings name it (and the
  // skin is stored relative to it).
  std::error_code ec;
  std::filesystem::path folder;
  {
    // A separate configuration is loaded only to find the skin folder and is dropped at the end of
    // this block; the settings changed below are loaded again on their own.
    TZoConfig probe(TZoConfig::DefaultFileName());
    probe.LoadAll();
    folder = WritableSkinFolder(probe.Skin().FormEditor.DirSkinForm);
    // create_directories reports through ec here instead of throwing.
    std::filesystem::create_directories(folder, ec);
  }
  TZoConfig config(TZoConfig::DefaultFileName());
  config.LoadAll();
  TTerminalAsker ask(yes);
  TSettingsSkinTarget target(config);
  // The file name is made absolute against the current directory before the installer sees it;
  // this form of absolute also reports through ec.
  const TSkinInstallResult result =
      InstallSkinFile(std::filesystem::absolute(file, ec), folder, target, ask);
  if (result != TSkinInstallResult::Installed && result != TSkinInstallResult::Applied &&
      result != TSkinInstallResult::Reverted)
    return 1;
  config.SavePlayerConfig();
  std::string error;
  if (!config.Save(&error)) return Fail(error);
  // On success the new start-up skin path is printed, except when the install was reverted.
  if (result != TSkinInstallResult::Reverted)
    std::printf("%s\n", config.Player().DefaultSkinFile.c_str());
  return 0;
}

}  // namespace

// Dispatches on the first argument after the program name and removes that command word, so each
// Run function sees only its own arguments. info and box check their single argument here; render,
// pack and install parse their own.
int RunSkin(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("a command is needed");
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kSkinHelp, stdout);
    return 0;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "info") {
    if (args.size() != 1) return Usage("info needs one FILE");
    return RunInfo(args[0]);
  }
  if (command == "render") return RunRender(args);
  if (command == "pack") return RunPack(args);
  if (command == "install") return RunInstall(args);
  if (command == "box") {
    if (args.size() != 1) return Usage("box needs one KIND");
    return RunBox(args[0]);
  }
  return Usage(("unknown command " + command).c_str());
}

}  // namespace zova::cli
