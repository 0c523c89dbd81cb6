// The print-out engine, its page frame and talkback matrix, and the "Print" dialog, checked on
// the real model with the built-in sample database: the scale and caps on papers with and
// without margins, job names and orientation, the dispatch of kinds in both runs, the test page,
// the unit order, the title block, the matrix cells, the catalogue, and Project > Print ... in
// the running program.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Printout.h"
#include "Mixplan/PrintoutDlg.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BlockValue.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/ProtocolLog.h"
#include "support/RecordingPrintTarget.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TPrintout;
using Mixplan::TPrintoutDef;
using QrbTest::PrintOp;
using QrbTest::RecordingPrintTarget;

// A hand-built record, so a test can print this kind without going through the catalogue. Kind 12
// is the number that the device run and the single-module run both dispatch to the talkback
// matrix.
const TPrintoutDef kRvpMatrix = {L"Talkback Matrix", 12, 0, nullptr, 1, nullptr, 0, L""};
// Kind 200 prints its page from Print() on an engine built without a device vector. With devices,
// or in a single-module run, the same record leaves no job.
const TPrintoutDef kRvpTestPage = {L"TestPage", 200, 0, nullptr, 1, nullptr, 0, L""};

// Sets the name, the kind and the units key and leaves the other fields at the defaults of
// TPrintoutDef. That is enough for the dispatch tests, where the recording engine paints nothing
// itself.
TPrintoutDef RvpKind(const wchar_t* name, int kind, const wchar_t* unitsKey = L"") {
  TPrintoutDef def;
  def.name = name;
  def.kind = kind;
  def.unitsKey = unitsKey;
  return def;
}

// A printer with unprintable margins: the printable area (the page) is smaller than the paper.
class RvpMarginPrinter : public RecordingPrintTarget {
 public:
  // The resolution goes to the base class and is also kept here, because Caps() needs it again to
  // turn pixels into millimetres.
  RvpMarginPrinter(double w, double h, int dpi, int offX, int offY, bool canOrient = true)
      : RecordingPrintTarget(w, h, dpi, canOrient), dpi_(dpi), offX_(offX), offY_(offY) {}
  // Starts from the base caps, so orientation is already accounted for, and takes the offset off
  // both sides. A4 at 600 dpi is 4960 pixels wide; with offX 100 the page is 4960 - 200 = 4760
  // pixels, and horzSize is 4760 * 25.4 / 600 = 201.5, cut to 201 mm. The offsets themselves are
  // not swapped in landscape.
  Mixplan::TPrinterCaps Caps() override {
    Mixplan::TPrinterCaps caps = RecordingPrintTarget::Caps();
    caps.physicalOffsetX = offX_;
    caps.physicalOffsetY = offY_;
    caps.horzRes = caps.physicalWidth - 2 * offX_;
    caps.vertRes = caps.physicalHeight - 2 * offY_;
    caps.horzSize = static_cast<int>(caps.horzRes * 25.4 / dpi_);
    caps.vertSize = static_cast<int>(caps.vertRes * 25.4 / dpi_);
    return caps;
  }
  // Notes the call and then forwards it, so the base class still draws as asked while the test can
  // read the sequence.
  void SetTransparent(bool transparent) override {
    transparency.push_back(transparent);
    RecordingPrintTarget::SetTransparent(transparent);
  }
  // One entry per call in call order; the last entry is the state the printer is in now.
  std::vector<bool> transparency;

 private:
  int dpi_, offX_, offY_;
};

// The model shared by the tests: a project labelled "Plant" with the devices "Hall" and "Studio",
// added in that order. The label is the first part of the job titles and also appears in the title
// block, so changing it here breaks the expected texts below.
struct RvpScope {
  RvpScope() {
    first = s.AddSampleDevice(L"Hall");
    second = s.AddSampleDevice(L"Studio");
    s.Project()->AsMPO()->AsEO()->SetLabel(L"Plant");
  }
  // The result is dereferenced unchecked by the helpers below, so the project's global data must
  // hold a TTalkbackSystem.
  Mpd_ns::TTalkbackSystem* System() {
    return dynamic_cast<Mpd_ns::TTalkbackSystem*>(s.Project()->GetGlobalData()->GetTalkbackSystem());
  }
  Mpd_ns::TTalkbackMatrix* Matrix() { return System()->Matrix(); }
  // The system keeps the device's ID, not a pointer. The device run prints kind 12 just for the
  // device this ID names; the single-module run does not look at it.
  void UseMatrixDevice(Mpd_ns::IBaseDevice* device) {
    System()->SetPropertyUInt32(L"MatrixDeviceID", device->AsMPO()->AsBO()->GetID());
  }
  // Appends members labelled M1 to Mn. Numbering restarts at M1 on each call, so a second call
  // would duplicate labels. A failed ASSERT leaves this helper but not the calling test, which is
  // why a test that depends on the count has to check it itself.
  void AddMembers(int count) {
    for (int i = 0; i < count; ++i) {
      auto* member = dynamic_cast<Mpd_ns::TTalkbackMember*>(Matrix()->Members().InsertNewObject(-1));
      ASSERT_NE(member, nullptr);
      member->SetLabel(L"M" + std::to_wstring(i + 1));
    }
  }
  // Row and column count members from 0, while the printed grid has names in its first row and
  // column. Cell (0, 1) therefore appears in printed row 1, column 2.
  void SetCell(std::uint32_t row, std::uint32_t column, std::uint8_t value) {
    Mpd_ns::TTalkbackMatrix::TRow* entries = Matrix()->Entries()[row];
    ASSERT_NE(entries, nullptr);
    (*entries)[column] = value;
  }
  // Builds the device list for a run. Inserting at index -1 appends, so the vector keeps the
  // argument order, and the run follows that order. Engines get the raw pointer, so the caller
  // must hold the returned vector until printing is done.
  std::unique_ptr<Mpd_ns::TMPObjectVec> Devices(std::vector<Mpd_ns::IBaseDevice*> devices) {
    auto vector = std::make_unique<Mpd_ns::TMPObjectVec>(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
    for (Mpd_ns::IBaseDevice* device : devices)
      vector->InsertElem(static_cast<std::uint32_t>(-1), device->AsMPO()->AsBO(), false);
    return vector;
  }
  // The same text the engine puts into job titles and into the device row of the title block, so
  // expectations are built from it instead of a fixed string.
  static std::wstring Description(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->GetDescriptionText(); }

  // Owns the setting in which the project lives. The two device pointers below come from it and
  // are not to be used after it is gone.
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
};

// Records which print-out code ran, for which device, and how many jobs the printer had then.
struct RvpEvent {
  std::wstring what;
  Mpd_ns::IBaseDevice* device;
  // The kind of the current record, or -1 if there was none. A record may itself have kind -1, so
  // this value alone does not prove that no record was current.
  int kind;
  // The number of job titles recorded before the hook ran. It shows where a matrix job fell
  // between two hooks.
  std::size_t jobs;
  // Set by the two module hooks and null for the others.
  Mpd_ns::IIOUnit* module;
  // Compares the fields one by one, with device and module compared as pointers, so an
  // equal-looking unit of another device does not match.
  bool operator==(const RvpEvent&) const = default;
};

// Runs the real dispatch of TPrintout but replaces the painting hooks with notes. The talkback
// matrix and the test page are not overridden, so they still produce real jobs on the printer;
// this is how a test tells "dispatched to a hook" from "printed".
class RvpRecordingEngine : public TPrintout {
 public:
  RvpRecordingEngine(RecordingPrintTarget& printer, Mpd_ns::IMPProject* project, Bo_ns::IBOBaseVector* devices,
                     const std::vector<TPrintoutDef>& printouts)
      : TPrintout(printer, project, devices, printouts), rec_(printer) {}
  // Without a device vector the engine begins with no current device; PrintSingleModule then takes
  // the device from the module.
  RvpRecordingEngine(RecordingPrintTarget& printer, Mpd_ns::IMPProject* project,
                     const std::vector<TPrintoutDef>& printouts)
      : TPrintout(printer, project, printouts), rec_(printer) {}
  std::vector<RvpEvent> events;
  // Called from PrintIOTables, which serves kinds 1 to 4, while the current device and record are
  // set. A test uses it to open jobs, select units or throw at exactly that point.
  std::function<void(RvpRecordingEngine&)> onTables;

 protected:
  // Takes the engine's state at the moment of the call, before the hook's callback can open a job
  // or change anything.
  void Note(const wchar_t* what, Mpd_ns::IIOUnit* module = nullptr) {
    events.push_back({what, CurrentDevice(), CurrentPrintout() ? CurrentPrintout()->kind : -1, rec_.jobTitles.size(),
                      module});
  }
  void PrintIOTables() override {
    // Noted before the callback, so a callback that throws still leaves its event behind.
    Note(L"tables");
    if (onTables) onTables(*this);
  }
  void PrintLayoutOverview() override { Note(L"overview"); }
  void PrintModulesLayout() override { Note(L"modules"); }
  void PrintKeyLabels() override { Note(L"labels"); }
  void PrintPinDescription() override { Note(L"pins"); }
  void PrintModule(Mpd_ns::IIOUnit* m) override { Note(L"module", m); }
  void PrintModuleKeyLabels(Mpd_ns::IIOUnit* m) override { Note(L"modulelabels", m); }

 private:
  RecordingPrintTarget& rec_;
};

// Gives a local time on the wanted day for the engine's clock. Noon keeps the date away from
// midnight, so an hour's shift cannot move it to a neighbouring day.
std::time_t RvpNoonOf(int year, int month, int day) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0: 2026, 3, 7 becomes 126, 2, 7. With tm_isdst
  // at -1, mktime works out daylight saving by itself.
  tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day, tm.tm_hour = 12, tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Matches exact pixels and also direction: a line drawn from its end to its start is not found.
bool RvpHasLine(const std::vector<PrintOp>& lines, int x1, int y1, int x2, int y2) {
  for (const PrintOp& op : lines)
    if (op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scale, caps and jobs.

TEST(ReviewPrintoutGeometry, ScaleFollowsTheShorterPhysicalSideAndTheOffsetPerJob) {
  // Each case opens one job on a fresh printer and engine and compares scale, orientation, log
  // line and text background with values computed from the caps.
  RvpScope t;
  struct Case {
    const char* name;
    double w, h;
    int dpi;
    int offX, offY;
    bool canOrient;
    bool landscape;
    int offset;
  };
  // The cases mix both paper sizes, zero and unequal margins, and offsets of either sign. The last
  // one asks for landscape on a printer that cannot turn the page and so expects portrait.
  const Case cases[] = {
      {"A4 600 portrait", 210, 297, 600, 0, 0, true, false, 0},
      {"A4 600 landscape", 210, 297, 600, 0, 0, true, true, 0},
      {"A4 600 +15", 210, 297, 600, 0, 0, true, false, 15},
      {"A4 600 margins +100", 210, 297, 600, 100, 120, true, true, 100},
      {"Letter 300", 215.9, 279.4, 300, 0, 0, true, false, 0},
      {"Letter 300 margins -120", 215.9, 279.4, 300, 50, 60, true, true, -120},
      {"A4 300 no orientation", 210, 297, 300, 0, 0, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RvpMarginPrinter printer(c.w, c.h, c.dpi, c.offX, c.offY, c.canOrient);
    TPrintout engine(printer, t.s.Project(), {kRvpMatrix});
    // Has to come before BeginDoc: the scale is worked out there and then stays fixed for the job.
    engine.SetScaleOffset(c.offset);
    QrbTest::ProtocolMask mask;
    QrbTest::LogCapture log;
    engine.BeginDoc(c.landscape, L"Geometry");
    // Flushed before the capture stops, so that a line still waiting in the formatter is part of
    // the log.
    Qrbinfo_ns::InfoFormatter().Flush();
    log.Stop();
    ASSERT_TRUE(printer.Printing());
    EXPECT_EQ(printer.Landscape(), c.canOrient ? c.landscape : false) << "orientation only when offered";
    const Mixplan::TPrinterCaps caps = printer.Caps();
    // Uses the paper's pixels, not the printable page, so margins do not change the scale. For A4
    // at 600 dpi and offset 15: 4960 / 2100 * 1.015 = 2.3973. Taking the smaller side gives the
    // same scale in portrait and landscape.
    const double expected =
        std::min(caps.physicalWidth, caps.physicalHeight) * (1.0 / 2100) * (1 + 0.001 * c.offset);
    EXPECT_NEAR(engine.GetScale(), expected, 1e-9);
    // 1000 layout units: 100 mm on A4 at offset 0, the shorter side's 1000/2100 on other paper.
    const double mm = engine.Px(1000) * 25.4 / c.dpi;
    // For Letter at offset 0 this gives 215.9 * 1000 / 2100 = 102.8 mm. The tolerance of 0.1 mm
    // leaves room for whole pixels, since one pixel at 300 dpi is already 0.085 mm.
    const double shorter = std::min(c.w, c.h);
    EXPECT_NEAR(mm, shorter * 1000 / 2100 * (1 + 0.001 * c.offset), 0.1);
    // Expected from the caps and not from c.dpi: vertSize is cut to whole millimetres, so the
    // quotient differs a little from the nominal resolution.
    EXPECT_NEAR(engine.GetVertPixelDensity(),
                (caps.physicalHeight - caps.physicalOffsetY) * 25.4 / caps.vertSize, 1e-9);
    // The caps line, with its twelve values in their order.
    const std::wstring line =
        L"TPrintout::BeginDoc printer values from devicecontext: pyh-total-H/W = " +
        std::to_wstring(caps.physicalHeight) + L"/" + std::to_wstring(caps.physicalWidth) + L", phy-res-H/W = " +
        std::to_wstring(caps.vertRes) + L"/" + std::to_wstring(caps.horzRes) + L", phy-ofst-Y/X = " +
        std::to_wstring(caps.physicalOffsetY) + L"/" + std::to_wstring(caps.physicalOffsetX) +
        L", phy-H/W-calc = " + std::to_wstring(caps.vertRes + 2 * caps.physicalOffsetY) + L"/" +
        std::to_wstring(caps.horzRes + 2 * caps.physicalOffsetX) + L"; Printer-page-H/W = " +
        std::to_wstring(caps.vertRes) + L"/" + std::to_wstring(caps.horzRes) + L"; size in mm H/W(" +
        std::to_wstring(caps.vertSize) + L"," + std::to_wstring(caps.horzSize) + L")";
    // The complete text is searched for, so a swapped H/W pair or a changed separator fails. "pyh"
    // is spelled as the engine logs it.
    EXPECT_TRUE(log.Contains(line)) << Platform::ToUtf8(line);
    // Stops here if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(printer.transparency.empty());
    EXPECT_TRUE(printer.transparency.back()) << "transparent while the job is open";
    engine.EndDoc();
    EXPECT_FALSE(printer.Printing());
    ASSERT_FALSE(printer.transparency.empty());
    EXPECT_FALSE(printer.transparency.back()) << "EndDoc restores opaque";
  }
}

// A BeginDoc during an open job changes nothing: title, orientation and scale stay those of the
// first call, and one EndDoc closes the job. The second half checks how the title is put together
// when there is a current device.
TEST(ReviewPrintoutGeometry, JobNamesAndASecondBeginDocWhileAJobIsOpen) {
  RvpScope t;
  // Without a current device: two parts.
  {
    RecordingPrintTarget printer(210, 297, 600);
    TPrintout engine(printer, t.s.Project(), {kRvpMatrix});
    engine.BeginDoc(false, L"Overview");
    const double scale = engine.GetScale();
    // Changed in mid-job on purpose: the new offset must not reach the running job, neither
    // directly nor through the second BeginDoc.
    engine.SetScaleOffset(100);
    engine.BeginDoc(true, L"Other");
    EXPECT_EQ(engine.GetScale(), scale) << "the running job's scale";
    EXPECT_FALSE(printer.Landscape()) << "the running job's orientation";
    EXPECT_EQ(printer.Title(), L"Plant - Overview");
    engine.EndDoc();
    ASSERT_EQ(printer.jobTitles.size(), 1u);
    EXPECT_EQ(printer.jobTitles[0], L"Plant - Overview");
  }
  // With a device, and an empty title that takes the current print-out's name.
  RecordingPrintTarget printer(210, 297, 600);
  // With a device vector, Print() sets a current device, and its description becomes the middle
  // part of the title.
  auto devices = t.Devices({t.first});
  RvpRecordingEngine engine(printer, t.s.Project(), devices.get(), {RvpKind(L"GPIO Configuration", 4)});
  // Kind 4 arrives in PrintIOTables, so both jobs open while the "GPIO Configuration" record is
  // current. The empty title falls back to that name; a given title replaces it.
  engine.onTables = [](RvpRecordingEngine& e) {
    e.BeginDoc(false, L"");
    e.EndDoc();
    e.BeginDoc(true, L"Named");
    e.EndDoc();
  };
  engine.Print();
  ASSERT_EQ(printer.jobTitles.size(), 2u);
  EXPECT_EQ(printer.jobTitles[0], L"Plant - " + RvpScope::Description(t.first) + L" - GPIO Configuration");
  EXPECT_EQ(printer.jobTitles[1], L"Plant - " + RvpScope::Description(t.first) + L" - Named");
  // Both jobs were closed by EndDoc, so the engine has nothing left to abort.
  EXPECT_EQ(printer.aborts, 0);
}

// ---------------------------------------------------------------------------------------------
// Dispatch.

TEST(ReviewPrintoutDispatch, DeviceRunGoesDeviceByDeviceInListOrderAndSkipsOtherKinds) {
  RvpScope t;
  // The matrix belongs to the second device, which is also put first in the run below. The first
  // device must then skip kind 12.
  t.UseMatrixDevice(t.second);
  t.AddMembers(2);
  std::vector<TPrintoutDef> list;
  // Kinds 5, 10, 11, 13, 100, 0 and -1 are scattered among the others and must leave no event.
  // Kind 12 sits between 2 and 3, so its job shows up as a step in the job counts.
  for (int kind : {1, 5, 2, 12, 3, 4, 6, 7, 8, 9, 10, 11, 13, 100, 0, -1})
    list.push_back(RvpKind(L"K", kind));
  RecordingPrintTarget printer(210, 297, 600);
  auto devices = t.Devices({t.second, t.first});  // the list's order, not the project's
  RvpRecordingEngine engine(printer, t.s.Project(), devices.get(), list);
  engine.Print();
  std::vector<RvpEvent> expected;
  for (Mpd_ns::IBaseDevice* device : {t.second, t.first}) {
    // The matrix job comes after kind 2 of the matrix device (the list's first device).
    const std::size_t jobsBefore = device == t.second ? 0 : 1;
    // One for both devices: the second device's matrix is printed before its kind 3, and the first
    // device adds no job of its own.
    const std::size_t jobsBefore3 = 1;
    expected.push_back({L"tables", device, 1, jobsBefore, nullptr});
    expected.push_back({L"tables", device, 2, jobsBefore, nullptr});
    expected.push_back({L"tables", device, 3, jobsBefore3, nullptr});
    expected.push_back({L"tables", device, 4, jobsBefore3, nullptr});
    expected.push_back({L"overview", device, 6, jobsBefore3, nullptr});
    expected.push_back({L"modules", device, 7, jobsBefore3, nullptr});
    expected.push_back({L"labels", device, 8, jobsBefore3, nullptr});
    expected.push_back({L"pins", device, 9, jobsBefore3, nullptr});
  }
  // Stops on a size mismatch, since the loop indexes both vectors.
  ASSERT_EQ(engine.events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(engine.events[i].what, expected[i].what);
    EXPECT_EQ(engine.events[i].device, expected[i].device);
    EXPECT_EQ(engine.events[i].kind, expected[i].kind);
    EXPECT_EQ(engine.events[i].jobs, expected[i].jobs) << "the matrix between kinds 2 and 3 of the matrix device";
  }
  ASSERT_EQ(printer.jobTitles.size(), 1u) << "kind 12 for the matrix device only";
  EXPECT_EQ(printer.jobTitles[0], L"Plant - " + RvpScope::Description(t.second) + L" - Talkback Matrix");
  EXPECT_EQ(engine.CurrentDevice(), t.first) << "the last device stays current";
  ASSERT_NE(engine.CurrentPrintout(), nullptr);
  // The last record has kind -1 and prints nothing, which shows that a record becomes current even
  // when its kind is skipped.
  EXPECT_EQ(engine.CurrentPrintout()->kind, -1) << "the last record stays current";
  EXPECT_FALSE(printer.Printing());
}

// The same record does print when the engine has no device vector, so what is checked here is the
// choice between the two forms of Print().
TEST(ReviewPrintoutDispatch, TestPageKindIsNotPrintedInARunWithDevices) {
  RvpScope t;
  RecordingPrintTarget printer(210, 297, 600);
  auto devices = t.Devices({t.first});
  RvpRecordingEngine engine(printer, t.s.Project(), devices.get(), {kRvpTestPage});
  engine.Print();
  EXPECT_TRUE(printer.jobTitles.empty()) << "kind 200 runs in the device run without devices only";
}

// The record list places the matrix between kinds 10 and 11, with kinds 1, 6 and 200 around them
// that must be skipped.
TEST(ReviewPrintoutDispatch, SingleModuleRunKnowsTenElevenTwelveOnly) {
  RvpScope t;
  t.UseMatrixDevice(t.first);  // not the module's device: the single-module run does not test it
  t.AddMembers(3);
  Mpd_ns::IIOUnit* module = t.second->GetIOUnit(21);
  ASSERT_NE(module, nullptr);
  RecordingPrintTarget printer(210, 297, 600);
  RvpRecordingEngine engine(
      printer, t.s.Project(),
      {RvpKind(L"DSP Core", 1), RvpKind(L"Modul", 10), kRvpMatrix, RvpKind(L"Keys", 11), RvpKind(L"Layout", 6),
       RvpKind(L"Test", 200)});
  engine.PrintSingleModule(module);
  ASSERT_EQ(engine.events.size(), 2u);
  // No job yet when kind 10 runs, and the device is the module's own although none was handed to
  // the engine.
  EXPECT_EQ(engine.events[0], (RvpEvent{L"module", t.second, 10, 0, module}));
  // The job count has risen to 1 because the matrix record stands between the two module records.
  EXPECT_EQ(engine.events[1], (RvpEvent{L"modulelabels", t.second, 11, 1, module}));
  ASSERT_EQ(printer.jobTitles.size(), 1u) << "the matrix only; kinds 1, 6 and 200 skipped";
  EXPECT_EQ(printer.jobTitles[0], L"Plant - " + RvpScope::Description(t.second) + L" - Talkback Matrix")
      << "the matrix keeps the current device that kind 10 set";
}

// With two devices a run that swallowed the error would leave two events; one event shows that the
// second device was never reached.
TEST(ReviewPrintoutDispatch, AFailingPrintoutPropagatesAndItsOpenJobIsAborted) {
  RvpScope t;
  RecordingPrintTarget printer(210, 297, 600);
  auto devices = t.Devices({t.first, t.second});
  RvpRecordingEngine engine(printer, t.s.Project(), devices.get(), {RvpKind(L"GPIO Configuration", 4)});
  engine.onTables = [](RvpRecordingEngine& e) {
    // Opens the job that the throw leaves unfinished, so the engine has something to abort.
    e.BeginDoc(false, L"");
    throw std::runtime_error("painter failed");
  };
  EXPECT_THROW(engine.Print(), std::runtime_error);
  EXPECT_EQ(engine.events.size(), 1u) << "the run stops at the failure";
  EXPECT_EQ(printer.aborts, 1);
  EXPECT_FALSE(printer.Printing());
}

// ---------------------------------------------------------------------------------------------
// Test page.

TEST(ReviewPrintoutTestPage, PortraitTitleLineAtFortyThirtyAndTheOffsetStaysLowered) {
  RvpScope t;
  RecordingPrintTarget printer(210, 297, 600);
  // Starts from landscape, so the portrait result has to come from the test page itself.
  printer.SetLandscape(true);
  // The record is listed twice to show that the lowering adds up within one run: offset 15 becomes
  // -105 for the first page and -225 for the second.
  TPrintout engine(printer, t.s.Project(), {kRvpTestPage, kRvpTestPage});
  engine.SetScaleOffset(15);
  engine.Print();
  EXPECT_FALSE(printer.Landscape()) << "portrait whatever the record says";
  EXPECT_EQ(engine.GetScaleOffset(), 15 - 240) << "lowered by 120 per test page, for the engine's life";
  ASSERT_EQ(printer.jobTitles.size(), 2u);
  EXPECT_EQ(printer.jobTitles[0], L"Plant - TestPage");
  EXPECT_EQ(printer.jobPageCounts, (std::vector<int>{1, 1}));
  const std::vector<PrintOp> texts = printer.Of('T');
  ASSERT_EQ(texts.size(), 2u);
  // The A4 width at 600 dpi, 210 * 600 / 25.4 = 4960.6 cut to 4960 pixels, over 2100 layout units.
  const double base = 4960.0 / 2100;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The offset is lowered before the page is drawn, so even the first page is smaller. For i = 0
    // the scale is 2.3619 * 0.895 = 2.1139, which puts the text at 84, 63 with height 73. For i =
    // 1 it is 2.3619 * 0.775 = 1.8305, giving 73, 54 and height 64.
    const double s = base * (1 + 0.001 * (15 - 120 * (i + 1)));
    EXPECT_EQ(texts[i].text, L"Plant - TestPage");
    EXPECT_EQ(texts[i].x1, static_cast<int>(40 * s));
    EXPECT_EQ(texts[i].y1, static_cast<int>(30 * s));
    EXPECT_EQ(texts[i].fontHeight, static_cast<int>(35 * s));
    EXPECT_EQ(texts[i].job, i);
  }
  EXPECT_FALSE(printer.Printing());
}

// DrawTitleLine takes the cursor by reference in layout units and moves y by 60, ready for the
// next line; x stays.
TEST(ReviewPrintoutTestPage, DrawTitleLineMovesTheCursorSixMillimetresDown) {
  RvpScope t;
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, t.s.Project(), {kRvpTestPage});
  engine.BeginDoc(false, L"Sheet");
  int x = 100, y = 250;
  engine.DrawTitleLine(x, y);
  engine.EndDoc();
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 310);
  ASSERT_EQ(printer.Of('T').size(), 1u);
  // Read after EndDoc: the engine keeps the scale of the job that has just ended.
  const double s = engine.GetScale();
  EXPECT_EQ(printer.Of('T')[0].text, L"Plant - Sheet");
  EXPECT_EQ(printer.Of('T')[0].x1, static_cast<int>(100 * s));
  // The text stands at the y from before the move: 250 * 2.3619 = 590.5, cut to pixel 590.
  EXPECT_EQ(printer.Of('T')[0].y1, static_cast<int>(250 * s));
}

// ---------------------------------------------------------------------------------------------
// Unit selection.

TEST(ReviewPrintoutUnits, SelectionByKeyOrderedByRankUnlistedTypesFirst) {
  RvpScope t;
  // Hall: core (185, unit 1), AIO8 (unit 10) and its console units; add more I/O units.
  ASSERT_NE(QrbTest::InsertSampleUnit(t.first, 1201, 12, L"dio"), nullptr);  // ORX_DIO8, rank 2
  // The units go in with ranks 2, 0, 1, 4, 3, so neither insertion order nor unit number would
  // pass for the sorted order.
  ASSERT_NE(QrbTest::InsertSampleUnit(t.first, 1102, 13, L"aio16"), nullptr);  // ORX_AIO16, rank 0
  ASSERT_NE(QrbTest::InsertSampleUnit(t.first, 1101, 14, L"aio8b"), nullptr);  // ORX_AIO8, rank 1
  ASSERT_NE(QrbTest::InsertSampleUnit(t.first, 1401, 15, L"stream"), nullptr);  // ORX_STREAM32, rank 4
  ASSERT_NE(QrbTest::InsertSampleUnit(t.first, 1301, 16, L"madi"), nullptr);  // ORX_MADI64, rank 3
  // The selected unit IDs by print-out name, with one inner list per call of the hook.
  std::map<std::wstring, std::vector<std::vector<std::uint32_t>>> seen;
  RecordingPrintTarget printer(210, 297, 600);
  auto devices = t.Devices({t.first});
  RvpRecordingEngine engine(printer, t.s.Project(), devices.get(),
                            {RvpKind(L"Audio", 2, L"PRINT_UNITS_AUDIO"), RvpKind(L"Net", 1, L"PRINT_UNITS_NETWORK"),
                             RvpKind(L"GPIO", 4, L"PRINT_UNITS_GPIO"), RvpKind(L"None", 3, L"NO_SUCH_KEY")});
  engine.onTables = [&](RvpRecordingEngine& e) {
    // Each selection replaces the one before. "None" runs last, after "GPIO" has selected three
    // units, and must still end up empty.
    e.SelectUnits(e.CurrentPrintout()->unitsKey);
    std::vector<std::uint32_t> ids;
    for (Mpd_ns::IIOUnit* unit : e.Units()) ids.push_back(unit->AsMPO()->AsBO()->GetID());
    seen[e.CurrentPrintout()->name].push_back(ids);
  };
  engine.Print();
  ASSERT_EQ(seen[L"Audio"].size(), 1u);
  const std::vector<std::uint32_t> audio = seen[L"Audio"][0];
  ASSERT_EQ(audio.size(), 4u);
  EXPECT_EQ(audio[0], 13u) << "AIO16 first";
  // Both units have rank 1, and no order between equal ranks is promised, so either is accepted.
  EXPECT_TRUE((audio[1] == 10u && audio[2] == 14u) || (audio[1] == 14u && audio[2] == 10u)) << "the two AIO8";
  EXPECT_EQ(audio[3], 12u) << "DIO8 last";
  // Rank -1 sorts before rank 4, so types that the rank list does not know come first instead of
  // being dropped.
  EXPECT_EQ(seen[L"Net"][0], (std::vector<std::uint32_t>{1, 15})) << "the unlisted core before STREAM32";
  const std::vector<std::uint32_t> gpio = seen[L"GPIO"][0];
  ASSERT_EQ(gpio.size(), 3u);
  EXPECT_EQ(gpio[0], 1u) << "the core's type is not in SortIOPrint";
  EXPECT_TRUE(seen[L"None"][0].empty()) << "a key without terms selects nothing";
  // SortIOPrint itself: unlisted -1, listed by place.
  Mixplan::SortIOPrint order;
  EXPECT_EQ(order.Rank(t.first->GetIOUnit(1)), -1);
  EXPECT_EQ(order.Rank(t.first->GetIOUnit(13)), 0);
  EXPECT_EQ(order.Rank(t.first->GetIOUnit(10)), 1);
  EXPECT_EQ(order.Rank(t.first->GetIOUnit(16)), 3);
  EXPECT_EQ(order.Rank(t.first->GetIOUnit(15)), 4);
  EXPECT_EQ(order.Rank(t.first->GetIOUnit(21)), -1) << "a fader module";
  // Selecting units is separate from printing and opens no job.
  EXPECT_TRUE(printer.jobTitles.empty());
}

// ---------------------------------------------------------------------------------------------
// Page frame.

TEST(ReviewPrintoutPageFrame, BorderTitleBlockTextsAndPunchMarkInBothOrientations) {
  RvpScope t;
  t.s.Project()->AsMPO()->AsPM()->SetPropertyText(L"LastEditor", L"Ed Miller");
  // Confirms that the property was really stored; otherwise the missing name would look like a
  // fault of the frame.
  ASSERT_EQ(t.s.Project()->AsMPO()->AsPM()->GetPropertyText(L"LastEditor", nullptr, L""), L"Ed Miller");
  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    // Margins are set so that page and paper differ: in portrait the page is 4960 - 180 = 4780
    // pixels wide. A frame measured from the paper would miss the expected edges.
    RvpMarginPrinter printer(210, 297, 600, 90, 110);
    auto devices = t.Devices({t.second});
    RvpRecordingEngine engine(printer, t.s.Project(), devices.get(), {RvpKind(L"GPIO Configuration", 4)});
    // A fixed clock makes the date row predictable. It has to be installed before the run, because
    // the frame is drawn inside Print().
    engine.SetClock([] { return RvpNoonOf(2026, 3, 7); });
    engine.onTables = [&](RvpRecordingEngine& e) {
      e.BeginDoc(landscape, L"");
      e.DrawPageFrame(L"GPIO Configuration");
      e.EndDoc();
    };
    engine.Print();
    // Read after the run, because width and height depend on the orientation the job has set.
    const Mixplan::TPrinterCaps caps = printer.Caps();
    const double s = engine.GetScale();
    const int PW = caps.horzRes, PH = caps.vertRes;
    // Cuts towards zero. The cut comes after the whole sum; cutting each part first could shift a
    // coordinate by a pixel.
    const auto T = [](double v) { return static_cast<int>(v); };
    // Measures from the right: k layout units to the left of the frame's right edge, which itself
    // lies 50 units inside the page. In portrait with a scale of 2.3619, x(0) is 4780 - 118.1, cut
    // to 4661, and x(950), the left edge of the title block, is 2418.
    const auto x = [&](int k) { return T(PW - (50 + k) * s); };
    // The same from the bottom, so y(0) is the frame's lower edge and y(150) the top of the title
    // block.
    const auto y = [&](int k) { return T(PH - (50 + k) * s); };
    ASSERT_EQ(printer.Of('R').size(), 1u);
    const PrintOp border = printer.Of('R')[0];
    // The side to be punched keeps 200 units free instead of 50: the left in portrait, the top in
    // landscape. In portrait the left edge is therefore at 472 pixels and the top at 118.
    EXPECT_EQ(border.x1, landscape ? T(50 * s) : T(200 * s)) << "the binding margin";
    EXPECT_EQ(border.y1, landscape ? T(200 * s) : T(50 * s));
    EXPECT_EQ(border.x2, T(PW - 50 * s)) << "from the page width, not the paper's";
    EXPECT_EQ(border.y2, T(PH - 50 * s));
    EXPECT_EQ(border.penWidth, 1);
    const std::vector<PrintOp> lines = printer.Of('L');
    // Seven lines of the title block and the punch mark; the border is a rectangle and is counted
    // above.
    EXPECT_EQ(lines.size(), 8u);
    EXPECT_TRUE(RvpHasLine(lines, x(950), y(0), x(950), y(150)));
    EXPECT_TRUE(RvpHasLine(lines, x(950), y(150), x(0), y(150)));
    EXPECT_TRUE(RvpHasLine(lines, x(470), y(150), x(470), y(0)));
    EXPECT_TRUE(RvpHasLine(lines, x(470), y(100), x(0), y(100)));
    EXPECT_TRUE(RvpHasLine(lines, x(950), y(50), x(0), y(50)));
    EXPECT_TRUE(RvpHasLine(lines, x(950), y(25), x(470), y(25)));
    EXPECT_TRUE(RvpHasLine(lines, x(710), y(25), x(710), y(50)));
    // The mark lies at the middle of the side with the wide margin and runs from 50 to 150 units,
    // so it ends before the border at 200.
    if (landscape)
      EXPECT_TRUE(RvpHasLine(lines, PW / 2, T(50 * s), PW / 2, T(150 * s))) << "punch mark at the top";
    else
      EXPECT_TRUE(RvpHasLine(lines, T(50 * s), PH / 2, T(150 * s), PH / 2)) << "punch mark on the left";
    for (const PrintOp& line : lines) EXPECT_EQ(line.penWidth, 1);

    struct Expect {
      std::wstring text;
      int x, y, height;
    };
    // The positions are 10 units right of a cell's left line and 5 to 10 units below its top line.
    // The small rows use height 18 and the large ones 35.
    const std::vector<Expect> texts = {
        {L"Name:   Ed Miller", x(940), y(45), T(18 * s)},
        {L"File:   Plant", x(940), y(20), T(18 * s)},
        {L"Date:   2026-03-07", x(700), y(45), T(18 * s)},
        {L"Plant", x(460), y(140), T(35 * s)},
        {RvpScope::Description(t.second), x(460), y(90), T(35 * s)},
        {L"GPIO Configuration", x(460), y(40), T(35 * s)},
    };
    for (const Expect& e : texts) {
      SCOPED_TRACE(Platform::ToUtf8(e.text));
      // Looks for the complete text, so the project row "Plant" is not confused with "File:
      // Plant".
      const std::vector<PrintOp> found = printer.Texts(e.text);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].x1, e.x);
      EXPECT_EQ(found[0].y1, e.y);
      EXPECT_EQ(found[0].fontHeight, e.height);
    }
  }
}

TEST(ReviewPrintoutPageFrame, AtPlusHundredTheBlockIsWiderAndAnEmptyEditorAndNoDeviceShowNothing) {
  RvpScope t;
  t.s.Project()->AsMPO()->AsPM()->SetPropertyText(L"LastEditor", L"");
  // Reads with the default "x": getting an empty text back proves that the property exists and is
  // empty, not that it is missing.
  ASSERT_EQ(t.s.Project()->AsMPO()->AsPM()->GetPropertyText(L"LastEditor", nullptr, L"x"), L"");
  RecordingPrintTarget printer(210, 297, 600);
  TPrintout engine(printer, t.s.Project(), {kRvpMatrix});
  // The scale becomes 2.3619 * 1.1 = 2.5981, so the block grows to the left while its right margin
  // widens as well.
  engine.SetScaleOffset(100);
  engine.BeginDoc(false, L"Frame");
  engine.DrawPageFrame(L"Heading");
  engine.EndDoc();
  const double s = engine.GetScale();
  const int PW = printer.Caps().horzRes;
  const std::vector<PrintOp> lines = printer.Of('L');
  // The block's top edge runs from x(950) to x(0).
  const int left = static_cast<int>(PW - 1000 * s), right = static_cast<int>(PW - 50 * s);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const PrintOp& l) { return l.x1 == left && l.x2 == right; }));
  // The block runs from pixel 2361 to 4830, and 2469 * 25.4 / 600 = 104.5 mm. That is 95 mm
  // enlarged by a tenth.
  EXPECT_NEAR((right - left) * 25.4 / 600, 104.5, 0.1);
  EXPECT_NEAR((printer.Caps().physicalWidth - right) * 25.4 / 600, 5.5, 0.1);
  EXPECT_EQ(printer.Texts(L"Name:   ").size(), 1u) << "nothing after the label";
  // Without a current device the device row is empty: no text other than the known ones.
  const std::vector<PrintOp> texts = printer.Of('T');
  // Checks all texts against a list of allowed ones, so a device name turning up at any position
  // fails. The date is compared by its label, because the clock is not fixed here.
  for (const PrintOp& text : texts) {
    const bool known = text.text.empty() || text.text == L"Name:   " || text.text == L"File:   Plant" ||
                       text.text.rfind(L"Date:   ", 0) == 0 || text.text == L"Plant" || text.text == L"Heading";
    EXPECT_TRUE(known) << Platform::ToUtf8(text.text);
  }
}

// ---------------------------------------------------------------------------------------------
// Talkback matrix.

TEST(ReviewPrintoutMatrix, CellFlagsShowAllowPrioAndListAtTheirPlaces) {
  RvpScope t;
  t.UseMatrixDevice(t.first);
  t.AddMembers(6);
  // One matrix entry with the texts expected for it; row and column count members from 0.
  struct Cell {
    std::uint32_t row, column;
    std::uint8_t flags;
    const wchar_t* allow;  // null: an empty cell
    bool prio, list;
  };
  // As these cases expect it, the low six bits decide whether there is a connection: 0 leaves the
  // cell empty, exactly 1 gives "ALLOW (!)", and another value such as 0x3F gives plain "ALLOW".
  // Bit 0x80 adds PRIO, and bit 0x40 removes LIST. 0x80, 0xC0 and 0x40 have no low bits and so
  // print nothing, PRIO included.
  const Cell cells[] = {
      {0, 1, 0x01, L"ALLOW (!)", false, true}, {0, 2, 0x81, L"ALLOW (!)", true, true},
      {0, 3, 0xC1, L"ALLOW (!)", true, false}, {1, 0, 0x41, L"ALLOW (!)", false, false},
      {1, 2, 0x02, L"ALLOW", false, true},     {1, 3, 0x3F, L"ALLOW", false, true},
      {5, 5, 0xFE, L"ALLOW", true, false},     {2, 0, 0x80, nullptr, false, false},
      {2, 1, 0xC0, nullptr, false, false},     {2, 3, 0x40, nullptr, false, false},
  };
  for (const Cell& c : cells) t.SetCell(c.row, c.column, c.flags);
  RecordingPrintTarget printer(210, 297, 600);
  // Both devices are in the run, but one job is expected, because the matrix belongs to the first.
  auto devices = t.Devices({t.first, t.second});
  TPrintout engine(printer, t.s.Project(), devices.get(), {kRvpMatrix});
  engine.Print();
  ASSERT_EQ(printer.jobTitles.size(), 1u);
  ASSERT_EQ(printer.pages.size(), 1u);
  EXPECT_TRUE(printer.Landscape());
  const int M = t.System()->GetMaxMembers();
  // The cases reach row and column 5, which must lie within the printed grid.
  ASSERT_GE(M, 6);
  const double s = engine.GetScale();
  const int PW = printer.Caps().horzRes;
  // The page width less 50 units on either side is shared by M + 1 columns, one for the names and
  // one for each member. Rows have a fixed height of 30 units.
  const double w = (PW - 100 * s) / (M + 1), h = 30 * s;
  // Cut to whole pixels here, as 14 * 2.3619 = 33.07 becomes 33, because the second text line is
  // placed by this cut value.
  const int f = static_cast<int>(14 * s);
  const auto T = [](double v) { return static_cast<int>(v); };
  const auto X = [&](int i) { return 50 * s + i * w; };
  const auto Y = [&](int u) { return 200 * s + u * h; };
  int allows = 0, prios = 0, lists = 0;
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " 0x" << std::hex << int(c.flags));
    // One is added to row and column for the name headings, and 2 units keep the text off the grid
    // line. For row 0 this gives 232 * 2.3619 = 547.96, pixel 547.
    const int cx = T(2 * s + X(c.column + 1)), cy = T(2 * s + Y(c.row + 1));
    const auto at = [&](const std::wstring& text, int px, int py) {
      for (const PrintOp& op : printer.Texts(text))
        if (op.x1 == px && op.y1 == py) return true;
      return false;
    };
    if (c.allow) {
      ++allows;
      ASSERT_TRUE(at(c.allow, cx, cy));
      for (const PrintOp& op : printer.Texts(c.allow))
        if (op.x1 == cx && op.y1 == cy) {
          EXPECT_TRUE(op.bold);
          EXPECT_EQ(op.fontHeight, f);
        }
    } else {
      EXPECT_FALSE(at(L"ALLOW", cx, cy) || at(L"ALLOW (!)", cx, cy));
    }
    // The second text line of the cell, one font height lower. For row 0: 33 + 547.96, pixel 580.
    const int line2 = T(f + 2 * s + Y(c.row + 1));
    EXPECT_EQ(at(L"PRIO", cx, line2), c.prio);
    // LIST starts half a column to the right, so PRIO and LIST can share the line.
    EXPECT_EQ(at(L"LIST", T(2 * s + X(c.column + 1) + w / 2), line2), c.list);
    // The flags count as 0 or 1. Over the table this makes 3 PRIO and 4 LIST, next to 7 cells with
    // ALLOW.
    prios += c.prio, lists += c.list;
    for (const PrintOp& op : printer.Texts(L"PRIO")) EXPECT_FALSE(op.bold);
  }
  // The loop above looks at the listed cells; the totals here also catch text printed in a cell
  // that is not in the table.
  EXPECT_EQ(static_cast<int>(printer.Texts(L"ALLOW").size() + printer.Texts(L"ALLOW (!)").size()), allows)
      << "no text in cells without a connection";
  EXPECT_EQ(static_cast<int>(printer.Texts(L"PRIO").size()), prios);
  EXPECT_EQ(static_cast<int>(printer.Texts(L"LIST").size()), lists);
  // Member names along row 0 and down column 0.
  for (int i = 1; i <= 6; ++i) {
    const std::vector<PrintOp> names = printer.Texts(L"M" + std::to_wstring(i));
    ASSERT_EQ(names.size(), 2u) << i;
    bool top = false, left = false;
    for (const PrintOp& n : names) {
      top |= n.x1 == T(2 * s + X(i)) && n.y1 == T(202 * s);
      left |= n.x1 == T(52 * s) && n.y1 == T(2 * s + Y(i));
    }
    EXPECT_TRUE(top && left) << i;
  }
  // Horizontal grid lines: M + 1, every fifth three pixels wide.
  std::vector<PrintOp> rows;
  // The full width from margin to margin picks out the grid's own lines; lines of the title block
  // start further right.
  for (const PrintOp& l : printer.Of('L'))
    if (l.y1 == l.y2 && l.x1 == T(50 * s) && l.x2 == T(PW - 50 * s)) rows.push_back(l);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(M + 1));
  for (int u = 0; u <= M; ++u) {
    EXPECT_EQ(rows[u].y1, T(Y(u)));
    EXPECT_EQ(rows[u].penWidth, u % 5 == 0 ? 3 : 1) << u;
  }
  // Vertical lines: every fifth three pixels wide.
  for (const PrintOp& l : printer.Of('L'))
    if (l.x1 == l.x2 && l.y1 == T(200 * s)) {
      // Gets the column back from the pixel. Rounding is needed because the x was cut to a whole
      // pixel, and plain truncation could land on the column before.
      const int i = static_cast<int>(std::lround((l.x1 - 50 * s) / w));
      EXPECT_EQ(l.penWidth, i % 5 == 0 ? 3 : 1) << i;
      // The vertical lines span the heading row and M member rows.
      EXPECT_EQ(l.y2, T((M + 1) * h + 200 * s));
    }
}

TEST(ReviewPrintoutMatrix, MoreMembersThanTheMatrixSizeAreAllPrintedAboveTheTitleBlock) {
  RvpScope t;
  t.UseMatrixDevice(t.first);
  const int M = t.System()->GetMaxMembers();
  ASSERT_GT(M, 0);
  // Three more than the system's own maximum, so a grid sized by that maximum alone would leave
  // members out.
  const int N = M + 3;
  t.AddMembers(N);
  // The case makes sense only if the model accepted all the members, so it is skipped and not
  // failed when the model stops earlier.
  if (static_cast<int>(t.Matrix()->Members().Size()) != N)
    GTEST_SKIP() << "the model holds no more than " << t.Matrix()->Members().Size() << " members";
  // Marks the very last cell, which would be lost first if rows or columns were cut off.
  t.SetCell(N - 1, N - 1, 0x01);
  RecordingPrintTarget printer(210, 297, 600);
  auto devices = t.Devices({t.first});
  TPrintout engine(printer, t.s.Project(), devices.get(), {kRvpMatrix});
  engine.Print();
  ASSERT_EQ(printer.pages.size(), 1u);
  for (int i = 1; i <= N; ++i) EXPECT_EQ(printer.Texts(L"M" + std::to_wstring(i)).size(), 2u) << i;
  EXPECT_EQ(printer.Texts(L"ALLOW (!)").size(), 1u) << "the last member's cell";
  const double s = engine.GetScale();
  const Mixplan::TPrinterCaps caps = printer.Caps();
  for (const PrintOp& op : printer.ops) {
    // The page border is a rectangle that encloses the title block and would break the limit
    // below.
    if (op.kind == 'R') continue;
    // The block with its margin takes the last 1000 by 200 units of the page, 950 + 50 wide and
    // 150 + 50 high. What starts there belongs to the frame and is left out.
    const bool inBlock = op.x1 >= static_cast<int>(caps.horzRes - 1000 * s) &&
                         op.y1 >= static_cast<int>(caps.vertRes - 200 * s);
    if (inBlock) continue;
    // Uses the lower end of each drawing step, so a vertical grid line that runs into the block's
    // band is caught too.
    EXPECT_LE(std::max(op.y1, op.y2), static_cast<int>(caps.vertRes - 200 * s))
        << "above the title block: " << op.kind << " " << Platform::ToUtf8(op.text);
    EXPECT_LE(std::max(op.x1, op.x2), caps.horzRes);
  }
}

// ---------------------------------------------------------------------------------------------
// The catalogue.

TEST(ReviewPrintoutCatalogue, EntriesWithKindLandscapeColumnsKeyAndFlagExactly) {
  struct Row {
    int depth;
    std::wstring name;
    int kind, landscape, columns;
    std::wstring key;
    int flag;
  };
  const std::vector<Row> expected = {
      {0, L"All Device Printouts", 2, 0, 0, L"", 0},
      {1, L"Core", 6, 0, 0, L"", 1},
      {2, L"Talkback Matrix", 12, 1, 0, L"", 0},
      {2, L"DSP Core", 1, 0, 3, L"PRINT_UNITS_NETWORK", 1},
      {2, L"Audio Configuration", 2, 0, 10, L"PRINT_UNITS_AUDIO", 1},
      {2, L"MADI/Interlink Configuration", 3, 0, 7, L"PRINT_UNITS_MADI", 1},
      {2, L"GPIO Configuration", 4, 0, 4, L"PRINT_UNITS_GPIO", 1},
      {2, L"I/O Module Pin Description", 9, 1, 0, L"PRINT_UNITS_PINS", 1},
      {1, L"Console", 3, 0, 0, L"", 1},
      {2, L"Consoles Layout Overview", 6, 1, 0, L"", 1},
      {2, L"Modules Layout", 7, 0, 0, L"", 0},
      {2, L"Key Labels", 8, 0, 0, L"", 0},
  };
  std::vector<Row> actual;
  // Walks the catalogue in depth-first order, the order in which the expected rows are written.
  std::function<void(const TPrintoutDef&, int)> walk = [&](const TPrintoutDef& e, int depth) {
    // Null pointers become "(null)", so a missing key does not pass for an empty one.
    actual.push_back({depth, e.name ? e.name : L"(null)", e.kind, e.landscape, e.columnCount,
                      e.unitsKey ? e.unitsKey : L"(null)", e.flag});
    // In a record with children, kind is the number of children and not a dispatch number. The
    // root has 2, "Core" 6 and "Console" 3, which with the root makes the 12 expected rows.
    if (e.children)
      for (int i = 0; i < e.kind; ++i) walk(e.children[i], depth + 1);
  };
  walk(Mixplan::PrintoutCatalogue(), 0);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(Platform::ToUtf8(expected[i].name));
    EXPECT_EQ(actual[i].depth, expected[i].depth);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].kind, expected[i].kind);
    EXPECT_EQ(actual[i].landscape, expected[i].landscape);
    EXPECT_EQ(actual[i].columns, expected[i].columns);
    EXPECT_EQ(actual[i].key, expected[i].key);
    EXPECT_EQ(actual[i].flag, expected[i].flag);
  }
  // Leaves carry no children; groups do.
  const TPrintoutDef& root = Mixplan::PrintoutCatalogue();
  ASSERT_NE(root.children, nullptr);
  EXPECT_EQ(root.children[0].children[0].children, nullptr);
  EXPECT_EQ(root.children[0].children[0].columns, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The running program.

namespace {

// Asked anew on each call, because File > New replaces the active project and a kept pointer would
// refer to the old one.
Mpd_ns::IMPProject* RvpProject(Mixplan::TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject();
}
Mpd_ns::IBaseDevice* RvpDevice(Mixplan::TMPMainForm& form, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(RvpProject(form)->GetNetDevices()->GetByIndex(index));
}
Mpd_ns::TTalkbackSystem* RvpSystem(Mixplan::TMPMainForm& form) {
  return dynamic_cast<Mpd_ns::TTalkbackSystem*>(RvpProject(form)->GetGlobalData()->GetTalkbackSystem());
}

// Searches below the parent, depth first, and returns the first node with exactly this text; the
// parent itself is not compared. Null means not found.
VTControls::PVirtualNode RvpFind(VTControls::TVTFilterableStringTree* tree, VTControls::PVirtualNode parent,
                                 const std::wstring& text) {
  for (auto& child : parent->Children) {
    if (tree->Text(child.get(), -1) == text) return child.get();
    if (VTControls::PVirtualNode found = RvpFind(tree, child.get(), text)) return found;
  }
  return nullptr;
}

// Sets the check state through the node model, so whatever the tree does on a change of state,
// such as ticking the children, happens as well. Accepts the null that RvpFind may return and
// fails the test on it.
void RvpTick(VTControls::TVTFilterableStringTree* tree, VTControls::PVirtualNode node) {
  ASSERT_NE(node, nullptr);
  tree->NodeModel()->setData(tree->IndexOf(node), Qt::Checked, Qt::CheckStateRole);
}

// Looks at each node's own flag and still descends into hidden nodes, so a visible child of a
// hidden parent is listed.
std::vector<std::wstring> RvpVisibleTexts(VTControls::TVTFilterableStringTree* tree) {
  std::vector<std::wstring> texts;
  std::function<void(VTControls::PVirtualNode)> walk = [&](VTControls::PVirtualNode node) {
    for (auto& child : node->Children) {
      if (child->Visible) texts.push_back(tree->Text(child.get(), -1));
      walk(child.get());
    }
  };
  walk(tree->RootNode());
  return texts;
}

// Project > "Print ..." from the menu; the check runs on the shown dialog and closes it.
void RvpPrintFromMenu(Mixplan::TMPMainForm& form, const std::function<void(Mixplan::TPrintoutDlg&)>& check) {
  // The menu text is compared without its "&", which marks the keyboard shortcut.
  QAction* print = nullptr;
  ASSERT_NE(form.ProjectMenu(), nullptr);
  for (QAction* action : form.ProjectMenu()->actions())
    if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Print ...")) print = action;
  ASSERT_NE(print, nullptr) << "Project > Print ...";
  ASSERT_TRUE(print->isEnabled());
  bool ran = false;
  // Queued before the action is triggered: trigger() returns once the dialog is closed, so the
  // check has to run from the dialog's event loop. Capturing the locals by reference works because
  // this function is still active then.
  QTimer::singleShot(0, &form, [&] {
    Mixplan::TPrintoutDlg* dialog = form.PrintoutDlg();
    // Leaves ran at false, so a dialog that did not open is reported at the end.
    if (!dialog || !dialog->isVisible()) return;
    ran = true;
    check(*dialog);
    // The check may leave the dialog open, on purpose or through a failed ASSERT. It has to be
    // closed here, or trigger() would not return.
    if (dialog->isVisible()) QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
  });
  print->trigger();
  EXPECT_TRUE(ran) << "the dialog showed";
}

// Installs a printer for the application and puts the former one back on leaving the scope, also
// when a test stops early.
struct RvpPrinterScope {
  explicit RvpPrinterScope(Mixplan::IPrintTarget* printer) : previous(Mixplan::SetApplicationPrinter(printer)) {}
  ~RvpPrinterScope() { Mixplan::SetApplicationPrinter(previous); }
  Mixplan::IPrintTarget* previous;
};

}  // namespace

TEST(ReviewPrintoutProgram, PrintFromTheProjectMenuPrintsTheMatrixOnceAndLeavesTheProjectUnmodified) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  RecordingPrintTarget printer(210, 297, 600, true, true);
  // Declared after the printer, so it is destroyed first and the application drops its pointer
  // before the printer goes away.
  RvpPrinterScope installed(&printer);
  const std::wstring file = Platform::FromUtf8(folders.File("review-print.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    RvpSystem(form)->SetPropertyUInt32(L"MatrixDeviceID", RvpDevice(form, 0)->AsMPO()->AsBO()->GetID());
    for (const wchar_t* name : {L"Director", L"Studio", L"Commentary"}) {
      auto* member = dynamic_cast<Mpd_ns::TTalkbackMember*>(RvpSystem(form)->Matrix()->Members().InsertNewObject(-1));
      ASSERT_NE(member, nullptr);
      member->SetLabel(name);
    }
    Mpd_ns::TTalkbackMatrix::TRow* row = RvpSystem(form)->Matrix()->Entries()[1];
    ASSERT_NE(row, nullptr);
    (*row)[2] = 0x81;
    form.TreeFrame()->Refresh();
    form.resize(1000, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The scripted file dialog takes its answer from this list, so the name must be there before
    // the action opens the dialog.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // The saved state is the starting point for the later check that printing leaves the project
    // unmodified.
    ASSERT_FALSE(form.App()->GetProjManager()->IsModified());
    const std::wstring first = RvpDevice(form, 0)->AsMPO()->GetDescriptionText();
    const std::wstring second = RvpDevice(form, 1)->AsMPO()->GetDescriptionText();

    RvpPrintFromMenu(form, [&](Mixplan::TPrintoutDlg& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
      EXPECT_EQ(dialog.Print->text(), QStringLiteral("&Print"));
      EXPECT_EQ(dialog.Cancel->text(), QStringLiteral("&Cancel"));
      EXPECT_EQ(dialog.PrinterSetup->text(), QStringLiteral("&Settings ..."));
      EXPECT_EQ(dialog.GBDevices->title(), QStringLiteral("Devices"));
      EXPECT_EQ(dialog.GBPrintouts->title(), QStringLiteral("Printouts"));
      EXPECT_EQ(dialog.GBPrinter->title(), QStringLiteral("Printer Settings"));
      EXPECT_EQ(dialog.SpedtPrinterScaleOfst->minimum(), -999);
      EXPECT_EQ(dialog.SpedtPrinterScaleOfst->maximum(), 1000);
      const std::vector<std::wstring> devices = RvpVisibleTexts(dialog.Devices);
      EXPECT_EQ(std::count(devices.begin(), devices.end(), first), 1);
      EXPECT_EQ(std::count(devices.begin(), devices.end(), second), 1);
      VTControls::PVirtualNode firstNode = RvpFind(dialog.Devices, dialog.Devices->RootNode(), first);
      ASSERT_NE(firstNode, nullptr);
      EXPECT_TRUE(firstNode->Children.empty()) << "devices have no children here";
      for (auto& leaf : dialog.Printouts->RootNode()->Children) EXPECT_FALSE(leaf->Disabled);
      // One tick on the top group must reach all the leaves: 6 under "Core" and 3 under "Console",
      // the 9 counted below.
      RvpTick(dialog.Printouts, dialog.Printouts->RootNode()->Children[0].get());
      // Ticked in reverse order, so that the order of CheckedDevices() can be seen to come from
      // the tree.
      RvpTick(dialog.Devices, RvpFind(dialog.Devices, dialog.Devices->RootNode(), second));
      RvpTick(dialog.Devices, firstNode);
      ASSERT_EQ(dialog.CheckedDevices().size(), 2u);
      EXPECT_EQ(dialog.CheckedDevices()[0], RvpDevice(form, 0)->AsMPO()->AsBO()) << "tree order";
      EXPECT_EQ(dialog.CheckedPrintouts().size(), 9u) << "every leaf of the catalogue";
      EXPECT_TRUE(dialog.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-print-dialog.png")));
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
      EXPECT_FALSE(dialog.isVisible()) << "printing closes the dialog";
    });
    EXPECT_TRUE(boxes.codes.empty());
    // The matrix once, for device 1, first; the devices' I/O tables follow in jobs of their own.
    ASSERT_GE(printer.jobTitles.size(), 1u);
    EXPECT_EQ(printer.jobTitles[0], RvpProject(form)->AsMPO()->GetLabel()->GetText() + L" - " + first +
                                        L" - Talkback Matrix");
    // Both devices are ticked, but the matrix belongs to one of them and must not be printed again
    // for the other.
    EXPECT_EQ(std::count_if(printer.jobTitles.begin(), printer.jobTitles.end(),
                            [](const std::wstring& title) { return title.find(L"Talkback Matrix") != std::wstring::npos; }),
              1);
    ASSERT_GE(printer.pages.size(), 1u);
    EXPECT_EQ(printer.jobPageCounts[0], 1);
    EXPECT_GT(printer.pages[0].width(), printer.pages[0].height()) << "landscape";
    // As many file rows as pages: each page carries the title block, including those of the I/O
    // tables.
    EXPECT_EQ(printer.Texts(L"File:   review-print.qp9").size(), printer.pages.size())
        << "the file name without its folder, on every page";
    EXPECT_EQ(printer.Texts(L"Director").size(), 2u);
    EXPECT_EQ(printer.Texts(L"ALLOW (!)").size(), 1u);
    EXPECT_TRUE(printer.pages[0].save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-print-matrix.png")));
    EXPECT_FALSE(form.App()->GetProjManager()->IsModified()) << "printing changes nothing";

    // Shown again: print-out ticks kept, device ticks gone; printing then asks for devices.
    boxes.Clear();
    // Printing with no device ticked brings up a message box and keeps the dialog open; the helper
    // then cancels it.
    RvpPrintFromMenu(form, [&](Mixplan::TPrintoutDlg& dialog) {
      EXPECT_TRUE(dialog.CheckedDevices().empty());
      EXPECT_EQ(dialog.CheckedPrintouts().size(), 9u);
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
      EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(boxes.codes.size(), 1u);
    // The same code is expected below together with the text "No devices selected."
    EXPECT_EQ(boxes.codes[0], 0xA002001Cu);

    // A new project without devices: only the project and its non-device children; ticking
    // the project still selects no device.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    ASSERT_EQ(RvpProject(form)->GetNetDevices()->Size(), 0u);
    boxes.Clear();
    // Emptied, so that the final check sees just the jobs of this attempt.
    printer.jobTitles.clear();
    RvpPrintFromMenu(form, [&](Mixplan::TPrintoutDlg& dialog) {
      // Guards the access to the first child on the next line.
      ASSERT_FALSE(dialog.Devices->RootNode()->Children.empty());
      RvpTick(dialog.Devices, dialog.Devices->RootNode()->Children[0].get());
      EXPECT_TRUE(dialog.CheckedDevices().empty());
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
      EXPECT_TRUE(dialog.isVisible());
    });
    // Must hold before the first code and text are read by index.
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0xA002001Cu);
    EXPECT_NE(boxes.texts[0].find(L"No devices selected."), std::wstring::npos);
    EXPECT_TRUE(printer.jobTitles.empty());
  });
  EXPECT_EQ(exitCode, 0);
}
