/*
 * Shows the layers of one virtual mixer as rows and writes the "InsertSource" property of the
 * selected ones. InitContext caches the mixer and its device; FillChildList and the captions work
 * from that cache, so a context that is no mixer leaves the list empty. A new source comes in by
 * the link's callback or by a drop on a row, and both ways end in SetProperty on the current
 * selection.
 */
#include "QRBMPLogic/CtrlFixedInsert.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/AudioSourcePicker.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateFixedInsert(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerFixedInsert(container, init);
}

// An element that is null or no layer gives null, which the callers test before they go on.
Mpd_ns::ILayer* FixedInsertLayerOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::ILayer*>(element) : nullptr;
}

// One null result covers a missing layer, a missing model object, an unset property and a value
// that is no audio ID.
Mpd_ns::TAudioID* InsertSourceOf(Mpd_ns::ILayer* layer) {
  Mpd_ns::IMPObject* object = layer ? layer->AsMPO() : nullptr;
  Bo_ns::IQRBClass* value = object ? object->AsPM()->GetPropertyObject(L"InsertSource", true) : nullptr;
  return value ? dynamic_cast<Mpd_ns::TAudioID*>(value) : nullptr;
}

// Only a drag of exactly one object counts: none or two give null, so CanAcceptDrop refuses and
// HandleDrop assigns nothing.
Mpd_ns::TAudioID* FixedInsertDropped(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = drag->SrcObjects().GetItem(0).TryGetEditObject();
  return object ? dynamic_cast<Mpd_ns::TAudioID*>(object) : nullptr;
}

}  // namespace

bool RegisterFixedInsertController() {
  return RegisterControllerClass(kCtrlTypeFixedInsert, &CreateFixedInsert);
}

namespace {
// The initialiser runs the registration while the program's static objects are set up. The order
// between translation units is not fixed there, so the registration must not rely on static
// objects of other units.
const bool fixedInsertRegistered = RegisterFixedInsertController();
}  // namespace

TEditControllerFixedInsert::TEditControllerFixedInsert(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)fixedInsertRegistered;
  SupportedActionsRef() |= TECActionIDs{100};
  // Only this kind of init brings a picker and a link. With any other both pointers stay null, and
  // SelectSource returns without opening a window.
  if (auto* single = dynamic_cast<TQRBEditCtrlInitTypeSingleSource*>(init)) {
    sourceFrame_ = single->sourceFrame;
    link_ = single->link;
  }
  // A source the frame's link field takes is the selection's insert source.
  if (link_)
    link_->OnAssign = [this](IQRBAudioSourceLink* sender) {
      // In edit mode cmOff the id stays null, so a source taken by the link changes nothing.
      Mpd_ns::IAudioID* id = sender && GetEditMode() != cmOff ? sender->GetAudioID() : nullptr;
      if (id) SetInsertSource(dynamic_cast<const Mpd_ns::TAudioID*>(id));
    };
}

TEditControllerFixedInsert::~TEditControllerFixedInsert() {
  // The callback holds a plain pointer to this controller; left in place, a later assignment in
  // the link would call into a destroyed object.
  if (link_) link_->OnAssign = nullptr;
}

bool TEditControllerFixedInsert::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                   TQRBEditControllerBase* remote) {
  // The base class fills a local variable, so the caller's out stays untouched when the object
  // found is no mixer.
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(found);
  Mpd_ns::IMPObject* object = mixer ? mixer->AsMPO() : nullptr;
  if (!object) return false;
  out = object->AsBO();
  return true;
}

std::wstring TEditControllerFixedInsert::GetCaption() {
  Mpd_ns::IMPObject* deviceObject = device_ ? device_->AsMPO() : nullptr;
  Mpd_ns::IMPObject* mixerObject = mixer_ ? mixer_->AsMPO() : nullptr;
  if (!deviceObject || !mixerObject) return L"Fixed Inserts (context object invalid)";
  Bo_ns::IQRBEditObject* mixerEdit = mixerObject->AsEO();
  return device_->GetDeviceTypeText() + L" \"" + deviceObject->GetDescription(0) + L"\", " +
         (mixerEdit ? mixerEdit->GetName() : std::wstring()) + L" Fixed Inserts";
}

bool TEditControllerFixedInsert::IsActionEnabled(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters) {
  if (actionID != 100) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  // The window works on the first selected layer, so an empty selection disables the action.
  // OnActionEnabled, if set, has the last word and may turn the answer either way.
  bool enabled = mixer_ && GetSelectedCount() > 0;
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerFixedInsert::GetElementText(Bo_ns::IQRBEditObject* element,
                                                        std::int32_t column) {
  Mpd_ns::ILayer* layer = FixedInsertLayerOf(element);
  switch (column) {
    case 0: return element ? element->GetName() : std::wstring();
    // The layer refers to its channel through "FaderChID". A reference that is unset, or leads to
    // something other than a fader channel, ends in "(none)".
    case 1: {
      Mpd_ns::IMPObject* object = layer ? layer->AsMPO() : nullptr;
      Bo_ns::IBlockObject* channel = object ? object->GetReferencedObject(L"FaderChID") : nullptr;
      auto* fader = channel ? dynamic_cast<Mpd_ns::IFaderCh*>(channel) : nullptr;
      Mpd_ns::IMPObject* channelObject = fader ? fader->AsMPO() : nullptr;
      Bo_ns::IQRBEditObject* edit = channelObject ? channelObject->AsEO() : nullptr;
      return edit ? edit->GetName() : std::wstring(L"(none)");
    }
    case 2: {
      // The question mark tells a row that is no layer from a layer without a source, whose text
      // is empty.
      if (!layer) return L"?";
      Mpd_ns::TAudioID* source = InsertSourceOf(layer);
      return source ? source->GetPairText(1, 0, 0) : std::wstring();
    }
    default: return std::wstring();
  }
}

void TEditControllerFixedInsert::DoCreateActions() {
  AddAction(100, L"ECA_SOURCE_SEL", L"Source...", [this](TQRBECAction*) { SelectSource(); }, L"", L"");
}

void TEditControllerFixedInsert::DoElementDblClick(std::int32_t, std::int32_t) { SelectSource(); }

// Opening the window changes no data: the source picked there comes back through the link's
// OnAssign, which calls SetInsertSource.
void TEditControllerFixedInsert::SelectSource() {
  Mpd_ns::ILayer* layer = FixedInsertLayerOf(GetFirstSelected());
  if (!layer || !sourceFrame_) return;
  sourceFrame_->Setup(device_, link_, InsertSourceOf(layer));
  sourceFrame_->ShowPopupForm();
}

bool TEditControllerFixedInsert::SetInsertSource(const Mpd_ns::TAudioID* source) {
  if (!source || !FixedInsertLayerOf(GetFirstSelected())) return false;
  return SetProperty<const Mpd_ns::TAudioID*>(source, L"InsertSource", this, L"");
}

// The return value says only that the question was answered; the verdict itself is in
// drag->Accept.
bool TEditControllerFixedInsert::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return true;
  IVisualizer* visualizer = GetVisualizer();
  void* control = visualizer ? visualizer->GetControl() : nullptr;
  // A drag is the list's own if it is its drag object or was sent by its control. Without the test
  // of control, a missing control and a drag without a sender would compare equal and count as
  // own.
  const bool own = drag == GetOwnDragObject() || (control && drag->Sender == control);
  drag->Accept = FixedInsertDropped(drag) != nullptr && !own;
  return true;
}

bool TEditControllerFixedInsert::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  TECGUILockScope lock(*this);
  const std::int32_t row = drag->TargetIndex;
  // With 5 rows the indexes 0 to 4 pass, while -1 and 5 are refused.
  if (row < 0 || static_cast<std::uint32_t>(row) >= GetElementCount(nullptr, false, false)) return false;
  Mpd_ns::ILayer* layer =
      FixedInsertLayerOf(GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
  Mpd_ns::TAudioID* dropped = FixedInsertDropped(drag);
  if (!layer || !dropped) return false;
  // SetProperty writes to the selection, so the target row must be the only one selected by then.
  // This comes after the checks, so that a refused drop leaves the selection as it was.
  ClearSelection(true);
  SelectByIndex(static_cast<std::uint32_t>(row));
  return SetProperty<const Mpd_ns::TAudioID*>(dropped, L"InsertSource", this, L"");
}

// A context that is no mixer clears both pointers. The device is compared on its own, so a change
// of either one reports true.
bool TEditControllerFixedInsert::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* mixer = context ? dynamic_cast<Mpd_ns::IVirtualMixer*>(context) : nullptr;
  Mpd_ns::IMPObject* object = mixer ? mixer->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
  bool changed = false;
  if (mixer != mixer_) {
    mixer_ = mixer;
    changed = true;
  }
  if (device != device_) {
    device_ = device;
    changed = true;
  }
  return changed;
}

void TEditControllerFixedInsert::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                               std::uint16_t level) {
  // The list is flat: a call for the children of a row adds nothing.
  if ((level != 0 && parent) || !list || !mixer_) return;
  // The mixer fills a list of its own: it empties the list it is given first.
  Bo_ns::TObjectsList layers(nullptr, L"Layers");
  mixer_->FillLayerList(&layers);
  for (auto it = layers.BeginConst(); it != layers.EndConst(); ++it) list->Add(*it);
}

}  // namespace Qrbobjedit
