// The project's hardware-database link on the built-in sample database: a saved project keeps
// its data-set version and a copy of that data set, opens with it where the program lacks it,
// refuses damaged bytes with a message, and asks about a newer data set as the caller's
// interaction level says.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWDefines.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockStream.h"
#include "Platform/Format.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/MPDataHWInfoIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "ScenarioApp.h"
#include "support/RecordingFilter.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;

namespace {

// Boxes answered from a script, every code kept.
class THWInfoBoxes : public Qrbinfo_ns::IMessageBoxPresenter {
 public:
  // The started application answers boxes itself; these are shown.
  THWInfoBoxes()
      : previous_(Qrbinfo_ns::SetMessageBoxPresenter(this)),
        wasQuiet_(Qrbinfo_ns::InfoFormatter().IsQuiet()) {
    // The member initialisers have already run, so wasQuiet_ holds the state from before this
    // call. Reading it any later would make the destructor restore the wrong mode.
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  }
  // Undoes the constructor in reverse: the quiet mode is put back first, then the earlier
  // presenter. Where a test declares the boxes before its reader, the reader is destroyed first,
  // so boxes shown while it closes still land here.
  ~THWInfoBoxes() override {
    Qrbinfo_ns::InfoFormatter().SetInteractive(!wasQuiet_);
    Qrbinfo_ns::SetMessageBoxPresenter(previous_);
  }
  // The registered presenter is the address of this object, and its destructor restores global
  // state. A copy would restore that state a second time.
  THWInfoBoxes(const THWInfoBoxes&) = delete;
  THWInfoBoxes& operator=(const THWInfoBoxes&) = delete;
  // The request is recorded before the script is consulted, so a box nobody planned for still
  // shows up in codes. With the script used up the answer is kAnswerOk, which keeps a run from
  // stopping at an unexpected box.
  int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
    codes.push_back(request.code);
    texts.push_back(request.text);
    if (answers.empty()) return Qrbinfo_ns::kAnswerOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Used up from the front, one answer per box, so the order must be that in which the boxes
  // appear.
  std::deque<int> answers;
  // Grows in step with texts: the same index in both belongs to the same box.
  std::vector<std::uint32_t> codes;
  std::vector<std::wstring> texts;

 private:
  Qrbinfo_ns::IMessageBoxPresenter* previous_;
  bool wasQuiet_;
};

// Null at either step, project or global data, gives null. Tests that go on to dereference the
// result rely on a project being open.
IMPDataHWInfo* Link(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? global->GetMPDataHWInfo() : nullptr;
}

// Reads from the start whatever the position was, and does not put the position back. A null
// stream and an empty one both give an empty vector.
std::vector<std::uint8_t> Bytes(Platform::Stream* stream) {
  std::vector<std::uint8_t> bytes(stream ? static_cast<std::size_t>(stream->Size()) : 0);
  if (!stream) return bytes;
  stream->SetPosition(0);
  if (!bytes.empty()) stream->Read(bytes.data(), bytes.size());
  return bytes;
}

// A missing link also gives an empty vector, so two projects without stored data would compare
// equal. A check that the bytes are not empty has to go with such a comparison.
std::vector<std::uint8_t> StoredBytes(IMPProject* project) {
  IMPDataHWInfo* link = Link(project);
  return Bytes(link ? link->GetDataSetStream()->GetStream() : nullptr);
}

// 0xFFFFFFFF stands for a missing link, which keeps it apart from 0, the value the tests expect
// when no version was declined.
std::uint32_t Declined(IMPProject* project) {
  IMPDataHWInfo* link = Link(project);
  return link ? link->AsMPO()->AsPM()->GetPropertyUInt32(L"DeclinedHWInfoVersion") : 0xFFFFFFFF;
}

// A copy of the active data set under another version.
bool AddDataSetCopy(Hwinfo_ns::IHWInfoDB* db, std::uint32_t version) {
  Hwinfo_ns::IHWInfoRoot* active = db->GetDataSet(db->GetActiveDataSetID());
  Platform::MemoryStream written;
  {
    // The filter lives in its own block, so it is gone before the stream is rewound and read back.
    Bo_ns::TBinaryFilter32 filter(&written, Bo_ns::BF_MODE_NO_PREVIEW_CHECK,
                                  &Hwinfo_ns::HWDBVersions());
    if (!active || filter.Write(L"BO", active->GetHWInfo()->GetBlockObject()) > 998) return false;
  }
  // The new root starts as an added data set and gets its content from the bytes just written, so
  // it shares nothing with the active one through this function. Results above 998 count as
  // failure, as for the write.
  auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
  written.SetPosition(0);
  if (!root || db->ReadDataSet(&written, root, nullptr) > 998) return false;
  // This is a copy, so the change reaches the root only through SetRootInfo. The version is set
  // after the read, so it replaces whatever the read left there.
  Hwinfo_ns::THWInfoRootInfo info = root->GetRootInfo();
  info.Version = version;
  root->SetRootInfo(info);
  return root->GetRootInfo().Version == version;
}

// Opens in two steps, with the program version set before the first. Null comes back if the first
// step fails; after the second, the active project alone tells whether the file was accepted. The
// result is the reader's project, so it must not be used once the reader has closed it.
IMPProject* OpenAt(TScenarioApp& app, TMPProjectManager& reader, const std::wstring& file,
                   std::int32_t level) {
  reader.SetVersion(app.Version());
  if (!reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{})) return nullptr;
  reader.FinishOpenProject(level);
  return reader.GetActiveProject();
}

TEST(ScenarioHWInfo, TheProjectKeepsItsDataSetAndOpensWithItWhereTheProgramLacksIt) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  ASSERT_NE(db, nullptr);
  const std::uint32_t sample = db->GetActiveDataSetID();
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  IMPProject* project = manager->GetActiveProject();
  ASSERT_NE(Link(project), nullptr);
  EXPECT_EQ(Link(project)->GetProjectHWInfoVersion(), sample);
  EXPECT_EQ(Link(project)->AsMPO()->GetDescriptionText(), L"HWInfoDataBase");

  {
    SCOPED_TRACE("version present: the data set is stored and read back byte for byte");
    const std::wstring file = app.File("present.qp9");
    // Saving also leaves the data set's bytes in the saved project's own stream, which is why the
    // reopened project can be compared with it below.
    ASSERT_TRUE(manager->SaveProject(file, true, true));
    TMPProjectManager reader(false);
    IMPProject* opened = OpenAt(app, reader, file, 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Link(opened)->GetProjectHWInfoVersion(), sample);
    EXPECT_FALSE(StoredBytes(opened).empty());
    EXPECT_EQ(StoredBytes(opened), StoredBytes(project)) << "the bytes that were written";
    EXPECT_EQ(db->GetActiveDataSetID(), sample);

    // Bytes read are written back unchanged while the version stays; a version change takes
    // the new data set's source bytes.
    const std::uint32_t other = sample + 1;
    // The copy differs from sample in its version only. It has to be in the database before the
    // project moves to that version, as the later save takes its bytes from there.
    ASSERT_TRUE(AddDataSetCopy(db, other));
    // Selected explicitly, so that what follows does not depend on which data set the add leaves
    // active.
    db->SelectDataSet(sample);
    ASSERT_EQ(db->GetActiveDataSetID(), sample);
    Bo_ns::TQRBMemoryStream* stored = Link(opened)->GetDataSetStream()->GetStream();
    // A filler of 96 equal bytes is easy to tell from a written data set, so a save that refilled
    // the stream would show at once.
    const std::vector<std::uint8_t> kept(96, 0x5A);
    stored->Clear();
    stored->Write(kept.data(), kept.size());
    const std::wstring again = app.File("kept.qp9");
    ASSERT_TRUE(reader.SaveProject(again, true, true));
    {
      // A second manager is used because the first still holds the opened project, which is needed
      // again below.
      TMPProjectManager second(false);
      IMPProject* back = OpenAt(app, second, again, 0);
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(StoredBytes(back), kept) << "no version change: the bytes that were read";
      second.CloseProject();
    }
    // The return value reports a change: true on the move from sample to other, false when the
    // same version is set again.
    EXPECT_TRUE(Link(opened)->SetProjectHWInfoVersion(other));
    EXPECT_FALSE(Link(opened)->SetProjectHWInfoVersion(other));
    EXPECT_EQ(Declined(opened), sample) << "the old version moves to the declined one";
    const std::wstring moved = app.File("moved.qp9");
    // This file now names version other and carries its bytes. The part on the absent version
    // opens it again.
    ASSERT_TRUE(reader.SaveProject(moved, true, true));
    EXPECT_NE(StoredBytes(opened), kept) << "a version change refills the data set";
    reader.CloseProject();

    SCOPED_TRACE("version absent: the stored data set is loaded, marked and selected");
    // With the copy deleted, the file is the one place left that holds version other, so a data
    // set found under it after the open must have come from the file.
    ASSERT_TRUE(db->DeleteDataSet(other));
    ASSERT_EQ(db->GetDataSet(other), nullptr);
    db->SelectDataSet(sample);
    ASSERT_EQ(db->GetActiveDataSetID(), sample);
    TMPProjectManager third(false);
    IMPProject* loaded = OpenAt(app, third, moved, 0);
    ASSERT_NE(loaded, nullptr);
    Hwinfo_ns::IHWInfoRoot* root = db->GetDataSet(other);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetRootInfo().DataSource, 4u);
    EXPECT_EQ(db->GetActiveDataSetID(), other);
    third.CloseProject();
    // Takes out what the open loaded, so the database ends with sample active as it began.
    ASSERT_TRUE(db->DeleteDataSet(other));
    db->SelectDataSet(sample);
    ASSERT_EQ(db->GetActiveDataSetID(), sample);
  }
  EXPECT_EQ(app.ErrorLines(), std::vector<std::wstring>{});
}

// Only the saving of a project file carries the data set; an analysing pass walks the data set
// itself, and a pass of the values alone leaves both out.
TEST(ScenarioHWInfo, TheDataSetGoesOnlyWithAProjectSave) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  IMPProject* project = manager->GetActiveProject();
  // The link's block is written straight into a recording filter, so the test sees the order of
  // values and children without going through a file.
  Bo_ns::IBlockObject* link = Link(project)->AsMPO()->AsBO();
  struct Case {
    std::uint16_t kind;
    std::uint32_t flags;
    const wchar_t* child;  // the named child written after "Values", null for none
  } cases[] = {
      {2, 0, L"&DataSet"},
      {2, Bo_ns::BF_MODE_ANALYSE, L"HWDB Project, analyzed"},
      {2, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN, nullptr},
      {4, 0, nullptr},  // a device export
      {0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " flags " << c.flags);
    // GetOperationWord gives a reference, and the link's write depends on the value stored there.
    // It is set just for this write and put back to 0 afterwards, so one case cannot leak into the
    // next.
    project->GetOperationWord() = c.kind;
    QrbTest::RecordingFilter filter(Bo_ns::BF_DIR_WRITE, c.flags);
    filter.Write(L"HWI", link);
    project->GetOperationWord() = 0;
    std::vector<std::wstring> children;
    // Depth 1 keeps the link's direct children and drops the blocks nested inside them. For kind 2
    // with flags 0 the list must be exactly "&DataSet"; for kind 4 it must be empty.
    for (const QrbTest::RecordedOp& op : filter.OpsOfKind(QrbTest::OpKind::BeginBO))
      if (op.depth == 1) children.push_back(op.name);
    std::vector<std::wstring> expected;
    if (c.child) expected.push_back(c.child);
    EXPECT_EQ(children, expected) << filter.Dump().substr(0, 2000);
    const std::vector<std::wstring> names = filter.ValueNames();
    // Stops here if values are missing, since the next two lines index the list. The two versions
    // must lead in every case, whatever children follow.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], L"ProjectHWInfoVersion");
    EXPECT_EQ(names[1], L"DeclinedHWInfoVersion");
  }
}

// A stored data set that cannot be read is reported and removed again; a file planned with a
// data set newer than the newest the program has, which it cannot load, is refused as not
// compatible and leaves the database as it was.
TEST(ScenarioHWInfo, DamagedBytesAreReportedAndAFileNewerThanTheDatabaseIsRefused) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  const std::uint32_t sample = db->GetActiveDataSetID();
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  // Both passes take the same steps and differ in the outcome only. The older version goes first,
  // so no refusal has been logged yet when its pass checks that the message is absent.
  for (const std::uint32_t planned : {sample - 1, sample + 1}) {
    SCOPED_TRACE(planned);
    const bool newer = planned > sample;
    ASSERT_TRUE(AddDataSetCopy(db, planned));
    // True in both passes because the version changes each time: from sample to sample - 1, then
    // from sample - 1 to sample + 1, as the same project is kept.
    ASSERT_TRUE(Link(manager->GetActiveProject())->SetProjectHWInfoVersion(planned));
    const std::wstring good = app.File("planned.qp9");
    ASSERT_TRUE(manager->SaveProject(good, true, true));
    // The same project with its stored data set damaged.
    const std::wstring damaged = app.File("damaged.qp9");
    {
      TMPProjectManager reader(false);
      // The planned data set is still in the database here, so the intact file opens normally and
      // its stored bytes can be replaced. The version stays the same, so the save writes the
      // garbage as it is.
      IMPProject* opened = OpenAt(app, reader, good, 0);
      ASSERT_NE(opened, nullptr);
      Bo_ns::TQRBMemoryStream* stored = Link(opened)->GetDataSetStream()->GetStream();
      const std::vector<std::uint8_t> garbage(64, 0xA5);
      stored->Clear();
      stored->Write(garbage.data(), garbage.size());
      ASSERT_TRUE(reader.SaveProject(damaged, true, true));
      reader.CloseProject();
    }
    // Without this the open would find the version in the database and have no need of the damaged
    // bytes.
    ASSERT_TRUE(db->DeleteDataSet(planned));
    db->SelectDataSet(sample);
    ASSERT_EQ(db->GetActiveDataSetID(), sample);

    // Created after the damaged file is prepared, so it records the boxes of the final open and
    // none from the steps before.
    THWInfoBoxes boxes;
    TMPProjectManager reader(false);
    IMPProject* opened = OpenAt(app, reader, damaged, 0);
    std::vector<std::wstring> loadBoxes;
    // Other boxes may appear during the open and are passed over. Of this code there must be
    // exactly one, naming the planned version as eight hex digits.
    for (std::size_t i = 0; i < boxes.codes.size(); ++i)
      if (boxes.codes[i] == 0x20000000u) loadBoxes.push_back(boxes.texts[i]);
    EXPECT_EQ(loadBoxes, (std::vector<std::wstring>{Platform::FormatW(
                             L"HWINFO-DB V%08x from project config could not be loaded!",
                             planned)}));
    EXPECT_EQ(db->GetDataSet(planned), nullptr) << "the damaged data set is removed again";
    EXPECT_EQ(db->GetActiveDataSetID(), sample);
    bool incompatible = false;
    for (const std::wstring& line : app.LogLines())
      incompatible = incompatible || line.find(L"Internal hardware database is not compatible") !=
                                         std::wstring::npos;
    if (newer) {
      EXPECT_EQ(opened, nullptr) << "a file newer than the database is refused";
      EXPECT_TRUE(incompatible);
    } else {
      ASSERT_NE(opened, nullptr) << "reading goes on";
      // Without its own data set the project is brought up to the one in use.
      EXPECT_EQ(Link(opened)->GetProjectHWInfoVersion(), sample);
      EXPECT_FALSE(incompatible);
      reader.CloseProject();
    }
  }
}

TEST(ScenarioHWInfo, ANewerDataSetIsAppliedOrDeclinedAsTheLevelAndTheAnswerSay) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  const std::uint32_t sample = db->GetActiveDataSetID();
  const std::uint32_t newer = sample + 1;
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  const std::wstring file = app.File("older.qp9");
  // Saved before the newer data set exists, so the file is planned with sample and every open
  // below meets a database that has something newer.
  ASSERT_TRUE(manager->SaveProject(file, true, true));
  ASSERT_TRUE(AddDataSetCopy(db, newer));
  db->SelectDataSet(sample);
    ASSERT_EQ(db->GetActiveDataSetID(), sample);

  // The last three fields are what the open must lead to: the boxes shown, the active data set and
  // the declined version. Answering No at level 1 keeps sample active and records newer as
  // declined. At level 2 the script holds one answer for two boxes, so the second gets kAnswerOk
  // from the empty script.
  struct Case {
    std::int32_t level;
    std::deque<int> answers;
    std::vector<std::uint32_t> codes;
    std::uint32_t active;
    std::uint32_t declined;
  } cases[] = {
      {0, {}, {}, newer, 0},
      {1, {Qrbinfo_ns::kAnswerNo}, {0x61020014}, sample, newer},
      {1, {Qrbinfo_ns::kAnswerYes}, {0x61020014}, newer, 0},
      {2, {Qrbinfo_ns::kAnswerYes}, {0x61020014, 0x81020015}, newer, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " answers " << c.answers.size());
    // A case that applies the newer data set leaves it active, so each one starts again from
    // sample.
    db->SelectDataSet(sample);
    ASSERT_EQ(db->GetActiveDataSetID(), sample);
    THWInfoBoxes boxes;
    boxes.answers = c.answers;
    TMPProjectManager reader(false);
    IMPProject* opened = OpenAt(app, reader, file, c.level);
    ASSERT_NE(opened, nullptr);
    std::vector<std::uint32_t> codes;
    // Boxes with other codes are ignored. 0xA1020016 is in the filter although no case expects it,
    // so its appearance would fail the comparison.
    for (std::uint32_t code : boxes.codes)
      if (code == 0x61020014 || code == 0x81020015 || code == 0xA1020016) codes.push_back(code);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(db->GetActiveDataSetID(), c.active);
    EXPECT_EQ(Declined(opened), c.declined);
    reader.CloseProject();
  }
  // The last case left the newer data set active. Deleting it must bring sample back without a
  // call to SelectDataSet.
  ASSERT_TRUE(db->DeleteDataSet(newer));
  EXPECT_EQ(db->GetActiveDataSetID(), sample);
}

// The data set as a save fills it afresh, with the given write time in its header.
std::vector<std::uint8_t> FreshDataSet(Hwinfo_ns::IHWInfoRoot* root, std::uint32_t writeTime) {
  Bo_ns::TQRBMemoryStream stream(256, nullptr);
  {
    Bo_ns::TBinaryFilter32 writer(
        &stream, Bo_ns::BF_MODE_NO_PREVIEW_CHECK | Bo_ns::BF_MODE_KEEP_WRITE_TIME,
        &Hwinfo_ns::HWDBVersions());
    *writer.GetWriteTimeRef() = writeTime;
    if (writer.Write(L"BO", root->GetHWInfo()->GetBlockObject()) > 998) return {};
  }
  return Bytes(&stream);
}

// A project saved again writes the data set's bytes of the save before while nothing they are
// made of changed; bytes changed in between, the data set's identity edited or the database
// changed (an edit inside the data set, then a data set added and deleted) make a save fill
// them afresh, as a fresh write of the data set gives them (its write time aside).
TEST(ScenarioHWInfo, ASavedDataSetIsWrittenAgainUntilItsBytesOrTheDatabaseChange) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  ASSERT_NE(db, nullptr);
  const std::uint32_t sample = db->GetActiveDataSetID();
  // The concrete class is needed to edit the identity directly. The pointer is used to the end of
  // the test, so the sample data set itself must stay in the database.
  auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->GetDataSet(sample));
  ASSERT_NE(root, nullptr);
  auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(root->GetConsts().GetInfoAt(0));
  ASSERT_NE(define, nullptr);
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  IMPProject* project = manager->GetActiveProject();
  ASSERT_NE(Link(project), nullptr);

  // Where the header keeps the write time: the one place two writes of other times differ, in
  // front of the content.
  const std::vector<std::uint8_t> early = FreshDataSet(root, 0x11111111);
  const std::vector<std::uint8_t> late = FreshDataSet(root, 0x22222222);
  ASSERT_EQ(early.size(), late.size());
  std::vector<std::size_t> timeBytes;
  for (std::size_t i = 0; i < early.size(); ++i)
    if (early[i] != late[i]) timeBytes.push_back(i);
  ASSERT_EQ(timeBytes.size(), 4u);
  // Joins the four bytes with the first as the highest: 12 34 56 78 in hex gives 0x12345678.
  const auto timeOf = [&](const std::vector<std::uint8_t>& bytes) {
    std::uint32_t time = 0;
    for (std::size_t at : timeBytes) time = time << 8 | bytes.at(at);
    return time;
  };
  // Takes copies because it blanks the time bytes in both. The check against the size of early
  // keeps the offsets meaningful, so a data set of another length never counts as equal.
  const auto sameButTime = [&](std::vector<std::uint8_t> a, std::vector<std::uint8_t> b) {
    if (a.size() != b.size() || a.size() != early.size()) return false;
    for (std::size_t at : timeBytes) a[at] = b[at] = 0;
    return a == b;
  };
  const auto saved = [&](const char* name) {
    EXPECT_TRUE(manager->SaveProject(app.File(name), true, true)) << name;
    return StoredBytes(project);
  };
  // What a fresh fill gives now, with the time of the bytes it is compared with.
  const auto fresh = [&](const std::vector<std::uint8_t>& like) {
    return FreshDataSet(root, like.size() > timeBytes.back() ? timeOf(like) : 0);
  };

  const std::vector<std::uint8_t> first = saved("first.qp9");
  ASSERT_EQ(first, fresh(first));
  // Compared with the write time included, which is stricter than sameButTime.
  EXPECT_EQ(saved("again.qp9"), first) << "nothing changed";
  {
    TMPProjectManager reader(false);
    IMPProject* opened = OpenAt(app, reader, app.File("again.qp9"), 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(StoredBytes(opened), first) << "the file holds the bytes written again";
    reader.CloseProject();
  }

  {
    SCOPED_TRACE("bytes changed in place, of the same size");
    Bo_ns::TQRBMemoryStream* stored = Link(project)->GetDataSetStream()->GetStream();
    // Flips every bit of one byte in the middle. The length stays the same, so a save that
    // compared sizes alone would miss it.
    stored->Memory()[stored->Size() / 2] ^= 0xFF;
    const std::vector<std::uint8_t> back = saved("tampered.qp9");
    EXPECT_EQ(back, fresh(back));
  }
  {
    SCOPED_TRACE("the data set's identity edited: its comment, its source");
    const Hwinfo_ns::THWInfoRootInfo was = root->GetRootInfo();
    Hwinfo_ns::THWInfoRootInfo info = was;
    info.Comment += L" (edited)";
    root->SetRootInfo(info);
    std::vector<std::uint8_t> edited = saved("comment.qp9");
    EXPECT_EQ(edited, fresh(edited));
    // The added text " (edited)" has nine characters, and each takes one byte in the written form.
    EXPECT_EQ(edited.size(), first.size() + 9);
    root->SetRootInfo(was);
    // GetRootInfo gives a reference, so this edit goes past SetRootInfo, and a save has to notice
    // it all the same. The comment was restored just before, which leaves the source as the one
    // difference.
    root->GetRootInfo().DataSource = was.DataSource + 1;
    edited = saved("source.qp9");
    EXPECT_EQ(edited, fresh(edited));
    EXPECT_FALSE(sameButTime(edited, first));
    root->GetRootInfo().DataSource = was.DataSource;
    const std::vector<std::uint8_t> back = saved("identity-back.qp9");
    EXPECT_TRUE(sameButTime(back, first));
  }
  {
    SCOPED_TRACE("a define edited inside the data set, then the database changed");
    const std::int32_t value = define->Value;
    // XOR with a value other than zero always changes the define, whatever it held.
    define->Value = value ^ 0x5A5A;
    // The define is changed through a plain field. Adding a data set and deleting it again changes
    // the database while leaving the same data sets in it, and that makes the next save fill the
    // bytes afresh.
    ASSERT_TRUE(AddDataSetCopy(db, sample + 1));
    ASSERT_TRUE(db->DeleteDataSet(sample + 1));
    db->SelectDataSet(sample);
    const std::vector<std::uint8_t> edited = saved("define.qp9");
    EXPECT_EQ(edited, fresh(edited));
    EXPECT_FALSE(sameButTime(edited, first)) << "the edited define is written";
    define->Value = value;
    // Restoring the define is again a plain field write, so the database has to be changed once
    // more before the save.
    ASSERT_TRUE(AddDataSetCopy(db, sample + 1));
    ASSERT_TRUE(db->DeleteDataSet(sample + 1));
    db->SelectDataSet(sample);
    const std::vector<std::uint8_t> back = saved("define-back.qp9");
    EXPECT_EQ(back, fresh(back));
    EXPECT_TRUE(sameButTime(back, first)) << "the define as it was";
  }
  EXPECT_EQ(db->GetActiveDataSetID(), sample);
  EXPECT_EQ(app.ErrorLines(), std::vector<std::wstring>{});
}

}  // namespace
