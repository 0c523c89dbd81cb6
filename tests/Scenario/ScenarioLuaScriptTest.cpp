// The Lua custom functions of a real network device end to end: the script of the device's
// logic container written with a trigger table naming a logic function and a unit's input,
// parsed into triggers, enabled, and a trigger pointed at another signal, which writes the
// table into the script again; each edit undoes to the byte-equal project. The project is saved
// in the binary and the JSON form and opened again: the texts and options come back and the
// triggers come back from the script, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"
#include "support/MessageBoxRecorder.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kLuaStageBox = 1101;

TLogic* LuaDeviceLogic(IMPProject* project) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
}

TScriptLUA* LuaScriptOf(IMPProject* project) {
  TLogic* logic = LuaDeviceLogic(project);
  return logic ? dynamic_cast<TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
}

// The signal of the first logic function and of the first input of unit 10 (the stage box).
std::uint32_t LuaFunctionSignal(IMPProject* project) {
  TLogic* logic = LuaDeviceLogic(project);
  auto* function = logic && logic->GetLogicFcts()->Size() != 0
                       ? dynamic_cast<TLogicFct*>(logic->GetLogicFcts()->GetByIndex(0))
                       : nullptr;
  return function ? function->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue() : 0;
}

std::uint32_t LuaInputSignal(IMPProject* project) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  IIOUnit* unit = device ? device->GetIOUnit(10) : nullptr;
  Bo_ns::IBOBaseVector* gpis = unit ? unit->GetGPIs() : nullptr;
  auto* input = gpis && gpis->Size() != 0 ? dynamic_cast<ILogicIDProviding*>(gpis->GetByIndex(0)) : nullptr;
  ILogicProviderID* provider = input ? input->GetLogicProvider(0, 0) : nullptr;
  return provider ? provider->GetFirstLogicID()->GetValue() : 0;
}

// The script's stored fields, then its triggers as a parse of the script gives them. Without
// block IDs (the JSON form, read on its own, has no device number yet, so the signals the table
// names have no provider there) the triggers' logic IDs are left out.
std::wstring LuaScriptRecord(IMPProject* project, bool blockIDs = true) {
  TScriptLUA* script = LuaScriptOf(project);
  if (!script) return L"<no Lua script>";
  std::wstring text = Platform::FormatW(L"options %u enabled %u\n", script->GetPropertyUInt32(L"Options"),
                                        script->GetPropertyUInt32(L"Enabled"));
  text += L"script:\n" + script->GetPropertyText(L"Script", nullptr, L"") + L"\n";
  text += L"tmp: " + script->GetPropertyText(L"ScriptTmp", nullptr, L"") + L"\n";
  text += script->ParseScript() ? L"parsed\n" : L"not parsed\n";
  for (std::uint32_t i = 0; i < script->Triggers().Size(); ++i) {
    auto* trigger = dynamic_cast<TLUAScriptTrigger*>(script->Triggers().GetByIndex(i));
    if (!trigger) continue;
    TLogicID* id = GetLogicIDProperty(trigger, L"logicid");
    text += L"trigger";
    if (blockIDs) text += Platform::FormatW(L" %08X", id ? id->GetValue() : 0u);
    for (const wchar_t* name : {L"function", L"comment", L"param"})
      text += std::wstring(L" ") + name + L"=" + trigger->GetPropertyText(name, nullptr, L"?");
    text += L"\n";
  }
  return text;
}

}  // namespace

TEST(ScenarioLuaScript, TheCustomFunctionsAndTheirTriggersSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(LuaScriptOf(build.Project()), nullptr) << "the device has no real Lua script object";
  ASSERT_NE(build.InsertUnit(0, kLuaStageBox, 10), nullptr);

  EXPECT_TRUE(build.Edit(L"Add logic function 1", [&] {
    TLogic* logic = LuaDeviceLogic(build.Project());
    auto* made = logic ? dynamic_cast<TLogicFct*>(GetOrAddElement(
                             dynamic_cast<TMPObjectVec*>(logic->GetLogicFcts()), 1, -1))
                       : nullptr;
    return made && made->SetLabel(L"Door open");
  }));
  ASSERT_NE(LuaInputSignal(build.Project()), 0u) << "the stage box provides no input signal";
  EXPECT_TRUE(build.Edit(L"Write the custom functions", [&] {
    TScriptLUA* script = LuaScriptOf(build.Project());
    if (!script) return false;
    const std::wstring text = Platform::FormatW(
        L"function OnDoor(p) end\nfunction OnStage(p) end\n"
        L"trigger={\n  {id=0x%08X, func=OnDoor, comment=\"door \\\"A\\\"\", param={1, \"x\", on=true}},\n"
        L"  {id=0x%08X, func=OnStage, param='cue'},\n}\n",
        LuaFunctionSignal(build.Project()), LuaInputSignal(build.Project()));
    script->SetPropertyText(L"Script", text);
    script->SetPropertyText(L"ScriptTmp", L"-- draft");
    return script->ParseScript() && script->Triggers().Size() == 2 &&
           GetLogicIDProperty(dynamic_cast<IMPObject*>(script->Triggers().GetByIndex(1))->AsPM(),
                              L"logicid")->GetValue() == LuaInputSignal(build.Project());
  }));
  EXPECT_TRUE(build.Edit(L"Enable the custom functions", [&] {
    TScriptLUA* script = LuaScriptOf(build.Project());
    return script && script->SetPropertyUInt32(L"Enabled", 1) == Bo_ns::PROP_SET_CHANGED;
  }));
  // The stage trigger moves to the door's signal: the table is written into the script again.
  EXPECT_TRUE(build.Edit(L"Point the stage trigger at the door", [&] {
    TScriptLUA* script = LuaScriptOf(build.Project());
    if (!script || !script->ParseScript() || script->Triggers().Size() != 2) return false;
    auto* stage = dynamic_cast<IMPObject*>(script->Triggers().GetByIndex(1));
    TLogicID door(LuaFunctionSignal(build.Project()), 0);
    if (!GetLogicIDProperty(stage->AsPM(), L"logicid")->AssignFrom(static_cast<ILogicID*>(&door)))
      return false;
    const std::wstring text = script->GetPropertyText(L"Script", nullptr, L"");
    return text.find(Platform::FormatW(L"\t{id=0x%08X, func=OnStage, param=\"cue\"},",
                                       LuaFunctionSignal(build.Project()))) != std::wstring::npos;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = LuaScriptRecord(project);
  EXPECT_NE(record.find(L"options 1 enabled 1"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(Platform::FormatW(L"trigger %08X function=OnStage comment= param=\"cue\"",
                                          LuaFunctionSignal(project))),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"comment=door \"A\" param={1, \"x\", on=true}"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"table generated at"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "LuaScript", [](IMPProject* opened, bool blockIDs) {
    return LuaScriptRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// In developer mode a table that cannot be read whole is shown in a box, on the main thread once
// the script's worker has ended (a box asked for on the worker would wait for the main thread,
// which waits for the worker).
TEST(ScenarioLuaScript, InDeveloperModeAFaultOfTheTableIsShownInABoxAfterTheRun) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_TRUE(app.App().SetQRBMode(1));
  TScriptLUA* script = LuaScriptOf(build.Project());
  ASSERT_NE(script, nullptr);
  QrbTest::MessageBoxRecorder boxes;
  // The started application answers boxes itself; this one is shown.
  const bool wasQuiet = Qrbinfo_ns::InfoFormatter().IsQuiet();
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  script->SetPropertyText(L"Script", L"trigger={}\nfor i = 1, 10001 do trigger[i] = {func='F'} end");
  EXPECT_FALSE(script->ParseScript());
  ASSERT_EQ(boxes.codes, std::vector<std::uint32_t>{553779215u});
  EXPECT_EQ(boxes.texts[0],
            L"Error parsing LUA script:\n\nonly the first 10000 entries of the trigger table were read");
  EXPECT_EQ(script->Triggers().Size(), 10000u);
  Qrbinfo_ns::InfoFormatter().SetInteractive(!wasQuiet);
  app.App().SetQRBMode(0);
}
