#pragma once
// A view container type: the kind of view area a console's TFT display offers (a fader strip or
// the central area), its design, label and size in raster units. The views of a type follow its
// size and go with it; the scheme keeps the types in a vector of their own.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/TreeObject.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// {3B286DE5-2387-4646-8C23-6B1DE7D7BDBC}
inline constexpr Bo_ns::TQRBClassID CLSID_TTFTContainerType = Bo_ns::MakeClassID(
    0x3B286DE5, 0x2387, 0x4646, {0x8C, 0x23, 0x6B, 0x1D, 0xE7, 0xD7, 0xBD, 0xBC});
// {067412C3-2C98-4DF1-B9F7-A796103A47C8}
inline constexpr Bo_ns::TQRBClassID CLSID_TTFTContainerTypes = Bo_ns::MakeClassID(
    0x067412C3, 0x2C98, 0x4DF1, {0xB9, 0xF7, 0xA7, 0x96, 0x10, 0x3A, 0x47, 0xC8});

// The texts that the view model and the designer share.
extern const wchar_t* const TFT_DEFAULT_WEEKDAYS[7];
extern const wchar_t* const TFT_HINT_NO_VIEW;
extern const wchar_t* const TFT_HINT_EMPTY_VIEW;

class TTFTContainerType : public TMPXMLObject,
                          public Bo_ns::IItemIDProviding,
                          public ITFTContainerType {
 public:
  explicit TTFTContainerType(Bo_ns::IBlockObject* parent);
  ~TTFTContainerType() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTFTContainerType"; }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::TBVarString2* GetLabel() override;
  std::wstring GetTypeName() override { return L"Container Type"; }
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;

  // ITFTContainerType
  IMPObject* AsMPObject() override { return this; }
  ITFTScheme* GetScheme() override;
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  std::uint32_t CollectSubViews(Bo_ns::TObjectsList* list) override;
  ITFTView* GetFirstSubView() override;

  Bo_ns::IItemIDProvider* GetItemIDProvider() override;
  std::uint32_t NewItemID();
  // The container type is being deleted: its views go first.
  void OnRemove();
  // True when a view, mixer, key, element or assistant page refers to the type.
  bool IsInUse();

 private:
  static void IntentionBefore(void* object, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                              Bo_ns::TQRBPropertyData&, int eventKind);
  static void IntentionAfter(void* object, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                             Bo_ns::TQRBPropertyData&, int eventKind);
  static void SizeAfter(void* object, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                        Bo_ns::TQRBPropertyData&, int eventKind);
  static void ExtentAfter(void* object, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                          Bo_ns::TQRBPropertyData&, int eventKind);
  // The static "Width" and "Height" of the design that "Size" names; false without one.
  bool DesignExtent(std::uint8_t& width, std::uint8_t& height);

  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::uint8_t busy_ = 0;
  std::uint32_t options_ = 0;
};

// A scheme's container types. Their list comes after the scheme's views in the lock order (a
// type's delete takes out the views of its type, a view asks for its type): the views' list is
// its outer lock, taken before it by every delete, read and copy that starts at the types.
class TTFTContainerTypes : public TMPObjectVec, public Bo_ns::ITreeObject {
 public:
  TTFTContainerTypes(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                     std::uint16_t options, Bo_ns::IBlockObject* views = nullptr);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTFTContainerTypes"; }
  unsigned GetTreeChildCount() override { return Size(); }
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override { return GetByIndex(index); }
  std::uint8_t GetTreeFlag() override { return 0; }
  Qrbutil_ns::IQRBSyncObject* GetOuterLock() override {
    return views_ ? views_->GetLockObject() : TMPObjectVec::GetOuterLock();
  }

 private:
  Bo_ns::IBlockObject* views_;
};

Bo_ns::IQRBClass* CreateTFTContainerType(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
