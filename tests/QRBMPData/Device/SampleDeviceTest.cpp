// A network device of the built-in sample database in a running application: what a new device
// brings along, how units are numbered and counted, and that undoing edits on it puts every byte
// back without a failure in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/ChildProcess.h"
#include "support/FitRounds.h"
#include "support/ProtocolLog.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

constexpr std::uint32_t kCoreL = 185;
constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kConsoleDummy = 2999;

TIOUnit* Unit(IBaseDevice* device, std::uint32_t id) {
  return dynamic_cast<TIOUnit*>(device ? device->GetIOUnit(id) : nullptr);
}

std::uint32_t DefaultBits(TIOUnit* unit) {
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  return part ? part->GetDefaultModeBits() : 0xFFFFFFFF;
}

// The ports 1 to 64 at which the unit's part offers an interface in the unit's mode.
std::vector<std::uint32_t> Ports(TIOUnit* unit) {
  std::vector<std::uint32_t> ports;
  for (std::uint32_t port = 1; unit && port <= 64; ++port)
    if (unit->GetInterfaceAtPort(port)) ports.push_back(port);
  return ports;
}

// The device's whole stored form, as the undo manager keeps states. The file header is left out:
// it carries the writing time, which moves on between two states taken a second apart.
std::vector<std::uint8_t> StateOf(IBaseDevice* device) {
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter32(&stream, 0xC000u | Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"State", device->AsMPO()->AsBO());
  return stream.Bytes();
}

std::vector<std::wstring> Failures(const std::vector<std::wstring>& lines) {
  std::vector<std::wstring> failures;
  for (const std::wstring& line : lines)
    if (line.find(L"CRIT ") != std::wstring::npos || line.find(L"ERROR ") != std::wstring::npos ||
        line.find(L"FAILED") != std::wstring::npos)
      failures.push_back(line);
  return failures;
}

TEST(SampleDevice, ANewDeviceAndItsConsoleDummyStartInTheirPartsDefaultMode) {
  QrbTest::RunningApp app;
  IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  TIOUnit* core = Unit(device, 1);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->GetTypeID(), kCoreL);
  EXPECT_EQ(core->GetModeBits(), DefaultBits(core));
  // The core's own ports, its network, MADI, console-link, power and TFT ports and the slot of
  // its DSP module.
  EXPECT_EQ(Ports(core),
            (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

  ASSERT_NE(device->GetConsoleNets()->InsertNew(-1), nullptr);
  TIOUnit* dummy = nullptr;
  TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i)); unit && unit->GetTypeID() == kConsoleDummy)
      dummy = unit;
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->GetModeBits(), DefaultBits(dummy));

  // A unit inserted without mode arguments and one with the part's bits named agree.
  IIOUnit* unnamed = device->InsertIOUnit(kAIO8, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(unnamed, nullptr);
  IIOUnit* named = device->InsertIOUnit(kAIO8, 0, DefaultBits(dynamic_cast<TIOUnit*>(unnamed)),
                                        0xFFFFFFFF, 0, 0, 0);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(unnamed->GetModeBits(), named->GetModeBits());
  EXPECT_EQ(Ports(dynamic_cast<TIOUnit*>(unnamed)), Ports(dynamic_cast<TIOUnit*>(named)));
}

TEST(SampleDevice, AnIDInUseIsRefusedAndUnitsAreCountedByPart) {
  QrbTest::RunningApp app;
  IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  TIOUnit* core = Unit(device, 1);
  ASSERT_NE(core, nullptr);
  const std::uint32_t before = device->GetIOUnits()->Size();
  std::vector<std::wstring> log =
      QrbTest::CaptureLog([&] { EXPECT_EQ(device->InsertIOUnit(kAIO8, 1, 0, 0, 0, 0, 0), nullptr); });
  EXPECT_TRUE(QrbTest::AnyContains(log, L"Insert Unit (1) of type 1101 refused"));
  EXPECT_EQ(device->GetIOUnits()->Size(), before);
  EXPECT_EQ(Unit(device, 1), core);

  IIOUnit* first = device->InsertIOUnit(kAIO8, 0, 0, 0, 0, 0, 0);
  IIOUnit* second = device->InsertIOUnit(kAIO8, 40, 0, 0, 0, 0, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(device->InsertIOUnit(kAIO8, 40, 0, 0, 0, 0, 0), nullptr);
  EXPECT_NE(first->AsMPO()->AsBO()->GetID(), 1u);
  EXPECT_EQ(second->AsMPO()->AsBO()->GetID(), 40u);
  EXPECT_EQ(device->CountUnitsOfType(kAIO8, MIXER_NONE), 2u);
  EXPECT_EQ(device->CountUnitsOfType(kCoreL, MIXER_NONE), 1u);
  EXPECT_EQ(device->CountUnitsOfType(kAIO8, 3), 0u);
  // Disconnecting a port of the unit with ID 1 reaches the core and nothing else.
  std::uint32_t ids = 0;
  for (std::uint32_t i = 0; i < device->GetIOUnits()->Size(); ++i)
    ids += device->GetIOUnits()->GetByIndex(i)->GetID() == 1;
  EXPECT_EQ(ids, 1u);
}

TEST(SampleDevice, NewUnitsTakeTheLowestFreeIDAndCountAmongTheUnitsOfTheirPart) {
  QrbTest::RunningApp app;
  IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  constexpr std::uint32_t kDIO8 = 1102;
  std::vector<std::uint32_t> ids;
  for (std::uint32_t part : {kAIO8, kAIO8, kDIO8, kAIO8}) {
    IIOUnit* unit = device->InsertIOUnit(part, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(unit, nullptr);
    ids.push_back(unit->AsMPO()->AsBO()->GetID());
  }
  // The labels count each part's units by ID; the other part's unit counts from one.
  const std::wstring aio = Unit(device, ids[0])->GetLabelText();
  ASSERT_GE(aio.size(), 2u);
  const std::wstring base = aio.substr(0, aio.size() - 2);
  EXPECT_EQ(aio, base + L"-1");
  EXPECT_EQ(Unit(device, ids[1])->GetLabelText(), base + L"-2");
  EXPECT_EQ(Unit(device, ids[3])->GetLabelText(), base + L"-3");
  const std::wstring dio = Unit(device, ids[2])->GetLabelText();
  EXPECT_NE(dio.find(L"-1", dio.size() - 2), std::wstring::npos) << dio;
  std::uint32_t count = 0;
  EXPECT_EQ(device->GetUnitOrdinal(Unit(device, ids[3]), MIXER_NONE, &count), 3u);
  EXPECT_EQ(count, 3u);

  // The freed ID of the second goes to the next unit, which stands second among its part again.
  ASSERT_TRUE(device->DeleteIOUnit(ids[1]));
  IIOUnit* again = device->InsertIOUnit(kAIO8, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->AsMPO()->AsBO()->GetID(), ids[1]);
  EXPECT_EQ(Unit(device, ids[1])->GetLabelText(), base + L"-2");
  EXPECT_EQ(device->CountUnitsOfType(kAIO8, MIXER_NONE), 3u);
  EXPECT_EQ(device->CountUnitsOfType(kDIO8, MIXER_NONE), 1u);
}

TEST(SampleDevice, TheDevicesLevelsGiveTheChannelsTheirHeadroomByIOType) {
  QrbTest::RunningApp app;
  IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  // The sample's I/O parts have analogue channels only (I/O types 3 and 4), each of maximum
  // level 0: an analogue level below it is their headroom, one above it gives none.
  auto headrooms = [](IIOUnit* unit) {
    std::vector<std::int32_t> found;
    IBOBaseVector* channels = unit->GetChannels();
    for (std::uint32_t c = 0; c < channels->Size(); ++c) {
      auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(c));
      Bo_ns::IQRBPropertyManager* values = channel->AsMPO()->AsPM();
      const std::uint32_t type = values->GetPropertyUInt32(L"IOType");
      EXPECT_TRUE(type == 3 || type == 4) << type;
      EXPECT_EQ(static_cast<std::uint32_t>(channel->GetIOType()), type);
      EXPECT_EQ(values->GetPropertyInt8(L"MaxLevel"), 0);
      found.push_back(values->GetPropertyInt8(L"Headroom"));
    }
    return found;
  };
  auto all = [](const std::vector<std::int32_t>& values, std::int32_t expected) {
    return !values.empty() &&
           std::all_of(values.begin(), values.end(), [&](std::int32_t v) { return v == expected; });
  };
  IIOUnit* first = device->InsertIOUnit(kAIO8, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(all(headrooms(first), 0));  // the default analogue level, 6, is above 0

  Bo_ns::IQRBPropertyManager* levels = device->AsMPO()->AsPM();
  levels->SetPropertyInt8(L"LevelAnlg", -20);
  EXPECT_TRUE(all(headrooms(first), -20));
  IIOUnit* second = device->InsertIOUnit(1102, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(all(headrooms(second), -20));
  // The digital level reaches no analogue channel.
  levels->SetPropertyInt8(L"LevelDigt", -3);
  EXPECT_TRUE(all(headrooms(first), -20));
  EXPECT_TRUE(all(headrooms(second), -20));
}

TEST(SampleDevice, UndoingAnInsertAConnectionAndAModeChangeRestoresEveryByteQuietly) {
  QrbTest::RunningApp app;
  IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  Bo_ns::TUndoManager* undo = app.Undo();
  ASSERT_NE(undo, nullptr);
  TIOUnit* core = Unit(device, 1);
  ASSERT_NE(core, nullptr);

  struct Edit {
    const wchar_t* name;
    std::function<bool()> run;
  };
  IIOUnit* aio = nullptr;
  const std::vector<Edit> edits = {
      {L"insert", [&] {
         aio = device->InsertIOUnit(kAIO8, 0, 0, 0, 0, 0, 0);
         return aio != nullptr;
       }},
      {L"connect", [&] { return device->ConnectPartToInterface(aio, core, 5, false) > 0; }},
      {L"mode of the unit", [&] { return aio->SetModeBits(DefaultBits(dynamic_cast<TIOUnit*>(aio)) ^ 0x6, 0x6); }},
      {L"mode of the core", [&] { return core->SetModeBits(DefaultBits(core) | 0x2, 0xFFFFFFFF); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    const std::vector<std::uint8_t> before = StateOf(device);
    const std::uint32_t coreBits = core->GetModeBits();
    const std::uint32_t unitCount = device->GetIOUnits()->Size();
    undo->BeginEdit();
    bool done = false;
    std::vector<std::wstring> log = QrbTest::CaptureLog([&] { done = edit.run(); });
    undo->EndEdit(edit.name);
    ASSERT_TRUE(done);
    EXPECT_NE(StateOf(device), before);
    std::vector<std::wstring> undone = QrbTest::CaptureLog([&] { undo->Undo(); });
    log.insert(log.end(), undone.begin(), undone.end());
    EXPECT_EQ(Failures(log), std::vector<std::wstring>{});
    EXPECT_EQ(core->GetModeBits(), coreBits);
    EXPECT_EQ(device->GetIOUnits()->Size(), unitCount);
    EXPECT_TRUE(StateOf(device) == before);
    // The next edit works on the state the undo left.
    edit.run();
    core = Unit(device, 1);
    if (aio) aio = device->GetIOUnit(aio->AsMPO()->AsBO()->GetID());
  }
}

// The process exits cleanly after the application shut down, with and without a saved and
// reopened project, wherever the application object lives (main's stack, a static, a global, the
// heap, or never deleted).
TEST(SampleDevice, AShutDownApplicationLeavesAQuietExit) {
  QrbTest::ScratchFolder scratch;
  const std::vector<std::vector<std::string>> runs = {
      {}, {"-project"}, {"-static", "-project"}, {"-global", "-project"},
      {"-heap", "-project"}, {"-leak", "-project"}};
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments.empty() ? std::string("stack") : arguments.front());
    const QrbTest::ChildResult run =
        QrbTest::RunChild(QRB_HELPER_APP_LIFETIME, arguments, scratch.Path(),
                          {"QRB_CONFIG_DIR=" + scratch.Path().string(),
                           "QRB_DATA_DIR=" + scratch.Path().string()},
                          scratch.Path());
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("shut down"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("free()"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("invalid pointer"), std::string::npos) << run.err;
  }
}

}  // namespace

TEST(SampleDevice, RemovingACableResetsTheFittingAndTheNextFittingGoesWithoutIt) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  IIOUnit* core = device->GetIOUnit(1);
  IIOUnit* stage = device->GetIOUnit(10);
  ASSERT_TRUE(core && stage);
  ASSERT_TRUE(stage->ConnectPart(1, core, 1, false));
  auto cables = [&] {
    auto* fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(device->GetCurrentFitter());
    if (!fitter) return std::size_t{0};
    return QrbTest::FitElements<Hwinfo_ns::THWFitConnect>(fitter->GetFitConnections()).size();
  };
  const std::int32_t state = device->UpdateHWFitting(false);
  ASSERT_TRUE(state == FITSTATE_FITTED || state == FITSTATE_FAILED) << state;
  const std::size_t cabled = cables();
  ASSERT_GT(cabled, 0u);
  ASSERT_NE(device->GetCurrentFitter(), nullptr);
  EXPECT_EQ(device->GetCurrentFitter()->GetInfo()->GetClassName(), L"Fitter");
  ASSERT_TRUE(stage->DisconnectPort(1));
  EXPECT_EQ(device->GetFittingState(), FITSTATE_NONE);
  device->UpdateHWFitting(false);
  EXPECT_LT(cables(), cabled);
}
