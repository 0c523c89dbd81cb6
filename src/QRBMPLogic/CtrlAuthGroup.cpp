/*
 * Lists the active project's user groups and shows or sets which of them the master's selected
 * object belongs to. The context comes from the process's application object, so a new selection
 * in the master changes only the ticks and leaves the rows alone. InitContext has to run before
 * the list is filled, because it stores the provider that FillChildList and IsElementVisible use
 * for the extra row of selection mode. A click on a tick goes from the visualizer message through
 * SetCheckState to the master's own action, and the new state is then read back from the master's
 * property.
 */
#include "QRBMPLogic/CtrlAuthGroup.h"

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateAuthGroupController(IQRBEC_Container* container,
                                                  TQRBEditCtrlBaseInit* init) {
  return new TEditControllerAuthGroup(container, init);
}

Mpd_ns::IMPProject* AuthGroupActiveProject() {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  return app ? app->GetActiveProject() : nullptr;
}

// Each link of the chain may be missing, and a missing one gives null.
Bo_ns::IBOBaseVector* AuthGroupVectorOf(Mpd_ns::IMPProject* project) {
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBlockObject* block = global ? global->GetAdministration() : nullptr;
  auto* administration = block ? dynamic_cast<Mpd_ns::IAdministration*>(block) : nullptr;
  return administration ? administration->GetAuthGroups() : nullptr;
}

// The item-ID provider of a listed group; null for other elements.
Bo_ns::IItemIDProvider* AuthGroupProviderOf(Bo_ns::IQRBEditObject* element) {
  auto* providing = element ? dynamic_cast<Bo_ns::IItemIDProviding*>(element) : nullptr;
  return providing ? providing->GetItemIDProvider() : nullptr;
}

}  // namespace

bool RegisterAuthGroupController() {
  return RegisterControllerClass(kCtrlTypeAuthGroup, &CreateAuthGroupController);
}

namespace {
// Registration happens while the module's static objects are set up. The constructor mentions the
// constant only to count it as used.
const bool authGroupRegistered = RegisterAuthGroupController();
}  // namespace

TEditControllerAuthGroup::TEditControllerAuthGroup(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)authGroupRegistered;
  // Several groups may be selected: a mixer's restriction list sets a feature for each.
  SupportedActionsRef().Include(52);
}

TEditControllerAuthGroup::~TEditControllerAuthGroup() = default;

// The result is false when the groups already are the context, even though out is set; true means
// there is a new context to take.
bool TEditControllerAuthGroup::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                 TQRBEditControllerBase*) {
  Bo_ns::IBOBaseVector* groups = AuthGroupVectorOf(AuthGroupActiveProject());
  out = groups ? groups->GetBlockObject() : nullptr;
  return out != nullptr && out != GetContext();
}

bool TEditControllerAuthGroup::GetContextFromMaster(TQRBEditControllerBase*,
                                                    Bo_ns::IBlockObject*& out) {
  return GetDefaultContext(out, nullptr);
}

std::wstring TEditControllerAuthGroup::GetElementText(Bo_ns::IQRBEditObject* element,
                                                      std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      // The index is zero-based, so the first row (index 0) shows "1".
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      return std::to_wstring(index + 1);
    }
    case -1:
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

// Null until InitContext has found a provider, and also when the provider's owner is not an edit
// object.
Bo_ns::IQRBEditObject* TEditControllerAuthGroup::ProviderEditObject() const {
  Bo_ns::IBlockObject* owner = idProvider_ ? idProvider_->GetOwner() : nullptr;
  return owner ? dynamic_cast<Bo_ns::IQRBEditObject*>(owner) : nullptr;
}

// The provider's entry is recognised by identity, so it shows in selection mode without having to
// be a defined group.
bool TEditControllerAuthGroup::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  if (auto* group = element ? dynamic_cast<Mpd_ns::IAuthGroup*>(element) : nullptr)
    if (group->IsDefined() || showAllGroups_) return true;
  return selectionMode_ && element && element == ProviderEditObject();
}

std::int32_t TEditControllerAuthGroup::GetElementCheckType(Bo_ns::IQRBEditObject*) {
  return !selectionMode_ && GetOptions().Contains(kAuthGroupOptionCheckBoxes) ? 2 : 0;
}

// Returns 2 for a tick and 0 for none. With no master, no provider or nothing selected in the
// master, the box stays empty.
std::int32_t TEditControllerAuthGroup::GetElementCheckState(Bo_ns::IQRBEditObject* element) {
  TQRBEditControllerBase* master = GetContextMaster();
  Bo_ns::IItemIDProvider* provider = AuthGroupProviderOf(element);
  if (!master || !provider || master->GetSelectedCount() == 0) return 0;
  Bo_ns::IQRBClass* value = master->GetSelectedProperty(L"AuthGroup");
  auto* reference = value ? dynamic_cast<Bo_ns::IItemIDRefBase*>(value) : nullptr;
  // The property may hold a single reference or a set of bits. The bits are turned into a
  // reference base so that one IsReferencedBy test serves both.
  if (!reference)
    if (auto* bits = value ? dynamic_cast<Bo_ns::IItemIDBits*>(value) : nullptr) reference = bits->AsRefBase();
  return reference && provider->IsReferencedBy(reference) ? 2 : 0;
}

// Only state 2 becomes true; 0 and 1 both clear the group. The change runs as an action of the
// master, not of this controller, because the edited object is the master's.
void TEditControllerAuthGroup::SetCheckState(std::int32_t state) {
  TQRBEditControllerBase* master = GetContextMaster();
  // A controller that does not edit (sleeping, restoring, off) changes nothing.
  if (!master || GetEditMode() != cmEdit) return;
  // Only the first selected row is used, however many are selected.
  Bo_ns::IItemIDProvider* provider = AuthGroupProviderOf(GetFirstSelected());
  if (!provider) return;
  TQRBEditCtrlDragObject* parameters =
      master->CreateActionParams(kActionSetAuthGroup, nullptr, true, true);
  if (!parameters) return;
  parameters->SetParam(L"Provider", provider->AsClass());
  parameters->SetParam(L"Value", state == 2);
  master->ExecuteAction(kActionSetAuthGroup, parameters);
  // The ticks show the master's selection as the action left it.
  UpdateGUI(true);
}

void TEditControllerAuthGroup::DoVisualizerMessage(Platform::WParam wParam) {
  SetCheckState(static_cast<std::int32_t>(wParam));
}

// Only the ticks depend on the master, so a selection change needs a redraw and no new context.
void TEditControllerAuthGroup::DoOnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) {
  TEditControllerMPBOBase::DoOnUpdate(master, reason);
  // The groups stay the context; the ticks follow the master's first selected object.
  if (master && master == GetContextMaster() && reason == surSelection && GetEditMode() == cmEdit)
    UpdateGUI(true);
}

// The result reports a change of the group vector only; a different provider alone returns false.
bool TEditControllerAuthGroup::InitContext(TQRBEditControllerBase*) {
  Mpd_ns::IMPProject* project = AuthGroupActiveProject();
  Bo_ns::IItemRegister* items = project ? project->AsIR() : nullptr;
  Bo_ns::TObjectsList providers;
  if (items) items->ListProviders(&Mpd_ns::IDSchemeAuthgroupany, providers);
  // Cleared before the search, so that a project without such a provider does not keep the one
  // found earlier. The first item that is a provider ends the loop.
  idProvider_ = nullptr;
  for (std::uint32_t i = 0; i < providers.Count() && !idProvider_; ++i)
    if (Bo_ns::IQRBClass* item = providers.GetItem(i).GetObject<Bo_ns::IQRBClass>())
      idProvider_ = dynamic_cast<Bo_ns::IItemIDProvider*>(item);
  Bo_ns::IBlockObject* context = GetContext();
  auto* groups = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  const bool changed = groups != groups_;
  groups_ = groups;
  return changed;
}

void TEditControllerAuthGroup::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                             std::uint16_t level) {
  if (list && (level == 0 || !parent) && selectionMode_)
    if (Bo_ns::IQRBEditObject* entry = ProviderEditObject()) {
      Bo_ns::TListObject item(entry);
      // idProvider_ cannot be null here, because ProviderEditObject returned an entry through it.
      item.SetValue(static_cast<std::int32_t>(idProvider_->GetID()));
      item.SetCaption(entry->GetName().c_str());
      item.SetSubValue(0);
      list->Add(item);
    }
  // The base adds its rows after the provider's entry, which therefore stays on top.
  TEditControllerMPBOBase::FillChildList(list, parent, level);
}

}  // namespace Qrbobjedit
