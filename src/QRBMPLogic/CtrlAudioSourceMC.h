#pragma once
// TEditControllerAudioSourceMC: the channels of a multi-channel audio source, one audio ID per
// channel, of the downmix, level detect or fader channel selected in its master. A source goes
// onto the selected channel through "Select..." (the audio source window, with the frame's link
// field as destination), through the link field, or by a drop onto a row. The first channel of
// a multi-channel signal assigned to the first row of an empty list fills every row with the
// signal's consecutive channels.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAudioID;
class TAudioID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class IQRBAudioSourceLink;
class IQRBAudioSourcePicker;

// Enters the class in the controller factory's table.
bool RegisterAudioSourceMCController();

inline constexpr std::uint32_t kCtrlTypeAudioSourceMC = 0x1120051;
inline constexpr std::uint32_t kCtrlTypeLevelDetect = 0x1120027;

class TEditControllerAudioSourceMC : public TEditControllerMPBOBase {
 public:
  TEditControllerAudioSourceMC(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerAudioSourceMC() override;

  std::wstring GetCaption() override { return L"Multichannel Sources"; }
  std::wstring GetElementTypeName() override { return L"Multichannel Source"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // The level detect's "FORMAT" changes the number of rows: the list is rebuilt when the change
  // is done, with the selection kept by row.
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  // Column 0 the label the owner gave the channel, column 1 the signal's name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  void DoElementDblClick(std::int32_t index, std::int32_t column);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  // A drop onto a row assigns the dropped audio ID to that row.
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  // Accepts one audio ID dragged from another control onto a row; always answered.
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The audio-ID vector of the downmix, level detect or fader channel selected in the master.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void DoOnSelectChange() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeAudioSourceMC); }

  // Action 101: the audio source window on the selected channel.
  void SelectSource();
  // One undo step "Assign Multichannel Source"; true when an audio ID changed.
  bool AssignSource(Mpd_ns::IAudioID* source);
  // The audio ID of a row; null past the vector.
  Mpd_ns::TAudioID* AudioIDAt(std::int32_t index);
  std::uint32_t GetChannelCount();

 private:
  Bo_ns::IBVBaseVector* vector_ = nullptr;
  IQRBAudioSourcePicker* sourceFrame_ = nullptr;
  IQRBAudioSourceLink* link_ = nullptr;
  // The rows selected when a format change began.
  TECIndexSet savedSelection_;
};

}  // namespace Qrbobjedit
