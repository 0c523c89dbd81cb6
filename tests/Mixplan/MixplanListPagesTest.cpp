// The list frames in the running program on a saved project of two sample devices: "Fader
// Channels" of "Mixer 1" (Add twice, Insert after the first, Remove one, Ctrl+Z) and "Logic
// Functions" (Add, Copy, Paste), saved, reopened and all still there; the grabbed window is
// saved for a look.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <iostream>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/Ctrlfaderchs.h"

namespace {

using Mixplan::TMPMainForm;

// The first row below the parent whose text is the text, the rows opened on the way.
QModelIndex FindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  // The parent is expanded and the events are pumped before the rows are counted, so that work
  // queued by the expansion has run. The text must match in full, and the first match in row order
  // wins. With no match the index returned is invalid, which callers test with isValid().
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// The row of the text anywhere below the parent, breadth first over two levels.
QModelIndex FindBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  // The parent's own rows are compared first, so a match there wins over one a level deeper. Only
  // when they fail is each row searched in turn through FindRow, which leaves the searched rows
  // expanded.
  if (QModelIndex direct = FindRow(tree, parent, text); direct.isValid()) return direct;
  Mixplan::TProjectNavModel& model = *tree.Model();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = FindRow(tree, model.index(row, 0, parent), text); deeper.isValid())
      return deeper;
  return {};
}

// The frame is reached as a user would reach it: the current row changes, the events run, then the
// active frame is asked for. The result is null when no frame is active or when it is not a list
// pages frame, so callers check it before use.
Mixplan::TListPagesFrm* ShowRow(TMPMainForm& form, const QModelIndex& row) {
  form.TreeFrame()->Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// The ASSERT macros return from this helper only, not from the test that called it. A click that
// could not be made therefore shows up again in the caller's next count check.
void Click(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  // The binder refreshes the enabled state before it is tested. Qt ignores a mouse click on a
  // disabled button, so without the check below a missing edit would be harder to trace.
  page.binder->Update();
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// The row counts from 0 among the top level rows of the page's list.
void SelectListRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QrbTest::Pump();
}

// Reads the count from the data and not from the list, so the test can tell an edit that was
// stored from one that was only shown. A device without a first mixer counts as 0.
std::uint32_t MixerChannels(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
  return mixer ? static_cast<std::uint32_t>(mixer->GetFaderChannels()->GetCount()) : 0;
}

// As with the mixer, a device that has no logic counts as 0 functions.
std::uint32_t LogicFunctions(Mpd_ns::IBaseDevice* device) {
  return device->GetLogic() ? device->GetLogic()->GetLogicFcts()->Size() : 0;
}

// Looks the device up in the project active at the time of the call. A pointer from an earlier
// call belongs to the project that was active then, so the test calls this again after opening the
// file.
Mpd_ns::IBaseDevice* FirstDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

TEST(MixplanListPages, FaderChannelsAndLogicFunctionsAreEditedUndoneSavedAndReopened) {
  // The folders, boxes and dialogs are declared before the program runs and are captured by
  // reference, so they outlive the run.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("lists.qp9").string());
  // A failed ASSERT inside the lambda leaves the lambda only; the lines after RunProgram still
  // run.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    // The sample was built straight through the project manager, so the tree is refreshed by hand
    // before its rows are searched.
    tree->Refresh();
    form.resize(1100, 700);
    form.show();
    QrbTest::Pump();
    // The name has to be queued before the action is triggered, because trigger() runs the handler
    // at once and the scripted dialog needs its answer by then.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("lists.qp9")));

    Mixplan::TProjectNavModel& model = *tree->Model();
    const QModelIndex device = QrbTest::TreeDeviceIndex(model, 0);
    ASSERT_TRUE(device.isValid());
    Mpd_ns::IBaseDevice* first = FirstDevice(form);
    ASSERT_NE(first, nullptr);

    // Fader Channels of Mixer 1.
    const QModelIndex mixer = FindBelow(*tree, device, L"Mixer 1");
    ASSERT_TRUE(mixer.isValid());
    // The search starts at the mixer's row and not at the device, so that the list found is the
    // one of this mixer.
    const QModelIndex channels = FindBelow(*tree, mixer, L"Fader Channels");
    ASSERT_TRUE(channels.isValid());
    Mixplan::TListPagesFrm* frame = ShowRow(form, channels);
    ASSERT_NE(frame, nullptr) << form.PanelRightText().toStdString() << " / "
                              << (form.GetActiveFrame() ? form.GetActiveFrame()->metaObject()->className() : "none")
                              << " / " << (model.ElementOf(channels) ? "an element" : "no element");
    // The channels and, beside them, the selected channel's multi-channel sources, the mixer's
    // fixed inserts and its combined logics (and the pages of other lists after them).
    ASSERT_GE(frame->PageCount(), 4u);
    ASSERT_NE(frame->PageOfKind(Qrbobjedit::kCtrlTypeFaderChs), nullptr);
    Mixplan::TListPagesFrm::TPage& faders = *frame->PageOfKind(Qrbobjedit::kCtrlTypeFaderChs);
    EXPECT_EQ(&faders, &frame->Page(0)) << "the channels first";
    ASSERT_NE(faders.controller, nullptr);
    EXPECT_EQ(faders.controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypeFaderChs);
    EXPECT_TRUE(faders.tree->isVisible());
    // The checks count from whatever the sample brings. With a start of 8 the channels go to 10
    // after two adds, 11 after the insert, 10 after the remove and 11 again after the undo.
    const std::uint32_t start = MixerChannels(first);
    Click(faders, "btnAdd");
    Click(faders, "btnAdd");
    ASSERT_EQ(MixerChannels(first), start + 2);
    // Rows count from 0, so row "start" is the first of the two added channels. The insert places
    // the new channel behind it and selects it: with a start of 8 the selection moves from 8 to 9,
    // and Remove then takes out that same channel.
    SelectListRow(faders, static_cast<int>(start));
    ASSERT_EQ(faders.controller->GetSelectedIndex(), static_cast<std::int32_t>(start));
    Click(faders, "btnInsert");
    EXPECT_EQ(MixerChannels(first), start + 3);
    EXPECT_EQ(faders.controller->GetSelectedIndex(), static_cast<std::int32_t>(start + 1));
    Click(faders, "btnRemove");
    EXPECT_EQ(MixerChannels(first), start + 2);
    form.activateWindow();
    QAction* undo = form.Action("ActnUndo");
    ASSERT_NE(undo, nullptr);
    // The caption names the step that would be undone next, which ties the keystroke below to the
    // removal and not to the insert before it.
    EXPECT_EQ(undo->text().toStdString(), "Undo: Delete Fader Channel");
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Qt matches a window's shortcuts only while that window is active, so the form is activated
    // and the list focused before the key is sent.
    QApplication::setActiveWindow(&form);
    faders.tree->setFocus();
    QTest::keyClick(faders.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(MixerChannels(first), start + 3) << "Ctrl+Z brought the removed channel back";
    EXPECT_EQ(faders.controller->GetElementCount(nullptr, false, false), start + 3 + 1)
        << "the list follows, beside its drop row";
    std::wstring shownName = faders.controller->GetElementText(faders.controller->GetElementAt(nullptr, 0), 1);
    EXPECT_FALSE(shownName.empty());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-fader-channels.png")));

    // Logic Functions of the first device.
    const QModelIndex logic = FindBelow(*tree, device, L"Logic Functions");
    ASSERT_TRUE(logic.isValid());
    Mixplan::TListPagesFrm* logicFrame = ShowRow(form, logic);
    ASSERT_NE(logicFrame, nullptr) << (model.ElementOf(logic) ? "an element" : "no element")
                                   << " / " << form.PanelRightText().toStdString() << " / "
                                   << (boxes.texts.empty() ? std::string() : Platform::ToUtf8(boxes.texts.back()));
    Mixplan::TListPagesFrm::TPage& functions = logicFrame->Page(0);
    ASSERT_NE(functions.controller, nullptr);
    const std::uint32_t logicStart = LogicFunctions(first);
    Click(functions, "BtnECA_ADD");
    ASSERT_EQ(LogicFunctions(first), logicStart + 1);
    SelectListRow(functions, static_cast<int>(logicStart));
    // The state of the actions follows the selection and, for Paste, what was copied. The binder
    // is therefore updated once after the row is selected and again after the copy, before each
    // isEnabled() check.
    functions.binder->Update();
    QAction* copy = functions.binder->ActionOf(3);
    QAction* paste = functions.binder->ActionOf(4);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    QrbTest::Pump();
    functions.binder->Update();
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    QrbTest::Pump();
    EXPECT_EQ(LogicFunctions(first), logicStart + 2);
    // The expected ending, comma and space included, is 17 characters long, so only the tail of
    // the caption is compared and the text in front of it is left open.
    EXPECT_EQ(logicFrame->GetFrameCaption().substr(logicFrame->GetFrameCaption().size() - 17),
              L", Logic Functions");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logic-functions.png")));

    // Saved and reopened, all is there.
    const std::uint32_t channelCount = MixerChannels(first);
    const std::uint32_t functionCount = LogicFunctions(first);
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // Each file dialog needs its own queued name, so the same path is pushed once for the save and
    // once for the open.
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* reopened = FirstDevice(form);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(MixerChannels(reopened), channelCount);
    EXPECT_EQ(LogicFunctions(reopened), functionCount);
    const QModelIndex again = FindBelow(*tree, QrbTest::TreeDeviceIndex(model, 0), L"Logic Functions");
    ASSERT_TRUE(again.isValid());
    // Another row is made current first. Setting the row that is already current signals no change
    // in Qt, and the frame would then not be shown anew.
    ShowRow(form, QrbTest::TreeDeviceIndex(model, 0));
    Mixplan::TListPagesFrm* shown = ShowRow(form, again);
    ASSERT_NE(shown, nullptr);
    // This list is expected to hold exactly the stored functions, without the extra drop row that
    // the fader list counted above.
    EXPECT_EQ(shown->Page(0).controller->GetElementCount(nullptr, false, false), functionCount);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
