#pragma once
// The visualizers of the plain controls: a combo box lists the controller's elements and
// chooses one; a tab bar shows a tab per element; a text control shows and stores one text the
// controller provides for the control's tag.
#include <QPointer>
#include <cstdint>

#include "Components/Controls/QRBVisualizers/VisualizerBase.h"

class QComboBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QTabBar;
class QString;
class QTextEdit;

namespace Qrbobjedit {

class IQRBECTextProvider;

class TCBVisualizer : public TVisualizerBase {
 public:
  TCBVisualizer(TQRBEditControllerBase* controller, QComboBox* combo);
  ~TCBVisualizer() override;

  void* GetControl() override;
  // The user chose the item (-1: none).
  void OnSelect(std::int32_t index);

  // Widens a box's drop-down list to its widest item; the program installs its own.
  using TDropDownAdjuster = void (*)(QComboBox* box);
  static void SetDropDownAdjuster(TDropDownAdjuster adjuster);

 protected:
  void DoClearView(TQRBEditControllerBase* controller) override;
  void DoEndUpdateView(TQRBEditControllerBase* controller) override;
  std::uint32_t DoGetElementCount() override;
  QWidget* ControlWidget() override;

 private:
  QPointer<QComboBox> combo_;
  QPointer<QObject> hook_;
};

class TTABVisualizer : public TVisualizerBase {
 public:
  TTABVisualizer(TQRBEditControllerBase* controller, QTabBar* tabs);
  ~TTABVisualizer() override;

  void* GetControl() override;
  // The current tab became the index.
  void OnChange(std::int32_t index);

 protected:
  void DoClearView(TQRBEditControllerBase* controller) override;
  void DoEndUpdateView(TQRBEditControllerBase* controller) override;
  std::uint32_t DoGetElementCount() override;
  QWidget* ControlWidget() override;

 private:
  QPointer<QTabBar> tabs_;
  QPointer<QObject> hook_;
  bool filling_ = false;
  bool pendingFill_ = false;
};

// Serves a rich text view, a plain text view or a one-line edit, tested in that order.
class TVisualizerText : public TVisualizerBase {
 public:
  TVisualizerText(TQRBEditControllerBase* controller, QWidget* control);
  ~TVisualizerText() override;

  void* GetControl() override;
  // Stores the control's text with the controller.
  void OnTextChanged();

 protected:
  void DoClearView(TQRBEditControllerBase* controller) override;
  void DoEndUpdateView(TQRBEditControllerBase* controller) override;
  std::uint32_t DoGetElementCount() override { return 1; }
  QWidget* ControlWidget() override { return control_.data(); }

 private:
  IQRBECTextProvider* Provider();
  std::int32_t Tag() const;
  void SetShownText(const QString& text);

  QPointer<QWidget> control_;
  QPointer<QTextEdit> rich_;
  QPointer<QPlainTextEdit> plain_;
  QPointer<QLineEdit> line_;
  QPointer<QObject> hook_;
  std::int32_t caret_ = 0;
  bool filling_ = false;
};

// Adds the creators of the combo box, tab bar and rich text view, of the drawn grid and of the
// TFT view designer to the visualizer factory; a second call adds nothing.
void RegisterControlVisualizers();

}  // namespace Qrbobjedit
