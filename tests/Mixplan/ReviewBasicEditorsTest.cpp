// The basic property editors on the real classes: the registry's rows, the check box's values by
// type, the text field's character and byte limits, the up-down's ranges and refusals; then in
// the running program over the sample project: the project's text field, the mixer's palette
// list and check box and the talkback system's number field, each write one undo step.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "EditorFixtures.h"
#include "support/LogCapture.h"
#include "Mixplan/ProjectFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ObjectPropertiesView.h"
#include "Mixplan/QRBEditCheckBox.h"
#include "Mixplan/QRBEditComboBox.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditLabel.h"
#include "Mixplan/QRBEditUpDown.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/TalkbackFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Guid.h"
#include "Platform/Text.h"
#include "support/ProtocolLog.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

using namespace Qrbobjedit;

namespace {

void RegisterEditors() {
  Bo_ns::InitQRBData();
  Qrb_ctrls::RegisterControlTypes();
  RegisterModelParamTypes();
  RegisterBasicEditors();
  RegisterProjectEditors();
}

struct TRegisteredFirst {
  TRegisteredFirst() { RegisterEditors(); }
};

// A model object with one property "Value" of the given type.
class TOneProperty : private TRegisteredFirst, public Mpd_ns::TMPXMLObject {
 public:
  explicit TOneProperty(Bo_ns::ttyp* type)
      : TRegisteredFirst(), TMPXMLObject(nullptr, 1, 0, 0, L"REVIEW_EDITOR") {
    Bo_ns::TQRBPropertyInfoTypesEx description(L"Value", type, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
                                               &Bo_ns::tpresPlain);
    AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
};

// Counts the controller actions by ID.
class TCountingController : public QrbTest::TListController {
 public:
  bool ExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override {
    actions.push_back(actionID);
    return TListController::ExecuteAction(actionID, parameters);
  }
  long Count(std::uint32_t id) const { return std::count(actions.begin(), actions.end(), id); }
  std::vector<std::uint32_t> actions;
};

// One editor of a type name over one object, with the definition's "Options".
struct TOneEditor {
  TOneEditor(const wchar_t* alias, const wchar_t* options, Mpd_ns::TMPXMLObject* object) {
    RegisterEditors();
    definition.SetPropertyText(L"Options", options);
    surface.resize(640, 120);
    surface.show();
    controller.Show({object});
    controller.SelectByIndex(0);
    editor.reset(CreateEditor(alias, nullptr, &surface, &controller, L"Value"));
    if (!editor) return;
    editor->SetDefinition(&definition);
    editor->SetLabel(L"Review");
    editor->SetActive(true);
    QrbTest::Pump();
  }
  template <class T>
  T* As() {
    return dynamic_cast<T*>(editor.get());
  }
  Hwinfo_ns::TXMLGUIControlDef definition{nullptr};
  QWidget surface;
  TCountingController controller;
  std::unique_ptr<TQRBEditorBase> editor;
};

TEST(ReviewBasicEditors, TheRegistryMakesEachEditorFromItsTypeNameUnderItsGuid) {
  RegisterEditors();
  struct Row {
    const wchar_t* alias;
    const wchar_t* guid;
    const wchar_t* typeName;
    const wchar_t* docText;
    std::function<bool(TQRBEditorBase*)> isClass;
  };
  const Row rows[] = {
      {L"CheckBox", L"{D194CDE8-91DE-4B71-A501-AEB68B065247}", L"ED_CheckBox",
       L"Mit der Checkbox wird der Wert der Property in Data ver\u00e4ndert. (Check = 1, Uncheck = 0)",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_CheckBox*>(e) != nullptr; }},
      {L"comboBOX", L"{F5E0CD1A-6CD8-4D5B-B374-649177D57B44}", L"ED_ComboBox",
       L"Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt oder ver\u00e4ndert werden kann.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_ComboBox*>(e) != nullptr; }},
      {L"labeledit", L"{090FC501-0B98-4715-A267-F5757D28A45B}", L"ED_LabelEdit",
       L"Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt oder ver\u00e4ndert werden kann.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_Label*>(e) != nullptr; }},
      {L"LABELDROP", L"{8470A7E3-EB45-4670-8457-801B770FBC1A}", L"ED_LabelDrop",
       L"Dieses Control entspricht einem Label control, welches jedoch zus\u00e4tzlich Drag&Drop unterst\u00fctzt.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_LabelDrop*>(e) != nullptr; }},
      {L"UpDown", L"{7F903943-2044-4926-A9F0-79FFD4E6BA58}", L"ED_UpDown",
       L"Entspricht einem UpDown-Control um die mit \"data\" angegebenen ItemID zu editieren.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_UpDown*>(e) != nullptr; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.alias));
    const Platform::Guid id = Platform::Guid::FromString(row.guid);
    TFactoryInfo* entry = GetEditorFactoryInfo(id);
    ASSERT_FALSE(IsNullFactoryInfo(entry));
    EXPECT_EQ(entry->typeName, row.typeName);
    ASSERT_NE(entry->describe, nullptr);
    const TQRBClassDocInfo* doc = entry->describe();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->description, row.docText);
    ASSERT_EQ(doc->childCount, 6);
    EXPECT_EQ(doc->children[0].name, L"data");
    EXPECT_EQ(doc->children[1].name, L"options");
    EXPECT_EQ(doc->children[5].name, L"margins");
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(row.alias, nullptr, nullptr, nullptr, L"Value"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(row.isClass(editor.get()));
    EXPECT_EQ(editor->GetFactoryInfo(), entry);
  }
  // The check box's options, in their order.
  const TQRBClassDocInfo& options = GetEditorFactoryInfo(EDID_CheckBox)->describe()->children[1];
  ASSERT_EQ(options.childCount, 4);
  EXPECT_EQ(options.children[2].name, L"ValueOn");
  EXPECT_EQ(options.children[3].name, L"ValueOff");
  const TQRBClassDocInfo& upDownOptions = GetEditorFactoryInfo(EDID_UpDown)->describe()->children[1];
  ASSERT_EQ(upDownOptions.childCount, 5);
  EXPECT_EQ(upDownOptions.children[3].name, L"Units");
  EXPECT_EQ(upDownOptions.children[3].description, L"Einheit f\u00fcr den angezeigten Wert.");
}

TEST(ReviewBasicEditors, TheCheckBoxShowsTheOnValueAndWritesOnOrOffBySignedValue) {
  struct Row {
    const char* what;
    Bo_ns::ttyp* type;
    const wchar_t* options;
    std::int32_t stored;
    bool checked;           // shown at first
    std::int32_t written;   // stored after one click
    long setActions;        // set-property actions (58) the click ran
    bool checkedAfter;
  };
  const Row rows[] = {
      {"signed 8-bit on 5 off 7 over 7", &Bo_ns::ttypInt8, L"$ValueOn:5;$ValueOff:7", 7, false, 5, 1, true},
      {"unsigned 16-bit on 5 off 7 over 5", &Bo_ns::ttypUInt16, L"$ValueOn:5;$ValueOff:7", 5, true, 7, 1, false},
      {"bool with the defaults over 0", &Bo_ns::ttypBool, L"", 0, false, 1, 1, true},
      {"signed 32-bit on -1 over -1", &Bo_ns::ttypInt32, L"$ValueOn:-1;$ValueOff:0", -1, true, 0, 1, false},
      {"signed 32-bit on 1 off -3 over 1: a click writes -3", &Bo_ns::ttypInt32, L"$ValueOn:1;$ValueOff:-3", 1,
       true, -3, 1, false},
      {"unsigned 32-bit on 5 over 0", &Bo_ns::ttypUInt32, L"$valueon:5", 0, false, 5, 1, true},
      {"an action on unsigned 8-bit runs and writes nothing", &Bo_ns::ttypUInt8, L"$ACTID:4711", 0, false, 0, 0,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TOneProperty object(row.type);
    object.SetPropertyInt32(L"Value", row.stored);
    ASSERT_EQ(object.GetPropertyInt32(L"Value"), row.stored);
    TOneEditor bench(L"CheckBox", row.options, &object);
    auto* editor = bench.As<TQRBEdit_CheckBox>();
    ASSERT_NE(editor, nullptr);
    QCheckBox* box = editor->GetCheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), row.checked);
    QTest::mouseClick(box, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyInt32(L"Value"), row.written);
    EXPECT_EQ(bench.controller.Count(58), row.setActions);
    const bool action = std::wstring(row.options).find(L"ACTID") != std::wstring::npos;
    EXPECT_EQ(bench.controller.Count(4711), action ? 1 : 0);
    EXPECT_EQ(box->isChecked(), row.checkedAfter);
  }
  // A double is neither written nor left showing a state it does not hold, and the log says why.
  TOneProperty real(&Bo_ns::ttypDouble);
  TOneEditor bench(L"CheckBox", L"", &real);
  QCheckBox* box = bench.As<TQRBEdit_CheckBox>()->GetCheckBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isChecked());
  const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
    QTest::mouseClick(box, Qt::LeftButton);
    QrbTest::Pump();
  });
  EXPECT_EQ(bench.controller.Count(58), 0);
  EXPECT_FALSE(box->isChecked()) << "the stored value shows again";
  EXPECT_TRUE(QrbTest::AnyContains(
      lines, L"TQRBEdit_CheckBox::OnCheck - does not provide write support for property data type VT_R8!"));
}

// Types each character of a text into a control as a key press and release carrying that text.
void TypeText(QWidget* control, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(control, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(control, &release);
  }
}

TEST(ReviewBasicEditors, TheTextFieldCountsCodePointsAndCutsToTheUtf8ByteLimit) {
  struct Row {
    const char* what;
    std::int32_t maxLength;
    std::uint16_t options;
    const wchar_t* stored;
    const char* typedUtf8;   // typed at the end of the stored text, then Enter
    const wchar_t* shown;    // the field after typing
    const wchar_t* written;
    bool told;
  };
  const std::uint16_t bytes = Bo_ns::VS_UTF8 | Bo_ns::VS_UTF8_BYTE_LIMIT;
  const Row rows[] = {
      {"eight of eight: a ninth is swallowed", 8, 0, L"abcdefgh", "x", L"abcdefgh", L"abcdefgh", false},
      // Decision: the field lets the eighth code point pass, but the data layer counts a string's
      // length in UTF-16 units, where the emoji takes two; it keeps seven, and the field shows
      // and announces that cut.
      {"seven code points, one beyond 16 bits: an eighth passes the field, the data layer cuts it",
       8, 0, L"abcdef\U0001F600", "x", L"abcdef\U0001F600x", L"abcdef\U0001F600", true},
      {"four letters \u00e4 in four bytes: two written and told", 4, bytes, L"", "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4",
       L"\u00e4\u00e4\u00e4\u00e4", L"\u00e4\u00e4", true},
      {"a and a euro sign fill four bytes exactly", 4, bytes, L"", "a\xe2\x82\xac", L"a\u20ac", L"a\u20ac", false},
      {"two euro signs in four bytes: one is left", 4, bytes, L"", "\xe2\x82\xac\xe2\x82\xac", L"\u20ac\u20ac",
       L"\u20ac", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QrbTest::ScriptedBoxes boxes;
    Bo_ns::ttyp_u type(&Bo_ns::VarString2ClassID, Bo_ns::MakeVarStringParams(L"", row.maxLength, row.options, nullptr));
    TOneProperty object(&type);
    if (*row.stored) object.SetPropertyText(L"Value", row.stored);
    TOneEditor bench(L"LabelEdit", L"", &object);
    auto* editor = bench.As<TQRBEdit_Label>();
    ASSERT_NE(editor, nullptr);
    TQRBEditField* field = editor->GetEdit();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text().toStdWString(), std::wstring(row.stored));
    field->setFocus();
    field->end(false);
    TypeText(field, QString::fromUtf8(row.typedUtf8));
    EXPECT_EQ(field->text().toStdWString(), std::wstring(row.shown));
    const long before = bench.controller.Count(58);
    QTest::keyClick(field, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyText(L"Value", nullptr, L""), row.written);
    const bool changed = std::wstring(row.written) != std::wstring(row.stored);
    // A write that was tried, cut or not, is one set-property action.
    EXPECT_EQ(bench.controller.Count(58) - before, changed || row.told ? 1 : 0);
    const bool told = std::find(boxes.texts.begin(), boxes.texts.end(),
                                L"Text was cut due to data layer specifications") != boxes.texts.end();
    EXPECT_EQ(told, row.told);
    EXPECT_EQ(GetControlColor(field), kEdColorWindow);
  }
}

TEST(ReviewBasicEditors, TheUpDownRangeComesFromTypeOrOptionsAndAWriteIsClampedOrRefused) {
  struct Row {
    const char* what;
    Bo_ns::ttyp* type;
    const wchar_t* options;
    std::int64_t minimum, maximum;
    const char* shownFirst;  // the stored 0, held inside the range for showing only
    const char* typed;
    std::int64_t written;    // the stored value after Enter
    const char* shown;
    bool refused;            // nothing written, the field stays marked
  };
  const Row rows[] = {
      {"unsigned 32-bit takes its top value", &Bo_ns::ttypUInt32, L"", 0, 4294967295LL, "0", "4294967295",
       4294967295LL, "4294967295", false},
      {"unsigned 8-bit holds -5 at 0", &Bo_ns::ttypUInt8, L"", 0, 255, "0", "-5", 0, "0", false},
      {"signed 8-bit holds 200 at 127", &Bo_ns::ttypInt8, L"", -128, 127, "0", "200", 127, "127", false},
      {"a negative range shows its top but stores nothing until written", &Bo_ns::ttypInt32,
       L"$UDMin:-50;$UDMax:-10", -50, -10, "-10", "-20", -20, "-20", false},
      {"unsigned 16-bit 100..200 holds 50 at 100", &Bo_ns::ttypUInt16, L"$UDMin:100;$UDMax:200", 100, 200, "100",
       "50", 100, "100", false},
      {"allowed characters that are no number", &Bo_ns::ttypInt32, L"$UDMin:0;$UDMax:200", 0, 200, "0", "1-2", 0,
       "1-2", true},
      {"letters are swallowed", &Bo_ns::ttypInt16, L"", -32768, 32767, "0", "7a", 7, "7", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TOneProperty object(row.type);
    TOneEditor bench(L"UpDown", row.options, &object);
    auto* editor = bench.As<TQRBEdit_UpDown>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetMinimum(), row.minimum);
    EXPECT_EQ(editor->GetMaximum(), row.maximum);
    TQRBEditField* field = editor->GetEdit();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QString::fromLatin1(row.shownFirst));
    EXPECT_EQ(object.GetPropertyInt32(L"Value"), 0) << "showing does not write";
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, row.typed);
    QTest::keyClick(field, Qt::Key_Return);
    QrbTest::Pump();
    const std::int64_t stored = row.minimum >= 0 ? static_cast<std::int64_t>(object.GetPropertyUInt32(L"Value"))
                                                 : static_cast<std::int64_t>(object.GetPropertyInt32(L"Value"));
    EXPECT_EQ(stored, row.written);
    EXPECT_EQ(field->text(), QString::fromLatin1(row.shown));
    EXPECT_EQ(bench.controller.Count(58), row.refused ? 0 : 1);
    EXPECT_EQ(editor->IsModified(), row.refused);
    EXPECT_EQ(GetControlColor(field), row.refused ? kEdColorTyped : kEdColorWindow);
  }
}

// ---- The running program over the sample project ----

using Mixplan::TMPMainForm;

void ShowForm(TMPMainForm& form) {
  form.resize(1000, 650);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

// The shown control of a class and object name whose caption reads so; null when none shows.
template <class T>
T* ControlIn(QScrollArea* host, const QString& caption, const char* name) {
  if (!host || !host->widget()) return nullptr;
  for (T* control : host->widget()->findChildren<T*>(QString::fromLatin1(name))) {
    if (!control->isVisibleTo(host->widget()) || !control->parentWidget()) continue;
    if (auto* box = qobject_cast<QCheckBox*>(control); box && box->text() == caption) return control;
    QWidget* panel = control->parentWidget();
    for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
      if (label->text() == caption) return control;
  }
  return nullptr;
}

template <class T>
T* Control(Mixplan::ObjectPropertiesView& view, const QString& caption, const char* name) {
  return ControlIn<T>(view.Container()->GetHostFrame(), caption, name);
}

// The talkback frame shown, on its "Talkback Options" page: the host of the system's editors.
QScrollArea* OptionsHostOfTalkback(Mixplan::TMPMainForm& form) {
  auto* frame = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
  if (!frame || !frame->OptionsEditors()) return nullptr;
  frame->PagesTS->setCurrentIndex(1);
  QrbTest::Pump();
  return frame->OptionsEditors()->GetHostFrame();
}

QModelIndex ChildNamed(Mixplan::TProjectNavModel& model, const QModelIndex& parent, const std::wstring& text) {
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QrbTest::TreeText(model, model.index(row, 0, parent)) == text) return model.index(row, 0, parent);
  return {};
}

bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 100 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

void Click(Mixplan::TTreeFrm& tree, const QModelIndex& index) {
  // A row under a folded parent has no place on the screen to click: its parents are unfolded.
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) tree.Tree()->expand(parent);
  tree.Tree()->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(index).center());
  QrbTest::Pump();
}

bool NoErrorLine(const std::vector<std::wstring>& lines, std::wstring& found) {
  for (const std::wstring& line : lines)
    if (line.find(L"NOT found") != std::wstring::npos || line.find(L"Exception") != std::wstring::npos) {
      found = line;
      return false;
    }
  return true;
}

// The project row's frame: the host of its identification editors.
static QScrollArea* ProjectIdentHost(Mixplan::TMPMainForm& form) {
  auto* frame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
  return frame && frame->GetIdentEditors() ? frame->GetIdentEditors()->GetHostFrame() : nullptr;
}

TEST(ReviewBasicEditorsProgram, TheProjectNumberIsTypedAsOneUndoStepUndoneFromTheFieldSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("number.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 2, 2));
    tree->Refresh();
    ShowForm(form);
    tree->Tree()->expandAll();
    QrbTest::Pump();
    Bo_ns::IUndoManager* undo = form.App()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    auto stored = [&] {
      auto* properties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(manager.GetActiveProject());
      return properties ? properties->GetPropertyText(L"ProjectNumber", nullptr, L"") : std::wstring(L"<none>");
    };
    Click(*tree, tree->Model()->index(0, 0));
    QLineEdit* number = ControlIn<QLineEdit>(ProjectIdentHost(form), QStringLiteral("Project number"), "EditorLineEdit");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), QString());
    EXPECT_GE(number->width(), 150);

    Bo_ns::IUndoStep* before = undo->GetLastStep();
    QTest::mouseClick(number, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), number);
    QTest::keyClicks(number, "P-2026/17");
    EXPECT_EQ(stored(), L"") << "typing alone writes nothing";
    QTest::keyClick(number, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(stored(), L"P-2026/17");
    EXPECT_NE(undo->GetLastStep(), before) << "the write is an undo step";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-editors-number.png")));

    // Ctrl+Z in the field runs the program's Undo once: the one step goes and the field empties.
    ASSERT_EQ(QApplication::focusWidget(), number);
    QTest::keyClick(number, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(stored(), L"");
    EXPECT_EQ(undo->GetLastStep(), before);
    QLineEdit* shown = ControlIn<QLineEdit>(ProjectIdentHost(form), QStringLiteral("Project number"), "EditorLineEdit");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QString());

    // Typed again and the first device's row clicked: leaving the field writes it.
    QTest::mouseClick(shown, Qt::LeftButton);
    QTest::keyClicks(shown, "P-2026/18");
    Click(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0));
    EXPECT_EQ(stored(), L"P-2026/18");

    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // The save runs its course before the next file command, which a running one refuses.
    ASSERT_TRUE(WaitFor([&] { return !form.IsFileCommandRunning() && form.Action("FileNew")->isEnabled(); }));
    form.Action("FileNew")->trigger();
    EXPECT_TRUE(WaitFor([&] { return stored().empty(); }));
    ASSERT_TRUE(WaitFor([&] { return !form.IsFileCommandRunning() && form.Action("FileOpen")->isEnabled(); }));
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(WaitFor([&] { return stored() == L"P-2026/18"; })) << Platform::ToUtf8(stored());
    Click(*tree, tree->Model()->index(0, 0));
    QLineEdit* reopened = ControlIn<QLineEdit>(ProjectIdentHost(form), QStringLiteral("Project number"), "EditorLineEdit");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->text(), QStringLiteral("P-2026/18"));

    // A pasted text beyond the string's length (127 characters for the sample's VARSTRING255) is
    // written cut, as one step, and the user is told; the field then shows what the project holds.
    QLineEdit* customer = ControlIn<QLineEdit>(ProjectIdentHost(form), QStringLiteral("Customer"), "EditorLineEdit");
    ASSERT_NE(customer, nullptr);
    boxes.Clear();
    // The reopened project has an undo manager of its own.
    Bo_ns::IUndoManager* reopenedUndo = form.App()->GetUndoManager();
    ASSERT_NE(reopenedUndo, nullptr);
    Bo_ns::IUndoStep* beforePaste = reopenedUndo->GetLastStep();
    QApplication::clipboard()->setText(QString(300, QLatin1Char('c')));
    QTest::mouseClick(customer, Qt::LeftButton);
    QTest::keyClick(customer, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(customer, Qt::Key_Return);
    QrbTest::Pump();
    auto* project = dynamic_cast<Bo_ns::IQRBPropertyManager*>(manager.GetActiveProject());
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetPropertyText(L"Customer", nullptr, L""), std::wstring(127, L'c'));
    EXPECT_NE(reopenedUndo->GetLastStep(), beforePaste);
    EXPECT_NE(std::find(boxes.texts.begin(), boxes.texts.end(), L"Text was cut due to data layer specifications"),
              boxes.texts.end());
    QLineEdit* cut = ControlIn<QLineEdit>(ProjectIdentHost(form), QStringLiteral("Customer"), "EditorLineEdit");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->text().toStdWString(), project->GetPropertyText(L"Customer", nullptr, L""));
  });
  EXPECT_EQ(exitCode, 0);
  std::wstring line;
  EXPECT_TRUE(NoErrorLine(log.Texts(), line)) << Platform::ToUtf8(line);
}

TEST(ReviewBasicEditorsProgram, TheMixerAndTalkbackEditorsWriteOneUndoStepEachAndUndoRestores) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // These editors are those of the mixer's property page, which the mixer's row shows where no
    // mixer frame is made; the program's own mixer frame is taken away for this run.
    Mixplan::RegisterFrameClass(L"TVirtualMixerFrm", Mixplan::TFrameFactory{});
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 2, 2));
    tree->Refresh();
    ShowForm(form);
    tree->Tree()->expandAll();
    QrbTest::Pump();
    Mixplan::TProjectNavModel& model = *tree->Model();
    Bo_ns::IUndoManager* undo = form.App()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    const QModelIndex mixerRow = ChildNamed(model, QrbTest::TreeDeviceIndex(model, 0), L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    Mpd_ns::IMPObject* mixer = model.ObjectOf(mixerRow);
    ASSERT_NE(mixer, nullptr);
    Click(*tree, mixerRow);
    Mixplan::ObjectPropertiesView& view = *form.PropertiesView();

    // The check box the mixer's frame carries. Decision: the sample's mixer page edits the stored
    // automix switch ("Automix on"): the mixer's block does not store the class's "AutoOnAir",
    // whose check box lost every change at the save.
    QCheckBox* onAir = Control<QCheckBox>(view, QStringLiteral("Automatic on air"), "EditorCheckBox");
    std::wstring onAirProperty = L"AutoOnAir";
    if (!onAir) {
      onAir = Control<QCheckBox>(view, QStringLiteral("Automix on"), "EditorCheckBox");
      onAirProperty = L"AutoMixOn";
    }
    ASSERT_NE(onAir, nullptr);
    const QString onAirCaption = onAir->text();
    const std::int32_t offValue = mixer->AsPM()->GetPropertyInt32(onAirProperty.c_str());
    EXPECT_EQ(offValue, 0);
    Bo_ns::IUndoStep* start = undo->GetLastStep();
    QTest::mouseClick(onAir, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(mixer->AsPM()->GetPropertyInt32(onAirProperty.c_str()), 1);
    Bo_ns::IUndoStep* clicked = undo->GetLastStep();
    ASSERT_NE(clicked, start);
    EXPECT_EQ(clicked->CountObjectSaved(mixer->AsBO()), 1);
    onAir->setFocus();
    QTest::keyClick(onAir, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(mixer->AsPM()->GetPropertyInt32(onAirProperty.c_str()), 0);
    EXPECT_EQ(undo->GetLastStep(), start);
    QCheckBox* again = Control<QCheckBox>(view, onAirCaption, "EditorCheckBox");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isChecked()) << "the box shows the undone value";

    // The palette list: the drop-down at least as wide as the box and its widest line, plus 5.
    auto* palette = Control<QComboBox>(view, QStringLiteral("Palette"), "EditorComboBox");
    ASSERT_NE(palette, nullptr);
    ASSERT_GE(palette->count(), 2);
    const int listed = palette->count();
    int widest = palette->width();
    const QFontMetrics metrics(palette->font());
    for (int i = 0; i < palette->count(); ++i) {
      EXPECT_NE(palette->itemText(i), QStringLiteral("(unknown_ref)"));
      widest = std::max(widest, metrics.horizontalAdvance(palette->itemText(i)));
    }
    const int scrollBar = palette->count() > palette->maxVisibleItems()
                              ? palette->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, palette)
                              : 0;
    EXPECT_EQ(GetComboDropDownWidth(palette), widest + scrollBar + 5);
    const std::uint32_t firstPalette = mixer->AsPM()->GetPropertyUInt32(L"DefaultPalette");
    const int at = palette->currentIndex();
    ASSERT_GE(at, 0);
    const int next = at + 1 < palette->count() ? at + 1 : at - 1;
    const QString nextText = palette->itemText(next);
    palette->setFocus();
    QTest::keyClick(palette, next > at ? Qt::Key_Down : Qt::Key_Up);
    QrbTest::Pump();
    EXPECT_NE(mixer->AsPM()->GetPropertyUInt32(L"DefaultPalette"), firstPalette);
    EXPECT_EQ(QString::fromStdWString(mixer->AsPM()->GetPropertyText(L"DefaultPalette", nullptr, L"")), nextText);
    Bo_ns::IUndoStep* chosen = undo->GetLastStep();
    ASSERT_NE(chosen, start);
    EXPECT_EQ(chosen->CountObjectSaved(mixer->AsBO()), 1);
    form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(mixer->AsPM()->GetPropertyUInt32(L"DefaultPalette"), firstPalette);
    EXPECT_EQ(undo->GetLastStep(), start);

    // The talkback system's dim: letters refused, 300 held at 255 as one step, undone to 10.
    Mpd_ns::IGlobalData* global = manager.GetActiveProject()->GetGlobalData();
    auto* talkback = dynamic_cast<Mpd_ns::IMPObject*>(global->GetTalkbackSystem());
    ASSERT_NE(talkback, nullptr);
    Click(*tree, model.IndexOf(talkback));
    auto* dim = ControlIn<QLineEdit>(OptionsHostOfTalkback(form), QStringLiteral("Indication timeout"), "EditorNumberEdit");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->text(), QStringLiteral("10"));
    QTest::mouseClick(dim, Qt::LeftButton);
    dim->selectAll();
    QTest::keyClicks(dim, "x3y00");
    EXPECT_EQ(dim->text(), QStringLiteral("300"));
    QTest::keyClick(dim, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(talkback->AsPM()->GetPropertyInt32(L"IncomingIndicationTimeout"), 255);
    EXPECT_EQ(dim->text(), QStringLiteral("255"));
    Bo_ns::IUndoStep* dimmed = undo->GetLastStep();
    ASSERT_NE(dimmed, start);
    EXPECT_EQ(dimmed->CountObjectSaved(talkback->AsBO()), 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-editors-dim.png")));
    QTest::keyClick(dim, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(talkback->AsPM()->GetPropertyInt32(L"IncomingIndicationTimeout"), 10);
    EXPECT_EQ(undo->GetLastStep(), start);
    auto* dimAgain = ControlIn<QLineEdit>(OptionsHostOfTalkback(form), QStringLiteral("Indication timeout"), "EditorNumberEdit");
    ASSERT_NE(dimAgain, nullptr);
    EXPECT_EQ(dimAgain->text(), QStringLiteral("10"));

    // A palette reference that names no palette of the project is shown first, as
    // "(unknown_ref)", and chosen.
    mixer->AsPM()->SetPropertyUInt32(L"DefaultPalette", 999);
    ASSERT_EQ(mixer->AsPM()->GetPropertyUInt32(L"DefaultPalette"), 999u);
    // The device's row is clicked first, and its frame waited for: a click on another row made
    // while the program is still showing the last one can be lost on a loaded machine, as a
    // user's click on a busy program is. The mixer's row is found again before each click, as
    // the tree's refresh timer may fill it anew. The page's editors are made on the idle pass
    // after the click, which a loaded machine may take a while to reach.
    QComboBox* dangling = nullptr;
    for (int attempt = 0; attempt < 3 && !dangling; ++attempt) {
      const auto* before = form.GetActiveFrame();
      Click(*tree, QrbTest::TreeDeviceIndex(model, 0));
      WaitFor([&] { return form.GetActiveFrame() != before; });
      const QModelIndex mixerRowAgain = ChildNamed(model, QrbTest::TreeDeviceIndex(model, 0), L"Mixer 1");
      ASSERT_TRUE(mixerRowAgain.isValid());
      Click(*tree, mixerRowAgain);
      WaitFor([&] { return (dangling = Control<QComboBox>(view, QStringLiteral("Palette"), "EditorComboBox")) != nullptr; });
    }
    ASSERT_NE(dangling, nullptr) << "current row: "
                                 << Platform::ToUtf8(QrbTest::TreeText(model, tree->Tree()->currentIndex()));
    ASSERT_GE(dangling->count(), 1);
    EXPECT_EQ(dangling->itemText(0), QStringLiteral("(unknown_ref)"));
    EXPECT_EQ(dangling->currentIndex(), 0);
    EXPECT_EQ(dangling->count(), listed + 1);
  });
  EXPECT_EQ(exitCode, 0);
  std::wstring line;
  EXPECT_TRUE(NoErrorLine(log.Texts(), line)) << Platform::ToUtf8(line);
}

}  // namespace
