/*
 * Stands in for a device's fitting processor, so that process blocks and DSPs can be tested with
 * values the test chooses. Blocks and DSPs are created through AddBlock and AddDSP, which put them
 * into the two lists that GetUnassigned and GetDSPs hand out. The other queries answer straight
 * from public fields and maps, which a test may change at any time between calls.
 */
#pragma once
// A scripted fitting processor for the process-block and DSP tests: the fitting constants, the
// plug-in mask and the device's names, formats and mixers as a test sets them, with the two
// lists in which blocks and DSPs live, and the modules the DSPs ask for.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace QrbTest {

class TScriptedFittingProcessor : public Mpd_ns::TMPObject,
                                  public Mpd_ns::IFittingProcessor,
                                  public Mpd_ns::IDSPBlockLookups {
 public:
  // Both lists get this object as their parent. Their initializers stand in the order in which the
  // members are declared, which is the order in which they are built.
  TScriptedFittingProcessor()
      : TMPObject(nullptr, 16, 0, 0),
        unassigned(&Mpd_ns::CLSID_TDSPProcessBlock, this, 0, L"UnassignedProc", 0),
        dsps(&Mpd_ns::CLSID_TDSP, this, 2, L"DSP", 0) {}
  // Cleared here, blocks before DSPs, while the maps, the modules and this class's overrides still
  // work for anything the removal calls back.
  ~TScriptedFittingProcessor() override {
    unassigned.Clear();
    dsps.Clear();
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TScriptedFittingProcessor"; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  // Calculates nothing and reports success, so blocks stay where the test put them.
  bool UpdateFitting(bool) override { return true; }
  // Returns the first module with the number, or null when there is none. Entries are dereferenced
  // unchecked, so the vector must hold no null.
  Mpd_ns::TDSPModule* GetModule(std::uint32_t number) override {
    for (Mpd_ns::TDSPModule* m : modules)
      if (m->GetModuleNumber() == number) return m;
    return nullptr;
  }
  std::uint32_t GetDSPPluginMask() override { return mask; }
  std::uint32_t GetSumBlockType() override { return sumBlock; }
  std::uint32_t GetSumLineType() override { return sumLine; }
  std::int32_t GetMaxSumLines() override { return maxSumLines; }
  std::uint32_t GetOFBlockType() override { return ofBlock; }
  std::uint32_t GetSOFBlockType() override { return sofBlock; }
  std::uint32_t GetTalkbackBlockType() override { return talkbackBlock; }
  std::uint32_t GetOFLineType() override { return ofLine; }
  std::int32_t GetMinOFCount() override { return minOF; }
  std::int32_t GetMinSOFCount() override { return minSOF; }
  std::uint32_t GetSOFLineType() override { return sofLine; }
  std::int32_t GetSOFInputsDivider() override { return sofDivider; }
  std::int32_t GetSumInputsDivider() override { return sumDivider; }
  std::uint32_t GetTalkbackLineType() override { return talkbackLine; }
  std::uint32_t GetCFLineType() override { return cfLine; }
  Mpd_ns::TMPObjectVec* GetDSPs() override { return &dsps; }
  Mpd_ns::TMPObjectVec* GetUnassigned() override { return &unassigned; }

  // An unknown pair returns false and leaves the caller's text as it was.
  bool FindBlockObjectName(TKind kind, std::uint32_t id, std::wstring& name) override {
    auto it = names.find({kind, id});
    if (it == names.end()) return false;
    name = it->second;
    return true;
  }
  // 0 stands for a pair the test has not entered.
  std::uint32_t GetBlockObjectFormat(TKind kind, std::uint32_t id) override {
    auto it = formats.find({kind, id});
    return it == formats.end() ? 0 : it->second;
  }
  bool IsMixerAutomixOn(std::uint32_t mixer) override { return automix.count(mixer) != 0; }
  std::uint32_t GetMixerMultiChannelCount(std::uint32_t mixer) override {
    auto it = multiChannel.find(mixer);
    return it == multiChannel.end() ? 0 : it->second;
  }

  // A new block at the end of the unassigned list with that ID and type.
  Mpd_ns::TDSPProcessBlock* AddBlock(std::uint32_t id, std::uint32_t type) {
    auto* block = new Mpd_ns::TDSPProcessBlock(&unassigned);
    unassigned.InsertElem(static_cast<std::uint32_t>(-1), block, true);
    // The block is already in the list when it gets its ID and type, so whatever these calls look
    // up through the parent is in place.
    block->SetID(id, 0);
    block->SetProcessTypeID(type);
    return block;
  }
  // A new DSP at the end of the DSP list with that ID and capacity.
  Mpd_ns::TDSP* AddDSP(std::uint32_t id, const Mpd_ns::TDSPResource& capacity) {
    auto* dsp = new Mpd_ns::TDSP(&dsps);
    dsps.InsertElem(static_cast<std::uint32_t>(-1), dsp, true);
    dsp->SetID(id, 0);
    // The capacity is set last, once the DSP is listed and has its ID.
    dsp->InitResources(capacity);
    return dsp;
  }

  std::uint32_t mask = 0x04;
  // Types and counts stay 0 until a test sets them.
  std::uint32_t sumBlock = 0, sumLine = 0, ofBlock = 0, sofBlock = 0, talkbackBlock = 0;
  std::uint32_t ofLine = 0, sofLine = 0, talkbackLine = 0, cfLine = 0;
  std::int32_t maxSumLines = 0, minOF = 0, minSOF = 0, sofDivider = 0, sumDivider = 0;
  // Keyed by kind and ID together, so the same ID can have a different name for each kind.
  std::map<std::pair<TKind, std::uint32_t>, std::wstring> names;
  std::map<std::pair<TKind, std::uint32_t>, std::uint32_t> formats;
  std::map<std::uint32_t, bool> automix;
  std::map<std::uint32_t, std::uint32_t> multiChannel;
  // The test keeps the ownership of the modules; they must live as long as they are listed here.
  std::vector<Mpd_ns::TDSPModule*> modules;
  Mpd_ns::TMPObjectVec unassigned;
  Mpd_ns::TMPObjectVec dsps;
};

}  // namespace QrbTest
