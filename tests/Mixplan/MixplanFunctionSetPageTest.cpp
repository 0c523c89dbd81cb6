// A function-set key's property page in the running program: the key of a Fader-4's key
// position set to "Encoder function set", reached through the device's "Hardware" row, its
// "Items" page and its "Keys" page, shows the encoder functions editor with the 28 buses; a
// function chosen for bus 3 is one step, Ctrl+Z takes it back; chosen again, it is there after a
// save and an open. The grabbed windows are saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include <algorithm>
#include <filesystem>
#include <string>
#include <set>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/SampleNetDevice.h"

#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "support/ListPageTabs.h"

namespace {

using Mixplan::TMPMainForm;

Mpd_ns::IBaseDevice* FsPageDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// The fader's key of the position, as the model holds it now (an undo makes the objects anew).
Mpd_ns::TKey* FsPageKey(TMPMainForm& form, std::uint32_t position) {
  Mpd_ns::IIOUnit* fader = FsPageDevice(form) ? FsPageDevice(form)->GetIOUnit(21) : nullptr;
  Mpd_ns::IKeyCarrier* carrier = fader ? fader->AsKeyCarrier() : nullptr;
  return carrier ? dynamic_cast<Mpd_ns::TKey*>(carrier->GetKeyByID(position)) : nullptr;
}

QModelIndex FsPageRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

void FsPageSelect(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QrbTest::Pump();
}

int FsPageItemRow(Mixplan::TListPagesFrm::TPage& items, std::uint16_t position) {
  Qrbobjedit::TQRBEditControllerBase* controller = items.controller;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(controller->GetElementAt(nullptr, i));
    if (ident && ident->GetType() == 2 && ident->GetPort() == position) return static_cast<int>(i);
  }
  return -1;
}

// The "Hardware" row of the first device, the fader chosen on "Units", its key position chosen
// on "Items" and the "Keys" page shown, as a user does it; the frame, or null.
Mixplan::TListPagesFrm* FsPageShow(TMPMainForm& form, std::uint16_t position) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  const QModelIndex hardware = FsPageRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"Hardware");
  if (!hardware.isValid()) return nullptr;
  tree->Tree()->setCurrentIndex(hardware);
  QrbTest::Pump();
  auto* frame = QrbTest::ShownListPagesOf(form.GetActiveFrame());
  if (!frame || frame->PageCount() != 3) return nullptr;
  Mixplan::TListPagesFrm::TPage* units = frame->PageOfKind(Qrbobjedit::kCtrlTypeOUnitBase);
  Mixplan::TListPagesFrm::TPage* items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
  if (!units || !items) return nullptr;
  Mpd_ns::TMPObjectVec* vector = FsPageDevice(form)->GetIOUnits();
  int fader = -1;
  for (std::uint32_t i = 0; i < vector->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(vector->GetByIndex(i)))
      if (unit->AsMPO()->AsEO()->GetName() == L"fader A") fader = static_cast<int>(i);
  if (fader < 0) return nullptr;
  FsPageSelect(*units, fader);
  frame->Tabs()->setCurrentIndex(1);
  QrbTest::Pump();
  const int row = FsPageItemRow(*items, position);
  if (row < 0) return nullptr;
  FsPageSelect(*items, row);
  frame->Tabs()->setCurrentIndex(2);
  QrbTest::Pump();
  return frame;
}

constexpr std::uint16_t kFsPageEncFctSet = 0x0A00;
constexpr std::uint32_t kFsPageGain = 1;

// The entries of the key's encoder function set that name the bus.
std::uint32_t FsPageEntriesOfBus(Mpd_ns::TKey* key, std::uint32_t bus) {
  Bo_ns::IQRBPropertyManager* props = key ? key->AsMPO()->AsPM() : nullptr;
  if (!props || props->GetGroupNumber(L"data") == 0xFFFF) return 0;
  Bo_ns::TObjectsList entries(nullptr, L"FsPageEntries");
  props->ListGroupProperties(entries, L"data");
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < entries.Count(); ++i)
    count += props->GetPropertyUInt8(std::wstring(entries.GetItemConst(i).GetCaption()) + L".EncBusIdx") == bus;
  return count;
}

// The function-set controller of the key page's editor.
Qrbobjedit::TEditControllerFEFunctionSet* FsPageFunctions(Mixplan::TListPagesFrm::TPage& keys) {
  std::set<Qrbobjedit::TQRBEditControllerBase*> slaves;
  keys.controller->CollectSlaveControllers(slaves, 0xFFFFFFFF, keys.controller, 0);
  for (Qrbobjedit::TQRBEditControllerBase* slave : slaves)
    if (auto* set = dynamic_cast<Qrbobjedit::TEditControllerFEFunctionSet*>(slave)) return set;
  return nullptr;
}

std::size_t FsPageRows(Mixplan::TListPagesFrm::TPage& keys) {
  auto* tree = keys.widget->findChild<VTControls::TVTFilterableStringTree*>(QStringLiteral("EncoderFunctions"));
  return tree && tree->RootNode() ? tree->RootNode()->Children.size() : 0;
}

// A Fader-4 key set to "Encoder function set": its key page lists the 28 buses in the encoder
// functions editor; a function chosen for bus 3 makes the entry in one step, Ctrl+Z takes it
// back; chosen again, saved and opened again, the entry is there and the page lists the buses.
TEST(MixplanFunctionSetPage, ABusFunctionChosenOnTheKeysPageIsUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("function-set-page.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 3));
    Mpd_ns::IIOUnit* console = QrbTest::InsertSampleUnit(FsPageDevice(form), QrbTest::kSampleFrame4, 20, L"frame");
    Mpd_ns::IIOUnit* inserted = QrbTest::InsertSampleUnit(FsPageDevice(form), QrbTest::kSampleFader4, 21, L"fader A");
    ASSERT_TRUE(console && inserted && console->AsVirtualMixerChild() && inserted->AsVirtualMixerChild());
    ASSERT_TRUE(console->ConnectPart(1, inserted, 1, false));
    console->AsVirtualMixerChild()->SetMixerNumber(0);
    inserted->AsVirtualMixerChild()->SetMixerNumber(0);
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(inserted->GetDefaultUnit(false));
    ASSERT_NE(shared, nullptr);
    auto* key = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(1, false));
    ASSERT_NE(key, nullptr);
    ASSERT_GE(key->SetPropertyUInt16(L"FunctionID", kFsPageEncFctSet), 0);
    form.TreeFrame()->Refresh();
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    Mixplan::TListPagesFrm* frame = FsPageShow(form, 1);
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(keys && keys->controller && keys->widget);
    ASSERT_NE(keys->widget->findChild<VTControls::TVTFilterableStringTree*>(QStringLiteral("EncoderFunctions")), nullptr)
        << "the key page holds the encoder functions editor";
    Qrbobjedit::TEditControllerFEFunctionSet* functions = FsPageFunctions(*keys);
    ASSERT_NE(functions, nullptr) << "its function-set controller follows the key controller";
    EXPECT_EQ(functions->GetElementCount(nullptr, false, false), Qrbobjedit::kFEFEncoderBuses);
    EXPECT_EQ(FsPageRows(*keys), Qrbobjedit::kFEFEncoderBuses) << "the tree lists the 28 buses";
    functions->ClearSelection(false);
    functions->SelectByIndex(2);
    ASSERT_TRUE(functions->SetProperty(kFsPageGain, L"FUNCTION", nullptr));
    QrbTest::Pump();
    EXPECT_EQ(FsPageEntriesOfBus(FsPageKey(form, 1), 3), 1u);
    // The page scrolled to the function list, as a user scrolls it, for the picture.
    auto* listTree = keys->widget->findChild<VTControls::TVTFilterableStringTree*>(QStringLiteral("EncoderFunctions"));
    for (QScrollArea* host : keys->widget->findChildren<QScrollArea*>())
      if (listTree && host->isAncestorOf(listTree)) host->ensureWidgetVisible(listTree, 0, 0);
    QrbTest::Pump();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-function-set-page.png")));

    QApplication::setActiveWindow(&form);
    keys->tree->setFocus();
    QTest::keyClick(keys->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(FsPageEntriesOfBus(FsPageKey(form, 1), 3), 0u) << "Ctrl+Z took the entry back";

    frame = FsPageShow(form, 1);
    ASSERT_NE(frame, nullptr);
    keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    functions = keys ? FsPageFunctions(*keys) : nullptr;
    ASSERT_NE(functions, nullptr);
    functions->ClearSelection(false);
    functions->SelectByIndex(2);
    ASSERT_TRUE(functions->SetProperty(kFsPageGain, L"FUNCTION", nullptr));
    QrbTest::Pump();
    ASSERT_EQ(FsPageEntriesOfBus(FsPageKey(form, 1), 3), 1u);
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A copy for a look in the running program.
    std::error_code copied;
    std::filesystem::copy_file(folders.File("function-set-page.qp9"), QRB_TEST_OUTPUT_DIR "/mixplan-function-set-page.qp9",
                               std::filesystem::copy_options::overwrite_existing, copied);
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_NE(FsPageKey(form, 1), nullptr);
    EXPECT_EQ(FsPageEntriesOfBus(FsPageKey(form, 1), 3), 1u);
    frame = FsPageShow(form, 1);
    ASSERT_NE(frame, nullptr);
    keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(keys && keys->widget);
    EXPECT_EQ(FsPageRows(*keys), Qrbobjedit::kFEFEncoderBuses);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-function-set-page-reopened.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
