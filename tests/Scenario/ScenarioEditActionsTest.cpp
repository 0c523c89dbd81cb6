// Edit actions on real units: a controller over a device's units renames one and three of them
// through its rename action, copies three units into another device and cuts them back through
// the edit clipboard; each is one undo step that gives the project back byte for byte, and the
// saved project reopens with the names and units the actions left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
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

class TUnitsContainer : public Qrbobjedit::TQRBECContainerBase {
 public:
  Qrbobjedit::IQRBEditClipboard* GetEditClipboard() override { return clipboard; }
  Qrbobjedit::IQRBEditClipboard* clipboard = nullptr;
};

// The temporary controller of a cut-paste, as the program's factory would make it.
class TUnitsFactory : public Qrbobjedit::IQRBEditControllerFactory {
 public:
  Qrbobjedit::IQRBEditController* CreateController(Qrbobjedit::IQRBEC_Container* container,
                                                   std::uint32_t,
                                                   Qrbobjedit::TQRBEditCtrlBaseInit*) override {
    auto* controller = new TUnitsController(container, undo);
    controller->SetEditMode(Qrbobjedit::cmOff);
    return controller;
  }
  bool ReleaseController(Qrbobjedit::IQRBEC_Container*,
                         Qrbobjedit::IQRBEditController* controller) override {
    delete dynamic_cast<TUnitsController*>(controller);
    return true;
  }
  Bo_ns::IUndoManager* undo = nullptr;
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

// The unit elements of the controller's list, in order.
void SelectAll(TUnitsController& controller) {
  controller.ClearSelection(false);
  for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i)
    controller.Select(controller.GetElementAt(nullptr, i), false);
}

TEST(ScenarioEditActions, RenamesAndPastesOfRealUnitsUndoCleanlyAndSurviveTheSaveAndTheOpen) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  // The program's parameter types: the rename's label travels as a text parameter.
  Qrb_ctrls::RegisterControlTypes();
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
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
  // All three: numbered from one in list order.
  EXPECT_TRUE(build.Edit(L"Rename IOUnit", [&] {
    TUnitsController c(nullptr, undo);
    c.SetContext(UnitsOf(build, 0), true, nullptr);
    SelectAll(c);
    return c.RenameTo(L"Desk", nullptr);
  }));
  EXPECT_EQ(UnitNames(build.Device(0)), (std::vector<std::wstring>{L"Desk 1", L"Desk 2", L"Desk 3"}));

  // The three units copied into the second device.
  TUnitsFactory factory;
  factory.undo = undo;
  TUnitsContainer container;
  Qrbobjedit::TQRBEditClipboard clipboard(&factory, &container);
  container.clipboard = &clipboard;
  EXPECT_TRUE(build.Edit(L"Copy/Paste IOUnit", [&] {
    TUnitsController left(&container, undo);
    TUnitsController right(&container, undo);
    left.SetContext(UnitsOf(build, 0), true, nullptr);
    right.SetContext(UnitsOf(build, 1), true, nullptr);
    SelectAll(left);
    left.ExecuteAction(3, nullptr);
    const bool pasted = right.ExecuteAction(4, nullptr);
    clipboard.Clear();
    return pasted && UnitNames(build.Device(1)).size() == 3;
  }));
  EXPECT_EQ(UnitNames(build.Device(1)), UnitNames(build.Device(0)));

  // Cut from the second device and pasted back into the first: the sources go.
  EXPECT_TRUE(build.Edit(L"Cut/Paste IOUnit", [&] {
    TUnitsController left(&container, undo);
    TUnitsController right(&container, undo);
    left.SetContext(UnitsOf(build, 0), true, nullptr);
    right.SetContext(UnitsOf(build, 1), true, nullptr);
    SelectAll(right);
    right.ExecuteAction(5, nullptr);
    const bool pasted = left.ExecuteAction(4, nullptr);
    return pasted && UnitNames(build.Device(1)).empty() && UnitNames(build.Device(0)).size() == 6;
  }));
  EXPECT_EQ(clipboard.GetCount(), 0u);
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
