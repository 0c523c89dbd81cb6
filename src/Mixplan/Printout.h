#pragma once
// The print-out engine: lays the chosen print-outs of the chosen devices out on printer pages in
// tenths of a millimetre (layout units), turned into printer pixels by one scale per job, and
// the print target it draws on: the system printer through Qt (PDF files without a printer) or
// any other target that a caller installs.
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QPrinter;

namespace Bo_ns {
class IBOBaseVector;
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

  double GetScale() const { return scale_; }
  double GetVertPixelDensity() const { return vertPixelDensity_; }
  TPrintOutData& Units() { return units_; }
  Mpd_ns::IBaseDevice* CurrentDevice() const { return currentDevice_; }
  const TPrintoutDef* CurrentPrintout() const { return currentPrintout_; }
  IPrintTarget& Printer() { return printer_; }

  // Layout units to pixels, truncated toward zero.
  int Px(double units) const { return static_cast<int>(units * scale_); }

 protected:
  // The print-outs of the kinds that are drawn elsewhere; they print nothing here, the I/O
  // tables excepted.
  virtual void PrintIOTables() { PrintNetDevIO(); }
  virtual void PrintLayoutOverview() {}
  virtual void PrintModulesLayout() {}
  virtual void PrintKeyLabels() {}
  virtual void PrintPinDescription() {}
  virtual void PrintModule(Mpd_ns::IIOUnit*) {}
  virtual void PrintModuleKeyLabels(Mpd_ns::IIOUnit*) {}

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

  TPrintPen pen_;
  TPrintBrush brush_;
  TPrintFont font_;
  std::uint32_t textColor_ = 0;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace Mixplan
