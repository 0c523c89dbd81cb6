// A project made as the program's own add operations make it (network devices from the device
// menu with I/O units, a wizard configuration) opens again without a single correction: its TFT
// views keep their container types and its units their default views, and the log stays free
// of errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

namespace {

// Each view's ID and type, and each unit's default view, of every network device.
std::wstring ReopenCleanViews(IMPProject* project) {
  std::wstring text;
  TMPObjectVec* devices = project->GetNetDevices();
  for (std::uint32_t d = 0; devices && d < devices->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
    if (!device) continue;
    text += L"device " + std::to_wstring(d) + L"\n";
    auto* scheme = dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
    Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
    for (std::uint32_t i = 0; views && i < views->Size(); ++i)
      if (auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i)))
        text += L" view " + std::to_wstring(view->GetID()) + L" type " +
                std::to_wstring(view->GetViewType()) + L"\n";
    for (std::uint32_t u = 0; u < 64; ++u)
      if (IIOUnit* unit = device->GetIOUnit(u))
        text += L" unit " + std::to_wstring(u) + L" default view " +
                std::to_wstring(unit->AsMPO()->AsPM()->GetPropertyUInt32(L"DefaultView")) + L"\n";
  }
  return text;
}

}  // namespace

TEST(ScenarioReopenClean, AProjectOfAddedDevicesUnitsAndAWizardConfigurationOpensWithoutCorrection) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  constexpr std::uint32_t kParts[] = {1101, 1102, 1201};
  for (int d = 0; d < 2; ++d) {
    IBaseDevice* device = manager->AddDevice(DEVKIND_NET, nullptr, Bo_ns::TBlockFilterProgress{});
    ASSERT_NE(device, nullptr);
    for (std::uint32_t part : kParts)
      ASSERT_NE(device->InsertIOUnit(part, 0, 0x3, 0xFFFFFFFF), nullptr) << part;
  }
  // A wizard configuration as the device menu's "Add CA2 Config" adds it, with its master view
  // and the views of its fader modules.
  ASSERT_NE(manager->AddDevice(8, nullptr, Bo_ns::TBlockFilterProgress{}), nullptr);
  IMPProject* project = manager->GetActiveProject();
  const std::wstring before = ReopenCleanViews(project);
  // The wizard configuration's views 4 and 5 are of the wizard's fader type.
  EXPECT_NE(before.find(L" view 4 type 2\n view 5 type 2\n"), std::wstring::npos)
      << Platform::ToUtf8(before);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
  const std::wstring file = app.File("ReopenClean.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  app.TakeDataFixes();
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(app.TakeDataFixes(), 0) << "the open had to fix the data";
  EXPECT_EQ(Platform::ToUtf8(ReopenCleanViews(opened)), Platform::ToUtf8(before));
  EXPECT_EQ(QrbTest::JoinedLines(app.CorrectionLines()), "");
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
