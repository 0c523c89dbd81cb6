/*
 * Ties a pot to the allocation entry that owns its address, and turns a pot ID into a small record
 * for the stream. A TPot uses its own ID as the address when it searches the allocation of its
 * device, or of the project when it has no device; kind, fallback name and offset come from the
 * provider found there. "Type" selects the database class that shapes the pot's properties, so
 * UpdateClassFromType runs at construction, on a reload and after a read. A TExtPotInfo takes its
 * values from a pot ID in its constructor and streams those its kind needs.
 */
#include "QRBMPData/Panel/Pot.h"

#include <memory>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Alloc/AllocProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kPotKindChannel = 3;
constexpr std::uint8_t kPotKindLayer = 25;
// Stored as the mixer number of a layer pot whose "FaderChID" reference leads to no fader channel.
constexpr std::uint8_t kPotMixerNone = 255;

// The static values of a pot type's class (its "ShortName"), read without making the class's
// pot properties.
class TPotTypeDef : public TMPXMLObject {
 public:
  TPotTypeDef(const std::wstring& className, IBlockObject* pot)
      : TMPXMLObject(pot, 0, 0, 0, std::wstring()) {
    SetClassDefName(className);
  }
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TPotTypeDef"; }
  bool GetInitMode() override { return false; }
};

// A missing database or definition provider counts as an unknown class, so UpdateClassFromType
// then keeps the class the pot has.
bool PotClassKnown(Hwinfo_ns::IHWInfoDB* database, const std::wstring& name) {
  IQRBXMLDefinitionProvider* classes = database ? database->GetXMLDefinitionProvider() : nullptr;
  return classes && classes->GetXMLClass(name) != nullptr;
}

}  // namespace

IQRBClass* CreatePot(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TPot(parent));
}

IQRBClass* CreateExtPotInfo(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TExtPotInfo(parent));
}

// ---- the pot

TPot::TPot(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, POT_CLASS_NONE) {
  SetClassInfo(&CLSID_TPot, TQRBVarParam());
  SetUniqueNamePrefix(L"POT");
  // Runs last because it may replace the class given to the base constructor, and then reads the
  // short name from whichever class is in place.
  UpdateClassFromType();
}

TPot::~TPot() = default;

// Searches anew on each call, so the answer follows changes in the allocation. A provider matches
// by its first address alone: one that starts at 40 is found by the pot with ID 40, not by the pot
// with ID 41.
IPotProviderID* TPot::GetPotProvider() {
  IBaseDevice* device = GetDevice();
  IAllocProvider* allocation = nullptr;
  // The project is asked just when there is no device; a device without an allocation ends in
  // null.
  if (device) allocation = device->GetAllocProvider();
  else if (IMPProject* project = GetProject()) allocation = project->AsAP();
  if (!allocation) return nullptr;
  const std::uint32_t id = GetID();
  for (IPotProviderID* provider : allocation->GetPotProviderIDs())
    if (provider && provider->GetFirstAddress() == id) return provider;
  return nullptr;
}

std::uint16_t TPot::GetProviderOffset() {
  IPotProviderID* provider = GetPotProvider();
  return provider ? provider->GetOffset() : 0;
}

std::uint8_t TPot::GetPotKind() {
  IPotProviderID* provider = GetPotProvider();
  return provider ? provider->GetType() : 0;
}

// A non-empty "Label" wins over the provider's name, and without a provider that label is all
// there is. A non-zero flag appends the side: the label "Bal" gives "BalL" for kind 17 and "BalR"
// for kind 19.
std::wstring TPot::GetEncoderText(std::uint8_t flag) {
  std::wstring text = HasProperty(L"Label", false) ? GetPropertyValueText(L"Label", 0, L"")
                                                    : std::wstring();
  IPotProviderID* provider = GetPotProvider();
  if (!provider) return text;
  if (text.empty()) text = provider->GetPotName(0);
  if (flag != 0) {
    const std::uint8_t kind = provider->GetType();
    if (kind == 16 || kind == 17) text += L"L";
    else if (kind == 18 || kind == 19) text += L"R";
  }
  return text;
}

IMPObject* TPot::GetProvidingObject(bool resolve) {
  IPotProviderID* provider = GetPotProvider();
  IMPObject* owner = provider ? provider->GetOwner() : nullptr;
  if (!owner || !resolve) return owner;
  auto* unit = dynamic_cast<IIOUnit*>(owner->AsBO());
  if (!unit) return owner;
  // The parent replaces the unit first, so the package unit asked for next is the parent's where
  // there is one.
  if (IIOUnit* parent = unit->GetParentUnit()) unit = parent;
  if (IIOUnit* carrier = unit->GetPackageUnit()) unit = carrier;
  return unit->AsMPO() ? unit->AsMPO() : owner;
}

// Gives 0 for type 0, for a pot without a provider and for an owner that is no IO unit. The unit
// is asked by the provider's offset, not by the pot's ID.
std::uint32_t TPot::GetLocalNumber(std::uint32_t type) {
  if (type == 0) return 0;
  IMPObject* owner = GetProvidingObject(false);
  auto* unit = owner ? dynamic_cast<IIOUnit*>(owner->AsBO()) : nullptr;
  return unit ? unit->GetEncoderOrdinal(GetProviderOffset(), type) : 0;
}

bool TPot::SetLabel(const std::wstring& text) {
  const std::uint8_t kind = GetPotKind();
  if (kind == 16 || kind == 17) {
    // The partner sits in the same list under the next ID: a kind 16 pot with ID 40 also labels
    // the pot with ID 41. The partner's own call goes on to a further pot only if its kind is 16
    // or 17 too.
    auto* list = dynamic_cast<IBOBaseVector*>(TBlockObject::GetParent());
    IBlockObject* partner = list ? list->GetByID(GetID() + 1) : nullptr;
    if (auto* pot = dynamic_cast<TPot*>(partner)) pot->SetLabel(text);
  }
  // The stored label is the "Label" property; the object's own label follows it, as an undo
  // or a read puts back only the property.
  const bool hasLabel = HasProperty(L"Label", false);
  if (hasLabel) {
    const std::wstring stored = GetPropertyValueText(L"Label", 0, L"");
    if (GetLabel()->GetText() != stored) GetLabel()->SetText(stored);
  }
  const bool changed = TMPXMLObject::SetLabel(text);
  // Takes the text back from the label object instead of the argument, so that property and label
  // agree.
  if (changed && hasLabel) SetPropertyText(L"Label", GetLabel()->GetText());
  return changed;
}

// Kinds outside the switch return before the levels are touched and keep the limits they have.
// Kind 4, for example, gets -30 to 10; the default of 0 lies within each range set here.
void TPot::SetPotType(std::uint8_t kind) {
  if (HasProperty(L"Type", false)) SetPropertyUInt32(L"Type", kind);
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  switch (kind) {
    case 1:
    case 2:
    case 6: minimum = -101; maximum = 0; break;
    case 3:
    case 25: minimum = -101; maximum = 10; break;
    case 4: minimum = -30; maximum = 10; break;
    default: return;
  }
  // The class of the new type may have replaced the level properties.
  SetPropertyInt32(L"Min", minimum);
  SetPropertyInt32(L"Max", maximum);
  SetPropertyInt32(L"Default", 0);
}

void TPot::UpdateTypeFromProvider() {
  // Without a provider the pot keeps its type and its levels.
  if (IPotProviderID* provider = GetPotProvider()) SetPotType(provider->GetType());
}

void TPot::UpdateClassFromType() {
  // Emptied first, so that a class without "ShortName" doesn't leave the name of the former type
  // behind.
  shortName_.clear();
  if (!HasProperty(L"Type", false)) {
    if (GetClassDefName(false) != POT_CLASS_NONE) SetClassDefName(POT_CLASS_NONE);
  } else {
    Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
    std::wstring name =
        database ? database->GetDefineName(POT_TYPE_KEY, GetPropertyUInt32(L"Type")) : std::wstring();
    // The database may give a bare entry name or a full one: "etNone" becomes
    // "EncoderType.etNone", while a name that already has a dot is used unchanged.
    if (!name.empty() && name.find(L'.') == std::wstring::npos)
      name = std::wstring(POT_TYPE_KEY) + L"." + name;
    // A type whose class the database lacks keeps the pot's properties as they are.
    if (!name.empty() && name != GetClassDefName(false) && PotClassKnown(database, name))
      SetClassDefName(name);
  }
  // Asked again because either branch above may have changed the class.
  const std::wstring current = GetClassDefName(false);
  if (current.empty()) return;
  TPotTypeDef definition(current, static_cast<IBlockObject*>(this));
  if (definition.HasProperty(L"ShortName", false))
    shortName_ = definition.GetPropertyValueText(L"ShortName", 0, L"");
}

void TPot::Reload() {
  // Kept for the comparison below: the base class reloads only if the type left the class name as
  // it was.
  const std::wstring before = GetClassDefName(false);
  UpdateClassFromType();
  if (GetClassDefName(false) == before) TMPXMLObject::Reload();
}

void TPot::DoIOObject(TBlockFilter* filter) {
  if (filter->GetDirection() == BF_DIR_WRITE && filter->GetFilterType() == BF_TYPE_BIG_BINARY &&
      !(filter->GetFlags() & (BF_MODE_ANALYSE | BF_MODE_SKIP_NAMED_CHILDREN)) &&
      HasProperty(L"LocalNumber", false) && HasProperty(L"Type", false)) {
    // Has to precede the base call, which writes the properties; set afterwards, the number would
    // miss the stream.
    const std::uint32_t number = GetLocalNumber(GetPropertyUInt32(L"Type"));
    if (GetPropertyUInt32(L"LocalNumber") != number)
      SetPropertyUInt8(L"LocalNumber", static_cast<std::uint8_t>(number));
  }
  TMPXMLObject::DoIOObject(filter);
  // The stream may have brought another "Type", and class and short name have to follow it.
  if (filter->GetDirection() == BF_DIR_READ) UpdateClassFromType();
}

// ---- the external pot information

TExtPotInfo::TExtPotInfo(IBlockObject* owner, IPotID* pot, std::uint32_t id)
    : TMPObject(owner, id, 0, 0) {
  SetClassInfo(&CLSID_TExtPotInfo, TQRBVarParam());
  const ttyp byte(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  const ttyp word(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{65535});
  TQRBPropertyInfoTypesEx d[] = {
      {L"Type", byte, tstor(&kind_, 0, 8), taccReadWrite, &tpresPlain},
      {L"ChannelID", word, tstor(&channelID_, 0, 16), taccReadWrite, &tpresPlain},
      {L"LFaderID", word, tstor(&lfaderID_, 0, 16), taccReadWrite, &tpresPlain},
      {L"MixerID", byte, tstor(&mixerID_, 0, 8), taccReadWrite, &tpresPlain},
  };
  // The properties are bound to the fields themselves, "Type" to the low 8 bits of the 32-bit
  // kind_. The fields can therefore be filled directly below, with RefreshCachedValues as the
  // closing step.
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  kind_ = 0;
  channelID_ = 0;
  lfaderID_ = 0;
  mixerID_ = 0;
  if (pot) TakeFrom(pot);
  RefreshCachedValues();
}

// Takes the properties away while the fields they are bound to still exist.
TExtPotInfo::~TExtPotInfo() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// For kinds other than channel and layer just the kind is taken over, and the other values stay at
// the 0 set by the constructor.
void TExtPotInfo::TakeFrom(IPotID* pot) {
  kind_ = pot->GetProviderType();
  IMPObject* owner = pot->GetProviderObject();
  if (kind_ == kPotKindChannel) {
    channelID_ = owner ? static_cast<std::uint16_t>(owner->AsBO()->GetID()) : 0;
  } else if (kind_ == kPotKindLayer) {
    IBlockObject* channelBlock = owner ? owner->GetReferencedObject(L"FaderChID") : nullptr;
    auto* channel = channelBlock ? dynamic_cast<IFaderCh*>(channelBlock) : nullptr;
    mixerID_ = channel ? channel->GetMixerNumber() : kPotMixerNone;
    IBaseDevice* device = pot->GetDevice();
    // The layer is numbered by the mixer found here, so mixerID_ must be set before this lookup.
    // Without a mixer the layer number is 0.
    IVirtualMixer* mixer = device ? device->GetVirtualMixer(mixerID_) : nullptr;
    auto* layer = owner ? dynamic_cast<ILayer*>(owner->AsBO()) : nullptr;
    lfaderID_ = mixer ? mixer->GetLayerFaderNumber(layer) : 0;
  }
}

void TExtPotInfo::DoIOObject(TBlockFilter* filter) {
  // Fixed on entry, before a read can overwrite kind_: this value picks the fields that follow
  // "Type" in both directions, and a record of another kind reads and writes nothing.
  const std::uint8_t kind = GetKind();
  if (kind != kPotKindChannel && kind != kPotKindLayer) return;
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // The whole field travels as a signed word; the kind is its low byte.
  std::int32_t type = static_cast<std::int32_t>(kind_);
  values->DoIOInt32(L"Type", &type);
  kind_ = static_cast<std::uint32_t>(type);
  if (kind == kPotKindChannel) {
    values->DoIOUInt16(L"ChannelID", &channelID_);
  } else {
    values->DoIOUInt16(L"LFaderID", &lfaderID_);
    values->DoIOUInt8(L"MixerID", &mixerID_);
  }
  EndIO(values);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

}  // namespace Mpd_ns
