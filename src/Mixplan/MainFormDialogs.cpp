/*
 * Runs modal choice boxes on Qt's dialog classes and reports each outcome as a bool; a chosen
 * name, colour, folder or text reaches the caller's argument after acceptance and not otherwise.
 * Callers go through MainFormDialogs(), which hands out the installed implementation or, when none
 * is installed, a function-local static built on first use. That static class supplies the file
 * pickers, while the other boxes have base-class bodies, so a replacement must provide just the
 * single open and the save call. Catalogue filters pass through QtFilterOf before QFileDialog sees
 * them.
 */
#include "Mixplan/MainFormDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "Platform/Text.h"

namespace Mixplan {

namespace {

QString ToQ(const std::wstring& text) { return QString::fromStdWString(text); }

class TQtFileDialogs : public IMainFormDialogs {
 public:
  bool ExecuteOpen(QWidget* owner, const TFileDialogSetup& setup, std::wstring& fileName) override {
    QFileDialog dialog(owner, QString(), ToQ(setup.initialDir), ToQ(QtFilterOf(setup.filter)));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog, setup, fileName);
  }
  bool ExecuteOpenMany(QWidget* owner, const TFileDialogSetup& setup, std::vector<std::wstring>& fileNames) override {
    QFileDialog dialog(owner, QString(), ToQ(setup.initialDir), ToQ(QtFilterOf(setup.filter)));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(setup.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    std::wstring first;
    // The dialog outlives Run, so the full list is read from it afterwards; first merely satisfies
    // Run's signature. The caller's list is cleared after acceptance, so cancelling keeps the old
    // names.
    if (!Run(dialog, setup, first)) return false;
    fileNames.clear();
    for (const QString& name : dialog.selectedFiles()) fileNames.push_back(name.toStdWString());
    return true;
  }
  bool ExecuteSave(QWidget* owner, const TFileDialogSetup& setup, std::wstring& fileName) override {
    QFileDialog dialog(owner, QString(), ToQ(setup.initialDir), ToQ(QtFilterOf(setup.filter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return Run(dialog, setup, fileName);
  }

 private:
  // Shared tail of the pickers, called once accept mode and file mode are set. One leading dot is
  // dropped from the extension, so ".abc" and "abc" give the same suffix. On cancel or an empty
  // selection fileName stays as it was.
  static bool Run(QFileDialog& dialog, const TFileDialogSetup& setup, std::wstring& fileName) {
    std::wstring ext = setup.defaultExt;
    if (!ext.empty() && ext[0] == L'.') ext.erase(0, 1);
    dialog.setDefaultSuffix(ToQ(ext));
    if (!setup.fileName.empty()) dialog.selectFile(ToQ(setup.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().first().toStdWString();
    return true;
  }
};

TQtFileDialogs& OwnDialogs() {
  static TQtFileDialogs dialogs;
  return dialogs;
}

IMainFormDialogs* current = nullptr;

}  // namespace

// Fallback for implementations with a single-file picker. An accepted but empty name still returns
// true, with an empty list.
bool IMainFormDialogs::ExecuteOpenMany(QWidget* owner, const TFileDialogSetup& setup,
                                       std::vector<std::wstring>& fileNames) {
  std::wstring name;
  if (!ExecuteOpen(owner, setup, name)) return false;
  fileNames.clear();
  if (!name.empty()) fileNames.push_back(name);
  return true;
}

bool IMainFormDialogs::ExecuteColor(QWidget* owner, std::uint32_t& rgb) {
  QColorDialog dialog(QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFFu)), owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  // QColor::rgb() sets the alpha byte to 0xFF; the mask restores the 0x00RRGGBB form, for example
  // 0xFFFF8000 becomes 0x00FF8000.
  rgb = static_cast<std::uint32_t>(dialog.selectedColor().rgb()) & 0xFFFFFFu;
  return true;
}

bool IMainFormDialogs::ExecuteFolder(QWidget* owner, const std::wstring& title, const std::wstring& startFolder,
                                     std::wstring& folder) {
  QFileDialog dialog(owner, ToQ(title), ToQ(startFolder));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (!startFolder.empty()) dialog.selectFile(ToQ(startFolder));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  folder = dialog.selectedFiles().first().toStdWString();
  return true;
}

bool IMainFormDialogs::ExecutePrint(QWidget* owner, QPrinter& printer) {
  QPrintDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}

bool IMainFormDialogs::ExecuteInput(QWidget* owner, const std::wstring& title, const std::wstring& prompt,
                                    std::wstring& text) {
  QInputDialog dialog(owner);
  dialog.setWindowTitle(ToQ(title));
  dialog.setLabelText(ToQ(prompt));
  dialog.setTextValue(ToQ(text));
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.textValue().toStdWString();
  return true;
}

// Keeps a bare pointer and takes no ownership: the object must live until another one or null is
// installed. Passing the returned pointer back in restores the earlier state, null included.
IMainFormDialogs* SetMainFormDialogs(IMainFormDialogs* dialogs) {
  IMainFormDialogs* previous = current;
  current = dialogs;
  return previous;
}

IMainFormDialogs& MainFormDialogs() { return current ? *current : OwnDialogs(); }

// Turns "Text|*.a;*.b|All|*.*" into "Text (*.a *.b);;All (*.*)". A last description with no bar
// after it is dropped, and an empty filter gives an empty result.
std::wstring QtFilterOf(const std::wstring& catalogueFilter) {
  std::wstring result;
  std::size_t at = 0;
  while (at <= catalogueFilter.size()) {
    const std::size_t bar = catalogueFilter.find(L'|', at);
    const std::wstring description = catalogueFilter.substr(at, bar - at);
    if (bar == std::wstring::npos) break;
    const std::size_t end = catalogueFilter.find(L'|', bar + 1);
    // Without a closing bar end is npos, the count becomes huge and substr stops at the end of the
    // string, so the last pattern needs no terminator.
    std::wstring patterns = catalogueFilter.substr(bar + 1, end - bar - 1);
    for (wchar_t& c : patterns)
      if (c == L';') c = L' ';
    if (!result.empty()) result += L";;";
    result += description + L" (" + patterns + L")";
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return result;
}

}  // namespace Mixplan
