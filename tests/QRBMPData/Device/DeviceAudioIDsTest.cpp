// Repair of the project's audio IDs by a device.
#include <gtest/gtest.h>


#include <memory>
#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/AudioRanges.h"
#include "support/DeviceFakes.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::AudioValue;
using QrbTest::MakeAudioID;

namespace {

// An audio system with a vector of output routings, each routing the value it holds.
const TQRBClassID kRoutingID =
    MakeClassID(0x5A1E0042, 0x0001, 0x4001, {0x80, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});

// Answers whatever a test puts in its public value, so a routing can point at an address inside or
// outside a card's range without a real source behind it.
class TRouting : public TMPObject, public IOutputRouting {
 public:
  explicit TRouting(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TRouting"; }
  std::uint32_t GetRoutedAudioID() override { return value; }
  IBlockObject* AsBO() override { return this; }
  IAudioID* GetSource() override { return nullptr; }
  std::uint8_t GetMuteLogics() override { return 0; }
  void SetMuteLogics(std::uint8_t) override {}
  std::uint32_t value = 0;
};

// Its vector makes elements by kRoutingID, so that class must be registered before a routing is
// inserted. The inits counter lets a test see how often the device initialised its audio system.
class TAudioSystem : public TMPObject, public IAudio {
 public:
  explicit TAudioSystem(IBlockObject* parent)
      : TMPObject(parent, 0, 0, 0), routings(&kRoutingID, this, 1, L"Routing", 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TAudioSystem"; }
  IBOBaseVector* GetFaders() override { return nullptr; }
  IBOBaseVector* GetFaderChannels() override { return nullptr; }
  IBOBaseVector* GetMuteLogics() override { return nullptr; }
  IBlockObject* AsBO() override { return this; }
  void Init() override { ++inits; }
  IBOBaseVector* GetOutputRoutings() override { return &routings; }
  TMPObjectVec routings;
  int inits = 0;
};

// Keeps the text of each reported result and drops the other two arguments, so a test can compare
// the messages a device leaves with the project.
class TExtraData : public TMPObject, public IExtraData {
 public:
  explicit TExtraData(IBlockObject* parent) : TMPObject(parent, 7, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TExtraData"; }
  IBlockObject* AsBO() override { return this; }
  IQRBResultInfos* GetResultInfos() override { return &list; }
  void AddResultInfo(std::uint8_t, std::int32_t, const std::wstring& text) override {
    texts.push_back(text);
  }
  std::uint32_t GetResultInfoCount() override { return static_cast<std::uint32_t>(texts.size()); }
  TQRBResultInfos list{nullptr, 0, L"ResultInfo", 0};
  std::vector<std::wstring> texts;
};

// The members are built before the constructor body, so the framework, project children and fake
// device classes exist when the routing and audio classes are registered. A test must open this
// scope before its project, so that the project is destroyed first and its objects never outlive
// their class registration.
struct AudioScope {
  AudioScope() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    TQRBClassBroker* broker = GetQRBClassBroker();
    broker->Register(
        &kRoutingID,
        [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* { return new TRouting(parent); },
        "QrbTest::TRouting");
    // The stand-in takes the place of the program's audio system while the scope lasts.
    QrbTest::LeaveOutAudioSystem();
    broker->Register(
        &CLSID_TAudio,
        [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* {
          return new TAudioSystem(parent);
        },
        "QrbTest::TAudioSystem");
    // The call hands back the factory it replaces, which is kept so that the destructor can put it
    // back for later tests.
    previous = SetProjectChildFactory(TProjectChild::ExtraData,
                                      [](IBlockObject* project, std::uint32_t) -> IBlockObject* {
                                        return new TExtraData(project);
                                      });
  }
  // Undoes the registrations before the members go, as the broker and the project factories are
  // still needed here.
  ~AudioScope() {
    SetProjectChildFactory(TProjectChild::ExtraData, previous);
    GetQRBClassBroker()->Unregister(&CLSID_TAudio);
    GetQRBClassBroker()->Unregister(&kRoutingID);
    UnregisterMPTypes();
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
  TProjectChildFactory previous = nullptr;
};

// Counts the objects saved in the undo manager. The tests that use it call BeginEdit first, then
// read the count to see whether a repair touched anything.
std::int32_t SavedRecords(QrbTest::TestDeviceProject& sample) {
  return sample.project.GetUndoManager()->GetSavedObjectCount(false);
}

}  // namespace

// All IDs sit in one registry and differ from the removed one in a single respect: phase, address,
// range or direction. What is cleared therefore shows which of these the comparison looks at.
TEST(DeviceAudioIDs, RemoveClearsEverySameSignalButCardMonoIDsOfAnotherValue) {
  AudioScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  auto* registry = sample.Registry(2);
  auto cardMono = QrbTest::LooseRange(63, 0, 1);
  auto bus = QrbTest::LooseRange(2, 0, 1);
  auto block = QrbTest::LooseRange(2, 3, 8);
  const std::uint32_t removedValue = AudioValue(64, 100);
  TAudioID removed(removedValue, 1);
  // The removed ID gets the type 63 range as its provider, the same one that cardSame and
  // cardPhase use.
  removed.UpdateProviderInfo(cardMono.get(), removedValue);
  auto cardSame = MakeAudioID(device, registry, removedValue, cardMono.get());
  auto cardPhase = MakeAudioID(device, registry, AudioValue(64, 100, false, true), cardMono.get());
  auto otherPhase = MakeAudioID(device, registry, AudioValue(64, 100, false, true), bus.get());
  auto otherAddress = MakeAudioID(device, registry, AudioValue(64, 101), bus.get());
  auto range = MakeAudioID(device, registry, AudioValue(64, 100), block.get());
  auto output = MakeAudioID(device, registry, AudioValue(64, 100, true), bus.get());
  sample.project.GetUndoManager()->BeginEdit();
  device->RemoveAudioID(&removed);
  EXPECT_EQ(cardSame->GetValue(), 0u);
  // Here the differing phase bit is enough to keep the ID, because it lies on the type 63 range.
  // The same value on the type 2 range, checked next, is cleared.
  EXPECT_NE(cardPhase->GetValue(), 0u);
  EXPECT_EQ(otherPhase->GetValue(), 0u);
  EXPECT_NE(otherAddress->GetValue(), 0u);
  // Same value as the removed ID, but its provider is the range made with 8 instead of 1, so it is
  // not taken for the same signal.
  EXPECT_NE(range->GetValue(), 0u);
  EXPECT_NE(output->GetValue(), 0u);
  // Two IDs were cleared, cardSame and otherPhase, and just those two were saved for undo.
  EXPECT_EQ(SavedRecords(sample), 2);
}

// Removing 4 addresses from 100 on clears 100 to 103 and lowers everything above by 4, so 104
// becomes 100 and 200 becomes 196. Address 99 lies below the gap and stays.
TEST(DeviceAudioIDs, RenumberClearsTheRemovedAddressesAndMovesTheRestDown) {
  AudioScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  auto* registry = sample.Registry(2);
  auto five = QrbTest::LooseRange(5, 3, 0x7FFF);
  auto six = QrbTest::LooseRange(6, 3, 0x7FFF);
  TAudioID first(AudioValue(64, 100), 1);
  first.UpdateProviderInfo(five.get(), AudioValue(64, 100));
  // The value 0x8000 in the last field is a marker for the check below, not an address that is
  // compared.
  struct Row {
    std::uint8_t device;
    std::uint16_t address;
    std::uint8_t type;
    std::uint32_t expected;  // the address afterwards; 0x8000 = cleared
  };
  // The last two rows hold address 101, inside the removed block, but belong to another range type
  // or another device, so they must stay as they are.
  const Row rows[] = {
      {64, 99, 5, 99},   {64, 100, 5, 0x8000}, {64, 103, 5, 0x8000}, {64, 104, 5, 100},
      {64, 200, 5, 196}, {64, 101, 6, 101},    {65, 101, 5, 101},
  };
  std::vector<std::unique_ptr<TAudioID>> ids;
  for (const Row& row : rows)
    ids.push_back(MakeAudioID(device, registry, AudioValue(row.device, row.address),
                              row.type == 5 ? five.get() : six.get()));
  // The first argument carries the device, start address and range type to match; the second is
  // the number of addresses removed.
  device->RenumberAudioID(&first, 4);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // A cleared ID has the whole value 0, so the value is tested here and not the address.
    if (rows[i].expected == 0x8000) {
      EXPECT_EQ(ids[i]->GetValue(), 0u) << rows[i].address;
    } else {
      EXPECT_EQ(ids[i]->GetAddress(), rows[i].expected) << rows[i].address;
    }
  }
}

// The IDs under test are copied from a signal source on the device, so that old and new values
// come from real providers. The first two providers are used for the mono case, the last two for
// the stereo case.
TEST(DeviceAudioIDs, UpdateReplacesTheSameSignalsAndKeepsTheSecondSubChannel) {
  AudioScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  auto* registry = sample.Registry(2);
  // Two mono and two stereo ranges placed in the device's source direction.
  auto source = QrbTest::AddSignalSource(
      device, {{7, 0, 1, false}, {7, 0, 1, false}, {2, 1, 2, false}, {2, 1, 2, false}});
  // Gives a separate object with the value and provider details of the source's ID, so the
  // arguments of the update are not the source's own IDs.
  auto copyOf = [&](std::uint32_t provider, std::uint32_t index) {
    return std::make_unique<TAudioID>(*dynamic_cast<TAudioID*>(source->GetAudioID(provider, index)));
  };
  auto oldMono = copyOf(0, 0);
  auto newMono = copyOf(1, 0);
  auto mono = MakeAudioID(device, registry);
  mono->AssignFrom(oldMono.get());
  auto elsewhere = MakeAudioID(device, registry);
  elsewhere->AssignFrom(source->GetAudioID(2, 0));

  sample.project.GetUndoManager()->BeginEdit();
  auto same = copyOf(0, 0);
  // Old and new are equal, so nothing is saved although the mono ID in the registry matches the
  // old one.
  device->UpdateAudioID(oldMono.get(), same.get());
  EXPECT_EQ(SavedRecords(sample), 0);

  device->UpdateAudioID(oldMono.get(), newMono.get());
  EXPECT_EQ(mono->GetValue(), newMono->GetValue());
  // This ID belongs to provider 2 and does not match the old mono signal, so the replacement
  // passes it by.
  EXPECT_EQ(elsewhere->GetValue(), source->GetAudioID(2, 0)->GetValue());
  EXPECT_GT(SavedRecords(sample), 0);

  // A stereo ID on its second sub-channel keeps it.
  auto oldStereo = copyOf(2, 0);
  // Both arguments name the first sub-channel. The left ID moves from (2, 0) to (3, 0), and the
  // right one must move from (2, 1) to (3, 1) instead of falling onto the first sub-channel as
  // well.
  auto newStereo = copyOf(3, 0);
  auto left = MakeAudioID(device, registry);
  left->AssignFrom(source->GetAudioID(2, 0));
  auto right = MakeAudioID(device, registry);
  right->AssignFrom(source->GetAudioID(2, 1));
  device->UpdateAudioID(oldStereo.get(), newStereo.get());
  EXPECT_EQ(left->GetValue(), source->GetAudioID(3, 0)->GetValue());
  EXPECT_EQ(right->GetValue(), source->GetAudioID(3, 1)->GetValue());
  EXPECT_EQ(right->GetSubChannel(), 1u);
}

// Checks that the repair drops just the routings that no card range covers, and that it reports
// the number once.
TEST(DeviceAudioIDs, OutputRoutingsOutsideEveryCardRangeAreDropped) {
  AudioScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  auto* audio = dynamic_cast<TAudioSystem*>(device->GetAudio());
  ASSERT_NE(audio, nullptr);
  // Asking the device for its audio system created the registered class, and Init ran once on it.
  EXPECT_EQ(audio->inits, 1);
  // Writes the raw value directly into the routing, so no range check stands in the way of an
  // invalid one.
  auto add = [&](std::uint32_t value) {
    auto* routing = dynamic_cast<TRouting*>(audio->routings.InsertNewObject(-1));
    routing->value = value;
  };
  // A unit's output range at its stored offset 0x100.
  auto card = QrbTest::AddSignalSource(device, {{63, 3, 0x10, true, 0, 0x100, true}});
  ASSERT_EQ(card->GetAudioIDProvider(0)->GetStartAddress(), 0x100u);
  // The range begins at 0x100 and holds 0x10 addresses, so it ends at 0x10F. The values 0x105 and
  // 0x10F lie inside, the latter on the last address, while 0x120 lies outside.
  add(0x105);
  add(0x120);
  add(0x10F);
  device->RemoveInvalidOutputRoutings();
  ASSERT_EQ(audio->routings.Size(), 2u);
  auto* extra = dynamic_cast<TExtraData*>(sample.project.GetExtraData());
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->texts,
            std::vector<std::wstring>{L"Device Device_1 Removed 1 invalid OutputRoutings"});
  // With the bad routing gone, a second run finds nothing to remove and must not add another
  // message.
  device->RemoveInvalidOutputRoutings();
  EXPECT_EQ(extra->texts.size(), 1u);
}
