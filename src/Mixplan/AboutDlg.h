#pragma once
// The about box behind the Help menu: TAboutForm shows the program's version, build date and
// revision and the support files that the installer put in place; TAboutDlg runs it modally.
#include <QDialog>
#include <QObject>
#include <cstdint>
#include <string>

class QLabel;
class QTabWidget;
class QTreeWidget;

namespace Mixplan {

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  // The reserved argument is 0; the data version is packed as the program's.
  TAboutForm(QWidget* owner, std::int32_t reserved, std::uint32_t dataVersion,
             const std::wstring& infoText, const std::wstring& timeText,
             const std::wstring& dateText);

  void Button1Click();
  void Label1Click();
  void lvComponentsDblClick();
  // The version and revision texts of a packed program version and data version.
  static std::wstring VersionText(std::uint32_t packed, std::uint32_t dataVersion);
  static std::wstring RevisionText(std::uint32_t packed);
  // The support page the link label shows and opens.
  static const wchar_t* SupportLink();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillComponents();

  std::wstring date_, time_, info_;
  QTabWidget* pages_ = nullptr;
  QWidget* components_ = nullptr;
  QTreeWidget* list_ = nullptr;
};

class TAboutDlg : public QObject {
  Q_OBJECT

 public:
  explicit TAboutDlg(QObject* owner = nullptr) : QObject(owner) {}
  // Runs the about box modally; answers its modal result.
  int Execute(const std::wstring& dateText, const std::wstring& timeText, std::int32_t reserved,
              std::uint32_t dataVersion, const std::wstring& infoText);
  // The about box while it runs, else null.
  TAboutForm* Form() const { return form_; }

 private:
  TAboutForm* form_ = nullptr;
};

// What opens the support link and the components' folders: the desktop's own handler unless
// replaced (null restores it). Returns the one installed before.
using TAboutOpener = bool (*)(const std::wstring& url);
TAboutOpener SetAboutOpener(TAboutOpener opener);

// The information text of the Help menu's about box: "Revision %C" for a build above 0.
std::wstring AboutInfoText(std::uint32_t packedVersion);

}  // namespace Mixplan
