// Duplicating and deleting real devices through the project tree's actions: a device with its
// units and cables is duplicated and another one deleted, both are undone to the byte-equal
// project without a failed restore, the project saves and reopens equal, and both actions made
// again give the same project as the first time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlMPProjectTree.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

// Named, as the scenario's sources are compiled together.
namespace ScenarioDeviceUndoCase {

constexpr std::uint32_t kDeviceUndoAIO8 = 1101;
constexpr std::uint32_t kDeviceUndoFader4 = 2101;
constexpr std::uint32_t kDeviceUndoMaster = 1;
constexpr std::uint32_t kDuplicateAction = 107;
constexpr std::uint32_t kDeleteAction = 7;

// The tree's controller over the project, editing, with one device selected.
class TDeviceUndoTree {
 public:
  explicit TDeviceUndoTree(Mpd_ns::IMPProject* project) {
    tree_.SetUndoManager(project->GetUndoManager());
    tree_.Initialize();
    tree_.SetEditMode(Qrbobjedit::cmEdit);
    tree_.SetContext(project->AsMPO()->AsBO(), true, nullptr);
  }
  ~TDeviceUndoTree() { tree_.SetEditMode(Qrbobjedit::cmOff); }
  TDeviceUndoTree(const TDeviceUndoTree&) = delete;
  TDeviceUndoTree& operator=(const TDeviceUndoTree&) = delete;

  bool Run(std::uint32_t action, Mpd_ns::IBaseDevice* device) {
    if (!device) return false;
    tree_.ClearSelection(false);
    tree_.Select(tree_.FindListObject(device->AsMPO()->AsBO(), nullptr, nullptr), true);
    return tree_.ExecuteAction(action, nullptr);
  }

 private:
  Qrbobjedit::TCtrlMPProjectTree tree_{nullptr, nullptr};
};

std::wstring DeviceUndoRecord(Mpd_ns::IMPProject* project, bool blockIDs) {
  return QrbTest::TProjectRecord::Of(project).Text(blockIDs);
}

TEST(ScenarioDeviceUndo, DuplicateDeleteAndTheirUndoRestoreWithoutFailure) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Mpd_ns::TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  for (int i = 0; i < 2; ++i) ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kDeviceUndoAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kDeviceUndoFader4, 21), nullptr);
  ASSERT_NE(build.InsertUnit(1, kDeviceUndoAIO8, 10), nullptr);
  ASSERT_TRUE(build.Connect(0, 10, 1, kDeviceUndoMaster, 1));
  ASSERT_TRUE(build.Connect(1, 10, 1, kDeviceUndoMaster, 1));
  ASSERT_TRUE(build.Rename(0, 10, L"Stage"));
  ASSERT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  const std::size_t stepsBefore = undo->GetStepCount();
  const std::vector<std::uint8_t> original = QrbTest::ProjectBytes(build.Project());
  const std::wstring originalRecord = DeviceUndoRecord(build.Project(), true);

  // The first device duplicated with its units and cables, then the second one deleted.
  auto duplicate = [&] {
    TDeviceUndoTree tree(build.Project());
    return tree.Run(kDuplicateAction, build.Device(0));
  };
  auto remove = [&] {
    TDeviceUndoTree tree(build.Project());
    return tree.Run(kDeleteAction, build.Device(1));
  };
  ASSERT_TRUE(duplicate());
  ASSERT_EQ(build.Project()->GetNetDevices()->Size(), 3u);
  const QrbTest::TProjectRecord duplicated = QrbTest::TProjectRecord::Of(build.Project());
  ASSERT_EQ(duplicated.devices.size(), 3u);
  EXPECT_EQ(duplicated.devices[2].units.size(), duplicated.devices[0].units.size());
  EXPECT_EQ(duplicated.devices[2].connections.size(), duplicated.devices[0].connections.size());
  // The copy's name keeps what a host name may not hold: the copy of a device is no host name.
  EXPECT_EQ(duplicated.devices[2].name, duplicated.devices[0].name + L" (copy)");
  const std::vector<std::uint8_t> afterDuplicate = QrbTest::ProjectBytes(build.Project());
  ASSERT_TRUE(remove());
  ASSERT_EQ(build.Project()->GetNetDevices()->Size(), 2u);
  const std::wstring edited = DeviceUndoRecord(build.Project(), true);
  EXPECT_EQ(undo->GetStepCount(), stepsBefore + 2);

  // Each undone: the project of before, byte for byte, and no restore failed.
  undo->Undo();
  EXPECT_EQ(undo->GetLastError(), L"no undo error");
  EXPECT_TRUE(QrbTest::ProjectBytes(build.Project()) == afterDuplicate)
      << "the undo of the delete does not give the project back";
  undo->Undo();
  EXPECT_EQ(undo->GetLastError(), L"no undo error");
  EXPECT_TRUE(QrbTest::ProjectBytes(build.Project()) == original)
      << "the undo of the duplicate does not give the project back";
  EXPECT_EQ(DeviceUndoRecord(build.Project(), true), originalRecord);
  EXPECT_EQ(undo->GetStepCount(), stepsBefore);
  // What the undo's reads queued runs with no procedure left of a device that is gone.
  build.Project()->RunAfterLoadProcs(Mpd_ns::plsFixing);
  EXPECT_TRUE(QrbTest::ProjectBytes(build.Project()) == original);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "DeviceUndo", DeviceUndoRecord);

  // Made again (each one also undone and made once more by the builder): the project the
  // actions gave the first time, which saves and reopens equal too.
  EXPECT_TRUE(build.Edit(L"Duplicate Device", duplicate));
  auto* projectObject = dynamic_cast<Mpd_ns::TMPProject*>(build.Project());
  ASSERT_NE(projectObject, nullptr);
  EXPECT_TRUE(build.Edit(L"Delete Device", remove));
  // The builder's undo read the devices back and queued their four procedures (two of the
  // device, two of its audio system), each once; the delete made again took its device and that
  // device's procedures with it.
  EXPECT_LE(projectObject->CountAfterLoadProcs(), 4u * build.Project()->GetNetDevices()->Size());
  projectObject->RunAfterLoadProcs(Mpd_ns::plsFixing);
  EXPECT_EQ(DeviceUndoRecord(build.Project(), true), edited);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "DeviceUndoAgain", DeviceUndoRecord);

  // The whole history undone: the empty project.
  while (undo->GetStepCount() > 0) {
    undo->Undo();
    EXPECT_EQ(undo->GetLastError(), L"no undo error");
  }
  EXPECT_EQ(build.Project()->GetAllDevices()->Size(), 0u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioDeviceUndoCase
