// The print-out engine on a recording printer with real devices of the sample database: the
// scale per paper and offset, the jobs' names and orientation, the test page, the page frame and
// its title block, the unit selection and its order, and the talkback matrix.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/Printout.h"
#include "QRBData/BlockValue.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/RecordingPrintTarget.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TPrintout;
using Mixplan::TPrintoutDef;
using QrbTest::PrintOp;
using QrbTest::RecordingPrintTarget;

// The first field supplies the last part of the job title when the record is printed through
// Print, so the expected titles below repeat these names word for word.
const TPrintoutDef kPoMatrix = {L"Talkback Matrix", 12, 0, nullptr, 1, nullptr, 0, L""};
const TPrintoutDef kPoTestPage = {L"TestPage", 200, 0, nullptr, 1, nullptr, 0, L""};
const TPrintoutDef kPoTable = {L"GPIO Configuration", 4, 1, nullptr, 0, nullptr, 4, L"PRINT_UNITS_GPIO"};

// Multiplying by 25.4 first turns the expression into a double, so no integer division drops the
// fraction: 2361 pixels at 600 dpi give 99.95 mm.
double PoMM(int pixels, int dpi) { return pixels * 25.4 / dpi; }

// Each test builds its own plant, so properties, members and units set in one test do not reach
// the next. The device pointers are plain references into the sample scope and are valid only
// while this object lives.
struct PoScope {
  PoScope() {
    first = s.AddSampleDevice(L"Hall");
    second = s.AddSampleDevice(L"Studio");
    // This label is the first part of the expected job titles and also what the title block shows
    // as file and project.
    s.Project()->AsMPO()->AsEO()->SetLabel(L"Plant");
  }
  // Gives null when the project has no global data or its talkback system is of another type.
  // Matrix and UseMatrixDevice dereference the result directly, so they need a project that has
  // one.
  Mpd_ns::TTalkbackSystem* System() {
    Mpd_ns::IGlobalData* global = s.Project()->GetGlobalData();
    return global ? dynamic_cast<Mpd_ns::TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
  }
  Mpd_ns::TTalkbackMatrix* Matrix() { return System()->Matrix(); }
  // The choice is stored as the device's ID, and the print run compares against it: of several
  // devices handed to the engine only this one gets a matrix page.
  void UseMatrixDevice(Mpd_ns::IBaseDevice* device) {
    System()->SetPropertyUInt32(L"MatrixDeviceID", device->AsMPO()->AsBO()->GetID());
  }
  // Labels start at "Member 1" on each call, so a second call would repeat them. The ASSERT needs
  // a void function and leaves only this helper; the calling test goes on.
  void AddMembers(int count) {
    for (int i = 0; i < count; ++i) {
      auto* member = dynamic_cast<Mpd_ns::TTalkbackMember*>(Matrix()->Members().InsertNewObject(-1));
      ASSERT_NE(member, nullptr);
      member->SetLabel(L"Member " + std::to_wstring(i + 1));
    }
  }
  // Writes into the row's own storage, so the row must exist already; the matrix test adds its
  // members first. Both indexes count from zero, without the heading row and column of the
  // print-out.
  void SetEntry(std::uint32_t row, std::uint32_t column, std::uint8_t value) {
    Mpd_ns::TTalkbackMatrix::TRow* entries = Matrix()->Entries()[row];
    ASSERT_NE(entries, nullptr);
    (*entries)[column] = value;
  }
  // A vector that refers to the devices, as the print dialog hands them over.
  std::unique_ptr<Mpd_ns::TMPObjectVec> Devices(std::vector<Mpd_ns::IBaseDevice*> devices) {
    // The engine receives only the raw pointer of this vector, so callers keep the returned owner
    // in a variable declared before the engine.
    auto vector = std::make_unique<Mpd_ns::TMPObjectVec>(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
    for (Mpd_ns::IBaseDevice* device : devices)
      vector->InsertElem(static_cast<std::uint32_t>(-1), device->AsMPO()->AsBO(), false);
    return vector;
  }
  std::wstring Description(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->GetDescriptionText(); }

  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
};

// Width and height are those of the upright sheet even for landscape rows; the flag is only passed
// to BeginDoc, which turns the page.
struct PoPaper {
  const char* name;
  double widthMM, heightMM;
  int dpi;
  bool landscape;
};

}  // namespace

TEST(Printout, ThousandUnitsAreAHundredMillimetresOnA4AndTheScaleFollowsTheShorterSideAndTheOffset) {
  PoScope t;
  const PoPaper papers[] = {{"A4 portrait", 210, 297, 600, false}, {"A4 landscape", 210, 297, 600, true},
                            {"A4 300 dpi", 210, 297, 300, true}, {"Letter", 215.9, 279.4, 600, false}};
  for (const PoPaper& paper : papers) {
    SCOPED_TRACE(paper.name);
    // The offset is in per mille: 100 gives the factor 1.1 and -120 gives 0.88.
    for (int offset : {0, 15, 100, -120}) {
      RecordingPrintTarget printer(paper.widthMM, paper.heightMM, paper.dpi);
      TPrintout engine(printer, t.s.Project(), {kPoTable});
      // The offset has to be set before BeginDoc, because a running job keeps the scale it started
      // with.
      engine.SetScaleOffset(offset);
      engine.BeginDoc(paper.landscape, L"Geometry");
      const Mixplan::TPrinterCaps caps = printer.Caps();
      // Taking the smaller side gives the same scale in both orientations. A4 at 600 dpi is 4960
      // pixels wide, so the scale is 4960 / 2100 = 2.3619 and 1000 units become 2361 pixels.
      const double shorter = std::min(caps.physicalWidth, caps.physicalHeight);
      EXPECT_DOUBLE_EQ(engine.GetScale(), shorter / 2100 * (1 + 0.001 * offset));
      EXPECT_EQ(engine.Px(1000), static_cast<int>(1000 * engine.GetScale())) << "truncated";
      // The 100 mm rule holds only for a sheet 210 mm wide. On Letter the same 1000 units come to
      // about 102.8 mm, since the scale grows with the shorter side.
      if (paper.widthMM == 210) {
        EXPECT_NEAR(PoMM(engine.Px(1000), paper.dpi), 100 * (1 + 0.001 * offset), 0.1);
      }
      EXPECT_EQ(printer.Landscape(), paper.landscape);
      EXPECT_DOUBLE_EQ(engine.GetVertPixelDensity(),
                       (caps.physicalHeight - caps.physicalOffsetY) * 25.4 / caps.vertSize);
      engine.EndDoc();
    }
  }
  // +15 per mille makes everything 1.5 % larger.
  RecordingPrintTarget plain(210, 297, 600), larger(210, 297, 600);
  TPrintout a(plain, t.s.Project(), {kPoTable}), b(larger, t.s.Project(), {kPoTable});
  b.SetScaleOffset(15);
  a.BeginDoc(false, L"x");
  b.BeginDoc(false, L"x");
  // The paper width cancels out in the quotient, so only the offset's factor is left and the
  // tolerance can be this tight.
  EXPECT_NEAR(b.GetScale() / a.GetScale(), 1.015, 1e-12);
}

TEST(Printout, JobsAreNamedAfterProjectDeviceAndTitleAndASecondBeginDocChangesNothing) {
  PoScope t;
  RecordingPrintTarget printer(210, 297, 600);
  {
    TPrintout engine(printer, t.s.Project(), {kPoTable});
    engine.BeginDoc(false, L"Overview");
    EXPECT_EQ(printer.Title(), L"Plant - Overview") << "without a device two parts";
    // Kept before the offset changes: if the second BeginDoc computed the scale again, it would
    // come out 1.1 times as large.
    const double scale = engine.GetScale();
    engine.SetScaleOffset(100);
    engine.BeginDoc(true, L"Other");
    EXPECT_FALSE(printer.Landscape()) << "the running job keeps its orientation";
    EXPECT_DOUBLE_EQ(engine.GetScale(), scale) << "and its scale";
    EXPECT_EQ(printer.Title(), L"Plant - Overview");
    engine.EndDoc();
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.jobTitles.size(), 1u);
  }
  // With a device and an empty title: three parts, the record's name last.
  t.UseMatrixDevice(t.first);
  // A matrix without members opens no job at all, so at least one member is needed to get a title
  // to compare.
  t.AddMembers(1);
  auto devices = t.Devices({t.first});
  TPrintout engine(printer, t.s.Project(), devices.get(), {kPoMatrix});
  engine.Print();
  // The printer is shared with the engine of the block above and keeps its list of titles, so this
  // job is the second entry.
  ASSERT_EQ(printer.jobTitles.size(), 2u);
  EXPECT_EQ(printer.jobTitles[1], L"Plant - " + t.Description(t.first) + L" - Talkback Matrix");
  // A printer without orientation keeps its own.
  RecordingPrintTarget fixed(210, 297, 600, false);
  TPrintout upright(fixed, t.s.Project(), devices.get(), {kPoMatrix});
  upright.Print();
  ASSERT_EQ(fixed.jobTitles.size(), 1u);
  EXPECT_FALSE(fixed.Landscape());
  // 210 mm at 600 dpi are 4960.6 pixels, truncated to 4960. The refused landscape request leaves
  // the scale alone, as the shorter side is the same either way.
  EXPECT_DOUBLE_EQ(upright.GetScale(), 4960.0 / 2100);
}

TEST(Printout, TheTestPageIsPortraitAtTheOffsetLessHundredTwentyWithItsTitleLineAtFourAndThreeMillimetres) {
  PoScope t;
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, t.s.Project(), {kPoTestPage});
  engine.SetScaleOffset(15);
  engine.Print();
  EXPECT_EQ(engine.GetScaleOffset(), 15 - 120) << "lowered for the engine's life";
  ASSERT_EQ(printer.jobTitles.size(), 1u);
  EXPECT_EQ(printer.jobTitles[0], L"Plant - TestPage");
  EXPECT_FALSE(printer.Landscape()) << "portrait whatever the record says";
  // With 15 - 120 = -105 the factor is 0.895 and the scale 2.1139. The title therefore lands at x
  // = 84 and y = 63 with a font height of 73 pixels, each product truncated and not rounded.
  const double s = 4960.0 / 2100 * (1 + 0.001 * (15 - 120));
  EXPECT_DOUBLE_EQ(engine.GetScale(), s);
  ASSERT_EQ(printer.Of('T').size(), 1u);
  const PrintOp line = printer.Of('T')[0];
  EXPECT_EQ(line.text, L"Plant - TestPage");
  EXPECT_EQ(line.x1, static_cast<int>(40 * s));
  EXPECT_EQ(line.y1, static_cast<int>(30 * s));
  EXPECT_EQ(line.fontHeight, static_cast<int>(35 * s));
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.pages.size(), 1u);
}

TEST(Printout, ThePageFrameHasItsBindingMarginPunchMarkAndTitleBlockInBothOrientations) {
  PoScope t;
  // The title block takes its "Name:" row from this property of the project.
  t.s.Project()->AsMPO()->AsPM()->SetPropertyText(L"LastEditor", L"Engineer");
  struct Row {
    bool landscape;
    int offset;
    double blockMM;  // the block's width
  };
  // The block grows with the offset like everything else: 95 mm times 1.1 is 104.5 mm.
  for (const Row& row : {Row{false, 0, 95}, Row{true, 0, 95}, Row{false, 100, 104.5}, Row{true, 100, 104.5}}) {
    SCOPED_TRACE(row.landscape ? "landscape" : "portrait");
    SCOPED_TRACE(row.offset);
    RecordingPrintTarget printer(210, 297, 600);
    TPrintout engine(printer, t.s.Project(), {kPoTable});
    // The moment is midnight UTC, so the local date is 30 December in zones west of it. The checks
    // on the date text below therefore compare only its length and its year, which hold in any
    // zone.
    engine.SetClock([] { return std::time_t{1767139200}; });  // 2025-12-31 (UTC)
    engine.SetScaleOffset(row.offset);
    engine.BeginDoc(row.landscape, L"Frame");
    engine.DrawPageFrame(L"Heading");
    engine.EndDoc();
    const double s = engine.GetScale();
    const Mixplan::TPrinterCaps caps = printer.Caps();
    const int pw = caps.horzRes, ph = caps.vertRes;
    const std::vector<PrintOp> rects = printer.Of('R');
    ASSERT_EQ(rects.size(), 1u);
    // The wide margin of 200 units is on the binding edge, which is the left side in portrait and
    // the top in landscape; the other three sides have 50 units.
    EXPECT_EQ(rects[0].x1, static_cast<int>((row.landscape ? 50 : 200) * s));
    EXPECT_EQ(rects[0].y1, static_cast<int>((row.landscape ? 200 : 50) * s));
    // The cast covers the whole difference. At a scale of 2.3619 the margin is 118.095 pixels, so
    // the edge is at pw - 119; truncating the margin first would give pw - 118.
    EXPECT_EQ(rects[0].x2, static_cast<int>(pw - 50 * s));
    EXPECT_EQ(rects[0].y2, static_cast<int>(ph - 50 * s));
    const std::vector<PrintOp> lines = printer.Of('L');
    // The checks below rely on the drawing order: the block's lines come first and the punch mark
    // is the last line of the page.
    ASSERT_EQ(lines.size(), 8u) << "seven block lines and the punch mark";
    // The block's top edge: from x(950) to x(0).
    EXPECT_NEAR(PoMM(lines[1].x2 - lines[1].x1, 600), row.blockMM, 0.1);
    EXPECT_NEAR(PoMM(pw - lines[1].x2, 600), 5 * (1 + 0.001 * row.offset), 0.1) << "inside the right edge";
    // Negative because y grows downwards: the second line lies 15 mm above the first.
    EXPECT_NEAR(PoMM(lines[1].y1 - lines[0].y1, 600), -15 * (1 + 0.001 * row.offset), 0.1);
    const PrintOp punch = lines.back();
    // The mark sits at the middle of the binding edge, from 50 to 150 units, and so stays inside
    // the 200-unit margin. It is vertical at the top in landscape and horizontal at the left in
    // portrait.
    if (row.landscape) {
      EXPECT_EQ(punch.x1, pw / 2);
      EXPECT_EQ(punch.x2, pw / 2);
      EXPECT_EQ(punch.y1, static_cast<int>(50 * s));
      EXPECT_EQ(punch.y2, static_cast<int>(150 * s));
    } else {
      EXPECT_EQ(punch.y1, ph / 2);
      EXPECT_EQ(punch.x1, static_cast<int>(50 * s));
      EXPECT_EQ(punch.x2, static_cast<int>(150 * s));
    }
    // Pen widths are in pixels and do not follow the scale offset.
    for (const PrintOp& line : lines) EXPECT_EQ(line.penWidth, 1);
    ASSERT_EQ(printer.Texts(L"Name:   Engineer").size(), 1u);
    EXPECT_EQ(printer.Texts(L"Name:   Engineer")[0].fontHeight, static_cast<int>(18 * s));
    // The block's left edge is 50 + 950 = 1000 units from the right side of the page, so 990
    // leaves an inset of 10 units, or 1 mm at offset 0.
    EXPECT_EQ(printer.Texts(L"Name:   Engineer")[0].x1, static_cast<int>(pw - 990 * s));
    EXPECT_EQ(printer.Texts(L"File:   Plant").size(), 1u) << "a project without file gives its label";
    ASSERT_EQ(printer.TextsStarting(L"Date:   ").size(), 1u);
    EXPECT_EQ(printer.TextsStarting(L"Date:   ")[0].text.size(), std::wstring(L"Date:   2025-12-31").size());
    EXPECT_EQ(printer.TextsStarting(L"Date:   ")[0].text.substr(8, 4), L"2025");
    ASSERT_EQ(printer.Texts(L"Heading").size(), 1u);
    EXPECT_EQ(printer.Texts(L"Heading")[0].fontHeight, static_cast<int>(35 * s));
    EXPECT_EQ(printer.Texts(L"Heading")[0].y1, static_cast<int>(ph - 90 * s));
    EXPECT_EQ(printer.Texts(L"Plant").size(), 1u) << "the project's label";
    // The row is found by its position, as an empty text cannot be searched for by content. The
    // rule is met by an empty text there as well as by none.
    for (const PrintOp& text : printer.Of('T'))
      if (text.x1 == static_cast<int>(pw - 510 * s) && text.y1 == static_cast<int>(ph - 140 * s)) {
        EXPECT_EQ(text.text, L"") << "the device row stays empty without a device";
      }
  }
  // An empty editor gives the label alone.
  t.s.Project()->AsMPO()->AsPM()->SetPropertyText(L"LastEditor", L"");
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, t.s.Project(), {kPoTable});
  engine.BeginDoc(false, L"Frame");
  engine.DrawPageFrame(L"Heading");
  engine.EndDoc();
  EXPECT_EQ(printer.TextsStarting(L"Name:").size(), 1u);
  EXPECT_EQ(printer.TextsStarting(L"Name:")[0].text, L"Name:   ");
}

TEST(Printout, UnitSelectionTakesTheKeysTypesAndPutsUnlistedTypesFirst) {
  PoScope t;
  // The sample device already has a core and one AIO-8 unit; these two make it three, which gives
  // the four module headings counted below.
  QrbTest::InsertSampleUnit(dynamic_cast<Mpd_ns::TNetDevice*>(t.first), QrbTest::kSampleAIO8, 41, L"Left");
  QrbTest::InsertSampleUnit(dynamic_cast<Mpd_ns::TNetDevice*>(t.first), QrbTest::kSampleAIO8, 42, L"Right");
  RecordingPrintTarget printer(210, 297, 600);
  auto devices = t.Devices({t.first});
  TPrintout engine(printer, t.s.Project(), devices.get(), {kPoTable});
  engine.Print();
  // A record without a column table prints its kind's built-in table: the core and the three
  // AIO-8 units in one job.
  ASSERT_EQ(printer.jobTitles.size(), 1u);
  EXPECT_EQ(printer.TextsStarting(L"Module \"").size(), 4u) << "the core and three AIO-8 units";
  // The device stays current after the run, and the SelectUnits calls that follow are given
  // nothing but a key.
  ASSERT_EQ(engine.CurrentDevice(), t.first);
  engine.SelectUnits(L"PRINT_UNITS_GPIO");
  std::vector<std::uint32_t> types;
  for (Mpd_ns::IIOUnit* unit : engine.Units()) types.push_back(Mixplan::PrintUnitType(unit));
  // Also guards the access to the second unit further down.
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(types.front(), QrbTest::kSampleCoreL) << "the core's type is not in SortIOPrint";
  EXPECT_EQ(std::count(types.begin(), types.end(), QrbTest::kSampleAIO8), static_cast<long>(types.size() - 1));
  const Mixplan::SortIOPrint order;
  // The order is ascending by rank, and a type that is not listed ranks -1, ahead of the listed
  // ones, which start at 0.
  EXPECT_EQ(order.Rank(*engine.Units().begin()), -1);
  EXPECT_GE(order.Rank(*(engine.Units().begin() + 1)), 0);
  // Each call replaces the selection: the units found for the GPIO key are gone although no MADI
  // unit takes their place.
  engine.SelectUnits(L"PRINT_UNITS_MADI");
  EXPECT_EQ(engine.Units().Count(), 0u) << "no MADI unit: nothing selected";
  engine.SelectUnits(L"NO_SUCH_KEY");
  EXPECT_EQ(engine.Units().Count(), 0u);
}

TEST(Printout, TheMatrixShowsPermissionsOfTheMembersOnOneLandscapePage) {
  // The sample's matrix device holds 8 members; an override value makes it 64.
  for (const int m : {8, 64}) {
  SCOPED_TRACE(m);
  // Built anew for each size, so the override of the 64-member pass has no influence on the other.
  PoScope t;
  if (m != 8) {
    // The override belongs on the matrix device itself, here the second one, because the limit is
    // read for that device. GetMaxMembers below confirms that it took effect.
    Mpd_ns::IMPObject* limit = t.second->GetOverrideValues()->InsertNewObject(-1);
    ASSERT_NE(limit, nullptr);
    limit->AsPM()->SetPropertyText(L"Label", L"RESOURCE.MAX_TALKBACK_SIZE");
    limit->AsPM()->SetPropertyInt32(L"Value", m);
  }
  t.UseMatrixDevice(t.second);
  t.AddMembers(3);
  // In these bytes 0x80 is the priority flag, 0x40 the list flag and the low bits the connection.
  // 0x81 prints "ALLOW (!)", "PRIO" and "LIST", 0x42 prints "ALLOW" alone, and 0xC0 prints nothing
  // because its connection is 0.
  t.SetEntry(0, 1, 0x81);  // connection 1, priority, list flag clear
  t.SetEntry(1, 2, 0xC0);  // no connection, whatever the flags
  t.SetEntry(2, 0, 0x42);  // connection 2, list flag set
  ASSERT_EQ(t.Matrix()->GetEntry(0, 1), 0x81);
  ASSERT_EQ(t.System()->GetMaxMembers(), m);
  RecordingPrintTarget printer(210, 297, 300, true, true);
  auto devices = t.Devices({t.first, t.second});
  TPrintout engine(printer, t.s.Project(), devices.get(), {kPoMatrix});
  engine.Print();
  ASSERT_EQ(printer.jobTitles.size(), 1u) << "once, for the matrix device only";
  EXPECT_EQ(printer.jobTitles[0], L"Plant - " + t.Description(t.second) + L" - Talkback Matrix");
  ASSERT_EQ(printer.pages.size(), 1u);
  EXPECT_TRUE(printer.Landscape());
  EXPECT_EQ(printer.Texts(L"Talkback Matrix").size(), 1u) << "the heading";

  const double s = engine.GetScale();
  const Mixplan::TPrinterCaps caps = printer.Caps();
  // The extra column holds the member names, and 50 units stay free on either side.
  const double w = (caps.horzRes - 100 * s) / (m + 1);
  // A row is at most 30 units high. With 9 rows that cap applies; with 65 rows the space left
  // after 200 units at the top and 200 at the bottom is divided, giving less than 31 pixels
  // against the cap of 35.4.
  const double h = std::min(30 * s, (caps.vertRes - 400 * s) / (m + 1));
  const auto x = [&](int i) { return 50 * s + i * w; };
  const auto y = [&](int u) { return 200 * s + u * h; };
  ASSERT_EQ(printer.Texts(L"ALLOW (!)").size(), 1u);
  const PrintOp allow = printer.Texts(L"ALLOW (!)")[0];
  EXPECT_TRUE(allow.bold);
  // Column 1 of the matrix is grid column 2, since grid column 0 carries the names; rows shift in
  // the same way. The text is set in by 2 units.
  EXPECT_EQ(allow.x1, static_cast<int>(2 * s + x(2)));
  EXPECT_EQ(allow.y1, static_cast<int>(2 * s + y(1)));
  ASSERT_EQ(printer.Texts(L"PRIO").size(), 1u);
  const PrintOp prio = printer.Texts(L"PRIO")[0];
  EXPECT_FALSE(prio.bold);
  EXPECT_EQ(prio.x1, allow.x1);
  EXPECT_EQ(prio.y1, static_cast<int>(prio.fontHeight + 2 * s + y(1))) << "one text line lower";
  ASSERT_EQ(printer.Texts(L"LIST").size(), 1u) << "only the first cell lacks the list flag";
  // The list text starts at the middle of the cell, beside the connection text and not below it.
  EXPECT_EQ(printer.Texts(L"LIST")[0].x1, static_cast<int>(2 * s + x(2) + w / 2));
  ASSERT_EQ(printer.Texts(L"ALLOW").size(), 1u);
  EXPECT_EQ(printer.Texts(L"ALLOW")[0].y1, static_cast<int>(2 * s + y(3)));
  for (int i = 1; i <= 3; ++i) {
    const std::vector<PrintOp> names = printer.Texts(L"Member " + std::to_wstring(i));
    ASSERT_EQ(names.size(), 2u) << "along row 0, then down column 0";
    // Two units of inset on both sides leave w - 4 units, so a long name cannot run into the next
    // cell.
    for (const PrintOp& name : names) EXPECT_EQ(name.x2 - name.x1, static_cast<int>(w - 4 * s)) << "cut to its cell";
    EXPECT_EQ(names[0].x1, static_cast<int>(2 * s + x(i)));
    EXPECT_EQ(names[0].y1, static_cast<int>(202 * s));
    EXPECT_EQ(names[1].x1, static_cast<int>(52 * s));
    EXPECT_EQ(names[1].y1, static_cast<int>(2 * s + y(i)));
  }
  // The grid: M + 1 rows and columns, every fifth line three pixels wide, all above the block.
  std::vector<PrintOp> rows, columns;
  for (const PrintOp& line : printer.Of('L')) {
    // Only the grid's horizontal lines span the page from margin to margin, which keeps the title
    // block's lines out of the count.
    if (line.y1 == line.y2 && line.x1 == static_cast<int>(50 * s) && line.x2 == static_cast<int>(caps.horzRes - 50 * s))
      rows.push_back(line);
    // The vertical line of every cell starts at the top of the grid and not at its own row. One
    // test on y1 thus collects them all, including those drawn over each other in the same column.
    if (line.x1 == line.x2 && line.y1 == static_cast<int>(200 * s)) columns.push_back(line);
  }
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(m + 1));
  for (int u = 0; u <= m; ++u) {
    EXPECT_EQ(rows[u].y1, static_cast<int>(y(u)));
    EXPECT_EQ(rows[u].penWidth, u % 5 == 0 ? 3 : 1) << u;
  }
  // With 64 members the grid fills the space exactly, so both sides are the same height and
  // equality has to pass.
  EXPECT_LE(static_cast<int>((m + 1) * h + 200 * s), static_cast<int>(caps.vertRes - 200 * s)) << "above the title block";
  // One vertical line per cell, but none for the seven member cells without a connection.
  EXPECT_EQ(columns.size(), static_cast<std::size_t>((m + 1) * (m + 1) - 7));
  for (const PrintOp& line : columns) {
    // The line's x was truncated to a whole pixel, so the quotient can fall just short of the
    // column number; rounding recovers it where a plain cast would give the column before.
    const int i = static_cast<int>(std::lround((line.x1 - 50 * s) / w));
    EXPECT_EQ(line.penWidth, i % 5 == 0 ? 3 : 1);
  }
  // The directory macro must expand to a string literal to join with the file name. The size in
  // the name keeps the two passes from overwriting each other.
  EXPECT_TRUE(printer.pages[0].save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/printout-matrix-%1.png").arg(m)));
  }
}

TEST(Printout, AMatrixWithoutMembersPrintsNoPageAndAnOpenJobIsAbortedByTheRun) {
  PoScope t;
  t.UseMatrixDevice(t.first);
  RecordingPrintTarget printer(210, 297, 600);
  auto devices = t.Devices({t.first});
  {
    TPrintout engine(printer, t.s.Project(), devices.get(), {kPoMatrix});
    engine.Print();
  }
  EXPECT_TRUE(printer.jobTitles.empty());
  EXPECT_TRUE(printer.pages.empty());
  // A print-out that leaves its job open is aborted when the run ends.
  struct LeavesOpen : TPrintout {
    using TPrintout::TPrintout;
    // Print calls this for the table record; it opens a job and returns without EndDoc.
    void PrintIOTables() override { BeginDoc(false, L"Half"); }
  };
  LeavesOpen engine(printer, t.s.Project(), devices.get(), {kPoTable});
  engine.Print();
  // The engine still exists here, so the abort comes from the end of Print and not from its
  // destructor.
  EXPECT_EQ(printer.aborts, 1);
  EXPECT_FALSE(printer.Printing());
  // Single-module run: the matrix without the matrix-device test and without a device.
  t.AddMembers(2);
  RecordingPrintTarget single(210, 297, 600);
  TPrintout module(single, t.s.Project(), {kPoMatrix, kPoTable});
  // Without a device the matrix still prints, its title drops to two parts, and the table record
  // in the same list adds no job of its own.
  module.PrintSingleModule(nullptr);
  ASSERT_EQ(single.jobTitles.size(), 1u);
  EXPECT_EQ(single.jobTitles[0], L"Plant - Talkback Matrix");
}
