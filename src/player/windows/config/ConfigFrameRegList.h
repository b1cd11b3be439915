#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace zova {

class TZoConfigFrame;
class TZoConfig;
struct TConfigPageContext;

// A page class: its name and how to make one inside an owner.
struct TZoConfigFrameClass {
  std::string Name;
  std::function<TZoConfigFrame*(QWidget* owner, TConfigPageContext& context)> Create;
};

// One registered page: its class, the unique section (also the settings
// section made current before the page loads or saves), the group (a tab
// of the dialog's bar), the item caption in that tab and its icon.
struct TZoConfigFrameReg {
  const TZoConfigFrameClass* FrameClass = nullptr;
  std::string Section;
  std::string Group;
  std::string Item;
  int32_t ImageIndex = -1;
};

// The process-wide ordered list of page registrations, created on first
// use. Class objects are referred to, not owned: they live as long as the
// program (static objects of the page modules).
class TZoConfigFrameRegList {
 public:
  static TZoConfigFrameRegList& Instance();
  // At program end (or between tests): frees the list and its records.
  static void FreeInstance();

  // Appends a record; a section already registered is refused with
  // "Config frame registry [CLASS]: la section SECTION est déja associée à
  // la frame OTHERCLASS" (through TUserMessage) and false.
  bool RegisterConfigFrame(const std::string& section, const std::string& group,
                           const std::string& item, int32_t imageIndex,
                           const TZoConfigFrameClass& frameClass);
  // Removes every record of that class.
  void UnregisterConfigFrame(const TZoConfigFrameClass& frameClass);

  // Distinct groups, and the distinct items of a group, in registration order.
  std::vector<std::string> ListGroups() const;
  std::vector<std::string> ListItems(const std::string& group) const;
  // The section of the first record with that group and item; empty when none.
  std::string FindSection(const std::string& group, const std::string& item) const;
  // The image index of (group, section); -1 when none.
  int32_t GetImageIndex(const std::string& group, const std::string& section) const;
  // The record index of (group, section); -1 when none.
  int IndexOfSection(const std::string& group, const std::string& section) const;
  // The section of the last record of that class; empty when none.
  std::string SectionOfClass(const TZoConfigFrameClass& frameClass) const;

  // Creates the page of (group, section) inside `panel`, named "fra" + the
  // section with every character other than an ASCII letter or digit
  // turned into "_", filling the panel, and loads it. None when not
  // registered.
  TZoConfigFrame* CreateConfigFrame(const std::string& group, const std::string& section,
                                    QWidget* panel, TConfigPageContext& context) const;
  // SetSection(SectionOfClass(the page's class)), then LoadSettings or
  // SaveSettings.
  void LoadFrame(TZoConfigFrame& frame, TConfigPageContext& context) const;
  void SaveFrame(TZoConfigFrame& frame, TConfigPageContext& context) const;

  const std::vector<TZoConfigFrameReg>& Records() const { return records_; }
  static std::string FrameObjectName(const std::string& section);

 private:
  const TZoConfigFrameClass* ClassOf(const TZoConfigFrame& frame) const;
  void SelectSection(const TZoConfigFrame& frame, TConfigPageContext& context) const;

  std::vector<TZoConfigFrameReg> records_;
};

}  // namespace zova
