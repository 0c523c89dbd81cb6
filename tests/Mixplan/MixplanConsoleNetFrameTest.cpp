// The console frame in the running program: the mixer's "Consoles" row shows it with the
// drawing of the console; the fader menu of a module, a fader chosen in one step and undone; a
// console renamed through its tab menu; a module dragged from "Console Parts" and undone; the
// physical module assignment against the device-server simulator and the device message that
// ends it; saved and reopened, the fader and the name stay.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
#include "Mixplan/PanelOptionsFrameNet.h"
#include "Mixplan/QRBEditorContainer.h"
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
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/Sanitizers.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlConsoles.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

namespace {

using Mixplan::TConsoleNetFrm;
using Mixplan::TMPMainForm;

constexpr std::uint32_t kCnStrip8 = 2301;
constexpr std::uint16_t kCnStripUnit = 24;

Mpd_ns::IBaseDevice* CnDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

std::uint8_t CnDeviceNumber(Mpd_ns::IBaseDevice* device) {
  return static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID());
}

std::uint8_t CnPFader(Mpd_ns::IIOUnit* unit) { return unit->AsMPO()->AsPM()->GetPropertyUInt8(L"PFader"); }

// The frame shown for the mixer's consoles row.
TConsoleNetFrm* CnShowConsoles(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = CnDevice(form);
  if (!device) return nullptr;
  Mpd_ns::IConsoleNet* console = device->GetIOUnit(20)->GetConsoleNet();
  Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
  Mpd_ns::IMPRedirector* consoles = mixer ? mixer->GetConsoleNets() : nullptr;
  if (!consoles) return nullptr;
  form.ShowFrame(consoles->AsBO());
  QrbTest::Pump(80);
  return dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame());
}

void CnSelect(TConsoleNetFrm& frame, std::uint16_t unit, std::uint16_t index = 0, std::uint16_t type = 1) {
  std::string listed;
  Bo_ns::TObjectsList* list = frame.ConsoleUnitController()->GetRootList();
  for (std::uint32_t i = 0; list && i < list->Count(); ++i)
    if (Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(list->GetItem(i).TryGetEditObject()))
      listed += std::to_string(ident->GetUnit()) + "." + std::to_string(ident->GetPort()) + "/" +
                std::to_string(ident->GetType()) + " ";
  EXPECT_TRUE(frame.SelectItem(unit, index, type)) << unit << "." << index << " type " << type << ": " << listed;
  QrbTest::Pump(30);
}

// The console-unit controller's entry of the item, or null.
Bo_ns::IQRBEditObject* CnElement(TConsoleNetFrm& frame, std::uint16_t unit, std::uint16_t index, std::uint16_t type) {
  Qrbobjedit::TEditControllerConsoleUnit& controller = *frame.ConsoleUnitController();
  std::vector<Bo_ns::TObjectsList*> lists{controller.GetRootList()};
  for (std::size_t at = 0; at < lists.size(); ++at)
    for (std::uint32_t i = 0; lists[at] && i < lists[at]->Count(); ++i) {
      Bo_ns::IQRBEditObject* element = lists[at]->GetItem(i).TryGetEditObject();
      Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(element);
      if (ident && ident->GetUnit() == unit && ident->GetType() == type && ident->GetPort() == index) return element;
      if (Bo_ns::TObjectsList* below = element ? controller.GetChildList(element, nullptr) : nullptr) lists.push_back(below);
    }
  return nullptr;
}

struct CnItem {
  std::string caption;
  std::string name;
  bool checked;
  bool enabled;
  bool separator;
  unsigned tag;
};

std::vector<CnItem> CnFaderMenu(TConsoleNetFrm& frame, bool onPainter = true) {
  frame.FaderPopupPopup(onPainter);
  std::vector<CnItem> items;
  for (QAction* item : frame.ModuleMode->actions())
    items.push_back({item->text().toStdString(), item->objectName().toStdString(), item->isChecked(),
                     item->isEnabled(), item->isSeparator(), item->data().toUInt()});
  return items;
}

QAction* CnUndo(TMPMainForm& form) { return form.Action("ActnUndo"); }

Mp_ctrls::TCtrlHWPartData* CnFind(Qrbobjedit::TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list, std::uint32_t part) {
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    auto* element = dynamic_cast<Mp_ctrls::TCtrlHWPartData*>(list->GetItem(i).TryGetEditObject());
    if (!element) continue;
    if (element->partDef && element->partID == part) return element;
    if (auto* below = CnFind(tree, tree.GetChildList(element, nullptr), part)) return below;
  }
  return nullptr;
}

// A Fader-4 dragged from "Console Parts" and dropped on the slot: the new unit's ID, 0 when refused.
std::uint32_t CnDropFader(TConsoleNetFrm& frame, std::uint16_t slot) {
  Qrbobjedit::TCtrlHWPartsTree& tree = *frame.PartsTreeController();
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = frame.ConsoleUnitController()->GetConsoleEditController();
  Mp_ctrls::TCtrlHWPartData* fader = CnFind(tree, tree.GetRootList(), QrbTest::kSampleFader4);
  if (!fader || !edit) return 0;
  tree.ClearSelection(true);
  if (!tree.Select(fader, true)) return 0;
  auto* drag = dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(tree.OnDragStart());
  if (!drag) return 0;
  tree.CanAcceptDrag(drag);
  drag->GetSrcIdent() = Mpd_ns::TUnitItemIdent(0, 20, slot);
  drag->Kind = Unitslink_ns::uet_AddConnectPartAccept;
  edit->OnEditCB(drag, nullptr);
  std::uint32_t added = 0;
  if (drag->Result == Unitslink_ns::uer_Accepted) {
    drag->Kind = Unitslink_ns::uet_AddConnectPart;
    edit->OnEditCB(drag, nullptr);
    if (drag->Result == Unitslink_ns::uer_Success) added = drag->GetDstIdent().unit;
  }
  tree.DoEndDrag(frame.Painter());
  return added;
}

std::size_t CnDrawnGroups(Unitpainter_ns::TQRBUnitPainter& painter, std::uint32_t unitID) {
  std::size_t count = 0;
  for (const auto& [key, group] : painter.GetStorage().ByOwner)
    if (group.ElemID.unit == unitID && !group.Cmds.empty()) ++count;
  return count;
}

// The number of colours of the picture, counted up to the limit.
std::size_t CnColours(const QImage& image, std::size_t limit = 8) {
  std::vector<QRgb> seen;
  for (int y = 0; y < image.height() && seen.size() < limit; y += 2)
    for (int x = 0; x < image.width() && seen.size() < limit; x += 2)
      if (std::find(seen.begin(), seen.end(), image.pixel(x, y)) == seen.end()) seen.push_back(image.pixel(x, y));
  return seen.size();
}

std::filesystem::path CnProject(QrbTest::ProgramFolders& folders, const char* name,
                                const std::function<void(Mpd_ns::TNetDevice&)>& more = {}) {
  const std::filesystem::path file = folders.File(name);
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* desk = device->GetIOUnit(20);
              ASSERT_NE(QrbTest::InsertSampleUnit(device, kCnStrip8, kCnStripUnit, L"Hall strip"), nullptr);
              ASSERT_TRUE(desk->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(desk->ConnectPart(3, device->GetIOUnit(23), 1, false));
              ASSERT_TRUE(desk->ConnectPart(4, device->GetIOUnit(kCnStripUnit), 1, false));
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(desk)->SetMixer(0));
              // Twelve faders in the console's mixer.
              auto* mixer = dynamic_cast<Mpd_ns::TVirtualMixer*>(desk->GetConsoleNet()->AsVirtualMixerChild()->GetVirtualMixer());
              ASSERT_NE(mixer, nullptr);
              ASSERT_NE(mixer->InsertFaders(12), nullptr);
              if (more) more(*device);
              manager->GetActiveProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  return file;
}

TEST(ConsoleNetFrame, TheConsolesRowShowsTheDrawingAFaderIsChosenUndoneTheConsoleRenamedAModuleMountedSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = CnProject(folders, "console-net-frame.qp9");
  std::uint8_t chosen = 0;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    form.resize(1400, 850);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    const auto shownAt = std::chrono::steady_clock::now();
    TConsoleNetFrm* frame = CnShowConsoles(form);
    ASSERT_NE(frame, nullptr) << "the consoles row shows the console frame";
    const auto shownMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shownAt).count();
    RecordProperty("ShowMs", static_cast<int>(shownMs));
    Mpd_ns::IBaseDevice* device = CnDevice(form);
    Mpd_ns::IIOUnit* desk = device->GetIOUnit(20);
    EXPECT_EQ(frame->GetConsole(), desk->GetConsoleNet());
    ASSERT_EQ(frame->ConsViewTC->count(), 1);
    EXPECT_EQ(frame->ConsViewTC->tabText(0), QStringLiteral("Hall frame"));
    EXPECT_EQ(CnDrawnGroups(*frame->Painter(), 21), 1u) << "the mounted fader module is drawn";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-net-frame-shown.png")));
    EXPECT_EQ(QString::fromStdWString(frame->GetFrameCaption()).endsWith(QStringLiteral(" Console Configuration")), true)
        << Platform::ToUtf8(frame->GetFrameCaption());
    // The device's type name and number as the project tree shows them, its label quoted, then
    // the console's name.
    EXPECT_EQ(frame->GetFrameCaption(),
              L"Device " + std::to_wstring(dynamic_cast<Mpd_ns::TMPObject*>(device->AsMPO())->GetDisplayNumber()) +
                  L" \"Hall\", Hall frame Console Configuration");
    EXPECT_EQ(device->AsMPO()->GetDescription(0).rfind(L"Device " + std::to_wstring(
                  dynamic_cast<Mpd_ns::TMPObject*>(device->AsMPO())->GetDisplayNumber()) + L" ", 0), 0u);

    // The fader menu of the three kinds of module.
    CnSelect(*frame, 21);
    ASSERT_EQ(frame->GetSelectedModule(), device->GetIOUnit(21));
    EXPECT_EQ(frame->GetSelectedKind(), 1);
    EXPECT_EQ(frame->GetModuleFlags(), 7) << "assignment needed, a module, keys";
    std::vector<CnItem> items = CnFaderMenu(*frame);
    ASSERT_EQ(items.size(), 1u) << "a module with its own fader";
    EXPECT_EQ(items[0].caption, "(Auto)");
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[0].enabled);
    char own[16];
    std::snprintf(own, sizeof own, "Fader_No%02X", CnPFader(device->GetIOUnit(21)));
    EXPECT_EQ(items[0].name, own);

    CnSelect(*frame, 23);
    ASSERT_EQ(frame->GetSelectedModule(), device->GetIOUnit(23));
    items = CnFaderMenu(*frame);
    ASSERT_EQ(items.size(), 1u) << "DENY_AS_FADER 1: no fader follows \"(None)\"";
    EXPECT_EQ(items[0].caption, "(None)");
    EXPECT_EQ(items[0].name, "ControlMode");
    EXPECT_EQ(items[0].tag, 255u);

    Mpd_ns::IIOUnit* strip = device->GetIOUnit(kCnStripUnit);
    CnSelect(*frame, kCnStripUnit);
    ASSERT_EQ(frame->GetSelectedModule(), strip);
    items = CnFaderMenu(*frame);
    ASSERT_GE(items.size(), 3u) << "(None), the separator and the console's faders";
    EXPECT_EQ(items[0].caption, "(None)");
    EXPECT_EQ(items[0].checked, CnPFader(strip) == 255);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[1].name, "ControlModeSeparator");
    for (std::size_t i = 2; i < items.size(); ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Fader_No%02X", items[i].tag);
      EXPECT_EQ(items[i].name, name);
      EXPECT_FALSE(items[i].caption.empty());
      EXPECT_EQ(items[i].checked, CnPFader(strip) == items[i].tag);
    }
    bool tenth = false;
    for (const CnItem& item : items) tenth = tenth || (item.tag == 10 && item.name == "Fader_No0A");
    EXPECT_TRUE(tenth) << "fader 10 is named with two upper-case hexadecimal digits";
    // The console entries show on the tabs only.
    CnFaderMenu(*frame, true);
    EXPECT_FALSE(frame->Rename1->isVisible());
    CnFaderMenu(*frame, false);
    EXPECT_TRUE(frame->Rename1->isVisible());
    EXPECT_TRUE(frame->AddConsole1->isVisible());
    EXPECT_TRUE(frame->RemoveConsole1->isVisible());

    // A fader chosen: one step that marks the project modified; Ctrl+Z takes it back.
    ASSERT_FALSE(manager->IsModified());
    const std::uint8_t before = CnPFader(strip);
    items = CnFaderMenu(*frame);
    QAction* pick = nullptr;
    for (QAction* item : frame->ModuleMode->actions())
      if (!item->isSeparator() && item->data().toUInt() != before && item->data().toUInt() != 255) pick = item;
    ASSERT_NE(pick, nullptr);
    chosen = static_cast<std::uint8_t>(pick->data().toUInt());
    pick->trigger();
    QrbTest::Pump(30);
    EXPECT_EQ(CnPFader(strip), chosen);
    EXPECT_TRUE(manager->IsModified());
    QAction* undo = CnUndo(form);
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    device = CnDevice(form);
    strip = device->GetIOUnit(kCnStripUnit);
    EXPECT_EQ(CnPFader(strip), before) << "one undo step";

    // The console renamed through its tab menu.
    frame = CnShowConsoles(form);
    ASSERT_NE(frame, nullptr);
    dialogs.inputs.push_back(L"Desk A");
    frame->ConsolesBinder()->Update();
    frame->FaderPopupPopup(false);
    ASSERT_TRUE(frame->Rename1->isEnabled());
    frame->Rename1->trigger();
    QrbTest::Pump(50);
    ASSERT_EQ(dialogs.inputsAsked.size(), 1u);
    EXPECT_EQ(dialogs.inputsAsked[0], L"Rename Console|New Label:|Hall frame");
    device = CnDevice(form);
    EXPECT_EQ(device->GetIOUnit(20)->GetLabelText(), L"Desk A");
    EXPECT_EQ(frame->ConsViewTC->tabText(0), QStringLiteral("Desk A"));
    // A cancelled box renames nothing.
    frame->ConsolesBinder()->Update();
    frame->Rename1->trigger();
    QrbTest::Pump(30);
    EXPECT_EQ(device->GetIOUnit(20)->GetLabelText(), L"Desk A");

    // The fader once more, to be saved.
    frame = CnShowConsoles(form);
    ASSERT_NE(frame, nullptr);
    CnSelect(*frame, kCnStripUnit);
    CnFaderMenu(*frame);
    for (QAction* item : frame->ModuleMode->actions())
      if (!item->isSeparator() && item->data().toUInt() == chosen) item->trigger();
    QrbTest::Pump(50);
    device = CnDevice(form);
    EXPECT_EQ(CnPFader(device->GetIOUnit(kCnStripUnit)), chosen);
    // A Fader-4 dragged from "Console Parts" onto the free slot 2, and undone.
    frame->ConsoleModTabsChange(1);
    QrbTest::Pump(50);
    EXPECT_TRUE(frame->VST_HWPARTS->isVisible());
    EXPECT_TRUE(frame->PanelConsoleCfgTop->isVisible());
    const std::uint32_t added = CnDropFader(*frame, 2);
    ASSERT_NE(added, 0u);
    QrbTest::Pump(50);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Add + Connect IOUnit"));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    device = CnDevice(form);
    EXPECT_EQ(device->GetIOUnit(added), nullptr);

    frame = CnShowConsoles(form);
    ASSERT_NE(frame, nullptr);
    frame->ConsoleModTabsChange(0);
    QrbTest::Pump(100);
    // After the undone mount the drawing is drawn again: the console and its modules.
    EXPECT_EQ(CnDrawnGroups(*frame->Painter(), 21), 1u) << "the fader module is drawn after the undo";
    const QImage drawing = frame->Painter()->grab().toImage();
    EXPECT_TRUE(drawing.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-net-frame-after-undo.png")));
    EXPECT_GE(CnColours(drawing), 3u) << "the drawing after the undo is not all one colour";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-net-frame.png")));
    EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = CnDevice(form);
              ASSERT_NE(device, nullptr);
              EXPECT_EQ(CnPFader(device->GetIOUnit(kCnStripUnit)), chosen);
              EXPECT_EQ(device->GetIOUnit(20)->GetLabelText(), L"Desk A");
            }),
            0);
}

// The right-hand tab and the selection: which editors and sub-frames show.
TEST(ConsoleNetFrame, TheSelectionDecidesTheEditorsAndTheTabsTheActiveControllers) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = CnProject(folders, "console-net-select.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              TConsoleNetFrm* frame = CnShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              const struct {
                const char* what;
                std::uint16_t unit, index, type;
                std::uint16_t kind;
                bool editors;
                bool display;
                std::uint16_t alsoType;  // a second item of the same unit joins the selection
                bool unique;
              } cases[] = {
                  // A module's options are its own sub-frame's, not the editors'.
                  {"a module", 21, 0, 1, 1, false, false, 0, true},
                  {"a key", 21, 1, 2, 2, true, false, 0, true},
                  {"two keys", 21, 1, 2, 2, true, false, 2, true},
                  {"a display", 21, 1, 4, 4, false, true, 0, true},
                  {"an encoder", 21, 1, 8, 8, true, false, 0, true},
                  {"a module and a key", 21, 0, 1, 0, false, false, 2, false},
                  {"a key and a display", 21, 1, 2, 0, false, false, 4, false},
              };
              for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                CnSelect(*frame, c.unit, c.index, c.type);
                if (c.alsoType != 0) {
                  Bo_ns::IQRBEditObject* second = CnElement(*frame, c.unit, 2, c.alsoType);
                  ASSERT_NE(second, nullptr);
                  frame->ConsoleUnitController()->Select(second, true);
                  QrbTest::Pump(30);
                  ASSERT_EQ(frame->ConsoleUnitController()->GetSelectedCount(), 2u);
                }
                const auto at = std::chrono::steady_clock::now();
                frame->CONC_OnSelectChanged(frame->ConsoleUnitController()->GetSelectedList());
                EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - at)
                              .count(),
                          200);
                EXPECT_EQ(frame->GetSelectedKind(), c.kind);
                EXPECT_EQ(frame->GetSelectedModule(), CnDevice(form)->GetIOUnit(c.unit));
                EXPECT_EQ(frame->EditorContainer()->IsActive(), c.editors);
                EXPECT_EQ(frame->DisplaySubFrame()->isVisible(), c.display);
                EXPECT_EQ(frame->ModuleOptionsSubFrame()->isVisible(), c.kind == 1);
                EXPECT_EQ(frame->PanelOptionsCaption->text() == QStringLiteral("Please select one ore more unique elements!"),
                          !c.unique);
                EXPECT_EQ(frame->GetRightTab(), 0);
              }
              // SetRightTab: -1 switches both off, 1 the parts tree on.
              frame->SetRightTab(1);
              EXPECT_EQ(frame->PartsTreeController()->GetEditMode(), Qrbobjedit::cmEdit);
              EXPECT_EQ(frame->ConsoleUnitController()->GetEditMode(), Qrbobjedit::cmEdit);
              frame->SetRightTab(-1);
              EXPECT_EQ(frame->PartsTreeController()->GetEditMode(), Qrbobjedit::cmOff);
              EXPECT_EQ(frame->ConsoleUnitController()->GetEditMode(), Qrbobjedit::cmOff);
              frame->SetRightTab(0);
              // Exiting: a selection change only hides the module options.
              frame->ExitFrame();
              EXPECT_TRUE(frame->IsExiting());
              frame->DoSelect(1, nullptr);
              EXPECT_EQ(frame->GetSelectedModule(), nullptr);
              frame->InitFrame();
              EXPECT_FALSE(frame->IsExiting());
            }),
            0);
}

// The assignment: the sample's console offers its modules no connected controller, so the
// assignment shows 0xA002005C and sends nothing; a device message of the assignment for this
// project and device with unit 0 stops the blinking, unit 5, another project or a short message
// does not.
TEST(ConsoleNetFrame, WithoutControllerNothingIsSentAndTheDevicesAnswerWithUnitZeroStopsTheBlinking) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = CnProject(folders, "console-net-assign.qp9");
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  TConsoleNetFrm::SetDeviceClient(client.get());
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              TConsoleNetFrm* frame = CnShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IBaseDevice* device = CnDevice(form);
              const std::uint8_t did = CnDeviceNumber(device);

              CnSelect(*frame, 21);
              ASSERT_EQ(frame->GetSelectedModule(), device->GetIOUnit(21));
              EXPECT_EQ(frame->GetModuleFlags() & 1, 1) << "the fader module needs a physical assignment";
              simulator->ClearSent();
              boxes.codes.clear();
              frame->AssignHWModuleExecute();
              QrbTest::Pump(30);
              EXPECT_TRUE(simulator->SentMessages().empty());
              ASSERT_FALSE(boxes.codes.empty());
              EXPECT_EQ(boxes.codes.back(), Mixplan::kConsNoControllerMsg);
              frame->CalibrateActnExecute();
              frame->CalibrateFaderActnExecute();
              EXPECT_TRUE(simulator->SentMessages().empty());

              // The device messages, through the main window's hook as the client hands them on.
              std::vector<Mpd_ns::TUnitItemIdent> blink{Mpd_ns::TUnitItemIdent(did, 20, 1)};
              const std::vector<std::uint8_t> stop = {0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, did, 0x00, 0x00};
              const struct {
                const char* what;
                std::vector<std::uint8_t> bytes;
                bool stops;
              } cases[] = {
                  {"unit 5", {0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, did, 0x00, 0x05}, false},
                  {"another project", {0xFE, 0x00, 0x00, 0x08, 0x58, 0x52, 0x42, 0x39, did, 0x00, 0x00}, false},
                  {"another device", {0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, static_cast<std::uint8_t>(did + 1), 0x00, 0x00}, false},
                  {"10 bytes", {0xFE, 0x00, 0x00, 0x08, 0x51, 0x52, 0x42, 0x39, did, 0x00}, false},
                  {"another message", {0xFE, 0x00, 0x00, 0x07, 0x51, 0x52, 0x42, 0x39, did, 0x00, 0x00}, false},
                  {"unit 0 for this project and device", stop, true},
              };
              for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                std::vector<Mpd_ns::TUnitItemIdent> idents = blink;
                frame->Painter()->SetBlinkIdents(idents);
                ASSERT_FALSE(frame->Painter()->GetBlinkIdents().empty());
                frame->HandleDeviceMessage(c.bytes);
                EXPECT_EQ(frame->Painter()->GetBlinkIdents().empty(), c.stops);
              }
              // "Cancel phys. Module Assignment" stops the blinking in every case.
              std::vector<Mpd_ns::TUnitItemIdent> idents = blink;
              frame->Painter()->SetBlinkIdents(idents);
              frame->CancelAssignHWModuleExecute();
              EXPECT_TRUE(frame->Painter()->GetBlinkIdents().empty());
              EXPECT_TRUE(simulator->SentMessages().empty());
            }),
            0);
  TConsoleNetFrm::SetDeviceClient(nullptr);
}

// The two hidden "Creat HTML" buttons export the shown console into the export folder, without
// and with its TFT elements, and each shows its done box with the written path.
TEST(ConsoleNetFrame, TheHiddenHTMLButtonsExportTheShownConsoleAndShowTheirBoxes) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = CnProject(folders, "console-net-html.qp9");
  const std::filesystem::path out = folders.File("html");
  std::filesystem::create_directories(out);
  ::unsetenv("QRB_MP_CONSOLE_EXPORT_XSL");
  ::setenv("QRB_MP_CONSOLE_EXPORT_HTML_DIR", out.string().c_str(), 1);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              TConsoleNetFrm* frame = CnShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              EXPECT_FALSE(frame->ToolButton8->isVisible());
              EXPECT_FALSE(frame->ToolButton9->isVisible());
              const struct {
                QToolButton* button;
                const wchar_t* done;
              } cases[] = {
                  {frame->ToolButton8, L"Export HTML-Console done.\n\nPath: "},
                  {frame->ToolButton9, L"Export HTML-Console (incl. TFT Elements) done.\n\nPath: "},
              };
              for (const auto& c : cases) {
                SCOPED_TRACE(Platform::ToUtf8(c.done));
                std::filesystem::remove_all(out);
                std::filesystem::create_directories(out);
                boxes.Clear();
                c.button->click();
                QrbTest::Pump(30);
                ASSERT_EQ(boxes.codes.size(), 1u);
                EXPECT_EQ(boxes.codes[0], 0x80020000u);
                const std::wstring& text = boxes.texts[0];
                ASSERT_EQ(text.rfind(c.done, 0), 0u) << Platform::ToUtf8(text);
                const std::filesystem::path page(Platform::ToUtf8(text.substr(std::wcslen(c.done))));
                EXPECT_EQ(page.parent_path(), out);
                EXPECT_NE(page.filename().string().find("_U20_Console.html"), std::string::npos) << page;
                std::ifstream in(page, std::ios::binary);
                const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_NE(html.find("id=\"console20\""), std::string::npos);
                EXPECT_NE(html.find("id=\"module21\""), std::string::npos);
              }
            }),
            0);
  ::unsetenv("QRB_MP_CONSOLE_EXPORT_HTML_DIR");
}

// A mounted module shows the console frame with the module selected. The form's captions stay
// on the bound items when the controllers update their actions, and the bound buttons still act;
// the parts tree shows its column title; the centre view stays on when the special painter mode
// is left; a fader chosen keeps the module selected as a module.
TEST(ConsoleNetFrame, AMountedModuleShowsTheFrameTheFormsCaptionsStayAndAFaderChosenKeepsTheModule) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = CnProject(folders, "console-net-captions.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              TConsoleNetFrm* frame = CnShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IBaseDevice* device = CnDevice(form);
              Mpd_ns::IIOUnit* strip = device->GetIOUnit(kCnStripUnit);

              // The strip mounted in the desk, reached as a row of its own.
              form.ShowFrame(strip->AsMPO());
              QrbTest::Pump(50);
              ASSERT_EQ(form.GetActiveFrame(), frame)
                  << (form.GetActiveFrame() ? form.GetActiveFrame()->metaObject()->className() : "nothing");
              EXPECT_EQ(frame->GetSelectedModule(), strip) << "the module shown is selected in the drawing";
              EXPECT_EQ(frame->GetSelectedKind(), 1);

              // The controllers' updates with the delete enabled and disabled: the captions stay.
              const auto captionsStay = [&](const char* when) {
                SCOPED_TRACE(when);
                const struct {
                  QString shown;
                  const char* expected;
                } captions[] = {
                    {frame->Delete2->text(), "Delete Module(s)"},
                    {frame->ToolButton6->text(), "Show Controller Assignment"},
                    {frame->ShowControllerassignment1->text(), "Show Controller assignment"},
                    {frame->BtnAddConsole->text(), "Add"},
                    {frame->BtnRemoveConsole->text(), "Remove"},
                    {frame->AddConsole1->text(), "Add Console"},
                    {frame->Rename1->text(), "Rename Console ..."},
                    {frame->RemoveConsole1->text(), "Remove Console"},
                };
                for (const auto& c : captions) EXPECT_EQ(c.shown.toStdString(), c.expected);
              };
              frame->UnitBinder()->Update();
              frame->ConsolesBinder()->Update();
              EXPECT_TRUE(frame->Delete2->isEnabled());
              captionsStay("a module selected");
              frame->ConsoleUnitController()->ClearSelection(true);
              QrbTest::Pump(30);
              frame->UnitBinder()->Update();
              EXPECT_FALSE(frame->Delete2->isEnabled()) << "the item follows the action's state";
              QrbTest::Pump(300);
              captionsStay("nothing selected, after the idle update");

              // "Show Controller Assignment" still switches the controller's assignment view.
              ASSERT_FALSE(frame->ConsoleUnitController()->GetShowControllerAssignment());
              frame->UnitBinder()->Update();
              ASSERT_TRUE(frame->ToolButton6->isEnabled());
              QTest::mouseClick(frame->ToolButton6, Qt::LeftButton);
              QrbTest::Pump(30);
              EXPECT_TRUE(frame->ConsoleUnitController()->GetShowControllerAssignment());
              EXPECT_TRUE(frame->ToolButton6->isChecked());
              EXPECT_TRUE(frame->ShowControllerassignment1->isChecked());
              QTest::mouseClick(frame->ToolButton6, Qt::LeftButton);
              QrbTest::Pump(30);
              EXPECT_FALSE(frame->ConsoleUnitController()->GetShowControllerAssignment());
              EXPECT_FALSE(frame->ToolButton6->isChecked());
              captionsStay("after the assignment view");

              // The parts tree's column, shown.
              frame->ConsoleModTabsChange(1);
              QrbTest::Pump(30);
              ASSERT_NE(frame->VST_HWPARTS->model(), nullptr);
              EXPECT_EQ(frame->VST_HWPARTS->model()->headerData(0, Qt::Horizontal).toString(),
                        QStringLiteral("Available parts for mounting (Use Drag&Drop)"));
              EXPECT_EQ(frame->VST_HWPARTS->ColumnCount(), 1);
              EXPECT_TRUE(frame->VST_HWPARTS->HeaderVisible());
              frame->ConsoleModTabsChange(0);

              // The centre view stays on through the special painter mode.
              EXPECT_TRUE(frame->Painter()->GetCenterViewOn());
              frame->ConsoleUnitController()->SetPainterEditMode(true);
              frame->ConsoleUnitController()->SetPainterEditMode(false);
              EXPECT_TRUE(frame->Painter()->GetCenterViewOn());

              // A fader chosen: the module stays selected, as a module, in the drawing too.
              CnSelect(*frame, kCnStripUnit);
              ASSERT_EQ(frame->GetSelectedModule(), strip);
              CnFaderMenu(*frame);
              QAction* fader = nullptr;
              for (QAction* item : frame->ModuleMode->actions())
                if (!item->isSeparator() && item->data().toUInt() == 10) fader = item;
              ASSERT_NE(fader, nullptr);
              fader->trigger();
              QrbTest::Pump(40);
              EXPECT_EQ(CnPFader(strip), 10);
              EXPECT_EQ(frame->GetSelectedModule(), strip);
              EXPECT_EQ(frame->GetSelectedKind(), 1);
              EXPECT_EQ(frame->ConsoleUnitController()->GetCurrentIOUnit(), strip);
              EXPECT_EQ(frame->GetModuleFlags() & 2, 2);
            }),
            0);
}

// The fader menu of a module without a fader of its own, by the unit it is mounted on: on the
// Frame-4 its items can be chosen; on a Frame-2F (type 4528), where it is mounted through its
// mount port, "(None)" and every fader item are disabled.
TEST(ConsoleNetFrame, TheFaderItemsOfAModuleOnAFixedStripFrameAreDisabled) {
  constexpr std::uint32_t kFixedFrame = 4528;
  constexpr std::uint16_t kFixedFrameUnit = 30;
  constexpr std::uint16_t kFixedStripUnit = 31;
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = CnProject(folders, "console-net-fixed.qp9", [](Mpd_ns::TNetDevice& device) {
    Mpd_ns::IIOUnit* fixed = QrbTest::InsertSampleUnit(&device, kFixedFrame, kFixedFrameUnit, L"Hall fixed");
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(&device, kCnStrip8, kFixedStripUnit, L"Hall fixed strip"), nullptr);
    ASSERT_TRUE(fixed->ConnectPart(1, device.GetIOUnit(kFixedStripUnit), 1, false));
    ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(fixed)->SetMixer(0));
  });
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              TConsoleNetFrm* frame = CnShowConsoles(form);
              ASSERT_NE(frame, nullptr);
              Mpd_ns::IBaseDevice* device = CnDevice(form);
              const struct {
                const char* what;
                std::uint16_t unit;
                std::uint16_t host;
                bool enabled;
              } cases[] = {
                  {"a Strip-8 on the Frame-4", kCnStripUnit, 20, true},
                  {"a Strip-8 on the Frame-2F of type 4528", kFixedStripUnit, kFixedFrameUnit, false},
              };
              for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                Mpd_ns::IIOUnit* strip = device->GetIOUnit(c.unit);
                ASSERT_NE(strip, nullptr);
                ASSERT_EQ(strip->GetConsoleNet(), device->GetIOUnit(c.host)->GetConsoleNet());
                // The module reached as a row of its own shows its console with it selected.
                form.ShowFrame(strip->AsMPO());
                for (int i = 0; i < 250 && frame->GetSelectedModule() != strip; ++i) QrbTest::Pump(20);
                ASSERT_EQ(form.GetActiveFrame(), frame);
                ASSERT_EQ(frame->GetSelectedModule(), strip);
                EXPECT_EQ(frame->GetConsole(), device->GetIOUnit(c.host)->GetConsoleNet());
                const std::vector<CnItem> items = CnFaderMenu(*frame);
                ASSERT_EQ(items.size(), 14u) << "(None), the separator and the twelve faders";
                EXPECT_EQ(items[0].name, "ControlMode");
                EXPECT_TRUE(items[1].separator);
                for (const CnItem& item : items) {
                  if (item.separator) continue;
                  EXPECT_EQ(item.enabled, c.enabled) << item.name;
                }
                EXPECT_TRUE(frame->ModuleMode->menuAction()->isEnabled()) << "the sub-menu still opens";
              }
            }),
            0);
}

// A console of twelve Fader-4 modules on a Frame-12 (48 fader strips drawn), with 48 faders in
// the mixer: shown and fitted, its selection changed, and the fader menu of a strip module built
// with the 48 faders, each the least of three runs, within bounds three times the targets
// (300 ms, 20 ms, 5 ms); ten times that under the instrumented builds.
TEST(ConsoleNetFrame, ATwelveModuleConsoleIsShownItsSelectionChangedAndAFaderMenuBuiltInTime) {
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  constexpr double kSlow = 10;
#else
  constexpr double kSlow = 1;
#endif
  constexpr std::uint32_t kFrame12 = 2002;
  constexpr std::uint16_t kBigFrame = 40;
  constexpr std::uint16_t kFirstModule = 41;
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = CnProject(folders, "console-net-twelve.qp9", [](Mpd_ns::TNetDevice& device) {
    Mpd_ns::IIOUnit* big = QrbTest::InsertSampleUnit(&device, kFrame12, kBigFrame, L"Hall big frame");
    ASSERT_NE(big, nullptr);
    for (std::uint16_t slot = 1; slot <= 12; ++slot) {
      const auto id = static_cast<std::uint16_t>(kFirstModule + slot - 1);
      ASSERT_NE(QrbTest::InsertSampleUnit(&device, QrbTest::kSampleFader4, id), nullptr);
      ASSERT_TRUE(big->ConnectPart(slot, device.GetIOUnit(id), 1, false)) << slot;
    }
    ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(big)->SetMixer(0));
    auto* mixer = dynamic_cast<Mpd_ns::TVirtualMixer*>(big->GetConsoleNet()->AsVirtualMixerChild()->GetVirtualMixer());
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->InsertFaders(36), nullptr) << "48 faders with the twelve of the project";
  });
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              form.resize(1400, 850);
              form.show();
              QrbTest::Pump();
              Mpd_ns::IBaseDevice* device = CnDevice(form);
              ASSERT_NE(device, nullptr);
              Mpd_ns::IConsoleNet* console = device->GetIOUnit(kBigFrame)->GetConsoleNet();
              ASSERT_NE(console, nullptr);
              // The main thread's CPU time: other programs' turns on a busy machine do not count.
              using Clock = QrbTest::ThreadCpuClock;
              const auto ms = [](Clock::time_point from) {
                return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
              };
              double shown = 1e9, selection = 1e9, menu = 1e9;
              TConsoleNetFrm* frame = nullptr;
              for (int run = 0; run < 3; ++run) {
                form.ShowFrame(device->AsMPO());
                for (int i = 0; i < 250 && dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame()); ++i) QrbTest::Pump(20);
                // The first module reached as a row: the frame shows the big console, drawn and fitted.
                const auto at = Clock::now();
                form.ShowFrame(device->GetIOUnit(kFirstModule)->AsMPO());
                frame = dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame());
                ASSERT_NE(frame, nullptr);
                frame->ShowModLargActn->setChecked(false);
                frame->ShowModLargActnExecute();
                QApplication::processEvents();
                shown = std::min(shown, ms(at));
                ASSERT_EQ(frame->GetConsole(), console);
              }
              for (std::uint16_t slot = 0; slot < 12; ++slot)
                EXPECT_EQ(CnDrawnGroups(*frame->Painter(), kFirstModule + slot), 1u) << "the module in slot " << slot + 1;
              QrbTest::Pump(50);
              const QImage drawing = frame->Painter()->grab().toImage();
              EXPECT_GT(CnColours(drawing), 2u) << "the console is drawn";
              EXPECT_TRUE(drawing.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-net-frame-twelve.png")));

              for (int run = 0; run < 3; ++run) {
                const auto module = static_cast<std::uint16_t>(kFirstModule + 11 - run);
                const auto at = Clock::now();
                ASSERT_TRUE(frame->SelectItem(module, 0, 1));
                QApplication::processEvents();
                selection = std::min(selection, ms(at));
                EXPECT_EQ(frame->GetSelectedModule(), device->GetIOUnit(module));
              }

              // The strip module of the Frame-4: "(None)", the separator and the 48 faders.
              Mpd_ns::IIOUnit* strip = device->GetIOUnit(kCnStripUnit);
              form.ShowFrame(strip->AsMPO());
              for (int i = 0; i < 250 && frame->GetSelectedModule() != strip; ++i) QrbTest::Pump(20);
              ASSERT_EQ(frame->GetSelectedModule(), strip);
              for (int run = 0; run < 3; ++run) {
                const auto at = Clock::now();
                frame->FaderPopupPopup(true);
                menu = std::min(menu, ms(at));
                EXPECT_EQ(frame->ModuleMode->actions().size(), 50);
              }
              RecordProperty("ShownMs", static_cast<int>(shown));
              RecordProperty("SelectionMs", static_cast<int>(selection));
              RecordProperty("FaderMenuUs", static_cast<int>(menu * 1000));
              EXPECT_LT(shown, 900 * kSlow);
              EXPECT_LT(selection, 60 * kSlow);
              EXPECT_LT(menu, 15 * kSlow);
            }),
            0);
}

}  // namespace
