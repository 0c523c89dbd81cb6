// The button, colour, information icon and information text editors on the real classes: the
// registry rows, the button's message or write and its width, the colour's hex field (shown
// digits, typed and padded values, refused characters), its swatch and the scripted colour
// dialog, and the texts an information text shows from the sample database's text database or
// from a property.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/ProtocolLog.h"
#include "../support/SampleDatabaseScope.h"
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "EditorBench.h"
#include "EditorFixtures.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/QRBEditButton.h"
#include "Mixplan/QRBEditColorDialog.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditInfo.h"
#include "Mixplan/QRBEditPageControl.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "services/QRBParser.h"

using namespace Qrbobjedit;

// Named, so that the unity build keeps these fixtures apart from the other files' own.
namespace info_editors_test {

using QrbTest::RegisterAllEditors;
using TTypedObject = QrbTest::TOnePropertyObject;
using TRecordingController = QrbTest::TMessageRecordingController;
using TEditorBench = QrbTest::TOneEditorBench;

// The conversion to ARGB32 makes the result comparable with qRgb(), which carries full alpha, so
// an expected colour also demands an opaque pixel. Both coordinates must lie in 0 to 15.
QRgb IconPixel(QPushButton* button, int x, int y) {
  return button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

TEST(MixplanInfoEditors, TheRegistryMakesEachEditorByItsAlias) {
  // Registration comes first because CreateEditor looks the alias up among the registered editors.
  RegisterAllEditors();
  struct Row {
    const wchar_t* alias;
    const Platform::Guid* id;
    const wchar_t* typeName;
    const wchar_t* docName;
  };
  // Two aliases are written in another case than the documented names, "button" for "Button" and
  // "ICON" for "Icon", so the rows also check that the lookup ignores case.
  const Row rows[] = {
      {L"InfoText", &EDID_InfoText, L"ED_InfoText", L"InfoText"},
      {L"button", &EDID_Button, L"ED_Button", L"Button"},
      {L"ICON", &EDID_InfoIcon, L"ED_Icon", L"Icon"},
      {L"ColorDialog", &EDID_ColorDialog, L"ED_ColorDialog", L"ColorDialog"},
  };
  for (const Row& row : rows) {
    // No surface, data source or definition is needed to make an editor and read its registry
    // entry. The caller owns the returned editor, hence the unique_ptr.
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(row.alias, nullptr, nullptr, nullptr, L"Value"));
    ASSERT_NE(editor, nullptr) << Platform::ToUtf8(row.alias);
    // This compares pointers: the editor must refer to the very entry that is registered under the
    // ID, not to an equal copy.
    EXPECT_EQ(editor->GetFactoryInfo(), GetEditorFactoryInfo(*row.id));
    EXPECT_EQ(editor->GetFactoryInfo()->typeName, row.typeName);
    EXPECT_EQ(GetEditorFactoryInfo(*row.id)->describe()->name, row.docName);
    EXPECT_EQ(GetEditorFactoryInfo(*row.id)->describe()->childCount, 6);
  }
  EXPECT_EQ(GetEditorFactoryInfo(EDID_ColorDialog)->describe()->children[0].childCount, 7);
}

TEST(MixplanInfoEditors, TheButtonWritesItsNumberOrSendsItsMessage) {
  struct Row {
    const char* what;
    const wchar_t* options;
    std::uint32_t written;  // the property after a click; 0 when nothing is written
    std::vector<std::uint32_t> message;  // the message the controller's window gets
    int width;
  };
  // The first row leaves MSGID out and still writes LPARAM, so a missing MSGID counts as 0.
  // Without "WidthBtn" the expected width is 75.
  const Row rows[] = {
      {"MSGID 0 writes LPARAM 7", L"$LPARAM:7", 7, {}, 75},
      {"the whole unsigned range", L"$MSGID:0;$LPARAM:4294967295", 4294967295u, {}, 75},
      {"a message goes to the controller's window", L"$MSGID:1100;$WPARAM:3;$LPARAM:9;$WidthBtn:120", 0,
       {1100, 3, 9}, 120},
      {"a message whose receiver reads an object is refused", L"$MSGID:1078;$LPARAM:5", 0, {}, 75},
      {"the controller's own messages are refused", L"$MSGID:1235;$WPARAM:58", 0, {}, 75},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TTypedObject object(1, L"Value", &Bo_ns::ttypUInt32);
    TEditorBench bench(L"Button", row.options, {&object});
    auto* editor = bench.As<TQRBEdit_Button>();
    ASSERT_NE(editor, nullptr);
    QPushButton* button = editor->GetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Caption"));
    EXPECT_EQ(button->width(), row.width);
    EXPECT_EQ(button->height(), 25);
    EXPECT_EQ(button->y(), 3);
    // Rows that write nothing have 0 here although their LPARAM may be 9 or 5, so the option is
    // compared just for the writing rows. The option is read as signed: 4294967295 comes back as
    // -1, and the cast restores the unsigned value.
    if (row.written) {
      EXPECT_EQ(static_cast<std::uint32_t>(editor->GetControlOptions()->GetPropertyInt32(L"LPARAM")), row.written);
    }
    // Collects the lines of both clicks, so a count of 1 below means that the second click on a
    // refused message stayed silent.
    std::vector<std::wstring> log;
    for (int click = 0; click < 2; ++click) {
      // Reset before each click, so that the second click must write the value again and cannot
      // pass on what the first one left.
      object.SetPropertyUInt32(L"Value", 0);
      // The events are pumped inside the capture, so that lines logged while the click's queued
      // work runs are caught too.
      const auto lines = QrbTest::CaptureLog([&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QrbTest::Pump();
      });
      log.insert(log.end(), lines.begin(), lines.end());
      EXPECT_EQ(object.GetPropertyUInt32(L"Value"), row.written) << "click " << click;
    }
    // Told from the row itself: "MSGID:1" matches 1100, 1078 and 1235 but not 0, and the expected
    // message then rules out 1100. A new refused row must therefore have an ID that starts with 1,
    // or this test has to change.
    const bool refused = std::wstring(row.options).find(L"MSGID:1") != std::wstring::npos && row.message.empty();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::wstring& line) { return line.find(L"is not sent from a button") != std::wstring::npos; }),
              refused ? 1 : 0)
        << "a refusal is logged once";
    if (row.message.empty()) {
      EXPECT_TRUE(bench.controller.messages.empty());
    } else {
      // One message for each of the two clicks.
      ASSERT_EQ(bench.controller.messages.size(), 2u);
      EXPECT_EQ(bench.controller.messages[0], row.message);
    }
    // Action 58 is what the controller records for a property write, once per click. This shows
    // that the button writes through its controller and that neither a sent nor a refused message
    // causes a write.
    EXPECT_EQ(std::count(bench.controller.actions.begin(), bench.controller.actions.end(), 58u), row.written ? 2 : 0);
  }
}

TEST(MixplanInfoEditors, TheColourFieldShowsTheDigitsAndWritesWhatIsTyped) {
  struct Row {
    const char* what;
    const char* typed;  // typed into the emptied field, then Enter
    const wchar_t* shownAfter;
    std::uint32_t stored;
  };
  // The stored value is the six digits with 0xFF as the top byte. For "1G.2z3" the field drops G,
  // the full stop and z, keeps "123", and pads it to "000123", stored as 0xFF000123. The seventh
  // digit of "1234567" is lost to the length limit of 6, not shifted in.
  const Row rows[] = {
      {"six digits", "ABCDEF", L"ABCDEF", 0xFFABCDEF},
      {"lower case", "abcdef", L"ABCDEF", 0xFFABCDEF},
      {"five digits are padded on the left", "12345", L"012345", 0xFF012345},
      {"letters beyond F and the full stop are refused", "1G.2z3", L"000123", 0xFF000123},
      {"an empty field writes nothing", "", L"336699", 0xFF336699},
      {"a seventh digit does not fit", "1234567", L"123456", 0xFF123456},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TTypedObject object(1, L"RGBValue", &Bo_ns::ttypUInt32);
    // The start value already has full alpha, so the row with the empty field can expect exactly
    // this value back, in the property and as digits in the field.
    object.SetPropertyUInt32(L"RGBValue", 0xFF336699);
    // Whatever property the definition binds, the colour is "RGBValue".
    TEditorBench bench(L"ColorDialog", L"", {&object}, L"Colour");
    auto* editor = bench.As<TQRBEdit_ColorDialog>();
    ASSERT_NE(editor, nullptr);
    TQRBEditField* field = editor->GetHexField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("336699"));
    // The mask leaves out the vertical flags, which alignment() returns together with the
    // horizontal ones.
    EXPECT_EQ(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(field->maxLength(), 6);
    field->setFocus();
    // The field has to be emptied first: it already holds six digits, and at its maximum length it
    // would take no more. For the row that types nothing, this deletion is the whole edit.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, row.typed);
    QTest::keyClick(field, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(object.GetPropertyUInt32(L"RGBValue"), row.stored);
    EXPECT_EQ(field->text().toStdWString(), row.shownAfter);
    // Enter ends the edit in every row, also where the empty field wrote nothing and the old
    // digits came back.
    EXPECT_FALSE(editor->IsModified());
  }
}

// Text that is typed but not committed belongs to the object selected at that time. Once the
// selection moves on, a late commit must drop it, or the second object would get the first one's
// colour.
TEST(MixplanInfoEditors, AColourTypedForOneObjectIsNotWrittenToTheNextSelected) {
  TTypedObject first(1, L"RGBValue", &Bo_ns::ttypUInt32);
  TTypedObject second(2, L"RGBValue", &Bo_ns::ttypUInt32);
  first.SetPropertyUInt32(L"RGBValue", 0xFF111111);
  second.SetPropertyUInt32(L"RGBValue", 0xFF222222);
  TEditorBench bench(L"ColorDialog", L"", {&first, &second}, L"RGBValue");
  auto* editor = bench.As<TQRBEdit_ColorDialog>();
  TQRBEditField* field = editor->GetHexField();
  field->setFocus();
  field->selectAll();
  // No Enter follows, so the text stays pending; the assertion below makes sure of that, since
  // otherwise the rest would prove nothing.
  QTest::keyClicks(field, "ABCDEF");
  ASSERT_TRUE(editor->IsModified());
  bench.controller.ClearSelection(false);
  bench.controller.SelectByIndex(1);
  // Commits after the selection has moved. Neither object may end up with 0xFFABCDEF, and the
  // editor must no longer count as modified.
  editor->CommitText();
  QrbTest::Pump();
  EXPECT_EQ(first.GetPropertyUInt32(L"RGBValue"), 0xFF111111u);
  EXPECT_EQ(second.GetPropertyUInt32(L"RGBValue"), 0xFF222222u);
  EXPECT_FALSE(editor->IsModified());
}

TEST(MixplanInfoEditors, TheSwatchIsBevelledAndBlackCountsAsOne) {
  struct Row {
    std::uint32_t rgb;
    QRgb fill, dark, light;
  };
  // Each channel is scaled and truncated: 0.9 for the fill, 0.7 for the dark edge, 1.2 for the
  // light edge, capped at 255. For 0x33 = 51 this gives 45.9, 35.7 and 61.2, so 45, 35 and 61. For
  // 255 the light edge would be 306 and stays at 255.
  const Row rows[] = {
      // For black the channels are taken as 1: 0.9 truncates to 0, 1.2 to 1.
      {0x000000, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(1, 1, 1)},
      {0x336699, qRgb(45, 91, 137), qRgb(35, 71, 107), qRgb(61, 122, 183)},
      {0xFFFFFF, qRgb(229, 229, 229), qRgb(178, 178, 178), qRgb(255, 255, 255)},
  };
  for (const Row& row : rows) {
    const QImage swatch = TQRBEdit_ColorDialog::DrawSwatch(row.rgb);
    ASSERT_EQ(swatch.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(swatch.pixel(0, 0)), 0) << "the border is transparent";
    EXPECT_EQ(qAlpha(swatch.pixel(15, 0)), 0);
    // The samples fix the bevel's place: light at index 1 on the top and left, dark at index 15 on
    // the right and bottom. The top row's corners are transparent, so the square starts one pixel
    // in.
    EXPECT_EQ(swatch.pixel(7, 7), row.fill);
    EXPECT_EQ(swatch.pixel(15, 7), row.dark);
    EXPECT_EQ(swatch.pixel(7, 15), row.dark);
    EXPECT_EQ(swatch.pixel(7, 1), row.light);
    EXPECT_EQ(swatch.pixel(1, 7), row.light);
  }
}

TEST(MixplanInfoEditors, TheDialogsColourIsWrittenWithFullAlphaAndTheSwatchFollows) {
  // Stands in for the colour dialog and must exist before the first click. It records the colour
  // each dialog opens with and answers from its "colors" list; while that list is empty, the
  // dialog counts as cancelled.
  QrbTest::ScriptedDialogs dialogs;
  TTypedObject object(1, L"RGBValue", &Bo_ns::ttypUInt32);
  // An alpha of 0x80 tells the two cases apart: it survives the cancelled dialog, while a chosen
  // colour is stored with 0xFF.
  object.SetPropertyUInt32(L"RGBValue", 0x80336699);
  TEditorBench bench(L"ColorDialog", L"", {&object}, L"RGBValue");
  auto* editor = bench.As<TQRBEdit_ColorDialog>();
  QPushButton* select = editor->GetButton();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->text(), QStringLiteral("Select..."));
  EXPECT_EQ(select->size(), QSize(75, 25));
  EXPECT_EQ(select->x(), editor->GetHexField()->x() + editor->GetHexField()->width() + 10);
  EXPECT_EQ(IconPixel(select, 7, 7), qRgb(45, 91, 137));
  // A cancelled dialog writes nothing.
  QTest::mouseClick(select, Qt::LeftButton);
  EXPECT_EQ(object.GetPropertyUInt32(L"RGBValue"), 0x80336699u);
  ASSERT_EQ(dialogs.colorsAsked.size(), 1u);
  EXPECT_EQ(dialogs.colorsAsked[0], 0x336699u) << "the dialog opens on the colour without its alpha";
  dialogs.colors.push_back(0x000000);
  QTest::mouseClick(select, Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(object.GetPropertyUInt32(L"RGBValue"), 0xFF000000u);
  EXPECT_EQ(editor->GetHexField()->text(), QStringLiteral("000000"));
  // The light edge is checked rather than the fill, because it shows the rule for black: its
  // channels count as 1, so the edge is (1, 1, 1) and not pure black.
  EXPECT_EQ(IconPixel(select, 7, 1), qRgb(1, 1, 1));
  // One write for two clicks: the cancelled dialog sent none.
  EXPECT_EQ(std::count(bench.controller.actions.begin(), bench.controller.actions.end(), 58u), 1);
  const QImage page = bench.surface.grab().toImage();
  // The picture is for looking at. The result of save() is not checked, so a failure to write it
  // does not fail the test.
  page.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/color_editor.png"));
}

TEST(MixplanInfoEditors, TheIconShowsItsBitmapBesideTheLabelOnlyWithAName) {
  struct Row {
    const char* what;
    const wchar_t* resource;
    const wchar_t* options;
    bool active;
    // QSize() is invalid (-1 by -1) and means that no image widget is made at all. QSize(0, 0) is
    // valid and means that the widget exists but has nothing to draw.
    QSize image;
  };
  const Row rows[] = {
      {"a bitmap of the program", L"INFO", L"", true, QSize(16, 16)},
      {"without a name it is not shown", L"", L"", false, QSize()},
      {"unless the definition forces it", L"", L"$ForceVisible:1", true, QSize(0, 0)},
      {"a name the resources lack draws nothing", L"NO_SUCH_BITMAP", L"", true, QSize(0, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TTypedObject object(1, L"Value", &Bo_ns::ttypUInt32);
    RegisterAllEditors();
    Hwinfo_ns::TXMLGUIControlDef definition{nullptr};
    definition.SetPropertyText(L"Options", row.options);
    QWidget surface;
    surface.resize(400, 100);
    surface.show();
    TRecordingController controller;
    controller.Show({&object});
    controller.SelectByIndex(0);
    // Declared after the definition, the surface and the controller, so the editor is destroyed
    // before the things it was given pointers to.
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(L"Icon", nullptr, &surface, &controller, row.resource));
    // The definition has to be set before activation, since "ForceVisible" in its options decides
    // whether an icon without a name is shown.
    editor->SetDefinition(&definition);
    editor->SetLabel(L"Beside");
    // Left empty, so activation rests on the bitmap's name or the option and not on a property of
    // the object.
    Bo_ns::TObjectsList properties;
    EXPECT_EQ(editor->ActivateIfAllowed(&properties), row.active);
    QrbTest::Pump();
    auto* icon = dynamic_cast<TQRBEdit_InfoIcon*>(editor.get());
    if (!row.image.isValid()) {
      EXPECT_EQ(icon->GetImage(), nullptr);
      continue;
    }
    ASSERT_NE(icon->GetImage(), nullptr);
    EXPECT_EQ(icon->GetImage()->geometry(), QRect(QPoint(10, 10), row.image));
    // The label follows the image: 16 + 15 = 31 beside a bitmap, and 15 where the image has no
    // width.
    EXPECT_EQ(editor->GetLabel()->x(), row.image.width() + 15);
    if (row.image.width() > 0) {
      const QImage sign = icon->GetImage()->grab().toImage();
      EXPECT_EQ(sign.pixelColor(3, 8), QColor(0x20, 0x60, 0xC0)) << "the blue of the sign";
      EXPECT_EQ(sign.pixelColor(7, 8), QColor(Qt::white)) << "the white of its letter";
      surface.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/info_icon.png"));
    }
  }
}

// The information text in a container over the sample database's texts.
struct TInfoTextBench {
  // The frame is defined under "INFO_CLASS", so the objects passed in must be of that class for
  // their editors to be found. The definition and the selection are in place before SetActive,
  // after which the editors are looked up. The caller keeps the objects alive longer than the
  // bench.
  explicit TInfoTextBench(const wchar_t* data, std::vector<Mpd_ns::TMPXMLObject*> objects) {
    RegisterAllEditors();
    provider.definitions.AddFrame(L"INFO_CLASS", L"GENERIC_GUI_FRAME", {{1, 0, L"InfoText", data, L"", 901}});
    parent.resize(500, 300);
    container = std::make_unique<TQRBEditorContainer>(0x1120003, &parent, &controller, &provider);
    controller.Show(objects);
    // Selects every object, which the row with two differing values needs.
    controller.SelectAll();
    container->GetHostFrame()->resize(480, 280);
    parent.show();
    container->SetActive(true);
    QrbTest::Pump();
  }
  // Returns the first information text directly below the root editor, or null when no frame was
  // built. The container owns it, so it must not be used after the bench is gone.
  TQRBEdit_InfoText* Editor() {
    TQRBEditorGUIFrame* frame = container->GetCurrentFrame();
    if (!frame || !frame->GetRootEditor()) return nullptr;
    for (TQRBEditorBase* child : frame->GetRootEditor()->GetChildren())
      if (auto* text = dynamic_cast<TQRBEdit_InfoText*>(child)) return text;
    return nullptr;
  }
  // The order of the members matters: they are destroyed from the last to the first, so the
  // container goes before the parent, controller and provider it points to, and the database scope
  // outlasts them all.
  QrbTest::SampleDatabaseScope database;
  QrbTest::TFixtureProvider provider;
  QrbTest::TListController controller;
  QWidget parent;
  std::unique_ptr<TQRBEditorContainer> container;
};

TEST(MixplanInfoEditors, TheInfoTextShowsADatabaseTextOrAProperty) {
  struct Row {
    const char* what;
    const wchar_t* data;
    const wchar_t* first;   // the "Note" of the first object
    const wchar_t* second;  // of a second selected object; null for one object
    const wchar_t* shown;
  };
  // The data is taken as a property when the object has one of that name, otherwise as a string
  // ID. The note "x" in the first two rows must therefore not appear. With two differing values
  // the first object's is shown, with a suffix.
  const Row rows[] = {
      {"a string ID of the text database", L"STR_NOTE_PREFERRED_COLOR", L"x", nullptr,
       L"Preferred colors can be selected more comfortable.\nUp to 5 colors are presented this way (including 'off' color)"},
      {"an unknown string ID shows nothing", L"STR_NO_SUCH_TEXT", L"x", nullptr, L""},
      {"a property of the object", L"Note", L"Fader 3", nullptr, L"Fader 3"},
      {"objects that disagree", L"Note", L"Fader 3", L"Fader 4", L"Fader 3(Not unique!)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RegisterAllEditors();
    QrbTest::TNamedXMLObject a(1, L"INFO_CLASS", {L"Note"});
    QrbTest::TNamedXMLObject b(2, L"INFO_CLASS", {L"Note"});
    a.SetPropertyText(L"Note", row.first);
    b.SetPropertyText(L"Note", row.second ? row.second : L"");
    std::vector<Mpd_ns::TMPXMLObject*> objects{&a};
    if (row.second) objects.push_back(&b);
    // Declared after the objects, so the bench lets go of them before they are destroyed.
    TInfoTextBench bench(row.data, objects);
    TQRBEdit_InfoText* editor = bench.Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetTextLabel(), nullptr);
    EXPECT_EQ(editor->GetTextLabel()->text().toStdWString(), row.shown);
    EXPECT_EQ(editor->GetTextLabel()->width(), 250);
    EXPECT_TRUE(editor->GetTextLabel()->wordWrap());
    EXPECT_EQ(a.GetPropertyText(L"Note", nullptr, L""), row.first) << "showing changes nothing";
  }
}

TEST(MixplanInfoEditors, AnInfoTextOverAMissingPropertySaysNoData) {
  RegisterAllEditors();
  QrbTest::TNamedXMLObject object(1, L"INFO_CLASS", {L"Note"});
  TEditorBench bench(L"InfoText", L"$Width:120;$Height:40", {&object}, L"Missing");
  auto* editor = bench.As<TQRBEdit_InfoText>();
  ASSERT_NE(editor, nullptr);
  // Bound to a name the object's properties list: a property that the object then lacks.
  Bo_ns::TObjectsList properties;
  // The entry has a name but no object behind it; the name is all the check needs to treat
  // "MISSING" as a property.
  properties.Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(nullptr), 0, L"MISSING"));
  // The call is more than a query: it also sets what the editor shows. A listed name becomes the
  // shown property, any other non-empty name the string ID.
  ASSERT_TRUE(editor->IsPropertyAvailable(L"MISSING", &properties));
  EXPECT_EQ(editor->GetShownProperty(), L"MISSING");
  editor->Update();
  QrbTest::Pump();
  // The list promised the property, but the selected object does not have it, so the update shows
  // this fixed text instead of an empty label.
  EXPECT_EQ(editor->GetTextLabel()->text(), QStringLiteral("NO Data"));
  EXPECT_EQ(editor->GetTextLabel()->size(), QSize(120, 40));
  // A name that is no listed property is a string ID; an empty one shows nothing.
  EXPECT_TRUE(editor->IsPropertyAvailable(L"STR_SOMETHING", &properties));
  EXPECT_EQ(editor->GetStringID(), L"STR_SOMETHING");
  EXPECT_FALSE(editor->IsPropertyAvailable(L"", &properties));
}

// Reading a text such as "$Gain:9" can itself write 9 to the object. PARSER_FLAG_NO_ASSIGN
// prevents this both when evaluating and when rendering, so Gain stays 4; the last call shows that
// the flag makes the difference.
TEST(MixplanInfoEditors, ADatabaseTextIsShownWithoutAssigningToTheObject) {
  RegisterAllEditors();
  TTypedObject object(1, L"Gain", &Bo_ns::ttypInt32);
  object.SetPropertyInt32(L"Gain", 4);
  auto* context = static_cast<Bo_ns::IQRBClass*>(&object);
  Bo_ns::TQRBPropertyData result;
  Qrbparser::EvaluateText(L"$Gain:9", result, context, nullptr,
                          Qrbparser::PARSER_FLAG_TEXT_CONTEXT | Qrbparser::PARSER_FLAG_NO_ASSIGN);
  Qrbparser::RenderExpression(L"$Gain:9", context, nullptr,
                              Qrbparser::PARSER_FLAG_TEXT_CONTEXT | Qrbparser::PARSER_FLAG_NO_ASSIGN);
  EXPECT_EQ(object.GetPropertyInt32(L"Gain"), 4);
  // Without the flag the same text assigns.
  Qrbparser::EvaluateText(L"$Gain:9", result, context, nullptr, Qrbparser::PARSER_FLAG_TEXT_CONTEXT);
  EXPECT_EQ(object.GetPropertyInt32(L"Gain"), 9);
}

// The captions of the visible editor labels below a widget.
std::vector<std::wstring> VisibleLabels(QWidget* within) {
  std::vector<std::wstring> shown;
  for (QLabel* label : within->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
    if (label->isVisible() && !label->text().isEmpty()) shown.push_back(label->text().toStdWString());
  return shown;
}

TEST(MixplanInfoEditors, APageControlShowsOneTabPerFrameAndBuildsTheChosenFramesEditors) {
  RegisterAllEditors();
  QrbTest::TFixtureProvider provider;
  provider.definitions.AddFrame(L"PAGED", L"FRAME_A", {{1, 0, L"LabelEdit", L"Alpha", L"Alpha", 801}});
  provider.definitions.AddFrame(L"PAGED", L"FRAME_B", {{1, 0, L"LabelEdit", L"Beta", L"Beta", 802},
                                                        {2, 0, L"LabelEdit", L"Gamma", L"Gamma", 803}});
  // The page control's data is the list of frames to show as tabs, separated by commas, with
  // spaces allowed. Both are defined for the same class "PAGED", and their order gives the order
  // of the tabs.
  provider.definitions.AddFrame(L"PAGED", L"GENERIC_GUI_FRAME",
                                {{1, 0, L"PageControl", L"FRAME_A, FRAME_B", L"", 800}});
  QrbTest::TNamedXMLObject object(1, L"PAGED", {L"Alpha", L"Beta", L"Gamma"});
  object.SetPropertyText(L"Beta", L"second");
  QrbTest::TListController controller;
  QWidget parent;
  parent.resize(500, 400);
  // Comes after the provider, controller and parent, so it is destroyed before them.
  TQRBEditorContainer container(0x1120003, &parent, &controller, &provider);
  controller.Show({&object});
  controller.SelectByIndex(0);
  container.GetHostFrame()->resize(480, 380);
  parent.show();
  container.SetActive(true);
  QrbTest::Pump();
  auto* pages = parent.findChild<QTabWidget*>(QStringLiteral("EditorPageControl"));
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 2);
  // The fixture's definitions caption a frame with its name.
  EXPECT_EQ(pages->tabText(0), QStringLiteral("FRAME_A"));
  EXPECT_EQ(pages->tabText(1), QStringLiteral("FRAME_B"));
  EXPECT_EQ(pages->widget(1)->objectName(), QStringLiteral("FRAME_B"));
  // The search stops at direct children, so that a caption of an editor deeper in the page is not
  // taken for the sheet's own label.
  auto* sheetLabel = pages->widget(1)->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(sheetLabel, nullptr);
  EXPECT_EQ(sheetLabel->text(), QStringLiteral("1 <TabSheet TExt> FRAME_B"));
  EXPECT_EQ(VisibleLabels(pages), (std::vector<std::wstring>{L"Alpha"}));
  // Choosing the tab switches the page's content to FRAME_B; the events must be pumped before its
  // labels are read.
  pages->setCurrentIndex(1);
  QrbTest::Pump();
  EXPECT_EQ(VisibleLabels(pages), (std::vector<std::wstring>{L"Beta", L"Gamma"}));
  TQRBEdit_PageControl* editor = nullptr;
  for (TQRBEditorBase* child : container.GetCurrentFrame()->GetRootEditor()->GetChildren())
    if (auto* paged = dynamic_cast<TQRBEdit_PageControl*>(child)) editor = paged;
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->GetPageContainer(), nullptr);
  // After the switch the page container holds the chosen frame and stays linked to the outer
  // container.
  EXPECT_EQ(editor->GetPageContainer()->GetGUIDefName(), L"FRAME_B");
  EXPECT_EQ(editor->GetPageContainer()->GetParentContainer(), &container);
  bool shownValue = false;
  // Visible fields alone count, so a hidden field that happens to hold the text cannot pass the
  // check. "second" is the Beta value set on the object before it was selected.
  for (QLineEdit* field : pages->findChildren<QLineEdit*>())
    shownValue = shownValue || (field->isVisible() && field->text() == QStringLiteral("second"));
  EXPECT_TRUE(shownValue) << "the same selection's value on the second page";
  // The editor asks for its pages' content and the tab bar.
  editor->ApplyDefaultSize();
  // The margins are fixed: 20 pixels more than the content in width, 35 in height. The sizes come
  // from the page now chosen, FRAME_B.
  EXPECT_EQ(editor->GetStoredWidth(), editor->GetPageContainer()->GetContentWidth() + 20);
  EXPECT_EQ(editor->GetStoredHeight(), editor->GetPageContainer()->GetContentHeight() + 35);
  parent.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/page_control.png"));
}

}  // namespace info_editors_test
