// A device's hardware in the running program, on a project of two sample devices with a MADI
// unit each: the device's "Hardware" row shows the hardware frame; "Add Unit..." offers the
// insertable types and adds the power supply in one step, Ctrl+Z takes it away and it is added
// again; "Fitting Report" shows the device's DSPs; "Linked Devices" gets a link between the two
// MADI units through the "Select link source" window; saved and reopened, unit and link are
// there. Beside it the frame's rules: which unit "Remove Unit" removes, which types the add menu
// offers for an "ItemFilter", and what the link frame asks, refuses and keeps. The grabbed
// windows are saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlMenuFunctions.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBSourceFrames/PortsFrm.h"
#include "Mixplan/DeviceLinkFrame.h"
#include "Mixplan/FittingForm.h"
#include "Mixplan/HWDefFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBPorts.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDeviceLinkPortsTree.h"
#include "support/SampleNetDevice.h"

namespace HWDefCase {

using Mixplan::TMPMainForm;
using Mp_ctrls::TCtrlPortNodeData;

constexpr std::uint32_t kMADI64 = 1301;
constexpr std::uint32_t kPSU48 = 1501;
constexpr std::uint32_t kDSP2 = 3101;

Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Mpd_ns::IBaseDevice* Device(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IMPProject* project = Project(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index)) : nullptr;
}

Mpd_ns::TDeviceLinks* Links(TMPMainForm& form) { return Mpd_ns::TDeviceLinks::OfProject(Project(form)); }

std::uint32_t CountOfType(Mpd_ns::IBaseDevice* device, std::uint32_t type) {
  std::uint32_t count = 0;
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i)); unit && unit->GetTypeID() == type) ++count;
  return count;
}

// Two sample devices with a MADI unit each; with installed, a third one wired as an installation
// is, so that it passes the hardware fitting and its DSPs take the processing.
bool BuildProject(TMPMainForm& form, bool installed = false) {
  if (!QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1)) return false;
  Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
  undo->BeginEdit();
  const bool a = QrbTest::InsertSampleUnit(Device(form, 0), kMADI64, 30, L"MADI A") != nullptr;
  const bool b = QrbTest::InsertSampleUnit(Device(form, 1), kMADI64, 30, L"MADI B") != nullptr;
  undo->EndEdit(L"Insert MADI Units");
  if (installed) QrbTest::CableSampleNetDevice(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"));
  return a && b && Links(form);
}

QModelIndex RowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// A click on the project tree's row, as the user does.
void ClickRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
}

Mixplan::THWDefFrm* ShowHardware(TMPMainForm& form, int device) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex hardware = RowBelow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), device), L"Hardware");
  if (!hardware.isValid()) return nullptr;
  ClickRow(form, hardware);
  return dynamic_cast<Mixplan::THWDefFrm*>(form.GetActiveFrame());
}

// The browser's unit rows: their units in the tree's order.
std::vector<Mpd_ns::IIOUnit*> TreeUnits(Mixplan::THWDefFrm& frame) {
  std::vector<Mpd_ns::IIOUnit*> units;
  Mp_ctrls::TQRBEditCtrlIOUnitBrowse& browse = *frame.BrowseController();
  const std::uint32_t count = browse.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = browse.GetElementAt(nullptr, i);
    Mp_ctrls::TCtrlIOUnitBrowseData* node = Mp_ctrls::BrowseNodeOf(element);
    if (node && browse.IsElementVisible(element))
      units.push_back(dynamic_cast<Mpd_ns::IIOUnit*>(node->GetModelObject()));
  }
  return units;
}

// Selects the rows of the units in the browser.
void SelectUnits(Mixplan::THWDefFrm& frame, const std::vector<Mpd_ns::IIOUnit*>& units) {
  Mp_ctrls::TQRBEditCtrlIOUnitBrowse& browse = *frame.BrowseController();
  {
    Qrbobjedit::TECGUILockScope lock(browse);
    browse.ClearSelection(false);
    for (Mpd_ns::IIOUnit* unit : units) {
      Mpd_ns::TBUnitItemIdent ident;
      ident.SetUnit(static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()));
      if (Bo_ns::IQRBEditObject* element = browse.FindIdentElement(ident)) browse.Select(element, true);
    }
  }
  QrbTest::Pump();
}

// The part types of the menu's enabled entries.
std::set<std::uint32_t> MenuTypes(QMenu& menu) {
  std::set<std::uint32_t> types;
  for (QAction* entry : menu.actions())
    if (Bo_ns::TListObject* element = Mp_ctrls::MenuEntryElement(entry); element && entry->isEnabled())
      types.insert(static_cast<std::uint32_t>(element->GetValue()));
  return types;
}

QAction* MenuEntryOf(QMenu& menu, std::uint32_t type) {
  for (QAction* entry : menu.actions())
    if (Bo_ns::TListObject* element = Mp_ctrls::MenuEntryElement(entry);
        element && static_cast<std::uint32_t>(element->GetValue()) == type)
      return entry;
  return nullptr;
}

void SetItemFilter(TMPMainForm& form, std::int32_t value) {
  form.App()->GetConfig().GetPropertyManager()->SetPropertyInt32(L"ItemFilter", value);
}

void SavePicture(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// The steps the ports window answers while it runs modally, one per showing.
struct DialogScript {
  std::deque<std::function<void()>> steps;
  QTimer timer;
  explicit DialogScript(Mixplan::TQRBPorts* window) {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this, window] {
      if (!window->isVisible() || steps.empty()) return;
      std::function<void()> step = std::move(steps.front());
      steps.pop_front();
      step();
    });
    timer.start();
  }
};

// The MADI port of the device in the direction, as the shown tree lists it.
TCtrlPortNodeData* PortOf(QRBSourceFrames::TQRBPortsFrm& ports, Mpd_ns::IBaseDevice* device, bool input) {
  Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree = *ports.Controller();
  const std::uint32_t number = device->AsMPO()->AsBO()->GetID();
  std::function<TCtrlPortNodeData*(Bo_ns::TObjectsList*)> find = [&](Bo_ns::TObjectsList* list) -> TCtrlPortNodeData* {
    if (!list) return nullptr;
    for (auto it = list->Begin(); it != list->End(); ++it) {
      auto* node = dynamic_cast<TCtrlPortNodeData*>(it->TryGetEditObject());
      if (!node) continue;
      if (node->IsPort() && (node->audioID >> 24) == number && ((node->audioID & 0x8000u) == 0) == input) return node;
      std::uint32_t count = 0;
      if (TCtrlPortNodeData* found = find(tree.GetChildList(node, &count))) return found;
    }
    return nullptr;
  };
  return find(tree.GetRootList());
}

// The port once the shown popup's tree lists it: a loaded machine may show the popup before
// its tree is filled.
TCtrlPortNodeData* PortWhenListed(QRBSourceFrames::TQRBPortsFrm& ports, Mpd_ns::IBaseDevice* device, bool input) {
  TCtrlPortNodeData* node = PortOf(ports, device, input);
  for (int i = 0; i < 250 && !node; ++i) {
    QrbTest::Pump(20);
    node = PortOf(ports, device, input);
  }
  return node;
}

void Choose(QRBSourceFrames::TQRBPortsFrm& ports, TCtrlPortNodeData* node) {
  Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree = *ports.Controller();
  Qrbobjedit::TECGUILockScope lock(tree);
  tree.ClearSelection(false);
  if (node) tree.Select(node, true);
}

// Both popups answered: A's output, then B's input.
void ScriptLink(DialogScript& script, TMPMainForm& form, QRBSourceFrames::TQRBPortsFrm& ports, std::vector<QString>* titles) {
  Mixplan::TQRBPorts* window = Mixplan::GetPorts();
  script.steps.push_back([&form, &ports, window, titles] {
    if (titles) titles->push_back(window->windowTitle());
    SavePicture(*window, "mixplan-hwdef-link-source");
    Choose(ports, PortWhenListed(ports, Device(form, 0), false));
    QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
  });
  script.steps.push_back([&form, &ports, window, titles] {
    if (titles) titles->push_back(window->windowTitle());
    Choose(ports, PortWhenListed(ports, Device(form, 1), true));
    QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
  });
}

Mixplan::TDeviceLinkFrm* ShowLinks(TMPMainForm& form) {
  form.ShowFrame(static_cast<Bo_ns::IBlockObject*>(Links(form)));
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TDeviceLinkFrm*>(form.GetActiveFrame());
}

TEST(MixplanHardwareDefinition, APowerSupplyAddedFromTheMenuIsUndoneFittedLinkedSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerOk);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("hwdef.qp9").string());
  std::uint32_t savedPSUs = 0;
  std::uint32_t reopenedPSUs = 99;
  std::uint32_t reopenedLinks = 99;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(BuildProject(form, true));
    form.TreeFrame()->Refresh();
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* device = Device(form, 0);

    // The "Hardware" row shows the hardware frame with the units of the visible types.
    Mixplan::THWDefFrm* frame = ShowHardware(form, 0);
    ASSERT_NE(frame, nullptr) << "the device's hardware shows the hardware definition frame";
    EXPECT_EQ(frame->GetFrameCaption(), device->GetDeviceTypeText() + L" \"" + device->AsMPO()->AsEO()->GetName() +
                                             L"\", Hardware definition");
    EXPECT_TRUE(frame->VST_CTRL_UNITS->isVisible());
    EXPECT_EQ(frame->GroupBox1->title(), QStringLiteral("Hardware units"));
    EXPECT_EQ(frame->btnAdd->text(), QStringLiteral("Add Unit..."));
    EXPECT_EQ(frame->Button1->text(), QStringLiteral("Remove Unit"));
    const std::vector<Mpd_ns::IIOUnit*> shown = TreeUnits(*frame);
    ASSERT_FALSE(shown.empty());
    for (Mpd_ns::IIOUnit* unit : shown) EXPECT_NE(unit->GetTypeID(), kMADI64) << "an I/O unit is not a core unit";
    const std::uint32_t psus = CountOfType(device, kPSU48);

    // "Add Unit..." > the power supply: one step, the project modified.
    Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    QTest::mouseClick(frame->btnAdd, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_TRUE(frame->PopupMenu3->isVisible()) << "the add menu opens under the button";
    QAction* psu = MenuEntryOf(*frame->PopupMenu3, kPSU48);
    ASSERT_NE(psu, nullptr) << "the power supply is offered";
    ASSERT_TRUE(psu->isEnabled());
    SavePicture(*frame->PopupMenu3, "mixplan-hwdef-add-menu");
    psu->trigger();
    frame->PopupMenu3->hide();
    QrbTest::Pump();
    EXPECT_EQ(CountOfType(device, kPSU48), psus + 1);
    EXPECT_NE(undo->GetLastStep(), before);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_EQ(TreeUnits(*frame).size(), shown.size() + 1) << "the new unit is listed";
    SavePicture(form, "mixplan-hwdef-added");

    // Ctrl+Z takes it away in one step; added again.
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    frame->VST_CTRL_UNITS->setFocus();
    QTest::keyClick(frame->VST_CTRL_UNITS, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(CountOfType(device, kPSU48), psus);
    EXPECT_EQ(undo->GetLastStep(), before) << "one step";
    frame = ShowHardware(form, 0);
    ASSERT_NE(frame, nullptr);
    frame->AddUnitActn->trigger();
    QrbTest::Pump();
    psu = MenuEntryOf(*frame->PopupMenu3, kPSU48);
    ASSERT_NE(psu, nullptr);
    psu->trigger();
    frame->PopupMenu3->hide();
    QrbTest::Pump();
    EXPECT_EQ(CountOfType(device, kPSU48), psus + 1);

    // "Fitting Report" for the installed device: the DSP nodes.
    Mpd_ns::IBaseDevice* hall = Device(form, 2);
    ASSERT_NE(hall, nullptr);
    ClickRow(form, QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 2));
    QAction* report = form.findChild<QAction*>(QStringLiteral("FittingReportActn"));
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(Mixplan::FittingReportDevice(), hall) << "a device of kind " << int(hall->GetDeviceKind());
    report->trigger();
    QrbTest::Pump();
    Mixplan::TFittingForm* fitting = Mixplan::GetFittingForm(&form);
    ASSERT_NE(fitting, nullptr);
    EXPECT_TRUE(fitting->isVisible());
    EXPECT_EQ(fitting->windowTitle(), QStringLiteral("Fitting"));
    Mixplan::TFittingTreeFrm& tree = *fitting->Frame();
    Mpd_ns::TMPObjectVec* dsps = hall->GetFittingProcessor()->GetDSPs();
    ASSERT_NE(dsps, nullptr);
    ASSERT_GT(dsps->Size(), 0u) << "the sample device has DSPs; hardware fitting " << hall->UpdateHWFitting(false);
    ASSERT_EQ(tree.VSTFit->topLevelItemCount(), static_cast<int>(dsps->Size()) + 1);
    EXPECT_EQ(tree.VSTFit->topLevelItem(0)->text(0), QStringLiteral("Over All"));
    EXPECT_EQ(tree.VSTFit->topLevelItem(1)->child(0)->text(0), QStringLiteral("Available"));
    EXPECT_EQ(tree.VSTFit->topLevelItem(1)->child(1)->text(0), QStringLiteral("Processings"));
    EXPECT_FALSE(tree.GraphImage().isNull());
    SavePicture(*fitting, "mixplan-hwdef-fitting-graph");
    tree.PageControl1->setCurrentIndex(1);
    QrbTest::Pump();
    SavePicture(*fitting, "mixplan-hwdef-fitting-tree");
    fitting->hide();

    // "Linked Devices": a link from A's MADI output to B's MADI input through the two popups.
    Mixplan::TDeviceLinkFrm* links = ShowLinks(form);
    ASSERT_NE(links, nullptr) << "the device links show the device-link frame";
    ASSERT_NE(links->DLAddBtn, nullptr);
    Mixplan::TQRBPorts* window = Mixplan::GetPorts();
    ASSERT_NE(window, nullptr);
    QRBSourceFrames::TQRBPortsFrm& ports = *window->Frame();
    std::vector<QString> titles;
    {
      DialogScript script(window);
      ScriptLink(script, form, ports, &titles);
      QTest::mouseClick(links->DLAddBtn, Qt::LeftButton);
      QrbTest::Pump();
    }
    // The link is added after the second popup closes, which a loaded machine may take a while
    // to reach.
    for (int i = 0; i < 250 && (Links(form)->Size() != 1u || links->LinkPage()->tree->model()->rowCount() != 1); ++i)
      QrbTest::Pump(20);
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Select link source"), QStringLiteral("Select link destination")}));
    EXPECT_EQ(Links(form)->Size(), 1u);
    EXPECT_EQ(links->PendingLink(), nullptr) << "the prepared link went once the list took its copy";
    EXPECT_EQ(ports.GetSelectedPort(), nullptr) << "the ports browser shows no selection";
    EXPECT_EQ(links->LinkPage()->tree->model()->rowCount(), 1);
    SavePicture(form, "mixplan-hwdef-linked-devices");

    savedPSUs = CountOfType(device, kPSU48);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, false));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    reopenedPSUs = CountOfType(Device(form, 0), kPSU48);
    reopenedLinks = Links(form) ? Links(form)->Size() : 0;
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedPSUs, savedPSUs);
  EXPECT_EQ(reopenedLinks, 1u);
}

TEST(MixplanHardwareDefinition, RemoveUnitAndTheAddMenuFollowTheDatabaseAndTheItemFilter) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(BuildProject(form));
    form.TreeFrame()->Refresh();
    form.show();
    QrbTest::Pump();
    Mixplan::THWDefFrm* frame = ShowHardware(form, 0);
    ASSERT_NE(frame, nullptr);
    frame->AddUnitActn->trigger();
    QrbTest::Pump();
    if (QAction* psu = MenuEntryOf(*frame->PopupMenu3, kPSU48)) psu->trigger();
    frame->PopupMenu3->hide();
    QrbTest::Pump();

    std::vector<Mpd_ns::IIOUnit*> units = TreeUnits(*frame);
    Mpd_ns::IIOUnit* core = nullptr;
    Mpd_ns::IIOUnit* sub = nullptr;
    Mpd_ns::IIOUnit* removable = nullptr;
    for (Mpd_ns::IIOUnit* unit : units) {
      if (frame->NotRemovableTypes().count(unit->GetTypeID()) && !core) core = unit;
      // The DSP module is a sub-part held in the core's slot.
      if (unit->GetTypeID() == kDSP2 && !sub) sub = unit;
      if (unit->GetTypeID() == kPSU48 && !removable) removable = unit;
    }
    ASSERT_NE(core, nullptr);
    ASSERT_NE(removable, nullptr);
    struct Case {
      const char* name;
      std::vector<Mpd_ns::IIOUnit*> selected;
      bool enabled;
    };
    std::vector<Case> cases = {
        {"a core unit, never", {core}, false},
        {"two units", {core, removable}, false},
        {"one removable unit", {removable}, true},
    };
    if (sub) cases.push_back({"a sub-part of the core", {sub}, false});
    for (const Case& c : cases) {
      SelectUnits(*frame, c.selected);
      EXPECT_EQ(frame->BrowseController()->GetSelectedCount(), c.selected.size()) << c.name;
      EXPECT_EQ(frame->CanRemoveSelectedUnit(), c.enabled) << c.name;
      EXPECT_EQ(frame->DelUnitActn->isEnabled(), c.enabled) << c.name;
      EXPECT_EQ(frame->Button1->isEnabled(), c.enabled) << c.name;
    }
    EXPECT_NE(sub, nullptr) << "the sample's device has its DSP module";

    // "Remove Unit" removes the one removable unit.
    SelectUnits(*frame, {removable});
    const std::size_t before = TreeUnits(*frame).size();
    QTest::mouseClick(frame->Button1, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(TreeUnits(*frame).size(), before - 1);

    // The add menu, built at each opening, follows "ItemFilter"; the link to the options shows
    // while one of the four low bits is missing.
    struct FilterCase {
      std::int32_t filter;
      bool linkShown;
    };
    std::set<std::uint32_t> narrow;
    std::set<std::uint32_t> wide;
    for (const FilterCase& c : {FilterCase{1, true}, FilterCase{31, false}}) {
      SetItemFilter(form, c.filter);
      frame->InitFrame();
      EXPECT_EQ(frame->LblOptionDialog->isVisibleTo(frame), c.linkShown) << c.filter;
      frame->PopupMenu1Popup();
      std::set<std::uint32_t> offered = MenuTypes(*frame->mnuAdd);
      EXPECT_EQ(frame->mnuAdd->isEnabled(), !offered.empty());
      for (std::uint32_t type : offered) EXPECT_TRUE(type == kPSU48 || type == kDSP2) << type;
      (c.filter == 1 ? narrow : wide) = offered;
    }
    EXPECT_TRUE(std::includes(wide.begin(), wide.end(), narrow.begin(), narrow.end()));
    EXPECT_TRUE(wide.count(kPSU48)) << "every status passes 31";
    SavePicture(form, "mixplan-hwdef-frame");
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// A's MADI port switched to 56 channels against B's 64: the frame asks; Cancel adds nothing, OK
// adds the link (B's port made 56 channels) and the list's link outlives the frame; the same
// link again is refused with its message.
TEST(MixplanHardwareDefinition, TheLinkFrameAsksRefusesAndKeepsTheAddedLinkAlive) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(BuildProject(form));
    form.TreeFrame()->Refresh();
    form.show();
    QrbTest::Pump();
    Mpd_ns::TDeviceLinks* list = Links(form);
    auto* madiA = dynamic_cast<Mpd_ns::TIOUnit*>(Device(form, 0)->GetIOUnit(30));
    auto* madiB = dynamic_cast<Mpd_ns::TIOUnit*>(Device(form, 1)->GetIOUnit(30));
    ASSERT_TRUE(madiA && madiB);
    Mpd_ns::TDLPort output = list->GetPort(madiA, false);
    ASSERT_TRUE(list->SetMADI64(&output, false));
    Mixplan::TQRBPorts* window = Mixplan::GetPorts();
    QRBSourceFrames::TQRBPortsFrm& ports = *window->Frame();
    Mixplan::TDeviceLinkFrm* frame = ShowLinks(form);
    ASSERT_NE(frame, nullptr);
    auto addThroughPopups = [&] {
      DialogScript script(window);
      ScriptLink(script, form, ports, nullptr);
      QTest::mouseClick(frame->DLAddBtn, Qt::LeftButton);
      QrbTest::Pump();
    };

    // Asked, cancelled: nothing.
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerCancel);
    addThroughPopups();
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{Mixplan::kDevLinkAsk56To64});
    EXPECT_EQ(list->Size(), 0u);
    EXPECT_NE(frame->PendingLink(), nullptr) << "a refused link stays with the frame";

    // Asked, OK: the link is there, B's port made 56 channels.
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    addThroughPopups();
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{Mixplan::kDevLinkAsk56To64});
    ASSERT_EQ(list->Size(), 1u);
    Mpd_ns::TDLPort input = list->GetPort(madiB, true);
    EXPECT_FALSE(list->IsMADI64(&input));
    EXPECT_EQ(frame->PendingLink(), nullptr);
    auto* first = dynamic_cast<Mpd_ns::TDeviceLink*>(list->GetByIndex(0));
    ASSERT_NE(first, nullptr);
    Mpd_ns::TDeviceLink again(nullptr);
    again.SetSource(first->GetSource());
    again.SetTarget(first->GetTarget());
    again.SetLinkType(first->GetLinkType());

    // "Remove" takes it away without asking.
    frame->LinkPage()->tree->setCurrentIndex(frame->LinkPage()->tree->model()->index(0, 0));
    QrbTest::Pump();
    boxes.Clear();
    ASSERT_NE(frame->DLRemoveBtn, nullptr);
    frame->LinkPage()->binder->Update();
    QTest::mouseClick(frame->DLRemoveBtn, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(list->Size(), 0u);
    EXPECT_TRUE(boxes.codes.empty());

    // The same ports linked meanwhile (while the destination is chosen): the frame's add is
    // refused with its message, the list keeps the one link.
    boxes.Clear();
    {
      DialogScript script(window);
      script.steps.push_back([&] {
        Choose(ports, PortWhenListed(ports, Device(form, 0), false));
        QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
      });
      script.steps.push_back([&] {
        Choose(ports, PortWhenListed(ports, Device(form, 1), true));
        EXPECT_TRUE(list->AddDeviceLink(&again));
        QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
      });
      QTest::mouseClick(frame->DLAddBtn, Qt::LeftButton);
      QrbTest::Pump();
    }
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{Mixplan::kDevLinkRefused});
    EXPECT_EQ(list->Size(), 1u);
    EXPECT_NE(frame->PendingLink(), nullptr) << "a refused link stays with the frame";
    auto* added = dynamic_cast<Mpd_ns::TDeviceLink*>(list->GetByIndex(0));
    ASSERT_NE(added, nullptr);
    const std::uint32_t source = added->GetSource();
    const std::uint32_t target = added->GetTarget();

    // The frames freed (as on a settings change): the list's link lives on, and the frame's
    // refused link went with the frame.
    form.FreeViews(false);
    QrbTest::Pump();
    ASSERT_EQ(list->Size(), 1u);
    auto* kept = dynamic_cast<Mpd_ns::TDeviceLink*>(list->GetByIndex(0));
    ASSERT_EQ(kept, added);
    EXPECT_EQ(kept->GetSource(), source);
    EXPECT_EQ(kept->GetTarget(), target);
    EXPECT_EQ(kept->GetLinkType(), Mpd_ns::DEVICELINK_MADI);
    // Shown again, the list has the link.
    frame = ShowLinks(form);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->LinkPage()->tree->model()->rowCount(), 1);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanHardwareDefinition, EachPortCheckCodeAsksItsMessage) {
  const struct {
    std::int32_t code;
    std::uint32_t message;
  } cases[] = {{0, 0},
               {101, Mixplan::kDevLinkAsk64To56},
               {102, Mixplan::kDevLinkAsk56To64},
               {103, Mixplan::kDevLinkAskStereoToMono},
               {104, Mixplan::kDevLinkAskMonoToStereo},
               {105, 0},
               {108, 0}};
  for (const auto& c : cases) EXPECT_EQ(Mixplan::DeviceLinkQuestionOf(c.code), c.message) << c.code;
  EXPECT_EQ(Mixplan::kDevLinkAsk64To56, 1627521052u);
  EXPECT_EQ(Mixplan::kDevLinkAsk56To64, 1627521053u);
  EXPECT_EQ(Mixplan::kDevLinkAskStereoToMono, 1627521050u);
  EXPECT_EQ(Mixplan::kDevLinkAskMonoToStereo, 1627521051u);
}

}  // namespace HWDefCase
