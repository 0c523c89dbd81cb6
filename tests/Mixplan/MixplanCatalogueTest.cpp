// The online resource catalogue and the "Resource Files" page's file actions: the catalogue
// window over an index served by the tests' own HTTP server (rows, filter, pictures, choosing),
// what the page prepares for its actions, and in the running program a font chosen in the
// catalogue, downloaded, listed, undone, a PNG added from disk, saved and reopened byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <span>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogueProgramSupport.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Mixplan/CatalogFrm.h"
#include "Mixplan/FilesFrm.h"
#include "Mixplan/FilesFrmActions.h"
#include "Mixplan/XMLGUIFrm.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "SettingsFramePages.h"
#include "Platform/Text.h"
#include "QRBData/BlockStream.h"
#include "QRBData/UndoManager.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlFiles.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "services/QRBServiceWeb.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"

namespace catalogue {

// Encodes a solid square of the given colour as a PNG in memory. The same string is served over
// HTTP or written to disk and later compared with what the program stored, so a test keeps it
// instead of encoding again. The picture test samples a point 20 pixels in from a row's right and
// top edges, so a much smaller default square could miss it.
std::string PngBytes(QColor color, int size = 40) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// A started web service against the tests' own server.
struct ServedCatalogue {
  // A constructor can't use the ASSERT macros, so a failed start is recorded as a failure and the
  // test body still runs.
  ServedCatalogue() { EXPECT_TRUE(service.Start(nullptr, Qrbsvc_web::IID_IQRBServiceWeb)); }
  ~ServedCatalogue() { service.Stop(nullptr, Qrbsvc_web::IID_IQRBServiceWeb); }
  // Wraps ready-made item objects, comma separated, into a whole index. The base address is the
  // server's root, so item addresses that begin with "/" lead back to this server. An empty string
  // gives a valid index with an empty item list, which is a different case from an index without
  // "items".
  std::wstring Index(const std::string& items) const {
    return Platform::FromUtf8("{\"meta\":{\"catalogName\":\"Test Catalogue\",\"baseURL\":\"" + server.Url("") +
                              "\",\"catalogVersion\":\"5.4.3.2\"},\"items\":[" + items + "]}");
  }
  // Declared before the service: members are destroyed in reverse order, so the server outlives
  // the service that sends it requests.
  qrbtest::TLoopbackHttpServer server;
  Qrbsvc_web::TQRBServiceWeb service{nullptr};
};

// Keeps the event loop running until the condition holds, for at most 250 rounds. The condition is
// evaluated again for the return value, so it has to stand repeated calls and must not change
// anything.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 250 && !done(); ++i) QrbTest::Pump(20);
  return done();
}

TEST(CatalogFrm, RowsFilteredWithPicturesAndTheChosenItem) {
  ServedCatalogue web;
  // The routes are in place before the index is loaded, so no picture request can arrive ahead of
  // its answer.
  web.server.Route("/pics/red.png", {200, PngBytes(Qt::red)});
  web.server.Route("/blue.png", {200, PngBytes(Qt::blue)});
  // Each entry covers its own case: the first has a picture address relative to the base and a
  // dashed date, the second is of another type and should be filtered out, the third has a full
  // picture address and a date of eight hex digits.
  const std::wstring index = web.Index(
      "{\"type\":\"tftfont\",\"name\":\"Red Sans\",\"description\":\"Red letters\",\"license\":\"OFL\","
      "\"image\":\"/pics/red.png\",\"url\":\"/fonts/red.ttf\",\"date\":\"2021-04-27\",\"filesize\":99},"
      "{\"type\":\"picture\",\"name\":\"A picture\",\"image\":\"/pics/red.png\",\"url\":\"/p.png\"},"
      "{\"type\":\"tftfont\",\"name\":\"Blue Mono\",\"description\":\"Blue\",\"image\":\"" +
      web.server.Url("/blue.png") + "\",\"url\":\"/fonts/blue.ttf\",\"date\":\"5F3A1B00\",\"filesize\":12}");
  Mixplan::TCatalogFrm frame(&web.service);
  frame.LoadCatalog(index);
  // Filtering hides rows and doesn't remove them: the count stays 3 and "Blue Mono" keeps row 2,
  // the index used for the choice further down.
  frame.SetTypeFilter(L"tftfont");
  frame.resize(520, 300);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("Test Catalogue"));
  EXPECT_EQ(frame.GetState(), 2);
  QListWidget* list = frame.VSTCatalog();
  ASSERT_EQ(list->count(), 3);
  EXPECT_FALSE(list->isRowHidden(0));
  EXPECT_TRUE(list->isRowHidden(1)) << "another type than the filter";
  EXPECT_FALSE(list->isRowHidden(2));
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 64);
  EXPECT_FALSE(frame.BtnSelect()->isEnabled()) << "nothing selected yet";
  const QImage shot = frame.grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-catalogue.png")));
  // Pictures arrive through the event loop, so the test has to pump until both visible rows have
  // theirs. Row 1 isn't waited for, since the filter hides it.
  ASSERT_TRUE(WaitFor([&] { return frame.RowPicture(0) && frame.RowPicture(2); }));
  const std::vector<std::string> asked = web.server.Asked();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "/pics/red.png"), asked.end()) << "\"/\" takes the base address";
  EXPECT_NE(std::find(asked.begin(), asked.end(), "/blue.png"), asked.end());
  // The picture stands at the row's right edge, its text at the left.
  const QRect row = list->visualItemRect(list->item(0));
  // The row's rectangle is in the list viewport's coordinates while the grab covers the whole
  // window, so the point is mapped to the frame first.
  const QPoint inPicture = list->viewport()->mapTo(&frame, QPoint(row.right() - 20, row.top() + 20));
  EXPECT_EQ(QColor(shot.pixel(inPicture)), QColor(Qt::red));

  list->setCurrentRow(2);
  EXPECT_TRUE(frame.BtnSelect()->isEnabled());
  QTest::mouseClick(frame.BtnSelect(), Qt::LeftButton);
  EXPECT_EQ(frame.result(), QDialog::Accepted);
  const Qrbsvc_web::TCatalogueItem& item = frame.GetChosenItem();
  EXPECT_EQ(item.Name, L"Blue Mono");
  EXPECT_EQ(item.Type, L"tftfont");
  // The entry says only "/fonts/blue.ttf"; the chosen item carries the address already completed
  // with the index's base address.
  EXPECT_EQ(item.URL, web.server.WUrl("/fonts/blue.ttf"));
  // The date text "5F3A1B00" is read as one hexadecimal number and becomes the item's version.
  EXPECT_EQ(item.Version, 0x5F3A1B00u);
  EXPECT_EQ(item.CatalogVersion, 0x05040302u);
  EXPECT_EQ(item.Filesize, 12);
}

TEST(CatalogFrm, ErrorRowsAndEmptyIndexesKeepSelectOff) {
  ServedCatalogue web;
  // "rows" counts list items whether hidden or not. An index that can't be read, or has no "items"
  // at all, yields one error row, and the type filter hides that row like an entry of another
  // type. A valid index with an empty item list yields no row and no error.
  struct Case {
    std::wstring index;
    std::wstring filter;
    int rows;
    bool errorShown;
  } cases[] = {
      {L"{\"items\": [ broken", L"", 1, true},
      {L"{\"items\": [ broken", L"tftfont", 1, false},
      {L"{}", L"", 1, true},
      {web.Index(""), L"", 0, false},
  };
  for (const Case& c : cases) {
    Mixplan::TCatalogFrm frame(&web.service);
    frame.LoadCatalog(c.index);
    frame.SetTypeFilter(c.filter);
    ASSERT_EQ(frame.VSTCatalog()->count(), c.rows) << Platform::ToUtf8(c.index);
    // In these cases a single row is the error row, as none of the indexes holds a real entry.
    if (c.rows == 1) {
      EXPECT_EQ(frame.VSTCatalog()->isRowHidden(0), !c.errorShown);
      EXPECT_EQ(frame.VSTCatalog()->item(0)->text(), QStringLiteral("Catalogue Error"));
      // The error row is made current on purpose; otherwise the button could be off merely because
      // nothing is selected.
      frame.VSTCatalog()->setCurrentRow(0);
    }
    EXPECT_FALSE(frame.BtnSelect()->isEnabled()) << Platform::ToUtf8(c.index);
    if (c.rows == 1) {
      // A double click also accepts a row, so the disabled button alone wouldn't prove that the
      // error row can't be chosen.
      QTest::mouseDClick(frame.VSTCatalog()->viewport(), Qt::LeftButton, {},
                         frame.VSTCatalog()->visualItemRect(frame.VSTCatalog()->item(0)).center());
      EXPECT_NE(frame.result(), QDialog::Accepted) << "the error row is no entry";
    }
  }
  Mixplan::TCatalogFrm broken(&web.service);
  broken.LoadCatalog(L"not json");
  broken.resize(400, 200);
  broken.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&broken));
  // An index that can't be parsed supplies no catalogue name, so the window shows its general
  // caption.
  EXPECT_EQ(broken.windowTitle(), QStringLiteral("QRB CDN File Catalog"));
  EXPECT_TRUE(broken.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-catalogue-error.png")));
}

// Runs the same one-entry catalogue three times: way 0 double-clicks the row, way 1 presses
// Escape, way 2 clicks Cancel. The row is current in each run, so the two refusals show that a
// selection by itself is not a choice.
TEST(CatalogFrm, ADoubleClickChoosesEscapeAndCancelDoNot) {
  ServedCatalogue web;
  // The date "v-1f" has a prefix before its hex digits; the version expected from it is 0x1F.
  const std::wstring index =
      web.Index("{\"type\":\"tftfont\",\"name\":\"One\",\"url\":\"/one.ttf\",\"date\":\"v-1f\",\"filesize\":1}");
  for (int way = 0; way < 3; ++way) {
    Mixplan::TCatalogFrm frame(&web.service);
    frame.LoadCatalog(index);
    frame.resize(400, 200);
    // open() shows the window modally and returns at once. exec() would block here and the input
    // below would never be sent.
    frame.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QListWidget* list = frame.VSTCatalog();
    list->setCurrentRow(0);
    if (way == 0) {
      const QPoint at = list->visualItemRect(list->item(0)).center();
      // The view takes a double click on the row its press went to.
      QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else if (way == 1) {
      QTest::keyClick(&frame, Qt::Key_Escape);
    } else {
      QTest::mouseClick(frame.BtnCancel(), Qt::LeftButton);
    }
    ASSERT_TRUE(WaitFor([&] { return !frame.isVisible(); })) << way;
    EXPECT_EQ(frame.result(), way == 0 ? QDialog::Accepted : QDialog::Rejected) << way;
    // After a refusal the chosen item is still empty, although row 0 was selected.
    EXPECT_EQ(frame.GetChosenItem().Name, way == 0 ? L"One" : L"") << way;
    if (way == 0) {
      EXPECT_EQ(frame.GetChosenItem().Version, 0x1Fu);
    }
  }
}

// ---- the page's action parameters

TEST(FilesPageActions, FilesChosenOnDiskMakeTheEntries) {
  QrbTest::ScriptedDialogs dialogs;
  // "chosen" is what the scripted file dialog returns, "answer" the function's return value and
  // "entries" the number of objects left afterwards. Choosing nothing is no failure: it returns
  // true with an empty list. Action 102 takes one file, so two names make it return false and
  // leave no entry, while action 100 turns three names into three entries.
  struct Case {
    std::uint32_t action;
    std::vector<std::wstring> chosen;
    bool answer;
    std::size_t entries;
  } cases[] = {
      {100, {L"/d/a.png", L"/d/b.png", L"/d/c.png"}, true, 3},
      {100, {}, true, 0},
      {102, {L"/d/a.png", L"/d/b.png"}, false, 0},
      {102, {L"/d/a.png"}, true, 1},
      {102, {}, true, 0},
      {103, {}, true, 0},
  };
  for (const Case& c : cases) {
    Qrbobjedit::TQRBEditCtrlDragObject parameters(nullptr, nullptr);
    // An entry from before the call shows that the list is replaced and not appended to: with
    // three names chosen the count must be 3, not 4.
    parameters.SrcObjects().Add(Bo_ns::TListObject(0, L"left over"));
    // The answer has to be queued before the call that opens the dialog. Action 103 gets none, as
    // it needs no file from disk.
    if (c.action != 103) dialogs.manyNames.push_back(c.chosen);
    EXPECT_EQ(Mixplan::FilesActionParameters(nullptr, nullptr, c.action, &parameters), c.answer) << c.action;
    ASSERT_EQ(parameters.SrcObjects().Count(), c.entries) << c.action;
    for (std::size_t i = 0; i < c.entries; ++i)
      EXPECT_EQ(parameters.SrcObjects().GetItem(static_cast<std::uint32_t>(i)).GetCaption(), c.chosen[i]);
  }
  EXPECT_FALSE(dialogs.setups.back().multiple) << "a changed file is one file";
  // The first dialog belongs to action 100, the only one here that allows several files.
  EXPECT_TRUE(dialogs.setups.front().multiple);

  // The catalogue declined: the list the controller filled (its selection) is emptied, and
  // the question is the only thing asked.
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerCancel);
  Qrbobjedit::TQRBEditCtrlDragObject parameters(nullptr, nullptr);
  parameters.SrcObjects().Add(Bo_ns::TListObject(0, L"selected file"));
  // Declining returns true like an empty file choice. What tells the caller that there is nothing
  // to do is the emptied list, not the return value.
  EXPECT_TRUE(Mixplan::FilesActionParameters(nullptr, nullptr, 101, &parameters));
  EXPECT_EQ(parameters.SrcObjects().Count(), 0u);
  ASSERT_EQ(boxes.codes.size(), 1u);
  EXPECT_EQ(boxes.codes[0], 0x80020070u);
}

TEST(FilesPageActions, TheIndexAddressesComeFromTheSettings) {
  QrbTest::ProgramFolders folders;
  // The defaults are checked before the setting is written, because a written value takes their
  // place. Argument 1 gives the public index and 0 the internal one.
  EXPECT_EQ(Mixplan::FilesCatalogueAddress(1), L"https://catalogue.qrb.invalid/index.json");
  EXPECT_EQ(Mixplan::FilesCatalogueAddress(0), L"https://catalogue-internal.qrb.invalid/index-internal.json");
  Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
      .WriteString(Mixplan::kCatalogueSettingsKey, Mixplan::kCatalogueValue, L"http://127.0.0.1:9/cat/");
  EXPECT_EQ(Mixplan::FilesCatalogueAddress(1), L"http://127.0.0.1:9/cat/index.json");
}

// ---- in the running program

Mpd_ns::TMPFileManager* ProgramFiles(Mixplan::TMPMainForm& form) {
  // Walks from the active project through its extra data to the file manager and gives null when
  // one of them is absent. The result belongs to the project active at the time of the call, so it
  // has to be fetched again after another project is opened.
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  return extra ? dynamic_cast<Mpd_ns::TMPFileManager*>(extra->GetFileManager()) : nullptr;
}

// The general settings' row, its "Resource Files" page shown.
Mixplan::TListPagesFrm::TPage* OpenFilesPage(Mixplan::TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  QAbstractItemModel* model = view.model();
  // The child row has no place on screen while its parent is collapsed. Expanding, pumping and
  // scrolling therefore come before the click, which aims at the centre of the row's rectangle.
  view.expand(model->index(0, 0));
  QrbTest::Pump();
  const QModelIndex general = model->index(0, 0, model->index(0, 0));
  if (!general.isValid()) return nullptr;
  view.scrollTo(general);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(general).center());
  Mixplan::TListPagesFrm* frame = nullptr;
  // The frame may appear only some rounds after the click, so the lookup is repeated inside the
  // loop condition and the loop ends as soon as a frame is found.
  for (int i = 0; i < 250 && !(frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Resource Files")); ++i)
    QrbTest::Pump(20);
  if (!frame) return nullptr;
  Mixplan::TListPagesFrm::TPage* page = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeFiles);
  // A page can be shown before it has its controller, and the actions need one, so this waits for
  // it as well.
  for (int i = 0; i < 250 && page && !page->controller; ++i) QrbTest::Pump(20);
  return page;
}

// Presses one of the page's buttons by object name and returns false if it is missing or disabled.
// The click is handled before this returns, including any modal window it opens. Scripted answers
// and timers that deal with such windows must therefore be set up before the call.
bool Click(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  if (!button) return false;
  // Brings the buttons' enabled state up to date with the current selection and data; without it
  // the check below could judge an outdated state.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// Copies the content of the stored file with this ID. A missing manager, an unknown ID and a file
// without content all give an empty string, so the tests read "empty" as "not stored". The copy
// stays valid when the file is later undone or its project closed.
std::string StoredBytes(Mpd_ns::TMPFileManager* files, std::uint32_t id) {
  auto* item = files ? dynamic_cast<Mpd_ns::TMPFileRessourceInfo*>(files->GetFileDB()->GetFiles()->GetByID(id)) : nullptr;
  if (!item) return {};
  const std::span<const std::uint8_t> bytes = item->GetStreamAdapter();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Gives the first of two common font paths that exists, or an empty string, on which the calling
// test skips itself.
std::string ScalableFont() {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

// Follows one project through the whole round: question declined, font chosen and downloaded,
// undone, chosen again, PNG added and exported, then saved and reopened. The steps build on each
// other. In particular, the font has to be chosen a second time after the undo, or the file saved
// at the end would hold only the PNG.
TEST(MixplanCatalogue, AFontChosenInTheCatalogueIsDownloadedUndoneAndKeptWithAPngThroughSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::string font = ScalableFont();
  if (font.empty()) GTEST_SKIP() << "no scalable font on this machine";
  QrbTest::CatalogueOnLoopback catalogue;
  catalogue.Offer(font, "Catalogue Sans");
  const std::filesystem::path png = folders.File("logo.png");
  const std::string pngBytes = PngBytes(Qt::green, 16);
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the program reads it.
  std::ofstream(png, std::ios::binary) << pngBytes;
  const std::wstring file = Platform::FromUtf8(folders.File("catalogue.qp9").string());
  // An ASSERT inside this function leaves only the function, not the test, so the checks after the
  // run are still made.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    QrbTest::ProtocolMask everything;
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Mixplan::TListPagesFrm::TPage* page = OpenFilesPage(form);
    ASSERT_NE(page, nullptr);
    Mpd_ns::TMPFileManager* files = ProgramFiles(form);
    ASSERT_NE(files, nullptr);
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();

    // Declined, the question asks the catalogue nothing.
    catalogue.server.ClearAsked();
    // The answer is queued before the click, because the question is put and answered while the
    // click is being handled.
    boxes.answers.push_back(Qrbinfo_ns::kAnswerCancel);
    ASSERT_TRUE(Click(*page, "BtnECA_SELECT_FONT"));
    ASSERT_FALSE(boxes.codes.empty());
    EXPECT_EQ(boxes.codes.back(), 0x80020070u);
    EXPECT_TRUE(catalogue.server.Asked().empty());
    EXPECT_TRUE(StoredBytes(files, Qrbobjedit::kUserFontFileID).empty());

    // Accepted: the public index (outside the developer mode), the window, the download.
    const std::size_t steps = undo->GetStepCount();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    // Armed before the click: the click doesn't return until the catalogue window has closed, so
    // the choice has to be made from within the event loop.
    catalogue.ChooseWhenShown(true, QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-catalogue-program.png"));
    ASSERT_TRUE(Click(*page, "BtnECA_SELECT_FONT"));
    EXPECT_TRUE(catalogue.chosen);
    EXPECT_EQ(catalogue.shownCaption, QStringLiteral("Loopback Fonts"));
    const std::vector<std::string> asked = catalogue.server.Asked();
    // Exactly two requests, the index and the font, show that the internal index was not tried.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "/public/index.json") << "the internal index only in developer mode";
    EXPECT_EQ(asked[1], "/fonts/font.ttf");
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole font into the test
    // output.
    EXPECT_TRUE(StoredBytes(files, Qrbobjedit::kUserFontFileID) == catalogue.fontBytes);
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "one step";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(log.Contains(L"Catalog URL(" + catalogue.server.WUrl("/public/index.json") + L") load result(0)"));
    EXPECT_TRUE(log.Contains(L"$Name:'Catalogue Sans'; $URL:'" + catalogue.server.WUrl("/fonts/font.ttf") +
                             L"', $Version:0x27, $Filesize:" + std::to_wstring(catalogue.fontBytes.size())));
    auto* label = page->widget->findChild<QLabel*>(QStringLiteral("LabelUserFont"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("User font: Catalogue Sans"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-catalogue-font.png")));

    // Ctrl+Z removes it; chosen again.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    page->tree->setFocus();
    QTest::keyClick(page->tree, Qt::Key_Z, Qt::ControlModifier);
    // The key press only starts the undo; the font is gone once its ID no longer yields any bytes.
    for (int i = 0; i < 250 && !StoredBytes(files, Qrbobjedit::kUserFontFileID).empty(); ++i) QrbTest::Pump(20);
    EXPECT_TRUE(StoredBytes(files, Qrbobjedit::kUserFontFileID).empty());
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    catalogue.ChooseWhenShown();
    ASSERT_TRUE(Click(*page, "BtnECA_SELECT_FONT"));
    EXPECT_TRUE(StoredBytes(files, Qrbobjedit::kUserFontFileID) == catalogue.fontBytes);

    // "Add..." takes a PNG from disk.
    dialogs.manyNames.push_back({Platform::FromUtf8(png.string())});
    ASSERT_TRUE(Click(*page, "BtnECA_SELECT_ADD"));
    // The project now holds two files but the list shows one row: the user font is stored under
    // its own ID and isn't listed with the others.
    ASSERT_EQ(page->tree->model()->rowCount(), 1);
    // The order of the two files isn't assumed. The PNG is the one whose ID lies below the fixed
    // ID of the user font.
    const std::uint32_t pngID = files->GetFile(0)->GetID() < Qrbobjedit::kUserFontFileID ? files->GetFile(0)->GetID()
                                                                                          : files->GetFile(1)->GetID();
    EXPECT_TRUE(StoredBytes(files, pngID) == pngBytes);

    // Export of "logo.png" proposes that name; the catalogue's failures show their messages.
    page->tree->setCurrentIndex(page->tree->model()->index(0, 0));
    QrbTest::Pump();
    dialogs.names.push_back(Platform::FromUtf8(folders.File("exported.png").string()));
    // The number of dialogs so far is kept, so that the last recorded one is known to come from
    // this export and not from an earlier step.
    const std::size_t saves = dialogs.setups.size();
    ASSERT_TRUE(Click(*page, "BtnECA_EXPORT"));
    ASSERT_GT(dialogs.setups.size(), saves);
    EXPECT_EQ(dialogs.setups.back().fileName, L"logo.png");
    EXPECT_EQ(dialogs.setups.back().filter, L"Portable Network Graphics|*.png");
    std::ifstream exported(folders.File("exported.png"), std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(exported), {}) == pngBytes);

    // Saved and reopened: both files byte for byte.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // A new project takes the place of the saved one, so the bytes found after opening must come
    // from the file on disk.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Waits for more than one file, since both the font and the PNG have to be back. The manager
    // is looked up anew in each round because opening replaces the project.
    for (int i = 0; i < 250 && !(ProgramFiles(form) && ProgramFiles(form)->GetFileCount() > 1); ++i) QrbTest::Pump(20);
    files = ProgramFiles(form);
    EXPECT_TRUE(StoredBytes(files, Qrbobjedit::kUserFontFileID) == catalogue.fontBytes);
    EXPECT_TRUE(StoredBytes(files, pngID) == pngBytes);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
  EXPECT_FALSE(log.Contains(L"Exception while"));
}

// Runs three attempts in developer mode: a file larger than announced, a file the server doesn't
// have, and a window closed without a choice. The boxes are cleared before each attempt, so the
// counts and indexes of the message codes start from zero.
TEST(MixplanCatalogue, DeveloperModeAsksTheInternalIndexFirstAndFailuresShowTheirMessages) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  QrbTest::CatalogueOnLoopback catalogue;
  // Replaces the public index with two entries: "Big" announces 10 bytes, and "Gone" points to an
  // address for which no route is set. There is no route for the internal index either.
  catalogue.server.Route("/public/index.json",
                         {200, "{\"meta\":{\"baseURL\":\"" + catalogue.server.Url("") +
                                   "\"},\"items\":[{\"type\":\"tftfont\",\"name\":\"Big\",\"url\":\"/big.ttf\","
                                   "\"filesize\":10},{\"type\":\"tftfont\",\"name\":\"Gone\",\"url\":\"/gone.ttf\"}]}"});
  // Eleven bytes against the announced 10: one byte too many is enough for the refusal.
  catalogue.server.Route("/big.ttf", {200, std::string(11, 'x')});
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    QrbTest::ProtocolMask everything;
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Set before the page's action runs, since the mode decides whether the internal index is
    // asked at all.
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    Mixplan::TListPagesFrm::TPage* page = OpenFilesPage(form);
    ASSERT_NE(page, nullptr);

    // The internal index fails (404), the public one is taken; a body over its "filesize" is
    // refused with the critical message.
    catalogue.server.ClearAsked();
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    catalogue.ChooseWhenShown();
    ASSERT_TRUE(Click(*page, "BtnECA_SELECT_FONT"));
    const std::vector<std::string> asked = catalogue.server.Asked();
    // At least two and not exactly two, as the request for the chosen file follows those for the
    // indexes.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0], "/internal/index-internal.json");
    EXPECT_EQ(asked[1], "/public/index.json");
    const std::vector<std::wstring> texts = log.Texts();
    // Both positions start at the number of log lines, which stands for "not found"; std::min then
    // keeps the first match. A missing line fails its own check below and can't pass for a late
    // one. A 404 from the server is logged as result 1404, a success as 0.
    std::size_t internal = texts.size(), pub = texts.size();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i].find(L"Catalog URL(" + catalogue.server.WUrl("/internal/index-internal.json") +
                        L") load result(1404)") != std::wstring::npos)
        internal = std::min(internal, i);
      if (texts[i].find(L"Catalog URL(" + catalogue.server.WUrl("/public/index.json") + L") load result(0)") !=
          std::wstring::npos)
        pub = std::min(pub, i);
    }
    EXPECT_LT(internal, texts.size());
    EXPECT_LT(pub, texts.size());
    EXPECT_LT(internal, pub) << "the internal index is logged first";
    ASSERT_EQ(boxes.codes.size(), 2u);
    EXPECT_EQ(boxes.codes[0], 0x80020070u);
    EXPECT_EQ(boxes.codes[1], 0xA0020071u) << "a body over its size is refused";

    // A missing file: the download failed.
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    // This attempt needs row 1, "Gone", so it brings its own timer. The timer fires inside the
    // modal window's event loop, looks for the window every 20 ms and does nothing until it is
    // shown. It stops before clicking, so the choice is made once, and deletes itself with
    // deleteLater because it is still inside its own signal.
    auto* frameTimer = new QTimer(qApp);
    QObject::connect(frameTimer, &QTimer::timeout, frameTimer, [frameTimer]() {
      Mixplan::TCatalogFrm* frame = QrbTest::ShownCatalogFrm();
      if (!frame) return;
      frameTimer->stop();
      frameTimer->deleteLater();
      frame->VSTCatalog()->setCurrentRow(1);
      QTest::mouseClick(frame->BtnSelect(), Qt::LeftButton);
    });
    frameTimer->start(20);
    ASSERT_TRUE(Click(*page, "BtnECA_SELECT_FONT"));
    ASSERT_EQ(boxes.codes.size(), 2u);
    // A failed download has its own message code, one above that of the oversized file.
    EXPECT_EQ(boxes.codes[1], 0xA0020072u);

    // Nothing chosen shows nothing.
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    catalogue.ChooseWhenShown(false);
    ASSERT_TRUE(Click(*page, "BtnECA_SELECT_FONT"));
    // The single code is the opening question; no error message follows when the window is left
    // without a choice.
    EXPECT_EQ(boxes.codes.size(), 1u);
    ASSERT_TRUE(form.App()->SetQRBMode(0));
  });
  EXPECT_EQ(exitCode, 0);
}

// Reads the folder as property text. The "?" for a missing manager can't be mistaken for an empty
// folder.
std::wstring FilesFolder(Mpd_ns::TMPFileManager* files) {
  return files ? files->AsPM()->GetPropertyText(L"RessourcePath", nullptr, std::wstring()) : L"?";
}

// Waits for a visible and enabled line edit in the options and returns it, or null after 250
// rounds. The inner loop doesn't stop at the first match, so with several the last one counts.
// Callers look it up again after an undo, as the options may have built a new editor by then.
QLineEdit* FilesFolderEditor(Mixplan::TFilesFrm& frame) {
  QLineEdit* found = nullptr;
  for (int i = 0; i < 250 && !found; ++i) {
    for (QLineEdit* edit : frame.OptionsFrame()->findChildren<QLineEdit*>())
      if (edit->isVisible() && edit->isEnabled()) found = edit;
    if (!found) QrbTest::Pump(20);
  }
  return found;
}

TEST(MixplanCatalogue, TheFilesFrameAddsAFileChangesItsOptionsUndoesAndKeepsThemThroughSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::filesystem::path png = folders.File("badge.png");
  const std::string pngBytes = PngBytes(Qt::darkCyan, 24);
  std::ofstream(png, std::ios::binary) << pngBytes;
  const std::wstring file = Platform::FromUtf8(folders.File("files-frame.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Mixplan::TListPagesFrm::TPage* page = OpenFilesPage(form);
    ASSERT_NE(page, nullptr);
    auto* frame = dynamic_cast<Mixplan::TFilesFrm*>(QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Resource Files"));
    ASSERT_NE(frame, nullptr) << "the page is the resource files frame";
    ASSERT_NE(frame->OptionsFrame(), nullptr);
    ASSERT_NE(frame->FileEditors(), nullptr);
    EXPECT_TRUE(frame->FileEditors()->IsActive());
    // The options editor works on the very file manager whose files are listed, so a change there
    // lands in the same project and undo history.
    EXPECT_EQ(frame->OptionsController()->GetContext(), frame->FilesController()->GetFileManager()->AsMPO()->AsBO());

    // The menu: "Add", "-", "Remove", "-", then the catalogue and the export.
    std::vector<QString> entries;
    // Separators become "-", so one comparison covers the texts, their order and their grouping.
    for (QAction* action : page->popup->actions())
      entries.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    const std::vector<QString> expected = {QStringLiteral("Add..."), QStringLiteral("-"), QStringLiteral("Remove"),
                                           QStringLiteral("-"), QStringLiteral("Select ..."),
                                           QStringLiteral("Export ...")};
    EXPECT_EQ(entries, expected);

    Mpd_ns::TMPFileManager* files = ProgramFiles(form);
    ASSERT_NE(files, nullptr);
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();

    // A PNG added from disk.
    dialogs.manyNames.push_back({Platform::FromUtf8(png.string())});
    ASSERT_TRUE(Click(*page, "BtnECA_SELECT_ADD"));
    ASSERT_EQ(page->tree->model()->rowCount(), 1);
    // No font is chosen in this test, so the PNG is the only file and stands at index 0.
    const std::uint32_t pngID = files->GetFile(0)->GetID();
    EXPECT_TRUE(StoredBytes(files, pngID) == pngBytes);

    // The file manager's folder typed in its options editor: one step, the project modified.
    QLineEdit* folder = FilesFolderEditor(*frame);
    ASSERT_NE(folder, nullptr) << "the options show their editor";
    const std::wstring before = FilesFolder(files);
    const std::size_t steps = undo->GetStepCount();
    QApplication::setActiveWindow(&form);
    folder->setFocus();
    // Selecting everything makes the typed text replace the old folder instead of being inserted
    // into it.
    folder->selectAll();
    QTest::keyClicks(folder, QStringLiteral("Fonts"));
    QTest::keyClick(folder, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(FilesFolder(files), L"Fonts");
    // Five letters are typed but only one step is added: the change is recorded as a whole and not
    // per key.
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-files-frame.png")));

    // Ctrl+Z takes it back; typed again.
    page->tree->setFocus();
    QTest::keyClick(page->tree, Qt::Key_Z, Qt::ControlModifier);
    // The undo is complete when the folder has its earlier value again. Only the last step is
    // taken back, so the PNG added before it must remain.
    for (int i = 0; i < 250 && FilesFolder(files) != before; ++i) QrbTest::Pump(20);
    EXPECT_EQ(FilesFolder(files), before);
    EXPECT_EQ(page->tree->model()->rowCount(), 1) << "the file stays";
    folder = FilesFolderEditor(*frame);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text().toStdWString(), before);
    folder->setFocus();
    folder->selectAll();
    QTest::keyClicks(folder, QStringLiteral("Fonts"));
    QTest::keyClick(folder, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(FilesFolder(files), L"Fonts");

    // Saved and reopened: the file byte for byte, the folder.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // One file is enough here, as the project holds only the PNG.
    for (int i = 0; i < 250 && !(ProgramFiles(form) && ProgramFiles(form)->GetFileCount() > 0); ++i) QrbTest::Pump(20);
    // The earlier pointer belongs to the project that was replaced, so the manager is fetched
    // again before it is read.
    files = ProgramFiles(form);
    EXPECT_TRUE(StoredBytes(files, pngID) == pngBytes);
    EXPECT_EQ(FilesFolder(files), L"Fonts");
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace catalogue
