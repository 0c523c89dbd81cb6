#pragma once
// The interface through which the model reaches a DSP plug-in instance: its set-up with plug-in
// ID and instance number, its parameter words and single parameters, and their texts.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IQRBClass;
class IQRBEditObject;
}  // namespace Bo_ns

namespace Qrbdspinfo_ns {
struct TDSPParamInfo;
struct TDSPPluginInfo;
}  // namespace Qrbdspinfo_ns

namespace Mpd_ns {

class IDSPPlugin {
 public:
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual Bo_ns::IQRBEditObject* AsEO() = 0;
  virtual Bo_ns::IQRBClass* AsCO() = 0;
  virtual bool InitPlugin(std::uint16_t pluginID, std::uint8_t instance) = 0;
  virtual unsigned GetPluginID() = 0;
  virtual std::wstring GetParamsText() = 0;
  virtual bool GetParamInfo(std::int32_t index, Qrbdspinfo_ns::TDSPParamInfo& info) = 0;
  virtual bool SetParm(std::int32_t index, std::int32_t value, bool allWords) = 0;
  virtual const unsigned int& GetParamLong(std::uint32_t index) = 0;
  virtual bool SetParamLong(std::uint32_t index, std::uint32_t value) = 0;
  virtual std::int32_t GetParm(std::int32_t index) = 0;
  virtual const Qrbdspinfo_ns::TDSPPluginInfo* GetPluginInfo() = 0;

 protected:
  ~IDSPPlugin() = default;
};

// An EQ quality of the old scale in the present one (fixed processing, FixedProc.cpp).
std::uint32_t UpgradeEQQuality(std::uint32_t oldQuality);

// The DSP subsystem's conversion of an old parameter value of a function, for files older than
// 9.0.4.0: an EQ's quality (function 10, parameter 3) moves to the present scale; every other
// value stays as it is.
class IDSPParamConversion {
 public:
  virtual ~IDSPParamConversion() = default;
  virtual std::int32_t ConvertOldParam(std::uint32_t functionID, std::int32_t index,
                                       std::int32_t value) {
    if (functionID == 10 && index == 3)
      return static_cast<std::int32_t>(UpgradeEQQuality(static_cast<std::uint32_t>(value)));
    return value;
  }
};

inline IDSPParamConversion*& InstalledDSPParamConversion() {
  static IDSPParamConversion* installed = nullptr;
  return installed;
}

// Null removes the installed conversion.
inline void InstallDSPParamConversion(IDSPParamConversion* conversion) {
  InstalledDSPParamConversion() = conversion;
}

inline IDSPParamConversion& GetDSPParamConversion() {
  static IDSPParamConversion none;
  IDSPParamConversion* installed = InstalledDSPParamConversion();
  return installed ? *installed : none;
}

}  // namespace Mpd_ns
