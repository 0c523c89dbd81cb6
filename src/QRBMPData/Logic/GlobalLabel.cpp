/*
 * A label is tied to the project by an item ID provider, which is created on demand, given a
 * number when the label is inserted and reset before it is deleted. Its name, master device and
 * selector are read from properties looked up by name, so a missing or empty property has a
 * fallback or ends the step early. RunScript offers the two selector actions and reports through
 * its result whether it handled the text.
 */
#include "QRBMPData/Logic/GlobalLabel.h"

#include "Platform/Text.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateGlobalLabelBase(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TGlobalLabelBase(parent));
}

IQRBClass* CreateGlobalLabel(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TGlobalLabel(parent));
}

TGlobalLabelBase::TGlobalLabelBase(IBlockObject* owner)
    : TMPXMLObject(owner, 0, 0, 0, L"GlobalLabel") {
  SetClassInfo(&CLSID_TGlobalLabelBase);
}

TGlobalLabel::TGlobalLabel(IBlockObject* owner) : TGlobalLabelBase(owner) {
  SetClassInfo(&CLSID_TGlobalLabel);
  provider_ = MakeDeviceItemIDProvider(this, &IDSchemeGlobalLabelID);
}

TGlobalLabel::~TGlobalLabel() { provider_.reset(); }

IItemIDProvider* TGlobalLabel::GetItemIDProvider() {
  // The constructor's attempt can give null while the label is outside a project, so each call
  // tries again until there is a provider.
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeGlobalLabelID);
  return provider_.get();
}

// Two ways lead to the device: first the provider the reference resolves to, whose owner must be a
// device, then the bare number looked up in the project. An unset reference or the number 0 gives
// null.
IBaseDevice* TGlobalLabel::GetDevice() {
  IItemIDProvider* provider = GetReferencedProvider(L"MasterDevice");
  if (auto* device = dynamic_cast<IBaseDevice*>(provider ? provider->GetOwner() : nullptr))
    return device;
  // A device's number is its item ID: a reference the register cannot place names the
  // project's device of that number.
  auto* reference = dynamic_cast<IItemIDRefBase*>(GetPropertyObject(L"MasterDevice"));
  IMPProject* project = GetProject();
  if (!reference || !project || !reference->IsSet() || reference->GetID() == 0) return nullptr;
  return project->GetDevice(reference->GetID());
}

// A "Name" that is absent and one that is empty are treated alike: both give way to the base
// class's name.
std::wstring TGlobalLabel::GetName() {
  std::wstring name;
  if (HasProperty(L"Name", false)) name = GetPropertyValueText(L"Name", 0, std::wstring());
  return name.empty() ? TGlobalLabelBase::GetName() : name;
}

// The block ID has to be settled before AssignNewID, because the label's number follows it. An ID
// that no sibling holds is kept. If labels 1, 2 and 3 exist and a copy arrives with ID 2, the loop
// finds the clash and the copy moves to the lowest free ID, which is 4 where the scheme starts at
// 1.
void TGlobalLabel::InitAfterInsert() {
  TGlobalLabelBase::InitAfterInsert();
  // The number is the label's block ID: a new label takes the lowest one no other label holds.
  auto* list = dynamic_cast<IBOBaseVector*>(GetParent());
  auto* space = dynamic_cast<IIDSpace*>(GetParent());
  bool taken = false;
  for (std::uint32_t i = 0; list && i < list->Size(); ++i) {
    IBlockObject* other = list->GetByIndex(i);
    if (other && other != static_cast<IBlockObject*>(this) && other->GetID() == GetID()) taken = true;
  }
  if (taken && space) SetID(space->GetLowestUniqueID(IDSchemeGlobalLabelID.lowestID), 0);
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

void TGlobalLabel::BeforeDelete() {
  // The number is released before the base class's deletion work begins.
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->ResetID();
  TGlobalLabelBase::BeforeDelete();
}

// True means the action was handled here, even when there was nothing to reset; false leaves the
// text to the expression evaluation. Action names are compared exactly, while the property name is
// compared in upper case.
bool TGlobalLabel::RunScript(IQRBProperty* property, int, const std::wstring& script,
                             const TQRBPropertyData&, const TQRBPropertyData&) {
  if (!property || script.empty()) return false;
  // Property names are kept in upper case.
  if (Platform::ToUpper(property->GetName()) != L"DEVICE") return false;
  if (script == L"ResetSelector") {
    auto* selector = dynamic_cast<IItemIDRefBase*>(GetPropertyObject(L"Selector"));
    if (GetReferencedProvider(L"Device") && selector) {
      // The reference's own definition gives the default of the selector item type.
      std::unique_ptr<IQRBClass> reset(selector->AsClass()->Clone());
      // The reset is made on a clone and handed back through SetPropertyObject, so the selector in
      // place is not altered behind the property's back. The clone stays owned by this block and
      // is deleted at its end.
      if (auto* copy = dynamic_cast<IItemID*>(reset.get())) {
        copy->Reset();
        SetPropertyObject(L"Selector", reset.get());
      }
    }
    return true;
  }
  if (script == L"UpdateSelectorParent") {
    if (!HasProperty(L"Selector", false)) return false;
    // The selector is numbered in the device that "Device" points to.
    if (auto* selector = dynamic_cast<IItemIDRefBase*>(GetPropertyObject(L"Selector")))
      selector->SetParentProvider(GetReferencedProvider(L"Device"));
    return true;
  }
  return false;
}

}  // namespace Mpd_ns
