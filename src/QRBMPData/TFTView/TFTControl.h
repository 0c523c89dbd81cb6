#pragma once
// One element of a TFT view: its property set is the class definition of its element type in
// the hardware database; the class adds the geometry in raster units (one unit is 5 pixels), a
// cached rectangle for dragging, four computed properties for the editors, the copy, and its
// answers as key carrier of a button.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// {1F6CA289-17FE-46B2-A165-DC35E9E58944}
inline constexpr Bo_ns::TQRBClassID CLSID_TTFTControl = Bo_ns::MakeClassID(
    0x1F6CA289, 0x17FE, 0x46B2, {0xA1, 0x65, 0xDC, 0x35, 0xE9, 0xE5, 0x89, 0x44});

// The version key of the element's after-load procedures.
constexpr std::uint32_t TFT_CONTROL_AFTER_LOAD_VERSION = 0x09630000;
// Streams older than this had the compressor's "opt7" on by mistake.
constexpr std::uint32_t TFT_CONTROL_COMPRESSOR_FIX_VERSION = 0x09000B00;

// The static values of an element type's class definition (its "Name", "ShortName", size
// limits and defaults), as one object that the element's "ElemType" stands for.
class TTFTElementTypeDef : public TMPXMLObject {
 public:
  // The element is the parent, so that the definition's values are evaluated in its project.
  TTFTElementTypeDef(const std::wstring& className, Bo_ns::IBlockObject* element);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTFTElementTypeDef"; }
  bool GetInitMode() override { return false; }
};

class TTFTControl : public TMPXMLObject,
                    public ITFTControl,
                    public IEncoder,
                    public IKeyCarrier,
                    public Bo_ns::IItemIDProviding,
                    public ILogicIDProviding,
                    public IPotIDProviding,
                    public TALProcTarget {
 public:
  explicit TTFTControl(Bo_ns::IBlockObject* parent);
  ~TTFTControl() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTFTControl"; }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::TBVarString2* GetLabel() override;
  std::wstring GetTypeName() override { return typeShortName_; }
  std::wstring GetDefaultName() override;
  std::wstring GetDescription(int flags) override;
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  std::wstring GetXMLClassName() override { return L"ElemType"; }
  void Reload() override;
  // A new element takes the lowest ID free in its view.
  void InitAfterInsert() override;
  void BeforeDelete() override;

  // Chooses the XML class by "ElemType".
  void UpdateXMLClass();
  // The element leaves its view: a button's key lets go of the references to its signal, an
  // up/down element's pot is deleted, a container's items are reset; then the element's own ID.
  void OnRemove();
  // The element's own ID and the view's preview only, as when the view or project goes.
  void ResetItemID();
  std::uint8_t GetZLevel() const { return zLevel_; }
  void SetZLevel(std::uint8_t level) { zLevel_ = level; }

  // ITFTControl
  std::uint32_t GetControlType() override { return GetElemType(); }
  ITFTView* GetView() override;
  IKeyCarrier* GetKeyCarrier() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  // Also the encoder's model-object part.
  IMPObject* AsMPObject() override { return this; }
  IKeyCarrier* AsKeyCarrier() override { return this; }
  IPotIDProviding* AsPotIDProviding() override { return this; }
  bool SetElemType(std::uint16_t type) override;
  std::uint16_t GetElemType() override;
  TTFTRect GetRect(std::int32_t mode) override;
  IKey* GetKey() override;
  bool IsInside(const TTFTRect& rect) override;
  bool Intersects(const TTFTRect& rect) override;
  TTFTPoint GetPosition() override;
  bool SetPosition(std::int32_t x, std::int32_t y) override;
  TTFTPoint GetSize() override;
  bool SetSize(std::int32_t width, std::int32_t height) override;
  bool IsResizable() override;
  bool Rescale(std::int32_t oldWidth, std::int32_t newWidth, std::int32_t oldHeight,
               std::int32_t newHeight, bool force, bool full) override;
  bool CanRescale(std::int32_t oldWidth, std::int32_t newWidth, std::int32_t oldHeight,
                  std::int32_t newHeight, bool& fits, bool& sizesOk) override;
  std::wstring GetName() override { return TMPXMLObject::GetName(); }
  ITFTScheme* GetScheme() override;
  bool MoveAndResize(const TTFTRect& rect) override;
  Bo_ns::IBlockObject* GetElemTypeDef() override;
  std::uint32_t GetColorIndex(const std::wstring& propertyName) override;
  std::int32_t GetReverseIndex() override;
  void SetCachedRect(std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom) override;
  void ClearCachedRect() override { cachedRect_.reset(); }
  // The drag that carried the element is over: its drag rectangle goes.
  void EndDrag() override { ClearCachedRect(); }
  void ProcessIDMapping(ITFTControl* source, ITFTImportExportControl* control) override;

  // IKeyCarrier: a button carries its own key.
  void Release() override { delete this; }
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  std::int32_t GetKeyAddressOffset() override { return -4; }
  IKey* GetKeyByID(std::uint32_t) override { return GetKey(); }
  IKey* GetKeyByIndex(std::uint32_t) override { return GetKey(); }
  std::int32_t GetIndexOfKey(IKey* key) override { return key && key == GetKey() ? 0 : -1; }
  std::uint32_t GetKeyCount() override { return GetKey() ? 1 : 0; }
  bool IsIndependentKey(IKey*) override { return true; }
  bool KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) override;
  std::int32_t GetMaxFaderLayers() override { return 1; }
  std::uint8_t GetLogicKind() override;
  std::uint32_t GetPanelType() override { return 7348; }
  std::wstring GetKeyIDStr(IKey* key, bool flag) override;

  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // IEncoder: an up/down element is the encoder of its pot provider's pot.
  std::wstring GetEncoderText(std::uint8_t) override { return GetName(); }
  std::uint16_t GetProviderOffset() override { return 0; }
  // The "PotProviderID" object; null for an element without one.
  IPotProviderID* GetPotProvider() override;
  std::uint32_t GetLocalNumber(std::uint32_t) override { return 0; }
  IMPObject* GetProvidingObject(bool) override { return nullptr; }
  // The kind the pot provider was made with; 0 without one.
  std::uint8_t GetPotKind() override;

  // IFixEncoders: the pot of the element's pot provider is deleted, or made again and named
  // after the element.
  void FixEncoderIDs() override;
  void FixEncoderNames() override;

  // ILogicIDProviding: a button provides its "LPID" block.
  std::uint32_t GetLogicProviderCount(std::uint8_t blocks) override;
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t blocks) override;

  // IPotIDProviding: an up/down element provides its "PotProviderID".
  std::uint32_t GetPotProviderCount(std::uint8_t selector) override;
  IPotProviderID* GetPotProviderID(std::uint8_t selector, std::uint32_t index) override;

  // The XML-defined part hands every value's action keywords here first.
  bool RunScript(Bo_ns::IQRBProperty* property, int eventKind, const std::wstring& script,
                 const Bo_ns::TQRBPropertyData& oldValue,
                 const Bo_ns::TQRBPropertyData& newValue) override;
  // Runs the element's rules for the event; false leaves the keywords to the generic
  // interpreter.
  virtual bool HandlePropertyEvent(Bo_ns::IQRBProperty* property, int eventKind,
                                   const std::wstring& actions,
                                   const Bo_ns::TQRBPropertyData& oldValue,
                                   const Bo_ns::TQRBPropertyData& newValue);
  // The columns and rows of a button list; true when a count changed.
  bool UpdateButtonListInfo();
  // A button takes the view's key at its "ButtonID" and its place in the carrier's logic block.
  virtual void SetupButtonKey(std::uint32_t carrierIndex);
  // The container type that "ContainerTypeID" names in the element's scheme; null for none.
  Bo_ns::IQRBPropertyManager* GetChosenContainerType();

 private:
  bool IsBeingRead();
  // A deletion from a view that stays (the view goes last when a project closes), outside an
  // undo's restore and a read.
  bool IsUserDeletion();
  bool ReadFromVersionOrLater(std::uint32_t version);
  void AddContainerTypeIntention();
  void TakeOwnAddresses();
  void ContainerTypeChanged();
  IQRBPropertyManager* TypeDef();
  std::uint8_t TypeByte(const wchar_t* name);
  static void FixCompressorProc(TALProcTarget* target);
  static void FixPFaderSelProc(TALProcTarget* target);
  void RegisterAfterLoad(bool add, bool compressorFix);

  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::unique_ptr<TTFTElementTypeDef> typeDef_;
  std::optional<TTFTRect> cachedRect_;
  std::wstring typeShortName_;
  std::uint8_t zLevel_ = 0;
  bool afterLoad_ = false;
  bool compressorFix_ = false;
};

Bo_ns::IQRBClass* CreateTFTControl(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
