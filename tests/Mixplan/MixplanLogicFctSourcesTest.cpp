// The sources of a logic function and the global logics as a user reaches them in the running
// program: on the "Logic Functions" row a function is selected, "Add/Edit..." beside the list
// opens the "Logic Sources" window, a key of a master Fader-4 chosen there is the function's
// new source row, Ctrl+Z takes it back and a second choice stays; on the "Global Control" row
// the "Global Logics" row 5 is labelled in the name field; saved, reopened, both are there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "SettingsFramePages.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "support/SampleNetDevice.h"
#include "support/MainThreadPump.h"

namespace LogicFctSourcesCase {

using Mixplan::TMPMainForm;
using VTControls::PVirtualNode;

// Runs one user session inside the real program: a sample project is built, a fader key is chosen
// as a logic function's source, undone and chosen again, a global logic is labelled, and the
// project is saved and reopened. The small getters start from the form's active project on each
// call, so after the reopening they read the newly loaded model. Clicking helpers pump events
// after acting, so that the checks see the finished reaction. Results needed after the program has
// ended are copied into plain locals outside the session's lambda, since no model object may be
// used there.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Mpd_ns::IBaseDevice* Device(TMPMainForm& form) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(Project(form)->GetNetDevices()->GetByIndex(0));
}

// An empty function list gives null rather than a failure, so a caller can tell "no function" from
// "a function without sources". The project and its first network device are used unchecked and
// have to exist.
Mpd_ns::TLogicFct* Function(TMPMainForm& form) {
  Bo_ns::IBOBaseVector* functions = Device(form)->GetLogic()->GetLogicFcts();
  return functions->Size() ? dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex(0)) : nullptr;
}

// 0xFFFFFFFF stands for "there is no function", so the checks for 0 or 1 sources also fail when
// the function itself is gone.
std::uint32_t SourceCount(TMPMainForm& form) {
  Mpd_ns::TLogicFct* function = Function(form);
  return function ? function->Sources().Size() : 0xFFFFFFFF;
}

// The logic is looked up by its ID, not by its place in the list. A missing logic or a failed cast
// yields "(none)", which shows up as a readable mismatch in the comparison with the expected
// label.
std::wstring GlobalLogicLabel(TMPMainForm& form, std::uint32_t number) {
  Bo_ns::IBlockObject* logic = Project(form)->GetGlobalData()->GetGlobalLogics()->GetByID(number);
  auto* model = logic ? dynamic_cast<Mpd_ns::IMPObject*>(logic) : nullptr;
  return model ? model->AsEO()->GetName() : L"(none)";
}

// The sample device with a master Fader-4 and one logic function without sources.
bool BuildProject(TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 1, 1)) return false;
  Mpd_ns::IBaseDevice* device = Device(form);
  Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
  // The edit bracket puts the unit, its fader property and the function under one undo entry,
  // separate from the source modification that the test undoes later.
  undo->BeginEdit();
  auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(
      QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 41, L"Desk faders"));
  // Only a real change of the property counts as success, so an inserted unit that already held
  // the value would fail the build. The result is kept and not returned here, because EndEdit has
  // to close the bracket first.
  const bool master = unit && unit->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED;
  Bo_ns::IBlockObject* function = device->GetLogic()->GetLogicFcts()->InsertNew(-1);
  undo->EndEdit(L"Insert Logic Function");
  return master && function;
}

// Only visible top-level groups of unit keys are searched, and a group without a visible leaf
// passes the search on to the next one. The group is expanded and the leaf scrolled into view
// because DoubleClick needs a valid rectangle for it. The node stays owned by the tree; null means
// no key is offered.
PVirtualNode FirstFaderKey(QRBLogicFrame::TQRBLogicFrame& frame) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (auto& owned : tree->RootNode()->Children) {
    PVirtualNode node = owned.get();
    if (frame.NodeData(node)->kind != QRBLogicFrame::kLSKindUnitKeys || !node->Visible) continue;
    tree->SetExpanded(node, true);
    for (auto& leaf : node->Children)
      if (leaf->Visible) {
        tree->ScrollIntoView(leaf.get(), true);
        return leaf.get();
      }
  }
  return nullptr;
}

bool Built(QRBLogicFrame::TQRBLogicFrame& frame) {
  return QrbTest::PumpUntil([&] {
    QrbTest::Pump();
    return !frame.IsBuilding();
  });
}

// The rectangle is valid only for a node laid out in an expanded branch, which FirstFaderKey takes
// care of. The assertion leaves just this helper, so the caller goes on and notices the missing
// source by its own checks.
void DoubleClick(QRBLogicFrame::TQRBLogicFrame& frame, PVirtualNode node) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  const QRect rect = tree->visualRect(tree->IndexOf(node));
  ASSERT_TRUE(rect.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QrbTest::Pump();
}

// Events are pumped between scrolling and reading the rectangle, so that the click goes to the
// place the row has after the scroll.
void ClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* view = page.tree;
  const QModelIndex index = view->model()->index(row, 0);
  view->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  QrbTest::Pump();
}

void ClickButton(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  // The binder is updated by hand so that the button's enabled state matches the present selection
  // before it is tested. A click on a disabled button would do nothing, and the assertion names
  // the button instead.
  page.binder->Update();
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Chooses the fader key in the window that "Add/Edit..." opened; its value without the flank.
std::uint32_t ChooseFaderKey(Mixplan::TListPagesFrm::TPage& sources) {
  ClickButton(sources, "BtnECA_SOURCESELECT");
  Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources();
  QRBLogicFrame::TQRBLogicFrame& browser = *window->Frame();
  EXPECT_TRUE(Built(browser));
  EXPECT_TRUE(window->isVisible()) << "\"Add/Edit...\" shows the window";
  // The fatal assertions of gtest work only in functions returning void, so the missing key is
  // reported with EXPECT and 0 is returned; the caller treats 0 as failure.
  PVirtualNode key = FirstFaderKey(browser);
  EXPECT_NE(key, nullptr) << "the fader module's keys are offered";
  if (!key) return 0;
  // The mask clears bits 22 and 23 and keeps the rest: 0x00C00005 becomes 0x00000005. Values read
  // back from the model need the same mask before they are compared. It is taken before the double
  // click, so the node is not needed once the choice has been handled.
  const std::uint32_t value = browser.NodeData(key)->logicID->GetValue() & 0xFF3FFFFF;
  DoubleClick(browser, key);
  return value;
}

// Gives null when the row's active frame is not a list page frame. The row is made current through
// the view, without a mouse click.
Mixplan::TListPagesFrm* ShowRow(TMPMainForm& form, const QModelIndex& row) {
  form.TreeFrame()->Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Checks all direct children of the parent before going into any of them, so a nearer match wins
// over a deeper one in the same branch. A depth of 0 covers only the direct children; a depth of 2
// reaches three levels below the parent. Each searched parent is expanded and events are pumped
// before its rows are counted, and the rows stay expanded.
QModelIndex FindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 0)
    for (int row = 0; row < model.rowCount(parent); ++row)
      if (QModelIndex deeper = FindRow(tree, model.index(row, 0, parent), text, depth - 1); deeper.isValid())
        return deeper;
  return {};
}

TEST(MixplanLogicFctSources, ASourceChosenInTheWindowAndAGlobalLogicLabelAreUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("sources.qp9").string());
  // These outlive the session. A fatal assertion in the lambda leaves only the lambda, so the
  // final comparisons still run; two untouched zeros would compare equal, but the test has then
  // already failed.
  std::uint32_t chosen = 0;
  std::uint32_t reopenedSource = 0;
  std::wstring reopenedLabel;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(BuildProject(form));
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    tree->Refresh();
    form.resize(1280, 760);
    form.show();
    QrbTest::Pump();
    Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();

    // "Logic Functions" of the device: the function list with its sources beside it.
    Mixplan::TProjectNavModel& model = *tree->Model();
    const QModelIndex device = QrbTest::TreeDeviceIndex(model, 0);
    const QModelIndex row = FindRow(*tree, device, L"Logic Functions", 2);
    ASSERT_TRUE(row.isValid());
    Mixplan::TListPagesFrm* frame = ShowRow(form, row);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->PageCount(), 2u);
    EXPECT_EQ(frame->Tabs(), nullptr) << "one page, the two lists side by side";
    Mixplan::TListPagesFrm::TPage& functions = frame->Page(0);
    Mixplan::TListPagesFrm::TPage& sources = frame->Page(1);
    ASSERT_NE(sources.controller, nullptr);
    EXPECT_EQ(sources.controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypeLogicFctSrc);
    EXPECT_TRUE(sources.tree->isVisible());
    EXPECT_TRUE(functions.tree->isVisible());
    auto* list = dynamic_cast<Qrbobjedit::TEditControllerLogicFctSrc*>(sources.controller);
    ASSERT_NE(list, nullptr);
    ClickRow(functions, 0);
    ASSERT_EQ(list->GetLogicFunction(), static_cast<Mpd_ns::ILogicFct*>(Function(form)))
        << "the selected function's sources";
    // The model shows one row more than there are sources: 1 row for none, 2 rows after the first
    // choice.
    EXPECT_EQ(sources.tree->model()->rowCount(), 1) << "only the drop row";

    // "Add/Edit..." opens the window; a fader key chosen there is the new source row.
    chosen = ChooseFaderKey(sources);
    ASSERT_NE(chosen, 0u);
    ASSERT_EQ(SourceCount(form), 1u);
    EXPECT_EQ(Function(form)->Sources().At(0)->GetValue() & 0xFF3FFFFF, chosen);
    EXPECT_EQ(sources.tree->model()->rowCount(), 2);
    const std::wstring shown = list->GetElementText(list->GetElementAt(nullptr, 0), 2);
    EXPECT_FALSE(shown.empty());
    // The step's name shows that the choice was recorded for undo, so the following Ctrl+Z has
    // exactly this change to take back.
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Modify Logic Fct Source");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logic-fct-sources.png")));
    EXPECT_TRUE(Mixplan::GetLogicSources()->grab().toImage().save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logic-fct-sources-window.png")));

    // Ctrl+Z takes it back; chosen again, it stays.
    QApplication::setActiveWindow(&form);
    // The sources window is still open, so the main window is activated and its list focused
    // before the key is sent.
    form.activateWindow();
    sources.tree->setFocus();
    QTest::keyClick(sources.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The menu action steps in only if the key left the source in place. Triggering it regardless
    // would take back a second step, the insertion of the function itself, and SourceCount would
    // then give 0xFFFFFFFF.
    if (SourceCount(form) != 0) form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    ASSERT_EQ(SourceCount(form), 0u);
    // The row, the frame and both pages are fetched again after the undo, so the second choice
    // does not rest on references taken before it.
    frame = ShowRow(form, FindRow(*tree, QrbTest::TreeDeviceIndex(model, 0), L"Logic Functions", 2));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage& functionsAgain = frame->Page(0);
    Mixplan::TListPagesFrm::TPage& sourcesAgain = frame->Page(1);
    ClickRow(functionsAgain, 0);
    // Overwrites the first choice; this value is the one compared with the reopened project.
    chosen = ChooseFaderKey(sourcesAgain);
    ASSERT_EQ(SourceCount(form), 1u);

    // "Global Logics" of the global data node: row 5 labelled in the name field.
    const QModelIndex global = FindRow(*tree, model.index(0, 0), L"Global Control", 1);
    ASSERT_TRUE(global.isValid());
    ShowRow(form, global);
    Mixplan::TListPagesFrm* globals = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Global Logics");
    ASSERT_NE(globals, nullptr);
    Mixplan::TListPagesFrm::TPage* logics = globals->PageOfKind(Qrbobjedit::kCtrlTypeGlobalLogic);
    ASSERT_NE(logics, nullptr);
    EXPECT_EQ(logics->tree->model()->rowCount(), 200);
    // Rows count from 0 and the logics' IDs from 1, so row 4 is the logic with ID 5.
    ClickRow(*logics, 4);
    ASSERT_NE(Project(form)->GetGlobalData()->GetGlobalLogics()->GetByID(5), nullptr);
    logics->label->setFocus();
    // Selecting the text first makes the typed label replace the old one, and Return commits it.
    logics->label->selectAll();
    QTest::keyClicks(logics->label, QStringLiteral("Studio red light"));
    QTest::keyClick(logics->label, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(GlobalLogicLabel(form, 5), L"Studio red light");
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Set Global Logic label");
    EXPECT_EQ(logics->controller->GetElementText(logics->controller->GetElementAt(nullptr, 4), 1),
              L"Studio red light");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-global-logics.png")));

    // Saved and reopened: the source and the label are there.
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // A new project is put in place first, so that what is found afterwards can only come from the
    // file. Pointers into the former project, the undo manager among them, are not used from here
    // on.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    Mpd_ns::TLogicFct* reopened = Function(form);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->Sources().Size(), 1u);
    reopenedSource = reopened->Sources().At(0)->GetValue() & 0xFF3FFFFF;
    reopenedLabel = GlobalLogicLabel(form, 5);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedSource, chosen);
  EXPECT_EQ(reopenedLabel, L"Studio red light");
}

}  // namespace LogicFctSourcesCase
