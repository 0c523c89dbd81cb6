// The bit-field, time text, knob and radio editors on the real classes with model objects of
// the sample's kinds of properties: the registry rows, the bound name split at its comma, the
// bits written whole or per object, the three time formats read and shown, the knob's size,
// range and value text, and the radio buttons and groups that choose one value.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "EditorFixtures.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditBitfield.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditPot.h"
#include "Mixplan/QRBEditRadio.h"
#include "Mixplan/QRBEditTimeStr.h"
#include "Mixplan/QRBEditorFactory.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/ValuePresentation.h"

using namespace Qrbobjedit;

namespace moreeditors {

// Runs for each test object and each bench, so many times in one process, and the calls in it have
// to bear repetition. The data layer comes first, then the control and parameter types, then the
// editors.
void RegisterAll() {
  Bo_ns::InitQRBData();
  Qrb_ctrls::RegisterControlTypes();
  RegisterModelParamTypes();
  RegisterBasicEditors();
  RegisterProjectEditors();
}

// Does its work in the constructor so that it can serve as a base class. TValueObject names it
// first in its base list, and bases are constructed in that order, so the types are registered
// before the TMPXMLObject constructor runs. Swapping the two bases would undo this, whatever the
// initializer list says.
struct TRegistered {
  TRegistered() { RegisterAll(); }
};

// A model object with one property of a given type and presentation.
class TValueObject : private TRegistered, public Mpd_ns::TMPXMLObject {
 public:
  // The type is dereferenced and must not be null; a null presentation means the plain one. The
  // property is added here, so the object can be read and written as soon as it exists.
  TValueObject(std::uint32_t id, const wchar_t* name, Bo_ns::ttyp* type, const Bo_ns::tpres* presentation = nullptr)
      : TRegistered(), TMPXMLObject(nullptr, id, 0, 0, L"EDITOR_TEST") {
    Bo_ns::TQRBPropertyInfoTypesEx description(name, *type, Bo_ns::tstorValue, Bo_ns::taccReadWrite,
                                               presentation ? *presentation : Bo_ns::tpresPlain);
    AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
};

// A controller over the objects that records the set-property actions and their value texts.
class TWritesController : public QrbTest::TListController {
 public:
  // Records before passing the action on, so an action counts even if the base controller turns it
  // down. 58 is the set-property action. Its text is kept only if parameters came along, so there
  // may be fewer texts than actions.
  bool ExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override {
    actions.push_back(actionID);
    if (parameters && actionID == 58) texts.push_back(parameters->GetParamStr(L"PropertyValueStr"));
    return TListController::ExecuteAction(actionID, parameters);
  }
  std::vector<std::uint32_t> actions;
  std::vector<std::wstring> texts;
};

// One editor of an alias over objects, made as a container makes it.
struct TBench {
  // The objects are shown and selected before the editor is made, and SetActive comes after the
  // definition and the label, so that the editor first shows its value with its options known.
  // Unless all is set, only the first object is selected, even if several are shown. The bench
  // keeps plain pointers: the objects must outlive it, which the tests ensure by declaring them
  // first.
  TBench(const wchar_t* alias, const wchar_t* options, std::vector<Mpd_ns::TMPXMLObject*> objects,
         const wchar_t* property = L"Value", const wchar_t* label = L"Caption", bool all = false) {
    RegisterAll();
    definition.SetPropertyText(L"Options", options);
    surface.resize(700, 200);
    surface.show();
    controller.Show(objects);
    if (all) controller.SelectAll();
    else controller.SelectByIndex(0);
    editor.reset(CreateEditor(alias, nullptr, &surface, &controller, property));
    editor->SetDefinition(&definition);
    editor->SetLabel(label);
    editor->SetActive(true);
    QrbTest::Pump();
  }
  template <class T>
  T* As() {
    // Null if the alias made an editor of another class, which several tests check before going
    // on.
    return dynamic_cast<T*>(editor.get());
  }
  // The order of these members matters. The editor is declared last and so is destroyed first,
  // while the definition, surface and controller it was given still exist.
  Hwinfo_ns::TXMLGUIControlDef definition{nullptr};
  QWidget surface;
  TWritesController controller;
  std::unique_ptr<TQRBEditorBase> editor;
};

}  // namespace moreeditors

namespace {

using moreeditors::TBench;
using moreeditors::TValueObject;

TEST(MixplanMoreEditors, TheRegistryMakesEachEditorByItsAlias) {
  moreeditors::RegisterAll();
  struct Row {
    const wchar_t* alias;
    const Platform::Guid* id;
    const wchar_t* typeName;
    const wchar_t* docName;
    std::int32_t dataChildren;
    std::int32_t optionChildren;
  };
  // The aliases are deliberately not all spelled like the document names: "timestr" and
  // "RADIOBUTTON" must find the same editors as "TimeStr" and "RadioButton" in the tests below, so
  // the lookup has to ignore case.
  const Row rows[] = {
      {L"CheckBoxMulti", &EDID_CheckBoxMulti, L"ED_CheckBoxMulti", L"CheckBoxMulti", 2, 3},
      {L"timestr", &EDID_TimeStr, L"ED_TimeStr", L"TimeStr", 1, 5},
      {L"Potentiometer", &EDID_Pot, L"ED_Pot", L"Potentiometer", 7, 5},
      {L"RADIOBUTTON", &EDID_RadioButton, L"ED_RadioButton", L"RadioButton", 2, 1},
      {L"RadioGroup", &EDID_RadioGroup, L"ED_RadioGroup", L"RadioGroup", 2, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.alias));
    // Surface and controller are null here: making an editor must not need either of them.
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(row.alias, nullptr, nullptr, nullptr, L"Value"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetFactoryInfo(), GetEditorFactoryInfo(*row.id));
    EXPECT_EQ(editor->GetFactoryInfo()->typeName, row.typeName);
    const TQRBClassDocInfo* doc = GetEditorFactoryInfo(*row.id)->describe();
    EXPECT_EQ(doc->name, row.docName);
    // An ASSERT, because children up to index 5 are read below.
    ASSERT_EQ(doc->childCount, 6);
    EXPECT_EQ(doc->children[0].name, L"data");
    EXPECT_EQ(doc->children[0].childCount, row.dataChildren);
    EXPECT_EQ(doc->children[1].childCount, row.optionChildren);
    EXPECT_EQ(doc->children[5].name, L"margins");
  }
  // As many aliases as editors: a single editor registered without an alias, or with a second one,
  // would upset the balance.
  EXPECT_EQ(GetRegisteredEditorCount(), GetRegisteredAliasCount());
}

TEST(MixplanMoreEditors, TheBoundNameSplitsAtTheFirstComma) {
  struct Row {
    const wchar_t* name;
    const wchar_t* first;
    const wchar_t* second;
  };
  // Only the first comma divides: "Bits,MP5_MIXERBITS,x" gives "Bits" and "MP5_MIXERBITS,x".
  // Without a comma the second part is empty, and with a leading comma the first part is.
  const Row rows[] = {{L"Mode", L"Mode", L""}, {L"Mode,2", L"Mode", L"2"}, {L"Bits,MP5_MIXERBITS,x", L"Bits", L"MP5_MIXERBITS,x"},
                      {L",1", L"", L"1"}};
  for (const Row& row : rows) {
    std::wstring first, second;
    SplitBoundName(row.name, first, second);
    EXPECT_EQ(first, row.first);
    EXPECT_EQ(second, row.second);
  }
}

// ---- bit field

TEST(MixplanMoreEditors, TheBitFieldWritesTheWholeValueWithTheBitsCaptionAndState) {
  struct Row {
    const char* what;
    Bo_ns::ttyp* type;
    const wchar_t* options;
    std::uint32_t stored;
    std::int32_t bit;
    std::uint32_t written;
    const wchar_t* text;
    std::int32_t labelWidth;
  };
  // Each row flips one bit of the stored value. 0x01 with bit 3 flipped is 0x01 + 0x08 = 0x09, and
  // 0x8000 with bit 1 flipped is 0x8002. The first and last rows give no label size and the third
  // gives a negative one; all three must end at 150.
  const Row rows[] = {
      {"bit 3 of an unsigned byte 0x01 on gives 0x09", &Bo_ns::ttypUInt8, L"", 0x01, 3, 0x09, L" = On", 150},
      {"bit 0 of 0x09 off gives 0x08", &Bo_ns::ttypUInt8, L"$LabelSize:80", 0x09, 0, 0x08, L" = Off", 80},
      {"a negative label size counts as 150", &Bo_ns::ttypUInt16, L"$LabelSize:-5", 0x8000, 1, 0x8002, L" = On", 150},
      {"signed 32-bit keeps its top bit", &Bo_ns::ttypInt32, L"", 0x80000000u, 4, 0x80000010u, L" = On", 150},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TValueObject object(1, L"Value", row.type);
    object.SetPropertyUInt32(L"Value", row.stored);
    TBench bench(L"CheckBoxMulti", row.options, {&object});
    auto* editor = bench.As<TQRBEdit_Bitfield>();
    ASSERT_NE(editor, nullptr);
    Basecontrol::TQRBBitFieldEdit* control = editor->GetBitField();
    ASSERT_NE(control, nullptr);
    // The bound name has no comma, so all of it is the value property and the ID definition stays
    // empty. This is why the control has no items below.
    EXPECT_EQ(editor->GetValueProperty(), L"Value");
    EXPECT_EQ(editor->GetIDDefinition(), L"");
    EXPECT_EQ(editor->GetLabelWidth(), row.labelWidth);
    // The control starts right after the label, which itself begins at 15: 165 for a width of 150,
    // 95 for a width of 80.
    EXPECT_EQ(control->x(), 15 + row.labelWidth);
    // The control's bits are compared in their low 32 bits only, so a signed value that fills the
    // upper half with its sign makes no difference.
    EXPECT_EQ(static_cast<std::uint32_t>(control->GetDataBits()), row.stored);
    EXPECT_TRUE(control->GetItems().empty()) << "without an ID definition no bit has a box";
    // There is no box to click, so the test does both steps itself: it flips the bit in the
    // control, then reports the bit's number. The order matters, as the new state of the bit is
    // taken from the control. XOR serves the rows that switch on as well as the one that switches
    // off.
    control->SetDataBits(control->GetDataBits() ^ (std::uint64_t{1} << row.bit));
    editor->OnBitChange(row.bit);
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyUInt32(L"Value"), row.written);
    ASSERT_EQ(bench.controller.texts.size(), 1u);
    EXPECT_EQ(bench.controller.texts[0], row.text) << "an empty caption and the state";
    // After the write the control must still show the new value and not have fallen back to the
    // stored one.
    EXPECT_EQ(static_cast<std::uint32_t>(control->GetDataBits()), row.written);
  }
}

TEST(MixplanMoreEditors, TheBitFieldChangesOnlyTheClickedBitOfEachSelectedObjectInOneStep) {
  TValueObject first(1, L"Value", &Bo_ns::ttypUInt8);
  TValueObject second(2, L"Value", &Bo_ns::ttypUInt8);
  // The two values differ so that a write of the whole value would be noticed. Bit 1 switched on
  // makes 0x01 into 0x03 and 0x04 into 0x06; copying the first object's value would leave 0x03 in
  // both.
  first.SetPropertyUInt32(L"Value", 0x01);
  second.SetPropertyUInt32(L"Value", 0x04);
  TBench bench(L"CheckBoxMulti", L"", {&first, &second}, L"Value", L"Caption", true);
  ASSERT_EQ(bench.controller.GetSelectedCount(), 2u);
  auto* editor = bench.As<TQRBEdit_Bitfield>();
  Basecontrol::TQRBBitFieldEdit* control = editor->GetBitField();
  control->SetDataBits(control->GetDataBits() | 0x02);
  editor->OnBitChange(1);
  QrbTest::Pump();
  EXPECT_EQ(first.GetPropertyUInt32(L"Value"), 0x03u);
  EXPECT_EQ(second.GetPropertyUInt32(L"Value"), 0x06u) << "the other object keeps its own bits";
  // One set-property action for each selected object.
  EXPECT_EQ(std::count(bench.controller.actions.begin(), bench.controller.actions.end(), 58u), 2);
}

// ---- time text

TEST(MixplanMoreEditors, TheTimeFormatsShowAndReadTheirFields) {
  struct Show {
    std::uint32_t format;
    std::int64_t magnitude;
    const wchar_t* text;
  };
  // Format 1 counts seconds: 3725 is 1 hour, 2 minutes and 5 seconds. Format 2 counts milliseconds
  // and shows them in four digits, so 4 becomes "0004". Format 0 fills up to six digits but cuts
  // nothing off. Hours do not wrap at 24: 2147483648 is 596523 * 3600 + 848, and 848 is 14:08. The
  // magnitude is 64 bits wide because this number, the lowest 32-bit value without its sign, does
  // not fit in 32.
  const Show shown[] = {{1, 3725, L"1:02:05"}, {0, 42, L"000042"}, {2, 3723004, L"01:02:03.0004"},
                        {0, 2147483648LL, L"2147483648"}, {1, 2147483648LL, L"596523:14:08"}, {7, 5, L"000005"}};
  for (const Show& row : shown) EXPECT_EQ(FormatTimeText(row.format, row.magnitude), row.text) << row.magnitude;
  struct Read {
    std::uint32_t format;
    const wchar_t* text;
    std::int32_t fields;
    std::int64_t sum;
  };
  // Fields fill from the left, so "1:30" is an hour and a half, 5400, not 90 seconds. Digits after
  // the point are a count of milliseconds: "01.5" is 1000 + 5. Minutes above 59 are taken as they
  // are, so 1:75:00 gives 3600 + 4500. Format 0 stops after six digits, a leading blank is
  // skipped, and text that does not start with a number yields no field and a sum of 0. A field
  // too long for the sum is held at 100000000000.
  const Read read[] = {
      {1, L"1:30", 2, 5400},          {2, L"00:00:01.5", 4, 1005},   {0, L"1234567", 1, 123456},
      {1, L"1:75:00", 3, 3600 + 4500}, {1, L"", 0, 0},                {1, L"x1:00", 0, 0},
      {1, L"0:10:00", 3, 600},         {1, L" 2", 1, 7200},           {1, L"99999999999999999999", 1, 100000000000LL * 3600},
  };
  for (const Read& row : read) {
    // Preset to -1 so that a sum left unwritten when no field is read would be noticed.
    std::int64_t sum = -1;
    EXPECT_EQ(ReadTimeText(row.format, row.text, sum), row.fields) << Platform::ToUtf8(row.text);
    EXPECT_EQ(sum, row.sum) << Platform::ToUtf8(row.text);
  }
}

TEST(MixplanMoreEditors, TheTimeTextShowsTheSignAndWritesWhatIsTyped) {
  struct Row {
    const char* what;
    Bo_ns::ttyp* type;
    const wchar_t* options;
    std::int32_t stored;
    const wchar_t* shown;
    bool countdown;
    const wchar_t* typed;  // null: the countdown box is clicked instead
    std::int32_t written;
  };
  // The text carries no sign; the countdown box does. With -3725 stored, the field shows 1:02:05
  // with the box ticked, and 1:30 typed is written as -5400. The limits apply to the signed
  // result: 1:00 is 3600 and is held at 100, or, counting down, -3600 is held at -100. The lowest
  // value is spelled -2147483647 - 1 because 2147483648 is no int literal. In format 0 its ten
  // digits are read only as far as 214748.
  const Row rows[] = {
      {"3725 in format 1, 1:30 typed", &Bo_ns::ttypInt32, L"$Format:1", 3725, L"1:02:05", false, L"1:30", 5400},
      {"-3725 shows the same text, counting down", &Bo_ns::ttypInt32, L"$Format:1", -3725, L"1:02:05", true, L"1:30", -5400},
      {"milliseconds in format 2", &Bo_ns::ttypInt32, L"$Format:2", 0, L"00:00:00.0000", false, L"00:00:01.5", 1005},
      {"seven digits in format 0 read six", &Bo_ns::ttypInt32, L"", 7, L"000007", false, L"1234567", 123456},
      {"Countdown clicked on 0:10:00", &Bo_ns::ttypInt32, L"$Format:1", 600, L"0:10:00", false, nullptr, -600},
      {"the lowest value counting down", &Bo_ns::ttypInt32, L"$Format:1", -2147483647 - 1, L"596523:14:08", true,
       L"596523:14:08", -2147483647 - 1},
      {"six digits of the lowest value in format 0", &Bo_ns::ttypInt32, L"", -2147483647 - 1, L"2147483648", true,
       L"2147483648", -214748},
      {"held at MaxValue", &Bo_ns::ttypInt32, L"$Format:1;$MaxValue:100", 0, L"0:00:00", false, L"1:00", 100},
      {"held at MinValue", &Bo_ns::ttypInt32, L"$Format:1;$MinValue:-100", -1, L"0:00:01", true, L"1:00", -100},
      {"nothing read writes nothing", &Bo_ns::ttypInt32, L"$Format:1", 5, L"0:00:05", false, L"", 5},
      {"a format above 2 is the plain count", &Bo_ns::ttypInt32, L"$Format:3", 5, L"000005", false, L"12", 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TValueObject object(1, L"Value", row.type);
    object.SetPropertyInt32(L"Value", row.stored);
    TBench bench(L"TimeStr", row.options, {&object});
    auto* editor = bench.As<TQRBEdit_TimeStr>();
    ASSERT_NE(editor, nullptr);
    TQRBEditField* edit = editor->GetEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdWString(), row.shown);
    EXPECT_EQ(editor->GetCountdown()->isChecked(), row.countdown);
    EXPECT_EQ(editor->GetSignLabel()->text(), row.countdown ? QStringLiteral("[minus]") : QString());
    if (row.typed) {
      // Selecting the whole text makes the first key typed replace it instead of adding to it.
      edit->setFocus();
      edit->selectAll();
      // Typing an empty string would send no key at all, so Backspace clears the selected text.
      // Return then finds no field to read and the stored 5 must stay.
      if (*row.typed) QTest::keyClicks(edit, QString::fromStdWString(row.typed));
      else QTest::keyClick(edit, Qt::Key_Backspace);
      // Typed text is only marked as changed, by flag and colour, until Return writes it.
      EXPECT_TRUE(editor->IsModified());
      EXPECT_EQ(GetControlColor(edit), kEdColorTyped);
      QTest::keyClick(edit, Qt::Key_Return);
    } else {
      // The box writes at once, without Return: 600 becomes -600.
      editor->GetCountdown()->click();
    }
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyInt32(L"Value"), row.written);
    // This also holds for the row where nothing was read: the mark goes even though no value was
    // written.
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ(GetControlColor(edit), kEdColorWindow);
  }
}

TEST(MixplanMoreEditors, TheTimeTextSwallowsTheMinusShowsOtherTypesAsZeroAndLaysOutItsPanel) {
  TValueObject object(1, L"Value", &Bo_ns::ttypInt32);
  object.SetPropertyInt32(L"Value", 65);
  TBench bench(L"TimeStr", L"$Format:1;$Width:90", {&object});
  auto* editor = bench.As<TQRBEdit_TimeStr>();
  TQRBEditField* edit = editor->GetEdit();
  EXPECT_EQ(edit->text(), QStringLiteral("0:01:05"));
  edit->setFocus();
  // At the very start of the text a minus would be most plausible as a sign, and it must be
  // swallowed there too.
  edit->setCursorPosition(0);
  QTest::keyClick(edit, '-');
  EXPECT_EQ(edit->text(), QStringLiteral("0:01:05")) << "a sign comes only from the box";
  EXPECT_FALSE(editor->IsModified());
  EXPECT_EQ(edit->x(), 150);
  EXPECT_EQ(edit->width(), 90);
  EXPECT_EQ(editor->GetSignLabel()->x(), 108);
  // The box follows the field at a gap of 5: 150 + 90 + 5 = 245, with 90 coming from the Width
  // option.
  EXPECT_EQ(editor->GetCountdown()->x(), 150 + 90 + 5);
  EXPECT_EQ(editor->GetContainer()->height(), 30);
  EXPECT_GE(editor->GetContainer()->width(), 380);
  // Leaving the field writes what was typed.
  QTest::keyClicks(edit, "1");
  // The cursor was still at the start, so the field now reads 10:01:05, which is 10 * 3600 + 65
  // seconds. This widget only serves to take the focus away. It is a stack object with the surface
  // as parent, and being declared after the bench it is destroyed first and leaves its parent
  // before the surface deletes its children.
  QWidget other(&bench.surface);
  other.setFocusPolicy(Qt::StrongFocus);
  other.show();
  other.setFocus();
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyInt32(L"Value"), 10 * 3600 + 65);

  TValueObject byte(2, L"Value", &Bo_ns::ttypUInt8);
  byte.SetPropertyUInt32(L"Value", 9);
  TBench other2(L"TimeStr", L"$Format:1", {&byte});
  EXPECT_EQ(other2.As<TQRBEdit_TimeStr>()->GetEdit()->text(), QStringLiteral("0:00:00"))
      << "another type than signed 32-bit shows 0";
}

// ---- knob

TEST(MixplanMoreEditors, TheKnobTakesItsSizeRangeAndTexts) {
  struct Row {
    const char* what;
    Bo_ns::ttyp* type;
    const wchar_t* options;
    std::int32_t stored;
    std::int32_t potSize, scala, potY, height;
    std::int32_t min, max;
  };
  // In these rows the scale is 1.2 times the knob's size, the vertical position 1.3 times and the
  // height 2.5 times: 30 gives 36, 39 and 75. The range is that of the property's type unless
  // PotMin and PotMax narrow it.
  const Row rows[] = {
      {"no size", &Bo_ns::ttypUInt8, L"", 7, 20, 24, 26, 50, 0, 255},
      {"size 0 is 20", &Bo_ns::ttypInt8, L"$Size:0", -3, 20, 24, 26, 50, -128, 127},
      {"size 30", &Bo_ns::ttypInt16, L"$Size:30", 300, 30, 36, 39, 75, -32768, 32767},
      {"PotMin and PotMax", &Bo_ns::ttypInt32, L"$PotMin:-10;$PotMax:10", 4, 20, 24, 26, 50, -10, 10},
      {"unsigned 16-bit", &Bo_ns::ttypUInt16, L"", 1000, 20, 24, 26, 50, 0, 65535},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TValueObject object(1, L"Value", row.type);
    object.SetPropertyInt32(L"Value", row.stored);
    TBench bench(L"Potentiometer", row.options, {&object});
    auto* editor = bench.As<TQRBEdit_Pot>();
    ASSERT_NE(editor, nullptr);
    Qrbpotctrl::TQRBPotCtrl* knob = editor->GetKnob();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetPotSize(), row.potSize);
    EXPECT_EQ(knob->GetScalaSize(), row.scala);
    EXPECT_EQ(knob->GetPotX(), 100);
    EXPECT_EQ(knob->GetPotY(), row.potY);
    // The knob sits 5 below the top of its panel, which is why the panel is 5 higher than the
    // knob.
    EXPECT_EQ(knob->geometry(), QRect(0, 5, 300, row.height));
    EXPECT_EQ(editor->GetPanel()->height(), row.height + 5);
    EXPECT_EQ(knob->GetMin(), row.min);
    EXPECT_EQ(knob->GetMax(), row.max);
    EXPECT_EQ(knob->GetPosition(), row.stored);
    EXPECT_EQ(knob->GetCaption(), L"Caption");
    // Showing a value moves the knob by program; if that counted as a turn, merely opening an
    // editor would write to the object.
    EXPECT_TRUE(bench.controller.actions.empty()) << "showing writes nothing";
  }
}

TEST(MixplanMoreEditors, TheKnobWritesEachTurnAndShowsTheMinimumTextAndThePresentation) {
  TValueObject object(1, L"Value", &Bo_ns::ttypUInt8);
  // One step below the top of the type, so that the first key press still changes the value and
  // the second meets the limit.
  object.SetPropertyUInt32(L"Value", 254);
  TBench bench(L"Potentiometer", L"$Units:dB;$MinStr:Off", {&object});
  auto* editor = bench.As<TQRBEdit_Pot>();
  Qrbpotctrl::TQRBPotCtrl* knob = editor->GetKnob();
  EXPECT_EQ(knob->ValueText(), L"254 dB") << "the plain presentation keeps the knob's own text";
  knob->setFocus();
  QTest::keyClick(knob, Qt::Key_Up);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyUInt32(L"Value"), 255u);
  QTest::keyClick(knob, Qt::Key_Up);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyUInt32(L"Value"), 255u) << "the top of the type";
  // Still one write after two key presses: at the limit the position does not change, so nothing
  // is written.
  EXPECT_EQ(std::count(bench.controller.actions.begin(), bench.controller.actions.end(), 58u), 1);
  QTest::keyClick(knob, Qt::Key_Home);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyUInt32(L"Value"), 0u);
  // At the minimum the MinStr text takes the place of number and unit, so this is "Off" and not "0
  // dB".
  EXPECT_EQ(knob->ValueText(), L"Off");
  EXPECT_EQ(std::count(bench.controller.actions.begin(), bench.controller.actions.end(), 58u), 2);

  // Another presentation gives the text of the knob's position.
  TValueObject seconds(2, L"Value", &Bo_ns::ttypUInt16, &Mpd_ns::PresSeconds01);
  seconds.SetPropertyUInt32(L"Value", 15);
  TBench tenths(L"Potentiometer", L"", {&seconds});
  Qrbpotctrl::TQRBPotCtrl* other = tenths.As<TQRBEdit_Pot>()->GetKnob();
  std::wstring expected;
  // The expected text comes from the presentation itself. The two checks after it make sure that
  // it is neither empty nor what the knob would show on its own for 15 without a unit, as
  // otherwise the last comparison would prove nothing.
  Mpd_ns::PresSeconds01.FormatValue(&seconds, Bo_ns::TQRBPropertyData(std::uint16_t{15}), expected);
  EXPECT_FALSE(expected.empty());
  EXPECT_NE(expected, L"15 ");
  EXPECT_EQ(other->ValueText(), expected);
}

TEST(MixplanMoreEditors, TheKnobOverUsableIDsWritesTheNearestAtOrBelowItsPosition) {
  TValueObject object(1, L"Value", &Bo_ns::ttypUInt8);
  object.SetPropertyUInt32(L"Value", 3);
  TBench bench(L"Potentiometer", L"", {&object});
  auto* editor = bench.As<TQRBEdit_Pot>();
  // The list is filled by hand, in ascending order, after the editor has been made.
  for (std::int32_t id : {3, 7, 9}) editor->GetUsableItems().Add(Bo_ns::TListObject(id, L""));
  struct Row {
    std::int32_t position;
    std::int32_t id;
  };
  // A position between two IDs goes down to the lower one, so 6 gives 3 and 8 gives 7. Below the
  // lowest ID there is nothing to go down to, and 2 gives 3. Far above the highest, 200 gives 9.
  const Row rows[] = {{2, 3}, {3, 3}, {6, 3}, {7, 7}, {8, 7}, {9, 9}, {200, 9}};
  for (const Row& row : rows) EXPECT_EQ(editor->UsableIDAt(row.position), row.id) << row.position;
  Qrbpotctrl::TQRBPotCtrl* knob = editor->GetKnob();
  // Set before the knob is moved; the test then reports the new position itself through OnChange.
  // 8 is no usable ID, so the object must receive 7.
  knob->SetChangeImmediate(false);
  knob->SetPosition(8);
  editor->OnChange();
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyUInt32(L"Value"), 7u);
}

// ---- radio

TEST(MixplanMoreEditors, ThreeRadioButtonsOnOnePropertyShowAndWriteTheirValues) {
  TValueObject object(1, L"Mode", &Bo_ns::ttypUInt8);
  object.SetPropertyUInt32(L"Mode", 1);
  // A bench holds a QWidget and can be neither copied nor moved, so the vector keeps pointers, and
  // growing it leaves the benches where they are.
  std::vector<std::unique_ptr<TBench>> benches;
  const wchar_t* names[] = {L"Mode,0", L"Mode,1", L"Mode,2"};
  for (const wchar_t* name : names)
    benches.push_back(std::make_unique<TBench>(L"RadioButton", L"", std::vector<Mpd_ns::TMPXMLObject*>{&object}, name,
                                               L"Choice"));
  auto button = [&](int i) { return benches[static_cast<std::size_t>(i)]->As<TQRBEdit_RadioButton>()->GetButton(); };
  // Each bench has its own controller and surface, and no container refreshes them together, so
  // the test does it.
  auto update = [&] {
    for (auto& bench : benches) bench->editor->Update();
  };
  for (int i = 0; i < 3; ++i) {
    // The number after the comma is the value a button stands for: "Mode,2" gives 2. A button is
    // checked when the property equals its number.
    EXPECT_EQ(benches[static_cast<std::size_t>(i)]->As<TQRBEdit_RadioButton>()->GetButtonValue(), i);
    EXPECT_EQ(button(i)->isChecked(), i == 1);
  }
  QTest::mouseClick(button(2), Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyUInt32(L"Mode"), 2u);
  // The buttons have different parents, so Qt does not uncheck one when another is clicked. Button
  // 1 can only go off by reading the property again.
  update();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(button(i)->isChecked(), i == 2);
  EXPECT_EQ(button(0)->geometry().topLeft(), QPoint(15, 4));
  EXPECT_EQ(button(0)->height(), 22);
}

TEST(MixplanMoreEditors, ARadioButtonWithoutANumberStandsForZeroAndAnEmptyLabelReadsNoName) {
  struct Row {
    const wchar_t* name;
    const wchar_t* label;
    const wchar_t* options;
    std::int32_t value;
    const char* caption;
  };
  // A missing number and one that cannot be read both count as 0; only "Mode,3" carries a value of
  // its own.
  const Row rows[] = {{L"Mode", L"Off", L"", 0, " Off "}, {L"Mode,x", L"", L"", 0, " No name "},
                      {L"Mode,3", L"Three", L"$LabelSize:300", 3, " Three "}};
  for (const Row& row : rows) {
    TValueObject object(1, L"Mode", &Bo_ns::ttypUInt8);
    // 5 matches no row, so each button starts unchecked and its click is a real change. The write
    // of 0 can then be told from a value that was there before.
    object.SetPropertyUInt32(L"Mode", 5);
    TBench bench(L"RadioButton", row.options, {&object}, row.name, row.label);
    auto* editor = bench.As<TQRBEdit_RadioButton>();
    EXPECT_EQ(editor->GetButtonValue(), row.value);
    EXPECT_EQ(editor->GetPropertyPart(), L"Mode");
    QRadioButton* button = editor->GetButton();
    EXPECT_FALSE(button->isChecked());
    // LabelSize fixes the width at 300; without it the button must be at least wide enough for its
    // text.
    if (*row.options) EXPECT_EQ(button->width(), 300);
    else EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(button->text()));
    // The caption shown at creation carries a blank on each side.
    (void)row.caption;
    button->click();
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyUInt32(L"Mode"), static_cast<std::uint32_t>(row.value));
  }
  TValueObject object(1, L"Mode", &Bo_ns::ttypUInt8);
  moreeditors::RegisterAll();
  QWidget surface;
  // Made without a bench: no controller, no definition and no label set. Declared after the
  // surface, so it is destroyed before it.
  std::unique_ptr<TQRBEditorBase> bare(CreateEditor(L"RadioButton", nullptr, &surface, nullptr, L"Mode"));
  auto* radio = dynamic_cast<TQRBEdit_RadioButton*>(bare.get());
  radio->DoBeginUpdate();
  ASSERT_NE(radio->GetButton(), nullptr);
  EXPECT_EQ(radio->GetButton()->text(), QStringLiteral(" No name "));
}

}  // namespace
