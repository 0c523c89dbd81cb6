// The radio, knob and time editors in the running program, as a user reaches them from the
// project tree: the "Level Detects" and "Potentiometer Control" rows and the mixer's row show
// frames of this test's own (a list over the device's objects and an editor container on its
// selection); the level detect's mode is chosen and undone, the pot control's blend mode and
// target level are set by a click and by keys, the mixer timer's preset time is typed; saved,
// reopened and shown again. The bit field over a snapshot's mixers and over two level detects.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditBitfield.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditRadio.h"
#include "Mixplan/QRBEditTimeStr.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "support/LogCapture.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "EditorFixtures.h"
#include "services/EditorContainerProvider.h"

namespace choiceeditors {

// Asked afresh on each call, because the file commands in the first test can leave another project
// active. Without a main form the result is null, and the lookups built on it pass that null on.
Mpd_ns::IMPProject* ActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// Null when there is no project, or when the entry at index 0 is not a device.
Mpd_ns::IBaseDevice* FirstDevice() {
  Mpd_ns::IMPProject* project = ActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Handed to the list frame as a function, not called once for its result, so the frame gets the
// vector of whichever project is active when a row is opened.
Bo_ns::IBOBaseVector* LevelDetects() {
  Mpd_ns::IBaseDevice* device = FirstDevice();
  return device && device->GetLogic() ? device->GetLogic()->GetLevelDetects() : nullptr;
}

Bo_ns::IBOBaseVector* PotControls() {
  Mpd_ns::IBaseDevice* device = FirstDevice();
  return device && device->GetLogic() ? device->GetLogic()->GetPotControls() : nullptr;
}

// Takes the timers of the first mixer only. The size is checked before index 0 is read, so a
// device without mixers gives null.
Bo_ns::IBOBaseVector* Timers() {
  Mpd_ns::IBaseDevice* device = FirstDevice();
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  auto* mixer = mixers && mixers->Size() ? dynamic_cast<Mpd_ns::IVirtualMixer*>(mixers->GetByIndex(0)) : nullptr;
  return mixer ? mixer->GetTimers() : nullptr;
}

// The interface is cast to the concrete vector to reach its size and entries. Null, an empty
// vector and a first object without properties all give null, which the wait after File Open uses
// as its sign that loading is not done.
Bo_ns::IQRBPropertyManager* FirstOf(Bo_ns::IBOBaseVector* vector) {
  auto* objects = dynamic_cast<Mpd_ns::TMPObjectVec*>(vector);
  return objects && objects->Size() ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(objects->GetByIndex(0)) : nullptr;
}

// A list over the objects of one vector of the first device and the editors of its selection.
class TListEditorsFrm : public Mixplan::TBaseFrame {
 public:
  // The vector arrives as a function and is not called here. The list is a member built before
  // this body runs, so the editor container can be given its address.
  TListEditorsFrm(QWidget* owner, std::function<Bo_ns::IBOBaseVector*()> vector, const wchar_t* guiDef)
      : TBaseFrame(owner), vector_(std::move(vector)), list(GetECContainer(), nullptr) {
    auto* layout = new QVBoxLayout(this);
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    // Without an application object the container gets a null provider.
    editors = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
        Qrbobjedit::kCtrlTypePropManVec, this, &list, app ? app->GetEditorContainerProvider() : nullptr);
    // The definition is named while the container is still inactive; SelectObject activates it
    // later.
    editors->SetGUIDefName(guiDef);
    // A container may have no host frame, in which case nothing is added to the layout.
    if (editors->GetHostFrame()) layout->addWidget(editors->GetHostFrame());
  }
  // The editors hold a pointer to the list, so they are destroyed before the list's edit mode is
  // switched off and before the list itself goes.
  ~TListEditorsFrm() override {
    editors.reset();
    list.SetEditMode(Qrbobjedit::cmOff);
  }
  // The object passed in is ignored; the frame shows its own vector and selects the first entry.
  // Undo manager, edit mode and context are set in this order, so the objects arrive in a list
  // that can already edit them and record the change. The editors come last because they read the
  // list's selection.
  void SelectObject(Bo_ns::IBlockObject*) override {
    Mpd_ns::IMPProject* project = ActiveProject();
    list.SetUndoManager(project ? project->GetUndoManager() : nullptr);
    list.SetEditMode(Qrbobjedit::cmEdit);
    list.SetContext(vector_() ? vector_()->GetBlockObject() : nullptr, true, nullptr);
    list.SelectByIndex(0);
    // The first call activates the editors. Later calls find them active and only tell them that
    // the selection has changed.
    if (editors->IsActive()) editors->DataSource_HandleSelect();
    else editors->SetActive(true);
  }

  std::function<Bo_ns::IBOBaseVector*()> vector_;
  // Declared before the editors, which point to it, so that it is built first and destroyed last.
  Qrbobjedit::TEditControllerPropManVec list;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors;
};

// Frames are registered by type and built from an owner alone, so each row needs a class of its
// own that binds a vector and a GUI definition to the shared frame.
class TLevelDetectListFrm : public TListEditorsFrm {
 public:
  explicit TLevelDetectListFrm(QWidget* owner) : TListEditorsFrm(owner, LevelDetects, L"GENERIC_GUI_FRAME") {}
};
class TPotControlListFrm : public TListEditorsFrm {
 public:
  explicit TPotControlListFrm(QWidget* owner) : TListEditorsFrm(owner, PotControls, L"GUI_POTCONTROL_CONFIG") {}
};
// Opened through the mixer's row, though it lists the timers of that mixer and not the mixer
// itself.
class TTimerListFrm : public TListEditorsFrm {
 public:
  explicit TTimerListFrm(QWidget* owner) : TListEditorsFrm(owner, Timers, L"GUI_TIMER_LOGIC") {}
};

// The row below parent (recursively, expanding as it goes) whose text is the caption.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // The node is opened and events are pumped before its rows are counted, so children that appear
  // on opening are included.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // Depth runs from 0 to 3, which limits the search to four levels below the starting index. The
    // search is depth first: a row's children are searched before its next sibling.
    if (depth < 3) {
      const QModelIndex found = FindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Opens the row as a user would, with a click. The row is scrolled into view first, because a
// click at the rectangle of a row outside the viewport would miss it. Null means that the row is
// absent or that the active frame is not one of this test's list frames.
TListEditorsFrm* OpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<TListEditorsFrm*>(form.GetActiveFrame());
}

// The level detect's radio buttons share one object name, so the caption tells them apart.
// Surrounding blanks are ignored and hidden controls skipped; the first match wins. T needs a
// text() method, as buttons have.
template <class T>
T* Named(QWidget* frame, const char* name, const QString& text) {
  for (T* control : frame->findChildren<T*>(QString::fromLatin1(name)))
    if (control->isVisibleTo(frame) && control->text().trimmed() == text) return control;
  return nullptr;
}

// Saves the vector before the insertion within one edit, so that the insertion is a single undo
// step. It needs an active project and a vector that is not null.
void InsertInto(Bo_ns::IBOBaseVector* vector, const wchar_t* caption) {
  Bo_ns::IUndoManager* undo = ActiveProject()->GetUndoManager();
  undo->BeginEdit();
  undo->SaveObject(vector->GetBlockObject(), L"Insert", L"", L"");
  vector->InsertNew(-1);
  undo->EndEdit(caption);
}

// The editor types a frame could not make, as their stand-ins name them.
std::string EditorsNotFound(QWidget* frame) {
  std::string missing;
  for (QLabel* label : frame->findChildren<QLabel*>())
    if (label->text().contains(QStringLiteral("NOT found"))) missing += label->text().toStdString() + "\n";
  return missing;
}

void SaveGrab(QWidget& window, const char* name) {
  EXPECT_TRUE(window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

}  // namespace choiceeditors

namespace {

using namespace choiceeditors;

TEST(MixplanChoiceEditors, ModeBlendLevelAndPresetTimeAreChosenUndoneSavedAndShownAgain) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // Created before the program runs, so that messages from the whole run are there for the check
  // at the end.
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("choices.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // In place of the program's own frames of these rows, once the program registered them.
    Mixplan::RegisterFrameClass<TLevelDetectListFrm>(L"TLevelDetectFrm");
    // The registered name is the program's own and the class is the test's, so opening the row
    // builds the test's frame.
    Mixplan::RegisterFrameClass<TPotControlListFrm>(L"TPotControlFrm");
    Mixplan::RegisterFrameClass<TTimerListFrm>(L"TVirtualMixerFrm");
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_NE(LevelDetects(), nullptr);
    ASSERT_NE(PotControls(), nullptr);
    ASSERT_NE(Timers(), nullptr);
    // A level detect and a pot control are added here. The timer is not: it has to come with the
    // sample's first mixer, which the assertion below confirms.
    InsertInto(LevelDetects(), L"Add level detect");
    InsertInto(PotControls(), L"Add pot control");
    Bo_ns::IQRBPropertyManager* detect = FirstOf(LevelDetects());
    Bo_ns::IQRBPropertyManager* pot = FirstOf(PotControls());
    Bo_ns::IQRBPropertyManager* timer = FirstOf(Timers());
    ASSERT_TRUE(detect && pot && timer);
    form.TreeFrame()->Refresh();
    form.resize(1100, 700);
    form.show();
    form.activateWindow();
    // Key clicks and the Ctrl+Z shortcut depend on an active window, so the test waits for it
    // instead of only asking for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Bo_ns::IUndoManager* undo = ActiveProject()->GetUndoManager();

    // The level detect's mode: "Silence" chosen writes 1, Ctrl+Z gives 0.
    TListEditorsFrm* detects = OpenRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    EXPECT_EQ(detect->GetPropertyUInt32(L"Mode"), 0u);
    // The level detect's source link is an editor this program does not have yet.
    const std::string missing = EditorsNotFound(detects);
    // Only the two editor types that matter here are looked for, because the text may name the
    // source link's editor.
    EXPECT_EQ(missing.find("RadioButton"), std::string::npos) << missing;
    EXPECT_EQ(missing.find("UpDown"), std::string::npos) << missing;
    QRadioButton* level = Named<QRadioButton>(detects, "EditorRadioButton", QStringLiteral("Level"));
    QRadioButton* silence = Named<QRadioButton>(detects, "EditorRadioButton", QStringLiteral("Silence"));
    ASSERT_TRUE(level && silence);
    EXPECT_TRUE(level->isChecked());
    EXPECT_FALSE(silence->isChecked());
    QTest::mouseClick(silence, Qt::LeftButton);
    QrbTest::Pump();
    // Property and buttons are checked separately: the first shows that the click reached the
    // object, the others that the display agrees with it.
    EXPECT_EQ(detect->GetPropertyUInt32(L"Mode"), 1u);
    EXPECT_TRUE(silence->isChecked());
    EXPECT_FALSE(level->isChecked());
    SaveGrab(form, "mixplan-editors-leveldetect");
    QTest::keyClick(silence, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(detect->GetPropertyUInt32(L"Mode"), 0u);
    // The buttons are looked up again, since the undo may have rebuilt the editors.
    level = Named<QRadioButton>(detects, "EditorRadioButton", QStringLiteral("Level"));
    silence = Named<QRadioButton>(detects, "EditorRadioButton", QStringLiteral("Silence"));
    ASSERT_TRUE(level && silence);
    EXPECT_TRUE(level->isChecked());
    // Chosen again after the undo so that the file gets 1. The starting value 0 could not show
    // whether the mode was really saved.
    QTest::mouseClick(silence, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(detect->GetPropertyUInt32(L"Mode"), 1u);

    // The pot control: the blend mode's group follows its item, the knob turns by keys.
    TListEditorsFrm* pots = OpenRow(form, QStringLiteral("Potentiometer Control"));
    ASSERT_NE(pots, nullptr);
    EXPECT_EQ(EditorsNotFound(pots), "");
    auto* group = pots->findChild<QWidget*>(QStringLiteral("EditorRadioGroup"));
    ASSERT_NE(group, nullptr);
    QList<QRadioButton*> modes = group->findChildren<QRadioButton*>(QStringLiteral("EditorRadioEntry"));
    ASSERT_EQ(modes.size(), 3) << "the sample's three blend modes";
    for (QRadioButton* mode : modes) EXPECT_FALSE(mode->text().isEmpty());
    QTest::mouseClick(modes[2], Qt::LeftButton);
    QrbTest::Pump();
    // Kept as text in a copy of its own, so that it can be compared with the new project's object
    // after reopening.
    const std::wstring chosen = pot->GetPropertyText(L"BlendMode", nullptr, L"");
    EXPECT_EQ(QString::fromStdWString(chosen), modes[2]->text());
    // The entries are fetched again after the click, while the group itself is kept.
    modes = group->findChildren<QRadioButton*>(QStringLiteral("EditorRadioEntry"));
    ASSERT_EQ(modes.size(), 3);
    EXPECT_TRUE(modes[2]->isChecked()) << "the group follows its item";
    EXPECT_FALSE(modes[0]->isChecked());
    // With three IDs in one column this is (3 / 1 + 1) * 20 = 80.
    EXPECT_EQ(group->height(), (3 / 1 + 1) * 20) << "three blend modes in one column";
    // The height counts the IDs of the definition the bound name names, over the property's own,
    // and the columns the definition gives.
    {
      // One case: the bound name, the options of its definition, and the ID and column counts that
      // the height should follow from.
      struct Row {
        const wchar_t* name;
        const wchar_t* options;
        std::int32_t counted;
        std::int32_t columns;
      };
      // The sample's four bus types.
      const Row rows[] = {{L"BlendMode", L"$Columns:2", 3, 2}, {L"BlendMode,MP5_BUS_TYPE", L"", 4, 1}};
      // The division is between integers. Three IDs in two columns give (3 / 2 + 1) * 20 = 40, and
      // four IDs in one column give (4 / 1 + 1) * 20 = 100.
      for (const Row& row : rows) {
        // Declared before the editor, which is given its address, so that the editor is destroyed
        // first.
        Hwinfo_ns::TXMLGUIControlDef definition(nullptr);
        definition.SetPropertyText(L"Options", row.options);
        // The editor works on the open frame's list, so it shows the pot control whose blend mode
        // was set by the click above.
        std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
            Qrbobjedit::CreateEditor(L"RadioGroup", nullptr, pots, &pots->list, row.name));
        // Definition and label are in place before activation, so the first display already uses
        // them.
        editor->SetDefinition(&definition);
        editor->SetLabel(L"");
        editor->SetActive(true);
        QrbTest::Pump();
        auto* radio = dynamic_cast<Qrbobjedit::TQRBEdit_RadioGroup*>(editor.get());
        EXPECT_EQ(radio->GetCountedIDs(), row.counted) << Platform::ToUtf8(row.name);
        // In the second case the count is 4 while there are 3 entries: the definition after the
        // comma affects the height, not the choices.
        EXPECT_EQ(radio->GetEntryCount(), 3) << "the entries stay the property's own";
        EXPECT_EQ(radio->GetGroup()->height(), (row.counted / row.columns + 1) * 20) << Platform::ToUtf8(row.name);
        // The empty label set above shows as this title.
        EXPECT_EQ(radio->GetGroup()->title(), QStringLiteral(" No name "));
        // Index 2 is the third blend mode, clicked earlier.
        EXPECT_EQ(radio->GetItemIndex(), 2);
      }
    }
    auto* knob = pots->findChild<Qrbpotctrl::TQRBPotCtrl*>(QStringLiteral("EditorPot"));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetMin(), -128);
    EXPECT_EQ(knob->GetMax(), 127);
    EXPECT_EQ(pot->GetPropertyInt32(L"TargetLevel"), 0);
    knob->setFocus();
    // Steps are compared by pointer, so a new last step shows that something was recorded,
    // whatever its caption.
    Bo_ns::IUndoStep* beforeKnob = undo->GetLastStep();
    QTest::keyClick(knob, Qt::Key_Up);
    QrbTest::Pump();
    EXPECT_EQ(pot->GetPropertyInt32(L"TargetLevel"), 1);
    Bo_ns::IUndoStep* firstTurn = undo->GetLastStep();
    EXPECT_NE(firstTurn, beforeKnob) << "a turn is an undo step";
    QTest::keyClick(knob, Qt::Key_Up);
    QrbTest::Pump();
    EXPECT_EQ(pot->GetPropertyInt32(L"TargetLevel"), 2);
    // If the two turns were merged, the last step would still be the first turn, and the undo
    // below would go back to 0 instead of 1.
    EXPECT_NE(undo->GetLastStep(), firstTurn) << "each turn its own step";
    SaveGrab(form, "mixplan-editors-potcontrol");
    QTest::keyClick(knob, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(pot->GetPropertyInt32(L"TargetLevel"), 1);
    // The undo removed the second turn only. The level stays at 1, and that is the value expected
    // after reopening.
    EXPECT_EQ(undo->GetLastStep(), firstTurn);

    // The mixer timer's preset time: "1:30" is an hour and a half.
    TListEditorsFrm* timers = OpenRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(timers, nullptr);
    EXPECT_EQ(EditorsNotFound(timers), "");
    auto* time = timers->findChild<Qrbobjedit::TQRBEditField*>(QStringLiteral("EditorTimeEdit"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), QStringLiteral("0:00:00"));
    QTest::mouseClick(time, Qt::LeftButton);
    // The field already shows "0:00:00"; selecting it all makes the typed text replace it.
    time->selectAll();
    QTest::keyClicks(time, "1:30");
    QTest::keyClick(time, Qt::Key_Return);
    QrbTest::Pump();
    // The property holds seconds: 1 * 3600 + 30 * 60 = 5400. Read as minutes and seconds, the same
    // text would give 90.
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), 5400);
    EXPECT_EQ(time->text(), QStringLiteral("1:30:00"));
    SaveGrab(form, "mixplan-editors-timer");

    // Saved, reopened, all shown.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // The project is replaced between saving and opening, so the values found later cannot be
    // those still in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Waits for at most 100 pumps until the level detect and the pot control exist. Running out of
    // turns is not an error here; the assertion after the new lookup decides.
    for (int i = 0; i < 100 && !(FirstOf(LevelDetects()) && FirstOf(PotControls())); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    // The earlier pointers belong to the project before File New, so objects, frames and controls
    // are all looked up again from here on.
    detect = FirstOf(LevelDetects());
    pot = FirstOf(PotControls());
    ASSERT_TRUE(detect && pot);
    EXPECT_EQ(detect->GetPropertyUInt32(L"Mode"), 1u);
    EXPECT_EQ(pot->GetPropertyText(L"BlendMode", nullptr, L""), chosen);
    EXPECT_EQ(pot->GetPropertyInt32(L"TargetLevel"), 1);
    detects = OpenRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    silence = Named<QRadioButton>(detects, "EditorRadioButton", QStringLiteral("Silence"));
    ASSERT_NE(silence, nullptr);
    EXPECT_TRUE(silence->isChecked());
    pots = OpenRow(form, QStringLiteral("Potentiometer Control"));
    ASSERT_NE(pots, nullptr);
    knob = pots->findChild<Qrbpotctrl::TQRBPotCtrl*>(QStringLiteral("EditorPot"));
    ASSERT_NE(knob, nullptr);
    // The knob's position equals the saved target level, with no offset for its range of -128 to
    // 127.
    EXPECT_EQ(knob->GetPosition(), 1);
    timers = OpenRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(timers, nullptr);
    time = timers->findChild<Qrbobjedit::TQRBEditField*>(QStringLiteral("EditorTimeEdit"));
    ASSERT_NE(time, nullptr);
    timer = FirstOf(Timers());
    ASSERT_NE(timer, nullptr);
    // The value the timer's class adds is kept with the timer.
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), 5400);
    EXPECT_EQ(time->text(), QStringLiteral("1:30:00"));
  });
  // The program makes no mixer frame; the other two are its list frames again.
  Mixplan::RegisterFrameClass(L"TVirtualMixerFrm", Mixplan::TFrameFactory{});
  // The lambda keeps only the pointer to the name. That is enough, because string literals live as
  // long as the process.
  for (const wchar_t* name : {L"TLevelDetectFrm", L"TPotControlFrm"})
    Mixplan::RegisterFrameClass(name, [name](QWidget* owner) -> Mixplan::TBaseFrame* {
      return new Mixplan::TListPagesFrm(owner, name);
    });
  // Reached even when an ASSERT in the lambda failed, since that returns from the lambda alone;
  // the registrations above are restored in that case too.
  EXPECT_EQ(exitCode, 0);
  for (const wchar_t* type : {L"RadioButton", L"RadioGroup", L"Potentiometer", L"TimeStr"})
    EXPECT_FALSE(log.Contains(std::wstring(L"EditorType-\"") + type + L"\" NOT found")) << Platform::ToUtf8(type);
}

}  // namespace

namespace {

using namespace choiceeditors;

// A snapshot's "LoadableTo" set over the device's mixers: one box per mixer, captioned with its
// name; a click assigns the mixer in one undo step of the project. Over two selected level
// detects a click changes that one bit of each, in one step.
TEST(MixplanChoiceEditors, TheBitFieldShowsASnapshotsMixersAndChangesOneBitOfEachSelectedDetectInOneStep) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    Mpd_ns::TMPObjectVec* snapshots = FirstDevice()->GetMixerSnapshots();
    ASSERT_NE(snapshots, nullptr);
    // A snapshot is added only if the sample has none, so the test does not depend on which it is.
    if (snapshots->Size() == 0) InsertInto(snapshots, L"Add snapshot");
    ASSERT_GT(snapshots->Size(), 0u);
    auto* snapshot = dynamic_cast<Bo_ns::IQRBPropertyManager*>(snapshots->GetByIndex(0));
    ASSERT_NE(snapshot, nullptr);
    Bo_ns::IUndoManager* undo = ActiveProject()->GetUndoManager();
    // A plain widget takes the place of a frame; the editors are created on it directly. It is
    // declared before them and so outlives them.
    QWidget surface;
    surface.resize(600, 200);
    surface.show();
    // Built without a container, so undo manager, edit mode, context and selection are all set by
    // hand, in the order the list frame uses.
    Qrbobjedit::TEditControllerPropManVec list(nullptr, nullptr);
    list.SetUndoManager(undo);
    list.SetEditMode(Qrbobjedit::cmEdit);
    list.SetContext(snapshots->GetBlockObject(), true, nullptr);
    list.SelectByIndex(0);
    // The bound name has two parts: the property before the comma and the definition that supplies
    // the boxes after it.
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
        Qrbobjedit::CreateEditor(L"CheckBoxMulti", nullptr, &surface, &list, L"LoadableTo,MP5_MIXERBITS"));
    ASSERT_NE(editor, nullptr);
    editor->SetLabel(L"Loadable to");
    editor->SetActive(true);
    QrbTest::Pump();
    auto* bits = dynamic_cast<Qrbobjedit::TQRBEdit_Bitfield*>(editor.get());
    Basecontrol::TQRBBitFieldEdit* control = bits->GetBitField();
    // The items are bit numbers, used below both for captions and as shift counts.
    const std::vector<std::int32_t> items = control->GetItems();
    ASSERT_FALSE(items.empty()) << "the device's mixers";
    for (std::int32_t bit : items) EXPECT_FALSE(control->GetBitText(bit).empty());
    EXPECT_EQ(control->GetBitText(items[0]), L"Mixer 1");
    const std::int32_t bit = items[0];
    // Shifts the chosen bit down to position 0 and masks off the rest: for bits 0101 and bit 2 the
    // result is true. The start value is kept because the test does not assume whether the mixer
    // is already assigned.
    const bool before = ((control->GetDataBits() >> bit) & 1u) != 0;
    Bo_ns::IUndoStep* last = undo->GetLastStep();
    // Does what a click on the box does: flips one bit in the control and then reports its number
    // to the editor. The 1 is 64 bits wide so that bit numbers above 31 can be shifted too.
    control->SetDataBits(control->GetDataBits() ^ (std::uint64_t{1} << bit));
    bits->OnBitChange(bit);
    QrbTest::Pump();
    // The property is an object that holds a set of IDs, so single bits are tested by number. It
    // is fetched again after the undo, which may have put another object in its place.
    auto* set = dynamic_cast<Bo_ns::IItemIDBits*>(snapshot->GetPropertyObject(L"LoadableTo"));
    ASSERT_NE(set, nullptr);
    const std::uint32_t number = static_cast<std::uint32_t>(bit);
    EXPECT_EQ(set->TestBit(&number), !before);
    EXPECT_NE(undo->GetLastStep(), last) << "the click is an undo step";
    EXPECT_TRUE(surface.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-editors-bitfield.png")));
    undo->Undo();
    QrbTest::Pump();
    set = dynamic_cast<Bo_ns::IItemIDBits*>(snapshot->GetPropertyObject(L"LoadableTo"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->TestBit(&number), before);
    // The editor points to the list, so it goes before the list leaves edit mode.
    editor.reset();
    list.SetEditMode(Qrbobjedit::cmOff);

    // Two level detects chosen at once: each keeps its own other bits, both in one step.
    InsertInto(LevelDetects(), L"Add level detect");
    InsertInto(LevelDetects(), L"Add level detect");
    auto* detects = dynamic_cast<Mpd_ns::TMPObjectVec*>(LevelDetects());
    ASSERT_GE(detects->Size(), 2u);
    auto* first = dynamic_cast<Bo_ns::IQRBPropertyManager*>(detects->GetByIndex(0));
    auto* second = dynamic_cast<Bo_ns::IQRBPropertyManager*>(detects->GetByIndex(1));
    // The two values have no bit in common and neither contains 0x02, the bit changed below, so a
    // value copied from one detect to the other would show.
    first->SetPropertyUInt32(L"Release", 0x01);
    second->SetPropertyUInt32(L"Release", 0x04);
    QrbTest::TListController both;
    both.objects = {dynamic_cast<Mpd_ns::TMPXMLObject*>(detects->GetByIndex(0)),
                    dynamic_cast<Mpd_ns::TMPXMLObject*>(detects->GetByIndex(1))};
    // The casts give null for objects of another type, so both are checked before the controller
    // is asked to show them.
    ASSERT_TRUE(both.objects[0] && both.objects[1]);
    both.Show(both.objects);
    both.SetUndoManager(undo);
    both.SelectAll();
    // With fewer than two selected, the check that one change reaches both would mean nothing.
    ASSERT_EQ(both.GetSelectedCount(), 2u);
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> release(
        Qrbobjedit::CreateEditor(L"CheckBoxMulti", nullptr, &surface, &both, L"Release"));
    release->SetLabel(L"Release");
    release->SetActive(true);
    QrbTest::Pump();
    auto* releaseBits = dynamic_cast<Qrbobjedit::TQRBEdit_Bitfield*>(release.get());
    Basecontrol::TQRBBitFieldEdit* releaseControl = releaseBits->GetBitField();
    // Bit 1 has the value 0x02. It is set in the control first, and the editor is then told that
    // number 1 changed.
    releaseControl->SetDataBits(releaseControl->GetDataBits() | 0x02);
    Bo_ns::IUndoStep* beforeBoth = undo->GetLastStep();
    releaseBits->OnBitChange(1);
    QrbTest::Pump();
    // Only the reported bit is written: 0x01 | 0x02 = 0x03 and 0x04 | 0x02 = 0x06. Writing the
    // control's whole value would make both detects equal.
    EXPECT_EQ(first->GetPropertyUInt32(L"Release"), 0x03u);
    EXPECT_EQ(second->GetPropertyUInt32(L"Release"), 0x06u) << "the other detect keeps its own bits";
    Bo_ns::IUndoStep* step = undo->GetLastStep();
    ASSERT_NE(step, beforeBoth);
    // Both detects are found in the same step, and each is saved there exactly once.
    EXPECT_EQ(step->CountObjectSaved(dynamic_cast<Bo_ns::IBlockObject*>(first)), 1);
    EXPECT_EQ(step->CountObjectSaved(dynamic_cast<Bo_ns::IBlockObject*>(second)), 1);
    undo->Undo();
    QrbTest::Pump();
    // A single undo leads back to the step from before the change, so nothing else was recorded in
    // between.
    EXPECT_EQ(undo->GetLastStep(), beforeBoth) << "one step";
    // Read from the vector again, because the undo may have replaced the objects behind the old
    // pointers.
    first = dynamic_cast<Bo_ns::IQRBPropertyManager*>(detects->GetByIndex(0));
    second = dynamic_cast<Bo_ns::IQRBPropertyManager*>(detects->GetByIndex(1));
    EXPECT_EQ(first->GetPropertyUInt32(L"Release"), 0x01u);
    EXPECT_EQ(second->GetPropertyUInt32(L"Release"), 0x04u);
    // The editor is released while the controller and the surface it was given still exist.
    release.reset();
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
