#pragma once
// The interfaces around an edit controller: the controller as frames, editors and other
// controllers hold it, the slave side a master notifies, the container that holds controllers,
// the auto-selector and the visualizer that shows a controller's elements in a control.
#include <cstdint>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerTypes.h"
#include "Platform/Guid.h"

namespace Bo_ns {
class IBlockObject;
class IQRBEditObject;
class IUID;
class TListObject;
class TObjectsList;
}  // namespace Bo_ns

namespace Qrbobjedit {

class TQRBEditControllerBase;
class IQRBEditClipboard;
class IQRBEC_Container;
class IVisualizer;

// What a master controller notifies; the master argument is the master controller itself.
class IQRBEditControllerSlave {
 public:
  virtual std::uint32_t GetUpdateReasons(TQRBEditControllerBase* master, std::uint32_t actionID) = 0;
  virtual void OnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) = 0;
  virtual void RemoveFromMaster(TQRBEditControllerBase* master) = 0;

 protected:
  ~IQRBEditControllerSlave() = default;
};

// The controller as frames, editors, visualizers and other controllers use it.
class IQRBEditController {
 public:
  virtual void* GetInterface(const Platform::Guid& id) = 0;
  virtual const TECOptions& GetOptions() = 0;
  virtual void SetOptions(const TECOptions& options) = 0;
  virtual bool SetEditMode(std::uint8_t mode) = 0;
  virtual std::uint8_t GetEditMode() = 0;
  virtual bool SetMaster(IQRBEditController* master) = 0;
  virtual bool ReleaseMaster() = 0;
  virtual bool AddSlave(IQRBEditControllerSlave* slave) = 0;
  virtual bool RemoveSlave(IQRBEditControllerSlave* slave) = 0;
  virtual void Initialize() = 0;
  virtual Bo_ns::IBlockObject* GetContext() = 0;
  virtual std::wstring GetName() = 0;
  virtual std::wstring GetCaption() = 0;
  virtual void SetCaption(const std::wstring& caption) = 0;
  virtual void UpdateCaption() = 0;
  virtual std::wstring GetElementTypeName() = 0;
  virtual void SetContainer(IQRBEC_Container* container) = 0;
  virtual IQRBEC_Container* GetContainer() = 0;
  virtual Bo_ns::IQRBEditObject* MapValue(Bo_ns::IQRBEditObject* value) = 0;
  virtual std::uint32_t GetElementCount(Bo_ns::TListObject* parent, bool recursive, bool marks) = 0;
  virtual std::int32_t GetMaxObjectListLevel() = 0;
  virtual Bo_ns::IQRBEditObject* GetElementAt(Bo_ns::IQRBEditObject* parent, std::uint32_t index) = 0;
  virtual std::int32_t GetElementIndex(Bo_ns::IQRBEditObject* element) = 0;
  virtual bool GetElementInfo(Bo_ns::IQRBEditObject* element, std::int32_t* flatIndex,
                              std::int32_t* index, std::int32_t* level) = 0;
  virtual bool CanShowElement(Bo_ns::IQRBEditObject* element) = 0;
  virtual bool IsSelected(Bo_ns::IQRBEditObject* element) = 0;
  virtual std::uint32_t GetSelectedCount() = 0;
  virtual Bo_ns::IQRBEditObject* GetFirstSelected() = 0;
  virtual Bo_ns::IBlockObject* GetBO(const Bo_ns::TListObject* entry) = 0;
  virtual void LockGUI() = 0;
  virtual void UnlockGUI() = 0;
  virtual bool IsUpdatingGUI() = 0;
  virtual bool ClearSelection(bool notify) = 0;
  virtual std::wstring GetActionName(std::uint32_t actionID) = 0;
  virtual bool SetVisualControl(void* control, bool flag) = 0;
  virtual std::uint32_t GetControllerTypeID() = 0;

 protected:
  ~IQRBEditController() = default;
};

// The set of controllers of one owner. The controllers are not owned.
class IQRBEC_Container {
 public:
  virtual ~IQRBEC_Container() = default;
  virtual bool AddController(IQRBEditController* controller) = 0;
  virtual bool RemoveController(IQRBEditController* controller) = 0;
  virtual std::uint32_t GetControllerCount() = 0;
  virtual std::uint32_t GetControllers(Bo_ns::TObjectsList* list) = 0;
  virtual void DetachAll() = 0;
  virtual IQRBEditClipboard* GetEditClipboard() = 0;
  virtual std::wstring GetName() = 0;
  virtual void OnControllerCreated(IQRBEditController* controller) = 0;
  virtual void OnControllerReleased(IQRBEditController* controller) = 0;
};

// Chooses what becomes selected when a controller has nothing selected.
class IAutoSelectBase {
 public:
  virtual void PerformSelect(TQRBEditControllerBase* controller, const TECIndexSet* indices,
                             std::uint32_t& actionID) = 0;
  virtual std::int32_t FindSelectable(TQRBEditControllerBase* controller, std::int32_t start,
                                      std::int32_t& lower, std::int32_t& upper,
                                      std::int32_t& step) = 0;
  virtual void SaveSelectionInfos(TQRBEditControllerBase* controller) = 0;
  virtual bool LoadSelectionInfos(TQRBEditControllerBase* controller, TECIndexSet& indices) = 0;
  virtual void ClearSelectionInfos() = 0;
  virtual bool LoadSelectionInfosByUID(Bo_ns::IUID* uid, TECIndexSet& indices) = 0;
  virtual ~IAutoSelectBase() = default;
};

// View options of a visualizer.
enum : std::uint32_t {
  kViewShown = 0x1,
  kViewTree = 0x2,
  kViewExtras = 0xC,
  kViewDropTarget = 0x8,
  // The tree visualizer: the controller draws cell texts (DrawElement per cell), measures rows.
  kViewDrawText = 0x4,
  kViewMeasureItems = 0x8,
};

// Shows a controller's elements in one control; owned by the controller. The controller
// argument is always the calling controller.
class IVisualizer {
 public:
  // Refills the view when no update is open.
  virtual void UpdateView(TQRBEditControllerBase* controller) = 0;
  // Refreshes the items of the flat indices; an empty set refreshes the whole view.
  virtual void UpdateElements(const TECIndexSet& flatIndices) = 0;
  virtual void BeginUpdateView(TQRBEditControllerBase* controller) = 0;
  virtual void EndUpdateView(TQRBEditControllerBase* controller) = 0;
  virtual void SetViewOptions(std::uint32_t options) = 0;
  virtual std::uint32_t GetViewOptions() = 0;
  virtual void ReleaseController() = 0;
  virtual void UpdateImages() = 0;
  virtual void* GetControl() = 0;
  virtual void ScrollToElement(std::uint32_t flatIndex) = 0;
  virtual std::uint32_t GetElementCount() = 0;
  virtual std::uint32_t GetViewState() = 0;
  virtual ~IVisualizer() = default;
};

// The record a controller is created with: the control its visualizer is made for.
struct TQRBEditCtrlBaseInit {
  virtual ~TQRBEditCtrlBaseInit() = default;
  void* control = nullptr;
};

}  // namespace Qrbobjedit
