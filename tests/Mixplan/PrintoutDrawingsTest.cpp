// The hardware drawings and key label sheets of the print-out on real devices and units of the
// sample database, on a recording printer: the modules layout's carrier types and its jobs by
// shape, the pin drawings' portrait pages, the consoles overview's bracket of main window
// messages (also when the painter throws), the image stretched in proportion and centred; the
// key sheet's order, blacklisted types, rows, wraps and page breaks; the single-module dialog.
#include <QLabel>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Mixplan/Printout.h"
#include "Mixplan/PrintoutSingleDlg.h"
#include "Mixplan/PrintoutUnits.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/RecordingPrintTarget.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TPrintout;
using Mixplan::TPrintoutDef;
using QrbTest::PrintOp;
using QrbTest::RecordingPrintTarget;

constexpr std::uint32_t kSampleStrip8 = 2301;

// The cabled sample device and a device vector holding it.
struct DrawingScope {
  DrawingScope() {
    device = s.AddSampleDevice(L"Hall");
    QrbTest::CableSampleNetDevice(device);
    // The console in the device's first mixer, as a console of the program is: keys belong to
    // a mixer's units.
    for (std::uint32_t id : {20u, 21u, 22u, 23u})
      EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(id))->SetMixer(0));
    devices.InsertElem(static_cast<std::uint32_t>(-1), device->AsMPO()->AsBO(), false);
  }
  ~DrawingScope() { devices.Clear(); }
  Mpd_ns::IIOUnit* Unit(std::uint32_t id) { return device->GetIOUnit(id); }
  // A run of one record on the printer.
  void Run(RecordingPrintTarget& printer, const TPrintoutDef& record) {
    TPrintout engine(printer, s.Project(), &devices, {record});
    engine.Print();
  }
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TMPObjectVec devices{&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0};
};

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::wstring> Headings(const RecordingPrintTarget& printer, const std::wstring& start) {
  std::vector<std::wstring> found;
  for (const PrintOp& op : printer.TextsStarting(start)) found.push_back(op.text);
  return found;
}

TEST(PrintoutDrawings, TheModulesLayoutPrintsACarrierTypeOnceAndAJobPerShape) {
  DrawingScope d;
  const TPrintoutDef record{L"Modules Layout", 7, 0, nullptr, 0, nullptr, 0, L""};
  {
    RecordingPrintTarget printer(210, 297, 600);
    d.Run(printer, record);
    ASSERT_EQ(printer.jobTitles.size(), 1u) << "only portrait modules";
    EXPECT_TRUE(EndsWith(printer.jobTitles[0], L"Modules Layout 1"));
    // The two fader modules share a type: one page for them, one for the central module.
    EXPECT_EQ(printer.jobPageCounts[0], 2);
    const std::vector<std::wstring> headings = Headings(printer, L"Modul ");
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_NE(headings[0].find(L"fader A"), std::wstring::npos) << Platform::ToUtf8(headings[0]);
    EXPECT_NE(headings[1].find(L"centre"), std::wstring::npos) << Platform::ToUtf8(headings[1]);
    EXPECT_EQ(printer.Of('I').size(), 2u) << "each page gets its drawing";
    EXPECT_FALSE(printer.Printing());
  }
  // A landscape strip module in the fourth slot adds the second job.
  Mpd_ns::IIOUnit* strip = QrbTest::InsertSampleUnit(d.device, kSampleStrip8, 24, L"Hall strip");
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->ConnectPart(1, d.Unit(20), 4, false));
  RecordingPrintTarget printer(210, 297, 600);
  d.Run(printer, record);
  ASSERT_EQ(printer.jobTitles.size(), 2u);
  EXPECT_TRUE(EndsWith(printer.jobTitles[0], L"Modules Layout 1"));
  EXPECT_TRUE(EndsWith(printer.jobTitles[1], L"Modules Layout 2"));
  EXPECT_EQ(printer.jobPageCounts[1], 1);
  const PrintOp last = printer.Of('I').back();
  EXPECT_EQ(last.job, 1);
  EXPECT_GT(printer.Caps().physicalWidth, printer.Caps().physicalHeight) << "the landscape job";
}

TEST(PrintoutDrawings, TheImageKeepsThePaintedRatioScaledToThePageAndIsCentredInTheTarget) {
  DrawingScope d;
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, d.s.Project(), &d.devices, {});
  engine.BeginDoc(false, L"Image");
  Unitpainter_ns::TQRBUnitPainter painter;
  painter.SetScreenScale(1.0f);
  painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  const Mixplan::TPrinterCaps caps = printer.Caps();
  const Mixplan::TPrintRect target{300, 400, 300 + 4000, 400 + 5000};
  ASSERT_TRUE(engine.PrintPainterPartViewAsDIB(printer, painter, d.Unit(21)->AsMPO()->AsBO(), 300.0f, target));
  ASSERT_EQ(printer.Of('I').size(), 1u);
  const PrintOp image = printer.Of('I')[0];
  const int g = static_cast<int>((caps.horzSize - 15) / 25.4 * 300);
  const int l = static_cast<int>((caps.vertSize - 50) / 25.4 * 300);
  const double fx = 4000.0 / g;
  const double fy = 5000.0 / l;
  const int pw = image.textX;
  const int ph = image.textY;
  ASSERT_GT(pw, 0);
  ASSERT_GT(ph, 0);
  // The fader module is 1200 x 3000: fitted, its painted height fills the bitmap's height.
  EXPECT_NEAR(static_cast<double>(pw) / ph, 1200.0 / 3000.0, 0.02);
  const int dw = static_cast<int>(pw * fx);
  const int dh = static_cast<int>(ph * fy);
  EXPECT_EQ(image.x1, target.left + static_cast<int>((4000 - dw) * 0.5));
  EXPECT_EQ(image.y1, target.top + static_cast<int>((5000 - dh) * 0.5));
  EXPECT_EQ(image.x2, target.right - static_cast<int>((4000 - dw) * 0.5));
  EXPECT_EQ(image.y2, target.bottom - static_cast<int>((5000 - dh) * 0.5));
  EXPECT_EQ(image.x1 - target.left, target.right - image.x2) << "centred across";
  engine.EndDoc();
}

TEST(PrintoutDrawings, PinsArePortraitAPageAUnitAndTheOverviewIsBracketedByTheMainWindowMessages) {
  DrawingScope d;
  QrbTest::InsertSampleUnit(d.device, QrbTest::kSampleAIO8, 11, L"Hall second");
  {
    RecordingPrintTarget printer(210, 297, 600);
    d.Run(printer, {L"I/O Module Pin Description", 9, 1, nullptr, 1, nullptr, 0, L"PRINT_UNITS_PINS"});
    ASSERT_EQ(printer.jobTitles.size(), 1u);
    EXPECT_EQ(printer.jobPageCounts[0], 2) << "a page per unit";
    EXPECT_FALSE(printer.Landscape()) << "portrait although the record is landscape";
    const std::vector<std::wstring> headings = Headings(printer, L"Pinout ");
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_NE(headings[0].find(L"Hall stage"), std::wstring::npos) << Platform::ToUtf8(headings[0]);
  }
  const TPrintoutDef overview{L"Consoles Layout Overview", 6, 1, nullptr, 1, nullptr, 0, L""};
  struct Case {
    std::intptr_t clearAnswer;
    std::vector<std::uint32_t> sent;
  };
  for (const Case& c : {Case{100, {1, 2, 2, 3}}, Case{101, {1, 2, 3}}}) {
    RecordingPrintTarget printer(210, 297, 600);
    std::vector<std::uint32_t> sent;
    TPrintout engine(printer, d.s.Project(), &d.devices, {overview});
    engine.SetProjectChangeMessages([&](std::uint32_t wParam) -> std::intptr_t {
      sent.push_back(wParam);
      return wParam == 2 ? c.clearAnswer : 100;
    });
    engine.Print();
    EXPECT_EQ(sent, c.sent);
    ASSERT_EQ(printer.jobTitles.size(), 1u);
    EXPECT_EQ(printer.jobPageCounts[0], 1) << "one console";
    EXPECT_TRUE(printer.Landscape());
    ASSERT_EQ(Headings(printer, L"Layout ").size(), 1u);
    EXPECT_EQ(printer.Of('I').size(), 1u);
  }
  // A device without consoles prints nothing and still sends the bracket.
  auto* bare = dynamic_cast<Mpd_ns::IBaseDevice*>(d.s.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
  ASSERT_NE(bare, nullptr);
  Mpd_ns::TMPObjectVec only(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
  only.InsertElem(static_cast<std::uint32_t>(-1), bare->AsMPO()->AsBO(), false);
  RecordingPrintTarget printer(210, 297, 600);
  std::vector<std::uint32_t> sent;
  {
    TPrintout engine(printer, d.s.Project(), &only, {overview});
    engine.SetProjectChangeMessages([&](std::uint32_t wParam) -> std::intptr_t {
      sent.push_back(wParam);
      return 100;
    });
    engine.Print();
  }
  only.Clear();
  EXPECT_EQ(sent, (std::vector<std::uint32_t>{1, 2, 2, 3}));
  EXPECT_TRUE(printer.jobTitles.empty());
}

// The painted overview shows the console as its frame does on screen: the frame's modules in
// their slots over the frame's grey, an empty slot in the frame's grey, and the frame's outline.
TEST(PrintoutDrawings, ThePaintedOverviewShowsTheMountedModulesInTheirSlotsAndTheFramesOutline) {
  DrawingScope d;
  RecordingPrintTarget printer(210, 297, 300, true, true);
  d.Run(printer, {L"Consoles Layout Overview", 6, 1, nullptr, 1, nullptr, 0, L""});
  ASSERT_EQ(printer.pages.size(), 1u);
  ASSERT_EQ(printer.Of('I').size(), 1u);
  const QImage& page = printer.pages[0];
  EXPECT_TRUE(page.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/printout-consoles-overview.png")));
  const PrintOp image = printer.Of('I')[0];
  // The frame's view is 5000 x 3200; its slots are 1200 wide from x 0, 1250, 2500 and 3750.
  const double sx = (image.x2 - image.x1) / 5000.0, sy = (image.y2 - image.y1) / 3200.0;
  ASSERT_GT(sx, 0.1);
  EXPECT_NEAR(sx, sy, 0.01);
  // The shares of dark and of frame grey pixels in a rectangle of the frame's view.
  struct Share {
    double dark = 0, grey = 0;
  };
  auto share = [&](int x1, int y1, int x2, int y2) {
    Share s;
    int all = 0;
    for (int y = image.y1 + static_cast<int>(y1 * sy); y < image.y1 + static_cast<int>(y2 * sy); ++y)
      for (int x = image.x1 + static_cast<int>(x1 * sx); x < image.x1 + static_cast<int>(x2 * sx); ++x) {
        const int gray = qGray(page.pixel(x, y));
        ++all;
        if (gray < 80) s.dark += 1;
        if (std::abs(gray - 0x80) <= 6) s.grey += 1;
      }
    if (all > 0) s.dark /= all, s.grey /= all;
    return s;
  };
  for (int slot : {0, 1}) {
    const Share fader = share(1250 * slot + 50, 200, 1250 * slot + 1150, 3000);
    EXPECT_GT(fader.dark, 0.5) << "the fader module's dark panel in slot " << slot + 1;
  }
  const Share centre = share(2500 + 50, 200, 2500 + 1150, 3000);
  EXPECT_LT(centre.grey, 0.2) << "the central module in slot 3";
  const Share empty = share(3750 + 50, 200, 3750 + 1150, 3000);
  EXPECT_GT(empty.grey, 0.95) << "slot 4 is empty";
  EXPECT_GT(share(1200, 200, 1250, 3000).grey, 0.9) << "the frame between the first two slots";
  // The outline: along each side, where the frame's grey reaches the edge, one of the three
  // pixels nearest the edge is darker than the grey.
  auto outlined = [&](bool across, int fixed, int inward, int from, int to) {
    int rows = 0, dark = 0;
    for (int v = from; v < to; ++v, ++rows) {
      int darkest = 255;
      for (int k = 0; k < 3; ++k) {
        const int along = fixed + inward * k;
        darkest = std::min(darkest, qGray(across ? page.pixel(v, along) : page.pixel(along, v)));
      }
      if (darkest < 0x80 - 24) ++dark;
    }
    return rows ? static_cast<double>(dark) / rows : 0.0;
  };
  auto px = [&](int x) { return image.x1 + static_cast<int>(x * sx); };
  auto py = [&](int y) { return image.y1 + static_cast<int>(y * sy); };
  EXPECT_GT(outlined(false, image.x1, 1, py(10), py(90)), 0.9) << "left side, above the modules";
  EXPECT_GT(outlined(false, image.x2 - 1, -1, py(200), py(3000)), 0.9) << "right side, beside the empty slot";
  EXPECT_GT(outlined(true, image.y1, 1, px(3800), px(4900)), 0.9) << "top side";
  EXPECT_GT(outlined(true, image.y2 - 1, -1, px(3800), px(4900)), 0.9) << "bottom side";
}

// An engine whose painter fails as it shows a view.
class ThrowingViewPrintout : public TPrintout {
 public:
  using TPrintout::TPrintout;

 protected:
  bool ShowPartView(Unitpainter_ns::TQRBUnitPainter&, Bo_ns::IBlockObject*, std::uint32_t, const char*, int,
                    const wchar_t*) override {
    throw std::runtime_error("painter failed");
  }
};

TEST(PrintoutDrawings, AThrowingPainterStillEndsTheBracketAndTheRunAbortsItsJob) {
  DrawingScope d;
  RecordingPrintTarget printer(210, 297, 600);
  std::vector<std::uint32_t> sent;
  ThrowingViewPrintout engine(printer, d.s.Project(), &d.devices,
                              {{L"Consoles Layout Overview", 6, 1, nullptr, 1, nullptr, 0, L""}});
  engine.SetProjectChangeMessages([&](std::uint32_t wParam) -> std::intptr_t {
    sent.push_back(wParam);
    return 100;
  });
  EXPECT_THROW(engine.Print(), std::runtime_error);
  EXPECT_EQ(sent, (std::vector<std::uint32_t>{1, 2, 2, 3}));
  EXPECT_EQ(printer.aborts, 1);
  EXPECT_FALSE(printer.Printing());
}

// ---- key labels

// The unit's keys 1 to its key positions, made where they are missing as an edit of the key
// makes them.
std::vector<Mpd_ns::IKey*> UnitKeys(Mpd_ns::IIOUnit* unit) {
  std::vector<Mpd_ns::IKey*> keys;
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  const std::uint32_t n = std::max(part->GetKeyCount(), part->GetStripCount() * part->GetMetaKeyCount());
  for (std::uint32_t k = 1; k <= n; ++k) {
    unit->AsKeyCarrier()->GetOrInsertKey(k, true);
    // The key the unit answers for the number, as the print-out asks for it.
    if (Mpd_ns::IKey* key = unit->AsKeyCarrier()->GetKeyByID(k)) keys.push_back(key);
  }
  return keys;
}

void SetKeyLabel(Mpd_ns::IKey* key, const std::wstring& label) {
  key->AsMPO()->AsPM()->SetPropertyText(L"Label", label);
}

// The outlines of a run by their rows (top edge), in drawing order.
std::map<int, std::vector<PrintOp>> Rows(const RecordingPrintTarget& printer, int page) {
  std::map<int, std::vector<PrintOp>> rows;
  for (const PrintOp& op : printer.Of('K'))
    if (op.page == page) rows[op.y1].push_back(op);
  return rows;
}

TEST(PrintoutKeyLabels, BlacklistedTypesAreMissingWithoutARowBreakAndUnequalNeighboursStartARow) {
  DrawingScope d;
  std::vector<Mpd_ns::IKey*> standard, soft, select;
  std::size_t all = 0;
  for (std::uint32_t id : {21u, 22u, 23u})
    for (Mpd_ns::IKey* key : UnitKeys(d.Unit(id))) {
      if (key->GetKeyType() == 1 && id == 21) standard.push_back(key);
      if (key->GetKeyType() == 8) soft.push_back(key);
      else if (key->GetKeyType() != 11) ++all;
      if (key->GetKeyType() == 6) select.push_back(key);
      SetKeyLabel(key, L"Z");
    }
  ASSERT_GE(standard.size(), 2u);
  ASSERT_GE(soft.size(), 1u);
  ASSERT_GE(select.size(), 1u);
  // In label order: standard, soft (blacklisted), standard, select.
  SetKeyLabel(standard[0], L"a");
  SetKeyLabel(soft[0], L"B");
  SetKeyLabel(standard[1], L"c");
  SetKeyLabel(select[0], L"D");
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, d.s.Project(), &d.devices, {{L"Key Labels", 8, 0, nullptr, 0, nullptr, 0, L""}});
  engine.Print();
  ASSERT_EQ(printer.jobTitles.size(), 1u);
  EXPECT_EQ(printer.Of('K').size(), all) << "the soft keys are left out";
  const double s = engine.GetScale();
  const std::vector<PrintOp> keys = printer.Of('K');
  ASSERT_GE(keys.size(), 3u);
  // The first key at (10 mm, 20 mm), the second standard key beside it although a soft key
  // lies between them; the select key, of another type, opens the second row.
  EXPECT_EQ(keys[0].x1, static_cast<int>(100 * s));
  EXPECT_EQ(keys[0].y1, static_cast<int>(200 * s));
  EXPECT_EQ(keys[1].y1, keys[0].y1);
  EXPECT_NEAR(keys[1].x1, keys[0].x2, 1);
  EXPECT_EQ(keys[2].x1, static_cast<int>(100 * s));
  EXPECT_GT(keys[2].y1, keys[0].y1);
  EXPECT_EQ(keys[0].penWidth, 1);
  // The title line heads every page at (10 mm, 3 mm).
  const std::vector<PrintOp> titles = printer.Texts(printer.jobTitles[0]);
  ASSERT_EQ(static_cast<int>(titles.size()), printer.jobPageCounts[0]);
  EXPECT_EQ(titles[0].x1, static_cast<int>(100 * s));
  EXPECT_EQ(titles[0].y1, static_cast<int>(30 * s));
}

TEST(PrintoutKeyLabels, ARowWrapsBeforeTheRightMarginAndAPageBreaksBeforeTheBottomWithTheTitleLine) {
  DrawingScope d;
  // The device's keys in label order: every standard key first (a row longer than the page is
  // wide), then the keys of the other types, each type change a row of its own.
  std::vector<Mpd_ns::IKey*> all;
  for (std::uint32_t id : {21u, 22u, 23u})
    for (Mpd_ns::IKey* key : UnitKeys(d.Unit(id))) all.push_back(key);
  std::vector<Mpd_ns::IKey*> standard, others;
  for (Mpd_ns::IKey* key : all) (key->GetKeyType() == 1 ? standard : others).push_back(key);
  ASSERT_GE(standard.size(), 8u);
  int n = 0;
  for (Mpd_ns::IKey* key : standard) SetKeyLabel(key, Platform::FormatW(L"A%03d", n++));
  // Others alternate by type so that each starts a row.
  std::map<std::uint32_t, std::vector<Mpd_ns::IKey*>> byType;
  for (Mpd_ns::IKey* key : others)
    if (key->GetKeyType() != 8 && key->GetKeyType() != 11) byType[key->GetKeyType()].push_back(key);
  ASSERT_GE(byType.size(), 2u);
  bool more = true;
  for (std::size_t i = 0; more; ++i) {
    more = false;
    for (auto& [type, keys] : byType)
      if (i < keys.size()) {
        SetKeyLabel(keys[i], Platform::FormatW(L"B%03d", n++));
        more = true;
      }
  }
  // Twice the size: a page holds 80 mm of keys across and five rows.
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, d.s.Project(), &d.devices, {{L"Key Labels", 8, 0, nullptr, 0, nullptr, 0, L""}});
  engine.SetScaleOffset(1000);
  engine.Print();
  ASSERT_EQ(printer.jobTitles.size(), 1u);
  const Mixplan::TPrinterCaps caps = printer.Caps();
  const double s = engine.GetScale();
  // No outline passes PW - 15 mm; the standard keys need two rows.
  for (const PrintOp& op : printer.Of('K')) EXPECT_LE(op.x2, static_cast<int>(caps.horzRes - 150 * s) + 1);
  const std::map<int, std::vector<PrintOp>> first = Rows(printer, 0);
  ASSERT_GE(first.size(), 2u);
  EXPECT_LT(first.begin()->second.size(), standard.size()) << "the standard keys wrap";
  EXPECT_EQ(std::next(first.begin())->second.front().x1, static_cast<int>(100 * s));
  // Rows start again on a new page below the bottom limit, which begins with the title line.
  ASSERT_GE(printer.jobPageCounts[0], 2) << "the rows fill more than a page";
  for (const auto& [top, row] : first) EXPECT_LE(top, static_cast<int>(caps.vertRes - 500 * s));
  const std::vector<PrintOp> titles = printer.Texts(printer.jobTitles[0]);
  EXPECT_EQ(static_cast<int>(titles.size()), printer.jobPageCounts[0]);
  const std::map<int, std::vector<PrintOp>> second = Rows(printer, 1);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.begin()->first, static_cast<int>(200 * s));
}

TEST(PrintoutKeyLabels, AModuleWithoutKeysPrintsNothing) {
  DrawingScope d;
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, d.s.Project(), &d.devices, {{L"Module", 11, 0, nullptr, 0, nullptr, 0, L""}});
  engine.PrintSingleModule(d.Unit(10));
  EXPECT_TRUE(printer.jobTitles.empty());
  EXPECT_TRUE(printer.ops.empty());
}

TEST(PrintoutKeyLabels, APaintedSheetShowsTheKeysAndTheirLabels) {
  DrawingScope d;
  for (Mpd_ns::IKey* key : UnitKeys(d.Unit(21))) SetKeyLabel(key, L"ON AIR");
  RecordingPrintTarget printer(210, 297, 150, true, true);
  TPrintout engine(printer, d.s.Project(), &d.devices, {{L"Module", 11, 0, nullptr, 0, nullptr, 0, L""}});
  engine.PrintSingleModule(d.Unit(21));
  ASSERT_EQ(printer.pages.size(), 1u);
  const QImage& page = printer.pages[0];
  const PrintOp key = printer.Of('K').at(0);
  int dark = 0;
  for (int y = key.y1 + 2; y < key.y2 - 2; ++y)
    for (int x = key.x1 + 2; x < key.x2 - 2; ++x)
      if (qGray(page.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 0) << "the label inside the outline";
  EXPECT_TRUE(page.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/printout-key-labels.png")));
}

// ---- the single-module dialog

TEST(PrintoutSingleDlg, TheOffsetIsFifteenAnEmptyListClosesAndTwoRecordsPrintInOrder) {
  DrawingScope d;
  ASSERT_FALSE(UnitKeys(d.Unit(21)).empty());
  QrbTest::ScriptedBoxes boxes;
  RecordingPrintTarget printer(210, 297, 600);
  Mixplan::IPrintTarget* previous = Mixplan::SetApplicationPrinter(&printer);
  {
    Mixplan::TPrintoutSingleDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
    EXPECT_EQ(dialog.size(), QSize(401, 142));
    EXPECT_FALSE(dialog.SpedtPrinterScaleOfst->isVisibleTo(&dialog)) << "outside developer mode";
    EXPECT_EQ(dialog.SpedtPrinterScaleOfst->value(), 15);
    EXPECT_EQ(dialog.LblScaleOfst->text(), QStringLiteral("Scaleoffset [\u2030]:"));
    dialog.SetCopies(3);
    dialog.FormShow();
    EXPECT_EQ(dialog.LblCopies->text(), QStringLiteral("1"));
    dialog.Module = d.Unit(21);
    dialog.PrintClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(printer.jobTitles.empty()) << "an empty list prints nothing";
  }
  {
    Mixplan::TPrintoutSingleDlg dialog(nullptr);
    dialog.FormShow();
    dialog.Module = d.Unit(21);
    dialog.Printouts = {{L"Module", 10, 0, nullptr, 0, nullptr, 0, L""}, {L"Module", 11, 0, nullptr, 0, nullptr, 0, L""}};
    dialog.PrintClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(printer.jobTitles.size(), 2u);
    ASSERT_FALSE(printer.Of('I').empty());
    ASSERT_FALSE(printer.Of('K').empty());
    EXPECT_EQ(printer.Of('I')[0].job, 0) << "the drawing first";
    EXPECT_EQ(printer.Of('K')[0].job, 1) << "then the key labels";
    // The scale carries the offset of 15 per mille.
    const Mixplan::TPrinterCaps caps = printer.Caps();
    const PrintOp title = printer.Texts(printer.jobTitles[1]).at(0);
    EXPECT_EQ(title.x1, static_cast<int>(100 * std::min(caps.physicalWidth, caps.physicalHeight) / 2100.0 * 1.015));
    EXPECT_TRUE(boxes.codes.empty());
  }
  {
    Mixplan::TPrintoutSingleDlg dialog(nullptr);
    dialog.FormShow();
    dialog.Printouts = {{L"Module", 10, 0, nullptr, 0, nullptr, 0, L""}};
    dialog.PrintClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0xA0020038u);
  }
  Mixplan::SetApplicationPrinter(previous);
}

}  // namespace
