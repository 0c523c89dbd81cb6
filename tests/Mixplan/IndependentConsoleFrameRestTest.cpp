// The console frame in the running program, as an engineer uses it: the physical assignment of a
// module of a Frame-12 against the device-server simulator (the bytes that go out, the device's
// answer that ends the blinking, the cancel and the two calibrations, and a module without a
// controller); the console of another device shown from the frame and picked in; the fader menu
// of the drawing for each kind of module and host, a fader chosen, undone, saved and reopened; and
// the times of a large console.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Mixplan/ConsoleNetFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBClientComponent/ClientTestSupport.h"
#include "QRBClientComponent/InProcessSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBCSLib/UDPMsgV6.h"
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
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBUtil/Sanitizers.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

namespace {

using Mixplan::TConsoleNetFrm;
using Mixplan::TMPMainForm;

// Part types as GetTypeID returns them. The fixtures insert Frame-12, Frame-2F and Strip-8 units
// by these values. The controller type is not inserted by a fixture here: the assignment test
// looks for it in the device with OnlyUnitOfType, because its unit number goes into the expected
// message.
constexpr std::uint32_t kTypeFrame12 = 2002;
constexpr std::uint32_t kTypeFrame12Controller = 2092;
constexpr std::uint32_t kTypeFrame2F = 4528;
constexpr std::uint32_t kTypeStrip8 = 2301;

// Units of the sample device (AddSampleNetDevice): the Frame-4 desk and its modules.
constexpr std::uint16_t kDesk = 20;
// These numbers also tell the devices apart in a project with two of them. MakeAssignProject
// deletes units 20 to 23 from "Studio", so kDesk and kDeskFader are found in "Hall" alone.
constexpr std::uint16_t kDeskFader = 21;
constexpr std::uint16_t kDeskCentre = 23;
// Units added here.
constexpr std::uint16_t kStripNone = 24;  // a Strip-8 in slot 4 of the desk, no fader
constexpr std::uint16_t kStripTen = 25;   // a Strip-8 in slot 2 of the desk, fader 10
constexpr std::uint16_t kBig = 40;        // a Frame-12 ...
// The module in slot n has the unit number kBigFirst + n - 1, so twelve modules take 41 to 52. A
// larger frame fixture has to stay below kFixed if both are ever put into one device.
constexpr std::uint16_t kBigFirst = 41;   // ... with Fader-4 modules from this unit on
constexpr std::uint16_t kFixed = 60;      // a Frame-2F ...
constexpr std::uint16_t kFixedStrip = 61;  // ... with a Strip-8 in slot 1

#if defined(QRB_ASAN) || defined(QRB_TSAN)
// Factor on the time limits of the timing test. With an address or thread sanitizer the 300 ms
// limit becomes 3000 ms, since the instrumented program does the same work more slowly.
constexpr double kSlower = 10;
#else
constexpr double kSlower = 1;
#endif

// Finds the device by its content, not by its name: the first of the 256 possible numbers whose
// device holds the desk unit. Without an active project the loop does not start and the result is
// null. Tests call it again after an undo instead of keeping the old pointer.
Mpd_ns::IBaseDevice* HallDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(kDesk)) return device;
  return nullptr;
}

// The ID is cut to eight bits because the assignment message carries the device in a single byte;
// see AssignmentBytes.
std::uint8_t DeviceNumber(Mpd_ns::IBaseDevice* device) {
  return static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID());
}

// The module's fader as stored in its PFader property. The value 255 stands for no fader, which
// the menu shows as "(None)"; 10 is the fader behind the menu item Fader_No0A.
std::uint8_t PFaderOf(Mpd_ns::IIOUnit* unit) { return unit->AsMPO()->AsPM()->GetPropertyUInt8(L"PFader"); }

// Text for failure messages, with "unit:type " for each I/O unit of the device, for example
// "40:2002 " for the Frame-12. A null device gives an empty string, so it can be streamed without
// a check.
std::string UnitList(Mpd_ns::IBaseDevice* device) {
  std::ostringstream out;
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i)))
      out << unit->AsMPO()->AsBO()->GetID() << ":" << unit->GetTypeID() << " ";
  return out.str();
}

// The unit of the part type, 0 when the device has none or several.
std::uint16_t OnlyUnitOfType(Mpd_ns::IBaseDevice* device, std::uint32_t type) {
  std::uint16_t found = 0;
  int count = 0;
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i)); unit && unit->GetTypeID() == type) {
      // A later match overwrites an earlier one, so found alone does not show that the type is
      // unique. With matches at units 24 and 30 it ends as 30 while count is 2, and the function
      // returns 0. Callers can therefore treat 0 as "not usable" in both cases.
      found = static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID());
      ++count;
    }
  return count == 1 ? found : 0;
}

// Goes from the console unit over its console net to the virtual mixer. A null unit or a unit
// without a console net gives null. The fixtures call SetMixer on the frame before they ask for
// its mixer here.
Mpd_ns::TVirtualMixer* MixerOf(Mpd_ns::IIOUnit* consoleUnit) {
  Mpd_ns::IConsoleNet* console = consoleUnit ? consoleUnit->GetConsoleNet() : nullptr;
  return console ? dynamic_cast<Mpd_ns::TVirtualMixer*>(console->AsVirtualMixerChild()->GetVirtualMixer()) : nullptr;
}

// The module's row in the project tree walks to the console frame with the module selected.
TConsoleNetFrm* ShowModule(TMPMainForm& form, Mpd_ns::IIOUnit* module) {
  form.ShowFrame(module->AsMPO());
  TConsoleNetFrm* frame = nullptr;
  // The check comes before the pumping, so a module that is already selected costs no wait. When
  // the rounds run out, the last frame seen is returned: null if the active frame is of another
  // kind, but a console frame with another selection is returned as it is. Callers therefore check
  // GetSelectedModule once more.
  for (int i = 0; i < 250; ++i) {
    frame = dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame());
    if (frame && frame->GetSelectedModule() == module) break;
    QrbTest::Pump(20);
  }
  return frame;
}

// The mixer's "Consoles" row.
TConsoleNetFrm* ShowConsolesRow(TMPMainForm& form, Mpd_ns::IIOUnit* consoleUnit) {
  Mpd_ns::TVirtualMixer* mixer = MixerOf(consoleUnit);
  Mpd_ns::IMPRedirector* consoles = mixer ? mixer->GetConsoleNets() : nullptr;
  // A unit without a mixer has no "Consoles" row to show, so the function gives up here and leaves
  // the active frame as it was.
  if (!consoles) return nullptr;
  form.ShowFrame(consoles->AsBO());
  TConsoleNetFrm* frame = nullptr;
  // The wait ends as soon as a console frame is active, whichever console it shows. If one was
  // active before the call, it can end in the first round, so a caller that needs the new console
  // pumps further and then compares GetConsole.
  for (int i = 0; i < 250 && !(frame = dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame())); ++i) QrbTest::Pump(20);
  return frame;
}

// The units the console-unit controller lists at its top level.
std::string ListedUnits(TConsoleNetFrm& frame) {
  // Gives "unit/type " for each entry in list order, so two results are equal only when the units,
  // their types and their order agree. List entries without a unit identifier are skipped, and a
  // missing list gives an empty string.
  std::string listed;
  Bo_ns::TObjectsList* list = frame.ConsoleUnitController()->GetRootList();
  for (std::uint32_t i = 0; list && i < list->Count(); ++i)
    if (Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(list->GetItem(i).TryGetEditObject()))
      listed += std::to_string(ident->GetUnit()) + "/" + std::to_string(ident->GetType()) + " ";
  return listed;
}

// A copy of what a menu action showed while the menu was open, so the checks can run after it has
// closed. OpenConsoleMenu fills it by position, so the order of the fields must match the order of
// the values there. The tag is the action's data: the fader number, or 255 for "(None)".
struct MenuItem {
  std::string caption;
  std::string name;
  bool checked = false;
  bool enabled = false;
  bool separator = false;
  unsigned tag = 0;
};

// What OpenConsoleMenu read. The items are copies, but picked is the action itself, so that a test
// can trigger it after the menu has closed. It stays null when no name was asked for or no item
// has that name. If shown is false, the popup was not visible at the time of reading.
struct OpenedMenu {
  bool shown = false;
  std::vector<MenuItem> faderItems;
  bool faderMenuEnabled = false;
  bool consoleItemsVisible[3] = {false, false, false};  // add, rename, remove
  QAction* picked = nullptr;                            // the fader item whose name was asked for
};

// Opens the console menu with a context-menu request on the widget (the drawing or the console
// tabs), reads it while it is shown and closes it again.
OpenedMenu OpenConsoleMenu(TConsoleNetFrm& frame, QWidget* on, const std::string& pickName = {}) {
  OpenedMenu menu;
  bool read = false;
  // The timer is set before the request is sent. Should the popup run an event loop of its own,
  // sendEvent does not return until the menu closes, and the timer firing inside that loop is what
  // reads the menu and closes it. Code placed after sendEvent could not do that.
  QTimer::singleShot(60, [&] {
    read = true;
    menu.shown = frame.ConsolePopup->isVisible();
    for (QAction* item : frame.ModuleMode->actions()) {
      menu.faderItems.push_back({item->text().toStdString(), item->objectName().toStdString(), item->isChecked(),
                                 item->isEnabled(), item->isSeparator(), item->data().toUInt()});
      if (!pickName.empty() && item->objectName().toStdString() == pickName) menu.picked = item;
    }
    // The enabled state of the submenu's own entry in the console menu, which is separate from the
    // state of the fader items inside it.
    menu.faderMenuEnabled = frame.ModuleMode->menuAction()->isEnabled();
    menu.consoleItemsVisible[0] = frame.AddConsole1->isVisible();
    menu.consoleItemsVisible[1] = frame.Rename1->isVisible();
    menu.consoleItemsVisible[2] = frame.RemoveConsole1->isVisible();
    // Closing comes last, because the visibility of the popup and of its entries is read above
    // while it is still open.
    frame.ConsolePopup->close();
  });
  // The request goes to the middle of the widget as a keyboard request, with no mouse press that
  // could pick another module. The menu is thus built for the module that was selected before the
  // call.
  const QPoint at(on->width() / 2, on->height() / 2);
  QContextMenuEvent request(QContextMenuEvent::Keyboard, at, on->mapToGlobal(at));
  QApplication::sendEvent(on, &request);
  // If sendEvent returns while the menu is still open, events are pumped until the timer has
  // fired. The timer's function writes to the locals menu and read, so the wait also keeps them
  // alive for it.
  for (int i = 0; i < 250 && !read; ++i) QrbTest::Pump(20);
  QrbTest::Pump(20);
  return menu;
}

// Puts the items into one line for failure messages. A checked, enabled first item reads "[(None)
// ControlMode checked 255] "; the words disabled and sep appear where they apply.
std::string Describe(const std::vector<MenuItem>& items) {
  std::string text;
  for (const MenuItem& item : items)
    text += "[" + item.caption + " " + item.name + (item.checked ? " checked" : "") +
            (item.enabled ? "" : " disabled") + (item.separator ? " sep" : "") + " " + std::to_string(item.tag) + "] ";
  return text;
}

// The object name that a fader's menu item is expected to have: the number in upper-case
// hexadecimal with at least two digits. Fader 10 gives Fader_No0A and fader 47 gives Fader_No2F.
std::string FaderName(unsigned number) {
  char name[16];
  std::snprintf(name, sizeof name, "Fader_No%02X", number);
  return name;
}

// The sample device "Hall" with the project ID "QRB9": the desk (Frame-4 in mixer 0) with its
// fader module in slot 1, the central module in slot 3 and Strip-8 modules in slots 2 and 4, and
// the mixer's faders; more() adds what a case needs. Saved into the file.
std::filesystem::path MakeProject(QrbTest::ProgramFolders& folders, const char* name, std::uint32_t faders,
                                  const std::function<void(Mpd_ns::TNetDevice&)>& more = {}) {
  const std::filesystem::path file = folders.File(name);
  // The project is built in a program run of its own and the test opens the saved file in a second
  // run, so it works on what was really stored. An ASSERT inside the function passed to RunProgram
  // leaves just that function; the path is returned even then, and the failure is already
  // recorded. Out here EXPECT is needed, because ASSERT does not compile in a function that
  // returns a value.
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* desk = device->GetIOUnit(kDesk);
              ASSERT_NE(QrbTest::InsertSampleUnit(device, kTypeStrip8, kStripNone, L"Strip none"), nullptr);
              ASSERT_NE(QrbTest::InsertSampleUnit(device, kTypeStrip8, kStripTen, L"Strip ten"), nullptr);
              // The first argument is the slot of the desk and the third the port of the module.
              // Slot order and unit order differ: slot 2 takes unit 25 and slot 4 takes unit 24.
              ASSERT_TRUE(desk->ConnectPart(1, device->GetIOUnit(kDeskFader), 1, false));
              ASSERT_TRUE(desk->ConnectPart(2, device->GetIOUnit(kStripTen), 1, false));
              ASSERT_TRUE(desk->ConnectPart(3, device->GetIOUnit(kDeskCentre), 1, false));
              ASSERT_TRUE(desk->ConnectPart(4, device->GetIOUnit(kStripNone), 1, false));
              // The desk is put into mixer 0 before MixerOf is asked, since the faders below are
              // inserted into the mixer found through the desk's console net.
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(desk)->SetMixer(0));
              Mpd_ns::TVirtualMixer* mixer = MixerOf(desk);
              ASSERT_NE(mixer, nullptr);
              if (faders > 0) {
                ASSERT_NE(mixer->InsertFaders(faders), nullptr);
              }
              // The extra units are added once the desk and the faders exist, so the function
              // passed in can rely on both. It also runs before the two strips get their faders.
              if (more) more(*device);
              // The faders of the strips are written after the modules, the mixer faders and the
              // extra units are in place, so no later step of the setup can give the strips other
              // values. The menu tests depend on exactly 255 and 10 here.
              device->GetIOUnit(kStripNone)->AsMPO()->AsPM()->SetPropertyUInt8(L"PFader", 255);
              device->GetIOUnit(kStripTen)->AsMPO()->AsPM()->SetPropertyUInt8(L"PFader", 10);
              manager->GetActiveProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  return file;
}

// A Frame-12 in mixer 0 with Fader-4 modules in its first slots.
std::function<void(Mpd_ns::TNetDevice&)> AddBigFrame(std::uint16_t modules) {
  // The number of modules is captured by value, because the returned function is called later by
  // MakeProject, when this call has long ended.
  return [modules](Mpd_ns::TNetDevice& device) {
    Mpd_ns::IIOUnit* big = QrbTest::InsertSampleUnit(&device, kTypeFrame12, kBig, L"Big frame");
    ASSERT_NE(big, nullptr);
    for (std::uint16_t slot = 1; slot <= modules; ++slot) {
      // Slot 1 takes unit 41 and slot 12 takes unit 52. The timing test counts on this when it
      // computes units from kBigFirst.
      const auto id = static_cast<std::uint16_t>(kBigFirst + slot - 1);
      ASSERT_NE(QrbTest::InsertSampleUnit(&device, QrbTest::kSampleFader4, id), nullptr);
      ASSERT_TRUE(big->ConnectPart(slot, device.GetIOUnit(id), 1, false)) << slot;
    }
    ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(big)->SetMixer(0));
  };
}

// Two fitted devices with the project ID "QRB9": "Hall", the sample device cabled as an
// installation (its Frame-4 desk with a fader module in slot 1, on the core's console link), and
// "Studio", whose console is a Frame-12 on the core's console link with Fader-4 modules in its
// first four slots, on a power supply of its own.
std::filesystem::path MakeAssignProject(QrbTest::ProgramFolders& folders, const char* name) {
  const std::filesystem::path file = folders.File(name);
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* hall = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(hall, nullptr);
              // The cabling is needed for the fitting: the tests expect UpdateHWFitting to report
              // 4 for this device. MakeProject leaves it out, as its tests do not ask for a
              // fitting.
              QrbTest::CableSampleNetDevice(hall);
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(hall->GetIOUnit(kDesk))->SetMixer(0));

              Mpd_ns::TNetDevice* studio = QrbTest::AddSampleNetDevice(*manager, L"Studio");
              ASSERT_NE(studio, nullptr);
              // Removes the desk's modules first and the desk last. Afterwards unit 20 exists in
              // "Hall" alone, and since unit 40 is added just to "Studio", DeviceWithUnit can tell
              // the two devices apart by these numbers.
              for (std::uint32_t unit : {23u, 22u, 21u, 20u}) ASSERT_TRUE(studio->DeleteIOUnit(unit)) << unit;
              ASSERT_NE(QrbTest::InsertSampleUnit(studio, QrbTest::kSampleNetPSU48, QrbTest::kSamplePSUUnit, L"Power"),
                        nullptr);
              Mpd_ns::IIOUnit* big = QrbTest::InsertSampleUnit(studio, kTypeFrame12, kBig, L"Big frame");
              ASSERT_NE(big, nullptr);
              for (std::uint16_t slot = 1; slot <= 4; ++slot)
                ASSERT_NE(QrbTest::InsertSampleUnit(studio, QrbTest::kSampleFader4, kBigFirst + slot - 1), nullptr);
              // Each row is a unit and its port, then the unit and port it is connected to.
              // {kBigFirst + 2, 1, kBig, 3} puts unit 43 into slot 3 of the Frame-12. The frame's
              // ports 1 to 12 are its slots, so its own link to unit 1 leaves from port 13.
              const std::uint32_t cables[][4] = {{QrbTest::kSamplePSUUnit, 1, 1, 12}, {10, 1, 1, 1}, {kBig, 13, 1, 11},
                                                 {kBigFirst, 1, kBig, 1}, {kBigFirst + 1, 1, kBig, 2},
                                                 {kBigFirst + 2, 1, kBig, 3}, {kBigFirst + 3, 1, kBig, 4}};
              for (const auto& cable : cables)
                ASSERT_TRUE(studio->GetIOUnit(cable[0])->ConnectPart(cable[1], studio->GetIOUnit(cable[2]), cable[3], false))
                    << cable[0] << "." << cable[1] << " to " << cable[2] << "." << cable[3];
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(big)->SetMixer(0));
              // The project ID travels in the assignment messages as its four characters: "QRB9"
              // becomes the bytes 51 52 42 39. With another ID here the comparisons with
              // CcTest::kQRB9 would fail.
              manager->GetActiveProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  return file;
}

// Returns the device with the lowest number that holds the unit, or null. It identifies a device
// just for units that exist in one of them, such as kDesk and kBig in the project of
// MakeAssignProject.
Mpd_ns::IBaseDevice* DeviceWithUnit(TMPMainForm& form, std::uint32_t unit) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(unit)) return device;
  return nullptr;
}

// Builds the eleven bytes of an assignment message: four for the message ID, four for the project,
// one for the device and two for the unit, with the high byte first. Message FE000008 for project
// 51524239, device 1 and unit 25 gives FE 00 00 08 51 52 42 39 01 00 19. Cancel, calibration and
// the device's answer share this layout.
std::vector<std::uint8_t> AssignmentBytes(std::uint32_t id, std::uint32_t project, std::uint8_t device,
                                          std::uint16_t unit) {
  return {static_cast<std::uint8_t>(id >> 24),      static_cast<std::uint8_t>(id >> 16),
          static_cast<std::uint8_t>(id >> 8),       static_cast<std::uint8_t>(id),
          static_cast<std::uint8_t>(project >> 24), static_cast<std::uint8_t>(project >> 16),
          static_cast<std::uint8_t>(project >> 8),  static_cast<std::uint8_t>(project),
          device,                                   static_cast<std::uint8_t>(unit >> 8),
          static_cast<std::uint8_t>(unit)};
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char byte[4];
  // The comma joins both steps into the one statement of the loop, so each byte is formatted and
  // appended in turn. The buffer holds two digits, the space and the terminating zero.
  for (std::uint8_t b : bytes) std::snprintf(byte, sizeof byte, "%02X ", b), text += byte;
  return text;
}

// Lists the recorded messages for failure output, each in braces. When a count of one is not met,
// the text shows whether nothing or too much was sent.
std::string SentText(CcTest::InProcessSimulator& simulator) {
  std::string text;
  for (const auto& sent : simulator->SentMessages()) text += "{" + Hex(sent.Payload) + "} ";
  return text;
}

// A module of the Frame-12 is assigned through the drawing's menu against the device-server
// simulator: the message that goes out is the golden one (the Frame-12's controller as the
// controlling unit), the drawing blinks, and only the device's answer with unit 0 for this
// project and device ends the blinking. The cancel sends unit 0, the two calibrations their own
// messages.
TEST(ConsoleAssignment, AFrame12ModuleSendsTheGoldenMessageAndOnlyTheDevicesUnitZeroAnswerEndsTheBlinking) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = MakeAssignProject(folders, "assign.qp9");
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  // The popup state and the device client of the frame are set through static functions, so they
  // would outlast a single program run. They are reset before the program starts, so that an
  // earlier test in the same process has no influence on this one.
  TQRBCommunicationClient::ResetPopupState();
  // Created before RunProgram and destroyed after it, so the simulator is there for the whole life
  // of the program's client.
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  TConsoleNetFrm::SetDeviceClient(nullptr);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              Mpd_ns::IBaseDevice* device = DeviceWithUnit(form, kBig);
              ASSERT_NE(device, nullptr);
              Mpd_ns::IBaseDevice* hall = DeviceWithUnit(form, kDesk);
              ASSERT_NE(hall, nullptr);
              // The project has to hold two different devices, so that the message and the
              // blinking can be shown to belong to the right one.
              ASSERT_NE(hall, device);
              EXPECT_EQ(device->UpdateHWFitting(false), 4) << "the Studio device is fitted";
              EXPECT_EQ(hall->UpdateHWFitting(false), 4) << "the Hall device is fitted";
              const std::uint8_t did = DeviceNumber(device);
              // The controller is not among the units that MakeAssignProject inserts, so its
              // number is looked up rather than fixed. The lookup comes after the fitting has been
              // updated. A result of 0 would be confused with the unit 0 that means "cancel",
              // hence the ASSERT.
              const std::uint16_t controller = OnlyUnitOfType(device, kTypeFrame12Controller);
              ASSERT_NE(controller, 0) << "the Frame-12's controller is a unit: " << UnitList(device);
              ASSERT_NE(form.CommClient(), nullptr);

              // The device messages the program's client reads, counted on their way to the frame.
              auto hook = form.App()->OnCommUDPReceived;
              int heard = 0;
              // Puts a counter in front of the program's own handler and then passes the message
              // on unchanged. Without it, a message that was ignored could not be told from one
              // that had not arrived yet. The old handler is kept by value, while the counter is a
              // local of this function and is referred to.
              form.App()->OnCommUDPReceived = [&heard, hook](TQRBCommunicationClient* c, Qrbcslib_ns::IUDPMsgV6* m) {
                ++heard;
                if (hook) hook(c, m);
              };

              Mpd_ns::IIOUnit* module = device->GetIOUnit(kBigFirst + 2);
              TConsoleNetFrm* frame = ShowModule(form, module);
              ASSERT_NE(frame, nullptr);
              ASSERT_EQ(frame->GetSelectedModule(), module);
              EXPECT_EQ(frame->GetConsole(), device->GetIOUnit(kBig)->GetConsoleNet());
              EXPECT_EQ(frame->GetModuleFlags() & 1, 1) << "the module needs a physical assignment";
              // Called directly, so that the enabled states read next belong to the module just
              // selected and do not depend on when the program would update them.
              frame->ActionListUpdate();
              EXPECT_TRUE(frame->AssignHWModule->isEnabled());
              EXPECT_TRUE(frame->CancelAssignHWModule->isEnabled());
              EXPECT_EQ(frame->AssignHWModule->text(), QStringLiteral("Assign phys. Module"));

              // Messages from the program start may already be recorded. They are dropped so that
              // the count of exactly one below refers to the assignment alone.
              simulator->ClearSent();
              boxes.Clear();
              frame->AssignHWModule->trigger();
              // Written out byte by byte and then compared with AssignmentBytes. This checks the
              // helper against a fixed pattern once, so the later comparisons can use the helper.
              // The unit in the last two bytes is the controller, not the selected module.
              const std::vector<std::uint8_t> golden = {0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, did,
                                                        static_cast<std::uint8_t>(controller >> 8),
                                                        static_cast<std::uint8_t>(controller & 0xFF)};
              EXPECT_EQ(golden, AssignmentBytes(0xFE000008u, CcTest::kQRB9, did, controller));
              RecordProperty("Golden", Hex(golden));
              for (int i = 0; i < 250 && simulator->SentMessages().empty(); ++i) QrbTest::Pump(20);
              ASSERT_EQ(simulator->SentMessages().size(), 1u)
                  << SentText(simulator) << "client state " << form.CommClient()->GetStatus() << ", "
                  << boxes.codes.size() << " boxes, " << frame->Painter()->GetBlinkIdents().size() << " blinking";
              EXPECT_EQ(Hex(simulator->SentMessages()[0].Payload), Hex(golden));
              EXPECT_EQ(simulator->SentMessages()[0].Port, 2009u);
              EXPECT_TRUE(boxes.codes.empty()) << std::hex << (boxes.codes.empty() ? 0 : boxes.codes[0]);
              // This has to be checked before the loop over the blinking units, which would pass
              // without testing anything if the list were empty.
              EXPECT_FALSE(frame->Painter()->GetBlinkIdents().empty()) << "the connected units blink";
              for (const Mpd_ns::TUnitItemIdent& ident : frame->Painter()->GetBlinkIdents())
                EXPECT_EQ(ident.device, did) << ident.unit << "." << ident.port;

              // The device's answers, as the devices send them through the server.
              const struct {
                const char* what;
                std::vector<std::uint8_t> bytes;
                // Whether the answer is expected to end the blinking. The first three answers
                // differ from the last in one field each: the unit, the project (38 instead of 39
                // at its end) or the device. The fourth is one byte short, as the low byte of the
                // unit is missing.
                bool stops;
              } answers[] = {
                  {"unit 5", AssignmentBytes(0xFE000008u, CcTest::kQRB9, did, 5), false},
                  {"another project", AssignmentBytes(0xFE000008u, 0x51524238u, did, 0), false},
                  {"another device", AssignmentBytes(0xFE000008u, CcTest::kQRB9, static_cast<std::uint8_t>(did + 1), 0),
                   false},
                  {"ten bytes", std::vector<std::uint8_t>{0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, did, 0x00}, false},
                  {"unit 0 for this project and device", AssignmentBytes(0xFE000008u, CcTest::kQRB9, did, 0), true},
              };
              // The answer that stops the blinking has to stay the last in the table. Each round
              // first requires that the drawing still blinks, so an answer placed after it would
              // fail at that check.
              for (const auto& answer : answers) {
                SCOPED_TRACE(answer.what);
                ASSERT_FALSE(frame->Painter()->GetBlinkIdents().empty());
                const int before = heard;
                simulator->QueueMessage({0x0A000005u, 2009, answer.bytes});
                // Waits for the message to come through the client, which is seen by the counter
                // and not by its effect. Four of the five answers are meant to have no effect, so
                // there is nothing else to wait for.
                for (int i = 0; i < 250 && heard == before; ++i) QrbTest::Pump(20);
                ASSERT_GT(heard, before) << "the program's client handed the message on";
                // Gives the frame up to 25 rounds to reach the expected state. For an answer that
                // must not stop the blinking, stops and the empty test are both false, so the loop
                // ends at once. This works because the counter rises in the same call that hands
                // the message to the former handler.
                for (int i = 0; i < 25 && answer.stops != frame->Painter()->GetBlinkIdents().empty(); ++i)
                  QrbTest::Pump(20);
                EXPECT_EQ(frame->Painter()->GetBlinkIdents().empty(), answer.stops);
              }

              // Assigned again and cancelled: unit 0 goes out and the blinking stops.
              frame->AssignHWModule->trigger();
              QrbTest::Pump(30);
              ASSERT_FALSE(frame->Painter()->GetBlinkIdents().empty());
              // Drops the message of the second assignment, so that the first one seen below is
              // that of the cancel.
              simulator->ClearSent();
              frame->CancelAssignHWModule->trigger();
              for (int i = 0; i < 250 && simulator->SentMessages().empty(); ++i) QrbTest::Pump(20);
              ASSERT_EQ(simulator->SentMessages().size(), 1u) << SentText(simulator);
              EXPECT_EQ(Hex(simulator->SentMessages()[0].Payload),
                        Hex(AssignmentBytes(0xFE000008u, CcTest::kQRB9, did, 0)));
              // No answer is queued in this part, so the cancel itself has to end the blinking.
              // Its bytes are the same as those of the device's answer with unit 0.
              EXPECT_TRUE(frame->Painter()->GetBlinkIdents().empty());

              // The calibrations.
              const struct {
                QAction* action;
                std::uint32_t id;
                const char* caption;
              } calibrations[] = {{frame->CalibrateActn, 0xFE000007u, "Calibrate Touch"},
                                  {frame->CalibrateFaderActn, 0xFE000014u, "Calibrate Fader"}};
              // Both calibrations use the layout of the assignment with another message ID. As
              // there, the unit is the Frame-12's controller and not the selected module.
              for (const auto& c : calibrations) {
                SCOPED_TRACE(c.caption);
                EXPECT_EQ(c.action->text().toStdString(), c.caption);
                simulator->ClearSent();
                c.action->trigger();
                for (int i = 0; i < 250 && simulator->SentMessages().empty(); ++i) QrbTest::Pump(20);
                ASSERT_EQ(simulator->SentMessages().size(), 1u) << SentText(simulator);
                EXPECT_EQ(Hex(simulator->SentMessages()[0].Payload),
                          Hex(AssignmentBytes(c.id, CcTest::kQRB9, did, controller)));
              }

              // The former handler is put back before this function ends, because the counting one
              // refers to the local counter.
              form.App()->OnCommUDPReceived = hook;
            }),
            0);
}

// A module of a fitted Frame-4, whose controller takes no part in the assignment: "Assign phys.
// Module" shows the box that no controller was found, sends nothing and blinks nothing; the
// calibrations send nothing either.
TEST(ConsoleAssignment, AModuleWithoutControllerShowsTheBoxAndNothingIsSent) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = MakeAssignProject(folders, "no-controller.qp9");
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  TConsoleNetFrm::SetDeviceClient(nullptr);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              Mpd_ns::IBaseDevice* hall = DeviceWithUnit(form, kDesk);
              ASSERT_NE(hall, nullptr);
              EXPECT_EQ(hall->UpdateHWFitting(false), 4) << "the Hall device is fitted";
              Mpd_ns::IIOUnit* deskFader = hall->GetIOUnit(kDeskFader);
              TConsoleNetFrm* frame = ShowModule(form, deskFader);
              ASSERT_NE(frame, nullptr);
              ASSERT_EQ(frame->GetSelectedModule(), deskFader);
              frame->ActionListUpdate();
              // The action is enabled even though this module has no controller to assign. The
              // missing controller shows up when the action is triggered, as the box checked
              // below.
              ASSERT_TRUE(frame->AssignHWModule->isEnabled());
              simulator->ClearSent();
              boxes.Clear();
              frame->AssignHWModule->trigger();
              // That nothing is sent cannot be waited for as an event, so the test gives the
              // program a fixed time and then looks at the record.
              QrbTest::Pump(200);
              EXPECT_TRUE(simulator->SentMessages().empty()) << SentText(simulator);
              ASSERT_EQ(boxes.codes.size(), 1u);
              EXPECT_EQ(boxes.codes[0], 0xA002005Cu);
              EXPECT_NE(boxes.texts[0].find(L"No controller was found for the selected module."), std::wstring::npos)
                  << Platform::ToUtf8(boxes.texts[0]);
              EXPECT_TRUE(frame->Painter()->GetBlinkIdents().empty());
              // Triggered together with the cancel and without clearing the record, since nothing
              // was sent before. The single empty check after the next wait covers the three
              // actions at once. The number of boxes is not checked again after this.
              frame->CalibrateActn->trigger();
              frame->CalibrateFaderActn->trigger();
              frame->CancelAssignHWModule->trigger();
              QrbTest::Pump(200);
              EXPECT_TRUE(simulator->SentMessages().empty()) << SentText(simulator);
            }),
            0);
}

// The frame shows the console of one device and then that of another, through a module's row
// and through the mixer's "Consoles" row: the new console's modules are listed, the module of the
// row is selected, and a click in the drawing picks a module, the first time as the second.
TEST(ConsoleFrameDevices, TheConsoleOfAnotherDeviceShownFromTheFrameCanBePickedInAtOnce) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = MakeAssignProject(folders, "devices.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              Mpd_ns::IBaseDevice* studio = DeviceWithUnit(form, kBig);
              Mpd_ns::IBaseDevice* hall = DeviceWithUnit(form, kDesk);
              ASSERT_NE(studio, nullptr);
              ASSERT_NE(hall, nullptr);
              // Through the device frame the Hall console lists its modules: the reference.
              TConsoleNetFrm* frame = ShowModule(form, hall->GetIOUnit(kDeskFader));
              ASSERT_NE(frame, nullptr);
              ASSERT_EQ(frame->GetSelectedModule(), hall->GetIOUnit(kDeskFader));
              // Taken before the Studio console is shown for the first time. Later the list of the
              // Hall console, reached directly from the Studio console, has to equal this text, so
              // entries left over from the other device would be noticed.
              const std::string hallListed = ListedUnits(*frame);
              ASSERT_FALSE(hallListed.empty());
              // A Studio module, reached through the Studio device's own frame.
              Mpd_ns::IIOUnit* studioModule = studio->GetIOUnit(kBigFirst + 1);
              // Showing the device's own frame in between means that the module's row is reached
              // from outside the console frame, not by a change within it.
              form.ShowFrame(studio->AsMPO());
              QrbTest::Pump(100);
              frame = ShowModule(form, studioModule);
              ASSERT_NE(frame, nullptr);
              EXPECT_EQ(frame->GetConsole(), studioModule->GetConsoleNet());
              EXPECT_EQ(frame->GetSelectedModule(), studioModule) << "the module's row selects it";
              EXPECT_FALSE(ListedUnits(*frame).empty()) << "the console-unit controller lists the Studio console";
              EXPECT_TRUE(frame->SelectItem(kBigFirst + 1, 0, 1)) << "the module can be picked in the drawing";
              // Shown a second time, it is.
              frame = ShowModule(form, studioModule);
              ASSERT_NE(frame, nullptr);
              EXPECT_EQ(frame->GetSelectedModule(), studioModule) << "the second time";

              // The Hall console's "Consoles" row right after the Studio console, and a click in it.
              ASSERT_EQ(frame->GetSelectedModule(), studioModule);
              ASSERT_NE(frame, nullptr);
              // The frame is still showing the Studio console when this is called, so the wait
              // inside ShowConsolesRow can end before the change is done. The pumping after it
              // gives the frame time for that before the console and its list are compared.
              frame = ShowConsolesRow(form, hall->GetIOUnit(kDesk));
              ASSERT_NE(frame, nullptr);
              QrbTest::Pump(200);
              EXPECT_EQ(frame->GetConsole(), hall->GetIOUnit(kDesk)->GetConsoleNet());
              EXPECT_EQ(ListedUnits(*frame), hallListed) << "the Hall console's \"Consoles\" row after the Studio console";
              frame->Painter()->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-rest-other-device.png"));
              // With the selection empty, a selected fader module after the click can only come
              // from the click and not from an earlier step.
              frame->ConsoleUnitController()->ClearSelection(true);
              QrbTest::Pump(30);
              // The point lies on the desk's first fader module at the window size set at the
              // start of the test. A change of that size or of the drawing's layout may call for
              // another point.
              QTest::mouseClick(frame->Painter(), Qt::LeftButton, {}, QPoint(90, 420));
              for (int i = 0; i < 50 && frame->GetSelectedModule() != hall->GetIOUnit(kDeskFader); ++i) QrbTest::Pump(20);
              // The result is kept instead of checked at once, because the failure message below
              // also reports how the second click went. That shows whether just the first display
              // of the console is affected.
              const bool clicked = frame->GetSelectedModule() == hall->GetIOUnit(kDeskFader);
              // The same click once the row is shown a second time.
              frame = ShowConsolesRow(form, hall->GetIOUnit(kDesk));
              QrbTest::Pump(200);
              frame->ConsoleUnitController()->ClearSelection(true);
              QrbTest::Pump(30);
              QTest::mouseClick(frame->Painter(), Qt::LeftButton, {}, QPoint(90, 420));
              for (int i = 0; i < 50 && frame->GetSelectedModule() != hall->GetIOUnit(kDeskFader); ++i) QrbTest::Pump(20);
              const bool clickedAgain = frame->GetSelectedModule() == hall->GetIOUnit(kDeskFader);
              EXPECT_TRUE(clicked) << "a click on the Hall console's first fader module selects it; shown a second "
                                      "time, the same click selects it: "
                                   << clickedAgain;
              EXPECT_TRUE(clickedAgain);
            }),
            0);
}

// The fader menu as it opens on the drawing, for each kind of module: a module with its own
// fader, a Strip-8 with no fader, one with fader 10, the central module that may not be a fader,
// and a Strip-8 on a Frame-2F. On the console tabs the menu shows the console entries, on the
// drawing it hides them.
TEST(ConsoleFaderMenu, TheMenuOnTheDrawingFollowsTheModuleAndTheUnitItIsMountedOn) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  constexpr std::uint32_t kFaders = 12;
  // The Frame-2F and its strip exist in this test's project alone. The strip gets the value 255
  // here, because MakeProject sets the faders of its own two strips and does not know this one.
  const std::filesystem::path file = MakeProject(folders, "menu.qp9", kFaders, [](Mpd_ns::TNetDevice& device) {
    Mpd_ns::IIOUnit* fixed = QrbTest::InsertSampleUnit(&device, kTypeFrame2F, kFixed, L"Fixed frame");
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(&device, kTypeStrip8, kFixedStrip, L"Fixed strip"), nullptr);
    ASSERT_TRUE(fixed->ConnectPart(1, device.GetIOUnit(kFixedStrip), 1, false));
    ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(fixed)->SetMixer(0));
    device.GetIOUnit(kFixedStrip)->AsMPO()->AsPM()->SetPropertyUInt8(L"PFader", 255);
  });
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              Mpd_ns::IBaseDevice* device = HallDevice(form);
              ASSERT_NE(device, nullptr);
              ASSERT_EQ(MixerOf(device->GetIOUnit(kDesk))->GetFaders()->GetCount(), static_cast<std::int32_t>(kFaders));
              // The three shapes of the fader menu: kOwn is a single "(Auto)" item, kList is
              // "(None)", a separator and the mixer's faders, and kDenied is "(None)" alone. The
              // flag enabled is kept apart from the kind, as the strip on the Frame-2F gets the
              // full list with its items disabled.
              enum Kind { kOwn, kList, kDenied };
              const struct {
                const char* what;
                std::uint16_t unit;
                Kind kind;
                bool enabled;
              } cases[] = {
                  {"a Fader-4 with its own fader", kDeskFader, kOwn, false},
                  {"a Strip-8 without a fader", kStripNone, kList, true},
                  {"a Strip-8 on fader 10", kStripTen, kList, true},
                  {"the central module that may not be a fader", kDeskCentre, kDenied, true},
                  {"a Strip-8 on the Frame-2F", kFixedStrip, kList, false},
              };
              for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                Mpd_ns::IIOUnit* module = device->GetIOUnit(c.unit);
                ASSERT_NE(module, nullptr);
                TConsoleNetFrm* frame = ShowModule(form, module);
                ASSERT_NE(frame, nullptr);
                ASSERT_EQ(frame->GetSelectedModule(), module);
                // Read from the module before the menu is opened. The expected check marks follow
                // from this value and not from the table, so the menu is compared with the stored
                // property.
                const std::uint8_t pfader = PFaderOf(module);
                const OpenedMenu menu = OpenConsoleMenu(*frame, frame->Painter());
                ASSERT_TRUE(menu.shown) << "the console menu opens on the drawing";
                const std::vector<MenuItem>& items = menu.faderItems;
                const std::string listed = Describe(items);
                EXPECT_FALSE(menu.consoleItemsVisible[0] || menu.consoleItemsVisible[1] || menu.consoleItemsVisible[2])
                    << "no console entries on the drawing";
                EXPECT_TRUE(menu.faderMenuEnabled);
                ASSERT_FALSE(items.empty()) << listed;
                if (c.kind == kOwn) {
                  ASSERT_EQ(items.size(), 1u) << listed;
                  EXPECT_EQ(items[0].caption, "(Auto)");
                  EXPECT_EQ(items[0].name, FaderName(pfader)) << listed;
                  EXPECT_EQ(items[0].tag, pfader);
                  EXPECT_TRUE(items[0].checked);
                  EXPECT_FALSE(items[0].enabled);
                  // A module with its own fader has no list, so the checks below for "(None)", the
                  // separator and the faders do not apply to it.
                  continue;
                }
                EXPECT_EQ(items[0].caption, "(None)") << listed;
                EXPECT_EQ(items[0].name, "ControlMode");
                EXPECT_EQ(items[0].tag, 255u);
                EXPECT_EQ(items[0].checked, pfader == 255) << listed;
                EXPECT_EQ(items[0].enabled, c.enabled) << listed;
                if (c.kind == kDenied) {
                  EXPECT_EQ(items.size(), 1u) << "no fader item follows \"(None)\": " << listed;
                  continue;
                }
                // With the twelve faders of this project the list has 14 entries: "(None)", the
                // separator and one item per fader.
                ASSERT_EQ(items.size(), 2u + kFaders) << listed;
                EXPECT_TRUE(items[1].separator);
                EXPECT_EQ(items[1].name, "ControlModeSeparator");
                // "(None)" is counted along with the faders. For the strip with 255 it is the one
                // checked item, as no fader has that number; for the strip on fader 10 the count
                // starts at 0 and the item with tag 10 brings it to 1.
                int checked = items[0].checked ? 1 : 0;
                bool tenth = false;
                for (std::size_t i = 2; i < items.size(); ++i) {
                  const MenuItem& item = items[i];
                  EXPECT_FALSE(item.separator) << listed;
                  EXPECT_EQ(item.name, FaderName(item.tag)) << listed;
                  EXPECT_FALSE(item.caption.empty());
                  EXPECT_EQ(item.checked, item.tag == pfader) << item.name;
                  EXPECT_EQ(item.enabled, c.enabled) << item.name;
                  checked += item.checked ? 1 : 0;
                  // Compares with a name written out in full. The check of each name above uses
                  // FaderName, so this one also fixes the hexadecimal form independently of that
                  // helper.
                  tenth = tenth || (item.tag == 10 && item.name == "Fader_No0A");
                }
                EXPECT_TRUE(tenth) << listed;
                EXPECT_EQ(checked, 1) << "exactly the module's fader is checked: " << listed;
              }

              // On the console tabs.
              TConsoleNetFrm* frame = ShowConsolesRow(form, device->GetIOUnit(kDesk));
              ASSERT_NE(frame, nullptr);
              // The same popup is opened from another widget, and the three console entries that
              // were hidden on the drawing have to be visible again.
              const OpenedMenu tabs = OpenConsoleMenu(*frame, frame->ConsViewTC);
              ASSERT_TRUE(tabs.shown) << "the console menu opens on the tabs";
              EXPECT_TRUE(tabs.consoleItemsVisible[0]) << "Add Console";
              EXPECT_TRUE(tabs.consoleItemsVisible[1]) << "Rename Console ...";
              EXPECT_TRUE(tabs.consoleItemsVisible[2]) << "Remove Console";
              EXPECT_EQ(frame->AddConsole1->text(), QStringLiteral("Add Console"));
              EXPECT_EQ(frame->Rename1->text(), QStringLiteral("Rename Console ..."));
              EXPECT_EQ(frame->RemoveConsole1->text(), QStringLiteral("Remove Console"));
            }),
            0);
}

// Fader 10 chosen from the drawing's menu for a Strip-8 without a fader: one step that marks the
// project modified, taken back by Ctrl+Z in one step; chosen again, saved and reopened, it stays;
// the menu opened again shows it checked.
TEST(ConsoleFaderMenu, AFaderChosenIsOneStepUndoneByCtrlZAndKeptThroughSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = MakeProject(folders, "choose.qp9", 12);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::IBaseDevice* device = HallDevice(form);
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* strip = device->GetIOUnit(kStripNone);
              ASSERT_EQ(PFaderOf(strip), 255);
              TConsoleNetFrm* frame = ShowConsolesRow(form, device->GetIOUnit(kDesk));
              ASSERT_NE(frame, nullptr);
              EXPECT_EQ(frame->GetConsole(), device->GetIOUnit(kDesk)->GetConsoleNet());
              frame = ShowModule(form, strip);
              ASSERT_NE(frame, nullptr);
              ASSERT_EQ(frame->GetSelectedModule(), strip);
              // Checked after both rows have been shown, so that walking to the frame is known not
              // to modify the project. The modified state found later then comes from the choice
              // of the fader.
              ASSERT_FALSE(manager->IsModified());

              OpenedMenu menu = OpenConsoleMenu(*frame, frame->Painter(), "Fader_No0A");
              ASSERT_TRUE(menu.shown);
              ASSERT_NE(menu.picked, nullptr) << Describe(menu.faderItems);
              // The action is triggered after the menu has been closed, and the test waits for the
              // stored property to change instead of relying on the time the command takes.
              menu.picked->trigger();
              for (int i = 0; i < 250 && PFaderOf(strip) != 10; ++i) QrbTest::Pump(20);
              EXPECT_EQ(PFaderOf(strip), 10);
              EXPECT_TRUE(manager->IsModified()) << "Project modified";
              EXPECT_EQ(frame->GetSelectedModule(), strip) << "the module stays selected";
              QAction* undo = form.Action("ActnUndo");
              ASSERT_NE(undo, nullptr);
              EXPECT_TRUE(undo->isEnabled());
              QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
              // Fetches the device and its strip anew in each round, so the wait does not depend
              // on the undo keeping the same objects. The local pointers are likewise renewed
              // below before they are used again.
              for (int i = 0; i < 250 && PFaderOf(HallDevice(form)->GetIOUnit(kStripNone)) != 255; ++i) QrbTest::Pump(20);
              device = HallDevice(form);
              strip = device->GetIOUnit(kStripNone);
              EXPECT_EQ(PFaderOf(strip), 255) << "one Ctrl+Z takes the whole choice back";

              frame = ShowModule(form, strip);
              ASSERT_NE(frame, nullptr);
              ASSERT_EQ(frame->GetSelectedModule(), strip);
              menu = OpenConsoleMenu(*frame, frame->Painter(), "Fader_No0A");
              ASSERT_NE(menu.picked, nullptr) << Describe(menu.faderItems);
              ASSERT_FALSE(menu.faderItems.empty());
              EXPECT_TRUE(menu.faderItems[0].checked) << "\"(None)\" after the undo";
              // The second choice starts from the undone state, which the check above has
              // confirmed. It is the one that is saved.
              menu.picked->trigger();
              for (int i = 0; i < 250 && PFaderOf(strip) != 10; ++i) QrbTest::Pump(20);
              ASSERT_EQ(PFaderOf(strip), 10);
              menu = OpenConsoleMenu(*frame, frame->Painter());
              // "(None)" is part of this loop: its name is ControlMode, so it has to be unchecked
              // now that a fader is chosen.
              for (const MenuItem& item : menu.faderItems)
                if (!item.separator) {
                  EXPECT_EQ(item.checked, item.name == "Fader_No0A") << item.name;
                }
              QrbTest::Pump(100);
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-rest-fader.png")));
              // Written over the file that MakeProject made, which is the one the second program
              // run below opens.
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  // A new program run has nothing but the file to read from, so the value 10 proves that the
  // choice was saved. The other strip has had fader 10 since the setup and shows that two modules
  // may be kept on the same fader.
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = HallDevice(form);
              ASSERT_NE(device, nullptr);
              EXPECT_EQ(PFaderOf(device->GetIOUnit(kStripNone)), 10);
              EXPECT_EQ(PFaderOf(device->GetIOUnit(kStripTen)), 10);
            }),
            0);
}

// A console of twelve Fader-4 modules (48 fader strips) with 48 faders in its mixer: shown from
// the row of its first module and fitted within 300 ms, a selection change within 20 ms and the
// fader menu of a Strip-8 with the 48 faders built within 5 ms; the best of three runs each.
TEST(ConsoleFrameTiming, ATwelveModuleConsoleIsShownFittedSelectedAndItsFaderMenuBuiltInTime) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  // Twelve modules with four strips each make 48 strips, which matches the 48 faders of the mixer.
  // The desk and its strips are in the project as well and supply the Strip-8 for the menu
  // measurement.
  const std::filesystem::path file = MakeProject(folders, "timing.qp9", 48, AddBigFrame(12));
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              Mpd_ns::IBaseDevice* device = HallDevice(form);
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* big = device->GetIOUnit(kBig);
              ASSERT_NE(big, nullptr);
              ASSERT_EQ(MixerOf(big)->GetFaders()->GetCount(), 48);
              // The main thread's CPU time: other programs' turns on a busy machine do not count.
              using Clock = QrbTest::ThreadCpuClock;
              const auto ms = [](Clock::time_point from) {
                return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
              };
              // The start values lie far above the limits, so the first run replaces them and the
              // smallest time remains.
              double shown = 1e9, selection = 1e9, menu = 1e9;
              TConsoleNetFrm* frame = nullptr;
              for (int run = 0; run < 3; ++run) {
                form.ShowFrame(device->AsMPO());
                // Each run first leaves the console frame and waits until it is no longer the
                // active one. Otherwise the second and third runs would measure showing a frame
                // that is already there.
                for (int i = 0; i < 250 && dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame()); ++i) QrbTest::Pump(20);
                // Lets work left over from the change to the device frame finish before the clock
                // is read.
                QrbTest::Pump(50);
                const auto at = Clock::now();
                // ShowFrame is called directly and not through ShowModule, whose pumping would be
                // part of the measurement. The frame therefore has to be active as soon as the
                // call returns; the events it has posted are handled by processEvents inside the
                // measured time.
                form.ShowFrame(device->GetIOUnit(kBigFirst)->AsMPO());
                frame = dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame());
                ASSERT_NE(frame, nullptr);
                QApplication::processEvents();
                shown = std::min(shown, ms(at));
                ASSERT_EQ(frame->GetConsole(), big->GetConsoleNet());
              }
              QrbTest::Pump(100);
              const QImage drawing = frame->Painter()->grab().toImage();
              EXPECT_TRUE(drawing.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-rest-twelve.png")));

              for (int run = 0; run < 3; ++run) {
                // The runs select units 52, 51 and 50. A different module each time makes every
                // run a real change of the selection.
                const auto module = static_cast<std::uint16_t>(kBigFirst + 11 - run);
                const auto at = Clock::now();
                ASSERT_TRUE(frame->SelectItem(module, 0, 1));
                QApplication::processEvents();
                selection = std::min(selection, ms(at));
                EXPECT_EQ(frame->GetSelectedModule(), device->GetIOUnit(module));
              }

              Mpd_ns::IIOUnit* strip = device->GetIOUnit(kStripNone);
              // The timed menu needs a module that gets the full list, and the Fader-4 modules
              // measured so far have a single "(Auto)" item. The change to the strip is made
              // before the clock starts.
              frame = ShowModule(form, strip);
              ASSERT_NE(frame, nullptr);
              ASSERT_EQ(frame->GetSelectedModule(), strip);
              for (int run = 0; run < 3; ++run) {
                const auto at = Clock::now();
                // Builds the items without opening the popup, so the time does not include its
                // display. The number of items is checked after the time has been taken, and on
                // each run, so a repeated build must not add to the list of the one before.
                frame->FaderPopupPopup(true);
                menu = std::min(menu, ms(at));
                EXPECT_EQ(frame->ModuleMode->actions().size(), 50) << "(None), the separator and 48 faders";
              }
              RecordProperty("ShownMs", static_cast<int>(shown));
              RecordProperty("SelectionMs", static_cast<int>(selection));
              // Recorded in microseconds, since a whole number of milliseconds would say little
              // about a limit of 5 ms: 1.234 ms is stored as 1234.
              RecordProperty("FaderMenuUs", static_cast<int>(menu * 1000));
              EXPECT_LT(shown, 300 * kSlower);
              EXPECT_LT(selection, 20 * kSlower);
              EXPECT_LT(menu, 5 * kSlower);
            }),
            0);
}

}  // namespace
