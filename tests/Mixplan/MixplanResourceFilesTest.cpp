// The project's resource files, user font and colour codes as a user reaches them: the general
// settings' row of the project tree shows "Resource Files", "Color Codes" and "Font Types". A
// PNG added through "Add..." (a scripted file dialog) is listed and the project reads modified;
// Ctrl+Z removes it; added again, a scalable font stored as user font through its "Select ...",
// a colour code added with "Add"; saved and reopened, all three are there.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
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
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace resourcefiles {

Mpd_ns::IMPProject* ActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

Mpd_ns::TMPFileManager* Files() {
  Mpd_ns::IExtraData* extra = ActiveProject() ? ActiveProject()->GetExtraData() : nullptr;
  return extra ? dynamic_cast<Mpd_ns::TMPFileManager*>(extra->GetFileManager()) : nullptr;
}

std::uint32_t ListedFiles() {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; Files() && i < Files()->GetFileCount(); ++i)
    count += Files()->GetFile(i)->GetID() < Qrbobjedit::kUserFontFileID ? 1 : 0;
  return count;
}

std::wstring UserFontName() {
  Mpd_ns::IMPObject* info = Files() ? Files()->GetFontInfo() : nullptr;
  return info ? info->AsPM()->GetPropertyText(L"Name", nullptr, std::wstring()) : std::wstring();
}

std::uint32_t ColorCodeCount() {
  Mpd_ns::IGlobalData* global = ActiveProject() ? ActiveProject()->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* vector = global ? global->GetColorPalettes() : nullptr;
  auto* palettes = vector ? dynamic_cast<Mpd_ns::IColorPalettes*>(vector->GetBlockObject()) : nullptr;
  Mpd_ns::IColorPalette* first = palettes ? palettes->GetFirstPalette() : nullptr;
  return first ? first->GetColorCodes()->Size() : 0;
}

// The general settings' row: the first below the project.
Mixplan::TListPagesFrm* OpenGeneralRow(Mixplan::TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  QAbstractItemModel* model = view.model();
  view.expand(model->index(0, 0));
  QrbTest::Pump();
  const QModelIndex general = model->index(0, 0, model->index(0, 0));
  if (!general.isValid()) return nullptr;
  view.scrollTo(general);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(general).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

bool ClickButton(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  if (!button) return false;
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// A scalable font the font database of the machine holds.
std::string ScalableFontFile() {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

TEST(MixplanResourceFiles, APngAddedUndoneAddedAgainAUserFontAndAColourCodeSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::filesystem::path png = folders.File("logo.png");
  {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x10\0\0\0\x10", 8);
    bytes += std::string("\x08\x06\x00\x00\x00", 5) + std::string("\x12\x34\x56\x78", 4) + "IDATpixels";
    std::ofstream(png, std::ios::binary) << bytes;
  }
  const std::string font = ScalableFontFile();
  if (font.empty()) GTEST_SKIP() << "no scalable font on this machine";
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
    Bo_ns::TUndoManager* undo = ActiveProject()->GetUndoManager();
    ASSERT_NE(Files(), nullptr);

    Mixplan::TListPagesFrm* frame = OpenGeneralRow(form);
    ASSERT_NE(frame, nullptr) << "the general settings' row shows the list frame";
    Mixplan::TListPagesFrm::TPage* filesPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeFiles);
    ASSERT_NE(filesPage, nullptr);
    QrbTest::Pump();
    ASSERT_NE(filesPage->controller, nullptr);
    EXPECT_EQ(filesPage->tree->model()->rowCount(), 0);

    // "Add...": the file dialog's PNG is listed and the project reads modified.
    const std::size_t steps = undo->GetStepCount();
    dialogs.names.push_back(Platform::FromUtf8(png.string()));
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_ADD"));
    EXPECT_EQ(ListedFiles(), 1u);
    ASSERT_EQ(filesPage->tree->model()->rowCount(), 1);
    EXPECT_EQ(filesPage->tree->model()->index(0, 1).data().toString(), QStringLiteral("logo.png"));
    EXPECT_GT(undo->GetStepCount(), steps);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-resource-files.png")));

    // Ctrl+Z removes it; added again.
    filesPage->tree->setFocus();
    QTest::keyClick(filesPage->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(ListedFiles(), 0u);
    EXPECT_EQ(filesPage->tree->model()->rowCount(), 0);
    dialogs.names.push_back(Platform::FromUtf8(png.string()));
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_ADD"));
    EXPECT_EQ(ListedFiles(), 1u);

    // The user font.
    dialogs.names.push_back(Platform::FromUtf8(font));
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_FONT"));
    EXPECT_EQ(UserFontName(), Platform::FromUtf8(std::filesystem::path(font).stem().string()));
    EXPECT_NE(Files()->GetFileDB()->GetFiles()->GetByID(Qrbobjedit::kUserFontFileID), nullptr);
    EXPECT_EQ(filesPage->tree->model()->rowCount(), 1) << "the user font is not listed";
    auto* fontLabel = filesPage->widget->findChild<QLabel*>(QStringLiteral("LabelUserFont"));
    ASSERT_NE(fontLabel, nullptr);
    EXPECT_TRUE(fontLabel->text().contains(QString::fromStdWString(UserFontName()))) << fontLabel->text().toStdString();
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Select User Font") << "a step that reads as what it did";
    // Undone with Ctrl+Z, the font and its name go; made again.
    filesPage->tree->setFocus();
    QTest::keyClick(filesPage->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(Files()->GetFileDB()->GetFiles()->GetByID(Qrbobjedit::kUserFontFileID), nullptr);
    EXPECT_EQ(fontLabel->text(), QStringLiteral("User font: (None)"));
    dialogs.names.push_back(Platform::FromUtf8(font));
    ASSERT_TRUE(ClickButton(*filesPage, "BtnECA_SELECT_FONT"));
    EXPECT_TRUE(fontLabel->text().contains(QString::fromStdWString(UserFontName())));

    // A colour code.
    Mixplan::TListPagesFrm::TPage* colorsPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeColorCodes);
    ASSERT_NE(colorsPage, nullptr);
    QrbTest::Pump();
    codes = ColorCodeCount();
    ASSERT_GT(codes, 0u);
    const int rows = colorsPage->tree->model()->rowCount();
    ASSERT_TRUE(ClickButton(*colorsPage, "BtnECA_ADD"));
    EXPECT_EQ(ColorCodeCount(), codes + 1);
    ++codes;
    EXPECT_GE(colorsPage->tree->model()->columnCount(), 4) << "#, Name and one column per scheme";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-color-codes.png")));
    (void)rows;

    Mixplan::TListPagesFrm::TPage* fontsPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeFontTypes);
    ASSERT_NE(fontsPage, nullptr);
    QrbTest::Pump();
    EXPECT_GT(fontsPage->tree->model()->rowCount(), 0);

    // Saved, a new project, reopened.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    for (int i = 0; i < 100 && !(Files() && Files()->GetFileCount() > 0); ++i) QrbTest::Pump(20);
    EXPECT_EQ(ListedFiles(), 1u);
    EXPECT_EQ(UserFontName(), Platform::FromUtf8(std::filesystem::path(font).stem().string()));
    EXPECT_NE(Files()->GetFileDB()->GetFiles()->GetByID(Qrbobjedit::kUserFontFileID), nullptr);
    EXPECT_EQ(ColorCodeCount(), codes);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    frame = OpenGeneralRow(form);
    ASSERT_NE(frame, nullptr);
    filesPage = QrbTest::ShowPageOfKind(*frame, Qrbobjedit::kCtrlTypeFiles);
    ASSERT_NE(filesPage, nullptr);
    QrbTest::Pump();
    EXPECT_EQ(filesPage->tree->model()->rowCount(), 1);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace resourcefiles
