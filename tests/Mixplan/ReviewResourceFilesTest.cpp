// The project's resource files, colour codes and font types on the built-in sample database: the
// limits of the file check at their bounds and with files already stored, drops of local files,
// the user font's steps undone, the colour-code header beyond ten schemes, the rebuild after a
// palettes controller's add, "Remove" by every selected code, the first selected font type
// deciding; and in the running program, a file dropped on the grid, removed with the Delete key,
// brought back with Ctrl+Z, and the colour-code grid's header named after the schemes.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "SettingsFramePages.h"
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
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlColorCodes.h"
#include "QRBMPLogic/CtrlFiles.h"
#include "QRBMPLogic/CtrlFontTypes.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;
namespace fs = std::filesystem;

namespace reviewresfiles {

// Builds 43 bytes that the file check accepts as a PNG. The lengths are passed explicitly because
// several pieces contain zero bytes: built from the bare literal, the piece after the first eight
// bytes would end at its first zero and come out empty.
std::string ReviewPng() {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  bytes += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x10\0\0\0\x10", 8);
  bytes += std::string("\x08\x06\x00\x00\x00", 5) + std::string("\x12\x34\x56\x78", 4) + "IDATpixels";
  return bytes;
}

// The explicit length 8 matters here too: the literal starts with a zero byte, so without it the
// string would hold only the readable tail. With it the content is 8 + 21 = 29 bytes, the size the
// font test later expects in "Filesize".
const std::string kReviewFontBytes = std::string("\0\1\0\0\0\x0c\0\x80", 8) + "glyf of a review font";

// Runs the file tests against one running application and a scratch folder. The controllers it
// hands out work on this application's file manager and undo manager, so a test must declare its
// scope before its controllers; they are then destroyed first.
struct ReviewFilesScope {
  ReviewFilesScope() {
    Qrb_ctrls::RegisterControlTypes();
    folder = app.Scratch().Path() / "review-in";
    fs::create_directories(folder);
  }
  // Walks from the project over its extra data to the file manager and gives null when a link is
  // missing, so a test asserts on it before using it.
  Mpd_ns::TMPFileManager* Manager() {
    Mpd_ns::IExtraData* extra = app.Project() ? app.Project()->GetExtraData() : nullptr;
    return extra ? dynamic_cast<Mpd_ns::TMPFileManager*>(extra->GetFileManager()) : nullptr;
  }
  // Makes a fresh controller on each call, in edit mode, over the same manager and undo manager. A
  // second controller therefore sees the files the first one stored, which the limit test relies
  // on.
  std::unique_ptr<TEditControllerFiles> Controller() {
    auto controller = std::make_unique<TEditControllerFiles>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetContext(Manager() ? Manager()->AsMPO()->AsBO() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // Writes the bytes and, when size is larger than their count, stretches the file with zero bytes
  // to exactly that size. A smaller size is ignored, so the content is not cut. The full path is
  // returned.
  std::wstring Write(const std::string& name, const std::string& bytes, std::uintmax_t size = 0) {
    const fs::path path = folder / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the resize on the next line works on the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    if (size > bytes.size()) fs::resize_file(path, size);
    return path.wstring();
  }
  // Packs file names into the parameter object of an action, numbered 0, 1, 2 in the order given.
  // The same action ID has to be used here and in the ExecuteAction call that receives the result.
  static TQRBEditCtrlDragObject* Params(TQRBEditControllerBase& c, std::uint32_t id,
                                        const std::vector<std::wstring>& names) {
    TQRBEditCtrlDragObject* p = c.CreateActionParams(id, nullptr, false, true);
    for (std::size_t i = 0; i < names.size(); ++i)
      p->SrcObjects().Add(Bo_ns::TListObject(static_cast<std::int32_t>(i), names[i]));
    return p;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  fs::path folder;
};

// Reads the name of the user font from the manager's font description; "(None)" is the text
// without a font. The manager is used at once, so it must not be null.
std::wstring ReviewFontName(Mpd_ns::TMPFileManager* manager) {
  return manager->GetFontInfo()->AsPM()->GetPropertyText(L"Name", nullptr, std::wstring());
}

// Local files of dropped data, as the program's drop reader reads them.
std::vector<std::wstring> ReviewDropReader(const QMimeData* data) {
  // Web addresses and other URLs that are not local files are skipped, so data holding only such
  // URLs gives the same empty list as null data or plain text.
  std::vector<std::wstring> names;
  if (!data) return names;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdWString());
  return names;
}

// Each bound is tried from both sides with files that stay clear of the other limit, so the result
// code names the limit that was hit: 1 for accepted, -996 for the count, -997 for the total size,
// -1000 for an unsuitable file.
TEST(ReviewResourceFileCheck, TheLimitsHoldAtTheirBoundsAndCountTheFilesAlreadyStored) {
  ReviewFilesScope s;
  auto controller = s.Controller();
  ASSERT_NE(s.Manager(), nullptr);

  // Count: 70 in one check pass, 71 do not.
  std::vector<std::wstring> names;
  // At 43 bytes a file, even all 71 come to 3,053 bytes, far below the size limit, so only their
  // count can refuse them.
  for (int i = 0; i < 71; ++i) names.push_back(s.Write("c" + std::to_string(i) + ".png", ReviewPng()));
  const std::vector<std::wstring> seventy(names.begin(), names.begin() + 70);
  EXPECT_TRUE(controller->CheckFiles(seventy, false));
  EXPECT_EQ(controller->GetLastCheckResult(), 1);
  EXPECT_FALSE(controller->CheckFiles(names, false));
  EXPECT_EQ(controller->GetLastCheckResult(), -996);

  // Size: exactly 73,400,320 bytes together pass, one byte more does not.
  const std::wstring half1 = s.Write("half1.png", ReviewPng(), 36700160);
  const std::wstring half2 = s.Write("half2.png", ReviewPng(), 36700160);
  const std::wstring half3 = s.Write("half3.png", ReviewPng(), 36700161);
  EXPECT_TRUE(controller->CheckFiles({half1, half2}, false));
  EXPECT_EQ(controller->GetLastCheckResult(), 1);
  EXPECT_FALSE(controller->CheckFiles({half1, half3}, false));
  EXPECT_EQ(controller->GetLastCheckResult(), -997);

  // A refused file is logged with its name and code.
  const std::wstring text = s.Write("notes.txt", "plain words");
  // The check runs inside the capture, because the warning is written during CheckFiles. The log
  // line must hold the full path as passed in, not just the file name.
  const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
    EXPECT_FALSE(controller->CheckFiles({text}, false));
    EXPECT_EQ(controller->GetLastCheckResult(), -1000);
  });
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"File " + text + L" not accepted as resource. Reason: -1000"))
      << "the warning of a refused file";

  // One controller stores 40 MiB; a controller opened afterwards counts them at once.
  const std::wstring big1 = s.Write("big1.png", ReviewPng(), 40u << 20);
  const std::wstring big2 = s.Write("big2.png", ReviewPng(), 40u << 20);
  ASSERT_TRUE(controller->ExecuteAction(100, ReviewFilesScope::Params(*controller, 100, {big1})));
  // This controller has run no action of its own. Its used size can only come from what SetContext
  // read from the manager, not from a total kept while adding.
  auto later = s.Controller();
  EXPECT_FALSE(later->CheckFiles({big2}, false)) << "the used size is read with the context";
  EXPECT_EQ(later->GetLastCheckResult(), -997);
  // And the count: the stored file plus 70 more is one too many.
  EXPECT_FALSE(later->CheckFiles(seventy, false));
  EXPECT_EQ(later->GetLastCheckResult(), -996);
  // One stored file and 69 new ones are 70, the highest count allowed, so the stored file is
  // counted once and not twice.
  const std::vector<std::wstring> sixtyNine(names.begin(), names.begin() + 69);
  EXPECT_TRUE(later->CheckFiles(sixtyNine, false));
  EXPECT_EQ(later->GetLastCheckResult(), 1);
  EXPECT_EQ(s.Manager()->GetFileCount(), 1u) << "a check adds nothing";
}

// Calls the controller's drop methods directly, without a grid. CanDrop answers 0 for accepted and
// 1 for refused and reports through the effect as well; Drop then does the adding.
TEST(ReviewResourceFileDrops, LocalFilesDroppedAreAddedAndARefusedDropShowsNothing) {
  ReviewFilesScope s;
  auto controller = s.Controller();
  // The controller gets the names of dropped files through this function, which is set for the
  // whole process and not per controller. It is therefore reset to null at the end of the test.
  SetDropFileNameReader(&ReviewDropReader);
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  QrbTest::MessageBoxRecorder boxes;

  const std::wstring png = s.Write("drop.png", ReviewPng());
  const std::wstring text = s.Write("drop.txt", "words");
  QMimeData good;
  good.setUrls({QUrl::fromLocalFile(QString::fromStdWString(png))});
  QMimeData refused;
  refused.setUrls({QUrl::fromLocalFile(QString::fromStdWString(text))});
  QMimeData noFiles;
  noFiles.setText(QStringLiteral("just text"));

  // Starts at 1 so that the 0 checked below must have been written by CanDrop.
  std::uint32_t effect = 1;
  EXPECT_EQ(controller->CanDrop(&noFiles, 0, 0, 0, effect), 1) << "no files: refused";
  EXPECT_EQ(effect, 0u) << "with the drop effect none";
  EXPECT_EQ(controller->CanDrop(&refused, 0, 0, 0, effect), 1);
  EXPECT_EQ(controller->CanDrop(&good, 0, 0, 0, effect), 0) << "an accepted file";
  EXPECT_TRUE(boxes.codes.empty()) << "a drag over the grid never shows a message";

  const std::size_t steps = s.Steps();
  // The CanDrop calls above may have changed the effect, so it is set again before the drop.
  effect = 1;
  EXPECT_EQ(controller->Drop(&good, 0, 0, 0, effect), 0);
  EXPECT_EQ(s.Manager()->GetFileCount(), 1u) << "the dropped file is added";
  EXPECT_EQ(s.Steps(), steps + 1) << "as one undo step";
  // The controller's own used size must follow the drop, or its next size check would start from
  // an old total.
  EXPECT_EQ(controller->GetUsedSize(), s.Manager()->GetContentSize());
  // The rows are read from the controller's list, so it is brought up to date with the manager
  // before the new file is looked up.
  controller->UpdateObjectsList();
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 1u);
  EXPECT_EQ(controller->GetElementText(controller->GetElementAt(nullptr, 0), 1), L"drop.png");
  EXPECT_EQ(controller->GetElementText(controller->GetElementAt(nullptr, 0), 2), L"") << "other columns empty";
  // Drop answers 0 even when the data holds no files. The return value therefore does not tell
  // whether something was added; the file count does.
  EXPECT_EQ(controller->Drop(&noFiles, 0, 0, 0, effect), 0);
  EXPECT_EQ(s.Manager()->GetFileCount(), 1u) << "a drop without files adds nothing";
  SetDropFileNameReader(nullptr);
}

// Follows the user font through store, clear and two undos, then a stored file through a replaced
// content and its undo. The font lives in two places, the description and the file under
// kUserFontFileID, and both have to change together in every step.
TEST(ReviewUserFontSteps, SelectClearAndTheirMessagesAreUndoSteps) {
  ReviewFilesScope s;
  auto controller = s.Controller();
  Mpd_ns::TMPFileManager* manager = s.Manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(ReviewFontName(manager), L"(None)");

  // The message of "Select ..." carries no font: nothing changes.
  controller->DoHandleECMsg(kFilesMsgSelectFont, 0, 0);
  EXPECT_EQ(manager->GetFileDB()->GetFiles()->GetByID(kUserFontFileID), nullptr);
  EXPECT_EQ(ReviewFontName(manager), L"(None)");

  // Action 101 takes the font as a single source object: its text becomes the font's name and its
  // block stream holds the content, so no font file on disk is needed.
  TQRBEditCtrlDragObject* font = controller->CreateActionParams(101, nullptr, false, true);
  // The entry gets the address of this local stream. It is declared at test level so that it still
  // exists when the action reads it.
  Bo_ns::TBlockStream bytes(nullptr);
  bytes.GetStream()->Write(kReviewFontBytes.data(), kReviewFontBytes.size());
  Bo_ns::TListObject entry(0, L"Review Sans");
  entry.SetBlockStream(&bytes, false);
  font->SrcObjects().Add(std::move(entry));
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(101, font));
  EXPECT_EQ(s.Steps(), steps + 1) << "storing the user font is an undo step";
  EXPECT_EQ(ReviewFontName(manager), L"Review Sans");
  EXPECT_NE(manager->GetFileDB()->GetFiles()->GetByID(kUserFontFileID), nullptr);

  // "Clear" through its message, one undo step; undone, the font and its name are back.
  controller->DoHandleECMsg(kFilesMsgClearFont, 0, 0);
  EXPECT_EQ(ReviewFontName(manager), L"(None)");
  EXPECT_EQ(manager->GetFileDB()->GetFiles()->GetByID(kUserFontFileID), nullptr);
  EXPECT_EQ(manager->GetFontInfo()->AsPM()->GetPropertyUInt32(L"Filesize"), 0u);
  // Counted from before the font was stored: one step for storing, one for clearing. A clear that
  // recorded its parts separately would give more than two and need several undos.
  EXPECT_EQ(s.Steps(), steps + 2) << "clearing is an undo step";
  // Takes back the clear only. The second Undo further down takes back the storing and ends in the
  // state the test began with.
  s.app.Undo()->Undo();
  EXPECT_EQ(ReviewFontName(manager), L"Review Sans") << "undo brings the description back";
  EXPECT_NE(manager->GetFileDB()->GetFiles()->GetByID(kUserFontFileID), nullptr) << "and the file";
  EXPECT_EQ(manager->GetFontInfo()->AsPM()->GetPropertyUInt32(L"Filesize"), kReviewFontBytes.size());
  s.app.Undo()->Undo();
  EXPECT_EQ(ReviewFontName(manager), L"(None)");
  EXPECT_EQ(manager->GetFileDB()->GetFiles()->GetByID(kUserFontFileID), nullptr);

  // A new content undone gives the old one back; the used size follows the change.
  ASSERT_TRUE(controller->ExecuteAction(100, ReviewFilesScope::Params(*controller, 100, {s.Write("a.png", ReviewPng())})));
  controller->UpdateObjectsList();
  controller->ClearSelection(true);
  // Action 102 replaces the content of the selected file, so a row has to be selected first; row 0
  // is the only one.
  ASSERT_TRUE(controller->SelectByIndex(0));
  // 43 + 5000 = 5,043 bytes, so the old and the new content can be told apart by their size alone.
  const std::string longer = ReviewPng() + std::string(5000, 'x');
  ASSERT_TRUE(controller->ExecuteAction(102, ReviewFilesScope::Params(*controller, 102, {s.Write("b.png", longer)})));
  EXPECT_EQ(manager->GetFile(0)->GetFileSize(), longer.size());
  EXPECT_EQ(controller->GetUsedSize(), manager->GetContentSize()) << "read after a new content";
  s.app.Undo()->Undo();
  ASSERT_EQ(manager->GetFileCount(), 1u);
  EXPECT_EQ(manager->GetFile(0)->GetFileSize(), ReviewPng().size()) << "undo gives the old content";
  // Two sources for a new content: nothing.
  controller->ClearSelection(true);
  controller->UpdateObjectsList();
  // A file is selected again, so the refusal that follows is due to the two sources and not to a
  // missing target. The stored file must keep its 43 bytes.
  ASSERT_TRUE(controller->SelectByIndex(0));
  EXPECT_FALSE(controller->ExecuteAction(
      102, ReviewFilesScope::Params(*controller, 102, {s.Write("c.png", longer), s.Write("d.png", longer)})));
  EXPECT_EQ(manager->GetFile(0)->GetFileSize(), ReviewPng().size());
}

// ---- colour codes

struct ReviewColorScope {
  // Serves the colour-code tests as ReviewFilesScope serves the file tests: one application, with
  // controllers made on demand over its schemes and its undo manager.
  ReviewColorScope() { Qrb_ctrls::RegisterControlTypes(); }
  // The schemes are reached through the block object that owns the vector, not through the vector
  // itself. A missing project, global data or vector gives null.
  Mpd_ns::IColorPalettes* Palettes() {
    Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
    Bo_ns::IBOBaseVector* vector = global ? global->GetColorPalettes() : nullptr;
    return vector ? dynamic_cast<Mpd_ns::IColorPalettes*>(vector->GetBlockObject()) : nullptr;
  }
  // The list is updated before the controller is handed out, so a test can read rows at once.
  // After adding schemes or codes a test has to update it again.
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

// An element that is not an IMPObject gives an empty name instead of a crash, and the comparison
// with the caption then fails visibly.
std::wstring ReviewSchemeName(Mpd_ns::IColorPalettes* palettes, std::uint32_t i) {
  auto* scheme = dynamic_cast<Mpd_ns::IMPObject*>(palettes->GetVector()->GetByIndex(i));
  return scheme ? scheme->AsEO()->GetName() : std::wstring();
}

// A controller that stands as the palettes controller.
class ReviewPalettesSender final : public TEditControllerFontTypes {
 public:
  // Borrows the font types controller as a ready concrete class and changes only the type ID. No
  // context is set, as the tests only pass it as the sender of a notification.
  ReviewPalettesSender() : TEditControllerFontTypes(nullptr, nullptr) {}
  std::uint32_t GetControllerTypeID() override { return kCtrlTypePalettes; }
};
class ReviewOtherSender final : public TEditControllerFontTypes {
 public:
  // Differs from the sender above only in its type ID, so a different reaction to the two can only
  // come from that ID.
  ReviewOtherSender() : TEditControllerFontTypes(nullptr, nullptr) {}
  std::uint32_t GetControllerTypeID() override { return 0x1120099; }
};

// Checks the header with at least twelve schemes, then plays the notifications of an add by hand.
// The order enter, insert, done matters: the rows are gone while the schemes change and are built
// anew afterwards.
TEST(ReviewColorCodeHeader, EverySchemeGetsANamedColumnAlsoBeyondTenAndAPalettesAddRebuilds) {
  ReviewColorScope s;
  Mpd_ns::IColorPalettes* palettes = s.Palettes();
  ASSERT_NE(palettes, nullptr);
  auto controller = s.Controller();
  std::vector<TVSTHeaderInfo> applied;
  // Keeps a copy of the header last handed to the grid, to compare it with the one the controller
  // holds.
  controller->OnApplyHeader = [&](const std::vector<TVSTHeaderInfo>& header) { applied = header; };
  // A fixed 9 per character replaces real font metrics, so the widths below are exact on any
  // machine. A scheme name of 5 characters gives 5 × 9 + 20 = 65.
  controller->OnTextWidth = [](const std::wstring& caption) { return static_cast<std::int32_t>(caption.size()) * 9; };

  // Inserting at the index equal to the size appends. The assertion also ends the loop if an
  // insert fails, which would otherwise repeat without end.
  while (palettes->GetVector()->Size() < 12)
    ASSERT_NE(palettes->GetVector()->InsertNew(static_cast<int>(palettes->GetVector()->Size())), nullptr);
  // Read again instead of taken as 12, because the sample may bring more schemes than that.
  const std::uint32_t schemes = palettes->GetVector()->Size();
  controller->UpdateObjectsList();
  const std::vector<TVSTHeaderInfo>& header = controller->GetHeader();
  ASSERT_EQ(header.size(), 2 + schemes) << "one column per scheme, also beyond ten";
  EXPECT_EQ(header[0].caption, L"#");
  EXPECT_EQ(header[0].width, 40);
  EXPECT_EQ(header[1].caption, L"Name");
  EXPECT_EQ(header[1].width, 100);
  // Columns 0 and 1 are "#" and "Name", so scheme i stands in column 2 + i; with twelve schemes
  // the last one is column 13.
  for (std::uint32_t i = 0; i < schemes; ++i) {
    EXPECT_EQ(header[2 + i].caption, ReviewSchemeName(palettes, i)) << i;
    EXPECT_EQ(header[2 + i].width, static_cast<std::int32_t>(ReviewSchemeName(palettes, i).size()) * 9 + 20) << i;
    EXPECT_NE(header[2 + i].options & TVSTHeaderInfo::coResizable, 0u) << i;
  }
  EXPECT_EQ(header[0].options & TVSTHeaderInfo::coResizable, 0u);
  EXPECT_EQ(applied.size(), header.size()) << "the grid gets the header";
  // Rows: one per code of the scheme with ID 0, however many schemes.
  std::uint32_t visible = 0;
  // The element list may hold entries that are not shown, so the visible ones are counted one by
  // one instead of using GetElementCount alone.
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i)
    visible += controller->IsElementVisible(controller->GetElementAt(nullptr, i)) ? 1 : 0;
  EXPECT_EQ(visible, palettes->GetFirstPalette()->GetColorCodes()->Size());
  // The index counts from 0, so 11 is the twelfth scheme. The pending scheme must be empty
  // afterwards: the choice has taken effect and is not waiting.
  EXPECT_TRUE(controller->SetCurrentScheme(11)) << "the twelfth scheme can be chosen";
  EXPECT_EQ(controller->GetCurrentScheme(), 11);
  EXPECT_EQ(controller->GetPendingScheme(), kPendingSchemeNone);

  // The palettes controller's add: cleared when it enters, rebuilt when it is done.
  ReviewPalettesSender sender;
  ReviewOtherSender other;
  // The assertion below it makes sure there are rows at all; with an empty list the later check
  // for 0 would prove nothing.
  const std::uint32_t listed = controller->GetElementCount(nullptr, false, false);
  ASSERT_GT(listed, 0u);
  controller->DoOnNotifyActionState(nullptr, &other, 1, eatActionEnter, nullptr);
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), listed) << "another controller's add";
  controller->DoOnNotifyActionState(nullptr, &sender, 1, eatActionEnter, nullptr);
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 0u) << "cleared at enter";
  EXPECT_EQ(controller->GetSelectedCount(), 0u);
  // The scheme is inserted between enter and done, as in a real add, so the rebuild at done has
  // something new to pick up.
  ASSERT_NE(palettes->GetVector()->InsertNew(static_cast<int>(palettes->GetVector()->Size())), nullptr);
  controller->DoOnNotifyActionState(nullptr, &sender, 1, eatActionDone, nullptr);
  EXPECT_GT(controller->GetElementCount(nullptr, false, false), 0u) << "rebuilt when done";
  // The test makes no UpdateObjectsList call here, so the additional column can only come from the
  // done notification.
  EXPECT_EQ(controller->GetHeader().size(), 2 + palettes->GetVector()->Size()) << "with the new scheme's column";
}

// Adds two codes, tries selections that mix them with the built-in code 36, then removes both and
// undoes it. Action 1 adds a code and action 7 removes the selected ones.
TEST(ReviewColorCodeRemove, RemoveNeedsEverySelectedCodeAboveTheBuiltInsAndUndoBringsThemBack) {
  ReviewColorScope s;
  Mpd_ns::IColorPalettes* palettes = s.Palettes();
  ASSERT_NE(palettes, nullptr);
  auto controller = s.Controller();
  const std::uint32_t before = palettes->GetFirstPalette()->GetColorCodes()->Size();
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->UpdateObjectsList();
  ASSERT_EQ(palettes->GetFirstPalette()->GetColorCodes()->Size(), before + 2);

  Bo_ns::IQRBEditObject* row36 = nullptr;
  std::vector<Bo_ns::IQRBEditObject*> added;
  std::vector<std::uint32_t> addedIDs;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    Bo_ns::IQRBEditObject* row = controller->GetElementAt(nullptr, i);
    // Entries that are not shown are passed over, so the ID in column 0 is read and the row
    // selected only for rows a user could reach.
    if (!controller->IsElementVisible(row)) continue;
    const std::uint32_t id = static_cast<std::uint32_t>(std::stoul(controller->GetElementText(row, 0)));
    if (id == 36) row36 = row;
    // A new code is known by an ID above 36 together with the colour that new codes get, since its
    // ID is not fixed in advance.
    if (id > 36 && palettes->GetFirstPalette()->GetColor(id) == kNewColorCodeValue) {
      added.push_back(row);
      addedIDs.push_back(id);
    }
  }
  ASSERT_NE(row36, nullptr) << "the sample's built-in code 36";
  ASSERT_GE(added.size(), 2u);
  struct Case {
    std::vector<Bo_ns::IQRBEditObject*> rows;
    bool enabled;
  };
  // The mixed pairs come in both orders, built-in code last and built-in code first. Remove is off
  // in both, so neither the first nor the last selected code decides alone.
  for (const Case& c : {Case{{row36}, false}, Case{{added[0]}, true}, Case{{added[0], row36}, false},
                        Case{{row36, added[1]}, false}, Case{{added[0], added[1]}, true}}) {
    // Select with true adds to the selection, so rows left from the case before would otherwise
    // count in this one.
    controller->ClearSelection(true);
    for (Bo_ns::IQRBEditObject* row : c.rows) ASSERT_TRUE(controller->Select(row, true));
    EXPECT_EQ(controller->IsActionEnabled(7), c.enabled) << c.rows.size() << " selected";
  }
  // Both new codes removed at once from every scheme; undone, back in every scheme, black.
  const std::size_t steps = s.app.Undo()->GetStepCount();
  // Works on the selection left by the last case above, which is both new codes. Moving or adding
  // cases changes what is removed here.
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  // However many codes and schemes are touched, it is one step, so the single Undo below has to
  // restore them all.
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  for (std::uint32_t i = 0; i < palettes->GetVector()->Size(); ++i) {
    auto* scheme = dynamic_cast<Mpd_ns::IColorPalette*>(palettes->GetVector()->GetByIndex(i));
    ASSERT_NE(scheme, nullptr);
    for (std::uint32_t id : addedIDs) EXPECT_EQ(scheme->GetColorCodes()->GetByID(id), nullptr) << i << " " << id;
  }
  s.app.Undo()->Undo();
  for (std::uint32_t i = 0; i < palettes->GetVector()->Size(); ++i) {
    auto* scheme = dynamic_cast<Mpd_ns::IColorPalette*>(palettes->GetVector()->GetByIndex(i));
    // 4278190080 is 0xFF000000. Comparing the colour shows that the code came back with its value
    // in every scheme, not only in the first.
    for (std::uint32_t id : addedIDs) EXPECT_EQ(scheme->GetColor(id), 4278190080u) << i << " " << id;
  }
}

// ---- font types

TEST(ReviewFontTypeRemove, OnlyTheFirstSelectedDecidesAndTheLimitComesBackAfterARemove) {
  Qrb_ctrls::RegisterControlTypes();
  QrbTest::RunningApp app;
  Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* fonts = global ? global->GetFonts() : nullptr;
  ASSERT_NE(fonts, nullptr);
  // Declared before the controller that gets its address, so it is destroyed after it.
  TQRBEditClipboard clipboard{nullptr, nullptr};
  auto controller = std::make_unique<TEditControllerFontTypes>(nullptr, nullptr);
  controller->Initialize();
  controller->SetEditClipboard(&clipboard);
  controller->SetEditMode(cmEdit);
  controller->SetContext(fonts->GetBlockObject(), true, nullptr);
  controller->SetUndoManager(app.Undo());
  ASSERT_EQ(controller->GetMaximum(), 64);

  while (fonts->Size() < 63) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_TRUE(controller->IsActionEnabled(1)) << "63 of 64";
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_FALSE(controller->IsActionEnabled(1)) << "64 of 64";
  controller->UpdateObjectsList();
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 64u);

  // One fixed font type and one free one, the fixed made so when the sample has none.
  auto fixedOf = [&](std::uint32_t row) {
    auto* font = dynamic_cast<Mpd_ns::IMPObject*>(controller->GetElementAt(nullptr, row));
    // An element that is not an IMPObject counts as fixed, since the value is not 0. It can
    // therefore not be taken for the free row, and the assertions on the cast catch it later.
    return font ? font->AsPM()->GetPropertyUInt32(L"Fixed") : 0xFFFFFFFFu;
  };
  std::int32_t fixedRow = -1;
  std::int32_t freeRow = -1;
  for (std::uint32_t i = 0; i < 64; ++i) {
    if (fixedOf(i) != 0 && fixedRow < 0) fixedRow = static_cast<std::int32_t>(i);
    if (fixedOf(i) == 0 && freeRow < 0) freeRow = static_cast<std::int32_t>(i);
  }
  ASSERT_GE(freeRow, 0);
  // Reached only when all 64 rows are free. The free row is then row 0, the first one found, so
  // making row 63 fixed cannot hit the same row.
  if (fixedRow < 0) {
    fixedRow = 63;
    auto* font = dynamic_cast<Mpd_ns::IMPObject*>(controller->GetElementAt(nullptr, 63));
    ASSERT_NE(font, nullptr);
    font->AsPM()->SetPropertyUInt32(L"Fixed", 1);
    ASSERT_NE(fixedOf(63), 0u);
  }
  auto* freeFont = dynamic_cast<Mpd_ns::IMPObject*>(controller->GetElementAt(nullptr, freeRow));
  EXPECT_EQ(controller->GetElementText(controller->GetElementAt(nullptr, freeRow), 0),
            std::to_wstring(freeFont->AsBO()->GetID()));
  EXPECT_EQ(controller->GetElementText(controller->GetElementAt(nullptr, freeRow), 2), L"");

  // Several rows at once are not among its actions: a further row replaces the selection, and
  // the selected one decides.
  EXPECT_FALSE(controller->IsActionSupported(52));
  struct Case {
    std::vector<std::int32_t> rows;
  };
  int decided = 0;
  for (const Case& c : {Case{{freeRow, fixedRow}}, Case{{fixedRow, freeRow}}, Case{{fixedRow}}, Case{{freeRow}}}) {
    controller->ClearSelection(true);
    for (std::int32_t row : c.rows) controller->Select(controller->GetElementAt(nullptr, row), true);
    ASSERT_GE(controller->GetSelectedCount(), 1u);
    // The expectation is taken from the row that is really selected, not from the case, so the
    // check holds whichever row the selection keeps.
    auto* first = dynamic_cast<Mpd_ns::IMPObject*>(controller->GetFirstSelected());
    ASSERT_NE(first, nullptr);
    const bool removable = first->AsPM()->GetPropertyUInt32(L"Fixed") == 0;
    EXPECT_EQ(controller->IsActionEnabled(7), removable) << "first selected fixed " << !removable;
    EXPECT_EQ(controller->IsActionEnabled(5), removable) << "cut follows remove";
    // A removable row adds 1, a fixed one 2. Four cases reach 6 only as 1 + 1 + 2 + 2, so the sum
    // shows that both kinds decided twice and the checks were not one-sided.
    decided += removable ? 1 : 2;
  }
  EXPECT_EQ(decided, 6) << "a fixed and a free one each decided twice";

  // A free one removed: Add comes back; undone, at the limit again.
  controller->ClearSelection(true);
  // The row number from the search is still valid, because the cases above only changed the
  // selection and not the list.
  ASSERT_TRUE(controller->Select(controller->GetElementAt(nullptr, freeRow), true));
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(fonts->Size(), 63u);
  EXPECT_TRUE(controller->IsActionEnabled(1));
  app.Undo()->Undo();
  EXPECT_EQ(fonts->Size(), 64u);
  // Nothing is updated by hand between the undo and this question, so the limit has to follow the
  // stored font types themselves.
  EXPECT_FALSE(controller->IsActionEnabled(1)) << "at the limit after the undo";
}

// ---- in the running program

Mpd_ns::IMPProject* ReviewActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  // Gives null before the main form exists. The project is looked up on each call, so the answer
  // follows the project that is active at that moment.
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

Mpd_ns::TMPFileManager* ReviewProgramFiles() {
  Mpd_ns::IExtraData* extra = ReviewActiveProject() ? ReviewActiveProject()->GetExtraData() : nullptr;
  return extra ? dynamic_cast<Mpd_ns::TMPFileManager*>(extra->GetFileManager()) : nullptr;
}

// Opens the general settings as a user would, by clicking the first child of the tree's first row.
// Gives null when that child is missing, so the caller must check the result.
Mixplan::TListPagesFrm* ReviewOpenGeneralRow(Mixplan::TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  QAbstractItemModel* model = view.model();
  // The first row is expanded and the events are processed before its child is looked up, so that
  // the child has a place on screen to be clicked.
  view.expand(model->index(0, 0));
  QrbTest::Pump();
  const QModelIndex general = model->index(0, 0, model->index(0, 0));
  if (!general.isValid()) return nullptr;
  // The click goes to the position from visualRect, which is in viewport coordinates and only
  // useful for a row that is in view.
  view.scrollTo(general);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(general).center());
  QrbTest::Pump();
  return QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Resource Files");
}

// Runs the whole program and sends it real drag, mouse and key events, so the way from the grid to
// the controller is tested too, which the direct calls above skip.
TEST(ReviewResourceFilesProgram, AFileDroppedOnTheGridIsRemovedWithDeleteAndBackWithCtrlZ) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const fs::path png = folders.File("dropped.png");
  std::ofstream(png, std::ios::binary) << ReviewPng();
  const fs::path text = folders.File("dropped.txt");
  std::ofstream(text, std::ios::binary) << "words";
  // The body runs while the program is up. A failed ASSERT in it leaves only this function; the
  // checks after RunProgram are still made.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    // The sample project is built directly in the project manager, so the tree is told to read it
    // anew before a row is clicked.
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    // Focus and shortcuts depend on the active window, so the test waits for it before any key is
    // sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    ASSERT_NE(ReviewProgramFiles(), nullptr);

    Mixplan::TListPagesFrm* frame = ReviewOpenGeneralRow(form);
    ASSERT_NE(frame, nullptr);
    // The general settings frame's tabs "Colors", "Fonts" and "Resource Files".
    EXPECT_NE(QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Color Codes"), nullptr);
    EXPECT_NE(QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Font Types"), nullptr);
    frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Resource Files");
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(QrbTest::PageCaptioned(*frame, L"Resource Files"), nullptr);
    Mixplan::TListPagesFrm::TPage* page = QrbTest::ShowPageOfKind(*frame, kCtrlTypeFiles);
    ASSERT_NE(page, nullptr);
    QrbTest::Pump();
    ASSERT_EQ(page->tree->model()->rowCount(), 0);
    // In a scroll area, drag and mouse events arrive at the viewport and not at the tree itself,
    // so they are sent there, with positions in its coordinates.
    QWidget* viewport = page->tree->viewport();
    const QPoint at = viewport->rect().center();

    // A refused file dragged over the grid: not accepted, no message.
    {
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(QString::fromStdString(text.string()))});
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &enter);
      QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &move);
      EXPECT_FALSE(move.isAccepted()) << "a text file is no resource";
      // Ends the refused drag, so the next one starts fresh with its own enter event.
      QDragLeaveEvent leave;
      QApplication::sendEvent(viewport, &leave);
      QrbTest::Pump();
      EXPECT_TRUE(boxes.codes.empty());
    }
    // The PNG dropped: listed, the project modified.
    {
      // The events hold only a pointer to this data, so it has to live until the drop has been
      // handled, which the block ensures.
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(QString::fromStdString(png.string()))});
      // Enter and move come before the drop, in the order Qt delivers them, so the grid has the
      // chance to accept the data first.
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &enter);
      QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &move);
      EXPECT_TRUE(move.isAccepted()) << "a PNG is accepted over the grid";
      QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &drop);
      QrbTest::Pump();
    }
    EXPECT_EQ(ReviewProgramFiles()->GetFileCount(), 1u) << "the dropped PNG is stored";
    // Asserted, because the following lines read and click the cell in row 0.
    ASSERT_EQ(page->tree->model()->rowCount(), 1);
    EXPECT_EQ(page->tree->model()->index(0, 1).data().toString(), QStringLiteral("dropped.png"));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));

    // Selected with a click, removed with the Delete key, back with Ctrl+Z.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, page->tree->visualRect(page->tree->model()->index(0, 1)).center());
    QrbTest::Pump();
    page->tree->setFocus();
    QTest::keyClick(page->tree, Qt::Key_Delete);
    QrbTest::Pump();
    EXPECT_EQ(ReviewProgramFiles()->GetFileCount(), 0u) << "the Delete key removes it";
    EXPECT_EQ(page->tree->model()->rowCount(), 0);
    // The removal rebuilt the rows, so the focus is set again before Ctrl+Z is sent to the tree.
    page->tree->setFocus();
    QTest::keyClick(page->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(ReviewProgramFiles()->GetFileCount(), 1u) << "Ctrl+Z brings it back";
    EXPECT_EQ(page->tree->model()->rowCount(), 1);
    // Keeps a picture of the grid with the restored file. save gives false when it cannot write,
    // so the output folder must exist.
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-resource-files.png")));

    // "Clear" without a user font: still "(None)".
    auto* clear = page->widget->findChild<QPushButton*>(QStringLiteral("BtnECA_CLEAR_FONT"));
    ASSERT_NE(clear, nullptr);
    // Brings the button states up to date with the controller. The button is expected to be
    // enabled even though there is no user font to clear.
    page->binder->Update();
    EXPECT_TRUE(clear->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(ReviewProgramFiles()->GetFontInfo()->AsPM()->GetPropertyText(L"Name", nullptr, std::wstring()),
              L"(None)");

    // The colour-code grid's header: "#", "Name", then the schemes' names.
    frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Color Codes");
    ASSERT_NE(frame, nullptr) << "the general settings' tab \"Colors\"";
    Mixplan::TListPagesFrm::TPage* colors = QrbTest::ShowPageOfKind(*frame, kCtrlTypeColorCodes);
    ASSERT_NE(colors, nullptr);
    QrbTest::Pump();
    auto* colorCtrl = dynamic_cast<TEditControllerColorCodes*>(colors->controller);
    ASSERT_NE(colorCtrl, nullptr);
    ASSERT_NE(colorCtrl->GetPalettes(), nullptr);
    const std::uint32_t schemes = colorCtrl->GetPalettes()->GetVector()->Size();
    QAbstractItemModel* model = colors->tree->model();
    // The model the user sees must have the same columns as the controller's header: with three
    // schemes, for example, 2 + 3 = 5.
    ASSERT_EQ(static_cast<std::uint32_t>(model->columnCount()), 2 + schemes);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    for (std::uint32_t i = 0; i < schemes; ++i) {
      auto* scheme = dynamic_cast<Mpd_ns::IMPObject*>(colorCtrl->GetPalettes()->GetVector()->GetByIndex(i));
      ASSERT_NE(scheme, nullptr);
      EXPECT_EQ(model->headerData(static_cast<int>(2 + i), Qt::Horizontal).toString().toStdWString(),
                scheme->AsEO()->GetName());
      // The controller adds 20 to the width of a caption, so a width of 20 or less would mean that
      // the text was measured as empty.
      EXPECT_GT(colors->tree->header()->sectionSize(static_cast<int>(2 + i)), 20) << "a readable column";
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-color-codes.png")));
  });
  // Checked after the program has ended, so errors while closing with a modified project count
  // too, and so do log lines written on the way out.
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace reviewresfiles
