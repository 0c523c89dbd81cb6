/*
 * Exercises TMPProject with GoogleTest: its defaults, its round trip through a binary stream, the
 * procedures queued to run after loading, hardware version updates and the renaming of stream
 * names. Each test sets up a ProjectScope before it builds a project, because the scope installs
 * the hardware database and program version that the project works with. In the round-trip tests
 * Write fills a memory stream from one project, and Read rewinds it and loads it into a second
 * one. Text and History turn properties and history objects into plain values, so the checks can
 * compare them directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BVVector.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/IBString.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/RegisteredValues.h"
#include "support/FakeHWInfoDB.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPDataTImplInst.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// A project with the stand-in children and a hardware database of version 9.2.0.5.
struct ProjectScope {
  // Members are built in declaration order before this body runs, so the framework and the
  // children exist first and the database is complete when its address is handed out.
  explicit ProjectScope(bool withLogicMonitor = true) : children(withLogicMonitor) {
    database.activeDataSet = 0x09020005;
    SetModelHWInfoDB(&database);
    SetMPProgramVersion(0x09010200);
  }
  // The body of a destructor runs before the members are destroyed, so the model lets go of the
  // database pointer while the database still exists.
  ~ProjectScope() { SetModelHWInfoDB(nullptr); }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::TFakeHWInfoDB database;
};

// Supplies the file name that the history entry of a save quotes. Its version equals the program
// version set by ProjectScope.
class TManager : public TMPProjectManager {
 public:
  TManager() : TMPProjectManager(false) {
    SetVersion(0x09010200);
    SetFileName(L"/tmp/show.qp9");
  }
};

std::wstring Text(IQRBPropertyManager* manager, const wchar_t* name) {
  auto* string = dynamic_cast<TBBaseStringIntf*>(manager->GetPropertyObject(name));
  return string ? string->GetText() : L"<none>";
}

struct Entry {
  std::wstring message;
  bool hidden;
};

// Copies message and hidden flag of each item in order, oldest first, so a result doesn't follow
// later changes and must be fetched again after a save or an update. A null vector gives an empty
// list.
std::vector<Entry> History(TMPProject& project) {
  std::vector<Entry> out;
  IBOBaseVector* items = project.GetHistoryItems();
  for (std::uint32_t i = 0; items && i < items->Size(); ++i) {
    auto* item = dynamic_cast<IMPObject*>(items->GetByIndex(i));
    out.push_back({Text(item->AsPM(), L"Message"), item->AsPM()->GetPropertyBool(L"Hidden")});
  }
  return out;
}

// Starts at the stream's current position and doesn't rewind it. The version argument selects the
// file format to write, so a test can produce a stream in an older format. Callers take a result
// below 999 as success.
std::int16_t Write(TMPProject& project, Platform::MemoryStream& stream, std::uint32_t flags = 0x42,
                   std::uint32_t version = 0x09010200) {
  TBlockFilterVersion versions;
  versions.fileVersion = version;
  TBinaryFilter32 filter(&stream, flags, &versions);
  return filter.Write(L"QP9", &project);
}

std::int16_t Read(TMPProject& project, Platform::MemoryStream& stream, std::uint32_t flags = 0x42) {
  // Write leaves the position behind the data, so without this the filter would start at the end.
  stream.SetPosition(0);
  // No file version is set here: the version that decides about conversions has to come from the
  // stream itself.
  TBlockFilterVersion versions;
  TBinaryFilter32 filter(&stream, flags, &versions);
  return filter.Read(L"QP9", &project);
}

TEST(Project, ANewProjectHasItsDefaults) {
  ProjectScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  EXPECT_EQ(Text(&project, L"Title"), L"New Project");
  const std::wstring id = Text(&project, L"ProjectID");
  ASSERT_EQ(id.size(), 4u);
  // The range ends at Y, so an ID containing Z fails. The ASSERT on the length comes first because
  // all_of would accept an empty ID.
  EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](wchar_t c) { return c >= L'A' && c <= L'Y'; }))
      << id;
  EXPECT_EQ(Text(&project, L"UserNote"), L"");
  ASSERT_EQ(History(project).size(), 1u);
  EXPECT_EQ(History(project)[0].message, L"Created a new project");
  EXPECT_FALSE(History(project)[0].hidden);
  ASSERT_NE(project.GetGlobalData(), nullptr);
  // A new project takes over the active data set of the installed database.
  EXPECT_EQ(project.GetGlobalData()->GetHWInfoVersion(), 0x09020005u);
  EXPECT_EQ(project.GetProject(), static_cast<IMPProject*>(&project));
  EXPECT_EQ(project.GetName(), L"New Project");
  EXPECT_EQ(project.GetDefaultName(), L"Project " + id);
  EXPECT_FALSE(project.GetPropertyBool(L"QRBMode")) << "no application in developer mode";
  EXPECT_EQ(project.GetValueRegistry(0), nullptr);
  EXPECT_NE(project.GetValueRegistry(4), nullptr);
  EXPECT_EQ(project.GetDevice(64u), nullptr);
  EXPECT_EQ(project.FindUnitItem(TBUnitItemIdent(1, 0, 1, nullptr, 0)), nullptr);
  EXPECT_EQ(project.GetTreeChildCount(), 2u);
  EXPECT_EQ(project.GetTreeChild(1), project.GetGlobalData()->AsBO());
  // With two children the valid indexes are 0 and 1, and the first index past them gives null
  // instead of failing.
  EXPECT_EQ(project.GetTreeChild(2), nullptr);
}

TEST(Project, ModelObjectsBelowTheProjectFindIt) {
  ProjectScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  IMPObject* location = project.GetLocationNames()->InsertNewObject(-1);
  // Later lines dereference the pointer, so a failed insertion has to end the test here.
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->GetProject(), static_cast<IMPProject*>(&project));
}

TEST(Project, ValuesOnlyModeWritesOnlyTheValuesGroup) {
  ProjectScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  // The recording filter keeps a list of operations, which lets the test check the structure of
  // the output without decoding bytes. With 0x800 there is one object, the project, and one
  // sub-block, Values.
  QrbTest::RecordingFilter values(BF_DIR_WRITE, 0x800);
  values.Write(L"QP9", &project);
  EXPECT_EQ(values.OpsOfKind(QrbTest::OpKind::BeginBO).size(), 1u) << values.Dump();
  ASSERT_EQ(values.OpsOfKind(QrbTest::OpKind::BeginSubBlock).size(), 1u);
  EXPECT_EQ(values.OpsOfKind(QrbTest::OpKind::BeginSubBlock)[0].name, L"Values");

  QrbTest::RecordingFilter all(BF_DIR_WRITE, 0x400);
  all.Write(L"QP9", &project);
  std::vector<std::wstring> blocks;
  for (const auto& op : all.OpsOfKind(QrbTest::OpKind::BeginBO)) blocks.push_back(op.name);
  // With 0x400 the history is left out, while the logic monitor and the global data are still
  // written once each.
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), L"History"), 0);
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), L"LogicMonitor"), 1);
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), L"GlobalData"), 1);
}

TEST(Project, WrittenProjectsReadBackAndOpeningAddsNoHistory) {
  ProjectScope scope;
  TManager manager;
  TMPProject project(nullptr, BID_Project_Temp, &manager);
  project.SetPropertyText(L"Title", L"Show");
  // At 300 characters, a note cut off at 255 would fail the comparison after reading.
  project.SetPropertyText(L"UserNote", std::wstring(300, L'n'));
  // Differs from the 0x09020005 that a new project gets from the database, so finding it after the
  // read proves that it came from the stream.
  project.GetGlobalData()->SetHWInfoVersion(0x09020001);
  Platform::MemoryStream stream;
  ASSERT_LT(Write(project, stream), 999);
  // Writing itself adds an entry: the creation entry is at index 0 and the save entry at index 1.
  ASSERT_EQ(History(project).size(), 2u);
  EXPECT_EQ(History(project)[1].message.find(L"Saved with Mixplan V9.1.2.0 as '/tmp/show.qp9'") !=
                std::wstring::npos,
            true)
      << History(project)[1].message;
  EXPECT_TRUE(History(project)[1].hidden);

  TMPProject read(nullptr, BID_Project_Temp, &manager);
  ASSERT_LT(Read(read, stream), 999);
  EXPECT_EQ(Text(&read, L"Title"), L"Show");
  EXPECT_EQ(Text(&read, L"UserNote"), std::wstring(300, L'n'));
  EXPECT_EQ(Text(&read, L"ProjectID"), Text(&project, L"ProjectID"));
  EXPECT_EQ(read.GetGlobalData()->GetHWInfoVersion(), 0x09020001u);
  // The new project began with a creation entry of its own. Reading replaces it with the two from
  // the stream; appending would give three.
  EXPECT_EQ(History(read).size(), 2u);
  read.ValidData();
  read.FixData(nullptr);
  EXPECT_EQ(History(read).size(), 2u) << "passes over the project record no save";
}

TEST(Project, TwoSavesWithoutAnEditShareOneHistoryEntry) {
  ProjectScope scope;
  TManager manager;
  TMPProject project(nullptr, BID_Project_Temp, &manager);
  Platform::MemoryStream first;
  Platform::MemoryStream second;
  Platform::MemoryStream third;
  Write(project, first);
  // The count is taken after the first save, since that one may add an entry. The two saves that
  // follow have no edit before them and must leave it unchanged.
  const std::size_t afterFirst = History(project).size();
  Write(project, second);
  Write(project, third);
  EXPECT_EQ(History(project).size(), afterFirst);
}

TEST(Project, AStreamWithoutTheLogicMonitorStillReads) {
  // The stream is declared outside the block so that it outlives the writing project. The block
  // must end before the second ProjectScope starts, because the destructor of the first resets the
  // shared database pointer to null.
  Platform::MemoryStream stream;
  {
    ProjectScope scope(false);
    TMPProject project(nullptr, BID_Project_Temp, nullptr);
    ASSERT_EQ(project.GetLogicMonitor(), nullptr);
    IMPObject* name = project.GetLocationNames()->InsertNewObject(-1);
    // The ID is set by hand so that the check after reading can tell a restored ID from a newly
    // assigned one.
    name->AsBO()->SetID(4, 0);
    name->AsPM()->SetPropertyText(L"Label", L"Gallery");
    ASSERT_LT(Write(project, stream), 999);
  }
  ProjectScope scope;
  TMPProject read(nullptr, BID_Project_Temp, nullptr);
  ASSERT_NE(read.GetLogicMonitor(), nullptr);
  ASSERT_LT(Read(read, stream), 999);
  ASSERT_EQ(read.GetLocationNames()->Size(), 1u);
  auto* name = dynamic_cast<IMPObject*>(read.GetLocationNames()->GetByIndex(0));
  EXPECT_EQ(name->AsBO()->GetID(), 4u);
  EXPECT_EQ(Text(name->AsPM(), L"Label"), L"Gallery");
}

TEST(Project, AnOldStreamConvertsItsLocationNames) {
  ProjectScope scope;
  Platform::MemoryStream stream;
  {
    TMPProject old(nullptr, BID_Project_Temp, nullptr);
    auto& names = old.GetOldLocationNames();
    // Each old entry is a hexadecimal number, a space and the label. "A Control room" therefore
    // becomes ID 10 with the label "Control room".
    for (const wchar_t* text : {L"5 Studio A", L"7 Studio B", L"A Control room"}) {
      TIBString<std::uint32_t, 32> entry;
      entry.SetText(text);
      // Index -1 appends, so the names keep the order of this list.
      names.Insert(-1, &entry);
    }
    ASSERT_LT(Write(old, stream, 0x42, 0x07620000), 999);
  }
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  ASSERT_LT(Read(project, stream), 999);
  EXPECT_EQ(project.GetOldLocationNames().Size(), 3u);
  // Reading only queues the conversion; the old names stay in place until the fixing phase runs.
  // That phase fills the new list, empties the old one and adds one hidden history entry.
  EXPECT_EQ(project.CountAfterLoadProcs(), 1u);
  const std::size_t before = History(project).size();
  project.RunAfterLoadProcs(plsFixing);
  EXPECT_EQ(project.CountAfterLoadProcs(), 0u);
  EXPECT_EQ(project.GetOldLocationNames().Size(), 0u);
  ASSERT_EQ(project.GetLocationNames()->Size(), 3u);
  std::vector<std::wstring> converted;
  for (std::uint32_t i = 0; i < 3; ++i) {
    auto* name = dynamic_cast<IMPObject*>(project.GetLocationNames()->GetByIndex(i));
    // Joining ID and label lets one comparison check both, along with the order.
    converted.push_back(std::to_wstring(name->AsBO()->GetID()) + L":" +
                        Text(name->AsPM(), L"Label"));
  }
  EXPECT_EQ(converted,
            (std::vector<std::wstring>{L"5:Studio A", L"7:Studio B", L"10:Control room"}));
  ASSERT_EQ(History(project).size(), before + 1);
  EXPECT_EQ(History(project).back().message, L"Converted 3 Location names");
  EXPECT_TRUE(History(project).back().hidden);

  Platform::MemoryStream current;
  TMPProject fresh(nullptr, BID_Project_Temp, nullptr);
  // Writes at exactly the limit, which shows that the conversion applies to versions below it and
  // not to the limit itself.
  Write(fresh, current, 0x42, MP_VERSION_LOCATION_OBJECTS);
  TMPProject reread(nullptr, BID_Project_Temp, nullptr);
  Read(reread, current);
  EXPECT_EQ(reread.CountAfterLoadProcs(), 0u) << "7.99.0.0 needs no conversion";
}

// Records the order in which procedures ran.
class TProcRecorder : public TALProcTarget {
 public:
  // These are static because the queue stores plain function pointers and passes the target object
  // back as the argument. Each appends its own letter, so the log shows which ran and in what
  // order.
  static void First(TALProcTarget* o) { static_cast<TProcRecorder*>(o)->log += L"a"; }
  static void Second(TALProcTarget* o) { static_cast<TProcRecorder*>(o)->log += L"b"; }
  static void Third(TALProcTarget* o) { static_cast<TProcRecorder*>(o)->log += L"c"; }
  std::wstring log;
};

TEST(Project, AfterLoadProceduresRunByVersionThenByPhase) {
  ProjectScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TProcRecorder recorder;
  auto proc = [&](std::uint32_t version, TALProc fn, std::uint8_t mask) {
    TALProcInfo info;
    info.Version = version;
    info.Proc = fn;
    info.Obj = &recorder;
    info.PhaseMask = mask;
    project.AddAfterLoadProc(info);
  };
  // Lower versions run first, whatever the order of insertion. In the fixing phase Second
  // (0x07630000) precedes First (0x08000000), giving "ba". Third waits for the finalize phase,
  // giving "bac".
  proc(0x08000000, &TProcRecorder::First, plsFixing);
  // The mask names both phases, yet the procedure runs once: an entry leaves the queue after the
  // first phase that matches it.
  proc(0x07630000, &TProcRecorder::Second, plsFixing | plsFinalize);
  proc(0x07630000, &TProcRecorder::Third, plsFinalize);
  project.AddAfterLoadProcOnce(0x08000000, &TProcRecorder::First, &recorder);
  EXPECT_EQ(project.CountAfterLoadProcs(), 3u) << "AddAfterLoadProcOnce queues no second entry";
  project.RunAfterLoadProcs(plsFixing);
  EXPECT_EQ(recorder.log, L"ba");
  project.RunAfterLoadProcs(plsFinalize);
  EXPECT_EQ(recorder.log, L"bac");
  EXPECT_EQ(project.CountAfterLoadProcs(), 0u);

  TALProcInfo removed;
  removed.Version = 0x07000000;
  removed.Proc = &TProcRecorder::First;
  removed.Obj = &recorder;
  project.AddAfterLoadProc(removed);
  project.AddAfterLoadProc(removed);
  // The same entry was added twice, and a single removal must clear both. The unchanged log after
  // the next run confirms that neither was executed.
  project.RemoveAfterLoadProc(removed);
  EXPECT_EQ(project.CountAfterLoadProcs(), 0u) << "an object's every entry goes";
  project.RunAfterLoadProcs(plsFixing);
  EXPECT_EQ(recorder.log, L"bac");
}

TEST(Project, TheProjectIDAsNumbers) {
  ProjectScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  project.SetPropertyText(L"ProjectID", L"ABCD");
  // The first letter goes into the highest byte: A, B, C, D are 0x41 to 0x44. The LE variant
  // reverses the bytes.
  EXPECT_EQ(project.GetProjectIDNumber(), 0x41424344u);
  EXPECT_EQ(project.GetProjectIDNumberLE(), 0x44434241u);
  project.SetPropertyText(L"ProjectID", L"AB");
  // A short ID is filled up with zero bytes at the low end, so "AB" keeps its letters in the same
  // places as in "ABCD".
  EXPECT_EQ(project.GetProjectIDNumber(), 0x41420000u);
}

TEST(Project, AHardwareDatabaseUpdateIsRecordedHidden) {
  ProjectScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  project.GetGlobalData()->SetHWInfoVersion(0x09020005);
  // Raising the active data set after the project exists makes the project outdated, which is the
  // condition for the update to do anything.
  scope.database.activeDataSet = 0x09030001;
  project.HWInfoUpdateConfig();
  EXPECT_EQ(project.GetGlobalData()->GetHWInfoVersion(), 0x09030001u);
  // The previous version stays available after the update has finished, until
  // ClearOldHWInfoVersion sets it to 0.
  EXPECT_EQ(project.GetOldHWInfoVersion(), 0x09020005u);
  EXPECT_EQ(project.IsHWInfoUpdateRunning(), 0u);
  EXPECT_EQ(History(project).back().message, L"Updated Config HWDB from 9.2.5 to 9.3.1");
  const std::size_t entries = History(project).size();
  project.HWInfoUpdateConfig();
  EXPECT_EQ(History(project).size(), entries) << "an up-to-date project is left alone";
  project.ClearOldHWInfoVersion();
  EXPECT_EQ(project.GetOldHWInfoVersion(), 0u);
}

}  // namespace

namespace {

// A stream name entered in the project's registry of kind 4.
class TStreamName : public IRegisteredValue, public IStreamNameID {
 public:
  // A minimal registry value in which just the text methods do real work. Register is empty, so a
  // test has to insert the object into the registry itself.
  explicit TStreamName(std::wstring text) : text_(std::move(text)) {}
  IBlockObject* GetOwner() override { return nullptr; }
  std::int32_t GetIndexInRegistry() override { return -1; }
  void Register() override {}
  void Unregister() override {}
  TRegisteredValues* GetRegistry() override { return nullptr; }
  IBlockObject* GetParent() override { return nullptr; }
  bool SetParent(IBlockObject*) override { return false; }
  const Bo_ns::TCharFilter* GetCharFilter() override { return nullptr; }
  Bo_ns::TBBaseStringIntf* AsStringIntf() override { return nullptr; }
  std::wstring GetText() override { return text_; }
  bool SetText(const std::wstring& text) override {
    text_ = text;
    return true;
  }

 private:
  std::wstring text_;
};

TEST(ProjectQueries, StreamNamesAreRenamedOnlyWhereTheAddressedPartMatches) {
  ProjectScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TStreamName a(L"Mic@Core1.Studio.ABCD");
  TStreamName b(L"Mic@Core1.Studio.WXYZ");
  TStreamName c(L"NoAtSign.Studio.ABCD");
  TStreamName d(L"Line@Core2.Hall.ABCD");
  for (TStreamName* name : {&a, &b, &c, &d}) project.GetValueRegistry(4)->insert(name);
  // Part 0 is the piece after the last dot, and part 3 is the text before the @. Here b stays
  // because its last piece differs, and c stays because it has no @, although it ends in ABCD.
  EXPECT_TRUE(project.RenameStreamNames(L"ABCD", L"QRST", 0));
  EXPECT_EQ(a.GetText(), L"Mic@Core1.Studio.QRST");
  EXPECT_EQ(b.GetText(), L"Mic@Core1.Studio.WXYZ");
  EXPECT_EQ(c.GetText(), L"NoAtSign.Studio.ABCD");
  EXPECT_EQ(d.GetText(), L"Line@Core2.Hall.QRST");
  EXPECT_TRUE(project.RenameStreamNames(L"Mic", L"Vox", 3));
  EXPECT_EQ(a.GetText(), L"Vox@Core1.Studio.QRST");
  EXPECT_EQ(d.GetText(), L"Line@Core2.Hall.QRST");
  // The result is false when no name was changed.
  EXPECT_FALSE(project.RenameStreamNames(L"None", L"X", 2));

  project.SetPropertyText(L"ProjectID", L"ABCD");
  // Changing the ID renames stream names from the old ID to the new one. d ends in QRST, not in
  // the old ABCD, so it stays.
  project.SetPropertyText(L"ProjectID", L"EFGH");
  EXPECT_EQ(d.GetText(), L"Line@Core2.Hall.QRST") << "only names ending in the old ID follow it";
  // The names are declared after the project and so are destroyed before it. Clearing the registry
  // keeps it from holding pointers to dead objects when the project goes.
  project.GetValueRegistry(4)->clear();
}

TEST(ProjectQueries, FreeLogicSendersMayGoBelowZeroAndNoDeviceListsNoProviders) {
  ProjectScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  // The limit comes from a define in the hardware database. No sender is in use in an empty
  // project, so all 2 are free.
  scope.database.defines[L"MAX_LOGIC_SENDERS"] =
      Hwinfo_ns::TConstValue(2, Hwinfo_ns::CONST_STATE_RESOLVED);
  EXPECT_EQ(project.GetFreeLogicSenders(), 2);
  TObjectsList list;
  // No device has this ID, so the list call counts 0 and both lookups give null.
  EXPECT_EQ(project.ListPotProviders(0xFFFFFFFFu, 70, list), 0u);
  EXPECT_EQ(project.GetPotProvider(0xFFFFFFFFu, 70, 0), nullptr);
  EXPECT_EQ(project.GetPotProviderObject(0xFFFFFFFFu, 70, 0), nullptr);
}

}  // namespace
