/*
 * Shows the key-function catalogue as a tree and offers the chosen function to the keys selected
 * in another controller, the context master. InitContext reduces the context to a key and its
 * carrier, derives the carrier and panel types and looks up the catalogue's top node for them;
 * FillChildList walks down from that node and IsElementVisible filters the functions. An
 * assignment is not made here: DoDropProperty packs function and keys into parameters and runs the
 * master's select action. The list entries point at catalogue nodes, so the lists are emptied
 * before a reload and on hibernation. Dispatched messages announce catalogue changes, which put
 * the tree to sleep or wake it, and key edits, which set or clear the master.
 */
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlKeyFunctionTree.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

using Keyfunctions_ns::TKFInfo;
using Keyfunctions_ns::TKFStructInfo;

namespace {

// These two actions, when a unit tree or console unit controller reports them, are the ones
// HibernatesOnActionState reacts to.
constexpr std::uint32_t kKFTreeUnitModeAction = 109;
constexpr std::uint32_t kKFTreeUnitTypeAction = 113;
constexpr const wchar_t* kKFTreeInvalidText = L"Invalid KeyFunction InfoObject";
constexpr const wchar_t* kKFTreeNothingHere = L"No keyfunctions available here.";
constexpr const wchar_t* kKFTreeSelectKey = L"Select key or module.";

// A catalogue node listed by the tree; null for any other element.
TKFStructInfo* KFTreeNodeOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<TKFStructInfo*>(element) : nullptr;
}

Mpd_ns::IKey* KFTreeKeyOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IKey*>(object) : nullptr;
}

Mpd_ns::IKeyCarrier* KFTreeCarrierOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IKeyCarrier*>(object) : nullptr;
}

Bo_ns::IBlockObject* KFTreeBlockOf(Mpd_ns::IMPObject* object) { return object ? object->AsBO() : nullptr; }

// The item-ID provider of a node's function or group; null without a definition.
Bo_ns::IItemIDProvider* KFTreeProviderOf(TKFStructInfo* node) {
  Bo_ns::IItemIDProviding* providing = node && node->Definition ? node->Definition->AsItemIDProviding() : nullptr;
  return providing ? providing->GetItemIDProvider() : nullptr;
}

// False for groups and for elements that are no catalogue nodes; only functions can be dragged or
// assigned.
bool KFTreeIsFunction(const Bo_ns::TListObject& entry) {
  TKFStructInfo* node = KFTreeNodeOf(entry.TryGetEditObject());
  return node && node->Kind == Keyfunctions_ns::KF_KIND_FUNCTION;
}

}  // namespace

TCtrlKeyFunctionTree::TCtrlKeyFunctionTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  SupportedActionsRef() |= TECActionIDs{kKFTreeActionDrag, kKFTreeActionSelect, kKFTreeActionReload};
  // The step of an assignment is the key controller's.
  SetUndoActions(TECActionIDs{});
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle());
    if (window && app->SetMessageDispatching(kMsgKeyFunctionCatalogue, window, true, true)) {
      // Set only once the catalogue message is accepted, so a non-zero value also records that
      // there is something to release.
      dispatchWindow_ = GetWindowHandle();
      app->SetMessageDispatching(QRB_WM_MP5APP_KEY_EC_EDIT_EVENT, window, true, true);
    }
  }
}

TCtrlKeyFunctionTree::~TCtrlKeyFunctionTree() {
  // Comes first, so that no more messages are dispatched to this window while the lists are being
  // emptied.
  ReleaseDispatching();
  ClearObjectLists();
}

void TCtrlKeyFunctionTree::ReleaseDispatching() {
  // Works on the remembered window and not on the current handle, so that exactly the registered
  // one is released. Zeroing it at the end makes a second call do nothing.
  if (!dispatchWindow_) return;
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    const auto window = static_cast<Qrbapp::WindowHandle>(dispatchWindow_);
    app->SetMessageDispatching(QRB_WM_MP5APP_KEY_EC_EDIT_EVENT, window, false, false);
    app->SetMessageDispatching(kMsgKeyFunctionCatalogue, window, false, false);
  }
  dispatchWindow_ = 0;
}

// ---- context

bool TCtrlKeyFunctionTree::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  // The tree's present carrier wins over the object passed in; that object is examined only when
  // there is no carrier. In both cases a key goes before a carrier, and out becomes null when
  // neither is found.
  Mpd_ns::IKey* key = FKey;
  Mpd_ns::IKeyCarrier* carrier = FKeyCarrier;
  if (!carrier) {
    key = KFTreeKeyOf(out);
    carrier = KFTreeCarrierOf(out);
  }
  if (key) out = KFTreeBlockOf(key->AsMPO());
  else if (carrier) out = KFTreeBlockOf(carrier->AsMPO());
  else out = nullptr;
  return key || carrier;
}

bool TCtrlKeyFunctionTree::GetContextFromMaster(TQRBEditControllerBase* remote, Bo_ns::IBlockObject*& out) {
  if (!remote) return false;
  Bo_ns::IBlockObject* element = remote->GetContext();
  // A selection in the master outranks its context, which remains the fallback when the selected
  // entry resolves to nothing.
  if (remote->GetSelectedCount() > 0) {
    Bo_ns::TListObject* selected = remote->GetSelectedLO();
    // A master of the MPBO kind resolves its own list entries; for another controller the entry's
    // block object is taken directly.
    auto* resolver = dynamic_cast<TEditControllerMPBOBase*>(remote);
    Bo_ns::IBlockObject* resolved = selected ? resolver ? resolver->ResolveListObject(selected)
                                                        : selected->GetBlockObject()
                                             : nullptr;
    // Several keys selected: the first of them.
    if (!resolved && remote->GetFirstSelected())
      resolved = dynamic_cast<Bo_ns::IBlockObject*>(remote->GetFirstSelected());
    if (resolved) element = resolved;
  }
  Mpd_ns::IKeyCarrier* carrier = nullptr;
  if (Mpd_ns::IKey* key = KFTreeKeyOf(element)) {
    out = KFTreeBlockOf(key->AsMPO());
    carrier = key->GetCarrier();
  } else if ((carrier = KFTreeCarrierOf(element))) {
    out = KFTreeBlockOf(carrier->AsMPO());
  }
  // The result tells whether a carrier was found: a key without one gives false even though out
  // has been set.
  return carrier != nullptr;
}

bool TCtrlKeyFunctionTree::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  Mpd_ns::IKey* key = KFTreeKeyOf(context);
  Mpd_ns::IKeyCarrier* carrier = KFTreeCarrierOf(context);
  const bool changed = key != FKey || carrier != FKeyCarrier;
  FKey = key;
  FKeyCarrier = carrier;
  // A key context takes its carrier from the key. This must happen before the types are derived,
  // since they are read from FKey and FKeyCarrier.
  if (changed && FKey) FKeyCarrier = FKey->GetCarrier();
  FContextTypes.CarrierType = GetCarrierType();
  FContextTypes.KeyType = FKeyCarrier ? static_cast<std::uint16_t>(FKeyCarrier->GetPanelType()) : 0;
  // Reset before the early return, so a context without a carrier leaves no old root behind and
  // FillChildList lists nothing.
  FRootIndex = -1;
  if (!FKeyCarrier) return changed;
  // Must precede the node lookup, because a fixed tree mode replaces the carrier type that selects
  // the root.
  ApplyTreeMode(FContextTypes);
  std::int32_t root = -1;
  if (Keyfunctions_ns::FindTopLevelNode(FContextTypes.CarrierType, FContextTypes.KeyType, root)) FRootIndex = root;
  return changed;
}

void TCtrlKeyFunctionTree::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  OptionsRef().Include(eco_TreeList);
}

// ---- tree mode and carrier type

bool TCtrlKeyFunctionTree::SetTreeMode(std::int32_t value) {
  // Only stores the mode and reports whether it changed; the root follows at the next InitContext.
  if (value == FTreeMode) return false;
  FTreeMode = value;
  return true;
}

std::int32_t TCtrlKeyFunctionTree::GetTreeMode() {
  // Mode 0 means not yet decided. The getter then stores the key's carrier type, so a later
  // ApplyTreeMode will impose it as if it had been set.
  if (FTreeMode == 0 && FKey) FTreeMode = FKey->GetCarrierType();
  return FTreeMode;
}

void TCtrlKeyFunctionTree::ApplyTreeMode(TKFContextTypes& types) {
  // A channel list carrier decides for itself.
  if (types.CarrierType == 2) FTreeMode = 0;
  // With mode 1 and carrier type 3 the lookup uses 1; with carrier type 2 the mode has just become
  // 0, so 2 stays.
  if (FTreeMode != 0) types.CarrierType = FTreeMode;
}

std::int32_t TCtrlKeyFunctionTree::GetCarrierType() {
  const std::int32_t type = FKeyCarrier ? FKeyCarrier->GetLogicKind() : 0;
  // Kinds 0 and 3 leave the decision to the key: a carrier of kind 3 with a key of type 1 gives 1.
  // Without a key the 3 stays, and a carrier of kind 1 gives 1 whatever the key says.
  if (FKey && (type == 0 || type == 3)) return FKey->GetCarrierType();
  return type;
}

std::int32_t TCtrlKeyFunctionTree::GetImpliedCarrierType() {
  // Function ID 0 counts as no function, so nothing is implied.
  if (!FKey || FKey->GetFunctionID() == 0) return 0;
  return Keyfunctions_ns::GetSingleMode(FKey->GetFunctionID());
}

// ---- fill, filter, texts

void TCtrlKeyFunctionTree::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) {
  if (!list) return;
  // The root itself is not listed: the top level consists of its children. Deeper levels read the
  // node index that the parent entry carries as its value.
  std::int32_t index = FRootIndex;
  if (level > 0) {
    if (!parent) return;
    index = parent->GetValue();
  }
  if (index < 0) return;
  TKFStructInfo* node = Keyfunctions_ns::GetNode(index);
  // An index that yields the same node as -1 is treated as unknown and has no children.
  if (node == Keyfunctions_ns::GetNode(-1)) return;
  for (std::int32_t childIndex : node->Children) {
    TKFStructInfo* child = Keyfunctions_ns::GetNode(childIndex);
    // The entry refers to the catalogue's own node, not to a copy, and stores childIndex as the
    // starting point for the next level.
    list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(child), childIndex, child->GetName().c_str(), 0));
  }
}

bool TCtrlKeyFunctionTree::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  TKFStructInfo* node = KFTreeNodeOf(element);
  // Groups and hint entries always show; the filter below judges functions only.
  if (!node || node->Kind != Keyfunctions_ns::KF_KIND_FUNCTION) return true;
  const TKFInfo* info = Keyfunctions_ns::GetInfo(static_cast<std::uint32_t>(node->Index), true);
  // Bit 0 marks a function that is offered only to a key already holding it. If function 40 has
  // the bit, a key with 40 sees it, provided the key also allows it, while a key with 12 does not.
  const bool holderOnly = (info->Flags & 1u) != 0;
  if (FKey)
    return (!holderOnly || FKey->GetFunctionID() == info->FunctionID) && FKey->IsFunctionAllowed(info->FunctionID);
  // Without a key such functions stay hidden, and the others need a known panel type and must fit
  // both the carrier type and that panel type.
  return !holderOnly && FContextTypes.KeyType != 0 && Keyfunctions_ns::NodeAllowsMode(FContextTypes.CarrierType, node) &&
         Keyfunctions_ns::NodeAllowsModule(FContextTypes.KeyType, node);
}

std::wstring TCtrlKeyFunctionTree::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) {
  if (TKFStructInfo* node = KFTreeNodeOf(element)) return node->GetName();
  // The hint lines of AddExtraMarks are dummies and carry their own text.
  if (auto* dummy = element ? dynamic_cast<Bo_ns::TQRBEditObjectDummy*>(element) : nullptr) return dummy->GetName();
  return kKFTreeInvalidText;
}

void TCtrlKeyFunctionTree::AddExtraMarks(Bo_ns::TObjectsList* list, TECIndexSet& marks) {
  if (!list || GetEditMode() == cmOff) return;
  bool add;
  // While the GUI is being refilled, what the visualizer shows decides, and without a visualizer
  // no hint is added. Otherwise a missing context or an empty list calls for the hints.
  if (HasState(ecs_RefillingGUI)) add = GetVisualizer() && GetVisualizer()->GetElementCount() == 0;
  else add = !GetContext() || list->Count() == 0;
  if (!add) return;
  AddMarkedDummy(list, marks, kKFTreeNothingHere);
  AddMarkedDummy(list, marks, kKFTreeSelectKey);
}

bool TCtrlKeyFunctionTree::GetSavedSelection(TECIndexSet& indices) {
  if (FKey) {
    // Searched below the present root only, then mapped to the position in the list. If either
    // step fails the indices stay as passed in, and the result is still true.
    const std::int32_t node = Keyfunctions_ns::FindNodeInTree(FRootIndex, FKey->GetFunctionID());
    std::int32_t flatIndex = -1;
    if (node >= 0 && FindElement(Keyfunctions_ns::GetNode(node), &flatIndex, nullptr) && flatIndex >= 0)
      indices.insert(static_cast<std::uint32_t>(flatIndex));
  }
  return true;
}

// ---- actions

void TCtrlKeyFunctionTree::DoCreateActions() {
  AddAction(kKFTreeActionReload, L"ECA_KEYFUNCTIONS_LOAD_CFG", L"Reload Config",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", L"");
  AddAction(kKFTreeActionSelect, L"ECA_KEY_SET_KEYFUNCTION", L"Select",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", L"");
}

bool TCtrlKeyFunctionTree::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  switch (actionID) {
    case kKFTreeActionDrag: {
      // Without parameters the question is whether dragging is possible at all.
      if (!parameters) return true;
      // One group among the sources refuses the whole drag. An empty source list passes, which is
      // why DoDropProperty checks the count itself.
      const Bo_ns::TObjectsList& sources = parameters->SrcObjects();
      for (auto it = sources.BeginConst(); it != sources.EndConst(); ++it)
        if (!KFTreeIsFunction(*it)) return false;
      return true;
    }
    case kKFTreeActionSelect: {
      // The master makes the assignment, so it also decides whether one is possible; without a
      // master the action is disabled.
      TQRBEditControllerBase* master = GetContextMaster();
      return master && master->IsActionEnabled(kKFTreeActionSelect, nullptr);
    }
    case kKFTreeActionReload: return true;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
}

void TCtrlKeyFunctionTree::DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                                                 std::uint32_t actionID, std::uint32_t state,
                                                 TQRBEditCtrlDragObject* parameters) {
  // When the tree is its own master, the sources are dropped at the start of a select, before the
  // base method gets the parameters.
  if (master == this && actionID == kKFTreeActionSelect && state == eatActionBegin && parameters)
    parameters->ClearSrcObjects();
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

bool TCtrlKeyFunctionTree::HibernatesOnActionState(std::uint32_t actionID, std::uint32_t state,
                                                   TQRBEditControllerBase* actionController) {
  if (!actionController) return false;
  const std::uint32_t type = actionController->GetControllerTypeID();
  if (type != kCtrlTypeIOUnitTree && type != kCtrlTypeConsoleUnit) return false;
  if (actionID != kKFTreeUnitModeAction && actionID != kKFTreeUnitTypeAction) return false;
  const bool asleep = GetEditMode() == cmSleep;
  // Enter counts only while awake and Done only while asleep, so a repeated Enter, or a Done with
  // no sleep before it, gives false.
  return (state == eatActionEnter && !asleep) || (state == eatActionDone && asleep);
}

void TCtrlKeyFunctionTree::InitDragObject(TQRBEditCtrlDragObject* drag) {
  if (!drag) return;
  Bo_ns::TObjectsList& sources = drag->SrcObjects();
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    TKFStructInfo* node = KFTreeNodeOf(it->TryGetEditObject());
    if (!node) continue;
    // Gives the receiver of the drag the ID provider of the function. A node without a definition
    // gets null, and elements from outside the catalogue are left as they are.
    it->SetItemIDProvider(KFTreeProviderOf(node), false);
  }
}

void TCtrlKeyFunctionTree::DoDropProperty(std::int32_t, std::int32_t) {
  TQRBEditControllerBase* master = GetContextMaster();
  // The position arguments are ignored: the target is whatever the master has selected, so an
  // empty selection ends the call.
  if (!master || !master->IsActionEnabled(kKFTreeActionSelect, nullptr) || master->GetSelectedCount() == 0) return;
  Bo_ns::TListObject* first = master->GetSelectedLO();
  // The first element only proves that there is something to assign to; the loop below collects
  // the actual targets.
  Bo_ns::IQRBEditObject* firstElement = first ? first->TryGetEditObject() : master->GetFirstSelected();
  if (!firstElement) return;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kKFTreeActionSelect, nullptr, true, true);
  if (!parameters) return;
  const bool owned = master->GetOptions().Contains(eco_OwnedObjects);
  // The master's selected elements become the hit objects, the side that receives the function.
  const Bo_ns::TObjectsList& selected = master->GetSelectedList();
  for (auto it = selected.BeginConst(); it != selected.EndConst(); ++it)
    if (Bo_ns::IQRBEditObject* element = it->TryGetEditObject()) parameters->AddHitObject(element, owned, it->GetValue(), nullptr);
  // The drag rule is reused to make sure that the sources are all functions. From here on each way
  // out resets the parameters.
  if (!IsActionEnabled(kKFTreeActionDrag, parameters) || parameters->SrcObjects().Count() == 0) {
    parameters->Reset();
    return;
  }
  // Has to run before the master's action, so that the sources already carry their ID providers.
  InitDragObject(parameters);
  master->ExecuteAction(kKFTreeActionSelect, parameters);
  parameters->Reset();
}

bool TCtrlKeyFunctionTree::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                                      bool& refresh) {
  if (actionID == kKFTreeActionSelect) {
    DoDropProperty(-1, -1);
  } else if (actionID == kKFTreeActionReload) {
    // The catalogue's nodes are the tree's elements: they leave the lists before they go.
    ClearSelection(false);
    ClearObjectLists();
    Keyfunctions_ns::LoadKeyFunctions(true);
    ClearSelection(false);
    UpdateObjectsList();
    // The key's function is selected again among the new nodes.
    std::uint32_t autoAction = 0;
    GetAutoSelect()->PerformSelect(this, nullptr, autoAction);
  } else {
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  }
  // Set after a select as well, even when DoDropProperty found nothing to assign.
  handled = true;
  refresh = true;
  return true;
}

// ---- messages and sleep

void TCtrlKeyFunctionTree::DoHibernate() {
  // The entries refer to catalogue nodes, which may be replaced while the tree sleeps, so
  // selection and lists let go of them first.
  ClearSelection(false);
  ClearObjectLists();
  TEditControllerMPBOBase::DoHibernate();
}

Platform::LResult TCtrlKeyFunctionTree::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                      Platform::LParam lParam) {
  if (message == kMsgKeyFunctionCatalogue) {
    const auto code = static_cast<std::int32_t>(wParam);
    // A message arriving while the context is being set or the list updated neither hibernates nor
    // wakes the tree, since Hibernate would empty the lists under construction. A detached
    // catalogue turns the tree off regardless.
    const bool busy = HasState(ecs_SettingContext) || HasState(ecs_UpdatingObjectsList);
    if (code == Keyfunctions_ns::KF_CHANGE_DETACHED) {
      SetEditMode(cmOff);
    } else if (code == Keyfunctions_ns::KF_CHANGE_LOADING || code == Keyfunctions_ns::KF_CHANGE_CLEARING) {
      if (!busy) Hibernate();
    } else if (code == Keyfunctions_ns::KF_CHANGE_LOADED || code == 3 || code == Keyfunctions_ns::KF_CHANGE_CLEARED) {
      if (!busy) WakeUp(nullptr);
    }
    return 1;
  }
  if (message == QRB_WM_MP5APP_KEY_EC_EDIT_EVENT) {
    auto* controller = reinterpret_cast<TQRBEditControllerBase*>(lParam);
    if (!controller) return 0;
    if (wParam == eke_KeyEdit_Start) {
      // The master is set before the edit mode and the callback, so a handler of OnKeyEditStart
      // already finds it.
      SetContextMaster(controller);
      SetEditMode(cmEdit);
      if (OnKeyEditStart) OnKeyEditStart(this);
    } else if (wParam == eke_KeyEdit_Stop) {
      if (FKey) FKey->UnlinkKeyFunctionList();
      // Only the present master is dropped: if controller B has started since, a late stop from A
      // leaves B in place. The key's function list is unlinked in either case.
      if (controller == GetContextMaster()) SetContextMaster(nullptr);
    }
    return 1;
  }
  return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
}

}  // namespace Qrbobjedit
