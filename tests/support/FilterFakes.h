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
  std::uint16_t GetFunctionCode() override { return function; }
  std::uint8_t GetHWKeyType() override { return hwKeyType; }
  std::uint8_t GetCarrierKind() override { return carrierKind; }
  std::uint8_t GetKeyKind() override { return keyKind; }
  std::wstring GetColorListName() override { return colorList; }
  bool AllowsUserdefColors() override { return userColors; }
  std::uint16_t function = 0;
  std::uint8_t hwKeyType = 0;
  std::uint8_t carrierKind = 0;
  std::uint8_t keyKind = 0;
  std::wstring colorList;
  bool userColors = false;
};

class TFakeTFTView : public TMPObject, public ITFTView {
 public:
  TFakeTFTView(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeTFTView"; }
  std::uint8_t GetContainerType() override { return containerType; }
  Bo_ns::IItemIDProvider* GetItemIDProvider() override { return provider; }
  Bo_ns::IBlockObject* GetFirstContainerType() override { return firstType; }
  IMPObject* GetContainerTypeObject() override { return typeObject; }
  bool IsAssistantView() override { return assistantView; }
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
  std::uint32_t controlType = 0;
  ITFTView* view = nullptr;
};

class TFakeSumBus : public TMPObject, public ISumBus {
 public:
  TFakeSumBus(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeSumBus"; }
  std::uint8_t GetBusType() override { return busType; }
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
};

}  // namespace QrbTest
