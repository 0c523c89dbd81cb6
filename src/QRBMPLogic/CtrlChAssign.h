#pragma once
// Channel assignment of one virtual mixer, one fader layer at a time.
// TEditControllerChAssFader lists the mixer's faders with the channel each shows on the current
// layer, assigns, replaces, switches and frees those channels within the device's limits, and
// decides which channel plug-ins the selected fader's layer may take.
// TEditControllerChAssFCh lists the mixer's fader channels that no fader shows; its frame wires
// its selection, double-click and drop to the fader list.
#include <cstdint>
#include <functional>
#include <string>

#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Dspfunctions_ns {
class TDSPFunction;
}

namespace Mpd_ns {
class IAllocProvider;
class IFader;
class IFaderCh;
class ILayer;
class IMPRedirector;
class IVirtualMixer;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// Enters the two classes in the controller factory's table.
bool RegisterChAssignControllers();

inline constexpr std::uint32_t kCtrlTypeChAssFader = 0x112004B;
inline constexpr std::uint32_t kCtrlTypeChAssFCh = 0x112004A;

// The fader channel an object stands for: the channel itself, or an item-ID provider of one.
Mpd_ns::IFaderCh* ChAssChannelOf(Bo_ns::IQRBClass* object);
// The fader an object stands for: the fader itself, or an item-ID provider of one.
Mpd_ns::IFader* ChAssFaderOf(Bo_ns::IQRBClass* object);

class TEditControllerChAssFader : public TEditControllerMPBOBase {
 public:
  TEditControllerChAssFader(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerChAssFader() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Ch Assignment Dest"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  // A double click frees the fader's channel while Unassign is enabled.
  void DoElementDblClick(std::int32_t index, std::int32_t column);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  // A dragged fader with a channel on the layer travels as the fader itself.
  void PrepareDragObject(TQRBEditCtrlDragObject* drag);
  void DoOnDragStart(TQRBEditCtrlDragObject* drag) override { PrepareDragObject(drag); }
  // Sets the drag's Accept: a fader channel is taken when the target can take it, a fader
  // when the two can exchange their channels. Always answered.
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  // A dropped fader channel is assigned to the target fader, a dropped fader switches.
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  void DoOnSelectChange() override { OnSelectionChanged(); }
  void OnSelectionChanged();
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeChAssFader); }

  void SetLayerIndex(std::uint32_t index);
  std::uint32_t GetLayerIndex() const { return layerIndex_; }
  void SetSourceChannel(Bo_ns::IQRBClass* object);
  Bo_ns::IQRBClass* GetSourceChannel() const { return sourceChannel_; }
  // Bit 0: the channel can go onto the fader's current layer; bit 1: the fader's channel on
  // that layer can be freed. Also stores the device's count of assigned layers.
  std::uint32_t GetAssignState(Mpd_ns::IFader* fader, Mpd_ns::IFaderCh* channel);
  std::uint32_t GetAssignStateBits() const { return assignState_; }
  std::uint32_t GetAssignCount() const { return assignCount_; }
  std::int32_t GetMaxAssignments() const { return maxAssignments_; }
  std::int32_t GetMaxDSPFunctions() const { return maxDSPFunctions_; }
  const Bo_ns::TObjectsList& GetAllowedProcessing() const { return allowedProcessing_; }
  void SetSelectNext(bool on) { selectNext_ = on; }
  bool GetSelectNext() const { return selectNext_; }
  Mpd_ns::IFader* GetSelectedFader() const { return selectedFader_; }
  // The selected fader's layer at the current index; null without one.
  Mpd_ns::ILayer* GetSelectedLayer();
  Mpd_ns::IVirtualMixer* GetMixer();

  // The handlers of Assign (the source channel onto the selected fader) and Unassign.
  void OnAssign(TQRBECAction* sender);
  void OnUnassign(TQRBECAction* sender);
  // Unassign on the given fader: selects it and frees its channel on the current layer while the
  // assign state lets it go; false without a change.
  bool UnassignFader(Mpd_ns::IFader* fader);
  // Whether the function may still join the selected fader's current layer; narrows allowed.
  void CanAddPlugin(const Dspfunctions_ns::TDSPFunction* function, bool& allowed);

  // Told when the cached selected fader may have changed, and after Assign, Switch and Unassign
  // with the action id.
  std::function<void(TEditControllerChAssFader*)> OnFaderSelected;
  std::function<void(TEditControllerChAssFader*, std::uint32_t)> OnAssignDone;
  // Whether the last Assign, Switch or Unassign changed the fader; read in OnAssignDone.
  bool LastAssignDone() const { return lastAssignDone_; }

 private:
  bool lastAssignDone_ = false;
  bool AssignChannel(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  Mpd_ns::IFader* TargetOf(TQRBEditCtrlDragObject* drag);

 protected:
  // The provider the address checks ask: the device's of the channel.
  virtual Mpd_ns::IAllocProvider* FindAllocProvider(Mpd_ns::IFaderCh* channel);

 private:

  bool selectNext_ = false;
  Bo_ns::TObjectsList allowedProcessing_{this, L"AlwdPrcs"};
  Mpd_ns::IMPRedirector* redirector_ = nullptr;
  std::uint32_t layerIndex_ = 0;
  std::int32_t maxAssignments_ = 0;
  std::int32_t maxDSPFunctions_ = 0;
  std::uint32_t assignCount_ = 0;
  Bo_ns::IQRBClass* sourceChannel_ = nullptr;
  Mpd_ns::IFader* selectedFader_ = nullptr;
  std::uint32_t assignState_ = 0;
};

class TEditControllerChAssFCh : public TEditControllerMPBOBase {
 public:
  TEditControllerChAssFCh(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Ch Assignment Source"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only channels that no fader shows.
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  void DoElementDblClick(std::int32_t index, std::int32_t column);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  void PrepareDragObject(TQRBEditCtrlDragObject* drag);
  void DoOnDragStart(TQRBEditCtrlDragObject* drag) override { PrepareDragObject(drag); }
  // An assigned channel, or a fader that shows one, dropped here fires the drop event; during
  // the event GetDroppedFader() names the fader that shows the dropped channel.
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  bool InitContext(TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeChAssFCh); }

  // The next row after the selected one, else the first, else no selection.
  void SelectNextSource();
  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }
  Mpd_ns::IFader* GetDroppedFader() const { return droppedFader_; }
  void DoOnSelectChange() override {
    if (OnSelected) OnSelected(this);
  }

  std::function<void(TEditControllerChAssFCh*)> OnSelected;

  std::function<void(TEditControllerChAssFCh*)> OnDblClick;
  std::function<void(TEditControllerChAssFCh*)> OnDrop;

 private:
  // The fader that shows the dragged channel, or the dragged fader while it shows one.
  Mpd_ns::IFader* DroppedFaderOf(TQRBEditCtrlDragObject* drag);
  bool IsAssignedDrop(TQRBEditCtrlDragObject* drag) { return DroppedFaderOf(drag) != nullptr; }

  Mpd_ns::IFader* droppedFader_ = nullptr;
  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
  Mpd_ns::IMPRedirector* redirector_ = nullptr;
};

}  // namespace Qrbobjedit
