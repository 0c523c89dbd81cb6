/*
 * Shows the open project as a tree: the project is the root row, its tree children follow level by
 * level, and devices carry a state suffix in their caption. A user's selection and a navigation
 * both end in SetSelectedBO, which keeps the remembered target and node in the base. The tree also
 * links itself to controllers as they are created and answers their actions by redrawing a row,
 * rebuilding the list, or sleeping and waking around them. A timer that runs while a project is
 * set redraws the device rows so that their state stays current.
 */
#include "QRBMPLogic/CtrlMPProjectTree.h"

#include <utility>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/TreeObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

// wParam carries the new controller's pointer; DoHandleECMsg passes it to LinkCreatedController.
constexpr std::uint32_t kProjectTreeMsgControllerCreated = 1226;
// The tree hears the begin and the end of the followed controllers' actions (0x140).
constexpr std::uint32_t kProjectTreeFollowReasons = surBeginAction | surDoneAction;
// These IDs are compared with GetControllerTypeID, so they decide which actions of a newly created
// controller the tree listens to.
constexpr std::uint32_t kProjectTreeDeviceCtrl = 0x1120056;
constexpr std::uint32_t kProjectTreeProjectFrameCtrl = 0x1120069;
constexpr std::uint32_t kProjectTreeWizardCtrl = 0x1120078;
constexpr std::uint32_t kProjectTreeVMixersCtrl = 0x1120020;
constexpr std::uint32_t kProjectTreeContainerTypeCtrl = 0x1120084;
constexpr std::uint32_t kProjectTreeConsoleUnitCtrl = 0x112004F;

// One factory is shared by all project trees. As a function-local static it is built on first use,
// so it can be set from another file's static initialisation. While it is empty, new trees get the
// idle timer.
TCtrlMPProjectTree::TTimerFactory& ProjectTreeTimerFactory() {
  static TCtrlMPProjectTree::TTimerFactory factory;
  return factory;
}

// A timer that only remembers its state: the rows are refreshed when someone calls.
class ProjectTreeIdleTimer : public IProjectTreeTimer {
 public:
  void SetEnabled(bool on) override { enabled_ = on; }
  bool IsEnabled() const override { return enabled_; }
  std::uint32_t GetInterval() const override { return kProjectTreeRefreshMs; }

 private:
  bool enabled_ = false;
};

// Only these two controller types make the tree rebuild its list after actions 1 and 4, or sleep
// while action 7 runs. A null sender is not followed.
bool ProjectTreeFollowsSender(TQRBEditControllerBase* sender) {
  if (!sender) return false;
  const std::uint32_t type = sender->GetControllerTypeID();
  return type == kProjectTreeVMixersCtrl || type == kProjectTreeContainerTypeCtrl;
}

}  // namespace

// Auto-selection runs only in edit, restore and wake-up mode, and only while nothing is selected,
// so it never replaces a selection that already exists.
void TASCtrlMPProjectTree::PerformSelect(TQRBEditControllerBase* controller,
                                         const TECIndexSet* indices, std::uint32_t& actionID) {
  if (!controller) return;
  const std::uint8_t mode = controller->GetEditMode();
  if (mode != cmEdit && mode != cmRestore && mode != cmWakeUp) return;
  if (controller->GetSelectedCount() != 0) return;
  TAutoSelectFirst::PerformSelect(controller, indices, actionID);
}

// Takes effect for trees constructed afterwards; an existing tree keeps its timer until SetTimer
// replaces it.
void TCtrlMPProjectTree::SetTimerFactory(TTimerFactory factory) {
  ProjectTreeTimerFactory() = std::move(factory);
}

TCtrlMPProjectTree::TCtrlMPProjectTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TCtrlMPProjectBase(container, init), autoSelect_(std::make_unique<TASCtrlMPProjectTree>()) {
  // The reference leads to the controller's own set, so both changes apply at once without a
  // setter call.
  TECActionIDs& supported = SupportedActionsRef();
  supported.Include(kActionNavigate);
  supported.Exclude(51);
  // The callback captures this, so the timer must not fire after the tree is gone; the destructor
  // drops it for that reason.
  if (ProjectTreeTimerFactory()) timer_ = ProjectTreeTimerFactory()([this] { RefreshDeviceRows(); });
  // Also covers a factory that returns null. From here on timer_ is never null, and InitContext
  // relies on that by using it unchecked.
  if (!timer_) timer_ = std::make_unique<ProjectTreeIdleTimer>();
  SetAutoSelect(autoSelect_.get());
  TECOptions options = GetOptions();
  options.Include(eco_TreeList);
  SetOptions(options);
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    registered_ = app->SetMessageDispatching(kMsgProjectObjectChanged, GetWindowHandle(), true, false);
}

TCtrlMPProjectTree::~TCtrlMPProjectTree() {
  // The registration is undone only if it succeeded, with the same message and window handle.
  if (registered_)
    if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
      app->SetMessageDispatching(kMsgProjectObjectChanged, GetWindowHandle(), false, false);
  // The base was given a raw pointer, and autoSelect_ is destroyed before the base destructor
  // runs, so the pointer is withdrawn first.
  SetAutoSelect(nullptr);
  timer_.reset();
}

// Null is accepted and gives the idle timer. The new timer takes its state from the current
// context: on with a project, off without one.
void TCtrlMPProjectTree::SetTimer(std::unique_ptr<IProjectTreeTimer> timer) {
  timer_ = timer ? std::move(timer) : std::make_unique<ProjectTreeIdleTimer>();
  timer_->SetEnabled(GetProject() != nullptr);
}

std::uint32_t TCtrlMPProjectTree::GetControllerTypeID() {
  return ResolveTypeID(kCtrlTypeMPProjectTree);
}

std::wstring TCtrlMPProjectTree::GetElementTypeName() {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  if (!first) return L"Project DataObject";
  if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(first)) return model->AsEO()->GetName();
  return first->GetName();
}

bool TCtrlMPProjectTree::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  // Navigation is enabled whatever the selection or mode, because the base is not asked.
  if (actionID == kActionNavigate) return true;
  return TCtrlMPProjectBase::IsActionEnabled(actionID, parameters);
}

std::wstring TCtrlMPProjectTree::GetActionName(std::uint32_t actionID) {
  if (actionID == kActionNavigate) return L"Navigate Project by BO-context";
  return TCtrlMPProjectBase::GetActionName(actionID);
}

// ---- rows

void TCtrlMPProjectTree::OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                           std::uint16_t level) {
  Mpd_ns::IMPProject* project = GetProject();
  if (!project || !list) return;
  // Level 0 holds a single row, the project itself; the parent is not looked at there.
  if (level == 0) {
    if (Bo_ns::IQRBEditObject* root = project->AsMPO()->AsEO()) list->Add(Bo_ns::TListObject(root));
    return;
  }
  Bo_ns::IQRBEditObject* element = parent ? parent->TryGetEditObject() : nullptr;
  Bo_ns::ITreeObject* tree = nullptr;
  // The project hands out its tree interface through AsTreeObject, while other elements are cast
  // to it. An element without the interface adds no rows.
  if (element == project->AsMPO()->AsEO()) tree = project->AsTreeObject();
  else tree = dynamic_cast<Bo_ns::ITreeObject*>(element);
  if (!tree) return;
  const unsigned count = tree->GetTreeChildCount();
  for (unsigned i = 0; i < count; ++i)
    if (auto* child = dynamic_cast<Bo_ns::IQRBEditObject*>(tree->GetTreeChild(i)))
      list->Add(Bo_ns::TListObject(child));
}

// Gives an empty string when there is no class or no caption query is installed; callers use the
// empty result to try another source.
std::wstring TCtrlMPProjectTree::CaptionOfClass(const Bo_ns::TQRBClassID* classID) {
  if (!classID || !EditorCaptionQuery) return std::wstring();
  return EditorCaptionQuery(*classID);
}

std::wstring TCtrlMPProjectTree::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(element);
  auto* object = dynamic_cast<Bo_ns::IQRBClass*>(element);
  // The order of the tests matters: an element that has several of these interfaces takes its
  // caption from the first match. The project root is recognised by being its own project's
  // object.
  if (dynamic_cast<Bo_ns::ITreeObject*>(element) || (model && model->GetProject() &&
                                                     model->GetProject()->AsMPO() == model)) {
    if (dynamic_cast<Mpd_ns::ITFTScheme*>(element)) return L"Views";
    if (model) {
      // A node without a type name of its own (the general and global data, the
      // administration, the talkback system, a device's I/O overview) would read as its bare
      // number: it shows its description text.
      std::wstring text =
          model->GetTypeName().empty() ? model->GetDescriptionText() : model->GetDescription(0);
      if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(element)) {
        // Without a state query no device state can be known, so each device reads as not
        // connected.
        if (!DeviceStateQuery) return text + L", NO Connection";
        Mpd_ns::IMPProject* project = model->GetProject();
        auto* manager = project ? project->AsMPO()->AsPM() : nullptr;
        const std::uint32_t projectID = manager ? manager->GetPropertyUInt32(L"ProjectID") : 0;
        // State -1 means no config and 0 adds nothing. Another value is compared with the device's
        // last change: state 7 with last change 7 gives ", Online", state 7 with last change 9
        // gives ", Modified".
        const std::int32_t state = DeviceStateQuery(projectID, model->AsBO()->GetID());
        if (state == -1) text += L", No config";
        else if (state != 0 && static_cast<std::uint32_t>(state) == device->GetLastChange())
          text += L", Online";
        else if (state != 0) text += L", Modified";
      }
      return text;
    }
    return object && object->GetClassInfo() ? CaptionOfClass(object->GetClassInfo()->GetClassID())
                                             : std::wstring();
  }
  if (auto* vector = dynamic_cast<Bo_ns::IBaseObjectVector*>(element)) {
    // The class ID the vector reports is tried first; the class info of the vector object itself
    // is only the fallback for an empty caption.
    std::wstring caption = CaptionOfClass(vector->GetClassID());
    if (caption.empty() && object && object->GetClassInfo())
      caption = CaptionOfClass(object->GetClassInfo()->GetClassID());
    return caption;
  }
  // A redirector is captioned as its target, by the target's vector class if that has a caption,
  // otherwise by its class info. A null target fails both casts and gives an empty text.
  if (auto* redirector = dynamic_cast<Mpd_ns::IMPRedirector*>(element)) {
    auto* target = dynamic_cast<Bo_ns::IQRBClass*>(redirector->GetTarget());
    auto* targetVector = dynamic_cast<Bo_ns::IBaseObjectVector*>(redirector->GetTarget());
    if (targetVector) {
      std::wstring caption = CaptionOfClass(targetVector->GetClassID());
      if (!caption.empty()) return caption;
    }
    return target && target->GetClassInfo() ? CaptionOfClass(target->GetClassInfo()->GetClassID())
                                            : std::wstring();
  }
  if (dynamic_cast<Mpd_ns::ITalkbackSystem*>(element)) return L"Talkback";
  if (dynamic_cast<Mpd_ns::IKeyCarrierCollector*>(element)) return L"Virtual Keys";
  if (dynamic_cast<Mpd_ns::IScriptLUA*>(element)) return L"QRB Script";
  if (dynamic_cast<Mpd_ns::ITFTContainerType*>(element)) return element->GetName();
  (void)column;
  return std::wstring();
}

std::int32_t TCtrlMPProjectTree::GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t) {
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(element);
  // Only devices directly below the root get an image; the same device listed deeper, or any other
  // element, returns -1.
  if (!device || GetElementLevel(element) != 1) return -1;
  if (!DeviceStateQuery) return 0;
  Mpd_ns::IMPObject* model = device->AsMPO();
  Mpd_ns::IMPProject* project = model->GetProject();
  auto* manager = project ? project->AsMPO()->AsPM() : nullptr;
  const std::uint32_t projectID = manager ? manager->GetPropertyUInt32(L"ProjectID") : 0;
  return DeviceStateQuery(projectID, model->AsBO()->GetID()) == -1 ? 0 : -1;
}

bool TCtrlMPProjectTree::CanExpandElement(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::IMPProject* project = GetProject();
  // With eco_SelectedChildOnly set, the project and its global data stay expandable without asking
  // the base; the base decides for the rest.
  if (GetOptions().Contains(eco_SelectedChildOnly) && project && element) {
    if (element == project->AsMPO()->AsEO()) return true;
    Mpd_ns::IGlobalData* global = project->GetGlobalData();
    if (global && dynamic_cast<Bo_ns::IQRBEditObject*>(global) == element) return true;
  }
  return TCtrlMPProjectBase::CanExpandElement(element);
}

// Returns false when the object has no row in the list. The index starts at -1, so an entry
// without a flat row is refused before the cast to unsigned could turn it into a huge index.
bool TCtrlMPProjectTree::RedrawRowOf(Bo_ns::IBlockObject* object) {
  auto* element = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
  std::int32_t flat = -1;
  if (!element || !GetElementInfo(element, &flat, nullptr, nullptr) || flat < 0) return false;
  RequestGUIUpdate(TECIndexSet{static_cast<std::uint32_t>(flat)});
  return true;
}

// Runs on the timer. It only asks for a redraw and does not rebuild the list, so selection and
// expansion are untouched.
void TCtrlMPProjectTree::RefreshDeviceRows() {
  Mpd_ns::IMPProject* project = GetProject();
  Mpd_ns::TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  if (!devices) return;
  // The rows are gathered first so that one update request covers all devices.
  TECIndexSet rows;
  const std::uint32_t count = devices->Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* element = dynamic_cast<Bo_ns::IQRBEditObject*>(devices->GetByIndex(i));
    std::int32_t flat = -1;
    if (element && GetElementInfo(element, &flat, nullptr, nullptr) && flat >= 0)
      rows.insert(static_cast<std::uint32_t>(flat));
  }
  if (!rows.empty()) RequestGUIUpdate(rows);
}

void TCtrlMPProjectTree::RefreshKeepSelection() {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  // Taken before the rebuild, because the selected entry belongs to the old list; the object is
  // then looked up again in the new one.
  Bo_ns::IBlockObject* object = first ? GetBO(GetSelectedLO()) : nullptr;
  UpdateObjectsList();
  if (!object) return;
  // The lock joins clearing and selecting into one visible change. If the object is no longer
  // listed, the selection stays as the rebuild left it.
  LockGUI();
  if (Bo_ns::IQRBEditObject* again = FindListObject(object, nullptr, nullptr)) {
    ClearSelection(false);
    Select(again, true);
  }
  UnlockGUI();
}

// ---- context

bool TCtrlMPProjectTree::InitContext(TQRBEditControllerBase* remote) {
  const bool result = TCtrlMPProjectBase::InitContext(remote);
  // Must follow the base call, which sets the project. It runs whether or not the base succeeded,
  // so a missing project stops the timer.
  timer_->SetEnabled(GetProject() != nullptr);
  return result;
}

void TCtrlMPProjectTree::DoAfterInitContext(TQRBEditControllerBase* remote) {
  TCtrlMPProjectBase::DoAfterContextChanged(remote);
  // The constructor includes eco_TreeList too; repeating it here makes it hold after the context
  // step, whatever that did to the options.
  TECOptions options = GetOptions();
  options.Include(eco_TreeList);
  SetOptions(options);
}

// ---- selection and navigation

void TCtrlMPProjectTree::OnSelectionChanged() {
  // A navigation selects its node itself through SetSelectedBO. Without this check that selection
  // would come back here and replace the navigation target with the node found for it.
  if (IsActionRunning(kActionNavigate)) return;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  SetSelectedBO(first ? GetBO(GetSelectedLO()) : nullptr);
}

// Needs exactly one source object. The result is false on each path, so it does not tell whether
// the selection moved.
bool TCtrlMPProjectTree::NavigateAction(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || parameters->SrcObjects().Count() != 1) return false;
  Bo_ns::IBlockObject* object = parameters->SrcObjects().GetItem(0).GetBlockObject();
  if (!object) return false;
  // The object is read out before this call, since the list is empty afterwards.
  parameters->ClearSrcObjects();
  SetSelectedBO(object);
  return false;
}

bool TCtrlMPProjectTree::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                    bool& handled, bool& refresh) {
  if (actionID == kActionNavigate) {
    // Set even when the parameters are refused, so a navigation counts as dealt with here.
    handled = true;
    return NavigateAction(parameters);
  }
  return TCtrlMPProjectBase::DoOnAction(actionID, parameters, handled, refresh);
}

// Goes through ExecuteAction instead of calling SetSelectedBO directly, so that IsActionRunning is
// true meanwhile and OnSelectionChanged stays quiet. A navigation started during another one is
// refused.
bool TCtrlMPProjectTree::Navigate(Bo_ns::IBlockObject* object) {
  if (IsActionRunning(kActionNavigate)) return false;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kActionNavigate, this, false, true);
  if (!parameters) return false;
  parameters->AddSrcBlockObject(object, false, nullptr);
  // The selection a navigation makes is no user's choice: it is not announced.
  struct AnnounceScope {
    TCtrlMPProjectTree& tree;
    bool wasOn;
    explicit AnnounceScope(TCtrlMPProjectTree& t)
        : tree(t), wasOn(t.GetOptions().Contains(eco_AnnounceChanges)) {
      TECOptions options = tree.GetOptions();
      options.Exclude(eco_AnnounceChanges);
      tree.SetOptions(options);
    }
    ~AnnounceScope() {
      // The current options are read again rather than a saved copy put back, so other options
      // changed during the action survive. The announcement returns only if it was on before.
      TECOptions options = tree.GetOptions();
      if (wasOn) options.Include(eco_AnnounceChanges);
      tree.SetOptions(options);
    }
  } announce(*this);
  return ExecuteAction(kActionNavigate, parameters);
}

// With whileNavigating set, the answer is null unless a navigation is running at that moment. The
// node flag picks between the remembered node and the remembered target.
Bo_ns::IBlockObject* TCtrlMPProjectTree::GetNavigationObject(std::uint32_t actionID,
                                                             bool whileNavigating, bool node) {
  if (actionID != kActionNavigate) return nullptr;
  if (whileNavigating && !IsActionRunning(kActionNavigate)) return nullptr;
  return GetRememberedObject(node);
}

// ---- following other controllers

void TCtrlMPProjectTree::LinkCreatedController(TQRBEditControllerBase* controller) {
  // The tree's own creation may be announced as well; it must not follow itself.
  if (!controller || controller == this) return;
  TECActionIDs actions;
  switch (controller->GetControllerTypeID()) {
    case kProjectTreeDeviceCtrl:
      // Actions 7 and 8 have branches in DoOnNotifyActionState; 58 has none there and is passed to
      // the base.
      actions = TECActionIDs{7, 8, 58};
      break;
    case kProjectTreeProjectFrameCtrl:
    case kProjectTreeWizardCtrl:
      actions = TECActionIDs{7, 8};
      break;
    case kProjectTreeVMixersCtrl:
    case kProjectTreeContainerTypeCtrl:
      actions = TECActionIDs{1, 4, 7, 8};
      break;
    case kProjectTreeConsoleUnitCtrl:
      actions = TECActionIDs{106, 122, 123, 124};
      break;
    default:
      // A controller of another type is followed for action 7 only, and not at all if it does not
      // support that action.
      if (!controller->IsActionSupported(7)) return;
      actions = TECActionIDs{7};
  }
  UpdateMasterLink(controller, true, kProjectTreeFollowReasons, actions);
}

void TCtrlMPProjectTree::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                               TQRBEditControllerBase* sender,
                                               std::uint32_t actionID, std::uint32_t state,
                                               TQRBEditCtrlDragObject* parameters) {
  // Notifications handled in this block return without reaching the base. The tree's own actions
  // and unmatched combinations of action and state fall through to it.
  if (sender && sender != this) {
    const std::uint32_t type = sender->GetControllerTypeID();
    if (actionID == 8 && state == eatActionSucceeded) {
      if (parameters && parameters->SrcObjects().Count() == 1) {
        // The sender knows how its list elements map to project objects, so its conversion is
        // preferred; the plain cast serves senders of another kind. Only a single source object is
        // handled, and just its row is redrawn.
        auto* mp = dynamic_cast<TEditControllerMPBOBase*>(sender);
        Bo_ns::IQRBEditObject* source = parameters->SrcObjects().GetItem(0).TryGetEditObject();
        Mpd_ns::IMPObject* object = mp ? mp->EditObjectToMPObject(source)
                                       : dynamic_cast<Mpd_ns::IMPObject*>(source);
        if (object) RedrawRowOf(object->AsBO());
      }
      return;
    }
    if ((actionID == 1 || actionID == 4) && state == eatActionSucceeded) {
      if (ProjectTreeFollowsSender(sender)) RefreshKeepSelection();
      return;
    }
    if ((actionID == 122 || actionID == 123 || actionID == 124) && state == eatActionSucceeded) {
      if (type == kProjectTreeConsoleUnitCtrl) RefreshKeepSelection();
      return;
    }
    if (actionID == 7 && state == eatActionBegin) {
      // Begin and done of action 7 form a pair: for a followed sender the tree sleeps and is woken
      // again, for others only the remembered objects are dropped and later restored.
      if (ProjectTreeFollowsSender(sender) && GetEditMode() != cmSleep) Hibernate();
      else ClearRemembered();
      return;
    }
    if (actionID == 7 && state == eatActionDone) {
      if (ProjectTreeFollowsSender(sender) && GetEditMode() == cmSleep) {
        // The handler is taken off while the tree wakes, so its listener does not hear this as a
        // change of context, and is put back afterwards.
        TControllerEvent changed = std::move(OnContextChanged);
        OnContextChanged = nullptr;
        WakeUp(sender);
        OnContextChanged = std::move(changed);
      } else {
        // The remembered objects are found again by UID, which works even if the action replaced
        // the objects behind the old references.
        RestoreRemembered();
      }
      return;
    }
  }
  TCtrlMPProjectBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

// ---- window messages

Platform::LResult TCtrlMPProjectTree::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                    Platform::LParam lParam) {
  switch (message) {
    case kMsgProjectObjectChanged: {
      // The sender must pass precisely an IQRBClass pointer: the reinterpret_cast adjusts nothing,
      // and the dynamic_cast below depends on it.
      auto* object = reinterpret_cast<Bo_ns::IQRBClass*>(lParam);
      if (wParam != 0 || !object) return 0;
      auto* project = dynamic_cast<Mpd_ns::IMPProject*>(object);
      // Projects other than the one shown are ignored.
      if (project && project == GetProject()) RedrawRowOf(project->AsMPO()->AsBO());
      return 0;
    }
    case kProjectTreeMsgControllerCreated:
      LinkCreatedController(reinterpret_cast<TQRBEditControllerBase*>(wParam));
      return 0;
    case kMsgNavigateTo:
      return Navigate(reinterpret_cast<Bo_ns::IBlockObject*>(wParam)) ? 1 : 0;
    // Either parameter may be null if the caller wants just one of the objects. The result is 1
    // even when the returned objects are null, so the caller must test them.
    case kMsgNavigationObjects: {
      if (auto* target = reinterpret_cast<Bo_ns::IBlockObject**>(wParam))
        *target = GetRememberedObject(false);
      if (auto* node = reinterpret_cast<Bo_ns::IBlockObject**>(lParam))
        *node = GetRememberedObject(true);
      return 1;
    }
    default:
      return TCtrlMPProjectBase::DoHandleECMsg(message, wParam, lParam);
  }
}

}  // namespace Qrbobjedit
