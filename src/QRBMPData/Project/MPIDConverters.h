#pragma once
// The converters of stored IDs and small numbers: how wide a value is in the data being read and
// how a value that an older program version wrote maps into today's convention. Data that is not
// read, or not older than the converter's bound, passes with the converter's own width unchanged.
#include <cstdint>
#include <string>

#include "QRBData/ObjectIDSchema.h"

namespace Mpd_ns {

// Data versions below these count as old (bit 0x40 ignored, version 0 never old).
constexpr std::uint32_t MPV_8_0_0_0_OLD = 0x07630000;
constexpr std::uint32_t MPV_9_0_0_0_OLD = 0x08630000;

// True when the filter reads and its data version lies below the bound.
bool IsOldData(Bo_ns::TBlockFilter* filter, std::uint32_t bound = MPV_8_0_0_0_OLD);

// The shared base: one width code for current data and the documentation texts. Subclasses
// answer the width of old data and convert its values.
class TMPIDConverter : public Bo_ns::TItemIDConverter {
 public:
  TMPIDConverter(std::uint8_t widthCode, const wchar_t* const texts[4])
      : TItemIDConverter(widthCode), widthCode_(widthCode), texts_(texts) {}
  std::uint8_t GetStorageKind(Bo_ns::TBlockFilter* filter, Bo_ns::IQRBClass* owner) override;
  std::uint32_t Convert(Bo_ns::TBlockFilter* filter, Bo_ns::IQRBClass* owner,
                        const std::uint32_t* storedValue) override;
  std::wstring GetDescription(int kind) override;

 protected:
  // Only asked for old data; the default answer is the width of current data.
  virtual std::uint8_t OldWidth(Bo_ns::IQRBClass*) { return widthCode_; }
  // Only asked for old data.
  virtual std::uint32_t OldValue(Bo_ns::TBlockFilter*, Bo_ns::IQRBClass*, std::uint32_t value) {
    return value;
  }
  // The bound below which data is old.
  virtual std::uint32_t OldBound() { return MPV_8_0_0_0_OLD; }
  std::uint8_t widthCode_;

 private:
  const wchar_t* const* texts_;
};

// The grid factor of TFT raster positions (X always 5; Y 4 on a wide-screen device).
class TMPTFTRasterConverter : public TMPIDConverter {
 public:
  TMPTFTRasterConverter(const wchar_t* axis, std::uint32_t number);
  void Upgrade(Bo_ns::IDataUpgradeInfo* info, Bo_ns::IQRBProperty* property) override;
  const wchar_t* GetAxis() const { return axis_; }
  std::uint32_t GetNumber() const { return number_; }

 private:
  const wchar_t* axis_;
  std::uint32_t number_;
};

// The process-wide converters, built at program load in this order.
extern Bo_ns::IItemIDConverter& V8_0_0_REMOVE_BYTE;
extern Bo_ns::IItemIDConverter& V8_0_0_REMOVE_WORD;
extern Bo_ns::IItemIDConverter& V8_0_0_DeviceIDToByte;
extern Bo_ns::IItemIDConverter& V8_0_0_FaderChToWord;
extern Bo_ns::IItemIDConverter& V8_0_0_SelectorToWord;
extern Bo_ns::IItemIDConverter& V8_0_0_SubscriberToWord;
extern Bo_ns::IItemIDConverter& V8_0_0_ResourceToWord;
extern Bo_ns::IItemIDConverter& V8_0_0_TalkMemberToByte;
extern Bo_ns::IItemIDConverter& V8_0_0_SelSrcListOffset;
extern Bo_ns::IItemIDConverter& V8_0_0_ViewToWord;
extern Bo_ns::IItemIDConverter& V8_0_0_LevelDetectToWord;
extern Bo_ns::IItemIDConverter& V8_0_0_TimerToByte;
extern Bo_ns::IItemIDConverter& V8_0_0_MeterTypeToByte;
extern Bo_ns::IItemIDConverter& V8_0_0_ConvertPotID;
extern Bo_ns::IItemIDConverter& V8_0_0_DefaultDimLevel;
extern Bo_ns::IItemIDConverter& V8_0_0_FontOptions;
extern Bo_ns::IItemIDConverter& V8_0_0_KeyFunctions;
extern Bo_ns::IItemIDConverter& ConvertTFTViewGroups;
extern Bo_ns::IItemIDConverter& V8_0_0_PFaderRange;
extern Bo_ns::IItemIDConverter& V8_0_0_LayerSelect;
extern TMPTFTRasterConverter& V8_0_0_TFTRasterX;
extern TMPTFTRasterConverter& V8_0_0_TFTRasterY;
extern Bo_ns::IItemIDConverter& V8_0_0_KbModeToByte;
extern Bo_ns::IItemIDConverter& V8_0_0_BusNumberToByte;
extern Bo_ns::IItemIDConverter& V8_0_0_DSPDeviceNr;
extern Bo_ns::IItemIDConverter& V8_0_0_MeterPointsToByte;
extern Bo_ns::IItemIDConverter& V8_0_0_ConvertFixedProc;
extern Bo_ns::IItemIDConverter& V8_0_0_ConvertVCAFaderNr;
extern Bo_ns::IItemIDConverter& V8_0_0_InitAutomixGroup;
extern Bo_ns::IItemIDConverter& V8_0_0_AnyOld2Word;
extern Bo_ns::IItemIDConverter& V9_0_0_ConvertTFTViewType;

}  // namespace Mpd_ns
