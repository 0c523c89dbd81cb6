#pragma once
// TCtrlMPProjectBase: the base of the project tree's controller. Its context is the project and
// its elements the project's devices: it adds, deletes, duplicates and clones devices within the
// project's device limit "MAX_PROJECT_DEVS", and it remembers the object last navigated to and
// the node that stands for it, by reference and by UID, so that the memory outlives list rebuilds.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Bo_ns {
class IQRBClass;
class TListObject;
class TUID;
}  // namespace Bo_ns

namespace Mpd_ns {
class IBaseDevice;
class IMPProject;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeMPProjectBase = 0x1120064;
// The navigation action of the project tree.
inline constexpr std::uint32_t kActionNavigate = 106;
// Sent to the application window when a navigation finds nothing new to select.
inline constexpr std::uint32_t kMsgNavigationUnchanged = 1229;

class TCtrlMPProjectBase : public TEditControllerMPBOBase {
 public:
  TCtrlMPProjectBase(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TCtrlMPProjectBase() override;

  // The object of the UID now (in edit mode with a context) or when the controller wakes up;
  // 0 when no object has the UID.
  std::int32_t SelectObjectByUID(Bo_ns::TUID* uid);
  std::wstring GetElementTypeName() override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  Bo_ns::IBlockObject* FindDefaultContext() override;
  // Adds the device actions in their order.
  void CreateActions();
  void DoCreateActions() override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool DoWakeUp(TQRBEditControllerBase* remote) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  // A delete saves the device's vector itself: the project is not saved whole.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  // A delete is named after the device it removed.
  std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  // The devices of the project's vector "AllDevices".
  virtual void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                 std::uint16_t level);
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override;

  // Finds and selects the node that stands for the object; true when the target changed.
  bool SetSelectedBO(Bo_ns::IBlockObject* object);
  // The navigation target (node false) or node (true); null when gone.
  Bo_ns::IBlockObject* GetRememberedObject(bool node);
  void ClearRemembered();
  void RestoreRemembered();
  bool AddDevice(std::int32_t kind);
  bool DuplicateDevice(TQRBEditCtrlDragObject* parameters);
  bool CloneDevice(TQRBEditCtrlDragObject* parameters);
  // The device of the project that the object is, or null.
  Mpd_ns::IBaseDevice* ProjectDeviceOf(Bo_ns::IQRBClass* object);

  Mpd_ns::IMPProject* GetProject() const { return project_; }
  std::uint32_t GetDeviceLimit() const { return deviceLimit_; }
  // The UIDs the memory is restored from.
  Bo_ns::TUID& GetTargetUID() { return *targetUID_; }
  Bo_ns::TUID& GetNodeUID() { return *nodeUID_; }

  // The object from which the walk to a listed node starts (the kind rules of the navigation).
  static Bo_ns::IBlockObject* NavigationStart(Bo_ns::IBlockObject* object);

 private:
  std::uint32_t DeviceCount();
  Mpd_ns::IBaseDevice* FirstSelectedDevice();
  Mpd_ns::IBaseDevice* FirstSourceDevice(TQRBEditCtrlDragObject* parameters);
  // The list is rebuilt and the device's entry selected under one GUI lock.
  void ReselectDevice(Mpd_ns::IBaseDevice* device);
  void Remember(bool node, Bo_ns::IBlockObject* object);
  void SendNavigationUnchanged(Bo_ns::IBlockObject* object);

  Mpd_ns::IMPProject* project_ = nullptr;
  std::uint32_t deviceLimit_ = 0;
  std::unique_ptr<Bo_ns::TListObject> target_;
  std::unique_ptr<Bo_ns::TUID> targetUID_;
  std::unique_ptr<Bo_ns::TListObject> node_;
  std::unique_ptr<Bo_ns::TUID> nodeUID_;
  // The name of the device the running delete removed, for its undo caption.
  std::wstring deletedName_;
};

}  // namespace Qrbobjedit
