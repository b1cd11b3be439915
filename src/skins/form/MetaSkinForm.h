#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zova {

class TMetaSkinBox;
class TSkinBoxBase;

// True for a control a skin can dress: a non-empty name that does not start
// with "_" (the prototypes' own parts), and a kind that has its own skin box
// class: picture, button, OpenGL panel and song screen, progress bar,
// window, speed button, list view, label, check box, group box, panel, edit
// and rich edit. Any other widget (a bitmap button included, although a
// skin box class exists for it) is not skinnable.
bool IsSkinnableControl(const QWidget* control);

// The name of the box of a control of a window: window name + "." +
// control name (the window's own box: frmPlayer.frmPlayer).
std::string SkinBoxName(const QWidget* window, const QWidget* control);

// A collection of skin boxes dressing a set of windows, one box per skinned
// control, named window.control. Windows register with their skinnable
// controls; applying the skin gives each control the look and place its box
// describes. The boxes are owned; the windows are not (a destroyed window
// leaves the collection).
class TMetaSkinForm {
 public:
  TMetaSkinForm();
  virtual ~TMetaSkinForm();
  TMetaSkinForm(const TMetaSkinForm&) = delete;
  TMetaSkinForm& operator=(const TMetaSkinForm&) = delete;

  // Adds the window (unless present) with its skinnable controls: the
  // window's direct children, in their order, or the controls given.
  void RegisterForm(QWidget* window);
  void RegisterForm(QWidget* window, const std::vector<QWidget*>& controls);
  bool IsRegistered(const QWidget* window) const;

  // Repaints every registered window, then applies: with a window and a
  // control, the box of that pair to the control; with a window only, the
  // boxes of the window and all its controls; with neither, those of every
  // registered window. A missing box is skipped. False when the window or
  // the control is not registered.
  bool ApplySkin(QWidget* window = nullptr, QWidget* control = nullptr);

  // The box of a pair (exact names), or none / -1.
  TSkinBoxBase* GetBox(const QWidget* window, const QWidget* control) const;
  int IndexOfBox(const QWidget* window, const QWidget* control) const;
  int IndexOfBoxName(std::string_view name) const;
  // Copies `box` into the pair's box (renaming it) and answers false; when
  // the pair has none, makes a box of the class registered for the
  // control's class, copies `box` into it, names it, appends it and answers
  // true. False without change when no class fits the control.
  bool SetBox(const QWidget* window, const QWidget* control, const TSkinBoxBase& box);
  // Removes the pair's box, keeping the others in order.
  void RemoveBox(const QWidget* window, const QWidget* control);
  // Replaces the pair's box by one of the class registered for `newControl`,
  // with the old box's fields and name.
  void ReplaceBoxClass(const QWidget* window, const QWidget* control, const QWidget* newControl);
  // The pair's box takes the control's left, top, width, height and anchors.
  void TakePlace(const QWidget* window, const QWidget* control);
  // The registered control a box name designates (the window for
  // window.window), or none.
  QWidget* FindControlOfBox(const TMetaSkinBox& box) const;
  QWidget* FindControlOfBoxName(std::string_view name) const;

  int FormCount() const;
  QWidget* Form(int index) const;
  QWidget* FindForm(std::string_view name) const;
  // Entry 0 is the window itself, then its skinnable controls.
  int ControlCount(const QWidget* window) const;
  QWidget* Control(const QWidget* window, int index) const;

  int BoxCount() const { return static_cast<int>(boxes_.size()); }
  TSkinBoxBase* Box(int index) const;
  const std::vector<std::unique_ptr<TSkinBoxBase>>& Boxes() const { return boxes_; }
  // Appends a box (its name says which control it dresses).
  void AddBox(std::unique_ptr<TSkinBoxBase> box);
  void ClearBoxes();
  // The boxes handed over whole (a load that succeeded).
  void ReplaceBoxes(std::vector<std::unique_ptr<TSkinBoxBase>> boxes);

 protected:
  struct TFormEntry {
    QPointer<QWidget> window;
    std::vector<QPointer<QWidget>> controls;  // skinnable controls, window order
  };

  const TFormEntry* Entry(const QWidget* window) const;
  void ApplyToForm(const TFormEntry& entry);

  std::vector<std::unique_ptr<TSkinBoxBase>> boxes_;
  std::vector<TFormEntry> forms_;
};

}  // namespace zova
