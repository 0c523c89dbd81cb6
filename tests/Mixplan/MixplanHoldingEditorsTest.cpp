// The editors that hold other editors, on the real classes with the sample database: the encoder
// function set of a key of the sample's Fader-4 (its tree of the function-set controller and the
// editor area below), the XML object editor over a key's encoder function entry, and the TFT
// preview with a stand-in designer control and without one.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBVisualizers/TFTConfigCtrlCreator.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "EditorBench.h"
#include "Mixplan/QRBEditEncoderFunctions.h"
#include "Mixplan/QRBEditTFTPreview.h"
#include "Mixplan/QRBEditXMLObject.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UIDAuto.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "support/SampleNetDevice.h"

namespace holding_editors_test {

constexpr std::uint16_t kHoldEncFctSet = 0x0A00;
// The key's group of encoder function entries.
constexpr std::uint32_t kHoldDataGroup = 4;

// Keys 1 and 2 of the mixer's default unit of the sample's Fader-4, the first set to the encoder
// function set.
struct THoldKeys {
  THoldKeys() {
    device = scope.AddSampleDevice(L"Hall");
    auto* fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    if (!fader) return;
    fader->SetMixer(0);
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(true));
    if (!shared) return;
    setKey = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(1, false));
    plainKey = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(2, false));
    if (setKey) setKey->AsMPO()->AsPM()->SetPropertyUInt16(L"FunctionID", kHoldEncFctSet);
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TKey* setKey = nullptr;
  Mpd_ns::TKey* plainKey = nullptr;
};

// A controller made an action slave of the list, as the frames' controllers are.
template <class T>
std::unique_ptr<T> HoldSlaveOf(QrbTest::TListController& list) {
  Qrbobjedit::TQRBEditCtrlBaseInit init;
  auto slave = std::make_unique<T>(nullptr, &init);
  slave->Initialize();
  slave->SetEditMode(Qrbobjedit::cmEdit);
  EXPECT_TRUE(slave->SetMaster(&list));
  slave->UpdateMasterLink(&list, true, Qrbobjedit::surExecActions, Qrbobjedit::TECActionIDs{});
  return slave;
}

template <class T>
void HoldRelease(std::unique_ptr<T>& slave) {
  if (!slave) return;
  slave->SetContextMaster(nullptr);
  slave->SetVisualControl(nullptr, false);
  slave->ReleaseMaster();
  slave->SetEditMode(Qrbobjedit::cmOff);
  slave.reset();
}

std::size_t HoldRows(VTControls::TVTFilterableStringTree* tree) {
  return tree && tree->RootNode() ? tree->RootNode()->Children.size() : 0;
}

TEST(MixplanHoldingEditors, TheRegistryMakesTheThreeEditorsByTheirAliasesWithTheirDocumentation) {
  QrbTest::RegisterAllEditors();
  QWidget surface;
  QrbTest::TListController controller;
  const struct {
    const wchar_t* alias;
    const Platform::Guid* id;
    const wchar_t* typeName;
    const wchar_t* docName;
    const wchar_t* docText;
    std::int32_t children;
  } rows[] = {
      {L"EncoderFctnSet", &Qrbobjedit::EDID_EncoderFctnSet, L"ED_EncoderFunctions", L"EncoderFctnSet", L"Control .", 6},
      {L"TFTPreview", &Qrbobjedit::EDID_TFTPreview, L"ED_TFTPreview", L"TFTPreview",
       L"Control um einen TFT View zu visualisiseren.", 6},
      {L"XMLEdit", &Qrbobjedit::EDID_XMLEdit, L"ED_XMLEdit", L"XMLObjectEdit", L"", 0},
  };
  for (const auto& row : rows) {
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
        Qrbobjedit::CreateEditor(row.alias, nullptr, &surface, &controller, L"X"));
    ASSERT_NE(editor, nullptr) << row.alias;
    ASSERT_TRUE(editor->InitFactoryInfo());
    Qrbobjedit::TFactoryInfo* info = Qrbobjedit::GetEditorFactoryInfo(*row.id);
    EXPECT_EQ(editor->GetFactoryInfo(), info) << row.alias;
    EXPECT_EQ(info->typeName, row.typeName);
    const Qrbobjedit::TQRBClassDocInfo* doc = info->describe();
    EXPECT_EQ(doc->name, row.docName);
    EXPECT_EQ(doc->description, row.docText);
    EXPECT_EQ(doc->childCount, row.children);
  }
}

// The editor takes the data source's function-set controller and gives it the key controller as
// its context master, or the data source itself without one; the tree shows the 28 bus rows
// only while the editor is active; the extent follows the area below the tree.
TEST(MixplanHoldingEditors, TheEncoderFunctionsFollowTheKeyControllerAndBindTheTreeWhileActive) {
  for (const bool withKeys : {true, false}) {
    SCOPED_TRACE(withKeys ? "with a key controller" : "without a key controller");
    // The tree visualizer, as the application enters it at start-up.
    Qrbobjedit::RegisterTreeVisualizer();
    THoldKeys sample;
    ASSERT_NE(sample.setKey, nullptr);
    QrbTest::RegisterAllEditors();
    QWidget surface;
    surface.resize(600, 500);
    QrbTest::TListController controller;
    controller.Show({sample.setKey, sample.plainKey});
    controller.SelectByIndex(0);
    std::unique_ptr<Qrbobjedit::TEditControllerKeys> keys;
    if (withKeys) {
      keys = HoldSlaveOf<Qrbobjedit::TEditControllerKeys>(controller);
      keys->SetContextMaster(&controller);
    }
    auto functions = HoldSlaveOf<Qrbobjedit::TEditControllerFEFunctionSet>(controller);
    {
      std::unique_ptr<Qrbobjedit::TQRBEditorBase> made(
          Qrbobjedit::CreateEditor(L"EncoderFctnSet", nullptr, &surface, &controller, L""));
      auto* editor = dynamic_cast<Qrbobjedit::TQRBEdit_EncoderFunctions*>(made.get());
      ASSERT_NE(editor, nullptr);
      EXPECT_TRUE(editor->IsPropertyAvailable(L"ANYTHING", nullptr));
      editor->SetActive(true);
      editor->Update();
      ASSERT_EQ(editor->GetOwnController(), functions.get()) << "the data source's controller is used";
      EXPECT_EQ(functions->GetContextMaster(),
                withKeys ? static_cast<Qrbobjedit::TQRBEditControllerBase*>(keys.get()) : &controller);
      ASSERT_NE(editor->GetTree(), nullptr);
      ASSERT_NE(editor->GetEditorArea(), nullptr);
      EXPECT_EQ(editor->GetTree()->width(), 400);
      EXPECT_EQ(editor->GetTree()->height(), 200);
      EXPECT_EQ(editor->GetEditorArea()->y(), 202);
      EXPECT_EQ(editor->GetEditorArea()->width(), 400);
      ASSERT_NE(editor->GetInnerContainer(), nullptr);
      EXPECT_EQ(editor->GetInnerContainer()->GetDataSource(), functions.get());
      EXPECT_TRUE(editor->IsTreeBound());

      // The key as the key controller hands it on: here straight from the list's selection.
      functions->UpdateContext(&controller);
      QrbTest::Pump();
      ASSERT_EQ(functions->GetElementCount(nullptr, false, false), Qrbobjedit::kFEFEncoderBuses);
      EXPECT_EQ(HoldRows(editor->GetTree()), Qrbobjedit::kFEFEncoderBuses) << "the tree lists the buses";

      // Inactive: the tree is no longer the controller's; a key of another function fills nothing.
      editor->SetActive(false);
      EXPECT_FALSE(editor->IsTreeBound());
      EXPECT_FALSE(editor->GetInnerContainer()->IsActive());
      const std::size_t rowsUnbound = HoldRows(editor->GetTree());
      // The controller lists the set again elsewhere: the unbound tree is not filled.
      functions->SetEditMode(Qrbobjedit::cmEdit);
      functions->SetContext(sample.setKey->AsBO(), true, nullptr);
      QrbTest::Pump();
      EXPECT_EQ(functions->GetElementCount(nullptr, false, false), Qrbobjedit::kFEFEncoderBuses);
      EXPECT_EQ(HoldRows(editor->GetTree()), rowsUnbound) << "the unbound tree is not filled";
      EXPECT_NE(rowsUnbound, Qrbobjedit::kFEFEncoderBuses);
      editor->SetActive(true);
      EXPECT_TRUE(editor->IsTreeBound());
      functions->SetContext(sample.setKey->AsBO(), true, nullptr);
      QrbTest::Pump();
      EXPECT_EQ(HoldRows(editor->GetTree()), Qrbobjedit::kFEFEncoderBuses);

      // The extent: the area's top and its content, whatever the tree's height.
      editor->ApplyDefaultSize();
      const std::int32_t height = editor->GetStoredHeight();
      EXPECT_EQ(editor->GetStoredWidth(), 400);
      EXPECT_EQ(height, 202 + editor->GetInnerContainer()->GetContentHeight());
      editor->GetTree()->resize(400, 500);
      editor->ApplyDefaultSize();
      EXPECT_EQ(editor->GetStoredHeight(), height);
    }
    // The editor let go: the controller is the data source's and lives on, without a tree.
    EXPECT_FALSE(functions->OnAfterUpdateSlaves);
    HoldRelease(functions);
    HoldRelease(keys);
  }
}

// The XML object editor over a key's encoder function entry: its own property controller in the
// data source's container takes the entry as context; without "FrameName" there are no editors
// but the child is followed; while action 58 runs the child stays; an entry removed elsewhere
// clears the context.
TEST(MixplanHoldingEditors, TheXMLObjectEditorFollowsTheChildAndLetsGoOfOneRemovedElsewhere) {
  THoldKeys sample;
  ASSERT_NE(sample.setKey, nullptr);
  auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(sample.setKey->AsBO());
  ASSERT_NE(xml, nullptr);
  ASSERT_NE(xml->AddElementProperty(kHoldDataGroup, L"Fct0"), nullptr);
  ASSERT_NE(xml->AddElementProperty(kHoldDataGroup, L"Fct1"), nullptr);
  Bo_ns::IQRBPropertyManager* keyProps = sample.setKey->AsMPO()->AsPM();
  auto* first = dynamic_cast<Bo_ns::IBlockObject*>(keyProps->GetPropertyObject(L"Fct0"));
  auto* second = dynamic_cast<Bo_ns::IBlockObject*>(keyProps->GetPropertyObject(L"Fct1"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  struct {
    const wchar_t* options;
    const wchar_t* frame;
  } rows[] = {{L"", Qrbobjedit::kGenericGUIFrame}, {L"$FrameName:GUI_FCT_ENTRY", L"GUI_FCT_ENTRY"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.frame);
    QrbTest::TOneEditorBench bench(L"XMLEdit", row.options, {sample.setKey, sample.plainKey}, L"Fct0");
    auto* editor = bench.As<Qrbobjedit::TQRBEdit_GenericXMLObject>();
    ASSERT_NE(editor, nullptr);
    Qrbobjedit::TEditControllerPropMan* own = editor->GetPropertyController();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(editor->GetInnerContainer()->GetDataSource(), own);
    EXPECT_EQ(editor->GetPanel()->height(), 800);
    editor->Update();
    EXPECT_EQ(editor->GetInnerContainer()->GetGUIDefName(), row.frame);
    EXPECT_EQ(own->GetEditMode(), Qrbobjedit::cmEdit);
    EXPECT_EQ(own->GetContext(), first) << "the child is followed";

    // Another bound property moves the child; emptied, the controller is off.
    editor->SetProperty(L"Fct1");
    EXPECT_EQ(own->GetContext(), second);
    editor->DoUpdateEmpty();
    EXPECT_EQ(own->GetEditMode(), Qrbobjedit::cmOff);
    editor->Update();
    EXPECT_EQ(own->GetEditMode(), Qrbobjedit::cmEdit);
    EXPECT_EQ(own->GetContext(), second);

    // A selected object without the property clears the child and the context.
    bench.controller.ClearSelection(false);
    bench.controller.SelectByIndex(1);
    editor->Update();
    EXPECT_EQ(editor->GetChild(), nullptr);
    EXPECT_EQ(own->GetContext(), nullptr);
    bench.controller.ClearSelection(false);
    bench.controller.SelectByIndex(0);
    editor->Update();
    EXPECT_EQ(own->GetContext(), second);

    // Hidden: the controller shows nothing.
    editor->SetActive(false);
    EXPECT_EQ(own->GetEditMode(), Qrbobjedit::cmOff);
    editor->SetActive(true);
    EXPECT_EQ(own->GetEditMode(), Qrbobjedit::cmEdit);
    editor->SetProperty(L"Fct0");
    EXPECT_EQ(own->GetContext(), first);
  }

  // While the set-property action runs the child stays where it is.
  {
    QrbTest::TOneEditorBench bench(L"XMLEdit", L"", {sample.setKey}, L"Fct0");
    auto* editor = bench.As<Qrbobjedit::TQRBEdit_GenericXMLObject>();
    ASSERT_NE(editor, nullptr);
    editor->Update();
    ASSERT_EQ(editor->GetPropertyController()->GetContext(), first);
    bool stayed = false, reached = false;
    bench.controller.OnNotifyActionState = [&](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                               std::uint32_t action, std::uint32_t state,
                                               Qrbobjedit::TQRBEditCtrlDragObject*) {
      if (action != 58 || state != Qrbobjedit::eatActionBegin) return;
      reached = true;
      editor->SetProperty(L"Fct1");
      stayed = editor->GetPropertyController()->GetContext() == first;
    };
    bench.controller.SelectByIndex(0);
    bench.controller.SetProperty(std::uint32_t{7}, L"Fct0.Parameter", nullptr);
    bench.controller.OnNotifyActionState = nullptr;
    EXPECT_TRUE(reached);
    EXPECT_TRUE(stayed) << "no move while action 58 runs";
    editor->Update();
    EXPECT_EQ(editor->GetPropertyController()->GetContext(), second) << "moved once the action is over";

    // The child going: the data-objects provider clears the reference, whose callback clears the
    // controller's context.
    ASSERT_NE(editor->GetChildReference(), nullptr);
    editor->GetChildReference()->Clear();
    EXPECT_EQ(editor->GetChild(), nullptr);
    EXPECT_EQ(editor->GetPropertyController()->GetContext(), nullptr);
    // Destroyed with a child in hand: container, controller and reference go in order (the
    // address sanitizer build sees any use after).
    editor->SetProperty(L"Fct0");
    EXPECT_EQ(editor->GetPropertyController()->GetContext(), first);
    bench.editor.reset();
  }
}

// A stand-in designer control that records each view it is told.
class THoldDesigner final : public QWidget, public Qrbobjedit::ITFTConfigCtrl {
 public:
  explicit THoldDesigner(QWidget* parent) : QWidget(parent) { Last() = this; }
  ~THoldDesigner() override {
    if (Last() == this) Last() = nullptr;
  }
  QWidget* GetConfigWidget() override { return this; }
  void SetTFTView(Mpd_ns::ITFTView* view) override {
    views.push_back(view);
    view_ = view;
  }
  Mpd_ns::ITFTView* GetTFTView() override { return view_; }
  void GetSelectedIDs(Bo_ns::TObjectsList&) override {}
  void SelectAll() override {}
  bool SelectItem(Mpd_ns::ITFTControl*, bool, bool) override { return false; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void LockControl() override {}
  void UnlockControl() override {}
  void TakeFocus() override {}
  static THoldDesigner*& Last() {
    static THoldDesigner* last = nullptr;
    return last;
  }
  std::vector<Mpd_ns::ITFTView*> views;

 private:
  Mpd_ns::ITFTView* view_ = nullptr;
};

Qrbobjedit::ITFTConfigCtrl* HoldMakeDesigner(QWidget* parent) { return new THoldDesigner(parent); }

// The preview: the designer control from the maker, 300 x 200 at the top, centred; every update
// without a view in the bound property tells it none; without a maker an empty area.
TEST(MixplanHoldingEditors, TheTFTPreviewTellsTheDesignerNoViewWhereThePropertyHoldsNone) {
  THoldKeys sample;
  ASSERT_NE(sample.setKey, nullptr);
  const Qrbobjedit::TTFTConfigCtrlCreator before = Qrbobjedit::SetTFTConfigCtrlCreator(&HoldMakeDesigner);
  {
    const struct {
      const wchar_t* property;
      bool selected;
    } rows[] = {{L"NoSuchProperty", true}, {L"Label", true}, {L"Fct0", true}, {L"Label", false}};
    for (const auto& row : rows) {
      SCOPED_TRACE(row.property);
      QrbTest::TOneEditorBench bench(L"TFTPreview", L"", {sample.setKey}, row.property);
      auto* editor = bench.As<Qrbobjedit::TQRBEdit_TFTPreview>();
      ASSERT_NE(editor, nullptr);
      editor->GetPanel()->resize(500, 220);
      if (!row.selected) bench.controller.ClearSelection(false);
      editor->Update();
      THoldDesigner* designer = THoldDesigner::Last();
      ASSERT_NE(designer, nullptr);
      EXPECT_EQ(editor->GetConfigCtrl(), designer);
      EXPECT_EQ(designer->parentWidget(), editor->GetPanel());
      EXPECT_EQ(designer->size(), QSize(300, 200));
      EXPECT_EQ(designer->pos(), QPoint(100, 0)) << "centred at the top";
      ASSERT_FALSE(designer->views.empty());
      for (Mpd_ns::ITFTView* view : designer->views) EXPECT_EQ(view, nullptr);
      editor->ApplyDefaultSize();
      EXPECT_EQ(editor->GetStoredWidth(), 100 + 300 + 4) << "from the panel's left";
      EXPECT_EQ(editor->GetStoredHeight(), 200);
      const std::size_t told = designer->views.size();
      editor->DoUpdateEmpty();
      EXPECT_EQ(designer->views.size(), told + 1);
    }
  }
  Qrbobjedit::SetTFTConfigCtrlCreator(nullptr);
  {
    QrbTest::TOneEditorBench bench(L"TFTPreview", L"", {sample.setKey}, L"Label");
    auto* editor = bench.As<Qrbobjedit::TQRBEdit_TFTPreview>();
    ASSERT_NE(editor, nullptr);
    editor->Update();
    EXPECT_EQ(editor->GetConfigCtrl(), nullptr);
    ASSERT_NE(editor->GetViewWidget(), nullptr) << "an empty area in its place";
    EXPECT_EQ(editor->GetViewWidget()->size(), QSize(300, 200));
    editor->DoUpdateEmpty();
  }
  Qrbobjedit::SetTFTConfigCtrlCreator(before);
}

}  // namespace holding_editors_test
