// The wizard data of a real network device in wizard mode end to end: the device becomes a
// wizard device and gains the two output functions and the logic function that the sample's
// wizard keywords name, in edits that each undo to the byte-equal project; its wizard data reads
// the definitions and answers the same after the project is saved in every format and opened
// again, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

IBaseDevice* WizardDeviceOf(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TMPObjectVec* WizardOutputFctsOf(IMPProject* project) {
  IBaseDevice* device = WizardDeviceOf(project);
  auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
  return audio ? audio->GetOutputFcts() : nullptr;
}

TMPObjectVec* WizardLogicFctsOf(IMPProject* project) {
  IBaseDevice* device = WizardDeviceOf(project);
  auto* logic = device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
  return logic ? dynamic_cast<TMPObjectVec*>(logic->GetLogicFcts()) : nullptr;
}

// What the device's wizard data answers. Without block IDs (the JSON form carries none) only
// its mode and the lists it read show.
std::wstring WizardDataRecord(IMPProject* project, bool blockIDs = true) {
  IBaseDevice* device = WizardDeviceOf(project);
  if (!device) return L"<no device>";
  // A project read on its own has not run the refresh that the program's open runs.
  if (!device->GetWizardData()) device->RefreshWizardData();
  auto* data = dynamic_cast<TWizardData*>(device->GetWizardData());
  if (!data) return L"<no wizard data>";
  std::wstring text = Platform::FormatW(L"wizard mode %u, auto-move %u\n", data->GetWizMode(),
                                        data->GetPropertyUInt32(L"PCTftViewON_AutoMoveIOMode"));
  text += Platform::FormatW(L"main views %u, core type modes %u\n",
                            data->GetMainViewTerms().Count(), data->GetCoreTypeModeTerms().Count());
  // The paths name objects by their block IDs.
  if (!blockIDs) return text;
  text += Platform::FormatW(L"type %u\n", data->GetPropertyUInt8(L"WizType"));
  auto label = [](IOutputFct* function) {
    return function ? function->AsMPO()->GetLabel()->GetText() : std::wstring(L"<none>");
  };
  text += L"on-air left '" + label(data->GetLeftOnAirOutputFct()) + L"', right '" +
          label(data->GetRightOnAirOutputFct()) + L"'\n";
  for (const wchar_t* keyword : {L"WIZARD_TXS_OnAirCondition", L"WIZARD_TXS_OnAirInput"}) {
    ILogicID* id = data->GetLogicIDAtDefinition(keyword);
    text += Platform::FormatW(L"%s %08X\n", keyword, id ? id->GetValue() : 0u);
  }
  return text;
}

}  // namespace

TEST(ScenarioWizardData, AWizardDevicesDataReadsItsDefinitionsAndAnswersAlikeAfterTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);

  EXPECT_TRUE(build.Edit(L"The device becomes a wizard device of mode 1", [&] {
    IBaseDevice* device = WizardDeviceOf(build.Project());
    auto* object = device ? device->AsMPO() : nullptr;
    if (!object) return false;
    // A device comes back through its list.
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"WizMode", L"");
    Bo_ns::IQRBPropertyManager* properties = object->AsPM();
    properties->SetPropertyUInt8(L"WizType", 1);
    properties->SetPropertyUInt8(L"WizardsConfigVersion", 5);
    return properties->SetPropertyUInt8(L"WizMode", 1) == Bo_ns::PROP_SET_CHANGED;
  }));
  for (const wchar_t* name : {L"On air L", L"On air R"})
    EXPECT_TRUE(build.Edit((std::wstring(L"Add output function ") + name).c_str(), [&] {
      TMPObjectVec* functions = WizardOutputFctsOf(build.Project());
      const std::uint32_t id = functions ? functions->Size() + 1 : 0;
      auto* made = functions ? dynamic_cast<TOutputFct*>(GetOrAddElement(functions, id, -1)) : nullptr;
      if (!made || !made->SetLabel(name)) return false;
      // The default condition 0 takes no logic signal; the wizard's conditions come after it.
      made->GetConditions()->InsertNew(-1);
      made->GetConditions()->RecalcIDs(0);
      return made->GetConditions()->Size() == 2;
    }));
  EXPECT_TRUE(build.Edit(L"Add logic function \"Layer B\" with two inputs", [&] {
    TMPObjectVec* functions = WizardLogicFctsOf(build.Project());
    auto* made = functions ? dynamic_cast<TLogicFct*>(GetOrAddElement(functions, 1, -1)) : nullptr;
    if (!made) return false;
    build.Project()->GetUndoManager()->SaveObject(made, L"Sources", L"", L"");
    made->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
    made->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
    return made->SetLabel(L"Layer B") && made->GetSourceIDs()->Size() == 2;
  }));
  // The device makes its wizard data as the program's open does, outside any edit: the data is
  // no part of the project.
  WizardDeviceOf(build.Project())->RefreshWizardData();
  ASSERT_NE(WizardDeviceOf(build.Project())->GetWizardData(), nullptr);
  EXPECT_TRUE(build.Edit(L"The wizard sets the on-air condition to the layer-B function", [&] {
    IBaseDevice* device = WizardDeviceOf(build.Project());
    TMPObjectVec* logics = WizardLogicFctsOf(build.Project());
    auto* function = logics ? dynamic_cast<TLogicFct*>(logics->GetByID(1)) : nullptr;
    if (!device || !function) return false;
    auto* data = dynamic_cast<TWizardData*>(device->GetWizardData());
    ILogicID* signal = function->GetLogicProvider(0, 0)->GetFirstLogicID();
    // The condition's logic ID also changes its device, which comes back through its list.
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"Condition", L"");
    return data && signal &&
           data->SetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition", signal) &&
           data->GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue() ==
               signal->GetValue();
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = WizardDataRecord(project);
  EXPECT_NE(record.find(L"wizard mode 1, auto-move 1"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"type 1\n"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"on-air left 'On air L', right 'On air R'"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"WIZARD_TXS_OnAirCondition 00000000"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "WizardData", [](IMPProject* opened, bool blockIDs) {
    return WizardDataRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
