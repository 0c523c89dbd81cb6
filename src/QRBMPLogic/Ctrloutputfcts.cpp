/*
 * Shows the output functions of an audio system as an editable list and keeps adds, pastes and
 * right-channel twins within that system's budget. The shared list class holds the editing logic
 * and asks its derived class for the vector to show, the used and maximum counts, and the cost of
 * a paste or a twin. InitContext ties the controller to a vector and its audio system, and the
 * budget checks then work on the counts read there. Those counts are read again after a paste and,
 * for output functions, after the list is filled. With no audio system both counts are 0, so
 * nothing can be added.
 */
#include "QRBMPLogic/Ctrloutputfcts.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kOFListCategory = L"EditController";

TQRBEditControllerBase* CreateOutputFctList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerOutputFct(container, init);
}

// The audio system at or above an object: a device's own, or the one that holds the object.
Mpd_ns::IAudio* OFListAudioOf(Bo_ns::IBlockObject* object) {
  // The walk starts at the object itself, so an audio system passed in is returned as it is. A
  // device ends the walk even when its GetAudio gives null; nothing above it is tried. A null
  // object skips the loop and gives null.
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent()) {
    if (auto* audio = dynamic_cast<Mpd_ns::IAudio*>(at)) return audio;
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(at)) return device->GetAudio();
  }
  return nullptr;
}

bool OFListIsOutputFct(Bo_ns::IQRBEditObject* element) {
  return element && dynamic_cast<Mpd_ns::IOutputFct*>(element) != nullptr;
}

// Holds a flag raised for as long as the scope lasts.
class OFListFlagScope {
 public:
  // The destructor lowers the flag to false instead of restoring an earlier value, so two scopes
  // on the same flag must not be nested: the inner one would end the outer one's protection.
  explicit OFListFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~OFListFlagScope() { flag_ = false; }
  OFListFlagScope(const OFListFlagScope&) = delete;
  OFListFlagScope& operator=(const OFListFlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

bool RegisterOutputFctController() {
  return RegisterControllerClass(kCtrlTypeOutputFct, &CreateOutputFctList);
}

namespace {
// The initialiser does the registering while the program's static objects are set up. The
// controller's constructor mentions the flag only to count it as used.
const bool outputFctListRegistered = RegisterOutputFctController();
}  // namespace

// Stores the answer of CanPasteAt for the current context in the clipboard, as 1 or 0. Without a
// clipboard or a context nothing is stored.
void PrimePasteState(TQRBEditControllerBase& controller) {
  IQRBEditClipboard* clipboard = controller.GetEditClipboard();
  Bo_ns::IBlockObject* context = controller.GetContext();
  if (clipboard && context) clipboard->SetPasteState(context, controller.CanPasteAt(context) ? 1 : 0);
}

// Finds the audio system at or above the object and hands out its output function vector as a
// block object, the form a controller takes as context. Null when there is no audio system or it
// has no such vector.
Bo_ns::IBlockObject* OutputFctsContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = OFListAudioOf(object);
  Bo_ns::IBOBaseVector* list = audio ? audio->GetOutputFcts() : nullptr;
  return list ? list->GetBlockObject() : nullptr;
}

// ---- the shared list

TEditControllerOFListBase::TEditControllerOFListBase(IQRBEC_Container* container,
                                                     TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  // The IDs are added to those the base class already supports; none are taken away.
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 7, 50, 52, 53, 54, 109, 110};
}

TEditControllerOFListBase::~TEditControllerOFListBase() = default;

// The base class picks an object, and this turns it into the vector of the audio system at or
// above it. ListOf decides which vector, so a derived list gets its own kind. On failure out is
// null and the result false.
bool TEditControllerOFListBase::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                  TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  out = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  Mpd_ns::IAudio* audio = OFListAudioOf(found);
  Bo_ns::IBOBaseVector* list = audio ? ListOf(audio) : nullptr;
  out = list ? list->GetBlockObject() : nullptr;
  return out != nullptr;
}

// The caption is the device type, the description in quotes and the derived class's suffix. An
// audio object without a device leaves the type and the quotes empty.
std::wstring TEditControllerOFListBase::GetCaption() {
  Mpd_ns::IMPObject* audioObject = audio_ ? audio_->AsMPO() : nullptr;
  if (!audioObject) return NoContextCaption();
  Mpd_ns::IBaseDevice* device = audioObject->GetDevice();
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  const std::wstring type = device ? device->GetDeviceTypeText() : std::wstring();
  const std::wstring description = deviceObject ? deviceObject->GetDescription(0) : std::wstring();
  return type + L" \"" + description + L"\"" + CaptionSuffix();
}

bool TEditControllerOFListBase::IsActionEnabled(std::uint32_t actionID,
                                                TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  // Cases handled here end at the OnActionEnabled hook, which has the last word. IDs left to the
  // base class return before the hook is reached.
  switch (actionID) {
    // Within a paste the whole clipboard was counted against the budget before it began.
    case 1: enabled = functions_ && (pasting_ || GetUsed() < maximum_); break;
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    case 3:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 4: {
      // The pasted functions must fit as the budget counts them, not only the first of them.
      IQRBEditClipboard* clipboard = GetEditClipboard();
      // A clipboard in mode 5 that was filled from this same context cannot be pasted back into
      // it.
      const bool cutHere = clipboard && clipboard->GetMode() == 5 && clipboard->GetContext() == GetContext();
      // The cost is compared in 64 bits so that the sum cannot overflow. With 28 used of 32, a
      // clipboard costing 5 gives 33 and disables Paste, while one costing 4 just fits.
      enabled = functions_ && GetUsed() < maximum_ && GetClipboardState() != 0 && !cutHere &&
                static_cast<std::int64_t>(GetUsed()) + ClipboardCost() <= maximum_;
      break;
    }
    case kActionInsertRightChannel: enabled = GetSelectedCount() == 1; break;
    case kActionMakeRightChannel: {
      std::int32_t index = -1;
      Bo_ns::IQRBEditObject* first = GetSelectedCount() == 1 ? GetFirstSelected() : nullptr;
      // The function needs one above it to take its values from, so row 0 is refused.
      enabled = first && GetElementInfo(first, nullptr, &index, nullptr) && index > 0;
      break;
    }
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerOFListBase::GetElementText(Bo_ns::IQRBEditObject* element,
                                                       std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      // Rows are shown from 1 although positions count from 0: position 0 reads "1".
      return std::to_wstring(index + 1);
    }
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

std::int32_t TEditControllerOFListBase::TwinCost(Bo_ns::IQRBEditObject*) { return 1; }

// Only Paste is handled here; other actions go to the base class. The result is true only when the
// list grew by exactly the number of objects on the clipboard: 10 functions and 3 pasted must give
// 13. A partial paste can thus return false while refresh is still set, so that the view shows
// what did arrive.
bool TEditControllerOFListBase::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                           bool& handled, bool& refresh) {
  if (actionID != 4) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  handled = true;
  IQRBEditClipboard* clipboard = GetEditClipboard();
  // Both sizes must be taken before the paste, as the check afterwards compares against them.
  const std::uint32_t expected = clipboard ? clipboard->GetCount() : 0;
  const std::uint32_t before = functions_ ? functions_->Size() : 0;
  bool pasted = false;
  {
    // The flag keeps action 1 enabled during the paste even if the counts are read again and reach
    // the maximum. The scope closes before the counts are refreshed below.
    OFListFlagScope scope(pasting_);
    pasted = Paste(parameters);
  }
  maximum_ = 0;
  used_ = 0;
  if (audio_) ReadCounts();
  const bool complete = pasted && functions_ && expected > 0 && functions_->Size() == before + expected;
  refresh = pasted;
  return complete;
}

// One unit for each object on the clipboard, for lists where functions cost the same.
std::int32_t TEditControllerOFListBase::ClipboardCost() {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  return clipboard ? static_cast<std::int32_t>(clipboard->GetCount()) : 0;
}

// The clipboard must hold objects of this list's class, and their ID ranges must be acceptable to
// the target. The budget is not looked at here but in IsActionEnabled.
bool TEditControllerOFListBase::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (clipboard->GetClassID() != ElementClass()) return false;
  return CanPasteIDRanges(target);
}

void TEditControllerOFListBase::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kOFListCategory);
  // The handler numbers below do not follow the action IDs: Cut is action 5 with handler 5, Copy
  // is 3 with handler 4, and Paste is 4 with handler 6.
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kOFListCategory);
  // The separator has ID 0 and no handler.
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kOFListCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kOFListCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C",
            kOFListCategory);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); },
            L"Ctrl+V", kOFListCategory);
  AddAction(kActionMakeRightChannel, L"ECA_COPY_LTOR", L"Make right Ch OF from previous",
            [this](TQRBECAction* sender) { OnMakeRightChannel(sender); }, L"", kOFListCategory);
  AddAction(kActionInsertRightChannel, L"ECA_NEW_LTOR", L"Add right Ch OF from this",
            [this](TQRBECAction* sender) { OnInsertRightChannel(sender); }, L"", kOFListCategory);
}

void TEditControllerOFListBase::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // Numbered from 0 by position: a new function takes the count less one as its ID. The list
  // keeps the vector's order (a right-channel twin stands below its left one).
  OptionsRef().Include(eco_SortAscending);
}

// Gives the functions IDs from 0 in their present order and moves none of them. An empty or
// missing vector is left alone.
void TEditControllerOFListBase::SortByOptions() {
  if (Bo_ns::IBOBaseVector* vector = GetContextVector(); vector && vector->Size() > 0) vector->RecalcIDs(0);
}

bool TEditControllerOFListBase::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = vector ? context->GetParent() : nullptr;
  auto* audio = parent ? dynamic_cast<Mpd_ns::IAudio*>(parent) : nullptr;
  // Only the audio system's own list of the kind this controller shows.
  if (audio && ListOf(audio) != vector) {
    audio = nullptr;
    vector = nullptr;
  }
  // The comparison must come before the members are overwritten. The counts are read again even
  // when the context is the same, but the paste state is renewed and true returned only on a
  // change.
  const bool changed = vector != functions_ || audio != audio_;
  functions_ = vector;
  audio_ = audio;
  maximum_ = 0;
  used_ = 0;
  if (audio_) ReadCounts();
  if (changed) PrimePasteState(*this);
  return changed;
}

void TEditControllerOFListBase::ShowLimitMessage() {
  Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgMaxOutputFcts, L"");
}

void TEditControllerOFListBase::OnAdd(TQRBECAction*) {
  if (GetUsed() < maximum_) ExecuteAction(1, nullptr);
  else ShowLimitMessage();
}

void TEditControllerOFListBase::OnInsertRightChannel(TQRBECAction*) {
  // With nothing selected, a full budget still brings the limit message; otherwise the call ends
  // quietly. Both exits come before BeginEdit, so no undo step is left open. For a left function
  // costing 2, 31 used of 32 is refused, as 33 exceeds the maximum.
  Bo_ns::IQRBEditObject* left = GetFirstSelected();
  // The twin takes the left one's priority, and with it its share of the budget.
  if (GetUsed() >= maximum_ || (left && static_cast<std::int64_t>(GetUsed()) + TwinCost(left) > maximum_)) {
    ShowLimitMessage();
    return;
  }
  if (!left) return;
  std::int32_t leftIndex = -1;
  GetElementInfo(left, nullptr, &leftIndex, nullptr);
  TECGUILockScope lock(*this);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool done = false;
  // After the add, the first selected object is taken to be the new function. It is moved directly
  // below the left one, so a left function at position 2 gets its twin at 3. The test against left
  // prevents a function from taking values from itself.
  if (ExecuteAction(1, nullptr)) {
    MoveSelection(leftIndex + 1);
    Bo_ns::IQRBEditObject* right = GetFirstSelected();
    if (right && right != left) {
      TakeRFromL(right, left);
      done = true;
    }
    UpdateObjectsList();
  }
  // The step is closed on success and failure alike, and the text tells which it was.
  if (undo) undo->EndEdit(done ? L"Insert right Channel " + UndoSuffix() : L"ERROR - Insert right Channel " + UndoSuffix());
}

void TEditControllerOFListBase::OnMakeRightChannel(TQRBECAction*) {
  Bo_ns::IQRBEditObject* selected = GetFirstSelected();
  if (!selected) return;
  TECGUILockScope lock(*this);
  std::int32_t index = -1;
  GetElementInfo(selected, nullptr, &index, nullptr);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  // The selected function takes from the one directly above, so position 3 takes from position 2.
  // At position 0, previous is null and nothing is taken, but the undo step is still closed.
  Bo_ns::IQRBEditObject* previous =
      index >= 1 ? GetElementAt(nullptr, static_cast<std::uint32_t>(index - 1)) : nullptr;
  // The selection is dropped before the list is updated and set again on the same object
  // afterwards.
  ClearSelection(true);
  if (previous) TakeRFromL(selected, previous);
  UpdateObjectsList();
  Select(selected, true);
  if (undo) undo->EndEdit(L"Make to right Channel " + UndoSuffix());
}

// ---- the output functions

TEditControllerOutputFct::TEditControllerOutputFct(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerOFListBase(container, init) {
  (void)outputFctListRegistered;
}

TEditControllerOutputFct::~TEditControllerOutputFct() = default;

std::wstring TEditControllerOutputFct::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (column != 2) return TEditControllerOFListBase::GetElementText(element, column);
  auto* function = element ? dynamic_cast<Mpd_ns::IOutputFct*>(element) : nullptr;
  if (!function) return std::wstring();
  // Column 2 marks a function whose Priority is not 0 with "L"; priority 0 leaves the cell empty.
  return function->AsMPO()->AsPM()->GetPropertyUInt8(L"Priority", true) != 0 ? L"L" : L"";
}

// Filling the list also refreshes the counts, so later budget checks match what is shown.
void TEditControllerOutputFct::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                             std::uint16_t level) {
  TEditControllerOFListBase::FillChildList(list, parent, level);
  maximum_ = 0;
  used_ = 0;
  if (audio_) ReadCounts();
}

Bo_ns::IBOBaseVector* TEditControllerOutputFct::ListOf(Mpd_ns::IAudio* audio) {
  return audio ? audio->GetOutputFcts() : nullptr;
}

// audio_ is used without a test, so callers check it first. The call also sets prioritising_,
// which the two cost methods depend on; anyLow is not used further.
void TEditControllerOutputFct::ReadCounts() {
  bool anyLow = false;
  prioritising_ = false;
  audio_->GetOutputFctUsage(maximum_, used_, prioritising_, anyLow);
}

std::int32_t TEditControllerOutputFct::ClipboardCost() {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard) return 0;
  Bo_ns::TObjectsList objects;
  clipboard->GetObjects(objects);
  std::int32_t cost = 0;
  for (auto it = objects.BeginConst(); it != objects.EndConst(); ++it) {
    Bo_ns::IQRBEditObject* object = it->TryGetEditObject();
    auto* function = object ? dynamic_cast<Mpd_ns::IOutputFct*>(object) : nullptr;
    const bool high = function && function->AsMPO()->AsPM()->GetPropertyUInt8(L"Priority", true) == 0;
    // A function with Priority 0 costs 2 while prioritising_ is set; anything else costs 1. Two
    // such functions and one of low priority come to 5, or to 3 when prioritising_ is off.
    cost += prioritising_ && high ? 2 : 1;
  }
  return cost;
}

// Uses the same rule as ClipboardCost for a single function. A null or an object of another type
// costs 1.
std::int32_t TEditControllerOutputFct::TwinCost(Bo_ns::IQRBEditObject* left) {
  auto* function = left ? dynamic_cast<Mpd_ns::IOutputFct*>(left) : nullptr;
  const bool high = function && function->AsMPO()->AsPM()->GetPropertyUInt8(L"Priority", true) == 0;
  return prioritising_ && high ? 2 : 1;
}

const Bo_ns::TQRBClassID& TEditControllerOutputFct::ElementClass() { return Mpd_ns::CLSID_TOutputFct; }

void TEditControllerOutputFct::TakeRFromL(Bo_ns::IQRBEditObject* right, Bo_ns::IQRBEditObject* left) {
  // Both objects must be output functions, or nothing is changed; this also makes the casts below
  // certain to succeed.
  if (!OFListIsOutputFct(right) || !OFListIsOutputFct(left)) return;
  dynamic_cast<Mpd_ns::IOutputFct*>(right)->TakeRFromL(dynamic_cast<Mpd_ns::IOutputFct*>(left));
}

}  // namespace Qrbobjedit
