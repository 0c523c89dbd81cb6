#pragma once
// A colour code: one named colour of a palette, selected by its number (1-63) through an
// item-ID provider of the "Color Code" schema. The code of the master palette (ID 0) owns the
// name, options and export ID of its number; the codes of the other palettes hold only their
// RGB value.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBUtil/Colors.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// {91B66FCB-5448-4EC0-A67A-CDDDC76CC9CD}
inline constexpr Bo_ns::TQRBClassID CLSID_TColorCode = Bo_ns::MakeClassID(
    0x91B66FCB, 0x5448, 0x4EC0, {0xA6, 0x7A, 0xCD, 0xDD, 0xC7, 0x6C, 0xC9, 0xCD});

// Colour-code numbers: key lamp colours below 16, the TFT colours up to 36 (22 the channel
// colour), user colours from 37.
constexpr std::uint32_t COLOR_ID_FIRST_TFT = 16;
constexpr std::uint32_t COLOR_ID_CHANNEL = 22;
constexpr std::uint32_t COLOR_ID_FIRST_USER = 37;
constexpr std::uint32_t COLOR_ID_LAST_USER = 63;
// No number came with the values.
constexpr std::uint32_t kNoTextID = 0xFFFFFFFFu;

class IColorCode {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual const IMPObject* AsMPO() const = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  // The 16x16 swatch; the GUI turns it into its own picture.
  virtual const Qrbpaint_ns::TRGBAImage& GetBitmap() = 0;
  // The identity of the colour when the colours of two projects are merged.
  virtual std::uint32_t GetFunctionTagCRC() = 0;

 protected:
  ~IColorCode() = default;
};

class TColorCode : public TMPXMLObject, public Bo_ns::IItemIDProviding, public IColorCode {
 public:
  explicit TColorCode(Bo_ns::IBlockObject* parent);
  ~TColorCode() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TColorCode"; }
  std::wstring GetTypeName() override { return L"Color"; }
  // The master code's label: a rename in any palette renames the master code.
  Bo_ns::TBVarString2* GetLabel() override;
  bool SetLabel(const std::wstring& text) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  void InitAfterInsert() override;
  void BeforeDelete() override;
  void BeforeDoIO(Bo_ns::TBlockFilter* filter) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // The code that owns name, options and export ID: the code itself outside a palette
  // collection or in the master palette, else the code of the same number in palette 0 (null
  // when palette 0 has none).
  virtual TColorCode* GetMasterColorCode();

  // IColorCode
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  const Qrbpaint_ns::TRGBAImage& GetBitmap() override;
  std::uint32_t GetFunctionTagCRC() override;
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  bool IsFixName();
  bool IsFixColor();
  bool InMasterPalette();
  std::uint32_t GetRGBValue();
  std::uint32_t GetOptions() const { return options_; }
  // A user code of the master palette without export ID gets "<ProjectID>_Color_<ID>".
  void EnsureExportID();
  // The JSON form carries no block IDs: there the number goes with the values, and is put
  // back once the list that holds the object was read.
  void ApplyTextID();

 private:
  void RegisterProperties();
  void RebuildBitmap();
  static void AfterRGBChange(void* object, Bo_ns::IQRBProperty* property,
                             const Bo_ns::TQRBPropertyData& oldValue,
                             Bo_ns::TQRBPropertyData& newValue, int eventKind);

  std::uint32_t options_ = 0;
  bool generatingExportID_ = false;
  std::uint32_t textID_ = kNoTextID;
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::unique_ptr<Qrbpaint_ns::TRGBAImage> bitmap_;
};

// Streams the number of a palette or colour code in the JSON form; the number read, else
// kNoTextID.
std::uint32_t StreamTextID(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* object);

// The CRC-32 over the UTF-16 code units of a text, which identifies merged objects.
std::uint32_t TextIdentity(const std::wstring& text);
// The elements of a vector in their order, copied: a loop over them may delete elements.
std::vector<Bo_ns::IBlockObject*> VectorElements(Bo_ns::IBOBaseVector& vector);
// The 16x16 swatch of a colour 0xAARRGGBB on the transparent colour 0xFF00FF.
Qrbpaint_ns::TRGBAImage MakeColorSwatch(std::uint32_t argb);

Bo_ns::IQRBClass* CreateColorCode(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
