// The resource files of a project of the built-in sample database: the check of files to add
// (each reason code's text, 70 files, 70 MiB together, a file that cannot be opened), the grid
// without the user font, the user font stored with its description as typed and cleared, one
// undo step per change; the colour codes by scheme and the font types at their limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPFileTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlColorCodes.h"
#include "QRBMPLogic/CtrlFiles.h"
#include "QRBMPLogic/CtrlFontTypes.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;
namespace fs = std::filesystem;

namespace {

// A PNG signature and header chunk: the manager's check reads no further.
std::string FilesPng() {
  // The byte count is passed with each literal holding raw bytes. The parts add up to 43 bytes: 8
  // of signature, 8 of chunk length and name, 8 of width and height, 5 of format, 4 in the
  // checksum's place and 10 of tail.
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  // The count 4 keeps the three leading zero bytes, which would otherwise end the literal at once.
  // The chunk length is 13: two 4-byte sizes and the five format bytes.
  bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
  // PNG stores its numbers with the highest byte first, so the shift runs from 24 down to 0: 16
  // becomes 00 00 00 10.
  for (std::uint32_t v : {16u, 16u})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  bytes += std::string("\x08\x06\x00\x00\x00", 5) + std::string("\x12\x34\x56\x78", 4) + "IDATpixels";
  return bytes;
}

// Built with an explicit length because the first byte is zero; as a plain C string it would be
// empty. With the 24 characters of text the content is 32 bytes long.
const std::string kFilesFont = std::string("\0\1\0\0\0\x0c\0\x80", 8) + "glyf of an invented font";

// One running application with its project, and a folder for input files. Tests declare the scope
// before their controller, so the controller is destroyed first, while the project and undo
// manager it was given still exist.
struct FilesScope {
  FilesScope() {
    Qrb_ctrls::RegisterControlTypes();
    // The member app is already constructed when this body runs, so its scratch folder can be used
    // here.
    folder = app.Scratch().Path() / "in";
    fs::create_directories(folder);
  }
  // Looks the manager up afresh on each call and gives null when there is no project, no extra
  // data or a file manager of another class. Tests that depend on it assert it first or would fail
  // on use.
  Mpd_ns::TMPFileManager* Manager() {
    Mpd_ns::IExtraData* extra = app.Project() ? app.Project()->GetExtraData() : nullptr;
    return extra ? dynamic_cast<Mpd_ns::TMPFileManager*>(extra->GetFileManager()) : nullptr;
  }
  // Brings a controller to the state the tests start from: initialized, in edit mode, with the
  // file manager as context and undo connected. The rows are not refreshed here, so a test that
  // reads the grid after adding files calls UpdateObjectsList itself.
  std::unique_ptr<TEditControllerFiles> Controller() {
    auto controller = std::make_unique<TEditControllerFiles>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetContext(Manager() ? Manager()->AsMPO()->AsBO() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // Writes the bytes and returns the full path. A size above the length of the bytes stretches the
  // file to that size, so a big picture needs only its header in memory; the default 0 leaves the
  // file as written.
  std::wstring Write(const std::string& name, const std::string& bytes, std::uintmax_t size = 0) {
    const fs::path path = folder / name;
    // The stream is a temporary, closed at the end of this statement. The resize below therefore
    // works on a file whose bytes are already on disk.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    if (size > bytes.size()) fs::resize_file(path, size);
    return path.wstring();
  }
  // Parameters of an action whose source captions are the names.
  static TQRBEditCtrlDragObject* Params(TEditControllerFiles& c, std::uint32_t id,
                                        const std::vector<std::wstring>& names) {
    TQRBEditCtrlDragObject* p = c.CreateActionParams(id, nullptr, false, true);
    // The value of each source is its position and the caption its path: two files give (0, first)
    // and (1, second).
    for (std::size_t i = 0; i < names.size(); ++i)
      p->SrcObjects().Add(Bo_ns::TListObject(static_cast<std::int32_t>(i), names[i]));
    return p;
  }
  // Tests compare this count before and after an action, as earlier actions of the same test leave
  // steps behind.
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  fs::path folder;
};

// The name as the font's description holds it. After a clear it reads "(None)", not an empty text.
std::wstring FontName(Mpd_ns::TMPFileManager* manager) {
  return manager->GetFontInfo()->AsPM()->GetPropertyText(L"Name", nullptr, std::wstring());
}

TEST(CtrlFiles, EachReasonCodeHasItsTextAndAnyOtherIsUnknown) {
  struct Row {
    std::int32_t code;
    const wchar_t* text;
  };
  // The refusals run without a gap from -1000 to -994. The last two rows, 2 and -1001, lie just
  // outside the known codes at either end and must fall to the unknown text.
  for (const Row& row : {Row{1, L"STR_RFS_OK"}, Row{0, L"STR_RFS_NONE"}, Row{-1000, L"STR_RFS_UNSUPPORTED_FILE"},
                         Row{-999, L"STR_RFS_CANNOT_ANALYZE"}, Row{-998, L"STR_RFS_FILE_TOO_BIG"},
                         Row{-997, L"STR_RFS_EXCEEDS_CONTAINER_MAXSIZE"},
                         Row{-996, L"STR_RFS_EXCEEDS_CONTAINER_MAXITEMS"},
                         Row{-995, L"STR_RFS_EXCEEDS_MAX_IMAGE_DIMENSIONS_PNG"},
                         Row{-994, L"STR_RFS_INVALID_ENCODING"}, Row{2, L"(unknown)"}, Row{-1001, L"(unknown)"}})
    EXPECT_EQ(FilesReasonText(row.code), row.text) << row.code;
}

// The list is compared by position as well as by content: 103 stands before 102, so sorting the
// actions by ID would break this test.
TEST(CtrlFiles, TheActionsStandInOrderAndOnlyWithAFileManager) {
  FilesScope s;
  auto controller = s.Controller();
  ASSERT_NE(s.Manager(), nullptr);
  TQRBECActionList* records = controller->GetActionList();
  const std::vector<std::pair<std::uint32_t, std::wstring>> expected{
      {1, L"Add"}, {7, L"Remove"}, {100, L"Add..."}, {101, L"Select ..."},
      {103, L"Clear"}, {102, L"Select ..."}, {104, L"Export ..."}};
  // Asserted before the loop, so that At(i) is not asked for a record beyond the end.
  ASSERT_EQ(records->Count(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(records->At(i)->Tag, expected[i].first);
    EXPECT_EQ(records->At(i)->Caption, expected[i].second);
  }
  EXPECT_EQ(controller->GetElementTypeName(), L"Files");
  EXPECT_EQ(controller->GetControllerTypeID(), 0x112007Du);
  for (std::uint32_t id : {1u, 100u, 101u, 103u}) EXPECT_TRUE(controller->IsActionEnabled(id)) << id;
  // These three work on a selected file, and the project has none yet. The four above need only
  // the file manager.
  for (std::uint32_t id : {7u, 102u, 104u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << "nothing selected " << id;
  // Without a context the file actions go off, while 50, 52 and 58 stay enabled because they do
  // not depend on a file manager.
  controller->SetContext(nullptr, true, nullptr);
  for (std::uint32_t id : {1u, 7u, 100u, 101u, 103u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << id;
  for (std::uint32_t id : {50u, 52u, 58u}) EXPECT_TRUE(controller->IsActionEnabled(id)) << id;
}

TEST(CtrlFiles, TheCheckRefusesByTheManagerTheSizeTheCountAndAnUnreadableFile) {
  FilesScope s;
  auto controller = s.Controller();
  const std::wstring png = s.Write("a.png", FilesPng());
  const std::wstring text = s.Write("b.txt", "no picture at all");
  // Each file is 40 MiB with a valid header. One alone stays below the 70 MiB limit, both together
  // make 80 MiB and exceed it, so the refusal comes from the sum and not from either file.
  const std::wstring big1 = s.Write("big1.png", FilesPng(), 40u << 20);
  const std::wstring big2 = s.Write("big2.png", FilesPng(), 40u << 20);
  // Only the path is made; the file is never written, so opening it fails.
  const std::wstring gone = (s.folder / "gone.png").wstring();
  struct Row {
    std::vector<std::wstring> files;
    std::int32_t result;
  };
  // The missing file is tried alone, before and after a good one: a single unreadable file refuses
  // the whole set wherever it stands.
  for (const Row& row : {Row{{png}, 1}, Row{{text}, -1000}, Row{{big1}, 1}, Row{{big1, big2}, -997},
                         Row{{gone}, -999}, Row{{gone, png}, -999}, Row{{png, gone}, -999}}) {
    // The return value is true for result 1 alone; the reason for a refusal has to be read from
    // GetLastCheckResult afterwards.
    EXPECT_EQ(controller->CheckFiles(row.files, false), row.result == 1) << row.result;
    EXPECT_EQ(controller->GetLastCheckResult(), row.result);
  }

  // "Add..." names the one file, or "One of the files", and the reason.
  Qrbapp::RegisterAppMessageTable(L"catalogue.example");
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  QrbTest::MessageBoxRecorder boxes;
  // With two files the message cannot blame one of them, since only their sum is too big. The call
  // with a single file further down gets that file's path in the text instead.
  EXPECT_FALSE(controller->ExecuteAction(100, FilesScope::Params(*controller, 100, {big1, big2})));
  ASSERT_EQ(boxes.codes.size(), 1u);
  EXPECT_EQ(boxes.codes[0], 0xA0020066u);
  EXPECT_NE(boxes.texts[0].find(L"One of the files STR_RFS_EXCEEDS_CONTAINER_MAXSIZE"), std::wstring::npos)
      << Platform::ToUtf8(boxes.texts[0]);
  EXPECT_FALSE(controller->ExecuteAction(100, FilesScope::Params(*controller, 100, {text})));
  ASSERT_EQ(boxes.codes.size(), 2u);
  EXPECT_NE(boxes.texts[1].find(text + L" STR_RFS_UNSUPPORTED_FILE"), std::wstring::npos) << Platform::ToUtf8(boxes.texts[1]);
  // Both refusals come before anything is stored, so the manager is still empty.
  EXPECT_EQ(s.Manager()->GetFileCount(), 0u);
}

TEST(CtrlFiles, SeventyFilesStopAddAndADropWithoutAMessage) {
  FilesScope s;
  auto controller = s.Controller();
  std::vector<std::wstring> names;
  // The contents are equal and only the names differ. Seventy files of 43 bytes are 3010 bytes,
  // far below the size limit, so the count alone is what stops the next file.
  for (int i = 0; i < 70; ++i) names.push_back(s.Write("p" + std::to_string(i) + ".png", FilesPng()));
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(100, FilesScope::Params(*controller, 100, names)));
  EXPECT_EQ(s.Manager()->GetFileCount(), 70u);
  // Only growth is asserted here, not the number of steps that adding 70 files takes.
  EXPECT_GT(s.Steps(), steps);
  EXPECT_FALSE(controller->IsActionEnabled(1));
  EXPECT_FALSE(controller->IsActionEnabled(100));
  // The 71st file is a valid small picture, so -996 can only come from the number of files.
  const std::wstring more = s.Write("more.png", FilesPng());
  EXPECT_FALSE(controller->CheckFiles({more}, false));
  EXPECT_EQ(controller->GetLastCheckResult(), -996);
  // Message boxes are switched on before the drop, so the empty recorder at the end shows that the
  // refusal is silent and not merely suppressed.
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  QrbTest::MessageBoxRecorder boxes;
  // Starts at 1 so that the 0 expected below must have been written by CanDrop.
  std::uint32_t effect = 1;
  // No drop reader is installed headless: dropped data carries no files and is refused.
  EXPECT_EQ(controller->CanDrop(nullptr, 0, 0, 0, effect), 1);
  EXPECT_EQ(effect, 0u);
  EXPECT_TRUE(boxes.codes.empty());
}

// One project is taken through adding a picture, setting a font, a refused font, remove, undo and
// clear. Each part builds on the state the one before it left, so the order of the blocks matters.
TEST(CtrlFiles, TheGridListsFilesBelowTheUserFontAndRemoveAndUndoKeepTheUsedSize) {
  FilesScope s;
  auto controller = s.Controller();
  const std::wstring png = s.Write("logo.png", FilesPng());
  ASSERT_TRUE(controller->ExecuteAction(100, FilesScope::Params(*controller, 100, {png})));
  EXPECT_EQ(controller->GetUsedSize(), s.Manager()->GetContentSize());
  EXPECT_GT(controller->GetUsedSize(), 0u);

  TQRBEditCtrlDragObject* font = controller->CreateActionParams(101, nullptr, false, true);
  // The font's content travels as a stream attached to the source entry, not as a path. The stream
  // is a local object that stays in scope until the action has run.
  Bo_ns::TBlockStream bytes(nullptr);
  bytes.GetStream()->Write(kFilesFont.data(), kFilesFont.size());
  // Quotes, a semicolon and "$URL:" look like expression syntax. The name must come back character
  // for character, and the URL must come from its own parameter.
  Bo_ns::TListObject entry(0, L"Quote's 'Font'; $URL:'x'");
  entry.SetBlockStream(&bytes, false);
  font->SrcObjects().Add(std::move(entry));
  font->SetParam(L"URL", std::wstring(L"https://fonts.example/q.ttf"));
  font->SetParam(L"Version", static_cast<std::uint32_t>(0x10002));
  ASSERT_TRUE(controller->ExecuteAction(101, font));
  EXPECT_EQ(FontName(s.Manager()), L"Quote's 'Font'; $URL:'x'") << "typed, never evaluated";
  Bo_ns::IQRBPropertyManager* info = s.Manager()->GetFontInfo()->AsPM();
  EXPECT_EQ(info->GetPropertyText(L"URL", nullptr, std::wstring()), L"https://fonts.example/q.ttf");
  EXPECT_EQ(info->GetPropertyUInt32(L"Version"), 0x10002u);
  // No size was passed as a parameter: the 32 comes from the stream's content.
  EXPECT_EQ(info->GetPropertyUInt32(L"Filesize"), kFilesFont.size());
  // The picture and the font both count as files of the manager, while the grid below shows one
  // row.
  EXPECT_EQ(s.Manager()->GetFileCount(), 2u);
  EXPECT_EQ(controller->GetUsedSize(), s.Manager()->GetContentSize()) << "read again after the font";

  controller->UpdateObjectsList();
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 1u) << "the user font is never listed";
  Bo_ns::IQRBEditObject* row = controller->GetElementAt(nullptr, 0);
  EXPECT_EQ(controller->GetElementText(row, 1), L"logo.png");
  EXPECT_NE(controller->GetElementText(row, 0), L"1000");

  // A picture is no font.
  TQRBEditCtrlDragObject* picture = controller->CreateActionParams(101, nullptr, false, true);
  // A valid PNG offered as the font: the action must refuse it and leave the name of the font set
  // before.
  Bo_ns::TBlockStream pictureBytes(nullptr);
  const std::string pngBytes = FilesPng();
  pictureBytes.GetStream()->Write(pngBytes.data(), pngBytes.size());
  Bo_ns::TListObject pictureEntry(0, L"Not a font");
  pictureEntry.SetBlockStream(&pictureBytes, false);
  picture->SrcObjects().Add(std::move(pictureEntry));
  EXPECT_FALSE(controller->ExecuteAction(101, picture));
  EXPECT_EQ(FontName(s.Manager()), L"Quote's 'Font'; $URL:'x'");

  // Remove, then Ctrl+Z: the file is back and the used size follows.
  const std::size_t steps = s.Steps();
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  // The removal is a single step, which is why one Undo below is enough to bring the file back.
  EXPECT_EQ(s.Steps(), steps + 1);
  // From two files to one: the user font is not in the grid and is not touched by removing the
  // selected row.
  EXPECT_EQ(s.Manager()->GetFileCount(), 1u);
  EXPECT_EQ(controller->GetUsedSize(), s.Manager()->GetContentSize());
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Manager()->GetFileCount(), 2u);

  // "Clear" removes the font and its description; also without a font it succeeds.
  ASSERT_TRUE(controller->ExecuteAction(103, nullptr));
  EXPECT_EQ(FontName(s.Manager()), L"(None)");
  // The pointer was taken before the clear and is read again here: the description is reset in
  // place, to 0 for version and size.
  EXPECT_EQ(info->GetPropertyUInt32(L"Version"), 0u);
  EXPECT_EQ(info->GetPropertyUInt32(L"Filesize"), 0u);
  // Besides the description, the stored file itself must be gone from the database.
  EXPECT_EQ(s.Manager()->GetFileDB()->GetFiles()->GetByID(kUserFontFileID), nullptr);
  ASSERT_TRUE(controller->ExecuteAction(103, nullptr));
  EXPECT_EQ(FontName(s.Manager()), L"(None)");
}

// Replaces the content of the selected file, tries a refused replacement and then exports, so the
// exported bytes show which content survived.
TEST(CtrlFiles, ANewContentAndAnExportOfTheSelectedFile) {
  FilesScope s;
  auto controller = s.Controller();
  ASSERT_TRUE(controller->ExecuteAction(100, FilesScope::Params(*controller, 100, {s.Write("one.png", FilesPng())})));
  controller->UpdateObjectsList();
  // Action 102 works on the selected file and is disabled without one, so exactly one row is
  // selected first.
  controller->ClearSelection(true);
  ASSERT_TRUE(controller->SelectByIndex(0));
  // The 43 bytes of the picture plus 20 characters make 63, so the size alone tells the new
  // content from the old.
  const std::string replacement = FilesPng() + "and some more pixels";
  ASSERT_TRUE(controller->ExecuteAction(102, FilesScope::Params(*controller, 102, {s.Write("two.png", replacement)})));
  Mpd_ns::TMPFileRessourceInfo* item = s.Manager()->GetFile(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetFileSize(), replacement.size());
  EXPECT_EQ(controller->GetUsedSize(), s.Manager()->GetContentSize());
  // A refused replacement leaves the content.
  EXPECT_FALSE(controller->ExecuteAction(102, FilesScope::Params(*controller, 102, {s.Write("t.txt", "text")})));
  EXPECT_EQ(item->GetFileSize(), replacement.size());

  // For an export the source entry has two parts: its caption is the target path and its block
  // object is the file to write.
  TQRBEditCtrlDragObject* out = controller->CreateActionParams(104, nullptr, false, true);
  const fs::path target = s.folder / "export.png";
  Bo_ns::TListObject entry(0, target.wstring());
  entry.SetBlockObject(item, false);
  out->SrcObjects().Add(std::move(entry));
  ASSERT_TRUE(controller->ExecuteAction(104, out));
  std::ifstream in(target, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. The stream is opened as binary so that the line ends inside the signature stay
  // unchanged.
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, replacement);
  EXPECT_FALSE(controller->ExecuteAction(104, controller->CreateActionParams(104, nullptr, false, true)))
      << "without a target nothing is written";
}

// ---- colour codes

struct ColorScope {
  ColorScope() { Qrb_ctrls::RegisterControlTypes(); }
  // Gives null if any link from project to palettes is missing. The vector only leads to its block
  // object, which is then cast to the palettes' interface.
  Mpd_ns::IColorPalettes* Palettes() {
    Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
    Bo_ns::IBOBaseVector* vector = global ? global->GetColorPalettes() : nullptr;
    return vector ? dynamic_cast<Mpd_ns::IColorPalettes*>(vector->GetBlockObject()) : nullptr;
  }
  // Unlike the files controller above, this one refreshes its list before it is returned, so tests
  // can read rows at once. After a change they must refresh it again.
  std::unique_ptr<TEditControllerColorCodes> Controller() {
    auto controller = std::make_unique<TEditControllerColorCodes>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetContext(Palettes() ? Palettes()->GetVector()->GetBlockObject() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    controller->UpdateObjectsList();
    return controller;
  }
  QrbTest::RunningApp app;
};

std::wstring SchemeName(Mpd_ns::IColorPalettes* palettes, std::uint32_t i) {
  return dynamic_cast<Mpd_ns::IMPObject*>(palettes->GetVector()->GetByIndex(i))->AsEO()->GetName();
}

TEST(CtrlColorCodes, OneRowPerCodeOneColumnPerSchemeNamedAfterIt) {
  ColorScope s;
  auto controller = s.Controller();
  Mpd_ns::IColorPalettes* palettes = s.Palettes();
  ASSERT_NE(palettes, nullptr);
  const std::uint32_t schemes = palettes->GetVector()->Size();
  ASSERT_GE(schemes, 2u) << "the two built-in schemes";
  EXPECT_EQ(controller->GetCaption(), L"Color Type Configuration");
  EXPECT_EQ(controller->GetElementTypeName(), L"Color Code");
  const std::vector<TVSTHeaderInfo>& header = controller->GetHeader();
  // The number and name columns come first, then one column per scheme; scheme i therefore stands
  // in column 2 + i.
  ASSERT_EQ(header.size(), 2 + schemes);
  EXPECT_EQ(header[0].caption, L"#");
  EXPECT_EQ(header[0].width, 40);
  EXPECT_EQ(header[1].caption, L"Name");
  EXPECT_EQ(header[1].width, 100);
  for (std::uint32_t i = 0; i < schemes; ++i) {
    EXPECT_EQ(header[2 + i].caption, SchemeName(palettes, i));
    // Seven pixels per character plus 20: a scheme name of ten characters gives a width of 90.
    EXPECT_EQ(header[2 + i].width, static_cast<std::int32_t>(SchemeName(palettes, i).size()) * 7 + 20);
  }
  // Rows: the codes of the scheme with ID 0 only, each once.
  Mpd_ns::IColorPalette* first = palettes->GetFirstPalette();
  std::uint32_t visible = 0;
  // Rows are counted through IsElementVisible, because the element list can hold more than the
  // grid shows.
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i)
    visible += controller->IsElementVisible(controller->GetElementAt(nullptr, i)) ? 1 : 0;
  EXPECT_EQ(visible, first->GetColorCodes()->Size());
}

TEST(CtrlColorCodes, RemoveOnlyAboveTheBuiltInCodesAndANewCodeIsBlackInEveryScheme) {
  ColorScope s;
  auto controller = s.Controller();
  Mpd_ns::IColorPalettes* palettes = s.Palettes();
  ASSERT_TRUE(controller->IsActionEnabled(1));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // The code is added to every scheme, yet the user takes it back with one undo.
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  controller->UpdateObjectsList();
  // The new code: the highest ID of the first scheme.
  Bo_ns::IBOBaseVector* codes = palettes->GetFirstPalette()->GetColorCodes();
  // The ID of the new code is not returned by the action, so it is found as the highest one. The
  // assertion after the loop makes sure it lies above the built-in codes.
  std::uint32_t added = 0;
  for (std::uint32_t i = 0; i < codes->Size(); ++i) added = std::max(added, codes->GetByIndex(i)->GetID());
  ASSERT_GT(added, kLastFixedColorCode);
  for (std::uint32_t i = 0; i < palettes->GetVector()->Size(); ++i) {
    auto* scheme = dynamic_cast<Mpd_ns::IColorPalette*>(palettes->GetVector()->GetByIndex(i));
    // 4278190080 is 0xFF000000: the top byte is 255 and the three colour bytes are 0.
    EXPECT_EQ(scheme->GetColor(added), 4278190080u) << "scheme " << i;
  }
  Bo_ns::IQRBEditObject* fixedRow = nullptr;
  Bo_ns::IQRBEditObject* newRow = nullptr;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    Bo_ns::IQRBEditObject* row = controller->GetElementAt(nullptr, i);
    if (!controller->IsElementVisible(row)) continue;
    // Column 0 shows the code's ID as text, so rows are found by comparing text. If no visible row
    // has ID 36, fixedRow stays null and the check of the mixed selection is left out.
    const std::wstring id = controller->GetElementText(row, 0);
    if (id == L"36") fixedRow = row;
    if (id == std::to_wstring(added)) newRow = row;
  }
  ASSERT_NE(newRow, nullptr);
  controller->ClearSelection(true);
  ASSERT_TRUE(controller->Select(newRow, true));
  EXPECT_TRUE(controller->IsActionEnabled(7));
  if (fixedRow) {
    // The new row is still selected, so this makes a mixed selection. One built-in code in it is
    // enough to disable the removal of all.
    ASSERT_TRUE(controller->Select(fixedRow, true));
    EXPECT_FALSE(controller->IsActionEnabled(7)) << "an ID of 36 is selected too";
  }
  controller->ClearSelection(true);
  ASSERT_TRUE(controller->Select(newRow, true));
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(palettes->GetFirstPalette()->GetColorCodes()->GetByID(added), nullptr);
}

// Covers a scheme chosen before and after the palettes are set. In the first case the choice is
// kept and applied by SetContext, in the second it moves the selection at once.
TEST(CtrlColorCodes, SchemeOneChosenSelectsTheRowsCodeOfSchemeOne) {
  ColorScope s;
  auto fresh = std::make_unique<TEditControllerColorCodes>(nullptr, nullptr);
  EXPECT_FALSE(fresh->SetCurrentScheme(1)) << "without palettes the choice waits";
  EXPECT_EQ(fresh->GetPendingScheme(), 1);
  fresh->Initialize();
  fresh->SetEditMode(cmEdit);
  fresh->SetContext(s.Palettes()->GetVector()->GetBlockObject(), true, nullptr);
  EXPECT_EQ(fresh->GetCurrentScheme(), 1) << "the waiting choice applies with the palettes";
  EXPECT_EQ(fresh->GetPendingScheme(), kPendingSchemeNone);

  auto controller = s.Controller();
  Bo_ns::IQRBEditObject* row = controller->GetElementAt(nullptr, 0);
  controller->ClearSelection(true);
  ASSERT_TRUE(controller->Select(row, true));
  // A code's parent is the list of codes and that list's parent is the scheme, hence two steps up.
  // An element of another class gives 0xFFFFFFFF, which no expected scheme ID matches.
  auto schemeOf = [](Bo_ns::IQRBEditObject* element) {
    auto* code = dynamic_cast<Mpd_ns::IMPObject*>(element);
    return code ? code->AsBO()->GetParent()->GetParent()->GetID() : 0xFFFFFFFFu;
  };
  EXPECT_EQ(schemeOf(controller->GetFirstSelected()), 0u);
  ASSERT_TRUE(controller->SetCurrentScheme(1));
  // The selection moves rather than grows: one object, now the code of scheme 1. The row of scheme
  // 0 still reports itself selected, since it stands for the same code in all schemes.
  ASSERT_EQ(controller->GetSelectedCount(), 1u);
  Bo_ns::IQRBEditObject* selected = controller->GetFirstSelected();
  EXPECT_EQ(schemeOf(selected), s.Palettes()->GetVector()->GetByIndex(1)->GetID());
  EXPECT_EQ(controller->GetElementText(selected, 0), controller->GetElementText(row, 0)) << "the same code";
  EXPECT_TRUE(controller->IsSelected(row)) << "the row stays selected";
  // False covers two cases: the scheme is already the current one, or, as with 99 below, there is
  // no such scheme.
  EXPECT_FALSE(controller->SetCurrentScheme(1)) << "no change";
  EXPECT_FALSE(controller->SetCurrentScheme(99));
}

// ---- font types

struct FontScope {
  FontScope() { Qrb_ctrls::RegisterControlTypes(); }
  Bo_ns::IBOBaseVector* Fonts() {
    Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
    return global ? global->GetFonts() : nullptr;
  }
  std::unique_ptr<TEditControllerFontTypes> Controller() {
    auto controller = std::make_unique<TEditControllerFontTypes>(nullptr, nullptr);
    controller->Initialize();
    // The controller gets the address of the scope's own clipboard, so the test can fill it
    // directly and the scope must outlive the controller.
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(Fonts() ? Fonts()->GetBlockObject() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  QrbTest::RunningApp app;
  // Declared after app, so it is constructed later and destroyed earlier than the application.
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

TEST(CtrlFontTypes, AddStopsAtTheLimitAndAFixedFirstSelectionStaysWithRemoveAndCut) {
  FontScope s;
  auto controller = s.Controller();
  ASSERT_NE(s.Fonts(), nullptr);
  EXPECT_EQ(controller->GetMaximum(), 64) << "$MAX_FONT_TYPES of the sample database";
  EXPECT_EQ(controller->GetCaption(), L"Font Type Configuration");
  for (std::uint32_t id : {50u, 53u, 54u}) EXPECT_TRUE(controller->IsActionEnabled(id)) << id;
  while (s.Fonts()->Size() < 64) ASSERT_TRUE(controller->ExecuteAction(1, nullptr)) << s.Fonts()->Size();
  EXPECT_FALSE(controller->IsActionEnabled(1));
  // The limit holds in the action itself too, not only in its enabled state: a direct call at 64
  // is refused and the size stays 64.
  EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Fonts()->Size(), 64u);

  controller->UpdateObjectsList();
  // A row that is no project object gives 0xFFFFFFFF. That is not 0, so such a row can never be
  // taken for a free font type.
  auto fixedOf = [&](std::uint32_t row) {
    auto* font = dynamic_cast<Mpd_ns::IMPObject*>(controller->GetElementAt(nullptr, row));
    return font ? font->AsPM()->GetPropertyUInt32(L"Fixed") : 0xFFFFFFFFu;
  };
  // -1 means not found. The loop keeps the first row of each sort, and only the free one is
  // required to exist.
  std::int32_t fixedRow = -1;
  std::int32_t freeRow = -1;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    if (fixedOf(i) != 0 && fixedRow < 0) fixedRow = static_cast<std::int32_t>(i);
    if (fixedOf(i) == 0 && freeRow < 0) freeRow = static_cast<std::int32_t>(i);
  }
  ASSERT_GE(freeRow, 0);
  controller->ClearSelection(true);
  controller->SelectByIndex(static_cast<std::uint32_t>(freeRow));
  EXPECT_TRUE(controller->IsActionEnabled(7));
  EXPECT_TRUE(controller->IsActionEnabled(5));
  if (fixedRow >= 0) {
    controller->ClearSelection(true);
    controller->SelectByIndex(static_cast<std::uint32_t>(fixedRow));
    EXPECT_FALSE(controller->IsActionEnabled(7)) << "a fixed font type stays";
    EXPECT_FALSE(controller->IsActionEnabled(5)) << "and is not cut away";
  }
  // The Delete key's remove of a free one is one undo step.
  controller->ClearSelection(true);
  controller->SelectByIndex(static_cast<std::uint32_t>(freeRow));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  // Going from 64 to 63 takes the list below its maximum, so Add is enabled again at the end of
  // this block.
  EXPECT_EQ(s.Fonts()->Size(), 63u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_TRUE(controller->IsActionEnabled(1));

  // Paste only of font types.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  // Copying a font type fills the clipboard with an object the controller accepts, which gives the
  // positive case before the foreign one.
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  EXPECT_TRUE(controller->CanPasteAt(nullptr));
  s.clipboard.Clear();
  // The clipboard is not empty now, but holds the font list itself in place of a font type.
  // Pasting is therefore refused for the class, not for lack of content.
  s.clipboard.AddObject(controller.get(), 3, dynamic_cast<Bo_ns::IQRBEditObject*>(s.Fonts()));
  EXPECT_FALSE(controller->CanPasteAt(nullptr)) << "another class";

  // The list still has a free place at this point, so only the missing context can disable Add.
  controller->SetContext(nullptr, true, nullptr);
  EXPECT_FALSE(controller->IsActionEnabled(1)) << "without a context the maximum is 0";
}

}  // namespace
