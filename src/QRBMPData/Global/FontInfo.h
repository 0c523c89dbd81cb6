#pragma once
// A font of the TFT displays and console keys ("Font Type"): size, typeface, bold, italic and
// flags from its XML definition, and its number through an item-ID provider of the "Font Type"
// schema, which references follow.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class IFontInfo {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual const IMPObject* AsMPO() const = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  // Equal for fonts of the same size, typeface, bold, italic and flags.
  virtual std::uint32_t GetFontCRC() = 0;

 protected:
  ~IFontInfo() = default;
};

class TFontInfo : public TMPXMLObject, public IFontInfo, public Bo_ns::IItemIDProviding {
 public:
  explicit TFontInfo(Bo_ns::IBlockObject* parent);
  ~TFontInfo() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TFontInfo"; }
  std::wstring GetTypeName() override { return L"Font Type"; }
  // The label is the "Label" property, not the model object's own label.
  Bo_ns::TBVarString2* GetLabel() override;
  // Copies "Label,Points,Type,__fontoptions,Flags" from another font.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // The JSON form's number of the font, after the font list was read.
  void ApplyTextID();

  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  std::uint32_t GetFontCRC() override;
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::uint32_t textID_ = 0xFFFFFFFFu;
};

// The key of a font from its parts, as GetFontCRC forms it.
std::uint32_t FontKey(std::uint32_t points, const std::wstring& typeface, std::uint32_t bold,
                      std::uint32_t italic, std::uint32_t flags);

// The order of font choices: fonts by size, "(Default)" first.
class TObjectIDSortFont : public Bo_ns::TObjectIDSortBase {
 public:
  int Compare(Bo_ns::IItemIDProvider* a, Bo_ns::IItemIDProvider* b,
              Bo_ns::IQRBClass* context) override;
};

Bo_ns::IQRBClass* CreateFontInfo(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
