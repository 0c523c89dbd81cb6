// The snapshot frames in the running program on a kind-7 sample device. "Mixer 1", "Snapshot
// Options": a box ticked is one step that Ctrl+Z takes back, the group ID written once for Enter
// and leaving, held to 16 characters, the load mode and the boxes shown from the mixer. The
// device's tabs: the mapping's columns per mixer, the mixer snapshot's edit area enabled by the
// selection. The global data's "Channel Snapshot Types": a type added, renamed through "Name" and
// given a group (taken back by Ctrl+Z and given again); the device's "Channel Snapshot Types"
// lists it with its snapshot numbers; saved and reopened, all stays. The authorisation tab's
// restrictions and a second frame each keep their own restriction set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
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
#include "QRBData/ItemIDIntf.h"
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

namespace mixplansnapshotframes {

using Mixplan::TMPMainForm;

#if defined(QRB_ASAN) || defined(QRB_TSAN)
// Speed limits are multiplied by this. In a sanitizer build the 10 ms limit of the options fill
// becomes 100 ms and the 150 ms limit of the mapping fill becomes 1500 ms. The time SfWait allows
// is not scaled.
constexpr int kSfTimeScale = 10;
#else
constexpr int kSfTimeScale = 1;
#endif

// Waits up to ~5 s for the condition, pumping the program's events.
bool SfWait(const std::function<bool()>& condition) {
  // The condition is tested before each pump, so one that already holds costs no waiting. 250
  // rounds of 20 ms give the 5 s.
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  // Asked once more, so a change brought by the last pump still counts. The condition therefore
  // runs at least twice per call and must have no side effects.
  return condition();
}

// Asked anew on each call, so no helper keeps a project pointer from one program run to the next.
// SfDevice and SfTypes pass a missing project on as null.
Mpd_ns::IMPProject* SfProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// The device at index 0, which is the one the tests add. Null without an active project or when
// the object is not an IBaseDevice.
Mpd_ns::IBaseDevice* SfDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = SfProject(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The first mixer of the first device, null when there is no device. Tests with several mixers go
// through the device's vector instead.
Mpd_ns::IVirtualMixer* SfMixer(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = SfDevice(form);
  return device ? dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0)) : nullptr;
}

// The global list of channel snapshot types. Null without a project or global data, which
// SfTypeGroups and SfTypeName turn into an empty result.
Bo_ns::IBOBaseVector* SfTypes(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = SfProject(form);
  return project && project->GetGlobalData() ? project->GetGlobalData()->GetSnapshotTypes() : nullptr;
}

// Needs an active project, since the project is used here without a null test.
Bo_ns::TUndoManager* SfUndo(TMPMainForm& form) {
  return dynamic_cast<Bo_ns::TUndoManager*>(SfProject(form)->GetUndoManager());
}

// The tests read this count before and after an action: a difference of 1 proves that the action
// is a single undo step. Without an undo manager the count is 0.
std::size_t SfSteps(TMPMainForm& form) { return SfUndo(form) ? SfUndo(form)->GetStepCount() : 0; }

// Finds a row by its exact text and expands the parents on the way, so that the row found has a
// place in the view where SfOpen can click. An invalid index means that no row matched.
QModelIndex SfRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  // Deeper rows are searched after the whole level has been compared, so a direct child wins over
  // a deeper row with the same text. Depth runs from 0 to 3, which reaches four levels below the
  // first parent.
  if (depth < 3)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = SfRow(tree, model.index(row, 0, parent), text, depth + 1);
      if (found.isValid()) return found;
    }
  return {};
}

// The row clicked as a user clicks it; the frame it shows, once shown.
template <class TFrame>
TFrame* SfOpen(TMPMainForm& form, const QModelIndex& row) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  // A caption that SfRow did not find arrives here as an invalid index and leaves as null, so the
  // caller's ASSERT_NE reports it.
  if (!row.isValid()) return nullptr;
  // visualRect gives viewport coordinates. Without the scroll a row further down would have its
  // centre outside the viewport and the click would miss it.
  tree.Tree()->scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(row).center());
  // The result of the wait is dropped because the cast below decides: null after a timeout. Only
  // the frame's class is compared, so a caller that needs a certain object shown must check that
  // itself, as the options test does with ShownMixer.
  SfWait([&] { return dynamic_cast<TFrame*>(form.GetActiveFrame()) != nullptr; });
  return dynamic_cast<TFrame*>(form.GetActiveFrame());
}

// The search starts below the first top-level row, so the text of that row itself is never
// matched.
template <class TFrame>
TFrame* SfOpen(TMPMainForm& form, const std::wstring& caption) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  return SfOpen<TFrame>(form, SfRow(tree, tree.Model()->index(0, 0), caption));
}

// The tab with the caption clicked; its page, once shown.
template <class TPage>
TPage* SfTab(QTabBar* tabs, Mixplan::TSubFrameManager* manager, const QString& caption) {
  // A host without a tab bar or manager gives null, like a caption that is missing.
  if (!tabs || !manager) return nullptr;
  for (int i = 0; i < tabs->count(); ++i) {
    // The caption must match in full; with equal captions the first tab is taken.
    if (tabs->tabText(i) != caption) continue;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    // The page counts as shown once the manager's current frame has the wanted class. A click that
    // brings another page ends in null after the timeout.
    SfWait([&] { return dynamic_cast<TPage*>(manager->GetCurrentFrame()) != nullptr; });
    return dynamic_cast<TPage*>(manager->GetCurrentFrame());
  }
  return nullptr;
}

// Ticks or clears a box with a real mouse click, so that the page's own handlers write the value
// and make the undo step. Setting the box's state directly would not test that path.
void SfClickBox(QCheckBox* box) {
  box->window()->activateWindow();
  // Walks up through all the parents, because scroll areas can be nested and each one has to bring
  // the box into its visible part.
  for (QWidget* at = box->parentWidget(); at; at = at->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(at)) scroll->ensureWidgetVisible(box);
  QrbTest::Pump();
  // A check box reacts on its indicator and text, not on the empty space of a wide widget, so the
  // click goes near the left edge. With a font height of 16 the x position is 16 / 2 + 2 = 10.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->fontMetrics().height() / 2 + 2, box->height() / 2));
  QrbTest::Pump();
}

// Selects a top-level row by clicking the middle of its first column. The ASSERT leaves this
// helper alone, not the calling test, so callers check the effect of the click afterwards.
void SfClickRow(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Clicks the check indicator of a row's first column. The middle of the row, where SfClickRow
// clicks, is not the indicator, so its place is asked from the style.
void SfClickCheck(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QStyleOptionViewItem option;
  // initFrom takes over the tree's state, font and palette, but also sets the rectangle to the
  // whole widget. The row's rectangle must therefore be set after it.
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  // The style lays out an indicator only when the option announces one. Without this flag the
  // rectangle is empty and the click has no proper target.
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// A row without a check state, or a row that does not exist, gives 0 and so reads as
// Qt::Unchecked. Tests that expect Unchecked make sure first that the row is there.
Qt::CheckState SfCheck(QTreeView* tree, int row) {
  return static_cast<Qt::CheckState>(tree->model()->index(row, 0).data(Qt::CheckStateRole).toInt());
}

// The display text of a top-level cell. A missing row or column gives an empty string, so a failed
// comparison shows "" rather than a crash.
QString SfCell(QTreeView* tree, int row, int column) { return tree->model()->index(row, column).data().toString(); }

// The captions come in the order of the model's columns, so the position in the list is the column
// number: value(2) is the caption of column 2.
QStringList SfHeaders(QTreeView* tree) {
  QStringList texts;
  for (int i = 0; i < tree->model()->columnCount(); ++i)
    texts << tree->model()->headerData(i, Qt::Horizontal).toString();
  return texts;
}

// Qt matches a window's shortcut while that window is active, so the form is activated and the
// widget focused before the key is sent. The caller picks a focus widget that does not use Ctrl+Z
// for itself, as a line edit would.
void SfControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(20);
}

// The group IDs set in the type's "AuthGroup", as a bit mask.
std::uint32_t SfTypeGroups(TMPMainForm& form, std::uint32_t index) {
  // Each step of the chain may give null: no list, index past the end, no property manager or no
  // bit set. The result is then 0, the same as for a type without groups.
  Bo_ns::IBOBaseVector* types = SfTypes(form);
  auto* manager = types && index < types->Size() ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(types->GetByIndex(index))
                                                 : nullptr;
  auto* bits = manager ? dynamic_cast<Bo_ns::IItemIDBits*>(manager->GetPropertyObject(L"AuthGroup")) : nullptr;
  std::uint32_t mask = 0;
  // IDs 0 to 15 are tested and ID n becomes bit n: groups 1 and 3 give 2 + 8 = 10. An ID of 16 or
  // more would not appear in the mask.
  for (std::uint32_t id = 0; bits && id < 16; ++id)
    if (bits->TestBit(&id)) mask |= 1u << id;
  return mask;
}

// An empty string stands for a missing list or an index past its end, so a wait on the name simply
// goes on until the type is there.
std::wstring SfTypeName(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* types = SfTypes(form);
  auto* element = types && index < types->Size() ? dynamic_cast<Bo_ns::IQRBEditObject*>(types->GetByIndex(index)) : nullptr;
  return element ? element->GetName() : std::wstring();
}

// The least of three runs of the step, in milliseconds.
double SfLeastOfThree(const std::function<void()>& step) {
  // Other work on the machine can only lengthen a run, so the shortest one is nearest to the real
  // cost. The start value lies far above any run, so the first one replaces it.
  double least = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    step();
    least = std::min(least, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return least;
}

// Builds the sample project in a program run of its own and saves it, so that the test works on a
// project read from a file. A failed ASSERT inside skips the save but does not stop the calling
// test, which then fails on its own first check.
void SfPrepareProject(const std::wstring& path) {
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
              auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(SfProject(form)->GetGlobalData()->GetAdministration());
              ASSERT_NE(admin, nullptr);
              admin->InitGroupLabels();
              // One mixer snapshot of the device to select.
              Mpd_ns::IBaseDevice* device = SfDevice(form);
              ASSERT_NE(device, nullptr);
              // The insert stands between BeginEdit and EndEdit, like the other inserts and
              // deletions that the tests make directly on the data.
              SfUndo(form)->BeginEdit();
              ASSERT_NE(device->GetMixerSnapshots()->InsertNewObject(-1), nullptr);
              SfUndo(form)->EndEdit(L"Snapshot");
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
            }),
            0);
}

// Uses three program runs: one prepares the file, one edits the options through the page and
// saves, and one reads the values back from the file without opening a frame.
TEST(MixplanSnapshotFrames, SnapshotOptionsBoxesLoadModeAndGroupIDAreStepsOfTheMixer) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("snapshot-options.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  SfPrepareProject(path);
  // Capture starts after the preparing run, so the search for "Error" at the end covers the
  // editing run and the reopening run.
  QrbTest::LogCapture log;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    form.resize(1200, 850);
    form.show();
    form.activateWindow();
    // The checks of the focus and of Ctrl+Z depend on an active window, so the test stops here if
    // the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mpd_ns::IVirtualMixer* mixer = SfMixer(form);
    ASSERT_NE(mixer, nullptr);
    Bo_ns::IQRBPropertyManager* values = mixer->AsPM();
    auto* host = SfOpen<Mixplan::TVirtualMixerFrm>(form, mixer->GetMixerName());
    ASSERT_NE(host, nullptr);
    auto* page = SfTab<Mixplan::TSnapshotOptionsFrm>(host->MixerTabControl, host->GetManager(),
                                                      QStringLiteral("Snapshot Options"));
    ASSERT_NE(page, nullptr);
    // SfTab returns as soon as a page of the class is current. The page must also have taken over
    // this mixer, or the clicks below would be compared with the wrong object.
    ASSERT_TRUE(SfWait([&] { return page->ShownMixer() == mixer; }));

    // Every box names its own property of the mixer; the buttons carry the load modes.
    const std::vector<QCheckBox*> all = page->CheckBoxes();
    // 9 + 12 + 1 + 3 = 25.
    EXPECT_EQ(all.size(), 25u) << "9 channel settings, 12 central settings, the selectors' box, 3 channel boxes";
    for (QCheckBox* box : all) {
      // "Hint" carries the name of the mixer property that the box edits. The loop further down
      // relies on this too when it sets all the options through the boxes' hints.
      const std::wstring property = box->property("Hint").toString().toStdWString();
      EXPECT_NE(values->GetProperty(property.c_str(), false), nullptr) << Platform::ToUtf8(property);
    }
    // The loop above would also pass if two boxes had swapped their names, so one mixer box and
    // one channel box are checked by name.
    EXPECT_EQ(page->cbFaderValuesMixer->property("Hint").toString(), QStringLiteral("ssopFaderValuesMixer"));
    EXPECT_EQ(page->cbChMuteGroups->property("Hint").toString(), QStringLiteral("ssopChMuteGrp"));
    EXPECT_EQ(page->GrpBMixer->title(), QStringLiteral("Mixer Snapshot Options"));
    // A button's "Tag" is the value stored in "ssopLoadMode"; the stored 2 below must therefore
    // check this button.
    EXPECT_EQ(page->rbSSAckOnce->property("Tag").toInt(), 2);

    // "Fader Values" ticked: one step, "Undo: ...", the project modified; Ctrl+Z takes it back.
    const bool faderValues = values->GetPropertyInt32(L"ssopFaderValuesMixer") != 0;
    std::size_t steps = SfSteps(form);
    // The expected value is the opposite of the one read before, so the check does not depend on
    // the default of a new mixer.
    SfClickBox(page->cbFaderValuesMixer);
    EXPECT_EQ(SfSteps(form), steps + 1);
    EXPECT_EQ(values->GetPropertyInt32(L"ssopFaderValuesMixer") != 0, !faderValues);
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")))
        << form.Action("ActnUndo")->text().toStdString();
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    SfControlZ(form, page->cbFaderValuesMixer);
    EXPECT_EQ(values->GetPropertyInt32(L"ssopFaderValuesMixer") != 0, faderValues);
    // The stored value is compared at once after the undo, while the box gets time to follow,
    // since the page may refresh through events.
    EXPECT_TRUE(SfWait([&] { return page->cbFaderValuesMixer->isChecked() == faderValues; }));

    // The group ID: a 17th character cannot be typed; Enter writes once, leaving adds nothing.
    steps = SfSteps(form);
    QTest::mouseClick(page->SnapshotGIDEdit, Qt::LeftButton);
    page->SnapshotGIDEdit->selectAll();
    QTest::keyClicks(page->SnapshotGIDEdit, "ABCDEFGHIJKLMNOPQ");
    // A to Q are 17 keys; the text ends at P, the 16th, so the limit drops the last key and not
    // the first.
    EXPECT_EQ(page->SnapshotGIDEdit->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    QTest::keyClick(page->SnapshotGIDEdit, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(values->GetPropertyText(L"SnapshotGroup", nullptr, L""), L"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(SfSteps(form), steps + 1);
    EXPECT_TRUE(page->SnapshotGIDEdit->hasFocus()) << "Enter writes without leaving the edit";
    // Moving the focus to another control is how the test leaves the edit. The text equals the
    // stored one here, so this must not write a second time.
    page->cbBackpress->setFocus();
    QrbTest::Pump();
    EXPECT_EQ(SfSteps(form), steps + 1) << "leaving the edit with the text stored adds no step";
    // A text changed and then left is written on leaving.
    QTest::mouseClick(page->SnapshotGIDEdit, Qt::LeftButton);
    page->SnapshotGIDEdit->selectAll();
    QTest::keyClicks(page->SnapshotGIDEdit, "Studio");
    page->cbBackpress->setFocus();
    QrbTest::Pump();
    EXPECT_EQ(values->GetPropertyText(L"SnapshotGroup", nullptr, L""), L"Studio");
    // Counted from before the first Enter: one step for "ABCDEFGHIJKLMNOP" and one for "Studio".
    EXPECT_EQ(SfSteps(form), steps + 2);

    // The load mode: each button writes its tag; a stored 2 checks "Acknowledge Once".
    page->ScrollBox->ensureWidgetVisible(page->rbSSIgnoreOpenCh);
    QrbTest::Pump();
    // The click goes 8 pixels from the left edge at half height, onto the button itself, because
    // the middle of a wide radio button may be empty space.
    QTest::mouseClick(page->rbSSIgnoreOpenCh, Qt::LeftButton, {}, QPoint(8, page->rbSSIgnoreOpenCh->height() / 2));
    QrbTest::Pump();
    EXPECT_EQ(values->GetPropertyInt32(L"ssopLoadMode"), 3);
    Bo_ns::TUndoManager* undo = SfUndo(form);
    undo->BeginEdit();
    // This writes to the mixer directly and not through the page, as a change from elsewhere
    // would. The page is then filled by hand below to show it.
    values->SetPropertyInt32(L"ssopLoadMode", 2);
    // Every box set, one cleared: the refill shows exactly that one clear.
    for (QCheckBox* box : all) values->SetPropertyInt32(box->property("Hint").toString().toStdWString(), 1);
    // Has to follow the loop, which sets this option to 1 along with the others.
    values->SetPropertyInt32(L"ssopSoftPot", 0);
    undo->EndEdit(L"Snapshot options");
    page->Fill(page->GetController()->GetCurrentSelectionList());
    EXPECT_TRUE(page->rbSSAckOnce->isChecked());
    EXPECT_FALSE(page->rbSSAckEach->isChecked());
    // The expected state is the comparison itself: false for cbSoftPot and true for the other 24
    // boxes. A box wired to another box's property would break the pattern.
    for (QCheckBox* box : all) EXPECT_EQ(box->isChecked(), box != page->cbSoftPot) << box->objectName().toStdString();
    // A load mode without a button leaves the buttons as they are.
    values->SetPropertyInt32(L"ssopLoadMode", 5);
    page->Fill(page->GetController()->GetCurrentSelectionList());
    EXPECT_TRUE(page->rbSSAckOnce->isChecked());
    // Puts the valid mode back before the project is saved; the reopened file is expected to hold
    // 2.
    values->SetPropertyInt32(L"ssopLoadMode", 2);

    // The fill takes under 10 ms.
    const double fill = SfLeastOfThree([&] { page->Fill(page->GetController()->GetCurrentSelectionList()); });
    // The time is printed on failure, so the log shows how far over the limit the fill was.
    EXPECT_LT(fill, 10.0 * kSfTimeScale) << fill << " ms";
    EXPECT_TRUE(page->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-options.png")));

    // Saved and reopened, the options stay.
    EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
    // The answer is queued before the exit is triggered, because a question asked on leaving needs
    // it at that moment.
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IVirtualMixer* mixer = SfMixer(form);
              ASSERT_NE(mixer, nullptr);
              EXPECT_EQ(mixer->AsPM()->GetPropertyText(L"SnapshotGroup", nullptr, L""), L"Studio");
              EXPECT_EQ(mixer->AsPM()->GetPropertyInt32(L"ssopLoadMode"), 2);
              // The cleared option must come back as 0 and the next one as 1. Either check alone
              // would also pass if the file held the same value for all options.
              EXPECT_EQ(mixer->AsPM()->GetPropertyInt32(L"ssopSoftPot"), 0);
              EXPECT_EQ(mixer->AsPM()->GetPropertyInt32(L"ssopBackpress"), 1);
            }),
            0);
  for (const std::wstring& line : log.Texts()) EXPECT_EQ(line.find(L"Error"), std::wstring::npos) << Platform::ToUtf8(line);
}

// Follows one new type through the program: made and given a group on the global page, allowed for
// a number on the device page, then looked up again after reopening. The steps build on each
// other, so a failed precondition ends the run with an ASSERT.
TEST(MixplanSnapshotFrames, DeviceTabsMapPerMixerEnableTheSnapshotAreaAndTypesGetGroupsAndNumbers) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("snapshot-frames.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  SfPrepareProject(path);
  QrbTest::LogCapture log;
  // Declared outside both runs because the first one sets it and the second one compares with it.
  // If the first run stops early it stays 0 and the size check after reopening fails before
  // typesSaved - 1 is computed.
  std::size_t typesSaved = 0;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    form.resize(1200, 850);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mpd_ns::IBaseDevice* device = SfDevice(form);
    ASSERT_NE(device, nullptr);

    // The global data's "Channel Snapshot Types": "Add", renamed through "Name", a group given.
    auto* global = SfOpen<Mixplan::TGlobalControlFrm>(form, L"Global Control");
    ASSERT_NE(global, nullptr);
    auto* setup = SfTab<Mixplan::TChannelSetupFrm>(global->GlobalTabControl, global->Manager(),
                                                    QStringLiteral("Channel Snapshot Types"));
    ASSERT_NE(setup, nullptr);
    // The project starts with one type, so the new one gets index 1 here.
    ASSERT_TRUE(SfWait([&] { return setup->VSTCSTs->model()->rowCount() == 1; }));
    EXPECT_EQ(SfHeaders(setup->VSTCSTs), (QStringList{QStringLiteral("#"), QStringLiteral("Snapshot Type Name")}));
    EXPECT_EQ(setup->GroupBox3->title(), QStringLiteral("Allow \"Save\" to Autorisation groups"));
    EXPECT_EQ(setup->mnuCopy->objectName(), QStringLiteral("mnuCopy"));
    // The old size serves as the index of the added type as well as its row in the lists: with one
    // type before, both are 1.
    const std::uint32_t before = SfTypes(form)->Size();
    std::size_t steps = SfSteps(form);
    // The button may become enabled after the page is shown; a click on a disabled button would do
    // nothing.
    ASSERT_TRUE(SfWait([&] { return setup->btnAdd->isEnabled(); }));
    QTest::mouseClick(setup->btnAdd, Qt::LeftButton);
    ASSERT_TRUE(SfWait([&] { return SfTypes(form)->Size() == before + 1; }));
    EXPECT_EQ(SfSteps(form), steps + 1);
    ASSERT_TRUE(SfWait([&] { return setup->VSTCSTs->model()->rowCount() == static_cast<int>(before + 1); }));
    SfClickRow(setup->VSTCSTs, static_cast<int>(before));
    // The edit area follows the selection. Typing before it is enabled would be lost, since
    // disabled widgets take no input.
    ASSERT_TRUE(SfWait([&] { return setup->EditGroupBox->isEnabled(); }));
    EXPECT_TRUE(setup->AuthGroups->isEnabled());
    QTest::mouseClick(setup->TypeNameEdit, Qt::LeftButton);
    setup->TypeNameEdit->selectAll();
    QTest::keyClicks(setup->TypeNameEdit, "News");
    QTest::keyClick(setup->TypeNameEdit, Qt::Key_Return);
    ASSERT_TRUE(SfWait([&] { return SfTypeName(form, before) == L"News"; })) << Platform::ToUtf8(SfTypeName(form, before));
    ASSERT_TRUE(SfWait([&] { return SfCell(setup->VSTCSTs, static_cast<int>(before), 1) == QStringLiteral("News"); }));
    // Row 2 is clicked below, so at least three groups must be listed. Without this check a
    // missing row would read as Unchecked.
    ASSERT_GE(setup->AuthGroups->model()->rowCount(), 3);
    EXPECT_EQ(SfCheck(setup->AuthGroups, 2), Qt::Unchecked);
    steps = SfSteps(form);
    SfClickCheck(setup->AuthGroups, 2);
    EXPECT_EQ(SfSteps(form), steps + 1);
    // The mask is kept instead of a fixed number, so the test does not assume which group ID row 2
    // stands for. Ticking the same row again after the undo must give the same mask.
    const std::uint32_t mask = SfTypeGroups(form, before);
    EXPECT_NE(mask, 0u);
    EXPECT_TRUE(SfWait([&] { return SfCheck(setup->AuthGroups, 2) == Qt::Checked; }));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The list gets the focus, not the name edit, because a line edit handles Ctrl+Z as an undo of
    // its own text.
    SfControlZ(form, setup->VSTCSTs);
    EXPECT_EQ(SfTypeGroups(form, before), 0u) << "Ctrl+Z takes the group back";
    // The rename was an earlier step than the group. The name staying shows that Ctrl+Z took back
    // one step and not both.
    EXPECT_EQ(SfTypeName(form, before), L"News");
    EXPECT_TRUE(SfWait([&] { return SfCheck(setup->AuthGroups, 2) == Qt::Unchecked; }));
    SfClickCheck(setup->AuthGroups, 2);
    EXPECT_EQ(SfTypeGroups(form, before), mask);
    // No type selected: the edit area is off.
    setup->Types()->ClearSelection(true);
    EXPECT_TRUE(SfWait([&] { return !setup->EditGroupBox->isEnabled(); }));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-channel-setup.png")));

    // The device's tabs.
    auto* frame = SfOpen<Mixplan::TDeviceFrm>(form, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
    ASSERT_NE(frame, nullptr);

    // "Channel Snapshot Types": the new type, its snapshot numbers.
    auto* positions = SfTab<Mixplan::TChSnapPosFrm>(frame->DeviceTabs, frame->Manager(), QStringLiteral("Channel Snapshot Types"));
    ASSERT_NE(positions, nullptr);
    // The device page lists the global types, so it must have grown by the type added on the other
    // page.
    ASSERT_TRUE(SfWait([&] { return positions->VSTCSTs->model()->rowCount() == static_cast<int>(before + 1); }));
    EXPECT_EQ(SfCell(positions->VSTCSTs, static_cast<int>(before), 1), QStringLiteral("News"));
    EXPECT_EQ(SfHeaders(positions->VSTSetupNumbers),
              (QStringList{QStringLiteral("#"), QStringLiteral("Allow"), QStringLiteral("Allowed Snapshot Types")}));
    EXPECT_EQ(positions->PositionGroupBox->title(), QStringLiteral("Allow \"Save\" to Snapshot Numbers"));
    SfClickRow(positions->VSTCSTs, static_cast<int>(before));
    // The page works with the type's ID, which need not equal its index in the list.
    const std::uint32_t typeID = SfTypes(form)->GetByIndex(before)->GetID();
    // The click on the numbers must wait for this, because a tick is stored for the type that is
    // current at that moment.
    ASSERT_TRUE(SfWait([&] { return positions->Positions()->GetSnapshotType() == typeID; }));
    ASSERT_GT(positions->VSTSetupNumbers->model()->rowCount(), 1);
    EXPECT_EQ(SfCell(positions->VSTSetupNumbers, 0, 0), QStringLiteral("1"));
    steps = SfSteps(form);
    SfClickCheck(positions->VSTSetupNumbers, 0);
    EXPECT_EQ(SfSteps(form), steps + 1) << "snapshot number 1 allowed for the type";
    EXPECT_TRUE(SfWait([&] { return SfCheck(positions->VSTSetupNumbers, 0) == Qt::Checked; }));
    // The text is searched and not compared, so other type names in the same cell do not matter.
    EXPECT_TRUE(SfCell(positions->VSTSetupNumbers, 0, 2).contains(QStringLiteral("News")))
        << SfCell(positions->VSTSetupNumbers, 0, 2).toStdString();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-positions.png")));

    // "Mixer Snapshot Channel Mapping": "#", the global channel, one column per mixer.
    auto* mapping = SfTab<Mixplan::TSnapshotChannelsFrm>(frame->DeviceTabs, frame->Manager(),
                                                         QStringLiteral("Mixer Snapshot Channel Mapping"));
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GroupBox1->title(), QStringLiteral(" Snapshot Channel Mapping "));
    // The expected captions are built from the device's mixers, so the check holds for whatever
    // number the sample device has: one mixer gives three captions.
    QStringList expected{QStringLiteral("#"), QStringLiteral("Global Snapshot Channel")};
    for (std::uint32_t i = 0; i < device->GetVirtualMixers()->Size(); ++i)
      expected << QStringLiteral("In %1 mapped to")
                      .arg(QString::fromStdWString(
                          dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(i))->GetMixerName()));
    EXPECT_EQ(SfHeaders(mapping->VSTMapping), expected);
    // Guards the comparison above: with an empty mixer list both sides would have two captions and
    // agree without testing a mixer column.
    EXPECT_TRUE(expected.contains(QStringLiteral("In Mixer 1 mapped to")));
    // The widths of the list, or what a caption needs to read in full.
    QHeaderView* header = mapping->VSTMapping->header();
    EXPECT_GE(header->sectionSize(0), 40);
    EXPECT_GE(header->sectionSize(1), 140);
    EXPECT_GE(header->sectionSize(2), 150);
    // Strictly wider, so a caption that fills its section to the last pixel fails too.
    for (int i = 0; i < header->count(); ++i)
      EXPECT_GT(header->sectionSize(i), header->fontMetrics().horizontalAdvance(expected.value(i))) << i;
    EXPECT_EQ(mapping->Mapping()->GetDevice(), device);

    // "Virtual Mixer Snapshots": no snapshot selected, the whole edit area is off.
    auto* snapshots = SfTab<Mixplan::TMixerSnapshotFrm>(frame->DeviceTabs, frame->Manager(),
                                                        QStringLiteral("Virtual Mixer Snapshots"));
    ASSERT_NE(snapshots, nullptr);
    EXPECT_EQ(snapshots->GroupBox1->title(), QStringLiteral(" Snapshots "));
    EXPECT_EQ(snapshots->GroupBox3->title(), QStringLiteral(" Edit Mixer Snapshot "));
    EXPECT_EQ(snapshots->GroupBox2->title(), QStringLiteral(" Select Mixers where the Snapshot can be applied "));
    EXPECT_EQ(snapshots->GroupBox4->title(), QStringLiteral("Restrict \"Save\" to Autorisation groups"));
    EXPECT_EQ(SfHeaders(snapshots->VSTMixerSetups),
              (QStringList{QStringLiteral("#"), QStringLiteral("Mixer Snapshot"), QStringLiteral("Save Allowed by"),
                           QStringLiteral("Assigned To")}));
    // The snapshot comes from SfPrepareProject. Without a row the click below would have nothing
    // to select.
    ASSERT_TRUE(SfWait([&] { return snapshots->VSTMixerSetups->model()->rowCount() > 0; }));
    // Cleared explicitly, so the check of the disabled area does not depend on whether the page
    // opens with a selection.
    snapshots->Snapshots()->ClearSelection(true);
    ASSERT_TRUE(SfWait([&] { return !snapshots->GroupBox3->isEnabled(); }));
    EXPECT_EQ(snapshots->Snapshots()->GetSelectedCount(), 0u);
    EXPECT_FALSE(snapshots->AuthGroups->isEnabled());
    EXPECT_FALSE(snapshots->VSTMixers->isEnabled());
    {
      SfClickRow(snapshots->VSTMixerSetups, 0);
      EXPECT_TRUE(SfWait([&] { return snapshots->GroupBox3->isEnabled(); }));
      EXPECT_TRUE(snapshots->AuthGroups->isEnabled());
      EXPECT_TRUE(snapshots->VSTMixers->isEnabled());
      EXPECT_TRUE(SfWait([&] {
        // The list offers one row per mixer of the device, and it is filled once a snapshot is
        // selected, hence the wait.
        return snapshots->VSTMixers->model()->rowCount() == static_cast<int>(device->GetVirtualMixers()->Size());
      }));
      // Off, on and off again: the second clearing shows that the area follows the selection both
      // ways and does not stay on after the first click.
      snapshots->Snapshots()->ClearSelection(true);
      EXPECT_TRUE(SfWait([&] { return !snapshots->GroupBox3->isEnabled(); }));
      EXPECT_FALSE(snapshots->VSTMixers->isEnabled());
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-mixer-snapshots.png")));
    // Read just before the save, so it is the number of types that the file must bring back.
    typesSaved = SfTypes(form)->Size();
    EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);

  // Reopened: the type, its name, group and number are there; the mapping reads per mixer.
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1200, 850);
              form.show();
              ASSERT_EQ(SfTypes(form)->Size(), typesSaved);
              // The new type was added at the end, so it is the last one: with two types saved it
              // has index 1.
              const std::uint32_t last = typesSaved - 1;
              EXPECT_EQ(SfTypeName(form, last), L"News");
              // Any group is enough here, because the exact mask is local to the first run.
              EXPECT_NE(SfTypeGroups(form, last), 0u);
              auto* frame = SfOpen<Mixplan::TDeviceFrm>(form, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
              ASSERT_NE(frame, nullptr);
              auto* positions = SfTab<Mixplan::TChSnapPosFrm>(frame->DeviceTabs, frame->Manager(),
                                                              QStringLiteral("Channel Snapshot Types"));
              ASSERT_NE(positions, nullptr);
              ASSERT_TRUE(SfWait([&] { return positions->VSTCSTs->model()->rowCount() == static_cast<int>(typesSaved); }));
              SfClickRow(positions->VSTCSTs, static_cast<int>(last));
              // The page has taken over a type once its ID is not 0. The check state read next
              // belongs to that type.
              ASSERT_TRUE(SfWait([&] { return positions->Positions()->GetSnapshotType() != 0; }));
              EXPECT_TRUE(SfWait([&] { return SfCheck(positions->VSTSetupNumbers, 0) == Qt::Checked; }));
              auto* mapping = SfTab<Mixplan::TSnapshotChannelsFrm>(frame->DeviceTabs, frame->Manager(),
                                                                   QStringLiteral("Mixer Snapshot Channel Mapping"));
              ASSERT_NE(mapping, nullptr);
              EXPECT_EQ(mapping->VSTMapping->model()->columnCount(),
                        2 + static_cast<int>(SfDevice(form)->GetVirtualMixers()->Size()));
              // Columns 0 and 1 are the number and the global channel, so the first mixer is at
              // column 2.
              EXPECT_EQ(SfHeaders(mapping->VSTMapping).value(2), QStringLiteral("In Mixer 1 mapped to"));
            }),
            0);
  for (const std::wstring& line : log.Texts()) EXPECT_EQ(line.find(L"Error"), std::wstring::npos) << Platform::ToUtf8(line);
}

// Works in a single run on a project that is never saved, because nothing here is checked after
// reopening.
TEST(MixplanSnapshotFrames, RestrictionFramesKeepTheirOwnSetAndTheGroupEnablesTheList) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
    auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(SfProject(form)->GetGlobalData()->GetAdministration());
    ASSERT_NE(admin, nullptr);
    admin->InitGroupLabels();
    // The device was added through the project manager after the tree was built, so the tree is
    // refreshed before SfOpen searches it for the mixer.
    form.TreeFrame()->Refresh();
    form.resize(1200, 850);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mpd_ns::IVirtualMixer* mixer = SfMixer(form);
    ASSERT_NE(mixer, nullptr);
    auto* host = SfOpen<Mixplan::TVirtualMixerFrm>(form, mixer->GetMixerName());
    ASSERT_NE(host, nullptr);
    auto* page = SfTab<Mixplan::TAuthorisationFrm>(host->MixerTabControl, host->GetManager(), QStringLiteral("Authorisation"));
    ASSERT_NE(page, nullptr);
    auto* restrictions = dynamic_cast<Mixplan::TMixerRestrictionsFrm*>(page->RestrictionsFrame());
    ASSERT_NE(restrictions, nullptr) << "the authorisation tab embeds the restrictions frame";
    EXPECT_EQ(restrictions->GetRestrictionsName(), L"CommonRestrictions");
    EXPECT_FALSE(restrictions->VSTUsers->header()->isVisible());
    EXPECT_EQ(SfHeaders(restrictions->VSTDSPRestrict), (QStringList{QStringLiteral("Function"), QStringLiteral("Available for")}));
    EXPECT_EQ(restrictions->GroupBox1->title(), QStringLiteral("DSP Control Restrictions"));
    // No group chosen: the restriction list is off; a group chosen turns it on.
    restrictions->Users()->ClearSelection(true);
    EXPECT_TRUE(SfWait([&] { return !restrictions->Panel3->isEnabled(); }));
    EXPECT_FALSE(restrictions->VSTDSPRestrict->isEnabled());
    // The first row is "Any User": group 3 is the fifth.
    ASSERT_TRUE(SfWait([&] { return restrictions->VSTUsers->model()->rowCount() >= 5; }));
    // "Any User" shifts the rows by one: group 0 is in row 1 and group 3 in row 4.
    SfClickRow(restrictions->VSTUsers, 4);
    EXPECT_TRUE(SfWait([&] { return restrictions->Panel3->isEnabled(); }));
    EXPECT_TRUE(restrictions->VSTDSPRestrict->isEnabled());
    // The list is filled for the chosen group. Its row count is awaited before the first row is
    // read and ticked.
    ASSERT_TRUE(SfWait([&] { return restrictions->VSTDSPRestrict->model()->rowCount() == 2; }))
        << "the features of \"CommonRestrictions\"";
    EXPECT_EQ(SfCell(restrictions->VSTDSPRestrict, 0, 0), QStringLiteral("Save mixer snapshots"));
    const std::size_t steps = SfSteps(form);
    SfClickCheck(restrictions->VSTDSPRestrict, 0);
    EXPECT_EQ(SfSteps(form), steps + 1);
    std::int32_t group = 3;
    // Asks the mixer and not the list, so the tick is proved to have reached the data for the
    // group chosen in row 4.
    EXPECT_TRUE(mixer->IsRestricted(1, group)) << "the first feature for group 3";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-restrictions-frame.png")));

    // A second frame of the class, as the wizard's page makes one, keeps a set of its own.
    const Mixplan::TFrameClass* frameClass = Mixplan::BuiltFrameClass(Mixplan::FindFrameClass(L"TMixerRestrictionsFrm"));
    ASSERT_NE(frameClass, nullptr);
    auto* wizard = dynamic_cast<Mixplan::TMixerRestrictionsFrm*>(frameClass->Create(&form));
    ASSERT_NE(wizard, nullptr);
    wizard->SetRestrictionsName(L"CARestrictions");
    EXPECT_EQ(wizard->GetRestrictionsName(), L"CARestrictions");
    // If the set's name were shared between frames of the class, renaming the second one would
    // have changed this one.
    EXPECT_EQ(restrictions->GetRestrictionsName(), L"CommonRestrictions");
    // The test created this frame and frees it itself, before the program is told to exit.
    Mixplan::FreeFrame(wizard);
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

// A bare kind-7 device whose limit admits 8 mixers: three mixers give five columns; with 8
// mixers and 256 global snapshot channels the mapping's columns and rows fill under 150 ms; with
// no mixer left the mapping shows "#" and "Global Snapshot Channel" only.
TEST(MixplanSnapshotFrames, MappingColumnsPerMixerFillFastAndNoMixerLeavesTwo) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
    ASSERT_NE(device, nullptr);
    Bo_ns::TUndoManager* undo = SfUndo(form);
    // The device's override of the limit admits 8 mixers; the mixers come before any unit.
    undo->BeginEdit();
    // The insert may give null. The limit is then not raised, and the count checks on the mixers
    // below report the outcome.
    if (Mpd_ns::IMPObject* limit = device->GetOverrideValues()->InsertNewObject(-1)) {
      limit->AsPM()->SetPropertyText(L"Label", L"RESOURCE.MAX_MIXERS");
      limit->AsPM()->SetPropertyInt32(L"Value", 8);
    }
    // The loop also ends when the device refuses a mixer, so a limit that is too low leads to the
    // ASSERT below and not to an endless loop.
    while (device->GetVirtualMixers()->Size() < 3 && device->AddVirtualMixer()) {
    }
    undo->EndEdit(L"Mixers");
    ASSERT_EQ(device->GetVirtualMixers()->Size(), 3u);
    form.TreeFrame()->Refresh();
    form.resize(1200, 850);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* frame = SfOpen<Mixplan::TDeviceFrm>(form, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
    ASSERT_NE(frame, nullptr);
    auto* mapping = SfTab<Mixplan::TSnapshotChannelsFrm>(frame->DeviceTabs, frame->Manager(),
                                                         QStringLiteral("Mixer Snapshot Channel Mapping"));
    ASSERT_NE(mapping, nullptr);
    // 2 fixed columns + 3 mixers = 5.
    EXPECT_EQ(mapping->VSTMapping->model()->columnCount(), 5) << "three mixers give five columns";
    // Mixer n stands in column n + 1, so Mixer 3 is in column 4, the last one.
    EXPECT_EQ(SfHeaders(mapping->VSTMapping).value(4), QStringLiteral("In Mixer 3 mapped to"));

    undo->BeginEdit();
    while (device->GetVirtualMixers()->Size() < 8 && device->AddVirtualMixer()) {
    }
    // Bounded by the tries as well as by the size: inserts that do not make the list grow end
    // after 256 rounds, and a null ends the loop at once.
    for (int i = 0; i < 256 && device->GetSnapshotChannels()->Size() < 256; ++i)
      if (!device->GetSnapshotChannels()->InsertNewObject(-1)) break;
    undo->EndEdit(L"Mixers and channels");
    // The real counts are used from here on. If fewer mixers or channels were made, the two checks
    // fail but the column and row checks still compare with what exists.
    const int mixers = static_cast<int>(device->GetVirtualMixers()->Size());
    const int channels = static_cast<int>(device->GetSnapshotChannels()->Size());
    EXPECT_EQ(mixers, 8);
    EXPECT_EQ(channels, 256);
    // The mixers were added directly to the data, so the frame is told to rebuild its columns: 2 +
    // 8 = 10.
    mapping->InitFrame();
    EXPECT_EQ(mapping->VSTMapping->model()->columnCount(), 2 + mixers);
    EXPECT_TRUE(SfWait([&] { return mapping->VSTMapping->model()->rowCount() == channels; }));
    // The events are processed inside the measured step, so that work the frame leaves to the
    // event loop counts as well.
    const double fill = SfLeastOfThree([&] {
      mapping->InitFrame();
      QApplication::processEvents();
    });
    EXPECT_LT(fill, 150.0 * kSfTimeScale) << fill << " ms for " << mixers << " mixers and " << channels << " channels";
    ::testing::Test::RecordProperty("fill_ms", static_cast<int>(fill));
    // The number column holds the highest row number.
    EXPECT_GE(mapping->VSTMapping->header()->sectionSize(0),
              mapping->VSTMapping->fontMetrics().horizontalAdvance(QString::number(channels)) +
                  mapping->VSTMapping->indentation());
    // The rows are at least the scroll bar's extent high, and readable.
    const QModelIndex first = mapping->VSTMapping->model()->index(0, 0);
    ASSERT_TRUE(first.isValid());
    // The height is taken from the row as laid out in the view, so it includes what the delegate
    // and the style make of it.
    const int height = mapping->VSTMapping->visualRect(first).height();
    EXPECT_GE(height, mapping->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_GE(height, mapping->VSTMapping->fontMetrics().height());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-channel-columns.png")));

    // Every mixer gone: two columns.
    undo->BeginEdit();
    while (device->GetVirtualMixers()->Size() > 0) {
      // Deletes from the end, with the vector and its size read anew in each round: of 8 mixers
      // index 7 goes first.
      Mpd_ns::TMPObjectVec* vector = device->GetVirtualMixers();
      const std::uint32_t count = vector->Size();
      vector->DeleteObject(vector->GetByIndex(count - 1));
      // A size that did not change means the deletion was refused; without this exit the loop
      // would never end.
      if (vector->Size() == count) break;
    }
    undo->EndEdit(L"No mixer");
    // Rebuilds the columns once more. The mixer columns of the earlier fill must be gone, not just
    // left without rows.
    mapping->InitFrame();
    EXPECT_EQ(SfHeaders(mapping->VSTMapping), (QStringList{QStringLiteral("#"), QStringLiteral("Global Snapshot Channel")}));
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace mixplansnapshotframes
