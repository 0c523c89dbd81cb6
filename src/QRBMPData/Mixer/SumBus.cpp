/*
 * Holds a sum bus's settings as properties and keeps its audio range, its type text and the flag
 * on its clean-feed source channel in step with them. A setter writes a property; before-change
 * callbacks may put the old value back, and after-change callbacks carry the accepted value on to
 * the range or the channel. The type is worked out from the audio system's list that holds the
 * bus, so it depends on the device and parent being in place. Reading and copying write the
 * options byte directly and must refresh the cached property values afterwards.
 */
#include "QRBMPData/Mixer/SumBus.h"

#include <iterator>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemID.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The bus's signal: eight inputs; format and provider type come from the bus.
const TAudioIDCreationInfo kSumBusRange(0, AUDIOFMT_STEREO, 8, false);

// The callbacks get their bus as a void pointer, so it must be registered as a TSumBus pointer.
// With several base classes, the address of a base may differ and would not survive this cast.
TSumBus* SumBusSelf(void* self) { return static_cast<TSumBus*>(self); }

IAudio* SumBusAudioOf(IMPObject* object) {
  IBaseDevice* device = object ? object->GetDevice() : nullptr;
  return device ? device->GetAudio() : nullptr;
}

IFaderCh* SumBusChannelOf(IBlockObject* object) {
  return object ? dynamic_cast<IFaderCh*>(object) : nullptr;
}

}  // namespace

IQRBClass* CreateSumBus(IBlockObject* parent, TQRBClassInfo*&) {
  // The conversion goes through TMPObject, so the caller gets the IQRBClass of that base among the
  // several the class has.
  return static_cast<TMPObject*>(new TSumBus(parent));
}

TSumBus::TSumBus(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TSumBus"), TSignalProvidingObject(this, nullptr, 0) {
  SetClassInfo(&CLSID_TSumBus);
  // The properties must exist before the type text is built, because the text is read from
  // "BusType".
  RegisterProperties();
  RefreshTypeText();
}

// The properties refer to mixerID_ and options_ and carry this bus as callback context, so they
// are removed while those members still exist. The first one is taken each time until none is
// left.
TSumBus::~TSumBus() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TSumBus::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // Named types are bound to this bus and its property manager, so they are built per object and
  // cannot be shared between buses.
  auto named = [&](const wchar_t* type) { return ttyp(type, self, manager); };
  const ttyp byte(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  const ttyp signedByte(VT_I1, std::int8_t{0}, std::int8_t{-128}, std::int8_t{127});
  // The first callback slot of an access takes the before-change handler and the second the
  // after-change one. BusFormatChange sits in both and tells the two apart by the event kind.
  const TQRBChangeCallback guard{&TSumBus::CleanFeedGuard, this};
  const tacc guarded(guard, TQRBChangeCallback{});
  const tacc cfSource(guard, TQRBChangeCallback{&TSumBus::CFSourceChange, this});
  const tacc busFormat(TQRBChangeCallback{&TSumBus::BusFormatChange, this},
                       TQRBChangeCallback{&TSumBus::BusFormatChange, this});
  const tacc busType(TQRBChangeCallback{}, TQRBChangeCallback{&TSumBus::BusTypeChange, this});
  // The source label is computed at each request: it has a getter, no setter and no storage.
  const tacc sourceLabel(TQRBGetter{+[](void* bus, TQRBPropertyData& out, const TQRBVarParam&) {
                                      out = TQRBPropertyData(SumBusSelf(bus)->GetSourceLabel());
                                      return true;
                                    },
                                    this},
                         TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  // The storage arguments after an address are the first bit and the width. "LimiterOn" at bit 6
  // with width 1 is therefore SUMBUS_OPT_LIMITER_ON (0x40) of the options byte, and "MixerID"
  // takes all eight bits of mixerID_.
  TQRBPropertyInfoTypesEx d[] = {
      {L"MixerID", named(L"MP5_MIXER"), tstor(&mixerID_, 0, 8), taccReadWrite, &tpresPlain},
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), taccReadWrite,
       &tpresPlain},
      {L"LimiterOn", byte, tstor(&options_, 6, 1), taccReadWrite, &tpresPlain},
      {L"CFOutGainOff", byte, tstor(&options_, 5, 1), guarded, &tpresPlain},
      {L"NoFollowOnOff", byte, tstor(&options_, 4, 1), taccReadWrite, &tpresPlain},
      {L"Threshold", signedByte, tstorValue, taccReadWrite, &tpresPlain},
      {L"Release", signedByte, tstorValue, taccReadWrite, &tpresPlain},
      {L"CFSource", named(L"MP5_FADERCHS_CF"), tstorValue, cfSource, &tpresPlain},
      {L"SelectorList", named(L"MP5_SOURCELIST"), tstorValue, guarded, &tpresPlain},
      {L"Talk1", LogicIDPropertyType(this, L"Talk 1 Condition", 2), tstorValue, taccReadWrite,
       PresLogicID},
      {L"Talk2", LogicIDPropertyType(this, L"Talk 2 Condition", 2), tstorValue, taccReadWrite,
       PresLogicID},
      {L"Talk3", LogicIDPropertyType(this, L"Talk 3 Condition", 2), tstorValue, taccReadWrite,
       PresLogicID},
      {L"Talk4", LogicIDPropertyType(this, L"Talk 4 Condition", 2), tstorValue, taccReadWrite,
       PresLogicID},
      {L"BusNumber", named(L"MP5_BUS_NUMBER"), tstorValue, taccReadWrite, &tpresPlain},
      {L"BusFormat", named(L"MP5_BUS_FORMAT"), tstorValue, busFormat, &tpresPlain},
      {L"SignalType", named(L"MP5_BUS_SIGNALTYPE"), tstorValue, taccReadWrite, &tpresPlain},
      {L"BusType", named(L"MP5_BUS_TYPE"), tstorValue, busType, &tpresPlain},
      {L"Master_Pot", PotIDPropertyType(this, L"MasterPot"), tstorValue, taccReadWrite, PresPotID},
      {L"STR_SRC_LABEL", &ttypString127, tstorNone, sourceLabel, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// ---- type, format, limits

const wchar_t* TSumBus::TypeNameOf(std::int32_t busType) {
  // The names are indexed by the SUMBUS_TYPE values 0 to 3, so their order must follow those
  // constants.
  static const wchar_t* const names[] = {L"Program", L"Aux", L"PFL", L"Clean Feed"};
  return busType >= 0 && busType < 4 ? names[busType] : L"";
}

std::uint8_t TSumBus::ProviderTypeOf(std::int32_t busType) {
  // Provider types have a numbering of their own: PFL is bus type 2 but provider type 1. A bus of
  // type 99 gets 0.
  switch (busType) {
    case SUMBUS_TYPE_PROGRAM: return 2;
    case SUMBUS_TYPE_AUX: return 3;
    case SUMBUS_TYPE_PFL: return 1;
    case SUMBUS_TYPE_CLEANFEED: return 8;
    default: return 0;
  }
}

// In the program list the stored "BusType" decides, while in the clean-feed list the list alone
// does and the property is not asked. Without a device, an audio system or a list as parent the
// answer is 99, whatever the property holds.
std::int32_t TSumBus::GetBusType() {
  IAudio* audio = SumBusAudioOf(this);
  IBlockObject* parent = GetParent();
  auto* list = parent ? dynamic_cast<IBOBaseVector*>(parent) : nullptr;
  if (!audio || !list) return SUMBUS_TYPE_NONE;
  if (list == audio->GetPgmBuses()) return GetPropertyUInt8(L"BusType");
  if (list == audio->GetCleanFeeds()) return SUMBUS_TYPE_CLEANFEED;
  return SUMBUS_TYPE_NONE;
}

std::int32_t TSumBus::GetBusIndex() {
  const std::int32_t type = GetBusType();
  IAudio* audio = SumBusAudioOf(this);
  // Types 0 to 2 share the program list, so the index of an aux or PFL bus counts the buses of the
  // other two types as well.
  IBOBaseVector* list = !audio                           ? nullptr
                        : type == SUMBUS_TYPE_CLEANFEED  ? audio->GetCleanFeeds()
                        : type >= 0 && type <= SUMBUS_TYPE_PFL ? audio->GetPgmBuses()
                                                               : nullptr;
  return list ? list->GetIndexOf(this) : -1;
}

std::int32_t TSumBus::GetMaxBuses() {
  switch (GetBusType()) {
    case SUMBUS_TYPE_PFL: return GetConst(L"RESOURCE.MAX_PFL_BUSES");
    case SUMBUS_TYPE_CLEANFEED: return GetConst(L"RESOURCE.MAX_CLEANFEEDS");
    // Program and aux buses share one limit, which also answers for type 99.
    default: return GetConst(L"RESOURCE.MAX_BUSES");
  }
}

bool TSumBus::SetBusType(std::int32_t type) {
  const std::int32_t current = GetBusType();
  // A clean feed is bound to its type by its list, so a change is refused, as is setting the type
  // the bus already has. Neither leaves an undo step.
  if (type == current || current == SUMBUS_TYPE_CLEANFEED) return false;
  if (IUndoManager* undo = GetProjectUndoManager()) undo->SaveObject(this, L"Set", L"Type", typeText_);
  SetPropertyUInt32(L"BusType", static_cast<std::uint32_t>(type));
  return true;
}

std::uint32_t TSumBus::GetBusFormat() { return GetPropertyUInt32(L"BusFormat"); }

bool TSumBus::IsFormatAccepted(std::uint32_t format) {
  // A bus outside a device has no limits to ask yet.
  if (!GetDevice()) return true;
  // The check looks up the register entry of the wanted format and puts it to the filter of the
  // property's own type definition. The property itself is not changed.
  auto* value = dynamic_cast<TItemID*>(GetPropertyObject(L"BusFormat", false));
  IQRBItemIDDef* definition = value ? value->GetDefinition() : nullptr;
  TObjectIDFilter* filter = definition ? definition->GetFilter() : nullptr;
  IItemRegister* items = value ? value->GetRegister() : nullptr;
  IItemIDProvider* candidate =
      items ? items->FindProvider(value->GetSchema(), value, &format) : nullptr;
  // Without a filter, or without an entry for this format, there is nothing to judge by and the
  // format is accepted.
  if (!filter || !candidate) return true;
  TObjectIDResult result;
  return filter->Include(value->GetOwnerClass(), candidate, value->GetSchema(), &result);
}

bool TSumBus::SetBusFormat(std::uint32_t format) {
  return SetPropertyUInt32(L"BusFormat", format) == PROP_SET_CHANGED;
}

bool TSumBus::SetMixerNumber(std::uint8_t number) {
  return SetPropertyUInt8(L"MixerID", number) == PROP_SET_CHANGED;
}

void TSumBus::UpdateAudioProvider() {
  const std::uint8_t providerType = ProviderTypeOf(GetBusType());
  // An existing range only takes the new provider type; its format is left to BusFormatChange.
  if (IAudioIDProvider* first = GetAudioIDProvider(0)) {
    first->SetProviderType(providerType);
    return;
  }
  // The shared template stays constant, so a copy takes the format and provider type of this bus.
  TAudioIDCreationInfo info(kSumBusRange);
  info.SetFormat(GetBusFormat());
  info.SetProviderType(providerType);
  GetProviderList()->Create(&info, 1, GetDevice());
}

void TSumBus::RefreshTypeText() { typeText_ = GetPropertyText(L"BusType", nullptr, L""); }

// ---- change events

void TSumBus::CleanFeedGuard(void* self, IQRBProperty* property, const TQRBPropertyData& oldValue,
                             TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  TSumBus* bus = SumBusSelf(self);
  if (bus->GetBusType() != SUMBUS_TYPE_CLEANFEED) {
    // Putting the old value into newValue cancels the change. "CFOutGainOff", "CFSource" and
    // "SelectorList" can therefore be changed only on a clean feed.
    newValue = oldValue;
    return;
  }
  // The guard serves three properties, but only "CFSource" needs its old channel remembered. After
  // the change the property names the new one, and CFSourceChange could no longer find the channel
  // whose flag has to go.
  if (property && property == bus->GetProperty(L"CFSource", false))
    bus->previousCFSource_ = bus->GetReferencedObject(L"CFSource");
}

void TSumBus::CFSourceChange(void* self, IQRBProperty*, const TQRBPropertyData&, TQRBPropertyData&,
                             int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  TSumBus* bus = SumBusSelf(self);
  IBlockObject* previous = bus->previousCFSource_;
  // The remembered channel is dropped before the early returns below, so it cannot be taken for
  // the old source of a later change.
  bus->previousCFSource_ = nullptr;
  IBaseDevice* device = bus->GetDevice();
  if (!device || !device->GetVirtualMixer(bus->mixerID_)) return;
  IBlockObject* next = bus->GetReferencedObject(L"CFSource");
  if (!SumBusChannelOf(next)) next = nullptr;
  // Going from channel A to B clears the flag on A and sets it on B. Going from A to nothing only
  // clears A, and naming A again clears nothing.
  if (SumBusChannelOf(previous) && previous != next) bus->SetCleanFeedFlag(previous, false);
  if (next) bus->SetCleanFeedFlag(next, true);
}

void TSumBus::SetCleanFeedFlag(IBlockObject* channel, bool on) {
  auto* object = channel ? dynamic_cast<IMPObject*>(channel) : nullptr;
  if (!object) return;
  IQRBPropertyManager* manager = object->AsPM();
  // A flag that already has the wanted value ends here, so no undo step is saved for it.
  if (manager->GetPropertyBool(L"CleanFeed") == on) return;
  // The channel's flag is part of the same edit as the bus's source.
  if (IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(channel, L"Set", L"CleanFeed", on ? L"1" : L"0");
  manager->SetPropertyUInt8(L"CleanFeed", on ? 1 : 0);
}

void TSumBus::BusFormatChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                              TQRBPropertyData& newValue, int eventKind) {
  TSumBus* bus = SumBusSelf(self);
  if (eventKind == PROP_EVENT_BEFORE_CHANGE) {
    const std::uint32_t format = newValue.ToUInt32();
    // Formats above 2 are refused for every bus and format 2 for clean feeds; the type's filter
    // decides on the rest. Format 2 on an aux bus, for example, passes the first two tests and
    // goes to IsFormatAccepted.
    if (format > 2 || (format == 2 && bus->GetBusType() == SUMBUS_TYPE_CLEANFEED) ||
        !bus->IsFormatAccepted(format))
      newValue = oldValue;
    return;
  }
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  // The stored format is at most 2 after the check above, so the cast to a byte loses nothing.
  if (IAudioIDProvider* first = bus->GetAudioIDProvider(0))
    first->SetFormat(static_cast<std::uint8_t>(bus->GetBusFormat()));
}

void TSumBus::BusTypeChange(void* self, IQRBProperty*, const TQRBPropertyData&, TQRBPropertyData&,
                            int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  TSumBus* bus = SumBusSelf(self);
  // The text follows the type even while a type is being restored; only the steps below are
  // skipped then.
  bus->RefreshTypeText();
  if (bus->restoringType_) return;
  bus->UpdateAudioProvider();
  const std::int32_t type = bus->GetBusType();
  // A new default value of the type: its first entry, as a freshly made bus has it.
  if (type != SUMBUS_TYPE_PROGRAM && type != SUMBUS_TYPE_AUX) bus->SetPropertyUInt32(L"SignalType", 0);
  // A change to PFL thus resets both the signal type and the bus number, and a change to aux
  // resets neither.
  if (type == SUMBUS_TYPE_PFL) bus->SetPropertyUInt32(L"BusNumber", 0);
}

// ---- texts

IFaderCh* TSumBus::GetCFSourceChannel() { return SumBusChannelOf(GetReferencedObject(L"CFSource")); }

std::wstring TSumBus::GetSourceLabel() {
  const std::int32_t type = GetBusType();
  if (type == SUMBUS_TYPE_CLEANFEED) {
    IFaderCh* channel = GetCFSourceChannel();
    // "(none)" stands only for a clean feed without a source channel. With a channel, the text is
    // its "Source" on a device whose "WizType" is 0 and empty on others.
    if (!channel) return L"(none)";
    IBaseDevice* device = GetDevice();
    IMPObject* model = device ? device->AsMPO() : nullptr;
    IMPObject* source = channel->AsMPO();
    if (!model || !source || model->AsPM()->GetPropertyUInt8(L"WizType") != 0) return std::wstring();
    return source->AsPM()->GetPropertyText(L"Source", nullptr, L"");
  }
  if (type < 0 || type > SUMBUS_TYPE_PFL) return std::wstring();
  // An aux bus whose number reads "3" gives "Aux 3".
  return Platform::FormatW(L"%s %s", TypeNameOf(type),
                           GetPropertyText(L"BusNumber", nullptr, L"").c_str());
}

std::wstring TSumBus::GetDescription(int) { return GetDescription(static_cast<ILogicID*>(nullptr)); }

// The text is built from an optional mixer name, the bus's own data and the label. With two
// mixers, a mixer named M1, signal type S, number 1, type T and label Main, the result is "M1.S 1
// (T): Main". When IsWizTypeOne answers true, the middle part and the colon drop out and it is
// "M1.Main".
std::wstring TSumBus::GetDescription(ILogicID* logicID) {
  IBaseDevice* device = GetDevice();
  const bool wizard = device && device->IsWizTypeOne();
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(mixerID_) : nullptr;
  const bool cleanFeed = GetBusType() == SUMBUS_TYPE_CLEANFEED;
  std::wstring text;
  if (mixer && device->GetVirtualMixers()->Size() > 1)
    text = Platform::FormatW(L"%s.", mixer->GetMixerName().c_str());
  if (!wizard) {
    if (cleanFeed) {
      text += GetPropertyText(L"BusType", nullptr, L"");
    } else {
      text += Platform::FormatW(L"%s %s (%s)", GetPropertyText(L"SignalType", nullptr, L"").c_str(),
                                GetPropertyText(L"BusNumber", nullptr, L"").c_str(),
                                GetPropertyText(L"BusType", nullptr, L"").c_str());
    }
  }
  const wchar_t* separator = wizard ? L"" : L": ";
  const std::wstring label = GetLabel()->GetText();
  if (!label.empty()) {
    text += separator + label;
  } else if (cleanFeed && mixer) {
    // An unlabelled clean feed borrows the name of its source channel; an unlabelled bus of
    // another type gets neither separator nor name.
    if (IFaderCh* channel = GetCFSourceChannel()) text += separator + channel->GetFaderChName();
  }
  IQRBClass* id = logicID ? logicID->AsClass() : nullptr;
  if (!id) return text;
  // The logic ID is matched by object identity, not by value, so two talk conditions with equal
  // contents are still told apart.
  if (id == GetPropertyObject(L"Talk1")) text += L".Talk 1 Condition";
  else if (id == GetPropertyObject(L"Talk2")) text += L".Talk 2 Condition";
  if (id == GetPropertyObject(L"Talk3")) text += L".Talk 3 Condition";
  else if (id == GetPropertyObject(L"Talk4")) text += L".Talk 4 Condition";
  return text;
}

bool TSumBus::GetSearchProperties(TObjectsList& list) {
  list.FromCommaText(
      L"MixerID, Label, LimiterOn, CFOutGainOff, Threshold, Release, CFSource, "
      L"SelectorList,Talk1, Talk2, Talk3, Talk4, BusNumber, BusFormat, SignalType, BusType, "
      L"Master_Pot");
  return true;
}

bool TSumBus::UsesChannelAsCleanFeed(IBlockObject* faderChannel) {
  IAudio* audio = SumBusAudioOf(this);
  IBOBaseVector* feeds = audio ? audio->GetCleanFeeds() : nullptr;
  if (!feeds || !faderChannel) return false;
  for (std::uint32_t i = 0; i < feeds->Size(); ++i) {
    auto* other = dynamic_cast<TSumBus*>(feeds->GetByIndex(i));
    // The bus itself is skipped, so asking about its own source answers true only if another clean
    // feed with the same mixer number uses that channel too.
    if (!other || other == this || other->mixerID_ != mixerID_) continue;
    if (other->GetReferencedObject(L"CFSource") == faderChannel) return true;
  }
  return false;
}

// ---- copy, stream, life

bool TSumBus::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSumBus*>(source);
  if (!other || other == this) return false;
  GetLabel()->Assign(other->GetLabel());
  for (const wchar_t* name : {L"BusFormat", L"BusNumber", L"BusType", L"SelectorList",
                              L"Master_Pot", L"Talk1", L"Talk2", L"Talk3", L"Talk4"})
    CopyIDProperty(this, other, name);
  // The options byte is copied whole, past the properties that show its bits, so the values cached
  // for them are refreshed next.
  options_ = other->options_;
  RefreshCachedValuesAt(&options_, sizeof(options_));
  SetPropertyInt8(L"Threshold", other->GetPropertyInt8(L"Threshold"));
  SetPropertyInt8(L"Release", other->GetPropertyInt8(L"Release"));
  FixData(nullptr);
  return true;
}

void TSumBus::DoIOProperty(TBlockFilter* filter, const wchar_t* name) {
  // A name without a property is passed over silently.
  if (IQRBProperty* property = GetProperty(name, false)) filter->DoIOProperty(property);
}

void TSumBus::DoIOObject(TBlockFilter* filter) {
  // The second pointer serves the "Values" group, while filter stays at hand for the flags, the
  // direction and the named child that follows the group.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  DoIOProperty(values, L"MixerID");
  values->DoIOValue(L"ObjectLabel", GetLabel());
  // The options go as one byte, so the properties for its single bits are not streamed by name.
  values->DoIOUInt8(L"Options", &options_);
  for (const wchar_t* name : {L"Threshold", L"Release", L"CFSource", L"SelectorList", L"Talk1",
                              L"Talk2", L"BusNumber", L"BusFormat", L"SignalType", L"BusType",
                              L"Master_Pot", L"Talk3", L"Talk4"})
    DoIOProperty(values, name);
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* list = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &list, AUDIOID_PROVIDERS_CHILD_ID);
  }
  // The rest brings a bus just read into step: the byte was filled directly, and the range must
  // match the type and format from the group.
  if (filter->GetDirection() != BF_DIR_READ) return;
  RefreshCachedValuesAt(&options_, sizeof(options_));
  // The type first: a range of type 0 keeps its format.
  if (IAudioIDProvider* first = GetAudioIDProvider(0)) {
    first->SetProviderType(ProviderTypeOf(GetBusType()));
    first->SetFormat(static_cast<std::uint8_t>(GetBusFormat()));
  }
}

void TSumBus::AfterRead(TBlockFilter* filter) {
  TMPXMLObject::AfterRead(filter);
  // The type text is not streamed, so it is rebuilt from the "BusType" that was read.
  RefreshTypeText();
}

void TSumBus::BeforeDelete() {
  // The range is released while the bus still has its type, and the base class's step comes last.
  // SetBusType returns at once for a clean feed, whose type follows from its list.
  if (IAudioIDProvider* first = GetAudioIDProvider(0)) first->Release();
  SetBusType(SUMBUS_TYPE_NONE);
  TMPXMLObject::BeforeDelete();
}

}  // namespace Mpd_ns
