// The key page's editors checked from the outside: the parameters the key colour and label
// lists hand to the key controller's actions, their columns, the colour list's columns, the
// key editor's own key controller, the key preview without a key, and the key page in the
// running program, where "Add" and "Up" are each one step that Ctrl+Z takes back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"
#include "EditorBench.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditColors.h"
#include "Mixplan/QRBEditKeyColors.h"
#include "Mixplan/QRBEditKeyPreview.h"
#include "Mixplan/QRBEditKeys.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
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
#include "Mixplan/SourceLinkMessages.h"
#include "services/MessageWindow.h"
#include "support/SampleNetDevice.h"
#include "support/ListPageTabs.h"

namespace review_key_page_editors {

// A key of the mixer's default unit of the sample's Fader-4 module.
struct RkpSampleKey {
  RkpSampleKey() {
    device = scope.AddSampleDevice(L"Hall");
    auto* fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    if (!fader) return;
    fader->SetMixer(0);
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(true));
    key = shared ? dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(1, false)) : nullptr;
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TKey* key = nullptr;
};

// One action as the controller received it, with the parameters the lists set.
struct RkpAction {
  std::uint32_t id = 0;
  std::uint8_t index8 = 0;
  std::int32_t index32 = 0;
  char offset = 0;
  bool referenceIsListObject = false;
  bool referenceCarriesObject = false;
  bool referenceClassID = false;
  bool referencePresent = false;
  bool referenceIsLogicID = false;
  std::uint32_t paramCount = 0;
};

class RkpRecordingController : public QrbTest::TListController {
 public:
  bool ExecuteAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters) override {
    RkpAction action;
    action.id = actionID;
    if (parameters) {
      if (actionID == 107) {
        action.index32 = parameters->GetParamInt(L"Index");
        Bo_ns::IQRBClass* reference = parameters->GetParamObj(L"NewLogicIDRef");
        action.referencePresent = reference != nullptr;
        action.paramCount = parameters->GetParamCount();
        action.referenceIsLogicID = dynamic_cast<Mpd_ns::TLogicID*>(reference) != nullptr;
        auto* list = dynamic_cast<Bo_ns::TListObjectC*>(reference);
        action.referenceIsListObject = list != nullptr;
        action.referenceCarriesObject = list && list->GetDataObject() != nullptr;
        action.referenceClassID = reference && reference->GetClassInfo() &&
                                  *reference->GetClassInfo()->GetClassID() == Bo_ns::CLSID_TListObjectC;
      } else {
        action.index8 = parameters->GetParamByte(L"Index");
        if (actionID == 105 || actionID == 106) action.offset = parameters->GetParamChar(L"NewPrioOffset");
      }
    }
    actions.push_back(action);
    return TListController::ExecuteAction(actionID, parameters);
  }
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) override {
    messages.push_back({message, static_cast<std::uintptr_t>(wParam), static_cast<std::uintptr_t>(lParam)});
    return 0;
  }
  struct Message {
    std::uint32_t id;
    std::uintptr_t wParam;
    std::uintptr_t lParam;
  };
  std::vector<RkpAction> actions;
  std::vector<Message> messages;
};

// One editor made by its alias over the objects, on a shown surface, with a recording
// controller.
struct RkpBench {
  RkpBench(const wchar_t* alias, const wchar_t* options, std::vector<Mpd_ns::TMPXMLObject*> objects,
           const wchar_t* property) {
    QrbTest::RegisterAllEditors();
    definition.SetPropertyText(L"Options", options);
    surface.resize(700, 300);
    surface.show();
    controller.Show(objects);
    controller.SelectByIndex(0);
    editor.reset(Qrbobjedit::CreateEditor(alias, nullptr, &surface, &controller, property));
    if (!editor) return;
    editor->SetDefinition(&definition);
    editor->SetLabel(L"Caption");
    editor->SetActive(true);
    QrbTest::Pump();
  }
  template <class T>
  T* As() {
    return dynamic_cast<T*>(editor.get());
  }
  Hwinfo_ns::TXMLGUIControlDef definition{nullptr};
  QWidget surface;
  RkpRecordingController controller;
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor;
};

// The link messages the editors send, as the application window would get them.
struct RkpLinkMessages {
  struct Message {
    std::uint32_t id;
    Platform::WParam wParam;
    Platform::LParam lParam;
  };
  RkpLinkMessages()
      : window([this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
          messages.push_back({message, wParam, lParam});
          return Platform::LResult{0};
        }),
        before(Qrbobjedit::SetLinkMessageWindow(window.Handle())) {}
  ~RkpLinkMessages() { Qrbobjedit::SetLinkMessageWindow(before); }
  std::vector<Message> messages;
  Qrbapp::MessageWindow window;
  Qrbapp::WindowHandle before;
};

// A logic ID that the row's condition source takes, or null.
std::unique_ptr<Mpd_ns::TLogicID> RkpAcceptedSource(Qrbobjedit::TQRBEdit_KeyColors& editor, std::int32_t row) {
  for (std::uint32_t value : {0u, 1u, 5u, 0x01000005u, 0x00010001u}) {
    auto candidate = std::make_unique<Mpd_ns::TLogicID>(value, 0u);
    if (editor.AcceptsSource(row, candidate.get())) return candidate;
  }
  return nullptr;
}

constexpr const wchar_t* kRkpBothOptions = L"$EnableAddRemove:1;$EnableLogic:1";

// The buttons hand the key controller the row and the offset: "Remove" the selected row,
// "Up" -1 and "Down" +1 with the selected row; "Up" on row 1 selects row 0, "Down" on the
// last row keeps it; a condition source set by hand goes to action 107 with the row index and
// a list object of the TListObjectC class.
TEST(ReviewKeyColourListActions, ButtonsAndSourcesCarryTheRowAndOffsetParameters) {
  RkpSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  while (sample.key->GetColorCount() < 3) ASSERT_TRUE(sample.key->AddColor());
  RkpBench bench(L"KeyColorList", kRkpBothOptions, {sample.key}, L"KeyColor0,KeyColor1,KeyColor2");
  auto* editor = bench.As<Qrbobjedit::TQRBEdit_KeyColors>();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->GetTree()->topLevelItemCount(), 3);
  std::vector<RkpAction>& actions = bench.controller.actions;

  struct Step {
    const char* what;
    int selected;
    void (Qrbobjedit::TQRBEdit_KeyColors::*click)();
    std::uint32_t action;
    std::uint8_t index;
    char offset;
    int selectedAfter;
  };
  const Step steps[] = {
      {"Up on row 1", 1, &Qrbobjedit::TQRBEdit_KeyColors::UpClick, 105, 1, -1, 0},
      {"Up on row 0", 0, &Qrbobjedit::TQRBEdit_KeyColors::UpClick, 105, 0, -1, 0},
      {"Down on row 0", 0, &Qrbobjedit::TQRBEdit_KeyColors::DownClick, 105, 0, 1, 1},
      {"Down on the last row", 2, &Qrbobjedit::TQRBEdit_KeyColors::DownClick, 105, 2, 1, 2},
      {"Remove on row 2", 2, &Qrbobjedit::TQRBEdit_KeyColors::RemoveClick, 102, 2, 0, -2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    actions.clear();
    ASSERT_TRUE(editor->SelectRow(step.selected));
    (editor->*step.click)();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].id, step.action);
    EXPECT_EQ(actions[0].index8, step.index);
    if (step.action == 105) {
      EXPECT_EQ(actions[0].offset, step.offset);
    }
    if (step.selectedAfter != -2) {
      EXPECT_EQ(editor->GetSelectedRow(), step.selectedAfter);
    }
  }

  actions.clear();
  std::unique_ptr<Mpd_ns::TLogicID> accepted = RkpAcceptedSource(*editor, 2);
  ASSERT_NE(accepted, nullptr) << "row 2's source takes some logic ID";
  // The bench's controller runs no key actions: only what it was handed counts.
  editor->SetConditionSource(2, accepted.get());
  ASSERT_EQ(actions.size(), 1u) << "a condition source set on row 2 with logic enabled runs 107";
  EXPECT_EQ(actions[0].id, 107u);
  EXPECT_EQ(actions[0].index32, 2);
  EXPECT_TRUE(actions[0].referencePresent) << "parameters: " << actions[0].paramCount;
  EXPECT_TRUE(actions[0].referenceIsListObject) << "a logic ID in its place: " << actions[0].referenceIsLogicID;
  EXPECT_TRUE(actions[0].referenceCarriesObject);
  EXPECT_TRUE(actions[0].referenceClassID);

  // "Set lamp source = (Self)" is action 107 on the selected row as well.
  actions.clear();
  ASSERT_TRUE(editor->SelectRow(1));
  const std::vector<std::wstring> popup = editor->PopupEntries();
  if (std::find(popup.begin(), popup.end(), L"Set lamp source = (Self)") != popup.end()) {
    EXPECT_TRUE(editor->SetSelfSource());
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].id, 107u);
    EXPECT_EQ(actions[0].index32, 1);
  }

  // "Source..." on a row asks the application for the logic source window with the tree.
  RkpLinkMessages recorder;
  editor->SourceClick();
  QrbTest::Pump();
  std::vector<RkpLinkMessages::Message> shows;
  for (const RkpLinkMessages::Message& m : recorder.messages)
    if (m.id == 1128u) shows.push_back(m);
  ASSERT_EQ(shows.size(), 1u) << "one window message for \"Source...\"";
  EXPECT_EQ(shows[0].wParam, reinterpret_cast<Platform::WParam>(editor->GetTree()));
  EXPECT_NE(shows[0].lParam, 0);
}

// Label mode on a key with three colour entries: the condition source of label row r is the
// key's source r + 3, for action 107; "Add", "Remove" and "Up" run 103, 104 and 106.
TEST(ReviewKeyLabelListActions, LabelRowsUseTheirOwnActionsAndSourcesPastTheColourEntries) {
  RkpSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  while (sample.key->GetColorCount() < 3) ASSERT_TRUE(sample.key->AddColor());
  while (sample.key->GetLabelCount() < 2) ASSERT_TRUE(sample.key->AddLabel());
  RkpBench bench(L"ConditionalLabelList", kRkpBothOptions, {sample.key}, L"KeyLabel0,KeyLabel1");
  auto* editor = bench.As<Qrbobjedit::TQRBEdit_KeyLabels>();
  ASSERT_NE(editor, nullptr);
  QTreeWidget* tree = editor->GetTree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(editor->GetLabelOffset(), 3);
  ASSERT_EQ(tree->columnCount(), 3);
  EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Prio."));
  EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("Label"));
  EXPECT_EQ(tree->headerItem()->text(2), QStringLiteral("Condition Source"));
  EXPECT_EQ(tree->columnWidth(0), 35);
  EXPECT_EQ(tree->columnWidth(1), 100);
  ASSERT_NE(editor->GetLabelEdit(), nullptr);
  EXPECT_EQ(editor->GetLabelEdit()->width(), 130);
  EXPECT_TRUE(editor->GetLabelPanel()->isVisibleTo(&bench.surface));

  std::vector<RkpAction>& actions = bench.controller.actions;
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    actions.clear();
    std::unique_ptr<Mpd_ns::TLogicID> source = RkpAcceptedSource(*editor, row);
    ASSERT_NE(source, nullptr) << "the label row's source takes some logic ID";
    editor->SetConditionSource(row, source.get());
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].id, 107u);
    EXPECT_EQ(actions[0].index32, row + 3);
  }

  actions.clear();
  ASSERT_TRUE(editor->SelectRow(1));
  editor->UpClick();
  editor->RemoveClick();
  editor->AddClick();
  std::vector<std::uint32_t> ids;
  for (const RkpAction& action : actions) ids.push_back(action.id);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{106, 104, 103}));
  if (!actions.empty() && actions[0].id == 106) {
    EXPECT_EQ(actions[0].index8, 1);
    EXPECT_EQ(actions[0].offset, -1);
  }

  // Enter in the label field without typing writes nothing (the key keeps its label).
  ASSERT_TRUE(editor->SelectRow(0));
  std::wstring before;
  sample.key->GetPropertyText(L"KeyLabel0", before, nullptr);
  editor->LabelEnter();
  editor->LabelKey(Qt::Key_Return);
  editor->LabelExit();
  std::wstring after;
  sample.key->GetPropertyText(L"KeyLabel0", after, nullptr);
  EXPECT_EQ(after, before);
}

// Colour mode columns on the sample key: widths by kind (priority 35, colours 20, drop-down
// 60, flash 20, source 50), at most four colour columns before the drop-down, the no-colour
// column first when the key supports ID 0, and the tree 15, 5 with the button panel's 80 off
// its 420. An emptied list built again selects the row that was selected.
TEST(ReviewKeyColourListColumns, ColumnsByKindAndTheRememberedRow) {
  RkpSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  while (sample.key->GetColorCount() < 2) ASSERT_TRUE(sample.key->AddColor());
  RkpBench bench(L"KeyColorList", kRkpBothOptions, {sample.key}, L"KeyColor0,KeyColor1");
  auto* editor = bench.As<Qrbobjedit::TQRBEdit_KeyColors>();
  ASSERT_NE(editor, nullptr);
  QTreeWidget* tree = editor->GetTree();
  const std::vector<std::uint32_t>& colours = editor->GetColumnColors();
  ASSERT_FALSE(colours.empty());
  EXPECT_LE(colours.size(), 4u);
  EXPECT_EQ(tree->columnWidth(0), 35);
  for (int column = 1; column <= editor->GetLastColorColumn(); ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(tree->columnWidth(column), 20);
  }
  if (editor->GetDropDownColumn() >= 0) {
    EXPECT_EQ(colours.size(), 4u) << "the drop-down only once four colour columns exist";
    EXPECT_EQ(tree->columnWidth(editor->GetDropDownColumn()), 60);
    EXPECT_GT(editor->GetColorList()->count(), 0);
    // The drop-down holds none of the colour columns' colours.
    for (int i = 0; i < editor->GetColorList()->count(); ++i)
      EXPECT_EQ(std::count(colours.begin(), colours.end(), editor->GetColorList()->itemData(i).toUInt()), 0);
  }
  ASSERT_GE(editor->GetFlashColumn(), 1);
  EXPECT_EQ(tree->columnWidth(editor->GetFlashColumn()), 20);
  EXPECT_GE(tree->columnWidth(editor->GetSourceColumn()), 50) << "the source column takes the rest";
  EXPECT_EQ(tree->headerItem()->text(editor->GetSourceColumn()), QStringLiteral("Lamp Source"));
  EXPECT_EQ(tree->x(), 15);
  EXPECT_EQ(tree->y(), 5);
  EXPECT_EQ(tree->width(), 420 - 80);
  EXPECT_EQ(editor->GetButtonPanel()->width(), 80);
  EXPECT_EQ(editor->GetButtonPanel()->x(), tree->x() + tree->width() + 2);
  for (const wchar_t* caption : {L"Up", L"Down", L"Add", L"Remove", L"Source..."}) {
    SCOPED_TRACE(Platform::ToUtf8(caption));
    EXPECT_NE(editor->GetButton(caption), nullptr);
  }

  // The palette order: preferred codes first, then by number.
  const std::vector<Qrbobjedit::TEditorPaletteColor> palette = Qrbobjedit::EditorPaletteColors(sample.scope.Project());
  ASSERT_FALSE(palette.empty());
  for (std::size_t i = 1; i < palette.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(!palette[i - 1].preferred && palette[i].preferred);
    if (palette[i - 1].preferred == palette[i].preferred) {
      EXPECT_LT(palette[i - 1].id, palette[i].id);
    }
    EXPECT_NE(palette[i].id, 0u);
  }

  // Emptied with row 1 selected, the next build selects row 1 again.
  ASSERT_TRUE(editor->SelectRow(1));
  editor->DoUpdateEmpty();
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  editor->Update();
  QrbTest::Pump();
  EXPECT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(editor->GetSelectedRow(), 1);

  // Without "EnableAddRemove" the tree takes the full 420.
  RkpBench plain(L"KeyColorList", L"$EnableLogic:1", {sample.key}, L"KeyColor0,KeyColor1");
  auto* bare = plain.As<Qrbobjedit::TQRBEdit_KeyColors>();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetTree()->width(), 420);
  EXPECT_FALSE(bare->GetButtonPanel()->isVisibleTo(&plain.surface));
}

// The colour list over the talkback system's key colours: a single property has no name
// column, more than one has a 100-wide one (a missing name gives no row); up to five colour
// columns (the no-colour one counted) come before the drop-down; a colour cell writes the row's
// colour; with "EnableFlash" the flash cell toggles the flash, with 0 there is no flash column
// and a click past the colours changes nothing.
TEST(ReviewKeyPageColourList, NameColumnColourColumnsAndFlash) {
  QrbTest::SampleNetDeviceScope scope;
  ASSERT_NE(scope.AddSampleDevice(L"Hall"), nullptr);
  Mpd_ns::IGlobalData* global = scope.Project() ? scope.Project()->GetGlobalData() : nullptr;
  Mpd_ns::ITalkbackSystem* system = global ? global->GetTalkbackSystem() : nullptr;
  ASSERT_NE(system, nullptr);
  auto* colours = dynamic_cast<Mpd_ns::TMPXMLObject*>(system->GetKeyColors());
  ASSERT_NE(colours, nullptr);
  auto dataOf = [&](const wchar_t* name) {
    return colours->GetPropertyUInt32((std::wstring(name) + L".__color_data").c_str());
  };
  struct Case {
    const wchar_t* names;
    const wchar_t* options;
    int nameColumn;
    std::size_t rows;
    bool flash;
  };
  const Case cases[] = {
      {L"TBColorIdle", L"$EnableFlash:0", 0, 1, false},
      {L"TBColorIdle,TBColorTalk", L"$EnableFlash:1", 1, 2, true},
      {L"TBColorIdle,TBColorMissing,TBColorTalk", L"$EnableFlash:0", 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.names));
    RkpBench bench(L"ColorList", c.options, {colours}, c.names);
    auto* editor = bench.As<Qrbobjedit::TQRBEdit_Colors>();
    ASSERT_NE(editor, nullptr);
    QTreeWidget* tree = editor->GetTree();
    EXPECT_EQ(editor->GetNameColumn(), c.nameColumn);
    EXPECT_EQ(editor->GetColorItems().size(), c.rows);
    EXPECT_EQ(tree->topLevelItemCount(), static_cast<int>(c.rows));
    if (c.nameColumn == 1) {
      EXPECT_EQ(tree->columnWidth(0), 100);
    }
    const std::vector<std::uint32_t>& columns = editor->GetColumnColors();
    ASSERT_GE(columns.size(), 2u);
    EXPECT_LE(columns.size(), 5u);
    EXPECT_EQ(editor->GetLastColorColumn(), c.nameColumn + static_cast<int>(columns.size()) - 1);
    for (int column = c.nameColumn; column <= editor->GetLastColorColumn(); ++column) {
      EXPECT_EQ(tree->columnWidth(column), 20) << column;
    }
    if (editor->GetDropDownColumn() >= 0) {
      EXPECT_EQ(columns.size(), 5u) << "the drop-down only once five colour columns exist";
      EXPECT_EQ(editor->GetDropDownColumn(), editor->GetLastColorColumn() + 1);
      EXPECT_EQ(tree->columnWidth(editor->GetDropDownColumn()), 60);
    }
    EXPECT_EQ(editor->GetFlashColumn() >= 0, c.flash);
    EXPECT_FALSE(editor->GetUserColorsAllowed()) << "talkback colours are no TFT element nor fader channel";

    // A colour cell writes the row's colour: the last colour column, and the first.
    const std::uint32_t otherBefore = dataOf(L"TBColorNone");
    for (int column : {editor->GetLastColorColumn(), c.nameColumn}) {
      const std::uint32_t target = columns[static_cast<std::size_t>(column - c.nameColumn)];
      editor->ClickCell(0, column);
      editor->Update();
      EXPECT_EQ(dataOf(L"TBColorIdle") & 0x7F, target) << column;
      EXPECT_EQ(editor->RowColor(0), target) << column;
    }
    editor->ClickCell(0, editor->GetLastColorColumn());
    editor->Update();
    EXPECT_EQ(dataOf(L"TBColorNone"), otherBefore) << "a property not listed is untouched";
    const std::uint32_t before = dataOf(L"TBColorIdle");
    if (c.flash) {
      editor->ClickCell(0, editor->GetFlashColumn());
      editor->Update();
      EXPECT_EQ(dataOf(L"TBColorIdle") & 0x80, (before & 0x80) ^ 0x80) << "the flash cell toggles the flash";
      EXPECT_EQ(dataOf(L"TBColorIdle") & 0x7F, before & 0x7F) << "the colour stays";
      EXPECT_EQ(editor->RowFlash(0), (dataOf(L"TBColorIdle") & 0x80) ? 1u : 0u);
    } else {
      const int past = editor->GetDropDownColumn() >= 0 ? editor->GetDropDownColumn() + 1
                                                         : editor->GetLastColorColumn() + 1;
      editor->ClickCell(0, past);
      editor->Update();
      EXPECT_EQ(dataOf(L"TBColorIdle"), before) << "no flash column: a click past the colours does nothing";
    }
  }
}

// The key editor's own key controller follows the data source, goes off when the editor is
// emptied and comes back on the next update; destroyed with its controller, nothing is left.
TEST(ReviewKeyEditorController, OwnControllerDetachedWhenEmptiedAndAttachedAgain) {
  RkpSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  auto bench = std::make_unique<RkpBench>(L"KeyEdit", L"", std::vector<Mpd_ns::TMPXMLObject*>{sample.key},
                                          L"KeyData");
  auto* editor = bench->As<Qrbobjedit::TQRBEdit_Keys>();
  ASSERT_NE(editor, nullptr);
  Qrbobjedit::TEditControllerKeys* own = editor->GetKeyController();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(editor->OwnsKeyController());
  EXPECT_EQ(editor->GetPanel()->height(), 800);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    editor->Update();
    EXPECT_EQ(own->GetContextMaster(), &bench->controller);
    editor->DoUpdateEmpty();
    EXPECT_EQ(own->GetContextMaster(), nullptr);
    EXPECT_EQ(own->GetEditMode(), Qrbobjedit::cmOff);
  }
  editor->Update();
  bench->editor.reset();
  bench.reset();
}

// The preview without a key shows "NO Key provided!" with key type 0, and a key's label.
TEST(ReviewKeyPreview, NoKeyTextAndTheKeysLabel) {
  QrbTest::TOnePropertyObject other(7, L"Label", &Bo_ns::ttypString127);
  RkpBench bench(L"KeyPreview", L"", {&other}, L"Label");
  auto* preview = bench.As<Qrbobjedit::TQRBEdit_KeyPreview>();
  ASSERT_NE(preview, nullptr);
  Unitpainter_ns::TQRBKeyDrawCtrl* control = preview->GetKeyDrawCtrl();
  ASSERT_NE(control, nullptr);
  // Decision: the text breaks into two lines ("\\" is the key label's line break), as on one line it
  // was cut on the default key cap.
  EXPECT_EQ(control->GetText(), L"NO Key\\provided!");
  EXPECT_EQ(control->GetKeyType(), 0u);
  EXPECT_EQ(control->width(), 84);
  EXPECT_EQ(control->height(), 84);

  RkpSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  ASSERT_GE(sample.key->SetPropertyText(L"Label", L"CUT"), 0);
  RkpBench keyed(L"KeyPreview", L"", {sample.key}, L"Label");
  auto* shown = keyed.As<Qrbobjedit::TQRBEdit_KeyPreview>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetKeyDrawCtrl()->GetText(), L"CUT");
  EXPECT_NE(shown->GetKeyDrawCtrl()->GetKeyType(), 0u);
}

}  // namespace review_key_page_editors

namespace review_key_page_program {

using Mixplan::TMPMainForm;

Mpd_ns::IBaseDevice* RkpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

Mpd_ns::TKey* RkpKey(TMPMainForm& form, std::uint32_t position) {
  Mpd_ns::IIOUnit* fader = RkpDevice(form) ? RkpDevice(form)->GetIOUnit(21) : nullptr;
  Mpd_ns::IKeyCarrier* carrier = fader ? fader->AsKeyCarrier() : nullptr;
  return carrier ? dynamic_cast<Mpd_ns::TKey*>(carrier->GetKeyByID(position)) : nullptr;
}

QModelIndex RkpRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

void RkpSelect(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QrbTest::Pump();
}

// The device's "Hardware" row, the fader on "Units", its key position on "Items", "Keys".
Mixplan::TListPagesFrm* RkpShowKeyPage(TMPMainForm& form, std::uint16_t position) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  const QModelIndex hardware = RkpRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"Hardware");
  if (!hardware.isValid()) return nullptr;
  tree->Tree()->setCurrentIndex(hardware);
  QrbTest::Pump();
  auto* frame = QrbTest::ShownListPagesOf(form.GetActiveFrame());
  if (!frame) return nullptr;
  Mixplan::TListPagesFrm::TPage* units = frame->PageOfKind(Qrbobjedit::kCtrlTypeOUnitBase);
  Mixplan::TListPagesFrm::TPage* items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
  if (!units || !items) return nullptr;
  Mpd_ns::TMPObjectVec* vector = RkpDevice(form)->GetIOUnits();
  int fader = -1;
  for (std::uint32_t i = 0; i < vector->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(vector->GetByIndex(i)))
      if (unit->AsMPO()->AsEO()->GetName() == L"fader R") fader = static_cast<int>(i);
  if (fader < 0) return nullptr;
  RkpSelect(*units, fader);
  frame->Tabs()->setCurrentIndex(1);
  QrbTest::Pump();
  int row = -1;
  Qrbobjedit::TQRBEditControllerBase* controller = items->controller;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(controller->GetElementAt(nullptr, i));
    if (ident && ident->GetType() == 2 && ident->GetPort() == position) row = static_cast<int>(i);
  }
  if (row < 0) return nullptr;
  RkpSelect(*items, row);
  frame->Tabs()->setCurrentIndex(2);
  QrbTest::Pump();
  return frame;
}

QTreeWidget* RkpColourTree(Mixplan::TListPagesFrm& frame) {
  Mixplan::TListPagesFrm::TPage* keys = frame.PageOfKind(Qrbobjedit::kCtrlTypeKeys);
  if (!keys || !keys->widget) return nullptr;
  return keys->widget->findChild<QTreeWidget*>(QStringLiteral("KeyColorsTree"));
}

// The button of the caption in the same editor as the tree.
QPushButton* RkpButtonBeside(QTreeWidget& tree, const QString& caption) {
  for (QWidget* level = tree.parentWidget(); level; level = level->parentWidget()) {
    for (QPushButton* button : level->findChildren<QPushButton*>())
      if (button->text() == caption && button->isVisible()) return button;
  }
  return nullptr;
}

void RkpClickRow(QTreeWidget& tree, int row, int column) {
  const QRect cell = tree.visualRect(tree.model()->index(row, column));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QrbTest::Pump();
}

void RkpUndo(TMPMainForm& form, Mixplan::TListPagesFrm& frame) {
  QApplication::setActiveWindow(&form);
  Mixplan::TListPagesFrm::TPage* keys = frame.PageOfKind(Qrbobjedit::kCtrlTypeKeys);
  keys->tree->setFocus();
  QTest::keyClick(keys->tree, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

// On the key page reached through the tree, "Add" gives a third row and is one step; a colour
// clicked on row 1 and "Up" on it move that colour to row 0, one step that Ctrl+Z takes back.
TEST(ReviewKeyPageProgram, AddAndUpOnTheKeyPageAreStepsThatUndo) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 3));
    Mpd_ns::IIOUnit* console = QrbTest::InsertSampleUnit(RkpDevice(form), QrbTest::kSampleFrame4, 20, L"frame");
    Mpd_ns::IIOUnit* inserted = QrbTest::InsertSampleUnit(RkpDevice(form), QrbTest::kSampleFader4, 21, L"fader R");
    ASSERT_TRUE(console && inserted && console->AsVirtualMixerChild() && inserted->AsVirtualMixerChild());
    ASSERT_TRUE(console->ConnectPart(1, inserted, 1, false));
    console->AsVirtualMixerChild()->SetMixerNumber(0);
    inserted->AsVirtualMixerChild()->SetMixerNumber(0);
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(inserted->GetDefaultUnit(false));
    ASSERT_NE(shared, nullptr);
    auto* key = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(1, false));
    ASSERT_NE(key, nullptr);
    ASSERT_GE(key->SetPropertyText(L"Label", L"Rev"), 0);
    while (key->GetColorCount() < 2) ASSERT_TRUE(key->AddColor());
    form.TreeFrame()->Refresh();
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    Mixplan::TListPagesFrm* frame = RkpShowKeyPage(form, 1);
    ASSERT_NE(frame, nullptr);
    QTreeWidget* colours = RkpColourTree(*frame);
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->topLevelItemCount(), 2);
    QPushButton* add = RkpButtonBeside(*colours, QStringLiteral("Add"));
    ASSERT_NE(add, nullptr) << "the key page shows the colour list's \"Add\"";
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_NE(RkpKey(form, 1), nullptr);
    EXPECT_EQ(RkpKey(form, 1)->GetColorCount(), 3u);
    colours = RkpColourTree(*frame);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->topLevelItemCount(), 3);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-key-page-added.png")));
    RkpUndo(form, *frame);
    ASSERT_NE(RkpKey(form, 1), nullptr);
    EXPECT_EQ(RkpKey(form, 1)->GetColorCount(), 2u) << "Ctrl+Z took the added entry back";

    frame = RkpShowKeyPage(form, 1);
    ASSERT_NE(frame, nullptr);
    colours = RkpColourTree(*frame);
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->topLevelItemCount(), 2);
    // A colour on row 1 that row 0 lacks: the last 20-wide colour column that changes it.
    const std::uint32_t row0 = RkpKey(form, 1)->GetColorIndex(0);
    std::uint32_t row1 = RkpKey(form, 1)->GetColorIndex(1);
    for (int c = colours->columnCount() - 3; c >= 1 && row1 == row0; --c) {
      if (colours->columnWidth(c) != 20) continue;
      RkpClickRow(*colours, 1, c);
      row1 = RkpKey(form, 1)->GetColorIndex(1);
    }
    ASSERT_NE(row1, row0);
    frame = RkpShowKeyPage(form, 1);
    ASSERT_NE(frame, nullptr);
    colours = RkpColourTree(*frame);
    ASSERT_NE(colours, nullptr);
    RkpClickRow(*colours, 1, 0);
    QPushButton* up = RkpButtonBeside(*colours, QStringLiteral("Up"));
    ASSERT_NE(up, nullptr);
    QTest::mouseClick(up, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_NE(RkpKey(form, 1), nullptr);
    EXPECT_EQ(RkpKey(form, 1)->GetColorIndex(0), row1) << "\"Up\" moved row 1's colour to row 0";
    EXPECT_EQ(RkpKey(form, 1)->GetColorIndex(1), row0);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-key-page-up.png")));
    RkpUndo(form, *frame);
    ASSERT_NE(RkpKey(form, 1), nullptr);
    EXPECT_EQ(RkpKey(form, 1)->GetColorIndex(0), row0) << "one Ctrl+Z took the move back";
    EXPECT_EQ(RkpKey(form, 1)->GetColorIndex(1), row1);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace review_key_page_program

