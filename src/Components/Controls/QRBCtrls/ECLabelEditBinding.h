#pragma once
// The GUI side of a controller's in-place label editor: a line edit bound to the controller's
// label-edit provider through an event filter. Focus changes and keys reach the provider;
// a character the provider drops never reaches the edit; Ctrl+V and Ctrl+X, which arrive as
// key sequences, count as the characters 22 and 24; the edit is light green while modified.
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"

class QLineEdit;

namespace Qrb_ctrls {

inline const QColor kLabelEditModifiedColor(0xC2, 0xFF, 0xDD);

class TLabelEditBinding : public QObject, public Qrbobjedit::ILabelEditControl {
  Q_OBJECT

 public:
  TLabelEditBinding(Qrbobjedit::TECLabelEditGUIProvider* provider, QLineEdit* edit);
  ~TLabelEditBinding() override;

  std::wstring GetText() override;
  void SetText(const std::wstring& text) override;
  void ShowModified(bool modified) override;
  void Unbind() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Qrbobjedit::TECLabelEditGUIProvider* provider_;
  QPointer<QLineEdit> edit_;
  QPalette palette_;
};

// Lets controllers bind line edits (passed as QWidget*) to their label editors; once per process.
void RegisterLabelEditBinding();

}  // namespace Qrb_ctrls
