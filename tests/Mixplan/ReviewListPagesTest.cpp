// The list pages as a user reaches them, independently: "Mixer 1" > "Fader Channels" through
// the project tree, Add twice, Insert after the first, the Delete key, Ctrl+Z; "Logic" >
// "Logic Functions", Add, Ctrl+C and Ctrl+V on the list; the rows show what the controllers
// give; saved, reopened, the same channels and functions come back. The window is grabbed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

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

namespace {

using Mixplan::TMPMainForm;

// Expanding the parent and pumping come before the row count, so rows that turn up on expansion
// are seen. Only direct children are compared, by exact text; the first match wins and an invalid
// index means none. The parent stays expanded afterwards.
QModelIndex ReviewChild(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// The row directly below the parent, or one level further down.
QModelIndex ReviewFind(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  // A match right below the parent wins over the same text deeper down. This call has also
  // expanded the parent, so the loop below counts its rows in that state.
  if (QModelIndex direct = ReviewChild(tree, parent, text); direct.isValid()) return direct;
  Mixplan::TProjectNavModel& model = *tree.Model();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = ReviewChild(tree, model.index(row, 0, parent), text); deeper.isValid())
      return deeper;
  return {};
}

// Makes the row current in the tree and pumps, so the form can react before its active frame is
// read. A frame of another type gives null, as does no frame, so callers assert on the result
// where they use it.
Mixplan::TListPagesFrm* ReviewOpen(TMPMainForm& form, const QModelIndex& row) {
  form.TreeFrame()->Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// An ASSERT here leaves only this helper, not the test, so callers check the effect of the press
// themselves. The binder is updated first because the enabled state read next depends on the
// current selection.
void ReviewPress(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  page.binder->Update();
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Takes a zero-based top-level row of the page's node model and makes it current without a mouse
// click. The row has to exist, since an index out of range is invalid and would select nothing.
void ReviewSelect(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QrbTest::Pump();
}

// The form is made the active window and the tree gets the focus because Qt matches shortcuts
// against the active window and the focus widget. The binder update comes before the key so that
// the actions fit the current selection. Without modifiers the plain key is sent, as for Delete.
void ReviewKey(TMPMainForm& form, Mixplan::TListPagesFrm::TPage& page, Qt::Key key,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QApplication::setActiveWindow(&form);
  page.tree->setFocus();
  page.binder->Update();
  QTest::keyClick(page.tree, key, modifiers);
  QrbTest::Pump();
}

// Looks the device up anew on each call, so after a reopen it gives the device of the project then
// active. A pointer from before must not be used past that point. An active project is a
// precondition; a first net device of another type gives null.
Mpd_ns::IBaseDevice* ReviewDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// Reads the first virtual mixer's channels from the project data, not from the page, so button and
// key presses are judged by what they changed there. List order is kept, which the position checks
// rely on.
std::vector<std::wstring> ReviewChannelNames(Mpd_ns::IBaseDevice* device) {
  std::vector<std::wstring> names;
  Mpd_ns::IMPRedirector* list = device->GetVirtualMixer(0)->GetFaderChannels();
  for (std::int32_t i = 0; i < list->GetCount(); ++i) names.push_back(list->GetItem(i)->GetName());
  return names;
}

// Asks the controller for its top-level elements in order. ReviewShown reads the same column from
// the tree's model, so comparing the two vectors finds a missing row as well as a stale or
// misplaced text.
std::vector<std::wstring> ReviewListed(Mixplan::TListPagesFrm::TPage& page, int column) {
  std::vector<std::wstring> texts;
  Qrbobjedit::TQRBEditControllerBase& c = *page.controller;
  for (std::uint32_t i = 0; i < c.GetElementCount(nullptr, false, false); ++i)
    texts.push_back(c.GetElementText(c.GetElementAt(nullptr, i), column));
  return texts;
}

// What the tree shows in a column, row by row.
std::vector<std::wstring> ReviewShown(Mixplan::TListPagesFrm::TPage& page, int column) {
  std::vector<std::wstring> texts;
  QAbstractItemModel* model = page.tree->NodeModel();
  for (int row = 0; row < model->rowCount(QModelIndex()); ++row)
    texts.push_back(model->index(row, column, QModelIndex()).data(Qt::DisplayRole).toString().toStdWString());
  return texts;
}

TEST(ReviewListPages, ChannelsAndLogicFunctionsByTreeButtonsAndKeysComeBackReopened) {
  // These helpers are declared outside the callback, so they outlive the whole program run,
  // including its shutdown.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-lists.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    tree->Refresh();
    form.resize(1200, 760);
    form.show();
    QrbTest::Pump();
    // The name is queued before the action is triggered, because the scripted dialog needs its
    // answer while the action runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("review-lists.qp9")));
    Mixplan::TProjectNavModel& model = *tree->Model();
    Mpd_ns::IBaseDevice* device = ReviewDevice(form);
    ASSERT_NE(device, nullptr);

    // "Mixer 1" > "Fader Channels".
    QModelIndex deviceRow = QrbTest::TreeDeviceIndex(model, 0);
    QModelIndex mixerRow = ReviewFind(*tree, deviceRow, L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    const QModelIndex channelsRow = ReviewChild(*tree, mixerRow, L"Fader Channels");
    ASSERT_TRUE(channelsRow.isValid());
    Mixplan::TListPagesFrm* frame = ReviewOpen(form, channelsRow);
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* faders = frame->PageOfKind(0x1120021);
    ASSERT_NE(faders, nullptr);
    const std::wstring caption = faders->controller->GetCaption();
    // Only the tail is compared, from the quote that closes the name in front of it, so the check
    // does not depend on how the device is called.
    EXPECT_NE(caption.find(L"\", Mixer 1 Fader Channel Configuration"), std::wstring::npos)
        << Platform::ToUtf8(caption);
    QAction* undo = form.Action("ActnUndo");
    ASSERT_NE(undo, nullptr);

    // The sizes below are relative to this list, so the test holds for whatever number of channels
    // the sample project brings.
    const std::vector<std::wstring> start = ReviewChannelNames(device);
    ReviewPress(*faders, "btnAdd");
    ReviewPress(*faders, "btnAdd");
    ASSERT_EQ(ReviewChannelNames(device).size(), start.size() + 2);
    const std::vector<std::wstring> added = ReviewChannelNames(device);
    // With 4 channels at the start, the two added ones are rows 4 and 5. Inserting with row 4
    // selected puts the new one at 5 and moves the second to 6, so inserted[4] equals added[4] and
    // inserted[6] equals added[5].
    ReviewSelect(*faders, static_cast<int>(start.size()));
    ReviewPress(*faders, "btnInsert");
    std::vector<std::wstring> inserted = ReviewChannelNames(device);
    ASSERT_EQ(inserted.size(), start.size() + 3);
    EXPECT_EQ(inserted[start.size()], added[start.size()]);
    EXPECT_EQ(inserted[start.size() + 2], added[start.size() + 1]) << "the new one after the first";
    EXPECT_EQ(undo->text().toStdString(), "Undo: Insert Fader Channel") << "one step";
    // The rows show the controller's texts: the IDs, the names, the sources.
    for (int column : {0, 1, 2})
      EXPECT_EQ(ReviewShown(*faders, column), ReviewListed(*faders, column)) << column;

    // A channel's row is as high as the controller asks: 18 pixels.
    QAbstractItemModel* rows = faders->tree->NodeModel();
    EXPECT_EQ(faders->tree->visualRect(rows->index(0, 0, QModelIndex())).height(), 18);

    // The Delete key removes the selected channel; Ctrl+Z brings it back.
    ReviewSelect(*faders, static_cast<int>(start.size()));
    ReviewKey(form, *faders, Qt::Key_Delete);
    EXPECT_EQ(ReviewChannelNames(device).size(), start.size() + 2) << "the Delete key";
    ReviewKey(form, *faders, Qt::Key_Z, Qt::ControlModifier);
    // The whole name list is compared, not just its size, so the channel has to return to its old
    // position.
    EXPECT_EQ(ReviewChannelNames(device), inserted) << "Ctrl+Z";
    EXPECT_EQ(ReviewShown(*faders, 1), ReviewListed(*faders, 1));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-fader-channels.png")));

    // "Logic" > "Logic Functions".
    QModelIndex logicRow = ReviewFind(*tree, deviceRow, L"Logic");
    ASSERT_TRUE(logicRow.isValid());
    const QModelIndex functionsRow = ReviewChild(*tree, logicRow, L"Logic Functions");
    ASSERT_TRUE(functionsRow.isValid());
    Mixplan::TListPagesFrm* logicFrame = ReviewOpen(form, functionsRow);
    ASSERT_NE(logicFrame, nullptr);
    Mixplan::TListPagesFrm::TPage* functions = logicFrame->PageOfKind(0x112001A);
    ASSERT_NE(functions, nullptr);
    Bo_ns::IBOBaseVector* vector = device->GetLogic()->GetLogicFcts();
    const std::uint32_t before = vector->Size();
    ReviewPress(*functions, "BtnECA_ADD");
    ASSERT_EQ(vector->Size(), before + 1);
    // The added function is expected at the end of the list, so its row equals the old size. Copy
    // and paste then act on that row.
    ReviewSelect(*functions, static_cast<int>(before));
    ReviewKey(form, *functions, Qt::Key_C, Qt::ControlModifier);
    ReviewKey(form, *functions, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(vector->Size(), before + 2) << "Ctrl+C, Ctrl+V";
    // The running numbers and the AND/OR column as shown.
    for (int column : {0, 1, 2, 3})
      EXPECT_EQ(ReviewShown(*functions, column), ReviewListed(*functions, column)) << column;
    const std::vector<std::wstring> functionNames = ReviewListed(*functions, 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logic-functions.png")));

    // Saved, reopened: the same channels and functions.
    const std::vector<std::wstring> channels = ReviewChannelNames(device);
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A second name is queued, this time for the open dialog; the first one was meant for saving.
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* reopened = ReviewDevice(form);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(ReviewChannelNames(reopened), channels);
    // Model indexes are not kept valid across a rebuilt tree, so the device and logic rows are
    // looked up again after the reopen.
    deviceRow = QrbTest::TreeDeviceIndex(model, 0);
    logicRow = ReviewFind(*tree, deviceRow, L"Logic");
    ASSERT_TRUE(logicRow.isValid());
    const QModelIndex again = ReviewChild(*tree, logicRow, L"Logic Functions");
    ASSERT_TRUE(again.isValid());
    // Going to the device row first makes the next call a real change of the current row; setting
    // a row that is already current signals nothing.
    ReviewOpen(form, deviceRow);
    Mixplan::TListPagesFrm* shown = ReviewOpen(form, again);
    ASSERT_NE(shown, nullptr);
    Mixplan::TListPagesFrm::TPage* reread = shown->PageOfKind(0x112001A);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(ReviewListed(*reread, 1), functionNames);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
