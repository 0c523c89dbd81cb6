#pragma once
// TFT schemes, views, container types, flexible key positions and view elements, as the rest of
// the model uses them. Operations that a stand-in need not answer have the answers of an object
// that holds nothing.
#include <cstdint>
#include <memory>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IItemIDProvider;
class IItemIDProviding;
class TObjectsList;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWViewTemplate;
}

namespace Qrbpaint_ns {
class TQRBBitmap;
}

namespace Mpd_ns {

class IKey;
class IKeyCarrier;
class IKeyCarrierAssistant;
class ILogicIDProviding;
class IMPObject;
class IPotIDProviding;
class ITFTContainerType;
class ITFTControl;
class ITFTImportExportControl;
class ITFTScheme;

// A view's "viewtype" when it belongs to no container type.
constexpr std::uint8_t TFT_VIEWTYPE_NONE = 255;
// Element types that the view model itself tells apart.
constexpr std::uint16_t TFT_ELEM_TRANSPARENT = 1;
constexpr std::uint16_t TFT_ELEM_BUTTON = 2;
constexpr std::uint16_t TFT_ELEM_PPM = 4;
constexpr std::uint16_t TFT_ELEM_COMPRESSOR = 13;
constexpr std::uint16_t TFT_ELEM_UPDOWN = 14;
constexpr std::uint16_t TFT_ELEM_LOUDNESS = 22;
constexpr std::uint16_t TFT_ELEM_PPM51 = 23;
constexpr std::uint16_t TFT_ELEM_BUTTONLIST2 = 24;
constexpr std::uint16_t TFT_ELEM_PICTURE = 27;
constexpr std::uint16_t TFT_ELEM_CONTAINER = 28;
// Container intentions.
constexpr std::uint8_t TCIT_FADER = 0;
constexpr std::uint8_t TCIT_CENTRAL = 1;
// The item kind of TFT elements in item-ID references.
constexpr std::uint32_t TFT_ITEM_KIND_ELEMENT = 50;
// "FlexKeySubIdx" when no button of the element is chosen.
constexpr std::uint16_t TFT_FLEXKEY_NO_SUBINDEX = 0xFFFE;

// A rectangle of cells: left <= x < right, top <= y < bottom.
struct TTFTRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return left <= x && x < right && top <= y && y < bottom;
  }
  bool Intersects(const TTFTRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool operator==(const TTFTRect&) const = default;
};

struct TTFTPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const TTFTPoint&) const = default;
};

class ITFTView {
 public:
  virtual ITFTControl* GetControl(std::uint32_t /*id*/) { return nullptr; }
  virtual IMPObject* AsMPO() { return nullptr; }
  virtual IKeyCarrier* AsKeyCarrier() { return nullptr; }
  // Adds an element of the type object with the rectangle at the position (-1 appends).
  virtual ITFTControl* AddControl(Bo_ns::IBlockObject* /*type*/, const TTFTRect& /*rect*/,
                                  std::int32_t /*position*/) {
    return nullptr;
  }
  virtual Bo_ns::IBOBaseVector* GetControls() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetFlexKeyPosInfos() { return nullptr; }
  virtual bool CanDeleteFlexKeyPosInfo(std::uint32_t /*id*/) { return false; }
  virtual bool DeleteFlexKeyPosInfo(std::uint32_t /*id*/) { return false; }
  virtual ITFTScheme* GetScheme() { return nullptr; }
  virtual ITFTContainerType* GetContainerTypeOfView() { return GetContainerType(); }
  // The container type of the scheme whose ID is the "viewtype"; null when there is none.
  virtual ITFTContainerType* GetContainerType() { return nullptr; }
  virtual std::int32_t GetWidth() { return 255; }
  virtual std::int32_t GetHeight() { return 255; }
  virtual std::int32_t CountControlsOfType(std::uint16_t /*type*/) { return 0; }
  virtual std::uint8_t MapCode(std::uint8_t code) {
    switch (code) {
      case 1: return 1;
      case 2: return 2;
      case 4: return 3;
      case 5: return 5;
      case 15: return 4;
      default: return 0;
    }
  }
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
  virtual void RebuildCellMap() {}
  // The 255 x 255 cell map, row by row, each entry the ID of the element on top or 0xFFFF.
  virtual const std::uint16_t* GetCellMap(bool /*rebuild*/) { return nullptr; }
  virtual ITFTControl* GetControlAtCell(const TTFTPoint& /*point*/) { return nullptr; }
  virtual std::uint8_t CountControlsHit(const TTFTRect& /*rect*/, ITFTControl** element) {
    if (element) *element = nullptr;
    return 0;
  }
  virtual void CollectControlsAtPoint(const TTFTPoint& /*point*/, Bo_ns::TObjectsList* /*list*/) {}
  virtual bool UpdateSelection(const TTFTRect& /*rect*/, Bo_ns::TObjectsList* /*list*/,
                               bool /*inside*/) {
    return false;
  }
  virtual bool IsAreaFree(TTFTRect& /*rect*/, ITFTControl* /*except*/) { return false; }
  virtual bool CanRescaleControls(std::int32_t /*oldWidth*/, std::int32_t /*newWidth*/,
                                  std::int32_t /*oldHeight*/, std::int32_t /*newHeight*/,
                                  bool& /*fits*/, bool& /*sizesOk*/) {
    return false;
  }
  virtual bool RescaleControls(std::int32_t /*oldWidth*/, std::int32_t /*newWidth*/,
                               std::int32_t /*oldHeight*/, std::int32_t /*newHeight*/,
                               bool /*force*/, bool /*full*/) {
    return false;
  }
  virtual void UpdateSize() {}
  // The keys provider ID the view stores ("KeysProviderIDDummy"); the key carrier's operation
  // of the same name answers its logic block.
  virtual std::uint16_t GetKeysProviderID() { return 0; }
  virtual bool HasPreviewBitmap() { return false; }
  virtual void ReleasePreviewBitmap() {}
  // The bitmap stays alive while the caller holds it, also when the view drops it meanwhile.
  virtual std::shared_ptr<Qrbpaint_ns::TQRBBitmap> GetPreviewBitmap() { return nullptr; }
  virtual IMPObject* GetFlexKeyButtonRefs() { return nullptr; }
  virtual bool ToggleClickOrder(ITFTControl* /*element*/) { return false; }
  virtual void ClearClickOrder() {}
  // Its "viewtype"; 255 = none.
  virtual std::uint8_t GetViewType() = 0;
  virtual IKeyCarrierAssistant* GetAssistant(Hwinfo_ns::IHWViewTemplate** /*viewTemplate*/,
                                             std::int32_t* /*index*/) {
    return nullptr;
  }

  virtual Bo_ns::IItemIDProvider* GetItemIDProvider() = 0;
  // The first entry of the scheme's list of container types; null when the list is empty.
  virtual Bo_ns::IBlockObject* GetFirstContainerType() = 0;
  // The container-type object, which carries "Intention" and "IntentionApplTo"; null for none.
  virtual IMPObject* GetContainerTypeObject() = 0;
  // True when a TFT assistant refers to the view as its view.
  virtual bool IsAssistantView() = 0;
  // The 8-bit "ViewTypeIntention".
  virtual std::uint8_t GetViewTypeIntention() = 0;
  // The view's name (the text of its edit-object part).
  virtual std::wstring GetViewName() = 0;
  // The number that the view's key list gives the key; false when the list does not hold it.
  virtual bool GetKeyListNumber(IKey* key, std::uint32_t& number) = 0;
  // The carrier of the element that the view element found for the key links to ("LinkID" other
  // than 0x7FFFFFFA); null when there is none.
  virtual IKeyCarrier* GetLinkedCarrier(IKey* key) = 0;
  virtual void Refresh() = 0;

 protected:
  ~ITFTView() = default;
};

class ITFTContainerType {
 public:
  virtual IMPObject* AsMPObject() = 0;
  virtual ITFTScheme* GetScheme() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  // The number of views of this type; with a list, one entry per view (the view, its label).
  virtual std::uint32_t CollectSubViews(Bo_ns::TObjectsList* list) = 0;
  virtual ITFTView* GetFirstSubView() = 0;

 protected:
  ~ITFTContainerType() = default;
};

class ITFTFlexKeyPosInfo {
 public:
  virtual ITFTView* GetTFTView() = 0;
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~ITFTFlexKeyPosInfo() = default;
};

class IMPWeekdays {
 public:
  virtual IMPObject* AsMPObject() = 0;

 protected:
  ~IMPWeekdays() = default;
};

// The TFT scheme of a device, created through the class broker.
class ITFTScheme {
 public:
  virtual ~ITFTScheme() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual IMPObject* AsMPO() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetViews() { return nullptr; }
  // Null when the scheme has no view with that ID.
  virtual ITFTView* GetView(std::uint32_t id) = 0;
  virtual ITFTView* AddView(std::uint32_t id) = 0;
  // Appends a new view, one undo step.
  virtual ITFTView* AddView() { return nullptr; }
  virtual void DeleteView(std::uint32_t /*id*/) {}
  virtual std::int32_t CountViewsOfType(std::uint8_t /*viewType*/) { return 0; }
  virtual IMPObject* GetWeekdays() { return nullptr; }
  // The scheme's list of view container types; null when the scheme keeps none.
  virtual Bo_ns::IBOBaseVector* GetContainerTypes() { return nullptr; }
  // Carries out the import control's decisions for the views and container types of source.
  virtual bool MergeViews(ITFTScheme* /*source*/, ITFTImportExportControl* /*control*/) {
    return false;
  }
  virtual ITFTContainerType* FindOrAddContainerType(std::uint8_t /*size*/,
                                                    std::uint8_t /*intention*/,
                                                    bool /*alwaysNew*/) {
    return nullptr;
  }
};

class ITFTControl {
 public:
  virtual std::uint32_t GetControlType() = 0;
  virtual ITFTView* GetView() = 0;
  // The carrier that holds the control.
  virtual IKeyCarrier* GetKeyCarrier() = 0;
  // Ends the control's drag state when the drag object that carries it is reset.
  virtual void EndDrag() {}

  virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
  virtual IMPObject* AsMPObject() { return nullptr; }
  virtual IKeyCarrier* AsKeyCarrier() { return nullptr; }
  virtual IPotIDProviding* AsPotIDProviding() { return nullptr; }
  virtual bool SetElemType(std::uint16_t /*type*/) { return false; }
  virtual std::uint16_t GetElemType() { return static_cast<std::uint16_t>(GetControlType()); }
  // Modes 0 and 1 answer a cached rectangle while one is set; others the stored geometry.
  virtual TTFTRect GetRect(std::int32_t /*mode*/) { return TTFTRect(); }
  virtual IKey* GetKey() { return nullptr; }
  virtual bool IsInside(const TTFTRect& /*rect*/) { return false; }
  virtual bool Intersects(const TTFTRect& /*rect*/) { return false; }
  virtual TTFTPoint GetPosition() { return TTFTPoint(); }
  virtual bool SetPosition(std::int32_t /*x*/, std::int32_t /*y*/) { return false; }
  virtual TTFTPoint GetSize() { return TTFTPoint(); }
  virtual bool SetSize(std::int32_t /*width*/, std::int32_t /*height*/) { return false; }
  virtual bool IsResizable() { return false; }
  virtual bool Rescale(std::int32_t /*oldWidth*/, std::int32_t /*newWidth*/,
                       std::int32_t /*oldHeight*/, std::int32_t /*newHeight*/, bool /*force*/,
                       bool /*full*/) {
    return false;
  }
  virtual bool CanRescale(std::int32_t /*oldWidth*/, std::int32_t /*newWidth*/,
                          std::int32_t /*oldHeight*/, std::int32_t /*newHeight*/, bool& fits,
                          bool& sizesOk) {
    fits = false;
    sizesOk = false;
    return false;
  }
  virtual std::wstring GetName() { return std::wstring(); }
  virtual ITFTScheme* GetScheme() { return nullptr; }
  virtual bool MoveAndResize(const TTFTRect& /*rect*/) { return false; }
  virtual Bo_ns::IBlockObject* GetElemTypeDef() { return nullptr; }
  virtual std::uint32_t GetColorIndex(const std::wstring& /*propertyName*/) { return 1; }
  virtual std::int32_t GetReverseIndex() { return 0; }
  virtual void SetCachedRect(std::int32_t /*left*/, std::int32_t /*top*/, std::int32_t /*right*/,
                             std::int32_t /*bottom*/) {}
  virtual void ClearCachedRect() {}
  // The element's part of a TFT import: takes over source in the IMPORT pass and reports its
  // logic and pot addresses to the control in both passes.
  virtual void ProcessIDMapping(ITFTControl* /*source*/, ITFTImportExportControl* /*control*/) {}

 protected:
  ~ITFTControl() = default;
};

}  // namespace Mpd_ns
