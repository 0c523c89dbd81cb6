#pragma once
// TEditControllerFaderChs: the fader channels of one virtual mixer, listed through the mixer's
// fader-channel list. It adds a channel after asking the device for logic and pot addresses,
// inserts one after the selected channel, removes, cuts, copies, pastes and sorts them by
// name, always within the device's limit of fader channels, which counts the channels of all
// its mixers. A channel with a page break gets a doubled row whose texts stand in its lower
// half. It offers a channel's source inputs to the audio source window, takes dropped audio IDs
// as a channel's "Source" (a drop below the last row adds a channel for it), and makes channels
// clean-feed channels and back.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAllocProvider;
class IMPRedirector;
class IVirtualMixer;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterFaderChsController();

inline constexpr std::uint32_t kCtrlTypeFaderChs = 0x1120021;
inline constexpr std::uint32_t kMsgNoPotAddress = 1627521099;
inline constexpr std::uint32_t kMsgMaxFaderChs = 2684485731u;
inline constexpr std::uint32_t kMsgRemoveCleanFeedBus = 1627521059;
// The audio source window: 1137 updates it for an audio ID, 1138 shows it and offers sources.
inline constexpr std::uint32_t kMsgAudioSourceUpdate = 1137;
inline constexpr std::uint32_t kMsgAudioSourceShow = 1138;
inline constexpr std::int32_t kFaderChRowHeight = 18;
inline constexpr std::int32_t kFaderChTextAboveBottom = 17;

// The fader-channel list of the mixer that an object belongs to: the list itself, the list of
// a fader channel's mixer, or the list of a mixer; null for anything else.
Bo_ns::IBlockObject* FaderChsContextOf(Bo_ns::IBlockObject* object);

class TEditControllerFaderChs : public TEditControllerMPBOBase {
 public:
  TEditControllerFaderChs(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Tells the audio source window to let go of the controller.
  ~TEditControllerFaderChs() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Fader Channel"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Whether the object offered as the default selection is a fader channel.
  bool ContainsObject(Bo_ns::IBlockObject* object);
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // 18, doubled for a fader channel with a page break.
  void GetNodeHeight(Bo_ns::IQRBEditObject* element, std::int32_t& height);
  void DoGetNodeHeight(Bo_ns::IQRBEditObject* element, IElementCanvas*, std::int32_t& height) override {
    GetNodeHeight(element, height);
  }
  // Columns after the first of a fader channel: the text 17 pixels above the cell's bottom.
  void DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas, std::int32_t column,
                     const std::wstring& text, const TECRect& rect, bool& defaultDraw) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // The handler of "Add": the logic-address, pot-address and count checks, then Add.
  void OnAdd(TQRBECAction* sender);
  // The handler of "Insert": Add's address checks, then one undo step that adds a channel and
  // moves it behind the selected one.
  virtual void OnInsert(TQRBECAction* sender);
  std::wstring GetActionName(std::uint32_t actionID) override;
  // 106: "Make FaderCh(s) CleanFeed" or "Unmake FaderCh(s) CleanFeed" by the parameter "Value".
  std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  // A double click offers sources for the channel's "Source" (action 100).
  void DoElementDblClick(std::int32_t index, std::int32_t column);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  // Asleep (mode 4) the audio source window stops pointing at a source of this list.
  void DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) override;
  // Sets the drag's Accept: own rows reorder; an audio ID goes onto the channel under the
  // mouse (or the selected one) when its "Source" takes it, or onto the drop row below the
  // last row while a channel can be added with its addresses. Always answered.
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  // Carries a drop out as one undo step; true when something changed.
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  // Sorting by name (56, 57) reorders the device's channels of this mixer as one step.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeFaderChs); }

  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }
  Mpd_ns::IMPRedirector* GetRedirector() const { return redirector_; }
  std::int32_t GetMaxFaderChannels() const { return maxFaderChs_; }
  // The fader channels of the whole device, which the limit counts.
  std::uint32_t DeviceChannelCount();

 protected:
  // The allocation provider the address checks ask: the mixer's.
  virtual Mpd_ns::IAllocProvider* FindAllocProvider();

 private:
  // The address checks of Add, each refusal with its message; false when one refused.
  bool AddressesAvailable(bool potCheck, bool ask = true);
  // 100, 102, 104: the audio source window offers sources for the channel's input.
  bool RequestSource(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  bool SetCleanFeeds(TQRBEditCtrlDragObject* parameters);
  bool SetChannelLogic(TQRBEditCtrlDragObject* parameters);
  bool IsOwnDrag(TQRBEditCtrlDragObject* drag);
  bool BelowMaximum() { return DeviceChannelCount() < static_cast<std::uint32_t>(maxFaderChs_); }

  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
  Mpd_ns::IMPRedirector* redirector_ = nullptr;
  std::int32_t maxFaderChs_ = 0;
};

}  // namespace Qrbobjedit
