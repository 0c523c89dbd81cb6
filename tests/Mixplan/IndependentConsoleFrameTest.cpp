// The console frame as the user meets it in the running program: the frame shown for the
// consoles row, a console and a mounted module with its controls, captions and drawing set up;
// the fader menu chosen, undone, saved and reopened; removing a console and deleting a module
// with and without the question; the double-click zoom; which editors the selection shows; the
// physical module assignment against the device-server simulator, and the device messages that
// reach the frame through the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Mixplan/ConsoleNetFrame.h"
#include "Mixplan/DisplayFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/ClientTestSupport.h"
#include "QRBClientComponent/InProcessSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlConsoles.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/SampleNetDevice.h"
#include "QRBUtil/Sanitizers.h"
#include "support/ThreadCpuClock.h"

// The instrumented builds run each step about ten times slower.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
constexpr int kIcSlow = 10;
#else
// Factor for the CPU time limits: with 1, a limit of 5 * kIcSlow is 5 ms; in an instrumented build
// the same expression allows 50 ms.
constexpr int kIcSlow = 1;
#endif

namespace {

using Mixplan::TConsoleNetFrm;
using Mixplan::TMPMainForm;

// Part type of the strip as InsertSampleUnit takes it; the strip has no fader of its own, so its
// fader can be chosen from the menu.
constexpr std::uint32_t kIcStrip8 = 2301;
// Unit ID given to the strip on insertion. It must stay clear of the other IDs used here, 20 for
// the frame, 21 for the Fader-4 and 23 for the Central.
constexpr std::uint16_t kIcStripUnit = 24;

// Finds the device by its content, not by a fixed number: the first of the numbers 0 to 255 that
// holds a unit 20, which is the console frame in both sample projects. Null without an active
// project or without such a device.
Mpd_ns::IBaseDevice* IcDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

// The property has eight bits; 10 means fader 10 and 255 means that no fader is chosen, the
// "(None)" entry of the menu.
std::uint8_t IcPFader(Mpd_ns::IIOUnit* unit) { return unit->AsMPO()->AsPM()->GetPropertyUInt8(L"PFader"); }

// Goes from unit 20 to its console, from there up to the virtual mixer and down again to the
// mixer's row of consoles. A missing device, console or mixer gives null, which callers must test.
Mpd_ns::IMPRedirector* IcConsolesRow(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = IcDevice(form);
  if (!device) return nullptr;
  // Unit 20 needs no test of its own, because IcDevice returns only a device that has it.
  Mpd_ns::IConsoleNet* console = device->GetIOUnit(20)->GetConsoleNet();
  Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
  return mixer ? mixer->GetConsoleNets() : nullptr;
}

// Shows the row as the main window would and returns the frame that is active afterwards. Null
// means either that there is no row or that another kind of frame came up, so callers assert on
// the result before they use it.
TConsoleNetFrm* IcShowConsoles(TMPMainForm& form) {
  Mpd_ns::IMPRedirector* row = IcConsolesRow(form);
  if (!row) return nullptr;
  form.ShowFrame(row->AsBO());
  // The event loop runs before the active frame is asked for, so that work posted while showing it
  // is done.
  QrbTest::Pump(80);
  return dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame());
}

// Looks an item up by unit, index and type together, since one unit is listed several times: unit
// 21 with index 1 is a display as type 4, a key as type 2 and an encoder as type 8. Only the root
// list is searched; null if nothing matches.
Bo_ns::IQRBEditObject* IcListed(TConsoleNetFrm& frame, std::uint16_t unit, std::uint16_t index, std::uint16_t type) {
  Bo_ns::TObjectsList* list = frame.ConsoleUnitController()->GetRootList();
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    Bo_ns::IQRBEditObject* object = list->GetItem(i).TryGetEditObject();
    if (Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(object))
      if (ident->GetUnit() == unit && ident->GetPort() == index && ident->GetType() == type) return object;
  }
  return nullptr;
}

// The defaults, index 0 and type 1, address the module itself and not one of its controls. A
// refused selection is noted as a failure but does not end the caller, which goes on with whatever
// is selected.
void IcSelect(TConsoleNetFrm& frame, std::uint16_t unit, std::uint16_t index = 0, std::uint16_t type = 1) {
  EXPECT_TRUE(frame.SelectItem(unit, index, type)) << unit << "." << index << " type " << type;
  QrbTest::Pump(30);
}

// Values copied out of a menu action, so a list taken earlier stays valid when the menu is filled
// again.
struct IcItem {
  std::string caption;
  std::string name;
  bool checked;
  bool enabled;
  bool separator;
  // The fader's number from the action's data, 255 for "(None)"; an action without data reads as
  // 0.
  unsigned tag;
};

// Calls the menu's popup handler directly, with no menu on the screen that would wait for the
// user, and then copies the entries. The result belongs to the module selected at that moment, so
// select first.
std::vector<IcItem> IcFaderMenu(TConsoleNetFrm& frame, bool onPainter = true) {
  // Has to come before the actions are read: the entries and their check marks are those of the
  // last call.
  frame.FaderPopupPopup(onPainter);
  std::vector<IcItem> items;
  for (QAction* item : frame.ModuleMode->actions())
    items.push_back({item->text().toStdString(), item->objectName().toStdString(), item->isChecked(),
                     item->isEnabled(), item->isSeparator(), item->data().toUInt()});
  return items;
}

// Searches the menu as it was last filled, so IcFaderMenu must have run for the current selection.
// Separators are passed over because their empty data would read as tag 0.
QAction* IcMenuItem(TConsoleNetFrm& frame, unsigned tag) {
  for (QAction* item : frame.ModuleMode->actions())
    if (!item->isSeparator() && item->data().toUInt() == tag) return item;
  return nullptr;
}

// Depth-first search of the parts tree: an element is compared before its children, and the first
// match ends the search. A null list counts as empty, which also ends the recursion at the leaves.
Mp_ctrls::TCtrlHWPartData* IcFind(Qrbobjedit::TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list, std::uint32_t part) {
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    auto* element = dynamic_cast<Mp_ctrls::TCtrlHWPartData*>(list->GetItem(i).TryGetEditObject());
    // An entry of another class is skipped together with everything below it.
    if (!element) continue;
    // The part number alone is not enough; the element must also carry a part definition to count
    // as a part that can be dragged.
    if (element->partDef && element->partID == part) return element;
    if (auto* below = IcFind(tree, tree.GetChildList(element, nullptr), part)) return below;
  }
  return nullptr;
}

// A Fader-4 dragged from "Console Parts" and dropped on the frame's slot; the new unit's ID, 0
// when refused.
std::uint32_t IcDropFader(TConsoleNetFrm& frame, std::uint16_t slot) {
  // The drop is played through the two controllers without mouse events: the parts tree supplies
  // the drag object, and the console's edit controller answers it, first on whether it accepts the
  // part and then by mounting it.
  Qrbobjedit::TCtrlHWPartsTree& tree = *frame.PartsTreeController();
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = frame.ConsoleUnitController()->GetConsoleEditController();
  Mp_ctrls::TCtrlHWPartData* fader = IcFind(tree, tree.GetRootList(), QrbTest::kSampleFader4);
  if (!fader || !edit) return 0;
  // Cleared first so that the Fader-4 is the only part in the drag.
  tree.ClearSelection(true);
  if (!tree.Select(fader, true)) return 0;
  auto* drag = dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(tree.OnDragStart());
  if (!drag) return 0;
  tree.CanAcceptDrag(drag);
  // The target slot travels in the source ident: unit 20 is the console frame and the last value
  // its slot. The ID of the new unit comes back in the other ident, the destination.
  drag->GetSrcIdent() = Mpd_ns::TUnitItemIdent(0, 20, slot);
  // The first of two steps: this kind only asks for acceptance. The second kind below does the
  // mounting and is sent only after uer_Accepted.
  drag->Kind = Unitslink_ns::uet_AddConnectPartAccept;
  edit->OnEditCB(drag, nullptr);
  std::uint32_t added = 0;
  // OnEditCB leaves its answer in the drag object, so Result must be read before the object is
  // reused with the next Kind.
  if (drag->Result == Unitslink_ns::uer_Accepted) {
    drag->Kind = Unitslink_ns::uet_AddConnectPart;
    edit->OnEditCB(drag, nullptr);
    // The destination ident is read only after success; in the other cases added stays 0, which
    // the caller takes as refused.
    if (drag->Result == Unitslink_ns::uer_Success) added = drag->GetDstIdent().unit;
  }
  // Ends the drag for a refused drop as well as for a successful one. The new ID has been copied
  // out before, so the drag object is not touched after this call.
  tree.DoEndDrag(frame.Painter());
  return added;
}

// A sample device: a Frame-4 with a Fader-4 in slot 1, the Central in slot 3 and a Strip-8 in
// slot 4; twelve faders in the console's mixer; project ID "QRB9".
std::filesystem::path IcProject(QrbTest::ProgramFolders& folders, const char* name) {
  // The same path is used for saving here and as the command line argument of the run that
  // follows.
  const std::filesystem::path file = folders.File(name);
  // A complete program run without a file builds and saves the project. An ASSERT inside the
  // lambda leaves only the lambda, so the path is returned even when building stopped halfway, and
  // the failure is already on record by then.
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Studio");
              ASSERT_NE(device, nullptr);
              // Unit 20 is the Frame-4; the calls below mount the modules into it by slot number.
              Mpd_ns::IIOUnit* desk = device->GetIOUnit(20);
              // The strip has to exist before it can be connected to slot 4 below.
              ASSERT_NE(QrbTest::InsertSampleUnit(device, kIcStrip8, kIcStripUnit, L"Studio strip"), nullptr);
              // The first argument is the slot of the frame, the third the port of the module.
              // Slot 2 gets nothing in this project.
              ASSERT_TRUE(desk->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(desk->ConnectPart(3, device->GetIOUnit(23), 1, false));
              ASSERT_TRUE(desk->ConnectPart(4, device->GetIOUnit(kIcStripUnit), 1, false));
              // Puts the console on mixer 0; the lines below then reach that mixer through the
              // console to add its faders.
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(desk)->SetMixer(0));
              auto* mixer = dynamic_cast<Mpd_ns::TVirtualMixer*>(
                  desk->GetConsoleNet()->AsVirtualMixerChild()->GetVirtualMixer());
              ASSERT_NE(mixer, nullptr);
              // Twelve faders give the menu at least 14 entries, 1 for "(None)", 1 separator and
              // 12 faders, and make number 10 a valid choice.
              ASSERT_NE(mixer->InsertFaders(12), nullptr);
              manager->GetActiveProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  return file;
}

// A sample installation that passes the hardware fitting: the core with its power supply, the
// I/O unit on NET 1 and a Frame-12 (unit 20) on the console link, whose controller takes part in
// the assignment of the modules; a Fader-4 in slot 1, the Central in slot 3 and a Strip-8 in
// slot 4; twelve faders in the console's mixer; project ID "QRB9".
constexpr std::uint32_t kIcFrame12 = 2002;

// Built unit by unit and cabled by hand, because the assignment needs an installation that fits
// completely. As in IcProject, the path is returned even if an ASSERT ended the building early.
std::filesystem::path IcAssignProject(QrbTest::ProgramFolders& folders, const char* name) {
  const std::filesystem::path file = folders.File(name);
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              auto* device = dynamic_cast<Mpd_ns::TNetDevice*>(
                  manager->AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
              ASSERT_NE(device, nullptr);
              device->SetPropertyText(L"Name", L"Studio");
              // The core is added only if the new device came without a unit 1; the power supply,
              // the I/O unit and the frame are all cabled to it below.
              if (!device->GetIOUnit(1)) QrbTest::InsertSampleUnit(device, QrbTest::kSampleCoreL, 1);
              // Type, unit ID and label of each unit. The IDs are the ones the cable table refers
              // to, so a change here needs the same change there.
              const struct {
                std::uint32_t type, id;
                const wchar_t* label;
              } units[] = {{QrbTest::kSampleNetPSU48, QrbTest::kSamplePSUUnit, L"Studio power"},
                           {QrbTest::kSampleAIO8, 10, L"Studio stage"},
                           {kIcFrame12, 20, L"Studio frame"},
                           {QrbTest::kSampleFader4, 21, L"Studio fader A"},
                           {QrbTest::kSampleCentral, 23, L"Studio centre"},
                           {kIcStrip8, kIcStripUnit, L"Studio strip"}};
              // All units are inserted before the first cable, since a cable needs both of its
              // ends.
              for (const auto& unit : units)
                ASSERT_NE(QrbTest::InsertSampleUnit(device, unit.type, unit.id, unit.label), nullptr) << unit.id;
              // Each row reads unit, port, other unit, other port: {20, 13, 1, 11} joins port 13
              // of the frame to port 11 of the core, and {20, 4, 24, 1} puts the strip into slot
              // 4. Slot 2 is left free, as the assignment case mounts a Fader-4 there.
              const std::uint32_t cables[][4] = {{QrbTest::kSamplePSUUnit, 1, 1, 12}, {10, 1, 1, 1}, {20, 13, 1, 11},
                                                 {20, 1, 21, 1}, {20, 3, 23, 1}, {20, 4, kIcStripUnit, 1}};
              // The message names both ends of the cable, for example "20.13 to 1.11", as the loop
              // would not tell which row was refused.
              for (const auto& cable : cables)
                ASSERT_TRUE(device->GetIOUnit(cable[0])->ConnectPart(cable[1], device->GetIOUnit(cable[2]), cable[3], false))
                    << cable[0] << "." << cable[1] << " to " << cable[2] << "." << cable[3];
              Mpd_ns::IIOUnit* desk = device->GetIOUnit(20);
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(desk)->SetMixer(0));
              auto* mixer = dynamic_cast<Mpd_ns::TVirtualMixer*>(
                  desk->GetConsoleNet()->AsVirtualMixerChild()->GetVirtualMixer());
              ASSERT_NE(mixer, nullptr);
              ASSERT_NE(mixer->InsertFaders(12), nullptr);
              // The fitting state is reset once everything is cabled, so that the update on the
              // next line judges the finished installation.
              device->ResetFittingState();
              // A misfit is reported here, next to its cause, and not only later as an assignment
              // that sends nothing; the project is still saved.
              EXPECT_EQ(device->UpdateHWFitting(false), Mpd_ns::FITSTATE_FITTED) << "the installation fits";
              // The characters of this ID are the bytes 0x51 0x52 0x42 0x39, which the expected
              // messages carry right after their four leading bytes.
              manager->GetActiveProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  return file;
}

// The fixed size gives each run the same room for the drawing and its zoom. The window must really
// be shown, because a widget reports itself visible only when its parents are visible too.
void IcStart(TMPMainForm& form) {
  form.resize(1400, 850);
  form.show();
  QrbTest::Pump();
}

// Milliseconds of the main thread's CPU time since from: a loaded machine's other programs do not
// count.
long IcMs(QrbTest::ThreadCpuClock::time_point from) {
  // Microseconds are divided down, so part of a millisecond is dropped: 4999 gives 4 and still
  // passes a limit of "less than 5", 5000 gives 5 and fails.
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(QrbTest::ThreadCpuClock::now() - from).count() / 1000);
}

// The share of the drawing's pixels that are not its background: the console drawn or not.
double IcDrawnShare(QWidget* painter) {
  // Takes every fourth pixel in both directions, a sixteenth of the image, which is enough to tell
  // a drawn console from an empty background.
  const QImage image = painter->grab().toImage();
  // An empty picture counts as nothing drawn, so the caller's lower limit fails and no pixel is
  // read.
  if (image.isNull() || image.width() == 0) return 0;
  long drawn = 0;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4)
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0x666666u) ++drawn;
  // The divisor can be slightly more than the pixels looked at: 400 by 400 gives 100 * 100 samples
  // but divides by 101 * 101. The share comes out a little low and cannot exceed 1.
  return static_cast<double>(drawn) / ((image.width() / 4 + 1) * (image.height() / 4 + 1));
}

// ---------------------------------------------------------------------------------------------

TEST(IndependentConsoleFrame, ShowsForTheConsolesRowAConsoleAndAModuleWithItsControlsAndDrawing) {
  // Declared before IcProject, which already runs the program once, so the folders and the
  // scripted answers are in place for both runs and outlast them.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IcProject(folders, "ic-shown.qp9");
  // The second run gets the saved file as its argument and starts with the project loaded. The
  // value compared with 0 is the result of the whole run.
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IcStart(form);
              const auto at = QrbTest::ThreadCpuClock::now();
              TConsoleNetFrm* frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr) << "the consoles row shows the console frame";
              // The time is only recorded with the result, not limited. Being CPU time, it leaves
              // out the idle part of the 80 ms pump.
              RecordProperty("ShowMs", static_cast<int>(IcMs(at)));
              EXPECT_STREQ(frame->metaObject()->className(), "Mixplan::TConsoleNetFrm");
              EXPECT_GT(IcDrawnShare(frame->Painter()), 0.05) << "the console is drawn when first shown";
              EXPECT_TRUE(frame->Painter()->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ic-console-first.png")));
              Mpd_ns::IBaseDevice* device = IcDevice(form);

              // The same frame for the console itself and for a mounted module.
              Mpd_ns::IConsoleNet* console = device->GetIOUnit(20)->GetConsoleNet();
              ASSERT_NE(console, nullptr);
              // The console is passed directly here and not through its row; both ways must lead
              // to the same frame.
              form.ShowFrame(console->AsMPO());
              QrbTest::Pump(50);
              // Pointers are compared, not class names: the frame already open has to be reused,
              // and a second one of the same class would fail.
              EXPECT_EQ(form.GetActiveFrame(), frame)
                  << "a console shows " << (form.GetActiveFrame() ? form.GetActiveFrame()->metaObject()->className() : "nothing");
              form.ShowFrame(device->GetIOUnit(kIcStripUnit)->AsMPO());
              QrbTest::Pump(50);
              EXPECT_EQ(form.GetActiveFrame(), frame)
                  << "a mounted module shows " << (form.GetActiveFrame() ? form.GetActiveFrame()->metaObject()->className() : "nothing");
              // Back to the row, so that everything below sees the consoles view and not the view
              // of the single module.
              frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);

              // Captions of the controls, the tabs and the actions.
              const struct {
                const char* what;
                QString shown;
                const char* expected;
              } captions[] = {
                  {"Add button", frame->BtnAddConsole->text(), "Add"},
                  {"Remove button", frame->BtnRemoveConsole->text(), "Remove"},
                  {"Properties tab", frame->ConsoleModTabs->tabText(0), "Properties"},
                  {"Console Parts tab", frame->ConsoleModTabs->tabText(1), "Console Parts"},
                  {"more modules", QString(frame->LblOptionDialog->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>"))),
                   "Click here to see more modules"},
                  {"assign", frame->AssignHWModule->text(), "Assign phys. Module"},
                  {"cancel", frame->CancelAssignHWModule->text(), "Cancel phys. Module Assignment"},
                  {"touch", frame->CalibrateActn->text(), "Calibrate Touch"},
                  {"fader", frame->CalibrateFaderActn->text(), "Calibrate Fader"},
                  {"print layout", frame->PrintSingleMod->text(), "Print module layout..."},
                  {"print labels", frame->PrintKeyLabels->text(), "Print key labels..."},
                  {"delete", frame->Delete2->text(), "Delete Module(s)"},
                  {"add console", frame->AddConsole1->text(), "Add Console"},
                  {"rename console", frame->Rename1->text(), "Rename Console ..."},
                  {"remove console", frame->RemoveConsole1->text(), "Remove Console"},
                  {"zoom in", frame->ActZoomIn->text(), "Zoom In"},
                  {"zoom out", frame->ActZoomOut->text(), "Zoom Out"},
                  {"controller assignment", frame->ToolButton6->text(), "Show Controller Assignment"},
              };
              for (const auto& c : captions) EXPECT_EQ(c.shown.toStdString(), c.expected) << c.what;
              // The model is asserted because the next line reads the header through it.
              ASSERT_NE(frame->VST_HWPARTS->model(), nullptr);
              EXPECT_EQ(frame->VST_HWPARTS->model()->headerData(0, Qt::Horizontal).toString().toStdString(),
                        "Available parts for mounting (Use Drag&Drop)");
              // The two labels are found by their text among all labels of the panel, so their
              // names and their order do not matter.
              bool typeLabel = false, sizeLabel = false;
              for (QLabel* label : frame->PanelConsoleCfgTop->findChildren<QLabel*>()) {
                typeLabel = typeLabel || label->text() == QStringLiteral("Type of Console:");
                sizeLabel = sizeLabel || label->text() == QStringLiteral("Size:");
              }
              EXPECT_TRUE(typeLabel) << "\"Type of Console:\"";
              EXPECT_TRUE(sizeLabel) << "\"Size:\"";
              EXPECT_FALSE(frame->ToolButton8->isVisible()) << "the HTML export buttons stay hidden";
              EXPECT_FALSE(frame->ToolButton9->isVisible());
              // One console in the project gives one tab, and the tab shows the console's name;
              // the removal case below relies on both.
              ASSERT_EQ(frame->ConsViewTC->count(), 1);
              EXPECT_EQ(frame->ConsViewTC->tabText(0), QStringLiteral("Studio frame"));

              // The drawing as it is set up.
              Unitpainter_ns::TQRBUnitPainter* painter = frame->Painter();
              ASSERT_NE(painter, nullptr);
              EXPECT_TRUE(painter->isVisible());
              // The same colour that IcDrawnShare treats as background; the drawn share means
              // something only as long as the two agree.
              EXPECT_EQ(painter->GetBackgroundColor() & 0xFFFFFFu, 0x666666u);
              EXPECT_TRUE(painter->GetCenterViewOn());
              EXPECT_FLOAT_EQ(painter->GetScreenScale(), 0.37795275f);
              // 47 is 32 + 8 + 4 + 2 + 1, so it includes the types selected in these cases: module
              // 1, key 2, display 4 and encoder 8.
              EXPECT_EQ(painter->GetSelectableTypes(), 47u);
              // The enabled modes must match exactly, 0x18B36 as the union of the two groups. Of
              // the active modes only the first group is required, and others may be on besides.
              EXPECT_EQ(painter->GetEnabledPainterModes(), 0x10004u | 0x8B32u);
              EXPECT_EQ(painter->GetActivePainterModes() & 0x10004u, 0x10004u);

              // The caption: type name and number, a blank, the quoted label, ", ", the console's
              // name and " Console Configuration".
              const std::wstring caption = frame->GetFrameCaption();
              auto* deviceObject = dynamic_cast<Mpd_ns::TMPObject*>(device->AsMPO());
              ASSERT_NE(deviceObject, nullptr);
              const std::wstring deviceLabel = deviceObject->GetLabelText();
              const std::wstring consoleName = frame->ConsViewTC->tabText(0).toStdWString();
              EXPECT_NE(caption.find(L" \"" + deviceLabel + L"\", " + consoleName + L" Console Configuration"),
                        std::wstring::npos)
                  << Platform::ToUtf8(caption) << " (device label " << Platform::ToUtf8(deviceLabel) << ")";
              // Complements the search above: nothing may follow the fixed ending.
              EXPECT_TRUE(caption.ends_with(L" Console Configuration")) << Platform::ToUtf8(caption);
              EXPECT_GT(IcDrawnShare(frame->Painter()), 0.05) << "the console is drawn when shown again";
              // The pictures go to the output folder for a look by eye; only the saving itself is
              // checked.
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ic-console-frame.png")));
            }),
            0);
}

// The fader menu on the drawing: a module with its own fader, a strip whose fader is chosen
// from the console's faders (fader 10 among them), "(None)" chosen and checked next time; each
// click one undo step; saved and reopened.
TEST(IndependentConsoleFrame, FaderMenuChoosesTheConsolesFaderInOneStepUndoneSavedAndReopened) {
  // As in the other cases, these exist before the first program run and serve all the runs below,
  // including the one that reopens the file.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IcProject(folders, "ic-fader.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IcStart(form);
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              TConsoleNetFrm* frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IBaseDevice* device = IcDevice(form);

              auto at = QrbTest::ThreadCpuClock::now();
              IcSelect(*frame, kIcStripUnit);
              // Without this module selected the menu below would be built for something else, so
              // the case stops here if the selection failed.
              ASSERT_EQ(frame->GetSelectedModule(), device->GetIOUnit(kIcStripUnit));
              // The clock is started again after the selection, so the limit covers only the
              // building of the menu.
              at = QrbTest::ThreadCpuClock::now();
              std::vector<IcItem> items = IcFaderMenu(*frame);
              EXPECT_LT(IcMs(at), 5 * kIcSlow) << "the fader menu is built at once";
              // Asserted because the first two entries are read by position next. More than 14
              // entries are allowed.
              ASSERT_GE(items.size(), 14u) << "(None), the separator and the twelve faders";
              EXPECT_EQ(items[0].caption, "(None)");
              EXPECT_EQ(items[0].tag, 255u);
              EXPECT_TRUE(items[1].separator);
              // Found by its tag, which is the fader's number, so its position in the menu does
              // not matter.
              const auto tenth = std::find_if(items.begin(), items.end(), [](const IcItem& i) { return i.tag == 10; });
              ASSERT_NE(tenth, items.end());
              // The object name ends in the fader number as two hexadecimal digits: 10 becomes 0A.
              EXPECT_EQ(tenth->name, "Fader_No0A");
              EXPECT_TRUE(tenth->enabled);
              EXPECT_TRUE(frame->ModuleMode->isEnabled());

              // Fader 10 chosen through the menu.
              ASSERT_FALSE(manager->IsModified());
              // The project was still unmodified after selecting and opening the menu, so the
              // modification seen below comes from this click alone.
              ASSERT_NE(IcMenuItem(*frame, 10), nullptr);
              IcMenuItem(*frame, 10)->trigger();
              // The handling of the click has to finish before the property and the selection are
              // read.
              QrbTest::Pump(40);
              EXPECT_EQ(IcPFader(device->GetIOUnit(kIcStripUnit)), 10);
              EXPECT_TRUE(manager->IsModified());
              EXPECT_EQ(frame->GetSelectedModule(), device->GetIOUnit(kIcStripUnit)) << "the module stays selected";
              // Selects again if the click lost the selection, which the line above has then
              // reported; otherwise the menu that follows would not be the strip's.
              if (!frame->GetSelectedModule()) IcSelect(*frame, kIcStripUnit);
              // Filled again, because the check marks copied earlier date from before the click.
              items = IcFaderMenu(*frame);
              for (const IcItem& item : items)
                if (!item.separator) {
                  // Compared in both directions: the entry with tag 10 must be checked, and each
                  // other one, "(None)" included, must not be.
                  EXPECT_EQ(item.checked, item.tag == 10) << item.name;
                }

              // "(None)" chosen: checked at the next opening.
              ASSERT_NE(IcMenuItem(*frame, 255), nullptr);
              IcMenuItem(*frame, 255)->trigger();
              QrbTest::Pump(40);
              // The tag of the entry is what ends up in the property, so "(None)" is stored as 255
              // and not as a missing value.
              EXPECT_EQ(IcPFader(device->GetIOUnit(kIcStripUnit)), 255);
              if (!frame->GetSelectedModule()) IcSelect(*frame, kIcStripUnit);
              items = IcFaderMenu(*frame);
              ASSERT_FALSE(items.empty());
              EXPECT_TRUE(items[0].checked) << "PFader 255 checks (None)";

              // One undo step per click: back to fader 10.
              QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
              QrbTest::Pump(50);
              // Looked up again after the undo, so that no pointer from before it is used.
              device = IcDevice(form);
              // Two clicks were made and one undo sent: the value must be that of the first click,
              // neither 255 nor the value from before both.
              EXPECT_EQ(IcPFader(device->GetIOUnit(kIcStripUnit)), 10);

              // A module with its own fader offers only "(Auto)".
              frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              // Unit 21 is the Fader-4, which has faders of its own.
              IcSelect(*frame, 21);
              items = IcFaderMenu(*frame);
              // Exactly one entry: none of the twelve console faders may be offered here.
              ASSERT_EQ(items.size(), 1u);
              EXPECT_EQ(items[0].caption, "(Auto)");
              EXPECT_FALSE(items[0].enabled);
              EXPECT_TRUE(items[0].checked);
              // Saved in the state after the undo, with the strip on fader 10; the second run
              // expects just this value.
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IcStart(form);
              Mpd_ns::IBaseDevice* device = IcDevice(form);
              ASSERT_NE(device, nullptr);
              // Read before any console frame is shown, so the value comes from the file and not
              // from something the frame did.
              EXPECT_EQ(IcPFader(device->GetIOUnit(kIcStripUnit)), 10);
              TConsoleNetFrm* frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              IcSelect(*frame, kIcStripUnit);
              // The result is not needed; the call fills the menu that IcMenuItem searches on the
              // next line.
              IcFaderMenu(*frame);
              QAction* ten = IcMenuItem(*frame, 10);
              ASSERT_NE(ten, nullptr);
              EXPECT_TRUE(ten->isChecked()) << "the reopened project checks fader 10";
            }),
            0);
}

// Removing a console asks 0x60020067 first; No keeps it, Yes removes it and Ctrl+Z brings it
// back. A module deleted by the Delete key of the drawing asks first; No keeps it; the menu's
// "Delete Module(s)" deletes without the question.
TEST(IndependentConsoleFrame, RemovingAConsoleAndDeletingAModuleByKeyAskFirst) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IcProject(folders, "ic-delete.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IcStart(form);
              TConsoleNetFrm* frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);

              // The module by the Delete key on the drawing.
              IcSelect(*frame, kIcStripUnit);
              // Makes sure that the key below has the strip as its target, as both deletions are
              // judged by whether this unit is still there.
              ASSERT_EQ(frame->GetSelectedModule(), IcDevice(form)->GetIOUnit(kIcStripUnit));
              // Forgets the boxes of earlier steps, so the texts searched below belong to this key
              // press alone.
              boxes.Clear();
              // Queued before the key press, because the question comes up while the key is being
              // handled and needs its answer there.
              boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
              frame->Painter()->setFocus();
              QTest::keyClick(frame->Painter(), Qt::Key_Delete);
              QrbTest::Pump(50);
              // The question is looked for as part of any box text, so neither other boxes nor
              // words around it disturb the result.
              bool asked = false;
              for (const std::wstring& text : boxes.texts)
                asked = asked || text.find(L"Do you want to delete current selected module?") != std::wstring::npos;
              EXPECT_TRUE(asked) << "the Delete key asks before deleting";
              EXPECT_NE(IcDevice(form)->GetIOUnit(kIcStripUnit), nullptr) << "No keeps the module";

              frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              // Shown and selected afresh, so the second deletion does not depend on what the
              // refused one left selected.
              IcSelect(*frame, kIcStripUnit);
              // No answer is queued this time, as this way of deleting must not ask.
              boxes.Clear();
              // Brings the enabled state of the actions up to date with the selection; a disabled
              // QAction ignores trigger, and nothing would be deleted.
              frame->UnitBinder()->Update();
              ASSERT_TRUE(frame->Delete2->isEnabled());
              frame->Delete2->trigger();
              QrbTest::Pump(50);
              for (const std::wstring& text : boxes.texts)
                EXPECT_EQ(text.find(L"Do you want to delete current selected module?"), std::wstring::npos)
                    << "the menu deletes without the question";
              EXPECT_EQ(IcDevice(form)->GetIOUnit(kIcStripUnit), nullptr) << "the menu deletes the module";
              QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
              QrbTest::Pump(50);
              // Only the unit's presence is looked at; the lookup goes through the project again
              // because the old pointer belongs to the deleted module.
              EXPECT_NE(IcDevice(form)->GetIOUnit(kIcStripUnit), nullptr) << "undone";

              // The console: No keeps it.
              frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              ASSERT_EQ(frame->ConsViewTC->count(), 1);
              boxes.Clear();
              boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
              // The button follows its binder, and a click on a disabled button has no effect, so
              // the state is updated before it is asserted and clicked.
              frame->ConsolesBinder()->Update();
              ASSERT_TRUE(frame->BtnRemoveConsole->isEnabled());
              QTest::mouseClick(frame->BtnRemoveConsole, Qt::LeftButton);
              QrbTest::Pump(50);
              // An empty list would make front() undefined, so it is asserted first; the same
              // holds for the Yes case below.
              ASSERT_FALSE(boxes.codes.empty());
              EXPECT_EQ(boxes.codes.front(), Mixplan::kConsDeleteConsolesMsg);
              EXPECT_EQ(frame->ConsViewTC->count(), 1) << "No keeps the console";

              // Yes removes it; Ctrl+Z brings it back.
              boxes.Clear();
              // The same click with the other answer: the kept console of the step before is the
              // starting point here.
              boxes.answers.push_back(Qrbinfo_ns::kAnswerYes);
              frame->ConsolesBinder()->Update();
              QTest::mouseClick(frame->BtnRemoveConsole, Qt::LeftButton);
              QrbTest::Pump(50);
              ASSERT_FALSE(boxes.codes.empty());
              EXPECT_EQ(boxes.codes.front(), Mixplan::kConsDeleteConsolesMsg);
              // Either no tab is left or the first one has another name. The tab's text is read
              // only when there is a tab, as the left side is evaluated first.
              const bool removed = frame->ConsViewTC->count() == 0 || frame->ConsViewTC->tabText(0) != QStringLiteral("Studio frame");
              EXPECT_TRUE(removed) << "Yes removes the console";
              QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
              QrbTest::Pump(50);
              // The frame is asked for again, as its row was emptied and restored in between.
              frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr) << "undone: the console is back";
              ASSERT_EQ(frame->ConsViewTC->count(), 1);
              EXPECT_EQ(frame->ConsViewTC->tabText(0), QStringLiteral("Studio frame"));
            }),
            0);
}

// A double click on a module zooms to it; a second one on the same module fits the console
// again; a double click on another module zooms to that one.
TEST(IndependentConsoleFrame, DoubleClickZoomsToTheModuleAndASecondOneFitsAgain) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IcProject(folders, "ic-zoom.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IcStart(form);
              TConsoleNetFrm* frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Unitpainter_ns::TQRBUnitPainter* painter = frame->Painter();
              // The zoom at first showing, with the whole console fitted; the later values are
              // measured against it.
              const float fitted = painter->GetZoom();
              IcSelect(*frame, 21);
              // The handler is called directly and acts on the selection, so the module must be
              // selected before it; no mouse position is involved.
              frame->PainterDblClick();
              QrbTest::Pump(30);
              const float onModule = painter->GetZoom();
              // The distances are chosen so that the two states cannot be confused: with a fitted
              // zoom of 1.0, the module needs more than 1.05, while a fitted view must lie between
              // 0.97 and 1.03.
              EXPECT_GT(onModule, fitted * 1.05f) << "zoomed to the module";
              frame->PainterDblClick();
              QrbTest::Pump(30);
              EXPECT_NEAR(painter->GetZoom(), fitted, fitted * 0.03f) << "the second double click fits again";
              frame->PainterDblClick();
              QrbTest::Pump(30);
              EXPECT_NEAR(painter->GetZoom(), onModule, onModule * 0.03f) << "a third one zooms again";
              // The view is still zoomed to unit 21 here. If this double click were taken for a
              // second one on the same module, the zoom would fall back to the fitted value and
              // miss the limit below.
              IcSelect(*frame, kIcStripUnit);
              frame->PainterDblClick();
              QrbTest::Pump(30);
              EXPECT_GT(painter->GetZoom(), fitted * 1.05f) << "another module: zoomed to it";
              // The zoom buttons step the zoom.
              const float before = painter->GetZoom();
              // One step out and one step in must cancel each other, so the value from before both
              // clicks is expected again within 0.001.
              QTest::mouseClick(frame->ToolButton1, Qt::LeftButton);
              QrbTest::Pump(20);
              EXPECT_LT(painter->GetZoom(), before) << "Zoom Out";
              QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);
              QrbTest::Pump(20);
              EXPECT_NEAR(painter->GetZoom(), before, 1e-3) << "Zoom In";
            }),
            0);
}

// What the selection shows: a module the module options and the flags, a key the key editors,
// a display the display sub-frame, a mixed selection the notice; the actions follow the flags.
TEST(IndependentConsoleFrame, TheSelectionDecidesEditorsSubFramesAndActions) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IcProject(folders, "ic-select.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IcStart(form);
              TConsoleNetFrm* frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              // One row per kind of item. In each row the reported kind equals the type selected,
              // and editors says whether the key editors are active, 1, or not, 0.
              const struct {
                const char* what;
                std::uint16_t unit, index, type;
                std::uint16_t kind;
                int editors;  // -1: not looked at
                bool display;
              } cases[] = {
                  {"a display", 21, 1, 4, 4, 0, true},
                  {"an encoder", 21, 1, 8, 8, 1, false},
                  {"a key", 21, 1, 2, 2, 1, false},
                  {"another key", 21, 5, 2, 2, 1, false},
                  {"a module", 21, 0, 1, 1, -1, false},
              };
              // The module is the last case on purpose of order: it stays selected after the loop,
              // and the flags, the actions and the mixed selection below build on that.
              for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                // "Console Parts" is put in front before each selection; otherwise "Properties"
                // could still be in front from the case before and prove nothing.
                frame->SetRightTab(1);
                // Only controls are looked up in the drawing's list beforehand; the module is left
                // to the selection itself.
                if (c.type != 1) {
                  ASSERT_NE(IcListed(*frame, c.unit, c.index, c.type), nullptr) << "listed in the drawing";
                }
                const auto at = QrbTest::ThreadCpuClock::now();
                IcSelect(*frame, c.unit, c.index, c.type);
                // 60 ms in a normal build and 600 ms in an instrumented one, again in CPU time.
                EXPECT_LT(IcMs(at), (20 + 30 + 10) * kIcSlow) << "selection change (with the 30 ms pump)";
                EXPECT_EQ(frame->GetSelectedKind(), c.kind);
                if (c.editors >= 0) {
                  EXPECT_EQ(frame->EditorContainer()->IsActive(), c.editors == 1);
                }
                // isHidden tells whether the sub-frame itself is switched off, whichever tab is in
                // front; isVisible would also depend on its parents.
                EXPECT_EQ(!frame->DisplaySubFrame()->isHidden(), c.display);
                if (c.editors == 1) {
                  EXPECT_EQ(frame->GetRightTab(), 0) << "editors bring \"Properties\" forward";
                }
              }
              // The module: all three flags; the actions follow them.
              EXPECT_EQ(frame->GetModuleFlags(), 7);
              // The actions are refreshed by an explicit call, so their state is the one for the
              // flags just read. The value 7 is 1 + 2 + 4, all three bits set.
              frame->ActionListUpdate();
              EXPECT_TRUE(frame->AssignHWModule->isEnabled());
              EXPECT_TRUE(frame->CancelAssignHWModule->isEnabled());
              EXPECT_TRUE(frame->PrintSingleMod->isEnabled());
              EXPECT_TRUE(frame->PrintKeyLabels->isEnabled());

              // A module and a key together: no editors and the notice.
              Bo_ns::IQRBEditObject* key = IcListed(*frame, 21, 1, 2);
              ASSERT_NE(key, nullptr);
              // Selected without clearing first, so the key joins the module left from the loop,
              // and the count below is 2.
              frame->ConsoleUnitController()->Select(key, true);
              QrbTest::Pump(30);
              // Asserted because the notice means nothing if only one item is selected.
              ASSERT_EQ(frame->ConsoleUnitController()->GetSelectedCount(), 2u);
              EXPECT_EQ(frame->PanelOptionsCaption->text(), QStringLiteral("Please select one ore more unique elements!"));
              EXPECT_FALSE(frame->EditorContainer()->IsActive());

              // Nothing selected: the flags clear, the actions follow.
              frame->ConsoleUnitController()->ClearSelection(true);
              QrbTest::Pump(30);
              EXPECT_EQ(frame->GetModuleFlags(), 0);
              EXPECT_EQ(frame->GetSelectedModule(), nullptr);
              // Called again, since the actions would otherwise still show the state set for the
              // module.
              frame->ActionListUpdate();
              EXPECT_FALSE(frame->AssignHWModule->isEnabled());
              EXPECT_FALSE(frame->PrintSingleMod->isEnabled());
              EXPECT_FALSE(frame->SetFaderActn->isEnabled());

              // "Console Parts" shows the parts tree and the console's type and size.
              QTest::mouseClick(frame->ConsoleModTabs, Qt::LeftButton, {},
                                frame->ConsoleModTabs->tabRect(1).center());
              // The tab was clicked with the mouse and not set through SetRightTab, so the whole
              // way from the click to the panels is covered.
              QrbTest::Pump(50);
              EXPECT_EQ(frame->GetRightTab(), 1);
              EXPECT_TRUE(frame->VST_HWPARTS->isVisible());
              EXPECT_TRUE(frame->PanelConsoleCfgTop->isVisible());
              // The panels of the two tabs exclude each other: with the parts in front, the
              // options must be gone.
              EXPECT_FALSE(frame->PanelOptions->isVisible());
              EXPECT_EQ(frame->PartsTreeController()->GetEditMode(), Qrbobjedit::cmEdit);
            }),
            0);
}

// The physical assignment against the simulator: a Fader-4 mounted by drag and drop is assigned
// through the frame's controller, and the sent bytes are the golden message (project "QRB9" as
// 0x51524239); cancel sends unit 0; the calibrations their own IDs. The device's answers reach
// the frame through the main window: unit 0 for this project and device stops the blinking.
TEST(IndependentConsoleFrame, AssignmentSendsTheGoldenMessageAndTheDevicesAnswerStopsTheBlinking) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = IcAssignProject(folders, "ic-assign.qp9");
  // The message class is registered before the simulator and the client exchange anything.
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  // The simulator is started before the client, which needs something to connect to.
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  // The frame class is handed a plain pointer that it does not own; client keeps the object alive
  // through the whole run below. It is set before the program starts, so the frame has it from the
  // beginning.
  TConsoleNetFrm::SetDeviceClient(client.get());
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              IcStart(form);
              TConsoleNetFrm* frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              // Tab 1 is "Console Parts"; the drop below takes its part from the tree on this tab.
              frame->ConsoleModTabsChange(1);
              QrbTest::Pump(50);
              // Slot 2 is the one the installation leaves free; 1, 3 and 4 are occupied.
              const std::uint32_t added = IcDropFader(*frame, 2);
              ASSERT_NE(added, 0u) << "the Fader-4 mounts in slot 2";
              QrbTest::Pump(50);
              Mpd_ns::IBaseDevice* device = IcDevice(form);
              // The messages carry the device number in a single byte, so it is cut to that size
              // here.
              const std::uint8_t did = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID());

              // The unit that provides the assignment, as the sample's frame defines it.
              std::uint32_t controller = 0;
              Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
              // The controller is recognised by a constant of its part definition, not by a fixed
              // ID. Entries that are not I/O units are skipped, and if several units qualify the
              // last one counts.
              for (std::uint32_t i = 0; units && i < units->Size(); ++i)
                if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i)))
                  if (unit->AsMPO()->GetConst(L"RESOURCE.ASSIGN_MOD_PROVIDED") != 0)
                    controller = unit->AsMPO()->AsBO()->GetID();
              // 0 serves as "none found", and in the messages unit 0 means cancel, so the case
              // must not go on with it.
              ASSERT_NE(controller, 0u) << "the frame's controller is a unit of the device";

              frame = IcShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              IcSelect(*frame, static_cast<std::uint16_t>(added));
              ASSERT_EQ(frame->GetSelectedModule(), device->GetIOUnit(added));
              // Only the lowest flag is looked at here, the others may have any value.
              EXPECT_EQ(frame->GetModuleFlags() & 1, 1);
              // Cleared right before the action, so that the messages found below were sent by it.
              simulator->ClearSent();
              boxes.Clear();
              frame->ActionListUpdate();
              ASSERT_TRUE(frame->AssignHWModule->isEnabled());
              frame->AssignHWModule->trigger();
              // Longer than the other pumps, as the message has to pass through the client to the
              // simulator.
              QrbTest::Pump(200);
              // Names both units if the frame reported a missing controller, which explains the
              // absent message better than the comparison below.
              for (std::uint32_t code : boxes.codes)
                EXPECT_NE(code, Mixplan::kConsNoControllerMsg) << "controller unit " << controller << ", module " << added;
              // Four leading bytes, the project ID, the device byte and the controller's ID with
              // the high byte first: a controller 300, which is 0x012C, would be sent as 0x01
              // 0x2C. The number of the module being assigned does not appear.
              const std::vector<std::uint8_t> golden = {0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, did,
                                                        static_cast<std::uint8_t>(controller >> 8),
                                                        static_cast<std::uint8_t>(controller)};
              // Searches the bytes at any position in each sent payload, so what surrounds them
              // and other messages sent meanwhile do not matter.
              auto sentContains = [&](const std::vector<std::uint8_t>& bytes) {
                for (const auto& sent : simulator->SentMessages())
                  if (std::search(sent.Payload.begin(), sent.Payload.end(), bytes.begin(), bytes.end()) !=
                      sent.Payload.end())
                    return true;
                return false;
              };
              EXPECT_TRUE(sentContains(golden)) << "sent " << simulator->SentMessages().size() << " messages";
              EXPECT_FALSE(frame->Painter()->GetBlinkIdents().empty()) << "the connected units blink";

              // The device's answers through the main window's hook.
              auto fromDevice = [&](const std::vector<std::uint8_t>& bytes) {
                // Builds a received message by hand and passes it to the hook with the client as
                // sender, the way a message from the device would arrive. The message lives only
                // for this call.
                Qrbcslib_ns::TUDPMsgV6 message(nullptr);
                message.GetDataStream()->Write(bytes.data(), bytes.size());
                // The hook must be set before it can be called; a failure leaves just this lambda.
                ASSERT_TRUE(form.App()->OnCommUDPReceived);
                form.App()->OnCommUDPReceived(client.get(), &message);
                QrbTest::Pump(20);
              };
              // Each of the first two rows differs from the last in one point: the unit is 5 and
              // not 0, or the first and last byte of the project ID are exchanged. Only a message
              // that matches in all points may stop the blinking.
              const struct {
                const char* what;
                std::vector<std::uint8_t> bytes;
                bool stops;
              } answers[] = {
                  {"unit 5", {0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, did, 0x00, 0x05}, false},
                  {"another project", {0xFE, 0x00, 0x00, 0x08, 0x39, 0x52, 0x42, 0x51, did, 0x00, 0x00}, false},
                  {"unit 0, this project and device", {0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, did, 0x00, 0x00}, true},
              };
              for (const auto& a : answers) {
                SCOPED_TRACE(a.what);
                // Set anew for each answer, so an empty list afterwards is due to that answer. The
                // ident names the device, unit 20 and slot 2, where the Fader-4 was mounted.
                std::vector<Mpd_ns::TUnitItemIdent> blink{Mpd_ns::TUnitItemIdent(did, 20, 2)};
                frame->Painter()->SetBlinkIdents(blink);
                fromDevice(a.bytes);
                EXPECT_EQ(frame->Painter()->GetBlinkIdents().empty(), a.stops);
              }

              // Cancel: unit 0; the calibrations: their IDs, the same controller.
              const struct {
                const char* what;
                // The handlers are called through member pointers and not through their actions,
                // so their enabled state plays no part here.
                void (TConsoleNetFrm::*run)();
                std::vector<std::uint8_t> bytes;
              } sends[] = {
                  {"cancel", &TConsoleNetFrm::CancelAssignHWModuleExecute,
                   {0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, did, 0x00, 0x00}},
                  {"touch", &TConsoleNetFrm::CalibrateActnExecute,
                   {0xFE, 0x00, 0x00, 0x07, 0x51, 0x52, 0x42, 0x39, did, static_cast<std::uint8_t>(controller >> 8),
                    static_cast<std::uint8_t>(controller)}},
                  {"fader", &TConsoleNetFrm::CalibrateFaderActnExecute,
                   {0xFE, 0x00, 0x00, 0x14, 0x51, 0x52, 0x42, 0x39, did, static_cast<std::uint8_t>(controller >> 8),
                    static_cast<std::uint8_t>(controller)}},
              };
              // The last answer above has emptied the list, so it is filled again; otherwise the
              // final check would hold without cancel doing anything.
              std::vector<Mpd_ns::TUnitItemIdent> blink{Mpd_ns::TUnitItemIdent(did, 20, 2)};
              frame->Painter()->SetBlinkIdents(blink);
              for (const auto& s : sends) {
                SCOPED_TRACE(s.what);
                // Emptied for each command, so a message can only be credited to the handler that
                // has just run.
                simulator->ClearSent();
                (frame->*s.run)();
                QrbTest::Pump(200);
                EXPECT_TRUE(sentContains(s.bytes));
              }
              // Looked at after all three commands: cancel, the first, clears the list, and the
              // two calibrations must not fill it again.
              EXPECT_TRUE(frame->Painter()->GetBlinkIdents().empty()) << "cancel stops the blinking";
            }),
            0);
  // The pointer is withdrawn while client still exists; after the end of this function it would
  // point to a destroyed object.
  TConsoleNetFrm::SetDeviceClient(nullptr);
}

}  // namespace
