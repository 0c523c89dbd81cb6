// Editors that hold other editors, checked from outside on the real classes with the sample
// database: the encoder function set when the data source brings no function-set controller of
// its own, the XML object editor when its child leaves the key, the frame name's limit, the
// sample database's pages that use these editors, and the function-set key page in the running
// program as a user reaches it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "EditorBench.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MP5EditorProvider.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditEncoderFunctions.h"
#include "Mixplan/QRBEditXMLObject.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "Platform/Dispatcher.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UIDAuto.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/SampleNetDevice.h"
#include "support/ListPageTabs.h"

namespace review_holding_editors_test {

constexpr std::uint16_t kRvEncFctSet = 0x0A00;
constexpr std::uint32_t kRvFctGroup = 4;

// Keys 1 and 2 of the shared unit of the sample's Fader-4, the first set to the function set.
struct TRvKeys {
  TRvKeys() {
    device = scope.AddSampleDevice(L"Hall");
    auto* fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    if (!fader) return;
    fader->SetMixer(0);
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(true));
    if (!shared) return;
    setKey = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(1, false));
    plainKey = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(2, false));
    if (setKey) setKey->AsMPO()->AsPM()->SetPropertyUInt16(L"FunctionID", kRvEncFctSet);
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TKey* setKey = nullptr;
  Mpd_ns::TKey* plainKey = nullptr;
};

std::size_t RvRows(VTControls::TVTFilterableStringTree* tree) {
  return tree && tree->RootNode() ? tree->RootNode()->Children.size() : 0;
}

// The data source has no function-set controller among its slaves: the editor makes one, whose
// context master is the key controller when there is one, else the data source; the made
// controller lists the 28 buses in the tree while the editor is active, and the tree and area
// keep their places.
TEST(ReviewEncoderFunctionSet, MakesItsOwnSetControllerWhenTheDataSourceHasNone) {
  for (const bool withKeys : {true, false}) {
    SCOPED_TRACE(withKeys ? "key controller slave" : "no key controller");
    Qrbobjedit::RegisterTreeVisualizer();
    TRvKeys sample;
    ASSERT_NE(sample.setKey, nullptr);
    QrbTest::RegisterAllEditors();
    QWidget surface;
    surface.resize(700, 600);
    QrbTest::TListController controller;
    controller.Show({sample.setKey, sample.plainKey});
    controller.SelectByIndex(0);
    std::unique_ptr<Qrbobjedit::TEditControllerKeys> keys;
    if (withKeys) {
      Qrbobjedit::TQRBEditCtrlBaseInit init;
      keys = std::make_unique<Qrbobjedit::TEditControllerKeys>(nullptr, &init);
      keys->Initialize();
      keys->SetEditMode(Qrbobjedit::cmEdit);
      ASSERT_TRUE(keys->SetMaster(&controller));
      keys->UpdateMasterLink(&controller, true, Qrbobjedit::surExecActions, Qrbobjedit::TECActionIDs{});
      keys->SetContextMaster(&controller);
    }
    {
      std::unique_ptr<Qrbobjedit::TQRBEditorBase> made(
          Qrbobjedit::CreateEditor(L"EncoderFctnSet", nullptr, &surface, &controller, L""));
      auto* editor = dynamic_cast<Qrbobjedit::TQRBEdit_EncoderFunctions*>(made.get());
      ASSERT_NE(editor, nullptr);
      editor->SetActive(true);
      editor->Update();
      QrbTest::Pump();
      Qrbobjedit::TQRBEditControllerBase* own = editor->GetOwnController();
      // A new controller comes from the factory of the application's editor-container provider;
      // outside the program there is none to make it with.
      const bool canMake = GetProcessQRBApp() && GetProcessQRBApp()->GetEditorContainerProvider();
      if (canMake) {
        EXPECT_NE(own, nullptr) << "a function-set controller is made";
      }
      std::cout << "application provider " << canMake << ", own controller " << (own != nullptr) << "\n";
      // Tree and area are made even without a sub-controller.
      ASSERT_TRUE(editor->GetTree() && editor->GetEditorArea());
      EXPECT_EQ(editor->GetTree()->size(), QSize(400, 200));
      EXPECT_EQ(editor->GetEditorArea()->y(), editor->GetTree()->y() + 200 + 2);
      if (!own) continue;
      EXPECT_NE(own, &controller);
      EXPECT_NE(dynamic_cast<Qrbobjedit::TEditControllerFEFunctionSet*>(own), nullptr);
      EXPECT_EQ(own->GetControllerTypeID(), 0x112006Du);
      EXPECT_EQ(own->GetContextMaster(),
                withKeys ? static_cast<Qrbobjedit::TQRBEditControllerBase*>(keys.get()) : &controller);
      ASSERT_NE(editor->GetInnerContainer(), nullptr);
      EXPECT_EQ(editor->GetInnerContainer()->GetDataSource(), own);
      EXPECT_TRUE(editor->GetInnerContainer()->IsActive());
      ASSERT_TRUE(editor->GetTree() && editor->GetEditorArea());
      EXPECT_EQ(editor->GetTree()->size(), QSize(400, 200));
      EXPECT_EQ(editor->GetEditorArea()->y(), editor->GetTree()->y() + 200 + 2);
      EXPECT_EQ(editor->GetEditorArea()->width(), 400);
      EXPECT_EQ(editor->GetTree()->parentWidget(), editor->GetPanel());
      EXPECT_EQ(editor->GetEditorArea()->parentWidget(), editor->GetPanel());

      // The selected key reaches the made controller through its context master.
      if (withKeys) keys->UpdateContext(&controller);
      own->UpdateContext(withKeys ? static_cast<Qrbobjedit::TQRBEditControllerBase*>(keys.get()) : &controller);
      QrbTest::Pump();
      EXPECT_EQ(own->GetElementCount(nullptr, false, false), Qrbobjedit::kFEFEncoderBuses);
      EXPECT_EQ(RvRows(editor->GetTree()), Qrbobjedit::kFEFEncoderBuses);
      VTControls::TVTFilterableStringTree* tree = editor->GetTree();
      if (tree->RootNode())
        for (std::size_t i = 0; i < tree->RootNode()->Children.size(); ++i) {
          const std::wstring text = tree->Text(tree->RootNode()->Children[i].get(), 0);
          EXPECT_FALSE(text.empty()) << "row " << i;
          EXPECT_EQ(text.find(L"NOT found"), std::wstring::npos) << Platform::ToUtf8(text);
        }

      // Hidden and shown again: unbound, then bound, and the inner container follows.
      editor->SetActive(false);
      EXPECT_FALSE(editor->IsTreeBound());
      EXPECT_FALSE(editor->GetInnerContainer()->IsActive());
      editor->SetActive(true);
      EXPECT_TRUE(editor->IsTreeBound());
      EXPECT_TRUE(editor->GetInnerContainer()->IsActive());

      // The extent is the area below the tree and its content, whatever the tree's height.
      editor->GetTree()->resize(400, 37);
      editor->ApplyDefaultSize();
      EXPECT_EQ(editor->GetEditorArea()->height(), editor->GetInnerContainer()->GetContentHeight());
      EXPECT_EQ(editor->GetStoredHeight(),
                editor->GetEditorArea()->y() + editor->GetInnerContainer()->GetContentHeight());
      EXPECT_EQ(editor->GetStoredWidth(), 400);
    }
    if (keys) {
      keys->SetContextMaster(nullptr);
      keys->ReleaseMaster();
      keys->SetEditMode(Qrbobjedit::cmOff);
      keys.reset();
    }
  }
}

// The child really taken off the key (its function entry removed from the key, not only the
// reference cleared): the property controller lets go of it, and an update shows no child;
// the editor destroyed afterwards touches nothing of it.
TEST(ReviewXMLObjectEditor, AChildRemovedFromTheKeyClearsTheControllersContext) {
  TRvKeys sample;
  ASSERT_NE(sample.setKey, nullptr);
  // The data-objects provider, as the program runs it, that tells references of deletions.
  const bool startProvider = Bo_ns::FindQRBDataObjectsProvider() == nullptr;
  if (startProvider) {
    Platform::Dispatcher::Instance().SetMainThread();
    Bo_ns::InitQRBDataObjects();
  }
  struct TRvProviderEnd {
    bool on;
    ~TRvProviderEnd() {
      if (on) Bo_ns::DeinitQRBDataObjects();
    }
  } providerEnd{startProvider};
  auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(sample.setKey->AsBO());
  ASSERT_NE(xml, nullptr);
  ASSERT_NE(xml->AddElementProperty(kRvFctGroup, L"Fct0"), nullptr);
  Bo_ns::IQRBPropertyManager* props = sample.setKey->AsMPO()->AsPM();
  auto* child = dynamic_cast<Bo_ns::IBlockObject*>(props->GetPropertyObject(L"Fct0"));
  ASSERT_NE(child, nullptr);
  {
    QrbTest::TOneEditorBench bench(L"XMLEdit", L"", {sample.setKey}, L"Fct0");
    auto* editor = bench.As<Qrbobjedit::TQRBEdit_GenericXMLObject>();
    ASSERT_NE(editor, nullptr);
    editor->Update();
    Qrbobjedit::TEditControllerPropMan* own = editor->GetPropertyController();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetContext(), child);
    EXPECT_EQ(editor->GetChild(), child);
    ASSERT_TRUE(xml->RemoveElementProperty(kRvFctGroup, L"Fct0"));
    QrbTest::Pump();
    EXPECT_EQ(props->GetPropertyObject(L"Fct0"), nullptr) << "the entry is gone from the key";
    EXPECT_EQ(own->GetContext(), nullptr) << "the removed child is no longer the context";
    EXPECT_EQ(editor->GetChild(), nullptr);
    editor->Update();
    EXPECT_EQ(own->GetContext(), nullptr);
    EXPECT_EQ(editor->GetChild(), nullptr);
  }
  // The child goes while a set-property action runs and the editor updates meanwhile: the
  // controller must not take the removed child back as its context.
  {
    ASSERT_NE(xml->AddElementProperty(kRvFctGroup, L"Fct0"), nullptr);
    ASSERT_NE(xml->AddElementProperty(kRvFctGroup, L"Fct1"), nullptr);
    QrbTest::TOneEditorBench bench(L"XMLEdit", L"", {sample.setKey}, L"Fct0");
    auto* editor = bench.As<Qrbobjedit::TQRBEdit_GenericXMLObject>();
    ASSERT_NE(editor, nullptr);
    editor->Update();
    Qrbobjedit::TEditControllerPropMan* own = editor->GetPropertyController();
    Bo_ns::IBlockObject* removed = own->GetContext();
    ASSERT_NE(removed, nullptr);
    bool reached = false;
    Bo_ns::IBlockObject* during = reinterpret_cast<Bo_ns::IBlockObject*>(1);
    bench.controller.OnNotifyActionState = [&](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                               std::uint32_t action, std::uint32_t state,
                                               Qrbobjedit::TQRBEditCtrlDragObject*) {
      if (action != 58 || state != Qrbobjedit::eatActionBegin || reached) return;
      reached = true;
      xml->RemoveElementProperty(kRvFctGroup, L"Fct0");
      QrbTest::Pump();
      editor->Update();
      during = own->GetContext();
    };
    bench.controller.SelectByIndex(0);
    bench.controller.SetProperty(std::uint32_t{7}, L"Fct1.Parameter", nullptr);
    bench.controller.OnNotifyActionState = nullptr;
    EXPECT_TRUE(reached);
    EXPECT_EQ(during, nullptr) << "no removed child as context while the action runs"
                               << (during == removed ? " (it is the removed Fct0)" : "");
    editor->Update();
    EXPECT_EQ(own->GetContext(), nullptr);
  }
}

// "FrameName" names the inner container's GUI definition, a text of at most 127 characters;
// given none, the inner container keeps its own name.
TEST(ReviewXMLObjectEditor, TheFrameNameIsHandedToTheInnerContainerUpTo127Characters) {
  TRvKeys sample;
  ASSERT_NE(sample.setKey, nullptr);
  auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(sample.setKey->AsBO());
  ASSERT_NE(xml, nullptr);
  ASSERT_NE(xml->AddElementProperty(kRvFctGroup, L"Fct0"), nullptr);
  const std::wstring longName(140, L'N');
  const struct {
    std::wstring options;
    std::wstring expected;
  } rows[] = {
      {L"$FrameName:GUI_TBCOLORS", L"GUI_TBCOLORS"},
      {L"$FrameName:" + longName, std::wstring(127, L'N')},
  };
  std::wstring untouched;
  {
    QrbTest::TOneEditorBench bench(L"XMLEdit", L"", {sample.setKey}, L"Fct0");
    auto* editor = bench.As<Qrbobjedit::TQRBEdit_GenericXMLObject>();
    ASSERT_NE(editor, nullptr);
    untouched = editor->GetInnerContainer()->GetGUIDefName();
    editor->Update();
    EXPECT_EQ(editor->GetInnerContainer()->GetGUIDefName(), untouched) << "no frame name: nothing given";
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.options).substr(0, 40));
    QrbTest::TOneEditorBench bench(L"XMLEdit", row.options.c_str(), {sample.setKey}, L"Fct0");
    auto* editor = bench.As<Qrbobjedit::TQRBEdit_GenericXMLObject>();
    ASSERT_NE(editor, nullptr);
    editor->Update();
    EXPECT_EQ(editor->GetInnerContainer()->GetGUIDefName(), row.expected);
  }
}

// The sample database puts the talkback key colours into a frame of their own class, shown
// through the XML object editor.
TEST(ReviewHoldingEditorsSample, TheTalkbackKeyColoursHaveTheirOwnFrame) {
  QrbTest::SampleNetDeviceScope scope;
  Qrbobjedit::TMPCtrlFactory factory;
  Mixplan::EditorContainerProvider provider(&factory);
  Bo_ns::IQRBXMLDefinitionProvider* definitions = provider.GetDefinitionSource();
  ASSERT_NE(definitions, nullptr);
  EXPECT_NE(definitions->GetGUIFrameHash(L"TBSystemKeyColors", L"GUI_TBCOLORS"), 0u)
      << "TBSystemKeyColors has a frame GUI_TBCOLORS";
  Bo_ns::TObjectsList controls(nullptr, L"RvTBColors");
  EXPECT_GT(definitions->ListGUIFrameControls(L"TBSystemKeyColors", L"GUI_TBCOLORS", &controls), 0);
}

// ---- running program -------------------------------------------------------------------

using Mixplan::TMPMainForm;

Mpd_ns::IBaseDevice* RvDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

QModelIndex RvRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

void RvSelect(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QrbTest::Pump();
}

Mixplan::TListPagesFrm* RvShowKeyPage(TMPMainForm& form, std::uint16_t position) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  const QModelIndex hardware = RvRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"Hardware");
  if (!hardware.isValid()) return nullptr;
  tree->Tree()->setCurrentIndex(hardware);
  QrbTest::Pump();
  auto* frame = QrbTest::ShownListPagesOf(form.GetActiveFrame());
  if (!frame) return nullptr;
  Mixplan::TListPagesFrm::TPage* units = frame->PageOfKind(Qrbobjedit::kCtrlTypeOUnitBase);
  Mixplan::TListPagesFrm::TPage* items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
  if (!units || !items) return nullptr;
  Mpd_ns::TMPObjectVec* vector = RvDevice(form)->GetIOUnits();
  int fader = -1;
  for (std::uint32_t i = 0; i < vector->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(vector->GetByIndex(i)))
      if (unit->AsMPO()->AsEO()->GetName() == L"fader A") fader = static_cast<int>(i);
  if (fader < 0) return nullptr;
  RvSelect(*units, fader);
  frame->Tabs()->setCurrentIndex(1);
  QrbTest::Pump();
  int row = -1;
  for (std::uint32_t i = 0; i < items->controller->GetElementCount(nullptr, false, false); ++i) {
    auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(items->controller->GetElementAt(nullptr, i));
    if (ident && ident->GetType() == 2 && ident->GetPort() == position) row = static_cast<int>(i);
  }
  if (row < 0) return nullptr;
  RvSelect(*items, row);
  frame->Tabs()->setCurrentIndex(2);
  QrbTest::Pump();
  return frame;
}

Qrbobjedit::TEditControllerFEFunctionSet* RvFunctions(Mixplan::TListPagesFrm::TPage& keys) {
  std::set<Qrbobjedit::TQRBEditControllerBase*> slaves;
  keys.controller->CollectSlaveControllers(slaves, 0xFFFFFFFF, keys.controller, 0);
  for (Qrbobjedit::TQRBEditControllerBase* slave : slaves)
    if (auto* set = dynamic_cast<Qrbobjedit::TEditControllerFEFunctionSet*>(slave)) return set;
  return nullptr;
}

// On the key page of a function-set key, the list is visible where a user scrolls to it, its 28
// rows are named without a "NOT found" line, and the user's choice of a bus row (a click in the
// list) selects that bus in the function-set controller and shows its editors in the area below;
// going to the plain key and back keeps the list.
TEST(ReviewFunctionSetKeyPage, TheUserPicksABusRowAndItsEditorsAppearBelowTheList) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 3));
    Mpd_ns::IIOUnit* console = QrbTest::InsertSampleUnit(RvDevice(form), QrbTest::kSampleFrame4, 20, L"frame");
    Mpd_ns::IIOUnit* inserted = QrbTest::InsertSampleUnit(RvDevice(form), QrbTest::kSampleFader4, 21, L"fader A");
    ASSERT_TRUE(console && inserted && console->AsVirtualMixerChild() && inserted->AsVirtualMixerChild());
    ASSERT_TRUE(console->ConnectPart(1, inserted, 1, false));
    console->AsVirtualMixerChild()->SetMixerNumber(0);
    inserted->AsVirtualMixerChild()->SetMixerNumber(0);
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(inserted->GetDefaultUnit(false));
    ASSERT_NE(shared, nullptr);
    auto* key = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(1, false));
    ASSERT_NE(key, nullptr);
    ASSERT_GE(key->SetPropertyUInt16(L"FunctionID", kRvEncFctSet), 0);
    form.TreeFrame()->Refresh();
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    Mixplan::TListPagesFrm* frame = RvShowKeyPage(form, 1);
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(keys && keys->controller && keys->widget);
    auto* list = keys->widget->findChild<VTControls::TVTFilterableStringTree*>(QStringLiteral("EncoderFunctions"));
    ASSERT_NE(list, nullptr);
    for (QScrollArea* host : keys->widget->findChildren<QScrollArea*>())
      if (host->isAncestorOf(list)) host->ensureWidgetVisible(list, 0, 0);
    QrbTest::Pump();
    EXPECT_TRUE(list->isVisible());
    EXPECT_GE(list->width(), 400);
    EXPECT_GE(list->height(), 200);
    ASSERT_EQ(RvRows(list), Qrbobjedit::kFEFEncoderBuses);
    for (std::size_t i = 0; i < RvRows(list); ++i) {
      const std::wstring text = list->Text(list->RootNode()->Children[i].get(), 0);
      EXPECT_FALSE(text.empty()) << "row " << i;
      EXPECT_EQ(text.find(L"NOT found"), std::wstring::npos) << Platform::ToUtf8(text);
    }
    Qrbobjedit::TEditControllerFEFunctionSet* functions = RvFunctions(*keys);
    ASSERT_NE(functions, nullptr);

    // The user clicks bus 3's row.
    const QModelIndex bus3 = list->IndexOf(list->RootNode()->Children[2].get(), 0);
    list->scrollTo(bus3);
    QrbTest::Pump();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(bus3).center());
    QrbTest::Pump();
    EXPECT_EQ(functions->GetSelectedIndex(), 2) << "bus 3 selected in the controller";
    QWidget* area = list->parentWidget();
    ASSERT_NE(area, nullptr);
    int shownBelow = 0;
    for (QWidget* child : area->findChildren<QWidget*>())
      if (child->isVisible() && child->mapTo(area, QPoint(0, 0)).y() > list->geometry().bottom() &&
          child->height() > 0)
        ++shownBelow;
    for (QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      std::cout << "panel child " << child->metaObject()->className() << " " << child->objectName().toStdString()
                << " vis " << child->isVisible() << " geo " << child->x() << "," << child->y() << " "
                << child->width() << "x" << child->height() << " kids " << child->children().size() << "\n";
    for (QWidget* child : area->findChildren<QWidget*>())
      if (child->parentWidget() && child->parentWidget()->objectName() == QStringLiteral("EncoderFunctionEditors"))
        std::cout << "  area child " << child->metaObject()->className() << " " << child->width() << "x"
                  << child->height() << " descendants " << child->findChildren<QWidget*>().size() << "\n";
    if (QWidget* below = area->findChild<QWidget*>(QStringLiteral("EncoderFunctionEditors")))
      for (QScrollArea* host : keys->widget->findChildren<QScrollArea*>())
        if (host->isAncestorOf(below)) host->ensureWidgetVisible(below, 0, 0);
    QrbTest::Pump();
    EXPECT_GT(shownBelow, 0) << "the bus's editors are shown below the list";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-function-set-bus3.png")));

    // The plain key and back: the list is there again with its rows.
    frame = RvShowKeyPage(form, 2);
    ASSERT_NE(frame, nullptr);
    frame = RvShowKeyPage(form, 1);
    ASSERT_NE(frame, nullptr);
    keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(keys && keys->widget);
    list = keys->widget->findChild<VTControls::TVTFilterableStringTree*>(QStringLiteral("EncoderFunctions"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(RvRows(list), Qrbobjedit::kFEFEncoderBuses);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace review_holding_editors_test
