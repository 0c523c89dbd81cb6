// The functions of a fixed processing in the running program, reached from the project tree on
// a saved sample project: a function double-clicked among the available ones, a second one put
// before the selected function with the "Insert" button, a type the chain holds already refused
// on a double click, Ctrl+Z taking the last insert away whole, and the chain in its order
// through a save and a reopen; the downmixes keep theirs too.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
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
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

// The same numbers serve twice: as the function ID looked up in the cost table and as the "Type"
// value expected in the chain.
constexpr std::uint32_t kRdpEQ = 10, kRdpLimiter = 12;

Mpd_ns::IAudio* RdpAudio(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetAudio() : nullptr;
}

// Gives the first fixed processing of the first device, or null when the audio object or its list
// is missing or the list is empty. It is looked up anew on each call, so it also works after the
// project has been replaced.
Mpd_ns::IFixedProc* RdpProc(TMPMainForm& form) {
  Mpd_ns::IAudio* audio = RdpAudio(form);
  Bo_ns::IBOBaseVector* procs = audio ? audio->GetFixedProcs() : nullptr;
  return procs && procs->Size() ? dynamic_cast<Mpd_ns::IFixedProc*>(procs->GetByIndex(0)) : nullptr;
}

// Lists the "Type" of each function in index order, which is the order the test compares. A
// missing processing gives an empty list, just as an empty chain does. An entry that is not an
// IMPObject becomes 0xFFFF, so it keeps its place and makes the comparison fail instead of
// vanishing.
std::vector<std::uint32_t> RdpChain(TMPMainForm& form) {
  std::vector<std::uint32_t> types;
  Mpd_ns::IFixedProc* proc = RdpProc(form);
  if (!proc) return types;
  for (std::uint32_t i = 0; i < proc->GetFcts()->Size(); ++i) {
    auto* object = dynamic_cast<Mpd_ns::IMPObject*>(proc->GetFcts()->GetByIndex(i));
    types.push_back(object ? static_cast<std::uint32_t>(object->AsPM()->GetPropertyInt32(L"Type")) : 0xFFFF);
  }
  return types;
}

// Searches depth first and returns the first row whose caption matches exactly, or an invalid
// index. The starting row itself is not compared. Each parent is expanded before its rows are
// read, and stays so, because a row under a collapsed parent has no rectangle to click.
QModelIndex RdpFind(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // Depth starts at 0 and recursion stops at 3, so four levels below the starting row are
    // searched.
    if (depth < 3)
      if (QModelIndex found = RdpFind(view, index, caption, depth + 1); found.isValid()) return found;
  }
  return {};
}

// Null means either that no row has the caption or that the click led to a frame of another type;
// callers handle both alike.
Mixplan::TListPagesFrm* RdpOpen(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = RdpFind(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Row numbers refer to the top level of the page's tree. With twice set, the single click comes
// first and makes the row current, and the double click then lands on the same point.
void RdpClickRow(Mixplan::TListPagesFrm::TPage& page, int row, bool twice = false) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  tree->scrollTo(index);
  QrbTest::Pump();
  const QPoint at = tree->visualRect(index).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
}

// The page's button of the record: by its list-page name, or (a frame that names its buttons
// itself) the button the page made for the record.
QPushButton* RdpPageButton(Mixplan::TListPagesFrm::TPage& page, const char* record) {
  // For "ECA_ADD" the name looked for is "BtnECA_ADD".
  if (auto* button = page.widget->findChild<QPushButton*>(QStringLiteral("Btn") + QString::fromLatin1(record)))
    return button;
  Qrbobjedit::TQRBECActionList* records = page.controller ? page.controller->GetActionList() : nullptr;
  // Entry i of the definition belongs to button i, so the index is kept below both sizes. A null
  // action list ends the loop at once, and a definition entry without an action is passed over.
  for (std::size_t i = 0; records && i < page.def.buttons.size() && i < page.buttons.size(); ++i)
    if (Qrbobjedit::TQRBECAction* at = records->Find(page.def.buttons[i]); at && at->Name == Platform::FromUtf8(record))
      return page.buttons[i];
  return nullptr;
}

// Clicks the page's button of the record; false when it is missing or off.
bool RdpButton(Mixplan::TListPagesFrm::TPage& page, const char* record) {
  QPushButton* button = RdpPageButton(page, record);
  if (!button || !button->isVisible()) return false;
  // The binder is updated before the enabled state is read, so the answer reflects the current
  // selection and not the one at the last update.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// The available list's row of the cost-table entry, by the text the list gives it.
int RdpAvailRow(Mixplan::TListPagesFrm::TPage& avail, std::uint32_t functionID) {
  // The ID and the controller's DSP mask together pick the table entry, and the controller's own
  // text for it is then matched against the rows. The result is a row of the tree, as RdpClickRow
  // expects, or -1 when the controller is of another type, the entry is unknown or no row shows
  // its text.
  auto* controller = dynamic_cast<Qrbobjedit::TEditControllerDSPPluginsAvail*>(avail.controller);
  if (!controller) return -1;
  const Dspfunctions_ns::TDSPFunction* entry =
      Dspfunctions_ns::DSPFunctionsInfo().FindFunction(functionID, static_cast<std::uint32_t>(controller->GetDSPMask()));
  if (!entry) return -1;
  const QString text = QString::fromStdWString(
      controller->GetElementText(const_cast<Dspfunctions_ns::TDSPFunction*>(entry), 0));
  QAbstractItemModel* model = avail.tree->model();
  for (int row = 0; row < model->rowCount(); ++row)
    if (model->data(model->index(row, 0)).toString() == text) return row;
  return -1;
}

}  // namespace

TEST(ReviewDeviceProcessingProgram, InsertBeforeTheSelectionRefusesASecondLimiterAndTheChainKeepsItsOrderThroughAReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("review-device-processing.qp9").string());
  // These live outside the lambda so they can be compared after the program has ended. Should the
  // run stop early, both chains would be empty and equal, but a row count still at -1 would fail
  // its check.
  std::vector<std::uint32_t> saved, reopened;
  int reopenedRows = -1;
  std::size_t reopenedDownmixes = 0;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1300, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The file name is queued before the action is triggered, since the dialog needs it while the
    // trigger is still running.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("review-device-processing.qp9")));

    Mixplan::TListPagesFrm* frame = RdpOpen(form, QStringLiteral("Fixed Processing"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* procs = frame->PageOfKind(Qrbobjedit::kCtrlTypeFixedProc);
    Mixplan::TListPagesFrm::TPage* fcts = frame->PageOfKind(Qrbobjedit::kCtrlTypeFixedProcFct);
    Mixplan::TListPagesFrm::TPage* avail = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsAvail);
    ASSERT_TRUE(procs && fcts && avail);
    ASSERT_TRUE(RdpButton(*procs, "ECA_ADD"));
    ASSERT_NE(RdpProc(form), nullptr);
    RdpClickRow(*procs, 0);
    // Both row numbers are found once and reused to the second insert. This relies on the
    // available list keeping its rows while the chain changes: a function that may not be added
    // again has its row turned off, not removed.
    const int eq = RdpAvailRow(*avail, kRdpEQ);
    const int limiter = RdpAvailRow(*avail, kRdpLimiter);
    ASSERT_GE(eq, 0);
    ASSERT_GE(limiter, 0);

    // The EQ by a double click, then the limiter before it with "Insert".
    RdpClickRow(*avail, eq, true);
    ASSERT_EQ(RdpChain(form), (std::vector<std::uint32_t>{kRdpEQ}));
    ASSERT_EQ(fcts->tree->model()->rowCount(), 1);
    // Insert needs two selections: the EQ in the chain marks the place, and the limiter in the
    // available list says what to put there. The chain goes from {10} to {12, 10}.
    RdpClickRow(*fcts, 0);
    RdpClickRow(*avail, limiter);
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    // The count is taken right before the insert so that the difference covers this action alone.
    // Were adding and moving two separate steps, a single undo would leave {10, 12} instead of
    // {10}.
    const std::size_t steps = undo->GetStepCount();
    ASSERT_TRUE(RdpButton(*fcts, "ECA_INSERT")) << "Insert of the selected available function";
    EXPECT_EQ(RdpChain(form), (std::vector<std::uint32_t>{kRdpLimiter, kRdpEQ})) << "before the selected EQ";
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "one step";
    EXPECT_EQ(fcts->tree->model()->rowCount(), 2);

    // A second limiter is refused: its row is off, a double click adds nothing, Insert is off.
    auto* available = dynamic_cast<Qrbobjedit::TEditControllerDSPPluginsAvail*>(avail->controller);
    ASSERT_NE(available, nullptr);
    const Dspfunctions_ns::TDSPFunction* limiterEntry = Dspfunctions_ns::DSPFunctionsInfo().FindFunction(
        kRdpLimiter, static_cast<std::uint32_t>(available->GetDSPMask()));
    ASSERT_NE(limiterEntry, nullptr);
    EXPECT_FALSE(available->IsElementEnabled(const_cast<Dspfunctions_ns::TDSPFunction*>(limiterEntry)))
        << "the limiter's row, MaxPerProc 1 present";
    // The chain must still read {12, 10} after this double click; an accepted one would have made
    // it three functions long.
    RdpClickRow(*avail, limiter, true);
    EXPECT_EQ(RdpChain(form), (std::vector<std::uint32_t>{kRdpLimiter, kRdpEQ})) << "a second limiter";
    // The limiter is selected again so that the state of Insert is judged for it. The same button
    // was found and clicked a moment ago, which points to it being off when RdpButton now returns
    // false.
    RdpClickRow(*avail, limiter);
    EXPECT_FALSE(RdpButton(*fcts, "ECA_INSERT")) << "Insert of a second limiter";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-device-processing-chain.png")));

    // Ctrl+Z takes the limiter away whole, not only back to the end of the chain.
    QApplication::setActiveWindow(&form);
    // The key press goes to the functions' tree, with the form active and the tree focused first,
    // because Qt matches shortcuts against the active window and the focused widget.
    fcts->tree->setFocus();
    QTest::keyClick(fcts->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(RdpChain(form), (std::vector<std::uint32_t>{kRdpEQ})) << "Ctrl+Z";
    EXPECT_EQ(fcts->tree->model()->rowCount(), 1);
    // Inserted again, and a downmix added, the project is saved and opened again.
    RdpClickRow(*fcts, 0);
    // With the limiter undone, both selections are made anew, and the second insert must give {12,
    // 10} again. That chain is kept as the reference for the reopened project.
    RdpClickRow(*avail, limiter);
    ASSERT_TRUE(RdpButton(*fcts, "ECA_INSERT"));
    saved = RdpChain(form);
    EXPECT_EQ(saved, (std::vector<std::uint32_t>{kRdpLimiter, kRdpEQ}));
    frame = RdpOpen(form, QStringLiteral("5.1 Downmix"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* downmixes = frame->PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
    ASSERT_NE(downmixes, nullptr);
    ASSERT_TRUE(RdpButton(*downmixes, "ECA_ADD"));
    ASSERT_EQ(RdpAudio(form)->GetDownmixes()->Size(), 1u);
    // The downmixes choose no source: their menu offers no "Source..." entry.
    ASSERT_NE(downmixes->popup, nullptr);
    QStringList entries;
    // Menu texts may carry an ampersand as mnemonic mark. Without removing it, an entry such as
    // "&Source..." would not equal the plain text and the check would pass although the entry is
    // there.
    for (QAction* entry : downmixes->popup->actions()) entries << entry->text().remove(QLatin1Char('&'));
    EXPECT_FALSE(entries.contains(QStringLiteral("Source...")))
        << "the downmixes' menu: " << entries.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-device-processing-downmix.png")));

    // The second save needs its own queued name; giving the same path replaces the file written
    // before the functions and the downmix were added.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project takes the place of the edited one before the file is opened, so what is read
    // afterwards comes from the file and not from objects still in memory.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // The chain and the downmix count are read from the project data first; the rows shown for
    // them are checked separately below.
    reopened = RdpChain(form);
    reopenedDownmixes = RdpAudio(form) ? RdpAudio(form)->GetDownmixes()->Size() : 0;
    // The reopened chain as the user sees it.
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    // A frame or page that is not found leaves reopenedRows at -1 and so fails the check after the
    // run, while the log lines below are still examined.
    if (Mixplan::TListPagesFrm* again = RdpOpen(form, QStringLiteral("Fixed Processing"))) {
      Mixplan::TListPagesFrm::TPage* procsAgain = again->PageOfKind(Qrbobjedit::kCtrlTypeFixedProc);
      Mixplan::TListPagesFrm::TPage* fctsAgain = again->PageOfKind(Qrbobjedit::kCtrlTypeFixedProcFct);
      // The row count is tested before the click, because the functions are shown for a selected
      // processing and row 0 must exist to be selected.
      if (procsAgain && fctsAgain && procsAgain->tree->model()->rowCount() > 0) {
        RdpClickRow(*procsAgain, 0);
        reopenedRows = fctsAgain->tree->model()->rowCount();
      }
      EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-device-processing-reopened.png")));
    }
    // The search is case-sensitive, hence the two spellings.
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
  // Vector equality compares order as well as content, so {10, 12} after the reopen would fail
  // against {12, 10}.
  EXPECT_EQ(reopened, saved) << "the chain in its order after the reopen";
  EXPECT_EQ(reopenedRows, 2) << "the reopened chain's rows";
  EXPECT_EQ(reopenedDownmixes, 1u);
}
