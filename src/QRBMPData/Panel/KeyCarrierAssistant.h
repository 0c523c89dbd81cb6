#pragma once
// The key carrier of a unit with a colour screen: pages that each show one TFT view, and the
// unit's physical keys, some of which stand for the key of a control of the active page's view
// (assisted keys). Page settings travel into the views' controls through the value lists of the
// hardware database's view assistant, from which pages, views and keys are also built.
#include <cstdint>
#include <string>

#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class IItemIDProvider;
}

namespace Hwinfo_ns {
class IHWAssistedKey;
class IHWInfo;
class IHWViewAssistant;
class IHWViewTemplate;
}  // namespace Hwinfo_ns

namespace Mpd_ns {

class IKeyCarrierAssistant;
class ITFTControl;
class ITFTScheme;
class ITFTView;
class TTFTView;

// {028299CF-9660-4605-8AA2-17748E56913C}
inline constexpr Bo_ns::TQRBClassID CLSID_TKeyCarrierAssistantPage = Bo_ns::MakeClassID(
    0x028299CF, 0x9660, 0x4605, {0x8A, 0xA2, 0x17, 0x74, 0x8E, 0x56, 0x91, 0x3C});
// {D99CA5C7-D881-4767-A52C-B7C44A4A6402}
inline constexpr Bo_ns::TQRBClassID CLSID_TKeyCarrierAssistant = Bo_ns::MakeClassID(
    0xD99CA5C7, 0xD881, 0x4767, {0xA5, 0x2C, 0xB7, 0xC4, 0x4A, 0x4A, 0x64, 0x02});

// The value of a link ID that names nothing.
constexpr std::uint32_t ASSISTANT_NO_LINK = 0x7FFFFFFA;

class IKeyCarrierAssistantPage {
 public:
  virtual ~IKeyCarrierAssistantPage() = default;
  virtual IMPObject* AsMPO() = 0;
  virtual const IMPObject* AsMPO() const = 0;
  // The page vector's owner; null when the page is in none.
  virtual IKeyCarrierAssistant* GetAssistant() = 0;
};

class IKeyCarrierAssistant {
 public:
  virtual ~IKeyCarrierAssistant() = default;
  virtual IKeyCarrierImpl* AsKeyCarrierImpl() = 0;
  virtual bool BuildFromTemplate(Hwinfo_ns::IHWViewAssistant* viewAssistant) = 0;
  virtual Hwinfo_ns::IHWViewAssistant* GetViewAssistant() = 0;
  virtual std::int32_t GetPageIndexOfView(ITFTView* view) = 0;
  virtual bool SetActiveViewIndex(std::int32_t index) = 0;
  virtual ITFTView* GetActiveView() = 0;
  virtual std::uint32_t GetPageCount() = 0;
  virtual std::int32_t GetActiveViewIndex() = 0;
  // Called by a page's view when one of its properties changed, with the view's template.
  virtual std::uint32_t UpdateTemplate(Hwinfo_ns::IHWViewTemplate* viewTemplate) = 0;
  virtual Bo_ns::IBOBaseVector* GetPages() = 0;
  virtual const Bo_ns::IBOBaseVector* GetPages() const = 0;
  virtual void OnPageColorChanged(std::uint32_t pageID, std::uint8_t colorIndex) = 0;
  virtual void OnPageLabelChanged(std::uint32_t pageID, const std::wstring& text) = 0;
  virtual std::wstring GetPageLabel(std::uint32_t position) = 0;
  virtual void OnPageViewChanged(std::uint32_t pageID, Bo_ns::IItemIDProvider* provider) = 0;
  virtual void OnCenterViewChanged(std::uint32_t pageID, Bo_ns::IItemIDProvider* provider) = 0;
  virtual void OnContainerTypeChanged(std::uint32_t pageID, Bo_ns::IItemIDProvider* provider) = 0;
  virtual void OnEncoderTypeChanged(std::uint32_t pageID, std::uint8_t encoder,
                                    Bo_ns::IItemIDProvider* provider) = 0;
  virtual IMPObject* GetEncoderElem(std::uint32_t pageID, std::uint8_t encoder) = 0;
  virtual std::uint32_t SetTFTGroup(std::uint8_t group) = 0;
};

class TKeyCarrierAssistantPage : public TMPXMLObject, public IKeyCarrierAssistantPage {
 public:
  TKeyCarrierAssistantPage(Bo_ns::IBlockObject* owner, std::uint32_t id, std::uint16_t options);
  ~TKeyCarrierAssistantPage() override;
  const wchar_t* GetQualifiedClassName() override {
    return L"Mpd_ns::TKeyCarrierAssistantPage";
  }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return std::wstring(); }
  std::wstring GetName() override;
  std::wstring GetDefaultName() override;
  // A colour change arrives from the colour object; only its palette index is reported.
  void ChildPropertyChanged(Bo_ns::IQRBProperty* property, std::uint32_t changeKinds) override;

  // Makes the page's view from its template, in the device's TFT scheme.
  void CreateView();
  // Deletes the views of "PageView" and "CenterView" from the scheme.
  void DeleteViews();

  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  IKeyCarrierAssistant* GetAssistant() override;

 private:
  static void LabelAfter(void*, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                         Bo_ns::TQRBPropertyData&, int eventKind);
  static void ReferenceAfter(void*, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                             Bo_ns::TQRBPropertyData&, int eventKind);
  void ReportReferences();

  // The values of "PageView", "ContainerTypeID", "CenterView", "Encoder1Type" and
  // "Encoder2Type" last reported to the assistant.
  std::uint32_t reported_[5] = {};
};

Bo_ns::IQRBClass* CreateKeyCarrierAssistantPage(Bo_ns::IBlockObject* parent,
                                                Bo_ns::TQRBClassInfo*& info);

class TKeyCarrierAssistant : public TKeyCarrierUnit, public IKeyCarrierAssistant {
 public:
  TKeyCarrierAssistant(Bo_ns::IBlockObject* owner, std::uint32_t childIndex,
                       std::uint16_t options, const std::wstring& xmlText);
  ~TKeyCarrierAssistant() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TKeyCarrierAssistant"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"TFT Assistant"; }
  std::wstring GetName() override;
  int GetKind() override { return KEYCARRIER_KIND_ASSISTANT; }

  // IKeyCarrier
  IKey* GetKeyByID(std::uint32_t number) override;
  IKey* GetKeyByIndex(std::uint32_t index) override;
  std::int32_t GetIndexOfKey(IKey* key) override;
  IKey* GetOrInsertKey(std::uint32_t number, bool force) override;
  bool CanDeleteKey(IKey* key) override;
  bool DeleteKey(IKey*& key) override;
  bool IsIndependentKey(IKey*) override { return false; }
  IKey* InsertIndependentKey(std::uint32_t) override { return nullptr; }
  bool HasIndependentKeys() override { return false; }
  bool DeleteIndependentKey(std::uint32_t) override { return false; }
  bool KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) override;
  std::wstring GetKeyIDStr(IKey* key, bool flag) override;
  std::uint32_t GetKeyConfigLockState(std::uint32_t number) override;

  // IKeyCarrierImpl
  bool CanBeReplaced() override { return true; }
  std::uint32_t GetKeyNumber(IKey* key) override;
  void ClearKeys() override;
  void Retire() override;

  // IKeyCarrierAssistant
  IKeyCarrierImpl* AsKeyCarrierImpl() override { return this; }
  bool BuildFromTemplate(Hwinfo_ns::IHWViewAssistant* viewAssistant) override;
  Hwinfo_ns::IHWViewAssistant* GetViewAssistant() override;
  std::int32_t GetPageIndexOfView(ITFTView* view) override;
  bool SetActiveViewIndex(std::int32_t index) override;
  ITFTView* GetActiveView() override;
  std::uint32_t GetPageCount() override { return pages_.Size(); }
  std::int32_t GetActiveViewIndex() override { return activeViewIndex_; }
  // The templates are the hardware database's: a view's change leaves them as they are.
  std::uint32_t UpdateTemplate(Hwinfo_ns::IHWViewTemplate*) override { return 0; }
  Bo_ns::IBOBaseVector* GetPages() override { return &pages_; }
  const Bo_ns::IBOBaseVector* GetPages() const override { return &pages_; }
  void OnPageColorChanged(std::uint32_t pageID, std::uint8_t colorIndex) override;
  void OnPageLabelChanged(std::uint32_t pageID, const std::wstring& text) override;
  std::wstring GetPageLabel(std::uint32_t position) override;
  void OnPageViewChanged(std::uint32_t pageID, Bo_ns::IItemIDProvider* provider) override;
  void OnCenterViewChanged(std::uint32_t pageID, Bo_ns::IItemIDProvider* provider) override;
  void OnContainerTypeChanged(std::uint32_t pageID, Bo_ns::IItemIDProvider* provider) override;
  void OnEncoderTypeChanged(std::uint32_t pageID, std::uint8_t encoder,
                            Bo_ns::IItemIDProvider* provider) override;
  IMPObject* GetEncoderElem(std::uint32_t pageID, std::uint8_t encoder) override;
  std::uint32_t SetTFTGroup(std::uint8_t group) override;

  std::uint32_t GetAssistantID() const { return assistantID_; }
  void SetAssistantID(std::uint32_t id) { assistantID_ = id; }
  // The text of the "ActiveView" value: the name of the active page's view, empty without one.
  std::wstring GetActiveViewText();
  void SelectDefaultView(bool select);
  // Adds the unit's "ActiveView" that forwards to the assistant's, unless the unit has one.
  void AddUnitProperty();
  // The view template at the page's position, the view of its "PageView" and the encoder
  // element of that template; each null when missing.
  IMPObject* InsertEncoder(std::uint32_t pageID, std::uint8_t encoder,
                           Bo_ns::IItemIDProvider* type);
  void DeleteEncoder(std::uint32_t pageID, std::uint8_t encoder);
  // The key of the active view's control for the element, the control made when missing.
  IKey* GetOrCreateElementControl(Hwinfo_ns::IHWInfo* element);
  void DeleteElementControl(Hwinfo_ns::IHWInfo* element);
  // Fills the view from the template; with an assistant, the keys of its key elements too.
  static void FillViewFromTemplate(ITFTView* view, Hwinfo_ns::IHWInfo* viewTemplate,
                                   TKeyCarrierAssistant* assistant);

 private:
  static void ActiveViewAfter(void*, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                              Bo_ns::TQRBPropertyData&, int eventKind);
  Hwinfo_ns::IHWInfo* GetActiveTemplate();
  Hwinfo_ns::IHWInfo* FindAssistedKey(std::uint32_t number);
  // The active template's key element (type 2) of the assisted key.
  Hwinfo_ns::IHWInfo* ElementOfAssistedKey(Hwinfo_ns::IHWInfo* assistedKey);
  TKeyCarrierAssistantPage* FindPage(std::uint32_t pageID);
  ITFTView* ViewOfPage(TKeyCarrierAssistantPage* page);
  Hwinfo_ns::IHWInfo* EncoderElement(std::uint32_t pageID, std::uint8_t encoder,
                                     ITFTView** view);
  // A new own key with the assisted key's "keydata" applied; recorded under the label, or not
  // at all without one.
  IKey* AppendAssistedKey(Hwinfo_ns::IHWInfo* assistedKey, const wchar_t* undoLabel);
  void SetKeyGroup(IKey* key);
  void ApplyPageValue(const wchar_t* listFormat, std::uint32_t pageID,
                      const Bo_ns::TQRBPropertyData& value);
  void RemoveUnitProperty();

  TMPObjectVec pages_;
  std::uint32_t assistantID_ = 0;
  std::int32_t activeViewIndex_ = -1;
  Bo_ns::IQRBProperty* unitProperty_ = nullptr;
};

Bo_ns::IQRBClass* CreateKeyCarrierAssistant(Bo_ns::IBlockObject* parent,
                                            Bo_ns::TQRBClassInfo*& info);

// A new view of the scheme under the lowest view ID that no view has; null when none is free.
ITFTView* AddAssistantView(ITFTScheme* scheme);
// The element ID of a control made from a template element: the control carries it as its ID.
ITFTControl* FindElementControl(ITFTView* view, std::uint32_t elementID);

}  // namespace Mpd_ns
