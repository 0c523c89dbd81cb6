// An edit controller over a project of real devices and units: it lists the devices and their
// units as a tree, follows a rename that undoes cleanly, finds its project again by UID after
// being switched off, and lists a reopened project as it listed the saved one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioEditControllerCase {

constexpr std::uint32_t kControllerAIO8 = 1101;

void AppendProjectObjects(TMPObjectVec* vector, Bo_ns::TObjectsList* list) {
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i)
    if (auto* object = dynamic_cast<IMPObject*>(vector->GetByIndex(i)))
      list->Add(Bo_ns::TListObject(object->AsEO()));
}

// The project's network devices and, below each, its units.
class TDeviceTreeController : public Qrbobjedit::TQRBEditControllerBlockObject {
 public:
  TDeviceTreeController() : TQRBEditControllerBlockObject(nullptr, nullptr) {
    Qrbobjedit::TECOptions options = GetOptions();
    options.Include(Qrbobjedit::eco_TreeList);
    SetOptions(options);
  }
  std::uint32_t GetControllerTypeID() override { return 0x5CE0001; }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override {
    if (level == 0) {
      if (auto* project = dynamic_cast<IMPProject*>(GetContext()))
        AppendProjectObjects(project->GetNetDevices(), list);
      return;
    }
    auto* device = parent ? dynamic_cast<IBaseDevice*>(parent->TryGetEditObject()) : nullptr;
    if (level == 1 && device) AppendProjectObjects(device->GetIOUnits(), list);
  }
};

// One line per listed element: flat index, level, path hash and caption.
std::wstring Listing(TDeviceTreeController& controller) {
  std::wstring text;
  const std::uint32_t count = controller.GetElementCount(nullptr, true, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = controller.GetElementAt(nullptr, i);
    text += Platform::FormatW(L"%u %d %08x %s\n", i, controller.GetElementLevel(element),
                              controller.GetElementPathHash(controller.GetListObjectAt(i, nullptr)),
                              element ? element->GetName().c_str() : L"<none>");
  }
  return text;
}

Bo_ns::IBlockObject* ProjectObject(IMPProject* project) {
  return project ? project->AsMPO()->AsBO() : nullptr;
}

TEST(ScenarioEditController, AControllerListsRealDevicesAndUnitsAndTheReopenedProjectAlike) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kControllerAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(1, kControllerAIO8, 11), nullptr);
  if (HasFatalFailure()) return;

  TDeviceTreeController controller;
  controller.SetEditMode(Qrbobjedit::cmEdit);
  controller.SetContext(ProjectObject(build.Project()), false, nullptr);
  const std::uint32_t devices = controller.GetElementCount(nullptr, false, false);
  EXPECT_EQ(devices, 2u);
  EXPECT_EQ(controller.GetMaxObjectListLevel(), 1);
  IIOUnit* unit = build.Unit(1, 11);
  ASSERT_NE(unit, nullptr);
  Bo_ns::IQRBEditObject* unitElement = unit->AsMPO()->AsEO();
  ASSERT_GE(controller.GetElementIndex(unitElement), 0);
  EXPECT_EQ(controller.GetElementLevel(unitElement), 1);
  // The first device is selected after the context change.
  EXPECT_EQ(controller.GetFirstSelected(), controller.GetElementAt(nullptr, 0));

  // A rename is one edit that undoes; the lists show the name it leaves.
  ASSERT_TRUE(build.Rename(1, 11, L"Stage Box"));
  controller.UpdateObjectsList();
  const std::wstring listed = Listing(controller);
  EXPECT_NE(listed.find(L"Stage Box"), std::wstring::npos) << Platform::ToUtf8(listed);

  // Off and on again: the project found by its UID, the selection restored.
  unitElement = build.Unit(1, 11)->AsMPO()->AsEO();
  ASSERT_TRUE(controller.Select(unitElement, true));
  controller.SetEditMode(Qrbobjedit::cmOff);
  EXPECT_EQ(controller.GetContext(), nullptr);
  controller.SetEditMode(Qrbobjedit::cmEdit);
  EXPECT_EQ(controller.GetContext(), ProjectObject(build.Project()));
  EXPECT_EQ(controller.GetFirstSelected(), unitElement);
  EXPECT_EQ(Listing(controller), listed);

  // Saved and opened again: the reopened project lists alike.
  const std::wstring binary = app.File("EditController.qp9");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    TDeviceTreeController other;
    other.SetEditMode(Qrbobjedit::cmEdit);
    other.SetContext(ProjectObject(opened), false, nullptr);
    EXPECT_EQ(Platform::ToUtf8(Listing(other)), Platform::ToUtf8(listed));
    other.SetEditMode(Qrbobjedit::cmOff);
    reader.CloseProject();
  }

  // Every edit undone: the controller lists the empty project.
  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  controller.SetContext(ProjectObject(build.Project()), true, nullptr);
  EXPECT_EQ(controller.GetElementCount(nullptr, true, false), 0u);
  EXPECT_EQ(controller.GetSelectedCount(), 0u);
  controller.SetEditMode(Qrbobjedit::cmOff);

  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

TEST(ScenarioEditController, TheSelectionOfRealUnitsShowsTheirPropertyAndSurvivesARebuild) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kControllerAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kControllerAIO8, 11), nullptr);
  ASSERT_TRUE(build.Rename(0, 11, L"Stage Box"));
  if (HasFatalFailure()) return;

  TDeviceTreeController controller;
  Qrbobjedit::TECActionIDs actions = controller.GetSupportedActions();
  actions.Include(0x34);
  controller.SetSupportedActions(actions);
  int reports = 0;
  controller.FOnMultiSelect = [&](const Bo_ns::TObjectsList&) { ++reports; };
  controller.SetEditMode(Qrbobjedit::cmEdit);
  controller.SetContext(ProjectObject(build.Project()), false, nullptr);
  Bo_ns::IQRBEditObject* first = build.Unit(0, 10)->AsMPO()->AsEO();
  Bo_ns::IQRBEditObject* second = build.Unit(0, 11)->AsMPO()->AsEO();
  const std::wstring firstName =
      dynamic_cast<Bo_ns::IQRBPropertyManager*>(first)->GetPropertyText(L"Description", nullptr, L"");

  controller.ClearSelection(false);
  reports = 0;
  ASSERT_TRUE(controller.Select(second, true));
  EXPECT_EQ(controller.GetSelectionPropertyText(L"Description", true), L"Stage Box");
  EXPECT_EQ(controller.GetSelectedIndex(), controller.GetElementIndex(second));
  ASSERT_TRUE(controller.Select(first, true));
  EXPECT_EQ(reports, 2);
  // In list order: the first unit's text, marked where the second differs.
  EXPECT_EQ(controller.GetSelectionPropertyText(L"Description", true), firstName + L"(Not unique!)");
  EXPECT_EQ(controller.GetSelectionPropertyText(L"NoSuchProperty", false),
            first->GetName() + L" does not provide property(NoSuchProperty)!");
  EXPECT_EQ(controller.GetSelectedIndex(), -1);
  auto* unitClass = dynamic_cast<Bo_ns::IQRBClass*>(first);
  ASSERT_NE(unitClass, nullptr);
  EXPECT_EQ(controller.GetSelectedClassID(), *unitClass->GetClassInfo()->GetClassID());

  // A rebuild of the lists keeps both units selected, in list order.
  controller.UpdateObjectsList();
  ASSERT_EQ(controller.GetSelectedCount(), 2u);
  EXPECT_EQ(controller.GetFirstSelected(), first);
  EXPECT_TRUE(controller.IsSelected(second));
  controller.SetEditMode(Qrbobjedit::cmOff);

  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

// The colour marks of a row come from the real project's tag of a fader channel: the groups it
// belongs to, in the manager's order; only the first column asks, and an untagged channel, an
// empty tag or an object that cannot be tagged (a device) gives none.
TEST(ScenarioEditController, ATaggedFaderChannelAnswersItsTagForTheFirstColumnOnly) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  if (HasFatalFailure()) return;
  IAudio* audio = build.Device(0)->GetAudio();
  Bo_ns::IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
  ASSERT_NE(channels, nullptr);
  auto* first = dynamic_cast<IMPObject*>(channels->InsertNew(-1));
  auto* second = dynamic_cast<IMPObject*>(channels->InsertNew(-1));
  ASSERT_TRUE(first && second);
  Bo_ns::IObjectTagManager* tags = build.Project()->GetTagManager();
  ASSERT_NE(tags, nullptr);
  ASSERT_GE(tags->GetGroups()->Size(), 3u);
  auto* group2 = dynamic_cast<Bo_ns::IObjectGroup*>(tags->GetGroups()->GetByIndex(1));
  auto* group3 = dynamic_cast<Bo_ns::IObjectGroup*>(tags->GetGroups()->GetByIndex(2));
  ASSERT_TRUE(group2 && group3);
  ASSERT_TRUE(group2->SetColor(0x00336699) || group2->GetColor() == 0x00336699);
  ASSERT_TRUE(group3->SetColor(0x00EEDDCC) || group3->GetColor() == 0x00EEDDCC);
  IMPObject* tagged = first;
  Bo_ns::IObjectTag* tag = tagged->AsTO()->AssignObjectTag(true);
  ASSERT_NE(tag, nullptr);

  TDeviceTreeController controller;
  Bo_ns::IQRBEditObject* element = tagged->AsEO();
  // A tag without groups or description is empty: no marks yet.
  EXPECT_EQ(controller.GetTaggedValue(element, 0, 0), nullptr);
  // Added out of the manager's order, answered in it.
  ASSERT_TRUE(tag->AddGroup(static_cast<std::uint8_t>(group3->AsBO()->GetID())));
  ASSERT_TRUE(tag->AddGroup(static_cast<std::uint8_t>(group2->AsBO()->GetID())));
  for (std::int32_t column : {0, -1}) {
    Bo_ns::IObjectTag* answered = controller.GetTaggedValue(element, column, 0);
    ASSERT_EQ(answered, tag) << column;
    Bo_ns::TObjectTagColors colors;
    answered->GetGroupColors(colors);
    EXPECT_EQ(std::vector<std::uint32_t>(colors.begin(), colors.end()),
              (std::vector<std::uint32_t>{0x00336699u, 0x00EEDDCCu}));
  }
  EXPECT_EQ(controller.GetTaggedValue(element, 1, 0), nullptr);
  EXPECT_EQ(controller.GetTaggedValue(second->AsEO(), 0, 0), nullptr);
  EXPECT_EQ(controller.GetTaggedValue(build.Device(0)->AsMPO()->AsEO(), 0, 0), nullptr);
  EXPECT_EQ(controller.GetTaggedValue(nullptr, 0, 0), nullptr);

  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioEditControllerCase
