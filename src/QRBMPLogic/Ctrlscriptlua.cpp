/*
 * Runs the editor of a logic's Lua script. The typed text lives in edited_ with the flag
 * modified_, while the script object holds the saved text in "Script" and a parked draft in
 * "ScriptTmp". InitContext loads these for a new context, the SetText overloads take the typing,
 * and EditedText decides which text counts; Save and Send both take theirs from it. Leaving edit
 * mode parks a modified text as the draft, which the next InitContext picks up again as modified.
 */
#include "QRBMPLogic/Ctrlscriptlua.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/Ctrlscript.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/StrUtils.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kScriptLUACategory = L"EditController";

TQRBEditControllerBase* CreateScriptLUAEditor(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerScriptLUA(container, init);
}

// Null in gives null out, so callers can pass script_ without testing it first.
Mpd_ns::IMPObject* ScriptLUAObject(Mpd_ns::IScriptLUA* script) { return script ? script->AsMPO() : nullptr; }

}  // namespace

bool RegisterScriptLUAController() {
  return RegisterControllerClass(kCtrlTypeScriptLUA, &CreateScriptLUAEditor);
}

namespace {
// The initialiser makes the registration during static initialisation; the constructor names the
// constant only so that it counts as used.
const bool scriptLUARegistered = RegisterScriptLUAController();
}  // namespace

// The nearest match wins: a script answers itself, a trigger climbs to its script, and a device is
// asked for its logic and from there for the script.
Bo_ns::IBlockObject* ScriptLUAContextOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent()) {
    if (dynamic_cast<Mpd_ns::IScriptLUA*>(at)) return at;
    auto* logic = dynamic_cast<Mpd_ns::TLogic*>(at);
    if (!logic)
      if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(at)) logic = dynamic_cast<Mpd_ns::TLogic*>(device->GetLogic());
    // A logic without a script ends the search with null; the climb does not go on to an outer
    // object.
    if (logic) {
      Mpd_ns::IMPObject* script = logic->GetScriptLUA();
      return script ? script->AsBO() : nullptr;
    }
  }
  return nullptr;
}

TEditControllerScriptLUA::TEditControllerScriptLUA(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)scriptLUARegistered;
  // Added to the set the base constructor left, so the inherited actions stay supported.
  SupportedActionsRef() |= TECActionIDs{kActionScriptLUASave, kActionScriptLUASend};
}

TEditControllerScriptLUA::~TEditControllerScriptLUA() = default;

// The controller owns the client and hands out the same one on every later call; callers must not
// delete it.
TQRBCommunicationClient* TEditControllerScriptLUA::GetCommClient() {
  // Made at the first send: a frame that is only looked at connects to no server.
  if (!client_) {
    client_ = std::make_unique<TQRBCommunicationClient>(nullptr, false);
    client_->SetDeviceGeneration(dgLM9900);
    client_->SetTimerInterval(20);
  }
  return client_.get();
}

void* TEditControllerScriptLUA::GetInterface(const Platform::Guid& id) {
  // The result is an untyped pointer and the class has several bases, so each interface is cast to
  // its own base before it is returned. Without the cast the caller would read the wrong part of
  // the object.
  if (id == IID_IQRBEC_Text) return static_cast<IQRBEC_Text*>(this);
  if (id == IID_IQRBECTextProvider) return static_cast<IQRBECTextProvider*>(this);
  return TEditControllerMPBOBase::GetInterface(id);
}

// Null without a script; the other methods use this as their test for whether there is anything to
// edit.
Bo_ns::IQRBPropertyManager* TEditControllerScriptLUA::ScriptProperties() {
  Mpd_ns::IMPObject* object = ScriptLUAObject(script_);
  return object ? object->AsPM() : nullptr;
}

std::wstring TEditControllerScriptLUA::GetText(std::int32_t kind) {
  Bo_ns::IQRBPropertyManager* properties = ScriptProperties();
  switch (kind) {
    case 0: {
      // An editor with no text shows the saved script; the edited text itself stays empty.
      std::wstring text = EditedText();
      if (text.empty() && properties) text = properties->GetPropertyText(L"Script", nullptr, L"");
      return text;
    }
    case 1: return properties ? properties->GetPropertyText(L"ErrorMsg", nullptr, L"") : std::wstring();
    default: return std::wstring();
  }
}

std::wstring TEditControllerScriptLUA::EditedText() {
  Bo_ns::IQRBPropertyManager* properties = ScriptProperties();
  // An unchanged text is the saved one as it stands now: a trigger's new logic ID rewrites the
  // saved script's table, and a later Save of the text as it was would lose it.
  // A modified text is the typed one, also when it is empty.
  if (properties && !modified_) return properties->GetPropertyText(L"Script", nullptr, L"");
  return edited_;
}

// The flag is only raised here, never lowered: with "a" saved, typing "ab" sets it and typing back
// to "a" leaves it set until Save or InitContext. Loading replaces edited_ but leaves the flag as
// it was.
bool TEditControllerScriptLUA::SetText(const std::wstring& text, bool loading) {
  Bo_ns::IQRBPropertyManager* properties = ScriptProperties();
  if (!properties) return false;
  if (!loading && text != properties->GetPropertyText(L"Script", nullptr, L"")) modified_ = true;
  edited_ = text;
  return modified_;
}

void TEditControllerScriptLUA::SetText(const std::wstring& text, std::int32_t tag) {
  // The bool argument picks the other overload; an integer there would select this one again and
  // recurse without end.
  if (tag == 0) SetText(text, false);
}

bool TEditControllerScriptLUA::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // Save needs an edit, while Send needs only a text that is not empty, saved or not.
    // OnActionEnabled has the last word on both and can turn the answer either way.
    case kActionScriptLUASave: enabled = script_ && modified_; break;
    case kActionScriptLUASend: enabled = script_ && !EditedText().empty(); break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

void TEditControllerScriptLUA::DoCreateActions() {
  // Save goes through ExecuteAction and its id is handled in DoOnAction; Send is called directly,
  // and DoOnAction leaves its id to the base class.
  AddAction(kActionScriptLUASave, L"ECA_SCRIPTLUA_SAVE", L"Save",
            [this](TQRBECAction*) { ExecuteAction(kActionScriptLUASave, nullptr); }, L"", kScriptLUACategory);
  AddAction(kActionScriptLUASend, L"ECA_SCRIPTLUA_SEND", L"Send", [this](TQRBECAction*) { Send(); }, L"",
            kScriptLUACategory);
}

bool TEditControllerScriptLUA::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  out = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  // The base class may find an object around the script, such as its device, so what it found is
  // translated to the script itself.
  out = ScriptLUAContextOf(found);
  return out != nullptr;
}

bool TEditControllerScriptLUA::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* script = context ? dynamic_cast<Mpd_ns::IScriptLUA*>(context) : nullptr;
  // Only tells whether the script is another one; the text below is reloaded even when it is the
  // same.
  const bool changed = script != script_;
  script_ = script;
  if (Bo_ns::IQRBPropertyManager* properties = ScriptProperties()) {
    // A draft takes precedence over the saved text: "x=2" in "ScriptTmp" and "x=1" in "Script"
    // load "x=2" as modified, while an empty draft loads "x=1" as unmodified.
    edited_ = properties->GetPropertyText(L"ScriptTmp", nullptr, L"");
    modified_ = !edited_.empty();
    if (edited_.empty()) edited_ = properties->GetPropertyText(L"Script", nullptr, L"");
  } else {
    edited_.clear();
    modified_ = false;
  }
  return changed;
}

void TEditControllerScriptLUA::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // After a context change with nothing selected the script is selected.
  OptionsRef().Include(eco_AutoSelect);
}

void TEditControllerScriptLUA::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, std::uint16_t level) {
  // Only the top level gets an entry, so the script has no children in this list.
  if (level != 0 || !script_ || !list) return;
  script_->ParseScript();
  Mpd_ns::IMPObject* object = ScriptLUAObject(script_);
  if (Bo_ns::IQRBEditObject* element = object ? object->AsEO() : nullptr) list->Add(Bo_ns::TListObject(element));
}

void TEditControllerScriptLUA::Save() {
  Bo_ns::IQRBPropertyManager* properties = ScriptProperties();
  Mpd_ns::IMPObject* object = ScriptLUAObject(script_);
  Bo_ns::IQRBEditObject* element = object ? object->AsEO() : nullptr;
  if (!properties) return;
  // A text longer than a script holds is not cut: nothing is saved, and the editor keeps it.
  if (EditedText().size() > Mpd_ns::kScriptLUAMaxLength) {
    Qrbinfo_ns::InfoFormatter().ShowMessageBox(
        kMsgScriptError,
        Platform::FormatW(L"The script has %u characters; a script holds at most %u. Nothing was saved.",
                          static_cast<unsigned>(EditedText().size()),
                          static_cast<unsigned>(Mpd_ns::kScriptLUAMaxLength)),
        L"O");
    return;
  }
  TECGUILockScope lock(*this);
  // The script is taken out of the selection while its text and triggers change, and selected
  // again after the list is rebuilt.
  if (element) Deselect(element, true);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  // Must run while modified_ is still set: with the flag cleared, EditedText would return the old
  // "Script" and the typed text would be lost.
  properties->SetPropertyText(L"Script", EditedText());
  // The draft is emptied with the save, or the next InitContext would bring it back as an unsaved
  // edit.
  properties->SetPropertyText(L"ScriptTmp", L"");
  // Parsed before EndEdit, so that what parsing changes falls inside the same edit as the new
  // text.
  script_->ParseScript();
  if (undo) undo->EndEdit(L"Save QRB Script");
  modified_ = false;
  UpdateObjectsList();
  if (element) Select(element, true);
}

bool TEditControllerScriptLUA::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                          bool& handled, bool& refresh) {
  if (actionID != kActionScriptLUASave)
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  // The action counts as handled even without a script; only the result tells that nothing was
  // done.
  handled = true;
  if (!script_) return false;
  Save();
  return true;
}

void TEditControllerScriptLUA::DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) {
  // The base class goes first because it gets newMode by reference and may change it; the test
  // below must see the final mode.
  TEditControllerMPBOBase::DoEditModeChange(newMode, oldMode);
  // Leaving the editor keeps an unsaved text, to be shown again as modified.
  if (oldMode == cmEdit && newMode == cmOff && modified_)
    if (Bo_ns::IQRBPropertyManager* properties = ScriptProperties())
      properties->SetPropertyText(L"ScriptTmp", edited_);
}

void TEditControllerScriptLUA::DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                                                     std::uint32_t actionID, std::uint32_t state,
                                                     TQRBEditCtrlDragObject* parameters) {
  if (actionID == 58 && state == 3) UpdateGUI(true);
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

bool TEditControllerScriptLUA::SetEnabled(bool on) {
  Bo_ns::IQRBPropertyManager* properties = ScriptProperties();
  // An unchanged state writes nothing. A script without the property already counts as enabled, so
  // switching it on leaves the property absent.
  if (!properties || IsEnabled() == on) return false;
  properties->SetPropertyUInt32(L"Enabled", on ? 1u : 0u);
  return true;
}

bool TEditControllerScriptLUA::SetScriptEnabled(bool on) {
  // Tested before the edit is opened, so that a switch already in the wanted position leaves no
  // empty undo step.
  if (!ScriptProperties() || IsEnabled() == on) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) {
    undo->BeginEdit();
    // "Enabled" is a bit of the script's options, which the edit does not save by itself.
    if (Mpd_ns::IMPObject* object = ScriptLUAObject(script_)) undo->SaveObject(object->AsBO(), L"QRB Script", L"Enabled", L"");
  }
  const bool changed = SetEnabled(on);
  if (undo) undo->EndEdit(on ? L"Enable QRB Script" : L"Disable QRB Script");
  return changed;
}

bool TEditControllerScriptLUA::IsEnabled() {
  Bo_ns::IQRBPropertyManager* properties = ScriptProperties();
  if (!properties) return false;
  if (!properties->HasProperty(L"Enabled", false)) return true;
  return properties->GetPropertyUInt32(L"Enabled", true) != 0;
}

// Sends what EditedText gives, so an unsaved edit can be tried on the device without being written
// to "Script".
void TEditControllerScriptLUA::Send() {
  Mpd_ns::IMPObject* object = ScriptLUAObject(script_);
  if (!object || EditedText().empty()) return;
  Qrbcslib_ns::TDeviceAddr address;
  Mpd_ns::IMPProject* project = object->GetProject();
  Mpd_ns::IBaseDevice* device = object->GetDevice();
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  // A missing project or device leaves 0 in the address, which the dialog is then opened with.
  address.PID = project ? project->GetProjectIDNumber() : 0;
  address.DID = deviceObject && deviceObject->AsBO() ? deviceObject->AsBO()->GetID() : 0;
  TQRBCommunicationClient* client = GetCommClient();
  // Only a chosen device is sent to: a cancelled dialog, or none shown, ends here.
  if (client->ShowConnectionDialog(address, false) != 1) return;
  std::wstring error;
  if (!client->OpenConnection(address)) {
    error = L"Could not open connection!";
  } else {
    Platform::MemoryStream stream;
    std::string bytes;
    // The device gets 8-bit text in code page 1252, not the wide characters of the editor.
    Qrbutil_ns::UnicodeToAnsi1252(bytes, EditedText());
    if (!bytes.empty() && stream.Write(bytes.data(), bytes.size()) != bytes.size()) {
      error = L"Could not prepare script for transfer!";
    } else {
      // Writing left the position at the end; it is set back so that the transfer starts at the
      // first byte.
      stream.Seek(0, Platform::SeekOrigin::Begin);
      if (client->SendFile(stream, kScriptLUADeviceFile) != 0) error = L"Could not transfer script!";
    }
    // Reached after every successful open, also when preparing or transferring failed; a failed
    // open has nothing to close.
    client->CloseConnection();
  }
  // The failures above only fill the text, so the message box appears once the connection is
  // closed and does not hold it open.
  if (!error.empty()) Qrbinfo_ns::InfoFormatter().ShowMessageBox(kMsgScriptError, error, L"");
}

}  // namespace Qrbobjedit
