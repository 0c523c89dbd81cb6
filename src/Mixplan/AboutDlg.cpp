/*
 * Shows a modal information window with a page about the program and a list of installed
 * components. Execute builds the form on its own stack and blocks until it closes; the form's
 * constructor creates the widgets, reads the program version from the process's application object
 * and then fills the component list, whose tab stays hidden when there is nothing to list. The
 * support link and a double click on a component both go out through one replaceable opener
 * function shared by all forms.
 */
#include "Mixplan/AboutDlg.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "Mixplan/MP5App.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBInstaller/InstallItem.h"
#include "QRBInstaller/InstallerDB.h"
#include "QRBInstaller/QRBInstaller.h"

namespace Mixplan {

namespace {

QString AboutQ(const std::wstring& text) { return QString::fromStdWString(text); }

bool AboutDesktopOpen(const std::wstring& url) {
  return QDesktopServices::openUrl(QUrl(AboutQ(url)));
}

// Called without a null test, so it must always hold a function; SetAboutOpener keeps that true by
// turning null into the desktop opener.
TAboutOpener aboutOpener = &AboutDesktopOpen;

// Gives 0 when there is no application object; the form then shows "Version: 0.0.0 " and the
// caller's info text instead of a revision.
std::uint32_t AboutProgramVersion() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::TMP5App* mp5 = app ? app->AsMP5App() : nullptr;
  return mp5 ? mp5->GetAppVersion() : 0;
}

std::wstring AboutExecutable() {
  std::error_code error;
  // The error_code overload makes an unreadable link end in an empty string, and so an empty
  // tooltip, instead of an exception.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::wstring() : path.wstring();
}

}  // namespace

// Returns the opener that was in force, so that a caller can put it back afterwards.
TAboutOpener SetAboutOpener(TAboutOpener opener) {
  TAboutOpener previous = aboutOpener;
  aboutOpener = opener ? opener : &AboutDesktopOpen;
  return previous;
}

std::wstring AboutInfoText(std::uint32_t packedVersion) {
  const std::uint32_t build = packedVersion & 0xFF;
  return build != 0 ? Platform::FormatW(L"Revision %c", static_cast<wchar_t>(L'A' + build))
                    : std::wstring();
}

// Takes one number from each of the upper three bytes: 0x05020103 gives "Version: 5.2.1 ", and the
// low byte is left to RevisionText. A data version of 0 adds nothing, while 0x01040000 appends "
// (data format 1.4.0)".
std::wstring TAboutForm::VersionText(std::uint32_t packed, std::uint32_t dataVersion) {
  std::wstring text = Platform::FormatW(L"Version: %d.%d.%d ", static_cast<int>(packed >> 24),
                                        static_cast<int>((packed >> 16) & 0xFF),
                                        static_cast<int>((packed >> 8) & 0xFF));
  if (dataVersion > 0)
    text += Platform::FormatW(L"  (data format %d.%d.%d)", static_cast<int>(dataVersion >> 24),
                              static_cast<int>((dataVersion >> 16) & 0xFF),
                              static_cast<int>((dataVersion >> 8) & 0xFF));
  return text;
}

std::wstring TAboutForm::RevisionText(std::uint32_t packed) {
  const std::uint32_t build = packed & 0xFF;
  // The letter is counted from A, so 1 gives "Rev. B" and 25 gives "Rev. Z". The range test keeps
  // the result a capital letter; 0 or anything above 25 gives an empty text, which makes the
  // constructor fall back to the caller's info text.
  return build >= 1 && build <= 25 ? Platform::FormatW(L"Rev. %c", static_cast<wchar_t>(L'A' + build))
                                   : std::wstring();
}

const wchar_t* TAboutForm::SupportLink() { return L"https://catalogue.qrb-mixplan.invalid/support"; }

// The time text comes before the date text here, the reverse of the order in Execute. Both have
// the same type, so the compiler does not notice a swap. The unnamed integer is ignored.
TAboutForm::TAboutForm(QWidget* owner, std::int32_t, std::uint32_t dataVersion,
                       const std::wstring& infoText, const std::wstring& timeText,
                       const std::wstring& dateText)
    : QDialog(owner), date_(dateText), time_(timeText), info_(infoText) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("Information"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(pages_, 1);

  auto* about = new QWidget(pages_);
  about->setObjectName(QStringLiteral("TabSheet1"));
  auto* aboutLayout = new QHBoxLayout(about);
  auto* icon = new QLabel(about);
  icon->setObjectName(QStringLiteral("imgMainIcon"));
  QIcon appIcon = QApplication::windowIcon();
  if (appIcon.isNull()) appIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
  icon->setPixmap(appIcon.pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);
  aboutLayout->addWidget(icon);
  auto* texts = new QVBoxLayout;
  // Each call appends its label to the column at once, so the order of the calls below is the
  // order on screen.
  const auto label = [&](const char* name) {
    auto* l = new QLabel(about);
    l->setObjectName(QString::fromLatin1(name));
    texts->addWidget(l);
    return l;
  };
  QLabel* title = label("LabelTitle");
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(19);
  title->setFont(bold);
  title->setText(QApplication::applicationName());
  title->setToolTip(AboutQ(AboutExecutable()));
  const std::uint32_t packed = AboutProgramVersion();
  label("LabelVersion")->setText(AboutQ(VersionText(packed, dataVersion)));
  const std::wstring revision = RevisionText(packed);
  label("LabelInfo")->setText(AboutQ(revision.empty() ? info_ : revision));
  label("LabelTimestamp")->setText(AboutQ(date_ + L", " + time_));
  auto* supportRow = new QHBoxLayout;
  supportRow->addWidget(new QLabel(QStringLiteral("Get support:"), about));
  auto* link = new QLabel(about);
  link->setObjectName(QStringLiteral("Label1"));
  link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(AboutQ(SupportLink())));
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // With external links on, QLabel would open the address itself and not emit linkActivated,
  // bypassing the replaceable opener.
  link->setOpenExternalLinks(false);
  connect(link, &QLabel::linkActivated, this, [this] { Label1Click(); });
  supportRow->addWidget(link);
  supportRow->addStretch(1);
  texts->addLayout(supportRow);
  texts->addStretch(1);
  aboutLayout->addLayout(texts, 1);
  pages_->addTab(about, QStringLiteral("About this software"));

  components_ = new QWidget(pages_);
  components_->setObjectName(QStringLiteral("TabSheet3"));
  auto* componentsLayout = new QVBoxLayout(components_);
  list_ = new QTreeWidget(components_);
  list_->setObjectName(QStringLiteral("lvComponents"));
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Location")});
  list_->setColumnWidth(0, 100);
  list_->setColumnWidth(1, 100);
  list_->header()->setStretchLastSection(true);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { lvComponentsDblClick(); });
  componentsLayout->addWidget(list_);
  pages_->addTab(components_, QStringLiteral("Components"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("Button1"));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, [this] { Button1Click(); });
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // Must follow the adding of the components tab, because filling the list also looks up that
  // tab's index to show or hide it.
  FillComponents();
  pages_->setCurrentIndex(0);
  resize(560, 320);
}

void TAboutForm::FillComponents() {
  list_->setUpdatesEnabled(false);
  list_->clear();
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::TMP5App* mp5 = app ? app->AsMP5App() : nullptr;
  // Each step passes a null on, so a missing link anywhere in this chain leaves the list empty
  // rather than failing.
  Inst_ns::IQRBInstaller* installer = mp5 ? mp5->GetInstallerService() : nullptr;
  Inst_ns::IQRBInstallerDB* db = installer ? installer->GetInstallerDB() : nullptr;
  Inst_ns::IQRBInstallerDataSet* set = db ? db->GetDataSet() : nullptr;
  Bo_ns::IBOBaseVector* items = set ? set->GetItems() : nullptr;
  if (items) {
    Bo_ns::TObjectsList list;
    items->FillObjectsList(&list);
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
      // Objects in the list that are not install items are skipped and get no row.
      auto* item = dynamic_cast<Inst_ns::IQRBInstallItem*>(list.GetItemConst(i).GetBlockObject());
      if (!item) continue;
      const std::uint32_t version = item->GetVersion();
      const std::wstring versionText =
          version ? Platform::FormatW(L"%u.%u.%u.%u", version >> 24, (version >> 16) & 0xFF,
                                      (version >> 8) & 0xFF, version & 0xFF)
                  : std::wstring();
      auto* row = new QTreeWidgetItem(list_);
      // An item without a file of its own (the server, a library) goes by its description.
      const std::wstring name = item->GetFileName();
      row->setText(0, AboutQ(name.empty() ? item->GetDescription() : name));
      row->setText(1, AboutQ(versionText));
      // lvComponentsDblClick reads this cell back as a path, so it must hold the bare location
      // without any decoration.
      row->setText(2, AboutQ(item->GetDestination(true)));
    }
  }
  list_->setUpdatesEnabled(true);
  pages_->setTabVisible(pages_->indexOf(components_), installer && list_->topLevelItemCount() > 0);
}

// The 1 becomes the result of exec and so of Execute; it equals QDialog::Accepted.
void TAboutForm::Button1Click() { done(1); }

void TAboutForm::keyPressEvent(QKeyEvent* event) {
  // Escape closes as "Close" does, with its result.
  if (event->key() == Qt::Key_Escape) {
    // QDialog's own handling of Escape would reject the dialog and return 0.
    Button1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TAboutForm::Label1Click() { aboutOpener(SupportLink()); }

void TAboutForm::lvComponentsDblClick() {
  QTreeWidgetItem* row = list_->currentItem();
  if (!row) return;
  const std::filesystem::path location(row->text(2).toStdWString());
  // Only a place on disk has a folder to open; the file itself is not opened.
  if (!location.is_absolute()) return;
  // For "/opt/app/tool.bin" this is "/opt/app"; a path ending in a slash has no file name and is
  // taken as the folder itself.
  const std::filesystem::path folder = location.has_filename() ? location.parent_path() : location;
  aboutOpener(QUrl::fromLocalFile(QString::fromStdWString(folder.wstring())).toString().toStdWString());
}

int TAboutDlg::Execute(const std::wstring& dateText, const std::wstring& timeText,
                       std::int32_t reserved, std::uint32_t dataVersion,
                       const std::wstring& infoText) {
  // This is null when no window of the program is active; the form then opens without a parent.
  QWidget* owner = QApplication::activeWindow();
  TAboutForm form(owner, reserved, dataVersion, infoText, timeText, dateText);
  // The form lives on this stack frame, so the pointer is valid only while exec runs and is
  // cleared before returning.
  form_ = &form;
  const int result = form.exec();
  form_ = nullptr;
  return result;
}

}  // namespace Mixplan
