// A device's override values and the mixer-wide plug-in parameters, on the real classes and in
// the running program on a saved sample project: the override controller's actions, its columns
// and its limit of 100; the "OVERRIDES" page in the developer mode filled to the limit, Add
// undone, saved and reopened; the "Channel Defaults" page taking the EQ state from one row and
// "Reset" on four rows, the "Automix" page changing two of three groups; each undone, saved and
// reopened.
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
#include <memory>
#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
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
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDSPParams.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"
#include "support/RunningApp.h"

namespace {

using Mixplan::TMPMainForm;

// Fetches the device through the active project on each call and gives null while there is no
// project. The reopen loop uses that null as its sign to go on waiting.
Mpd_ns::IBaseDevice* RvoDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Bo_ns::IBOBaseVector* RvoOverrides(Mpd_ns::IBaseDevice* device) {
  return device ? static_cast<Bo_ns::IBOBaseVector*>(device->GetOverrideValues()) : nullptr;
}

// Gives access to a value's properties by name, such as "Label", "Value" and "BaseValue". An index
// past the end gives null, so callers assert on the result before they use it.
Bo_ns::IQRBPropertyManager* RvoOverridePM(Bo_ns::IBOBaseVector* values, std::uint32_t index) {
  auto* value = values && index < values->Size() ? dynamic_cast<Mpd_ns::IOverrideValue*>(values->GetByIndex(index)) : nullptr;
  return value ? value->AsMPO()->AsPM() : nullptr;
}

Mpd_ns::IVirtualMixer* RvoMixer(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = RvoDevice(form);
  return device ? dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0)) : nullptr;
}

// Searches by plug-in ID, not by position. Null is a meaningful answer here: the mixer holds no
// plug-in of its own for that ID and the device's defaults apply, which is how the Reset step is
// checked.
Mpd_ns::IDSPPlugin* RvoOwn(TMPMainForm& form, std::uint32_t id) {
  Mpd_ns::IVirtualMixer* mixer = RvoMixer(form);
  Bo_ns::IBOBaseVector* own = mixer ? mixer->GetDSPPluginDefaults() : nullptr;
  return own ? dynamic_cast<Mpd_ns::IDSPPlugin*>(own->GetByID(id)) : nullptr;
}

// Takes the group by position, counted from zero, so index 1 is the second of the three groups.
Mpd_ns::IDSPPlugin* RvoGroupPlugin(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IVirtualMixer* mixer = RvoMixer(form);
  Bo_ns::IBOBaseVector* groups = mixer ? mixer->GetAutomixGroups() : nullptr;
  auto* group = groups && index < groups->Size() ? dynamic_cast<Mpd_ns::IAutomixGroup*>(groups->GetByIndex(index)) : nullptr;
  return group ? dynamic_cast<Mpd_ns::IDSPPlugin*>(group->GetPlugin()) : nullptr;
}

void RvoClickTreeRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  ASSERT_TRUE(row.isValid());
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
}

// Clicks the top row first, so that the click on the device changes the current row even if the
// device was already selected. Afterwards the active frame belongs to the device, and callers read
// it from the form.
void RvoOpenDevice(TMPMainForm& form) {
  Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
  RvoClickTreeRow(form, model.index(0, 0));
  RvoClickTreeRow(form, QrbTest::TreeDeviceIndex(model, 0));
}

// Same depth-first search by exact caption as on other tree pages: a parent is expanded before its
// rows are counted, since rows under a collapsed parent cannot be clicked. Recursion stops at
// depth 3, which covers four levels below the start row.
QModelIndex RvoFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = RvoFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Searches in two stages, first the mixer and then "Fader Channels" beneath it, so an equal
// caption elsewhere in the tree cannot be picked. Null means a row was missing or the active frame
// holds no list pages.
Mixplan::TListPagesFrm* RvoOpenChannels(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex mixerRow = RvoFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
  const QModelIndex row = mixerRow.isValid() ? RvoFindRow(view, mixerRow, QStringLiteral("Fader Channels")) : QModelIndex();
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// Finds the page by its controller kind and then asks for its tab, because a page's position need
// not be its tab index. The page is returned if the click really made that tab current, otherwise
// null.
Mixplan::TListPagesFrm::TPage* RvoShowTab(Mixplan::TListPagesFrm& frame, std::uint32_t kind) {
  Mixplan::TListPagesFrm::TPage* page = frame.PageOfKind(kind);
  if (!page || !frame.Tabs()) return nullptr;
  const int tab = QrbTest::TabOfPage(frame, *page);
  if (tab < 0) return nullptr;
  QTabBar* bar = frame.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
  return frame.Tabs()->currentIndex() == tab ? page : nullptr;
}

// The modifiers build multiple selections on top of a plain click: row 0 and then row 3 with Shift
// selects four rows, row 0 and then row 2 with Ctrl selects two.
void RvoClickListRow(Mixplan::TListPagesFrm::TPage& page, int row, Qt::KeyboardModifiers modifiers = {}) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Enters a parameter as a user would, by typing number and value and clicking the set button. The
// fields are found by object name, so the stem "Automix" leads to "ParamNumberAutomix",
// "ParamValueAutomix" and "ParamSetAutomix". Which rows receive the value depends on the selection
// made beforehand.
void RvoSet(Mixplan::TListPagesFrm::TPage& page, const QString& stem, int number, int value) {
  auto* numberField = page.widget->findChild<QSpinBox*>(QStringLiteral("ParamNumber") + stem);
  auto* valueField = page.widget->findChild<QSpinBox*>(QStringLiteral("ParamValue") + stem);
  auto* set = page.widget->findChild<QPushButton*>(QStringLiteral("ParamSet") + stem);
  ASSERT_TRUE(numberField && valueField && set) << "the parameter editor";
  ASSERT_TRUE(set->isVisible() && set->isEnabled());
  numberField->setFocus();
  // With the old text selected, the typed digits replace it; otherwise they would be mixed with
  // the digits already in the field.
  numberField->selectAll();
  QTest::keyClicks(numberField, QByteArray::number(number).constData());
  valueField->setFocus();
  valueField->selectAll();
  QTest::keyClicks(valueField, QByteArray::number(value).constData());
  QrbTest::Pump();
  // A spin box does not accept input outside its range, so both values are read back before the
  // click. A number the field refused stops here instead of setting another parameter.
  ASSERT_EQ(numberField->value(), number);
  ASSERT_EQ(valueField->value(), value);
  QTest::mouseClick(set, Qt::LeftButton);
  QrbTest::Pump();
}

// Hidden buttons with the same text are passed over. The text is compared as it stands, including
// any mnemonic mark.
QPushButton* RvoButton(Mixplan::TListPagesFrm::TPage& page, const QString& text) {
  for (QPushButton* button : page.widget->findChildren<QPushButton*>())
    if (button->text() == text && button->isVisible()) return button;
  return nullptr;
}

// The shortcut needs an active window and a focused target, and earlier clicks may have moved the
// focus to a field or button. One call is one key press and so undoes one step.
void RvoCtrlZ(TMPMainForm& form, QWidget* target) {
  QApplication::setActiveWindow(&form);
  target->setFocus();
  QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

// Saves under the given name, switches to a new project and loads the file again. Objects of the
// old project must not be used afterwards; callers fetch device, mixer and frames anew.
void RvoSaveAndReopen(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  dialogs.names.push_back(file);
  form.Action("FileSaveAs")->trigger();
  QrbTest::Pump();
  form.Action("FileNew")->trigger();
  QrbTest::Pump();
  // Each file dialog takes one queued name, so the same path is queued a second time for opening.
  dialogs.names.push_back(file);
  form.Action("FileOpen")->trigger();
  // Waits at most 100 times 20 ms, about two seconds, for a device to appear. It does not fail on
  // a timeout; the callers' null checks do that.
  for (int i = 0; i < 100 && !RvoDevice(form); ++i) QrbTest::Pump(20);
  form.TreeFrame()->Refresh();
  QrbTest::Pump();
}

// Covers the whole run so far, since neither the boxes nor the log are cleared in the tests that
// call it. The search is case-sensitive, which is why both spellings are looked for.
void RvoNoErrors(QrbTest::LogCapture& log, QrbTest::ScriptedBoxes& boxes) {
  EXPECT_TRUE(boxes.codes.empty()) << "no box";
  for (const std::wstring& line : log.Texts())
    EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
        << Platform::ToUtf8(line);
}

// The text in the second column of a parameter row whose plug-in has no settings of its own in the
// mixer.
constexpr const wchar_t* kRvoDeviceDefaults = L"(not provided, using device defaults)";

}  // namespace

// The override controller made by the factory on a sample device's overrides: its three actions
// with their names, the separator inert, Add up to the 100th value and no further, Remove only
// with a selection, and the columns with "(unknown)" for a limit the database does not define.
TEST(ReviewOverrideValues, ActionsColumnsAndTheLimitOfOneHundred) {
  QrbTest::RunningApp app;
  // The control types are registered before the factory is asked for a controller.
  Qrb_ctrls::RegisterControlTypes();
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  Bo_ns::IBOBaseVector* values = RvoOverrides(device);
  ASSERT_NE(values, nullptr);
  while (values->Size() > 0) values->DeleteObject(values->GetByIndex(0));

  Qrbobjedit::TMPCtrlFactory factory;
  // The factory hands out a general controller, so the cast also checks the type: another kind
  // would give null and fail the assertion below. The unique_ptr owns the controller from here on.
  std::unique_ptr<Qrbobjedit::TEditControllerOverrides> c(dynamic_cast<Qrbobjedit::TEditControllerOverrides*>(
      factory.CreateControllerByKind(nullptr, Qrbobjedit::kCtrlTypeOverrides, nullptr)));
  ASSERT_NE(c, nullptr) << "the factory makes the kind";
  EXPECT_EQ(c->GetControllerTypeID(), Qrbobjedit::kCtrlTypeOverrides);
  Qrbobjedit::TQRBEditClipboard clipboard{nullptr, nullptr};
  c->Initialize();
  c->SetEditClipboard(&clipboard);
  c->SetEditMode(Qrbobjedit::cmEdit);
  // The controller receives the vector's block object and works out both the vector and the owning
  // device from it, as the next checks confirm.
  c->SetContext(values->GetBlockObject(), true, nullptr);
  c->SetUndoManager(app.Undo());
  EXPECT_EQ(c->GetVector(), values);
  EXPECT_EQ(c->GetDevice(), device) << "the vector's parent";
  EXPECT_EQ(c->GetCaption(), L"Overrides");
  EXPECT_EQ(c->GetElementTypeName(), L"Override Value");

  Qrbobjedit::TQRBECActionList* actions = c->GetActionList();
  ASSERT_NE(actions, nullptr);
  struct Named {
    std::uint32_t tag;
    const wchar_t* name;
    const wchar_t* caption;
  };
  // The names are compared exactly, including the spelling "ECA_DUMMMY". Together with the count
  // of three below, finding these three tags shows that the list holds no further action.
  for (const Named& named : {Named{1, L"ECA_ADD", L"Add"}, Named{7, L"ECA_DEL", L"Remove"}, Named{0, L"ECA_DUMMMY", L"-"}}) {
    Qrbobjedit::TQRBECAction* action = actions->Find(named.tag);
    ASSERT_NE(action, nullptr) << named.tag;
    EXPECT_EQ(action->Name, named.name) << named.tag;
    EXPECT_EQ(action->Caption, named.caption) << named.tag;
    EXPECT_TRUE(action->ShortCut.empty()) << named.tag;
  }
  EXPECT_EQ(actions->Count(), 3u);
  // The step count is kept so that the separator is shown to leave no undo step, besides leaving
  // the vector empty.
  const std::size_t steps = app.Undo()->GetStepCount();
  actions->Find(0)->Execute();
  EXPECT_EQ(values->Size(), 0u) << "the separator changes nothing";
  EXPECT_EQ(app.Undo()->GetStepCount(), steps);
  // These IDs have no entry in the list of three actions, yet the controller reports them as
  // enabled.
  for (std::uint32_t id : {50u, 52u, 53u, 54u}) EXPECT_TRUE(c->IsActionEnabled(id)) << id;
  EXPECT_FALSE(c->IsActionEnabled(7)) << "no selection";

  // One known limit and 99 the database does not know.
  for (std::uint32_t n = 0; n < 100; ++n) {
    ASSERT_TRUE(c->IsActionEnabled(1)) << "Add at " << n;
    ASSERT_TRUE(c->ExecuteAction(1, nullptr)) << n;
    ASSERT_EQ(values->Size(), n + 1);
    // Add appends, so the new value is found at index n, which equals the count before the insert.
    Bo_ns::IQRBPropertyManager* pm = RvoOverridePM(values, n);
    ASSERT_NE(pm, nullptr) << n;
    // The suffix equals the index: the value at index 41 is named RESOURCE.RV_UNDEFINED_41 and
    // appears in the list as number 42.
    const std::wstring label = n == 0 ? std::wstring(L"RESOURCE.MAX_BUSES") : L"RESOURCE.RV_UNDEFINED_" + std::to_wstring(n);
    pm->SetPropertyText(L"Label", label);
    ASSERT_EQ(pm->GetPropertyText(L"Label", nullptr, L""), label) << n;
    // At n = 98 the vector holds 99 values, the last count at which Add must still be possible.
    // The next pass brings it to 100.
    if (n == 98) {
      EXPECT_TRUE(c->IsActionEnabled(1)) << "at 99 values";
    }
  }
  EXPECT_FALSE(c->IsActionEnabled(1)) << "at 100 values";
  // Executes the action although it is disabled, to show that the limit holds inside the action as
  // well and not just in the button's state.
  c->ExecuteAction(1, nullptr);
  EXPECT_EQ(values->Size(), 100u) << "no 101st value";

  // The labels were written straight to the values, so the element list is refreshed before its
  // columns are read.
  c->UpdateObjectsList();
  ASSERT_EQ(c->GetElementCount(nullptr, false, false), 100u);
  Bo_ns::IQRBEditObject* known = c->GetElementAt(nullptr, 0);
  Bo_ns::IQRBEditObject* unknown = c->GetElementAt(nullptr, 41);
  ASSERT_TRUE(known && unknown);
  Bo_ns::IQRBPropertyManager* knownPM = RvoOverridePM(values, 0);
  Bo_ns::IQRBPropertyManager* unknownPM = RvoOverridePM(values, 41);
  // Column 0 is the position counted from one, 1 the label, 2 the base value and 3 the override
  // itself; column 4 gives an empty text.
  EXPECT_EQ(c->GetElementText(known, 0), L"1");
  EXPECT_EQ(c->GetElementText(unknown, 0), L"42");
  EXPECT_EQ(c->GetElementText(known, 1), L"RESOURCE.MAX_BUSES");
  EXPECT_EQ(c->GetElementText(unknown, 1), L"RESOURCE.RV_UNDEFINED_41");
  EXPECT_EQ(c->GetElementText(unknown, 2), L"(unknown)");
  // The property still returns the marker number for a missing base value. Turning it into
  // "(unknown)" is the controller's work, so the two texts differ here.
  EXPECT_EQ(unknownPM->GetPropertyText(L"BaseValue", nullptr, L""), std::to_wstring(Mpd_ns::kOverrideNoBaseValue));
  // The base value comes from the device database, so the column is compared with the property and
  // not with a fixed number.
  EXPECT_EQ(c->GetElementText(known, 2), knownPM->GetPropertyText(L"BaseValue", nullptr, L""));
  EXPECT_NE(c->GetElementText(known, 2), L"(unknown)") << "the sample defines the buses";
  EXPECT_EQ(c->GetElementText(known, 3), knownPM->GetPropertyText(L"Value", nullptr, L""));
  EXPECT_EQ(c->GetElementText(known, 4), L"");

  // Remove with a selection, and Add again below the limit.
  c->ClearSelection(true);
  // Remove works on the selection, which was cleared just before, so exactly this value goes and
  // the count falls from 100 to 99.
  c->SelectByIndex(41);
  ASSERT_TRUE(c->IsActionEnabled(7));
  EXPECT_TRUE(c->ExecuteAction(7, nullptr));
  EXPECT_EQ(values->Size(), 99u);
  EXPECT_TRUE(c->IsActionEnabled(1)) << "99 again";
}

// In the developer mode: the device's "OVERRIDES" page; Add clicked and taken back with Ctrl+Z,
// clicked again; filled to 100 the Add button goes off; an undefined limit reads "(unknown)" in
// the list; saved and reopened, the 100 values are there.
TEST(ReviewOverridesPage, AddUndoneFilledToTheLimitSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("rvoverrides.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    Bo_ns::IBOBaseVector* values = RvoOverrides(RvoDevice(form));
    ASSERT_NE(values, nullptr);
    // The sample device may already carry overrides, so the counts below are relative to this
    // number.
    const std::uint32_t before = values->Size();
    // Leaves at least two free places, so the single Add click cannot itself reach the limit and
    // the button must still be on after it.
    ASSERT_LT(before, 99u);

    // The page belongs to the developer mode, so the mode is switched on before the device is
    // opened. It stays on through the reopen and is switched off at the end.
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    RvoOpenDevice(form);
    // The "OVERRIDES" tab shows the overrides frame.
    Mixplan::TListPagesFrm::TPage* page =
        QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("OVERRIDES"), Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(page && page->controller);
    auto* add = page->widget->findChild<QPushButton*>(QStringLiteral("DetectAddButton"));
    ASSERT_NE(add, nullptr);
    // Brings the button's state up to date at once, instead of waiting for the idle update.
    page->binder->Update();
    ASSERT_TRUE(add->isVisible() && add->isEnabled());

    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(values->Size(), before + 1);
    RvoCtrlZ(form, page->tree);
    EXPECT_EQ(values->Size(), before) << "Ctrl+Z took the Add back";
    // After the undo the page and its button are looked up again, so nothing below depends on
    // pointers from before it.
    page = QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("OVERRIDES"), Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(page && page->controller);
    add = page->widget->findChild<QPushButton*>(QStringLiteral("DetectAddButton"));
    ASSERT_NE(add, nullptr);
    page->binder->Update();
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(values->Size(), before + 1);

    // Filled to 100, each named after an undefined limit.
    for (std::uint32_t n = before; n < 100; ++n) {
      // The click above has already made the value at index before, so the first pass just names
      // it. If before is 0, the passes 1 to 99 add 99 values to that one, which gives 100.
      if (n > before) {
        ASSERT_TRUE(page->controller->ExecuteAction(1, nullptr)) << n;
      }
      Bo_ns::IQRBPropertyManager* pm = RvoOverridePM(values, n);
      ASSERT_NE(pm, nullptr);
      pm->SetPropertyText(L"Label", L"RESOURCE.RV_PAGE_" + std::to_wstring(n));
    }
    ASSERT_EQ(values->Size(), 100u);
    // Names and values were changed without the page's own buttons, so the list is refreshed first
    // and the button states after it.
    page->controller->UpdateGUI(true);
    QrbTest::Pump();
    page->binder->Update();
    QrbTest::Pump();
    EXPECT_FALSE(add->isEnabled()) << "Add off at 100 values";
    QAbstractItemModel* rows = page->tree->model();
    ASSERT_EQ(rows->rowCount(), 100);
    // Row 99 is the hundredth value: the number column counts from one, while the label keeps the
    // zero-based index.
    EXPECT_EQ(rows->index(99, 0).data().toString(), QStringLiteral("100"));
    EXPECT_EQ(rows->index(99, 1).data().toString(), QStringLiteral("RESOURCE.RV_PAGE_99"));
    EXPECT_EQ(rows->index(99, 2).data().toString(), QStringLiteral("(unknown)"));
    page->tree->scrollTo(rows->index(99, 0));
    QrbTest::Pump();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-overrides-full.png")));

    RvoSaveAndReopen(form, dialogs, file);
    // The earlier pointer belongs to the project that was closed, so the vector is fetched from
    // the reopened device.
    values = RvoOverrides(RvoDevice(form));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Size(), 100u) << "the reopened values";
    Bo_ns::IQRBPropertyManager* last = RvoOverridePM(values, 99);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetPropertyText(L"Label", nullptr, L""), L"RESOURCE.RV_PAGE_99");
    RvoOpenDevice(form);
    page = QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("OVERRIDES"), Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(page && page->controller);
    EXPECT_EQ(page->tree->model()->rowCount(), 100);
    add = page->widget->findChild<QPushButton*>(QStringLiteral("DetectAddButton"));
    ASSERT_NE(add, nullptr);
    page->binder->Update();
    EXPECT_FALSE(add->isEnabled()) << "the reopened device is at the limit";
    ASSERT_TRUE(form.App()->SetQRBMode(0));
    // Stands last in the run so that the boxes and log lines of saving and reopening are included.
    RvoNoErrors(log, boxes);
  });
  EXPECT_EQ(exitCode, 0);
}

// "Channel Defaults": the EQ state set from the second EQ row alone reaches all four EQ rows;
// the four rows selected and "Reset" clicked go back to the device's defaults, Ctrl+Z brings them
// again. "Automix": the first and third of three groups take a parameter, the second keeps its
// own; Ctrl+Z and set again; saved and reopened, all stays.
TEST(ReviewDSPParamsPages, EQStateFromOneRowResetOfFourRowsAndTwoOfThreeAutomixGroups) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("rvdspparams.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_NE(RvoMixer(form), nullptr);

    Mixplan::TListPagesFrm* frame = RvoOpenChannels(form);
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* defaults = RvoShowTab(*frame, Qrbobjedit::kCtrlTypeChParamDefault);
    ASSERT_TRUE(defaults && defaults->controller);
    ASSERT_EQ(defaults->tree->model()->rowCount(), 67);
    // Row 4 is the first one after the four EQ rows. Its text is kept to show later that the
    // change did not spill over to it.
    const QString filterText = defaults->tree->model()->index(4, 1).data().toString();
    RvoClickListRow(*defaults, 1);
    ASSERT_EQ(defaults->controller->GetSelectedCount(), 1u);
    // Sets parameter 0 to 0 while one row is selected; the loop below then expects it in four
    // plug-ins.
    RvoSet(*defaults, QStringLiteral("ChannelDefaults"), 0, 0);
    for (std::uint32_t i = 1; i <= 4; ++i) {
      // The EQ plug-ins have the IDs 0x0A01 to 0x0A04. The pointer is asserted first because the
      // mixer has such an object only once a value of its own has been set.
      ASSERT_NE(RvoOwn(form, 0x0A00 + i), nullptr) << "EQ " << i;
      EXPECT_EQ(RvoOwn(form, 0x0A00 + i)->GetParm(0), 0) << i;
    }
    QAbstractItemModel* rows = defaults->tree->model();
    for (int row = 0; row < 4; ++row)
      EXPECT_NE(rows->index(row, 1).data().toString().toStdWString(), kRvoDeviceDefaults) << "EQ row " << row;
    EXPECT_EQ(rows->index(4, 1).data().toString(), filterText) << "the row after the EQ rows keeps its text";

    // The four EQ rows, "Reset".
    RvoClickListRow(*defaults, 0);
    // Shift extends the selection from row 0 to row 3, which gives the four rows counted next.
    RvoClickListRow(*defaults, 3, Qt::ShiftModifier);
    ASSERT_EQ(defaults->controller->GetSelectedCount(), 4u);
    QPushButton* reset = RvoButton(*defaults, QStringLiteral("Reset"));
    ASSERT_NE(reset, nullptr) << "the Reset button";
    ASSERT_TRUE(reset->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);
    QrbTest::Pump();
    // Reset removes the mixer's own plug-ins instead of writing default values into them, so the
    // lookup has to give null.
    for (std::uint32_t i = 1; i <= 4; ++i) EXPECT_EQ(RvoOwn(form, 0x0A00 + i), nullptr) << "reset EQ " << i;
    rows = defaults->tree->model();
    for (int row = 0; row < 4; ++row)
      EXPECT_EQ(rows->index(row, 1).data().toString().toStdWString(), kRvoDeviceDefaults) << "EQ row " << row;
    EXPECT_EQ(defaults->controller->GetSelectedCount(), 4u) << "the rows stay selected";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-dspparams-reset.png")));
    // One key press brings four plug-ins back, so the reset of several rows must be recorded as a
    // single undo step.
    RvoCtrlZ(form, defaults->tree);
    for (std::uint32_t i = 1; i <= 4; ++i) EXPECT_NE(RvoOwn(form, 0x0A00 + i), nullptr) << "Ctrl+Z, EQ " << i;

    // "Automix": groups 1 and 3.
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* automix = RvoShowTab(*frame, Qrbobjedit::kCtrlTypeAutoMixGroup);
    ASSERT_TRUE(automix && automix->controller);
    ASSERT_EQ(automix->tree->model()->rowCount(), 3);
    ASSERT_NE(RvoGroupPlugin(form, 1), nullptr);
    const std::int32_t firstHold = RvoGroupPlugin(form, 0)->GetParm(1);
    const std::int32_t secondHold = RvoGroupPlugin(form, 1)->GetParm(1);
    // Picks a value the first group does not have yet: 37, or 38 if it already holds 37. A set
    // that did nothing would therefore be noticed there.
    const std::int32_t hold = firstHold == 37 ? 38 : 37;
    RvoClickListRow(*automix, 0);
    // Ctrl adds the third row and leaves out the second, so the selection has a gap that the
    // change must respect.
    RvoClickListRow(*automix, 2, Qt::ControlModifier);
    ASSERT_EQ(automix->controller->GetSelectedCount(), 2u);
    RvoSet(*automix, QStringLiteral("Automix"), 1, hold);
    EXPECT_EQ(RvoGroupPlugin(form, 0)->GetParm(1), hold);
    EXPECT_EQ(RvoGroupPlugin(form, 2)->GetParm(1), hold);
    EXPECT_EQ(RvoGroupPlugin(form, 1)->GetParm(1), secondHold) << "the group not selected";
    RvoCtrlZ(form, automix->tree);
    EXPECT_EQ(RvoGroupPlugin(form, 0)->GetParm(1), firstHold) << "Ctrl+Z";
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    // The page is fetched by kind without clicking its tab. RvoSet asserts that the set button is
    // visible, so the tab must still be showing after the undo.
    automix = frame->PageOfKind(Qrbobjedit::kCtrlTypeAutoMixGroup);
    ASSERT_TRUE(automix && automix->controller);
    // The plain click first reduces any remaining selection to row 0. Ctrl toggles a row, so
    // without that click a still selected row 2 would be switched off.
    RvoClickListRow(*automix, 0);
    RvoClickListRow(*automix, 2, Qt::ControlModifier);
    ASSERT_EQ(automix->controller->GetSelectedCount(), 2u);
    RvoSet(*automix, QStringLiteral("Automix"), 1, hold);
    EXPECT_EQ(RvoGroupPlugin(form, 2)->GetParm(1), hold);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-dspparams-automix.png")));

    RvoSaveAndReopen(form, dialogs, file);
    ASSERT_NE(RvoMixer(form), nullptr);
    // These plug-ins were removed by Reset and restored by Ctrl+Z before saving, so this also
    // shows that restored objects are written to the file.
    for (std::uint32_t i = 1; i <= 4; ++i) {
      ASSERT_NE(RvoOwn(form, 0x0A00 + i), nullptr) << "reopened EQ " << i;
      EXPECT_EQ(RvoOwn(form, 0x0A00 + i)->GetParm(0), 0) << i;
    }
    ASSERT_NE(RvoGroupPlugin(form, 2), nullptr);
    EXPECT_EQ(RvoGroupPlugin(form, 0)->GetParm(1), hold);
    // The hold values are plain numbers copied before the reopen, so they can be compared with the
    // newly loaded groups.
    EXPECT_EQ(RvoGroupPlugin(form, 1)->GetParm(1), secondHold);
    EXPECT_EQ(RvoGroupPlugin(form, 2)->GetParm(1), hold);
    RvoNoErrors(log, boxes);
  });
  EXPECT_EQ(exitCode, 0);
}
