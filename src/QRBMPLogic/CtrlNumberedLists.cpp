#include "QRBMPLogic/CtrlNumberedLists.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kNumberedListGroup = L"";
constexpr std::uint32_t kMaxOverrideValues = 100;

TQRBEditControllerBase* CreateInputPoolList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerInputPool(container, init);
}
TQRBEditControllerBase* CreatePGMRuleList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerPGMRules(container, init);
}
TQRBEditControllerBase* CreateOverrideList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerOverrides(container, init);
}

std::wstring NumberedListRowNumber(TEditControllerMPBOBase& controller, Bo_ns::IQRBEditObject* element) {
  std::int32_t index = -1;
  controller.GetElementInfo(element, nullptr, &index, nullptr);
  return std::to_wstring(index + 1);
}

}  // namespace

bool RegisterNumberedListControllers() {
  const bool pools = RegisterControllerClass(kCtrlTypeInputPool, &CreateInputPoolList);
  const bool rules = RegisterControllerClass(kCtrlTypePGMRules, &CreatePGMRuleList);
  const bool overrides = RegisterControllerClass(kCtrlTypeOverrides, &CreateOverrideList);
  return pools && rules && overrides;
}

namespace {
const bool numberedListsRegistered = RegisterNumberedListControllers();
}  // namespace

// --- the common list ---------------------------------------------------------------------------

TEditControllerLimitedList::TEditControllerLimitedList(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)numberedListsRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 5, 3, 7, 4, 50, 52};
}

std::uint32_t TEditControllerLimitedList::Count() const { return vector_ ? vector_->Size() : 0; }

bool TEditControllerLimitedList::IsActionEnabled(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = vector_ && Count() < limit_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = vector_ && CanPasteWithin(Count(), limit_); break;
    case 50:
    case 52: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerLimitedList::GetElementText(Bo_ns::IQRBEditObject* element,
                                                        std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: return NumberedListRowNumber(*this, element);
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

bool TEditControllerLimitedList::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  return clipboard && clipboard->GetCount() > 0 && clipboard->GetClassID() == ListedClassID();
}

void TEditControllerLimitedList::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kNumberedListGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kNumberedListGroup);
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kNumberedListGroup);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kNumberedListGroup);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); },
            L"Ctrl+V", kNumberedListGroup);
}

bool TEditControllerLimitedList::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* owner = vector ? context->GetParent() : nullptr;
  auto* model = owner ? dynamic_cast<Mpd_ns::IMPObject*>(owner) : nullptr;
  const std::int32_t limit = model ? model->GetConst(LimitKey()) : 0;
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  const bool changed = vector != vector_ || owner != ownerBlock_ || maximum != limit_;
  vector_ = vector;
  ownerBlock_ = owner;
  limit_ = maximum;
  return changed;
}

// --- input pools -------------------------------------------------------------------------------

TEditControllerInputPool::TEditControllerInputPool(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TEditControllerLimitedList(container, init) {}

TEditControllerInputPool::~TEditControllerInputPool() = default;

const Bo_ns::TQRBClassID& TEditControllerInputPool::ListedClassID() const {
  return Mpd_ns::CLSID_TInputPool;
}

bool TEditControllerInputPool::InitContext(TQRBEditControllerBase* remote) {
  const bool changed = TEditControllerLimitedList::InitContext(remote);
  audio_ = ownerBlock_ ? dynamic_cast<Mpd_ns::IAudio*>(ownerBlock_) : nullptr;
  return changed;
}

// --- PGM routing rules -------------------------------------------------------------------------

TEditControllerPGMRules::TEditControllerPGMRules(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerLimitedList(container, init) {}

TEditControllerPGMRules::~TEditControllerPGMRules() = default;

const Bo_ns::TQRBClassID& TEditControllerPGMRules::ListedClassID() const {
  return Mpd_ns::CLSID_TPGMRoutingRule;
}

bool TEditControllerPGMRules::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(found);
  Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
  Bo_ns::IBlockObject* block = rules ? rules->GetBlockObject() : nullptr;
  if (!block) return false;
  out = block;
  return true;
}

bool TEditControllerPGMRules::InitContext(TQRBEditControllerBase* remote) {
  const bool changed = TEditControllerLimitedList::InitContext(remote);
  mixer_ = ownerBlock_ ? dynamic_cast<Mpd_ns::IVirtualMixer*>(ownerBlock_) : nullptr;
  return changed;
}

bool TEditControllerPGMRules::SetRuleMask(std::uint64_t mask) {
  if (GetEditMode() != cmEdit) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool changed = false;
  Bo_ns::TObjectsList& selection = GetSelectedList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    Bo_ns::IBlockObject* object = ResolveListObject(&*it);
    if (auto* rule = object ? dynamic_cast<Mpd_ns::IPGMRoutingRule*>(object) : nullptr)
      changed = rule->SetDenyMask(mask) || changed;
  }
  if (undo) undo->EndEdit(L"Modify PGM Routing Rule");
  if (changed) UpdateObjectsList();
  return changed;
}

// --- override values ---------------------------------------------------------------------------

TEditControllerOverrides::TEditControllerOverrides(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)numberedListsRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 7, 50, 54, 53, 52};
}

TEditControllerOverrides::~TEditControllerOverrides() = default;

bool TEditControllerOverrides::IsActionEnabled(std::uint32_t actionID,
                                               TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = vector_ && vector_->Size() < kMaxOverrideValues; break;
    case 7: enabled = GetSelectedCount() > 0; break;
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerOverrides::GetElementText(Bo_ns::IQRBEditObject* element,
                                                      std::int32_t column) {
  auto* value = element ? dynamic_cast<Mpd_ns::IOverrideValue*>(element) : nullptr;
  Mpd_ns::IMPObject* object = value ? value->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (!element) return std::wstring();
  switch (column) {
    case 0: return NumberedListRowNumber(*this, element);
    case 1: return properties ? properties->GetPropertyValueText(L"Label", 0, std::wstring()) : std::wstring();
    case 2: {
      if (!properties) return std::wstring();
      Bo_ns::TQRBPropertyData data;
      if (properties->GetPropertyValue(L"BaseValue", data) &&
          data.ToInt32() == Mpd_ns::kOverrideNoBaseValue)
        return L"(unknown)";
      return properties->GetPropertyValueText(L"BaseValue", 0, std::wstring());
    }
    case 3: return properties ? properties->GetPropertyValueText(L"Value", 0, std::wstring()) : std::wstring();
    default: return std::wstring();
  }
}

void TEditControllerOverrides::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kNumberedListGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kNumberedListGroup);
  // A separator: it runs nothing of its own.
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kNumberedListGroup);
}

bool TEditControllerOverrides::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  if (vector == vector_) return false;
  vector_ = vector;
  Bo_ns::IBlockObject* parent = vector ? context->GetParent() : nullptr;
  device_ = parent ? dynamic_cast<Mpd_ns::IBaseDevice*>(parent) : nullptr;
  return true;
}

}  // namespace Qrbobjedit
