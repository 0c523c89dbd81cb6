// The "Module Options" of the console frame as the user meets them in the running program, on
// the sample device with a console of two Fader-4 modules and two central modules: which option
// panels a module shows and in which order, what they are filled with, each edit as one undo step
// of the console-unit controller, the bus label question, the controller unit, what a panel
// without controller does, and the TFT assistant's popup. A ticked option and the fader speed
// are kept through save and reopen.
#include <QScrollArea>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Mixplan/ConsoleNetFrame.h"
#include "Mixplan/GenericPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/PanelOptionsFrameNet.h"
#include "Mixplan/PopupFrm.h"
#include "Mixplan/PropertyFrm.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/XMLGUIFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/Sanitizers.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

#if defined(QRB_ASAN) || defined(QRB_TSAN)
// Factor on the CPU time limit for setting up a module's panels. Sanitizer builds run the same
// code many times slower, so the limit of 30 ms becomes 300 ms there instead of failing on the
// instrumentation alone.
constexpr int kIpoSlow = 10;
#else
constexpr int kIpoSlow = 1;
#endif

namespace {

using Mixplan::TConsoleNetFrm;
using Mixplan::TMPMainForm;
using Mixplan::TPanelOptionsFrmNet;

// The unit IDs by which the tests look modules up in the device with GetIOUnit. The sample device
// brings the first four of them along, while kCentralTAUnit is given to a unit that IpoProject
// inserts, so that ID has to be free in the sample.
constexpr std::uint16_t kDesk = 20;      // the Frame-4 that carries the console
constexpr std::uint16_t kFaderIn = 21;   // a Fader-4 in the console's first slot
constexpr std::uint16_t kFaderOut = 22;  // a Fader-4 outside every console (no mixer)
constexpr std::uint16_t kCentral = 23;   // the Central in slot 3
// Not a unit ID like its neighbours: it goes to InsertSampleUnit ahead of the unit ID and is never
// passed to GetIOUnit.
constexpr std::uint32_t kCentralTA = 2203;
constexpr std::uint16_t kCentralTAUnit = 25;  // a Central-TA in slot 2

// The condition is tested before each of up to 250 calls of Pump(20), so one that already holds
// costs no waiting. It is called once more for the result, so it has to bear being evaluated
// repeatedly and must not change anything itself. A false result means that the rounds ran out.
template <class F>
bool IpoWait(F condition) {
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

using Names = std::vector<std::wstring>;

// The device's own ID is not assumed: IDs 0 to 255 are tried in the active project and the first
// device holding unit kDesk is taken. Without a project the loop does not run, and the result is
// null as it is when no device matches.
Mpd_ns::IBaseDevice* IpoDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(kDesk)) return device;
  return nullptr;
}

// The unit needs no null check here, because IpoDevice returns only devices that have kDesk. A
// desk that is no console gives null.
Mpd_ns::IConsoleNet* IpoConsole(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = IpoDevice(form);
  return device ? device->GetIOUnit(kDesk)->GetConsoleNet() : nullptr;
}

// The properties of the mixer that the console belongs to, or null if there is no device, console
// or mixer. The tests write to them directly to set up a state, and read them to see what an edit
// in the panel has stored.
Bo_ns::IQRBPropertyManager* IpoMixer(TMPMainForm& form) {
  Mpd_ns::IConsoleNet* console = IpoConsole(form);
  Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
  return mixer ? mixer->AsPM() : nullptr;
}

// The device and the module are looked up anew on each call, so a wait that calls this reads the
// module as it is at that moment and not through a pointer kept from before an edit or undo.
// Neither is checked for null: the project must be open and must contain the unit.
Bo_ns::IQRBPropertyManager* IpoUnitPM(TMPMainForm& form, std::uint16_t unit) {
  return IpoDevice(form)->GetIOUnit(unit)->AsMPO()->AsPM();
}

// The sample device: its frame carries a Fader-4, the Central-TA and the Central in slots 1 to 3
// and is the console of mixer 0 with eight faders; the second Fader-4 is mounted nowhere.
std::filesystem::path IpoProject(QrbTest::ProgramFolders& folders, const char* name) {
  // The project is built and saved in a program run of its own, so that the test proper opens it
  // from disk like a user's file and starts with an unmodified project. An ASSERT in the lambda
  // leaves only the lambda, so the path is returned even when the setup has failed; the failure is
  // still recorded.
  const std::filesystem::path file = folders.File(name);
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* desk = device->GetIOUnit(kDesk);
              ASSERT_TRUE(desk->ConnectPart(1, device->GetIOUnit(kFaderIn), 1, false));
              ASSERT_TRUE(desk->ConnectPart(3, device->GetIOUnit(kCentral), 1, false));
              // This unit is not part of the sample device, so it has to be inserted before slot 2
              // can be filled: the GetIOUnit call in the next line finds it only from here on.
              ASSERT_NE(QrbTest::InsertSampleUnit(device, kCentralTA, kCentralTAUnit, L"Hall assist"), nullptr);
              ASSERT_TRUE(desk->ConnectPart(2, device->GetIOUnit(kCentralTAUnit), 1, false));
              // Has to come before the mixer is fetched below: the console is tied to mixer 0
              // here, and the faders are then inserted into the mixer that the console reports.
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(desk)->SetMixer(0));
              auto* mixer = dynamic_cast<Mpd_ns::TVirtualMixer*>(desk->GetConsoleNet()->AsVirtualMixerChild()->GetVirtualMixer());
              ASSERT_NE(mixer, nullptr);
              ASSERT_NE(mixer->InsertFaders(8), nullptr);
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  return file;
}

// The fixed size gives the panels and the tree the same room in each run. The window is also made
// Qt's active window explicitly, because keyboard focus and shortcuts such as Ctrl+Z depend on an
// active window and the window system may not grant activateWindow.
void IpoStart(TMPMainForm& form) {
  form.resize(1400, 900);
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  QrbTest::Pump();
}

// The "Console" row below the mixer's row in the project tree, opened down to it and clicked as
// the user clicks it.
TConsoleNetFrm* IpoClickConsoleRow(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  QModelIndex row;
  // Depth-first search that ends at the first match and goes no deeper than six levels. The text
  // "Console" alone is not enough: the parent's text must start with "Mixer ", so a row of the
  // same name elsewhere in the tree is searched through but not taken.
  std::function<void(const QModelIndex&, int)> find = [&](const QModelIndex& parent, int depth) {
    for (int r = 0; r < view.model()->rowCount(parent) && depth < 6 && !row.isValid(); ++r) {
      const QModelIndex at = view.model()->index(r, 0, parent);
      if (view.model()->data(at, Qt::DisplayRole).toString() == QStringLiteral("Console") &&
          view.model()->data(parent, Qt::DisplayRole).toString().startsWith(QStringLiteral("Mixer ")))
        row = at;
      else
        find(at, depth + 1);
    }
  };
  // Expanding and searching are repeated up to eight times, so that rows which a branch receives
  // only after it has been opened are found in a later round. The search starts at the root each
  // time, since indexes from an earlier round may no longer be valid.
  for (int round = 0; round < 8 && !row.isValid(); ++round) {
    view.expandAll();
    QrbTest::Pump(20);
    find(QModelIndex(), 0);
  }
  if (!row.isValid()) {
    ADD_FAILURE() << "no \"Console\" row below a mixer in the project tree";
    return nullptr;
  }
  // The row must be scrolled into view first, since visualRect describes a place in the viewport
  // and a click outside the visible area would miss the row. For the same reason the click goes to
  // the viewport and not to the tree view itself.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  // The frame may change only some time after the click. If it never does, the cast below gives
  // null, which the callers test for.
  IpoWait([&] { return dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame()) != nullptr; });
  return dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame());
}

// The consoles of the mixer shown directly (the cases that are not about the tree).
TConsoleNetFrm* IpoShowConsoles(TMPMainForm& form) {
  // Goes from the console to its mixer and from there to the mixer's list of consoles, and shows
  // that list's frame without using the tree. It returns null if a link of this chain is missing
  // or if the console frame does not become the active one.
  Mpd_ns::IConsoleNet* console = IpoConsole(form);
  Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
  Mpd_ns::IMPRedirector* consoles = mixer ? mixer->GetConsoleNets() : nullptr;
  if (!consoles) return nullptr;
  form.ShowFrame(consoles->AsBO());
  IpoWait([&] { return dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame()) != nullptr; });
  return dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame());
}

// A module picked in the console's drawing; its options once they show it.
TPanelOptionsFrmNet* IpoSelect(TConsoleNetFrm& frame, std::uint16_t unit) {
  // The options frame belongs to the console frame and is reused for each module, so the wait
  // compares the ID of the unit it shows. The pointer is returned even if the wait ran out. If the
  // module is already shown the wait ends at once, which does not prove that the controls were
  // filled again; tests that need fresh values call SetUnit afterwards.
  EXPECT_TRUE(frame.SelectItem(unit, 0, 1)) << unit;
  TPanelOptionsFrmNet* options = frame.ModuleOptionsSubFrame();
  IpoWait([&] {
    return options && options->isVisible() && options->GetUnit() &&
           options->GetUnit()->AsMPO()->AsBO()->GetID() == unit;
  });
  return options;
}

// The registered panels that are visible, from the top of the scroll box down.
Names IpoVisiblePanels(TPanelOptionsFrmNet& options) {
  // Asks the widgets themselves, as a check independent of ShownPanelNames. isVisibleTo counts a
  // panel as shown when neither it nor a parent below the options frame is hidden, whatever the
  // state of the window around them.
  std::vector<std::pair<int, std::wstring>> shown;
  for (const std::wstring& name : options.RegisteredPanelNames()) {
    QWidget* panel = options.findChild<QWidget*>(QString::fromStdWString(name));
    if (panel && panel->isVisibleTo(&options)) shown.emplace_back(panel->y(), name);
  }
  // The vertical position decides the order. Panels at the same height keep the order in which
  // they were registered, so the result does not vary between runs.
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Names names;
  for (const auto& entry : shown) names.push_back(entry.second);
  return names;
}

// One string instead of a vector, so that a failed comparison prints readable names: OP_Common and
// OP_Props become "OP_Common,OP_Props". An empty list gives an empty string.
std::string IpoJoin(const Names& names) {
  std::string text;
  for (const std::wstring& name : names) text += (text.empty() ? "" : ",") + Platform::ToUtf8(name);
  return text;
}

// Takes the first label found below the named panel, also when the panel is hidden. A missing
// panel or label gives an empty text, so the comparison in the test fails instead of a null
// pointer being used.
QString IpoPanelLabel(TPanelOptionsFrmNet& options, const char* panel) {
  QWidget* widget = options.findChild<QWidget*>(QString::fromUtf8(panel));
  QLabel* label = widget ? widget->findChild<QLabel*>() : nullptr;
  return label ? label->text() : QString();
}

// The console-unit controller's actions as they begin, with their parameters.
struct IpoActions {
  // Puts itself in front of the handler that the controller already has. The handler holds this
  // object's address, so the recorder must stay where it was made and must not outlive the
  // controller, whose reference is used again in the destructor.
  explicit IpoActions(Qrbobjedit::TEditControllerConsoleUnit& controller) : controller_(controller) {
    previous_ = controller.OnNotifyActionState;
    controller.OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase* a, Qrbobjedit::TQRBEditControllerBase* b,
                                            std::uint32_t id, std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject* p) {
      // Only the beginning of an action that comes with parameters is recorded. What the tests
      // need is copied out at once, so it can be read after the action has ended and its
      // parameters are gone.
      if (state == Qrbobjedit::eatActionBegin && p) {
        Seen seen;
        seen.id = id;
        // The same names are read for whatever action begins, including names that the action does
        // not use. The maps therefore always have an entry for each name, and at() does not throw
        // in the tests.
        for (const wchar_t* name : {L"EncBusName", L"PropertyName"}) seen.texts[name] = p->GetParamStr(name);
        for (const wchar_t* name : {L"EncBusID", L"PortNew", L"PortCurrent", L"ControllerID", L"LogicIndex"})
          seen.numbers[name] = p->GetParamUInt(name);
        // Tells a parameter that was sent empty or as 0 from one that was not sent: type 0 counts
        // as not set. An empty EncBusName is a real request for the default label, and port 0 and
        // controller 0 are a real request too, so the values alone would not prove that they were
        // sent.
        seen.hasEncBusName = p->GetParamData(L"EncBusName").GetType() != 0;
        seen.hasControllerID = p->GetParamData(L"ControllerID").GetType() != 0;
        seen.hasPortNew = p->GetParamData(L"PortNew").GetType() != 0;
        begun.push_back(seen);
      }
      // The earlier handler is called for every state and not just for the recorded ones. Without
      // this the program would miss its own notifications while a test is listening.
      if (previous_) previous_(a, b, id, state, p);
    };
  }
  // Gives the controller its former handler back, so that it does not call into a recorder that no
  // longer exists.
  ~IpoActions() { controller_.OnNotifyActionState = previous_; }
  struct Seen {
    std::uint32_t id = 0;
    std::map<std::wstring, std::wstring> texts;
    std::map<std::wstring, std::uint32_t> numbers;
    bool hasEncBusName = false;
    bool hasControllerID = false;
    bool hasPortNew = false;
  };
  // Searches from the newest action back, so a repeated action gives its latest parameters. The
  // pointer leads into the vector and may become invalid with the next recorded action, so callers
  // have to ask again after each edit. It is null if no such action has begun.
  const Seen* Last(std::uint32_t id) const {
    for (auto it = begun.rbegin(); it != begun.rend(); ++it)
      if (it->id == id) return &*it;
    return nullptr;
  }
  Qrbobjedit::TEditControllerConsoleUnit& controller_;
  decltype(controller_.OnNotifyActionState) previous_;
  // In the order in which the actions began. A test can also compare its size before and after a
  // step to show that nothing was sent.
  std::vector<Seen> begun;
};

// Which panels each module shows: the part's own list, filtered by what its kind of console
// module allows (compared without case), by the wizard's list on a wizard's device, and the
// messages for no module, no mixer and nothing left. The panels stack in the list's order. The
// common panel carries the module's type, ID, fader ID and access group; a module that no longer
// exists counts as none; each selection sets its panels quickly.
TEST(IndependentPanelOptions, EachModuleShowsThePanelsItsPartItsMixerAndItsDeviceAllow) {
  // Has to live through the whole test, because the project file that the setup run saves is
  // placed in these folders and opened by the run below.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IpoProject(folders, "ipo-panels.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IpoStart(form);
              TConsoleNetFrm* frame = IpoShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              TPanelOptionsFrmNet* options = frame->ModuleOptionsSubFrame();
              ASSERT_NE(options, nullptr);
              Mpd_ns::IBaseDevice* device = IpoDevice(form);
              ASSERT_NE(device, nullptr);

              EXPECT_EQ(IpoPanelLabel(*options, "OP_NoPanel"), QStringLiteral("Please select a unit"));
              EXPECT_EQ(IpoPanelLabel(*options, "OP_NoOptions"), QStringLiteral("This unit has no options"));
              EXPECT_EQ(options->InvertFader->text(), QStringLiteral("Invert fader scale (affects whole mixer)"));
              EXPECT_EQ(options->ZeroDbAtTop->text(), QStringLiteral("0 dB at fader max position (affects whole mixer)"));

              // The order matters: the names are compared as one joined string with the reported
              // list and with the panels' positions on screen, so a panel in the wrong place fails
              // just as a missing one does.
              const Names faderList = {L"OP_Common", L"OP_EncoderBus", L"OP_FaderInvert", L"OP_FaderSpeed",
                                       L"OP_Location", L"OP_XMLOpt", L"OP_Props"};
              const Names centralList = {L"OP_Common", L"OP_TFTGroup", L"OP_DefaultView", L"OP_Location"};
              // The same units come back with another WizType to show the filter alone. The
              // Fader-4 goes from seven panels to OP_Common and OP_Props, and the central module
              // from four to OP_Common. The unit without mixer and the empty selection show their
              // message in both cases.
              const struct {
                const char* what;
                std::uint16_t unit;  // 0: no module
                std::uint8_t wizType;
                Names shown;
              } cases[] = {
                  {"a Fader-4 of the mixer", kFaderIn, 0, faderList},
                  {"the central module of the mixer", kCentral, 0, centralList},
                  {"the central module with the TFT assistant", kCentralTAUnit, 0, centralList},
                  {"a Fader-4 outside every console: no mixer, and the fader list has no OP_NOMIXER", kFaderOut, 0,
                   {L"OP_NoOptions"}},
                  {"the console's frame, a part without panel options", kDesk, 0, {L"OP_NoOptions"}},
                  {"a Fader-4 on a wizard's device", kFaderIn, 1, {L"OP_Common", L"OP_Props"}},
                  {"the central module on a wizard's device", kCentral, 1, {L"OP_Common"}},
                  {"a Fader-4 without mixer on a wizard's device", kFaderOut, 1, {L"OP_NoOptions"}},
                  {"no module", 0, 0, {L"OP_NoPanel"}},
                  {"no module on a wizard's device", 0, 1, {L"OP_NoPanel"}},
              };
              long long slowest = 0;
              for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                // The device's property has to be written before SetUnit, which is the call that
                // chooses the panels.
                device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizType", c.wizType);
                // Started after the property has been written, so that only SetUnit is measured.
                // The CPU time of this thread is used instead of elapsed time, so a busy machine
                // does not make the limit fail.
                const auto at = QrbTest::ThreadCpuClock::now();
                options->SetUnit(c.unit ? device->GetIOUnit(c.unit) : nullptr);
                slowest = std::max(slowest, QrbTest::CpuMsSince(at));
                // The layout has to place the panels before their vertical positions are read
                // below.
                QrbTest::Pump();
                EXPECT_EQ(IpoJoin(options->ShownPanelNames()), IpoJoin(c.shown));
                EXPECT_EQ(IpoJoin(IpoVisiblePanels(*options)), IpoJoin(c.shown)) << "stacked from the top";
              }
              // The last row leaves the device marked as a wizard's; the checks that follow need
              // the full set of panels again.
              device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizType", 0);
              EXPECT_LT(slowest, 30 * kIpoSlow) << "the slowest module's panels took " << slowest << " ms";

              // The common panel, for a Fader-4 picked in the drawing.
              options = IpoSelect(*frame, kFaderIn);
              ASSERT_EQ(options->GetUnit(), device->GetIOUnit(kFaderIn));
              Bo_ns::IQRBPropertyManager* fader = IpoUnitPM(form, kFaderIn);
              // The module's ID filled up with zeros to three digits: unit 21 reads "021".
              EXPECT_EQ(options->UnitModID->text(), QStringLiteral("021"));
              EXPECT_EQ(options->ModuleType->text().toStdWString(), fader->GetPropertyText(L"Type", nullptr, L""));
              EXPECT_FALSE(options->ModuleType->text().isEmpty());
              EXPECT_TRUE(options->ModuleType->isReadOnly());
              EXPECT_TRUE(options->ModuleID->isReadOnly());
              // Only the form is checked, a first and a last number with two dots between them:
              // "#F1..4" would match, while a single "#F1" would not. Which faders they are
              // depends on the mixer.
              EXPECT_TRUE(QRegularExpression(QStringLiteral("^#F(\\d+)\\.\\.(\\d+)$")).match(options->ModuleID->text()).hasMatch())
                  << "four faders: " << options->ModuleID->text().toStdString();
              EXPECT_EQ(options->TxtAccessGroupRO->text().toStdWString(), fader->GetPropertyText(L"AccessGroup", nullptr, L""));
              EXPECT_GT(options->cbAccessGroup->count(), 0) << "the access groups' choices";
              EXPECT_EQ(options->Description->maxLength(), 16);
              // A central module has no fader of its own: "OB" at the end.
              options = IpoSelect(*frame, kCentral);
              EXPECT_EQ(options->UnitModID->text(), QStringLiteral("023"));
              EXPECT_TRUE(options->ModuleID->text().endsWith(QStringLiteral("OB"))) << options->ModuleID->text().toStdString();
              EXPECT_TRUE(options->ModuleID->text().startsWith(QStringLiteral("#F"))) << options->ModuleID->text().toStdString();
              // Without mixer.
              options->SetUnit(device->GetIOUnit(kFaderOut));
              EXPECT_EQ(options->ModuleID->text(), QStringLiteral("(no mixer)"));
              EXPECT_EQ(options->UnitModID->text(), QStringLiteral("022"));

            }),
            0);
}

// A module deleted from the device while a panel shows it counts as none the next time the
// panel is set up: the panel asks for no panel instead of reading the gone module.
TEST(IndependentPanelOptions, AModuleThatNoLongerExistsCountsAsNone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IpoProject(folders, "ipo-deleted.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IpoStart(form);
              TConsoleNetFrm* frame = IpoShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IBaseDevice* device = IpoDevice(form);
              // A panel made just for this test, so that the console frame's own options have no
              // part in the deletion. Nobody else calls SetUnit on it, so it still has the deleted
              // module as its last one when it is set up again.
              auto* panel = Mixplan::CreateFrame<TPanelOptionsFrmNet>(frame);
              panel->SetController(frame->ConsoleUnitController());
              panel->SetUnit(device->GetIOUnit(kFaderOut));
              ASSERT_EQ(IpoJoin(panel->ShownPanelNames()), "OP_NoOptions");
              ASSERT_TRUE(device->DeleteIOUnit(kFaderOut));
              QrbTest::Pump();
              // Makes sure that the module is really gone; otherwise the checks below would say
              // nothing about a deleted one.
              ASSERT_EQ(device->GetIOUnit(kFaderOut), nullptr);
              std::printf("the module is deleted; the panel is set up again\n");
              // Flushed at once, so that the line is in the log even if the next call brings the
              // program down, and shows how far the test came.
              std::fflush(stdout);
              panel->InitFrame();
              EXPECT_EQ(panel->GetUnit(), nullptr);
              EXPECT_EQ(IpoJoin(panel->ShownPanelNames()), "OP_NoPanel");
              // The counterpart of CreateFrame above. The panel is released here, while the
              // program and the controller it was given still exist.
              Mixplan::FreeFrame(panel);
            }),
            0);
}

// A Fader-4's panels follow its mixer and its strips: the invert box is ticked by the mixer and
// open only without back press; the fader speed shows every speed above 0 as fast; the bus range
// offers the buses its four strips leave of the sixteen, names them by the device's labels and
// shows the range label and the rename button only for a bus other than 0. The XML options are
// attached to the controller while shown only; the property panel is as high as its frame needs.
TEST(IndependentPanelOptions, AFaderModuleFollowsItsMixerAndOffersTheBusesItsStripsLeave) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IpoProject(folders, "ipo-fills.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IpoStart(form);
              TConsoleNetFrm* frame = IpoShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IBaseDevice* device = IpoDevice(form);
              Bo_ns::IQRBPropertyManager* mixer = IpoMixer(form);
              ASSERT_NE(mixer, nullptr);
              Mpd_ns::IIOUnit* module = device->GetIOUnit(kFaderIn);
              TPanelOptionsFrmNet* options = IpoSelect(*frame, kFaderIn);
              ASSERT_NE(options, nullptr);

              const struct {
                std::uint8_t invert, backPress;
              } inverts[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
              // The four rows are all combinations of the two properties, which shows that they
              // act separately: with both set to 1 the box is ticked and disabled at once. The
              // properties are written past the controller, so SetUnit is called to fill the
              // controls from them.
              for (const auto& c : inverts) {
                SCOPED_TRACE(testing::Message() << "InvertFader " << int(c.invert) << ", EnableBackPress " << int(c.backPress));
                mixer->SetPropertyUInt8(L"InvertFader", c.invert);
                mixer->SetPropertyUInt8(L"EnableBackPress", c.backPress);
                options->SetUnit(module);
                EXPECT_EQ(options->InvertFader->isChecked(), c.invert != 0);
                EXPECT_EQ(options->InvertFader->isEnabled(), c.backPress == 0);
              }
              // Both back to 0, so that the checks that follow start from a mixer in its plain
              // state.
              mixer->SetPropertyUInt8(L"InvertFader", 0);
              mixer->SetPropertyUInt8(L"EnableBackPress", 0);

              // The last row goes back to 0 after the fast speeds, so the slider also has to be
              // seen returning to slow and not only leaving it.
              const struct {
                std::uint8_t speed;
                int position;
              } speeds[] = {{0, 0}, {1, 1}, {3, 1}, {7, 1}, {15, 1}, {0, 0}};
              for (const auto& c : speeds) {
                mixer->SetPropertyUInt8(L"FaderSpeed", c.speed);
                options->SetUnit(module);
                EXPECT_EQ(options->FaderSpeed->value(), c.position) << "FaderSpeed " << int(c.speed);
                // The slider has two positions but the mixer keeps finer values. A speed of 3 is
                // shown at position 1, and if filling the slider counted as an edit, the stored 3
                // would be replaced by the 7 that the fast position writes.
                EXPECT_EQ(mixer->GetPropertyUInt8(L"FaderSpeed"), c.speed) << "showing the speed writes nothing";
              }
              EXPECT_EQ(options->FaderSpeed->minimum(), 0);
              EXPECT_EQ(options->FaderSpeed->maximum(), 1);

              // Buses: 16 in all, four strips: 0 to 12, each with the device's label.
              Bo_ns::IQRBPropertyManager* unit = module->AsMPO()->AsPM();
              // The first bus, one in the middle and the last one possible. Four strips starting
              // at bus 12 use 12, 13, 14 and 15, the last of the sixteen, so the list has 16 - 4 +
              // 1 = 13 entries whichever bus is set.
              for (const std::uint8_t bus : {0, 5, 12}) {
                SCOPED_TRACE(testing::Message() << "FaderEncoderBus " << int(bus));
                unit->SetPropertyUInt8(L"FaderEncoderBus", bus);
                options->SetUnit(module);
                ASSERT_EQ(options->CBEncoderBus->count(), 13);
                for (int i = 0; i < options->CBEncoderBus->count(); ++i) {
                  EXPECT_EQ(options->CBEncoderBus->itemData(i).toInt(), i);
                  EXPECT_EQ(options->CBEncoderBus->itemText(i).toStdWString(), device->GetEncoderBusText(i)) << i;
                }
                EXPECT_EQ(options->CBEncoderBus->currentIndex(), bus);
                // The label tells how many buses follow the chosen one: with bus 5 the strips also
                // use 6, 7 and 8, so it reads "... (+3)". With bus 0 the label is empty.
                EXPECT_EQ(options->LblEncBusRange->text(), bus ? QStringLiteral("... (+3)") : QString());
                EXPECT_EQ(options->BtnRenameEncBus->isEnabled(), bus != 0);
              }
              unit->SetPropertyUInt8(L"FaderEncoderBus", 0);
              options->SetUnit(module);

              // The property panel holds its frame's whole height and five more.
              QWidget* props = options->findChild<QWidget*>(QStringLiteral("OP_Props"));
              ASSERT_NE(props, nullptr);
              ASSERT_NE(options->PropertyFrm, nullptr);
              // The height is asked of the property frame at run time, because it depends on what
              // the frame holds. Either the outer height or the height inside the border may match
              // it, so a border around the panel does not matter.
              const int needed = options->PropertyFrm->GetRequiredHeight() + 5;
              EXPECT_TRUE(props->height() == needed || props->contentsRect().height() == needed)
                  << props->height() << " / " << props->contentsRect().height() << ", wanted " << needed;

              // The XML options: the controller is their data source while they show, none once hidden.
              ASSERT_NE(options->XMLOptions, nullptr) << "the Fader-4 shows OP_XMLOpt";
              ASSERT_NE(options->XMLOptions->GetEditorContainer(), nullptr);
              Qrbobjedit::TQRBEditControllerBase* controller = frame->ConsoleUnitController();
              EXPECT_EQ(options->XMLOptions->GetEditorContainer()->GetDataSource(), controller);
              // Kept to compare with the pointer after the selection has changed: the frame has to
              // be the same object throughout, and only its data source is taken away and given
              // back.
              Mixplan::TXMLGUIFrm* xml = options->XMLOptions;
              options = IpoSelect(*frame, kCentral);
              EXPECT_EQ(options->XMLOptions, xml) << "made once";
              EXPECT_EQ(xml->GetEditorContainer()->GetDataSource(), nullptr) << "hidden with the central module";
              options = IpoSelect(*frame, kFaderIn);
              EXPECT_EQ(xml->GetEditorContainer()->GetDataSource(), controller) << "shown again";
              form.window()->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ipo-fader-options.png"));
            }),
            0);
}

// The whole path of a user: the console's row in the project tree, a Fader-4 in its drawing,
// "Invert fader scale" ticked with the mouse (one undo step, the project modified) and undone by
// Ctrl+Z; a bus chosen by keyboard and undone; the fader speed set fast and slow and fast again
// by keys; saved by the File menu and reopened: the speed and the bus are kept.
TEST(IndependentPanelOptions, AFaderModulesOptionsAreUndoStepsAndKeptThroughSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IpoProject(folders, "ipo-path.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IpoStart(form);
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              TConsoleNetFrm* frame = IpoClickConsoleRow(form);
              ASSERT_NE(frame, nullptr) << "the console's row shows the console frame";
              TPanelOptionsFrmNet* options = IpoSelect(*frame, kFaderIn);
              ASSERT_NE(options, nullptr);
              ASSERT_TRUE(options->isVisible());
              EXPECT_EQ(options->GroupBox1->title(), QStringLiteral("Module Options"));
              ASSERT_TRUE(options->InvertFader->isVisible());
              Bo_ns::IQRBPropertyManager* mixer = IpoMixer(form);
              ASSERT_EQ(mixer->GetPropertyUInt8(L"InvertFader"), 0);
              // The later check that undo leads back to an unmodified project means something only
              // if the project was unmodified here.
              ASSERT_FALSE(manager->IsModified());

              // The panel lies in a scroll box, and a control below its visible part could not be
              // reached by the mouse.
              options->ScrollBox1->ensureWidgetVisible(options->InvertFader);
              QrbTest::Pump();
              // Clicked 8 pixels from the left edge at half height, where the mark is. A check box
              // reacts to its mark and its text but not to the empty space behind them, which the
              // middle of a wide box might hit.
              QTest::mouseClick(options->InvertFader, Qt::LeftButton, Qt::NoModifier,
                                QPoint(8, options->InvertFader->height() / 2));
              EXPECT_TRUE(IpoWait([&] { return mixer->GetPropertyUInt8(L"InvertFader") == 1; }));
              EXPECT_TRUE(IpoWait([&] { return form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")); }))
                  << form.Action("ActnUndo")->text().toStdString();
              EXPECT_TRUE(IpoWait([&] { return form.StatusPanelText(1) == QStringLiteral("Project modified"); }))
                  << form.StatusPanelText(1).toStdString();
              form.window()->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ipo-invert-ticked.png"));
              // Ctrl+Z is sent to the drawing, so the main window is made active and the focus is
              // moved away from the check box first. This way the key acts as the program's undo
              // and not as input to a control.
              QApplication::setActiveWindow(&form);
              frame->Painter()->setFocus();
              QrbTest::Pump();
              QTest::keyClick(frame->Painter(), Qt::Key_Z, Qt::ControlModifier);
              EXPECT_TRUE(IpoWait([&] { return mixer->GetPropertyUInt8(L"InvertFader") == 0; })) << "Ctrl+Z";
              options = IpoSelect(*frame, kFaderIn);
              EXPECT_TRUE(IpoWait([&] { return !options->InvertFader->isChecked(); }));
              EXPECT_FALSE(manager->IsModified()) << "undone to the saved state";

              // A bus chosen by keyboard: one undo step.
              Bo_ns::IQRBPropertyManager* unit = IpoUnitPM(form, kFaderIn);
              ASSERT_EQ(unit->GetPropertyUInt8(L"FaderEncoderBus"), 0);
              options->ScrollBox1->ensureWidgetVisible(options->CBEncoderBus);
              options->CBEncoderBus->setFocus();
              // Two separate keys: the first chooses bus 1 and the second bus 2. Since each choice
              // is a step of its own, the single Ctrl+Z below leads to 1 and not to 0, and 1 is
              // the value that the saved file is expected to hold.
              QTest::keyClick(options->CBEncoderBus, Qt::Key_Down);
              QTest::keyClick(options->CBEncoderBus, Qt::Key_Down);
              EXPECT_TRUE(IpoWait([&] { return IpoUnitPM(form, kFaderIn)->GetPropertyUInt8(L"FaderEncoderBus") == 2; }))
                  << int(IpoUnitPM(form, kFaderIn)->GetPropertyUInt8(L"FaderEncoderBus"));
              EXPECT_TRUE(manager->IsModified());
              frame->Painter()->setFocus();
              QTest::keyClick(frame->Painter(), Qt::Key_Z, Qt::ControlModifier);
              EXPECT_TRUE(IpoWait([&] { return IpoUnitPM(form, kFaderIn)->GetPropertyUInt8(L"FaderEncoderBus") == 1; }))
                  << "each chosen bus one step: " << int(IpoUnitPM(form, kFaderIn)->GetPropertyUInt8(L"FaderEncoderBus"));

              // The fader speed: End fast (7), Home slow (0), End fast again.
              options = IpoSelect(*frame, kFaderIn);
              ASSERT_TRUE(options->FaderSpeed->isVisible());
              options->ScrollBox1->ensureWidgetVisible(options->FaderSpeed);
              // End and Home move the slider to its two ends. Each key differs from the position
              // before it, so each causes an edit. Position 1 is stored as 7 and position 0 as 0,
              // and the last key leaves 7 to be saved.
              for (const auto& [key, speed] : {std::pair{Qt::Key_End, 7}, std::pair{Qt::Key_Home, 0}, std::pair{Qt::Key_End, 7}}) {
                options->FaderSpeed->setFocus();
                QTest::keyClick(options->FaderSpeed, key);
                EXPECT_TRUE(IpoWait([&] { return IpoMixer(form)->GetPropertyUInt8(L"FaderSpeed") == speed; }))
                    << speed << ": " << int(IpoMixer(form)->GetPropertyUInt8(L"FaderSpeed"));
              }
              form.Action("FileSave")->trigger();
              // The file has to be written before this run ends, because the next one reads it;
              // the modified state going away is the sign of it.
              EXPECT_TRUE(IpoWait([&] { return !manager->IsModified(); })) << "saved";
            }),
            0);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IpoStart(form);
              ASSERT_NE(IpoMixer(form), nullptr);
              // The expected values are what the first run left behind: speed 7 from the last End
              // key, the invert box undone, and bus 1 after one of the two bus choices was undone.
              EXPECT_EQ(IpoMixer(form)->GetPropertyUInt8(L"FaderSpeed"), 7);
              EXPECT_EQ(IpoMixer(form)->GetPropertyUInt8(L"InvertFader"), 0);
              EXPECT_EQ(IpoUnitPM(form, kFaderIn)->GetPropertyUInt8(L"FaderEncoderBus"), 1);
              TConsoleNetFrm* frame = IpoClickConsoleRow(form);
              ASSERT_NE(frame, nullptr);
              TPanelOptionsFrmNet* options = IpoSelect(*frame, kFaderIn);
              ASSERT_NE(options, nullptr);
              // The stored 7 is again only "fast" on the two-position slider, so the control shows
              // 1 while the property above keeps 7.
              EXPECT_EQ(options->FaderSpeed->value(), 1);
              EXPECT_FALSE(options->InvertFader->isChecked());
              EXPECT_EQ(options->CBEncoderBus->currentIndex(), 1);
              EXPECT_EQ(options->LblEncBusRange->text(), QStringLiteral("... (+3)"));
            }),
            0);
}

// The choices of a central module (display group, default view, access view, location, access
// group) each write the chosen item's value into the module as one undo step; Ctrl+Z gives the
// old value back. The access view shows while the module is no wizard's.
TEST(IndependentPanelOptions, TheChoicesOfACentralModuleAreWrittenAsUndoSteps) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IpoProject(folders, "ipo-central.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IpoStart(form);
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              TConsoleNetFrm* frame = IpoShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              TPanelOptionsFrmNet* options = IpoSelect(*frame, kCentral);
              ASSERT_NE(options, nullptr);
              EXPECT_TRUE(options->AccessViewBox->isVisible());
              EXPECT_TRUE(options->Label21->isVisible());
              EXPECT_TRUE(options->AccessViewBox->isEnabled());
              EXPECT_TRUE(options->DefaultViewBox->isVisible());
              EXPECT_FALSE(options->DefaultFaderViewNotice->isVisible());
              EXPECT_EQ(options->DefaultFaderViewNotice->text(), QStringLiteral("(Depends on Fader Channel)"));
              EXPECT_EQ(options->Label14->text(), QStringLiteral("Mute Condition")) << "the module is not of part type 4489";

              // Each box is found by its object name and paired with the property it is expected
              // to write, so one loop can take all of them through the same steps: choose, fill
              // again, undo, fill again.
              const struct {
                const char* box;
                const wchar_t* property;
              } rows[] = {{"TFTGroupBox", L"TFTGroup"},
                          {"DefaultViewBox", L"DefaultView"},
                          {"AccessViewBox", L"AccessView"},
                          {"cbLocation", L"LocationID"},
                          {"cbAccessGroup", L"AccessGroup"}};
              // Counts the boxes that really had something to choose. Without it the test would
              // pass even if the sample offered no choices and each row were skipped.
              int tried = 0;
              for (const auto& row : rows) {
                SCOPED_TRACE(row.box);
                options = IpoSelect(*frame, kCentral);
                auto* box = options->findChild<QComboBox*>(QString::fromUtf8(row.box));
                ASSERT_NE(box, nullptr);
                ASSERT_TRUE(box->isVisible());
                if (box->count() < 2) {
                  std::printf("%s offers %d choice(s) on the sample; not chosen\n", row.box, box->count());
                  continue;
                }
                ++tried;
                const std::int32_t before = IpoUnitPM(form, kCentral)->GetPropertyInt32(row.property);
                const int from = box->currentIndex();
                // Without a selected item the index would be -1, and the step below would then
                // test a first choice instead of a change from the present value.
                ASSERT_GE(from, 0) << "the present value is selected";
                // The next entry, or the one before if the last is selected. With three entries, 0
                // leads to 1 by the Down key and 2 leads to 1 by the Up key, so a single key press
                // always moves the selection by one.
                const int to = from + 1 < box->count() ? from + 1 : from - 1;
                // The text is kept and not the widget's state, because the box is filled again
                // before the comparison.
                const QString toText = box->itemText(to);
                options->ScrollBox1->ensureWidgetVisible(box);
                box->setFocus();
                QTest::keyClick(box, to > from ? Qt::Key_Down : Qt::Key_Up);
                // Waits for any change, since the stored value need not equal the entry's index.
                // Whether it is the right value is checked below by the text that the refilled box
                // selects.
                EXPECT_TRUE(IpoWait([&] { return IpoUnitPM(form, kCentral)->GetPropertyInt32(row.property) != before; }))
                    << "still " << before;
                EXPECT_TRUE(manager->IsModified());
                EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")))
                    << form.Action("ActnUndo")->text().toStdString();
                // Filled again, the box selects the written value.
                options = IpoSelect(*frame, kCentral);
                // The selection may already be on this module and then fill nothing. SetUnit makes
                // the box read the property again, so the comparison shows what was written and
                // not what the key press left on screen.
                options->SetUnit(IpoDevice(form)->GetIOUnit(kCentral));
                box = options->findChild<QComboBox*>(QString::fromUtf8(row.box));
                EXPECT_EQ(box->currentText(), toText) << "after the choice";
                frame->Painter()->setFocus();
                QTest::keyClick(frame->Painter(), Qt::Key_Z, Qt::ControlModifier);
                EXPECT_TRUE(IpoWait([&] { return IpoUnitPM(form, kCentral)->GetPropertyInt32(row.property) == before; }))
                    << "Ctrl+Z: " << IpoUnitPM(form, kCentral)->GetPropertyInt32(row.property);
                // One Ctrl+Z has to be enough to reach the saved state again, which shows that the
                // choice was a single step. It also gives the next row an unmodified project to
                // start from.
                EXPECT_FALSE(manager->IsModified());
                options = IpoSelect(*frame, kCentral);
                options->SetUnit(IpoDevice(form)->GetIOUnit(kCentral));
                box = options->findChild<QComboBox*>(QString::fromUtf8(row.box));
                EXPECT_EQ(box->currentIndex(), from) << "after Ctrl+Z";
              }
              EXPECT_GE(tried, 2) << "at least two of the central module's choices have something to choose";

              // A module that a wizard made keeps the access view hidden.
              IpoUnitPM(form, kCentral)->SetPropertyUInt8(L"WizType", 1);
              options->SetUnit(IpoDevice(form)->GetIOUnit(kCentral));
              if (IpoUnitPM(form, kCentral)->GetPropertyUInt8(L"WizType") == 1) {
                EXPECT_FALSE(options->AccessViewBox->isVisible());
                EXPECT_FALSE(options->Label21->isVisible());
                EXPECT_TRUE(options->DefaultViewBox->isVisible());
              }
            }),
            0);
}

// The bus label question: asked with its caption, prompt and the bus's present label; a text
// becomes the bus's label and the list shows it; an empty text sends an empty name and the
// default label comes back; a cancelled question sends nothing. The controller unit: "(none)"
// first with value 0, and choosing it sends port 0 and controller 0 with the present port.
TEST(IndependentPanelOptions, TheBusLabelQuestionAndTheControllerUnitGoThroughTheController) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IpoProject(folders, "ipo-bus.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IpoStart(form);
              TConsoleNetFrm* frame = IpoShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IBaseDevice* device = IpoDevice(form);
              // A bus other than 0 is needed, because the rename button is disabled for bus 0. It
              // is written directly, so the panel is given the module once more below to make sure
              // that it shows the new bus.
              IpoUnitPM(form, kFaderIn)->SetPropertyUInt8(L"FaderEncoderBus", 3);
              TPanelOptionsFrmNet* options = IpoSelect(*frame, kFaderIn);
              ASSERT_NE(options, nullptr);
              options->SetUnit(device->GetIOUnit(kFaderIn));
              ASSERT_TRUE(options->BtnRenameEncBus->isEnabled());
              // Read before the first rename. It is the text that the question has to offer at
              // first and the one that has to return after an empty answer.
              const std::wstring defaultLabel = device->GetEncoderBusText(3);
              ASSERT_FALSE(defaultLabel.empty());
              // Set up only after the module has been chosen and its panel filled, so that the
              // list starts with what the test itself sets off. It is released at the end of the
              // lambda, while the frame and its controller still exist.
              IpoActions actions(*frame->ConsoleUnitController());

              options->ScrollBox1->ensureWidgetVisible(options->BtnRenameEncBus);
              QrbTest::Pump();
              // The answer has to be ready before the click, because the question is asked and
              // answered while the click is being handled.
              dialogs.inputs.push_back(L"Stage mons");
              QTest::mouseClick(options->BtnRenameEncBus, Qt::LeftButton);
              ASSERT_EQ(dialogs.inputsAsked.size(), 1u);
              // The recorded question joins caption, prompt and the suggested text with "|". The
              // third part shows that the present label is offered for editing.
              EXPECT_EQ(dialogs.inputsAsked[0], L"Enter new label or leave blank for default|Bus Label:|" + defaultLabel);
              EXPECT_TRUE(IpoWait([&] { return device->GetEncoderBusText(3) == L"Stage mons"; }))
                  << Platform::ToUtf8(device->GetEncoderBusText(3));
              const IpoActions::Seen* rename = actions.Last(118);
              ASSERT_NE(rename, nullptr);
              EXPECT_EQ(rename->numbers.at(L"EncBusID"), 3u);
              EXPECT_EQ(rename->texts.at(L"EncBusName"), L"Stage mons");
              options = frame->ModuleOptionsSubFrame();
              // The entries' positions equal the bus numbers, so entry 3 is the renamed bus. The
              // list has to be filled again with the new label and still keep bus 3 selected.
              EXPECT_TRUE(IpoWait([&] { return options->CBEncoderBus->itemText(3) == QStringLiteral("Stage mons"); }))
                  << options->CBEncoderBus->itemText(3).toStdString();
              EXPECT_EQ(options->CBEncoderBus->currentIndex(), 3);

              // Empty: the name sent is empty and the default label is back.
              dialogs.inputs.push_back(L"");
              options->ScrollBox1->ensureWidgetVisible(options->BtnRenameEncBus);
              QTest::mouseClick(options->BtnRenameEncBus, Qt::LeftButton);
              ASSERT_EQ(dialogs.inputsAsked.size(), 2u);
              EXPECT_EQ(dialogs.inputsAsked[1], L"Enter new label or leave blank for default|Bus Label:|Stage mons");
              // Fetched again, because the pointer from the first rename would show the older
              // action and may no longer be valid after another one was recorded.
              rename = actions.Last(118);
              ASSERT_NE(rename, nullptr);
              EXPECT_TRUE(rename->hasEncBusName);
              EXPECT_EQ(rename->texts.at(L"EncBusName"), L"");
              EXPECT_TRUE(IpoWait([&] { return device->GetEncoderBusText(3) == defaultLabel; }))
                  << Platform::ToUtf8(device->GetEncoderBusText(3));

              // Cancelled: nothing sent.
              const std::size_t begunBefore = actions.begun.size();
              QTest::mouseClick(options->BtnRenameEncBus, Qt::LeftButton);
              EXPECT_EQ(dialogs.inputsAsked.size(), 3u);
              EXPECT_EQ(actions.begun.size(), begunBefore);
              EXPECT_EQ(device->GetEncoderBusText(3), defaultLabel);

              // The controller unit.
              options->FillControllerUnits();
              ASSERT_GE(options->CtrlrSelectBox->count(), 1);
              EXPECT_EQ(options->CtrlrSelectBox->itemText(0), QStringLiteral("(none)"));
              EXPECT_EQ(options->CtrlrSelectBox->itemData(0).toInt(), 0);
              // An entry's value packs two numbers: the unit's ID in the upper 16 bits and the
              // port below. Unit 23 with port 1 would be 23 * 65536 + 1 = 1507329. An upper half
              // of 0 is left to "(none)". If the sample offers no unit, the loop has nothing to
              // check.
              for (int i = 1; i < options->CtrlrSelectBox->count(); ++i)
                EXPECT_NE(options->CtrlrSelectBox->itemData(i).toUInt() >> 16, 0u) << "a unit's ID above the port: " << i;
              // Read before the choice is made, because the box is filled again afterwards. It is
              // the port that the action has to name as the present one.
              const std::int32_t tag = options->GetCtrlrSelectTag();
              if (options->CtrlrSelectBox->currentIndex() == 0) {
                EXPECT_EQ(tag, 0) << "nothing connected";
              }
              // The handler is called directly with the first entry, so the action is sent even if
              // "(none)" is already selected, where a user's choice would change nothing.
              options->CtrlrSelectBoxChange(0);
              const IpoActions::Seen* connect = actions.Last(117);
              ASSERT_NE(connect, nullptr);
              EXPECT_TRUE(connect->hasPortNew);
              EXPECT_TRUE(connect->hasControllerID);
              EXPECT_EQ(connect->numbers.at(L"PortNew"), 0u);
              EXPECT_EQ(connect->numbers.at(L"ControllerID"), 0u);
              EXPECT_EQ(connect->numbers.at(L"PortCurrent"), static_cast<std::uint32_t>(tag));
              EXPECT_EQ(options->CtrlrSelectBox->itemText(0), QStringLiteral("(none)")) << "refilled after";
            }),
            0);
}

// A panel without controller is only shown: its controls change nothing in the module, its mixer
// or the project, and the bus label is not asked for.
TEST(IndependentPanelOptions, APanelWithoutControllerChangesNothing) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IpoProject(folders, "ipo-nocontroller.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IpoStart(form);
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              TConsoleNetFrm* frame = IpoShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IBaseDevice* device = IpoDevice(form);
              Bo_ns::IQRBPropertyManager* mixer = IpoMixer(form);
              ASSERT_FALSE(manager->IsModified());
              auto* panel = Mixplan::CreateFrame<TPanelOptionsFrmNet>(frame);
              panel->resize(400, 800);
              panel->show();
              // Kept to compare at the end: an edit that had become an undo step would have
              // changed this text, even if its value were the same as before.
              const QString undoText = form.Action("ActnUndo")->text();
              // Two kinds of module, so that the handlers run for one that has the fader panels
              // and for one that has the central module's panels.
              for (const std::uint16_t id : {kFaderIn, kCentral}) {
                SCOPED_TRACE(id);
                panel->SetUnit(device->GetIOUnit(id));
                QrbTest::Pump();
                Bo_ns::IQRBPropertyManager* unit = IpoUnitPM(form, id);
                // Reads the module's values and those of its mixer, because the invert box, the 0
                // dB box and the fader speed belong to the mixer. Not each property needs a
                // meaning for each module; all that counts is that the numbers are the same before
                // and after.
                const auto snapshot = [&] {
                  std::vector<std::int32_t> values;
                  for (const wchar_t* name : {L"FaderEncoderBus", L"AccessView", L"DefaultView", L"TFTGroup",
                                              L"LocationID", L"AccessGroup", L"PFader"})
                    values.push_back(unit->GetPropertyInt32(name));
                  for (const wchar_t* name : {L"InvertFader", L"ZerodBTop", L"FaderSpeed"})
                    values.push_back(mixer->GetPropertyInt32(name));
                  return values;
                };
                const std::vector<std::int32_t> before = snapshot();
                panel->InvertFader->click();
                panel->ZeroDbAtTop->click();
                // Set to the other position, so that the handler called next finds a slider that
                // differs from the mixer's speed and would have something to write.
                panel->FaderSpeed->setValue(panel->FaderSpeed->value() ? 0 : 1);
                panel->FaderSpeedChange();
                // From here on the handlers are called directly, whether or not their control is
                // shown or enabled for this module. That reaches the check for a controller in
                // cases where the user interface would not let a click through.
                panel->CBEncoderBusSelect(5);
                panel->BtnRenameEncBusClick();
                // Two entries are tried, so at least one of them differs from whatever is selected
                // at the moment.
                for (const int index : {0, 1}) {
                  panel->AccessViewBoxSelect(index);
                  panel->DefaultViewBoxSelect(index);
                  panel->TFTGroupBoxSelect(index);
                  panel->cbLocationSelect(index);
                  panel->cbAccessGroupSelect(index);
                  panel->FaderOffsetBoxSelect(index);
                  panel->CtrlrSelectBoxChange(index);
                  panel->cbModesSelect(index);
                }
                panel->MuteCondition2IDChange();
                // Work that was queued instead of done at once has to run before the values are
                // compared.
                QrbTest::Pump(20);
                EXPECT_EQ(snapshot(), before);
              }
              EXPECT_TRUE(dialogs.inputsAsked.empty()) << "no question without a controller";
              EXPECT_FALSE(manager->IsModified());
              EXPECT_EQ(form.Action("ActnUndo")->text(), undoText);
              Mixplan::FreeFrame(panel);
            }),
            0);
}

// The TFT assistant of a central module, opened by the tool-window message: "TFT Assistant" in a
// popup over the assistant's pages with the present page chosen, closed with OK; the message is
// answered 1 and the pages' frame is gone afterwards.
TEST(IndependentPanelOptions, TheTFTAssistantOfACentralModuleOpensInAPopupAndClosesWithOK) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IpoProject(folders, "ipo-assistant.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IpoStart(form);
              TConsoleNetFrm* frame = IpoShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IIOUnit* central = IpoDevice(form)->GetIOUnit(kCentralTAUnit);
              ASSERT_NE(central, nullptr);
              // The assistant is created only if the module has none yet, so an existing one keeps
              // its pages.
              if (!central->GetKeyCarrierAssistant()) central->InitKeyCarrier(1, 3);
              Mpd_ns::IKeyCarrierAssistant* assistant = central->GetKeyCarrierAssistant();
              ASSERT_NE(assistant, nullptr);
              const int pages = static_cast<int>(assistant->GetPageCount());
              ASSERT_GT(pages, 0);
              // If there is a second page it is made the active one. A popup that simply opened on
              // its first page would then be noticed, which page 0 could not show. The index is
              // read back instead of assumed.
              if (pages > 1) assistant->SetActiveViewIndex(1);
              const int active = assistant->GetActiveViewIndex();
              TPanelOptionsFrmNet* options = IpoSelect(*frame, kCentralTAUnit);
              ASSERT_EQ(options->GetUnit(), central);

              QString caption, okText;
              // Starting values that no popup can give, so the checks after the message fail if
              // the popup never came or had no pages.
              int tabs = -1, current = -1;
              bool closed = false;
              QTimer poll;
              poll.setInterval(40);
              int polls = 0;
              // The message below does not return while the popup is open, so the popup has to be
              // checked and closed from within. The timer keeps firing in the popup's own event
              // loop and does this there.
              QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* popup = qobject_cast<Mixplan::TPopupFrm*>(QApplication::activeModalWidget());
                if (!popup) {
                  // Only rounds without a popup are counted. After more than 150 of them at 40 ms,
                  // about 6 seconds, the search is given up.
                  if (++polls > 150) poll.stop();
                  return;
                }
                // Stopped before anything else, because pumping events and clicking below let
                // timers run, and the handler would otherwise be entered again for the same popup.
                poll.stop();
                QrbTest::Pump(20);
                caption = popup->windowTitle();
                if (auto* pagesFrame = popup->findChild<Mixplan::TGenericPagesFrame*>()) {
                  tabs = pagesFrame->TabControl ? pagesFrame->TabControl->count() : -1;
                  current = pagesFrame->TabControl ? pagesFrame->TabControl->currentIndex() : -1;
                }
                popup->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ipo-tft-assistant.png"));
                // The button is found by its text with the "&" that marks its shortcut key
                // removed, so "&OK" and "OK" both match.
                for (QPushButton* button : popup->Buttons())
                  if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK")) {
                    okText = button->text();
                    QTest::mouseClick(button, Qt::LeftButton);
                    closed = true;
                    return;
                  }
                // Reached only if there is no OK button. Closing the popup anyway lets the message
                // return, so the test fails on the closed flag below instead of hanging.
                popup->close();
              });
              poll.start();
              Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
              ASSERT_NE(app, nullptr);
              // The timer must already be running here, since this call comes back only after the
              // popup has been closed. The answer 1 is the program's reply that it handled the
              // message.
              EXPECT_EQ(Qrbapp::SendWindowMessage(app->GetHandle(), Mixplan::kMsgCreateToolWindow, 1, 0), 1);
              poll.stop();
              EXPECT_TRUE(closed) << "closed with OK";
              EXPECT_EQ(caption, QStringLiteral("TFT Assistant"));
              EXPECT_EQ(tabs, pages) << "one tab per page of the assistant";
              EXPECT_EQ(current, active) << "the present page chosen";
              // Looks through all widgets of the application and waits, since Qt may delete a
              // closed window only when control is back in the event loop. The pointers are
              // compared by type on each round and none is kept.
              EXPECT_TRUE(IpoWait([] {
                for (QWidget* widget : QApplication::allWidgets())
                  if (dynamic_cast<Mixplan::TGenericPagesFrame*>(widget)) return false;
                return true;
              })) << "the pages' frame is freed";
              EXPECT_EQ(frame->ModuleOptionsSubFrame()->GetUnit(), central) << "the module stays chosen";
            }),
            0);
}

}  // namespace
