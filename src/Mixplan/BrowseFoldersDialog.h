#pragma once
// TBrowseFoldersDialog: lets the user pick a folder. Folder is the start folder before Execute
// (selected when the browser opens) and the chosen one after it; a cancel leaves it as it was.
// Root names where the browser starts without a folder (Linux has no counterpart for most of
// the roots: those start in the home folder); the options are kept and have no effect here.
#include <QObject>
#include <cstdint>
#include <string>

class QWidget;

namespace Mixplan {

enum tagTBrowseFoldersRoot : std::int32_t {
  bfrRecycleBin = 0,
  bfrControlPanel = 1,
  bfrDesktop = 2,
  bfrDesktopDirectory = 3,
  bfrMyComputer = 4,
  bfrFonts = 5,
  bfrNetworkNeighbourhood = 6,
  bfrNetwork = 7,
  bfrPersonal = 8,
  bfrPrinters = 9,
  bfrPrograms = 10,
  bfrRecentFiles = 11,
  bfrSendTo = 12,
  bfrStartMenu = 13,
  bfrStartup = 14,
  bfrTemplates = 15,
};

enum TBrowseFoldersOption : std::uint32_t {
  bffBrowseForComputer = 1u << 0,
  bffBrowseForPrinter = 1u << 1,
  bffDontGoBelowDomain = 1u << 2,
  bffReturnsAncestors = 1u << 3,
  bffReturnOnlyDirs = 1u << 4,
  bffEditBox = 1u << 5,
  bffStatusText = 1u << 6,
  bffNewDialogStyle = 1u << 7,
};

class TBrowseFoldersDialog : public QObject {
  Q_OBJECT

 public:
  explicit TBrowseFoldersDialog(QObject* owner = nullptr);

  const std::wstring& Folder() const { return folder_; }
  // The text without leading and trailing blanks.
  void SetFolder(const std::wstring& text);
  const std::wstring& DisplayName() const { return displayName_; }
  std::int32_t Root = bfrDesktop;
  std::uint32_t Options = bffReturnOnlyDirs;
  std::wstring Title;

  // Whether the user chose a folder.
  bool Execute();
  bool Execute(QWidget* parent);

  // The folder a root stands for here; any value out of the table the desktop.
  static std::wstring RootFolder(std::int32_t root);

 private:
  std::wstring folder_;
  std::wstring displayName_;
};

}  // namespace Mixplan
