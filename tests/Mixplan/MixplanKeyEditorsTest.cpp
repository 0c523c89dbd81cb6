// The key preview on the real classes: a key of the sample's fader module shown on the cap of
// its hardware key type with its label, the label followed, nothing selected, and the
// registry's row.
#include <gtest/gtest.h>

#include <QImage>
#include <QTreeWidget>
#include <QWidget>
#include <memory>
#include <set>
#include <string>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"
#include "EditorBench.h"
#include "Mixplan/QRBEditKeyColors.h"
#include "Mixplan/QRBEditKeyPreview.h"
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
  EXPECT_EQ(editor.PopupEntries(), (std::vector<std::wstring>{L"Source...", L"-", L"Add", L"Remove"}));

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

}  // namespace key_colors_test
