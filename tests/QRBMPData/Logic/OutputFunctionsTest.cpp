// Mute logics, snapshot logics, output routings, output functions and super output functions
// of a real network device of the sample database: item IDs, accepted sources, the fields each
// class streams, descriptions, the budget, copies and right-channel twins, round trips in every
// block format.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/OutputRouting.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/DefaultUnitMixer.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// A null device or an audio object of another class gives null, so the scope below can be built
// without a device and the tests find out through their own assertions.
TAudio* OutputsAudioOf(IBaseDevice* device) {
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

// The cast also gives null when the child of that name is not a TMPObjectVec. The null can go
// straight into OutputsInsert, which then returns null too.
TMPObjectVec* OutputsList(TAudio* audio, const wchar_t* name) {
  return audio ? dynamic_cast<TMPObjectVec*>(audio->GetChildByElemName(name)) : nullptr;
}

// A new element at the end, after its insert hook ran, as the editors add one.
template <typename T>
T* OutputsInsert(TMPObjectVec* list) {
  // When the list makes an object of another class than T, the cast gives null. The object then
  // stays in the list without an ID from here, and the caller's assertion on the result stops the
  // test.
  T* made = list ? dynamic_cast<T*>(list->InsertNewObject(-1)) : nullptr;
  // Mute logics number themselves; the others take the next free ID, as the editors give one.
  if (made && !dynamic_cast<TMuteLogic*>(made)) {
    // Gaps are filled first: with 1 and 3 in use the search stops at 2. The count starts at 1, so
    // this helper hands out no ID 0.
    std::uint32_t id = 1;
    while (list->GetByID(id)) ++id;
    made->SetID(id, 0);
  }
  return made;
}

// The names an object writes at the top of its block and inside "Values", in order.
std::vector<std::wstring> OutputsFields(IBlockObject* object, std::uint32_t flags = 0) {
  // The recording filter stands in for a real format. The object streams itself as for a file, and
  // the names are picked from the recorded operations. The flags let a test ask for a reduced
  // stream, such as one without named children.
  QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"Object", object);
  std::vector<std::wstring> names;
  for (const QrbTest::RecordedOp& op : filter.Ops()) {
    // End markers carry no field of their own. Depth 0 is the object's own frame, depth 1 the top
    // of its block, and depth 2 the content of "Values". Anything deeper belongs to children.
    if (op.kind == QrbTest::OpKind::EndBO || op.kind == QrbTest::OpKind::EndSubBlock ||
        op.kind == QrbTest::OpKind::ExpectListEnd || op.depth < 1 || op.depth > 2)
      continue;
    // An object that begins at depth 2 is an element of a child list, for example a condition in
    // "&OFConditions". Without this skip the expected names would depend on how many children the
    // object has.
    if (op.kind == QrbTest::OpKind::BeginBO && op.depth > 1) continue;
    // Names are compared in upper case on both sides. The expected lists go through OutputsUpper
    // for the same reason, so a test may spell them in mixed case.
    names.push_back(Platform::ToUpper(op.name));
  }
  return names;
}

std::vector<std::wstring> OutputsUpper(std::vector<std::wstring> names) {
  for (std::wstring& name : names) name = Platform::ToUpper(name);
  return names;
}

// The IDs come in list order, not sorted, so a comparison checks the order as well. A null list
// gives an empty vector, which fails against an expected one instead of crashing.
std::vector<std::uint32_t> OutputsIDs(IBOBaseVector* list) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; list && i < list->Size(); ++i) ids.push_back(list->GetByIndex(i)->GetID());
  return ids;
}

// Writes the object in the format and reads it into the other.
void OutputsRoundTrip(QrbTest::BlockFormat format, IBlockObject* from, IBlockObject* into) {
  // The assertions sit in a void helper, so a failure leaves only this function. The caller goes
  // on and its own checks then run on whatever the target holds at that point.
  Platform::MemoryStream stream;
  ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Write(L"Obj", from), 999);
  // Reading uses a second stream over the bytes written, and a filter made for the same format and
  // mode. Both sides have to agree that there is no file header.
  Platform::MemoryStream in(stream.Bytes());
  ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, BF_MODE_NO_FILE_HEADER)->Read(L"Obj", into), 999);
}

struct OutputsScope {
  OutputsScope() : device(s.AddSampleDevice(L"Hall")), audio(OutputsAudioOf(device)) {}
  // The order of the members matters: they are initialised as declared, not as listed in the
  // constructor. The device comes out of s and the audio out of the device, so moving either one
  // up would use a member before it is set.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio;
};

// Each step may fail and then gives null: an object that provides no logic signals, a missing
// provider, or a provider without a signal. A null object is allowed too, since dynamic_cast of
// null is null.
ILogicID* FirstSignalOf(IBlockObject* object) {
  auto* providing = dynamic_cast<ILogicIDProviding*>(object);
  ILogicProviderID* provider = providing ? providing->GetLogicProvider(0, 0) : nullptr;
  return provider ? provider->GetFirstLogicID() : nullptr;
}

// Two keys of the fader module: the first of the UserDefined function, the second set to show
// a view.
bool OutputsKeys(IBaseDevice* device, TKey*& userKey, TKey*& otherKey) {
  IIOUnit* fader = device ? device->GetIOUnit(21) : nullptr;
  // The module's keys are its mixer's default unit's.
  QrbTest::TFakeCablingMixer* mixer = QrbTest::UseDefaultUnitMixer(device);
  // The mixer and its default unit are set up before the module gets its mixer number, and the
  // keys are fetched last, because they belong to that unit. Asking for the keys earlier would
  // look them up without the setup.
  QrbTest::AddDefaultUnit(device, mixer, QrbTest::kSampleFader4);
  if (IVirtualMixerVirtualChild* child = fader ? fader->AsVirtualMixerChild() : nullptr)
    child->SetMixerNumber(0);
  userKey = fader ? dynamic_cast<TKey*>(fader->GetKeyByID(1)) : nullptr;
  otherKey = fader ? dynamic_cast<TKey*>(fader->GetKeyByID(3)) : nullptr;
  // The condition also does work: SetFunction runs here, and only after both keys were found and
  // the first one proved to be UserDefined. The last term checks that the new function really took
  // the second key out of that class. A false result means the keys are not fit for the test.
  return userKey && otherKey && userKey->HasFunctionClass(L"UserDefined") &&
         otherKey->SetFunction(0xA001) && !otherKey->HasFunctionClass(L"UserDefined");
}

ILogicID* OutputsKeySignal(TKey* key) {
  ILogicProviderID* provider = key ? key->GetKeyProviderID() : nullptr;
  return provider ? provider->GetFirstLogicID() : nullptr;
}

}  // namespace

// ---- mute logic

TEST(MuteLogic, InsertionsDrawDistinctItemIDsAndADeletionGivesOneBack) {
  OutputsScope scope;
  TMPObjectVec* mutes = OutputsList(scope.audio, L"MuteLogic");
  ASSERT_NE(mutes, nullptr);
  // Starting from an empty list makes the list IDs expected at the end, 0 and 1, independent of
  // mute logics the sample device brings along.
  mutes->Clear();
  auto* first = OutputsInsert<TMuteLogic>(mutes);
  auto* second = OutputsInsert<TMuteLogic>(mutes);
  ASSERT_TRUE(first && second) << "the audio system makes no mute logics";
  ASSERT_NE(first->GetItemIDProvider(), nullptr);
  // The IDs are kept as plain numbers, because the deletion below takes the first logic away and
  // changes what the second one reports.
  const std::uint32_t firstID = first->GetItemIDProvider()->GetID();
  const std::uint32_t secondID = second->GetItemIDProvider()->GetID();
  EXPECT_NE(firstID, secondID);
  EXPECT_EQ(first->GetTypeName(), L"ML");
  first->SetLabel(L"Studio red");
  // The label is the whole stream of a mute logic. There is no "Values" block and no item ID in
  // it, which fits with numbers that follow from the place in the list.
  EXPECT_EQ(OutputsFields(first), OutputsUpper({L"ObjectLabel"}));
  // The schema numbers the mute logics in list order: after a deletion the rest move up and
  // a new one takes the freed place at the end.
  mutes->DeleteObject(first);
  auto* third = OutputsInsert<TMuteLogic>(mutes);
  ASSERT_NE(third, nullptr);
  // The second logic has moved up and reports the number the first one had, and the third reports
  // the second's former number. So an item ID does not stay with its object; code that keeps one
  // across a deletion would point to another mute logic.
  EXPECT_EQ(second->GetItemIDProvider()->GetID(), firstID);
  EXPECT_EQ(third->GetItemIDProvider()->GetID(), secondID);
  EXPECT_EQ(OutputsIDs(mutes), (std::vector<std::uint32_t>{0, 1}));
}

// ---- snapshot logic

TEST(SnapshotLogic, OnlyUnassignedSourcesAndUserDefinedKeysAmongTheDevicesSignalsTrigger) {
  OutputsScope scope;
  ASSERT_NE(scope.audio, nullptr);
  auto* logic = dynamic_cast<TLogic*>(scope.device->GetLogic());
  ASSERT_NE(logic, nullptr);
  // A logic function is put into the device so that there is a real signal of that kind to be
  // refused in the table below.
  IBlockObject* function = logic->GetLogicFcts()->InsertNew(-1);
  function->SetID(1, 0);
  IIOUnit* stage = scope.device->GetIOUnit(10);
  ASSERT_NE(stage, nullptr);
  TKey* userKey = nullptr;
  TKey* otherKey = nullptr;
  ASSERT_TRUE(OutputsKeys(scope.device, userKey, otherKey));
  IBlockObject* gpi = stage->GetGPIs() && stage->GetGPIs()->Size() ? stage->GetGPIs()->GetByIndex(0) : nullptr;
  ASSERT_NE(gpi, nullptr) << "the sample's stage box has its GPIs";

  // The snapshot is a local object that belongs to no list. The device passed in is enough for its
  // type name, its acceptance check and its stream.
  TSnapshotLogic snapshot(scope.device);
  ASSERT_EQ(snapshot.GetTypeName(), L"SLX");
  // The acceptance check takes the property that is to receive the source besides the source
  // itself, so the test passes the snapshot's own one.
  TLogicID* own = GetLogicIDProperty(&snapshot, L"SourceID");
  ASSERT_NE(own, nullptr);
  struct Case {
    const char* what;
    ILogicID* source;
    bool accepted;
  };
  // A logic ID built from two zeros counts as unassigned. It is an existing object with an empty
  // value, which is not the same as the null pointer tested after the loop.
  TLogicID none(0u, 0u);
  std::vector<Case> cases = {
      {"an unassigned source", &none, true},
      // The module's carrier gives its keys no signals of their own (logic kind 0): even a
      // UserDefined key names no key signal there.
      {"a UserDefined key without a key signal", OutputsKeySignal(userKey), false},
      {"a key of another function", OutputsKeySignal(otherKey), false},
      {"a logic function", FirstSignalOf(function), false},
  };
  cases.push_back({"a GPI", FirstSignalOf(gpi), false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A null source is refused as well, so without this assertion the rows that expect a refusal
    // would pass even if the signal had not been found at all.
    ASSERT_NE(c.source, nullptr);
    EXPECT_EQ(snapshot.AcceptsLogicSource(own, c.source), c.accepted);
  }
  // Null is refused although an unassigned ID is accepted: clearing a source means offering an
  // empty ID, not none.
  EXPECT_FALSE(snapshot.AcceptsLogicSource(own, nullptr));

  // The stream: "Values" with the source, then the label.
  snapshot.SetLabel(L"Scene A");
  EXPECT_EQ(OutputsFields(&snapshot), OutputsUpper({L"Values", L"SourceID", L"ObjectLabel"}));
}

TEST(SnapshotLogic, ACopyTakesItsSourceOnlyThroughTheAcceptanceCheck) {
  OutputsScope scope;
  TNetDevice* studio = scope.s.AddSampleDevice(L"Studio");
  ASSERT_NE(studio, nullptr);
  auto* logic = dynamic_cast<TLogic*>(scope.device->GetLogic());
  ASSERT_NE(logic, nullptr);
  // This provider gives the system function that serves as a source a snapshot refuses. It is
  // taken from the device's logic, so the value set below is a real signal of that device.
  ILogicProviderID* system = logic->GetLogicProvider(19, 0);
  ASSERT_NE(system, nullptr);

  TSnapshotLogic from(scope.device);
  from.SetLabel(L"Scene A");
  // One target lies in the source's own device and the other in a second device. The expectation
  // is the same for both, so the refusal does not depend on crossing devices.
  TSnapshotLogic same(scope.device);
  TSnapshotLogic elsewhere(studio);
  // A system function, set without the check, is localised to the copy's device and then
  // refused there: it cannot trigger a snapshot. A plain value copy would have kept it.
  GetLogicIDProperty(&from, L"SourceID")->SetValue(system->GetFirstLogicID()->GetValue());
  // Without this the checks in the loop would prove nothing, since a source that was empty from
  // the start would also be unassigned in the copy.
  ASSERT_TRUE(GetLogicIDProperty(&from, L"SourceID")->IsAssigned());
  for (TSnapshotLogic* to : {&same, &elsewhere}) {
    // The copy reports success although its source is dropped. A refused source does not undo the
    // rest, and the label still arrives.
    ASSERT_TRUE(to->AssignFrom(&from));
    EXPECT_FALSE(GetLogicIDProperty(to, L"SourceID")->IsAssigned());
    EXPECT_EQ(to->GetLabel()->GetText(), L"Scene A");
  }
  // A mute logic is a different class, so the snapshot turns the copy down with false instead of
  // taking over what the two have in common, such as the label.
  TMuteLogic other(scope.device);
  EXPECT_FALSE(same.AssignFrom(&other));

  // A value its class definition adds is copied too.
  const ttyp word(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{1000});
  // Both snapshots need the added property: one to hold the value and the other to receive it.
  // Inside the loop the name logic means the snapshot and hides the device's logic object from
  // above.
  for (TSnapshotLogic* logic : {&from, &same}) {
    TQRBPropertyInfoTypesEx fade(L"FadeTime", word, tstorValue, taccReadWrite, &tpresPlain);
    ASSERT_NE(logic->AddProperty(fade, L"Snapshot"), nullptr);
  }
  // The group tells an added property from those fixed by the class. It is checked so that the
  // copy below is known to go through the path for added values.
  ASSERT_NE(from.GetProperty(L"FadeTime", false)->GetGroup(), PROP_GROUP_FIXED);
  // The result "changed" shows that 250 was not the value before, so finding it in the copy
  // afterwards means it was transferred.
  EXPECT_EQ(from.SetPropertyUInt16(L"FadeTime", 250), PROP_SET_CHANGED);
  ASSERT_TRUE(same.AssignFrom(&from));
  EXPECT_EQ(same.GetPropertyUInt16(L"FadeTime"), 250);
  // The second copy goes through the same acceptance check, so the added value arrives while the
  // system function is still left out.
  EXPECT_FALSE(GetLogicIDProperty(&same, L"SourceID")->IsAssigned());
}

// ---- output routing

TEST(OutputRouting, DescriptionsNameTheServingChannelAndItsSideOrTheUnknownSource) {
  OutputsScope scope;
  TMPObjectVec* routings = OutputsList(scope.audio, L"OutputRouting");
  ASSERT_NE(routings, nullptr);
  // A routing that no channel serves.
  auto* loose = OutputsInsert<TOutputRouting>(routings);
  ASSERT_NE(loose, nullptr);
  // The ID replaces the one given by OutputsInsert, so that the routing lies outside those of the
  // device's channels.
  loose->SetID(0x7F00, 0);
  EXPECT_EQ(loose->GetTypeName(), L"OUT");
  // With no serving channel the description falls back to the source, written as eight digits.
  // They are all zero here because no source has been set yet.
  EXPECT_EQ(loose->GetDescription(0), L"Unknown: 00000000");
  EXPECT_EQ(loose->GetMuteLogics(), 0);
  EXPECT_EQ(OutputsFields(loose), OutputsUpper({L"Source", L"MuteLogics"}));
  // Skipping named children changes nothing, since a routing streams two plain values and has no
  // child lists. An output function, tested further down, gets shorter with the same flag.
  EXPECT_EQ(OutputsFields(loose, BF_MODE_SKIP_NAMED_CHILDREN), OutputsUpper({L"Source", L"MuteLogics"}));

  // Outputs of the stage unit: a stereo one gives " L"/" R" by the routing's ID, a mono none.
  IIOUnit* stage = scope.device->GetIOUnit(10);
  ASSERT_NE(stage, nullptr);
  IMPChannel* stereo = nullptr;
  IMPChannel* mono = nullptr;
  IMPChannel* input = nullptr;
  IBOBaseVector* channels = stage->GetChannels();
  // One pass picks the first input, the first stereo output and the first mono output of the unit.
  // Sub-channel 0 decides the direction and the format of the whole channel.
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(i));
    if (!channel) continue;
    TAudioID first = channel->GetAudioID(0);
    if (!first.IsOutput()) {
      if (!input) input = channel;
      continue;
    }
    if (first.GetFormat() == AUDIOFMT_STEREO && !stereo) stereo = channel;
    if (first.GetFormat() == AUDIOFMT_MONO && !mono) mono = channel;
  }
  ASSERT_NE(input, nullptr);
  TAudioID signal = input->GetAudioID(0);
  // A sub-channel's routing is looked up after its source is set, so the order of the two lines
  // counts. The lambda returns a pointer, so it has to use EXPECT: the ASSERT macros contain a
  // plain return and would not compile here.
  const auto routed = [&](IMPChannel* channel, std::uint32_t sub) {
    EXPECT_TRUE(channel->SetSubChannelSource(&signal, sub));
    return dynamic_cast<TOutputRouting*>(channel->GetSubChannelOutputRouting(sub, -1));
  };
  if (stereo) {
    TOutputRouting* left = routed(stereo, 0);
    TOutputRouting* right = routed(stereo, 1);
    ASSERT_TRUE(left && right);
    const std::wstring text = stereo->AsMPO()->GetDescription(0);
    // The side follows from the parity of the routing's ID: 6 would give " L" and 7 would give "
    // R". The expected text is derived from the actual ID, so the test does not presume which
    // sub-channel got the even one.
    EXPECT_EQ(left->GetDescription(0), text + (left->GetID() % 2 ? L" R" : L" L"));
    EXPECT_EQ(right->GetDescription(0), text + (right->GetID() % 2 ? L" R" : L" L"));
    // The way back from a routing to its channel is what the description relies on, and it is
    // checked for the stereo case here.
    EXPECT_EQ(scope.audio->GetOutputRoutingChannel(left), stereo);
  }
  if (mono) {
    TOutputRouting* only = routed(mono, 0);
    ASSERT_NE(only, nullptr);
    // A mono output needs no side, so its routing has exactly the channel's own description.
    EXPECT_EQ(only->GetDescription(0), mono->AsMPO()->GetDescription(0));
    EXPECT_EQ(only->GetSource()->GetValue(), signal.GetValue());
    EXPECT_EQ(only->GetRoutedAudioID(), only->GetID());
    // The value is a bit mask with one bit for each mute logic: 0x05 selects bits 0 and 2.
    only->SetMuteLogics(0x05);
    EXPECT_EQ(only->GetMuteLogics(), 0x05);
  }
  // Both blocks above are optional, so this makes sure that at least one of them ran. Otherwise a
  // unit without outputs would pass with nothing checked.
  EXPECT_TRUE(stereo || mono) << "the stage unit has no outputs";
  // Both values come back in every format; the text forms write the mute-logic bits as the names
  // of the mute logics they select.
  loose->SetMuteLogics(0x06);
  // The assignment needs the audio ID interface, which GetSource does not give directly. The
  // source set here is the input signal found above, so the round trip carries a non-zero value.
  dynamic_cast<IAudioID*>(loose->GetSource())->AssignFrom(&signal);
  auto* read = OutputsInsert<TOutputRouting>(routings);
  ASSERT_NE(read, nullptr);
  read->SetID(0x7F01, 0);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    // The bits are cleared before each format, so a 0x06 found afterwards was read in this pass
    // and is not left over from the one before.
    read->SetMuteLogics(0);
    OutputsRoundTrip(format, loose, read);
    EXPECT_EQ(read->GetMuteLogics(), 0x06);
    EXPECT_EQ(read->GetSource()->GetValue(), signal.GetValue());
  }

  // The scratch routing of the audio system is a real routing outside the list.
  auto* scratch = dynamic_cast<TOutputRouting*>(scope.audio->GetOutputRouting(AUDIO_SCRATCH_ID));
  ASSERT_NE(scratch, nullptr);
  // The scratch routing has no serving channel, so code that asks for the channel of a routing
  // must be ready for null.
  EXPECT_EQ(scope.audio->GetOutputRoutingChannel(scratch), nullptr);
}

// ---- output function

TEST(OutputFct, ANewFunctionHasConditionZeroAndOneSignalAndStreamsItsParts) {
  OutputsScope scope;
  TMPObjectVec* functions = OutputsList(scope.audio, L"OF");
  auto* function = OutputsInsert<TOutputFct>(functions);
  ASSERT_NE(function, nullptr);
  // Inserting is enough to get the default condition with ID 0; the test adds none itself. The
  // audio signal checked next comes the same way.
  EXPECT_EQ(OutputsIDs(function->GetConditions()), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(function->GetOptions(), 0u);
  ASSERT_EQ(function->GetAudioIDProviderCount(), 1u);
  EXPECT_EQ(function->GetAudioIDProvider(0)->GetProviderType(), OUTPUT_FCT_PROVIDER_TYPE);
  EXPECT_EQ(function->GetAudioIDProvider(0)->GetCount(), 1u);
  EXPECT_EQ(function->GetTypeName(), L"OF");
  EXPECT_EQ(OutputsFields(function),
            OutputsUpper({L"Values", L"ObjectLabel", L"Options", L"&OFConditions", L"&APIDs"}));
  // The names that begin with "&" are the child lists. They drop out with this flag while the
  // plain values stay in the same order.
  EXPECT_EQ(OutputsFields(function, BF_MODE_SKIP_NAMED_CHILDREN),
            OutputsUpper({L"Values", L"ObjectLabel", L"Options"}));
  auto* condition = dynamic_cast<TOFCondition*>(function->GetConditions()->GetByIndex(0));
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(OutputsFields(condition),
            OutputsUpper({L"Values", L"Condition", L"Source1", L"Source2", L"Level1", L"Level2",
                          L"Pot1", L"Pot2"}));
  // Deleting the function releases its signal.
  functions->DeleteObject(function);
  EXPECT_EQ(functions->Size(), 0u);
}

TEST(OutputFct, ANewFunctionIsLowOnlyWhenThatMakesItFitABudgetItOverflowsByOne) {
  OutputsScope scope;
  TMPObjectVec* functions = OutputsList(scope.audio, L"OF");
  ASSERT_NE(functions, nullptr);
  std::int32_t maximum = 0, used = 0;
  bool allowed = false, anyLow = false;
  scope.audio->GetOutputFctBudget(maximum, used, allowed, anyLow);
  ASSERT_TRUE(allowed) << "the sample core allows prioritisation";
  // The rows below leave up to two units free and still need room for one low function, so a
  // smaller maximum could not hold them.
  ASSERT_GT(maximum, 2);
  // Fill the budget to one unit below or to exactly the maximum, with one low function.
  struct Case {
    const char* what;
    std::int32_t freeUnits;  // units left before the new function comes
    std::uint32_t priority;
  };
  // A normal function takes two units and a low one takes one. With a maximum of 10 and 9 in use,
  // a normal one would make 11, but a low one makes 10 and fits. At 10 in use even a low one would
  // make 11, so the function stays normal. At 8 in use a normal one just fits.
  const Case cases[] = {{"one unit left: overflow by one", 1, 1},
                        {"no unit left: overflow by two", 0, 0},
                        {"two units left: it fits", 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    functions->Clear();
    auto* low = OutputsInsert<TOutputFct>(functions);
    ASSERT_NE(low, nullptr);
    // Priority 1 means low. At least one low function has to be there, or a new function is not
    // lowered at all; the last part of the test covers that case.
    low->SetPropertyUInt32(L"Priority", 1);
    // Low functions take one unit each up to the wanted free space.
    for (std::int32_t units = 1; units < maximum - c.freeUnits; ++units) {
      auto* more = OutputsInsert<TOutputFct>(functions);
      ASSERT_NE(more, nullptr);
      // The priority is set after every insertion, because a new function comes as normal while
      // there is still enough room for it.
      more->SetPropertyUInt32(L"Priority", 1);
    }
    auto* added = OutputsInsert<TOutputFct>(functions);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetPropertyUInt32(L"Priority"), c.priority);
  }
  // Without a low function no new one is made low.
  functions->Clear();
  // These functions stay normal, so the counter goes up by two and stops at maximum - 1 at the
  // latest. With a maximum of 11, five of them take 10 units and the next one would overflow by
  // one, yet it stays normal because no low function exists.
  for (std::int32_t units = 0; units + 2 <= maximum - 1; units += 2) OutputsInsert<TOutputFct>(functions);
  auto* high = OutputsInsert<TOutputFct>(functions);
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(high->GetPropertyUInt32(L"Priority"), 0u);
}

TEST(OutputFct, ReadingRenumbersConditionsAndEveryFormatKeepsThem) {
  OutputsScope scope;
  TMPObjectVec* functions = OutputsList(scope.audio, L"OF");
  auto* function = OutputsInsert<TOutputFct>(functions);
  auto* read = OutputsInsert<TOutputFct>(functions);
  ASSERT_TRUE(function && read);
  function->SetLabel(L"Mic L");
  function->SetPropertyUInt32(L"Priority", 1);
  IBOBaseVector* conditions = function->GetConditions();
  // Together with the default condition this makes three. They then get the IDs 3, 7 and 9, which
  // have gaps and do not start at 0, so a reader that kept stored IDs would be noticed.
  conditions->InsertNew(-1);
  conditions->InsertNew(-1);
  const std::uint32_t stored[] = {3, 7, 9};
  for (std::uint32_t i = 0; i < 3; ++i) conditions->GetByIndex(i)->SetID(stored[i], 0);
  auto* third = dynamic_cast<TOFCondition*>(conditions->GetByIndex(2));
  // The value marks the third condition, so the test can tell after reading that the conditions
  // kept their order although their IDs changed.
  third->SetPropertyInt8(L"Level1", -12);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    OutputsRoundTrip(format, function, read);
    // The IDs follow the position: 3, 7, 9 become 0, 1, 2. The same target is read into for every
    // format, so this also shows that reading replaces the conditions already there and does not
    // add to them.
    EXPECT_EQ(OutputsIDs(read->GetConditions()), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(read->GetLabel()->GetText(), L"Mic L");
    EXPECT_EQ(read->GetPropertyUInt32(L"Priority"), 1u);
    auto* readThird = dynamic_cast<TOFCondition*>(read->GetConditions()->GetByIndex(2));
    ASSERT_NE(readThird, nullptr);
    EXPECT_EQ(readThird->GetPropertyInt8(L"Level1"), -12);
    // The number in the text counts from 1, so the condition with ID 2 is called "Cond 3". The
    // part before it is the description of the owning function.
    EXPECT_EQ(readThird->GetDescription(0), read->GetDescription(0) + L" Cond 3");
  }
  // Without an owning function a condition cannot name one, so it falls back to "unknown OF" and
  // to its own type name. Inside a function it reports the function's type name "OF", as the last
  // check shows.
  TOFCondition loose(scope.device);
  EXPECT_EQ(loose.GetDescription(0), L"unknown OF");
  EXPECT_EQ(loose.GetTypeName(), L"OFCond");
  EXPECT_EQ(third->GetTypeName(), L"OF");
}

TEST(OutputFct, CopiesClearTheDefaultConditionAndTheRightTwinTakesTheRightChannel) {
  OutputsScope scope;
  TMPObjectVec* functions = OutputsList(scope.audio, L"OF");
  auto* left = OutputsInsert<TOutputFct>(functions);
  auto* copy = OutputsInsert<TOutputFct>(functions);
  auto* twin = OutputsInsert<TOutputFct>(functions);
  ASSERT_TRUE(left && copy && twin);
  auto* logic = dynamic_cast<TLogic*>(scope.device->GetLogic());
  IBlockObject* signalFct = logic->GetLogicFcts()->InsertNew(-1);
  signalFct->SetID(1, 0);
  // A stereo signal of the device on its left channel, and a mono one.
  TAudioID stereoLeft(scope.s.Project(), 0u);
  TAudioID mono(scope.s.Project(), 0u);
  IIOUnit* stage = scope.device->GetIOUnit(10);
  IBOBaseVector* channels = stage ? stage->GetChannels() : nullptr;
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(i));
    // The empty ID only fills the variable when the channel has another class. The next line skips
    // such an entry before the ID is used.
    TAudioID first = channel ? channel->GetAudioID(0) : TAudioID(scope.s.Project(), 0u);
    if (!channel || first.IsOutput()) continue;
    if (first.GetFormat() == AUDIOFMT_STEREO && !stereoLeft.IsAssigned()) stereoLeft.AssignFrom(&first);
    if (first.GetFormat() == AUDIOFMT_MONO && !mono.IsAssigned()) mono.AssignFrom(&first);
  }
  left->SetLabel(L"Mic L");
  left->SetPropertyUInt32(L"Priority", 1);
  left->GetConditions()->InsertNew(-1);
  left->GetConditions()->InsertNew(-1);
  left->GetConditions()->RecalcIDs(0);
  for (std::uint32_t i = 0; i < 3; ++i) {
    auto* c = dynamic_cast<TOFCondition*>(left->GetConditions()->GetByIndex(i));
    // Condition 0 carries a logic signal only as a file could.
    GetLogicIDProperty(c, L"Condition")->SetValue(FirstSignalOf(signalFct)->GetValue());
    // The sources are optional, since the sample unit may lack an input of one format. The checks
    // on the twin at the end have the same guards.
    if (stereoLeft.IsAssigned())
      dynamic_cast<IAudioID*>(c->GetPropertyObject(L"Source1"))->AssignFrom(&stereoLeft);
    if (mono.IsAssigned()) dynamic_cast<IAudioID*>(c->GetPropertyObject(L"Source2"))->AssignFrom(&mono);
    // Conditions 0, 1 and 2 get the levels -3, -4 and -5, so a copy that mixed up the conditions
    // would show.
    c->SetPropertyInt8(L"Level2", static_cast<std::int8_t>(-3 - static_cast<int>(i)));
  }
  ASSERT_TRUE(copy->AssignFrom(left));
  EXPECT_EQ(copy->GetLabel()->GetText(), L"Mic L");
  EXPECT_EQ(copy->GetPropertyUInt32(L"Priority"), 1u);
  EXPECT_EQ(OutputsIDs(copy->GetConditions()), (std::vector<std::uint32_t>{0, 1, 2}));
  for (std::uint32_t i = 0; i < 3; ++i) {
    auto* c = dynamic_cast<TOFCondition*>(copy->GetConditions()->GetByIndex(i));
    // Condition 0 is the default and has no logic signal of its own, so the copy clears the one it
    // was given. Its level is still copied, so only the signal is lost, not the whole condition.
    EXPECT_EQ(GetLogicIDProperty(c, L"Condition")->IsAssigned(), i != 0) << i;
    EXPECT_EQ(c->GetPropertyInt8(L"Level2"), -3 - static_cast<int>(i)) << i;
    // The copy's result matches the acceptance check: the same signal is refused for condition 0
    // and accepted for the others. The two have to stay in step.
    EXPECT_EQ(c->AcceptsLogicSource(GetLogicIDProperty(c, L"Condition"), FirstSignalOf(signalFct)),
              i != 0)
        << i;
  }
  // A condition is not an output function, so the copy is turned down with false.
  EXPECT_FALSE(copy->AssignFrom(dynamic_cast<TOFCondition*>(copy->GetConditions()->GetByIndex(0))));

  // The right twin: "Mic R", the same priority, stereo sources on their right channel.
  twin->TakeRFromL(left);
  EXPECT_EQ(twin->GetLabel()->GetText(), L"Mic R");
  EXPECT_EQ(twin->GetPropertyUInt32(L"Priority"), 1u);
  ASSERT_EQ(twin->GetConditions()->Size(), 3u);
  // Condition 1 stands for all three here, as each was given the same two sources.
  auto* c = dynamic_cast<TOFCondition*>(twin->GetConditions()->GetByIndex(1));
  auto* s1 = dynamic_cast<IAudioID*>(c->GetPropertyObject(L"Source1"));
  auto* s2 = dynamic_cast<IAudioID*>(c->GetPropertyObject(L"Source2"));
  if (stereoLeft.IsAssigned()) {
    // Sub-channel 1 is the right side. The source was assigned from the signal's sub-channel 0, so
    // the twin has moved it on by one.
    EXPECT_EQ(s1->GetSubChannel(), 1u);
  }
  if (mono.IsAssigned()) {
    // A mono signal has no right side and is taken over unchanged, so both twins share it.
    EXPECT_EQ(s2->GetValue(), mono.GetValue());
  }
  // A label without a final L is taken as it is.
  left->SetLabel(L"Mic");
  twin->TakeRFromL(left);
  // The twin was called "Mic R" after the first call, so the second call replaces its label and
  // does not build on the old one.
  EXPECT_EQ(twin->GetLabel()->GetText(), L"Mic");
}

// ---- super output function

TEST(SuperOutputFct, ANewFunctionHasTheDevicesInputsEachWithItsDefaultSource) {
  OutputsScope scope;
  TMPObjectVec* functions = OutputsList(scope.audio, L"SuperOutputFct");
  auto* function = OutputsInsert<TSuperOutputFct>(functions);
  ASSERT_NE(function, nullptr);
  // The number of inputs comes from a constant of the device and not from a fixed number in the
  // test, so another core with other resources would still give matching expectations.
  const std::int32_t inputs = function->GetConst(L"RESOURCE.SOF_INPUTS_DIVIDER");
  ASSERT_GT(inputs, 0) << "the sample core names its number of inputs";
  std::vector<std::uint32_t> expected;
  for (std::int32_t i = 0; i < inputs; ++i) expected.push_back(static_cast<std::uint32_t>(i));
  EXPECT_EQ(OutputsIDs(function->GetInputs()), expected);
  for (std::uint32_t i = 0; i < function->GetInputs()->Size(); ++i) {
    auto* input = dynamic_cast<TSOFSources*>(function->GetInputs()->GetByIndex(i));
    ASSERT_NE(input, nullptr);
    // Each input comes with exactly one source, with ID 0, so an input is not empty after an
    // insertion.
    EXPECT_EQ(OutputsIDs(input), (std::vector<std::uint32_t>{0})) << i;
    // Names count from 1 and IDs from 0, so the input with ID 0 is "Input 1". The name is fixed,
    // which is why setting a label is refused with false.
    EXPECT_EQ(input->GetName(), L"Input " + std::to_wstring(i + 1));
    EXPECT_FALSE(input->SetLabel(L"x"));
  }
  ASSERT_EQ(function->GetAudioIDProviderCount(), 1u);
  EXPECT_EQ(function->GetAudioIDProvider(0)->GetProviderType(), SUPER_OUTPUT_FCT_PROVIDER_TYPE);
  EXPECT_EQ(function->GetTypeName(), L"SOF");
  // "Options" comes before "ObjectLabel" here, while an output function writes the two the other
  // way round. The order is part of what is compared.
  EXPECT_EQ(OutputsFields(function),
            OutputsUpper({L"Values", L"Options", L"ObjectLabel", L"&Inputs", L"&APIDs"}));
  EXPECT_EQ(OutputsFields(function, BF_MODE_SKIP_NAMED_CHILDREN),
            OutputsUpper({L"Values", L"Options", L"ObjectLabel"}));
  auto* source = dynamic_cast<TSOFSource*>(
      dynamic_cast<TSOFSources*>(function->GetInputs()->GetByIndex(0))->GetByIndex(0));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(OutputsFields(source),
            OutputsUpper({L"Values", L"SourceID", L"Level", L"PotID", L"ConditionID"}));
  EXPECT_FALSE(source->AcceptsLogicSource(GetLogicIDProperty(source, L"ConditionID"), nullptr));
}

TEST(SuperOutputFct, InputIDChangesKeepADefaultSourceAndReadingRenumbers) {
  OutputsScope scope;
  TMPObjectVec* functions = OutputsList(scope.audio, L"SuperOutputFct");
  auto* function = OutputsInsert<TSuperOutputFct>(functions);
  auto* read = OutputsInsert<TSuperOutputFct>(functions);
  ASSERT_TRUE(function && read && function->GetInputs()->Size() >= 2);
  auto* input = dynamic_cast<TSOFSources*>(function->GetInputs()->GetByIndex(1));
  // An emptied input gets its default source back on an ID change.
  input->Clear();
  // The ID change itself puts the default source back. Clearing alone leaves the input empty, so
  // the two calls belong together here.
  input->SetID(5, 0);
  EXPECT_EQ(OutputsIDs(input), (std::vector<std::uint32_t>{0}));
  // An input with sources is only renumbered; the same valid ID changes nothing.
  input->InsertNew(-1);
  input->InsertNew(-1);
  input->GetByIndex(1)->SetID(6, 0);
  input->GetByIndex(2)->SetID(8, 0);
  // The input already has the ID 5, so the call returns false and stops before the renumbering.
  // The gaps in 0, 6, 8 therefore survive.
  EXPECT_FALSE(input->SetID(5, 0));
  EXPECT_EQ(OutputsIDs(input), (std::vector<std::uint32_t>{0, 6, 8}));
  // A real change, from 5 to 1, also renumbers the sources by position: 0, 6, 8 become 0, 1, 2.
  // None is added, because the input is not empty.
  input->SetID(1, 0);
  EXPECT_EQ(OutputsIDs(input), (std::vector<std::uint32_t>{0, 1, 2}));
  // A file with other IDs reads back numbered from 0.
  input->GetByIndex(1)->SetID(4, 0);
  // Now the first input has ID 7 and the second one has the sources 0, 4, 2. Reading has to put
  // both levels in order, the inputs of the function and the sources of an input.
  function->GetInputs()->GetByIndex(0)->SetID(7, 0);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    OutputsRoundTrip(format, function, read);
    std::vector<std::uint32_t> zeroUp;
    for (std::uint32_t i = 0; i < read->GetInputs()->Size(); ++i) zeroUp.push_back(i);
    EXPECT_EQ(OutputsIDs(read->GetInputs()), zeroUp);
    EXPECT_EQ(OutputsIDs(dynamic_cast<TSOFSources*>(read->GetInputs()->GetByIndex(1))),
              (std::vector<std::uint32_t>{0, 1, 2}));
  }
}

TEST(SuperOutputFct, DescriptionsAndLevelTexts) {
  OutputsScope scope;
  TMPObjectVec* functions = OutputsList(scope.audio, L"SuperOutputFct");
  auto* function = OutputsInsert<TSuperOutputFct>(functions);
  ASSERT_NE(function, nullptr);
  // Setting three inputs by hand makes the texts below independent of the number the device has.
  function->GetInputs()->Resize(3);
  function->GetInputs()->RecalcIDs(0);
  auto* third = dynamic_cast<TSOFSources*>(function->GetInputs()->GetByIndex(2));
  ASSERT_NE(third, nullptr);
  third->InsertNew(-1);
  // The new source gets ID 1 and so appears as "Source 2", just as the input with ID 2 appears as
  // "Input 3".
  third->RecalcIDs(0);
  auto* second = dynamic_cast<TSOFSource*>(third->GetByIndex(1));
  ASSERT_NE(second, nullptr);
  // Unlabelled: the source form starts with the default name, the input form with ".Input".
  EXPECT_EQ(function->GetDescriptionOf(third), L".Input 3");
  EXPECT_EQ(second->GetDescription(0), function->GetName() + L".Input 3 - Source 2");
  function->SetLabel(L"Mix");
  EXPECT_EQ(function->GetDescriptionOf(third), L"Mix.Input 3");
  EXPECT_EQ(second->GetDescription(0), L"Mix.Input 3 - Source 2");
  // The cast brings the function to the interface type that the source returns, so that the two
  // pointers compare as the same object.
  EXPECT_EQ(second->GetSuperOutputFct(), static_cast<ISuperOutputFct*>(function));
  EXPECT_EQ(second->GetTypeName(), L"SOF");
  TSOFSource loose(scope.device);
  EXPECT_EQ(loose.GetDescription(0), L"unknown SOF");
  // A source outside a function reports the same type name as a loose condition of an output
  // function does, "OFCond".
  EXPECT_EQ(loose.GetTypeName(), L"OFCond");

  // This level is a marker and not a number of decibels, so its text is "Off" without a unit.
  second->SetPropertyInt8(L"Level", SOF_LEVEL_OFF);
  EXPECT_EQ(second->GetLevelText(), L"Off");
  second->SetPropertyInt8(L"Level", -6);
  EXPECT_EQ(second->GetLevelText(), L"-6 dB");
  TPotProviderID* balance = scope.audio->GetBalancePotProvider(0);
  auto* pot = dynamic_cast<TPotID*>(second->GetPropertyObject(L"PotID"));
  ASSERT_TRUE(balance && pot);
  pot->SetValue(balance->GetFirstPotID()->GetValue());
  ASSERT_TRUE(pot->IsAssigned());
  // An assigned pot is added to the level and does not replace it, so the text has both parts.
  // While the pot was unassigned, just above, the level stood alone.
  EXPECT_EQ(second->GetLevelText(), L"-6 dB + " + pot->GetEditText());
}

TEST(SuperOutputFct, CopiesKeepTheInputIDsAndTheRightTwinNumbersThemFromZero) {
  OutputsScope scope;
  TMPObjectVec* functions = OutputsList(scope.audio, L"SuperOutputFct");
  auto* left = OutputsInsert<TSuperOutputFct>(functions);
  auto* copy = OutputsInsert<TSuperOutputFct>(functions);
  auto* twin = OutputsInsert<TSuperOutputFct>(functions);
  ASSERT_TRUE(left && copy && twin && left->GetInputs()->Size() >= 2);
  auto* logic = dynamic_cast<TLogic*>(scope.device->GetLogic());
  IBlockObject* signalFct = logic->GetLogicFcts()->InsertNew(-1);
  signalFct->SetID(1, 0);
  left->SetLabel(L"Bus L");
  // The IDs 4 and 9 differ from the positions 0 and 1, so the test can tell a copy that keeps them
  // from one that numbers the inputs anew.
  left->GetInputs()->GetByIndex(0)->SetID(4, 0);
  left->GetInputs()->GetByIndex(1)->SetID(9, 0);
  auto* input = dynamic_cast<TSOFSources*>(left->GetInputs()->GetByIndex(0));
  auto* source0 = dynamic_cast<TSOFSource*>(input->GetByIndex(0));
  // The condition is set by value and so without the acceptance check. That is how source 0 gets
  // one here.
  GetLogicIDProperty(source0, L"ConditionID")->SetValue(FirstSignalOf(signalFct)->GetValue());
  source0->SetPropertyInt8(L"Level", -10);

  ASSERT_TRUE(copy->AssignFrom(left));
  EXPECT_EQ(copy->GetLabel()->GetText(), L"Bus L");
  // A plain copy takes over the input IDs as they are, 4 and 9 included. Reading a file and making
  // the right twin both number from 0 instead.
  EXPECT_EQ(OutputsIDs(copy->GetInputs()), OutputsIDs(left->GetInputs()));
  auto* copied = dynamic_cast<TSOFSource*>(
      dynamic_cast<TSOFSources*>(copy->GetInputs()->GetByIndex(0))->GetByIndex(0));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetPropertyInt8(L"Level"), -10);
  // Source 0 keeps the copied condition; the validation pass, not the copy, judges it.
  EXPECT_TRUE(GetLogicIDProperty(copied, L"ConditionID")->IsAssigned());

  twin->TakeRFromL(left);
  EXPECT_EQ(twin->GetLabel()->GetText(), L"Bus R");
  std::vector<std::uint32_t> zeroUp;
  for (std::uint32_t i = 0; i < left->GetInputs()->Size(); ++i) zeroUp.push_back(i);
  // The twin has as many inputs as the left function, but 4 and 9 have become 0 and 1.
  EXPECT_EQ(OutputsIDs(twin->GetInputs()), zeroUp);
}

// ---- all of them in one device

TEST(OutputObjects, AnAudioSystemWithAllOfThemRoundTripsInEveryFormat) {
  OutputsScope scope;
  TNetDevice* studio = scope.s.AddSampleDevice(L"Studio");
  TAudio* target = OutputsAudioOf(studio);
  // OutputsAudioOf passes a missing second device on as null, so this one assertion covers both
  // the device and its audio system.
  ASSERT_TRUE(scope.audio && target);
  auto* mute = OutputsInsert<TMuteLogic>(OutputsList(scope.audio, L"MuteLogic"));
  auto* function = OutputsInsert<TOutputFct>(OutputsList(scope.audio, L"OF"));
  auto* super = OutputsInsert<TSuperOutputFct>(OutputsList(scope.audio, L"SuperOutputFct"));
  ASSERT_TRUE(mute && function && super);
  mute->SetLabel(L"Red");
  function->SetLabel(L"Mic L");
  function->GetConditions()->InsertNew(-1);
  function->GetConditions()->RecalcIDs(0);
  dynamic_cast<TOFCondition*>(function->GetConditions()->GetByIndex(1))->SetPropertyInt8(L"Level2", -4);
  super->SetLabel(L"Bus");
  auto* source = dynamic_cast<TSOFSource*>(
      dynamic_cast<TSOFSources*>(super->GetInputs()->GetByIndex(0))->GetByIndex(0));
  source->SetPropertyInt8(L"Level", -6);
  // What a reader must give back, without the block IDs that the JSON form does not keep.
  const auto record = [](TAudio* audio) {
    std::wstring text;
    IBOBaseVector* mutes = audio->GetMuteLogics();
    for (std::uint32_t i = 0; i < mutes->Size(); ++i)
      text += L"mute '" + dynamic_cast<TMuteLogic*>(mutes->GetByIndex(i))->GetLabel()->GetText() + L"'\n";
    TMPObjectVec* functions = OutputsList(audio, L"OF");
    for (std::uint32_t i = 0; i < functions->Size(); ++i) {
      auto* f = dynamic_cast<TOutputFct*>(functions->GetByIndex(i));
      text += L"OF '" + f->GetLabel()->GetText() + L"'";
      // Each condition is written with its ID and one level, so the second condition of "Mic L"
      // appears as "cond 1:-4". A lost condition and a wrong number both change the line.
      for (std::uint32_t c = 0; c < f->GetConditions()->Size(); ++c)
        text += Platform::FormatW(L" cond %u:%d", f->GetConditions()->GetByIndex(c)->GetID(),
                                  dynamic_cast<TOFCondition*>(f->GetConditions()->GetByIndex(c))
                                      ->GetPropertyInt8(L"Level2"));
      text += Platform::FormatW(L" signals %u\n", f->GetAudioIDProviderCount());
    }
    TMPObjectVec* supers = OutputsList(audio, L"SuperOutputFct");
    for (std::uint32_t i = 0; i < supers->Size(); ++i) {
      auto* f = dynamic_cast<TSuperOutputFct*>(supers->GetByIndex(i));
      text += L"SOF '" + f->GetLabel()->GetText() + L"'";
      for (std::uint32_t n = 0; n < f->GetInputs()->Size(); ++n) {
        auto* input = dynamic_cast<TSOFSources*>(f->GetInputs()->GetByIndex(n));
        // The level text stands for the source, so the -6 set above shows as "-6 dB". The number
        // of texts also shows how many sources all inputs have together.
        for (std::uint32_t j = 0; j < input->Size(); ++j)
          text += L" " + dynamic_cast<TSOFSource*>(input->GetByIndex(j))->GetLevelText();
      }
      text += Platform::FormatW(L" signals %u\n", f->GetAudioIDProviderCount());
    }
    return text;
  };
  // The record is taken once, before the first format, and all results are compared with the same
  // text. A write that altered the source device could not shift the expectation along with it.
  const std::wstring expected = record(scope.audio);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    // The target is reused for each format. Emptying both lists first means that the functions
    // found afterwards come from this pass.
    OutputsList(target, L"OF")->Clear();
    OutputsList(target, L"SuperOutputFct")->Clear();
    OutputsRoundTrip(format, scope.audio, target);
    EXPECT_EQ(record(target), expected);
  }
}
