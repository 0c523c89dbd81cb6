// The application's part in the controller network: the controllers announced with 1226, the
// project tree controller among them, the root controller's links and what it passes on.
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Mixplan/MP5App.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Mpd_ns {

namespace {

using Qrbobjedit::TECActionIDs;
using Qrbobjedit::TQRBEditControllerBase;

constexpr std::uint32_t kTreeControllerType = 0x1120065;
constexpr std::uint32_t kObjGroupsType = 0x1120026;
constexpr std::uint32_t kKeyFunctionTreeType = 0x112006B;
constexpr std::uint32_t kOutputFctType = 0x112001C;
constexpr std::uint32_t kMsgNavigate = 1228;
constexpr std::uint32_t kMsgControllerEvent = 1231;
constexpr std::uint32_t kMsgReimportDatabase = 1136;
constexpr std::uint32_t kMsgOutputFctCopyPaste = 1142;
constexpr std::uint32_t kMsgFittingNotice = 1424;
constexpr std::uint32_t kPhaseEnter = 2;
constexpr std::uint32_t kPhaseDone = 6;

// The tree actions that raise OnDevicesChange on entry. LinkRoot links the root to the same set
// plus 105, so 105 is linked without raising that event.
const TECActionIDs& TreeActions() {
  static const TECActionIDs actions{7, 100, 101, 102, 103};
  return actions;
}

void SendToController(TQRBEditControllerBase* controller, std::uint32_t message,
                      Platform::WParam wParam, Platform::LParam lParam) {
  if (controller)
    Qrbapp::SendWindowMessage(controller->GetWindowHandle(), message, wParam, lParam);
}

}  // namespace

Qrbobjedit::TMPCtrlFactory* TMP5App::GetCtrlFactory() { return factory_.get(); }

// No controller of this program publishes the navigation interface.
Qrbobjedit::IQRBAppNavigate* TMP5App::GetAppNavigate() {
  return dynamic_cast<Qrbobjedit::IQRBAppNavigate*>(treeController_);
}

// Searches in the order of announcement, so the earliest of several controllers with the same type
// ID is returned.
Qrbobjedit::IQRBEditController* TMP5App::FindRegisteredController(std::uint32_t typeID) {
  for (TQRBEditControllerBase* controller : registered_)
    if (controller->GetControllerTypeID() == typeID) return controller;
  return nullptr;
}

void TMP5App::RegisterController(TQRBEditControllerBase* controller) {
  if (!controller || std::find(registered_.begin(), registered_.end(), controller) != registered_.end())
    return;
  const std::uint32_t type = controller->GetControllerTypeID();
  const auto wParam = reinterpret_cast<Platform::WParam>(controller);
  // Registered before the tree is told: a tree that passes the announcement back to the
  // application window must find it known, or the two would tell each other for ever.
  const std::vector<TQRBEditControllerBase*> earlier = registered_;
  registered_.push_back(controller);
  // With a tree known, a newcomer is passed on to it at once. This also holds for a further
  // controller of the tree type, which does not replace the first.
  if (treeController_) {
    SendToController(treeController_, Qrbobjedit::kMsgControllerCreated, wParam, 0);
  } else if (type == kTreeControllerType) {
    treeController_ = controller;
    // The new tree catches up on what was announced before it: after A, B and then the tree, it is
    // told of A and B in that order. The list was copied before the tree was added, so the tree is
    // not told of itself, and registrations caused by these messages do not disturb the loop.
    for (TQRBEditControllerBase* known : earlier)
      SendToController(treeController_, Qrbobjedit::kMsgControllerCreated,
                       reinterpret_cast<Platform::WParam>(known), 0);
  }
  LinkRoot(controller);
}

// The conditions do not exclude each other: a tree that supports action 7 is linked once with the
// tree's actions and once more with 7 and 4. RegisterController must set treeController_ before it
// calls this, or a new tree would miss its first link.
void TMP5App::LinkRoot(TQRBEditControllerBase* controller) {
  if (!root_ || !controller) return;
  const std::uint32_t type = controller->GetControllerTypeID();
  if (controller == treeController_) {
    TECActionIDs actions = TreeActions();
    actions.Include(105);
    root_->UpdateMasterLink(controller, true, 320, actions);
  }
  if (type == kObjGroupsType) root_->UpdateMasterLink(controller, true, 256, TECActionIDs{251});
  if (controller->IsActionSupported(7) || controller->IsActionSupported(4))
    root_->UpdateMasterLink(controller, true, 320, TECActionIDs{7, 4});
  if (type == kKeyFunctionTreeType) root_->UpdateMasterLink(controller, true, 64, TECActionIDs{110});
}

// Drops the pointers that registered_, treeController_, lastFocusController_ and the root hold to
// the controller. Once the tree is withdrawn, the next controller of the tree type to be announced
// takes its place.
void TMP5App::UnregisterController(TQRBEditControllerBase* controller) {
  auto found = std::find(registered_.begin(), registered_.end(), controller);
  if (found != registered_.end()) registered_.erase(found);
  if (controller && controller == treeController_) treeController_ = nullptr;
  if (controller && controller == lastFocusController_) lastFocusController_ = nullptr;
  // The root forgets the withdrawn controller: a later one may take its address.
  if (controller && root_) root_->UpdateMasterLink(controller, false, 0xFFFFFFFF, TECActionIDs{});
}

// Handles the enter (2) and done (6) phases of actions whose master is not the root itself. The
// steps between controllers come first, then the special requests, and OnActionNotify last. A
// branch that has dealt with the action completely sets skipFinal, which holds OnActionNotify
// back.
void TMP5App::RootActionNotify(TQRBEditControllerBase* master, std::uint32_t actionID,
                               std::uint32_t phase, Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (!master || master == root_.get()) return;
  if (phase != kPhaseEnter && phase != kPhaseDone) return;
  bool skipFinal = false;
  if (actionID == 7) {
    if (phase == kPhaseEnter) {
      // The clipboard keeps its content unless it holds one of the objects going (or one below
      // them) by reference; the deletes of a cut-paste leave it to the paste.
      Qrbobjedit::IQRBEditClipboard* clipboard = ecContainer_->GetEditClipboard();
      if (clipboard && !clipboard->IsPasteRunning()) {
        // The source objects of the parameters say what is going; without parameters, or with an
        // empty list, the master's current selection stands in for them.
        Bo_ns::TObjectsList& going = parameters && parameters->SrcObjects().Count() > 0
                                         ? parameters->SrcObjects()
                                         : master->GetCurrentSelectionList();
        std::vector<Bo_ns::IBlockObject*> deleting;
        for (auto it = going.BeginConst(); it != going.EndConst(); ++it) {
          // One entry can add two pointers, the object the master resolves it to and the entry
          // itself, so that both are checked against the clipboard.
          if (Bo_ns::IBlockObject* object = master->GetBO(&*it)) deleting.push_back(object);
          if (auto* element = dynamic_cast<Bo_ns::IBlockObject*>(it->TryGetEditObject()))
            deleting.push_back(element);
        }
        // When no entry resolves to an object, nothing shows that the content is unaffected, so
        // the clipboard is cleared.
        if (deleting.empty() || !clipboard->KeepsContentThrough(deleting)) clipboard->Clear();
      }
    }
    // A copy is walked because a handler may cause controllers to be announced or withdrawn, which
    // would invalidate an iteration over registered_. Unlike the clipboard step, this one runs in
    // both phases.
    const std::vector<TQRBEditControllerBase*> others = registered_;
    for (TQRBEditControllerBase* controller : others)
      if (controller != master)
        controller->HandleForeignActionState(master, master, actionID, phase, parameters);
  }
  if (actionID == 251 && phase == kPhaseDone) {
    for (TQRBEditControllerBase* controller : registered_)
      if (controller != master && controller->GetEditMode() == Qrbobjedit::cmEdit &&
          controller->GetVisualizer())
        controller->GetVisualizer()->UpdateView(controller);
  }
  // Example: action 7 from the tree in phase 2 first runs the clipboard and foreign state steps
  // above, then raises OnDevicesChange, and OnActionNotify is not called. Phase 6 of the same
  // action does reach OnActionNotify, and so does phase 2 while no OnDevicesChange is installed.
  if (master == treeController_ && phase == kPhaseEnter && TreeActions().Contains(actionID) &&
      OnDevicesChange) {
    OnDevicesChange();
    skipFinal = true;
  }
  const std::uint32_t type = master->GetControllerTypeID();
  if (!skipFinal && type == kKeyFunctionTreeType && actionID == 110 && phase == kPhaseEnter) {
    SendMessage(kMsgReimportDatabase, 0, 0);
    skipFinal = true;
  }
  // Sent in both phases, with the phase as wParam. It does not set skipFinal, so OnActionNotify
  // still follows.
  if (type == kOutputFctType && actionID == 4)
    SendMessage(kMsgOutputFctCopyPaste, phase, 0);
  if (!skipFinal && OnActionNotify)
    OnActionNotify(master->GetContext(), master, parameters, phase, actionID);
}

// Called with edo_Running set when an action starts and without it when the action ends. Two
// nested starts of action 4 give a count of 2 and two stack entries; each end takes one off both,
// and the map entry goes when the count reaches 0. Both calls must yield the same action ID for
// the count to balance.
void TMP5App::ParamsRunning(Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (!parameters || !data_) return;
  const std::uint32_t action =
      parameters->ActionInfo.ActionID ? parameters->ActionInfo.ActionID : parameters->ActionID;
  if (parameters->HasFlags(Qrbobjedit::edo_Running)) {
    ++data_->runningActions[action];
    data_->paramStack.push_back(parameters);
    return;
  }
  auto found = data_->runningActions.find(action);
  if (found != data_->runningActions.end() && --found->second <= 0)
    data_->runningActions.erase(found);
  // The last entry is taken off without being compared with the parameters, so actions have to end
  // in the reverse order of their starts.
  if (!data_->paramStack.empty()) data_->paramStack.pop_back();
}

IMPObject* TMP5App::GetSelectedObject() {
  Bo_ns::IQRBEditObject* first = treeController_ ? treeController_->GetFirstSelected() : nullptr;
  for (auto* object = dynamic_cast<Bo_ns::IBlockObject*>(first); object;
       object = object->GetParent())
    if (auto* model = dynamic_cast<IMPObject*>(object)) return model;
  // Still needed for a selected element that is not a block object: the loop above does not run
  // for it, yet it may be a model object itself.
  return dynamic_cast<IMPObject*>(first);
}

Bo_ns::IBlockObject* TMP5App::GetCurrentObject(std::int32_t selector) {
  if (!treeController_) return nullptr;
  Bo_ns::IBlockObject* selected = dynamic_cast<Bo_ns::IBlockObject*>(treeController_->GetFirstSelected());
  if (!selected || selector == 0) return selected;
  for (Bo_ns::IBlockObject* object = selected; object; object = object->GetParent())
    if (treeController_->FindListObject(object, nullptr, nullptr)) return object;
  // When neither the object nor any of its owners is a node of the tree, the selected object
  // itself is returned rather than null.
  return selected;
}

// At each level the object itself is tried as a device before the device its model object names,
// so the nearest one on the way up wins.
IBaseDevice* TMP5App::GetCurrentDevice() {
  for (Bo_ns::IBlockObject* object = GetCurrentObject(0); object; object = object->GetParent()) {
    if (auto* device = dynamic_cast<IBaseDevice*>(object)) return device;
    auto* model = dynamic_cast<IMPObject*>(object);
    if (IBaseDevice* device = model ? model->GetDevice() : nullptr) return device;
  }
  return nullptr;
}

// True means only that there was a tree to send the request to, not that the tree selected
// anything.
bool TMP5App::SendTreeRequest(Platform::WParam wParam) {
  if (!treeController_) return false;
  SendToController(treeController_, kMsgNavigate, wParam, 0);
  return true;
}

Platform::LResult TMP5App::FocusChanged(Platform::WParam wParam, Platform::LParam lParam) {
  // The windows registered for the report hear it whether or not the focus is followed.
  if (!OnFocusChanged || !data_) {
    DispatchMsg(1078, wParam, lParam);
    return 0;
  }
  auto* focused = reinterpret_cast<void*>(lParam);
  // The fitting notice needs both a new focused object and a new selected model object, so moving
  // the focus within one selected object sends none. A selection that becomes null is remembered
  // without a notice, and selecting the former object again then counts as a change.
  if (focused != data_->lastFocused) {
    data_->lastFocused = focused;
    void* selected = GetSelectedObject();
    if (selected != data_->lastSelected) {
      data_->lastSelected = selected;
      if (selected) {
        // The array lives on the stack, so receivers may read it during the dispatch but must not
        // keep its address.
        std::uint32_t notice[3] = {0, 4, 0xFFFFFFFFu};
        DispatchMsg(kMsgFittingNotice, reinterpret_cast<Platform::WParam>(notice), 0);
      }
    }
  }
  auto* controller = reinterpret_cast<TQRBEditControllerBase*>(wParam);
  lastFocusController_ = controller;
  if (!OnFocusChanged(controller, focused, 0) && focused) {
    // The number is first turned back into an IBlockObject pointer, and the dynamic_cast then
    // finds the edit interface, which may lie at another address within the object. Casting the
    // number straight to that interface would skip the adjustment.
    auto* object = reinterpret_cast<Bo_ns::IBlockObject*>(lParam);
    auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x105, L"TMP5App::DoHandleMsg - NO Center processing for focused object(%s) from EC-\"%s\"",
        edit ? edit->GetName().c_str() : L"", controller ? controller->GetDiagName().c_str() : L"");
  }
  DispatchMsg(1078, wParam, lParam);
  return 0;
}

void TMP5App::BroadcastControllerEvent(Platform::WParam wParam, std::uint16_t kind) {
  if (kind == 2) return;
  // The tree hears the event without needing eco_TopLevel, which the loop below requires.
  // Controllers in mode cmOff are passed over in both places.
  if (treeController_ && treeController_->GetEditMode() != Qrbobjedit::cmOff)
    SendToController(treeController_, kMsgControllerEvent, wParam, kind);
  for (TQRBEditControllerBase* controller : registered_)
    if (controller->GetEditMode() != Qrbobjedit::cmOff &&
        controller->GetOptions().Contains(Qrbobjedit::eco_TopLevel))
      SendToController(controller, kMsgControllerEvent, wParam, kind);
}

}  // namespace Mpd_ns
