#include "QRBMPLogic/Ctrlsuperoutputfctinputs.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kSOFInputCategory = L"EditController";

TQRBEditControllerBase* CreateSOFInput(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerSOFInput(container, init);
}

}  // namespace

bool RegisterSOFInputController() { return RegisterControllerClass(kCtrlTypeSOFInput, &CreateSOFInput); }

namespace {
const bool sofInputRegistered = RegisterSOFInputController();
}  // namespace

Bo_ns::IBlockObject* SOFInputOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  if (dynamic_cast<Mpd_ns::ISOFSources*>(object)) return object;
  if (dynamic_cast<Mpd_ns::ISOFSource*>(object)) {
    Bo_ns::IBlockObject* parent = object->GetParent();
    return parent && dynamic_cast<Mpd_ns::ISOFSources*>(parent) ? parent : nullptr;
  }
  return nullptr;
}

TEditControllerSOFInput::TEditControllerSOFInput(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)sofInputRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 7, 50};
}

TEditControllerSOFInput::~TEditControllerSOFInput() = default;

bool TEditControllerSOFInput::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  const std::uint32_t count = inputs_ ? inputs_->Size() : 0;
  const auto maximum = static_cast<std::uint32_t>(maximum_ > 0 ? maximum_ : 0);
  switch (actionID) {
    case 1: enabled = inputs_ && count < maximum; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    // Within the limit with every pasted input; a cut is not pasted back into its own vector.
    case 4: enabled = inputs_ && CanPasteWithin(count, maximum); break;
    case 50:
    case 52: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

bool TEditControllerSOFInput::IsObjectListed(Bo_ns::IBlockObject* object) {
  Bo_ns::IBlockObject* input = SOFInputOf(object);
  return input && TEditControllerMPBOBase::IsObjectListed(input);
}

Bo_ns::IBlockObject* TEditControllerSOFInput::FindDefaultContext() {
  Bo_ns::IBlockObject* object = TEditControllerMPBOBase::FindDefaultContext();
  Bo_ns::IBlockObject* input = SOFInputOf(object);
  return input ? input : object;
}

std::wstring TEditControllerSOFInput::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  return element && column == 0 ? element->GetName() : std::wstring();
}

bool TEditControllerSOFInput::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (clipboard->GetClassID() != Mpd_ns::CLSID_TSOFSources) return false;
  return CanPasteIDRanges(target);
}

void TEditControllerSOFInput::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kSOFInputCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kSOFInputCategory);
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kSOFInputCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C",
            kSOFInputCategory);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); },
            L"Ctrl+V", kSOFInputCategory);
}

void TEditControllerSOFInput::SortByOptions() {
  // Numbered from 0 by position, in the order the user gives them.
  if (Bo_ns::IBOBaseVector* vector = GetContextVector(); vector && vector->Size() > 0) vector->RecalcIDs(0);
}

void TEditControllerSOFInput::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // Inputs are numbered from 0 by position.
  OptionsRef().Include(eco_SortAscending);
}

bool TEditControllerSOFInput::GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) {
  if (!TEditControllerMPBOBase::GetContextFromMaster(controller, out)) return false;
  if (auto* function = out ? dynamic_cast<Mpd_ns::ISuperOutputFct*>(out) : nullptr) {
    Bo_ns::IBOBaseVector* inputs = function->GetInputs();
    out = inputs ? inputs->GetBlockObject() : nullptr;
  }
  return true;
}

bool TEditControllerSOFInput::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* inputs = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = inputs ? context->GetParent() : nullptr;
  auto* function = parent ? dynamic_cast<Mpd_ns::ISuperOutputFct*>(parent) : nullptr;
  if (function && function->GetInputs() != inputs) function = nullptr;
  if (!function) inputs = nullptr;
  Mpd_ns::IMPObject* object = function ? function->AsMPO() : nullptr;
  const std::int32_t maximum = object ? object->GetConst(L"RESOURCE.MAX_SOF_INPUTS_COUNT") : 0;
  const bool changed = inputs != inputs_ || function != function_ || maximum != maximum_;
  inputs_ = inputs;
  function_ = function;
  maximum_ = maximum;
  if (changed) PrimePasteState(*this);
  return changed;
}

}  // namespace Qrbobjedit
