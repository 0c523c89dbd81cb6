/*
 * Gives a floating tool window its life cycle: placement is read from the settings at construction
 * and at each show the program asks for, and written back on hiding. The settings store does not
 * see the widget itself but a short-lived adapter that reports and sets its bounds. Esc arrives
 * either through the window's own key handler or through an event filter on the search tree, and
 * both paths end in the same method. Derived windows plug in through virtual hooks, so calls that
 * depend on them must run while the derived object still exists.
 */
#include "Mixplan/SourceToolWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/MP5App.h"
#include "services/MPConfig.h"
#include "services/MPConfigControl.h"

namespace Mixplan {

namespace {

// The window as the settings store places it.
class TToolWindowPlacement : public Qrbapp::IMPConfigControl {
 public:
  explicit TToolWindowPlacement(QWidget* form) : form_(form) {}
  std::wstring GetName() override { return form_->objectName().toStdWString(); }
  Qrbapp::TControlKind GetKind() override { return Qrbapp::TControlKind::Form; }
  std::int32_t GetLeft() override { return Normal().x(); }
  std::int32_t GetTop() override { return Normal().y(); }
  std::int32_t GetWidth() override { return Normal().width(); }
  std::int32_t GetHeight() override { return Normal().height(); }
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                 std::int32_t height) override {
    form_->setGeometry(left, top, width, height);
  }
  Qrbapp::TControlAlign GetAlign() override { return Qrbapp::TControlAlign::None; }
  Qrbapp::IMPConfigControl* GetParent() override { return nullptr; }
  std::vector<Qrbapp::IMPConfigControl*> GetControls() override { return {}; }
  // A tool window is kept in its normal state.
  std::int32_t GetWindowState() override { return Qrbapp::wsNormal; }
  // Ignored, so a stored maximised or minimised state is not applied to the window.
  void SetWindowState(std::int32_t) override {}
  std::wstring GetSettingsName() override { return std::wstring(); }

 private:
  // While the window is minimised, the geometry it will return to is reported, so that saving then
  // does not store the minimised bounds. In other states, or when Qt has no valid normal geometry,
  // the current one is used.
  QRect Normal() const {
    const QRect normal = form_->normalGeometry();
    return normal.isValid() && form_->isMinimized() ? normal : form_->geometry();
  }
  QWidget* form_;
};

Qrbapp::IMPConfig* Settings() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? &app->GetConfig() : nullptr;
}

}  // namespace

SourceToolWindow::SourceToolWindow(QWidget* owner, const QString& name, const QString& caption)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(name);
  setWindowTitle(caption);
  // Closing must only hide the window, because it is shown again later with the same object.
  setAttribute(Qt::WA_DeleteOnClose, false);
  RestorePlacement();
}

std::int32_t SourceToolWindow::OptionValue(const wchar_t* name) {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetConfig().GetPropertyManager()->GetPropertyInt32(name) : 0;
}

SourceToolWindow::~SourceToolWindow() = default;

// SavesPlacementOnDestroy is virtual: called from the base destructor it would reach only the base
// version, which is why the derived destructor has to make this call.
void SourceToolWindow::FormDestroy() {
  if (SavesPlacementOnDestroy()) SavePlacement();
}

void SourceToolWindow::RestorePlacement() {
  Qrbapp::IMPConfig* settings = Settings();
  if (!settings) {
    setGeometry(kDefaultLeft, kDefaultTop, kDefaultWidth, kDefaultHeight);
    return;
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // The usable area leaves out space such as task bars. QRect::right() is the last pixel inside,
    // hence the + 1: an area from 0 that is 1920 wide has right() 1919 and passes 1920. The size
    // is set before the restore so that the store has it by then.
    const QRect area = screen->availableGeometry();
    Qrbapp::SetConfigScreenSize(area.right() + 1, area.bottom() + 1);
  }
  restoring_ = true;
  TToolWindowPlacement placement(this);
  settings->RestoreWindowPlacement(&placement, kDefaultWidth, kDefaultHeight, kDefaultLeft,
                                   kDefaultTop);
  restoring_ = false;
}

void SourceToolWindow::SavePlacement() {
  Qrbapp::IMPConfig* settings = Settings();
  if (!settings) return;
  TToolWindowPlacement placement(this);
  settings->SaveWindowPlacement(&placement);
}

void SourceToolWindow::ShowRestored() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// The window is brought back onto the screen before the derived window's own activation work runs.
void SourceToolWindow::FormActivate() {
  KeepFormOnScreen(this);
  ActivationWork();
}

// Esc is taken in either case, but one press does one thing: during a search it ends the search,
// and a second press hides the window. Other keys are left to the caller.
bool SourceToolWindow::FormKeyPress(int key) {
  if (key != Qt::Key_Escape) return false;
  VTControls::TVTFilterableStringTree* tree = SearchTree();
  if (tree && tree->IsSearchModeActive()) {
    tree->StopSearchMode();
    return true;
  }
  hide();
  return true;
}

// Call this once the derived window's tree exists, since without a tree it does nothing. The inner
// edit needs its own filter because it receives the keys while it has the focus.
void SourceToolWindow::WatchSearchTree() {
  VTControls::TVTFilterableStringTree* tree = SearchTree();
  if (!tree) return;
  tree->installEventFilter(this);
  if (QLineEdit* edit = tree->InternalSearchEdit()) edit->installEventFilter(this);
}

bool SourceToolWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a plain Esc is taken here; with Shift or Ctrl held the key goes on to the watched
    // control.
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
        FormKeyPress(Qt::Key_Escape))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

void SourceToolWindow::keyPressEvent(QKeyEvent* event) {
  if (FormKeyPress(event->key())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SourceToolWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Qt sends ActivationChange on losing activation too, so isActiveWindow() picks out the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void SourceToolWindow::closeEvent(QCloseEvent* event) {
  CloseWork();
  // The window hides; it lives on until the program ends.
  event->accept();
}

// A running search is stopped first, so the tree is unfiltered by a search when the window next
// shows.
void SourceToolWindow::hideEvent(QHideEvent* event) {
  if (VTControls::TVTFilterableStringTree* tree = SearchTree())
    if (tree->IsSearchModeActive()) tree->StopSearchMode();
  // A window hidden by minimising keeps its normal placement.
  if (!event->spontaneous() || !isMinimized()) SavePlacement();
  QWidget::hideEvent(event);
}

void SourceToolWindow::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example when a minimised window is
  // brought back. They must not reset the placement or count as becoming visible again.
  if (!event->spontaneous()) {
    RestorePlacement();
    BecameVisible();
  }
  QWidget::showEvent(event);
}

}  // namespace Mixplan
