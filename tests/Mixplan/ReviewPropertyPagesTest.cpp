// The list pages of the level detects, the pot controls and a mixer's timers in the running
// program, reached from the project tree as a user reaches them: two objects of each list kept
// apart by their editors, every change one undo step of its own, a timer's countdown preset
// kept in every block format, through a model-side undo and through save and reopen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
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
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/MixerTimer.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "support/BlockFormats.h"
#include "support/LogCapture.h"

namespace reviewpropertypages {

// Gives null while there is no main form, and the lookups below pass that null on, so a test can
// assert once on the end of the chain.
Mpd_ns::TMPProjectManager* RvManager() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager() : nullptr;
}

// Asked for afresh on each call, because saving and reopening puts another project in place; a
// project, list or object pointer taken before that must not be used after it.
Mpd_ns::IMPProject* RvProject() {
  Mpd_ns::TMPProjectManager* manager = RvManager();
  return manager ? manager->GetActiveProject() : nullptr;
}

// Looks at the first network device only; the cast gives null if that object is not a base device.
Mpd_ns::IBaseDevice* RvDevice() {
  Mpd_ns::IMPProject* project = RvProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The logic hands out its list through an interface; the cast reaches the vector type, whose Size
// and InsertNew the tests need. No device or no logic gives null.
Mpd_ns::TMPObjectVec* RvDetects() {
  Mpd_ns::IBaseDevice* device = RvDevice();
  return device && device->GetLogic() ? dynamic_cast<Mpd_ns::TMPObjectVec*>(device->GetLogic()->GetLevelDetects())
                                      : nullptr;
}

Mpd_ns::TMPObjectVec* RvPots() {
  Mpd_ns::IBaseDevice* device = RvDevice();
  return device && device->GetLogic() ? dynamic_cast<Mpd_ns::TMPObjectVec*>(device->GetLogic()->GetPotControls())
                                      : nullptr;
}

// The size is tested before the first element is taken, so a device with an empty mixer list gives
// null like a missing device does.
Mpd_ns::IVirtualMixer* RvMixer() {
  Mpd_ns::IBaseDevice* device = RvDevice();
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  return mixers && mixers->Size() ? dynamic_cast<Mpd_ns::IVirtualMixer*>(mixers->GetByIndex(0)) : nullptr;
}

Mpd_ns::TMPObjectVec* RvTimers() {
  Mpd_ns::IVirtualMixer* mixer = RvMixer();
  return mixer ? dynamic_cast<Mpd_ns::TMPObjectVec*>(mixer->GetTimers()) : nullptr;
}

// Null for a missing list, an index past the end or an object without properties. With two
// objects, index 1 passes since 2 > 1, and index 2 gives null. The reopening waits use this to
// tell whether the objects are loaded yet.
Bo_ns::IQRBPropertyManager* RvAt(Mpd_ns::TMPObjectVec* objects, std::uint32_t index) {
  return objects && objects->Size() > index ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(objects->GetByIndex(index))
                                            : nullptr;
}

// Climbs from the object itself through its parents to the nearest mixer, so it works for the
// mixer's own row and for anything beneath it. Without a mixer on the way up the result is null.
Bo_ns::IBlockObject* RvTimersOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at))
      return mixer->GetTimers() ? mixer->GetTimers()->GetBlockObject() : nullptr;
  return nullptr;
}

// The mixer's row as a list of its timers with the timer's editors below (the program has no
// mixer frame of its own).
void RvRegisterTimersPage() {
  // The definition is stored under the frame class name of the mixer's row, so it has to be
  // registered before that row is clicked. The registration outlives the running program and is
  // taken back at the end of the timer test.
  Mixplan::TListPageDef timers;
  timers.caption = L"Timers";
  timers.name = L"RvTimerList";
  timers.controllerKind = Qrbobjedit::kCtrlTypePropManVec;
  timers.columns = {{L"Label", 290}};
  timers.contextOf = &RvTimersOf;
  timers.guiDefName = L"GUI_TIMER_LOGIC";
  Mixplan::RegisterListPage(L"TVirtualMixerFrm", std::move(timers));
}

// Depth-first search by exact caption: a row is compared before its children, so of several equal
// captions the first from the top wins. Each parent is expanded and events are run before its rows
// are counted; a row under a collapsed parent would also have no rectangle to click. The expanded
// branches stay open.
QModelIndex RvFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // Calls at depth 0, 1 and 2 go one level deeper, so the deepest rows compared lie four levels
    // below the starting parent.
    if (depth < 3) {
      const QModelIndex found = RvFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// The search starts below the first top-level row, whose own caption is never compared. Null means
// either that no row has the caption or that the frame now active is not a list page.
Mixplan::TListPagesFrm* RvOpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = RvFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // The click position is in viewport coordinates, so a row scrolled out of sight must be brought
  // in first or the click would miss it.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  // Read only after the events have run, so that the frame belongs to the clicked row and not to
  // the one before.
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Selects the row with a real click, which is what makes the editors change to its object. A
// failed ASSERT leaves this helper only; the calling test goes on.
void RvClickListRow(Mixplan::TListPagesFrm& frame, int row) {
  QTreeView* tree = frame.Page(0).tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << "row " << row;
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Finds the first control whose caption matches without mnemonic ampersands and outer spaces.
// Controls hidden within the frame are passed over, so null also serves as proof that something is
// not shown. The caption is edited on a copy, and the control keeps its own.
template <class T>
T* RvShown(QWidget* frame, const QString& text) {
  for (T* control : frame->findChildren<T*>())
    if (control->isVisibleTo(frame) && control->text().remove(QLatin1Char('&')).trimmed() == text) return control;
  return nullptr;
}

// The checked radio buttons shown in the frame, by their captions.
QStringList RvCheckedRadios(QWidget* frame) {
  // Returns a list and not a single caption, so that a comparison with one expected name also
  // fails when no button or more than one is checked.
  QStringList on;
  for (QRadioButton* button : frame->findChildren<QRadioButton*>())
    if (button->isVisibleTo(frame) && button->isChecked()) on << button->text().trimmed();
  return on;
}

// Goes by object name and takes the first field that is shown, skipping any of the same name that
// are hidden.
QLineEdit* RvTimeField(QWidget* frame) {
  for (auto* field : frame->findChildren<Qrbobjedit::TQRBEditField*>(QStringLiteral("EditorTimeEdit")))
    if (field->isVisibleTo(frame)) return field;
  return nullptr;
}

// Whether a user sees the control: some of it lies inside the window, and a label holds its
// whole text.
bool RvOnScreen(QWidget* control) {
  // A widget can count as visible and still be clipped away by its parents; the empty visible
  // region catches that case. A null control gives false, so a lookup result can be passed in
  // directly.
  return control && control->isVisible() && !control->visibleRegion().isEmpty() && control->height() > 0;
}

// Collects the texts of hidden labels too, one per line. Comparing the result with an empty string
// makes a failing test print the labels concerned.
std::string RvNotFound(QWidget* frame) {
  std::string missing;
  for (QLabel* label : frame->findChildren<QLabel*>())
    if (label->text().contains(QStringLiteral("NOT found"))) missing += label->text().toStdString() + "\n";
  return missing;
}

// The name gets the test output folder in front and .png behind. A picture that can't be saved
// fails the test but does not stop it.
void RvGrab(QWidget& window, const char* name) {
  EXPECT_TRUE(
      window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// The click gives the field the focus, the selection makes the typed text replace the old one, and
// Return commits it; the model is read only after the events have run.
void RvTypeTime(QLineEdit* edit, const char* text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  QrbTest::Pump();
}

// The sample project is built directly in the manager, so the tree is refreshed before anything is
// looked up in it. The fixed size keeps the on-screen checks and the grabbed pictures alike from
// run to run.
void RvShowForm(Mixplan::TMPMainForm& form) {
  form.TreeFrame()->Refresh();
  form.resize(1100, 760);
  form.show();
  form.activateWindow();
  // Key presses and the focus depend on an active window, so the tests must not go on to typing
  // before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

// The list is saved inside the edit and before the insertion, so the undo step holds the state
// without the new detect. Each call is a step of its own, lying below the steps the test makes
// later.
void RvAddDetect() {
  Bo_ns::IUndoManager* undo = RvProject()->GetUndoManager();
  undo->BeginEdit();
  undo->SaveObject(RvDetects(), L"Insert", L"", L"");
  RvDetects()->InsertNew(-1);
  undo->EndEdit(L"Add level detect");
}

// Saves the project under the name through the menu, starts a new one and opens the file again.
void RvSaveAndReopen(Mixplan::TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file,
                     const std::function<bool()>& opened) {
  // The scripted dialog takes its answer from this queue, so the name has to be there before the
  // action opens the dialog; saving and opening each need their own entry.
  dialogs.names.push_back(file);
  form.Action("FileSaveAs")->trigger();
  QrbTest::Pump();
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
  // A new project comes in between so that whatever the opened callback finds afterwards was read
  // from the file and is not left over from before.
  form.Action("FileNew")->trigger();
  QrbTest::Pump();
  dialogs.names.push_back(file);
  form.Action("FileOpen")->trigger();
  // Runs events for up to 100 rounds and stops as soon as the callback finds its object; the
  // assertion below reports a load that never got there.
  for (int i = 0; i < 100 && !opened(); ++i) QrbTest::Pump(20);
  form.TreeFrame()->Refresh();
  QrbTest::Pump();
  ASSERT_TRUE(opened());
}

const char* RvFormatName(QrbTest::BlockFormat format) {
  // No default branch, so the compiler can warn when a format is added without a name; the empty
  // string below covers a value outside the enumeration.
  switch (format) {
    case QrbTest::BlockFormat::Binary: return "binary";
    case QrbTest::BlockFormat::Binary32: return "32-bit binary";
    case QrbTest::BlockFormat::BigBinary: return "big binary";
    case QrbTest::BlockFormat::XML: return "XML";
    case QrbTest::BlockFormat::JSON: return "JSON";
  }
  return "";
}

// The timer written in the format and read back into a fresh timer of the same mixer: its
// preset time.
std::int32_t RvPresetAfterRoundTrip(QrbTest::BlockFormat format, Mpd_ns::TMixerTimer* timer) {
  Platform::MemoryStream stream;
  {
    // The writer lives in a block of its own, so it is gone before the bytes are taken and
    // anything it puts out at its end is included.
    auto writer = QrbTest::MakeBlockFilter(format, &stream, 0);
    EXPECT_EQ(writer->Write(L"Timer", timer), 0);
  }
  Platform::MemoryStream in(stream.Bytes());
  Mpd_ns::TMixerTimer read(timer->GetParent());
  // A marker that differs from every value the tests write: if the reader skipped the property, 77
  // would come back and the comparison would fail, instead of passing on a default.
  read.SetPropertyInt32(L"PresetTime", 77);
  auto reader = QrbTest::MakeBlockFilter(format, &in, 0);
  // EXPECT and not ASSERT, because a function that returns a value can't be left by ASSERT; the
  // preset is returned and compared even after a failed read.
  EXPECT_LT(reader->Read(L"Timer", &read), 999);
  return read.GetPropertyInt32(L"PresetTime");
}

// Two level detects: each keeps the mode chosen for it on the page, the buttons follow the
// selected row, each choice is one undo step undone alone.
TEST(ReviewPagesLevelDetects, TwoDetectsKeepTheirOwnModesAndEachChoiceUndoesAlone) {
  // These helpers are made before the program runs and outlive it, so they cover its start and its
  // closing as well, and the log can still be searched after the exit.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("detects.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_NE(RvDetects(), nullptr);
    RvShowForm(form);
    // Both detects are added in the model before the page is opened; the count of two below also
    // requires that the sample project brings none itself.
    RvAddDetect();
    RvAddDetect();
    ASSERT_EQ(RvDetects()->Size(), 2u);
    Bo_ns::IQRBPropertyManager* first = RvAt(RvDetects(), 0);
    Bo_ns::IQRBPropertyManager* second = RvAt(RvDetects(), 1);
    Bo_ns::IUndoManager* undo = RvProject()->GetUndoManager();

    Mixplan::TListPagesFrm* page = RvOpenRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Page(0).tree->model()->rowCount(), 2);
    // The second row is changed first: a page that wrote to the first object whatever row is
    // selected would be caught at once. In the checks that follow, Mode 0 is "Level", 1 is
    // "Silence" and 2 is "Correlation".
    RvClickListRow(*page, 1);
    ASSERT_NE(RvShown<QRadioButton>(page, QStringLiteral("Level")), nullptr);
    ASSERT_NE(RvShown<QRadioButton>(page, QStringLiteral("Silence")), nullptr);
    QRadioButton* correlation = RvShown<QRadioButton>(page, QStringLiteral("Correlation"));
    ASSERT_NE(correlation, nullptr);
    EXPECT_EQ(RvCheckedRadios(page), QStringList{QStringLiteral("Level")});
    QTest::mouseClick(correlation, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(second->GetPropertyUInt32(L"Mode"), 2u);
    EXPECT_EQ(first->GetPropertyUInt32(L"Mode"), 0u);
    // Kept as a bookmark: when a later undo brings the manager back to this very step, exactly one
    // step was taken back.
    Bo_ns::IUndoStep* afterSecond = undo->GetLastStep();

    // The first row: its own mode shown, "Silence" written to it alone.
    RvClickListRow(*page, 0);
    EXPECT_EQ(RvCheckedRadios(page), QStringList{QStringLiteral("Level")}) << "the buttons follow the row";
    QRadioButton* silence = RvShown<QRadioButton>(page, QStringLiteral("Silence"));
    ASSERT_NE(silence, nullptr);
    QTest::mouseClick(silence, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(first->GetPropertyUInt32(L"Mode"), 1u);
    EXPECT_EQ(second->GetPropertyUInt32(L"Mode"), 2u);
    EXPECT_NE(undo->GetLastStep(), afterSecond);
    RvClickListRow(*page, 1);
    EXPECT_EQ(RvCheckedRadios(page), QStringList{QStringLiteral("Correlation")});
    RvGrab(form, "review-pages-leveldetects");

    // Ctrl+Z takes back the first row's choice only, then the second's.
    QTest::keyClick(page->Page(0).tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Objects are fetched again after an undo, which may put other instances into the list; the
    // earlier pointers are not relied on.
    first = RvAt(RvDetects(), 0);
    second = RvAt(RvDetects(), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetPropertyUInt32(L"Mode"), 0u);
    EXPECT_EQ(second->GetPropertyUInt32(L"Mode"), 2u);
    EXPECT_EQ(undo->GetLastStep(), afterSecond);
    QTest::keyClick(page->Page(0).tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    second = RvAt(RvDetects(), 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPropertyUInt32(L"Mode"), 0u);
    // The two insertions are older steps, so two undos must use up the two mode choices and stop
    // before them.
    EXPECT_EQ(RvDetects()->Size(), 2u) << "the choices' undo leaves the detects";
    EXPECT_EQ(page->Page(0).tree->model()->rowCount(), 2);
    RvClickListRow(*page, 1);
    EXPECT_EQ(RvCheckedRadios(page), QStringList{QStringLiteral("Level")});
    EXPECT_EQ(RvNotFound(page), "");

    // Another row of the tree and back: the editors stay where a user sees them.
    ASSERT_NE(RvOpenRow(form, QStringLiteral("Potentiometer Control")), page);
    page = RvOpenRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(page, nullptr);
    RvClickListRow(*page, 1);

    // Chosen again, saved and reopened: the second row shows its choice where a user sees it.
    correlation = RvShown<QRadioButton>(page, QStringLiteral("Correlation"));
    ASSERT_NE(correlation, nullptr);
    EXPECT_TRUE(RvOnScreen(correlation)) << "the page shown again shows the detect's editors";
    QTest::mouseClick(correlation, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(RvAt(RvDetects(), 1)->GetPropertyUInt32(L"Mode"), 2u);
    // Waiting for index 1 means waiting for the second detect, so both are loaded before their
    // modes are read: 0 for the first, whose choice was undone, and 2 for the second.
    RvSaveAndReopen(form, dialogs, file, [] { return RvAt(RvDetects(), 1) != nullptr; });
    // A copy beside the grabbed windows, to be opened by hand.
    std::error_code copied;
    // With the error code argument the copy reports trouble without throwing, and the code is not
    // looked at, so a failed copy has no effect on the test.
    std::filesystem::copy_file(std::filesystem::path(Platform::ToUtf8(file)),
                               QRB_TEST_OUTPUT_DIR "/review-pages-detects.qp9",
                               std::filesystem::copy_options::overwrite_existing, copied);
    EXPECT_EQ(RvAt(RvDetects(), 0)->GetPropertyUInt32(L"Mode"), 0u);
    EXPECT_EQ(RvAt(RvDetects(), 1)->GetPropertyUInt32(L"Mode"), 2u);
    page = RvOpenRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(page, nullptr);
    RvClickListRow(*page, 1);
    EXPECT_EQ(RvCheckedRadios(page), QStringList{QStringLiteral("Correlation")});
    correlation = RvShown<QRadioButton>(page, QStringLiteral("Correlation"));
    ASSERT_NE(correlation, nullptr);
    EXPECT_TRUE(RvOnScreen(correlation)) << "the reopened page shows the detect's editors";
    RvGrab(form, "review-pages-leveldetects-reopened");
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

// Two pot controls: the blend mode group shows the selected control's own mode, and each key
// step of the knob is one undo step.
TEST(ReviewPagesPotControls, TheBlendGroupFollowsTheSelectedControlAndEachKnobStepUndoesAlone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("pots.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_NE(RvPots(), nullptr);
    RvShowForm(form);
    Mixplan::TListPagesFrm* page = RvOpenRow(form, QStringLiteral("Potentiometer Control"));
    ASSERT_NE(page, nullptr);
    QPushButton* add = nullptr;
    for (QPushButton* button : page->Page(0).buttons)
      if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Add")) add = button;
    ASSERT_NE(add, nullptr);
    // Counted before the clicks, so the check is on the two added controls and holds whether or
    // not the project already had some.
    const std::uint32_t before = RvPots()->Size();
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(RvPots()->Size(), before + 2);
    ASSERT_GE(page->Page(0).tree->model()->rowCount(), 2);
    Bo_ns::IUndoManager* undo = RvProject()->GetUndoManager();

    // The second control gets "Step"; the first keeps its mode.
    RvClickListRow(*page, 1);
    auto* group = page->findChild<QGroupBox*>(QStringLiteral("EditorRadioGroup"));
    ASSERT_NE(group, nullptr);
    // The caption is remembered instead of being written into the test; the first row must show
    // the same one again later.
    const QStringList initial = RvCheckedRadios(group);
    EXPECT_EQ(initial.size(), 1) << initial.join(QStringLiteral(",")).toStdString();
    QRadioButton* step = RvShown<QRadioButton>(group, QStringLiteral("Step"));
    ASSERT_NE(step, nullptr) << "the blend modes read as words";
    // If "Step" were checked from the start, the click would change nothing and the comparisons
    // after it would prove nothing.
    ASSERT_NE(initial, QStringList{QStringLiteral("Step")}) << "a fresh control's mode is not the last one";
    Bo_ns::IQRBPropertyManager* second = RvAt(RvPots(), 1);
    Bo_ns::IQRBPropertyManager* first = RvAt(RvPots(), 0);
    // One value serves for both controls: after the click the second must differ from it and the
    // first must still equal it, which requires that both started in the same mode.
    const std::uint32_t modeBefore = second->GetPropertyUInt32(L"BlendMode");
    QTest::mouseClick(step, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_NE(second->GetPropertyUInt32(L"BlendMode"), modeBefore);
    EXPECT_EQ(first->GetPropertyUInt32(L"BlendMode"), modeBefore);
    RvClickListRow(*page, 0);
    // Selecting a row may rebuild the editors, so the group is found again by name after every row
    // click.
    group = page->findChild<QGroupBox*>(QStringLiteral("EditorRadioGroup"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(RvCheckedRadios(group), initial) << "the group follows the first row";
    RvClickListRow(*page, 1);
    group = page->findChild<QGroupBox*>(QStringLiteral("EditorRadioGroup"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(RvCheckedRadios(group), QStringList{QStringLiteral("Step")}) << "and back on the second";

    // Three key steps of the first control's knob, taken back one by one.
    RvClickListRow(*page, 0);
    first = RvAt(RvPots(), 0);
    auto* knob = page->findChild<Qrbpotctrl::TQRBPotCtrl*>(QStringLiteral("EditorPot"));
    ASSERT_NE(knob, nullptr);
    ASSERT_TRUE(knob->isVisibleTo(page));
    // Each Up key adds one, so the three presses give level + 1, + 2 and + 3; the starting level
    // must therefore lie at least three below the knob's upper end.
    const std::int32_t level = first->GetPropertyInt32(L"TargetLevel");
    knob->setFocus();
    for (int i = 0; i < 3; ++i) {
      Bo_ns::IUndoStep* last = undo->GetLastStep();
      QTest::keyClick(knob, Qt::Key_Up);
      QrbTest::Pump();
      EXPECT_EQ(first->GetPropertyInt32(L"TargetLevel"), level + i + 1);
      // A new last step after each key shows that quick presses are not merged into one step.
      EXPECT_NE(undo->GetLastStep(), last) << "step " << i;
    }
    RvGrab(form, "review-pages-potcontrols");
    // Runs backwards to name the value expected after each undo: level + 2, then level + 1, then
    // level.
    for (int i = 2; i >= 0; --i) {
      QTest::keyClick(knob, Qt::Key_Z, Qt::ControlModifier);
      QrbTest::Pump();
      first = RvAt(RvPots(), 0);
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->GetPropertyInt32(L"TargetLevel"), level + i) << "undo to step " << i;
      // The next Ctrl+Z goes to this knob, so it is looked up again in case the undo rebuilt the
      // editors.
      knob = page->findChild<Qrbpotctrl::TQRBPotCtrl*>(QStringLiteral("EditorPot"));
      ASSERT_NE(knob, nullptr);
    }
    // The choice of "Step" is the step just below the three key presses; three undos must not
    // reach it.
    second = RvAt(RvPots(), 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetPropertyUInt32(L"BlendMode"), modeBefore) << "the knob's undo leaves the other control";
    EXPECT_EQ(RvPots()->Size(), before + 2);
    EXPECT_EQ(RvNotFound(page), "");

    // Saved and reopened: the second control shows "Step" and the knob where a user sees them.
    const std::uint32_t stepMode = second->GetPropertyUInt32(L"BlendMode");
    // Waits for the last control by its index, before + 1, so the whole list is there when the
    // values are compared.
    RvSaveAndReopen(form, dialogs, file, [&] { return RvAt(RvPots(), before + 1) != nullptr; });
    EXPECT_EQ(RvAt(RvPots(), 1)->GetPropertyUInt32(L"BlendMode"), stepMode);
    EXPECT_EQ(RvAt(RvPots(), 0)->GetPropertyInt32(L"TargetLevel"), level);
    page = RvOpenRow(form, QStringLiteral("Potentiometer Control"));
    ASSERT_NE(page, nullptr);
    RvClickListRow(*page, 1);
    group = page->findChild<QGroupBox*>(QStringLiteral("EditorRadioGroup"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(RvCheckedRadios(group), QStringList{QStringLiteral("Step")});
    knob = page->findChild<Qrbpotctrl::TQRBPotCtrl*>(QStringLiteral("EditorPot"));
    ASSERT_NE(knob, nullptr);
    EXPECT_TRUE(RvOnScreen(group)) << "the reopened page shows the control's editors";
    EXPECT_TRUE(RvOnScreen(knob));
    RvGrab(form, "review-pages-potcontrols-reopened");
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

// A timer's preset time typed, turned into a countdown with its box, undone and set again; kept
// in every block format (the extremes of the range too), through a model-side change undone,
// and through save and reopen, where the page shows it again.
TEST(ReviewPagesTimerPreset, ACountdownPresetIsKeptInEveryFormatThroughUndoAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("timers.qp9").string());
  const std::wstring json = Platform::FromUtf8(folders.File("timers.json").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // Has to come before the mixer's row is clicked, because the page is found through the
    // registered class name.
    RvRegisterTimersPage();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_NE(RvAt(RvTimers(), 0), nullptr);
    RvShowForm(form);
    Bo_ns::IUndoManager* undo = RvProject()->GetUndoManager();

    Mixplan::TListPagesFrm* page = RvOpenRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(page, nullptr);
    RvClickListRow(*page, 0);
    QLineEdit* time = RvTimeField(page);
    ASSERT_NE(time, nullptr);
    // Hours, minutes and seconds become seconds: 1 * 3600 + 2 * 60 + 5 = 3725. The field then
    // shows the value in the same form again.
    RvTypeTime(time, "1:02:05");
    auto* timer = dynamic_cast<Mpd_ns::TMixerTimer*>(RvAt(RvTimers(), 0));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), 3725);
    EXPECT_EQ(time->text(), QStringLiteral("1:02:05"));
    // A typed minus is swallowed: the text reads as it would without it.
    RvTypeTime(time, "-0:10:00");
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), 600);
    // The bookmark for the undo further down, taken while the preset is 600 and the box is not yet
    // clicked.
    Bo_ns::IUndoStep* atPositive = undo->GetLastStep();

    QCheckBox* countdown = RvShown<QCheckBox>(page, QStringLiteral("Countdown"));
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(countdown->isChecked());
    // The box changes only the sign of the stored value, 600 to -600. The field goes on showing
    // 0:10:00, and the sign appears in a label of its own.
    QTest::mouseClick(countdown, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), -600);
    time = RvTimeField(page);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), QStringLiteral("0:10:00"));
    QLabel* sign = RvShown<QLabel>(page, QStringLiteral("[minus]"));
    ASSERT_NE(sign, nullptr) << "the sign label";
    EXPECT_TRUE(RvOnScreen(time));
    // Compares the label's width with the space its text needs in its own font; a narrower label
    // would show only part of the text.
    EXPECT_GE(sign->width(), sign->fontMetrics().horizontalAdvance(sign->text()))
        << "the sign label cuts its text";
    RvGrab(form, "review-pages-timer-countdown");

    // Ctrl+Z takes back the countdown alone.
    QTest::keyClick(time, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    timer = dynamic_cast<Mpd_ns::TMixerTimer*>(RvAt(RvTimers(), 0));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), 600);
    EXPECT_EQ(undo->GetLastStep(), atPositive);
    RvClickListRow(*page, 0);
    countdown = RvShown<QCheckBox>(page, QStringLiteral("Countdown"));
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(countdown->isChecked());
    // Null is the wanted result here: with a positive preset the sign label must not be shown.
    EXPECT_EQ(RvShown<QLabel>(page, QStringLiteral("[minus]")), nullptr);
    time = RvTimeField(page);
    ASSERT_NE(time, nullptr);
    // Typing gives a positive 3725, so the time is entered first and the box clicked second to
    // arrive at -3725, the value used from here on.
    RvTypeTime(time, "1:02:05");
    countdown = RvShown<QCheckBox>(page, QStringLiteral("Countdown"));
    ASSERT_NE(countdown, nullptr);
    QTest::mouseClick(countdown, Qt::LeftButton);
    QrbTest::Pump();
    timer = dynamic_cast<Mpd_ns::TMixerTimer*>(RvAt(RvTimers(), 0));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), -3725);

    // Every block format keeps the negative preset and the ends of the range.
    for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
      // Adds the format's name to any failure message, including those raised inside the round
      // trip helper.
      SCOPED_TRACE(RvFormatName(format));
      EXPECT_EQ(RvPresetAfterRoundTrip(format, timer), -3725);
    }
    // The smallest number has no positive counterpart in 32 bits, so a format that stored sign and
    // amount apart could lose it. The values go into a spare timer, and the project's own keeps
    // -3725 for the checks below.
    for (std::int32_t value : {INT_MIN, INT_MAX, -1}) {
      Mpd_ns::TMixerTimer spare(timer->GetParent());
      spare.SetPropertyInt32(L"PresetTime", value);
      EXPECT_TRUE(spare.HoldsClassValues()) << value;
      for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
        SCOPED_TRACE(RvFormatName(format));
        EXPECT_EQ(RvPresetAfterRoundTrip(format, &spare), value);
      }
    }

    // A change back to no preset, made in one undo step of the model, undoes to the countdown.
    Bo_ns::IUndoStep* atCountdown = undo->GetLastStep();
    // The object is saved before it is changed, so that the step holds the -3725 to return to.
    // This runs through the model alone, without the page.
    undo->BeginEdit();
    undo->SaveObject(timer, L"Change", L"", L"");
    timer->SetPropertyInt32(L"PresetTime", 0);
    undo->EndEdit(L"Clear the preset time");
    // The same question was answered with yes for the three non-zero presets above; with the
    // preset at 0 the timer no longer holds such values.
    EXPECT_FALSE(timer->HoldsClassValues());
    undo->Undo();
    QrbTest::Pump();
    timer = dynamic_cast<Mpd_ns::TMixerTimer*>(RvAt(RvTimers(), 0));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetPropertyInt32(L"PresetTime"), -3725);
    EXPECT_EQ(undo->GetLastStep(), atCountdown);
    EXPECT_EQ(RvNotFound(page), "");

    // Saved (binary and JSON), reopened: the page shows the countdown again.
    ASSERT_TRUE(RvManager()->SaveProjectJSON(json, true, true));
    {
      // The stream reads the whole file and closes at the end of the block. Finding the signed
      // number shows that the preset is written in plain decimal form.
      std::ifstream in(std::filesystem::path(Platform::ToUtf8(json)));
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find("-3725"), std::string::npos) << "the JSON project holds the preset";
    }
    // The same order as in RvSaveAndReopen: queue the name, save, start a new project, queue the
    // name again, open, and wait until the first timer can be found.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    for (int i = 0; i < 100 && !RvAt(RvTimers(), 0); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(RvAt(RvTimers(), 0), nullptr);
    EXPECT_EQ(RvAt(RvTimers(), 0)->GetPropertyInt32(L"PresetTime"), -3725);
    page = RvOpenRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(page, nullptr);
    RvClickListRow(*page, 0);
    time = RvTimeField(page);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), QStringLiteral("1:02:05"));
    // On failure the message gives the field's vertical position in the window and its parent's
    // height, or -1 without a parent, which tells a field pushed out of view from one squeezed
    // flat.
    EXPECT_TRUE(RvOnScreen(time)) << "the reopened page shows the timer's editors: field at "
                                  << time->mapTo(&form, QPoint(0, 0)).y() << " in a "
                                  << (time->parentWidget() ? time->parentWidget()->height() : -1)
                                  << " high parent";
    countdown = RvShown<QCheckBox>(page, QStringLiteral("Countdown"));
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->isChecked());
    EXPECT_NE(RvShown<QLabel>(page, QStringLiteral("[minus]")), nullptr);
    RvGrab(form, "review-pages-timer-reopened");
  });
  // The program makes no mixer frame: later cases of this process see none.
  Mixplan::RegisterFrameClass(L"TVirtualMixerFrm", Mixplan::TFrameFactory{});
  // An ASSERT that fails in the lambda leaves only the lambda, so the page registration is still
  // taken back and the exit code and log are still checked.
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace reviewpropertypages
