#pragma once
// TProcessingFrm: the small panel under the project tree that shows how much of the current
// device's DSP capacity the configuration uses, or why its hardware design cannot be fitted.
// It holds no controller: the main window reads the device and hands the panel what it shows.
#include <QFrame>
#include <QColor>
#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;

namespace Mpd_ns {
class IBaseDevice;
}

namespace Mixplan {

// Colours as the settings and the DSP panel keep them: 0x00BBGGRR.
using TColorValue = std::uint32_t;
inline constexpr TColorValue kProcessingColorFull = 7434751;    // light red
inline constexpr TColorValue kProcessingColorUsage = 16760475;  // light blue

QColor ColorFromValue(TColorValue value);

// A painted progress bar with separate fill and back colours; the progress stays within 0-100.
class TDSPGauge final : public QWidget {
  Q_OBJECT

 public:
  explicit TDSPGauge(QWidget* parent);

  void SetProgress(int progress);
  int GetProgress() const { return progress_; }
  void SetForeColor(const QColor& color);
  QColor GetForeColor() const { return fore_; }
  void SetBackColor(const QColor& color);
  QColor GetBackColor() const { return back_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int progress_ = 0;
  QColor fore_;
  QColor back_;
};

// What the panel needs of the current device.
struct TDSPCapacityInfo {
  bool hasDevice = false;
  std::uint32_t deviceType = 0;
  bool wizTypeOne = false;
  std::int32_t fittingState = 0;
  std::wstring fittingError;
  bool hasUsage = false;
  double usage = 0.0;
};

// The device's fitting state, error text and DSP load; an empty record without a device.
TDSPCapacityInfo ReadDSPCapacity(Mpd_ns::IBaseDevice* device);

class TProcessingFrm final : public QFrame {
  Q_OBJECT

 public:
  explicit TProcessingFrm(QWidget* owner);

  // The update rule: whether the panel is to be shown, and the gauge and label for the
  // device's fitting state; refreshUsage lets a fitted device's load set the gauge.
  bool UpdateFitting(const TDSPCapacityInfo& info, bool refreshUsage);
  bool UpdateFitting(Mpd_ns::IBaseDevice* device, bool refreshUsage);

  TDSPGauge* DSPBar = nullptr;
  QLabel* lblFittingErr = nullptr;
  QGroupBox* GroupBox1 = nullptr;
};

}  // namespace Mixplan
