/*
 * Shows the active project's clipboard as one flat list of logic, audio and pot IDs, and lets the
 * user add to it by drag and drop, remove entries or clear it. InitContext caches the clipboard
 * and its three ID vectors, and the other methods work on those cached pointers. FillChildList
 * wraps the IDs in row objects, and IDOf turns a row, or a foreign ID, back into the value the
 * text, image, drag and removal code needs. Changes made here end in UpdateObjectsList; changes
 * made elsewhere arrive as kClipboardMsgChanged, which the constructor subscribes the window to
 * and DoHandleECMsg answers.
 */
#include "QRBMPLogic/CtrlClipboard.h"

#include <algorithm>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateClipboardMPData(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerClipboardMPData(container, init);
}

// The list an ID goes to: 0 logic, 1 audio, 2 pot, -1 none.
int ClipboardKindOf(Bo_ns::IBlockValue* value) {
  if (!value) return -1;
  if (dynamic_cast<Mpd_ns::ILogicID*>(value)) return 0;
  if (dynamic_cast<Mpd_ns::IAudioID*>(value)) return 1;
  if (dynamic_cast<Mpd_ns::TPotID*>(value)) return 2;
  return -1;
}

// The number is unique only within one kind, so callers pair it with ClipboardKindOf or compare it
// inside a single list. Null and foreign values give 0, which can't be told from an ID whose value
// is 0.
std::uint32_t ClipboardValueOf(Bo_ns::IBlockValue* value) {
  if (auto* logic = dynamic_cast<Mpd_ns::ILogicID*>(value)) return logic->GetValue();
  if (auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(value)) return audio->GetValue();
  if (auto* pot = dynamic_cast<Mpd_ns::TPotID*>(value)) return pot->GetValue();
  return 0;
}

// Linear search by number alone; the caller must pick the list of the matching kind. A null list
// holds nothing.
bool ClipboardHolds(Bo_ns::IBVBaseVector* list, std::uint32_t value) {
  for (std::uint32_t i = 0; list && i < list->Size(); ++i)
    if (ClipboardValueOf(list->GetValueObject(i)) == value) return true;
  return false;
}

}  // namespace

bool RegisterClipboardMPDataController() {
  return RegisterControllerClass(kCtrlTypeClipboardMPData, &CreateClipboardMPData);
}

namespace {
// Static initialization enters the class in the factory's table, so no explicit call is needed
// before a controller of this type is requested.
const bool clipboardRegistered = RegisterClipboardMPDataController();
}  // namespace

TEditControllerClipboardMPData::TEditControllerClipboardMPData(IQRBEC_Container* container,
                                                               TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)clipboardRegistered;
  // 52: several entries go in one removal, as the list lets the user select them.
  SupportedActionsRef() |= TECActionIDs{1, 7, 50, 52, 54, kClipboardActionClear};
  // Read, extended and written back, so the undo actions the base class has already set stay in
  // the set.
  TECActionIDs undo = GetUndoActions();
  undo.Include(7);
  undo.Include(kClipboardActionClear);
  SetUndoActions(undo);
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    if (const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle()))
      app->SetMessageDispatching(kClipboardMsgChanged, window, true, false);
}

// Withdraws the subscription made in the constructor, using the same message and window handle, so
// the app stops dispatching to a window whose controller is gone.
TEditControllerClipboardMPData::~TEditControllerClipboardMPData() {
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    if (const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle()))
      app->SetMessageDispatching(kClipboardMsgChanged, window, false, false);
}

// Walks app, project, extra data and clipboard, and a missing link leaves out null. The result
// says whether the context differs from the current one, so going from a clipboard to no project
// also counts as a change.
bool TEditControllerClipboardMPData::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::IMPProject* project = app ? app->GetActiveProject() : nullptr;
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  Mpd_ns::IClipboard* clipboard = extra ? extra->GetClipboard() : nullptr;
  out = clipboard ? clipboard->AsMPO()->AsBO() : nullptr;
  return out != GetContext();
}

// A context that is no clipboard is accepted too: the four pointers become null and the methods
// using them test for that. They must be refreshed here on a context change, since nothing else in
// this code sets them.
bool TEditControllerClipboardMPData::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  clipboard_ = context ? dynamic_cast<Mpd_ns::TClipboard*>(context) : nullptr;
  logicIDs_ = clipboard_ ? clipboard_->GetLogicIDs() : nullptr;
  audioIDs_ = clipboard_ ? clipboard_->GetAudioIDs() : nullptr;
  potIDs_ = clipboard_ ? clipboard_->GetPotIDs() : nullptr;
  return true;
}

std::wstring TEditControllerClipboardMPData::GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID == 7) return L"Remove from Clipboard";
  if (actionID == kClipboardActionClear) return L"Clear Clipboard";
  return TEditControllerMPBOBase::GetUndoCaption(actionID, parameters);
}

// Both removals can touch all three lists, so the clipboard as a whole is the object to save for
// undo.
Bo_ns::IBlockObject* TEditControllerClipboardMPData::GetUndoObject(std::uint32_t actionID) {
  if (actionID == 7 || actionID == kClipboardActionClear) return clipboard_;
  return TEditControllerMPBOBase::GetUndoObject(actionID);
}

// DoDropObject compares this total before and after adding to learn whether anything changed.
std::uint32_t TEditControllerClipboardMPData::IDCount() const {
  std::uint32_t count = 0;
  for (Bo_ns::IBVBaseVector* list : {logicIDs_, audioIDs_, potIDs_})
    if (list) count += list->Size();
  return count;
}

// Rows come in the fixed order logic, audio, pot and are numbered through across the three lists.
// Only level 0 is filled, as the list has no children.
void TEditControllerClipboardMPData::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*,
                                                   std::uint16_t level) {
  if (!list || level != 0 || !clipboard_) return;
  std::int32_t number = 0;
  const std::int32_t subValues[] = {1, 2, 2};
  int kind = 0;
  for (Bo_ns::IBVBaseVector* ids : {logicIDs_, audioIDs_, potIDs_}) {
    for (std::uint32_t i = 0; ids && i < ids->Size(); ++i) {
      Bo_ns::IBlockValue* value = ids->GetValueObject(i);
      // The kind sits above the 32-bit value, so equal numbers of different kinds get separate
      // rows: logic 5 has key 0x000000005, audio 5 has key 0x100000005.
      const std::uint64_t key = (static_cast<std::uint64_t>(kind) << 32) | ClipboardValueOf(value);
      // The row object is reused on later fills, so an ID keeps the same element pointer across
      // refreshes. Entries for removed IDs stay in rows_, which is why IDOf checks the current
      // list.
      std::unique_ptr<Bo_ns::TQRBEditObjectDummy>& row = rows_[key];
      Bo_ns::TQRBEditObjectDummy fresh(L"", static_cast<std::int32_t>(key & 0x7FFFFFFF), value);
      if (!row) row = std::make_unique<Bo_ns::TQRBEditObjectDummy>(L"", 0, nullptr);
      // Overwrites a reused row as well, because its stored value pointer may belong to an earlier
      // state of the vector.
      row->AssignFrom(&fresh);
      Bo_ns::TListObject entry(number, L"", subValues[kind]);
      entry.SetEditObject(row.get(), false);
      list->Add(std::move(entry));
      ++number;
    }
    ++kind;
  }
}

// Accepts either a row of this list or an ID object dragged in directly. A row object can outlive
// its entry, so it is looked up in the root list before its stored pointer is used.
Bo_ns::IBlockValue* TEditControllerClipboardMPData::IDOf(Bo_ns::IQRBEditObject* element) {
  if (auto* row = element ? dynamic_cast<Bo_ns::TQRBEditObjectDummy*>(element) : nullptr) {
    // A row object of an ID no longer listed names nothing.
    Bo_ns::TObjectsList* rows = GetRootList();
    for (std::uint32_t i = 0; rows && i < rows->Count(); ++i)
      if (rows->GetItem(i).TryGetEditObject() == element) return static_cast<Bo_ns::IBlockValue*>(row->GetObject());
    return nullptr;
  }
  auto* value = element ? dynamic_cast<Bo_ns::IBlockValue*>(element) : nullptr;
  // Other block values are turned into null, so callers only have to handle the three known kinds.
  return ClipboardKindOf(value) >= 0 ? value : nullptr;
}

std::wstring TEditControllerClipboardMPData::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) {
  Bo_ns::IBlockValue* value = IDOf(element);
  if (auto* logic = dynamic_cast<Mpd_ns::ILogicID*>(value)) return logic->GetDisplayName(true, false);
  if (auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(value)) return audio->GetName(0, 1, 0, 0);
  if (auto* pot = dynamic_cast<Mpd_ns::TPotID*>(value)) return pot->GetDisplayName(1, true);
  return L"Unknown Clipboard data!";
}

// Indexed by kind: logic shows image 1, audio 0, pot 2; an element without an ID gets -1.
std::int32_t TEditControllerClipboardMPData::GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t) {
  static const std::int32_t images[] = {1, 0, 2};
  const int kind = ClipboardKindOf(IDOf(element));
  return kind < 0 ? -1 : images[kind];
}

void TEditControllerClipboardMPData::DoCreateActions() {
  AddAction(7, L"ECA_DELETE_ITEM", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"", L"");
  AddAction(kClipboardActionClear, L"ECA_CLIPBOARD_CLEAR", L"Remove All",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", L"");
}

// The verdict goes into Accept; the return value only tells that there was a drag object to look
// at. For the controller's own drag, or when the drag doesn't carry exactly one object, Accept
// keeps the value it came with.
bool TEditControllerClipboardMPData::CheckDragAccept(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return false;
  if (parameters == GetOwnDragObject() || parameters->SrcObjects().Count() != 1) return true;
  Bo_ns::IQRBEditObject* object = parameters->SrcObjects().GetItem(0).TryGetEditObject();
  if (!object) return true;
  bool accept = IDOf(object) != nullptr;
  // A signal provider is accepted without looking at its IDs, while a logic provider must report
  // at least one. Accepting therefore doesn't promise that the drop adds something.
  if (!accept) accept = dynamic_cast<Mpd_ns::ISignalProvidingObject*>(object) != nullptr;
  if (!accept)
    if (auto* providing = dynamic_cast<Mpd_ns::ILogicIDProviding*>(object))
      accept = providing->GetLogicProviderCount(0) > 0;
  parameters->Accept = accept;
  return true;
}

bool TEditControllerClipboardMPData::CanAcceptDrag(TQRBEditCtrlDragObject* drag) { return CheckDragAccept(drag); }

// Only foreign drags add entries; a drag that started in this list is left to the base class.
bool TEditControllerClipboardMPData::DropOwnObjects(TQRBEditCtrlDragObject* drag) {
  if (drag && drag != GetOwnDragObject()) return DoDropObject(drag);
  return TEditControllerMPBOBase::DropOwnObjects(drag);
}

// Returns how many IDs were added. An object that is itself an ID adds at most that one; otherwise
// its logic and audio providers are searched, and an object offering both contributes to both
// lists. Values already listed are skipped and not counted.
std::uint32_t TEditControllerClipboardMPData::AddToClipboard(Bo_ns::IQRBEditObject* object) {
  if (!clipboard_ || !object) return 0;
  std::uint32_t added = 0;
  auto addLogic = [&](std::uint32_t value) {
    if (ClipboardHolds(logicIDs_, value)) return;
    const Mpd_ns::TLogicID id(value, 0);
    clipboard_->LogicIDs().Insert(static_cast<std::uint32_t>(-1), &id);
    ++added;
  };
  auto addAudio = [&](std::uint32_t value) {
    if (ClipboardHolds(audioIDs_, value)) return;
    const Mpd_ns::TAudioID id(value, 1u);
    clipboard_->AudioIDs().Insert(static_cast<std::uint32_t>(-1), &id);
    ++added;
  };
  Bo_ns::IBlockValue* value = IDOf(object);
  switch (ClipboardKindOf(value)) {
    case 0: addLogic(ClipboardValueOf(value)); return added;
    case 1: addAudio(ClipboardValueOf(value)); return added;
    case 2:
      if (!ClipboardHolds(potIDs_, ClipboardValueOf(value))) {
        const Mpd_ns::TPotID id(ClipboardValueOf(value));
        clipboard_->PotIDs().Insert(static_cast<std::uint32_t>(-1), &id);
        ++added;
      }
      return added;
    default: break;
  }
  // Takes just the first logic ID of each provider, and only when it is assigned, whereas the
  // audio branch below takes every assigned ID.
  if (auto* providing = dynamic_cast<Mpd_ns::ILogicIDProviding*>(object)) {
    const std::uint32_t count = providing->GetLogicProviderCount(0);
    for (std::uint32_t i = 0; i < count; ++i)
      if (Mpd_ns::ILogicProviderID* provider = providing->GetLogicProvider(i, 0))
        if (Mpd_ns::ILogicID* first = provider->GetFirstLogicID(); first && first->IsAssigned())
          addLogic(first->GetValue());
  }
  if (auto* signals = dynamic_cast<Mpd_ns::ISignalProvidingObject*>(object)) {
    const std::uint32_t providers = signals->GetAudioIDProviderCount();
    for (std::uint32_t p = 0; p < providers; ++p) {
      Mpd_ns::IAudioIDProvider* provider = signals->GetAudioIDProvider(p);
      const std::uint32_t count = provider ? provider->GetCount() : 0;
      for (std::uint32_t i = 0; i < count; ++i)
        if (Mpd_ns::IAudioID* id = provider->GetAudioID(i); id && id->IsAssigned()) addAudio(id->GetValue());
    }
  }
  return added;
}

// Adds the dragged objects as one undo step. With five entries listed, dropping three IDs of which
// two are known gives six and the step is kept; dropping only known ones leaves five, so the step
// is cancelled, the list isn't rebuilt and the result is false.
bool TEditControllerClipboardMPData::DoDropObject(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || !clipboard_) return false;
  const std::uint32_t before = IDCount();
  if (parameters->SrcObjects().Count() > 0) {
    parameters->ClearHitObjects();
    Bo_ns::IUndoManager* undo = GetUndoManager();
    if (undo) {
      undo->BeginEdit();
      // The state must be saved before the first insertion, or undo would restore a clipboard that
      // already holds new entries.
      undo->SaveObject(clipboard_, L"Add", L"", L"");
    }
    for (std::uint32_t i = 0; i < parameters->SrcObjects().Count(); ++i)
      AddToClipboard(parameters->SrcObjects().GetItem(i).TryGetEditObject());
    if (undo) {
      if (IDCount() != before) undo->EndEdit(L"Add to Clipboard");
      else undo->CancelEdit(L"Add to Clipboard");
    }
  }
  if (IDCount() == before) return false;
  UpdateObjectsList();
  return true;
}

// Works in two passes: it first resolves the selected rows to positions, then deletes. Deleting
// during the first pass would shift the positions of entries still to be found. Returns true even
// if no row matched.
bool TEditControllerClipboardMPData::RemoveIDs(TQRBEditCtrlDragObject* parameters) {
  if (!logicIDs_ || !audioIDs_ || !potIDs_ || !parameters) return false;
  LockGUI();
  // (list, index) of every entry to go, taken out from the back.
  std::vector<std::pair<int, std::uint32_t>> doomed;
  Bo_ns::IBVBaseVector* lists[] = {logicIDs_, audioIDs_, potIDs_};
  for (std::uint32_t s = 0; s < parameters->SrcObjects().Count(); ++s) {
    Bo_ns::IBlockValue* id = IDOf(parameters->SrcObjects().GetItem(s).TryGetEditObject());
    const int kind = ClipboardKindOf(id);
    if (kind < 0) continue;
    const std::uint32_t value = ClipboardValueOf(id);
    for (std::uint32_t i = 0; i < lists[kind]->Size(); ++i)
      if (ClipboardValueOf(lists[kind]->GetValueObject(i)) == value) {
        doomed.emplace_back(kind, i);
        break;
      }
  }
  // Pairs sort by kind, then index, and duplicates are dropped so that a row passed twice doesn't
  // take its neighbour along. For (0,1), (0,3), (1,0) the reverse walk deletes audio 0, logic 3,
  // logic 1, and no deletion moves an index still waiting.
  std::sort(doomed.begin(), doomed.end());
  doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) lists[it->first]->Delete(static_cast<int>(it->second));
  UpdateObjectsList();
  UnlockGUI();
  return true;
}

// Clears nothing and returns false unless all three lists are present; clearing lists that are
// already empty still returns true.
bool TEditControllerClipboardMPData::ClearAll() {
  if (!logicIDs_ || !audioIDs_ || !potIDs_) return false;
  LockGUI();
  for (Bo_ns::IBVBaseVector* list : {logicIDs_, audioIDs_, potIDs_}) list->Clear();
  UpdateObjectsList();
  UnlockGUI();
  return true;
}

// For the two clipboard actions handled is set even when the call returns false, so a failed
// removal isn't passed on to the base class.
bool TEditControllerClipboardMPData::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                                bool& handled, bool& refresh) {
  if (actionID == 7) {
    handled = true;
    return RemoveIDs(parameters);
  }
  if (actionID == kClipboardActionClear) {
    handled = true;
    return ClearAll();
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

// The object that provides the first selected ID; null without a selection or when the ID has no
// provider.
Bo_ns::IBlockObject* TEditControllerClipboardMPData::SelectedSource() {
  Bo_ns::IBlockValue* value = IDOf(GetFirstSelected());
  if (auto* logic = dynamic_cast<Mpd_ns::ILogicID*>(value))
    return logic->GetProviderObject() ? logic->GetProviderObject()->AsBO() : nullptr;
  if (auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(value)) return audio->GetProviderObject();
  if (auto* pot = dynamic_cast<Mpd_ns::TPotID*>(value))
    return pot->GetProviderObject() ? pot->GetProviderObject()->AsBO() : nullptr;
  return nullptr;
}

// Reacts to clipboard changes only in edit mode. A wParam of 0 refreshes the whole GUI, 3, 4, 7
// and 8 rebuild the list, and other values are ignored; the message is answered with 0 either way.
Platform::LResult TEditControllerClipboardMPData::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                                Platform::LParam lParam) {
  if (message != kClipboardMsgChanged) return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
  if (GetEditMode() != cmEdit) return 0;
  if (wParam == 0) UpdateGUI(true);
  else if (wParam == 3 || wParam == 4 || wParam == 7 || wParam == 8) UpdateObjectsList();
  return 0;
}

}  // namespace Qrbobjedit
