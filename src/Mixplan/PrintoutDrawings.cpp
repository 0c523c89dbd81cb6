// The print-outs drawn by the unit painter (pin drawings, the consoles layout overview, the
// modules layout and one module's drawing) and the key label sheets drawn by the key drawer.
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawerHelpers.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Printout.h"
#include "Mixplan/PrintoutUnits.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/UnitConsolesIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Mixplan {

namespace {

// Sent to the main form by PrintConsolesLayout when no projectChange_ callback is set; its wParam
// of 1, 2 or 3 names the step of the bracket.
constexpr std::uint32_t kPrintProjectChangeMsg = 1135;  // WM_USER + 111
constexpr std::uint32_t kPrintErrorLevel = 0x402;

// Without a database or a keyword the result is empty, so a Holds test against it excludes
// nothing.
std::vector<std::int32_t> DrawingKeyTerms(const std::wstring& keyword) {
  std::vector<std::int32_t> values;
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  if (!db || keyword.empty()) return values;
  Bo_ns::TObjectsList list;
  db->ListKeyTerms(keyword, list, nullptr);
  for (std::uint32_t i = 0; i < list.Count(); ++i) values.push_back(list.GetItem(i).GetValue());
  return values;
}

// The database lists signed values while types are unsigned, so the cast lets a type of 0xFFFFFFFF
// match a listed -1.
bool Holds(const std::vector<std::int32_t>& values, std::uint32_t value) {
  return std::find(values.begin(), values.end(), static_cast<std::int32_t>(value)) != values.end();
}

// A unit's description, with its parent path when asked.
std::wstring DrawingDescription(Mpd_ns::IMPObject* object, bool withPath) {
  if (!object) return std::wstring();
  // Only a TIOUnit can give the parent path; other objects fall through to their plain
  // description.
  if (withPath)
    if (auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(object)) return unit->GetDescriptionText(true);
  return object->GetDescriptionText();
}

std::wstring DrawingName(Mpd_ns::IMPObject* object) {
  auto* edit = object ? dynamic_cast<Bo_ns::IQRBEditObject*>(object) : nullptr;
  return edit ? edit->GetName() : std::wstring();
}

// The box of view 1 of the unit's part; false when the part or the view is missing.
bool ModuleBox(Mpd_ns::IIOUnit* unit, float& width, float& height) {
  // Zeroed before the first test, so a caller that ignores the result, as PrintModuleView does,
  // still compares defined numbers.
  width = height = 0;
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWPartView* view = part ? part->GetView(1) : nullptr;
  Bo_ns::IQRBPropertyManager* props = view && view->GetInfo() ? view->GetInfo()->GetPropertyManager() : nullptr;
  if (!view) return false;
  // A view without properties still counts as found: the box stays 0 x 0 and the result is true,
  // which the callers treat as portrait.
  if (props) {
    width = static_cast<float>(props->GetPropertyUInt32(L"BBoxWidth"));
    height = static_cast<float>(props->GetPropertyUInt32(L"BBoxHeight"));
  }
  return true;
}

// The common set-up of a page's painter.
void SetUpPainter(Unitpainter_ns::TQRBUnitPainter& painter, int width, int height, bool imageFlag) {
  painter.SetCenterViewOn(true);
  painter.SetFitToView(true);
  // The callers subtract margins from the page, which can leave nothing or a negative size on a
  // very small one; the painter gets at least one pixel each way.
  painter.SetBounds(0, 0, std::max(1, width), std::max(1, height));
  painter.CacheWMFBitmaps = imageFlag;
  painter.SetTransparentMode(true);
}

// The caller owns the painter and must still give it bounds and flags through SetUpPainter before
// drawing a page.
std::unique_ptr<Unitpainter_ns::TQRBUnitPainter> MakePrintPainter() {
  auto painter = std::make_unique<Unitpainter_ns::TQRBUnitPainter>(nullptr);
  painter->SetScreenScale(1.0f);
  painter->SetDataBase(Mpd_ns::GetModelHWInfoDB());
  return painter;
}

// The hardware key type number of a key: its key type when the database knows that type, else 0.
std::uint32_t KeyHWType(Mpd_ns::IKey* key) {
  if (!key || !key->AsMPO()) return 0;
  const std::uint32_t type = key->GetKeyType();
  Unitpainter_ns::TKeyDrawInfo scratch;
  // The geometry read into scratch is thrown away; only whether it could be read counts. An
  // unknown type becomes 0, which PrintKeyLabelSheet never takes as a change of type.
  return Unitpainter_ns::ReadKeyTypeGeometry(type, key->AsMPO()->GetHWInfoDB(), scratch) ? type : 0;
}

// Appends the keys 1 to the key positions of the unit's part.
void AddUnitKeys(Mpd_ns::IIOUnit* unit, Bo_ns::TObjectsList& list) {
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Mpd_ns::IKeyCarrier* carrier = unit ? unit->AsKeyCarrier() : nullptr;
  if (!part || !carrier) return;
  // Keys may be counted singly or per strip, and the larger count wins: 8 strips of 4 meta keys
  // give 32 positions even when the key count is 20. Positions without a key are skipped in the
  // loop.
  const std::uint32_t positions = std::max(part->GetKeyCount(), part->GetStripCount() * part->GetMetaKeyCount());
  for (std::uint32_t k = 1; k <= positions; ++k) {
    Mpd_ns::IKey* key = carrier->GetKeyByID(k);
    if (!key || !key->AsMPO()) continue;
    Bo_ns::IQRBPropertyManager* props = key->AsMPO()->AsPM();
    const std::wstring label = props ? props->GetPropertyValueText(L"Label", 0, std::wstring()) : std::wstring();
    // The key goes in as an IKey pointer because PrintKeyLabelSheet checks for that very type
    // before it casts the raw pointer back. The label becomes the caption that SortKeysByLabel
    // compares.
    list.Add(Bo_ns::TListObject(key, 0, label.c_str(), 0));
  }
}

// Alphabetically by label without regard to case, keys of one label in a fixed order.
void SortKeysByLabel(Bo_ns::TObjectsList& list) {
  list.Sort([](const Bo_ns::TListObject& a, const Bo_ns::TListObject& b) {
    const int captions = Platform::CompareNoCase(a.GetCaption(), b.GetCaption());
    if (captions != 0) return captions < 0;
    // Equal labels are ordered by address. std::less gives a total order even for unrelated
    // pointers, which the built-in comparison does not promise.
    return std::less<const void*>()(a.GetObjectPointer(), b.GetObjectPointer());
  });
}

// Sends the project change bracket's messages and frees the painter however the overview ends.
class LayoutBracket {
 public:
  // Opens the bracket with messages 1 and 2. Both arguments are kept by reference, so the caller
  // must declare them before the bracket and keep them alive until it ends.
  LayoutBracket(const std::function<std::intptr_t(std::uint32_t)>& send,
                std::unique_ptr<Unitpainter_ns::TQRBUnitPainter>& painter)
      : send_(send), painter_(painter) {
    send_(1);
    // Only a reply of 100 to message 2 counts as cleared; it decides whether the destructor sends
    // 2 again and whether the painter caches its bitmaps.
    cleared_ = send_(2) == 100;
  }
  ~LayoutBracket() {
    // The painter is freed before the closing messages go out, so it no longer exists when their
    // receiver acts on them.
    painter_.reset();
    if (cleared_) send_(2);
    send_(3);
  }
  LayoutBracket(const LayoutBracket&) = delete;
  LayoutBracket& operator=(const LayoutBracket&) = delete;
  bool Cleared() const { return cleared_; }

 private:
  const std::function<std::intptr_t(std::uint32_t)>& send_;
  std::unique_ptr<Unitpainter_ns::TQRBUnitPainter>& painter_;
  bool cleared_ = false;
};

// Ends the open job when a print-out ends; one that ends by an exception leaves the job to the
// run's guard, which aborts it, unless endOnThrow.
class DrawingJobGuard {
 public:
  explicit DrawingJobGuard(TPrintout& engine, bool endOnThrow = false)
      : engine_(engine), endOnThrow_(endOnThrow), exceptions_(std::uncaught_exceptions()) {}
  ~DrawingJobGuard() {
    // Comparing with the count taken at construction, not with zero, keeps the guard right when it
    // is itself created during unwinding: 1 at the start and 1 at the end is a normal exit, 0 and
    // then 1 is a throw.
    const bool thrown = std::uncaught_exceptions() > exceptions_;
    // The Printing test lets a print-out call EndDoc itself; the guard then acts only on a job
    // that is still open, for example after an early return.
    if (engine_.Printer().Printing() && (!thrown || endOnThrow_)) engine_.EndDoc();
  }
  DrawingJobGuard(const DrawingJobGuard&) = delete;
  DrawingJobGuard& operator=(const DrawingJobGuard&) = delete;

 private:
  TPrintout& engine_;
  bool endOnThrow_;
  int exceptions_;
};

}  // namespace

// ---- the unit queries of the print-outs

std::uint32_t PrintPanelKind(Mpd_ns::IIOUnit* unit) { return unit ? unit->GetUnitKind() : 0; }

// 0 stands for no parent as well as for a parent without a block object. PrintModulesLayout keeps
// only units that yield 0, so mounted sub-units get no page of their own.
std::uint32_t PrintParentUnitNumber(Mpd_ns::IIOUnit* unit) {
  Mpd_ns::IIOUnit* parent = unit ? unit->GetParentUnit() : nullptr;
  return parent && parent->AsMPO() && parent->AsMPO()->AsBO() ? parent->AsMPO()->AsBO()->GetID() : 0;
}

bool PrintIsReservedUnit(Mpd_ns::IIOUnit* unit) { return unit && unit->HasReservedID(); }

bool PrintIsCarrierUnit(Mpd_ns::IIOUnit* unit) {
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  // A fader module of several strips carries them; its type prints once.
  return part && part->GetStripCount() > 1 && PrintPanelKind(unit) == 1 && !unit->HasReservedID();
}

// Hands back the unit it was given, whatever the second argument.
Mpd_ns::IIOUnit* PrintPrintPart(Mpd_ns::IIOUnit* unit, int /*which*/) { return unit; }

// ---- the image path

bool TPrintout::ShowPartView(Unitpainter_ns::TQRBUnitPainter& painter, Bo_ns::IBlockObject* object,
                             std::uint32_t view, const char* function, int line, const wchar_t* condition) {
  // The function, line and condition describe the failing call in the report. Any exception from
  // the painter is reported and leaves as a std::runtime_error carrying the report's text, so
  // callers up the stack need to handle only standard exceptions.
  Qrbutil_ns::TQRBExceptionStruct report("Printout", function, line, condition);
  try {
    return painter.SetPartView(object, nullptr, true, Qrbpaint_ns::TQRBPointF{0, 0}, 1.0f, view);
  } catch (...) {
    Qrbutil_ns::QRBDebug_ReportCurrentException(&report);
    throw std::runtime_error(Platform::ToUtf8(report.text));
  }
}

// Renders the view into a bitmap at the given dpi, sized from the paper in millimetres, and
// stretches that onto the target in printer pixels. The bitmap's size thus depends on the paper
// and dpi, not on the printer's resolution. The painter's bounds are changed on the way.
bool TPrintout::PrintPainterPartViewAsDIB(IPrintTarget& printer, Unitpainter_ns::TQRBUnitPainter& painter,
                                          Bo_ns::IBlockObject* object, float dpi, const TPrintRect& target) {
  const int tw = target.Width();
  const int th = target.Height();
  const TPrinterCaps caps = printer.Caps();
  // The paper less 15 mm across and 50 mm down, in bitmap pixels: 210 x 297 mm at 300 dpi gives
  // 2303 x 2917.
  const int g = static_cast<int>((caps.horzSize - 15) / 25.4 * dpi);
  const int l = static_cast<int>((caps.vertSize - 2 * 25) / 25.4 * dpi);
  // Paper no larger than these margins yields no bitmap; the function leaves here without the
  // error message printed below.
  if (g <= 0 || l <= 0) return false;
  // Printer pixels per bitmap pixel, taken for each axis: a target 4606 wide over 2303 gives 2.
  const double fx = static_cast<double>(tw) / g;
  const double fy = static_cast<double>(th) / l;
  painter.SetBounds(0, 0, g, l);
  ShowPartView(painter, object, 1, "TPrintout::PrintPainterPartViewAsDIB", 918, L"Painter->SetPartView(Unit, NULL, 1)");
  painter.SetFitToView(true);
  painter.DoPositionView(Qrbpaint_ns::TQRBPointF{0, 0});
  // Only the part of the bounds that the fitted view covers is rendered, so this must be read
  // after the view is set and positioned.
  const Qrbpaint_ns::TQRBRect p = painter.GetViewPaintRect();
  const int pw = p.right - p.left;
  const int ph = p.bottom - p.top;
  bool drawn = false;
  if (pw > 0 && ph > 0) {
    QImage bitmap(pw, ph, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is painted on
    // it.
    bitmap.fill(Qt::transparent);
    {
      // The inner block ends this QPainter before StretchImage reads the bitmap.
      QPainter canvas(&bitmap);
      // The view's edges land on the centres of the bitmap's edge pixels: on a bitmap of P's
      // size a stroke along P's sides (a frame's outline) lies half or wholly outside.
      QTransform inset;
      // At a size of 1 the scale would be 0 and flatten the drawing, so the inset is left out.
      if (pw > 1 && ph > 1) {
        inset.translate(0.5, 0.5);
        // With a width of 100 the scale is 0.99, which takes x = 0 to 0.5 and x = 100 to 99.5.
        inset.scale((pw - 1.0) / pw, (ph - 1.0) / ph);
      }
      Unitpainter_ns::TUPQtGraphics graphics(&canvas, inset);
      Qrbpaint_ns::TQRBRect bounds;
      painter.PaintTo(0, 0, &bounds, graphics);
    }
    // Centres the scaled view in the target: with tw 4606, pw 2000 and fx 2, dw is 4000 and lx
    // 303, so the image runs from 303 to 4303. Halves are cut off, so an odd remainder makes the
    // image one pixel larger than dw.
    const int dw = static_cast<int>(pw * fx);
    const int dh = static_cast<int>(ph * fy);
    const int lx = static_cast<int>((tw - dw) * 0.5);
    const int ly = static_cast<int>((th - dh) * 0.5);
    // The painted rectangle starts at P's corner of the view; the bitmap holds it from (0, 0).
    drawn = printer.StretchImage(bitmap, 0, 0, pw, ph, target.left + lx, target.top + ly, target.left + tw - lx,
                                 target.top + th - ly);
  }
  // Reached both for an empty paint rectangle and for a stretch the printer refused.
  if (!drawn)
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        kPrintErrorLevel, L"TPrintout::PrintPainterPartViewAsDIB copy+stretch image to printer failed!", 0);
  return drawn;
}

// ---- kind 9

void TPrintout::PrintNetDevPins() {
  // Draws one page per selected unit, with the painter working directly on the printer's canvas
  // instead of through a bitmap.
  if (!currentDevice_ || !currentPrintout_) return;
  SelectUnits(currentPrintout_->unitsKey ? currentPrintout_->unitsKey : L"");
  // Leaving before BeginDoc means that no empty job is opened.
  if (units_.Count() == 0) return;
  std::unique_ptr<Unitpainter_ns::TQRBUnitPainter> painter = MakePrintPainter();
  DrawingJobGuard guard(*this);
  bool first = true;
  for (Mpd_ns::IIOUnit* unit : units_) {
    if (first) BeginDoc(false, currentPrintout_->name ? currentPrintout_->name : L"");
    else printer_.NewPage();
    first = false;
    // Read after BeginDoc, which receives the orientation on which the page's width and height
    // depend.
    const TPrinterCaps caps = printer_.Caps();
    SetUpPainter(*painter, caps.horzRes, caps.vertRes, false);
    DrawPageFrame(L"Pinout " + DrawingDescription(unit->AsMPO(), true));
    ShowPartView(*painter, unit->AsMPO()->AsBO(), 150, "TPrintout::PrintNetDevPins", 722,
                 L"Painter->SetPartView(Unit, NULL, 150)");
    // Without a canvas the page keeps just its frame and title.
    if (QPainter* canvas = printer_.Canvas()) {
      Qrbpaint_ns::TQRBRect bounds;
      // Saved and restored so that transforms, pens or clips set by the painter don't carry over
      // to the next page.
      canvas->save();
      painter->PaintTo(0, 0, &bounds, canvas);
      canvas->restore();
    }
  }
  EndDoc();
}

// ---- kind 6

void TPrintout::PrintConsolesLayout() {
  if (!currentDevice_ || !currentPrintout_) return;
  // A projectChange_ callback replaces the window message. Without a main form the reply is 0, so
  // the bracket counts as not cleared.
  const std::function<std::intptr_t(std::uint32_t)> send =
      projectChange_ ? projectChange_ : [](std::uint32_t wParam) -> std::intptr_t {
    TMPMainForm* form = GetMPMainForm();
    return form ? static_cast<std::intptr_t>(Qrbapp::SendWindowMessage(form->Handle(), kPrintProjectChangeMsg, wParam, 0))
                : 0;
  };
  std::unique_ptr<Unitpainter_ns::TQRBUnitPainter> painter = MakePrintPainter();
  // The order of these locals matters: they are destroyed in reverse, so the guard ends the job
  // first, then the bracket frees the painter and sends its closing messages, while send is still
  // alive.
  LayoutBracket bracket(send, painter);
  DrawingJobGuard guard(*this);
  const std::vector<Mpd_ns::IConsoleNet*> consoles = Mpd_ns::ListDeviceConsoles(currentDevice_);
  const std::wstring name = currentPrintout_->name ? currentPrintout_->name : L"";
  for (std::size_t c = 0; c < consoles.size(); ++c) {
    BeginDoc(true, name);
    const TPrinterCaps caps = printer_.Caps();
    // The drawing area is the page less 150 units across and 500 down, centred. With scale_ 2 and
    // a page of 4960 x 7016 it is 4660 x 6016 and starts at (150, 500).
    const int b = static_cast<int>(caps.horzRes - 150 * scale_);
    const int d = static_cast<int>(caps.vertRes - 500 * scale_);
    const int left = caps.horzRes / 2 - b / 2;
    const int top = caps.vertRes / 2 - d / 2;
    SetUpPainter(*painter, b, d, bracket.Cleared());
    DrawPageFrame(L"Layout " + DrawingDescription(consoles[c]->AsMPO(), true));
    Mpd_ns::IIOUnit* unit = consoles[c]->GetConsoleUnit();
    PrintPainterPartViewAsDIB(printer_, *painter, unit && unit->AsMPO() ? unit->AsMPO()->AsBO() : nullptr, 300.0f,
                              TPrintRect{left, top, left + b, top + d});
    if (c + 1 < consoles.size()) printer_.NewPage();
    else EndDoc();
  }
}

// ---- kind 7

namespace {

// One module to be printed; the box serves to settle the orientation, by which the modules are
// split into jobs.
struct TPrintInfo {
  Mpd_ns::IIOUnit* unit = nullptr;
  bool landscape = false;
  float boxWidth = 0;
  float boxHeight = 0;
};

}  // namespace

// Works in two passes: it first collects the modules of all consoles, then prints the portrait
// ones as job 1 and the landscape ones as job 2, because the orientation is chosen once per job.
void TPrintout::PrintModulesLayout() {
  if (!currentDevice_) return;
  std::set<std::uint32_t> printedTypes;
  std::vector<TPrintInfo> infos;
  for (Mpd_ns::IConsoleNet* console : Mpd_ns::ListDeviceConsoles(currentDevice_)) {
    if (!console) continue;
    Bo_ns::TObjectsList mounted;
    console->GetSubMountedUnits(console->GetConsoleUnit(), &mounted, false);
    for (std::uint32_t i = 0; i < mounted.Count(); ++i) {
      auto* object = mounted.GetItem(i).GetObject<Mpd_ns::IMPObject>();
      auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(object);
      if (!unit) continue;
      const std::uint32_t kind = PrintPanelKind(unit);
      if (!(kind == 2 || kind == 1 || kind == 14) || PrintParentUnitNumber(unit) != 0) continue;
      if (PrintIsCarrierUnit(unit)) {
        const std::uint32_t type = unit->GetTypeID();
        // The set lives outside the console loop, so a carrier type found on two consoles is still
        // taken once. Units that are not carriers get a page each.
        if (printedTypes.count(type)) continue;
        printedTypes.insert(type);
        unit = PrintPrintPart(unit, 1);
      }
      TPrintInfo info;
      info.unit = unit;
      // A module without a part or view 1 has nothing to draw and gets no page.
      if (!ModuleBox(unit, info.boxWidth, info.boxHeight)) continue;
      // A square box, or one of 0 x 0, counts as portrait.
      info.landscape = info.boxWidth > info.boxHeight;
      infos.push_back(info);
    }
  }
  for (int g = 1; g <= 2; ++g) {
    std::vector<TPrintInfo> group;
    for (const TPrintInfo& info : infos)
      if (info.landscape == (g == 2)) group.push_back(info);
    if (group.empty()) continue;
    // Created inside the loop so that each orientation's job is closed before the next one begins.
    DrawingJobGuard guard(*this);
    BeginDoc(g == 2, L"Modules Layout " + std::to_wstring(g));
    const TPrinterCaps caps = printer_.Caps();
    const double w = caps.horzRes - 150 * scale_;
    const double h = caps.vertRes - 500 * scale_;
    std::unique_ptr<Unitpainter_ns::TQRBUnitPainter> painter = MakePrintPainter();
    for (std::size_t i = 0; i < group.size(); ++i) {
      DrawPageFrame(L"Modul " + DrawingDescription(group[i].unit->AsMPO(), true));
      const int left = static_cast<int>(caps.horzRes / 2 - w * 0.5);
      const int top = static_cast<int>(caps.vertRes / 2 - h * 0.5);
      // The flags set here stay in force, but PrintPainterPartViewAsDIB replaces the bounds with
      // its bitmap's size.
      SetUpPainter(*painter, static_cast<int>(w), static_cast<int>(h), false);
      PrintPainterPartViewAsDIB(printer_, *painter, group[i].unit->AsMPO()->AsBO(), 300.0f,
                                TPrintRect{left, top, static_cast<int>(left + w), static_cast<int>(top + h)});
      if (i + 1 < group.size()) printer_.NewPage();
    }
    EndDoc();
  }
}

// ---- kind 10

void TPrintout::PrintModuleView(Mpd_ns::IIOUnit* module) {
  if (!module || !module->AsMPO()) return;
  std::unique_ptr<Unitpainter_ns::TQRBUnitPainter> painter = MakePrintPainter();
  float bw = 0;
  float bh = 0;
  // The result is ignored on purpose of the fallback: a missing box leaves both sides 0, and 0 < 0
  // selects portrait.
  ModuleBox(module, bw, bh);
  DrawingJobGuard guard(*this);
  BeginDoc(bh < bw, currentPrintout_ && currentPrintout_->name ? currentPrintout_->name : L"");
  DrawPageFrame(L"Modul " + DrawingDescription(module->AsMPO(), true));
  const TPrinterCaps caps = printer_.Caps();
  const int b = static_cast<int>(caps.horzRes - 150 * scale_);
  const int d = static_cast<int>(caps.vertRes - 500 * scale_);
  const int left = caps.horzRes / 2 - b / 2;
  const int top = caps.vertRes / 2 - d / 2;
  SetUpPainter(*painter, b, d, false);
  PrintPainterPartViewAsDIB(printer_, *painter, module->AsMPO()->AsBO(), 300.0f, TPrintRect{left, top, left + b, top + d});
  painter.reset();
  EndDoc();
}

// ---- key label sheets

void TPrintout::PrintKeyLabels() {
  // Gathers the keys of the device's units of kinds 1 and 2, leaving out reserved units and the
  // types listed in the database, and prints them as one sheet sorted by label.
  if (!currentDevice_) return;
  const std::vector<std::int32_t> excluded = DrawingKeyTerms(L"PRINT_KEYLABEL_MODES_BL");
  Bo_ns::TObjectsList list;
  Mpd_ns::TMPObjectVec* units = currentDevice_->GetIOUnits();
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
    if (!unit || Holds(excluded, PrintUnitType(unit)) || PrintIsReservedUnit(unit)) continue;
    const std::uint32_t kind = PrintPanelKind(unit);
    if (kind != 1 && kind != 2) continue;
    AddUnitKeys(unit, list);
  }
  SortKeysByLabel(list);
  // An empty list is fine here, since the sheet opens its job only at the first key it can draw.
  PrintKeyLabelSheet(list, DrawingName(currentDevice_->AsMPO()));
}

// The module was chosen directly, so the kind, type and reserved tests of PrintKeyLabels don't
// apply.
void TPrintout::PrintModuleKeyLabels(Mpd_ns::IIOUnit* module) {
  if (!module) return;
  Bo_ns::TObjectsList list;
  AddUnitKeys(module, list);
  SortKeysByLabel(list);
  PrintKeyLabelSheet(list, DrawingName(module->AsMPO()));
}

// Positions are in unscaled units, while the limit is in printer pixels. The test looks at the new
// row's top edge; the 500 units kept free at the bottom leave room for its height. A new page
// repeats the title at 30 and starts its rows at 200.
void TPrintout::NextKeyRow(int& x, int& y, int rowHeight) {
  x = 100;
  y = y + rowHeight;
  const TPrinterCaps caps = printer_.Caps();
  if (Px(y) > static_cast<int>(caps.vertRes - 500 * scale_)) {
    printer_.NewPage();
    y = 30;
    DrawTitleLine(x, y);
    y = 200;
  }
}

// Lays the keys out from left to right in list order, starting a row when the type changes or the
// line is full. The position is kept in unscaled units and multiplied by scale_ only for drawing.
void TPrintout::PrintKeyLabelSheet(Bo_ns::TObjectsList& list, const std::wstring& title) {
  int x = 100;
  int y = 30;
  pen_.color = 0;
  brush_.solid = false;
  int rowHeight = 0;
  std::uint32_t previous = 0;
  Unitpainter_ns::TKeyDrawInfo info;
  Unitpainter_ns::TKeyDrawOptions settings(72);
  settings.Scale = 1.0f;
  settings.Flags = 47;
  const std::vector<std::int32_t> blacklist = DrawingKeyTerms(L"PRINT_KEYTYPE_BLACKLIST");
  std::unique_ptr<Unitpainter_ns::TUPQtGraphics> graphics;
  // This guard makes the only EndDoc call for the sheet, and it does so after an exception too, so
  // the pages drawn so far are ended as a normal job.
  DrawingJobGuard guard(*this, true);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const Bo_ns::TListObject& item = list.GetItem(i);
    auto* key = item.IsAddedAs(typeid(Mpd_ns::IKey)) ? static_cast<Mpd_ns::IKey*>(item.GetObjectPointer()) : nullptr;
    if (!key || !key->AsMPO()) continue;
    const std::uint32_t t = KeyHWType(key);
    // A skipped key leaves previous as it was, so it neither starts a row nor hides a change of
    // type.
    if (Holds(blacklist, t)) continue;
    // Only two known, different types break the row: 5, 5, 7 breaks before the 7, but 5, 0, 7 does
    // not, because the 0 becomes previous.
    const bool newRow = previous != 0 && t != 0 && previous != t;
    // Geometry is read when the previous type is unknown or a row starts; otherwise the key reuses
    // that of the key before it.
    if (previous == 0) Unitpainter_ns::ReadKeyGeometry(key, info);
    // The job is opened at the first key that passes the tests, so a list without one prints
    // nothing. The graphics wrapper needs the job's canvas and can't be made earlier.
    if (!printer_.Printing()) {
      BeginDoc(false, title);
      if (QPainter* canvas = printer_.Canvas()) graphics = std::make_unique<Unitpainter_ns::TUPQtGraphics>(canvas);
      DrawTitleLine(x, y);
      y = 200;
      settings.Value = static_cast<std::uint32_t>(vertPixelDensity_);
      settings.Flags |= 0x08;
      settings.Scale = 1.0f;
    }
    const TPrinterCaps caps = printer_.Caps();
    if (newRow || Px(x + info.PKWidth) > static_cast<int>(caps.horzRes - 150 * scale_)) {
      Unitpainter_ns::ReadKeyGeometry(key, info);
      // The finished row's height must be used here before it is reset for the new row.
      NextKeyRow(x, y, rowHeight);
      rowHeight = 0;
    }
    if (printer_.Printing()) {
      // The tallest key of the row decides how far down the next row starts.
      rowHeight = static_cast<int>(std::max<float>(static_cast<float>(rowHeight), info.PKHeight));
      const double rx = x * scale_;
      const double ry = y * scale_;
      const double rw = info.PKWidth * scale_;
      const double rh = info.PKHeight * scale_;
      // Label and font belong to the single key, so they are read each time even when the geometry
      // is reused.
      Unitpainter_ns::ReadKeyLabel(key, info.Text);
      Unitpainter_ns::ReadKeyFontOptions(key->AsMPO()->AsPM(), info.FontStyle, info.FontPoints, L"FontOptions");
      printer_.KeyOutline(rx, ry, rw, rh, 1.0);
      if (graphics) Unitpainter_ns::DrawKeyFace(*graphics, QRectF(rx, ry, rw, rh), info, settings);
      // Keys stand edge to edge; fractions are dropped, so a width of 18.5 moves x from 100 to
      // 118.
      x = static_cast<int>(x + info.PKWidth);
    }
    previous = t;
  }
  // The guard was declared later and so is destroyed first; without this reset it would end the
  // job while the wrapper still held the canvas.
  graphics.reset();
}

}  // namespace Mixplan
