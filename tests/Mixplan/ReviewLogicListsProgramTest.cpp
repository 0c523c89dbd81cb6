// The logic lists of a device as a user reaches them in the running program, on a saved sample
// project: "Clock Logics" from the tree, one added with its button, copied and pasted with
// Ctrl+C and Ctrl+V, Ctrl+Z; a cut (Ctrl+X) not pasted back into its list with Ctrl+V; "Logic
// Delays", "Source..." opening the logic source window on the delay's "Source" of this device;
// a combined logic of "Mixer 1" and a mute logic of "Audio" relabelled; saved, a new project,
// opened again and all is there.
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
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "support/ListPageTabs.h"

namespace {

using Mixplan::TMPMainForm;

// Looked up anew on each call, because the test replaces the project by a new one and then by the
// reopened one. Null stands for no active project or a first net device of another type.
Mpd_ns::IBaseDevice* RllpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Without a device it returns 9999, a count the test never expects, so a comparison fails with a
// readable number instead of a crash.
std::uint32_t RllpClockCount(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = RllpDevice(form);
  return device ? device->GetLogic()->GetClockLogics()->Size() : 9999u;
}

// Goes from the device to its first virtual mixer and on to that mixer's combined logics. A null
// at one stage is passed on to the next, and the index is checked against the size, so callers
// only have to test the result.
Bo_ns::IQRBEditObject* RllpCombined(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IBaseDevice* device = RllpDevice(form);
  auto* mixer = device ? dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0)) : nullptr;
  Bo_ns::IBOBaseVector* logics = mixer ? mixer->GetCombinedLogics() : nullptr;
  return logics && index < logics->Size() ? dynamic_cast<Bo_ns::IQRBEditObject*>(logics->GetByIndex(index)) : nullptr;
}

// Searches depth first: a row's whole branch is looked through before its next sibling. The first
// hit in display order wins, even if a later row higher up has the same caption, so a caption that
// may occur more than once needs a narrow parent. Starting at depth 0 it reaches four levels below
// the parent. Visited rows are left expanded.
QModelIndex RllpFind(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = RllpFind(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Opens the row as a user does, with a click in the viewport, after scrolling it into view so that
// its rectangle can be hit. Null comes back when the caption is not found; otherwise the result is
// what ListPagesFrameOf makes of the active frame.
Mixplan::TListPagesFrm* RllpOpen(TMPMainForm& form, const QModelIndex& parent, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = RllpFind(view, parent, caption);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// A failed ASSERT leaves only this helper, so callers check the selected count afterwards before
// they act on the row.
void RllpClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// The action name gets the prefix "Btn" to form the object name, so "ECA_ADD" looks for
// "BtnECA_ADD". The binder is updated before the enabled state is read, since it depends on the
// selection. A missing or disabled button gives false and the caller decides what that means.
bool RllpButton(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  auto* button = page.widget->findChild<QPushButton*>(QStringLiteral("Btn") + QString::fromLatin1(action));
  if (!button) return false;
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// Sends the key with Ctrl held. Window activation and focus come first because shortcuts are
// matched against them. Return and Delete are sent without this helper, as they need no modifier.
void RllpKey(TMPMainForm& form, QWidget* focus, Qt::Key key) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QrbTest::Pump();
  QTest::keyClick(focus, key, Qt::ControlModifier);
  QrbTest::Pump();
}

}  // namespace

TEST(ReviewLogicListsProgram, ClockLogicsCopiedWithKeysADelaysSourceWindowAndRelabelledRowsSurviveReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("reviewlogiclists.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    // The keyboard steps below depend on an active window, and activation can arrive later than
    // the request for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Queued before the action is triggered, as the dialog needs its answer while the action runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("reviewlogiclists.qp9")));
    QTreeView& view = *form.TreeFrame()->Tree();

    // "Clock Logics": Add, Ctrl+C, Ctrl+V, Ctrl+Z; Ctrl+X and Ctrl+V pastes nothing back.
    Mixplan::TListPagesFrm* frame = RllpOpen(form, view.model()->index(0, 0), QStringLiteral("Clock Logics"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* clocks = frame->PageOfKind(Qrbobjedit::kCtrlTypeClockLogic);
    ASSERT_TRUE(clocks && clocks->controller);
    // The expected caption is put together from the device's own type text and description, giving
    // the form: type "name", Clock Logics.
    const std::wstring prefix = RllpDevice(form)->GetDeviceTypeText() + L" \"" +
                                RllpDevice(form)->AsMPO()->GetDescription(0) + L"\", ";
    EXPECT_EQ(clocks->controller->GetCaption(), prefix + L"Clock Logics");
    // The counts that follow are absolute and start from this zero: 1 after Add, 2 after the
    // paste, 1 again after the undo.
    ASSERT_EQ(RllpClockCount(form), 0u);
    ASSERT_TRUE(RllpButton(*clocks, "ECA_ADD"));
    ASSERT_EQ(RllpClockCount(form), 1u);
    RllpClickRow(*clocks, 0);
    // Copy works on the selection, so the click is confirmed to have selected the one row before
    // the keys are sent.
    ASSERT_EQ(clocks->controller->GetSelectedCount(), 1u);
    RllpKey(form, clocks->tree, Qt::Key_C);
    RllpKey(form, clocks->tree, Qt::Key_V);
    EXPECT_EQ(RllpClockCount(form), 2u) << "Ctrl+C, Ctrl+V made a copy";
    // The list on screen has to follow the data, so its rows are counted apart from the vector.
    EXPECT_EQ(clocks->tree->model()->rowCount(), 2);
    RllpKey(form, clocks->tree, Qt::Key_Z);
    EXPECT_EQ(RllpClockCount(form), 1u) << "Ctrl+Z took the copy back";
    // The undo has just taken a row away, so the remaining one is selected again for the cut to
    // act on.
    RllpClickRow(*clocks, 0);
    RllpKey(form, clocks->tree, Qt::Key_X);
    EXPECT_EQ(RllpClockCount(form), 1u) << "a cut stays in its list until it is pasted elsewhere";
    RllpKey(form, clocks->tree, Qt::Key_V);
    EXPECT_EQ(RllpClockCount(form), 1u) << "a cut is not pasted back into its list";
    EXPECT_EQ(clocks->tree->model()->rowCount(), 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logiclists-clocks.png")));

    // "Logic Delays": Add, "Source..." opens the logic source window on the delay's "Source".
    frame = RllpOpen(form, view.model()->index(0, 0), QStringLiteral("Logic Delays"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* delays = frame->PageOfKind(Qrbobjedit::kCtrlTypeLogicDelay);
    ASSERT_TRUE(delays && delays->controller);
    ASSERT_TRUE(RllpButton(*delays, "ECA_ADD"));
    Bo_ns::IBOBaseVector* delayList = RllpDevice(form)->GetLogic()->GetLogicDelays();
    ASSERT_EQ(delayList->Size(), 1u);
    RllpClickRow(*delays, 0);
    ASSERT_EQ(delays->controller->GetSelectedCount(), 1u);
    ASSERT_TRUE(RllpButton(*delays, "ECA_SOURCE_SEL"));
    ASSERT_NE(Mixplan::GetLogicSources(), nullptr);
    EXPECT_TRUE(Mixplan::GetLogicSources()->isVisible());
    QRBLogicFrame::TQRBLogicFrame* logicFrame = Mixplan::GetLogicSourceFrame();
    ASSERT_NE(logicFrame, nullptr);
    auto* delay = dynamic_cast<Bo_ns::IQRBPropertyManager*>(delayList->GetByIndex(0));
    ASSERT_NE(delay, nullptr);
    // Compares pointers, not contents: the window has to work on the delay's own source object,
    // since an equal copy would not pass.
    EXPECT_EQ(logicFrame->GetDestination(), dynamic_cast<Mpd_ns::ILogicID*>(delay->GetPropertyObject(L"Source", true)))
        << "the window is set on the delay's \"Source\"";
    EXPECT_EQ(logicFrame->GetDevice(), RllpDevice(form)->AsMPO()->AsBO()->GetID()) << "on this device";
    // The window's tree is built in the background.
    QrbTest::Pump(800);
    EXPECT_TRUE(Mixplan::GetLogicSources()->grab().toImage().save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logiclists-sources.png")));
    // The extra window is put away before the test goes on with clicks and keys in the main form.
    Mixplan::GetLogicSources()->hide();
    QrbTest::Pump();

    // "Mixer 1", "Fader Channels", "Combined Logics": the first row relabelled.
    const QModelIndex mixerRow = RllpFind(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
    ASSERT_TRUE(mixerRow.isValid());
    // The search starts at the mixer row, not at the device, so that the list found belongs to
    // "Mixer 1".
    frame = RllpOpen(form, mixerRow, QStringLiteral("Fader Channels"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* combined = frame->PageOfKind(Qrbobjedit::kCtrlTypeCombiLogic);
    ASSERT_TRUE(combined && combined->controller && combined->label);
    ASSERT_NE(frame->Tabs(), nullptr);
    // The combined logics share the frame with other pages on tabs. Their tab has to be brought to
    // the front first, or the tree would be hidden and the click on its row would not reach it.
    const int tab = frame->Tabs()->indexOf(combined->widget);
    ASSERT_GE(tab, 0);
    QTabBar* bar = frame->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QrbTest::Pump();
    ASSERT_TRUE(combined->tree->isVisible());
    combined->binder->Update();
    for (const char* name : {"BtnECA_ADD", "BtnECA_DEL", "BtnECA_CUT", "BtnECA_COPY", "BtnECA_PASTE"}) {
      auto* button = combined->widget->findChild<QPushButton*>(QString::fromLatin1(name));
      // A button may be absent or merely disabled; either way the list cannot be added to, cut
      // from or pasted into.
      EXPECT_TRUE(!button || !button->isEnabled()) << name << " is offered on the combined logics";
    }
    RllpClickRow(*combined, 0);
    ASSERT_EQ(combined->controller->GetSelectedCount(), 1u);
    combined->label->setFocus();
    // With the old label selected, the first key replaces it; otherwise the typed text would be
    // added to it.
    combined->label->selectAll();
    // 19 characters are typed and the first 16 are "Red Light Studio", so the last three, " 2A",
    // have to be dropped.
    QTest::keyClicks(combined->label, "Red Light Studio 2A");
    EXPECT_EQ(combined->label->text(), QStringLiteral("Red Light Studio")) << "at most 16 characters";
    QTest::keyClick(combined->label, Qt::Key_Return);
    QrbTest::Pump();
    ASSERT_NE(RllpCombined(form, 0), nullptr);
    // Return has to carry the label into the object itself; the next line checks that the list's
    // name column shows it too.
    EXPECT_EQ(RllpCombined(form, 0)->GetName(), L"Red Light Studio");
    EXPECT_EQ(combined->tree->model()->index(0, 1).data().toString(), QStringLiteral("Red Light Studio"));
    // Ctrl+Delete or Delete on the row removes nothing.
    const std::uint32_t combinedCount =
        dynamic_cast<Mpd_ns::IVirtualMixer*>(RllpDevice(form)->GetVirtualMixers()->GetByIndex(0))->GetCombinedLogics()->Size();
    // The focus moves from the label to the tree, so that Delete is aimed at the row and not at
    // the text in the field.
    combined->tree->setFocus();
    QTest::keyClick(combined->tree, Qt::Key_Delete);
    QrbTest::Pump();
    EXPECT_EQ(dynamic_cast<Mpd_ns::IVirtualMixer*>(RllpDevice(form)->GetVirtualMixers()->GetByIndex(0))
                  ->GetCombinedLogics()
                  ->Size(),
              combinedCount);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logiclists-combined.png")));

    // "Audio", "Mute Logics": the second row relabelled in the label field.
    (void)RllpOpen(form, view.model()->index(0, 0), QStringLiteral("Audio"));
    frame = QrbTest::HostTabFrame(form.GetActiveFrame(), QStringLiteral("Mute Logics"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* mutes = frame->PageOfKind(Qrbobjedit::kCtrlTypeMuteLogic);
    ASSERT_TRUE(mutes && mutes->controller && mutes->label);
    // The frame may come without tabs of its own; then there is nothing to bring forward and the
    // tree has to be visible already.
    if (frame->Tabs()) {
      const int muteTab = frame->Tabs()->indexOf(mutes->widget);
      ASSERT_GE(muteTab, 0);
      EXPECT_EQ(frame->Tabs()->tabText(muteTab), QStringLiteral("Mute Logics"));
      QTabBar* muteBar = frame->Tabs()->tabBar();
      QTest::mouseClick(muteBar, Qt::LeftButton, {}, muteBar->tabRect(muteTab).center());
      QrbTest::Pump();
    }
    ASSERT_TRUE(mutes->tree->isVisible());
    Bo_ns::IBOBaseVector* muteList = RllpDevice(form)->GetAudio()->GetMuteLogics();
    // The second row is relabelled below, so at least two mute logics have to exist.
    ASSERT_GT(muteList->Size(), 1u);
    RllpClickRow(*mutes, 1);
    ASSERT_EQ(mutes->controller->GetSelectedCount(), 1u);
    mutes->label->setFocus();
    mutes->label->selectAll();
    QTest::keyClicks(mutes->label, "Studio Mute");
    QTest::keyClick(mutes->label, Qt::Key_Return);
    QrbTest::Pump();
    auto muteName = [&](std::uint32_t index) {
      Bo_ns::IBOBaseVector* list = RllpDevice(form)->GetAudio()->GetMuteLogics();
      auto* edit = index < list->Size() ? dynamic_cast<Bo_ns::IQRBEditObject*>(list->GetByIndex(index)) : nullptr;
      return edit ? edit->GetName() : std::wstring(L"<none>");
    };
    EXPECT_EQ(muteName(1), L"Studio Mute") << "a mute logic relabelled in the label field";
    EXPECT_EQ(mutes->tree->model()->index(1, 1).data().toString(), QStringLiteral("Studio Mute"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logiclists-mutes.png")));

    // Saved, a new project, opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // The new project comes in between so that what is read after opening stems from the file and
    // not from the project still held in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_NE(RllpDevice(form), nullptr);
    // One clock logic is right: the pasted copy was undone, and the cut one was never pasted
    // elsewhere, so it is still in its list when saved.
    EXPECT_EQ(RllpClockCount(form), 1u);
    EXPECT_EQ(RllpDevice(form)->GetLogic()->GetLogicDelays()->Size(), 1u);
    ASSERT_NE(RllpCombined(form, 0), nullptr);
    EXPECT_EQ(RllpCombined(form, 0)->GetName(), L"Red Light Studio");
    {
      Bo_ns::IBOBaseVector* list = RllpDevice(form)->GetAudio()->GetMuteLogics();
      // Checked before index 1 is read, since the cast result in the next line is used directly.
      ASSERT_GT(list->Size(), 1u);
      EXPECT_EQ(dynamic_cast<Bo_ns::IQRBEditObject*>(list->GetByIndex(1))->GetName(), L"Studio Mute");
    }
    // Frame and page are fetched again from the reopened project's tree; the pointers held so far
    // date from before the project was replaced.
    frame = RllpOpen(form, form.TreeFrame()->Tree()->model()->index(0, 0), QStringLiteral("Clock Logics"));
    ASSERT_NE(frame, nullptr);
    clocks = frame->PageOfKind(Qrbobjedit::kCtrlTypeClockLogic);
    ASSERT_TRUE(clocks && clocks->controller);
    EXPECT_EQ(clocks->tree->model()->rowCount(), 1);
  });
  // Stands outside the callback, so it is also checked when an ASSERT has ended the callback
  // early.
  EXPECT_EQ(exitCode, 0);
}
