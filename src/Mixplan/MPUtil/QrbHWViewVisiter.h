#pragma once
// TQrbHWViewVisiter, the hardware-view writer of the console export: the unit painter's export
// walk reports each view and paint command of a console to it, and it appends one XML element
// for each (hw_view with device, mixer and iounit, draw_item per command) to a text buffer.
// Coordinates leave it in pixels at 96 dots per inch (0.1 mm times 0.3779528, truncated).
#include <cstdint>
#include <memory>
#include <string>

#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmdStorage.h"

namespace Mixplan {

struct TQrbHWViewVisiterData {
  std::wstring Text;
  float Scale = 0.3779528f;
  bool IncludeTFTElements = false;
};

class TQrbHWViewVisiter : public Unitpainter_ns::TPaintCmdPersistProvIntf {
 public:
  explicit TQrbHWViewVisiter(bool includeTFTElements);
  virtual ~TQrbHWViewVisiter();
  TQrbHWViewVisiter(const TQrbHWViewVisiter&) = delete;
  TQrbHWViewVisiter& operator=(const TQrbHWViewVisiter&) = delete;

  const std::wstring& GetText() const { return FData->Text; }
  float GetScale() const { return FData->Scale; }
  bool GetIncludeTFTElements() const { return FData->IncludeTFTElements; }
  void Reset();

  void PrepareCmd(Unitpainter_ns::TPaintCmd* command) override;
  void VisitView(Hwinfo_ns::IHWPartView* view, Hwinfo_ns::IHWPartInfo* part,
                 Bo_ns::IBlockObject* unit, const Unitpainter_ns::TEmbedOffsets* offsets,
                 std::int32_t phase, const Qrbpaint_ns::TQRBPoint& position) override;
  void VisitCmd(Hwinfo_ns::IHWPartView* view, Bo_ns::IBlockObject* unit,
                Unitpainter_ns::TPaintCmd* command, const Unitpainter_ns::TEmbedOffsets* offsets,
                std::int32_t flags) override;

 private:
  std::uint32_t Scaled(double value) const;
  void AppendTFTElements(Bo_ns::IBlockObject* unit);

  std::unique_ptr<TQrbHWViewVisiterData> FData;
};

// The painter's tables as the writer names them.
const wchar_t* HWViewKindName(std::uint32_t kind);
const wchar_t* HWViewUnitClassName(std::uint32_t index);
const wchar_t* HWViewPotKindName(std::uint32_t kind);
const wchar_t* HWViewAlignName(std::uint32_t index);
std::uint32_t HWViewDisplayWidth(std::uint32_t size);
std::uint32_t HWViewDisplayHeight(std::uint32_t size);
std::uint32_t HWViewEncoderSize(std::uint32_t kind);
std::uint32_t HWViewEncoderInnerWidth(std::uint32_t kind);
// An encoder ring colour as 0xFFRRGGBB; indexes past the table are white.
std::uint32_t HWViewEncoderColor(std::uint32_t index);

// A text made safe for an attribute value in double quotes: the markup characters become
// references, line breaks and tabs character references, other control characters and code
// points XML cannot carry a blank.
std::wstring XmlAttrEscape(const std::wstring& text);

}  // namespace Mixplan
