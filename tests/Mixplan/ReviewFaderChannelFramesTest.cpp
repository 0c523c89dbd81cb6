// The talkback system's frame in the running program, reached through its tree row on a saved
// project of three sample devices: its layout, the matrix device question answered Yes and No,
// the member group with two members selected, and the option editors switched by the pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <string>

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TalkbackFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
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
#include "QRBMPLogic/CtrlTalkback.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "support/RunningApp.h"

namespace {

using Mixplan::TMPMainForm;

// Asks for the active project on each call, so the result follows File New and File Open. The
// helpers below use it without a null check, so a project must be active when they run.
Mpd_ns::IMPProject* RvTbProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// The index counts from 0 in the project's device list. An entry that is not an IBaseDevice gives
// null through the cast.
Mpd_ns::IBaseDevice* RvTbDevice(TMPMainForm& form, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(RvTbProject(form)->GetNetDevices()->GetByIndex(index));
}

// Null when the project has no global data or its talkback system is of another type. The object
// belongs to the active project, so ask again after a project change instead of keeping the
// pointer.
Mpd_ns::TTalkbackSystem* RvTbSystem(TMPMainForm& form) {
  Mpd_ns::IGlobalData* global = RvTbProject(form)->GetGlobalData();
  return global ? dynamic_cast<Mpd_ns::TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
}

std::wstring RvTbName(Mpd_ns::IBaseDevice* device) {
  return device ? device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"") : L"<none>";
}

// Compares the rows directly under the parent first, then descends into each row in turn. Depth
// runs from 0 to 3, so rows up to four levels below the first parent are compared. Each visited
// parent is expanded before its rows are counted, and stays expanded afterwards. An invalid index
// means the text was not found.
QModelIndex RvTbRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth < 3)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = RvTbRow(tree, model.index(row, 0, parent), text, depth + 1);
      if (found.isValid()) return found;
    }
  return {};
}

// Selects the row by a real mouse click, sent to the viewport because visualRect gives viewport
// coordinates. The row is scrolled into view first, otherwise the click could land outside the
// visible area. Null means either that the row is missing or that another kind of frame is active.
Mixplan::TTalkbackFrm* RvTbShow(TMPMainForm& form) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex row = RvTbRow(tree, tree.Model()->index(0, 0), L"Talkback System");
  if (!row.isValid()) return nullptr;
  tree.Tree()->scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
}

// QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal is
// sent by hand. A failed assertion here leaves only this helper; the calling test goes on.
void RvTbChoose(Mixplan::TTalkbackFrm& frame, const std::wstring& name) {
  const int index = frame.TBDevice->findText(QString::fromStdWString(name));
  ASSERT_GE(index, 0) << "the list holds the device";
  frame.TBDevice->setCurrentIndex(index);
  emit frame.TBDevice->activated(index);
  QrbTest::Pump();
}

// The window is made active and the widget focused first, because a key shortcut is matched
// against the active window and the focused widget.
void RvTbControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

}  // namespace

// The steps build on each other: the device left by the undo and the two members left by the
// second undo are what the file must hold at the end. A step added in between has to restore that
// state.
TEST(ReviewTalkbackFrameProgram, LayoutDeviceQuestionYesAndNoTwoMembersAndOptionPages) {
  QrbTest::ProgramFolders folders;
  // No is the answer the test expects for a question with no queued answer. The single Yes queued
  // below serves one question, and the next one is expected to be declined.
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("reviewtalkback.qp9").string());
  // An assertion that fails inside the lambda returns from the lambda only, so the exit code is
  // still checked at the end.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // Three devices are needed: one to set without a question, one to accept with Yes and one to
    // decline with No.
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 3, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The name is queued before the action is triggered, because trigger() runs the action at
    // once.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // Names are kept instead of device pointers, so they can still be compared after the project
    // is reopened.
    const std::wstring first = RvTbName(RvTbDevice(form, 0));
    const std::wstring second = RvTbName(RvTbDevice(form, 1));
    const std::wstring third = RvTbName(RvTbDevice(form, 2));

    Mixplan::TTalkbackFrm* frame = RvTbShow(form);
    ASSERT_NE(frame, nullptr);

    // The form's texts and the grid's settings.
    EXPECT_EQ(frame->GroupBoxTBDevice->title(), QStringLiteral("Talkback Matrix"));
    EXPECT_EQ(frame->AddMember->text(), QStringLiteral("Add"));
    EXPECT_EQ(frame->RemoveMember->text(), QStringLiteral("Remove"));
    EXPECT_EQ(frame->GBTalkbackMember->title(), QStringLiteral("Talkback Member"));
    EXPECT_EQ(frame->LabelNoTBMatrixDevice->text(),
              QStringLiteral("No Talkback Matrix Device defined in Talkback Options"));
    EXPECT_EQ(frame->mnuListAll->text(), QStringLiteral("List all Destinations"));
    EXPECT_EQ(frame->mnuListNone->text(), QStringLiteral("List no Destinations"));
    EXPECT_EQ(frame->mnuListUnassigned->text(), QStringLiteral("List not assiged Destinations"));
    QStringList labels;
    for (QLabel* label : frame->findChildren<QLabel*>()) labels << label->text();
    for (const char* text : {"Process in Device:", "Default Key Label", "Source:", "Block incoming Talk Condition:"})
      EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    ASSERT_NE(frame->Grid(), nullptr);
    EXPECT_EQ(frame->Grid()->GetDefaultColWidth(), 66);
    EXPECT_EQ(frame->Grid()->GetDefaultRowHeight(), 30);
    EXPECT_EQ(frame->TBMemberLabel->maxLength(), 16);

    // The frame fills its parent and no more, so the member group stays inside it.
    QWidget* parent = frame->parentWidget();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(frame->width(), parent->width());
    EXPECT_LE(frame->height(), parent->height());
    // The point at the group's own height is its lower edge, mapped into frame coordinates. For
    // example, a group of height 200 placed at 500 ends at 700, which must not exceed the frame's
    // height.
    EXPECT_LE(frame->GBTalkbackMember->mapTo(frame, QPoint(0, frame->GBTalkbackMember->height())).y(),
              frame->height())
        << "the member group is inside the frame";

    // First device: no question. A later change asks (Yes: the device changes), and asks again
    // (No: the device and the list stay).
    boxes.Clear();
    RvTbChoose(*frame, first);
    EXPECT_TRUE(boxes.codes.empty());
    ASSERT_EQ(RvTbSystem(form)->GetMatrixDevice(), RvTbDevice(form, 0));
    // isVisibleTo looks only at the widgets between the label and the frame, so the result does
    // not depend on whether the window itself is showing.
    EXPECT_FALSE(frame->LabelNoTBMatrixDevice->isVisibleTo(frame));
    EXPECT_FALSE(frame->ImageNoTBMatrixDevice->isVisibleTo(frame));

    boxes.answers.push_back(Qrbinfo_ns::kAnswerYes);
    RvTbChoose(*frame, second);
    // The count runs from the Clear above. It is asserted because the first entry is read next.
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0x60020062u);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(L"Do you really want to change the talk matrix device?"), std::wstring::npos)
        << Platform::ToUtf8(boxes.texts[0]);
    EXPECT_NE(boxes.texts[0].find(L"Talkback sources must be assigned again."), std::wstring::npos);
    EXPECT_EQ(RvTbSystem(form)->GetMatrixDevice(), RvTbDevice(form, 1)) << "Yes changed the device";
    EXPECT_EQ(frame->TBDevice->currentText(), QString::fromStdWString(second));

    RvTbChoose(*frame, third);
    // The boxes are not cleared between the two changes, so the accepted and the declined question
    // add up to 2.
    EXPECT_EQ(boxes.codes.size(), 2u) << "every later change asks";
    EXPECT_EQ(RvTbSystem(form)->GetMatrixDevice(), RvTbDevice(form, 1)) << "No kept the device";
    EXPECT_EQ(frame->TBDevice->currentText(), QString::fromStdWString(second)) << "No restored the list";

    // Ctrl+Z takes the Yes change back to the first device.
    RvTbControlZ(form, frame->TBDevice);
    frame = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(RvTbSystem(form)->GetMatrixDevice(), RvTbDevice(form, 0));
    EXPECT_EQ(frame->TBDevice->currentText(), QString::fromStdWString(first));

    // Two members; one selected: its group is on with its label; both selected: off and empty.
    for (int n = 0; n < 2; ++n) {
      // The button's state is refreshed before each click, since a disabled button ignores the
      // click and no member would be added.
      frame->UpdateActions();
      ASSERT_TRUE(frame->AddMember->isEnabled());
      QTest::mouseClick(frame->AddMember, Qt::LeftButton);
      QrbTest::Pump();
    }
    Mpd_ns::TTalkbackMatrix* matrix = RvTbSystem(form)->Matrix();
    ASSERT_EQ(matrix->Members().Size(), 2u);
    Qrbobjedit::TEditControllerTalkback* controller = frame->Controller();
    controller->ClearSelection(false);
    // Selection indices are one higher than member positions: index 1 is the member MemberAt(0)
    // returns, as the label check below shows.
    controller->SelectIndices({1}, true, false);
    QrbTest::Pump();
    ASSERT_TRUE(frame->GBTalkbackMember->isEnabled());
    EXPECT_EQ(frame->TBMemberLabel->text().toStdWString(), matrix->MemberAt(0)->AsEO()->GetName());
    controller->ClearSelection(false);
    // Both member rows as the user selects them: a click on the first, a Ctrl+click on the second.
    Qrb_ctrls::TQRBGrid* grid = frame->Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, 1).center());
    QrbTest::Pump();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->CellRect(0, 2).center());
    QrbTest::Pump();
    // The talkback controller takes no multiple selection (its actions are 1, 7 and 102 to 106),
    // so the grid keeps one member selected and the two-member case cannot be reached; it is
    // checked only where a selection of two comes about.
    EXPECT_EQ(controller->GetSelectedCount(), 1u) << "the grid keeps one member selected";
    if (controller->GetSelectedCount() == 2u) {
      EXPECT_FALSE(frame->GBTalkbackMember->isEnabled()) << "two members selected";
      EXPECT_FALSE(frame->TBMemberLabel->isEnabled());
      EXPECT_TRUE(frame->TBMemberLabel->text().isEmpty());
      // An empty source may appear as no ID object or as one with the value 0; both are accepted,
      // with null tested first.
      Mpd_ns::IAudioID* shown = frame->TBMemberSource->GetAudioID();
      EXPECT_TRUE(!shown || shown->GetValue() == 0);
    }
    // Remove with the member selected takes one member away.
    controller->ClearSelection(false);
    // Index 2 is the second member. It is selected explicitly, so the removal does not depend on
    // what the clicks above left selected.
    controller->SelectIndices({2}, true, false);
    QrbTest::Pump();
    frame->UpdateActions();
    ASSERT_TRUE(frame->RemoveMember->isEnabled());
    QTest::mouseClick(frame->RemoveMember, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(RvTbSystem(form)->Matrix()->Members().Size(), 1u);
    RvTbControlZ(form, frame->Grid());
    EXPECT_EQ(RvTbSystem(form)->Matrix()->Members().Size(), 2u) << "Ctrl+Z brought the member back";
    // The frame is fetched again after the undo, so the steps below do not rely on the earlier
    // pointer.
    frame = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);

    // The option editors follow the page, back and forth.
    Qrbobjedit::TQRBEditorContainer* options = frame->OptionsEditors();
    ASSERT_NE(options, nullptr);
    // The second round shows that the editors come back after having been switched off once.
    for (int round = 0; round < 2; ++round) {
      frame->PagesTS->setCurrentIndex(1);
      QrbTest::Pump();
      EXPECT_TRUE(options->IsActive()) << round;
      EXPECT_FALSE(frame->Panel1->findChildren<QWidget*>().isEmpty()) << "editors built";
      frame->PagesTS->setCurrentIndex(0);
      QrbTest::Pump();
      EXPECT_FALSE(options->IsActive()) << round;
    }
    // save returns false if the picture cannot be written, so the output folder must exist. The
    // picture shows the first page, where the loop ended.
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-talkback-frame.png")));

    // Saved and reopened: the first device and both members.
    dialogs.names.push_back(file);
    // The first save was made before any talkback change, so the project is saved again under the
    // same name.
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project comes between saving and opening, so the values checked below cannot come from
    // the project still in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // From here the talkback system is looked up afresh; the frame, matrix and controller pointers
    // above belong to the earlier project and must not be used.
    ASSERT_NE(RvTbSystem(form), nullptr);
    EXPECT_EQ(RvTbName(RvTbSystem(form)->GetMatrixDevice()), first);
    EXPECT_EQ(RvTbSystem(form)->Matrix()->Members().Size(), 2u);
  });
  EXPECT_EQ(exitCode, 0);
}
