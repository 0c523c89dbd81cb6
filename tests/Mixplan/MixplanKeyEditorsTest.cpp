// The key page's editors on the real classes: the key preview (a key of the sample's fader
// module on the cap of its hardware key type with its label), the key colour and conditional
// label lists, the colour list over the talkback system's key colours and a fader channel's
// colour, and the key editor with its own or the data source's key controller.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"
#include "EditorBench.h"
#include "Mixplan/QRBEditColors.h"
#include "Mixplan/QRBEditKeyColors.h"
#include "Mixplan/QRBEditKeyPreview.h"
#include "Mixplan/QRBEditKeys.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPData/Logic/LogicID.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/SampleNetDevice.h"

namespace key_editors_test {

// A key of the mixer's default unit of the sample's Fader-4 module.
struct TSampleKey {
  TSampleKey() {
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

// Whether the control draws anything but its background.
bool Drawn(QWidget& control) {
  const QImage picture = control.grab().toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
  return colours.size() > 3;
}

TEST(MixplanKeyEditors, TheRegistryMakesTheKeyPreviewByItsAlias) {
  QrbTest::RegisterAllEditors();
  QWidget surface;
  QrbTest::TListController controller;
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
      Qrbobjedit::CreateEditor(L"KeyPreview", nullptr, &surface, &controller, L"Label"));
  ASSERT_NE(dynamic_cast<Qrbobjedit::TQRBEdit_KeyPreview*>(editor.get()), nullptr);
  const Qrbobjedit::TFactoryInfo* info = Qrbobjedit::GetEditorFactoryInfo(Qrbobjedit::EDID_KeyPreview);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->typeName, L"ED_KeyPreview");
}

// The preview shows the key on its type's cap with its label, follows a new label, and
// without a key shows "NO Key provided!" on the default cap, in two lines.
TEST(MixplanKeyEditors, ThePreviewShowsTheKeysCapAndLabelOrNoKey) {
  TSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  ASSERT_GE(sample.key->SetPropertyText(L"Label", L"PFL\\1"), 0);
  QrbTest::TOneEditorBench bench(L"KeyPreview", L"", {sample.key}, L"Label");
  auto* preview = bench.As<Qrbobjedit::TQRBEdit_KeyPreview>();
  ASSERT_NE(preview, nullptr);
  Unitpainter_ns::TQRBKeyDrawCtrl* control = preview->GetKeyDrawCtrl();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->width(), 84);
  EXPECT_EQ(control->GetText(), L"PFL\\1");
  EXPECT_EQ(control->GetKeyType(), sample.key->GetKeyType());
  EXPECT_EQ(control->GetKeyTypeSource(), Mpd_ns::GetModelHWInfoDB());
  Unitpainter_ns::TKeyDrawInfo cap;
  ASSERT_TRUE(Unitpainter_ns::ReadKeyTypeGeometry(sample.key->GetKeyType(), Mpd_ns::GetModelHWInfoDB(), cap));
  EXPECT_EQ(control->GetDrawInfo().PKWidth, cap.PKWidth);
  EXPECT_EQ(control->GetDrawInfo().PKInnerHeight, cap.PKInnerHeight);
  EXPECT_TRUE(Drawn(*control));

  ASSERT_GE(sample.key->SetPropertyText(L"Label", L"ON AIR"), 0);
  preview->Update();
  EXPECT_EQ(control->GetText(), L"ON AIR");

  // Emptied, the control forgets the key type.
  preview->DoUpdateEmpty();
  EXPECT_EQ(control->GetKeyType(), 0u);
  EXPECT_EQ(control->GetKeyTypeSource(), nullptr);
  EXPECT_EQ(control->GetDrawInfo().PKWidth, Unitpainter_ns::TKeyDrawInfo().PKWidth);

  QrbTest::TOnePropertyObject other(7, L"Label", &Bo_ns::ttypString127);
  QrbTest::TOneEditorBench noKey(L"KeyPreview", L"", {&other}, L"Label");
  Unitpainter_ns::TQRBKeyDrawCtrl* empty =
      noKey.As<Qrbobjedit::TQRBEdit_KeyPreview>()->GetKeyDrawCtrl();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetText(), L"NO Key\\provided!") << "the words in the lines that fit the cap";
  EXPECT_EQ(empty->GetKeyType(), 0u);
  EXPECT_TRUE(Drawn(*empty));
}

}  // namespace key_editors_test

namespace key_colors_test {

using key_editors_test::TSampleKey;

constexpr const wchar_t* kKeyColorsOptions = L"$EnableAddRemove:1;$EnableLogic:1";

TEST(MixplanKeyEditors, TheRegistryMakesTheKeyColourAndLabelEditorsByTheirAliases) {
  QrbTest::RegisterAllEditors();
  QWidget surface;
  QrbTest::TListController controller;
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> colours(
      Qrbobjedit::CreateEditor(L"KeyColorList", nullptr, &surface, &controller, L"KeyColor0"));
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> labels(
      Qrbobjedit::CreateEditor(L"ConditionalLabelList", nullptr, &surface, &controller, L"KeyLabel0"));
  auto* colourEditor = dynamic_cast<Qrbobjedit::TQRBEdit_KeyColors*>(colours.get());
  auto* labelEditor = dynamic_cast<Qrbobjedit::TQRBEdit_KeyLabels*>(labels.get());
  ASSERT_NE(colourEditor, nullptr);
  ASSERT_NE(labelEditor, nullptr);
  EXPECT_FALSE(colourEditor->IsLabelMode());
  EXPECT_TRUE(labelEditor->IsLabelMode());
  EXPECT_EQ(Qrbobjedit::GetEditorFactoryInfo(Qrbobjedit::EDID_KeyColorList)->typeName, L"ED_KeyColors");
  EXPECT_EQ(Qrbobjedit::GetEditorFactoryInfo(Qrbobjedit::EDID_ConditionalLabelList)->typeName, L"ED_KeyLabels");
  // The label editor keeps the key colour editor's entry.
  ASSERT_TRUE(labelEditor->InitFactoryInfo());
  EXPECT_EQ(labelEditor->GetFactoryInfo(), Qrbobjedit::GetEditorFactoryInfo(Qrbobjedit::EDID_KeyColorList));
  EXPECT_EQ(Qrbobjedit::TQRBEdit_KeyColors::Describe()->name, L"KeyColorList");
  EXPECT_EQ(Qrbobjedit::TQRBEdit_KeyLabels::Describe()->name, L"ConditionalLabelList");
  EXPECT_EQ(Qrbobjedit::TQRBEdit_KeyLabels::Describe()->childCount, 6);

  // The value of action 107's "NewLogicIDRef" carries its object and its class ID in copies.
  Mpd_ns::TLogicID id(5u, 0u);
  Bo_ns::TListObjectC reference(id.AsClass());
  std::unique_ptr<Bo_ns::IQRBClass> copy(reference.Clone());
  auto* list = dynamic_cast<Bo_ns::TListObjectC*>(copy.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetDataObject(), id.AsClass());
  EXPECT_EQ(*list->GetClassInfo()->GetClassID(), Bo_ns::CLSID_TListObjectC);
}

// A sample key with two colour entries, in a bench of the colour editor over a list that names
// an entry the key lacks between them.
struct TColourBench {
  explicit TColourBench(const wchar_t* options = kKeyColorsOptions) {
    if (!sample.key) return;
    sample.key->AddColor();
    sample.key->AddColor();
    bench = std::make_unique<QrbTest::TOneEditorBench>(L"KeyColorList", options,
                                                       std::vector<Mpd_ns::TMPXMLObject*>{sample.key},
                                                       L"KeyColor0,KeyColor7,KeyColor1");
    editor = bench->As<Qrbobjedit::TQRBEdit_KeyColors>();
  }
  TSampleKey sample;
  std::unique_ptr<QrbTest::TOneEditorBench> bench;
  Qrbobjedit::TQRBEdit_KeyColors* editor = nullptr;
};

// Columns and rows on the sample's key: the priority column, at most four colour columns (the
// no-colour column first when the key supports ID 0), the drop-down with the rest, flash and
// "Lamp Source"; a name the key lacks gives no row.
TEST(MixplanKeyEditors, TheKeyColourListShowsTheKeysColoursInColumnsAndItsEntriesInRows) {
  TColourBench fixture;
  ASSERT_NE(fixture.editor, nullptr);
  Qrbobjedit::TQRBEdit_KeyColors& editor = *fixture.editor;
  QTreeWidget* tree = editor.GetTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(editor.GetEntryNames(), (std::vector<std::wstring>{L"KeyColor0", L"KeyColor1"}));
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("1"));
  EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("2"));
  EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Prio."));
  EXPECT_EQ(tree->headerItem()->text(editor.GetSourceColumn()), QStringLiteral("Lamp Source"));
  EXPECT_EQ(editor.GetSourceColumn(), tree->columnCount() - 1);
  const std::vector<std::uint32_t>& columns = editor.GetColumnColors();
  ASSERT_GE(columns.size(), 2u) << "the sample key offers several colours";
  EXPECT_LE(columns.size(), 4u);
  EXPECT_EQ(editor.GetLastColorColumn(), static_cast<std::int32_t>(columns.size()));
  EXPECT_EQ(editor.GetFlashColumn(), editor.GetSourceColumn() - 1);
  if (editor.GetDropDownColumn() >= 0) {
    EXPECT_EQ(columns.size(), 4u) << "the drop-down only past four colour columns";
    EXPECT_EQ(editor.GetDropDownColumn(), editor.GetLastColorColumn() + 1);
    EXPECT_GT(editor.GetColorList()->count(), 0);
  }
  EXPECT_EQ(tree->columnWidth(0), 35);
  EXPECT_TRUE(editor.GetButtonPanel()->isVisibleTo(&fixture.bench->surface));
  EXPECT_EQ(tree->width(), 420 - 80);
  EXPECT_TRUE(editor.IsVisibleByDef(nullptr));
}

// Clicks: a colour cell sets the entry's colour in the key's byte; the flash cell toggles the
// flash of an entry with a colour and does nothing without one; the no-colour cell of a
// flashing entry clears both.
TEST(MixplanKeyEditors, ColourAndFlashClicksWriteTheKeysColourByte) {
  TColourBench fixture;
  ASSERT_NE(fixture.editor, nullptr);
  Qrbobjedit::TQRBEdit_KeyColors& editor = *fixture.editor;
  Mpd_ns::TKey& key = *fixture.sample.key;
  const std::vector<std::uint32_t> columns = editor.GetColumnColors();
  ASSERT_GE(columns.size(), 2u);
  const std::int32_t colourColumn = static_cast<std::int32_t>(columns.size());
  const std::uint32_t colour = columns.back();
  ASSERT_NE(colour, 0u);

  // The flash of an entry without a colour stays off.
  const std::uint32_t first = key.GetColorIndex(0);
  ASSERT_EQ(key.GetColorIndex(1), 0u);
  editor.ClickCell(1, editor.GetFlashColumn());
  editor.Update();
  EXPECT_FALSE(key.GetColorFlash(1));

  editor.ClickCell(1, colourColumn);
  editor.Update();
  EXPECT_EQ(key.GetColorIndex(1), colour);
  EXPECT_EQ(editor.RowColor(1), colour);
  EXPECT_EQ(key.GetColorIndex(0), first) << "the other entry is untouched";

  editor.ClickCell(1, editor.GetFlashColumn());
  editor.Update();
  EXPECT_TRUE(key.GetColorFlash(1));
  EXPECT_EQ(key.GetColorIndex(1), colour);

  if (columns.front() == 0) {
    editor.ClickCell(1, 1);
    editor.Update();
    EXPECT_EQ(key.GetColorIndex(1), 0u);
    EXPECT_FALSE(key.GetColorFlash(1)) << "no colour clears the flash with it";
  }
  if (editor.GetColorList()->count() > 0) {
    editor.ChooseListColor(0, 0);
    editor.Update();
    EXPECT_EQ(key.GetColorIndex(0), editor.GetColorList()->itemData(0).toUInt());
  }
}

// The buttons run the key controller's actions: nothing without a selected row; "Up" on the
// first row asks for the offset -1 and keeps the first row.
TEST(MixplanKeyEditors, TheKeyColourButtonsRunTheKeyActionsOnlyOnASelectedRow) {
  TColourBench fixture;
  ASSERT_NE(fixture.editor, nullptr);
  Qrbobjedit::TQRBEdit_KeyColors& editor = *fixture.editor;
  std::vector<std::uint32_t>& actions = fixture.bench->controller.actions;
  actions.clear();
  ASSERT_EQ(editor.GetSelectedRow(), -1);
  editor.RemoveClick();
  editor.UpClick();
  editor.DownClick();
  editor.SourceClick();
  EXPECT_TRUE(actions.empty());

  ASSERT_TRUE(editor.SelectRow(0));
  editor.UpClick();
  EXPECT_EQ(actions, (std::vector<std::uint32_t>{105}));
  EXPECT_EQ(editor.GetSelectedRow(), 0);
  actions.clear();
  editor.RemoveClick();
  editor.AddClick();
  EXPECT_EQ(actions, (std::vector<std::uint32_t>{102, 101}));
  EXPECT_EQ(editor.PopupEntries(),
            (std::vector<std::wstring>{L"Source...", L"Set lamp source = (Self)", L"-", L"Add", L"Remove"}));

  // Without the options neither the buttons nor moves nor sources act.
  TColourBench plain(L"");
  ASSERT_NE(plain.editor, nullptr);
  plain.bench->controller.actions.clear();
  ASSERT_TRUE(plain.editor->SelectRow(1));
  plain.editor->AddClick();
  plain.editor->UpClick();
  EXPECT_FALSE(plain.editor->MoveRow(1, 0));
  Mpd_ns::TLogicID source(5u, 0u);
  EXPECT_FALSE(plain.editor->SetConditionSource(1, &source));
  EXPECT_TRUE(plain.bench->controller.actions.empty());
  EXPECT_FALSE(plain.editor->GetButtonPanel()->isVisibleTo(&plain.bench->surface));
  EXPECT_TRUE(plain.editor->PopupEntries().empty());
}

// Label mode: the columns, the condition source index past the key's colour entries, and the
// label field that writes only typed text.
TEST(MixplanKeyEditors, TheConditionalLabelListWritesTypedLabelsOnly) {
  TSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  sample.key->AddColor();
  sample.key->AddColor();
  sample.key->AddColor();
  sample.key->AddLabel();
  sample.key->AddLabel();
  QrbTest::TOneEditorBench bench(L"ConditionalLabelList", kKeyColorsOptions, {sample.key},
                                 L"KeyLabel0,KeyLabel1");
  auto* editor = bench.As<Qrbobjedit::TQRBEdit_KeyLabels>();
  ASSERT_NE(editor, nullptr);
  QTreeWidget* tree = editor->GetTree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->columnCount(), 3);
  EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("Label"));
  EXPECT_EQ(tree->headerItem()->text(2), QStringLiteral("Condition Source"));
  ASSERT_GE(sample.key->GetColorCount(), 3u);
  EXPECT_EQ(editor->GetLabelOffset(), sample.key->GetColorCount());
  EXPECT_FALSE(editor->GetLabelPanel()->isEnabled()) << "no row selected";

  ASSERT_TRUE(editor->SelectRow(1));
  EXPECT_TRUE(editor->GetLabelPanel()->isEnabled());
  bench.controller.actions.clear();
  editor->LabelEnter();
  editor->LabelKey(Qt::Key_Return);
  EXPECT_TRUE(bench.controller.actions.empty()) << "Enter without typing writes nothing";

  // Typed text is written once, as a property write of the data source (the bench's list
  // controller does not write the key's texts; the program case reads the key back).
  editor->GetLabelEdit()->setText(QStringLiteral("PFL"));
  editor->LabelKey(Qt::Key_A);
  editor->LabelKey(Qt::Key_Return);
  ASSERT_FALSE(bench.controller.actions.empty());
  EXPECT_EQ(bench.controller.actions.front(), 58u);
  const std::size_t written = bench.controller.actions.size();
  editor->LabelKey(Qt::Key_Return);
  editor->LabelExit();
  EXPECT_EQ(bench.controller.actions.size(), written) << "written once";
}

// Lamp sources: a logic ID dragged onto a row is taken as its condition source (action 107 with
// the row's index) only alone, with "EnableLogic" and where the row's source accepts it; the
// popup offers the key itself as the source, which sends 107 for the selected row.
TEST(MixplanKeyEditors, ALogicIDDroppedOnAKeyColourRowOrTheSelfEntrySetsItsLampSource) {
  TColourBench fixture;
  ASSERT_NE(fixture.editor, nullptr);
  Qrbobjedit::TQRBEdit_KeyColors& editor = *fixture.editor;
  std::vector<std::uint32_t>& actions = fixture.bench->controller.actions;
  // A logic ID that the second row's source takes.
  std::unique_ptr<Mpd_ns::TLogicID> accepted;
  for (std::uint32_t value : {0u, 5u, 0x01000005u}) {
    auto candidate = std::make_unique<Mpd_ns::TLogicID>(value, 0u);
    if (editor.AcceptsSource(1, candidate.get())) {
      accepted = std::move(candidate);
      break;
    }
  }
  ASSERT_NE(accepted, nullptr) << "the row's source takes some logic ID";
  Mpd_ns::TLogicID other(7u, 0u);
  auto dragOf = [&](std::vector<Mpd_ns::TLogicID*> ids) {
    auto drag = std::make_unique<Qrbobjedit::TQRBEditCtrlDragObject>(nullptr, nullptr);
    // As the logic source window hands its IDs on.
    for (Mpd_ns::TLogicID* id : ids)
      drag->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(id), 0, L""));
    return drag;
  };
  struct Case {
    const char* what;
    std::vector<Mpd_ns::TLogicID*> ids;
    bool taken;
  };
  const Case cases[] = {
      {"one logic ID the source takes", {accepted.get()}, true},
      {"two logic IDs", {accepted.get(), &other}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto drag = dragOf(c.ids);
    actions.clear();
    EXPECT_EQ(editor.DragOverRow(1, drag.get()), c.taken);
    EXPECT_EQ(editor.DropOnRow(1, drag.get()), c.taken);
    EXPECT_EQ(actions, c.taken ? std::vector<std::uint32_t>{107} : std::vector<std::uint32_t>{});
  }
  // Over no row, the selected row is meant.
  ASSERT_TRUE(editor.SelectRow(1));
  EXPECT_TRUE(editor.DragOverRow(-1, dragOf({accepted.get()}).get()));

  const std::vector<std::wstring> popup = editor.PopupEntries();
  ASSERT_EQ(popup.size(), 5u);
  EXPECT_EQ(popup[1], L"Set lamp source = (Self)") << "the key provides its own signals";
  actions.clear();
  EXPECT_TRUE(editor.SetSelfSource());
  EXPECT_EQ(actions, std::vector<std::uint32_t>{107});

  // Without "EnableLogic" nothing is dropped and the popup has no source entries.
  TColourBench plain(L"$EnableAddRemove:1");
  ASSERT_NE(plain.editor, nullptr);
  plain.bench->controller.actions.clear();
  EXPECT_FALSE(plain.editor->DropOnRow(1, dragOf({accepted.get()}).get()));
  ASSERT_TRUE(plain.editor->SelectRow(1));
  EXPECT_FALSE(plain.editor->SetSelfSource());
  EXPECT_TRUE(plain.bench->controller.actions.empty());
  EXPECT_EQ(plain.editor->PopupEntries(), (std::vector<std::wstring>{L"Add", L"Remove"}));
}

}  // namespace key_colors_test

namespace color_list_test {

// The talkback system's key colours and the first fader channel of a sample device's project.
struct TColourSubjects {
  TColourSubjects() {
    device = scope.AddSampleDevice(L"Hall");
    Mpd_ns::IGlobalData* global = scope.Project() ? scope.Project()->GetGlobalData() : nullptr;
    // Three user colours in the first palette: colours outside the palette's own.
    auto* node = dynamic_cast<Mpd_ns::TGlobalData*>(global);
    auto* palettes = node ? dynamic_cast<Mpd_ns::TColorPalettes*>(node->GetPalettes()) : nullptr;
    for (std::uint32_t i = 0; palettes && i < 3; ++i) palettes->AddColorCode(0xFF000000u | (0x204060u + i * 0x101010u));
    Mpd_ns::ITalkbackSystem* system = global ? global->GetTalkbackSystem() : nullptr;
    talkback = system;
    keyColours = system ? dynamic_cast<Mpd_ns::TMPXMLObject*>(system->GetKeyColors()) : nullptr;
    Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
    // The sample device starts without fader channels: the test adds one.
    auto* channels = audio ? dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->GetFaderChannels()) : nullptr;
    if (channels && channels->Size() == 0) channels->InsertNew(-1);
    channel = channels && channels->Size() > 0 ? dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(0)) : nullptr;
    auto* buses = audio ? dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->GetPgmBuses()) : nullptr;
    bus = buses ? dynamic_cast<Mpd_ns::TMPXMLObject*>(buses->InsertNew(-1)) : nullptr;
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::ITalkbackSystem* talkback = nullptr;
  Mpd_ns::TMPXMLObject* keyColours = nullptr;
  Mpd_ns::TFaderCh* channel = nullptr;
  Mpd_ns::TMPXMLObject* bus = nullptr;
};

constexpr const wchar_t* kTalkbackColours = L"TBColorIdle,TBColorNone,TBColorTalk,TBColorListen";

TEST(MixplanKeyEditors, TheRegistryMakesTheColourListAndTheKeyEditorByTheirAliases) {
  QrbTest::RegisterAllEditors();
  QWidget surface;
  QrbTest::TListController controller;
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> colours(
      Qrbobjedit::CreateEditor(L"ColorList", nullptr, &surface, &controller, L"Color"));
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> keys(
      Qrbobjedit::CreateEditor(L"KeyEdit", nullptr, &surface, &controller, L"KeyData"));
  ASSERT_NE(dynamic_cast<Qrbobjedit::TQRBEdit_Colors*>(colours.get()), nullptr);
  ASSERT_NE(dynamic_cast<Qrbobjedit::TQRBEdit_Keys*>(keys.get()), nullptr);
  EXPECT_EQ(Qrbobjedit::GetEditorFactoryInfo(Qrbobjedit::EDID_ColorList)->typeName, L"ED_ColorList");
  EXPECT_EQ(Qrbobjedit::GetEditorFactoryInfo(Qrbobjedit::EDID_KeyEdit)->typeName, L"ED_Keys");
  ASSERT_TRUE(colours->InitFactoryInfo());
  EXPECT_EQ(colours->GetFactoryInfo(), Qrbobjedit::GetEditorFactoryInfo(Qrbobjedit::EDID_ColorList));
  ASSERT_TRUE(keys->InitFactoryInfo());
  EXPECT_EQ(keys->GetFactoryInfo(), Qrbobjedit::GetEditorFactoryInfo(Qrbobjedit::EDID_KeyEdit));
  EXPECT_EQ(Qrbobjedit::TQRBEdit_Colors::Describe()->name, L"ColorList");
  EXPECT_EQ(Qrbobjedit::TQRBEdit_Colors::Describe()->childCount, 6);
  EXPECT_EQ(Qrbobjedit::TQRBEdit_Keys::Describe()->name, L"KeyEdit");
  EXPECT_EQ(Qrbobjedit::TQRBEdit_Keys::Describe()->childCount, 0);
}

// Rows and columns, case by case: a name the object lacks gives no row; more than one row
// adds the name column; at most five colour columns (the no-colour column first where the
// object supports ID 0), the drop-down with the rest; colours outside the palette only for a
// fader channel; the flash column only with "EnableFlash".
TEST(MixplanKeyEditors, TheColourListShowsItsPropertiesInRowsAndTheOfferedColoursInColumns) {
  TColourSubjects subjects;
  ASSERT_NE(subjects.keyColours, nullptr);
  ASSERT_NE(subjects.channel, nullptr);
  ASSERT_NE(subjects.bus, nullptr);
  std::set<std::uint32_t> userColours;
  for (const Qrbobjedit::TEditorPaletteColor& colour : Qrbobjedit::EditorPaletteColors(subjects.scope.Project()))
    if (!colour.held) userColours.insert(colour.id);
  ASSERT_FALSE(userColours.empty()) << "the palette has user colours";
  struct Case {
    const char* what;
    Mpd_ns::TMPXMLObject* object;
    const wchar_t* names;
    const wchar_t* options;
    std::vector<std::wstring> rows;
    std::int32_t nameColumn;
    bool flash;
    bool userColours;
  };
  const Case cases[] = {
      {"talkback key colours, one name missing, flash", subjects.keyColours, kTalkbackColours, L"$EnableFlash:1",
       {L"TBColorIdle", L"TBColorTalk", L"TBColorListen"}, 1, true, false},
      {"talkback key colours without flash", subjects.keyColours, kTalkbackColours, L"$EnableFlash:0",
       {L"TBColorIdle", L"TBColorTalk", L"TBColorListen"}, 1, false, false},
      {"a single talkback colour", subjects.keyColours, L"TBColorBusy", L"", {L"TBColorBusy"}, 0, false, false},
      {"a fader channel's colour", subjects.channel, L"Color", L"$EnableFlash:1", {L"Color"}, 0, true, true},
      {"a bus's colour, as its frame names it", subjects.bus, L"BusColour", L"", {L"BusColour"}, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QrbTest::TOneEditorBench bench(L"ColorList", c.options, {c.object}, c.names);
    auto* editor = bench.As<Qrbobjedit::TQRBEdit_Colors>();
    ASSERT_NE(editor, nullptr);
    QTreeWidget* tree = editor->GetTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(editor->GetColorItems(), c.rows);
    EXPECT_EQ(tree->topLevelItemCount(), static_cast<int>(c.rows.size()));
    EXPECT_EQ(editor->GetNameColumn(), c.nameColumn);
    EXPECT_EQ(editor->GetUserColorsAllowed(), c.userColours);
    EXPECT_TRUE(tree->isHeaderHidden());
    const std::vector<std::uint32_t>& columns = editor->GetColumnColors();
    ASSERT_GE(columns.size(), 2u) << "the sample offers several colours";
    EXPECT_LE(columns.size(), 5u);
    EXPECT_EQ(editor->GetLastColorColumn(), c.nameColumn + static_cast<std::int32_t>(columns.size()) - 1);
    EXPECT_EQ(std::count(columns.begin(), columns.end(), 0u), columns.front() == 0 ? 1 : 0)
        << "the no-colour column comes first";
    std::set<std::uint32_t> offered(columns.begin(), columns.end());
    if (editor->GetDropDownColumn() >= 0) {
      EXPECT_EQ(columns.size(), 5u) << "the drop-down only past five colour columns";
      EXPECT_EQ(editor->GetDropDownColumn(), editor->GetLastColorColumn() + 1);
      ASSERT_GT(editor->GetColorList()->count(), 0);
      for (int i = 0; i < editor->GetColorList()->count(); ++i)
        offered.insert(editor->GetColorList()->itemData(i).toUInt());
    }
    for (std::uint32_t id : userColours)
      EXPECT_EQ(offered.count(id), c.userColours ? 1u : 0u) << "user colour " << id;
    const std::int32_t last = std::max(editor->GetLastColorColumn(), editor->GetDropDownColumn());
    EXPECT_EQ(editor->GetFlashColumn(), c.flash ? last + 1 : -2);
    EXPECT_EQ(tree->columnCount(), (c.flash ? last + 2 : last + 1));
    // The list is as wide as its columns, right of the caption.
    int width = 0;
    for (int column = 0; column < tree->columnCount(); ++column) width += tree->columnWidth(column);
    EXPECT_EQ(tree->width(), width);
    EXPECT_EQ(tree->x(), 150);
    EXPECT_EQ(tree->height(), 20 * static_cast<int>(c.rows.size()));
    if (c.nameColumn > 0) {
      for (int row = 0; row < tree->topLevelItemCount(); ++row)
        EXPECT_FALSE(tree->topLevelItem(row)->text(0).isEmpty()) << "each row names its colour";
    }
  }
}

// Clicks write through the data source: a colour cell sets the row's colour, the flash cell
// toggles its flash, a drop-down entry sets that colour; the other rows keep theirs. Without
// "EnableFlash" a click right of the colours writes nothing.
TEST(MixplanKeyEditors, ColourListClicksWriteTheColourAndTheFlashOfTheirRow) {
  TColourSubjects subjects;
  ASSERT_NE(subjects.keyColours, nullptr);
  // A colour property's byte: the colour code in bits 0-6, the flash in bit 7.
  auto colourOf = [&](const wchar_t* name) {
    return subjects.keyColours->GetPropertyUInt32((std::wstring(name) + L".__color_data").c_str());
  };
  QrbTest::TOneEditorBench bench(L"ColorList", L"$EnableFlash:1", {subjects.keyColours}, kTalkbackColours);
  auto* editor = bench.As<Qrbobjedit::TQRBEdit_Colors>();
  ASSERT_NE(editor, nullptr);
  const std::vector<std::uint32_t> columns = editor->GetColumnColors();
  ASSERT_GE(columns.size(), 2u);
  const std::uint32_t talk = colourOf(L"TBColorTalk");
  const std::uint32_t chosen = columns.back();
  ASSERT_NE(chosen, 0u);

  editor->ClickCell(0, editor->GetLastColorColumn());
  editor->Update();
  EXPECT_EQ(colourOf(L"TBColorIdle") & 0x7F, chosen);
  EXPECT_EQ(editor->RowColor(0), chosen);
  EXPECT_EQ(colourOf(L"TBColorTalk"), talk) << "the other rows keep their colours";

  const std::uint32_t flash = editor->RowFlash(0);
  editor->ClickCell(0, editor->GetFlashColumn());
  editor->Update();
  EXPECT_EQ(editor->RowFlash(0), flash == 0 ? 1u : 0u);
  EXPECT_EQ((colourOf(L"TBColorIdle") & 0x80) != 0, flash == 0);
  EXPECT_EQ(colourOf(L"TBColorIdle") & 0x7F, chosen) << "the flash keeps the colour";

  if (editor->GetColorList()->count() > 0) {
    const std::uint32_t listed = editor->GetColorList()->itemData(0).toUInt();
    editor->ChooseListColor(1, 0);
    editor->Update();
    EXPECT_EQ(colourOf(L"TBColorTalk") & 0x7F, listed);
  }
  // Clicks before the colour columns (the name) and past the rows do nothing.
  const std::uint32_t idle = colourOf(L"TBColorIdle");
  bench.controller.actions.clear();
  editor->ClickCell(0, 0);
  editor->ClickCell(7, editor->GetLastColorColumn());
  EXPECT_TRUE(bench.controller.actions.empty());
  EXPECT_EQ(colourOf(L"TBColorIdle"), idle);

  QrbTest::TOneEditorBench plain(L"ColorList", L"$EnableFlash:0", {subjects.keyColours}, kTalkbackColours);
  auto* noFlash = plain.As<Qrbobjedit::TQRBEdit_Colors>();
  ASSERT_NE(noFlash, nullptr);
  plain.controller.actions.clear();
  noFlash->ClickCell(0, noFlash->GetLastColorColumn() + (noFlash->GetDropDownColumn() >= 0 ? 2 : 1));
  EXPECT_TRUE(plain.controller.actions.empty());
  EXPECT_EQ(colourOf(L"TBColorIdle"), idle);
}

// The rows are built again only when the object or the project's "LastChange" changed, or the
// editor was emptied.
TEST(MixplanKeyEditors, TheColourListRebuildsOnlyForAnotherObjectOrChange) {
  TColourSubjects subjects;
  ASSERT_NE(subjects.keyColours, nullptr);
  QrbTest::TOneEditorBench bench(L"ColorList", L"$EnableFlash:1", {subjects.keyColours}, kTalkbackColours);
  auto* editor = bench.As<Qrbobjedit::TQRBEdit_Colors>();
  ASSERT_NE(editor, nullptr);
  const std::int32_t built = editor->GetRebuildCount();
  ASSERT_GE(built, 1);
  for (int i = 0; i < 5; ++i) editor->Update();
  EXPECT_EQ(editor->GetRebuildCount(), built);
  Bo_ns::IQRBPropertyManager* project = subjects.scope.Project()->AsMPO()->AsPM();
  project->SetPropertyUInt32(L"LastChange", project->GetPropertyUInt32(L"LastChange") + 1);
  editor->Update();
  EXPECT_EQ(editor->GetRebuildCount(), built + 1);
  editor->DoUpdateEmpty();
  EXPECT_TRUE(editor->GetColorItems().empty());
  editor->Update();
  EXPECT_EQ(editor->GetRebuildCount(), built + 2);
  EXPECT_EQ(editor->GetColorItems().size(), 3u);
}

}  // namespace color_list_test

namespace key_edit_test {

using key_editors_test::TSampleKey;

// The key editor over a data source without a key controller makes its own: it follows the
// data source's selection, lets it go when emptied and takes it again on the next update; the
// inner container edits through it.
TEST(MixplanKeyEditors, TheKeyEditorMakesItsOwnKeyControllerAndDetachesItWhenEmptied) {
  TSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  QrbTest::TOneEditorBench bench(L"KeyEdit", L"", {sample.key}, L"KeyData");
  auto* editor = bench.As<Qrbobjedit::TQRBEdit_Keys>();
  ASSERT_NE(editor, nullptr);
  Qrbobjedit::TEditControllerKeys* own = editor->GetKeyController();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(editor->OwnsKeyController());
  ASSERT_NE(editor->GetInnerContainer(), nullptr);
  EXPECT_EQ(editor->GetInnerContainer()->GetDataSource(), own);
  EXPECT_EQ(editor->GetPanel()->height(), 800);
  editor->Update();
  EXPECT_EQ(own->GetContextMaster(), &bench.controller);
  EXPECT_EQ(own->GetEditMode(), Qrbobjedit::cmEdit);

  editor->DoUpdateEmpty();
  EXPECT_EQ(own->GetContextMaster(), nullptr);
  EXPECT_EQ(own->GetEditMode(), Qrbobjedit::cmOff);
  editor->Update();
  EXPECT_EQ(own->GetContextMaster(), &bench.controller) << "attached again";
  EXPECT_EQ(own->GetEditMode(), Qrbobjedit::cmEdit);
  // Destroyed, the editor takes its controller down after its inner container let go of it
  // (the address sanitizer build sees any use after).
  bench.editor.reset();
  EXPECT_TRUE(bench.controller.GetSelectedCount() == 1);
}

// A key controller the data source already has as a slave is used and never freed.
TEST(MixplanKeyEditors, TheKeyEditorUsesTheDataSourcesKeyControllerAndLeavesItAlive) {
  TSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  QrbTest::RegisterAllEditors();
  QWidget surface;
  QrbTest::TListController controller;
  controller.Show({sample.key});
  controller.SelectByIndex(0);
  Qrbobjedit::TQRBEditCtrlBaseInit init;
  auto slave = std::make_unique<Qrbobjedit::TEditControllerKeys>(nullptr, &init);
  slave->Initialize();
  // The key controller takes the list's actions: it is the list's action slave.
  ASSERT_TRUE(slave->SetMaster(&controller));
  slave->UpdateMasterLink(&controller, true, Qrbobjedit::surExecActions, Qrbobjedit::TECActionIDs{});
  slave->SetContextMaster(&controller);
  ASSERT_EQ(controller.FindActionSlave(Qrbobjedit::kCtrlTypeKeys), slave.get());
  {
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
        Qrbobjedit::CreateEditor(L"KeyEdit", nullptr, &surface, &controller, L"KeyData"));
    auto* keys = dynamic_cast<Qrbobjedit::TQRBEdit_Keys*>(editor.get());
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->GetKeyController(), slave.get());
    EXPECT_FALSE(keys->OwnsKeyController());
    keys->SetActive(true);
    keys->Update();
    keys->DoUpdateEmpty();
    EXPECT_EQ(slave->GetContextMaster(), &controller) << "a controller found is left as it is";
  }
  EXPECT_EQ(slave->GetContextMaster(), &controller);
  EXPECT_EQ(controller.FindActionSlave(Qrbobjedit::kCtrlTypeKeys), slave.get());
  slave->SetContextMaster(nullptr);
  slave->ReleaseMaster();
  slave->SetEditMode(Qrbobjedit::cmOff);
}

}  // namespace key_edit_test
