/*
 * Reads and writes skin and template files for the form collection it extends. Loading reads the
 * bytes with a size cap, turns them into text through SkinFileText (inflating a zlib stream when
 * there is one), splits the text into sections, reads the information section and rebuilds the
 * boxes from the other sections. Saving composes the information section and each box's lines in
 * memory, can ask about boxes whose control is gone, compresses when a level is set and writes
 * atomically. Templates use the same section format but are merged into the existing boxes by name
 * instead of replacing them.
 */
#include "skins/form/MetaSkinFormFile.h"

#include <pwd.h>
#include <unistd.h>

#include <QDateTime>
#include <QWidget>
#include <cstdlib>
#include <set>

#include "common/AtomicFile.h"
#include "common/FunLib.h"
#include "common/Translate.h"
#include "common/UserAsker.h"
#include "skins/box/SkinBox.h"
#include "skins/box/SkinBoxFile.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/form/FormatText.h"
#include "skins/form/SkinCompression.h"

namespace zova {

namespace {

namespace fs = std::filesystem;

// Files beyond this are not read (a compressed skin inflates to at most
// kMaxSkinTextBytes, and its stream is never larger than that either).
constexpr size_t kMaxSkinFileBytes = kMaxSkinTextBytes;

// Every line, the last one included, ends with '\n'; the size is summed first so the text is
// allocated once.
std::string JoinLines(const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 1;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::string PathText(const fs::path& file) {
  return file.string();
}

}  // namespace

// The result of InflateSkinText picks the case: plain bytes are copied with level kSkinLevelNone,
// an inflated stream is moved in with kSkinLevelDefault; a broken or oversized stream leaves text
// and level untouched and sets error.
bool SkinFileText(std::string_view bytes, std::string& text, int& level, std::string& error) {
  std::string inflated;
  switch (InflateSkinText(bytes, inflated)) {
    case TSkinInflate::NotCompressed:
      text.assign(bytes);
      level = kSkinLevelNone;
      return true;
    case TSkinInflate::Inflated:
      text = std::move(inflated);
      level = kSkinLevelDefault;
      return true;
    case TSkinInflate::Broken:
      error = Tr("son contenu compressé est illisible");
      return false;
    case TSkinInflate::TooLarge:
      error = Tr("une fois décompressé, il dépasserait 64 Mo");
      return false;
  }
  // Reached only for a value outside the listed enumerators.
  return false;
}

bool ReadSkinFormLines(const fs::path& file, std::vector<std::string>& lines, std::string* error,
                       int* level) {
  std::string bytes, why;
  // The size cap is handed to the reader, and its reason for failing goes to the caller unchanged.
  if (!ReadWholeFile(file, bytes, &why, kMaxSkinFileBytes)) {
    if (error) *error = why;
    return false;
  }
  std::string text;
  // `level` is written only on success, so the caller's value stays after a failure.
  int found = 0;
  if (!SkinFileText(bytes, text, found, why)) {
    if (error)
      *error = FormatText(Tr("Le fichier [%s] n'est pas un fichier de skin : %s"),
                          {PathText(file), why});
    return false;
  }
  lines = SplitSkinLines(text);
  if (level) *level = found;
  return true;
}

std::string TMetaSkinFormFile::CurrentUserName() {
  // Prefers the account name from the password database, then the USER environment variable, then
  // an empty string.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
    return entry->pw_name;
  const char* user = std::getenv("USER");
  return user && *user ? user : "";
}

TMetaSkinFormFile::TMetaSkinFormFile() {
  // A new skin's author is the user running the program.
  Info.Author = CurrentUserName();
}

TMetaSkinFormFile::~TMetaSkinFormFile() = default;

void TMetaSkinFormFile::WriteInfo(std::vector<std::string>& lines) const {
  // Writes the header, the key lines, the description, then a blank line that separates the
  // section from the first box.
  lines.push_back(std::string("[") + kInfoSection + "]");
  lines.push_back("FormatVersion=" + Info.FormatVersion);
  lines.push_back("author=" + Info.Author);
  lines.push_back("FileVersion=" + Info.FileVersion);
  lines.push_back("Date=" + Info.Date);
  lines.push_back("Time=" + Info.Time);
  // A description holding line breaks goes on as further lines; only the
  // first reads back as the description.
  std::string description = Info.Description;
  // CRLF pairs are normalised first, then any lone CR, so "a\r\nb\rc" becomes "a\nb\nc" and splits
  // into three lines.
  size_t at = 0;
  while ((at = description.find("\r\n", at)) != std::string::npos) description.replace(at, 2, "\n");
  for (char& c : description)
    if (c == '\r') c = '\n';
  // The first piece goes after "Description="; each later piece, an empty one included, becomes a
  // bare line of its own.
  size_t start = 0, end = description.find('\n');
  lines.push_back("Description=" + description.substr(0, end));
  while (end != std::string::npos) {
    start = end + 1;
    end = description.find('\n', start);
    // For the last piece end is npos, which substr takes as "to the end of the string".
    lines.push_back(description.substr(start, end == std::string::npos ? end : end - start));
  }
  lines.emplace_back();
}

void TMetaSkinFormFile::ReadInfo(const std::vector<std::string>& sectionLines) {
  const TSkinBoxReader reader(sectionLines);
  // Each field is reset to a default before the reader is consulted, so values from a previous
  // load do not carry over.
  Info.FormatVersion = "Inconnu";
  Info.Author.clear();
  Info.FileVersion = "1.0";
  Info.Date.clear();
  Info.Time.clear();
  Info.Description.clear();
  reader.String("FormatVersion", Info.FormatVersion);
  reader.String("author", Info.Author);
  reader.String("FileVersion", Info.FileVersion);
  reader.String("Date", Info.Date);
  reader.String("Time", Info.Time);
  reader.String("Description", Info.Description);
}

std::string TMetaSkinFormFile::ToText() const {
  std::vector<std::string> lines;
  WriteInfo(lines);
  // Boxes are written as they are, without PrepareSave and without checking their controls.
  for (const auto& box : boxes_) {
    box->SaveToStrings(lines);
    lines.emplace_back();
  }
  return JoinLines(lines);
}

bool TMetaSkinFormFile::SaveToFile(const fs::path& file, TUserAsker* ask, std::string* error) {
  if (error) error->clear();
  // Every save stamps the current format version, whatever the loaded file said.
  Info.FormatVersion = "1.4";
  const std::string user = CurrentUserName();
  if (Info.Author.empty()) Info.Author = user;
  // The history line of this save.
  const QString stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  // The history names the file's stem, not its path: saving /skins/blue.skn records [blue].
  std::string history = std::string(Tr("> Sauvé le ")) + stamp.toStdString() + Tr(" par ") + user +
                        " : [" + file.stem().string() + "] version [" + Info.FileVersion + "]";
  // The original author is recorded only when someone else saves.
  if (user != Info.Author) history += std::string(Tr(" créé par [")) + Info.Author + "]";
  const std::string previousDescription = Info.Description;
  // The history is appended after a CRLF; WriteInfo splits there, so each history entry becomes
  // its own line after the Description line.
  Info.Description = previousDescription.empty() ? history : previousDescription + "\r\n" + history;

  std::vector<std::string> lines;
  WriteInfo(lines);
  // Boxes the user chooses to drop are only skipped when writing; they stay in boxes_.
  std::set<const TSkinBoxBase*> leftOut;
  for (const auto& box : boxes_) {
    QWidget* control = FindControlOfBox(*box);
    if (!control) {
      // Without an asker, a box without a control is kept silently and its place is not updated.
      if (!ask) continue;
      const std::string question =
          FormatText(Tr("Attention, aucun composant ne correspond au skin : %s"), {box->Name}) +
          "\n\n" + Tr("Supprimer cette définition du skin ? (si non, celle-ci sera conservée)");
      switch (ask->AskYesNoCancel(question)) {
        case TUserAsker::anCancel:
          // Restores the description so a later save does not carry this abandoned history line.
          Info.Description = previousDescription;
          return false;  // the file on disk is untouched
        case TUserAsker::anYes:
          leftOut.insert(box.get());
          continue;
        case TUserAsker::anNo:
          break;
      }
    } else if (auto* placed = dynamic_cast<TSkinBox*>(box.get())) {
      const QRect r = control->geometry();
      placed->CtrlLeft = r.x();
      placed->CtrlTop = r.y();
      placed->CtrlWidth = r.width();
      placed->CtrlHeight = r.height();
    }
  }
  // Writing is a second pass, so a Cancel during the first pass leaves nothing composed or
  // written.
  for (const auto& box : boxes_) {
    if (leftOut.count(box.get())) continue;
    box->PrepareSave();
    box->SaveToStrings(lines);
    lines.emplace_back();
  }
  std::string content = JoinLines(lines);
  // An empty result from CompressSkinText counts as failure, and nothing is written.
  if (Info.CompressionLevel != kSkinLevelNone) {
    content = CompressSkinText(content, Info.CompressionLevel);
    if (content.empty()) {
      if (error) *error = Tr("la compression a échoué");
      return false;
    }
  }
  std::string why;
  // Mode 0644 is requested for the written file.
  if (!WriteFileAtomically(file, content, 0644, &why)) {
    if (error)
      *error = FormatText(Tr("Echec de l'enregistrement du skin [%s] : %s"), {PathText(file), why});
    return false;
  }
  // FileName is set only once the write has succeeded.
  Info.FileName = PathText(file);
  return true;
}

bool TMetaSkinFormFile::LoadFromFile(const fs::path& file, std::string* error) {
  std::string bytes, why;
  if (!ReadWholeFile(file, bytes, &why, kMaxSkinFileBytes)) {
    if (error)
      *error = FormatText(Tr("Impossible de lire le skin [%s] : %s"), {PathText(file), why});
    return false;
  }
  return LoadFromBytes(bytes, file, error);
}

bool TMetaSkinFormFile::LoadFromBytes(std::string_view bytes, const fs::path& file,
                                      std::string* error) {
  std::string text, why;
  int level = kSkinLevelNone;
  if (!SkinFileText(bytes, text, level, why)) {
    if (error)
      *error = FormatText(Tr("Le fichier [%s] n'est pas un fichier de skin : %s"),
                          {PathText(file), why});
    return false;
  }
  std::vector<TSkinSection> sections = SplitSkinSections(SplitSkinLines(text));
  // A text without any section is refused before Info or the boxes are touched.
  if (sections.empty()) {
    if (error)
      *error = FormatText(Tr("Le fichier [%s] n'est pas un fichier de skin : %s"),
                          {PathText(file), Tr("il ne contient aucune section")});
    return false;
  }
  Info.FileName = PathText(file);
  // The level is kept so a later SaveToFile writes in the same form; a compressed file always
  // loads as kSkinLevelDefault, whatever level made it.
  Info.CompressionLevel = static_cast<uint8_t>(level);
  std::vector<TSkinSection> boxSections;
  const TSkinSection* info = nullptr;
  for (const TSkinSection& section : sections) {
    // Section names are compared without case; only the first information section is read, and
    // later ones are used neither as info nor as boxes.
    if (EqualsNoCase(section.Name, kInfoSection)) {
      if (!info) info = &section;
    } else {
      boxSections.push_back(section);
    }
  }
  // Without an information section, ReadInfo runs on no lines and the fields keep their reset
  // defaults.
  ReadInfo(info ? info->Lines : std::vector<std::string>());
  if (boxSections.empty()) return true;  // the current boxes stay
  std::vector<std::unique_ptr<TSkinBoxBase>> boxes;
  for (const TSkinSection& section : boxSections) {
    // A "Default" section in any letter case produces no box.
    if (EqualsNoCase(section.Name, "Default")) continue;
    if (std::unique_ptr<TSkinBoxBase> box = CreateSkinBoxFromSection(section))
      boxes.push_back(std::move(box));
  }
  ReplaceBoxes(std::move(boxes));
  return true;
}

bool TMetaSkinFormFile::SaveTemplate(const std::vector<std::string>& names, const fs::path& file,
                                     std::string* error) {
  std::vector<std::string> lines;
  // Info is saved and restored so the template is stamped 1.4 without altering the skin's own
  // information.
  TSkinFileInfo saved = Info;
  Info.FormatVersion = "1.4";
  WriteInfo(lines);
  Info = saved;
  // Names must match box names exactly; unknown names are ignored, and boxes are written in the
  // skin's order, not in the order of `names`.
  const std::set<std::string> wanted(names.begin(), names.end());
  for (const auto& box : boxes_) {
    if (!wanted.count(box->Name)) continue;
    box->PrepareSave();
    box->SaveToStrings(lines);
    lines.emplace_back();
  }
  std::string why;
  // Written uncompressed whatever Info.CompressionLevel holds.
  if (!WriteFileAtomically(file, JoinLines(lines), 0644, &why)) {
    if (error)
      *error =
          FormatText(Tr("Echec de l'enregistrement du modèle [%s] : %s"), {PathText(file), why});
    return false;
  }
  return true;
}

bool TMetaSkinFormFile::ApplyTemplate(const std::vector<std::string>* names, const fs::path& file,
                                      std::string* error) {
  std::vector<std::string> lines;
  // The level is not asked for; the lines apply the same whether the template was compressed or
  // not.
  if (!ReadSkinFormLines(file, lines, error)) return false;
  ApplyTemplateLines(names, lines);
  return true;
}

void TMetaSkinFormFile::ApplyTemplateLines(const std::vector<std::string>* names,
                                           const std::vector<std::string>& lines) {
  std::vector<TSkinSection> sections = SplitSkinSections(lines);
  std::vector<const TSkinSection*> chosen;
  for (const TSkinSection& section : sections) {
    if (EqualsNoCase(section.Name, kInfoSection)) continue;
    // With names, a section is kept only when its name matches one exactly; a null pointer keeps
    // every section.
    if (names && std::find(names->begin(), names->end(), section.Name) == names->end()) continue;
    chosen.push_back(&section);
  }
  for (const TSkinSection* section : chosen) {
    // Fields 1 and 2 give the window and control names; the full section name still names the box
    // and is what IndexOfBoxName searches.
    if (FieldCount('.', section->Name) < 2) continue;
    const std::string windowName = GetField('.', 1, section->Name);
    const std::string controlName = GetField('.', 2, section->Name);
    QWidget* window = FindForm(windowName);
    if (!window) continue;
    // The control must be registered under that window; otherwise the section is skipped even when
    // a box of that name exists.
    QWidget* control = FindControlOfBoxName(windowName + "." + controlName);
    if (!control) continue;
    const int index = IndexOfBoxName(section->Name);
    if (index >= 0) {
      TSkinBoxBase* box = boxes_[index].get();
      // An existing box is reset, renamed and reloaded in place, keeping its class and its
      // position in boxes_.
      box->Reset();
      box->Name = section->Name;
      box->LoadFromStrings(section->Lines);
      continue;
    }
    // A box the skin lacks: of the class the template's section names, a
    // plain box when that class is unknown.
    std::unique_ptr<TSkinBoxBase> box = CreateSkinBoxFromSection(*section);
    if (!box) {
      // The fallback box is named and loaded here; a box from CreateSkinBoxFromSection is used as
      // it comes.
      box = std::make_unique<TSkinBox>();
      box->Name = section->Name;
      box->LoadFromStrings(section->Lines);
    }
    // Appended, so boxes created from a template come after the skin's existing ones.
    boxes_.push_back(std::move(box));
  }
}

}  // namespace zova
