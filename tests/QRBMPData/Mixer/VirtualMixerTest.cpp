// The virtual mixer of a real device of the sample database: its members and words when new,
// its block with and without the values-only mode, the plug-in conversion of older files, its
// logic providers, its tree by device kind, renames with the snapshot group, its texts, the
// storage of its properties and the default fader view type handler.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::OpKind;

namespace {

// The order of the members matters: the device pointer is initialised from the scope object, so
// that object has to be declared, and therefore built, first. Both pointers are plain and delete
// nothing. A failed device leaves the mixer null as well, which is why each test asserts the mixer
// before using it.
struct MixerScope {
  // The sample device comes with its first mixer.
  MixerScope() : device(s.AddSampleDevice(L"Hall")) {
    // The cast also gives null when number 0 exists but is of another class. The next line then
    // tries to add a mixer, so a null left after that means none of the expected class could be
    // made.
    mixer = device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
    if (device && !mixer) mixer = AddMixer();
  }
  // The device is used unchecked here, so call this only once the mixer is known to be non-null,
  // which implies a device.
  TVirtualMixer* AddMixer() { return dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer()); }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TVirtualMixer* mixer = nullptr;
};

// The values the block writes, by name (the last of a name wins).
std::map<std::wstring, std::wstring> WrittenValues(IBlockObject* object, std::uint32_t flags = 0) {
  QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"Mixer", object);
  std::map<std::wstring, std::wstring> values;
  // Operations of every kind and depth share the one map, so a value of a child block written
  // later replaces the mixer's own of the same name. Keys keep the spelling that was recorded, and
  // lookups are case-sensitive.
  for (const QrbTest::RecordedOp& op : filter.Ops()) values[op.name] = op.value;
  return values;
}

// The same without the palette reference, which a block read outside a project's open resolves
// only in the binary forms (the project scenario covers it in every form).
std::map<std::wstring, std::wstring> WrittenSettings(IBlockObject* object) {
  std::map<std::wstring, std::wstring> values = WrittenValues(object);
  // Erasing a key that is absent does nothing, so if the recorded spelling changed, the reference
  // would quietly return to the comparison.
  values.erase(L"DEFAULTPALETTE");
  return values;
}

// The child blocks the block writes, in order.
std::vector<std::wstring> WrittenChildren(IBlockObject* object, std::uint32_t flags) {
  QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"Mixer", object);
  std::vector<std::wstring> names;
  // Depth 1 keeps the blocks that stand directly in the mixer's block; blocks nested deeper, such
  // as those inside a list, are passed over.
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if (op.kind == OpKind::BeginBO && op.depth == 1) names.push_back(op.name);
  return names;
}

// A conversion that marks the values it converted.
class TMarkingConversion : public IDSPParamConversion {
 public:
  std::int32_t ConvertOldParam(std::uint32_t functionID, std::int32_t index,
                               std::int32_t value) override {
    ++calls;
    // Adding one makes each pass visible: a stored 2 reads back as 3 after one conversion and as 4
    // after two. Other functions and other indexes come back unchanged, so a conversion applied
    // too widely can be told from none only by the function and index it is given.
    return functionID == 10 && index == 3 ? value + 1 : value;
  }
  int calls = 0;
};

}  // namespace

// Three states are compared: the device's own mixer, a bare one on which no defaults were applied,
// and the member objects of the first with their IDs, parents and targets.
TEST(VirtualMixer, ANewMixerHasItsMembersWordsAndIdentity) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr) << "the device makes no real mixer";
  TVirtualMixer* mixer = m.mixer;
  EXPECT_EQ(mixer->GetClassInfo()->GetClassID()->ToString(),
            L"{41B7F251-9CE9-4AC7-ACFC-9041E48B66AA}");
  EXPECT_EQ(mixer->GetTypeName(), L"Mixer");
  EXPECT_EQ(mixer->GetID(), 0u);
  EXPECT_EQ(mixer->GetMixerNumber(), 0);
  EXPECT_EQ(mixer->CountProperties(PROP_GROUP_FIXED_NAME), VMIXER_PROPERTY_COUNT);

  // Before any default is applied the 16-bit word is 0x0400: "DefaultDimLevel" 1, every other
  // field 0.
  {
    // Built with the device's list as its parent but never inserted, so it shows the bare
    // constructor state. That is also why its ID is 255 below, while the inserted mixer has 0.
    TVirtualMixer fresh(m.device->GetVirtualMixers());
    const auto values = WrittenValues(&fresh);
    for (const wchar_t* name : {L"Options", L"Options2", L"Options4", L"OptionsPFL1",
                                L"OptionsPFL2", L"Options5", L"TalkAttenuation"})
      EXPECT_EQ(values.at(name), L"0") << Platform::ToUtf8(name);
    // The fields of the 16-bit word travel in it under the name of its first property.
    EXPECT_EQ(values.at(L"FADERSPEED"), L"1024");
    // 1024 is 0x0400, which is bit 10 alone. As this property reads 1 and the other fields of the
    // word read 0, its lowest bit must be bit 10.
    EXPECT_EQ(fresh.GetPropertyUInt8(L"DefaultDimLevel"), 1);
    for (const wchar_t* name : {L"FaderSpeed", L"LowestDimLevel", L"AutoDim", L"FlashOnReady",
                                L"ssopLoadMode", L"ChOnFader0dB", L"FaderTimerMode"})
      EXPECT_EQ(fresh.GetPropertyUInt32(name), 0u) << Platform::ToUtf8(name);
    // The list starts with one element of value 0, not empty, so the properties kept in element 0
    // have a place from the start.
    ASSERT_EQ(fresh.GetSnapshotOptions()->Size(), 1u);
    EXPECT_EQ(fresh.GetSnapshotOptions()->GetValueAt(0), 0u);
    EXPECT_EQ(fresh.GetID(), 255u);
  }

  // Members under their child IDs and element names.
  struct Child {
    // These IDs are fixed numbers and do not follow the order of the list, so a new member needs a
    // free number and must not renumber the others.
    std::uint32_t id;
    IBlockObject* object;
  } children[] = {{15, dynamic_cast<IBlockObject*>(mixer->GetDSPPluginDefaults())},
                  {2, dynamic_cast<IBlockObject*>(mixer->GetTimers())},
                  {17, dynamic_cast<IBlockObject*>(mixer->GetPGMRules())},
                  {19, dynamic_cast<IBlockObject*>(mixer->GetCombinedLogics())},
                  {26, dynamic_cast<IBlockObject*>(mixer->GetAutomixGroups())},
                  {16, dynamic_cast<IBlockObject*>(mixer->GetSnapshotLogics())},
                  {20, mixer->GetAudioSystemRedirector()->AsBO()},
                  {21, mixer->GetConsoleNets()->AsBO()},
                  {22, mixer->GetFaderChannels()->AsBO()},
                  {23, mixer->GetFaders()->AsBO()},
                  {24, mixer->GetSumBuses()->AsBO()},
                  {25, mixer->GetCleanFeeds()->AsBO()}};
  for (const Child& child : children) {
    SCOPED_TRACE(child.id);
    // The casts in the table give null for a member that is missing or is no block object.
    // Stopping here keeps the two checks below from using a null pointer.
    ASSERT_NE(child.object, nullptr);
    EXPECT_EQ(child.object->GetID(), child.id);
    EXPECT_EQ(child.object->GetParent(), static_cast<IBlockObject*>(mixer));
  }
  // The redirectors point at the lists of the device's audio object, so the mixer shows those
  // channels and buses without a list of its own.
  EXPECT_EQ(mixer->GetFaderChannels()->GetTarget(),
            dynamic_cast<IBlockObject*>(m.device->GetAudio()->GetFaderChannels()));
  EXPECT_EQ(mixer->GetSumBuses()->GetTarget(),
            dynamic_cast<IBlockObject*>(m.device->GetAudio()->GetPgmBuses()));
  // Valid indexes are 0 to 5; asking for 6, one past the end, gives null and is no error.
  EXPECT_EQ(mixer->GetMemberContainerCount(), 6u);
  EXPECT_EQ(mixer->GetMemberContainer(6), nullptr);
  EXPECT_NE(mixer->GetItemIDProvider(), nullptr);
  EXPECT_EQ(mixer->AsItemIDProviding()->GetItemIDProvider(), mixer->GetItemIDProvider());
}

// The second argument picks the kind: 1 asks for the main block, 0 for the single signals. The two
// kinds are counted separately, 1 and 18.
TEST(VirtualMixer, TheLogicProvidersAreTheMainBlockAndEighteenSignalsInOffsetOrder) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  ILogicIDProviding* logic = m.mixer->AsLogicIDProviding();
  EXPECT_EQ(logic->GetLogicProviderCount(1), 1u);
  EXPECT_EQ(logic->GetLogicProviderCount(0), 18u);
  // The index 99 is deliberately out of range: for the main block the index plays no part, and the
  // one provider comes back whatever is passed.
  ILogicProviderID* main = logic->GetLogicProvider(99, 1);
  ASSERT_EQ(main, static_cast<ILogicProviderID*>(m.mixer->GetMainLogicProvider()));
  EXPECT_EQ(main->GetType(), 10);
  EXPECT_EQ(main->GetLength(), 30);
  for (std::uint32_t k = 0; k < 18; ++k) {
    ILogicProviderID* sub = logic->GetLogicProvider(k, 0);
    ASSERT_NE(sub, nullptr) << k;
    // Index and offset are the same number, so reordering the signals would move each of them to
    // another offset from the base they share with the main block. The length of 30 is larger than
    // the 18 signals in use.
    EXPECT_EQ(sub->GetOffset(), k);
    EXPECT_EQ(sub->GetType(), 10);
    EXPECT_EQ(sub->GetBase(), main->GetBase());
  }
  EXPECT_EQ(logic->GetLogicProvider(18, 0), nullptr);
  EXPECT_EQ(m.mixer->GetPropertyObject(L"MixerFctsProviderID"),
            static_cast<IQRBClass*>(m.mixer->GetMainLogicProvider()));
}

TEST(VirtualMixer, TheBlockHoldsTheValuesThenTheEightListsUnlessOnlyValuesAreAsked) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  const std::vector<std::wstring> lists = {L"&SnapshotOptions", L"&Timers",          L"&Defaults",
                                           L"&SnapshotLogics",  L"&PGMRoutingRules", L"&UserRestricts",
                                           L"&CombinedLogics",  L"&AMXGroups"};
  // The comparison covers the order as well as the names, so moving a list within the block fails
  // here even if nothing is lost.
  EXPECT_EQ(WrittenChildren(m.mixer, 0), lists);
  EXPECT_TRUE(WrittenChildren(m.mixer, BF_MODE_SKIP_NAMED_CHILDREN).empty());

  QrbTest::RecordingFilter filter(BF_DIR_WRITE, 0);
  filter.Write(L"Mixer", m.mixer);
  std::vector<std::wstring> names;
  bool inValues = false;
  // Collecting starts at a sub-block named Values while no name has been taken yet and stops at
  // the next sub-block end. Once the mixer's names are in, the Values blocks of list elements no
  // longer switch it on.
  for (const QrbTest::RecordedOp& op : filter.Ops()) {
    // The mixer's own values block only; its lists' elements have theirs.
    if (op.kind == OpKind::BeginSubBlock && op.name == L"Values" && names.empty()) inValues = true;
    else if (op.kind == OpKind::EndSubBlock) inValues = false;
    else if (inValues) names.push_back(op.name);
  }
  // The properties of the 16-bit word after "FaderSpeed" travel inside that word.
  const std::vector<std::wstring> expected = {
      L"ObjectLabel",      L"TalkSource1",   L"TalkSource2",     L"TalkAttenuation",
      L"TalkbackMemberID", L"Options",       L"MixerFctsProviderID", L"Options2",
      L"AuthLogic1",       L"AuthLogic2",    L"SnapshotGroup",   L"ExtendChOn",
      L"DimTime2",         L"DimTime1",      L"FaderSpeed",      L"ACCSelector",
      L"DefaultPalette",
      L"Options4",         L"OptionsPFL1",   L"OptionsPFL2",     L"DefaultFaderViewType",
      L"TalkSource3",      L"TalkSource4",   L"Options5"};
  // Equal sizes are required before the loop, because it indexes the expected names by the
  // position of the written ones.
  ASSERT_EQ(names.size(), expected.size());
  // Both sides are raised to upper case first, as the recorded names do not all keep the spelling
  // of the property, as FADERSPEED shows for FaderSpeed. Order and count still have to match
  // exactly.
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::wstring upper = expected[i];
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    std::wstring got = names[i];
    for (wchar_t& c : got) c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_EQ(got, upper) << i;
  }
}

// Each mixer gets its own label and its own non-default values, so a read that swaps the two or
// mixes their settings is noticed.
TEST(VirtualMixer, TwoMixersOfADeviceRoundTripInEveryFormat) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  TVirtualMixer* second = m.AddMixer();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetMixerNumber(), 1);
  m.mixer->SetLabel(L"Main");
  second->SetLabel(L"Studio");
  ASSERT_EQ(m.mixer->SetPropertyUInt8(L"FaderSpeed", 9), 1);
  ASSERT_EQ(second->SetPropertyUInt8(L"ssopLoadMode", 5), 1);
  second->SetPropertyUInt8(L"ZerodBTop", 1);
  m.mixer->SetPropertyUInt8(L"TalkAttenuation", 12);
  second->SetPropertyUInt32(L"WakeOnAny", 1);

  // The case compares the mixers' own settings: the lists an inserted mixer starts with go
  // (the default plug-ins' EQ parameter is converted by a read that carries no file version).
  for (TVirtualMixer* mixer : {m.mixer, second}) {
    dynamic_cast<TDSPPluginVec*>(mixer->GetDSPPluginDefaults())->Clear();
    for (IBOBaseVector* list :
         {mixer->GetCombinedLogics(), mixer->GetTimers(), mixer->GetAutomixGroups()})
      list->Resize(0);
    mixer->GetUserRestrictions()->Clear();
  }
  // Reading goes into a second device, so the source mixers stay as they are and can be compared
  // after every format.
  TNetDevice* other = m.s.AddSampleDevice(L"Studio");
  ASSERT_NE(other, nullptr);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    Platform::MemoryStream stream;
    // A result of 999 or more counts as failure, for writing and reading alike. The filter is told
    // to leave out the file header, and the reader below must be given the same mode.
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)
                  ->Write(L"Mixers", m.device->GetVirtualMixers()),
              999);
    // Emptied for each format, so that no mixer left by the previous one can pass for a mixer read
    // now.
    other->GetVirtualMixers()->Clear();
    Platform::MemoryStream in(stream.Bytes());
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, BF_MODE_NO_FILE_HEADER)
                  ->Read(L"Mixers", other->GetVirtualMixers()),
              999);
    ASSERT_EQ(other->GetVirtualMixers()->Size(), 2u);
    auto* a = dynamic_cast<TVirtualMixer*>(other->GetVirtualMixers()->GetByIndex(0));
    auto* b = dynamic_cast<TVirtualMixer*>(other->GetVirtualMixers()->GetByIndex(1));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetName(), L"Main");
    EXPECT_EQ(b->GetName(), L"Studio");
    EXPECT_EQ(a->GetPropertyUInt8(L"FaderSpeed"), 9);
    EXPECT_EQ(a->GetPropertyUInt8(L"TalkAttenuation"), 12);
    // Compared with the source mixer and not with a literal, since the defaults of an inserted
    // mixer may differ from those of a bare one.
    EXPECT_EQ(a->GetPropertyUInt8(L"DefaultDimLevel"), m.mixer->GetPropertyUInt8(L"DefaultDimLevel"));
    EXPECT_EQ(b->GetPropertyUInt8(L"ssopLoadMode"), 5);
    EXPECT_EQ(b->GetPropertyUInt8(L"ZerodBTop"), 1);
    EXPECT_EQ(b->GetPropertyUInt32(L"WakeOnAny"), 1u);
    // The checks above name single properties; this one compares all that the two mixers write,
    // apart from the palette reference, so a property lost in one format shows up without being
    // listed.
    EXPECT_EQ(WrittenSettings(a), WrittenSettings(m.mixer));
    EXPECT_EQ(WrittenSettings(b), WrittenSettings(second));
    // The redirectors of a read mixer serve its own number (the JSON form keeps no IDs).
    if (format != QrbTest::BlockFormat::JSON) {
      EXPECT_EQ(b->GetFaderChannels()->AsVirtualMixerChild()->GetMixerNumber(), 1);
    }
  }
}

// Two plug-ins differ only in their function, 10 and 11, and the same mixer is written under four
// file versions. Only function 10 may come back changed, and only for the two older versions.
TEST(VirtualMixer, OlderFilesConvertParameterThreeOfFunctionTenDefaultsOnly) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  auto* defaults = dynamic_cast<TDSPPluginVec*>(m.mixer->GetDSPPluginDefaults());
  ASSERT_NE(defaults, nullptr);
  // The case's own two plug-ins in place of the mixer's defaults.
  defaults->Clear();
  // The position passed to the plug-in is the size after insertion, so the first gets 1 and the
  // second 2.
  auto add = [&](std::uint16_t plugin) {
    auto* made = dynamic_cast<IDSPPlugin*>(defaults->InsertNew(-1));
    EXPECT_NE(made, nullptr);
    if (!made) return static_cast<IDSPPlugin*>(nullptr);
    made->InitPlugin(plugin, static_cast<std::uint8_t>(defaults->Size()));
    made->SetParm(3, 2, false);
    return made;
  };
  ASSERT_NE(add(10), nullptr);
  ASSERT_NE(add(11), nullptr);
  // Read back instead of assuming the 2 passed in, so the expectations below hold for whatever
  // value the plug-in keeps.
  const std::int32_t before10 = dynamic_cast<IDSPPlugin*>(defaults->GetByIndex(0))->GetParm(3);
  const std::int32_t before11 = dynamic_cast<IDSPPlugin*>(defaults->GetByIndex(1))->GetParm(3);

  TMarkingConversion conversion;
  InstallDSPParamConversion(&conversion);
  // The limit lies above 0x09000340 and at or below 0x09000400. The last case, 0x09010000, shows
  // that later versions stay unconverted as well.
  struct Case {
    std::uint32_t version;
    bool converted;
  } cases[] = {{0x09000300, true}, {0x09000340, true}, {0x09000400, false}, {0x09010000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // A new mixer for each version, so that no value converted in one case is carried into the
    // next.
    TVirtualMixer* target = m.AddMixer();
    ASSERT_NE(target, nullptr);
    Platform::MemoryStream stream;
    TBlockFilterVersion versions;
    // Only the writer is given a version. The reader below gets a null in that place, so the
    // version it decides by has to come out of the stream.
    versions.fileVersion = c.version;
    TBinaryFilter32(&stream, 0, &versions).Write(L"QX9", m.mixer);
    Platform::MemoryStream in(stream.Bytes());
    ASSERT_LT(TBinaryFilter32(&in, 0, nullptr).Read(L"QX9", target), 999);
    auto* read = dynamic_cast<TDSPPluginVec*>(target->GetDSPPluginDefaults());
    ASSERT_EQ(read->Size(), 2u);
    EXPECT_EQ(dynamic_cast<IDSPPlugin*>(read->GetByIndex(0))->GetParm(3),
              c.converted ? before10 + 1 : before10);
    EXPECT_EQ(dynamic_cast<IDSPPlugin*>(read->GetByIndex(1))->GetParm(3), before11);
  }
  InstallDSPParamConversion(nullptr);
}

// In a network device the tree has four positions, elsewhere five, of which the first two are
// empty. Code that walks the tree must therefore accept null children as well as an index past the
// end.
TEST(VirtualMixer, TheTreeFollowsTheDeviceKind) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  ASSERT_EQ(m.device->GetDeviceKind(), DEVKIND_NET);
  ASSERT_EQ(m.mixer->GetTreeChildCount(), 4u);
  EXPECT_EQ(m.mixer->GetTreeChild(0), m.mixer->GetConsoleNets()->AsBO());
  EXPECT_EQ(m.mixer->GetTreeChild(1), m.mixer->GetFaderChannels()->AsBO());
  EXPECT_EQ(m.mixer->GetTreeChild(2), m.mixer->GetFaders()->AsBO());
  EXPECT_EQ(m.mixer->GetTreeChild(4), nullptr);
  // A mixer outside a network device: positions 0 and 1 are empty.
  TMPObjectVec loose(&CLSID_TVirtualMixer, nullptr, 12, L"VMixer", 0);
  TVirtualMixer detached(&loose);
  // The count includes the empty positions, so the fader channels stand at position 2 here and at
  // 1 in a network device.
  ASSERT_EQ(detached.GetTreeChildCount(), 5u);
  EXPECT_EQ(detached.GetTreeChild(0), nullptr);
  EXPECT_EQ(detached.GetTreeChild(1), nullptr);
  EXPECT_EQ(detached.GetTreeChild(2), detached.GetFaderChannels()->AsBO());
  EXPECT_EQ(detached.GetTreeChild(3), detached.GetFaders()->AsBO());
  // Without a device there is no list to point at; the redirector then has a null target and
  // counts 0, so callers can loop over it without a special case.
  EXPECT_EQ(detached.GetFaders()->GetTarget(), nullptr);
  EXPECT_EQ(detached.GetFaders()->GetCount(), 0);
}

TEST(VirtualMixer, RenamingCarriesTheSnapshotGroupAlongAndTheSameNameSavesNothing) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  IUndoManager* undo = m.mixer->GetProject()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  auto* group = m.mixer->GetPropertyObjectAs<TBVarString2>(L"SnapshotGroup");
  ASSERT_NE(group, nullptr);
  // The typed getter hands out the same object as the untyped one. For a name that does not exist
  // it gives null, as the next check shows.
  EXPECT_EQ(m.mixer->GetPropertyObjectAs<TAudioID>(L"TalkSource2"),
            m.mixer->GetPropertyObject(L"TalkSource2"));
  EXPECT_EQ(m.mixer->GetPropertyObjectAs<TBVarString2>(L"NoSuchProperty"), nullptr);

  // Empty group: it follows.
  EXPECT_TRUE(m.mixer->SnapshotGroupFollowsLabel());
  undo->BeginEdit();
  EXPECT_TRUE(m.mixer->SetLabel(L"Studio"));
  undo->EndEdit(L"Rename");
  EXPECT_EQ(group->GetText(), L"Studio");

  // The label is "Studio" at this point. "Stu" is a beginning of it and still counts as following,
  // while "Other" does not and must survive the next rename.
  group->SetText(L"Stu");
  EXPECT_TRUE(m.mixer->SnapshotGroupFollowsLabel());
  group->SetText(L"Other");
  EXPECT_FALSE(m.mixer->SnapshotGroupFollowsLabel());
  undo->BeginEdit();
  EXPECT_TRUE(m.mixer->SetLabel(L"Studio A"));
  undo->EndEdit(L"Rename");
  EXPECT_EQ(group->GetText(), L"Other");

  // The same text again changes nothing and leaves nothing saved.
  undo->BeginEdit();
  // Counted before the call and compared after it, so whatever the open edit has saved already
  // does not matter; only an object saved by the rename itself would raise the number.
  const std::int32_t saved = undo->CountObjectSaved(m.mixer);
  EXPECT_FALSE(m.mixer->SetLabel(L"Studio A"));
  EXPECT_EQ(undo->CountObjectSaved(m.mixer), saved);
  undo->CancelEdit(L"Rename");
}

TEST(VirtualMixer, DescriptionsAndSearchTexts) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  m.mixer->SetLabel(L"Main");
  for (int i = 1; i <= 4; ++i) {
    IQRBClass* source = m.mixer->GetPropertyObject(L"TalkSource" + std::to_wstring(i));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(m.mixer->GetDescription(source), L"Mixing Functions.Talk Source " + std::to_wstring(i));
  }
  // Unlike the talk sources, this property has no description of its own, so the mixer's label
  // stands in for it, as it does for a null object.
  EXPECT_EQ(m.mixer->GetDescription(m.mixer->GetPropertyObject(L"ExtendChOn")), L"Main");
  EXPECT_EQ(m.mixer->GetDescription(static_cast<IQRBClass*>(nullptr)), L"Main");
  EXPECT_EQ(m.mixer->GetDescriptionText(false), L"Main");
  EXPECT_EQ(m.mixer->GetDescriptionText(true), m.device->GetDescriptionText() + L".Main");
  TObjectsList list;
  EXPECT_TRUE(m.mixer->GetSearchProperties(list));
  // All seven searchable properties share one entry, whose caption joins their names in a fixed
  // order.
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(std::wstring(list.GetItem(0).GetCaption()),
            L"TalkSource1, TalkSource2, TalkSource3, TalkSource4, ExtendChOn, AuthLogic1, AuthLogic2");
  m.mixer->SetLabel(L"");
  // With an empty label the name is built from the mixer number plus one: number 0 gives "(Mixer
  // 1)".
  EXPECT_EQ(m.mixer->GetName(), L"(Mixer 1)");
}

TEST(VirtualMixerProperties, ValuesAreStoredMaskedToTheirFields) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  struct Case {
    const wchar_t* name;
    std::uint32_t written;
    std::uint32_t read;
    const wchar_t* word;
    std::uint32_t stored;
  } cases[] = {
      {L"DefaultDimLevel", 1, 1, nullptr, 0},
      {L"OptPrepReset", 3, 1, L"Options", 0x20},
      {L"InvertFader", 1, 1, L"Options", 0x80},
      {L"FaderStartBlocksOffAirOff", 1, 1, L"Options2", 0x02},
      {L"PFL2_AFL", 1, 1, L"OptionsPFL2", 0x20},
      {L"FaderTimerMode", 2, 2, L"Options4", 0x02},
      {L"EnableZerodBLatch", 1, 1, L"Options4", 0x200},
      {L"ChOnFader0dB", 1, 1, L"Options5", 0x01},
      {L"TalkAttenuation", 200, 200, L"TalkAttenuation", 200},
  };
  // Every case starts from a bare mixer whose option words are 0, so the word written afterwards
  // holds this one field. OptPrepReset is one bit wide: 3 is cut to 1 and stored at bit 5, which
  // is 0x20 and is written as the text "32". A null word skips the check of the stored value.
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.name));
    TVirtualMixer fresh(m.device->GetVirtualMixers());
    fresh.SetPropertyUInt32(c.name, c.written);
    EXPECT_EQ(fresh.GetPropertyUInt32(c.name), c.read);
    if (c.word) {
      EXPECT_EQ(WrittenValues(&fresh).at(c.word), std::to_wstring(c.stored));
    }
  }
  // 20 into the four bits of "FaderSpeed" stores 4 and leaves the fields beside it alone.
  m.mixer->SetPropertyUInt8(L"FaderSpeed", 20);
  EXPECT_EQ(m.mixer->GetPropertyUInt8(L"FaderSpeed"), 4);
  // 20 is binary 10100, and the bit of value 16 does not fit into the field. Stored unmasked, it
  // would spill into a neighbouring field of the shared word.
  EXPECT_EQ(m.mixer->GetPropertyUInt8(L"OffAirOffMovesFaderDown"), 0);
  EXPECT_EQ(m.mixer->GetPropertyUInt8(L"DefaultDimLevel"), 1);
  // "ssopLoadMode" is bits 12-14 of element 0; "ssopChannelName" bit 15.
  m.mixer->SetPropertyUInt8(L"ssopLoadMode", 7);
  // The mask 0xF000 takes in bits 12 to 15, so this checks both that 7 became 0x7000 and that bit
  // 15 stayed clear. Setting the channel name option then makes it 0xF000 without disturbing the
  // mode.
  EXPECT_EQ(m.mixer->GetSnapshotOptions()->GetValueAt(0) & 0xF000u, 7u << 12);
  EXPECT_EQ(m.mixer->GetPropertyUInt8(L"ssopChannelName"), 0);
  m.mixer->SetPropertyUInt8(L"ssopChannelName", 1);
  EXPECT_EQ(m.mixer->GetSnapshotOptions()->GetValueAt(0) & 0xF000u, (7u << 12) | (1u << 15));

  // Low for 0, High for every other speed; Off/On for the switches.
  struct Text {
    const wchar_t* name;
    std::uint8_t value;
    const wchar_t* text;
  } texts[] = {{L"FaderSpeed", 0, L"Low"}, {L"FaderSpeed", 1, L"High"},
               {L"FaderSpeed", 15, L"High"}, {L"ZerodBTop", 0, L"Off"}, {L"ZerodBTop", 1, L"On"}};
  for (const Text& t : texts) {
    m.mixer->SetPropertyUInt8(t.name, t.value);
    EXPECT_EQ(m.mixer->GetPropertyValueText(t.name, 0, L"?"), t.text)
        << Platform::ToUtf8(t.name) << " " << int(t.value);
  }
}

TEST(VirtualMixerProperties, AReadWithoutSnapshotOptionsKeepsElementZero) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  // The source is written with no elements at all, so the reader meets a block that brings nothing
  // for element 0.
  m.mixer->GetSnapshotOptions()->Clear();
  TVirtualMixer* target = m.AddMixer();
  ASSERT_NE(target, nullptr);
  target->SetPropertyUInt8(L"ssopSoftPot", 1);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    Platform::MemoryStream stream;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Write(L"Mixer", m.mixer),
              999);
    // This also removes the bit that the previous format's last check set, so the element found
    // after the read was made by the read.
    target->GetSnapshotOptions()->Clear();
    Platform::MemoryStream in(stream.Bytes());
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, BF_MODE_NO_FILE_HEADER)->Read(L"Mixer", target),
              999);
    ASSERT_EQ(target->GetSnapshotOptions()->Size(), 1u);
    EXPECT_EQ(target->GetPropertyUInt8(L"ssopSoftPot"), 0);
    // The element must be usable after the read, not just present: setting the option again
    // succeeds and stores bit 17 alone.
    EXPECT_EQ(target->SetPropertyUInt8(L"ssopSoftPot", 1), 1);
    EXPECT_EQ(target->GetSnapshotOptions()->GetValueAt(0), 1u << 17);
  }
}

namespace {

// A TFT view whose "viewtype" names a fixed view type.
class TViewDouble : public TMPObject, public ITFTView {
 public:
  explicit TViewDouble(std::uint32_t type) : TMPObject(nullptr, 5, 0, 0), type_(type, nullptr, nullptr) {}
  // The provider and the plain view type below both answer from the same member, so the two ways
  // of asking for the type cannot disagree. The name must match exactly, in lower case.
  IItemIDProvider* GetReferencedProvider(const std::wstring& name) override {
    return name == L"viewtype" ? &type_ : nullptr;
  }
  std::uint8_t GetViewType() override { return static_cast<std::uint8_t>(type_.GetID()); }
  IItemIDProvider* GetItemIDProvider() override { return nullptr; }
  IBlockObject* GetFirstContainerType() override { return nullptr; }
  IMPObject* GetContainerTypeObject() override { return nullptr; }
  bool IsAssistantView() override { return false; }
  std::uint8_t GetViewTypeIntention() override { return 0; }
  std::wstring GetViewName() override { return L"View"; }
  bool GetKeyListNumber(IKey*, std::uint32_t&) override { return false; }
  IKeyCarrier* GetLinkedCarrier(IKey*) override { return nullptr; }
  void Refresh() override {}

 private:
  TItemIDProvider type_;
};

// A fader channel of a mixer whose "DefaultView" refers to what a test gives it; it records the
// object its "DefaultView" is set to.
class TChannelDouble : public TMPObject, public TVirtualMixerVirtualChild {
 public:
  TChannelDouble(IBlockObject* parent, std::uint8_t mixer, IBlockObject* view)
      : TMPObject(parent, 0, 0, 0), view_(view, nullptr, nullptr, nullptr, nullptr) {
    mixerID_ = mixer;
    // The provider member exists even for a null view, so this flag is what lets the channel
    // report that it has no reference at all.
    hasView_ = view != nullptr;
  }
  bool SetMixerNumber(std::uint8_t number) override {
    mixerID_ = number;
    return true;
  }
  IItemIDProvider* GetReferencedProvider(const std::wstring& name) override {
    return name == L"DefaultView" && hasView_ ? &view_ : nullptr;
  }
  // The object is only recorded and the reference itself stays as it was, so the test sees exactly
  // what the handler passed. Null in the record stands for a view that was left alone.
  int SetPropertyObject(const std::wstring& name, IQRBClass* object) override {
    if (name == L"DefaultView") setTo = object;
    return 1;
  }
  IQRBClass* setTo = nullptr;

 private:
  TItemIDProvider view_;
  bool hasView_ = false;
};

}  // namespace

// A view is replaced only if the channel belongs to this mixer, has a view, that view is a TFT
// view, and its type differs from the new one. Each case but the first breaks one of these
// conditions.
TEST(VirtualMixerProperties, ANewDefaultViewTypeClearsOnlyViewsOfAnotherType) {
  MixerScope m;
  ASSERT_NE(m.mixer, nullptr);
  IBOBaseVector* channels = m.device->GetAudio()->GetFaderChannels();
  ASSERT_NE(channels, nullptr);
  TViewDouble fader(3);
  TViewDouble meter(4);
  TMPObject noTFTView(nullptr, 6, 0, 0);
  struct Case {
    std::uint8_t mixer;
    IBlockObject* view;
    bool cleared;
  } cases[] = {{0, &meter, true},      {0, &fader, false},  {0, nullptr, false},
               {0, &noTFTView, false}, {1, &meter, false}};
  std::vector<TChannelDouble*> made;
  for (const Case& c : cases) {
    auto* channel = new TChannelDouble(dynamic_cast<IBlockObject*>(channels), c.mixer, c.view);
    // The index -1 turns into the largest unsigned value and stands for appending, which keeps the
    // channels in the order of the cases.
    channels->InsertElem(static_cast<std::uint32_t>(-1), channel, false);
    made.push_back(channel);
  }
  // Five channels were inserted, but one belongs to mixer 1, so the redirector of mixer 0 counts
  // four.
  ASSERT_EQ(m.mixer->GetFaderChannels()->GetCount(), 4);
  IItemIDProvider* noView = m.mixer->GetProject()->GetIDProviderCollection()->GetStaticProvider(30);
  ASSERT_NE(noView, nullptr);

  // Type 0 changes no view, not even the meter view whose type 4 differs from it.
  m.mixer->ApplyDefaultFaderViewType(0);
  for (TChannelDouble* channel : made) EXPECT_EQ(channel->setTo, nullptr);
  // With type 3 only the meter view of mixer 0 is replaced, by the static provider 30 and not by
  // null. The fader view already has type 3, and the meter view of mixer 1 stays although its type
  // differs.
  m.mixer->ApplyDefaultFaderViewType(3);
  for (std::size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(made[i]->setTo, cases[i].cleared ? noView->AsClass() : nullptr) << i;
  // The channels refer to views that are locals of this test and are destroyed before the device,
  // so the list has to be emptied while the views still exist.
  channels->Clear();
}
