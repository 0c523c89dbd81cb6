#pragma once
// TCtrlMPProjectTree: the controller behind the project tree. It lists the project as one root
// node with the objects its tree-object implementation gives below it, names the rows (devices
// with their online state), keeps them current while other controllers add, delete, rename and
// move objects, and is the application's navigator.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/AutoSelectFirst.h"
#include "QRBMPLogic/CtrlMPProjectBase.h"

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeMPProjectTree = 0x1120065;
inline constexpr std::uint32_t kMsgProjectObjectChanged = 1076;
inline constexpr std::uint32_t kMsgNavigateTo = 1228;
inline constexpr std::uint32_t kMsgNavigationObjects = 1230;
inline constexpr std::uint32_t kProjectTreeRefreshMs = 3000;

// The periodic refresh of the device rows; the GUI side gives a real timer, a test its own.
class IProjectTreeTimer {
 public:
  virtual ~IProjectTreeTimer() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool IsEnabled() const = 0;
  virtual std::uint32_t GetInterval() const = 0;
};

// The device state the communication client reports for (project ID, device ID): -1 no
// configuration, 0 nothing, else the device's last change.
using TDeviceStateQuery = std::function<std::int32_t(std::uint32_t projectID, std::uint32_t deviceID)>;
// The caption of the editor registered for a data class; empty when none is.
using TEditorCaptionQuery = std::function<std::wstring(const Platform::Guid& classID)>;

class TCtrlMPProjectTree;

// Selects the first element only while the tree edits, restores or wakes up and nothing is
// selected.
class TASCtrlMPProjectTree : public TAutoSelectFirst {
 public:
  void PerformSelect(TQRBEditControllerBase* controller, const TECIndexSet* indices,
                     std::uint32_t& actionID) override;
};

class TCtrlMPProjectTree : public TCtrlMPProjectBase, public IQRBAppNavigate {
 public:
  using TTimerFactory = std::function<std::unique_ptr<IProjectTreeTimer>(std::function<void()> tick)>;

  TCtrlMPProjectTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TCtrlMPProjectTree() override;

  std::wstring GetElementTypeName() override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanExpandElement(Bo_ns::IQRBEditObject* element) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  // The first selected element becomes the navigation target unless a navigation runs.
  void OnSelectionChanged();
  void DoOnSelectChange() override { OnSelectionChanged(); }
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void DoAfterInitContext(TQRBEditControllerBase* remote);
  void DoAfterContextChanged(TQRBEditControllerBase* remote) override { DoAfterInitContext(remote); }
  bool InitContext(TQRBEditControllerBase* remote) override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                         std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override;

  // ---- IQRBAppNavigate
  bool Navigate(Bo_ns::IBlockObject* object) override;
  Bo_ns::IBlockObject* GetNavigationObject(std::uint32_t actionID, bool whileNavigating,
                                           bool node) override;

  // Follows a controller made without container (message 1226).
  void LinkCreatedController(TQRBEditControllerBase* controller);
  // One GUI update for the rows of every device of the project.
  void RefreshDeviceRows();
  void RefreshKeepSelection();
  IProjectTreeTimer* GetTimer() const { return timer_.get(); }
  // Replaces the refresh timer; the new one follows the context.
  void SetTimer(std::unique_ptr<IProjectTreeTimer> timer);
  // How every tree makes its timer; without a factory the refresh runs only when called.
  static void SetTimerFactory(TTimerFactory factory);

  TDeviceStateQuery DeviceStateQuery;
  TEditorCaptionQuery EditorCaptionQuery;

 private:
  bool NavigateAction(TQRBEditCtrlDragObject* parameters);
  // The row of the object redrawn when the tree lists it; false when it does not.
  bool RedrawRowOf(Bo_ns::IBlockObject* object);
  std::wstring CaptionOfClass(const Bo_ns::TQRBClassID* classID);

  std::unique_ptr<IProjectTreeTimer> timer_;
  std::unique_ptr<TASCtrlMPProjectTree> autoSelect_;
  bool registered_ = false;
};

}  // namespace Qrbobjedit
