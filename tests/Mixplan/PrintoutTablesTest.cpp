// The table drawer on a recording printer with a fake object of n rows (fit, page breaks, a
// table below another, no rows, header lines, bad arguments), and the I/O configuration tables
// of real units of the sample database: titles, option columns, shading, GPIO and core rows,
// the jobs of a device run and the page frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/Printout.h"
#include "Mixplan/TableDrawer.h"
#include "Platform/Format.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/RecordingPrintTarget.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TPrintout;
using Mixplan::TPrintoutColumnDef;
using Mixplan::TPrintoutDef;
using Mixplan::TTableDrawer;
using QrbTest::PrintOp;
using QrbTest::RecordingPrintTarget;

// An object of n rows; every call is noted.
struct TdFake {
  // Tests fill the fake by position, as in TdFake{2, L"One"}, so rows and then name must stay the
  // first two fields.
  int rows = 0;
  std::wstring name = L"T";
  // The two counters tell which kind of title the drawer asked for and how often. A table that is
  // broken once must ask for one of each.
  int titles = 0;
  int continuedTitles = 0;
};

// The data pointer of TdNewPage: it needs the printer to open the page on, and keeps the count and
// the headings for the test to compare.
struct TdPages {
  RecordingPrintTarget* printer = nullptr;
  int newPages = 0;
  std::vector<std::wstring> headings;
};

// Plays the row-text callback. Column -1 asks for the title, -2 for the title after a page break,
// and any other value for a cell of the row. The drawer is never told a row count; it learns the
// end from the return value 1.
int TdText(void*, void* object, int row, const TPrintoutColumnDef*, std::wstring& text, int column) {
  auto* fake = static_cast<TdFake*>(object);
  if (column == -1) {
    ++fake->titles;
    text = fake->name;
    return 0;
  }
  if (column == -2) {
    ++fake->continuedTitles;
    text = L"Continued " + fake->name;
    return 0;
  }
  // Rows count from 0: with rows = 5, rows 0 to 4 give text and the request for row 5 ends the
  // table. With rows = 0 the first request ends it already.
  if (row >= fake->rows) return 1;
  text = Platform::FormatW(L"%s r%d c%d", fake->name.c_str(), row, column);
  return 0;
}

// The callback itself has to open the page on the printer. What is drawn afterwards is then
// recorded under the next page number, which the page checks of the tests rely on.
int TdNewPage(void* data, const std::wstring& heading) {
  auto* pages = static_cast<TdPages*>(data);
  ++pages->newPages;
  pages->headings.push_back(heading);
  pages->printer->NewPage();
  return 0;
}

// Odd rows are grey and even rows white, so a cell's fill also shows which row number the drawer
// passed, even after a page break.
int TdColor(void*, void*, int row, const TPrintoutColumnDef*, std::uint32_t& color, int) {
  color = row % 2 ? 0xEEEEEE : 0xFFFFFF;
  return 0;
}

// The widths add up to 300. With the table at x 100, column A covers 100 to 200 and column B 200
// to 400, and a maximum width of 299 is just too narrow.
const TPrintoutColumnDef kTdColumns[] = {{100, L"A"}, {200, L"B"}};

// A drawer at scale 1 (layout units are pixels) on an open job.
struct TdScope {
  // Opens the job and sets the callbacks, so a test only has to call Draw. The maximum height
  // counts from the y given to Draw, not from the top of the page. With newPages false the drawer
  // has no way to go on past a full page.
  explicit TdScope(int maxHeight, const TPrintoutColumnDef* columns = kTdColumns, std::uint32_t count = 2,
                   bool newPages = true)
      : printer(210, 297, 600), drawer(&printer, 1.0f, 1000, maxHeight, columns, count, L"Heading") {
    printer.BeginDoc();
    pages.printer = &printer;
    drawer.SetRowTextCallback(&TdText, nullptr);
    if (newPages) drawer.SetNewPageCallback(&TdNewPage, &pages);
    drawer.SetCellColorCallback(&TdColor, nullptr);
  }
  // Keeps the drawing order, so on a page that starts with a title index 0 is the title, followed
  // by the header cells and then the cells of the rows.
  std::vector<PrintOp> Cells(int page) const {
    std::vector<PrintOp> found;
    for (const PrintOp& op : printer.ops)
      if (op.kind == 'C' && op.page == page) found.push_back(op);
    return found;
  }
  // The printer must stay declared before the drawer: members are built in this order and the
  // drawer's constructor receives the printer's address. The drawer and the pages keep pointing
  // into this object, so it must not be copied.
  RecordingPrintTarget printer;
  TTableDrawer drawer;
  TdPages pages;
};

// An origin other than zero makes the expected positions show that the drawer adds it to every
// offset and does not measure its height limit from the page's edge.
constexpr int kTdX = 100;
constexpr int kTdY = 50;

// The limit applies to the top of a row, not to its bottom: a row is still drawn when it starts
// exactly at the maximum height.
TEST(TableDrawer, ATableThatFitsExactlyDrawsItsLastRowAndALongerOneBreaksBeforeTheRowPastIt) {
  // Title 30 and header 30: row 4 starts at 60 + 4 x 30 = 180.
  {
    TdScope t(180);
    TdFake fake{5};
    EXPECT_EQ(t.drawer.Draw(&fake, kTdX, kTdY), 1);
    // Row 5 would start at 210, past 180, yet no page is opened: the drawer must learn that there
    // is no such row before it decides on a break. Otherwise a table that just fits would leave an
    // empty continuation page.
    EXPECT_EQ(t.pages.newPages, 0);
    ASSERT_EQ(t.printer.Texts(L"T r4 c1").size(), 1u);
    const PrintOp last = t.printer.Texts(L"T r4 c1")[0];
    EXPECT_EQ(last.y1, kTdY + 180);
    EXPECT_EQ(last.y2, kTdY + 210) << "its bottom passes the maximum height by one row";
    EXPECT_EQ(last.x1, kTdX + 100);
    EXPECT_EQ(last.x2, kTdX + 300);
    EXPECT_TRUE(t.printer.Texts(L"Continued on next page...").empty());
    // The rows end at 210 and the closing line would lie one row lower, at 240, past the limit of
    // 180.
    EXPECT_TRUE(t.printer.Of('L').empty()) << "no room for the closing line";
  }
  {
    // Row 5 would start at 210, past 209.
    TdScope t(209);
    // Rows 0 to 4 start at 60 to 180 and stay on the first page; rows 5 and 6 go to the second.
    TdFake fake{7};
    EXPECT_EQ(t.drawer.Draw(&fake, kTdX, kTdY), 1);
    ASSERT_EQ(t.pages.newPages, 1);
    EXPECT_EQ(t.pages.headings[0], L"Heading");
    ASSERT_EQ(t.printer.Texts(L"Continued on next page...").size(), 1u);
    const PrintOp continued = t.printer.Texts(L"Continued on next page...")[0];
    EXPECT_EQ(continued.kind, 'T') << "plain text";
    EXPECT_EQ(continued.page, 0);
    EXPECT_EQ(continued.x1, kTdX);
    EXPECT_EQ(continued.y1, kTdY + 210) << "below the last row";
    // Page 2: the continued title, the bold header, then the pending row.
    const std::vector<PrintOp> cells = t.Cells(1);
    ASSERT_GE(cells.size(), 5u);
    EXPECT_EQ(cells[0].text, L"Continued T");
    EXPECT_EQ(cells[0].y1, kTdY);
    EXPECT_EQ(cells[0].x2, kTdX + 300) << "the title spans the table";
    EXPECT_EQ(cells[1].text, L"A");
    EXPECT_TRUE(cells[1].bold);
    EXPECT_EQ(cells[2].text, L"B");
    EXPECT_EQ(cells[3].text, L"T r5 c0");
    EXPECT_FALSE(cells[3].bold);
    // The continued title and the header take 30 each on the new page too, so the pending row
    // starts at offset 60.
    EXPECT_EQ(cells[3].y1, kTdY + 60);
    // Row 5 is odd and therefore grey: the row number runs on over the break and does not start
    // again at 0.
    EXPECT_EQ(cells[3].fill, 0xEEEEEEu);
    EXPECT_EQ(fake.titles, 1);
    EXPECT_EQ(fake.continuedTitles, 1);
    // The text of row 5 is already fetched when the break happens. These checks make sure that the
    // row before it is not drawn again and that the pending one is neither lost nor doubled.
    EXPECT_EQ(t.printer.Texts(L"T r4 c0").size(), 1u) << "no row twice";
    EXPECT_EQ(t.printer.Texts(L"T r5 c0").size(), 1u);
    EXPECT_EQ(t.printer.Texts(L"T r4 c0")[0].page, 0);
    EXPECT_EQ(t.printer.Texts(L"T r6 c0")[0].page, 1);
    // Each row's cells take the colour of the callback.
    EXPECT_EQ(t.printer.Texts(L"T r3 c1")[0].fill, 0xEEEEEEu);
  }
}

// The drawer remembers the used height between calls, so both tables are drawn with the same y and
// the second is placed below the first by the drawer itself.
TEST(TableDrawer, TablesFollowOneAnotherAndOneWithoutRoomStartsOnANewPageWithTheContinuedTitle) {
  TdScope t(300);
  TdFake first{2, L"One"};
  TdFake second{2, L"Two"};
  ASSERT_EQ(t.drawer.Draw(&first, kTdX, kTdY), 1);
  // Title, header, two rows (120), then the closing line one row below.
  ASSERT_EQ(t.printer.Of('L').size(), 1u);
  EXPECT_EQ(t.printer.Of('L')[0].y1, kTdY + 150);
  EXPECT_EQ(t.printer.Of('L')[0].x2, kTdX + 300);
  // The closing line lies at 150 and one more row of 30 is added below it; a following table would
  // start there.
  EXPECT_EQ(t.drawer.UsedHeight(), 180);
  // (1 + 4) x 30 + 180 > 300: the second table starts on a new page.
  ASSERT_EQ(t.drawer.Draw(&second, kTdX, kTdY), 1);
  EXPECT_EQ(t.pages.newPages, 1);
  ASSERT_EQ(t.printer.Texts(L"Continued on next page...").size(), 1u);
  EXPECT_EQ(t.printer.Texts(L"Continued on next page...")[0].y1, kTdY + 180);
  // The break comes before anything of the second table is drawn, so its only title is the
  // continued one, although none of its rows stand on the page before.
  EXPECT_EQ(second.titles, 0) << "no first title";
  ASSERT_EQ(t.printer.Texts(L"Continued Two").size(), 1u);
  EXPECT_EQ(t.printer.Texts(L"Continued Two")[0].page, 1);
  EXPECT_EQ(t.printer.Texts(L"Continued Two")[0].y1, kTdY);
  EXPECT_EQ(t.printer.Texts(L"Two r0 c0")[0].y1, kTdY + 60);
  EXPECT_EQ(t.drawer.UsedHeight(), 180) << "the used height counts from the new page";
}

TEST(TableDrawer, NoRowsGiveTitleHeaderAndClosingLineAndSplitHeadersMakeTallerBlocks) {
  {
    TdScope t(1000);
    TdFake none{0};
    EXPECT_EQ(t.drawer.Draw(&none, kTdX, kTdY), 1);
    ASSERT_EQ(t.printer.Of('C').size(), 3u) << "title and two header cells";
    ASSERT_EQ(t.printer.Of('L').size(), 1u);
    // The title covers 0 to 30 and the header 30 to 60; the line follows one row lower at 90, just
    // as it does below real rows. Another 30 gives the used height of 120.
    EXPECT_EQ(t.printer.Of('L')[0].y1, kTdY + 90);
    EXPECT_EQ(t.drawer.UsedHeight(), 120);
  }
  {
    // An underscore in a header starts a new line. The columns have 2, 1 and 7 parts; the tallest
    // decides the height of the header, but no header gets more than five lines.
    const TPrintoutColumnDef columns[] = {{100, L"A_B"}, {100, L"C"}, {100, L"1_2_3_4_5_6_7"}};
    TdScope t(1000, columns, 3);
    EXPECT_EQ(t.drawer.HeaderLines(), 5u);
    EXPECT_EQ(t.drawer.LineCount(0), 2u);
    EXPECT_EQ(t.drawer.HeaderLine(0, 0), L"A");
    EXPECT_EQ(t.drawer.HeaderLine(0, 1), L"B");
    EXPECT_EQ(t.drawer.HeaderLine(2, 3), L"4");
    // Parts 1 to 4 take a line each; the parts left over are joined with blanks in place of the
    // underscores, so no text is lost.
    EXPECT_EQ(t.drawer.HeaderLine(2, 4), L"5 6 7") << "the rest goes into the fifth line";
  }
  {
    const TPrintoutColumnDef columns[] = {{100, L"A_B"}, {100, L"C"}};
    TdScope t(1000, columns, 2);
    TdFake fake{1};
    EXPECT_EQ(t.drawer.Draw(&fake, kTdX, kTdY), 1);
    ASSERT_EQ(t.printer.Texts(L"A").size(), 1u);
    ASSERT_EQ(t.printer.Texts(L"B").size(), 1u);
    EXPECT_EQ(t.printer.Texts(L"A")[0].y1, kTdY + 30);
    EXPECT_EQ(t.printer.Texts(L"B")[0].y1, kTdY + 60);
    EXPECT_EQ(t.printer.Texts(L"B")[0].y2, kTdY + 30 + 90);
    EXPECT_TRUE(t.printer.Texts(L"B")[0].bold);
    EXPECT_EQ(t.printer.Texts(L"T r0 c0")[0].y1, kTdY + 90) << "the header block is two rows high";
  }
}

TEST(TableDrawer, BadArgumentsTooWideTablesAndMissingNewPageCallbackEndWithTheirCodes) {
  // Twenty columns are the most a drawer accepts, so 21 must fail and 20 must pass. The vector has
  // to outlive the drawers, which are given a pointer to its data.
  std::vector<TPrintoutColumnDef> many(21, TPrintoutColumnDef{10, L"X"});
  {
    TdScope t(1000, many.data(), 21);
    EXPECT_EQ(t.drawer.LayoutResult(), 100);
    TdFake fake{3};
    // The constructor already checks the arguments; Draw hands back the same code before it
    // touches the printer.
    EXPECT_EQ(t.drawer.Draw(&fake, kTdX, kTdY), 100);
    EXPECT_TRUE(t.printer.ops.empty()) << "nothing drawn";
  }
  {
    TdScope t(1000, many.data(), 20);
    EXPECT_EQ(t.drawer.LayoutResult(), 0);
  }
  for (std::uint32_t count : {0u}) {
    TdScope t(1000, kTdColumns, count);
    EXPECT_EQ(t.drawer.LayoutResult(), 100);
  }
  {
    RecordingPrintTarget printer(210, 297, 600);
    // Each of these calls spoils one argument and keeps the others valid, so the code 100 can come
    // from that argument alone.
    EXPECT_EQ(TTableDrawer(nullptr, 1.0f, 100, 100, kTdColumns, 2, L"").LayoutResult(), 100);
    EXPECT_EQ(TTableDrawer(&printer, 0.0f, 100, 100, kTdColumns, 2, L"").LayoutResult(), 100);
    EXPECT_EQ(TTableDrawer(&printer, 1.0f, 0, 100, kTdColumns, 2, L"").LayoutResult(), 100);
    EXPECT_EQ(TTableDrawer(&printer, 1.0f, 100, -1, kTdColumns, 2, L"").LayoutResult(), 100);
    EXPECT_EQ(TTableDrawer(&printer, 1.0f, 100, 100, nullptr, 2, L"").LayoutResult(), 100);
  }
  {
    TdScope t(200, kTdColumns, 2, false);
    TdFake fake{10};
    // Rows 0 to 4 start at 60 to 180 and fit into 200; row 5 would start at 210. Without a
    // callback Draw stops there with 102, before it writes the note about a next page.
    EXPECT_EQ(t.drawer.Draw(&fake, kTdX, kTdY), 102) << "the first full page";
    EXPECT_TRUE(t.printer.Texts(L"Continued on next page...").empty());
    EXPECT_EQ(t.printer.Texts(L"T r4 c0").size(), 1u);
    EXPECT_TRUE(t.printer.Texts(L"T r5 c0").empty());
  }
  {
    // Wider than the maximum width: no title, header and rows all the same.
    RecordingPrintTarget printer(210, 297, 600);
    printer.BeginDoc();
    TTableDrawer drawer(&printer, 1.0f, 299, 1000, kTdColumns, 2, L"");
    drawer.SetRowTextCallback(&TdText, nullptr);
    TdFake fake{2};
    EXPECT_EQ(drawer.Draw(&fake, kTdX, kTdY), 1);
    EXPECT_EQ(fake.titles, 0);
    // The space of the missing title is not kept free: the header moves up to the table's y.
    EXPECT_EQ(printer.Texts(L"A")[0].y1, kTdY);
    EXPECT_EQ(printer.Texts(L"T r1 c1").size(), 1u);
    EXPECT_EQ(printer.Texts(L"T r1 c1")[0].fill, 0xFFFFFFu) << "without colour callback the brush stays";
  }
  {
    // Without a row-text callback: the header, no rows.
    RecordingPrintTarget printer(210, 297, 600);
    printer.BeginDoc();
    TTableDrawer drawer(&printer, 1.0f, 1000, 1000, kTdColumns, 2, L"");
    TdFake fake{2};
    EXPECT_EQ(drawer.Draw(&fake, kTdX, kTdY), 1);
    // Only the two header cells are recorded: the title comes from the same callback as the rows,
    // so it is missing as well.
    EXPECT_EQ(printer.Of('C').size(), 2u);
  }
}

// ---- the I/O tables of sample units

constexpr std::uint32_t kPtAIO16 = 1102;
constexpr std::uint32_t kPtDIO8 = 1201;
constexpr std::uint32_t kPtMADI64 = 1301;

// Searches depth first and returns the first record of that name, or null. In a node with
// children, kind holds their number; without children the loop must not run, whatever kind holds.
// The result points into the catalogue, and most tests dereference it at once, so ask only for
// names that the catalogue has.
const TPrintoutDef* PtRecord(const std::wstring& name, const TPrintoutDef& node = Mixplan::PrintoutCatalogue()) {
  for (std::int32_t i = 0; node.children && i < node.kind; ++i) {
    const TPrintoutDef& child = node.children[i];
    if (child.name == name) return &child;
    if (const TPrintoutDef* found = PtRecord(name, child)) return found;
  }
  return nullptr;
}

// A sample device with the units the tables need. The static helpers call the print-out's cell
// callbacks directly, so a single row can be checked without opening a job.
struct PtScope {
  PtScope() {
    device = s.AddSampleDevice(L"Hall");
    aio8 = device->GetIOUnit(10);
    dio8 = QrbTest::InsertSampleUnit(device, kPtDIO8, 30, L"Digital");
    madi = QrbTest::InsertSampleUnit(device, kPtMADI64, 31, L"Madi");
    aio16 = QrbTest::InsertSampleUnit(device, kPtAIO16, 32, L"Big");
    core = device->GetIOUnit(1);
    // ASSERT cannot be used in a constructor, as it returns from the function. A failure here is
    // therefore only noted and the test runs on.
    EXPECT_TRUE(aio8 && dio8 && madi && aio16 && core);
  }
  std::unique_ptr<Mpd_ns::TMPObjectVec> Devices() {
    auto vector = std::make_unique<Mpd_ns::TMPObjectVec>(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
    vector->InsertElem(static_cast<std::uint32_t>(-1), device->AsMPO()->AsBO(), false);
    return vector;
  }
  // Rows count from 0, and columns -1 and -2 ask for the titles as in the table drawer. Pass code
  // where the end of the rows matters: the returned text alone does not tell an empty cell from a
  // row that does not exist.
  static std::wstring Cell(TPrintout& engine, const TPrintoutDef& record, Mpd_ns::IIOUnit* unit, int row, int column,
                           int* code = nullptr) {
    std::wstring text;
    const int result = TPrintout::NetDevIOCellText(&engine, unit->AsMPO(), row, record.columns, text, column);
    if (code) *code = result;
    return text;
  }
  static std::uint32_t Color(TPrintout& engine, const TPrintoutDef& record, Mpd_ns::IIOUnit* unit, int row) {
    // Neither white nor the grey of the outputs, so a test can see when the callback left the
    // colour alone.
    std::uint32_t color = 0x123456;
    TPrintout::NetDevIOCellColor(&engine, unit->AsMPO(), row, record.columns, color, 0);
    return color;
  }
  // The tests use the same index here and as table row, so this filter has to pick the same
  // channels in the same order as the tables do. Null past the last channel ends the counting
  // loops.
  static Mpd_ns::IMPObject* Channel(Mpd_ns::IIOUnit* unit, std::uint32_t index) {
    Mpd_ns::IMPChannel* channel = unit->GetChannelByFilter(index, {2, 3});
    return channel ? channel->AsMPO() : nullptr;
  }
  static std::wstring Description(Mpd_ns::IIOUnit* unit) { return unit->AsMPO()->GetDescriptionText(); }

  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IIOUnit* aio8 = nullptr;
  Mpd_ns::IIOUnit* dio8 = nullptr;
  Mpd_ns::IIOUnit* madi = nullptr;
  Mpd_ns::IIOUnit* aio16 = nullptr;
  Mpd_ns::IIOUnit* core = nullptr;
};

TEST(PrintoutTables, TheCatalogueCarriesTheColumnTablesOfTheFourTables) {
  struct Case {
    const wchar_t* name;
    std::vector<std::pair<int, std::wstring>> columns;
    const wchar_t* key;
  };
  // The column numbers in the tests below are positions in these lists. In the audio table 5 is
  // SRC, 6 Dither, 7 Mode and 8 Mute; the MADI table lacks the first three, so there 5 is Mute and
  // 6 Source. A change of order here has to be carried over to them.
  const Case cases[] = {
      {L"DSP Core", {{300, L"Port"}, {300, L"Connected Unit"}, {300, L"Location"}}, L"PRINT_UNITS_NETWORK"},
      {L"Audio Configuration",
       {{60, L"#"}, {200, L"Original Label"}, {300, L"Label"}, {100, L"Format"}, {280, L"Level Adjust"},
        {80, L"SRC"}, {90, L"Dither"}, {130, L"Mode"}, {90, L"Mute"}, {320, L"Source"}},
       L"PRINT_UNITS_AUDIO"},
      {L"MADI/Interlink Configuration",
       {{60, L"#"}, {200, L"Original Label"}, {300, L"Label"}, {100, L"Format"}, {280, L"Level Adjust"},
        {90, L"Mute"}, {320, L"Source"}},
       L"PRINT_UNITS_MADI"},
      {L"GPIO Configuration", {{60, L"#"}, {200, L"Original Label"}, {500, L"Label"}, {520, L"Source"}},
       L"PRINT_UNITS_GPIO"},
  };
  for (const Case& c : cases) {
    const TPrintoutDef* record = PtRecord(c.name);
    ASSERT_NE(record, nullptr) << Platform::ToUtf8(c.name);
    ASSERT_NE(record->columns, nullptr);
    // Must hold before the loop below, which indexes the record's columns with the expected count.
    ASSERT_EQ(record->columnCount, static_cast<std::int32_t>(c.columns.size()));
    EXPECT_EQ(std::wstring(record->unitsKey), c.key);
    EXPECT_EQ(record->landscape, 0) << "portrait";
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      EXPECT_EQ(record->columns[i].width, c.columns[i].first);
      EXPECT_EQ(std::wstring(record->columns[i].header), c.columns[i].second);
    }
  }
}

TEST(PrintoutTables, TitlesNameParentsInTheAudioTableOnlyAndLocationsAndContinuations) {
  PtScope t;
  RecordingPrintTarget printer(210, 297, 600);
  // No devices or print-outs are given: nothing is printed here, the engine only serves the cell
  // callbacks.
  TPrintout engine(printer, t.s.Project(), {});
  const TPrintoutDef& audio = *PtRecord(L"Audio Configuration");
  const TPrintoutDef& madi = *PtRecord(L"MADI/Interlink Configuration");
  // The frame's controller is a sub-unit.
  Mpd_ns::IIOUnit* frame = t.device->GetIOUnit(20);
  ASSERT_NE(frame, nullptr);
  Mpd_ns::IIOUnit* sub = nullptr;
  Mpd_ns::TMPObjectVec* units = t.device->GetIOUnits();
  // Any sub-unit of the frame will do; if there are several, the last one is taken.
  for (std::uint32_t i = 0; i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i)); unit && unit->GetParentUnit() == frame)
      sub = unit;
  ASSERT_NE(sub, nullptr);
  // Starts at a value that the callback is not expected to return, so the 0 checked below must
  // have come from the call.
  int code = -1;
  EXPECT_EQ(PtScope::Cell(engine, audio, sub, 0, -1, &code),
            L"Module \"" + PtScope::Description(frame) + L"." + PtScope::Description(sub) + L"\"");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(PtScope::Cell(engine, madi, sub, 0, -1), L"Module \"" + PtScope::Description(sub) + L"\"");
  EXPECT_EQ(PtScope::Cell(engine, audio, t.dio8, 0, -2), L"Continued: Module \"" + PtScope::Description(t.dio8) + L"\"");
  // A location: its name after ", located at ".
  Bo_ns::IQRBPropertyManager* pm = t.dio8->AsMPO()->AsPM();
  // Read before the location is set, so that the second title can be compared with this one plus
  // the added ending.
  const std::wstring plain = PtScope::Cell(engine, audio, t.dio8, 0, -1);
  pm->SetPropertyUInt16(L"LocationID", 1);
  // The located title is compared only if the unit took the value; otherwise this part is passed
  // over.
  if (pm->GetPropertyUInt16(L"LocationID") == 1) {
    const std::wstring located = PtScope::Cell(engine, audio, t.dio8, 0, -1);
    EXPECT_EQ(located, plain + L", located at " + pm->GetPropertyText(L"LocationID", nullptr, L""));
  }
}

TEST(PrintoutTables, OptionColumnsFollowTheChannelsIOTypeAndRowsAreShadedByDirection) {
  PtScope t;
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, t.s.Project(), {});
  const TPrintoutDef& audio = *PtRecord(L"Audio Configuration");
  const TPrintoutDef& madi = *PtRecord(L"MADI/Interlink Configuration");

  // The DIO-8: AES inputs then outputs; the AES type offers SRC, dither and output mode.
  Mpd_ns::IMPObject* aesIn = PtScope::Channel(t.dio8, 0);
  ASSERT_NE(aesIn, nullptr);
  aesIn->AsPM()->SetPropertyUInt8(L"SRC", 1);
  aesIn->AsPM()->SetPropertyText(L"Label", L"Desk A");
  EXPECT_EQ(PtScope::Cell(engine, audio, t.dio8, 0, 0), L"1");
  EXPECT_EQ(PtScope::Cell(engine, audio, t.dio8, 0, 1), aesIn->GetHWLabel());
  EXPECT_EQ(PtScope::Cell(engine, audio, t.dio8, 0, 2), L"Desk A");
  EXPECT_EQ(PtScope::Cell(engine, audio, t.dio8, 0, 5), L"SRC on");
  EXPECT_EQ(PtScope::Color(engine, audio, t.dio8, 0), 0xFFFFFFu) << "an input";
  // Looks for the first output among the channels. The check after the loop refuses -1, no output
  // found, as well as 0, because row 0 has just been tested as an input.
  int outIndex = -1;
  for (int i = 0; PtScope::Channel(t.dio8, static_cast<std::uint32_t>(i)); ++i) {
    Mpd_ns::IMPChannel* channel = t.dio8->GetChannelByFilter(static_cast<std::uint32_t>(i), {2, 3});
    if (channel->AsSignalProvidingObject()->GetAudioIDProvider(0)->IsOutput()) {
      outIndex = i;
      break;
    }
  }
  ASSERT_GT(outIndex, 0);
  Mpd_ns::IMPObject* aesOut = PtScope::Channel(t.dio8, static_cast<std::uint32_t>(outIndex));
  aesOut->AsPM()->SetPropertyUInt8(L"Dither", 1);
  aesOut->AsPM()->SetPropertyUInt8(L"OutputMode", 1);
  EXPECT_EQ(PtScope::Cell(engine, audio, t.dio8, outIndex, 6), L"16 bit");
  EXPECT_EQ(PtScope::Cell(engine, audio, t.dio8, outIndex, 7), L"Professional");
  EXPECT_EQ(PtScope::Cell(engine, audio, t.dio8, outIndex, 8), L"") << "AES has no mute logic option";
  EXPECT_EQ(PtScope::Color(engine, audio, t.dio8, outIndex), 0xEEEEEEu) << "an output";
  EXPECT_FALSE(PtScope::Cell(engine, audio, t.dio8, outIndex, 4).empty()) << "the level text";

  // The AIO-8's line input offers no SRC: empty although its "SRC" holds a value.
  Mpd_ns::IMPObject* lineIn = PtScope::Channel(t.aio8, 0);
  ASSERT_NE(lineIn, nullptr);
  lineIn->AsPM()->SetPropertyUInt8(L"SRC", 1);
  // Makes sure the value really is stored. Only then does the empty cell show that the channel's
  // type decides, and not a missing value.
  ASSERT_EQ(lineIn->AsPM()->GetPropertyUInt8(L"SRC"), 1);
  EXPECT_EQ(PtScope::Cell(engine, audio, t.aio8, 0, 5), L"");

  // Past the last channel: no more rows, the colour stays.
  std::uint32_t count = 0;
  while (PtScope::Channel(t.madi, count)) ++count;
  ASSERT_GT(count, 0u);
  int code = 0;
  PtScope::Cell(engine, madi, t.madi, static_cast<int>(count), 0, &code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(PtScope::Color(engine, madi, t.madi, static_cast<int>(count)), 0x123456u);
  // The MADI table's columns 5 and 6 are mute and source.
  EXPECT_EQ(PtScope::Cell(engine, madi, t.madi, 0, 5), L"");
  EXPECT_EQ(PtScope::Cell(engine, madi, t.madi, 0, 6),
            PtScope::Channel(t.madi, 0)->AsPM()->GetPropertyText(L"Source", nullptr, L""));
}

// One row number covers two lists: rows below the number of inputs are inputs, and the others are
// outputs at row minus inputs. With 4 inputs, row 4 would be the first output and would show "5".
TEST(PrintoutTables, GPIORowsRunOnFromInputsToShadedOutputsAndCorePortsShowTheirUnits) {
  PtScope t;
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, t.s.Project(), {});
  const TPrintoutDef& gpio = *PtRecord(L"GPIO Configuration");
  const std::uint32_t inputs = t.aio8->GetGPIs()->Size();
  const std::uint32_t outputs = t.aio8->GetGPOs()->Size();
  ASSERT_GT(inputs, 0u);
  ASSERT_GT(outputs, 0u);
  for (std::uint32_t r = 0; r < inputs + outputs; ++r) {
    EXPECT_EQ(PtScope::Cell(engine, gpio, t.aio8, static_cast<int>(r), 0), std::to_wstring(r + 1));
    EXPECT_EQ(PtScope::Color(engine, gpio, t.aio8, static_cast<int>(r)), r < inputs ? 0xFFFFFFu : 0xEEEEEEu) << r;
  }
  int code = 0;
  PtScope::Cell(engine, gpio, t.aio8, static_cast<int>(inputs + outputs), 0, &code);
  EXPECT_EQ(code, 1);
  auto* firstGPO = dynamic_cast<Mpd_ns::IMPObject*>(t.aio8->GetGPOs()->GetByIndex(0));
  ASSERT_NE(firstGPO, nullptr);
  EXPECT_EQ(PtScope::Cell(engine, gpio, t.aio8, static_cast<int>(inputs), 1), firstGPO->GetHWLabel());

  // The core: the AIO-8 on NET 1; a connection whose unit is gone shows "-".
  const TPrintoutDef& core = *PtRecord(L"DSP Core");
  // The two units go to ports 1 and 2 of the core, so the table has at least two rows and the
  // order by port can be checked.
  ASSERT_TRUE(t.aio8->ConnectPart(1, t.core, 1, false));
  ASSERT_TRUE(t.dio8->ConnectPart(1, t.core, 2, false));
  Bo_ns::IBOBaseVector* connections = t.core->GetPortConnections();
  ASSERT_NE(connections, nullptr);
  ASSERT_GE(connections->Size(), 2u);
  std::vector<std::wstring> ports;
  int row = 0;
  // Counts the rows as the drawer would, by asking until the callback answers 1; the result must
  // match the number of connections.
  for (;; ++row) {
    int rowCode = 0;
    const std::wstring port = PtScope::Cell(engine, core, t.core, row, 0, &rowCode);
    if (rowCode == 1) break;
    ports.push_back(port);
  }
  EXPECT_EQ(row, static_cast<int>(connections->Size()));
  ASSERT_FALSE(ports.empty());
  EXPECT_EQ(ports[0], t.core->GetInterfaceName(1)) << "sorted by port";
  auto* aio8Model = dynamic_cast<Mpd_ns::TIOUnit*>(t.aio8->AsMPO());
  ASSERT_NE(aio8Model, nullptr);
  EXPECT_EQ(PtScope::Cell(engine, core, t.core, 0, 1), aio8Model->GetDescriptionText(true)) << "with its path";
  EXPECT_EQ(PtScope::Cell(engine, core, t.core, 0, 2),
            t.aio8->AsMPO()->AsPM()->GetPropertyText(L"LocationID", nullptr, L""));
  EXPECT_EQ(PtScope::Color(engine, core, t.core, 0), 0xFFFFFFu);
  // A connection of port 2 to a unit the device does not have: "-" in the last two columns.
  Bo_ns::IBlockObject* second = connections->GetByID(2);
  auto* connection = dynamic_cast<Mpd_ns::IIOUnitPortConnect*>(second);
  ASSERT_NE(connection, nullptr);
  // Points the connection at unit 999, which the device lacks. The connection itself stays, so its
  // row must stay as well; the check that follows confirms that the port now leads to no unit.
  connection->SetConnection(2, 999, 1);
  ASSERT_EQ(t.core->GetUnitAtPort(2), nullptr);
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < connections->Size(); ++i) ids.push_back(connections->GetByIndex(i)->GetID());
  // The table is sorted by port and the vector need not be, so the sorted ids give the row of port
  // 2: with ids 1 and 2 it is row 1.
  std::sort(ids.begin(), ids.end());
  bool found = false;
  for (int r = 0; r < static_cast<int>(ids.size()); ++r) {
    if (ids[static_cast<std::size_t>(r)] != 2) continue;
    found = true;
    EXPECT_EQ(PtScope::Cell(engine, core, t.core, r, 0), t.core->GetInterfaceName(2));
    EXPECT_EQ(PtScope::Cell(engine, core, t.core, r, 1), L"-");
    EXPECT_EQ(PtScope::Cell(engine, core, t.core, r, 2), L"-");
  }
  // Without this the test would pass even if the loop had skipped every row.
  EXPECT_TRUE(found);
}

TEST(PrintoutTables, ADeviceRunPrintsOnePortraitJobPerTableWithFramedPagesAndContinuedTitles) {
  PtScope t;
  // Ids 40 to 45 keep clear of the units 30 to 32 that the scope inserts.
  for (std::uint32_t i = 0; i < 6; ++i) QrbTest::InsertSampleUnit(t.device, kPtMADI64, 40 + i, L"Madi");
  RecordingPrintTarget printer(210, 297, 600);
  // The engines get only a plain pointer to this vector, so it has to live until both of them have
  // printed.
  auto devices = t.Devices();
  std::vector<TPrintoutDef> printouts;
  for (const wchar_t* name : {L"DSP Core", L"Audio Configuration", L"MADI/Interlink Configuration", L"GPIO Configuration"})
    printouts.push_back(*PtRecord(name));
  TPrintout engine(printer, t.s.Project(), devices.get(), printouts);
  engine.Print();
  ASSERT_EQ(printer.jobTitles.size(), 4u);
  const wchar_t* names[] = {L"DSP Core", L"Audio Configuration", L"MADI/Interlink Configuration", L"GPIO Configuration"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(printer.jobTitles[i].find(std::wstring(L" - ") + names[i]), std::wstring::npos);
    EXPECT_FALSE(printer.Landscape());
  }
  // Every page carries the frame with the print-out's name as heading.
  int page = 0;
  // The recorded page number runs on through all jobs, so page is not reset with p. If the first
  // job had 2 pages, the second would start at page 2.
  for (int job = 0; job < 4; ++job)
    for (int p = 0; p < printer.jobPageCounts[static_cast<std::size_t>(job)]; ++p, ++page) {
      int headings = 0;
      for (const PrintOp& op : printer.ops)
        if (op.page == page && op.kind == 'T' && op.text == names[job]) ++headings;
      EXPECT_EQ(headings, 1) << "page " << page;
    }
  // Seven MADI units of 64 channels run over pages, each page after the first opening with a
  // continued title; the last rows stay above the title block.
  ASSERT_GT(printer.jobPageCounts[2], 1);
  EXPECT_FALSE(printer.TextsStarting(L"Continued: Module \"").empty());
  EXPECT_FALSE(printer.Texts(L"Continued on next page...").empty());
  const double s = engine.GetScale();
  const int blockTop = static_cast<int>(printer.Caps().vertRes - 200 * s);
  // The table drawer limits only where a row starts, so a last row can end lower than the maximum
  // height. That is why the bottoms are compared here; the one pixel allows for rounding.
  for (const PrintOp& op : printer.Of('C')) EXPECT_LE(op.y2, blockTop + 1) << Platform::ToUtf8(op.text);
  // A key that selects none of the device's units: no job.
  RecordingPrintTarget none(210, 297, 600);
  // A copy, so that the changed key does not reach the catalogue.
  TPrintoutDef unlisted = *PtRecord(L"MADI/Interlink Configuration");
  unlisted.unitsKey = L"PRINT_UNITS_NONE_HERE";
  TPrintout other(none, t.s.Project(), devices.get(), {unlisted});
  other.Print();
  EXPECT_TRUE(none.jobTitles.empty());
}

}  // namespace
