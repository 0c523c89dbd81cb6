// Edit actions on real units: a controller over a device's units renames one and then three of
// them through its rename action; each is one undo step that gives the project back byte for
// byte, and the saved project reopens with the names the actions left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#if QRB_SCENARIO_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioEditActionsCase {

constexpr std::uint32_t kControllerAIO8 = 1101;
constexpr std::uint32_t kUnitsKind = 0x5CE0002;

// The units of one device.
class TUnitsController : public Qrbobjedit::TQRBEditControllerBlockObject {
 public:
  TUnitsController(Qrbobjedit::IQRBEC_Container* container, Bo_ns::IUndoManager* undo)
      : TQRBEditControllerBlockObject(container, nullptr) {
    for (unsigned id : {1u, 3u, 4u, 5u, 7u, 0x34u}) SupportedActionsRef().Include(id);
    if (container) SetEditClipboard(container->GetEditClipboard());
    SetUndoManager(undo);
    SetEditMode(Qrbobjedit::cmEdit);
  }
  std::uint32_t GetControllerTypeID() override { return kUnitsKind; }
  std::wstring GetElementTypeName() override { return L"IOUnit"; }
};

Bo_ns::IBlockObject* UnitsOf(QrbTest::TScenarioBuilder& build, std::uint32_t device) {
  IBaseDevice* owner = build.Device(device);
  return owner ? dynamic_cast<Bo_ns::IBlockObject*>(owner->GetIOUnits()) : nullptr;
}

std::vector<std::wstring> UnitNames(IBaseDevice* device) {
  std::vector<std::wstring> names;
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<IMPObject*>(units->GetByIndex(i)))
      names.push_back(unit->AsEO()->GetName());
  return names;
}

TEST(ScenarioEditActions, RenamesOfRealUnitsUndoCleanlyAndSurviveTheSaveAndTheOpen) {
#if QRB_SCENARIO_CONTROL_TYPES
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  // The program's parameter types: the rename's label travels as a text parameter.
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
  QrbTest::TScenarioApp app;
#endif
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  for (std::uint32_t id : {10u, 11u, 12u}) ASSERT_NE(build.InsertUnit(0, kControllerAIO8, id), nullptr);
  if (HasFatalFailure()) return;
  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);

  // One unit renamed through the controller's rename action.
  EXPECT_TRUE(build.Edit(L"Rename IOUnit", [&] {
    TUnitsController c(nullptr, undo);
    c.SetContext(UnitsOf(build, 0), true, nullptr);
    c.ClearSelection(false);
    c.Select(build.Unit(0, 10)->AsMPO()->AsEO(), false);
    return c.RenameTo(L"Stage Box", nullptr) && build.Unit(0, 10)->AsMPO()->AsEO()->GetName() == L"Stage Box";
  }));
  // The three inserted units: numbered from one in list order.
  EXPECT_TRUE(build.Edit(L"Rename IOUnit", [&] {
    TUnitsController c(nullptr, undo);
    c.SetContext(UnitsOf(build, 0), true, nullptr);
    c.ClearSelection(false);
    for (std::uint32_t id : {10u, 11u, 12u}) c.Select(build.Unit(0, id)->AsMPO()->AsEO(), false);
    return c.RenameTo(L"Desk", nullptr);
  }));
  std::vector<std::wstring> renamed;
  for (std::uint32_t id : {10u, 11u, 12u}) renamed.push_back(build.Unit(0, id)->AsMPO()->AsEO()->GetName());
  EXPECT_EQ(renamed, (std::vector<std::wstring>{L"Desk 1", L"Desk 2", L"Desk 3"}));

  const std::vector<std::wstring> names = UnitNames(build.Device(0));

  // Saved and opened again: the names and units the actions left.
  const std::wstring file = app.File("EditActions.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, file);
    ASSERT_NE(opened, nullptr);
    auto* first = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
    EXPECT_EQ(UnitNames(first), names);
    reader.CloseProject();
  }

  // Every edit undone: the empty project.
  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  EXPECT_EQ(build.Project()->GetNetDevices()->Size(), 0u);

  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioEditActionsCase
