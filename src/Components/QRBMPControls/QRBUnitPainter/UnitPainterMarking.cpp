// Marking items of the unit painter's drawing: blinking, the colours of the state flags, the
// formatters and their selectors; the register-action flag; the painter's own commands client
// with its data nodes; the dump of a command map and the walk that hands the hardware view of
// a unit to an export visitor.
#include <QTimer>
#include <algorithm>

#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Unitpainter_ns {

using Mpd_ns::TUnitItemIdent;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

// Declares a local named lock_ that holds FLock to the end of the enclosing block, so a block can
// use it only once. A read check followed by a write therefore needs its own braces. The name must
// be a string literal, because it is joined to __FILE__.
#define UP_LOCK(name, write) TBAutoLock lock_(&FLock, write, __FILE__ ":" name)

namespace {

bool BlinkIdentLess(const TUnitItemIdent& a, const TUnitItemIdent& b) {
  return a.GetWord() < b.GetWord();
}

// Compares position by position, so both lists must be in the same order. SetBlinkIdents sorts
// before it compares and stores, which makes {3, 1} and {1, 3} count as equal.
bool SameBlinkIdents(const std::vector<TUnitItemIdent>& a, const std::vector<TUnitItemIdent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

}  // namespace

// ---- blinking

void TQRBUnitPainter::SetBlinkIdents(std::vector<TUnitItemIdent>& idents) {
  // The caller's vector itself is reordered here.
  std::sort(idents.begin(), idents.end(), BlinkIdentLess);
  {
    UP_LOCK("SetBlinkIdents", false);
    if (SameBlinkIdents(idents, FBlinkIdents)) return;
  }
  UP_LOCK("SetBlinkIdents", true);
  FBlinkIdents.clear();
  FBlinkIdents.reserve(idents.size());
  FBlinkIdents.insert(FBlinkIdents.end(), idents.begin(), idents.end());
  // StartBlink takes the write lock again while it is held here, so FLock must allow nested
  // locking by one thread.
  StartBlink();
}

void TQRBUnitPainter::ResetBlink() {
  {
    UP_LOCK("ResetBlink", true);
    if (FBlinkIdents.empty()) return;
    FBlinkIdents.clear();
    FCurListContext->ChangeFlags |= PLC_BLINKSET;
  }
  // With the list empty and PLC_BLINKSET raised, the last tick made by StopBlink takes the
  // commands out of the blinking group and clears their blink mark.
  StopBlink();
}

// Only raises PLC_BLINKSET and starts the timer; the blinking group is rebuilt by the first tick,
// 500 ms later. The timer is created once and belongs to the painter as its Qt parent.
void TQRBUnitPainter::StartBlink() {
  UP_LOCK("StartBlink", true);
  if (FBlinkIdents.empty()) return;
  FCurListContext->ChangeFlags |= PLC_BLINKSET;
  if (!FBlinkTimer) {
    FBlinkTimer = new QTimer(this);
    FBlinkTimer->setInterval(500);
    connect(FBlinkTimer, &QTimer::timeout, this, [this] { OnTimerBlink(); });
  }
  FBlinkTimer->start();
}

void TQRBUnitPainter::StopBlink() {
  if (!FBlinkTimer) return;
  FBlinkTimer->stop();
  // One tick by hand, since the stopped timer will deliver no more. It settles the group only if
  // PLC_BLINKSET is set, otherwise it would just toggle it.
  OnTimerBlink();
}

// An ordinary tick toggles the commands already in the group. When PLC_BLINKSET is raised, the
// tick instead rebuilds the group from FBlinkIdents and clears the flag.
void TQRBUnitPainter::OnTimerBlink() {
  bool repaint = false;
  {
    UP_LOCK("OnTimerBlink", true);
    TPaintCmdsGroup& group = FStorage.BlinkingGroup;
    if (!(FCurListContext->ChangeFlags & PLC_BLINKSET)) {
      for (TPaintCmd* command : group.Cmds) command->ToggleBlink();
      repaint = !group.Cmds.empty();
    } else {
      // Noted before the group is cleared: commands that stop blinking need a repaint even if no
      // new ones are found.
      repaint = !group.Cmds.empty();
      for (TPaintCmd* command : group.Cmds) command->SetBlink(false);
      group.Cmds.clear();
      for (const TUnitItemIdent& ident : FBlinkIdents) {
        TPaintCmdsGroup* item = FStorage.FindItemGroup(ident.GetWord());
        if (!item) continue;
        for (TPaintCmd* command : item->Cmds) {
          command->SetBlink(true);
          group.Cmds.push_back(command);
        }
        repaint = repaint || !item->Cmds.empty();
      }
      FCurListContext->ChangeFlags &= ~PLC_BLINKSET;
    }
  }
  if (repaint) DoRepaint();
}

// ---- colours

void TQRBUnitPainter::SetCmdFlagBrushColor(std::uint32_t flag, std::uint32_t color) {
  UP_LOCK("SetCmdFlagBrushColor", true);
  FFormatters.SetFlagBrushColor(flag, color);
}

void TQRBUnitPainter::SetCmdFlagPenColor(std::uint32_t flag, std::uint32_t color) {
  UP_LOCK("SetCmdFlagPenColor", true);
  FFormatters.SetFlagPenColor(flag, color);
}

std::int32_t TQRBUnitPainter::SetFormatter(std::uint32_t penColor, std::uint32_t brushColor) {
  UP_LOCK("SetFormatter", true);
  return FFormatters.AddFormatter(penColor, brushColor);
}

void TQRBUnitPainter::SetPCmdFmtrSelectors(const std::vector<TUPFormatterIS>& selectors) {
  UP_LOCK("SetPCmdFmtrSelectors", true);
  FFormatterSelectors = selectors;
  FCurListContext->ChangeFlags |= PLC_FORMATTERS;
  DoRepaint();
}

void TQRBUnitPainter::ResetPCmdFmtrSelectors() {
  bool emptied = false;
  {
    UP_LOCK("ResetPCmdFmtrSelectors", true);
    if (!FFormatterSelectors.empty()) {
      FFormatterSelectors.clear();
      FCurListContext->ChangeFlags |= PLC_FORMATTERS;
      emptied = true;
    }
  }
  // The repaint is asked for after the lock's block has ended, and only if there were selectors to
  // drop.
  if (emptied) DoRepaint();
}

// ---- register action

void TQRBUnitPainter::SetRegisterAction(bool on) {
  {
    UP_LOCK("SetRegisterAction", false);
    if (FRegisterAction == on) return;
  }
  UP_LOCK("SetRegisterAction", true);
  FRegisterAction = on;
}

bool TQRBUnitPainter::GetRegisterAction() {
  UP_LOCK("GetRegisterAction", false);
  return FRegisterAction;
}

// ---- commands client

void TQRBUnitPainter::EndCmdsUpdate(TQRBUnitPainter*) {
  for (TQrbUPDataNode& node : FDataNodes) node.Flags &= ~UPDN_NEW;
  FCollectingNodes = false;
}

// Gives the command a data node and returns its position in FDataNodes, or -1 if the command is
// null, outside the selectable categories or not accepted by OnLinkedNodeInit.
std::int32_t TQRBUnitPainter::AddCmd(TPaintCmd* command) {
  if (FShowKind != UPSK_NOTHING && !FCollectingNodes) return -1;
  if (!command || !(command->Category & FSelectableTypes)) return -1;
  TQrbUPDataNode node(*command);
  node.LinkedCmd = command;
  node.UserData = nullptr;
  node.Index = static_cast<std::int32_t>(FDataNodes.size());
  node.Flags = UPDN_NEW | UPDN_LINKED;
  // The callback sees the local node, which is copied into the vector afterwards, so it may fill
  // in fields but must not keep the address.
  if (!OnLinkedNodeInit || !OnLinkedNodeInit(this, &node)) return -1;
  FDataNodes.push_back(node);
  FDataNodes.back().DataNodeIndex = node.Index;
  return node.Index;
}

void TQRBUnitPainter::RemoveCmd(std::int32_t index, TPaintCmd* command) {
  if (FShowKind != UPSK_NOTHING && !FCollectingNodes) return;
  if (index != -1 && index >= 0 && static_cast<std::size_t>(index) < FDataNodes.size()) {
    TQrbUPDataNode& node = FDataNodes[static_cast<std::size_t>(index)];
    if (OnLinkedNodeFree) OnLinkedNodeFree(this, &node);
    // The node is unlinked but stays in the vector, so the indices handed out for later nodes
    // remain valid.
    node.Flags &= ~UPDN_LINKED;
    node.UserData = nullptr;
  }
  // Both selections hold the bare pointer, so it is erased even when the command had no node
  // (index -1).
  FCurListContext->SelectedCmds.erase(command);
  FSelectedCmds.erase(command);
}

// ---- diagnostics and export

void TQRBUnitPainter::DumpPaintCmdsMap(const TPaintCmdsMap& map) {
  std::wstring text = L"DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n";
  std::uint32_t count = 0;
  for (const auto& [key, group] : map) {
    ++count;
    // The break comes before the entry is written, so the first line holds 19 entries and the 20th
    // starts the next.
    if (count % 20 == 0) text += L"\n";
    // The key carries two 16-bit halves: 0x00050012 with three commands prints as "5.18:3; ".
    text += Platform::FormatW(L"%hu.%hu:%u; ", static_cast<std::uint16_t>(key >> 16),
                              static_cast<std::uint16_t>(key & 0xFFFF),
                              static_cast<std::uint32_t>(group.Cmds.size()));
  }
  text += L"\nDumpPaintCmdsMap - END";
  InfoFormatter().PrintMessage(0x406, L"%s", text.c_str());
}

// Builds the view in a storage and a lock of its own, leaving the painter's drawing alone. Both
// are gone on return, so the visitor must not hold on to anything inside them.
void TQRBUnitPainter::VisitUnitHWView(Bo_ns::IBlockObject* unit, std::uint32_t viewTypeID,
                                      TPaintCmdPersistProvIntf* visitor) {
  if (!unit || !visitor) return;
  TPaintCmdStorage storage;
  Qrbutil_ns::TQRBSyncObject lock;
  Mpd_ns::IIOUnit* ioUnit = dynamic_cast<Mpd_ns::IIOUnit*>(unit);
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  TEmbedViewContext context(&storage, db, viewTypeID, std::wstring(), &lock);
  context.Visitor = visitor;
  if (!ioUnit || !Bo_ns::IBlockObject::IsBlockObject(unit, "TQRBUnitPainter::VisitUnitHWView")) return;
  Hwinfo_ns::IUnitPortManager* ports = ioUnit->AsUnitPortManager();
  // Without a database or a port manager the part stays null and the view is still embedded.
  Hwinfo_ns::IHWPartInfo* part = db && ports ? db->GetPartInfo(ports->GetTypeID()) : nullptr;
  const TUnitItemIdent ident(ports ? static_cast<std::uint8_t>(ports->GetDeviceNumber()) : 0,
                             static_cast<std::uint16_t>(unit->GetID()), 0);
  context.Ident = ident;
  // The calls with 1 and 4 bracket the walk; once the first is made, the last always follows
  // unless something throws.
  visitor->VisitView(nullptr, nullptr, nullptr, nullptr, 1, {0, 0});
  EmbedView(context, unit, part, nullptr, ident, 0, ident, 0, 0);
  visitor->VisitView(nullptr, nullptr, nullptr, nullptr, 4, {0, 0});
}

}  // namespace Unitpainter_ns
