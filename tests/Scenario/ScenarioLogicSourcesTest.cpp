// The sources of logic functions and the global logics edited through their controllers on a
// real device of the built-in sample database: a source dropped onto a function's list, its
// flank type set and its value replaced, a global logic labelled and given a source; saved,
// opened again and compared; every edit undone to the project's bytes; no error in the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#if QRB_SCENARIO_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

namespace ScenarioLogicSourcesCase {

TLogicID* OutputOf(Bo_ns::IBlockObject* object) {
  auto* function = dynamic_cast<TLogicFct*>(object);
  ILogicProviderID* provider = function ? function->GetLogicProvider(0, 0) : nullptr;
  ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
  return first ? dynamic_cast<TLogicID*>(first) : nullptr;
}

TEST(ScenarioLogicSources, SourcesAndGlobalLogicsEditedSavedReopenedAndUndoneToTheBytes) {
#if QRB_SCENARIO_CONTROL_TYPES
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
  QrbTest::TScenarioApp app;
#endif
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* project = build.Project();
  IGlobalData* global = project->GetGlobalData();
  Bo_ns::TUndoManager* undo = project->GetUndoManager();
  IBaseDevice* device = build.Device(0);
  Bo_ns::IBOBaseVector* vector = device->GetLogic()->GetLogicFcts();
  const std::vector<std::uint8_t> before = QrbTest::ProjectBytes(project);
  const std::size_t firstStep = undo->GetStepCount();

  // The edits, made through the controllers as the frames make them.
  struct TEdited {
    std::uint32_t source = 0;
    std::uint32_t globalSource = 0;
  };
  const std::uint32_t number = 150;
  auto edit = [&](TEdited& out) {
    Qrbobjedit::TEditControllerLogicFct functions(nullptr, nullptr);
    functions.Initialize();
    functions.SetEditMode(Qrbobjedit::cmEdit);
    functions.SetContext(vector->GetBlockObject(), true, nullptr);
    functions.SetUndoManager(undo);
    ASSERT_TRUE(functions.ExecuteAction(1, nullptr));
    ASSERT_TRUE(functions.ExecuteAction(1, nullptr));
    ASSERT_TRUE(functions.ExecuteAction(1, nullptr));
    Qrbobjedit::TEditControllerLogicFctSrc sources(nullptr, nullptr);
    sources.Initialize();
    sources.SetEditMode(Qrbobjedit::cmEdit);
    sources.SetContextMaster(&functions);
    {
      Qrbobjedit::TECGUILockScope lock(functions);
      functions.ClearSelection(true);
      functions.SelectByIndex(0);
    }
    ASSERT_EQ(sources.GetLogicFunction(), dynamic_cast<ILogicFct*>(vector->GetByIndex(0)));
    EXPECT_EQ(sources.GetUndoManager(), static_cast<Bo_ns::IUndoManager*>(undo));

    // Function 2's output dropped onto the empty list, then its flank, then replaced by 3's.
    auto drop = [&](TLogicID* id, std::int32_t row) {
      Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
      drag.SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(id), 0, L""));
      drag.TargetIndex = row;
      if (row >= 0 && static_cast<std::uint32_t>(row) + 1 < sources.GetFlatCount())
        sources.SetDragHit(&drag, sources.GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
      sources.QueryDropHandler(&drag);
      const bool accepted = drag.Accept && sources.DoDragDrop(&drag, row, row);
      drag.Reset();
      return accepted;
    };
    ASSERT_TRUE(drop(OutputOf(vector->GetByIndex(1)), 0));
    ASSERT_TRUE(sources.SelectByIndex(0));
    ASSERT_TRUE(sources.SetFlankType(3));
    ASSERT_TRUE(drop(OutputOf(vector->GetByIndex(2)), 0));
    auto* first = dynamic_cast<TLogicFct*>(vector->GetByIndex(0));
    ASSERT_EQ(first->Sources().Size(), 1u);
    const std::uint32_t sourceValue = first->Sources().At(0)->GetValue();
    EXPECT_EQ(first->Sources().At(0)->GetAddress(), OutputOf(vector->GetByIndex(2))->GetAddress());
    EXPECT_EQ(first->Sources().At(0)->GetFlankType(), 3u);

    // A global logic beyond the ones a new project holds: labelled, then given a source.
    Qrbobjedit::TEditControllerGlobalLogic globals(nullptr, nullptr);
    globals.Initialize();
    globals.SetEditMode(Qrbobjedit::cmEdit);
    IGlobalData* global = project->GetGlobalData();
    globals.SetContext(global->AsBO(), true, nullptr);
    globals.SetUndoManager(undo);
    ASSERT_EQ(global->GetGlobalLogics()->GetByID(number), nullptr);
    ASSERT_TRUE(globals.SelectByIndex(number - 1));
    ASSERT_TRUE(globals.RenameSelection(L"On Air"));
    ASSERT_TRUE(globals.SetSource(OutputOf(vector->GetByIndex(1))));
    auto* logic = dynamic_cast<IMPObject*>(global->GetGlobalLogics()->GetByID(number));
    ASSERT_NE(logic, nullptr);
    const std::uint32_t globalSource = GetLogicIDProperty(logic->AsPM(), L"Source")->GetValue();
    EXPECT_NE(globalSource, 0u);
    globals.ClearSelection(true);
    EXPECT_NE(global->GetGlobalLogics()->GetByID(number), nullptr) << "labelled: it stays";


    out.source = sourceValue;
    out.globalSource = globalSource;
    globals.SetEditMode(Qrbobjedit::cmOff);
    sources.SetContextMaster(nullptr);
    sources.SetEditMode(Qrbobjedit::cmOff);
    functions.SetEditMode(Qrbobjedit::cmOff);
  };

  // Every edit undone: the project's bytes as before. The global logic made by the selection
  // was recorded in no step: the undo of its label and source leaves it empty, and an empty one
  // is deleted as its row is left.
  TEdited first;
  edit(first);
  if (HasFatalFailure()) return;
  while (undo->GetStepCount() > firstStep) undo->Undo();
  ASSERT_NE(global->GetGlobalLogics()->GetByID(number), nullptr);
  EXPECT_TRUE(global->CanDeleteGlobalLogic(number)) << "left empty by the undo";
  global->DeleteGlobalLogic(number);
  EXPECT_TRUE(QrbTest::ProjectBytes(project) == before) << "the undo gives the project back";

  // Made again, saved and opened again.
  TEdited remade;
  edit(remade);
  if (HasFatalFailure()) return;
  const std::uint32_t sourceValue = remade.source;
  const std::uint32_t globalSource = remade.globalSource;
  // Saved and opened again.
  const std::wstring file = app.File("LogicSources.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, file);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(QrbTest::TProjectRecord::Of(opened).Text(), QrbTest::TProjectRecord::Of(project).Text());
    auto* reopened = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(reopened, nullptr);
    auto* function = dynamic_cast<TLogicFct*>(reopened->GetLogic()->GetLogicFcts()->GetByIndex(0));
    ASSERT_NE(function, nullptr);
    ASSERT_EQ(function->Sources().Size(), 1u);
    EXPECT_EQ(function->Sources().At(0)->GetValue(), sourceValue);
    auto* again = dynamic_cast<IMPObject*>(opened->GetGlobalData()->GetGlobalLogics()->GetByID(number));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->AsEO()->GetName(), L"On Air");
    EXPECT_EQ(GetLogicIDProperty(again->AsPM(), L"Source")->GetValue(), globalSource);
    reader.CloseProject();
  }

  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioLogicSourcesCase
