#pragma once
// The colour palettes ("Color Scheme"): each gives every colour code its RGB value; palette 0,
// the master, also owns the codes' names, preferred flags and export IDs. A new project has
// "QRB Bright" and "QRB Dark". The collection merges the palettes of another project and
// brings the colour codes of old files up to date.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class TColorCode;

// {09CAE005-24F4-4BF1-914B-BA561AD3537F}
inline constexpr Bo_ns::TQRBClassID CLSID_TColorPalette = Bo_ns::MakeClassID(
    0x09CAE005, 0x24F4, 0x4BF1, {0x91, 0x4B, 0xBA, 0x56, 0x1A, 0xD3, 0x53, 0x7F});
// {1659E6FE-EDB7-489F-B65B-ED68936CFBF1}
inline constexpr Bo_ns::TQRBClassID CLSID_TColorPalettes = Bo_ns::MakeClassID(
    0x1659E6FE, 0xEDB7, 0x489F, {0xB6, 0x5B, 0xED, 0x68, 0x93, 0x6C, 0xFB, 0xF1});

// Files older than these had user colours on 32-37, and another channel colour.
constexpr std::uint32_t PALETTE_VERSION_USER_COLOR_IDS = 0x08630000;
constexpr std::uint32_t PALETTE_VERSION_CHANNEL_COLOR = 0x09000700;
// User codes a palette allows (IDs 37 to 63 would be 27).
constexpr std::uint32_t PALETTE_MAX_USER_COLORS = 26;

// One row of the built-in colour codes.
struct TBuiltInColor {
  std::uint32_t id;
  const wchar_t* exportID;
  std::uint32_t bright;
  std::uint32_t dark;
  bool preferred;
};
// The 32 rows in their order.
const TBuiltInColor* GetBuiltInColors(std::size_t& count);
const TBuiltInColor* FindBuiltInColor(std::uint32_t id);
bool IsBuiltInColorID(std::uint32_t id);
// The value of a built-in code in column 0 (bright) or 1 (dark); other columns read as 0.
std::uint32_t BuiltInColorValue(const TBuiltInColor& row, std::int32_t column);
// The display name: the database's text for the ID in "KeyColorCode", else the export ID.
std::wstring BuiltInColorLabel(const TBuiltInColor& row);

class TColorPalette : public TMPXMLObject,
                      public IColorPalette,
                      public Bo_ns::IItemIDProviding,
                      public TALProcTarget {
 public:
  explicit TColorPalette(Bo_ns::IBlockObject* parent);
  ~TColorPalette() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TColorPalette"; }
  std::wstring GetTypeName() override { return L"Color Scheme"; }
  void InitAfterInsert() override;
  void BeforeDelete() override;
  void BeforeDoIO(Bo_ns::TBlockFilter* filter) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // IColorPalette
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  Bo_ns::IBOBaseVector* GetColorCodes() override { return &colors_; }
  bool IsDefaultColorID(std::uint32_t id) override { return IsBuiltInColorID(id); }
  bool HasUserColors() override;
  std::uint32_t CountUserColors() override;
  std::uint32_t GetFreeUserColorCount() override;
  std::uint32_t GetPaletteCRC() override;
  bool SetColor(std::uint32_t id, std::uint32_t value) override;
  std::uint32_t GetColor(std::uint32_t id) override;
  bool ImportColors(IColorPalette* source, ITFTImportExportControl* control) override;
  void CheckColorCodes(std::int32_t column, bool reset) override;
  IColorPalettes* GetPalettes() override;
  std::int32_t GetFreeColorCode(std::int32_t lowest, std::int32_t highest) override;

  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  TColorCode* FindCode(std::uint32_t id);
  TMPObjectVec& Colors() { return colors_; }
  // The JSON form's numbers of the palette, after its collection was read.
  void ApplyTextID();
  // The after-load steps of old files.
  void UpgradeUserColorIDs();
  void UpgradeChannelColor();

 private:
  void RegisterProperties();
  void EnsureExportID();
  TColorCode* InsertCode(std::uint32_t id);
  void SortCodes() { colors_.Sort(1); }
  int IndexInCollection();

  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  TMPObjectVec colors_;
  std::uint32_t textID_ = kNoTextID;
  bool generatingExportID_ = false;
};

class TColorPalettes : public TMPObjectVec, public IColorPalettes {
 public:
  TColorPalettes(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName);
  ~TColorPalettes() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TColorPalettes"; }
  Bo_ns::IBlockObject* CreateElem() override;
  // A read empties the collection without the palettes' deletion steps; the preview goes with
  // them.
  void ClearWithoutNotify() override;

  // IColorPalettes
  Bo_ns::IBOBaseVector* GetVector() override { return this; }
  void Init() override;
  IMPObject* AddColorCode(std::uint32_t value) override;
  bool DeleteColorCode(std::uint32_t id) override;
  IColorPalette* GetFirstPalette() override;
  void SetPreviewPalette(Bo_ns::IItemIDProvider* palette) override;
  bool ImportPalettes(IColorPalettes* source, ITFTImportExportControl* control) override;
  void DumpPalettes() override;

  TColorPalette* PaletteAt(std::uint32_t index);
  TColorPalette* PaletteByID(std::uint32_t id);
  // The JSON form's numbers of the palettes, after the collection was read.
  void ApplyTextIDs();
  // The palette that colour codes resolve to through the item register; null before Init.
  Bo_ns::IBlockObject* GetPreviewPalette();
  // A palette being deleted hands the preview on when it holds it, and is chosen by nothing
  // until it is gone.
  void BeginPaletteDelete(TColorPalette* palette);
  void EndPaletteDelete() { leaving_ = nullptr; }

 private:
  Bo_ns::IItemIDProvider* PreviewCandidate(Bo_ns::IItemIDProvider* palette);
  void RelinkColorCodeReferences();

  Bo_ns::IItemIDProvider* preview_ = nullptr;
  TColorPalette* leaving_ = nullptr;
};

Bo_ns::IQRBClass* CreateColorPalette(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
