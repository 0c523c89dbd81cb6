#pragma once
// TTalkbackFrm: the frame of the project's talkback system and its members, on two pages. The
// member matrix page shows the device that processes the matrix, the matrix as a grid through
// the talkback controller (members as rows and columns, each data cell with its connection
// state and, for a connection, the "Prio" and "List" boxes), and the selected member's label,
// source and blocking logic. The options page shows the system's property editors.
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
}  // namespace Bo_ns

namespace Mpd_ns {
class ITalkbackMember;
class ITalkbackSystem;
}  // namespace Mpd_ns

namespace Qrb_ctrls {
class TECActionBinder;
class TQRBGrid;
}  // namespace Qrb_ctrls

namespace Qrbobjedit {
class TEditControllerPropMan;
class TEditControllerTalkback;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace QRBSourceFrames {
class TQRBAudioLink;
}

namespace QRBLogicFrame {
class TQRBLogicLink;
}

namespace Mixplan {

class TTalkbackStateImages;
class TTalkbackSourcePickers;

// Makes "TTalkbackFrm" the frame class of the talkback system's and its members' rows.
void RegisterTalkbackFrame();

class TTalkbackFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TTalkbackFrm(QWidget* owner);
  ~TTalkbackFrm() override;

  void SelectObject(Bo_ns::IBlockObject* object) override;
  std::wstring GetFrameCaption() override { return L"Talkback System"; }
  void InitFrame() override;
  void ExitFrame() override;

  Qrb_ctrls::TQRBGrid* Grid() const { return grid_; }
  Qrbobjedit::TEditControllerTalkback* Controller() const { return controller_; }
  Qrbobjedit::TEditControllerPropMan* SystemController() const { return properties_; }
  Qrbobjedit::TQRBEditorContainer* OptionsEditors() const { return options_.get(); }
  const std::vector<QPushButton*>& Buttons() const { return buttons_; }
  void UpdateActions();

  // ---- what the user does, as the controls' events run it
  // The options page activates the option editors, the matrix page deactivates them.
  void PagesTSChange(int index);
  // A device chosen in "Process in Device:": asked first when the system had one.
  void TBDeviceSelect(int index);
  void TBMemberSourceIDChange();
  void BlockLogicIDChange();

  // ---- controls, by their component names
  QTabWidget* PagesTS = nullptr;
  QWidget* TBMatrix = nullptr;
  QWidget* TSOptions = nullptr;
  QGroupBox* GroupBoxTBDevice = nullptr;
  QComboBox* TBDevice = nullptr;
  QWidget* PanelGrid = nullptr;
  QPushButton* AddMember = nullptr;
  QPushButton* RemoveMember = nullptr;
  QGroupBox* GBTalkbackMember = nullptr;
  QLineEdit* TBMemberLabel = nullptr;
  QRBSourceFrames::TQRBAudioLink* TBMemberSource = nullptr;
  QPushButton* TBMSourceSelect = nullptr;
  QRBLogicFrame::TQRBLogicLink* BlockLogic = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* ImageNoTBMatrixDevice = nullptr;
  QLabel* LabelNoTBMatrixDevice = nullptr;
  QMenu* PopupMenuGrid = nullptr;
  QAction* mnuListAll = nullptr;
  QAction* mnuListNone = nullptr;
  QAction* mnuListUnassigned = nullptr;
  QWidget* Panel1 = nullptr;

 private:
  void BuildMatrixPage();
  void BindControls();
  void ShowSystem(Bo_ns::IBlockObject* system);
  void SystemFill();
  void MemberFill();
  Mpd_ns::ITalkbackSystem* ShownSystem() const;
  Mpd_ns::ITalkbackMember* SingleMember() const;

  Qrb_ctrls::TQRBGrid* grid_ = nullptr;
  Qrbobjedit::TEditControllerTalkback* controller_ = nullptr;
  Qrbobjedit::TEditControllerPropMan* properties_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> options_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
  std::unique_ptr<TTalkbackStateImages> images_;
  std::unique_ptr<TTalkbackSourcePickers> pickers_;
  std::vector<QPushButton*> buttons_;
  Bo_ns::IBlockObject* lastSystem_ = nullptr;
  // Set while the frame fills its controls: their change events write nothing.
  bool filling_ = false;
};

}  // namespace Mixplan
