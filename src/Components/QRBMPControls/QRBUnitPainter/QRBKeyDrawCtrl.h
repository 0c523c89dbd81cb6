#pragma once
// TQRBKeyDrawCtrl: a small control that shows one key of a key carrier as the console shows
// it, scaled to the control's width; without a key it shows its text on a default key.
#include <QWidget>
#include <cstdint>
#include <string>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "QRBUtil/Colors.h"

namespace Hwinfo_ns {
class IHWInfoDB;
}  // namespace Hwinfo_ns

namespace Mpd_ns {
class IKey;
class IKeyCarrier;
}  // namespace Mpd_ns

namespace Unitpainter_ns {

class TQRBKeyDrawCtrl : public QWidget {
  Q_OBJECT

 public:
  explicit TQRBKeyDrawCtrl(QWidget* owner = nullptr);

  void Loaded();
  void SetKeyCarrier(Mpd_ns::IKeyCarrier* carrier);
  void SetKeyID(std::int32_t keyID);
  // The cap of a hardware key type of the database (the default cap for type 0, a type the
  // database lacks or no database); the control shows its text on it.
  void SetKeyType(Hwinfo_ns::IHWInfoDB* source, std::uint32_t keyType);
  Hwinfo_ns::IHWInfoDB* GetKeyTypeSource() const { return KeyTypeSource; }
  std::uint32_t GetKeyType() const { return KeyType; }
  const std::wstring& GetText() const { return Text; }
  std::int32_t GetKeyID() const { return KeyID; }
  void SetText(const std::wstring& text);
  void SetDefaultText(const std::wstring& text);
  void SetDefaultTextColor(Qrbpaint_ns::TColor color);
  void SetKeyBorderColor(Qrbpaint_ns::TColor color);
  void SetKeyFaceColor(Qrbpaint_ns::TColor color);
  void SetKeyBorderSize(std::int32_t size);
  bool HasKey() const { return Key != nullptr; }
  float GetFitScale() const { return FitScale; }
  const TKeyDrawInfo& GetDrawInfo() const { return DrawInfo; }
  // Design mode shows the default key.
  void SetDesigning(bool on) { Designing = on; }

  std::wstring DefaultText = L"No Key";
  Qrbpaint_ns::TColor DefaultTextColor = 255;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateDefaultSize();
  void UpdateSize();
  void PaintDefault(QPainter& painter);
  void PaintKey(QPainter& painter);

  std::int32_t KeyID = 0;
  Hwinfo_ns::IHWInfoDB* KeyTypeSource = nullptr;
  std::uint32_t KeyType = 0;
  Mpd_ns::IKeyCarrier* KeyCarrier = nullptr;
  std::wstring Text;
  QRect DefaultSize;
  Mpd_ns::IKey* Key = nullptr;
  TKeyDrawInfo DrawInfo;
  TKeyDrawOptions DrawOptions;
  float FitScale = 1.0f;
  bool Designing = false;
};

}  // namespace Unitpainter_ns
