#pragma once
// The modal dialog "Add cloned devices" that the project tree shows before it adds clones of a
// draft device: the user chooses how many devices are added and which device of the project is
// their draft. The two choices live in a clone helper object the dialog owns, shown by an
// editor container over a property controller, and reach the clone action as its parameters
// "NumberOfDevices" and "Draft".
#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace Mpd_ns {
class IMPObject;
class TQRBECContainerMP5;
}  // namespace Mpd_ns

namespace Qrbobjedit {
class TEditControllerPropMan;
class TQRBEditCtrlDragObject;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace Mixplan {

class TCloneStartFrm : public QDialog {
 public:
  // The dialog's results: "Continue" and "Cancel".
  static constexpr int kResultContinue = 1;
  static constexpr int kResultCancel = 2;

  explicit TCloneStartFrm(QWidget* owner);
  ~TCloneStartFrm() override;

  // The clone helper, for the tree to preset its "Draft".
  Mpd_ns::IMPObject* GetConfigHelper() const { return helper_; }
  // Hands "NumberOfDevices" and "Draft" of the helper to the action's parameters.
  void GetCloneParams(Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  // Shows the helper's properties in the editors; called when the dialog is shown.
  void FormShow();

  Qrbobjedit::TEditControllerPropMan& Controller() { return *controller_; }
  Qrbobjedit::TQRBEditorContainer* Editors() const { return editors_.get(); }

 public:
  // Escape and the window's close end the dialog as "Cancel" does.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AfterConstruction();
  void BeforeDestruction();

  QWidget* panel4_ = nullptr;
  QPushButton* btnContinue_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  std::unique_ptr<Mpd_ns::TQRBECContainerMP5> ecContainer_;
  std::unique_ptr<Qrbobjedit::TEditControllerPropMan> controller_;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors_;
  Mpd_ns::IMPObject* helper_ = nullptr;
};

}  // namespace Mixplan
