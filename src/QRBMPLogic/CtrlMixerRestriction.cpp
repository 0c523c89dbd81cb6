/*
 * Lists the terms of one hardware database keyword and reads or writes, through a virtual mixer,
 * whether each is restricted for the user groups selected in a master controller. InitContext
 * takes the mixer from the context, and FillChildList turns the terms of key_ into rows whose
 * value is the feature number that the other methods read back. A box click is stored in
 * clickedRow_ by DoHandleECMsg and has to be there before the new state reaches SetRestrictions,
 * which uses it up. The restrictions themselves stay in the mixer; the rows hold no copy of them.
 */
#include "QRBMPLogic/CtrlMixerRestriction.h"

#include "Components/Controls/QRBObjectEditor/QRBEditControllerTypes.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateMixerRestrictionController(IQRBEC_Container* container,
                                                         TQRBEditCtrlBaseInit* init) {
  return new TEditControllerMixerRestriction(container, init);
}

// The feature number a row stands for.
std::int32_t RestrictionFeatureOf(Bo_ns::IQRBEditObject* element) {
  // Null and objects of another class both give -1. Callers must test for it before casting to
  // unsigned, where -1 would become feature 4294967295.
  auto* dummy = element ? dynamic_cast<Bo_ns::TQRBEditObjectDummy*>(element) : nullptr;
  return dummy ? dummy->GetValue() : -1;
}

// The group number of a selected entry of the master: its item ID.
bool RestrictionGroupOf(Bo_ns::IQRBEditObject* element, std::int32_t& group) {
  auto* providing = element ? dynamic_cast<Bo_ns::IItemIDProviding*>(element) : nullptr;
  Bo_ns::IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
  // On failure group keeps the caller's value, so the result has to be checked before group is
  // used.
  if (!provider) return false;
  group = static_cast<std::int32_t>(provider->GetID());
  return true;
}

}  // namespace

bool RegisterMixerRestrictionController() {
  return RegisterControllerClass(kCtrlTypeMixerRestriction, &CreateMixerRestrictionController);
}

namespace {
// Runs during static initialisation, so the class registers itself without a caller. The
// constructor mentions the constant merely to count as a use of it.
const bool mixerRestrictionRegistered = RegisterMixerRestrictionController();
}  // namespace

TEditControllerMixerRestriction::TEditControllerMixerRestriction(IQRBEC_Container* container,
                                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)mixerRestrictionRegistered;
  SupportedActionsRef().Include(52);
}

TEditControllerMixerRestriction::~TEditControllerMixerRestriction() = default;

void TEditControllerMixerRestriction::SetRestrictionKey(const std::wstring& key) {
  // Stored before the rebuild because FillChildList reads key_. While the controller is off, the
  // new key just waits for the next fill.
  key_ = key;
  if (GetEditMode() != cmOff) UpdateObjectsList();
}

bool TEditControllerMixerRestriction::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID != 52) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  bool enabled = !key_.empty();
  // The handler has the last word: it can enable the action without a key as well as disable it
  // with one.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerMixerRestriction::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  Mpd_ns::IMPObject* model = mixer_ ? mixer_->AsMPO() : nullptr;
  if (column == 0 || column == -1) {
    Hwinfo_ns::IHWInfoDB* database = model ? model->GetHWInfoDB() : nullptr;
    const std::wstring caption = element->GetName();
    const std::wstring text = database ? database->GetText(caption) : std::wstring();
    // The caption doubles as the lookup key, so a missing database or an empty translation still
    // leaves a readable row.
    return text.empty() ? caption : text;
  }
  if (column != 1 || !mixer_) return std::wstring();
  const std::int32_t feature = RestrictionFeatureOf(element);
  if (feature < 0) return std::wstring();
  Mpd_ns::IMPProject* project = model ? model->GetProject() : nullptr;
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  std::wstring names;
  for (std::uint32_t position = 0; position <= 8; ++position) {
    // Positions 0 to 7 are groups 0 to 7, but position 8 is group 15. The mixer is asked by group
    // number and the name is fetched by position: a feature restricted for groups 2 and 15 shows
    // the names at positions 2 and 8.
    std::int32_t group = position == 8 ? 15 : static_cast<std::int32_t>(position);
    if (!mixer_->IsRestricted(static_cast<std::uint32_t>(feature), group)) continue;
    if (!names.empty()) names += L", ";
    names += admin ? admin->GetAuthGroupName(position) : std::wstring();
  }
  return names;
}

std::int32_t TEditControllerMixerRestriction::GetElementCheckState(Bo_ns::IQRBEditObject* element) {
  TQRBEditControllerBase* master = GetContextMaster();
  const std::int32_t feature = RestrictionFeatureOf(element);
  if (!master || !mixer_ || feature < 0 || master->GetSelectedCount() == 0) return 0;
  std::int32_t group = 0;
  // With several groups selected the box reflects the first one, although SetRestrictions writes
  // to the whole selection.
  if (!RestrictionGroupOf(master->GetFirstSelected(), group)) return 0;
  return mixer_->IsRestricted(static_cast<std::uint32_t>(feature), group) ? 2 : 0;
}

bool TEditControllerMixerRestriction::SetRestrictions(bool on) {
  TQRBEditControllerBase* master = GetContextMaster();
  const std::int32_t clicked = clickedRow_;
  // Cleared before the early return below, so a click that is refused cannot redirect a later call
  // that comes without a click.
  clickedRow_ = -1;
  // A controller that does not edit (sleeping, restoring, off) changes nothing.
  if (!mixer_ || !master || GetEditMode() != cmEdit) return false;
  // The features: the clicked row alone when it is not selected, else every selected row.
  std::vector<std::int32_t> features;
  Bo_ns::IQRBEditObject* clickedElement =
      clicked >= 0 ? GetElementAt(nullptr, static_cast<std::uint32_t>(clicked)) : nullptr;
  // With rows 2 and 4 selected, a click on the box of row 7 changes row 7 alone, while a click on
  // row 4 changes both 2 and 4. Without a clicked row the selection is used.
  if (clickedElement && !IsSelected(clickedElement)) {
    features.push_back(RestrictionFeatureOf(clickedElement));
  } else {
    const Bo_ns::TObjectsList selected(GetCurrentSelectionList());
    for (auto it = selected.BeginConst(); it != selected.EndConst(); ++it)
      features.push_back(RestrictionFeatureOf(it->TryGetEditObject()));
  }
  Mpd_ns::IMPObject* model = mixer_->AsMPO();
  Bo_ns::IUndoManager* undo = GetUndoManager();
  // The fallback looks for an undo manager through the mixer's own object. If that finds none
  // either, the changes are still made, just without an undo step.
  if (!undo) undo = FindUndoManagerOf(model ? model->AsBO() : nullptr);
  // Opened outside both loops so that the whole batch is undone at once; leaving the function
  // before EndEdit would keep the edit open.
  if (undo) undo->BeginEdit();
  bool changed = false;
  const Bo_ns::TObjectsList groups(master->GetCurrentSelectionList());
  for (auto group = groups.BeginConst(); group != groups.EndConst(); ++group) {
    std::int32_t number = 0;
    if (!RestrictionGroupOf(group->TryGetEditObject(), number)) continue;
    for (std::int32_t feature : features) {
      if (feature < 0) continue;
      std::int32_t target = number;
      // The call stands left of the ||, so it runs even when changed is already true; swapped, the
      // loop would stop writing after the first change. Two groups and three features make six
      // calls. Passing target keeps number intact for the next feature.
      changed = mixer_->SetRestriction(static_cast<std::uint32_t>(feature), target, on) != 0 || changed;
    }
  }
  if (undo) undo->EndEdit(L"Update Mixer Restriction");
  UpdateGUI(true);
  return changed;
}

void TEditControllerMixerRestriction::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  OptionsRef().Include(eco_OwnedObjects);
}

bool TEditControllerMixerRestriction::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* mixer = context ? dynamic_cast<Mpd_ns::IVirtualMixer*>(context) : nullptr;
  // True whenever there is a mixer, even the same one as before; false just when there was none
  // and still is none.
  const bool changed = mixer != mixer_ || mixer != nullptr;
  mixer_ = mixer;
  return changed;
}

bool TEditControllerMixerRestriction::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                           Bo_ns::IBlockObject*& out) {
  Bo_ns::IBlockObject* context = nullptr;
  if (controller && controller->GetSelectedCount() > 0) {
    Bo_ns::TObjectsList& selection = controller->GetCurrentSelectionList();
    // Controllers of the MPBO family resolve their list entries themselves; for others the plain
    // GetBO is used.
    auto* project = dynamic_cast<TEditControllerMPBOBase*>(controller);
    Bo_ns::IBlockObject* first = project ? project->ResolveListObject(&selection.GetItem(0))
                                         : controller->GetBO(&selection.GetItem(0));
    if (first && dynamic_cast<Mpd_ns::IVirtualMixer*>(first)) context = first;
  }
  if (!context) context = FindDefaultContext();
  // out is set even when the result is false, and may be null. The result merely tells whether it
  // differs from the present context.
  out = context;
  return context != GetContext();
}

void TEditControllerMixerRestriction::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                    std::uint16_t level) {
  // Rows have no children: a call for a deeper level with a parent adds nothing. Without a mixer
  // or key the list stays as it was passed in.
  if (!list || (level != 0 && parent) || !mixer_ || key_.empty()) return;
  Mpd_ns::IMPObject* model = mixer_->AsMPO();
  Hwinfo_ns::IHWInfoDB* database = model ? model->GetHWInfoDB() : nullptr;
  if (!database) return;
  Bo_ns::TObjectsList terms;
  database->ListKeyTerms(key_, terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    const Bo_ns::TListObject& term = terms.GetItem(i);
    // Lives for this pass alone. The term's value goes in as the number that RestrictionFeatureOf
    // later reads as the feature.
    Bo_ns::TQRBEditObjectDummy dummy(term.GetCaption(), term.GetValue(), nullptr);
    // The entry owns its copy of the row's object: it goes with the list.
    list->Add(Bo_ns::TListObject(&dummy, &term, true));
  }
}

void TEditControllerMixerRestriction::DoVisualizerMessage(Platform::WParam wParam) {
  // State 2 sets the restriction; other values clear it.
  SetElementCheckState(static_cast<std::int32_t>(wParam));
}

Platform::LResult TEditControllerMixerRestriction::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                                 Platform::LParam lParam) {
  // lParam 5 means row 4, and 0 means that no row was named. Stored before the base handles the
  // message, since that handling may lead to SetRestrictions.
  if (message == QRB_WM_EC_VISUALIZER) clickedRow_ = lParam > 0 ? static_cast<std::int32_t>(lParam - 1) : -1;
  return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
}

void TEditControllerMixerRestriction::DoOnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) {
  TEditControllerMPBOBase::DoOnUpdate(master, reason);
  // Another selected group changes the ticks but not the rows, so a redraw is enough and the list
  // is not refilled.
  if (master && master == GetContextMaster() && reason == surSelection && GetEditMode() == cmEdit) UpdateGUI(true);
}

}  // namespace Qrbobjedit
