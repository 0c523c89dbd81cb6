// The part view of the unit painter: a part (and the unit built from it) becomes paint
// commands, with the views of sub-units and mounted modules embedded at their ports and the
// part's keys, displays and encoders added, each filed into the storage.
#include <cmath>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitpainter_ns {

using Mpd_ns::TUnitItemIdent;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

namespace {

// Set in a command's options when the unit at its port is to be drawn in place. EmbedSubUnit and
// the port filter in EmbedView both look at it.
constexpr std::uint32_t kEmbedPortOption = 0x80000000u;
// A condition that evaluates to this counts as not fulfilled, just like 0.
constexpr std::int32_t kInvalidValue = 0x7FFFFFFF;

// Gives null for a null object as well as for one that is no IO unit, so callers need a single
// test for both.
Mpd_ns::IIOUnit* AsIOUnit(Bo_ns::IBlockObject* unit) { return dynamic_cast<Mpd_ns::IIOUnit*>(unit); }

// Only the low 16 bits of the ID are kept, as wide as the result type. No unit gives 0, the number
// used for parts shown without one.
std::uint16_t UnitNumber(Mpd_ns::IIOUnit* unit) {
  Bo_ns::IBlockObject* object = unit ? unit->AsMPO()->AsBO() : nullptr;
  return object ? static_cast<std::uint16_t>(object->GetID()) : 0;
}

// Cut to one byte; 0 stands for no unit or one without a port manager.
std::uint8_t DeviceByte(Mpd_ns::IIOUnit* unit) {
  Hwinfo_ns::IUnitPortManager* ports = unit ? unit->AsUnitPortManager() : nullptr;
  return ports ? static_cast<std::uint8_t>(ports->GetDeviceNumber()) : 0;
}

Bo_ns::IQRBPropertyManager* HWPropsOf(Hwinfo_ns::IHWInfo* info) {
  return info ? info->GetPropertyManager() : nullptr;
}

// A missing record and a record without properties both read as 0, so callers can chain lookups
// without testing each step.
std::uint32_t PropUInt(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* props = HWPropsOf(info);
  return props ? props->GetPropertyUInt32(name) : 0;
}

// A null combination gives three zeros, which is still different from passing no offsets at all:
// PlaceStdItem chooses the ident by whether offsets are present, not by their values.
TEmbedOffsets OffsetsOf(Hwinfo_ns::IHWPartCombi* combi) {
  TEmbedOffsets offsets;
  Hwinfo_ns::IHWInfo* info = combi ? combi->GetInfo() : nullptr;
  offsets.KeyOffset = PropUInt(info, L"KeyOffset");
  offsets.DisplayOffset = PropUInt(info, L"DisplayOffset");
  offsets.EncoderOffset = PropUInt(info, L"EncoderOffset");
  return offsets;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
std::int32_t Round(float value) { return static_cast<std::int32_t>(std::lround(value)); }

// The part of a unit, or the given part when there is no unit.
Hwinfo_ns::IHWPartInfo* PartOf(Hwinfo_ns::IHWInfoDB* db, Mpd_ns::IIOUnit* unit,
                               Hwinfo_ns::IHWPartInfo* part) {
  // A unit decides by its type, and the part handed in is then ignored, even if the database does
  // not know the type.
  if (unit) return db ? db->GetPartInfo(unit->GetTypeID()) : nullptr;
  return part;
}

std::uint32_t ModeBitsOf(Mpd_ns::IIOUnit* unit, Hwinfo_ns::IHWPartInfo* part) {
  // A real unit has its own mode; a bare part falls back to its default. The bits choose which
  // keys, displays and encoders are listed.
  if (unit) return unit->GetModeBits();
  return part ? part->GetDefaultModeBits() : 0;
}

}  // namespace

bool TQRBUnitPainter::SetPartView(Bo_ns::IBlockObject* unit, Hwinfo_ns::IHWPartInfo* part,
                                  bool autoFit, const Qrbpaint_ns::TQRBPointF& viewPos, float zoom,
                                  std::uint32_t viewTypeID) {
  // Rebuilds the view from nothing: under the lock it resets all state and embeds the root view,
  // then it lets the client finish, and under a second lock it fits the view and restores the
  // selection. The result tells whether the part has the requested view, not whether anything was
  // stored.
  Qrbinfo_ns::TQRBFI trace(L"TQRBUnitPainter::SetPartView");
  IQRBUnitPainterCmdsClient* client = GetCommandsClient();
  // Opens the client's update outside the lock. The matching EndCmdsUpdate is reached on the
  // normal path even when there is nothing to show.
  if (client) client->BeginCmdsUpdate(this);
  bool result = false;
  {
    TBAutoLock lock(&FLock, true, __FILE__ ":SetPartView");
    // Asks the next RenderPass to collect hit areas for the commands created below.
    FRegisterAction = true;
    Mpd_ns::IIOUnit* ioUnit = AsIOUnit(unit);
    // An object that is no IO unit does not count as a unit; the part then decides.
    FShowKind = ioUnit ? UPSK_UNIT : (part ? UPSK_PART : UPSK_NOTHING);
    FDiagramRect = {};
    FViewPos = viewPos;
    FZoom = zoom;
    FViewTypeID = 0;
    // These may point at commands that the Clear below removes. They go to the empty command and
    // not to null, because RenderPass reads through them untested.
    FMovingCmd = FHighlightedCmd = &EmptyPaintCmd();
    FListUnit = nullptr;
    FListPart = nullptr;

    FStorage.Clear();
    // The hit areas point at the commands just let go: the next pass collects new ones.
    FCellActions.reset();
    // The root context is a member and is used again for each view, so counter, depth and the
    // logged mark of the last view have to be reset.
    FRootEmbedView.Ident = TUnitItemIdent();
    FRootEmbedView.CmdCounter = 0;
    FRootEmbedView.Visitor = nullptr;
    FRootEmbedView.Scale = 1.0;
    FRootEmbedView.Depth = 0;
    FRootEmbedView.DepthLogged = false;
    FRootEmbedView.IFTypeFilter = IFTypeFilter;
    FRootEmbedView.DataBase = FDataBase;

    FCmdMoveKind = FDefaultCmdMoveKind = ioUnit ? 4 : 1;
    SetSelectedCmd(nullptr);
    SetDestDragged(nullptr);
    SetSrcDraggedPart(0);

    if (ioUnit) {
      FListUnit = unit;
      // Port 0 stands for the unit itself. The same device and unit numbers form the key of its
      // owner group.
      FRootEmbedView.Ident = TUnitItemIdent(DeviceByte(ioUnit), UnitNumber(ioUnit), 0);
      // The unit's type overrides the part the caller passed. Without a database there is no part,
      // and the view stays empty.
      part = FDataBase ? FDataBase->GetPartInfo(ioUnit->GetTypeID()) : nullptr;
    } else {
      // An object of another kind is dropped, so everything below treats the call as one for a
      // bare part.
      unit = nullptr;
    }
    if (client) client->ClearCmds(this);

    if (!part) {
      FShowKind = UPSK_NOTHING;
    } else {
      Hwinfo_ns::IHWPartView* view = part->GetView(viewTypeID);
      // Created before anything is embedded, so the root's group exists ahead of the groups of the
      // units it carries, and it is there to take the bounds.
      TPaintCmdsGroup* owner = FStorage.GetOrAddOwnerGroup(FRootEmbedView.Ident, unit);
      FListPart = part;
      if (view) {
        result = true;
        Bo_ns::IQRBPropertyManager* props = HWPropsOf(view->GetInfo());
        // A view without these properties has an empty diagram rectangle, which also keeps the
        // scroll bars hidden.
        FDiagramRect = {0, 0, props ? props->GetPropertyInt32(L"BBoxWidth") : 0,
                        props ? props->GetPropertyInt32(L"BBoxHeight") : 0};
        owner->Bounds = FDiagramRect;
      }
      // Fitting and centring are the view geometry's; the bit is what they follow.
      if (autoFit) FActivePainterModes |= upeAutoFit;
      else FActivePainterModes &= ~upeAutoFit;
      FViewTypeID = viewTypeID;
      FRootEmbedView.ViewID = viewTypeID;
      const TUnitItemIdent root(FRootEmbedView.Ident.device, FRootEmbedView.Ident.unit, 0);
      // Called even without a view: the part's keys, displays and encoders are still added then.
      // The null offsets mark the root, whose items are numbered under its own ident.
      EmbedView(FRootEmbedView, unit, part, nullptr, root, 0, root, 0, 0);
      DumpPaintCmdsMap(FStorage.ByEmbedKey);
    }
    FListReapplyFormatters = true;
  }
  if (client) client->EndCmdsUpdate(this);
  {
    // Locked again because the client was called in between without the lock. The mode bits are
    // therefore read afresh below.
    TBAutoLock lock(&FLock, true, __FILE__ ":SetPartView");
    UpdateViewSize(FScreenScale * FZoom);
    // Fitting comes before centring, since centring depends on the zoom the fit may have changed.
    if (FActivePainterModes & upeAutoFit) FitViewToDiagram(true);
    if (FActivePainterModes & upeAutoCenter) CenterView();
    // Commands whose data node the owner marked selected are selected again.
    for (TQrbUPDataNode& node : FDataNodes)
      if ((node.Flags & (UPDN_SELECTED | UPDN_LINKED)) == (UPDN_SELECTED | UPDN_LINKED) &&
          node.LinkedCmd)
        FSelectedCmds.insert(node.LinkedCmd);
    StartBlink();
  }
  // Requested after the lock is released, with the view complete.
  DoRepaint();
  InfoFormatter().PrintMessage(0x405, L"UP::SetPartView - done.");
  return result;
}

void TQRBUnitPainter::EmbedView(TEmbedViewContext& context, Bo_ns::IBlockObject* unit,
                                Hwinfo_ns::IHWPartInfo* part, const TEmbedOffsets* offsets,
                                const TUnitItemIdent& embedIdent, std::uint16_t embedPort,
                                const TUnitItemIdent& ownIdent, std::int32_t x, std::int32_t y) {
  // Units can refer to each other through their ports, so the nesting needs an end. The message
  // appears once per SetPartView, not for each branch that gets too deep.
  if (context.Depth >= kMaxEmbedDepth) {
    if (!context.DepthLogged)
      InfoFormatter().PrintMessage(
          0x402, L"UP::EmbedView - views nest deeper than %u levels: part-type(%u) not drawn",
          kMaxEmbedDepth, part ? part->GetTypeID() : 0);
    context.DepthLogged = true;
    return;
  }
  // One context serves the whole recursion. Without saving and restoring, the commands that follow
  // an embedded unit would carry that unit as their owner. The counter is left out on purpose: it
  // runs on, so draw orders stay unique across the tree.
  const std::uint32_t savedViewID = context.ViewID;
  TPaintCmdPersistProvIntf* const savedVisitor = context.Visitor;
  const TUnitItemIdent savedIdent = context.Ident;
  ++context.Depth;
  // From here on the commands belong to the view being embedded.
  context.Ident = ownIdent;

  Hwinfo_ns::IHWInfoDB* db = context.DataBase;
  Mpd_ns::IIOUnit* ioUnit = AsIOUnit(unit);
  // A drawn unit's commands form its owner group, which knows the unit.
  if (ioUnit && context.Storage) context.Storage->GetOrAddOwnerGroup(ownIdent, unit);
  part = PartOf(db, ioUnit, part);
  // The view type of the root applies at every level; a sub-unit whose part lacks it shows only
  // its controls.
  Hwinfo_ns::IHWPartView* view = part ? part->GetView(context.ViewID) : nullptr;
  bool showControls = true;
  const Qrbpaint_ns::TQRBPoint position{x, y};
  if (!view) {
    std::wstring name;
    if (part) name = part->GetHWInfo()->GetClassName();
    InfoFormatter().PrintMessage(0x405, L"EmbedView - got NO view(%u) for this part-type(%u) name(%s)",
                                 context.ViewID, part ? part->GetTypeID() : 0, name.c_str());
  } else {
    // The visitor is told of the view before its commands with 1 and after them and the controls
    // with 4. Both calls need a view, so they stay paired.
    if (context.Visitor) context.Visitor->VisitView(view, part, unit, offsets, 1, position);
    Bo_ns::IQRBPropertyManager* viewProps = HWPropsOf(view->GetInfo());
    // Asked for first, so that a missing property leaves the controls visible instead of reading
    // as false.
    if (viewProps && viewProps->HasProperty(L"ShowControls", false))
      showControls = viewProps->GetPropertyBool(L"ShowControls");
    Bo_ns::TObjectsList commands(this, L"UP_EMBDVW_SBCMDS");
    if (db) db->ListViewPaintCmds(view, commands, ioUnit ? ioUnit->AsUnitPortManager() : nullptr);
    // Conditions are evaluated against the unit. For a bare part this is null.
    auto* evalContext = dynamic_cast<Bo_ns::IQRBClass*>(unit);
    const std::uint16_t unitNumber = UnitNumber(ioUnit);
    const std::uint8_t device = DeviceByte(ioUnit);
    for (std::uint32_t i = 0; i < commands.Count(); ++i) {
      Hwinfo_ns::IHWInfo* info = commands.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      auto* hwCmd = dynamic_cast<Hwinfo_ns::IHWPaintCmd*>(info);
      if (!hwCmd) continue;
      Bo_ns::IQRBPropertyManager* props = HWPropsOf(info);
      const std::wstring condition =
          props ? props->GetPropertyValueText(L"Condition", 0, std::wstring()) : std::wstring();
      if (!condition.empty()) {
        const std::int32_t value =
            Hwinfo_ns::TStringParser::Evaluate(evalContext, condition, std::wstring(), 0);
        // A command is dropped both when its condition is false and when it has no valid result. A
        // command without a condition is always kept.
        if (value == 0 || value == kInvalidValue) continue;
      }
      // A local copy of the database's command, so the moving and numbering below leaves the
      // part's definition unchanged.
      TPaintCmd command(hwCmd);
      command.Move(x, y);
      command.OwnerIdent = context.Ident;
      command.EmbedIdent = embedIdent;
      command.EmbedPort = embedPort;
      command.Scale(static_cast<float>(context.Scale), static_cast<float>(context.Scale));
      // Taken before a missing port is filled in further down: the filter is about a port the
      // command names itself.
      const std::uint16_t port = command.ItemIdent.port;
      // Only ports meant for embedding are filtered. A rejected one loses the command and also the
      // unit that would be drawn there.
      if (ioUnit && port != 0 && (command.Options & kEmbedPortOption) &&
          !CheckPortFilter(context, port, unit))
        continue;
      // An embedded view replaces the command that marked its place; only PCK_SENS stays in
      // addition. If nothing was embedded, a PCK_NOCMD is dropped because it has nothing to draw.
      if (EmbedSubUnit(context, command, part, x, y, unit)) {
        if (command.Command != PCK_SENS) continue;
      } else if (command.Command == PCK_NOCMD) {
        continue;
      }
      // Counted after the embedding. If the embedded view ended at 40, a PCK_SENS kept here gets
      // 41 and lies above it.
      command.DrawOrder = static_cast<std::int32_t>(++context.CmdCounter);
      command.ItemIdent.unit = unitNumber;
      command.ItemIdent.device = device;
      // A command without a port stands for the place its unit is mounted at. At the root that is
      // 0, so it stays without one.
      if (command.ItemIdent.port == 0) command.ItemIdent.port = embedPort;
      // Before storing, so that the visitor's changes get into the stored command. VisitCmd below
      // receives the stored one and not this local copy.
      if (ioUnit && context.Visitor) context.Visitor->PrepareCmd(&command);
      TPaintCmd* stored = context.Storage->StoreCmd(ownIdent.GetWord(), command, true);
      if (context.Visitor) context.Visitor->VisitCmd(view, unit, stored, offsets, 0);
    }
  }
  // Controls come after the view's own commands and so are drawn over them. The counter is passed
  // by reference and moves on with each item.
  if (showControls) {
    AddStdKeys(context, part, unit, offsets, context.CmdCounter, x, y, embedIdent, ownIdent);
    AddStdDisplays(context, part, unit, offsets, context.CmdCounter, x, y, embedIdent, ownIdent);
    AddStdEncoders(context, part, unit, offsets, context.CmdCounter, x, y, embedIdent, ownIdent);
  }
  if (view && context.Visitor) context.Visitor->VisitView(view, part, unit, offsets, 4, position);
  // Gives the caller its own view, visitor and ident back; the depth has to go down on the same
  // path that raised it.
  context.ViewID = savedViewID;
  context.Visitor = savedVisitor;
  context.Ident = savedIdent;
  --context.Depth;
}

bool TQRBUnitPainter::EmbedSubUnit(TEmbedViewContext& context, TPaintCmd& command,
                                   Hwinfo_ns::IHWPartInfo* part, std::int32_t, std::int32_t,
                                   Bo_ns::IBlockObject* unit) {
  // Tries to draw a view at the command's port and tells whether it did. With a unit it asks for
  // what is really connected or mounted there; for a bare part it asks the database which sub-part
  // belongs to the port.
  Hwinfo_ns::IHWInfoDB* db = context.DataBase;
  Hwinfo_ns::IHWPartView* view = part ? part->GetView(context.ViewID) : nullptr;
  const std::uint16_t port = command.ItemIdent.port;
  // The command has been moved and scaled already, so this is a position in the whole diagram. A
  // port at 20 in a view placed at 100 embeds at 120, which is why the offsets passed in are not
  // needed.
  const std::int32_t atX = Round(command.X1);
  const std::int32_t atY = Round(command.Y1);
  if (Mpd_ns::IIOUnit* ioUnit = AsIOUnit(unit)) {
    // Filled in even when nothing gets embedded afterwards.
    command.ItemIdent.unit = UnitNumber(ioUnit);
    command.ItemIdent.device = DeviceByte(ioUnit);
    // Only a port that is marked for embedding shows the unit there: a module's own mount port
    // leads back to its frame, which would embed the frame into its own module without end.
    if (port == 0 || !(command.Options & kEmbedPortOption)) return false;
    std::uint32_t peerPort = 0;
    Mpd_ns::IIOUnit* sub = ioUnit->GetPeerAtPort(port, peerPort);
    // A connected peer takes precedence over a unit mounted directly at the port.
    if (!sub) sub = ioUnit->GetUnitAtPort(port);
    if (!sub) return false;
    TEmbedOffsets offsets;
    const TEmbedOffsets* given = nullptr;
    // Only a child of this unit continues its numbering and gets offsets. A mere peer gets none,
    // so its items are numbered under its own ident.
    if (sub->GetParentUnit() == ioUnit) {
      const std::uint16_t number = sub->GetChildId();
      // A hidden sub-unit counts as not embedded, so the caller may still draw the command itself.
      if (view && view->IsSubPartHidden(number)) return false;
      offsets = OffsetsOf(db ? db->GetSubPart(part, number, ioUnit->GetModeBits()) : nullptr);
      given = &offsets;
    }
    // Identifies the far side of the connection and is also the ident under which the embedded
    // commands are filed.
    command.RemoteIdent =
        TUnitItemIdent(DeviceByte(sub), UnitNumber(sub), static_cast<std::uint16_t>(peerPort));
    // No part is passed because EmbedView finds it by the unit's type. The command's ident tells
    // the embedded view which port holds it.
    EmbedView(context, sub->AsMPO()->AsBO(), nullptr, given, command.ItemIdent,
              command.RemoteIdent.port, command.RemoteIdent, atX, atY);
    return true;
  }
  // Without a unit there are no connections to follow, so the embedding option is not asked for
  // here.
  if (port == 0 || !db || !part) return false;
  Hwinfo_ns::IHWPartCombi* combi = db->GetSubPartByPort2ID(part, 0xFFFFFFFFu, port);
  if (!combi) return false;
  Hwinfo_ns::IHWInfo* info = combi->GetInfo();
  Hwinfo_ns::IHWPartInfo* subPart = db->GetPartInfo(PropUInt(info, L"TypeID"));
  Bo_ns::IBlockObject* combiObject = info ? info->GetBlockObject() : nullptr;
  // The sub-part's number is the ID of its combination's object, or 0 without one; the view's list
  // of hidden sub-parts uses these numbers.
  const auto number = static_cast<int>(combiObject ? combiObject->GetID() : 0);
  if (view && view->IsSubPartHidden(number)) return false;
  // A combination whose type the database does not know leaves the port empty.
  if (!subPart) return false;
  const TEmbedOffsets offsets = OffsetsOf(combi);
  // There is no unit or device to name, so the port alone tells the sub-parts apart.
  const TUnitItemIdent own(0, 0, port);
  EmbedView(context, nullptr, subPart, &offsets, command.ItemIdent, port, own, atX, atY);
  return true;
}

bool TQRBUnitPainter::CheckPortFilter(TEmbedViewContext& context, std::uint32_t port,
                                      Bo_ns::IBlockObject* unit) {
  // No filter lets each port through. With a filter set, a port without an interface is rejected.
  if (context.IFTypeFilter.empty()) return true;
  Mpd_ns::IIOUnit* ioUnit = AsIOUnit(unit);
  Hwinfo_ns::IHWInterface* interface = ioUnit ? ioUnit->GetInterfaceAtPort(port) : nullptr;
  return interface &&
         interface->AcceptsPortType(context.IFTypeFilter, ioUnit->AsUnitPortManager(), nullptr);
}

namespace {

// Steps shared by the three kinds of standard items: position, owner, order, ident, storage.
void PlaceStdItem(TEmbedViewContext& context, TPaintCmd& command, const TEmbedOffsets* offsets,
                  std::uint32_t counter, std::int32_t x, std::int32_t y,
                  const TUnitItemIdent& embedIdent, const TUnitItemIdent& ownIdent) {
  // Coordinates of a standard item are relative to its part, so the place of the embedded view is
  // added.
  command.Move(x, y);
  command.OwnerIdent = context.Ident;
  command.EmbedIdent = embedIdent;
  // Added to the order the command already has, not assigned, so a base order given by the
  // constructor is kept.
  command.DrawOrder += static_cast<std::int32_t>(counter);
  // Port 0 means the item has no number, so there is nothing to relate to a unit.
  if (command.ItemIdent.port != 0) {
    // Inside a sub-unit the item numbers continue those of the unit that holds it.
    const TUnitItemIdent& from = offsets ? embedIdent : ownIdent;
    command.ItemIdent.unit = from.unit;
    command.ItemIdent.device = from.device;
  }
}

void StoreStdItem(TEmbedViewContext& context, TPaintCmd& command, Bo_ns::IBlockObject* unit,
                  const TEmbedOffsets* offsets, const TUnitItemIdent& ownIdent) {
  TPaintCmd* stored = context.Storage->StoreCmd(ownIdent.GetWord(), command, true);
  // The view is null because the item comes from the part's lists, not from a view's commands.
  if (context.Visitor) context.Visitor->VisitCmd(nullptr, unit, stored, offsets, 0);
}

void SetKeyPicture(TKeyDrawInfo& info, Hwinfo_ns::IHWInfoDB* db, const wchar_t* name) {
  // Only sets the source. PrepareCmdPaint fetches the bitmap later, when the size in pixels is
  // known.
  Hwinfo_ns::IHWInfoRoot* root = db ? db->GetDSRoot() : nullptr;
  Hwinfo_ns::IHWMetafiles* pictures = root ? root->GetMetafiles() : nullptr;
  // A store without the picture leaves the key as it is.
  if (!pictures || !pictures->GetMetafile(name)) return;
  // A bitmap from the former source has to go, because PrepareCmdPaint fetches a new one only when
  // none is present.
  info.Bitmaps.ReleaseBitmap();
  info.Bitmaps.Source = TKeyBitmapSource(name, pictures);
}

}  // namespace

// The key object that a Key command stands for: the unit's own, or its holder's when the key
// numbers continue a parent's.
Mpd_ns::IKey* KeyObjectOf(Mpd_ns::IIOUnit* unit, const TUnitItemIdent& item) {
  if (!unit) return nullptr;
  Mpd_ns::IIOUnit* owner = unit;
  // If the numbers differ, the parent is tried first and then the units below. With unit 7 in unit
  // 3, an item with unit 3 is looked up at the parent. The port of the ident serves as the key's
  // number.
  if (item.unit != UnitNumber(unit)) {
    Mpd_ns::IIOUnit* parent = unit->GetParentUnit();
    owner = parent && UnitNumber(parent) == item.unit ? parent : unit->FindSubUnitOrComponent(item.unit);
  }
  return owner ? owner->GetKeyByID(item.port) : nullptr;
}

void TQRBUnitPainter::AddStdKeys(TEmbedViewContext& context, Hwinfo_ns::IHWPartInfo* part,
                                 Bo_ns::IBlockObject* unit, const TEmbedOffsets* offsets,
                                 std::uint32_t& counter, std::int32_t x, std::int32_t y,
                                 const TUnitItemIdent& embedIdent, const TUnitItemIdent& ownIdent) {
  Hwinfo_ns::IHWInfoDB* db = context.DataBase;
  // Without a database or part there are no lists to read, so no keys are added.
  if (!db || !part) return;
  Mpd_ns::IIOUnit* ioUnit = AsIOUnit(unit);
  Bo_ns::TObjectsList keys(this, L"UP_STKEYS_L");
  db->ListKeyInfos(part, ModeBitsOf(ioUnit, part), keys);
  Bo_ns::IQRBPropertyManager* unitProps = ioUnit ? ioUnit->AsMPO()->AsPM() : nullptr;
  // Read once before the loop, as it applies to all keys of the unit.
  const bool backpress = unitProps && unitProps->HasProperty(L"EnableBackpress", false) &&
                         unitProps->GetPropertyBool(L"EnableBackpress");
  for (std::uint32_t i = 0; i < keys.Count(); ++i) {
    auto* key = dynamic_cast<Hwinfo_ns::IHWKey*>(keys.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>());
    // Skipped before counting, so an unusable entry leaves no gap in the draw order.
    if (!key) continue;
    // This is the context's own counter, so displays, encoders and later views continue from here.
    ++counter;
    // The offset goes in as it is, while displays and encoders add 1 to theirs. The three calls
    // look alike but are not interchangeable.
    TPaintCmd command(key, offsets ? offsets->KeyOffset : 0);
    // Used without a test: a command built from a key must bring its key data along.
    TKeyDrawInfo& info = *command.GetKeyDrawInfo();
    // The low byte of the options is the key type, by which the geometry is looked up.
    ReadKeyTypeGeometry(command.Options & 0xFF, db, info);
    // Has to come before the key object is looked up, since that goes by the unit number set here.
    PlaceStdItem(context, command, offsets, counter, x, y, embedIdent, ownIdent);
    if (ioUnit) {
      if (backpress) SetKeyPicture(info, db, L"./xml/wmf/backpress_a.emf");
      // A key the unit does not know keeps the look of its part and gets no label. A bare part has
      // no key objects at all.
      if (Mpd_ns::IKey* object = KeyObjectOf(ioUnit, command.ItemIdent)) {
        Bo_ns::IQRBPropertyManager* keyProps = object->AsMPO()->AsPM();
        ReadKeyFontOptions(keyProps, info.FontStyle, info.FontPoints, L"FontOptions");
        info.Text.SetText(keyProps ? keyProps->GetPropertyValueText(L"Label", 0, std::wstring())
                                   : std::wstring(),
                          L'\\');
      }
    }
    // Comes last, so this dark grey replaces a key colour set by any step before it.
    if (info.Flags & 1) info.KeyColor = 0xFF404040;
    StoreStdItem(context, command, unit, offsets, ownIdent);
  }
}

void TQRBUnitPainter::AddStdDisplays(TEmbedViewContext& context, Hwinfo_ns::IHWPartInfo* part,
                                     Bo_ns::IBlockObject* unit, const TEmbedOffsets* offsets,
                                     std::uint32_t& counter, std::int32_t x, std::int32_t y,
                                     const TUnitItemIdent& embedIdent,
                                     const TUnitItemIdent& ownIdent) {
  Hwinfo_ns::IHWInfoDB* db = context.DataBase;
  if (!db || !part) return;
  Bo_ns::TObjectsList displays(this, L"UP_STDSPLS_L");
  // Displays differ from keys in having no object to look up: position, number and order are all
  // they need.
  db->ListDisplayInfos(part, ModeBitsOf(AsIOUnit(unit), part), displays);
  for (std::uint32_t i = 0; i < displays.Count(); ++i) {
    auto* display =
        dynamic_cast<Hwinfo_ns::IHWDisplay*>(displays.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>());
    if (!display) continue;
    ++counter;
    // Without offsets this passes 1, with an offset of 4 it passes 5.
    TPaintCmd command(display, (offsets ? offsets->DisplayOffset : 0) + 1);
    PlaceStdItem(context, command, offsets, counter, x, y, embedIdent, ownIdent);
    StoreStdItem(context, command, unit, offsets, ownIdent);
  }
}

void TQRBUnitPainter::AddStdEncoders(TEmbedViewContext& context, Hwinfo_ns::IHWPartInfo* part,
                                     Bo_ns::IBlockObject* unit, const TEmbedOffsets* offsets,
                                     std::uint32_t& counter, std::int32_t x, std::int32_t y,
                                     const TUnitItemIdent& embedIdent,
                                     const TUnitItemIdent& ownIdent) {
  Hwinfo_ns::IHWInfoDB* db = context.DataBase;
  if (!db || !part) return;
  Bo_ns::TObjectsList encoders(this, L"UP_STENCDS_L");
  // The same path as for displays, apart from the style test below.
  db->ListEncoderInfos(part, ModeBitsOf(AsIOUnit(unit), part), encoders);
  for (std::uint32_t i = 0; i < encoders.Count(); ++i) {
    Hwinfo_ns::IHWInfo* info = encoders.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    auto* encoder = dynamic_cast<Hwinfo_ns::IHWEncoder*>(info);
    if (!encoder) continue;
    // Encoders of this style are not drawn. The test stands before the counter, so they use up no
    // draw order.
    if (HWPropsOf(info) && HWPropsOf(info)->GetPropertyUInt8(L"Style") == 100) continue;
    ++counter;
    // Counted like the displays, with the 1 added to the offset.
    TPaintCmd command(encoder, (offsets ? offsets->EncoderOffset : 0) + 1);
    PlaceStdItem(context, command, offsets, counter, x, y, embedIdent, ownIdent);
    StoreStdItem(context, command, unit, offsets, ownIdent);
  }
}

TPaintCmd* TQRBUnitPainter::AddRectCmd(TPaintCmdStorage& storage, const Qrbpaint_ns::TQRBRect& rect,
                                       std::uint32_t fillColor,
                                       const Qrbpaint_ns::TQRBPointF& rotationCenter, float angle,
                                       std::int32_t storageKind, std::int32_t drawOrder,
                                       const TUnitItemIdent& item, std::uint32_t category,
                                       std::uint32_t penColor) {
  // Builds the command locally and files a copy; the pointer returned refers to the stored one and
  // lasts only until that storage is cleared.
  TPaintCmd command(category);
  command.SetCommand(PCK_RECT);
  command.X1 = static_cast<float>(rect.left);
  command.Y1 = static_cast<float>(rect.top);
  // Commands store a width and a height, not the far corner: the rectangle (10, 20, 110, 60)
  // becomes 10, 20, 100, 40.
  command.X2 = static_cast<float>(rect.right - rect.left);
  command.Y2 = static_cast<float>(rect.bottom - rect.top);
  command.BColor = fillColor;
  command.PColor = penColor;
  command.Angle = angle;
  command.RotationCenter = rotationCenter;
  command.DrawOrder = drawOrder;
  command.ItemIdent = item;
  command.Category = category;
  // Kind 2 goes to the tools, which are drawn over everything and removed at the start of the next
  // screen pass. Any other kind is filed permanently in the group of the item's ident.
  if (storageKind == 2) return storage.StoreToolCmd(command);
  return storage.StoreCmd(item.GetWord(), command, true);
}

}  // namespace Unitpainter_ns
