#pragma once
// The DSP fitting processor of a device: builds one DSP per chip of the device's DSP modules,
// turns the device's mixing, output functions, level detection, fixed processing, fader-layer
// processing and downmixes into process blocks, places the blocks on the DSPs (splitting blocks
// that are too large) and reports whether it all fits and the load in percent. Class:
// TFittingProcessor, with the plain description of a device's processing it fits (TFitContent).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Mpd_ns {

// What of a device needs DSP processing, read from the device before each pass.
struct TFitContent {
  struct LevelDetect {
    std::uint32_t id = 0;
    std::uint32_t mode = 0;
    std::uint32_t format = 0;
  };
  struct FixedProc {
    std::uint32_t id = 0;
    std::vector<std::uint32_t> types;  // the functions' "Type" in chain order
  };
  struct Downmix {
    std::uint32_t id = 0;
    std::vector<std::uint32_t> functions;
  };
  struct Fader {
    std::uint32_t id = 0;
    std::uint8_t mixer = 0;
    bool hasLayer[4] = {false, false, false, false};
    std::vector<std::uint8_t> plugins[4];
  };
  struct Mixer {
    std::uint32_t id = 0;
    std::wstring name;
    std::uint32_t faders = 0;
    std::uint32_t layersInUse = 0;
    std::vector<std::uint32_t> buses;       // sum-bus indexes in the audio system
    std::vector<std::uint32_t> cleanFeeds;  // clean-feed indexes in the audio system
    std::uint32_t mcBuses = 0;
    std::uint32_t mcFaderChannels = 0;
    bool automix = false;
  };
  struct SuperOutputFct {
    std::uint32_t id = 0;
    std::uint32_t inputs = 0;
  };

  std::vector<LevelDetect> levelDetects;
  std::vector<FixedProc> fixedProcs;
  std::vector<Downmix> downmixes;
  std::vector<Fader> faders;
  std::vector<std::uint32_t> mcFaderChannels;
  std::vector<Mixer> mixers;
  bool talkbackHere = false;
  std::vector<std::uint32_t> talkbackMembers;
  std::vector<std::uint32_t> outputFcts;
  std::vector<SuperOutputFct> superOutputFcts;
  std::uint32_t pgmBuses = 0;
  std::uint32_t cleanFeeds = 0;

  // The fader layers of the whole audio system.
  std::uint32_t CountLayersInUse() const;
};

// The 23 constants of the fitting, in the order the hardware names them.
enum TFitConst {
  FC_SUMBLOCK,
  FC_SUMLINE,
  FC_CFLINE,
  FC_OFBLOCK,
  FC_OFLINE,
  FC_SOFBLOCK,
  FC_SOFLINE,
  FC_TALKBACKBLOCK,
  FC_TALKBACKLINE,
  FC_SUM_INPUTS_DIVIDER,
  FC_MAX_SUM_LINES,
  FC_SOF_INPUTS_DIVIDER,
  FC_MIN_SOF_COUNT,
  FC_MIN_OF_COUNT,
  FC_LEVELDETECT,
  FC_LEVELDETECT_TP,
  FC_LEVELDETECT_VU,
  FC_LOUDNESS,
  FC_STAGEBOXCTRL,
  FC_FIXED_PROC,
  FC_FADER_PROC,
  FC_MC_FADER_PROC,
  FC_DOWNMIX,
  FC_COUNT
};

// The hardware constant of each fitting constant.
extern const wchar_t* const FIT_CONST_NAMES[FC_COUNT];

class TFittingProcessor : public TMPObject, public IFittingProcessor, public IDSPBlockLookups {
 public:
  explicit TFittingProcessor(Bo_ns::IBlockObject* owner);
  ~TFittingProcessor() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TFittingProcessor"; }

  // IFittingProcessor
  Bo_ns::IBlockObject* AsBO() override { return this; }
  // Every call fits anew, whatever force says.
  bool UpdateFitting(bool force) override;
  IMPObject* AsMPO() override { return this; }
  TDSPModule* GetModule(std::uint32_t number) override;
  bool IsFitted() override;
  std::uint32_t GetDSPPluginMask() override { return mask_; }
  std::int32_t CountFunctionInstances(std::uint32_t functionID) override;
  std::int32_t GetTotalTicks() override;
  std::int32_t GetTotalMemory() override;
  double GetLoad() override { return load_; }
  std::uint32_t GetSumBlockType() override { return Const(FC_SUMBLOCK); }
  std::uint32_t GetSumLineType() override { return Const(FC_SUMLINE); }
  std::int32_t GetMaxSumLines() override { return consts_[FC_MAX_SUM_LINES]; }
  std::uint32_t GetOFBlockType() override { return Const(FC_OFBLOCK); }
  std::uint32_t GetSOFBlockType() override { return Const(FC_SOFBLOCK); }
  std::uint32_t GetTalkbackBlockType() override { return Const(FC_TALKBACKBLOCK); }
  std::uint32_t GetOFLineType() override { return Const(FC_OFLINE); }
  std::int32_t GetMinOFCount() override { return consts_[FC_MIN_OF_COUNT]; }
  std::int32_t GetMinSOFCount() override { return consts_[FC_MIN_SOF_COUNT]; }
  std::uint32_t GetSOFLineType() override { return Const(FC_SOFLINE); }
  std::int32_t GetSOFInputsDivider() override { return consts_[FC_SOF_INPUTS_DIVIDER]; }
  std::int32_t GetSumInputsDivider() override { return consts_[FC_SUM_INPUTS_DIVIDER]; }
  std::uint32_t GetTalkbackLineType() override { return Const(FC_TALKBACKLINE); }
  std::uint32_t GetCFLineType() override { return Const(FC_CFLINE); }
  TMPObjectVec* GetDSPs() override { return &dsps_; }
  TMPObjectVec* GetUnassigned() override { return &unassigned_; }
  const std::vector<TDSPModule*>* GetModules() override { return &modules_; }

  // IDSPBlockLookups
  bool FindBlockObjectName(TKind kind, std::uint32_t id, std::wstring& name) override;
  std::uint32_t GetBlockObjectFormat(TKind kind, std::uint32_t id) override;
  bool IsMixerAutomixOn(std::uint32_t mixerID) override;
  std::uint32_t GetMixerMultiChannelCount(std::uint32_t mixerID) override;

  // Writes the DSPs with their blocks; reads nothing.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // After its own block was read; a device that passes over the stored block leaves the
  // processor as new, so that a device read back writes what it wrote.
  void AfterRead(Bo_ns::TBlockFilter*) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  // The fitting's steps, in the order a pass runs them.
  void PrepareDSPs();
  bool BuildProcessBlocks();
  bool PlaceSumBlocks();         // step A
  bool PlaceOutputBlocks();      // step B
  bool PlaceStageboxBlocks();    // step C
  bool PlaceFixedBlocks();       // step D
  double ComputeLoad();

  TDSPProcessBlock* FindLargestUnassigned(std::uint32_t type, int amount);
  TDSPProcessBlock* FindHeaviestFixedBlock(const TDSPResource& capacity);
  TDSP* GetMostFreeDSP();
  TDSP* FindDSPForBlock(TDSPProcessBlock* block, const std::uint32_t* preferred, std::size_t n);
  double RateDSPForBlock(TDSP* dsp, TDSPProcessBlock* block);

  std::int32_t GetConstValue(TFitConst which) const { return consts_[which]; }
  std::uint32_t GetPlacementOrder() const { return order_; }
  void SetPlacementOrder(std::uint32_t order) { order_ = order & 1; }
  bool HasRun() const { return ran_; }
  const TFitContent& GetContent() const { return content_; }

 protected:
  // What the device holds that needs processing; the device's lists by default.
  virtual void GatherContent(TFitContent& content);
  // The device's DSP modules in the device's order.
  virtual void GatherModules(std::vector<TDSPModule*>& modules);
  // A hardware constant with the module's unit as context (the processor itself for null).
  virtual std::int32_t ReadConst(const wchar_t* name, TDSPModule* module);
  // 4 when every unit of the device fitted.
  virtual std::int32_t RunHardwareFitting();
  virtual bool IsNetDevice();
  // The FunctionIDs that the database lists for a plug-in group.
  virtual std::vector<std::uint32_t> ListPluginGroup(const std::wstring& group);

 private:
  std::uint32_t Const(TFitConst which) const { return static_cast<std::uint32_t>(consts_[which]); }
  bool RunPass();
  TDSPProcessBlock* NewBlock(std::uint32_t id, std::uint32_t type);
  TDSP* DSPAt(std::uint32_t index);
  TDSPProcessBlock* UnassignedAt(std::uint32_t index);
  const TFitContent::Mixer* FindMixer(std::uint32_t id) const;

  TFitContent content_;
  std::vector<TDSPModule*> modules_;
  std::set<std::uint32_t> fixedMacroTypes_;
  TMPObjectVec dsps_;
  TMPObjectVec unassigned_;
  std::int32_t consts_[FC_COUNT] = {};
  std::int32_t moduleCount_ = 0;
  std::uint32_t mask_ = 0;
  std::uint32_t order_ = 0;
  double load_ = 0.0;
  bool ran_ = false;
  bool fitted_ = false;
  bool blockRead_ = false;
};

Bo_ns::IQRBClass* CreateFittingProcessor(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
