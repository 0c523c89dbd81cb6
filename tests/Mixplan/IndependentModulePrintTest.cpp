// Module drawings, key label sheets and the single-module print dialog, on the real devices and
// units of the built-in sample database: the key sheet laid out key by key against the rules of
// rows, wraps, page breaks and left-out types and units; one module's drawing fitted and centred
// in the drawing area of a page of its shape; a console of landscape modules only; the dialog's
// form and its errors; and the running program printing a reopened project to PDF files.
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <functional>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Mixplan/ConsoleNetFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Printout.h"
#include "Mixplan/PrintoutDlg.h"
#include "Mixplan/PrintoutSingleDlg.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/RecordingPrintTarget.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TPrintout;
using Mixplan::TPrintoutDef;
using QrbTest::PrintOp;
using QrbTest::RecordingPrintTarget;

// These numbers go to InsertSampleUnit as the hardware part to build. The tests use 2301 wherever
// they need a module whose drawing is wider than high, and 1102 for the second I/O unit whose pins
// are printed.
constexpr std::uint32_t kStrip8 = 2301;
constexpr std::uint32_t kAIO16 = 1102;

// The records differ in title and second field. The tests run kinds 8 and 7 through Print, which
// covers the whole device list, and kinds 10 and 11 through PrintSingleModule or the single-module
// dialog, which need one module handed to them.
const TPrintoutDef kKeyLabels{L"Key Labels", 8, 0, nullptr, 0, nullptr, 0, L""};
const TPrintoutDef kModuleDrawing{L"Module", 10, 0, nullptr, 0, nullptr, 0, L""};
const TPrintoutDef kModuleKeys{L"Module", 11, 0, nullptr, 0, nullptr, 0, L""};
const TPrintoutDef kModulesLayout{L"Modules Layout", 7, 0, nullptr, 0, nullptr, 0, L""};

// A project with the cabled sample device, its console units in the first mixer, and a device
// vector holding it.
struct MpScope {
  // Builds the state most tests here start from. The device is cabled first, then units 20 to 23
  // go to mixer 0, and last the device enters the vector that the print engine receives as its
  // device list.
  MpScope() {
    device = s.AddSampleDevice(L"Hall");
    QrbTest::CableSampleNetDevice(device);
    for (std::uint32_t id : {20u, 21u, 22u, 23u})
      EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(id))->SetMixer(0));
    devices.InsertElem(static_cast<std::uint32_t>(-1), device->AsMPO()->AsBO(), false);
  }
  // The vector is emptied in the destructor body, before any member goes. Members are destroyed in
  // reverse order, so s, declared first, outlives the vector that refers to its device.
  ~MpScope() { devices.Clear(); }
  Mpd_ns::IIOUnit* Unit(std::uint32_t id) { return device->GetIOUnit(id); }
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TMPObjectVec devices{&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0};
};

// Installs a print target as the application's printer and puts the former one back on leaving the
// block. It holds plain pointers and owns neither target, so the target must be declared before
// this scope in order to outlive it.
struct MpPrinterScope {
  explicit MpPrinterScope(Mixplan::IPrintTarget* printer) : previous(Mixplan::SetApplicationPrinter(printer)) {}
  ~MpPrinterScope() { Mixplan::SetApplicationPrinter(previous); }
  Mixplan::IPrintTarget* previous;
};

// Keys 1 to the unit's key positions, made where missing.
std::vector<Mpd_ns::IKey*> MpKeys(Mpd_ns::IIOUnit* unit) {
  // Returns an empty list when the unit is null or has no part information, so callers assert on
  // the result where they rely on keys being present.
  std::vector<Mpd_ns::IKey*> keys;
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  if (!part) return keys;
  // Takes the larger of two counts, because a part can describe its keys directly or as strips
  // times meta keys. With 4 strips of 6 meta keys and a key count of 20, for example, numbers 1 to
  // 24 are visited.
  const std::uint32_t n = std::max(part->GetKeyCount(), part->GetStripCount() * part->GetMetaKeyCount());
  for (std::uint32_t k = 1; k <= n; ++k) {
    // Creates the key if it is missing and then looks it up by number. Numbers that yield no key
    // are skipped, and a key answering for two numbers appears twice in the result, which the
    // expected sheet depends on.
    unit->AsKeyCarrier()->GetOrInsertKey(k, true);
    if (Mpd_ns::IKey* key = unit->AsKeyCarrier()->GetKeyByID(k)) keys.push_back(key);
  }
  return keys;
}

// Sets the label through the key's property manager. The sheet test reads labels back the same way
// to work out the order of the keys.
void MpLabel(Mpd_ns::IKey* key, const std::wstring& label) { key->AsMPO()->AsPM()->SetPropertyText(L"Label", label); }

// The key types' sizes in tenths of a millimetre; the soft and virtual keys are left off sheets.
struct MpKeySize {
  int width, height;
};
// The map has no entry for the types that are left off, and at() throws for a missing type.
// MpExpectedSheet must therefore test MpLeftOff before it looks up a size, and a new printable key
// type needs a row here.
const std::map<std::uint32_t, MpKeySize> kKeySizes{{1, {120, 120}}, {2, {240, 120}}, {5, {140, 120}}, {6, {100, 100}}};
bool MpLeftOff(std::uint32_t type) { return type == 8 || type == 11; }

// Where a key's outline belongs on the sheet, in pixels, and on which page.
struct MpPlace {
  // Pages count from 0, as in the recorded operations, so the number of pages is the last place's
  // page plus one.
  int page, x, y, width, height;
};

// The sheet as it should come out: keys in order, rows of one type from 10 mm left and 20 mm
// down, a new row when the type changes or the next key would pass 15 mm before the right edge,
// a new page when a row's top would pass 50 mm above the bottom edge.
std::vector<MpPlace> MpExpectedSheet(const std::vector<std::uint32_t>& types, double s, int pw, int ph) {
  // Computes the layout independently of the engine. The variables x, y and rowHeight stay in
  // unscaled units, and s turns them into pixels only for the limit tests and the stored places,
  // so rounding does not build up along a row.
  std::vector<MpPlace> places;
  double x = 100, y = 200;
  int rowHeight = 0, page = 0;
  std::uint32_t previous = 0;
  for (std::uint32_t t : types) {
    if (MpLeftOff(t)) continue;
    const MpKeySize size = kKeySizes.at(t);
    // A previous type of 0 means no key has been placed yet, so the first key does not count as a
    // change of type and stays at the top left.
    const bool newRow = previous != 0 && previous != t;
    // In unscaled units a key must end at or before the page width less 150. If the printable
    // width were the full 2100 units, the limit would be 1950: seven wide keys end at 100 + 7 *
    // 240 = 1780, and an eighth would end at 2020 and wraps.
    if (newRow || (x + size.width) * s > pw - 150 * s) {
      x = 100;
      // Moves down by the tallest key of the row just finished, so rowHeight must still hold the
      // old row's value here and is cleared only afterwards.
      y += rowHeight;
      // Only the row's top is tested, not its bottom. With 2970 units of height the limit is 2470:
      // rows of 120 start at 200, 320 and so on to 2360, and the next, at 2480, goes to the top of
      // a new page.
      if (y * s > ph - 500 * s) ++page, y = 200;
      rowHeight = 0;
    }
    rowHeight = std::max(rowHeight, size.height);
    // Positions and sizes are cut to whole pixels separately. The comparison with the recorded
    // outlines therefore allows a few pixels of difference instead of asking for equality.
    places.push_back({page, static_cast<int>(x * s), static_cast<int>(y * s), static_cast<int>(size.width * s),
                      static_cast<int>(size.height * s)});
    x += size.width;
    previous = t;
  }
  return places;
}

// ---------------------------------------------------------------------------------------------

TEST(IndependentModulePrint, KeyLabelSheetsPlaceEveryKeyByLabelRowWrapAndPage) {
  MpScope d;
  // An unmounted strip module (a type left out of the device's sheet, of a panel kind the sheet
  // does not take) and a reserved fader module, both with labelled keys: neither is printed.
  Mpd_ns::IIOUnit* strip = QrbTest::InsertSampleUnit(d.device, kStrip8, 24, L"Hall strip");
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->ConnectPart(1, d.Unit(20), 4, false));
  dynamic_cast<Mpd_ns::TIOUnit*>(strip)->SetMixer(0);
  Hwinfo_ns::IHWPartInfo* faderPart = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(QrbTest::kSampleFader4);
  Mpd_ns::IIOUnit* reserved =
      d.device->InsertIOUnit(QrbTest::kSampleFader4, 0xFF01, faderPart->GetDefaultModeBits(), 0xFFFFFFFF, 0, 0, 0);
  ASSERT_NE(reserved, nullptr);
  dynamic_cast<Mpd_ns::TIOUnit*>(reserved)->SetMixer(0);
  // Both calls also create the keys. Without keys on these two modules, their absence from the
  // sheet would prove nothing.
  ASSERT_FALSE(MpKeys(reserved).empty());
  ASSERT_FALSE(MpKeys(strip).empty());

  // Labels that give, without regard to case, the order: the wide keys (with the soft and
  // virtual keys between them), then LCD and standard keys in turn, then the selector key. An
  // order by case would put every standard key before every LCD key.
  std::map<std::uint32_t, std::vector<Mpd_ns::IKey*>> byType;
  // Groups the keys of the three printed modules by type, in module and key number order. The
  // labels given below follow this grouping, so the sorted sheet mixes the modules.
  for (std::uint32_t id : {21u, 22u, 23u})
    for (Mpd_ns::IKey* key : MpKeys(d.Unit(id))) byType[key->GetKeyType()].push_back(key);
  // These checks make sure the sample modules can exercise the layout rules. Eight wide keys from
  // the left margin need 100 + 8 * 240 = 2020 units, more than the 1950 that a page of 2100 units
  // allows, so at least one wrap inside a row of one type is certain.
  ASSERT_GE(byType[2].size(), 8u) << "a row of wide keys wider than the page";
  ASSERT_GE(byType[5].size(), 4u);
  ASSERT_GE(byType[1].size(), byType[5].size());
  ASSERT_EQ(byType[6].size(), 1u);
  ASSERT_GE(byType[8].size(), 4u);
  auto label = [](Mpd_ns::IKey* key, const wchar_t* format, int number) { MpLabel(key, Platform::FormatW(format, number)); };
  int n = 0;
  // The wide keys take the even numbers, B000, B002, B004, and leave the odd ones for the keys
  // that are not printed.
  for (Mpd_ns::IKey* key : byType[2]) label(key, L"B%03d", 2 * n++);
  n = 0;
  // The counter runs on across both types and gives b001, b003 and so on. Folded to one case these
  // fall between the wide keys, so the test shows that a skipped key neither breaks a row nor
  // leaves a gap in it.
  for (std::uint32_t type : {8u, 11u})
    for (Mpd_ns::IKey* key : byType[type]) label(key, L"b%03d", 2 * n++ + 1);
  // Gives c000, C001, c002, C003 and so on, with LCD keys on even and standard keys on odd
  // numbers. As long as both types last, the type changes at each key, so each one starts a new
  // row. These short rows use up the page height and bring about the page breaks.
  for (std::size_t i = 0; i < byType[1].size(); ++i) {
    if (i < byType[5].size()) label(byType[5][i], L"c%03d", static_cast<int>(2 * i));
    label(byType[1][i], L"C%03d", static_cast<int>(2 * i + 1));
  }
  for (std::size_t i = byType[1].size(); i < byType[5].size(); ++i) label(byType[5][i], L"c%03d", static_cast<int>(2 * i));
  label(byType[6][0], L"d", 0);
  // The keys that must stay off the sheet carry labels in the middle of the order.
  for (Mpd_ns::IKey* key : MpKeys(strip)) MpLabel(key, L"C003x");
  if (reserved)
    for (Mpd_ns::IKey* key : MpKeys(reserved)) MpLabel(key, L"c005x");
  // The sheet's list: every key the three modules answer for their key numbers (a key may
  // answer for several), by label without regard to case, then by object.
  struct Item {
    // Holds what decides a key's place in the list. Equal folded labels are ordered by address
    // through std::less, which gives a total order even for pointers to unrelated objects.
    std::wstring folded;
    const void* key;
    std::uint32_t type;
    bool operator<(const Item& other) const {
      return folded != other.folded ? folded < other.folded : std::less<const void*>()(key, other.key);
    }
  };
  std::vector<Item> items;
  for (std::uint32_t id : {21u, 22u, 23u})
    for (Mpd_ns::IKey* key : MpKeys(d.Unit(id))) {
      // The label is read back from the key, not taken from the numbering above. If a key was
      // labelled twice because it answers for several numbers, all its entries carry the label it
      // ended up with.
      std::wstring folded = key->AsMPO()->AsPM()->GetPropertyValueText(L"Label", 0, std::wstring());
      for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(c));
      items.push_back({folded, key, key->GetKeyType()});
    }
  std::sort(items.begin(), items.end());
  std::vector<std::uint32_t> types;
  for (const Item& item : items) types.push_back(item.type);

  struct Paper {
    const char* what;
    double widthMM, heightMM;
    int dpi;
    std::int32_t offset;
    int pages;
  };
  // The page counts are fixed numbers, so they also guard the expected layout itself. A unit is
  // 1/2100 of the page's short edge: row tops may reach at most 2470 units on A4 but only about
  // 2217 on Letter, and at double scale A4 shrinks to 1050 by 1485 units, which leaves 985.
  for (const Paper& paper : {Paper{"A4 at 600 dpi", 210, 297, 600, 0, 1}, Paper{"Letter at 300 dpi", 215.9, 279.4, 300, 0, 2},
                             Paper{"A4 at 1200 dpi, twice the size", 210, 297, 1200, 1000, 3}}) {
    SCOPED_TRACE(paper.what);
    RecordingPrintTarget printer(paper.widthMM, paper.heightMM, paper.dpi);
    TPrintout engine(printer, d.s.Project(), &d.devices, {kKeyLabels});
    engine.SetScaleOffset(paper.offset);
    engine.Print();
    ASSERT_EQ(printer.jobTitles.size(), 1u);
    EXPECT_NE(printer.jobTitles[0].find(L"Hall"), std::wstring::npos) << Platform::ToUtf8(printer.jobTitles[0]);
    const double s = engine.GetScale();
    const Mixplan::TPrinterCaps caps = printer.Caps();
    // The scale is pixels per unit, with the offset in thousandths. A4 at 600 dpi is about 4961
    // pixels wide, which gives 2.36 at offset 0. At 1200 dpi with offset 1000 it is 9921 / 2100 *
    // 2, about 9.45.
    EXPECT_NEAR(s, std::min(caps.physicalWidth, caps.physicalHeight) / 2100.0 * (1 + 0.001 * paper.offset), 1e-6);
    const std::vector<MpPlace> expected = MpExpectedSheet(types, s, caps.horzRes, caps.vertRes);
    const std::vector<PrintOp> keys = printer.Of('K');
    // A wrong count does not stop the test. The loop below compares as many keys as both lists
    // have, which shows where they part.
    EXPECT_EQ(keys.size(), expected.size()) << "keys of the fader and central modules only";
    // One misplaced key usually shifts all that follow, so the comparison ends after five wrong
    // keys to keep the output readable.
    int wrong = 0;
    for (std::size_t i = 0; i < std::min(keys.size(), expected.size()) && wrong < 5; ++i) {
      const PrintOp& k = keys[i];
      const MpPlace& e = expected[i];
      const bool ok = k.page == e.page && std::abs(k.x1 - e.x) <= 3 && std::abs(k.y1 - e.y) <= 3 &&
                      std::abs((k.x2 - k.x1) - e.width) <= 2 && std::abs((k.y2 - k.y1) - e.height) <= 2;
      if (!ok) ++wrong;
      EXPECT_TRUE(ok) << "key " << i << ": page " << k.page << " (" << k.x1 << ", " << k.y1 << ") " << k.x2 - k.x1
                      << " x " << k.y2 - k.y1 << ", expected page " << e.page << " (" << e.x << ", " << e.y << ") "
                      << e.width << " x " << e.height;
      EXPECT_EQ(k.penWidth, 1);
    }
    // Every page starts with the document title line at 10 mm, 3 mm.
    const int pages = expected.empty() ? 0 : expected.back().page + 1;
    EXPECT_EQ(printer.jobPageCounts[0], pages);
    EXPECT_EQ(pages, paper.pages) << "the rows this paper holds";
    const std::vector<PrintOp> titles = printer.Texts(printer.jobTitles[0]);
    // Exactly one title per page is required before the loop, because it uses the page number as
    // the index into the titles.
    ASSERT_EQ(static_cast<int>(titles.size()), pages);
    for (int p = 0; p < pages; ++p) {
      EXPECT_EQ(titles[p].page, p);
      // The title's place scales like the keys: 100 units across and 30 down, which at a scale of
      // 2.36 is about pixel 236 and pixel 70.
      EXPECT_EQ(titles[p].x1, static_cast<int>(100 * s));
      EXPECT_EQ(titles[p].y1, static_cast<int>(30 * s));
      // The keys start below the title line's text.
      EXPECT_GT(static_cast<int>(200 * s), titles[p].y1 + titles[p].fontHeight);
    }
  }

  // One module's sheet takes the module whatever its type and kind: the strip prints its keys.
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, d.s.Project(), &d.devices, {kModuleKeys});
  // The same strip was left off the device's sheet above. Here it is passed in directly, and its
  // keys must be recorded under a job title that names it.
  engine.PrintSingleModule(strip);
  ASSERT_EQ(printer.jobTitles.size(), 1u);
  EXPECT_NE(printer.jobTitles[0].find(L"Hall strip"), std::wstring::npos) << Platform::ToUtf8(printer.jobTitles[0]);
  EXPECT_FALSE(printer.Of('K').empty());
  // A module without keys prints no job at all.
  RecordingPrintTarget none(210, 297, 600);
  TPrintout second(none, d.s.Project(), &d.devices, {kModuleKeys});
  // Having nothing to print is not a failure: no job is started, so none has to be aborted either.
  second.PrintSingleModule(d.Unit(10));
  EXPECT_TRUE(none.jobTitles.empty());
  EXPECT_EQ(none.aborts, 0);
}

// ---------------------------------------------------------------------------------------------

TEST(IndependentModulePrint, OneModuleIsDrawnCentredInTheDrawingAreaOfAPageOfItsShape) {
  MpScope d;
  Mpd_ns::IIOUnit* strip = QrbTest::InsertSampleUnit(d.device, kStrip8, 24, L"Hall strip");
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->ConnectPart(1, d.Unit(20), 4, false));
  // The ratio decides the orientation. The fader's view is 1200 by 3000, a ratio of 0.4, and goes
  // on a portrait page. The strip's is 1200 by 600, a ratio of 2, and turns the page to landscape.
  // Each is run at offset 0 and at a changed scale.
  struct Case {
    const char* what;
    std::uint32_t unit;
    bool landscape;
    double boxRatio;  // width / height of view 1
    std::int32_t offset;
  };
  for (const Case& c : {Case{"fader", 21, false, 1200.0 / 3000.0, 0}, Case{"fader, larger", 21, false, 0.4, 100},
                        Case{"strip", 24, true, 1200.0 / 600.0, 0}, Case{"strip, smaller", 24, true, 2.0, -200}}) {
    SCOPED_TRACE(c.what);
    RecordingPrintTarget printer(210, 297, 600);
    TPrintout engine(printer, d.s.Project(), &d.devices, {kModuleDrawing});
    engine.SetScaleOffset(c.offset);
    engine.PrintSingleModule(d.Unit(c.unit));
    ASSERT_EQ(printer.jobTitles.size(), 1u);
    EXPECT_EQ(printer.jobPageCounts[0], 1);
    EXPECT_EQ(printer.Landscape(), c.landscape);
    const std::vector<PrintOp> headings = printer.TextsStarting(L"Modul ");
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_NE(headings[0].text.find(d.Unit(c.unit)->GetLabelText()), std::wstring::npos)
        << Platform::ToUtf8(headings[0].text);
    const std::vector<PrintOp> images = printer.Of('I');
    ASSERT_EQ(images.size(), 1u);
    const PrintOp image = images[0];
    const Mixplan::TPrinterCaps caps = printer.Caps();
    const double s = engine.GetScale();
    const int pw = caps.horzRes, ph = caps.vertRes;
    // The drawing area: 7.5 mm left and right, 25 mm above and below, centred.
    const int b = static_cast<int>(pw - 150 * s), dd = static_cast<int>(ph - 500 * s);
    const int left = pw / 2 - b / 2, top = ph / 2 - dd / 2;
    // The 300 dpi bitmap over the printable area less 15 mm across and 50 mm down.
    const int g = static_cast<int>((caps.horzSize - 15) / 25.4 * 300);
    const int l = static_cast<int>((caps.vertSize - 50) / 25.4 * 300);
    // Factors from bitmap pixels to page pixels. At 600 dpi and offset 0 both come to about 2,
    // since the bitmap has 300 dpi. Other offsets change the drawing area but not the bitmap, so
    // the two factors then differ slightly.
    const double fx = static_cast<double>(b) / g, fy = static_cast<double>(dd) / l;
    // For an image, textX and textY hold the size of the painted rectangle in bitmap pixels. Both
    // must be above zero before the ratio is taken.
    ASSERT_GT(image.textX, 0);
    ASSERT_GT(image.textY, 0);
    EXPECT_NEAR(static_cast<double>(image.textX) / image.textY, c.boxRatio, 0.03) << "the painted rectangle";
    const int dw = static_cast<int>(image.textX * fx), dh = static_cast<int>(image.textY * fy);
    // Half of the space left over on each axis. If the whole A4 page were printable at 600 dpi,
    // the area would be about 4606 by 5835 pixels. A fader filling the height is then about 2334
    // wide, so lx is about 1136 and ly about 0.
    const int lx = static_cast<int>((b - dw) * 0.5), ly = static_cast<int>((dd - dh) * 0.5);
    EXPECT_NEAR(image.x1, left + lx, 1);
    EXPECT_NEAR(image.y1, top + ly, 1);
    EXPECT_NEAR(image.x2, left + b - lx, 1);
    EXPECT_NEAR(image.y2, top + dd - ly, 1);
    // Fitted: it touches the drawing area on one pair of sides.
    EXPECT_TRUE(lx <= 2 || ly <= 2) << "margins " << lx << ", " << ly;
    EXPECT_FALSE(printer.Printing());
  }
}

// ---------------------------------------------------------------------------------------------

TEST(IndependentModulePrint, AConsoleOfLandscapeModulesOnlyGivesOneJobOfGroupTwoWithAPageEach) {
  // Uses the project scope directly instead of MpScope, because that one brings portrait fader
  // modules, which would add a portrait group of pages.
  QrbTest::SampleNetDeviceScope s;
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(s.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
  ASSERT_NE(device, nullptr);
  device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Annex");
  // The console needs unit 1 as the far end of the frame's connection below, so it is inserted
  // only if the new device does not already have one.
  if (!device->GetIOUnit(1)) QrbTest::InsertSampleUnit(device, QrbTest::kSampleCoreL, 1);
  QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 20, L"Annex frame");
  QrbTest::InsertSampleUnit(device, kStrip8, 21, L"Annex strip A");
  QrbTest::InsertSampleUnit(device, kStrip8, 22, L"Annex strip B");
  // The chain is built from the core outwards: the frame is joined to unit 1, then the two strips
  // to the frame at 1 and 2. The pages are expected in that order.
  ASSERT_TRUE(device->GetIOUnit(20)->ConnectPart(5, device->GetIOUnit(1), 11, false));
  ASSERT_TRUE(device->GetIOUnit(21)->ConnectPart(1, device->GetIOUnit(20), 1, false));
  ASSERT_TRUE(device->GetIOUnit(22)->ConnectPart(1, device->GetIOUnit(20), 2, false));
  for (std::uint32_t id : {20u, 21u, 22u}) dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(id))->SetMixer(0);
  Mpd_ns::TMPObjectVec devices(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
  devices.InsertElem(static_cast<std::uint32_t>(-1), device->AsMPO()->AsBO(), false);
  RecordingPrintTarget printer(210, 297, 300);
  {
    // The engine receives a pointer to the vector, so it lives in a block of its own and is gone
    // before the vector is cleared.
    TPrintout engine(printer, s.Project(), &devices, {kModulesLayout});
    engine.Print();
  }
  devices.Clear();
  ASSERT_EQ(printer.jobTitles.size(), 1u);
  const std::wstring& title = printer.jobTitles[0];
  // "Modules Layout 2" has 16 characters, and the size is tested first because compare throws when
  // its start lies beyond the end of the string. Number 2 is the landscape group. The portrait
  // modules in the last test print as "Modules Layout 1".
  EXPECT_TRUE(title.size() >= 16 && title.compare(title.size() - 16, 16, L"Modules Layout 2") == 0)
      << Platform::ToUtf8(title);
  EXPECT_TRUE(printer.Landscape());
  // Two modules of a type that is no carrier: a page each, in console order.
  EXPECT_EQ(printer.jobPageCounts[0], 2);
  const std::vector<PrintOp> headings = printer.TextsStarting(L"Modul ");
  ASSERT_EQ(headings.size(), 2u);
  EXPECT_NE(headings[0].text.find(L"Annex strip A"), std::wstring::npos) << Platform::ToUtf8(headings[0].text);
  EXPECT_NE(headings[1].text.find(L"Annex strip B"), std::wstring::npos) << Platform::ToUtf8(headings[1].text);
  const std::vector<PrintOp> images = printer.Of('I');
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].page, 0);
  EXPECT_EQ(images[1].page, 1);
}

// ---------------------------------------------------------------------------------------------

TEST(IndependentModulePrint, TheSingleModuleDialogShowsItsFormAndReportsAMissingModule) {
  MpScope d;
  QrbTest::ScriptedBoxes boxes;
  RecordingPrintTarget printer(210, 297, 600);
  // The recording printer must be in place before the dialog exists, since the dialog shows its
  // name. The former printer is kept here and put back at the end of the test.
  Mixplan::IPrintTarget* previous = Mixplan::SetApplicationPrinter(&printer);
  {
    Mixplan::TPrintoutSingleDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
    const std::vector<std::pair<QString, QString>> captions{
        {dialog.Print->text(), QStringLiteral("Print")},          {dialog.Cancel->text(), QStringLiteral("Cancel")},
        {dialog.GBPrinter->title(), QStringLiteral("Printer Settings")}, {dialog.Label1->text(), QStringLiteral("Printer:")},
        {dialog.Label2->text(), QStringLiteral("Copies:")},       {dialog.Label3->text(), QStringLiteral("Collate:")},
        {dialog.PrinterSetup->text(), QStringLiteral("Settings ...")},
        {dialog.LblScaleOfst->text(), QStringLiteral("Scaleoffset [\u2030]:")}};
    // Button and label texts can contain "&" to mark a shortcut key, so it is taken out of a copy
    // before comparing.
    for (const auto& [shown, wanted] : captions) EXPECT_EQ(QString(shown).remove(QLatin1Char('&')), wanted);
    EXPECT_TRUE(dialog.Print->isDefault());
    EXPECT_EQ(dialog.SpedtPrinterScaleOfst->minimum(), -999);
    EXPECT_EQ(dialog.SpedtPrinterScaleOfst->maximum(), 1000);
    EXPECT_EQ(dialog.SpedtPrinterScaleOfst->value(), 15);
    // The dialog has not been shown yet, so isVisible would be false for every child. isVisibleTo
    // asks whether the control would appear once its dialog does.
    EXPECT_FALSE(dialog.SpedtPrinterScaleOfst->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.LblScaleOfst->isVisibleTo(&dialog));
    dialog.Printouts = {kModuleDrawing};
    dialog.show();
    // Waits for the window in short steps and gives up after 250 of them, so a dialog that fails
    // to appear leads to failed checks instead of a hang.
    for (int i = 0; i < 250 && !dialog.isVisible(); ++i) QrbTest::Pump(20);
    EXPECT_EQ(dialog.size(), QSize(401, 142));
    EXPECT_EQ(dialog.GetCopies(), 1) << "copies 1 on show";
    EXPECT_EQ(dialog.LblCopies->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.Printer->text().toStdWString(), printer.PrinterName());
    EXPECT_EQ(dialog.Collate->text(), QStringLiteral("No"));
    // No module: the error and a closed dialog, nothing printed.
    QTest::mouseClick(dialog.Print, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0xA0020038u);
    EXPECT_TRUE(printer.jobTitles.empty());
  }
  boxes.Clear();
  // With a module: an empty list prints nothing and closes; two records print both, in the
  // list's order, in one run.
  for (const std::vector<TPrintoutDef>& list : {std::vector<TPrintoutDef>{}, std::vector<TPrintoutDef>{kModuleKeys, kModuleDrawing}}) {
    // Makes sure the module has keys. A key sheet without keys starts no job, and the expected
    // number of jobs would then be one too low.
    MpKeys(d.Unit(21));
    RecordingPrintTarget target(210, 297, 300);
    MpPrinterScope installed(&target);
    Mixplan::TPrintoutSingleDlg dialog(nullptr);
    dialog.Module = d.Unit(21);
    dialog.Printouts = list;
    dialog.show();
    for (int i = 0; i < 250 && !dialog.isVisible(); ++i) QrbTest::Pump(20);
    QTest::mouseClick(dialog.Print, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(boxes.codes.empty());
    // Each record becomes one job. The empty list therefore gives none, and the checks further
    // down apply only to the list with two records.
    ASSERT_EQ(target.jobTitles.size(), list.size());
    if (list.empty()) continue;
    ASSERT_FALSE(target.Of('K').empty());
    ASSERT_EQ(target.Of('I').size(), 1u);
    EXPECT_EQ(target.Of('K').front().job, 0) << "the key labels first";
    EXPECT_EQ(target.Of('K').back().job, 0);
    EXPECT_EQ(target.Of('I')[0].job, 1) << "then the drawing";
  }
  Mixplan::SetApplicationPrinter(previous);
}

// ---------------------------------------------------------------------------------------------
// The running program.

class MpDialogs : public QrbTest::ScriptedDialogs {
 public:
  // Stands in for the system print dialog: it counts the call, directs the printer to the chosen
  // PDF file and reports acceptance. With an empty name the printer's output is left as it was.
  bool ExecutePrint(QWidget*, QPrinter& printer) override {
    ++prints;
    if (!pdf.empty()) printer.setOutputFileName(QString::fromStdWString(pdf));
    return true;
  }
  std::wstring pdf;
  int prints = 0;
};

VTControls::PVirtualNode MpNode(VTControls::TVTFilterableStringTree* tree, VTControls::PVirtualNode parent,
                                const std::wstring& text) {
  // Searches depth first and returns the first match in tree order. The parent itself is not
  // compared, and nullptr means that no node below it has the text.
  for (auto& child : parent->Children) {
    if (tree->Text(child.get(), -1) == text) return child.get();
    if (VTControls::PVirtualNode found = MpNode(tree, child.get(), text)) return found;
  }
  return nullptr;
}

void MpTick(VTControls::TVTFilterableStringTree* tree, const std::wstring& text) {
  VTControls::PVirtualNode node = MpNode(tree, tree->RootNode(), text);
  ASSERT_NE(node, nullptr) << Platform::ToUtf8(text);
  // The tick goes through the tree's model as a check state change, the way an item view does it.
  // A failed assertion above leaves only this helper, so the calling test runs on.
  tree->NodeModel()->setData(tree->IndexOf(node), Qt::Checked, Qt::CheckStateRole);
}

// A tool's output, "" when it did not run.
std::string MpRun(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // A tool that cannot be started, takes longer than 20 seconds or exits with an error gives an
  // empty string. Callers notice this through missing text, a page count of 0 or missing images.
  if (!process.waitForFinished(20000) || process.exitCode() != 0) return std::string();
  return process.readAllStandardOutput().toStdString();
}

// The PDF files of a chosen name's jobs ("name-1.pdf", "name-2.pdf" ...), in job order.
std::vector<std::filesystem::path> MpJobFiles(const std::filesystem::path& chosen) {
  std::vector<std::filesystem::path> files;
  const std::string stem = chosen.stem().string();
  // Tries the numbers 1 to 40 and keeps the files that exist: for "hall.pdf" these are hall-1.pdf,
  // hall-2.pdf and so on. A gap is passed over, so callers check the count before using positions
  // as job numbers.
  for (int job = 1; job <= 40; ++job) {
    const std::filesystem::path file = chosen.parent_path() / (stem + "-" + std::to_string(job) + ".pdf");
    if (std::filesystem::exists(file)) files.push_back(file);
  }
  return files;
}

// The defaults describe a file that could not be read: no text, 0 pages and portrait. The raw
// pdfinfo output is kept for failure messages.
struct MpPdf {
  std::string info, text;
  int pages = 0;
  bool landscape = false;
  std::string title;
};

MpPdf MpReadPdf(const std::filesystem::path& file) {
  MpPdf pdf;
  pdf.info = MpRun(QStringLiteral("pdfinfo"), {QString::fromStdString(file.string())});
  pdf.text = MpRun(QStringLiteral("pdftotext"), {QString::fromStdString(file.string()), QStringLiteral("-")});
  // Picks single fields out of pdfinfo's "Name: value" lines. For "Page size: 842 x 595 pts",
  // scanning starts after the 10 characters of the name and reads 842 and 595, so the page is
  // landscape.
  std::istringstream lines(pdf.info);
  for (std::string line; std::getline(lines, line);) {
    double w = 0, h = 0;
    if (line.rfind("Pages:", 0) == 0) pdf.pages = std::stoi(line.substr(6));
    if (line.rfind("Title:", 0) == 0) pdf.title = line.substr(line.find_first_not_of(' ', 6));
    if (line.rfind("Page size:", 0) == 0 && std::sscanf(line.c_str() + 10, " %lf x %lf", &w, &h) == 2)
      pdf.landscape = w > h;
  }
  return pdf;
}

// Renders the file's pages to PNG files beside the test output; for each page the shares of
// inked and of dark pixels.
struct MpInk {
  // Shares run from 0 to 1 of the whole page. Dark pixels also count as inked, so dark is at most
  // as large as inked.
  double inked = 0, dark = 0;
};
std::vector<MpInk> MpRender(const std::filesystem::path& file, const std::string& name) {
  std::vector<MpInk> pages;
  const std::string prefix = std::string(QRB_TEST_OUTPUT_DIR) + "/" + name;
  MpRun(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                     QString::fromStdString(file.string()), QString::fromStdString(prefix)});
  for (int page = 1; page <= 40; ++page) {
    QImage image;
    // pdftoppm pads page numbers to the width of the last one, so page 1 may end in "-1" or "-01"
    // depending on the length of the document. Both forms are tried, and the first page found
    // under neither ends the loop.
    for (const std::string& digits : {std::to_string(page), (page < 10 ? "0" : "") + std::to_string(page)})
      if (image.isNull()) image.load(QString::fromStdString(prefix + "-" + digits + ".png"));
    if (image.isNull()) break;
    std::size_t inked = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const int gray = qGray(image.pixel(x, y));
        // A gray below 200 leaves out white paper and faint edges. Below 80 only near-black areas
        // remain, which tells dark module panels from grey frames.
        if (gray < 200) ++inked;
        if (gray < 80) ++dark;
      }
    const double all = static_cast<double>(image.width()) * image.height();
    pages.push_back({inked / all, dark / all});
  }
  return pages;
}

// Runs the frame's action and, in the dialog it shows, what the step does.
bool MpSingle(QAction* action, const std::function<void(Mixplan::TPrintoutSingleDlg&)>& step) {
  bool shown = false;
  // Triggering the action blocks while the modal dialog is open, so the step is queued beforehand
  // and runs inside the dialog's own event loop. The result stays false when the active modal
  // window is not this dialog.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<Mixplan::TPrintoutSingleDlg*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    step(*dialog);
    // A step that leaves the dialog open would keep trigger from returning, so the dialog is
    // cancelled here.
    if (dialog->isVisible()) QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
  });
  action->trigger();
  return shown;
}

// Runs the program twice. The first run builds the project, labels two keys and saves. The second
// opens the file and prints, so labels found in the PDFs must have passed through the saved
// project.
TEST(IndependentModulePrint, AReopenedProjectPrintsItsConsoleAndKeyLabelsToPdfFiles) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  MpDialogs dialogs;
  const std::filesystem::path file = folders.File("console.qp9");
  ASSERT_EQ(QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              QrbTest::CableSampleNetDevice(device);
              // A second I/O unit with its own name, so that the pin description has to produce
              // two pages.
              QrbTest::InsertSampleUnit(device, kAIO16, 11, L"Hall booth");
              for (std::uint32_t id : {20u, 21u, 22u, 23u})
                ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(id))->SetMixer(0));
              // Clears all labels on the three modules first, so that "MIC LIVE" on the fader and
              // "STUDIO" on the central module are their only key labels and can be told apart in
              // the printed text.
              for (std::uint32_t id : {21u, 22u, 23u})
                for (Mpd_ns::IKey* key : MpKeys(device->GetIOUnit(id))) MpLabel(key, L"");
              std::vector<Mpd_ns::IKey*> fader = MpKeys(device->GetIOUnit(21));
              ASSERT_GE(fader.size(), 2u);
              MpLabel(fader[1], L"MIC LIVE");
              std::vector<Mpd_ns::IKey*> centre = MpKeys(device->GetIOUnit(23));
              for (Mpd_ns::IKey* key : centre)
                if (key->GetKeyType() == 1) {
                  MpLabel(key, L"STUDIO");
                  break;
                }
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);

  // Passing the path as an argument makes the program open the project at its start. An assertion
  // that fails in the function below leaves only that function, and RunProgram still returns an
  // exit code, which is checked at the end.
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](Mixplan::TMPMainForm& form) {
    form.resize(1400, 850);
    form.show();
    QrbTest::Pump();
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    Mpd_ns::IBaseDevice* device = nullptr;
    // Takes the first device that has a unit 21, which is the fader whose keys were labelled. The
    // search stops at the first match or after 256 positions.
    for (std::uint32_t i = 0; project && i < 256 && !device; ++i)
      if (Mpd_ns::IBaseDevice* d = project->GetDevice(i); d && d->GetIOUnit(21)) device = d;
    ASSERT_NE(device, nullptr);

    // Project > Print ... with the device, the console print-outs and the pins, to PDF files.
    const std::filesystem::path chosen = folders.File("hall.pdf");
    dialogs.pdf = Platform::FromUtf8(chosen.string());
    bool ran = false;
    // Queued before the action for the same reason as in MpSingle: the menu action does not return
    // while its dialog is open. The flag tells a dialog that never appeared from one that was
    // worked through.
    QTimer::singleShot(0, &form, [&] {
      Mixplan::TPrintoutDlg* dialog = form.PrintoutDlg();
      if (!dialog || !dialog->isVisible()) return;
      ran = true;
      // This click calls the scripted print dialog, which sets the PDF file name. It has to come
      // before Print, or the output would not go to that file.
      QTest::mouseClick(dialog->PrinterSetup, Qt::LeftButton);
      MpTick(dialog->Printouts, L"Console");
      MpTick(dialog->Printouts, L"I/O Module Pin Description");
      MpTick(dialog->Devices, device->AsMPO()->GetDescriptionText());
      QTest::mouseClick(dialog->Print, Qt::LeftButton);
      if (dialog->isVisible()) QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
    });
    form.Action("FilePrint")->trigger();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes.codes.empty());
    const std::vector<std::filesystem::path> jobs = MpJobFiles(chosen);
    // Pins, consoles overview, the portrait modules, key labels.
    ASSERT_EQ(jobs.size(), 4u);
    const MpPdf pins = MpReadPdf(jobs[0]);
    EXPECT_EQ(pins.pages, 2) << "a page per I/O unit: " << pins.info;
    EXPECT_FALSE(pins.landscape) << "pins print portrait";
    EXPECT_NE(pins.text.find("Pinout"), std::string::npos);
    EXPECT_NE(pins.text.find("Hall stage"), std::string::npos) << pins.text;
    EXPECT_NE(pins.text.find("Hall booth"), std::string::npos);
    const MpPdf overview = MpReadPdf(jobs[1]);
    EXPECT_EQ(overview.pages, 1);
    EXPECT_TRUE(overview.landscape);
    EXPECT_NE(overview.text.find("Layout"), std::string::npos);
    const MpPdf modules = MpReadPdf(jobs[2]);
    EXPECT_EQ(modules.pages, 2) << "one page for the two faders of a type, one for the centre";
    EXPECT_FALSE(modules.landscape);
    EXPECT_NE(modules.title.find("Modules Layout 1"), std::string::npos) << modules.info;
    EXPECT_NE(modules.text.find("Modul Hall"), std::string::npos) << modules.text;
    const MpPdf sheet = MpReadPdf(jobs[3]);
    EXPECT_GE(sheet.pages, 1);
    EXPECT_FALSE(sheet.landscape);
    EXPECT_NE(sheet.text.find("MIC LIVE"), std::string::npos) << "the label saved before: " << sheet.text;
    EXPECT_NE(sheet.text.find("STUDIO"), std::string::npos) << sheet.text;
    const char* names[] = {"mp-pins", "mp-overview", "mp-modules", "mp-keys"};
    std::vector<std::vector<MpInk>> rendered;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
      rendered.push_back(MpRender(jobs[j], names[j]));
      EXPECT_FALSE(rendered.back().empty()) << names[j];
      // At least 0.2 percent of each page must be inked, which rules out blank pages even when the
      // text checks pass.
      for (const MpInk& ink : rendered.back()) EXPECT_GT(ink.inked, 0.002) << names[j];
    }
    // The console's drawing shows its modules as the console view does: the dark panels of two
    // fader modules and the central module, not the frame's grey alone.
    ASSERT_EQ(rendered[1].size(), 1u);
    ASSERT_FALSE(rendered[2].empty());
    EXPECT_GT(rendered[2][0].dark, 0.1) << "a fader module's page";
    EXPECT_GT(rendered[1][0].dark, 0.1) << "the consoles overview page (inked " << rendered[1][0].inked << ")";

    // The console frame prints its selected module's key labels and drawing.
    Mpd_ns::IConsoleNet* console = device->GetIOUnit(20)->GetConsoleNet();
    Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
    Mpd_ns::IMPRedirector* consoles = mixer ? mixer->GetConsoleNets() : nullptr;
    ASSERT_NE(consoles, nullptr);
    form.ShowFrame(consoles->AsBO());
    Mixplan::TConsoleNetFrm* frame = nullptr;
    for (int i = 0; i < 250 && !(frame = dynamic_cast<Mixplan::TConsoleNetFrm*>(form.GetActiveFrame())); ++i)
      QrbTest::Pump(20);
    ASSERT_NE(frame, nullptr);
    bool selected = false;
    // Selecting can fail while the frame is still loading, so it is repeated with event processing
    // in between until it succeeds or 250 tries are used up.
    for (int i = 0; i < 250 && !selected; ++i) {
      selected = frame->SelectItem(21, 0, 1);
      QrbTest::Pump(20);
    }
    ASSERT_TRUE(selected);
    for (int i = 0; i < 250 && !frame->PrintKeyLabels->isEnabled(); ++i) QrbTest::Pump(20);
    ASSERT_TRUE(frame->PrintKeyLabels->isEnabled());

    // A stored offset of the full dialog does not reach the single-module print: it uses 15.
    form.App()->GetConfig().GetPropertyManager()->SetPropertyInt32(L"PrintScaleOffset", 200);
    {
      RecordingPrintTarget recorded(210, 297, 600);
      MpPrinterScope installed(&recorded);
      EXPECT_TRUE(MpSingle(frame->PrintKeyLabels, [](Mixplan::TPrintoutSingleDlg& dialog) {
        EXPECT_FALSE(dialog.SpedtPrinterScaleOfst->isVisible()) << "outside developer mode";
        EXPECT_EQ(dialog.SpedtPrinterScaleOfst->value(), 15);
        QTest::mouseClick(dialog.Print, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << "Print closes the dialog";
      }));
      ASSERT_EQ(recorded.jobTitles.size(), 1u);
      const Mixplan::TPrinterCaps caps = recorded.Caps();
      const std::vector<PrintOp> titles = recorded.Texts(recorded.jobTitles[0]);
      ASSERT_FALSE(titles.empty());
      EXPECT_EQ(titles[0].x1, static_cast<int>(100 * std::min(caps.physicalWidth, caps.physicalHeight) / 2100.0 * 1.015));
    }
    // In developer mode the offset shows, from -999 to 1000.
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    // This step only looks at the controls and leaves the dialog open, so MpSingle cancels it and
    // nothing is printed.
    EXPECT_TRUE(MpSingle(frame->PrintKeyLabels, [](Mixplan::TPrintoutSingleDlg& dialog) {
      EXPECT_TRUE(dialog.SpedtPrinterScaleOfst->isVisible());
      EXPECT_TRUE(dialog.LblScaleOfst->isVisible());
      EXPECT_EQ(dialog.SpedtPrinterScaleOfst->value(), 15);
      EXPECT_EQ(dialog.SpedtPrinterScaleOfst->minimum(), -999);
      EXPECT_EQ(dialog.SpedtPrinterScaleOfst->maximum(), 1000);
    }));
    ASSERT_TRUE(form.App()->SetQRBMode(0));

    // The module's key labels and its drawing to PDF files through the program's printer.
    const std::filesystem::path single = folders.File("fader.pdf");
    dialogs.pdf = Platform::FromUtf8(single.string());
    const int before = dialogs.prints;
    // Key labels come first and the drawing second, which fixes the order of the two files. Both
    // actions choose the same name, and the job numbers run on from one dialog to the next, so the
    // second file does not replace the first.
    for (QAction* action : {frame->PrintKeyLabels, frame->PrintSingleMod})
      EXPECT_TRUE(MpSingle(action, [](Mixplan::TPrintoutSingleDlg& dialog) {
        QTest::mouseClick(dialog.PrinterSetup, Qt::LeftButton);
        QTest::mouseClick(dialog.Print, Qt::LeftButton);
      }));
    EXPECT_EQ(dialogs.prints, before + 2) << "\"Settings ...\" opens the system print dialog";
    const std::vector<std::filesystem::path> singles = MpJobFiles(single);
    ASSERT_EQ(singles.size(), 2u);
    const MpPdf keys = MpReadPdf(singles[0]);
    EXPECT_NE(keys.text.find("MIC LIVE"), std::string::npos) << keys.text;
    EXPECT_EQ(keys.text.find("STUDIO"), std::string::npos) << "only the selected module's keys";
    EXPECT_NE(keys.title.find("Hall fader A"), std::string::npos) << keys.info;
    const MpPdf drawing = MpReadPdf(singles[1]);
    EXPECT_EQ(drawing.pages, 1);
    EXPECT_FALSE(drawing.landscape) << "the fader module is higher than wide";
    EXPECT_NE(drawing.text.find("Modul"), std::string::npos) << drawing.text;
    EXPECT_NE(drawing.text.find("Hall fader A"), std::string::npos) << drawing.text;
    for (const auto& [path, name] : {std::pair{singles[0], "mp-fader-keys"}, std::pair{singles[1], "mp-fader-drawing"}}) {
      const std::vector<MpInk> inked = MpRender(path, name);
      ASSERT_EQ(inked.size(), 1u) << name;
      EXPECT_GT(inked[0].inked, 0.002) << name;
    }
    EXPECT_TRUE(boxes.codes.empty());
    // Without a module the dialog says so and closes.
    {
      // The handlers are called directly here, without a modal loop or timer. The list of message
      // boxes was just found empty, so the single entry checked below must come from this dialog.
      Mixplan::TPrintoutSingleDlg dialog(&form);
      dialog.SetCopies(1);
      dialog.Printouts = {kModuleKeys};
      dialog.FormShow();
      dialog.PrintClick();
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      ASSERT_EQ(boxes.codes.size(), 1u);
      EXPECT_EQ(boxes.codes[0], 0xA0020038u);
      ASSERT_EQ(boxes.texts.size(), 1u);
      EXPECT_NE(boxes.texts[0].find(L"No module set to print!"), std::wstring::npos) << Platform::ToUtf8(boxes.texts[0]);
      EXPECT_NE(boxes.texts[0].find(L"The print job has been aborted."), std::wstring::npos);
      EXPECT_EQ(MpJobFiles(single).size(), 2u) << "nothing printed";
    }
    // Checked after all the printing, the developer mode switch and the stored offset, none of
    // which may mark the project as changed.
    EXPECT_FALSE(form.App()->GetProjManager()->IsModified()) << "printing changes nothing";
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
