#pragma once
// A DSP process block: one piece of DSP processing of one process type (a function of the DSP
// cost table) for one thing of the project, named by its block ID, with its sub-processes (lines,
// default processes, added processes). It knows what it costs, whether something more still fits
// it, how to split itself by moving lines, and the text the fitting report names it by. Blocks
// are rebuilt on every fitting and never read back. Classes: IDSPProcessBlock, TDSPProcessBlock,
// TTempSubProcClassMgr.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/IOUnit/DSPModule.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {

class IFittingProcessor;
class IDSPBlockLookups;

// {20C29230-BBCE-4198-AADD-33C35133C34D}
inline constexpr Bo_ns::TQRBClassID CLSID_TDSPProcessBlock = Bo_ns::MakeClassID(
    0x20C29230, 0xBBCE, 0x4198, {0xAA, 0xDD, 0x33, 0xC3, 0x51, 0x33, 0xC3, 0x4D});

// 0 every sub-process, 1 lines and default processes, 2 processes added on top.
using TDSPSubProcClass = std::int32_t;
constexpr TDSPSubProcClass DSP_SUBPROC_ANY = 0;
constexpr TDSPSubProcClass DSP_SUBPROC_STANDARD = 1;
constexpr TDSPSubProcClass DSP_SUBPROC_ADDITIONAL = 2;
using TMessageIDSet = std::set<std::uint32_t>;
using TSubProcClassMap = std::map<TDSPSubProcClass, TMessageIDSet>;

// The block ID of a line that only pads its block.
constexpr std::uint32_t DSP_FILLER_ID = 0xFFFF;

class IDSP;

class IDSPProcessBlock {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual std::int32_t CountSubProcs(TDSPSubProcClass cls) = 0;
  virtual IDSPProcessBlock* GetSubProc(std::int32_t index, TDSPSubProcClass cls) = 0;
  virtual IDSPProcessBlock* FindSubProc(std::uint32_t id, std::uint32_t type) = 0;
  virtual IDSPProcessBlock* SplitForDSP(IDSP* dsp) = 0;
  virtual bool CanAddSubProc(std::uint32_t type) = 0;
  virtual bool CanTakeBlock(IDSPProcessBlock* block) = 0;
  virtual TDSPResource GetCapacity() = 0;
  virtual TDSPResource GetResources() = 0;
  virtual TDSPResource GetResourcesCounted(TMessageIDSet& counted) = 0;
  virtual void SetFitIndex(std::int32_t index) = 0;
  virtual std::int32_t GetFitIndex() = 0;
  virtual void SetProcessTypeID(std::uint32_t type) = 0;
  virtual void SetProcessTypeByName(const std::wstring& name) = 0;
  virtual IDSPProcessBlock* Split(std::int32_t amount, std::int32_t target,
                                  std::int32_t current) = 0;
  virtual IDSPProcessBlock* AddLine(std::uint16_t id, std::uint32_t type, std::uint32_t mfact,
                                    std::int32_t index, TDSPSubProcClass cls) = 0;
  virtual std::int32_t CountFillers() = 0;
  virtual std::uint32_t GetProcessTypeID() = 0;
  virtual void Dump(std::vector<std::wstring>& list, std::int32_t indent) = 0;
  virtual const Dspfunctions_ns::TDSPFunction& GetFunction() = 0;
  virtual IDSPProcessBlock* AddSubProc(std::uint32_t type, TDSPSubProcClass cls) = 0;
  virtual IDSPProcessBlock* AddSubProcByName(const std::wstring& name, TDSPSubProcClass cls) = 0;
  virtual void SetMFact(std::uint32_t n) = 0;
  virtual std::uint32_t PadLines(std::uint32_t lineType, std::uint32_t fillerMFact) = 0;
  virtual std::int32_t CollectFunctionIDs(Bo_ns::TObjectsList* list) = 0;
  virtual TDSPResource GetFree() = 0;
  virtual TDSPResource GetFreeCounted(TMessageIDSet& counted) = 0;
  virtual double GetFitFigure() = 0;
  virtual void SetFitFigure(double figure) = 0;
  virtual std::int32_t CountByType(std::uint32_t type) = 0;
  virtual TDSPResource GetFreeWith(IDSPProcessBlock* block) = 0;
  virtual double GetSimilarity(IDSPProcessBlock* block) = 0;
  virtual std::wstring GetDescription() = 0;
  virtual void SetMultiChannel(std::uint32_t busCount, std::uint32_t faderChannelCount) = 0;
  virtual std::wstring GetSubProcClassText(IDSPProcessBlock* sub) = 0;

 protected:
  ~IDSPProcessBlock() = default;
};

class TDSPProcessBlock : public TMPObject, public IDSPProcessBlock {
 public:
  explicit TDSPProcessBlock(Bo_ns::IBlockObject* owner);
  TDSPProcessBlock(Bo_ns::IBlockObject* owner, std::uint32_t type);
  ~TDSPProcessBlock() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDSPProcessBlock"; }
  // Writes the fitting result; reads nothing.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  using TMPObject::GetDescription;

  // IDSPProcessBlock
  IMPObject* AsMPO() override { return this; }
  std::int32_t CountSubProcs(TDSPSubProcClass cls) override;
  IDSPProcessBlock* GetSubProc(std::int32_t index, TDSPSubProcClass cls) override;
  IDSPProcessBlock* FindSubProc(std::uint32_t id, std::uint32_t type) override;
  IDSPProcessBlock* SplitForDSP(IDSP* dsp) override;
  bool CanAddSubProc(std::uint32_t type) override;
  bool CanTakeBlock(IDSPProcessBlock* block) override;
  TDSPResource GetCapacity() override { return capacity_; }
  TDSPResource GetResources() override;
  TDSPResource GetResourcesCounted(TMessageIDSet& counted) override;
  void SetFitIndex(std::int32_t index) override { fitIndex_ = index; }
  std::int32_t GetFitIndex() override { return fitIndex_; }
  void SetProcessTypeID(std::uint32_t type) override;
  void SetProcessTypeByName(const std::wstring& name) override;
  IDSPProcessBlock* Split(std::int32_t amount, std::int32_t target,
                          std::int32_t current) override;
  IDSPProcessBlock* AddLine(std::uint16_t id, std::uint32_t type, std::uint32_t mfact,
                            std::int32_t index, TDSPSubProcClass cls) override;
  std::int32_t CountFillers() override;
  std::uint32_t GetProcessTypeID() override { return processType_; }
  void Dump(std::vector<std::wstring>& list, std::int32_t indent) override;
  const Dspfunctions_ns::TDSPFunction& GetFunction() override { return function_; }
  IDSPProcessBlock* AddSubProc(std::uint32_t type, TDSPSubProcClass cls) override;
  IDSPProcessBlock* AddSubProcByName(const std::wstring& name, TDSPSubProcClass cls) override;
  void SetMFact(std::uint32_t n) override;
  std::uint32_t PadLines(std::uint32_t lineType, std::uint32_t fillerMFact) override;
  std::int32_t CollectFunctionIDs(Bo_ns::TObjectsList* list) override;
  TDSPResource GetFree() override;
  TDSPResource GetFreeCounted(TMessageIDSet& counted) override;
  double GetFitFigure() override { return fitFigure_; }
  void SetFitFigure(double figure) override { fitFigure_ = figure; }
  std::int32_t CountByType(std::uint32_t type) override;
  TDSPResource GetFreeWith(IDSPProcessBlock* block) override;
  double GetSimilarity(IDSPProcessBlock* block) override;
  std::wstring GetDescription() override;
  void SetMultiChannel(std::uint32_t busCount, std::uint32_t faderChannelCount) override;
  std::wstring GetSubProcClassText(IDSPProcessBlock* sub) override;

  std::uint32_t GetMFact() const { return mfact_; }
  std::uint32_t GetBlockID() { return GetID(); }
  // The process block that holds this one in its sub-process list, or null.
  TDSPProcessBlock* GetParentBlock();
  // The block's DSP plug-in mask, taken from its fitting processor when still 0.
  std::uint32_t GetDSPPluginMask();
  TMPObjectVec& GetSubProcList() { return subProcs_; }
  const TSubProcClassMap& GetSubProcClasses() const { return classes_; }
  void SetSubProcClasses(const TSubProcClassMap& classes) { classes_ = classes; }
  bool HasCapacity() const { return hasCapacity_; }
  bool IsStale() const { return stale_; }
  // Moves the line-divider's number of lines to the other block, from the front or the back.
  bool MoveLines(TDSPProcessBlock* other, bool fromBack);

 protected:
  // Empties the sub-process list, takes the capacity and compares against it from now on.
  void TakeCapacity(const TDSPResource& capacity);
  void SetDSPPluginMask(std::uint32_t mask) { mask_ = mask; }
  void MarkStale() { stale_ = true; }
  IFittingProcessor* FindFittingProcessor();
  TDSPProcessBlock* SubAt(std::uint32_t index);
  std::uint32_t SubCount() { return subProcs_.Size(); }

 private:
  void Reset();
  IDSPBlockLookups* Lookups();
  // The types of the fitting processor that name a block kind; 0 names none.
  bool IsType(std::uint32_t constant) const { return constant != 0 && processType_ == constant; }
  std::uint32_t LineDivider();
  std::uint32_t MinLineCount();
  bool IsFiller(TDSPProcessBlock* block) { return block->GetID() == DSP_FILLER_ID; }
  bool IsLine(TDSPProcessBlock* block);
  bool IsSplittable() const;
  std::int32_t CountNonFillers();
  TDSPProcessBlock* NewSibling();
  void DeleteSibling(TDSPProcessBlock* sibling);
  void MoveAllLinesBack(TDSPProcessBlock* from);
  std::wstring LookupName(std::int32_t kind, const wchar_t* fallback);
  std::wstring MixerName(bool& found);
  bool MixerAutomixOn();
  std::int32_t FormatFactor(IDSPBlockLookups* lookups);
  void ApplyTypeFormula(TDSPResource& result, const TDSPResource& own, const TDSPResource& subs,
                        IDSPBlockLookups* lookups);
  // GetResourcesCounted with the device's look-ups found once for the whole tree.
  TDSPResource CountResources(TMessageIDSet& counted, IDSPBlockLookups* lookups);

  TDSPResource used_;
  TDSPResource capacity_;
  TSubProcClassMap classes_;
  Dspfunctions_ns::TDSPFunction function_;
  TMPObjectVec subProcs_;
  double fitFigure_ = 0.0;
  std::int32_t fitIndex_ = 0;
  std::uint32_t processType_ = 0;
  std::uint32_t mask_ = 0;
  std::uint32_t mfact_ = 0;
  std::uint32_t mcBusCount_ = 0;
  std::uint32_t mcFaderCount_ = 0;
  bool hasCapacity_ = false;
  bool stale_ = true;
  bool hasEntry_ = false;
};

// Takes a copy of a block's sub-process class map and writes it back on Restore, so that a
// trial leaves the map as it was.
class TTempSubProcClassMgr {
 public:
  explicit TTempSubProcClassMgr(TDSPProcessBlock* block)
      : block_(block), saved_(block->GetSubProcClasses()) {}
  void Restore() { block_->SetSubProcClasses(saved_); }

 private:
  TDSPProcessBlock* block_;
  TSubProcClassMap saved_;
};

Bo_ns::IQRBClass* CreateDSPProcessBlock(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
