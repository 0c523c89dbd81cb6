/*
 * Turns a start-folder constant into a writable Qt location, hands it or the remembered folder to
 * the application's folder picker, and stores an accepted choice as an absolute, cleaned path with
 * a display name.
 */
#include "Mixplan/BrowseFoldersDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include "Mixplan/MainFormDialogs.h"

namespace Mixplan {

namespace {

std::wstring BFDLocation(QStandardPaths::StandardLocation location) {
  // Qt returns an empty path when it can't determine the location; the home folder then keeps the
  // picker from starting nowhere.
  const QString path = QStandardPaths::writableLocation(location);
  return (path.isEmpty() ? QDir::homePath() : path).toStdWString();
}

// Strips blanks and tabs only. Text of nothing else becomes empty, which makes Execute start from
// Root. For "  a b " first is 2 and last is 4, so three characters, "a b", remain.
std::wstring BFDTrimmed(const std::wstring& text) {
  const std::size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return std::wstring();
  const std::size_t last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

TBrowseFoldersDialog::TBrowseFoldersDialog(QObject* owner) : QObject(owner) {}

void TBrowseFoldersDialog::SetFolder(const std::wstring& text) { folder_ = BFDTrimmed(text); }

std::wstring TBrowseFoldersDialog::RootFolder(std::int32_t root) {
  switch (root) {
    case bfrDesktop:
    case bfrDesktopDirectory: return BFDLocation(QStandardPaths::DesktopLocation);
    case bfrPersonal: return BFDLocation(QStandardPaths::DocumentsLocation);
    case bfrFonts: return BFDLocation(QStandardPaths::FontsLocation);
    case bfrPrograms: return BFDLocation(QStandardPaths::ApplicationsLocation);
    case bfrRecycleBin:
    case bfrControlPanel:
    case bfrMyComputer:
    case bfrNetworkNeighbourhood:
    case bfrNetwork:
    case bfrPrinters:
    case bfrRecentFiles:
    case bfrSendTo:
    case bfrStartMenu:
    case bfrStartup:
    case bfrTemplates: return QDir::homePath().toStdWString();
    default: return BFDLocation(QStandardPaths::DesktopLocation);
  }
}

bool TBrowseFoldersDialog::Execute() { return Execute(QApplication::activeWindow()); }

bool TBrowseFoldersDialog::Execute(QWidget* parent) {
  // A remembered folder wins over Root, so after a successful choice the next call starts there.
  const std::wstring start = folder_.empty() ? RootFolder(Root) : folder_;
  std::wstring chosen;
  // Returning before the assignments below leaves both the folder and the display name untouched.
  if (!MainFormDialogs().ExecuteFolder(parent, Title, start, chosen) || chosen.empty()) return false;
  const QFileInfo info(QString::fromStdWString(chosen));
  folder_ = QDir::cleanPath(info.absoluteFilePath()).toStdWString();
  // A path ending in a slash has no file name: "/" is therefore displayed as the whole path.
  displayName_ = info.fileName().isEmpty() ? folder_ : info.fileName().toStdWString();
  return true;
}

}  // namespace Mixplan
