#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"

namespace Unitslink_ns {

TQRBUnitDragCtrlObj::TQRBUnitDragCtrlObj(void* control, Qrbobjedit::TQRBEditControllerBase* parent)
    : TQRBEditCtrlDragObject(control, parent) {
  ResetEdit();
}

TQRBUnitDragCtrlObj::~TQRBUnitDragCtrlObj() { Part = nullptr; }

void TQRBUnitDragCtrlObj::ResetEdit() {
  Part = nullptr;
  Mode = 0;
  srcIdent_.port = 0;
  srcIdent_.unit = 0;
  dstIdent_.port = 0;
  dstIdent_.unit = 0;
  Value = -1;
  Kind = uet_Unkown;
  Result = uer_UnknownResult;
  Flag = false;
  SrcItemType = 0;
  DstItemType = 0;
}

void TQRBUnitDragCtrlObj::Reset() {
  TQRBEditCtrlDragObject::Reset();
  ResetEdit();
}

void TQRBUnitDragCtrlObj::CopyEdit(const TQRBUnitDragCtrlObj& other) {
  Part = other.Part;
  Mode = other.Mode;
  srcIdent_ = other.srcIdent_;
  dstIdent_ = other.dstIdent_;
  SrcItemType = other.SrcItemType;
  DstItemType = other.DstItemType;
  Value = other.Value;
  Kind = other.Kind;
  Result = other.Result;
  Flag = other.Flag;
}

void TQRBUnitDragCtrlObj::SetReConnectAccept(const Mpd_ns::TUnitItemIdent& dst,
                                             const Mpd_ns::TUnitItemIdent& src) {
  Result = uer_UnknownResult;
  dstIdent_ = dst;
  srcIdent_ = src;
  Kind = uet_ReConnectUnitAccept;
}

void TQRBUnitDragCtrlObj::SetDisconnectAccept(const Mpd_ns::TUnitItemIdent& dst,
                                              const Mpd_ns::TUnitItemIdent& src) {
  Result = uer_UnknownResult;
  dstIdent_ = dst;
  srcIdent_ = src;
  Kind = uet_DisconnectUnitAccept;
}

std::int32_t TQRBUnitDragCtrlObj::GetDragCursor(bool accepted, std::int32_t, std::int32_t) {
  return accepted ? Qrbobjedit::crDrag : Qrbobjedit::crNoDrop;
}

}  // namespace Unitslink_ns
