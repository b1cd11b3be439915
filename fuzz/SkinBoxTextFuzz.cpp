// Skin box text forms over any bytes: every class reads them, writes them,
// reads its own text back and writes the same text again; then draws itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/UserMessage.h"
#include "skins/box/SkinBox.h"
#include "skins/box/SkinBoxFile.h"
#include "skins/box/SkinboxRegList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zova;
  static const bool quiet = [] {
    TUserMessage::SetHandler([](const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  size_t count = 0;
  const TSkinBoxClass* const* classes = AllSkinBoxClasses(count);
  const TSkinBoxClass& cls = *classes[data[0] % count];
  const std::vector<std::string> lines =
      SplitSkinLines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  auto box = cls.Create();
  box->LoadFromStrings(lines);
  const std::string text = box->ToText();
  auto again = cls.Create();
  std::vector<std::string> written = SplitSkinLines(text);
  again->LoadFromStrings(written);
  if (again->ToText() != text) std::abort();

  // Sections of a whole skin text, each made into its registered class.
  for (const TSkinSection& section : SplitSkinSections(lines)) CreateSkinBoxFromSection(section);

  if (auto* skinBox = dynamic_cast<TSkinBox*>(box.get())) {
    // Small pictures keep the run short.
    skinBox->MainFill.Gradient.Width %= 97;
    skinBox->MainFill.Gradient.Height %= 97;
    for (int state : {sbsNormal, sbsDown, sbsSelected, sbsChecked})
      skinBox->RenderState(state, 1 + data[0] % 40, 1 + (size % 37));
  }
  return 0;
}
