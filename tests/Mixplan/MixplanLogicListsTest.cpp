// The logic lists of a device in the running program, on a saved project of a sample device: on
// the "Level Detects" row two detects are added with "Add", one removed with "Remove" and Ctrl+Z
// brings it back; on the "Logic Delays" row a delay is added and its "Source..." opens the
// "Logic Sources" window; below "Mixer 1", on the "Fader Channels" row, the "Combined Logics"
// tab relabels a combined logic in its name field (at most 16 characters) and the "Audio" row's
// "Mute Logics" tab lists the mute logics; saved and opened again, all is there. The grabbed
// window is saved.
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

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "support/ListPageTabs.h"

namespace {

using Mixplan::TMPMainForm;

// The device is looked up from the active project at each call and not kept, so after an undo or a
// File Open the caller gets the object of the project as it now stands. The result is null when no
// project is active or when the first net device does not implement IBaseDevice.
Mpd_ns::IBaseDevice* LlpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Null stands for "no device" here. The test dereferences the result directly, so it may be called
// there only while the sample project is open.
Bo_ns::IBOBaseVector* LlpDetects(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = LlpDevice(form);
  return device ? device->GetLogic()->GetLevelDetects() : nullptr;
}

Bo_ns::IBOBaseVector* LlpDelays(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = LlpDevice(form);
  return device ? device->GetLogic()->GetLogicDelays() : nullptr;
}

// Goes through the first virtual mixer. The index is compared with Size() before GetByIndex() is
// called, so an index past the end gives null and not a read outside the list. Index 1, which the
// test uses, is the second combined logic.
Bo_ns::IQRBEditObject* LlpCombined(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IBaseDevice* device = LlpDevice(form);
  auto* mixer = device ? dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0)) : nullptr;
  Bo_ns::IBOBaseVector* logics = mixer ? mixer->GetCombinedLogics() : nullptr;
  return logics && index < logics->Size() ? dynamic_cast<Bo_ns::IQRBEditObject*>(logics->GetByIndex(index)) : nullptr;
}

// Depth-first search from top to bottom: a row's own caption is compared before its children are
// searched, so the first match in display order wins. The depth starts at 0 and recursion stops at
// 3, so rows up to four levels below the first parent are compared. Searched branches stay
// expanded, which the callers need, as a row in a collapsed branch has no rectangle to click.
QModelIndex LlpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanding and pumping come before rowCount(), so that rows which appear through the expansion
  // or through pending events are counted too.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = LlpFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Searches below the first top-level row, whose own caption is not compared, and clicks the row
// found with the mouse as a user would. Null means that the row is missing or that no list frame
// was found in the active frame.
Mixplan::TListPagesFrm* LlpOpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = LlpFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // The click goes to a point in the viewport, so the row must be scrolled into it before its
  // rectangle is asked for.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// Selects a top-level row of the page's list. A failed assertion leaves just this helper: the
// failure is recorded, but the calling test goes on.
void LlpClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// A click on the page's button of the action; false when it is missing or off.
bool LlpClick(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  // The object name is tried first, such as "BtnECA_DEL" for "ECA_DEL".
  auto* button = page.widget->findChild<QPushButton*>(QStringLiteral("Btn") + QString::fromLatin1(action));
  // A frame's own buttons carry the form's names: found by the action they are bound to.
  const std::string name(action);
  // Two actions have an id for the second search. For another name, such as "ECA_SOURCE_SEL", the
  // id is 0 and the loop below does not run, so that button must be found by its object name.
  const std::uint32_t id = name == "ECA_ADD" ? 1 : name == "ECA_DEL" ? 7 : 0;
  // The made buttons and the ids in the page's definition are matched by position, and the walk
  // ends at the shorter of the two lists or at the first hit.
  for (std::size_t i = 0; !button && id && i < page.buttons.size() && i < page.def.buttons.size(); ++i)
    if (page.def.buttons[i] == id) button = page.buttons[i];
  if (!button) return false;
  // The binder is updated before the enabled state is read, so that the answer fits the present
  // selection. A button that is off is reported as false, as a click on it would do nothing and
  // the test would fail later with a less clear message.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// The form is made the active window and the widget gets the focus before the key is sent, because
// Qt matches shortcuts against the active window and the focus.
void LlpControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

}  // namespace

// The steps run inside the lambda while the program is up. A failed ASSERT returns from the lambda
// alone, so the exit code is still checked afterwards. The folders, boxes and dialogs are declared
// first and so outlive the program run that uses them.
TEST(MixplanLogicLists, DetectsAddedAndRemovedADelaysSourceOpenedACombinedLogicRelabelledSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("logiclists.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    // The project was built directly through the project manager, so the tree is refreshed by hand
    // before rows are looked up in it.
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    // Focus and shortcut steps further down need an active window, so the test stops here if the
    // form does not become one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The name is queued before the action is triggered, because the dialog asks for it while
    // trigger() is still running. A name is queued again before each later save and open.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("logiclists.qp9")));

    // "Level Detects": two added, the first removed, Ctrl+Z brings it back.
    Mixplan::TListPagesFrm* frame = LlpOpenRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* detects = frame->PageOfKind(Qrbobjedit::kCtrlTypeLevelDetect);
    ASSERT_TRUE(detects && detects->controller);
    // Just the fixed part of the caption is looked for; what stands before the comma is left open.
    EXPECT_EQ(detects->controller->GetCaption().find(L", Level Detects") != std::wstring::npos, true);
    // Starting from an empty list makes the later counts of 2, 1 and 2 follow from the clicks
    // alone.
    ASSERT_EQ(LlpDetects(form)->Size(), 0u);
    ASSERT_TRUE(LlpClick(*detects, "ECA_ADD"));
    ASSERT_TRUE(LlpClick(*detects, "ECA_ADD"));
    ASSERT_EQ(LlpDetects(form)->Size(), 2u);
    EXPECT_EQ(detects->tree->model()->rowCount(), 2);
    // The first column numbers the rows from 1, so the row with index 1 shows "2".
    EXPECT_EQ(detects->tree->model()->index(1, 0).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The row to remove is chosen explicitly, so the test does not depend on what "Add" leaves
    // selected.
    LlpClickRow(*detects, 0);
    ASSERT_TRUE(LlpClick(*detects, "ECA_DEL"));
    EXPECT_EQ(LlpDetects(form)->Size(), 1u);
    LlpControlZ(form, detects->tree);
    ASSERT_EQ(LlpDetects(form)->Size(), 2u) << "Ctrl+Z brought the removed detect back";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logiclists-detects.png")));
    // The DSP fitting display follows the detects' add, paste, cut and remove, not the meter
    // permission.
    Qrbobjedit::TQRBEditCtrlDragObject* parameters = detects->controller->CreateActionParams(58, nullptr, false, true);
    ASSERT_NE(parameters, nullptr);
    const std::uint32_t type = detects->controller->GetControllerTypeID();
    // The ids 1 and 7 are the ones LlpClick uses for "ECA_ADD" and "ECA_DEL". The id is streamed
    // into the message, so a failure tells which one of the loop it was.
    for (std::uint32_t id : {1u, 4u, 5u, 7u})
      EXPECT_TRUE(form.App()->IsDSPUpdateFittingAction(Qrbobjedit::MakeActionUID(type, id), parameters)) << id;
    for (std::uint32_t id : {3u, 100u, 101u})
      EXPECT_FALSE(form.App()->IsDSPUpdateFittingAction(Qrbobjedit::MakeActionUID(type, id), parameters)) << id;
    // For id 58 the answer depends on the property named in the parameters: the same action counts
    // with "PFader" and does not with "Mode".
    parameters->SetParam(L"PropertyName", std::wstring(L"PFader"));
    EXPECT_TRUE(form.App()->IsDSPUpdateFittingAction(Qrbobjedit::MakeActionUID(type, 58), parameters));
    parameters->SetParam(L"PropertyName", std::wstring(L"Mode"));
    EXPECT_FALSE(form.App()->IsDSPUpdateFittingAction(Qrbobjedit::MakeActionUID(type, 58), parameters));
    parameters->Reset();

    // "Logic Delays": one added; its "Source..." opens the "Logic Sources" window.
    frame = LlpOpenRow(form, QStringLiteral("Logic Delays"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* delays = frame->PageOfKind(Qrbobjedit::kCtrlTypeLogicDelay);
    ASSERT_TRUE(delays && delays->controller);
    // The button's state is read here without LlpClick, so the binder has to be updated by hand
    // first.
    delays->binder->Update();
    auto* source = delays->widget->findChild<QPushButton*>(QStringLiteral("BtnECA_SOURCE_SEL"));
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isEnabled()) << "nothing selected";
    ASSERT_TRUE(LlpClick(*delays, "ECA_ADD"));
    ASSERT_EQ(LlpDelays(form)->Size(), 1u);
    // Whether "Add" selects the new row is left open: the row is clicked only when nothing is
    // selected. Either way one row must be selected before "Source..." is pressed.
    if (delays->controller->GetSelectedCount() == 0) LlpClickRow(*delays, 0);
    ASSERT_EQ(delays->controller->GetSelectedCount(), 1u);
    ASSERT_TRUE(LlpClick(*delays, "ECA_SOURCE_SEL"));
    Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible()) << "\"Source...\" shows the window";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logiclists-delays.png")));
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logiclists-sources.png")));
    window->hide();
    QrbTest::Pump();

    // "Selector Logics": with a selector on the device one is added; a click on its right source
    // field opens the "Audio Sources" window.
    {
      Bo_ns::IUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
      undo->BeginEdit();
      Bo_ns::IBOBaseVector* selectorList = LlpDevice(form)->GetAudio()->GetSelectors();
      // The list is saved before the insertion, so the undo step holds it as it was without the
      // selector.
      undo->SaveObject(selectorList->GetBlockObject(), L"Insert", L"", L"");
      ASSERT_NE(selectorList->InsertNew(-1), nullptr);
      undo->EndEdit(L"Add selector");
    }
    frame = LlpOpenRow(form, QStringLiteral("Selector Logics"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* selectors = frame->PageOfKind(Qrbobjedit::kCtrlTypeSelLogic);
    ASSERT_TRUE(selectors && selectors->controller);
    ASSERT_TRUE(LlpClick(*selectors, "ECA_ADD"));
    ASSERT_EQ(LlpDevice(form)->GetLogic()->GetSelectorLogics()->Size(), 1u);
    if (selectors->controller->GetSelectedCount() == 0) LlpClickRow(*selectors, 0);
    auto* right = frame->findChild<QLineEdit*>(QStringLiteral("SourceRight"));
    ASSERT_NE(right, nullptr);
    // The limit is a plain pixel width, checked with the form at the 1100 by 760 set at the start.
    EXPECT_GE(right->width(), 100) << "the field is wide enough to read";
    QTest::mouseClick(right, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_NE(Mixplan::GetAudioSources(), nullptr);
    EXPECT_TRUE(Mixplan::GetAudioSources()->isVisible()) << "a click on the right field opens the window";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logiclists-selectors.png")));
    // A bus signal assigned to the right field becomes the selector logic's "Right"; Ctrl+Z
    // takes it back.
    {
      auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(LlpDevice(form)->GetVirtualMixers()->GetByIndex(0));
      ASSERT_NE(mixer, nullptr);
      Bo_ns::IUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
      // The bus gets an undo step of its own, closed before the source is assigned. One Ctrl+Z
      // later therefore takes back the assignment and leaves the bus.
      undo->BeginEdit();
      Mpd_ns::ISumBus* bus = mixer->InsertBus();
      undo->EndEdit(L"Add bus");
      Mpd_ns::ISignalProvidingObject* busSignals = bus ? bus->AsSignalProvider() : nullptr;
      ASSERT_TRUE(busSignals && busSignals->GetAudioIDProviderCount() > 0);
      Mpd_ns::IAudioID* signal = busSignals->GetAudioID(0, 0);
      ASSERT_NE(signal, nullptr);
      // The field was found as a plain QLineEdit; the cast gives access to AssignAudioID() and
      // fails if the frame made another kind of field.
      auto* field = dynamic_cast<QRBSourceFrames::TQRBAudioLink*>(right);
      ASSERT_NE(field, nullptr);
      field->AssignAudioID(signal, true);
      QrbTest::Pump();
      auto* selector = dynamic_cast<Bo_ns::IQRBPropertyManager*>(LlpDevice(form)->GetLogic()->GetSelectorLogics()->GetByIndex(0));
      ASSERT_NE(selector, nullptr);
      // Reads the property afresh at each call. A missing "Right" object gives 0 like an
      // unassigned one, so the check for a value other than 0 covers both cases.
      auto rightValue = [&] {
        auto* id = dynamic_cast<Mpd_ns::TAudioID*>(selector->GetPropertyObject(L"Right", true));
        return id ? id->GetValue() : 0u;
      };
      EXPECT_NE(rightValue(), 0u) << "the field's source is the selector logic's right one";
      LlpControlZ(form, selectors->tree);
      EXPECT_EQ(rightValue(), 0u) << "Ctrl+Z took the source back";
    }
    Mixplan::GetAudioSources()->hide();
    QrbTest::Pump();

    // "Mixer 1", "Fader Channels": a combined logic relabelled on the "Combined Logics" tab.
    QTreeView& view = *form.TreeFrame()->Tree();
    // The mixer's row is found first and the search for "Fader Channels" starts below it, so a row
    // of the same name elsewhere in the tree cannot be taken. LlpOpenRow always starts at the top,
    // so its steps are repeated here.
    const QModelIndex mixerRow = LlpFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
    ASSERT_TRUE(mixerRow.isValid());
    const QModelIndex channelsRow = LlpFindRow(view, mixerRow, QStringLiteral("Fader Channels"));
    ASSERT_TRUE(channelsRow.isValid());
    view.scrollTo(channelsRow);
    QrbTest::Pump();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(channelsRow).center());
    QrbTest::Pump();
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* combined = frame->PageOfKind(Qrbobjedit::kCtrlTypeCombiLogic);
    ASSERT_TRUE(combined && combined->controller);
    ASSERT_NE(frame->Tabs(), nullptr);
    // indexOf() gives -1 for a widget that is not on a tab, which the next check stops before
    // tabRect() is asked with it.
    const int tab = frame->Tabs()->indexOf(combined->widget);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(frame->Tabs()->tabText(tab), QStringLiteral("Combined Logics"));
    QTabBar* bar = frame->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QrbTest::Pump();
    // A widget counts as visible only when its parents are shown too, so this proves that the
    // click changed the tab.
    ASSERT_TRUE(combined->tree->isVisible());
    ASSERT_NE(LlpCombined(form, 1), nullptr);
    EXPECT_EQ(combined->tree->model()->rowCount(), 8);
    LlpClickRow(*combined, 1);
    ASSERT_EQ(combined->controller->GetSelectedCount(), 1u);
    combined->label->setFocus();
    // With the old name selected, the typing replaces it; otherwise the new text would be added to
    // it and the limit reached sooner.
    combined->label->selectAll();
    // The text has 20 characters. The field takes the first 16, up to the "t" of "Light", and
    // drops "s On".
    QTest::keyClicks(combined->label, "Stage Door Lights On");
    EXPECT_EQ(combined->label->text(), QStringLiteral("Stage Door Light")) << "at most 16 characters";
    // Return ends the entry; after it both the combined logic's own name and the second column of
    // the list must show the new text.
    QTest::keyClick(combined->label, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(LlpCombined(form, 1)->GetName(), L"Stage Door Light");
    EXPECT_EQ(combined->tree->model()->index(1, 1).data().toString(), QStringLiteral("Stage Door Light"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logiclists-combined.png")));

    // "Audio": the audio system's mute logics on their tab, numbered and named.
    (void)LlpOpenRow(form, QStringLiteral("Audio"));
    frame = QrbTest::HostTabFrame(form.GetActiveFrame(), QStringLiteral("Mute Logics"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* mutes = frame->PageOfKind(Qrbobjedit::kCtrlTypeMuteLogic);
    ASSERT_TRUE(mutes && mutes->controller);
    // The expected count comes from the project's data and not from a fixed number, so the check
    // holds for whatever the sample device provides.
    EXPECT_EQ(mutes->tree->model()->rowCount(),
              static_cast<int>(LlpDevice(form)->GetAudio()->GetMuteLogics()->Size()));
    EXPECT_EQ(mutes->tree->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(mutes->label->maxLength(), 16);

    // Saved and opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project is put in between, so what is checked after the open comes from the file and
    // not from the project still in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_NE(LlpDevice(form), nullptr);
    // Two detects are expected, as the removal was undone before the save.
    EXPECT_EQ(LlpDetects(form)->Size(), 2u);
    EXPECT_EQ(LlpDelays(form)->Size(), 1u);
    EXPECT_EQ(LlpDevice(form)->GetLogic()->GetSelectorLogics()->Size(), 1u);
    ASSERT_NE(LlpCombined(form, 1), nullptr);
    EXPECT_EQ(LlpCombined(form, 1)->GetName(), L"Stage Door Light");
    // The frame and page are fetched again: the earlier pointers were taken while the old project
    // was open.
    frame = LlpOpenRow(form, QStringLiteral("Level Detects"));
    ASSERT_NE(frame, nullptr);
    detects = frame->PageOfKind(Qrbobjedit::kCtrlTypeLevelDetect);
    ASSERT_TRUE(detects && detects->controller);
    EXPECT_EQ(detects->tree->model()->rowCount(), 2);
  });
  EXPECT_EQ(exitCode, 0);
}
