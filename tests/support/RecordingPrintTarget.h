#pragma once
// A print target that keeps every line, rectangle, text and text in a cell the engine draws, with its job and
// page, on a paper of a given size and resolution; it paints the pages too when asked (for a
// look at them), else it only counts them.
//   QrbTest::RecordingPrintTarget printer(210, 297, 600);   // A4 at 600 dpi
//   Mixplan::TPrintout engine(printer, project, &devices, printouts);
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Mixplan/PrintoutTarget.h"

namespace QrbTest {

struct PrintOp {
  char kind = 'L';  // 'L' line, 'R' rectangle, 'T' text, 'I' image, 'K' key outline
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int penWidth = 0;
  std::wstring text;
  int fontHeight = 0;
  bool bold = false;
  int job = -1;  // index into jobTitles
  int page = -1;
  // A text in a filled rectangle ('C'): where its text starts and the fill colour.
  int textX = 0, textY = 0;
  std::uint32_t fill = 0;
};

class RecordingPrintTarget : public Mixplan::TImagePrintTarget {
 public:
  RecordingPrintTarget(double widthMM, double heightMM, int dpi, bool canOrient = true, bool painted = false)
      : Mixplan::TImagePrintTarget(widthMM, heightMM, dpi, canOrient) {
    paint = painted;
  }
  void Line(int x1, int y1, int x2, int y2, const Mixplan::TPrintPen& pen) override {
    ops.push_back(Op('L', x1, y1, x2, y2, pen.width, L"", 0, false));
    TImagePrintTarget::Line(x1, y1, x2, y2, pen);
  }
  void Rectangle(int x1, int y1, int x2, int y2, const Mixplan::TPrintPen& pen,
                 const Mixplan::TPrintBrush& brush) override {
    ops.push_back(Op('R', x1, y1, x2, y2, pen.width, L"", 0, false));
    TImagePrintTarget::Rectangle(x1, y1, x2, y2, pen, brush);
  }
  void Text(int x, int y, const std::wstring& text, const Mixplan::TPrintFont& font, std::uint32_t color,
            int maxWidth = 0) override {
    ops.push_back(Op('T', x, y, x + maxWidth, y, 0, text, font.height, font.bold));
    TImagePrintTarget::Text(x, y, text, font, color, maxWidth);
  }
  void TextRect(int x1, int y1, int x2, int y2, int x, int y, const std::wstring& text, const Mixplan::TPrintFont& font,
                std::uint32_t color, std::uint32_t fill) override {
    PrintOp op = Op('C', x1, y1, x2, y2, 0, text, font.height, font.bold);
    op.textX = x, op.textY = y, op.fill = fill;
    ops.push_back(op);
    TImagePrintTarget::TextRect(x1, y1, x2, y2, x, y, text, font, color, fill);
  }
  void Abort() override {
    ++aborts;
    TImagePrintTarget::Abort();
  }
  // An image ('I': the destination, textX and textY the source's width and height) reaches the
  // page also when the pages are not painted.
  bool StretchImage(const QImage& image, int sx, int sy, int sw, int sh, int dx1, int dy1, int dx2,
                    int dy2) override {
    PrintOp op = Op('I', dx1, dy1, dx2, dy2, 0, L"", 0, false);
    op.textX = sw, op.textY = sh;
    ops.push_back(op);
    if (paint) return TImagePrintTarget::StretchImage(image, sx, sy, sw, sh, dx1, dy1, dx2, dy2);
    return true;
  }
  // A key's outline ('K'), its corners truncated.
  void KeyOutline(double x, double y, double width, double height, double penWidth) override {
    ops.push_back(Op('K', static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                     static_cast<int>(y + height), static_cast<int>(penWidth), L"", 0, false));
    TImagePrintTarget::KeyOutline(x, y, width, height, penWidth);
  }

  std::vector<PrintOp> Of(char kind) const {
    std::vector<PrintOp> found;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(found), [kind](const PrintOp& op) { return op.kind == kind; });
    return found;
  }
  std::vector<PrintOp> Texts(const std::wstring& text) const {
    std::vector<PrintOp> found;
    for (const PrintOp& op : ops)
      if ((op.kind == 'T' || op.kind == 'C') && op.text == text) found.push_back(op);
    return found;
  }
  // The texts that start with the part.
  std::vector<PrintOp> TextsStarting(const std::wstring& part) const {
    std::vector<PrintOp> found;
    for (const PrintOp& op : ops)
      if ((op.kind == 'T' || op.kind == 'C') && op.text.rfind(part, 0) == 0) found.push_back(op);
    return found;
  }

  std::vector<PrintOp> ops;
  int aborts = 0;

 private:
  PrintOp Op(char kind, int x1, int y1, int x2, int y2, int width, const std::wstring& text, int height, bool bold) {
    PrintOp op;
    op.kind = kind, op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.penWidth = width;
    op.text = text, op.fontHeight = height, op.bold = bold;
    op.job = static_cast<int>(jobTitles.size()) - 1;
    op.page = static_cast<int>(pages.size()) - 1;
    return op;
  }
};

}  // namespace QrbTest
