/*
 * Assigns fader channels to the faders of a virtual mixer, one layer at a time, with two lists
 * that work together: the faders, and the channels that no fader shows yet. Menu commands, double
 * clicks and drops on the fader list become actions 100 (assign), 101 (swap) and 102 (unassign),
 * which all end in AssignChannel. GetAssignState decides beforehand what is allowed, from the
 * layer, the mixer's limits and the device's free resources. The channel list changes no
 * assignment itself; it tells its owner of a double click or a drop through callbacks.
 */
#include "QRBMPLogic/CtrlChAssign.h"

#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/DebugSink.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBDSPData/FittingProcessorIntf.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kChAssCategory = L"EditController";
// Layers are numbered 0 to 3; the loops over upper layers and over a fader's channels end here.
constexpr std::uint32_t kChAssLayerCount = 4;

TQRBEditControllerBase* CreateChAssFader(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerChAssFader(container, init);
}

TQRBEditControllerBase* CreateChAssFCh(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerChAssFCh(container, init);
}

// The block object an object stands for: its owner when it is an item-ID provider.
Bo_ns::IBlockObject* ChAssBlockOf(Bo_ns::IQRBClass* object) {
  if (!object) return nullptr;
  // A provider is tested first and its answer is final: one without an owner gives null.
  if (auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(object)) return provider->GetOwner();
  return dynamic_cast<Bo_ns::IBlockObject*>(object);
}

// Looks at the first dragged entry only. An entry that holds no edit object is read as a plain
// class object, and only if it was added as one.
Bo_ns::IQRBClass* ChAssFirstSource(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->SrcObjects().Count() == 0) return nullptr;
  Bo_ns::TListObject& entry = drag->SrcObjects().GetItem(0);
  if (Bo_ns::IQRBEditObject* edit = entry.TryGetEditObject()) return dynamic_cast<Bo_ns::IQRBClass*>(edit);
  return entry.IsAddedAs(typeid(Bo_ns::IQRBClass)) ? entry.GetQRBClass() : nullptr;
}

// The mixer a fader or fader-channel list belongs to: its owner, or that owner's owner.
Mpd_ns::IVirtualMixer* ChAssMixerOfList(Mpd_ns::IMPRedirector* redirector) {
  Bo_ns::IBlockObject* at = redirector ? redirector->AsBO() : nullptr;
  // The walk goes up before it tests, so the list itself is not examined. Step 0 looks at the
  // owner and step 1 at the owner's owner.
  for (int step = 0; step < 2 && at; ++step) {
    at = at->GetParent();
    if (auto* mixer = at ? dynamic_cast<Mpd_ns::IVirtualMixer*>(at) : nullptr) return mixer;
  }
  return nullptr;
}

// Accepts whichever object the remote context happens to be: a mixer, a fader or channel list, a
// fader, a channel or a device. For a device the mixer with index 0 is taken. A list's answer is
// final, even when it is null.
Mpd_ns::IVirtualMixer* ChAssMixerOfObject(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(object)) return mixer;
  if (auto* redirector = dynamic_cast<Mpd_ns::IMPRedirector*>(object)) return ChAssMixerOfList(redirector);
  if (auto* fader = dynamic_cast<Mpd_ns::IFader*>(object))
    if (Mpd_ns::IVirtualMixerVirtualChild* child = fader->AsVirtualMixerVirtualChild())
      return child->GetVirtualMixer();
  if (auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(object))
    if (Mpd_ns::IVirtualMixerVirtualChild* child = channel->AsVirtualMixerVirtualChild())
      return child->GetVirtualMixer();
  if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device->GetVirtualMixer(0);
  return nullptr;
}

std::wstring ChAssCaption(Mpd_ns::IVirtualMixer* mixer) {
  Mpd_ns::IMPObject* mixerObject = mixer ? mixer->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = mixerObject ? mixerObject->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  if (!deviceObject) return L"Fader Channel Configuration (context object invalid)";
  // mixerObject is not null here, because the device was reached through it.
  Bo_ns::IQRBEditObject* mixerEdit = mixerObject->AsEO();
  return device->GetDeviceTypeText() + L" \"" + deviceObject->GetDescription(0) + L"\", " +
         (mixerEdit ? mixerEdit->GetName() : std::wstring()) + L" Fader Channel Configuration";
}

// The layer is looked up by ID, not by its position in the vector. Null means that the fader does
// not have this layer.
Mpd_ns::ILayer* ChAssLayerOf(Mpd_ns::IFader* fader, std::uint32_t layerID) {
  Bo_ns::IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
  Bo_ns::IBlockObject* layer = layers ? layers->GetByID(layerID) : nullptr;
  return layer ? dynamic_cast<Mpd_ns::ILayer*>(layer) : nullptr;
}

Mpd_ns::IBaseDevice* ChAssDeviceOf(Mpd_ns::IFader* fader) {
  Mpd_ns::IMPObject* object = fader ? fader->AsMPO() : nullptr;
  return object ? object->GetDevice() : nullptr;
}

// Only the existence of a fader matters; the layer number that FindFader writes is dropped.
bool ChAssChannelAssigned(Mpd_ns::IFaderCh* channel) {
  std::uint8_t layer = 0;
  return channel && channel->FindFader(layer) != nullptr;
}

// 0 also stands for a missing channel, so a caller that must tell the two apart tests the pointer
// first, as the trace in CanAcceptDrop does.
std::uint32_t ChAssChannelID(Mpd_ns::IFaderCh* channel) {
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  return object ? object->AsBO()->GetID() : 0;
}

std::wstring ChAssPoolText(Mpd_ns::IFaderCh* channel) {
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  return object ? Mpd_ns::GetFaderChColumnText(2, object->AsCO()) : std::wstring();
}

// The pool a channel references; null without one.
Bo_ns::IItemIDProvider* ChAssPoolOf(Mpd_ns::IFaderCh* channel) {
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  return object ? object->GetReferencedProvider(L"Pool") : nullptr;
}

// Returns a copy, empty for a null fader. AssignChannel relies on the copy to carry a chain across
// a change of channel.
std::vector<std::uint8_t> ChAssChainOf(Mpd_ns::IFader* fader, std::uint32_t layerID) {
  std::vector<std::uint8_t> ids;
  if (fader) fader->GetLayerDSPPluginIDs(layerID, ids);
  return ids;
}

// Gives the layer the chain; the layer is saved into the open step first. False when the chain
// already was the same.
bool ChAssSetChain(Mpd_ns::IFader* fader, std::uint32_t layerID, const std::vector<std::uint8_t>& ids,
                   Bo_ns::IUndoManager* undo) {
  Mpd_ns::ILayer* layer = ChAssLayerOf(fader, layerID);
  // The comparison includes the order: {1, 2} and {2, 1} count as different and the chain is
  // written again.
  if (!layer || ChAssChainOf(fader, layerID) == ids) return false;
  // Saved before the first removal, so that the undo step holds the chain as it was.
  if (undo) undo->SaveObject(layer->AsBO(), L"Assign DSP Plugins", L"", L"");
  // The loop runs over a copy of the IDs, so removing plugins from the layer does not disturb it.
  // The new IDs are then added in their given order.
  for (std::uint8_t id : ChAssChainOf(fader, layerID)) layer->RemoveDSPPluginByID(id);
  for (std::uint8_t id : ids) layer->AddDSPPlugin(id);
  return true;
}

// The item-ID provider that stands for a fader or a fader channel in action parameters: the
// parameters hold a provider by pointer, where they would copy the object itself.
Bo_ns::IQRBClass* ChAssProviderOf(Mpd_ns::IFader* fader, Mpd_ns::IFaderCh* channel) {
  Bo_ns::IItemIDProvider* provider = nullptr;
  if (fader) provider = fader->GetItemIDProvider();
  else if (Bo_ns::IItemIDProviding* providing = channel ? channel->AsItemIDProviding() : nullptr)
    provider = providing->GetItemIDProvider();
  return provider ? provider->AsClass() : nullptr;
}

}  // namespace

// Both calls are made before the results are combined, so a failure of the first does not keep the
// second class out of the table.
bool RegisterChAssignControllers() {
  const bool fader = RegisterControllerClass(kCtrlTypeChAssFader, &CreateChAssFader);
  const bool channel = RegisterControllerClass(kCtrlTypeChAssFCh, &CreateChAssFCh);
  return fader && channel;
}

namespace {
const bool chAssignRegistered = RegisterChAssignControllers();
}  // namespace

// Takes a channel or the item-ID provider that stands for it, so drag entries and action
// parameters can be passed in alike. Null and objects of another kind give null.
Mpd_ns::IFaderCh* ChAssChannelOf(Bo_ns::IQRBClass* object) {
  Bo_ns::IBlockObject* block = ChAssBlockOf(object);
  return block ? dynamic_cast<Mpd_ns::IFaderCh*>(block) : nullptr;
}

// The counterpart for faders, with the same handling of providers and null.
Mpd_ns::IFader* ChAssFaderOf(Bo_ns::IQRBClass* object) {
  Bo_ns::IBlockObject* block = ChAssBlockOf(object);
  return block ? dynamic_cast<Mpd_ns::IFader*>(block) : nullptr;
}

// ---- the fader list

TEditControllerChAssFader::TEditControllerChAssFader(IQRBEC_Container* container,
                                                     TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)chAssignRegistered;
  SupportedActionsRef() |= TECActionIDs{54, 100, 102, 101};
  // The base's undo actions are read and extended, not replaced. Action 54 is supported but left
  // out of the undo set.
  TECActionIDs undo = GetUndoActions();
  undo |= TECActionIDs{100, 102, 101};
  SetUndoActions(undo);
}

TEditControllerChAssFader::~TEditControllerChAssFader() = default;

// The base finds some object of the remote controller, and the mixer is worked out from it. The
// context becomes that mixer's fader list, whatever kind of object was found.
bool TEditControllerChAssFader::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                  TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote)) return false;
  Mpd_ns::IVirtualMixer* mixer = ChAssMixerOfObject(found);
  Mpd_ns::IMPRedirector* faders = mixer ? mixer->GetFaders() : nullptr;
  out = faders ? faders->AsBO() : nullptr;
  return out != nullptr;
}

Mpd_ns::IVirtualMixer* TEditControllerChAssFader::GetMixer() { return ChAssMixerOfList(redirector_); }

std::wstring TEditControllerChAssFader::GetCaption() { return ChAssCaption(GetMixer()); }

bool TEditControllerChAssFader::IsActionEnabled(std::uint32_t actionID,
                                                TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 54: {
      // Without parameters there is no dragged fader, so the action is off. The fader must have a
      // channel on the current layer.
      Mpd_ns::IFader* fader = parameters ? ChAssFaderOf(ChAssFirstSource(parameters)) : nullptr;
      enabled = fader && fader->GetFaderChannel(static_cast<std::uint8_t>(layerIndex_)) != nullptr;
      break;
    }
    // The state follows the selection even before the GUI told the controller of it.
    case 100:
      OnSelectionChanged();
      // Bit 1 of the state means that the source channel can be assigned, bit 2 that the fader's
      // own can be taken away.
      enabled = (assignState_ & 1) != 0;
      // A dropped channel stands in for the source list's.
      if (Mpd_ns::IFaderCh* dropped = parameters ? ChAssChannelOf(parameters->GetParamObj(L"FaderChannelID")) : nullptr)
        enabled = (GetAssignState(selectedFader_, dropped) & 1) != 0;
      break;
    case 102:
      OnSelectionChanged();
      enabled = (assignState_ & 2) != 0;
      break;
    case 101:
      // The swap needs a second fader in the parameters, so a plain query without them answers
      // false. Whether both channels may change places is worked out in CanAcceptDrop.
      enabled = selectedFader_ && parameters && parameters->GetParamObj(L"FaderID") != nullptr;
      break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The callback may overrule the actions decided here, but not those passed to the base.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerChAssFader::GetElementText(Bo_ns::IQRBEditObject* element,
                                                       std::int32_t column) {
  auto* fader = element ? dynamic_cast<Mpd_ns::IFader*>(element) : nullptr;
  Mpd_ns::IMPObject* object = fader ? fader->AsMPO() : nullptr;
  if (!object) return std::wstring();
  Mpd_ns::IFaderCh* channel = fader->GetFaderChannel(static_cast<std::uint8_t>(layerIndex_));
  Mpd_ns::IMPObject* channelObject = channel ? channel->AsMPO() : nullptr;
  switch (column) {
    case 0: {
      std::int32_t index = 0;
      GetElementInfo(element, nullptr, &index, nullptr);
      // Shows the row and the fader's ID, both counted from one: row index 0 with ID 4 gives "1
      // (#F5)".
      return Platform::FormatW(L"%d (#F%d)", index + 1, static_cast<std::int32_t>(object->AsBO()->GetID()) + 1);
    }
    case 1: {
      Bo_ns::IQRBEditObject* edit = channelObject ? channelObject->AsEO() : nullptr;
      return edit ? edit->GetName() : std::wstring();
    }
    case 2: return ChAssPoolText(channel);
    default: return std::wstring();
  }
}

// Action 101 gets no command here, since it needs a second fader; HandleDrop starts it.
void TEditControllerChAssFader::DoCreateActions() {
  AddAction(100, L"ECA_ASSIGN", L"Assign", [this](TQRBECAction* sender) { OnAssign(sender); }, L"",
            kChAssCategory);
  AddAction(102, L"ECA_UNASSIGN", L"Unassign", [this](TQRBECAction* sender) { OnUnassign(sender); },
            L"", kChAssCategory);
}

std::wstring TEditControllerChAssFader::GetActionName(std::uint32_t actionID) {
  switch (actionID) {
    case 100: return L"Assign Fader Channel";
    case 101: return L"Switch Fader Channel Assignment";
    case 102: return L"Unassign Fader Channel";
    default: return TEditControllerMPBOBase::GetActionName(actionID);
  }
}

// A double click unassigns the selected fader. The state is asked first because OnUnassign does
// not check it itself.
void TEditControllerChAssFader::DoElementDblClick(std::int32_t, std::int32_t) {
  if (IsActionEnabled(102, nullptr)) OnUnassign(nullptr);
}

void TEditControllerChAssFader::PrepareDragObject(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->SrcObjects().Count() != 1) return;
  // An empty source list is how a fader without a channel on this layer refuses to be dragged.
  Mpd_ns::IFader* fader = ChAssFaderOf(ChAssFirstSource(drag));
  // A fader without a channel on the layer carries nothing a list could take.
  if (fader && !fader->GetFaderChannel(static_cast<std::uint8_t>(layerIndex_))) drag->ClearSrcObjects();
  if (!fader || !fader->GetFaderChannel(static_cast<std::uint8_t>(layerIndex_))) return;
  // The edit object is fetched before the sources are cleared, so a failed cast leaves the drag as
  // it was.
  auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(fader);
  if (!edit) return;
  // The fader itself stands for its provider: the receiving lists resolve either.
  drag->ClearSrcObjects();
  drag->AddSrcObject(edit, false, nullptr);
}

// The target index is a position in the root list. A negative one, or one past the end, gives
// null, and so does a row that is not a fader.
Mpd_ns::IFader* TEditControllerChAssFader::TargetOf(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->TargetIndex < 0) return nullptr;
  Bo_ns::TObjectsList* root = GetRootList();
  if (!root || static_cast<std::uint32_t>(drag->TargetIndex) >= root->Count()) return nullptr;
  Bo_ns::IQRBEditObject* element = root->GetItem(static_cast<std::uint32_t>(drag->TargetIndex)).TryGetEditObject();
  return element ? dynamic_cast<Mpd_ns::IFader*>(element) : nullptr;
}

// The answer to the drag is drag->Accept. The return value only says that the question was
// handled, so it is true even for a refused drop.
bool TEditControllerChAssFader::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  bool accept = false;
  Bo_ns::IQRBClass* dragged = ChAssFirstSource(drag);
  Mpd_ns::IFader* target = TargetOf(drag);
  const auto layer = static_cast<std::uint8_t>(layerIndex_);
  if (Mpd_ns::IFader* source = ChAssFaderOf(dragged)) {
    // Dropping a fader on itself is refused, as there is nothing to swap.
    if (target && source != target) {
      Mpd_ns::IFaderCh* sourceChannel = source->GetFaderChannel(layer);
      Mpd_ns::IFaderCh* targetChannel = target->GetFaderChannel(layer);
      // a tells whether the target may take the dragged channel, b whether the dragged fader may
      // take the target's. Both are worked out for the current layer.
      const std::uint32_t a = GetAssignState(target, sourceChannel);
      const std::uint32_t b = GetAssignState(source, targetChannel);
      Platform::DebugOutput(Platform::FormatW(
          L"SrcFader%d SrcCh%d DstFader%d DstCh%d SrcActn%d DstActn%d",
          static_cast<std::int32_t>(source->AsMPO()->AsBO()->GetID()),
          sourceChannel ? static_cast<std::int32_t>(ChAssChannelID(sourceChannel)) : -1,
          static_cast<std::int32_t>(target->AsMPO()->AsBO()->GetID()),
          targetChannel ? static_cast<std::int32_t>(ChAssChannelID(targetChannel)) : -1,
          static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)));
      // The target takes the dragged channel; the dragged fader takes the target's channel, or
      // lets its own go when the target has none.
      accept = sourceChannel && (a & 1) != 0 && (targetChannel ? (b & 1) != 0 : (b & 2) != 0);
    }
  } else if (Mpd_ns::IFaderCh* channel = ChAssChannelOf(dragged)) {
    // A channel from the other list replaces whatever the target has, so only the assign bit of
    // the target counts.
    accept = target && (GetAssignState(target, channel) & 1) != 0;
  }
  drag->Accept = accept;
  return true;
}

// Turns a drop into an action: a dragged fader becomes the swap 101, a dragged channel the
// assignment 100. Nothing is changed before both the target and the source are known.
bool TEditControllerChAssFader::HandleDrop(TQRBEditCtrlDragObject* drag) {
  Mpd_ns::IFader* target = TargetOf(drag);
  Bo_ns::IQRBClass* dragged = ChAssFirstSource(drag);
  if (!target || !dragged) return false;
  Mpd_ns::IFader* fader = ChAssFaderOf(dragged);
  Mpd_ns::IFaderCh* channel = fader ? nullptr : ChAssChannelOf(dragged);
  if (!fader && !channel) return false;
  const bool selectNext = selectNext_;
  // Switched off for the drop, so that AssignChannel leaves the selection on the row dropped onto
  // and does not move to the next. The former setting is put back at the end, also when the action
  // fails.
  selectNext_ = false;
  // The target has to be selected first, because AssignChannel takes its fader from the selection
  // and not from the parameters.
  SelectByIndex(static_cast<std::uint32_t>(drag->TargetIndex));
  const std::uint32_t actionID = fader ? 101 : 100;
  bool done = false;
  if (TQRBEditCtrlDragObject* parameters = CreateActionParams(actionID, nullptr, true, true)) {
    if (fader)
      parameters->SetParam<Bo_ns::IQRBClass*>(L"FaderID", ChAssProviderOf(fader, nullptr));
    else
      parameters->SetParam<Bo_ns::IQRBClass*>(L"FaderChannelID", ChAssProviderOf(nullptr, channel));
    done = ExecuteAction(actionID, parameters);
  }
  selectNext_ = selectNext;
  return done;
}

// Works out the selected fader and its assign state afresh, and only then calls the listener,
// which can therefore read both. IsActionEnabled and AssignChannel call it too, so the listener
// may run without a new selection.
void TEditControllerChAssFader::OnSelectionChanged() {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  selectedFader_ = first ? dynamic_cast<Mpd_ns::IFader*>(first) : nullptr;
  assignState_ = GetAssignState(selectedFader_, ChAssChannelOf(sourceChannel_));
  if (OnFaderSelected) OnFaderSelected(this);
}

// Null when the channel's device offers no provider; GetAssignState then leaves out the resource
// test.
Mpd_ns::IAllocProvider* TEditControllerChAssFader::FindAllocProvider(Mpd_ns::IFaderCh* channel) {
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
  return device ? device->GetAllocProvider() : nullptr;
}

// Returns 1 when the channel can be assigned, 2 when the fader's present channel can be removed, 3
// for both and 0 for neither. A null channel is allowed and leaves only the second question open.
// Each call also refreshes assignCount_.
std::uint32_t TEditControllerChAssFader::GetAssignState(Mpd_ns::IFader* fader,
                                                        Mpd_ns::IFaderCh* channel) {
  const auto layer = static_cast<std::uint8_t>(layerIndex_);
  const bool hasChannel = fader && fader->GetFaderChannel(layer) != nullptr;
  Mpd_ns::IBaseDevice* device = ChAssDeviceOf(fader);
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  assignCount_ = audio ? audio->CountUsedFaderLayers() : 0;
  // An upper layer can be filled only once layer 0 exists. A channel that gets replaced is not
  // counted against the limit: with 8 of 8 used, a fader that has a channel gives 7 < 8 and may
  // change it, while an empty fader gives 8 < 8 and may not.
  bool canAssign = fader && channel && (layerIndex_ == 0 || ChAssLayerOf(fader, 0) != nullptr) &&
                   assignCount_ - (hasChannel ? 1u : 0u) < static_cast<std::uint32_t>(maxAssignments_);
  if (canAssign) {
    Mpd_ns::IAllocProvider* provider = FindAllocProvider(channel);
    // A device with an allocation provider must have room for both kinds of blocks; one of the two
    // is not enough.
    canAssign = !provider || (provider->CanAllocLogicBlocks(3, 1) && provider->CanAllocPotBlocks(1, 1));
  }
  // The base layer is held by the layers above it: while any of layers 1 to 3 exists, the channel
  // of layer 0 stays.
  bool canUnassign = fader && hasChannel;
  if (canUnassign && layerIndex_ == 0)
    for (std::uint32_t upper = 1; upper < kChAssLayerCount && canUnassign; ++upper)
      canUnassign = ChAssLayerOf(fader, upper) == nullptr;
  // On devices with this property the last used layer cannot be emptied: a count of 2 allows the
  // removal, a count of 1 does not.
  if (canUnassign && device && device->IsWizTypePropertyOne()) canUnassign = assignCount_ > 1;
  return (canAssign ? 1u : 0u) + (canUnassign ? 2u : 0u);
}

Mpd_ns::ILayer* TEditControllerChAssFader::GetSelectedLayer() {
  return ChAssLayerOf(selectedFader_, layerIndex_);
}

// handled is set even when the assignment fails, so the caller learns that the action was dealt
// with here and reads the failure from the result.
bool TEditControllerChAssFader::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                           bool& handled, bool& refresh) {
  if (actionID == 100 || actionID == 101 || actionID == 102) {
    handled = true;
    return AssignChannel(actionID, parameters);
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

// Carries out all three actions on the first selected fader and the current layer. It notes the
// row, drops the lists, changes the model, rebuilds the lists and selects again. The result tells
// whether the fader's channel was changed as asked.
bool TEditControllerChAssFader::AssignChannel(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  auto* fader = first ? dynamic_cast<Mpd_ns::IFader*>(first) : nullptr;
  if (!fader || !parameters) return false;
  // The row and the fader are read before the selection is cleared, since neither could be found
  // from it afterwards.
  const std::int32_t noted = GetSelectedIndex();
  ClearSelection(true);
  ClearObjectLists();
  const auto layer = static_cast<std::uint8_t>(layerIndex_);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  std::vector<std::uint8_t> tmpPluginsDst;
  std::vector<std::uint8_t> tmpPluginsSrc;
  Mpd_ns::IFaderCh* channel = nullptr;
  bool result = false;
  if (actionID == 100) {
    channel = ChAssChannelOf(parameters->GetParamObj(L"FaderChannelID"));
    Mpd_ns::IFaderCh* current = fader->GetFaderChannel(layer);
    // The plugins stay on the layer only when the old and the new channel have the same mixer
    // number and the same pool, or both have no pool.
    bool keepChain = false;
    if (channel && current) {
      Mpd_ns::IVirtualMixerVirtualChild* newChild = channel->AsVirtualMixerVirtualChild();
      Mpd_ns::IVirtualMixerVirtualChild* oldChild = current->AsVirtualMixerVirtualChild();
      Bo_ns::IItemIDProvider* newPool = ChAssPoolOf(channel);
      Bo_ns::IItemIDProvider* oldPool = ChAssPoolOf(current);
      keepChain = newChild && oldChild && newChild->GetMixerNumber() == oldChild->GetMixerNumber() &&
                  (newPool == oldPool ||
                   (newPool && oldPool && newPool->AsObject() == oldPool->AsObject()));
    }
    // Read before the channel changes, because SetLayerChannel may alter the chain. If the chain
    // is not to be kept, the list stays empty and later serves to clear the layer.
    if (keepChain) tmpPluginsSrc = ChAssChainOf(fader, layer);
    if (channel) {
      const std::vector<std::uint8_t> before = ChAssChainOf(fader, layer);
      result = fader->SetLayerChannel(layer, channel, nullptr);
      // A channel of an input pool whose chain the model gave the layer keeps that chain.
      const bool poolChain = !keepChain && current && ChAssChainOf(fader, layer) != before;
      // Suppose the layer had {3, 5} and the new channel has another pool. If the model left {3,
      // 5}, the empty list clears it. If the model put in {7}, the chain differs from before and
      // {7} stays.
      if (result && !poolChain) ChAssSetChain(fader, layer, tmpPluginsSrc, undo);
    }
  } else if (actionID == 101) {
    Mpd_ns::IFader* other = ChAssFaderOf(parameters->GetParamObj(L"FaderID"));
    if (other && other != fader) {
      // Both channels and both chains are read before the first SetLayerChannel; after it, the
      // other fader no longer shows what it had.
      channel = other->GetFaderChannel(layer);
      Mpd_ns::IFaderCh* own = fader->GetFaderChannel(layer);
      if (ChAssLayerOf(other, layer)) tmpPluginsSrc = ChAssChainOf(other, layer);
      if (ChAssLayerOf(fader, layer)) tmpPluginsDst = ChAssChainOf(fader, layer);
      other->SetLayerChannel(layer, own, nullptr);
      // Each chain moves with its channel. If this fader had no channel, the other one gets none
      // and there is no chain to hand over.
      if (own) ChAssSetChain(other, layer, tmpPluginsDst, undo);
      result = channel && fader->SetLayerChannel(layer, channel, nullptr);
      if (result) ChAssSetChain(fader, layer, tmpPluginsSrc, undo);
    }
  } else {
    // A layer without a channel gives false, so unassigning twice does not count as done again.
    result = fader->GetFaderChannel(layer) && fader->SetLayerChannel(layer, nullptr, nullptr);
  }
  // The rows are built anew from the changed model, and the fader's row is then found by its noted
  // position, not by the old list entry.
  UpdateObjectsList();
  Bo_ns::TObjectsList* root = GetRootList();
  Bo_ns::IQRBEditObject* element =
      root && noted >= 0 && static_cast<std::uint32_t>(noted) < root->Count()
          ? root->GetItem(static_cast<std::uint32_t>(noted)).TryGetEditObject()
          : nullptr;
  LockGUI();
  if (element) {
    // With selectNext_ set, repeated assignments walk down the list. On the last row there is no
    // next one, so the same row is selected again.
    if (!selectNext_) Select(element, true);
    else if (!SelectNext(element)) Select(element, true);
  }
  UnlockGUI();
  // Brings selectedFader_ and the assign state up to date before the listener below runs.
  OnSelectionChanged();
  // Stored before the callback, so that the listener can ask whether the action succeeded; it is
  // called for failures too.
  lastAssignDone_ = result;
  if (OnAssignDone) OnAssignDone(this, actionID);
  return result;
}

// Assigns the channel set by SetSourceChannel to the selected fader. The channel travels as its
// provider, which AssignChannel resolves back into the channel.
void TEditControllerChAssFader::OnAssign(TQRBECAction*) {
  if (!IsActionEnabled(100, nullptr)) return;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  if (!first || !dynamic_cast<Mpd_ns::IFader*>(first)) return;
  Mpd_ns::IFaderCh* channel = ChAssChannelOf(sourceChannel_);
  TQRBEditCtrlDragObject* parameters = CreateActionParams(100, nullptr, true, true);
  if (!parameters || !channel) return;
  parameters->SetParam<Bo_ns::IQRBClass*>(L"FaderChannelID", ChAssProviderOf(nullptr, channel));
  ExecuteAction(100, parameters);
}

// Does not ask whether unassigning is allowed; DoElementDblClick does that before it calls this.
void TEditControllerChAssFader::OnUnassign(TQRBECAction*) {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  if (!first || !dynamic_cast<Mpd_ns::IFader*>(first)) return;
  if (TQRBEditCtrlDragObject* parameters = CreateActionParams(102, nullptr, true, true))
    ExecuteAction(102, parameters);
}

// Unassigns a given fader and not the selected one. All refusals that can be foreseen come before
// the selection is touched, so they leave it as it was.
bool TEditControllerChAssFader::UnassignFader(Mpd_ns::IFader* fader) {
  auto* edit = fader ? dynamic_cast<Bo_ns::IQRBEditObject*>(fader) : nullptr;
  if (!edit || !fader->GetFaderChannel(static_cast<std::uint8_t>(layerIndex_))) return false;
  // No channel is passed, because only the unassign bit matters here.
  if ((GetAssignState(fader, nullptr) & 2) == 0) return false;
  ClearSelection(true);
  const bool selected = Select(edit, true);
  OnSelectionChanged();
  // Action 102 works on the first selected row. If the fader could not be selected, running it
  // would take the channel from another fader, so it stops here.
  if (!selected || GetFirstSelected() != edit) return false;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(102, nullptr, true, true);
  return parameters && ExecuteAction(102, parameters);
}

// Can only withdraw permission: a false allowed comes back false. The tests run from the chain's
// length through the allowed list to the limits of the function itself, and each later test relies
// on layer and function having been found not null by the first.
void TEditControllerChAssFader::CanAddPlugin(const Dspfunctions_ns::TDSPFunction* function,
                                             bool& allowed) {
  Mpd_ns::ILayer* layer = GetSelectedLayer();
  // With a maximum of 2, a chain of one plugin can take another and a chain of two cannot. A
  // negative maximum counts as 0 and refuses everything.
  Bo_ns::IBVBaseVector* chain = layer ? layer->GetDSPPlugins() : nullptr;
  if (allowed && (!layer || !function || !chain ||
                  chain->Size() >= static_cast<std::uint32_t>(maxDSPFunctions_ < 0 ? 0 : maxDSPFunctions_)))
    allowed = false;
  if (allowed) {
    // The function's ID has to be in the list read from the mixer's device; with an empty list
    // nothing is allowed.
    bool listed = false;
    for (std::uint32_t i = 0; i < allowedProcessing_.Count() && !listed; ++i)
      listed = static_cast<std::uint32_t>(allowedProcessing_.GetItemConst(i).GetValue()) == function->FunctionID;
    allowed = listed;
  }
  // Counts this function within the layer: with MaxPerProc 1, a second instance is refused. Zero
  // or less refuses even the first.
  if (allowed && layer->CountDSPPlugin(function->FunctionID) >=
                     static_cast<std::uint32_t>(function->MaxPerProc < 0 ? 0 : function->MaxPerProc))
    allowed = false;
  // 0 means no limit per device. Otherwise the instances on the whole device count, and a device
  // without a fitting processor counts as having none.
  if (allowed && function->MaxPerDevice != 0) {
    Mpd_ns::IBaseDevice* device = ChAssDeviceOf(selectedFader_);
    Mpd_ns::IFittingProcessor* processor = device ? device->GetFittingProcessor() : nullptr;
    const std::int32_t used = processor ? processor->CountFunctionInstances(function->FunctionID) : 0;
    if (!selectedFader_ || used >= function->MaxPerDevice) allowed = false;
  }
  if (allowed && layer->IsDSPPluginExcluded(static_cast<std::uint8_t>(function->FunctionID))) allowed = false;
}

// Reports a change each time, even for the same context, and reads the limits and the allowed
// functions again.
bool TEditControllerChAssFader::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  redirector_ = context ? dynamic_cast<Mpd_ns::IMPRedirector*>(context) : nullptr;
  Mpd_ns::IVirtualMixer* mixer = ChAssMixerOfList(redirector_);
  Mpd_ns::IMPObject* mixerObject = mixer ? mixer->AsMPO() : nullptr;
  // Without a mixer both limits are 0, so GetAssignState refuses every assignment and CanAddPlugin
  // every plugin.
  maxAssignments_ = mixerObject ? mixerObject->GetConst(L"RESOURCE.MAX_FADERS") : 0;
  maxDSPFunctions_ = mixerObject ? mixerObject->GetConst(L"RESOURCE.MAX_FADER_DSPFCTS") : 0;
  if (mixerObject) {
    allowedProcessing_.Clear();
    if (Mpd_ns::IBaseDevice* device = mixerObject->GetDevice())
      device->ListAllowedFaderProcessing(&allowedProcessing_);
  }
  return true;
}

// Faders have no children, so only the top level is filled.
void TEditControllerChAssFader::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                              std::uint16_t level) {
  if (level != 0 && parent) return;
  if (redirector_ && list) redirector_->FillList(list);
}

void TEditControllerChAssFader::SetLayerIndex(std::uint32_t index) {
  if (index == layerIndex_) return;
  layerIndex_ = index;
  // A controller that is off only stores the layer. Otherwise the rows are rebuilt, because their
  // names and pools are those of the layer's channels, and the assign state is worked out for the
  // new layer.
  if (GetEditMode() == cmOff) return;
  UpdateObjectsList();
  OnSelectionChanged();
}

// Stores the object as given, channel or provider; it is resolved where it is needed. The assign
// state depends on this channel, so it is renewed unless the controller is off.
void TEditControllerChAssFader::SetSourceChannel(Bo_ns::IQRBClass* object) {
  if (object == sourceChannel_) return;
  sourceChannel_ = object;
  if (GetEditMode() == cmOff) return;
  OnSelectionChanged();
  UpdateGUI(true);
}

// ---- the source list

TEditControllerChAssFCh::TEditControllerChAssFCh(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)chAssignRegistered;
  // This list has no action that changes assignments, so nothing is added to the undo actions.
  SupportedActionsRef() |= TECActionIDs{54};
}

// Finds the mixer in the same way as the fader list does, but takes its channel list, so both
// controllers can follow the same remote object.
bool TEditControllerChAssFCh::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote)) return false;
  Mpd_ns::IVirtualMixer* mixer = ChAssMixerOfObject(found);
  Mpd_ns::IMPRedirector* channels = mixer ? mixer->GetFaderChannels() : nullptr;
  out = channels ? channels->AsBO() : nullptr;
  return out != nullptr;
}

std::wstring TEditControllerChAssFCh::GetCaption() { return ChAssCaption(mixer_); }

bool TEditControllerChAssFCh::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID != 54) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  Bo_ns::IQRBClass* first = ChAssFirstSource(parameters);
  Mpd_ns::IFaderCh* channel = ChAssChannelOf(first);
  // Only a channel that no fader shows may be dragged. Missing parameters give a null channel and
  // therefore false.
  bool enabled = channel && !ChAssChannelAssigned(channel);
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerChAssFCh::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  auto* channel = element ? dynamic_cast<Mpd_ns::IFaderCh*>(element) : nullptr;
  if (!channel || !channel->AsMPO()) return std::wstring();
  switch (column) {
    // The ID is shown as it is, without the one that the fader list adds to its IDs.
    case 0: return std::to_wstring(ChAssChannelID(channel));
    case 1: return element->GetName();
    case 2: return ChAssPoolText(channel);
    default: return std::wstring();
  }
}

// Applies the same rule as FillChildList, so a channel assigned after the list was filled no
// longer counts as visible.
bool TEditControllerChAssFCh::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  auto* channel = element ? dynamic_cast<Mpd_ns::IFaderCh*>(element) : nullptr;
  return channel && !ChAssChannelAssigned(channel);
}

// Only passes the double click on; the owner's callback decides what happens. A click outside the
// rows has a negative index and is ignored.
void TEditControllerChAssFCh::DoElementDblClick(std::int32_t index, std::int32_t) {
  if (index >= 0 && OnDblClick) OnDblClick(this);
}

// Reduces the drag to the first selected channel, whatever the list had put into it. Without a
// selected channel the drag stays unchanged.
void TEditControllerChAssFCh::PrepareDragObject(TQRBEditCtrlDragObject* drag) {
  if (!drag) return;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  auto* channel = first ? dynamic_cast<Mpd_ns::IFaderCh*>(first) : nullptr;
  if (!channel) return;
  drag->ClearSrcObjects();
  drag->AddSrcObject(first, false, nullptr);
}

// Finds the fader that a drop on this list refers to. A dragged channel leads to the fader showing
// it, or to null when none does; a dragged fader counts only if at least one of its four layers
// has a channel.
Mpd_ns::IFader* TEditControllerChAssFCh::DroppedFaderOf(TQRBEditCtrlDragObject* drag) {
  Bo_ns::IQRBClass* first = ChAssFirstSource(drag);
  if (Mpd_ns::IFaderCh* channel = ChAssChannelOf(first)) {
    std::uint8_t layer = 0;
    return channel->FindFader(layer);
  }
  // A fader of the fader list travels as itself only while it shows a channel.
  Mpd_ns::IFader* fader = ChAssFaderOf(first);
  if (!fader) return nullptr;
  for (std::uint32_t layer = 0; layer < kChAssLayerCount; ++layer)
    if (fader->GetFaderChannel(static_cast<std::uint8_t>(layer))) return fader;
  return nullptr;
}

bool TEditControllerChAssFCh::HandleDrop(TQRBEditCtrlDragObject* drag) {
  Mpd_ns::IFader* fader = DroppedFaderOf(drag);
  if (!fader) return false;
  // Holds the fader only while the callback runs, and is cleared right after it. A listener that
  // needs the fader later has to keep it itself.
  droppedFader_ = fader;
  if (OnDrop) OnDrop(this);
  droppedFader_ = nullptr;
  return true;
}

bool TEditControllerChAssFCh::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  // The verdict goes into the drag object; true as the return value means only that the question
  // was answered.
  drag->Accept = IsAssignedDrop(drag);
  return true;
}

bool TEditControllerChAssFCh::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* redirector = context ? dynamic_cast<Mpd_ns::IMPRedirector*>(context) : nullptr;
  Mpd_ns::IVirtualMixer* mixer = ChAssMixerOfList(redirector);
  bool changed = false;
  // List and mixer are compared one by one, and a change of either is reported.
  if (redirector != redirector_) {
    redirector_ = redirector;
    changed = true;
  }
  if (mixer != mixer_) {
    mixer_ = mixer;
    changed = true;
  }
  return changed;
}

void TEditControllerChAssFCh::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                            std::uint16_t level) {
  if ((level != 0 && parent) || !redirector_ || !list) return;
  // Rows already in the list are left alone, and only those added by FillList are checked. The
  // loop runs backwards so that erasing a row does not shift the ones still to come: with 2 old
  // and 3 new rows it visits 4, 3 and 2. An entry that is not a fader channel is removed as well.
  const std::uint32_t first = list->Count();
  redirector_->FillList(list);
  // The channels that a fader shows leave the list.
  for (std::uint32_t i = list->Count(); i-- > first;) {
    auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(list->GetItem(i).TryGetEditObject());
    if (!channel || ChAssChannelAssigned(channel)) list->Erase(list->Begin() + i);
  }
}

// Moves to the next channel, and from the last one back to the first row. If no row can be
// selected, the selection is cleared, so no stale channel stays selected.
void TEditControllerChAssFCh::SelectNextSource() {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  if (first && SelectNext(first)) return;
  Bo_ns::TObjectsList* root = GetRootList();
  if (root && root->Count() > 0 && SelectByIndex(0)) return;
  ClearSelection(true);
}

}  // namespace Qrbobjedit
