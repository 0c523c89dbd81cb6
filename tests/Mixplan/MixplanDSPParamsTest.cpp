// The mixer-wide plug-in parameters in the running program, on a saved project of a sample
// device: below "Mixer 1", the "Fader Channels" row's "Channel Defaults" tab takes a parameter on
// two selected rows, Ctrl+Z takes it back, it is set again; the "Automix" tab sets a parameter of
// the first automix group; saved and opened again, both are there. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDSPParams.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

// Walks from the active project to its first net device and that device's first virtual mixer; no
// project, or an object of another type, gives null. The test calls this again for each check
// instead of keeping the mixer, because "FileNew" and "FileOpen" replace the project underneath
// it.
Mpd_ns::IVirtualMixer* DppMixer(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0)) : nullptr;
}

// A null result is meaningful here: the mixer holds no parameters of its own under this ID, which
// the list shows as the device defaults. The test relies on it before the first "Set" and after
// Ctrl+Z.
Mpd_ns::IDSPPlugin* DppOwn(TMPMainForm& form, std::uint32_t id) {
  Mpd_ns::IVirtualMixer* mixer = DppMixer(form);
  Bo_ns::IBOBaseVector* own = mixer ? mixer->GetDSPPluginDefaults() : nullptr;
  return own ? dynamic_cast<Mpd_ns::IDSPPlugin*>(own->GetByID(id)) : nullptr;
}

// The index is compared with the size before the group is fetched, so an index past the last group
// gives null.
Mpd_ns::IDSPPlugin* DppGroupPlugin(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IVirtualMixer* mixer = DppMixer(form);
  Bo_ns::IBOBaseVector* groups = mixer ? mixer->GetAutomixGroups() : nullptr;
  auto* group = groups && index < groups->Size() ? dynamic_cast<Mpd_ns::IAutomixGroup*>(groups->GetByIndex(index)) : nullptr;
  return group ? dynamic_cast<Mpd_ns::IDSPPlugin*>(group->GetPlugin()) : nullptr;
}

// Depth-first search by exact caption. The parent is expanded and events are pumped before its
// rows are counted. A row's descendants are searched before its next sibling, and a search begun
// at depth 0 reaches four levels below the parent. The rows it passes through stay expanded.
QModelIndex DppFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = DppFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// "Mixer 1", "Fader Channels": the list frame of its row.
Mixplan::TListPagesFrm* DppOpenChannels(TMPMainForm& form) {
  // The search starts below the tree's first top row, so that row's own caption is not compared.
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex mixerRow = DppFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
  // Searching below the mixer's row keeps a "Fader Channels" row elsewhere in the tree from being
  // taken.
  const QModelIndex row = mixerRow.isValid() ? DppFindRow(view, mixerRow, QStringLiteral("Fader Channels")) : QModelIndex();
  if (!row.isValid()) return nullptr;
  // The click goes to the centre of the row's visual rectangle, which must lie inside the
  // viewport; a row scrolled out of sight could not be hit.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Returns the page only if the click really made its tab the current one. A missing page, a frame
// without tabs, a page without a tab and a click without effect all give null, so one check at the
// caller covers them.
Mixplan::TListPagesFrm::TPage* DppShowTab(Mixplan::TListPagesFrm& frame, std::uint32_t kind) {
  Mixplan::TListPagesFrm::TPage* page = frame.PageOfKind(kind);
  if (!page || !frame.Tabs()) return nullptr;
  const int tab = QrbTest::TabOfPage(frame, *page);
  if (tab < 0) return nullptr;
  QTabBar* bar = frame.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
  return frame.Tabs()->currentIndex() == tab ? page : nullptr;
}

// Without a modifier the click replaces the selection; with Ctrl it adds the row. A failed ASSERT
// leaves this helper but not the calling test, so the callers check the controller's selected
// count afterwards.
void DppClickListRow(Mixplan::TListPagesFrm::TPage& page, int row, Qt::KeyboardModifiers modifiers = {}) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
  QrbTest::Pump();
}

// The parameter editor below the page's list: number and value typed, "Set" clicked.
void DppSet(Mixplan::TListPagesFrm::TPage& page, const QString& stem, int number, int value) {
  // The fields are found by object name, a fixed prefix plus the page's stem: "ChannelDefaults"
  // gives "ParamNumberChannelDefaults". The stem must therefore match the page passed in.
  auto* numberField = page.widget->findChild<QSpinBox*>(QStringLiteral("ParamNumber") + stem);
  auto* valueField = page.widget->findChild<QSpinBox*>(QStringLiteral("ParamValue") + stem);
  auto* set = page.widget->findChild<QPushButton*>(QStringLiteral("ParamSet") + stem);
  ASSERT_TRUE(numberField && valueField && set) << "the parameter editor";
  ASSERT_TRUE(set->isVisible());
  ASSERT_TRUE(set->isEnabled()) << "a row is selected";
  numberField->setFocus();
  // With the old text selected, the typed digits replace it; otherwise they would be inserted into
  // the number already there.
  numberField->selectAll();
  QTest::keyClicks(numberField, QByteArray::number(number).constData());
  valueField->setFocus();
  valueField->selectAll();
  QTest::keyClicks(valueField, QByteArray::number(value).constData());
  QrbTest::Pump();
  // A spin box may refuse or adjust typed text outside its range. Comparing both fields before the
  // click separates a failed entry from a failed "Set".
  ASSERT_EQ(numberField->value(), number);
  ASSERT_EQ(valueField->value(), value);
  QTest::mouseClick(set, Qt::LeftButton);
  QrbTest::Pump();
}

// The second column's text for a row whose parameters the mixer does not hold itself; compared
// whole, so its wording must match the program's exactly.
constexpr const wchar_t* kDppDeviceDefaults = L"(not provided, using device defaults)";
// Aux Control 1 and 2, rows 19 and 20; the parameter 1 is their gain.
constexpr int kDppAuxRow = 19;
// The plug-in type stands in the high byte and the instance in the low one: 4 * 256 + 1 = 0x0401
// for the first, 0x0402 for the second.
constexpr std::uint32_t kDppAux1 = 0x0401;
constexpr std::uint32_t kDppAux2 = 0x0402;

}  // namespace

// One run in which every stage builds on the last: the values set after the undo are those saved,
// and those looked for after reopening. The ASSERTs inside the lambda end the lambda alone; the
// log and box checks at its end are then skipped, while the exit code is still compared.
TEST(MixplanDSPParams, ChannelDefaultsOnTwoRowsUndoneAndAnAutomixParameterSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  // Any message box would be answered No and its code recorded; the check at the end wants that
  // record empty.
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("dspparams.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    // The sample was built directly through the project manager, so the tree is refreshed before
    // rows are looked up in it.
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    // Focus and shortcuts need an active window, so nothing is clicked or typed until the form has
    // become one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The file name is queued before the action that asks for it; the same pairing precedes each
    // later "FileSaveAs" and "FileOpen".
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("dspparams.qp9")));
    ASSERT_NE(DppMixer(form), nullptr);
    // Both must be missing at the start, or finding them after "Set" would prove nothing.
    ASSERT_EQ(DppOwn(form, kDppAux1), nullptr);
    ASSERT_EQ(DppOwn(form, kDppAux2), nullptr);

    // "Channel Defaults": Aux Control 1 and 2 selected, their gain set to -12.
    Mixplan::TListPagesFrm* frame = DppOpenChannels(form);
    ASSERT_NE(frame, nullptr) << "the fader channels' row shows its list pages";
    Mixplan::TListPagesFrm::TPage* defaults = DppShowTab(*frame, Qrbobjedit::kCtrlTypeChParamDefault);
    ASSERT_TRUE(defaults && defaults->controller);
    EXPECT_EQ(frame->Tabs()->tabText(frame->Tabs()->currentIndex()), QStringLiteral("Channel Defaults"));
    QAbstractItemModel* rows = defaults->tree->model();
    // The fixed row numbers used here hold for this table of 67 rows. The captions checked at rows
    // 17 and 19 show a shift in the order before a wrong row is clicked.
    ASSERT_EQ(rows->rowCount(), 67);
    EXPECT_EQ(rows->index(kDppAuxRow, 0).data().toString(), QStringLiteral("Aux Control1"));
    EXPECT_EQ(rows->index(kDppAuxRow, 1).data().toString().toStdWString(), kDppDeviceDefaults);
    EXPECT_EQ(rows->index(17, 0).data().toString(), QStringLiteral("Program Buses 1 - 32"));
    DppClickListRow(*defaults, kDppAuxRow);
    DppClickListRow(*defaults, kDppAuxRow + 1, Qt::ControlModifier);
    ASSERT_EQ(defaults->controller->GetSelectedCount(), 2u);
    // A single "Set" has to write to both selected rows, which gives the mixer two plug-ins it did
    // not hold before.
    DppSet(*defaults, QStringLiteral("ChannelDefaults"), 1, -12);
    ASSERT_NE(DppOwn(form, kDppAux1), nullptr);
    ASSERT_NE(DppOwn(form, kDppAux2), nullptr);
    EXPECT_EQ(DppOwn(form, kDppAux1)->GetParm(1), -12);
    EXPECT_EQ(DppOwn(form, kDppAux2)->GetParm(1), -12);
    EXPECT_EQ(defaults->controller->GetSelectedCount(), 2u) << "both rows stay selected";
    ASSERT_NE(defaults->tree->selectionModel(), nullptr);
    EXPECT_TRUE(defaults->tree->selectionModel()->isRowSelected(kDppAuxRow, {}) &&
                defaults->tree->selectionModel()->isRowSelected(kDppAuxRow + 1, {}))
        << "the list shows both rows selected";
    // The model is fetched from the tree again, so the following checks do not depend on the
    // pointer taken before "Set".
    rows = defaults->tree->model();
    for (int row : {kDppAuxRow, kDppAuxRow + 1}) {
      const std::wstring shown = rows->index(row, 1).data().toString().toStdWString();
      EXPECT_NE(shown, kDppDeviceDefaults) << row;
      // The value is searched for within the text, so other parameters may be shown beside it.
      EXPECT_NE(shown.find(L"-12"), std::wstring::npos) << "the row shows the gain: " << Platform::ToUtf8(shown);
    }
    auto* name = defaults->widget->findChild<QLabel*>(QStringLiteral("ParamNameChannelDefaults"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Gain")) << "the parameter's name beside its number";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-dspparams-defaults.png")));

    // Qt matches shortcuts for the active window, and the key is sent to the list; both are put in
    // place before Ctrl+Z.
    QApplication::setActiveWindow(&form);
    defaults->tree->setFocus();
    QTest::keyClick(defaults->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // One Ctrl+Z must remove both plug-ins entirely, so the two rows were written as a single undo
    // step.
    EXPECT_EQ(DppOwn(form, kDppAux1), nullptr) << "Ctrl+Z took both back";
    EXPECT_EQ(DppOwn(form, kDppAux2), nullptr);
    // Frame and page are looked up again after the undo instead of trusting the pointers held from
    // before it.
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    defaults = frame->PageOfKind(Qrbobjedit::kCtrlTypeChParamDefault);
    ASSERT_TRUE(defaults && defaults->controller);
    defaults->controller->UpdateGUI(true);
    QrbTest::Pump();
    EXPECT_EQ(defaults->tree->model()->index(kDppAuxRow, 1).data().toString().toStdWString(), kDppDeviceDefaults);
    // Both rows are selected anew, since the test assumes nothing about what the undo did to the
    // selection.
    DppClickListRow(*defaults, kDppAuxRow);
    DppClickListRow(*defaults, kDppAuxRow + 1, Qt::ControlModifier);
    ASSERT_EQ(defaults->controller->GetSelectedCount(), 2u);
    DppSet(*defaults, QStringLiteral("ChannelDefaults"), 1, -12);
    ASSERT_NE(DppOwn(form, kDppAux1), nullptr);
    ASSERT_NE(DppOwn(form, kDppAux2), nullptr);

    // "Automix": the first group's hold (parameter 1) set to 40.
    Mixplan::TListPagesFrm::TPage* automix = DppShowTab(*frame, Qrbobjedit::kCtrlTypeAutoMixGroup);
    ASSERT_TRUE(automix && automix->controller);
    EXPECT_EQ(frame->Tabs()->tabText(frame->Tabs()->currentIndex()), QStringLiteral("Automix"));
    ASSERT_EQ(automix->tree->model()->rowCount(), 3) << "the mixer's three groups";
    // The caption counts from 1 while the row and the group index count from 0.
    EXPECT_EQ(automix->tree->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    ASSERT_NE(DppGroupPlugin(form, 0), nullptr);
    // Read before the change, so the test can show that the unselected second group keeps whatever
    // value it had.
    const std::int32_t secondHold = DppGroupPlugin(form, 1)->GetParm(1);
    DppClickListRow(*automix, 0);
    ASSERT_EQ(automix->controller->GetSelectedCount(), 1u);
    DppSet(*automix, QStringLiteral("Automix"), 1, 40);
    EXPECT_EQ(DppGroupPlugin(form, 0)->GetParm(1), 40);
    EXPECT_EQ(DppGroupPlugin(form, 1)->GetParm(1), secondHold) << "a group not selected";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-dspparams-automix.png")));

    // Saved and opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // Starting a new project in between makes the values found later come from the file and not
    // from the project still in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Pumps events until the opened project has a mixer, at most 100 times; if none appears, the
    // ASSERT below reports it.
    for (int i = 0; i < 100 && !DppMixer(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(DppMixer(form), nullptr);
    ASSERT_NE(DppOwn(form, kDppAux1), nullptr);
    ASSERT_NE(DppOwn(form, kDppAux2), nullptr);
    EXPECT_EQ(DppOwn(form, kDppAux1)->GetParm(1), -12);
    EXPECT_EQ(DppOwn(form, kDppAux2)->GetParm(1), -12);
    ASSERT_NE(DppGroupPlugin(form, 0), nullptr);
    EXPECT_EQ(DppGroupPlugin(form, 0)->GetParm(1), 40);
    // The earlier frame showed the project that has been replaced, so the page is reached through
    // the tree once more.
    frame = DppOpenChannels(form);
    ASSERT_NE(frame, nullptr);
    defaults = DppShowTab(*frame, Qrbobjedit::kCtrlTypeChParamDefault);
    ASSERT_TRUE(defaults && defaults->controller);
    // Here it is enough that the row no longer shows the fallback text; the exact values were
    // compared in the data above.
    EXPECT_NE(defaults->tree->model()->index(kDppAuxRow, 1).data().toString().toStdWString(), kDppDeviceDefaults)
        << "the reopened mixer's own parameters";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-dspparams-reopened.png")));

    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    // The search is case-sensitive: "Error" or "ERROR" anywhere in a logged text fails the test,
    // "error" does not.
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
