// The I/O configuration tables from the outside: the table drawer at a scale other than 1 with a
// two-line header (pixel positions, font, fills, the break and what the next page starts with),
// the closing line and the room a title needs below a previous table; the cells of real sample
// units (mute logic, level, option columns, shading, core ports with locations); a device run on
// an A4 printer (the table area, the unit order, full pages, the log line); and Project > Print ...
// in the running program on a saved and reopened device of forty units.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Printout.h"
#include "Mixplan/PrintoutDlg.h"
#include "Mixplan/TableDrawer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/RecordingPrintTarget.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TPrintout;
using Mixplan::TPrintoutColumnDef;
using Mixplan::TPrintoutDef;
using Mixplan::TTableDrawer;
using QrbTest::PrintOp;
using QrbTest::RecordingPrintTarget;

// ---- the drawer with an object of n rows

struct ItRows {
  int rows = 0;
  std::wstring name = L"T";
};

struct ItPages {
  RecordingPrintTarget* printer = nullptr;
  int newPages = 0;
};

int ItText(void*, void* object, int row, const TPrintoutColumnDef*, std::wstring& text, int column) {
  auto* rows = static_cast<ItRows*>(object);
  if (column == -1) {
    text = rows->name;
    return 0;
  }
  if (column == -2) {
    text = L"Continued " + rows->name;
    return 0;
  }
  if (row >= rows->rows) return 1;
  text = Platform::FormatW(L"%s %d.%d", rows->name.c_str(), row, column);
  return 0;
}

int ItNewPage(void* data, const std::wstring&) {
  auto* pages = static_cast<ItPages*>(data);
  ++pages->newPages;
  pages->printer->NewPage();
  return 0;
}

// Odd rows grey, even rows a light blue: neither is the canvas's own fill.
int ItColor(void*, void*, int row, const TPrintoutColumnDef*, std::uint32_t& color, int) {
  color = row % 2 ? 0xEEEEEE : 0xFFEEDD;
  return 0;
}

struct ItDrawer {
  ItDrawer(float scale, int maxHeight, const TPrintoutColumnDef* columns, std::uint32_t count, bool newPages = true)
      : printer(210, 297, 600), drawer(&printer, scale, 5000, maxHeight, columns, count, L"Heading") {
    printer.BeginDoc();
    pages.printer = &printer;
    drawer.SetRowTextCallback(&ItText, nullptr);
    if (newPages) drawer.SetNewPageCallback(&ItNewPage, &pages);
    drawer.SetCellColorCallback(&ItColor, nullptr);
  }
  std::vector<PrintOp> Cells(int page) const {
    std::vector<PrintOp> found;
    for (const PrintOp& op : printer.ops)
      if (op.kind == 'C' && op.page == page) found.push_back(op);
    return found;
  }
  const PrintOp* Find(const std::wstring& text) const {
    for (const PrintOp& op : printer.ops)
      if ((op.kind == 'C' || op.kind == 'T') && op.text == text) return &op;
    return nullptr;
  }
  RecordingPrintTarget printer;
  TTableDrawer drawer;
  ItPages pages;
};

constexpr int kItX = 101;
constexpr int kItY = 53;

TEST(IOTableDrawer, AtScaleTwoAndAHalfRowsBreakWhereTheNextTopPassesTheHeightAndThePageStartsWithTitleAndTwoLineHeader) {
  const TPrintoutColumnDef columns[] = {{100, L"Ch_No"}, {200, L"Name"}};
  // Title 30 and a header of two lines (60): rows start at 90 layout units. Row 5 starts at
  // 240 (600 px, still within 600), row 6 at 270 (675 px) does not.
  ItDrawer t(2.5f, 600, columns, 2);
  ASSERT_EQ(t.drawer.LayoutResult(), 0);
  ItRows rows{9};
  EXPECT_EQ(t.drawer.Draw(&rows, kItX, kItY), 1);
  EXPECT_EQ(t.pages.newPages, 1);

  const std::vector<PrintOp> first = t.Cells(0);
  ASSERT_GE(first.size(), 4u);
  // The title spans the table at the origin, in the font of a row (30 units, 75 px).
  EXPECT_EQ(first[0].text, L"T");
  EXPECT_EQ(first[0].x1, kItX);
  EXPECT_EQ(first[0].y1, kItY);
  EXPECT_EQ(first[0].x2, kItX + 750);
  EXPECT_EQ(first[0].y2, kItY + 75);
  EXPECT_EQ(first[0].fontHeight, 75);
  EXPECT_FALSE(first[0].bold);
  // Two header lines of the first column, one of the second, each block as high as the header.
  const PrintOp* ch = t.Find(L"Ch");
  const PrintOp* no = t.Find(L"No");
  const PrintOp* name = t.Find(L"Name");
  ASSERT_TRUE(ch && no && name);
  EXPECT_TRUE(ch->bold && no->bold && name->bold);
  EXPECT_EQ(ch->y1, kItY + 75);
  EXPECT_EQ(no->y1, kItY + 150);
  EXPECT_EQ(no->x1, kItX);
  EXPECT_EQ(ch->y2, kItY + 300);
  EXPECT_EQ(name->x1, kItX + 250);
  EXPECT_EQ(name->y1, kItY + 75);
  // Rows: regular, the text at the cell's corner (no offsets), each cell in its row's colour.
  struct RowCase {
    int row;
    int column;
    int page;
    int top;
  };
  const RowCase cases[] = {{0, 0, 0, kItY + 225}, {0, 1, 0, kItY + 225}, {5, 1, 0, kItY + 600},
                           {6, 0, 1, kItY + 225}, {8, 1, 1, kItY + 375}};
  for (const RowCase& c : cases) {
    const PrintOp* cell = t.Find(Platform::FormatW(L"T %d.%d", c.row, c.column));
    ASSERT_NE(cell, nullptr) << c.row << "." << c.column;
    EXPECT_EQ(cell->page, c.page) << c.row;
    EXPECT_EQ(cell->y1, c.top) << c.row;
    EXPECT_EQ(cell->y2, c.top + 75) << c.row;
    EXPECT_EQ(cell->x1, kItX + (c.column ? 250 : 0)) << c.row;
    EXPECT_EQ(cell->x2, kItX + (c.column ? 750 : 250)) << c.row;
    EXPECT_EQ(cell->textX, cell->x1) << c.row;
    EXPECT_EQ(cell->textY, cell->y1) << c.row;
    EXPECT_FALSE(cell->bold) << c.row;
    EXPECT_EQ(cell->fontHeight, 75) << c.row;
    EXPECT_EQ(cell->fill, c.row % 2 ? 0xEEEEEEu : 0xFFEEDDu) << c.row;
  }
  // The break below the last row, then page 2: continued title, both header lines, row 6.
  const PrintOp* continued = t.Find(L"Continued on next page...");
  ASSERT_NE(continued, nullptr);
  EXPECT_EQ(continued->page, 0);
  EXPECT_EQ(continued->x1, kItX);
  EXPECT_EQ(continued->y1, kItY + 675);
  const std::vector<PrintOp> second = t.Cells(1);
  ASSERT_GE(second.size(), 5u);
  EXPECT_EQ(second[0].text, L"Continued T");
  EXPECT_EQ(second[0].y1, kItY);
  std::vector<std::wstring> headers;
  for (std::size_t i = 1; i < 4; ++i) headers.push_back(second[i].text);
  std::sort(headers.begin(), headers.end());
  EXPECT_EQ(headers, (std::vector<std::wstring>{L"Ch", L"Name", L"No"}));
  EXPECT_EQ(second[4].text, L"T 6.0") << "the pending row after the header";
  // Title and header keep the canvas's fill although the row before the break was grey.
  EXPECT_EQ(second[0].fill, first[0].fill);
  EXPECT_EQ(second[1].fill, first[1].fill);
  EXPECT_NE(second[0].fill, 0xEEEEEEu);
  // Rows 6 to 8 end at 180 units: 60 + 180 is not less than 240, so no closing line.
  EXPECT_TRUE(t.printer.Of('L').empty());
  EXPECT_EQ(t.drawer.UsedHeight(), 180);
}

TEST(IOTableDrawer, TheClosingLineNeedsTwoRowsOfRoomAndATitleNeedsItsHeaderLinesAndThreeRowsBelowThePreviousTable) {
  const TPrintoutColumnDef tall[] = {{100, L"A_B_C"}, {100, L"D"}};
  // Three rows below title and a three-line header end at 210: the line needs 60 + 210 < height.
  struct LineCase {
    int maxHeight;
    bool line;
  };
  for (const LineCase& c : {LineCase{270, false}, LineCase{271, true}}) {
    ItDrawer t(1.0f, c.maxHeight, tall, 2);
    ItRows rows{3};
    EXPECT_EQ(t.drawer.Draw(&rows, kItX, kItY), 1) << c.maxHeight;
    EXPECT_EQ(t.pages.newPages, 0) << c.maxHeight;
    ASSERT_EQ(t.printer.Of('L').size(), c.line ? 1u : 0u) << c.maxHeight;
    if (c.line) {
      const PrintOp line = t.printer.Of('L')[0];
      EXPECT_EQ(line.y1, kItY + 240);
      EXPECT_EQ(line.y2, kItY + 240);
      EXPECT_EQ(line.x1, kItX);
      EXPECT_EQ(line.x2, kItX + 200);
      EXPECT_EQ(t.drawer.UsedHeight(), 270);
    } else {
      EXPECT_EQ(t.drawer.UsedHeight(), 210);
    }
  }
  // A table without rows ends at 180 with its line. The next one's title needs (3 + 4) x 30 =
  // 210 more, its header that and the title's row: at 420 it follows on the same page, at 389
  // it starts a new one.
  struct FollowCase {
    int maxHeight;
    bool newPage;
  };
  for (const FollowCase& c : {FollowCase{420, false}, FollowCase{389, true}}) {
    ItDrawer t(1.0f, c.maxHeight, tall, 2);
    ItRows none{0, L"One"};
    ItRows two{2, L"Two"};
    ASSERT_EQ(t.drawer.Draw(&none, kItX, kItY), 1);
    ASSERT_EQ(t.drawer.UsedHeight(), 180);
    EXPECT_EQ(t.drawer.Draw(&two, kItX, kItY), 1) << c.maxHeight;
    EXPECT_EQ(t.pages.newPages, c.newPage ? 1 : 0) << c.maxHeight;
    const PrintOp* title = t.Find(c.newPage ? L"Continued Two" : L"Two");
    ASSERT_NE(title, nullptr) << c.maxHeight;
    EXPECT_EQ(title->page, c.newPage ? 1 : 0);
    EXPECT_EQ(title->y1, c.newPage ? kItY : kItY + 180);
    EXPECT_EQ(t.Find(c.newPage ? L"Two" : L"Continued Two"), nullptr);
    const PrintOp* continued = t.Find(L"Continued on next page...");
    EXPECT_EQ(continued != nullptr, c.newPage);
    if (continued) {
      EXPECT_EQ(continued->y1, kItY + 180);
    }
  }
  // Without a new-page callback the table that has no room ends with 102 and draws nothing.
  {
    ItDrawer t(1.0f, 389, tall, 2, false);
    ItRows none{0, L"One"};
    ItRows two{2, L"Two"};
    ASSERT_EQ(t.drawer.Draw(&none, kItX, kItY), 1);
    const std::size_t before = t.printer.ops.size();
    EXPECT_EQ(t.drawer.Draw(&two, kItX, kItY), 102);
    EXPECT_EQ(t.printer.ops.size(), before) << "nothing of the second table";
  }
}

// ---- the cells of sample units

constexpr std::uint32_t kItAIO16 = 1102;
constexpr std::uint32_t kItDIO8 = 1201;
constexpr std::uint32_t kItMADI64 = 1301;

const TPrintoutDef* ItRecord(const std::wstring& name, const TPrintoutDef& node = Mixplan::PrintoutCatalogue()) {
  for (std::int32_t i = 0; node.children && i < node.kind; ++i) {
    const TPrintoutDef& child = node.children[i];
    if (child.name == name) return &child;
    if (const TPrintoutDef* found = ItRecord(name, child)) return found;
  }
  return nullptr;
}

std::wstring ItCell(TPrintout& engine, const wchar_t* table, Mpd_ns::IIOUnit* unit, int row, int column,
                    int* code = nullptr) {
  std::wstring text;
  const int result = TPrintout::NetDevIOCellText(&engine, unit->AsMPO(), row, ItRecord(table)->columns, text, column);
  if (code) *code = result;
  return text;
}

std::uint32_t ItColorOf(TPrintout& engine, const wchar_t* table, Mpd_ns::IIOUnit* unit, int row) {
  std::uint32_t color = 0x123456;
  TPrintout::NetDevIOCellColor(&engine, unit->AsMPO(), row, ItRecord(table)->columns, color, 3);
  return color;
}

// The row of the unit's first output channel; -1 when it has none.
int ItFirstOutput(Mpd_ns::IIOUnit* unit) {
  for (std::uint32_t i = 0;; ++i) {
    Mpd_ns::IMPChannel* channel = unit->GetChannelByFilter(i, {2, 3});
    if (!channel) return -1;
    if (channel->AsSignalProvidingObject()->GetAudioIDProvider(0)->IsOutput()) return static_cast<int>(i);
  }
}

TEST(IOTableCells, LineOutputsShowMuteLogicAndTheirSignedLevelButNoDigitalOptionsAndAESOutputsNoMute) {
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::IBaseDevice* device = s.AddSampleDevice(L"Hall");
  Mpd_ns::IIOUnit* aio8 = device->GetIOUnit(10);
  Mpd_ns::IIOUnit* dio8 = QrbTest::InsertSampleUnit(device, kItDIO8, 30, L"Digital");
  ASSERT_TRUE(aio8 && dio8);
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, s.Project(), {});

  const int out = ItFirstOutput(aio8);
  ASSERT_GE(out, 0);
  Mpd_ns::IMPChannel* lineOut = aio8->GetChannelByFilter(static_cast<std::uint32_t>(out), {2, 3});
  Bo_ns::IQRBPropertyManager* pm = lineOut->AsMPO()->AsPM();
  // No mute logic yet: the mute column is empty, in both tables.
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", aio8, out, 8), L"");
  // Mute logic needs a routed source: the first input feeds the output.
  Mpd_ns::IMPChannel* lineIn = nullptr;
  for (std::uint32_t r = 0; !lineIn && aio8->GetChannelByFilter(r, {2, 3}); ++r)
    if (!aio8->GetChannelByFilter(r, {2, 3})->AsSignalProvidingObject()->GetAudioIDProvider(0)->IsOutput())
      lineIn = aio8->GetChannelByFilter(r, {2, 3});
  ASSERT_NE(lineIn, nullptr);
  Mpd_ns::TAudioID source = lineIn->GetAudioID(0);
  ASSERT_TRUE(lineOut->SetSubChannelSource(&source, 0));
  ASSERT_TRUE(lineOut->SetMuteLogic(0, 1));
  bool hasSource = false;
  ASSERT_NE(lineOut->GetMuteLogics(hasSource), 0);
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", aio8, out, 8), L"X");
  EXPECT_EQ(ItCell(engine, L"MADI/Interlink Configuration", aio8, out, 5), L"X") << "the MADI table's mute column";
  // A line output offers no SRC, dither or output mode, whatever its properties hold.
  pm->SetPropertyUInt8(L"SRC", 1);
  pm->SetPropertyUInt8(L"Dither", 1);
  pm->SetPropertyUInt8(L"OutputMode", 1);
  for (int column : {5, 6, 7}) EXPECT_EQ(ItCell(engine, L"Audio Configuration", aio8, out, column), L"") << column;
  // The headroom is read as signed: -6 dB, not 250.
  pm->SetPropertyInt8(L"Headroom", -6);
  ASSERT_EQ(pm->GetPropertyInt8(L"Headroom"), -6);
  const std::wstring level = aio8->GetLevelText(lineOut->AsMPO(), -6);
  EXPECT_FALSE(level.empty());
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", aio8, out, 4), level);
  EXPECT_EQ(ItCell(engine, L"MADI/Interlink Configuration", aio8, out, 4), level);
  // Label, format and source texts; the row number counts from 1; outputs are grey.
  ASSERT_TRUE(lineOut->SetLabel(L"PA left", false));
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", aio8, out, 0), std::to_wstring(out + 1));
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", aio8, out, 1), lineOut->AsMPO()->GetHWLabel());
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", aio8, out, 2), L"PA left");
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", aio8, out, 3), pm->GetPropertyText(L"Format", nullptr, L""));
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", aio8, out, 9), pm->GetPropertyText(L"Source", nullptr, L""));
  EXPECT_EQ(ItCell(engine, L"MADI/Interlink Configuration", aio8, out, 6), pm->GetPropertyText(L"Source", nullptr, L""));
  EXPECT_EQ(ItColorOf(engine, L"Audio Configuration", aio8, out), 0xEEEEEEu);
  EXPECT_EQ(ItColorOf(engine, L"MADI/Interlink Configuration", aio8, out), 0xEEEEEEu);

  // An AES output: dither and mode by their define texts, but its type has no mute logic.
  const int aes = ItFirstOutput(dio8);
  ASSERT_GE(aes, 0);
  Mpd_ns::IMPChannel* aesOut = dio8->GetChannelByFilter(static_cast<std::uint32_t>(aes), {2, 3});
  aesOut->AsMPO()->AsPM()->SetPropertyUInt8(L"Dither", 2);
  aesOut->AsMPO()->AsPM()->SetPropertyUInt8(L"OutputMode", 0);
  aesOut->AsMPO()->AsPM()->SetPropertyUInt8(L"SRC", 0);
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", dio8, aes, 5), L"SRC off");
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", dio8, aes, 6), L"20 bit");
  EXPECT_EQ(ItCell(engine, L"Audio Configuration", dio8, aes, 7), L"Consumer");
  if (aesOut->SetMuteLogic(0, 1)) {
    EXPECT_EQ(ItCell(engine, L"Audio Configuration", dio8, aes, 8), L"");
  }
  // Inputs white, on both units.
  EXPECT_EQ(ItColorOf(engine, L"Audio Configuration", dio8, 0), 0xFFFFFFu);
  for (int r = 0; aio8->GetChannelByFilter(static_cast<std::uint32_t>(r), {2, 3}); ++r)
    if (!aio8->GetChannelByFilter(static_cast<std::uint32_t>(r), {2, 3})->AsSignalProvidingObject()->GetAudioIDProvider(0)->IsOutput()) {
      EXPECT_EQ(ItColorOf(engine, L"Audio Configuration", aio8, r), 0xFFFFFFu) << r;
    }
}

TEST(IOTableCells, CorePortsAreSortedByPortAndShowInterfaceConnectedUnitLocationNameOrDashes) {
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::IBaseDevice* device = s.AddSampleDevice(L"Hall");
  Mpd_ns::IIOUnit* core = device->GetIOUnit(1);
  Mpd_ns::IIOUnit* aio8 = device->GetIOUnit(10);
  Mpd_ns::IIOUnit* dio8 = QrbTest::InsertSampleUnit(device, kItDIO8, 30, L"Digital");
  ASSERT_TRUE(core && aio8 && dio8);
  Mpd_ns::IMPObject* rack = s.Project()->GetLocationNames()->InsertNewObject(-1);
  ASSERT_NE(rack, nullptr);
  rack->AsPM()->SetPropertyText(L"Label", L"Rack A");
  dio8->AsMPO()->AsPM()->SetPropertyUInt32(L"LocationID", rack->AsBO()->GetID());
  ASSERT_EQ(dio8->AsMPO()->AsPM()->GetPropertyText(L"LocationID", nullptr, L""), L"Rack A");
  // Connected in reverse port order.
  ASSERT_TRUE(aio8->ConnectPart(1, core, 3, false));
  ASSERT_TRUE(dio8->ConnectPart(1, core, 1, false));
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, s.Project(), {});
  auto rowsOf = [&] {
    std::vector<std::vector<std::wstring>> rows;
    for (int r = 0; r < 50; ++r) {
      int code = 0;
      std::vector<std::wstring> row;
      for (int c = 0; c < 3; ++c) row.push_back(ItCell(engine, L"DSP Core", core, r, c, &code));
      if (code == 1) break;
      rows.push_back(row);
      EXPECT_EQ(ItColorOf(engine, L"DSP Core", core, r), 0xFFFFFFu);
    }
    return rows;
  };
  auto* dioModel = dynamic_cast<Mpd_ns::TIOUnit*>(dio8->AsMPO());
  auto* aioModel = dynamic_cast<Mpd_ns::TIOUnit*>(aio8->AsMPO());
  ASSERT_TRUE(dioModel && aioModel);
  std::vector<std::vector<std::wstring>> rows = rowsOf();
  ASSERT_EQ(rows.size(), core->GetPortConnections()->Size());
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::wstring>{core->GetInterfaceName(1), dioModel->GetDescriptionText(true), L"Rack A"}));
  EXPECT_EQ(rows[1][0], core->GetInterfaceName(3));
  EXPECT_EQ(rows[1][1], aioModel->GetDescriptionText(true));
  EXPECT_EQ(rows[1][2], aio8->AsMPO()->AsPM()->GetPropertyText(L"LocationID", nullptr, L""));
  // The connection of port 3 moved to a port the core does not have, and to a unit that is not
  // there: "(unknown ifc)" and dashes.
  Bo_ns::IBOBaseVector* connections = core->GetPortConnections();
  Mpd_ns::IIOUnitPortConnect* third = nullptr;
  for (std::uint32_t i = 0; i < connections->Size(); ++i)
    if (auto* c = dynamic_cast<Mpd_ns::IIOUnitPortConnect*>(connections->GetByIndex(i)); c && c->GetRemoteUnit() == 10)
      third = c;
  ASSERT_NE(third, nullptr);
  third->SetConnection(97, 999, 1);
  rows = rowsOf();
  bool unknown = false;
  for (const auto& row : rows)
    if (row[0] == L"(unknown ifc)") {
      unknown = true;
      EXPECT_EQ(row[1], L"-");
      EXPECT_EQ(row[2], L"-");
    }
  EXPECT_TRUE(unknown) << "the row of port 97";
  EXPECT_EQ(rows[0][0], core->GetInterfaceName(1)) << "still sorted";
}

// ---- a device run on an A4 printer

TEST(IOTablesRun, TablesStartAtTheFramesOriginFillEachPageToTheMaximumHeightInPrintOrderAndLogTheirTypes) {
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::IBaseDevice* device = s.AddSampleDevice(L"Hall");
  for (std::uint32_t i = 0; i < 6; ++i) QrbTest::InsertSampleUnit(device, kItAIO16, 40 + i, L"Big " + std::to_wstring(i));
  QrbTest::InsertSampleUnit(device, kItDIO8, 30, L"Digital");
  QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 31, L"Small");
  for (std::uint32_t i = 0; i < 3; ++i) QrbTest::InsertSampleUnit(device, kItMADI64, 50 + i, L"Madi " + std::to_wstring(i));
  auto devices = std::make_unique<Mpd_ns::TMPObjectVec>(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
  devices->InsertElem(static_cast<std::uint32_t>(-1), device->AsMPO()->AsBO(), false);
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, s.Project(), devices.get(),
                   {*ItRecord(L"Audio Configuration"), *ItRecord(L"MADI/Interlink Configuration"),
                    *ItRecord(L"GPIO Configuration")});
  std::vector<std::wstring> log;
  {
    QrbTest::ProtocolMask mask;
    QrbTest::LogCapture capture;
    engine.Print();
    Qrbinfo_ns::InfoFormatter().Flush();
    capture.Stop();
    log = capture.Texts();
  }
  ASSERT_EQ(printer.jobTitles.size(), 3u);
  // The log line names the selected types as "value:caption" joined by ", ".
  bool logged = false;
  for (const std::wstring& line : log) {
    const std::size_t at = line.find(L"PrintNetDevIO Units: 1101:");
    if (at == std::wstring::npos) continue;
    logged = true;
    const std::size_t aio16 = line.find(L", 1102:", at);
    EXPECT_NE(aio16, std::wstring::npos) << Platform::ToUtf8(line);
    EXPECT_NE(line.find(L", 1201:", aio16 == std::wstring::npos ? at : aio16), std::wstring::npos)
        << Platform::ToUtf8(line);
  }
  EXPECT_TRUE(logged) << "PrintNetDevIO Units: for the audio table";

  const double s0 = engine.GetScale();
  const float fs = static_cast<float>(s0);
  const Mixplan::TPrinterCaps caps = printer.Caps();
  const int ox = static_cast<int>(230 * s0);
  const int oy = static_cast<int>(80 * s0);
  // Decision: a page's rows end 60 layout units above the frame's lower margin, so that the last
  // row stays clear of the page frame's title block, which a table filled to the margin overlapped.
  const int maxHeight = static_cast<int>(caps.vertRes - 310 * s0);
  const int row = static_cast<int>(30 * fs);

  // The audio and MADI jobs: their cells, page by page.
  int midTable = 0;
  struct JobCase {
    int job;
    int columns;
    int width;
  };
  for (const JobCase& j : {JobCase{0, 10, 1650}, JobCase{1, 7, 1350}}) {
    SCOPED_TRACE(j.job);
    std::map<int, std::vector<PrintOp>> pages;
    for (const PrintOp& op : printer.ops)
      if (op.job == j.job && op.kind == 'C') pages[op.page].push_back(op);
    ASSERT_GE(pages.size(), 2u);
    const PrintOp& title = pages.begin()->second.front();
    EXPECT_EQ(title.text.rfind(L"Module \"", 0), 0u) << Platform::ToUtf8(title.text);
    EXPECT_EQ(title.x1, ox);
    EXPECT_EQ(title.y1, oy);
    EXPECT_EQ(title.x2, static_cast<int>(ox + j.width * fs)) << "the table's width";
    EXPECT_EQ(title.y2, static_cast<int>(oy + 30 * fs));
    EXPECT_EQ(title.fontHeight, row);
    for (const auto& [page, cells] : pages) {
      int lowest = 0;
      for (const PrintOp& cell : cells) {
        EXPECT_LE(cell.y1 - oy, maxHeight) << "page " << page << " " << Platform::ToUtf8(cell.text);
        lowest = std::max(lowest, cell.y1);
        const bool heading = cell.bold || cell.text.find(L"Module \"") != std::wstring::npos;
        if (heading) {
          EXPECT_EQ(cell.fill, 0xFFFFFFu) << Platform::ToUtf8(cell.text);
        } else {
          EXPECT_TRUE(cell.fill == 0xFFFFFFu || cell.fill == 0xEEEEEEu) << Platform::ToUtf8(cell.text);
        }
      }
      if (page == pages.rbegin()->first) continue;
      // A page that broke in mid-table is full: one more row would have started past the height.
      const std::vector<PrintOp>& next = pages[page + 1];
      ASSERT_GE(next.size(), static_cast<std::size_t>(j.columns + 2));
      EXPECT_EQ(next.front().text.rfind(L"Continued: Module \"", 0), 0u) << Platform::ToUtf8(next.front().text);
      const bool inTable = next[static_cast<std::size_t>(j.columns + 1)].text != L"1";
      if (inTable) {
        ++midTable;
        EXPECT_GT(lowest - oy + row + 2, maxHeight)
            << "page " << page << " ends with a row at " << lowest - oy << " px of " << maxHeight;
      }
      // "Continued on next page..." one row below the lowest row.
      bool continued = false;
      for (const PrintOp& op : printer.Texts(L"Continued on next page..."))
        if (op.page == page) {
          continued = true;
          EXPECT_EQ(op.x1, ox);
          if (inTable) {
            EXPECT_NEAR(op.y1, lowest + row, 2);
          }
        }
      EXPECT_TRUE(continued) << page;
    }
  }
  EXPECT_GT(midTable, 0) << "a page broke in mid-table";
  // The print order: AIO-16 units, then AIO-8, then DIO-8; in the GPIO table the core, whose
  // type the order does not list, comes before the AIO-8s.
  // The units in the order of their tables: titles, continued or not, each unit once (a table
  // without room below the previous one starts with its continued title).
  auto firstTitles = [&](int job) {
    std::vector<std::wstring> titles;
    for (const PrintOp& op : printer.ops) {
      if (op.job != job || op.kind != 'C') continue;
      std::wstring text = op.text;
      if (text.rfind(L"Continued: ", 0) == 0) text = text.substr(11);
      if (text.rfind(L"Module \"", 0) != 0) continue;
      if (titles.empty() || titles.back() != text) titles.push_back(text);
    }
    return titles;
  };
  auto titleOf = [](Mpd_ns::IIOUnit* unit) { return L"Module \"" + unit->AsMPO()->GetDescriptionText() + L"\""; };
  const std::vector<std::wstring> audio = firstTitles(0);
  ASSERT_EQ(audio.size(), 9u) << "six AIO-16, two AIO-8 and a DIO-8: " << [&] {
    std::string all;
    for (const std::wstring& text : audio) all += Platform::ToUtf8(text) + "; ";
    return all;
  }();
  const std::set<std::wstring> big(audio.begin(), audio.begin() + 6);
  for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(big.count(titleOf(device->GetIOUnit(40 + i))), 1u) << i;
  const std::set<std::wstring> small(audio.begin() + 6, audio.begin() + 8);
  EXPECT_EQ(small.count(titleOf(device->GetIOUnit(10))), 1u);
  EXPECT_EQ(small.count(titleOf(device->GetIOUnit(31))), 1u);
  EXPECT_EQ(audio[8], titleOf(device->GetIOUnit(30)));
  const std::vector<std::wstring> gpio = firstTitles(2);
  ASSERT_EQ(gpio.size(), 3u);
  EXPECT_EQ(gpio[0], titleOf(device->GetIOUnit(1)));
  // Every page of the three jobs has its frame with the table's name.
  int page = 0;
  const wchar_t* headings[] = {L"Audio Configuration", L"MADI/Interlink Configuration", L"GPIO Configuration"};
  for (int job = 0; job < 3; ++job)
    for (int p = 0; p < printer.jobPageCounts[static_cast<std::size_t>(job)]; ++p, ++page) {
      const std::wstring heading = headings[job];
      int found = 0;
      for (const PrintOp& op : printer.ops)
        if (op.page == page && op.kind == 'T' && op.text == heading) ++found;
      EXPECT_EQ(found, 1) << "page " << page;
    }
}

// ---- Project > Print ... in the running program

class ItDialogs : public QrbTest::ScriptedDialogs {
 public:
  bool ExecutePrint(QWidget*, QPrinter&) override { return true; }
};

struct ItPrinterScope {
  explicit ItPrinterScope(Mixplan::IPrintTarget* printer) : previous(Mixplan::SetApplicationPrinter(printer)) {}
  ~ItPrinterScope() { Mixplan::SetApplicationPrinter(previous); }
  Mixplan::IPrintTarget* previous;
};

VTControls::PVirtualNode ItNode(VTControls::TVTFilterableStringTree* tree, VTControls::PVirtualNode parent,
                                const std::wstring& text) {
  for (auto& child : parent->Children) {
    if (tree->Text(child.get(), -1) == text) return child.get();
    if (VTControls::PVirtualNode found = ItNode(tree, child.get(), text)) return found;
  }
  return nullptr;
}

void ItTick(VTControls::TVTFilterableStringTree* tree, VTControls::PVirtualNode node) {
  ASSERT_NE(node, nullptr);
  tree->NodeModel()->setData(tree->IndexOf(node), Qt::Checked, Qt::CheckStateRole);
}

TEST(IOTablesProgram, AReopenedDeviceOfFortyUnitsPrintsFourTablesWithItsLabelsAndLocationAndStaysUnchanged) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  ItDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("forty.qp9").string());
  RecordingPrintTarget printer(210, 297, 150, true, true);
  ItPrinterScope installed(&printer);
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    auto deviceOf = [&] {
      return dynamic_cast<Mpd_ns::IBaseDevice*>(manager.GetActiveProject()->GetNetDevices()->GetByIndex(0));
    };
    Mpd_ns::IBaseDevice* device = deviceOf();
    ASSERT_NE(device, nullptr);
    const std::uint32_t types[] = {QrbTest::kSampleAIO8, kItAIO16, kItDIO8, kItMADI64};
    for (std::uint32_t i = 0; i < 40; ++i)
      ASSERT_NE(QrbTest::InsertSampleUnit(device, types[i % 4], 200 + i, L"U" + std::to_wstring(i)), nullptr);
    Mpd_ns::IIOUnit* core = device->GetIOUnit(1);
    ASSERT_NE(core, nullptr);
    // An AIO-16 on the core's NET 2, standing in "Gallery"; labels on an AIO-16 and a MADI channel.
    Mpd_ns::IIOUnit* big = device->GetIOUnit(201);
    ASSERT_TRUE(big->ConnectPart(1, core, 2, false));
    Mpd_ns::IMPObject* gallery = manager.GetActiveProject()->GetLocationNames()->InsertNewObject(-1);
    ASSERT_NE(gallery, nullptr);
    gallery->AsPM()->SetPropertyText(L"Label", L"Gallery");
    big->AsMPO()->AsPM()->SetPropertyUInt32(L"LocationID", gallery->AsBO()->GetID());
    ASSERT_TRUE(big->GetChannelByFilter(1, {2, 3})->SetLabel(L"Host mic", false));
    ASSERT_TRUE(device->GetIOUnit(203)->GetChannelByFilter(5, {2, 3})->SetLabel(L"Truck 6", false));
    const std::wstring bigTitle = L"Module \"" + big->AsMPO()->GetDescriptionText() + L"\", located at Gallery";
    form.TreeFrame()->Refresh();
    form.resize(1000, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_NE(deviceOf(), nullptr);
    ASSERT_FALSE(manager.IsModified());
    const std::size_t steps = manager.GetActiveProject()->GetUndoManager()->GetStepCount();
    const std::wstring name = deviceOf()->AsMPO()->GetDescriptionText();

    bool shown = false;
    QTimer::singleShot(0, &form, [&] {
      Mixplan::TPrintoutDlg* dialog = form.PrintoutDlg();
      if (!dialog || !dialog->isVisible()) return;
      shown = true;
      ItTick(dialog->Printouts, ItNode(dialog->Printouts, dialog->Printouts->RootNode(), L"Core"));
      ItTick(dialog->Devices, ItNode(dialog->Devices, dialog->Devices->RootNode(), name));
      QTest::mouseClick(dialog->Print, Qt::LeftButton);
      if (dialog->isVisible()) QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
    });
    form.Action("FilePrint")->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(boxes.codes.empty());
    EXPECT_FALSE(manager.IsModified()) << "printing changes nothing";
    EXPECT_EQ(manager.GetActiveProject()->GetUndoManager()->GetStepCount(), steps);

    // "Core" holds the talkback matrix, the four tables and the pin description, whose job comes
    // last; the device is no matrix device.
    const std::vector<std::wstring> tables = {L"DSP Core", L"Audio Configuration", L"MADI/Interlink Configuration",
                                              L"GPIO Configuration"};
    ASSERT_EQ(printer.jobTitles.size(), tables.size() + 1);
    const std::wstring pins = L"I/O Module Pin Description";
    EXPECT_EQ(printer.jobTitles.back().substr(printer.jobTitles.back().size() - pins.size()), pins);
    for (std::size_t i = 0; i < tables.size(); ++i)
      EXPECT_EQ(printer.jobTitles[i].substr(printer.jobTitles[i].size() - tables[i].size()), tables[i]);
    auto jobOf = [&](const std::wstring& text) {
      std::set<int> jobs;
      for (const PrintOp& op : printer.Texts(text)) jobs.insert(op.job);
      return jobs;
    };
    EXPECT_EQ(jobOf(L"Host mic"), (std::set<int>{1}));
    EXPECT_EQ(jobOf(L"Truck 6"), (std::set<int>{2}));
    EXPECT_EQ(jobOf(L"Gallery"), (std::set<int>{0})) << "the core's Location column";
    EXPECT_EQ(jobOf(bigTitle), (std::set<int>{1})) << Platform::ToUtf8(bigTitle);
    // Thirty audio units run over pages; each page after the first opens with a continued title
    // and repeats the bold header.
    ASSERT_GT(printer.jobPageCounts[1], 2);
    const int audioFirst = printer.jobPageCounts[0];
    for (int p = audioFirst + 1; p < audioFirst + printer.jobPageCounts[1]; ++p) {
      std::vector<PrintOp> cells;
      for (const PrintOp& op : printer.ops)
        if (op.page == p && op.kind == 'C') cells.push_back(op);
      ASSERT_GE(cells.size(), 11u) << p;
      EXPECT_EQ(cells[0].text.rfind(L"Continued: Module \"", 0), 0u) << p << " " << Platform::ToUtf8(cells[0].text);
      EXPECT_EQ(cells[1].text, L"#");
      EXPECT_TRUE(cells[1].bold);
      EXPECT_EQ(cells[10].text, L"Source");
    }
    EXPECT_TRUE(printer.pages[static_cast<std::size_t>(audioFirst)].save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/iotables-audio-1.png")));
    EXPECT_TRUE(printer.pages[static_cast<std::size_t>(audioFirst + 1)].save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/iotables-audio-2.png")));
    EXPECT_TRUE(printer.pages[0].save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/iotables-core.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
