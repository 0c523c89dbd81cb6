#include "QRBMPLogic/Ctrlsuperoutputfctconds.h"

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateSOFConds(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerSOFConds(container, init);
}

template <typename T>
T* SOFCondIDProperty(Bo_ns::IQRBEditObject* element, const wchar_t* name) {
  auto* model = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  Bo_ns::IQRBClass* value = model ? model->AsPM()->GetPropertyObject(name, false) : nullptr;
  return value ? dynamic_cast<T*>(value) : nullptr;
}

const wchar_t* const kSOFCondColumnProperties[] = {nullptr, L"ConditionID", L"SourceID", L"SourceID", L"PotID"};

}  // namespace

bool RegisterSOFCondsController() { return RegisterControllerClass(kCtrlTypeSOFConds, &CreateSOFConds); }

namespace {
const bool sofCondsRegistered = RegisterSOFCondsController();
}  // namespace

TEditControllerSOFConds::TEditControllerSOFConds(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerCondListBase(container, init) {
  (void)sofCondsRegistered;
  const TECActionIDs supported{1, 3, 4, 5, 7, 50, 52, 53, 54, 100, 101, 102, 103, 104};
  SupportedActionsRef() |= supported;
  TECActionIDs undo = supported;
  undo.Include(107);
  SetUndoActions(undo);
}

TEditControllerSOFConds::~TEditControllerSOFConds() = default;

bool TEditControllerSOFConds::IsObjectListed(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::ISOFSource*>(object) &&
         TEditControllerCondListBase::IsObjectListed(object);
}

bool TEditControllerSOFConds::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* input = context ? dynamic_cast<Mpd_ns::ISOFSources*>(context) : nullptr;
  Bo_ns::IBlockObject* at = input ? context->GetParent() : nullptr;
  Mpd_ns::ISuperOutputFct* function = nullptr;
  for (int step = 0; at && !function && step < 2; ++step, at = at->GetParent())
    function = dynamic_cast<Mpd_ns::ISuperOutputFct*>(at);
  Mpd_ns::IMPObject* object = function ? function->AsMPO() : nullptr;
  const std::int32_t maximum = object ? object->GetConst(L"RESOURCE.MAX_SOF_CONDITIONS") : 0;
  const bool changed = input != input_ || maximum != maximum_;
  input_ = input;
  sources_ = input ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  maximum_ = maximum;
  if (changed) PrimePasteState(*this);
  return changed;
}

Bo_ns::IBOBaseVector* TEditControllerSOFConds::Conditions() { return input_ ? sources_ : nullptr; }

const Bo_ns::TQRBClassID& TEditControllerSOFConds::ElementClass() { return Mpd_ns::CLSID_TSOFSource; }

const wchar_t* TEditControllerSOFConds::PickProperty(std::uint32_t actionID, TCondSourceKind& kind) {
  switch (actionID) {
    case 100: kind = TCondSourceKind::logic; return L"ConditionID";
    case 101: kind = TCondSourceKind::audio; return L"SourceID";
    case 104: kind = TCondSourceKind::pot; return L"PotID";
    default: kind = TCondSourceKind::none; return nullptr;
  }
}

std::uint32_t TEditControllerSOFConds::CellAction(std::int32_t, std::int32_t column) {
  switch (column) {
    case 0:
    case 1: return 100;
    case 2:
    case 3: return 101;
    case 4: return 104;
    default: return 0;
  }
}

const wchar_t* TEditControllerSOFConds::ColumnProperty(std::int32_t column) {
  return column >= 1 && column <= 4 ? kSOFCondColumnProperties[column] : nullptr;
}

const TEditControllerCondListBase::TLevelEntry* TEditControllerSOFConds::LevelEntries(std::size_t& count) {
  static const TLevelEntry entries[] = {
      {102, L"ECA_LEVEL1OFF", L"Set Level1 to \"Off\"", L"Level", kConditionLevelOff},
      {103, L"ECA_LEVEL1ZERO", L"Set Level1 to \"0dB\"", L"Level", 0}};
  count = std::size(entries);
  return entries;
}

const wchar_t* TEditControllerSOFConds::NewElementProperty(TCondSourceKind kind, std::int32_t) {
  switch (kind) {
    case TCondSourceKind::audio: return L"SourceID";
    case TCondSourceKind::logic: return L"ConditionID";
    case TCondSourceKind::pot: return L"PotID";
    case TCondSourceKind::none: break;
  }
  return nullptr;
}

bool TEditControllerSOFConds::SetPhase(TQRBEditCtrlDragObject* parameters) {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  if (!parameters || !first || !dynamic_cast<Mpd_ns::ISOFSource*>(first)) return false;
  const std::wstring property = parameters->GetParamStr(L"AudioIDProp");
  if (auto* id = SOFCondIDProperty<Mpd_ns::TAudioID>(first, property.c_str())) {
    // The ID changes in place: its source is kept for the undo first.
    if (Bo_ns::IUndoManager* undo = GetUndoManager())
      undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(first), L"Phase", property, std::wstring());
    id->SetPhase(parameters->GetParamBool(L"Phase"));
  }
  return true;
}

bool TEditControllerSOFConds::OwnEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject*, bool& enabled) {
  const std::uint32_t selected = GetSelectedCount();
  switch (actionID) {
    case 100: enabled = selected == 1 && IndexOf(GetFirstSelected()) > 0; return true;
    case 101:
    case 104:
    case 107: enabled = selected == 1; return true;
    case 102:
    case 103: enabled = selected > 0; return true;
    default: return false;
  }
}

std::wstring TEditControllerSOFConds::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  if (IsElementMarked(element)) return column == 1 ? element->GetName() : std::wstring();
  if (!dynamic_cast<Mpd_ns::ISOFSource*>(element)) return column == 2 ? element->GetName() : std::wstring();
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(element);
  const std::int32_t index = IndexOf(element);
  switch (column) {
    case 0: return std::to_wstring(index + 1);
    case 1: return ConditionText(element, index, L"ConditionID");
    case 2: return SourceText(element, L"SourceID");
    case 3: return PhaseText(element, L"SourceID");
    case 4:
      return LevelText(model ? model->AsPM()->GetPropertyInt8(L"Level") : 0,
                       SOFCondIDProperty<Mpd_ns::TPotID>(element, L"PotID"));
    default: return std::wstring();
  }
}

}  // namespace Qrbobjedit
