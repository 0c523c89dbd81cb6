/*
 * Builds the tabbed settings dialog in code, loads its controls from the application's property
 * store at each showing and writes them back when the dialog ends with result 1. Until then the
 * settings live in the controls, while the hardware database page acts at once, so Cancel does not
 * take back an activation, deletion or re-import. That page keeps a sorted list beside the tree,
 * and a row number indexes both. The dialog also remembers which data sets were active under the
 * current project and refuses to delete them.
 */
#include "Mixplan/ConfigDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cwchar>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MainFormDialogs.h"
#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/MPConfig.h"
#include "services/MessageWindow.h"

namespace Mixplan {

namespace {

using Qrbinfo_ns::InfoFormatter;

// The instance shared by the three functions below. The dialog's destructor clears it too, so it
// does not dangle when the owner window deletes the dialog as its child.
TConfigDlg* configDlg = nullptr;

// Message codes: kind in bits 29-31 (1 warning, 3 confirmation, 4 information, 5 error) and
// the main window's category bit 17.
constexpr std::uint32_t kConfigWarning = 0x20020000;
constexpr std::uint32_t kConfigInformation = 0x80020000;
// Shifted right by 29 this code gives 3, a confirmation, and its 0x00020000 is the category bit;
// 0xA1020031 gives 5, an error, in the same way.
constexpr std::uint32_t kConfigDeleteQuestion = 0x61020013;
constexpr std::uint32_t kConfigReImportQuestion = 0x61020030;
constexpr std::uint32_t kConfigReImportFailed = 0xA1020031;
constexpr std::uint32_t kConfigWriteFailed = 0xA1020009;
constexpr std::uint32_t kConfigError = 0xA0020000;

// Null when the application, its project manager or an active project is missing, so callers test
// only the result.
Mpd_ns::IMPProject* ConfigProject() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::TMP5App* mp5 = app ? app->AsMP5App() : nullptr;
  return mp5 && mp5->GetProjManager() ? mp5->GetProjManager()->GetActiveProject() : nullptr;
}

QString ConfigQ(const std::wstring& text) { return QString::fromStdWString(text); }

Mpd_ns::TMP5App* ConfigApp() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App() : nullptr;
}

// The store that FormShow reads and FormClose writes; null without an application.
Bo_ns::IQRBPropertyManager* ConfigStore() {
  Mpd_ns::TMP5App* app = ConfigApp();
  return app ? app->GetConfig().GetPropertyManager() : nullptr;
}

// Decides whether the database page and the fourth product filter are shown; false without an
// application.
bool ConfigDeveloperMode() {
  Mpd_ns::TMP5App* app = ConfigApp();
  return app && app->GetQRBMode() > 0;
}

// The integer a text holds, the fallback when it holds none.
std::int32_t ConfigInteger(const QString& text, std::int32_t fallback) {
  // " 7 " gives 7, while an empty text, "7 min" or a number too large for an int gives the
  // fallback.
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : fallback;
}

// A small coloured circle before a filter box's text.
QPixmap ConfigCircle(const QColor& color) {
  QPixmap picture(12, 12);
  // A new pixmap has undefined content, so it is cleared before the circle is drawn.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(color.darker(150));
  painter.setBrush(color);
  // The circle is 10 wide in a picture of 12, which leaves a pixel on each side for the outline
  // and its smoothed edge.
  painter.drawEllipse(QRectF(1, 1, 10, 10));
  return picture;
}

// A DOS file date and time (date in the high word) in the user's format.
QString ConfigDosDateTime(std::uint32_t stamp) {
  // The date word holds years since 1980 in 7 bits, the month in 4 and the day in 5; the time word
  // holds hours in 5 bits, minutes in 6 and seconds halved in 5. For 0x5A216000 the date word
  // 0x5A21 gives year 45, month 1 and day 1, and the time word 0x6000 gives hour 12: 1 January
  // 2025, 12:00:00.
  const std::uint32_t date = stamp >> 16, time = stamp & 0xFFFF;
  const QDate day(static_cast<int>(1980 + (date >> 9)), static_cast<int>((date >> 5) & 0x0F),
                  static_cast<int>(date & 0x1F));
  const QTime clock(static_cast<int>(time >> 11), static_cast<int>((time >> 5) & 0x3F),
                    static_cast<int>((time & 0x1F) * 2));
  // A stamp of 0 has month 0 and day 0, which is no date, and gives an empty text. A valid date
  // with an impossible time, such as hour 31, is shown with midnight.
  if (!day.isValid()) return QString();
  return QLocale().toString(QDateTime(day, clock.isValid() ? clock : QTime(0, 0)),
                            QLocale::ShortFormat);
}

// Makes a spin box and names its inner line edit as well, because the pages keep a pointer to that
// edit and load and save through its text.
QSpinBox* ConfigSpin(QWidget* parent, const char* spinName, const char* editName, int low,
                     int high) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(spinName));
  spin->setRange(low, high);
  spin->setMinimumWidth(70);
  // The text is the edit the settings are read from; the arrows step it.
  if (QLineEdit* edit = spin->findChild<QLineEdit*>()) edit->setObjectName(QString::fromLatin1(editName));
  return spin;
}

QCheckBox* ConfigCheck(QWidget* parent, const char* name, const char* text) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QGroupBox* ConfigGroup(QWidget* parent, const char* caption) {
  auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
  return group;
}

}  // namespace

TConfigDlg* GetConfigDlg() { return configDlg; }

// The owner counts only in the call that creates the dialog; while it exists, later calls return
// it whatever owner they pass.
TConfigDlg* CreateConfigDlg(QWidget* owner) {
  if (!configDlg) configDlg = new TConfigDlg(owner);
  return configDlg;
}

// Deleting null does nothing, so this may be called without a dialog or twice.
void DestroyConfigDlg() {
  delete configDlg;
  configDlg = nullptr;
}

// The pages are built before the first showing because FormShow fills their controls without
// testing the pointers. No setting is read here apart from the developer mode.
TConfigDlg::TConfigDlg(QWidget* owner)
    : QDialog(owner), dataSets_(std::make_unique<Bo_ns::TObjectsList>(this, L"ConfDlgDBList")) {
  setObjectName(QStringLiteral("ConfigDlg"));
  setWindowTitle(QStringLiteral("Mixplan Configuration"));
  setModal(true);
  if (owner) setFont(owner->font());
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(pages_, 1);
  BuildFilesPage();
  BuildViewPage();
  BuildSourcesPage();
  BuildFilterPage();
  BuildDatabasePage();
  pages_->setCurrentIndex(0);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Ok"));
  // OK answers the Enter key. The other push buttons switch autoDefault off, since in a QDialog
  // they would otherwise take over Enter when they have the focus.
  ok->setDefault(true);
  ok->setAutoDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Cancel"));
  cancel->setAutoDefault(false);
  // Any result other than 1 drops the edits. Escape ends with 0 through QDialog::reject and has
  // the same effect.
  connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  itemFilter_[3]->setVisible(ConfigDeveloperMode());
  resize(640, 420);
}

TConfigDlg::~TConfigDlg() {
  // The test keeps the shared pointer when the dialog being destroyed is not the shared one.
  if (configDlg == this) configDlg = nullptr;
}

void TConfigDlg::BuildFilesPage() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("TabFiles"));
  auto* layout = new QVBoxLayout(page);
  QGroupBox* save = ConfigGroup(page, "Project Files Save");
  auto* grid = new QGridLayout(save);
  grid->addWidget(new QLabel(QStringLiteral("Backup Levels:"), save), 0, 0);
  backupLevelsSpin_ = ConfigSpin(save, "BackupLevelsSpin", "BackupLevels", 0, 100);
  // The edit inside the spin box, found once here; it belongs to the spin box.
  backupLevels_ = backupLevelsSpin_->findChild<QLineEdit*>();
  grid->addWidget(backupLevelsSpin_, 0, 1);
  autoSave_ = ConfigCheck(save, "AutoSave", "Auto Save to:");
  // The clicked signal comes from the user only, so the setChecked call in FormShow does not run
  // AutoSaveClick.
  connect(autoSave_, &QCheckBox::clicked, this, [this] { AutoSaveClick(); });
  grid->addWidget(autoSave_, 1, 0);
  autoSaveType_ = new QComboBox(save);
  autoSaveType_->setObjectName(QStringLiteral("CbxAutoSaveType"));
  // The order is part of the stored format: "AutoSave" holds the index plus one, so 1 is the
  // project file, 2 the recovery file, and 0 means switched off.
  autoSaveType_->addItems({QStringLiteral("Project File"), QStringLiteral("Recovery File")});
  grid->addWidget(autoSaveType_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("every"), save), 1, 2);
  autoSaveIntervalSpin_ = ConfigSpin(save, "AutoSaveIntervalSpin", "AutoSaveInterval", 1, 100);
  autoSaveInterval_ = autoSaveIntervalSpin_->findChild<QLineEdit*>();
  grid->addWidget(autoSaveIntervalSpin_, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("minutes"), save), 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Path for Backup Files"), save), 2, 0, 1, 5);
  backupPath_ = new QLineEdit(save);
  backupPath_->setObjectName(QStringLiteral("EditBackupPath"));
  backupPath_->setMaxLength(4096);
  grid->addWidget(backupPath_, 3, 0, 1, 4);
  auto* browse = new QPushButton(QStringLiteral("..."), save);
  browse->setObjectName(QStringLiteral("Button1"));
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, [this] { Button1Click(); });
  grid->addWidget(browse, 3, 4);
  grid->setColumnStretch(5, 1);
  layout->addWidget(save);

  QGroupBox* menu = ConfigGroup(page, "File Menu");
  auto* row = new QHBoxLayout(menu);
  recentlyUsed_ = ConfigCheck(menu, "RecentlyUsed", "Show recently used files list:");
  row->addWidget(recentlyUsed_);
  // The 20 holds only until the first showing, when FormShow puts the stored "LRUFilesMax" in its
  // place.
  upDown1_ = ConfigSpin(menu, "UpDown1", "RecentlyUsedEntries", 0, 20);
  recentlyUsedEntries_ = upDown1_->findChild<QLineEdit*>();
  row->addWidget(upDown1_);
  row->addWidget(new QLabel(QStringLiteral("entries"), menu));
  row->addStretch(1);
  layout->addWidget(menu);
  layout->addStretch(1);
  pages_->addTab(page, QStringLiteral("Files"));
}

void TConfigDlg::BuildViewPage() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("TabView"));
  auto* layout = new QVBoxLayout(page);
  QGroupBox* navigator = ConfigGroup(page, "Navigator");
  (new QVBoxLayout(navigator))
      ->addWidget(followNav_ = ConfigCheck(navigator, "FollowNavBox",
                                           "View follows selected object automatically"));
  layout->addWidget(navigator);
  QGroupBox* views = ConfigGroup(page, "Views");
  auto* viewsLayout = new QGridLayout(views);
  resetViews_ = new QPushButton(QStringLiteral("Reset Views"), views);
  resetViews_->setObjectName(QStringLiteral("BtnResetViews"));
  resetViews_->setAutoDefault(false);
  // The click only sets a flag and a message; the flag reaches the store with the other settings
  // on OK.
  connect(resetViews_, &QPushButton::clicked, this, [this] { BtnResetViewsClick(); });
  viewsLayout->addWidget(resetViews_, 0, 0);
  viewsLayout->addWidget(
      new QLabel(QStringLiteral("Delete all custom view settings (e.g. column layouts)"), views), 0, 1);
  viewsLayout->addWidget(
      new QLabel(QStringLiteral("Application needs to be restarted to take effect"), views), 1, 1);
  viewsLayout->setColumnStretch(1, 1);
  layout->addWidget(views);
  QGroupBox* tft = ConfigGroup(page, "TFT Rendering");
  (new QVBoxLayout(tft))->addWidget(renderSoft_ = ConfigCheck(tft, "RenderSoftBox", "Use Software Rendering"));
  layout->addWidget(tft);
  layout->addStretch(1);
  pages_->addTab(page, QStringLiteral("View"));
}

void TConfigDlg::BuildSourcesPage() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("TabSources"));
  auto* layout = new QVBoxLayout(page);
  QGroupBox* tree = ConfigGroup(page, "Audio and Logic Tree");
  (new QVBoxLayout(tree))->addWidget(hideUnlabeled_ = ConfigCheck(tree, "HideUnlabeled", "Hide sources without label"));
  layout->addWidget(tree);
  QGroupBox* assignment = ConfigGroup(page, "Assignment");
  auto* assignmentLayout = new QVBoxLayout(assignment);
  assignmentLayout->addWidget(
      autoSelectNext_ = ConfigCheck(assignment, "AutoSelectNextBox", "Automatically select next item"));
  assignmentLayout->addWidget(
      new QLabel(QStringLiteral("(Effects on Output Routing and GPO assignment)"), assignment));
  layout->addWidget(assignment);
  layout->addStretch(1);
  pages_->addTab(page, QStringLiteral("Audio and Logic Sources"));
}

void TConfigDlg::BuildFilterPage() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("TabFilter"));
  auto* layout = new QVBoxLayout(page);
  QGroupBox* spare = ConfigGroup(page, "Spare parts");
  auto* spareLayout = new QVBoxLayout(spare);
  const char* names[4] = {"CBItemFilter1", "CBItemFilter2", "CBItemFilter3", "CBItemFilter4"};
  const char* texts[4] = {"Show products with potential delivery times",
                          "Show products where to ask for quotation", "Show discontinued products",
                          "QRB: Show beta/test products"};
  const QColor colors[3] = {QColor(0xF0, 0xD0, 0x20), QColor(0x30, 0x70, 0xE0),
                            QColor(0xE0, 0x30, 0x30)};
  // The position in these arrays is also the bit position in the stored "ItemFilter", so the order
  // must not change. The fourth box has no circle, as there are three colours.
  for (int i = 0; i < 4; ++i) {
    itemFilter_[i] = ConfigCheck(spare, names[i], texts[i]);
    if (i < 3) itemFilter_[i]->setIcon(QIcon(ConfigCircle(colors[i])));
    spareLayout->addWidget(itemFilter_[i]);
  }
  layout->addWidget(spare);
  layout->addStretch(1);
  pages_->addTab(page, QStringLiteral("Product filter"));
}

void TConfigDlg::BuildDatabasePage() {
  // Kept in a member because FormShow finds the tab by its page when it shows or hides it.
  databasePage_ = new QWidget(pages_);
  databasePage_->setObjectName(QStringLiteral("TabHWDB"));
  auto* layout = new QVBoxLayout(databasePage_);
  QGroupBox* manager = ConfigGroup(databasePage_, "HW Information Manager");
  auto* managerLayout = new QVBoxLayout(manager);
  dataSetTree_ = new QTreeWidget(manager);
  dataSetTree_->setObjectName(QStringLiteral("VSTDB"));
  // The rows have no children, so the index of a top-level item equals its index in the data set
  // list.
  dataSetTree_->setRootIsDecorated(false);
  dataSetTree_->setSelectionMode(QAbstractItemView::SingleSelection);
  dataSetTree_->setHeaderLabels({QStringLiteral("Version"), QStringLiteral("Created"),
                                 QStringLiteral("Description"), QStringLiteral("Source"),
                                 QStringLiteral("Active")});
  dataSetTree_->header()->setSectionsMovable(true);
  dataSetTree_->setColumnWidth(0, 75);
  dataSetTree_->setColumnWidth(1, 130);
  dataSetTree_->setColumnWidth(2, 170);
  // Activate and Delete follow the selection through this signal.
  connect(dataSetTree_, &QTreeWidget::itemSelectionChanged, this, [this] { VSTDBChange(); });
  managerLayout->addWidget(dataSetTree_, 1);
  auto* buttons = new QHBoxLayout;
  // Adds each button to the row as it is made, so the order of the calls is the order on screen.
  const auto button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), manager);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  activate_ = button("BitBtn1", "Activate");
  connect(activate_, &QPushButton::clicked, this, [this] { DBBoxSelect(); });
  delete_ = button("BitBtn2", "Delete");
  connect(delete_, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  reImport_ = new QAction(QStringLiteral("ReImport Hardware Database from XML sources"), this);
  reImport_->setObjectName(QStringLiteral("ActReImportHWDB_XML"));
  connect(reImport_, &QAction::triggered, this, [this] { ActReImportHWDB_XMLExecute(); });
  reload_ = button("BitBtn3", "ReLoad");
  reload_->setToolTip(reImport_->text());
  // The button only triggers the action, and the next connection copies the action's enabled state
  // back to it. Disabling the action during an import therefore greys the button as well.
  connect(reload_, &QPushButton::clicked, reImport_, &QAction::trigger);
  connect(reImport_, &QAction::changed, reload_, [this] { reload_->setEnabled(reImport_->isEnabled()); });
  QPushButton* exportButton = button("ExportBtn", "Export all to *.qhi");
  connect(exportButton, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
  buttons->addStretch(1);
  managerLayout->addLayout(buttons);
  layout->addWidget(manager);
  pages_->addTab(databasePage_, QStringLiteral("Hardware Database"));
}

// Asked anew at each use, so the dialog holds no database pointer between calls. Null without an
// application.
Hwinfo_ns::IHWInfoDB* TConfigDlg::Database() const {
  Mpd_ns::TMP5App* app = ConfigApp();
  return app ? app->GetHWInfoDB() : nullptr;
}

void TConfigDlg::showEvent(QShowEvent* event) {
  // Loads the settings only when the program shows the dialog. A restore by the window system is
  // spontaneous and must not overwrite what the user has edited.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TConfigDlg::done(int result) {
  // The result is set first because FormClose reads it to decide whether to save. QDialog::done
  // comes last, so the settings are stored before the dialog is hidden and its finished signal
  // goes out.
  setResult(result);
  FormClose();
  QDialog::done(result);
}

void TConfigDlg::FormShow() {
  const bool developer = ConfigDeveloperMode();
  // Worked out at each showing, because the dialog may live longer than one mode of the
  // application.
  pages_->setTabVisible(pages_->indexOf(databasePage_), developer);
  itemFilter_[3]->setVisible(developer);
  Bo_ns::IQRBPropertyManager* store = ConfigStore();
  // Without a store the controls keep what they show, and the data set list is not refilled.
  if (!store) return;
  backupLevels_->setText(QString::number(store->GetPropertyInt32(L"BackupLevels")));
  const std::int32_t autoSave = store->GetPropertyInt32(L"AutoSave");
  autoSave_->setChecked(autoSave != 0);
  autoSaveType_->setEnabled(autoSave_->isChecked());
  // A stored 2 ticks the box and selects entry 1, the recovery file. A stored 0 leaves the box
  // unticked and no entry selected, which AutoSaveClick handles when the user ticks it.
  autoSaveType_->setCurrentIndex(autoSave >= 1 && autoSave <= 2 ? autoSave - 1 : -1);
  autoSaveInterval_->setText(QString::number(store->GetPropertyInt32(L"AutoSaveInterval")));
  hideUnlabeled_->setChecked(store->GetPropertyInt32(L"HideUnlabeled") != 0);
  recentlyUsed_->setChecked(store->GetPropertyInt32(L"LRUFileList") != 0);
  autoSelectNext_->setChecked(store->GetPropertyInt32(L"AutoSelectNext") != 0);
  followNav_->setChecked(store->GetPropertyInt32(L"FollowNavigator") != 0);
  renderSoft_->setChecked(store->GetPropertyInt32(L"RenderSoftware") != 0);
  // The range first: a count is not cut to the range of the last showing.
  upDown1_->setMaximum(store->GetPropertyUInt8(L"LRUFilesMax"));
  recentlyUsedEntries_->setText(QString::number(store->GetPropertyInt32(L"LRUFileCount")));
  const std::int32_t filter = store->GetPropertyInt32(L"ItemFilter");
  // Box i stands for the bit 2 << i, that is 2, 4, 8 and 16. A stored 11 is 8 + 2 + 1 and ticks
  // the first and third boxes; the 1 belongs to no box.
  for (int i = 0; i < 4; ++i) itemFilter_[i]->setChecked((filter & (2 << i)) != 0);
  backupPath_->setText(ConfigQ(store->GetPropertyText(L"BackupDir", nullptr, L"")));
  // A reset that was stored but is still pending shows again as a disabled button.
  resetFlag_ = store->GetPropertyUInt8(L"ResetViews") != 0;
  UpdateResetViewsButton();
  RefreshDataSetList();
}

// Writes the controls back to the store, the counterpart of FormShow: a new setting needs a line
// in both.
void TConfigDlg::FormClose() {
  if (result() != 1) return;
  Mpd_ns::TMP5App* app = ConfigApp();
  Bo_ns::IQRBPropertyManager* store = ConfigStore();
  if (!app || !store) return;
  // Texts that hold no number fall back to 0 backup levels here, and below to 5 minutes and 4 file
  // entries.
  store->SetPropertyInt32(L"BackupLevels", ConfigInteger(backupLevels_->text(), 0));
  store->SetPropertyInt32(L"AutoSave",
                          autoSave_->isChecked() ? autoSaveType_->currentIndex() + 1 : 0);
  store->SetPropertyInt32(L"AutoSaveInterval", ConfigInteger(autoSaveInterval_->text(), 5));
  store->SetPropertyInt32(L"HideUnlabeled", hideUnlabeled_->isChecked() ? 1 : 0);
  store->SetPropertyInt32(L"FollowNavigator", followNav_->isChecked() ? 1 : 0);
  store->SetPropertyInt32(L"AutoSelectNext", autoSelectNext_->isChecked() ? 1 : 0);
  store->SetPropertyInt32(L"LRUFileList", recentlyUsed_->isChecked() ? 1 : 0);
  store->SetPropertyInt32(L"RenderSoftware", renderSoft_->isChecked() ? 1 : 0);
  // Starts from 1 because bit 0 has no box and is set at each save. With the second and fourth
  // boxes ticked the value is 1 + 4 + 16 = 21.
  std::int32_t filter = 1;
  for (int i = 0; i < 4; ++i)
    if (itemFilter_[i]->isChecked()) filter |= 2 << i;
  store->SetPropertyInt32(L"ItemFilter", filter);
  store->SetPropertyInt32(L"LRUFileCount", ConfigInteger(recentlyUsedEntries_->text(), 4));
  // The flag also holds the state loaded by FormShow, so saving does not lose an earlier request.
  store->SetPropertyBool(L"ResetViews", resetFlag_);
  store->SetPropertyText(L"BackupDir", backupPath_->text().toStdWString());
  // One save after all the properties are set, so the stored configuration has the whole set of
  // choices.
  app->GetConfig().Save();
}

void TConfigDlg::OkClick() { done(1); }

void TConfigDlg::AutoSaveClick() {
  autoSaveType_->setEnabled(autoSave_->isChecked());
  // No entry is selected when auto save was off at loading; ticking the box then picks the project
  // file. Unticking keeps the choice, so ticking again brings it back.
  if (autoSave_->isChecked() && autoSaveType_->currentIndex() < 0) autoSaveType_->setCurrentIndex(0);
}

void TConfigDlg::Button1Click() {
  std::wstring folder = backupPath_->text().toStdWString();
  // The present path is the starting folder and the same variable receives the choice; the edit
  // changes only when the folder dialog is confirmed.
  if (MainFormDialogs().ExecuteFolder(this, L"Select path for Backup files", folder, folder))
    backupPath_->setText(ConfigQ(folder));
}

void TConfigDlg::BtnResetViewsClick() {
  // Nothing is stored yet: Cancel drops the request, and the next showing loads the flag from the
  // store again.
  resetFlag_ = true;
  UpdateResetViewsButton();
  InfoFormatter().ShowMessageBox(
      kConfigInformation, L"You need to restarted Mixplan to\nreset custom settings for all views.", L"O");
}

void TConfigDlg::UpdateResetViewsButton() { resetViews_->setEnabled(!resetFlag_); }

// Adds the database's active data set to those seen under the open project. It must run before the
// active set changes, or the old set goes unrecorded: with set 5 active, a switch to 6 leaves 5
// and 6 recorded, because the list refresh after the switch notes 6.
void TConfigDlg::NoteProjectDataSet() {
  Hwinfo_ns::IHWInfoDB* db = Database();
  const void* project = ConfigProject();
  // The project pointer is only compared, which is why it is kept as a plain address. A different
  // project, or none, starts an empty record.
  if (project != notedProject_) {
    notedProject_ = project;
    projectDataSets_.clear();
  }
  if (db && project) projectDataSets_.insert(db->GetActiveDataSetID());
}

// A set counts as used when the project's global data names it or when it was active at some time
// while the project was open.
bool TConfigDlg::ProjectMayUse(std::uint32_t version) {
  NoteProjectDataSet();
  Mpd_ns::IMPProject* project = ConfigProject();
  // Without a project nothing holds on to a data set.
  if (!project) return false;
  if (project->GetGlobalData() && project->GetGlobalData()->GetHWInfoVersion() == version) return true;
  return projectDataSets_.count(version) != 0;
}

// Refills the list, sorts it and builds one tree row for each entry in the same order. The other
// methods turn a selected row into a data set by this match, so list and tree must change
// together.
void TConfigDlg::RefreshDataSetList() {
  dataSets_->Clear();
  NoteProjectDataSet();
  Hwinfo_ns::IHWInfoDB* db = Database();
  if (db) db->ListDataSets(*dataSets_);
  // Compares the values as unsigned 32-bit numbers, so one with the top bit set sorts last and not
  // first. Equal values are ordered by caption. The sort must come before the rows are made.
  dataSets_->Sort([](const Bo_ns::TListObject& a, const Bo_ns::TListObject& b) {
    const auto va = static_cast<std::uint32_t>(a.GetValue()), vb = static_cast<std::uint32_t>(b.GetValue());
    if (va != vb) return va < vb;
    return std::wcscmp(a.GetCaption(), b.GetCaption()) < 0;
  });
  // Clearing the tree would otherwise report a selection change while list and tree do not match.
  const QSignalBlocker blocker(dataSetTree_);
  dataSetTree_->clear();
  QList<QTreeWidgetItem*> rows;
  for (std::uint32_t i = 0; i < dataSets_->Count(); ++i) {
    auto* item = new QTreeWidgetItem;
    for (int column = 0; column < 5; ++column)
      item->setText(column, ConfigQ(VSTDBGetText(static_cast<int>(i), column)));
    rows.append(item);
  }
  dataSetTree_->addTopLevelItems(rows);
  // Called by hand because the signals are blocked; with no row selected it disables Activate and
  // Delete.
  VSTDBChange();
}

// Makes the text of one cell from the data set's root information. A missing database, a row
// outside the list or a data set that cannot be found gives an empty text.
std::wstring TConfigDlg::VSTDBGetText(int row, int column) const {
  Hwinfo_ns::IHWInfoDB* db = Database();
  if (!db || row < 0 || static_cast<std::uint32_t>(row) >= dataSets_->Count()) return std::wstring();
  const auto version = static_cast<std::uint32_t>(dataSets_->GetItemConst(static_cast<std::uint32_t>(row)).GetValue());
  Hwinfo_ns::IHWInfoRoot* root = db->GetDataSet(version);
  if (!root) return std::wstring();
  const Hwinfo_ns::THWInfoRootInfo& info = root->GetRootInfo();
  switch (column) {
    // The version packs major, minor and revision into 8, 8 and 16 bits: 0x02050011 is shown as
    // "V2.5 Rev 17".
    case 0:
      return Platform::FormatW(L"V%d.%d Rev %d", static_cast<int>(info.Version >> 24),
                               static_cast<int>((info.Version >> 16) & 0xFF),
                               static_cast<int>(info.Version & 0xFFFF));
    case 1:
      return ConfigDosDateTime(info.Timestamp).toStdWString();
    case 2:
      return info.Comment;
    case 3:
      switch (info.DataSource) {
        case 1: return L"Mixplan";
        case 2: return L"QHI File";
        case 3: return L"XML Files";
        case 4: return L"Project";
        default: return L"(no info)";
      }
    case 4:
      return version == db->GetActiveDataSetID() ? L"Yes" : L"";
    default:
      return std::wstring();
  }
}

// The row of the single selection, or -1 when nothing is selected; callers test for both ends of
// the range.
int TConfigDlg::SelectedDataSetRow() const {
  const QList<QTreeWidgetItem*> selected = dataSetTree_->selectedItems();
  return selected.isEmpty() ? -1 : dataSetTree_->indexOfTopLevelItem(selected.first());
}

void TConfigDlg::VSTDBChange() {
  const int row = SelectedDataSetRow();
  Hwinfo_ns::IHWInfoDB* db = Database();
  // Both buttons need a listed data set that is not the active one, since activating that one
  // changes nothing and it cannot be deleted.
  const bool enable = db && row >= 0 && static_cast<std::uint32_t>(row) < dataSets_->Count() &&
                      static_cast<std::uint32_t>(dataSets_->GetItemConst(static_cast<std::uint32_t>(row)).GetValue()) !=
                          db->GetActiveDataSetID();
  activate_->setEnabled(enable);
  delete_->setEnabled(enable);
}

// Makes the selected data set the active one. The switch takes effect at once and does not wait
// for OK.
void TConfigDlg::DBBoxSelect() {
  Hwinfo_ns::IHWInfoDB* db = Database();
  if (!db) return;
  // Taken before the switch, to go back to if the chosen set does not become active.
  const std::uint32_t previous = db->GetActiveDataSetID();
  const int row = SelectedDataSetRow();
  // A row that matches no entry means that there is nothing to activate; the refill brings tree
  // and list together again.
  if (row < 0 || static_cast<std::uint32_t>(row) >= dataSets_->Count()) {
    RefreshDataSetList();
    return;
  }
  Mpd_ns::TMP5App* app = ConfigApp();
  Mpd_ns::IMPProject* project =
      app && app->GetProjManager() ? app->GetProjManager()->GetActiveProject() : nullptr;
  // The warning is given only when the open project has devices; an empty project or none switches
  // without a question.
  Mpd_ns::TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  if (devices && devices->Size() > 0 &&
      InfoFormatter().ShowMessageBox(
          kConfigWarning,
          L"Selecting another HW information base performs currently NO CONSISTENCY CHECKS on "
          L"existing devices!\n\nDo you want to continue?",
          L"YN") != Qrbinfo_ns::kAnswerYes)
    return;
  const auto chosen = static_cast<std::uint32_t>(dataSets_->GetItemConst(static_cast<std::uint32_t>(row)).GetValue());
  // Records the set that is still active, so that ProjectMayUse protects it after the switch.
  NoteProjectDataSet();
  db->SelectDataSet(chosen);
  // Success is judged by reading the active ID back. Only then does the project receive the new
  // version, so that it does not name a set that was not activated.
  if (db->GetActiveDataSetID() == chosen) {
    if (project && project->GetGlobalData()) project->GetGlobalData()->SetHWInfoVersion(chosen);
    InfoFormatter().ShowMessageBox(kConfigInformation, L"HWInfo Dataset was changed.", L"O");
  } else {
    db->SelectDataSet(previous);
  }
  // Refills after success and failure alike, so the "Active" column shows the database's real
  // state.
  RefreshDataSetList();
}

void TConfigDlg::BitBtn2Click() {
  Hwinfo_ns::IHWInfoDB* db = Database();
  const int row = SelectedDataSetRow();
  if (!db || row < 0 || static_cast<std::uint32_t>(row) >= dataSets_->Count()) return;
  const auto version = static_cast<std::uint32_t>(dataSets_->GetItemConst(static_cast<std::uint32_t>(row)).GetValue());
  // The same rule as for the button, tested again where the deletion happens.
  if (version == db->GetActiveDataSetID()) return;
  // The open project's objects keep the definitions of the data sets they were made with:
  // such a set stays while the project is open.
  if (ProjectMayUse(version)) {
    InfoFormatter().ShowMessageBox(
        kConfigError,
        L"The selected data set may be in use by the open project and cannot be removed now.\n"
        L"Close or reopen the project first.",
        L"O");
    return;
  }
  if (InfoFormatter().ShowMessageBox(kConfigDeleteQuestion,
                                     L"Do you want to remove the selected data set from the database?",
                                     L"YN") != Qrbinfo_ns::kAnswerYes)
    return;
  // Reached only after the tests for the active set and the project and after the user's Yes.
  db->DeleteDataSet(version);
  RefreshDataSetList();
}

void TConfigDlg::ExportBtnClick() {
  Hwinfo_ns::IHWInfoDB* db = Database();
  if (!db) return;
  TFileDialogSetup setup;
  setup.filter = L"Hardware database (*.qhi)|*.qhi";
  setup.defaultExt = L"qhi";
  setup.fileName = L"HWInfo.qhi";
  std::wstring fileName;
  // Cancelling the file dialog ends the export without a message.
  if (!MainFormDialogs().ExecuteSave(this, setup, fileName)) return;
  if (!db->WriteHWDB(fileName, true))
    InfoFormatter().ShowMessageBox(kConfigWriteFailed, L"Couldn't write file.", L"O");
}

// Imports the database anew between paired messages to the main window. Both outcomes run through
// the same closing steps at the end, so no return may be added after the action has been disabled.
void TConfigDlg::ActReImportHWDB_XMLExecute() {
  Hwinfo_ns::IHWInfoDB* db = Database();
  Mpd_ns::TMP5App* app = ConfigApp();
  // The action is disabled while an import runs, so a second call during the window messages or
  // message boxes returns here.
  if (!db || !app || !reImport_->isEnabled()) return;
  if (InfoFormatter().ShowMessageBox(
          kConfigReImportQuestion,
          L"Do you want to import Hardware Database from XML-sources as new active!", L"YN") !=
      Qrbinfo_ns::kAnswerYes)
    return;
  reImport_->setEnabled(false);
  // The import is to bring a new active set, so the present one is recorded first.
  NoteProjectDataSet();
  // The text goes to the window as a number in the message; static storage keeps it valid after
  // this method returns.
  static const wchar_t kBusyText[] = L"ReLoad Hardware Database";
  const Qrbapp::WindowHandle window = app->GetHandle();
  Qrbapp::SendWindowMessage(window, 1325, 0x10001, reinterpret_cast<Platform::LParam>(kBusyText));
  // The 1 sent here is matched by the 3 near the end, as the busy text above is matched by the
  // same message with zeros.
  Qrbapp::SendWindowMessage(window, Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 1, 0);
  if (db->ReImportXML()) {
    // The open project is updated before the inactive sets are removed, and the list is refilled
    // last, so it shows what remains.
    if (Mpd_ns::TMPProjectManager* manager = app->GetProjManager())
      if (Mpd_ns::IMPProject* project = manager->GetActiveProject()) project->HWInfoUpdateConfig();
    db->RemoveInactiveXMLDataSets();
    RefreshDataSetList();
  } else {
    Bo_ns::TObjectsList messages(this, L"XmlReImptMsgs");
    db->GetImportMessages(messages);
    std::wstring joined;
    for (std::uint32_t i = 0; i < messages.Count(); ++i) {
      std::wstring line = messages.GetItemConst(i).GetCaption();
      while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
      // Line ends were cut from each message, so "first\r\n" and "second" join as "first, second"
      // in one line of the box. The separator is left out before the first message.
      if (i) joined += L", ";
      joined += line;
    }
    InfoFormatter().ShowMessageBox(
        kConfigReImportFailed,
        Platform::FormatW(L"Failed to import Hardware Database from \"%s\"!\nError message/s:\n%s",
                          L"XML sources", joined.c_str()),
        L"O");
    db->SaveImportMessages(L"xml_reimport.log");
    // A failed import refills the list too, in case the database changed before it failed.
    RefreshDataSetList();
  }
  Qrbapp::SendWindowMessage(window, 1325, 0, 0);
  // The project change always ends: the views refresh and the change count falls back.
  Qrbapp::SendWindowMessage(window, Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 3, 0);
  // Enabled again only after the closing messages, so that a new import cannot start inside this
  // one.
  reImport_->setEnabled(true);
}

}  // namespace Mixplan
