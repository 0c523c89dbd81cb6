// The wizard configuration helper on the sample's wizard console: the wizard picture it reads,
// the validity of the configuration, the check of the file's mode and the upgrade of
// pre-configured projects.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/UndoManager.h"
#include "QRBInstaller/QRBInstaller.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "services/QRBAppBase.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

using namespace Mpd_ns;

namespace {

// The helper over a fresh wizard data of the device, as the device makes them.
struct HelperScope {
  // Power is handed to the sample builder, and false gives a console without its power module.
  // When no device comes back the constructor returns early with data and helper still null, which
  // is why the tests assert on helper before using the scope. The helper gets a raw pointer to
  // data, so data has to be created and reset first.
  explicit HelperScope(bool power = true) {
    device = QrbTest::AddSampleWizardDevice(s.manager, power);
    if (!device) return;
    data = std::make_unique<TWizardData>(device);
    data->Reset();
    helper = std::make_unique<TWizardsConfigHelper>(data.get(), GetModelHWInfoDB(), device);
  }
  // A role without a unit prints as 0, so "gigabit 0" in the expected texts means that the role is
  // empty.
  std::uint32_t UnitID(IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO()->GetID() : 0; }
  // Flattens the whole picture into one string, so a single comparison covers the unit roles and
  // the lists, and a mismatch shows them side by side. The lists keep their stored order, so "13
  // 15" also checks the order of the fader modules.
  std::wstring Roles() {
    std::wstring text = Platform::FormatW(
        L"core %u console %u central %u desk %u madi %u dante %u gigabit %u", UnitID(data->GetCoreUnit()),
        UnitID(data->GetConsoleUnit()), UnitID(data->GetCentralModule()),
        UnitID(data->GetDeskUnit()), UnitID(data->GetMADIModule()),
        UnitID(data->GetDanteModule()), UnitID(data->GetGigabitModule()));
    // An empty list still writes its name, with no numbers behind it.
    auto list = [&](const wchar_t* name, const std::vector<Bo_ns::IBlockObject*>& units) {
      text += std::wstring(L"; ") + name;
      for (Bo_ns::IBlockObject* unit : units) text += Platform::FormatW(L" %u", unit ? unit->GetID() : 0u);
    };
    list(L"faders", data->GetFaderModules());
    list(L"boxes", data->GetMultiIOBoxes());
    list(L"power", data->GetFurtherUnits());
    return text;
  }
  // Members are destroyed in reverse order: helper goes first, then the data it points to, and the
  // scope whose manager the device was added to goes last. Moving this declaration down would
  // break that order.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = nullptr;
  std::unique_ptr<TWizardData> data;
  std::unique_ptr<TWizardsConfigHelper> helper;
};

// Matches part of a line, so text that the log puts before or after the message does not matter.
bool ConfigLogged(const std::vector<std::wstring>& lines, const std::wstring& text) {
  for (const std::wstring& line : lines)
    if (line.find(text) != std::wstring::npos) return true;
  return false;
}

// The installer service answering a number of its own for every item.
class TNumberInstaller : public Inst_ns::TQRBInstaller {
 public:
  // Answers for item 100 alone. A number of 0 plays an installer that knows no version: the call
  // returns false and leaves the output untouched.
  bool GetItemVersion(std::uint32_t id, std::uint32_t& version) override {
    if (id != 100 || number == 0) return false;
    version = number;
    return true;
  }
  // Read at the time of the call, so a test can change it between rows without registering the
  // service again.
  std::uint32_t number = 0;
};

}  // namespace

TEST(WizardsConfigHelper, TheSampleWizardConsoleFillsEveryRoleAndItsValues) {
  HelperScope scope;
  ASSERT_NE(scope.helper, nullptr);
  std::vector<std::wstring> lines;
  // CaptureLog hands back the lines logged while the lambda runs; they are checked further down,
  // after the values.
  lines = QrbTest::CaptureLog([&] { EXPECT_TRUE(scope.helper->InitWizardGlobalConfig()); });
  TWizardData& data = *scope.data;
  EXPECT_EQ(scope.Roles(),
            L"core 1 console 10 central 16 desk 11 madi 40 dante 41 gigabit 0; faders 13 15; "
            L"boxes 30; power 20");
  EXPECT_EQ(data.GetPropertyUInt32(L"WizMode"), 1u);
  EXPECT_EQ(data.GetPropertyUInt32(L"DSPControllerType"), QrbTest::kSampleCoreW1);
  EXPECT_EQ(data.GetPropertyUInt32(L"FaderType"), 8953u);
  // Four faders on each of the two modules, behind the four of the central section.
  EXPECT_EQ(data.GetPropertyUInt32(L"FaderCount"), 12u);
  EXPECT_EQ(data.GetPropertyUInt32(L"ViewCentralModF1"), 4u);
  EXPECT_EQ(data.GetPropertyUInt32(L"ViewCentralModF2"), 5u);
  EXPECT_EQ(data.GetPropertyUInt32(L"ViewFaderDefault"), 4u);
  EXPECT_EQ(data.GetPropertyUInt32(L"MultiIOModule_1_Type"), QrbTest::kSampleAIO8);
  EXPECT_FALSE(data.IsSuspended());
  // Unit 13 is the first entry of the faders list in the text above, so the helper's shortcut has
  // to agree with the data.
  EXPECT_EQ(scope.helper->GetFirstFaderModule(), scope.device->GetIOUnit(13));
  EXPECT_EQ(scope.helper->GetDeskUnit(), scope.device->GetIOUnit(11));
  EXPECT_TRUE(scope.helper->HasMADISubModule());
  EXPECT_FALSE(scope.helper->HasGigabitAudioModule());
  for (const wchar_t* text : {L"Wizard: InitWizardGlobalConfig.", L"Wizard: DeInitWizardGlobalConfig.",
                              L"Wizard: Found PACore Unit 4143.", L"Wizard: Found FaderModule Unit 8953.",
                              L"Wizard: Found MultiIOBox Unit 1101.", L"Wizard: Found PowerModule Unit 1501.",
                              L"Wizard: Found Desk Unit 2401.", L"Wizard: Found CentralModule Unit 2202.",
                              L"Wizard: Found MADI Submodule Unit 1301.",
                              L"Wizard: Found Dante Audio Module 1401."})
    EXPECT_TRUE(ConfigLogged(lines, text)) << Platform::ToUtf8(text);
  lines = QrbTest::CaptureLog([&] { EXPECT_TRUE(scope.helper->IsConfigValid(scope.data.get())); });
  EXPECT_TRUE(ConfigLogged(lines, L"Wizard: Config is VALID!"));
  // A second run builds the same picture from scratch.
  EXPECT_TRUE(scope.helper->InitWizardGlobalConfig());
  // If the lists were not emptied before the second run, the units would appear twice, as in
  // "faders 13 15 13 15".
  EXPECT_EQ(scope.Roles(),
            L"core 1 console 10 central 16 desk 11 madi 40 dante 41 gigabit 0; faders 13 15; "
            L"boxes 30; power 20");
}

TEST(WizardsConfigHelper, ValidityFailsWithoutThePowerModuleOrOutsideTheFullModes) {
  {
    HelperScope scope(false);
    ASSERT_NE(scope.helper, nullptr);
    // Reading the picture succeeds even for a console that is not valid; the verdict comes
    // separately from IsConfigValid.
    EXPECT_TRUE(scope.helper->InitWizardGlobalConfig());
    const std::vector<std::wstring> lines =
        QrbTest::CaptureLog([&] { EXPECT_FALSE(scope.helper->IsConfigValid(scope.data.get())); });
    EXPECT_TRUE(ConfigLogged(lines, L"Wizard: Config is NOT VALID!"));
  }
  {
    // The large core is no wizard core: mode 0, no module roles, no desk.
    HelperScope scope;
    ASSERT_NE(scope.helper, nullptr);
    // The type is changed in place on unit 1 and before the init, because the init derives the
    // mode from the core it finds.
    ASSERT_TRUE(scope.device->GetIOUnit(1)->SetTypeID(QrbTest::kSampleCoreL));
    EXPECT_TRUE(scope.helper->InitWizardGlobalConfig());
    EXPECT_EQ(scope.data->GetPropertyUInt32(L"WizMode"), 0u);
    EXPECT_EQ(scope.data->GetCentralModule(), nullptr);
    EXPECT_EQ(scope.data->GetDeskUnit(), nullptr);
    EXPECT_EQ(scope.data->GetDSPUnit(), nullptr);
    EXPECT_TRUE(scope.data->GetFaderModules().empty());
    // With no fader modules the base of four remains, 4 + 0 * 4, although the central module role
    // is null.
    EXPECT_EQ(scope.data->GetPropertyUInt32(L"FaderCount"), 4u);
    EXPECT_FALSE(scope.helper->IsConfigValid(scope.data.get()));
  }
}

TEST(WizardsConfigHelper, ADeviceWithOnlyTheSecondModesCoreReadsInModeTwo) {
  HelperScope scope;
  ASSERT_NE(scope.helper, nullptr);
  IIOUnit* core = scope.device->GetIOUnit(1);
  ASSERT_TRUE(core->SetTypeID(QrbTest::kSampleCoreW2));
  EXPECT_TRUE(scope.helper->InitWizardGlobalConfig());
  // The same unit object fills the core role after its type change, now read as mode 2.
  EXPECT_EQ(scope.data->GetCoreUnit(), core);
  EXPECT_EQ(scope.data->GetPropertyUInt32(L"WizMode"), 2u);
  EXPECT_EQ(scope.data->GetPropertyUInt32(L"DSPControllerType"), QrbTest::kSampleCoreW2);
}

TEST(WizardsConfigHelper, AnotherFileModeTouchesNothingAndTheUpgradeFollowsTheInstallerNumber) {
  HelperScope scope;
  ASSERT_NE(scope.helper, nullptr);
  Bo_ns::TUndoManager* undo = scope.s.Project()->GetUndoManager();
  // Taken before the refused check, so that an undo step recorded by it would show as a
  // difference.
  const std::int32_t steps = undo->GetSavedObjectCount(true);
  EXPECT_FALSE(scope.helper->CheckWizardMode(2, 2));
  EXPECT_EQ(scope.device->GetPropertyUInt8(L"WizardsConfigVersion"), 5u);
  EXPECT_EQ(undo->GetSavedObjectCount(true), steps);
  // Asked before this test registers an installer, so no installer number stands against the
  // update.
  EXPECT_TRUE(scope.helper->CanUpdateWizardProject(0, 7));

  Qrbapp::TQRBAppBase app;
  ASSERT_EQ(GetProcessQRBApp(), &app);
  TNumberInstaller installer;
  Qrbapp::TQRBAppServiceInfo info;
  info.name = L"QRBInstaller";
  info.service = &installer;
  info.interfaceID = Inst_ns::IQRBInstaller::GetServiceID();
  app.AddService(info);
  struct Row {
    std::uint32_t number;
    std::uint8_t version;
    bool result;
    std::uint8_t after;
    const wchar_t* logged;
  };
  // The installer number is compared with the version: 4 against 2 lets the update run and ends at
  // 5, while 4 against 5 refuses. With number 0 the installer gives no answer, and the update runs
  // even from version 5.
  const Row rows[] = {
      {0, 2, true, 5, L"Wizard: Updating of Wizardproject done...!"},
      {0, 5, true, 5, L"Wizard: Updating of Wizardproject done...!"},
      {4, 2, true, 5, L"Wizard: Updating of Wizardproject done...!"},
      // A number below the version refuses the update before any step.
      {4, 5, false, 5, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::FormatW(L"number %u, version %u", row.number, row.version));
    installer.number = row.number;
    // Starts the device at the row's version, so the rows beginning at 2 prove that the upgrade
    // itself wrote the 5.
    scope.device->SetPropertyUInt8(L"WizardsConfigVersion", row.version);
    std::vector<std::wstring> lines;
    lines = QrbTest::CaptureLog([&] { EXPECT_EQ(scope.helper->UpdatePreConfig(row.version), row.result); });
    EXPECT_EQ(scope.device->GetPropertyUInt8(L"WizardsConfigVersion"), row.after);
    // This line is logged for the refused row too, so it is the "done" message that tells the
    // outcomes apart.
    EXPECT_TRUE(ConfigLogged(lines, L"Wizard: Update CA preConfig!"));
    if (row.logged) EXPECT_TRUE(ConfigLogged(lines, row.logged));
    else EXPECT_FALSE(ConfigLogged(lines, L"Wizard: Updating of Wizardproject"));
  }
  // The file's own mode: the check hands on to the upgrade.
  installer.number = 0;
  // Put back to 2 so that the 5 read below can come from nothing but the check's upgrade.
  scope.device->SetPropertyUInt8(L"WizardsConfigVersion", 2);
  EXPECT_TRUE(scope.helper->CheckWizardMode(2, 1));
  EXPECT_EQ(scope.device->GetPropertyUInt8(L"WizardsConfigVersion"), 5u);
  const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] { scope.helper->LeaveWizardMode(); });
  EXPECT_TRUE(ConfigLogged(lines, L"Wizard: Leave WizardMode!"));
}

TEST(WizardsConfigHelper, TheDevicesRefreshReadsItsWizardPicture) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = QrbTest::AddSampleWizardDevice(s.manager);
  ASSERT_NE(device, nullptr);
  // Here the device fills its own data through its own helper, without HelperScope; the values
  // below are read after this call.
  device->RefreshWizardData();
  // The cast yields null if the device holds another kind of data, which the assertion catches
  // before the values are read.
  auto* data = dynamic_cast<TWizardData*>(device->GetWizardData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetPropertyUInt32(L"FaderCount"), 12u);
  EXPECT_EQ(data->GetDeskUnit(), device->GetIOUnit(11));
  auto* helper = device->GetWizardConfigHelper();
  ASSERT_NE(helper, nullptr);
  EXPECT_TRUE(helper->IsConfigValid(data));
}
