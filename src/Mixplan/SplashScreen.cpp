/*
 * Builds the start-up window as a column of picture, variant, version, debug line and task tree,
 * and lends that tree's monitor to the process as its progress monitor. The loan starts in the
 * constructor and ends at the first hide or, failing that, in the destructor; a flag records
 * whether it is still running. The texts are filled in on each show rather than at construction.
 */
#include "Mixplan/SplashScreen.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "Mixplan/ProgressMonTreeFrame.h"
#include "Platform/Format.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"

// The picture lives in this library's resources, which a static link keeps only when named.
static void InitSplashBitmaps() {
  // The static initialiser runs the registration once, however often this is called. The function
  // stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
  static const bool done = [] {
    Q_INIT_RESOURCE(QRBBitmaps);
    return true;
  }();
  (void)done;
}

namespace Mixplan {

namespace {

// The program's variant (string 770).
constexpr const wchar_t* kSplashVariant = L"Series Q7";

// The version is read from the running executable, which Linux names through the /proc/self/exe
// link. If the link cannot be read the result is 0, shown as 0.0.0.
std::uint32_t SplashProgramVersion() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? 0 : Qrbutil_ns::GetFileVersionPacked(exe.wstring().c_str());
}

}  // namespace

const char* TSplashScreenForm::PictureResource() { return ":/QRBBitmaps/Bitmap_SplashScreen"; }

TSplashScreenForm::TSplashScreenForm(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("SplashScreenForm"));
  setWindowTitle(QApplication::applicationName());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setAutoFillBackground(true);
  QPalette colours = panel->palette();
  colours.setColor(QPalette::Window, QColor(0x1E, 0x2A, 0x3A));
  colours.setColor(QPalette::WindowText, Qt::white);
  panel->setPalette(colours);
  layout->addWidget(panel);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 6);
  picture_ = new QLabel(panel);
  picture_->setObjectName(QStringLiteral("ScreenImageMain"));
  picture_->setAlignment(Qt::AlignCenter);
  // The registration has to come before the load, or the ":/" path may not be found in a static
  // build.
  InitSplashBitmaps();
  QPixmap image;
  if (image.load(QString::fromLatin1(PictureResource())) && !image.isNull()) {
    picture_->setPixmap(image);
  } else {
    // A missing picture is only reported: the label stays empty and the window still shows its
    // texts and tasks.
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2005,
        L"ERROR: Could not load SplashScreen image from RCDATA resource \"Bitmap_SplashScreen\"!");
  }
  panelLayout->addWidget(picture_);
  // Each call appends to the panel's layout, so the order of the calls below is the order on
  // screen.
  const auto label = [&](const char* name) {
    auto* l = new QLabel(panel);
    l->setObjectName(QString::fromLatin1(name));
    l->setContentsMargins(10, 0, 10, 0);
    panelLayout->addWidget(l);
    return l;
  };
  appVariant_ = label("lblAppVariant");
  QFont big = appVariant_->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  appVariant_->setFont(big);
  version_ = label("lblVersion");
  dbgInfo_ = label("lblDbgInfo");
  progMon_ = new TProgressMonTreeFrm(panel);
  progMon_->setObjectName(QStringLiteral("ProgMon"));
  progMon_->setMinimumHeight(90);
  panelLayout->addWidget(progMon_);
  // The start-up tasks are listed here.
  Qrbinfo_ns::OPM_SetMonitor(progMon_->Monitor());
  monitorInstalled_ = true;
  setFixedWidth(480);
}

// The monitor belongs to a child widget, which QWidget's destructor deletes after this body, so it
// is withdrawn here first. If a hide has already done that, a monitor set since by other code is
// left alone.
TSplashScreenForm::~TSplashScreenForm() {
  if (monitorInstalled_) Qrbinfo_ns::OPM_SetMonitor(nullptr);
}

bool TSplashScreenForm::HasPicture() const {
  return !picture_->pixmap().isNull();
}

// The texts are set before the base class handles the event, on every show.
void TSplashScreenForm::showEvent(QShowEvent* event) {
  FormShow();
  QWidget::showEvent(event);
}

void TSplashScreenForm::hideEvent(QHideEvent* event) {
  FormDeactivate();
  QWidget::hideEvent(event);
}

void TSplashScreenForm::FormShow() {
  dbgInfo_->clear();
  appVariant_->setText(QString::fromStdWString(kSplashVariant));
  if (monitorInstalled_) Qrbinfo_ns::OPM_Show();
  const std::uint32_t packed = SplashProgramVersion();
  // The top three bytes are shown and the lowest is dropped: 0x05020311 gives "Version: 5.2.3".
  version_->setText(QString::fromStdWString(Platform::FormatW(
      L"Version: %d.%d.%d", static_cast<int>(packed >> 24), static_cast<int>((packed >> 16) & 0xFF),
      static_cast<int>((packed >> 8) & 0xFF))));
  // repaint() paints at once, where update() would wait for the event loop, which may be held up
  // by start-up work.
  repaint();
}

// Hiding comes before the monitor is withdrawn, because OPM_Hide takes no monitor and relies on
// the installed one. The flag makes a second call do nothing, and a later show does not install
// the monitor again.
void TSplashScreenForm::FormDeactivate() {
  if (!monitorInstalled_) return;
  Qrbinfo_ns::OPM_Hide();
  // Once the splash has gone, later tasks are no longer listed in it.
  Qrbinfo_ns::OPM_SetMonitor(nullptr);
  monitorInstalled_ = false;
}

}  // namespace Mixplan
