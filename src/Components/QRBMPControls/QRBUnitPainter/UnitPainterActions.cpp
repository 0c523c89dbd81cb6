// The hit areas (cell actions) of the unit painter: their registration during a pass, the
// lookup and the guarded run of the action under the mouse, switching them on and off for a
// unit and the units embedded in it; the selection, the highlight, the drop target and the view
// interface through which the bound edit controller follows the painter.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <stdexcept>

#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Platform/Format.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitpainter_ns {

using Mpd_ns::TUnitItemIdent;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

// Painting fills a list of rectangles with callbacks, and a mouse position is resolved against
// that list from its newest entry back, so what was registered last wins. The callback found runs
// after the lookup's lock is released and leads to the selection, popup or drop-target methods.
// These keep pointers to paint commands, with one shared empty command in place of null. FLock
// guards the list, the pointers and the edit controller; DoSelect holds it while SetSelectedCmd
// takes it again, so it must be re-entrant for its writer. The name must be a string literal, as
// it is joined to __FILE__.
#define UP_LOCK(name, write) TBAutoLock lock_(&FLock, write, __FILE__ ":" name)

namespace {

// Indexed directly by the action type value in CellActionTypeToStr, so the order here has to
// follow the ca constants; a new type needs its name at the matching position and a wider range
// check there.
constexpr const wchar_t* kCellActionNames[] = {L"caUndefined", L"caClick", L"caDblClick",
                                               L"caDragOver",  L"caRClick", L"caMove",
                                               L"caUp",        L"caDown"};
// How deep switching cell actions follows embedded units; a deeper chain is a loop.
constexpr std::uint32_t kMaxActionEmbedDepth = 16;

// Both halves have to be zero. An ident such as unit 5, port 0 is not empty: it stands for the
// unit itself.
bool IsEmptyIdent(const TUnitItemIdent& ident) { return ident.unit == 0 && ident.port == 0; }

// Adapter with the signature that a hit area stores as its callback. The flag becomes DoSelect's
// notify argument, and RunCellAction passes true, so a click repaints and raises the selection
// events.
bool ActionSelect(TQRBUnitPainter* painter, TPaintCmd* command, std::int32_t, bool flag) {
  return painter->DoSelect(command, flag);
}
bool ActionDblClick(TQRBUnitPainter* painter, TPaintCmd* command, std::int32_t param, bool) {
  return painter->DoCmdDblClick(command, param);
}
bool ActionRClick(TQRBUnitPainter* painter, TPaintCmd* command, std::int32_t param, bool) {
  return painter->DoCmdRClick(command, param);
}
bool ActionDragOver(TQRBUnitPainter* painter, TPaintCmd* command, std::int32_t param, bool) {
  return painter->DoUnitDragOver(command, param);
}

const wchar_t* BoolText(bool value) { return value ? L"true" : L"false"; }

}  // namespace

// Types outside 0 to 7 get a fixed text instead of reading past the table, so traces can pass
// unchecked values.
const wchar_t* CellActionTypeToStr(std::int32_t type) {
  return type >= 0 && type <= 7 ? kCellActionNames[type] : L"UNKNOWN";
}

// ---- registration

void TQRBUnitPainter::AddCellAction(TPaintCmdListContext& context,
                                    const Qrbpaint_ns::TQRBRect& rect, TPaintCmd& command,
                                    std::uint16_t trigger, std::int32_t type, std::int32_t param1,
                                    TUPCellActionProc action, TQRBUnitPainter* painter) {
  // A pass without an action list draws but leaves no hit areas behind, so callers need not test
  // for it.
  if (!context.CellActions) return;
  const float s = context.Scale;
  // The view offset is added in drawing units before scaling, and the result is rounded to whole
  // pixels. With a left edge of 100, ViewPosX 20 and a scale of 0.5 the pixel edge is (100 + 20) *
  // 0.5 = 60.
  const auto px = [s](std::int32_t units, std::int32_t view) {
    return static_cast<std::int32_t>(std::lround(static_cast<float>(units + view) * s));
  };
  TUPCellAction entry;
  entry.Rect = {px(rect.left, context.ViewPosX), px(rect.top, context.ViewPosY),
                px(rect.right, context.ViewPosX), px(rect.bottom, context.ViewPosY)};
  entry.Param1 = param1;
  entry.ActionType = type;
  entry.Trigger = trigger;
  // The size before the push is the entry's own position, so Index also tells the order of
  // registration.
  entry.Index = static_cast<std::uint32_t>(context.CellActions->size());
  entry.UPAction = action;
  entry.Painter = painter;
  // Just the address is kept: the command must stay alive and in place for as long as the entry is
  // in the list.
  entry.Cmd = &command;
  entry.IsEnabled = true;
  context.CellActions->push_back(entry);
}

// Registers the full set of areas for a command. It does not look at the command's category, so
// the caller has to check the selectable mask first, unlike with RegisterCmdClickActions.
void TQRBUnitPainter::RegisterCmdActions(TPaintCmdListContext& context,
                                         const Qrbpaint_ns::TQRBRect& rect, TPaintCmd& command,
                                         std::int32_t param1) {
  if (!context.CellActions || !context.Painter) return;
  TQRBUnitPainter* p = context.Painter;
  // With a DestIdent set in the context, click, double-click and right-click are left out and the
  // command can serve only as a drop target.
  if (IsEmptyIdent(context.DestIdent)) {
    AddCellAction(context, rect, command, UP_CELLACTION_TRIGGER, caClick, param1, ActionSelect, p);
    AddCellAction(context, rect, command, UP_CELLACTION_TRIGGER, caDblClick, param1, ActionDblClick, p);
    AddCellAction(context, rect, command, UP_CELLACTION_TRIGGER, caRClick, param1, ActionRClick, p);
  }
  AddCellAction(context, rect, command, UP_CELLACTION_TRIGGER, caDragOver, param1, ActionDragOver, p);
}

// The smaller set for keys, displays and encoders: click and drag-over, without double-click or
// right-click. It tests the selectable mask itself and registers the click whatever the context's
// DestIdent is.
void TQRBUnitPainter::RegisterCmdClickActions(TPaintCmdListContext& context,
                                              const Qrbpaint_ns::TQRBRect& rect,
                                              TPaintCmd& command, std::int32_t param1) {
  if (!context.CellActions || !context.Painter || !(command.Category & context.SelectableMask))
    return;
  TQRBUnitPainter* p = context.Painter;
  AddCellAction(context, rect, command, UP_CELLACTION_TRIGGER, caClick, param1, ActionSelect, p);
  AddCellAction(context, rect, command, UP_CELLACTION_TRIGGER, caDragOver, param1, ActionDragOver, p);
}

// ---- lookup and runs

bool TQRBUnitPainter::HitTest(TUPCellAction& action, std::int32_t x, std::int32_t y) {
  // Connectors are stored as an unrotated strip plus an angle, so the point is turned instead of
  // the area. Other commands are compared with their rectangle as it stands.
  const TPaintCmd* command = action.Cmd;
  if (command && (command->Command == PCK_CONNECTOR || command->Command == PCK_NETCONNECTION)) {
    // Param1 selects the PaintData entry that holds angle and anchor. A negative value is taken as
    // 0, and an index past the end counts as a miss.
    const std::size_t entry = static_cast<std::size_t>(std::max(0, action.Param1));
    if (entry >= command->PaintData.size()) return false;
    const TPaintCmdData& data = command->PaintData[entry];
    // The point turned back by the entry's angle about its anchor.
    const double a = -static_cast<double>(data.Angle) * 0.017453292516666667;
    // With an entry angle of 90, an anchor at (100, 100) and the mouse at (100, 130), dx is 0 and
    // dy is 30. Turning by -90 degrees gives (130, 100), which is 30 along the unrotated strip.
    const double dx = x - data.PointA.x;
    const double dy = y - data.PointA.y;
    const double tx = data.PointA.x + dx * std::cos(a) - dy * std::sin(a);
    const double ty = data.PointA.y + dx * std::sin(a) + dy * std::cos(a);
    const Qrbpaint_ns::TQRBRect& r = action.Rect;
    // The 1 x 1 rectangle at the point meets the area.
    const bool hit = tx + 1 > r.left && tx < r.right && ty + 1 > r.top && ty < r.bottom;
    // The turned point is written into the list entry itself, which is why the lookups take the
    // write lock although they seem only to read. RunFirstAction passes it on through
    // FScratchPoint.
    if (hit) action.HitPoint = {static_cast<float>(tx), static_cast<float>(ty)};
    return hit;
  }
  const Qrbpaint_ns::TQRBRect& r = action.Rect;
  // All four edges belong to the area here, so neighbours that share an edge both match on it and
  // the one registered later is found first.
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Expects the caller to hold FLock for writing, because HitTest may change an entry. The walk runs
// backwards so that an embedded item registered after its carrier is found before it.
bool TQRBUnitPainter::FindBestActionIntern(std::int32_t x, std::int32_t y, TUPCellAction& action,
                                           std::int32_t type) {
  if (!FCellActions) return false;
  for (auto it = FCellActions->rbegin(); it != FCellActions->rend(); ++it) {
    if (!it->IsEnabled || it->ActionType != type || !it->Cmd) continue;
    // FSelectableTypes is tested at lookup time as well, so narrowing it takes effect on areas
    // that are already registered.
    if (!(it->Cmd->Category & FSelectableTypes)) continue;
    if (!HitTest(*it, x, y)) continue;
    // The caller gets a copy of the entry, including its HitPoint, and can use it after the lock
    // is gone. The copied Cmd still points at the original command.
    action = *it;
    return true;
  }
  return false;
}

bool TQRBUnitPainter::FindBestAction(std::int32_t x, std::int32_t y, TUPCellAction& action,
                                     std::int32_t type) {
  UP_LOCK("FindBestAction", true);
  return FindBestActionIntern(x, y, action, type);
}

// Collects all matching areas with the filters of FindBestActionIntern, the latest registered
// first. The output list is emptied before anything else, so on false it holds nothing from an
// earlier call.
bool TQRBUnitPainter::ExistActions(std::int32_t x, std::int32_t y, TUPCellActions& actions,
                                   std::int32_t type) {
  UP_LOCK("ExistActions", true);
  actions.clear();
  if (!FCellActions) return false;
  for (auto it = FCellActions->rbegin(); it != FCellActions->rend(); ++it) {
    if (!it->IsEnabled || it->ActionType != type || !it->Cmd) continue;
    if (!(it->Cmd->Category & FSelectableTypes)) continue;
    if (HitTest(*it, x, y)) actions.push_back(*it);
  }
  return !actions.empty();
}

// The action runs after the lookup's lock is let go: what it fires comes after the lock.
bool TQRBUnitPainter::RunCellAction(const TUPCellAction& action, const wchar_t* operation) {
  if (!action.UPAction) return false;
  // An entry may name another painter as the one to act on; without one, the painter doing the
  // lookup is used.
  TQRBUnitPainter* painter = action.Painter ? action.Painter : this;
  try {
    Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TQRBUnitPainter::RunCellAction", __LINE__,
                                 L"Action.UPAction(Action.Painter, Action.Cmd, Action.Param1, true)",
                                 [&] { action.UPAction(painter, action.Cmd, action.Param1, true); });
  } catch (const std::exception& error) {
    // The message gets the name of the calling operation in front. It is narrowed character by
    // character, which suits plain ASCII names only.
    throw std::runtime_error(std::string("TQRBUnitPainter::") +
                             std::string(operation, operation + std::wcslen(operation)) + " - " +
                             error.what());
  }
  // True means that the callback was run. The callback's own result is dropped, so this says
  // nothing about whether the selection or drop target changed.
  return true;
}

bool TQRBUnitPainter::RunBestAction(std::int32_t x, std::int32_t y, std::int32_t type) {
  TUPCellAction action;
  if (!FindBestAction(x, y, action, type)) return false;
  return RunCellAction(action, L"RunBestAction");
}

// Like RunBestAction, but also records where the hit was. Lookup and recording share one lock, so
// the stored rectangle and point belong to the same action.
bool TQRBUnitPainter::RunFirstAction(std::int32_t x, std::int32_t y, std::int32_t type) {
  TUPCellAction action;
  {
    UP_LOCK("RunFirstAction", true);
    if (!FindBestActionIntern(x, y, action, type)) return false;
    // Stored as position and size rather than as edges: an area of 10, 20, 60, 50 becomes 10, 20,
    // 50, 30.
    FFirstActionRect = {action.Rect.left, action.Rect.top, action.Rect.right - action.Rect.left,
                        action.Rect.bottom - action.Rect.top};
    FScratchPoint = action.HitPoint;
  }
  return RunCellAction(action, L"RunFirstAction");
}

// Only the front entry, the latest registered one, is run. The result is true as soon as an area
// was hit, whatever RunCellAction returns.
bool TQRBUnitPainter::RunActions(std::int32_t x, std::int32_t y, std::int32_t type) {
  TUPCellActions actions;
  if (!ExistActions(x, y, actions, type)) return false;
  RunCellAction(actions.front(), L"RunActions");
  return true;
}

// ---- switching actions

std::uint32_t TQRBUnitPainter::EnableCellActionsIntern(std::int32_t type, bool recursive,
                                                       bool enabled, const TUnitItemIdent& ident,
                                                       std::uint32_t depth) {
  // Callers start at depth 0, so levels 0 to 16 are worked through and a deeper call adds nothing
  // to the count.
  if (!FCellActions || depth > kMaxActionEmbedDepth) return 0;
  std::uint32_t count = 0;
  // Switches the entries of one ident and returns how many really flipped, while count keeps the
  // total for this call. Entries already in the wanted state are skipped, so repeating a call
  // returns 0.
  const auto setFor = [&](std::uint32_t word, bool sub) {
    std::uint32_t changed = 0;
    for (TUPCellAction& action : *FCellActions) {
      if (action.ActionType != type || !action.Cmd || action.Cmd->ItemIdent.GetWord() != word ||
          action.IsEnabled == enabled)
        continue;
      action.IsEnabled = enabled;
      ++count;
      ++changed;
      InfoFormatter().PrintMessage(
          0x406,
          sub ? L"Set CellAction::IsEnabled(%s) cnt(%u) actiontype(%s) sub - unit,port(%hu,%hu) "
              : L"Set CellAction::IsEnabled(%s) cnt(%u) actiontype(%s) unit,port(%hu,%hu) ",
          enabled ? L"TRUE" : L"FALSE", count, CellActionTypeToStr(type),
          static_cast<std::uint16_t>(word >> 16), static_cast<std::uint16_t>(word & 0xFFFF));
    }
    return changed;
  };
  setFor(ident.GetWord(), false);
  if (recursive) {
    if (TPaintCmdsGroup* embed = FStorage.FindEmbedKeyGroup(ident.GetWord())) {
      // The loop works on a copy of the set, so changes to the group during the recursion could
      // not invalidate the iterator.
      const std::set<std::uint32_t> items = embed->ItemIdents;
      for (std::uint32_t item : items) {
        // An item with nothing to flip is not followed further. This also stops a second visit to
        // the same item in this branch, since its entries are already switched.
        if (setFor(item, true) == 0) continue;
        if (TPaintCmdsGroup* remote = FStorage.FindRemoteItemGroup(item)) {
          const std::vector<TPaintCmd*> commands = remote->Cmds;
          for (TPaintCmd* command : commands)
            if (command->ItemIdent.GetWord() != ident.GetWord())
              count += EnableCellActionsIntern(type, recursive, enabled, command->ItemIdent, depth + 1);
        }
      }
    }
  }
  // The units embedded at the ident's ports follow.
  if (TPaintCmdsGroup* remote = FStorage.FindRemoteItemGroup(ident.GetWord())) {
    // This step does not depend on recursive, so remote units are followed in either case. It has
    // no test for unchanged items; a loop of idents ends here through the depth limit.
    const std::vector<TPaintCmd*> commands = remote->Cmds;
    for (TPaintCmd* command : commands)
      if (command->RemoteIdent.GetWord() != ident.GetWord())
        count += EnableCellActionsIntern(type, recursive, enabled, command->RemoteIdent, depth + 1);
  }
  return count;
}

// One write lock covers the whole recursion, as the inner method takes none. False means that no
// entry changed, which includes the case that all were already in the wanted state.
bool TQRBUnitPainter::EnableCellActions(std::int32_t type, bool recursive, bool enabled,
                                        const TUnitItemIdent& ident) {
  UP_LOCK("EnableCellActions", true);
  return EnableCellActionsIntern(type, recursive, enabled, ident, 0) != 0;
}

bool TQRBUnitPainter::SetDragOverActions(bool enabled) {
  // The ident comes from the current selection and is read before the write lock is taken.
  // Switching its drag-over areas off keeps the dragged unit and the units embedded in it from
  // being found as drop targets.
  const TUnitItemIdent ident = GetSrcDraggedUnitID(true);
  if (IsEmptyIdent(ident)) return false;
  UP_LOCK("SetDragOverActions", true);
  return EnableCellActionsIntern(caDragOver, true, enabled, ident, 0) != 0;
}

// ---- selection

TPaintCmd TQRBUnitPainter::GetSelectedCmd() {
  UP_LOCK("GetSelectedCmd", false);
  // Returns a copy, so the caller can read it without the lock. The pointer can be followed
  // unchecked because SetSelectedCmd stores the shared empty command for null.
  return *FSelectedCmd;
}

bool TQRBUnitPainter::SetSelectedCmd(TPaintCmd* command) {
  UP_LOCK("SetSelectedCmd", true);
  TPaintCmd* target = command ? command : &EmptyPaintCmd();
  InfoFormatter().PrintMessage(0x406, L"UP::SetSelectedCmd cmd-type(%s) unit(%hu) port(%hu)",
                               PaintCmdKindName(target->Command), target->ItemIdent.unit,
                               target->ItemIdent.port);
  // The current command moves to the target before the set of selected commands is looked at, so
  // it also names a command that multi-select takes out of the set below.
  FSelectedCmd = target;
  // Clearing reports a change only when something was in the set.
  if (target == &EmptyPaintCmd()) {
    const bool had = !FSelectedCmds.empty();
    FSelectedCmds.clear();
    return had;
  }
  for (auto it = FSelectedCmds.begin(); it != FSelectedCmds.end(); ++it) {
    // Commands are matched by idents and category, not by address, so another command object for
    // the same item counts as the same selection.
    const TPaintCmd* member = *it;
    if (member->ItemIdent == target->ItemIdent && member->Category == target->Category &&
        member->RemoteIdent == target->RemoteIdent && member->EmbedIdent == target->EmbedIdent) {
      // A second click with several commands selected takes it off again.
      if (FActivePainterModes & UPM_MULTISELECT) FSelectedCmds.erase(it);
      return true;
    }
  }
  // Without multi-select the new command replaces the set; with it, the command is added.
  if (!(FActivePainterModes & UPM_MULTISELECT)) FSelectedCmds.clear();
  FSelectedCmds.insert(target);
  return true;
}

// Selection with its consequences. With notify false the selection changes silently: no repaint,
// no controller call and no event.
bool TQRBUnitPainter::DoSelect(TPaintCmd* command, bool notify) {
  TPaintCmd* target = command ? command : &EmptyPaintCmd();
  bool changed = false;
  bool tellController = false;
  {
    UP_LOCK("DoSelect", true);
    // A command whose category is not selectable leaves the selection as it was and gives false.
    if (target->Category & FSelectableTypes) changed = SetSelectedCmd(target);
    InfoFormatter().PrintMessage(
        0x406,
        L"UP::DoSelect this(0x%08X) - unit(%hu) port(%hu) pcmdtype(%s), changed(%s), "
        L"editmode(%s), movingcmd-unit,port(%hu,%hu) cmd-type(%s) cmds-movemode(%s)",
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this)),
        FSelectedCmd->ItemIdent.unit, FSelectedCmd->ItemIdent.port,
        PaintCmdKindName(FSelectedCmd->Command), BoolText(changed), EditModeToStr(FEditMode).c_str(),
        FMovingCmd->ItemIdent.unit, FMovingCmd->ItemIdent.port, PaintCmdKindName(FMovingCmd->Command),
        CmdMoveKindToStr(FCmdMoveKind));
    // The decision is made under the lock, while the calls below come after this block so that
    // handlers can call back into the painter.
    tellController = FEditController && FShowKind == UPSK_UNIT;
  }
  if (changed && notify) {
    DoRepaint();
    if (tellController) FEditController->OnViewSelectionChanged(this);
    if (OnSelect) OnSelect(this);
  }
  return changed;
}

bool TQRBUnitPainter::DoReSelect(TPaintCmd* command, bool notify) {
  // Null is refused here, whereas DoSelect takes it as the empty command.
  if (!command) return false;
  InfoFormatter().PrintMessage(0x406, L"UP::DoReSelect ... cmd-type(%s) unit,port(%hu,%hu) ",
                               PaintCmdKindName(command->Command), command->ItemIdent.unit,
                               command->ItemIdent.port);
  return DoSelect(command, notify);
}

// Selects by ident instead of by position. A running drag blocks it, since the dragged unit is
// derived from the selection.
bool TQRBUnitPainter::SetSelectedUnitPort(const TUnitItemIdent& ident, std::uint32_t type) {
  if (FDragging) return false;
  bool result = false;
  if (!IsEmptyIdent(ident)) {
    TPaintCmd* found = nullptr;
    {
      UP_LOCK("SetSelectedUnitPort", true);
      if (TPaintCmdsGroup* group = FStorage.FindItemGroup(ident.GetWord())) {
        // The group is sorted on first use and marked, so the search follows the draw order
        // without sorting again each time.
        if (!group->Sorted) {
          std::stable_sort(group->Cmds.begin(), group->Cmds.end(), TPaintCmd::LessDrawOrder);
          group->Sorted = true;
        }
        for (TPaintCmd* command : group->Cmds)
          if ((command->Category & FSelectableTypes) && command->ItemIdent == ident) {
            // The first selectable command of the item is kept as a fallback, and one of the
            // wanted category replaces it and ends the search. If a frame comes first and a key is
            // asked for, the key wins; with no key, the frame is taken.
            if (!found) found = command;
            if (type == 0 || (command->Category & type) != 0) {
              found = command;
              break;
            }
          }
      }
    }
    if (found) result = DoSelect(found, true);
  } else {
    // An empty ident clears through SetSelectedCmd directly, so the view repaints but neither the
    // controller nor OnSelect is called.
    SetSelectedCmd(&EmptyPaintCmd());
    result = true;
  }
  if (result) DoRepaint();
  return result;
}

bool TQRBUnitPainter::SetHighlightedCmd(TPaintCmd* command) {
  TPaintCmd* target = command ? command : &EmptyPaintCmd();
  bool changed = false;
  {
    UP_LOCK("SetHighlightedCmd", true);
    if (!(target->Category & FSelectableTypes)) return false;
    TPaintCmd* old = FHighlightedCmd;
    const bool sameItem = old->ItemIdent == target->ItemIdent;
    // Moving the mouse within the same item and category ends here, which saves the repaint and
    // the event.
    if (sameItem && old->Category == target->Category) return false;
    // One item may consist of several commands. The old item's whole group loses the mark,
    // whatever its categories, before the new one gets it.
    if (old != &EmptyPaintCmd())
      if (TPaintCmdsGroup* group = FStorage.FindItemGroup(old->ItemIdent.GetWord()))
        for (TPaintCmd* member : group->Cmds) member->SetHighlighted(false);
    FHighlightedCmd = target;
    if (target != &EmptyPaintCmd())
      if (TPaintCmdsGroup* group = FStorage.FindItemGroup(target->ItemIdent.GetWord()))
        for (TPaintCmd* member : group->Cmds)
          if ((member->Category & FSelectableTypes) && member->Category == target->Category)
            member->SetHighlighted(true);
    changed = true;
  }
  if (changed && OnHighlight) OnHighlight(this);
  return changed;
}

// The changed flag is reset on each call, so it describes the latest call only. DoUnitDragOver
// reads it right after calling this method.
bool TQRBUnitPainter::SetDestDragged(TPaintCmd* command) {
  UP_LOCK("SetDestDragged", true);
  TPaintCmd* target = command ? command : &EmptyPaintCmd();
  FDragDestCmdChanged = false;
  if (target == FDestDraggedCmd) return false;
  FDestDraggedCmd = target;
  FDragDestCmdChanged = true;
  InfoFormatter().PrintMessage(0x406, L"Set UP::SetDestDragged unit(%hu) port(%hu) cmd-type(%s)) ",
                               target->ItemIdent.unit, target->ItemIdent.port,
                               PaintCmdKindName(target->Command));
  return true;
}

TQrbUPDataNode* TQRBUnitPainter::GetDragOverHitNode() {
  UP_LOCK("GetDragOverHitNode", false);
  const std::int32_t index = FDestDraggedCmd->DataNodeIndex;
  // A negative index means that the command has no data node. The returned pointer leads into
  // FDataNodes and holds only while that element stays in place.
  if (index < 0 || static_cast<std::size_t>(index) >= FDataNodes.size()) return nullptr;
  return &FDataNodes[static_cast<std::size_t>(index)];
}

// Nodes may be null when just the number is wanted. Selected commands without a valid data node
// are left out, so the count can be lower than the size of the selection.
std::uint32_t TQRBUnitPainter::GetSelectedDataNodes(std::deque<TQrbUPDataNode*>* nodes) {
  UP_LOCK("GetSelectedDataNodes", false);
  std::uint32_t count = 0;
  for (TPaintCmd* command : FSelectedCmds) {
    const std::int32_t index = command->DataNodeIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= FDataNodes.size()) continue;
    ++count;
    if (nodes) nodes->push_back(&FDataNodes[static_cast<std::size_t>(index)]);
  }
  return count;
}

TUnitItemIdent TQRBUnitPainter::GetSrcDraggedUnitID(bool useStart) {
  // Works on a copy of the selected command, so the lock is held only for the copying and not
  // during the case analysis and tracing.
  TPaintCmd command(std::uint32_t{0});
  {
    UP_LOCK("GetSrcDraggedUnitID", false);
    command = *FSelectedCmd;
  }
  TUnitItemIdent result = command.ItemIdent;
  const wchar_t* text = nullptr;
  const std::uint16_t oldItem = result.port;
  bool embedParent = false;
  // The top bit of Options marks what the traces call an embed-port command. With it set, the
  // remote and embed idents decide what is dragged; useStart matters only for commands without it.
  if ((command.Options & 0x80000000u) && result.port != 0) {
    const bool remoteNoPort = command.RemoteIdent.port == 0;
    const bool embedEmpty = IsEmptyIdent(command.EmbedIdent);
    if (remoteNoPort && embedEmpty) {
      result = command.OwnerIdent;
      text = L"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use startident of current selected "
             L"embed-port-paintcommand.";
    } else if (!IsEmptyIdent(command.RemoteIdent) && !embedEmpty) {
      // Tested before the EmbedPort case on purpose of order: a remote ident of unit 12, port 0
      // with an embed ident set fits both conditions, and the remote ident has to win.
      result = command.RemoteIdent;
      text = L"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use ident from embed-child of current "
             L"selected embed-port-paintcommand.";
    } else if (remoteNoPort && !embedEmpty) {
      // Reached with an embed ident but an entirely empty remote ident. The unit stays and the
      // port is replaced: item (4, 7) with EmbedPort 2 gives (4, 2).
      result.port = command.EmbedPort;
      embedParent = true;
    }
  } else if (result.port == 0) {
    text = L"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use ident from current selected "
           L"paintcommand.";
  } else if (IsEmptyIdent(command.EmbedIdent) && useStart) {
    result = command.OwnerIdent;
    text = L"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use startident of current selected "
           L"none-embed-port-paintcommand.";
  }
  if (embedParent)
    InfoFormatter().PrintMessage(
        0x406,
        L"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use ParentPort of current selected "
        L"embed-port-paintcommand insteadof ElemID.ItemID(%hu).",
        result.unit, result.port, oldItem);
  else if (text)
    InfoFormatter().PrintMessage(0x406, text, result.unit, result.port);
  return result;
}

void TQRBUnitPainter::GetSelectedID(std::uint16_t& unit, std::uint16_t& item) {
  UP_LOCK("GetSelectedID", false);
  unit = FSelectedCmd->ItemIdent.unit;
  const bool embedPort = (FSelectedCmd->Options & 0x80000000u) != 0;
  const bool control = (FSelectedCmd->Category & (PCT_KEY | PCT_DISPLAY | PCT_ENCODER)) != 0;
  // The port is given for embed ports and for keys, displays and encoders; otherwise 0 stands for
  // the whole unit. GetSelectedIdent returns the port unfiltered.
  item = embedPort || control ? FSelectedCmd->ItemIdent.port : 0;
}

// ---- view interface

bool TQRBUnitPainter::SetEditController(TQRBUnitsEditViewCBInterf* controller) {
  TQRBUnitsEditViewCBInterf* old = nullptr;
  {
    UP_LOCK("SetEditController", false);
    old = FEditController;
  }
  // The old controller is told without the lock held, before the pointer is replaced, so it may
  // call back into this painter.
  if (old) old->RemoveView(this);
  {
    UP_LOCK("SetEditController", true);
    FEditController = controller;
  }
  if (controller) return controller->AddView(this);
  // Without a controller there is nothing left to follow, so the painter is emptied.
  ClearPainter();
  return false;
}

// The controller is going away by itself, so the pointer is dropped without calling RemoveView on
// it.
void TQRBUnitPainter::OnEditControllerShutdown() {
  {
    UP_LOCK("OnEditControllerShutdown", true);
    FEditController = nullptr;
  }
  ClearPainter();
}

void TQRBUnitPainter::OnSelectedUnitPortChanged(const TUnitItemIdent& ident) {
  {
    UP_LOCK("OnSelectedUnitPortChanged", false);
    // A report of the ident that is already selected ends here, so a change that began in this
    // painter does not start a second round.
    if (FSelectedCmd->ItemIdent == ident) return;
  }
  SetSelectedUnitPort(ident);
}

void TQRBUnitPainter::OnSelectedItemChanged(const TUnitItemIdent& ident, std::uint32_t type) {
  {
    UP_LOCK("OnSelectedItemChanged", false);
    // With a type given, the same ident is not enough: the item is selected again if the current
    // command has another category.
    if (FSelectedCmd->ItemIdent == ident && (type == 0 || (FSelectedCmd->Category & type) != 0)) return;
  }
  SetSelectedUnitPort(ident, type);
}

void TQRBUnitPainter::GetSelectedIdent(std::uint16_t& unit, std::uint16_t& item) {
  UP_LOCK("GetSelectedIdent", false);
  unit = FSelectedCmd->ItemIdent.unit;
  item = FSelectedCmd->ItemIdent.port;
}

std::uint32_t TQRBUnitPainter::GetSelectedType() {
  UP_LOCK("GetSelectedType", false);
  return FSelectedCmd->Category;
}

TUnitItemIdent TQRBUnitPainter::GetDestDraggedID() {
  UP_LOCK("GetDestDraggedID", false);
  return FDestDraggedCmd->ItemIdent;
}

std::uint32_t TQRBUnitPainter::GetDestDraggedType() {
  UP_LOCK("GetDestDraggedType", false);
  return FDestDraggedCmd->Category;
}

// Shows the same unit again with its present position, zoom and view type. The values are copied
// under the lock first; if no unit is shown, only the deletion mark is reset.
void TQRBUnitPainter::UpdateView() {
  Bo_ns::IBlockObject* unit = nullptr;
  Qrbpaint_ns::TQRBPointF pos;
  float zoom = 1;
  std::uint32_t view = 0;
  bool autoFit = false;
  {
    UP_LOCK("UpdateView", false);
    if (FShowKind == UPSK_UNIT) unit = FListUnit;
    pos = FViewPos;
    zoom = FZoom;
    view = FViewTypeID;
    autoFit = (FActivePainterModes & upeAutoFit) != 0;
  }
  if (unit) SetPartView(unit, nullptr, autoFit, pos, zoom, view);
  FDeletingUnit = false;
}

// The write lock stays held after the return, so other threads that need it wait until
// EndDeleteUnit. The two calls must come as a pair.
void TQRBUnitPainter::BeginDeleteUnit() {
  FLock.WriteLock(__FILE__ ":BeginDeleteUnit");
  FDeleteLockHeld = true;
  FDeletingUnit = true;
}

void TQRBUnitPainter::EndDeleteUnit() {
  // The lock BeginDeleteUnit took goes on every path, also when the new view throws.
  struct TDeleteLockRelease {
    TQRBUnitPainter& painter;
    ~TDeleteLockRelease() {
      if (!painter.FDeleteLockHeld) return;
      // The flag is cleared while the lock is still held; after the unlock another thread could
      // already be starting its own deletion.
      painter.FDeleteLockHeld = false;
      painter.FLock.WriteUnlock();
    }
  } release{*this};
  // The view is rebuilt with the lock still held, because the release object is destroyed only
  // when the method ends.
  if (FDeletingUnit) UpdateView();
}

}  // namespace Unitpainter_ns
