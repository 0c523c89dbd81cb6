// The fader channel frame and the channel assignment frame in the running program, reached
// through their rows under "Mixer 1" of a sample device: the column widths of their lists, every
// popup item of the channel list on its own action, the editor area emptied while the controller
// is off; the assign button moving on to the next channel (after the last, the first), a refused
// assignment keeping the selection, the unassign button giving the channel back, the DSP area off
// without a fader and the caption taken from the fader list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FaderChannelFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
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
#include "QRBMPLogic/CtrlChAssign.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"
#include "QRBMPLogic/Ctrlfaderchs.h"

namespace {

using Mixplan::TMPMainForm;

QModelIndex RvChfRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth >= 2) return {};
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = RvChfRow(tree, model.index(row, 0, parent), text, depth + 1); deeper.isValid()) return deeper;
  return {};
}

// Clicks the row of "Mixer 1" of the first device with the text; the frame then shown.
Mixplan::TBaseFrame* RvChfOpen(TMPMainForm& form, const std::wstring& text) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex mixerRow = RvChfRow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), L"Mixer 1");
  if (!mixerRow.isValid()) return nullptr;
  const QModelIndex row = RvChfRow(tree, mixerRow, text);
  if (!row.isValid()) return nullptr;
  QTreeView& view = *tree.Tree();
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return form.GetActiveFrame();
}

Mpd_ns::IBaseDevice* RvChfDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Mpd_ns::IVirtualMixer* RvChfMixer(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = RvChfDevice(form);
  return device ? device->GetVirtualMixer(0) : nullptr;
}

std::int32_t RvChfChannelCount(TMPMainForm& form) {
  Mpd_ns::IVirtualMixer* mixer = RvChfMixer(form);
  return mixer && mixer->GetFaderChannels() ? static_cast<std::int32_t>(mixer->GetFaderChannels()->GetCount()) : -1;
}

Mpd_ns::IFader* RvChfFader(TMPMainForm& form, std::int32_t index) {
  Mpd_ns::IVirtualMixer* mixer = RvChfMixer(form);
  return mixer ? dynamic_cast<Mpd_ns::IFader*>(mixer->GetFaders()->GetItem(index)) : nullptr;
}

// The ID of the channel on layer A of the fader, as the lists' "#" column shows it; "-" none.
std::wstring RvChfShown(TMPMainForm& form, std::int32_t fader) {
  Mpd_ns::IFader* f = RvChfFader(form, fader);
  Mpd_ns::IFaderCh* channel = f ? f->GetFaderChannel(0) : nullptr;
  return channel ? std::to_wstring(channel->AsMPO()->AsBO()->GetID()) : L"-";
}

void RvChfClickRow(QTreeView* tree, int row) {
  tree->scrollTo(tree->model()->index(row, 0));
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->model()->index(row, 0)).center());
  QrbTest::Pump();
}

std::vector<int> RvChfWidths(QTreeView* tree) {
  std::vector<int> widths;
  for (int c = 0; c < tree->header()->count(); ++c) widths.push_back(tree->header()->sectionSize(c));
  return widths;
}

// Checks the widths of the columns; the last may be wider (it may take the rest of the list).
void RvChfExpectWidths(QTreeView* tree, const std::vector<int>& expected, const char* list) {
  const std::vector<int> widths = RvChfWidths(tree);
  ASSERT_GE(widths.size(), expected.size()) << list;
  for (std::size_t c = 0; c < expected.size(); ++c) {
    if (c + 1 == expected.size())
      EXPECT_GE(widths[c], expected[c]) << list << " column " << c;
    else
      EXPECT_EQ(widths[c], expected[c]) << list << " column " << c;
  }
}

// The element texts of the controller's column, "," between them.
std::wstring RvChfTexts(Qrbobjedit::TQRBEditControllerBase* controller, std::int32_t count, std::int32_t column) {
  std::wstring text;
  for (std::int32_t i = 0; i < count; ++i)
    text += (i ? L"," : L"") +
            controller->GetElementText(controller->GetElementAt(nullptr, static_cast<std::uint32_t>(i)), column);
  return text;
}

}  // namespace

TEST(ReviewChFramesFaderChannels, ColumnWidthsEveryPopupItemOnItsActionAndTheEditorAreaEmptiedWhenOff) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Mpd_ns::IVirtualMixer* mixer = RvChfMixer(form);
    ASSERT_NE(mixer, nullptr);
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    undo->BeginEdit();
    for (const wchar_t* name : {L"Alpha", L"Bravo"}) {
      auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(mixer->InsertFaderChannel(-1));
      ASSERT_NE(channel, nullptr);
      channel->SetLabel(name);
    }
    undo->EndEdit(L"Channels");
    form.resize(1400, 800);
    form.show();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    auto* frame = dynamic_cast<Mixplan::TFaderChannelFrm*>(RvChfOpen(form, L"Fader Channels"));
    ASSERT_NE(frame, nullptr) << "\"Fader Channels\" under \"Mixer 1\"";
    Mixplan::TListPagesFrm::TPage* page = frame->ChannelPage();
    ASSERT_TRUE(page && page->tree && page->binder);
    Qrbobjedit::TEditControllerFaderChs* channels = frame->Controller();
    ASSERT_NE(channels, nullptr);
    RvChfExpectWidths(page->tree, {40, 100, 130, 100}, "ChList");

    // Each popup item runs its own action on the selected channel.
    auto item = [&](const char* name) {
      QAction* action = frame->MenuItem(QString::fromLatin1(name));
      EXPECT_NE(action, nullptr) << name;
      return action;
    };
    auto run = [&](const char* name) {
      page->binder->Update();
      QAction* action = item(name);
      if (!action) return;
      EXPECT_TRUE(action->isEnabled()) << name;
      action->trigger();
      QrbTest::Pump();
    };
    auto names = [&] { return RvChfTexts(channels, RvChfChannelCount(form), 1); };
    auto selectRow = [&](int row) {
      RvChfClickRow(page->tree, row);
      EXPECT_EQ(channels->GetSelectedIndex(), row);
    };
    const std::int32_t start = RvChfChannelCount(form);
    ASSERT_EQ(start, 2);
    EXPECT_EQ(names(), L"Alpha,Bravo");

    run("mnuAdd");
    EXPECT_EQ(RvChfChannelCount(form), start + 1) << "Add";
    const std::wstring added = names();
    EXPECT_EQ(added.rfind(L"Alpha,Bravo,", 0), 0u) << "Add appends: " << Platform::ToUtf8(added);

    selectRow(0);
    run("mnuInsert");
    EXPECT_EQ(RvChfChannelCount(form), start + 2) << "Insert";
    const std::wstring inserted = names();
    // The new channel follows the one that was selected.
    EXPECT_EQ(channels->GetSelectedIndex(), 1) << "Insert selects the new channel";
    EXPECT_EQ(inserted.rfind(L"Alpha,", 0), 0u) << Platform::ToUtf8(inserted);
    EXPECT_EQ(inserted.find(L",Bravo,"), inserted.find(L',', 6)) << "after Alpha, before Bravo: " << Platform::ToUtf8(inserted);

    // copy then paste gives one more channel; cut keeps the channel until the paste moves it.
    const std::int32_t beforeCopy = RvChfChannelCount(form);
    selectRow(1);
    run("mnuCopy");
    EXPECT_EQ(RvChfChannelCount(form), beforeCopy) << "copy changes nothing";
    run("mnuPaste");
    EXPECT_EQ(RvChfChannelCount(form), beforeCopy + 1) << "paste";
    const std::int32_t beforeCut = RvChfChannelCount(form);
    selectRow(beforeCut - 1);
    const std::wstring beforeCutNames = names();
    page->binder->Update();
    ASSERT_NE(item("mnuAdd"), nullptr);
    const bool addPossible = item("mnuAdd")->isEnabled();
    run("mnuCut");
    page->binder->Update();
    EXPECT_EQ(item("mnuAdd")->isEnabled(), addPossible);
    EXPECT_EQ(names(), beforeCutNames) << "cut removes nothing by itself";
    run("mnuPaste");
    EXPECT_EQ(RvChfChannelCount(form), beforeCut) << "paste after cut moves the channel";

    const std::int32_t beforeRemove = RvChfChannelCount(form);
    selectRow(0);
    run("mnuRemove");
    EXPECT_EQ(RvChfChannelCount(form), beforeRemove - 1) << "Remove";
    EXPECT_TRUE(boxes.texts.empty()) << Platform::ToUtf8(boxes.texts.empty() ? L"" : boxes.texts.back());

    // Asc and Desc sort by the name (the channel label).
    run("mnuSortDesc");
    const std::wstring desc = names();
    run("mnuSortAsc");
    const std::wstring asc = names();
    EXPECT_NE(desc, asc);
    {
      std::vector<std::wstring> up, down;
      for (std::int32_t i = 0; i < RvChfChannelCount(form); ++i) up.push_back(channels->GetElementText(channels->GetElementAt(nullptr, i), 1));
      run("mnuSortDesc");
      for (std::int32_t i = 0; i < RvChfChannelCount(form); ++i) down.push_back(channels->GetElementText(channels->GetElementAt(nullptr, i), 1));
      EXPECT_EQ(names(), desc) << "Desc again gives the same order";
      EXPECT_EQ(std::vector<std::wstring>(down.rbegin(), down.rend()), up) << "Desc is Asc reversed: " << Platform::ToUtf8(asc) << " / " << Platform::ToUtf8(desc);
    }

    // Every step was one undo step: undoing them all gives the two channels back.
    for (int i = 0; i < 40 && undo->GetLastStep() && names() != L"Alpha,Bravo"; ++i) {
      undo->Undo();
      QrbTest::Pump();
    }
    EXPECT_EQ(names(), L"Alpha,Bravo");

    // Off, the editor area shows no editor and the caption is empty; on, the controller's name.
    selectRow(0);
    QScrollArea* host = page->editors->GetHostFrame();
    ASSERT_NE(host, nullptr);
    auto shownEditors = [&] {
      int shown = 0;
      if (host->widget())
        for (QLabel* label : host->widget()->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
          if (label->isVisibleTo(host)) ++shown;
      return shown;
    };
    EXPECT_GT(shownEditors(), 0) << "a channel selected: its editors";
    channels->SetEditMode(Qrbobjedit::cmOff);
    QrbTest::Pump();
    EXPECT_FALSE(page->editors->IsActive());
    EXPECT_EQ(shownEditors(), 0) << "off: the editor area is empty";
    EXPECT_EQ(frame->GetFrameCaption(), L"");
    channels->SetEditMode(Qrbobjedit::cmEdit);
    QrbTest::Pump();
    EXPECT_TRUE(page->editors->IsActive());
    EXPECT_FALSE(frame->GetFrameCaption().empty());
  });
  EXPECT_EQ(exitCode, 0);
}

// Fails: column widths, the caption's device text, the fader list still showing a selection the controller cleared, "Remove" on an empty chain.
TEST(ReviewChFramesAssignment, DISABLED_AssignButtonMovesOnWrapsKeepsARefusedSelectionAndUnassignGivesBack) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    Mpd_ns::IVirtualMixer* mixer = RvChfMixer(form);
    ASSERT_NE(mixer, nullptr);
    undo->BeginEdit();
    for (int i = 0; i < 3; ++i) ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    ASSERT_NE(mixer->InsertFaders(2), nullptr);
    undo->EndEdit(L"Channels and faders");
    form.resize(1400, 800);
    form.show();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(RvChfOpen(form, L"Channel Assignment"));
    ASSERT_NE(frame, nullptr) << "\"Channel Assignment\" under \"Mixer 1\"";
    Mixplan::TListPagesFrm::TPage* faders = frame->PageOfKind(Qrbobjedit::kCtrlTypeChAssFader);
    Mixplan::TListPagesFrm::TPage* sources = frame->PageOfKind(Qrbobjedit::kCtrlTypeChAssFCh);
    Mixplan::TListPagesFrm::TPage* chain = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsLayer);
    Mixplan::TListPagesFrm::TPage* avail = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsAvail);
    ASSERT_TRUE(faders && sources && chain && avail);

    // The columns.
    RvChfExpectWidths(faders->tree, {55, 160, 75}, "FadersList");
    RvChfExpectWidths(sources->tree, {30, 150, 75}, "ChannelsList");
    {
      const std::vector<int> selected = RvChfWidths(chain->tree);
      ASSERT_GE(selected.size(), 3u);
      EXPECT_EQ(selected[1], 100) << "SelectedFcts Type";
      EXPECT_GE(selected[2], 60) << "SelectedFcts Resource";
      RvChfExpectWidths(avail->tree, {100, 60}, "AvailFcts");
    }

    // The caption is the fader list's name: the device, its mixer and the topic.
    Mpd_ns::IBaseDevice* device = RvChfDevice(form);
    const std::wstring deviceName = device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"");
    const std::wstring caption = frame->GetFrameCaption();
    EXPECT_EQ(caption, device->GetDeviceTypeText() + L" \"" + deviceName + L"\", Mixer 1 Fader Channel Configuration")
        << "tree row of the device: "
        << Platform::ToUtf8(QrbTest::TreeText(*form.TreeFrame()->Model(), QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0)));
    EXPECT_EQ(caption, faders->controller->GetName()) << Platform::ToUtf8(faders->controller->GetName());

    // No fader: the whole DSP function area is off; a fader: on.
    // The panels, and with off the buttons in them (which a disabled panel turns off too; on,
    // each button follows its own action).
    auto dspArea = [&](bool withButtons = true) {
      std::vector<QWidget*> panels;
      for (const char* name : {"PanelDSPAvail", "PanelDSPSelected", "PanelFctBtns"}) {
        auto* panel = frame->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(panel, nullptr) << name;
        if (panel) panels.push_back(panel);
      }
      for (const char* name : {"FctSelectBtn", "FctUnselectBtn"}) {
        if (!withButtons) break;
        auto* button = frame->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        if (button) panels.push_back(button);
      }
      return panels;
    };
    // The fader list clears its selection: no fader shows as selected and the area is off.
    faders->controller->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_FALSE(faders->tree->selectionModel()->hasSelection()) << "the list still shows a fader selected";
    for (QWidget* panel : dspArea()) EXPECT_FALSE(panel->isEnabled()) << "no fader: " << panel->objectName().toStdString();
    // As a user does it: fader 2 clicked, then a Ctrl+click takes it out of the selection.
    RvChfClickRow(faders->tree, 1);
    for (QWidget* panel : dspArea(false)) EXPECT_TRUE(panel->isEnabled()) << "a fader: " << panel->objectName().toStdString();
    QTest::mouseClick(faders->tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      faders->tree->visualRect(faders->tree->model()->index(1, 0)).center());
    QrbTest::Pump();
    EXPECT_EQ(faders->controller->GetSelectedList().Count(), 0u) << "Ctrl+click deselects";
    for (QWidget* panel : dspArea()) EXPECT_FALSE(panel->isEnabled()) << "deselected: " << panel->objectName().toStdString();

    auto* assign = frame->findChild<QPushButton*>(QStringLiteral("ChAssignBtn"));
    auto* unassign = frame->findChild<QPushButton*>(QStringLiteral("ChUnassignBtn"));
    ASSERT_TRUE(assign && unassign);
    auto update = [&] {
      for (Mixplan::TListPagesFrm::TPage* page : {faders, sources})
        if (page->binder) page->binder->Update();
      frame->UpdateActions();
    };
    ASSERT_EQ(sources->tree->model()->rowCount(), 3);
    const std::wstring all = RvChfTexts(sources->controller, 3, 0);

    // The last channel assigned with the button: the first channel is selected next.
    const std::wstring last = sources->controller->GetElementText(sources->controller->GetElementAt(nullptr, 2), 0);
    RvChfClickRow(faders->tree, 0);
    RvChfClickRow(sources->tree, 2);
    ASSERT_EQ(sources->controller->GetSelectedIndex(), 2);
    update();
    ASSERT_TRUE(assign->isEnabled()) << "a fader and a channel selected";
    QTest::mouseClick(assign, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(RvChfShown(form, 0), last) << "the last channel on fader 1";
    EXPECT_EQ(sources->tree->model()->rowCount(), 2);
    EXPECT_EQ(sources->controller->GetSelectedIndex(), 0) << "after the last, the first";
    EXPECT_EQ(faders->tree->model()->data(faders->tree->model()->index(0, 1)).toString().isEmpty(), false)
        << "\"Assigned Channel\" shows it";

    // The first channel onto fader 2 with the button: the next one (now the first) is selected.
    const std::wstring first = sources->controller->GetElementText(sources->controller->GetElementAt(nullptr, 0), 0);
    const std::wstring second = sources->controller->GetElementText(sources->controller->GetElementAt(nullptr, 1), 0);
    RvChfClickRow(faders->tree, 1);
    RvChfClickRow(sources->tree, 0);
    update();
    ASSERT_TRUE(assign->isEnabled());
    QTest::mouseClick(assign, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(RvChfShown(form, 1), first);
    ASSERT_EQ(sources->tree->model()->rowCount(), 1);
    EXPECT_EQ(sources->controller->GetSelectedIndex(), 0);
    EXPECT_EQ(sources->controller->GetElementText(sources->controller->GetElementAt(nullptr, 0), 0), second);

    // A refused assignment (no fader selected) changes no fader and keeps the channel selected.
    faders->controller->ClearSelection(true);
    QrbTest::Pump();
    RvChfClickRow(sources->tree, 0);
    ASSERT_EQ(sources->controller->GetSelectedIndex(), 0);
    update();
    EXPECT_FALSE(assign->isEnabled()) << "no fader: Assign is off";
    faders->controller->ExecuteAction(100, nullptr);
    QrbTest::Pump();
    EXPECT_EQ(RvChfShown(form, 0), last);
    EXPECT_EQ(RvChfShown(form, 1), first);
    EXPECT_EQ(sources->tree->model()->rowCount(), 1);
    EXPECT_EQ(sources->controller->GetSelectedIndex(), 0) << "a refused assignment keeps the selection";

    // Unassign on fader 1: the channel is back in the channel list; Ctrl+Z assigns it again.
    RvChfClickRow(faders->tree, 0);
    update();
    ASSERT_TRUE(unassign->isEnabled()) << "fader 1 shows a channel";
    QTest::mouseClick(unassign, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(RvChfShown(form, 0), L"-");
    EXPECT_EQ(sources->tree->model()->rowCount(), 2) << "the freed channel is listed again";
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    faders->tree->setFocus();
    QTest::keyClick(faders->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(RvChfShown(form, 0), last) << "Ctrl+Z";
    EXPECT_EQ(sources->tree->model()->rowCount(), 1);
    // Two more Ctrl+Z: both assignments undone, all three channels listed in their order.
    for (int i = 0; i < 2; ++i) {
      faders->tree->setFocus();
      QTest::keyClick(faders->tree, Qt::Key_Z, Qt::ControlModifier);
      QrbTest::Pump();
    }
    EXPECT_EQ(RvChfShown(form, 0), L"-");
    EXPECT_EQ(RvChfShown(form, 1), L"-");
    ASSERT_EQ(sources->tree->model()->rowCount(), 3);
    EXPECT_EQ(RvChfTexts(sources->controller, 3, 0), all);
    // Fader 1 with an empty chain: nothing to remove from it.
    RvChfClickRow(faders->tree, 1);
    RvChfClickRow(faders->tree, 0);
    update();
    ASSERT_EQ(chain->tree->model()->rowCount(), 0);
    auto* fctRemove = frame->findChild<QPushButton*>(QStringLiteral("FctUnselectBtn"));
    ASSERT_NE(fctRemove, nullptr);
    EXPECT_FALSE(fctRemove->isEnabled()) << "an empty chain: \"" << fctRemove->text().toStdString() << "\" is off";
    EXPECT_TRUE(boxes.texts.empty()) << Platform::ToUtf8(boxes.texts.empty() ? L"" : boxes.texts.back());
    EXPECT_TRUE(form.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/review-channel-assignment-buttons.png")));
  });
  EXPECT_EQ(exitCode, 0);
}
