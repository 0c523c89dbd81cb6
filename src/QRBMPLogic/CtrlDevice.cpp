/*
 * Shows the context object as a single row and lets a device be renamed in place. InitContext
 * keeps the context as an IMPObject and picks the character filter for the label editor;
 * FillChildList builds the row from that stored pointer, so the context must be initialised before
 * the list is filled. An edited label ends in SetElementLabel, which writes the device's "Name"
 * property.
 */
#include "QRBMPLogic/CtrlDevice.h"

#include "QRBData/BlockObject.h"
#include "QRBData/CharFilter.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateDeviceController(IQRBEC_Container* container,
                                               TQRBEditCtrlBaseInit* init) {
  return new TEditControllerDevice(container, init);
}

}  // namespace

bool RegisterDeviceController() {
  return RegisterControllerClass(kCtrlTypeDevice, &CreateDeviceController);
}

namespace {
// Registers the class during static initialisation; the value itself is not needed.
const bool deviceControllerRegistered = RegisterDeviceController();
}  // namespace

TEditControllerDevice::TEditControllerDevice(IQRBEC_Container* container,
                                             TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)deviceControllerRegistered;
  SupportedActionsRef().Include(100);
  // The characters of a device name: those of a host name.
  SetLabelEditFilter(&Bo_ns::CharsHostName);
}

TEditControllerDevice::~TEditControllerDevice() = default;

bool TEditControllerDevice::SetElementLabel(Bo_ns::IQRBEditObject* element,
                                            const std::wstring& text) {
  auto* device = element ? dynamic_cast<Mpd_ns::IBaseDevice*>(element) : nullptr;
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  // An element that is no device, or has no property manager, is left to the base class.
  if (!properties) return TEditControllerMPBOBase::SetElementLabel(element, text);
  properties->SetPropertyText(L"Name", text);
  // The name is read back because the property may not take the text as given. Only an exact match
  // counts as success.
  return properties->GetPropertyText(L"Name", nullptr, L"") == text;
}

std::wstring TEditControllerDevice::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) {
  return element ? element->GetName() : std::wstring();
}

bool TEditControllerDevice::InitContext(TQRBEditControllerBase*) {
  auto* object = dynamic_cast<Mpd_ns::IMPObject*>(GetContext());
  const bool changed = object != contextObject_;
  contextObject_ = object;
  // The label editor takes the filter of the device's own name where the device has one.
  Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
  // Each step may be null; without a filter of its own the object leaves the current one in force.
  Bo_ns::TBVarString2* label = edit ? edit->GetLabel() : nullptr;
  if (const Bo_ns::TCharFilter* filter = label ? label->GetCharFilter() : nullptr)
    SetLabelEditFilter(filter);
  return changed;
}

void TEditControllerDevice::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*,
                                          std::uint16_t) {
  if (!list || !GetContext() || !contextObject_) return;
  Bo_ns::IQRBEditObject* edit = contextObject_->AsEO();
  Bo_ns::IBlockObject* block = contextObject_->AsBO();
  if (!edit) return;
  list->Add(Bo_ns::TListObject(edit));
  // The row's value is the block's ID, or 0 without a block. Last() is the row just added, so
  // these calls must follow Add.
  list->Last().SetValue(block ? static_cast<std::int32_t>(block->GetID()) : 0);
  list->Last().SetCaption(L"");
  list->Last().SetSubValue(0);
}

}  // namespace Qrbobjedit
