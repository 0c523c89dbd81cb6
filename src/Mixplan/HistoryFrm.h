#pragma once
// THistoryFrm: the project diary as a window. It lists the diary's entries newest first, copies
// the selected ones, edits the diary's pending note and saves it as a new entry, all through the
// history edit controller it owns.
#include <QDialog>
#include <memory>

class QAction;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace Mpd_ns {
class IMPProject;
class TQRBECContainerMP5;
}
namespace Qrbobjedit {
class TEditControllerHistoryEdit;
struct TQRBEditCtrlBaseInit;
}
namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class THistoryFrm : public QDialog {
 public:
  explicit THistoryFrm(QWidget* owner);
  ~THistoryFrm() override;

  // The diary of this project is edited; null (or the controller off) leaves no context.
  void SetProject(Mpd_ns::IMPProject* project);
  Mpd_ns::IMPProject* GetProject() const { return project_; }

  // The idle pass: hands the memo's text to the diary as its note and sets the actions.
  void UpdateActions();
  // "Save to History": asks, then saves the note as a new entry and starts a new note.
  void LockActnExecute();
  // "Copy Selected": the selected entries as text on the clipboard.
  void ClipboardActnExecute();

  Qrbobjedit::TEditControllerHistoryEdit* Controller() const { return controller_.get(); }

  QTabWidget* PageControl1 = nullptr;
  VTControls::TVTFilterableStringTree* VSTHistory = nullptr;
  QPlainTextEdit* MsgMemo = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* LockBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  QAction* ClipboardActn = nullptr;
  QAction* LockActn = nullptr;
  QAction* CloseActn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void AfterUpdate();
  void ShowNote();

  std::unique_ptr<Mpd_ns::TQRBECContainerMP5> container_;
  std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> init_;
  std::unique_ptr<Qrbobjedit::TEditControllerHistoryEdit> controller_;
  Mpd_ns::IMPProject* project_ = nullptr;
  // The context the memo was last filled from; -1 before the first.
  std::intptr_t lastContext_ = -1;
  QTimer* idle_ = nullptr;
};

}  // namespace Mixplan
