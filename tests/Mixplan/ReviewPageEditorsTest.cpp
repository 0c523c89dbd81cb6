// Review cases of the page control, button, colour, information and picture editors on the real
// classes: the registry's rows, the button's sizes, writes and refused messages, the colour's hex
// parsing, typing, swatch and dialog, the information icon's and text's places and texts, the
// page control's tabs, the picture view's sizes and text and the picture list's buttons; then in
// the running program the project row's pages and a colour code's colour, each edit one undo
// step, undone, saved and reopened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/ProtocolLog.h"
#include "../support/SampleDatabaseScope.h"
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "EditorBench.h"
#include "EditorFixtures.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/ProjectFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ObjectPropertiesView.h"
#include "Mixplan/QRBEditButton.h"
#include "Mixplan/QRBEditColorDialog.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditInfo.h"
#include "Mixplan/QRBEditPageControl.h"
#include "Mixplan/QRBEditPicture.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Guid.h"
#include "Platform/Text.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

using namespace Qrbobjedit;

namespace review_page_editors_test {

using QrbTest::RegisterAllEditors;
using TTypedObject = QrbTest::TOnePropertyObject;

// Records, besides the actions and messages, the parameters of every set-property action.
class TParamController : public QrbTest::TMessageRecordingController {
 public:
  // One recorded write, taken from the parameters of action 58 before the base class handles the
  // action.
  struct TWrite {
    std::wstring name;
    std::wstring text;
    // Signed, as GetParamInt delivers it: a colour with full alpha such as 0xFF012345 arrives here
    // as a negative number, so tests cast it back to unsigned before comparing.
    std::int32_t value;
  };
  // Looks at the action and then hands it on unchanged, so the base class's own recording goes on
  // and its result is what the editor gets back.
  bool ExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override {
    // The null check comes before the reads below; an action 58 without parameters is passed on
    // but leaves no entry in writes.
    if (actionID == 58 && parameters)
      writes.push_back({parameters->GetParamStr(L"PropertyName"), parameters->GetParamStr(L"PropertyValueStr"),
                        parameters->GetParamInt(L"PropertyValue")});
    return TMessageRecordingController::ExecuteAction(actionID, parameters);
  }
  std::vector<TWrite> writes;
};

// One editor of an alias over one object, labelled "Caption", with the recording controller.
struct TBench {
  // Brings an editor up in the order it needs: registration before the lookup by alias, options in
  // the definition before SetDefinition, the object shown and selected before the editor is
  // activated. The object is not owned and has to outlive the bench, so tests declare it first.
  TBench(const wchar_t* alias, const wchar_t* options, Mpd_ns::TMPXMLObject* object, const wchar_t* property) {
    RegisterAllEditors();
    definition.SetPropertyText(L"Options", options);
    surface.resize(600, 200);
    surface.show();
    controller.Show({object});
    controller.SelectByIndex(0);
    editor.reset(CreateEditor(alias, nullptr, &surface, &controller, property));
    // An alias that yields no editor leaves the pointer null and ends the set-up; As then returns
    // null and the test's ASSERT_NE reports it.
    if (!editor) return;
    editor->SetDefinition(&definition);
    editor->SetLabel(L"Caption");
    editor->SetActive(true);
    // Lets pending events run, so that the test reads the geometry and texts after activation has
    // settled.
    QrbTest::Pump();
  }
  template <class T>
  T* As() {
    // Gives null both when no editor was made and when it is of another class, so one check in the
    // test covers both.
    return dynamic_cast<T*>(editor.get());
  }
  // The order of these members matters: they are destroyed from the last to the first, so the
  // editor goes before the controller, surface and definition whose addresses it was given.
  Hwinfo_ns::TXMLGUIControlDef definition{nullptr};
  QWidget surface;
  TParamController controller;
  std::unique_ptr<TQRBEditorBase> editor;
};

// Looks every row up twice, by GUID for the registry entry and by alias for a new editor, and then
// checks that the editor names that same entry as its own.
TEST(ReviewPageEditors, EachEditorComesFromTheRegistryByItsNameUnderItsGuid) {
  RegisterAllEditors();
  struct Row {
    const wchar_t* alias;
    const wchar_t* guid;
    const wchar_t* typeName;
    const wchar_t* description;
    // A function for each row, because the target of a dynamic_cast has to be fixed at compile
    // time and cannot be kept as data in the table.
    std::function<bool(TQRBEditorBase*)> isClass;
  };
  // The spelling of some aliases differs in case from the other tests, for example BUTTON here and
  // Button there; both have to find the same editor, so the lookup by name may not depend on case.
  const Row rows[] = {
      {L"PageControl", L"{0DAB36FF-913A-4C0F-BD52-1756E3D36E92}", L"ED_PageControl",
       L"Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt oder ver\u00e4ndert werden kann.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_PageControl*>(e) != nullptr; }},
      {L"BUTTON", L"{61BC5305-238C-40BE-BF19-7FA66A58A09A}", L"ED_Button",
       L"Entspricht einem Button-Control um die mit \"data\" angegebenen ItemID zu editieren.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_Button*>(e) != nullptr; }},
      {L"colordialog", L"{259505E8-5408-42CD-A18C-CCAFB0586FC9}", L"ED_ColorDialog",
       L"Entspricht einem UpDown-Control um die mit \"data\" angegebenen ItemID zu editieren.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_ColorDialog*>(e) != nullptr; }},
      {L"Icon", L"{FC664391-7FB4-44F1-B347-5C3624582C52}", L"ED_Icon",
       L"Ist ein Icon dessen Bildinhalt \u00fcber den Resourcennamen geladen werden kann.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_InfoIcon*>(e) != nullptr; }},
      {L"InfoText", L"{9A46CE72-ECFB-4A22-A172-C8AC1028CBB1}", L"ED_InfoText",
       L"Ist ein Label welches den Text aus einer globalen Text Datenbank bezieht.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_InfoText*>(e) != nullptr; }},
      {L"pictureSelect", L"{7396EE6B-B225-43F0-AFC4-49C7CE3A6465}", L"ED_PictureSelect",
       L"Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt oder ver\u00e4ndert werden kann.",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_PictureSelect*>(e) != nullptr; }},
      {L"PictureView", L"{253F91B5-E8B2-4335-846E-38195EF22478}", L"ED_PictureView", L"(TODO)",
       [](TQRBEditorBase* e) { return dynamic_cast<TQRBEdit_PictureView*>(e) != nullptr; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.alias));
    TFactoryInfo* entry = GetEditorFactoryInfo(Platform::Guid::FromString(row.guid));
    // Asserted rather than expected, because the entry's fields are read in the lines that follow.
    ASSERT_FALSE(IsNullFactoryInfo(entry));
    EXPECT_EQ(entry->typeName, row.typeName);
    ASSERT_NE(entry->describe, nullptr);
    ASSERT_NE(entry->describe(), nullptr);
    EXPECT_EQ(entry->describe()->description, row.description);
    // Parent widget and controller are null here: making an editor may not depend on either, as
    // they come into play on activation.
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(row.alias, nullptr, nullptr, nullptr, L"Value"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(row.isClass(editor.get()));
    // Compares addresses, not contents: the editor has to return the registry's own entry and not
    // an equal copy.
    EXPECT_EQ(editor->GetFactoryInfo(), entry);
  }
}

TEST(ReviewPageEditors, TheButtonWritesLparamUnsignedSendsOtherMessagesAndRefusesObjectMessages) {
  // The refused messages, at the edges of their ranges.
  struct Number {
    std::uint32_t message;
    bool refused;
  };
  // Each refused stretch is tested with its neighbours. 1027 and 1078 stand alone, since 1026,
  // 1028, 1077 and 1079 pass; 1127 to 1141 is tested at both ends and at 1134 inside; 1226 and
  // 1236 are the ends of the last one. 1100 is an allowed number between two refused stretches.
  const Number numbers[] = {{0, false},    {1026, false}, {1027, true},  {1028, false}, {1077, false},
                            {1078, true},  {1079, false}, {1126, false}, {1127, true},  {1134, true},
                            {1141, true},  {1142, false}, {1225, false}, {1226, true},  {1236, true},
                            {1237, false}, {1100, false}};
  for (const Number& number : numbers)
    EXPECT_EQ(TQRBEdit_Button::IsRefusedMessage(number.message), number.refused) << number.message;

  struct Row {
    const char* what;
    const wchar_t* options;
    int width;
    bool writes;                         // LPARAM is written, as unsigned, on every click
    std::uint32_t written;
    std::vector<std::uint32_t> message;  // sent on every click; empty for none
    bool refused;
  };
  // The first two rows show that a message number of 0 and a missing one both mean a write of
  // LPARAM. 4294967295 does not fit a signed 32-bit number, so it fails if the option is read as
  // signed. The last two rows are the numbers 1142 and 1127 from either side of a range's edge,
  // one sent and one refused.
  const Row rows[] = {
      {"MSGID 0 writes LPARAM's top value", L"$MSGID:0;$LPARAM:4294967295", 75, true, 4294967295u, {}, false},
      {"WidthBtn 120", L"$WidthBtn:120;$LPARAM:7", 120, true, 7, {}, false},
      {"a message next to a refused range is sent with both parameters", L"$MSGID:1142;$WPARAM:4294967295;$LPARAM:2",
       75, false, 0, {1142, 4294967295u, 2}, false},
      {"a message of a refused range", L"$MSGID:1127;$LPARAM:3", 75, false, 0, {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TTypedObject object(1, L"Value", &Bo_ns::ttypUInt32);
    // 11 is no row's LPARAM, so a value still at 11 proves that nothing was written.
    object.SetPropertyUInt32(L"Value", 11);
    TBench bench(L"Button", row.options, &object, L"Value");
    auto* editor = bench.As<TQRBEdit_Button>();
    ASSERT_NE(editor, nullptr);
    QPushButton* button = editor->GetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Caption"));
    // 75 is the width without a WidthBtn option; the height stays 25 in both cases.
    EXPECT_EQ(button->geometry().size(), QSize(row.width, 25));
    EXPECT_EQ(button->y(), 3);
    std::vector<int> refusalLines;
    // Two clicks tell what happens on each click, the write or the message, from what happens
    // once, the log line of a refusal.
    for (int click = 0; click < 2; ++click) {
      // Put back before each click, or the first click's value would hide a second click that
      // wrote nothing. It is set on the object directly, past the controller, so it does not count
      // in writes.
      object.SetPropertyUInt32(L"Value", 11);
      // The pump belongs inside the capture, so that lines logged by events handled after the
      // click are caught as well.
      const auto lines = QrbTest::CaptureLog([&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QrbTest::Pump();
      });
      refusalLines.push_back(static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::wstring& line) {
        // Looks for the number of the one refused row. A further refused row with another message
        // would need its own number searched for here; for rows that are not refused the count is
        // not checked.
        return line.find(L"1127") != std::wstring::npos;
      })));
      EXPECT_EQ(object.GetPropertyUInt32(L"Value"), row.writes ? row.written : 11u) << "click " << click;
    }
    ASSERT_EQ(bench.controller.writes.size(), row.writes ? 2u : 0u);
    for (const auto& write : bench.controller.writes) {
      EXPECT_EQ(write.name, L"Value");
      EXPECT_EQ(write.text, L"") << "a button's write carries no value text";
    }
    // No message is expected both from the rows that write and from the refused one, so the
    // refused row is also checked to send nothing.
    if (row.message.empty()) {
      EXPECT_TRUE(bench.controller.messages.empty());
    } else {
      ASSERT_EQ(bench.controller.messages.size(), 2u);
      // The recorded entry holds message, WPARAM and LPARAM in this order, here 1142, 4294967295
      // and 2, so one comparison covers all three.
      EXPECT_EQ(bench.controller.messages[0], row.message);
      EXPECT_EQ(bench.controller.messages[1], row.message);
    }
    if (row.refused) {
      // At least one, because a refusal may mention the number in more than one line; the second
      // click is held to exactly none.
      EXPECT_GE(refusalLines[0], 1) << "the refusal is logged, naming the message";
      EXPECT_EQ(refusalLines[1], 0) << "and only once";
    }
  }
}

TEST(ReviewPageEditors, TheColourTextIsPaddedGivenFullAlphaAndUnreadableTextIsNoColour) {
  struct Row {
    const wchar_t* text;
    bool read;
    std::uint32_t argb;
  };
  // Short texts are filled with zeros on the left: F becomes 00000F and, with alpha, 0xFF00000F.
  // The text 0 is black, while an empty text is no colour at all, so the two may not be mixed up.
  // One bad character, a letter past F or a dot, makes the whole text unreadable.
  const Row rows[] = {
      {L"336699", true, 0xFF336699u}, {L"12345", true, 0xFF012345u}, {L"abcdef", true, 0xFFABCDEFu},
      {L"F", true, 0xFF00000Fu},      {L"0", true, 0xFF000000u},     {L"FFFFFF", true, 0xFFFFFFFFu},
      {L"", false, 0},                {L"12G4", false, 0},          {L"12.45", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.text));
    // Preset to a value that no row expects, so that a parser which reports success without
    // storing a result fails. For unreadable texts the content afterwards is left open.
    std::uint32_t argb = 0x12345678u;
    EXPECT_EQ(TQRBEdit_ColorDialog::ParseHexColor(row.text, argb), row.read);
    if (row.read) { EXPECT_EQ(argb, row.argb); }
  }
  // Lightening: 0 counts as 1, capped at 255, truncated.
  EXPECT_EQ(TQRBEdit_ColorDialog::Lighten(0, 20), 1);
  // 0 counts as 1, and 1 x 0.9 = 0.9 is cut to 0.
  EXPECT_EQ(TQRBEdit_ColorDialog::Lighten(0, -10), 0);
  // 200 x 1.5 = 300, over the top of a colour channel and therefore held at 255.
  EXPECT_EQ(TQRBEdit_ColorDialog::Lighten(200, 50), 255);
  // 0x33 is 51, and 51 x 0.7 = 35.7 is cut to 35; rounding would give 36.
  EXPECT_EQ(TQRBEdit_ColorDialog::Lighten(0x33, -30), 35);
  // The swatch of 0x336699: fill -10 %, right and bottom edges -30 %, top and left +20 %, a
  // transparent rim at row and column 0.
  struct Pixel {
    int x, y;
    QRgb rgb;
    int alpha;
  };
  // Worked from the channels 51, 102 and 153. At -10 % they are 45.9, 91.8 and 137.7, cut to 45,
  // 91 and 137; at -30 % they become 35, 71 and 107; at +20 % they become 61, 122 and 183. The
  // corners (1,15) and (15,1), where a light and a dark edge meet, are light, and (14,14) is the
  // last pixel of the fill.
  const Pixel pixels[] = {
      {8, 8, qRgb(45, 91, 137), 255},   {14, 14, qRgb(45, 91, 137), 255}, {15, 8, qRgb(35, 71, 107), 255},
      {8, 15, qRgb(35, 71, 107), 255},  {15, 15, qRgb(35, 71, 107), 255}, {8, 1, qRgb(61, 122, 183), 255},
      {1, 8, qRgb(61, 122, 183), 255},  {1, 15, qRgb(61, 122, 183), 255}, {15, 1, qRgb(61, 122, 183), 255},
      {0, 0, 0, 0},                     {0, 8, 0, 0},                     {8, 0, 0, 0},
  };
  // Brought to one known format first, so that alpha and colour can be read in the same way
  // whatever format the swatch was drawn in.
  const QImage swatch = TQRBEdit_ColorDialog::DrawSwatch(0x336699).convertToFormat(QImage::Format_ARGB32);
  // Asserted before the pixels are read, since coordinates up to 15 would lie outside a smaller
  // image.
  ASSERT_EQ(swatch.size(), QSize(16, 16));
  for (const Pixel& pixel : pixels) {
    SCOPED_TRACE(testing::Message() << pixel.x << "," << pixel.y);
    EXPECT_EQ(qAlpha(swatch.pixel(pixel.x, pixel.y)), pixel.alpha);
    // The colour of a fully transparent pixel means nothing and is skipped. The mask drops the
    // alpha byte, which qRgb sets to 255 and which has been compared above.
    if (pixel.alpha) { EXPECT_EQ(swatch.pixel(pixel.x, pixel.y) & 0xFFFFFFu, pixel.rgb & 0xFFFFFFu); }
  }
  // With 0 counting as 1 in every channel, black gives 0.9 for the fill, 1.2 for the light edge
  // and 0.7 for the dark one, cut to 0, 1 and 0.
  const QImage black = TQRBEdit_ColorDialog::DrawSwatch(0).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(black.pixel(8, 8) & 0xFFFFFFu, 0u) << "1 x 0.9 truncates to 0";
  EXPECT_EQ(black.pixel(8, 1) & 0xFFFFFFu, 0x010101u) << "the +20 % edge of black is 1";
  EXPECT_EQ(black.pixel(15, 8) & 0xFFFFFFu, 0u);
}

// Types each character as a key press carrying its text.
void Type(QWidget* control, const QString& text) {
  // Sent key by key, so the characters pass the field's own input checks as a user's typing would;
  // setText would go round them. Only Latin-1 characters can be sent this way, as toLatin1 gives 0
  // for others.
  for (const QChar ch : text) QTest::keyClick(control, ch.toLatin1());
}

TEST(ReviewPageEditors, TheColourFieldCommitsOnEnterAndLeavingOnlyChangedReadableText) {
  // Answers the colour dialog from a script: colors is the queue of answers, an empty queue counts
  // as cancelled, and colorsAsked collects the colour each dialog was opened with. It has to exist
  // before the first click on the button.
  QrbTest::ScriptedDialogs dialogs;
  // Bound to another name: the editor still shows and writes "RGBValue".
  TTypedObject object(1, L"RGBValue", &Bo_ns::ttypUInt32);
  // An alpha of 0x80 instead of 0xFF makes an unwanted write visible: the field shows just the six
  // digits, and writing those back would turn 0x80336699 into 0xFF336699.
  object.SetPropertyUInt32(L"RGBValue", 0x80336699u);
  TBench bench(L"ColorDialog", L"", &object, L"Shade");
  auto* editor = bench.As<TQRBEdit_ColorDialog>();
  ASSERT_NE(editor, nullptr);
  TQRBEditField* field = editor->GetHexField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), QStringLiteral("336699"));
  EXPECT_EQ(field->maxLength(), 6);
  EXPECT_TRUE(field->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(field->x(), 150);
  // The editor keeps the stored value with its alpha, although the field leaves it out.
  EXPECT_EQ(editor->GetColor(), 0x80336699u);
  // Reads the object and not the editor, so the checks below see what really reached the data.
  auto written = [&] { return object.GetPropertyUInt32(L"RGBValue"); };

  // Enter over the text as shown writes nothing.
  field->setFocus();
  // The text is the one the editor put there itself, so Enter has nothing to commit and the alpha
  // of 0x80 survives.
  QTest::keyClick(field, Qt::Key_Return);
  QrbTest::Pump();
  EXPECT_TRUE(bench.controller.writes.empty());

  // Refused characters leave the field as it was; five digits are written padded.
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  // Of these ten characters g, the dot, z, G and x are refused, which leaves 12345, one short of
  // the field's limit of six.
  Type(field, QStringLiteral("1g.2zG3x45"));
  // Compared in capitals, so the test does not depend on whether the field changes the case of
  // typed letters.
  EXPECT_EQ(field->text().toUpper(), QStringLiteral("12345"));
  QTest::keyClick(field, Qt::Key_Return);
  QrbTest::Pump();
  EXPECT_EQ(written(), 0xFF012345u);
  ASSERT_EQ(bench.controller.writes.size(), 1u);
  EXPECT_EQ(bench.controller.writes[0].name, L"RGBValue");
  EXPECT_EQ(bench.controller.writes[0].text, L"Set new Color");
  // The value travels as a signed number and is cast back, since 0xFF012345 is above the signed
  // range.
  EXPECT_EQ(static_cast<std::uint32_t>(bench.controller.writes[0].value), 0xFF012345u);
  EXPECT_EQ(field->text(), QStringLiteral("012345")) << "the field shows the written colour";
  // Once written, the text no longer counts as a pending edit.
  EXPECT_FALSE(editor->IsModified());

  // An emptied field writes nothing, on Enter nor on leaving.
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), QString());
  QTest::keyClick(field, Qt::Key_Return);
  QrbTest::Pump();
  EXPECT_EQ(written(), 0xFF012345u);
  // Still the one write from before: an empty text is unreadable, and it may not be taken for
  // black either.
  EXPECT_EQ(bench.controller.writes.size(), 1u);

  // A typed text is written when the field is left.
  field->setText(QString());
  // Typed and not set, because Qt does not treat setText as an edit by the user: it clears the
  // field's modified flag and sends no textEdited signal.
  Type(field, QStringLiteral("ABCDEF"));
  // Sent straight to the field, so the commit on leaving is tested without another widget that
  // could take the focus.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &out);
  QrbTest::Pump();
  EXPECT_EQ(written(), 0xFFABCDEFu);
  ASSERT_EQ(bench.controller.writes.size(), 2u);
  EXPECT_EQ(bench.controller.writes[1].text, L"Set new Color");

  // A pasted text that is no hex number does not stay in the field.
  field->setFocus();
  QApplication::clipboard()->setText(QStringLiteral("12.45"));
  // Selects the old ABCDEF, so that the paste would replace it and not just be cut off by the
  // limit of six characters.
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  const QString pasted = field->text();
  // Leaves open what the field shows after the refused paste. The former text passes and so does
  // an empty field, because all_of is true for an empty range; a dot left in the field fails.
  EXPECT_TRUE(std::all_of(pasted.begin(), pasted.end(), [](QChar ch) {
    return QStringLiteral("ABCDEFabcdef0123456789").contains(ch);
  })) << pasted.toStdString();

  // The dialog: cancelled, nothing; confirmed, the colour with full alpha in one write.
  field->setText(QStringLiteral("ABCDEF"));
  // No colour is queued, so this dialog counts as cancelled; it must still have been opened with
  // the current colour, without its alpha byte.
  QTest::mouseClick(editor->GetButton(), Qt::LeftButton);
  QrbTest::Pump();
  ASSERT_EQ(dialogs.colorsAsked.size(), 1u);
  EXPECT_EQ(dialogs.colorsAsked[0], 0xABCDEFu);
  EXPECT_EQ(written(), 0xFFABCDEFu);
  // Counted anew rather than assumed to be 2, since the number of writes during the paste and the
  // change of focus is not part of what is tested.
  const std::size_t before = bench.controller.writes.size();
  // Given without alpha, as a dialog returns it; the editor has to add 0xFF itself, which makes
  // 0xFF2E8B57.
  dialogs.colors.push_back(0x2E8B57);
  QTest::mouseClick(editor->GetButton(), Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(written(), 0xFF2E8B57u);
  ASSERT_EQ(bench.controller.writes.size(), before + 1) << "one write of the chosen colour";
  EXPECT_EQ(bench.controller.writes.back().name, L"RGBValue");
  EXPECT_EQ(bench.controller.writes.back().text, L"Set new Color");
  EXPECT_EQ(field->text(), QStringLiteral("2E8B57"));
  EXPECT_EQ(editor->GetButton()->size(), QSize(75, 25));
  EXPECT_EQ(editor->GetButton()->text(), QStringLiteral("Select..."));
}

TEST(ReviewPageEditors, TheIconSitsAtTenWithItsLabelBesideItsImage) {
  TTypedObject object(1, L"Value", &Bo_ns::ttypUInt32);
  RegisterAllEditors();
  Hwinfo_ns::TXMLGUIControlDef definition{nullptr};
  QWidget surface;
  surface.resize(400, 100);
  surface.show();
  TParamController controller;
  controller.Show({&object});
  controller.SelectByIndex(0);
  // For an icon the last argument is the name of the picture resource and not of a property: the
  // object above has only Value.
  std::unique_ptr<TQRBEditorBase> made(CreateEditor(L"Icon", nullptr, &surface, &controller, L"INFO"));
  auto* icon = dynamic_cast<TQRBEdit_InfoIcon*>(made.get());
  ASSERT_NE(icon, nullptr);
  icon->SetDefinition(&definition);
  icon->SetLabel(L"Caption");
  // Left empty on purpose: the icon has to be allowed although no property called INFO is listed,
  // because it shows none.
  Bo_ns::TObjectsList properties;
  ASSERT_TRUE(icon->ActivateIfAllowed(&properties));
  QrbTest::Pump();
  icon->Update();
  QrbTest::Pump();
  EXPECT_EQ(icon->GetResourceName(), L"INFO");
  ASSERT_NE(icon->GetImage(), nullptr);
  EXPECT_EQ(icon->GetImage()->geometry(), QRect(10, 10, 16, 16));
  QLabel* label = icon->GetLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("Caption"));
  // Image width 16 plus 15 gives 31.
  EXPECT_EQ(label->x(), 16 + 15);
  EXPECT_EQ(label->height(), 16) << "as high as the image";
  // Centres the label on the image, whose middle is at 16 / 2 + 10 = 18; minus half the label's
  // height this gives 10, level with the image's top.
  EXPECT_EQ(label->y(), 16 / 2 + 10 - 16 / 2);
  // The same empty list as above, so the missing name alone makes the difference.
  EXPECT_FALSE(icon->IsPropertyAvailable(L"", &properties)) << "no resource name";
}

// The information text in a container over the sample database's texts.
struct TInfoBench {
  // Builds a frame with a single InfoText row and activates a container on it with all given
  // objects selected. The data is either a property name or a string ID. The objects are not owned
  // and have to outlive the bench.
  TInfoBench(const wchar_t* data, const wchar_t* options, std::vector<Mpd_ns::TMPXMLObject*> objects) {
    RegisterAllEditors();
    // The caption is Note whatever the data says, so the label's width does not change from case
    // to case.
    QrbTest::TDefRow row{1, 0, L"InfoText", data, L"Note", 901};
    row.options = options;
    // The first name has to be the class name that TNoteObject gives itself, or the container
    // would find no frame for the selected objects. The frame is added before the container is
    // activated and looks for it.
    provider.definitions.AddFrame(L"INFO_REVIEW", L"GENERIC_GUI_FRAME", {row});
    parent.resize(600, 300);
    container = std::make_unique<TQRBEditorContainer>(0x1120003, &parent, &controller, &provider);
    controller.Show(objects);
    // Selects both objects where there are two; with one selected, a disagreement could not show.
    controller.SelectAll();
    container->GetHostFrame()->resize(580, 280);
    parent.show();
    // Comes last, when provider, selection and sizes are in place, since the editors are built for
    // the selection of that moment.
    container->SetActive(true);
    QrbTest::Pump();
  }
  // Finds the information text among the children of the current frame's root editor, or gives
  // null when there is no frame, no root or no such child, which the tests assert against.
  TQRBEdit_InfoText* Editor() {
    TQRBEditorGUIFrame* frame = container->GetCurrentFrame();
    if (!frame || !frame->GetRootEditor()) return nullptr;
    for (TQRBEditorBase* child : frame->GetRootEditor()->GetChildren())
      if (auto* text = dynamic_cast<TQRBEdit_InfoText*>(child)) return text;
    return nullptr;
  }
  // Declared first and so destroyed last, after the container whose editors read their texts from
  // the database; the container, declared last, goes before the parent, controller and provider it
  // was given.
  QrbTest::SampleDatabaseScope database;
  QrbTest::TFixtureProvider provider;
  QrbTest::TListController controller;
  QWidget parent;
  std::unique_ptr<TQRBEditorContainer> container;
};

// A model object of the review class with a text "Note" and a number "Count".
class TNoteObject : public QrbTest::TNamedXMLObject {
 public:
  // The base class is given the text property Note by name; the number Count is added here with
  // its own description, because a number needs another type.
  TNoteObject(std::uint32_t id, const wchar_t* note, std::int32_t count)
      : TNamedXMLObject(id, L"INFO_REVIEW", {L"Note"}) {
    Bo_ns::TQRBPropertyInfoTypesEx description(L"Count", &Bo_ns::ttypInt32, &Bo_ns::tstorValue,
                                               &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
    // Must come before the value is set below, as the object has no Count until then.
    AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
    SetPropertyText(L"Note", note);
    SetPropertyInt32(L"Count", count);
  }
};

TEST(ReviewPageEditors, TheInfoTextShowsAPropertyOrADatabaseTextAtItsSize) {
  struct Row {
    const char* what;
    const wchar_t* data;
    const wchar_t* options;
    bool two;               // a second object disagreeing in both properties
    const wchar_t* shown;   // the whole text, or its start when prefix
    bool prefix;
    QSize size;             // empty: only the width is checked, 250
  };
  // The rows separate three sources of text. A text property gets the mark when the objects
  // disagree, a number shows the first object's 4 without it, and a name that is no property is
  // looked up as a string ID. Leaving out $Width gives 250, as the second row's 250 by 30 shows.
  const Row rows[] = {
      {"a text property", L"Note", L"$Width:120;$Height:40", false, L"Fader 3", false, QSize(120, 40)},
      {"a text property two objects disagree in", L"Note", L"$Height:30", true, L"Fader 3(Not unique!)", false,
       QSize(250, 30)},
      {"a number property is the first object's text, never marked", L"Count", L"", true, L"4", false, QSize()},
      {"a string ID of the text database", L"STR_NOTE_PREFERRED_COLOR", L"$Width:300;$Height:60", false,
       L"Preferred colors can be selected", true, QSize(300, 60)},
      {"an unknown string ID is an empty text", L"STR_REVIEW_NOT_THERE", L"", false, L"", false, QSize()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RegisterAllEditors();
    // Both objects stand before the bench, so they are still alive when it is destroyed.
    TNoteObject a(1, L"Fader 3", 4);
    TNoteObject b(2, L"Fader 4", 5);
    std::vector<Mpd_ns::TMPXMLObject*> objects{&a};
    if (row.two) objects.push_back(&b);
    TInfoBench bench(row.data, row.options, objects);
    TQRBEdit_InfoText* editor = bench.Editor();
    ASSERT_NE(editor, nullptr);
    QLabel* text = editor->GetTextLabel();
    ASSERT_NE(text, nullptr);
    const std::wstring shown = text->text().toStdWString();
    if (row.prefix) {
      // Compares just the beginning of the database text, so its later words may change without
      // breaking the test. If the text is shorter, substr returns what there is and the comparison
      // fails in the normal way.
      EXPECT_EQ(shown.substr(0, std::wcslen(row.shown)), row.shown) << Platform::ToUtf8(shown);
    } else {
      EXPECT_EQ(shown, row.shown);
    }
    if (row.size.isEmpty()) {
      EXPECT_EQ(text->width(), 250);
    } else {
      EXPECT_EQ(text->size(), row.size);
    }
    QLabel* label = editor->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(text->y(), label->y());
    // The text begins 20 to the right of the caption, but not left of 150: with a short caption it
    // stays at 150, with a long one it moves right.
    EXPECT_EQ(text->x(), std::max(label->x() + label->width() + 20, 150));
    EXPECT_EQ(a.GetPropertyText(L"Note", nullptr, L""), L"Fader 3") << "showing writes nothing";
    EXPECT_EQ(a.GetPropertyInt32(L"Count"), 4);
  }
  // A listed property the object lacks says so.
  TNoteObject object(1, L"x", 0);
  TInfoBench bench(L"Note", L"", {&object});
  TQRBEdit_InfoText* editor = bench.Editor();
  ASSERT_NE(editor, nullptr);
  Bo_ns::TObjectsList properties;
  // Lists a name without any object behind it, so the editor finds it allowed by the list but has
  // no property to read.
  properties.Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(nullptr), 0, L"ABSENT"));
  // More than a question: the editor was made for Note, yet the Update below shows the result for
  // ABSENT, so the call has to come before it.
  ASSERT_TRUE(editor->IsPropertyAvailable(L"ABSENT", &properties));
  editor->Update();
  QrbTest::Pump();
  EXPECT_EQ(editor->GetTextLabel()->text(), QStringLiteral("NO Data"));
}

// The visible editor captions below a widget, in their order.
std::vector<std::wstring> Captions(QWidget* within) {
  // Hidden labels are left out, so the result tells which page is really showing.
  std::vector<std::wstring> shown;
  for (QLabel* label : within->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
    if (label->isVisible() && !label->text().isEmpty()) shown.push_back(label->text().toStdWString());
  // Sorted by text, because the order in which child widgets are found is no part of the test;
  // expected lists therefore have to be in alphabetical order, such as Again before Third.
  std::sort(shown.begin(), shown.end());
  return shown;
}

TEST(ReviewPageEditorsPages, ThreeFrameNamesGiveThreeTabsEachBuildingItsOwnFrameForTheSelection) {
  RegisterAllEditors();
  QrbTest::TFixtureProvider provider;
  provider.definitions.AddFrame(L"PAGED_REVIEW", L"PAGE_ONE", {{1, 0, L"LabelEdit", L"One", L"First", 811}});
  provider.definitions.AddFrame(L"PAGED_REVIEW", L"PAGE_TWO", {{1, 0, L"LabelEdit", L"Two", L"Second", 812}});
  // Uses the property One a second time, so two pages edit the same value and the third one must
  // show what the first one shows.
  provider.definitions.AddFrame(L"PAGED_REVIEW", L"PAGE_THREE", {{1, 0, L"LabelEdit", L"Three", L"Third", 813},
                                                                  {2, 0, L"LabelEdit", L"One", L"Again", 814}});
  // The row's data is the list of frame names, divided by commas; each name becomes one tab in
  // that order.
  provider.definitions.AddFrame(L"PAGED_REVIEW", L"GENERIC_GUI_FRAME",
                                {{1, 0, L"PageControl", L"PAGE_ONE,PAGE_TWO,PAGE_THREE", L"", 810}});
  QrbTest::TNamedXMLObject object(1, L"PAGED_REVIEW", {L"One", L"Two", L"Three"});
  object.SetPropertyText(L"One", L"uno");
  object.SetPropertyText(L"Three", L"tre");
  QrbTest::TListController controller;
  QWidget parent;
  parent.resize(600, 400);
  // Declared after the parent, controller and provider it refers to, so it is destroyed before
  // them.
  TQRBEditorContainer container(0x1120003, &parent, &controller, &provider);
  controller.Show({&object});
  controller.SelectByIndex(0);
  container.GetHostFrame()->resize(580, 380);
  parent.show();
  container.SetActive(true);
  QrbTest::Pump();
  TQRBEdit_PageControl* editor = nullptr;
  ASSERT_NE(container.GetCurrentFrame(), nullptr);
  for (TQRBEditorBase* child : container.GetCurrentFrame()->GetRootEditor()->GetChildren())
    if (auto* paged = dynamic_cast<TQRBEdit_PageControl*>(child)) editor = paged;
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetFrameNames(), (std::vector<std::wstring>{L"PAGE_ONE", L"PAGE_TWO", L"PAGE_THREE"}));
  QTabWidget* pages = editor->GetPageControl();
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 3);
  const wchar_t* names[] = {L"PAGE_ONE", L"PAGE_TWO", L"PAGE_THREE"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pages->widget(i)->objectName().toStdWString(), names[i]);
    // Looks at direct children only, since the editors built on a page bring labels of their own
    // further down.
    QLabel* sheet = pages->widget(i)->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(sheet, nullptr);
    // Index first, then the frame's name: the first page reads 0 <TabSheet TExt> PAGE_ONE.
    EXPECT_EQ(sheet->text().toStdWString(), Platform::FormatW(L"%i <TabSheet TExt> %s", i, names[i]));
  }
  EXPECT_EQ(pages->currentIndex(), 0);
  // Just one caption, although three frames are defined: a page's editors are not on show before
  // its tab is chosen.
  EXPECT_EQ(Captions(pages), (std::vector<std::wstring>{L"First"}));
  ASSERT_NE(editor->GetPageContainer(), nullptr);
  // The container inside the page has the outer one as its parent, which ties the page's editors
  // to the frame around them.
  EXPECT_EQ(editor->GetPageContainer()->GetParentContainer(), &container);

  // To the third tab: its two editors over the same object; back to the first: its one again.
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
  QrbTest::Pump();
  EXPECT_EQ(pages->currentIndex(), 2);
  // The container is asked for afresh after each change of tab, so the test does not rely on the
  // earlier pointer staying valid.
  EXPECT_EQ(editor->GetPageContainer()->GetGUIDefName(), L"PAGE_THREE");
  EXPECT_EQ(Captions(pages), (std::vector<std::wstring>{L"Again", L"Third"}));
  std::vector<std::wstring> values;
  for (QLineEdit* field : pages->findChildren<QLineEdit*>())
    if (field->isVisible()) values.push_back(field->text().toStdWString());
  std::sort(values.begin(), values.end());
  // PAGE_THREE shows Three as tre and One as uno; the field of the first page is no longer
  // visible, or uno would be listed twice.
  EXPECT_EQ(values, (std::vector<std::wstring>{L"tre", L"uno"}));
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
  QrbTest::Pump();
  EXPECT_EQ(editor->GetPageContainer()->GetGUIDefName(), L"PAGE_ONE");
  EXPECT_EQ(Captions(pages), (std::vector<std::wstring>{L"First"}));
  // Called with the first page built, because the size follows from the content of the page on
  // show: 20 more in width and 35 more in height.
  editor->ApplyDefaultSize();
  EXPECT_EQ(editor->GetStoredWidth(), editor->GetPageContainer()->GetContentWidth() + 20);
  EXPECT_EQ(editor->GetStoredHeight(), editor->GetPageContainer()->GetContentHeight() + 35);
}

// Encodes an image in memory, giving the bytes as a picture file would hold them. The format is
// named because a buffer has no file name to tell it from.
QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QImage Filled(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  return image;
}

// One bit per pixel with a table of two colours; the fill with 1 picks the second entry, white.
// PNG can store one bit per pixel, so the depth survives the way through the bytes.
QImage Mono(int width, int height) {
  QImage image(width, height, QImage::Format_Mono);
  image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  image.fill(1);
  return image;
}

TEST(ReviewPageEditors, ThePictureViewPlacesCentresOrStretchesAndNamesSizeAndDepth) {
  struct Row {
    const char* what;
    QImage picture;
    QRect image;  // in the frame
    const wchar_t* depth;
  };
  // The frame is 150 by 50. Up to 24 by 24 the picture is centred: (150 - 24) / 2 = 63 and (50 -
  // 24) / 2 = 13, and for 8 by 8 it is 71 and 21. If either side is larger it starts at 0, 0.
  // Width and height are held separately at 150 and 100, so 200 by 50 becomes 150 by 50 without
  // keeping its proportions.
  const Row rows[] = {
      {"24 x 24 is the largest centred", Filled(24, 24), QRect(63, 13, 24, 24), nullptr},
      {"25 wide is not centred", Filled(25, 24), QRect(0, 0, 25, 24), nullptr},
      {"24 wide but 25 high is not centred", Filled(24, 25), QRect(0, 0, 24, 25), nullptr},
      {"wider than 150 is held at 150", Filled(200, 50), QRect(0, 0, 150, 50), nullptr},
      {"higher than 100 is held at 100", Filled(100, 120), QRect(0, 0, 100, 100), nullptr},
      {"a one-bit picture", Mono(8, 8), QRect(71, 21, 8, 8), L"Monochrome"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bo_ns::ttyp_u streamType(&Bo_ns::ClassID_TBlockStream, Bo_ns::TQRBVarParam{});
    TTypedObject object(1, L"Picture", &streamType);
    Bo_ns::TQRBPropertyData value;
    ASSERT_NE(object.GetProperty(L"Picture", false), nullptr);
    // The stream got from the value is the property's own, so the bytes written to it below are
    // what the editor later shows.
    object.GetProperty(L"Picture", false)->GetValue(value);
    auto* stream = dynamic_cast<Bo_ns::TBlockStream*>(value.GetObject());
    ASSERT_NE(stream, nullptr);
    const QByteArray bytes = Png(row.picture);
    stream->GetStream()->Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Made after the stream is filled, because the picture is read when the editor is activated.
    TBench bench(L"PictureView", L"", &object, L"Picture");
    auto* editor = bench.As<TQRBEdit_PictureView>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetFramePanel(), nullptr);
    EXPECT_EQ(editor->GetFramePanel()->geometry(), QRect(150, 5 + 5 + 30, 150, 50));
    EXPECT_EQ(editor->GetInfoLabel()->pos(), QPoint(150, 5));
    EXPECT_EQ(editor->GetImage()->geometry(), row.image);
    // Decodes the same bytes apart from the editor, to learn the depth that its text has to name.
    const QImage decoded = DecodePicture(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
    ASSERT_FALSE(decoded.isNull());
    // For colour pictures the expected name comes from the decoded image, as the depth depends on
    // how the PNG is read; the words themselves are pinned down in the one-bit row alone.
    const std::wstring depth = row.depth ? std::wstring(row.depth) : PictureDepthName(decoded);
    if (row.depth) { EXPECT_EQ(PictureDepthName(decoded), row.depth); }
    // Names the size of the picture and not the size it is drawn at: 200 by 50 is reported as such
    // though held at 150. The casts match %u, which expects unsigned arguments.
    EXPECT_EQ(editor->GetInfoLabel()->text().toStdWString(),
              Platform::FormatW(L"%u x %u Pixels, %s", static_cast<unsigned>(row.picture.width()),
                                static_cast<unsigned>(row.picture.height()), depth.c_str()));
    const TPictureColorButtons& buttons = editor->GetColorButtons();
    ASSERT_NE(buttons.white, nullptr);
    // The three buttons stand side by side from right to left, each 25 wide: white at 120, grey at
    // 95, black at 70. White ends at 145, which leaves 5 to the frame at 150.
    EXPECT_EQ(buttons.white->geometry(), QRect(120, editor->GetFramePanel()->y(), 25, 25));
    EXPECT_EQ(buttons.grey->geometry(), QRect(95, editor->GetFramePanel()->y(), 25, 25));
    EXPECT_EQ(buttons.black->geometry(), QRect(70, editor->GetFramePanel()->y(), 25, 25));
  }
}

TEST(ReviewPageEditors, ThePictureListsButtonsSetItsBackgroundUnlessTheDefinitionGivesOne) {
  TTypedObject object(1, L"Value", &Bo_ns::ttypUInt32);
  // Zero for both preview sizes must not give an empty preview: the editor falls back to 16 by 16.
  TBench bench(L"PictureSelect", L"$PreviewWidth:0;$PreviewHeight:0;$ShowText:0", &object, L"Value");
  auto* editor = bench.As<TQRBEdit_PictureSelect>();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->GetList(), nullptr);
  EXPECT_EQ(editor->GetPreviewWidth(), 16u);
  EXPECT_EQ(editor->GetPreviewHeight(), 16u);
  EXPECT_EQ(editor->GetTextHeight(), 0);
  // Preview height plus 3 above and 3 below, 22 in all, with no text line to add.
  EXPECT_EQ(editor->GetEntryHeight(), 16 + 3 * 2);
  EXPECT_EQ(editor->GetList()->width(), 150);
  EXPECT_TRUE(editor->AreColorButtonsShown());
  const TPictureColorButtons& buttons = editor->GetColorButtons();
  ASSERT_NE(buttons.black, nullptr);
  EXPECT_TRUE(buttons.black->isVisible());
  EXPECT_EQ(buttons.white->x(), 120);
  EXPECT_EQ(buttons.grey->x(), 95);
  EXPECT_EQ(buttons.black->x(), 70);
  EXPECT_EQ(buttons.grey->size(), QSize(25, 25));
  QTest::mouseClick(buttons.black, Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(editor->GetBackground(), QColor(0, 0, 0));
  QTest::mouseClick(buttons.grey, Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(editor->GetBackground(), QColor(0x80, 0x80, 0x80));

  TTypedObject other(2, L"Value", &Bo_ns::ttypUInt32);
  // A background in the definition settles the colour, so the buttons are made but stay hidden.
  TBench given(L"PictureSelect", L"$ImgBGColor:255", &other, L"Value");
  auto* fixed = given.As<TQRBEdit_PictureSelect>();
  ASSERT_NE(fixed, nullptr);
  EXPECT_FALSE(fixed->AreColorButtonsShown());
  ASSERT_NE(fixed->GetColorButtons().white, nullptr);
  EXPECT_FALSE(fixed->GetColorButtons().white->isVisible());
  EXPECT_GT(fixed->GetTextHeight(), 0) << "texts are shown by default";
  // Here the text line adds to the height. The preview is 16 without any option too, the same
  // value that zero falls back to.
  EXPECT_EQ(fixed->GetEntryHeight(), fixed->GetTextHeight() + 16 + 6);
}

// ---- The running program over the sample project ----

using Mixplan::TMPMainForm;

// A new or opened project takes its time under the sanitizers on a loaded machine: up to 20 s.
bool WaitFor(const std::function<bool()>& condition) {
  // 1000 turns of 20 ms make up the 20 s, with events handled in between. The condition is tested
  // again after the loop, so it must be free of side effects.
  for (int i = 0; i < 1000 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

void ClickRow(Mixplan::TTreeFrm& tree, const QModelIndex& index) {
  // Scrolled to first, as a row outside the view has no spot that can be clicked. visualRect is in
  // the viewport's coordinates, so the click goes to the viewport.
  tree.Tree()->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(index).center());
  QrbTest::Pump();
}

void ClickTab(QTabWidget* pages, int index) {
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
  QrbTest::Pump();
}

// The project row's pages: those of the project frame.
QTabWidget* ShownPages(TMPMainForm& form) {
  // Null when another kind of frame is active. The tab widget belongs to the frame, so callers ask
  // again once the frame has been replaced.
  auto* frame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
  return frame ? frame->ProjectPages : nullptr;
}

// The visible text field whose editor's caption reads so.
QLineEdit* Field(QWidget* within, const QString& caption) {
  // Pairs a field with its caption through their common parent widget. Hidden fields are passed
  // over, so null can also mean that the field's page is not showing.
  for (QLineEdit* field : within->findChildren<QLineEdit*>(QStringLiteral("EditorLineEdit"))) {
    if (!field->isVisible() || !field->parentWidget()) continue;
    for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
      if (label->text() == caption) return field;
  }
  return nullptr;
}

std::size_t Steps(TMPMainForm& form) {
  auto* undo = dynamic_cast<Bo_ns::TUndoManager*>(form.App()->GetUndoManager());
  // If the undo manager is of another class, the result is the largest size_t. A later comparison
  // with steps + 1 then fails, because that sum wraps to 0.
  return undo ? undo->GetStepCount() : static_cast<std::size_t>(-1);
}

void TypeAndEnter(QLineEdit* field, const char* text) {
  // The click gives the field the focus, the selection makes the typed text replace the old one,
  // and Enter commits it.
  QTest::mouseClick(field, Qt::LeftButton);
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
  QrbTest::Pump();
}

TEST(ReviewPageEditorsProgram, TheProjectRowsNetworkTabIsEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  // Message boxes that come up during the run are answered No, so none of them can hold it up.
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-pages.qp9").string());
  std::vector<std::wstring> log;
  // An ASSERT in here leaves the function given to RunProgram and not the test, so the exit code
  // and the log are still checked afterwards.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    // The project was built past the user interface, so the tree has to be told to read it before
    // its first row can be clicked.
    tree->Refresh();
    form.resize(1000, 650);
    form.show();
    form.activateWindow();
    // Key presses and the Ctrl+Z shortcut need an active window, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    // Asks for the active project on every call, because New and Open put another one in its
    // place; a pointer kept from before would miss that.
    auto stored = [&] {
      auto* properties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(manager.GetActiveProject());
      return properties ? properties->GetPropertyText(L"NetworkPrefix", nullptr, L"") : std::wstring(L"<none>");
    };
    const std::wstring original = stored();
    // Records the log while the pages are built and edited; it is searched at the end of the test
    // for failed lookups and exceptions.
    log = QrbTest::CaptureLog([&] {
      ClickRow(*tree, tree->Model()->index(0, 0));
      QTabWidget* pages = ShownPages(form);
      ASSERT_NE(pages, nullptr);
      ASSERT_EQ(pages->count(), 2);
      EXPECT_EQ(pages->tabText(0), QStringLiteral("Project Information"));
      EXPECT_EQ(pages->tabText(1), QStringLiteral("Global Settings"));
      ClickTab(pages, 1);
      QLineEdit* prefix = Field(pages, QStringLiteral("Address prefix"));
      ASSERT_NE(prefix, nullptr);
      EXPECT_EQ(prefix->text().toStdWString(), original);
      EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-pages-network.png")));

      // One edit, one undo step; Ctrl+Z takes it back, in the data and on the page.
      const std::size_t steps = Steps(form);
      TypeAndEnter(prefix, "172.20.1.");
      EXPECT_EQ(stored(), L"172.20.1.");
      EXPECT_EQ(Steps(form), steps + 1) << "one undo step for the edit";
      QTest::keyClick(prefix, Qt::Key_Z, Qt::ControlModifier);
      QrbTest::Pump();
      EXPECT_EQ(stored(), original);
      // The undo reads the project again: the frame opens on its first page anew.
      ClickTab(pages, 1);
      // The field has to be found again: the pages were built anew, and the pointer from before
      // the undo may no longer be used.
      prefix = Field(pages, QStringLiteral("Address prefix"));
      ASSERT_NE(prefix, nullptr);
      EXPECT_EQ(prefix->text().toStdWString(), original);

      // Away to the first tab and back: the page is built again with the stored value.
      ClickTab(pages, 0);
      // The field is not visible on the first tab, so Field gives null.
      EXPECT_EQ(Field(pages, QStringLiteral("Address prefix")), nullptr);
      ClickTab(pages, 1);
      prefix = Field(pages, QStringLiteral("Address prefix"));
      ASSERT_NE(prefix, nullptr);
      EXPECT_EQ(prefix->text().toStdWString(), original);
      // This value stays and is the one that gets saved, different both from the original and from
      // the undone 172.20.1.
      TypeAndEnter(prefix, "10.99.0.");
      EXPECT_EQ(stored(), L"10.99.0.");
    });

    // Queued before the command is triggered, since the file dialog takes its answer from this
    // list.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // The save runs its course before the next file command, which a running one refuses.
    ASSERT_TRUE(WaitFor([&] { return !form.IsFileCommandRunning() && form.Action("FileNew")->isEnabled(); }));
    form.Action("FileNew")->trigger();
    // The new project is back at the original prefix, so the 10.99.0. seen after opening can only
    // come from the file.
    EXPECT_TRUE(WaitFor([&] { return stored() == original; })) << Platform::ToUtf8(stored());
    dialogs.names.push_back(file);
    ASSERT_TRUE(WaitFor([&] { return !form.IsFileCommandRunning() && form.Action("FileOpen")->isEnabled(); }));
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(WaitFor([&] { return stored() == L"10.99.0."; })) << Platform::ToUtf8(stored());
    // Opening has replaced the project, so the row is clicked again to get a frame for the new
    // one.
    ClickRow(*tree, tree->Model()->index(0, 0));
    QTabWidget* reopened = ShownPages(form);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->count(), 2);
    ClickTab(reopened, 1);
    QLineEdit* prefix = Field(reopened, QStringLiteral("Address prefix"));
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(prefix->text(), QStringLiteral("10.99.0."));
  });
  EXPECT_EQ(exitCode, 0);
  for (const std::wstring& line : log) {
    EXPECT_EQ(line.find(L"NOT found"), std::wstring::npos) << Platform::ToUtf8(line);
    EXPECT_EQ(line.find(L"Exception"), std::wstring::npos) << Platform::ToUtf8(line);
  }
}

// The channel colour's code is white as the palette makes it: it is given another colour first,
// outside any edit, so that "White" changes it and its write is a step of its own.
TEST(ReviewPageEditorsProgram, AColourCodesDialogColourAndWhiteButtonAreOneUndoStepEach) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1000, 650);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    auto* project = dynamic_cast<Mpd_ns::TMPProject*>(manager.GetActiveProject());
    ASSERT_NE(project, nullptr);
    auto* global = dynamic_cast<Mpd_ns::TGlobalData*>(project->GetGlobalData());
    ASSERT_NE(global, nullptr);
    auto* palettes = dynamic_cast<Mpd_ns::TColorPalettes*>(global->GetPalettes());
    ASSERT_NE(palettes, nullptr);
    Mpd_ns::TColorCode* code = palettes->PaletteAt(0)->FindCode(22);
    ASSERT_NE(code, nullptr);
    // Asserts that the value really changed. From here on the code holds 0xFF336699, the colour
    // that the undo steps below have to bring back.
    ASSERT_EQ(code->SetPropertyUInt32(L"RGBValue", 0xFF336699u), Bo_ns::PROP_SET_CHANGED);
    const std::uint32_t before = code->GetRGBValue();
    ASSERT_NE(before, 0xFFFFFFFFu) << "a white colour leaves the button nothing to change";
    // Set before the frame is shown, so that its editors are built with this scale.
    form.App()->SetDisplayScale(1.25);
    ASSERT_TRUE(form.ShowFrame(code->AsBO()));
    QrbTest::Pump();
    // A colour code's row shows the colours' frame, whose editors edit the code.
    ASSERT_NE(form.GetActiveFrame(), nullptr);
    QWidget& view = *form.GetActiveFrame();
    auto* select = view.findChild<QPushButton*>(QStringLiteral("EditorColorSelect"));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->size(), QSize(75, 25)) << "the select button is not scaled";
    QPushButton* white = nullptr;
    // The button is picked by its text, as several buttons can share the same object name.
    for (QPushButton* button : view.findChildren<QPushButton*>(QStringLiteral("EditorButton")))
      if (button->text() == QStringLiteral("White")) white = button;
    ASSERT_NE(white, nullptr);
    // 75 x 1.25 = 93.75 and 25 x 1.25 = 31.25, both cut to whole numbers.
    EXPECT_EQ(white->size(), QSize(93, 31)) << "75 and 25 at 1.25, truncated";
    auto* icon = view.findChild<QLabel*>(QStringLiteral("EditorIcon"));
    ASSERT_NE(icon, nullptr);
    // The same numbers as without a scale: the icon, like the select button, keeps its size at
    // 1.25.
    EXPECT_EQ(icon->geometry(), QRect(10, 10, 16, 16));
    ASSERT_NE(icon->parentWidget(), nullptr);
    EXPECT_EQ(icon->parentWidget()->height(), 10 + 16 + 10) << "the icon's panel on the page";

    const std::size_t steps = Steps(form);
    dialogs.colors.push_back(0x102030);
    QTest::mouseClick(select, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(dialogs.colorsAsked.size(), 1u);
    // The dialog opens with the stored colour without its alpha, 0x336699.
    EXPECT_EQ(dialogs.colorsAsked[0], before & 0xFFFFFFu);
    EXPECT_EQ(code->GetRGBValue(), 0xFF102030u);
    EXPECT_EQ(Steps(form), steps + 1) << "the dialog's colour is one undo step";
    auto* hex = view.findChild<TQRBEditField*>(QStringLiteral("EditorColorHex"));
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->text(), QStringLiteral("102030"));
    form.activateWindow();
    // Sent to the window and not to a field, so the program's own undo is used and not that of a
    // text field.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), before);
    // Looked up afresh, as the undo may have rebuilt the editors; the same holds for the White
    // button further down.
    hex = view.findChild<TQRBEditField*>(QStringLiteral("EditorColorHex"));
    ASSERT_NE(hex, nullptr);
    // Six digits with leading zeros, the form in which the field shows a colour.
    EXPECT_EQ(hex->text().toStdWString(), Platform::FormatW(L"%06X", before & 0xFFFFFFu));

    white = nullptr;
    for (QPushButton* button : view.findChildren<QPushButton*>(QStringLiteral("EditorButton")))
      if (button->text() == QStringLiteral("White")) white = button;
    ASSERT_NE(white, nullptr);
    // Taken after the undo, so the button's step is counted from the state the undo left.
    const std::size_t beforeWhite = Steps(form);
    QTest::mouseClick(white, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), 0xFFFFFFFFu);
    // Waits for the step instead of checking at once, since it may be completed after the click
    // has been handled.
    EXPECT_TRUE(WaitFor([&] { return Steps(form) == beforeWhite + 1; }))
        << "the button's write is one undo step; steps " << beforeWhite << " before, " << Steps(form) << " after; undo says \""
        << Platform::ToUtf8(form.App()->GetUndoManager()->GetStatusText()) << "\", "
        << form.App()->GetUndoManager()->GetSavedObjectCount(true) << " objects saved";
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-colour-white.png")));
    // The next edit is a step of its own: one Ctrl+Z takes back only the dialog's colour.
    select = view.findChild<QPushButton*>(QStringLiteral("EditorColorSelect"));
    ASSERT_NE(select, nullptr);
    // A second edit straight after the button's write: if both fell into one step, the first
    // Ctrl+Z would go back to 0xFF336699 and not to white.
    dialogs.colors.push_back(0x445566);
    QTest::mouseClick(select, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), 0xFF445566u);
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), 0xFFFFFFFFu) << "Ctrl+Z undoes the dialog's colour alone";
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), before) << "a second Ctrl+Z undoes the button's write";
    // Ends the scale of 1.25 set above before the program closes.
    form.App()->SetDisplayScale(0.0);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace review_page_editors_test
