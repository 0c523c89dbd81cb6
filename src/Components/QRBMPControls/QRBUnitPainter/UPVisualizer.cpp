/*
 * Turns a painter's callbacks into edit controller calls and shows the controller's unit in that
 * painter. The constructor sets lambdas on the painter, while the controller's own two callbacks
 * are attached at the first GetIOUnitController call and push idents and types back to the
 * painter. A context change runs DoBeginUpdateView, which saves zoom and position and empties the
 * painter, then DoEndUpdateView, which shows the new unit with its saved setup. The TUPVNodeLink
 * objects hang on the nodes' UserData and are owned here. ReleaseController undoes all this in a
 * fixed order and also does the destructor's work.
 */
#include "Components/QRBMPControls/QRBUnitPainter/UPVisualizer.h"

#include <QEvent>
#include <QKeyEvent>
#include <deque>

#include "Components/Controls/QRBObjectEditor/ECFaultGuard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Components/Controls/QRBVisualizers/VisualizerHook.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitpainter_ns {

using Qrbinfo_ns::InfoFormatter;
using Qrbobjedit::TECIndexSet;
using Qrbobjedit::TQRBEditControllerBase;
using Qrbobjedit::TQRBEditCtrlDragObject;

namespace {

// For log text only: the message prints eight hex digits, so a 64-bit pointer is cut to its low
// half and must not be turned back into a pointer.
std::uint32_t UPVisAddressOf(const void* pointer) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// The unit item a data node stands for: its unit/port word and device, the type from the low 16
// bits of its category.
Mpd_ns::TBUnitItemIdent UPVisNodeIdent(const TQrbUPDataNode& node) {
  // A category of 0x00020005, for example, gives type 5; the high half plays no part in finding
  // the element.
  return Mpd_ns::TBUnitItemIdent(node.ItemIdent.GetWord(), node.ItemIdent.device,
                                 static_cast<std::uint16_t>(node.Category & 0xFFFF), nullptr);
}

// The block object the painter draws for the controller's context: the context vector when it
// is an I/O unit, else the context itself when that is one.
Bo_ns::IBlockObject* UPVisContextUnit(TQRBEditControllerBase& controller) {
  // The vector is asked first, so it wins when both it and the context are I/O units. When neither
  // is, the result is null and DoEndUpdateView hands the painter a null unit.
  Mpd_ns::IIOUnit* unit = dynamic_cast<Mpd_ns::IIOUnit*>(controller.GetContextVector());
  if (!unit) unit = dynamic_cast<Mpd_ns::IIOUnit*>(controller.GetContext());
  Mpd_ns::IMPObject* object = unit ? unit->AsMPO() : nullptr;
  return object ? object->AsBO() : nullptr;
}

}  // namespace

// A null painter is accepted: no handler is installed then, and the methods that need painter_
// return early.
TUPVisualizer::TUPVisualizer(TQRBEditControllerBase* controller, TQRBUnitPainter* painter)
    : TVisualizerBase(controller), painter_(painter), data_(std::make_unique<TUPVData>()) {
  if (painter) InstallPainterHandlers();
}

// The painter shows nothing before the handlers go, so that every node link is freed.
TUPVisualizer::~TUPVisualizer() { ReleaseController(); }

// The lambdas capture this without owning it, so RemovePainterHandlers has to run before the
// visualizer is gone, which the destructor ensures through ReleaseController.
void TUPVisualizer::InstallPainterHandlers() {
  TQRBUnitPainter* painter = painter_.data();
  painter->OnLinkedNodeInit = [this](TQRBUnitPainter* sender, TQrbUPDataNode* node) {
    return Handle_OnLinkedNodeInit(sender, node);
  };
  painter->OnLinkedNodeFree = [this](TQRBUnitPainter* sender, TQrbUPDataNode* node) {
    Handle_OnLinkedNodeFree(sender, node);
  };
  painter->OnSelect = [this](TQRBUnitPainter* sender) { Handle_OnLinkedNodeSelect(sender); };
  painter->OnDragOver = [this](TQRBUnitPainter* sender, QObject* source,
                               TQRBEditCtrlDragObject* object, Basecontrol::TDragState state,
                               Basecontrol::TShiftState shift, bool& accept) {
    Handle_OnDragOver(sender, source, object, static_cast<std::int32_t>(state), shift, accept);
  };
  painter->OnStartDrag = [this](TQRBUnitPainter* sender, TQRBEditCtrlDragObject*& object) {
    Handle_OnStartDrag(sender, object);
  };
  painter->OnEndDrag = [this](TQRBUnitPainter* sender, void* target, std::int32_t, std::int32_t) {
    Handle_OnEndDrag(sender, target);
  };
  painter->OnDragDrop = [this](Basecontrol::TQRBBaseControl* sender, QObject*, std::int32_t,
                               std::int32_t) {
    // The drag object is read from the sender, because the callback's own source argument is a
    // plain QObject. The sender can be cast down since this lambda is set on a TQRBUnitPainter
    // alone.
    auto* source = static_cast<TQRBEditCtrlDragObject*>(sender->GetCurrentDragObject());
    Handle_OnDragDrop(static_cast<TQRBUnitPainter*>(sender), source);
  };
  // Keys and focus come through a hook: deleting it cuts the tie to the painter.
  hook_ = new Qrbobjedit::TVisualizerHook(painter, [this](QObject* watched, QEvent* event) {
    // Answering false lets an event go on to its normal handling. FocusIn is therefore only
    // observed, while for Delete and Escape the answer is whatever HandleKeyDown returns.
    if (watched != painter_.data()) return false;
    if (event->type() == QEvent::FocusIn) {
      EnterControl();
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      std::uint16_t code = static_cast<std::uint16_t>(key & 0xFFFF);
      // HandleKeyDown is given 46 for Delete and 27 for Escape, not Qt's key values, which are far
      // larger. Other keys leave here unhandled.
      if (key == Qt::Key_Delete) code = 46;
      else if (key == Qt::Key_Escape) code = 27;
      else return false;
      return HandleKeyDown(painter_.data(), code, 0);
    }
    return false;
  });
}

// Runs after the painter was told to show nothing, so the loop below normally meets nodes whose
// UserData is already null, and deleting null does nothing.
void TUPVisualizer::RemovePainterHandlers() {
  delete hook_;
  hook_ = nullptr;
  TQRBUnitPainter* painter = painter_.data();
  if (!painter) return;
  // The links this visualizer gave the painter's data nodes go with it, whether or not the
  // painter let go of its nodes first.
  for (TQrbUPDataNode& node : painter->GetDataNodes()) {
    delete static_cast<TUPVNodeLink*>(node.UserData);
    node.UserData = nullptr;
  }
  painter->OnLinkedNodeInit = nullptr;
  painter->OnLinkedNodeFree = nullptr;
  painter->OnSelect = nullptr;
  painter->OnDragOver = nullptr;
  painter->OnStartDrag = nullptr;
  painter->OnEndDrag = nullptr;
  painter->OnDragDrop = nullptr;
}

// Clears the callbacks that GetIOUnitController attached. They capture this, so they must not
// outlive the visualizer, and ioUnitController_ is the only way back to them.
void TUPVisualizer::RemoveControllerHandlers() {
  if (!ioUnitController_) return;
  ioUnitController_->OnCompatibleIdentsChanged = nullptr;
  ioUnitController_->OnSelectableTypesChanged = nullptr;
  ioUnitController_ = nullptr;
}

// The order matters: controller callbacks first, then the base class, then the painter. Emptying
// the painter while its handlers are still set lets Handle_OnLinkedNodeFree delete the links node
// by node.
void TUPVisualizer::ReleaseController() {
  // The controller's handlers go while the controller is still known.
  RemoveControllerHandlers();
  TVisualizerBase::ReleaseController();
  // painter_ is a QPointer and reads null once the widget has been destroyed, in which case there
  // is nothing left to empty or unhook.
  if (TQRBUnitPainter* painter = painter_.data()) {
    painter->SetPartView(nullptr, nullptr, true, {}, 1.0f, 0);
    RemovePainterHandlers();
  }
  painter_.clear();
  // Marks the cast as done with a null result, so a late callback gets null from
  // GetIOUnitController instead of casting again and attaching new handlers.
  ioUnitControllerCast_ = true;
}

void* TUPVisualizer::GetControl() { return painter_.data(); }

QWidget* TUPVisualizer::ControlWidget() { return painter_.data(); }

// Casts once and keeps the answer, null included. The first successful call also attaches the two
// controller callbacks, so until some method asks for the I/O unit controller, changes of idents
// or types do not reach the painter.
IEditControllerMPIOUnit* TUPVisualizer::GetIOUnitController() {
  if (ioUnitControllerCast_) return ioUnitController_;
  ioUnitControllerCast_ = true;
  ioUnitController_ = dynamic_cast<IEditControllerMPIOUnit*>(GetController());
  if (ioUnitController_) {
    ioUnitController_->OnCompatibleIdentsChanged = [this] { Handle_CompatibleIdentsChanged(); };
    ioUnitController_->OnSelectableTypesChanged = [this] { Handle_SelectableTypesChanged(); };
  }
  return ioUnitController_;
}

bool TUPVisualizer::HasViewSetup() {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !controller->GetContext()) return false;
  // Uses count rather than the index operator, which would create an empty setup merely by asking.
  return data_->Setups.count(controller->GetContextUID()) != 0;
}

// Callers set index to -1 beforehand, so an index that was not filled in can be told from element
// 0. The count that FindElement also delivers is not used.
Bo_ns::IQRBEditObject* TUPVisualizer::FindNodeElement(const TQrbUPDataNode& node,
                                                      std::int32_t* index) {
  TQRBEditControllerBase* controller = GetController();
  if (!controller) return nullptr;
  Mpd_ns::TBUnitItemIdent ident = UPVisNodeIdent(node);
  std::uint32_t count = 0;
  return controller->FindElement(&ident, index, &count);
}

// Gives the node a link to its element and returns true only if it did so. A node that already has
// a link is refused, since overwriting UserData would leak the old one.
bool TUPVisualizer::Handle_OnLinkedNodeInit(TQRBUnitPainter*, TQrbUPDataNode* node) {
  if (!node || !GetIOUnitController()) return false;
  std::int32_t index = -1;
  Bo_ns::IQRBEditObject* element = FindNodeElement(*node, &index);
  if (!element || index < 0 || node->UserData) return false;
  auto* link = new TUPVNodeLink{static_cast<std::uint32_t>(node->Index),
                                static_cast<std::uint32_t>(index), element};
  node->UserData = link;
  // A node can be created while its element is already selected in the controller, for instance
  // after a view update; the flag carries that selection over to the painter.
  if (GetController()->IsSelected(element)) node->Flags |= UPDN_SELECTED;
  return true;
}

// Deletes the node's link before any controller is asked for, because ReleaseController empties
// the painter after the controller has been released. UserData is set to null so that
// RemovePainterHandlers cannot delete the link twice.
bool TUPVisualizer::Handle_OnLinkedNodeFree(TQRBUnitPainter*, TQrbUPDataNode* node) {
  if (!node) return false;
  if (auto* link = static_cast<TUPVNodeLink*>(node->UserData)) {
    delete link;
    node->UserData = nullptr;
    return true;
  }
  // Without a controller nothing was linked, so there is nothing to report.
  if (!GetIOUnitController()) return false;
  Mpd_ns::TBUnitItemIdent ident = UPVisNodeIdent(*node);
  InfoFormatter().PrintMessage(
      0x402,
      L"TUPVisualizer::Handle_OnLinkedNodeFree - Got data node without data, linked to "
      L"UPPaintCmd(%s/0x%08x) Ident(%s)",
      PaintCmdKindName(node->Command), UPVisAddressOf(node), ident.GetCaption().c_str());
  return false;
}

// Makes the controller's selection equal to the painter's. The painter's nodes are mapped to
// element indices through their links, and elements that were selected but have no selected node
// any more are deselected.
void TUPVisualizer::Handle_OnLinkedNodeSelect(TQRBUnitPainter* sender) {
  TQRBEditControllerBase* controller = GetController();
  if (sender && sender == painter_.data() && controller && GetIOUnitController()) {
    Qrbinfo_ns::TQRBFI trace(L"TUPVisualizer::Handle_OnLinkedNodeSelect");
    std::deque<TQrbUPDataNode*> nodes;
    sender->GetSelectedDataNodes(&nodes);
    if (nodes.empty()) {
      controller->ClearSelection(true);
    } else {
      TECIndexSet old;
      controller->GetSelectionIndices(old);
      TECIndexSet now;
      for (TQrbUPDataNode* node : nodes) {
        // Nodes without a link have no element and are skipped. If that applies to all selected
        // nodes, now stays empty and the whole old selection is deselected.
        if (auto* link = node ? static_cast<TUPVNodeLink*>(node->UserData) : nullptr)
          now.insert(link->ElementIndex);
      }
      // With old {1, 2} and now {2, 3}, deselect becomes {1}. The full set {2, 3} is passed as
      // selected, including index 2, which already was.
      TECIndexSet deselect;
      for (std::uint32_t index : old)
        if (!now.count(index)) deselect.insert(index);
      controller->ChangeSelection(now, deselect, true);
    }
  }
  // Stands outside the check above, so the focus notification is sent whenever there is a
  // controller, and after the selection has been brought up to date.
  EnterControl();
}

void TUPVisualizer::EnterControl() {
  if (GetController()) NotifySelection(painter_.data());
}

// Copies the selection first, so that the controller starts the drag with what is selected in the
// painter now. On an early return the caller's object stays as it was.
void TUPVisualizer::Handle_OnStartDrag(TQRBUnitPainter* painter, TQRBEditCtrlDragObject*& object) {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !GetIOUnitController()) return;
  Qrbinfo_ns::TQRBFI trace(L"TUPVisualizer::Handle_OnStartDrag");
  Handle_OnLinkedNodeSelect(painter);
  object = controller->OnDragStart();
}

// Called again and again while the pointer moves, but asks the controller only on entering or when
// the command under the pointer changes. In between, accept repeats the answer kept in the drag
// object. An early return leaves accept untouched.
void TUPVisualizer::Handle_OnDragOver(TQRBUnitPainter* painter, QObject*,
                                      TQRBEditCtrlDragObject* object, std::int32_t dragState,
                                      std::uint32_t shift, bool& accept) {
  TQRBEditControllerBase* controller = GetController();
  if (!object || !controller || !painter || painter != painter_.data() || !GetIOUnitController())
    return;
  const bool changed = painter->GetDragDestCmdChanged();
  if (dragState == static_cast<std::int32_t>(Basecontrol::TDragState::dsDragEnter) || changed) {
    object->ShiftState = static_cast<std::uint8_t>(shift);
    switch (static_cast<Basecontrol::TDragState>(dragState)) {
      case Basecontrol::TDragState::dsDragEnter: object->DragState = Qrbobjedit::eds_Enter; break;
      case Basecontrol::TDragState::dsDragLeave: object->DragState = Qrbobjedit::eds_Leave; break;
      default: object->DragState = Qrbobjedit::eds_Move; break;
    }
    // The hit list is rebuilt only when the destination changed. Over a spot without a node, or
    // with a node that has no element, it stays empty and the drop query runs without a hit.
    if (changed) {
      object->ClearHitObjects();
      if (TQrbUPDataNode* hit = painter->GetDragOverHitNode()) {
        std::int32_t index = -1;
        if (Bo_ns::IQRBEditObject* element = FindNodeElement(*hit, &index))
          controller->SetDragHit(object, element);
      }
    }
    controller->QueryDropHandler(object);
  }
  accept = object->Accept;
}

void TUPVisualizer::Handle_OnEndDrag(TQRBUnitPainter*, void* target) {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !GetIOUnitController()) return;
  controller->DoEndDrag(target);
}

void TUPVisualizer::Handle_OnDragDrop(TQRBUnitPainter*, TQRBEditCtrlDragObject* object) {
  TQRBEditControllerBase* controller = GetController();
  if (!object || !controller || !GetIOUnitController()) return;
  // Held until the method ends, so the whole drop runs under the controller's GUI lock.
  Qrbobjedit::TECGUILockScopeT<TQRBEditControllerBase> lock(*controller);
  controller->DoDragDrop(object, -1, 0);
}

// Pushes the full current set to the painter, not a difference, so a missed or repeated call does
// no harm.
void TUPVisualizer::Handle_CompatibleIdentsChanged() {
  IEditControllerMPIOUnit* ioUnit = GetIOUnitController();
  if (TQRBUnitPainter* painter = painter_.data(); painter && ioUnit)
    painter->SetCompatibleIdents(ioUnit->CompatibleIdents());
}

void TUPVisualizer::Handle_SelectableTypesChanged() {
  IEditControllerMPIOUnit* ioUnit = GetIOUnitController();
  if (TQRBUnitPainter* painter = painter_.data(); painter && ioUnit)
    painter->SetSelectableTypes(ioUnit->SelectableTypes());
}

// ---- view setups

// The controller takes its new context before it opens the view update, so the setup is stored
// under the context the painter was showing, not under the controller's present one.
void TUPVisualizer::StoreViewSetup() {
  TQRBUnitPainter* painter = painter_.data();
  // shown_ is false until the first DoEndUpdateView with a context, and again after one without.
  // Storing then would file a meaningless position under a stale UID.
  if (!painter || !shown_) return;
  TUPVViewSetupData& setup = data_->Setups[shownUID_];
  const Qrbpaint_ns::TQRBPointF position = painter->GetViewPos();
  setup.Zoom = painter->GetZoom();
  // Positions are kept as whole numbers: 12.7 is stored as 12, and the view comes back at 12.0.
  setup.PosY = static_cast<std::int32_t>(position.y);
  setup.PosX = static_cast<std::int32_t>(position.x);
}

void TUPVisualizer::DoClearView(TQRBEditControllerBase*) { DoBeginUpdateView(); }

// Empties the painter but passes its present fit, position and zoom back in, because
// DoEndUpdateView reads them again as the start values for a context without a stored setup.
void TUPVisualizer::DoBeginUpdateView() {
  TQRBUnitPainter* painter = painter_.data();
  if (!painter || !GetIOUnitController()) return;
  StoreViewSetup();
  painter->SetPartView(nullptr, nullptr, painter->GetFitToView(), painter->GetViewPos(),
                       painter->GetZoom(), 0);
}

// Shows the controller's present context. A context seen before gets its stored zoom and position,
// and a new one takes over those of the painter.
void TUPVisualizer::DoEndUpdateView(TQRBEditControllerBase*) {
  TQRBUnitPainter* painter = painter_.data();
  TQRBEditControllerBase* controller = GetController();
  IEditControllerMPIOUnit* ioUnit = GetIOUnitController();
  if (!painter || !controller || !ioUnit) return;
  // Declared before trace, so the text is destroyed after it.
  const std::wstring name =
      Platform::FormatW(L"%s(%s)", L"TUPVisualizer::DoEndUpdateView", controller->GetName().c_str());
  Qrbinfo_ns::TQRBFI trace(name.c_str());
  TUPVViewSetupData setup;
  const Qrbpaint_ns::TQRBPointF current = painter->GetViewPos();
  setup.Zoom = painter->GetZoom();
  setup.PosY = static_cast<std::int32_t>(current.y);
  setup.PosX = static_cast<std::int32_t>(current.x);
  bool stored = false;
  // These two members must be set here, since the next StoreViewSetup runs when the controller
  // already reports another context.
  shown_ = controller->GetContext() != nullptr;
  if (shown_) {
    shownUID_ = controller->GetContextUID();
    auto found = data_->Setups.find(controller->GetContextUID());
    if (found != data_->Setups.end()) {
      setup = found->second;
      stored = true;
    }
  }
  Qrbpaint_ns::TQRBPointF position;
  position.x = static_cast<float>(setup.PosX);
  position.y = static_cast<float>(setup.PosY);
  // Fit to view is switched off for a stored setup, as fitting would compete with the zoom and
  // position being restored. Without one, the painter's own fit setting stays.
  painter->SetPartView(UPVisContextUnit(*controller), nullptr,
                       stored ? false : painter->GetFitToView(), position, setup.Zoom,
                       ioUnit->GetViewType());
  painter->DoRepaint();
}

// ---- the factory's entry

namespace {

Qrbobjedit::IVisualizer* CreateUnitPainterVisualizer(TQRBEditControllerBase* controller,
                                                     void* control) {
  // The control arrives untyped and must really be a QWidget, as the first cast cannot check it.
  // The second does check, and a widget of another class yields null instead of a visualizer.
  auto* painter = qobject_cast<TQRBUnitPainter*>(static_cast<QWidget*>(control));
  return painter ? new TUPVisualizer(controller, painter) : nullptr;
}

}  // namespace

// Nothing here registers by itself at program start, so this has to be called before the factory
// can create visualizers for unit painters.
void RegisterUnitPainterVisualizer() { Qrbobjedit::RegisterVisualizerCreator(&CreateUnitPainterVisualizer); }

}  // namespace Unitpainter_ns
