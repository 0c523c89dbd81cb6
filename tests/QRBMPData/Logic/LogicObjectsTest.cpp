// The logic container of a real network device of the sample database and the logic objects it
// holds (logic functions, delays, clock logics, scripts), the project's logic monitor with its
// sets, and mixer timers: the provider list and the tree, the priority units, the fields each
// class streams, round trips in every format, values-only mode, copies and deletions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/UndoManager.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Logic/LevelDetect.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicMonitor.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/MixerTimer.h"
#include "QRBMPData/Logic/Script.h"
#include "support/MixerStandIn.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;

namespace {

// Tests build a project with a sample device, fill its logic container and look at it from three
// sides: through the object interfaces, through the field names a recording filter collects, and
// through streams in five formats. LogicDeviceScope makes project and device, TLogicSample adds a
// fixed set of linked objects, and Fields, FieldValue, XMLText and LogicText turn objects into
// text that can be compared. A round trip writes with one filter from FilterFor, lets that filter
// end, then reads the bytes into a fresh object with a second filter of the same format. Tests
// using TLogicSample check its logic pointer first, because its other pointers stay null without a
// container.
enum class TFormat { Binary, Binary32, BigBinary, XML, JSON };
// The round-trip tests loop over this array, so a format added to the enum is tested once it is
// listed here and has a case in FilterFor and NameOf.
constexpr TFormat kAllFormats[] = {TFormat::Binary, TFormat::Binary32, TFormat::BigBinary,
                                   TFormat::XML, TFormat::JSON};
// Writers and readers get the same flags, so a difference after a round trip can't come from
// different filter settings. The recording filter doesn't use this value; its flags come from the
// caller of Fields.
constexpr std::uint32_t kFlags = 0x42;

// The caller owns the filter, while the stream and the version record are borrowed and have to
// outlive it. A test hands the same version record to the writer and the reader of a round trip.
std::unique_ptr<TBlockFilter> FilterFor(TFormat format, Platform::Stream* stream,
                                        TBlockFilterVersion* versions) {
  switch (format) {
    case TFormat::Binary: return std::make_unique<TBinaryFilter>(stream, kFlags, versions);
    case TFormat::Binary32: return std::make_unique<TBinaryFilter32>(stream, kFlags, versions);
    case TFormat::BigBinary: return std::make_unique<TBigBinaryFilter>(stream, kFlags, versions);
    case TFormat::XML: return std::make_unique<TXMLFilter>(stream, kFlags, versions);
    case TFormat::JSON: return std::make_unique<TJSONFilter>(stream, kFlags, versions);
  }
  // Reached by a value outside the enum alone, since the switch returns for the five named ones.
  return nullptr;
}

// The name goes into SCOPED_TRACE, so a failure inside a format loop tells which format it belongs
// to.
const char* NameOf(TFormat format) {
  switch (format) {
    case TFormat::Binary: return "binary";
    case TFormat::Binary32: return "32-bit binary";
    case TFormat::BigBinary: return "big binary";
    case TFormat::XML: return "XML";
    case TFormat::JSON: return "JSON";
  }
  return "";
}

// Null comes back for a null device and also for a container that isn't a TLogic, so one null
// check in a test covers both.
TLogic* LogicOf(IBaseDevice* device) {
  return device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
}

// A new element with the next free ID, as the editors give one.
template <typename T>
T* Add(IBOBaseVector* vector) {
  // The search runs before the insertion, so it can't meet the new element itself. It fills gaps:
  // with IDs 1, 2 and 4 in the list the new element gets 3.
  std::uint32_t id = 1;
  while (vector->GetByID(id)) ++id;
  // With -1 the element goes to the end of the list; tests rely on this when they fetch objects by
  // index in the order they were added.
  IBlockObject* made = vector->InsertNew(-1);
  // A failed insertion skips the ID and gives null. Null also comes back if the list makes
  // elements of another class than T, although the element is then in the list.
  if (made) made->SetID(id, 0);
  return dynamic_cast<T*>(made);
}

// Returns null past the end as well as for an element of another class. Loops use that as their
// end condition, so they need no size of their own.
template <typename T>
T* At(IBOBaseVector* vector, std::uint32_t index) {
  return index < vector->Size() ? dynamic_cast<T*>(vector->GetByIndex(index)) : nullptr;
}

// Works on its own copy of the text, so callers can pass a recorded name without changing it.
std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

std::vector<std::wstring> Upper(std::vector<std::wstring> names) {
  for (std::wstring& name : names) name = Upper(name);
  return names;
}

// The names an object writes, in order (blocks, lists and values; the recording filter names
// properties in upper case, so all are compared so).
std::vector<std::wstring> Fields(IBlockObject* object, std::uint32_t flags = 0) {
  // With flags 0 the object writes everything; BF_MODE_SKIP_NAMED_CHILDREN gives the values-only
  // form. No stream is involved, the filter just records the calls made on it.
  RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"Object", object);
  std::vector<std::wstring> names;
  // Closing operations carry no field and are dropped. Depth 0 is the object itself under the name
  // "Object" given above, so the result starts with the object's first own field or block.
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if (op.kind != OpKind::EndBO && op.kind != OpKind::EndSubBlock &&
        op.kind != OpKind::ExpectListEnd && op.depth > 0)
      names.push_back(Upper(op.name));
  return names;
}

std::wstring FieldValue(IBlockObject* object, const std::wstring& name) {
  RecordingFilter filter(BF_DIR_WRITE, 0);
  filter.Write(L"Object", object);
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if (Upper(op.name) == Upper(name)) return op.value;
  return L"<none>";
}

// The object as the XML filter writes it.
std::string XMLText(IBlockObject* object) {
  Platform::MemoryStream stream;
  {
    // The filter lives in an inner block so that it has ended, and written whatever it writes at
    // its end, before the bytes are read.
    TXMLFilter filter(&stream, kFlags, nullptr);
    filter.Write(L"Object", object);
  }
  // The document is UTF-16: its ASCII names read without the zero bytes.
  std::string text;
  // Dropping the zero bytes turns the pair 3C 00 into "<", which is enough to search for tag
  // names. Characters beyond ASCII would not survive this, so the result suits searching for tags,
  // not comparing labels.
  for (std::uint8_t byte : stream.Bytes())
    if (byte != 0) text += static_cast<char>(byte);
  return text;
}

// The logic objects of one device: two functions (the second ANDs and takes part in
// interlock, sourcing the first), a delay on the second function, a clock logic from 08:30:15 on
// Monday and Friday, a script with ID 3 labelled "Door bell".
struct TLogicSample {
  // Leaves the object pointers null when the device has no TLogic, which is why tests assert on
  // `logic` before using the rest.
  explicit TLogicSample(IBaseDevice* device) : logic(LogicOf(device)) {
    if (!logic) return;
    first = Add<TLogicFct>(logic->GetLogicFcts());
    second = Add<TLogicFct>(logic->GetLogicFcts());
    first->SetLabel(L"Door open");
    second->SetLabel(L"Door lock");
    // "And" contributes 0x80 and "InterlockOn" 0x40 to one flags byte, so this function's flags
    // are 0xC0. The JSON round trip compares exactly that number.
    second->SetPropertyUInt8(L"And", 1);
    second->SetPropertyUInt8(L"InterlockOn", 1);
    second->SetPropertyUInt8(L"InterlockBus", 4);
    // SetSourceID fills an existing slot and refuses an index past the end, so the slots are made
    // first. Slot 1 keeps the value it was made with, so the streams also carry a source that was
    // never set.
    second->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
    second->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
    second->SetSourceID(0, first->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue());
    delay = Add<TLogicDelay>(logic->GetLogicDelays());
    delay->SetLabel(L"Bell delay");
    delay->SetPropertyUInt16(L"TriggerDelay", 25);
    // Ties the delay to the second function. The deletion test depends on this link: deleting that
    // function has to clear it, and the undo has to restore it.
    GetLogicIDProperty(delay, L"Source")
        ->AssignFrom(static_cast<ILogicID*>(second->GetLogicProvider(0, 0)->GetFirstLogicID()));
    clock = Add<TClockLogic>(logic->GetClockLogics());
    clock->SetLabel(L"Morning");
    clock->SetPropertyUInt32(L"StartTime", 8 * 3600 + 30 * 60 + 15);
    // Each day is one bit counted from Monday: 1 is Monday and 16, the fifth bit, is Friday.
    // Together they are 17, or 0x11.
    clock->SetPropertyUInt32(L"StartDays", 1 + 16);
    clock->SetPropertyUInt32(L"StopTime", 9 * 3600);
    script = Add<TScript>(logic->GetScripts());
    // Replaces the ID that Add chose. It is set before the label, because the firmware label is
    // built from both and should begin with 3.
    script->SetID(3, 0);
    script->SetLabel(L"Door bell");
    script->SetPropertyText(L"Script", L"ring()");
    // Has to follow the script text, since changing the text sets "Tested" back to 0.
    script->SetPropertyUInt8(L"Tested", 1);
  }
  TLogic* logic;
  TLogicFct* first = nullptr;
  TLogicFct* second = nullptr;
  TLogicDelay* delay = nullptr;
  TClockLogic* clock = nullptr;
  TScript* script = nullptr;
};

// What of the device's logic objects a round trip must keep, one line each.
std::wstring LogicText(IBaseDevice* device, bool addresses = true) {
  TLogic* logic = LogicOf(device);
  if (!logic) return L"<no logic>";
  std::wstring text;
  // Writes the object's name and then each property as name=value. A property the object doesn't
  // have shows as "?", so losing one still changes the text.
  const auto line = [&](IMPObject* object, std::initializer_list<const wchar_t*> names) {
    text += object->AsEO()->GetName() + L":";
    for (const wchar_t* name : names)
      text += std::wstring(L" ") + name + L"=" + object->AsPM()->GetPropertyText(name, nullptr, L"?");
    text += L"\n";
  };
  // Addresses are part of the text by default, so a round trip that allocates new ones instead of
  // keeping the old ones is noticed.
  if (addresses)
    text += Platform::FormatW(L"system block %u\n", logic->GetSystemFunctionBlock()->GetBase());
  for (std::uint32_t i = 0; TLogicFct* f = At<TLogicFct>(logic->GetLogicFcts(), i); ++i) {
    line(f, {L"Label", L"InterlockBus", L"InterlockOn", L"And"});
    if (addresses) text += Platform::FormatW(L"  at %u", f->GetLogicProvider(0, 0)->GetBase());
    // With addresses the full source value is printed; without them just 1 or 0, for whether the
    // source has an address at all.
    for (std::uint32_t s = 0; TLogicID* id = f->Sources().At(s); ++s)
      text += Platform::FormatW(L" source %08X (%s)", addresses ? id->GetValue() : id->GetAddress() != 0,
                                id->GetName().c_str());
    text += L"\n";
  }
  for (std::uint32_t i = 0; TLogicDelay* d = At<TLogicDelay>(logic->GetLogicDelays(), i); ++i)
    line(d, {L"Label", L"TriggerDelay", L"ImpulseLength", L"AndWithSource"});
  for (std::uint32_t i = 0; TClockLogic* c = At<TClockLogic>(logic->GetClockLogics(), i); ++i) {
    line(c, {L"Label", L"StartTime", L"StartDays", L"StopTime", L"StopDays"});
    // The packed words are printed beside the single properties, so a wrong split between days and
    // time shows up even if both properties look plausible.
    text += Platform::FormatW(L"  words %08X %08X\n", c->GetStartWord(), c->GetStopWord());
  }
  for (std::uint32_t i = 0; TScript* s = At<TScript>(logic->GetScripts(), i); ++i)
    line(s, {L"Label", L"Script", L"Tested", L"FWLabel"});
  return text;
}

struct LogicDeviceScope {
  // `s` must stay declared before `device`: members are made in the order of their declaration,
  // and this initialiser already calls `s`.
  LogicDeviceScope() : device(s.AddSampleDevice(L"Hall")) {}
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
};

}  // namespace

// Addresses are checked relative to the block's base, because the base itself comes from the
// device's allocation and is only required not to be 0.
TEST(LogicContainer, ADeviceOwnsItsSystemFunctionsInOrderAndAChannelOffSignalOfItsOwn) {
  LogicDeviceScope scope;
  TLogic* logic = LogicOf(scope.device);
  ASSERT_NE(logic, nullptr) << "the device has no real logic container";
  EXPECT_EQ(logic->GetID(), 7u);
  EXPECT_EQ(logic->GetDescriptionText(), L"Logic");
  EXPECT_FALSE(logic->CanBeTagged());
  // The kind argument 1 asks for whole blocks and 0 for single signals. The block lookup below
  // passes index 5 although there is one block, and still has to get that block.
  ASSERT_EQ(logic->GetLogicProviderCount(1), 1u);
  ILogicProviderID* block = logic->GetLogicProvider(5, 1);
  ASSERT_EQ(block, logic->GetSystemFunctionBlock());
  EXPECT_EQ(block->GetLength(), 30);
  EXPECT_EQ(block->GetType(), 9);
  const std::uint16_t base = block->GetBase();
  EXPECT_NE(base, 0);
  // Indexes 0 to 27 are signals inside the block and index 28 is the channel-off signal. The block
  // is 30 addresses long, so its offsets 28 and 29 have no single provider in this list.
  ASSERT_EQ(logic->GetLogicProviderCount(0), 29u);
  // Index 19 is system function 20 ("48 kHz"), index 20 function 19 ("44.1 kHz").
  for (std::uint32_t index = 0; index < 28; ++index) {
    SCOPED_TRACE(index);
    const std::uint32_t offset = index == 19 ? 20 : index == 20 ? 19 : index;
    ILogicProviderID* provider = logic->GetLogicProvider(index, 0);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetType(), 9);
    EXPECT_EQ(provider->GetOffset(), offset);
    EXPECT_EQ(provider->GetFirstAddress(), base + offset);
  }
  ILogicProviderID* channelOff = logic->GetLogicProvider(28, 0);
  ASSERT_NE(channelOff, nullptr);
  EXPECT_EQ(channelOff->GetType(), 25);
  EXPECT_EQ(channelOff->GetLength(), 1);
  // The channel-off signal has an allocation of its own and may lie on either side of the block.
  // With a base of 100, the addresses 100 to 129 would fail, while 99 or 130 would pass.
  EXPECT_TRUE(channelOff->GetFirstAddress() < base || channelOff->GetFirstAddress() >= base + 30);
  EXPECT_EQ(logic->GetLogicProvider(29, 0), nullptr);
  // The device answers for its container.
  EXPECT_EQ(scope.device->GetLogicProvider(28, 0), channelOff);
}

// Emptying the script's text takes one node out of the middle. The control links then move from
// index 7 to 6 and the scripts from 8 to 7, while the six lists before them keep their places.
TEST(LogicContainer, TheTreeShowsTheLuaScriptBeforeTheControlLinksWhileItHasAText) {
  LogicDeviceScope scope;
  TLogic* logic = LogicOf(scope.device);
  ASSERT_NE(logic, nullptr);
  IMPObject* lua = logic->GetScriptLUA();
  ASSERT_NE(lua, nullptr) << "the container made no Lua script object";
  EXPECT_EQ(lua->AsBO()->GetID(), 11u);
  // The array holds the expected order of the first six nodes. Comparing pointers shows that the
  // tree hands out the lists themselves.
  const IBlockObject* lists[] = {logic->GetLogicFcts()->GetBlockObject(),
                                 logic->GetLevelDetects()->GetBlockObject(),
                                 logic->GetLogicDelays()->GetBlockObject(),
                                 logic->GetClockLogics()->GetBlockObject(),
                                 logic->GetSelectorLogics()->GetBlockObject(),
                                 logic->GetPotControls()->GetBlockObject()};
  // A new script holds its starting text, so the node shows.
  // The scripts come last: a user reaches their frame through their row.
  ASSERT_EQ(logic->GetTreeChildCount(), 9u);
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(logic->GetTreeChild(i), lists[i]) << i;
  EXPECT_EQ(logic->GetTreeChild(6), lua->AsBO());
  EXPECT_EQ(logic->GetTreeChild(7), logic->GetControlLinks()->GetBlockObject());
  EXPECT_EQ(logic->GetTreeChild(8), logic->GetScripts()->GetBlockObject());
  // Without a text and outside developer mode: six lists, the control links and the scripts.
  lua->AsPM()->SetPropertyText(L"Script", L"");
  ASSERT_EQ(logic->GetTreeChildCount(), 8u);
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(logic->GetTreeChild(i), lists[i]) << i;
  EXPECT_EQ(logic->GetTreeChild(6), logic->GetControlLinks()->GetBlockObject());
  EXPECT_EQ(logic->GetTreeChild(7), logic->GetScripts()->GetBlockObject());
  // Index 8 was the scripts' node a moment ago; with eight children it is past the end and has to
  // give null.
  EXPECT_EQ(logic->GetTreeChild(8), nullptr);
}

TEST(LogicContainer, PriorityUnitsCountTwoForAnUnprioritisedFunctionWhereTheCoreAllowsIt) {
  // One function of three is prioritised. Where the core allows it, that one counts 1 and the
  // other two count 2 each, which makes 5; on the other core each function counts 1, which makes
  // 3.
  struct TCase {
    std::uint32_t core;
    bool allowed;
    std::uint32_t units;
  } cases[] = {{QrbTest::kSampleCoreL, true, 5}, {186, false, 3}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.core);
    QrbTest::SampleNetDeviceScope s;
    auto* device = dynamic_cast<TNetDevice*>(s.manager.AddDevice(7, nullptr, TBlockFilterProgress{}));
    ASSERT_NE(device, nullptr);
    // Position 1 must hold the core under test. A unit of another type is removed first, and an
    // empty position is filled, so the case doesn't depend on what the new device came with.
    if (device->GetIOUnit(1) && device->GetIOUnit(1)->GetTypeID() != c.core)
      device->DeleteIOUnit(1);
    if (!device->GetIOUnit(1)) QrbTest::InsertSampleUnit(device, c.core, 1);
    ASSERT_EQ(device->GetIOUnit(1)->GetTypeID(), c.core);
    TLogic* logic = LogicOf(device);
    ASSERT_NE(logic, nullptr);
    // "Priority" comes with the function's prioritisation; here one of three carries it.
    const ttyp bit(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{1});
    for (int i = 0; i < 3; ++i) {
      TLogicFct* function = Add<TLogicFct>(logic->GetLogicFcts());
      ASSERT_NE(function, nullptr);
      if (i != 1) continue;
      // The property is added to this one instance. The functions at index 0 and 2 have no
      // "Priority" at all, so the count is also tested against objects that lack the property.
      TQRBPropertyInfoTypesEx d(L"Priority", bit, tstorValue, taccReadWrite, &tpresPlain);
      function->AddProperty(d, PROP_GROUP_FIXED_NAME);
      function->SetPropertyUInt8(L"Priority", 1);
    }
    // The start values are wrong on purpose: 99 units and the opposite of the expected permission.
    // A call that left either of them untouched would fail the checks below.
    std::uint32_t units = 99;
    bool allowed = !c.allowed;
    bool any = false;
    logic->GetLogicFctPriorityInfo(units, allowed, any);
    EXPECT_EQ(allowed, c.allowed);
    EXPECT_EQ(units, c.units);
    EXPECT_TRUE(any);
    // The third value is only ORed.
    any = true;
    // No function is prioritised any more, so an assignment would turn `any` to false. It has to
    // stay true, which lets a caller collect one answer over several containers, provided the
    // caller sets it to false before the first call.
    At<TLogicFct>(logic->GetLogicFcts(), 1)->SetPropertyUInt8(L"Priority", 0);
    logic->GetLogicFctPriorityInfo(units, allowed, any);
    EXPECT_TRUE(any);
  }
}

TEST(LogicContainer, ValuesOnlyModeWritesTheValuesGroupsAlone) {
  LogicDeviceScope scope;
  TLogicSample sample(scope.device);
  ASSERT_NE(sample.logic, nullptr);
  // The source list counts as a named child too. The second function has two sources, yet its
  // values-only form ends with "InterlockOn".
  EXPECT_EQ(Fields(sample.logic, BF_MODE_SKIP_NAMED_CHILDREN),
            Upper(std::vector<std::wstring>{L"Values", L"SystemFctsProviderID"}));
  EXPECT_EQ(Fields(sample.second, BF_MODE_SKIP_NAMED_CHILDREN),
            Upper(std::vector<std::wstring>{L"Values", L"Label", L"ProviderID", L"InterlockBus",
                                       L"InterlockOn"}));
  // The full form is searched for single names instead of being compared as a whole, so this test
  // doesn't fix the order of the lists or the container's other fields.
  const std::vector<std::wstring> full = Fields(sample.logic);
  for (const wchar_t* list : {L"&LogicFcts", L"&LevelDetects", L"&LogicDelays", L"&Scripts",
                              L"&SelectorLogics", L"&ClockLogics", L"&PotControls",
                              L"&ControlLinks"})
    EXPECT_NE(std::find(full.begin(), full.end(), Upper(list)), full.end()) << Platform::ToUtf8(list);
  // The Lua script object follows the lists as a named child.
  EXPECT_NE(std::find(full.begin(), full.end(), L"SCRIPTLUA"), full.end());
}

// One table per class of the names in its stream.
TEST(LogicObjects, EachClassStreamsItsOwnFieldsAndNoneForBitsOfASharedWord) {
  LogicDeviceScope scope;
  TLogicSample sample(scope.device);
  ASSERT_NE(sample.logic, nullptr);
  // "And" is missing from the list because it travels inside the field "InterlockOn", as the flag
  // cases below show with numbers.
  EXPECT_EQ(Fields(sample.second),
            Upper(std::vector<std::wstring>{L"Values", L"Label", L"ProviderID", L"InterlockBus",
                                       L"InterlockOn", L"&LogicSrcIDs", L"LogicSrcID",
                                       L"LogicSrcID"}));
  EXPECT_EQ(Fields(sample.delay),
            Upper(std::vector<std::wstring>{L"Label", L"DelayProviderID", L"TriggerDelay",
                                       L"ImpulseLength", L"Source", L"AndWithSource"}));
  // "StartDays" and "StopDays" have no fields of their own; they sit in the upper bits of the
  // words written as "StartTime" and "StopTime".
  EXPECT_EQ(Fields(sample.clock), Upper(std::vector<std::wstring>{L"Values", L"ClockProviderID",
                                                             L"StartTime", L"StopTime", L"Label"}));
  // The script streams its whole property set, which leaves out the run-time "Status".
  const std::string script = XMLText(sample.script);
  // The position moves forward with each name found, so the tags have to come in this order. A
  // missing name leaves it where it was, and the names after it are still checked.
  std::size_t at = 0;
  for (const char* name : {"LABEL", "SOURCE", "SCRIPT", "TESTED", "FWLABEL"}) {
    const std::size_t found = script.find(std::string("<") + name, at);
    EXPECT_NE(found, std::string::npos) << name << "\n" << script;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(script.find("STATUS"), std::string::npos) << script;
  // "InterlockOn" carries the whole flags byte.
  struct TFlagCase {
    std::uint8_t andBit, interlock;
    const wchar_t* field;
  } flagCases[] = {{0, 0, L"0"}, {1, 0, L"128"}, {0, 1, L"64"}, {1, 1, L"192"}};
  // Goes through the four combinations on the same object, so setting one bit must leave the other
  // as it is: 128 for "And", 64 for the interlock, 192 for both.
  for (const TFlagCase& c : flagCases) {
    sample.first->SetPropertyUInt8(L"And", c.andBit);
    sample.first->SetPropertyUInt8(L"InterlockOn", c.interlock);
    EXPECT_EQ(FieldValue(sample.first, L"InterlockOn"), c.field);
  }
  // 08:30:15 is 30615 seconds, or 0x7797. The days value 17 shifted left by 17 bits is 0x220000,
  // and both together give 0x227797. The recorder returns the number in decimal, hence to_wstring.
  EXPECT_EQ(FieldValue(sample.clock, L"StartTime"), std::to_wstring(0x00227797));
}

TEST(LogicObjects, NewObjectsStartWithTheirDefaultsAndOneAddressEach) {
  LogicDeviceScope scope;
  TLogic* logic = LogicOf(scope.device);
  ASSERT_NE(logic, nullptr);
  TLogicFct* function = Add<TLogicFct>(logic->GetLogicFcts());
  TLogicDelay* delay = Add<TLogicDelay>(logic->GetLogicDelays());
  TClockLogic* clock = Add<TClockLogic>(logic->GetClockLogics());
  ASSERT_TRUE(function && delay && clock);
  EXPECT_EQ(function->GetSourceIDs()->Size(), 0u);
  EXPECT_EQ(function->GetPropertyUInt8(L"InterlockBus"), 1);
  EXPECT_EQ(function->GetFlags(), 0);
  EXPECT_EQ(delay->GetPropertyUInt16(L"TriggerDelay"), 10);
  EXPECT_EQ(delay->GetPropertyUInt16(L"ImpulseLength"), 10);
  // The value 10 shows as "1.0 s", so delays count in tenths of a second and the 25 set in
  // TLogicSample means 2.5 s.
  EXPECT_EQ(delay->GetPropertyText(L"TriggerDelay", nullptr, L""), L"1.0 s");
  // The impulse has its lower limit at 1, the trigger delay at 0; both end at 10000.
  for (const auto& [name, lowest] : {std::pair{L"TriggerDelay", 0u}, std::pair{L"ImpulseLength", 1u}}) {
    const ttyp* type = delay->GetProperty(name, false)->GetDescription().GetType();
    EXPECT_TRUE(type->HasRange());
    EXPECT_EQ(type->GetMinimum(), lowest);
    EXPECT_EQ(type->GetMaximum(), 10000u);
  }
  EXPECT_FALSE(GetLogicIDProperty(delay, L"Source")->IsAssigned());
  // `object` and `model` point to the same object through two interfaces, one for its logic
  // signals and one for its type name and properties.
  struct TProviderCase {
    ILogicIDProviding* object;
    std::uint8_t type;
    const wchar_t* typeName;
    IMPObject* model;
  } cases[] = {{function, 6, L"LF", function}, {delay, 12, L"LD", delay}, {clock, 28, L"CL", clock}};
  std::vector<std::uint16_t> addresses;
  for (const TProviderCase& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.typeName));
    ASSERT_EQ(c.object->GetLogicProviderCount(0), 1u);
    ILogicProviderID* provider = c.object->GetLogicProvider(0, 0);
    EXPECT_EQ(provider->GetType(), c.type);
    EXPECT_EQ(provider->GetLength(), 1);
    EXPECT_NE(provider->GetFirstAddress(), 0);
    // The addresses are collected in the order function, delay, clock, for the comparison of
    // neighbours after the loop.
    addresses.push_back(provider->GetFirstAddress());
    EXPECT_EQ(c.model->GetTypeName(), c.typeName);
    EXPECT_TRUE(c.model->AsEO()->IsLogicRelated());
  }
  EXPECT_NE(addresses[0], addresses[1]);
  EXPECT_NE(addresses[1], addresses[2]);
  // Days and time share a word and leave each other alone.
  clock->SetPropertyUInt32(L"StartDays", 0x7F);
  clock->SetPropertyUInt32(L"StartTime", 3661);
  EXPECT_EQ(clock->GetPropertyUInt32(L"StartDays"), 0x7Fu);
  EXPECT_EQ(clock->GetStartWord(), (0x7Fu << 17) | 3661u);
}

// The device keeps one list of providers for its objects. Ending an object has to take out its own
// entry without reordering the rest, which is tested for single objects, for both ends of a list
// and for whole lists.
TEST(LogicObjects, EndedObjectsLeaveTheDevicesRegisteredProvidersInTheirOrder) {
  LogicDeviceScope scope;
  TLogic* logic = LogicOf(scope.device);
  ASSERT_NE(logic, nullptr);
  IAllocProvider* allocator = scope.device->GetAllocProvider();
  ASSERT_NE(allocator, nullptr);
  // Functions and delays made in turn, so that each list's providers lie apart in the device's.
  for (int i = 0; i < 9; ++i) {
    ASSERT_NE(Add<TLogicFct>(logic->GetLogicFcts()), nullptr);
    ASSERT_NE(Add<TLogicDelay>(logic->GetLogicDelays()), nullptr);
  }
  // Gives null for an element that provides no logic signals; endAndCompare then stops at its
  // assertion.
  const auto providerOf = [](IBOBaseVector* vector, std::uint32_t index) {
    auto* object = dynamic_cast<ILogicIDProviding*>(vector->GetByIndex(index));
    return object ? object->GetLogicProvider(0, 0) : nullptr;
  };
  // Each step ends some objects; the others' entries stay, in their order.
  const auto endAndCompare = [&](const char* step, auto&& end, std::vector<ILogicProviderID*> gone) {
    SCOPED_TRACE(step);
    // The expected list is a copy, thinned out before `end` runs, so the live list is compared
    // with what it held earlier. A failed assertion in this lambda leaves the lambda, not the
    // whole test.
    TLogicProviderIDs expected = allocator->GetLogicProviderIDs();
    for (ILogicProviderID* provider : gone) {
      ASSERT_NE(provider, nullptr);
      expected.erase(std::find(expected.begin(), expected.end(), provider));
    }
    end();
    EXPECT_EQ(allocator->GetLogicProviderIDs(), expected);
  };
  IBOBaseVector* functions = logic->GetLogicFcts();
  IBOBaseVector* delays = logic->GetLogicDelays();
  endAndCompare("one delay in the middle", [&] { delays->Delete(4); }, {providerOf(delays, 4)});
  endAndCompare("the first and the last function",
                [&] {
                  // The last one goes first: deleting index 0 before it would move the others
                  // down, and index 8 would no longer exist.
                  functions->Delete(8);
                  functions->Delete(0);
                },
                {providerOf(functions, 8), providerOf(functions, 0)});
  // Index 4 was deleted in the first step, so index 3 is the neighbour of that gap. The removal
  // thus has to work next to a place where an entry is already missing.
  endAndCompare("a delay next to the one ended before", [&] { delays->Delete(3); },
                {providerOf(delays, 3)});
  // Seven functions are left after two deletions, and their providers are gathered before Clear,
  // which ends them together.
  std::vector<ILogicProviderID*> rest;
  for (std::uint32_t i = 0; i < functions->Size(); ++i) rest.push_back(providerOf(functions, i));
  endAndCompare("every function at once", [&] { functions->Clear(); }, rest);
  rest.clear();
  for (std::uint32_t i = 0; i < delays->Size(); ++i) rest.push_back(providerOf(delays, i));
  endAndCompare("every delay at once", [&] { delays->Clear(); }, rest);
}

TEST(LogicObjects, ASourcePastTheEndIsRefusedAndSourcesAreLabelledAfterEveryPass) {
  LogicDeviceScope scope;
  TLogicSample sample(scope.device);
  ASSERT_NE(sample.logic, nullptr);
  const std::uint32_t value = sample.second->Sources().At(0)->GetValue();
  // The function has slots 0 and 1, so 2 is the first index past the end. The call has to return
  // false and must not add a slot.
  EXPECT_FALSE(sample.second->SetSourceID(2, value));
  EXPECT_EQ(sample.second->GetSourceIDs()->Size(), 2u);
  EXPECT_NE(value & 0xFFFF, 0u);
  sample.second->Sources().At(1)->SetName(L"renamed");
  // The result isn't needed; the write pass itself is what gives the sources their standard name
  // again. Without this call the second source would still be called "renamed".
  Fields(sample.second);
  for (std::uint32_t i = 0; i < 2; ++i)
    EXPECT_EQ(sample.second->Sources().At(i)->GetName(), L"LF LogicSource");
}

// The label is filtered and then cut: a space, a hyphen and "Ü" each become "_", digits and
// underscores stay. Of the 26 letters 15 remain, so the ID 3 and the text make 16 characters.
TEST(LogicObjects, TheScriptsFirmwareLabelComesFromItsIDAndItsFilteredLabel) {
  LogicDeviceScope scope;
  TLogic* logic = LogicOf(scope.device);
  ASSERT_NE(logic, nullptr);
  TScript* script = Add<TScript>(logic->GetScripts());
  ASSERT_NE(script, nullptr);
  script->SetID(3, 0);
  struct TCase {
    const wchar_t* label;
    const wchar_t* firmware;
  } cases[] = {{L"Door bell", L"3Door_bell"},
               {L"Bell_2", L"3Bell_2"},
               {L"Ümlaut-x", L"3_mlaut_x"},
               {L"abcdefghijklmnopqrstuvwxyz", L"3abcdefghijklmno"}};
  for (const TCase& c : cases) {
    EXPECT_TRUE(script->SetLabel(c.label));
    EXPECT_EQ(script->GetPropertyText(L"FWLabel", nullptr, L""), c.firmware);
  }
  // The text's change clears "Tested"; the label's and the source's do not.
  script->SetPropertyUInt8(L"Tested", 1);
  script->SetLabel(L"Other");
  EXPECT_EQ(script->GetPropertyUInt8(L"Tested"), 1);
  script->SetPropertyText(L"Script", L"x = 1");
  EXPECT_EQ(script->GetPropertyUInt8(L"Tested"), 0);
  // A copy keeps the firmware label as it stands.
  TScript* copy = Add<TScript>(logic->GetScripts());
  // The copy gets ID 9, so a firmware label built anew would start with 9. The expected "3Other"
  // shows that the source's text was taken over.
  copy->SetID(9, 0);
  // The text change above cleared the flag, so it is set again. The copy also receives a new text,
  // and this must not reset the flag it receives.
  script->SetPropertyUInt8(L"Tested", 1);
  EXPECT_TRUE(copy->AssignFrom(script));
  EXPECT_EQ(copy->GetPropertyText(L"FWLabel", nullptr, L""), L"3Other");
  EXPECT_EQ(copy->GetPropertyUInt8(L"Tested"), 1);
  EXPECT_EQ(copy->GetPropertyText(L"Script", nullptr, L""), L"x = 1");
}

TEST(LogicObjects, ACopyKeepsItsOwnAddress) {
  LogicDeviceScope scope;
  TLogicSample sample(scope.device);
  ASSERT_NE(sample.logic, nullptr);
  TLogicFct* function = Add<TLogicFct>(sample.logic->GetLogicFcts());
  TLogicDelay* delay = Add<TLogicDelay>(sample.logic->GetLogicDelays());
  TClockLogic* clock = Add<TClockLogic>(sample.logic->GetClockLogics());
  // The addresses are noted before the assignment, since afterwards there would be nothing to tell
  // a kept address from one taken over.
  const std::uint16_t own[] = {function->GetLogicProvider(0, 0)->GetBase(),
                               delay->GetLogicProvider(0, 0)->GetBase(),
                               clock->GetLogicProvider(0, 0)->GetBase()};
  EXPECT_TRUE(function->AssignFrom(sample.second));
  EXPECT_TRUE(delay->AssignFrom(sample.delay));
  EXPECT_TRUE(clock->AssignFrom(sample.clock));
  EXPECT_EQ(function->GetLogicProvider(0, 0)->GetBase(), own[0]);
  EXPECT_EQ(delay->GetLogicProvider(0, 0)->GetBase(), own[1]);
  EXPECT_EQ(clock->GetLogicProvider(0, 0)->GetBase(), own[2]);
  EXPECT_EQ(function->GetFlags(), sample.second->GetFlags());
  EXPECT_EQ(function->GetPropertyUInt8(L"InterlockBus"), 4);
  EXPECT_EQ(function->GetLabel()->GetText(), L"Door lock");
  ASSERT_EQ(function->GetSourceIDs()->Size(), 2u);
  // The copied source names the same signal as the original's, but its owner has to be the new
  // function, not the one it was copied from.
  EXPECT_EQ(function->Sources().At(0)->GetValue(), sample.second->Sources().At(0)->GetValue());
  EXPECT_EQ(GetLogicIDOwner(function->Sources().At(0)), static_cast<IMPObject*>(function));
  EXPECT_EQ(delay->GetPropertyUInt16(L"TriggerDelay"), 25);
  EXPECT_EQ(clock->GetStartWord(), 0x00227797u);
  // A delay isn't a logic function, so the assignment must refuse it and return false.
  EXPECT_FALSE(function->AssignFrom(sample.delay));
}

// The function is named in two places of different kinds, the delay's "Source" property and a
// source slot of a third function. Deleting it has to clear both, and one undo step has to restore
// both.
TEST(LogicObjects, DeletingAFunctionClearsTheSourcesThatNamedItAndTheUndoBringsThemBack) {
  LogicDeviceScope scope;
  TLogicSample sample(scope.device);
  ASSERT_NE(sample.logic, nullptr);
  // A third function names the second as well.
  TLogicFct* third = Add<TLogicFct>(sample.logic->GetLogicFcts());
  third->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
  const std::uint32_t secondID = sample.second->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue();
  ASSERT_TRUE(third->SetSourceID(0, secondID));
  ASSERT_EQ(GetLogicIDProperty(sample.delay, L"Source")->GetValue(), secondID);
  TUndoManager* undo = scope.s.Project()->GetUndoManager();
  undo->BeginEdit();
  IBOBaseVector* functions = sample.logic->GetLogicFcts();
  // The list is saved before the deletion, so that the record holds the function that is about to
  // go. The delay lies in another list that the test doesn't save, yet its link has to return as
  // well.
  undo->SaveObject(functions->GetBlockObject(), L"Delete", L"", L"");
  functions->DeleteObject(sample.second);
  undo->EndEdit(L"Delete logic function");
  EXPECT_FALSE(GetLogicIDProperty(sample.delay, L"Source")->IsAssigned());
  EXPECT_FALSE(third->Sources().At(0)->IsAssigned());
  undo->Undo();
  // Objects are fetched again by index after the undo instead of through the earlier pointers,
  // because restoring a list may replace its elements. The function has to return to index 1 with
  // its old signal value, and the third one to index 2.
  TLogicFct* back = At<TLogicFct>(functions, 1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue(), secondID);
  auto* delay = At<TLogicDelay>(sample.logic->GetLogicDelays(), 0);
  auto* restored = At<TLogicFct>(functions, 2);
  ASSERT_TRUE(delay && restored);
  EXPECT_EQ(GetLogicIDProperty(delay, L"Source")->GetValue(), secondID);
  EXPECT_EQ(restored->Sources().At(0)->GetValue(), secondID);
}

TEST(LogicObjects, TheDevicesLogicRoundTripsInEveryFormat) {
  LogicDeviceScope scope;
  TLogicSample sample(scope.device);
  ASSERT_NE(sample.logic, nullptr);
  // Taken once from the original project; each format is then measured against the same text,
  // addresses included.
  const std::wstring written = LogicText(scope.device);
  for (TFormat format : kAllFormats) {
    SCOPED_TRACE(NameOf(format));
    Platform::MemoryStream stream;
    {
      // The writer ends with this block, before the bytes are taken from the stream.
      auto writer = FilterFor(format, &stream, scope.s.manager.GetVersionRecord());
      ASSERT_EQ(writer->Write(L"QP9", scope.s.Project()->AsMPO()->AsBO()), 0);
    }
    Platform::MemoryStream in(stream.Bytes());
    TMPProject read(nullptr, BID_Project_Temp, nullptr);
    auto reader = FilterFor(format, &in, scope.s.manager.GetVersionRecord());
    // The write has to return exactly 0, while the read passes with any answer below 999.
    EXPECT_LT(reader->Read(L"QP9", &read), 999);
    auto* device = dynamic_cast<IBaseDevice*>(read.GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    // The JSON form carries no block IDs: the device has no number and the names no IDs.
    if (format == TFormat::JSON) {
      EXPECT_EQ(At<TLogicFct>(LogicOf(device)->GetLogicFcts(), 1)->GetFlags(), 0xC0);
      EXPECT_EQ(At<TScript>(LogicOf(device)->GetScripts(), 0)->GetPropertyText(L"FWLabel", nullptr, L""),
                L"3Door_bell");
    } else {
      EXPECT_EQ(LogicText(device), written);
    }
    // Checked outside the branch because the packed word has to survive in JSON as well.
    EXPECT_EQ(At<TClockLogic>(LogicOf(device)->GetClockLogics(), 0)->GetStartWord(), 0x00227797u);
  }
}

// The set takes signals from three kinds of source: a logic function, the device's system
// functions and a clock logic. Each keeps its place in the set, so the order is compared too.
TEST(LogicMonitor, AProjectHasOneMonitorWhoseSetsRoundTripAndAcceptEverySource) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  TLogicSample sample(device);
  ASSERT_NE(sample.logic, nullptr);
  auto* monitor = dynamic_cast<TMPLogicMonitor*>(s.Project()->GetLogicMonitor());
  ASSERT_NE(monitor, nullptr) << "the project has no real logic monitor";
  EXPECT_EQ(monitor->GetID(), 12u);
  EXPECT_EQ(Fields(monitor), Upper(std::vector<std::wstring>{L"Values", L"&MonitorSets"}));
  auto* set = Add<TMPLogicMonitorSet>(monitor->GetMonitorSets());
  ASSERT_NE(set, nullptr);
  set->SetLabel(L"Doors");
  EXPECT_EQ(set->GetTypeName(), L"Logic Monitor Set");
  ILogicProviderID* signals[] = {sample.first->GetLogicProvider(0, 0),
                                 sample.logic->GetLogicProvider(19, 0),
                                 sample.clock->GetLogicProvider(0, 0)};
  for (ILogicProviderID* signal : signals) {
    // An entry is made first and then assigned from the signal's ID, the same two steps that a
    // logic function's sources need.
    TLogicID* id = dynamic_cast<TLogicID*>(set->GetLogicIDs()->InsertNewValue(static_cast<std::uint32_t>(-1)));
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->Assign(signal->GetFirstLogicID()->AsClass()));
  }
  // The list entries are written as "MonitoredLogicID", while the same entries are called
  // "Monitored LogicSource" as objects, which is checked after reading.
  EXPECT_EQ(Fields(set), Upper(std::vector<std::wstring>{L"Values", L"ObjectLabel", L"&LogicIDs",
                                                    L"MonitoredLogicID", L"MonitoredLogicID",
                                                    L"MonitoredLogicID"}));
  EXPECT_EQ(Fields(set, BF_MODE_SKIP_NAMED_CHILDREN),
            Upper(std::vector<std::wstring>{L"Values", L"ObjectLabel"}));
  for (TFormat format : kAllFormats) {
    SCOPED_TRACE(NameOf(format));
    Platform::MemoryStream stream;
    {
      auto writer = FilterFor(format, &stream, s.manager.GetVersionRecord());
      ASSERT_EQ(writer->Write(L"QP9", s.Project()->AsMPO()->AsBO()), 0);
    }
    Platform::MemoryStream in(stream.Bytes());
    TMPProject read(nullptr, BID_Project_Temp, nullptr);
    auto reader = FilterFor(format, &in, s.manager.GetVersionRecord());
    EXPECT_LT(reader->Read(L"QP9", &read), 999);
    auto* back = dynamic_cast<TMPLogicMonitor*>(read.GetLogicMonitor());
    ASSERT_NE(back, nullptr);
    auto* readSet = At<TMPLogicMonitorSet>(back->GetMonitorSets(), 0);
    ASSERT_NE(readSet, nullptr);
    EXPECT_EQ(readSet->GetLabel()->GetText(), L"Doors");
    ASSERT_EQ(readSet->GetLogicIDs()->Size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
      // The values are compared with the signals of the original project, in JSON too. The owner
      // has to be the set just read, so the entries must be tied to their new parent during the
      // read.
      EXPECT_EQ(readSet->LogicIDs().At(i)->GetValue(), signals[i]->GetFirstLogicID()->GetValue());
      EXPECT_EQ(readSet->LogicIDs().At(i)->GetName(), L"Monitored LogicSource");
      EXPECT_EQ(GetLogicIDOwner(readSet->LogicIDs().At(i)), static_cast<IMPObject*>(readSet));
    }
  }
}

TEST(MixerTimer, TheOptionsWordCarriesModeAndStopAtZeroInOneField) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  // Declared before the timers that take its address, so it is destroyed after them.
  QrbTest::TMixerStandIn mixer(device);
  TMixerTimer timer(&mixer);
  EXPECT_EQ(timer.GetTypeName(), L"Timer");
  EXPECT_EQ(timer.GetOptions(), 0u);
  for (const wchar_t* name : {L"Start", L"Stop", L"Reset"}) {
    TLogicID* id = GetLogicIDProperty(&timer, name);
    ASSERT_NE(id, nullptr) << Platform::ToUtf8(name);
    EXPECT_FALSE(id->IsAssigned());
  }
  timer.SetPropertyUInt32(L"TimerMode", 5);
  EXPECT_EQ(timer.GetOptions(), 5u);
  timer.SetPropertyUInt32(L"StopAtZero", 1);
  // The mode 5 fills the low bits and "StopAtZero" adds 8, which makes 13. Reading the mode again
  // has to give 5, without the added bit.
  EXPECT_EQ(timer.GetOptions(), 13u);
  EXPECT_EQ(timer.GetPropertyUInt32(L"TimerMode"), 5u);
  timer.SetLabel(L"Show clock");
  // Neither "TimerMode" nor "StopAtZero" appears by name; both travel in "Options".
  EXPECT_EQ(Fields(&timer), Upper(std::vector<std::wstring>{L"Values", L"Start", L"Stop", L"Reset",
                                                       L"Label", L"Options"}));
  EXPECT_EQ(FieldValue(&timer, L"Options"), L"13");
  for (TFormat format : kAllFormats) {
    SCOPED_TRACE(NameOf(format));
    Platform::MemoryStream stream;
    {
      auto writer = FilterFor(format, &stream, s.manager.GetVersionRecord());
      ASSERT_EQ(writer->Write(L"Timer", &timer), 0);
    }
    Platform::MemoryStream in(stream.Bytes());
    // A new timer is made for each format, so the 13 can't be left over from the format before.
    TMixerTimer read(&mixer);
    auto reader = FilterFor(format, &in, s.manager.GetVersionRecord());
    EXPECT_LT(reader->Read(L"Timer", &read), 999);
    EXPECT_EQ(read.GetOptions(), 13u);
    EXPECT_EQ(read.GetPropertyUInt32(L"StopAtZero"), 1u);
    EXPECT_EQ(read.GetLabel()->GetText(), L"Show clock");
  }
}

// The sample's timer class adds a preset time: it follows the timer's own fields in a block of
// its own in every format, only while it is set, so a timer without one writes the bytes it
// always wrote; a stream without the block (an older file, an undo's record) reads it as none.
TEST(MixerTimer, APresetTimeOfItsClassIsKeptInEveryFormatAndATimerWithoutOneKeepsItsBytes) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  QrbTest::TMixerStandIn mixer(device);
  TMixerTimer fresh(&mixer);
  // The rest of the test needs this property from the sample's class, so it stops here if the
  // property is missing.
  ASSERT_NE(fresh.GetProperty(L"PresetTime", false), nullptr) << "the sample class adds it";
  // The class's value for no preset time (its "0" needs the application's evaluator, which
  // this scope does not start; the scenario test has it).
  const std::int32_t none = fresh.GetPropertyInt32(L"PresetTime");
  EXPECT_FALSE(fresh.HoldsClassValues());
  TMixerTimer timer(&mixer);
  timer.SetPropertyInt32(L"PresetTime", 5400);
  EXPECT_TRUE(timer.HoldsClassValues());
  // The additional block comes after "Options" as "ClassValues", with the class name "Timer" and
  // then the property inside it.
  EXPECT_EQ(Fields(&timer), Upper(std::vector<std::wstring>{L"Values", L"Start", L"Stop", L"Reset",
                                                            L"Label", L"Options", L"ClassValues",
                                                            L"Timer", L"PresetTime"}));
  // The writer is reset by hand before the bytes are copied. As a local it would otherwise end
  // after the return value is made, and what it writes at its end would be missing.
  auto bytesOf = [&](TFormat format, TMixerTimer& written) {
    Platform::MemoryStream stream;
    auto writer = FilterFor(format, &stream, s.manager.GetVersionRecord());
    EXPECT_EQ(writer->Write(L"Timer", &written), 0);
    writer.reset();
    return stream.Bytes();
  };
  for (TFormat format : kAllFormats) {
    SCOPED_TRACE(NameOf(format));
    const auto withPreset = bytesOf(format, timer);
    Platform::MemoryStream in(withPreset);
    TMixerTimer read(&mixer);
    auto reader = FilterFor(format, &in, s.manager.GetVersionRecord());
    EXPECT_LT(reader->Read(L"Timer", &read), 999);
    EXPECT_EQ(read.GetPropertyInt32(L"PresetTime"), 5400);
    reader.reset();

    // Set and set back: the bytes of a timer that never had one.
    TMixerTimer back(&mixer);
    back.SetPropertyInt32(L"PresetTime", 90);
    back.SetPropertyInt32(L"PresetTime", none);
    const auto without = bytesOf(format, fresh);
    EXPECT_EQ(bytesOf(format, back), without);
    EXPECT_NE(withPreset, without);

    // A stream without the block read into a timer that holds a preset time.
    Platform::MemoryStream old(without);
    auto again = FilterFor(format, &old, s.manager.GetVersionRecord());
    EXPECT_LT(again->Read(L"Timer", &read), 999);
    EXPECT_EQ(read.GetPropertyInt32(L"PresetTime"), none);
  }
}

// The device's logic lists give each element made by InsertNewObject an ID of its own, so that
// the unique names ("LF" and the ID) differ; a level detect names its correlation signal "LC"
// and its level signal "LV", by its place in the list and its label.
TEST(LogicObjects, NewElementsOfTheLogicListsGetOwnIDsAndADetectorNamesBothSignals) {
  LogicDeviceScope d;
  TLogic* logic = LogicOf(d.device);
  ASSERT_NE(logic, nullptr);
  auto* functions = dynamic_cast<TMPObjectVec*>(logic->GetLogicFcts());
  ASSERT_NE(functions, nullptr);
  std::vector<std::wstring> names;
  for (int i = 0; i < 3; ++i) {
    // InsertNewObject has to assign the IDs by itself here, in contrast to the helper Add, which
    // sets one afterwards. Three insertions into an empty list give 1, 2 and 3.
    IMPObject* made = functions->InsertNewObject(-1);
    ASSERT_NE(made, nullptr);
    names.push_back(made->AsBO()->GetUniqueName());
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"LF1", L"LF2", L"LF3"}));

  auto* detects = dynamic_cast<TMPObjectVec*>(logic->GetLevelDetects());
  ASSERT_NE(detects, nullptr);
  // The first detector is there to put the tested one in second place, so the names below have to
  // contain a 2.
  detects->InsertNewObject(-1);
  auto* detect = dynamic_cast<TLevelDetect*>(detects->InsertNewObject(-1));
  ASSERT_NE(detect, nullptr);
  detect->SetLabel(L"Studio");
  ILogicProviderID* level = detect->GetLogicProvider(0, 0);
  ILogicProviderID* correlation = detect->GetLogicProvider(1, 0);
  ASSERT_NE(level, nullptr);
  ASSERT_NE(correlation, nullptr);
  // The two signals lie at neighbouring addresses: provider 0 is the level and provider 1 the
  // correlation, one address higher.
  EXPECT_EQ(correlation->GetFirstAddress(), level->GetFirstAddress() + 1);
  auto* levelID = dynamic_cast<TLogicID*>(level->GetFirstLogicID());
  auto* correlationID = dynamic_cast<TLogicID*>(correlation->GetFirstLogicID());
  ASSERT_NE(levelID, nullptr);
  ASSERT_NE(correlationID, nullptr);
  EXPECT_EQ(levelID->GetDisplayName(false, false), L"LV 2 Studio");
  EXPECT_EQ(correlationID->GetDisplayName(false, false), L"LC 2 Studio");
}

// A property's set takes only numbers of its type's range, whatever its storage: a delay's
// "ImpulseLength" (1 to 10000) refuses 0 and 10001 and keeps its value, and what it took reads
// back from every form. A signed type's bounds are numbers of its own width.
TEST(LogicObjects, APropertyRefusesNumbersOutsideItsTypesRange) {
  LogicDeviceScope scope;
  TLogic* logic = LogicOf(scope.device);
  ASSERT_NE(logic, nullptr);
  auto* delay = dynamic_cast<TLogicDelay*>(
      dynamic_cast<TMPObjectVec*>(logic->GetLogicDelays())->InsertNewObject(-1));
  ASSERT_NE(delay, nullptr);
  // The cases build on one another, and `kept` is the value after the attempt. 500 outlasts the
  // refused 0 and 10001, then both bounds are accepted, and 65535, the largest number of the
  // storage type, leaves 10000 in place.
  struct TCase {
    std::uint16_t value;
    int answer;
    std::uint16_t kept;
  } cases[] = {{500, PROP_SET_CHANGED, 500},        {0, PROP_SET_DOES_NOT_FIT, 500},
               {10001, PROP_SET_DOES_NOT_FIT, 500}, {1, PROP_SET_CHANGED, 1},
               {10000, PROP_SET_CHANGED, 10000},    {65535, PROP_SET_DOES_NOT_FIT, 10000}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(delay->SetPropertyUInt16(L"ImpulseLength", c.value), c.answer);
    EXPECT_EQ(delay->GetPropertyUInt16(L"ImpulseLength"), c.kept);
  }
  for (TFormat format : kAllFormats) {
    SCOPED_TRACE(NameOf(format));
    Platform::MemoryStream stream;
    {
      auto writer = FilterFor(format, &stream, scope.s.manager.GetVersionRecord());
      ASSERT_EQ(writer->Write(L"QP9", scope.s.Project()->AsMPO()->AsBO()), 0);
    }
    Platform::MemoryStream in(stream.Bytes());
    TMPProject read(nullptr, BID_Project_Temp, nullptr);
    auto reader = FilterFor(format, &in, scope.s.manager.GetVersionRecord());
    EXPECT_LT(reader->Read(L"QP9", &read), 999);
    auto* device = dynamic_cast<IBaseDevice*>(read.GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    auto* back = At<TLogicDelay>(LogicOf(device)->GetLogicDelays(), 0);
    ASSERT_NE(back, nullptr);
    // The last accepted value is the upper bound, so each format also has to let a number at the
    // edge of the range through when reading.
    EXPECT_EQ(back->GetPropertyUInt16(L"ImpulseLength"), 10000);
  }
  // A signed byte (-128 to 127, its lowest bound stored as the pattern 0x80) takes -101.
  const ttyp signedByte(VT_I1, std::int8_t{0}, std::int8_t{-128}, std::int8_t{127});
  TQRBPropertyInfoTypesEx level(L"Level", signedByte, tstorValue, taccReadWrite, &tpresPlain);
  delay->AddProperty(level, PROP_GROUP_FIXED_NAME);
  // As a byte, -101 is the pattern 0x9B, or 155 when unsigned. It has to be compared as -101,
  // which lies between -128 and 127.
  EXPECT_EQ(delay->SetPropertyInt32(L"Level", -101), PROP_SET_CHANGED);
  EXPECT_EQ(delay->GetPropertyInt32(L"Level"), -101);
  // Cut down to a signed byte, 200 would become -56 and seem to fit. The range check therefore has
  // to see the full number before it is narrowed.
  EXPECT_EQ(delay->SetPropertyInt32(L"Level", 200), PROP_SET_DOES_NOT_FIT);
}
