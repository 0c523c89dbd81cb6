#include "QRBMPLogic/Ctrlscript.h"

#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/Script.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/StrUtils.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kScriptListCategory = L"EditController";

TQRBEditControllerBase* CreateScriptList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerScript(container, init);
}

struct TScriptKeyword {
  const wchar_t* keyword;
  std::int32_t level;
};

// In the order they are looked for.
constexpr TScriptKeyword kScriptKeywords[] = {
    {L"PARSE ERROR", 2}, {L"FATAL ERROR", 2}, {L"WARNING", 1}, {L"Content-type: text/html", 0}, {L"OK", 0},
};

Bo_ns::IQRBPropertyManager* ScriptPropertiesOf(Bo_ns::IQRBEditObject* element) {
  auto* model = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  return model && dynamic_cast<Mpd_ns::IScript*>(element) ? model->AsPM() : nullptr;
}

// The logic at or above an object: its own, or that of the device that holds the object.
Mpd_ns::ILogic* ScriptListLogicOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent()) {
    if (auto* logic = dynamic_cast<Mpd_ns::ILogic*>(at)) return logic;
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(at)) return device->GetLogic();
  }
  return nullptr;
}

Mpd_ns::IBaseDevice* ScriptListDeviceOf(Mpd_ns::ILogic* logic) {
  Mpd_ns::IMPObject* object = logic ? logic->AsMPO() : nullptr;
  return object ? object->GetDevice() : nullptr;
}

}  // namespace

bool RegisterScriptController() { return RegisterControllerClass(kCtrlTypeScript, &CreateScriptList); }

namespace {
const bool scriptListRegistered = RegisterScriptController();
}  // namespace

Bo_ns::IBlockObject* ScriptsContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::ILogic* logic = ScriptListLogicOf(object);
  Bo_ns::IBOBaseVector* scripts = logic ? logic->GetScripts() : nullptr;
  return scripts ? scripts->GetBlockObject() : nullptr;
}

TEditControllerScript::TEditControllerScript(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)scriptListRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 52, 53, 54, kActionScriptSource,
                                        kActionScriptVerify, kActionScriptVerifyOverride};
  if (auto* own = dynamic_cast<TQRBEditCtrlInitScript*>(init)) {
    logicFrame_ = own->logicFrame;
    logicDestination_ = own->logicDestination;
    onVerifyBegin_ = own->OnVerifyBegin;
    onVerifyEnd_ = own->OnVerifyEnd;
    onVerifyRun_ = own->OnVerifyRun;
  }
}

TEditControllerScript::~TEditControllerScript() = default;

bool TEditControllerScript::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  out = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  // A script stands for the list it is in.
  out = dynamic_cast<Mpd_ns::IScript*>(found) && found->GetParent() ? found->GetParent() : found;
  return out != nullptr;
}

std::wstring TEditControllerScript::GetCaption() {
  Mpd_ns::IBaseDevice* device = ScriptListDeviceOf(logic_);
  if (!logic_ || !device) return std::wstring();
  Mpd_ns::IMPObject* deviceObject = device->AsMPO();
  const std::wstring description = deviceObject ? deviceObject->GetDescription(0) : std::wstring();
  return device->GetDeviceTypeText() + L" \"" + description + L"\", Scripts";
}

bool TEditControllerScript::PasteFits() {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  const std::uint64_t count = clipboard ? clipboard->GetCount() : 0;
  return scripts_ && count > 0 && scripts_->Size() + count <= maxScripts_;
}

bool TEditControllerScript::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = scripts_ && scripts_->Size() < maxScripts_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 4: {
      IQRBEditClipboard* clipboard = GetEditClipboard();
      const bool cutHere = clipboard && clipboard->GetMode() == 5 && clipboard->GetContext() == GetContext();
      enabled = scripts_ && scripts_->Size() < maxScripts_ && GetClipboardState() != 0 && !cutHere && PasteFits();
      break;
    }
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    case kActionScriptSource:
      // A controller the factory made has no source picker to open.
      enabled = scripts_ && GetSelectedCount() > 0 && logicFrame_;
      break;
    case kActionScriptVerify:
    case kActionScriptVerifyOverride: enabled = scripts_ && GetSelectedCount() > 0; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerScript::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      return std::to_wstring(index + 1);
    }
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

std::int32_t TEditControllerScript::GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (column != 2) return -1;
  Bo_ns::IQRBPropertyManager* properties = ScriptPropertiesOf(element);
  if (!properties) return -1;
  return properties->GetPropertyUInt8(L"Tested", true) != 0 ? 0 : 1;
}

bool TEditControllerScript::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (clipboard->GetClassID() != Mpd_ns::CLSID_TScript) return false;
  return CanPasteIDRanges(target);
}

void TEditControllerScript::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kScriptListCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kScriptListCategory);
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kScriptListCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kScriptListCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C",
            kScriptListCategory);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kScriptListCategory);
  AddAction(kActionScriptSource, L"ECA_SOURCE_SEL", L"Source...",
            [this](TQRBECAction* sender) { OnSourceSelect(sender); }, L"", kScriptListCategory);
  AddAction(kActionScriptVerify, L"ECA_VERIFY", L"Verify", [this](TQRBECAction* sender) { OnVerify(sender); },
            L"", kScriptListCategory);
  AddAction(kActionScriptVerifyOverride, L"ECA_VERIFY_OVERRIDE", L"Verify (QRB)",
            [this](TQRBECAction* sender) { OnVerifyOverride(sender); }, L"", kScriptListCategory);
}

void TEditControllerScript::SortByOptions() {
  if (Bo_ns::IBOBaseVector* vector = GetContextVector(); vector && vector->Size() > 0) vector->RecalcIDs(1);
}

bool TEditControllerScript::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = vector ? context->GetParent() : nullptr;
  auto* logic = parent ? dynamic_cast<Mpd_ns::ILogic*>(parent) : nullptr;
  // Only the logic's own scripts vector.
  if (logic && logic->GetScripts() != vector) logic = nullptr;
  Mpd_ns::IMPObject* logicObject = logic ? logic->AsMPO() : nullptr;
  const auto maxScripts =
      static_cast<std::uint32_t>(std::max(0, logicObject ? logicObject->GetConst(L"RESOURCE.MAX_SCRIPTS") : 0));
  const auto maxLength = static_cast<std::uint32_t>(
      std::max(0, logicObject ? logicObject->GetConst(L"RESOURCE.MAX_SCRIPT_LENGTH") : 0));
  const bool changed = vector != scripts_ || logic != logic_ || maxScripts != maxScripts_ ||
                       maxLength != maxScriptLength_;
  scripts_ = vector;
  logic_ = logic;
  maxScripts_ = maxScripts;
  maxScriptLength_ = maxLength;
  if (changed) PrimePasteState(*this);
  return changed;
}

void TEditControllerScript::OnAdd(TQRBECAction*) {
  if (scripts_ && scripts_->Size() < maxScripts_) ExecuteAction(1, nullptr);
  else Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgMaxScripts, L"");
}

bool TEditControllerScript::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                                       bool& refresh) {
  // A direct Add or Paste keeps to the limit as the enabled state does.
  if ((actionID == 1 && !(scripts_ && scripts_->Size() < maxScripts_)) || (actionID == 4 && !PasteFits())) {
    handled = true;
    return false;
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

void TEditControllerScript::OnSourceSelect(TQRBECAction*) {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  Bo_ns::IQRBPropertyManager* properties = ScriptPropertiesOf(first);
  if (!properties || !logicFrame_) return;
  Bo_ns::IQRBClass* value = properties->GetPropertyObject(L"Source", false);
  auto* source = value ? dynamic_cast<Mpd_ns::TLogicID*>(value) : nullptr;
  Mpd_ns::IBaseDevice* device = ScriptListDeviceOf(logic_);
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  const std::uint32_t deviceID = deviceObject && deviceObject->AsBO() ? deviceObject->AsBO()->GetID() : 0;
  logicFrame_->Setup(deviceID, logicDestination_, 0, source);
  logicFrame_->ShowPopupForm();
}

std::int32_t TEditControllerScript::RateAnswer(const std::wstring& answer) {
  const std::wstring upper = Platform::ToUpper(answer);
  std::int32_t rating = -1;
  for (const TScriptKeyword& entry : kScriptKeywords)
    if (upper.find(Platform::ToUpper(entry.keyword)) != std::wstring::npos) rating = std::max(rating, entry.level);
  // An answer without any keyword does not show that the test function ran.
  return rating < 0 ? 3 : rating;
}

std::string TEditControllerScript::BuildTestText(const std::wstring& script) {
  const std::wstring text =
      L"<?php\nfunction qrb_test_function()\n{\n" + script + L"\n error_log(\"OK\", 0);\n}\n?>";
  std::string bytes;
  Qrbutil_ns::UnicodeToAnsi1252(bytes, text);
  for (char& c : bytes)
    if (c == '\r') c = ' ';
  return bytes;
}

std::int32_t TEditControllerScript::VerifyScript(Bo_ns::IQRBEditObject* script, std::wstring& answer) {
  answer.clear();
  Bo_ns::IQRBPropertyManager* properties = ScriptPropertiesOf(script);
  if (!properties || !properties->HasProperty(L"Script", false)) return 3;
  const std::wstring text = properties->GetPropertyText(L"Script", nullptr, L"");
  // The length in characters: one byte each in the 8-bit text that is sent.
  if (text.size() >= maxScriptLength_) {
    answer = Platform::FormatW(L"Script exeeds maximum size of %d bytes!", static_cast<int>(maxScriptLength_));
    return 4;
  }
  if (!onVerifyRun_) return 3;
  if (!onVerifyRun_(this, BuildTestText(text), answer)) return 2;
  if (answer.empty()) {
    answer = L"Device returned no result";
    return 3;
  }
  return RateAnswer(answer);
}

void TEditControllerScript::OnVerify(TQRBECAction*) {
  if (GetEditMode() != cmEdit || !onVerifyBegin_) return;
  std::wstring error;
  if (!onVerifyBegin_(this, error)) {
    // A begin that chose no device has nothing to tell.
    if (!error.empty()) Qrbinfo_ns::InfoFormatter().ShowMessageBox(kMsgScriptError, error, L"");
    return;
  }
  Bo_ns::TObjectsList selected;
  CopyObjectList(GetSelectedList(), selected);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool changed = false;
  for (auto it = selected.Begin(); it != selected.End(); ++it) {
    Bo_ns::IQRBEditObject* script = it->TryGetEditObject();
    Bo_ns::IQRBPropertyManager* properties = ScriptPropertiesOf(script);
    if (!properties) continue;
    std::wstring answer;
    const std::int32_t rating = VerifyScript(script, answer);
    const std::uint8_t tested = rating <= 1 ? 1 : 0;
    if (properties->GetPropertyUInt8(L"Tested", true) != tested) {
      properties->SetPropertyUInt8(L"Tested", tested);
      changed = true;
    }
    if (properties->GetPropertyText(L"Status", nullptr, L"") != answer) {
      properties->SetPropertyText(L"Status", answer);
      changed = true;
    }
    if (IVisualizer* visualizer = GetVisualizer()) visualizer->UpdateView(this);
  }
  if (undo) undo->EndEdit(L"Verify Script");
  if (onVerifyEnd_) onVerifyEnd_(this);
  if (changed) {
    SetState(1, true);
    UpdateObjectsList();
  }
}

void TEditControllerScript::OnVerifyOverride(TQRBECAction*) {
  if (GetEditMode() != cmEdit) return;
  Bo_ns::TObjectsList selected;
  CopyObjectList(GetSelectedList(), selected);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool changed = false;
  for (auto it = selected.Begin(); it != selected.End(); ++it) {
    Bo_ns::IQRBPropertyManager* properties = ScriptPropertiesOf(it->TryGetEditObject());
    if (!properties) continue;
    if (properties->GetPropertyUInt8(L"Tested", true) != 1) {
      properties->SetPropertyUInt8(L"Tested", 1);
      changed = true;
    }
    if (properties->GetPropertyText(L"Status", nullptr, L"") != L"OK") {
      properties->SetPropertyText(L"Status", L"OK");
      changed = true;
    }
  }
  if (undo) undo->EndEdit(L"Verify Script");
  if (changed) UpdateObjectsList();
}

}  // namespace Qrbobjedit
