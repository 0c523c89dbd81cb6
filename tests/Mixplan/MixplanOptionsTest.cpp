// The options dialog, the about box, the splash screen and the unit list window of the running
// program: settings read on show and written on OK only, the data sets of the hardware
// database, the version texts, and the commands and messages that reach them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "Components/QRBMPControls/QRBUnitsTree/QRBUnitsListTree.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/AboutDlg.h"
#include "Mixplan/ConfigDlg.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/SplashScreen.h"
#include "Mixplan/UnitListFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Dispatcher.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/ProgressMonitor.h"
#include "services/MPConfig.h"
#include "services/MessageWindow.h"

namespace {

using Mixplan::TConfigDlg;
using Mixplan::TMPMainForm;
using Qrbinfo_ns::kAnswerNo;
using Qrbinfo_ns::kAnswerYes;

// Returns the live settings of the running program, not a copy: what a test writes here is what
// the next dialog reads when it shows, so a value that later steps must not see has to be set
// back.
Bo_ns::IQRBPropertyManager& OptionsStore(TMPMainForm& form) {
  return *form.App()->GetConfig().GetPropertyManager();
}

// Searches the whole widget tree below the parent by object name and by type, so a widget of the
// right name but another class also counts as missing. A miss records a failure that does not stop
// the test and returns null; callers mostly use the result at once, so the names must match those
// set in the dialogs.
template <class T>
T* OptionsChild(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Text is set straight into the field without key strokes, which lets a test enter texts such as
// "two" in a number field.
QLineEdit* OptionsEdit(TConfigDlg& dialog, const char* name) { return OptionsChild<QLineEdit>(dialog, name); }

// Renders the widget into an image itself, so windows lying above it do not show in the picture.
// The save fails, and with it the test, when the output folder does not exist.
void OptionsSave(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().toImage().save(
      QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Opens the options dialog on the page as the main window does; the edit runs on the shown
// dialog, which then ends with OK or Cancel as the edit answers.
void OptionsRun(TMPMainForm& form, int page, const std::function<bool(TConfigDlg&)>& edit) {
  // Stays false when the timer finds no visible dialog; without the check at the end, a dialog
  // that did not open would skip the expectations inside the edit unnoticed.
  bool ran = false;
  // Has to be queued before ShowOptions, which keeps control while the dialog is up: the zero
  // timer then fires inside the dialog's own event loop. The captured references stay valid there
  // because this function is still on the stack.
  QTimer::singleShot(0, &form, [&] {
    TConfigDlg* dialog = Mixplan::GetConfigDlg();
    if (!dialog || !dialog->isVisible()) return;
    ran = true;
    const bool ok = edit(*dialog);
    QPushButton* button = OptionsChild<QPushButton>(*dialog, ok ? "Ok" : "Cancel");
    if (button) QTest::mouseClick(button, Qt::LeftButton);
    // A fallback for a button that is missing or does not close the dialog; ShowOptions would
    // otherwise not return. The result 2 is neither of Qt's Accepted (1) and Rejected (0).
    if (dialog->isVisible()) dialog->done(2);
  });
  form.ShowOptions(page);
  EXPECT_TRUE(ran) << "the dialog showed";
}

// Runs the action once a modal window is up (checked every 20 ms, at most for two seconds).
void OptionsWhenShown(QObject* context, std::function<QWidget*()> window, std::function<void(QWidget&)> action,
                      int tries = 100) {
  // Each check is a new single shot that passes on one try less, from 100 down to 0. The two
  // functions are captured by value because the caller has moved on by then; what they refer to
  // themselves must live until they run. When the tries run out nothing is reported, so the caller
  // needs a flag of its own.
  QTimer::singleShot(20, context, [=] {
    if (QWidget* shown = window(); shown && shown->isVisible()) action(*shown);
    else if (tries > 0) OptionsWhenShown(context, window, action, tries - 1);
  });
}

// Joins path and content of each regular file below the settings folder into one string. Two equal
// results therefore mean that no file was changed, added, removed or renamed in between.
std::string OptionsSettingsBytes(const QrbTest::ProgramFolders& folders) {
  std::string bytes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.File("QRB_CONFIG_DIR")))
    if (entry.is_regular_file()) {
      // Binary mode keeps line ends as they are on disk, so a change in them alone would show too.
      std::ifstream in(entry.path(), std::ios::binary);
      bytes += entry.path().string() + "\n";
      bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  return bytes;
}

// The rows run one after another in a single program run, and each dialog starts from what the row
// before has stored. Their order matters: the third row expects the auto-save type chosen in the
// second, and the last expects the filter boxes cleared by the fourth.
TEST(MixplanOptions, SettingsAreReadOnShowAndWrittenOnOkOnly) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Bo_ns::IQRBPropertyManager& store = OptionsStore(form);
              // One pass through the dialog: the edit is made, OK is clicked, and only the
              // settings named in the expected map are compared afterwards.
              struct Row {
                const char* what;
                std::function<void(TConfigDlg&)> edit;
                std::map<std::wstring, std::int32_t> expected;
              };
              const Row rows[] = {
                  {"texts that are no integers",
                   [](TConfigDlg& d) {
                     // Each field has its own value for a text that is no integer: 0 for the
                     // backup levels, 5 for the interval and 4 for the number of recent files. The
                     // dialog still closes with OK.
                     OptionsEdit(d, "BackupLevels")->setText("two");
                     OptionsEdit(d, "AutoSaveInterval")->setText("");
                     OptionsEdit(d, "RecentlyUsedEntries")->setText("x1");
                   },
                   {{L"BackupLevels", 0}, {L"AutoSaveInterval", 5}, {L"LRUFileCount", 4}}},
                  {"auto-save to the recovery file",
                   [](TConfigDlg& d) {
                     auto* autoSave = OptionsChild<QCheckBox>(d, "AutoSave");
                     auto* type = OptionsChild<QComboBox>(d, "CbxAutoSaveType");
                     // While auto-save is off, the type box is disabled and shows no entry (-1).
                     // Ticking the check box enables it and picks the first entry.
                     EXPECT_FALSE(type->isEnabled());
                     EXPECT_EQ(type->currentIndex(), -1);
                     // A real click is needed here to go through the check box's own handling. It
                     // aims 6 pixels from the left edge, at the box itself, since the middle of a
                     // wide check box with a short text may lie outside the area that reacts.
                     QTest::mouseClick(autoSave, Qt::LeftButton, Qt::NoModifier, QPoint(6, autoSave->height() / 2));
                     EXPECT_TRUE(type->isEnabled());
                     EXPECT_EQ(type->currentText(), QStringLiteral("Project File"));
                     // The setting holds both the switch and the type: list index 1 is stored as
                     // 2, and 0 means off, as the next row shows.
                     type->setCurrentIndex(1);
                   },
                   {{L"AutoSave", 2}}},
                  {"auto-save unchecked whatever the type shows",
                   [](TConfigDlg& d) {
                     // The stored 2 has come back as index 1. Unticking wins over the type that is
                     // still selected, so 0 is stored.
                     EXPECT_EQ(OptionsChild<QComboBox>(d, "CbxAutoSaveType")->currentIndex(), 1);
                     OptionsChild<QCheckBox>(d, "AutoSave")->setChecked(false);
                   },
                   {{L"AutoSave", 0}}},
                  {"all filter boxes clear",
                   [](TConfigDlg& d) {
                     // With the three boxes clear the stored mask is 1, not 0: the lowest bit
                     // stays set without a box of its own among these.
                     for (const char* name : {"CBItemFilter1", "CBItemFilter2", "CBItemFilter3"})
                       OptionsChild<QCheckBox>(d, name)->setChecked(false);
                   },
                   {{L"ItemFilter", 1}}},
                  {"check boxes",
                   [](TConfigDlg& d) {
                     for (const char* name : {"HideUnlabeled", "FollowNavBox", "AutoSelectNextBox", "RenderSoftBox"})
                       OptionsChild<QCheckBox>(d, name)->setChecked(true);
                     OptionsChild<QCheckBox>(d, "RecentlyUsed")->setChecked(false);
                     // Ticking only the second filter box adds 4 to the fixed 1, which gives the
                     // expected 5.
                     OptionsChild<QCheckBox>(d, "CBItemFilter2")->setChecked(true);
                   },
                   {{L"HideUnlabeled", 1}, {L"FollowNavigator", 1}, {L"AutoSelectNext", 1},
                    {L"RenderSoftware", 1}, {L"LRUFileList", 0}, {L"ItemFilter", 5}}},
              };
              for (const Row& row : rows) {
                SCOPED_TRACE(row.what);
                // Returning true makes the helper click OK, and the helper returns only after the
                // dialog has closed, so the settings are compared after they were written.
                OptionsRun(form, 0, [&](TConfigDlg& d) {
                  row.edit(d);
                  return true;
                });
                for (const auto& [name, value] : row.expected) EXPECT_EQ(store.GetPropertyInt32(name), value) << name;
              }

              // The hidden beta box keeps the bit it was read with.
              store.SetPropertyInt32(L"ItemFilter", 1 | 16 | 2);
              // The mask read here is 19, made of 1, 16 for the hidden fourth box and 2 for the
              // first box. Unticking the first takes out the 2 and leaves 17; a dialog that built
              // the mask from the visible boxes alone would lose the 16.
              OptionsRun(form, 3, [](TConfigDlg& d) {
                EXPECT_FALSE(OptionsChild<QCheckBox>(d, "CBItemFilter4")->isVisible());
                EXPECT_EQ(d.PageControl()->tabText(d.PageControl()->currentIndex()), QStringLiteral("Product filter"));
                OptionsChild<QCheckBox>(d, "CBItemFilter1")->setChecked(false);
                return true;
              });
              EXPECT_EQ(store.GetPropertyInt32(L"ItemFilter"), 1 | 16);

              // A page out of range opens the first one; Cancel after changes leaves the file.
              form.App()->GetConfig().Save();
              // Taken after the explicit save, so the values set through the store are already on
              // disk and cannot make the files differ during the cancelled dialog.
              const std::string before = OptionsSettingsBytes(folders);
              OptionsRun(form, 9, [](TConfigDlg& d) {
                EXPECT_EQ(d.PageControl()->currentIndex(), 0);
                EXPECT_EQ(d.PageControl()->tabText(0), QStringLiteral("Files"));
                OptionsEdit(d, "BackupLevels")->setText("7");
                // The last row left this setting at 1, so a clear box is a true change that Cancel
                // has to drop.
                OptionsChild<QCheckBox>(d, "HideUnlabeled")->setChecked(false);
                return false;
              });
              EXPECT_EQ(OptionsSettingsBytes(folders), before);
              // The files alone do not prove it: the dialog could have changed the value in memory
              // without saving. The store is therefore checked as well.
              EXPECT_EQ(store.GetPropertyInt32(L"HideUnlabeled"), 1);

              // "Reset Views" asks once and stays disabled for the run.
              boxes.Clear();
              OptionsRun(form, 1, [](TConfigDlg& d) {
                auto* reset = OptionsChild<QPushButton>(d, "BtnResetViews");
                EXPECT_TRUE(reset->isEnabled());
                // The box that the click raises is answered by the script, so the click returns
                // and the button can be checked while the dialog is still open.
                QTest::mouseClick(reset, Qt::LeftButton);
                EXPECT_FALSE(reset->isEnabled());
                return true;
              });
              ASSERT_EQ(boxes.codes.size(), 1u);
              EXPECT_EQ(boxes.codes[0], 0x80020000u);
              EXPECT_EQ(boxes.texts[0], L"You need to restarted Mixplan to\nreset custom settings for all views.");
              // The request is kept as a setting and is read here after the dialog has closed with
              // OK.
              EXPECT_TRUE(store.GetPropertyBool(L"ResetViews"));
              OptionsRun(form, 1, [](TConfigDlg& d) {
                EXPECT_FALSE(OptionsChild<QPushButton>(d, "BtnResetViews")->isEnabled());
                return false;
              });
              // The views are kept for this test's later runs.
              store.SetPropertyBool(L"ResetViews", false);
              // Ends the program's event loop; RunProgram can then return the exit code that is
              // compared with 0.
              form.FileExitExecute(nullptr);
            }),
            0);
}

// The sample's XML sources in a data folder of the test's own, which the re-import reads.
struct OptionsXMLSources {
  // Works on a copy because the test later overwrites master.xml, which must not touch the sample
  // sources. The folder is set only after the copy is complete.
  explicit OptionsXMLSources(const std::filesystem::path& folder) : folder(folder) {
    std::filesystem::create_directories(folder / "xml");
    std::filesystem::copy(QRB_HWDB_DIR, folder / "xml", std::filesystem::copy_options::recursive);
    Hwinfo_ns::SetHWDBDataFolder(folder);
  }
  // Clears the folder set by the constructor, also when a failed ASSERT leaves the test body
  // early; later tests would otherwise go on reading from this one's folder.
  ~OptionsXMLSources() { Hwinfo_ns::SetHWDBDataFolder({}); }
  std::filesystem::path folder;
};

// Reads one column of the data set list from top to bottom. In the tests below column 0 holds the
// version, 3 the source and 4 "Yes" for the active set. A missing list gives an empty result,
// which then fails in the caller's comparison.
std::vector<std::wstring> OptionsRows(TConfigDlg& dialog, int column) {
  std::vector<std::wstring> texts;
  auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("VSTDB"));
  for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
    texts.push_back(tree->topLevelItem(i)->text(column).toStdWString());
  return texts;
}

// Making the row current is what updates the two buttons for it. A failed ASSERT leaves only this
// helper, and the caller carries on with the old selection.
void OptionsSelectRow(TConfigDlg& dialog, int row) {
  auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("VSTDB"));
  ASSERT_NE(tree, nullptr);
  ASSERT_LT(row, tree->topLevelItemCount());
  tree->setCurrentItem(tree->topLevelItem(row));
}

// One data set goes through its whole life while the dialog stays open: imported and made active,
// replaced by the sample set, kept while a project needs it, then removed. Each step relies on the
// rows and the active set that the step before has left.
TEST(MixplanOptions, DataSetsOfTheHardwareDatabaseInDeveloperMode) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMP5App& app = *form.App();
              Hwinfo_ns::IHWInfoDB& db = *app.GetHWInfoDB();
              // Declared before the dialogs run and destroyed when the body ends, so both imports
              // read from this folder.
              OptionsXMLSources sources(folders.File("data"));
              // Kept to tell the original set from the imported one: the rows show which is active
              // only as text, the number names the set itself.
              const std::uint32_t sample = db.GetActiveDataSetID();
              ASSERT_NE(sample, 0u);

              // Normal mode: neither the page nor the beta box.
              OptionsRun(form, 4, [](TConfigDlg& d) {
                EXPECT_FALSE(d.PageControl()->isTabVisible(4));
                // Asks for the hidden flag instead of visibility, because a widget on a page that
                // is not in front is not visible either, whatever its own state.
                EXPECT_FALSE(!OptionsChild<QCheckBox>(d, "CBItemFilter4")->isHidden());
                return false;
              });
              app.SetQRBMode(1);
              // The log is written to the working directory. An old one is removed first, so
              // finding it later proves that it was written during this test.
              const std::filesystem::path log = std::filesystem::current_path() / "xml_reimport.log";
              std::filesystem::remove(log);
              OptionsRun(form, 4, [&](TConfigDlg& d) {
                EXPECT_TRUE(d.PageControl()->isTabVisible(4));
                EXPECT_TRUE(!OptionsChild<QCheckBox>(d, "CBItemFilter4")->isHidden());
                auto* activate = OptionsChild<QPushButton>(d, "BitBtn1");
                auto* remove = OptionsChild<QPushButton>(d, "BitBtn2");
                EXPECT_EQ(OptionsRows(d, 3), std::vector<std::wstring>{L"Mixplan"});
                EXPECT_EQ(OptionsRows(d, 4), std::vector<std::wstring>{L"Yes"});
                // The only set is also the active one, so it can be neither activated nor deleted
                // and both buttons stay disabled.
                OptionsSelectRow(d, 0);
                EXPECT_FALSE(activate->isEnabled()) << "the active set";
                EXPECT_FALSE(remove->isEnabled());

                // The sample XML re-imported as a new active set, the bracket balanced; the
                // project's devices move to it.
                EXPECT_TRUE(QrbTest::BuildSampleProject(*app.GetProjManager(), 1, 1));
                boxes.Clear();
                // The answer has to be queued before the click, since the question comes up and is
                // answered while the click is still being handled.
                boxes.answers = {kAnswerYes};
                QTest::mouseClick(OptionsChild<QPushButton>(d, "BitBtn3"), Qt::LeftButton);
                EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0x61020030u});
                // Back at 0, so each project change begun by the import was also ended.
                EXPECT_EQ(app.GetProjectChangeDepth(), 0);
                // The import adds a set beside the old one, which is what makes going back to the
                // sample possible further down.
                EXPECT_EQ(db.GetDataSet(sample) != nullptr, true);
                EXPECT_EQ(OptionsRows(d, 3), (std::vector<std::wstring>{L"Mixplan", L"XML Files"}));
                EXPECT_EQ(OptionsRows(d, 4), (std::vector<std::wstring>{L"", L"Yes"}));
                const std::wstring version = OptionsRows(d, 0)[0];
                // Searching backwards from position 0 can match only at the start, so this tests
                // that the text begins with "V".
                EXPECT_EQ(version.rfind(L"V", 0), 0u);
                EXPECT_NE(version.find(L" Rev "), std::wstring::npos);
                OptionsSave(d, "MixplanOptionsDataSets");

                // With devices, No leaves the database; Yes makes the sample active again.
                const std::uint32_t imported = db.GetActiveDataSetID();
                // Row 0 is the sample set, which lost its active state to the import, so both
                // buttons are now enabled for it.
                OptionsSelectRow(d, 0);
                EXPECT_TRUE(activate->isEnabled());
                EXPECT_TRUE(remove->isEnabled());
                boxes.Clear();
                boxes.answers = {kAnswerNo};
                QTest::mouseClick(activate, Qt::LeftButton);
                // After No the question is the only box, and the active set is still the imported
                // one.
                EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0x20020000u});
                EXPECT_EQ(db.GetActiveDataSetID(), imported);
                boxes.Clear();
                boxes.answers = {kAnswerYes};
                OptionsSelectRow(d, 0);
                QTest::mouseClick(activate, Qt::LeftButton);
                EXPECT_EQ(db.GetActiveDataSetID(), sample);
                // Yes brings two boxes, the question and then the notice. The count does not stop
                // the test when it is wrong, so the text is read only if the second entry exists.
                EXPECT_EQ(boxes.texts.size(), 2u);
                if (boxes.texts.size() == 2) {
                  EXPECT_EQ(boxes.texts[1], L"HWInfo Dataset was changed.");
                }
                EXPECT_EQ(OptionsRows(d, 4), (std::vector<std::wstring>{L"Yes", L""}));

                // The open project was made on the imported set: it stays while that project
                // is open. In a new project Delete asks; No keeps the set, Yes removes it.
                OptionsSelectRow(d, 1);
                boxes.Clear();
                // No answer is queued: the refusal is a single box without a question, and the set
                // is still there afterwards.
                QTest::mouseClick(remove, Qt::LeftButton);
                EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0xA0020000u});
                EXPECT_NE(db.GetDataSet(imported), nullptr);
                // Replaces the project that was built on the imported set; from here on the same
                // button asks before it deletes.
                EXPECT_TRUE(app.GetProjManager()->NewProject(0));
                OptionsSelectRow(d, 1);
                boxes.Clear();
                boxes.answers = {kAnswerNo};
                QTest::mouseClick(remove, Qt::LeftButton);
                EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0x61020013u});
                EXPECT_NE(db.GetDataSet(imported), nullptr);
                boxes.answers = {kAnswerYes};
                OptionsSelectRow(d, 1);
                QTest::mouseClick(remove, Qt::LeftButton);
                EXPECT_EQ(db.GetDataSet(imported), nullptr);
                EXPECT_EQ(OptionsRows(d, 3), std::vector<std::wstring>{L"Mixplan"});

                // A broken source: the error names the sources, the log is written, the
                // database keeps its sets and the bracket is balanced.
                {
                  // The inner block closes the stream, and so writes the text to disk, before the
                  // click starts the import. The text ends inside an attribute value, so it is not
                  // well-formed XML.
                  std::ofstream broken(sources.folder / "xml" / "master.xml", std::ios::trunc);
                  broken << "<HARDWARE><INFO Version=\"";
                }
                boxes.Clear();
                boxes.answers = {kAnswerYes};
                QTest::mouseClick(OptionsChild<QPushButton>(d, "BitBtn3"), Qt::LeftButton);
                // The first box is the question answered with Yes, the second the error. Only the
                // beginning of the error text is compared, as the details after it come from the
                // failed import.
                EXPECT_EQ(boxes.codes.size(), 2u);
                if (boxes.codes.size() == 2) {
                  EXPECT_EQ(boxes.codes[1], 0xA1020031u);
                  EXPECT_EQ(boxes.texts[1].rfind(
                                L"Failed to import Hardware Database from \"XML sources\"!\nError message/s:\n", 0),
                            0u);
                }
                EXPECT_EQ(app.GetProjectChangeDepth(), 0);
                EXPECT_TRUE(std::filesystem::exists(log));
                EXPECT_EQ(OptionsRows(d, 3), std::vector<std::wstring>{L"Mixplan"});
                // The failure leaves the button usable, so the import can be started again without
                // reopening the dialog.
                EXPECT_TRUE(OptionsChild<QPushButton>(d, "BitBtn3")->isEnabled());
                // Message 1136 runs the re-import too, answered 1.
                boxes.Clear();
                boxes.answers = {kAnswerNo};
                // The reply is 1 although the question is answered with No, so it tells that the
                // message was handled, not that anything was imported.
                EXPECT_EQ(Qrbapp::SendWindowMessage(form.Handle(), 1136, 0, 0), 1);
                EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0x61020030u});
                return false;
              });
              std::filesystem::remove(log);
              // Leaves developer mode before the program ends.
              app.SetQRBMode(0);
              form.App()->GetProjManager()->NewProject(0);
              form.FileExitExecute(nullptr);
            }),
            0);
}

// The version is packed one part to a byte: 0x09020103 gives 9, 2, 1 and a last byte of 3, which
// is counted on from "A" and gives "D". A last byte of 0 gives no revision at all. For 0x1A, which
// is 26, the revision text is empty, while the info text shows the character 0x5B that follows
// "Z".
TEST(MixplanAbout, VersionAndRevisionTexts) {
  // A data format of 0 leaves the bracketed part out. 0x01020300 shows as 1.2.3, without its last
  // byte.
  struct Row {
    std::uint32_t packed, dataFormat;
    const wchar_t *version, *revision, *info;
  };
  const Row rows[] = {
      {0x09020100, 0, L"Version: 9.2.1 ", L"", L""},
      {0x09020103, 0, L"Version: 9.2.1 ", L"Rev. D", L"Revision D"},
      {0x09020103, 0x01020300, L"Version: 9.2.1   (data format 1.2.3)", L"Rev. D", L"Revision D"},
      {0x0102031A, 0, L"Version: 1.2.3 ", L"", L"Revision \x5B"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.packed);
    EXPECT_EQ(Mixplan::TAboutForm::VersionText(row.packed, row.dataFormat), row.version);
    EXPECT_EQ(Mixplan::TAboutForm::RevisionText(row.packed), row.revision);
    EXPECT_EQ(Mixplan::AboutInfoText(row.packed), row.info);
  }
}

// Kept outside the test because the opener is a plain function and cannot capture a local list. It
// is cleared before each double click so that its size counts that click alone.
std::vector<std::wstring> aboutOpened;
// Stands in for opening a folder on the desktop: the address is only recorded, and true reports
// success to the caller.
bool AboutRecordOpen(const std::wstring& url) {
  aboutOpened.push_back(url);
  return true;
}

// Read by the provider function below; it has to be set before the about box is opened.
std::uint32_t aboutVersion = 0;
std::uint32_t AboutTestVersion() { return aboutVersion; }

TEST(MixplanAbout, HelpAboutShowsTheVersionAndEscapeCloses) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              QAction* about = form.Action("HelpAbout");
              ASSERT_NE(about, nullptr);
              EXPECT_EQ(about->text(), QStringLiteral("&About ..."));
              // The opener in use is kept and put back after the loop, so the recording one does
              // not stay in place for other tests.
              const Mixplan::TAboutOpener previous = Mixplan::SetAboutOpener(&AboutRecordOpen);
              // The two values go into the last byte of the version: 0 for a build without a
              // revision, 3 for "Rev. D".
              for (std::uint32_t build : {0u, 3u}) {
                SCOPED_TRACE(build);
                aboutVersion = 0x09020100 | build;
                form.App()->SetAppVersionProvider(&AboutTestVersion);
                bool ran = false;
                // Queued before the action is triggered, because the trigger returns only once the
                // box is closed; the checks run inside the box's event loop.
                QTimer::singleShot(0, &form, [&] {
                  Mixplan::TAboutForm* box = form.AboutDlg()->Form();
                  ASSERT_NE(box, nullptr);
                  ran = true;
                  EXPECT_EQ(box->windowTitle(), QStringLiteral("Information"));
                  // Only the first 15 characters, exactly "Version: 9.2.1 ", are compared, so a
                  // data format text behind them does not matter.
                  EXPECT_EQ(OptionsChild<QLabel>(*box, "LabelVersion")->text().left(15), QStringLiteral("Version: 9.2.1 "));
                  const QString info = OptionsChild<QLabel>(*box, "LabelInfo")->text();
                  EXPECT_EQ(info, build ? QStringLiteral("Rev. D") : QString());
                  EXPECT_FALSE(OptionsChild<QLabel>(*box, "LabelTimestamp")->text().isEmpty());
                  auto* pages = OptionsChild<QTabWidget>(*box, "PageControl1");
                  EXPECT_EQ(pages->tabText(0), QStringLiteral("About this software"));
                  auto* list = OptionsChild<QTreeWidget>(*box, "lvComponents");
                  // The second page is shown only when the component list has entries.
                  EXPECT_EQ(pages->isTabVisible(1), list->topLevelItemCount() > 0);
                  if (build == 3) {
                    OptionsSave(*box, "MixplanAboutBox");
                    EXPECT_GT(list->topLevelItemCount(), 0) << "the installer's support files";
                    // A location on disk opens its folder; a location that is no path opens nothing.
                    for (int i = 0; i < list->topLevelItemCount(); ++i) {
                      QTreeWidgetItem* row = list->topLevelItem(i);
                      list->setCurrentItem(row);
                      aboutOpened.clear();
                      box->lvComponentsDblClick();
                      const std::filesystem::path location(row->text(2).toStdWString());
                      // Column 2 holds the location. An absolute path gives exactly one recorded
                      // address, any other text none.
                      EXPECT_EQ(aboutOpened.size(), location.is_absolute() ? 1u : 0u) << row->text(2).toStdString();
                      if (aboutOpened.size() == 1) {
                        // For a file the folder around it is expected, for a path that ends in a
                        // separator the path itself: "/a/b.so" opens "/a", while "/a/" has no file
                        // name and is opened as it stands.
                        EXPECT_EQ(QUrl(QString::fromStdWString(aboutOpened[0])).toLocalFile().toStdWString(),
                                  (location.has_filename() ? location.parent_path() : location).wstring());
                      }
                    }
                  }
                  // Must come last, as closing the box is what lets the trigger below return.
                  QTest::keyClick(box, Qt::Key_Escape);
                });
                about->trigger();
                EXPECT_TRUE(ran);
                EXPECT_EQ(form.AboutDlg()->Form(), nullptr) << "closed by Escape";
              }
              form.App()->SetAppVersionProvider(nullptr);
              Mixplan::SetAboutOpener(previous);

              // A right click on a menu entry copies its long hint and does not run it.
              auto* help = form.findChild<QMenu*>(QStringLiteral("Help1"));
              ASSERT_NE(help, nullptr);
              // Unlike a modal menu call, popup returns at once, so the test can go on with the
              // menu open. The pumping after it lets the menu appear before the entry's position
              // is asked for.
              help->popup(QPoint(100, 100));
              QrbTest::Pump(50);
              // A known text to start from; without it a hint left on the clipboard earlier could
              // pass for a copied one.
              QApplication::clipboard()->setText(QStringLiteral("before"));
              // Connected only now, so the two openings of the about box above are not counted.
              int runs = 0;
              QObject::connect(about, &QAction::triggered, &form, [&runs] { ++runs; });
              // Should the click run the entry, its box closes again.
              QTimer::singleShot(1000, &form, [&form] {
                if (Mixplan::TAboutForm* box = form.AboutDlg()->Form()) box->done(1);
              });
              QTest::mouseClick(help, Qt::RightButton, Qt::NoModifier, help->actionGeometry(about).center());
              QrbTest::Pump(50);
              EXPECT_EQ(QApplication::clipboard()->text(), about->statusTip());
              // Rules out that the comparison before it held merely because both texts were empty.
              EXPECT_FALSE(about->statusTip().isEmpty());
              EXPECT_EQ(runs, 0) << "the right button does not run the entry";
              help->hide();
              form.FileExitExecute(nullptr);
            }),
            0);
}

// Uses the splash screen alone, without starting the program. Showing it makes its tree the
// progress monitor and hiding it ends that, so a task has to be reported in between.
TEST(MixplanSplash, ShowsPictureVariantVersionAndTheStartUpTasks) {
  QrbTest::ProgramFolders folders;
  Mixplan::TSplashScreenForm splash;
  EXPECT_TRUE(splash.HasPicture());
  splash.show();
  QrbTest::Pump();
  EXPECT_EQ(OptionsChild<QLabel>(splash, "lblAppVariant")->text(), QStringLiteral("Series Q7"));
  EXPECT_TRUE(OptionsChild<QLabel>(splash, "lblVersion")->text().startsWith(QStringLiteral("Version: ")));
  EXPECT_TRUE(OptionsChild<QLabel>(splash, "lblDbgInfo")->text().isEmpty());
  EXPECT_TRUE(Qrbinfo_ns::OPM_IsAvailable()) << "the splash's tree is the progress monitor";
  // Start and end belong together; the finished task is in the tree when the picture is taken.
  Qrbinfo_ns::OPM_StartTask(L"Create tree", 2);
  Qrbinfo_ns::OPM_EndTask(true);
  QrbTest::Pump();
  OptionsSave(splash, "MixplanSplash");
  splash.hide();
  // Hiding is enough to give the monitor up, although the splash object still exists here.
  EXPECT_FALSE(Qrbinfo_ns::OPM_IsAvailable());
}

// The entry shows the splash screen over the start, its tree the progress monitor, and frees it
// before the main window shows.
TEST(MixplanSplash, TheEntryShowsItOverTheStartAndTakesItDownBeforeTheMainWindow) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  // The hooks reach into the program at two points, before the start work and inside the main
  // loop, because the entry function itself returns only when the program has ended.
  Mixplan::TMixplanHooks hooks;
  bool splashDuringStart = false;
  bool checked = false;
  // The presenter in place after the scripted boxes were made. The hook sets it again once the
  // entry function is running, so that boxes raised during the start are answered by the script
  // and do not wait for a user.
  Qrbinfo_ns::IMessageBoxPresenter* scripted = Qrbinfo_ns::GetMessageBoxPresenter();
  hooks.beforeStart = [&, scripted] {
    if (scripted) Qrbinfo_ns::SetMessageBoxPresenter(scripted);
    // The start runs before the loop: a zero timer fires in the splash's first pumping or later.
    QTimer::singleShot(0, [&] {
      // The cast gives null for other windows. The flag is only ever set, so one sighting of a
      // visible splash during the start is enough.
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<Mixplan::TSplashScreenForm*>(widget) && widget->isVisible()) splashDuringStart = true;
    });
  };
  hooks.inLoop = [&](TMPMainForm& form) {
    checked = true;
    // Asks for existence, not visibility: a splash that was merely hidden and not freed would fail
    // here.
    for (QWidget* widget : QApplication::topLevelWidgets())
      EXPECT_EQ(qobject_cast<Mixplan::TSplashScreenForm*>(widget), nullptr) << "the splash is gone";
    EXPECT_FALSE(Qrbinfo_ns::OPM_IsAvailable());
    form.FileExitExecute(nullptr);
  };
  // Built like the arguments of a C main: a writable name and a closing null pointer.
  char name[] = "mixplan";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(Mixplan::wWinMain(1, argv, hooks), 0);
  // Without this the checks inside the loop hook could be skipped, and the test would pass having
  // looked at nothing.
  EXPECT_TRUE(checked);
  EXPECT_TRUE(splashDuringStart) << "shown on top before the start";
}

// The button follows the kind of the selected node. This is checked first with the real tree,
// which starts on a device, and then by calling the tree's change handler directly with made-up
// nodes.
TEST(MixplanUnitList, SelectIsOfferedOnlyForAUnit) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mixplan::TUnitListFrm* window = Mixplan::GetUnitListFrm();
              ASSERT_NE(window, nullptr) << "made at start-up";
              EXPECT_EQ(window->windowTitle(), QStringLiteral("I/O Units in project"));
              EXPECT_EQ(window->size(), QSize(280, 510));
              ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 2));
              // The project has to be built before it is set as the tree's source, as the active
              // project is fetched at that moment. The first node then comes from its devices.
              Unitslink_ns::TQRBUnitsTree* tree = window->UnitsTree();
              tree->FDeviceSource = form.App()->GetProjManager()->GetActiveProject();
              tree->SetDisplayKind(1, 0, true);
              window->show();
              QrbTest::Pump();
              QPushButton* select = window->SelectButton();
              EXPECT_EQ(select->text(), QStringLiteral("Select"));
              Unitslink_ns::TUnitTreeNodeData* first = tree->GetSelectedNodeData();
              ASSERT_NE(first, nullptr);
              EXPECT_EQ(first->Kind, Unitslink_ns::utnk_Device);
              EXPECT_FALSE(select->isEnabled()) << "a device";
              OptionsSave(*window, "MixplanUnitList");
              // The unit comes first, so the port that follows has to switch the button off again
              // and not just leave it disabled.
              for (auto [kind, enabled] : {std::pair{Unitslink_ns::utnk_Unit, true},
                                           std::pair{Unitslink_ns::utnk_Port, false},
                                           std::pair{Unitslink_ns::utnk_Device, false}}) {
                // Lives only for the one call, on the stack; the handler is given just a kind to
                // decide on.
                Unitslink_ns::TUnitTreeNodeData data;
                data.Kind = kind;
                tree->FOnNodeChange(tree, &data);
                EXPECT_EQ(select->isEnabled(), enabled) << kind;
              }
              // Null stands for no selection, and the handler has to accept it.
              tree->FOnNodeChange(tree, nullptr);
              EXPECT_FALSE(select->isEnabled()) << "nothing";
              window->hide();
              form.App()->GetProjManager()->NewProject(0);
              form.FileExitExecute(nullptr);
            }),
            0);
}

// As a user: the Configuration command opens "Files"; five recent files and auto-save to the
// recovery file every minute are switched on; the timer runs every minute, an opened project
// shows in the menu, a restart in the same settings folder reads the values back, Cancel keeps
// them, a link "1, 3" opens the product filter and Help > About shows the version.
TEST(MixplanOptions, ConfigurationFromTheMenuIsAppliedAndKeptOverARestart) {
  // Shared by both program runs below; the second run finds the first one's settings and project
  // file in it.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = folders.File("options.mp9").wstring();
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              QAction* configuration = form.Action("OptionsConfiguration");
              ASSERT_NE(configuration, nullptr);
              EXPECT_TRUE(configuration->isVisible());
              EXPECT_EQ(configuration->text(), QStringLiteral("&Configuration ..."));
              bool ran = false;
              // The dialog is opened by the menu action here, so the helper that calls ShowOptions
              // directly is not used. The timer is queued first because the trigger blocks until
              // OK is clicked.
              QTimer::singleShot(0, &form, [&] {
                TConfigDlg* d = Mixplan::GetConfigDlg();
                ASSERT_TRUE(d && d->isVisible());
                ran = true;
                EXPECT_EQ(d->windowTitle(), QStringLiteral("Mixplan Configuration"));
                EXPECT_EQ(d->PageControl()->currentIndex(), 0);
                EXPECT_EQ(d->PageControl()->tabText(0), QStringLiteral("Files"));
                OptionsChild<QCheckBox>(*d, "RecentlyUsed")->setChecked(true);
                OptionsEdit(*d, "RecentlyUsedEntries")->setText("5");
                QTest::mouseClick(OptionsChild<QCheckBox>(*d, "AutoSave"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
                OptionsChild<QComboBox>(*d, "CbxAutoSaveType")->setCurrentIndex(1);
                OptionsEdit(*d, "AutoSaveInterval")->setText("1");
                OptionsSave(*d, "MixplanOptionsFiles");
                QTest::mouseClick(OptionsChild<QPushButton>(*d, "Ok"), Qt::LeftButton);
              });
              configuration->trigger();
              EXPECT_TRUE(ran);
              // One minute is 60000 milliseconds, and the timer has it right after OK, without a
              // restart.
              EXPECT_EQ(form.AutoSaveTimer()->interval(), 60000);
              EXPECT_TRUE(form.AutoSaveTimer()->isActive());
              ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
              // The name is queued for the scripted file dialog before the save asks for it.
              dialogs.names.push_back(file);
              EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
              // A new project replaces the saved one first, so the open that follows has to load
              // the file from disk.
              form.FileNewExecute(nullptr);
              QrbTest::Pump();
              form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
              QrbTest::Pump();
              // Looks for the file name anywhere in the entry, so a number or folder in front of
              // it does not matter.
              bool listed = false;
              for (QAction* entry : form.ProjectMenu()->actions())
                listed = listed || entry->text().contains(QStringLiteral("options.mp9"));
              EXPECT_TRUE(listed) << "the opened file is in the menu";
              form.App()->GetProjManager()->NewProject(0);
              form.FileExitExecute(nullptr);
            }),
            0);
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              // Checked before any dialog is opened: the interval comes from the settings read at
              // start-up.
              EXPECT_EQ(form.AutoSaveTimer()->interval(), 60000);
              OptionsRun(form, 0, [](TConfigDlg& d) {
                EXPECT_TRUE(OptionsChild<QCheckBox>(d, "RecentlyUsed")->isChecked());
                EXPECT_EQ(OptionsEdit(d, "RecentlyUsedEntries")->text(), QStringLiteral("5"));
                EXPECT_TRUE(OptionsChild<QCheckBox>(d, "AutoSave")->isChecked());
                EXPECT_EQ(OptionsChild<QComboBox>(d, "CbxAutoSaveType")->currentText(), QStringLiteral("Recovery File"));
                EXPECT_EQ(OptionsEdit(d, "AutoSaveInterval")->text(), QStringLiteral("1"));
                // Both edits differ from the stored values, 1 minute and on, so the checks after
                // Cancel would notice either one being taken over.
                OptionsEdit(d, "AutoSaveInterval")->setText("9");
                OptionsChild<QCheckBox>(d, "AutoSave")->setChecked(false);
                return false;
              });
              Bo_ns::IQRBPropertyManager& store = OptionsStore(form);
              EXPECT_EQ(store.GetPropertyInt32(L"AutoSaveInterval"), 1);
              EXPECT_EQ(store.GetPropertyInt32(L"AutoSave"), 2);
              EXPECT_EQ(form.AutoSaveTimer()->interval(), 60000);

              // A link text "1, 3" opens the product filter.
              bool ran = false;
              // Polls for the dialog instead of using a zero timer, so it does not matter whether
              // the dialog opens while the message is handled or later. The loop below keeps
              // events running until the action has set its flag.
              OptionsWhenShown(&form, [] { return static_cast<QWidget*>(Mixplan::GetConfigDlg()); },
                               [&](QWidget& shown) {
                                 auto& d = static_cast<TConfigDlg&>(shown);
                                 ran = true;
                                 // The 3 in the link matches the page index under which the
                                 // product filter was opened directly in the first test.
                                 EXPECT_EQ(d.PageControl()->tabText(d.PageControl()->currentIndex()),
                                           QStringLiteral("Product filter"));
                                 OptionsSave(d, "MixplanOptionsProductFilter");
                                 QTest::mouseClick(OptionsChild<QPushButton>(d, "Cancel"), Qt::LeftButton);
                               });
              // The message carries only the address of the text. Static storage keeps it valid
              // even if it is read after the send call has returned.
              static const wchar_t kLink[] = L"1, 3";
              Qrbapp::SendWindowMessage(form.Handle(), 1133, reinterpret_cast<Platform::WParam>(kLink), 0);
              for (int i = 0; i < 20 && !ran; ++i) QrbTest::Pump(20);
              EXPECT_TRUE(ran);

              // Help > About shows the program's version.
              bool shown = false;
              QTimer::singleShot(0, &form, [&] {
                Mixplan::TAboutForm* box = form.AboutDlg()->Form();
                ASSERT_NE(box, nullptr);
                shown = true;
                // No version provider is set in this run, so the text comes from the program's own
                // version; only its first three parts are fixed here.
                EXPECT_TRUE(OptionsChild<QLabel>(*box, "LabelVersion")->text().startsWith(QStringLiteral("Version: 9.2.1")));
                QTest::mouseClick(OptionsChild<QPushButton>(*box, "Button1"), Qt::LeftButton);
              });
              form.Action("HelpAbout")->trigger();
              EXPECT_TRUE(shown);
              form.FileExitExecute(nullptr);
            }),
            0);
}

}  // namespace
