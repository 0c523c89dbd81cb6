// The project's hardware-database link on the built-in sample database: a saved project keeps
// its data-set version and a copy of that data set, opens with it where the program lacks it,
// refuses damaged bytes with a message, and asks about a newer data set as the caller's
// interaction level says.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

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
#include "QRBUtil/MessageBoxPresenter.h"
#include "ScenarioApp.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;

namespace {

// Boxes answered from a script, every code kept.
class THWInfoBoxes : public Qrbinfo_ns::IMessageBoxPresenter {
 public:
  THWInfoBoxes() : previous_(Qrbinfo_ns::SetMessageBoxPresenter(this)) {}
  ~THWInfoBoxes() override { Qrbinfo_ns::SetMessageBoxPresenter(previous_); }
  THWInfoBoxes(const THWInfoBoxes&) = delete;
  THWInfoBoxes& operator=(const THWInfoBoxes&) = delete;
  int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
    codes.push_back(request.code);
    texts.push_back(request.text);
    if (answers.empty()) return Qrbinfo_ns::kAnswerOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<int> answers;
  std::vector<std::uint32_t> codes;
  std::vector<std::wstring> texts;

 private:
  Qrbinfo_ns::IMessageBoxPresenter* previous_;
};

IMPDataHWInfo* Link(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? global->GetMPDataHWInfo() : nullptr;
}

std::vector<std::uint8_t> Bytes(Platform::Stream* stream) {
  std::vector<std::uint8_t> bytes(stream ? static_cast<std::size_t>(stream->Size()) : 0);
  if (!stream) return bytes;
  stream->SetPosition(0);
  if (!bytes.empty()) stream->Read(bytes.data(), bytes.size());
  return bytes;
}

std::vector<std::uint8_t> StoredBytes(IMPProject* project) {
  IMPDataHWInfo* link = Link(project);
  return Bytes(link ? link->GetDataSetStream()->GetStream() : nullptr);
}

std::vector<std::uint8_t> SourceBytes(Hwinfo_ns::IHWInfoDB* db, std::uint32_t version) {
  Hwinfo_ns::IHWInfoRoot* root = db->GetDataSet(version);
  return Bytes(root ? root->GetCachedStream() : nullptr);
}

std::uint32_t Declined(IMPProject* project) {
  IMPDataHWInfo* link = Link(project);
  return link ? link->AsMPO()->AsPM()->GetPropertyUInt32(L"DeclinedHWInfoVersion") : 0xFFFFFFFF;
}

// A copy of the active data set under another version, its stored bytes carrying that version.
bool AddDataSetCopy(Hwinfo_ns::IHWInfoDB* db, std::uint32_t version) {
  Hwinfo_ns::IHWInfoRoot* active = db->GetDataSet(db->GetActiveDataSetID());
  Platform::MemoryStream* source = active ? active->GetCachedStream() : nullptr;
  auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
  if (!source || !root) return false;
  source->SetPosition(0);
  if (db->ReadDataSet(source, root, nullptr) > 998) return false;
  Hwinfo_ns::THWInfoRootInfo info = root->GetRootInfo();
  info.Version = version;
  root->SetRootInfo(info);
  Platform::MemoryStream written;
  {
    Bo_ns::TBinaryFilter32 filter(&written, 0, &Hwinfo_ns::HWDBVersions());
    if (filter.Write(L"BO", root->GetHWInfo()->GetBlockObject()) > 998) return false;
  }
  written.SetPosition(0);
  return db->ReadDataSet(&written, root, nullptr) <= 998 &&
         root->GetRootInfo().Version == version;
}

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
  ASSERT_FALSE(SourceBytes(db, sample).empty());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  IMPProject* project = manager->GetActiveProject();
  ASSERT_NE(Link(project), nullptr);
  EXPECT_EQ(Link(project)->GetProjectHWInfoVersion(), sample);
  EXPECT_EQ(Link(project)->AsMPO()->GetDescriptionText(), L"HWInfoDataBase");

  {
    SCOPED_TRACE("version present: the data set is stored and read back byte for byte");
    const std::wstring file = app.File("present.qp9");
    ASSERT_TRUE(manager->SaveProject(file, true, true));
    TMPProjectManager reader(false);
    IMPProject* opened = OpenAt(app, reader, file, 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Link(opened)->GetProjectHWInfoVersion(), sample);
    EXPECT_EQ(StoredBytes(opened), SourceBytes(db, sample));
    EXPECT_EQ(db->GetActiveDataSetID(), sample);

    // Bytes read are written back unchanged while the version stays; a version change takes
    // the new data set's source bytes.
    const std::uint32_t other = sample + 1;
    ASSERT_TRUE(AddDataSetCopy(db, other));
    ASSERT_TRUE(db->SelectDataSet(sample));
    Bo_ns::TQRBMemoryStream* stored = Link(opened)->GetDataSetStream()->GetStream();
    const std::vector<std::uint8_t> kept = SourceBytes(db, other);
    stored->Clear();
    stored->Write(kept.data(), kept.size());
    const std::wstring again = app.File("kept.qp9");
    ASSERT_TRUE(reader.SaveProject(again, true, true));
    {
      TMPProjectManager second(false);
      IMPProject* back = OpenAt(app, second, again, 0);
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(StoredBytes(back), kept) << "no version change: the bytes that were read";
      second.CloseProject();
    }
    EXPECT_TRUE(Link(opened)->SetProjectHWInfoVersion(other));
    EXPECT_FALSE(Link(opened)->SetProjectHWInfoVersion(other));
    EXPECT_EQ(Declined(opened), sample) << "the old version moves to the declined one";
    const std::wstring moved = app.File("moved.qp9");
    ASSERT_TRUE(reader.SaveProject(moved, true, true));
    EXPECT_EQ(StoredBytes(opened), SourceBytes(db, other));
    reader.CloseProject();

    SCOPED_TRACE("version absent: the stored data set is loaded, marked and selected");
    ASSERT_TRUE(db->DeleteDataSet(other));
    ASSERT_EQ(db->GetDataSet(other), nullptr);
    ASSERT_TRUE(db->SelectDataSet(sample));
    TMPProjectManager third(false);
    IMPProject* loaded = OpenAt(app, third, moved, 0);
    ASSERT_NE(loaded, nullptr);
    Hwinfo_ns::IHWInfoRoot* root = db->GetDataSet(other);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetRootInfo().DataSource, 4u);
    EXPECT_EQ(db->GetActiveDataSetID(), other);
    third.CloseProject();
    ASSERT_TRUE(db->DeleteDataSet(other));
    ASSERT_TRUE(db->SelectDataSet(sample));
  }
  EXPECT_EQ(app.ErrorLines(), std::vector<std::wstring>{});
}

TEST(ScenarioHWInfo, DamagedBytesAndANewerFileLeaveTheDatabaseAsItWas) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  const std::uint32_t sample = db->GetActiveDataSetID();
  const std::uint32_t newer = sample + 1;
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  ASSERT_TRUE(AddDataSetCopy(db, newer));
  ASSERT_TRUE(Link(manager->GetActiveProject())->SetProjectHWInfoVersion(newer));
  const std::wstring good = app.File("newer.qp9");
  ASSERT_TRUE(manager->SaveProject(good, true, true));
  // The same project with its stored data set damaged.
  std::wstring damaged = app.File("damaged.qp9");
  {
    TMPProjectManager reader(false);
    IMPProject* opened = OpenAt(app, reader, good, 0);
    ASSERT_NE(opened, nullptr);
    Bo_ns::TQRBMemoryStream* stored = Link(opened)->GetDataSetStream()->GetStream();
    const std::vector<std::uint8_t> garbage(64, 0xA5);
    stored->Clear();
    stored->Write(garbage.data(), garbage.size());
    ASSERT_TRUE(reader.SaveProject(damaged, true, true));
    reader.CloseProject();
  }
  ASSERT_TRUE(db->DeleteDataSet(newer));
  ASSERT_TRUE(db->SelectDataSet(sample));

  THWInfoBoxes boxes;
  TMPProjectManager reader(false);
  IMPProject* opened = OpenAt(app, reader, damaged, 0);
  ASSERT_NE(opened, nullptr) << "reading goes on";
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.codes[0], 0x20000000u);
  EXPECT_EQ(boxes.texts[0], Platform::FormatW(L"HWINFO-DB V%08x from project config could not "
                                              L"be loaded!",
                                              newer));
  EXPECT_EQ(db->GetDataSet(newer), nullptr) << "the damaged data set is removed again";
  EXPECT_EQ(db->GetActiveDataSetID(), sample);
  EXPECT_EQ(Link(opened)->GetProjectHWInfoVersion(), newer);
  reader.CloseProject();
  bool incompatible = false;
  for (const std::wstring& line : app.LogLines())
    incompatible = incompatible ||
                   line.find(L"Internal hardware database is not compatible") != std::wstring::npos;
  EXPECT_TRUE(incompatible) << "a file newer than the newest data set is reported";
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
  ASSERT_TRUE(manager->SaveProject(file, true, true));
  ASSERT_TRUE(AddDataSetCopy(db, newer));
  ASSERT_TRUE(db->SelectDataSet(sample));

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
    ASSERT_TRUE(db->SelectDataSet(sample) || db->GetActiveDataSetID() == sample);
    THWInfoBoxes boxes;
    boxes.answers = c.answers;
    TMPProjectManager reader(false);
    IMPProject* opened = OpenAt(app, reader, file, c.level);
    ASSERT_NE(opened, nullptr);
    std::vector<std::uint32_t> codes;
    for (std::uint32_t code : boxes.codes)
      if (code == 0x61020014 || code == 0x81020015 || code == 0xA1020016) codes.push_back(code);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(db->GetActiveDataSetID(), c.active);
    EXPECT_EQ(Declined(opened), c.declined);
    reader.CloseProject();
  }
  ASSERT_TRUE(db->DeleteDataSet(newer));
  EXPECT_EQ(db->GetActiveDataSetID(), sample);
}

}  // namespace
