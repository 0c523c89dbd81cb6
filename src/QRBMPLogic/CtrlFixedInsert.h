#pragma once
// TEditControllerFixedInsert: every fader layer of one virtual mixer with the layer's fader
// channel and its fixed insert source ("InsertSource"). The source is chosen in the audio source
// window ("Source...", a double click) or dropped onto a row.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IBaseDevice;
class IVirtualMixer;
class TAudioID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class IQRBAudioSourceLink;
class IQRBAudioSourcePicker;

// Enters the class in the controller factory's table.
bool RegisterFixedInsertController();

inline constexpr std::uint32_t kCtrlTypeFixedInsert = 0x1120044;

class TEditControllerFixedInsert : public TEditControllerMPBOBase {
 public:
  TEditControllerFixedInsert(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerFixedInsert() override;

  // The mixer the project tree navigates to, or the mixer of its fader list.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Fixed Insert"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // The layer, its fader channel ("(none)"), its insert source with its stereo partner.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  void DoElementDblClick(std::int32_t index, std::int32_t column);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  // A dropped audio ID becomes the "InsertSource" of the layer in the drop row (action 58).
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  // One audio ID from another control; always answered.
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  bool InitContext(TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeFixedInsert); }

  // Action 100 and the double click: the audio source window on the first selected layer's
  // insert source.
  void SelectSource();
  // The frame's link field took a source: it becomes the "InsertSource" of the selection.
  bool SetInsertSource(const Mpd_ns::TAudioID* source);

  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }

 private:
  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  IQRBAudioSourcePicker* sourceFrame_ = nullptr;
  IQRBAudioSourceLink* link_ = nullptr;
};

}  // namespace Qrbobjedit
