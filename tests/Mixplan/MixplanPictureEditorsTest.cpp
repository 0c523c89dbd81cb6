// The picture editors on the real classes: the list's background buttons and text colour, its
// entry height by the definition, previews of project resource files drawn in the list, the
// view's sizing, centring and depth text for pictures held in a stream property, and a stream
// that is no picture.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../support/ProtocolLog.h"
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "EditorBench.h"
#include "EditorFixtures.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditPicture.h"
#include "Mixplan/QRBEditorFactory.h"
#include "MixplanTestSupport.h"
#include "Platform/Streams.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBInstaller/FileDB.h"
#include "QRBUtil/Sanitizers.h"
#include "support/TestObjects.h"
#include "support/ThreadCpuClock.h"

using namespace Qrbobjedit;

namespace picture_editors_test {

using TPictureObject = QrbTest::TOnePropertyObject;
inline void Register() { QrbTest::RegisterAllEditors(); }

// The picture is encoded in memory, so the tests need no picture files. The format is named
// because a buffer has no file name from which Qt could derive it.
QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QImage Filled(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A palette picture, for the case where the view must report 8 bit depth; the pictures made by
// Filled are reported with 24.
QImage Indexed256(int width, int height) {
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> table;
  // Entry i is (i, 255 - i, i / 2), so the 256 entries all differ; entry 200 is (200, 55, 100).
  for (int i = 0; i < 256; ++i) table.push_back(qRgb(i, 255 - i, i / 2));
  image.setColorTable(table);
  // For an indexed image setPixel takes a table index, not a colour, so the table is set first and
  // the remainder keeps the index inside it. In a 40 x 30 picture the highest index is 39 + 29 =
  // 68.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<uint>((x + y) % 256));
  return image;
}

// One picture editor over the object, bound to the property.
struct TBench : QrbTest::TOneEditorBench {
  // Only the address of the object is passed on. The tests declare the object before the bench, so
  // that it is still there when the bench is destroyed.
  TBench(const wchar_t* alias, const wchar_t* options, Mpd_ns::TMPXMLObject* object, const wchar_t* property)
      : TOneEditorBench(alias, options, {object}, property) {}
};

TEST(MixplanPictureEditors, TheRegistryMakesBothPictureEditors) {
  Register();
  // The second alias is written in lower case here and as "PictureView" in the view's test; both
  // must find the editor, so the case of an alias does not matter.
  for (const auto& [alias, id, typeName] :
       {std::tuple{L"PictureSelect", &EDID_PictureSelect, L"ED_PictureSelect"},
        std::tuple{L"pictureview", &EDID_PictureView, L"ED_PictureView"}}) {
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(alias, nullptr, nullptr, nullptr, L"Value"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetFactoryInfo(), GetEditorFactoryInfo(*id));
    EXPECT_EQ(editor->GetFactoryInfo()->typeName, typeName);
  }
}

TEST(MixplanPictureEditors, TheListsButtonsTextAndEntryHeightFollowTheDefinition) {
  struct Row {
    const char* what;
    const wchar_t* options;
    bool buttons;
    std::uint32_t previewWidth, previewHeight;
    bool text;
  };
  // The second row mixes a width of 0, which falls back to 16, with a height that is taken over,
  // which shows that the two are treated separately.
  const Row rows[] = {
      {"defaults: buttons, 16 x 16, texts", L"", true, 16, 16, true},
      {"a preview size of 0 keeps 16", L"$PreviewWidth:0;$PreviewHeight:32", true, 16, 32, true},
      {"a background colour hides the buttons", L"$ImgBGColor:0;$ShowText:0", false, 16, 16, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TPictureObject object(1, L"Value", &Bo_ns::ttypUInt32);
    TBench bench(L"PictureSelect", row.options, &object, L"Value");
    auto* editor = dynamic_cast<TQRBEdit_PictureSelect*>(bench.editor.get());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetList(), nullptr);
    EXPECT_EQ(editor->GetPreviewWidth(), row.previewWidth);
    EXPECT_EQ(editor->GetPreviewHeight(), row.previewHeight);
    EXPECT_EQ(editor->IsShowingText(), row.text);
    // The text line counts only when texts are shown: the second row gives the text height + 32 +
    // 6, the third, without text, 16 + 6 = 22.
    EXPECT_EQ(editor->GetEntryHeight(), (row.text ? editor->GetTextHeight() : 0) + static_cast<int>(row.previewHeight) + 6);
    const TPictureColorButtons& buttons = editor->GetColorButtons();
    ASSERT_NE(buttons.black, nullptr);
    EXPECT_EQ(buttons.white->isVisible(), row.buttons);
    // The three buttons touch, each 25 wide: black from 70, grey from 95, white from 120. The
    // positions hold for hidden buttons too, so they are checked in all rows.
    EXPECT_EQ(buttons.white->geometry(), QRect(120, 5, 25, 25));
    EXPECT_EQ(buttons.grey->geometry(), QRect(95, 5, 25, 25));
    EXPECT_EQ(buttons.black->geometry(), QRect(70, 5, 25, 25));
    // Hidden buttons cannot be clicked, so this row ends with the background its option names: 0
    // is black.
    if (!row.buttons) {
      EXPECT_EQ(editor->GetBackground(), QColor(0, 0, 0));
      continue;
    }
    // Black makes the list black with white text; white brings the window text back.
    QTest::mouseClick(buttons.black, Qt::LeftButton);
    EXPECT_EQ(editor->GetBackground(), QColor(0, 0, 0));
    EXPECT_EQ(editor->GetList()->palette().color(QPalette::Text), QColor(Qt::white));
    QTest::mouseClick(buttons.white, Qt::LeftButton);
    EXPECT_EQ(editor->GetBackground(), QColor(255, 255, 255));
    // Only compared as not white, since the window text colour itself depends on the platform's
    // palette.
    EXPECT_NE(editor->GetList()->palette().color(QPalette::Text), QColor(Qt::white));
  }
}

// Resource files of a file manager whose bytes are pictures or not.
struct TFiles {
  // Declared before the file manager, so the framework is up before the manager is constructed and
  // goes down only after it is destroyed.
  QrbTest::TFrameworkScope framework;
  // Gives null when the database makes no item or one of another class, so a test can assert the
  // result. The item is reached through the database and is not the caller's to delete.
  Mpd_ns::TMPFileRessourceInfo* Add(const QByteArray& bytes, const wchar_t* label) {
    Filedb::IQRBFileDBItem* added = files.GetFileDB()->GetOrAddFileItem(label, 0);
    auto* item = added ? dynamic_cast<Mpd_ns::TMPFileRessourceInfo*>(added->GetBlockObject()) : nullptr;
    if (!item) return nullptr;
    item->SetLabel(label);
    Platform::MemoryStream stream;
    stream.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Writing leaves the position at the end; without going back to the start the load would find
    // no bytes.
    stream.Seek(0, Platform::SeekOrigin::Begin);
    item->LoadContentFromStream(&stream);
    return item;
  }
  Mpd_ns::TMPFileManager files{nullptr, 6};
};

TEST(MixplanPictureEditors, TheListDrawsThePreviewsOfResourceFilesAndSkipsOneThatIsNoPicture) {
  TFiles files;
  Mpd_ns::TMPFileRessourceInfo* red = files.Add(Png(Filled(32, 16, Qt::red)), L"red.png");
  Mpd_ns::TMPFileRessourceInfo* broken = files.Add(QByteArray("no picture at all"), L"broken.png");
  ASSERT_NE(red, nullptr);
  ASSERT_NE(broken, nullptr);
  TPictureObject object(1, L"Value", &Bo_ns::ttypUInt32);
  // 16777215 is 0xFFFFFF: on white, red pixels can come only from the preview counted below.
  TBench bench(L"PictureSelect", L"$ImgBGColor:16777215", &object, L"Value");
  auto* editor = dynamic_cast<TQRBEdit_PictureSelect*>(bench.editor.get());
  QComboBox* list = editor->GetList();
  TComboBoxItems items(list);
  // The same IQRBClass pointer that the entry carries is later given to PreviewOf, so both speak
  // of the same file.
  items.Insert(0, L"red.png", static_cast<Bo_ns::IQRBClass*>(red));
  items.Insert(1, L"broken.png", static_cast<Bo_ns::IQRBClass*>(broken));
  list->setCurrentIndex(0);
  EXPECT_EQ(editor->PreviewOf(static_cast<Bo_ns::IQRBClass*>(red)).size(), QSize(32, 16));
  // Asked twice on purpose: the failure must be reported once, not again at each drawing of the
  // list.
  std::vector<std::wstring> log = QrbTest::CaptureLog([&] {
    EXPECT_TRUE(editor->PreviewOf(static_cast<Bo_ns::IQRBClass*>(broken)).isNull());
    EXPECT_TRUE(editor->PreviewOf(static_cast<Bo_ns::IQRBClass*>(broken)).isNull());
  });
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::wstring& line) { return line.find(L"cannot be decoded") != std::wstring::npos; }),
            1);
  // The closed list shows the chosen entry's preview: twice as wide as high, below its text.
  const QImage shown = list->grab().toImage();
  shown.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/picture_list.png"));
  // Pure red is counted exactly. A preview that was clipped, scaled or smoothed at its edges would
  // miss the 32 x 16 = 512 pixels.
  int redPixels = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) redPixels += shown.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
  EXPECT_EQ(redPixels, 32 * 16);
}

TEST(MixplanPictureEditors, AListOfTwoHundredPicturesIsFilledAndDrawnQuickly) {
  TFiles files;
  std::vector<Mpd_ns::TMPFileRessourceInfo*> pictures;
  // The hue runs from 0 to 199, so the pictures differ. They are encoded and loaded here, before
  // the clock starts, and do not count towards the limit.
  for (int i = 0; i < 200; ++i)
    pictures.push_back(files.Add(Png(Filled(24, 24, QColor::fromHsv(i, 200, 200))), (L"p" + std::to_wstring(i) + L".png").c_str()));
  TPictureObject object(1, L"Value", &Bo_ns::ttypUInt32);
  TBench bench(L"PictureSelect", L"", &object, L"Value");
  auto* editor = dynamic_cast<TQRBEdit_PictureSelect*>(bench.editor.get());
  QComboBox* list = editor->GetList();
  // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
  const auto start = QrbTest::ThreadCpuClock::now();
  TComboBoxItems items(list);
  // The 200 insertions are bracketed as one update, the way a long list is meant to be filled.
  items.BeginUpdate();
  for (int i = 0; i < 200; ++i) items.Insert(i, L"p", static_cast<Bo_ns::IQRBClass*>(pictures[static_cast<std::size_t>(i)]));
  items.EndUpdate();
  list->showPopup();
  QrbTest::Pump();
  // The popup draws only the rows in view, so the preview of each entry is asked for here to bring
  // all 200 into the measured time.
  for (int i = 0; i < 200; ++i) editor->PreviewOf(static_cast<Bo_ns::IQRBClass*>(pictures[static_cast<std::size_t>(i)]));
  list->view()->grab();
  const auto elapsed = QrbTest::ThreadCpuClock::now() - start;
  list->hidePopup();
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  // Builds under the sanitizers run far slower, hence ten times the time.
  const long limit = 1000;
#else
  const long limit = 100;
#endif
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), limit);
}

TEST(MixplanPictureEditors, TheViewSizesCentresAndNamesThePictureOfAStream) {
  struct Row {
    const char* what;
    QByteArray bytes;
    QRect image;  // in the frame
    const wchar_t* info;
  };
  // The small picture lies in the middle of a frame 150 wide and 50 high: (150 - 16) / 2 = 67 and
  // (50 - 16) / 2 = 17. The large one is halved to fit the width, 300 to 150, and its height
  // follows from 200 to 100. An empty rectangle marks the stream that cannot be decoded.
  const Row rows[] = {
      {"16 x 16 is centred, not stretched", Png(Filled(16, 16, Qt::blue)), QRect(67, 17, 16, 16),
       L"16 x 16 Pixels, 24 bit Depth"},
      {"300 x 200 is stretched into 150 x 100", Png(Filled(300, 200, Qt::blue)), QRect(0, 0, 150, 100),
       L"300 x 200 Pixels, 24 bit Depth"},
      {"256 colours", Png(Indexed256(40, 30)), QRect(0, 0, 40, 30), L"40 x 30 Pixels, 8 bit Depth"},
      {"a stream that is no picture shows nothing", QByteArray("\x89PNG broken"), QRect(), L""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bo_ns::ttyp_u streamType(&Bo_ns::ClassID_TBlockStream, Bo_ns::TQRBVarParam{});
    TPictureObject object(1, L"Picture", &streamType);
    Bo_ns::TQRBPropertyData value;
    ASSERT_NE(object.GetProperty(L"Picture", false), nullptr);
    object.GetProperty(L"Picture", false)->GetValue(value);
    auto* stream = dynamic_cast<Bo_ns::TBlockStream*>(value.GetObject());
    ASSERT_NE(stream, nullptr);
    // The bytes go straight into the property's own stream, before the editor exists, so that it
    // finds them when it is built.
    stream->GetStream()->Write(row.bytes.constData(), static_cast<std::size_t>(row.bytes.size()));
    std::vector<std::wstring> log;
    std::unique_ptr<TBench> bench;
    // The editor decodes while it is being built, so the construction itself runs inside the
    // capture. The bench is declared outside so that it outlives the lambda.
    log = QrbTest::CaptureLog([&] { bench = std::make_unique<TBench>(L"PictureView", L"", &object, L"Picture"); });
    auto* editor = dynamic_cast<TQRBEdit_PictureView*>(bench->editor.get());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetImage(), nullptr);
    EXPECT_EQ(editor->GetInfoLabel()->text().toStdWString(), row.info);
    EXPECT_EQ(editor->GetFramePanel()->x(), 150);
    EXPECT_EQ(editor->GetFramePanel()->width(), 150);
    const bool broken = row.image.isNull();
    // Exactly one report for the broken stream and none for the others; a second line would mean
    // it was decoded twice.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::wstring& line) { return line.find(L"cannot be decoded") != std::wstring::npos; }),
              broken ? 1 : 0);
    if (broken) {
      EXPECT_TRUE(editor->GetImage()->pixmap().isNull());
      continue;
    }
    EXPECT_EQ(editor->GetImage()->geometry(), row.image);
    // The frame's grey turns black with the black button.
    QTest::mouseClick(editor->GetColorButtons().black, Qt::LeftButton);
    const QImage frame = editor->GetFramePanel()->grab().toImage();
    const QPoint corner(frame.width() - 1, frame.height() - 1);
    // The corner shows the background only where the picture leaves it free; the 150 x 100 picture
    // covers its whole frame and is skipped.
    if (!row.image.contains(corner)) {
      EXPECT_EQ(frame.pixelColor(corner), QColor(0, 0, 0));
    }
    if (row.image.width() == 16) {
      // The picture spans 67 to 82 across and 17 to 32 down, so the point (75, 25) lies well
      // inside it.
      EXPECT_EQ(frame.pixelColor(75, 25), QColor(Qt::blue)) << "the picture in the middle";
      // The panel takes the extent the editor asks for: the frame and its buttons.
      editor->ApplyDefaultSize();
      EXPECT_EQ(editor->GetStoredHeight(), 40 + 50);
      editor->GetPanel()->resize(editor->GetStoredWidth(), editor->GetStoredHeight());
      bench->surface.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/picture_view.png"));
    }
  }
}

}  // namespace picture_editors_test
