#pragma once
// One screen of a console's colour display: elements placed on a grid of cells, the container
// type it belongs to (or none), its design and background, the order in which its elements are
// clicked through and the flexible key positions that lend its buttons to panel keys. A view is
// a key carrier over its elements, and other objects refer to it by the item ID it provides.
//
// The preview bitmap is the one part that another thread reads: the designer's render thread
// holds it while it draws, and every drop on the main thread only lets go of the view's share.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "QRBData/BVVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Bo_ns {
class TItemIDProvider;
class TObjectsList;
}

namespace Mpd_ns {

class TMPFlexKeyPosButtonRefs;
class TTFTControl;

// {0530ACD5-558B-4FF1-9883-14E1D74267BD}
inline constexpr Bo_ns::TQRBClassID CLSID_TTFTView = Bo_ns::MakeClassID(
    0x0530ACD5, 0x558B, 0x4FF1, {0x98, 0x83, 0x14, 0xE1, 0xD7, 0x42, 0x67, 0xBD});

// Stream versions at which the view's stored form changed.
constexpr std::uint32_t TFT_VERSION_CONTAINER_TYPES = 0x08630000;  // 8.99.0.0
constexpr std::uint32_t TFT_VERSION_FLEXKEY_POSITIONS = 0x09000200;  // 9.0.2.0

// The view's answer to ITFTView::GetKeysProviderID, apart from the key carrier's operation of
// the same name and arguments that answers a logic block.
class TFTViewStoredKeysProviderID : public ITFTView {
 public:
  std::uint16_t GetKeysProviderID() override { return StoredKeysProviderID(); }

 protected:
  ~TFTViewStoredKeysProviderID() = default;
  virtual std::uint16_t StoredKeysProviderID() = 0;
};

class TTFTView : public TKeyCarrier,
                 public TFTViewStoredKeysProviderID,
                 public IKeyCarrierCollector,
                 public IDisplay,
                 public Bo_ns::IItemIDProviding,
                 public TALProcTarget {
 public:
  TTFTView(Bo_ns::IBlockObject* owner, std::uint32_t childID);
  ~TTFTView() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTFTView"; }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"View"; }
  // A page view is named by its page.
  std::wstring GetName() override;
  bool IsLogicRelated() override { return true; }
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;
  // From the view's deletion on: its elements go with it, not from it.
  bool IsBeingRemoved() const { return removing_; }
  // The view's item ID goes back to its reset value, and the references to it follow.
  void ResetItemID();

  std::uint32_t NewItemID();
  void ClearControls();
  // Adds an element of the element type; see the interface's AddControl.
  ITFTControl* AddControl(std::uint16_t type, const TTFTRect& rect, std::int32_t position);
  std::int16_t GetClickCount() const { return clickCount_; }
  Bo_ns::TBVVector<std::uint16_t>& GetClickOrder() { return clickOrder_; }

  // IDisplay: a central or free view is one of its device's displays.
  IMPObject* AsDisplayMPO() override { return this; }

  // IKeyCarrierCollector
  Bo_ns::IBOBaseVector* GetCarrierVector() override { return &elements_; }
  // IKeyCarrier: the keys of the view's elements, in element order.
  IKey* GetKeyByIndex(std::uint32_t index) override;
  std::int32_t GetIndexOfKey(IKey* key) override;
  std::uint32_t GetKeyCount() override;
  // The key of the element with that ID (a key element carries its own key); null when the
  // view has no such element or it carries no key.
  IKey* GetOrInsertKey(std::uint32_t number, bool force) override;
  // Asked of the element with that ID; false without it.
  bool KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) override;

  // ITFTView
  ITFTControl* GetControl(std::uint32_t id) override;
  IMPObject* AsMPO() override { return this; }
  IKeyCarrier* AsKeyCarrier() override { return this; }
  ITFTControl* AddControl(Bo_ns::IBlockObject* type, const TTFTRect& rect,
                          std::int32_t position) override;
  Bo_ns::IBOBaseVector* GetControls() override { return &elements_; }
  Bo_ns::IBOBaseVector* GetFlexKeyPosInfos() override { return &flexKeyPositions_; }
  bool CanDeleteFlexKeyPosInfo(std::uint32_t id) override;
  bool DeleteFlexKeyPosInfo(std::uint32_t id) override;
  ITFTScheme* GetScheme() override;
  ITFTContainerType* GetContainerType() override;
  std::int32_t GetWidth() override { return width_; }
  std::int32_t GetHeight() override { return height_; }
  std::int32_t CountControlsOfType(std::uint16_t type) override;
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  void RebuildCellMap() override;
  const std::uint16_t* GetCellMap(bool rebuild) override;
  ITFTControl* GetControlAtCell(const TTFTPoint& point) override;
  std::uint8_t CountControlsHit(const TTFTRect& rect, ITFTControl** element) override;
  void CollectControlsAtPoint(const TTFTPoint& point, Bo_ns::TObjectsList* list) override;
  bool UpdateSelection(const TTFTRect& rect, Bo_ns::TObjectsList* list, bool inside) override;
  bool IsAreaFree(TTFTRect& rect, ITFTControl* except) override;
  bool CanRescaleControls(std::int32_t oldWidth, std::int32_t newWidth, std::int32_t oldHeight,
                          std::int32_t newHeight, bool& fits, bool& sizesOk) override;
  bool RescaleControls(std::int32_t oldWidth, std::int32_t newWidth, std::int32_t oldHeight,
                       std::int32_t newHeight, bool force, bool full) override;
  // The mask of display groups whose elements the preview hides.
  std::uint32_t GetDisplayGroupMask();
  // The number of answers held by the rescale check's cache.
  std::size_t GetCheckCacheSize() const { return checkCache_.size(); }
  void UpdateSize() override;
  std::uint16_t StoredKeysProviderID() override { return keysProviderIDDummy_; }
  bool HasPreviewBitmap() override;
  void ReleasePreviewBitmap() override;
  std::shared_ptr<Qrbpaint_ns::TQRBBitmap> GetPreviewBitmap() override;
  IMPObject* GetFlexKeyButtonRefs() override;
  bool ToggleClickOrder(ITFTControl* element) override;
  void ClearClickOrder() override;
  std::uint8_t GetViewType() override;
  IKeyCarrierAssistant* GetAssistant(Hwinfo_ns::IHWViewTemplate** viewTemplate,
                                     std::int32_t* index) override;

  Bo_ns::IItemIDProvider* GetItemIDProvider() override;
  Bo_ns::IBlockObject* GetFirstContainerType() override;
  IMPObject* GetContainerTypeObject() override;
  bool IsAssistantView() override;
  std::uint8_t GetViewTypeIntention() override;
  std::wstring GetViewName() override { return GetName(); }
  bool GetKeyListNumber(IKey* key, std::uint32_t& number) override;
  IKeyCarrier* GetLinkedCarrier(IKey*) override { return nullptr; }
  void Refresh() override { ReleasePreviewBitmap(); }
  // A change of one of the view's own properties: the assistant that shows the view updates
  // the view's template first.
  virtual void OnPropertyChanged();

 private:
  static void ChangedAfter(void* object, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                           Bo_ns::TQRBPropertyData&, int eventKind);
  static void ResizeAfter(void* object, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                          Bo_ns::TQRBPropertyData&, int eventKind);
  void RegisterProperties();
  void RebuildClickOrder();
  void RecountClickOrder();
  void ReleaseCellMap();
  void BuildCellMap();

  // The scheme's merge of imported views fills a view with elements under one hold.
  friend class TTFTScheme;
  // Holds back cell-map rebuilds while a view fills with elements: each value an element is
  // given asks for one, and the map is rebuilt once when the last hold ends.
  class TCellMapHold {
   public:
    explicit TCellMapHold(TTFTView* view) : view_(view) { ++view_->cellMapHolds_; }
    ~TCellMapHold();
    TCellMapHold(const TCellMapHold&) = delete;
    TCellMapHold& operator=(const TCellMapHold&) = delete;

   private:
    TTFTView* view_;
  };

  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  TMPObjectVec elements_;
  Bo_ns::TBVVector<std::uint16_t> clickOrder_;
  // Read by the render thread when it makes the preview.
  std::atomic<std::int32_t> width_{255};
  std::atomic<std::int32_t> height_{255};
  std::uint8_t maxKeys_ = 0;
  std::uint32_t options_ = 0;
  std::uint16_t keysProviderIDDummy_ = 0;
  std::unique_ptr<TMPFlexKeyPosButtonRefs> buttonRefs_;
  TMPObjectVec flexKeyPositions_;
  std::map<std::uint32_t, bool> checkCache_;
  std::unique_ptr<std::uint16_t[]> cellMap_;
  // Where each element in the cell map stood in the vector at the rebuild, by ID; checked on
  // use, since elements may go or move meanwhile.
  std::vector<std::uint32_t> cellIndex_;
  std::int32_t cellMapHolds_ = 0;
  bool cellMapPending_ = false;
  std::int16_t clickCount_ = 0;
  bool countingElements_ = false;
  bool removing_ = false;
  std::mutex previewLock_;
  std::shared_ptr<Qrbpaint_ns::TQRBBitmap> preview_;
};

Bo_ns::IQRBClass* CreateTFTView(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

// The number of the view's elements of the type; with a list, each of them appended in element
// order as an entry with its ID, its name and its edit object.
std::int32_t CollectControlsOfType(ITFTView* view, std::uint16_t type, Bo_ns::TObjectsList* list);

}  // namespace Mpd_ns
