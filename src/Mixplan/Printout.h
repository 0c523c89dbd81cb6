#pragma once
// The print-out engine: lays the chosen print-outs of the chosen devices out on printer pages in
// tenths of a millimetre (layout units), turned into printer pixels by one scale per job, and
// the print target it draws on: the system printer through Qt (PDF files without a printer) or
// any other target that a caller installs.
#include <cstdint>
#include <ctime>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QImage;
class QPainter;
class QPrinter;

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class TObjectsList;
}  // namespace Bo_ns
namespace Unitpainter_ns {
class TQRBUnitPainter;
}
namespace Mpd_ns {
class IBaseDevice;
class IIOUnit;
class IMPObject;
class IMPProject;
}  // namespace Mpd_ns

namespace Mixplan {

struct TPrintoutColumnDef;

// One print-out: an entry of the print dialog's catalogue and, copied by value, an element of
// the list that the dialogs hand to the engine.
struct TPrintoutDef {
  const wchar_t* name = L"";
  std::int32_t kind = 0;  // a leaf's kind, a group's child count
  std::uint8_t flag = 0;
  const TPrintoutDef* children = nullptr;
  std::uint8_t landscape = 0;
  const TPrintoutColumnDef* columns = nullptr;
  std::int32_t columnCount = 0;
  const wchar_t* unitsKey = L"";
};

// The catalogue's root ("All Device Printouts").
const TPrintoutDef& PrintoutCatalogue();

// What a print job reads of its printer's device context, in device pixels and millimetres.
struct TPrinterCaps {
  int physicalWidth = 0;   // the paper
  int physicalHeight = 0;
  int physicalOffsetX = 0;  // the unprintable margin left and top
  int physicalOffsetY = 0;
  int horzRes = 0;  // the printable area, which is also the page width and height
  int vertRes = 0;
  int horzSize = 0;  // the printable area in millimetres
  int vertSize = 0;
};

struct TPrintPen {
  int width = 1;
  std::uint32_t color = 0;  // 0x00BBGGRR
};
struct TPrintBrush {
  bool solid = true;
  std::uint32_t color = 0xFFFFFF;
};
struct TPrintFont {
  std::wstring face = L"Tahoma";
  int height = 12;  // pixels
  bool bold = false;
};

// A printer as the engine uses it. Texts are anchored at their top left corner.
class IPrintTarget {
 public:
  virtual ~IPrintTarget() = default;
  virtual std::wstring PrinterName() = 0;
  virtual int Copies() = 0;
  virtual void SetCopies(int copies) = 0;
  virtual bool Collate() = 0;
  // The Qt printer behind the target, for the system print dialog; null for other targets.
  virtual QPrinter* QtPrinter() { return nullptr; }

  virtual bool Printing() = 0;
  virtual bool CanSetOrientation() = 0;
  virtual void SetLandscape(bool landscape) = 0;
  virtual bool Landscape() = 0;
  virtual TPrinterCaps Caps() = 0;
  virtual void SetTitle(const std::wstring& title) = 0;
  virtual std::wstring Title() = 0;
  virtual void BeginDoc() = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  virtual void Abort() = 0;
  virtual void SetTransparent(bool transparent) = 0;

  virtual void Line(int x1, int y1, int x2, int y2, const TPrintPen& pen) = 0;
  virtual void Rectangle(int x1, int y1, int x2, int y2, const TPrintPen& pen,
                         const TPrintBrush& brush) = 0;
  // A text wider than a positive maxWidth is cut with an ellipsis.
  virtual void Text(int x, int y, const std::wstring& text, const TPrintFont& font, std::uint32_t color,
                    int maxWidth = 0) = 0;
  // A text in a rectangle: the rectangle (x2, y2 outside it) filled with the fill colour, the
  // text's top left corner at (x, y), the text clipped to the rectangle.
  virtual void TextRect(int x1, int y1, int x2, int y2, int x, int y, const std::wstring& text,
                        const TPrintFont& font, std::uint32_t color, std::uint32_t fill);
  // The painter of the open job's page, for drawings painted onto it directly; null when the
  // target draws no pixels.
  virtual QPainter* Canvas() { return nullptr; }
  // Stretches the source rectangle of the image (x, y, width, height) into the destination
  // (x2, y2 outside it); false when the image did not reach the page.
  virtual bool StretchImage(const QImage& image, int sx, int sy, int sw, int sh, int dx1, int dy1, int dx2,
                            int dy2);
  // The outline of a key on a key label sheet, in pixels as floating point (left, top, width,
  // height), drawn with an opaque black pen of the width.
  virtual void KeyOutline(double x, double y, double width, double height, double penWidth);
};

// A rectangle in printer pixels; right and bottom lie outside it.
struct TPrintRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// The application's printer; null restores the program's own. Returns the one installed before.
IPrintTarget* SetApplicationPrinter(IPrintTarget* printer);
IPrintTarget& ApplicationPrinter();

// The units selected for a unit-based print-out, in print order; it does not own them.
class TPrintOutData {
 public:
  void Clear() { units_.clear(); }
  void Add(Mpd_ns::IIOUnit* unit) { units_.push_back(unit); }
  std::size_t Count() const { return units_.size(); }
  std::deque<Mpd_ns::IIOUnit*>::iterator begin() { return units_.begin(); }
  std::deque<Mpd_ns::IIOUnit*>::iterator end() { return units_.end(); }

 private:
  std::deque<Mpd_ns::IIOUnit*> units_;
};

// The type number of a unit as its hardware part reports it.
std::uint32_t PrintUnitType(Mpd_ns::IIOUnit* unit);

// The print order of units: by the place of their type in the "SortIOPrint" terms, unlisted
// types (-1) first.
class SortIOPrint {
 public:
  SortIOPrint();
  int Rank(Mpd_ns::IIOUnit* unit) const;
  bool operator()(Mpd_ns::IIOUnit* a, Mpd_ns::IIOUnit* b) const { return Rank(a) < Rank(b); }

 private:
  std::vector<std::int32_t> types_;
};

class TPrintout {
 public:
  TPrintout(IPrintTarget& printer, Mpd_ns::IMPProject* project, Bo_ns::IBOBaseVector* devices,
            const std::vector<TPrintoutDef>& printouts);
  TPrintout(IPrintTarget& printer, Mpd_ns::IMPProject* project,
            const std::vector<TPrintoutDef>& printouts);
  virtual ~TPrintout();
  TPrintout(const TPrintout&) = delete;
  TPrintout& operator=(const TPrintout&) = delete;

  void SetScaleOffset(std::int32_t offset) { scaleOffset_ = offset; }
  std::int32_t GetScaleOffset() const { return scaleOffset_; }
  // The clock of the title block's date; the system clock by default.
  void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

  // The device run, and the run of one module.
  void Print();
  void PrintSingleModule(Mpd_ns::IIOUnit* module);

  void BeginDoc(bool landscape, const std::wstring& title);
  void EndDoc();
  void DrawTitleLine(int& x, int& y);
  void DrawPageFrame(const std::wstring& heading);
  void PrintTalkbackMatrix();
  void PrintTestPage();
  // The I/O configuration tables of the current device ("DSP Core", "Audio Configuration",
  // "MADI/Interlink Configuration", "GPIO Configuration"), one table per selected unit, told
  // apart by the current print-out's column table.
  void PrintNetDevIO();
  // The table drawer's callbacks with the engine as their data and the unit's model object
  // (IMPObject) as the object: a cell's text (1: no such row), a new page with its frame, a
  // cell's fill colour.
  static int NetDevIOCellText(void* engine, void* unit, int row, const TPrintoutColumnDef* columns,
                              std::wstring& text, int column);
  static int NetDevIONewPage(void* engine, const std::wstring& heading);
  static int NetDevIOCellColor(void* engine, void* unit, int row, const TPrintoutColumnDef* columns,
                               std::uint32_t& color, int column);
  // Fills the unit queue with the current device's units whose types the key's terms list.
  void SelectUnits(const std::wstring& unitsKey);

  // ---- hardware drawings
  // The object's view 1 painted into a bitmap of dpi dots per inch over the printable area
  // less 15 mm across and 50 mm down, stretched into the target, centred and in the painted
  // rectangle's proportions; false when the image did not reach the printer.
  bool PrintPainterPartViewAsDIB(IPrintTarget& printer, Unitpainter_ns::TQRBUnitPainter& painter,
                                 Bo_ns::IBlockObject* object, float dpi, const TPrintRect& target);
  // The pin drawings of the units of the current print-out's units key, a portrait page each.
  void PrintNetDevPins();
  // A landscape page per console of the current device, inside the main window's project change
  // bracket (WM_USER + 111 with 1, 2 and afterwards 2 again and 3).
  void PrintConsolesLayout();
  // A page per console module type, in a job of portrait modules and one of landscape ones.
  virtual void PrintModulesLayout();
  // The drawing of one module on a page of its shape.
  void PrintModuleView(Mpd_ns::IIOUnit* module);
  // ---- key label sheets
  // The keys of the current device's console modules, sorted by label.
  virtual void PrintKeyLabels();
  // The keys of one module, sorted by label.
  virtual void PrintModuleKeyLabels(Mpd_ns::IIOUnit* module);
  // The keys of the list at their real size in rows of one key type each; the title names the
  // job. Nothing is printed without a printable key.
  void PrintKeyLabelSheet(Bo_ns::TObjectsList& list, const std::wstring& title);
  // A new row at the cursor (layout units): x back to 10 mm, y down by the row height; past
  // the page's bottom 50 mm a new page with the title line.
  void NextKeyRow(int& x, int& y, int rowHeight);

  // The main window's answer to WM_USER + 111 with the wParam; the main window's own by default.
  void SetProjectChangeMessages(std::function<std::intptr_t(std::uint32_t)> send) { projectChange_ = std::move(send); }

  double GetScale() const { return scale_; }
  double GetVertPixelDensity() const { return vertPixelDensity_; }
  TPrintOutData& Units() { return units_; }
  Mpd_ns::IBaseDevice* CurrentDevice() const { return currentDevice_; }
  const TPrintoutDef* CurrentPrintout() const { return currentPrintout_; }
  IPrintTarget& Printer() { return printer_; }

  // Layout units to pixels, truncated toward zero.
  int Px(double units) const { return static_cast<int>(units * scale_); }

 protected:
  // The print-outs of each kind.
  virtual void PrintIOTables() { PrintNetDevIO(); }
  virtual void PrintLayoutOverview() { PrintConsolesLayout(); }
  virtual void PrintPinDescription() { PrintNetDevPins(); }
  virtual void PrintModule(Mpd_ns::IIOUnit* module) { PrintModuleView(module); }
  // Shows the view of the object's part in the painter under the guard whose report names the
  // function, line and condition; an exception leaves as one whose message is the report.
  virtual bool ShowPartView(Unitpainter_ns::TQRBUnitPainter& painter, Bo_ns::IBlockObject* object,
                            std::uint32_t view, const char* function, int line, const wchar_t* condition);

 private:
  void Dispatch();
  Mpd_ns::IBaseDevice* MatrixDevice();
  std::wstring DateText() const;

  // The canvas: what the next drawing uses, and the pen's position.
  void MoveTo(int x, int y) { penX_ = x, penY_ = y; }
  void LineTo(int x, int y);
  void TextOut(int x, int y, const std::wstring& text, int maxWidth = 0);

  std::int32_t scaleOffset_ = 0;
  IPrintTarget& printer_;
  Mpd_ns::IMPProject* project_;
  Bo_ns::IBOBaseVector* devices_;
  std::vector<TPrintoutDef> printouts_;
  Mpd_ns::IBaseDevice* currentDevice_ = nullptr;
  const TPrintoutDef* currentPrintout_ = nullptr;
  double scale_ = 0;
  double vertPixelDensity_ = 0;
  TPrintOutData units_;
  std::function<std::time_t()> clock_;
  // The I/O tables' option columns per I/O type: bit 0 SRC, 1 dither, 2 output mode, 3 mute
  // logic; found once per print-out.
  std::map<std::int32_t, std::uint8_t> ioTypeOptions_;
  std::function<std::intptr_t(std::uint32_t)> projectChange_;

  TPrintPen pen_;
  TPrintBrush brush_;
  TPrintFont font_;
  std::uint32_t textColor_ = 0;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace Mixplan
