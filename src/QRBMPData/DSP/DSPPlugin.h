#pragma once
// The DSP plug-in instance of the project model: the stored plug-in made registrable and
// editable, reached through IDSPPlugin; and the owning vector of such plug-ins (a downmix keeps
// its plug-ins in one).
#include <cstdint>
#include <string>

#include "QRBDSPData/BaseDSPPlugin.h"
#include "QRBData/EditObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
// The vector over IDSPPlugin is instantiated with the model's containers.
#include "QRBMPData/Project/MPDataTImplInst.h"

namespace Mpd_ns {

// {05C1BE61-77C8-49D3-8524-950C3182B956}
inline constexpr Bo_ns::TQRBClassID CLSID_TDSPPlugin = Bo_ns::MakeClassID(
    0x05C1BE61, 0x77C8, 0x49D3, {0x85, 0x24, 0x95, 0x0C, 0x31, 0x82, 0xB9, 0x56});

class TDSPPlugin : public Bo_ns::IQRBClass,
                   public Qrbdspinfo_ns::TBaseDSPPlugin,
                   public Bo_ns::TQRBEditObject,
                   public IDSPPlugin {
 public:
  // A plug-in's unique name is "DSPPLUGIN" and its ID in decimal.
  explicit TDSPPlugin(Bo_ns::IBlockObject* owner);
  ~TDSPPlugin() override = default;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDSPPlugin"; }

  // The class part: a plug-in has no caption of its own.
  virtual std::wstring GetCaption() { return std::wstring(); }
  virtual bool SetCaption(const std::wstring&) { return false; }
  virtual void CaptionHook() {}

  // IQRBEditObject
  std::wstring GetName() override { return GetCaption(); }
  bool SetLabel(const std::wstring& label) override { return SetCaption(label); }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

  // IDSPPlugin: the stored plug-in's operations.
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::IQRBEditObject* AsEO() override { return this; }
  Bo_ns::IQRBClass* AsCO() override { return this; }
  bool InitPlugin(std::uint16_t pluginID, std::uint8_t instance) override {
    return TBaseDSPPlugin::InitPlugin(pluginID, instance);
  }
  unsigned GetPluginID() override { return TBaseDSPPlugin::GetPluginID(); }
  std::wstring GetParamsText() override { return TBaseDSPPlugin::GetParamsText(); }
  bool GetParamInfo(std::int32_t index, Qrbdspinfo_ns::TDSPParamInfo& info) override {
    return TBaseDSPPlugin::GetParamInfo(index, info);
  }
  bool SetParm(std::int32_t index, std::int32_t value, bool allWords) override {
    return TBaseDSPPlugin::SetParm(index, value, allWords);
  }
  const unsigned int& GetParamLong(std::uint32_t index) override {
    return TBaseDSPPlugin::GetParamLong(index);
  }
  bool SetParamLong(std::uint32_t index, std::uint32_t value) override {
    return TBaseDSPPlugin::SetParamLong(index, value);
  }
  std::int32_t GetParm(std::int32_t index) override { return TBaseDSPPlugin::GetParm(index); }
  const Qrbdspinfo_ns::TDSPPluginInfo* GetPluginInfo() override {
    return TBaseDSPPlugin::GetPluginInfo();
  }
};

// The broker's create function: the plug-in under the parent's block object.
Bo_ns::IQRBClass* CreateDSPPlugin(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

class TDSPPluginVec : public Bo_ns::TBaseObjectVector<IDSPPlugin> {
 public:
  TDSPPluginVec(const Bo_ns::TQRBClassID* elemClassID, Bo_ns::IBlockObject* parent,
                std::uint32_t id, const wchar_t* elemName, std::uint16_t options)
      : TBaseObjectVector<IDSPPlugin>(elemClassID, parent, id, elemName, options) {}
};

}  // namespace Mpd_ns
