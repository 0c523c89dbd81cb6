// The project's settings frames as a user reaches them on a saved sample project of real devices
// and units: the "Global Control" row's tabs, a global resource added, named "Studio A", given
// "Take Over" and a "Busy" text (one step each), Ctrl+Z taking the last back, a second resource
// whose "Busy" text changes with the first in one step; the "General" row's colours with a scheme
// added by "+" and a palette column's cell choosing its scheme; the "Administration" row's groups
// and a mixer's "Authorisation" page. Saved and reopened, the edits stay. The grabbed windows are
// saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/AdministrationFrm.h"
#include "Mixplan/GeneralSettingsFrm.h"
#include "Mixplan/GlobalControlFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAdministration.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlColorCodes.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;

// The result is used without a check by PsGlobal and the helpers built on it, so a project must be
// active before any of them is called.
Mpd_ns::IMPProject* PsProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }
Mpd_ns::IGlobalData* PsGlobal(TMPMainForm& form) { return PsProject(form)->GetGlobalData(); }
Bo_ns::IBOBaseVector* PsResources(TMPMainForm& form) { return PsGlobal(form)->GetGlobalResources(); }

// An index past the end gives null instead of reaching into the vector, and so does an object that
// is no global resource.
Mpd_ns::IGlobalResource* PsResource(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* resources = PsResources(form);
  return resources && index < resources->Size() ? dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(index))
                                                : nullptr;
}

// A project without a palette vector counts as having 0 schemes, so callers need no check of their
// own.
std::uint32_t PsSchemeCount(TMPMainForm& form) {
  Bo_ns::IBOBaseVector* palettes = PsGlobal(form)->GetColorPalettes();
  return palettes ? palettes->Size() : 0;
}

// Looks through the direct children first and only then into each child's branch, so a match close
// to the start wins over a deeper one. The depth runs from 0 to 3, which covers four levels below
// the first parent. Branches that were searched stay expanded.
QModelIndex PsRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  // The branch is opened and the events are run before the rows are read, so that the rows are
  // there and can later be scrolled to and clicked.
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth < 3)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = PsRow(tree, model.index(row, 0, parent), text, depth + 1);
      if (found.isValid()) return found;
    }
  return {};
}

// Finds the row by its caption below the project row and clicks it with the mouse. Null means that
// the row was not found; otherwise the caller casts the active frame and so learns whether the
// right kind is shown.
Mixplan::TBaseFrame* PsShow(TMPMainForm& form, const std::wstring& caption) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex row = PsRow(tree, tree.Model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // visualRect gives a usable place only for a row that is in view, so scrolling and running the
  // events must come before the click.
  tree.Tree()->scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(row).center());
  QrbTest::Pump();
  return form.GetActiveFrame();
}

// The tab clicked as a user clicks it; the page frame shown.
template <class TPage>
TPage* PsTab(QTabBar* tabs, Mixplan::TSubFrameManager* manager, int index) {
  // A missing tab bar, a missing manager or an index past the last tab gives null. So does a page
  // of another type than TPage, through the cast below; the callers' null check covers all of
  // these.
  if (!tabs || !manager || index >= tabs->count()) return nullptr;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  QrbTest::Pump();
  return dynamic_cast<TPage*>(manager->GetCurrentFrame());
}

// A null tab bar gives an empty list, so a comparison with the expected captions fails instead of
// crashing.
QStringList PsTabTexts(QTabBar* tabs) {
  QStringList texts;
  for (int i = 0; tabs && i < tabs->count(); ++i) texts << tabs->tabText(i);
  return texts;
}

// The focus widget must be one without its own meaning for Ctrl+Z. In a line edit the key would
// undo typed text and not the project's last step.
void PsControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

// The index is made without a parent, so only top-level rows can be clicked. A failed ASSERT
// leaves this helper only, and the calling case goes on.
void PsClickRow(QTreeView* tree, int row, int column = 0, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = tree->model()->index(row, column);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
  QrbTest::Pump();
}

// The state text typed into the edit and the edit done with Enter.
void PsTypeState(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  // Without this the new text would be inserted into the old one instead of replacing it.
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  QrbTest::Pump();
}

// Null when the project's undo manager is of another class; the two helpers below turn that into a
// count of 0 and an empty name.
Bo_ns::TUndoManager* PsUndo(TMPMainForm& form) {
  return dynamic_cast<Bo_ns::TUndoManager*>(PsProject(form)->GetUndoManager());
}

// A missing manager cannot pass for a recorded step: the count stays 0, and a check for the
// earlier count plus one fails.
std::size_t PsUndoCount(TMPMainForm& form) { return PsUndo(form) ? PsUndo(form)->GetStepCount() : 0; }

std::wstring PsLastStepName(TMPMainForm& form) {
  Bo_ns::TUndoStep* step = PsUndo(form) ? PsUndo(form)->GetLastUndoStep() : nullptr;
  return step ? step->GetName() : std::wstring();
}

// Queues the same name twice, once for the save dialog and once for the open dialog. The new
// project between them makes sure that what is read afterwards comes from the file. Project
// objects and frames fetched before this call belong to the closed project, so callers look them
// up again.
void PsSaveAndReopen(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  dialogs.names.push_back(file);
  form.Action("FileSaveAs")->trigger();
  QrbTest::Pump();
  form.Action("FileNew")->trigger();
  QrbTest::Pump();
  dialogs.names.push_back(file);
  form.Action("FileOpen")->trigger();
  QrbTest::Pump();
}

}  // namespace

TEST(MixplanProjectSettingsFrames, GlobalControlResourceNamedTakeOverAndBusyTextUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("globalcontrol.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    form.TreeFrame()->Refresh();
    form.resize(1200, 850);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    auto* host = dynamic_cast<Mixplan::TGlobalControlFrm*>(PsShow(form, L"Global Control"));
    ASSERT_NE(host, nullptr) << "the global data row shows the global control frame";
    EXPECT_EQ(host->GetFrameCaption(), L"Global Control");
    EXPECT_EQ(PsTabTexts(host->GlobalTabControl),
              (QStringList{QStringLiteral("Logic"), QStringLiteral("Resources"), QStringLiteral("Potentiometer"),
                           QStringLiteral("Channel Snapshot Types"), QStringLiteral("Global Labels")}));
    auto* logic = dynamic_cast<Mixplan::TGlobalLogicFrm*>(host->Manager()->GetCurrentFrame());
    ASSERT_NE(logic, nullptr) << "the first page is the global logics";
    // No source is set in the sample, so the link shows its placeholder text.
    EXPECT_EQ(logic->GLSource->text(), QStringLiteral("(not assigned)"));
    EXPECT_EQ(logic->GLSelect->text(), QStringLiteral("Select ..."));

    auto* page = PsTab<Mixplan::TGlobalResourcesFrm>(host->GlobalTabControl, host->Manager(), 1);
    ASSERT_NE(page, nullptr);
    // Nothing selected: every details area is off and empty.
    EXPECT_FALSE(page->PanelGRDetail->isEnabled());
    EXPECT_FALSE(page->PanelStatusText->isEnabled());
    EXPECT_TRUE(page->StateEdits[2]->text().isEmpty());
    // Ties index 2 to the "Busy" edit by its object name. The same number is used for
    // GetStateText(2) further down.
    EXPECT_EQ(page->StateEdits[2]->objectName(), QStringLiteral("edtBusy"));
    auto* add = page->findChild<QPushButton*>(QStringLiteral("FctAddBtn"));
    ASSERT_NE(add, nullptr);
    // The count before adding is also the index of the new resource: with 4 resources present, the
    // new one is found at index 4.
    const std::uint32_t before = PsResources(form)->Size();

    // Add: the new resource is selected and, without a label, its label edit has the focus.
    QApplication::setActiveWindow(&form);
    // The button's enabled state is brought up to date by hand. A click on a button that is still
    // disabled would do nothing.
    page->UpdateActions();
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(PsResources(form)->Size(), before + 1);
    EXPECT_TRUE(page->PanelGRDetail->isEnabled());
    // Runs the events once more before the focus is checked, so a focus change that arrives a
    // little later still counts.
    QrbTest::Pump(20);
    EXPECT_TRUE(page->GRLabel->hasFocus()) << "a new resource is named at once";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));

    // Named "Studio A" in one step.
    std::size_t steps = PsUndoCount(form);
    QTest::keyClicks(page->GRLabel, QStringLiteral("Studio A"));
    QTest::keyClick(page->GRLabel, Qt::Key_Return);
    QrbTest::Pump();
    Mpd_ns::IGlobalResource* studio = PsResource(form, before);
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(studio->AsMPO()->AsPM()->GetPropertyText(L"Label", nullptr, L""), L"Studio A");
    // Eight characters and Return add one step together; single keys must not be recorded.
    EXPECT_EQ(PsUndoCount(form), steps + 1);

    // "Take Over" stores 1, "Special Take Over" 2, each one step.
    steps = PsUndoCount(form);
    auto* takeOver = page->TakeOver->findChild<QRadioButton*>(QStringLiteral("TakeOver1"));
    auto* special = page->TakeOver->findChild<QRadioButton*>(QStringLiteral("TakeOver2"));
    ASSERT_TRUE(takeOver && special);
    // "Special Take Over" is clicked first, so that both clicks change the stored value, to 2 and
    // then to 1, and both must leave a step. The click is placed 6 pixels from the left, on the
    // button's mark, because the middle of a wide radio button can lie outside the area that
    // reacts.
    QTest::mouseClick(special, Qt::LeftButton, {}, QPoint(6, special->height() / 2));
    QrbTest::Pump();
    EXPECT_EQ(studio->AsMPO()->AsPM()->GetPropertyUInt32(L"TakeOver"), 2u);
    QTest::mouseClick(takeOver, Qt::LeftButton, {}, QPoint(6, takeOver->height() / 2));
    QrbTest::Pump();
    EXPECT_EQ(studio->AsMPO()->AsPM()->GetPropertyUInt32(L"TakeOver"), 1u);
    EXPECT_EQ(PsUndoCount(form), steps + 2);

    // The "Busy" text, one step; Ctrl+Z takes it back and the edit shows that.
    steps = PsUndoCount(form);
    PsTypeState(page->StateEdits[2], QStringLiteral("Busy"));
    EXPECT_EQ(studio->GetStateText(2), L"Busy");
    EXPECT_EQ(PsUndoCount(form), steps + 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-globalcontrol-resources.png")));
    // The resources' list shows eight rows or more beside the edit group.
    if (auto* list = qobject_cast<QTreeView*>(page->GlobalResources)) {
      // The row height is the list's own size hint, but at least the height of the font. An empty
      // list gives a hint of -1, which would make the check below pass for any height.
      const int row = std::max(list->sizeHintForRow(0), list->fontMetrics().height());
      EXPECT_GE(list->viewport()->height(), 8 * row) << "row " << row;
    }
    PsControlZ(form, page->GlobalResources);
    // The resource is fetched again by its index, so the check does not rely on a pointer taken
    // before the undo.
    studio = PsResource(form, before);
    ASSERT_NE(studio, nullptr);
    EXPECT_TRUE(studio->GetStateText(2).empty()) << "Ctrl+Z took the text back";
    EXPECT_EQ(studio->AsMPO()->AsPM()->GetPropertyUInt32(L"TakeOver"), 1u) << "only the last step";

    // A second resource; both selected, one "Busy" text is one step for both.
    host = dynamic_cast<Mixplan::TGlobalControlFrm*>(form.GetActiveFrame());
    ASSERT_NE(host, nullptr);
    page = dynamic_cast<Mixplan::TGlobalResourcesFrm*>(host->Manager()->GetCurrentFrame());
    // The undo may have left another page in front, in which case the resources tab is clicked
    // again. The frame, the page and the button are all fetched anew for the same reason.
    if (!page) page = PsTab<Mixplan::TGlobalResourcesFrm>(host->GlobalTabControl, host->Manager(), 1);
    ASSERT_NE(page, nullptr);
    add = page->findChild<QPushButton*>(QStringLiteral("FctAddBtn"));
    page->UpdateActions();
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(PsResources(form)->Size(), before + 2);
    QTest::keyClicks(page->GRLabel, QStringLiteral("Studio B"));
    QTest::keyClick(page->GRLabel, Qt::Key_Return);
    QrbTest::Pump();
    Qrbobjedit::TEditControllerGlobalRes* resources = page->Resources();
    // Adding left its own selection behind, so it is cleared first. Then exactly the two new
    // resources, at before and before + 1, are selected, and the count of 2 below can be relied
    // on.
    resources->ClearSelection(false);
    for (std::uint32_t i : {before, before + 1})
      resources->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(PsResources(form)->GetByIndex(i)), true);
    QrbTest::Pump();
    ASSERT_EQ(resources->GetSelectedCount(), 2u);
    steps = PsUndoCount(form);
    PsTypeState(page->StateEdits[2], QStringLiteral("Busy"));
    // One step per resource would give steps + 2 here.
    EXPECT_EQ(PsUndoCount(form), steps + 1) << "one step for both";
    EXPECT_EQ(PsLastStepName(form), L"Set Global Resource Text");
    EXPECT_EQ(PsResource(form, before)->GetStateText(2), L"Busy");
    EXPECT_EQ(PsResource(form, before + 1)->GetStateText(2), L"Busy");

    PsSaveAndReopen(form, dialogs, file);
    ASSERT_GE(PsResources(form)->Size(), before + 2);
    // From here on the resources are looked up by index in the reopened project; the studio
    // pointer from before is no longer used.
    EXPECT_EQ(PsResource(form, before)->AsMPO()->AsPM()->GetPropertyText(L"Label", nullptr, L""), L"Studio A");
    EXPECT_EQ(PsResource(form, before)->AsMPO()->AsPM()->GetPropertyUInt32(L"TakeOver"), 1u);
    EXPECT_EQ(PsResource(form, before + 1)->GetStateText(2), L"Busy");
    host = dynamic_cast<Mixplan::TGlobalControlFrm*>(PsShow(form, L"Global Control"));
    ASSERT_NE(host, nullptr);
    page = PsTab<Mixplan::TGlobalResourcesFrm>(host->GlobalTabControl, host->Manager(), 1);
    ASSERT_NE(page, nullptr);
    // The other pages are reached and readable.
    auto* pots = PsTab<Mixplan::TGlobalPotFrm>(host->GlobalTabControl, host->Manager(), 2);
    ASSERT_NE(pots, nullptr);
    // Must hold before Page(0) is read in the next line.
    ASSERT_GT(pots->PageCount(), 0u);
    EXPECT_EQ(pots->Page(0).tree->objectName(), QStringLiteral("GlobalPotList"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-globalcontrol-pots.png")));
    auto* labels = PsTab<Mixplan::TGLabelFrm>(host->GlobalTabControl, host->Manager(), 4);
    EXPECT_NE(labels, nullptr);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-globalcontrol-labels.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanProjectSettingsFrames, GeneralColoursSchemeAddedColumnChoosesSchemeColourAddedSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("general.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1200, 850);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    auto* host = dynamic_cast<Mixplan::TGeneralSettingsFrm*>(PsShow(form, L"General"));
    ASSERT_NE(host, nullptr) << "the general data row shows the general settings frame";
    EXPECT_EQ(host->GetFrameCaption(), L"General Project Settings");
    EXPECT_EQ(PsTabTexts(host->GeneralSettingTabControl),
              (QStringList{QStringLiteral("Fonts"), QStringLiteral("Colors"), QStringLiteral("Object Tags"),
                           QStringLiteral("Locations"), QStringLiteral("Resource Files")}))
        << "no categories without the developer mode";
    // The first tab's frame is there without a click, so the host has already made it the current
    // one.
    auto* fonts = dynamic_cast<Mixplan::TFontInfoFrm*>(host->Manager()->GetCurrentFrame());
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(fonts->Controller(), nullptr);
    EXPECT_EQ(fonts->GetFrameCaption(), fonts->Controller()->GetName());

    auto* colours = PsTab<Mixplan::TColorCodeFrm>(host->GeneralSettingTabControl, host->Manager(), 1);
    ASSERT_NE(colours, nullptr);
    ASSERT_TRUE(colours->VSTColorCodes && colours->btnAddPal && colours->btnDelPal);
    EXPECT_EQ(colours->btnAddPal->text(), QStringLiteral("+"));
    // Schemes added with "+" until there are three: each adds a palette column.
    while (PsSchemeCount(form) < 3) {
      // Both counts are read anew in each pass, so each single click is shown to add one scheme
      // and one column.
      const int columns = colours->VSTColorCodes->model()->columnCount();
      const std::uint32_t schemes = PsSchemeCount(form);
      colours->UpdateActions();
      ASSERT_TRUE(colours->btnAddPal->isEnabled());
      QTest::mouseClick(colours->btnAddPal, Qt::LeftButton);
      QrbTest::Pump();
      // This has to be an ASSERT: if a click added nothing, the loop condition would stay true and
      // the loop would not end.
      ASSERT_EQ(PsSchemeCount(form), schemes + 1);
      EXPECT_EQ(colours->VSTColorCodes->model()->columnCount(), columns + 1) << "a column for the new scheme";
    }
    EXPECT_EQ(colours->VSTColorCodes->model()->columnCount(), 5) << "two fixed columns and one per scheme";
    // A colour added with "Add".
    const int rows = colours->VSTColorCodes->model()->rowCount();
    auto* first = dynamic_cast<Mpd_ns::IColorPalette*>(PsGlobal(form)->GetColorPalettes()->GetByIndex(0));
    ASSERT_NE(first, nullptr);
    // The colours are counted in the first scheme, and the same scheme is read again after
    // reopening.
    const std::uint32_t codes = first->GetColorCodes()->Size();
    auto* addColour = colours->findChild<QPushButton*>(QStringLiteral("btnAdd"));
    ASSERT_NE(addColour, nullptr);
    colours->UpdateActions();
    QTest::mouseClick(addColour, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_GT(colours->VSTColorCodes->model()->rowCount(), rows);
    ASSERT_EQ(first->GetColorCodes()->Size(), codes + 1);
    // The cell of the fourth column chooses the second scheme.
    PsClickRow(colours->VSTColorCodes, 0, 3);
    ASSERT_NE(colours->Palettes()->GetFirstSelected(), nullptr);
    // Two fixed columns come first, so the clicked column 3 belongs to scheme 3 - 2 = 1. The cast
    // brings the selected palette to the block object interface, so that the two pointers compared
    // are of the same kind.
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(colours->Palettes()->GetFirstSelected()),
              PsGlobal(form)->GetColorPalettes()->GetByIndex(1));
    EXPECT_EQ(colours->Colors()->GetCurrentScheme(), 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-general-colours.png")));

    PsSaveAndReopen(form, dialogs, file);
    EXPECT_EQ(PsSchemeCount(form), 3u);
    host = dynamic_cast<Mixplan::TGeneralSettingsFrm*>(PsShow(form, L"General"));
    ASSERT_NE(host, nullptr);
    colours = PsTab<Mixplan::TColorCodeFrm>(host->GeneralSettingTabControl, host->Manager(), 1);
    ASSERT_NE(colours, nullptr);
    // The palette found earlier belonged to the project that was closed, so it is fetched again
    // before its colours are counted.
    first = dynamic_cast<Mpd_ns::IColorPalette*>(PsGlobal(form)->GetColorPalettes()->GetByIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetColorCodes()->Size(), codes + 1) << "the colour added stays";
    // Only a lower limit is checked, as the list may hold more rows than the first scheme has
    // colours.
    EXPECT_GE(colours->VSTColorCodes->model()->rowCount(), static_cast<int>(codes + 1));
    EXPECT_EQ(colours->VSTColorCodes->model()->columnCount(), 5);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanProjectSettingsFrames, DeveloperModeAddsCategoriesLastAndTheAdministrationGroupsFollowTheRules) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // Made in the developer mode: six tabs, "Categories" last.
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    // The mode belongs to the application object and not to a frame, so the old value is kept and
    // put back after the block.
    const std::uint32_t mode = app->GetQRBMode();
    app->SetQRBMode(1);
    {
      // The frame is made while the mode is set, because its tabs are read straight after
      // creation. It is never shown, and it is freed before the mode goes back.
      Mixplan::TGeneralSettingsFrm* developer = Mixplan::CreateFrame<Mixplan::TGeneralSettingsFrm>(nullptr);
      const QStringList tabs = PsTabTexts(developer->GeneralSettingTabControl);
      ASSERT_EQ(tabs.size(), 6);
      EXPECT_EQ(tabs.last(), QStringLiteral("Categories"));
      Mixplan::FreeFrame(developer);
    }
    app->SetQRBMode(mode);

    auto* admin = dynamic_cast<Mixplan::TAdministrationFrm*>(PsShow(form, L"Administration"));
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(admin->GetFrameCaption(), L"Administration");
    EXPECT_EQ(PsTabTexts(admin->AdminTabControl),
              (QStringList{QStringLiteral("Authorisation"), QStringLiteral("User Accounts")}));
    // The groups page is the first tab, so it is current without a click.
    auto* groups = dynamic_cast<Mixplan::TGlobalAuthFrm*>(admin->Manager()->GetCurrentFrame());
    ASSERT_NE(groups, nullptr);
    ASSERT_NE(groups->Controller(), nullptr);
    auto* tree = qobject_cast<QTreeView*>(groups->AuthGroups);
    ASSERT_NE(tree, nullptr);
    // At least two rows are needed, because the group at index 1 is used below.
    ASSERT_GT(tree->model()->rowCount(), 1);
    EXPECT_EQ(tree->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
    EXPECT_EQ(tree->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Label"));
    // No group selected: the details are off.
    groups->Controller()->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_FALSE(groups->AuthLabel->isEnabled());
    EXPECT_EQ(groups->AuthLabel->maxLength(), 16);
    // A group whose label is empty takes the focus into the label edit.
    auto* group = dynamic_cast<Mpd_ns::IAuthGroup*>(groups->Controller()->FindListObject(
        dynamic_cast<Mpd_ns::IAdministration*>(PsGlobal(form)->GetAdministration())->GetAuthGroups()->GetByIndex(1),
        nullptr, nullptr));
    ASSERT_NE(group, nullptr);
    // The label is emptied directly in the data, so that the case does not depend on how the
    // sample names its groups. The list learns of it only through the UpdateGUI call that follows.
    group->AsMPO()->AsPM()->SetPropertyText(L"Label", L"");
    groups->Controller()->UpdateGUI(true);
    QrbTest::Pump();
    // Row 1 is the group whose label was just emptied, as the list shows the groups in their
    // stored order.
    PsClickRow(tree, 1);
    EXPECT_TRUE(groups->AuthLabel->isEnabled());
    EXPECT_TRUE(groups->AuthLabel->hasFocus()) << "an empty group label is named at once";
    // The 17th character is refused.
    QTest::keyClicks(groups->AuthLabel, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    // Of the 17 letters typed, the Q is missing, which fits the maxLength of 16 checked above.
    EXPECT_EQ(groups->AuthLabel->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-administration.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanProjectSettingsFrames, AuthorisationSourceTwoIsOneStepAndLeavingDisablesTheRestrictions) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
    form.TreeFrame()->Refresh();
    form.resize(1100, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mpd_ns::IBaseDevice* device = dynamic_cast<Mpd_ns::IBaseDevice*>(PsProject(form)->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0));
    ASSERT_NE(mixer, nullptr);
    // The mixer's row.
    Mixplan::TTreeFrm& treeFrame = *form.TreeFrame();
    // The row is searched by the name the mixer itself reports, so no fixed caption is needed.
    const QModelIndex row = PsRow(treeFrame, treeFrame.Model()->index(0, 0), mixer->GetMixerName());
    ASSERT_TRUE(row.isValid());
    treeFrame.Tree()->scrollTo(row);
    QrbTest::Pump();
    QTest::mouseClick(treeFrame.Tree()->viewport(), Qt::LeftButton, {}, treeFrame.Tree()->visualRect(row).center());
    QrbTest::Pump();
    auto* host = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
    ASSERT_NE(host, nullptr);
    // The tab is found by its caption, since its position is not taken as given. A value of -1
    // means not found and stops the case before the index is used.
    int tab = -1;
    for (int i = 0; i < host->MixerTabControl->count(); ++i)
      if (host->MixerTabControl->tabText(i) == QStringLiteral("Authorisation")) tab = i;
    ASSERT_GE(tab, 0);
    // The host hands out its manager as a more general type, hence the cast. If it fails, PsTab
    // gets null and returns null, and the next check reports it.
    auto* page = PsTab<Mixplan::TAuthorisationFrm>(host->MixerTabControl,
                                                   dynamic_cast<Mixplan::TSubFrameManager*>(host->GetSubFrameManager()), tab);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CurrentMixer(), mixer);
    EXPECT_EQ(page->AuthSource1->text(), QStringLiteral("(not assigned)"));
    EXPECT_EQ(page->SelectAuthSource2->text(), QStringLiteral("Select ..."));
    ASSERT_NE(page->RestrictionsFrame(), nullptr);
    EXPECT_TRUE(page->RestrictionsFrame()->IsFrameEnabled());

    // A logic signal of the device given to "Source 2:", as a choice in the logic sources
    // window gives it: one step on "AuthLogic2".
    Mpd_ns::TLogicID chosen;
    // The number itself is not examined. The case only checks that the same value comes back from
    // the mixer's property.
    chosen.SetValue(0x00010005);
    const std::size_t steps = PsUndoCount(form);
    page->AuthSource2->AssignLogicID(&chosen, true);
    QrbTest::Pump();
    EXPECT_EQ(PsUndoCount(form), steps + 1);
    // Read from the mixer's property and not from the control, so the check proves that the
    // assignment reached the project's data. Values are compared, because the stored ID need not
    // be the local object.
    Mpd_ns::TLogicID* stored = Mpd_ns::GetLogicIDProperty(mixer->AsMPO()->AsPM(), L"AuthLogic2");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetValue(), chosen.GetValue());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-authorisation.png")));

    // Leaving the page disables the restrictions.
    Mixplan::TBaseFrame* restrictions = page->RestrictionsFrame();
    // The restrictions frame was fetched before this call, so the check after it does not have to
    // ask a page that has already been left.
    page->ExitFrame();
    EXPECT_FALSE(restrictions->IsFrameEnabled());
  });
  EXPECT_EQ(exitCode, 0);
}
