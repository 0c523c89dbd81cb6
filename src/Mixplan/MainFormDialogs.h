#pragma once
// The program's file and colour dialogs behind one seam: the program runs QFileDialog; tests install
// their own answers. Coded message boxes go through the runtime protocol's presenter (the
// message form), which tests replace the same way.
#include <cstdint>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace Mixplan {

struct TFileDialogSetup {
  // Catalogue form: pairs of description and pattern separated by "|".
  std::wstring filter;
  std::wstring defaultExt;
  std::wstring fileName;
  std::wstring initialDir;
  // ExecuteOpenMany: false allows one file only.
  bool multiple = true;
};

class IMainFormDialogs {
 public:
  virtual ~IMainFormDialogs() = default;
  // Runs the dialog; true with the chosen name when it ends with OK.
  virtual bool ExecuteOpen(QWidget* owner, const TFileDialogSetup& setup, std::wstring& fileName) = 0;
  virtual bool ExecuteSave(QWidget* owner, const TFileDialogSetup& setup, std::wstring& fileName) = 0;
  // The open dialog with several files allowed; true with the chosen names when it ends with OK.
  // Dialogs that choose one file at a time answer that one.
  virtual bool ExecuteOpenMany(QWidget* owner, const TFileDialogSetup& setup, std::vector<std::wstring>& fileNames);
  // Runs the colour dialog on a colour 0x00RRGGBB; true with the chosen one when it ends with OK.
  virtual bool ExecuteColor(QWidget* owner, std::uint32_t& rgb);
  // Runs the folder browser under the title, the start folder selected; true with the chosen
  // folder when it ends with OK (the folder untouched otherwise).
  virtual bool ExecuteFolder(QWidget* owner, const std::wstring& title, const std::wstring& startFolder,
                             std::wstring& folder);
  // Runs the system print dialog on the printer; true when it ends with OK.
  virtual bool ExecutePrint(QWidget* owner, QPrinter& printer);
  // Runs a one-line input box with the title and prompt, pre-filled with the text; true with the
  // entered text when it ends with OK (the text untouched otherwise).
  virtual bool ExecuteInput(QWidget* owner, const std::wstring& title, const std::wstring& prompt,
                            std::wstring& text);
};

// The dialogs in use; null restores the program's own. Returns the ones installed before.
IMainFormDialogs* SetMainFormDialogs(IMainFormDialogs* dialogs);
IMainFormDialogs& MainFormDialogs();

// The catalogue's filter as Qt writes it: "Description (*.a *.b);;...".
std::wstring QtFilterOf(const std::wstring& catalogueFilter);

}  // namespace Mixplan
