/*
 * Shows the project history as a list of entries and turns the user note into new ones.
 * GetContextFromMaster swaps a project for its history vector, InitContext keeps that context in
 * vector_ and history_, and the other methods work on these two. For a note, DoOnAction calls
 * AddMessageFromNote, which runs action 1 with the note's text as a parameter; DoAddElement then
 * fills the new entry and empties the note. Changes to the note are saved with the undo manager
 * before they are made. Drawing, element text and copying share HistoryEntryText.
 */
#include "QRBMPLogic/CtrlHistory.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BOVector.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPHistory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

// Atomic, so the pointer can be swapped on one thread while CopyToClipboardText loads it on
// another. Null means that copied text goes nowhere but to the caller.
std::atomic<THistoryClipboardSink> historyClipboardSink{nullptr};

TQRBEditControllerBase* CreateHistoryController(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerHistoryEdit(container, init);
}

// Null for a null element and for an element that is no THistoryItem; callers take null as "not an
// entry" and skip the row.
Bo_ns::IQRBPropertyManager* HistoryEntryPM(Bo_ns::IQRBEditObject* element) {
  auto* entry = element ? dynamic_cast<Mpd_ns::THistoryItem*>(element) : nullptr;
  return entry ? entry->AsPM() : nullptr;
}

std::wstring HistoryText(Bo_ns::IQRBPropertyManager* pm, const wchar_t* name) {
  return pm ? pm->GetPropertyText(name, nullptr, L"") : std::wstring();
}

// Without leading and trailing blanks and control characters.
std::wstring HistoryTrim(const std::wstring& text) {
  // Narrows a half-open range from both ends: two blanks, "a b", a blank and a line feed give
  // first 2 and last 5, so "a b" stays. In a text of blanks alone first meets last and the result
  // is empty.
  std::size_t first = 0, last = text.size();
  while (first < last && text[first] <= L' ') ++first;
  while (last > first && text[last - 1] <= L' ') --last;
  return text.substr(first, last - first);
}

// The first line is stamp and user, the trimmed message follows from the second line on.
// DoDrawElement relies on this when it draws the first line in bold.
std::wstring HistoryEntryText(Bo_ns::IQRBPropertyManager* pm) {
  if (!pm) return std::wstring();
  const bool hidden = pm->GetPropertyUInt8(L"Hidden") != 0;
  return HistoryText(pm, L"TimeStamp") + L" " + HistoryText(pm, L"UserName") +
         (hidden ? L" (hidden entry)" : L"") + L"\n" + HistoryTrim(HistoryText(pm, L"Message"));
}

// Walks up the parents from the history to the first block that is a project. The undo steps for
// the note are saved on that block, so null here means that no such step can be recorded.
Bo_ns::IBlockObject* HistoryProjectBlock(Mpd_ns::IMPHistory* history) {
  for (Bo_ns::IBlockObject* walk = history ? history->AsBO() : nullptr; walk; walk = walk->GetParent())
    if (auto* project = dynamic_cast<Mpd_ns::IMPProject*>(walk))
      return project->AsMPO() ? project->AsMPO()->AsBO() : walk;
  return nullptr;
}

}  // namespace

// Returns the sink that was set before, so a caller can put it back later.
THistoryClipboardSink SetHistoryClipboardSink(THistoryClipboardSink sink) { return historyClipboardSink.exchange(sink); }

bool RegisterHistoryController() { return RegisterControllerClass(kCtrlTypeHistory, &CreateHistoryController); }

namespace {
// Registers the controller class while this file's static objects are initialised, before a
// container can ask for the type.
const bool historyRegistered = RegisterHistoryController();
}  // namespace

TEditControllerHistoryEdit::TEditControllerHistoryEdit(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)historyRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 7, 52, 58, kHistoryActionFromNote};
}

TEditControllerHistoryEdit::~TEditControllerHistoryEdit() = default;

// Adding needs edit mode and a history vector; the base class is not asked for action 1.
// OnActionEnabled has the last word and may also switch the action on.
bool TEditControllerHistoryEdit::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID == 1) {
    bool enabled = GetEditMode() == cmEdit && vector_ != nullptr;
    if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
    return enabled;
  }
  return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
}

std::wstring TEditControllerHistoryEdit::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) {
  return HistoryEntryText(HistoryEntryPM(element));
}

void TEditControllerHistoryEdit::DoGetNodeHeight(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas,
                                                 std::int32_t& height) {
  // For an element that is no entry the height stays as the caller set it.
  Bo_ns::IQRBPropertyManager* pm = HistoryEntryPM(element);
  if (!pm || !canvas) return;
  const std::wstring message = HistoryText(pm, L"Message");
  const auto feeds = static_cast<std::int32_t>(std::count(message.begin(), message.end(), L'\n'));
  // One line for stamp and user, one for the message's first line and one spare, plus one for each
  // line feed. A message with two feeds gets 5 line heights, of which DoDrawElement uses 4. The
  // feeds are counted before trimming, so blank lines at the ends add height too.
  height = (3 + feeds) * canvas->TextHeight(L"A");
}

void TEditControllerHistoryEdit::DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas,
                                               std::int32_t, const std::wstring&, const TECRect& rect,
                                               bool& defaultDraw) {
  Bo_ns::IQRBPropertyManager* pm = HistoryEntryPM(element);
  if (!pm || !canvas) return;
  const std::int32_t line = canvas->TextHeight(L"A");
  const std::wstring text = HistoryEntryText(pm);
  // A canvas without the text interface still gets its lines, but through TextOut, with neither
  // bold type nor a clipping rectangle for each line.
  auto* styled = dynamic_cast<IElementCanvasText*>(canvas);
  std::int32_t top = rect.top;
  std::size_t start = 0;
  for (bool first = true;; first = false) {
    // Cuts the text at each line feed. The last piece has no feed after it, so the loop ends after
    // drawing and not before; an empty message still draws its empty second line.
    const std::size_t end = text.find(L'\n', start);
    const std::wstring piece = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (styled) {
      styled->SetFontBold(first);
      styled->TextRect(TECRect{rect.left, top, rect.right, top + line}, rect.left, top, piece);
    } else {
      canvas->TextOut(rect.left, top, piece);
    }
    top += line;
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  // The canvas goes on to other rows, so bold must not stay set.
  if (styled) styled->SetFontBold(false);
  defaultDraw = false;
}

// An entry shows when its Hidden value is not above the shown level. With level 0 an entry of
// Hidden 1 is left out; the developer view lifts the level to 1 and shows it, while Hidden 2 needs
// SetShowHiddenLevel(2).
bool TEditControllerHistoryEdit::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  Bo_ns::IQRBPropertyManager* pm = HistoryEntryPM(element);
  return pm && pm->GetPropertyUInt8(L"Hidden") <= ShownHiddenLevel();
}

void TEditControllerHistoryEdit::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", L"");
}

Bo_ns::IBlockObject* TEditControllerHistoryEdit::GetElementObject(Bo_ns::IQRBEditObject* element,
                                                                 std::uint32_t actionID) {
  // Falls back to the history itself when the base class names no object, for instance so that an
  // action without an element still has one.
  Bo_ns::IBlockObject* object = TEditControllerMPBOBase::GetElementObject(element, actionID);
  return object ? object : history_ ? history_->AsBO() : nullptr;
}

bool TEditControllerHistoryEdit::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                            bool& handled, bool& refresh) {
  if (actionID == kHistoryActionFromNote) {
    handled = true;
    return history_ ? AddMessageFromNote() : false;
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

bool TEditControllerHistoryEdit::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  // The same vector again counts as no change. Otherwise both pointers are taken from the one
  // context, so they refer to the same object or are null.
  if (vector == vector_) return false;
  vector_ = vector;
  history_ = context ? dynamic_cast<Mpd_ns::IMPHistory*>(context) : nullptr;
  return true;
}

Bo_ns::IBOBaseVector* TEditControllerHistoryEdit::GetContextVector() { return vector_; }

bool TEditControllerHistoryEdit::GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) {
  const bool base = TEditControllerMPBOBase::GetContextFromMaster(master, out);
  // When the master supplies a project, its history takes the project's place as context; for
  // other contexts the base class's answer stands.
  auto* project = out ? dynamic_cast<Mpd_ns::IMPProject*>(out) : nullptr;
  if (!project) return base;
  out = dynamic_cast<Bo_ns::IBlockObject*>(project->GetHistoryItems());
  return out != nullptr;
}

bool TEditControllerHistoryEdit::DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                                              Bo_ns::IQRBEditObject* source) {
  const bool clearNote = parameters && parameters->HasParam(L"ClearUserNode") && history_;
  // The note goes with the entry made of it: kept in the same step.
  if (clearNote)
    if (Bo_ns::IUndoManager* undo = GetUndoManager())
      if (Bo_ns::IBlockObject* project = HistoryProjectBlock(history_))
        undo->SaveObject(project, L"Set", L"UserNote", L"");
  // The note's old state is saved before this call and the note is emptied only after it, so a
  // failed add leaves the note's text in place.
  if (!TEditControllerMPBOBase::DoAddElement(element, parameters, source)) return false;
  Bo_ns::IQRBPropertyManager* pm = HistoryEntryPM(element);
  if (!pm) return false;
  pm->SetPropertyUInt32(L"MPVersion", Mpd_ns::GetMPProgramVersion());
  pm->SetPropertyUInt8(L"Open", 0);
  pm->SetPropertyText(L"Message", L"");
  if (clearNote) history_->SetUserNote(L"");
  // Takes the current note as the new saved state. After a note has become an entry,
  // IsNoteModified is false and RevertNote does not bring the old text back.
  LoadSavedNote();
  if (parameters && parameters->HasParam(L"MessageTxt"))
    pm->SetPropertyText(L"Message", HistoryTrim(parameters->GetParamStr(L"MessageTxt")));
  return true;
}

void TEditControllerHistoryEdit::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                               std::uint16_t level) {
  if (!list || level != 0 || !vector_) return;
  if (GetOptions().Contains(kHistoryOptionCompact)) {
    std::uint32_t added = 0;
    // Walks from the vector's end and counts only visible entries. Of eight entries with index 6
    // hidden, it takes 7, 5, 4, 3 and 2.
    for (std::uint32_t i = vector_->Size(); i-- > 0 && added < 5;) {
      auto* element = dynamic_cast<Bo_ns::IQRBEditObject*>(vector_->GetByIndex(i));
      Bo_ns::IQRBPropertyManager* pm = HistoryEntryPM(element);
      if (!pm || pm->GetPropertyUInt8(L"Hidden") > ShownHiddenLevel()) continue;
      Bo_ns::TListObject row(static_cast<std::int32_t>(vector_->GetByIndex(i)->GetID()),
                             HistoryText(pm, L"TimeStamp"), 0);
      row.SetEditObject(element, false);
      list->Add(std::move(row));
      ++added;
    }
  } else {
    TEditControllerMPBOBase::FillChildList(list, parent, level);
  }
  // Newest first by the stamp's text.
  std::vector<std::pair<std::wstring, Bo_ns::TListObject>> rows;
  // The stamp is read before the row is moved: std::move is only a cast here, and the move itself
  // happens when the pair is built.
  for (std::uint32_t i = 0; i < list->Count(); ++i)
    rows.emplace_back(HistoryText(HistoryEntryPM(list->GetItem(i).TryGetEditObject()), L"TimeStamp"),
                      std::move(list->GetItem(i)));
  // Rows with equal stamps keep their order because the sort is stable; a row without a stamp has
  // an empty key and goes last.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  list->Clear();
  for (auto& row : rows) list->Add(std::move(row.second));
}

void TEditControllerHistoryEdit::SetDeveloperView(bool on) {
  if (on == developerView_) return;
  developerView_ = on;
  // Outside edit mode only the flag is kept; FillChildList reads it the next time it runs.
  if (GetEditMode() == cmEdit) UpdateObjectsList();
}

void TEditControllerHistoryEdit::SetShowHiddenLevel(std::uint8_t level) {
  if (level == showHidden_) return;
  showHidden_ = level;
  if (GetEditMode() == cmEdit) UpdateGUI(true);
}

std::wstring TEditControllerHistoryEdit::GetUserNote() { return history_ ? history_->GetUserNote() : std::wstring(); }

bool TEditControllerHistoryEdit::WriteNote(const std::wstring& text, const wchar_t* caption) {
  Bo_ns::IUndoManager* undo = GetUndoManager();
  Bo_ns::IBlockObject* project = HistoryProjectBlock(history_);
  // Without a history, an undo manager or a project block nothing is written, so a note is not
  // changed here without an undo step.
  if (!history_ || !undo || !project) return false;
  undo->BeginEdit();
  // Must come before SetUserNote, while the project still holds the old note. The new text is
  // passed along as the value being set.
  undo->SaveObject(project, L"Set", L"UserNote", text);
  const bool changed = history_->SetUserNote(text);
  undo->EndEdit(caption);
  return changed;
}

bool TEditControllerHistoryEdit::SetUserNote(const std::wstring& text) {
  if (!history_) return false;
  const std::wstring before = GetUserNote();
  if (text == before) return false;
  WriteNote(text, L"Set User Note Text");
  // Compares the stored note again, so true means that the text really differs now, not merely
  // that a write was tried.
  return GetUserNote() != before;
}

void TEditControllerHistoryEdit::LoadSavedNote() { savedNote_ = GetUserNote(); }

bool TEditControllerHistoryEdit::IsNoteModified() { return GetUserNote() != savedNote_; }

bool TEditControllerHistoryEdit::HasNote() { return !GetUserNote().empty(); }

void TEditControllerHistoryEdit::RevertNote() {
  if (history_) WriteNote(savedNote_, L"Revert History Text");
}

bool TEditControllerHistoryEdit::NewMessage() {
  if (!history_) return false;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kHistoryActionFromNote, nullptr, true, true);
  ExecuteAction(kHistoryActionFromNote, parameters);
  return false;
}

bool TEditControllerHistoryEdit::AddMessageFromNote() {
  if (!history_) return false;
  LockGUI();
  TQRBEditCtrlDragObject* parameters = CreateActionParams(1, nullptr, true, true);
  bool result = false;
  if (parameters) {
    // The text is copied into the parameters before the add, since DoAddElement empties the note.
    // The second parameter asks it to do so within the same action.
    parameters->SetParam(L"MessageTxt", GetUserNote());
    parameters->SetParam(L"ClearUserNode", std::wstring(L"1"));
    result = ExecuteAction(1, parameters);
  }
  UnlockGUI();
  return result;
}

std::wstring TEditControllerHistoryEdit::CopyToClipboardText() {
  std::wstring text;
  Bo_ns::TObjectsList& selected = GetSelectedList();
  for (std::uint32_t i = 0; i < selected.Count(); ++i) {
    Bo_ns::IQRBEditObject* element = selected.GetItem(i).TryGetEditObject();
    // A selected row may have become invisible since, for example after the level was lowered; it
    // is left out of the copy.
    if (!IsElementVisible(element)) continue;
    text += HistoryEntryText(HistoryEntryPM(element));
    text += L"\r\n*******************************************\r\n";
  }
  // An empty text is not handed to the sink, so copying with nothing selected does not replace
  // what was copied before.
  if (THistoryClipboardSink sink = historyClipboardSink.load(); sink && !text.empty()) sink(text);
  return text;
}

}  // namespace Qrbobjedit
