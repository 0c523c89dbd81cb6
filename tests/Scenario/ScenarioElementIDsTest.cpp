// Elements made by their list on a real network device: each list of the device's logic
// container makes three elements, each with an ID and a unique name of its own, deletes one and
// undoes that to the byte-equal project; the lists survive the save and the open. A file that
// holds one ID twice in such a list opens with the repeated element renumbered and the repair
// in the open's results.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

TLogic* FirstDeviceLogic(IMPProject* project) {
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
}

struct TLogicList {
  const wchar_t* name;
  Bo_ns::IBOBaseVector* (TLogic::*list)();
};

const TLogicList kLogicLists[] = {
    {L"logic functions", &TLogic::GetLogicFcts},      {L"level detects", &TLogic::GetLevelDetects},
    {L"logic delays", &TLogic::GetLogicDelays},       {L"scripts", &TLogic::GetScripts},
    {L"selector logics", &TLogic::GetSelectorLogics}, {L"clock logics", &TLogic::GetClockLogics},
    {L"pot controls", &TLogic::GetPotControls},       {L"control links", &TLogic::GetControlLinks},
};

Bo_ns::IBOBaseVector* ListOf(IMPProject* project, const TLogicList& list) {
  TLogic* logic = FirstDeviceLogic(project);
  return logic ? (logic->*list.list)() : nullptr;
}

// Whether the elements' IDs and unique names (where they have one) are all distinct.
bool DistinctIDsAndNames(Bo_ns::IBOBaseVector* vector) {
  std::set<std::uint32_t> ids;
  std::set<std::wstring> names;
  for (std::uint32_t i = 0; i < vector->Size(); ++i) {
    Bo_ns::IBlockObject* element = vector->GetByIndex(i);
    if (!ids.insert(element->GetID()).second) return false;
    // Scripts take no part in unique naming: their names are all empty.
    const std::wstring name = element->GetUniqueName();
    if (!name.empty() && !names.insert(name).second) return false;
  }
  return true;
}

// One line per list: its elements' IDs and unique names, or only their number without block IDs.
std::wstring ElementIDsRecord(IMPProject* project, bool blockIDs) {
  std::wstring text;
  for (const TLogicList& list : kLogicLists) {
    Bo_ns::IBOBaseVector* vector = ListOf(project, list);
    if (!vector) return L"<no logic container>";
    text += list.name;
    if (!blockIDs) text += Platform::FormatW(L" %u elements", vector->Size());
    for (std::uint32_t i = 0; blockIDs && i < vector->Size(); ++i)
      text += Platform::FormatW(L" %u:%s", vector->GetByIndex(i)->GetID(),
                                vector->GetByIndex(i)->GetUniqueName().c_str());
    text += L"\n";
  }
  return text;
}

std::vector<std::wstring> ResultTexts(IMPProject* project) {
  std::vector<std::wstring> texts;
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  auto* infos =
      extra ? dynamic_cast<Bo_ns::IBOBaseVector*>(extra->GetResultInfos()->GetVector()) : nullptr;
  for (std::uint32_t i = 0; infos && i < infos->Size(); ++i)
    if (auto* info = dynamic_cast<Bo_ns::TQRBResultInfo*>(infos->GetByIndex(i)))
      texts.push_back(info->GetMessage(nullptr));
  return texts;
}

}  // namespace

TEST(ScenarioElementIDs, EachLogicListGivesItsNewElementsOwnIDsAndUndoesADelete) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(FirstDeviceLogic(build.Project()), nullptr);

  for (const TLogicList& list : kLogicLists) {
    SCOPED_TRACE(Platform::ToUtf8(list.name));
    EXPECT_TRUE(build.Edit((std::wstring(L"Make three ") + list.name).c_str(), [&] {
      auto* vector = dynamic_cast<TMPObjectVec*>(ListOf(build.Project(), list));
      if (!vector) return false;
      build.Project()->GetUndoManager()->SaveObject(vector, L"Add", L"", L"");
      for (int i = 0; i < 3; ++i)
        if (!vector->InsertNewObject(-1)) return false;
      return vector->Size() == 3 && DistinctIDsAndNames(vector);
    }));
    EXPECT_TRUE(build.Edit((std::wstring(L"Delete the first of the ") + list.name).c_str(), [&] {
      Bo_ns::IBOBaseVector* vector = ListOf(build.Project(), list);
      if (!vector || vector->Size() != 3) return false;
      build.Project()->GetUndoManager()->SaveObject(vector->GetBlockObject(), L"Delete", L"", L"");
      vector->DeleteObject(vector->GetByIndex(0));
      return vector->Size() == 2 && DistinctIDsAndNames(vector);
    }));
    // The delete undone brings back the element it took, beside the two that stayed.
    build.Project()->GetUndoManager()->Undo();
    Bo_ns::IBOBaseVector* vector = ListOf(build.Project(), list);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->Size(), 3u);
    EXPECT_TRUE(DistinctIDsAndNames(vector));
  }

  const std::wstring record = ElementIDsRecord(manager->GetActiveProject(), true);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "ElementIDs", &ElementIDsRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "") << Platform::ToUtf8(record);
}

TEST(ScenarioElementIDs, AFileWithARepeatedIDOpensRenumberedAndSaysSo) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  auto* functions = dynamic_cast<TMPObjectVec*>(FirstDeviceLogic(build.Project())->GetLogicFcts());
  ASSERT_NE(functions, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_NE(functions->InsertNewObject(-1), nullptr);
  // As a file of an earlier build holds them: the second and the third share the ID 5.
  EXPECT_EQ(functions->GetByIndex(0)->GetID(), 1u) << "the next free ID counts from 1";
  functions->GetByIndex(1)->SetID(5, 1);
  functions->GetByIndex(2)->SetID(5, 1);

  const std::wstring binary = app.File("RepeatedIDs.qp9");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, binary);
  ASSERT_NE(opened, nullptr);
  Bo_ns::IBOBaseVector* read = FirstDeviceLogic(opened)->GetLogicFcts();
  ASSERT_EQ(read->Size(), 3u);
  EXPECT_TRUE(DistinctIDsAndNames(read));
  EXPECT_EQ(read->GetByIndex(1)->GetID(), 5u) << "the first of the repeated ID keeps it";
  const std::vector<std::wstring> results = ResultTexts(opened);
  EXPECT_NE(
      std::find(results.begin(), results.end(),
                L"Device " + FirstDeviceLogic(opened)->GetDevice()->AsMPO()->GetLabel()->GetText() +
                    L" Gave 1 LF with a repeated ID a new ID"),
      results.end())
      << QrbTest::JoinedLines(results);
  reader.CloseProject();
}
