#pragma once
// TQRBPotFrm: the pot source browser frame. Its tree is driven entirely by an embedded pot
// source tree controller, which fills it, assigns the chosen pot ("Assign", double click) and
// follows the edited pot ID ("Auto Select"). The frame sets the controller up for a destination
// pot ID, switches it on and off with its Enabled state, and wakes it on the project's
// notifications while the frame is visible.
#include <QFrame>
#include <cstdint>
#include <memory>

#include "Platform/Dispatcher.h"
#include "QRBMPLogic/CtrlPotSourceTree.h"

class QAction;
class QMenu;
class QPushButton;

namespace Mpd_ns {
class IMPObject;
class IPotID;
}  // namespace Mpd_ns
namespace Qrbapp {
class MessageWindow;
}
namespace Qrbobjedit {
class IQRBEC_Container;
class TMPCtrlFactory;
struct TQRBEditCtrlBaseInit;
struct TSourceWindowRelease;
}  // namespace Qrbobjedit
namespace Qrb_ctrls {
class TECActionBinder;
}
namespace VTControls {
class TVTFilterableStringTree;
}

namespace QRBSourceFrames {

// The frame's messages: project change notification, after a controller action, project change
// control (wParam 1 begin, 3 end).
inline constexpr std::uint32_t kPotFrmProjectNotify = 1076;
inline constexpr std::uint32_t kPotFrmActionReport = 1078;
inline constexpr std::uint32_t kPotFrmProjectChangeCtrl = 1327;

class TQRBPotFrm : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kDefaultWidth = 320;
  static constexpr int kDefaultHeight = 240;

  // The controller container comes from the factory and goes back to it at destruction.
  TQRBPotFrm(QWidget* owner, Qrbobjedit::TMPCtrlFactory* factory);
  ~TQRBPotFrm() override;
  TQRBPotFrm(const TQRBPotFrm&) = delete;
  TQRBPotFrm& operator=(const TQRBPotFrm&) = delete;

  // The object argument is not used: the controller takes the pot ID's owner.
  void Setup(Mpd_ns::IMPObject* object, const Qrbobjedit::TPotLinkSource& dropSource,
             Mpd_ns::IPotID* potID);
  bool SetupFromObject(Mpd_ns::IMPObject* object, const Qrbobjedit::TPotLinkSource& dropSource,
                       Mpd_ns::IPotID* potID);
  void Reset();
  // A null pair, or one naming the controller's target controller or its drop source, lets the
  // destination go (true); any other pair changes nothing (false).
  bool ReleaseDestination(const Qrbobjedit::TSourceWindowRelease* pair);
  // Switches the controller between edit and off; other modes and the frame's own Enabled
  // state are left alone.
  void SetEnabled(bool value);
  Qrbobjedit::IQRBEC_Container* GetContainer() const { return container_; }
  Qrbobjedit::TCtrlPotSourceTree* Controller() const { return controller_.get(); }
  VTControls::TVTFilterableStringTree* Tree() const { return tree_; }
  QPushButton* AssignButton() const { return assign_; }
  QAction* FollowDestinationItem() const { return mnuFollowDestination_; }

  // ---- handlers
  void CloseClick();
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);

 private:
  bool ParentVisible() const;
  void WakeUp();

  Qrbobjedit::TMPCtrlFactory* factory_ = nullptr;
  Qrbobjedit::IQRBEC_Container* container_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> init_;
  VTControls::TVTFilterableStringTree* tree_ = nullptr;
  QWidget* panelButtons_ = nullptr;
  QPushButton* assign_ = nullptr;
  QPushButton* close_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QAction* mnuFollowDestination_ = nullptr;
  std::unique_ptr<Qrbobjedit::TCtrlPotSourceTree> controller_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
  std::unique_ptr<Qrbapp::MessageWindow> window_;
};

}  // namespace QRBSourceFrames
