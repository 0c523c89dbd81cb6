/*
 * Keeps what a clone device stores about its draft: a reference, a time stamp and the
 * configuration bytes made from it. A change of the Draft property runs a callback that zeroes the
 * time and empties the stream, and the finalizer takes an empty stream as a sign that the
 * configuration must be made again. A second class holds the choice of draft and the number of new
 * clones, bounded by the room left in the project. Both register their properties in the
 * constructor, and other code reaches the values by property name.
 */
#include "QRBMPData/Device/CloneDeviceConfig.h"

#include <algorithm>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

const TQRBClassID CLSID_TCloneDeviceConfig =
    MakeClassID(0xC9604198, 0x25CE, 0x41BD, {0x8D, 0xCA, 0xDC, 0xDC, 0x7B, 0x1F, 0x62, 0x60});

// ---- clone configuration

TCloneDeviceConfig::TCloneDeviceConfig(IBlockObject* owner, std::uint32_t id)
    : TMPXMLObject(owner, id, 0, 0, L"CloneDevConfig"),
      stream_(new TBlockStream(static_cast<IBlockObject*>(this), 0)) {
  SetClassInfo(&CLSID_TCloneDeviceConfig, TQRBVarParam());
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // AfterDraftChange casts its void pointer back to TCloneDeviceConfig, so the object handed over
  // here must be of exactly that type; with several base classes, a base pointer could hold
  // another address.
  const tacc draftAccess(1, 1, TQRBChangeCallback{},
                         TQRBChangeCallback{&TCloneDeviceConfig::AfterDraftChange, this});
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Draft", ttyp(L"MP5_DEVICES_DRAFT", self, manager), &tstorValue, draftAccess, &tpresPlain},
      {L"DraftChangeTime", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<int>(std::size(descriptions)), PROP_GROUP_FIXED_NAME);
}

TCloneDeviceConfig::~TCloneDeviceConfig() { delete stream_; }

void TCloneDeviceConfig::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // Draft comes before the time, and the stream after both. Should loading Draft run its change
  // callback, the reset hits only values that are still to be read.
  for (const wchar_t* name : {L"Draft", L"DraftChangeTime"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* stream = stream_;
    filter->DoIONamedBO(L"ConfigStream", &stream, 0);
  }
}

// The text goes to the parent's Name property; a parent without properties, or any result other
// than 1, gives false.
bool TCloneDeviceConfig::SetLabel(const std::wstring& text) {
  auto* device = dynamic_cast<IQRBPropertyManager*>(TBlockObject::GetParent());
  return device && device->SetPropertyText(L"Name", text) == 1;
}

void TCloneDeviceConfig::OnDraftChanged(int mode) {
  if (mode != 2) return;
  SetPropertyUInt32(L"DraftChangeTime", 0);
  if (stream_->GetStream()) stream_->GetStream()->Clear();
}

// Static bridge from the property system to the object; it passes mode 2 whatever the event kind,
// because OnDraftChanged ignores other modes.
void TCloneDeviceConfig::AfterDraftChange(void* object, IQRBProperty*, const TQRBPropertyData&,
                                          TQRBPropertyData&, int) {
  if (auto* config = static_cast<TCloneDeviceConfig*>(object)) config->OnDraftChanged(2);
}

IQRBClass* CreateCloneDeviceConfig(IBlockObject* parent, TQRBClassInfo*&) {
  return new TCloneDeviceConfig(parent, 0);
}

// ---- the clone page's properties

TCloneConfigHelper::TCloneConfigHelper(IBlockObject* owner)
    : TMPXMLObject(owner, 0, 0, 0, L"CloneDevHelper") {
  const std::int32_t limit = GetConst(L"MAX_PROJECT_DEVS");
  IMPProject* project = GetProject();
  TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  // The subtraction is signed and 64 bits wide: with a limit of 64, 60 devices leave 4, while 70
  // give -6, which becomes 0. An undefined constant also gives 0.
  const std::int64_t held = devices ? devices->Size() : 0;
  // A project that holds more devices than the constant allows leaves no room, not billions.
  const std::int64_t room = limit == Hwinfo_ns::HWI_UNDEFINED ? 0 : std::max<std::int64_t>(limit - held, 0);
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"NumberOfDevices",
       ttyp(VT_UI4, std::uint32_t{1}, std::uint32_t{1}, static_cast<std::uint32_t>(room)),
       &tstorValue, &taccReadWrite, &tpresPlain},
      {L"Draft", ttyp(L"MP5_DEVICES_DRAFT", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
  };
  AddProperties(descriptions, static_cast<int>(std::size(descriptions)), PROP_GROUP_FIXED_NAME);
}

// A device given as Draft is replaced by its provider object before the base class stores it.
// Null, or a device without a provider, is passed on unchanged.
int TCloneConfigHelper::SetPropertyObject(const std::wstring& name, IQRBClass* object) {
  if (name == L"Draft")
    if (auto* device = object ? dynamic_cast<IBaseDevice*>(object) : nullptr) {
      IItemIDProviding* providing = device->AsItemIDProviding();
      IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
      if (provider && provider->AsClass()) object = provider->AsClass();
    }
  return TMPXMLObject::SetPropertyObject(name, object);
}

}  // namespace Mpd_ns
