#include "QRBMPLogic/CtrlAdministration.h"

#include <atomic>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kAdministrationGroup = L"";
// Posted to itself after a selection made a web unit configuration.
constexpr std::uint32_t kDisplayListRefreshMessage = 0x0400 + 946;

std::atomic<TUserTokenClipboardSink> userTokenClipboardSink{nullptr};

TQRBEditControllerBase* CreateUserController(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerUser(container, init);
}

Mpd_ns::IMPProject* AdministrationActiveProject() {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  return app ? app->GetActiveProject() : nullptr;
}

std::wstring AdministrationRowNumber(TEditControllerMPBOBase& controller, Bo_ns::IQRBEditObject* element) {
  std::int32_t index = -1;
  controller.GetElementInfo(element, nullptr, &index, nullptr);
  return std::to_wstring(index + 1);
}

// Column 0 the row number, column 1 the element's name.
std::wstring AdministrationFlatText(TEditControllerMPBOBase& controller, Bo_ns::IQRBEditObject* element,
                                    std::int32_t column) {
  if (!element) return std::wstring();
  if (column == 0) return AdministrationRowNumber(controller, element);
  if (column == 1) return element->GetName();
  return std::wstring();
}

// The named constant of the model object; a "RESOURCE." name outside a device falls back to
// the database's define of the bare name.
std::uint32_t AdministrationLimit(Mpd_ns::IMPObject* model, const wchar_t* key) {
  if (!model) return 0;
  std::int32_t limit = model->GetConst(key);
  const std::wstring name(key);
  const std::wstring prefix = L"RESOURCE.";
  if (limit <= 0 && name.compare(0, prefix.size(), prefix) == 0)
    limit = model->GetConst(name.substr(prefix.size()).c_str());
  return limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
}

bool AdministrationEnabled(TQRBEditControllerBase& controller, std::uint32_t actionID, bool enabled) {
  return controller.OnActionEnabled ? controller.OnActionEnabled(&controller, actionID, enabled) : enabled;
}

bool AdministrationClipboardHolds(IQRBEditClipboard* clipboard, const Bo_ns::TQRBClassID& classID) {
  return clipboard && clipboard->GetCount() > 0 && clipboard->GetClassID() == classID;
}

}  // namespace

bool RegisterUserController() { return RegisterControllerClass(kCtrlTypeUser, &CreateUserController); }

namespace {
const bool userControllerRegistered = RegisterUserController();
}  // namespace

TUserTokenClipboardSink SetUserTokenClipboardSink(TUserTokenClipboardSink sink) {
  return userTokenClipboardSink.exchange(sink);
}

// --- users -------------------------------------------------------------------------------------

TEditControllerUser::TEditControllerUser(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)userControllerRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 7, 50, 52, 53, kActionSetAuthGroup, kActionUpdateUserToken};
}

TEditControllerUser::~TEditControllerUser() = default;

bool TEditControllerUser::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  Mpd_ns::IMPProject* project = AdministrationActiveProject();
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBlockObject* adminBlock = global ? global->GetAdministration() : nullptr;
  auto* admin = adminBlock ? dynamic_cast<Mpd_ns::IAdministration*>(adminBlock) : nullptr;
  Bo_ns::IBOBaseVector* users = admin ? admin->GetDeviceUsers() : nullptr;
  Bo_ns::IBlockObject* block = users ? users->GetBlockObject() : nullptr;
  if (!block) return false;
  out = block;
  return true;
}

std::uint32_t TEditControllerUser::Count() const { return users_ ? users_->Size() : 0; }

bool TEditControllerUser::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 50:
    case 52:
    case 53: enabled = true; break;
    case 1: enabled = users_ && Count() < limit_; break;
    case 3:
    case 7:
    case kActionSetAuthGroup:
    case kActionUpdateUserToken: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = users_ && CanPasteWithin(Count(), limit_); break;
    case kActionCopyUserToken: enabled = GetSelectedCount() == 1; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  return AdministrationEnabled(*this, actionID, enabled);
}

std::wstring TEditControllerUser::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  return AdministrationFlatText(*this, element, column);
}

bool TEditControllerUser::CanPasteAt(Bo_ns::IBlockObject*) {
  return AdministrationClipboardHolds(GetEditClipboard(), Mpd_ns::CLSID_TDeviceUser);
}

void TEditControllerUser::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kAdministrationGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kAdministrationGroup);
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kAdministrationGroup);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C",
            kAdministrationGroup);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kAdministrationGroup);
}

std::wstring TEditControllerUser::GetActionName(std::uint32_t actionID) {
  if (actionID == kActionUpdateUserToken) return L"Update User Token";
  if (actionID == kActionCopyUserToken) return L"Copy Token";
  return TEditControllerMPBOBase::GetActionName(actionID);
}

bool TEditControllerUser::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                                     bool& refresh) {
  if (actionID == kActionSetAuthGroup) {
    handled = true;
    if (!parameters) return false;
    parameters->SetParam(L"Property", std::wstring(L"AuthGroup"));
    return DoPropertyProviderAction(parameters, actionID, L"Property");
  }
  if (actionID == kActionUpdateUserToken) {
    handled = true;
    if (!parameters) return false;
    // A new token is an edit of the project: one step of its own, as the framework records
    // none for this action.
    Bo_ns::IUndoManager* undo = GetUndoManager();
    if (undo) undo->BeginEdit();
    bool changed = false;
    for (auto it = parameters->SrcObjects().Begin(); it != parameters->SrcObjects().End(); ++it) {
      Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
      auto* user = element ? dynamic_cast<Mpd_ns::IDeviceUser*>(element) : nullptr;
      if (!user) continue;
      if (undo) undo->SaveObject(user->AsMPO()->AsBO(), GetActionName(actionID).c_str(), std::wstring(),
                                 std::wstring());
      if (user->UpdateToken()) changed = true;
    }
    if (undo) undo->EndEdit(GetActionName(actionID));
    return changed;
  }
  if (actionID == kActionCopyUserToken) {
    handled = true;
    if (!parameters || parameters->SrcObjects().Count() != 1) return false;
    Bo_ns::IQRBEditObject* element = parameters->SrcObjects().GetItem(0).TryGetEditObject();
    auto* user = element ? dynamic_cast<Mpd_ns::IDeviceUser*>(element) : nullptr;
    if (!user) return false;
    const std::wstring token = user->AsMPO()->AsPM()->GetPropertyText(L"Token", nullptr, std::wstring());
    if (TUserTokenClipboardSink sink = userTokenClipboardSink.load()) sink(token);
    refresh = false;
    return true;
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

void TEditControllerUser::InitOptions() {
  TECActionIDs undo = GetUndoActions();
  undo.Include(kActionSetAuthGroup);
  SetUndoActions(undo);
}

bool TEditControllerUser::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* users = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = users ? context->GetParent() : nullptr;
  auto* admin = parent ? dynamic_cast<Mpd_ns::IAdministration*>(parent) : nullptr;
  const std::uint32_t limit = admin ? AdministrationLimit(admin->AsMPO(), L"RESOURCE.MAX_USERS") : 0;
  const bool changed = users != users_ || admin != administration_ || limit != limit_;
  users_ = users;
  administration_ = admin;
  limit_ = limit;
  return changed;
}

void TEditControllerUser::DoReplaceReferences(Bo_ns::IQRBEditObject* source, Bo_ns::IQRBEditObject* copy) {
  TEditControllerMPBOBase::DoReplaceReferences(source, copy);
  // A copy of the token would let two users sign in with one credential.
  if (auto* user = copy ? dynamic_cast<Mpd_ns::IDeviceUser*>(copy) : nullptr) user->UpdateToken();
}

bool TEditControllerUser::RunOnSelection(std::uint32_t actionID) {
  TQRBEditCtrlDragObject* parameters = CreateActionParams(actionID, nullptr, true, true);
  return parameters && ExecuteAction(actionID, parameters);
}

bool TEditControllerUser::OnUpdateToken() { return RunOnSelection(kActionUpdateUserToken); }

bool TEditControllerUser::OnCopyToken() { return RunOnSelection(kActionCopyUserToken); }

Platform::LResult TEditControllerUser::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                    Platform::LParam lParam) {
  if (message == kMsgUpdateUserToken) return OnUpdateToken() ? 1 : 0;
  if (message == kMsgCopyUserToken) return OnCopyToken() ? 1 : 0;
  return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
}

// --- colour palettes ---------------------------------------------------------------------------

TEditControllerPalettes::TEditControllerPalettes(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  SupportedActionsRef() |= TECActionIDs{1, 7};
}

TEditControllerPalettes::~TEditControllerPalettes() = default;

bool TEditControllerPalettes::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  Mpd_ns::IMPProject* project = AdministrationActiveProject();
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  Bo_ns::IBlockObject* block = palettes ? palettes->GetBlockObject() : nullptr;
  if (!block) return false;
  out = block;
  return block != GetContext();
}

bool TEditControllerPalettes::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = palettes_ && palettes_->Size() < limit_; break;
    case 7: enabled = GetSelectedCount() > 0 && GetFirstSelected() != nullptr; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  return AdministrationEnabled(*this, actionID, enabled);
}

std::wstring TEditControllerPalettes::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  return AdministrationFlatText(*this, element, column);
}

void TEditControllerPalettes::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"+", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kAdministrationGroup);
  AddAction(7, L"ECA_DEL", L"-", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kAdministrationGroup);
}

bool TEditControllerPalettes::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* palettes = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = palettes ? context->GetParent() : nullptr;
  auto* owner = parent ? dynamic_cast<Mpd_ns::IMPObject*>(parent) : nullptr;
  // Without an owner to ask, one palette is all there may be.
  std::uint32_t limit = 1;
  if (owner) limit = AdministrationLimit(owner, L"MAX_COLOR_PALETTES");
  const bool changed = palettes != palettes_ || limit != limit_;
  palettes_ = palettes;
  limit_ = limit;
  return changed;
}

// --- TFT container types -----------------------------------------------------------------------

TEditControllerTFTContainerType::TEditControllerTFTContainerType(IQRBEC_Container* container,
                                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 53, 54};
}

TEditControllerTFTContainerType::~TEditControllerTFTContainerType() = default;

bool TEditControllerTFTContainerType::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                        TQRBEditControllerBase* remote) {
  if (!TEditControllerMPBOBase::GetDefaultContext(out, remote)) return false;
  if (auto* scheme = out ? dynamic_cast<Mpd_ns::ITFTScheme*>(out) : nullptr) {
    Bo_ns::IBOBaseVector* types = scheme->GetContainerTypes();
    Bo_ns::IBlockObject* block = types ? types->GetBlockObject() : nullptr;
    if (block) out = block;
  }
  return true;
}

std::uint32_t TEditControllerTFTContainerType::Count() const { return types_ ? types_->Size() : 0; }

bool TEditControllerTFTContainerType::IsActionEnabled(std::uint32_t actionID,
                                                      TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = scheme_ && Count() < kMaxTFTContainerTypes; break;
    case 3:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = scheme_ && types_ && CanPasteWithin(Count(), kMaxTFTContainerTypes); break;
    case 5:
    case 53:
    case 54: enabled = false; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  return AdministrationEnabled(*this, actionID, enabled);
}

std::wstring TEditControllerTFTContainerType::GetElementText(Bo_ns::IQRBEditObject* element,
                                                             std::int32_t column) {
  return AdministrationFlatText(*this, element, column);
}

bool TEditControllerTFTContainerType::CanPasteAt(Bo_ns::IBlockObject*) {
  return AdministrationClipboardHolds(GetEditClipboard(), Mpd_ns::CLSID_TTFTContainerType);
}

void TEditControllerTFTContainerType::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kAdministrationGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kAdministrationGroup);
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kAdministrationGroup);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C",
            kAdministrationGroup);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kAdministrationGroup);
}

void TEditControllerTFTContainerType::InitOptions() { OptionsRef().Include(eco_SelectPasted); }

bool TEditControllerTFTContainerType::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* types = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = types ? context->GetParent() : nullptr;
  auto* scheme = parent ? dynamic_cast<Mpd_ns::ITFTScheme*>(parent) : nullptr;
  const bool changed = types != types_ || scheme != scheme_;
  types_ = types;
  scheme_ = scheme;
  return changed;
}

// --- TFT display list --------------------------------------------------------------------------

namespace {

// The unit a row names: a web unit configuration's unit or the unit itself.
Mpd_ns::IIOUnit* DisplayListUnitOf(Bo_ns::IQRBEditObject* element) {
  if (!element) return nullptr;
  if (auto* config = dynamic_cast<Mpd_ns::IWebUnitConfig*>(element)) return config->AsMPO()->GetIOUnit();
  return dynamic_cast<Mpd_ns::IIOUnit*>(element);
}

}  // namespace

TEditControllerTFTDisplayList::TEditControllerTFTDisplayList(IQRBEC_Container* container,
                                                             TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init), data_(new TTFTDisplayListData) {
  // A selection makes a configuration: only the user's own click selects a row.
  OptionsRef().Exclude(eco_AutoSelect);
}

TEditControllerTFTDisplayList::~TEditControllerTFTDisplayList() {
  delete data_;
  data_ = nullptr;
}

bool TEditControllerTFTDisplayList::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID != 52) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  return AdministrationEnabled(*this, actionID, true);
}

std::wstring TEditControllerTFTDisplayList::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  if (column == 0 || column == -1) {
    Mpd_ns::IIOUnit* unit = DisplayListUnitOf(element);
    auto* named = unit ? dynamic_cast<Bo_ns::IQRBEditObject*>(unit) : nullptr;
    return named ? named->GetName() + L" Display" : std::wstring();
  }
  static const wchar_t* const kColumns[] = {L"Enabled", L"Caption", L"ViewOnly", L"AuthGroup"};
  if (column < 1 || column > 4 || !dynamic_cast<Mpd_ns::IWebUnitConfig*>(element)) return std::wstring();
  auto* config = dynamic_cast<Mpd_ns::IMPObject*>(element);
  Bo_ns::IQRBPropertyManager* properties = config ? config->AsPM() : nullptr;
  return properties ? properties->GetPropertyValueText(kColumns[column - 1], 0, L"") : std::wstring();
}

Mpd_ns::IBaseDevice* TEditControllerTFTDisplayList::CurrentDevice() {
  for (Bo_ns::IBlockObject* object = FindDefaultContext(); object; object = object->GetParent()) {
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device;
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object);
    if (Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr) return device;
  }
  return nullptr;
}

bool TEditControllerTFTDisplayList::GetContextFromMaster(TQRBEditControllerBase*, Bo_ns::IBlockObject*& out) {
  return GetDefaultContext(out, nullptr);
}

bool TEditControllerTFTDisplayList::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  Mpd_ns::IBaseDevice* device = CurrentDevice();
  out = device ? device->AsMPO()->AsBO() : nullptr;
  return out != nullptr && out != GetContext();
}

bool TEditControllerTFTDisplayList::IsWebTFTType(std::uint32_t partType) const {
  for (std::uint32_t i = 0; i < data_->partTypes.Count(); ++i)
    if (static_cast<std::uint32_t>(data_->partTypes.GetItem(i).GetValue()) == partType) return true;
  return false;
}

bool TEditControllerTFTDisplayList::InitContext(TQRBEditControllerBase*) {
  if (!data_) return false;
  data_->partTypes.Clear();
  Bo_ns::IBlockObject* context = GetContext();
  device_ = context ? dynamic_cast<Mpd_ns::IBaseDevice*>(context) : nullptr;
  Mpd_ns::IWebConfig* web = device_ ? device_->GetWebConfig() : nullptr;
  const bool changed = web != data_->webConfig;
  data_->webConfig = web;
  if (web)
    if (Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB())
      database->ListKeyTerms(L"WebEnabled_TFTs", data_->partTypes, nullptr);
  return changed;
}

void TEditControllerTFTDisplayList::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                  std::uint16_t level) {
  if (!list || (level != 0 && parent) || !data_ || !data_->webConfig || !device_) return;
  Mpd_ns::TMPObjectVec* units = device_->GetIOUnits();
  Bo_ns::IBOBaseVector* configs = data_->webConfig->GetWebUnitConfigs();
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    Bo_ns::IBlockObject* block = units->GetByIndex(i);
    auto* unit = block ? dynamic_cast<Mpd_ns::IIOUnit*>(block) : nullptr;
    if (!unit || unit->HasReservedID() || !IsWebTFTType(unit->GetTypeID())) continue;
    // Looked up, never made: listing leaves the configuration as it is.
    Bo_ns::IBlockObject* config = configs ? configs->GetByID(block->GetID()) : nullptr;
    auto* element = dynamic_cast<Bo_ns::IQRBEditObject*>(config ? config : block);
    if (!element) continue;
    list->Add(Bo_ns::TListObject(element));
    list->Last().SetValue(static_cast<std::int32_t>(block->GetID()));
  }
}

bool TEditControllerTFTDisplayList::DoCanSelect(Bo_ns::IQRBEditObject*& element) {
  if (!element || !data_) return false;
  std::int32_t index = -1;
  GetElementInfo(element, nullptr, &index, nullptr);
  auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(element);
  if (index < 0 || !unit || dynamic_cast<Mpd_ns::IWebUnitConfig*>(element) || !data_->webConfig) return true;
  auto* block = dynamic_cast<Bo_ns::IBlockObject*>(element);
  if (!block) return true;
  TECGUILockScope lock(*this);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (!undo) undo = FindUndoManagerOf(block);
  if (undo) undo->BeginEdit();
  // Made with "Enabled" off: a click gives no web access by itself.
  Mpd_ns::IWebUnitConfig* config = data_->webConfig->GetWebUnitConfig(block->GetID());
  if (undo) undo->EndEdit(L"Add Web Unit");
  auto* made = config ? dynamic_cast<Bo_ns::IQRBEditObject*>(config->AsMPO()) : nullptr;
  if (made) {
    element = made;
    Bo_ns::TListObject entry(made);
    entry.SetValue(static_cast<std::int32_t>(block->GetID()));
    ReplaceElementObject(static_cast<std::uint32_t>(index), entry, nullptr);
    // The tree's node still holds the unit: once the selection is made the rows are shown
    // again, so that the configuration's row shows chosen.
    PostECMsg(kDisplayListRefreshMessage, 0, 0);
  }
  return true;
}

Platform::LResult TEditControllerTFTDisplayList::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                             Platform::LParam lParam) {
  if (message != kDisplayListRefreshMessage) return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
  OnUpdateGUI();
  return 1;
}

}  // namespace Qrbobjedit
