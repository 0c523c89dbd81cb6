// The mixers, snapshot positions and channel setups of a device, and its smaller queries:
// encoder bus names, fader encoders, the send-logic limit and override values.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "support/ConstantsText.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBUtil/Crc32.h"
#include "support/DeviceFakes.h"
#include "support/MixerStandIn.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// Takes part in the setups of its set; "in use" keeps it from being released.
class TPositionStandIn : public TMPObject, public ISnapshotPosition {
 public:
  // Setups and use are set separately by the test: IsAllowed looks in setups, while IsAnyAllowed
  // answers inUse whatever setups holds. AllowAll changes neither and just counts its calls.
  explicit TPositionStandIn(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TPositionStandIn"; }
  IMPObject* AsMPO() override { return this; }
  bool IsAllowed(std::uint8_t setup) override { return setups.count(setup) != 0; }
  bool IsAnyAllowed() override { return inUse; }
  void AllowAll() override { ++inits; }
  bool SetAllowed(std::uint8_t, bool) override { return false; }
  std::set<std::uint8_t> setups;
  bool inUse = false;
  int inits = 0;
};

class TSnapshotChannelStandIn : public TMPObject, public IMixerSnapshotChannel {
 public:
  explicit TSnapshotChannelStandIn(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TSnapshotChannelStandIn"; }
  void SetMapSize(std::uint32_t count) override { mixers = static_cast<int>(count); }
  std::uint32_t ClearChannel(std::uint16_t) override { return 0; }
  bool HasOtherChannel(std::uint16_t) override { return false; }
  void SetChannel(std::uint16_t, std::uint32_t) override {}
  // Starts at -1 so that a channel never told a size differs from one told zero.
  int mixers = -1;
};

class TEncoderStandIn : public TMPObject, public IFaderEncoder {
 public:
  explicit TEncoderStandIn(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TEncoderStandIn"; }
};

class TOverrideStandIn : public TMPObject {
 public:
  // Gives the object a single 32-bit property, Value, which the override test writes by name and
  // the device reads back.
  explicit TOverrideStandIn(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
    TQRBPropertyInfoTypesEx value[] = {
        {L"Value", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain}};
    AddProperties(value, 1, PROP_GROUP_FIXED_NAME);
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TOverrideStandIn"; }
};

// A snapshot type of the global data, described by its label.
class TSnapshotTypeStandIn : public TMPObject {
 public:
  explicit TSnapshotTypeStandIn(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TSnapshotTypeStandIn"; }
  // The same text for any argument; the channel setup texts are joined from it.
  std::wstring GetDescription(int) override { return text; }
  std::wstring text;
};

const TQRBClassID kSnapshotTypeID =
    MakeClassID(0x6E4F1A20, 0x1B2C, 0x4D3E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0x01});

// The project's global data with a list of snapshot types; its default type is "Default".
class TSnapshotGlobalData : public QrbTest::TGlobalDataStandIn {
 public:
  // The list creates its entries by kSnapshotTypeID, so MixerScope must have registered that class
  // before the first type is added.
  explicit TSnapshotGlobalData(IBlockObject* parent)
      : TGlobalDataStandIn(parent), types(&kSnapshotTypeID, this, 40, L"SnapshotType", 0) {}
  IBOBaseVector* GetSnapshotTypes() override { return &types; }
  // Adds the default just to an empty list, so calling it again doesn't double it.
  void InitSnapshotTypes() override {
    if (types.Size() == 0) AddType(1, L"Default");
  }
  void AddType(std::uint32_t id, const wchar_t* text) {
    auto* type = dynamic_cast<TSnapshotTypeStandIn*>(types.InsertNewObject(-1));
    type->SetID(id, 0);
    type->text = text;
  }
  TMPObjectVec types;
};

struct MixerScope {
  MixerScope() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    Add<QrbTest::TMixerStandIn>(&CLSID_TVirtualMixer);
    Add<TPositionStandIn>(&CLSID_TSnapshotPosition);
    Add<TSnapshotChannelStandIn>(&CLSID_TMixerSnapshotChannel);
    Add<TEncoderStandIn>(&CLSID_TFaderEncoder);
    Add<TOverrideStandIn>(&CLSID_TOverrideValue);
    Add<TSnapshotTypeStandIn>(&kSnapshotTypeID);
    SetProjectChildFactory(TProjectChild::GlobalData,
                           [](IBlockObject* project, std::uint32_t) -> IBlockObject* {
                             return new TSnapshotGlobalData(project);
                           });
  }
  ~MixerScope() {
    for (const TQRBClassID* id : added) GetQRBClassBroker()->Unregister(id);
    UnregisterMPTypes();
  }
  template <typename T>
  void Add(const TQRBClassID* id) {
    // Any class already registered under this ID is removed first, so that new objects come from
    // T.
    GetQRBClassBroker()->Unregister(id);
    GetQRBClassBroker()->Register(
        id, [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* { return new T(parent); },
        "QrbTest::StandIn");
    // Remembered for the destructor, which unregisters by these IDs.
    added.push_back(id);
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
  std::vector<const TQRBClassID*> added;
};

}  // namespace

TEST(DeviceMixers, MixersAreNumberedByPositionAndTheSnapshotChannelsFollow) {
  MixerScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  // Inserted before the mixers, so it has to be told of mixers that are added later.
  auto* channel =
      dynamic_cast<TSnapshotChannelStandIn*>(device->GetSnapshotChannels()->InsertNewObject(-1));
  ASSERT_NE(channel, nullptr);
  IVirtualMixer* first = device->AddVirtualMixer();
  IVirtualMixer* second = device->AddVirtualMixer();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetMixerNumber(), 0);
  EXPECT_EQ(second->GetMixerNumber(), 1);
  EXPECT_EQ(device->GetVirtualMixer(1), second);
  EXPECT_EQ(channel->mixers, 2);
}

TEST(DeviceMixers, PositionOneExistsOnceAfterInitialisation) {
  MixerScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  TMPObjectVec* positions = device->GetSnapshotChannelPositions();
  // Making the device has already created the position, and inits shows it was set up once; the
  // second call must neither add nor set up again.
  ASSERT_EQ(positions->Size(), 1u);
  auto* one = dynamic_cast<TPositionStandIn*>(positions->GetByIndex(0));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetID(), 1u);
  EXPECT_EQ(one->inits, 1);
  device->InitSnapshotChannelPositions();
  EXPECT_EQ(positions->Size(), 1u);
  EXPECT_EQ(one->inits, 1);
}

TEST(DeviceMixers, ChannelSetupsListTheSnapshotTypesTakingPart) {
  MixerScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  auto* global = dynamic_cast<TSnapshotGlobalData*>(sample.project.GetGlobalData());
  ASSERT_NE(global, nullptr);
  ASSERT_EQ(global->types.Size(), 1u);
  global->AddType(2, L"Second");
  global->AddType(3, L"Third");
  // Asking for an unknown position creates it, so positions 2 and 3 come into being here; the
  // device starts with position 1 alone.
  auto position = [&](std::uint32_t id) {
    return dynamic_cast<TPositionStandIn*>(device->GetSnapshotChannelPos(id));
  };
  // Position IDs match the snapshot type IDs. Setup 3 has positions 1 and 2 and so reads "Default,
  // Second"; setup 0 has 1 and 3 and reads "Default, Third".
  position(1)->setups = {0, 3};
  position(2)->setups = {3};
  position(3)->setups = {0};
  EXPECT_EQ(device->RebuildChannelSetup(3), 3u);
  EXPECT_EQ(device->GetChannelSetupText(3), L"Default, Second");
  // The text is stored by the rebuild and not worked out on reading, so setup 0 stays empty until
  // its own rebuild although positions already take part in it.
  EXPECT_EQ(device->GetChannelSetupText(0), L"");
  device->RebuildChannelSetup(0);
  EXPECT_EQ(device->GetChannelSetupText(0), L"Default, Third");
  // No position takes part in setup 7, yet the result is 3 again, so it isn't the number of names
  // in the text.
  EXPECT_EQ(device->RebuildChannelSetup(7), 3u);
  EXPECT_EQ(device->GetChannelSetupText(7), L"");
}

TEST(DeviceMixers, ReleasingAPositionKeepsItWhileInUse) {
  MixerScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  TMPObjectVec* positions = device->GetSnapshotChannelPositions();
  // Releasing an unknown ID answers false and, unlike the getter, creates nothing.
  EXPECT_FALSE(device->ReleaseSnapshotChannelPos(9));
  EXPECT_EQ(positions->Size(), 1u);
  auto* used = dynamic_cast<TPositionStandIn*>(device->GetSnapshotChannelPos(5));
  ASSERT_NE(used, nullptr);
  // The cast picks the interface part of the object, so that both sides compare as the same
  // pointer type.
  EXPECT_EQ(device->GetSnapshotChannelPos(5), static_cast<ISnapshotPosition*>(used));
  used->inUse = true;
  // True says the position was found, not that it was removed: while in use it stays in the list.
  EXPECT_TRUE(device->ReleaseSnapshotChannelPos(5));
  EXPECT_EQ(positions->Size(), 2u);
  used->inUse = false;
  EXPECT_TRUE(device->ReleaseSnapshotChannelPos(5));
  EXPECT_EQ(positions->Size(), 1u);
  // An object that is no console deletes no unit.
  device->GetIOUnits()->InsertNewObject(-1)->AsBO()->SetID(1, 0);
  device->DeleteConsoleNet(device->GetIOUnits()->GetByIndex(0));
  EXPECT_EQ(device->GetIOUnits()->Size(), 1u);
}

TEST(DeviceMixers, EncoderBusTexts) {
  MixerScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  EXPECT_TRUE(device->SetEncoderBusName(0, L"Zero"));
  EXPECT_TRUE(device->SetEncoderBusName(3, L"Stage"));
  struct Row {
    std::uint32_t bus;
    const wchar_t* text;
  };
  // Bus 0 keeps its fixed text even though a name was stored for it, and a bus without a name
  // falls back to its number.
  const Row before[] = {{0, L"(not selected)"}, {3, L"Stage"}, {4, L"Encoder bus 4"}};
  for (const Row& row : before) EXPECT_EQ(device->GetEncoderBusText(row.bus), row.text) << row.bus;
  device->SetEncoderBusName(3, L"Hall");
  EXPECT_EQ(device->GetEncoderBusText(3), L"Hall");
  // Renaming bus 3 replaced its entry; the two are buses 0 and 3.
  EXPECT_EQ(device->GetEncoderBusNames()->Size(), 2u);
  // An empty name removes the entry rather than storing an empty text, which brings the numbered
  // text back and leaves bus 0 as the one entry.
  device->SetEncoderBusName(3, L"");
  EXPECT_EQ(device->GetEncoderBusText(3), L"Encoder bus 3");
  EXPECT_EQ(device->GetEncoderBusNames()->Size(), 1u);
}

TEST(DeviceLogicIDs, SendLogicControlNeedsAFreeSender) {
  MixerScope scope;
  TConstants::Instance().SetLines(QrbTest::ConstantsWithDefaults({L"MAX_LOGIC_SENDERS=2"}));
  QrbTest::TestDeviceProject sample;
  TBaseDevice* devices[] = {sample.AddDevice(13, 64), sample.AddDevice(13, 65),
                            sample.AddDevice(13, 66)};
  auto sends = [](TBaseDevice* device) { return device->GetPropertyUInt8(L"SendLogicControl"); };
  devices[0]->SetPropertyUInt8(L"SendLogicControl", 1);
  devices[1]->SetPropertyUInt8(L"SendLogicControl", 1);
  // The limit of 2 is used up, so this write is refused without an error; the caller has to read
  // the property back to learn of it.
  devices[2]->SetPropertyUInt8(L"SendLogicControl", 1);
  EXPECT_EQ(sends(devices[0]) + sends(devices[1]), 2);
  EXPECT_EQ(sends(devices[2]), 0);
  devices[0]->SetPropertyUInt8(L"SendLogicControl", 0);
  EXPECT_EQ(sends(devices[0]), 0);
  // Works now because device 0 has given up its place.
  devices[2]->SetPropertyUInt8(L"SendLogicControl", 1);
  EXPECT_EQ(sends(devices[2]), 1);
  // Below zero (a project written under a higher limit) still refuses.
  TConstants::Instance().SetLines(QrbTest::ConstantsWithDefaults({L"MAX_LOGIC_SENDERS=1"}));
  // Devices 1 and 2 still send, so a limit of 1 leaves 1 - 2 = -1 places, which must not be taken
  // as a large unsigned number.
  devices[0]->SetPropertyUInt8(L"SendLogicControl", 1);
  EXPECT_EQ(sends(devices[0]), 0);
  // The constants are a singleton that outlives this test, so the lowered limit is replaced before
  // other tests run.
  TConstants::Instance().SetLines(TConstants::GetBuiltInText());
}

TEST(DeviceMixers, FaderEncodersAreMadeOnceAndOverridesFoundByTheirNamesCRC) {
  MixerScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  // Number 0 gets no encoder and creates none, as the size of 1 further down confirms.
  EXPECT_EQ(device->GetFaderEncoder(0), nullptr);
  IFaderEncoder* made = device->GetFaderEncoder(7);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(device->GetFaderEncoder(7), made);
  EXPECT_EQ(device->GetFaderEncoders()->Size(), 1u);

  // An override's ID is the CRC-32 of its name's UTF-16LE bytes. wchar_t differs in width between
  // platforms, so a CRC over its raw memory would not give the same ID everywhere.
  const std::string bytes = Platform::ToUtf16LE(L"GainTrim");
  IMPObject* value = device->GetOverrideValues()->InsertNewObject(-1);
  value->AsBO()->SetID(Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size()), 0);
  value->AsPM()->SetPropertyInt32(L"Value", -12);
  std::int32_t found = 0;
  EXPECT_TRUE(device->GetOverrideValue(L"GainTrim", found));
  EXPECT_EQ(found, -12);
  // A marker value: a failed look-up must leave the caller's variable as it was. The lower-case
  // name has other bytes and so another CRC, which makes the look-up case-sensitive.
  found = 5;
  EXPECT_FALSE(device->GetOverrideValue(L"gaintrim", found));
  EXPECT_EQ(found, 5);
}
