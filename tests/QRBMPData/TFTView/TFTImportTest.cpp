// The import of TFT views into a real device of the built-in sample database: the import
// control's table, the preset, the analysis's limits, the merge of views and container types
// and the repair of the references inside the imported views.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManagerTFT.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTImportExportControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "services/ParserEvaluator.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

// A namespace of its own: the test files are compiled together.
namespace tft_import_test {

using namespace Mpd_ns;
using Bo_ns::IBOBaseVector;

// Keeps the parser's expression evaluator set for one test and restores the earlier one
// afterwards. It stands before the sample device scope in the tests, so it outlives the devices.
struct TImportEvaluatorScope {
  TImportEvaluatorScope()
      : previous(Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator())) {}
  ~TImportEvaluatorScope() { Bo_ns::SetExpressionEvaluator(previous); }
  Bo_ns::IQRBExpressionEvaluator* previous;
};

// Gives null when the device's scheme is missing or of another class. AddView and AddType use the
// result unchecked, so they need a device that has a TFT scheme.
TTFTScheme* SchemeOf(IBaseDevice* device) {
  return dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
}

// Adds a view through the scheme and sets its type directly: the ID of a container type, or 255
// for a view outside any container. Null means that the scheme gave no view, which the tests
// assert against.
TTFTView* AddView(IBaseDevice* device, const wchar_t* label, std::uint8_t viewType) {
  auto* view = dynamic_cast<TTFTView*>(SchemeOf(device)->AddView());
  if (!view) return nullptr;
  view->SetLabel(label);
  view->SetPropertyUInt8(L"viewtype", viewType);
  return view;
}

// The size and label set here are what the tests vary to make types match or differ. With true as
// the last argument, repeated calls with the same size add separate types; the limit test and the
// two "Twin" types depend on that.
TTFTContainerType* AddType(IBaseDevice* device, std::uint8_t size, const wchar_t* label) {
  auto* type = dynamic_cast<TTFTContainerType*>(
      SchemeOf(device)->FindOrAddContainerType(size, TCIT_FADER, true));
  if (type) type->SetPropertyText(L"Label", label);
  return type;
}

// The source's TFT data in export data bound to the target, as the callers hand it over;
// `withData` may add to the export before its preset.
struct TImportRun {
  // The order matters. The source is collected and copied into the data bound to the target, then
  // withData adds its extras, and the preset comes last because it fills the control's table from
  // what the data holds at that moment. Objects added to the project after construction are
  // therefore not part of the export.
  TImportRun(IBaseDevice* source, IBaseDevice* target, int preset,
             const std::function<void(TTFTExportData&)>& withData = {})
      : exported(source), data(target) {
    exported.Collect();
    data.AsBO()->CopyFrom(exported.AsBO(), nullptr);
    if (withData) withData(data);
    data.Preset(preset, &control);
  }
  // Writes the number that belongs to the result into count. The import itself is left to the
  // tests, which call data.Import with the same control.
  std::int32_t Analyse() { return data.Analyse(&control, &count); }
  TTFTExportData exported;
  TTFTExportData data;
  TTFTImportExportControl control;
  // Starts at -1, a value the tests do not expect, so an analysis that leaves the count unwritten
  // is noticed.
  int count = -1;
};

// The start value 99 is none of the actions the tests expect, so a missing entry does not pass for
// a real one.
std::uint32_t ActionOf(TTFTImportExportControl& control, std::uint32_t kind, std::uint32_t id) {
  std::uint32_t action = 99;
  control.GetElem(kind, id, action);
  return action;
}

// Null can mean a missing entry as well as an entry without an object, as after an analysis. Tests
// that need to tell them apart also ask for the action.
IMPObject* ResultOf(TTFTImportExportControl& control, std::uint32_t kind, std::uint32_t id) {
  std::uint32_t action = 0;
  IMPObject* object = nullptr;
  control.GetResult(kind, id, action, object);
  return object;
}

// Drops whatever else was logged during the capture, so the line counts in the tests refer to the
// import alone.
std::vector<std::wstring> ImportLines(const std::vector<std::wstring>& lines) {
  std::vector<std::wstring> found;
  for (const std::wstring& line : lines)
    if (line.find(L"TFTImport::") != std::wstring::npos) found.push_back(line);
  return found;
}

// The steps run on one control and build on each other, so their order is part of the test. Kind
// and ID together form the key: view 5 and font 5 are two entries, while 0x10005 & 0xFFFF is 5
// again. SetElem answers true when it inserts or erases an entry and false, without a log line,
// when the entry exists and the action is not None.
TEST(TFTImportControl, ElementsAreKeyedByKindAndTheLowSixteenBitsOfTheirID) {
  TTFTImportExportControl control;
  EXPECT_EQ(control.GetMode(), TFT_MODE_ANALYSE);
  EXPECT_EQ(control.GetSelf(), &control);
  struct TStep {
    std::uint32_t kind, id, action;
    bool result;
    const wchar_t* logged;  // null: nothing logged
  };
  const TStep steps[] = {
      {TFT_REF_VIEW, 5, TFT_ACTION_IMPORT, true,
       L"TFTImport::SetElem/Insert ANALYSE Elem RefType(TFTView) RefID(5) processed(Import)"},
      {TFT_REF_VIEW, 5, TFT_ACTION_KEEP, false, nullptr},
      // Equal in the low 16 bits: the same entry.
      {TFT_REF_VIEW, 0x10005, TFT_ACTION_MERGE, false, nullptr},
      {TFT_REF_FONT, 5, TFT_ACTION_NONE, true,
       L"TFTImport::SetElem/Insert ANALYSE Elem RefType(Font) RefID(5) processed(None)"},
      {TFT_REF_VIEW, 5, TFT_ACTION_NONE, true,
       L"TFTImport::SetElem/Erase ANALYSE Elem RefType(TFTView) RefID(5) processed(None)"},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(Platform::ToUtf8(step.logged ? step.logged : L"silent"));
    bool result = false;
    const auto lines = ImportLines(QrbTest::CaptureLog(
        [&] { result = control.SetElem(step.kind, step.id, step.action); }));
    EXPECT_EQ(result, step.result);
    if (step.logged) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(step.logged), std::wstring::npos) << Platform::ToUtf8(lines[0]);
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
  std::uint32_t action = 0;
  // The last step erased view 5, while font 5 is still there and is found through 0x70005, whose
  // low 16 bits are 5.
  EXPECT_FALSE(control.GetElem(TFT_REF_VIEW, 5, action));
  EXPECT_TRUE(control.GetElem(TFT_REF_FONT, 0x70005, action));
  EXPECT_EQ(action, TFT_ACTION_NONE);

  // A result without an entry is logged all the same and changes nothing.
  control.SetMode(TFT_MODE_IMPORT);
  // Starts as true, so the false expected below must come from SetResult.
  bool stored = true;
  auto lines = ImportLines(QrbTest::CaptureLog(
      [&] { stored = control.SetResult(TFT_REF_PALETTE, 3, TFT_ACTION_IMPORT, nullptr); }));
  EXPECT_FALSE(stored);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(L"TFTImport::SetResult IMPORT Elem RefType(Palette) RefID(3) "
                          L"processed(Import) NewRefID(none)"),
            std::wstring::npos);
  IMPObject* object = nullptr;
  EXPECT_FALSE(control.GetResult(TFT_REF_PALETTE, 3, action, object));
  // With an entry present the result is stored and replaces the action: font 5 went in as None and
  // is counted as Merge afterwards.
  EXPECT_TRUE(control.SetResult(TFT_REF_FONT, 5, TFT_ACTION_MERGE, nullptr));
  EXPECT_TRUE(control.GetResult(TFT_REF_FONT, 5, action, object));
  EXPECT_EQ(action, TFT_ACTION_MERGE);
  EXPECT_EQ(control.CountElems(TFT_REF_FONT, TFT_ACTION_MERGE), 1u);
  EXPECT_EQ(control.CountElems(TFT_REF_VIEW, TFT_ACTION_MERGE), 0u);
}

// Checks the mapping from the analysis's number to message code and text. The codes do not rise
// with the results (8 gives 0xA1020050, 9 gives 0xA1020049), so they cannot be computed from them.
// Result 1 and the unlisted 11 share the general failure message.
TEST(TFTImportControl, EveryAnalysisResultHasItsMessageAndCode) {
  struct TCase {
    std::int32_t result;
    std::uint32_t code;
    const wchar_t* start;
  };
  const TCase cases[] = {
      {0, 0x8102001E, L"Operation done OK."},
      {2, 0xA1020036, L"Cannot import. The selected file provides too many views."},
      {3, 0xA102003A, L"Cannot import. The selected file contains too many button elements."},
      {4, 0xA102003B, L"Cannot import. The selected file contains too many encoder/"},
      {5, 0xA1020037, L"Cannot import. The selected file provides too many userdefined colors."},
      {6, 0xA1020038, L"Cannot import. The selected file provides too many picture resources."},
      {7, 0xA1020039, L"Cannot import. The selected file contains too much picture data."},
      {8, 0xA1020050, L"Cannot import. The selected file provides too many font defintions."},
      {9, 0xA1020049, L"Cannot import. The selected file contains too many color palettes."},
      {10, 0xA102004E, L"Cannot import. The selected file provides too many view types."},
      {1, 0xA102002C, L"The TFT Views could not be imported."},
      {11, 0xA102002C, L"The TFT Views could not be imported."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(ImportMessageCode(c.result), c.code);
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the given text.
    EXPECT_EQ(std::wstring(AnalyseResultMessage(c.result)).rfind(c.start, 0), 0u);
  }
}

// Runs the presets 0, 1 and 2 over the same two devices and checks both the table entries and the
// order in which the kinds are registered. Preset 0 marks the view and its container type for
// import, 1 and 2 keep them; the palettes merge and the built-in type 255 is kept under all three.
TEST(TFTImport, PresetZeroImportsEveryViewAndTheOthersKeepThem) {
  TImportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* source = s.AddSampleDevice(L"Hall");
  TNetDevice* target = s.AddSampleDevice(L"Studio");
  TTFTContainerType* type = AddType(source, 1, L"Strip");
  ASSERT_NE(type, nullptr);
  TTFTView* view = AddView(source, L"Main", static_cast<std::uint8_t>(type->GetID()));
  ASSERT_NE(view, nullptr);
  IBOBaseVector* palettes = s.Project()->GetGlobalData()->GetColorPalettes();
  ASSERT_NE(palettes, nullptr);
  ASSERT_GT(palettes->Size(), 0u);
  struct TCase {
    int preset;
    std::uint32_t views;
  };
  for (const TCase c : {TCase{0, TFT_ACTION_IMPORT}, TCase{1, TFT_ACTION_KEEP},
                        TCase{2, TFT_ACTION_KEEP}}) {
    SCOPED_TRACE(c.preset);
    std::vector<std::wstring> lines;
    lines = ImportLines(QrbTest::CaptureLog([&] {
      // A fresh run per preset, built inside the capture because the constructor calls Preset,
      // whose log lines are examined below.
      TImportRun run(source, target, c.preset);
      EXPECT_EQ(ActionOf(run.control, TFT_REF_VIEW, view->GetID()), c.views);
      EXPECT_EQ(ActionOf(run.control, TFT_REF_CONTAINER_TYPE, type->GetID()), c.views);
      EXPECT_EQ(ActionOf(run.control, TFT_REF_CONTAINER_TYPE, 255), TFT_ACTION_KEEP);
      EXPECT_EQ(ActionOf(run.control, TFT_REF_PALETTE, palettes->GetByIndex(0)->GetID()),
                TFT_ACTION_MERGE);
    }));
    // Files (none here), palettes, views, container types, the built-in type, fonts.
    std::vector<std::wstring> kinds;
    for (const std::wstring& line : lines) {
      const std::size_t at = line.find(L"RefType(");
      // "RefType(" has 8 characters, so the name starts at at + 8 and ends before the next
      // bracket. In "RefType(Palette)" with at = 0 the bracket stands at 15, which leaves 15 - 0 -
      // 8 = 7 characters.
      const std::wstring kind = line.substr(at + 8, line.find(L')', at) - at - 8);
      // Runs of the same kind shrink to one item, so the list shows the order of the kinds
      // whatever the number of entries.
      if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
    }
    // Container types are logged under the kind name None, and the built-in type follows them
    // directly, so both fall into one item.
    std::vector<std::wstring> expected = {L"Palette", L"TFTView", L"None"};
    // The fonts belong to the project; without one there is no font line to expect.
    if (s.Project()->GetGlobalData()->GetFonts()->Size() != 0) expected.push_back(L"Font");
    EXPECT_EQ(kinds, expected);
  }
  // A preset of another kind registers nothing.
  TImportRun other(source, target, 5);
  EXPECT_EQ(other.control.GetData()->elems.size(), 0u);
}

// The blocks share one target that fills up as the test goes on, so they cannot be reordered.
// Results go from 0 over 10 and 2 to 3 as further limits are passed, which shows which failure
// takes precedence when several apply.
TEST(TFTImport, TheAnalysisChecksTheLimitsInItsOrderAndCreatesNothing) {
  TImportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* source = s.AddSampleDevice(L"Hall");
  TNetDevice* target = s.AddSampleDevice(L"Studio");
  TTFTContainerType* type = AddType(source, 1, L"Strip");
  ASSERT_NE(type, nullptr);
  for (const wchar_t* label : {L"One", L"Two"}) {
    TTFTView* view = AddView(source, label, static_cast<std::uint8_t>(type->GetID()));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1), nullptr);
  }
  // The view limit is read from the target's constants and not fixed in the test. It must be above
  // 2, or the two views of the export alone would reach it.
  const std::uint32_t maxViews =
      static_cast<std::uint32_t>(target->GetConst(L"RESOURCE.MAX_TFT_VIEWS"));
  ASSERT_GT(maxViews, 2u);

  {
    // Nothing against a limit: 0, and the pass creates nothing.
    TImportRun run(source, target, 0);
    // The palettes are project-wide, so their number is taken before the analysis to show that it
    // adds none.
    const std::uint32_t palettes = s.Project()->GetGlobalData()->GetColorPalettes()->Size();
    EXPECT_EQ(run.Analyse(), 0);
    EXPECT_EQ(run.count, 0);
    EXPECT_EQ(SchemeOf(target)->GetViews()->Size(), 0u);
    EXPECT_EQ(SchemeOf(target)->GetContainerTypes()->Size(), 0u);
    EXPECT_EQ(s.Project()->GetGlobalData()->GetColorPalettes()->Size(), palettes);
    EXPECT_EQ(run.control.CountElems(TFT_REF_VIEW, TFT_ACTION_IMPORT), 2u);
    // The two buttons, one per view, are what the analysis registers as logic blocks.
    EXPECT_EQ(run.control.CountElems(TFT_REF_LOGIC, TFT_ACTION_IMPORT), 2u);
  }
  // The target's container types up to the limit with the one imported type, and past it.
  for (std::uint32_t i = 0; i < 199; ++i) ASSERT_NE(AddType(target, 2, L"Full"), nullptr);
  {
    TImportRun run(source, target, 0);
    EXPECT_EQ(run.Analyse(), 0);
  }
  // Now 200 + 1 = 201 types would be needed, so the result is 10 and the count is the excess of 1.
  ASSERT_NE(AddType(target, 2, L"Full"), nullptr);
  {
    TImportRun run(source, target, 0);
    EXPECT_EQ(run.Analyse(), 10);
    EXPECT_EQ(run.count, 1);
  }
  // The target's views at their maximum: 2 with the number of views to import; it replaces the
  // container types' failure, which then no longer runs.
  for (std::uint32_t i = 0; i < maxViews; ++i) ASSERT_NE(AddView(target, L"Own", 255), nullptr);
  {
    TImportRun run(source, target, 0);
    EXPECT_EQ(run.Analyse(), 2);
    EXPECT_EQ(run.count, 2);
  }
  // Too many views and too many buttons at once: the button check runs after and wins.
  {
    TImportRun run(source, target, 0);
    IAllocProvider* allocation = target->GetAllocProvider();
    ASSERT_NE(allocation, nullptr);
    // Two more entries than the highest logic address, in addition to those of the two real
    // buttons, so the blocks cannot fit whatever the device's maximum is.
    const auto blocks = static_cast<std::uint32_t>(allocation->GetMaxLogicAddress()) + 2;
    for (std::uint32_t i = 0; i < blocks; ++i)
      run.control.SetElem(TFT_REF_LOGIC, 0x4000 + i, TFT_ACTION_IMPORT);
    EXPECT_EQ(run.Analyse(), 3);
    // For too many buttons the count is 0; the 2 from the view check does not remain.
    EXPECT_EQ(run.count, 0);
  }
}

// A picture file of exactly `size` bytes whose bytes differ for each `mark`: a PNG header, the
// mark, then zeros.
bool AddPicture(IMPFileManager* files, std::uint32_t mark, std::size_t size) {
  // The length is given explicitly because the literal contains zero bytes, at which a plain
  // conversion would stop: 8 bytes of signature, 4 of length, 4 of chunk name and 13 of header
  // data make 29.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08\x08\x06\0\0\0", 29);
  bytes += std::string("\x12\x34\x56\x78", 4) + "IDAT";
  // Writes the mark high byte first: 1000 is 0x3E8 and gives 00 00 03 E8.
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((mark >> shift) & 0xFF);
  // Pads with zeros to the requested size, which lets the byte limit be tested to the exact byte.
  bytes.resize(size, '\0');
  Platform::MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  TMPFileRessourceInfo* item = nullptr;
  return files && files->AddFileFromStream(Platform::FormatW(L"p%u.png", mark), &stream, item, 0);
}

// Null when the project or its extra data is missing; AddPicture accepts that null and answers
// false.
IMPFileManager* ProjectFiles(IMPProject* project) {
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  return extra ? extra->GetFileManager() : nullptr;
}

// Two exports differ by one file around the limit. The project's 60 files and 10 new ones make 70
// and pass; with 11 the total is 71, giving result 6 and an excess of 1. The 5 shared files merge
// and do not count twice.
TEST(TFTImport, FilesOfTheExportThatTheProjectLacksCountAgainstSeventy) {
  TImportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* source = s.AddSampleDevice(L"Hall");
  TNetDevice* target = s.AddSampleDevice(L"Studio");
  IMPFileManager* own = ProjectFiles(s.Project());
  ASSERT_NE(own, nullptr);
  // The export carries 5 of the project's files, which merge, and 10 or 11 of its own; the
  // project has 60 by the analysis (an export holds at most 70 files itself).
  for (std::uint32_t mark = 1; mark <= 5; ++mark) ASSERT_TRUE(AddPicture(own, mark, 64));
  auto withOwnFiles = [](std::uint32_t count) {
    // The count is captured by value because the returned function runs after this call has ended.
    return [count](TTFTExportData& data) {
      // Marks from 1000 on stay clear of the project's 1 to 60, so these files match none of the
      // project's and are marked for import.
      for (std::uint32_t mark = 1000; mark < 1000 + count; ++mark)
        ASSERT_TRUE(AddPicture(data.GetFiles(), mark, 64));
    };
  };
  TImportRun fits(source, target, 0, withOwnFiles(10));
  TImportRun over(source, target, 0, withOwnFiles(11));
  // Added after both runs have taken their copies, so the exports still hold 5 project files while
  // the analysis finds 60 in the project.
  for (std::uint32_t mark = 6; mark <= 60; ++mark) ASSERT_TRUE(AddPicture(own, mark, 64));
  EXPECT_EQ(fits.Analyse(), 0);
  EXPECT_EQ(fits.count, 0);
  EXPECT_EQ(over.Analyse(), 6);
  EXPECT_EQ(over.count, 1);
  // The table still shows what each run would import, also for the one that was refused.
  EXPECT_EQ(fits.control.CountElems(TFT_REF_FILE, TFT_ACTION_IMPORT), 10u);
  EXPECT_EQ(over.control.CountElems(TFT_REF_FILE, TFT_ACTION_IMPORT), 11u);
  EXPECT_EQ(over.control.CountElems(TFT_REF_FILE, TFT_ACTION_MERGE), 5u);
  // The analysis copies no file.
  EXPECT_EQ(dynamic_cast<TMPFileManager*>(own)->GetFileCount(), 60u);
}

// The project holds 40 MiB. One export brings 30 MiB, which reaches the limit exactly and passes;
// the other brings one byte more and gives 7 with a count of 0. The marks 1, 2 and 3 keep the
// files different, so none merges and drops out of the sum.
TEST(TFTImport, TheExportsAndTheProjectsPictureBytesPassUpToSeventyMebibytes) {
  TImportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* source = s.AddSampleDevice(L"Hall");
  TNetDevice* target = s.AddSampleDevice(L"Studio");
  // 70 * 1024 * 1024 bytes.
  constexpr std::size_t kLimit = 73400320;
  constexpr std::size_t kProjectBytes = 40 * 1024 * 1024;
  // The project's file comes after the export is taken, so the export does not carry it too.
  TImportRun equal(source, target, 0, [&](TTFTExportData& data) {
    ASSERT_TRUE(AddPicture(data.GetFiles(), 1, kLimit - kProjectBytes));
  });
  TImportRun over(source, target, 0, [&](TTFTExportData& data) {
    ASSERT_TRUE(AddPicture(data.GetFiles(), 2, kLimit - kProjectBytes + 1));
  });
  ASSERT_TRUE(AddPicture(ProjectFiles(s.Project()), 3, kProjectBytes));
  EXPECT_EQ(equal.Analyse(), 0);
  EXPECT_EQ(over.Analyse(), 7);
  EXPECT_EQ(over.count, 0);
}

TEST(TFTImport, ResourceFilesAreCountedUpToSeventy) {
  TImportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* source = s.AddSampleDevice(L"Hall");
  TNetDevice* target = s.AddSampleDevice(L"Studio");
  // The files the areas would import stand in the table as the file area leaves them.
  for (const std::uint32_t files : {70u, 71u}) {
    TImportRun run(source, target, 0);
    // The entries have no files behind them, so this tests the counting alone: 70 passes, 71 gives
    // 6 with an excess of 1.
    for (std::uint32_t id = 1; id <= files; ++id)
      run.control.SetElem(TFT_REF_FILE, id, TFT_ACTION_IMPORT);
    EXPECT_EQ(run.Analyse(), files == 70 ? 0 : 6);
    EXPECT_EQ(run.count, files == 70 ? 0 : 1);
  }
}

// Covers three outcomes for a container type: no match in the target makes one new type shared by
// its views, exactly one match merges, and two matches are ambiguous and make a new type again. A
// view without a container comes along to show that it gets none.
TEST(TFTImport, ViewsOfOneSourceContainerShareOneNewContainer) {
  TImportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* source = s.AddSampleDevice(L"Hall");
  TNetDevice* target = s.AddSampleDevice(L"Studio");
  TTFTContainerType* strip = AddType(source, 1, L"Strip");
  TTFTContainerType* wide = AddType(source, 2, L"Wide");
  TTFTContainerType* twin = AddType(source, 3, L"Twin");
  ASSERT_TRUE(strip && wide && twin);
  TTFTView* first = AddView(source, L"First", static_cast<std::uint8_t>(strip->GetID()));
  TTFTView* second = AddView(source, L"Second", static_cast<std::uint8_t>(strip->GetID()));
  TTFTView* merged = AddView(source, L"Merged", static_cast<std::uint8_t>(wide->GetID()));
  TTFTView* doubled = AddView(source, L"Doubled", static_cast<std::uint8_t>(twin->GetID()));
  TTFTView* free = AddView(source, L"Free", 255);
  ASSERT_TRUE(first && second && merged && doubled && free);
  ASSERT_NE(free->AddControl(TFT_ELEM_PICTURE, TTFTRect{0, 0, 20, 20}, -1), nullptr);
  // Exactly one target type matches "Wide"; two match "Twin".
  TTFTContainerType* targetWide = AddType(target, 2, L"Wide");
  ASSERT_NE(targetWide, nullptr);
  ASSERT_NE(AddType(target, 3, L"Twin"), nullptr);
  ASSERT_NE(AddType(target, 3, L"Twin"), nullptr);
  // Taken after the target's own three types are added; with new ones for "Strip" and "Twin" the
  // import should end at 3 + 2 = 5.
  const std::uint32_t typesBefore = SchemeOf(target)->GetContainerTypes()->Size();

  TImportRun run(source, target, 0);
  // The analysis comes first on the same control, and the next check confirms that it has created
  // no view yet.
  ASSERT_EQ(run.Analyse(), 0);
  EXPECT_EQ(SchemeOf(target)->GetViews()->Size(), 0u);
  ASSERT_EQ(run.data.Import(&run.control), 0);

  // The control's table is the way from a source ID to the new object. A missing result stays null
  // through the cast and is caught by the assertion below.
  auto* firstNew = dynamic_cast<TTFTView*>(ResultOf(run.control, TFT_REF_VIEW, first->GetID()));
  auto* secondNew = dynamic_cast<TTFTView*>(ResultOf(run.control, TFT_REF_VIEW, second->GetID()));
  auto* mergedNew = dynamic_cast<TTFTView*>(ResultOf(run.control, TFT_REF_VIEW, merged->GetID()));
  auto* doubledNew =
      dynamic_cast<TTFTView*>(ResultOf(run.control, TFT_REF_VIEW, doubled->GetID()));
  auto* freeNew = dynamic_cast<TTFTView*>(ResultOf(run.control, TFT_REF_VIEW, free->GetID()));
  ASSERT_TRUE(firstNew && secondNew && mergedNew && doubledNew && freeNew);
  EXPECT_EQ(SchemeOf(target)->GetViews()->Size(), 5u);
  // One new container for "Strip", one for "Twin"; "Wide" merges.
  EXPECT_EQ(SchemeOf(target)->GetContainerTypes()->Size(), typesBefore + 2);
  ASSERT_NE(firstNew->GetContainerType(), nullptr);
  // Compares the pointers, so two separate containers with the same label would fail.
  EXPECT_EQ(firstNew->GetContainerType(), secondNew->GetContainerType());
  auto* made = dynamic_cast<TTFTContainerType*>(firstNew->GetContainerType());
  EXPECT_EQ(made->GetLabel()->GetText(), L"Strip");
  EXPECT_EQ(ResultOf(run.control, TFT_REF_CONTAINER_TYPE, strip->GetID()), made);
  EXPECT_EQ(mergedNew->GetContainerType(), targetWide);
  EXPECT_EQ(ActionOf(run.control, TFT_REF_CONTAINER_TYPE, wide->GetID()), TFT_ACTION_MERGE);
  EXPECT_EQ(ResultOf(run.control, TFT_REF_CONTAINER_TYPE, wide->GetID()), targetWide);
  auto* twinNew = dynamic_cast<TTFTContainerType*>(doubledNew->GetContainerType());
  ASSERT_NE(twinNew, nullptr);
  // Import and not Merge: with two equal candidates the import picks neither of them.
  EXPECT_EQ(ActionOf(run.control, TFT_REF_CONTAINER_TYPE, twin->GetID()), TFT_ACTION_IMPORT);
  EXPECT_EQ(twinNew->GetPropertyUInt8(L"Size"), 3);
  // The free view stays free, with its element and no temporary intention left.
  EXPECT_EQ(freeNew->GetViewType(), TFT_VIEWTYPE_NONE);
  EXPECT_EQ(freeNew->GetControls()->Size(), 1u);
  EXPECT_FALSE(freeNew->HasProperty(L"ViewTypeIntention_Tmp", false));
  EXPECT_EQ(freeNew->GetName(), L"Free");
  // The import must not leave the project's ID check switched off.
  EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
}

// Source and target are the same device, so old and new views stand side by side and a reference
// to the wrong one can be told by its ID. "Shown" points to the two others and "Kept" points back
// to "Shown", which covers references out of a new view and into it.
TEST(TFTImport, ReferencesInsideImportedViewsFollowTheirTargets) {
  TImportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  TTFTView* shown = AddView(device, L"Shown", 255);
  TTFTView* kept = AddView(device, L"Kept", 255);
  TTFTView* left = AddView(device, L"Left out", 255);
  ASSERT_TRUE(shown && kept && left);
  auto* toKept = dynamic_cast<TTFTControl*>(shown->AddControl(TFT_ELEM_CONTAINER, TTFTRect{0, 0, 40, 40}, -1));
  auto* toLeft = dynamic_cast<TTFTControl*>(shown->AddControl(TFT_ELEM_CONTAINER, TTFTRect{40, 0, 80, 40}, -1));
  auto* toShown = dynamic_cast<TTFTControl*>(kept->AddControl(TFT_ELEM_CONTAINER, TTFTRect{0, 0, 40, 40}, -1));
  ASSERT_TRUE(toKept && toLeft && toShown);
  toKept->SetPropertyUInt32(L"ViewID", kept->GetID());
  toLeft->SetPropertyUInt32(L"ViewID", left->GetID());
  toShown->SetPropertyUInt32(L"ViewID", shown->GetID());
  // Confirms that the property really takes the ID; otherwise the later check for a cleared
  // reference could pass for the wrong reason.
  ASSERT_EQ(toKept->GetPropertyUInt32(L"ViewID"), kept->GetID());

  // The same device imports its own views: "Shown" comes as new, "Kept" stays, "Left out" not.
  TImportRun run(device, device, 0);
  // Must come after the preset, which has marked the views for import.
  run.control.SetElem(TFT_REF_VIEW, kept->GetID(), TFT_ACTION_KEEP);
  // Two calls are needed: the first finds the preset's entry and erases it, the second finds none
  // and inserts one with the action None. The view is then listed as not imported.
  run.control.SetElem(TFT_REF_VIEW, left->GetID(), TFT_ACTION_NONE);
  run.control.SetElem(TFT_REF_VIEW, left->GetID(), TFT_ACTION_NONE);
  ASSERT_EQ(run.Analyse(), 0);
  std::vector<std::wstring> lines;
  // An ASSERT inside the lambda leaves the lambda alone, so the test goes on and the check of
  // shownNew below catches a failed import.
  lines = QrbTest::CaptureLog([&] { ASSERT_EQ(run.data.Import(&run.control), 0); });
  auto* shownNew = dynamic_cast<TTFTView*>(ResultOf(run.control, TFT_REF_VIEW, shown->GetID()));
  ASSERT_NE(shownNew, nullptr);
  ASSERT_NE(shownNew, shown);
  // For a kept view the result is the existing object itself, which is what references to it are
  // resolved to.
  EXPECT_EQ(ResultOf(run.control, TFT_REF_VIEW, kept->GetID()), kept);
  IBOBaseVector* elements = shownNew->GetControls();
  ASSERT_EQ(elements->Size(), 2u);
  // The elements keep their order in the copy: index 0 comes from toKept, index 1 from toLeft.
  auto* newToKept = dynamic_cast<TTFTControl*>(elements->GetByIndex(0));
  auto* newToLeft = dynamic_cast<TTFTControl*>(elements->GetByIndex(1));
  // The reference to the kept view stays, the one to the view left out is cleared.
  EXPECT_EQ(newToKept->GetPropertyUInt32(L"ViewID"), kept->GetID());
  EXPECT_EQ(newToLeft->GetPropertyUInt32(L"ViewID"), 0u);
  // The kept view is one of the import's views too: its reference follows the new view.
  EXPECT_EQ(toShown->GetPropertyUInt32(L"ViewID"), shownNew->GetID());
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"TFTImport::FixReferences Processing ItemIDs of Type TFT View"));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"cleared (referred view was not imported)"));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"untouched"));

  // The container elements' providers name the new view and element.
  for (std::uint32_t i = 0; i < elements->Size(); ++i) {
    auto* element = dynamic_cast<TTFTControl*>(elements->GetByIndex(i));
    auto* provider =
        dynamic_cast<Bo_ns::IItemIDProvider*>(element->GetPropertyObject(L"ContainerIDProvider"));
    ASSERT_NE(provider, nullptr);
    // The view's ID fills the high 16 bits and the element's the low ones: view 3 with element 2
    // gives 0x30002. A provider still naming the source view would differ in the high part.
    EXPECT_EQ(provider->GetID(), shownNew->GetID() << 16 | element->GetID());
  }
}

// Follows one button through both passes. The analysis enters its logic block by key without an
// object; the import makes the copy, gives it a block of its own, and stores the copy's key object
// under the old key.
TEST(TFTImport, AnImportedButtonTakesANewLogicBlockAndReportsItsKey) {
  TImportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  TTFTView* view = AddView(device, L"Keys", 255);
  ASSERT_NE(view, nullptr);
  auto* button =
      dynamic_cast<TTFTControl*>(view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1));
  ASSERT_NE(button, nullptr);
  auto* lpid = dynamic_cast<ILogicProviderID*>(button->GetPropertyObject(L"LPID"));
  ASSERT_NE(lpid, nullptr);
  const std::uint16_t oldAddress = lpid->GetFirstAddress();
  // The table's key is the first address with bit 0x2000 cleared, so an address of 0x2010 is
  // looked up as 0x0010.
  const std::uint32_t key = oldAddress & ~0x2000u;

  TImportRun run(device, device, 0);
  ASSERT_EQ(run.Analyse(), 0);
  // The analysis registers the button's block without an object.
  EXPECT_EQ(ActionOf(run.control, TFT_REF_LOGIC, key), TFT_ACTION_IMPORT);
  EXPECT_EQ(ResultOf(run.control, TFT_REF_LOGIC, key), nullptr);
  ASSERT_EQ(run.data.Import(&run.control), 0);
  auto* viewNew = dynamic_cast<TTFTView*>(ResultOf(run.control, TFT_REF_VIEW, view->GetID()));
  ASSERT_NE(viewNew, nullptr);
  auto* buttonNew = dynamic_cast<TTFTControl*>(viewNew->GetControls()->GetByIndex(0));
  ASSERT_NE(buttonNew, nullptr);
  auto* lpidNew = dynamic_cast<ILogicProviderID*>(buttonNew->GetPropertyObject(L"LPID"));
  ASSERT_NE(lpidNew, nullptr);
  // Both buttons live in one device now: the copy's block moved off the original's, and the
  // entry names the copy's key, through which the other buttons' sources are moved.
  EXPECT_NE(lpidNew->GetFirstAddress(), oldAddress);
  // The original must stay where it was; moving it would change a button that is not part of the
  // import.
  EXPECT_EQ(lpid->GetFirstAddress(), oldAddress);
  ASSERT_NE(buttonNew->GetKey(), nullptr);
  EXPECT_EQ(ResultOf(run.control, TFT_REF_LOGIC, key), buttonNew->GetKey()->AsMPO());
}

// Without a device both passes answer 1, the count is reset from 7 to 0, and the control's table
// stays empty. The refusal needs neither the evaluator nor a sample project.
TEST(TFTImport, ADeviceWithoutDataOrWithoutDeviceImportsNothing) {
  TTFTExportData data(nullptr);
  TTFTImportExportControl control;
  int count = 7;
  EXPECT_EQ(data.Analyse(&control, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(control.GetData()->elems.empty());
  EXPECT_EQ(data.Import(&control), 1);
}

}  // namespace tft_import_test
