/*
 * Presents the fader channels of one mixer as a flat, editable list. InitContext derives the mixer
 * and the channel limit from the list object given as context, and the other methods work on these
 * fields. Menu handlers check addresses and limits before they call ExecuteAction, whose work
 * arrives in DoOnAction or DoAddElement; drops are judged in CanAcceptDrop and carried out in
 * HandleDrop. Where the channel order changes, the list's vector is saved with the undo manager
 * before the change. Signal sources are chosen in a separate window, reached by window messages.
 */
#include "QRBMPLogic/Ctrlfaderchs.h"

#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kFaderChCategory = L"EditController";
constexpr std::uint32_t kMsgNoLogicAddressFaderCh = 553779237;

TQRBEditControllerBase* CreateFaderChs(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerFaderChs(container, init);
}

// Null for a null element and for one of another kind, such as a marked row, so callers test the
// result once.
Mpd_ns::IFaderCh* FaderChOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IFaderCh*>(element) : nullptr;
}

// The mixer a fader-channel list belongs to: its owner, or that owner's owner.
Mpd_ns::IVirtualMixer* MixerOfList(Mpd_ns::IMPRedirector* redirector) {
  // The walk starts at the list's parent and stops at the first mixer. Two steps are the limit, so
  // a mixer further up is not mistaken for the owner.
  Bo_ns::IBlockObject* at = redirector ? redirector->AsBO() : nullptr;
  for (int step = 0; step < 2 && at; ++step) {
    at = at->GetParent();
    if (auto* mixer = at ? dynamic_cast<Mpd_ns::IVirtualMixer*>(at) : nullptr) return mixer;
  }
  return nullptr;
}

// Null when there is no channel, no "Source" property, or a value that is not an audio ID.
Mpd_ns::TAudioID* SourceOf(Mpd_ns::IMPObject* channel) {
  Bo_ns::IQRBClass* value = channel ? channel->AsPM()->GetPropertyObject(L"Source", true) : nullptr;
  return value ? dynamic_cast<Mpd_ns::TAudioID*>(value) : nullptr;
}

}  // namespace

bool RegisterFaderChsController() { return RegisterControllerClass(kCtrlTypeFaderChs, &CreateFaderChs); }

namespace {
const bool faderChsRegistered = RegisterFaderChsController();
}  // namespace

// Three kinds of object lead to a list: the list itself, a mixer, and a channel by way of its
// mixer. All others give null.
Bo_ns::IBlockObject* FaderChsContextOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  Mpd_ns::IVirtualMixer* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(object);
  // Being a redirector is not enough, as other lists may share that interface: the owner's
  // fader-channel list must be this very object.
  if (auto* redirector = dynamic_cast<Mpd_ns::IMPRedirector*>(object)) {
    Mpd_ns::IVirtualMixer* owner = MixerOfList(redirector);
    if (owner && owner->GetFaderChannels() == redirector) return object;
  }
  // A channel overrides the mixer found by the cast above, with the one its virtual child reports.
  if (auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(object))
    if (Mpd_ns::IVirtualMixerVirtualChild* child = channel->AsVirtualMixerVirtualChild())
      mixer = child->GetVirtualMixer();
  Mpd_ns::IMPRedirector* list = mixer ? mixer->GetFaderChannels() : nullptr;
  return list ? list->AsBO() : nullptr;
}

TEditControllerFaderChs::TEditControllerFaderChs(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)faderChsRegistered;
  SupportedActionsRef() |=
      TECActionIDs{1, 2, 5, 3, 7, 103, 4, 50, 54, 53, 52, 100, 102, 105, 106, 104, 56, 57};
}

// The audio source window may still be tied to this controller, so the tie is released before the
// controller goes.
TEditControllerFaderChs::~TEditControllerFaderChs() { ReleaseSourceWindow(this, kSourceWindowAudio); }

// The base finds some object; it is then translated to the list that shows it. An object without
// such a list makes the call fail.
bool TEditControllerFaderChs::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote)) return false;
  out = FaderChsContextOf(found);
  return out != nullptr;
}

// Each link from mixer to device object may be missing, and the text for an invalid context covers
// all of these cases. Past that test mixerObject cannot be null.
std::wstring TEditControllerFaderChs::GetCaption() {
  Mpd_ns::IMPObject* mixerObject = mixer_ ? mixer_->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = mixerObject ? mixerObject->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  if (!deviceObject) return L"Fader Channel Configuration (context object invalid)";
  Bo_ns::IQRBEditObject* mixerEdit = mixerObject->AsEO();
  return device->GetDeviceTypeText() + L" \"" + deviceObject->GetDescription(0) + L"\", " +
         (mixerEdit ? mixerEdit->GetName() : std::wstring()) + L" Fader Channel Configuration";
}

// Counts the channels of the whole device, not only those of this mixer, because the paste limit
// is compared with the device's total. A missing link counts as 0.
std::uint32_t TEditControllerFaderChs::DeviceChannelCount() {
  Mpd_ns::IMPObject* mixerObject = mixer_ ? mixer_->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = mixerObject ? mixerObject->GetDevice() : nullptr;
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
  return channels ? channels->Size() : 0;
}

// Actions decided in the switch still pass through the OnActionEnabled hook, which has the last
// word. Those left to the base return at once and skip the hook here.
bool TEditControllerFaderChs::IsActionEnabled(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = mixer_ && BelowMaximum(); break;
    case 2: enabled = mixer_ && BelowMaximum() && GetSelectedCount() == 1; break;
    case 3:
    case 5:
    case 103: enabled = GetSelectedCount() > 0; break;
    // Paste needs room for the whole clipboard, not just for one more channel. With a limit of 24
    // and 20 channels, 4 copied ones give 24 and pass, 5 give 25 and fail; 5 channels cut from
    // this list leave the sum at 20.
    case 4: {
      IQRBEditClipboard* clipboard = GetEditClipboard();
      // Cut channels of this list are moved by the paste: the device's count stays.
      const bool cutHere = clipboard && clipboard->GetMode() == 5 &&
                           clipboard->GetContext() == GetContext();
      // Adding in 64 bits keeps a large clipboard count from wrapping round to a small sum that
      // would pass the limit.
      const std::uint64_t after = static_cast<std::uint64_t>(DeviceChannelCount()) +
                                  (clipboard && !cutHere ? clipboard->GetCount() : 0);
      // The limit is signed, so it must be known to be positive before the cast; a negative one
      // would turn into a huge number and let every paste through.
      enabled = mixer_ && BelowMaximum() && maxFaderChs_ > 0 &&
                after <= static_cast<std::uint64_t>(maxFaderChs_) && GetClipboardState() != 0;
      break;
    }
    // One selected channel whose layers forbid removal, or one element that is no channel,
    // disables the action for the whole selection.
    case 7: {
      enabled = true;
      Bo_ns::TObjectsList& selection = GetSelectedList();
      for (auto it = selection.BeginConst(); it != selection.EndConst() && enabled; ++it) {
        Mpd_ns::IFaderCh* channel = FaderChOf(it->TryGetEditObject());
        enabled = channel && channel->LayersAllowRemoval();
      }
      break;
    }
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    case 56:
    case 57: enabled = redirector_ && redirector_->GetCount() > 0; break;
    case 100:
    case 102:
    case 104:
    case 105: enabled = GetSelectedCount() == 1; break;
    // Clean feeds are made and unmade for every channel the action names.
    case 106: {
      // Objects named by the action take precedence over the selection. One real channel among
      // them is enough, since SetCleanFeeds passes over the rest.
      Bo_ns::TObjectsList* channels = parameters && parameters->SrcObjects().Count() > 0
                                          ? &parameters->SrcObjects()
                                          : &GetSelectedList();
      enabled = false;
      for (auto it = channels->BeginConst(); it != channels->EndConst() && !enabled; ++it)
        enabled = FaderChOf(it->TryGetEditObject()) != nullptr;
      break;
    }
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

bool TEditControllerFaderChs::ContainsObject(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::IFaderCh*>(object) != nullptr;
}

std::wstring TEditControllerFaderChs::GetElementText(Bo_ns::IQRBEditObject* element,
                                                     std::int32_t column) {
  Mpd_ns::IFaderCh* channel = FaderChOf(element);
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  // An element without a channel has text only when it is marked, and then only in the name
  // column.
  if (!object) {
    if (column == 1 && element && IsElementMarked(element)) return element->GetName();
    return std::wstring();
  }
  switch (column) {
    case 0: return std::to_wstring(object->AsBO()->GetID());
    case 1: return element->GetName();
    case 2: {
      Mpd_ns::TAudioID* source = SourceOf(object);
      if (!source) return std::wstring();
      // A stereo channel shows the pair of its source, a mono channel the single signal.
      if (object->AsPM()->GetPropertyUInt8(L"Stereo", true) != 0) return source->GetPairText(1, 0, 0);
      return source->GetName(1, 1, 0, 0);
    }
    case 3: {
      // Column 3 shows whichever property the user has picked; numbers above 40 have no text here
      // and stay blank.
      const std::uint32_t picked = GetPickedProperty();
      return picked > 40 ? std::wstring() : Mpd_ns::GetFaderChColumnText(picked, object->AsCO());
    }
    default: return std::wstring();
  }
}

// A channel with a page break gets twice the row height, which DoDrawElement relies on when it
// places text from the bottom edge.
void TEditControllerFaderChs::GetNodeHeight(Bo_ns::IQRBEditObject* element, std::int32_t& height) {
  height = kFaderChRowHeight;
  Mpd_ns::IFaderCh* channel = FaderChOf(element);
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  if (object && object->AsPM()->GetPropertyUInt8(L"Pagebreak", true) != 0) height *= 2;
}

// Column 0 and rows without a channel are left to the default drawing. For the others defaultDraw
// is cleared, as the text would otherwise be drawn twice.
void TEditControllerFaderChs::DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas,
                                            std::int32_t column, const std::wstring& text,
                                            const TECRect& rect, bool& defaultDraw) {
  if (!canvas || column < 1 || !FaderChOf(element)) return;
  // Under a page break the upper half of the doubled row stays empty.
  canvas->TextOut(rect.left, rect.bottom - kFaderChTextAboveBottom, text);
  defaultDraw = false;
}

// The clipboard's count and class are checked first, so the ID ranges are examined only for a
// clipboard that holds fader channels.
bool TEditControllerFaderChs::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (clipboard->GetClassID() != Mpd_ns::CLSID_TFaderCh) return false;
  return CanPasteIDRanges(target);
}

void TEditControllerFaderChs::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kFaderChCategory);
  AddAction(2, L"ECA_INSERT", L"Insert", [this](TQRBECAction* sender) { OnInsert(sender); }, L"",
            kFaderChCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kFaderChCategory);
  // A separator line: its caption is a dash, its action ID is 0, and it has nothing to execute.
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kFaderChCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kFaderChCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kFaderChCategory);
  AddAction(4, L"ECA_PASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kFaderChCategory);
  AddAction(56, L"ECA_SortASC", L"Sort by Name (Asc)",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", kFaderChCategory);
  AddAction(57, L"ECA_SortDESC", L"Sort by Name (Desc)",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", kFaderChCategory);
}

Mpd_ns::IAllocProvider* TEditControllerFaderChs::FindAllocProvider() {
  Mpd_ns::IMPObject* mixerObject = mixer_ ? mixer_->AsMPO() : nullptr;
  return mixerObject ? mixerObject->GetAllocProvider() : nullptr;
}

// Asks whether one more channel would find its addresses: logic addresses always, a pot address
// only with potCheck. The ask flag controls the message alone and not the answer, so a drag can
// test silently.
bool TEditControllerFaderChs::AddressesAvailable(bool potCheck, bool ask) {
  Mpd_ns::IMPObject* mixerObject = mixer_ ? mixer_->AsMPO() : nullptr;
  Mpd_ns::IAllocProvider* provider = FindAllocProvider();
  // Without a provider or a mixer object there is nothing to ask, and the answer does not stand in
  // the way of the caller.
  if (!provider || !mixerObject) return true;
  const std::int32_t count = mixerObject->GetConst(L"FADER_CH_PROVIDERID_COUNT");
  // The constant is signed, so a negative count is raised to 0 before it is narrowed to the
  // unsigned 16-bit parameter.
  if (!provider->CanAllocLogicBlocks(static_cast<std::uint16_t>(count > 0 ? count : 0), 1)) {
    if (ask) Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgNoLogicAddressFaderCh, L"O");
    return false;
  }
  if (potCheck && !provider->CanAllocPotBlocks(1, 1)) {
    if (ask) Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgNoPotAddress, L"O");
    return false;
  }
  return true;
}

// Addresses are tested before the limit, so when both are exhausted the user sees the address
// message only.
void TEditControllerFaderChs::OnAdd(TQRBECAction*) {
  if (!mixer_ || !AddressesAvailable(true)) return;
  if (!BelowMaximum()) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgMaxFaderChs, L"O");
    return;
  }
  ExecuteAction(1, nullptr);
}

// Adds a channel first and then moves it directly behind the selected one. Without a selected
// channel the new one stays where the add put it.
void TEditControllerFaderChs::OnInsert(TQRBECAction*) {
  if (!mixer_ || !AddressesAvailable(true)) return;
  // The selected row's index must be read before the add, which leaves the new channel as the
  // selected one. The value -1 means there is no row to insert behind.
  std::int32_t index = -1;
  if (Bo_ns::IQRBEditObject* first = GetFirstSelected())
    if (FaderChOf(first)) GetElementInfo(first, nullptr, &index, nullptr);
  // Tested before the undo bracket opens, so a full list leaves no empty or failed step behind.
  if (!IsActionEnabled(1, nullptr)) return;
  // The add and the move behind the selected channel are one step.
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  const bool added = ExecuteAction(1, nullptr);
  bool moved = false;
  Bo_ns::IQRBEditObject* made = added ? GetFirstSelected() : nullptr;
  std::int32_t at = -1;
  // With row 3 selected and the new channel at 10, it moves to 4. With row 9 selected the new
  // channel at 10 is already in place, and no move or save is made.
  if (made && index != -1 && GetElementInfo(made, nullptr, &at, nullptr) && at > index + 1) {
    // The vector is saved before the move, so the step holds the old order; saved afterwards, an
    // undo would bring back the moved one.
    Bo_ns::IBOBaseVector* vector = GetContextVector();
    if (undo && vector)
      undo->SaveObject(vector->GetBlockObject(), L"Insert Fader Channel", std::wstring(),
                       std::wstring());
    Bo_ns::ISortableContainer* sortable = redirector_ ? redirector_->AsSortableContainer() : nullptr;
    moved = sortable && sortable->Move(static_cast<std::uint32_t>(at),
                                       static_cast<std::uint32_t>(index + 1), 1);
  }
  // Reached on success and failure alike, as every BeginEdit needs its EndEdit. The caption
  // depends on the add, not on the move.
  if (undo) undo->EndEdit(added ? L"Insert Fader Channel" : L"ERROR - Insert Fader Channel");
  if (!moved) return;
  // The rows are out of date after the move. The selection is dropped before they are rebuilt, and
  // the new channel is then looked up by its index, as the old row entries no longer match.
  TECGUILockScope lock(*this);
  ClearSelection(true);
  UpdateObjectsList();
  if (Bo_ns::IQRBEditObject* again = GetElementAt(nullptr, static_cast<std::uint32_t>(index + 1)))
    Select(again, true);
}

// The two sort names also serve as captions of the saved vector in DoOnAction.
std::wstring TEditControllerFaderChs::GetActionName(std::uint32_t actionID) {
  if (actionID == 105) return L"Set Faderchannel Logic";
  if (actionID == 106) return L"Set Faderchannel CleanFeed";
  if (actionID == 56) return L"Sort by Name (Asc)";
  if (actionID == 57) return L"Sort by Name (Desc)";
  return TEditControllerMPBOBase::GetActionName(actionID);
}

// Making and unmaking clean feeds share action 106, so the caption follows "Value". Without
// parameters it reads as unmaking.
std::wstring TEditControllerFaderChs::GetUndoCaption(std::uint32_t actionID,
                                                    TQRBEditCtrlDragObject* parameters) {
  if (actionID == 106)
    return parameters && parameters->GetParamBool(L"Value") ? L"Make FaderCh(s) CleanFeed"
                                                            : L"Unmake FaderCh(s) CleanFeed";
  return TEditControllerMPBOBase::GetUndoCaption(actionID, parameters);
}

// A double click stands for action 100, the choice of the main source. The parameter object has to
// exist, because RequestSource hands it to the source window as the link back.
void TEditControllerFaderChs::DoElementDblClick(std::int32_t, std::int32_t) {
  if (!IsActionEnabled(100, nullptr)) return;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(100, nullptr, false, true);
  if (!parameters) return;
  ExecuteAction(100, parameters);
  // A pooled object the execution did not give back goes back now.
  if (parameters->GetController() == this && !parameters->HasFlags(edo_Running)) parameters->Reset();
}

// newMode is a reference that the base may alter, so it is tested after the base call. On going to
// sleep the source window is sent the empty audio ID, so that it no longer shows a channel's
// source.
void TEditControllerFaderChs::DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) {
  TEditControllerMPBOBase::DoEditModeChange(newMode, oldMode);
  if (newMode != cmSleep) return;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgAudioSourceUpdate, 0,
                            reinterpret_cast<Platform::LParam>(Mpd_ns::EmptyAudioID));
}

// Works on the first selected channel and opens the window on one of its three inputs: 102 is
// "MicSource", 104 "AltSource", and 100 "Source". Without an application there is no window to
// reach, and the action still counts as done.
bool TEditControllerFaderChs::RequestSource(std::uint32_t actionID,
                                            TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IFaderCh* channel = FaderChOf(GetFirstSelected());
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  if (!object) return false;
  const wchar_t* name = actionID == 102 ? L"MicSource" : actionID == 104 ? L"AltSource" : L"Source";
  Bo_ns::IQRBClass* value = object->AsPM()->GetPropertyObject(name, true);
  auto* source = value ? dynamic_cast<Mpd_ns::IAudioID*>(value) : nullptr;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return true;
  // Only the main input links the window back: a source chosen there comes back as a drop,
  // which always writes "Source". The other inputs are shown without that link.
  const Platform::WParam link =
      actionID == 100 ? reinterpret_cast<Platform::WParam>(static_cast<Bo_ns::IQRBEditObject*>(parameters))
                      : 0;
  // Both pointers travel as plain integers, so the receiver must cast them back to exactly these
  // types: IQRBEditObject for the link and IAudioID for the source. The source is null when the
  // input has no audio ID.
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgAudioSourceShow, link,
                            reinterpret_cast<Platform::LParam>(source));
  return true;
}

// Makes or unmakes clean feeds for the channels in the action's source objects, and can ask the
// user first. Without "InteractUser" neither the count check nor the question takes place, and the
// buses are kept.
bool TEditControllerFaderChs::SetCleanFeeds(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return false;
  const bool interact = parameters->GetParamBool(L"InteractUser");
  const bool make = parameters->GetParamBool(L"Value");
  bool removeBus = false;
  TECGUILockScope lock(*this);
  std::vector<Mpd_ns::IFaderCh*> channels;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  // The channels are collected before anything changes, and elements of other kinds are passed
  // over.
  for (auto it = sources.BeginConst(); it != sources.EndConst(); ++it)
    if (Mpd_ns::IFaderCh* channel = FaderChOf(it->TryGetEditObject())) channels.push_back(channel);
  if (interact) {
    if (make) {
      const auto count = static_cast<std::uint32_t>(GetSelectedCount());
      std::uint32_t code = 0;
      const std::uint32_t allowed = mixer_ ? mixer_->GetAllowedCleanFeedCount(code, count, false, nullptr) : 0;
      // All or nothing: when fewer buses are allowed than channels are selected, no channel is
      // changed. The mixer supplies the message number in code.
      if (allowed < count) {
        Qrbinfo_ns::InfoFormatter().ShowMessageID(code, L"O", static_cast<int>(count),
                                                  L"cleanfeed buses");
        return false;
      }
    } else {
      // Answering no does not cancel the action: the channels still lose their clean feed, and
      // only the bus stays.
      removeBus = Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgRemoveCleanFeedBus, L"YN") ==
                  Qrbinfo_ns::kAnswerYes;
    }
  }
  // True when any channel changed, so that the step records every one that did.
  bool changed = false;
  // The call must stand left of the "or". The other way round, the first changed channel would end
  // the evaluation and the remaining ones would never be set.
  for (Mpd_ns::IFaderCh* channel : channels) changed = channel->SetCleanFeed(make, removeBus) || changed;
  if (changed) UpdateObjectsList();
  return changed;
}

bool TEditControllerFaderChs::SetChannelLogic(TQRBEditCtrlDragObject* parameters) {
  // The channel takes no logic of this kind: the action names a logic ID and an index, and
  // changes nothing.
  if (!parameters || !parameters->GetParamObj(L"Value")) return false;
  return false;
}

// The drag object is compared first, then the sender. A null control is ruled out, because a drag
// without a sender would otherwise match a controller without a view.
bool TEditControllerFaderChs::IsOwnDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  if (drag == GetOwnDragObject()) return true;
  // The controller's pooled parameter objects carry its control too: a drag of its own rows is
  // the one whose sender is the control.
  IVisualizer* visualizer = GetVisualizer();
  void* control = visualizer ? visualizer->GetControl() : nullptr;
  return control && drag->Sender == control;
}

namespace {

// Only a drag of exactly one audio ID counts as a signal drop; several at once give null.
Mpd_ns::TAudioID* DroppedAudioID(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = drag->SrcObjects().GetItem(0).TryGetEditObject();
  return object ? dynamic_cast<Mpd_ns::TAudioID*>(object) : nullptr;
}

// Exactly one object under the pointer must be hit, and it must be a channel; otherwise there is
// no clear target.
Mpd_ns::IFaderCh* SingleHitChannel(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->HitObjects().Count() != 1) return nullptr;
  return FaderChOf(drag->HitObjects().GetItem(0).TryGetEditObject());
}

}  // namespace

// The verdict goes into drag->Accept. The return value is true in every case and says nothing
// about acceptance. A drop is accepted as a move of own rows, as a signal the target channel
// takes, or on the marked row that adds a channel.
bool TEditControllerFaderChs::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return true;
  Mpd_ns::TAudioID* dropped = DroppedAudioID(drag);
  Mpd_ns::IFaderCh* target = SingleHitChannel(drag);
  if (!target) target = FaderChOf(GetFirstSelected());
  bool accept = false;
  // Own rows may be dropped only where moving, action 53, is supported. They need neither an audio
  // ID nor a target channel.
  if (IsActionSupported(53) && IsOwnDrag(drag)) {
    accept = true;
  } else if (dropped && target) {
    Mpd_ns::TAudioID* source = SourceOf(target->AsMPO());
    accept = source && source->IsAcceptedFrom(dropped);
  }
  if (!accept && dropped && drag->HitObjects().Count() > 0 &&
      IsElementMarked(drag->HitObjects().GetItem(0).TryGetEditObject()) && IsActionEnabled(1, nullptr))
    // The drop row adds a channel: only while its addresses are free.
    accept = AddressesAvailable(true, false);
  drag->Accept = accept;
  return true;
}

// Carries out either a move of own rows or the assignment of one audio ID, for which a channel may
// be added first. All refusals of an assignment come before BeginEdit, so they leave no step.
bool TEditControllerFaderChs::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  TECGUILockScope lock(*this);
  if (IsOwnDrag(drag)) {
    // The move is one step that also holds the channel list's order.
    Bo_ns::IUndoManager* undo = GetUndoManager();
    Bo_ns::IBOBaseVector* vector = GetContextVector();
    if (undo) {
      // The step is opened and the order saved before the move. EndEdit follows even when nothing
      // moved, with a caption that says so.
      undo->BeginEdit();
      if (vector) undo->SaveObject(vector->GetBlockObject(), L"Move Fader Channel", std::wstring(), std::wstring());
    }
    const bool moved = MoveSelectionToIndex(drag->TargetIndex, drag->SourcePos.index);
    if (undo) undo->EndEdit(moved ? L"Move Fader Channel" : L"ERROR - Move Fader Channel");
    return moved;
  }
  Mpd_ns::TAudioID* dropped = DroppedAudioID(drag);
  if (!dropped) return false;
  // A channel that cannot take the signal is left as it is: no edit and no step.
  auto accepts = [dropped](Mpd_ns::IFaderCh* channel) {
    Mpd_ns::TAudioID* source = channel ? SourceOf(channel->AsMPO()) : nullptr;
    return source && source->IsAcceptedFrom(dropped);
  };
  Mpd_ns::IFaderCh* target = SingleHitChannel(drag);
  // The selected channel takes the signal only when the drag carries "AssignDirect". This is
  // narrower than CanAcceptDrop, which falls back to the selection without that property.
  if (!target && drag->HitObjects().Count() != 1) {
    Bo_ns::TQRBPropertyManager* params = drag->GetPropertyManager();
    if (params && params->HasProperty(L"AssignDirect", false)) target = FaderChOf(GetFirstSelected());
  }
  if (target && !accepts(target)) return false;
  // A channel is added only with no target, no single hit object and a target index of -1, and
  // while the limit and the addresses allow it. The address test stays silent.
  const bool addsChannel = !target && drag->HitObjects().Count() != 1 && drag->TargetIndex == -1 &&
                           IsActionEnabled(1, nullptr) && AddressesAvailable(true, false);
  if (!target && !addsChannel) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool added = false;
  if (addsChannel) {
    // The add gets null parameters, so DoAddElement assigns no source; that happens below, inside
    // the same step. The new channel is then fetched as the first selected one.
    added = ExecuteAction(1, nullptr);
    if (added) target = FaderChOf(GetFirstSelected());
  }
  bool done = false;
  // A hit channel was tested before, but one just added was not, so the test is made here for
  // both.
  if (target && accepts(target)) {
    Mpd_ns::IMPObject* object = target->AsMPO();
    done = object && object->AsPM()->SetPropertyObject(L"Source", dropped) == 1;
  }
  // An added channel counts as success even when its source was refused, and its caption comes
  // before that of the assignment.
  if (undo)
    undo->EndEdit(added ? L"Add Fader Channel" : done ? L"Assign Fader Channel Source"
                                                      : L"ERROR - Assign Fader Channel Source");
  done = done || added;
  if (done) {
    SetStates(1, true);
    UpdateObjectsList();
  }
  return done;
}

// Handles the source, logic, clean feed and sort actions here and leaves the rest to the base. For
// each of these handled is set before the work starts, so a failure does not pass the action on.
bool TEditControllerFaderChs::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                         bool& handled, bool& refresh) {
  switch (actionID) {
    case 100:
    case 102:
    case 104:
      handled = true;
      return RequestSource(actionID, parameters);
    case 105:
      handled = true;
      return SetChannelLogic(parameters);
    case 106:
      handled = true;
      // The refresh is asked for whatever SetCleanFeeds answers, also when the user's choice or
      // the limit changed nothing.
      refresh = true;
      return SetCleanFeeds(parameters);
    default: break;
  }
  if (actionID != 56 && actionID != 57)
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  handled = true;
  Bo_ns::ISortableContainer* sortable = redirector_ ? redirector_->AsSortableContainer() : nullptr;
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  // Both are needed: one does the sorting, the other is saved for the undo. The test comes before
  // SaveObject, so a list that cannot be sorted saves nothing.
  if (!sortable || !vector) return false;
  // Saved ahead of the sort, because the step must hold the order to return to.
  if (Bo_ns::IUndoManager* undo = GetUndoManager())
    undo->SaveObject(vector->GetBlockObject(), GetActionName(actionID).c_str(), std::wstring(),
                     std::wstring());
  TECGUILockScope lock(*this);
  // The two sort actions differ only in the mode passed on: 2 for ascending and 3 for descending.
  sortable->Sort(actionID == 56 ? 2 : 3);
  ClearSelection(true);
  UpdateObjectsList();
  refresh = true;
  return true;
}

void TEditControllerFaderChs::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  OptionsRef().Include(eco_AutoSelect);
  OptionsRef().Include(eco_DropTarget);
  OptionsRef().Include(eco_NotifyActionStates);
  TECActionIDs undo = GetUndoActions();
  // Only supported actions join the undo set, which starts from what the base has put there.
  for (std::uint32_t id : {105u, 106u, 56u, 57u})
    if (IsActionSupported(id)) undo.Include(id);
  SetUndoActions(undo);
}

// Takes the list, its mixer and the limit from the context. Each is compared on its own, so a
// changed limit is reported even when list and mixer stay the same. A context that is no such list
// gives nulls and a limit of 0, which also disables paste.
bool TEditControllerFaderChs::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* redirector = context ? dynamic_cast<Mpd_ns::IMPRedirector*>(context) : nullptr;
  Mpd_ns::IVirtualMixer* mixer = MixerOfList(redirector);
  Mpd_ns::IMPObject* mixerObject = mixer ? mixer->AsMPO() : nullptr;
  const std::int32_t maximum = mixerObject ? mixerObject->GetConst(L"RESOURCE.MAX_FADER_CHS") : 0;
  bool changed = false;
  if (redirector != redirector_) {
    redirector_ = redirector;
    changed = true;
  }
  if (mixer != mixer_) {
    mixer_ = mixer;
    changed = true;
  }
  if (maximum != maxFaderChs_) {
    maxFaderChs_ = maximum;
    changed = true;
  }
  return changed;
}

bool TEditControllerFaderChs::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                           TQRBEditCtrlDragObject* parameters,
                                           Bo_ns::IQRBEditObject*) {
  // The test is repeated here, because an add can arrive through ExecuteAction without passing
  // OnAdd or OnInsert.
  if (!mixer_ || !IsActionEnabled(1, parameters)) return false;
  Mpd_ns::IFaderCh* channel = mixer_->InsertFaderChannel(-1);
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  if (!object) return false;
  // Set only once the channel exists, so a failed insert leaves the caller's element as it was.
  element = object->AsEO();
  // An audio ID dropped on the empty part of the list becomes the new channel's source.
  if (parameters && parameters->SrcObjects().Count() == 1)
    if (auto* source = dynamic_cast<Mpd_ns::TAudioID*>(parameters->SrcObjects().GetItem(0).TryGetEditObject()))
      object->AsPM()->SetPropertyObject(L"Source", source);
  return true;
}

bool TEditControllerFaderChs::DeleteElementFromContext(TListObjectInfo& entry) {
  if (!mixer_ || !entry.listObject) return false;
  Bo_ns::IBlockObject* object = GetBO(entry.listObject);
  if (!object) return false;
  // The ID must be read before ReleaseObject, which lets go of the object; the mixer then deletes
  // the channel by that number.
  const std::uint32_t id = object->GetID();
  entry.listObject->ReleaseObject();
  return mixer_->DeleteFaderChannel(id);
}

Bo_ns::IBOBaseVector* TEditControllerFaderChs::GetContextVector() {
  return TEditControllerMPBOBase::GetContextVector();
}

void TEditControllerFaderChs::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                            std::uint16_t level) {
  // The list is flat: only the top level is filled, and a row asked for its children gets none.
  if (level != 0 && parent) return;
  if (redirector_ && list) redirector_->FillList(list);
}

}  // namespace Qrbobjedit
