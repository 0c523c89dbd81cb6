/*
 * Adds the TFT designer's drag state to the base object. Reset first ends the drag of each source
 * that is a TFT control and then lets the base empty the list, because owned entries free their
 * objects there.
 */
#include "Components/Controls/QRBObjectEditor/QRBTFTCtrlDragObject.h"

#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Qrbobjedit {

TQRBTFTCtrlDragObject::TQRBTFTCtrlDragObject(void* control) : TQRBEditCtrlDragObject(control, nullptr) {
  ClearOwnFields();
}

// Resets here because the base destructor runs only the base's Reset, which would not end the
// drags of the controls.
TQRBTFTCtrlDragObject::~TQRBTFTCtrlDragObject() { TQRBTFTCtrlDragObject::Reset(); }

std::int32_t TQRBTFTCtrlDragObject::GetDragCursor(bool accepted, std::int32_t, std::int32_t) {
  return accepted ? crDrag : crNoDrop;
}

void TQRBTFTCtrlDragObject::Reset() {
  Bo_ns::TObjectsList& sources = SrcObjects();
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    auto* control = dynamic_cast<Mpd_ns::ITFTControl*>(it->TryGetEditObject());
    if (!control && it->IsAddedAs(typeid(Bo_ns::IBlockObject)))
      control = dynamic_cast<Mpd_ns::ITFTControl*>(it->GetBlockObject());
    if (control) control->EndDrag();
  }
  TQRBEditCtrlDragObject::Reset();
  ClearOwnFields();
}

void TQRBTFTCtrlDragObject::ClearOwnFields() {
  GrabbedElement = nullptr;
  DragKind = 0;
  GrabOffset = TDragPoint();
  MinSize = MaxSize = DefaultSize = TDragSize();
  template_ = nullptr;
}

void TQRBTFTCtrlDragObject::AttachTemplate(Bo_ns::IQRBClass* object) {
  template_ = object;
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(object);
  // Without a property manager or the named property the fallback applies: a template with only
  // MaxWidth 10 gives a MaxSize of 10 by 2 and leaves the other two at 4 by 2.
  auto size = [manager](const wchar_t* name, std::uint32_t missing) -> std::uint32_t {
    if (!manager || !manager->HasProperty(name, false)) return missing;
    return manager->GetPropertyUInt8(name);
  };
  DefaultSize = {size(L"DefaultWidth", 4), size(L"DefaultHeight", 2)};
  MinSize = {size(L"MinWidth", 4), size(L"MinHeight", 2)};
  MaxSize = {size(L"MaxWidth", 4), size(L"MaxHeight", 2)};
}

}  // namespace Qrbobjedit
