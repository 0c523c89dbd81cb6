/*
 * Turns the unit painter's walk over a drawing into XML text. VisitView opens an hw_view element
 * when a view begins and closes it when the view ends, and VisitCmd appends a draw_item for a
 * paint command in between, so the nesting of the text follows the order of the calls. Everything
 * is appended to the one text in FData, which an opening call without a view clears. Drawing
 * coordinates pass through Scaled, and free text passes through XmlAttrEscape because it ends up
 * inside attributes.
 */
#include "Mixplan/MPUtil/QrbHWViewVisiter.h"

#include <cmath>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mixplan {

using Unitpainter_ns::TEmbedOffsets;
using Unitpainter_ns::TPaintCmd;

namespace {

// Indexed by the paint command's number, so the order must agree with the case labels in VisitCmd:
// 11 is Key, 19 is TFT, 27 is FaderLED. The style sheet selects its templates by these exact
// strings; a changed spelling would make a control vanish from the page.
constexpr const wchar_t* kHVKindNames[29] = {
    L"NoCmd",   L"Sens",   L"Rect",       L"Line",         L"Elipse",   L"Slot",
    L"Hole",    L"Screw",  L"Bnc",        L"RJ45",         L"Madi",     L"Key",
    L"Display", L"Speaker", L"Text",      L"Encoder",      L"XLR3",     L"XLR4",
    L"Connector", L"TFT",  L"ToolLine",   L"ToolText",     L"NetConnection", L"Image",
    L"view",    L"Fader",  L"TextExport", L"FaderLED",     L"FaderLevel"};
// Indexed by the part's class. The style sheet tests for uctSubPart, index 7, to leave out the
// module box.
constexpr const wchar_t* kHVUnitClassNames[15] = {
    L"uctUnkown",  L"uctMUIFader", L"uctMUICentral", L"uctRouter",     L"uctIOModule",
    L"uctConsole", L"uctRackMount", L"uctSubPart",   L"uctController", L"uctHidden",
    L"uctPackage", L"uctDesk",     L"uctAdapter",    L"uctPowerSupply", L"uctMUICommon"};
// Indexed by the low byte of an encoder's Options. The built-in style sheet draws no encoder whose
// name here is ptModule.
constexpr const wchar_t* kHVPotKindNames[17] = {
    L"ptNone",      L"ptModule",    L"ptACI",         L"ptChannel",   L"ptCleanFeed",
    L"ptGlobal",    L"ptSoftware",  L"ptBalance1L",   L"ptBalance2L", L"ptBalance1R",
    L"ptBalance2R", L"ptMainEncoder", L"ptOBEncoder", L"ptFaderEncoder", L"ptUpDown",
    L"ptFader",     L"ptLFader"};
constexpr const wchar_t* kHVAlignNames[3] = {L"Center", L"Left", L"Right"};
// Width and height share one index, the low byte of a display's Options: size 1 is 275 by 190,
// size 3 is 420 by 105. Index 0 has no extent.
constexpr std::uint32_t kHVDisplayWidths[5] = {0, 275, 210, 420, 840};
constexpr std::uint32_t kHVDisplayHeights[5] = {0, 190, 105, 105, 105};
// Outer and inner sizes use the same index as the pot names but stop at 6; a kind from 7 on has a
// name and gets size 0.
constexpr std::uint32_t kHVEncoderSizes[7] = {0, 110, 85, 90, 65, 65, 0};
constexpr std::uint32_t kHVEncoderInnerWidths[7] = {0, 110, 65, 90, 65, 65, 200};
// Chosen by the second byte of an encoder's Options and written as eight hex digits, so index 2
// gives ffffff00.
constexpr std::uint32_t kHVEncoderColors[10] = {0xFF0000FF, 0xFFFF0000, 0xFFFFFF00, 0xFF00FF00,
                                              0xFF00FFFF, 0xFFFF80FF, 0xFF808080, 0xFFFFFFFF,
                                              0xFFFFFFFF, 0xFFFFFFFF};

// Null for a null object and for one that is not an IO unit, so callers test the result before
// using it.
Mpd_ns::IIOUnit* HVIOUnitOf(Bo_ns::IBlockObject* unit) { return dynamic_cast<Mpd_ns::IIOUnit*>(unit); }

std::wstring HVCaptionOf(Bo_ns::IQRBEditObject* object) {
  return object ? object->GetName() : std::wstring();
}

// An ID of 0 in the text therefore stands for an absent object.
std::uint32_t HVIDOf(Bo_ns::IBlockObject* object) { return object ? object->GetID() : 0; }

Bo_ns::IQRBPropertyManager* HVHWProps(Hwinfo_ns::IHWInfo* info) {
  return info ? info->GetPropertyManager() : nullptr;
}

// A unit without the property counts as 0, the same as one whose value is 0.
std::uint8_t HVUnitUInt8(Mpd_ns::IIOUnit* unit, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* props = unit ? unit->AsMPO()->AsPM() : nullptr;
  return props && props->HasProperty(name, false) ? props->GetPropertyUInt8(name) : 0;
}

// The key's text lines; a key without drawing data has its own text as its one line.
std::vector<std::wstring> HVKeyLines(const TPaintCmd& command) {
  std::vector<std::wstring> lines;
  if (const Unitpainter_ns::TKeyDrawInfo* info = command.GetKeyDrawInfo()) {
    // Lines without text are skipped, so the result can be shorter than the count.
    for (std::int32_t i = 0; i < info->Text.GetCount(); ++i)
      if (const wchar_t* line = info->Text.GetLine(i)) lines.emplace_back(line);
  }
  // Also reached when the drawing data holds no line at all. With no text either, the key ends up
  // with an empty label and no line elements.
  if (lines.empty() && !command.Text.empty()) lines.push_back(command.Text);
  return lines;
}

// Splits at line feeds and drops a carriage return before them. "A\r\nB\n" gives "A", "B" and an
// empty last line, since a closing line feed starts another line.
std::vector<std::wstring> HVSplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  // The equals sign lets the empty line after a closing line feed through; start then becomes size
  // plus one and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  // The loop has pushed one empty line for an empty text. Without it the style sheet finds no
  // TextLine and prints a line break instead.
  if (text.empty()) lines.clear();
  return lines;
}

}  // namespace

// Numbers 29 to 100 give "_NO_", higher ones "UNKNOWN", so an unexpected command still yields a
// type attribute.
const wchar_t* HWViewKindName(std::uint32_t kind) {
  if (kind < 29) return kHVKindNames[kind];
  return kind <= 100 ? L"_NO_" : L"UNKNOWN";
}
const wchar_t* HWViewUnitClassName(std::uint32_t index) {
  return index < 15 ? kHVUnitClassNames[index] : L"UNKNOWN";
}
const wchar_t* HWViewPotKindName(std::uint32_t kind) {
  return kind < 17 ? kHVPotKindNames[kind] : L"UNKNOWN_POT";
}
const wchar_t* HWViewAlignName(std::uint32_t index) {
  return index < 3 ? kHVAlignNames[index] : L"UNKNOWN_ALIGN";
}
std::uint32_t HWViewDisplayWidth(std::uint32_t size) { return size < 5 ? kHVDisplayWidths[size] : 0; }
std::uint32_t HWViewDisplayHeight(std::uint32_t size) { return size < 5 ? kHVDisplayHeights[size] : 0; }
std::uint32_t HWViewEncoderSize(std::uint32_t kind) { return kind < 7 ? kHVEncoderSizes[kind] : 0; }
std::uint32_t HWViewEncoderInnerWidth(std::uint32_t kind) {
  return kind < 7 ? kHVEncoderInnerWidths[kind] : 0;
}
std::uint32_t HWViewEncoderColor(std::uint32_t index) {
  return index < 10 ? kHVEncoderColors[index] : 0xFFFFFFFF;
}

// Makes text fit for a double-quoted attribute, which is why the apostrophe can stay as it is. The
// result may be longer than the input, but a character is replaced and not dropped.
std::wstring XmlAttrEscape(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      // Tab and line breaks go in as references because an XML parser turns raw ones inside an
      // attribute into blanks.
      case L'\t': out += L"&#9;"; break;
      case L'\n': out += L"&#10;"; break;
      case L'\r': out += L"&#13;"; break;
      default:
        // XML 1.0 forbids the other control characters below 0x20, surrogates, 0xFFFE, 0xFFFF and
        // anything above 0x10FFFF; one of them would make the whole document unreadable. The range
        // 0x7F to 0x9F is legal there but is blanked as well.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0xD800 && code < 0xE000) ||
            code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF)
          out += L' ';
        else
          out += c;
    }
  }
  return out;
}

TQrbHWViewVisiter::TQrbHWViewVisiter(bool includeTFTElements)
    : FData(std::make_unique<TQrbHWViewVisiterData>()) {
  Reset();
  FData->IncludeTFTElements = includeTFTElements;
}

TQrbHWViewVisiter::~TQrbHWViewVisiter() = default;

// Leaves IncludeTFTElements alone, so the choice made in the constructor survives the clearing at
// the start of a walk.
void TQrbHWViewVisiter::Reset() {
  FData->Text.clear();
  FData->Scale = 0.3779528f;
}

// Cuts off the fraction: 275 becomes 103, not 104. The step through a signed 64-bit integer gives
// negative values a defined result, as converting a negative double straight to unsigned has none.
// -10 becomes -3 and wraps, and casting back to a signed 32-bit integer restores the -3, as
// VisitView does for its position.
std::uint32_t TQrbHWViewVisiter::Scaled(double value) const {
  return static_cast<std::uint32_t>(
      static_cast<std::int64_t>(std::trunc(value * static_cast<double>(FData->Scale))));
}

void TQrbHWViewVisiter::PrepareCmd(TPaintCmd*) {}

// Bit 1 of phase opens the element and bit 4 closes it; with both set, opening wins. The calls
// must come in pairs around a view's commands and nested views for the text to be well formed.
void TQrbHWViewVisiter::VisitView(Hwinfo_ns::IHWPartView* view, Hwinfo_ns::IHWPartInfo* part,
                                  Bo_ns::IBlockObject* unit, const TEmbedOffsets*,
                                  std::int32_t phase, const Qrbpaint_ns::TQRBPoint& position) {
  if (phase & 1) {
    // An opening call without a view starts afresh and writes no element, so text from an earlier
    // walk does not run into the new one.
    if (!view) {
      Reset();
      return;
    }
    Mpd_ns::IIOUnit* ioUnit = HVIOUnitOf(unit);
    Mpd_ns::IMPObject* object = ioUnit ? ioUnit->AsMPO() : nullptr;
    const std::uint32_t unitID = HVIDOf(unit);
    std::wstring partName, className;
    std::uint32_t partType = 0;
    if (part) {
      if (auto* info = dynamic_cast<Hwinfo_ns::THWPartInfo*>(part)) partName = info->GetName();
      // The part's own name comes first, its default label fills in when that is empty.
      if (partName.empty()) partName = part->GetDefaultLabel();
      partType = part->GetTypeID();
      className = HWViewUnitClassName(part->GetClass());
    }
    Bo_ns::IQRBPropertyManager* viewProps = HVHWProps(view->GetInfo());
    const std::uint32_t boxWidth = viewProps ? viewProps->GetPropertyUInt32(L"BBoxWidth") : 0;
    const std::uint32_t boxHeight = viewProps ? viewProps->GetPropertyUInt32(L"BBoxHeight") : 0;
    Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
    Mpd_ns::IVirtualMixer* mixer = nullptr;
    if (Mpd_ns::IVirtualMixerVirtualChild* child = ioUnit ? ioUnit->AsVirtualMixerChild() : nullptr)
      mixer = child->GetVirtualMixer();
    std::uint32_t stripe = 0;
    // Until a controller is found the unit counts as its own, with stripe 0. The style sheet
    // builds the IDs and titles of controls from these two values.
    std::uint32_t controller = unitID;
    // A unit inside another unit keeps these defaults; its network peer is not asked for.
    if (ioUnit && !ioUnit->GetParentUnit()) {
      Mpd_ns::IIOUnit* peer = nullptr;
      std::uint32_t peerPort = 0;
      // A peer that is the unit itself is ignored, which leaves it as its own controller.
      if (ioUnit->GetNetSlotPeer(peer, peerPort) && peer && peer != ioUnit) {
        controller = HVIDOf(peer->AsMPO()->AsBO());
        // The walk carries no stripe of its own: a controlled module's stripe is the slot it
        // takes at its controller, counted from 0.
        stripe = peerPort > 0 ? peerPort - 1 : 0;
      }
    }
    // The hw_view tag is left open for the items and nested views to come, while device, mixer and
    // iounit close at once. The c_str pointers belong to temporaries that live until this whole
    // statement ends.
    FData->Text += Platform::FormatW(
        L"\n<hw_view id=\"%u\" label=\"%s\" type=\"%u\" class=\"%s\" top=\"%i\" left=\"%i\" "
        L"BBoxWidth=\"%u\" BBoxHeight=\"%u\">\n<device label=\"%s\" id=\"%u\"/>\n<mixer "
        L"label=\"%s\" id=\"%u\" />\n<iounit id=\"%u\" label=\"%s\" stripe=\"%u\" id_ctrl=\"%u\"/>",
        unitID, XmlAttrEscape(partName).c_str(), partType, className.c_str(),
        static_cast<std::int32_t>(Scaled(position.y)), static_cast<std::int32_t>(Scaled(position.x)),
        Scaled(boxWidth), Scaled(boxHeight),
        XmlAttrEscape(device ? HVCaptionOf(device->AsMPO()->AsEO()) : std::wstring()).c_str(),
        device ? HVIDOf(device->AsMPO()->AsBO()) : 0u,
        XmlAttrEscape(mixer ? HVCaptionOf(dynamic_cast<Bo_ns::IQRBEditObject*>(mixer->AsBO()))
                            : std::wstring()).c_str(),
        mixer ? HVIDOf(mixer->AsBO()) : 0u, unitID,
        XmlAttrEscape(object ? HVCaptionOf(object->AsEO()) : std::wstring()).c_str(), stripe,
        controller);
  } else if (phase & 4) {
    // Mirrors the opening branch, which wrote no tag for a null view.
    if (view) FData->Text += L"\n</hw_view>";
  }
}

void TQrbHWViewVisiter::VisitCmd(Hwinfo_ns::IHWPartView*, Bo_ns::IBlockObject* unit,
                                 TPaintCmd* command, const TEmbedOffsets* offsets, std::int32_t) {
  if (!command) return;
  TPaintCmd& c = *command;
  Mpd_ns::IIOUnit* ioUnit = HVIOUnitOf(unit);
  const wchar_t* type = HWViewKindName(c.Command);
  const std::uint32_t item = c.ItemIdent.port;
  // Options packs two indexes: 0x0302 means kind or size 2 and colour 3. What they select depends
  // on the command.
  const std::uint32_t kindByte = c.Options & 0xFF;
  const std::uint32_t colourIndex = (c.Options >> 8) & 0xFF;
  std::wstring& text = FData->Text;
  // Shared by the kinds without child elements or hw_id. It takes X2 and Y2 as width and height,
  // and x and y as the top left corner, so a caller with a centre point converts it first.
  const auto plain = [&](std::uint32_t id, double x, double y) {
    text += Platform::FormatW(
        L"\n<draw_item type=\"%s\" id=\"%u\" label=\"%s\" top=\"%u\" left=\"%u\" width=\"%u\" "
        L"height=\"%u\" bcolor=\"%08x\" pcolor=\"%08x\" />",
        type, id, XmlAttrEscape(c.Text).c_str(), Scaled(y), Scaled(x), Scaled(c.X2), Scaled(c.Y2),
        c.BColor, c.PColor);
  };
  switch (c.Command) {
    case 11: {  // Key
      const Unitpainter_ns::TKeyDrawInfo* info = c.GetKeyDrawInfo();
      // A key's size comes from its drawing data; without that the item has no extent and sits at
      // the key's own point.
      const double w = info ? info->PKWidth : 0;
      const double h = info ? info->PKHeight : 0;
      const std::vector<std::wstring> lines = HVKeyLines(c);
      std::wstring label;
      // A backslash joins the lines, so MUTE and ON become MUTE\ON in the one label attribute.
      for (std::size_t i = 0; i < lines.size(); ++i) label += (i ? L"\\" : L"") + lines[i];
      // X1 and Y1 are the key's centre, and half the size is taken off before scaling: X1 100 and
      // width 40 give 80, written as 30. hw_id counts from 0 and adds the embedded part's offset,
      // so port 5 with KeyOffset 8 becomes 12.
      text += Platform::FormatW(
          L"\n<draw_item type=\"%s\" id=\"%u\" label=\"%s\" top=\"%u\" left=\"%u\" width=\"%u\" "
          L"height=\"%u\" bcolor=\"%08x\" pcolor=\"%08x\" hw_id=\"%u\">",
          type, item, XmlAttrEscape(label).c_str(), Scaled(c.Y1 - h / 2), Scaled(c.X1 - w / 2),
          Scaled(w), Scaled(h), c.BColor, c.PColor,
          item - 1 + (offsets ? offsets->KeyOffset : 0));
      for (const std::wstring& line : lines)
        text += Platform::FormatW(L"\n<draw_item type=\"KeyTextLine\" label=\"%s\"/>",
                                  XmlAttrEscape(line).c_str());
      text += L"\n</draw_item>";
      break;
    }
    case 12: {  // Display
      // The command brings a size index and no measures. An index outside the table gives a
      // display of size 0 at its centre.
      const double w = HWViewDisplayWidth(kindByte);
      const double h = HWViewDisplayHeight(kindByte);
      text += Platform::FormatW(
          L"\n<draw_item type=\"%s\" id=\"%u\" label=\"%s\" top=\"%u\" left=\"%u\" width=\"%u\" "
          L"height=\"%u\" bcolor=\"%08x\" pcolor=\"%08x\" hw_id=\"%u\" />",
          type, item, XmlAttrEscape(c.Text).c_str(), Scaled(c.Y1 - h / 2), Scaled(c.X1 - w / 2),
          Scaled(w), Scaled(h), c.BColor, c.PColor,
          item - 1 + (offsets ? offsets->DisplayOffset : 0));
      break;
    }
    case 13:  // Speaker
      // A speaker is placed by its centre but carries its own size, so the corner is worked out
      // here.
      plain(item, c.X1 - c.X2 / 2, c.Y1 - c.Y2 / 2);
      break;
    case 15: {  // Encoder
      const double s = HWViewEncoderSize(kindByte);
      // The item gets its colour from the table; the command's BColor goes to the EncoderInner
      // child.
      text += Platform::FormatW(
          L"\n<draw_item type=\"%s\" id=\"%u\" pot=\"%s\" label=\"%s\" top=\"%u\" left=\"%u\" "
          L"width=\"%u\" height=\"%u\" bcolor=\"%08x\" pcolor=\"%08x\" hw_id=\"%u\">",
          type, item, HWViewPotKindName(kindByte), XmlAttrEscape(c.Text).c_str(), Scaled(c.Y1 - s),
          Scaled(c.X1 - s), Scaled(s), Scaled(s), HWViewEncoderColor(colourIndex), c.PColor,
          item - 1 + (offsets ? offsets->EncoderOffset : 0));
      text += Platform::FormatW(L"\n<draw_item type=\"EncoderInner\" width=\"%u\" bcolor=\"%08x\"/>",
                                Scaled(HWViewEncoderInnerWidth(kindByte)), c.BColor);
      text += L"\n</draw_item>";
      break;
    }
    case 19: {  // TFT
      // The cell counts come from the unit's constants, with 250 by 150 as the fallback, also when
      // the object is no IO unit.
      const std::uint32_t gridX =
          ioUnit ? static_cast<std::uint32_t>(ioUnit->AsMPO()->GetConst(L"RESOURCE.CELLSX", nullptr, 250)) : 250;
      const std::uint32_t gridY =
          ioUnit ? static_cast<std::uint32_t>(ioUnit->AsMPO()->GetConst(L"RESOURCE.CELLSY", nullptr, 150)) : 150;
      text += Platform::FormatW(
          L"\n<draw_item type=\"%s\" id=\"%u\" id_unit=\"%u\" pfader=\"%hhu\" label=\"%s\" "
          L"top=\"%u\" left=\"%u\" width=\"%u\" height=\"%u\" grid_width=\"%u\" "
          L"grid_height=\"%u\" bcolor=\"%08x\" pcolor=\"%08x\">",
          type, item, HVIDOf(unit), HVUnitUInt8(ioUnit, L"PFader"), XmlAttrEscape(c.Text).c_str(),
          Scaled(c.Y1), Scaled(c.X1), Scaled(c.X2), Scaled(c.Y2), gridX, gridY, c.BColor, c.PColor);
      // Must come before the closing tag, so that the elements become children of their display.
      if (FData->IncludeTFTElements) AppendTFTElements(unit);
      text += L"\n</draw_item>";
      break;
    }
    case 25:  // Fader
      // The ID is the unit's PFader value, not the port, and ends up in the ID of the fader's div.
      plain(HVUnitUInt8(ioUnit, L"PFader"), c.X1, c.Y1);
      break;
    case 26: {  // TextExport
      // The item has no label of its own: the text goes into TextLine children, where a blank line
      // is kept as an empty label.
      text += Platform::FormatW(
          L"\n<draw_item type=\"%s\" id=\"%u\" align=\"%s\" top=\"%u\" left=\"%u\" width=\"%u\" "
          L"height=\"%u\" bcolor=\"%08x\" pcolor=\"%08x\">",
          type, item, HWViewAlignName(static_cast<std::uint32_t>(c.Facing)), Scaled(c.Y1),
          Scaled(c.X1), Scaled(c.X2), Scaled(c.Y2), c.BColor, c.PColor);
      for (const std::wstring& line : HVSplitLines(c.Text))
        text += Platform::FormatW(L"\n<draw_item type=\"TextLine\" label=\"%s\"/>",
                                  XmlAttrEscape(line).c_str());
      text += L"\n</draw_item>";
      break;
    }
    case 27:  // FaderLED
      // The second byte of Options serves as the LED's ID here, not as a colour.
      plain(colourIndex, c.X1, c.Y1);
      break;
    // Covers FaderLevel and the purely drawn kinds, and also numbers without a name, so a command
    // is still written out.
    default:
      plain(item, c.X1, c.Y1);
  }
}

// Lists the controls of the view that the unit's DefaultView property names, looked up in the
// unit's device. A unit without device or property, or a view that is not found, adds nothing and
// leaves the display empty.
void TQrbHWViewVisiter::AppendTFTElements(Bo_ns::IBlockObject* unit) {
  Mpd_ns::IIOUnit* ioUnit = HVIOUnitOf(unit);
  Mpd_ns::IBaseDevice* device = ioUnit ? ioUnit->AsMPO()->GetDevice() : nullptr;
  Bo_ns::IQRBPropertyManager* props = ioUnit ? ioUnit->AsMPO()->AsPM() : nullptr;
  if (!device || !props || !props->HasProperty(L"DefaultView", false)) return;
  Mpd_ns::ITFTView* view = device->GetTFTView(props->GetPropertyUInt32(L"DefaultView"));
  Bo_ns::IBOBaseVector* controls = view ? view->GetControls() : nullptr;
  for (std::uint32_t i = 0, n = controls ? controls->Size() : 0; i < n; ++i) {
    Bo_ns::IBlockObject* control = controls->GetByIndex(i);
    auto* controlProps = dynamic_cast<Bo_ns::IQRBPropertyManager*>(control);
    // Entries that are null or have no properties are passed over; the others keep their order.
    if (!control || !controlProps) continue;
    // Position and size are written as stored, without Scaled, so they are not comparable with
    // those of the surrounding draw_item. They are single bytes, 0 to 255, widened to match the
    // format.
    FData->Text += Platform::FormatW(
        L"\n<draw_tft_elem type=\"%s\" id=\"%u\" label=\"%s\" top=\"%u\" left=\"%u\" "
        L"width=\"%u\" height=\"%u\" />",
        XmlAttrEscape(controlProps->GetPropertyValueText(L"ElemType", 0, std::wstring())).c_str(),
        control->GetID(),
        XmlAttrEscape(HVCaptionOf(dynamic_cast<Bo_ns::IQRBEditObject*>(control))).c_str(),
        static_cast<std::uint32_t>(controlProps->GetPropertyUInt8(L"Top")),
        static_cast<std::uint32_t>(controlProps->GetPropertyUInt8(L"Left")),
        static_cast<std::uint32_t>(controlProps->GetPropertyUInt8(L"Width")),
        static_cast<std::uint32_t>(controlProps->GetPropertyUInt8(L"Height")));
  }
}

}  // namespace Mixplan
