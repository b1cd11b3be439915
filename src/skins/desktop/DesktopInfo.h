#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zova {

// Makes a window of one registered kind (without parent: windows start as
// top-level windows). The desktop manager owns what it returns.
using TFormFactory = std::function<std::unique_ptr<QWidget>()>;

// One window kind in a layout. Places and sizes are per-mille of the
// desktop area (DesktopPlacement.h); a negative left (top) measures from the
// area's right (bottom) edge, -1000 putting the window against that edge.
struct TFormDesktopInfo {
  TFormFactory FormClass;         // none in a layout read from the file
  QPointer<QWidget> Form;         // the created window
  QWidget** Reference = nullptr;  // the program-wide variable holding it
  std::string Name;               // window name, the key of the entry ("frmPlayer")
  bool Visible = false;           // shown in this layout
  bool SetPos = true;             // the layout positions the window
  int32_t Top = -1;
  int32_t Left = -1;
  bool SetSize = true;  // the layout sizes the window
  int16_t Width = 0;
  int16_t Height = 0;
  uint8_t AnchorType = 0;     // read from files; no further use
  int32_t AnchorFormId = -1;  // read from files; no further use
  bool Skinnable = false;     // registered with the skin form
};

// A layout ("disposition"): its entries, its skin file and its name.
struct TDesktopInfo {
  std::vector<TFormDesktopInfo> Entries;
  std::string SkinFile;
  std::string Name;

  // The entry of a window name (exact), or -1.
  int IndexOf(const std::string& name) const {
    for (size_t i = 0; i < Entries.size(); ++i)
      if (Entries[i].Name == name) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace zova
