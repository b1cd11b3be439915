#pragma once

#include <QWidget>

namespace zova {

struct TConfigPageContext;

// A page of the options dialog: a panel that fills its controls from the
// settings (LoadSettings) and stores them back (SaveSettings). Pages live
// only while they are shown: the dialog creates the page of the chosen
// item, loads it, and saves and frees it when another item is chosen or the
// dialog is confirmed.
class TZoConfigFrame : public QWidget {
  Q_OBJECT

 public:
  TZoConfigFrame(QWidget* owner, TConfigPageContext& context);
  ~TZoConfigFrame() override;

  // Fill the controls from the settings; store the controls into the
  // settings. Both do nothing here.
  virtual void LoadSettings() {}
  virtual void SaveSettings() {}
  // Sets every text of the page again (a change of language).
  virtual void Retranslate() {}

  // The owner when it is a widget (the dialog's client panel).
  QWidget* Owner() const { return owner_; }
  TConfigPageContext& Context() const { return context_; }

 protected:
  // A heading of the page's sections: bold text on a thin rule.
  static QWidget* MakeHeading(QWidget* parent, const char* objectName);

 private:
  QWidget* owner_;
  TConfigPageContext& context_;
};

}  // namespace zova
