#pragma once
// The sample's wizard console on a real network device: the wizard core W1 (unit 1) with the
// console, the desk, the wizard central module at its core port, fader modules at the ports
// of fader modules 1 and 3, the power module at the power input, a box at the port of box 1,
// the MADI module and the Dante module; TFT view 3 (the modules' view with the upper containers,
// elements 22 and 23, showing views 4 and 5), views 4 and 5 of the fader-strip type.
//   QrbTest::SampleNetDeviceScope s;   (support/SampleNetDevice.h)
//   Mpd_ns::TNetDevice* device = QrbTest::AddSampleWizardDevice(s.manager);
#include <gtest/gtest.h>

#include <cstdint>

#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace QrbTest {

constexpr std::uint32_t kSampleCoreW1 = 4143;
constexpr std::uint32_t kSampleCoreW2 = 4163;
constexpr std::uint32_t kSampleFader4W = 8953;
constexpr std::uint32_t kSampleCentralW = 2202;
constexpr std::uint32_t kSampleDesk12 = 2401;
constexpr std::uint32_t kSamplePSU48 = 1501;
constexpr std::uint32_t kSampleMADI64 = 1301;
constexpr std::uint32_t kSampleStream32 = 1401;
constexpr std::uint32_t kSampleConsole = 2999;
constexpr std::uint32_t kSampleBoxAIO8 = 1101;

// A unit of the part in the part's default mode.
inline Mpd_ns::IIOUnit* InsertWizardUnit(Mpd_ns::IBaseDevice* device, std::uint32_t type,
                                         std::uint32_t id) {
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(type) : nullptr;
  EXPECT_NE(part, nullptr) << type;
  const std::uint32_t bits = part ? part->GetDefaultModeBits() : 0;
  Mpd_ns::IIOUnit* unit = device ? device->InsertIOUnit(type, id, bits, 0xFFFFFFFF, 0, 0, 0) : nullptr;
  EXPECT_NE(unit, nullptr) << type;
  return unit;
}

// Connects the unit to the core's port; false when the two do not connect.
inline bool ConnectToCore(Mpd_ns::IBaseDevice* device, std::uint32_t corePort,
                          Mpd_ns::IIOUnit* unit, std::uint32_t unitPort) {
  Mpd_ns::IIOUnit* core = device ? device->GetIOUnit(1) : nullptr;
  return core && unit && core->ConnectPart(corePort, unit, unitPort, false);
}

// Makes the device the wizard console; with power false the power module is left out.
// With views false the console gets no TFT views.
inline void MakeSampleWizardConsole(Mpd_ns::IBaseDevice* base, bool power = true,
                                    bool views = true) {
  auto* device = dynamic_cast<Mpd_ns::TNetDevice*>(base);
  ASSERT_NE(device, nullptr);
  if (Mpd_ns::IIOUnit* core = device->GetIOUnit(1)) core->SetTypeID(kSampleCoreW1);
  else InsertWizardUnit(device, kSampleCoreW1, 1);
  device->SetPropertyUInt8(L"WizType", 1);
  device->SetPropertyUInt8(L"WizMode", 1);
  device->SetPropertyUInt8(L"WizardsConfigVersion", 5);
  InsertWizardUnit(device, kSampleConsole, 10);
  InsertWizardUnit(device, kSampleDesk12, 11);
  EXPECT_TRUE(ConnectToCore(device, 5, InsertWizardUnit(device, kSampleFader4W, 13), 3));
  EXPECT_TRUE(ConnectToCore(device, 7, InsertWizardUnit(device, kSampleFader4W, 15), 3));
  if (power) {
    EXPECT_TRUE(ConnectToCore(device, 12, InsertWizardUnit(device, kSamplePSU48, 20), 1));
  }
  EXPECT_TRUE(ConnectToCore(device, 2, InsertWizardUnit(device, kSampleBoxAIO8, 30), 1));
  EXPECT_TRUE(ConnectToCore(device, 9, InsertWizardUnit(device, kSampleMADI64, 40), 2));
  EXPECT_TRUE(ConnectToCore(device, 8, InsertWizardUnit(device, kSampleStream32, 41), 1));
  EXPECT_TRUE(ConnectToCore(device, 10, InsertWizardUnit(device, kSampleCentralW, 16), 1));
  if (!views) return;
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  auto* modules = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView(3)) : nullptr;
  ASSERT_NE(modules, nullptr);
  for (std::uint32_t id : {4u, 5u})
    if (auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView(id)))
      view->SetPropertyUInt8(L"viewtype", 2);
  // The upper containers of fader modules 1 (element 22) and 2 (23) show views 4 and 5.
  for (std::uint32_t element : {22u, 23u}) {
    const auto left = static_cast<std::int32_t>((element - 22) * 30);
    auto* upper = dynamic_cast<Mpd_ns::TTFTControl*>(modules->AddControl(
        Mpd_ns::TFT_ELEM_CONTAINER, Mpd_ns::TTFTRect{left, 0, left + 20, 60}, -1));
    ASSERT_NE(upper, nullptr);
    upper->SetID(element, 0);
    upper->SetPropertyUInt32(L"ViewID", element - 18);
  }
  for (std::uint32_t id : {13u, 15u})
    device->GetIOUnit(id)->AsMPO()->AsPM()->SetPropertyUInt32(L"DefaultView", 3);
}

// Output functions 1 and 2 of the device, each with condition 1 after its default one: the
// targets of the sample's wizard definitions ("OF1.OFCONDITION1", "OF2.OFCONDITION1"). Run it
// inside an undo step.
inline bool AddWizardOutputFunctions(Mpd_ns::IBaseDevice* device) {
  auto* audio = device ? dynamic_cast<Mpd_ns::TAudio*>(device->GetAudio()) : nullptr;
  Mpd_ns::TMPObjectVec* functions = audio ? audio->GetOutputFcts() : nullptr;
  if (!functions) return false;
  for (std::uint32_t id : {1u, 2u}) {
    auto* made = dynamic_cast<Mpd_ns::TOutputFct*>(Mpd_ns::GetOrAddElement(functions, id, -1));
    if (!made) return false;
    if (made->GetConditions()->Size() < 2) {
      made->GetConditions()->InsertNew(-1);
      made->GetConditions()->RecalcIDs(0);
    }
    if (made->GetConditions()->Size() != 2) return false;
  }
  return true;
}

// A new network device of the manager's active project made the wizard console.
inline Mpd_ns::TNetDevice* AddSampleWizardDevice(Mpd_ns::TMPProjectManager& manager,
                                                 bool power = true) {
  auto* device = dynamic_cast<Mpd_ns::TNetDevice*>(
      manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
  EXPECT_NE(device, nullptr);
  if (!device) return nullptr;
  device->SetPropertyText(L"Name", L"Studio");
  MakeSampleWizardConsole(device, power);
  return device;
}

}  // namespace QrbTest
