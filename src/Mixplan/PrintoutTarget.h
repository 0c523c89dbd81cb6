#pragma once
// Print targets that draw with a QPainter: the system printer through QPrinter (PDF files, one
// per job, where the system has no printer) and pages kept as images.
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/Printout.h"

class QFont;
class QPainter;
class QPaintDevice;

namespace Mixplan {

// Draws the engine's lines, rectangles and texts with a painter on the open job's device.
class TPainterPrintTarget : public IPrintTarget {
 public:
  TPainterPrintTarget();
  ~TPainterPrintTarget() override;
  bool Printing() override { return painter_ != nullptr; }
  void SetTransparent(bool transparent) override;
  void Line(int x1, int y1, int x2, int y2, const TPrintPen& pen) override;
  void Rectangle(int x1, int y1, int x2, int y2, const TPrintPen& pen, const TPrintBrush& brush) override;
  void Text(int x, int y, const std::wstring& text, const TPrintFont& font, std::uint32_t color,
            int maxWidth = 0) override;
  void TextRect(int x1, int y1, int x2, int y2, int x, int y, const std::wstring& text, const TPrintFont& font,
                std::uint32_t color, std::uint32_t fill) override;
  void SetTitle(const std::wstring& title) override { title_ = title; }
  std::wstring Title() override { return title_; }
  QPainter* Canvas() override { return painter_.get(); }

 protected:
  // Starts painting on the device; false when it cannot be painted on.
  bool BeginPainting(QPaintDevice* device);
  void EndPainting();
  QPainter* Painter() { return painter_.get(); }

 private:
  std::unique_ptr<QPainter> painter_;
  std::wstring title_;
  bool transparent_ = false;
  // The font of the last cell text and its ascent on the job's device, made again when a cell
  // asks for another font or a new job starts.
  std::unique_ptr<QFont> cellFont_;
  TPrintFont cellFontOf_;
  int cellAscent_ = 0;
};

// The system printer, or PDF files named after the chosen file ("name-1.pdf", "name-2.pdf" ...)
// where the system has none.
class TQtPrintTarget final : public TPainterPrintTarget {
 public:
  TQtPrintTarget();
  ~TQtPrintTarget() override;
  std::wstring PrinterName() override;
  int Copies() override;
  void SetCopies(int copies) override;
  bool Collate() override;
  QPrinter* QtPrinter() override { return printer_.get(); }
  bool CanSetOrientation() override { return true; }
  void SetLandscape(bool landscape) override;
  bool Landscape() override;
  TPrinterCaps Caps() override;
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  // The files the jobs so far went to (PDF output only).
  const std::vector<std::wstring>& JobFiles() const { return jobFiles_; }

 private:
  std::unique_ptr<QPrinter> printer_;
  std::wstring chosenFile_;
  int jobs_ = 0;
  std::vector<std::wstring> jobFiles_;
};

// Pages kept as white images of a paper at a resolution, without unprintable margins.
class TImagePrintTarget : public TPainterPrintTarget {
 public:
  // The paper in millimetres (portrait), the resolution in dots per inch.
  TImagePrintTarget(double widthMM, double heightMM, int dpi, bool canOrient = true);
  ~TImagePrintTarget() override;
  std::wstring PrinterName() override { return L"Pages"; }
  int Copies() override { return copies_; }
  void SetCopies(int copies) override { copies_ = copies; }
  bool Collate() override { return false; }
  bool Printing() override { return open_; }
  bool CanSetOrientation() override { return canOrient_; }
  void SetLandscape(bool landscape) override { landscape_ = landscape; }
  bool Landscape() override { return landscape_; }
  TPrinterCaps Caps() override;
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;

  // The pages of every job so far, and the jobs' titles.
  std::vector<QImage> pages;
  std::vector<std::wstring> jobTitles;
  std::vector<int> jobPageCounts;
  // Off, the pages are counted but not painted (a quicker run).
  bool paint = true;

 private:
  void StartPage();
  double widthMM_;
  double heightMM_;
  int dpi_;
  bool canOrient_;
  bool landscape_ = false;
  bool open_ = false;
  int copies_ = 1;
};

}  // namespace Mixplan
