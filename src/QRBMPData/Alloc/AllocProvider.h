#pragma once
// The allocator at which logic and pot providers register their address blocks: a device, or
// the project for global logic. It keeps the lists, answers whether further blocks would fit,
// repairs overlapping pot blocks and dumps its providers. It stores nothing of its own.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

// Logic and pot addresses from this base on lie in the fixed upper range.
constexpr std::uint16_t ALLOC_UPPER_RANGE_BASE = 8192;
constexpr std::int32_t ALLOC_MAX_POT_ADDRESS = 512;

class TAllocProvider : public TMPObject, public IAllocProvider {
 public:
  TAllocProvider(Bo_ns::IBlockObject* parent, std::uint32_t id, std::uint8_t flag,
                 std::uint16_t options);
  ~TAllocProvider() override;

  IAllocProvider* GetAllocProvider() override { return this; }

  bool CanAllocLogicBlocks(std::uint16_t length, std::uint32_t blocks) override;
  bool CanAllocPotBlocks(std::uint16_t length, std::uint32_t blocks) override;
  TLogicProviderIDs& GetLogicAllocList() override { return logicAllocList_; }
  TLogicProviderIDs& GetLogicProviderIDs() override { return logicProviderIDs_; }
  ILogicProviderID* FindLogicProvider(std::uint16_t address) override;
  void LogicAddressesChanged() override {
    logicIndexValid_ = false;
    logicAllocEnd_.valid = false;
    logicOrderKnown_ = false;
    logicDisplaced_.clear();
    logicLead_.valid = false;
  }
  bool GetShiftLogicBases() override { return shiftLogicBases_; }
  void SetShiftLogicBases(bool shift) override { shiftLogicBases_ = shift; }
  TPotProviderIDs& GetPotProviderIDs() override { return potProviderIDs_; }
  TPotProviderIDs& GetPotAllocList() override { return potAllocList_; }
  IPotProviderID* FindPotProvider(std::uint16_t address) override;
  void PotAddressesChanged() override { potIndexValid_ = false; }
  bool GetShiftPotBases() override { return shiftPotBases_; }
  void SetShiftPotBases(bool shift) override { shiftPotBases_ = shift; }
  void FixPotOverlaps() override;
  std::int32_t GetMaxLogicAddress() override { return maxLogicAddress_; }
  std::int32_t GetMaxPotAddress() override { return ALLOC_MAX_POT_ADDRESS; }
  void DumpProviders(const std::wstring& prefix, Bo_ns::TBlockFilterRefExport& filter) override;

  // The first free range of length logic addresses from address 1, over the allocation list
  // sorted first; true when it ends below the maximum. A list known to be in order and without
  // gaps answers its end without being walked.
  bool FindFreeLogicRange(std::uint16_t& start, std::uint16_t length);
  // Told by a block placed at the range the last search found and appended to the list, so
  // that the list stays known to be in order and without gaps.
  void LogicBlockAppended(ILogicProviderID* block);
  // The registered providers changed, not the allocation list: only the index by address goes.
  void LogicProvidersChanged() { logicIndexValid_ = false; }
  // A block was appended to the allocation list, or a listed block moved, while every other
  // block kept its place: the list's order is mended over these blocks alone.
  void LogicBlockListed(ILogicProviderID* block) {
    NoteDisplacedLogicBlock(block);
    ++logicOrderSize_;
    logicOrderLast_ = block;
  }
  void LogicBlockMoved(ILogicProviderID* block) { NoteDisplacedLogicBlock(block); }
  // Sorts the allocation list as TLogicProviderID::Sort does. Where only blocks near its end
  // were appended or moved since it was last in order, only those take new places.
  void SortLogicAllocList();
  // Takes a block with base out of the allocation list as a block's end does; false when it is
  // not listed. While the list is known to be in order the block is looked for among those of
  // its base alone, and the list stays known to be in order: a clear of many blocks walked the
  // list for each one.
  bool EraseLogicBlock(ILogicProviderID* block, std::uint16_t base);

 private:
  // The logic allocation list as last seen: in order and without gaps below end. Valid while
  // the list has that size and last entry and no address or entry changed since.
  struct TLogicAllocEnd {
    bool valid = false;
    std::size_t size = 0;
    ILogicProviderID* last = nullptr;
    std::uint16_t end = 1;
  };
  bool LogicAllocEndHolds() const;
  void NoteDisplacedLogicBlock(ILogicProviderID* block);
  // Whether the walk's lead as last found still stands at the front of the list.
  bool LogicLeadHolds() const;

  // While known, the allocation list without the displaced blocks is in order. Its size and
  // last entry as the notices left them tell a list changed behind the allocator's back.
  bool logicOrderKnown_ = false;
  std::vector<ILogicProviderID*> logicDisplaced_;
  std::size_t logicOrderSize_ = 0;
  ILogicProviderID* logicOrderLast_ = nullptr;
  // The walk from address 1 passes the first index blocks of the sorted list without a gap and
  // stands at end there; it holds while none of those blocks moved, left or was passed by a
  // block put in front of them (last is the block at index - 1).
  struct TLogicLead {
    bool valid = false;
    std::size_t index = 0;
    std::uint16_t end = 1;
    ILogicProviderID* last = nullptr;
  };
  TLogicLead logicLead_;

  TLogicAllocEnd logicAllocEnd_;
  // What the last search found at the end, for the block placed there.
  TLogicAllocEnd logicAllocFound_;
  TLogicProviderIDs logicAllocList_;
  TLogicProviderIDs logicProviderIDs_;
  // First address -> the first registered provider there, rebuilt when a provider moved or
  // the list changed size.
  std::unordered_map<std::uint16_t, ILogicProviderID*> logicIndex_;
  std::size_t logicIndexSize_ = 0;
  bool logicIndexValid_ = false;
  TPotProviderIDs potAllocList_;
  TPotProviderIDs potProviderIDs_;
  // First address -> the first registered pot provider there, rebuilt when a provider moved or
  // the set changed.
  std::unordered_map<std::uint16_t, IPotProviderID*> potIndex_;
  std::size_t potIndexSize_ = 0;
  bool potIndexValid_ = false;
  std::int32_t maxLogicAddress_ = 0;
  bool shiftLogicBases_ = false;
  bool shiftPotBases_ = false;
};

}  // namespace Mpd_ns
