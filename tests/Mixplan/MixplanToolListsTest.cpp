// The messages page and the clipboard window on their controllers, in the running program on a
// sample project of real devices: a finding ticked and moved to the archive, a clipboard entry
// removed, each undone, done again, saved and opened again.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "Mixplan/ClipBoardFrame.h"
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
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TMPMainForm;

// Writes the widget as it looks now to a PNG in the test output folder. QRB_TEST_OUTPUT_DIR must
// be a string literal, since it is joined to "/%1.png" at compile time. A picture that can't be
// written fails the test but doesn't stop it.
void ToolListsSave(QWidget& widget, const char* name) {
  const QImage picture = widget.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Looks for the text anywhere within an entry's "Message", while ToolListsStoreHas compares the
// whole message. A null project or history gives false.
bool ToolListsDiaryHas(Mpd_ns::IMPProject* project, const std::wstring& text) {
  Bo_ns::IBOBaseVector* items = project ? project->GetHistoryItems() : nullptr;
  for (std::uint32_t i = 0; items && i < items->Size(); ++i)
    if (auto* entry = dynamic_cast<Mpd_ns::IMPObject*>(items->GetByIndex(i)))
      if (entry->AsPM()->GetPropertyText(L"Message", nullptr, L"").find(text) != std::wstring::npos) return true;
  return false;
}

// Walks from the project's extra data through its result infos to the vector of findings. Entries
// of another class are passed over, and a missing link in the chain gives false.
bool ToolListsStoreHas(Mpd_ns::IMPProject* project, const std::wstring& text) {
  Bo_ns::IQRBResultInfos* infos = project ? project->GetExtraData()->GetResultInfos() : nullptr;
  Bo_ns::IBOBaseVector* store = infos ? infos->GetVector()->GetBOBaseVector() : nullptr;
  for (std::uint32_t i = 0; store && i < store->Size(); ++i)
    if (auto* info = dynamic_cast<Bo_ns::IQRBResultInfo*>(store->GetByIndex(i)))
      if (info->GetMessage(nullptr) == text) return true;
  return false;
}

}  // namespace

TEST(MixplanToolLists, AMessageArchivedAndAClipboardEntryRemovedAreUndoneRedoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    const std::wstring finding = L"Unit 10 has no partner on its link";
    // The findings and both clipboard entries form one undo step, closed before anything is
    // archived. The undo after archiving therefore takes back the archiving and leaves the finding
    // itself in place.
    undo->BeginEdit();
    undo->SaveObject(project->GetExtraData()->AsBO(), L"Add", L"", L"");
    project->GetExtraData()->AddResultInfo(2, 1, finding);
    project->GetExtraData()->AddResultInfo(3, 1, L"A second finding");
    auto* clipboard = dynamic_cast<Mpd_ns::TClipboard*>(project->GetExtraData()->GetClipboard());
    ASSERT_NE(clipboard, nullptr);
    // Two GPIs of a new unit: signals the saved clipboard keeps.
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* unit = device->InsertIOUnit(1101, 10, 0x3, 0xFFFFFFFF);
    Bo_ns::IBOBaseVector* gpis = unit ? unit->GetGPIs() : nullptr;
    ASSERT_TRUE(gpis && gpis->Size() >= 2);
    // The signals are remembered as plain numbers, which can still be compared after an undo and
    // in the reopened project.
    std::uint32_t values[2] = {};
    for (std::uint32_t i = 0; i < 2; ++i) {
      auto* providing = dynamic_cast<Mpd_ns::ILogicIDProviding*>(gpis->GetByIndex(i));
      ASSERT_TRUE(providing && providing->GetLogicProvider(0, 0));
      values[i] = providing->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue();
      // The index -1 becomes 0xFFFFFFFF and is used to append. Row 0 of the clipboard window is
      // thus expected to be values[0], the entry that the Delete key removes below.
      const Mpd_ns::TLogicID id(values[i], 0);
      clipboard->LogicIDs().Insert(static_cast<std::uint32_t>(-1), &id);
    }
    undo->EndEdit(L"Findings and clipboard");
    form.TreeFrame()->Refresh();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.UpdateStatus();

    // The "Messages" tab: tick the finding and move it to the archive.
    QTabWidget* pages = form.ToolPages();
    pages->setCurrentIndex(3);
    QrbTest::Pump();
    Mixplan::TMessageFrm* messages = form.MessageFrame();
    ASSERT_NE(messages, nullptr);
    // Ticks the finding and clicks the move button. The list is refreshed first because the second
    // call comes after an undo. Rows are matched by their ending, as column 1 holds more than the
    // message. A failed ASSERT in here leaves only this lambda, not the test.
    auto archive = [&] {
      messages->Refresh();
      QTreeWidget* tree = messages->Tree();
      for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(1).endsWith(QString::fromStdWString(finding)))
          tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
      ASSERT_TRUE(messages->MoveButton()->isEnabled());
      QTest::mouseClick(messages->MoveButton(), Qt::LeftButton);
      QrbTest::Pump();
    };
    archive();
    ToolListsSave(*messages, "toollists-messages-archived");
    EXPECT_FALSE(ToolListsStoreHas(project, finding));
    EXPECT_TRUE(ToolListsDiaryHas(project, finding));
    // The finding that was not ticked has to stay where it was.
    EXPECT_TRUE(ToolListsStoreHas(project, L"A second finding"));
    undo->Undo();
    QrbTest::Pump();
    EXPECT_TRUE(ToolListsStoreHas(project, finding));
    EXPECT_FALSE(ToolListsDiaryHas(project, finding));
    // Archived a second time, so that the saved file holds the archived state which is checked
    // after reopening.
    archive();
    EXPECT_FALSE(ToolListsStoreHas(project, finding));

    // The clipboard window: the first entry removed with the Delete key, undone, removed again.
    Mixplan::TClipBoardFrm* clip = form.ClipBoardFrame();
    ASSERT_NE(clip, nullptr);
    clip->Refresh();
    ASSERT_EQ(clip->Tree()->topLevelItemCount(), 2);
    // Makes the first row current before pressing Delete, since the key press itself names no row.
    // With two entries one is left; after the undo the same call removes the same entry again.
    auto remove = [&] {
      clip->Tree()->setFocus();
      clip->Tree()->setCurrentItem(clip->Tree()->topLevelItem(0));
      QTest::keyClick(clip->Tree(), Qt::Key_Delete);
      QrbTest::Pump();
    };
    remove();
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), 1);
    EXPECT_FALSE(clipboard->HasLogicID(values[0]));
    undo->Undo();
    QrbTest::Pump();
    // The clipboard is fetched again from the project, so the check does not rest on a pointer
    // taken before the undo.
    clipboard = dynamic_cast<Mpd_ns::TClipboard*>(project->GetExtraData()->GetClipboard());
    EXPECT_TRUE(clipboard->HasLogicID(values[0]));
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), 2);
    remove();
    ToolListsSave(*clip, "toollists-clipboard-removed");
    ToolListsSave(form, "toollists-window");

    const std::wstring file = Platform::FromUtf8(folders.File("toollists.qp9").string());
    // The file name has to be queued before the action is triggered, because the scripted dialog
    // takes it from there.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("toollists.qp9")));
    // A new project comes in between, so that what is checked next has been read from the file.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::IMPProject* reopened = manager->GetActiveProject();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(ToolListsDiaryHas(reopened, finding));
    EXPECT_FALSE(ToolListsStoreHas(reopened, finding));
    EXPECT_TRUE(ToolListsStoreHas(reopened, L"A second finding"));
    auto* kept = dynamic_cast<Mpd_ns::TClipboard*>(reopened->GetExtraData()->GetClipboard());
    ASSERT_NE(kept, nullptr);
    // The removal of values[0] was the last edit before saving, so the file keeps values[1] alone
    // and the window lists one row.
    EXPECT_FALSE(kept->HasLogicID(values[0]));
    EXPECT_TRUE(kept->HasLogicID(values[1]));
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), 1);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}
