// The dialog "Add cloned devices" on the real clone helper and the sample hardware database:
// its form and buttons, the number's range from the project's room, the draft preset and the
// parameters it hands over; in the running program, the tree's popup "Clone ..." reached by
// mouse, the up arrow, Continue, one Ctrl+Z for all clones, a save and a reopen; no dialog
// without a selected device; a new dialog and helper for every action.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Mixplan/CloneStartFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/BlockValue.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TCloneStartFrm;
using Mixplan::TMPMainForm;

// The result is not tested by the functions below, so an active project must exist when they are
// called.
Mpd_ns::IMPProject* RcsProject(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject();
}

// A project without a clone list counts as having 0 clones.
std::uint32_t RcsCloneCount(TMPMainForm& form) {
  Mpd_ns::TMPObjectVec* clones = RcsProject(form)->GetCloneDevices();
  return clones ? clones->Size() : 0;
}

// The names of the clones' drafts, in order.
std::vector<std::wstring> RcsDraftNames(TMPMainForm& form) {
  std::vector<std::wstring> names;
  Mpd_ns::TMPObjectVec* clones = RcsProject(form)->GetCloneDevices();
  // The list is tested in the loop condition, so a missing list gives an empty result instead of a
  // null access.
  for (std::uint32_t i = 0; clones && i < clones->Size(); ++i) {
    auto* clone = dynamic_cast<Mpd_ns::TCloneDevice*>(clones->GetByIndex(i));
    Mpd_ns::IBaseDevice* draft = clone ? clone->GetDraft() : nullptr;
    // A clone without a draft still adds an entry, which keeps the result as long as the clone
    // list and makes the gap visible in a failed comparison.
    names.push_back(draft ? draft->AsMPO()->AsEO()->GetName() : std::wstring(L"<none>"));
  }
  return names;
}

// Gives the device behind a tree row as the interface pointer that RcsWhichDevice compares by
// identity. Null when the row has no object or the object lacks that interface.
Bo_ns::IQRBClass* RcsDeviceClass(Mixplan::TTreeFrm& frame, int device) {
  Mixplan::TProjectNavModel& model = *frame.Model();
  Mpd_ns::IMPObject* object = model.ObjectOf(QrbTest::TreeDeviceIndex(model, device));
  return object ? dynamic_cast<Bo_ns::IQRBClass*>(object->AsEO()) : nullptr;
}

// Reads the name from the object and not from the row's text, so it can be compared with what the
// combo box and the drafts show. Empty when the row has no object.
std::wstring RcsDeviceName(Mixplan::TTreeFrm& frame, int device) {
  Mixplan::TProjectNavModel& model = *frame.Model();
  Mpd_ns::IMPObject* object = model.ObjectOf(QrbTest::TreeDeviceIndex(model, device));
  return object ? object->AsEO()->GetName() : std::wstring();
}

// Each step passes null on, so a null device or one without a provider gives null. Callers that
// use the result directly rely on a device that has one.
Bo_ns::IItemIDProvider* RcsProviderOf(Bo_ns::IQRBClass* device) {
  auto* base = dynamic_cast<Mpd_ns::IBaseDevice*>(device);
  Bo_ns::IItemIDProviding* providing = base ? base->AsItemIDProviding() : nullptr;
  return providing ? providing->GetItemIDProvider() : nullptr;
}

// Which of the devices a "Draft" value names (the device itself, its provider or a reference
// to it or the provider's number as text); -1 for none.
int RcsWhichDevice(Bo_ns::IQRBClass* value, const std::vector<Bo_ns::IQRBClass*>& devices) {
  if (!value) return -1;
  // The first pass compares pointers only: the value is the device itself or the class object of
  // its provider.
  for (std::size_t i = 0; i < devices.size(); ++i) {
    Bo_ns::IItemIDProvider* provider = RcsProviderOf(devices[i]);
    if (value == devices[i] || (provider && value == provider->AsClass())) return static_cast<int>(i);
  }
  std::wstring number;
  Bo_ns::IQRBClass* named = nullptr;
  // Otherwise the value is read as a reference or as text. A reference that resolves gives its
  // provider; one that is set but does not resolve gives its ID as text. Only one of named and
  // number is filled, and if neither is, the second pass finds nothing.
  if (auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(value)) {
    if (Bo_ns::IItemIDProvider* provider = reference->GetProvider(nullptr)) named = provider->AsClass();
    else if (reference->IsSet()) number = std::to_wstring(reference->GetID());
  } else if (auto* text = dynamic_cast<Bo_ns::IBlockValue*>(value)) {
    number = text->GetAsText(false);
  }
  // The second pass compares what was read. For example, a text value "7" names the device whose
  // provider has the ID 7, and the result is that device's position in the vector.
  for (std::size_t i = 0; i < devices.size(); ++i) {
    Bo_ns::IItemIDProvider* provider = RcsProviderOf(devices[i]);
    if (!provider) continue;
    if (named && named == provider->AsClass()) return static_cast<int>(i);
    // The test for an empty number keeps a value that could not be read from being compared with
    // the IDs at all.
    if (!number.empty() && std::to_wstring(provider->GetID()) == number) return static_cast<int>(i);
  }
  return -1;
}

// Asks the dialog for its helper each time. The pointer belongs to that dialog, so it must not be
// used once the dialog is gone.
Bo_ns::IQRBPropertyManager* RcsHelper(TCloneStartFrm& dialog) {
  return dynamic_cast<Bo_ns::IQRBPropertyManager*>(dialog.GetConfigHelper());
}

// Looks only inside the scroll area that hosts the editors, so the dialog's own buttons are never
// returned. Without a name, the first visible control of the type is taken. Null when there is no
// host, no content or no match.
template <typename T>
T* RcsFind(TCloneStartFrm& dialog, const char* name = nullptr) {
  QScrollArea* host = dialog.Editors() ? dialog.Editors()->GetHostFrame() : nullptr;
  if (!host || !host->widget()) return nullptr;
  for (T* control : host->widget()->template findChildren<T*>()) {
    if (name && control->objectName() != QLatin1String(name)) continue;
    // isVisibleTo asks whether the control would be visible with the dialog, so hidden editors are
    // skipped even while the dialog itself is not shown.
    if (control->isVisibleTo(&dialog)) return control;
  }
  return nullptr;
}

// Runs the step once a modal dialog "Add cloned devices" is active; the step ends it.
void RcsWhenDialog(std::function<void(TCloneStartFrm&)> step, int& reached) {
  // A modal dialog blocks its caller, so the step is set up beforehand and run by a timer from the
  // dialog's own event loop. The timer lives on the heap and deletes itself. It holds a copy of
  // the step but a reference to reached, which must therefore outlive it.
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, step, &reached] {
    auto* dialog = dynamic_cast<TCloneStartFrm*>(QApplication::activeModalWidget());
    if (!dialog) {
      // With a tick every 10 ms, the wait ends after about 5 seconds. reached then stays
      // unchanged, and the caller's check of it fails.
      if (++*tries > 500) {
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    // The timer stops before the step runs, because the step pumps events and another tick would
    // start it a second time.
    timer->stop();
    timer->deleteLater();
    ++reached;
    dialog->activateWindow();
    // Key presses and focus in the step need the dialog to be the active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    step(*dialog);
    // A step that leaves the dialog open would block the test for good, so the dialog is ended
    // here and the failure is recorded.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the step left the dialog open";
      dialog->done(TCloneStartFrm::kResultCancel);
    }
  });
  timer->start(10);
}

// Pumps events at most 500 times until the condition holds. The condition is asked once more for
// the result, so it must be free of side effects.
bool RcsPumpUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 500 && !condition(); ++i) QrbTest::Pump(10);
  return condition();
}

void RcsShowForm(TMPMainForm& form) {
  form.resize(1000, 700);
  form.show();
  form.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

// A user's right click on the device's row and a click on "Clone ..." in the popup.
void RcsCloneFromPopup(Mixplan::TTreeFrm& frame, int device) {
  QTreeView* tree = frame.Tree();
  const QModelIndex index = QrbTest::TreeDeviceIndex(*frame.Model(), device);
  // A failed ASSERT leaves only this helper and not the test; callers notice it because reached
  // does not become 1.
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  const QPoint at = tree->visualRect(index).center();
  // The left click selects the row first, since the action clones the selected device.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
  // The context menu event is sent directly, with the position in viewport and in global
  // coordinates. The popup must still be open when sendEvent returns, as its entries are read and
  // clicked afterwards.
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &click);
  QrbTest::Pump();
  QMenu* menu = frame.PopupMenuTree();
  ASSERT_TRUE(menu->isVisible()) << "the popup opens on the row";
  QAction* clone = nullptr;
  // The ampersand that marks the shortcut letter is removed before the comparison. text() returns
  // a copy, so the action keeps its own text.
  for (QAction* action : menu->actions())
    if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Clone ...")) clone = action;
  ASSERT_NE(clone, nullptr) << "the popup offers \"Clone ...\"";
  ASSERT_TRUE(clone->isEnabled());
  // The modal dialog runs and ends before this helper returns, so RcsWhenDialog has to be called
  // before it.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(clone).center());
  QrbTest::Pump();
}

TEST(ReviewCloneStart, FormRangeDraftParametersAndResultsOnTheRealHelper) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 3, 1));
    frame->Refresh();
    RcsShowForm(form);
    ASSERT_EQ(QrbTest::TreeDeviceCount(*frame->Model()), 3);
    // The order matters: the numbers 0 to 2 expected from RcsWhichDevice are positions in this
    // vector.
    std::vector<Bo_ns::IQRBClass*> devices = {RcsDeviceClass(*frame, 0), RcsDeviceClass(*frame, 1),
                                              RcsDeviceClass(*frame, 2)};
    for (Bo_ns::IQRBClass* device : devices) ASSERT_NE(device, nullptr);

    // The dialog is built here without the tree's action, so its helper can be tested before it is
    // shown and the same dialog can be run several times below.
    auto dialog = std::make_unique<TCloneStartFrm>(frame);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add cloned devices"));
    Bo_ns::IQRBPropertyManager* helper = RcsHelper(*dialog);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), 1u) << "starts at 1";

    // 16 devices at most, 3 there: 1 to 13 are taken, 0 and 14 are refused.
    struct Row {
      std::uint32_t set;
      std::uint32_t held;
    };
    // The rows build on one another, because a refused value leaves the one before: 14 leaves 13,
    // and 0 and 100 leave 1. The last row leaves 4, which the up-down must show later.
    for (const Row& row : {Row{13, 13}, Row{14, 13}, Row{1, 1}, Row{0, 1}, Row{100, 1}, Row{4, 4}}) {
      helper->SetPropertyUInt32(L"NumberOfDevices", row.set);
      EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), row.held) << "set " << row.set;
    }
    // "Draft" set to a device: the device itself, as a caller holds it, and the device's item-ID
    // provider, by which a reference names it.
    helper->SetPropertyObject(L"Draft", devices[0]);
    EXPECT_EQ(RcsWhichDevice(helper->GetPropertyObject(L"Draft", true), devices), 0)
        << "\"Draft\" set to the device itself names it";
    // This draft stays set, so the combo box is expected to open with the second device's name.
    helper->SetPropertyObject(L"Draft", RcsProviderOf(devices[1])->AsClass());
    EXPECT_EQ(RcsWhichDevice(helper->GetPropertyObject(L"Draft", true), devices), 1);

    dialog->show();
    QrbTest::Pump();
    EXPECT_EQ(dialog->size(), QSize(385, 393));
    const QRect ownerRect(frame->window()->mapToGlobal(QPoint(0, 0)), frame->window()->size());
    // The distance is the sum of the horizontal and vertical offsets of the two centres, so 25 and
    // 15 would just pass. The tolerance leaves room for window frames and rounding.
    EXPECT_LE((dialog->geometry().center() - ownerRect.center()).manhattanLength(), 40)
        << "centred on its owner";
    for (const char* name : {"Panel1", "Panel2", "Panel3", "Panel4", "Image1"})
      EXPECT_NE(dialog->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    if (auto* panel4 = dialog->findChild<QWidget*>(QStringLiteral("Panel4"))) {
      EXPECT_EQ(panel4->height(), 141);
      ASSERT_NE(dialog->Editors(), nullptr);
      EXPECT_TRUE(panel4->isAncestorOf(dialog->Editors()->GetHostFrame())) << "the editors are in Panel4";
    }
    if (auto* panel3 = dialog->findChild<QWidget*>(QStringLiteral("Panel3"))) {
      EXPECT_EQ(panel3->height(), 39);
    }
    auto* image = dialog->findChild<QLabel*>(QStringLiteral("Image1"));
    if (image) {
      EXPECT_FALSE(image->pixmap().isNull()) << "Image1 shows a picture";
    }
    auto* btnContinue = dialog->findChild<QPushButton*>(QStringLiteral("btnContinue"));
    auto* btnCancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    ASSERT_TRUE(btnContinue && btnCancel);
    EXPECT_EQ(btnContinue->text().remove(QLatin1Char('&')), QStringLiteral("Continue"));
    EXPECT_EQ(btnCancel->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
    EXPECT_TRUE(btnContinue->isDefault());

    // The editors show the helper: the up-down holds 4, the combo box the preset draft.
    auto* number = RcsFind<QLineEdit>(*dialog, "EditorNumberEdit");
    auto* drafts = RcsFind<QComboBox>(*dialog);
    ASSERT_TRUE(number && drafts) << "an up-down and a combo box";
    EXPECT_EQ(number->text(), QStringLiteral("4"));
    EXPECT_EQ(drafts->currentText().toStdWString(), RcsDeviceName(*frame, 1));
    // Another draft chosen in the combo box.
    const int at = drafts->findText(QString::fromStdWString(RcsDeviceName(*frame, 2)));
    ASSERT_GE(at, 0);
    drafts->setCurrentIndex(at);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    emit drafts->activated(at);
    QrbTest::Pump();
    EXPECT_EQ(RcsWhichDevice(helper->GetPropertyObject(L"Draft", true), devices), 2);
    // The arrows step within the range: up from 4 stops at 13, down from 13 stops at 1.
    auto* up = RcsFind<QToolButton>(*dialog, "UpDownUp");
    auto* down = RcsFind<QToolButton>(*dialog, "UpDownDown");
    ASSERT_TRUE(up && down);
    // Nine clicks lead from 4 to 13; the other three must have no effect.
    for (int i = 0; i < 12; ++i) QTest::mouseClick(up, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), 13u) << "the up arrow stops at 13";
    EXPECT_EQ(number->text(), QStringLiteral("13"));
    // Twelve clicks lead from 13 to 1, and two more test the lower limit.
    for (int i = 0; i < 14; ++i) QTest::mouseClick(down, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), 1u) << "the down arrow stops at 1";
    // Three clicks up from 1 give 4 again.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(up, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), 4u);
    // A typed 14 is held at 13.
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, "14");
    // Tab takes the focus out of the field, which ends the typing.
    QTest::keyClick(number, Qt::Key_Tab);
    QrbTest::Pump();
    // Only the upper limit is checked, so both an unchanged 4 and a value cut to 13 pass.
    EXPECT_LE(helper->GetPropertyUInt32(L"NumberOfDevices", true), 13u) << "a typed 14 is refused";
    // Whatever the typing left behind, the parameters below are read with a known 4.
    helper->SetPropertyUInt32(L"NumberOfDevices", 4);
    QrbTest::Pump();

    Qrbobjedit::TQRBEditCtrlDragObject parameters(nullptr, nullptr);
    // The dialog fills the empty parameter object from its current choices: the number 4 and the
    // third device, chosen in the combo box.
    dialog->GetCloneParams(&parameters);
    EXPECT_EQ(parameters.GetParamUInt(L"NumberOfDevices"), 4u);
    EXPECT_EQ(RcsWhichDevice(parameters.GetParamObj(L"Draft"), devices), 2);
    // A draft set on the helper directly, as the tree presets it, is handed over as well.
    helper->SetPropertyObject(L"Draft", RcsProviderOf(devices[0])->AsClass());
    QrbTest::Pump();
    ASSERT_EQ(RcsWhichDevice(helper->GetPropertyObject(L"Draft", true), devices), 0);
    // A second, empty object is used, so the draft found in it cannot be left over from the first
    // call.
    Qrbobjedit::TQRBEditCtrlDragObject presetParameters(nullptr, nullptr);
    dialog->GetCloneParams(&presetParameters);
    EXPECT_EQ(RcsWhichDevice(presetParameters.GetParamObj(L"Draft"), devices), 0)
        << "a \"Draft\" set with SetPropertyObject reaches the parameters";
    EXPECT_TRUE(dialog->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-clone-start.png")));
    // The dialog was shown without being modal. It is hidden first because a change of modality
    // takes effect only when a window is shown again.
    dialog->hide();

    // The results: Continue and Return end with 1, Cancel and Escape with 2.
    struct Ending {
      const char* how;
      int result;
    };
    for (const Ending& ending : {Ending{"btnContinue", 1}, Ending{"btnCancel", 2}, Ending{"Return", 1},
                                 Ending{"Escape", 2}}) {
      int reached = 0;
      // The step is set up before exec, which returns only after the dialog has ended. It refers
      // to ending and reached, which both live until the end of this round.
      RcsWhenDialog(
          [&](TCloneStartFrm& shown) {
            const std::string how = ending.how;
            if (how == "Return") QTest::keyClick(&shown, Qt::Key_Return);
            else if (how == "Escape") QTest::keyClick(&shown, Qt::Key_Escape);
            else QTest::mouseClick(shown.findChild<QPushButton*>(QLatin1String(ending.how)), Qt::LeftButton);
            QrbTest::Pump();
          },
          reached);
      const int result = dialog->exec();
      EXPECT_EQ(reached, 1) << ending.how;
      EXPECT_EQ(result, ending.result) << ending.how;
    }
    // Two of the four endings were a Continue, yet no clone exists: the dialog only gives a
    // result, and the tree's action does the cloning.
    EXPECT_EQ(RcsCloneCount(form), 0u) << "the dialog alone clones nothing";
    // The dialog is deleted inside the run, while the tree frame it was built on still exists.
    // helper and the editor pointers are invalid from here on.
    dialog.reset();
    QrbTest::Pump();
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(ReviewCloneStart, UserClonesFromThePopupUndoesSavesAndReopens) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = folders.File("review-clones.qp9").wstring();
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    frame->Refresh();
    RcsShowForm(form);
    // Each file dialog needs its own name, queued before the action that opens it.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(file));
    form.Action("FileNew")->trigger();
    // An empty tree shows that the sample project is gone, so the two devices counted after the
    // open come from the file.
    ASSERT_TRUE(RcsPumpUntil([&] { return QrbTest::TreeDeviceCount(*frame->Model()) == 0; }))
        << QrbTest::TreeDeviceCount(*frame->Model()) << " devices, boxes " << boxes.codes.size() << " saves "
        << dialogs.saves << " opens " << dialogs.opens;
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    ASSERT_TRUE(RcsPumpUntil([&] { return QrbTest::TreeDeviceCount(*frame->Model()) == 2; }));
    const std::wstring first = RcsDeviceName(*frame, 0);
    QAction* undo = form.Action("ActnUndo");
    // Kept to show after Ctrl+Z that the undo action offers the same as before the cloning.
    const QString undoBefore = undo->text();

    int reached = 0;
    RcsWhenDialog(
        [&](TCloneStartFrm& dialog) {
          auto* number = RcsFind<QLineEdit>(dialog, "EditorNumberEdit");
          auto* drafts = RcsFind<QComboBox>(dialog);
          auto* up = RcsFind<QToolButton>(dialog, "UpDownUp");
          EXPECT_TRUE(number && drafts && up);
          // With a control missing, the dialog is cancelled at once, so the test goes on with a
          // failure instead of using a null pointer.
          if (!number || !drafts || !up) return dialog.done(TCloneStartFrm::kResultCancel);
          EXPECT_EQ(number->text(), QStringLiteral("1"));
          EXPECT_EQ(drafts->currentText().toStdWString(), first) << "the preset draft is the selected device";
          // Two clicks lead from 1 to 3, with events pumped between them so that the first is
          // handled before the second.
          QTest::mouseClick(up, Qt::LeftButton);
          QrbTest::Pump();
          QTest::mouseClick(up, Qt::LeftButton);
          QrbTest::Pump();
          EXPECT_EQ(number->text(), QStringLiteral("3"));
          EXPECT_TRUE(dialog.grab().toImage().save(
              QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-clone-start-popup.png")));
          QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnContinue")), Qt::LeftButton);
        },
        reached);
    RcsCloneFromPopup(*frame, 0);
    EXPECT_EQ(reached, 1) << "the popup's entry opens the dialog";
    EXPECT_TRUE(RcsPumpUntil([&] { return RcsCloneCount(form) == 3; }));
    // The poll above only says whether 3 was reached in time; this check also reports the count
    // that was found.
    EXPECT_EQ(RcsCloneCount(form), 3u);
    // The tree lists clones beside the real devices: 2 and 3 make 5.
    EXPECT_EQ(QrbTest::TreeDeviceCount(*frame->Model()), 5);
    // All three clones must have the selected device as their draft, as the dialog's preset was
    // left unchanged.
    EXPECT_EQ(RcsDraftNames(form), std::vector<std::wstring>(3, first));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_EQ(frame->CloneStart(), nullptr) << "freed once the action stopped";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-cloned.png")));

    // The dialog had been the active window, so the main form is activated again before the
    // shortcut is sent.
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(RcsCloneCount(form), 0u) << "one Ctrl+Z removes all three";
    EXPECT_EQ(QrbTest::TreeDeviceCount(*frame->Model()), 2);
    EXPECT_EQ(undo->text(), undoBefore);

    // RcsWhenDialog adds to the counter, so it is set back before each use.
    reached = 0;
    RcsWhenDialog(
        [&](TCloneStartFrm& dialog) {
          auto* up = RcsFind<QToolButton>(dialog, "UpDownUp");
          EXPECT_NE(up, nullptr);
          if (!up) return dialog.done(TCloneStartFrm::kResultCancel);
          // The 3 chosen in the first action must not be carried over.
          EXPECT_EQ(RcsHelper(dialog)->GetPropertyUInt32(L"NumberOfDevices", true), 1u)
              << "a new action starts at 1 again";
          QTest::mouseClick(up, Qt::LeftButton);
          QrbTest::Pump();
          dialog.activateWindow();
          // Space presses a push button, so this time Continue is reached by keyboard. One click
          // up from 1 makes two clones.
          QTest::keyClick(dialog.findChild<QPushButton*>(QStringLiteral("btnContinue")), Qt::Key_Space);
        },
        reached);
    RcsCloneFromPopup(*frame, 0);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(RcsPumpUntil([&] { return RcsCloneCount(form) == 2; }));
    dialogs.names.push_back(file);
    form.Action("FileSave")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    // With the tree empty, the two clones expected after the open can come only from the saved
    // file.
    EXPECT_TRUE(RcsPumpUntil([&] { return QrbTest::TreeDeviceCount(*frame->Model()) == 0; }));
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(RcsPumpUntil([&] { return RcsCloneCount(form) == 2; }));
    // Both clones find their draft again after loading, shown by its name, and the tree has 2
    // devices and 2 clones.
    EXPECT_EQ(RcsDraftNames(form), std::vector<std::wstring>(2, first));
    EXPECT_EQ(QrbTest::TreeDeviceCount(*frame->Model()), 4);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(ReviewCloneStart, NoDialogWithoutADeviceAndANewHelperForEachAction) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    frame->Refresh();
    RcsShowForm(form);
    Mixplan::TProjectNavModel& model = *frame->Model();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 2);

    // The project's root selected: no dialog, nothing cloned.
    frame->Tree()->setCurrentIndex(model.index(0, 0));
    QrbTest::Pump();
    int reached = 0;
    // No dialog is expected here, so a plain watcher is used in place of RcsWhenDialog. Should one
    // appear, it is counted and cancelled, and the test fails instead of hanging.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* dialog = dynamic_cast<TCloneStartFrm*>(QApplication::activeModalWidget())) {
        ++reached;
        dialog->done(TCloneStartFrm::kResultCancel);
      }
    });
    watch.start(10);
    // The same action opens the dialog further down, where a device is selected; here the
    // selection is the only difference.
    frame->RunTreeAction(108);
    // Events are pumped a while longer, so a dialog opened late would still be counted.
    QrbTest::Pump(300);
    watch.stop();
    EXPECT_EQ(reached, 0) << "no dialog without a selected device";
    EXPECT_EQ(RcsCloneCount(form), 0u);
    EXPECT_EQ(frame->CloneStart(), nullptr);

    // Device 2: its own draft preset; the dialog's choices of a cancelled action are gone with it.
    frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 1));
    QrbTest::Pump();
    // Position 1 is the selected device and position 0 the other one, for the draft checks in both
    // steps below.
    std::vector<Bo_ns::IQRBClass*> devices = {RcsDeviceClass(*frame, 0), RcsDeviceClass(*frame, 1)};
    reached = 0;
    RcsWhenDialog(
        [&](TCloneStartFrm& dialog) {
          EXPECT_EQ(dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr, frame->window())
              << "owned by the tree's window";
          // The frame gives access to the dialog only while the action runs; after the action,
          // CloneStart must be null again.
          EXPECT_EQ(frame->CloneStart(), &dialog);
          Bo_ns::IQRBPropertyManager* helper = RcsHelper(dialog);
          EXPECT_EQ(RcsWhichDevice(helper->GetPropertyObject(L"Draft", true), devices), 1);
          // The number and the draft are both changed before Cancel, so the next action can show
          // that neither survives.
          helper->SetPropertyUInt32(L"NumberOfDevices", 5);
          helper->SetPropertyObject(L"Draft", RcsProviderOf(devices[0])->AsClass());
          dialog.done(TCloneStartFrm::kResultCancel);
        },
        reached);
    // The action reports false for a cancelled dialog and true, further down, for a Continue.
    EXPECT_FALSE(frame->RunTreeAction(108));
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(RcsCloneCount(form), 0u) << "Cancel clones nothing";
    EXPECT_EQ(frame->CloneStart(), nullptr);

    reached = 0;
    RcsWhenDialog(
        [&](TCloneStartFrm& dialog) {
          Bo_ns::IQRBPropertyManager* helper = RcsHelper(dialog);
          EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), 1u) << "a new helper";
          // The draft is the selected device again, not the one set in the cancelled dialog.
          EXPECT_EQ(RcsWhichDevice(helper->GetPropertyObject(L"Draft", true), devices), 1);
          // The room: 16 less 2 devices.
          helper->SetPropertyUInt32(L"NumberOfDevices", 14);
          EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), 14u);
          // 15 is over the limit and leaves the 14 set before.
          helper->SetPropertyUInt32(L"NumberOfDevices", 15);
          EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), 14u);
          helper->SetPropertyUInt32(L"NumberOfDevices", 2);
          // A draft chosen other than the selected device is the one cloned.
          helper->SetPropertyObject(L"Draft", RcsProviderOf(devices[0])->AsClass());
          EXPECT_EQ(RcsWhichDevice(helper->GetPropertyObject(L"Draft", true), devices), 0);
          Qrbobjedit::TQRBEditCtrlDragObject parameters(nullptr, nullptr);
          // The number and the draft chosen last must reach the parameters, since the clones
          // checked after the action are to match them.
          dialog.GetCloneParams(&parameters);
          EXPECT_EQ(parameters.GetParamUInt(L"NumberOfDevices"), 2u);
          EXPECT_EQ(RcsWhichDevice(parameters.GetParamObj(L"Draft"), devices), 0);
          dialog.done(TCloneStartFrm::kResultContinue);
        },
        reached);
    Mpd_ns::IMPObject* selected = frame->GetSelectedObject();
    // The selection is still on device 2, so clones of device 1 can only come from the choice made
    // in the dialog.
    EXPECT_EQ(selected ? selected->AsEO()->GetName() : std::wstring(L"<none>"), RcsDeviceName(*frame, 1));
    EXPECT_TRUE(frame->RunTreeAction(108));
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(RcsPumpUntil([&] { return RcsCloneCount(form) == 2; }));
    // Both clones have the first device as their draft, although the second was selected.
    EXPECT_EQ(RcsDraftNames(form), std::vector<std::wstring>(2, RcsDeviceName(*frame, 0)));
    EXPECT_EQ(frame->CloneStart(), nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

