#pragma once
// A rotary knob: a caption on the left, a round knob with a scale (or grip dots only, for the
// endless pulse style) and a marker at the current value, and the value field on the right.
// Turned by dragging around the centre, by the wheel and by keys. Painted into an off-screen
// image with antialiasing, then copied to the widget in one piece. GUI thread only.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "Components/Controls/QRBPaint/QRBPaint.h"

class QPainter;

namespace Qrbpotctrl {

enum TQRBPotCtrlStyle { dpsNormal = 0, dpsPulse = 1 };
enum TFormBorderStyle { bsNone = 0, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// The shift state bits the value from a point looks at.
enum TPotShift : std::uint32_t { psShift = 1u << 0, psLeft = 1u << 3 };

// What the control answers the dialog's question for the keys it wants: the arrow keys.
inline constexpr std::int32_t DLGC_WANTARROWS = 1;

class TQRBPotCtrl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Position READ GetPosition WRITE SetPosition)
  Q_PROPERTY(int Min READ GetMin WRITE SetMin)
  Q_PROPERTY(int Max READ GetMax WRITE SetMax)
  Q_PROPERTY(int Scaling READ GetScaling WRITE SetScaling)
  Q_PROPERTY(int PotSize READ GetPotSize WRITE SetPotSize)
  Q_PROPERTY(int PotX READ GetPotX WRITE SetPotX)
  Q_PROPERTY(int PotY READ GetPotY WRITE SetPotY)
  Q_PROPERTY(int Effect3D READ GetEffect3D WRITE SetEffect3D)
  Q_PROPERTY(int ScalaSize READ GetScalaSize WRITE SetScalaSize)
  Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)

 public:
  using TNotifyEvent = std::function<void(TQRBPotCtrl* sender)>;
  using TGetValueStrEvent = std::function<void(TQRBPotCtrl* sender, std::wstring& text)>;
  using TColor = Qrbpaint_ns::TColor;

  explicit TQRBPotCtrl(QWidget* owner = nullptr);
  ~TQRBPotCtrl() override;

  std::int32_t GetPosition() const { return position_; }
  void SetPosition(std::int32_t value);
  std::int32_t GetMin() const { return min_; }
  void SetMin(std::int32_t value);
  std::int32_t GetMax() const { return max_; }
  void SetMax(std::int32_t value);
  std::int32_t GetScaling() const { return scaling_; }
  void SetScaling(std::int32_t value) { scaling_ = value; }

  // A system colour is resolved to its RGB value first.
  TColor GetFGColor() const { return fgColor_; }
  void SetFGColor(TColor color);
  TColor GetBGColor() const { return bgColor_; }
  void SetBGColor(TColor color);
  TColor GetCtrlColor() const { return ctrlColor_; }
  void SetCtrlColor(TColor color);
  TColor GetBorderColor() const { return borderColor_; }
  void SetBorderColor(TColor color);
  TColor GetMarkerColor() const { return markerColor_; }
  void SetMarkerColor(TColor color);
  TColor GetMarkerColorSelected() const { return markerColorSelected_; }
  void SetMarkerColorSelected(TColor color);

  bool GetDisableHideValue() const { return disableHideValue_; }
  void SetDisableHideValue(bool on);
  // Drawn at (0, 0) in place of the background colour; not owned.
  const QImage* GetBG() const { return bg_; }
  void SetBG(const QImage* picture);
  TQRBPotCtrlStyle GetStyle() const { return style_; }
  void SetStyle(TQRBPotCtrlStyle style);
  std::wstring GetCaption() const { return caption_; }
  void SetCaption(const std::wstring& text);
  std::wstring GetUnits() const { return units_; }
  void SetUnits(const std::wstring& text);
  std::wstring GetMinStr() const { return minStr_; }
  void SetMinStr(const std::wstring& text) { minStr_ = text; }
  std::int32_t GetDifference() const { return difference_; }
  std::int32_t GetPotSize() const { return potSize_; }
  void SetPotSize(std::int32_t value);
  std::int32_t GetPotX() const { return potX_; }
  void SetPotX(std::int32_t value);
  std::int32_t GetPotY() const { return potY_; }
  void SetPotY(std::int32_t value);
  // Clamped to -100..100.
  std::int32_t GetEffect3D() const { return effect3D_; }
  void SetEffect3D(std::int32_t value);
  std::int32_t GetScalaSize() const { return scalaSize_; }
  void SetScalaSize(std::int32_t value);
  // The control's own enabled state; the widget's is left alone.
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool on);
  std::int32_t GetValueFieldLength() const { return valueFieldLength_; }
  void SetValueFieldLength(std::int32_t value);
  TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  bool GetBorderVisible() const { return borderVisible_; }
  void SetBorderVisible(bool on);
  bool GetSliding() const { return sliding_; }
  bool GetSimpleMarker() const { return simpleMarker_; }
  void SetSimpleMarker(bool on);
  bool GetChangeImmediate() const { return changeImmediate_; }
  void SetChangeImmediate(bool on) { changeImmediate_ = on; }

  // The range (at least 1), the sweep and the start offset in degrees.
  std::int32_t GetRange() const { return range_; }
  std::int32_t GetSweep() const { return sweep_; }
  std::int32_t GetStartOffset() const { return startOffset_; }
  bool IsFocused() const { return focused_; }

  // The value angle in degrees and the point at radius r on it.
  double ValueAngle(std::int32_t value) const;
  QPoint ValuePoint(std::int32_t value, double radius) const;
  // The value a mouse point stands for (Shift snaps); a point inside the body keeps Position.
  std::int32_t ValueFromPoint(std::int32_t x, std::int32_t y, std::uint32_t shift) const;

  std::int32_t GetDlgCode() const { return DLGC_WANTARROWS; }
  // The colour defaults again, as after loading from a form.
  void Loaded();

  // The value field's text: "-" while disabled (unless DisableHideValue), MinStr at Min, else
  // the value and the units, which OnGetValueStr may replace.
  std::wstring ValueText();
  // Paints the off-screen image; the widget's paint copies it.
  void PaintImage();
  const QImage& GetImage() const { return image_; }

  TNotifyEvent OnChange;
  TNotifyEvent OnRClick;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TGetValueStrEvent OnGetValueStr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Repaint() { update(); }
  void Change(bool forced);
  void RangeChanged();
  void SetColorDefaults();
  std::int32_t Clamped(std::int32_t value) const;
  void PaintBody(QPainter& painter, double markerAngle);
  void PaintMarker(QPainter& painter);
  void PaintDotMarker();

  std::int32_t position_ = 0;
  std::int32_t min_ = 0;
  std::int32_t max_ = 100;
  std::int32_t scaling_ = 2;
  TColor fgColor_ = 0;
  TColor bgColor_ = Qrbpaint_ns::clBtnFace;
  TColor ctrlColor_ = 0xC0C0C0;
  TColor borderColor_ = 0xFFFFFF;
  TColor markerColor_ = 0;
  TColor markerColorSelected_ = 0xF0CAA6;
  bool disableHideValue_ = false;
  const QImage* bg_ = nullptr;
  TQRBPotCtrlStyle style_ = dpsNormal;
  std::wstring caption_;
  std::wstring units_;
  std::wstring minStr_;
  std::int32_t difference_ = 0;
  std::int32_t potSize_ = 10;
  std::int32_t potX_ = 50;
  std::int32_t potY_ = 15;
  std::int32_t effect3D_ = 100;
  std::int32_t scalaSize_ = 15;
  bool enabled_ = true;
  std::int32_t valueFieldLength_ = 50;
  TFormBorderStyle borderStyle_ = bsSingle;
  bool borderVisible_ = false;
  bool sliding_ = false;
  bool simpleMarker_ = false;
  bool changeImmediate_ = false;

  std::int32_t range_ = 100;
  std::int32_t sweep_ = 270;
  std::int32_t startOffset_ = 45;
  bool focused_ = false;
  bool mouseLeaveTracking_ = false;
  QPoint dragStart_;
  QImage image_;
};

}  // namespace Qrbpotctrl
