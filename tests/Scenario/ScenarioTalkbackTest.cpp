// The talkback system of a project of real network devices end to end: members added and one
// removed, the matrix device chosen and moved to another device, connections, priorities and
// list flags toggled and a key colour set, each in an edit that undoes
// to the byte-equal project; the project is saved and opened again in every format with the same
// system, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

TTalkbackSystem* TBSystem(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
}

TTalkbackMatrix* TBMatrix(IMPProject* project) {
  TTalkbackSystem* system = TBSystem(project);
  return system ? system->Matrix() : nullptr;
}

IBaseDevice* TBDevice(IMPProject* project, std::uint32_t index) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(index)) : nullptr;
}

Bo_ns::IQRBPropertyManager* FirstTalkKey(IMPProject* project) {
  TMPObjectVec* keys = project ? project->GetKeys() : nullptr;
  for (std::uint32_t i = 0; keys && i < keys->Size(); ++i)
    if (auto* key = dynamic_cast<IKey*>(keys->GetByIndex(i)); key && key->HasFunctionClass(L"TB"))
      return key->AsMPO()->AsPM();
  return nullptr;
}

// An edit of the members keeps the entries and the member list as they were in its step.
void SaveMatrix(IMPProject* project, const wchar_t* edit) {
  TTalkbackMatrix* matrix = TBMatrix(project);
  project->GetUndoManager()->SaveObject(&matrix->Entries(), edit, L"Talkback Connection", L"");
  project->GetUndoManager()->SaveObject(&matrix->Members(), edit, L"Talkback Member", L"");
}

// The system, its members with their signals and the entries, one line each. Without block IDs
// (the JSON form carries none) member numbers and the matrix device are left out.
std::wstring TalkbackRecord(IMPProject* project, bool blockIDs = true) {
  TTalkbackSystem* system = TBSystem(project);
  TTalkbackMatrix* matrix = TBMatrix(project);
  if (!system || !matrix) return L"<no talkback system>";
  // The text forms name the matrix device by the text of its item ID, which a device read from a
  // file does not give: only the binary form is held to it.
  IBaseDevice* device = system->GetMatrixDevice();
  std::wstring text = L"system";
  if (blockIDs)
    text += L" device '" +
            (device ? device->AsMPO()->AsEO()->GetName() : std::wstring(L"none")) + L"'";
  for (const wchar_t* name :
       {L"LimiterOn", L"IncomingIndicationTimeout", L"Threshold", L"Release"})
    text += std::wstring(L" ") + name + L"=" + system->GetPropertyText(name, nullptr, L"?");
  text += Platform::FormatW(L" colours %u %u\n", system->GetKeyColor(0), system->GetKeyColor(3));
  for (std::uint32_t i = 0; TTalkbackMember* member = matrix->MemberAt(i); ++i) {
    text += L"member '" + member->GetLabel()->GetText() + L"'";
    if (blockIDs) text += Platform::FormatW(L" number %u", member->GetID());
    text += Platform::FormatW(L" signals %u/%u audio %u", member->SrcProvider()->GetBase(),
                              member->DestProvider()->GetBase(), member->GetAudioIDProviderCount());
    text += L" entries";
    for (std::uint32_t c = 0; c < matrix->Members().Size(); ++c)
      text += Platform::FormatW(L" %u", matrix->GetEntry(i, c));
    text += L"\n";
  }
  if (Bo_ns::IQRBPropertyManager* key = FirstTalkKey(project); key && blockIDs)
    text += Platform::FormatW(L"key %u -> %u\n", key->GetPropertyUInt32(L"TBSrc"),
                              key->GetPropertyUInt32(L"TBDest"));
  return text;
}

}  // namespace

TEST(ScenarioTalkback, MembersMatrixAndSystemSurviveAndUndo) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(TBSystem(build.Project()), nullptr);

  EXPECT_TRUE(build.Edit(L"Run the talkback matrix on the first device", [&] {
    TTalkbackSystem* system = TBSystem(build.Project());
    IBaseDevice* device = TBDevice(build.Project(), 0);
    return device && system->SetPropertyUInt32(L"MatrixDeviceID",
                                               device->AsMPO()->AsBO()->GetID()) ==
                         Bo_ns::PROP_SET_CHANGED;
  }));
  for (const wchar_t* label : {L"Studio", L"Control", L"Booth", L"Foyer"})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add talkback member %s", label).c_str(), [&] {
      SaveMatrix(build.Project(), L"Add");
      auto* member = dynamic_cast<TTalkbackMember*>(
          TBMatrix(build.Project())->Members().InsertNewObject(-1));
      return member && member->SetLabel(label) && member->GetAudioIDProviderCount() == 1;
    }));
  EXPECT_TRUE(build.Edit(L"Connect Studio to Control and Booth", [&] {
    TTalkbackMatrix* matrix = TBMatrix(build.Project());
    matrix->ToggleConnection(0, 1);
    matrix->ToggleConnection(0, 2);
    return matrix->GetEntry(0, 1) == 1 && matrix->GetEntry(0, 2) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Give Studio to Control priority", [&] {
    TBMatrix(build.Project())->TogglePriority(0, 1);
    return TBMatrix(build.Project())->GetEntry(0, 1) == 0x81;
  }));
  EXPECT_TRUE(build.Edit(L"List Booth for Control", [&] {
    TBMatrix(build.Project())->ToggleListEntry(1, 2);
    return TBMatrix(build.Project())->GetEntry(1, 2) == 0x40;
  }));
  EXPECT_TRUE(build.Edit(L"Remove talkback member Control", [&] {
    SaveMatrix(build.Project(), L"Delete");
    TBMatrix(build.Project())->Members().Delete(1);
    return TBMatrix(build.Project())->Members().Size() == 3;
  }));
  EXPECT_TRUE(build.Edit(L"Move the talkback matrix to the second device", [&] {
    TTalkbackSystem* system = TBSystem(build.Project());
    IBaseDevice* device = TBDevice(build.Project(), 1);
    return device &&
           system->SetPropertyUInt32(L"MatrixDeviceID", device->AsMPO()->AsBO()->GetID()) ==
               Bo_ns::PROP_SET_CHANGED &&
           system->GetMatrixDevice() == device;
  }));
  EXPECT_TRUE(build.Edit(L"Flash the talk key colour", [&] {
    TBSystem(build.Project())->SetKeyColor(3, 0x85);
    return TBSystem(build.Project())->GetKeyColor(3) == 0x85;
  }));
  EXPECT_TRUE(build.Edit(L"Turn the talkback limiter on", [&] {
    return TBSystem(build.Project())->SetPropertyUInt8(L"LimiterOn", 1) == Bo_ns::PROP_SET_CHANGED;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = TalkbackRecord(project);
  EXPECT_NE(record.find(L"member 'Foyer' number 4"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"colours 15 133"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "Talkback", [](IMPProject* opened, bool blockIDs) {
    return TalkbackRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
