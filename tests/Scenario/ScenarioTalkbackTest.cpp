// The talkback system of a project of real network devices end to end: members added and one
// removed, the matrix device chosen and moved to another device, connections, priorities and
// list flags toggled and a key colour set, each in an edit that undoes
// to the byte-equal project; the project is saved and opened again in every format with the same
// system, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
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

// The sample's fader module, whose part's keys include talk keys.
constexpr std::uint32_t kTalkbackFaderPart = 2101;

// The project's keys with the talkback function, in list order.
std::vector<Bo_ns::IQRBPropertyManager*> TalkKeys(IMPProject* project) {
  std::vector<Bo_ns::IQRBPropertyManager*> found;
  TMPObjectVec* keys = project ? project->GetKeys() : nullptr;
  for (std::uint32_t i = 0; keys && i < keys->Size(); ++i)
    if (auto* key = dynamic_cast<IKey*>(keys->GetByIndex(i)); key && key->HasFunctionClass(L"TB"))
      found.push_back(key->AsMPO()->AsPM());
  return found;
}

std::wstring TalkEntries(TTalkbackMatrix* matrix) {
  std::wstring text;
  const std::uint32_t n = matrix->Members().Size();
  for (std::uint32_t r = 0; r < n; ++r) {
    text += L" [";
    for (std::uint32_t c = 0; c < n; ++c) text += Platform::FormatW(c ? L" %u" : L"%u", matrix->GetEntry(r, c));
    text += L"]";
  }
  return text;
}

// The members, the entries, the talk keys that name members and the entries that a refresh from
// the keys gives (a refresh of a refreshed matrix changes nothing).
std::wstring KeyBackedRecord(IMPProject* project, bool blockIDs) {
  TTalkbackMatrix* matrix = TBMatrix(project);
  if (!matrix) return L"<no talkback matrix>";
  std::wstring text;
  for (std::uint32_t i = 0; TTalkbackMember* member = matrix->MemberAt(i); ++i) {
    text += L"member '" + member->GetLabel()->GetText() + L"'";
    if (blockIDs) text += Platform::FormatW(L" number %u", member->GetID());
    text += L"\n";
  }
  text += L"entries" + TalkEntries(matrix) + L"\n";
  // A key names members by number; the line gives the labels of the members of those numbers.
  auto labelOf = [&](std::uint32_t number) {
    const int index = matrix->IndexOfNumber(number);
    return index < 0 ? Platform::FormatW(L"<no member %u>", number)
                     : matrix->MemberAt(static_cast<std::uint32_t>(index))->GetLabel()->GetText();
  };
  for (Bo_ns::IQRBPropertyManager* key : TalkKeys(project)) {
    const std::uint32_t from = key->GetPropertyUInt32(L"TBSrc");
    const std::uint32_t to = key->GetPropertyUInt32(L"TBDest");
    if (from != 0 || to != 0) text += L"key '" + labelOf(from) + L"' -> '" + labelOf(to) + L"'\n";
  }
  matrix->UpdateFromKeys();
  text += L"refreshed" + TalkEntries(matrix) + L"\n";
  return text;
}

}  // namespace

// Talk keys of a real fader module back matrix entries: a refresh marks a connected pair with a
// key 2 and an unconnected one 3; the keys and the entries come back from every format and a
// refresh there gives the same matrix; removing a key-backed connection empties its key.
TEST(ScenarioTalkback, TalkKeysOfAUnitBackMatrixEntriesInEveryFormat) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kTalkbackFaderPart, 21), nullptr);
  // A master holds its part's keys, the talk keys among them; the unit list is saved first, as
  // the change of "PFader" records nothing itself.
  EXPECT_TRUE(build.Edit(L"Unit 21 becomes a master", [&] {
    build.Project()->GetUndoManager()->SaveObject(build.Device(0)->GetIOUnits(), L"Set", L"PFader", L"");
    return build.Unit(0, 21)->AsMPO()->AsPM()->SetPropertyUInt8(L"PFader", 255) == 1;
  }));
  ASSERT_GE(TalkKeys(build.Project()).size(), 2u);
  EXPECT_TRUE(build.Edit(L"Run the talkback matrix on the device", [&] {
    return TBSystem(build.Project())->SetPropertyUInt32(L"MatrixDeviceID",
                                                        build.Device(0)->AsMPO()->AsBO()->GetID()) ==
           Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Add three talkback members", [&] {
    SaveMatrix(build.Project(), L"Add");
    for (const wchar_t* label : {L"Studio", L"Control", L"Booth"}) {
      auto* member = dynamic_cast<TTalkbackMember*>(TBMatrix(build.Project())->Members().InsertNewObject(-1));
      if (!member || !member->SetLabel(label)) return false;
    }
    return TBMatrix(build.Project())->Members().Size() == 3;
  }));
  EXPECT_TRUE(build.Edit(L"Connect Studio to Control", [&] {
    TBMatrix(build.Project())->ToggleConnection(0, 1);
    return TBMatrix(build.Project())->GetEntry(0, 1) == 1;
  }));
  // Studio to Control over a connection, Control to Booth without one.
  const std::uint32_t pairs[][2] = {{0, 1}, {1, 2}};
  for (std::uint32_t k = 0; k < 2; ++k)
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Talk key %u names a pair", k + 1).c_str(), [&] {
      TTalkbackMatrix* matrix = TBMatrix(build.Project());
      Bo_ns::IQRBPropertyManager* key = TalkKeys(build.Project())[k];
      return key->SetPropertyUInt32(L"TBSrc", matrix->MemberAt(pairs[k][0])->GetID()) ==
                 Bo_ns::PROP_SET_CHANGED &&
             key->SetPropertyUInt32(L"TBDest", matrix->MemberAt(pairs[k][1])->GetID()) ==
                 Bo_ns::PROP_SET_CHANGED;
    }));
  EXPECT_TRUE(build.Edit(L"Refresh the matrix from the talk keys", [&] {
    SaveMatrix(build.Project(), L"Refresh");
    TTalkbackMatrix* matrix = TBMatrix(build.Project());
    matrix->UpdateFromKeys();
    return matrix->GetEntry(0, 1) == 2 && matrix->GetEntry(1, 2) == 3 && matrix->GetEntry(2, 0) == 0;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = KeyBackedRecord(project, true);
  for (const wchar_t* expected : {L"entries [0 2 0] [0 0 3] [0 0 0]\n", L"key 'Studio' -> 'Control'\n",
                                  L"key 'Control' -> 'Booth'\n", L"refreshed [0 2 0] [0 0 3] [0 0 0]\n"})
    EXPECT_NE(record.find(expected), std::wstring::npos) << Platform::ToUtf8(expected) << "\n"
                                                         << Platform::ToUtf8(record);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "TalkKeys", &KeyBackedRecord);
  app.ExpectTheSameInEveryBlockFormat(project, &KeyBackedRecord);

  EXPECT_TRUE(build.Edit(L"Remove the key-backed connection", [&] {
    TTalkbackMatrix* matrix = TBMatrix(build.Project());
    matrix->ToggleConnection(0, 1);
    Bo_ns::IQRBPropertyManager* key = TalkKeys(build.Project())[0];
    if (matrix->GetEntry(0, 1) != 0 || key->GetPropertyUInt32(L"TBSrc") != 0 ||
        key->GetPropertyUInt32(L"TBDest") != 0)
      return false;
    matrix->UpdateFromKeys();
    return matrix->GetEntry(0, 1) == 0 && matrix->GetEntry(1, 2) == 3;
  }));
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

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
  app.ExpectTheSameInEveryBlockFormat(project, [](IMPProject* opened, bool blockIDs) {
    return TalkbackRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

namespace {

// The five key colours of the system as its "Colors" property gives them, index and flash bit.
std::wstring TBKeyColoursRecord(IMPProject* project, bool) {
  TTalkbackSystem* system = TBSystem(project);
  auto* colors = system ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(system->GetPropertyObject(L"Colors")) : nullptr;
  if (!colors) return L"<no key colours>";
  std::wstring text = L"key colours";
  for (const wchar_t* name : {L"TBColorIdle", L"TBColorTalk", L"TBColorListen", L"TBColorIncoming", L"TBColorBusy"}) {
    auto* entry = dynamic_cast<Bo_ns::IQRBPropertyManager*>(colors->GetPropertyObject(name));
    text += std::wstring(L" ") + name + L"=";
    text += entry ? Platform::FormatW(L"%u/%u", entry->GetPropertyUInt32(L"__color_idx"),
                                      entry->GetPropertyUInt32(L"flash"))
                  : std::wstring(L"?");
  }
  return text;
}

}  // namespace

// A key colour changed through the system's "Colors" object, as its colour list edits it: one
// undo step that undoes to the byte-equal project; saved and opened again in every format, the
// colours are the same, and the log stays free of errors.
TEST(ScenarioTalkback, AKeyColourSetThroughColorsSurvivesAndUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(TBSystem(build.Project()), nullptr);
  const std::wstring before = TBKeyColoursRecord(build.Project(), true);
  ASSERT_EQ(before.find(L'?'), std::wstring::npos) << Platform::ToUtf8(before);

  EXPECT_TRUE(build.Edit(L"Set the busy key colour", [&] {
    TTalkbackSystem* system = TBSystem(build.Project());
    auto* colors = dynamic_cast<Bo_ns::IQRBPropertyManager*>(system->GetPropertyObject(L"Colors"));
    auto* busy = colors ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(colors->GetPropertyObject(L"TBColorBusy")) : nullptr;
    if (!busy) return false;
    build.Project()->GetUndoManager()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(colors), L"Set", L"Key Color", L"");
    const std::uint32_t next = (busy->GetPropertyUInt32(L"__color_idx") + 5) & 0x7F;
    busy->SetPropertyUInt32(L"__color_idx", next);
    busy->SetPropertyUInt32(L"flash", 1);
    return TBSystem(build.Project())->GetKeyColor(4) == (next | 0x80u);
  }));
  IMPProject* project = manager->GetActiveProject();
  const std::wstring after = TBKeyColoursRecord(project, true);
  EXPECT_NE(after, before) << Platform::ToUtf8(after);

  app.ExpectTheSameAfterSaveAndOpen(*manager, "TalkbackKeyColours", &TBKeyColoursRecord);
  app.ExpectTheSameInEveryBlockFormat(project, &TBKeyColoursRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
