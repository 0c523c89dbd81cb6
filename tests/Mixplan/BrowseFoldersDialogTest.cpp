// The folder dialog through a scripted browser: the start folder is the one set (trimmed) or the
// root's folder, the chosen folder comes back with its display name, a cancel leaves the folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <string>

#include "Mixplan/BrowseFoldersDialog.h"
#include "Mixplan/MainFormDialogs.h"

namespace {

class BFDScriptedBrowser : public Mixplan::IMainFormDialogs {
 public:
  bool ExecuteOpen(QWidget*, const Mixplan::TFileDialogSetup&, std::wstring&) override { return false; }
  bool ExecuteSave(QWidget*, const Mixplan::TFileDialogSetup&, std::wstring&) override { return false; }
  bool ExecuteFolder(QWidget*, const std::wstring& title, const std::wstring& start, std::wstring& folder) override {
    shownTitle = title;
    shownStart = start;
    ++calls;
    if (!answer) return false;
    // Confirmed without moving, the start folder is the answer.
    folder = choice.empty() ? start : choice;
    return true;
  }
  bool answer = true;
  std::wstring choice;
  std::wstring shownTitle;
  std::wstring shownStart;
  int calls = 0;
};

struct BFDScope {
  BFDScope() { previous = Mixplan::SetMainFormDialogs(&browser); }
  ~BFDScope() { Mixplan::SetMainFormDialogs(previous); }
  BFDScriptedBrowser browser;
  Mixplan::IMainFormDialogs* previous = nullptr;
};

}  // namespace

TEST(BrowseFoldersDialog, DefaultsStartFolderChoiceAndCancel) {
  BFDScope scope;
  Mixplan::TBrowseFoldersDialog dialog;
  EXPECT_EQ(dialog.Root, Mixplan::bfrDesktop);
  EXPECT_EQ(dialog.Options, static_cast<std::uint32_t>(Mixplan::bffReturnOnlyDirs));
  EXPECT_TRUE(dialog.Folder().empty());

  const std::wstring backup = QDir::tempPath().toStdWString();
  dialog.SetFolder(L"  " + backup + L"  ");
  EXPECT_EQ(dialog.Folder(), backup) << "assigning trims blanks";
  dialog.Title = L"Backup folder";
  // Confirmed without moving: the start folder comes back unchanged.
  EXPECT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(scope.browser.shownStart, backup);
  EXPECT_EQ(scope.browser.shownTitle, L"Backup folder");
  EXPECT_EQ(dialog.Folder(), QDir::cleanPath(QString::fromStdWString(backup)).toStdWString());

  // Another folder chosen: the folder and its display name.
  scope.browser.choice = backup + L"/mixplan-backups";
  EXPECT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.DisplayName(), L"mixplan-backups");
  const std::wstring chosen = dialog.Folder();

  // A cancel answers false and leaves the folder.
  scope.browser.answer = false;
  EXPECT_FALSE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.Folder(), chosen);
  EXPECT_EQ(scope.browser.calls, 3);
}

TEST(BrowseFoldersDialog, WithoutAFolderTheRootsFolderIsTheStart) {
  BFDScope scope;
  scope.browser.answer = false;
  struct Case {
    std::int32_t root;
    std::wstring start;
  };
  const auto location = [](QStandardPaths::StandardLocation where) {
    const QString path = QStandardPaths::writableLocation(where);
    return (path.isEmpty() ? QDir::homePath() : path).toStdWString();
  };
  const std::wstring home = QDir::homePath().toStdWString();
  for (const Case& one : {Case{Mixplan::bfrDesktop, location(QStandardPaths::DesktopLocation)},
                          Case{Mixplan::bfrPersonal, location(QStandardPaths::DocumentsLocation)},
                          Case{Mixplan::bfrMyComputer, home}, Case{Mixplan::bfrPrinters, home},
                          Case{99, location(QStandardPaths::DesktopLocation)}}) {
    Mixplan::TBrowseFoldersDialog dialog;
    dialog.Root = one.root;
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_EQ(scope.browser.shownStart, one.start) << one.root;
    EXPECT_TRUE(dialog.Folder().empty());
  }
}
