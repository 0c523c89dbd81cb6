// The "Test coverage" window in the running program on two sample devices: opened from the
// Expert Tools menu, a fader channel's gain changed shows a second configuration after
// "Refresh", Ctrl+Z and "Refresh" one again, and the saved and reopened project gives the tree
// it gave before the save.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/ValidationForm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// Looks among the direct children for the first whose column 0 equals the key exactly. A null
// parent ends the loop at once and gives null, so a lookup can be fed straight from another one.
QTreeWidgetItem* ValFormChild(QTreeWidgetItem* parent, const QString& key) {
  for (int i = 0; parent && i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == key) return parent->child(i);
  return nullptr;
}

// Starts again from the top of the tree on each call, so the test need not keep an item pointer
// across a "Refresh". The "Classes" group is the third top-level row; with another number of
// top-level rows the answer is null instead of a row from the wrong group.
QTreeWidgetItem* ValFormFaderChannels(Mixplan::TValidationForm* window) {
  QTreeWidget* tree = window->Tree();
  return tree->topLevelItemCount() == 3 ? ValFormChild(tree->topLevelItem(2), QStringLiteral("TFaderCh")) : nullptr;
}

// Writes a row before its children, as "depth text|text|text", so a class row with two variants
// reads "1 TFaderCh|...|2 Config Variants". The depth goes in first; the three cells follow in one
// arg call, which replaces in a single pass, so a percent sign in a cell is not taken for a
// placeholder. The comparison after reopening relies on the depth prefix.
void ValFormFlatten(QTreeWidgetItem* item, QStringList& rows, int depth) {
  rows << QStringLiteral("%1 %2|%3|%4").arg(depth).arg(item->text(0), item->text(1), item->text(2));
  for (int i = 0; i < item->childCount(); ++i) ValFormFlatten(item->child(i), rows, depth + 1);
}

QStringList ValFormRows(QTreeWidget* tree) {
  QStringList rows;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) ValFormFlatten(tree->topLevelItem(i), rows, 0);
  return rows;
}

// Gives null for a missing device, missing audio or an index past the end. The project and its
// list of net devices must exist, as they are used without a check.
Mpd_ns::IMPObject* ValFormChannel(Mpd_ns::IMPProject* project, std::uint32_t index) {
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
  Bo_ns::IBOBaseVector* channels = device && device->GetAudio() ? device->GetAudio()->GetFaderChannels() : nullptr;
  return channels && index < channels->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(channels->GetByIndex(index)) : nullptr;
}

}  // namespace

TEST(MixplanValidationForm, TestCoverageShowsAChangedGainAsASecondVariantUndoneWithCtrlZAndTheSameTreeReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // The steps run inside the program as a lambda, so a failing ASSERT leaves the lambda and not
  // the test body: the exit code is still checked after the run. The folders and scripted answers
  // are declared outside and outlive the program.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    // Three fader channels on the first device, as one undo step.
    auto* first = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(first, nullptr);
    Bo_ns::IBOBaseVector* faderChannels = first->GetAudio()->GetFaderChannels();
    project->GetUndoManager()->BeginEdit();
    // The vector is saved before the inserts change it, so the step can restore the old content.
    // Closing this step here keeps it apart from the later gain change, which a single Ctrl+Z must
    // take back without removing the channels.
    project->GetUndoManager()->SaveObject(dynamic_cast<Mpd_ns::TMPObjectVec*>(faderChannels), L"Insert", L"", L"");
    for (int i = 0; i < 3; ++i) ASSERT_NE(faderChannels->InsertNew(-1), nullptr);
    project->GetUndoManager()->EndEdit(L"Add fader channels");
    form.TreeFrame()->Refresh();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The Expert Tools menu shows in developer mode.
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    form.ApplyDeveloperMode();
    auto* expert = form.findChild<QMenu*>(QStringLiteral("ExpertTools1"));
    ASSERT_NE(expert, nullptr);
    EXPECT_TRUE(expert->menuAction()->isVisible());
    QAction* action = form.Action("Action1");
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(expert->actions().contains(action));
    EXPECT_EQ(action->text(), QStringLiteral("Test coverage"));
    action->trigger();
    QrbTest::Pump();
    Mixplan::TValidationForm* window = form.ValidationWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Test coverage"));
    QTreeWidget* tree = window->Tree();
    EXPECT_EQ(tree->objectName(), QStringLiteral("VSTValidation"));
    EXPECT_EQ(tree->columnWidth(0), 500);
    EXPECT_EQ(tree->columnWidth(1), 100);
    EXPECT_EQ(tree->columnWidth(2), 250);
    EXPECT_EQ(tree->headerItem()->text(2), QStringLiteral("Coverage"));
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith(QStringLiteral("Key Functions (")));
    EXPECT_TRUE(tree->topLevelItem(1)->text(0).startsWith(QStringLiteral("TFT Elements (")));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("Classes (49)"));
    QTreeWidgetItem* channels = ValFormFaderChannels(window);
    ASSERT_NE(channels, nullptr);
    // The count found here is the base for the later ones: variants + 1 after the gain change and
    // variants again after the undo. The sample's own number of variants can therefore change
    // without breaking the test.
    const int variants = channels->childCount();
    ASSERT_GE(variants, 1);
    EXPECT_FALSE(channels->icon(0).isNull());
    EXPECT_EQ(channels->text(2), QStringLiteral("%1 Config Variants").arg(variants));

    // A gain no other channel has, as one undo step.
    Mpd_ns::IMPObject* channel = ValFormChannel(project, 1);
    ASSERT_NE(channel, nullptr);
    const std::int8_t gain = channel->AsPM()->GetPropertyInt8(L"DefaultAnalogGain");
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    undo->BeginEdit();
    undo->SaveObject(channel->AsBO(), L"Set", L"DefaultAnalogGain", L"");
    // The new value must differ from the old one whatever the sample holds: 0 becomes 33, and 33
    // becomes 34. The other channels keep their settings, so the old variant stays in the tree and
    // the changed channel adds one.
    channel->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", static_cast<std::int8_t>(gain == 33 ? 34 : 33));
    undo->EndEdit(L"Set DefaultAnalogGain");
    // The tree is a snapshot until "Refresh".
    EXPECT_EQ(ValFormFaderChannels(window)->childCount(), variants);
    QTest::mouseClick(window->RefreshButton(), Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_NE(ValFormFaderChannels(window), nullptr);
    EXPECT_EQ(ValFormFaderChannels(window)->childCount(), variants + 1);
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/validation-changed.png")));

    // Ctrl+Z as a user presses it, then "Refresh".
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(channel->AsPM()->GetPropertyInt8(L"DefaultAnalogGain"), gain);
    QTest::mouseClick(window->RefreshButton(), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(ValFormFaderChannels(window)->childCount(), variants);

    // Details from the next refresh on: the properties and their values below a variant.
    QTest::mouseClick(window->DetailsButton(), Qt::LeftButton);
    EXPECT_TRUE(window->DetailsButton()->isChecked());
    EXPECT_EQ(ValFormFaderChannels(window)->child(0)->childCount(), 0);
    QTest::mouseClick(window->RefreshButton(), Qt::LeftButton);
    QrbTest::Pump();
    QTreeWidgetItem* variant = ValFormFaderChannels(window)->child(0);
    ASSERT_GT(variant->childCount(), 0);
    // The gain's row is recognised by its third column, and it must have at least one value row
    // below it. The loop does not stop at a match, so the last matching row decides.
    bool gainRow = false;
    for (int i = 0; i < variant->childCount(); ++i)
      if (variant->child(i)->text(2).contains(QStringLiteral("91 possible"))) gainRow = variant->child(i)->childCount() >= 1;
    EXPECT_TRUE(gainRow);
    // Taken with the details switched on, so the comparison after reopening covers property and
    // value rows too. The resizing and expanding that follow change the display and not the texts.
    const QStringList before = ValFormRows(tree);
    window->resize(838, 512);
    tree->expandItem(tree->topLevelItem(2));
    tree->expandItem(ValFormFaderChannels(window));
    tree->expandItem(variant);
    QrbTest::Pump();
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/validation-details.png")));

    // Saved and opened again: "Refresh" gives the same tree.
    const std::wstring file = Platform::FromUtf8(folders.File("validation.qp9").string());
    // The file name is queued before the action is triggered, because trigger() runs the connected
    // slots, and with them the dialog, before it returns.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("validation.qp9")));
    // A new project comes between saving and opening, so the tree compared below comes from the
    // file and not from the project still in memory. From here on the earlier project and channel
    // pointers are no longer used.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::IMPProject* reopened = manager->GetActiveProject();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(window->GetProject(), reopened);
    QTest::mouseClick(window->RefreshButton(), Qt::LeftButton);
    QrbTest::Pump();
    const QStringList after = ValFormRows(tree);
    // The rows the user had opened stay open over a refresh.
    EXPECT_TRUE(tree->topLevelItem(2)->isExpanded());

    EXPECT_EQ(after.size(), before.size());
    // Stops at the shorter list, so a differing number of rows, reported just above, does not lead
    // to reading past the end. The first differing row ends the loop, since one shifted row would
    // make the rows after it differ too.
    for (int i = 0; i < std::min(after.size(), before.size()); ++i)
      if (after[i] != before[i]) {
        // Goes back from the differing row to the nearest one of depth 1 to name its class or
        // element: from a "3 ..." row past "2 ..." rows to "1 TFaderCh|...". Without such a row
        // above, the name stays empty.
        QString owner;
        for (int k = i; k >= 0 && owner.isEmpty(); --k)
          if (before[k].startsWith(QStringLiteral("1 "))) owner = before[k];
        ADD_FAILURE() << "row " << i << " under " << owner.toStdString() << ": " << before[i].toStdString() << " / "
                      << after[i].toStdString();
        break;
      }
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/validation-reopened.png")));
    ASSERT_TRUE(form.App()->SetQRBMode(0));
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}
