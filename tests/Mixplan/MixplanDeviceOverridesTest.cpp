// The override values of a device in the running program, on a saved project of a sample
// device: outside the developer mode the device's row shows its properties and no "OVERRIDES"
// page; in the developer mode the row shows the device's own page and the "OVERRIDES" tab, where
// "Add" adds an override, the name field names it, its value is set and taken back with Ctrl+Z,
// set again; saved and opened again, the override is there. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ObjectPropertiesView.h"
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
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

Mpd_ns::IBaseDevice* DovDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Bo_ns::IBOBaseVector* DovOverrides(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DovDevice(form);
  return device ? static_cast<Bo_ns::IBOBaseVector*>(device->GetOverrideValues()) : nullptr;
}

Bo_ns::IQRBPropertyManager* DovOverride(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* values = DovOverrides(form);
  auto* value = values && index < values->Size() ? dynamic_cast<Mpd_ns::IOverrideValue*>(values->GetByIndex(index)) : nullptr;
  return value ? value->AsMPO()->AsPM() : nullptr;
}

std::wstring DovText(TMPMainForm& form, std::uint32_t index, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* pm = DovOverride(form, index);
  return pm ? pm->GetPropertyText(name, nullptr, L"") : std::wstring(L"(none)");
}

void DovClickRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  ASSERT_TRUE(row.isValid());
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
}

// The device's row clicked after the project's own row, so that its frame is looked up again.
void DovOpenDevice(TMPMainForm& form) {
  Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
  DovClickRow(form, model.index(0, 0));
  DovClickRow(form, QrbTest::TreeDeviceIndex(model, 0));
}

}  // namespace

TEST(MixplanDeviceOverrides, ShownOnlyInTheDeveloperModeAddedNamedValueUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("overrides.qp9").string());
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
    ASSERT_TRUE(std::filesystem::exists(folders.File("overrides.qp9")));
    ASSERT_NE(DovOverrides(form), nullptr);
    const std::uint32_t before = DovOverrides(form)->Size();

    // Outside the developer mode: the device's properties, no list frame, no "OVERRIDES".
    ASSERT_EQ(form.App()->GetQRBMode(), 0u);
    DovOpenDevice(form);
    auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    EXPECT_TRUE(frame == nullptr || frame->PageOfKind(Qrbobjedit::kCtrlTypeOverrides) == nullptr);
    EXPECT_EQ(form.GetActiveFrame(), nullptr) << "the device's row keeps its properties";
    EXPECT_EQ(form.PropertiesView()->GetObject(), DovDevice(form)->AsMPO()->AsBO());
    EXPECT_TRUE(form.PropertiesView()->isVisible());

    // In the developer mode: the device's own page and the "OVERRIDES" tab.
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    DovOpenDevice(form);
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "the device's row shows its pages";
    Mixplan::TListPagesFrm::TPage* own = frame->PageOfKind(Qrbobjedit::kCtrlTypeDevice);
    ASSERT_TRUE(own && own->controller) << "the device's own page stays";
    EXPECT_EQ(own->controller->GetElementCount(nullptr, false, false), 1u);
    Mixplan::TListPagesFrm::TPage* overrides = frame->PageOfKind(Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(overrides && overrides->controller);
    ASSERT_NE(frame->Tabs(), nullptr);
    const int tab = QrbTest::TabOfPage(*frame, *overrides);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(frame->Tabs()->tabText(tab), QStringLiteral("OVERRIDES"));
    QTabBar* bar = frame->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QrbTest::Pump();
    ASSERT_EQ(frame->Tabs()->currentIndex(), tab);
    EXPECT_EQ(overrides->controller->GetCaption(), L"Overrides");

    // "Add".
    auto* add = overrides->widget->findChild<QPushButton*>(QStringLiteral("BtnECA_ADD"));
    ASSERT_NE(add, nullptr);
    overrides->binder->Update();
    ASSERT_TRUE(add->isVisible() && add->isEnabled());
    EXPECT_EQ(add->text(), QStringLiteral("Add"));
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(DovOverrides(form)->Size(), before + 1);
    EXPECT_EQ(overrides->tree->model()->rowCount(), static_cast<int>(before + 1));
    const QModelIndex added = overrides->tree->model()->index(static_cast<int>(before), 0);
    QTest::mouseClick(overrides->tree->viewport(), Qt::LeftButton, {}, overrides->tree->visualRect(added).center());
    QrbTest::Pump();
    ASSERT_EQ(overrides->controller->GetSelectedCount(), 1u);

    // Named in the name field, its value set in one step and taken back with Ctrl+Z.
    overrides->label->setFocus();
    overrides->label->selectAll();
    QTest::keyClicks(overrides->label, "RESOURCE.MAX_INPUTPOOLS");
    QTest::keyClick(overrides->label, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(DovText(form, before, L"Label"), L"RESOURCE.MAX_INPUTPOOLS");
    Bo_ns::IUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    const std::wstring valueBefore = DovText(form, before, L"Value");
    {
      Bo_ns::IQRBPropertyManager* pm = DovOverride(form, before);
      ASSERT_NE(pm, nullptr);
      undo->BeginEdit();
      undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(pm), L"Set", L"Value", L"");
      pm->SetPropertyInt32(L"Value", 3);
      undo->EndEdit(L"Set override value");
    }
    QrbTest::Pump();
    ASSERT_EQ(DovText(form, before, L"Value"), L"3");
    QApplication::setActiveWindow(&form);
    overrides->tree->setFocus();
    QTest::keyClick(overrides->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(DovText(form, before, L"Value"), valueBefore) << "Ctrl+Z took the value back";
    EXPECT_EQ(DovOverrides(form)->Size(), before + 1) << "the override stays";
    {
      Bo_ns::IQRBPropertyManager* pm = DovOverride(form, before);
      ASSERT_NE(pm, nullptr);
      undo->BeginEdit();
      undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(pm), L"Set", L"Value", L"");
      pm->SetPropertyInt32(L"Value", 3);
      undo->EndEdit(L"Set override value");
    }
    QrbTest::Pump();
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    overrides = frame->PageOfKind(Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(overrides && overrides->controller);
    overrides->controller->UpdateGUI(true);
    QrbTest::Pump();
    const QModelIndex shown = overrides->tree->model()->index(static_cast<int>(before), 1);
    EXPECT_EQ(shown.data().toString(), QStringLiteral("RESOURCE.MAX_INPUTPOOLS"));
    EXPECT_EQ(shown.siblingAtColumn(3).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-overrides.png")));

    // Saved and opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    for (int i = 0; i < 100 && !DovDevice(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(DovDevice(form), nullptr);
    ASSERT_EQ(DovOverrides(form)->Size(), before + 1);
    EXPECT_EQ(DovText(form, before, L"Label"), L"RESOURCE.MAX_INPUTPOOLS");
    EXPECT_EQ(DovText(form, before, L"Value"), L"3");
    DovOpenDevice(form);
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    overrides = frame->PageOfKind(Qrbobjedit::kCtrlTypeOverrides);
    ASSERT_TRUE(overrides && overrides->controller);
    EXPECT_EQ(overrides->tree->model()->rowCount(), static_cast<int>(before + 1)) << "the reopened override";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-overrides-reopened.png")));

    // The developer mode off again: the device's row shows its properties, no "OVERRIDES".
    ASSERT_TRUE(form.App()->SetQRBMode(0));
    DovOpenDevice(form);
    EXPECT_EQ(form.GetActiveFrame(), nullptr);
    EXPECT_EQ(form.PropertiesView()->GetObject(), DovDevice(form)->AsMPO()->AsBO());
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
