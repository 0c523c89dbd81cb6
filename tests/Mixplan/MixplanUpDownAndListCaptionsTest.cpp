// In the running program: the talkback system's number field takes digits typed after Backspace
// has emptied it and after Ctrl+A has selected it, each written as one undo step; the fader
// channels' list tabs each name the device and the list in the frame caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <string>

#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ObjectPropertiesView.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TalkbackFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace UpDownCaptionsCase {

using Mixplan::TMPMainForm;

// Drives the main form with simulated clicks and key presses, and checks the outcome in the
// project data and in the widgets. Both tests build a one-device sample project, refresh the tree,
// show and activate the form, then click a tree row to bring up the frame they need. One then
// finds a number field by its label and types into it; the other steps through the list tabs and
// reads the frame caption at each. Events are pumped between an action and the check of its
// effect, so that queued work is done first.
void ShowForm(TMPMainForm& form) {
  form.resize(1200, 760);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

// A field is identified through its parent: the first visible edit with an EditorLabel of the
// wanted text below the same parent is returned. isVisibleTo asks whether the edit would show if
// the host's widget did, so editors hidden within the host are passed over. A null host, a host
// without a widget and an unknown caption all give null.
QLineEdit* NumberFieldIn(QScrollArea* host, const QString& caption) {
  if (!host || !host->widget()) return nullptr;
  for (QLineEdit* control : host->widget()->findChildren<QLineEdit*>(QStringLiteral("EditorNumberEdit"))) {
    if (!control->isVisibleTo(host->widget()) || !control->parentWidget()) continue;
    for (QLabel* label : control->parentWidget()->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
      if (label->text() == caption) return control;
  }
  return nullptr;
}

// The talkback frame shown, on its "Talkback Options" page: the host of the system's editors.
QScrollArea* TalkbackOptionsEditors(Mixplan::TMPMainForm& form) {
  // The cast gives null when another kind of frame is active. NumberFieldIn turns that null host
  // into a null field, so a tree click that led elsewhere ends at the caller's ASSERT_NE.
  auto* frame = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
  if (!frame || !frame->OptionsEditors()) return nullptr;
  frame->PagesTS->setCurrentIndex(1);
  QrbTest::Pump();
  return frame->OptionsEditors()->GetHostFrame();
}

// The row is scrolled into view first because visualRect is in viewport coordinates, and a row
// outside the viewport has no point there to click.
void ClickTreeRow(Mixplan::TTreeFrm& tree, const QModelIndex& index) {
  tree.Tree()->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(index).center());
  QrbTest::Pump();
}

// Compares all direct children before going deeper, so a near row wins over one with the same text
// further down. Each parent searched is expanded and stays so, which lets ClickTreeRow reach the
// result. An invalid index means nothing was found.
QModelIndex FindBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QrbTest::TreeText(model, model.index(row, 0, parent)) == text) return model.index(row, 0, parent);
  // Starting at depth 0, the search reads children at depth 0, grandchildren at 1 and one more
  // level at 2, where it ends: three levels in all.
  if (depth >= 2) return {};
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = FindBelow(tree, model.index(row, 0, parent), text, depth + 1); deeper.isValid())
      return deeper;
  return {};
}

// Undo steps are told apart by the pointer GetLastStep returns, while the stored number runs 10,
// 42, 77, 42, 10.
TEST(MixplanUpDownTyping, DigitsTypedAfterBackspaceOrCtrlAAreWrittenAsOneUndoStepEach) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mixplan::TTreeFrm& tree = *form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    tree.Refresh();
    ShowForm(form);
    Bo_ns::IUndoManager* undo = form.App()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    auto* talkback = dynamic_cast<Mpd_ns::IMPObject*>(manager.GetActiveProject()->GetGlobalData()->GetTalkbackSystem());
    ASSERT_NE(talkback, nullptr);
    ClickTreeRow(tree, tree.Model()->IndexOf(talkback));
    QLineEdit* field = NumberFieldIn(TalkbackOptionsEditors(form), QStringLiteral("Indication timeout"));
    ASSERT_NE(field, nullptr);
    // The two Backspace presses below empty the field only because it starts with two characters.
    ASSERT_EQ(field->text(), QStringLiteral("10"));
    auto stored = [&] { return talkback->AsPM()->GetPropertyInt32(L"IncomingIndicationTimeout"); };

    // Backspace empties the field, then 42 and Return.
    QTest::mouseClick(field, Qt::LeftButton);
    // The click may leave the cursor between the digits; moved to the end, each Backspace has a
    // digit to remove.
    field->end(false);
    Bo_ns::IUndoStep* before = undo->GetLastStep();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QString());
    QTest::keyClicks(field, "42");
    EXPECT_EQ(field->text(), QStringLiteral("42"));
    QTest::keyClick(field, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(stored(), 42);
    Bo_ns::IUndoStep* afterBackspace = undo->GetLastStep();
    EXPECT_NE(afterBackspace, before) << "the number is an undo step";

    // Ctrl+A selects it, then 77 and Return.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // With the old number selected, the first typed digit replaces it, giving 77 and not 4277.
    EXPECT_EQ(field->selectedText(), QStringLiteral("42"));
    QTest::keyClicks(field, "77");
    EXPECT_EQ(field->text(), QStringLiteral("77"));
    QTest::keyClick(field, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(stored(), 77);
    EXPECT_NE(undo->GetLastStep(), afterBackspace);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-updown-typed.png")));

    // Undone step by step.
    form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    // One undo leads from 77 straight to 42. If each digit were a step of its own, the value would
    // stop at 7 on the way.
    EXPECT_EQ(stored(), 42);
    form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(stored(), 10);
    // Two undos reach the step that was last before the typing, so the two entries left exactly
    // two steps.
    EXPECT_EQ(undo->GetLastStep(), before);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanListCaptions, EveryFaderChannelsTabNamesTheDeviceAndTheList) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mixplan::TTreeFrm& tree = *form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    tree.Refresh();
    ShowForm(form);
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(manager.GetActiveProject()->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    // For a device of type X described as Y the prefix is X "Y", followed by a comma and a space,
    // so the Timers tab must give X "Y", Timers.
    const std::wstring prefix =
        device->GetDeviceTypeText() + L" \"" + device->AsMPO()->GetDescription(0) + L"\", ";
    // Searched in two stages so that the fader channels found are those below this mixer; the
    // depth limit also starts afresh at the mixer's row.
    const QModelIndex mixerRow = FindBelow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    const QModelIndex channelsRow = FindBelow(tree, mixerRow, L"Fader Channels");
    ASSERT_TRUE(channelsRow.isValid());
    ClickTreeRow(tree, channelsRow);
    auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QTabWidget* tabs = frame->Tabs();
    ASSERT_NE(tabs, nullptr);
    // The exact comparison below runs only for tabs with a listed name, so a list without a tab
    // would go unnoticed if the matches were not counted.
    int named = 0;
    for (int i = 0; i < tabs->count(); ++i) {
      const std::wstring tab = tabs->tabText(i).toStdWString();
      SCOPED_TRACE(Platform::ToUtf8(tab));
      tabs->setCurrentIndex(i);
      QrbTest::Pump();
      const std::wstring caption = frame->GetFrameCaption();
      // Every tab must start with the prefix, including those outside the five names. For a
      // caption shorter than the prefix, substr returns what there is, and the comparison fails
      // without an exception.
      EXPECT_EQ(caption.substr(0, prefix.size()), prefix) << Platform::ToUtf8(caption);
      for (const wchar_t* list : {L"PGM Routing Rules", L"Channel Defaults", L"Automix", L"Snapshot Logics", L"Timers"})
        if (tab == list) {
          EXPECT_EQ(caption, prefix + tab);
          ++named;
        }
    }
    EXPECT_EQ(named, 5) << "the five lists are tabs of the fader channels";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-list-caption-timers.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace UpDownCaptionsCase
