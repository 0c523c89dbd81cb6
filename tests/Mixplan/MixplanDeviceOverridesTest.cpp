// The override values of a device in the running program, on a saved project of a sample
// device: outside the developer mode the device's row shows no "OVERRIDES" page; in
// the developer mode the row shows the device's own page and the "OVERRIDES" tab, where "Add"
// adds an override; the editors below the list give it its label and value, the value is taken
// back with Ctrl+Z and set again; saved and opened again, the override is there. The grabbed
// window is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBUtil/IQRBApp.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

// Looks the first device up afresh on each call, since opening another project replaces the
// objects behind it. Null means that no project is active or that no device stands at index 0; the
// wait after "FileOpen" polls for exactly this.
Mpd_ns::IBaseDevice* DovDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Null only when DovDevice finds no device or the device gives no list, so an empty list still
// comes back as a list with size 0. The tests assert on null before they read the size.
Bo_ns::IBOBaseVector* DovOverrides(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DovDevice(form);
  return device ? static_cast<Bo_ns::IBOBaseVector*>(device->GetOverrideValues()) : nullptr;
}

// The index is checked against the size before the lookup, so an index past the end gives null, as
// does an entry that is not an override value.
Bo_ns::IQRBPropertyManager* DovOverride(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* values = DovOverrides(form);
  auto* value = values && index < values->Size() ? dynamic_cast<Mpd_ns::IOverrideValue*>(values->GetByIndex(index)) : nullptr;
  return value ? value->AsMPO()->AsPM() : nullptr;
}

// Reads the property from the project data, not from the widgets, so a check on it proves that an
// edit reached the object. A missing override reads "(none)", which a failed comparison shows
// apart from an empty property.
std::wstring DovText(TMPMainForm& form, std::uint32_t index, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* pm = DovOverride(form, index);
  return pm ? pm->GetPropertyText(name, nullptr, L"") : std::wstring(L"(none)");
}

void DovClickRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  // A failed assertion leaves only this helper; the calling test records the failure but goes on.
  ASSERT_TRUE(row.isValid());
  // visualRect is in viewport coordinates, so the row has to be scrolled into view, and the
  // scrolling processed, before its centre can be clicked.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
}

// The control of a class and name in the page's editors whose caption reads so; null when none
// shows.
template <class T>
T* DovEditor(Mixplan::TListPagesFrm::TPage& page, const QString& caption, const char* name) {
  // A page without editors, or whose host holds no widget yet, counts as no match, so callers
  // assert on the result before typing.
  QScrollArea* host = page.editors ? page.editors->GetHostFrame() : nullptr;
  if (!host || !host->widget()) return nullptr;
  for (T* control : host->widget()->findChildren<T*>(QString::fromLatin1(name))) {
    // Visibility is taken relative to the host, so editors hidden for the current selection are
    // passed over even though they still exist as children.
    if (!control->isVisibleTo(host->widget()) || !control->parentWidget()) continue;
    QWidget* panel = control->parentWidget();
    // The caption is matched through a label within the control's own parent, which is what tells
    // apart several controls of the same class and object name.
    for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
      if (label->text() == caption) return control;
  }
  return nullptr;
}

// Types the text over the field's own and commits it with Return.
void DovType(QLineEdit* field, const char* text) {
  // The click gives the field the focus, and with all its text selected the first key replaces the
  // old value instead of adding to it. The field must not be null.
  QTest::mouseClick(field, Qt::LeftButton);
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
  QrbTest::Pump();
}

// The device's row clicked after the project's own row, so that its frame is looked up again.
void DovOpenDevice(TMPMainForm& form) {
  Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
  DovClickRow(form, model.index(0, 0));
  DovClickRow(form, QrbTest::TreeDeviceIndex(model, 0));
}

}  // namespace

// Outside the developer mode a frame leaves out the pages made only in it, and the links of the
// pages it makes count among those; a frame class of such pages alone shows none.
TEST(MixplanDeviceOverrides, PagesOfTheDeveloperModeAreLeftOutOutsideItTheirLinksDropped) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  // The expectations below hold only in mode 0; no running program at all is accepted as well.
  ASSERT_TRUE(app == nullptr || app->GetQRBMode() == 0u);
  // Builds a page definition whose master and links are given as page numbers in order of
  // registration, with -1 for no master. The other link values are the same throughout, because
  // only the page numbers are compared.
  auto page = [](const wchar_t* name, bool developerOnly, std::int32_t master, std::vector<std::int32_t> follows) {
    Mixplan::TListPageDef def;
    def.caption = name;
    def.name = name;
    def.developerOnly = developerOnly;
    def.contextMasterPage = master;
    for (std::int32_t at : follows) def.follows.push_back({at, 1u, {1u}});
    return def;
  };
  // Registration order numbers the pages A 0, B 1, C 2 and D 3. B is the only developer page, so C
  // and D both hold references that must be dropped or renumbered.
  Mixplan::RegisterListPage(L"TDovMixedFrm", page(L"A", false, -1, {}));
  Mixplan::RegisterListPage(L"TDovMixedFrm", page(L"B", true, 0, {}));
  Mixplan::RegisterListPage(L"TDovMixedFrm", page(L"C", false, 0, {1}));
  Mixplan::RegisterListPage(L"TDovMixedFrm", page(L"D", false, 1, {2, 0}));
  const std::vector<Mixplan::TListPageDef> made = Mixplan::ListPagesMade(L"TDovMixedFrm");
  ASSERT_EQ(made.size(), 3u);
  struct Expected {
    const wchar_t* name;
    std::int32_t master;
    std::vector<std::int32_t> follows;
  };
  // With B left out, C moves from 2 to 1 and D from 3 to 2. C keeps master 0 but loses its link to
  // B. D loses its master B, giving -1, and its links {2, 0} become {1, 0}, still in their order.
  const Expected expected[] = {{L"A", -1, {}}, {L"C", 0, {}}, {L"D", -1, {1, 0}}};
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].name, expected[i].name) << i;
    EXPECT_EQ(made[i].contextMasterPage, expected[i].master) << i;
    std::vector<std::int32_t> follows;
    for (const Mixplan::TListPageFollow& follow : made[i].follows) follows.push_back(follow.page);
    EXPECT_EQ(follows, expected[i].follows) << i;
  }
  EXPECT_TRUE(Mixplan::ListPagesShown(L"TDovMixedFrm"));
  Mixplan::RegisterListPage(L"TDovDeveloperFrm", page(L"E", true, -1, {}));
  EXPECT_FALSE(Mixplan::ListPagesShown(L"TDovDeveloperFrm"));
  EXPECT_TRUE(Mixplan::ListPagesMade(L"TDovDeveloperFrm").empty());
  // A class name with no registered page counts as shown, unlike a class whose registered pages
  // are all left out.
  EXPECT_TRUE(Mixplan::ListPagesShown(L"TDovNoPagesFrm")) << "a frame of its own";
}

TEST(MixplanDeviceOverrides, ShownOnlyInTheDeveloperModeAddedNamedValueUndoneSavedAndReopened) {
  // These helpers stand outside the lambda, which uses them by reference, so they live until the
  // program run has ended.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("overrides.qp9").string());
  // The steps run inside the program with its main form. An assertion that fails in the lambda
  // ends only the lambda, and the exit code is still checked afterwards.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    // The project was built directly through the project manager, so the tree is refreshed before
    // any row is clicked.
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The file name is queued before the action is triggered, so that it is ready when the dialog
    // asks for it.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("overrides.qp9")));
    ASSERT_NE(DovOverrides(form), nullptr);
    // Counting from what the sample already has keeps the test independent of that number: with 2
    // overrides before, the added one is index 2 and the size becomes 3.
    const std::uint32_t before = DovOverrides(form)->Size();

    // Outside the developer mode: the device frame without a list frame, no "OVERRIDES".
    ASSERT_EQ(form.App()->GetQRBMode(), 0u);
    DovOpenDevice(form);
    auto* frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    // Either outcome passes: no list frame at all, or a list frame without the overrides page.
    EXPECT_TRUE(frame == nullptr || frame->PageOfKind(Qrbobjedit::kCtrlTypeOverrides) == nullptr);
    EXPECT_EQ(QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("OVERRIDES"), Qrbobjedit::kCtrlTypeOverrides),
              nullptr);
    EXPECT_NE(dynamic_cast<Mixplan::TDeviceFrm*>(form.GetActiveFrame()), nullptr) << "the device's row shows its frame";

    // In the developer mode: the device's own page and the "OVERRIDES" tab.
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    // The row is opened again after the mode change, and the frame pointer fetched anew, because
    // the earlier frame was chosen for the other mode.
    DovOpenDevice(form);
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "the device's row shows its pages";
    Mixplan::TListPagesFrm::TPage* own = frame->PageOfKind(Qrbobjedit::kCtrlTypeDevice);
    ASSERT_TRUE(own && own->controller) << "the device's own page stays";
    EXPECT_EQ(own->controller->GetElementCount(nullptr, false, false), 1u);
    // The "OVERRIDES" tab shows the overrides frame.
    Mixplan::TListPagesFrm::TPage* overrides =
        QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("OVERRIDES"), Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(overrides && overrides->controller);
    EXPECT_EQ(overrides->controller->GetCaption(), L"Overrides");

    // "Add".
    auto* add = overrides->widget->findChild<QPushButton*>(QStringLiteral("DetectAddButton"));
    ASSERT_NE(add, nullptr);
    // Brings the button's state up to date before it is checked, rather than relying on a later
    // update.
    overrides->binder->Update();
    ASSERT_TRUE(add->isVisible() && add->isEnabled());
    EXPECT_EQ(add->text(), QStringLiteral("Add"));
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    // The project data and the list are checked separately, since the click must change both.
    ASSERT_EQ(DovOverrides(form)->Size(), before + 1);
    EXPECT_EQ(overrides->tree->model()->rowCount(), static_cast<int>(before + 1));
    // The new override is expected in the last row; selecting it is what gives the editors below
    // something to edit.
    const QModelIndex added = overrides->tree->model()->index(static_cast<int>(before), 0);
    QTest::mouseClick(overrides->tree->viewport(), Qt::LeftButton, {}, overrides->tree->visualRect(added).center());
    QrbTest::Pump();
    ASSERT_EQ(overrides->controller->GetSelectedCount(), 1u);

    // The editors below the list: the label names the limit, its standard value shows in the
    // list, the override is typed and taken back with Ctrl+Z.
    auto* label = DovEditor<QLineEdit>(*overrides, QStringLiteral("Label"), "EditorLineEdit");
    auto* value = DovEditor<QLineEdit>(*overrides, QStringLiteral("Override"), "EditorNumberEdit");
    ASSERT_NE(label, nullptr) << "the override's label editor";
    ASSERT_NE(value, nullptr) << "the override's value editor";
    DovType(label, "RESOURCE.MAX_INPUTPOOLS");
    EXPECT_EQ(DovText(form, before, L"Label"), L"RESOURCE.MAX_INPUTPOOLS");
    // Read after the label is set, because the base value belongs to the limit that the label
    // names. It must differ from the number that marks a missing base value.
    const std::wstring baseValue = DovText(form, before, L"BaseValue");
    EXPECT_NE(baseValue, std::to_wstring(Mpd_ns::kOverrideNoBaseValue)) << "the sample defines the limit";
    // Taken after the label edit, so it is the state that a single undo of the value must restore.
    const std::wstring valueBefore = DovText(form, before, L"Value");
    // Looked up again because committing the label may have changed the editors shown.
    value = DovEditor<QLineEdit>(*overrides, QStringLiteral("Override"), "EditorNumberEdit");
    ASSERT_NE(value, nullptr);
    DovType(value, "3");
    ASSERT_EQ(DovText(form, before, L"Value"), L"3");
    // The focus is moved from the line edit to the list so that Ctrl+Z reaches the program's undo;
    // a focused QLineEdit would take the key for its own text undo.
    QApplication::setActiveWindow(&form);
    overrides->tree->setFocus();
    QTest::keyClick(overrides->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(DovText(form, before, L"Value"), valueBefore) << "Ctrl+Z took the value back";
    // Together with the size check, this shows that one Ctrl+Z takes back the last edit alone, not
    // the label or the adding.
    EXPECT_EQ(DovText(form, before, L"Label"), L"RESOURCE.MAX_INPUTPOOLS") << "the label stays";
    EXPECT_EQ(DovOverrides(form)->Size(), before + 1) << "the override stays";
    value = DovEditor<QLineEdit>(*overrides, QStringLiteral("Override"), "EditorNumberEdit");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text().toStdWString(), valueBefore) << "the editor shows the value taken back";
    // A negative number must be accepted as typed; the 3 set after it is the value that is saved
    // and expected from here on.
    DovType(value, "-2");
    ASSERT_EQ(DovText(form, before, L"Value"), L"-2");
    DovType(value, "3");
    ASSERT_EQ(DovText(form, before, L"Value"), L"3");
    QrbTest::Pump();
    overrides = QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("OVERRIDES"), Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(overrides && overrides->controller);
    overrides->controller->UpdateGUI(true);
    QrbTest::Pump();
    // In the list, column 1 holds the label, 2 the base value and 3 the override. The base value
    // must stay as it was read before the override was typed.
    const QModelIndex shown = overrides->tree->model()->index(static_cast<int>(before), 1);
    EXPECT_EQ(shown.data().toString(), QStringLiteral("RESOURCE.MAX_INPUTPOOLS"));
    EXPECT_EQ(shown.siblingAtColumn(2).data().toString().toStdWString(), baseValue);
    EXPECT_EQ(shown.siblingAtColumn(3).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-overrides.png")));

    // Saved and opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project takes the place of the saved one, so that the values checked later come from
    // the file and not from objects still in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Opening may finish after the action returns, so events are processed for up to 100 rounds,
    // ending as soon as a device is there.
    for (int i = 0; i < 100 && !DovDevice(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(DovDevice(form), nullptr);
    ASSERT_EQ(DovOverrides(form)->Size(), before + 1);
    EXPECT_EQ(DovText(form, before, L"Label"), L"RESOURCE.MAX_INPUTPOOLS");
    EXPECT_EQ(DovText(form, before, L"Value"), L"3");
    DovOpenDevice(form);
    // The page is fetched again because the earlier pointers belong to the project that was
    // replaced.
    overrides = QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("OVERRIDES"), Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(overrides && overrides->controller);
    EXPECT_EQ(overrides->tree->model()->rowCount(), static_cast<int>(before + 1)) << "the reopened override";
    const QModelIndex reopened = overrides->tree->model()->index(static_cast<int>(before), 0);
    // The editors follow the selection, so the row is clicked before they are looked up.
    QTest::mouseClick(overrides->tree->viewport(), Qt::LeftButton, {}, overrides->tree->visualRect(reopened).center());
    QrbTest::Pump();
    label = DovEditor<QLineEdit>(*overrides, QStringLiteral("Label"), "EditorLineEdit");
    value = DovEditor<QLineEdit>(*overrides, QStringLiteral("Override"), "EditorNumberEdit");
    ASSERT_TRUE(label && value) << "the reopened override's editors";
    EXPECT_EQ(label->text(), QStringLiteral("RESOURCE.MAX_INPUTPOOLS"));
    EXPECT_EQ(value->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-overrides-reopened.png")));

    // The developer mode off again: the device's row shows its frame, no "OVERRIDES".
    ASSERT_TRUE(form.App()->SetQRBMode(0));
    DovOpenDevice(form);
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    EXPECT_TRUE(frame == nullptr || frame->PageOfKind(Qrbobjedit::kCtrlTypeOverrides) == nullptr);
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    // Covers the lines logged up to this point, before the program shuts down. The search is
    // case-sensitive: "Error" or "ERROR" anywhere in a line fails the test, while "error" passes.
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
