// The project's resource files, user font and colour codes as a user reaches them: the general
// settings' row of the project tree shows "Resource Files", "Color Codes" and "Font Types". A
// PNG added through "Add..." (a scripted file dialog) is listed and the project reads modified;
// Ctrl+Z removes it; added again, a scalable font stored as user font through its "Select ...",
// a colour code added with "Add"; saved and reopened, all three are there. The user font comes
// from the online catalogue, served by the tests' own HTTP server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "CatalogueProgramSupport.h"
#include "MixplanTestSupport.h"
#include "SettingsFramePages.h"
#include "TFTDesignerProgramSupport.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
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
#include "QRBMPLogic/CtrlTFTViewElems.h"
#include "QRBMPLogic/CtrlTFTViews.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace resourcefiles {

// The project is asked for afresh at each call, because the tests replace it through FileNew and
// FileOpen. A pointer kept from before would be to the earlier project. Null while there is no
// main form.
Mpd_ns::IMPProject* ActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// Null when there is no project, no extra data, or a file manager of another class. The helpers
// and the waiting loops below test for this, so they can be called while a project is being
// replaced.
Mpd_ns::TMPFileManager* Files() {
  Mpd_ns::IExtraData* extra = ActiveProject() ? ActiveProject()->GetExtraData() : nullptr;
  return extra ? dynamic_cast<Mpd_ns::TMPFileManager*>(extra->GetFileManager()) : nullptr;
}

// The user font lies in the same storage under kUserFontFileID, so IDs from that value up are left
// out: with one PNG and the user font stored the answer is 1. Without a file manager the loop does
// not run and the answer is 0.
std::uint32_t ListedFiles() {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; Files() && i < Files()->GetFileCount(); ++i)
    count += Files()->GetFile(i)->GetID() < Qrbobjedit::kUserFontFileID ? 1 : 0;
  return count;
}

// An empty text stands for a missing file manager, missing font info and a font without a name
// alike.
std::wstring UserFontName() {
  Mpd_ns::IMPObject* info = Files() ? Files()->GetFontInfo() : nullptr;
  return info ? info->AsPM()->GetPropertyText(L"Name", nullptr, std::wstring()) : std::wstring();
}

// Counts the codes of the first palette, reached through the block object that holds the palettes.
// A missing link on the way gives 0, so a check for more than 0 also proves that the whole way is
// there.
std::uint32_t ColorCodeCount() {
  Mpd_ns::IGlobalData* global = ActiveProject() ? ActiveProject()->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* vector = global ? global->GetColorPalettes() : nullptr;
  auto* palettes = vector ? dynamic_cast<Mpd_ns::IColorPalettes*>(vector->GetBlockObject()) : nullptr;
  Mpd_ns::IColorPalette* first = palettes ? palettes->GetFirstPalette() : nullptr;
  return first ? first->GetColorCodes()->Size() : 0;
}

// The general settings' row: the first below the project.
// The general settings frame's page that holds the list page of the caption, its tab shown.
Mixplan::TListPagesFrm* OpenGeneralRow(Mixplan::TMPMainForm& form, const std::wstring& page = L"Resource Files") {
  QTreeView& view = *form.TreeFrame()->Tree();
  QAbstractItemModel* model = view.model();
  // The row wanted is a child of the project's row, and a child of a collapsed row has no
  // rectangle to click.
  view.expand(model->index(0, 0));
  QrbTest::Pump();
  const QModelIndex general = model->index(0, 0, model->index(0, 0));
  if (!general.isValid()) return nullptr;
  // The click below lands on the middle of the row's rectangle, so the row has to be scrolled into
  // the viewport first.
  view.scrollTo(general);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(general).center());
  QrbTest::Pump();
  // The active frame is asked for after the click, since choosing the row is what brings the
  // general settings' frame up.
  return QrbTest::ListFrameWithPage(form.GetActiveFrame(), page);
}

// Answers false for a button that is missing or disabled, so a click without effect shows up as a
// failed check. Whatever the click opens is answered from the scripted boxes, dialogs or
// catalogue, so callers queue those answers before they call.
bool ClickButton(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  if (!button) return false;
  // The binder sets the buttons' state; it is run here so that isEnabled() below speaks of the
  // present selection and data.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// A scalable font the font database of the machine holds.
std::string ScalableFontFile() {
  // The first path that exists is taken, so a machine with both files uses the proportional font.
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

// The steps run inside the function given to RunProgram. A failed ASSERT there leaves that
// function alone, so the exit code and the log are still checked afterwards.
TEST(MixplanResourceFiles, APngAddedUndoneAddedAgainAUserFontAndAColourCodeSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::filesystem::path png = folders.File("logo.png");
  {
    // The lengths are passed because some of the pieces hold zero bytes, and a string made from
    // the bare literal would end at the first one. Plain text stands where the pixels would be, so
    // this test checks listing, undo and saving, and leaves drawing to the test with the red
    // picture.
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x10\0\0\0\x10", 8);
    bytes += std::string("\x08\x06\x00\x00\x00", 5) + std::string("\x12\x34\x56\x78", 4) + "IDATpixels";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the program reads it. Binary mode keeps the line-end bytes as they are.
    std::ofstream(png, std::ios::binary) << bytes;
  }
  const std::string font = ScalableFontFile();
  // Skipped before the program starts, as the catalogue needs a real font file to offer.
  if (font.empty()) GTEST_SKIP() << "no scalable font on this machine";
  QrbTest::CatalogueOnLoopback catalogue;
  catalogue.Offer(font);
  const std::wstring file = Platform::FromUtf8(folders.File("resources.qp9").string());
  std::uint32_t codes = 0;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    // This manager belongs to the project now active, so it is used up to FileNew below and not
    // after it.
    Bo_ns::TUndoManager* undo = ActiveProject()->GetUndoManager();
    ASSERT_NE(Files(), nullptr);

    Mixplan::TListPagesFrm* frame = OpenGeneralRow(form);
    ASSERT_NE(frame, nullptr) << "the general settings' row shows the list frame";
    Mixplan::TListPagesFrm::TPage* filesPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeFiles);
    ASSERT_NE(filesPage, nullptr);
    QrbTest::Pump();
    ASSERT_NE(filesPage->controller, nullptr);
    // The sample project starts without resource files, which is why the counts of 1 and 0 below
    // can be compared as absolute numbers.
    EXPECT_EQ(filesPage->tree->model()->rowCount(), 0);

    // "Add...": the file dialog's PNG is listed and the project reads modified.
    const std::size_t steps = undo->GetStepCount();
    // The name has to wait in the queue before the click, because the file dialog is opened from
    // within it.
    dialogs.names.push_back(Platform::FromUtf8(png.string()));
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_ADD"));
    EXPECT_EQ(ListedFiles(), 1u);
    ASSERT_EQ(filesPage->tree->model()->rowCount(), 1);
    // The second column shows the bare file name, without the folder it was chosen from.
    EXPECT_EQ(filesPage->tree->model()->index(0, 1).data().toString(), QStringLiteral("logo.png"));
    // Compared with "greater" so that the test does not depend on how many steps one addition
    // makes.
    EXPECT_GT(undo->GetStepCount(), steps);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-resource-files.png")));

    // Ctrl+Z removes it; added again.
    filesPage->tree->setFocus();
    // The key is sent to the list, so this also checks that Undo is reached while the list has the
    // focus.
    QTest::keyClick(filesPage->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(ListedFiles(), 0u);
    // The rows are checked apart from the stored files: the undo has to reach the data and the
    // list that shows them.
    EXPECT_EQ(filesPage->tree->model()->rowCount(), 0);
    dialogs.names.push_back(Platform::FromUtf8(png.string()));
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_ADD"));
    EXPECT_EQ(ListedFiles(), 1u);

    // The user font, chosen in the online catalogue (on the loopback server) and downloaded.
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    // Armed before the click for the same reason as the file dialog's name. The OK is queued
    // beside it because the boxes of this test were set up with No.
    catalogue.ChooseWhenShown();
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_FONT"));
    EXPECT_TRUE(catalogue.chosen);
    EXPECT_EQ(UserFontName(), L"Loopback Sans");
    // The font is looked up by its fixed ID and not by name or position. The name comes from the
    // font info, so the two checks cover two separate pieces of stored data.
    EXPECT_NE(Files()->GetFileDB()->GetFiles()->GetByID(Qrbobjedit::kUserFontFileID), nullptr);
    EXPECT_EQ(filesPage->tree->model()->rowCount(), 1) << "the user font is not listed";
    // This pointer is read again after the undo and after the second download, so the test relies
    // on the page being refreshed in place and not built anew.
    auto* fontLabel = filesPage->widget->findChild<QLabel*>(QStringLiteral("LabelUserFont"));
    ASSERT_NE(fontLabel, nullptr);
    EXPECT_TRUE(fontLabel->text().contains(QString::fromStdWString(UserFontName()))) << fontLabel->text().toStdString();
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Select User Font") << "a step that reads as what it did";
    // Undone with Ctrl+Z, the font and its name go; made again.
    filesPage->tree->setFocus();
    QTest::keyClick(filesPage->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // One Ctrl+Z has to take back the stored file, and the label's text with it.
    EXPECT_EQ(Files()->GetFileDB()->GetFiles()->GetByID(Qrbobjedit::kUserFontFileID), nullptr);
    EXPECT_EQ(fontLabel->text(), QStringLiteral("User font: (None)"));
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    catalogue.ChooseWhenShown();
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_FONT"));
    EXPECT_TRUE(fontLabel->text().contains(QString::fromStdWString(UserFontName())));

    // A colour code.
    frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Color Codes");
    ASSERT_NE(frame, nullptr) << "the general settings' tab \"Colors\"";
    Mixplan::TListPagesFrm::TPage* colorsPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeColorCodes);
    ASSERT_NE(colorsPage, nullptr);
    QrbTest::Pump();
    // The sample project already has colour codes, so the additions are measured from this number.
    codes = ColorCodeCount();
    ASSERT_GT(codes, 0u);
    const int rows = colorsPage->tree->model()->rowCount();
    ASSERT_TRUE(ClickButton(*colorsPage, "btnAdd")) << "the colours' \"Add\"";
    EXPECT_EQ(ColorCodeCount(), codes + 1);
    // Kept in step with the addition, as the count is compared once more after reopening.
    ++codes;
    EXPECT_GE(colorsPage->tree->model()->columnCount(), 4) << "#, Name and one column per scheme";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-color-codes.png")));
    (void)rows;

    frame = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Font Types");
    ASSERT_NE(frame, nullptr) << "the general settings' tab \"Fonts\"";
    Mixplan::TListPagesFrm::TPage* fontsPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeFontTypes);
    ASSERT_NE(fontsPage, nullptr);
    QrbTest::Pump();
    EXPECT_GT(fontsPage->tree->model()->rowCount(), 0);

    // Saved, a new project, reopened.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // Stops here when nothing was written; otherwise the reopening below would fail for a reason
    // that is harder to read.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // A new project comes between saving and opening, so that what is found afterwards was read
    // from the file and is not left over from before.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Waits up to 100 rounds of 20 ms, about two seconds, for a project with files. Files() is
    // tested in each round because it can be null meanwhile. Running out of time is no failure in
    // itself; the checks that follow report it.
    for (int i = 0; i < 100 && !(Files() && Files()->GetFileCount() > 0); ++i) QrbTest::Pump(20);
    EXPECT_EQ(ListedFiles(), 1u);
    EXPECT_EQ(UserFontName(), L"Loopback Sans");
    EXPECT_NE(Files()->GetFileDB()->GetFiles()->GetByID(Qrbobjedit::kUserFontFileID), nullptr);
    EXPECT_EQ(ColorCodeCount(), codes);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    // The frame and its page are fetched again, since those held from before the reopening showed
    // the earlier project.
    frame = OpenGeneralRow(form);
    ASSERT_NE(frame, nullptr);
    filesPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeFiles);
    ASSERT_NE(filesPage, nullptr);
    QrbTest::Pump();
    EXPECT_EQ(filesPage->tree->model()->rowCount(), 1);
  });
  EXPECT_EQ(exitCode, 0);
  // The log is read after the program has ended, so messages written while it closes count as
  // well.
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

// The project's first resource file below the user font: its ID, 0 for none.
std::uint32_t FirstListedFileID() {
  // Gives the file's ID and not its position, because picture elements refer to a file by its ID.
  for (std::uint32_t i = 0; Files() && i < Files()->GetFileCount(); ++i)
    if (Files()->GetFile(i)->GetID() < Qrbobjedit::kUserFontFileID) return Files()->GetFile(i)->GetID();
  return 0;
}

// The "Views" row of the first device: its list frame.
Mixplan::TListPagesFrm* OpenViewsRow(Mixplan::TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  QAbstractItemModel* model = view.model();
  // A std::function, so that the search can call itself by name. It goes depth first and compares
  // a row before it goes below it, so the first match in tree order wins, which is how the first
  // device's row is found.
  std::function<QModelIndex(const QModelIndex&, int)> find = [&](const QModelIndex& parent, int depth) {
    // Expanding on the way down leaves the parents of the row that is found open, so that it has a
    // rectangle for the click.
    view.expand(parent);
    QrbTest::Pump();
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      if (model->data(index, Qt::DisplayRole).toString() == QStringLiteral("Views")) return index;
      // The project's children are looked at with depth 0, so the search ends four levels below
      // the project.
      if (depth < 3) {
        const QModelIndex found = find(index, depth + 1);
        if (found.isValid()) return found;
      }
    }
    // Spelled out because the return type is deduced from the return statements, and an empty pair
    // of braces has no type.
    return QModelIndex();
  };
  const QModelIndex row = find(model->index(0, 0), 0);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// The share of pixels of the designer's picture inside the element's cells, a border of two
// cells left out, that are pure red.
double RedShare(const QImage& picture, double cell, const QRect& cells) {
  int red = 0, all = 0;
  // One sample is taken for each cell. QRect's bottom() is top + height - 1, so cells (20, 20, 80,
  // 60) give rows 22 to 76 and columns 22 to 96: 55 times 75, or 4125 samples.
  for (int y = cells.top() + 2; y < cells.bottom() - 2; ++y)
    for (int x = cells.left() + 2; x < cells.right() - 2; ++x) {
      // The half aims at the middle of the cell: at four pixels a cell, column 22 is read at pixel
      // 90.
      const QPoint at(static_cast<int>((x + 0.5) * cell), static_cast<int>((y + 0.5) * cell));
      // Points outside the picture are left out of the total, so they do not lower the share.
      if (!picture.rect().contains(at)) continue;
      ++all;
      // The colour has to match exactly, so a blended pixel does not count as red; hence the
      // border left out and the limits of 0.95 and 0.05 in the test.
      red += picture.pixel(at) == qRgb(255, 0, 0) ? 1 : 0;
    }
  // With no sample inside the picture the share is 0, which avoids a division by zero and fails
  // the checks for more than 0.95.
  return all ? static_cast<double>(red) / all : 0.0;
}

TEST(MixplanResourceFiles, APictureElementShowsTheAddedPngAndTheDesignerDrawsWithTheUserFont) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::filesystem::path png = folders.File("red.png");
  {
    // 32 by 24 has the same proportions as the element's 80 by 60 cells, so the picture can fill
    // the element even if its proportions are kept.
    QImage red(32, 24, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(QString::fromStdString(png.string()), "PNG"));
  }
  // A font whose letters are all one width, so that the label's text reads otherwise in it.
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  // There is no falling back to the proportional font here, as the check of the label rests on a
  // font with letters of equal width.
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "no fixed-width scalable font on this machine";
  QrbTest::CatalogueOnLoopback catalogue;
  catalogue.Offer(font);
  const std::wstring file = Platform::FromUtf8(folders.File("picture.qp9").string());
  // The picture covers cells 20 to 100 across and 20 to 80 down. The label starts at row 84, so
  // the two do not overlap.
  const QRect cells(20, 20, 80, 60);
  const Mpd_ns::TTFTRect kLabelCells{4, 84, 116, 98};
  // The label's rectangle in pixels at four a cell: 4 to 116 across and 84 to 98 down become x 16,
  // y 336, width 448 and height 56. It has to change together with kLabelCells.
  const QRect labelPixels(4 * 4, 84 * 4, 112 * 4, 14 * 4);
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    form.TreeFrame()->Refresh();
    form.resize(1200, 820);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Bo_ns::TUndoManager* undo = ActiveProject()->GetUndoManager();

    // The PNG added through "Add...".
    Mixplan::TListPagesFrm* frame = OpenGeneralRow(form);
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* filesPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeFiles);
    ASSERT_NE(filesPage, nullptr);
    QrbTest::Pump();
    dialogs.names.push_back(Platform::FromUtf8(png.string()));
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_ADD"));
    const std::uint32_t fileID = FirstListedFileID();
    ASSERT_NE(fileID, 0u);

    // A picture element of the first device's first view refers to it.
    const std::vector<Mpd_ns::IBaseDevice*> devices = QrbTest::TFTSampleDevices(*form.App()->GetProjManager());
    ASSERT_FALSE(devices.empty());
    auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(devices[0]->GetTFTScheme());
    ASSERT_NE(scheme, nullptr);
    // A view is added only if the device has none, in an undo step of its own, so the test does
    // not depend on what the sample project brings along.
    if (!QrbTest::TFTViewAt(devices[0], 0)) {
      undo->BeginEdit();
      ASSERT_NE(scheme->AddView(), nullptr);
      undo->EndEdit(L"Add TFT View");
    }
    Mpd_ns::TTFTView* view = QrbTest::TFTViewAt(devices[0], 0);
    ASSERT_NE(view, nullptr);
    undo->BeginEdit();
    // The list of controls is saved before anything is added to it, so that the undo step holds
    // the list as it was.
    undo->SaveObject(view->GetControls()->GetBlockObject(), L"Add", L"", L"");
    // TTFTRect takes the far edges and not a size, giving {20, 20, 100, 80}. They are computed
    // from width and height because QRect's right() and bottom() would be one less, 99 and 79.
    auto* picture = dynamic_cast<Mpd_ns::TTFTControl*>(
        view->AddControl(27, Mpd_ns::TTFTRect{cells.left(), cells.top(), cells.left() + cells.width(),
                                              cells.top() + cells.height()}, -1));
    ASSERT_NE(picture, nullptr);
    auto* label = dynamic_cast<Mpd_ns::TTFTControl*>(view->AddControl(1, kLabelCells, -1));
    ASSERT_NE(label, nullptr);
    // Wide and narrow letters together: in a fixed-width font they all advance alike, so the drawn
    // line changes clearly when the font does.
    label->SetLabel(L"Wide MMM text iii");
    ASSERT_TRUE(picture->HasProperty(L"Image", false)) << "a picture names its resource file";
    picture->SetPropertyUInt32(L"Image", fileID);
    undo->EndEdit(L"Add TFT View Element");
    // The ID is kept and not the pointer, since after reopening the element is a different object.
    const std::uint32_t pictureID = picture->GetID();

    // The "Views" row: the designer shows the view and, where the picture stands, the PNG's red.
    const auto designerOf = [&](Mixplan::TListPagesFrm* views) -> Qrbmpgl::TTFTConfigCtrl* {
      Mixplan::TListPagesFrm::TPage* list = views ? QrbTest::ShowPageOfKind(*views, Qrbobjedit::kCtrlTypeTFTViews) : nullptr;
      Mixplan::TListPagesFrm::TPage* elements = views ? views->PageOfKind(Qrbobjedit::kCtrlTypeTFTViewElems) : nullptr;
      if (!list || !elements) return nullptr;
      QrbTest::Pump();
      const QModelIndex first = list->tree->model()->index(0, 0);
      // The designer shows the view chosen in the list, so the first view's row is clicked before
      // the designer is looked up.
      QTest::mouseClick(list->tree->viewport(), Qt::LeftButton, {}, list->tree->visualRect(first).center());
      QrbTest::Pump();
      // The elements page is made to read its list again, so that it follows the view just chosen.
      if (elements->controller) elements->controller->UpdateObjectsList();
      QrbTest::Pump();
      auto* shown = elements->widget->findChild<Qrbmpgl::TTFTConfigCtrl*>(QStringLiteral("TFTDesigner"));
      // A click on an empty corner of the view leaves no element selected, so none is drawn
      // in the selection's colour; the first click gives the designer the focus.
      if (shown) {
        const double cell = shown->GetCellWidth() * shown->GetZoom();
        // Cell 4, 4 lies left of and above the picture, which starts at 20, 20, and above the
        // label, which starts at row 84, so the click meets neither.
        const QPoint corner(static_cast<int>(4 * cell), static_cast<int>(4 * cell));
        QApplication::setActiveWindow(&form);
        QTest::mouseClick(shown, Qt::LeftButton, {}, corner);
        QrbTest::Pump();
        QTest::mouseClick(shown, Qt::LeftButton, {}, corner);
        QrbTest::Pump();
      }
      return shown;
    };
    Qrbmpgl::TTFTConfigCtrl* designer = designerOf(OpenViewsRow(form));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(designer->isVisible());
    // The cast brings both pointers to the same interface type, so the comparison asks whether it
    // is the same view object that was edited above.
    ASSERT_EQ(designer->GetTFTView(), static_cast<Mpd_ns::ITFTView*>(view));
    EXPECT_EQ(designer->SelectedCount(), 0u);
    designer->update();
    // Keeps the event loop running for a moment, so that the redraw asked for is done before the
    // picture is taken.
    QTest::qWait(150);
    const double cell = designer->GetCellWidth() * designer->GetZoom();
    const QImage shown = designer->grab().toImage();
    QrbTest::TFTSavePicture(shown, "mixplan-resource-picture");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-resource-picture-window.png")));
    EXPECT_GT(RedShare(shown, cell, cells), 0.95) << "the picture shows the PNG";
    // The strip beside the picture starts at column 103, since right() is 99, and ends above the
    // label's row 84, so neither of the added elements reaches into it.
    EXPECT_LT(RedShare(shown, cell, QRect(cells.right() + 4, cells.top(), 30, cells.height())), 0.05)
        << "and only where it stands";

    // The user font: the designer's drawer takes it at its next drawing, and the label's text
    // reads in it.
    ASSERT_EQ(cell, 4.0) << "the label's pixels are counted at four a cell";
    // Cut from the picture taken before the user font is chosen, to be compared with the same
    // rectangle afterwards.
    const QImage labelBefore = shown.copy(labelPixels);
    frame = OpenGeneralRow(form);
    ASSERT_NE(frame, nullptr);
    filesPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeFiles);
    ASSERT_NE(filesPage, nullptr);
    QrbTest::Pump();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    catalogue.ChooseWhenShown();
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_FONT"));
    ASSERT_NE(Files()->GetFileDB()->GetFiles()->GetByID(Qrbobjedit::kUserFontFileID), nullptr);
    // The designer is looked up again because the tree has been on another row in between.
    designer = designerOf(OpenViewsRow(form));
    ASSERT_NE(designer, nullptr);
    designer->update();
    QTest::qWait(150);
    const QImage withFont = designer->grab().toImage();
    QrbTest::TFTSavePicture(withFont, "mixplan-resource-picture-font");
    const QImage labelAfter = withFont.copy(labelPixels);
    EXPECT_NE(labelAfter, labelBefore) << "the designer draws the label's text with the user font";
    EXPECT_GT(RedShare(withFont, cell, cells), 0.95);

    // Saved, a new project, reopened: the picture still shows the PNG, drawn with the font.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    for (int i = 0; i < 100 && !(Files() && Files()->GetFileCount() > 0); ++i) QrbTest::Pump(20);
    // The file has to keep its ID through saving and opening, or the element's "Image" property
    // would no longer lead to it.
    EXPECT_EQ(FirstListedFileID(), fileID);
    // Devices, view and element are all fetched again, as the earlier pointers belong to the
    // project that was closed.
    const std::vector<Mpd_ns::IBaseDevice*> reopened = QrbTest::TFTSampleDevices(*form.App()->GetProjManager());
    ASSERT_FALSE(reopened.empty());
    Mpd_ns::TTFTView* again = QrbTest::TFTViewAt(reopened[0], 0);
    ASSERT_NE(again, nullptr);
    Bo_ns::IBlockObject* kept = again->GetControls()->GetByID(pictureID);
    auto* keptPicture = dynamic_cast<Mpd_ns::TTFTControl*>(kept);
    ASSERT_NE(keptPicture, nullptr);
    EXPECT_EQ(keptPicture->GetPropertyUInt32(L"Image"), fileID);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    designer = designerOf(OpenViewsRow(form));
    ASSERT_NE(designer, nullptr);
    ASSERT_EQ(designer->GetTFTView(), static_cast<Mpd_ns::ITFTView*>(again));
    designer->update();
    QTest::qWait(150);
    const QImage reopenedShown = designer->grab().toImage();
    QrbTest::TFTSavePicture(reopenedShown, "mixplan-resource-picture-reopened");
    EXPECT_GT(RedShare(reopenedShown, designer->GetCellWidth() * designer->GetZoom(), cells), 0.95);
    // Pixel for pixel equal, which needs the same cell size and no selected element in both
    // pictures; designerOf sees to the second by clicking the empty corner.
    EXPECT_EQ(reopenedShown.copy(labelPixels), labelAfter) << "the reopened designer draws with the user font";
    EXPECT_EQ(QrbTest::TFTLoggedErrors(log), "");
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace resourcefiles
