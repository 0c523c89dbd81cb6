#include "QRBMPLogic/Ctrlsnapshotlogic.h"

#include <set>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrltimers.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kSnapshotCategory = L"EditController";

bool SnapshotIsElement(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::ISnapshotLogic*>(object);
}

TQRBEditControllerBase* CreateSnapshotLogicCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerSnapshotLogic(container, init);
}
TQRBEditControllerBase* CreateTimerCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerTimer(container, init);
}

}  // namespace

bool RegisterSnapshotLogicControllers() {
  bool done = RegisterControllerClass(kCtrlTypeSnapshotLogic, &CreateSnapshotLogicCtrl);
  done = RegisterControllerClass(kCtrlTypeTimer, &CreateTimerCtrl) && done;
  return done;
}

namespace {
const bool snapshotLogicsRegistered = RegisterSnapshotLogicControllers();
}  // namespace

Mpd_ns::IVirtualMixer* MixerListMixerOf(Bo_ns::IBlockObject* object,
                                        bool (*isElement)(Bo_ns::IBlockObject*)) {
  if (!object) return nullptr;
  if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(object)) return mixer;
  if (!isElement(object)) return nullptr;
  Bo_ns::IBlockObject* vector = object->GetParent();
  Bo_ns::IBlockObject* above = vector ? vector->GetParent() : nullptr;
  return above ? dynamic_cast<Mpd_ns::IVirtualMixer*>(above) : nullptr;
}

Bo_ns::IBlockObject* SnapshotLogicsContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = MixerListMixerOf(object, &SnapshotIsElement);
  if (!mixer && object) {
    // The vector itself.
    Bo_ns::IBlockObject* parent = object->GetParent();
    auto* owner = parent ? dynamic_cast<Mpd_ns::IVirtualMixer*>(parent) : nullptr;
    Bo_ns::IBOBaseVector* logics = owner ? owner->GetSnapshotLogics() : nullptr;
    return logics && logics->GetBlockObject() == object ? object : nullptr;
  }
  Bo_ns::IBOBaseVector* logics = mixer ? mixer->GetSnapshotLogics() : nullptr;
  return logics ? logics->GetBlockObject() : nullptr;
}

std::wstring MixerListRowText(TQRBEditControllerBase& controller, Bo_ns::IQRBEditObject* element,
                              std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      std::int32_t index = -1;
      controller.GetElementInfo(element, nullptr, &index, nullptr);
      return index < 0 ? std::wstring() : std::to_wstring(index + 1);
    }
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

TEditControllerSnapshotLogic::TEditControllerSnapshotLogic(IQRBEC_Container* container,
                                                           TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)snapshotLogicsRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 52};
}

bool TEditControllerSnapshotLogic::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                     TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote)) return false;
  Mpd_ns::IVirtualMixer* mixer = MixerListMixerOf(found, &SnapshotIsElement);
  Bo_ns::IBOBaseVector* logics = mixer ? mixer->GetSnapshotLogics() : nullptr;
  if (!logics) return false;
  out = logics->GetBlockObject();
  return true;
}

bool TEditControllerSnapshotLogic::IsActionEnabled(std::uint32_t actionID,
                                                   TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = vector_ && vector_->Size() < maximum_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    // Within the places left with everything the clipboard holds; a cut not back into its mixer.
    case 4: enabled = vector_ && CanPasteWithin(vector_->Size(), maximum_); break;
    case 50:
    case 52: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerSnapshotLogic::GetElementText(Bo_ns::IQRBEditObject* element,
                                                          std::int32_t column) {
  return MixerListRowText(*this, element, column);
}

bool TEditControllerSnapshotLogic::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (clipboard->GetClassID() != Mpd_ns::CLSID_TSnapshotLogic) return false;
  return CanPasteIDRanges(target);
}

bool TEditControllerSnapshotLogic::ContainsObject(Bo_ns::IBlockObject* object) {
  return SnapshotIsElement(object);
}

void TEditControllerSnapshotLogic::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kSnapshotCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kSnapshotCategory);
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kSnapshotCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kSnapshotCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kSnapshotCategory);
  AddAction(4, L"ECA_PASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kSnapshotCategory);
}

bool TEditControllerSnapshotLogic::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* object = vector ? vector->GetBlockObject() : nullptr;
  Bo_ns::IBlockObject* parent = object ? object->GetParent() : nullptr;
  auto* mixerObject = parent && dynamic_cast<Mpd_ns::IVirtualMixer*>(parent)
                          ? dynamic_cast<Mpd_ns::IMPObject*>(parent)
                          : nullptr;
  const std::int32_t limit = mixerObject ? mixerObject->GetConst(L"RESOURCE.MAX_SNAPSHOT_LOGICS") : 0;
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  const bool changed = vector != vector_ || maximum != maximum_;
  vector_ = vector;
  maximum_ = maximum;
  return changed;
}

std::uint32_t TEditControllerSnapshotLogic::GetNewElementNumber() {
  if (!vector_) return 1;
  // The new element stands in the vector already, under no number of its own yet.
  Bo_ns::IBlockObject* fresh = vector_->Size() > 0 ? vector_->GetByIndex(vector_->Size() - 1) : nullptr;
  std::set<std::uint32_t> used;
  std::uint32_t highest = 0;
  for (std::uint32_t i = 0; i < vector_->Size(); ++i) {
    Bo_ns::IBlockObject* object = vector_->GetByIndex(i);
    if (!object || object == fresh || !object->IsIDValid()) continue;
    used.insert(object->GetID());
    if (object->GetID() > highest) highest = object->GetID();
  }
  const std::uint32_t next = highest + 1;
  if (next <= maximum_ || maximum_ == 0) return next;
  std::uint32_t free = 1;
  while (used.count(free) != 0) ++free;
  return free;
}

}  // namespace Qrbobjedit
