// A key's property page in the running program: the key of a Fader-4's key position, reached
// through the device's "Hardware" row, its "Items" page and its "Keys" page, shows the key's
// frame below the list; a lamp colour clicked in its colour list is one step, Ctrl+Z takes it
// back, and clicked again it is there after a save and an open. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/SampleNetDevice.h"
#include "support/ListPageTabs.h"

namespace {

using Mixplan::TMPMainForm;

Mpd_ns::IBaseDevice* KeyPageDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// The fader's key of the position, as the model holds it now (an undo makes the objects anew).
Mpd_ns::TKey* KeyPageKey(TMPMainForm& form, std::uint32_t position) {
  Mpd_ns::IIOUnit* fader = KeyPageDevice(form) ? KeyPageDevice(form)->GetIOUnit(21) : nullptr;
  Mpd_ns::IKeyCarrier* carrier = fader ? fader->AsKeyCarrier() : nullptr;
  return carrier ? dynamic_cast<Mpd_ns::TKey*>(carrier->GetKeyByID(position)) : nullptr;
}

QModelIndex KeyPageRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

void KeyPageSelect(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QrbTest::Pump();
}

int KeyPageItemRow(Mixplan::TListPagesFrm::TPage& items, std::uint16_t position) {
  Qrbobjedit::TQRBEditControllerBase* controller = items.controller;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(controller->GetElementAt(nullptr, i));
    if (ident && ident->GetType() == 2 && ident->GetPort() == position) return static_cast<int>(i);
  }
  return -1;
}

// The "Hardware" row of the first device, the fader chosen on "Units", its key position chosen
// on "Items" and the "Keys" page shown, as a user does it; the frame, or null.
Mixplan::TListPagesFrm* KeyPageShow(TMPMainForm& form, std::uint16_t position) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  const QModelIndex hardware = KeyPageRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"Hardware");
  if (!hardware.isValid()) return nullptr;
  tree->Tree()->setCurrentIndex(hardware);
  QrbTest::Pump();
  auto* frame = QrbTest::ShownListPagesOf(form.GetActiveFrame());
  if (!frame || frame->PageCount() != 3) return nullptr;
  Mixplan::TListPagesFrm::TPage* units = frame->PageOfKind(Qrbobjedit::kCtrlTypeOUnitBase);
  Mixplan::TListPagesFrm::TPage* items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
  if (!units || !items) return nullptr;
  Mpd_ns::TMPObjectVec* vector = KeyPageDevice(form)->GetIOUnits();
  int fader = -1;
  for (std::uint32_t i = 0; i < vector->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(vector->GetByIndex(i)))
      if (unit->AsMPO()->AsEO()->GetName() == L"fader A") fader = static_cast<int>(i);
  if (fader < 0) return nullptr;
  KeyPageSelect(*units, fader);
  frame->Tabs()->setCurrentIndex(1);
  QrbTest::Pump();
  const int row = KeyPageItemRow(*items, position);
  if (row < 0) return nullptr;
  KeyPageSelect(*items, row);
  frame->Tabs()->setCurrentIndex(2);
  QrbTest::Pump();
  return frame;
}

// A click on a cell of the key's colour list, as a user makes it.
void KeyPageClickCell(QTreeWidget& tree, int row, int column) {
  const QRect cell = tree.visualRect(tree.model()->index(row, column));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QrbTest::Pump();
}

TEST(MixplanKeyPage, ALampColourClickedOnTheKeysPageIsUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("key-page.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 3));
    // A Fader-4 mounted on a frame of the device's mixer, as a console holds it; its strip
    // keys are those of the mixer's default unit. Key 1 is set up with a label and two lamp
    // colours, so that it stays while it is listed and left.
    Mpd_ns::IIOUnit* console = QrbTest::InsertSampleUnit(KeyPageDevice(form), QrbTest::kSampleFrame4, 20, L"frame");
    Mpd_ns::IIOUnit* inserted = QrbTest::InsertSampleUnit(KeyPageDevice(form), QrbTest::kSampleFader4, 21, L"fader A");
    ASSERT_TRUE(console && inserted && console->AsVirtualMixerChild() && inserted->AsVirtualMixerChild());
    ASSERT_TRUE(console->ConnectPart(1, inserted, 1, false));
    console->AsVirtualMixerChild()->SetMixerNumber(0);
    inserted->AsVirtualMixerChild()->SetMixerNumber(0);
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(inserted->GetDefaultUnit(false));
    ASSERT_NE(shared, nullptr);
    auto* key = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(1, false));
    ASSERT_NE(key, nullptr);
    ASSERT_GE(key->SetPropertyText(L"Label", L"Talk"), 0);
    while (key->GetColorCount() < 2) ASSERT_TRUE(key->AddColor());
    form.TreeFrame()->Refresh();
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    // A copy for a look in the running program.
    std::error_code copied;
    std::filesystem::copy_file(folders.File("key-page.qp9"), QRB_TEST_OUTPUT_DIR "/mixplan-key-page.qp9",
                               std::filesystem::copy_options::overwrite_existing, copied);
    Mixplan::TListPagesFrm* frame = KeyPageShow(form, 1);
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(keys && keys->controller && keys->editors);
    ASSERT_EQ(keys->controller->GetSelectedCount(), 1u);
    ASSERT_NE(KeyPageKey(form, 1), nullptr);
    EXPECT_EQ(KeyPageKey(form, 1)->AsMPO()->AsEO()->GetName(), L"Talk");
    auto* colours = keys->widget->findChild<QTreeWidget*>(QStringLiteral("KeyColorsTree"));
    ASSERT_NE(colours, nullptr) << "the key's frame shows its colour list";
    ASSERT_TRUE(colours->isVisible());
    ASSERT_EQ(colours->topLevelItemCount(), 2);
    auto* preview = keys->widget->findChild<Unitpainter_ns::TQRBKeyDrawCtrl*>(QStringLiteral("KeyPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetText(), L"Talk");
    // The colour columns follow "Prio."; the last of them is a colour of its own.
    const int columns = colours->columnCount();
    ASSERT_GE(columns, 4) << "Prio., colours, flash and the lamp source";
    EXPECT_EQ(colours->headerItem()->text(0), QStringLiteral("Prio."));
    EXPECT_EQ(colours->headerItem()->text(columns - 1), QStringLiteral("Lamp Source"));
    const std::uint32_t before = KeyPageKey(form, 1)->GetColorIndex(0);
    int column = 1;
    std::uint32_t chosen = before;
    // The last individual colour column (20 wide) whose colour differs from the entry's; the
    // drop-down column is wider, the flash and source columns follow.
    for (int c = columns - 3; c >= 1; --c) {
      if (colours->columnWidth(c) != 20) continue;
      KeyPageClickCell(*colours, 0, c);
      chosen = KeyPageKey(form, 1)->GetColorIndex(0);
      if (chosen != before) {
        column = c;
        break;
      }
    }
    ASSERT_NE(chosen, before) << "a colour cell changed the lamp colour";
    EXPECT_EQ(KeyPageKey(form, 1)->GetColorIndex(1), 0u) << "the other entry keeps its colour";
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: Set")))
        << form.Action("ActnUndo")->text().toStdString();
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-key-page.png")));

    QApplication::setActiveWindow(&form);
    keys->tree->setFocus();
    QTest::keyClick(keys->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_NE(KeyPageKey(form, 1), nullptr);
    EXPECT_EQ(KeyPageKey(form, 1)->GetColorIndex(0), before) << "Ctrl+Z took the colour back";

    // The colour clicked again on the page shown anew, saved and opened again.
    frame = KeyPageShow(form, 1);
    ASSERT_NE(frame, nullptr);
    keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(keys && keys->widget);
    colours = keys->widget->findChild<QTreeWidget*>(QStringLiteral("KeyColorsTree"));
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->topLevelItemCount(), 2);
    KeyPageClickCell(*colours, 0, column);
    ASSERT_EQ(KeyPageKey(form, 1)->GetColorIndex(0), chosen);
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::TKey* reopened = KeyPageKey(form, 1);
    ASSERT_NE(reopened, nullptr) << Platform::ToUtf8(form.App()->GetProjManager()->GetActiveProject()->GetLoadNote());
    EXPECT_EQ(reopened->GetColorIndex(0), chosen);
    EXPECT_EQ(reopened->GetColorCount(), 2u);
    frame = KeyPageShow(form, 1);
    ASSERT_NE(frame, nullptr);
    keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    colours = keys->widget->findChild<QTreeWidget*>(QStringLiteral("KeyColorsTree"));
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->topLevelItemCount(), 2);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-key-page-reopened.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
