// The console frame's "Module Options" in the running program, on the sample device's console:
// the panels each module shows by its part, mixer and device, their fills from the module and
// its mixer, the edits through the console-unit controller (one undo step each), the bus label
// question, the controller unit, the TFT assistant's popup, and a ticked option kept through
// save and reopen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Mixplan/ConsoleNetFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/PanelOptionsFrameNet.h"
#include "Mixplan/PopupFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/Sanitizers.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TConsoleNetFrm;
using Mixplan::TMPMainForm;
using Mixplan::TPanelOptionsFrmNet;

// The module's two arguments to InsertSampleUnit in POProject. The second one is also its unit ID,
// by which the first test later finds it with GetIOUnit and selects it in the drawing.
constexpr std::uint32_t kPOCentralTA = 2203;
constexpr std::uint16_t kPOCentralTAUnit = 25;

// Polls the condition for at most 250 rounds of Pump(20) and returns its state at the end. The
// condition runs many times and once more for the result, so it must be repeatable and free of
// side effects. A timeout is reported only through the return value; a caller that ignores it has
// to check the outcome itself.
template <class F>
bool POWait(F condition) {
  // The condition is tested before each pump, so one that already holds costs no waiting.
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

// Finds the sample device by its desk: the first device ID from 0 to 255 whose device has an IO
// unit 20. The lookup starts afresh from the active project on every call, so the tests can call
// it again after a deletion or an undo instead of keeping old pointers.
Mpd_ns::IBaseDevice* PODevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  // The project is part of the loop condition, so without an active project the loop is skipped
  // and the result is null.
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

// Walks from the desk over its console to the virtual mixer and returns the mixer's properties,
// null when the desk has no console or no mixer. The device itself is not checked, so the sample
// project must be open before this is called.
Bo_ns::IQRBPropertyManager* POMixer(TMPMainForm& form) {
  Mpd_ns::IConsoleNet* console = PODevice(form)->GetIOUnit(20)->GetConsoleNet();
  Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
  return mixer ? mixer->AsPM() : nullptr;
}

// The sample device with the frame's first two slots holding a Fader-4 and the Central-T, the
// console in mixer 0; the second Fader-4 stays outside the console.
std::filesystem::path POProject(QrbTest::ProgramFolders& folders, const char* name) {
  // Runs the program once without a file to build and save the project; the tests then open that
  // file in a run of their own. An ASSERT inside the lambda leaves just the lambda, so the path is
  // returned even if building stopped halfway.
  const std::filesystem::path file = folders.File(name);
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* desk = device->GetIOUnit(20);
              // Units 21 and 23 go to parts 1 and 3 of the desk. Unit 22 stays unconnected, which
              // the table of the first test needs for its module without a mixer.
              ASSERT_TRUE(desk->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(desk->ConnectPart(3, device->GetIOUnit(23), 1, false));
              ASSERT_NE(QrbTest::InsertSampleUnit(device, kPOCentralTA, kPOCentralTAUnit, L"Hall assist"), nullptr);
              // The unit was inserted one statement earlier because GetIOUnit has to find it here
              // by its ID.
              ASSERT_TRUE(desk->ConnectPart(2, device->GetIOUnit(kPOCentralTAUnit), 1, false));
              // The mixer is assigned before the next statement asks the console for it.
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(desk)->SetMixer(0));
              auto* mixer = dynamic_cast<Mpd_ns::TVirtualMixer*>(desk->GetConsoleNet()->AsVirtualMixerChild()->GetVirtualMixer());
              ASSERT_NE(mixer, nullptr);
              ASSERT_NE(mixer->InsertFaders(8), nullptr);
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  return file;
}

// Shows the list of consoles that belongs to the desk's mixer and waits for a console frame to
// become active. Returns null if a link of the chain from device to console list is absent or the
// frame does not appear in time, so callers assert the result before using it.
TConsoleNetFrm* POShowConsoles(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = PODevice(form);
  if (!device) return nullptr;
  Mpd_ns::IConsoleNet* console = device->GetIOUnit(20)->GetConsoleNet();
  Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
  Mpd_ns::IMPRedirector* consoles = mixer ? mixer->GetConsoleNets() : nullptr;
  if (!consoles) return nullptr;
  form.ShowFrame(consoles->AsBO());
  POWait([&] { return dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame()) != nullptr; });
  return dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame());
}

// Selects the module in the drawing and waits for its options.
TPanelOptionsFrmNet* POSelect(TConsoleNetFrm& frame, std::uint16_t unit) {
  // Selecting in the drawing does not hand the unit to the panel directly; the wait below pumps
  // events until the panel is visible and its unit carries the requested ID.
  EXPECT_TRUE(frame.SelectItem(unit, 0, 1)) << unit;
  TPanelOptionsFrmNet* options = frame.ModuleOptionsSubFrame();
  // A timeout is not reported here. The panel is returned whatever it shows, and may be null, so a
  // test that depends on the module compares GetUnit itself.
  POWait([&] { return options && options->isVisible() && options->GetUnit() && options->GetUnit()->AsMPO()->AsBO()->GetID() == unit; });
  return options;
}

// Gives the expected names the type that the panel name lists are compared with. Inside the call's
// parentheses the commas of the braced list do not split the arguments of EXPECT_EQ.
std::vector<std::wstring> POList(std::initializer_list<const wchar_t*> names) {
  return std::vector<std::wstring>(names.begin(), names.end());
}

// Records the parameters of the console-unit controller's actions as they begin.
struct POActions {
  explicit POActions(Qrbobjedit::TEditControllerConsoleUnit& controller) : controller_(controller) {
    // The handler found here is kept, so that it can still be called after each recording and be
    // put back at the end.
    previous_ = controller.OnNotifyActionState;
    // The lambda holds the address of this object, so the recorder must stay where it was built
    // for as long as the handler is installed; a copy would not receive anything.
    controller.OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase* a, Qrbobjedit::TQRBEditControllerBase* b,
                                            std::uint32_t id, std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject* p) {
      // Just the beginning of an action is recorded, and just when it brings its parameter object,
      // so one action does not appear again for its later states.
      if (state == Qrbobjedit::eatActionBegin && p) {
        seen.push_back(id);
        // The maps are overwritten by each action and hold the values of the latest one, while
        // seen keeps the IDs of all recorded actions in order. A test therefore reads the maps
        // right after the edit it is interested in.
        strings[L"EncBusName"] = p->GetParamStr(L"EncBusName");
        numbers[L"EncBusID"] = p->GetParamUInt(L"EncBusID");
        numbers[L"PortNew"] = p->GetParamUInt(L"PortNew");
        numbers[L"ControllerID"] = p->GetParamUInt(L"ControllerID");
        // Tells a ControllerID that was sent as 0 from one that was not sent, which the number
        // alone does not show.
        hasController = p->GetParamData(L"ControllerID").GetType() != 0;
      }
      // The earlier handler still gets every notification, recorded or not, so watching the
      // controller does not cut off whoever listened before.
      if (previous_) previous_(a, b, id, state, p);
    };
  }
  // Puts the earlier handler back before the recorder goes away; otherwise the controller would
  // call a lambda whose object is gone. This assumes that nobody installed another handler in
  // between, as that one would be replaced too.
  ~POActions() { controller_.OnNotifyActionState = previous_; }
  // Held by reference and used in the destructor, so the controller must outlive the recorder.
  Qrbobjedit::TEditControllerConsoleUnit& controller_;
  decltype(controller_.OnNotifyActionState) previous_;
  std::vector<std::uint32_t> seen;
  std::map<std::wstring, std::wstring> strings;
  std::map<std::wstring, std::uint32_t> numbers;
  bool hasController = false;
};

// One program run covers all sections, and later ones build on what earlier ones left in the
// project. The table hands units straight to SetUnit to test the choice of panels alone; the
// sections after it select the module in the drawing first.
TEST(PanelOptionsFrmNet, ThePanelsOfEachModuleComeFromItsPartItsMixerAndItsDevice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = POProject(folders, "panel-options-table.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              TConsoleNetFrm* frame = POShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              TPanelOptionsFrmNet* options = frame->ModuleOptionsSubFrame();
              ASSERT_NE(options, nullptr);
              // The twenty panels in the form's order; the captions as the form spells them.
              EXPECT_EQ(options->RegisteredPanelNames(),
                        POList({L"OP_Common", L"OP_Description", L"OP_Location", L"OP_Mode", L"OP_FaderInvert",
                                L"OP_FaderZeroTop", L"OP_FaderSpeed", L"OP_NoMixer", L"OP_NoPanel", L"OP_NoOptions",
                                L"OP_MuteCondition", L"OP_EncoderBus", L"OP_DefaultView", L"OP_TFTGroup", L"OP_Props",
                                L"OP_ControllerConnect", L"OP_XMLOpt", L"OP_ModID", L"OP_AccessGroup_RO",
                                L"OP_FaderOffset"}));
              EXPECT_EQ(options->GroupBox1->title(), QStringLiteral("Module Options"));
              EXPECT_EQ(options->Description->maxLength(), 16);
              EXPECT_EQ(options->DefaultFaderViewNotice->text(), QStringLiteral("(Depends on Fader Channel)"));
              // Returns the text of the first label inside the named panel, or an empty string if
              // the panel or label is absent, which then fails the comparison. findChild ignores
              // visibility, so texts of hidden panels can be checked too, such as OP_NoMixer,
              // which no row of the table shows.
              auto shownText = [&](const char* panel) {
                QWidget* widget = options->findChild<QWidget*>(QString::fromUtf8(panel));
                QLabel* label = widget ? widget->findChild<QLabel*>() : nullptr;
                return label ? label->text() : QString();
              };
              EXPECT_EQ(shownText("OP_NoMixer"),
                        QStringLiteral("Unit options can be changed after assigning the unit to a virtual mixer"));
              EXPECT_EQ(shownText("OP_NoOptions"), QStringLiteral("This unit has no options"));

              Mpd_ns::IBaseDevice* device = PODevice(form);
              // Each row sets the wizard mark and the unit, then compares names and order of the
              // shown panels. Unit 21 appears twice: as an ordinary module it shows seven panels,
              // on a wizard's device just OP_Common and OP_Props.
              const struct {
                const char* what;
                std::uint16_t unit;  // 0: no module
                bool wizard;
                std::vector<std::wstring> shown;
              } cases[] = {
                  {"a Fader-4 of the mixer", 21, false,
                   POList({L"OP_Common", L"OP_EncoderBus", L"OP_FaderInvert", L"OP_FaderSpeed", L"OP_Location",
                           L"OP_XMLOpt", L"OP_Props"})},
                  {"the central module", 23, false,
                   POList({L"OP_Common", L"OP_TFTGroup", L"OP_DefaultView", L"OP_Location"})},
                  {"a module without mixer", 22, false, POList({L"OP_NoOptions"})},
                  {"a Fader-4 of a wizard's device", 21, true, POList({L"OP_Common", L"OP_Props"})},
                  {"no module", 0, false, POList({L"OP_NoPanel"})},
              };
              for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                // Written before SetUnit, since that call is what makes the panel choose its parts
                // anew in this loop.
                device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizType", c.wizard ? 1 : 0);
                options->SetUnit(c.unit ? device->GetIOUnit(c.unit) : nullptr);
                EXPECT_EQ(options->ShownPanelNames(), c.shown);
              }
              // The last row already leaves 0 here; setting it again keeps the sections below
              // independent of the order of the rows. With the mark set, the fader's bus, invert
              // and speed panels would be hidden.
              device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizType", 0);
              EXPECT_EQ(shownText("OP_NoPanel"), QStringLiteral("Please select a unit"));
              // The three results side by side: 2 for the Fader-4, 1 for the central module and 0
              // for the desk that holds them.
              EXPECT_EQ(Mixplan::PanelOptionsConsoleKind(device->GetIOUnit(21)), 2u);
              EXPECT_EQ(Mixplan::PanelOptionsConsoleKind(device->GetIOUnit(23)), 1u);
              EXPECT_EQ(Mixplan::PanelOptionsConsoleKind(device->GetIOUnit(20)), 0u);

              // The Fader-4 as the user reaches it: a click on it in the drawing.
              options = POSelect(*frame, 21);
              ASSERT_EQ(options->GetUnit(), device->GetIOUnit(21));
              // The unit ID is filled up with zeros to three digits, so 21 reads 021.
              EXPECT_EQ(options->UnitModID->text(), QStringLiteral("021"));
              EXPECT_FALSE(options->ModuleType->text().isEmpty());
              EXPECT_TRUE(options->ModuleID->text().startsWith(QStringLiteral("#F"))) << options->ModuleID->text().toStdString();
              // Four strips of 16 encoder buses: buses 0 to 12.
              EXPECT_EQ(options->CBEncoderBus->count(), 13);
              // The bus number travels as item data. 12 is the last possible start, because four
              // strips from there take buses 12, 13, 14 and 15.
              EXPECT_EQ(options->CBEncoderBus->itemData(12).toInt(), 12);
              // No bus has been chosen yet, so there is neither a range to show nor a label to
              // rename; both change once bus 4 is selected below.
              EXPECT_TRUE(options->LblEncBusRange->text().isEmpty());
              EXPECT_FALSE(options->BtnRenameEncBus->isEnabled());
              // The invert box follows the mixer and is open only while the mixer has no back press.
              Bo_ns::IQRBPropertyManager* mixer = POMixer(form);
              ASSERT_NE(mixer, nullptr);
              // The order matters for what follows: the loop ends with 0, which leaves the invert
              // box open.
              for (const std::uint8_t backPress : {1, 0}) {
                mixer->SetPropertyUInt8(L"EnableBackPress", backPress);
                // The property was written to the mixer directly, past the controller, so the same
                // unit is set again to refill the panel.
                options->SetUnit(device->GetIOUnit(21));
                EXPECT_EQ(options->InvertFader->isEnabled(), backPress == 0);
              }
              // Fader speed: 0 or 7, the position 1 for every speed above 0.
              Qrbobjedit::TEditControllerConsoleUnit& controller = *frame->ConsoleUnitController();
              // Position 1 must write 7 and position 0 must write 0. QSlider emits no valueChanged
              // when it already stands at the value, so the first 0 may do nothing; the closing 0
              // proves the way back from 7.
              for (const int position : {0, 1, 0}) {
                options->FaderSpeed->setValue(position);
                EXPECT_EQ(mixer->GetPropertyUInt8(L"FaderSpeed"), position * 7);
              }
              // 3 is a speed that neither slider position writes. It goes directly into the mixer,
              // and SetUnit then has to map it to a position.
              mixer->SetPropertyUInt8(L"FaderSpeed", 3);
              options->SetUnit(device->GetIOUnit(21));
              EXPECT_EQ(options->FaderSpeed->value(), 1);

              // The bus: chosen, then renamed with an empty text (the default label comes back).
              POActions actions(controller);
              options->CBEncoderBusSelect(4);
              EXPECT_EQ(device->GetIOUnit(21)->AsMPO()->AsPM()->GetPropertyUInt8(L"FaderEncoderBus"), 4);
              // The rename button is awaited as the sign that the panel has been refilled after
              // the edit, before the range text is read.
              POWait([&] { return options->BtnRenameEncBus->isEnabled(); });
              // Bus 4 plus three more: the four strips take buses 4 to 7.
              EXPECT_EQ(options->LblEncBusRange->text(), QStringLiteral("... (+3)"));
              // The answer is queued before the click, because the click handler asks for the text
              // and uses the reply before it returns.
              dialogs.inputs.push_back(L"Monitor bus");
              options->BtnRenameEncBusClick();
              EXPECT_EQ(device->GetEncoderBusText(4), L"Monitor bus");
              dialogs.inputs.push_back(L"");
              options->BtnRenameEncBusClick();
              ASSERT_FALSE(dialogs.inputsAsked.empty());
              // rfind with position 0 can match only at the start, so this is a test for a prefix.
              // Whatever the recorded question holds after the last bar is not compared.
              EXPECT_EQ(dialogs.inputsAsked.back().rfind(L"Enter new label or leave blank for default|Bus Label:|", 0), 0u);
              ASSERT_FALSE(actions.seen.empty());
              // The latest action is the second rename: it must name bus 4 and carry the empty
              // text as it was entered. The default label is put in place behind the controller,
              // not by the panel.
              EXPECT_EQ(actions.seen.back(), 118u);
              EXPECT_EQ(actions.numbers[L"EncBusID"], 4u);
              EXPECT_EQ(actions.strings[L"EncBusName"], L"");
              // The wording of the default label is left open; it is enough that the text given
              // before is gone.
              EXPECT_NE(device->GetEncoderBusText(4), L"Monitor bus");

              // The controller unit: "(none)" first; choosing it sends port 0 and controller 0.
              options->FillControllerUnits();
              ASSERT_GE(options->CtrlrSelectBox->count(), 1);
              EXPECT_EQ(options->CtrlrSelectBox->itemText(0), QStringLiteral("(none)"));
              options->CtrlrSelectBoxChange(0);
              ASSERT_FALSE(actions.seen.empty());
              EXPECT_EQ(actions.seen.back(), 117u);
              EXPECT_EQ(actions.numbers[L"PortNew"], 0u);
              // Checked together with the number below: the 0 must have been sent and not merely
              // be what a lookup without a parameter returns.
              EXPECT_TRUE(actions.hasController);
              EXPECT_EQ(actions.numbers[L"ControllerID"], 0u);

              // The TFT assistant of a central module, opened by the tool-window message: "TFT
              // Assistant" in a popup, closed with OK, and the message answered 1.
              Mpd_ns::IIOUnit* central = device->GetIOUnit(kPOCentralTAUnit);
              // The assistant is set up before the module is selected, so the panel is filled from
              // a module that already has one.
              if (!central->GetKeyCarrierAssistant()) central->InitKeyCarrier(1, 3);
              ASSERT_NE(central->GetKeyCarrierAssistant(), nullptr);
              options = POSelect(*frame, kPOCentralTAUnit);
              ASSERT_EQ(options->GetUnit(), central);
              QString caption;
              bool closed = false;
              // The timer must be started before the message is sent: the popup is modal, and
              // SendWindowMessage comes back only after it has closed. The callback runs in the
              // popup's own event loop, reads the title and presses the button there. If no popup
              // is active then, closed stays false and the expectation below fails.
              QTimer::singleShot(100, [&] {
                auto* popup = qobject_cast<Mixplan::TPopupFrm*>(QApplication::activeModalWidget());
                if (!popup) return;
                QrbTest::Pump();
                caption = popup->windowTitle();
                popup->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/panel-options-tft-assistant.png"));
                if (!popup->Buttons().empty()) {
                  popup->Buttons()[0]->click();
                  closed = true;
                }
              });
              Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
              ASSERT_NE(app, nullptr);
              EXPECT_EQ(Qrbapp::SendWindowMessage(app->GetHandle(), Mixplan::kMsgCreateToolWindow, 1, 0), 1);
              EXPECT_TRUE(closed);
              EXPECT_EQ(caption, QStringLiteral("TFT Assistant"));
            }),
            0);
}

// A panel freed while its host's controller lives: the controller's later updates never reach
// it (the address sanitizer sees every call into the freed panel).
TEST(PanelOptionsFrmNet, APanelFreedWhileItsControllerLivesIsNeverCalledAgain) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  const std::filesystem::path file = POProject(folders, "panel-options-freed.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              TConsoleNetFrm* frame = POShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Qrbobjedit::TEditControllerConsoleUnit* controller = frame->ConsoleUnitController();
              // A second panel beside the frame's own one, both attached to the same controller,
              // so the controller lives on and keeps sending updates after this panel is freed.
              auto* panel = Mixplan::CreateFrame<TPanelOptionsFrmNet>(frame);
              panel->SetController(controller);
              panel->SetUnit(PODevice(form)->GetIOUnit(21));
              EXPECT_EQ(panel->GetController(), controller);
              // Another controller takes the first one's place: the first one's updates go nowhere.
              panel->SetController(nullptr);
              // Attached again, so that the panel is connected to the controller at the moment it
              // is freed; detaching is then left to its destruction.
              panel->SetController(controller);
              Mixplan::FreeFrame(panel);
              // The two selections and the explicit UpdateGUI between them give the controller
              // reasons to notify its panels after one of them is gone.
              POSelect(*frame, 21);
              controller->UpdateGUI(true);
              POSelect(*frame, 23);
              // Lets updates that were queued run before the frame's own panel is checked for
              // still following the selection.
              QrbTest::Pump(50);
              EXPECT_EQ(frame->ModuleOptionsSubFrame()->GetUnit(), PODevice(form)->GetIOUnit(23));
            }),
            0);
}

// A module shown in the options and deleted from the console as the user deletes it (the Delete
// key, answered Yes): the panel is left with "Please select a unit", also when set up again;
// Ctrl+Z brings the module back and a click shows its options; deleted once more by the menu
// while shown, the panel is empty again.
TEST(PanelOptionsFrmNet, AModuleDeletedWhileShownLeavesThePanelEmptyAndComesBackByUndo) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = POProject(folders, "panel-options-deleted.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              // The window has to be active for setFocus to give the drawing the keyboard focus
              // and for key shortcuts such as Ctrl+Z to be matched.
              form.activateWindow();
              QApplication::setActiveWindow(&form);
              QrbTest::Pump();
              TConsoleNetFrm* frame = POShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              TPanelOptionsFrmNet* options = POSelect(*frame, 21);
              ASSERT_NE(options, nullptr);
              ASSERT_EQ(options->GetUnit(), PODevice(form)->GetIOUnit(21));
              // The lambda captures options by reference. After options is assigned again further
              // down, it tests the new panel without being rebuilt.
              const auto empty = [&] {
                return options->GetUnit() == nullptr && options->ShownPanelNames() == POList({L"OP_NoPanel"});
              };

              boxes.Clear();
              boxes.answers.push_back(Qrbinfo_ns::kAnswerYes);
              frame->Painter()->setFocus();
              QTest::keyClick(frame->Painter(), Qt::Key_Delete);
              // The unit is looked up by ID each time; a pointer kept from before the deletion
              // could not tell whether the module is still in the device.
              ASSERT_TRUE(POWait([&] { return PODevice(form)->GetIOUnit(21) == nullptr; })) << "deleted";
              EXPECT_TRUE(POWait(empty));
              // Setting the panel up again must not bring back the deleted module.
              options->InitFrame();
              EXPECT_TRUE(empty()) << "set up again";
              form.window()->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/panel-options-deleted.png"));

              frame->Painter()->setFocus();
              QTest::keyClick(frame->Painter(), Qt::Key_Z, Qt::ControlModifier);
              ASSERT_TRUE(POWait([&] { return PODevice(form)->GetIOUnit(21) != nullptr; })) << "Ctrl+Z";
              // Frame and panel are fetched again after the undo instead of being reused from
              // before the deletion.
              frame = POShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              options = POSelect(*frame, 21);
              ASSERT_EQ(options->GetUnit(), PODevice(form)->GetIOUnit(21));
              // Has to hold before front() is read below, which is undefined on an empty vector.
              ASSERT_FALSE(options->ShownPanelNames().empty());
              EXPECT_EQ(options->ShownPanelNames().front(), L"OP_Common");

              boxes.Clear();
              // Brings the enabled states of the unit actions up to date. A disabled QAction
              // ignores trigger(), so without the check below a wrong state would show only as a
              // wait that runs out.
              frame->UnitBinder()->Update();
              ASSERT_TRUE(frame->Delete2->isEnabled());
              frame->Delete2->trigger();
              ASSERT_TRUE(POWait([&] { return PODevice(form)->GetIOUnit(21) == nullptr; })) << "deleted by the menu";
              options = frame->ModuleOptionsSubFrame();
              EXPECT_TRUE(POWait(empty));
              options->InitFrame();
              // Both fills are called directly while no module is set; they have to cope with that
              // and leave the panel as empty as before.
              options->FillEncoderBuses(0);
              options->FillControllerUnits();
              EXPECT_TRUE(empty());
              frame->Painter()->setFocus();
              QTest::keyClick(frame->Painter(), Qt::Key_Z, Qt::ControlModifier);
              EXPECT_TRUE(POWait([&] { return PODevice(form)->GetIOUnit(21) != nullptr; })) << "Ctrl+Z again";
            }),
            0);
}

// The whole path of a user: the console row, a Fader-4 in the drawing, "Invert fader scale"
// ticked (one undo step, the project modified), Ctrl+Z; the fader speed set fast; saved,
// reopened, the speed kept.
TEST(PanelOptionsFrmNet, AFaderModulesOptionsAreTickedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = POProject(folders, "panel-options-path.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              form.activateWindow();
              QrbTest::Pump();
              TConsoleNetFrm* frame = POShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              TPanelOptionsFrmNet* options = POSelect(*frame, 21);
              ASSERT_NE(options, nullptr);
              ASSERT_TRUE(options->isVisible());
              ASSERT_TRUE(options->InvertFader->isVisible());
              Bo_ns::IQRBPropertyManager* mixer = POMixer(form);
              // The start value is asserted because the click toggles: only from 0 does it lead to
              // the 1 expected below.
              ASSERT_EQ(mixer->GetPropertyUInt8(L"InvertFader"), 0);
              // The click is placed near the left edge at half height, on the box itself. A check
              // box wider than its caption does not react to clicks in the empty space beside the
              // text.
              QTest::mouseClick(options->InvertFader, Qt::LeftButton, Qt::NoModifier,
                                QPoint(8, options->InvertFader->height() / 2));
              EXPECT_TRUE(POWait([&] { return mixer->GetPropertyUInt8(L"InvertFader") == 1; }));
              // Just the start of the action's text is compared; it shows that an undo step
              // exists, whatever its name.
              EXPECT_TRUE(POWait([&] { return form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")); }))
                  << form.Action("ActnUndo")->text().toStdString();
              EXPECT_TRUE(POWait([&] { return form.StatusPanelText(1) == QStringLiteral("Project modified"); }));
              form.window()->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/panel-options-fader.png"));
              QApplication::setActiveWindow(&form);
              // The click left the check box as the last control used, so the focus goes to the
              // drawing before the key is sent there.
              frame->Painter()->setFocus();
              QrbTest::Pump();
              QTest::keyClick(frame->Painter(), Qt::Key_Z, Qt::ControlModifier);
              EXPECT_TRUE(POWait([&] { return mixer->GetPropertyUInt8(L"InvertFader") == 0; }));
              // The mixer and the panel are awaited separately: the value returns first, and the
              // box must then follow it through the panel's refresh.
              EXPECT_TRUE(POWait([&] { return !options->InvertFader->isChecked(); }));
              // The fader speed to fast.
              options = POSelect(*frame, 21);
              ASSERT_TRUE(options->FaderSpeed->isVisible());
              options->FaderSpeed->setFocus();
              // End moves a slider to its maximum, here position 1, which is stored as speed 7.
              QTest::keyClick(options->FaderSpeed, Qt::Key_End);
              EXPECT_TRUE(POWait([&] { return mixer->GetPropertyUInt8(L"FaderSpeed") == 7; }));
              // Saved over the file that was opened. The invert option is back at 0 by now, so the
              // next run must find it unticked and the speed at 7.
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              // Read from the mixer before the console frame is opened, so the 7 comes from the
              // file and not from a panel's edit.
              EXPECT_EQ(POMixer(form)->GetPropertyUInt8(L"FaderSpeed"), 7);
              TConsoleNetFrm* frame = POShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              TPanelOptionsFrmNet* options = POSelect(*frame, 21);
              ASSERT_NE(options, nullptr);
              // The stored 7 is shown as position 1 again, which closes the circle from slider to
              // file and back.
              EXPECT_EQ(options->FaderSpeed->value(), 1);
              EXPECT_FALSE(options->InvertFader->isChecked());
            }),
            0);
}

}  // namespace
