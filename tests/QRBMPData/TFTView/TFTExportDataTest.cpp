// The TFT view export data of a real device of the built-in sample database: collected from the
// device, written to a ".qv9" file and read back with its five children, the file's block order,
// refused files and writes, and the update to the running hardware database after a load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/MPDataHWInfoIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "services/ParserEvaluator.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;
using Bo_ns::IBOBaseVector;
namespace fs = std::filesystem;

namespace {

// Installs the parser's expression evaluator globally and puts the earlier one back at scope end.
// The tests that use it declare it ahead of the sample device scope; since destructors run in
// reverse, the evaluator is still set while the devices are torn down.
struct TExportEvaluatorScope {
  TExportEvaluatorScope()
      : previous(Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator())) {}
  ~TExportEvaluatorScope() { Bo_ns::SetExpressionEvaluator(previous); }
  // Taken from the return value of the first SetExpressionEvaluator call. It is handed back and
  // not deleted here, so nested scopes unwind in order.
  Bo_ns::IQRBExpressionEvaluator* previous;
};

// A folder of its own per test, gone afterwards.
struct TExportFolder {
  // The process ID and the running test's name form the folder name, so test processes running
  // side by side do not share one. A leftover of the same name is removed first. This must run
  // inside a test, because current_test_info() is null outside one.
  TExportFolder() {
    path = fs::temp_directory_path() /
           ("tftexport-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TExportFolder() {
    std::error_code ec;
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the whole test program.
    fs::remove_all(path, ec);
  }
  // Builds a path and creates nothing, so a name may also point at a missing file or into a
  // missing subfolder.
  std::wstring File(const char* name) const { return Platform::FromUtf8((path / name).string()); }
  fs::path path;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which then fails the caller's comparison.
std::string ExportFileBytes(const std::wstring& name) {
  std::ifstream in(Platform::ToUtf8(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the device one container type and two views with a button and a picture each. A failed
// ASSERT returns from this helper alone, so callers have to check HasFatalFailure() before they go
// on.
void ExportFillScheme(IBaseDevice* device) {
  auto* scheme = dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  scheme->SetPropertyText(L"sun", L"Dom");
  ASSERT_NE(scheme->FindOrAddContainerType(1, TCIT_FADER, false), nullptr);
  for (const wchar_t* label : {L"Main", L"Meters"}) {
    auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
    ASSERT_NE(view, nullptr);
    view->SetLabel(label);
    ASSERT_NE(view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1), nullptr);
    ASSERT_NE(view->AddControl(TFT_ELEM_PICTURE, TTFTRect{0, 20, 30, 40}, -1), nullptr);
  }
}

// Flattens a scheme into text, so that one EXPECT_EQ compares two schemes and prints the
// difference. It covers the "sun" property, the container type IDs, and for the views their ID,
// name, type, and the kind and rectangle of their elements; anything else needs ExportSame.
std::wstring ExportSchemeRecord(ITFTScheme* scheme) {
  if (!scheme) return L"no scheme";
  auto* own = dynamic_cast<TTFTScheme*>(scheme);
  std::wstring text = own->GetPropertyText(L"sun", nullptr, L"?") + L"\n";
  IBOBaseVector* types = scheme->GetContainerTypes();
  for (std::uint32_t i = 0; i < types->Size(); ++i)
    text += Platform::FormatW(L"type %u\n", types->GetByIndex(i)->GetID());
  IBOBaseVector* views = scheme->GetViews();
  for (std::uint32_t i = 0; i < views->Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
    text += Platform::FormatW(L"view %u %s type %u:", view->GetID(), view->GetName().c_str(),
                              view->GetViewType());
    IBOBaseVector* controls = view->GetControls();
    for (std::uint32_t e = 0; e < controls->Size(); ++e) {
      auto* control = dynamic_cast<TTFTControl*>(controls->GetByIndex(e));
      const TTFTRect rect = control->GetRect(2);
      text += Platform::FormatW(L" %u@%d,%d,%d,%d", control->GetElemType(), rect.left, rect.top,
                                rect.right, rect.bottom);
    }
    text += L"\n";
  }
  return text;
}

// A missing child appears as 0 at its place, so the comparison with 2 to 6 shows which one is
// absent. The sequence follows the IDs and not the file, where the colors come before the views.
std::vector<std::uint32_t> ExportChildIDs(TTFTExportData& data) {
  return {data.GetHWInfo() ? data.GetHWInfo()->AsMPO()->AsBO()->GetID() : 0u,
          data.GetFiles() ? data.GetFiles()->AsMPO()->AsBO()->GetID() : 0u,
          data.GetViews() ? data.GetViews()->AsBO()->GetID() : 0u,
          data.GetColors() ? dynamic_cast<Bo_ns::IBlockObject*>(data.GetColors())->GetID() : 0u,
          data.GetFonts()->GetID()};
}

// A null on either side counts as different, so two missing children do not pass as equal.
bool ExportSame(Bo_ns::IBlockObject* a, Bo_ns::IBlockObject* b) {
  return a && b && a->IsEqualTo(b, nullptr);
}

std::uint32_t ExportHistoryCount(IMPProject* project) {
  Bo_ns::IBOBaseVector* items = project->GetHistoryItems();
  return items ? items->Size() : 0;
}

// Gives an empty string when there is no history, when it is empty, or when its last item is not
// an IMPObject.
std::wstring ExportLastHistory(IMPProject* project) {
  Bo_ns::IBOBaseVector* items = project->GetHistoryItems();
  auto* last = items && items->Size() ? dynamic_cast<IMPObject*>(items->GetByIndex(items->Size() - 1))
                                      : nullptr;
  return last ? last->AsPM()->GetPropertyText(L"Message", nullptr, L"") : std::wstring();
}

// Plays a disk that fills up halfway: the first half of the data reaches the path, then the write
// is reported as failed. Whoever saves through it has to cope with that partial file.
class TExportFailingTarget : public IMPSaveTarget {
 public:
  bool WriteDurable(const std::wstring& path, const std::uint8_t* data, std::size_t size,
                    std::wstring& errorText) override {
    // The stream is a temporary, so it is flushed and closed when this statement ends; the half
    // file is on disk before the failure is returned.
    std::ofstream(Platform::ToUtf8(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size / 2));
    errorText = L"No space left on device";
    return false;
  }
};

// An export data whose field description adds a warning to every write.
class TWarningExportData : public TTFTExportData {
 public:
  using TTFTExportData::TTFTExportData;
  // The base class describes its fields first, so the written content stays the same. The
  // direction check keeps the warning out of loading.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    TTFTExportData::DoIOObject(filter);
    if (filter->GetDirection() == Bo_ns::BF_DIR_WRITE)
      filter->AddMessage(Bo_ns::BF_GENERAL_WARNING, L"a warning of the test");
  }
};

}  // namespace

TEST(TFTExportData, ADeviceIsCollectedSavedAndLoadedBackWithItsFiveChildren) {
  TExportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TExportFolder folder;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ExportFillScheme(device);
  // The ASSERTs in the helper ended only the helper; without this check the test would run on with
  // a half-filled scheme.
  if (HasFatalFailure()) return;
  IGlobalData* global = s.Project()->GetGlobalData();
  auto* fonts = dynamic_cast<TMPObjectVec*>(global->GetFonts());
  ASSERT_NE(fonts, nullptr);
  IMPObject* font = fonts->InsertNewObject(-1);
  ASSERT_NE(font, nullptr);
  // A labelled font of the test's own makes sure that the font comparisons below do not compare
  // empty lists.
  font->AsEO()->SetLabel(L"Narrow");

  TTFTExportData data(device);
  EXPECT_EQ(data.GetID(), TFT_EXPORT_ID);
  // The children and their IDs exist from construction on; the same check after Collect shows that
  // collecting keeps them.
  EXPECT_EQ(ExportChildIDs(data), (std::vector<std::uint32_t>{2, 3, 4, 5, 6}));
  // Collecting must leave the project as it found it: the operation word is compared with this
  // value afterwards, and the ID check must not stay switched off.
  const std::uint16_t state = s.Project()->GetOperationWord();
  ASSERT_TRUE(data.Collect());
  EXPECT_EQ(s.Project()->GetOperationWord(), state);
  EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
  EXPECT_EQ(ExportChildIDs(data), (std::vector<std::uint32_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(ExportSchemeRecord(data.GetViews()), ExportSchemeRecord(device->GetTFTScheme()));
  EXPECT_EQ(data.GetFonts()->Size(), fonts->Size());

  const std::wstring file = folder.File("views.qv9");
  ASSERT_TRUE(data.SaveToFile(file));
  EXPECT_EQ(ExportFileBytes(file).substr(0, 3), "QV9");

  // A second device with an empty scheme receives the load, so the views found in its export data
  // can come only from the file.
  TNetDevice* other = s.AddSampleDevice(L"Other");
  TTFTExportData back(other);
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
  EXPECT_EQ(ExportChildIDs(back), (std::vector<std::uint32_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(ExportSchemeRecord(back.GetViews()), ExportSchemeRecord(device->GetTFTScheme()));
  // The text record covers selected properties; these comparisons go through the objects' own
  // IsEqualTo.
  EXPECT_TRUE(ExportSame(back.GetViews()->AsBO(), data.GetViews()->AsBO()));
  EXPECT_TRUE(ExportSame(back.GetFiles()->AsMPO()->AsBO(), data.GetFiles()->AsMPO()->AsBO()));
  EXPECT_TRUE(ExportSame(dynamic_cast<Bo_ns::IBlockObject*>(back.GetColors()),
                         dynamic_cast<Bo_ns::IBlockObject*>(data.GetColors())));
  EXPECT_TRUE(ExportSame(back.GetFonts(), data.GetFonts()));
  EXPECT_EQ(back.GetFonts()->Size(), fonts->Size());
  EXPECT_EQ(back.GetStoredHWInfoVersion(), data.GetStoredHWInfoVersion());
  // The device's own scheme is not touched by a load.
  EXPECT_EQ(other->GetTFTScheme()->GetViews()->Size(), 0u);
}

TEST(TFTExportData, TheChildBlocksFollowInTheirFixedOrderAndADeviceWithoutViewsRoundTrips) {
  TExportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TExportFolder folder;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  TTFTExportData data(device);
  ASSERT_TRUE(data.Collect());
  Platform::MemoryStream stream;
  {
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = QrbTest::SampleNetDeviceScope::kProgramVersion;
    // The XML form carries the block names as text, so their order can be checked with a plain
    // search.
    Bo_ns::TXMLFilter filter(&stream, 0, &versions);
    filter.Write(L"QV9", &data);
  }
  const std::vector<std::uint8_t>& bytes = stream.Bytes();
  std::wstring text;
  // Joins byte pairs, low byte first, into characters: 0x51 0x00 becomes 'Q'. Starting at 2 skips
  // the two bytes ahead of the text, and the bound i + 1 drops an odd last byte.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
  std::size_t at = 0;
  for (const wchar_t* name :
       {L"HWInfoData", L"ExportFiles", L"ExportColors", L"ExportViews", L"ExportFonts"}) {
    // The search starts at the previous hit, so a name that occurs only ahead of its predecessor
    // is not found and fails the test.
    const std::size_t found = text.find(name, at);
    ASSERT_NE(found, std::wstring::npos) << Platform::ToUtf8(name);
    at = found;
  }

  const std::wstring file = folder.File("empty.qv9");
  ASSERT_TRUE(data.SaveToFile(file));
  TTFTExportData back(s.AddSampleDevice(L"Other"));
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(ExportChildIDs(back), (std::vector<std::uint32_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(back.GetViews()->GetViews()->Size(), 0u);
}

TEST(TFTExportData, RefusedFilesLeaveTheDataAndFailedWritesLeaveTheOldFile) {
  TExportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TExportFolder folder;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ExportFillScheme(device);
  if (HasFatalFailure()) return;
  TTFTExportData data(device);
  ASSERT_TRUE(data.Collect());

  // A file of another kind is refused and reads nothing.
  const std::wstring wrongKind = folder.File("device.qv9");
  {
    Platform::MemoryStream stream;
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = QrbTest::SampleNetDeviceScope::kProgramVersion;
    // Data, mode and version are those of a proper export; the tag "QX9" in place of "QV9" is what
    // makes it another kind.
    Bo_ns::TBinaryFilter32(&stream, TFT_EXPORT_FILE_MODE, &versions).Write(L"QX9", &data);
    stream.SaveToFile(Platform::ToUtf8(wrongKind));
  }
  TTFTExportData refused(s.AddSampleDevice(L"Other"));
  EXPECT_FALSE(refused.LoadFromFile(wrongKind));
  EXPECT_EQ(refused.GetViews()->GetViews()->Size(), 0u);
  EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
  // Missing and cut files.
  EXPECT_FALSE(refused.LoadFromFile(folder.File("missing.qv9")));
  const std::wstring good = folder.File("good.qv9");
  ASSERT_TRUE(data.SaveToFile(good));
  // Kept as the reference for the failed saves below, and halved to make the cut file.
  const std::string whole = ExportFileBytes(good);
  const std::wstring cut = folder.File("cut.qv9");
  std::ofstream(Platform::ToUtf8(cut), std::ios::binary) << whole.substr(0, whole.size() / 2);
  EXPECT_FALSE(refused.LoadFromFile(cut));

  // A folder that cannot take the file, and a full disk: the earlier file stays.
  EXPECT_FALSE(data.SaveToFile(folder.File("no-such-folder/views.qv9")));
  TExportFailingTarget full;
  // The manager holds a pointer to a local object, so it is reset right after the failed save; the
  // later save of the warned file also needs the normal target.
  s.manager.SetSaveTarget(&full);
  EXPECT_FALSE(data.SaveToFile(good));
  s.manager.SetSaveTarget(nullptr);
  EXPECT_EQ(ExportFileBytes(good), whole);
  // The failed saves must not leave a temporary file beside the good one.
  for (const auto& entry : fs::directory_iterator(folder.path))
    EXPECT_EQ(entry.path().extension().string() == ".tmp", false) << entry.path();

  // A warning is no failure: the file is written and the answer is true.
  TWarningExportData warned(device);
  ASSERT_TRUE(warned.Collect());
  const std::wstring warnedFile = folder.File("warned.qv9");
  EXPECT_TRUE(warned.SaveToFile(warnedFile));
  TTFTExportData back(s.AddSampleDevice(L"Back"));
  EXPECT_TRUE(back.LoadFromFile(warnedFile));
  // The two views are "Main" and "Meters" from ExportFillScheme, so the file with the warning is
  // complete.
  EXPECT_EQ(back.GetViews()->GetViews()->Size(), 2u);
}

TEST(TFTExportData, OnlyAnOlderStoredDatabaseVersionIsUpdatedAfterLoadingWithAMessage) {
  TExportEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TExportFolder folder;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  Hwinfo_ns::IHWInfoDB* database = device->GetHWInfoDB();
  ASSERT_NE(database, nullptr);
  const std::uint32_t running = database->GetActiveDataSetID();
  ASSERT_GT(running, 0x00010000u);
  const struct {
    std::uint32_t stored;
    // A version holds major, minor and build in 8, 8 and 16 bits: 0x09000001 reads as 9.0.1.
    // Neither 0, meaning no stored version here, nor the running version itself may lead to a
    // message.
    bool message;
  } rows[] = {{0, false}, {running, false}, {0x09000001, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    TTFTExportData data(device);
    ASSERT_TRUE(data.Collect());
    ASSERT_NE(data.GetHWInfo(), nullptr);
    // Collect has filled in a version of its own, so the row's value must be set after it and
    // before saving.
    data.GetHWInfo()->SetProjectHWInfoVersion(row.stored);
    ASSERT_EQ(data.GetStoredHWInfoVersion(), row.stored);
    const std::wstring file = folder.File("versioned.qv9");
    ASSERT_TRUE(data.SaveToFile(file));
    // The rows share one project and its history grows, so the test compares the growth during the
    // load and not the total.
    const std::uint32_t before = ExportHistoryCount(s.Project());
    TTFTExportData back(device);
    ASSERT_TRUE(back.LoadFromFile(file));
    EXPECT_EQ(ExportHistoryCount(s.Project()), before + (row.message ? 1u : 0u));
    if (row.message) {
      EXPECT_EQ(ExportLastHistory(s.Project()),
                Platform::FormatW(L"Updated TFT Import Data HWDB from 9.0.1 to %d.%d.%d",
                                  static_cast<int>(running >> 24),
                                  static_cast<int>((running >> 16) & 0xFF),
                                  static_cast<int>(running & 0xFFFF)));
    }
  }
}

TEST(TFTExportData, WithoutADeviceNothingIsCollectedOrImported) {
  QrbTest::SampleNetDeviceScope s;
  TTFTExportData data(nullptr);
  EXPECT_TRUE(data.Collect());
  EXPECT_EQ(data.GetViews()->GetViews()->Size(), 0u);
  // Starts at a value other than 0, so the check below proves that Analyse resets the count even
  // when it refuses with 1.
  int count = 5;
  EXPECT_EQ(data.Analyse(nullptr, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(data.Import(nullptr), 1);
}
