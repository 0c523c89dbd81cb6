#pragma once
// One key of the project. Its editable properties come from the database's class of its key
// function ("FunctionID" chooses the class); ten fixed ones are the key's own, nine of them
// computed for the class definitions' expressions. The key owns one logic signal over the keys
// block of the carrier that holds it.
#include <cstdint>
#include <memory>
#include <string>

#include "HWDB/XMLParser/Store/HWConfigControlIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Hwinfo_ns {
class IHWKey;
}

namespace Mpd_ns {

class ITFTControl;
class TLogicProviderID;

extern const Bo_ns::TQRBClassID CLSID_TKey;

// The version below which a read key runs its "PFaderSel" repair and its automix binding.
constexpr std::uint32_t KEY_AFTER_LOAD_VERSION = 0x9630000;
// At most this many colour and label entries.
constexpr std::uint32_t KEY_MAX_COLORS = 5;
constexpr std::uint32_t KEY_MAX_LABELS = 10;
// The entry groups of a key-function class: colours, labels, logic sources.
constexpr std::uint32_t KEY_GROUP_COLORS = 3;
constexpr std::uint32_t KEY_GROUP_LABELS = 5;
constexpr std::uint32_t KEY_GROUP_LOGICS = 7;
// A colour entry is one byte, laid out as a colour reference's: the palette index below the
// flash flag.
constexpr std::uint32_t KEY_COLOR_INDEX_MASK = 0x7F;
constexpr std::uint32_t KEY_COLOR_FLASH = 0x80;

class TKey : public TMPXMLObject,
             public Hwinfo_ns::IQRBConfigurableControl,
             public IKey,
             public IVirtualMixerVirtualChild,
             public ILogicIDProviding,
             public TALProcTarget {
 public:
  explicit TKey(Bo_ns::IBlockObject* parent);
  ~TKey() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TKey"; }

  // IKey
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  Hwinfo_ns::IQRBConfigurableControl* AsConfigurableControl() override { return this; }
  IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return this; }
  std::uint32_t GetKeyNumber() override;
  bool HasFunctionClass(const std::wstring& name) override;
  std::uint16_t GetFunctionID() override;
  bool IsFunctionAllowed(std::uint32_t function) override;
  std::wstring GetText() override { return GetName(); }
  std::uint32_t GetKeyType() override;
  std::uint32_t GetKeyMode() override;
  std::wstring GetKeyTypeName() override;
  IKeyCarrier* GetCarrier() override;
  std::uint32_t GetColorIndex(std::uint32_t index) override;
  bool SwapColor(std::uint32_t index, std::uint32_t& paletteIndex, bool& flash) override;
  bool GetColorFlash(std::uint32_t index);
  bool GetLogicSourceID(std::uint32_t index, ILogicID* out) override;
  bool SwapLogicSource(std::uint32_t index, ILogicID* id) override;
  std::uint32_t GetAuthGroups() override;
  std::uint32_t GetColorCount() override;
  bool SetLogicSource(std::uint32_t index, ILogicID* id) override;
  bool HasDisplay() override;
  bool IsTFTSoftKey() override { return GetKeyType() == 8; }
  bool GetLogicSourceValue(std::uint32_t index, ILogicID* out) override;
  std::uint32_t GetLabelCount() override;
  bool SetFunction(std::uint32_t function) override;
  // SetFunction past the lock on the function: the part's own function, which the lock that keeps
  // a user's edit off the key lets the part put back.
  bool SetPartFunction(std::uint32_t function);
  bool AddColor() override;
  bool DeleteColor(std::uint32_t index) override;
  bool AddLabel() override;
  bool DeleteLabel(std::uint32_t index) override;
  bool SwapColors(std::uint32_t index, std::int32_t distance) override;
  bool SwapLabels(std::uint32_t index, std::int32_t distance) override;
  void SetDefaultLabel(const std::wstring& text) override;
  std::wstring GetFunctionText() override;
  bool LinkKeyFunctionList() override;
  void UnlinkKeyFunctionList() override;
  std::uint32_t GetLinkedFunctionCount() override;
  std::uint32_t GetConfigLockState() override;
  Bo_ns::IQRBClass* GetKeyTypeDef() override;
  std::uint32_t GetColorRGB(std::uint32_t index) override;
  std::uint8_t GetCarrierType() override;
  std::wstring GetColorListName() override { return std::wstring(); }
  bool AllowsUserdefColors() override { return GetPropertyUInt8(L"AllowUserdefColors") != 0; }

  // IQRBConfigurableControl
  void SetConfigObject(IHWConfigControlAction* action) override { configObject_ = action; }
  void ReleaseConfigObject() override;
  void GetConfigValue() override;
  void SetConfigValue(Bo_ns::TObjectsList* list) override;
  Platform::PublishedComponent* GetControlObject() override { return nullptr; }
  void SetActionLinkName(const std::wstring& name) override { actionLinkName_ = name; }
  std::wstring GetActionLinkName() override { return actionLinkName_; }
  void SetActionProperty(const std::wstring& name) override { actionProperty_ = name; }
  std::wstring GetActionProperty() override { return actionProperty_; }
  std::int32_t GetValue() override { return 0; }
  void SetValue(std::int32_t) override {}

  // IVirtualMixerVirtualChild: a key's mixer is its carrier's.
  std::uint8_t GetMixerNumber() override;
  bool SetMixerNumber(std::uint8_t) override { return false; }
  IVirtualMixer* GetVirtualMixer() override;

  // ILogicIDProviding: the key's own signal, offered when its carrier's logic kind is 1 or 3.
  std::uint32_t GetLogicProviderCount(std::uint8_t selector) override;
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t selector) override;

  // Recomputes the cached key type, sets the logic address for the number and writes the key
  // type's "DefaultFont" into "FontOptions".
  virtual void SetupFromKeyType(std::uint32_t number);
  // Modes 1 and 3 place the signal at the owner carrier's offset plus the number; other modes
  // leave it unplaced. Logic IDs of the old address are cleared.
  virtual void SetLogicAddress(std::uint32_t number);
  // The carrier that holds the key directly, following neither default units nor linked views.
  virtual IKeyCarrier* GetOwnerCarrier();
  virtual void RemoveKeyLogicIDs();

  // Model base
  std::wstring GetTypeName() override;
  std::wstring GetDefaultName() override;
  std::wstring GetName() override;
  std::wstring GetDescription(int flags) override;
  std::wstring GetDescriptionText() override;
  // With the path: the device's and the carrier's description texts before the key's own.
  std::wstring GetDescriptionText(bool withPath);
  std::wstring GetXMLClassName() override { return L"FunctionID"; }
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  void XMLPropertyChanged(Bo_ns::IQRBProperty* property, const Bo_ns::TQRBPropertyData& oldValue,
                          const Bo_ns::TQRBPropertyData& newValue) override;
  bool RunScript(Bo_ns::IQRBProperty* property, int eventKind, const std::wstring& script,
                 const Bo_ns::TQRBPropertyData& oldValue,
                 const Bo_ns::TQRBPropertyData& newValue) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  // Chooses the class that "FunctionID" names before the set is built again.
  void Reload() override;

  // The stored "Label" of the key's function class, which SetLabel, the key's name and the
  // button that carries the key read and write; the object's own label without one.
  Bo_ns::TBVarString2* GetLabel() override;
  // The key's label text ("Label", else the object's own label).
  std::wstring GetLabelText();
  ILogicProviderID* GetKeyProviderID();
  // Keys sort by number.
  static bool Less(IKey* a, IKey* b);
  // The key initialisation and the automix binding, as the function change runs them.
  void InitKey();
  void BindAutomixGroup();

 private:
  // The unit that defines the key: the parent vector's owner as unit, or the unit of a unit
  // carrier.
  IIOUnit* GetKeyUnit();
  ITFTControl* GetParentControl();
  void RefreshView();
  IKeyCarrierImpl* GetOwnerImpl();
  Hwinfo_ns::IHWKey* GetKeyDefinition();
  std::uint32_t ReadKeyDefinition(const wchar_t* name);
  std::uint32_t ComputeKeyType();
  bool IsIndependentOnUnit();
  Bo_ns::IQRBClass* GetFunctionItem(std::uint32_t function);
  // A static value of the function's item ("DEFAULTLABEL", "RAWSTRING", "FCTCHANGESCRIPT").
  std::wstring GetFunctionValue(std::uint32_t function, const wchar_t* name);
  void ChooseClass();
  void RebuildProperties();
  void SetLabelText(const std::wstring& text);
  std::wstring EntryName(std::uint32_t group, std::uint32_t index);
  bool SwapEntries(std::uint32_t group, std::uint32_t a, std::uint32_t b);
  void ClearEntry(std::uint32_t group, std::uint32_t index);
  bool AddEntry(std::uint32_t group, std::uint32_t index);
  void RemoveEntry(std::uint32_t group, std::uint32_t index);
  void TrimEntries();
  bool MoveEntries(std::uint32_t group, std::uint32_t from, std::uint32_t count);
  std::uint32_t CountOf(const wchar_t* name);
  void RegisterAfterLoad(bool add);
  static void FixPFaderSelProc(TALProcTarget* target);
  static void BindAutomixProc(TALProcTarget* target);

  std::wstring actionLinkName_;
  std::wstring actionProperty_;
  IHWConfigControlAction* configObject_ = nullptr;
  Bo_ns::TObjectsList allowed_;
  std::unique_ptr<TLogicProviderID> keyProviderID_;
  std::uint32_t keyType_ = 0;
  std::uint16_t noBase_ = 0;
  bool afterLoadRegistered_ = false;
  bool inProjectList_ = false;
  // "INITKEY" ran: the key initialisation follows the class change.
  bool initPending_ = false;
};

Bo_ns::IQRBClass* CreateKey(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
