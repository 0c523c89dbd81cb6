#pragma once
// The DSP fitting processor of a device, as the device model, the DSPs and the process blocks use
// it: the fitting itself, its constants, its lists and the DSP modules it found. Until a device
// has a real processor, the constants are 0, the lists empty and nothing is fitted.
#include <cstdint>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {

class IMPObject;
class TDSPModule;
class TMPObjectVec;

class IFittingProcessor {
 public:
  virtual ~IFittingProcessor() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // Places the mixers' processing on the DSPs; false when it does not fit.
  virtual bool UpdateFitting(bool force) = 0;

  virtual IMPObject* AsMPO() { return nullptr; }
  // The first module whose GetModuleNumber equals number, or null.
  virtual TDSPModule* GetModule(std::uint32_t /*number*/) { return nullptr; }
  virtual bool IsFitted() { return false; }
  // The device's "RESOURCE.DSP_PLUGIN_MASK": the DSP mask of every cost-table look-up.
  virtual std::uint32_t GetDSPPluginMask() { return 0; }
  virtual std::int32_t CountFunctionInstances(std::uint32_t /*functionID*/) { return 0; }
  virtual std::int32_t GetTotalTicks() { return 0; }
  virtual std::int32_t GetTotalMemory() { return 0; }
  virtual double GetLoad() { return 0.0; }
  // The fitting constants of the device's hardware.
  virtual std::uint32_t GetSumBlockType() { return 0; }
  virtual std::uint32_t GetSumLineType() { return 0; }
  virtual std::int32_t GetMaxSumLines() { return 0; }
  virtual std::uint32_t GetOFBlockType() { return 0; }
  virtual std::uint32_t GetSOFBlockType() { return 0; }
  virtual std::uint32_t GetTalkbackBlockType() { return 0; }
  virtual std::uint32_t GetOFLineType() { return 0; }
  virtual std::int32_t GetMinOFCount() { return 0; }
  virtual std::int32_t GetMinSOFCount() { return 0; }
  virtual std::uint32_t GetSOFLineType() { return 0; }
  virtual std::int32_t GetSOFInputsDivider() { return 0; }
  virtual std::int32_t GetSumInputsDivider() { return 0; }
  virtual std::uint32_t GetTalkbackLineType() { return 0; }
  virtual std::uint32_t GetCFLineType() { return 0; }
  virtual TMPObjectVec* GetDSPs() { return nullptr; }
  virtual TMPObjectVec* GetUnassigned() { return nullptr; }
  virtual const std::vector<TDSPModule*>* GetModules() { return nullptr; }
};

// What the process blocks look up in their device by a block's ID: names for the fitting
// report, the multichannel format of buses, clean feeds and level detects, and the mixers'
// automix switch. A fitting processor that knows its device implements it beside
// IFittingProcessor; without it the blocks fall back on the device's virtual mixers and on the
// report's "(unknown ...)" texts.
class IDSPBlockLookups {
 public:
  enum TKind {
    MIXER,
    FIXED_PROCESSING,
    LEVEL_DETECT,
    SUM_BUS,
    CLEAN_FEED,
    OUTPUT_FUNCTION,
    SUPER_OUTPUT_FUNCTION,
    TALKBACK_MEMBER,
    DOWNMIX
  };
  virtual ~IDSPBlockLookups() = default;
  // False when the device has no such object.
  virtual bool FindBlockObjectName(TKind kind, std::uint32_t id, std::wstring& name) = 0;
  // The bus format of a sum bus, clean feed or level detect (2 multichannel); 0 when none.
  virtual std::uint32_t GetBlockObjectFormat(TKind kind, std::uint32_t id) = 0;
  // Whether the mixer with that ID has "AutoMixOn" set.
  virtual bool IsMixerAutomixOn(std::uint32_t mixerID) = 0;
  // The number of multichannel fader channels of the mixer; 0 when there is none.
  virtual std::uint32_t GetMixerMultiChannelCount(std::uint32_t mixerID) = 0;
};

}  // namespace Mpd_ns
