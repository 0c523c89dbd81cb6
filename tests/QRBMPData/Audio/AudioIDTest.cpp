// The audio ID: its bit setters and their undo steps, the provider it finds, what it accepts,
// its partner channel and what it tells the project when it goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBData/BVVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/AudioRanges.h"
#include "support/DeviceFakes.h"
#include "support/ProjectFakes.h"
#include "support/RunningApp.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::AudioValue;
using QrbTest::MakeAudioID;

namespace {

// Checks the audio ID, a single number that packs device number, address, output flag and phase,
// against small projects with one or two devices. Signal sources supply ranges, IDs are copied
// from them or made from a packed value, and the tests look at what an ID finds, accepts, names or
// reports. Holder classes play the objects an ID can belong to, since the owner decides what is
// accepted. Apart from the last test, which runs a whole app, a test first creates an
// AudioIDScope, because the type registration and constants it sets are shared by the process.
struct AudioIDScope {
  // The members are built before this body runs, so the framework already exists when the types
  // are registered.
  AudioIDScope() {
    RegisterMPTypes();
    QrbTest::LeaveOutAudioSystem();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  // Runs before the members are destroyed, so the types are unregistered while the framework is
  // still there.
  ~AudioIDScope() { UnregisterMPTypes(); }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

// A model object that stores one registered audio ID, so that undo can put its value back.
class TIDHolder : public TMPObject {
 public:
  TIDHolder(IBlockObject* parent, TRegisteredValues* registry)
      : TMPObject(parent, 3, 0, 0), id(this, registry, L"Source", 0, 1u) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TIDHolder"; }
  // One method serves both directions: the filter gets access to the stored value itself, so
  // writing takes it from there and reading, as in an undo, puts it back. BeginIO and EndIO have
  // to stay paired.
  void DoIOObject(TBlockFilter* filter) override {
    BeginIO(filter, L"Values", 1, 0, -1, false);
    filter->DoIOUInt32(L"ID", id.GetValueRef());
    EndIO(filter);
  }
  TAudioID id;
};

// Stands for an owner that is a fader channel. The fixed answers carry no meaning for the tests;
// what counts is that the object offers IFaderCh, which lets its ID accept a MIDI source.
class TFaderChannelHolder : public TMPObject, public IFaderCh {
 public:
  explicit TFaderChannelHolder(IBlockObject* parent) : TMPObject(parent, 4, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFaderChannelHolder"; }
  std::uint8_t GetMixerNumber() override { return 0; }
  std::uint32_t GetFaderChID() override { return 1; }
  std::wstring GetFaderChName() override { return L"Ch"; }
  std::uint32_t GetBlockLogicID(std::uint32_t) override { return 0; }
  std::uint32_t GetSourceAudioID() override { return 0; }
};

// Stands for an owner that is a device link, the one holder in the acceptance table whose ID takes
// an output.
class TLinkHolder : public TMPObject, public IDeviceLink {
 public:
  explicit TLinkHolder(IBlockObject* parent) : TMPObject(parent, 5, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TLinkHolder"; }
  IMPObject* AsMPO() override { return this; }
};

// Here the ID belongs to the vector inside, not to the clipboard itself, so acceptance has to be
// worked out from a list and the clipboard around it.
class TClipboardHolder : public TMPObject, public IClipboard {
 public:
  explicit TClipboardHolder(IBlockObject* parent)
      : TMPObject(parent, 6, 0, 0), values(this, 1, L"Value") {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TClipboardHolder"; }
  IMPObject* AsMPO() override { return this; }
  // All three getters return the same vector, so values counts as the clipboard's audio list
  // without separate members.
  IBVBaseVector* GetLogicIDs() override { return &values; }
  IBVBaseVector* GetAudioIDs() override { return &values; }
  IBVBaseVector* GetPotIDs() override { return &values; }
  bool HasAudioID(std::uint32_t) override { return false; }
  bool HasLogicID(std::uint32_t) override { return false; }
  void RemoveUnassigned() override {}
  TBVVector<THexUint> values;
};

// Gives the label of the first record in the newest undo step, or an empty string when there is no
// step or it has no records.
std::wstring LastStepLabel(TUndoManager* undo) {
  TUndoStep* step = undo->GetLastUndoStep();
  return step && !step->records.empty() ? step->records.front()->label : std::wstring();
}

}  // namespace

TEST(AudioID, BitSettersChangeOnlyTheirBitsAndUndoAsNamedSteps) {
  AudioIDScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  TUndoManager* undo = sample.project.GetUndoManager();
  auto nearTheEnd = QrbTest::LooseRange(2, 3, 8, 0x7FFE);
  // A row holds the value before, the edit, whether it should report a change, the value after and
  // the start of the undo label; a null label means that no step is expected.
  struct Row {
    const wchar_t* name;
    std::uint32_t before;
    std::function<bool(TAudioID&)> edit;
    bool changed;
    std::uint32_t after;
    const wchar_t* label;
  };
  // The address setter keeps the low 15 bits, so 0x8005 becomes 5 and the ID stays an output. A
  // new value leaves the phase as it was, except that 0 clears everything.
  const Row rows[] = {
      {L"phase kept by a new value", AudioValue(64, 7, false, true),
       [](TAudioID& id) { return id.SetValue(AudioValue(64, 9)); }, true,
       AudioValue(64, 9, false, true), L"AudioID BeforeUpdate"},
      {L"zero clears the phase", AudioValue(64, 7, false, true),
       [](TAudioID& id) { return id.SetValue(0); }, true, 0, L"AudioID BeforeUpdate"},
      {L"address of an output", AudioValue(64, 7, true),
       [](TAudioID& id) { return id.SetAddress(0x8005); }, true, AudioValue(64, 5, true),
       L"Set AID Addr"},
      {L"same address", AudioValue(64, 5), [](TAudioID& id) { return id.SetAddress(5); }, false,
       AudioValue(64, 5), nullptr},
      {L"phase", AudioValue(64, 5), [](TAudioID& id) { return id.SetPhase(true); }, true,
       AudioValue(64, 5, false, true), L"Set AID Phase"},
      {L"device number", AudioValue(64, 5), [](TAudioID& id) { return id.SetDeviceID(65); }, true,
       AudioValue(65, 5), L"Set AID DeviceID"},
      {L"same device number", AudioValue(64, 5), [](TAudioID& id) { return id.SetDeviceID(64); },
       false, AudioValue(64, 5), nullptr},
      {L"sub-channel wraps at 15 bits", AudioValue(64, 0x7FFE),
       [&](TAudioID& id) {
         // The range has to be attached first, because a sub-channel counts from the start of its
         // range. 0x7FFE + 3 = 0x8001, whose low 15 bits are 1, and the device number is not
         // touched by the carry.
         id.UpdateProviderInfo(nearTheEnd.get(), 0);
         id.SetSubChannel(3);
         return true;
       },
       true, AudioValue(64, 1), L"Set AID SubChannel"},
  };
  for (const Row& row : rows) {
    TIDHolder holder(device, sample.Registry(2));
    // Sets the starting value before BeginEdit, so the step recorded next holds the edit alone and
    // Undo returns to exactly this value.
    holder.id.UpdateProviderInfo(nullptr, row.before);
    undo->BeginEdit();
    EXPECT_EQ(row.edit(holder.id), row.changed) << row.name;
    undo->EndEdit(row.name);
    EXPECT_EQ(holder.id.GetValue(), row.after) << row.name;
    // An edit that changed nothing must save no object. The loop moves on here because there is no
    // step of this row for Undo to take back.
    if (!row.label) {
      EXPECT_EQ(undo->GetSavedObjectCount(false), 0) << row.name;
      continue;
    }
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // lets the label go on after it.
    EXPECT_EQ(LastStepLabel(undo).rfind(row.label, 0), 0u) << row.name << LastStepLabel(undo);
    undo->Undo();
    EXPECT_EQ(holder.id.GetValue(), row.before) << row.name;
  }
}

TEST(AudioID, FindsTheNarrowestRangeThatHoldsItsAddress) {
  AudioIDScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  // A block [0x100, 0x140) and a stereo range at 0x120, both at stored offsets.
  auto source = QrbTest::AddSignalSource(device, {{63, 3, 0x40, false, 0, 0x100, true},
                                                  {63, 1, 2, false, 0, 0x120, true}});
  IAudioIDProvider* block = source->GetAudioIDProvider(0);
  IAudioIDProvider* stereo = source->GetAudioIDProvider(1);
  struct Row {
    std::uint16_t address;
    bool output;
    IAudioIDProvider* expected;
  };
  // Both ranges hold 0x120 and 0x121, and the one of width 2 wins over the one of width 0x40. From
  // 0x122 on the block answers, up to 0x13F; its end 0x100 + 0x40 = 0x140 is already outside and
  // goes to the device's input range. The same address as an output never meets these input
  // ranges.
  const Row rows[] = {
      {0x121, false, stereo}, {0x120, false, stereo}, {0x122, false, block},
      {0x130, false, block},  {0x13F, false, block},  {0x140, false, device->GetInputAudioIDProvider()},
      {0x500, false, device->GetInputAudioIDProvider()},
      {0x121, true, device->GetOutputAudioIDProvider()},
  };
  for (const Row& row : rows) {
    auto id = MakeAudioID(device, sample.Registry(2), AudioValue(64, row.address, row.output));
    EXPECT_EQ(id->GetProvider(), row.expected) << std::hex << row.address;
  }
  auto id = MakeAudioID(device, sample.Registry(2), AudioValue(64, 0x121));
  EXPECT_EQ(id->GetProviderType(), 63);
  EXPECT_EQ(id->GetFormat(), 1);
  // The sub-channel is the distance to the start of the range found: 0x121 - 0x120 = 1. Measured
  // from the wider block it would be 0x21.
  EXPECT_EQ(id->GetSubChannel(), 1u);
  EXPECT_EQ(id->GetProviderObject(), static_cast<IBlockObject*>(source.get()));
  // Another device number finds nothing.
  auto elsewhere = MakeAudioID(device, sample.Registry(2), AudioValue(70, 0x121));
  // Without a provider the type reads as 0, so callers can ask for it without testing the provider
  // first.
  EXPECT_EQ(elsewhere->GetProvider(), nullptr);
  EXPECT_EQ(elsewhere->GetProviderType(), 0);
}

TEST(AudioID, AcceptanceByHolderAndSource) {
  AudioIDScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  TBaseDevice* other = sample.AddDevice(13, 65);
  auto global = QrbTest::AddSignalSource(device, {{10, 3, 16, false}, {2, 1, 2, false}});
  auto outputs = QrbTest::AddSignalSource(device, {{7, 0, 1, true}}, 2);
  auto foreign = QrbTest::AddSignalSource(other, {{2, 1, 2, false}});
  // Copies are needed because a source returns one shared ID that it sets anew on request; midi
  // and bus, both from global, would otherwise be the same object.
  TAudioID midi(*dynamic_cast<TAudioID*>(global->GetAudioID(0, 3)));
  TAudioID bus(*dynamic_cast<TAudioID*>(global->GetAudioID(1, 0)));
  TAudioID output(*dynamic_cast<TAudioID*>(outputs->GetAudioID(0, 0)));
  TAudioID remote(*dynamic_cast<TAudioID*>(foreign->GetAudioID(0, 0)));
  TAudioID empty(0u, 1u);

  TMPObject plain(device, 7, 0, 0);
  TFaderChannelHolder fader(device);
  TLinkHolder link(device);
  TClipboardHolder clipboard(device);
  struct Row {
    const wchar_t* holder;
    IBlockObject* owner;
    TAudioID* source;
    bool accepted;
  };
  // The same MIDI source is refused by a plain owner but taken by a fader channel and a clipboard
  // list. An output is refused even with no owner at all and passes just for the device link. A
  // plain owner also refuses a bus of another device, while an empty source is fine.
  const Row rows[] = {
      {L"none, input", nullptr, &bus, true},      {L"none, output", nullptr, &output, false},
      {L"bus input, MIDI", &plain, &midi, false}, {L"bus input, bus", &plain, &bus, true},
      {L"bus input, empty", &plain, &empty, true},
      {L"bus input, other device", &plain, &remote, false},
      {L"bus input, output", &plain, &output, false},
      {L"fader channel, MIDI", &fader, &midi, true},
      {L"device link, output", &link, &output, true},
      {L"clipboard list, MIDI", &clipboard.values, &midi, true},
      {L"clipboard list, output", &clipboard.values, &output, false},
  };
  for (const Row& row : rows) {
    // A new ID for each row, so a value assigned by one row cannot influence the next.
    TAudioID id(row.owner, nullptr, L"Source", 0, 1u);
    EXPECT_EQ(id.IsAcceptedFrom(row.source), row.accepted) << row.holder;
    // Assign takes only an accepted source.
    EXPECT_EQ(id.Assign(row.source), row.accepted && !row.source->IsEmpty()) << row.holder;
  }
}

TEST(AudioID, PartnerOfAMonoHalfDependsOnTheDeviceKind) {
  AudioIDScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* net = sample.AddDevice(13, 64);
  TBaseDevice* thirdParty = sample.AddDevice(10, 66);
  const TQRBClassID kSourceID =
      MakeClassID(0x5A1E0068, 0x0001, 0x4001, {0x80, 0x68, 0, 0, 0, 0, 0, 1});
  TMPObjectVec functions(&kSourceID, net, 200, L"OutputFct", 0);
  // SetID follows the insertion so that the sources end up with the IDs 1, 2, 5 and 8 whatever
  // position they take in the vector. The gaps matter: 1 and 2 form a pair, while 5 has neither 4
  // nor 6 beside it.
  auto add = [&](std::uint32_t id, std::vector<TAudioIDCreationInfo> ranges) {
    auto* source = new QrbTest::TTestSignalSource(&functions, id, std::move(ranges));
    functions.InsertElem(static_cast<std::uint32_t>(-1), source, false);
    source->SetID(id, 0);
    return source;
  };
  QrbTest::TTestSignalSource* left = add(1, {{7, 0, 1, true}});
  QrbTest::TTestSignalSource* right = add(2, {{7, 0, 1, true}});
  QrbTest::TTestSignalSource* lonely = add(5, {{7, 0, 1, true}});
  QrbTest::TTestSignalSource* bus = add(8, {{2, 1, 2, false}});

  TAudioID out(0u, 1u);
  TAudioID first(*dynamic_cast<TAudioID*>(left->GetAudioID(0, 0)));
  EXPECT_TRUE(first.GetPartner(out));
  EXPECT_EQ(out.GetValue(), right->GetAudioID(0, 0)->GetValue());
  TAudioID alone(*dynamic_cast<TAudioID*>(lonely->GetAudioID(0, 0)));
  // A missing partner is still an answer: the call returns true and empties out, which held the
  // partner of the first ID until now.
  EXPECT_TRUE(alone.GetPartner(out));
  EXPECT_TRUE(out.IsEmpty());
  TAudioID stereo(*dynamic_cast<TAudioID*>(bus->GetAudioID(0, 0)));
  // Puts a known value into out, as it was empty after the previous call; this makes it visible
  // that a stereo ID returns false and leaves out alone.
  out.UpdateProviderInfo(nullptr, AudioValue(64, 77));
  EXPECT_FALSE(stereo.GetPartner(out));
  EXPECT_EQ(out.GetValue(), AudioValue(64, 77));

  auto unit = QrbTest::AddSignalSource(thirdParty, {{7, 0, 1, true}});
  TAudioID foreign(*dynamic_cast<TAudioID*>(unit->GetAudioID(0, 0)));
  ASSERT_EQ(foreign.GetDeviceKind(), DEVKIND_THIRD_PARTY);
  EXPECT_FALSE(foreign.GetPartner(out));
  // False does not mean here that out is unchanged. For a third-party device the next address is
  // filled in, without looking for a source that owns it.
  EXPECT_EQ(out.GetValue(), foreign.GetValue() + 1);
}

namespace {

// An audio system whose ranges are, by provider index, MIDI, VCA, master PGM and master AUX.
class TNamingAudioSystem : public QrbTest::TTestSignalSource, public IAudio {
 public:
  TNamingAudioSystem(IBlockObject* parent, std::uint32_t id)
      : TTestSignalSource(parent, id, {{10, 3, 8, false}, {19, 3, 8, false}, {11, 3, 4, false},
                                       {12, 3, 4, false}}) {}
  // With the lists null, names such as MIDI 3 cannot come from list elements; they rest on
  // provider type and sub-channel.
  IBOBaseVector* GetFaders() override { return nullptr; }
  IBOBaseVector* GetFaderChannels() override { return nullptr; }
  IBOBaseVector* GetMuteLogics() override { return nullptr; }
  IBlockObject* AsBO() override { return this; }
  void Init() override {}
  IBOBaseVector* GetOutputRoutings() override { return nullptr; }
};

}  // namespace

TEST(AudioID, NamesByProviderTypeSubChannelAndDevice) {
  AudioIDScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* net = sample.AddDevice(13, 64);
  TBaseDevice* thirdParty = sample.AddDevice(10, 66);
  const TQRBClassID kSourceID =
      MakeClassID(0x5A1E0068, 0x0001, 0x4001, {0x80, 0x68, 0, 0, 0, 0, 0, 2});
  TMPObjectVec sources(&kSourceID, net, 200, L"OutputFct", 0);
  auto add = [&](QrbTest::TTestSignalSource* source, std::uint32_t id) {
    sources.InsertElem(static_cast<std::uint32_t>(-1), source, false);
    source->SetID(id, 0);
    return source;
  };
  auto* function = add(new QrbTest::TTestSignalSource(&sources, 1, {{7, 0, 1, true}}), 1);
  auto* next = add(new QrbTest::TTestSignalSource(&sources, 2, {{7, 0, 1, true}}), 2);
  auto* lonely = add(new QrbTest::TTestSignalSource(&sources, 5, {{7, 0, 1, true}}), 5);
  auto* stereo = add(new QrbTest::TTestSignalSource(&sources, 8, {{2, 1, 2, false}}), 8);
  auto* surround = add(new QrbTest::TTestSignalSource(&sources, 9, {{1, 2, 6, false}}), 9);
  auto* system = add(new TNamingAudioSystem(&sources, 10), 10);
  // Returns a copy, because the source's shared ID would change with the next call and the table
  // below holds several IDs of one source.
  auto id = [](QrbTest::TTestSignalSource* source, std::uint32_t provider, std::uint32_t index) {
    return TAudioID(*dynamic_cast<TAudioID*>(source->GetAudioID(provider, index)));
  };
  const std::wstring device = net->GetDescriptionText();
  // The text for an empty ID is asked for instead of written out, then serves as the expected
  // value for other flags and for a missing partner.
  const std::wstring unassigned = TAudioID(0u, 1u).GetName(0, 0, 0, 0);
  struct Case {
    TAudioID signal;
    // The four flags go to GetName in this order. In the rows below, c puts the device name and a
    // dot in front, and b adds the channel suffix for stereo or surround; a mono source gets no
    // suffix even with all flags set. Numbers count from 1, so sub-channel 2 of the first range
    // reads MIDI 3.
    std::uint8_t a, b, c, d;
    std::wstring name;
  } cases[] = {
      {id(function, 0, 0), 0, 0, 0, 0, L"Source"},
      {id(function, 0, 0), 1, 1, 1, 1, device + L".Source"},
      {id(system, 0, 2), 0, 0, 0, 0, L"MIDI 3"},
      {id(system, 0, 2), 0, 0, 1, 0, device + L".MIDI 3"},
      {id(system, 1, 0), 0, 0, 0, 0, L"VCA 1"},
      {id(system, 2, 1), 0, 0, 0, 0, L"Master PGM 2"},
      {id(system, 3, 3), 0, 0, 0, 0, L"Master AUX 4"},
      // The source is no bus: its part is unknown, the channel suffix still follows.
      {id(stereo, 0, 1), 1, 1, 0, 0, L"(unknown) R"},
      {id(stereo, 0, 0), 1, 1, 0, 0, L"(unknown) L"},
      {id(stereo, 0, 1), 1, 0, 0, 0, L"(unknown)"},
      {id(surround, 0, 3), 1, 1, 0, 0, L"(unknown) LFE"},
      {id(surround, 0, 5), 1, 1, 0, 0, L"(unknown) Rs"},
  };
  for (Case& c : cases)
    EXPECT_EQ(c.signal.GetName(c.a, c.b, c.c, c.d), c.name) << Platform::ToUtf8(c.name);
  EXPECT_EQ(unassigned, TAudioID(0u, 1u).GetName(1, 1, 1, 1));

  // Pairs: the partner channel, an emptied partner, a stereo range, two halves of a range.
  EXPECT_EQ(id(function, 0, 0).GetPairText(0, 0, 0), L"Source + Source");
  // The device name is put before the first half only, so it does not appear twice.
  EXPECT_EQ(id(function, 0, 0).GetPairText(0, 1, 0), device + L".Source + Source");
  // Source 5 has no neighbour, so its partner comes back empty and the second half shows the text
  // of an unassigned ID.
  EXPECT_EQ(id(lonely, 0, 0).GetPairText(0, 0, 0), L"Source + " + unassigned);
  // A stereo range is one signal, named once with its width, although the ID asked is the right
  // channel.
  EXPECT_EQ(id(stereo, 0, 1).GetPairText(0, 0, 0), L"(unknown) (Stereo)");
  // Sub-channel 2 alone is named MIDI 3, but the pair text is formed from the first two channels
  // of the range.
  EXPECT_EQ(id(system, 0, 2).GetPairText(0, 0, 0), L"MIDI 1 + MIDI 2");
  // The partner carries the same name as the first source, which is why the pair above reads
  // Source twice.
  EXPECT_EQ(next->GetAudioID(0, 0)->GetName(0, 0, 0, 0), L"Source");

  // Another maker's device names nothing, even where the provider exists.
  auto unit = QrbTest::AddSignalSource(thirdParty, {{7, 0, 1, true}});
  TAudioID foreign(*dynamic_cast<TAudioID*>(unit->GetAudioID(0, 0)));
  ASSERT_EQ(foreign.GetDeviceKind(), DEVKIND_THIRD_PARTY);
  ASSERT_NE(foreign.GetProvider(), nullptr);
  // The kind of the device decides before the provider does: the name stays unknown with all flags
  // set, and both halves of the pair do too.
  EXPECT_EQ(foreign.GetName(1, 1, 1, 1), L"(unknown)");
  EXPECT_EQ(foreign.GetPairText(0, 0, 0), L"(unknown) + (unknown)");
}

TEST(AudioID, QuietOptionKeepsOptionsAndSilencesTheGoingNotice) {
  QrbTest::RunningApp app;
  IMPProject* project = app.Project();
  ASSERT_NE(project, nullptr);
  std::vector<std::pair<std::uintptr_t, std::intptr_t>> notices;
  Platform::Dispatcher& dispatcher = app.App().GetDispatcher();
  const auto receiver = dispatcher.RegisterReceiver(
      QRB_WM_PROJECT_CHANGED, [&](std::uint32_t, Platform::WParam w, Platform::LParam l) {
        notices.emplace_back(w, l);
        return Platform::LResult(0);
      });
  // Noted as the interface pointer, since converting to IAudioID may give another address than
  // that of the object. It is compared after loud is gone, but never followed.
  IAudioID* loudAddress = nullptr;
  {
    TAudioID loud(project, AudioValue(64, 3));
    loudAddress = &loud;
    TAudioID quiet(project, AudioValue(64, 4));
    quiet.AddOptions(AUDIOID_OPT_QUIET);
    // The option is set already, so the second call changes nothing and says so.
    EXPECT_FALSE(quiet.AddOptions(AUDIOID_OPT_QUIET));
    // A quiet source hands over its value, not its options.
    TAudioID target(AudioValue(64, 1), 0x20);
    EXPECT_TRUE(target.AssignFrom(&quiet));
    EXPECT_EQ(target.GetOptions(), 0x20u);
    EXPECT_TRUE(target.AssignFrom(&loud));
    // From a source without the quiet option the target takes the options as well: 0x20 is
    // replaced by 1.
    EXPECT_EQ(target.GetOptions(), 1u);
  }
  // Comes after the inner block, so the receiver still sees its IDs being destroyed. Of the three,
  // quiet is silenced and target was made without a project, which leaves one notice. The
  // assignments inside the block sent none either, or the count would be higher.
  dispatcher.UnregisterReceiver(receiver);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, 5u);
  EXPECT_EQ(notices[0].second, reinterpret_cast<std::intptr_t>(loudAddress));
}
