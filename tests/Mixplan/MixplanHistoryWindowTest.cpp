// The project history window over the real model and the built-in sample hardware database:
// the note as the diary's, "Save to History" with its question, and the whole window as one
// undo step of the project when the user opens it from the Project menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/HistoryFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/MPHistory.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlHistory.h"
#include "services/MessageWindow.h"

namespace {

using Mixplan::THistoryFrm;
using Mixplan::TMPMainForm;

// Looks the active project up on each call, so checks made after an undo, "FileNew" or "FileOpen"
// use the project that is active then and not a pointer kept from before.
Mpd_ns::IMPProject* HwProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// How many diary entries carry this message.
int HwEntriesWith(Mpd_ns::IMPProject* project, const std::wstring& message) {
  // Without a project or a diary the loop ends at once and the result is 0. Elements that are not
  // a THistoryItem are passed over, and a message counts only when the whole text is equal.
  Bo_ns::IBOBaseVector* diary = project ? project->GetHistoryItems() : nullptr;
  int found = 0;
  for (std::uint32_t i = 0; diary && i < diary->Size(); ++i)
    if (auto* entry = dynamic_cast<Mpd_ns::THistoryItem*>(diary->GetByIndex(i)))
      if (entry->AsPM()->GetPropertyText(L"Message", nullptr, L"") == message) ++found;
  return found;
}

// Counts the elements of whatever type, unlike HwEntriesWith. A missing project gives 0, just as
// an empty diary does.
std::uint32_t HwEntryCount(Mpd_ns::IMPProject* project) {
  Bo_ns::IBOBaseVector* diary = project ? project->GetHistoryItems() : nullptr;
  return diary ? diary->Size() : 0;
}

std::wstring HwNote(Mpd_ns::IMPProject* project) {
  // The vector is cast across to the interface that holds the note. A failed cast also gives an
  // empty text, so a comparison with L"" alone does not prove that there is a diary.
  auto* diary = project ? dynamic_cast<Mpd_ns::IMPHistory*>(project->GetHistoryItems()) : nullptr;
  return diary ? diary->GetUserNote() : std::wstring();
}

// Pumps events until the condition holds, at most 250 times. The condition is evaluated once more
// for the result, so it sees the effect of the last pump; it runs at least twice and must
// therefore be free of side effects.
template <typename Cond>
bool HwWait(Cond cond) {
  for (int i = 0; i < 250 && !cond(); ++i) QrbTest::Pump(20);
  return cond();
}

// Replaces the memo's whole text. It does not wait for the diary to take the text over; callers do
// that with HwWait.
void HwType(THistoryFrm& window, const QString& text) {
  window.MsgMemo->setFocus();
  window.MsgMemo->selectAll();
  // Typing an empty string sends no key and would leave the old text selected but in place, so
  // Delete removes it.
  if (text.isEmpty())
    QTest::keyClick(window.MsgMemo, Qt::Key_Delete);
  else
    QTest::keyClicks(window.MsgMemo, text);
}

// Runs the step on the history window once it is the active modal window.
void WhenHistoryShows(std::function<void(THistoryFrm&)> step, bool& reached) {
  // Arm this before opening the window: a modal window holds up its caller, and the timer then
  // fires from the event loop that runs meanwhile.
  auto* timer = new QTimer;
  // The lambda is not mutable, so the count it raises at each tick lives behind a pointer.
  auto tries = std::make_shared<int>(0);
  // The step is copied, but reached is held by reference, as is whatever the step itself captured
  // that way.
  QObject::connect(timer, &QTimer::timeout, [timer, tries, step, &reached] {
    auto* window = dynamic_cast<THistoryFrm*>(QApplication::activeModalWidget());
    if (!window) {
      // The 501st tick without the window gives up, after about ten seconds at 20 ms each; reached
      // then stays false.
      if (++*tries > 500) {
        ADD_FAILURE() << "no history window";
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    // Stopped before the step runs, because the step pumps events itself and a running timer would
    // start it a second time.
    timer->stop();
    timer->deleteLater();
    // Set before the step, so it tells that the window was found, not that the step has finished.
    reached = true;
    step(*window);
    // A step that leaves the window open would keep the modal call from returning.
    if (window->isVisible()) window->reject();
  });
  timer->start(20);
}

TEST(MixplanHistoryWindow, EmptyNoteDisablesSaveNoKeepsTheNoteYesAddsOneEntryEachTypedChangeOneStep) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IMPProject* project = HwProject(form);
    auto* undo = project->GetUndoManager();
    THistoryFrm* window = form.GetHistoryFrm();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(form.GetHistoryFrm(), window) << "made once";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Project History"));
    EXPECT_EQ(window->Controller()->GetEditMode(), Qrbobjedit::cmOff) << "off while hidden";

    // Shown: the controller edits the project's diary; the empty note disables saving.
    window->SetProject(project);
    window->show();
    ASSERT_TRUE(HwWait([&] { return window->Controller()->GetEditMode() == Qrbobjedit::cmEdit; }));
    EXPECT_EQ(window->Controller()->GetHistory(), dynamic_cast<Mpd_ns::IMPHistory*>(project->GetHistoryItems()));
    // Brings the actions up to date now, so the checks below do not depend on when the idle pass
    // runs.
    window->UpdateActions();
    EXPECT_FALSE(window->LockActn->isEnabled());
    EXPECT_FALSE(window->LockBtn->isEnabled());

    // Typing: the idle pass makes the text the diary's note, one step per change it sees.
    const std::size_t steps = undo->GetStepCount();
    // Eighteen characters are typed but one step is expected, so the idle pass must not see the
    // memo between the clicks.
    HwType(*window, QStringLiteral("Patched the studio"));
    ASSERT_TRUE(HwWait([&] { return HwNote(project) == L"Patched the studio"; }));
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Set User Note Text");
    window->UpdateActions();
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "an unchanged memo adds no step";
    EXPECT_TRUE(window->LockBtn->isEnabled());

    // No: the note stays, nothing is added.
    const std::uint32_t entries = HwEntryCount(project);
    const std::size_t asked = boxes.texts.size();
    // Queued before the click, because the question is asked and answered while the click is
    // handled.
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    QTest::mouseClick(window->LockBtn, Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), asked + 1);
    EXPECT_EQ(boxes.texts.back(),
              L"Do you want to save the current message into the history and start a new message?");
    EXPECT_EQ(HwEntryCount(project), entries);
    EXPECT_EQ(HwNote(project), L"Patched the studio");
    EXPECT_EQ(window->MsgMemo->toPlainText(), QStringLiteral("Patched the studio"));

    // Yes: one entry of the note, and a new empty note.
    boxes.answers.push_back(Qrbinfo_ns::kAnswerYes);
    QTest::mouseClick(window->LockBtn, Qt::LeftButton);
    // The count dates from before the No, so one more also shows that the No added nothing.
    EXPECT_EQ(HwEntryCount(project), entries + 1);
    EXPECT_EQ(HwEntriesWith(project, L"Patched the studio"), 1);
    EXPECT_EQ(HwNote(project), L"");
    EXPECT_EQ(window->MsgMemo->toPlainText(), QString());
    window->UpdateActions();
    EXPECT_FALSE(window->LockBtn->isEnabled()) << "the new note is empty";

    // "Copy Selected" puts the selected entry's text on the clipboard.
    ASSERT_TRUE(HwWait([&] { return window->VSTHistory->GetFirst() != nullptr; }))
        << "rows " << (window->Controller()->GetRootList() ? window->Controller()->GetRootList()->Count() : 0);
    // All rows are selected, so the check assumes nothing about where the new entry stands and
    // only asks that the copied text contains it.
    for (auto* node = window->VSTHistory->GetFirst(); node; node = window->VSTHistory->GetNext(node))
      window->VSTHistory->SetSelected(node, true);
    QrbTest::Pump(20);
    // Emptied first, so that only this copy can supply the text found below.
    QApplication::clipboard()->clear();
    QTest::mouseClick(window->CopyBtn, Qt::LeftButton);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Patched the studio")));
    window->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/history-window.png"));

    // Escape closes; closing leaves no context and the controller off.
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(HwWait([&] { return !window->isVisible(); }));
    EXPECT_EQ(window->Controller()->GetContext(), nullptr);
    EXPECT_EQ(window->Controller()->GetEditMode(), Qrbobjedit::cmOff);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanHistoryWindow, HistoryCommandIsOneUndoStepCtrlZTakesItBackSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("history.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    form.TreeFrame()->Refresh();
    QAction* command = form.Action("ActnShowHistory");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("History ..."));
    EXPECT_TRUE(form.findChild<QMenu*>(QStringLiteral("Project1"))->actions().contains(command));
    auto* undo = HwProject(form)->GetUndoManager();
    const std::size_t steps = undo->GetStepCount();
    const std::uint32_t entries = HwEntryCount(HwProject(form));

    // The user types a note, saves it with Yes and closes: one step "Edit project diary".
    const auto writeEntry = [&](const QString& text) {
      bool reached = false;
      WhenHistoryShows(
          [&](THistoryFrm& window) {
            HwType(window, text);
            // The button is enabled only after the typed text has been taken up; a click before
            // that would do nothing.
            EXPECT_TRUE(HwWait([&] { return window.LockBtn->isEnabled(); }));
            boxes.answers.push_back(Qrbinfo_ns::kAnswerYes);
            QTest::mouseClick(window.LockBtn, Qt::LeftButton);
            QTest::mouseClick(window.CloseBtn, Qt::LeftButton);
          },
          reached);
      // Returns only after the window has closed, so reached can be checked on the next line.
      command->trigger();
      EXPECT_TRUE(reached);
      QrbTest::Pump(20);
    };
    writeEntry(QStringLiteral("Checked the console wiring"));
    EXPECT_EQ(HwEntriesWith(HwProject(form), L"Checked the console wiring"), 1);
    EXPECT_EQ(HwEntryCount(HwProject(form)), entries + 1);
    // In the window shown directly, typing alone made a step "Set User Note Text"; here typing and
    // saving together add just one.
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "the whole window is one step";
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Edit project diary");
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));

    // Qt shortcuts need their window to be active, and the closed history window may have left the
    // form inactive.
    QApplication::setActiveWindow(&form);
    form.TreeFrame()->Tree()->setFocus();
    QTest::keyClick(form.TreeFrame()->Tree(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(HwWait([&] { return HwEntryCount(HwProject(form)) == entries; })) << "Ctrl+Z takes the window back";
    EXPECT_EQ(HwEntriesWith(HwProject(form), L"Checked the console wiring"), 0);
    EXPECT_EQ(HwNote(HwProject(form)), L"");

    // Message 1131 (the project frame's "More ..." button) opens the same window.
    bool reached = false;
    WhenHistoryShows(
        [&](THistoryFrm& window) {
          HwType(window, QStringLiteral("Signed off"));
          EXPECT_TRUE(HwWait([&] { return window.LockBtn->isEnabled(); }));
          boxes.answers.push_back(Qrbinfo_ns::kAnswerYes);
          QTest::mouseClick(window.LockBtn, Qt::LeftButton);
          QTest::keyClick(&window, Qt::Key_Escape);
        },
        reached);
    Qrbapp::SendWindowMessage(form.Handle(), 1131, 0, 0);
    // Since reached turns true before the step types anything, the wait also asks for the window
    // to be hidden again.
    ASSERT_TRUE(HwWait([&] { return reached && !form.HistoryWindow()->isVisible(); }));
    EXPECT_EQ(HwEntriesWith(HwProject(form), L"Signed off"), 1);

    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project comes in between, so the entry found later must have been read from the file.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(form.HistoryWindow()->GetProject(), nullptr) << "the window forgets the project it showed";
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    ASSERT_TRUE(HwWait([&] { return HwEntriesWith(HwProject(form), L"Signed off") == 1; }))
        << "the entry stays through a save and an open";
    // The entry taken back with Ctrl+Z must not return from the file either.
    EXPECT_EQ(HwEntriesWith(HwProject(form), L"Checked the console wiring"), 0);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
