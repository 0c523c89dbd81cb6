// The messages page in the running program on two sample devices: a ticked finding moved to
// the archive by its button, taken back with Ctrl+Z, moved again, saved and opened again.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MessageFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// Counts the history entries whose message contains the text. Part of the message is enough, so an
// entry with more around the finding still counts. A null project or list gives 0.
int ReviewArchiveDiaryCount(Mpd_ns::IMPProject* project, const std::wstring& text) {
  int count = 0;
  Bo_ns::IBOBaseVector* items = project ? project->GetHistoryItems() : nullptr;
  for (std::uint32_t i = 0; items && i < items->Size(); ++i)
    if (auto* entry = dynamic_cast<Mpd_ns::IMPObject*>(items->GetByIndex(i)))
      if (entry->AsPM()->GetPropertyText(L"Message", nullptr, L"").find(text) != std::wstring::npos) ++count;
  return count;
}

// Counts the stored findings whose message equals the text exactly, unlike the history count
// above. A missing project, store or vector gives 0, so a result of 0 alone does not prove that
// the store exists.
int ReviewArchiveStoreCount(Mpd_ns::IMPProject* project, const std::wstring& text) {
  int count = 0;
  Bo_ns::IQRBResultInfos* infos = project ? project->GetExtraData()->GetResultInfos() : nullptr;
  Bo_ns::IBOBaseVector* store = infos ? infos->GetVector()->GetBOBaseVector() : nullptr;
  for (std::uint32_t i = 0; store && i < store->Size(); ++i)
    if (auto* info = dynamic_cast<Bo_ns::IQRBResultInfo*>(store->GetByIndex(i)))
      if (info->GetMessage(nullptr) == text) ++count;
  return count;
}

// Counts top-level rows whose second column contains the text. Child items are not looked at.
int ReviewArchiveRowsWith(QTreeWidget* tree, const std::wstring& text) {
  int count = 0;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(1).contains(QString::fromStdWString(text))) ++count;
  return count;
}

}  // namespace

// Compares three places after the steps: the store of findings, the history and the rows on the
// page. Moving a finding must take it out of the first and third and add it to the second, while
// the other finding stays put.
TEST(ReviewMessagesArchiveProgram, TickedFindingArchivedUndoneWithCtrlZArchivedAgainSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    const std::wstring ticked = L"Review finding to archive";
    const std::wstring kept = L"Review finding that stays";
    // Both findings are added inside one edit, and the object is saved before it is changed so
    // that there is a state to go back to. The edit is closed before the archive step, so the
    // later Ctrl+Z takes back the move and leaves the findings in place.
    undo->BeginEdit();
    undo->SaveObject(project->GetExtraData()->AsBO(), L"Add", L"", L"");
    project->GetExtraData()->AddResultInfo(3, 1, ticked);
    project->GetExtraData()->AddResultInfo(2, 1, kept);
    undo->EndEdit(L"Findings");
    form.TreeFrame()->Refresh();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.UpdateStatus();
    QTabWidget* pages = form.ToolPages();
    // The tab is matched by part of its caption, which allows further text around the word. The
    // value -1 remains when no tab matches and fails the check below.
    int messagesTab = -1;
    for (int i = 0; i < pages->count(); ++i)
      if (pages->tabText(i).contains(QStringLiteral("Messages"))) messagesTab = i;
    ASSERT_GE(messagesTab, 0);
    pages->setCurrentIndex(messagesTab);
    QrbTest::Pump();
    Mixplan::TMessageFrm* messages = form.MessageFrame();
    ASSERT_NE(messages, nullptr);
    messages->Refresh();
    QTreeWidget* tree = messages->Tree();
    // Exactly one row for each finding is the starting point; the counts of 0 and 1 below mean
    // something only against it.
    ASSERT_EQ(ReviewArchiveRowsWith(tree, ticked), 1);
    ASSERT_EQ(ReviewArchiveRowsWith(tree, kept), 1);
    // Nothing ticked: the button is off even with a row selected.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(1).contains(QString::fromStdWString(kept))) tree->setCurrentItem(tree->topLevelItem(i));
    QrbTest::Pump();
    EXPECT_FALSE(messages->MoveButton()->isEnabled());
    // The row is searched by its text on each call, because the rows change when a finding is
    // moved or restored. A failed ASSERT in here ends the lambda but not the test body, and the
    // counts after the call then show the miss.
    auto archive = [&] {
      for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(1).contains(QString::fromStdWString(ticked)))
          tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
      // The tick has to be handled by the event loop before the button's state is read, since the
      // button is enabled by ticks and not by the selection.
      QrbTest::Pump();
      ASSERT_TRUE(messages->MoveButton()->isEnabled());
      QTest::mouseClick(messages->MoveButton(), Qt::LeftButton);
      QrbTest::Pump();
    };
    archive();
    // The finding has left the store and stands in the history once, so it was moved and not
    // copied. The unticked one is still stored.
    EXPECT_EQ(ReviewArchiveStoreCount(project, ticked), 0);
    EXPECT_EQ(ReviewArchiveStoreCount(project, kept), 1);
    EXPECT_EQ(ReviewArchiveDiaryCount(project, ticked), 1);
    EXPECT_EQ(ReviewArchiveRowsWith(tree, ticked), 0);
    EXPECT_EQ(ReviewArchiveRowsWith(tree, kept), 1);
    const QImage shot = form.grab().toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-archive-moved.png")));

    // Ctrl+Z as a user presses it.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // One key press must reverse both halves of the move: the finding is stored again and its
    // history entry is gone.
    EXPECT_EQ(ReviewArchiveStoreCount(project, ticked), 1);
    EXPECT_EQ(ReviewArchiveDiaryCount(project, ticked), 0);
    EXPECT_EQ(ReviewArchiveRowsWith(tree, ticked), 1);

    archive();
    EXPECT_EQ(ReviewArchiveDiaryCount(project, ticked), 1);
    const std::wstring file = Platform::FromUtf8(folders.File("review-archive.qp9").string());
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("review-archive.qp9")));
    // A new project comes between saving and opening, so what is checked afterwards was read from
    // the file and is not what was left in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // The active project is fetched again, since the earlier pointer belongs to the project that
    // was replaced.
    Mpd_ns::IMPProject* reopened = manager->GetActiveProject();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(ReviewArchiveDiaryCount(reopened, ticked), 1);
    EXPECT_EQ(ReviewArchiveStoreCount(reopened, ticked), 0);
    EXPECT_EQ(ReviewArchiveStoreCount(reopened, kept), 1);
    // The page is refreshed before its rows are counted, so that they are those of the opened
    // project.
    messages->Refresh();
    EXPECT_EQ(ReviewArchiveRowsWith(messages->Tree(), ticked), 0);
    EXPECT_EQ(ReviewArchiveRowsWith(messages->Tree(), kept), 1);
    const QImage reopenedShot = messages->grab().toImage();
    EXPECT_TRUE(reopenedShot.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-archive-reopened.png")));
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}
