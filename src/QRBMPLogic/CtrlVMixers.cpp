/*
 * Lists the virtual mixers of one device and turns the user's actions into edits of that device.
 * The object the tree shows is first mapped to its device, whose mixer vector becomes the context;
 * InitContext then caches vector and device, and the enabling, adding and picker code work on
 * these two. An add passes the same checks in the button handler and again where the mixer is
 * made. Ticks leave the mixer alone: they go as an action to the context master, whose
 * "LoadableTo" property the check boxes read back.
 */
#include "QRBMPLogic/CtrlVMixers.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kVMixersCategory = L"EditController";

TQRBEditControllerBase* CreateVMixers(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerVMixers(container, init);
}

// An element that is no mixer gives null just as a null element does, so callers need to test only
// the result.
Mpd_ns::IVirtualMixer* VMixerOfElement(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IVirtualMixer*>(element) : nullptr;
}

Bo_ns::IItemIDProvider* VMixerProvider(Mpd_ns::IVirtualMixer* mixer) {
  // The mixer's own accessor is asked first; the cast below steps in when it gives null.
  Bo_ns::IItemIDProviding* providing = mixer ? mixer->AsItemIDProviding() : nullptr;
  if (!providing && mixer) providing = dynamic_cast<Bo_ns::IItemIDProviding*>(mixer);
  return providing ? providing->GetItemIDProvider() : nullptr;
}

// The device whose mixers an object of the tree stands for: a mixer's and a sum bus's device,
// a device itself.
Mpd_ns::IBaseDevice* VMixersDeviceOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device;
  // A mixer or sum bus reaches its device through its model object. Other kinds of object end in
  // null, and GetDefaultContext then reports no context.
  if (dynamic_cast<Mpd_ns::IVirtualMixer*>(object) || dynamic_cast<Mpd_ns::ISumBus*>(object)) {
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object);
    return model ? model->GetDevice() : nullptr;
  }
  return nullptr;
}

}  // namespace

bool RegisterVMixersController() { return RegisterControllerClass(kCtrlTypeVMixers, &CreateVMixers); }

namespace {
// Initialising this constant performs the registration as a side effect, before any code asks the
// factory for this type by way of main.
const bool vmixersRegistered = RegisterVMixersController();
}  // namespace

TEditControllerVMixers::TEditControllerVMixers(IQRBEC_Container* container,
                                               TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)vmixersRegistered;
  // With any other init record the picker stays null and SelectTalkSource does nothing.
  if (auto* record = dynamic_cast<TQRBEditCtrlInitVM*>(init)) {
    audioFrame_ = record->audioFrame;
    talkSources_ = record->talkSources;
  }
  SupportedActionsRef() |= TECActionIDs{1, 7, 100, 101, 102, 103};
}

TEditControllerVMixers::~TEditControllerVMixers() = default;

bool TEditControllerVMixers::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                               TQRBEditControllerBase* remote) {
  // The base picks an object and this method swaps it for the mixer vector of that object's
  // device. The result is true exactly when out is set.
  Bo_ns::IBlockObject* found = nullptr;
  out = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  Mpd_ns::IBaseDevice* device = VMixersDeviceOf(found);
  Bo_ns::IBOBaseVector* mixers = device ? device->GetVirtualMixers() : nullptr;
  out = mixers ? mixers->GetBlockObject() : nullptr;
  return out != nullptr;
}

bool TEditControllerVMixers::IsActionEnabled(std::uint32_t actionID,
                                             TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: {
      // Without a device the limit is 0, and no size is below 0, so adding is off. A limit of 16
      // allows an add at 15 mixers and refuses it at 16; -1 becomes 4294967295 in the comparison.
      const std::int32_t limit = device_ ? device_->GetMaxMixers() : 0;
      // Unsigned, as the limit is: an undefined (negative) limit does not stop an add.
      enabled = mixers_ && mixers_->Size() < static_cast<std::uint32_t>(limit);
      break;
    }
    case 7:
    case 100:
    case 101:
    case 102:
    case 103: enabled = GetSelectedCount() > 0; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The hook can overrule the answers worked out above; actions handed to the base have already
  // returned and do not pass here.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerVMixers::GetElementText(Bo_ns::IQRBEditObject* element,
                                                    std::int32_t column) {
  if (!element) return std::wstring();
  if (column == 0) {
    // Position 0 reads "1". If the lookup leaves index untouched, the text is "0".
    std::int32_t index = -1;
    GetElementInfo(element, nullptr, &index, nullptr);
    return std::to_wstring(index + 1);
  }
  return element->GetName();
}

bool TEditControllerVMixers::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  return VMixerOfElement(element) != nullptr;
}

std::int32_t TEditControllerVMixers::GetElementCheckType(Bo_ns::IQRBEditObject*) {
  return GetContextMaster() && GetOptions().Contains(kOptionCheckBoxes) ? 2 : 0;
}

std::int32_t TEditControllerVMixers::GetElementCheckState(Bo_ns::IQRBEditObject* element) {
  TQRBEditControllerBase* master = GetContextMaster();
  // The state describes the master's selected object, so with nothing selected there every box is
  // clear.
  if (!master || master->GetSelectedCount() == 0) return 0;
  Bo_ns::IItemIDProvider* provider = VMixerProvider(VMixerOfElement(element));
  Bo_ns::IQRBClass* value = master->GetSelectedProperty(L"LoadableTo");
  if (!provider || !value) return 0;
  // The property may be a reference itself or a bit set that hands out its reference view. Any
  // other class leaves the box clear.
  Bo_ns::IItemIDRefBase* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(value);
  if (!reference)
    if (auto* bits = dynamic_cast<Bo_ns::IItemIDBits*>(value)) reference = bits->AsRefBase();
  return reference && provider->IsReferencedBy(reference) ? 2 : 0;
}

void TEditControllerVMixers::SetCheckState(std::int32_t state) {
  TQRBEditControllerBase* master = GetContextMaster();
  // A controller that does not edit (sleeping, restoring, off) changes nothing.
  if (!master || GetEditMode() != cmEdit) return;
  Bo_ns::IItemIDProvider* provider = VMixerProvider(FirstSelectedMixer());
  if (!provider) return;
  TQRBEditCtrlDragObject* parameters = master->CreateActionParams(kActionSetLoadable, nullptr, true, true);
  if (!parameters) return;
  parameters->SetParam(L"Provider", provider->AsClass());
  // Only 2 sets the reference; every other state, 1 included, clears it.
  parameters->SetParam(L"Value", state == 2);
  master->ExecuteAction(kActionSetLoadable, parameters);
}

void TEditControllerVMixers::DoVisualizerMessage(Platform::WParam wParam) {
  SetCheckState(static_cast<std::int32_t>(wParam));
}

void TEditControllerVMixers::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kVMixersCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kVMixersCategory);
  const wchar_t* const names[] = {L"ECA_TALK1SRC", L"ECA_TALK2SRC", L"ECA_TALK3SRC", L"ECA_TALK4SRC"};
  // The IDs must stay consecutive and in the order of names, because SelectTalkSource gets the
  // talk source back as ID minus 100.
  for (std::uint32_t n = 0; n < 4; ++n)
    AddAction(100 + n, names[n], L"Select...",
              [this](TQRBECAction* sender) { OnSelectTalkSource(sender); }, L"", kVMixersCategory);
}

bool TEditControllerVMixers::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* mixers = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  // The context must be a vector whose parent is a device. If it is no vector, both members become
  // null; if only the parent fails, the device is null and the limit of 0 keeps adding off.
  Bo_ns::IBlockObject* parent = mixers && context ? context->GetParent() : nullptr;
  auto* device = parent ? dynamic_cast<Mpd_ns::IBaseDevice*>(parent) : nullptr;
  // Worked out before the assignments below, which would make it false every time.
  const bool changed = mixers != mixers_ || device != device_;
  mixers_ = mixers;
  device_ = device;
  return changed;
}

Mpd_ns::IAllocProvider* TEditControllerVMixers::FindAllocProvider() {
  Mpd_ns::IMPObject* object = device_ ? device_->AsMPO() : nullptr;
  return object ? object->GetAllocProvider() : nullptr;
}

bool TEditControllerVMixers::CanProvideMixerIDs() {
  Mpd_ns::IMPObject* object = device_ ? device_->AsMPO() : nullptr;
  // A missing object or a negative constant asks for 0 blocks.
  const std::int32_t count = object ? object->GetConst(L"MIXER_PROVIDERID_COUNT") : 0;
  Mpd_ns::IAllocProvider* provider = FindAllocProvider();
  // Without a provider there is nothing to run out of, so the add may go on.
  if (!provider || provider->CanAllocLogicBlocks(static_cast<std::uint16_t>(count > 0 ? count : 0), 1))
    return true;
  // A refusal shows a message, so this check belongs after the silent ones.
  Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgNoLogicAddress, L"O");
  return false;
}

void TEditControllerVMixers::OnAdd(TQRBECAction* sender) {
  // The order keeps a disabled add silent: the check that can show a message runs last.
  if (!device_ || !IsActionEnabled(1) || !CanProvideMixerIDs()) return;
  OnActionExecute(sender);
}

bool TEditControllerVMixers::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                          TQRBEditCtrlDragObject* parameters,
                                          Bo_ns::IQRBEditObject*) {
  // Repeated here so that an add that does not come through OnAdd meets the same limits.
  if (!device_ || !IsActionEnabled(1, parameters) || !CanProvideMixerIDs()) return false;
  Mpd_ns::IVirtualMixer* mixer = device_->AddVirtualMixer();
  Mpd_ns::IMPObject* made = mixer ? mixer->AsMPO() : nullptr;
  element = made ? made->AsEO() : dynamic_cast<Bo_ns::IQRBEditObject*>(mixer);
  return element != nullptr;
}

Bo_ns::IBOBaseVector* TEditControllerVMixers::GetContextVector() {
  // Taken from the device, not from mixers_, so it is null when the context's parent is no device.
  return device_ ? device_->GetVirtualMixers() : nullptr;
}

Mpd_ns::IVirtualMixer* TEditControllerVMixers::FirstSelectedMixer() {
  return VMixerOfElement(GetFirstSelected());
}

void TEditControllerVMixers::OnSelectTalkSource(TQRBECAction* sender) {
  if (sender) SelectTalkSource(sender->Tag);
}

void TEditControllerVMixers::SelectTalkSource(std::uint32_t actionID) {
  // Keeps n within 0 to 3, the range of talkSources_.
  if (actionID < 100 || actionID > 103) return;
  Mpd_ns::IVirtualMixer* mixer = FirstSelectedMixer();
  if (!mixer || !audioFrame_) return;
  const std::uint32_t n = actionID - 100;
  // Action 102 gives n = 2, the property "TalkSource3" and the control talkSources_[2].
  const std::wstring property = L"TalkSource" + std::to_wstring(n + 1);
  Mpd_ns::IAudioID* current = Mpd_ns::GetAudioIDProperty(mixer->AsPM(), property);
  Mpd_ns::IMPObject* object = mixer->AsMPO();
  // The mixer's own device counts; the controller's is used only when the mixer has no model
  // object. A null device gives ID 0.
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : device_;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  const std::uint32_t deviceID = deviceObject ? deviceObject->AsBO()->GetID() : 0;
  // The picker must be set up before it is shown, or it would open without this mixer's device,
  // target and current source.
  audioFrame_->Setup(deviceID, talkSources_[n], 0, current);
  audioFrame_->ShowPopupForm();
}

}  // namespace Qrbobjedit
