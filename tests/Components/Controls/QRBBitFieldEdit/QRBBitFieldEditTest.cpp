/*
 * Checks the bit field editor from outside: which bits become items, where they are placed, how a
 * click toggles a bit, when a frame is drawn and what its pixels show. ShownEditor builds the
 * common case, a shown window with a TCountedBitFieldEdit on it, and pumps events until the first
 * frame has come, because the action areas that FindArea searches are left behind by a frame. The
 * tests before the last draw on the caller's thread and can compare frame counts exactly; the last
 * one uses the render thread and waits on conditions instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderer.h"
#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Platform/Dispatcher.h"

using namespace std::chrono_literals;
using Basecontrol::TActionArea;
using Basecontrol::TQRBBitFieldEdit;

namespace {

// Runs the dispatcher's queue and Qt's events in turn on the calling thread until done answers
// true or the limit has passed. The condition is asked once more at the end, so a result that
// arrives in the last round still counts.
bool BitFieldPumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    Platform::Dispatcher::Instance().ProcessPending();
    QApplication::processEvents();
    std::this_thread::sleep_for(1ms);
  }
  return done();
}

// The editor with its frames counted; unthreaded it draws each frame on the caller's thread.
class TCountedBitFieldEdit : public TQRBBitFieldEdit {
 public:
  explicit TCountedBitFieldEdit(bool threaded, QWidget* owner) : TQRBBitFieldEdit(owner), threaded_(threaded) {}
  // The renderer was given this in CreateRenderer, and its frames are counted in frames_. It is
  // destroyed here while the derived part still exists; by the time the base destructor runs,
  // frames_ is gone and the DoRender override is no longer reached.
  ~TCountedBitFieldEdit() override { DestroyRenderer(FRenderer); }
  Basecontrol::IQRBBaseControlRender* CreateRenderer() override {
    return new Basecontrol::TQRBBaseControlRenderer(this, threaded_);
  }
  int Frames() const { return frames_.load(); }

 protected:
  void DoRender(Basecontrol::IQRBBaseControlRender* renderer) override {
    TQRBBitFieldEdit::DoRender(renderer);
    // Counted after the base class has drawn, so whoever sees the new number knows that this
    // frame's drawing is done.
    ++frames_;
  }

 private:
  const bool threaded_;
  // Atomic because in threaded mode the render thread counts while the test reads on the GUI
  // thread.
  std::atomic<int> frames_{0};
};

// The window owns edit as its Qt child, so edit is a plain pointer that dies with the window.
// Returning the struct by value moves the unique_ptr and leaves both widgets where they are, so
// edit stays valid.
struct TShownEditor {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  TCountedBitFieldEdit* edit = nullptr;
  TCountedBitFieldEdit* operator->() const { return edit; }
};

// Used bits 8, labels on bits 0, 3 and 5, two columns, in a shown window.
TShownEditor ShownEditor(bool threaded = false, int columns = 2) {
  TShownEditor shown;
  shown.window->resize(300, 200);
  shown.edit = new TCountedBitFieldEdit(threaded, shown.window.get());
  shown.edit->move(10, 10);
  // Called after the constructor has returned, when virtual calls reach the overrides of
  // TCountedBitFieldEdit.
  shown.edit->AfterConstruction();
  shown.window->show();
  shown.edit->BeginItemUpdate();
  shown.edit->SetUsedBits(8);
  shown.edit->SetColumns(columns);
  shown.edit->SetBitText(0, L"Mute");
  shown.edit->SetBitText(3, L"Solo");
  shown.edit->SetBitText(5, L"Phase reverse");
  shown.edit->EndItemUpdate();
  BitFieldPumpUntil([&] { return shown.edit->Frames() > 0; });
  return shown;
}

// Expected width of one item: the text, a gap of 5 and a box of 13. A label 30 pixels wide gives
// 30 + 5 + 13 = 48.
int ItemWidth(const QWidget& widget, const QString& text) {
  return QFontMetrics(widget.font()).horizontalAdvance(text) + 5 + 13;
}

TEST(QRBBitFieldEdit, OnlyLabelledUsedBitsAreItemsPlacedRowByRow) {
  auto shown = ShownEditor();
  auto* edit = shown.edit;
  EXPECT_EQ(edit->GetItems(), (std::vector<std::int32_t>{0, 3, 5}));
  EXPECT_EQ(edit->GetBoxSize(), 13);
  EXPECT_EQ(edit->GetBoxGap(), 5);
  // Bits 0 and 3 fill the first row and bit 5 goes below bit 0. A column is as wide as its widest
  // item, so column 0 depends on two labels and column 1 on Solo alone.
  const int column0 = std::max(ItemWidth(*edit, "Mute"), ItemWidth(*edit, "Phase reverse"));
  const int column1 = ItemWidth(*edit, "Solo");
  EXPECT_EQ(edit->GetColumnWidths(), (std::vector<std::int32_t>{column0, column1}));
  // Width: columns, margins and one spacing; height: two rows of boxes, one spacing, margins.
  EXPECT_EQ(edit->width(), column0 + column1 + 2 * 3 + 3);
  EXPECT_EQ(edit->height(), 3 + 2 * 13 + 2 * 3);

  struct Case {
    int x, y;
    int bit;  // -1: none
  };
  // Row 0 covers y 3 to 16 and row 1 starts at 3 + 13 + 3 = 19, so y 17 belongs to no item. The
  // far corners still hit, which means the right and bottom edges count as inside.
  const Case cases[] = {
      {3, 3, 0},                              // item 0: column 0, row 0
      {3 + column0, 3 + 13, 0},               // its bottom-right corner
      {3 + column0 + 3, 3, 3},                // item 3: column 1, row 0
      {3 + column0 + 3 + column1, 16, 3},     // its far corner
      {3, 3 + 13 + 3, 5},                     // item 5: column 0, row 1
      {3, 17, -1},                            // the gap between the rows
      {3 + column0 + 1, 5, -1},               // the gap between the columns
      {3 + column0 + 3, 3 + 13 + 3, -1},      // no item in row 1, column 1
  };
  for (const Case& c : cases) {
    TActionArea area;
    const bool found = edit->GetActionMgr().FindArea(c.x, c.y, area, TQRBBitFieldEdit::kItemActionKind);
    EXPECT_EQ(found, c.bit >= 0) << c.x << "," << c.y;
    if (found) {
      EXPECT_EQ(area.id, c.bit) << c.x << "," << c.y;
    }
  }

  // One column puts the items under each other.
  edit->SetColumns(1);
  // Three rows: margins 6, boxes 39 and two spacings 6 make 51.
  EXPECT_EQ(edit->height(), 2 * 3 + 3 * 13 + 2 * 3);
  EXPECT_EQ(edit->width(), column0 + 2 * 3);
}

TEST(QRBBitFieldEdit, SettersKeepTheirRanges) {
  auto shown = ShownEditor();
  auto* edit = shown.edit;
  const QSize size = edit->size();
  struct Case {
    std::int32_t usedBits;
    std::int32_t expected;
  };
  // The refused values come first, while 8 is still set, so that an unchanged 8 proves the
  // refusal; 64 and 1 are the two ends of the accepted range.
  for (const Case& c : {Case{0, 8}, Case{65, 8}, Case{-1, 8}, Case{64, 64}, Case{1, 1}}) {
    edit->SetUsedBits(c.usedBits);
    EXPECT_EQ(edit->GetUsedBits(), c.expected) << c.usedBits;
  }
  edit->SetUsedBits(8);
  edit->SetBitText(64, L"Beyond");
  // Labels exist for bits 0 to 63 whatever the used bits are: bit 63 answers an empty text
  // although 8 bits are used, while 64 and -1 have no label to give.
  EXPECT_EQ(edit->GetBitText(64), L"(unknown)");
  EXPECT_EQ(edit->GetBitText(-1), L"(unknown)");
  EXPECT_EQ(edit->GetBitText(2), L"");
  EXPECT_EQ(edit->GetBitText(63), L"");
  EXPECT_EQ(edit->GetItems().size(), 3u);
  EXPECT_EQ(edit->size(), size);

  // A label above the used bits is kept but takes no place.
  edit->SetBitText(12, L"Hidden");
  EXPECT_EQ(edit->GetBitText(12), L"Hidden");
  EXPECT_EQ(edit->GetItems(), (std::vector<std::int32_t>{0, 3, 5}));

  edit->SetDataBits(0x29);
  EXPECT_EQ(edit->GetDataBits(), 0x29u);
  edit->SetSpacing(7);
  EXPECT_EQ(edit->GetSpacing(), 7);

  // Clearing the labels leaves the size as it was until the next layout.
  edit->ClearBitTexts();
  EXPECT_TRUE(edit->GetItems().empty());
  // The size was taken at the start of the test, so this also shows that the spacing of 7 set
  // above has not resized the control.
  EXPECT_EQ(edit->size(), size);
  edit->UpdateLayout();
  EXPECT_EQ(edit->size(), QSize(0, 0));
  EXPECT_EQ(edit->GetControlName(), L"QRBBITFLDEDT");
}

TEST(QRBBitFieldEdit, WithoutLabelsOrColumnsTheControlTakesNoRoom) {
  {
    auto shown = ShownEditor();
    shown->SetColumns(0);
    EXPECT_EQ(shown->size(), QSize(0, 0));
    const int frames = shown->Frames();
    shown->DoRepaint();  // no frame for a control of no size, and no crash
    EXPECT_EQ(shown->Frames(), frames);
    EXPECT_EQ(shown->GetActionMgr().Count(), 3u);  // the last frame's areas stay
    shown->SetColumns(3);
    EXPECT_GT(shown->width(), 0);
    EXPECT_EQ(shown->height(), 3 + 13 + 3);
  }
  {
    QWidget window;
    auto* edit = new TCountedBitFieldEdit(false, &window);
    edit->resize(80, 40);
    window.show();
    // Setting the used bits runs the layout. No bit has a label, so the 80 by 40 given before
    // shrinks to nothing.
    edit->SetUsedBits(16);
    EXPECT_EQ(edit->size(), QSize(0, 0));
  }
}

TEST(QRBBitFieldEdit, AReleaseOnAnItemTogglesItsBit) {
  auto shown = ShownEditor();
  auto* edit = shown.edit;
  std::vector<std::int32_t> changed;
  edit->OnBitChanged = [&](TQRBBitFieldEdit* sender, std::int32_t bit) {
    EXPECT_EQ(sender, edit);
    changed.push_back(bit);
  };
  const int column0 = edit->GetColumnWidths()[0];
  // Margin, column 0 and spacing lead to item 3; box and gap lead on to its label, and 4 more
  // pixels land inside the text. The whole item reacts, not just its box.
  const QPoint onSoloLabel(3 + column0 + 3 + 13 + 5 + 4, 8);
  const QPoint betweenRows(10, 17);

  QTest::mouseClick(edit, Qt::LeftButton, {}, onSoloLabel);
  EXPECT_EQ(edit->GetDataBits(), 0x08u);
  EXPECT_EQ(edit->GetText(), L"Solo");
  EXPECT_EQ(changed, (std::vector<std::int32_t>{3}));

  QTest::mouseClick(edit, Qt::LeftButton, {}, betweenRows);
  EXPECT_EQ(edit->GetDataBits(), 0x08u);
  EXPECT_EQ(changed.size(), 1u);

  // Any button; a fixed text stays.
  edit->SetFixedText(true);
  edit->SetText(L"Options");
  // Row 1 begins at y 19, so this hits item 5 and 0x08 becomes 0x28. The next click takes bit 3
  // out again and leaves 0x20.
  QTest::mouseClick(edit, Qt::RightButton, {}, QPoint(5, 22));
  EXPECT_EQ(edit->GetDataBits(), 0x28u);
  EXPECT_EQ(edit->GetText(), L"Options");
  QTest::mouseClick(edit, Qt::LeftButton, {}, onSoloLabel);
  EXPECT_EQ(edit->GetDataBits(), 0x20u);
  EXPECT_EQ(changed, (std::vector<std::int32_t>{3, 5, 3}));
}

TEST(QRBBitFieldEdit, AClickInsideAnItemUpdateDrawsOnlyAtItsEnd) {
  auto shown = ShownEditor();
  auto* edit = shown.edit;
  int events = 0;
  edit->OnBitChanged = [&](TQRBBitFieldEdit*, std::int32_t) { ++events; };
  const int frames = edit->Frames();
  edit->BeginItemUpdate();
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
  // The click set bit 0, and 0x01 | 0x20 gives 0x21. Setting the bits from code raises no
  // OnBitChanged, so the count stays at 1.
  edit->SetDataBits(edit->GetDataBits() | 0x20u);
  EXPECT_EQ(edit->GetDataBits(), 0x21u);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(edit->Frames(), frames);
  edit->EndItemUpdate();
  EXPECT_EQ(edit->Frames(), frames + 1);
  edit->EndItemUpdate();  // below zero it stays at zero, and draws again
  EXPECT_EQ(edit->Frames(), frames + 2);
}

// Counts the pixels in a box's field that are not the field colour.
int MarkedPixels(const QImage& image, const TActionArea& area, QRgb field) {
  int marked = 0;
  // Of the 13 by 13 box the offsets 2 to 10 are read, 81 pixels in all, which leaves out a frame
  // of two pixels on each side. Both colours get full alpha first, so that only red, green and
  // blue are compared.
  for (int y = area.area.top + 2; y < area.area.top + 11; ++y)
    for (int x = area.area.left + 2; x < area.area.left + 11; ++x)
      if ((image.pixel(x, y) | 0xFF000000u) != (field | 0xFF000000u)) ++marked;
  return marked;
}

QRgb SysRgb(int index) {
  // The system colour has red in its low byte and blue in its third, the reverse of QRgb:
  // 0x00112233 becomes red 0x33, green 0x22, blue 0x11.
  const std::uint32_t bgr = Qrbpaint_ns::GetSysColor(index);
  return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TEST(QRBBitFieldEdit, TheGrabShowsTickedAndInactiveBoxes) {
  auto shown = ShownEditor();
  auto* edit = shown.edit;
  edit->SetDataBits(0x08);
  const QImage picture = edit->grab().toImage();
  picture.save("/tmp/ctl109-bitfield.png");
  TActionArea mute, solo;
  ASSERT_TRUE(edit->GetActionMgr().FindArea(3, 3, mute, 6));
  ASSERT_TRUE(edit->GetActionMgr().FindArea(3 + edit->GetColumnWidths()[0] + 3, 3, solo, 6));
  const QRgb window = SysRgb(Qrbpaint_ns::COLOR_WINDOW);
  EXPECT_EQ(MarkedPixels(picture, mute, window), 0);
  EXPECT_GT(MarkedPixels(picture, solo, window), 6);
  // The background in the face colour, the label in the text colour right of its box.
  EXPECT_EQ(picture.pixel(edit->width() - 1, edit->height() - 1) | 0xFF000000u, SysRgb(Qrbpaint_ns::COLOR_BTNFACE));
  bool labelInk = false;
  // Starts behind margin, box and gap (3 + 13 + 5 = 21) and stops at the end of column 0, so
  // neither the box of Mute nor that of Solo can pass for label ink.
  for (int x = 3 + 18; x < 3 + edit->GetColumnWidths()[0] && !labelInk; ++x)
    for (int y = 3; y < 16; ++y)
      if ((picture.pixel(x, y) | 0xFF000000u) != SysRgb(Qrbpaint_ns::COLOR_BTNFACE)) labelInk = true;
  EXPECT_TRUE(labelInk);

  edit->setEnabled(false);
  const QImage disabled = edit->grab().toImage();
  disabled.save("/tmp/ctl109-bitfield-disabled.png");
  const QRgb face = SysRgb(Qrbpaint_ns::COLOR_BTNFACE);
  EXPECT_EQ(MarkedPixels(disabled, mute, face), 0);
  EXPECT_GT(MarkedPixels(disabled, solo, face), 6);
}

TEST(QRBBitFieldEdit, FramesOnTheRenderThreadWhileTheGuiThreadClicks) {
  auto shown = ShownEditor(true);
  auto* edit = shown.edit;
  int events = 0;
  edit->OnBitChanged = [&](TQRBBitFieldEdit*, std::int32_t) { ++events; };
  // The areas come from a frame on the other thread, so the clicks wait until all three are there.
  ASSERT_TRUE(BitFieldPumpUntil([&] { return edit->GetActionMgr().Count() == 3; }));
  const int before = edit->Frames();
  // Even rounds label bit 1 and odd rounds clear it, so the items move between frames while item
  // 0, the one clicked, keeps its place. The last round is 59, which is odd, so the items end as
  // 0, 3 and 5.
  for (int round = 0; round < 60; ++round) {
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    edit->SetBitText(1, round % 2 ? L"" : L"Insert");
    edit->SetTextColor(round % 2 ? Qrbpaint_ns::clWindowText : 0x0000FF);
    Platform::Dispatcher::Instance().ProcessPending();
    QApplication::processEvents();
    if (round % 10 == 0) std::this_thread::sleep_for(5ms);
  }
  EXPECT_GE(events, 30);  // a click may meet the frame that moved the items
  EXPECT_TRUE(BitFieldPumpUntil([&] { return edit->Frames() > before; }));
  EXPECT_EQ(edit->GetItems(), (std::vector<std::int32_t>{0, 3, 5}));
}

}  // namespace
