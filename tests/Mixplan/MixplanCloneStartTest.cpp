// "Clone ..." of the project tree in the running program: the dialog "Add cloned devices" shows
// the number of clones (1 up to the project's room) and the draft, preset with the selected
// device; Cancel clones nothing; Continue adds the clones of the chosen draft as one undo step;
// the clones and their draft survive a save and a reopen; each action has a dialog of its own,
// freed when the action has stopped.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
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
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/BlockValue.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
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

Mpd_ns::IMPProject* CloneTestProject(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject();
}

std::uint32_t CloneCount(TMPMainForm& form) {
  Mpd_ns::TMPObjectVec* clones = CloneTestProject(form)->GetCloneDevices();
  return clones ? clones->Size() : 0;
}

// The drafts of the project's clones, by name.
std::vector<std::wstring> DraftNames(TMPMainForm& form) {
  std::vector<std::wstring> names;
  Mpd_ns::TMPObjectVec* clones = CloneTestProject(form)->GetCloneDevices();
  for (std::uint32_t i = 0; clones && i < clones->Size(); ++i) {
    auto* clone = dynamic_cast<Mpd_ns::TCloneDevice*>(clones->GetByIndex(i));
    Mpd_ns::TBaseDevice* draft = clone ? clone->GetDraft() : nullptr;
    Mpd_ns::IBaseDevice* device = draft;
    names.push_back(device ? device->AsMPO()->AsEO()->GetName() : std::wstring(L"<none>"));
  }
  return names;
}

// The device's item-ID provider, by which a draft is named.
Bo_ns::IItemIDProvider* DraftProviderOf(Bo_ns::IQRBClass* device) {
  auto* base = dynamic_cast<Mpd_ns::IBaseDevice*>(device);
  Bo_ns::IItemIDProviding* providing = base ? base->AsItemIDProviding() : nullptr;
  return providing ? providing->GetItemIDProvider() : nullptr;
}


// The object a reference value names: its own provider's, or that of the candidate provider
// of its number (a reference, or a parameter's text).
Bo_ns::IQRBClass* NamedBy(Bo_ns::IQRBClass* value, const std::vector<Bo_ns::IItemIDProvider*>& candidates) {
  std::wstring number;
  if (auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(value)) {
    if (Bo_ns::IItemIDProvider* provider = reference->GetProvider(nullptr)) return provider->AsClass();
    if (reference->IsSet()) number = std::to_wstring(reference->GetID());
  } else if (auto* text = dynamic_cast<Bo_ns::IBlockValue*>(value)) {
    // An action parameter carries the number as its text.
    number = text->GetAsText(false);
  }
  for (Bo_ns::IItemIDProvider* provider : candidates)
    if (provider && !number.empty() && std::to_wstring(provider->GetID()) == number) return provider->AsClass();
  return nullptr;
}

Bo_ns::IQRBPropertyManager* HelperOf(TCloneStartFrm& dialog) {
  return dynamic_cast<Bo_ns::IQRBPropertyManager*>(dialog.GetConfigHelper());
}

// The editor control below the caption in the dialog's editors.
template <typename T>
T* CloneEditorControl(TCloneStartFrm& dialog, const QString& caption) {
  QScrollArea* host = dialog.Editors() ? dialog.Editors()->GetHostFrame() : nullptr;
  if (!host || !host->widget()) return nullptr;
  for (T* control : host->widget()->template findChildren<T*>()) {
    if (!control->isVisibleTo(host->widget()) || !control->parentWidget()) continue;
    for (QLabel* label : control->parentWidget()->template findChildren<QLabel*>(QStringLiteral("EditorLabel")))
      if (label->text() == caption) return control;
  }
  return nullptr;
}

// Runs the step on the dialog once it is the active modal window, then ends it with the
// button the step answers ("btnContinue" or "btnCancel").
void WhenCloneDialogShows(std::function<const char*(TCloneStartFrm&)> step, bool& reached) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, step, &reached] {
    auto* dialog = dynamic_cast<TCloneStartFrm*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (++*tries > 500) {
        ADD_FAILURE() << "no clone dialog";
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    reached = true;
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    const char* button = step(*dialog);
    auto* press = dialog->findChild<QPushButton*>(QLatin1String(button));
    if (!press) {
      ADD_FAILURE() << "no button " << button;
      dialog->reject();
      return;
    }
    QTest::mouseClick(press, Qt::LeftButton);
  });
  timer->start(10);
}

// Pumps until the condition holds or five seconds have passed; answers the condition.
bool PumpUntilClone(const std::function<bool()>& condition) {
  for (int i = 0; i < 500 && !condition(); ++i) QrbTest::Pump(10);
  return condition();
}

void ChooseClone(Mixplan::TTreeFrm& frame) {
  frame.UpdateActionStates();
  QAction* clone = nullptr;
  for (QAction* action : frame.PopupMenuTree()->actions())
    if (action->objectName() == QLatin1String("Clone")) clone = action;
  ASSERT_NE(clone, nullptr);
  ASSERT_TRUE(clone->isEnabled());
  clone->trigger();
  QrbTest::Pump();
}

TEST(MixplanCloneStart, ClonesOfTheChosenDraftAreOneUndoStepAndSurviveASaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = folders.File("clones.qp9").wstring();
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 3, 2));
    frame->Refresh();
    form.resize(1000, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Mixplan::TProjectNavModel& model = *frame->Model();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 3);
    const std::wstring first = model.ObjectOf(QrbTest::TreeDeviceIndex(model, 0))->AsEO()->GetName();
    const std::wstring second = model.ObjectOf(QrbTest::TreeDeviceIndex(model, 1))->AsEO()->GetName();
    // A device's draft object, asked afresh: an undo may give the devices new parts.
    auto providerOf = [&](int device) {
      return DraftProviderOf(dynamic_cast<Bo_ns::IQRBClass*>(
          model.ObjectOf(QrbTest::TreeDeviceIndex(model, device))->AsEO()));
    };
    auto draftOf = [&](int device) {
      Bo_ns::IItemIDProvider* provider = providerOf(device);
      return provider ? provider->AsClass() : nullptr;
    };
    frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 0));
    QrbTest::Pump();
    QAction* undo = form.Action("ActnUndo");
    const QString undoBefore = undo->text();

    // Cancel: the dialog showed the selected device and 1 of at most 13 (16 less three), and
    // nothing is cloned; the dialog is gone with the action.
    bool reached = false;
    WhenCloneDialogShows(
        [&](TCloneStartFrm& dialog) {
          EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add cloned devices"));
          EXPECT_EQ(dialog.size(), QSize(385, 393));
          Bo_ns::IQRBPropertyManager* helper = HelperOf(dialog);
          EXPECT_NE(helper, nullptr);
          if (!helper) return "btnCancel";
          EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), 1u);
          EXPECT_EQ(NamedBy(helper->GetPropertyObject(L"Draft", true), {providerOf(0), providerOf(1)}), draftOf(0));
          EXPECT_NE(draftOf(0), nullptr);
          auto* number = CloneEditorControl<QLineEdit>(dialog, QStringLiteral("Number of devices"));
          auto* drafts = CloneEditorControl<QComboBox>(dialog, QStringLiteral("Draft device"));
          EXPECT_TRUE(number && drafts) << "the two editors of the dialog";
          if (number) {
            EXPECT_EQ(number->text(), QStringLiteral("1"));
          }
          if (drafts) {
            EXPECT_EQ(drafts->currentText().toStdWString(), first);
          }
          EXPECT_TRUE(dialog.grab().toImage().save(
              QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-clone-start.png")));
          return "btnCancel";
        },
        reached);
    ChooseClone(*frame);
    EXPECT_TRUE(reached);
    EXPECT_EQ(CloneCount(form), 0u);
    EXPECT_EQ(frame->CloneStart(), nullptr);
    EXPECT_EQ(undo->text(), undoBefore) << "a cancelled clone leaves no step";

    // The number's range: 1 to 13 accepted as typed, 14 and 0 not.
    reached = false;
    WhenCloneDialogShows(
        [&](TCloneStartFrm& dialog) {
          Bo_ns::IQRBPropertyManager* helper = HelperOf(dialog);
          auto* number = CloneEditorControl<QLineEdit>(dialog, QStringLiteral("Number of devices"));
          EXPECT_TRUE(helper && number);
          if (!helper || !number) return "btnCancel";
          struct Row {
            const char* typed;
            std::uint32_t held;
          };
          for (const Row& row : {Row{"13", 13}, Row{"14", 13}, Row{"1", 1}, Row{"0", 1}, Row{"7", 7}}) {
            number->setFocus();
            number->selectAll();
            QTest::keyClicks(number, row.typed);
            QTest::keyClick(number, Qt::Key_Return);
            QrbTest::Pump();
            EXPECT_EQ(helper->GetPropertyUInt32(L"NumberOfDevices", true), row.held) << row.typed;
          }
          return "btnCancel";
        },
        reached);
    ChooseClone(*frame);
    EXPECT_TRUE(reached);
    EXPECT_EQ(CloneCount(form), 0u);

    // Continue with 3: three clones of the selected device, one undo step that marks the
    // project; Ctrl+Z takes all three back.
    reached = false;
    WhenCloneDialogShows(
        [&](TCloneStartFrm& dialog) {
          auto* number = CloneEditorControl<QLineEdit>(dialog, QStringLiteral("Number of devices"));
          EXPECT_NE(number, nullptr);
          if (!number) return "btnCancel";
          number->setFocus();
          number->selectAll();
          QTest::keyClicks(number, "3");
          QTest::keyClick(number, Qt::Key_Return);
          QrbTest::Pump();
          EXPECT_EQ(HelperOf(dialog)->GetPropertyUInt32(L"NumberOfDevices", true), 3u);
          return "btnContinue";
        },
        reached);
    ChooseClone(*frame);
    EXPECT_TRUE(reached);
    EXPECT_EQ(CloneCount(form), 3u);
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 6) << "the clones stand in the tree";
    EXPECT_EQ(DraftNames(form), std::vector<std::wstring>(3, first));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_EQ(frame->CloneStart(), nullptr);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-cloned.png")));
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(CloneCount(form), 0u) << "one Ctrl+Z takes all three clones back";
    EXPECT_EQ(undo->text(), undoBefore);

    // Another draft chosen in the combo box is the one cloned; saved and opened again.
    reached = false;
    WhenCloneDialogShows(
        [&](TCloneStartFrm& dialog) {
          auto* number = CloneEditorControl<QLineEdit>(dialog, QStringLiteral("Number of devices"));
          auto* drafts = CloneEditorControl<QComboBox>(dialog, QStringLiteral("Draft device"));
          EXPECT_TRUE(number && drafts);
          if (!number || !drafts) return "btnCancel";
          number->setFocus();
          number->selectAll();
          QTest::keyClicks(number, "2");
          QTest::keyClick(number, Qt::Key_Return);
          const int at = drafts->findText(QString::fromStdWString(second));
          EXPECT_GE(at, 0);
          drafts->setCurrentIndex(at);
          emit drafts->activated(at);
          QrbTest::Pump();
          // The action's parameters as the dialog hands them over.
          Qrbobjedit::TQRBEditCtrlDragObject parameters(nullptr, nullptr);
          dialog.GetCloneParams(&parameters);
          EXPECT_EQ(parameters.GetParamUInt(L"NumberOfDevices"), 2u);
          EXPECT_EQ(NamedBy(parameters.GetParamObj(L"Draft"), {providerOf(0), providerOf(1)}), draftOf(1));
          return "btnContinue";
        },
        reached);
    ChooseClone(*frame);
    EXPECT_TRUE(reached);
    EXPECT_EQ(DraftNames(form), std::vector<std::wstring>(2, second));

    // Each command as a user gives it: once its menu entry is enabled again.
    auto command = [&](const char* name) {
      EXPECT_TRUE(PumpUntilClone([&] { return form.Action(name)->isEnabled(); })) << name;
      form.Action(name)->trigger();
    };
    dialogs.names.push_back(file);
    command("FileSaveAs");
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(file));
    command("FileNew");
    EXPECT_TRUE(PumpUntilClone([&] { return CloneCount(form) == 0; }));
    dialogs.names.push_back(file);
    command("FileOpen");
    EXPECT_TRUE(PumpUntilClone([&] { return CloneCount(form) == 2; }));
    EXPECT_EQ(DraftNames(form), std::vector<std::wstring>(2, second));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
