/*
 * Draws print jobs with a QPainter, either through QPrinter or onto images kept in memory. A job
 * runs BeginDoc, drawing calls with NewPage between pages, then EndDoc or Abort. The drawing code
 * sits in a shared base whose painter_ exists just while a device is being painted on, so Line,
 * Rectangle, Text and TextRect do nothing outside that time. The derived classes choose the
 * device, report its size through Caps and manage the output file or page list. ApplicationPrinter
 * gives callers the installed target, or a printer of its own when none is installed.
 */
#include "Mixplan/PrintoutTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace Mixplan {

namespace {

// The low byte is red: 0x000080FF gives red 255, green 128, blue 0. The top byte is ignored.
QColor PrintTargetColor(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

IPrintTarget* installedPrinter = nullptr;

}  // namespace

// The pointer is not owned, so an installed target must outlive its use here. The returned
// previous target lets a caller put it back afterwards; passing null returns to the built-in
// printer.
IPrintTarget* SetApplicationPrinter(IPrintTarget* printer) {
  IPrintTarget* previous = installedPrinter;
  installedPrinter = printer;
  return previous;
}

IPrintTarget& ApplicationPrinter() {
  if (installedPrinter) return *installedPrinter;
  // Made on first use, after the application object, and kept past it.
  static TQtPrintTarget* own = new TQtPrintTarget;
  return *own;
}

// ---- painter

TPainterPrintTarget::TPainterPrintTarget() = default;
TPainterPrintTarget::~TPainterPrintTarget() { EndPainting(); }

// The new painter is kept only after begin() succeeds, so after a failure painter_ is unchanged
// and no half-open job appears.
bool TPainterPrintTarget::BeginPainting(QPaintDevice* device) {
  auto painter = std::make_unique<QPainter>();
  if (!device || !painter->begin(device)) return false;
  // Each start makes a new painter, so the mode remembered by SetTransparent has to be applied
  // again here.
  painter->setBackgroundMode(transparent_ ? Qt::TransparentMode : Qt::OpaqueMode);
  painter_ = std::move(painter);
  // The cached ascent was measured on the previous device and may not fit this one.
  cellFont_.reset();
  return true;
}

void TPainterPrintTarget::EndPainting() {
  if (painter_) painter_->end();
  painter_.reset();
}

void TPainterPrintTarget::SetTransparent(bool transparent) {
  transparent_ = transparent;
  if (painter_) painter_->setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
}

void TPainterPrintTarget::Line(int x1, int y1, int x2, int y2, const TPrintPen& pen) {
  if (!painter_) return;
  // A pen of width 0 is cosmetic in Qt, hence the minimum of 1. The flat cap ends the line at its
  // end points; Qt's default square cap would lengthen it by half the pen width at both ends.
  painter_->setPen(QPen(PrintTargetColor(pen.color), std::max(1, pen.width), Qt::SolidLine, Qt::FlatCap));
  painter_->drawLine(x1, y1, x2, y2);
}

void TPainterPrintTarget::Rectangle(int x1, int y1, int x2, int y2, const TPrintPen& pen,
                                    const TPrintBrush& brush) {
  if (!painter_) return;
  painter_->setPen(QPen(PrintTargetColor(pen.color), std::max(1, pen.width)));
  painter_->setBrush(brush.solid ? QBrush(PrintTargetColor(brush.color)) : QBrush(Qt::NoBrush));
  painter_->drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
  painter_->setBrush(Qt::NoBrush);
}

void TPainterPrintTarget::Text(int x, int y, const std::wstring& text, const TPrintFont& font,
                               std::uint32_t color, int maxWidth) {
  if (!painter_ || text.empty()) return;
  QFont face(QString::fromStdWString(font.face));
  face.setPixelSize(std::max(1, font.height));
  face.setBold(font.bold);
  painter_->setFont(face);
  painter_->setPen(PrintTargetColor(color));
  // The metrics are taken for the painter's device, so that elision and ascent match its
  // resolution.
  const QFontMetrics metrics(face, painter_->device());
  QString shown = QString::fromStdWString(text);
  if (maxWidth > 0) shown = metrics.elidedText(shown, Qt::ElideRight, maxWidth);
  // The caller's y is the top of the text, while drawText wants the baseline, so the ascent is
  // added: y 100 with an ascent of 40 draws at 140.
  painter_->drawText(QPoint(x, y + metrics.ascent()), shown);
}

void TPainterPrintTarget::TextRect(int x1, int y1, int x2, int y2, int x, int y, const std::wstring& text,
                                   const TPrintFont& font, std::uint32_t color, std::uint32_t fill) {
  if (!painter_) return;
  // x2 and y2 lie outside the cell, but QRect counts both corner points: x from 10 to 20 becomes
  // pixels 10 to 19, width 10, so neighbouring cells do not overlap.
  const QRect cell(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
  painter_->fillRect(cell, PrintTargetColor(fill));
  if (text.empty()) return;
  // Building a font and measuring it for each cell is costly, so a run of cells in the same face,
  // height and weight shares one.
  if (!cellFont_ || cellFontOf_.face != font.face || cellFontOf_.height != font.height ||
      cellFontOf_.bold != font.bold) {
    cellFont_ = std::make_unique<QFont>(QString::fromStdWString(font.face));
    cellFont_->setPixelSize(std::max(1, font.height));
    cellFont_->setBold(font.bold);
    cellFontOf_ = font;
    cellAscent_ = QFontMetrics(*cellFont_, painter_->device()).ascent();
  }
  // Text wider than the cell is cut at its edge, without the ellipsis that Text adds. The clip
  // must be lifted afterwards, or later drawing would stay confined to this cell.
  painter_->setClipRect(cell);
  painter_->setFont(*cellFont_);
  painter_->setPen(PrintTargetColor(color));
  painter_->drawText(QPoint(x, y + cellAscent_), QString::fromStdWString(text));
  painter_->setClipping(false);
}

// ---- system printer

TQtPrintTarget::TQtPrintTarget() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setResolution(600);
  printer_->setPageSize(QPageSize(QPageSize::A4));
  // Without a default printer, output goes to a PDF with no margins, in the documents folder or,
  // if that is missing, the home folder.
  if (QPrinterInfo::defaultPrinter().isNull()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    printer_->setOutputFileName(QDir(folder).filePath(QStringLiteral("Mixplan Printout.pdf")));
  }
}

TQtPrintTarget::~TQtPrintTarget() {
  // Abort needs printer_, which is already destroyed when the base destructor runs, so an open job
  // has to be dropped here.
  if (Printing()) Abort();
}

std::wstring TQtPrintTarget::PrinterName() {
  if (printer_->outputFormat() == QPrinter::PdfFormat)
    return QStringLiteral("PDF: %1").arg(printer_->outputFileName()).toStdWString();
  return printer_->printerName().toStdWString();
}

int TQtPrintTarget::Copies() { return printer_->copyCount(); }
void TQtPrintTarget::SetCopies(int copies) { printer_->setCopyCount(std::max(1, copies)); }
bool TQtPrintTarget::Collate() { return printer_->collateCopies(); }

void TQtPrintTarget::SetLandscape(bool landscape) {
  printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TQtPrintTarget::Landscape() { return printer_->pageLayout().orientation() == QPageLayout::Landscape; }

TPrinterCaps TQtPrintTarget::Caps() {
  TPrinterCaps caps;
  const QRect paper = printer_->paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer_->pageRect(QPrinter::DevicePixel).toRect();
  const QRectF pageMM = printer_->pageRect(QPrinter::Millimeter);
  caps.physicalWidth = paper.width();
  caps.physicalHeight = paper.height();
  // The offsets are the unprintable left and top margins, in device pixels.
  caps.physicalOffsetX = page.left() - paper.left();
  caps.physicalOffsetY = page.top() - paper.top();
  caps.horzRes = page.width();
  caps.vertRes = page.height();
  // Millimetres are cut to whole numbers: 203.9 becomes 203.
  caps.horzSize = static_cast<int>(pageMM.width());
  caps.vertSize = static_cast<int>(pageMM.height());
  return caps;
}

void TQtPrintTarget::BeginDoc() {
  if (Printing()) return;
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    // The chosen name is the base of every job's file; a newly chosen one counts from 1 again.
    const std::wstring chosen = printer_->outputFileName().toStdWString();
    // With "Plan.pdf" chosen, the first job writes "Plan-1.pdf" and the second "Plan-2.pdf". This
    // works because the chosen name is put back after each job; otherwise the next job would take
    // "Plan-1.pdf" as a new choice and write "Plan-1-1.pdf".
    if (chosen != chosenFile_) jobs_ = 0;
    chosenFile_ = chosen;
    ++jobs_;
    const QFileInfo base(QString::fromStdWString(chosenFile_));
    const QString suffix = base.suffix().isEmpty() ? QStringLiteral("pdf") : base.suffix();
    const QString file =
        base.dir().filePath(QStringLiteral("%1-%2.%3").arg(base.completeBaseName()).arg(jobs_).arg(suffix));
    printer_->setOutputFileName(file);
    jobFiles_.push_back(file.toStdWString());
  }
  printer_->setDocName(QString::fromStdWString(Title()));
  if (!BeginPainting(printer_.get())) {
    // The name is read before the chosen file is restored, so the error names the numbered file
    // that failed.
    const std::string where = printer_->outputFormat() == QPrinter::PdfFormat
                                  ? printer_->outputFileName().toLocal8Bit().toStdString()
                                  : printer_->printerName().toLocal8Bit().toStdString();
    if (!chosenFile_.empty()) printer_->setOutputFileName(QString::fromStdWString(chosenFile_));
    throw std::runtime_error("The print job could not be started on " + where + ".");
  }
}

void TQtPrintTarget::NewPage() {
  if (Printing()) printer_->newPage();
}

void TQtPrintTarget::EndDoc() {
  EndPainting();
  // Restored once painting has ended, so the finished file keeps its numbered name and the next
  // BeginDoc finds the base name again.
  if (printer_->outputFormat() == QPrinter::PdfFormat && !chosenFile_.empty())
    printer_->setOutputFileName(QString::fromStdWString(chosenFile_));
}

void TQtPrintTarget::Abort() {
  if (!Printing()) return;
  printer_->abort();
  EndPainting();
  if (printer_->outputFormat() == QPrinter::PdfFormat && !chosenFile_.empty())
    printer_->setOutputFileName(QString::fromStdWString(chosenFile_));
}

// ---- pages as images

TImagePrintTarget::TImagePrintTarget(double widthMM, double heightMM, int dpi, bool canOrient)
    : widthMM_(widthMM), heightMM_(heightMM), dpi_(dpi), canOrient_(canOrient) {}

// pages is destroyed before the base destructor runs, so the painter must let go of its image
// here.
TImagePrintTarget::~TImagePrintTarget() { EndPainting(); }

TPrinterCaps TImagePrintTarget::Caps() {
  TPrinterCaps caps;
  const double w = landscape_ ? heightMM_ : widthMM_;
  const double h = landscape_ ? widthMM_ : heightMM_;
  // A4 portrait at 150 dpi gives 210 * 150 / 25.4 = 1240 by 1753 pixels, fractions dropped.
  // Printable and physical size are equal, as there are no margins.
  caps.physicalWidth = static_cast<int>(w * dpi_ / 25.4);
  caps.physicalHeight = static_cast<int>(h * dpi_ / 25.4);
  caps.horzRes = caps.physicalWidth;
  caps.vertRes = caps.physicalHeight;
  caps.horzSize = static_cast<int>(w);
  caps.vertSize = static_cast<int>(h);
  return caps;
}

void TImagePrintTarget::StartPage() {
  const TPrinterCaps caps = Caps();
  // The painter must end before pages grows, because growing can move the image it is painting on.
  EndPainting();
  if (!paint) {
    // An empty image keeps the page count right when painting is off. No painter exists then,
    // which is why this class answers Printing() from open_.
    pages.emplace_back();
    return;
  }
  QImage page(caps.physicalWidth, caps.physicalHeight, QImage::Format_RGB32);
  page.setDotsPerMeterX(static_cast<int>(dpi_ / 0.0254));
  page.setDotsPerMeterY(static_cast<int>(dpi_ / 0.0254));
  // A new QImage has undefined pixels until it is filled.
  page.fill(Qt::white);
  pages.push_back(std::move(page));
  // The painter holds a pointer into pages, so the vector must not be changed from outside while a
  // job is open.
  BeginPainting(&pages.back());
}

void TImagePrintTarget::BeginDoc() {
  if (Printing() || open_) return;
  open_ = true;
  jobTitles.push_back(Title());
  jobPageCounts.push_back(1);
  StartPage();
}

void TImagePrintTarget::NewPage() {
  if (!open_) return;
  ++jobPageCounts.back();
  StartPage();
}

void TImagePrintTarget::EndDoc() {
  EndPainting();
  open_ = false;
}

// An aborted job keeps its pages, title and page count, just like a finished one.
void TImagePrintTarget::Abort() { EndDoc(); }

}  // namespace Mixplan
