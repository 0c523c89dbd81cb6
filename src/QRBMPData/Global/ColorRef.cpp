/*
 * Keeps a colour code and a flash switch in one byte and publishes it as three properties over the
 * same storage, so a write through one changes what the others show. The constructor registers
 * these properties before it evaluates an initial text, because the text takes effect through
 * them. Cloning and assigning also write the byte through its property, while loading fills it
 * directly and must refresh the cached values afterwards.
 */
#include "QRBMPData/Global/ColorRef.h"

#include "HWDB/XMLParser/Store/StringParser.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"

namespace Mpd_ns {

using namespace Bo_ns;

TColorRef::TColorRef(IBlockObject* parent, TQRBClassInfo* info) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TColorRef, info ? static_cast<const TQRBVarParam&>(*info) : TQRBVarParam());
  SetBlockOption(1);
  RegisterProperties();
  if (info && info->GetParamCount() > 1 && info->GetParam(1).GetType() == VT_LPWSTR)
    InitFromText(info->GetParam(1).GetText());
}

// The properties point into data_, so they are removed while it still exists.
TColorRef::~TColorRef() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TColorRef::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  const ttyp dataType(VT_UI1, std::uint8_t{COLOR_REF_DEFAULT}, std::uint8_t{0}, std::uint8_t{255});
  const tacc notify(1, 1, {}, TQRBChangeCallback{&TColorRef::AfterChange, this});
  // The storage arguments give first bit and width: 0x8F reads as code 15 with flash on, the
  // default 0x0F as code 15 with flash off.
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"__color_data", dataType, tstor(&data_, 0, 8), notify, &tpresPlain},
      {L"__color_idx", ttyp(L"MP5_COLORCODE", self, manager), tstor(&data_, 0, 7), notify,
       &tpresPlain},
      {L"flash", ttyp(L"ONOFF", self, manager), tstor(&data_, 7, 1), notify, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
  // The views' own defaults (colour code 0) must not decide the byte.
  data_ = COLOR_REF_DEFAULT;
  RefreshCachedValues();
}

void TColorRef::InitFromText(const std::wstring& text) {
  if (text.empty()) return;
  if (text.find(L':') != std::wstring::npos) {
    // The result is dropped; the statements act on this object, which is passed as their context.
    std::int32_t value = 0;
    if (IQRBExpressionEvaluator* evaluator = GetExpressionEvaluator())
      evaluator->EvaluateInt(text, this, value);
    return;
  }
  // An invalid result leaves the byte as it is; a valid one keeps its low 8 bits, so 0x18F is
  // stored as 0x8F.
  const std::int32_t value = Hwinfo_ns::TStringParser::Evaluate(this, text, std::wstring(), 0);
  if (!Hwinfo_ns::TStringParser::IsInvalid(value))
    SetPropertyUInt32(L"__color_data", static_cast<std::uint32_t>(value) & 0xFFu);
}

void TColorRef::AfterChange(void* object, IQRBProperty* property, const TQRBPropertyData&,
                            TQRBPropertyData&, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  // The cast relies on the callback having been registered with this same TColorRef pointer, not
  // one to a base.
  auto* self = static_cast<TColorRef*>(object);
  if (auto* owner = dynamic_cast<IQRBPropertyManager*>(self->TBlockObject::GetParent()))
    owner->ChildPropertyChanged(property, static_cast<std::uint32_t>(eventKind));
}

IQRBClass* TColorRef::Clone() {
  TQRBClassBroker* broker = FindQRBClassBroker();
  IQRBClass* copy = nullptr;
  // The copy adopts the class information as its constructor does: a shared one is shared, an
  // owned one copied; a copy made here would be copied again and lost.
  if (broker && broker->IsRegistered(&CLSID_TColorRef)) {
    TQRBClassInfo* info = GetClassInfo();
    copy = broker->Create(&CLSID_TColorRef, TBlockObject::GetParent(), info, false);
  }
  auto* reference = dynamic_cast<TColorRef*>(copy);
  if (!reference) {
    delete copy;
    reference = new TColorRef(TBlockObject::GetParent(), GetClassInfo());
  }
  // Written last, because the constructor has set the byte to the default or to the class
  // information's text.
  reference->SetPropertyUInt32(L"__color_data", data_);
  return static_cast<TMPObject*>(reference);
}

bool TColorRef::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TColorRef*>(source);
  // Null, an object of another type and the object itself are refused without a write.
  if (!other || other == this) return false;
  return SetPropertyUInt32(L"__color_data", other->data_) != 0;
}

bool TColorRef::GetSearchProperties(TObjectsList& list) {
  list.FromCommaText(L"__Color_idx, flash");
  return true;
}

void TColorRef::DoIOObject(TBlockFilter* filter) {
  filter->DoIOUInt8(L"Data", &data_);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

IQRBClass* CreateColorRef(IBlockObject* parent, TQRBClassInfo*& info) {
  return static_cast<TMPObject*>(new TColorRef(parent, info));
}

}  // namespace Mpd_ns
