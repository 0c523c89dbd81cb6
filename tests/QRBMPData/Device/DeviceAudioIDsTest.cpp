// Repair of the project's audio IDs by a device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/DeviceFakes.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::TFakeAudioID;

namespace {

// An audio system with a vector of output routings, each routing the value it holds.
const TQRBClassID kRoutingID =
    MakeClassID(0x5A1E0042, 0x0001, 0x4001, {0x80, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});

class TRouting : public TMPObject, public IOutputRouting {
 public:
  explicit TRouting(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TRouting"; }
  std::uint32_t GetRoutedAudioID() override { return value; }
  std::uint32_t value = 0;
};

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

struct AudioScope {
  AudioScope() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    TQRBClassBroker* broker = GetQRBClassBroker();
    broker->Register(
        &kRoutingID,
        [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* { return new TRouting(parent); },
        "QrbTest::TRouting");
    broker->Register(
        &CLSID_TAudio,
        [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* {
          return new TAudioSystem(parent);
        },
        "QrbTest::TAudioSystem");
    previous = SetProjectChildFactory(TProjectChild::ExtraData,
                                      [](IBlockObject* project, std::uint32_t) -> IBlockObject* {
                                        return new TExtraData(project);
                                      });
  }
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

std::int32_t SavedRecords(QrbTest::TestDeviceProject& sample) {
  return sample.project.GetUndoManager()->GetSavedObjectCount(false);
}

}  // namespace

TEST(DeviceAudioIDs, RemoveClearsEverySameSignalButCardMonoIDsOfAnotherValue) {
  AudioScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  auto* registry = sample.Registry(2);
  const std::uint32_t removedValue = TFakeAudioID::Make(64, 100);
  TFakeAudioID removed(nullptr, nullptr, removedValue, 63);
  TFakeAudioID cardSame(device, registry, removedValue, 63);
  TFakeAudioID cardPhase(device, registry, TFakeAudioID::Make(64, 100, false, 0, true), 63);
  TFakeAudioID otherPhase(device, registry, TFakeAudioID::Make(64, 100, false, 0, true), 2);
  TFakeAudioID otherAddress(device, registry, TFakeAudioID::Make(64, 101), 2);
  TFakeAudioID range(device, registry, TFakeAudioID::Make(64, 100, false, 3), 2);
  TFakeAudioID output(device, registry, TFakeAudioID::Make(64, 100, true), 2);
  sample.project.GetUndoManager()->BeginEdit();
  device->RemoveAudioID(&removed);
  EXPECT_EQ(cardSame.GetValue(), 0u);
  EXPECT_NE(cardPhase.GetValue(), 0u);
  EXPECT_EQ(otherPhase.GetValue(), 0u);
  EXPECT_NE(otherAddress.GetValue(), 0u);
  EXPECT_NE(range.GetValue(), 0u);
  EXPECT_NE(output.GetValue(), 0u);
  EXPECT_EQ(SavedRecords(sample), 2);
}

TEST(DeviceAudioIDs, RenumberClearsTheRemovedAddressesAndMovesTheRestDown) {
  AudioScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  auto* registry = sample.Registry(2);
  TFakeAudioID first(nullptr, nullptr, TFakeAudioID::Make(64, 100), 5);
  struct Row {
    std::uint8_t device;
    std::uint16_t address;
    std::uint8_t type;
    std::uint32_t expected;  // the address afterwards; 0x8000 = cleared
  };
  const Row rows[] = {
      {64, 99, 5, 99},   {64, 100, 5, 0x8000}, {64, 103, 5, 0x8000}, {64, 104, 5, 100},
      {64, 200, 5, 196}, {64, 101, 6, 101},    {65, 101, 5, 101},
  };
  std::vector<std::unique_ptr<TFakeAudioID>> ids;
  for (const Row& row : rows)
    ids.push_back(std::make_unique<TFakeAudioID>(
        device, registry, TFakeAudioID::Make(row.device, row.address), row.type));
  device->RenumberAudioID(&first, 4);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (rows[i].expected == 0x8000) {
      EXPECT_EQ(ids[i]->GetValue(), 0u) << rows[i].address;
    } else {
      EXPECT_EQ(ids[i]->GetAddress(), rows[i].expected) << rows[i].address;
    }
  }
}

TEST(DeviceAudioIDs, UpdateReplacesMatchingIDsAndKeepsTheFirstSubChannel) {
  AudioScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  auto* registry = sample.Registry(2);
  TFakeAudioID oldID(nullptr, nullptr, TFakeAudioID::Make(64, 10), 2);
  TFakeAudioID newID(nullptr, nullptr, TFakeAudioID::Make(64, 20), 2);
  TFakeAudioID mono(device, registry, TFakeAudioID::Make(64, 10), 2);
  TFakeAudioID stereo(device, registry, TFakeAudioID::Make(64, 10, false, 1), 2);
  TFakeAudioID monoOtherSub(device, registry, TFakeAudioID::Make(64, 10), 2);
  monoOtherSub.subChannel = 1;
  TFakeAudioID elsewhere(device, registry, TFakeAudioID::Make(64, 11), 2);

  sample.project.GetUndoManager()->BeginEdit();
  TFakeAudioID same(nullptr, nullptr, TFakeAudioID::Make(64, 10), 2);
  device->UpdateAudioID(&oldID, &same);
  EXPECT_EQ(SavedRecords(sample), 0);

  device->UpdateAudioID(&oldID, &newID);
  EXPECT_EQ(mono.GetAddress(), 20);
  EXPECT_EQ(stereo.GetValue(), newID.GetValue());
  EXPECT_EQ(stereo.GetSubChannel(), 0u);
  EXPECT_EQ(monoOtherSub.GetAddress(), 10);
  EXPECT_EQ(elsewhere.GetAddress(), 11);
  EXPECT_EQ(SavedRecords(sample), 2);

  // A non-mono ID on its first sub-channel keeps it.
  TFakeAudioID stereoNew(nullptr, nullptr, TFakeAudioID::Make(64, 30, false, 1), 2);
  TFakeAudioID stereoOld(nullptr, nullptr, TFakeAudioID::Make(64, 20, false, 1), 2);
  stereo.value = TFakeAudioID::Make(64, 20, false, 1);
  stereo.subChannel = 1;
  device->UpdateAudioID(&stereoOld, &stereoNew);
  EXPECT_EQ(stereo.GetAddress(), 30);
  EXPECT_EQ(stereo.GetSubChannel(), 1u);
}

TEST(DeviceAudioIDs, OutputRoutingsOutsideEveryCardRangeAreDropped) {
  AudioScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  auto* audio = dynamic_cast<TAudioSystem*>(device->GetAudio());
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->inits, 1);
  auto add = [&](std::uint32_t value) {
    auto* routing = dynamic_cast<TRouting*>(audio->routings.InsertNewObject(-1));
    routing->value = value;
  };
  QrbTest::TFakeAudioIDProvider card(63, 0x100, 0x10);
  device->GetProviderRegister().push_back(&card);
  add(0x105);
  add(0x120);
  add(0x10F);
  device->RemoveInvalidOutputRoutings();
  ASSERT_EQ(audio->routings.Size(), 2u);
  auto* extra = dynamic_cast<TExtraData*>(sample.project.GetExtraData());
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->texts,
            std::vector<std::wstring>{L"Device Device_1 Removed 1 invalid OutputRoutings"});
  device->RemoveInvalidOutputRoutings();
  EXPECT_EQ(extra->texts.size(), 1u);
  device->GetProviderRegister().clear();
}
