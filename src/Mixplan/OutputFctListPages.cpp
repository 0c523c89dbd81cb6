// The list pages of a device's output functions ("TOutputFctsFrm": the functions, and the
// conditions of the selected one with their editors) and of its super output functions
// ("TSOFsFrm": the functions, the inputs of the selected one, the conditional sources of the
// selected input with their editors). Each later page follows the selection of the page before.
#include "Mixplan/ListPagesFrame.h"
#include "QRBMPLogic/Ctrloutputfctconds.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "QRBMPLogic/Ctrlsuperoutputfctconds.h"
#include "QRBMPLogic/Ctrlsuperoutputfctinputs.h"
#include "QRBMPLogic/Ctrlsuperoutputfcts.h"

namespace Mixplan {

void RegisterOutputFctListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterOutputFctController();
  Qrbobjedit::RegisterOutputFctCondsController();
  Qrbobjedit::RegisterSuperOutputFctController();
  Qrbobjedit::RegisterSOFInputController();
  Qrbobjedit::RegisterSOFCondsController();

  TListPageDef functions;
  functions.caption = L"Output Functions";
  functions.name = L"OutputFcts";
  functions.controllerKind = Qrbobjedit::kCtrlTypeOutputFct;
  functions.columns = {{L"#", 50}, {L"Label", 260}, {L"Prio", 70}};
  functions.buttons = {1, 7, Qrbobjedit::kActionInsertRightChannel, Qrbobjedit::kActionMakeRightChannel};
  functions.contextOf = &Qrbobjedit::OutputFctsContextOf;
  RegisterListPage(L"TOutputFctsFrm", std::move(functions));

  TListPageDef conditions;
  conditions.caption = L"Conditions";
  conditions.name = L"OFConditions";
  conditions.controllerKind = Qrbobjedit::kCtrlTypeOutputFctConds;
  conditions.columns = {{L"#", 40},     {L"Condition", 140}, {L"Source 1", 120}, {L"Phase", 45},
                        {L"Level 1", 85}, {L"Source 2", 120},  {L"Phase", 45},    {L"Level 2", 85}};
  conditions.buttons = {1, 7, 103, 104, 105, 106};
  conditions.contextMasterPage = 0;
  conditions.guiDefName = L"GUI_OFCONDITION";
  RegisterListPage(L"TOutputFctsFrm", std::move(conditions));

  TListPageDef superFunctions;
  superFunctions.caption = L"Super Output Functions";
  superFunctions.name = L"SuperOutputFcts";
  superFunctions.controllerKind = Qrbobjedit::kCtrlTypeSuperOutputFct;
  superFunctions.columns = {{L"#", 50}, {L"Label", 260}};
  superFunctions.buttons = {1, 7, Qrbobjedit::kActionInsertRightChannel, Qrbobjedit::kActionMakeRightChannel};
  superFunctions.contextOf = &Qrbobjedit::SuperOutputFctsContextOf;
  RegisterListPage(L"TSOFsFrm", std::move(superFunctions));

  TListPageDef inputs;
  inputs.caption = L"Inputs";
  inputs.name = L"SOFInputs";
  inputs.controllerKind = Qrbobjedit::kCtrlTypeSOFInput;
  inputs.columns = {{L"Input", 260}};
  inputs.buttons = {1, 7};
  inputs.contextMasterPage = 0;
  RegisterListPage(L"TSOFsFrm", std::move(inputs));

  TListPageDef sources;
  sources.caption = L"Conditional Sources";
  sources.name = L"SOFConditions";
  sources.controllerKind = Qrbobjedit::kCtrlTypeSOFConds;
  sources.columns = {{L"#", 40}, {L"Condition", 200}, {L"Source", 170}, {L"Phase", 45}, {L"Level", 120}};
  sources.buttons = {1, 7, 102, 103};
  sources.contextMasterPage = 1;
  sources.guiDefName = L"GUI_SOFCONDITION";
  RegisterListPage(L"TSOFsFrm", std::move(sources));
}

}  // namespace Mixplan
