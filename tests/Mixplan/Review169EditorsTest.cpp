// The bit-field, time text, knob and radio editors on the real classes: the registry's rows,
// the time formats shown and read, the countdown, the knob's size, range and texts, the radio
// buttons of one property and the bit field's whole-value writes; then in the running program
// over the sample project, a level detect's mode chosen and undone and a pot control's knob
// turned by the keys and undone, saved and reopened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "EditorFixtures.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/PotControlFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditBitfield.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditPot.h"
#include "Mixplan/QRBEditRadio.h"
#include "Mixplan/QRBEditTimeStr.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Guid.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBUtil/IQRBApp.h"
#include "support/LogCapture.h"

using namespace Qrbobjedit;

namespace review169 {

// The data layer and the control and parameter types are registered before the editors that work
// on them. This runs again for every test object and bench in the process, so the calls must bear
// being repeated.
void RegisterReview169Editors() {
  Bo_ns::InitQRBData();
  Qrb_ctrls::RegisterControlTypes();
  RegisterModelParamTypes();
  RegisterBasicEditors();
  RegisterProjectEditors();
}

// A base class whose constructor does the registering. Bases are built in the order of the class's
// base list, so standing first there makes it run before the model object's own constructor. The
// order in the initializer list would not change that.
struct TReview169Registered {
  TReview169Registered() { RegisterReview169Editors(); }
};

// A model object with one property "Value" of the given type and presentation.
class TReview169Object : private TReview169Registered, public Mpd_ns::TMPXMLObject {
 public:
  // The type is dereferenced and must not be null. Two objects shown in one list get different
  // ids.
  explicit TReview169Object(const Bo_ns::ttyp* type, const Bo_ns::tpres& presentation = Bo_ns::tpresPlain,
                            std::uint32_t id = 1)
      : TReview169Registered(), TMPXMLObject(nullptr, id, 0, 0, L"REVIEW169_EDITOR") {
    Bo_ns::TQRBPropertyInfoTypesEx description(L"Value", *type, Bo_ns::tstorValue, Bo_ns::taccReadWrite,
                                               presentation);
    AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
};

// Counts the controller's actions and keeps the value texts of its set-property actions.
class TReview169Controller : public QrbTest::TListController {
 public:
  // The action is recorded before it is passed on, so it counts even when the base class refuses
  // it. Action 58 sets a property, and its value text is kept for the tests that compare what an
  // undo step would say.
  bool ExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override {
    actions.push_back(actionID);
    if (actionID == 58 && parameters) valueTexts.push_back(parameters->GetParamStr(L"PropertyValueStr"));
    return TListController::ExecuteAction(actionID, parameters);
  }
  // Counts over the controller's whole life, so a test with two writes expects 1 and then 2.
  long Count(std::uint32_t id) const { return std::count(actions.begin(), actions.end(), id); }
  std::vector<std::uint32_t> actions;
  std::vector<std::wstring> valueTexts;
};

// Editors of one alias over the controller's objects, each with its bound name, label and
// the definition's "Options".
struct TReview169Bench {
  // The bench keeps the controller that lists the objects, so a test declares its objects before
  // the bench and they outlive it. The surface is shown first because the editors get real key and
  // mouse events. Without selectAll just the first object is selected.
  TReview169Bench(std::vector<Mpd_ns::TMPXMLObject*> objects, bool selectAll = false) {
    RegisterReview169Editors();
    surface.resize(700, 300);
    surface.show();
    controller.Show(objects);
    if (selectAll) controller.SelectAll();
    else controller.SelectByIndex(0);
  }
  // The editors were given plain pointers to their definitions, so they go first. The controller
  // and the surface, which they also use, are members declared earlier and are destroyed after
  // this body.
  ~TReview169Bench() {
    editors.clear();
    definitions.clear();
  }
  // Returns null when no editor is made for the alias. The definition and the label are set before
  // the editor becomes active, so that its controls are built with the options already known. The
  // definitions are held by pointer, so their addresses stay the same while the vector grows. The
  // returned editor belongs to the bench.
  TQRBEditorBase* Add(const wchar_t* alias, const std::wstring& bound, const std::wstring& label,
                      const std::wstring& options) {
    definitions.push_back(std::make_unique<Hwinfo_ns::TXMLGUIControlDef>(nullptr));
    definitions.back()->SetPropertyText(L"Options", options);
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(alias, nullptr, &surface, &controller, bound));
    if (!editor) return nullptr;
    editor->SetDefinition(definitions.back().get());
    if (!label.empty()) editor->SetLabel(label);
    editor->SetActive(true);
    QrbTest::Pump();
    editors.push_back(std::move(editor));
    return editors.back().get();
  }
  QWidget surface;
  TReview169Controller controller;
  std::vector<std::unique_ptr<Hwinfo_ns::TXMLGUIControlDef>> definitions;
  std::vector<std::unique_ptr<TQRBEditorBase>> editors;
};

// ---- The registry ----

TEST(Review169Editors, TheFactoryMakesTheFiveEditorsByAliasUnderTheirGuidsAndTypeNames) {
  RegisterReview169Editors();
  // The aliases are written in mixed case here, as in "timestr" and "POTENTIOMETER", while other
  // tests say "TimeStr" and "Potentiometer": the factory must find them whatever their case.
  struct Row {
    const wchar_t* alias;
    const wchar_t* guid;
    const wchar_t* typeName;
    const wchar_t* docName;
    const wchar_t* docText;  // null: not compared
    std::function<bool(TQRBEditorBase*)> isClass;
  };
  const Row rows[] = {
      {L"CheckBoxMulti", L"{247E6EA1-BA99-4573-953E-3650D83C6614}", L"ED_CheckBoxMulti", L"CheckBoxMulti",
       L"Mit dem Typ der Property in data wird die Anzahl der zu verwendeten Bits definiert. Der Wert eines Bits "
       L"kann mit der entprechenden CheckBox ge\u00e4ndert werden.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_Bitfield*>(e) != nullptr; }},
      {L"timestr", L"{31C82DC8-FCA2-46D8-A0A9-A2633A082B07}", L"ED_TimeStr", L"TimeStr",
       L"Ist ein Textfeld das eine Zeitangabe als String entgegennimmt und Sekunden umwandelt.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_TimeStr*>(e) != nullptr; }},
      {L"POTENTIOMETER", L"{37F4CC23-DE3F-426F-B4E4-098B87E20F73}", L"ED_Pot", L"Potentiometer",
       L"Description of Potentiometer",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_Pot*>(e) != nullptr; }},
      {L"RadioButton", L"{F800CC1E-020D-422E-990B-DA3CC43D32CD}", L"ED_RadioButton", L"RadioButton",
       L"Ist ein RadioButton.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_RadioButton*>(e) != nullptr; }},
      {L"radiogroup", L"{C954654C-DD80-449E-8AAD-D67848FDAB66}", L"ED_RadioGroup", L"RadioGroup",
       L"Ist eine Gruppe von RadioButtons in der immer nur einer ausgew\u00e4hlt werden kann.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_RadioGroup*>(e) != nullptr; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.alias));
    // The entry is looked up by its GUID and the editor below is made by its alias. Comparing the
    // editor's own entry with this one proves that both ways lead to the same registration.
    TFactoryInfo* entry = GetEditorFactoryInfo(Platform::Guid::FromString(row.guid));
    ASSERT_FALSE(IsNullFactoryInfo(entry));
    EXPECT_EQ(entry->typeName, row.typeName);
    ASSERT_NE(entry->describe, nullptr);
    const TQRBClassDocInfo* doc = entry->describe();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->name, row.docName);
    EXPECT_EQ(doc->description, row.docText);
    // Asserted, since the lines below index up to child 5.
    ASSERT_EQ(doc->childCount, 6);
    EXPECT_EQ(doc->children[0].name, L"data");
    EXPECT_EQ(doc->children[1].name, L"options");
    EXPECT_EQ(doc->children[2].name, L"enabled");
    EXPECT_EQ(doc->children[5].name, L"margins");
    // An editor must be constructible without owner, parent or controller, as long as it is not
    // made active.
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(row.alias, nullptr, nullptr, nullptr, L"Value"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(row.isClass(editor.get()));
    EXPECT_EQ(editor->GetFactoryInfo(), entry);
  }
  // The knob's options in their order, and the radio group's two.
  const TQRBClassDocInfo& pot = GetEditorFactoryInfo(Platform::Guid::FromString(
                                    L"{37F4CC23-DE3F-426F-B4E4-098B87E20F73}"))->describe()->children[1];
  ASSERT_EQ(pot.childCount, 5);
  EXPECT_EQ(pot.children[1].name, L"PotMin");
  EXPECT_EQ(pot.children[4].name, L"MinStr");
  const TQRBClassDocInfo& group = GetEditorFactoryInfo(Platform::Guid::FromString(
                                      L"{C954654C-DD80-449E-8AAD-D67848FDAB66}"))->describe()->children[1];
  ASSERT_EQ(group.childCount, 2);
  EXPECT_EQ(group.children[0].name, L"Columns");
  EXPECT_EQ(group.children[1].description, L"Breite in Pixel. 0 = Auto (Default)");
}

// ---- Time text ----

TEST(Review169Editors, TheTimeTextShowsTheFieldsOfItsFormatAndWritesWhatItReadsHeldInTheLimits) {
  // One row is one stored value, what the editor shows for it and, if something is typed, what
  // Enter stores. The sign and the check box belong to what is shown, and the written value takes
  // its sign from them.
  struct Row {
    const char* what;
    const Bo_ns::ttyp* type;
    const wchar_t* options;
    std::int32_t stored;
    const wchar_t* shown;
    bool countdown;
    const wchar_t* sign;
    const char* typed;       // null: nothing typed; "" the text emptied
    std::int32_t written;    // the stored value after Enter
    long writes;             // set-property actions the Enter ran
    const wchar_t* afterTyping;  // the edit before Enter; null: not compared
  };
  // Format 1 counts seconds: 3725 is 1 h, 2 min and 5 s, and the typed "1:30" fills the fields
  // from the left, so it is 1 h 30 min or 5400. Format 2 counts milliseconds, and its last field
  // is a plain number: "00:00:01.5" is 1000 + 5, not one and a half seconds. "1:75:00" is 3600 +
  // 4500 = 8100. In the last row 2147483648 s are 596523 h, 14 min and 8 s, a magnitude that no
  // longer fits a signed 32-bit number.
  const Row rows[] = {
      {"format 1 of 3725", &Bo_ns::ttypInt32, L"$Format:1", 3725, L"1:02:05", false, L"", "1:30", 5400, 1, nullptr},
      {"format 1 of -3725: the same text, counting down; the typed time keeps the sign", &Bo_ns::ttypInt32,
       L"$Format:1", -3725, L"1:02:05", true, L"[minus]", "1:30", -5400, 1, nullptr},
      {"format 2: the last field counts milliseconds", &Bo_ns::ttypInt32, L"$Format:2", 0, L"00:00:00.0000", false,
       L"", "00:00:01.5", 1005, 1, nullptr},
      {"format 2 of 3723004", &Bo_ns::ttypInt32, L"$Format:2", 3723004, L"01:02:03.0004", false, L"", nullptr,
       3723004, 0, nullptr},
      {"format 0 reads six of seven digits", &Bo_ns::ttypInt32, L"", 42, L"000042", false, L"", "1234567", 123456, 1,
       nullptr},
      {"the minus key is swallowed", &Bo_ns::ttypInt32, L"$Format:1", 0, L"0:00:00", false, L"", "-1:30", 5400, 1,
       L"1:30"},
      {"minutes beyond 59 are read as they are", &Bo_ns::ttypInt32, L"$Format:1", 0, L"0:00:00", false, L"",
       "1:75:00", 8100, 1, nullptr},
      {"held at MaxValue", &Bo_ns::ttypInt32, L"$Format:1;$MaxValue:3600", 0, L"0:00:00", false, L"", "2:00:00", 3600,
       1, nullptr},
      {"a countdown held at MinValue", &Bo_ns::ttypInt32, L"$Format:1;$MinValue:-10", -5, L"0:00:05", true,
       L"[minus]", "0:01:00", -10, 1, nullptr},
      {"an emptied text writes nothing", &Bo_ns::ttypInt32, L"$Format:1", 90, L"0:01:30", false, L"", "", 90, 0,
       nullptr},
      {"letters are no field", &Bo_ns::ttypInt32, L"$Format:1", 90, L"0:01:30", false, L"", "abc", 90, 0, nullptr},
      {"a Format above 2 counts as 0", &Bo_ns::ttypInt32, L"$Format:7", 42, L"000042", false, L"", "12", 12, 1,
       nullptr},
      {"another type shows 0", &Bo_ns::ttypUInt8, L"$Format:1", 7, L"0:00:00", false, L"", nullptr, 7, 0, nullptr},
      {"the lowest value counts down from its magnitude", &Bo_ns::ttypInt32, L"$Format:1", -2147483647 - 1,
       L"596523:14:08", true, L"[minus]", nullptr, -2147483647 - 1, 0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TReview169Object object(row.type);
    object.SetPropertyInt32(L"Value", row.stored);
    // A new object and bench for each row, so the count of writes starts at 0.
    TReview169Bench bench({&object});
    auto* editor = dynamic_cast<TQRBEdit_TimeStr*>(bench.Add(L"TimeStr", L"Value", L"Duration", row.options));
    ASSERT_NE(editor, nullptr);
    TQRBEditField* edit = editor->GetEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(editor->GetCountdown(), nullptr);
    ASSERT_NE(editor->GetSignLabel(), nullptr);
    EXPECT_EQ(edit->text().toStdWString(), std::wstring(row.shown));
    EXPECT_EQ(editor->GetCountdown()->isChecked(), row.countdown);
    EXPECT_EQ(editor->GetSignLabel()->text().toStdWString(), std::wstring(row.sign));
    // Rows without typed text end here, so their last columns are not checked.
    if (!row.typed) continue;
    edit->setFocus();
    // With the whole text selected, the first key replaces it. An empty typed text has no key to
    // do that, so Backspace deletes the selection instead.
    edit->selectAll();
    if (*row.typed) QTest::keyClicks(edit, row.typed);
    else QTest::keyClick(edit, Qt::Key_Backspace);
    if (row.afterTyping) { EXPECT_EQ(edit->text().toStdWString(), std::wstring(row.afterTyping)); }
    // Enter is what commits the text. The limits apply to the signed value: one minute typed into
    // a countdown is -60 and is held at the MinValue of -10.
    QTest::keyClick(edit, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyInt32(L"Value"), row.written);
    EXPECT_EQ(bench.controller.Count(58), row.writes);
    // The editor counts as unmodified after Enter even where the text could not be read and
    // nothing was written.
    EXPECT_FALSE(editor->IsModified());
  }
}

TEST(Review169Editors, TheCountdownBoxNegatesTheShownDurationAndTheControlsSitWhereTheyBelong) {
  TReview169Object object(&Bo_ns::ttypInt32);
  object.SetPropertyInt32(L"Value", 600);
  TReview169Bench bench({&object});
  auto* editor = dynamic_cast<TQRBEdit_TimeStr*>(bench.Add(L"TimeStr", L"Value", L"Preset", L"$Format:1"));
  ASSERT_NE(editor, nullptr);
  TQRBEditField* edit = editor->GetEdit();
  QCheckBox* countdown = editor->GetCountdown();
  ASSERT_TRUE(edit && countdown && editor->GetContainer() && editor->GetSignLabel());
  EXPECT_EQ(edit->text(), QStringLiteral("0:10:00"));
  EXPECT_EQ(countdown->text(), QStringLiteral("Countdown"));
  // The panel is 380 wide, grown so that it holds the whole "Countdown" box, which
  // starts at 305 and is 100 wide: the box is not cut.
  EXPECT_GE(editor->GetContainer()->width(), 380);
  EXPECT_EQ(editor->GetContainer()->width(), countdown->x() + countdown->width());
  EXPECT_EQ(editor->GetContainer()->height(), 30);
  // The edit starts at 150 and is 150 wide, and with a gap of 5 the box starts at 305. The sign
  // stands at 108, left of the edit.
  EXPECT_EQ(edit->x(), 150);
  EXPECT_EQ(edit->width(), 150);
  EXPECT_EQ(editor->GetSignLabel()->x(), 108);
  EXPECT_EQ(countdown->x(), edit->x() + edit->width() + 5);

  // The click alone writes: the shown 600 is stored as -600 without Enter in the edit.
  QTest::mouseClick(countdown, Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyInt32(L"Value"), -600);
  EXPECT_EQ(bench.controller.Count(58), 1);
  // Update reads the stored -600 again. The text must show the same magnitude as before, with the
  // sign moved into the label and the check box.
  editor->Update();
  QrbTest::Pump();
  EXPECT_EQ(edit->text(), QStringLiteral("0:10:00"));
  EXPECT_TRUE(countdown->isChecked());
  EXPECT_EQ(editor->GetSignLabel()->text(), QStringLiteral("[minus]"));
  QTest::mouseClick(countdown, Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyInt32(L"Value"), 600);
  EXPECT_EQ(bench.controller.Count(58), 2);

  // "Width" sets the edit's width and the box follows it.
  TReview169Bench wide({&object});
  auto* wider = dynamic_cast<TQRBEdit_TimeStr*>(wide.Add(L"TimeStr", L"Value", L"Preset", L"$Format:1;$Width:200"));
  ASSERT_NE(wider, nullptr);
  EXPECT_EQ(wider->GetEdit()->width(), 200);
  EXPECT_EQ(wider->GetFormatIndex(), 1u);
}

// ---- Knob ----

TEST(Review169Editors, TheKnobTakesItsSizeAndRangeFromTheOptionsOrTheType) {
  // The expected places and sizes follow from potSize, the range from the options or else from the
  // property's type.
  struct Row {
    const char* what;
    const Bo_ns::ttyp* type;
    const wchar_t* options;
    std::int32_t stored;
    std::int32_t potSize, scalaSize, potY, height;
    std::int32_t minimum, maximum, position;
  };
  // A Size that is missing, 0 or negative counts as 20. In these rows the scale is 1.2 times the
  // knob, its top 1.3 times and the height 2.5 times: Size 40 gives 48, 52 and 100. Without PotMin
  // and PotMax the range is that of the type, so signed 8-bit runs from -128 to 127.
  const Row rows[] = {
      {"Size 0 on unsigned 8-bit", &Bo_ns::ttypUInt8, L"$Size:0", 7, 20, 24, 26, 50, 0, 255, 7},
      {"no Size on signed 8-bit", &Bo_ns::ttypInt8, L"", -3, 20, 24, 26, 50, -128, 127, -3},
      {"Size -5 on unsigned 16-bit", &Bo_ns::ttypUInt16, L"$Size:-5", 1000, 20, 24, 26, 50, 0, 65535, 1000},
      {"Size 40 with PotMin and PotMax", &Bo_ns::ttypInt32, L"$Size:40;$PotMin:-10;$PotMax:10", 4, 40, 48, 52, 100,
       -10, 10, 4},
      {"signed 16-bit", &Bo_ns::ttypInt16, L"$Size:30", -300, 30, 36, 39, 75, -32768, 32767, -300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TReview169Object object(row.type);
    object.SetPropertyInt32(L"Value", row.stored);
    TReview169Bench bench({&object});
    auto* editor = dynamic_cast<TQRBEdit_Pot*>(bench.Add(L"Potentiometer", L"Value", L"Level", row.options));
    ASSERT_NE(editor, nullptr);
    Qrbpotctrl::TQRBPotCtrl* knob = editor->GetKnob();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetPotSize(), row.potSize);
    EXPECT_EQ(knob->GetScalaSize(), row.scalaSize);
    EXPECT_EQ(knob->GetPotX(), 100);
    EXPECT_EQ(knob->GetPotY(), row.potY);
    EXPECT_EQ(knob->x(), 0);
    EXPECT_EQ(knob->y(), 5);
    EXPECT_EQ(knob->width(), 300);
    EXPECT_EQ(knob->height(), row.height);
    // The panel is higher than the knob by the 5 pixels that the knob stands below its top.
    EXPECT_EQ(editor->GetPanel()->height(), row.height + 5);
    EXPECT_EQ(knob->GetMin(), row.minimum);
    EXPECT_EQ(knob->GetMax(), row.maximum);
    EXPECT_EQ(knob->GetPosition(), row.position);
    EXPECT_EQ(knob->GetCaption(), L"Level");
    // Setting the range and the position while the editor fills must not count as a turn by the
    // user, or opening a page would already make undo steps.
    EXPECT_EQ(bench.controller.Count(58), 0) << "showing writes nothing";
  }
}

TEST(Review169Editors, TheKnobsTextComesFromThePresentationOrItsOwnAndEachKeyTurnWritesOnce) {
  // The plain presentation: the knob's own text, its MinStr at the minimum.
  TReview169Object plain(&Bo_ns::ttypUInt8);
  plain.SetPropertyInt32(L"Value", 0);
  TReview169Bench bench({&plain});
  auto* editor = dynamic_cast<TQRBEdit_Pot*>(
      bench.Add(L"Potentiometer", L"Value", L"Gain", L"$PotMin:0;$PotMax:20;$Units:dB;$MinStr:Off"));
  ASSERT_NE(editor, nullptr);
  Qrbpotctrl::TQRBPotCtrl* knob = editor->GetKnob();
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->GetUnits(), L"dB");
  EXPECT_EQ(knob->GetMinStr(), L"Off");
  // The position 0 is the minimum of the range, so MinStr stands in place of a number with its
  // unit.
  EXPECT_EQ(knob->ValueText(), L"Off");
  // Turned by the keys: one write per step.
  knob->setFocus();
  QTest::keyClick(knob, Qt::Key_Up);
  QrbTest::Pump();
  EXPECT_EQ(plain.GetPropertyInt32(L"Value"), 1);
  EXPECT_EQ(bench.controller.Count(58), 1);
  // A second key must give a second write. Turns are not gathered into one.
  QTest::keyClick(knob, Qt::Key_Up);
  QrbTest::Pump();
  EXPECT_EQ(plain.GetPropertyInt32(L"Value"), 2);
  EXPECT_EQ(bench.controller.Count(58), 2);
  // A knob of its own with the same settings says what the knob's own text is.
  Qrbpotctrl::TQRBPotCtrl own;
  // The text at position 2 is compared with that of a separate knob and is not spelled out, so
  // this test holds no format of its own. The control needs no parent or window for that.
  own.SetMin(0);
  own.SetMax(20);
  own.SetPosition(2);
  own.SetUnits(L"dB");
  own.SetMinStr(L"Off");
  EXPECT_EQ(knob->ValueText(), own.ValueText());
  // Home goes from 2 to the minimum in one move, which brings the text back to "Off".
  QTest::keyClick(knob, Qt::Key_Home);
  QrbTest::Pump();
  EXPECT_EQ(plain.GetPropertyInt32(L"Value"), 0);
  EXPECT_EQ(knob->ValueText(), L"Off");

  // Another presentation gives the text of the knob's position, not of the stored value.
  TReview169Object halves(&Bo_ns::ttypInt32, Mpd_ns::PresHalfDB);
  halves.SetPropertyInt32(L"Value", 7);
  TReview169Bench second({&halves});
  auto* halfEditor = dynamic_cast<TQRBEdit_Pot*>(second.Add(L"Potentiometer", L"Value", L"Trim", L"$PotMin:-20;$PotMax:20"));
  ASSERT_NE(halfEditor, nullptr);
  Qrbpotctrl::TQRBPotCtrl* halfKnob = halfEditor->GetKnob();
  ASSERT_NE(halfKnob, nullptr);
  std::wstring expected;
  // The expected text comes from the presentation itself, with the same object and the number 7.
  ASSERT_TRUE(Mpd_ns::PresHalfDB.FormatValue(halves.AsPM(), Bo_ns::TQRBPropertyData(std::int32_t{7}), expected));
  EXPECT_EQ(halfKnob->ValueText(), expected);
  // The position is moved by code, without an Update of the editor. The text must follow to 9 at
  // once.
  halfKnob->SetPosition(9);
  std::wstring nine;
  ASSERT_TRUE(Mpd_ns::PresHalfDB.FormatValue(halves.AsPM(), Bo_ns::TQRBPropertyData(std::int32_t{9}), nine));
  EXPECT_EQ(halfKnob->ValueText(), nine);
  // Without this check a presentation that gave one text for both numbers would pass unnoticed.
  EXPECT_NE(nine, expected);
}

// ---- Radio buttons ----

TEST(Review169Editors, ThreeRadioButtonsOnOnePropertyShowTheStoredOneAndAClickWritesItsNumber) {
  TReview169Object object(&Bo_ns::ttypUInt8);
  object.SetPropertyInt32(L"Value", 1);
  TReview169Bench bench({&object});
  // Three separate editors share the one property. Each is bound as "Value,0" to "Value,2", and
  // the number after the comma is the value its button stands for.
  TQRBEdit_RadioButton* buttons[3] = {};
  const wchar_t* captions[3] = {L"Level", L"Silence", L"Correlation"};
  for (int i = 0; i < 3; ++i) {
    buttons[i] = dynamic_cast<TQRBEdit_RadioButton*>(
        bench.Add(L"RadioButton", L"Value," + std::to_wstring(i), captions[i], L""));
    ASSERT_NE(buttons[i], nullptr);
    ASSERT_NE(buttons[i]->GetButton(), nullptr);
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(buttons[i]->GetButtonValue(), i);
    EXPECT_EQ(buttons[i]->GetPropertyPart(), L"Value");
    EXPECT_EQ(buttons[i]->GetButton()->isChecked(), i == 1);
    // The caption is trimmed because the button puts a space on either side of its label.
    EXPECT_EQ(buttons[i]->GetButton()->text().trimmed().toStdWString(), std::wstring(captions[i]));
    EXPECT_EQ(buttons[i]->GetButton()->x(), 15);
    EXPECT_EQ(buttons[i]->GetButton()->y(), 4);
    EXPECT_EQ(buttons[i]->GetButton()->height(), 22);
  }
  QTest::mouseClick(buttons[2]->GetButton(), Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyInt32(L"Value"), 2);
  EXPECT_EQ(bench.controller.Count(58), 1);
  // Update makes every editor read the property again, so the check below rests on the stored 2
  // and not on what the click did to the buttons.
  for (auto* button : buttons) button->Update();
  QrbTest::Pump();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->GetButton()->isChecked(), i == 2) << i;
  QTest::mouseClick(buttons[0]->GetButton(), Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyInt32(L"Value"), 0);
  EXPECT_EQ(bench.controller.Count(58), 2);
}

TEST(Review169Editors, ARadioButtonStandsForZeroWithoutANumberAndComparesUnsigned32Bit) {
  // A row is one binding with one stored value. Rows whose button is off are also clicked.
  struct Row {
    const char* what;
    const Bo_ns::ttyp* type;
    const wchar_t* bound;
    const wchar_t* label;
    const wchar_t* options;
    std::int32_t stored;
    std::int32_t value;
    bool on;
    const wchar_t* caption;
    std::int32_t minimumWidth;  // "LabelSize"; 0 none
  };
  // A binding without a readable number after the comma stands for 0. The number -1 becomes
  // 0xFFFFFFFF when both sides are compared as unsigned 32-bit values, so it matches a stored word
  // of all ones.
  const Row rows[] = {
      {"no comma", &Bo_ns::ttypUInt8, L"Value", L"Off", L"", 0, 0, true, L" Off ", 0},
      {"not a number", &Bo_ns::ttypUInt8, L"Value,abc", L"Off", L"", 3, 0, false, L" Off ", 0},
      {"-1 against unsigned 32-bit all ones", &Bo_ns::ttypUInt32, L"Value,-1", L"All", L"", -1, -1, true, L" All ",
       0},
      {"an empty label", &Bo_ns::ttypInt32, L"Value,5", L"", L"", 5, 5, true, L" No name ", 0},
      {"LabelSize widens it", &Bo_ns::ttypInt32, L"Value,5", L"X", L"$LabelSize:220", 4, 5, false, L" X ", 220},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TReview169Object object(row.type);
    object.SetPropertyInt32(L"Value", row.stored);
    // The unsigned type is stored again through its own setter. The assertion that follows makes
    // sure that the wanted bits are really there before the button is judged by them.
    if (row.type == &Bo_ns::ttypUInt32) object.SetPropertyUInt32(L"Value", static_cast<std::uint32_t>(row.stored));
    ASSERT_EQ(object.GetPropertyUInt32(L"Value"), static_cast<std::uint32_t>(row.stored));
    TReview169Bench bench({&object});
    auto* editor = dynamic_cast<TQRBEdit_RadioButton*>(bench.Add(L"RadioButton", row.bound, row.label, row.options));
    ASSERT_NE(editor, nullptr);
    QRadioButton* button = editor->GetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(editor->GetButtonValue(), row.value);
    EXPECT_EQ(button->isChecked(), row.on);
    EXPECT_EQ(button->text().toStdWString(), std::wstring(row.caption));
    // The least width is that of the caption plus 4 pixels. LabelSize 220 is more than the short "
    // X " needs and is then the exact width.
    const int natural = button->fontMetrics().horizontalAdvance(button->text()) + 4;
    EXPECT_GE(button->width(), natural);
    if (row.minimumWidth) { EXPECT_EQ(button->width(), row.minimumWidth); }
    if (!row.on) {
      // On the caption: a click beside it, inside a widened button, is Qt's radio button's miss.
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
      QrbTest::Pump();
      // The click stores the button's number: "Value,abc" turns 3 into 0, and "Value,5" turns 4
      // into 5.
      EXPECT_EQ(object.GetPropertyUInt32(L"Value"), static_cast<std::uint32_t>(row.value));
      EXPECT_EQ(bench.controller.Count(58), 1);
    }
  }
}

// ---- Bit field over numbers ----

TEST(Review169Editors, TheBitFieldPlacesItsControlAndWritesTheChangedBitWithItsText) {
  // The bit is switched to the state in "on", and "written" is the whole value the property holds
  // afterwards.
  struct Row {
    const char* what;
    const Bo_ns::ttyp* type;
    const wchar_t* label;
    const wchar_t* options;
    std::int32_t stored;
    std::int32_t bit;
    bool on;
    std::int32_t written;
    std::int32_t labelWidth;
    std::int32_t left;  // label left 15 + label width
  };
  // One bit changes and the others stay: 0x01 with bit 3 is 0x09, 0x8001 without bit 15 is 0x0001,
  // and -1 without bit 0 is -2. Bit 31 alone reads as a negative number through the signed getter,
  // hence the cast. A negative LabelSize counts as the usual 150, so the control starts at 15 +
  // 150 = 165.
  const Row rows[] = {
      {"bit 3 of unsigned 8-bit 0x01", &Bo_ns::ttypUInt8, L"Flags", L"", 0x01, 3, true, 0x09, 150, 165},
      {"LabelSize -5 is 150", &Bo_ns::ttypUInt16, L"Flags", L"$LabelSize:-5", 0x8001, 15, false, 0x0001, 150, 165},
      {"LabelSize 80", &Bo_ns::ttypUInt32, L"Flags", L"$LabelSize:80", 0, 31, true,
       static_cast<std::int32_t>(0x80000000u), 80, 95},
      {"signed 32-bit -1 loses bit 0", &Bo_ns::ttypInt32, L"Flags", L"", -1, 0, false, -2, 150, 165},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TReview169Object object(row.type);
    object.SetPropertyInt32(L"Value", row.stored);
    TReview169Bench bench({&object});
    auto* editor = dynamic_cast<TQRBEdit_Bitfield*>(bench.Add(L"CheckBoxMulti", L"Value", row.label, row.options));
    ASSERT_NE(editor, nullptr);
    Basecontrol::TQRBBitFieldEdit* control = editor->GetBitField();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(editor->GetValueProperty(), L"Value");
    EXPECT_EQ(editor->GetIDDefinition(), L"");
    EXPECT_EQ(editor->GetLabelWidth(), row.labelWidth);
    EXPECT_EQ(control->GetUsedBits(), 0) << "no item-ID definition, no boxes";
    // Only the bits of the property's own width are compared, so it does not matter how the
    // control's wider value fills the bits above them.
    const std::uint64_t mask = row.type == &Bo_ns::ttypUInt8 ? 0xFFu : row.type == &Bo_ns::ttypUInt16 ? 0xFFFFu : 0xFFFFFFFFu;
    EXPECT_EQ(control->GetDataBits() & mask, static_cast<std::uint64_t>(static_cast<std::uint32_t>(row.stored)) & mask);
    EXPECT_EQ(control->x(), row.left);
    // There is no definition to give the bit a name, so the test sets one. It comes back in the
    // action's value text, as in "Bit = On".
    control->SetBitText(row.bit, L"Bit");
    const std::uint64_t bit = std::uint64_t{1} << row.bit;
    // No boxes exist to be clicked, so the test does both halves of a click by hand. First the
    // control's bits change, then the editor is told which bit it was. The editor reads the new
    // state from the control, so this order is needed.
    control->SetDataBits(row.on ? control->GetDataBits() | bit : control->GetDataBits() & ~bit);
    editor->OnBitChange(row.bit);
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyInt32(L"Value"), row.written);
    ASSERT_EQ(bench.controller.Count(58), 1);
    ASSERT_EQ(bench.controller.valueTexts.size(), 1u);
    EXPECT_EQ(bench.controller.valueTexts[0], std::wstring(L"Bit = ") + (row.on ? L"On" : L"Off"));
  }
  // Without a label the control starts at 0.
  TReview169Object bare(&Bo_ns::ttypUInt8);
  TReview169Bench bench({&bare});
  // The name after the comma is kept as the definition's name even when no boxes come from it.
  // With an empty label there is no room to leave on the left, and the control moves from 165 to
  // 0.
  auto* editor = dynamic_cast<TQRBEdit_Bitfield*>(bench.Add(L"CheckBoxMulti", L"Value,NO_SUCH_IDDEF", L"", L""));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetIDDefinition(), L"NO_SUCH_IDDEF");
  EXPECT_EQ(editor->GetBitField()->x(), 0);
  EXPECT_EQ(editor->GetBitField()->GetUsedBits(), 0);
}

// The values differ on purpose. Writing the control's whole value to both objects would make the
// second one 0x81, while changing bit 7 alone gives 0x04 + 0x80 = 0x84.
TEST(Review169Editors, OverTwoSelectedObjectsABitChangesOnlyThatBitOfEach) {
  TReview169Object first(&Bo_ns::ttypUInt8, Bo_ns::tpresPlain, 1);
  TReview169Object second(&Bo_ns::ttypUInt8, Bo_ns::tpresPlain, 2);
  first.SetPropertyInt32(L"Value", 0x01);
  second.SetPropertyInt32(L"Value", 0x04);
  TReview169Bench bench({&first, &second}, true);
  ASSERT_EQ(bench.controller.GetSelectedCount(), 2u);
  auto* editor = dynamic_cast<TQRBEdit_Bitfield*>(bench.Add(L"CheckBoxMulti", L"Value", L"Flags", L""));
  ASSERT_NE(editor, nullptr);
  Basecontrol::TQRBBitFieldEdit* control = editor->GetBitField();
  control->SetDataBits(control->GetDataBits() | 0x80);
  editor->OnBitChange(7);
  QrbTest::Pump();
  EXPECT_EQ(first.GetPropertyInt32(L"Value"), 0x81);
  EXPECT_EQ(second.GetPropertyInt32(L"Value"), 0x84) << "the second keeps its own bits";
}

// ---- The running program over the sample project ----

Mpd_ns::IBaseDevice* Review169Device() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  Mpd_ns::IMPProject* project = form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Null while there is no device or no logic. The frame below stores the address of this function,
// not the vector it returns.
Bo_ns::IBOBaseVector* Review169Detects() {
  Mpd_ns::IBaseDevice* device = Review169Device();
  return device && device->GetLogic() ? device->GetLogic()->GetLevelDetects() : nullptr;
}

// The same path for the pot controls, with the same signature, so that one frame class can list
// either vector.
Bo_ns::IBOBaseVector* Review169PotControls() {
  Mpd_ns::IBaseDevice* device = Review169Device();
  return device && device->GetLogic() ? device->GetLogic()->GetPotControls() : nullptr;
}

// Null for a null or empty vector. The dynamic_cast accepts null, so the result of the two
// functions above can be passed in unchecked.
Bo_ns::IQRBPropertyManager* Review169First(Bo_ns::IBOBaseVector* vector) {
  auto* objects = dynamic_cast<Mpd_ns::TMPObjectVec*>(vector);
  return objects && objects->Size() ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(objects->GetByIndex(0)) : nullptr;
}

// A frame of this test: a list over one vector of the first device and the editors of a GUI
// frame for its first element.
class TReview169ListFrm : public Mixplan::TBaseFrame {
 public:
  // The members are built in the order of their declaration: the list exists before the editor
  // container is made with its address. Without a running application the container gets no
  // provider, and the host frame joins the layout only if there is one.
  TReview169ListFrm(QWidget* owner, Bo_ns::IBOBaseVector* (*vector)(), const wchar_t* guiDef)
      : TBaseFrame(owner), vector_(vector), list(GetECContainer(), nullptr) {
    auto* layout = new QVBoxLayout(this);
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    editors = std::make_unique<TQRBEditorContainer>(kCtrlTypePropManVec, this, &list,
                                                    app ? app->GetEditorContainerProvider() : nullptr);
    editors->SetGUIDefName(guiDef);
    if (editors->GetHostFrame()) layout->addWidget(editors->GetHostFrame());
  }
  // The container works on the list by its address, so it is destroyed while the list is still
  // whole, and only then is the list's edit mode switched off.
  ~TReview169ListFrm() override {
    editors.reset();
    list.SetEditMode(cmOff);
  }
  // The object passed in is ignored: the frame shows the first element of its own vector. The undo
  // manager and the edit mode are set before the context and the selection, and the editors come
  // last, when there is something to show. The first call activates them, and later calls just
  // tell them that the selection has changed.
  void SelectObject(Bo_ns::IBlockObject*) override {
    Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
    Mpd_ns::IMPProject* project = form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
    list.SetUndoManager(project ? project->GetUndoManager() : nullptr);
    list.SetEditMode(cmEdit);
    // The vector is asked for again at every selection, since opening a file puts another project
    // in place. A null vector gives a null context.
    list.SetContext(vector_() ? vector_()->GetBlockObject() : nullptr, true, nullptr);
    list.SelectByIndex(0);
    if (editors->IsActive()) editors->DataSource_HandleSelect();
    else editors->SetActive(true);
  }

  // A function and not a vector, so no pointer into a closed project is kept.
  Bo_ns::IBOBaseVector* (*vector_)();
  TEditControllerPropManVec list;
  std::unique_ptr<TQRBEditorContainer> editors;
};

// Searches depth first and compares a row before its children, so the first match from the top
// wins. A parent is expanded and the events are run before its rows are counted, for a tree that
// fills its nodes on expanding. Depth 0 to 3 covers four levels below the starting row, and the
// rows of the fourth are compared but not opened. The index is good only until the model changes.
QModelIndex Review169Row(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = Review169Row(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Opens a page as a user does, by a click in the tree. The search starts below the first top row,
// so that row itself is not found. Null means that there is no such row, or that the active frame
// is not one of this test's, which happens if its class was not registered.
TReview169ListFrm* Review169Open(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = Review169Row(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // The row is scrolled into view first: the click goes to its rectangle in the viewport, which
  // must lie inside the visible part.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<TReview169ListFrm*>(form.GetActiveFrame());
}

// The vector is saved for undo before the new element goes in, both between BeginEdit and EndEdit,
// so the insertion is one step under the given caption. It needs a running form with an active
// project and a vector that is not null.
void Review169Insert(Bo_ns::IBOBaseVector* vector, const wchar_t* caption) {
  Bo_ns::IUndoManager* undo = Mixplan::GetMPMainForm()->App()->GetProjManager()->GetActiveProject()->GetUndoManager();
  undo->BeginEdit();
  undo->SaveObject(vector->GetBlockObject(), L"Insert", L"", L"");
  vector->InsertNew(-1);
  undo->EndEdit(caption);
}

// Skips buttons that are hidden within the frame and compares without the spaces around the
// caption. Null when none matches.
QRadioButton* Review169Radio(QWidget* frame, const QString& text) {
  for (QRadioButton* button : frame->findChildren<QRadioButton*>())
    if (button->isVisibleTo(frame) && button->text().trimmed() == text) return button;
  return nullptr;
}

TEST(Review169EditorsProgram, ALevelDetectsModeAndAPotControlsKnobAreSetUndoneSavedAndReopened) {
  // These helpers stand outside the callback, so they cover the program's whole run, and the log
  // can still be read after it has ended.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("choices169.qp9").string());
  // A failed ASSERT in this callback returns from the callback alone. The lines after RunProgram,
  // which put the frame classes back, are still reached.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // Both classes are registered before a page is opened, so that the tree's click creates this
    // test's frame under the program's class name.
    Mixplan::RegisterFrameClass(L"TLevelDetectFrm", [](QWidget* owner) -> Mixplan::TBaseFrame* {
      return new TReview169ListFrm(owner, &Review169Detects, L"GENERIC_GUI_FRAME");
    });
    Mixplan::RegisterFrameClass(L"TPotControlFrm", [](QWidget* owner) -> Mixplan::TBaseFrame* {
      return new TReview169ListFrm(owner, &Review169PotControls, L"GUI_POTCONTROL_CONFIG");
    });
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 750);
    form.show();
    form.activateWindow();
    // Ctrl+Z is sent as a key further down, and shortcuts work only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    // Each list gets an element to edit, added as an undo step of its own.
    Review169Insert(Review169Detects(), L"Add level detect");
    Review169Insert(Review169PotControls(), L"Add pot control");
    Bo_ns::IQRBPropertyManager* detect = Review169First(Review169Detects());
    Bo_ns::IQRBPropertyManager* pot = Review169First(Review169PotControls());
    ASSERT_TRUE(detect && pot);
    EXPECT_EQ(detect->GetPropertyInt32(L"Mode"), 0);
    Bo_ns::IUndoManager* undo = form.App()->GetUndoManager();
    ASSERT_NE(undo, nullptr);

    // The level detect's mode: three buttons, "Silence" clicked writes 1, Ctrl+Z gives 0.
    TReview169ListFrm* detects = Review169Open(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    QRadioButton* level = Review169Radio(detects, QStringLiteral("Level"));
    QRadioButton* silence = Review169Radio(detects, QStringLiteral("Silence"));
    QRadioButton* correlation = Review169Radio(detects, QStringLiteral("Correlation"));
    ASSERT_TRUE(level && silence && correlation);
    EXPECT_TRUE(level->isChecked());
    EXPECT_FALSE(silence->isChecked());
    EXPECT_GT(silence->width(), silence->fontMetrics().horizontalAdvance(silence->text()))
        << "the caption can be read";
    // The step before the click is kept and later compared by address: after the undo it must be
    // the last one again, which shows that the click made exactly one step.
    Bo_ns::IUndoStep* start = undo->GetLastStep();
    QTest::mouseClick(silence, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(detect->GetPropertyInt32(L"Mode"), 1);
    EXPECT_NE(undo->GetLastStep(), start);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review169-level-detect.png")));
    // The shortcut goes to the button just clicked, so undo must also work while an editor has the
    // focus.
    silence->setFocus();
    QTest::keyClick(silence, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The object is fetched again and not reused, because undo may have put another one in its
    // place. The buttons are looked up anew for the same reason.
    detect = Review169First(Review169Detects());
    EXPECT_EQ(detect->GetPropertyInt32(L"Mode"), 0);
    EXPECT_EQ(undo->GetLastStep(), start);
    QRadioButton* levelAgain = Review169Radio(detects, QStringLiteral("Level"));
    ASSERT_NE(levelAgain, nullptr);
    EXPECT_TRUE(levelAgain->isChecked()) << "the undone mode shows";
    QRadioButton* correlationAgain = Review169Radio(detects, QStringLiteral("Correlation"));
    ASSERT_NE(correlationAgain, nullptr);
    // This choice stays: 2 is the mode that the reopened file must show.
    QTest::mouseClick(correlationAgain, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(Review169First(Review169Detects())->GetPropertyInt32(L"Mode"), 2);

    // The pot control's knob turned by the keys: one step per turn, Ctrl+Z takes one back.
    TReview169ListFrm* pots = Review169Open(form, QStringLiteral("Potentiometer Control"));
    ASSERT_NE(pots, nullptr);
    auto knobs = pots->findChildren<Qrbpotctrl::TQRBPotCtrl*>();
    ASSERT_EQ(knobs.size(), 1);
    Qrbpotctrl::TQRBPotCtrl* knob = knobs[0];
    EXPECT_EQ(knob->GetCaption(), L"Target level");
    EXPECT_EQ(knob->GetUnits(), L"dB");
    pot = Review169First(Review169PotControls());
    const std::int32_t first = pot->GetPropertyInt32(L"TargetLevel");
    EXPECT_EQ(knob->GetPosition(), first);
    Bo_ns::IUndoStep* beforeKnob = undo->GetLastStep();
    knob->setFocus();
    // A knob already at its maximum could not go up, so the test turns down from there. The two
    // turns need two free steps in the chosen direction.
    const bool down = first >= knob->GetMax();
    QTest::keyClick(knob, down ? Qt::Key_Down : Qt::Key_Up);
    QrbTest::Pump();
    const std::int32_t turned = first + (down ? -1 : 1);
    EXPECT_EQ(Review169First(Review169PotControls())->GetPropertyInt32(L"TargetLevel"), turned);
    Bo_ns::IUndoStep* oneTurn = undo->GetLastStep();
    EXPECT_NE(oneTurn, beforeKnob);
    // With a start of 0 the value goes 0, 1, 2 and the undo brings it back to 1. That middle
    // value, "turned", is the one saved later.
    QTest::keyClick(knob, down ? Qt::Key_Down : Qt::Key_Up);
    QrbTest::Pump();
    const std::int32_t twice = first + (down ? -2 : 2);
    EXPECT_EQ(Review169First(Review169PotControls())->GetPropertyInt32(L"TargetLevel"), twice);
    EXPECT_NE(undo->GetLastStep(), oneTurn) << "each turn is a step of its own";
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review169-pot-control.png")));
    QTest::keyClick(knob, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(Review169First(Review169PotControls())->GetPropertyInt32(L"TargetLevel"), turned);
    EXPECT_EQ(undo->GetLastStep(), oneTurn);

    // The blend mode's group follows its item.
    QGroupBox* blend = nullptr;
    for (QGroupBox* box : pots->findChildren<QGroupBox*>())
      if (box->title().trimmed() == QStringLiteral("Blend mode")) blend = box;
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->title(), QStringLiteral(" Blend mode "));
    const auto entries = blend->findChildren<QRadioButton*>();
    ASSERT_GE(entries.size(), 2);
    // Counting the checked buttons catches both a group with no choice and one with two.
    int checked = 0;
    for (QRadioButton* entry : entries) checked += entry->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1) << "the stored blend mode is chosen";
    // Takes the last button that is off, so that a click on it must change the value.
    QRadioButton* other = nullptr;
    for (QRadioButton* entry : entries)
      if (!entry->isChecked()) other = entry;
    ASSERT_NE(other, nullptr);
    const std::uint32_t blendBefore = Review169First(Review169PotControls())->GetPropertyUInt32(L"BlendMode");
    QTest::mouseClick(other, Qt::LeftButton);
    QrbTest::Pump();
    const std::uint32_t blendChosen = Review169First(Review169PotControls())->GetPropertyUInt32(L"BlendMode");
    EXPECT_NE(blendChosen, blendBefore);
    // The stored value is compared by its text with the button's caption, so the test needs no
    // number for the mode.
    EXPECT_EQ(QString::fromStdWString(Review169First(Review169PotControls())->GetPropertyText(L"BlendMode", nullptr, L"")),
              other->text().trimmed());

    // A radio group of the test's own over the same pot control: two columns, the height from
    // the counted IDs, the stored mode chosen; "Columns" 0 keeps one column; a definition named
    // after the comma is counted in place of the reference's own.
    {
      // The surface, the list and the definitions are declared before the editors that use them,
      // so they are still there when the editors go.
      QWidget surface;
      surface.resize(700, 250);
      surface.show();
      TEditControllerPropManVec list(nullptr, nullptr);
      list.SetUndoManager(undo);
      list.SetEditMode(cmEdit);
      list.SetContext(Review169PotControls()->GetBlockObject(), true, nullptr);
      list.SelectByIndex(0);
      Hwinfo_ns::TXMLGUIControlDef twoColumns(nullptr), noColumns(nullptr), plainDef(nullptr);
      twoColumns.SetPropertyText(L"Options", L"$Columns:2");
      noColumns.SetPropertyText(L"Options", L"$Columns:0");
      plainDef.SetPropertyText(L"Options", L"");
      // Gives back an empty pointer when no editor is made, and the assertion after the cast then
      // fails. An empty label is not set at all, which leads to the title " No name ".
      auto make = [&](const wchar_t* bound, Hwinfo_ns::TXMLGUIControlDef* definition, const wchar_t* label) {
        std::unique_ptr<TQRBEditorBase> editor(CreateEditor(L"RadioGroup", nullptr, &surface, &list, bound));
        if (!editor) return editor;
        editor->SetDefinition(definition);
        if (*label) editor->SetLabel(label);
        editor->SetActive(true);
        QrbTest::Pump();
        return editor;
      };
      std::unique_ptr<TQRBEditorBase> two = make(L"BlendMode", &twoColumns, L"Blend");
      auto* group = dynamic_cast<TQRBEdit_RadioGroup*>(two.get());
      ASSERT_NE(group, nullptr);
      ASSERT_NE(group->GetGroup(), nullptr);
      EXPECT_EQ(group->GetColumns(), 2);
      EXPECT_EQ(group->GetEntryCount(), 3);
      EXPECT_GT(group->GetCountedIDs(), 0);
      // The division is by whole numbers, and one row is added for the title and a remainder.
      // Three counted IDs in two columns would give (3 / 2 + 1) * 20 = 40 pixels, and in one
      // column (3 / 1 + 1) * 20 = 80.
      EXPECT_EQ(group->GetGroup()->height(), (group->GetCountedIDs() / 2 + 1) * 20);
      EXPECT_EQ(group->GetGroup()->title(), QStringLiteral(" Blend "));
      ASSERT_GE(group->GetItemIndex(), 0);
      // The chosen entry is found by its text, which must equal the property's own text for the
      // stored mode.
      EXPECT_EQ(group->GetEntryText(group->GetItemIndex()),
                Review169First(Review169PotControls())->GetPropertyText(L"BlendMode", nullptr, L""));
      const std::int32_t counted = group->GetCountedIDs();
      std::unique_ptr<TQRBEditorBase> one = make(L"BlendMode", &noColumns, L"");
      auto* single = dynamic_cast<TQRBEdit_RadioGroup*>(one.get());
      ASSERT_NE(single, nullptr);
      EXPECT_EQ(single->GetColumns(), 1);
      EXPECT_EQ(single->GetGroup()->title(), QStringLiteral(" No name "));
      EXPECT_EQ(single->GetGroup()->height(), (single->GetCountedIDs() / 1 + 1) * 20);
      // The property is the same as before and just the name after the comma differs, so another
      // count can come only from that definition.
      std::unique_ptr<TQRBEditorBase> named = make(L"BlendMode,MP5_DEVICES_ALL", &plainDef, L"Named");
      auto* other = dynamic_cast<TQRBEdit_RadioGroup*>(named.get());
      ASSERT_NE(other, nullptr);
      EXPECT_NE(other->GetCountedIDs(), counted) << "the named definition's IDs are counted";
      // The editors are released before the list they work on leaves its edit mode.
      named.reset();
      one.reset();
      two.reset();
      list.SetEditMode(cmOff);
    }

    // Saved, reopened, shown again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // A new project takes the place of the saved one, so the values read below come from the file
    // and not from memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump(100);
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Opening may take several rounds of events, so the loop waits until the first level detect is
    // there, for at most 100 rounds. The assertion after it stops the test if it never came.
    for (int i = 0; i < 100 && !(Review169Detects() && Review169First(Review169Detects())); ++i) QrbTest::Pump(20);
    ASSERT_NE(Review169First(Review169Detects()), nullptr);
    EXPECT_EQ(Review169First(Review169Detects())->GetPropertyInt32(L"Mode"), 2);
    // The file holds the value after the undo, not the second turn that was taken back.
    EXPECT_EQ(Review169First(Review169PotControls())->GetPropertyInt32(L"TargetLevel"), turned);
    EXPECT_EQ(Review169First(Review169PotControls())->GetPropertyUInt32(L"BlendMode"), blendChosen);
    // The pages are opened again by a click, since the earlier frame pointers belong to the
    // project that was closed.
    detects = Review169Open(form, QStringLiteral("Level Detects"));
    ASSERT_NE(detects, nullptr);
    QRadioButton* reopened = Review169Radio(detects, QStringLiteral("Correlation"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isChecked());
    pots = Review169Open(form, QStringLiteral("Potentiometer Control"));
    ASSERT_NE(pots, nullptr);
    knobs = pots->findChildren<Qrbpotctrl::TQRBPotCtrl*>();
    ASSERT_EQ(knobs.size(), 1);
    EXPECT_EQ(knobs[0]->GetPosition(), turned);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review169-reopened.png")));
  });
  // The program makes none of these frames itself: later cases of the process see the program's.
  Mixplan::RegisterFrameClass(L"TLevelDetectFrm", Mixplan::TFrameFactory{});
  Mixplan::RegisterPotControlFrame();
  EXPECT_EQ(exitCode, 0);
  // A name that was looked up in vain shows in the log and not in the exit code, so every captured
  // line is searched.
  for (const std::wstring& line : log.Texts()) EXPECT_EQ(line.find(L"NOT found"), std::wstring::npos) << Platform::ToUtf8(line);
}

}  // namespace review169
