// The basic property editors on the real classes with model objects of the sample's kinds of
// properties: the registry rows, the check box (types, on and off values, actions, width), the
// text field (limits while typing and on writing, the filter, the password eye, a write while
// the GUI is locked), the up-down (ranges by type and definition, clamping, refused text) and
// the choice helpers (lines kept in place, the drop-down width).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "EditorFixtures.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditCheckBox.h"
#include "Mixplan/QRBEditComboBox.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditLabel.h"
#include "Mixplan/QRBEditUpDown.h"
#include "Mixplan/QRBEditorFactory.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/VarString2.h"
#include "QRBData/VarStringDef.h"

using namespace Qrbobjedit;

namespace {

// Runs many times in one process: from TRegistered for each model object, from each TEditorBench
// and from some tests directly. A call added here therefore has to bear being repeated.
void RegisterAllEditors() {
  Bo_ns::InitQRBData();
  // The set-property action carries its parameters as registered types.
  Qrb_ctrls::RegisterControlTypes();
  RegisterModelParamTypes();
  RegisterBasicEditors();
  RegisterProjectEditors();
}

// Registers the value classes before the object makes its property's value.
struct TRegistered {
  TRegistered() { RegisterAllEditors(); }
};

// A model object with one property of a given type.
class TTypedObject : private TRegistered, public Mpd_ns::TMPXMLObject {
 public:
  // C++ builds bases in the order of the class head, so TRegistered has registered the value
  // classes before TMPXMLObject starts, whatever the order of the initializer list. Where a test
  // makes its own ttyp_u, it declares it before the object, so the type outlives the object that
  // was given its address.
  TTypedObject(std::uint32_t id, const wchar_t* name, Bo_ns::ttyp* type)
      : TRegistered(), TMPXMLObject(nullptr, id, 0, 0, L"EDITOR_TEST") {
    Bo_ns::TQRBPropertyInfoTypesEx description(name, type, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
                                               &Bo_ns::tpresPlain);
    // The property is added under the name the test passes, L"Value" throughout. TEditorBench
    // binds its editor to the same name by default, so a test that uses another name has to pass
    // it to both.
    AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
};

// A controller over the objects that records the actions it is asked to run.
class TRecordingController : public QrbTest::TListController {
 public:
  bool ExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override {
    // Noted before the base class runs the action, so an action the base refuses still counts. The
    // call is then passed on, which lets a click or Enter really change the model object.
    actions.push_back(actionID);
    return TListController::ExecuteAction(actionID, parameters);
  }
  std::vector<std::uint32_t> actions;
};

// One editor of an alias over one or two objects, made as a container makes it.
struct TEditorBench {
  // The order matters: the options are in the definition before the editor receives it, and the
  // first object is selected before the editor is made and activated. The tests declare their
  // objects before the bench, so the pointers handed to the controller stay valid for the bench's
  // whole life.
  TEditorBench(const wchar_t* alias, const wchar_t* options, std::vector<Mpd_ns::TMPXMLObject*> objects,
               const wchar_t* property = L"Value") {
    RegisterAllEditors();
    definition.SetPropertyText(L"Options", options);
    surface.resize(600, 100);
    // Qt reports a child as visible only when its parents are shown, so the checks of isVisible()
    // on parts of an editor depend on this call.
    surface.show();
    controller.Show(objects);
    // Only the first object is selected, even when several are passed. A test about a multiple
    // selection has to call SelectAll itself.
    controller.SelectByIndex(0);
    editor.reset(CreateEditor(alias, nullptr, &surface, &controller, property));
    editor->SetDefinition(&definition);
    editor->SetLabel(L"Caption");
    editor->SetActive(true);
    QrbTest::Pump();
  }
  template <class T>
  T* As() {
    // Gives null when the alias made an editor of another class, which is why several tests assert
    // the result before they use it.
    return dynamic_cast<T*>(editor.get());
  }
  Hwinfo_ns::TXMLGUIControlDef definition{nullptr};
  QWidget surface;
  TRecordingController controller;
  // Declared last and so destroyed first, while the definition, the surface and the controller it
  // was given still exist. Moving it up would turn that round.
  std::unique_ptr<TQRBEditorBase> editor;
};

TEST(MixplanBasicEditors, TheRegistryMakesEachBasicEditorByItsAlias) {
  RegisterAllEditors();
  struct Row {
    const wchar_t* alias;
    const Platform::Guid* id;
    const wchar_t* typeName;
    const wchar_t* docName;
    std::int32_t docChildren;
  };
  // The aliases are spelt in mixed case on purpose: "combobox" and "CHECKBOX" must find the same
  // editors as the usual spelling, so the lookup has to ignore case.
  const Row rows[] = {
      {L"combobox", &EDID_ComboBox, L"ED_ComboBox", L"ComboBox", 6},
      {L"CHECKBOX", &EDID_CheckBox, L"ED_CheckBox", L"CheckBox", 6},
      {L"LabelEdit", &EDID_LabelEdit, L"ED_LabelEdit", L"LabelEdit", 6},
      {L"UpDown", &EDID_UpDown, L"ED_UpDown", L"UpDown", 6},
      {L"labeldrop", &EDID_LabelDrop, L"ED_LabelDrop", L"LabelDrop", 6},
  };
  for (const Row& row : rows) {
    // Parent, surface and controller are all null here, so making an editor must not need any of
    // them. They matter only once it is shown or activated.
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(row.alias, nullptr, nullptr, nullptr, L"Value"));
    ASSERT_NE(editor, nullptr) << Platform::ToUtf8(row.alias);
    // Compares pointers, not contents: the editor has to return the registry's own record for its
    // id, and an equal copy would fail.
    EXPECT_EQ(editor->GetFactoryInfo(), GetEditorFactoryInfo(*row.id));
    EXPECT_EQ(editor->GetFactoryInfo()->typeName, row.typeName);
    const TQRBClassDocInfo* doc = GetEditorFactoryInfo(*row.id)->describe();
    EXPECT_EQ(doc->name, row.docName);
    EXPECT_EQ(doc->childCount, row.docChildren);
    // A type name is no alias.
    EXPECT_EQ(CreateEditor(row.typeName, nullptr, nullptr, nullptr, L"Value"), nullptr);
  }
  // Holds while each editor has one alias. Registering an editor without an alias, or giving one a
  // second alias, makes the two counts differ.
  EXPECT_EQ(GetRegisteredEditorCount(), GetRegisteredAliasCount());
  const TQRBClassDocInfo* upDown = GetEditorFactoryInfo(EDID_UpDown)->describe();
  // The documentation tree is read by position, so the order of its entries is part of what is
  // tested. An entry put in front of UDMin moves it away from index 1 and fails the next check.
  EXPECT_EQ(upDown->children[0].childCount, 7);
  EXPECT_EQ(upDown->children[1].children[1].name, L"UDMin");
}

TEST(MixplanBasicEditors, TheCheckBoxShowsAndWritesByTypeAndValues) {
  struct Row {
    const char* what;
    Bo_ns::ttyp* type;
    const wchar_t* options;
    std::int32_t stored;
    bool shownChecked;
    std::int32_t afterClick;  // the stored value after one click
  };
  // With on 5 and off 7, a stored 0 is neither value and shows unchecked, so the click turns the
  // box on and writes 5. From a stored 5 the click turns it off and writes 7. Without options the
  // pair is 1 and 0. In the signed 16-bit row the stored 1 survives the click, and the box returns
  // to checked.
  const Row rows[] = {
      {"signed 32-bit, on value 1 shown, a click writes 0", &Bo_ns::ttypInt32, L"", 1, true, 0},
      {"unsigned 8-bit 0, a click writes 1", &Bo_ns::ttypUInt8, L"", 0, false, 1},
      {"on 5 off 7 over 0: unchecked, a click writes 5", &Bo_ns::ttypInt32, L"$ValueOn:5;$ValueOff:7", 0, false, 5},
      {"on 5 off 7 over 5: checked, a click writes 7", &Bo_ns::ttypUInt32, L"$ValueOn:5;$ValueOff:7", 5, true, 7},
      {"signed 16-bit is shown but not written", &Bo_ns::ttypInt16, L"", 1, true, 1},
      {"an action runs in place of the write", &Bo_ns::ttypInt32, L"$ACTID:4711", 0, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TTypedObject object(1, L"Value", row.type);
    object.SetPropertyInt32(L"Value", row.stored);
    TEditorBench bench(L"CheckBox", row.options, {&object});
    auto* editor = bench.As<TQRBEdit_CheckBox>();
    ASSERT_NE(editor, nullptr);
    QCheckBox* box = editor->GetCheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), row.shownChecked);
    box->click();
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyInt32(L"Value"), row.afterClick);
    // Rows that name an action are recognised by their option text and follow other expectations.
    // After an action the box must show the opposite of its first state although the stored value
    // is untouched; otherwise it is checked exactly when the stored value equals the on value.
    const bool action = std::wstring(row.options).find(L"ACTID") != std::wstring::npos;
    // The box shows what is stored, a refused write sets it back; after an action it keeps the
    // new state until the next update.
    EXPECT_EQ(box->isChecked(), action ? !row.shownChecked : row.afterClick == editor->GetValueOn());
    EXPECT_EQ(std::count(bench.controller.actions.begin(), bench.controller.actions.end(), 4711u), action ? 1 : 0);
    // Action 58 is recorded once for each click that writes. It must be missing when the row's own
    // action takes its place and when the signed 16-bit type is refused, so a refused write does
    // not even reach the controller.
    EXPECT_EQ(std::count(bench.controller.actions.begin(), bench.controller.actions.end(), 58u),
              action || row.type == &Bo_ns::ttypInt16 ? 0 : 1);
  }
}

TEST(MixplanBasicEditors, TheCheckBoxIsAsWideAsItsCaptionOrItsLabelSize) {
  for (const wchar_t* options : {L"", L"$LabelSize:80"}) {
    TTypedObject object(1, L"Value", &Bo_ns::ttypInt32);
    TEditorBench bench(L"CheckBox", options, {&object});
    QCheckBox* box = bench.As<TQRBEdit_CheckBox>()->GetCheckBox();
    // The expected width is built from the style's own metrics rather than fixed pixels, so the
    // test holds under styles whose check mark or spacing differs.
    const int mark = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                     box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    // An empty option string begins with its terminating zero, so *options is false and the
    // caption is measured. With $LabelSize:80 the text part counts as 80 pixels however long the
    // caption is.
    const int caption = *options ? 80 : QFontMetrics(box->font()).horizontalAdvance(box->text());
    EXPECT_EQ(box->text(), QStringLiteral("Caption"));
    const std::wstring info = bench.editor->GetInfoText();
    // Only the tail from the last ", GUI-Init" is compared, which leaves the earlier part of the
    // text free to change. If the marker is missing, rfind gives npos and substr throws
    // out_of_range, so the test still fails.
    EXPECT_EQ(info.substr(info.rfind(L", GUI-Init")), L", GUI-Init(YES) Visible(YES) Enabled(YES/Panel(YES))");
    // A given label size is exact: the box is 80 + mark + 4 wide even if its size hint asks for
    // more. Without one, the size hint is a lower bound, so the caption is not clipped.
    if (*options) {
      EXPECT_EQ(box->width(), caption + mark + 4);
    } else {
      EXPECT_EQ(box->width(), std::max(caption + mark + 4, box->sizeHint().width())) << "the caption reads whole";
    }
    EXPECT_EQ(box->x(), 15);
    EXPECT_EQ(box->y(), 5);
  }
}

TEST(MixplanBasicEditors, TheTextFieldKeepsTheStringsLimitsWhileTyping) {
  // A string type limited to 8 characters. The stored text fills it exactly, so the next typed
  // character is the first one over the limit.
  Bo_ns::ttyp_u eight(&Bo_ns::VarString2ClassID, Bo_ns::MakeVarStringParams(L"", 8, 0, nullptr));
  TTypedObject object(1, L"Value", &eight);
  object.SetPropertyText(L"Value", L"abcdefgh");
  TEditorBench bench(L"LabelEdit", L"", {&object});
  auto* editor = bench.As<TQRBEdit_Label>();
  ASSERT_NE(editor, nullptr);
  TQRBEditField* field = editor->GetEdit();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), QStringLiteral("abcdefgh"));
  EXPECT_EQ(editor->GetMaxLength(), 8);
  field->setFocus();
  // With the cursor at the end and nothing selected, the key would make a ninth character. It must
  // be dropped without marking the field as modified.
  field->setCursorPosition(8);
  QTest::keyClick(field, 'x');
  EXPECT_EQ(field->text(), QStringLiteral("abcdefgh")) << "a ninth character is swallowed";
  EXPECT_FALSE(editor->IsModified());
  // Selecting the first letter makes room: one character goes and one comes, so the length stays 8
  // and the key is accepted. A limit that looked only at the current length would wrongly refuse
  // it.
  field->setSelection(0, 1);
  QTest::keyClick(field, 'x');
  EXPECT_EQ(field->text(), QStringLiteral("xbcdefgh")) << "over a selection it replaces";
  EXPECT_TRUE(editor->IsModified());
  EXPECT_EQ(GetControlColor(field), kEdColorTyped);
  QTest::keyClick(field, Qt::Key_Return);
  QrbTest::Pump();
  // Enter writes the text to the object and ends the modified state. The colour has to follow,
  // from the typed one back to the window's.
  EXPECT_EQ(object.GetPropertyText(L"Value", nullptr, L""), L"xbcdefgh");
  EXPECT_FALSE(editor->IsModified());
  EXPECT_EQ(GetControlColor(field), kEdColorWindow);
}

TEST(MixplanBasicEditors, TheTextFieldCutsToTheByteLimitReplacesRefusedCharactersAndSaysSo) {
  struct Row {
    const char* what;
    std::int32_t maxLength;
    std::uint16_t options;
    const Bo_ns::TCharFilter* filter;
    const wchar_t* typed;
    const wchar_t* written;
    bool told;
  };
  // In UTF-8 each ä takes two bytes, so four of them are 8 bytes and a limit of 4 bytes keeps two;
  // counted in characters, all four would have fitted. In the last row the space and the '!' each
  // become '_', which keeps the length, so nothing is cut and no message appears.
  const Row rows[] = {
      {"four letters ä in a 4-byte string: two", 4, Bo_ns::VS_UTF8 | Bo_ns::VS_UTF8_BYTE_LIMIT, nullptr,
       L"\u00e4\u00e4\u00e4\u00e4", L"\u00e4\u00e4", true},
      {"within the limits nothing is cut", 4, Bo_ns::VS_UTF8 | Bo_ns::VS_UTF8_BYTE_LIMIT, nullptr, L"ab", L"ab", false},
      {"refused characters become '_'", 8, 0, &Bo_ns::CharsHostName, L"a b!", L"a_b_", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Made anew for each row, so a message from an earlier row cannot satisfy this one.
    QrbTest::ScriptedBoxes boxes;
    Bo_ns::ttyp_u type(&Bo_ns::VarString2ClassID, Bo_ns::MakeVarStringParams(L"", row.maxLength, row.options, row.filter));
    TTypedObject object(1, L"Value", &type);
    TEditorBench bench(L"LabelEdit", L"", {&object});
    auto* editor = bench.As<TQRBEdit_Label>();
    // Setting the text sends no key events, so the cut and the replacement are tested at the
    // commit, apart from the filter on typed keys.
    editor->GetEdit()->setText(QString::fromStdWString(row.typed));
    editor->Commit();
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyText(L"Value", nullptr, L""), row.written);
    const bool told = std::find(boxes.texts.begin(), boxes.texts.end(),
                                L"Text was cut due to data layer specifications") != boxes.texts.end();
    EXPECT_EQ(told, row.told);
  }
}

TEST(MixplanBasicEditors, TheTextFieldFilterSwallowsKeysAndAWriteWaitsForTheUnlockedGUI) {
  TTypedObject object(1, L"Value", &Bo_ns::ttypDigits4);
  TEditorBench bench(L"LabelEdit", L"", {&object});
  auto* editor = bench.As<TQRBEdit_Label>();
  TQRBEditField* field = editor->GetEdit();
  field->setFocus();
  // The two ways in are treated differently: a refused key leaves no trace, so "1a2" gives "12",
  // while a pasted text keeps its length and has refused characters replaced, so "3x" arrives as
  // "3_".
  QTest::keyClicks(field, "1a2");
  EXPECT_EQ(field->text(), QStringLiteral("12"));
  // A paste brings the text in, and the filter replaces what it refuses.
  QApplication::clipboard()->setText(QStringLiteral("3x"));
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("123_"));
  field->setText(QStringLiteral("12"));
  // While the lock holds, Enter must neither write nor clear the modified mark. That mark keeps
  // the typed text pending, and the second Enter after UnlockGUI writes it. The lock and unlock
  // calls have to stay paired.
  bench.controller.LockGUI();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(object.GetPropertyText(L"Value", nullptr, L""), L"") << "dropped while the GUI is locked";
  EXPECT_TRUE(editor->IsModified());
  bench.controller.UnlockGUI();
  QTest::keyClick(field, Qt::Key_Return);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyText(L"Value", nullptr, L""), L"12");
}

TEST(MixplanBasicEditors, ThePasswordShowsForEightSecondsAfterTheEye) {
  TTypedObject object(1, L"Value", &Bo_ns::ttypString127);
  object.SetPropertyText(L"Value", L"secret");
  TEditorBench bench(L"LabelEdit", L"$PwdChar:*", {&object});
  auto* editor = bench.As<TQRBEdit_Label>();
  QPushButton* eye = editor->GetRevealButton();
  ASSERT_NE(eye, nullptr);
  EXPECT_TRUE(eye->isVisible());
  // The length 1 counts code points. This character lies outside the 16-bit range, so the
  // resulting QString holds two units, and a comparison by a length of one would fail.
  EXPECT_EQ(eye->text(), QString::fromUcs4(U"\U0001F441", 1));
  // The button starts exactly where the field ends, so the two neither overlap nor leave a gap.
  EXPECT_EQ(eye->x(), editor->GetEdit()->x() + editor->GetEdit()->width());
  EXPECT_EQ(eye->width(), 20);
  EXPECT_EQ(editor->GetEdit()->echoMode(), QLineEdit::Password);
  // In milliseconds, so eight seconds. The test only checks the setting and does not wait for it.
  EXPECT_EQ(editor->GetRevealTimer()->interval(), 8000);
  eye->click();
  EXPECT_EQ(editor->GetEdit()->echoMode(), QLineEdit::Normal);
  EXPECT_TRUE(editor->GetRevealTimer()->isActive());
  // The time runs out.
  editor->OnRevealTimer();
  EXPECT_EQ(editor->GetEdit()->echoMode(), QLineEdit::Password);
  // The handler was called directly, not by the timer, so the timer was still running at that
  // moment. This check shows that the handler itself stops it; otherwise it would fire again
  // later.
  EXPECT_FALSE(editor->GetRevealTimer()->isActive());
  // A second click hides it at once.
  eye->click();
  // The first click reveals the text and the second hides it, so the button works as a switch and
  // does not merely restart the eight seconds.
  eye->click();
  EXPECT_EQ(editor->GetEdit()->echoMode(), QLineEdit::Password);
  // Without the option there is no eye.
  TTypedObject plain(2, L"Value", &Bo_ns::ttypString127);
  TEditorBench other(L"LabelEdit", L"", {&plain});
  // The button exists even without the option and is only hidden, so code that fetches it has to
  // test its visibility, not whether it is null.
  EXPECT_FALSE(other.As<TQRBEdit_Label>()->GetRevealButton()->isVisible());
  EXPECT_EQ(other.As<TQRBEdit_Label>()->GetEdit()->echoMode(), QLineEdit::Normal);
}

TEST(MixplanBasicEditors, TextsOfTwoSelectedObjectsThatDifferAreMarkedAndTheDropLabelPlaced) {
  TTypedObject first(1, L"Value", &Bo_ns::ttypString127);
  TTypedObject second(2, L"Value", &Bo_ns::ttypString127);
  first.SetPropertyText(L"Value", L"one");
  second.SetPropertyText(L"Value", L"two");
  TEditorBench bench(L"LabelDrop", L"", {&first, &second});
  // The bench selected only the first object. With both selected the texts "one" and "two" differ,
  // and the label shows the first one followed by the mark.
  bench.controller.SelectAll();
  QrbTest::Pump();
  bench.editor->Update();
  auto* drop = bench.As<TQRBEdit_LabelDrop>();
  ASSERT_NE(drop->GetDropLabel(), nullptr);
  EXPECT_EQ(drop->GetDropLabel()->text(), QStringLiteral("one(Not unique!)"));
  EXPECT_EQ(drop->GetDropLabel()->x(), 150);
  EXPECT_GE(drop->GetDropLabel()->width(), 150);
  // Without a caption the text starts at the left.
  TTypedObject third(3, L"Value", &Bo_ns::ttypString127);
  RegisterAllEditors();
  QWidget surface;
  TRecordingController controller;
  // Built by hand because TEditorBench sets a caption on each editor it makes, and this case needs
  // one without. The surface and the controller are declared before the editor, so they outlive
  // it.
  controller.Show({&third});
  controller.SelectByIndex(0);
  std::unique_ptr<TQRBEditorBase> bare(CreateEditor(L"LabelDrop", nullptr, &surface, &controller, L"Value"));
  bare->SetActive(true);
  EXPECT_EQ(dynamic_cast<TQRBEdit_LabelDrop*>(bare.get())->GetDropLabel()->x(), 0);
}

TEST(MixplanBasicEditors, TheUpDownKeepsItsRangeAndRefusesWhatIsNoWholeNumber) {
  struct Row {
    const char* what;
    Bo_ns::ttyp* type;
    const wchar_t* options;
    std::int64_t minimum, maximum;
    const char* typed;
    std::int32_t written;  // the stored value after Enter (it starts at 0... or the minimum)
    const char* shown;
    bool stillModified;
  };
  // Limits come from the options when given, otherwise from the property's type: 0 to 255 for
  // unsigned 8-bit, -32768 to 32767 for signed 16-bit. A whole number outside them is moved to the
  // nearer limit, so 300 writes 255 and -40000 writes -32768. "12,5" is no whole number: it is not
  // rounded, the stored 0 stays, and the text remains for correction.
  const Row rows[] = {
      {"100 to 200, 250 writes 200", &Bo_ns::ttypInt32, L"$UDMin:100;$UDMax:200", 100, 200, "250", 200, "200", false},
      {"a comma writes nothing and stays marked", &Bo_ns::ttypInt32, L"$UDMin:0;$UDMax:200", 0, 200, "12,5", 0, "12,5", true},
      {"unsigned 8-bit without limits: its type's range", &Bo_ns::ttypUInt8, L"", 0, 255, "300", 255, "255", false},
      {"signed 16-bit", &Bo_ns::ttypInt16, L"", -32768, 32767, "-40000", -32768, "-32768", false},
      {"2147483642 is a value like any other", &Bo_ns::ttypInt32, L"", -2147483648LL, 2147483647LL, "2147483642",
       2147483642, "2147483642", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TTypedObject object(1, L"Value", row.type);
    TEditorBench bench(L"UpDown", row.options, {&object});
    auto* editor = bench.As<TQRBEdit_UpDown>();
    ASSERT_NE(editor, nullptr);
    // Compared as 64-bit values, so the limits of the 32-bit types fit without wrapping.
    EXPECT_EQ(editor->GetMinimum(), row.minimum);
    EXPECT_EQ(editor->GetMaximum(), row.maximum);
    TQRBEditField* field = editor->GetEdit();
    field->setFocus();
    // The first key replaces whatever the field shows at the start. That matters in the first row,
    // where the stored 0 lies below the minimum of 100.
    field->selectAll();
    // The minus sign and the comma have to get through while typing. Range and form are judged at
    // Enter, since half-typed numbers may lie outside the range: the "2" of "250" is below 100.
    QTest::keyClicks(field, row.typed);
    EXPECT_EQ(GetControlColor(field), kEdColorTyped);
    QTest::keyClick(field, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyInt32(L"Value"), row.written);
    EXPECT_EQ(field->text(), QString::fromLatin1(row.shown));
    EXPECT_EQ(editor->IsModified(), row.stillModified);
    EXPECT_EQ(GetControlColor(field), row.stillModified ? kEdColorTyped : kEdColorWindow);
  }
}

TEST(MixplanBasicEditors, TheUpDownSwallowsLettersStepsWithinItsRangeAndPlacesItsUnits) {
  TTypedObject object(1, L"Value", &Bo_ns::ttypInt32);
  object.SetPropertyInt32(L"Value", 199);
  TEditorBench bench(L"UpDown", L"$UDMin:100;$UDMax:200;$Units:dB", {&object});
  auto* editor = bench.As<TQRBEdit_UpDown>();
  TQRBEditField* field = editor->GetEdit();
  field->setFocus();
  QTest::keyClick(field, 'a');
  EXPECT_EQ(field->text(), QStringLiteral("199"));
  EXPECT_FALSE(editor->IsModified()) << "a letter does not mark the field";
  // The arrow is found by its object name, so renaming that button breaks the test, not the
  // editor.
  auto* up = editor->GetUpDown()->findChild<QToolButton*>(QStringLiteral("UpDownUp"));
  ASSERT_NE(up, nullptr);
  // A step writes at once, without Enter: 199 becomes 200. The next click stays at the maximum of
  // 200 and does not wrap to 100.
  up->click();
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyInt32(L"Value"), 200);
  up->click();
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyInt32(L"Value"), 200) << "the maximum holds";
  EXPECT_EQ(field->text(), QStringLiteral("200"));
  QLabel* units = editor->GetUnitsLabel();
  EXPECT_EQ(units->text(), QStringLiteral("dB"));
  QWidget* arrows = editor->GetUpDown();
  // The units follow the arrows with a gap of 3 pixels. The position is taken from the arrows'
  // real geometry, so it holds for other widths of the field.
  EXPECT_EQ(units->x(), arrows->x() + arrows->width() + 3) << "after an update";
  // An empty selection shows "<empty>" in the caption, the number stays.
  editor->DoUpdateEmpty();
  // The marker goes into the caption because the number field could not hold it as a number. The
  // field keeps its last text, so a shown number does not prove that an object is selected.
  EXPECT_EQ(editor->GetLabel()->text(), QStringLiteral("<empty>"));
  EXPECT_EQ(field->text(), QStringLiteral("200"));
}

TEST(MixplanBasicEditors, TheUpDownTakesDigitsTypedIntoAFieldEmptiedByBackspaceOrSelectedByCtrlA) {
  struct Row {
    const char* what;
    bool selectAll;
  };
  // Both rows end in the same state, a field whose old text "123" no longer counts, but reach it
  // by different keys. A key filter that judges the old text, or refuses an empty one, would block
  // the digits that follow.
  for (const Row& row : {Row{"Backspace empties it", false}, Row{"Ctrl+A selects it", true}}) {
    SCOPED_TRACE(row.what);
    TTypedObject object(1, L"Value", &Bo_ns::ttypInt32);
    object.SetPropertyInt32(L"Value", 123);
    TEditorBench bench(L"UpDown", L"$UDMin:0;$UDMax:200", {&object});
    auto* editor = bench.As<TQRBEdit_UpDown>();
    ASSERT_NE(editor, nullptr);
    TQRBEditField* field = editor->GetEdit();
    field->setFocus();
    // Moves the cursor to the end and drops any selection, so each Backspace removes one digit and
    // three of them empty "123".
    field->end(false);
    if (row.selectAll) {
      // The shortcut has to pass the filter that swallows plain letters; if it were treated as a
      // typed 'a', nothing would be selected.
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      EXPECT_EQ(field->selectedText(), QStringLiteral("123"));
    } else {
      for (int i = 0; i < 3; ++i) QTest::keyClick(field, Qt::Key_Backspace);
      EXPECT_EQ(field->text(), QString());
    }
    QTest::keyClicks(field, "42");
    EXPECT_EQ(field->text(), QStringLiteral("42"));
    QTest::keyClick(field, Qt::Key_Return);
    QrbTest::Pump();
    // 42 lies within 0 to 200 and is stored unchanged. 12342 or 42123, the result of digits added
    // to the old text, would be moved to 200.
    EXPECT_EQ(object.GetPropertyInt32(L"Value"), 42);
    EXPECT_FALSE(editor->IsModified());
  }
}

// A provider whose item source hands out a given number of objects.
class TCountingProvider : public QrbTest::TFixtureProvider {
 public:
  // Lists the first count objects with their index and caption. The list receives bare pointers,
  // and the provider keeps ownership through its unique_ptrs, so it has to outlive a combo box
  // filled from it.
  void ListItems(Bo_ns::IQRBClass*, Bo_ns::IItemIDRefBase*, const Platform::Guid&, Bo_ns::TObjectsList& list) override {
    for (int i = 0; i < count; ++i)
      list.Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(objects[static_cast<std::size_t>(i)].get()), i,
                                  captions[static_cast<std::size_t>(i)].c_str()));
  }
  // Must not exceed the length of captions or objects, which are parallel and read by the same
  // index without a check.
  int count = 0;
  std::vector<std::wstring> captions;
  std::vector<std::unique_ptr<QrbTest::TNamedXMLObject>> objects;
};

TEST(MixplanBasicEditors, FewerItemsKeepTheLinesInPlaceAndTheListIsAsWideAsItsWidestLine) {
  RegisterAllEditors();
  TCountingProvider provider;
  for (int i = 0; i < 30; ++i) {
    provider.captions.push_back(i == 7 ? L"A rather long caption of a palette that is wide" : L"P" + std::to_wstring(i));
    provider.objects.push_back(std::make_unique<QrbTest::TNamedXMLObject>(static_cast<std::uint32_t>(i + 1), L"ITEM", std::vector<std::wstring>{}));
  }
  QComboBox box;
  box.resize(150, 22);
  // With 30 lines and 10 visible the list scrolls, which adds the scroll bar to the expected
  // width. The later three lines fit without one.
  box.setMaxVisibleItems(10);
  TComboBoxItems items(&box);
  provider.count = 30;
  FillGC_Items(items, nullptr, &provider, Platform::Guid::Null(), nullptr);
  ASSERT_EQ(box.count(), 30);
  const QFontMetrics metrics(box.font());
  const int widest = metrics.horizontalAdvance(QString::fromStdWString(provider.captions[7]));
  AdjustComboDropDownWidth(&box);
  const int scrollBar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box);
  EXPECT_EQ(GetComboDropDownWidth(&box), std::max(widest, 150) + scrollBar + 5);
  // A private mark on the third line, under a role of the test's own. Clearing and rebuilding the
  // list would lose it, so finding 99 after the second filling shows that the line was reused.
  box.setItemData(2, 99, Qt::UserRole + 5);
  provider.count = 3;
  FillGC_Items(items, nullptr, &provider, Platform::Guid::Null(), nullptr);
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemData(2, Qt::UserRole + 5).toInt(), 99) << "the third line is the one it was";
  // The pointer is converted to IQRBClass just as ListItems does it. Under multiple inheritance
  // the address of a base can differ from that of the object, so both sides need the same
  // conversion.
  EXPECT_EQ(ComboObjectAt(&box, 1), static_cast<Bo_ns::IQRBClass*>(provider.objects[1].get()));
  // A short list without scrolling is never narrower than the box.
  AdjustComboDropDownWidth(&box);
  // "P0" to "P2" are narrower than the box, so its 150 pixels count, plus the margin of 5 and no
  // scroll bar: 155. The wide value from the first filling must not linger.
  EXPECT_EQ(GetComboDropDownWidth(&box), 150 + 5);
}

}  // namespace
