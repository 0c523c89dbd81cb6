// The generic pages frame in the running program, over three fader channels of a sample device
// with the property-manager vector controller: three tabs, the second tab's editors show the second
// channel, a "Long label" typed and not confirmed goes into the first channel's long label (its
// name stays) when the second tab is chosen, as one undo step; the popup's caption is the given
// text and OK is enabled; Ctrl+Z takes the edit back; made again, it stays through a save and an open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QTimer>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/GenericPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/PopupFrm.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/XMLGUIFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"

namespace {

// The project is fetched anew on each call, so the helpers below keep working after the program
// has opened another project.
Mpd_ns::IMPProject* GPActiveProject(Mixplan::TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject();
}

// Null comes back when there is no project, when its first net device is of another type or when
// it has no audio. GPEditInPopup uses the result unchecked, so a device with audio has to be in
// the project before it runs.
Bo_ns::IBOBaseVector* GPFaderChannels(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = GPActiveProject(form);
  auto* device =
      project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device && device->GetAudio() ? device->GetAudio()->GetFaderChs() : nullptr;
}

std::wstring GPName(Mixplan::TMPMainForm& form, std::int32_t index) {
  Bo_ns::IBOBaseVector* channels = GPFaderChannels(form);
  auto* channel = channels ? dynamic_cast<Mpd_ns::IMPObject*>(channels->GetByIndex(index)) : nullptr;
  return channel ? channel->AsEO()->GetName() : L"<none>";
}

// The channel's "Long label": what the page's text field writes.
std::wstring GPLongLabel(Mixplan::TMPMainForm& form, std::int32_t index) {
  Bo_ns::IBOBaseVector* channels = GPFaderChannels(form);
  auto* channel = channels ? dynamic_cast<Mpd_ns::IMPObject*>(channels->GetByIndex(index)) : nullptr;
  return channel ? channel->AsPM()->GetPropertyText(L"FaderLabelLong", nullptr, L"") : L"<none>";
}

// A widget counts as visible only when all its parents are shown too, so editors on hidden pages
// are passed over, and before the popup opens the result is null.
QLineEdit* GPVisibleEdit(QWidget* frame) {
  for (QLineEdit* edit : frame->findChildren<QLineEdit*>())
    if (edit->isVisible()) return edit;
  return nullptr;
}

// Holds what was seen while the popup was open. The defaults stay when a step could not be
// reached, so the test's checks fail on them.
struct GPShown {
  int tabs = 0;
  QString caption;
  bool okEnabled = false;
  std::wstring firstAfterTab;
  std::wstring secondPageText;
  std::size_t stepsAdded = 0;
  bool edited = false;
  bool tabsFocusedAfterClick = false;
};

// Shows the pages over the channels modally; types the text into the first page's label without
// confirming it, chooses the second tab with the mouse, then OK.
GPShown GPEditInPopup(Mixplan::TMPMainForm& form, const QString& text) {
  GPShown shown;
  auto* pages = new Mixplan::TGenericPagesFrame(&form, L"Fader channels", Qrbobjedit::kCtrlTypePropManVec);
  pages->AfterConstruction();
  pages->hide();
  Qrbobjedit::TQRBEditControllerBase* controller = pages->GetController();
  if (!controller) {
    Mixplan::FreeFrame(pages);
    return shown;
  }
  // The controller and the step count use the same undo manager, the project's own, so an edit
  // made on a page can be counted here and taken back later from the main window.
  Bo_ns::IUndoManager* undo = GPActiveProject(form)->GetUndoManager();
  controller->SetUndoManager(undo);
  controller->SetContext(GPFaderChannels(form)->GetBlockObject(), true, nullptr);
  controller->SelectByIndex(0);
  controller->UpdateGUI(true);
  // The step count is read through the concrete class. With another implementation the cast gives
  // null and stepsAdded stays 0.
  auto* stepsOf = dynamic_cast<Bo_ns::TUndoManager*>(undo);
  const std::size_t steps = stepsOf ? stepsOf->GetStepCount() : 0;
  // ShowPopup blocks until the popup closes, so the work on it is queued beforehand and runs
  // inside the popup's own event loop. The references the lambda captures stay valid because this
  // function is still waiting in ShowPopup.
  QTimer::singleShot(100, [&] {
    auto* popup = qobject_cast<Mixplan::TPopupFrm*>(QApplication::activeModalWidget());
    if (!popup) return;
    // A widget has the keyboard focus only in the active window, and the hasFocus check below
    // depends on that.
    QApplication::setActiveWindow(popup);
    QrbTest::Pump();
    shown.tabs = pages->TabControl->count();
    shown.caption = popup->windowTitle();
    popup->UpdateActions();
    shown.okEnabled = !popup->Buttons().empty() && popup->Buttons()[0]->isEnabled();
    if (QLineEdit* edit = GPVisibleEdit(pages->PageFrame())) {
      edit->setFocus();
      // With the old label selected, typing replaces it instead of adding to it. No Return
      // follows, so the text is still unconfirmed when the tab is clicked.
      edit->selectAll();
      QTest::keyClicks(edit, text);
      shown.edited = true;
      QTest::mouseClick(pages->TabControl, Qt::LeftButton, Qt::NoModifier, pages->TabControl->tabRect(1).center());
      QrbTest::Pump();
      shown.tabsFocusedAfterClick = pages->TabControl->hasFocus();
      // Read while the popup is still open, which shows that the tab change wrote the label and
      // not the OK button.
      shown.firstAfterTab = GPLongLabel(form, 0);
      // The editor is looked up again, since the one typed into belonged to the first page.
      if (QLineEdit* second = GPVisibleEdit(pages->PageFrame())) shown.secondPageText = second->text().toStdWString();
    }
    shown.stepsAdded = stepsOf ? stepsOf->GetStepCount() - steps : 0;
    // The picture is taken before the click below, which ends the popup.
    popup->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/generic-pages-popup.png"));
    if (!popup->Buttons().empty()) popup->Buttons()[0]->click();
  });
  const int result = pages->ShowPopup(L"O", false);
  EXPECT_EQ(result, 1);
  // The queued lambda uses the pages, so they are freed only once ShowPopup has returned.
  Mixplan::FreeFrame(pages);
  QrbTest::Pump();
  return shown;
}

}  // namespace

TEST(GenericPagesFrame, ThreeFaderChannelsAsPagesEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("generic-pages.qp9").string());
  // An ASSERT inside the lambda leaves only the lambda. The program's exit code is checked
  // separately at the end.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IMPProject* project = GPActiveProject(form);
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_NE(device->GetAudio()->AddFaderCh(-1), nullptr);
    ASSERT_EQ(GPFaderChannels(form)->Size(), 3u);
    auto* second = dynamic_cast<Mpd_ns::IMPObject*>(GPFaderChannels(form)->GetByIndex(1));
    // Only the second channel gets a label of its own, so the text on the second tab cannot be
    // mistaken for the first channel's.
    ASSERT_EQ(second->AsPM()->SetPropertyText(L"FaderLabelLong", L"Second"), Bo_ns::PROP_SET_CHANGED);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The file name is queued before the action is triggered, because the dialog asks for it while
    // the trigger is running.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    const std::wstring before = GPLongLabel(form, 0);
    const std::wstring name = GPName(form, 0);

    GPShown shown = GPEditInPopup(form, QStringLiteral("Desk A"));
    EXPECT_EQ(shown.tabs, 3);
    EXPECT_EQ(shown.caption, QStringLiteral("Fader channels"));
    EXPECT_TRUE(shown.okEnabled);
    ASSERT_TRUE(shown.edited) << "the page shows the channel's label field";
    EXPECT_EQ(shown.firstAfterTab, L"Desk A") << "the typed label is written before the tab changes";
    EXPECT_TRUE(shown.tabsFocusedAfterClick) << "a click on a tab gives the tab bar the focus";
    EXPECT_EQ(shown.secondPageText, L"Second") << "the second tab shows the second channel";
    // "Desk A" is six key strokes, yet the history may grow by one step only.
    EXPECT_EQ(shown.stepsAdded, 1u);
    EXPECT_EQ(GPName(form, 0), name) << "the first channel keeps its name";
    EXPECT_EQ(GPName(form, 1), L"(CH 2)") << "the second channel keeps its name";
    EXPECT_EQ(GPLongLabel(form, 1), L"Second");
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));

    // The key has to reach the main window, and the tree takes the focus because a line edit would
    // treat Ctrl+Z as its own undo.
    QApplication::setActiveWindow(&form);
    form.TreeFrame()->Tree()->setFocus();
    QTest::keyClick(form.TreeFrame()->Tree(), Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(GPLongLabel(form, 0), before) << "Ctrl+Z takes the label back";

    // A text different from the first one proves that the value read after opening comes from this
    // second edit.
    shown = GPEditInPopup(form, QStringLiteral("Desk B"));
    EXPECT_EQ(shown.firstAfterTab, L"Desk B");
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project replaces the edited one first, so the label checked below must have been read
    // from the file. The project and device pointers taken above are not used from here on.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_NE(GPFaderChannels(form), nullptr);
    EXPECT_EQ(GPLongLabel(form, 0), L"Desk B") << "the label stays through a save and an open";
    EXPECT_EQ(GPLongLabel(form, 1), L"Second");
    EXPECT_EQ(GPName(form, 0), name);
    EXPECT_EQ(GPName(form, 1), L"(CH 2)");
  });
  EXPECT_EQ(exitCode, 0);
}
