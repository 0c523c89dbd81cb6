/*
 * Ties a software pot to the device pot that stands for its one address. The provider owned here
 * supplies that address and the soft pot's ID is taken from it; the pot is looked up through the
 * provider on each use, so no pointer to it is kept. Insertion settles the ID, then makes the pot
 * and links its label and levels in. A read does this in two stages: the stored fields and the ID
 * first, the link in AfterRead, because the link needs a pot that can already be found.
 */
#include "QRBMPData/Panel/SoftPot.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Alloc/AllocProvider.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Must agree with the value GetPotKind returns in the header.
constexpr std::uint8_t kSoftPotKind = 6;
const wchar_t* const kSoftPotClass = L"EncoderType.etSoftwareProvider";
// The order here is the order of the fields in the block, for reading and writing alike. The
// linked properties are left out, so their values are not written with the soft pot.
const wchar_t* const kSoftPotFields[] = {L"PotProviderID", L"MixerID", L"Store"};
const wchar_t* const kSoftPotLinked[] = {L"Label", L"Min", L"Max", L"Default"};
const wchar_t* const kSoftPotNewLabel = L"Soft Pot.";

// Asks for the pot anew on each access. Without a pot the result is null, and the linked getter
// and setter then report false.
IQRBPropertyManager* SoftPotPotProperties(void* object) {
  IEncoder* pot = static_cast<TSoftPot*>(object)->GetPot();
  IMPObject* model = pot ? pot->AsMPObject() : nullptr;
  return model ? model->AsPM() : nullptr;
}

// A linked property reads and writes the pot's own property of its name; the pot's edit is
// recorded on the pot, so that undoing it gives the pot's value back.
bool SoftPotGetLinked(void* object, TQRBPropertyData& out, const TQRBVarParam& params) {
  IQRBPropertyManager* pot = SoftPotPotProperties(object);
  const std::wstring name = params.GetCount() ? params[0].GetText() : std::wstring();
  return pot && pot->GetPropertyValue(name.c_str(), out);
}

// Each result of the pot other than PROP_SET_NOT_FOUND counts as success here.
bool SoftPotSetLinked(void* object, const TQRBPropertyData& in, const TQRBVarParam& params) {
  IQRBPropertyManager* pot = SoftPotPotProperties(object);
  const std::wstring name = params.GetCount() ? params[0].GetText() : std::wstring();
  return pot && pot->SetPropertyValue(name.c_str(), in) != PROP_SET_NOT_FOUND;
}

// The property name travels as parameter 0 of both accessors, which lets one getter and one setter
// serve all four linked properties. The accessors keep the bare soft pot pointer, so the
// properties must not outlive it.
tacc SoftPotLinkedAccess(TSoftPot* softPot, const wchar_t* name) {
  const TQRBVarParam params{TQRBPropertyData(std::wstring(name))};
  return tacc(TQRBGetter{&SoftPotGetLinked, softPot}, params,
              TQRBSetter{&SoftPotSetLinked, softPot}, params);
}

}  // namespace

IQRBClass* CreateSoftPot(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TSoftPot(parent));
}

TSoftPot::TSoftPot(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, std::wstring()) {
  SetClassInfo(&CLSID_TSoftPot, TQRBVarParam());
  SetClassDefName(kSoftPotClass);
  SetUniqueNamePrefix(L"SOFTPOT");
  IBaseDevice* device = GetDevice();
  // A block of one address with register flag 1. Outside a device there is no allocation provider
  // to pass, so null goes in.
  provider_ = std::make_unique<TPotProviderID>(static_cast<IMPObject*>(this), kSoftPotKind,
                                               std::uint16_t{1}, std::uint8_t{1},
                                               device ? device->GetAllocProvider() : nullptr);
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  static const tacc readOnly(1, 0);
  const ttyp providerType(&CLSID_TPotProviderID, TQRBVarParam());
  const ttyp store(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  // PotProviderID has the provider object itself as its storage, so reading that property from a
  // block fills provider_ directly.
  TQRBPropertyInfoTypesEx d[] = {
      {L"PotProviderID", providerType, tstor(static_cast<IQRBClass*>(provider_.get())), readOnly,
       &tpresPlain},
      {L"MixerID", ttyp(L"MP5_MIXER", self, manager), tstorValue, taccReadWrite, &tpresPlain},
      {L"Store", store, tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  RefreshCachedValues();
}

// The properties have to go before the provider, because PotProviderID still points at it as its
// storage.
TSoftPot::~TSoftPot() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  provider_.reset();
}

IPotProviderID* TSoftPot::GetPotProvider() { return provider_.get(); }

IPotProviderID* TSoftPot::GetPotProviderID(std::uint8_t, std::uint32_t) { return provider_.get(); }

// The null check covers calls that arrive before the constructor has made the provider or after
// the destructor has released it.
IEncoder* TSoftPot::GetPot() { return provider_ ? provider_->GetEncoder() : nullptr; }

std::wstring TSoftPot::GetEncoderText(std::uint8_t) {
  IEncoder* pot = GetPot();
  return pot ? pot->GetEncoderText(0) : std::wstring();
}

bool TSoftPot::SetLabel(const std::wstring& text) {
  IEncoder* pot = GetPot();
  IMPObject* model = pot ? pot->AsMPObject() : nullptr;
  IQRBEditObject* edit = model ? model->AsEO() : nullptr;
  return edit ? edit->SetLabel(text) : false;
}

// Label can stand for all four, since LinkToPot adds them in one step and UnlinkPot removes them
// together.
bool TSoftPot::IsLinked() { return GetProperty(kSoftPotLinked[0], false) != nullptr; }

void TSoftPot::UnlinkPot() {
  for (const wchar_t* name : kSoftPotLinked)
    if (IQRBProperty* property = GetProperty(name, false)) RemoveProperty(property);
}

// Unlinking first makes a repeated call replace the properties instead of adding them twice. With
// a null pot, or one that lacks Label or Min, the soft pot simply stays unlinked.
void TSoftPot::LinkToPot(IEncoder* pot) {
  UnlinkPot();
  IMPObject* model = pot ? pot->AsMPObject() : nullptr;
  IQRBPropertyManager* values = model ? model->AsPM() : nullptr;
  if (!values) return;
  IQRBProperty* label = values->GetProperty(L"Label", false);
  IQRBProperty* minimum = values->GetProperty(L"Min", false);
  if (!label || !minimum) return;
  // The range of Min serves for Min, Max and Default alike. It is copied at link time and narrowed
  // to 8 bits, so the bounds must lie within -128 to 127.
  const ttyp& range = *minimum->GetType();
  const auto low = static_cast<std::int8_t>(range.GetMinimum());
  const auto high = static_cast<std::int8_t>(range.GetMaximum());
  const auto level = [&](const wchar_t* name) {
    return ttyp(VT_I1, static_cast<std::int8_t>(values->GetPropertyInt32(name)), low, high);
  };
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", *label->GetType(), tstorNone, SoftPotLinkedAccess(this, L"Label"),
       &tpresPlain},
      {L"Min", level(L"Min"), tstorNone, SoftPotLinkedAccess(this, L"Min"), &tpresPlain},
      {L"Max", level(L"Max"), tstorNone, SoftPotLinkedAccess(this, L"Max"), &tpresPlain},
      {L"Default", level(L"Default"), tstorNone, SoftPotLinkedAccess(this, L"Default"),
       &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// Base 0 means that the provider has no address; the ID then stays as it is instead of becoming 0.
// With base 12 and offset 0 the ID becomes 12.
void TSoftPot::FollowFirstAddress() {
  if (*provider_->GetBasePointer() == 0) return;
  SetID(provider_->GetFirstAddress(), 0);
}

void TSoftPot::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  // A provider without an address makes no pot; the soft pot takes the lowest ID its list has
  // free, so that two such soft pots stay apart.
  if (*provider_->GetBasePointer() == 0) {
    auto* list = dynamic_cast<IBOBaseVector*>(TBlockObject::GetParent());
    // The soft pot's own entry counts as free: if others hold 1 and 2, it gets 3, and if it
    // already has 3 it keeps it. Without a list the ID is 1.
    std::uint32_t id = 1;
    while (list && list->GetByID(id) && list->GetByID(id) != static_cast<IBlockObject*>(this)) ++id;
    SetID(id, 0);
    return;
  }
  FollowFirstAddress();
  // A pot already at the address is one an undo put back before its soft pot: it keeps its
  // label.
  const bool keepName = provider_->GetEncoder() != nullptr;
  if (IEncoder* pot = provider_->CreateEncoder(kSoftPotNewLabel, keepName)) LinkToPot(pot);
}

void TSoftPot::BeforeDelete() {
  UnlinkPot();
  provider_->RemoveFromPotIDs();
  TMPXMLObject::BeforeDelete();
}

void TSoftPot::DoIOObject(TBlockFilter* filter) {
  for (const wchar_t* name : kSoftPotFields)
    if (IQRBProperty* property = GetProperty(name, false)) filter->DoIOProperty(property);
  // Writing ends here; the steps below bring the object into line with what was just read.
  if (filter->GetDirection() != BF_DIR_READ) return;
  // The base read may lie shifted above the allocated range.
  FollowFirstAddress();
  RefreshCachedValues();
}

// Example: a stored address 40 read with the shift gives base 8232, while the pot was read as 40.
// Subtracting 8192 finds that pot, and if no block holds 40 the pot moves to 8232. Nothing happens
// for an unshifted base or when a pot already answers at the shifted address.
void TSoftPot::FollowShiftedPot() {
  const std::uint16_t address = provider_->GetFirstAddress();
  if (*provider_->GetBasePointer() < POT_SHIFTED_BASE || GetPot()) return;
  IBaseDevice* device = GetDevice();
  IAllocProvider* allocation = device ? device->GetAllocProvider() : nullptr;
  const auto stored = static_cast<std::uint16_t>(address - POT_SHIFTED_BASE);
  IEncoder* pot = device ? device->GetPotByID(stored) : nullptr;
  // The pot was read under the address that was stored; a block of the device that holds that
  // address keeps its own pot.
  if (!pot || (allocation && allocation->FindPotProvider(stored))) return;
  device->SetPotID(pot, address);
}

// The shift has to come first: until the pot has moved, GetPot finds nothing at the shifted
// address and the soft pot would stay unlinked.
void TSoftPot::AfterRead(TBlockFilter*) {
  FollowShiftedPot();
  LinkToPot(GetPot());
}

}  // namespace Mpd_ns
