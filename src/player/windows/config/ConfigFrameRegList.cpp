#include "player/windows/config/ConfigFrameRegList.h"

#include <QVBoxLayout>
#include <algorithm>

#include "common/UserMessage.h"
#include "player/ZoConfig.h"
#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/ConfigPageContext.h"

namespace zova {

namespace {

// The registry is created on demand by Instance; FreeInstance destroys it, and the next Instance
// starts a fresh, empty one.
std::unique_ptr<TZoConfigFrameRegList>& InstanceSlot() {
  static std::unique_ptr<TZoConfigFrameRegList> instance;
  return instance;
}

const char* const kClassProperty = "zovaFrameClass";

// Keeps the order in which values are first seen and drops repeats.
void AppendUnique(std::vector<std::string>& list, const std::string& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

TZoConfigFrameRegList& TZoConfigFrameRegList::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = std::make_unique<TZoConfigFrameRegList>();
  return *slot;
}

void TZoConfigFrameRegList::FreeInstance() {
  InstanceSlot().reset();
}

bool TZoConfigFrameRegList::RegisterConfigFrame(const std::string& section,
                                                const std::string& group, const std::string& item,
                                                int32_t imageIndex,
                                                const TZoConfigFrameClass& frameClass) {
  // Only the section must be unique; a repeated section is refused with a message even for the
  // same class, while repeated groups and items are accepted.
  for (const auto& r : records_) {
    if (r.Section != section) continue;
    TUserMessage::Show("Config frame registry [" + frameClass.Name + "]: la section " + section +
                           " est déja associée à la frame " + r.FrameClass->Name,
                       "");
    return false;
  }
  // The record keeps the class's address, so a class must be unregistered before it is destroyed.
  records_.push_back({&frameClass, section, group, item, imageIndex});
  return true;
}

void TZoConfigFrameRegList::UnregisterConfigFrame(const TZoConfigFrameClass& frameClass) {
  // Removes every record of that class.
  std::erase_if(records_, [&](const TZoConfigFrameReg& r) { return r.FrameClass == &frameClass; });
}

std::vector<std::string> TZoConfigFrameRegList::ListGroups() const {
  std::vector<std::string> list;
  for (const auto& r : records_) AppendUnique(list, r.Group);
  return list;
}

std::vector<std::string> TZoConfigFrameRegList::ListItems(const std::string& group) const {
  std::vector<std::string> list;
  for (const auto& r : records_)
    if (r.Group == group) AppendUnique(list, r.Item);
  return list;
}

std::string TZoConfigFrameRegList::FindSection(const std::string& group,
                                               const std::string& item) const {
  // The first matching record wins; no match gives an empty string.
  for (const auto& r : records_)
    if (r.Group == group && r.Item == item) return r.Section;
  return {};
}

int32_t TZoConfigFrameRegList::GetImageIndex(const std::string& group,
                                             const std::string& section) const {
  const int i = IndexOfSection(group, section);
  return i < 0 ? -1 : records_[static_cast<size_t>(i)].ImageIndex;
}

int TZoConfigFrameRegList::IndexOfSection(const std::string& group,
                                          const std::string& section) const {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].Group == group && records_[i].Section == section) return static_cast<int>(i);
  return -1;
}

std::string TZoConfigFrameRegList::SectionOfClass(const TZoConfigFrameClass& frameClass) const {
  // Searches from the end, so the most recently registered record of the class gives the section.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (it->FrameClass == &frameClass) return it->Section;
  return {};
}

// Example: "Audio/Output 2" gives "fraAudio_Output_2"; each byte outside ASCII letters and digits
// becomes '_'.
std::string TZoConfigFrameRegList::FrameObjectName(const std::string& section) {
  std::string name = "fra";
  for (const char c : section) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += alnum ? c : '_';
  }
  return name;
}

TZoConfigFrame* TZoConfigFrameRegList::CreateConfigFrame(const std::string& group,
                                                         const std::string& section, QWidget* panel,
                                                         TConfigPageContext& context) const {
  const int i = IndexOfSection(group, section);
  if (i < 0) return nullptr;
  const TZoConfigFrameClass& frameClass = *records_[static_cast<size_t>(i)].FrameClass;
  // The page's owner is the panel's owner: a page freed with the dialog at
  // the latest.
  TZoConfigFrame* frame = frameClass.Create(panel, context);
  frame->setObjectName(QString::fromStdString(FrameObjectName(section)));
  frame->setProperty(kClassProperty, QString::fromStdString(frameClass.Name));
  // The first page creates a margin-free vertical layout on the panel; later pages reuse it.
  if (panel->layout() == nullptr) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  panel->layout()->addWidget(frame);
  // The texts are set before the settings fill the controls.
  frame->Retranslate();
  LoadFrame(*frame, context);
  frame->show();
  return frame;
}

const TZoConfigFrameClass* TZoConfigFrameRegList::ClassOf(const TZoConfigFrame& frame) const {
  // The class is found by the name stored on the frame at creation; if two classes share a name,
  // the last one registered is used.
  const std::string name = frame.property(kClassProperty).toString().toStdString();
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (it->FrameClass->Name == name) return it->FrameClass;
  return nullptr;
}

void TZoConfigFrameRegList::SelectSection(const TZoConfigFrame& frame,
                                          TConfigPageContext& context) const {
  const TZoConfigFrameClass* frameClass = ClassOf(frame);
  // Without a Config or a known class, no section is selected, and the page loads or saves in
  // whatever section is current.
  if (context.Config != nullptr && frameClass != nullptr)
    context.Config->SetSection(SectionOfClass(*frameClass));
}

void TZoConfigFrameRegList::LoadFrame(TZoConfigFrame& frame, TConfigPageContext& context) const {
  SelectSection(frame, context);
  frame.LoadSettings();
}

void TZoConfigFrameRegList::SaveFrame(TZoConfigFrame& frame, TConfigPageContext& context) const {
  SelectSection(frame, context);
  frame.SaveSettings();
}

}  // namespace zova
