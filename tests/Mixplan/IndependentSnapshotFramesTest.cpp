// The snapshot set-up frames as a user reaches them in the running program on kind-7 sample
// devices: a mixer's "Snapshot Options" (every box writing its own property of the shown mixer,
// the load mode buttons, the group ID's Enter and leaving, the refill), the device's "Mixer
// Snapshot Channel Mapping" columns per mixer, the "Virtual Mixer Snapshots" edit area and the
// mixers of the shown device, the global and device "Channel Snapshot Types" saved and reopened,
// and the DSP control restrictions of two frames with their own sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AdministrationFrm.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GlobalControlFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SnapshotFrames.h"
#include "Mixplan/SnapshotOptionsFrm.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/CtrlSnapshots.h"
#include "QRBUtil/Sanitizers.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace independentsnapshotframes {

using Mixplan::TMPMainForm;

#if defined(QRB_ASAN) || defined(QRB_TSAN)
// Instrumented builds multiply the two time limits below by this factor, so the options fill's 10
// ms becomes 100 ms and the mapping fill's 150 ms becomes 1500 ms.
constexpr int kIsfSlow = 10;
#else
constexpr int kIsfSlow = 1;
#endif

// Polls instead of sleeping: the condition is tested before each Pump(20), up to 250 times, and an
// already true condition returns without pumping. It is evaluated once more for the result, so it
// must not change anything itself. A false result means the wait ran out, which callers either
// assert on or cover with a check of their own right after.
bool IsfWait(const std::function<bool()>& condition) {
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

Mpd_ns::IMPProject* IsfProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// The index goes to GetByIndex unchecked. The tests use 0, and 1 just where a second device was
// added before. No active project or an object that is not a device gives null.
Mpd_ns::IBaseDevice* IsfDevice(TMPMainForm& form, std::uint32_t index = 0) {
  Mpd_ns::IMPProject* project = IsfProject(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index)) : nullptr;
}

// A null device and an index past the last mixer both give null, so a chain such as
// IsfMixer(IsfDevice(form), 0) needs a single check on its result.
Mpd_ns::IVirtualMixer* IsfMixer(Mpd_ns::IBaseDevice* device, std::uint32_t index) {
  return device && index < device->GetVirtualMixers()->Size()
             ? dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(index))
             : nullptr;
}

Bo_ns::TUndoManager* IsfUndo(TMPMainForm& form) {
  return dynamic_cast<Bo_ns::TUndoManager*>(IsfProject(form)->GetUndoManager());
}
// Without a TUndoManager the count is 0 before and after an action, so a check for "steps + 1"
// fails there instead of dereferencing null.
std::size_t IsfSteps(TMPMainForm& form) { return IsfUndo(form) ? IsfUndo(form)->GetStepCount() : 0; }

Bo_ns::IBOBaseVector* IsfTypes(TMPMainForm& form) { return IsfProject(form)->GetGlobalData()->GetSnapshotTypes(); }

// Looks through all direct children before going deeper, so a row near the parent wins over a
// deeper one with the same text. Depth 0 to 3 covers four levels below the given parent. Each
// visited parent is expanded and the events pumped before its rows are counted, and the branches
// stay expanded afterwards. No match gives an invalid index, which IsfOpen turns into null.
QModelIndex IsfRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth < 3)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = IsfRow(tree, model.index(row, 0, parent), text, depth + 1);
      if (found.isValid()) return found;
    }
  return {};
}

// A tree row clicked as a user clicks it; the frame shown then.
template <class TFrame>
TFrame* IsfOpen(TMPMainForm& form, const QModelIndex& row) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  if (!row.isValid()) return nullptr;
  // The row has to be scrolled into view first: visualRect gives its place in the viewport, and
  // the click is sent to those coordinates.
  tree.Tree()->scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(row).center());
  // The wait's own result is dropped, because the cast below gives null when the frame never came
  // and every test asserts on that. When a frame of the same class is already showing, as on going
  // from one device to another, the wait ends at once, so callers must also wait for the new
  // content.
  IsfWait([&] { return dynamic_cast<TFrame*>(form.GetActiveFrame()) != nullptr; });
  return dynamic_cast<TFrame*>(form.GetActiveFrame());
}

// The search starts below the tree's first top row, so that row itself is never matched. A caption
// that is not found passes an invalid index on and comes back as null.
template <class TFrame>
TFrame* IsfOpen(TMPMainForm& form, const std::wstring& caption) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  return IsfOpen<TFrame>(form, IsfRow(tree, tree.Model()->index(0, 0), caption));
}

// The mixer's row below its device's row (0 the first device).
QModelIndex IsfMixerRow(TMPMainForm& form, int device, const std::wstring& name) {
  // Starting at the device's own row keeps the search away from a mixer of the same name below
  // another device.
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  return IsfRow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), device), name);
}

template <class TPage>
TPage* IsfTab(QTabBar* tabs, Mixplan::TSubFrameManager* manager, const QString& caption) {
  // Tabs are found by their exact caption rather than by position, so the tests don't depend on
  // the tab order. Null stands for three cases: no tab bar or manager, no tab with that caption,
  // and a page of another class after the click.
  if (!tabs || !manager) return nullptr;
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabText(i) != caption) continue;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    IsfWait([&] { return dynamic_cast<TPage*>(manager->GetCurrentFrame()) != nullptr; });
    return dynamic_cast<TPage*>(manager->GetCurrentFrame());
  }
  return nullptr;
}

void IsfVisible(QWidget* widget) {
  // Every scroll area among the ancestors is moved, not just the nearest, since a widget can be
  // visible in an inner area that is itself scrolled out of an outer one. Pumping afterwards lets
  // the new positions settle before a click is aimed.
  for (QWidget* at = widget->parentWidget(); at; at = at->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(at)) scroll->ensureWidgetVisible(widget);
  QrbTest::Pump();
}

void IsfClick(QAbstractButton* button) {
  button->window()->activateWindow();
  IsfVisible(button);
  // The click is aimed near the left edge, where the check or radio indicator sits: with a font
  // height of 16 it lands at x = 10. The middle of a button stretched beyond its caption can lie
  // outside the area that reacts to clicks.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->fontMetrics().height() / 2 + 2, button->height() / 2));
  QrbTest::Pump();
}

void IsfClickRow(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  // A failed ASSERT ends this helper alone and the calling test goes on, so a missing row shows up
  // as this failure followed by those of the checks after it.
  ASSERT_TRUE(index.isValid()) << "row " << row;
  tree->scrollTo(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Ticks a row through its check indicator. A click in the middle of the row would select it
// without changing its check state, so the indicator's place is asked from the tree's style, using
// an option set up like the row being painted.
void IsfClickCheck(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << "row " << row;
  tree->scrollTo(index);
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  // The style works out a check rectangle just for items that announce an indicator. Without this
  // flag there would be no usable box to click on.
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// A row that does not exist, or has no check state, yields an empty value, which reads as 0 and so
// as Qt::Unchecked. Where that difference matters, the tests check the row count first.
Qt::CheckState IsfCheck(QTreeView* tree, int row) {
  return static_cast<Qt::CheckState>(tree->model()->index(row, 0).data(Qt::CheckStateRole).toInt());
}

// A cell that does not exist reads as an empty string, so it can be polled while the list is still
// filling.
QString IsfCell(QTreeView* tree, int row, int column) { return tree->model()->index(row, column).data().toString(); }

QStringList IsfHeaders(QTreeView* tree) {
  QStringList texts;
  for (int i = 0; i < tree->model()->columnCount(); ++i) texts << tree->model()->headerData(i, Qt::Horizontal).toString();
  return texts;
}

// The focus is moved to the given widget before the key is sent. Callers pass a check box or a
// tree, not a line edit, because a QLineEdit takes Ctrl+Z for its own typing history and the
// project's undo would not run. Moving the focus also makes an edit that is being left do its
// leaving work first.
void IsfControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(20);
}

// Runs the step three times on the wall clock and keeps the shortest time in milliseconds, so one
// interruption by the machine does not fail a limit. The step must be repeatable, as it really
// runs three times.
double IsfLeast(const std::function<void()>& step) {
  double least = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    step();
    least = std::min(least, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return least;
}

// Folds the IDs 0 to 31 of a bit property into one number that can be compared and kept between
// program runs: IDs 1 and 4 set give 2 + 16 = 18. A null object, an object without properties and
// a missing property all give 0, the same as no bit set.
std::uint32_t IsfBits(Bo_ns::IBlockObject* object, const wchar_t* property) {
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(object);
  auto* bits = manager ? dynamic_cast<Bo_ns::IItemIDBits*>(manager->GetPropertyObject(property)) : nullptr;
  std::uint32_t mask = 0;
  for (std::uint32_t id = 0; bits && id < 32; ++id)
    if (bits->TestBit(&id)) mask |= 1u << id;
  return mask;
}

// An index past the end gives an empty name, which lets the tests poll a name while the list of
// types is changing.
std::wstring IsfTypeName(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* types = IsfTypes(form);
  auto* element = types && index < types->Size() ? dynamic_cast<Bo_ns::IQRBEditObject*>(types->GetByIndex(index)) : nullptr;
  return element ? element->GetName() : std::wstring();
}

// The tests type, move the focus and press shortcuts, all of which need an active window, so this
// waits until the window is one. The fixed size gives each run the same layout.
void IsfShow(TMPMainForm& form) {
  form.resize(1200, 850);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Mixers added to the device up to the count (the device's limit raised to 8), in one step.
void IsfMixers(TMPMainForm& form, Mpd_ns::IBaseDevice* device, std::uint32_t count) {
  Bo_ns::TUndoManager* undo = IsfUndo(form);
  // The override and all the new mixers lie between one BeginEdit and EndEdit, so a single undo
  // step covers them. The override is inserted before the loop so that the higher limit is in
  // place when mixers are added.
  undo->BeginEdit();
  if (Mpd_ns::IMPObject* limit = device->GetOverrideValues()->InsertNewObject(-1)) {
    limit->AsPM()->SetPropertyText(L"Label", L"RESOURCE.MAX_MIXERS");
    limit->AsPM()->SetPropertyInt32(L"Value", 8);
  }
  // The count is the total wanted, not the number to add: a device with one mixer and a count of 3
  // gets two more, and one that already has enough gets none. The loop also ends when the device
  // refuses a mixer, so callers check the size afterwards.
  while (device->GetVirtualMixers()->Size() < count && device->AddVirtualMixer()) {
  }
  undo->EndEdit(L"Mixers");
}

// A project of one sample device with group labels and one mixer snapshot, saved to the path.
void IsfPrepare(const std::wstring& path, std::uint32_t mixers) {
  // Builds the project in a program run of its own and leaves just the file behind. The test then
  // starts the program again with that file, so it works on loaded data and begins without the
  // undo steps made here.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Studio A"), nullptr);
              auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(IsfProject(form)->GetGlobalData()->GetAdministration());
              ASSERT_NE(admin, nullptr);
              admin->InitGroupLabels();
              Mpd_ns::IBaseDevice* device = IsfDevice(form);
              ASSERT_NE(device, nullptr);
              // The sample device can come with mixers of its own. If it has enough, no limit
              // override is inserted either.
              if (device->GetVirtualMixers()->Size() < mixers) IsfMixers(form, device, mixers);
              IsfUndo(form)->BeginEdit();
              ASSERT_NE(device->GetMixerSnapshots()->InsertNewObject(-1), nullptr);
              IsfUndo(form)->EndEdit(L"Snapshot");
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
            }),
            0);
}

struct BoxRow {
  // A pointer to member rather than a pointer to a box, so one static table serves whichever page
  // object is open. It is applied as page->*row.box.
  QCheckBox* Mixplan::TSnapshotOptionsFrm::*box;
  const char* name;
  const char* caption;
  // The key under which the mixer stores the option. The box is expected to carry the same text in
  // its "Hint" property, and the first test compares the two.
  const wchar_t* property;
};

// One row per option box, shared by the click test and the refill test. IsfBoxValues reads the
// properties in this order, so position i means the same option in both. Captions don't identify a
// row: "Channel Parameter", "Bus Routing" and "Mute Group Assignment" each appear twice, once for
// the mixer and once for the channel. The last row matters to the click test, which undoes the
// click on it.
const std::vector<BoxRow>& IsfBoxTable() {
  using F = Mixplan::TSnapshotOptionsFrm;
  static const std::vector<BoxRow> rows = {
      {&F::cbChannelParamMixer, "cbChannelParamMixer", "Channel Parameter", L"ssopChParamMixer"},
      {&F::cbChannelAssignMixer, "cbChannelAssignMixer", "Channel Assignment", L"ssopChAssignMixer"},
      {&F::cbChannelNames, "cbChannelNames", "Channel Names", L"ssopChannelName"},
      {&F::cbBusRouteMixer, "cbBusRouteMixer", "Bus Routing", L"ssopBusRouteMixer"},
      {&F::cbFaderValuesMixer, "cbFaderValuesMixer", "Fader Values", L"ssopFaderValuesMixer"},
      {&F::cbVCAAssignment, "cbVCAAssignment", "VCA Assignment", L"ssopVCAAssignment"},
      {&F::cbCombinedLogic, "cbCombinedLogic", "Combined Logics", L"ssopCombinedLogic"},
      {&F::cbChVMAssignment, "cbChVMAssignment", "Channel Voice/Music assignment", L"ssopVoiceMusicAssign"},
      {&F::cbMxMuteGroups, "cbMxMuteGroups", "Mute Group Assignment", L"ssopMxMuteGrp"},
      {&F::cbPFLOptionsMixer, "cbPFLOptionsMixer", "PFL Options", L"ssopPFLOptionsMixer"},
      {&F::cbSelectorsMixer, "cbSelectorsMixer", "Selectors", L"ssopSelectorsMixer"},
      {&F::cbAltSource, "cbAltSource", "Alternative Source", L"ssopAltSource"},
      {&F::cbSnapshotLogic, "cbSnapshotLogic", "Snapshot Logics", L"ssopSnapshotLogic"},
      {&F::cbSoftPot, "cbSoftPot", "Soft. Potentiometer", L"ssopSoftPot"},
      {&F::cbChOnFader0dB, "cbChOnFader0dB", "Channel On Sets Fader 0 dB", L"ssopChOnFader0dB"},
      {&F::cbGeneralAutomix, "cbGeneralAutomix", "General Automix Parameters", L"ssopGeneralAutomix"},
      {&F::cbFixedProcMixer, "cbFixedProcMixer", "Fixed Processings", L"ssopFixedProcMixer"},
      {&F::cbZerodbTop, "cbZerodbTop", "0 dB at Top", L"ssopZerodbTop"},
      {&F::cbZeroLatch, "cbZeroLatch", "0 dB Latch", L"ssopZeroLatch"},
      {&F::cbBrightnessAuto, "cbBrightnessAuto", "Brightness Auto", L"ssopBrightnessAuto"},
      {&F::cbBackpress, "cbBackpress", "Backpress", L"ssopBackpress"},
      {&F::cbSelIgnoreForeignAudioIDs, "cbSelIgnoreForeignAudioIDs",
       "Selectors: Load routings even if the loaded audio source doesn't match the local DeviceID",
       L"ssopSelIgnoreForeignAIDs"},
      {&F::cbChannelParamCh, "cbChannelParamCh", "Channel Parameter", L"ssopChParamCh"},
      {&F::cbBusRouteCh, "cbBusRouteCh", "Bus Routing", L"ssopBusRouteCh"},
      {&F::cbChMuteGroups, "cbChMuteGroups", "Mute Group Assignment", L"ssopChMuteGrp"},
  };
  return rows;
}

// Reduces every value to 0 or 1, so two lists compare by ticked or not ticked even if a property
// holds some other non-zero number.
std::vector<std::int32_t> IsfBoxValues(Bo_ns::IQRBPropertyManager* values) {
  std::vector<std::int32_t> out;
  for (const BoxRow& row : IsfBoxTable()) out.push_back(values->GetPropertyInt32(row.property) != 0);
  return out;
}


// "Mixer 2"'s "Snapshot Options": every box has its caption and names its own property; a click
// on each flips that property of the shown mixer alone, one step each, and leaves the first mixer
// as it was; "Undo: ..." and "Project modified" follow and Ctrl+Z takes a click back. Each load
// mode button writes its value; the page's captions read as the user sees them.
TEST(IndependentSnapshotFrames, EveryOptionBoxWritesItsOwnPropertyOfTheShownMixerInOneStep) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const std::filesystem::path file = folders.File("options-boxes.qp9");
  // Two mixers are needed: the page shows the second, and the first serves to show that clicks
  // don't reach a mixer that isn't shown.
  IsfPrepare(Platform::FromUtf8(file.string()), 2);
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    IsfShow(form);
    Mpd_ns::IBaseDevice* device = IsfDevice(form);
    ASSERT_NE(device, nullptr);
    ASSERT_GE(device->GetVirtualMixers()->Size(), 2u);
    Mpd_ns::IVirtualMixer* first = IsfMixer(device, 0);
    Mpd_ns::IVirtualMixer* second = IsfMixer(device, 1);
    auto* host = IsfOpen<Mixplan::TVirtualMixerFrm>(form, IsfMixerRow(form, 0, second->GetMixerName()));
    ASSERT_NE(host, nullptr);
    auto* page = IsfTab<Mixplan::TSnapshotOptionsFrm>(host->MixerTabControl, host->GetManager(),
                                                       QStringLiteral("Snapshot Options"));
    ASSERT_NE(page, nullptr);
    // The page being current does not yet prove that it was filled for this mixer. Clicking before
    // that could write to another one.
    ASSERT_TRUE(IsfWait([&] { return page->ShownMixer() == second; }));

    // What the page reads.
    struct Text {
      QString shown;
      const char* expected;
    };
    for (const Text& t : {Text{page->GrpBMixer->title(), "Mixer Snapshot Options"},
                          Text{page->Label2->text(), "Snapshot Group ID"},
                          Text{page->Label5->text(),
                               "You need to update or recreate your existing mixer snapshots after changing the mixer name!"},
                          Text{page->Label3->text(), "Channel settings"}, Text{page->Label6->text(), "Central Mixer Settings"},
                          Text{page->Label1->text(), "When loading snapshot..."},
                          Text{page->GrpBChannel->title(), "Channel Snapshot Options"},
                          Text{page->Label4->text(), "Snapshot content"}})
      EXPECT_EQ(t.shown, QString::fromUtf8(t.expected));
    EXPECT_EQ(page->SnapshotGIDEdit->maxLength(), 16);

    Bo_ns::IQRBPropertyManager* mine = second->AsPM();
    Bo_ns::IQRBPropertyManager* other = first->AsPM();
    // Taken once before the loop and compared after all clicks, so a write to the first mixer by
    // any of the boxes is noticed, unless a later click reverses it.
    const std::vector<std::int32_t> otherBefore = IsfBoxValues(other);
    for (std::size_t i = 0; i < IsfBoxTable().size(); ++i) {
      const BoxRow& row = IsfBoxTable()[i];
      SCOPED_TRACE(row.name);
      QCheckBox* box = page->*row.box;
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->objectName(), QString::fromUtf8(row.name));
      EXPECT_EQ(box->text(), QString::fromUtf8(row.caption));
      EXPECT_EQ(box->property("Hint").toString(), QString::fromWCharArray(row.property));
      // Compares the whole list around each click. With 1, 0, 1 before and a click on the first
      // box, the list must read 0, 0, 1 after it. Putting the first value back to 1 must then give
      // the old list again, which shows that the other options stayed as they were.
      std::vector<std::int32_t> before = IsfBoxValues(mine);
      const std::size_t steps = IsfSteps(form);
      IsfClick(box);
      std::vector<std::int32_t> after = IsfBoxValues(mine);
      EXPECT_EQ(after[i], before[i] ? 0 : 1) << "the box's own property flips";
      EXPECT_EQ(box->isChecked(), after[i] != 0);
      after[i] = before[i];
      EXPECT_EQ(after, before) << "no other property changes";
      // Counted for each box against the number just before its click, so an option that records
      // two steps is caught at its own row.
      EXPECT_EQ(IsfSteps(form), steps + 1) << "one step";
    }
    EXPECT_EQ(IsfBoxValues(other), otherBefore) << "the other mixer keeps its options";

    // The last click as the user sees it, taken back by Ctrl+Z.
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")))
        << form.Action("ActnUndo")->text().toStdString();
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The loop ended with the table's last row, the channel's mute groups, so that is the click
    // one Ctrl+Z takes back. A row appended to the table would make this look at the wrong
    // property.
    const bool muteGroups = mine->GetPropertyInt32(L"ssopChMuteGrp") != 0;
    IsfControlZ(form, page->cbChMuteGroups);
    EXPECT_EQ(mine->GetPropertyInt32(L"ssopChMuteGrp") != 0, !muteGroups) << "Ctrl+Z takes the click back";
    // The model is back at once, but the page may follow with a later event, so the box is waited
    // for.
    EXPECT_TRUE(IsfWait([&] { return page->cbChMuteGroups->isChecked() == !muteGroups; }));

    // The load mode buttons: caption and value; each click writes the value, one step.
    struct Mode {
      QRadioButton* button;
      const char* caption;
      int value;
    };
    // The order 3, 2, 0, 1 makes each click choose a value other than the one before it, which the
    // check for one new step needs, as clicking the mode already stored changes nothing. The first
    // click relies on the prepared mixer not being stored with 3.
    for (const Mode& m : {Mode{page->rbSSIgnoreOpenCh, "Ignore open channels", 3},
                          Mode{page->rbSSAckOnce, "Acknowledge Once", 2},
                          Mode{page->rbSSOverwrite, "Overwrite current settings", 0},
                          Mode{page->rbSSAckEach, "Acknowledge each Channel", 1}}) {
      SCOPED_TRACE(m.caption);
      ASSERT_NE(m.button, nullptr);
      EXPECT_EQ(m.button->text(), QString::fromUtf8(m.caption));
      EXPECT_EQ(m.button->property("Tag").toInt(), m.value);
      const std::size_t steps = IsfSteps(form);
      IsfClick(m.button);
      EXPECT_TRUE(m.button->isChecked());
      EXPECT_EQ(mine->GetPropertyInt32(L"ssopLoadMode"), m.value);
      EXPECT_EQ(IsfSteps(form), steps + 1);
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-snapshot-options.png")));
    // The answer is queued before the action is triggered, because a question about the modified
    // project comes up while trigger() is still running.
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

// The fill: a stored load mode checks its own button (2 "Acknowledge Once"); every box set and
// one cleared shows exactly that one clear, for several choices of the cleared one; a disabled
// box shows unchecked; a refill records no step; no selection clears the group ID alone; the fill
// is quick.
TEST(IndependentSnapshotFrames, RefillShowsTheStoredOptionsExactlyAndRecordsNothing) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const std::filesystem::path file = folders.File("options-fill.qp9");
  IsfPrepare(Platform::FromUtf8(file.string()), 1);
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    IsfShow(form);
    Mpd_ns::IVirtualMixer* mixer = IsfMixer(IsfDevice(form), 0);
    ASSERT_NE(mixer, nullptr);
    auto* host = IsfOpen<Mixplan::TVirtualMixerFrm>(form, IsfMixerRow(form, 0, mixer->GetMixerName()));
    ASSERT_NE(host, nullptr);
    auto* page = IsfTab<Mixplan::TSnapshotOptionsFrm>(host->MixerTabControl, host->GetManager(),
                                                       QStringLiteral("Snapshot Options"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(IsfWait([&] { return page->ShownMixer() == mixer; }));
    Bo_ns::IQRBPropertyManager* values = mixer->AsPM();
    Bo_ns::TUndoManager* undo = IsfUndo(form);
    // Calls the page's Fill directly with its current selection, so each check sees the result of
    // exactly one fill and does not depend on when the page would refresh by itself.
    auto refill = [&] { page->Fill(page->GetController()->GetCurrentSelectionList()); };

    // Each load mode checks its own button and only that one.
    const std::vector<QRadioButton*> buttons{page->rbSSOverwrite, page->rbSSAckEach, page->rbSSAckOnce,
                                             page->rbSSIgnoreOpenCh};
    // Neighbouring modes differ, so each fill has to move the checked button. The list ends with 2
    // on purpose: the check without a selection further down expects "Acknowledge Once" to be
    // still showing.
    for (int mode : {2, 0, 3, 1, 2}) {
      SCOPED_TRACE(mode);
      undo->BeginEdit();
      values->SetPropertyInt32(L"ssopLoadMode", mode);
      undo->EndEdit(L"Load mode");
      // Read after the edit is closed, so the step of the test's own change is already counted and
      // any increase must come from the fill.
      const std::size_t steps = IsfSteps(form);
      refill();
      // The buttons are listed by their stored value, 0 to 3, so the position in the list is the
      // mode. For mode 3 just the fourth button may be checked.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->isChecked(), i == mode) << buttons[i]->text().toStdString();
      EXPECT_EQ(IsfSteps(form), steps) << "the refill records nothing";
    }
    EXPECT_TRUE(page->rbSSAckOnce->isChecked());

    // Every box set, one cleared in the model: exactly that one shows clear.
    for (const wchar_t* cleared : {L"ssopChParamMixer", L"ssopGeneralAutomix", L"ssopSelIgnoreForeignAIDs",
                                   L"ssopChMuteGrp", L"ssopBackpress"}) {
      SCOPED_TRACE(Platform::ToUtf8(cleared));
      undo->BeginEdit();
      // Everything is set to 1 again in each pass, which also restores the option cleared in the
      // pass before. The second pass, for example, brings ssopChParamMixer back before it clears
      // ssopGeneralAutomix.
      for (const BoxRow& row : IsfBoxTable()) values->SetPropertyInt32(row.property, 1);
      values->SetPropertyInt32(cleared, 0);
      undo->EndEdit(L"Options");
      const std::size_t steps = IsfSteps(form);
      refill();
      // The property is wrapped in a std::wstring so that the texts are compared. Two wide
      // character pointers would compare by address.
      for (const BoxRow& row : IsfBoxTable())
        EXPECT_EQ((page->*row.box)->isChecked(), std::wstring(row.property) != cleared) << row.name;
      EXPECT_EQ(IsfSteps(form), steps) << "the refill records nothing";
      // Filling sets the boxes from code, and a page that took this for user input would store
      // values again. The cleared property is read once more to show that it kept its 0.
      EXPECT_EQ(values->GetPropertyInt32(cleared), 0) << "the refill writes nothing back";
    }

    // A disabled box shows unchecked although its property is set.
    undo->BeginEdit();
    // Also sets ssopBackpress again, which the last pass above had cleared. The later check that
    // the Backpress box stays ticked without a selection depends on it.
    for (const BoxRow& row : IsfBoxTable()) values->SetPropertyInt32(row.property, 1);
    undo->EndEdit(L"Options");
    page->cbZeroLatch->setEnabled(false);
    refill();
    EXPECT_FALSE(page->cbZeroLatch->isChecked()) << "a disabled box shows unchecked";
    EXPECT_TRUE(page->cbZerodbTop->isChecked());
    // Enabled again and refilled, the box must be ticked, so the unchecked display while it was
    // disabled did not store a 0 in the property.
    page->cbZeroLatch->setEnabled(true);
    refill();
    EXPECT_TRUE(page->cbZeroLatch->isChecked());

    // No mixer selected: only the group ID edit is cleared.
    undo->BeginEdit();
    values->SetPropertyText(L"SnapshotGroup", L"Morning");
    undo->EndEdit(L"Group");
    refill();
    EXPECT_EQ(page->SnapshotGIDEdit->text(), QStringLiteral("Morning"));
    const std::size_t steps = IsfSteps(form);
    // An empty list stands for no mixer selected. The page's real selection stays untouched, so
    // the timed refill further down still works on the mixer.
    Bo_ns::TObjectsList none;
    page->Fill(none);
    EXPECT_TRUE(page->SnapshotGIDEdit->text().isEmpty());
    EXPECT_TRUE(page->cbBackpress->isChecked()) << "the boxes stay as they were";
    EXPECT_TRUE(page->rbSSAckOnce->isChecked()) << "the load mode stays as it was";
    EXPECT_EQ(IsfSteps(form), steps);
    // Emptying the edit must not count as typing: the mixer still holds the ID although the edit
    // shows nothing.
    EXPECT_EQ(values->GetPropertyText(L"SnapshotGroup", nullptr, L""), L"Morning");

    const double fill = IsfLeast(refill);
    EXPECT_LT(fill, 10.0 * kIsfSlow) << fill << " ms";
    ::testing::Test::RecordProperty("options_fill_ms", static_cast<int>(fill));
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

// The group ID as typed: 16 characters at most; Enter writes it in one step and keeps the edit;
// Enter again with the same text and then leaving add nothing; Ctrl+Z gives the old ID back;
// saved and reopened, the ID typed last stays.
TEST(IndependentSnapshotFrames, GroupIDEnterIsOneStepAndLeavingThenAddsNone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const std::filesystem::path file = folders.File("options-group.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  IsfPrepare(path, 1);
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    IsfShow(form);
    Mpd_ns::IVirtualMixer* mixer = IsfMixer(IsfDevice(form), 0);
    ASSERT_NE(mixer, nullptr);
    auto* host = IsfOpen<Mixplan::TVirtualMixerFrm>(form, IsfMixerRow(form, 0, mixer->GetMixerName()));
    ASSERT_NE(host, nullptr);
    auto* page = IsfTab<Mixplan::TSnapshotOptionsFrm>(host->MixerTabControl, host->GetManager(),
                                                       QStringLiteral("Snapshot Options"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(IsfWait([&] { return page->ShownMixer() == mixer; }));
    Bo_ns::IQRBPropertyManager* values = mixer->AsPM();
    // Read rather than assumed to be empty, so the undo check below holds whatever ID the prepared
    // mixer starts with.
    const std::wstring old = values->GetPropertyText(L"SnapshotGroup", nullptr, L"");
    QLineEdit* edit = page->SnapshotGIDEdit;

    std::size_t steps = IsfSteps(form);
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    // Nineteen characters are typed against the limit of sixteen: "Group-" and the ten digits fit
    // exactly, and "XYZ" is dropped.
    QTest::keyClicks(edit, "Group-0123456789XYZ");
    EXPECT_EQ(edit->text(), QStringLiteral("Group-0123456789")) << "a 17th character cannot be typed";
    EXPECT_EQ(IsfSteps(form), steps) << "typing alone writes nothing";
    QTest::keyClick(edit, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(values->GetPropertyText(L"SnapshotGroup", nullptr, L""), L"Group-0123456789");
    EXPECT_EQ(IsfSteps(form), steps + 1);
    EXPECT_TRUE(edit->hasFocus());
    // Key_Enter is the keypad's key and Key_Return the main one, so between them the two presses
    // cover both. The text is already stored here, so this press must not write it a second time.
    QTest::keyClick(edit, Qt::Key_Enter);
    QrbTest::Pump();
    EXPECT_EQ(IsfSteps(form), steps + 1) << "Enter with the stored text adds nothing";
    // Giving the check box as focus makes the edit lose it before Ctrl+Z is pressed. Had leaving
    // recorded a step of its own, the undo would take back that one, and the step count below
    // would be one too high.
    IsfControlZ(form, page->cbBackpress);
    EXPECT_EQ(values->GetPropertyText(L"SnapshotGroup", nullptr, L""), old) << "Ctrl+Z gives the old ID back";
    EXPECT_EQ(IsfSteps(form), steps) << "leaving the edit after Enter added no step";

    // Typed again and written by leaving only.
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, "Evening");
    // No key confirms the text this time. Moving the focus away is the one thing that can write
    // it.
    page->cbBackpress->setFocus();
    QrbTest::Pump();
    EXPECT_EQ(values->GetPropertyText(L"SnapshotGroup", nullptr, L""), L"Evening");
    EXPECT_EQ(IsfSteps(form), steps + 1);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
    // The project was saved just above, so the queued answer is there in case closing still asks
    // something. It has no part in what the second run finds in the file.
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
  // A second program run on the same file: the ID has to come from what was saved, as nothing in
  // memory is left from the first run. Both the mixer's property and the edit filled from it are
  // checked.
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IsfShow(form);
              Mpd_ns::IVirtualMixer* mixer = IsfMixer(IsfDevice(form), 0);
              ASSERT_NE(mixer, nullptr);
              EXPECT_EQ(mixer->AsPM()->GetPropertyText(L"SnapshotGroup", nullptr, L""), L"Evening");
              auto* host = IsfOpen<Mixplan::TVirtualMixerFrm>(form, IsfMixerRow(form, 0, mixer->GetMixerName()));
              ASSERT_NE(host, nullptr);
              auto* page = IsfTab<Mixplan::TSnapshotOptionsFrm>(host->MixerTabControl, host->GetManager(),
                                                                 QStringLiteral("Snapshot Options"));
              ASSERT_NE(page, nullptr);
              EXPECT_TRUE(IsfWait([&] { return page->SnapshotGIDEdit->text() == QStringLiteral("Evening"); }))
                  << page->SnapshotGIDEdit->text().toStdString();
            }),
            0);
}

// The mapping's columns on the device tab: "#" and "Global Snapshot Channel", then one column per
// mixer in the device's order with its name, for no, one and three mixers; a renamed mixer reads
// by its new name when the tab is shown again; 8 mixers and 256 channels fill quickly.
TEST(IndependentSnapshotFrames, MappingHasAColumnPerMixerInDeviceOrderAndFollowsTheirNames) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
    ASSERT_NE(device, nullptr);
    Bo_ns::TUndoManager* undo = IsfUndo(form);
    // Removes the mixers from the end, within one undo step. A delete that leaves the size
    // unchanged breaks the loop, as it would otherwise never finish, and the size check after the
    // call then reports it. EndEdit is reached either way, so the edit is not left open.
    auto dropMixers = [&] {
      undo->BeginEdit();
      while (device->GetVirtualMixers()->Size() > 0) {
        Mpd_ns::TMPObjectVec* vector = device->GetVirtualMixers();
        const std::uint32_t count = vector->Size();
        vector->DeleteObject(vector->GetByIndex(count - 1));
        if (vector->Size() == count) break;
      }
      undo->EndEdit(L"No mixer");
    };
    dropMixers();
    ASSERT_EQ(device->GetVirtualMixers()->Size(), 0u);
    form.TreeFrame()->Refresh();
    IsfShow(form);
    auto* frame = IsfOpen<Mixplan::TDeviceFrm>(form, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
    ASSERT_NE(frame, nullptr);
    const QString caption = QStringLiteral("Mixer Snapshot Channel Mapping");
    auto* mapping = IsfTab<Mixplan::TSnapshotChannelsFrm>(frame->DeviceTabs, frame->Manager(), caption);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GroupBox1->title(), QStringLiteral(" Snapshot Channel Mapping "));
    EXPECT_EQ(IsfHeaders(mapping->VSTMapping), (QStringList{QStringLiteral("#"), QStringLiteral("Global Snapshot Channel")}))
        << "no mixer: two columns";

    // Built anew from the device at each call, so the same comparison serves after mixers are
    // added or renamed. The order of the device's mixer list is the expected column order.
    auto expected = [&] {
      QStringList texts{QStringLiteral("#"), QStringLiteral("Global Snapshot Channel")};
      for (std::uint32_t i = 0; i < device->GetVirtualMixers()->Size(); ++i)
        texts << QStringLiteral("In %1 mapped to").arg(QString::fromStdWString(IsfMixer(device, i)->GetMixerName()));
      return texts;
    };
    // Another tab and back again shows the mapping anew.
    auto reshow = [&] {
      // Sets the outer mapping pointer again, since showing the tab once more need not give the
      // same object. It becomes null when the tab can't be shown, so each use checks it before
      // reading any headers.
      EXPECT_NE(IsfTab<Mixplan::TChSnapPosFrm>(frame->DeviceTabs, frame->Manager(), QStringLiteral("Channel Snapshot Types")),
                nullptr);
      mapping = IsfTab<Mixplan::TSnapshotChannelsFrm>(frame->DeviceTabs, frame->Manager(), caption);
    };
    for (std::uint32_t count : {1u, 3u}) {
      SCOPED_TRACE(count);
      // The count is a total: starting from no mixer, the first pass adds one and the second adds
      // two.
      IsfMixers(form, device, count);
      ASSERT_EQ(device->GetVirtualMixers()->Size(), count);
      reshow();
      ASSERT_NE(mapping, nullptr);
      EXPECT_EQ(IsfHeaders(mapping->VSTMapping), expected());
      EXPECT_EQ(mapping->VSTMapping->model()->columnCount(), static_cast<int>(2 + count));
    }
    // Column 2 belongs to the device's first mixer, because two fixed columns come before the
    // mixers. A missing column would read as an empty string and fail here without reading past
    // the list.
    EXPECT_EQ(IsfHeaders(mapping->VSTMapping).value(2), QStringLiteral("In Mixer 1 mapped to"));
    QHeaderView* header = mapping->VSTMapping->header();
    // The given widths, or wider where a caption needs more to read in full at the list's font.
    const QStringList captions = IsfHeaders(mapping->VSTMapping);
    // Starts at 1, so the width of the "#" column is left unchecked. Column 1 has a given width of
    // 140 and the mixer columns 150.
    for (int i = 1; i < header->count(); ++i) {
      const int given = i == 1 ? 140 : 150;
      const int needed = header->fontMetrics().horizontalAdvance(captions.value(i));
      EXPECT_GE(header->sectionSize(i), given) << captions.value(i).toStdString();
      EXPECT_GT(header->sectionSize(i), needed) << captions.value(i).toStdString();
      // The exact width is demanded just where the caption fits with 24 pixels to spare. A caption
      // 100 wide in a 150 column needs 124, so the column must be exactly 150. One 140 wide needs
      // 164, so the column may be wider and the two lower bounds above are enough.
      if (needed + 24 < given) {
        EXPECT_EQ(header->sectionSize(i), given) << captions.value(i).toStdString();
      }
    }

    // The second mixer renamed: its column reads the new name, in its place.
    undo->BeginEdit();
    // The label is set through the edit object's interface, which the mixer's own interface does
    // not give directly, hence the cast from its base object.
    auto* second = dynamic_cast<Bo_ns::IQRBEditObject*>(IsfMixer(device, 1)->AsBO());
    ASSERT_NE(second, nullptr);
    second->SetLabel(L"Foldback");
    undo->EndEdit(L"Rename");
    ASSERT_EQ(IsfMixer(device, 1)->GetMixerName(), L"Foldback");
    reshow();
    ASSERT_NE(mapping, nullptr);
    // The second mixer has index 1 and so column 3. Checking that position shows the renamed
    // column stayed in its place, and the full comparison below covers the others.
    EXPECT_EQ(IsfHeaders(mapping->VSTMapping).value(3), QStringLiteral("In Foldback mapped to"));
    EXPECT_EQ(IsfHeaders(mapping->VSTMapping), expected());

    // 8 mixers, 256 global snapshot channels.
    IsfMixers(form, device, 8);
    undo->BeginEdit();
    // Stops at the first refused channel so that the loop ends. The size check after the edit then
    // tells whether all 256 were taken.
    while (device->GetSnapshotChannels()->Size() < 256)
      if (!device->GetSnapshotChannels()->InsertNewObject(-1)) break;
    undo->EndEdit(L"Channels");
    ASSERT_EQ(device->GetVirtualMixers()->Size(), 8u);
    ASSERT_EQ(device->GetSnapshotChannels()->Size(), 256u);
    reshow();
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->VSTMapping->model()->columnCount(), 10);
    EXPECT_EQ(IsfHeaders(mapping->VSTMapping), expected());
    EXPECT_TRUE(IsfWait([&] { return mapping->VSTMapping->model()->rowCount() == 256; }))
        << mapping->VSTMapping->model()->rowCount();
    // Each of the three timings covers InitFrame and the events it leaves behind, so work put off
    // to the event loop, such as repainting, counts as part of the fill.
    const double fill = IsfLeast([&] {
      mapping->InitFrame();
      QApplication::processEvents();
    });
    EXPECT_LT(fill, 150.0 * kIsfSlow) << fill << " ms";
    ::testing::Test::RecordProperty("mapping_fill_ms", static_cast<int>(fill));
    // InitFrame ran three more times for the timing. Two fixed and eight mixer columns must still
    // make ten, which shows that a fill replaces the columns and does not add to them.
    EXPECT_EQ(mapping->VSTMapping->model()->columnCount(), 10) << "a second fill adds no column";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-snapshot-mapping.png")));
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

// "Virtual Mixer Snapshots" on two devices: the captions; no snapshot selected turns the whole
// edit area with both check lists off, a snapshot selected turns it on; the mixer list holds the
// mixers of the device shown (three on the second, one on the first); a mixer ticked is one step
// that Ctrl+Z takes back.
TEST(IndependentSnapshotFrames, MixerSnapshotAreaFollowsTheSelectionAndListsTheShownDevicesMixers) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_NE(QrbTest::AddSampleNetDevice(manager, L"Studio A"), nullptr);
    ASSERT_NE(QrbTest::AddSampleNetDevice(manager, L"Studio B"), nullptr);
    auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(IsfProject(form)->GetGlobalData()->GetAdministration());
    ASSERT_NE(admin, nullptr);
    admin->InitGroupLabels();
    Mpd_ns::IBaseDevice* a = IsfDevice(form, 0);
    Mpd_ns::IBaseDevice* b = IsfDevice(form, 1);
    ASSERT_TRUE(a && b);
    IsfMixers(form, b, 3);
    ASSERT_EQ(b->GetVirtualMixers()->Size(), 3u);
    const std::uint32_t mixersOfA = a->GetVirtualMixers()->Size();
    // The two devices must differ in their number of mixers. With three on both, a list filled
    // from the wrong device would pass the row count checks.
    ASSERT_NE(mixersOfA, 3u);
    IsfUndo(form)->BeginEdit();
    // Each device gets one snapshot, so a page showing the snapshots of both would list two rows
    // and fail the check for one.
    ASSERT_NE(a->GetMixerSnapshots()->InsertNewObject(-1), nullptr);
    ASSERT_NE(b->GetMixerSnapshots()->InsertNewObject(-1), nullptr);
    IsfUndo(form)->EndEdit(L"Snapshots");
    form.TreeFrame()->Refresh();
    IsfShow(form);

    auto* frame = IsfOpen<Mixplan::TDeviceFrm>(form, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 1));
    ASSERT_NE(frame, nullptr);
    auto* page = IsfTab<Mixplan::TMixerSnapshotFrm>(frame->DeviceTabs, frame->Manager(),
                                                     QStringLiteral("Virtual Mixer Snapshots"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GroupBox1->title(), QStringLiteral(" Snapshots "));
    EXPECT_EQ(page->GroupBox3->title(), QStringLiteral(" Edit Mixer Snapshot "));
    EXPECT_EQ(page->GroupBox4->title(), QStringLiteral("Restrict \"Save\" to Autorisation groups"));
    EXPECT_EQ(page->GroupBox2->title(), QStringLiteral(" Select Mixers where the Snapshot can be applied "));
    EXPECT_EQ(IsfHeaders(page->VSTMixerSetups),
              (QStringList{QStringLiteral("#"), QStringLiteral("Mixer Snapshot"), QStringLiteral("Save Allowed by"),
                           QStringLiteral("Assigned To")}));
    ASSERT_TRUE(IsfWait([&] { return page->VSTMixerSetups->model()->rowCount() == 1; }))
        << "the shown device's own snapshot";

    // The selection is cleared explicitly, so the check of the switched-off area does not depend
    // on whether the page selects a row by itself when it opens.
    page->Snapshots()->ClearSelection(true);
    EXPECT_TRUE(IsfWait([&] { return !page->GroupBox3->isEnabled(); }));
    EXPECT_FALSE(page->AuthGroups->isEnabled());
    EXPECT_FALSE(page->VSTMixers->isEnabled());
    IsfClickRow(page->VSTMixerSetups, 0);
    ASSERT_TRUE(IsfWait([&] { return page->GroupBox3->isEnabled(); }));
    EXPECT_TRUE(page->AuthGroups->isEnabled());
    EXPECT_TRUE(page->VSTMixers->isEnabled());
    ASSERT_TRUE(IsfWait([&] { return page->VSTMixers->model()->rowCount() == 3; }))
        << page->VSTMixers->model()->rowCount() << " mixers listed for the device of three";
    for (int i = 0; i < 3; ++i) {
      const QString name = QString::fromStdWString(IsfMixer(b, static_cast<std::uint32_t>(i))->GetMixerName());
      bool listed = false;
      // The name may stand in any column, but it must be in row i, so the list has to follow the
      // order of the device's mixers.
      for (int column = 0; column < page->VSTMixers->model()->columnCount(); ++column)
        listed = listed || IsfCell(page->VSTMixers, i, column).contains(name);
      EXPECT_TRUE(listed) << name.toStdString();
    }

    // A mixer ticked: one step, Ctrl+Z takes it back.
    Bo_ns::IBlockObject* snapshot = b->GetMixerSnapshots()->GetByIndex(0);
    const Qt::CheckState was = IsfCheck(page->VSTMixers, 2);
    // The stored bits are compared as well as the shown tick, so a tick that changes on screen
    // without reaching the snapshot fails.
    const std::uint32_t loadableBefore = IsfBits(snapshot, L"LoadableTo");
    std::size_t steps = IsfSteps(form);
    // Row 2 is the third mixer, a row that the first device's list is not expected to have in the
    // same place. Whether it starts ticked is left open: the checks ask for a change and later for
    // the old state.
    IsfClickCheck(page->VSTMixers, 2);
    EXPECT_EQ(IsfSteps(form), steps + 1);
    EXPECT_TRUE(IsfWait([&] { return IsfCheck(page->VSTMixers, 2) != was; }));
    EXPECT_NE(IsfBits(snapshot, L"LoadableTo"), loadableBefore);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The focus goes to the snapshot list, away from the mixer list that was just clicked, so the
    // undo has to work from elsewhere on the page and still bring the tick back.
    IsfControlZ(form, page->VSTMixerSetups);
    EXPECT_EQ(IsfBits(snapshot, L"LoadableTo"), loadableBefore) << "Ctrl+Z takes the tick back";
    EXPECT_TRUE(IsfWait([&] { return IsfCheck(page->VSTMixers, 2) == was; }));

    // A group ticked for the snapshot: one step.
    ASSERT_TRUE(IsfWait([&] { return page->AuthGroups->model()->rowCount() >= 2; }));
    const std::uint32_t groupsBefore = IsfBits(snapshot, L"AuthGroup");
    steps = IsfSteps(form);
    IsfClickCheck(page->AuthGroups, 1);
    EXPECT_EQ(IsfSteps(form), steps + 1);
    EXPECT_NE(IsfBits(snapshot, L"AuthGroup"), groupsBefore);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-mixer-snapshots.png")));

    // The first device: its own snapshot and its own mixers.
    frame = IsfOpen<Mixplan::TDeviceFrm>(form, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
    ASSERT_NE(frame, nullptr);
    page = IsfTab<Mixplan::TMixerSnapshotFrm>(frame->DeviceTabs, frame->Manager(), QStringLiteral("Virtual Mixer Snapshots"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(IsfWait([&] { return page->VSTMixerSetups->model()->rowCount() == 1; }));
    IsfClickRow(page->VSTMixerSetups, 0);
    ASSERT_TRUE(IsfWait([&] { return page->GroupBox3->isEnabled(); }));
    EXPECT_TRUE(IsfWait([&] { return page->VSTMixers->model()->rowCount() == static_cast<int>(mixersOfA); }))
        << page->VSTMixers->model()->rowCount() << " mixers listed for the device of " << mixersOfA;
    page->Snapshots()->ClearSelection(true);
    EXPECT_TRUE(IsfWait([&] { return !page->GroupBox3->isEnabled(); }));
    EXPECT_FALSE(page->VSTMixers->isEnabled());
    EXPECT_FALSE(page->AuthGroups->isEnabled());
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

// The global "Channel Snapshot Types": the popup's items; two types added, one removed by
// "Remove" in one step; the other renamed through "Name" (16 characters at most) and given a group,
// which Ctrl+Z takes back. The device's "Channel Snapshot Types": no type selected tells the
// numbers none, the type selected tells them its ID, a number allowed shows the type. Saved and
// reopened: name, group, number and the mapping's mixer column stay.
TEST(IndependentSnapshotFrames, ChannelSnapshotTypesAddRemoveRenameGroupAndNumbersSurviveReopening) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("channel-types.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  IsfPrepare(path, 1);
  // Created before the first run and read after the second, so it collects the log of both: of the
  // saving and of the reopening.
  QrbTest::LogCapture log;
  // These two carry the first run's results over to the second, which compares the reopened
  // project with them. Pointers to types could not be kept, as the first run's project is gone by
  // then.
  std::uint32_t saved = 0;
  std::uint32_t groupMask = 0;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    IsfShow(form);
    auto* global = IsfOpen<Mixplan::TGlobalControlFrm>(form, L"Global Control");
    ASSERT_NE(global, nullptr);
    auto* setup = IsfTab<Mixplan::TChannelSetupFrm>(global->GlobalTabControl, global->Manager(),
                                                     QStringLiteral("Channel Snapshot Types"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->ListGroupBox->title(), QStringLiteral("Channel Snapshot Types"));
    EXPECT_EQ(setup->EditGroupBox->title(), QStringLiteral("Edit Channel Snapshot Type"));
    EXPECT_EQ(setup->Label1->text(), QStringLiteral("Name"));
    EXPECT_EQ(setup->btnAdd->text(), QStringLiteral("Add"));
    EXPECT_EQ(setup->btnDel->text(), QStringLiteral("Remove"));
    EXPECT_EQ(setup->mnuAdd->text(), QStringLiteral("Add"));
    EXPECT_EQ(setup->mnuDel->text(), QStringLiteral("Remove"));
    EXPECT_EQ(setup->mnuDel->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(setup->mnuCopy->text(), QStringLiteral("COpy"));
    EXPECT_EQ(setup->mnuPaste->text(), QStringLiteral("Paste"));
    EXPECT_EQ(setup->TypeNameEdit->maxLength(), 16);

    Bo_ns::IBOBaseVector* types = IsfTypes(form);
    // All positions below are counted from here. With 2 types at the start, the new ones have the
    // indexes 2 and 3, removing the second leaves 3 types, and the renamed one is the last, at
    // index 2.
    const std::uint32_t before = types->Size();
    ASSERT_TRUE(IsfWait([&] { return setup->VSTCSTs->model()->rowCount() == static_cast<int>(before); }));
    for (int i = 0; i < 2; ++i) {
      const std::size_t steps = IsfSteps(form);
      // The buttons' enabled state is refreshed by hand, so the test doesn't depend on when the
      // program would next do it. A click on a button that is still disabled would have no effect.
      setup->UpdateActions();
      ASSERT_TRUE(IsfWait([&] { return setup->btnAdd->isEnabled(); }));
      QTest::mouseClick(setup->btnAdd, Qt::LeftButton);
      ASSERT_TRUE(IsfWait([&] { return types->Size() == before + 1 + i; }));
      EXPECT_EQ(IsfSteps(form), steps + 1) << "\"Add\" is one step";
    }
    // The row clicked next is given by its position, so the list has to show both new types first.
    ASSERT_TRUE(IsfWait([&] { return setup->VSTCSTs->model()->rowCount() == static_cast<int>(before + 2); }));
    // The second new one removed.
    IsfClickRow(setup->VSTCSTs, static_cast<int>(before + 1));
    setup->UpdateActions();
    ASSERT_TRUE(IsfWait([&] { return setup->btnDel->isEnabled(); }));
    std::size_t steps = IsfSteps(form);
    QTest::mouseClick(setup->btnDel, Qt::LeftButton);
    ASSERT_TRUE(IsfWait([&] { return types->Size() == before + 1; })) << "\"Remove\" removes the selected type";
    EXPECT_EQ(IsfSteps(form), steps + 1);
    // Waits until the list has dropped the removed row, as a click sent earlier could be aimed by
    // the old layout.
    ASSERT_TRUE(IsfWait([&] { return setup->VSTCSTs->model()->rowCount() == static_cast<int>(before + 1); }));

    // The first new one renamed and given a group.
    IsfClickRow(setup->VSTCSTs, static_cast<int>(before));
    ASSERT_TRUE(IsfWait([&] { return setup->EditGroupBox->isEnabled(); }));
    EXPECT_EQ(setup->TypeNameEdit->text(), QString::fromStdWString(IsfTypeName(form, before)))
        << "the selected type's name in the edit";
    QTest::mouseClick(setup->TypeNameEdit, Qt::LeftButton);
    setup->TypeNameEdit->selectAll();
    // Twenty characters are typed and sixteen stay. This text is replaced before Return is
    // pressed, so the cut name is not the one the later checks look for.
    QTest::keyClicks(setup->TypeNameEdit, "Interview-Desk-12345");
    EXPECT_EQ(setup->TypeNameEdit->text().size(), 16);
    setup->TypeNameEdit->selectAll();
    QTest::keyClicks(setup->TypeNameEdit, "Interview");
    QTest::keyClick(setup->TypeNameEdit, Qt::Key_Return);
    ASSERT_TRUE(IsfWait([&] { return IsfTypeName(form, before) == L"Interview"; }))
        << Platform::ToUtf8(IsfTypeName(form, before));
    EXPECT_TRUE(IsfWait([&] { return IsfCell(setup->VSTCSTs, static_cast<int>(before), 1) == QStringLiteral("Interview"); }));
    Bo_ns::IBlockObject* type = types->GetByIndex(before);
    ASSERT_TRUE(IsfWait([&] { return setup->AuthGroups->model()->rowCount() >= 2; }));
    // Taken after the rename has gone through, so the step counted below belongs to the group's
    // tick alone.
    steps = IsfSteps(form);
    IsfClickCheck(setup->AuthGroups, 1);
    EXPECT_EQ(IsfSteps(form), steps + 1);
    groupMask = IsfBits(type, L"AuthGroup");
    EXPECT_NE(groupMask, 0u);
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")));
    // The tree gets the focus rather than the name edit, which would use Ctrl+Z for its own text.
    // The tick is the latest step, so one undo must clear the group and leave the rename from
    // before it alone.
    IsfControlZ(form, setup->VSTCSTs);
    EXPECT_EQ(IsfBits(type, L"AuthGroup"), 0u) << "Ctrl+Z takes the group back";
    EXPECT_EQ(IsfTypeName(form, before), L"Interview") << "the name stays";
    // The next click toggles whatever is shown, so the row must read unchecked first. Otherwise
    // the click could take the group away rather than set it again for the reopening check.
    EXPECT_TRUE(IsfWait([&] { return IsfCheck(setup->AuthGroups, 1) == Qt::Unchecked; }));
    IsfClickCheck(setup->AuthGroups, 1);
    EXPECT_EQ(IsfBits(type, L"AuthGroup"), groupMask);
    setup->Types()->ClearSelection(true);
    EXPECT_TRUE(IsfWait([&] { return !setup->EditGroupBox->isEnabled(); }));
    EXPECT_TRUE(setup->TypeNameEdit->text().isEmpty()) << "no type, no name";

    // The device's tab: the type and its numbers.
    auto* frame = IsfOpen<Mixplan::TDeviceFrm>(form, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
    ASSERT_NE(frame, nullptr);
    auto* positions = IsfTab<Mixplan::TChSnapPosFrm>(frame->DeviceTabs, frame->Manager(), QStringLiteral("Channel Snapshot Types"));
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->ListGroupBox->title(), QStringLiteral("Channel Snapshot Types"));
    EXPECT_EQ(positions->PositionGroupBox->title(), QStringLiteral("Allow \"Save\" to Snapshot Numbers"));
    ASSERT_TRUE(IsfWait([&] { return positions->VSTCSTs->model()->rowCount() == static_cast<int>(before + 1); }));
    EXPECT_EQ(IsfCell(positions->VSTCSTs, static_cast<int>(before), 1), QStringLiteral("Interview"));
    positions->Types()->ClearSelection(true);
    EXPECT_TRUE(IsfWait([&] { return positions->Positions()->GetSnapshotType() == 0; })) << "no type, none told";
    IsfClickRow(positions->VSTCSTs, static_cast<int>(before));
    // The numbers list works for the type it has been told, and a tick made before that would not
    // belong to "Interview". Comparing with the type's own ID also tells this type from any that
    // were there before.
    ASSERT_TRUE(IsfWait([&] { return positions->Positions()->GetSnapshotType() == type->GetID(); }));
    ASSERT_GE(positions->VSTSetupNumbers->model()->rowCount(), 2);
    // Rows count from 0 and snapshot numbers from 1, so row 1 is number 2. The checks for row 0
    // below therefore speak of number 1.
    EXPECT_EQ(IsfCell(positions->VSTSetupNumbers, 1, 0), QStringLiteral("2"));
    steps = IsfSteps(form);
    IsfClickCheck(positions->VSTSetupNumbers, 1);
    EXPECT_EQ(IsfSteps(form), steps + 1);
    EXPECT_TRUE(IsfWait([&] { return IsfCheck(positions->VSTSetupNumbers, 1) == Qt::Checked; }));
    EXPECT_TRUE(IsfCell(positions->VSTSetupNumbers, 1, 2).contains(QStringLiteral("Interview")))
        << IsfCell(positions->VSTSetupNumbers, 1, 2).toStdString();
    EXPECT_NE(IsfCheck(positions->VSTSetupNumbers, 0), Qt::Checked) << "number 1 untouched";

    auto* mapping = IsfTab<Mixplan::TSnapshotChannelsFrm>(frame->DeviceTabs, frame->Manager(),
                                                          QStringLiteral("Mixer Snapshot Channel Mapping"));
    ASSERT_NE(mapping, nullptr);
    EXPECT_TRUE(IsfHeaders(mapping->VSTMapping).contains(QStringLiteral("In Mixer 1 mapped to")))
        << IsfHeaders(mapping->VSTMapping).join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-channel-types.png")));
    // Equals the count at the start plus one, as two types were added and one was removed. The
    // second run takes the last index from it.
    saved = types->Size();
    EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IsfShow(form);
              ASSERT_EQ(IsfTypes(form)->Size(), saved);
              // The type added was put at the end of the list, so after reopening it is expected
              // there. With 3 saved types this is index 2.
              const std::uint32_t last = saved - 1;
              EXPECT_EQ(IsfTypeName(form, last), L"Interview");
              EXPECT_EQ(IsfBits(IsfTypes(form)->GetByIndex(last), L"AuthGroup"), groupMask);
              auto* frame = IsfOpen<Mixplan::TDeviceFrm>(form, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
              ASSERT_NE(frame, nullptr);
              auto* positions = IsfTab<Mixplan::TChSnapPosFrm>(frame->DeviceTabs, frame->Manager(),
                                                               QStringLiteral("Channel Snapshot Types"));
              ASSERT_NE(positions, nullptr);
              ASSERT_TRUE(IsfWait([&] { return positions->VSTCSTs->model()->rowCount() == static_cast<int>(saved); }));
              IsfClickRow(positions->VSTCSTs, static_cast<int>(last));
              // The numbers list shows ticks for the selected type, so the selection has to have
              // reached it before the tick on number 2 means anything. Any ID but 0, which stands
              // for no type, will do here, as the name was checked above.
              ASSERT_TRUE(IsfWait([&] { return positions->Positions()->GetSnapshotType() != 0; }));
              EXPECT_TRUE(IsfWait([&] { return IsfCheck(positions->VSTSetupNumbers, 1) == Qt::Checked; }));
              EXPECT_NE(IsfCheck(positions->VSTSetupNumbers, 0), Qt::Checked);
              auto* mapping = IsfTab<Mixplan::TSnapshotChannelsFrm>(frame->DeviceTabs, frame->Manager(),
                                                                    QStringLiteral("Mixer Snapshot Channel Mapping"));
              ASSERT_NE(mapping, nullptr);
              EXPECT_EQ(IsfHeaders(mapping->VSTMapping).value(2), QStringLiteral("In Mixer 1 mapped to"));
            }),
            0);
  // Every line from both runs is searched for the word "Error", and one found anywhere in a line
  // fails the test and is printed.
  for (const std::wstring& line : log.Texts()) EXPECT_EQ(line.find(L"Error"), std::wstring::npos) << Platform::ToUtf8(line);
}

// The authorisation tab's restriction frame lists the two features of "CommonRestrictions"; a
// second frame given another set lists that set's four; no group selected turns the list off.
TEST(IndependentSnapshotFrames, TwoRestrictionFramesEachListTheirOwnSet) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Studio A"), nullptr);
    auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(IsfProject(form)->GetGlobalData()->GetAdministration());
    ASSERT_NE(admin, nullptr);
    admin->InitGroupLabels();
    form.TreeFrame()->Refresh();
    IsfShow(form);
    Mpd_ns::IVirtualMixer* mixer = IsfMixer(IsfDevice(form), 0);
    ASSERT_NE(mixer, nullptr);
    auto* host = IsfOpen<Mixplan::TVirtualMixerFrm>(form, IsfMixerRow(form, 0, mixer->GetMixerName()));
    ASSERT_NE(host, nullptr);
    auto* page = IsfTab<Mixplan::TAuthorisationFrm>(host->MixerTabControl, host->GetManager(), QStringLiteral("Authorisation"));
    ASSERT_NE(page, nullptr);
    // The restriction frame sits inside the authorisation page, which hands it out as a general
    // frame, hence the cast.
    auto* common = dynamic_cast<Mixplan::TMixerRestrictionsFrm*>(page->RestrictionsFrame());
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->Label1->text(), QStringLiteral("Select Authorisation Group"));
    EXPECT_EQ(common->Label2->text(), QStringLiteral("Choose available functions"));
    EXPECT_EQ(common->GroupBox1->title(), QStringLiteral("DSP Control Restrictions"));
    EXPECT_EQ(common->Restrictions()->GetRestrictionKey(), L"CommonRestrictions");

    // Runs the same check on either frame: clear the group selection, see the list switched off,
    // choose a group, then count the features. Clearing first makes the switching on below a real
    // change even if a group was selected before. The third group, row 2, is clicked, so at least
    // three must be listed.
    auto listed = [](Mixplan::TMixerRestrictionsFrm* frame, int expected) {
      frame->Users()->ClearSelection(true);
      EXPECT_TRUE(IsfWait([&] { return !frame->Panel3->isEnabled(); })) << "no group, no list";
      EXPECT_FALSE(frame->VSTDSPRestrict->isEnabled());
      ASSERT_TRUE(IsfWait([&] { return frame->VSTUsers->model()->rowCount() >= 3; }));
      IsfClickRow(frame->VSTUsers, 2);
      EXPECT_TRUE(IsfWait([&] { return frame->Panel3->isEnabled(); }));
      EXPECT_TRUE(IsfWait([&] { return frame->VSTDSPRestrict->model()->rowCount() == expected; }))
          << frame->VSTDSPRestrict->model()->rowCount() << " features, " << expected << " in the set";
    };
    listed(common, 2);

    // The second frame is made through the program's own class list, by name, rather than by a
    // direct constructor call, and gets the page as its parent.
    const Mixplan::TFrameClass* frameClass = Mixplan::BuiltFrameClass(Mixplan::FindFrameClass(L"TMixerRestrictionsFrm"));
    ASSERT_NE(frameClass, nullptr);
    auto* other = dynamic_cast<Mixplan::TMixerRestrictionsFrm*>(frameClass->Create(page));
    ASSERT_NE(other, nullptr);
    // The set's name is given before InitFrame, so the frame is set up with this set from the
    // start. The key read back below confirms it.
    other->SetRestrictionsName(L"CARestrictions");
    other->InitFrame();
    other->resize(500, 300);
    // A child widget added to a window that is already visible stays hidden until it is shown, and
    // the mouse clicks in the check need visible rows to aim at.
    other->show();
    QrbTest::Pump();
    EXPECT_EQ(other->Restrictions()->GetRestrictionKey(), L"CARestrictions");
    listed(other, 4);
    // Read after the second frame was set up and used: a set kept in one place for both frames
    // would now show the other key, or four features in the first frame.
    EXPECT_EQ(common->Restrictions()->GetRestrictionKey(), L"CommonRestrictions");
    EXPECT_EQ(common->VSTDSPRestrict->model()->rowCount(), 2) << "the first frame keeps its own set";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-restrictions.png")));
    // The test made this frame, so it also takes it down: first it is left, then freed, and both
    // before the program closes and the page that is its parent goes away.
    other->ExitFrame();
    Mixplan::FreeFrame(other);
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace independentsnapshotframes
