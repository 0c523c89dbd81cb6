/*
 * Shows a device's DSP load or its fitting error in a small panel. ReadDSPCapacity copies what is
 * needed from the device into a plain record, and UpdateFitting turns that record into gauge
 * value, colours and label text. The overload taking a device just chains the two, so the display
 * rule can also be run on a record without a device. UpdateFitting returns whether the panel
 * should be seen and leaves showing or hiding it to the caller.
 */
#include "Mixplan/ProcessingFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"

namespace Mixplan {

namespace {

constexpr int kProcessingMinWidth = 150;
// ReadDSPCapacity gives this type to DEVKIND_NET devices and 0 to others; UpdateFitting shows the
// panel and the load for this type alone.
constexpr std::uint32_t kProcessingDeviceType = 7;

}  // namespace

// Red is the low byte: kProcessingColorFull, 7434751 or 0x7171FF, becomes red 255, green 113, blue
// 113.
QColor ColorFromValue(TColorValue value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// ---- TDSPGauge

TDSPGauge::TDSPGauge(QWidget* parent) : QWidget(parent) {
  fore_ = palette().color(QPalette::Highlight);
  back_ = palette().color(QPalette::Button);
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
  setMinimumHeight(18);
}

void TDSPGauge::SetProgress(int progress) {
  progress = std::clamp(progress, 0, 100);
  // An unchanged value skips the repaint. The comparison follows the clamp, so 150 after 100 also
  // counts as unchanged.
  if (progress == progress_) return;
  progress_ = progress;
  update();
}

void TDSPGauge::SetForeColor(const QColor& color) {
  fore_ = color;
  update();
}

void TDSPGauge::SetBackColor(const QColor& color) {
  back_ = color;
  update();
}

void TDSPGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A one-pixel outline from drawRect reaches one pixel past the rectangle's width and height, so
  // the area is one smaller to keep the right and bottom edges inside the widget.
  const QRect area = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(area, back_);
  QRect filled = area;
  // Whole-number arithmetic: an area 200 wide at 33 percent is filled for 66 pixels.
  filled.setWidth(area.width() * progress_ / 100);
  painter.fillRect(filled, fore_);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(area, Qt::AlignCenter, QStringLiteral("%1%").arg(progress_));
}

// ---- reading the device

TDSPCapacityInfo ReadDSPCapacity(Mpd_ns::IBaseDevice* device) {
  TDSPCapacityInfo info;
  if (!device) return info;
  info.hasDevice = true;
  info.deviceType = device->GetDeviceKind() == Mpd_ns::DEVKIND_NET ? kProcessingDeviceType : 0;
  info.wizTypeOne = device->IsWizTypePropertyOne();
  info.fittingState = device->GetFittingState();
  // Messages are collected for a failed fitting only, one caption per line. Without a current
  // fitter the error text stays empty.
  if (info.fittingState == Mpd_ns::FITSTATE_FAILED)
    if (Hwinfo_ns::IHWFitter* fitter = device->GetCurrentFitter()) {
      Bo_ns::TObjectsList messages;
      fitter->GetMessages(messages);
      for (std::uint32_t i = 0; i < messages.Count(); ++i) {
        if (!info.fittingError.empty()) info.fittingError += L"\n";
        info.fittingError += messages.GetItemConst(i).GetCaption();
      }
    }
  // The load is read only from a fitted processor; otherwise hasUsage stays false, which
  // UpdateFitting tells apart from a load of 0.
  if (Mpd_ns::IFittingProcessor* processor = device->GetFittingProcessor(); processor && processor->IsFitted()) {
    info.hasUsage = true;
    info.usage = processor->GetLoad();
  }
  return info;
}

// ---- TProcessingFrm

TProcessingFrm::TProcessingFrm(QWidget* owner) : QFrame(owner) {
  setObjectName(QStringLiteral("ProcessingFrm"));
  setMinimumWidth(kProcessingMinWidth);
  setFocusPolicy(Qt::TabFocus);
  auto* frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  frameLayout->addWidget(panel1);
  auto* panel1Layout = new QVBoxLayout(panel1);
  panel1Layout->setContentsMargins(5, 5, 5, 5);
  GroupBox1 = new QGroupBox(QStringLiteral("DSP capacity"), panel1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  panel1Layout->addWidget(GroupBox1);
  auto* boxLayout = new QVBoxLayout(GroupBox1);
  auto* panel2 = new QWidget(GroupBox1);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setFixedHeight(26);
  auto* panel2Layout = new QVBoxLayout(panel2);
  panel2Layout->setContentsMargins(4, 3, 4, 3);
  DSPBar = new TDSPGauge(panel2);
  DSPBar->setObjectName(QStringLiteral("DSPBar"));
  panel2Layout->addWidget(DSPBar);
  boxLayout->addWidget(panel2);
  auto* panel3 = new QWidget(GroupBox1);
  panel3->setObjectName(QStringLiteral("Panel3"));
  auto* panel3Layout = new QVBoxLayout(panel3);
  panel3Layout->setContentsMargins(4, 2, 4, 2);
  lblFittingErr = new QLabel(panel3);
  lblFittingErr->setObjectName(QStringLiteral("lblFittingErr"));
  lblFittingErr->setWordWrap(true);
  panel3Layout->addWidget(lblFittingErr);
  boxLayout->addWidget(panel3, 1);
}

// A fitting state other than failed or fitted changes only the back colour, so the gauge and label
// keep what they showed before.
bool TProcessingFrm::UpdateFitting(const TDSPCapacityInfo& info, bool refreshUsage) {
  const bool shown = info.hasDevice && info.deviceType == kProcessingDeviceType && !info.wizTypeOne;
  DSPBar->SetBackColor(palette().color(QPalette::Button));
  // A failure fills the gauge whatever the device type or refreshUsage; the returned flag still
  // depends on the type.
  if (info.fittingState == Mpd_ns::FITSTATE_FAILED) {
    DSPBar->SetProgress(100);
    DSPBar->SetForeColor(ColorFromValue(kProcessingColorFull));
    lblFittingErr->setText(QStringLiteral("Hardware design incomplete\n") + QString::fromStdWString(info.fittingError));
  } else if (info.fittingState == Mpd_ns::FITSTATE_FITTED) {
    lblFittingErr->clear();
    if (refreshUsage && info.deviceType == kProcessingDeviceType) {
      if (info.hasUsage) {
        // Truncated: the gauge reads 100 only when the DSPs are full.
        DSPBar->SetProgress(static_cast<int>(std::clamp(std::trunc(info.usage), -1.0, 101.0)));
        DSPBar->SetForeColor(ColorFromValue(kProcessingColorUsage));
      } else {
        // Fitted but with no load to read: the gauge shows full in the warning colour instead of
        // keeping an old value.
        DSPBar->SetProgress(100);
        DSPBar->SetForeColor(ColorFromValue(kProcessingColorFull));
      }
    }
  }
  return shown;
}

bool TProcessingFrm::UpdateFitting(Mpd_ns::IBaseDevice* device, bool refreshUsage) {
  return UpdateFitting(ReadDSPCapacity(device), refreshUsage);
}

}  // namespace Mixplan
