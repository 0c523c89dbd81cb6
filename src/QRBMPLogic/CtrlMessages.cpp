/*
 * Lists a project's stored findings and its devices' hardware-fitting results as rows and moves
 * ticked findings into the project history. FillChildList builds the rows from the context
 * project. A tick is a property on the stored result info, so it outlives a rebuild, while
 * markedCount_ is a running total recounted there and adjusted by SetCheckState and
 * MarkAllForArchive. For the archive action, DoOnNotifyActionState must first put the ticked rows
 * into the parameters; DoOnAction then hands them to MoveToArchive. Application messages set or
 * drop the context and refresh the rows.
 */
#include "QRBMPLogic/CtrlMessages.h"

#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

// Name of the property that holds the tick. Its presence also tells a stored message from a
// fitting row, which never gets it.
constexpr const wchar_t* kMessagesMark = L"MSGS_MV2ACRHIV";
constexpr const wchar_t* kMessagesFitValue = L"MSGS_HWFIT_RESULT_VALUE";
constexpr const wchar_t* kMessagesFitCode = L"MSGS_HWFIT_RESULT_CODE";
// The data operation type given to fitting rows. FormatMessageText tests for 0 and 1 only, so 16
// takes the remaining branch in both places.
constexpr std::int32_t kMessagesFitKind = 16;

TQRBEditControllerBase* CreateMessagesController(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerMessages(container, init);
}

// Both objects are static because the description is given the address of the type, and the same
// description serves every info that receives the property.
Bo_ns::TQRBPropertyInfoTypesEx& MessagesMarkDescription() {
  static Bo_ns::ttyp type(Bo_ns::VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{1});
  static Bo_ns::TQRBPropertyInfoTypesEx description(kMessagesMark, &type, &Bo_ns::tstorValue,
                                                    &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  return description;
}

// Any name other than the value's yields the code description, so callers must pass one of the two
// fitting names.
Bo_ns::TQRBPropertyInfoTypesEx& MessagesUIntDescription(const wchar_t* name) {
  static Bo_ns::TQRBPropertyInfoTypesEx value(kMessagesFitValue, &Bo_ns::ttypUInt32, &Bo_ns::tstorValue,
                                              &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  static Bo_ns::TQRBPropertyInfoTypesEx code(kMessagesFitCode, &Bo_ns::ttypUInt32, &Bo_ns::tstorValue,
                                             &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  return std::wstring(name) == kMessagesFitValue ? value : code;
}

Bo_ns::IQRBResultInfo* MessagesInfoOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Bo_ns::IQRBResultInfo*>(element) : nullptr;
}

// Walks from the project to the vector that holds its result infos. Any missing link, a null
// project included, gives null, which callers must check.
Bo_ns::IBOBaseVector* MessagesStoreOf(Mpd_ns::IMPProject* project) {
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  Bo_ns::IQRBResultInfos* infos = extra ? extra->GetResultInfos() : nullptr;
  Bo_ns::IBaseObjectVector* vector = infos ? infos->GetVector() : nullptr;
  return vector ? vector->GetBOBaseVector() : nullptr;
}

// HasProperty is asked before the value is read, because fitting rows do not have the property;
// they count as not ticked, as does a null info.
bool MessagesMarked(Bo_ns::IQRBResultInfo* info) {
  Bo_ns::IQRBPropertyManager* pm = info ? info->AsPM() : nullptr;
  return pm && pm->HasProperty(kMessagesMark, false) && pm->GetPropertyUInt8(kMessagesMark) != 0;
}

// Resolves the object a finding refers to. The result is null when there is no reference, when it
// leads to no object, or when that object is not an IMPObject; callers treat all three as a
// finding without an object.
Mpd_ns::IMPObject* MessagesDataObject(Bo_ns::IQRBResultInfo* info) {
  Bo_ns::IUIDAuto* reference = info ? info->GetUIDAuto() : nullptr;
  Bo_ns::IBlockObject* object = reference ? reference->GetObject() : nullptr;
  return object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
}

// The names are padded to six characters so that the time after them starts in the same column.
// Values above 5 are clamped: severity 9 reads entry 5, "DEBUG ".
const wchar_t* MessagesSeverityName(std::uint8_t severity) {
  static const wchar_t* const names[] = {L"COMMON", L"CRIT  ", L"ERROR ", L"WARN  ", L"INFO  ", L"DEBUG "};
  return names[std::min<std::uint8_t>(severity, 5)];
}

// ctime's text in the C locale, its closing line break a blank.
std::wstring MessagesTimeText(std::uint32_t seconds) {
  const time_t when = static_cast<time_t>(seconds);
  struct tm local {};
  // asctime_r needs at least 26 bytes. The _r variants write into these local buffers instead of
  // static ones shared with other callers.
  char text[64] = {};
  if (!localtime_r(&when, &local) || !asctime_r(&local, text)) return L"??? ";
  std::wstring result(text, text + std::char_traits<char>::length(text));
  if (!result.empty() && result.back() == L'\n') result.back() = L' ';
  return result;
}

// Splits at every line break and keeps empty pieces, so "a\n" gives "a" and "". There is always
// one line more than there are breaks, which is the count DoGetNodeHeight uses for the row height.
std::vector<std::wstring> MessagesLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L'\n', start);
    lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

bool RegisterMessagesController() { return RegisterControllerClass(kCtrlTypeMessages, &CreateMessagesController); }

namespace {
// Registers the controller class while this unit's static objects are initialised. The constructor
// mentions the flag only to keep it referenced.
const bool messagesRegistered = RegisterMessagesController();
}  // namespace

TEditControllerMessages::TEditControllerMessages(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)messagesRegistered;
  SupportedActionsRef().Include(kMessagesActionMoveToArchive);
  // The undo actions are read into a local set, extended and set back, so the actions the base
  // class put there stay in it.
  TECActionIDs undo = GetUndoActions();
  undo.Include(kMessagesActionMoveToArchive);
  SetUndoActions(undo);
  // Followed for the controller's whole life, with or without a context, because the end of a
  // project change is what gives the list its context back.
  Dispatch(kMessagesMsgProjectChange, true);
}

TEditControllerMessages::~TEditControllerMessages() {
  Dispatch(kMessagesMsgProjectChange, false);
  // The two notices are tied to a context, so they are only taken back if InitContext last
  // switched them on.
  if (noticesRegistered_) {
    Dispatch(kMessagesMsgDataFixed, false);
    Dispatch(kMessagesMsgAppNotice, false);
  }
}

// Switches the delivery of one application message to this controller's window on or off. Without
// an application or a window handle it does nothing.
void TEditControllerMessages::Dispatch(std::uint32_t message, bool on) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle());
  if (app && window) app->SetMessageDispatching(message, window, on, false);
}

Mpd_ns::IMPProject* TEditControllerMessages::Project() {
  Bo_ns::IBlockObject* context = GetContext();
  return context ? dynamic_cast<Mpd_ns::IMPProject*>(context) : nullptr;
}

// Offers the application's active project as the context. Without one, out is set to null and the
// result is false; DoHandleECMsg ignores the result and relies on out being written in both cases.
bool TEditControllerMessages::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::IMPProject* project = app ? app->GetActiveProject() : nullptr;
  out = project ? project->AsMPO()->AsBO() : nullptr;
  return out != nullptr;
}

bool TEditControllerMessages::InitContext(TQRBEditControllerBase*) {
  const bool want = GetContext() != nullptr;
  // Acts only when the presence of a context changes. Going from one project straight to another
  // keeps the registrations, so each notice is switched on once and off once.
  if (want != noticesRegistered_) {
    Dispatch(kMessagesMsgAppNotice, want);
    Dispatch(kMessagesMsgDataFixed, want);
    noticesRegistered_ = want;
  }
  return true;
}

bool TEditControllerMessages::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID != kMessagesActionMoveToArchive)
    return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  // The action works on the marked rows, whatever the parameters' selection holds.
  Bo_ns::TObjectsList* list = GetRootList();
  bool enabled = false;
  // Stops at the first ticked row, as one is enough. A missing root list leaves the action
  // disabled.
  for (std::uint32_t i = 0; list && !enabled && i < list->Count(); ++i)
    enabled = MessagesMarked(MessagesInfoOf(list->GetItem(i).TryGetEditObject()));
  // The handler receives the computed state and has the last word, so it can turn the result
  // either way.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

void TEditControllerMessages::DoOnNotifyActionState(TQRBEditControllerBase*, TQRBEditControllerBase* sender,
                                                    std::uint32_t actionID, std::uint32_t state,
                                                    TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return;
  // Only this controller's own archive action is prepared here. On enter the sources become
  // exactly the ticked rows, which MoveToArchive then reads; on done they are emptied so that no
  // row pointer stays in the parameters.
  if (sender == this && actionID == kMessagesActionMoveToArchive) {
    if (state == eatActionEnter) {
      // The action works on the ticked messages, whatever is selected.
      parameters->ClearSrcObjects();
      if (Bo_ns::TObjectsList* rows = GetRootList())
        for (std::uint32_t i = 0; i < rows->Count(); ++i) {
          Bo_ns::TListObject& row = rows->GetItem(i);
          if (MessagesMarked(MessagesInfoOf(row.TryGetEditObject())))
            parameters->AddSrcObject(row.TryGetEditObject(), false, &row);
        }
    } else if (state == eatActionDone) {
      parameters->ClearSrcObjects();
    }
    return;
  }
  // When another controller runs action 7, the list hibernates on enter and wakes up on done. The
  // same action sent by this controller is left alone.
  if (sender != this && actionID == 7) {
    if (state == eatActionEnter) Hibernate();
    else if (state == eatActionDone) WakeUp(sender);
  }
}

// Builds the row text in order. With severity 2, device PLC_1, object Motor, property Speed and
// operation type 0 it gives "ERROR ", a blank, the time with its closing blank, then
// "PLC_1.Motor.Speed - " and the message. Any other operation type drops the property:
// "PLC_1.Motor - " and the message.
std::wstring TEditControllerMessages::FormatMessageText(Bo_ns::IQRBResultInfo* info) {
  if (!info) return L"<NO message data>";
  std::wstring text = MessagesSeverityName(info->GetSeverity());
  text += L' ';
  text += MessagesTimeText(info->GetTimeStamp());
  // Asks without a formatter, because this function is itself the formatter that GetElementText
  // hands to GetMessage.
  const std::wstring body = info->GetMessage(nullptr);
  std::wstring own;
  if (Mpd_ns::IMPObject* object = MessagesDataObject(info)) {
    if (Mpd_ns::IBaseDevice* device = object->GetDevice())
      text += device->AsMPO()->AsEO()->GetName() + L".";
    own = object->AsEO()->GetName();
  }
  if (MessagesDataObject(info)) {
    if (info->GetDataOpType() == 0)
      text += own + L"." + info->GetPropertyName() + L" - " + body;
    else
      text += own + L" - " + body;
  } else if (info->GetDataOpType() == 1) {
    text += body;
  } else {
    text += Bo_ns::FormatResultInfo(info);
  }
  return text;
}

std::wstring TEditControllerMessages::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (column != 1) return std::wstring();
  Bo_ns::IQRBResultInfo* info = MessagesInfoOf(element);
  // Built once, then kept by the result info.
  return info ? info->GetMessage(&FormatMessageText) : L"<NO message data>";
}

// The larger of text height and check indicator, so the tick fits into a one-line row. Without a
// canvas the indicator height alone decides.
std::int32_t TEditControllerMessages::LineHeight(IElementCanvas* canvas) {
  const std::int32_t text = canvas ? canvas->TextHeight(L"A") : 0;
  return std::max(text, indicatorHeight_);
}

// Every line takes the line height plus 4, and a text of several lines gets 5 more. With a line
// height of 16, one line gives 20 and two lines give 2 * 20 + 5 = 45.
void TEditControllerMessages::DoGetNodeHeight(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas,
                                              std::int32_t& height) {
  const std::wstring text = GetElementText(element, 1);
  const std::int32_t lines = 1 + static_cast<std::int32_t>(std::count(text.begin(), text.end(), L'\n'));
  height = lines * (LineHeight(canvas) + 4) + (lines > 1 ? 5 : 0);
}

void TEditControllerMessages::DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas,
                                            std::int32_t column, const std::wstring&, const TECRect& rect,
                                            bool& defaultDraw) {
  if (column != 1 || !canvas) return;
  // Must be the same step as in DoGetNodeHeight, otherwise the last lines would fall outside the
  // row. With a line height of 16 the lines start 2 and 22 below the top of the cell.
  const std::int32_t step = LineHeight(canvas) + 4;
  std::int32_t top = rect.top;
  for (const std::wstring& line : MessagesLines(GetElementText(element, 1))) {
    canvas->TextOut(rect.left + 2, top + 2, line);
    top += step;
  }
  // Cleared only after the text has been drawn here. The early return for other columns or a
  // missing canvas leaves the flag as the caller set it.
  defaultDraw = false;
}

// Hides a finding only when its object belongs to a device whose WizType property is 1. A finding
// without object, device or that property stays visible.
bool TEditControllerMessages::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::IMPObject* object = MessagesDataObject(MessagesInfoOf(element));
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
  Bo_ns::IQRBPropertyManager* pm = device ? device->AsMPO()->AsPM() : nullptr;
  return !(pm && pm->HasProperty(L"WizType", false) && pm->GetPropertyUInt8(L"WizType") == 1);
}

// FillChildList adds the mark property to each stored message it lists, so those rows report 2 and
// the fitting rows 0.
std::int32_t TEditControllerMessages::GetElementCheckType(Bo_ns::IQRBEditObject* element) {
  Bo_ns::IQRBResultInfo* info = MessagesInfoOf(element);
  return info && info->AsPM()->HasProperty(kMessagesMark, false) ? 2 : 0;
}

std::int32_t TEditControllerMessages::GetElementCheckState(Bo_ns::IQRBEditObject* element) {
  return MessagesMarked(MessagesInfoOf(element)) ? 2 : 0;
}

// Only 2 ticks; any other state clears. The count moves by the flags that really change: with
// three stored messages selected and one already ticked, state 2 adds 2. The selection handler is
// called even if nothing changed.
void TEditControllerMessages::SetCheckState(std::int32_t state) {
  const bool on = state == 2;
  Bo_ns::TObjectsList& selected = GetSelectedList();
  for (std::uint32_t i = 0; i < selected.Count(); ++i) {
    Bo_ns::IQRBResultInfo* info = MessagesInfoOf(selected.GetItem(i).TryGetEditObject());
    // Only a flag that changes moves the count; fitting rows carry no flag.
    if (!info || !info->AsPM()->HasProperty(kMessagesMark, false) || MessagesMarked(info) == on) continue;
    info->AsPM()->SetPropertyUInt8(kMessagesMark, on ? 1 : 0);
    markedCount_ += on ? 1 : -1;
  }
  if (FOnMultiSelect) FOnMultiSelect(selected);
  UpdateGUI(true);
}

// The message carries the new check state in wParam, with the meaning SetCheckState gives it.
void TEditControllerMessages::DoVisualizerMessage(Platform::WParam wParam) {
  SetCheckState(static_cast<std::int32_t>(wParam));
}

std::uint32_t TEditControllerMessages::GetMessageCount(bool marked) {
  // Answers from the running total without a scan, and never below zero. The total without marked
  // comes from the store, so fitting rows are not counted.
  if (marked) return static_cast<std::uint32_t>(std::max(markedCount_, 0));
  Bo_ns::IBOBaseVector* store = MessagesStoreOf(Project());
  return store ? store->Size() : 0;
}

// Works on the store and not on the rows, so it also reaches messages the list does not show. With
// 5 stored messages and 2 ticked, true raises the count to 5 and returns true; a second call finds
// it at 5 and returns false without calling the handler.
bool TEditControllerMessages::MarkAllForArchive(bool flag) {
  Bo_ns::IBOBaseVector* store = MessagesStoreOf(Project());
  if (!store) return false;
  const std::int32_t before = markedCount_;
  LockGUI();
  for (std::uint32_t i = 0; i < store->Size(); ++i)
    if (auto* info = dynamic_cast<Bo_ns::IQRBResultInfo*>(store->GetByIndex(i))) {
      // The property is added where it is missing, since a message that FillChildList has not met
      // yet does not have it and the value is set right after.
      if (!info->AsPM()->HasProperty(kMessagesMark, false))
        info->AsPM()->AddProperty(MessagesMarkDescription(), Bo_ns::PROP_GROUP_FIXED_NAME);
      info->AsPM()->SetPropertyUInt8(kMessagesMark, flag ? 1 : 0);
    }
  markedCount_ = flag ? static_cast<std::int32_t>(store->Size()) : 0;
  UnlockGUI();
  UpdateGUI(true);
  if (markedCount_ != before && FOnMultiSelect) FOnMultiSelect(GetSelectedList());
  return markedCount_ != before;
}

void TEditControllerMessages::DoCreateActions() {
  AddAction(kMessagesActionMoveToArchive, L"ECA_MSGS_MOVE2ARCHIVE", L"Move to Archive",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", L"");
}

std::wstring TEditControllerMessages::GetActionName(std::uint32_t actionID) {
  if (actionID == kMessagesActionMoveToArchive) return L"Move message to archive";
  return TEditControllerMPBOBase::GetActionName(actionID);
}

Bo_ns::IBlockObject* TEditControllerMessages::GetUndoObject(std::uint32_t actionID) {
  // The archiving saves the diary and the store itself, in that order.
  if (actionID == kMessagesActionMoveToArchive) return nullptr;
  return TEditControllerMPBOBase::GetUndoObject(actionID);
}

bool TEditControllerMessages::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                         bool& handled, bool& refresh) {
  if (actionID != kMessagesActionMoveToArchive)
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  // Set before the outcome is known: a move that fails still counts as handled, and its result is
  // returned separately.
  handled = true;
  return MoveToArchive(parameters);
}

// Writes one history entry for each source message, then takes the message out of the store. It
// returns false, with nothing changed, when there is no project, no parameters or no result info
// among the sources; otherwise every message yields an entry.
bool TEditControllerMessages::MoveToArchive(TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IMPProject* project = Project();
  if (!project || !parameters || parameters->SrcObjects().Count() == 0) return false;
  Bo_ns::IBOBaseVector* store = MessagesStoreOf(project);
  Bo_ns::TUndoManager* undo = project->GetUndoManager();
  // The infos are collected before the lists are cleared, because the source objects were added
  // with pointers to the list's rows.
  std::vector<Bo_ns::IQRBResultInfo*> infos;
  for (std::uint32_t i = 0; i < parameters->SrcObjects().Count(); ++i)
    if (Bo_ns::IQRBResultInfo* info = MessagesInfoOf(parameters->SrcObjects().GetItem(i).TryGetEditObject()))
      infos.push_back(info);
  if (infos.empty()) return false;
  // The GUI stays locked until the list is rebuilt. Rows and selection refer to infos that the
  // store is about to delete, so both are emptied first.
  LockGUI();
  ClearObjectLists();
  ClearSelection(true);
  // The diary is saved before its entries come, so that the undo takes them back with the
  // messages' return.
  if (undo)
    if (auto* diary = dynamic_cast<Bo_ns::IBlockObject*>(project->GetHistoryItems()))
      undo->SaveObject(diary, L"Add", L"History", L"");
  bool storeSaved = false;
  bool result = false;
  std::vector<std::wstring> texts;
  // All texts are made up front, while every info is still in the store; the loop below deletes
  // them one after the other.
  for (Bo_ns::IQRBResultInfo* info : infos) texts.push_back(FormatMessageText(info));
  // The project writes the first entry; the others copy its version. The project saves the
  // whole diary in the step for every entry it adds, which the save above already covers.
  Bo_ns::IBOBaseVector* items = project->GetHistoryItems();
  auto* diary = dynamic_cast<Mpd_ns::IMPHistory*>(dynamic_cast<Bo_ns::IBlockObject*>(items));
  Bo_ns::IQRBPropertyManager* firstEntry = nullptr;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    // Null in the first pass, as there is no first entry yet. With three messages, the first goes
    // through AddHistoryMessage and the other two through AddItem with the version copied. If the
    // history cannot be cast or AddItem gives nothing, AddHistoryMessage is used for those as
    // well.
    Mpd_ns::IMPObject* added = firstEntry && diary ? diary->AddItem() : nullptr;
    if (added && added->AsPM()) {
      added->AsPM()->SetPropertyBool(L"Hidden", false);
      added->AsPM()->SetPropertyUInt32(L"MPVersion", firstEntry->GetPropertyUInt32(L"MPVersion"));
      added->AsPM()->SetPropertyText(L"Message", texts[i]);
    } else {
      project->AddHistoryMessage(texts[i], false);
    }
    // A number of its own, so that the undo of the step takes the entry out again.
    if (items && items->Size() > 0) {
      // The entry just written is taken to be the last one in the vector, whichever of the two
      // ways added it.
      Bo_ns::IBlockObject* last = items->GetByIndex(items->Size() - 1);
      if (auto* ids = dynamic_cast<Bo_ns::IIDSpace*>(items)) last->SetID(ids->GetLowestUniqueID(1), 0);
      if (!firstEntry)
        if (auto* entry = dynamic_cast<Mpd_ns::IMPObject*>(last)) firstEntry = entry->AsPM();
    }
    result = true;
    // Looked up again for each message, because every deletion can shift the positions behind it.
    // A message the store does not hold keeps its history entry and is skipped here.
    const std::int32_t index = store ? store->GetIndexOf(infos[i]->AsBO()) : -1;
    if (index < 0) continue;
    // The store is saved once, just before the first deletion, so the undo step holds it complete.
    // If nothing is found to delete, it is not saved at all.
    if (undo && !storeSaved) {
      undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(store), L"Delete", L"ResultInfo moved to archive", L"");
      storeSaved = true;
    }
    store->Delete(static_cast<std::uint32_t>(index));
  }
  // The sources still refer to deleted infos, so they are emptied before the list is rebuilt and
  // the GUI unlocked.
  parameters->ClearSrcObjects();
  UpdateObjectsList();
  UnlockGUI();
  return result;
}

void TEditControllerMessages::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, std::uint16_t level) {
  // The total is counted afresh from the flags on every fill, so changes made to the store in
  // between cannot leave it out of step.
  markedCount_ = 0;
  Mpd_ns::IMPProject* project = Project();
  if (!list || level != 0 || !project) {
    // The handler is told on this path too, so that whoever shows the count sees it fall to zero
    // when the project goes away.
    if (FOnMultiSelect) FOnMultiSelect(GetSelectedList());
    return;
  }
  if (Bo_ns::IBOBaseVector* store = MessagesStoreOf(project))
    for (std::uint32_t i = 0; i < store->Size(); ++i) {
      auto* info = dynamic_cast<Bo_ns::IQRBResultInfo*>(store->GetByIndex(i));
      if (!info) continue;
      // Added only when missing: an existing flag keeps its value, which is how ticks survive a
      // refresh.
      if (!info->AsPM()->HasProperty(kMessagesMark, false))
        info->AsPM()->AddProperty(MessagesMarkDescription(), Bo_ns::PROP_GROUP_FIXED_NAME);
      if (MessagesMarked(info)) ++markedCount_;
      info->GetUIDAuto()->Update();
      Bo_ns::TListObject row(static_cast<std::int32_t>(info->AsBO()->GetID()), L"", 0);
      row.SetEditObject(info->AsEO(), false);
      list->Add(std::move(row));
    }
  Mpd_ns::TMPObjectVec* devices = project->GetAllDevices();
  auto* deviceList = devices ? dynamic_cast<Bo_ns::IBOBaseVector*>(devices) : nullptr;
  for (std::uint32_t d = 0; deviceList && d < deviceList->Size(); ++d) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(deviceList->GetByIndex(d));
    if (!device) continue;
    Bo_ns::TObjectsList results(nullptr, L"HWFIT_MSGS");
    // The fitting results are fetched from each device on every fill and are not put into the
    // project's store, so they show the state at the time of the fill.
    device->GetHWFittingMessages(&results);
    for (std::uint32_t r = 0; r < results.Count(); ++r) {
      const Bo_ns::TListObject& result = results.GetItem(r);
      auto info = std::make_unique<Bo_ns::TQRBResultInfo>(nullptr);
      info->SetDataOpType(kMessagesFitKind);
      info->SetMessage(2, result.GetCaption());
      // The mark property is left out on purpose of the row's kind: without it the row has no
      // tick, SetCheckState passes over it and the archive action does not collect it.
      info->AddProperty(MessagesUIntDescription(kMessagesFitValue), Bo_ns::PROP_GROUP_FIXED_NAME);
      info->AddProperty(MessagesUIntDescription(kMessagesFitCode), Bo_ns::PROP_GROUP_FIXED_NAME);
      info->SetPropertyUInt32(kMessagesFitValue, static_cast<std::uint32_t>(result.GetValue()));
      info->SetPropertyUInt32(kMessagesFitCode, static_cast<std::uint32_t>(result.GetSubValue()));
      if (auto* block = dynamic_cast<Bo_ns::TBlockObject*>(device->AsMPO()->AsBO()))
        Bo_ns::SetResultInfoBlock(info.get(), block);
      // Set again after the block is attached, so the type is 16 whatever that call did to it.
      info->SetDataOpType(kMessagesFitKind);
      Bo_ns::TListObject row(static_cast<std::int32_t>(d), L"", 0);
      row.SetEditObject(info->AsEO(), true);
      list->Add(std::move(row));
    }
  }
  if (FOnMultiSelect) FOnMultiSelect(GetSelectedList());
}

// Ignores the indexes passed in and works from the first selected row. A finding without an
// object, or an application without a navigator, leaves the click without effect.
void TEditControllerMessages::DoDropProperty(std::int32_t, std::int32_t) {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  Mpd_ns::IMPObject* object = MessagesDataObject(MessagesInfoOf(first));
  if (!object || !IsElementEnabled(first)) return;
  if (IQRBAppNavigate* navigator = GetAppNavigate()) navigator->Navigate(object->AsBO());
}

Platform::LResult TEditControllerMessages::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                         Platform::LParam lParam) {
  switch (message) {
    case kMessagesMsgDataFixed:
      UpdateObjectsList();
      return 0;
    case kMessagesMsgProjectChange:
      // The beginning of a project change drops the context, and with it the project's rows. The
      // end fetches the active project again, but only in edit mode; if there is none, the context
      // is set to null.
      if (wParam == 1) {
        SetContext(nullptr, true, nullptr);
      } else if (wParam == 3 && GetEditMode() == cmEdit) {
        Bo_ns::IBlockObject* project = nullptr;
        GetDefaultContext(project, nullptr);
        SetContext(project, true, nullptr);
      }
      return 0;
    case kMessagesMsgAppNotice: {
      // wParam is read as the address of a record of 32-bit values, and a null one is ignored.
      // Only a record whose second value is 4 refreshes the list, and only while none of the state
      // bits 2 to 5 (0x3C) is set.
      const auto* record = reinterpret_cast<const std::uint32_t*>(wParam);
      if (record && record[1] == 4 && (GetStatesIntern() & 0x3C) == 0) UpdateObjectsList();
      return 0;
    }
    default:
      return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
  }
}

}  // namespace Qrbobjedit
