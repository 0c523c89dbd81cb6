// The project tree's controller on a project of real devices and units: one root with the
// project's general and global data and its devices, each device read as not connected; a
// device added through the tree's action as one undo step, and every kind of add one step of
// its own that the undo takes back to the byte; a device duplicated, and one deleted
// and brought back by the undo; the
// navigation from a unit's channel to its device's node; the enabling of the device actions
// at the project's device limit, at 70 resource files and by device kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlMPProjectTree.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

namespace ScenarioProjectTreeCase {

constexpr std::uint32_t kProjectTreeAIO8 = 1101;

// The smallest picture the resource files take: a PNG header of 8 x 8 pixels.
std::vector<std::uint8_t> ProjectTreePng() {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (std::uint32_t v : {8u, 8u})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  bytes += std::string("\x08\x06\x00\x00\x00", 5);
  bytes += std::string("\x12\x34\x56\x78", 4) + "IDATpixels";
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The tree's controller over the manager's active project, editing.
struct TTreeOnProject {
  explicit TTreeOnProject(IMPProject* project) {
    tree.SetUndoManager(project->GetUndoManager());
    tree.Initialize();
    tree.SetEditMode(Qrbobjedit::cmEdit);
    tree.SetContext(project->AsMPO()->AsBO(), true, nullptr);
  }
  ~TTreeOnProject() { tree.SetEditMode(Qrbobjedit::cmOff); }
  Bo_ns::TObjectsList* Children() {
    return tree.GetChildList(tree.GetRootList()->GetItem(0).TryGetEditObject(), nullptr);
  }
  std::uint32_t Devices() {
    Bo_ns::TObjectsList* children = Children();
    return children && children->Count() >= 2 ? children->Count() - 2 : 0;
  }
  void Select(IMPObject* object) {
    tree.ClearSelection(false);
    tree.Select(tree.FindListObject(object->AsBO(), nullptr, nullptr), true);
  }
  Qrbobjedit::TCtrlMPProjectTree tree{nullptr, nullptr};
};

TEST(ScenarioProjectTree, TheTreeListsTheProjectAndItsDevicesAndItsDeviceActionsAreUndone) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kProjectTreeAIO8, 10), nullptr);
  IMPProject* project = build.Project();
  Bo_ns::TUndoManager* undo = project->GetUndoManager();
  TTreeOnProject t(project);

  // One root, the project; below it its general data, its global data, then the device.
  ASSERT_EQ(t.tree.GetRootList()->Count(), 1u);
  EXPECT_EQ(t.tree.GetRootList()->GetItem(0).TryGetEditObject(), project->AsMPO()->AsEO());
  Bo_ns::TObjectsList* children = t.Children();
  ASSERT_NE(children, nullptr);
  ASSERT_EQ(children->Count(), 3u);
  EXPECT_EQ(dynamic_cast<IGlobalData*>(children->GetItem(1).TryGetEditObject()),
            project->GetGlobalData());
  IBaseDevice* device = build.Device(0);
  Bo_ns::IQRBEditObject* deviceRow = children->GetItem(2).TryGetEditObject();
  EXPECT_EQ(dynamic_cast<IBaseDevice*>(deviceRow), device);
  // Without a communication client a device reads as not connected and has the image of a
  // missing configuration; other rows have none.
  EXPECT_EQ(t.tree.GetElementText(deviceRow, 0),
            device->AsMPO()->GetDescription(0) + L", NO Connection");
  EXPECT_EQ(t.tree.GetImageIndex(deviceRow, 0), 0);
  EXPECT_EQ(t.tree.GetImageIndex(children->GetItem(0).TryGetEditObject(), 0), -1);
  EXPECT_TRUE(t.tree.GetTimer()->IsEnabled());
  EXPECT_EQ(t.tree.GetTimer()->GetInterval(), 3000u);
  EXPECT_EQ(t.tree.GetDeviceLimit(), 16u);

  // Navigating to a unit's channel starts at the device's I/O configuration and shows its
  // nearest listed node; the same object again changes nothing; an object the tree has no
  // node for leaves no node and selects nothing else.
  IIOUnit* unit = build.Unit(0, 10);
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  ASSERT_TRUE(channels && channels->Size() > 0);
  auto* channel = dynamic_cast<Bo_ns::IBlockObject*>(channels->GetByIndex(0));
  ASSERT_NE(channel, nullptr);
  auto* ioConfig = dynamic_cast<Bo_ns::IBlockObject*>(device->GetIOConfig());
  ASSERT_NE(ioConfig, nullptr);
  EXPECT_EQ(Qrbobjedit::TCtrlMPProjectBase::NavigationStart(channel), ioConfig);
  t.tree.ClearSelection(false);
  EXPECT_FALSE(t.tree.Navigate(channel)) << "the navigation changes no data";
  EXPECT_EQ(t.tree.GetRememberedObject(false), channel);
  Bo_ns::IBlockObject* node = t.tree.GetRememberedObject(true);
  EXPECT_TRUE(node == ioConfig || node == device->AsMPO()->AsBO());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(t.tree.GetFirstSelected(), t.tree.FindListObject(node, nullptr, nullptr));
  Bo_ns::IQRBEditObject* shown = t.tree.GetFirstSelected();
  EXPECT_FALSE(t.tree.SetSelectedBO(channel)) << "the same object again";
  TMPObject loose(nullptr, 77, 0, 0);
  t.tree.Navigate(loose.AsBO());
  EXPECT_EQ(t.tree.GetRememberedObject(false), loose.AsBO());
  EXPECT_EQ(t.tree.GetRememberedObject(true), nullptr);
  EXPECT_EQ(t.tree.GetFirstSelected(), shown) << "nothing else is selected";
  EXPECT_EQ(t.tree.GetNavigationObject(106, false, false), loose.AsBO());
  EXPECT_EQ(t.tree.GetNavigationObject(106, true, false), nullptr) << "no navigation runs";
  EXPECT_EQ(t.tree.GetNavigationObject(7, false, false), nullptr);

  // Add (101) through the tree, undone to the project before it and made again.
  EXPECT_TRUE(build.Edit(L"Add Q7/PB2", [&] {
    TTreeOnProject tree(build.Project());
    const bool added = tree.tree.ExecuteAction(101, nullptr);
    EXPECT_EQ(tree.Devices(), 2u);
    // The new device is selected.
    EXPECT_EQ(dynamic_cast<IBaseDevice*>(tree.tree.GetFirstSelected()), build.Device(1));
    return added;
  }));
  app.ExpectTheSameAfterSaveAndOpen(*manager, "ProjectTree", [](IMPProject* p, bool ids) {
    return QrbTest::TProjectRecord::Of(p).Text(ids);
  });

  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  EXPECT_EQ(build.Project()->GetAllDevices()->Size(), 0u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioProjectTree, EveryKindOfAddThroughTheTreeIsAnUndoStepOfItsOwn) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  IMPProject* project = manager->GetActiveProject();
  const struct {
    std::uint32_t action;
    const wchar_t* caption;
    std::uint8_t kind;
  } adds[] = {
      {101, L"Add Q7/PB2", 7},
      {102, L"Add Q7/PV2", 7},
      {110, L"Add CW2 base config", 7},
      {111, L"Add Q7/CC base config", 7},
      {103, L"Add CA2 Wizard Config", 7},
      {100, L"Add Third Party Device", 6},
  };
  // Every kind added in one project, written and read back alike.
  std::wstring written;
  {
    TTreeOnProject t(project);
    for (const auto& add : adds) ASSERT_TRUE(t.tree.ExecuteAction(add.action, nullptr));
    EXPECT_EQ(t.Devices(), 6u);
    app.ExpectTheSameAfterSaveAndOpen(*manager, "ProjectTreeAdds", [](IMPProject* p, bool ids) {
      return QrbTest::TProjectRecord::Of(p).Text(ids);
    });
    written = QrbTest::TProjectRecord::Of(manager->GetActiveProject()).Text();
  }

  // In a new project (the save wrote its history into the old one), the project before each
  // add and the devices after it.
  ASSERT_TRUE(manager->NewProject(0));
  project = manager->GetActiveProject();
  Bo_ns::TUndoManager* undo = project->GetUndoManager();
  TTreeOnProject fresh(project);
  std::vector<std::vector<std::uint8_t>> before;
  std::vector<std::wstring> records;
  for (const auto& add : adds) {
    SCOPED_TRACE(Platform::ToUtf8(add.caption));
    before.push_back(QrbTest::ProjectBytes(manager->GetActiveProject()));
    const std::size_t steps = undo->GetStepCount();
    // No step is open around the action: the tree opens its own.
    ASSERT_TRUE(fresh.tree.ExecuteAction(add.action, nullptr));
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    ASSERT_NE(undo->GetLastUndoStep(), nullptr);
    const std::wstring name = undo->GetLastUndoStep()->GetName();
    EXPECT_EQ(name.rfind(add.caption, 0), 0u) << Platform::ToUtf8(name);
    auto* added = dynamic_cast<IBaseDevice*>(fresh.tree.GetFirstSelected());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetDeviceKind(), add.kind);
    records.push_back(QrbTest::TProjectRecord::Of(manager->GetActiveProject()).Text());
  }
  EXPECT_EQ(fresh.Devices(), 6u);
  EXPECT_EQ(records.back(), written) << "the same devices as the project written";

  // Each undo takes back one add, the last first, to the project byte for byte as it was.
  for (std::size_t i = std::size(adds); i-- > 0;) {
    SCOPED_TRACE(Platform::ToUtf8(adds[i].caption));
    EXPECT_EQ(QrbTest::TProjectRecord::Of(manager->GetActiveProject()).Text(), records[i]);
    undo->Undo();
    EXPECT_TRUE(QrbTest::ProjectBytes(manager->GetActiveProject()) == before[i]);
  }
  EXPECT_EQ(manager->GetActiveProject()->GetAllDevices()->Size(), 0u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioProjectTree, DeviceActionsAreEnabledBelowTheLimitFewerThan70FilesAndByKind) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  ASSERT_NE(manager->AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}), nullptr);
  IMPProject* project = manager->GetActiveProject();
  TTreeOnProject t(project);
  auto enabled = [&](std::vector<std::uint32_t> ids) {
    std::vector<bool> states;
    for (std::uint32_t id : ids) states.push_back(t.tree.IsActionEnabled(id));
    return states;
  };
  const std::vector<std::uint32_t> adds = {100, 101, 102, 103, 110, 111};
  const std::vector<bool> all(6, true), none(6, false);

  // The project's root selected: every add, no delete, no duplicate, rename always.
  t.tree.ClearSelection(false);
  t.tree.Select(project->AsMPO()->AsEO(), true);
  EXPECT_EQ(enabled(adds), all);
  EXPECT_EQ(enabled({7, 8, 107, 108, 105, 106}),
            (std::vector<bool>{false, true, false, false, false, true}));
  // A device of kind 7 may be duplicated and cloned.
  IMPObject* first = dynamic_cast<IMPObject*>(project->GetAllDevices()->GetByIndex(0));
  t.Select(first);
  EXPECT_EQ(enabled({7, 107, 108}), (std::vector<bool>{true, true, true}));
  // A device of another kind may not.
  ASSERT_NE(manager->AddDevice(6, nullptr, Bo_ns::TBlockFilterProgress{}), nullptr);
  t.tree.UpdateObjectsList();
  IMPObject* other = nullptr;
  for (std::uint32_t i = 0; i < project->GetAllDevices()->Size(); ++i)
    if (auto* d = dynamic_cast<IBaseDevice*>(project->GetAllDevices()->GetByIndex(i)); d && d->GetDeviceKind() != 7)
      other = d->AsMPO();
  ASSERT_NE(other, nullptr);
  t.Select(other);
  EXPECT_EQ(enabled({7, 107, 108}), (std::vector<bool>{true, false, false}));

  // 70 resource files: the wizard and base configurations are off, the plain adds stay.
  auto* files = dynamic_cast<TMPFileManager*>(project->GetExtraData()->GetFileManager());
  ASSERT_NE(files, nullptr);
  while (files->GetFileCount() < 70) {
    Platform::MemoryStream stream(ProjectTreePng());
    TMPFileRessourceInfo* item = nullptr;
    ASSERT_TRUE(files->AddFileFromStream(Platform::FormatW(L"p%u.png", files->GetFileCount()),
                                         &stream, item, 0))
        << files->GetLastResult();
  }
  EXPECT_EQ(enabled(adds), (std::vector<bool>{true, true, true, false, false, false}));

  // Duplicate (107) of a device of kind 7 adds its copy and leaves the source selected.
  {
    const std::uint32_t before = project->GetAllDevices()->Size();
    t.Select(first);
    EXPECT_TRUE(t.tree.ExecuteAction(107, nullptr));
    EXPECT_EQ(project->GetAllDevices()->Size(), before + 1);
    EXPECT_EQ(t.tree.GetFirstSelected(), first->AsEO());
  }

  // The delete (7) saves the device's vector and deletes the device by its ID; the undo brings
  // it back.
  {
    const std::uint32_t before = project->GetAllDevices()->Size();
    t.Select(other);
    EXPECT_TRUE(t.tree.ExecuteAction(7, nullptr));
    EXPECT_EQ(t.Devices(), before - 1);
    EXPECT_EQ(project->GetAllDevices()->Size(), before - 1);
    project->GetUndoManager()->Undo();
    EXPECT_EQ(project->GetAllDevices()->Size(), before);
    t.tree.UpdateObjectsList();
  }

  // At the limit every add, duplicate and clone is off; delete and rename stay.
  while (project->GetAllDevices()->Size() < t.tree.GetDeviceLimit())
    ASSERT_NE(manager->AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}), nullptr);
  t.tree.UpdateObjectsList();
  t.Select(first);
  EXPECT_EQ(enabled(adds), none);
  EXPECT_EQ(enabled({7, 8, 107, 108}), (std::vector<bool>{true, true, false, false}));
}

}  // namespace ScenarioProjectTreeCase
