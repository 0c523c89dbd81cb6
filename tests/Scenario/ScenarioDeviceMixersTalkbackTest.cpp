// The device, virtual mixers and talkback controllers on a project of real network devices of
// the built-in sample database: a device renamed through its controller, a mixer added through
// the mixer list, talkback members added, a connection and its list entry switched in cells and a
// row's list entries cleared through the talkback controller, each one edit undone to the
// byte-equal project; the project saved and opened again in every format gives the same names,
// mixers, members and entries, and the log stays free of errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#if QRB_SCENARIO_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlTalkback.h"
#include "QRBMPLogic/CtrlVMixers.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace ScenarioDeviceMixersTalkbackCase {

// Gives null for a null project, for missing global data and for a talkback system of another
// class, since the cast of a null pointer is null too. One check of the result covers all three.
TTalkbackSystem* DMTSystem(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
}

// A controller of the project's objects as a frame holds it for one edit.
template <class TController>
struct DMTController {
  // The project must not be null, as its undo manager is fetched here. That ties the controller's
  // edits to the project's own undo steps.
  DMTController(IMPProject* project, Bo_ns::IBlockObject* context) : controller(nullptr, nullptr) {
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetContext(context, true, nullptr);
    controller.SetUndoManager(project->GetUndoManager());
  }
  // Runs before the member is destroyed, so the controller is still whole when it leaves edit
  // mode. In the steps below this comes after the return expression is evaluated, so their checks
  // still see a controller in edit mode.
  ~DMTController() { controller.SetEditMode(Qrbobjedit::cmOff); }
  TController controller;
};

// The devices' names with their mixers, the talkback members and the matrix entries.
std::wstring DMTRecord(IMPProject* project, bool blockIDs) {
  // Builds plain text so that two projects compare as strings and a mismatch can be read in the
  // test output. Order counts: devices, mixers, members and entries appear as their lists hold
  // them.
  std::wstring text;
  TMPObjectVec* devices = project->GetNetDevices();
  for (std::uint32_t d = 0; devices && d < devices->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
    if (!device) continue;
    text += L"device '" + device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"") + L"' mixers";
    TMPObjectVec* mixers = device->GetVirtualMixers();
    for (std::uint32_t m = 0; mixers && m < mixers->Size(); ++m)
      if (auto* mixer = dynamic_cast<Bo_ns::IQRBEditObject*>(mixers->GetByIndex(m)))
        text += L" '" + mixer->GetName() + L"'";
    text += L"\n";
  }
  TTalkbackSystem* system = DMTSystem(project);
  TTalkbackMatrix* matrix = system ? system->Matrix() : nullptr;
  // Without a matrix the record ends in a marker line, so a matrix lost on reading differs from
  // one that has no members.
  if (!matrix) return text + L"<no talkback matrix>\n";
  // MemberAt ends the loop with null past the last member. Each row then prints one entry per
  // member, in decimal, so three members give three rows of three.
  for (std::uint32_t i = 0; TTalkbackMember* member = matrix->MemberAt(i); ++i) {
    text += L"member '" + member->GetLabel()->GetText() + L"'";
    // Left out when the caller passes false, so that records can be compared without the members'
    // IDs.
    if (blockIDs) text += Platform::FormatW(L" number %u", member->GetID());
    text += L" entries";
    for (std::uint32_t c = 0; c < matrix->Members().Size(); ++c)
      text += Platform::FormatW(L" %u", matrix->GetEntry(i, c));
    text += L"\n";
  }
  return text;
}

// The context for the talkback controller, or null while the project has no matrix.
Bo_ns::IBlockObject* DMTMatrixObject(IMPProject* project) {
  TTalkbackSystem* system = DMTSystem(project);
  return system && system->Matrix() ? system->Matrix()->AsMPO()->AsBO() : nullptr;
}

}  // namespace ScenarioDeviceMixersTalkbackCase

using namespace ScenarioDeviceMixersTalkbackCase;

TEST(ScenarioDeviceMixersTalkback, ControllerEditsOfDevicesMixersAndTalkbackUndoAndSurvive) {
#if QRB_SCENARIO_CONTROL_TYPES
  // The action parameters' types.
  Qrb_ctrls::RegisterControlTypes();
#endif
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  // Two devices, because the steps split over them: the first is renamed and runs the matrix, the
  // second takes the mixer.
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(DMTSystem(build.Project()), nullptr);

  EXPECT_TRUE(build.Edit(L"Run the talkback matrix on the first device", [&] {
    // Only PROP_SET_CHANGED passes, so a set that reports anything else fails the step.
    return DMTSystem(build.Project())->SetPropertyUInt32(
               L"MatrixDeviceID", build.Device(0)->AsMPO()->AsBO()->GetID()) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Rename the first device in its frame", [&] {
    DMTController<Qrbobjedit::TEditControllerDevice> device(build.Project(), build.Device(0)->AsMPO()->AsBO());
    device.controller.ClearSelection(true);
    return device.controller.SelectByIndex(0) && device.controller.RenameTo(L"StageRack", nullptr) &&
           build.Device(0)->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"") == L"StageRack";
  }));
  EXPECT_TRUE(build.Edit(L"Add a mixer to the second device", [&] {
    DMTController<Qrbobjedit::TEditControllerVMixers> mixers(
        build.Project(), build.Device(1)->GetVirtualMixers()->GetBlockObject());
    // The order matters: the action must be enabled before it runs and disabled after it. The one
    // added mixer brings the list to two, where the controller offers no more.
    return mixers.controller.IsActionEnabled(1) && mixers.controller.ExecuteAction(1, nullptr) &&
           build.Device(1)->GetVirtualMixers()->Size() == 2 && !mixers.controller.IsActionEnabled(1);
  }));
  EXPECT_TRUE(build.Edit(L"Add three talkback members", [&] {
    DMTController<Qrbobjedit::TEditControllerTalkback> talkback(build.Project(), DMTMatrixObject(build.Project()));
    // Three members give the matrix a column 2, which the later steps use beside column 1, and a
    // last member to remove.
    for (int n = 0; n < 3; ++n)
      if (!talkback.controller.ExecuteAction(1, nullptr)) return false;
    return DMTSystem(build.Project())->Matrix()->Members().Size() == 3;
  }));
  EXPECT_TRUE(build.Edit(L"Connect the first member to the second in the grid", [&] {
    DMTController<Qrbobjedit::TEditControllerTalkback> talkback(build.Project(), DMTMatrixObject(build.Project()));
    // The high half of the cell is the matrix column and the low half the row, both from 0: (1 <<
    // 16) | 0 is entry (0, 1), and (2 << 16) | 0 is entry (0, 2).
    talkback.controller.OnCellClick((1 << 16) | 0, 0);
    talkback.controller.OnCellClick((2 << 16) | 0, 0);
    return DMTSystem(build.Project())->Matrix()->GetEntry(0, 1) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Switch the list entry and the priority of the connection", [&] {
    DMTController<Qrbobjedit::TEditControllerTalkback> talkback(build.Project(), DMTMatrixObject(build.Project()));
    // Same cell as before with other second arguments. The connection's 1 stays and the two clicks
    // add 0x40 and 0x80: 0x01 + 0x40 + 0x80 = 0xC1.
    talkback.controller.OnCellClick((1 << 16) | 0, 2);
    talkback.controller.OnCellClick((1 << 16) | 0, 1);
    return DMTSystem(build.Project())->Matrix()->GetEntry(0, 1) == 0xC1;
  }));
  EXPECT_TRUE(build.Edit(L"List no destinations of the first member", [&] {
    DMTController<Qrbobjedit::TEditControllerTalkback> talkback(build.Project(), DMTMatrixObject(build.Project()));
    talkback.controller.ClearSelection(true);
    // Selection indexes of members start at 1 here, matrix rows at 0, so index 1 is row 0.
    if (!talkback.controller.SelectByIndex(1) || !talkback.controller.ExecuteAction(105, nullptr)) return false;
    TTalkbackMatrix* matrix = DMTSystem(build.Project())->Matrix();
    // The action sets 0x40 along the row and does not toggle it: the connected entry (0, 2) goes
    // from 0x01 to 0x41, while (0, 1) already has the bit and stays 0xC1.
    return matrix->GetEntry(0, 2) == 0x41 && matrix->GetEntry(0, 1) == 0xC1;
  }));
  EXPECT_TRUE(build.Edit(L"Remove the third talkback member", [&] {
    DMTController<Qrbobjedit::TEditControllerTalkback> talkback(build.Project(), DMTMatrixObject(build.Project()));
    talkback.controller.ClearSelection(true);
    // Index 3 is the third member, matrix row 2. Its column goes with it, so the first row is left
    // with two entries.
    return talkback.controller.SelectByIndex(3) && talkback.controller.ExecuteAction(7, nullptr) &&
           DMTSystem(build.Project())->Matrix()->Members().Size() == 2;
  }));

  IMPProject* project = manager->GetActiveProject();
  // Taken after all the edits, with the members' numbers. The second expected text starts at the
  // quote that closes the label, so it does not depend on the label's wording. Its 64 is 0x40, the
  // first member's entry for itself, not connected; its 193 is 0xC1, the entry for the second
  // member.
  const std::wstring record = DMTRecord(project, true);
  for (const wchar_t* expected : {L"device 'StageRack' mixers", L"' number 1 entries 64 193\n"})
    EXPECT_NE(record.find(expected), std::wstring::npos) << Platform::ToUtf8(expected) << "\n" << Platform::ToUtf8(record);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "DeviceMixersTalkback", &DMTRecord);
  app.ExpectTheSameInEveryBlockFormat(project, &DMTRecord);
  // Checked last, so errors logged while saving, opening and streaming count as well as those of
  // the edits.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
