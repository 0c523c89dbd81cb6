// The options dialog as a user reaches it from the main window's menu bar: what a showing reads
// from the settings store, what OK writes back (and normalises), the page chosen by the caller,
// and the reset of the views.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Mixplan/ConfigDlg.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "QRBData/PropertyManager.h"
#include "services/MPConfig.h"

namespace {

using Mixplan::TConfigDlg;
using Mixplan::TMPMainForm;

// The reference goes straight to the running form's property manager, so a value written by the
// dialog's OK can be read back through it without another lookup. The manager must already exist
// when this is called, which holds inside the RunProgram callbacks, where each test uses it.
Bo_ns::IQRBPropertyManager& ReviewOptStore(TMPMainForm& form) {
  return *form.App()->GetConfig().GetPropertyManager();
}

// Finds a control by object name and type at any depth, so a test need not know which page holds
// it. A miss is recorded as a non-fatal failure naming the child, and null is still returned;
// callers that dereference the result at once therefore depend on the object name and type both
// being right.
template <class T>
T* ReviewOptChild(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// The "Configuration ..." entry as the menu bar holds it (null when no menu of the bar has it).
QAction* ReviewOptMenuEntry(TMPMainForm& form) {
  // Looks one level deep: the direct entries of each menu on the bar, not their submenus. The text
  // is compared with its mnemonic ampersand and trailing dots included, so any change to the
  // caption makes the search return null.
  for (QAction* top : form.menuBar()->actions())
    if (QMenu* menu = top->menu())
      for (QAction* entry : menu->actions())
        if (entry->text() == QStringLiteral("&Configuration ...")) return entry;
  return nullptr;
}

// Runs the edit on the shown dialog, then clicks OK (edit answers true) or Cancel; the dialog is
// opened by the opener (the menu entry or ShowOptions).
void ReviewOptRun(TMPMainForm& form, const std::function<void()>& opener,
                  const std::function<bool(TConfigDlg&)>& edit, const char* what) {
  // Set only once the dialog has been found on screen, so the check at the end can tell a dialog
  // that was driven from one that never opened.
  bool ran = false;
  // Must be queued before the opener is called: the opener does not return while the modal dialog
  // is up, so the dialog's own event loop has to fire this timer. The lambda holds this function's
  // locals by reference and relies on running before the function returns.
  QTimer::singleShot(0, &form, [&] {
    TConfigDlg* dialog = Mixplan::GetConfigDlg();
    if (!dialog || !dialog->isVisible()) return;
    ran = true;
    const bool ok = edit(*dialog);
    // A real mouse click on the named button takes the same path as a user's, so the store is
    // written by the dialog's own OK handling and not by the test.
    if (QPushButton* button = ReviewOptChild<QPushButton>(*dialog, ok ? "Ok" : "Cancel"))
      QTest::mouseClick(button, Qt::LeftButton);
    // Fallback for a dialog that is still open, for instance because the button was not found.
    // Closing it lets the opener return instead of waiting forever; 2 differs from both of Qt's
    // standard results, Rejected (0) and Accepted (1).
    if (dialog->isVisible()) dialog->done(2);
  });
  opener();
  EXPECT_TRUE(ran) << what << ": the dialog showed";
}

// Three showings share one program run, and each starts from what the one before left in the
// store: first OK with no edits, then OK after edits, then Cancel. Their order matters, since the
// later expectations build on the earlier writes.
TEST(ReviewOptionsDialog, ShowReadsTheStoreAndOkNormalisesWhatItWrites) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  // The callback returns void, as gtest's ASSERT macros require. A failing ASSERT inside it leaves
  // only the callback, not the test body, and the outer ASSERT_EQ separately checks that the run's
  // result is 0.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Bo_ns::IQRBPropertyManager& store = ReviewOptStore(form);
              QAction* entry = ReviewOptMenuEntry(form);
              ASSERT_NE(entry, nullptr) << "the menu bar offers Configuration";
              store.SetPropertyInt32(L"BackupLevels", 7);
              store.SetPropertyInt32(L"AutoSave", 2);
              store.SetPropertyInt32(L"AutoSaveInterval", 3);
              // 5 is deliberately neither 0 nor 1: the box must show it as checked, and OK must
              // then bring it down to 1.
              store.SetPropertyInt32(L"FollowNavigator", 5);
              store.SetPropertyInt32(L"AutoSelectNext", 1);
              store.SetPropertyInt32(L"HideUnlabeled", 0);
              store.SetPropertyInt32(L"LRUFileList", 0);
              store.SetPropertyInt32(L"LRUFileCount", 3);
              // Discontinued and beta/test products, but no bit 0.
              store.SetPropertyInt32(L"ItemFilter", 8 | 16);

              ReviewOptRun(form, [&] { entry->trigger(); }, [](TConfigDlg& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Mixplan Configuration"));
                EXPECT_EQ(d.PageControl()->currentIndex(), 0);
                EXPECT_EQ(d.PageControl()->tabText(0), QStringLiteral("Files"));
                EXPECT_EQ(ReviewOptChild<QLineEdit>(d, "BackupLevels")->text(), QStringLiteral("7"));
                auto* autoSave = ReviewOptChild<QCheckBox>(d, "AutoSave");
                auto* type = ReviewOptChild<QComboBox>(d, "CbxAutoSaveType");
                // One stored number feeds two controls: AutoSave = 2 checks the box and also
                // selects "Recovery File" in the combo box.
                EXPECT_TRUE(autoSave->isChecked());
                EXPECT_TRUE(type->isEnabled());
                EXPECT_EQ(type->currentText(), QStringLiteral("Recovery File"));
                EXPECT_EQ(ReviewOptChild<QLineEdit>(d, "AutoSaveInterval")->text(), QStringLiteral("3"));
                EXPECT_TRUE(ReviewOptChild<QCheckBox>(d, "FollowNavBox")->isChecked());
                EXPECT_TRUE(ReviewOptChild<QCheckBox>(d, "AutoSelectNextBox")->isChecked());
                EXPECT_FALSE(ReviewOptChild<QCheckBox>(d, "HideUnlabeled")->isChecked());
                EXPECT_FALSE(ReviewOptChild<QCheckBox>(d, "RecentlyUsed")->isChecked());
                EXPECT_EQ(ReviewOptChild<QLineEdit>(d, "RecentlyUsedEntries")->text(), QStringLiteral("3"));
                EXPECT_EQ(ReviewOptChild<QSpinBox>(d, "UpDown1")->maximum(), 20);
                // Box n stands for bit n of ItemFilter. The stored 8 | 16 = 24 has bits 3 and 4
                // set, so boxes 1 and 2 are clear and box 3 is checked.
                EXPECT_FALSE(ReviewOptChild<QCheckBox>(d, "CBItemFilter1")->isChecked());
                EXPECT_FALSE(ReviewOptChild<QCheckBox>(d, "CBItemFilter2")->isChecked());
                EXPECT_TRUE(ReviewOptChild<QCheckBox>(d, "CBItemFilter3")->isChecked());
                // Normal mode: neither the beta/test box nor the database page is offered.
                EXPECT_FALSE(ReviewOptChild<QCheckBox>(d, "CBItemFilter4")->isVisibleTo(&d));
                bool databaseShown = false;
                // A page can exist in the tab widget and still be hidden, so caption and
                // visibility are tested together; finding the caption alone would not show that
                // the page is offered.
                for (int i = 0; i < d.PageControl()->count(); ++i)
                  databaseShown = databaseShown || (d.PageControl()->isTabVisible(i) &&
                                                    d.PageControl()->tabText(i) == QStringLiteral("Hardware Database"));
                EXPECT_FALSE(databaseShown);
                return true;
              }, "first showing");
              // Nothing was edited, so these values must survive a read into the controls and a
              // write back unchanged. The exceptions are FollowNavigator, which goes from 5 to 1,
              // and ItemFilter, which goes from 24 to 25.
              EXPECT_EQ(store.GetPropertyInt32(L"BackupLevels"), 7);
              EXPECT_EQ(store.GetPropertyInt32(L"AutoSave"), 2);
              EXPECT_EQ(store.GetPropertyInt32(L"AutoSaveInterval"), 3);
              EXPECT_EQ(store.GetPropertyInt32(L"FollowNavigator"), 1) << "check boxes store 1 or 0";
              EXPECT_EQ(store.GetPropertyInt32(L"AutoSelectNext"), 1);
              EXPECT_EQ(store.GetPropertyInt32(L"LRUFileList"), 0);
              EXPECT_EQ(store.GetPropertyInt32(L"LRUFileCount"), 3);
              EXPECT_EQ(store.GetPropertyInt32(L"ItemFilter"), 1 | 8 | 16)
                  << "bit 0 is always set and the hidden beta box keeps bit 4";

              // Unchecking auto-save disables the type and stores 0 whatever the combo box shows;
              // negative and blank texts.
              ReviewOptRun(form, [&] { entry->trigger(); }, [](TConfigDlg& d) {
                auto* autoSave = ReviewOptChild<QCheckBox>(d, "AutoSave");
                // Clicks near the left edge at half height, where the check indicator sits. A
                // check box reacts only over its indicator and label, so the default click at the
                // centre could miss both if the widget is stretched wide.
                QTest::mouseClick(autoSave, Qt::LeftButton, Qt::NoModifier, QPoint(6, autoSave->height() / 2));
                EXPECT_FALSE(autoSave->isChecked());
                EXPECT_FALSE(ReviewOptChild<QComboBox>(d, "CbxAutoSaveType")->isEnabled());
                // The combo box keeps its selection while disabled, so the 0 stored on OK must
                // come from the cleared check box and not from an empty combo box.
                EXPECT_EQ(ReviewOptChild<QComboBox>(d, "CbxAutoSaveType")->currentText(), QStringLiteral("Recovery File"));
                // None of the three texts is a whole number, and each field has its own fallback
                // on OK: the blank BackupLevels becomes 0, "1.5" in AutoSaveInterval becomes 5
                // rather than 1, and the empty RecentlyUsedEntries becomes 4.
                ReviewOptChild<QLineEdit>(d, "BackupLevels")->setText(" ");
                ReviewOptChild<QLineEdit>(d, "AutoSaveInterval")->setText("1.5");
                ReviewOptChild<QLineEdit>(d, "RecentlyUsedEntries")->setText("");
                ReviewOptChild<QCheckBox>(d, "CBItemFilter3")->setChecked(false);
                return true;
              }, "second showing");
              EXPECT_EQ(store.GetPropertyInt32(L"AutoSave"), 0);
              EXPECT_EQ(store.GetPropertyInt32(L"BackupLevels"), 0);
              EXPECT_EQ(store.GetPropertyInt32(L"AutoSaveInterval"), 5);
              EXPECT_EQ(store.GetPropertyInt32(L"LRUFileCount"), 4);
              // The store held 25 (1 | 8 | 16); clearing box 3 removes 8 and leaves 17.
              EXPECT_EQ(store.GetPropertyInt32(L"ItemFilter"), 1 | 16);
              EXPECT_FALSE(form.AutoSaveTimer()->isActive()) << "auto-save is off after OK";

              // A fresh showing after OK reads the normalised values; Cancel keeps them.
              ReviewOptRun(form, [&] { entry->trigger(); }, [](TConfigDlg& d) {
                EXPECT_FALSE(ReviewOptChild<QCheckBox>(d, "AutoSave")->isChecked());
                // With AutoSave stored as 0 no type is selected. The earlier "Recovery File"
                // choice is not remembered across showings once auto-save has been turned off.
                EXPECT_EQ(ReviewOptChild<QComboBox>(d, "CbxAutoSaveType")->currentIndex(), -1);
                EXPECT_FALSE(ReviewOptChild<QComboBox>(d, "CbxAutoSaveType")->isEnabled());
                EXPECT_EQ(ReviewOptChild<QLineEdit>(d, "AutoSaveInterval")->text(), QStringLiteral("5"));
                // Both edits would change the store if Cancel wrote anything: BackupLevels would
                // become 42 and ItemFilter would gain bit 1. The checks afterwards expect 0 and 17
                // as before.
                ReviewOptChild<QLineEdit>(d, "BackupLevels")->setText("42");
                ReviewOptChild<QCheckBox>(d, "CBItemFilter1")->setChecked(true);
                return false;
              }, "third showing");
              EXPECT_EQ(store.GetPropertyInt32(L"BackupLevels"), 0);
              EXPECT_EQ(store.GetPropertyInt32(L"ItemFilter"), 1 | 16);
              form.FileExitExecute(nullptr);
            }),
            0);
}

// Opens the dialog once per row through ShowOptions and closes it with Cancel, so no row changes
// the settings seen by the next.
TEST(ReviewOptionsDialog, ThePageAskedForIsShownAndOneOutOfRangeGivesFiles) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              struct Row {
                int page;
                const char* caption;
              };
              // The row order matters: -1 comes right after page 3, so a dialog that merely kept
              // its previous page would show "Product filter" and fail. Page 4 is left out because
              // it is the Hardware Database page, which is shown only in developer mode.
              const Row rows[] = {{1, "View"}, {2, "Audio and Logic Sources"}, {3, "Product filter"},
                                  {-1, "Files"},  {5, "Files"},  {1000, "Files"}, {0, "Files"}};
              for (const Row& row : rows) {
                ReviewOptRun(form, [&] { form.ShowOptions(row.page); }, [&](TConfigDlg& d) {
                  EXPECT_EQ(d.PageControl()->tabText(d.PageControl()->currentIndex()),
                            QString::fromLatin1(row.caption))
                      << "page " << row.page;
                  return false;
                }, row.caption);
              }
              form.FileExitExecute(nullptr);
            }),
            0);
}

// Follows one reset request through its stages: the click sets the dialog's flag and shows the
// message, OK passes the flag to the store, and a later showing still has the flag set and the
// button disabled.
TEST(ReviewOptionsDialog, ResetViewsInformsOnceAndStaysDisabledForTheRun) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              QAction* entry = ReviewOptMenuEntry(form);
              ASSERT_NE(entry, nullptr);
              Bo_ns::IQRBPropertyManager& store = ReviewOptStore(form);
              EXPECT_EQ(store.GetPropertyUInt8(L"ResetViews"), 0);
              // Drops messages recorded before this point, so the later counts of one cover only
              // what the reset button causes.
              boxes.Clear();
              ReviewOptRun(form, [&] { entry->trigger(); }, [&](TConfigDlg& d) {
                // Brings up the View page first, so the button is on screen when clicked and the
                // saved image shows that page.
                d.PageControl()->setCurrentIndex(1);
                auto* reset = ReviewOptChild<QPushButton>(d, "BtnResetViews");
                EXPECT_EQ(reset->text(), QStringLiteral("Reset Views"));
                EXPECT_TRUE(reset->isEnabled());
                EXPECT_FALSE(d.GetResetFlag());
                QTest::mouseClick(reset, Qt::LeftButton);
                EXPECT_FALSE(reset->isEnabled());
                EXPECT_TRUE(d.GetResetFlag());
                EXPECT_TRUE(d.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ReviewOptionsView.png")));
                // Counted while the dialog is still open, which proves that the message comes from
                // the click and not from OK.
                EXPECT_EQ(boxes.codes.size(), 1u);
                // EXPECT_EQ does not stop the test, so this guard keeps a missing message from
                // turning into an access past the end of the vectors.
                if (!boxes.codes.empty()) {
                  // The top three bits of the code must be binary 100, so any value from
                  // 0x80000000 to 0x9FFFFFFF passes this check; the next one also requires bit 17
                  // (0x20000).
                  EXPECT_EQ(boxes.codes[0] >> 29, 4u) << std::hex << boxes.codes[0];
                  EXPECT_NE(boxes.codes[0] & (1u << 17), 0u) << std::hex << boxes.codes[0];
                  EXPECT_EQ(boxes.texts[0],
                            L"You need to restarted Mixplan to\nreset custom settings for all views.");
                }
                return true;
              }, "reset");
              EXPECT_NE(store.GetPropertyUInt8(L"ResetViews"), 0) << "OK hands the request to the store";
              // Reopens the dialog in the same run and cancels it. The message count is checked
              // again afterwards and must still be one.
              ReviewOptRun(form, [&] { entry->trigger(); }, [&](TConfigDlg& d) {
                EXPECT_TRUE(d.GetResetFlag());
                EXPECT_FALSE(ReviewOptChild<QPushButton>(d, "BtnResetViews")->isEnabled());
                return false;
              }, "after the reset");
              EXPECT_EQ(boxes.codes.size(), 1u) << "no second message";
              form.FileExitExecute(nullptr);
            }),
            0);
}

TEST(ReviewOptionsDialog, TheKeyboardReachesConfigurationThroughTheOptionsMenu) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              form.show();
              form.activateWindow();
              // Alt mnemonics work only in the active window, so the key press has to wait until
              // the window system has activated the form.
              ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
              QMenu* options = nullptr;
              for (QAction* top : form.menuBar()->actions())
                if (top->text() == QStringLiteral("&Options")) options = top->menu();
              ASSERT_NE(options, nullptr);
              QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier);
              // Lets pending events run so the menu can open before its visibility is checked.
              QrbTest::Pump(20);
              ASSERT_TRUE(options->isVisible()) << "Alt+O opens the Options menu";
              // The key goes to the open popup itself, not to the form. Without a modifier, C
              // picks the entry by its mnemonic, and this key press serves as the opener that
              // brings up the dialog.
              ReviewOptRun(form, [&] { QTest::keyClick(options, Qt::Key_C); }, [](TConfigDlg& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Mixplan Configuration"));
                EXPECT_EQ(d.PageControl()->currentIndex(), 0);
                EXPECT_TRUE(d.isModal());
                return false;
              }, "C in the Options menu");
              form.FileExitExecute(nullptr);
            }),
            0);
}

// Covers bit 4 from both sides: in normal mode the hidden box leaves a cleared bit alone, and in
// developer mode the visible box decides it.
TEST(ReviewOptionsDialog, InDeveloperModeTheBetaBoxCarriesBitFour) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Bo_ns::IQRBPropertyManager& store = ReviewOptStore(form);
              QAction* entry = ReviewOptMenuEntry(form);
              ASSERT_NE(entry, nullptr);
              // Normal mode keeps a cleared bit 4 cleared too.
              store.SetPropertyInt32(L"ItemFilter", 1 | 2 | 4);
              // OK without edits must leave 7 as it is; a hidden box that wrote its bit regardless
              // would give 23.
              ReviewOptRun(form, [&] { entry->trigger(); }, [](TConfigDlg&) { return true; }, "normal mode");
              EXPECT_EQ(store.GetPropertyInt32(L"ItemFilter"), 1 | 2 | 4);
              form.App()->SetQRBMode(1);
              struct Row {
                bool boxes[4];
                std::int32_t expected;
              };
              // The expected value is 1 plus 2 to the power n for each checked box n. Boxes 1 and
              // 3 give 1 + 2 + 8 = 11, all four give 31, and none still gives 1 because bit 0 is
              // always written.
              const Row rows[] = {{{true, true, true, true}, 31},
                                  {{false, false, false, true}, 17},
                                  {{false, false, false, false}, 1},
                                  {{true, false, true, false}, 1 | 2 | 8}};
              for (const Row& row : rows) {
                ReviewOptRun(form, [&] { form.ShowOptions(3); }, [&](TConfigDlg& d) {
                  EXPECT_FALSE(ReviewOptChild<QCheckBox>(d, "CBItemFilter4")->isHidden());
                  EXPECT_TRUE(d.PageControl()->isTabVisible(4));
                  EXPECT_EQ(d.PageControl()->tabText(4), QStringLiteral("Hardware Database"));
                  for (int i = 0; i < 4; ++i) {
                    // The loop index starts at 0 and the object names at 1, so boxes[0] drives
                    // CBItemFilter1, which is bit 1. The name is kept in a local so that the
                    // pointer from constData() stays valid during the lookup.
                    const QByteArray name = "CBItemFilter" + QByteArray::number(i + 1);
                    ReviewOptChild<QCheckBox>(d, name.constData())->setChecked(row.boxes[i]);
                  }
                  return true;
                }, "developer mode");
                EXPECT_EQ(store.GetPropertyInt32(L"ItemFilter"), row.expected);
                // The next showing reads the bits back into the boxes.
                ReviewOptRun(form, [&] { form.ShowOptions(3); }, [&](TConfigDlg& d) {
                  // Checks the reading direction separately from the writing one, so a bit mapping
                  // that is wrong in only one of them is caught. Cancel then leaves the stored
                  // value as the row set it.
                  for (int i = 0; i < 4; ++i) {
                    const QByteArray name = "CBItemFilter" + QByteArray::number(i + 1);
                    EXPECT_EQ(ReviewOptChild<QCheckBox>(d, name.constData())->isChecked(), row.boxes[i]) << name.constData();
                  }
                  return false;
                }, "read back");
              }
              // Sets the mode back to 0 before the exit, so the program does not shut down in
              // developer mode.
              form.App()->SetQRBMode(0);
              form.FileExitExecute(nullptr);
            }),
            0);
}

}  // namespace
