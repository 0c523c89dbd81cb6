// Channel setup types and their setup numbers on a real network device: the project's default
// type, two types added with user groups, setup numbers allowed on the device, and a type
// deleted, which takes its record from the device; each edit undoes to the byte-equal project,
// and the project saved and opened in every format keeps the types and the records.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/SnapshotType.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace ScenarioSnapshotTypesCase {

TMPObjectVec* SetupTypes(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? dynamic_cast<TMPObjectVec*>(global->GetSnapshotTypes()) : nullptr;
}

TSnapshotType* SetupType(IMPProject* project, const std::wstring& label) {
  TMPObjectVec* types = SetupTypes(project);
  for (std::uint32_t i = 0; types && i < types->Size(); ++i)
    if (auto* type = dynamic_cast<TSnapshotType*>(types->GetByIndex(i)))
      if (type->GetLabel()->GetText() == label) return type;
  return nullptr;
}

IBaseDevice* SetupDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The types with their user groups and the device's records with their words; the JSON form
// carries no block IDs, so there the numbers, the groups and the records are left out.
std::wstring SetupTypesRecord(IMPProject* project, bool blockIDs = true) {
  TMPObjectVec* types = SetupTypes(project);
  IBaseDevice* device = SetupDevice(project);
  if (!types || !device) return L"<no types or no device>";
  std::wstring text;
  for (std::uint32_t i = 0; i < types->Size(); ++i) {
    auto* type = dynamic_cast<TSnapshotType*>(types->GetByIndex(i));
    if (!type) {
      text += L"<no real type>\n";
      continue;
    }
    text += Platform::FormatW(L"type '%s'", type->GetLabel()->GetText().c_str());
    // The JSON form names user groups by text, which its read does not place.
    if (blockIDs)
      text += Platform::FormatW(L" groups %02x number %u", type->GetPropertyUInt32(L"AuthGroup"),
                                type->GetID());
    text += L"\n";
  }
  // A record belongs to its type by its block ID, which the JSON form does not carry.
  if (!blockIDs) return text;
  TMPObjectVec* positions = device->GetSnapshotChannelPositions();
  for (std::uint32_t i = 0; i < positions->Size(); ++i) {
    auto* position = dynamic_cast<TSnapshotPosition*>(positions->GetByIndex(i));
    if (!position) {
      text += L"<no real record>\n";
      continue;
    }
    text += Platform::FormatW(L"record of type %u", position->GetID());
    for (std::uint32_t word : position->SetupNumbers()) text += Platform::FormatW(L" %08x", word);
    text += L"\n";
  }
  return text;
}

// The device makes a type's record on demand and records nothing; the caller's step keeps the
// list as it was.
ISnapshotPosition* NewRecord(TScenarioBuilder& build, std::uint32_t typeID) {
  IBaseDevice* device = SetupDevice(build.Project());
  build.Project()->GetUndoManager()->SaveObject(device->GetSnapshotChannelPositions(),
                                                L"Add SnapshotChannelPos", L"", L"");
  return device->GetSnapshotChannelPos(typeID);
}

TEST(ScenarioSnapshotTypes, SetupTypesAndTheirNumbersSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(SetupType(build.Project(), L"(default)"), nullptr) << "no default type";

  auto addType = [&](const wchar_t* label, std::uint32_t groups) {
    TMPObjectVec* types = SetupTypes(build.Project());
    build.Project()->GetUndoManager()->SaveObject(types, L"Add Ch Snap Type", L"", L"");
    IMPObject* made = types->InsertNewObject(-1);
    auto* type = made ? dynamic_cast<TSnapshotType*>(made->AsBO()) : nullptr;
    return type && type->SetLabel(label) && type->SetPropertyUInt32(L"AuthGroup", groups) >= 0;
  };
  EXPECT_TRUE(build.Edit(L"Add the setup type \"Speech\"", [&] { return addType(L"Speech", 0x03); }));
  EXPECT_TRUE(build.Edit(L"Add the setup type \"Music\"", [&] { return addType(L"Music", 0x80); }));
  EXPECT_TRUE(build.Edit(L"Let \"Speech\" take setups 3 and 37", [&] {
    TSnapshotType* speech = SetupType(build.Project(), L"Speech");
    ISnapshotPosition* position = speech ? NewRecord(build, speech->GetID()) : nullptr;
    return position && position->SetAllowed(3, true) && position->SetAllowed(37, true);
  }));
  EXPECT_TRUE(build.Edit(L"Let \"Music\" take setup 5", [&] {
    TSnapshotType* music = SetupType(build.Project(), L"Music");
    ISnapshotPosition* position = music ? NewRecord(build, music->GetID()) : nullptr;
    return position && position->SetAllowed(5, true);
  }));
  EXPECT_TRUE(build.Edit(L"Give the default type user group 2", [&] {
    TSnapshotType* type = SetupType(build.Project(), L"(default)");
    return type && type->SetPropertyUInt32(L"AuthGroup", 0x04) >= 0;
  }));
  EXPECT_TRUE(build.Edit(L"Delete the setup type \"Speech\"", [&] {
    TMPObjectVec* types = SetupTypes(build.Project());
    TSnapshotType* speech = SetupType(build.Project(), L"Speech");
    if (!speech) return false;
    const std::uint32_t id = speech->GetID();
    build.Project()->GetUndoManager()->SaveObject(types, L"Delete Ch Snap Type", L"", L"");
    types->DeleteObject(speech);
    return SetupDevice(build.Project())->GetSnapshotChannelPositions()->TBOBaseVector::GetByID(id) ==
           nullptr;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = SetupTypesRecord(project);
  for (const wchar_t* expected :
       {L"type '(default)' groups 04 number 1", L"type 'Music' groups 80 number 3",
        L"record of type 1 ffffffff ffffffff", L"record of type 3 00000020 00000000"})
    EXPECT_NE(record.find(expected), std::wstring::npos) << Platform::ToUtf8(expected) << "\n"
                                                         << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"Speech"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"record of type 2"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "SnapshotTypes", [](IMPProject* opened, bool blockIDs) {
    return SetupTypesRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioSnapshotTypesCase
