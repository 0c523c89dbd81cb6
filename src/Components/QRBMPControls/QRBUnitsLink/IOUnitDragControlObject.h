#pragma once
// TQRBUnitDragCtrlObj: the drag object that carries one edit of a device's I/O units from where
// the user starts it to the unit edit controller, which runs it and writes its result back; also
// the parameter record of a single edit call. With it the edit kinds and the edit results.
#include <cstdint>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Unitslink_ns {

// Edit kinds: an Accept kind asks, the kind after it edits.
enum TUnitEditType : std::int32_t {
  uet_Unkown = 0,
  uet_AddPartAccept = 1,
  uet_AddPart = 2,
  uet_AddConnectPartAccept = 3,
  uet_AddConnectPart = 4,
  uet_ConnectUnitAccept = 5,
  uet_ConnectUnit = 6,
  uet_DisconnectUnitAccept = 7,
  uet_DisconnectUnit = 8,
  uet_AreUnitsConnected = 9,
  uet_IsPortConnected = 10,
  uet_ReConnectUnitAccept = 11,
  uet_ReConnectUnit = 12,
  uet_SwapUnitsAccept = 13,
  uet_SwapUnits = 14,
  // The console edit controller's own edits.
  uet_ChangeConsoleType = 16,
  uet_DeleteUnit = 18,
  uet_ChangeCtrlrPort = 21,
  uet_UnassignCtrlrPort = 22,
  uet_AssignCtrlrPort = 23,
  uet_SetUnitMode = 24,
};

enum TUnitEditResult : std::int32_t {
  uer_UnknownResult = 0,
  uer_Accepted = 1,
  uer_NotAccepted = 2,
  uer_Success = 3,
  uer_Failed = 4,
  uer_NoImpl = 5,
  uer_InvalidSrc = 6,
  uer_UnitsNotConnctd = 7,
  uer_UnitsConnctd = 8,
  uer_ErrUnitUnkown = 9,
  uer_ErrUnkownUnitID = 10,
  uer_PortNotConnected = 11,
  uer_PortConnected = 12,
  uer_NoPort = 14,
};

class TQRBUnitDragCtrlObj final : public Qrbobjedit::TQRBEditCtrlDragObject {
 public:
  // The control that starts the drag; an opaque handle of the GUI side, null for a plain call.
  explicit TQRBUnitDragCtrlObj(void* control,
                               Qrbobjedit::TQRBEditControllerBase* parent = nullptr);
  ~TQRBUnitDragCtrlObj() override;

  // Part, mode, the idents' ports and units (their device bytes stay), value, kind, result,
  // flag and both item types.
  void ResetEdit();
  // The base's reset, then ResetEdit.
  void Reset() override;
  void Clear() { Reset(); }

  Mpd_ns::TUnitItemIdent& GetSrcIdent() { return srcIdent_; }
  Mpd_ns::TUnitItemIdent& GetDstIdent() { return dstIdent_; }
  void SetSrcIdent(const Mpd_ns::TUnitItemIdent& ident) { srcIdent_ = ident; }
  void SetDstIdent(const Mpd_ns::TUnitItemIdent& ident) { dstIdent_ = ident; }
  void CopyEdit(const TQRBUnitDragCtrlObj& other);
  void SetReConnectAccept(const Mpd_ns::TUnitItemIdent& dst, const Mpd_ns::TUnitItemIdent& src);
  void SetDisconnectAccept(const Mpd_ns::TUnitItemIdent& dst, const Mpd_ns::TUnitItemIdent& src);

  // The drag images are an opaque handle of the GUI side; null uses the base's.
  void SetDragImages(void* images) { dragImages_ = images; }
  void* GetDragImages(void* baseImages) const { return dragImages_ ? dragImages_ : baseImages; }
  // True when the base hides its image (no own list set).
  bool HidesBaseDragImage() const { return dragImages_ == nullptr; }
  std::int32_t GetDragCursor(bool accepted, std::int32_t x, std::int32_t y) override;

  Hwinfo_ns::IHWPartInfo* Part = nullptr;
  // With uet_SetUnitMode the mask of the mode bits to change.
  std::int32_t Mode = 0;
  std::uint32_t SrcItemType = 0;
  // uet_AddConnectPart sets it to 1 on success; the type of the ident selected after the edit.
  std::uint32_t DstItemType = 0;
  // -1 when reset; with uet_SetUnitMode the new mode.
  std::int32_t Value = -1;
  std::int32_t Kind = uet_Unkown;
  std::int32_t Result = uer_UnknownResult;
  bool Flag = false;

 private:
  void* dragImages_ = nullptr;
  Mpd_ns::TUnitItemIdent srcIdent_;
  Mpd_ns::TUnitItemIdent dstIdent_;
};

}  // namespace Unitslink_ns
