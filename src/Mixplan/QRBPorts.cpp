/*
 * Runs the ports frame as a modal dialog on one shared window that is reused from run to run.
 * Execute() shows the window, spins a local event loop until it is hidden and turns the frame's
 * modal result into 1 or 2.
 */
#include "Mixplan/QRBPorts.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "Components/QRBMPControls/QRBSourceFrames/PortsFrm.h"
#include "Mixplan/MP5App.h"

namespace Mixplan {

namespace {

TQRBPorts* ports = nullptr;

constexpr int kPortsChosen = 1;
constexpr int kPortsCancelled = 2;

}  // namespace

TQRBPorts::TQRBPorts(QWidget* owner)
    : SourceToolWindow(owner, QStringLiteral("QRBPorts"), QStringLiteral("Select link source")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  frame_ = new QRBSourceFrames::TQRBPortsFrm(this, app ? app->AsMP5App()->GetCtrlFactory() : nullptr);
  frame_->setMinimumSize(QRBSourceFrames::TQRBPortsFrm::kDefaultWidth,
                         QRBSourceFrames::TQRBPortsFrm::kMinimumHeight);
  layout->addWidget(frame_);
}

TQRBPorts::~TQRBPorts() {
  FormDestroy();
  if (ports == this) ports = nullptr;
}

// Goes straight to QWidget and so bypasses the key handling of SourceToolWindow.
void TQRBPorts::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

int TQRBPorts::Execute() {
  // A call made from within the local loop below gets 2 at once instead of nesting a second loop
  // on the same window.
  if (running_) return kPortsCancelled;
  running_ = true;
  // Wipes the previous run's result, so a 1 left from it cannot pass for a choice in this run.
  frame_->SetModalResult(0);
  // Qt applies a changed modality when the window is next shown, so this has to precede
  // ShowRestored().
  setWindowModality(Qt::ApplicationModal);
  ShowRestored();
  QEventLoop loop;
  // The frame hides the window when Select or Cancel set the result; a close hides it too.
  while (isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  setWindowModality(Qt::NonModal);
  running_ = false;
  return frame_->GetModalResult() == kPortsChosen ? kPortsChosen : kPortsCancelled;
}

TQRBPorts* GetPorts() { return ports; }

QRBSourceFrames::TQRBPortsFrm* GetPortsFrame() { return ports ? ports->Frame() : nullptr; }

TQRBPorts* CreatePorts(QWidget* owner) {
  if (!ports) {
    ports = new TQRBPorts(owner);
    ports->hide();
  }
  return ports;
}

void DestroyPorts() {
  TQRBPorts* window = ports;
  ports = nullptr;
  delete window;
}

}  // namespace Mixplan
