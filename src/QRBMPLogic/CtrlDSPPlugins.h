#pragma once
// The channel processing of a fader layer and the plug-ins that may join it.
// TEditControllerDSPPluginsLayer lists a layer's chain of DSP plug-ins ("DSPFcts"), inserts the
// pending plug-in at a position, removes one and reorders the chain, each through the layer.
// TEditControllerDSPPluginsAvail lists the cost-table functions of one group of uses that a
// device's DSPs can run; its owner's events decide which may be used and take the choice.
#include <cstdint>
#include <functional>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockValue.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Dspfunctions_ns {
class TDSPFunction;
}

namespace Mpd_ns {
class IBaseDevice;
class ILayer;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// Enters the layer class in the controller factory's table.
bool RegisterDSPPluginsControllers();

inline constexpr std::uint32_t kCtrlTypeDSPPluginsLayer = 0x112004C;
inline constexpr std::uint32_t kCtrlTypeDSPPluginsAvail = 0x112002F;
// The cost-table groups of the two pages.
inline constexpr std::int32_t kDSPGroupChannel = 0x08;
inline constexpr std::int32_t kDSPGroupFixed = 0x06;

// The entry of the cost table for a function ID and DSP mask; null when there is none.
const Dspfunctions_ns::TDSPFunction* DSPPluginEntry(std::uint32_t functionID, std::uint32_t mask);
// "Label" with "(*)" for an enhanced fixed-processing plug-in; "(unknown)" for none.
std::wstring DSPPluginLabel(const Dspfunctions_ns::TDSPFunction* entry);

using TCanAddPluginEvent = std::function<void(const Dspfunctions_ns::TDSPFunction*, bool&)>;

class TEditControllerDSPPluginsLayer : public TQRBEditControllerBlockValue {
 public:
  TEditControllerDSPPluginsLayer(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);

  std::wstring GetElementTypeName() override { return L"DSPPlugin"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  // A double click removes the row it selected.
  void DoElementDblClick(std::int32_t row, std::int32_t column);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  // Own rows reorder; a cost-table entry from the available list is inserted at the drop row.
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // 1326 to the application window, with the controller and the parameters.
  void NotifyMainWindow(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  // The undo manager of the layer's project.
  void UpdateContextInfo() override;
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeDSPPluginsLayer; }

  virtual void AddPendingPlugin();
  virtual void RemoveSelectedPlugin();
  void SetPendingPlugin(std::int32_t functionID);
  std::int32_t GetPendingPlugin() const { return pendingFunction_; }
  Mpd_ns::ILayer* GetLayer() const { return layer_; }
  std::int32_t GetDSPMask() const { return dspMask_; }

  TCanAddPluginEvent OnCanAddPlugin;

 private:
  // The element's position in the chain; -1 for a row that is no plug-in.
  std::int32_t IndexOf(Bo_ns::IQRBEditObject* element);
  const Dspfunctions_ns::TDSPFunction* EntryOf(Bo_ns::IQRBEditObject* element);
  bool IsOwnDrag(TQRBEditCtrlDragObject* drag);

  std::int32_t pendingFunction_ = 0;
  Mpd_ns::ILayer* layer_ = nullptr;
  std::int32_t dspMask_ = 0;
};

class TEditControllerDSPPluginsAvail : public TEditControllerMPBOBase {
 public:
  TEditControllerDSPPluginsAvail(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"DSPPlugin"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool IsElementEnabled(Bo_ns::IQRBEditObject* element) override;
  void DoElementDblClick(std::int32_t row, std::int32_t column);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  bool InitContext(TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeDSPPluginsAvail; }

  void SetGroupMask(std::int32_t mask) { groupMask_ = mask; }
  std::int32_t GetGroupMask() const { return groupMask_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  std::int32_t GetDSPMask() const { return dspMask_; }

  TCanAddPluginEvent OnCanUsePlugin;
  std::function<void(TQRBEditCtrlDragObject*)> OnDropPlugin;
  std::function<void(Bo_ns::IQRBEditObject*)> OnPluginDblClick;
  // Told of the first selected entry, or null, whenever the selection changes.
  std::function<void(Bo_ns::IQRBEditObject*)> OnPluginSelected;
  void DoOnSelectChange() override {
    if (OnPluginSelected) OnPluginSelected(GetFirstSelected());
  }

 private:
  bool IsOwnDrag(TQRBEditCtrlDragObject* drag);

  std::int32_t groupMask_ = 0;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  std::int32_t dspMask_ = 0;
};

}  // namespace Qrbobjedit
