#pragma once
// Model objects the program does not have, as the filters, converters and type-definition functions
// see them: a key, a TFT control and view, a sum bus, a fader channel, wizard data and a
// talkback system, each a plain model object with the interface and a few settable answers.
#include <map>
#include <string>

#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"

namespace QrbTest {

using namespace Mpd_ns;

class TFakeKey : public TMPObject, public IKey {
 public:
  TFakeKey(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeKey"; }
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
  Hwinfo_ns::IQRBConfigurableControl* AsConfigurableControl() override { return nullptr; }
  IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return nullptr; }
  std::uint32_t GetKeyNumber() override { return GetID(); }
  bool HasFunctionClass(const std::wstring&) override { return false; }
  std::uint16_t GetFunctionID() override { return function; }
  bool IsFunctionAllowed(std::uint32_t) override { return true; }
  std::wstring GetText() override { return GetName(); }
  std::uint32_t GetKeyType() override { return keyType; }
  std::uint32_t GetKeyMode() override { return 0; }
  std::wstring GetKeyTypeName() override { return std::wstring(); }
  IKeyCarrier* GetCarrier() override { return nullptr; }
  std::uint32_t GetColorIndex(std::uint32_t) override { return 0; }
  bool SwapColor(std::uint32_t, std::uint32_t&, bool&) override { return false; }
  bool GetLogicSourceID(std::uint32_t, ILogicID*) override { return false; }
  bool SwapLogicSource(std::uint32_t, ILogicID*) override { return false; }
  std::uint32_t GetAuthGroups() override { return 0; }
  std::uint32_t GetColorCount() override { return 0; }
  bool SetLogicSource(std::uint32_t, ILogicID*) override { return false; }
  bool HasDisplay() override { return false; }
  bool IsTFTSoftKey() override { return keyType == 8; }
  bool GetLogicSourceValue(std::uint32_t, ILogicID*) override { return false; }
  std::uint32_t GetLabelCount() override { return 0; }
  bool SetFunction(std::uint32_t value) override {
    function = static_cast<std::uint16_t>(value);
    return true;
  }
  bool AddColor() override { return false; }
  bool DeleteColor(std::uint32_t) override { return false; }
  bool AddLabel() override { return false; }
  bool DeleteLabel(std::uint32_t) override { return false; }
  bool SwapColors(std::uint32_t, std::int32_t) override { return false; }
  bool SwapLabels(std::uint32_t, std::int32_t) override { return false; }
  void SetDefaultLabel(const std::wstring&) override {}
  std::wstring GetFunctionText() override { return std::wstring(); }
  bool LinkKeyFunctionList() override { return true; }
  void UnlinkKeyFunctionList() override {}
  std::uint32_t GetLinkedFunctionCount() override { return 0xFFFF; }
  std::uint32_t GetConfigLockState() override { return 0; }
  Bo_ns::IQRBClass* GetKeyTypeDef() override { return nullptr; }
  std::uint32_t GetColorRGB(std::uint32_t) override { return 0xFFDDDDDD; }
  std::uint8_t GetCarrierType() override { return carrierKind; }
  std::wstring GetColorListName() override { return colorList; }
  bool AllowsUserdefColors() override { return userColors; }
  std::uint16_t function = 0;
  // The key type (the part's "QRB_HW_KEYTYPE"; 8 a TFT soft key, 11 a virtual key).
  std::uint32_t keyType = 0;
  std::uint8_t carrierKind = 0;
  std::wstring colorList;
  bool userColors = false;
};

class TFakeTFTView : public TMPObject, public ITFTView {
 public:
  TFakeTFTView(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeTFTView"; }
  std::uint8_t GetViewType() override { return containerType; }
  Bo_ns::IItemIDProvider* GetItemIDProvider() override { return provider; }
  Bo_ns::IBlockObject* GetFirstContainerType() override { return firstType; }
  IMPObject* GetContainerTypeObject() override { return typeObject; }
  bool IsAssistantView() override { return assistantView; }
  std::uint8_t GetViewTypeIntention() override { return intention; }
  std::wstring GetViewName() override { return GetName(); }
  bool GetKeyListNumber(IKey* key, std::uint32_t& number) override {
    auto it = keyNumbers.find(key);
    if (it == keyNumbers.end()) return false;
    number = it->second;
    return true;
  }
  IKeyCarrier* GetLinkedCarrier(IKey*) override { return linkedCarrier; }
  void Refresh() override { ++refreshes; }
  std::uint8_t intention = 0;
  std::map<IKey*, std::uint32_t> keyNumbers;
  IKeyCarrier* linkedCarrier = nullptr;
  int refreshes = 0;
  std::uint8_t containerType = 255;
  Bo_ns::IItemIDProvider* provider = nullptr;
  Bo_ns::IBlockObject* firstType = nullptr;
  IMPObject* typeObject = nullptr;
  bool assistantView = false;
};

class TFakeTFTControl : public TMPObject, public ITFTControl {
 public:
  TFakeTFTControl(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeTFTControl"; }
  std::uint32_t GetControlType() override { return controlType; }
  ITFTView* GetView() override { return view; }
  IKeyCarrier* GetKeyCarrier() override { return carrier; }
  std::uint32_t controlType = 0;
  IKeyCarrier* carrier = nullptr;
  ITFTView* view = nullptr;
};

class TFakeSumBus : public TMPObject, public ISumBus {
 public:
  TFakeSumBus(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeSumBus"; }
  IMPObject* AsMPO() override { return this; }
  IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return nullptr; }
  ISignalProvidingObject* AsSignalProvider() override { return nullptr; }
  std::wstring GetSourceLabel() override { return std::wstring(); }
  std::int32_t GetBusType() override { return busType; }
  bool SetBusType(std::int32_t) override { return false; }
  std::int32_t GetMaxBuses() override { return 0; }
  std::uint32_t GetBusFormat() override { return 0; }
  bool SetBusFormat(std::uint32_t) override { return false; }
  bool UsesChannelAsCleanFeed(Bo_ns::IBlockObject*) override { return false; }
  std::uint8_t busType = 0;
};

class TFakeWizard : public TMPObject, public IWizardData {
 public:
  TFakeWizard(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeWizard"; }
  std::uint8_t GetWizMode() override { return mode; }
  void AssignLogo(IBaseDevice*, std::uint32_t) override {}
  std::uint32_t GetMultiIOModuleCount() override {
    return static_cast<std::uint32_t>(parts.size());
  }
  bool GetMultiIOModulePart(std::uint32_t n, std::uint32_t& part) override {
    auto it = parts.find(n);
    if (it == parts.end()) return false;
    part = it->second;
    return true;
  }
  bool AcceptsPart(std::uint32_t) override { return false; }
  ITFTView* GetView() override { return nullptr; }
  std::uint8_t mode = 0;
  std::map<std::uint32_t, std::uint32_t> parts;
};

class TFakeTalkback : public TMPObject, public ITalkbackSystem {
 public:
  TFakeTalkback(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeTalkback"; }
  void RefreshMatrixDevice() override {}
  IMPObject* AsMPO() override { return this; }
  IBaseDevice* GetMatrixDevice() override { return nullptr; }
  ITalkbackMatrix* GetMatrix() override { return nullptr; }
  std::uint32_t GetKeyColorCount() override { return 0; }
  std::uint8_t GetKeyColor(std::uint32_t) override { return 0; }
  std::int32_t GetMaxMembers() override { return 0; }
  void SetKeyColor(std::uint32_t, std::uint8_t) override {}
  IMPObject* GetKeyColors() override { return nullptr; }
  std::uint32_t ImportMembers(ITalkbackSystem*, std::wstring&) override { return 0; }
  void Reinit() override {}
};

}  // namespace QrbTest
