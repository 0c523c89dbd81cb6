// The fader/master switch of a unit, the console it belongs to, its fader taken from its mount
// and the hardware labels of its logic ports: on real units of the built-in sample database,
// and on a real device over invented parts where the sample has no such part.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Device/UnitConsolesIntf.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/CablingUnits.h"
#include "support/DefaultUnitMixer.h"
#include "support/ModelFakes.h"
#include "support/SampleDevice.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

// The functions of the keys the unit answers for, its own or those it shares.
std::map<std::uint32_t, std::uint16_t> LifecycleKeyFunctions(TIOUnit* unit) {
  std::map<std::uint32_t, std::uint16_t> functions;
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  const std::uint32_t total = part ? part->GetMetaKeyCount() * part->GetStripCount() : 0;
  for (std::uint32_t n = 1; n <= total; ++n)
    if (IKey* key = unit->GetKeyByID(n)) functions[n] = key->GetFunctionID();
  return functions;
}

TIOUnit* LifecycleUnit(IBaseDevice* device, std::uint32_t id) {
  return device ? dynamic_cast<TIOUnit*>(device->GetIOUnit(id)) : nullptr;
}

}  // namespace

// A master holds the part's keys itself; back as a fader the module shares the default unit's
// keys again, as the user left them.
TEST(UnitFaderSwitch, AMasterHoldsThePartsKeysAndAFaderSharesTheDefaultUnits) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = LifecycleUnit(device, 21);
  ASSERT_NE(fader, nullptr);
  ASSERT_EQ(fader->GetPFader(), 0);
  // A module of no mixer answers for no key.
  EXPECT_TRUE(LifecycleKeyFunctions(fader).empty());
  QrbTest::TFakeCablingMixer* mixer = QrbTest::UseDefaultUnitMixer(device);
  ASSERT_NE(QrbTest::AddDefaultUnit(device, mixer, QrbTest::kSampleFader4), nullptr);
  ASSERT_TRUE(fader->SetMixer(0));

  const std::map<std::uint32_t, std::uint16_t> fromPart = LifecycleKeyFunctions(fader);
  ASSERT_GE(fromPart.size(), 2u);
  const std::uint32_t firstKey = fromPart.begin()->first;
  const std::uint16_t other = fromPart.rbegin()->second;
  ASSERT_NE(other, fromPart.begin()->second);
  // The user gives the first key the function of the last one before each switch.
  auto userKey = [&] {
    auto* key = dynamic_cast<TKey*>(fader->GetKeyByID(firstKey));
    return key && key->SetFunction(other);
  };

  ASSERT_TRUE(userKey());
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  EXPECT_EQ(fader->GetPFader(), PFADER_MASTER);
  const std::map<std::uint32_t, std::uint16_t> master = LifecycleKeyFunctions(fader);
  EXPECT_GE(master.size(), 2u);
  for (const auto& [number, function] : master)
    EXPECT_EQ(function, fromPart.at(number)) << "from fader to master, key " << number;

  ASSERT_TRUE(userKey());
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", 4), 1);
  auto* shared = dynamic_cast<TIOUnit*>(fader->GetDefaultUnit(false));
  ASSERT_NE(shared, nullptr);
  IKey* back = fader->GetKeyByID(firstKey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back, shared->GetKeyByID(firstKey)) << "from master to fader";
  EXPECT_EQ(back->GetFunctionID(), other);
  // In a mixer the module names the mixer's default unit.
  EXPECT_GE(fader->GetPropertyUInt16(L"DefaultUnitId"), 0xFF00);

  // Between two fader numbers the keys stay as the user set them.
  ASSERT_TRUE(userKey());
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", 6), 1);
  EXPECT_NE(LifecycleKeyFunctions(fader), fromPart);
  device->GetVirtualMixers()->Clear();
}

// A module of a mixer names the mixer's default unit as a fader; back from master it shares the
// default unit's keys again, which keep the user's function. A stand-in mixer answers the
// default unit the case names, a real unit of the same part.
TEST(UnitFaderSwitch, BackFromMasterWithADefaultUnitTheModuleSharesItsKeysAgain) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = LifecycleUnit(device, 21);
  ASSERT_NE(fader, nullptr);
  // The stand-in takes the place of the device's own mixer.
  device->GetVirtualMixers()->Clear();
  auto* mixer = new QrbTest::TFakeCablingMixer(device->GetVirtualMixers());
  device->GetVirtualMixers()->InsertElem(static_cast<std::uint32_t>(-1), mixer, false);
  mixer->SetID(0, 0);
  auto* defaultUnit = dynamic_cast<TIOUnit*>(device->GetIOUnits()->InsertNewObject(-1));
  ASSERT_NE(defaultUnit, nullptr);
  defaultUnit->SetID(0xFF01, 0);
  defaultUnit->SetMixer(0);
  ASSERT_TRUE(defaultUnit->SetTypeID(QrbTest::kSampleFader4));
  mixer->defaults[QrbTest::kSampleFader4] = defaultUnit;
  ASSERT_EQ(fader->SetPropertyUInt8(L"MixerID", 0), 1);

  const std::map<std::uint32_t, std::uint16_t> fromPart = LifecycleKeyFunctions(fader);
  ASSERT_GE(fromPart.size(), 2u);
  const std::uint32_t firstKey = fromPart.begin()->first;
  const std::uint16_t partFunction = fromPart.begin()->second;
  const std::uint16_t other = fromPart.rbegin()->second;
  ASSERT_NE(other, partFunction);
  auto* key = dynamic_cast<TKey*>(fader->GetKeyByID(firstKey));
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->SetFunction(other));
  ASSERT_EQ(key->GetFunctionID(), other);

  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  EXPECT_EQ(fader->GetPropertyUInt16(L"DefaultUnitId"), 0);
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", 3), 1);
  EXPECT_EQ(fader->GetPropertyUInt16(L"DefaultUnitId"), 0xFF01);
  key = dynamic_cast<TKey*>(fader->GetKeyByID(firstKey));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key, defaultUnit->GetKeyByID(firstKey));
  EXPECT_EQ(key->GetFunctionID(), other);
  EXPECT_NE(partFunction, other);
  device->GetVirtualMixers()->Clear();
}

namespace {

// A fader module of four strips with two keys and an encoder bus of its own.
const char* const kSwitchParts = R"(
<PART typeid="70" name="Maplestrip" class="1"><CONFIG strips="4"/>
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <KEY ID="1" DefaultFct="5"/><KEY ID="2" DefaultFct="6"/>
    <DEFINES><RESOURCE Name="DefaultEncoderBus" Value="2"/></DEFINES>
  </FUNCTIONBLOCK>
</PART>
)";

// A master takes a logic block of the device: this one has room for it.
class TSwitchDevice : public QrbTest::TFakeDevice {
 public:
  TSwitchDevice() : TFakeDevice(nullptr, 64) {}
  std::int32_t GetMaxLogicAddress() override { return 4000; }
};

}  // namespace

TEST(UnitFaderSwitch, BackFromMasterTheBusIsThePartsDefaultAndTheDefaultUnitIsNamed) {
  QrbTest::TFrameworkScope framework;
  RegisterMPTypes();
  QrbTest::ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, kSwitchParts));
  SetModelHWInfoDB(db.Get());
  if (Hwinfo_ns::THWPartInfo* part = QrbTest::ImportedPart(db, 70)) part->SetMetaCounts(2, 0, 0);
  {
    TSwitchDevice device;
    device.overrides[L"RESOURCE.HASFADER"] = 1;
    auto add = [&](std::uint32_t id) {
      auto* unit = dynamic_cast<TIOUnit*>(device.GetIOUnits()->InsertNewObject(-1));
      if (unit) {
        unit->SetID(id, 0);
        unit->SetTypeID(70);
      }
      return unit;
    };
    // Mixer 0 with its default unit of the module's type.
    // The stand-in takes the place of the device's own mixer.
    device.GetVirtualMixers()->Clear();
    auto* mixer = new QrbTest::TFakeCablingMixer(device.GetVirtualMixers());
    device.GetVirtualMixers()->InsertElem(static_cast<std::uint32_t>(-1), mixer, false);
    mixer->SetID(0, 0);
    TIOUnit* defaultUnit = add(0xFF01);
    ASSERT_NE(defaultUnit, nullptr);
    mixer->defaults[70] = defaultUnit;
    TIOUnit* fader = add(1);
    ASSERT_NE(fader, nullptr);
    fader->SetPropertyUInt8(L"PFader", 0);
    fader->SetPropertyUInt8(L"MixerID", 0);
    // The bus of a fader strip is kept by its default unit.
    ASSERT_TRUE(fader->SetFaderEncoderBusValue(5));
    ASSERT_EQ(defaultUnit->GetPropertyUInt8(L"FEBInternal"), 5);
    ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
    EXPECT_EQ(fader->GetPropertyUInt16(L"DefaultUnitId"), 0);
    ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", 3), 1);
    EXPECT_EQ(defaultUnit->GetPropertyUInt8(L"FEBInternal"), 2);
    EXPECT_EQ(fader->GetPropertyUInt16(L"DefaultUnitId"), 0xFF01);
    device.GetIOUnits()->Clear();
    device.GetVirtualMixers()->Clear();
  }
  SetModelHWInfoDB(nullptr);
  UnregisterMPTypes();
}

TEST(UnitConsole, AModuleBelongsToTheConsoleOfTheFrameItIsMountedInAndTheFrameToItsOwn) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* frame = LifecycleUnit(device, 20);
  TIOUnit* fader = LifecycleUnit(device, 21);
  TIOUnit* stage = LifecycleUnit(device, 10);
  ASSERT_TRUE(frame && fader && stage);
  EXPECT_EQ(fader->GetConsoleNet(), nullptr) << "not mounted yet";
  ASSERT_TRUE(fader->ConnectPart(1, frame, 1, false));

  IConsoleNet* console = frame->GetConsoleNet();
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(ConsoleAsMPO(console), device->FindUnitConsole(frame));
  EXPECT_EQ(GetConsoleUnitOf(console), static_cast<IIOUnit*>(frame));
  EXPECT_EQ(fader->GetConsoleNet(), console);
  EXPECT_EQ(stage->GetConsoleNet(), nullptr);
}

TEST(UnitLogicLabels, AHardwareLabelWithPathNamesTheUnitByItsDescriptionText) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* stage = LifecycleUnit(device, 10);
  ASSERT_NE(stage, nullptr);
  ASSERT_GT(stage->GetGPIs()->Size(), 0u);
  auto* input = dynamic_cast<TIOLogic*>(stage->GetGPIs()->GetByIndex(0));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->GetHWLabel(false), L"GPI 1");
  EXPECT_EQ(input->GetHWLabel(true), L"Hall stage.GPI 1");
}

namespace {

// A rack whose fader slot is port 1 and whose meter slots are ports 11 and 12, a fader module,
// and a meter without fader of its own that takes the fader of the slot 10 ports below its own.
const char* const kMountFaderParts = R"(
<RELATION key="MOUNT_RACK" terms="MOUNT_MODULE"/>
<PART typeid="60" name="Rack" class="5">
  <INTERFACE PortID="1" Name="Fader slot" Type="MOUNT_RACK"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="11" Name="Meter slot" Type="MOUNT_RACK"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="12" Name="Spare slot" Type="MOUNT_RACK"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
</PART>
<PART typeid="61" name="Slider" class="1">
  <INTERFACE PortID="1" Name="Base" Type="MOUNT_MODULE"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
</PART>
<PART typeid="62" name="Meter" class="14">
  <INTERFACE PortID="1" Name="Base" Type="MOUNT_MODULE"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES><RESOURCE Name="HasFader" Value="0"/>
    <RESOURCE Name="PORTID_DIFF_PFADER_ASSOC" Value="10"/></DEFINES></FUNCTIONBLOCK>
</PART>
)";

}  // namespace

TEST(UnitFaderFromMount, AMeterTakesTheFaderOfTheAssociatedSlotElseBecomesMaster) {
  struct Case {
    std::uint32_t rackPort;
    bool taken;
    std::uint8_t pFader;
  };
  const Case cases[] = {{11, true, 7}, {12, false, PFADER_MASTER}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rackPort);
    QrbTest::SampleDeviceScope s(kMountFaderParts);
    TIOUnit* rack = s.Add(1, 60);
    TIOUnit* slider = s.Add(2, 61);
    TIOUnit* meter = s.Add(3, 62);
    ASSERT_TRUE(rack && slider && meter);
    ASSERT_TRUE(slider->ConnectPart(1, rack, 1, false));
    ASSERT_TRUE(meter->ConnectPart(1, rack, c.rackPort, false));
    slider->SetPropertyUInt8(L"PFader", 7);
    meter->SetPropertyUInt8(L"PFader", PFADER_FROM_MOUNT);
    EXPECT_EQ(meter->UpdatePFaderFromMount(), c.taken);
    EXPECT_EQ(meter->GetPFader(), c.pFader);
    // A unit with a fader of its own, or one that does not hang on its mount, keeps its own.
    EXPECT_FALSE(slider->UpdatePFaderFromMount());
    EXPECT_EQ(slider->GetPFader(), 7);
  }
}
