// The fader channel frame in the running program, on a saved sample project: "Fader Channels"
// under "Mixer 1" shows "Defined Channels" with its four columns, the buttons and the popup menu
// on the controller's actions and the editor area on the right; a channel added with "Add" gets
// its long label in the editor area (the channel keeps its name), Ctrl+Z takes the label back and
// a second Ctrl+Z the channel, both are made again and stay through a save and a reopen. Switched
// off, the editor area empties and the caption clears; the last column is captioned by the
// controller.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FaderChannelFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/Ctrlfaderchs.h"

namespace FaderChannelFrameCase {

using Mixplan::TMPMainForm;

// Expands the parent and lets events run before it counts rows, so the search sees the rows as
// they stand after the expansion. The text in column 0 must match exactly; the first match wins,
// and an invalid index means no such child. The parent stays expanded either way.
QModelIndex FcfChildRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// Looks among the direct children first and only then below each of them, so a near match wins
// over one nested deeper. Callers start at depth 0: that call checks the children, depth 1 the
// grandchildren, depth 2 the level below. Every parent visited on the way is left expanded.
QModelIndex FcfDeep(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  if (QModelIndex direct = FcfChildRow(tree, parent, text); direct.isValid()) return direct;
  // At depth 2 the children have already been compared above, so the search ends here instead of
  // opening a fourth level.
  if (depth >= 2) return {};
  Mixplan::TProjectNavModel& model = *tree.Model();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = FcfDeep(tree, model.index(row, 0, parent), text, depth + 1); deeper.isValid())
      return deeper;
  return {};
}

// Goes in two stages, first to the mixer's row and then below it, so that a row of the same text
// elsewhere under the device is not taken. A missing row gives null, which the tests turn into a
// failure through ASSERT_NE.
Mixplan::TFaderChannelFrm* OpenFaderChannels(TMPMainForm& form) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex device = QrbTest::TreeDeviceIndex(*tree.Model(), 0);
  const QModelIndex mixerRow = FcfDeep(tree, device, L"Mixer 1");
  if (!mixerRow.isValid()) return nullptr;
  const QModelIndex row = FcfDeep(tree, mixerRow, L"Fader Channels");
  if (!row.isValid()) return nullptr;
  QTreeView& view = *tree.Tree();
  // The click below goes to viewport coordinates, so the row has to be scrolled into view before
  // its rectangle is read; a row outside the visible part would put the click beside the viewport.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  // The cast checks the result of the click: if another kind of frame is active, the caller gets
  // null and not a wrongly typed pointer.
  return dynamic_cast<Mixplan::TFaderChannelFrm*>(form.GetActiveFrame());
}

// Walks from the active project on each call and keeps no pointer, so it can also be used after
// the project was reopened. Device and mixer are both index 0, the mixer being the "Mixer 1" of
// the tree. Null if there is no project or the first entry is no base device.
Mpd_ns::IVirtualMixer* FcfMixer(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetVirtualMixer(0) : nullptr;
}

// Gives -1 where the mixer or its channel list is missing, which keeps that case apart from an
// empty list with 0 channels.
std::int32_t FcfChannelCount(TMPMainForm& form) {
  Mpd_ns::IVirtualMixer* mixer = FcfMixer(form);
  return mixer && mixer->GetFaderChannels() ? static_cast<std::int32_t>(mixer->GetFaderChannels()->GetCount()) : -1;
}

// The long labels of the device's channels, "|" between them.
std::wstring FcfLongLabels(TMPMainForm& form) {
  // Reads through the device's audio part and not through the mixer, so the text covers the
  // device's whole channel list, whichever mixer a channel belongs to.
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  auto* channels = audio ? dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->GetFaderChannels()) : nullptr;
  // A marker of its own, because an empty string is already the result for no channels or for one
  // channel without a label.
  if (!channels) return L"<none>";
  std::wstring text;
  for (std::uint32_t i = 0; i < channels->Size(); ++i) {
    auto* object = dynamic_cast<Mpd_ns::IMPObject*>(channels->GetByIndex(i));
    // The separator is written before each entry but the first, so empty labels still keep their
    // place: an unlabelled channel followed by "Presenter" reads "|Presenter". An entry that is no
    // project object shows as "?".
    text += (i ? L"|" : L"") + (object ? object->AsPM()->GetPropertyText(L"FaderLabelLong", nullptr, L"") : L"?");
  }
  return text;
}

// The text field of the editor whose caption reads so.
QLineEdit* FcfField(Qrbobjedit::TQRBEditorContainer& editors, const QString& caption) {
  // Without a host or a widget in it there is nothing to search; the null result is the same as
  // for a caption that is not found.
  QScrollArea* host = editors.GetHostFrame();
  if (!host || !host->widget()) return nullptr;
  // Caption and field are tied together by their common parent: the label is found by its text,
  // then the line edit is looked up below the label's parent. Labels hidden within the host are
  // passed over, so a hidden editor with the same caption is not picked.
  for (QLabel* label : host->widget()->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
    if (label->text() == caption && label->isVisibleTo(host->widget()) && label->parentWidget())
      if (auto* field = label->parentWidget()->findChild<QLineEdit*>(QStringLiteral("EditorLineEdit")))
        return field;
  return nullptr;
}

QStringList FcfHeaders(QTreeView* tree) {
  QStringList texts;
  for (int c = 0; c < tree->model()->columnCount(); ++c) texts << tree->model()->headerData(c, Qt::Horizontal).toString();
  return texts;
}

// The whole scenario runs inside the callback given to RunProgram, and the two label texts are
// carried out in local strings to be compared after the program has ended. A failing ASSERT in the
// callback returns from the callback only, so the checks after it still run.
TEST(MixplanFaderChannelFrame, AddedChannelsLongLabelIsSetInTheEditorAreaUndoneMadeAgainAndKeptThroughAReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("fader-channels.qp9").string());
  // The start value matches no label text the test expects, so a callback that stops early cannot
  // pass the final comparison by leaving both strings empty.
  std::wstring made, reopened = L"<not reopened>";
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    form.resize(1400, 800);
    form.show();
    // The sample project was built directly through the manager, so the tree is refreshed before
    // rows are looked up in it.
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    // The name is queued before the trigger, for the dialog that the action brings up. This save
    // comes before any channel is added; the one at the end has to write the edits.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    Mixplan::TFaderChannelFrm* frame = OpenFaderChannels(form);
    ASSERT_NE(frame, nullptr) << "\"Fader Channels\" under \"Mixer 1\"";
    Mixplan::TListPagesFrm::TPage* page = frame->ChannelPage();
    // One fatal check for all the pointers used without a further test from here on.
    ASSERT_TRUE(page && page->tree && page->editors && frame->Controller());
    // The form: the list in "Defined Channels", its columns, the editor area on the right.
    EXPECT_EQ(page->tree->objectName(), QStringLiteral("ChList"));
    auto* group = frame->findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Defined Channels"));
    EXPECT_TRUE(group->isAncestorOf(page->tree));
    // Only the first four captions are compared, so further columns would not fail the test.
    // "Info" in the fourth is the caption before SetPickedProperty changes it near the end.
    EXPECT_EQ(FcfHeaders(page->tree).mid(0, 4),
              (QStringList{QStringLiteral("#"), QStringLiteral("Channel"), QStringLiteral("Source"), QStringLiteral("Info")}));
    ASSERT_NE(frame->PanelRight(), nullptr);
    EXPECT_GE(frame->PanelRight()->width(), 417);
    EXPECT_TRUE(frame->PanelRight()->isAncestorOf(page->editors->GetHostFrame()));
    EXPECT_EQ(page->editors->GetGUIDefName(), L"GENERIC_GUI_FRAME");
    QStringList items;
    // Separators are turned into "-", so one comparison covers the texts, their order and their
    // grouping.
    for (QAction* item : frame->PopupMenu()->actions()) items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, (QStringList{"Add", "Insert", "-", "Remove", "-", "Asc", "Desc", "-", "cut", "copy", "paste"}));

    // "Add" adds a channel; its long label is set in the editor area.
    const std::int32_t start = FcfChannelCount(form);
    auto* add = frame->findChild<QPushButton*>(QStringLiteral("btnAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), QStringLiteral("Add"));
    EXPECT_NE(frame->findChild<QPushButton*>(QStringLiteral("btnInsert")), nullptr);
    EXPECT_NE(frame->findChild<QPushButton*>(QStringLiteral("btnRemove")), nullptr);
    QAction* undoAction = form.Action("ActnUndo");
    // Used for the first add and again after both undo steps. It expects the count to be back at
    // the start value when it is called, because it checks for exactly one channel more. An ASSERT
    // in here leaves only this lambda, not the callback around it.
    auto addWithLabel = [&] {
      // The binder is updated right before the enabled state is read, so that the check sees the
      // state for the current selection. A click on a disabled button would do nothing.
      page->binder->Update();
      ASSERT_TRUE(add->isEnabled());
      QTest::mouseClick(add, Qt::LeftButton);
      QrbTest::Pump();
      ASSERT_EQ(FcfChannelCount(form), start + 1) << "Add";
      EXPECT_EQ(frame->Controller()->GetSelectedIndex(), start) << "the new channel is selected";
      // Column 1 is "Channel". The name is taken before the label is typed, to be compared with
      // the one read after it.
      const std::wstring name = frame->Controller()->GetElementText(frame->Controller()->GetElementAt(nullptr, start), 1);
      QLineEdit* field = FcfField(*page->editors, QStringLiteral("Long label"));
      ASSERT_NE(field, nullptr) << "the editor area shows the new channel's Long label";
      QTest::mouseClick(field, Qt::LeftButton);
      // With everything selected, the typed text replaces what the field holds instead of being
      // inserted into it.
      field->selectAll();
      QTest::keyClicks(field, QStringLiteral("Presenter"));
      // Return finishes the entry; the model is read only after the events that follow have run.
      QTest::keyClick(field, Qt::Key_Return);
      QrbTest::Pump();
      EXPECT_TRUE(boxes.texts.empty()) << Platform::ToUtf8(boxes.texts.empty() ? L"" : boxes.texts.back());
      // The long label is written; the channel keeps its name.
      EXPECT_EQ(frame->Controller()->GetElementText(frame->Controller()->GetElementAt(nullptr, start), 1), name);
    };
    addWithLabel();
    // Kept as the reference for two later checks: the channel made again after the undo, and the
    // reopened project.
    made = FcfLongLabels(form);
    EXPECT_NE(made.find(L"Presenter"), std::wstring::npos) << Platform::ToUtf8(made);
    EXPECT_TRUE(form.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/mixplan-fader-channel-frame.png")));

    // Ctrl+Z takes the long label back (one step), a second Ctrl+Z the channel; it is made again
    // with its label.
    QApplication::setActiveWindow(&form);
    // Qt gives a widget the keyboard focus only when its window is the active one, so the window
    // is activated before the key is sent.
    form.activateWindow();
    // The focus goes to the list first. The label field was used last, and a line edit handles
    // Ctrl+Z itself as an undo of its own text, so the key would not reach the program's undo.
    auto ctrlZ = [&] {
      page->tree->setFocus();
      QTest::keyClick(page->tree, Qt::Key_Z, Qt::ControlModifier);
      QrbTest::Pump();
    };
    const std::wstring labelled = FcfLongLabels(form);
    ctrlZ();
    // Label and channel have to be two separate undo steps: after the first key the count is still
    // one higher while the label is gone, after the second the count is back at the start value.
    EXPECT_EQ(FcfChannelCount(form), start + 1) << "the first Ctrl+Z takes back the label only";
    EXPECT_EQ(FcfLongLabels(form).find(L"Presenter"), std::wstring::npos) << Platform::ToUtf8(FcfLongLabels(form));
    EXPECT_NE(FcfLongLabels(form), labelled);
    ctrlZ();
    EXPECT_EQ(FcfChannelCount(form), start) << "Ctrl+Z: the channel " << undoAction->text().toStdString();
    // The count is at its start value again, as the lambda requires, and the same actions must
    // lead to the same label text as the first time.
    addWithLabel();
    EXPECT_EQ(FcfLongLabels(form), made);

    // Switched off, the editor area empties and the caption clears; on again, the caption is the
    // controller's.
    Qrbobjedit::TEditControllerFaderChs* channels = frame->Controller();
    // The mode is set on the controller alone; the editor area and the frame's caption are then
    // expected to follow it without being touched by the test.
    channels->SetEditMode(Qrbobjedit::cmOff);
    QrbTest::Pump();
    EXPECT_FALSE(page->editors->IsActive());
    EXPECT_EQ(frame->GetFrameCaption(), L"");
    channels->SetEditMode(Qrbobjedit::cmEdit);
    QrbTest::Pump();
    EXPECT_TRUE(page->editors->IsActive());
    EXPECT_EQ(frame->GetFrameCaption(), channels->GetCaption());
    EXPECT_NE(frame->GetFrameCaption().find(L"Fader Channel Configuration"), std::wstring::npos);
    // The last column's caption is what the controller last passed.
    channels->SetPickedProperty(3, L"Stereo");
    QrbTest::Pump();
    EXPECT_EQ(page->tree->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Stereo"));

    // Saved and reopened.
    dialogs.names.push_back(file);
    // Without this second save the file would hold the project as it was before the channel was
    // added.
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project comes between saving and opening, so the labels read afterwards come from the
    // file and not from the project that was just edited. The frame and page pointers from above
    // are not used past this point.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    EXPECT_EQ(FcfChannelCount(form), start + 1) << "reopened";
    reopened = FcfLongLabels(form);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopened, made);
}

// "Asc" and "Desc" of the popup sort the channels by name (actions 56 and 57); there are no
// sort buttons.
TEST(MixplanFaderChannelFrame, AscAndDescOfThePopupSortTheChannelsByName) {
  // Both name lists are filled inside the callback and compared after the program has ended; if
  // the callback stops early they stay empty and the comparison fails.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  std::wstring ascending, descending;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Mpd_ns::IVirtualMixer* mixer = FcfMixer(form);
    ASSERT_NE(mixer, nullptr);
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    // The three inserts and their labels are bracketed into one edit, which ends under the name
    // "Channels".
    undo->BeginEdit();
    // The names go in neither ascending nor descending order, so each sort has to move something
    // to give the expected result.
    for (const wchar_t* name : {L"Bravo", L"Charlie", L"Alpha"}) {
      auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(mixer->InsertFaderChannel(-1));
      ASSERT_NE(channel, nullptr);
      channel->SetLabel(name);
    }
    undo->EndEdit(L"Channels");
    form.resize(1400, 800);
    form.show();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    Mixplan::TFaderChannelFrm* frame = OpenFaderChannels(form);
    ASSERT_NE(frame, nullptr);
    Qrbobjedit::TEditControllerFaderChs* channels = frame->Controller();
    // Reads the order through the controller, column 1 of each element, with commas between:
    // "Alpha,Bravo,Charlie" after the first sort. If the mixer is missing, the count is -1 and the
    // text stays empty.
    auto names = [&] {
      std::wstring text;
      for (std::int32_t i = 0; i < FcfChannelCount(form); ++i)
        text += (i ? L"," : L"") + channels->GetElementText(channels->GetElementAt(nullptr, i), 1);
      return text;
    };
    for (const char* button : {"btnSortAsc", "btnSortDesc", "BtnECA_SortASC", "BtnECA_SortDESC"})
      EXPECT_EQ(frame->findChild<QPushButton*>(QString::fromLatin1(button)), nullptr) << button;
    // Updated before the enabled state is checked, since triggering a disabled action does nothing
    // and the sort would then seem to have failed.
    frame->ChannelPage()->binder->Update();
    QAction* asc = frame->MenuItem(QStringLiteral("mnuSortAsc"));
    QAction* desc = frame->MenuItem(QStringLiteral("mnuSortDesc"));
    ASSERT_TRUE(asc && desc);
    EXPECT_EQ(asc->text(), QStringLiteral("Asc"));
    ASSERT_TRUE(asc->isEnabled());
    asc->trigger();
    QrbTest::Pump();
    ascending = names();
    // The binder is updated again because the list has changed since "Asc" ran, and "Desc" must be
    // enabled for its trigger to count.
    frame->ChannelPage()->binder->Update();
    desc->trigger();
    QrbTest::Pump();
    descending = names();
  });
  EXPECT_EQ(exitCode, 0);
  // The exact texts also require that the sample project's mixer starts without fader channels of
  // its own.
  EXPECT_EQ(ascending, L"Alpha,Bravo,Charlie");
  EXPECT_EQ(descending, L"Charlie,Bravo,Alpha");
}

}  // namespace FaderChannelFrameCase
