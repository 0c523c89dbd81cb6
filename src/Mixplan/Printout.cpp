/*
 * Prints device documentation: I/O tables, the talkback matrix and a test page, each as a job of
 * its own on an IPrintTarget. Print walks the devices and, for each, the chosen catalogue records;
 * Dispatch picks the routine by the record's kind. A routine opens its job with BeginDoc, which
 * also computes scale_, the pixels per page unit that the later drawing depends on, then draws the
 * page frame and its content. Tables go through TTableDrawer, which calls back into the static
 * NetDevIO functions for cell text, row colour and new pages. The current device, print-out
 * record, font and pen are shared state that these steps read and change.
 */
#include "Mixplan/Printout.h"

#include "Mixplan/TableDrawer.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mixplan {

namespace {

constexpr std::uint32_t kPrintoutDebugLevel = 0x405;

// The column tables of the I/O configuration print-outs.
const TPrintoutColumnDef kNetworkColumns[] = {{300, L"Port"}, {300, L"Connected Unit"}, {300, L"Location"}};
// The order of the columns is fixed: NetDevIOCellText chooses a cell's content by column index, so
// moving an entry here needs the same move in its switch. The widths are in page units, of which
// the shorter side of the paper has 2100; these ten add up to 1650.
const TPrintoutColumnDef kAudioColumns[] = {
    {60, L"#"},     {200, L"Original Label"}, {300, L"Label"}, {100, L"Format"}, {280, L"Level Adjust"},
    {80, L"SRC"},   {90, L"Dither"},          {130, L"Mode"},  {90, L"Mute"},    {320, L"Source"}};
// Mute and Source sit at index 5 and 6 here but at 8 and 9 in the audio table; NetDevIOCellText
// adds 3 to bridge the gap, so the two tables must change together.
const TPrintoutColumnDef kMadiColumns[] = {{60, L"#"},      {200, L"Original Label"}, {300, L"Label"},
                                           {100, L"Format"}, {280, L"Level Adjust"},  {90, L"Mute"},
                                           {320, L"Source"}};
const TPrintoutColumnDef kGpioColumns[] = {{60, L"#"}, {200, L"Original Label"}, {500, L"Label"}, {520, L"Source"}};

// In these records the second value is the kind that Dispatch switches on. The number after a
// column table is its length and has to match the array, for example 10 for the audio columns.
const TPrintoutDef kCorePrintouts[] = {
    {L"Talkback Matrix", 12, 0, nullptr, 1, nullptr, 0, L""},
    {L"DSP Core", 1, 1, nullptr, 0, kNetworkColumns, 3, L"PRINT_UNITS_NETWORK"},
    {L"Audio Configuration", 2, 1, nullptr, 0, kAudioColumns, 10, L"PRINT_UNITS_AUDIO"},
    {L"MADI/Interlink Configuration", 3, 1, nullptr, 0, kMadiColumns, 7, L"PRINT_UNITS_MADI"},
    {L"GPIO Configuration", 4, 1, nullptr, 0, kGpioColumns, 4, L"PRINT_UNITS_GPIO"},
    {L"I/O Module Pin Description", 9, 1, nullptr, 1, nullptr, 0, L"PRINT_UNITS_PINS"},
};
const TPrintoutDef kConsolePrintouts[] = {
    {L"Consoles Layout Overview", 6, 1, nullptr, 1, nullptr, 0, L""},
    {L"Modules Layout", 7, 0, nullptr, 0, nullptr, 0, L""},
    {L"Key Labels", 8, 0, nullptr, 0, nullptr, 0, L""},
};
// In a group the second value is not a kind but the length of the child array, 6 for Core and 3
// for Console, so it has to grow with the array.
const TPrintoutDef kPrintoutGroups[] = {
    {L"Core", 6, 1, kCorePrintouts, 0, nullptr, 0, L""},
    {L"Console", 3, 1, kConsolePrintouts, 0, nullptr, 0, L""},
};
const TPrintoutDef kPrintoutRoot = {L"All Device Printouts", 2, 0, kPrintoutGroups, 0, nullptr, 0, L""};

std::wstring PrintoutLabelOf(Mpd_ns::IMPObject* object) {
  Bo_ns::TBBaseStringIntf* label = object ? object->GetLabel() : nullptr;
  return label ? label->GetText() : std::wstring();
}

// Collects the values of the terms that the hardware database lists under a keyword, in the
// database's order. Without a database or keyword the list is empty, and callers then match no
// unit type.
std::vector<std::int32_t> PrintoutKeyTerms(const std::wstring& keyword) {
  std::vector<std::int32_t> values;
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  if (!db || keyword.empty()) return values;
  Bo_ns::TObjectsList list;
  db->ListKeyTerms(keyword, list, nullptr);
  for (std::uint32_t i = 0; i < list.Count(); ++i) values.push_back(list.GetItem(i).GetValue());
  return values;
}

// Ends the job of a print-out however the print-out ends.
class PrintoutJobGuard {
 public:
  explicit PrintoutJobGuard(TPrintout& engine) : engine_(engine) {}
  // EndDoc checks for an open job itself, so the guard may be created before BeginDoc and still
  // copes when no job was opened.
  ~PrintoutJobGuard() { engine_.EndDoc(); }
  PrintoutJobGuard(const PrintoutJobGuard&) = delete;
  PrintoutJobGuard& operator=(const PrintoutJobGuard&) = delete;

 private:
  TPrintout& engine_;
};

// Aborts a job that a run leaves open.
class PrintoutRunGuard {
 public:
  explicit PrintoutRunGuard(IPrintTarget& printer) : printer_(printer) {}
  // A print-out that finished has closed its job already, so Abort is reached only when one is
  // still open, for instance while an exception passes through.
  ~PrintoutRunGuard() {
    if (printer_.Printing()) printer_.Abort();
  }
  PrintoutRunGuard(const PrintoutRunGuard&) = delete;
  PrintoutRunGuard& operator=(const PrintoutRunGuard&) = delete;

 private:
  IPrintTarget& printer_;
};

}  // namespace

const TPrintoutDef& PrintoutCatalogue() { return kPrintoutRoot; }

// Takes the type from the part information first and from the port manager only when there is
// none. 0 stands for no unit or no known type.
std::uint32_t PrintUnitType(Mpd_ns::IIOUnit* unit) {
  if (!unit) return 0;
  if (Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo()) return part->GetTypeID();
  if (Hwinfo_ns::IUnitPortManager* ports = unit->AsUnitPortManager()) return ports->GetTypeID();
  return 0;
}

// Queries the database once per object, so the order of unit types is fixed for the whole sort.
SortIOPrint::SortIOPrint() : types_(PrintoutKeyTerms(L"SortIOPrint")) {}

// The rank is the position of the unit's type in the key terms: with terms 7, 3, 9 a unit of type
// 3 has rank 1. Types that are not listed get -1.
int SortIOPrint::Rank(Mpd_ns::IIOUnit* unit) const {
  const auto type = static_cast<std::int32_t>(PrintUnitType(unit));
  const auto at = std::find(types_.begin(), types_.end(), type);
  return at == types_.end() ? -1 : static_cast<int>(at - types_.begin());
}

TPrintout::TPrintout(IPrintTarget& printer, Mpd_ns::IMPProject* project, Bo_ns::IBOBaseVector* devices,
                     const std::vector<TPrintoutDef>& printouts)
    : printer_(printer), project_(project), devices_(devices), printouts_(printouts) {}

// For runs without a device list: Print then handles just the test page, and PrintSingleModule
// takes the device from the module.
TPrintout::TPrintout(IPrintTarget& printer, Mpd_ns::IMPProject* project,
                     const std::vector<TPrintoutDef>& printouts)
    : TPrintout(printer, project, nullptr, printouts) {}

TPrintout::~TPrintout() = default;

// Any missing link between project and talkback system gives null, so a caller comparing devices
// has to rule out null on its own side as well.
Mpd_ns::IBaseDevice* TPrintout::MatrixDevice() {
  Mpd_ns::IGlobalData* global = project_ ? project_->GetGlobalData() : nullptr;
  Mpd_ns::ITalkbackSystem* system = global ? global->GetTalkbackSystem() : nullptr;
  return system ? system->GetMatrixDevice() : nullptr;
}

void TPrintout::Print() {
  PrintoutRunGuard guard(printer_);
  // With neither a device list nor a current device, nothing that describes a device can be
  // printed; records of other kinds than 200 are passed over.
  if (!devices_ && !currentDevice_) {
    for (const TPrintoutDef& record : printouts_) {
      currentPrintout_ = &record;
      if (record.kind == 200) PrintTestPage();
    }
    return;
  }
  const std::uint32_t count = devices_ ? devices_->Size() : 0;
  // Devices form the outer loop, so all the print-outs of one device come out together before the
  // next device starts. Entries that are no devices are skipped.
  for (std::uint32_t d = 0; d < count; ++d) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices_->GetByIndex(d));
    if (!device) continue;
    currentDevice_ = device;
    for (const TPrintoutDef& record : printouts_) {
      currentPrintout_ = &record;
      Dispatch();
    }
  }
}

// Relies on currentPrintout_ being set. Kinds without a case, such as 10 and 11, which belong to
// PrintSingleModule, print nothing.
void TPrintout::Dispatch() {
  switch (currentPrintout_->kind) {
    case 1:
    case 2:
    case 3:
    case 4:
      PrintIOTables();
      break;
    case 6:
      PrintLayoutOverview();
      break;
    case 7:
      PrintModulesLayout();
      break;
    case 8:
      PrintKeyLabels();
      break;
    case 9:
      PrintPinDescription();
      break;
    case 12:
      // The matrix belongs to the project's talkback system, not to each device. Printing it only
      // for the device that holds it keeps a run over several devices from repeating it.
      if (currentDevice_ && currentDevice_ == MatrixDevice()) PrintTalkbackMatrix();
      break;
    default:
      break;
  }
}

// Handles just the kinds 10, 11 and 12. Unlike Dispatch, it prints the talkback matrix without
// comparing the current device with the matrix device.
void TPrintout::PrintSingleModule(Mpd_ns::IIOUnit* module) {
  PrintoutRunGuard guard(printer_);
  for (const TPrintoutDef& record : printouts_) {
    currentPrintout_ = &record;
    switch (record.kind) {
      case 10:
      case 11:
        // BeginDoc puts the current device into the document title and DrawPageFrame into the
        // title block, so it is set before the module is printed. A module without an object
        // leaves the earlier device in place.
        if (module && module->AsMPO()) currentDevice_ = module->AsMPO()->GetDevice();
        if (record.kind == 10) PrintModule(module);
        else PrintModuleKeyLabels(module);
        break;
      case 12:
        PrintTalkbackMatrix();
        break;
      default:
        break;
    }
  }
}

// Does nothing while a job is open, so the title, orientation and scale of the first call stay in
// force. An empty title falls back to the name of the current print-out.
void TPrintout::BeginDoc(bool landscape, const std::wstring& givenTitle) {
  if (printer_.Printing()) return;
  std::wstring title = givenTitle;
  if (title.empty() && currentPrintout_ && currentPrintout_->name) title = currentPrintout_->name;
  const std::wstring projectLabel = project_ ? PrintoutLabelOf(project_->AsMPO()) : std::wstring();
  std::wstring document;
  Bo_ns::IBlockObject* device = currentDevice_ && currentDevice_->AsMPO() ? currentDevice_->AsMPO()->AsBO() : nullptr;
  // A valid device adds a middle part to the title, as in "Project - Device - Audio
  // Configuration"; otherwise only project and title are joined.
  if (device && Bo_ns::IBlockObject::IsBlockObject(device, "TPrintout::BeginDoc")) {
    document = Platform::FormatW(L"%s - %s - %s", projectLabel.c_str(),
                                 currentDevice_->AsMPO()->GetDescriptionText().c_str(), title.c_str());
  } else {
    document = Platform::FormatW(L"%s - %s", projectLabel.c_str(), title.c_str());
  }
  if (printer_.CanSetOrientation()) printer_.SetLandscape(landscape);
  // Read after the orientation is set, because turning the page exchanges its width and height.
  const TPrinterCaps caps = printer_.Caps();
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kPrintoutDebugLevel,
      L"TPrintout::BeginDoc printer values from devicecontext: pyh-total-H/W = %i/%i, phy-res-H/W = "
      L"%i/%i, phy-ofst-Y/X = %i/%i, phy-H/W-calc = %i/%i; Printer-page-H/W = %i/%i; size in mm "
      L"H/W(%i,%i)",
      caps.physicalHeight, caps.physicalWidth, caps.vertRes, caps.horzRes, caps.physicalOffsetY,
      caps.physicalOffsetX, caps.vertRes + 2 * caps.physicalOffsetY, caps.horzRes + 2 * caps.physicalOffsetX,
      caps.vertRes, caps.horzRes, caps.vertSize, caps.horzSize);
  printer_.SetTitle(document);
  const long double shorter = std::min(caps.physicalWidth, caps.physicalHeight);
  // One page unit is 1/2100 of the shorter paper side, a tenth of a millimetre on A4, and
  // scaleOffset_ corrects it in thousandths. A side of 4200 pixels gives 2 pixels per unit; an
  // offset of -120 lowers that to 1.76. Using the shorter side makes the scale the same in both
  // orientations.
  scale_ = static_cast<double>(shorter * (1.0L / 2100.0L) * (1.0L + 0.001L * scaleOffset_));
  // The factor 25.4 turns millimetres into inches, so this is in pixels per inch. A printer that
  // reports no height gets 0 instead of a division by zero.
  vertPixelDensity_ =
      caps.vertSize > 0 ? (caps.physicalHeight - caps.physicalOffsetY) * 25.4 / caps.vertSize : 0.0;
  printer_.SetTransparent(true);
  printer_.BeginDoc();
}

// Transparent mode is switched off even when no job is open, which undoes what BeginDoc set
// however the job ended.
void TPrintout::EndDoc() {
  if (printer_.Printing()) printer_.EndDoc();
  printer_.SetTransparent(false);
}

// The target draws whole lines only, so the engine keeps the pen position itself. Ending with
// MoveTo lets successive calls form a connected path.
void TPrintout::LineTo(int x, int y) {
  printer_.Line(penX_, penY_, x, y, pen_);
  MoveTo(x, y);
}

void TPrintout::TextOut(int x, int y, const std::wstring& text, int maxWidth) {
  printer_.Text(x, y, text, font_, textColor_, maxWidth);
}

// x and y are page units, converted only when drawing. y moves on by 60 units so that the caller
// can continue below the title.
void TPrintout::DrawTitleLine(int& x, int& y) {
  font_.face = L"Tahoma";
  font_.height = Px(35);
  pen_.width = Px(1);
  TextOut(Px(x), Px(y), printer_.Title());
  y += 60;
}

void TPrintout::PrintTestPage() {
  int x = 40;
  int y = 30;
  pen_.color = 0;
  brush_.solid = false;
  // Has to come before BeginDoc, which computes the scale from this offset; 120 thousandths less
  // make the test page's units 12 percent of the nominal size smaller.
  scaleOffset_ -= 120;
  if (!printer_.Printing()) {
    BeginDoc(false, std::wstring());
    DrawTitleLine(x, y);
  }
  if (printer_.Printing()) EndDoc();
}

// clock_ replaces the system time when it is set, which gives a print-out a repeatable date. The
// struct counts years from 1900 and months from 0, hence the two additions.
std::wstring TPrintout::DateText() const {
  const std::time_t now = clock_ ? clock_() : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Platform::FormatW(L"%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Draws the border, the title block in the lower right corner and a short mark in the wide margin.
// It needs the scale from BeginDoc, and it changes font_, pen_ and brush_, so callers set their
// own values afterwards.
void TPrintout::DrawPageFrame(const std::wstring& heading) {
  const TPrinterCaps caps = printer_.Caps();
  const double s = scale_;
  const int pw = caps.horzRes;
  const int ph = caps.vertRes;
  // bx and by measure from the lower right corner of the border, which lies 50 units inside the
  // printable area. With a scale of 2 and a width of 4000 pixels, bx(950) is 4000 - 1000 * 2 =
  // 2000.
  const auto bx = [&](double k) { return static_cast<int>(pw - (50 + k) * s); };
  const auto by = [&](double k) { return static_cast<int>(ph - (50 + k) * s); };
  pen_.width = 1;
  pen_.color = 0;
  brush_.solid = true;
  brush_.color = 0xFFFFFF;
  const bool landscape = printer_.Landscape();
  // The wide margin of 200 units is at the top in landscape and on the left in portrait. The page
  // contents start from the same 200 units, so the numbers have to change together.
  if (landscape)
    printer_.Rectangle(Px(50), Px(200), static_cast<int>(pw - 50 * s), static_cast<int>(ph - 50 * s), pen_, brush_);
  else
    printer_.Rectangle(Px(200), Px(50), static_cast<int>(pw - 50 * s), static_cast<int>(ph - 50 * s), pen_, brush_);

  // The block is 950 units wide and 150 high. Its right part has three rows of 50 for project,
  // device and heading; the lower left part has two rows of 25, the upper one split at 710 into
  // name and date. Content must end above these 150 units.
  MoveTo(bx(950), by(0));
  LineTo(bx(950), by(150));
  LineTo(bx(0), by(150));
  MoveTo(bx(470), by(150));
  LineTo(bx(470), by(0));
  MoveTo(bx(470), by(100));
  LineTo(bx(0), by(100));
  MoveTo(bx(950), by(50));
  LineTo(bx(0), by(50));
  MoveTo(bx(950), by(25));
  LineTo(bx(470), by(25));
  MoveTo(bx(710), by(25));
  LineTo(bx(710), by(50));

  font_.height = Px(18);
  // The issuer lines at x(940), y(149) to y(70) are left empty.
  Mpd_ns::IMPObject* project = project_ ? project_->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = project ? project->AsPM() : nullptr;
  const std::wstring editor = properties ? properties->GetPropertyText(L"LastEditor", nullptr, L"") : std::wstring();
  TextOut(bx(940), by(45), L"Name:   " + editor);
  std::wstring file;
  // Only the file name without its folders is printed. A project of another class, or one that has
  // no file name yet, shows its label instead.
  if (auto* model = dynamic_cast<Mpd_ns::TMPProject*>(project_))
    file = std::filesystem::path(model->GetFileName()).filename().wstring();
  if (file.empty()) file = PrintoutLabelOf(project);
  TextOut(bx(940), by(20), L"File:   " + file);
  TextOut(bx(700), by(45), L"Date:   " + DateText());

  font_.height = Px(35);
  TextOut(bx(460), by(140), PrintoutLabelOf(project));
  const std::wstring device =
      currentDevice_ && currentDevice_->AsMPO() ? currentDevice_->AsMPO()->GetDescriptionText() : std::wstring();
  TextOut(bx(460), by(90), device);
  TextOut(bx(460), by(40), heading);

  // The mark is 100 units long and lies midway along the edge with the wide margin, so it follows
  // the orientation just as the border does.
  if (landscape) {
    MoveTo(pw / 2, Px(50));
    LineTo(pw / 2, Px(150));
  } else {
    MoveTo(Px(50), ph / 2);
    LineTo(Px(150), ph / 2);
  }
  font_.height = Px(35);
  // The brand line at (x(700), y(140)) is left empty.
}

void TPrintout::PrintTalkbackMatrix() {
  Mpd_ns::IGlobalData* global = project_ ? project_->GetGlobalData() : nullptr;
  Mpd_ns::ITalkbackSystem* system = global ? global->GetTalkbackSystem() : nullptr;
  Mpd_ns::ITalkbackMatrix* matrix = system ? system->GetMatrix() : nullptr;
  auto* members = matrix ? dynamic_cast<Mpd_ns::TMPObjectVec*>(matrix->GetMembers()) : nullptr;
  const std::uint32_t n = members ? members->Size() : 0;
  // Leaves before the guard and BeginDoc, so a project without talkback members produces no empty
  // job.
  if (n == 0) return;
  PrintoutJobGuard guard(*this);
  BeginDoc(true, L"Talkback Matrix");
  DrawPageFrame(L"Talkback Matrix");

  const TPrinterCaps caps = printer_.Caps();
  const double s = scale_;
  const int pw = caps.horzRes;
  const int ph = caps.vertRes;
  // A negative maximum would turn into a huge unsigned count, so it is raised to 0 first. The
  // system is known to exist here, since members were found through it.
  const std::uint32_t m = static_cast<std::uint32_t>(std::max<std::int32_t>(0, system->GetMaxMembers()));
  // Members past M still get their rows and columns; the rows shrink so that the grid ends above
  // the title block.
  const std::uint32_t rows = std::max(m, n);
  // One column and one row more than the members are needed for the names. At scale 1 and a height
  // of 2100, room is 1700: 32 rows keep the full height of 30, while 99 rows shrink to 1700 / 100
  // = 17.
  const double w = (pw - (50 + 50) * s) / (rows + 1);
  const double room = (ph - (50 + 150) * s) - 200 * s;
  const double h = std::min(30 * s, room / (rows + 1));
  const auto cx = [&](std::uint32_t i) { return 50 * s + i * w; };
  const auto cy = [&](std::uint32_t u) { return 200 * s + u * h; };
  // A grid squeezed below 3 mm rows keeps its two text lines inside the cell.
  font_.height = std::min(Px(14), static_cast<int>((h - 2 * s) / 2));
  pen_.color = 0;
  // Read once, because each name is used twice, as a row title and as a column title. A member
  // that is no edit object leaves its titles blank.
  std::vector<std::wstring> names(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* member = dynamic_cast<Bo_ns::IQRBEditObject*>(members->GetByIndex(i));
    names[i] = member ? member->GetName() : std::wstring();
  }
  // Texts stay inside their cells, cut where they are wider.
  const int cell = std::max(1, static_cast<int>(w - 4 * s));
  // PRIO and LIST share the second line of a cell, so each gets half its width. The lower limit of
  // 1 keeps a very narrow cell from passing a zero or negative width.
  const int half = std::max(1, static_cast<int>(w / 2 - 4 * s));
  // Row 0 and column 0 hold the names, and members count from 1. Rows past n, up to the system's
  // maximum, stay empty but are still ruled.
  for (std::uint32_t u = 0; u <= rows; ++u) {
    if (u >= 1 && u <= n) TextOut(Px(50 + 2), static_cast<int>(2 * s + cy(u)), names[u - 1], cell);
    pen_.width = u % 5 == 0 ? 3 : 1;
    MoveTo(Px(50), static_cast<int>(cy(u)));
    LineTo(static_cast<int>(pw - 50 * s), static_cast<int>(cy(u)));
    for (std::uint32_t i = 0; i <= rows; ++i) {
      if (u == 0 && i >= 1 && i <= n) TextOut(static_cast<int>(2 * s + cx(i)), Px(200 + 2), names[i - 1], cell);
      if (u >= 1 && u <= n && i >= 1 && i <= n) {
        // The grid counts members from 1, the matrix from 0.
        const std::uint8_t flags = matrix->GetEntry(u - 1, i - 1);
        const std::uint8_t connection = flags & Mpd_ns::TB_ENTRY_STATE_MASK;
        // This also skips the column line at the end of the loop body. Nothing is lost, as row 0
        // never gets here and has already drawn each column line over the full height.
        if (connection == 0) continue;
        font_.bold = true;
        TextOut(static_cast<int>(2 * s + cx(i)), static_cast<int>(2 * s + cy(u)),
                connection == 1 ? L"ALLOW (!)" : L"ALLOW", cell);
        // Bold is for the first line only; left on, it would carry over to PRIO, LIST and the
        // names of the following rows, as font_ is shared.
        font_.bold = false;
        const double f = font_.height;
        if (flags & Mpd_ns::TB_ENTRY_PRIORITY)
          TextOut(static_cast<int>(2 * s + cx(i)), static_cast<int>(f + 2 * s + cy(u)), L"PRIO", half);
        // The bit works in reverse: LIST is printed when it is clear, to the right of PRIO's
        // place.
        if (!(flags & Mpd_ns::TB_ENTRY_LIST_FLAG))
          TextOut(static_cast<int>(2 * s + cx(i) + w / 2), static_cast<int>(f + 2 * s + cy(u)), L"LIST", half);
      }
      pen_.width = i % 5 == 0 ? 3 : 1;
      MoveTo(static_cast<int>(cx(i)), Px(200));
      LineTo(static_cast<int>(cx(i)), static_cast<int>((rows + 1) * h + 200 * s));
    }
  }
}

// Fills units_ with the current device's units whose type is among the key's terms, in print
// order. An unknown key or a missing device leaves units_ empty.
void TPrintout::SelectUnits(const std::wstring& unitsKey) {
  const std::vector<std::int32_t> types = PrintoutKeyTerms(unitsKey);
  // units_ outlives a single print-out, so without this the units of the previous record would be
  // printed again.
  units_.Clear();
  Mpd_ns::TMPObjectVec* all = currentDevice_ ? currentDevice_->GetIOUnits() : nullptr;
  std::vector<Mpd_ns::IIOUnit*> chosen;
  for (std::uint32_t i = 0; all && i < all->Size(); ++i) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(all->GetByIndex(i));
    if (unit && std::find(types.begin(), types.end(), static_cast<std::int32_t>(PrintUnitType(unit))) != types.end())
      chosen.push_back(unit);
  }
  // The stable sort keeps units that compare equal in the device's own order. With nothing chosen,
  // the database query in the sorter's constructor is saved.
  if (!chosen.empty()) std::stable_sort(chosen.begin(), chosen.end(), SortIOPrint());
  for (Mpd_ns::IIOUnit* unit : chosen) units_.Add(unit);
}

}  // namespace Mixplan

namespace Mixplan {

void IPrintTarget::TextRect(int x1, int y1, int x2, int y2, int x, int y, const std::wstring& text,
                            const TPrintFont& font, std::uint32_t color, std::uint32_t fill) {
  // The border is drawn in the fill colour, so no outline shows. The rectangle has to come first,
  // as it would cover the text.
  Rectangle(x1, y1, x2, y2, TPrintPen{1, fill}, TPrintBrush{true, fill});
  Text(x, y, text, font, color, std::max(1, x2 - x));
}

// The source area is given as position and size, the target as two corners: dx1 = 10 and dx2 = 110
// make a width of 100. False means nothing was drawn, either for lack of a canvas or because one
// of the areas is empty.
bool IPrintTarget::StretchImage(const QImage& image, int sx, int sy, int sw, int sh, int dx1, int dy1, int dx2,
                                int dy2) {
  QPainter* canvas = Canvas();
  if (!canvas || image.isNull() || sw <= 0 || sh <= 0 || dx2 <= dx1 || dy2 <= dy1) return false;
  canvas->drawImage(QRectF(dx1, dy1, dx2 - dx1, dy2 - dy1), image, QRectF(sx, sy, sw, sh));
  return true;
}

void IPrintTarget::KeyOutline(double x, double y, double width, double height, double penWidth) {
  QPainter* canvas = Canvas();
  if (!canvas) return;
  // The canvas is shared with the other drawing, so pen and brush are put back afterwards. Without
  // a brush, whatever lies inside the outline stays visible.
  canvas->save();
  canvas->setPen(QPen(QColor(0, 0, 0, 255), penWidth));
  canvas->setBrush(Qt::NoBrush);
  canvas->drawRect(QRectF(x, y, width, height));
  canvas->restore();
}

namespace {

enum class NetDevTable { None, Core, Audio, Madi, Gpio };

// Bits for the optional audio columns. They are combined per I/O type, and a column whose bit is
// missing stays without text.
constexpr std::uint8_t kOptionSRC = 1;
constexpr std::uint8_t kOptionDither = 2;
constexpr std::uint8_t kOptionMode = 4;
constexpr std::uint8_t kOptionMute = 8;
constexpr std::uint32_t kShadedRow = 0xEEEEEE;
constexpr std::uint32_t kPlainRow = 0xFFFFFF;

// The text and the colour callback both look up channels through this one filter; with different
// filters, the shading would belong to another channel than the text beside it.
const std::set<std::uint8_t>& NetDevChannelFilter() {
  static const std::set<std::uint8_t> filter = {2, 3};
  return filter;
}

// The built-in column table of a table kind, and its column count.
const TPrintoutColumnDef* NetDevColumnsOfKind(std::int32_t kind, std::int32_t& count) {
  switch (kind) {
    case 1:
      count = static_cast<std::int32_t>(std::size(kNetworkColumns));
      return kNetworkColumns;
    case 2:
      count = static_cast<std::int32_t>(std::size(kAudioColumns));
      return kAudioColumns;
    case 3:
      count = static_cast<std::int32_t>(std::size(kMadiColumns));
      return kMadiColumns;
    case 4:
      count = static_cast<std::int32_t>(std::size(kGpioColumns));
      return kGpioColumns;
    default:
      count = 0;
      return nullptr;
  }
}

// Which table the columns stand for: the built-in tables by themselves, any other table by the
// kind of the print-out being printed.
NetDevTable NetDevTableOf(const TPrintoutColumnDef* columns, TPrintout* engine) {
  // Compares addresses, not contents, so a copy of a built-in table is not recognised and goes by
  // the kind below.
  if (columns == kNetworkColumns) return NetDevTable::Core;
  if (columns == kAudioColumns) return NetDevTable::Audio;
  if (columns == kMadiColumns) return NetDevTable::Madi;
  if (columns == kGpioColumns) return NetDevTable::Gpio;
  switch (engine && engine->CurrentPrintout() ? engine->CurrentPrintout()->kind : 0) {
    case 1:
      return NetDevTable::Core;
    case 2:
      return NetDevTable::Audio;
    case 3:
      return NetDevTable::Madi;
    case 4:
      return NetDevTable::Gpio;
    default:
      return NetDevTable::None;
  }
}

// The pointer must have been an IMPObject when it became void, since the static cast cannot check
// that; PrintNetDevIO therefore passes AsMPO() and not the unit itself.
Mpd_ns::IIOUnit* NetDevUnitOf(void* object) {
  return object ? dynamic_cast<Mpd_ns::IIOUnit*>(static_cast<Mpd_ns::IMPObject*>(object)) : nullptr;
}

std::wstring NetDevText(Mpd_ns::IMPObject* object, const wchar_t* property) {
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  return properties ? properties->GetPropertyText(property, nullptr, L"") : std::wstring();
}

// A unit's description; with its parent path where the unit has one.
std::wstring NetDevDescription(Mpd_ns::IIOUnit* unit, bool withPath) {
  Mpd_ns::IMPObject* object = unit ? unit->AsMPO() : nullptr;
  if (!object) return std::wstring();
  // Only the TIOUnit class offers the description with its path; another implementation of the
  // interface falls back to the plain description.
  if (withPath)
    if (auto* model = dynamic_cast<Mpd_ns::TIOUnit*>(object)) return model->GetDescriptionText(true);
  return object->GetDescriptionText();
}

// The unit's port connections in the order of their port numbers.
std::vector<std::uint32_t> NetDevPorts(Mpd_ns::IIOUnit* unit) {
  std::vector<std::uint32_t> ports;
  Bo_ns::IBOBaseVector* connections = unit->GetPortConnections();
  const std::uint32_t n = connections ? connections->Size() : 0;
  // A connection's ID serves as its port number. Connections with the IDs 5, 1 and 3 come out as
  // 1, 3, 5, so table row 1 shows port 3.
  for (std::uint32_t i = 0; i < n; ++i)
    if (Bo_ns::IBlockObject* connection = connections->GetByIndex(i)) ports.push_back(connection->GetID());
  std::stable_sort(ports.begin(), ports.end());
  return ports;
}

// The database text of the define of a group that a channel's property holds.
std::wstring NetDevDefineText(Mpd_ns::IMPObject* channel, const wchar_t* group, const wchar_t* property) {
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  Bo_ns::IQRBPropertyManager* properties = channel ? channel->AsPM() : nullptr;
  if (!db || !properties) return std::wstring();
  // Goes from the stored number to the name of the define in its group, and from that name to the
  // text to print.
  return db->GetText(db->GetDefineName(group, properties->GetPropertyUInt8(property)));
}

}  // namespace

// Prints one table per selected unit in a single job. The record's key decides which units appear,
// its columns or its kind which table is used.
void TPrintout::PrintNetDevIO() {
  if (!currentDevice_ || !currentPrintout_) return;
  const std::wstring key = currentPrintout_->unitsKey ? currentPrintout_->unitsKey : L"";
  SelectUnits(key);
  Bo_ns::TObjectsList terms;
  if (Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB(); db && !key.empty()) db->ListKeyTerms(key, terms, nullptr);
  Qrbinfo_ns::InfoFormatter().PrintMessage(kPrintoutDebugLevel, L"PrintNetDevIO Units: %s", terms.GetAsText(L", "));
  // Returns before the job is opened, so a device without matching units yields no blank page.
  if (units_.Count() == 0) return;

  // A record without a column table prints the built-in table of its kind.
  const TPrintoutColumnDef* columns = currentPrintout_->columns;
  std::int32_t count = currentPrintout_->columnCount;
  if (!columns) columns = NetDevColumnsOfKind(currentPrintout_->kind, count);
  // The cached options hold for one print-out only and are then read from the database again.
  ioTypeOptions_.clear();

  const std::wstring name = currentPrintout_->name ? currentPrintout_->name : L"";
  // Created before BeginDoc and before the drawer, so the drawer is destroyed first and the job is
  // ended last.
  PrintoutJobGuard guard(*this);
  BeginDoc(currentPrintout_->landscape != 0, name);
  DrawPageFrame(name);
  const TPrinterCaps caps = printer_.Caps();
  const double s = scale_;
  // Tables start 30 units inside the border, whose left and top edges lie at 200 and 50 units in
  // portrait.
  const int originX = Px(200 + 30);
  const int originY = Px(50 + 30);
  const int maxWidth = static_cast<int>(caps.horzRes - (200 + 50) * s);
  // The last row may reach one row past the maximum height; that row still ends above the
  // title block.
  const int maxHeight = static_cast<int>(caps.vertRes - (150 + 50 + 50 + 60) * s);
  TTableDrawer drawer(&printer_, static_cast<float>(s), maxWidth, maxHeight, columns,
                      static_cast<std::uint32_t>(std::max<std::int32_t>(0, count)), name);
  // The callbacks are static functions, so each gets this engine as its data pointer and casts it
  // back.
  drawer.SetRowTextCallback(&TPrintout::NetDevIOCellText, this);
  drawer.SetNewPageCallback(&TPrintout::NetDevIONewPage, this);
  drawer.SetCellColorCallback(&TPrintout::NetDevIOCellColor, this);
  for (Mpd_ns::IIOUnit* unit : units_) drawer.Draw(unit->AsMPO(), originX, originY);
}

// Supplies the text of one cell, or of a unit's heading for a negative column. The result 1 says
// that the unit has no such row; the drawer is given no row count, so this is how the end of a
// table shows. 0 means the row exists, even if its text stays empty.
int TPrintout::NetDevIOCellText(void* data, void* object, int row, const TPrintoutColumnDef* columns,
                                std::wstring& text, int column) {
  auto* engine = static_cast<TPrintout*>(data);
  Mpd_ns::IIOUnit* unit = NetDevUnitOf(object);
  if (!unit) return 1;
  const NetDevTable table = NetDevTableOf(columns, engine);
  // Column -2 asks for the heading of a table that goes on from the page before. Audio headings
  // also name the parent unit, as in "Parent.Unit".
  if (column < 0) {
    text = column == -2 ? L"Continued: " : L"";
    Mpd_ns::IIOUnit* parent = table == NetDevTable::Audio ? unit->GetParentUnit() : nullptr;
    if (parent)
      text += Platform::FormatW(L"Module \"%s.%s\"", NetDevDescription(parent, false).c_str(),
                                NetDevDescription(unit, false).c_str());
    else
      text += Platform::FormatW(L"Module \"%s\"", NetDevDescription(unit, false).c_str());
    Bo_ns::IQRBPropertyManager* properties = unit->AsMPO()->AsPM();
    // The number tells whether a location is set at all; the text of the same property is what
    // gets printed.
    if (properties && properties->GetPropertyUInt16(L"LocationID") > 0)
      text += Platform::FormatW(L", located at %s", NetDevText(unit->AsMPO(), L"LocationID").c_str());
    return 0;
  }
  switch (table) {
    case NetDevTable::Audio:
    case NetDevTable::Madi: {
      Mpd_ns::IMPChannel* channel = unit->GetChannelByFilter(static_cast<std::uint32_t>(row), NetDevChannelFilter());
      Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
      if (!object) return 1;
      // The MADI table's columns are the audio table's without SRC, dither and mode.
      int what = column;
      // MADI columns 5 and 6, Mute and Source, become 8 and 9, so one switch serves both tables.
      // Columns 0 to 4 are the same in both.
      if (table == NetDevTable::Madi && column >= 5) what = column + 3;
      std::uint8_t options = 0;
      // Only SRC, dither, mode and mute depend on the I/O type; for the other columns the lookup
      // is left out.
      if (what >= 5 && what <= 8 && channel->GetChannelInfo(false)) {
        const std::int32_t ioType = channel->GetIOType();
        // Many channels share an I/O type, so the key terms are listed once per type and kept as
        // bits instead of being searched for each cell.
        auto found = engine->ioTypeOptions_.find(ioType);
        if (found == engine->ioTypeOptions_.end()) {
          Bo_ns::TObjectsList terms;
          if (Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB())
            db->ListKeyTerms(db->GetDefineName(L"IOTYPE", static_cast<std::uint32_t>(ioType)), terms, nullptr);
          std::uint8_t bits = 0;
          if (terms.ContainsCaption(L"IO_OPTIONS.IOP_SRC")) bits |= kOptionSRC;
          if (terms.ContainsCaption(L"IO_OPTIONS.IOP_DITHER")) bits |= kOptionDither;
          if (terms.ContainsCaption(L"IO_OPTIONS.IOP_DIGIOUTMODE")) bits |= kOptionMode;
          if (terms.ContainsCaption(L"IO_OPTIONS.IOP_MUTELOGIC")) bits |= kOptionMute;
          found = engine->ioTypeOptions_.emplace(ioType, bits).first;
        }
        options = found->second;
      }
      switch (what) {
        case 0:
          text = std::to_wstring(row + 1);
          break;
        case 1:
          text = object->GetHWLabel();
          break;
        case 2:
          text = NetDevText(object, L"Label");
          break;
        case 3:
          text = NetDevText(object, L"Format");
          break;
        case 4: {
          Bo_ns::IQRBPropertyManager* properties = object->AsPM();
          text = unit->GetLevelText(object, properties ? properties->GetPropertyInt8(L"Headroom") : 0);
          break;
        }
        case 5:
          if (options & kOptionSRC) text = NetDevDefineText(object, L"IOP_SRC", L"SRC");
          break;
        case 6:
          if (options & kOptionDither) text = NetDevDefineText(object, L"IOP_Dither", L"Dither");
          break;
        case 7:
          if (options & kOptionMode) text = NetDevDefineText(object, L"IOP_OM", L"OutputMode");
          break;
        case 8: {
          bool hasSource = false;
          // Just the number of mute logics counts; hasSource is filled because the call requires
          // it, and its value is not used.
          if ((options & kOptionMute) && channel->GetMuteLogics(hasSource) > 0) text = L"X";
          break;
        }
        case 9:
          text = NetDevText(object, L"Source");
          break;
        default:
          break;
      }
      return 0;
    }
    case NetDevTable::Gpio: {
      Bo_ns::IBOBaseVector* gpis = unit->GetGPIs();
      Bo_ns::IBOBaseVector* gpos = unit->GetGPOs();
      const std::uint32_t inputs = gpis ? gpis->Size() : 0;
      const std::uint32_t outputs = gpos ? gpos->Size() : 0;
      const auto r = static_cast<std::uint32_t>(row);
      Bo_ns::IBlockObject* line = nullptr;
      // Inputs come first, outputs after them. With 8 inputs and 4 outputs, row 9 is output 1 and
      // row 12 no longer exists. The subtraction cannot wrap, since it is reached only when r is
      // at least inputs.
      if (r < inputs) line = gpis->GetByIndex(r);
      else if (r - inputs < outputs) line = gpos->GetByIndex(r - inputs);
      else return 1;
      auto* object = dynamic_cast<Mpd_ns::IMPObject*>(line);
      switch (column) {
        case 0:
          text = std::to_wstring(row + 1);
          break;
        case 1:
          text = object ? object->GetHWLabel() : std::wstring();
          break;
        case 2:
          text = NetDevText(object, L"Label");
          break;
        case 3:
          // The property is tested first, so a line that has no source keeps an empty cell.
          if (object && object->AsPM() && object->AsPM()->HasProperty(L"Source", false))
            text = NetDevText(object, L"Source");
          break;
        default:
          break;
      }
      return 0;
    }
    case NetDevTable::Core: {
      // Built anew for each cell, as the callback keeps nothing between calls; the sorting makes a
      // row number mean the same port in all columns.
      const std::vector<std::uint32_t> ports = NetDevPorts(unit);
      if (static_cast<std::uint32_t>(row) >= ports.size()) return 1;
      const std::uint32_t port = ports[static_cast<std::uint32_t>(row)];
      Mpd_ns::IIOUnit* connected = unit->GetUnitAtPort(port);
      switch (column) {
        case 0:
          text = unit->GetInterfaceName(port);
          if (text.empty()) text = L"(unknown ifc)";
          break;
        case 1:
          // A free port is still listed, with a dash for both the unit and its location.
          text = connected ? NetDevDescription(connected, true) : L"-";
          break;
        case 2:
          text = connected ? NetDevText(connected->AsMPO(), L"LocationID") : L"-";
          break;
        default:
          break;
      }
      return 0;
    }
    case NetDevTable::None:
      break;
  }
  return 1;
}

// A new page starts blank, so the border and title block are drawn again before the table goes on.
int TPrintout::NetDevIONewPage(void* data, const std::wstring& heading) {
  auto* engine = static_cast<TPrintout*>(data);
  engine->printer_.NewPage();
  engine->DrawPageFrame(heading);
  return 0;
}

// Shades outputs so that they stand out from inputs. Headings and rows that do not exist leave the
// colour as the drawer passed it, and the result is 0 in all cases.
int TPrintout::NetDevIOCellColor(void* data, void* object, int row, const TPrintoutColumnDef* columns,
                                 std::uint32_t& color, int /*column*/) {
  auto* engine = static_cast<TPrintout*>(data);
  Mpd_ns::IIOUnit* unit = NetDevUnitOf(object);
  if (!unit || row < 0) return 0;
  switch (NetDevTableOf(columns, engine)) {
    case NetDevTable::Audio:
    case NetDevTable::Madi: {
      Mpd_ns::IMPChannel* channel = unit->GetChannelByFilter(static_cast<std::uint32_t>(row), NetDevChannelFilter());
      if (!channel) break;
      Mpd_ns::ISignalProvidingObject* providing = channel->AsSignalProvidingObject();
      Mpd_ns::IAudioIDProvider* provider = providing ? providing->GetAudioIDProvider(0) : nullptr;
      // The first audio ID provider decides for the whole channel. A channel without one is shown
      // as plain, like an input.
      color = provider && provider->IsOutput() ? kShadedRow : kPlainRow;
      break;
    }
    case NetDevTable::Gpio: {
      Bo_ns::IBOBaseVector* gpis = unit->GetGPIs();
      Bo_ns::IBOBaseVector* gpos = unit->GetGPOs();
      const std::uint32_t inputs = gpis ? gpis->Size() : 0;
      const std::uint32_t outputs = gpos ? gpos->Size() : 0;
      const auto r = static_cast<std::uint32_t>(row);
      // Must split the rows as NetDevIOCellText does, inputs before outputs, or the shading would
      // fall on the wrong lines.
      if (r < inputs) color = kPlainRow;
      else if (r - inputs < outputs) color = kShadedRow;
      break;
    }
    case NetDevTable::Core:
      color = kPlainRow;
      break;
    case NetDevTable::None:
      break;
  }
  return 0;
}

}  // namespace Mixplan
