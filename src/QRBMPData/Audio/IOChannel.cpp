/*
 * Models one channel of an I/O unit: ten small settings packed into two 16-bit words, a label, and
 * values worked out on request from the channel's audio range and hardware information. The packed
 * settings can be reached as properties or by name through the plain-field methods, so both bit
 * layouts must agree. Reading from a block filter replaces the words directly, then clears the
 * cached hardware pointers and refreshes the property caches. Most range-dependent answers start
 * at the first audio ID provider, and deletion clears the providers only after everything found
 * through them is gone.
 */
#include "QRBMPData/Audio/IOChannel.h"

#include <string>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// A maximum of 3 gives the two-bit type; every other argument gives the one-bit type with range 0
// to 1. Both are function statics, so all channels share them.
const ttyp& ChannelBits(std::uint8_t maximum) {
  static const ttyp one(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{1});
  static const ttyp three(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{3});
  return maximum == 3 ? three : one;
}

const ttyp& ChannelSigned8() {
  static const ttyp type(VT_I1, std::int8_t{0}, std::int8_t{-128}, std::int8_t{127});
  return type;
}

const ttyp& ChannelUnsigned8() {
  static const ttyp type(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  return type;
}

// The shared presentations are never changed; the description only takes them unqualified.
tpres* Shown(const tpres& presentation) { return const_cast<tpres*>(&presentation); }

// The hardware channel's own properties read through its property manager.
TQRBPropertyManager* HWValuesOf(Hwinfo_ns::IHWChannel* channel) {
  // Either step may be missing, so callers must expect null and supply their own fallback value.
  Hwinfo_ns::IHWInfo* info = channel ? channel->GetInfo() : nullptr;
  return info ? info->GetPropertyManager() : nullptr;
}

}  // namespace

// The class-info argument is not used here: the constructor sets the class info itself.
IQRBClass* CreateIOChannel(IBlockObject* parent, TQRBClassInfo*&) { return new TIOChannel(parent); }

TIOChannel::TIOChannel(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING), TSignalProvidingObject(this, nullptr, 0) {
  SetClassInfo(&CLSID_TIOChannel);
  // A project holds tens of thousands of channels, rarely looked up by name: each is found
  // through its unit's entry in the name map rather than by one of its own.
  SetFoundThroughAncestor();
  SetUniqueNamePrefix(L"IOCHANNEL");
  RegisterProperties();
}

TIOChannel::~TIOChannel() {
  // The on-demand table goes first, then the properties that exist are removed from the front:
  // index 0 is taken each time because the list shrinks under the loop.
  DropOnDemand();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// Builds the descriptions for this one channel: storage pointers, getters and callbacks all carry
// this object's address, so the result must not be used for another channel. The packed settings
// name a word, a bit offset and a bit count; the computed ones have no storage and answer through
// a getter.
void TIOChannel::MakeDescriptions(std::vector<TQRBPropertyInfoTypesEx>& out) {
  // Pairs a getter with an empty setter, which leaves the value without a way to be written.
  auto getter = [this](TQRBGetterFunction function, const TQRBVarParam& params = TQRBVarParam()) {
    return tacc(TQRBGetter{function, this}, params, TQRBSetter{}, TQRBVarParam());
  };
  const tacc label(TQRBChangeCallback{&TIOChannel::BeforeLabelChange, this},
                   TQRBChangeCallback{&TIOChannel::AfterLabelChange, this});
  const tacc portLabel = getter(&TIOChannel::GetPortLabelValue);
  const tacc format = getter(&TIOChannel::GetFormatText);
  const tacc hwLabel = getter(&TIOChannel::GetHWLabelValue);
  const tacc source = getter(&TIOChannel::GetSourceText);
  // The two parameters are the hardware property's name and its width in bits; GetHWChannelNumber
  // takes them back as parameters 0 and 1.
  const tacc ioType = getter(&TIOChannel::GetHWChannelNumber,
                             TQRBVarParam(TQRBPropertyData(std::wstring(L"IOType")),
                                          TQRBPropertyData(std::int32_t{8})));
  const tacc assoc = getter(&TIOChannel::GetHWChannelNumber,
                            TQRBVarParam(TQRBPropertyData(std::wstring(L"Assoc")),
                                         TQRBPropertyData(std::int32_t{16})));
  const tacc chGroup = getter(&TIOChannel::GetHWChannelNumber,
                              TQRBVarParam(TQRBPropertyData(std::wstring(L"ChGroup")),
                                           TQRBPropertyData(std::int32_t{8})));
  const tacc audioFormat = getter(&TIOChannel::GetAudioFormatValue);
  // The one computed value here that also has a setter.
  const tacc subscription(TQRBGetter{&TIOChannel::GetSubscription, this}, TQRBVarParam(),
                          TQRBSetter{&TIOChannel::SetSubscription, this}, TQRBVarParam());
  // Bit layout example: data_ = 0xFA86 means Dither 2 (bits 0 and 1), AES 1 (bit 2), P48V 1 (bit
  // 7) and Headroom -6 (high byte 0xFA). Any move of a bit here must be repeated in
  // kIOChannelPlainFields.
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", TypeObjectLabel, tstor(static_cast<IQRBClass*>(TMPObject::GetLabel())), label,
       &tpresPlain},
      {L"Dither", ChannelBits(3), tstor(&data_, 0, 2), taccReadWrite, Shown(PresDither)},
      {L"AES", ChannelBits(1), tstor(&data_, 2, 1), taccReadWrite, Shown(PresDM)},
      {L"FixedCh", ChannelBits(1), tstor(&data_, 3, 1), taccReadWrite, Shown(PresGPI)},
      {L"OutputMode", ChannelBits(1), tstor(&data_, 4, 1), taccReadWrite, Shown(PresOM)},
      {L"SRC", ChannelBits(1), tstor(&data_, 5, 1), taccReadWrite, Shown(PresGPI)},
      {L"DirectACI", ChannelBits(1), tstor(&data_, 6, 1), taccReadWrite, Shown(PresGPI)},
      {L"P48V", ChannelBits(1), tstor(&data_, 7, 1), taccReadWrite, Shown(PresGPI)},
      {L"Headroom", ChannelSigned8(), tstor(&data_, 8, 8), taccReadWrite, &tpresPlain},
      {L"MaxLevel", ChannelSigned8(), tstor(&data2_, 0, 8), taccReadWrite, &tpresPlain},
      {L"AudioGroup", ChannelUnsigned8(), tstor(&data2_, 8, 8), taccReadWrite, &tpresPlain},
      {L"PortLabel", ttypString127, tstorNone, portLabel, &tpresPlain},
      {L"Format", ttypString127, tstorNone, format, &tpresPlain},
      {L"HWLabel", ttypString127, tstorNone, hwLabel, &tpresPlain},
      {L"Source", ttypString127, tstorNone, source, &tpresPlain},
      {L"IOType", ttypUInt32, tstorNone, ioType, &tpresPlain},
      {L"ASSOC", ttypUInt32, tstorNone, assoc, &tpresPlain},
      {L"ChGroup", ttypUInt32, tstorNone, chGroup, &tpresPlain},
      {L"AudioFormat", ttypUInt32, tstorNone, audioFormat, Shown(PresAudioFormat)},
      {L"DefaultSubscr", ttypString127, tstorNone, subscription, &tpresPlain},
  };
  out.reserve(std::size(d));
  for (TQRBPropertyInfoTypesEx& description : d) out.push_back(std::move(description));
}

namespace {

// The channel's plain fields as its properties describe them: word 0 is data_, 1 data2_.
struct TIOChannelPlainField {
  const wchar_t* name;
  std::uint8_t word;
  // Position of the field's lowest bit, counted from bit 0 of its word.
  std::uint8_t offset;
  std::uint8_t size;
  // A signed field is held in two's complement within its own bits, so its top bit is the sign.
  bool isSigned;
};
// Must match the storage columns in MakeDescriptions by offset, size and sign; otherwise a
// property and a plain-field call of the same name would touch different bits.
constexpr TIOChannelPlainField kIOChannelPlainFields[] = {
    {L"Dither", 0, 0, 2, false},     {L"AES", 0, 2, 1, false},      {L"FixedCh", 0, 3, 1, false},
    {L"OutputMode", 0, 4, 1, false}, {L"SRC", 0, 5, 1, false},      {L"DirectACI", 0, 6, 1, false},
    {L"P48V", 0, 7, 1, false},       {L"Headroom", 0, 8, 8, true},  {L"MaxLevel", 1, 0, 8, true},
    {L"AudioGroup", 1, 8, 8, false},
};

// The match ignores case. The name must not be null; callers test that before they come here.
const TIOChannelPlainField* IOChannelPlainField(const wchar_t* name) {
  for (const TIOChannelPlainField& field : kIOChannelPlainFields)
    if (Platform::CompareNoCase(name, field.name) == 0) return &field;
  return nullptr;
}

}  // namespace

// Tells whether the named field exists and can hold the value without losing bits. A null or
// unknown name gives false.
bool TIOChannel::PlainFieldHolds(const wchar_t* name, std::int32_t value) const {
  const TIOChannelPlainField* field = name ? IOChannelPlainField(name) : nullptr;
  if (!field) return false;
  // An n-bit signed field runs from -2^(n-1) to 2^(n-1)-1, an unsigned one from 0 to 2^n-1:
  // Headroom takes -128 to 127, Dither 0 to 3, AES 0 or 1.
  const std::int32_t low = field->isSigned ? -(1 << (field->size - 1)) : 0;
  const std::int32_t high = field->isSigned ? (1 << (field->size - 1)) - 1 : (1 << field->size) - 1;
  return value >= low && value <= high;
}

// Refuses an unknown name or an out-of-range value and leaves the words untouched. It writes the
// word itself, without going through the property's accessors.
bool TIOChannel::SetPlainField(const wchar_t* name, std::int32_t value) {
  if (!PlainFieldHolds(name, value)) return false;
  // Cannot be null: PlainFieldHolds has already found the same name.
  const TIOChannelPlainField* field = IOChannelPlainField(name);
  std::uint16_t& word = field->word == 0 ? data_ : data2_;
  // Headroom set to -6: the mask is 0xFF << 8 = 0xFF00, and the value shifted as unsigned is
  // 0xFFFFFA00, masked to 0xFA00. The low byte with the other seven settings stays as it was.
  // Without the mask, a negative value's sign bits would spill past the field.
  const auto mask = static_cast<std::uint16_t>(((1u << field->size) - 1) << field->offset);
  word = static_cast<std::uint16_t>((word & ~mask) |
                                    ((static_cast<std::uint32_t>(value) << field->offset) & mask));
  return true;
}

// On a null or unknown name it returns false and does not write to value.
bool TIOChannel::GetPlainField(const wchar_t* name, std::int32_t& value) const {
  const TIOChannelPlainField* field = name ? IOChannelPlainField(name) : nullptr;
  if (!field) return false;
  const std::uint16_t word = field->word == 0 ? data_ : data2_;
  const std::uint32_t bits = (word >> field->offset) & ((1u << field->size) - 1);
  // Restores the sign by hand, since the extracted bits are unsigned: 0xFA is 250 with bit 7 set,
  // so the result is 250 - 256 = -6. With bit 7 clear, the bits are the value.
  value = field->isSigned && (bits & (1u << (field->size - 1)))
              ? static_cast<std::int32_t>(bits) - (1 << field->size)
              : static_cast<std::int32_t>(bits);
  return true;
}

void TIOChannel::RegisterProperties() {
  // What a channel registers is the same for every channel but the object it is for.
  static const TQRBClassDescriptions table(
      this, this, +[](void* channel) {
        // Captures nothing, because the static table outlives the channel that happened to create
        // it. The channel comes in as the argument, so each table points at its own channel's
        // fields.
        std::vector<TQRBPropertyInfoTypesEx> made;
        static_cast<TIOChannel*>(channel)->MakeDescriptions(made);
        return made;
      });
  // A project holds many channels, most of whose tables nobody asks for: each is made when it
  // is first used, from the fields as they are then.
  table.AddOnDemandTo(*this, this);
  // Written straight to the words, past the property accessors, which is why the caches over them
  // are refreshed afterwards.
  data_ = 0;
  data2_ = 0;
  // Only the fields of the two words: a channel not yet given its range has no signal, so each
  // computed value's getter finds nothing and its cache keeps what it holds.
  RefreshCachedValuesAt(&data_, sizeof data_);
  RefreshCachedValuesAt(&data2_, sizeof data2_);
}

// ---- block

void TIOChannel::DoIOObject(TBlockFilter* filter) {
  if (filter->GetDirection() == BF_DIR_WRITE) {
    // The label's text and the list of ranges lie apart from the channel, out of the caches:
    // asked for together, their memory comes at once rather than one after the other.
    __builtin_prefetch(TMPObject::GetLabel()->TextRef().data());
    PrefetchObjectLines(GetProviderList(), 256);
  }
  // BeginIO and EndIO work on this separate variable; filter stays as passed in for the flag,
  // child and direction steps below.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"ObjectLabel", TMPObject::GetLabel());
  // The whole words are stored, not single settings, so moving a bit in the layout would change
  // what existing data means.
  values->DoIOUInt16(L"Data", &data_);
  values->DoIOUInt16(L"Data2", &data2_);
  EndIO(values);
  // The range list is a named child with a fixed child ID; a filter that skips named children
  // leaves it out, in both directions.
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* list = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &list, AUDIOID_PROVIDERS_CHILD_ID);
  }
  if (filter->GetDirection() == BF_DIR_READ) {
    // The hardware pointers may belong to the state before the read, so they are dropped before
    // any value is refreshed.
    ClearCaches();
    // Only the fields of the two words read: the computed values ask the part's signals, and
    // each answers from the part when it is read.
    RefreshCachedValuesAt(&data_, sizeof data_);
    RefreshCachedValuesAt(&data2_, sizeof data2_);
  }
}

// ---- the channel's range and its place in the unit

IAudioIDProvider* TIOChannel::GetChannelProvider() { return GetAudioIDProvider(0); }

// Looks the range up in the unit, reached as the parent of the channel's parent list. Gives null
// without a list, a unit, a range or a match.
IBlockObject* TIOChannel::GetIDProviderFor(IAudioAddr* range) {
  IBlockObject* vector = GetParent();
  auto* unit = Qrbutil_ns::InterfaceCast<ISignalProvidingObject>(vector ? vector->GetParent() : nullptr);
  IAudioIDProvider* found = unit && range ? unit->FindAudioIDProvider(range) : nullptr;
  return found ? found->AsBlockObject() : nullptr;
}

bool TIOChannel::HasUnitProvider() {
  // Casting a null provider yields null, so a channel without a range simply answers false.
  auto* range = dynamic_cast<IAudioAddr*>(GetChannelProvider());
  return range && GetIDProviderFor(range) != nullptr;
}

// Never fails: without a provider, or without an ID for the sub-channel, the caller gets ID 0
// bound to the project.
TAudioID TIOChannel::GetAudioID(std::uint32_t subChannel) {
  IAudioIDProvider* provider = GetChannelProvider();
  IAudioID* id = provider ? provider->GetAudioID(subChannel) : nullptr;
  if (id) return TAudioID(id);
  return TAudioID(GetProject(), 0u);
}

// The first argument is ignored; the index alone picks the sub-channel. Unlike the overload above,
// this one can return null.
IAudioID* TIOChannel::GetAudioID(std::uint32_t, std::uint32_t index) {
  IAudioIDProvider* provider = GetChannelProvider();
  return provider ? provider->GetAudioID(index) : nullptr;
}

IIOUnit* TIOChannel::Unit() {
  // A unit's channel sits in the unit's channel list; the walk up is for channels held elsewhere.
  IBlockObject* vector = GetParent();
  if (auto* unit = Qrbutil_ns::InterfaceCast<IIOUnit>(vector ? vector->GetParent() : nullptr))
    return unit;
  return GetIOUnit();
}

// ---- texts

std::wstring TIOChannel::GetTypeName() {
  // The direction comes from the range, so a channel without one has an empty type name.
  IAudioIDProvider* provider = GetChannelProvider();
  if (!provider) return std::wstring();
  return provider->IsOutput() ? L"OUT" : L"IN";
}

std::wstring TIOChannel::GetDescriptionText(bool withPath) {
  const std::wstring label = TMPObject::GetLabel()->GetText();
  if (!withPath) return label;
  return UnitText() + L"." + label;
}

std::wstring TIOChannel::UnitText() {
  // Needs the concrete TIOUnit for its description; any other kind of unit, or none, gives an
  // empty text.
  auto* unit = dynamic_cast<TIOUnit*>(Unit());
  return unit ? unit->GetDescriptionText(true) : std::wstring();
}

std::wstring TIOChannel::GetDescription(int) { return GetDescriptionText(false); }

bool TIOChannel::GetSearchProperties(TObjectsList& list) {
  list.FromCommaText(L"Dither, AES, OutputMode, SRC, P48V");
  return true;
}

// ---- computed properties

bool TIOChannel::GetHWChannelNumber(void* self, TQRBPropertyData& out,
                                    const TQRBVarParam& params) {
  // Property callbacks are static, so the channel arrives as the untyped self pointer given when
  // the description was made.
  auto* channel = static_cast<TIOChannel*>(self);
  TQRBPropertyManager* values = HWValuesOf(channel->GetChannelInfo(false));
  const std::wstring name = params.GetParam(0).GetText();
  IQRBProperty* property = values ? values->GetProperty(name.c_str(), false) : nullptr;
  // Missing hardware information and an unknown property name end alike: the output is 0 and the
  // return value is false.
  if (!property) {
    out = TQRBPropertyData(std::uint32_t{0});
    return false;
  }
  TQRBPropertyData data;
  property->GetValue(data);
  // Only a width parameter of 16 reads the value as 16 bits, as for "Assoc"; every other width
  // reads 8 bits. Both are widened to 32 bits to fit the property's type.
  const std::uint32_t value =
      params.GetParam(1).ToInt32() == 16 ? std::uint32_t{data.ToUInt16()} : data.ToUInt8();
  out = TQRBPropertyData(value);
  return true;
}

// Reads the same hardware value as the "IOType" property, but directly, with 0 when there is none.
std::int32_t TIOChannel::GetIOType() {
  TQRBPropertyManager* values = HWValuesOf(GetChannelInfo(false));
  return values ? values->GetOwnPropertyUInt8(L"IOType", 0) : 0;
}

bool TIOChannel::GetAudioFormatValue(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  IAudioIDProvider* provider = static_cast<TIOChannel*>(self)->GetChannelProvider();
  // Without a range the output is still set, to 0, and false is returned.
  out = TQRBPropertyData(provider ? provider->GetFormat() : std::uint32_t{0});
  return provider != nullptr;
}

bool TIOChannel::GetFormatText(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  auto* channel = static_cast<TIOChannel*>(self);
  IAudioIDProvider* provider = channel->GetChannelProvider();
  Hwinfo_ns::IHWInfoDB* database = channel->GetHWInfoDB();
  // Here a failure leaves the output as it was, unlike the numeric getters, which set 0.
  if (!provider || !database) return false;
  // Two lookups: the format number becomes a define name in the "AUDIOFORMAT" group, and that name
  // becomes the displayed text.
  out = TQRBPropertyData(
      database->GetText(database->GetDefineName(L"AUDIOFORMAT", provider->GetFormat())));
  return true;
}

// ---- hardware-information update and deletion

void TIOChannel::ClearCaches() {
  // All three pointers are cleared under one lock, so other holders of that lock cannot find only
  // some of them reset.
  Qrbutil_ns::TBAutoLock lock(GetLockObject(), true, "TIOChannel::ClearCaches");
  channelInfo0_ = nullptr;
  channelInfo1_ = nullptr;
  signalInfo_ = nullptr;
}

// The arguments do not matter: any update drops all the cached pointers.
bool TIOChannel::DoHWInfoUpdate(std::uint32_t, std::uint32_t) {
  ClearCaches();
  return true;
}

// Removes what the device's audio part keeps for this channel. The order matters: the notification
// goes out while the channel is still whole, and the routing and stream lookups come before the
// providers are cleared.
void TIOChannel::BeforeDelete() {
  ProjectChangeNotification(GetProject(), NOTIFY_CHANNEL_DELETED, static_cast<IBlockObject*>(this));
  IBaseDevice* device = GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  auto drop = [&](IBOBaseVector* vector, IBlockObject* element, const wchar_t* label) {
    // A missing list or element is normal, for example a channel with no routing, and is skipped.
    if (!vector || !element) return;
    // The list must be recorded before the element is deleted, or the undo state would already
    // lack it.
    if (IQRBUndoRecorder* undo = GetUndoManager())
      undo->SaveObject(dynamic_cast<IBlockObject*>(vector), label, L"", L"");
    vector->DeleteObject(vector->GetByID(element->GetID()));
  };
  IBOBaseVector* routings = audio ? audio->GetOutputRoutings() : nullptr;
  auto routingOf = [&](std::uint32_t subChannel) -> IBlockObject* {
    IOutputRouting* routing = GetSubChannelOutputRouting(subChannel, -1);
    return routing ? routing->AsBO() : nullptr;
  };
  drop(routings, routingOf(0), L"Delete SubChannel(0) Output-Routing");
  // A stereo range has a second sub-channel with a routing of its own; for any other format only
  // sub-channel 0 is handled. The format is read from the audio ID, so the range must still exist
  // here.
  if (GetAudioID(0).GetFormat() == AUDIOFMT_STEREO)
    drop(routings, routingOf(1), L"Delete SubChannel(1) Output-Routing");
  // Looked up for sub-channel 0 only, in stereo too.
  IAES67StreamConfig* config = GetSubChannelAES67Config(0, -1);
  drop(audio ? audio->GetAES67StreamConfigs() : nullptr, config ? config->AsMPO()->AsBO() : nullptr,
       L"Delete SubChannel(0) AES Stream Config");
  // Last, because the stereo test above still asks the first provider for its audio ID.
  if (IAudioIDProviders* providers = GetAudioIDProviders()) providers->Clear();
}

}  // namespace Mpd_ns
