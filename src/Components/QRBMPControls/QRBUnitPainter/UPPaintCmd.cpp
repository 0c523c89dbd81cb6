/*
 * Turns key, display, encoder and paint command objects of the hardware database into drawing
 * commands and keeps their look and drawing resources. The constructors that read such an object
 * fill the fields first and then run InitByKind, which takes category and draw order from the
 * kKinds table; Scale and InitPaintData consult the same table later. The state setters only
 * record flags in StateFlags and ChangeFlags, while the colours change when ApplyFormatter copies
 * a pair out of TUPCmdFormatters. Pen and brush belong to the command, but a picture may belong to
 * Source, which must then stay valid until FreeCache has handed the picture back.
 */
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"

#include <QBrush>
#include <QPen>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "HWDB/XMLParser/Parts/HWGraphics.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitpainter_ns {

using Qrbinfo_ns::InfoFormatter;

namespace {

// Tells Scale which points to multiply: First takes X1 and Y1 alone, Both takes X2 and Y2 as well.
enum class TScaleKind { None, Both, First };

struct TKindRow {
  // What InitByKind sets: a category (0 none) or a draw order (kDrawOrderNone none).
  std::uint32_t category;
  std::int32_t drawOrder;
  TScaleKind scale;
  // InitPaintData: -1 logs, 0 nothing, n sizes the paint data to n.
  std::int32_t paintData;
};

// Marks a row that leaves DrawOrder as it was. Zero can't serve for this, because it is a real
// order, used by Line and Text among others.
constexpr std::int32_t kNoOrder = -1000;

// Codes 0 to 28; 29-99 and 100 are handled apart.
constexpr TKindRow kKinds[29] = {
    {0, kNoOrder, TScaleKind::None, -1},                   // 0 NoCmd
    {PCT_DRAWING, kNoOrder, TScaleKind::Both, 0},          // 1 Sens
    {PCT_DRAWING, kNoOrder, TScaleKind::Both, 0},          // 2 Rect
    {0, 0, TScaleKind::Both, 0},                           // 3 Line
    {PCT_DRAWING, kNoOrder, TScaleKind::Both, 0},          // 4 Elipse
    {PCT_DRAWING, kNoOrder, TScaleKind::Both, 0},          // 5 Slot
    {0, 0, TScaleKind::Both, 0},                           // 6 Hole
    {0, 0, TScaleKind::Both, 0},                           // 7 Screw
    {PCT_DRAWING, kNoOrder, TScaleKind::Both, 0},          // 8 Bnc
    {PCT_DRAWING, kNoOrder, TScaleKind::None, 0},          // 9 RJ45
    {PCT_DRAWING, kNoOrder, TScaleKind::None, 0},          // 10 Madi
    {0, 1000, TScaleKind::None, 0},                        // 11 Key
    {0, 1000, TScaleKind::None, 0},                        // 12 Display
    {PCT_DRAWING, kNoOrder, TScaleKind::Both, 0},          // 13 Speaker
    {0, 0, TScaleKind::None, 0},                           // 14 Text
    {0, 1000, TScaleKind::None, 0},                        // 15 Encoder
    {PCT_DRAWING, kNoOrder, TScaleKind::None, 0},          // 16 XLR3
    {PCT_DRAWING, kNoOrder, TScaleKind::None, 0},          // 17 XLR4
    {PCT_CONNECTOR, kNoOrder, TScaleKind::First, 0},       // 18 Connector
    {PCT_DRAWING, kNoOrder, TScaleKind::Both, 0},          // 19 TFT
    {0, 0, TScaleKind::None, 0},                           // 20 ToolLine
    {0, 0, TScaleKind::None, 0},                           // 21 ToolText
    {PCT_NETCONNECTION, kNoOrder, TScaleKind::None, 2},    // 22 NetConnection
    {PCT_DRAWING, kNoOrder, TScaleKind::Both, 0},          // 23 Image
    {0, 0, TScaleKind::Both, -1},                          // 24 view
    {0, 0, TScaleKind::Both, -1},                          // 25 Fader
    {0, 0, TScaleKind::Both, -1},                          // 26 TextExport
    {0, 0, TScaleKind::Both, -1},                          // 27 FaderLED
    {0, 0, TScaleKind::Both, -1},                          // 28 FaderLevel
};

// The table ends at 28, so the bound is tested before indexing. Kinds 29 to 99 have no row but
// still scale both points, as 100 does; anything above 100 is left unscaled.
TScaleKind ScaleOf(std::uint32_t kind) {
  if (kind < 29) return kKinds[kind].scale;
  return kind <= PCK_METAFILE ? TScaleKind::Both : TScaleKind::None;
}

Bo_ns::IQRBPropertyManager* PropsOf(Hwinfo_ns::IHWInfo* info) {
  return info ? info->GetPropertyManager() : nullptr;
}

// With no block object the ID is 0, so a command built from a null key, display or encoder gets an
// ident made of its item offset alone.
std::uint32_t IDOf(Hwinfo_ns::IHWInfo* info) {
  Bo_ns::IBlockObject* object = info ? info->GetBlockObject() : nullptr;
  return object ? object->GetID() : 0;
}

}  // namespace

const wchar_t* PaintCmdKindName(std::uint32_t kind) { return Hwinfo_ns::GetPaintCmdName(kind); }

// ---- TUPCmdFormatters

TUPCmdFormatters::TUPCmdFormatters() : entries_(16) {
  using Qrbpaint_ns::BlendColors;
  // Entries 0 to 4 are fixed and their order must match IndexOfFlag. The other 11 of the 16, from
  // kFirstFree on, start unused and are handed out by AddFormatter.
  entries_[0] = {0xFF000000, 0xFFFFFFFF, 1};
  entries_[1] = {BlendColors(0xFF000000, 0xFFFFFFFF, 207), BlendColors(0xFF0080FF, 0xFF00C0FF, 127), 1};
  entries_[2] = {BlendColors(0xFF000000, 0xFFFFFFFF, 207), BlendColors(0xFF0080FF, 0xFF00C0FF, 7), 1};
  entries_[3] = {BlendColors(0xFF0000FF, 0xFF0080FF, 207), BlendColors(0xFF0000FF, 0xFF0080FF, 127), 1};
  entries_[4] = {BlendColors(0xFFFF0000, 0xFFFFFFFF, 207), BlendColors(0xFFFF80FF, 0xFF00C0FF, 127), 1};
}

// Expects exactly one flag, not a whole StateFlags word: PCF_BLINK combined with PCF_SELECTED
// matches no case and gives -2.
std::int32_t TUPCmdFormatters::IndexOfFlag(std::uint32_t flag) {
  switch (flag) {
    case PCF_BLINK: return 0;
    case PCF_COMPATIBLE: return 1;
    case PCF_HIGHLIGHTED: return 2;
    case PCF_SELECTED: return 3;
    case PCF_PORTSELECTED: return 4;
    default: return -2;
  }
}

// Only the table changes here. Commands hold copies of the colours, so one that is already
// coloured shows the new pen only after its next ApplyFormatter.
void TUPCmdFormatters::SetFlagPenColor(std::uint32_t flag, std::uint32_t color) {
  const std::int32_t index = IndexOfFlag(flag);
  if (index >= 0) entries_[static_cast<std::size_t>(index)].Pen = color;
}

void TUPCmdFormatters::SetFlagBrushColor(std::uint32_t flag, std::uint32_t color) {
  const std::int32_t index = IndexOfFlag(flag);
  if (index >= 0) entries_[static_cast<std::size_t>(index)].Brush = color;
}

std::uint32_t TUPCmdFormatters::GetPenColor(std::int32_t index) const {
  return index >= 0 && index < Count() ? Entry(index).Pen : 0;
}

std::uint32_t TUPCmdFormatters::GetBrushColor(std::int32_t index) const {
  return index >= 0 && index < Count() ? Entry(index).Brush : 0;
}

std::int32_t TUPCmdFormatters::AddFormatter(std::uint32_t pen, std::uint32_t brush) {
  // An equal pair is shared instead of stored twice, so two callers asking for the same colours
  // get the same index. The search starts at 5 so that a fixed entry is never returned, even when
  // its colours match: its colours can be changed through its flag.
  for (std::size_t i = kFirstFree; i < entries_.size(); ++i) {
    if (entries_[i].Pen == pen && entries_[i].Brush == brush) {
      entries_[i].InUse = 1;
      return static_cast<std::int32_t>(i);
    }
  }
  // No equal pair was found, so the lowest unused entry takes it; in a new table that is index 5.
  for (std::size_t i = kFirstFree; i < entries_.size(); ++i) {
    if (!entries_[i].InUse) {
      entries_[i] = {pen, brush, 1};
      return static_cast<std::int32_t>(i);
    }
  }
  // Reached when no entry is free. With 16 entries in use the table is lengthened to 21, capacity_
  // becomes 26 and the pair is appended at index 21. Entries 16 to 20 are left unused, and the
  // next new pairs fill them through the loop above.
  if (entries_.size() >= capacity_) {
    entries_.resize(entries_.size() + 5);
    capacity_ = entries_.size() + 5;
  }
  entries_.push_back({pen, brush, 1});
  return static_cast<std::int32_t>(entries_.size() - 1);
}

// ---- TPaintCmd construction

TPaintCmd::TPaintCmd(std::uint32_t category) {
  // Reset sets Category to 0, so the category has to be assigned after it.
  Reset();
  Category = category;
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWPaintCmd* command) {
  // Without a command or its properties the fields keep their defaults and Source stays null;
  // InitByKind then runs for kind 0, which sets nothing.
  Bo_ns::IQRBPropertyManager* props = command ? PropsOf(command->GetInfo()) : nullptr;
  if (props) {
    Command = props->GetPropertyUInt32(L"Command");
    Source = command;
    ItemIdent.SetWord(props->GetPropertyUInt32(L"PortInfo"));
    PColor = props->GetPropertyUInt32(L"PColor");
    BColor = props->GetPropertyUInt32(L"BColor");
    X1 = static_cast<float>(props->GetPropertyInt32(L"X1"));
    Y1 = static_cast<float>(props->GetPropertyInt32(L"Y1"));
    X2 = static_cast<float>(props->GetPropertyInt32(L"X2"));
    Y2 = static_cast<float>(props->GetPropertyInt32(L"Y2"));
    Options = props->GetPropertyUInt32(L"OptionsAll");
    Text = props->GetPropertyValueText(L"Text", 0, std::wstring());
    Facing = props->GetPropertyUInt8(L"Facing");
  }
  InitByKind();
}

// Shared first step of the key, display and encoder constructors. It must run before InitByKind,
// which selects the table row by Command; the rows of these three kinds carry category 0, so the
// category set here survives.
void TPaintCmd::ReadItem(Bo_ns::IQRBPropertyManager* props, std::uint32_t id,
                         std::uint32_t itemOffset, std::uint32_t kind, std::uint32_t pen,
                         std::uint32_t brush, std::uint32_t category) {
  Command = kind;
  // The offset moves the database ID into the range the caller wants: offset 0x100 and ID 5 give
  // the item word 0x105.
  ItemIdent.SetWord(itemOffset + id);
  if (props) {
    X1 = static_cast<float>(props->GetPropertyInt32(L"X"));
    Y1 = static_cast<float>(props->GetPropertyInt32(L"Y"));
  }
  PColor = pen;
  BColor = brush;
  Category = category;
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWKey* key, std::uint32_t itemOffset) {
  Hwinfo_ns::IHWInfo* info = key ? key->GetInfo() : nullptr;
  Bo_ns::IQRBPropertyManager* props = PropsOf(info);
  ReadItem(props, IDOf(info), itemOffset, PCK_KEY, 0x00000000, 0xFF656565, PCT_KEY);
  if (props) {
    Options = props->GetPropertyUInt8(L"Type");
    Text = props->GetPropertyValueText(L"DefaultText", 0, std::wstring());
  }
  // Created even when the key is null, so a command from this constructor has its own
  // TKeyDrawInfo, which the destructor deletes.
  KeyDrawInfo = new TKeyDrawInfo();
  InitByKind();
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWDisplay* display, std::uint32_t itemOffset) {
  Hwinfo_ns::IHWInfo* info = display ? display->GetInfo() : nullptr;
  Bo_ns::IQRBPropertyManager* props = PropsOf(info);
  ReadItem(props, IDOf(info), itemOffset, PCK_DISPLAY, 0xFF00FF00, 0xFF000000, PCT_DISPLAY);
  if (props) Options = props->GetPropertyUInt8(L"Type");
  Text = L"Display";
  InitByKind();
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWEncoder* encoder, std::uint32_t itemOffset) {
  Hwinfo_ns::IHWInfo* info = encoder ? encoder->GetInfo() : nullptr;
  Bo_ns::IQRBPropertyManager* props = PropsOf(info);
  ReadItem(props, IDOf(info), itemOffset, PCK_ENCODER, 0xFFFFFFFF, 0xFF101010, PCT_ENCODER);
  // Packs two bytes into Options, Style in bits 0 to 7 and IDOfType in bits 8 to 15: Style 2 with
  // IDOfType 3 gives 0x0302.
  if (props)
    Options = static_cast<std::uint32_t>(props->GetPropertyUInt8(L"Style")) |
              (static_cast<std::uint32_t>(props->GetPropertyUInt8(L"IDOfType")) << 8);
  InitByKind();
}

TPaintCmd::TPaintCmd(const TPaintCmd& other) {
  CopyFrom(other);
  ClearCache();
}

TPaintCmd& TPaintCmd::operator=(const TPaintCmd& other) {
  if (this == &other) return *this;
  // Must come before CopyFrom: a picture that is not owned is released through the old Source,
  // which CopyFrom overwrites. The self test above keeps a command from freeing its own resources
  // when assigned to itself.
  FreeCache();
  CopyFrom(other);
  return *this;
}

// Pen, brush, picture and OwnsImage are left out on purpose of ownership: two commands holding the
// same pointers would both free them. A new field has to be added here by hand, or copies will
// lose it.
void TPaintCmd::CopyFrom(const TPaintCmd& other) {
  Command = other.Command;
  Scaled = other.Scaled;
  // Copied by value, so each command deletes its own object. When only the target has one, it
  // keeps it.
  if (other.KeyDrawInfo) {
    if (KeyDrawInfo) *KeyDrawInfo = *other.KeyDrawInfo;
    else KeyDrawInfo = new TKeyDrawInfo(*other.KeyDrawInfo);
  }
  BrushColor = other.BrushColor;
  PenColor = other.PenColor;
  Source = other.Source;
  RemoteIdent = other.RemoteIdent;
  ItemIdent = other.ItemIdent;
  OwnerIdent = other.OwnerIdent;
  EmbedIdent = other.EmbedIdent;
  EmbedPort = other.EmbedPort;
  StateFlags = other.StateFlags;
  ChangeFlags = other.ChangeFlags;
  DrawOrder = other.DrawOrder;
  PColor = other.PColor;
  BColor = other.BColor;
  X1 = other.X1;
  Y1 = other.Y1;
  X2 = other.X2;
  Y2 = other.Y2;
  Options = other.Options;
  Text = other.Text;
  Category = other.Category;
  DrawOffset = other.DrawOffset;
  Angle = other.Angle;
  RotationCenter = other.RotationCenter;
  PaintData = other.PaintData;
  FormatterIndex = other.FormatterIndex;
  Facing = other.Facing;
  DataNodeIndex = other.DataNodeIndex;
}

// Frees pen, brush and picture as the command's end does and leaves it without them.
void TPaintCmd::FreeCache() {
  delete CachedBrush;
  delete CachedPen;
  // An owned picture is deleted here, after a trace naming its metafile or NO CMDSOURCE. One that
  // is not owned goes back through Source, and without a Source it is merely forgotten.
  if (OwnsImage) {
    if (Image) {
      std::wstring name = L"NO CMDSOURCE";
      if (Source && Source->GetInfo())
        name = Source->GetInfo()->GetPropertyManager()->GetPropertyValueText(L"MFName", 0,
                                                                             std::wstring());
      InfoFormatter().PrintMessage(0x405, L"UPCmd: Delete Bitmap(0x%08X) (not cached) from WMF %s:",
                                   static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Image)),
                                   name.c_str());
      delete Image;
    }
  } else if (Image && Source) {
    Source->ReleaseImage();
  }
  // Nulls the pointers just freed; otherwise the destructor would free them a second time after an
  // assignment.
  ClearCache();
}

TPaintCmd::~TPaintCmd() {
  FreeCache();
  delete KeyDrawInfo;
  KeyDrawInfo = nullptr;
}

void TPaintCmd::SetCachedPen(QPen* pen) {
  // The command takes over the pen. The comparison keeps a pen that is set again from being
  // deleted while still in use; passing null frees the current one.
  if (pen != CachedPen) delete CachedPen;
  CachedPen = pen;
}

void TPaintCmd::SetCachedBrush(QBrush* brush) {
  if (brush != CachedBrush) delete CachedBrush;
  CachedBrush = brush;
}

void TPaintCmd::SetImage(Hwinfo_ns::IHWBitmap* image, bool owns) {
  // The old picture is given up under the old OwnsImage value, so the flag may change only
  // afterwards. Setting the same picture again changes nothing but its ownership.
  if (image != Image) {
    if (OwnsImage) delete Image;
    else if (Image && Source) Source->ReleaseImage();
  }
  Image = image;
  OwnsImage = owns ? 1 : 0;
}

// ---- TPaintCmd operations

void TPaintCmd::Reset() {
  Options = 0;
  RemoteIdent.SetWord(0);
  ItemIdent.SetWord(0);
  EmbedIdent.SetWord(0);
  OwnerIdent = Mpd_ns::TUnitItemIdent();
  StateFlags = 0;
  DrawOrder = -1;
  X1 = Y1 = X2 = Y2 = 0;
  ClearCache();
  Command = 0;
  PColor = BColor = 0;
  Category = 0;
  EmbedPort = 0;
  Angle = 0;
  RotationCenter = {};
  Source = nullptr;
  FormatterIndex = -2;
  DataNodeIndex = -1;
}

void TPaintCmd::ClearCache() {
  CachedPen = nullptr;
  CachedBrush = nullptr;
  Image = nullptr;
  OwnsImage = 0;
}

// A row value that means none leaves the field alone. Kind 2 sets PCT_DRAWING but no order, so a
// new command keeps DrawOrder -1 and sorts before a Line with 0 and a Key with 1000.
void TPaintCmd::InitByKind() {
  ClearCache();
  if (Command < 29) {
    const TKindRow& row = kKinds[Command];
    if (row.category) Category = row.category;
    if (row.drawOrder != kNoOrder) DrawOrder = row.drawOrder;
    if (Command == PCK_CONNECTOR) PaintData.resize(1);
    if (Command == PCK_NETCONNECTION) StateFlags |= PCF_NETCONNECTION;
    return;
  }
  if (Command == PCK_METAFILE) {
    Category = PCT_DRAWING;
    return;
  }
  InfoFormatter().PrintMessage(0x402, L"TPaintCmd - cmd-type(%s) not handled with this constructor!",
                               PaintCmdKindName(Command));
}

void TPaintCmd::InitPaintData() {
  // The size stays -1 for kinds without a row, 29 to 99 and above 100, so they are logged like the
  // rows that hold -1.
  std::int32_t size = -1;
  if (Command < 29) size = kKinds[Command].paintData;
  else if (Command == PCK_METAFILE) size = 0;
  if (size < 0) {
    // A view command of an empty slot and the kinds that draw nothing (25 to 28) belong in a
    // part view: a trace, not an error.
    const bool kept = Command >= PCK_VIEW && Command <= 28;
    InfoFormatter().PrintMessage(kept ? 0x405 : 0x402,
                                 L"TPaintCmd - cmd-type(%s) not handled for paintdata init!",
                                 PaintCmdKindName(Command));
    return;
  }
  // Only NetConnection has a size above 0 in the table and gets two elements. A connector got its
  // single one in InitByKind already.
  if (size > 0) PaintData.resize(static_cast<std::size_t>(size));
}

void TPaintCmd::SetCommand(std::uint32_t kind) {
  if (kind == Command) return;
  Command = kind;
  InitByKind();
}

void TPaintCmd::Move(std::int32_t dx, std::int32_t dy) {
  X1 += static_cast<float>(dx);
  Y1 += static_cast<float>(dy);
  // A line's second point is a position of its own and has to travel along: (10,10)-(20,10) moved
  // by (5,0) becomes (15,10)-(25,10). Other kinds keep X2 and Y2.
  if (Command == PCK_LINE) {
    X2 += static_cast<float>(dx);
    Y2 += static_cast<float>(dy);
  }
}

void TPaintCmd::Scale(float fx, float fy) {
  switch (ScaleOf(Command)) {
    case TScaleKind::Both:
      X2 *= fx;
      Y2 *= fy;
      [[fallthrough]];
    case TScaleKind::First:
      X1 *= fx;
      Y1 *= fy;
      break;
    case TScaleKind::None:
      break;
  }
  // Set even for kinds whose coordinates are not scaled. It is not tested here, so a second call
  // multiplies again: factor 2 applied twice makes X1 = 10 into 40.
  Scaled = 1;
}

float TPaintCmd::GetPenWidth() const {
  constexpr std::uint32_t kMask = PCF_HIGHLIGHTED | PCF_SELECTED | PCF_PORTSELECTED;
  // Highlighting outranks selection for connectors only: 5 when highlighted, 3 when just selected,
  // 1 otherwise. The other kinds treat the three flags alike, and compatible or blinking has no
  // effect on the width.
  if (Command == PCK_CONNECTOR) {
    if (StateFlags & PCF_HIGHLIGHTED) return 5;
    return (StateFlags & (PCF_SELECTED | PCF_PORTSELECTED)) ? 3 : 1;
  }
  if (Command == PCK_NETCONNECTION) return (StateFlags & kMask) ? 2 : 1;
  return (StateFlags & kMask) ? 10 : 1;
}

void TPaintCmd::SetHighlighted(bool on) {
  if (on) StateFlags |= PCF_HIGHLIGHTED;
  else StateFlags &= ~PCF_HIGHLIGHTED;
  // Recorded even if the state was already the wanted one, unlike SetBlink. Set and cleared bits
  // add up, so after on and off both are present.
  ChangeFlags |= on ? PCC_FLAGSET : PCC_FLAGCLEARED;
}

void TPaintCmd::SetCompatible(bool on) {
  if (on) StateFlags |= PCF_COMPATIBLE;
  else StateFlags &= ~PCF_COMPATIBLE;
  ChangeFlags |= on ? PCC_FLAGSET : PCC_FLAGCLEARED;
}

void TPaintCmd::SetBlink(bool on) {
  // Leaves ChangeFlags untouched when nothing changes; past this test the XOR is certain to give
  // the wanted state.
  if (((StateFlags & PCF_BLINK) != 0) == on) return;
  StateFlags ^= PCF_BLINK;
  ChangeFlags |= PCC_BLINK;
}

void TPaintCmd::ToggleBlink() {
  StateFlags ^= PCF_BLINK;
  ChangeFlags |= PCC_BLINK;
}

void TPaintCmd::SetFormatterIndex(std::int16_t index) {
  // Only a new index counts as a change. Use ResetFormatterIndex to return to none, since this
  // method sets PCF_FORMATTER for whatever index it stores.
  if (index == FormatterIndex) return;
  FormatterIndex = index;
  StateFlags |= PCF_FORMATTER;
  ChangeFlags |= PCC_FORMATTER;
}

void TPaintCmd::ResetFormatterIndex() {
  if (FormatterIndex == -2) return;
  FormatterIndex = -2;
  StateFlags &= ~PCF_FORMATTER;
  ChangeFlags |= PCC_FORMATTER;
}

void TPaintCmd::ApplyFormatter(const TUPCmdFormatters* formatters, std::int32_t entry) {
  if (!formatters) return;
  const bool blink = (StateFlags & PCF_BLINK) != 0;
  std::int32_t taken = entry;
  // Blinking replaces entries 1 to 4 by entry 0, so a selected, blinking rectangle takes entry 0
  // instead of 3. Connectors and net connections ignore 1 to 3 altogether but accept 4. Entries
  // from 5 on are used as given, blinking or not.
  if (entry >= 1 && entry <= 3) {
    if (Command == PCK_CONNECTOR || Command == PCK_NETCONNECTION) return;
    taken = blink ? 0 : entry;
  } else if (entry == 4) {
    taken = blink ? 0 : 4;
  }
  // An entry outside the table, such as the -2 for none, leaves the present colours in place; the
  // getters would return 0 for it.
  if (taken < 0 || taken >= formatters->Count()) return;
  BrushColor = formatters->GetBrushColor(taken);
  PenColor = formatters->GetPenColor(taken);
}

// Built on first use and shared by all callers, so a write through the reference would show up
// everywhere.
TPaintCmd& EmptyPaintCmd() {
  static TPaintCmd empty(PCT_EMPTY);
  return empty;
}

}  // namespace Unitpainter_ns
