// The program's own list pages of the level detects and the pot controls, as a user reaches them
// from the project tree: a detect added through the model and a pot control with its page's
// "Add" button, the detect's mode chosen and undone, the pot control's editors below its list and
// its knob turned and undone. A mixer's timers on a list page of the test's own (the mixer's
// row shows the mixer's properties until the program has a mixer frame): a timer's preset time
// typed, undone and typed again; saved, reopened and shown again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "support/ListPageTabs.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "support/LogCapture.h"

namespace logiclistpages {

Mpd_ns::IMPProject* ActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

Mpd_ns::IBaseDevice* FirstDevice() {
  Mpd_ns::IMPProject* project = ActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Mpd_ns::TMPObjectVec* LevelDetects() {
  Mpd_ns::IBaseDevice* device = FirstDevice();
  return device && device->GetLogic() ? dynamic_cast<Mpd_ns::TMPObjectVec*>(device->GetLogic()->GetLevelDetects())
                                      : nullptr;
}

Mpd_ns::TMPObjectVec* PotControls() {
  Mpd_ns::IBaseDevice* device = FirstDevice();
  return device && device->GetLogic() ? dynamic_cast<Mpd_ns::TMPObjectVec*>(device->GetLogic()->GetPotControls())
                                      : nullptr;
}

Mpd_ns::TMPObjectVec* Timers() {
  Mpd_ns::IBaseDevice* device = FirstDevice();
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  auto* mixer = mixers && mixers->Size() ? dynamic_cast<Mpd_ns::IVirtualMixer*>(mixers->GetByIndex(0)) : nullptr;
  return mixer ? dynamic_cast<Mpd_ns::TMPObjectVec*>(mixer->GetTimers()) : nullptr;
}

// The timers of the mixer shown, or of the mixer that holds the object shown.
Bo_ns::IBlockObject* MixerTimersOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at))
      return mixer->GetTimers() ? mixer->GetTimers()->GetBlockObject() : nullptr;
  return nullptr;
}

// The mixer's row as a list page of its timers with the timer's editors below.
void RegisterTimersPage() {
  Mixplan::TListPageDef timers;
  timers.caption = L"Timers";
  timers.name = L"TimerList";
  timers.controllerKind = Qrbobjedit::kCtrlTypePropManVec;
  timers.columns = {{L"Label", 290}};
  timers.contextOf = &MixerTimersOf;
  timers.guiDefName = L"GUI_TIMER_LOGIC";
  Mixplan::RegisterListPage(L"TVirtualMixerFrm", std::move(timers));
}

Bo_ns::IQRBPropertyManager* FirstOf(Mpd_ns::TMPObjectVec* objects) {
  return objects && objects->Size() ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(objects->GetByIndex(0)) : nullptr;
}

QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = FindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// The program's frame of the tree row with the caption, after a click on the row.
Mixplan::TListPagesFrm* OpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// A click on the page's list row.
void ClickListRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

QPushButton* ButtonOf(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  for (QPushButton* button : page.buttons)
    if (button->text().remove(QLatin1Char('&')) == caption) return button;
  QStringList captions;
  for (QPushButton* button : page.buttons) captions << button->text();
  ADD_FAILURE() << "no \"" << caption.toStdString() << "\" among: " << captions.join(QStringLiteral(", ")).toStdString()
                << (page.controller ? "" : " (no controller)");
  return nullptr;
}

template <class T>
T* Named(QWidget* frame, const char* name, const QString& text) {
  for (T* control : frame->findChildren<T*>(QString::fromLatin1(name)))
    if (control->isVisibleTo(frame) && control->text().trimmed() == text) return control;
  return nullptr;
}

// The visible time field of the frame's editors.
Qrbobjedit::TQRBEditField* TimeField(QWidget* frame) {
  for (auto* field : frame->findChildren<Qrbobjedit::TQRBEditField*>(QStringLiteral("EditorTimeEdit")))
    if (field->isVisibleTo(frame)) return field;
  return nullptr;
}

std::string EditorsNotFound(QWidget* frame) {
  std::string missing;
  for (QLabel* label : frame->findChildren<QLabel*>())
    if (label->text().contains(QStringLiteral("NOT found"))) missing += label->text().toStdString() + "\n";
  return missing;
}

void SaveGrab(QWidget& window, const char* name) {
  EXPECT_TRUE(window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

void TypeTime(QLineEdit* edit, const char* text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  QrbTest::Pump();
}

TEST(MixplanLogicListPages, DetectsPotControlsAndTimersAreEditedOnTheProgramsOwnPagesUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("pages.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    RegisterTimersPage();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(LevelDetects() && PotControls() && Timers());
    ASSERT_EQ(LevelDetects()->Size(), 0u);
    ASSERT_NE(FirstOf(Timers()), nullptr);
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Bo_ns::IUndoManager* undo = ActiveProject()->GetUndoManager();

    // The level detects: one added, its mode chosen below the list and undone.
    undo->BeginEdit();
    undo->SaveObject(LevelDetects(), L"Insert", L"", L"");
    LevelDetects()->InsertNew(-1);
    undo->EndEdit(L"Add level detect");
    ASSERT_EQ(LevelDetects()->Size(), 1u);
    Bo_ns::IQRBPropertyManager* detect = FirstOf(LevelDetects());
    Mixplan::TListPagesFrm* detects = OpenRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    ASSERT_EQ(detects->PageCount(), 1u);
    ASSERT_EQ(detects->Page(0).tree->model()->rowCount(), 1);
    ClickListRow(detects->Page(0), 0);
    EXPECT_EQ(detect->GetPropertyUInt32(L"Mode"), 0u);
    QRadioButton* silence = Named<QRadioButton>(detects, "EditorRadioButton", QStringLiteral("Silence"));
    ASSERT_NE(silence, nullptr) << "the detect's editors below its list";
    Bo_ns::IUndoStep* beforeMode = undo->GetLastStep();
    QTest::mouseClick(silence, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(detect->GetPropertyUInt32(L"Mode"), 1u);
    EXPECT_NE(undo->GetLastStep(), beforeMode);
    SaveGrab(form, "mixplan-pages-leveldetects");
    QTest::keyClick(silence, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(detect->GetPropertyUInt32(L"Mode"), 0u);
    EXPECT_EQ(undo->GetLastStep(), beforeMode);
    silence = Named<QRadioButton>(detects, "EditorRadioButton", QStringLiteral("Silence"));
    ASSERT_NE(silence, nullptr);
    QTest::mouseClick(silence, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(detect->GetPropertyUInt32(L"Mode"), 1u);

    // The pot controls: one added, its editors below the list.
    Mixplan::TListPagesFrm* pots = OpenRow(form, QStringLiteral("Potentiometer Control"));
    ASSERT_NE(pots, nullptr);
    QPushButton* add = ButtonOf(pots->Page(0), QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    const std::uint32_t potsBefore = PotControls()->Size();
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(PotControls()->Size(), potsBefore + 1);
    ClickListRow(pots->Page(0), 0);
    auto* blend = pots->findChild<QWidget*>(QStringLiteral("EditorRadioGroup"));
    ASSERT_NE(blend, nullptr);
    // The blend modes read as words, not as the database's names of their values.
    QStringList modes;
    for (QRadioButton* mode : blend->findChildren<QRadioButton*>(QStringLiteral("EditorRadioEntry"))) modes << mode->text();
    EXPECT_EQ(modes, (QStringList{QStringLiteral("Linear"), QStringLiteral("Smooth"), QStringLiteral("Step")}));
    auto* knob = pots->findChild<Qrbpotctrl::TQRBPotCtrl*>(QStringLiteral("EditorPot"));
    ASSERT_NE(knob, nullptr);
    EXPECT_TRUE(knob->isVisibleTo(pots));
    // A turn of the knob is one step; its undo leaves the list as it was.
    Bo_ns::IQRBPropertyManager* pot = FirstOf(PotControls());
    const std::int32_t level = pot->GetPropertyInt32(L"TargetLevel");
    knob->setFocus();
    QTest::keyClick(knob, Qt::Key_Up);
    QrbTest::Pump();
    EXPECT_EQ(pot->GetPropertyInt32(L"TargetLevel"), level + 1);
    QTest::keyClick(knob, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(pot->GetPropertyInt32(L"TargetLevel"), level);
    EXPECT_EQ(pots->Page(0).tree->model()->rowCount(), static_cast<int>(PotControls()->Size()));
    SaveGrab(form, "mixplan-pages-potcontrols");

    // The mixer's timers (the test's page): the first one's preset time typed, undone, typed
    // again.
    Mixplan::TListPagesFrm* mixer = OpenRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(mixer, nullptr);
    Mixplan::TListPagesFrm::TPage* timersPage = QrbTest::PageCaptioned(*mixer, L"Timers");
    ASSERT_NE(timersPage, nullptr) << "the test's page on the mixer's row";
    ClickListRow(*timersPage, 0);
    Bo_ns::IQRBPropertyManager* timer = FirstOf(Timers());
    auto* time = TimeField(mixer);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), QStringLiteral("0:00:00"));
    TypeTime(time, "1:30");
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), 5400);
    EXPECT_EQ(time->text(), QStringLiteral("1:30:00"));
    SaveGrab(form, "mixplan-pages-timers");
    QTest::keyClick(time, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), 0);
    // The undo reads the timer again; its row is chosen again.
    EXPECT_EQ(timersPage->tree->model()->rowCount(), static_cast<int>(Timers()->Size()))
        << "the list shows the timers again";
    ClickListRow(*timersPage, 0);
    time = TimeField(mixer);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), QStringLiteral("0:00:00"));
    TypeTime(time, "1:30");
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), 5400);
    for (QWidget* frame : {static_cast<QWidget*>(detects), static_cast<QWidget*>(pots), static_cast<QWidget*>(mixer)})
      EXPECT_EQ(EditorsNotFound(frame), "");

    // Saved, reopened, all shown.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    for (int i = 0; i < 100 && !FirstOf(LevelDetects()); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(FirstOf(LevelDetects()), nullptr);
    EXPECT_EQ(FirstOf(LevelDetects())->GetPropertyUInt32(L"Mode"), 1u);
    EXPECT_EQ(FirstOf(Timers())->GetPropertyInt32(L"PresetTime"), 5400);
    detects = OpenRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    ClickListRow(detects->Page(0), 0);
    silence = Named<QRadioButton>(detects, "EditorRadioButton", QStringLiteral("Silence"));
    ASSERT_NE(silence, nullptr);
    EXPECT_TRUE(silence->isChecked());
    mixer = OpenRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(mixer, nullptr);
    timersPage = QrbTest::PageCaptioned(*mixer, L"Timers");
    ASSERT_NE(timersPage, nullptr);
    ClickListRow(*timersPage, 0);
    time = TimeField(mixer);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), QStringLiteral("1:30:00"));
  });
  // The program makes no mixer frame: the later cases of this process see none.
  Mixplan::RegisterFrameClass(L"TVirtualMixerFrm", Mixplan::TFrameFactory{});
  EXPECT_EQ(exitCode, 0);
  for (const wchar_t* type : {L"RadioButton", L"RadioGroup", L"Potentiometer", L"TimeStr"})
    EXPECT_FALSE(log.Contains(std::wstring(L"EditorType-\"") + type + L"\" NOT found")) << Platform::ToUtf8(type);
}

}  // namespace logiclistpages
