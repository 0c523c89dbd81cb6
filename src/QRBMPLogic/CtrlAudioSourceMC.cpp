/*
 * Shows the audio IDs in the multi-channel vector of a downmix, level detect or fader channel as a
 * flat list and assigns sources to them. GetContextFromMaster swaps the master's object for its
 * vector, InitContext keeps that in vector_, and the listing, text and assignment methods read
 * channels from it through AudioIDAt. A new source arrives either from the picker through the
 * link's OnAssign or by drag and drop. Both ways end in AssignSource, which works on the first
 * selected row, so the target row must be selected beforehand.
 */
#include "QRBMPLogic/CtrlAudioSourceMC.h"

#include <algorithm>
#include <cwctype>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPLogic/AudioSourcePicker.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kAudioSourceMCCategory = L"EditController";
constexpr const wchar_t* kAssignMCCaption = L"Assign Multichannel Source";

TQRBEditControllerBase* CreateAudioSourceMC(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerAudioSourceMC(container, init);
}

Mpd_ns::TAudioID* AudioIDOfElement(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::TAudioID*>(element) : nullptr;
}

// The multi-channel vector of a downmix, level detect or fader channel; null for anything else.
Bo_ns::IBVBaseVector* MCSourcesOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  if (auto* downmix = dynamic_cast<Mpd_ns::IDownmix*>(object)) return downmix->GetMCSources();
  if (auto* detect = dynamic_cast<Mpd_ns::ILevelDetect*>(object)) return detect->GetMCSources();
  if (auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(object)) return channel->GetMCSources();
  return nullptr;
}

}  // namespace

bool RegisterAudioSourceMCController() {
  return RegisterControllerClass(kCtrlTypeAudioSourceMC, &CreateAudioSourceMC);
}

namespace {
// Initializing this constant enters the controller in the factory's table while the statics of
// this source file are set up.
const bool audioSourceMCRegistered = RegisterAudioSourceMCController();
}  // namespace

TEditControllerAudioSourceMC::TEditControllerAudioSourceMC(IQRBEC_Container* container,
                                                           TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)audioSourceMCRegistered;
  SupportedActionsRef() |= TECActionIDs{101};
  // Only this init type brings a picker frame and a link; with any other, the constructor installs
  // no assign callback.
  if (auto* single = dynamic_cast<TQRBEditCtrlInitTypeSingleSource*>(init)) {
    sourceFrame_ = single->sourceFrame;
    link_ = single->link;
  }
  if (link_)
    link_->OnAssign = [this](IQRBAudioSourceLink* sender) {
      // The callback does nothing while the edit mode is off, so a choice in the picker cannot
      // change the vector then.
      if (sender && GetEditMode() != cmOff) AssignSource(sender->GetAudioID());
    };
}

TEditControllerAudioSourceMC::~TEditControllerAudioSourceMC() {
  // The callback captures this, so it must be taken off the link before the controller goes; a
  // later assignment would otherwise call into a destroyed object.
  if (link_) link_->OnAssign = nullptr;
}

// Action 101 needs exactly one selected row, but an OnActionEnabled handler has the last word and
// may override that in either direction.
bool TEditControllerAudioSourceMC::IsActionEnabled(std::uint32_t actionID,
                                                   TQRBEditCtrlDragObject* parameters) {
  if (actionID != 101) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  bool enabled = GetSelectedCount() == 1;
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// Carries the list through a format change of the level detect. Notifications from any other
// sender type end here and don't reach the base class either.
void TEditControllerAudioSourceMC::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                         TQRBEditControllerBase* sender,
                                                         std::uint32_t actionID, std::uint32_t state,
                                                         TQRBEditCtrlDragObject* parameters) {
  if (!sender || sender->GetControllerTypeID() != kCtrlTypeLevelDetect) return;
  std::wstring property = parameters ? parameters->GetParamStr(L"PropertyName") : std::wstring();
  // Upper-casing makes the comparison ignore case, so "Format" matches too.
  for (wchar_t& c : property) c = static_cast<wchar_t>(std::towupper(c));
  if (actionID == 58 && property == L"FORMAT") {
    if (state == 2) {
      // This lock stays held after the method returns and is released in the state 6 branch, so
      // the two states must come as a pair. The selection is saved as indices, not elements,
      // because the object lists are emptied before the channels change.
      LockGUI();
      savedSelection_.clear();
      GetSelectionIndices(savedSelection_);
      ClearSelection(false);
      ClearObjectLists();
    } else if (state == 6) {
      UpdateObjectsList();
      TECIndexSet keep;
      // The new format may have fewer channels, so indices past the end are dropped: with 0 and 5
      // saved and two channels left, only row 0 is selected again.
      for (std::uint32_t index : savedSelection_)
        if (index < GetChannelCount()) keep.insert(index);
      if (!keep.empty()) SelectIndices(keep, true, false);
      savedSelection_.clear();
      UnlockGUI();
    }
  }
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

std::wstring TEditControllerAudioSourceMC::GetElementText(Bo_ns::IQRBEditObject* element,
                                                          std::int32_t column) {
  std::int32_t index = -1;
  if (!element || !GetElementInfo(element, nullptr, &index, nullptr)) return std::wstring();
  Mpd_ns::TAudioID* id = AudioIDAt(index);
  if (!id) return std::wstring();
  if (column == 0) return id->GetIDLabel();
  if (column == 1) return id->GetName(1, 1, 0, 0);
  return std::wstring();
}

void TEditControllerAudioSourceMC::DoCreateActions() {
  AddAction(101, L"ECA_SOURCE_SELECT", L"Select...", [this](TQRBECAction*) { SelectSource(); }, L"",
            kAudioSourceMCCategory);
}

void TEditControllerAudioSourceMC::DoElementDblClick(std::int32_t, std::int32_t) { SelectSource(); }

// The verdict goes into drag->Accept; the return value is true in every case. Accepted is a single
// dragged audio ID over a hit element, unless the drag started in this controller's own control.
bool TEditControllerAudioSourceMC::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return true;
  IVisualizer* visualizer = GetVisualizer();
  void* control = visualizer ? visualizer->GetControl() : nullptr;
  const bool own = drag == GetOwnDragObject() || (control && drag->Sender == control);
  // The count test has to stay first, since it guards the GetItem(0) call further along the
  // condition.
  drag->Accept = drag->SrcObjects().Count() == 1 && drag->HitObjects().Count() > 0 &&
                 AudioIDOfElement(drag->SrcObjects().GetItem(0).TryGetEditObject()) && !own;
  return true;
}

bool TEditControllerAudioSourceMC::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  TECGUILockScope lock(*this);
  const std::int32_t row = drag->TargetIndex;
  Mpd_ns::TAudioID* dropped =
      drag->SrcObjects().Count() > 0 ? AudioIDOfElement(drag->SrcObjects().GetItem(0).TryGetEditObject())
                                     : nullptr;
  if (row < 0 || !dropped || !AudioIDAt(row)) return false;
  // AssignSource takes its target from the selection, so the row under the drop replaces the old
  // selection first. Unusable drops have returned by now and leave the selection alone.
  ClearSelection(true);
  SelectByIndex(static_cast<std::uint32_t>(row));
  return AssignSource(dropped);
}

bool TEditControllerAudioSourceMC::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBVBaseVector*>(context) : nullptr;
  // Returns true only when the vector differs from the one held, so setting the same context again
  // reports no change.
  if (vector == vector_) return false;
  vector_ = vector;
  return true;
}

bool TEditControllerAudioSourceMC::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                        Bo_ns::IBlockObject*& out) {
  if (!TEditControllerMPBOBase::GetContextFromMaster(controller, out)) return false;
  if (Bo_ns::IBVBaseVector* vector = MCSourcesOf(out)) {
    out = dynamic_cast<Bo_ns::IBlockObject*>(vector);
    return true;
  }
  // Anything else the master selects gives no channels.
  out = nullptr;
  return true;
}

void TEditControllerAudioSourceMC::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                 std::uint16_t level) {
  if ((level != 0 && parent) || !list) return;
  const std::uint32_t count = GetChannelCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::TAudioID* id = AudioIDAt(static_cast<std::int32_t>(i));
    if (!id) continue;
    list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(id)));
    // The item's value is the vector index, not the list position: if channel 1 of three has no
    // audio ID, the two items carry 0 and 2.
    list->Last().SetValue(static_cast<std::int32_t>(i));
  }
}

// Hands the audio ID of the first selected channel to the link, so that the link follows the
// selection.
void TEditControllerAudioSourceMC::DoOnSelectChange() {
  TEditControllerMPBOBase::DoOnSelectChange();
  if (!link_ || !vector_) return;
  std::int32_t index = -1;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  if (!first || !GetElementInfo(first, nullptr, &index, nullptr)) return;
  if (Mpd_ns::TAudioID* id = AudioIDAt(index)) link_->SetAudioID(id);
}

std::uint32_t TEditControllerAudioSourceMC::GetChannelCount() { return vector_ ? vector_->Size() : 0; }

// Gives null without a vector, for an index outside it and for a value that isn't a TAudioID, so
// callers may pass an unchecked index but must test the result.
Mpd_ns::TAudioID* TEditControllerAudioSourceMC::AudioIDAt(std::int32_t index) {
  if (!vector_ || index < 0 || static_cast<std::uint32_t>(index) >= vector_->Size()) return nullptr;
  Bo_ns::IBlockValue* value = vector_->GetValueObject(static_cast<std::uint32_t>(index));
  return value ? dynamic_cast<Mpd_ns::TAudioID*>(value) : nullptr;
}

void TEditControllerAudioSourceMC::SelectSource() {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  std::int32_t index = -1;
  if (!first || !GetElementInfo(first, nullptr, &index, nullptr) || index < 0) return;
  if (static_cast<std::uint32_t>(index) >= GetElementCount(nullptr, false, false)) return;
  Mpd_ns::IAudioID* id = AudioIDAt(index);
  // A row without an audio ID still opens the picker, which then starts from the shared empty ID
  // and its owner device.
  if (!id) id = Mpd_ns::EmptyAudioID;
  if (!id || !sourceFrame_) return;
  sourceFrame_->Setup(id->GetOwnerDevice(), link_, id);
  sourceFrame_->ShowPopupForm();
}

// Writes the source to the first selected row, or spreads its channels over the rows from 0 on
// when nothing is assigned yet. Returns true only if a stored value changed; an empty source is
// refused, so this can't clear a row.
bool TEditControllerAudioSourceMC::AssignSource(Mpd_ns::IAudioID* source) {
  if (!vector_ || !source) return false;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  std::int32_t index = -1;
  if (!first || !GetElementInfo(first, nullptr, &index, nullptr) || index < 0) return false;
  const std::uint32_t size = vector_->Size();
  bool allEmpty = true;
  for (std::uint32_t i = 0; i < size && allEmpty; ++i) {
    Mpd_ns::TAudioID* id = AudioIDAt(static_cast<std::int32_t>(i));
    allEmpty = !id || id->IsEmpty();
  }
  // Spreading needs row 0 as target, a source at sub-channel 0 and a vector without any assigned
  // channel; one occupied row is enough to limit the assignment to the selected row.
  const bool fill = index == 0 && source->GetSubChannel() == 0 && allEmpty;
  // The smaller count wins: a six-channel source fills six rows of an eight-row vector, but only
  // two of a two-row one.
  const std::uint32_t rows =
      fill ? std::min<std::uint32_t>(Mpd_ns::AudioFormatChannels(source->GetFormat()), size)
           : (static_cast<std::uint32_t>(index) < size ? 1u : 0u);
  // A signal that gives no channel (a block), a row past the vector or a value the rows hold
  // already changes nothing, and leaves no step.
  bool differs = false;
  for (std::uint32_t k = 0; k < rows && !differs; ++k) {
    Mpd_ns::TAudioID* id = AudioIDAt(fill ? static_cast<std::int32_t>(k) : index);
    differs = id && (fill || id->GetValue() != source->GetValue());
  }
  if (rows == 0 || !differs || source->IsEmpty()) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  // The vector is saved before the loop writes to it, so the undo step holds the old values.
  // BeginEdit and EndEdit must stay paired, so no return may come between them.
  if (undo) {
    undo->BeginEdit();
    if (auto* object = dynamic_cast<Bo_ns::IBlockObject*>(vector_))
      undo->SaveObject(object, L"Set", L"", source->GetName(1, 1, 0, 0));
  }
  bool changed = false;
  for (std::uint32_t k = 0; k < rows; ++k) {
    const std::int32_t row = fill ? static_cast<std::int32_t>(k) : index;
    Mpd_ns::TAudioID* id = AudioIDAt(row);
    if (!id) continue;
    const std::uint32_t before = id->GetValue();
    id->AssignFrom(source);
    // AssignFrom gives each row the same source at sub-channel 0; setting k afterwards makes rows
    // 0, 1 and 2 take sub-channels 0, 1 and 2.
    if (fill) id->SetSubChannel(k);
    changed = id->GetValue() != before || changed;
  }
  // The step is closed even when no value changed, and then carries the error caption.
  if (undo) undo->EndEdit(changed ? kAssignMCCaption : L"ERROR - Assign Multichannel Source");
  UpdateGUI(true);
  return changed;
}

}  // namespace Qrbobjedit
