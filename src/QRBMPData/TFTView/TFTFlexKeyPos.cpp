/*
 * Binds flex key positions to elements of a TFT view and keeps the bindings unique when one
 * changes. A position stores an element reference and a sub index as properties. A change of the
 * element reference runs a callback that resets the sub index, climbs to the enclosing view and
 * goes through its other positions. The object with thirty button references enforces the same
 * rule among its own properties, with a flag that stops its corrections from starting another
 * check.
 */
#include "QRBMPData/TFTView/TFTFlexKeyPos.h"

#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Gives null for a null manager as well as for a property that is no item ID reference, so callers
// need only one test.
IItemIDRefBase* FlexKeyRefOf(IQRBPropertyManager* pm, const wchar_t* name) {
  return pm ? dynamic_cast<IItemIDRefBase*>(pm->GetPropertyObject(name)) : nullptr;
}

}  // namespace

IQRBClass* CreateTFTFlexKeyPosInfo(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TTFTFlexKeyPosInfo(parent));
}

TTFTFlexKeyPosInfo::TTFTFlexKeyPosInfo(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TTFTFlexKeyPosInfo, TQRBVarParam());
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // The callback gets this object as an untyped pointer and ElementAfter casts it straight back,
  // so exactly this type has to be passed here.
  const tacc element(1, 1, {}, TQRBChangeCallback{&TTFTFlexKeyPosInfo::ElementAfter, this});
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"TftElemID", ttyp(L"MP5_TFT_CONTROL_FLEXKEY", self, manager), tstorValue, element,
       &tpresPlain},
      {L"FlexKeySubIdx",
       ttyp(VT_UI2, std::uint16_t{TFT_FLEXKEY_NO_SUBINDEX}, std::uint16_t{0}, std::uint16_t{65535}),
       tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
}

// Removes from the front until the count is zero, so the loop relies on each removal lowering the
// count.
TTFTFlexKeyPosInfo::~TTFTFlexKeyPosInfo() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TTFTFlexKeyPosInfo::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, L"Values", 1, 0, -1, false);
  // The element goes before the sub index: should setting the element raise the after-change
  // callback, that resets the sub index, and a value handled earlier would be lost.
  for (const wchar_t* name : {L"TftElemID", L"FlexKeySubIdx"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
}

ITFTView* TTFTFlexKeyPosInfo::GetTFTView() {
  for (IBlockObject* p = TBlockObject::GetParent(); p; p = p->GetParent())
    if (auto* view = dynamic_cast<TTFTView*>(p)) return view;
  return nullptr;
}

// On false, id keeps the value the caller gave it.
bool TTFTFlexKeyPosInfo::GetBoundElement(std::uint32_t& id) {
  IItemIDRefBase* reference = FlexKeyRefOf(this, L"TftElemID");
  if (!reference || !reference->IsSet()) return false;
  id = reference->GetID();
  return true;
}

// Each element other than a container is bound to one position at most: binding it here
// unbinds the position that had it. A container element lends its buttons to any number.
void TTFTFlexKeyPosInfo::ElementAfter(void* object, IQRBProperty*, const TQRBPropertyData&,
                                      TQRBPropertyData&, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* self = static_cast<TTFTFlexKeyPosInfo*>(object);
  std::uint32_t id = 0;
  // A cleared reference ends here, so clearing alone does not reset the sub index. It also means
  // that the Clear further down cannot set off a chain of unbinding.
  if (!self->GetBoundElement(id)) return;
  IItemIDRefBase* reference = FlexKeyRefOf(self, L"TftElemID");
  IItemIDProvider* provider = reference ? reference->GetProvider(nullptr) : nullptr;
  IBlockObject* element = provider ? provider->GetOwner() : nullptr;
  if (element && (element->GetOptions() & BO_OPT_COPY_IN_PROGRESS)) return;
  // A sub index counts within the element bound before, so it is dropped even if the position lies
  // in no view.
  self->SetPropertyUInt16(L"FlexKeySubIdx", TFT_FLEXKEY_NO_SUBINDEX);
  ITFTView* view = self->GetTFTView();
  if (!view) return;
  auto* control = dynamic_cast<ITFTControl*>(element);
  if (control && control->GetElemType() == TFT_ELEM_CONTAINER) return;
  IBOBaseVector* positions = view->GetFlexKeyPosInfos();
  // With position A bound to element 7, binding B to 7 finds A here, clears it and stops. One hit
  // is enough as long as the bindings were unique before.
  for (std::uint32_t i = 0; positions && i < positions->Size(); ++i) {
    auto* other = dynamic_cast<TTFTFlexKeyPosInfo*>(positions->GetByIndex(i));
    std::uint32_t otherID = 0;
    if (!other || other == self || !other->GetBoundElement(otherID) || otherID != id) continue;
    if (IItemIDRefBase* unbind = FlexKeyRefOf(other, L"TftElemID")) unbind->Clear();
    other->SetPropertyUInt16(L"FlexKeySubIdx", TFT_FLEXKEY_NO_SUBINDEX);
    break;
  }
}

// ---- TMPFlexKeyPosButtonRefs

TMPFlexKeyPosButtonRefs::TMPFlexKeyPosButtonRefs(IBlockObject* parent, std::uint32_t id)
    : TMPXMLObject(parent, id, 0, 0, L"MPFlexKeyPosButtonRefs") {}

void TMPFlexKeyPosButtonRefs::XMLPropertyChanged(IQRBProperty* property,
                                                 const TQRBPropertyData& oldValue,
                                                 const TQRBPropertyData& newValue) {
  // Clearing a reference changes another property of this same object and may lead back here. The
  // nested call then skips the check but still reaches the base class.
  if (!checking_) {
    checking_ = true;
    CheckButtonRefs(property, PROP_EVENT_AFTER_CHANGE);
    checking_ = false;
  }
  TMPXMLObject::XMLPropertyChanged(property, oldValue, newValue);
}

bool TMPFlexKeyPosButtonRefs::CheckButtonRefs(IQRBProperty* property, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE || !property) return true;
  const std::wstring name = property->GetName();
  IItemIDRefBase* changed = FlexKeyRefOf(this, name.c_str());
  if (!changed || !changed->IsSet()) return true;
  // If FKPos3 is set to an element that FKPos7 already holds, the loop skips 3 by name and clears
  // 7.
  for (int i = 1; i <= 30; ++i) {
    const std::wstring other = L"FKPos" + std::to_wstring(i);
    if (other == name) continue;
    IItemIDRefBase* reference = FlexKeyRefOf(this, other.c_str());
    if (reference && reference->IsSet() && reference->GetID() == changed->GetID()) {
      reference->Clear();
      break;
    }
  }
  return true;
}

}  // namespace Mpd_ns
