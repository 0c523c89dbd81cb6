/*
 * Builds a tree of processing blocks from the DSP function table and works out what the tree
 * costs, so that blocks can be tried on a DSP, placed there or split over several. Setting a type
 * copies the table entry and creates the default children; lines and extra functions are then
 * added as further children. A resource count runs from the leaves up and bends the plain sums by
 * a formula chosen by process type. The result is cached behind a stale flag, which changes to a
 * block must set. Splitting moves groups of lines into a new sibling and puts them back when no
 * usable part results.
 */
#include "QRBMPData/DSP/DSPProcessBlock.h"

#include <algorithm>
#include <cmath>

#include "Platform/Format.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

namespace {

constexpr std::uint32_t kProcessBlockLogDebug = 0x2005;
// This function gets a cost formula of its own below and is added to a 0x1214 block when its mixer
// has automix on.
constexpr std::uint32_t kAutomixFunction = 61;
constexpr std::uint32_t kProfanityDelay2 = 66;
constexpr std::uint32_t kFixedProcessingBlock = 0x1200;
// SplitForDSP uses this limit for blocks other than sum and talkback blocks, whose limit comes
// from the processor.
constexpr std::int32_t kMaxLinesForDSP = 128;

// Sums and products of the cost formulas wrap in 32 bits, as the amounts do.
std::int32_t Wrap(std::int64_t value) {
  // The detour over unsigned keeps the low 32 bits without a signed overflow: 2147483648 becomes
  // -2147483648, and 4294967297 becomes 1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}
std::int32_t Truncated(double value) {
  // The test is written as a negation so that a NaN fails it too. Values outside the range give 0,
  // because converting them to an integer would be undefined; inside it the fraction is dropped,
  // 22.5 giving 22.
  if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
  return static_cast<std::int32_t>(value);
}
// v -> (v / 4 + 1) x 4: the next multiple of 4 strictly above.
std::int32_t AboveMultipleOf4(std::int32_t v) { return Wrap((static_cast<std::int64_t>(v) / 4 + 1) * 4); }
// The result is at least d, because n = 0 is raised to d first, and a divider of 0 counts as 1.
// With d = 4, n = 5 gives (5 + 3) / 4 * 4 = 8, while n = 8 stays 8. The sum is taken in 64 bits so
// that a large n does not overflow before the division.
std::uint32_t RoundUpTo(std::uint32_t n, std::uint32_t d) {
  if (d == 0) d = 1;
  if (n == 0) n = d;
  const std::uint64_t rounded = (static_cast<std::uint64_t>(n) + d - 1) / d * d;
  return static_cast<std::uint32_t>(rounded);
}
bool IsOneOf(std::uint32_t type, std::initializer_list<std::uint32_t> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

TDSPProcessBlock::TDSPProcessBlock(Bo_ns::IBlockObject* owner)
    : TMPObject(owner, 0, 0, 0),
      subProcs_(&CLSID_TDSPProcessBlock, this, 0, L"SubProcessing", 0) {
  SetClassInfo(&CLSID_TDSPProcessBlock);
  Reset();
}

TDSPProcessBlock::TDSPProcessBlock(Bo_ns::IBlockObject* owner, std::uint32_t type)
    : TDSPProcessBlock(owner) {
  // The owner must be in place before the type is set, since the table lookup needs the plug-in
  // mask, which is found by walking up the parents.
  SetProcessTypeID(type);
}

TDSPProcessBlock::~TDSPProcessBlock() { subProcs_.Clear(); }

// Returns the block to a typeless state without capacity, and drops the cached plug-in mask so
// that it is asked for again. The ID, the factor, the multichannel counts and the recorded child
// classes keep their values.
void TDSPProcessBlock::Reset() {
  subProcs_.Clear();
  hasCapacity_ = false;
  capacity_.Clear();
  processType_ = 0;
  hasEntry_ = false;
  function_ = Dspfunctions_ns::TDSPFunction();
  mask_ = 0;
  stale_ = true;
}

// ---- surroundings

TDSPProcessBlock* TDSPProcessBlock::GetParentBlock() {
  // A child's direct parent is the vector that holds it, so the enclosing block is two steps up. A
  // block held by something else gets null here.
  Bo_ns::IBlockObject* list = GetParent();
  Bo_ns::IBlockObject* holder = list ? list->GetParent() : nullptr;
  return holder ? dynamic_cast<TDSPProcessBlock*>(holder) : nullptr;
}

IFittingProcessor* TDSPProcessBlock::FindFittingProcessor() {
  // Blocks live in the processor's lists; a block elsewhere asks its device.
  for (Bo_ns::IBlockObject* p = GetParent(); p; p = p->GetParent())
    if (auto* processor = dynamic_cast<IFittingProcessor*>(p)) return processor;
  IBaseDevice* device = GetDevice();
  return device ? device->GetFittingProcessor() : nullptr;
}

// Asks the processor for its second interface. The result is null without a processor or when the
// processor does not offer the lookups, so callers need a fallback.
IDSPBlockLookups* TDSPProcessBlock::Lookups() {
  return dynamic_cast<IDSPBlockLookups*>(FindFittingProcessor());
}

std::uint32_t TDSPProcessBlock::GetDSPPluginMask() {
  // A mask of 0 means not yet known. It is asked for again on later calls until a processor
  // supplies one, and then kept until Reset.
  if (mask_ == 0)
    if (IFittingProcessor* processor = FindFittingProcessor()) mask_ = processor->GetDSPPluginMask();
  return mask_;
}

TDSPProcessBlock* TDSPProcessBlock::SubAt(std::uint32_t index) {
  return dynamic_cast<TDSPProcessBlock*>(subProcs_.GetByIndex(index));
}

// ---- process type

void TDSPProcessBlock::SetProcessTypeID(std::uint32_t type) {
  if (type == 0) {
    Reset();
    return;
  }
  // Setting the present type again changes nothing, so children added since then survive. To
  // rebuild the default children the block has to pass through type 0 first.
  if (type == processType_) return;
  subProcs_.Clear();
  Dspfunctions_ns::TDSPFunction entry;
  if (!Dspfunctions_ns::DSPFunctionsInfo().GetFunction(type, GetDSPPluginMask(), entry)) {
    stale_ = true;
    return;
  }
  function_ = entry;
  hasEntry_ = true;
  // Each default child builds its own defaults in the same way, so a table entry must not contain
  // itself, directly or through others, or the recursion would not end.
  for (std::int32_t i = 0; i < function_.DefaultProcCount; ++i)
    AddSubProc(function_.DefaultProcs[i], DSP_SUBPROC_STANDARD);
  // The type has to be set before the branches below, because PadLines and SetMFact choose their
  // minimum, divider and rounding by it. The factor starts again at 1, which is why callers that
  // want another one assign it after the type.
  processType_ = type;
  mfact_ = 1;
  IFittingProcessor* processor = FindFittingProcessor();
  if (IsOneOf(type, {0x1005, 0x1105, 0x1205})) {
    // Without a processor the minimum is 0 and the divider 1, so nothing is padded and the line
    // type 0 passed here is not used.
    PadLines(processor ? processor->GetOFLineType() : 0, 2);
  } else if (IsOneOf(type, {0x1007, 0x1107, 0x1207})) {
    PadLines(processor ? processor->GetSOFLineType() : 0,
             processor ? static_cast<std::uint32_t>(processor->GetSOFInputsDivider()) : 0);
  } else if (IsOneOf(type, {0x1004, 0x1010, 0x1015, 0x1104, 0x1204, 0x1215})) {
    // A line joining a block takes over the block's factor at once. SetMFact may round it up to
    // the processor's divider.
    if (TDSPProcessBlock* parent = GetParentBlock()) SetMFact(parent->GetMFact());
  } else if (type == 0x1214) {
    // The mixer is looked up by this block's ID, so the ID must be set before the type, as AddLine
    // and NewSibling do.
    if (MixerAutomixOn()) AddSubProc(kAutomixFunction, DSP_SUBPROC_ADDITIONAL);
  }
  stale_ = true;
}

void TDSPProcessBlock::SetProcessTypeByName(const std::wstring& name) {
  // A name that is not in the table gives ID 0, which resets the block.
  SetProcessTypeID(Dspfunctions_ns::DSPFunctionsInfo().FindFunctionID(name, GetDSPPluginMask()));
}

// ---- sub-processes

IDSPProcessBlock* TDSPProcessBlock::AddSubProc(std::uint32_t type, TDSPSubProcClass cls) {
  TDSPProcessBlock* sub = nullptr;
  // The fit is tested only when this block has a capacity; other blocks accept the child without a
  // trial.
  if (!hasCapacity_ || CanAddSubProc(type)) {
    sub = new TDSPProcessBlock(&subProcs_);
    subProcs_.InsertElem(static_cast<std::uint32_t>(-1), sub, true);
    // The child is inserted before it gets its type, so that it can reach the processor and this
    // block through its parents.
    sub->SetProcessTypeID(type);
  }
  // The classes hold types, not single children, so a child counts in each class under which its
  // type was entered. The type is entered even when the child did not fit and null is returned.
  classes_[DSP_SUBPROC_ANY].insert(type);
  classes_[cls].insert(type);
  stale_ = true;
  return sub;
}

IDSPProcessBlock* TDSPProcessBlock::AddSubProcByName(const std::wstring& name,
                                                     TDSPSubProcClass cls) {
  const std::uint32_t type = Dspfunctions_ns::DSPFunctionsInfo().FindFunctionID(name, GetDSPPluginMask());
  if (type == 0) return nullptr;
  stale_ = true;
  return AddSubProc(type, cls);
}

IDSPProcessBlock* TDSPProcessBlock::AddLine(std::uint16_t id, std::uint32_t type,
                                            std::uint32_t mfact, std::int32_t index,
                                            TDSPSubProcClass cls) {
  TDSPProcessBlock* line = nullptr;
  if (id != DSP_FILLER_ID) {
    // A real line takes the place of the first filler before the block grows, which leaves the
    // number of children, and so its divisibility, unchanged. The index and the class passed in
    // are not used on this path.
    for (std::uint32_t i = 0; i < SubCount() && !line; ++i)
      if (TDSPProcessBlock* sub = SubAt(i); sub && IsFiller(sub)) line = sub;
    if (line) {
      line->SetID(id, 0);
      line->SetProcessTypeID(type);
      // Assigned directly after the type, because setting a type can change the factor. Going
      // round SetMFact also means no rounding and no effect on the parent.
      line->mfact_ = mfact;
      line->stale_ = true;
      stale_ = true;
      return line;
    }
  }
  line = new TDSPProcessBlock(&subProcs_);
  subProcs_.InsertElem(static_cast<std::uint32_t>(index), line, true);
  line->SetID(id, 0);
  line->SetProcessTypeID(type);
  line->mfact_ = mfact;
  classes_[DSP_SUBPROC_ANY].insert(type);
  classes_[cls].insert(type);
  stale_ = true;
  // Only a real line triggers padding; a filler does not, which keeps AddLine and PadLines from
  // calling each other without end. With a divider of 4 and no minimum, the first line brings 3
  // fillers, the next three lines replace them, and the fifth brings 3 new ones.
  if (id != DSP_FILLER_ID) PadLines(type, 2);
  return line;
}

// Negative minimums are cut to 0 before the conversion to unsigned; otherwise -1 would become a
// huge count and PadLines would go on adding fillers.
std::uint32_t TDSPProcessBlock::MinLineCount() {
  IFittingProcessor* processor = FindFittingProcessor();
  if (!processor) return 0;
  if (IsOneOf(processType_, {0x1005, 0x1205}))
    return static_cast<std::uint32_t>(std::max(0, processor->GetMinOFCount()));
  if (IsOneOf(processType_, {0x1007, 0x1207}))
    return static_cast<std::uint32_t>(std::max(0, processor->GetMinSOFCount()));
  return 0;
}

// The size of the groups in which lines are padded and moved. The 0x1005 and 0x1007 families share
// the super output divider, the listed 0x1014 and 0x1016 families use the sum divider, and other
// types get 1. Since the result is at least 1, callers may divide by it.
std::uint32_t TDSPProcessBlock::LineDivider() {
  IFittingProcessor* processor = FindFittingProcessor();
  std::int32_t d = 1;
  if (processor && IsOneOf(processType_, {0x1005, 0x1007, 0x1105, 0x1107, 0x1205, 0x1207}))
    d = processor->GetSOFInputsDivider();
  else if (processor && IsOneOf(processType_, {0x1014, 0x1016, 0x1114, 0x1116, 0x1214, 0x1216}))
    d = processor->GetSumInputsDivider();
  // Hardware that defines no divider gives 0, which counts as 1.
  return d <= 0 ? 1u : static_cast<std::uint32_t>(d);
}

// Adds fillers until the block has its minimum of lines and a whole number of groups, then returns
// the number of groups. With a minimum of 6 and a divider of 4, one line grows to 8 children and
// the result is 2.
std::uint32_t TDSPProcessBlock::PadLines(std::uint32_t lineType, std::uint32_t fillerMFact) {
  const std::uint32_t m = MinLineCount();
  const std::uint32_t d = LineDivider();
  while (SubCount() < m || SubCount() % d != 0)
    AddLine(static_cast<std::uint16_t>(DSP_FILLER_ID), lineType, fillerMFact, -1,
            DSP_SUBPROC_STANDARD);
  stale_ = true;
  return SubCount() / d;
}

// Sets the factor M of the cost formulas, rounded as the kind of block requires and carried on to
// related blocks. The first matching kind decides; a type that matches none keeps its factor.
void TDSPProcessBlock::SetMFact(std::uint32_t n) {
  IFittingProcessor* processor = FindFittingProcessor();
  const std::uint32_t sumDivider =
      processor ? static_cast<std::uint32_t>(std::max(0, processor->GetSumInputsDivider())) : 0;
  const std::uint32_t sofDivider =
      processor ? static_cast<std::uint32_t>(std::max(0, processor->GetSOFInputsDivider())) : 0;
  const std::uint32_t sumBlock = processor ? processor->GetSumBlockType() : 0;
  const std::uint32_t sumLine = processor ? processor->GetSumLineType() : 0;
  const std::uint32_t talkbackLine = processor ? processor->GetTalkbackLineType() : 0;
  const std::uint32_t cfLine = processor ? processor->GetCFLineType() : 0;
  const std::uint32_t talkbackBlock = processor ? processor->GetTalkbackBlockType() : 0;
  const std::uint32_t sofLine = processor ? processor->GetSOFLineType() : 0;
  const std::uint32_t sofBlock = processor ? processor->GetSOFBlockType() : 0;
  const std::uint32_t ofBlock = processor ? processor->GetOFBlockType() : 0;
  const std::uint32_t ofLine = processor ? processor->GetOFLineType() : 0;
  if (IsType(sumBlock) || IsType(talkbackBlock)) {
    // The children get the unrounded n and round it by their own kind, so an automix child keeps n
    // exactly while the lines round up. With a divider of 8, n = 10 gives the block 16.
    for (std::uint32_t i = 0; i < SubCount(); ++i)
      if (TDSPProcessBlock* sub = SubAt(i)) sub->SetMFact(n);
    mfact_ = RoundUpTo(n, sumDivider);
  } else if (IsType(sumLine) || IsType(talkbackLine) || IsType(cfLine)) {
    mfact_ = RoundUpTo(n, sumDivider);
  } else if (IsType(sofLine)) {
    mfact_ = RoundUpTo(n, sofDivider);
    if (TDSPProcessBlock* parent = GetParentBlock(); parent && parent->mfact_ < mfact_)
      parent->SetMFact(mfact_);
  } else if (IsType(sofBlock)) {
    // The block takes the new factor even if it is lower than before, but its lines are only
    // raised, so lines with a higher factor keep theirs.
    mfact_ = RoundUpTo(n, sofDivider);
    for (std::uint32_t i = 0; i < SubCount(); ++i)
      if (TDSPProcessBlock* sub = SubAt(i); sub && sub->mfact_ < mfact_) sub->SetMFact(mfact_);
  } else if (IsType(ofBlock) || IsType(ofLine) || processType_ == kAutomixFunction) {
    mfact_ = n;
  }
  stale_ = true;
}

// The fader count enters the costs of the 0x1210 and 0x1215 types, and the product of both counts
// those of 0x1214 and 0x1216.
void TDSPProcessBlock::SetMultiChannel(std::uint32_t busCount, std::uint32_t faderChannelCount) {
  mcBusCount_ = busCount;
  mcFaderCount_ = faderChannelCount;
  stale_ = true;
}

// Children are matched by type, so fillers of a recorded line type are counted as well. A class
// without recorded types gives 0.
std::int32_t TDSPProcessBlock::CountSubProcs(TDSPSubProcClass cls) {
  auto it = classes_.find(cls);
  if (it == classes_.end()) return 0;
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < SubCount(); ++i)
    if (TDSPProcessBlock* sub = SubAt(i); sub && it->second.count(sub->processType_)) ++count;
  return count;
}

IDSPProcessBlock* TDSPProcessBlock::GetSubProc(std::int32_t index, TDSPSubProcClass cls) {
  auto it = classes_.find(cls);
  if (it == classes_.end() || index < 0) return nullptr;
  // The index is counted down only on children of the class, because the last condition is
  // evaluated after the others hold. Index 1 thus returns the second match, whatever stands
  // between.
  for (std::uint32_t i = 0; i < SubCount(); ++i)
    if (TDSPProcessBlock* sub = SubAt(i); sub && it->second.count(sub->processType_) && index-- == 0)
      return sub;
  return nullptr;
}

// Both ID and type must match, since children of different types may carry the same number.
// Fillers share one ID, so a search for them yields the first.
IDSPProcessBlock* TDSPProcessBlock::FindSubProc(std::uint32_t id, std::uint32_t type) {
  for (std::uint32_t i = 0; i < SubCount(); ++i)
    if (TDSPProcessBlock* sub = SubAt(i); sub && sub->GetID() == id && sub->processType_ == type)
      return sub;
  return nullptr;
}

std::int32_t TDSPProcessBlock::CountFillers() {
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < SubCount(); ++i)
    if (TDSPProcessBlock* sub = SubAt(i); sub && IsFiller(sub)) ++count;
  return count;
}

std::int32_t TDSPProcessBlock::CountByType(std::uint32_t type) {
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < SubCount(); ++i)
    if (TDSPProcessBlock* sub = SubAt(i); sub && sub->processType_ == type) ++count;
  return count;
}

// The list serves as a set: a type is added only if its value is not there yet, and the same list
// goes down through the tree. The return value is the length of the whole list, including entries
// the caller brought along.
std::int32_t TDSPProcessBlock::CollectFunctionIDs(Bo_ns::TObjectsList* list) {
  if (!list) return 0;
  bool held = false;
  for (std::uint32_t i = 0; i < list->Count() && !held; ++i)
    held = static_cast<std::uint32_t>(list->GetItem(i).GetValue()) == processType_;
  if (!held) list->Add(Bo_ns::TListObject(static_cast<std::int32_t>(processType_), L""));
  for (std::uint32_t i = 0; i < SubCount(); ++i)
    if (TDSPProcessBlock* sub = SubAt(i)) sub->CollectFunctionIDs(list);
  return static_cast<std::int32_t>(list->Count());
}

// ---- resources

TDSPResource TDSPProcessBlock::GetResources() {
  if (stale_) {
    // The cached amount is counted with an empty set, as if nothing else were on the DSP. Counts
    // that start from a DSP's set depend on that set and are therefore not cached. A recount does
    // not read the children's caches, so it sees them as they are now.
    TMessageIDSet counted;
    used_ = GetResourcesCounted(counted);
    stale_ = false;
  }
  return used_;
}

// Gives 3 when the bus, clean feed or level detector with this block's ID has format 2, and 1
// otherwise or without lookups. The process type selects which kind of object is asked.
std::int32_t TDSPProcessBlock::FormatFactor(IDSPBlockLookups* lookups) {
  if (!lookups) return 1;
  IDSPBlockLookups::TKind kind = IDSPBlockLookups::SUM_BUS;
  if (IsOneOf(processType_, {0x1010, 0x1110, 0x1210})) kind = IDSPBlockLookups::CLEAN_FEED;
  else if (processType_ == 0x1218) kind = IDSPBlockLookups::LEVEL_DETECT;
  return lookups->GetBlockObjectFormat(kind, GetID()) == 2 ? 3 : 1;
}

// On entry r holds the children's amounts plus the own ones. A branch replaces only the amounts it
// names, so the others stay plain sums, as they do for a type without a branch. The terms are
// built in 64 bits and brought back to 32 by Wrap or Truncated.
void TDSPProcessBlock::ApplyTypeFormula(TDSPResource& r, const TDSPResource& own,
                                        const TDSPResource& subs, IDSPBlockLookups* lookups) {
  using R = TDSPResource;
  const std::int64_t M = mfact_;
  // Fillers are included in N and in the children's sums, so padding a block raises its cost. The
  // half of the output channels below is an integer one, 5 channels giving 2.
  const std::int64_t N = SubCount();
  const std::int64_t h = subs.values[R::CH_OUT] / 2;
  const std::int64_t a = mcFaderCount_;
  const std::int64_t b = mcBusCount_;
  auto sum = [&](int i) { return static_cast<std::int64_t>(own.values[i]) + subs.values[i]; };
  const std::int64_t ownIn = own.values[R::CH_IN];
  const std::int64_t ownOut = own.values[R::CH_OUT];
  const std::uint32_t t = processType_;
  bool roundMemory = false;
  if (IsOneOf(t, {0x1012, 0x1014, 0x1016})) {
    // PMEM is set anew and leaves out the sums, while DMEM adds to them. With M = 8, N = 4 and 4
    // output channels from the children, PMEM is 4 * 12 = 48, DMEM grows by 32 + 40 = 72 and TICKS
    // by 26 * 2 = 52.
    r.values[R::PMEM] = Wrap(subs.values[R::CH_OUT] * (M + 4));
    r.values[R::DMEM] = Wrap(sum(R::DMEM) + M * N + M * 5);
    r.values[R::TICKS] = Wrap(own.values[R::TICKS] + (M + 18) * h + subs.values[R::TICKS]);
    r.values[R::CH_IN] = Wrap(ownIn * M + 2 * h + (t == 0x1012 ? 4 : 6));
    r.values[R::CH_OUT] = Wrap(ownOut * h);
  } else if (IsOneOf(t, {0x1112, 0x1114, 0x1116})) {
    // Compared with the branch above the two memories change roles: PMEM carries the M * N term
    // and DMEM the product with the output channels. With M = 8 and 4 such channels DMEM is 64,
    // which the rounding at the end lifts to 68.
    r.values[R::PMEM] = Wrap(sum(R::PMEM) + M * N + M * 5);
    r.values[R::DMEM] = Wrap(subs.values[R::CH_OUT] * (M + 8));
    r.values[R::TICKS] = Wrap(sum(R::TICKS) + (M + 19) * h);
    r.values[R::CH_IN] = Wrap(ownIn * M + 2 * h + 4);
    r.values[R::CH_OUT] = Wrap(ownOut * h);
    roundMemory = true;
  } else if (IsOneOf(t, {0x1214, 0x1216})) {
    r.values[R::PMEM] = Wrap(subs.values[R::CH_OUT] * (M + 4) + a * b);
    r.values[R::DMEM] = Wrap(sum(R::DMEM) + M * N + M * 6);
    r.values[R::TICKS] = Wrap(sum(R::TICKS));
    r.values[R::CH_IN] = Wrap(ownIn * M + 2 * h + 4);
    r.values[R::CH_OUT] = Wrap(ownOut * h);
  } else if (IsOneOf(t, {0x1010, 0x1015, 0x1115})) {
    r.values[R::CH_IN] = Wrap(ownIn * M);
    r.values[R::CH_OUT] = Wrap(ownOut * FormatFactor(lookups));
  } else if (IsOneOf(t, {0x1210, 0x1215})) {
    const std::int64_t k = FormatFactor(lookups);
    // With 10 own ticks and M = 8: a = 0 and k = 3 give 10 + 29 * 3 = 97, a = 2 and k = 1 give 10
    // + 22 + 8 = 40, and a = 2 and k = 3 give 10 + 31 * 3 = 103. For k = 1 it matters only that a
    // is not 0.
    const std::int64_t ticks = own.values[R::TICKS];
    // The conditions are tested in the order written: a = 0 first, then k = 1.
    if (a == 0) r.values[R::TICKS] = Wrap(ticks + (M + 21) * k);
    else if (k == 1) r.values[R::TICKS] = Wrap(ticks + 22 + M);
    else r.values[R::TICKS] = Wrap(ticks + (M + a + 21) * k);
    r.values[R::CH_IN] = Wrap(ownIn * M);
    r.values[R::CH_OUT] = Wrap(ownOut * k);
  } else if (IsOneOf(t, {0x1013, 0x1017, 0x1113, 0x1117})) {
    r.values[R::CH_IN] = Wrap(ownIn * M);
    r.values[R::CH_OUT] = Wrap(ownOut);
  } else if (t == 0x1217) {
    r.values[R::TICKS] = Wrap(own.values[R::TICKS] + 22 + M);
    r.values[R::CH_IN] = Wrap(ownIn * M);
    r.values[R::CH_OUT] = Wrap(ownOut);
  } else if (IsOneOf(t, {0x1007, 0x1207})) {
    // Memory and ticks come from the own entry and the number of lines, so the lines' own PMEM and
    // TICKS drop out. With M = 8 and N = 4 the ticks are the own ones plus 15 * 4 * 0.5 = 30.
    r.values[R::PMEM] = Wrap(own.values[R::PMEM] * M * N);
    r.values[R::TICKS] = Truncated(static_cast<double>(own.values[R::TICKS]) +
                                   static_cast<double>(M + 7) * static_cast<double>(N) * 0.5);
    r.values[R::CH_IN] = Wrap(N * M);
  } else if (t == 0x1107) {
    // The own entry has no part in these amounts. With M = 8 and N = 4, DMEM is 72, then rounded
    // to 76, and TICKS is 17 * 4 * 0.5 + 15 = 49.
    r.values[R::DMEM] = Wrap(2 * N * M + 8);
    r.values[R::TICKS] =
        Truncated(static_cast<double>(M + 9) * static_cast<double>(N) * 0.5 + 15.0);
    r.values[R::CH_IN] = Wrap(N * M);
    roundMemory = true;
  } else if (IsOneOf(t, {0x1008, 0x1108, 0x1208})) {
    // The half covers the own ticks too, and its fraction is dropped: 5 own ticks and M = 8 give
    // 6.
    r.values[R::TICKS] = Truncated((static_cast<double>(own.values[R::TICKS]) +
                                    static_cast<double>(M)) * 0.5);
    r.values[R::CH_IN] = Wrap(ownIn * M);
    r.values[R::CH_OUT] = Wrap(ownOut);
  } else if (t == 0x1105) {
    r.values[R::DMEM] =
        Truncated(static_cast<double>(own.values[R::DMEM]) + static_cast<double>(N) * 2.0);
    // Four ticks are added for each pair of lines after the first, so N = 4 adds 4 and N = 6 adds
    // 8. The lines' own ticks and DMEM drop out.
    r.values[R::TICKS] = Truncated(static_cast<double>(own.values[R::TICKS]) +
                                   (static_cast<double>(N) * 0.5 - 1.0) * 4.0);
    roundMemory = true;
  } else if (t == 0x1218) {
    r.values[R::CH_IN] = Wrap(ownIn * FormatFactor(lookups));
  } else if (t == kAutomixFunction) {
    r.values[R::PMEM] = Wrap(M * 2);
    r.values[R::DMEM] = Wrap(own.values[R::DMEM] + M * 3);
    r.values[R::TICKS] = Wrap(own.values[R::TICKS] + M * 4);
  }
  if (roundMemory) {
    // A value that is already a multiple of 4 still moves up, so 64 and 65 both become 68. PMEM is
    // rounded even where the branch left it as a plain sum.
    r.values[R::PMEM] = AboveMultipleOf4(r.values[R::PMEM]);
    r.values[R::DMEM] = AboveMultipleOf4(r.values[R::DMEM]);
  }
}

TDSPResource TDSPProcessBlock::GetResourcesCounted(TMessageIDSet& counted) {
  // The caller's set is read and extended, so one set can be carried over several blocks of the
  // same DSP. The lookups are fetched once here and handed down the tree.
  return CountResources(counted, Lookups());
}

TDSPResource TDSPProcessBlock::CountResources(TMessageIDSet& counted, IDSPBlockLookups* lookups) {
  TDSPResource own;
  if (hasEntry_) {
    own = function_.Resources;
    // On the 0x01 family plug-in memory and cache-miss ticks of a function count once per DSP.
    if (GetDSPPluginMask() & 0x01) {
      // The first instance pays and later ones get 0 for these two amounts: three instances with
      // 100 SDRAM cost 100 together. The block enters itself before its children are counted, so
      // an equal function further down is already free.
      if (counted.count(processType_)) {
        own.values[TDSPResource::SDRAM] = 0;
        own.values[TDSPResource::IGNORE] = 0;
      } else {
        counted.insert(processType_);
      }
    }
  }
  TDSPResource subs;
  const std::uint32_t count = SubCount();
  for (std::uint32_t i = 0; i < count; ++i)
    if (TDSPProcessBlock* sub = SubAt(i)) subs += sub->CountResources(counted, lookups);
  // A block without a table entry, such as one that merely holds a capacity, costs exactly what
  // its children cost.
  TDSPResource result = hasEntry_ ? subs + own : subs;
  if (hasEntry_) ApplyTypeFormula(result, own, subs, lookups);
  if (processType_ == kProfanityDelay2) {
    // Placed directly in a 0x1200 block with an ID below that block's number of children, this
    // function gets a fixed SDRAM amount, which also replaces the 0 of a repeated instance.
    // Elsewhere it keeps the amount counted so far.
    TDSPProcessBlock* parent = GetParentBlock();
    if (parent && parent->processType_ == kFixedProcessingBlock &&
        GetID() < parent->SubCount())
      result.values[TDSPResource::SDRAM] = 9600002;
  }
  // Added after the formula, since some branches set TICKS anew. It uses the own amount after the
  // once-per-DSP test, so a repeated function adds nothing here, and the children have already
  // added theirs.
  result.values[TDSPResource::TICKS] =
      Wrap(static_cast<std::int64_t>(result.values[TDSPResource::TICKS]) +
           own.values[TDSPResource::IGNORE]);
  return result;
}

TDSPResource TDSPProcessBlock::GetFree() {
  return hasCapacity_ ? capacity_ - GetResources() : capacity_;
}

// Besides returning the free amounts this fills the set with the functions found here, which
// SplitForDSP uses to price a newcomer. A block without capacity leaves the set unchanged.
TDSPResource TDSPProcessBlock::GetFreeCounted(TMessageIDSet& counted) {
  return hasCapacity_ ? capacity_ - GetResourcesCounted(counted) : capacity_;
}

// Turns the block into an empty container with a limit. From here on AddSubProc refuses children
// that do not fit, while AddLine does not test the limit.
void TDSPProcessBlock::TakeCapacity(const TDSPResource& capacity) {
  subProcs_.Clear();
  capacity_ = capacity;
  hasCapacity_ = true;
  stale_ = true;
}

// ---- trials

bool TDSPProcessBlock::CanAddSubProc(std::uint32_t type) {
  TTempSubProcClassMgr classes(this);
  // The trial is a real child, counted in place, because its cost depends on where it stands: the
  // plug-in mask, the parent's factor and the functions already counted.
  auto* trial = new TDSPProcessBlock(&subProcs_);
  subProcs_.InsertElem(static_cast<std::uint32_t>(-1), trial, true);
  trial->SetProcessTypeID(type);
  stale_ = true;
  const TDSPResource used = GetResources();
  subProcs_.DeleteObject(trial);
  // Marked a second time because the count above cached an amount that still includes the trial.
  stale_ = true;
  classes.Restore();
  return !hasCapacity_ || used.FitsIn(capacity_);
}

bool TDSPProcessBlock::CanTakeBlock(IDSPProcessBlock* block) {
  auto* other = block ? dynamic_cast<TDSPProcessBlock*>(block) : nullptr;
  if (!other) return false;
  TTempSubProcClassMgr classes(this);
  // The block belongs to someone else, so it is inserted with false and later taken out with
  // RemoveAt instead of being deleted. It is appended, which is why the last index finds it again.
  subProcs_.InsertElem(static_cast<std::uint32_t>(-1), other, false);
  stale_ = true;
  const TDSPResource used = GetResources();
  subProcs_.RemoveAt(static_cast<int>(SubCount()) - 1);
  stale_ = true;
  classes.Restore();
  return !hasCapacity_ || used.FitsIn(capacity_);
}

// Runs the same trial as CanTakeBlock but returns what would be left, so that candidates can be
// compared. Null or a foreign implementation gives a default resource.
TDSPResource TDSPProcessBlock::GetFreeWith(IDSPProcessBlock* block) {
  auto* other = block ? dynamic_cast<TDSPProcessBlock*>(block) : nullptr;
  if (!other) return TDSPResource();
  TTempSubProcClassMgr classes(this);
  subProcs_.InsertElem(static_cast<std::uint32_t>(-1), other, false);
  stale_ = true;
  const TDSPResource free = capacity_ - GetResources();
  subProcs_.RemoveAt(static_cast<int>(SubCount()) - 1);
  stale_ = true;
  classes.Restore();
  return free;
}

// ---- splitting

bool TDSPProcessBlock::IsLine(TDSPProcessBlock* block) {
  // Lines are the children whose type was entered as standard. Additional ones, such as the
  // automix function, stay with their block when lines are moved.
  auto it = classes_.find(DSP_SUBPROC_STANDARD);
  return it != classes_.end() && it->second.count(block->processType_) != 0;
}

std::int32_t TDSPProcessBlock::CountNonFillers() {
  return static_cast<std::int32_t>(SubCount()) - CountFillers();
}

bool TDSPProcessBlock::IsSplittable() const {
  return IsOneOf(processType_, {0x1003, 0x1005, 0x1007, 0x1012, 0x1014, 0x1016, 0x1105, 0x1107,
                                0x1112, 0x1116, 0x1203, 0x1205, 0x1207, 0x1214, 0x1216});
}

// Moves one group of lines, as many as the divider says, and returns true only for a full group.
// Ending early does not undo the lines already moved; the caller has to bring them back.
bool TDSPProcessBlock::MoveLines(TDSPProcessBlock* other, bool fromBack) {
  if (!other || other == this) return false;
  const std::uint32_t d = LineDivider();
  // At least one group of children must stay behind, and there must be enough non-fillers for the
  // group. With a divider of 4, a block of 4 children gives nothing, while one of 8 with 5 real
  // lines gives 4 and keeps 1 line and 3 fillers.
  if (SubCount() < 2 * d || static_cast<std::uint32_t>(CountNonFillers()) < d) return false;
  std::uint32_t moved = 0;
  for (; moved < d; ++moved) {
    TDSPProcessBlock* line = nullptr;
    std::uint32_t at = 0;
    for (std::uint32_t n = 0; n < SubCount() && !line; ++n) {
      const std::uint32_t i = fromBack ? SubCount() - 1 - n : n;
      TDSPProcessBlock* sub = SubAt(i);
      if (sub && !IsFiller(sub) && IsLine(sub)) {
        line = sub;
        at = i;
      }
    }
    if (!line) break;
    // Lines taken from the back go to the front of the target, so their order holds in that
    // direction too, unless a filler there is replaced first. The target gets a new line made from
    // ID, type and factor.
    other->AddLine(static_cast<std::uint16_t>(line->GetID()), line->processType_, line->mfact_,
                   fromBack ? 0 : -1, DSP_SUBPROC_STANDARD);
    auto& log = Qrbinfo_ns::InfoFormatter();
    if (log.GetMessageLevel() >= 5)
      log.PrintMessage(kProcessBlockLogDebug, L"Moved Block Line %s from %s to %s",
                       line->GetDescription().c_str(), GetDescription().c_str(),
                       other->GetDescription().c_str());
    // The old line is deleted only now, because the call above and the log message still read from
    // it.
    subProcs_.Delete(static_cast<int>(at));
  }
  stale_ = true;
  return moved == d;
}

TDSPProcessBlock* TDSPProcessBlock::NewSibling() {
  auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(GetParent());
  if (!list) return nullptr;
  auto* sibling = new TDSPProcessBlock(GetParent());
  list->InsertElem(static_cast<std::uint32_t>(-1), sibling, true);
  // The ID comes before the type, which may look up the mixer by it, and the factor after the
  // type, which resets it. The sibling starts with its default children and fillers, not with
  // copies of this block's lines.
  sibling->SetID(GetID(), 0);
  sibling->SetProcessTypeID(processType_);
  sibling->mfact_ = mfact_;
  sibling->stale_ = true;
  return sibling;
}

void TDSPProcessBlock::DeleteSibling(TDSPProcessBlock* sibling) {
  if (auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(GetParent())) list->DeleteObject(sibling);
}

void TDSPProcessBlock::MoveAllLinesBack(TDSPProcessBlock* from) {
  // Every line goes back, the last first to the front, so that the block keeps its order.
  for (std::uint32_t n = from->SubCount(); n-- > 0;) {
    // Going down from the last index keeps the remaining indexes valid after a deletion. Fillers
    // and additional children stay in the source and disappear when the caller deletes it.
    TDSPProcessBlock* line = from->SubAt(n);
    if (!line || from->IsFiller(line) || !from->IsLine(line)) continue;
    AddLine(static_cast<std::uint16_t>(line->GetID()), line->processType_, line->mfact_, 0,
            DSP_SUBPROC_STANDARD);
    from->subProcs_.Delete(static_cast<int>(n));
  }
  stale_ = true;
}

// Splits off about one of target equal parts, measured by the one resource that amount selects.
// Returns the new sibling, or null with the lines moved back.
IDSPProcessBlock* TDSPProcessBlock::Split(std::int32_t amount, std::int32_t target,
                                          std::int32_t current) {
  if (!IsSplittable() || target <= 0) return nullptr;
  const TDSPResource used = GetResources();
  TDSPProcessBlock* split = NewSibling();
  if (!split) return nullptr;
  IFittingProcessor* processor = FindFittingProcessor();
  const std::uint32_t sumBlock = processor ? processor->GetSumBlockType() : 0;
  const std::uint32_t talkbackBlock = processor ? processor->GetTalkbackBlockType() : 0;
  const bool sumLike = IsType(sumBlock) || IsType(talkbackBlock);
  const std::int32_t maxSumLines = processor ? processor->GetMaxSumLines() : 0;
  std::int64_t total = used.Get(amount);
  // The current count tells how many parts the block still stands for, which restores the size of
  // the whole. Of 900 in three parts the first split has a limit of 300; the remaining 600 with
  // current = 2 count as 600 / 2 * 3 = 900, and the limit is 300 again.
  if (current > 1) total = (total / current) * target;
  const std::int64_t limit = total / target;
  bool success = false;
  while (MoveLines(split, false)) {
    // The test follows each moved group, so the part ends just above the limit. A sum or talkback
    // block goes on until the lines left here are also within the processor's maximum.
    if (split->GetResources().Get(amount) > limit &&
        (!sumLike || CountSubProcs(DSP_SUBPROC_STANDARD) <= maxSumLines)) {
      success = true;
      break;
    }
  }
  if (!success || split->CountSubProcs(DSP_SUBPROC_STANDARD) == 0) {
    MoveAllLinesBack(split);
    DeleteSibling(split);
    // The cached resources were taken with the same lines and stay valid.
    used_ = used;
    stale_ = false;
    return nullptr;
  }
  stale_ = true;
  return split;
}

// Splits off as many lines as the given DSP can still take. Groups are moved until one no longer
// fits, and the last state that did fit is then restored.
IDSPProcessBlock* TDSPProcessBlock::SplitForDSP(IDSP* dsp) {
  if (!IsSplittable() || !dsp) return nullptr;
  IFittingProcessor* processor = FindFittingProcessor();
  const std::uint32_t sumBlock = processor ? processor->GetSumBlockType() : 0;
  const std::uint32_t talkbackBlock = processor ? processor->GetTalkbackBlockType() : 0;
  const std::int32_t maxLines = IsType(sumBlock) || IsType(talkbackBlock)
                                    ? (processor ? processor->GetMaxSumLines() : 0)
                                    : kMaxLinesForDSP;
  const TDSPResource used = GetResources();
  const bool wasStale = stale_;
  TDSPProcessBlock* split = NewSibling();
  if (!split) return nullptr;
  TMessageIDSet counted;
  // The set now holds the functions present on the DSP, so on the 0x01 family the new part does
  // not pay again for their SDRAM and cache-miss ticks.
  const TDSPResource free = dsp->AsProcessBlock()->GetFreeCounted(counted);
  const TDSPModuleChannels freeChannels = dsp->GetModuleChannelsFree();
  std::int32_t remembered = -1;
  bool success = false;
  while (MoveLines(split, false)) {
    // Each check starts from what the DSP has counted already.
    TMessageIDSet countedHere = counted;
    const TDSPResource need = split->GetResourcesCounted(countedHere);
    const std::int32_t lines = split->CountSubProcs(DSP_SUBPROC_STANDARD);
    const bool fits = need.AllLess(free) &&
                      TDSPModuleChannels(need.values[TDSPResource::CH_IN],
                                         need.values[TDSPResource::CH_OUT])
                          .AllLess(freeChannels) &&
                      lines <= maxLines;
    if (fits) {
      // Keeps the size of the last fitting part and tries for more; -1 means that none has fitted
      // yet.
      remembered = lines;
      continue;
    }
    if (remembered >= 0) {
      // Takes back the surplus from the end of the part. With groups of 4, if 8 lines fitted and
      // 12 did not, one group returns to this block and 8 remain.
      while (split->CountSubProcs(DSP_SUBPROC_STANDARD) > remembered && split->MoveLines(this, true)) {
      }
      success = true;
      break;
    }
  }
  // The lines ran out before the DSP was full, so what was moved stays in the new part.
  if (!success && remembered >= 0) success = true;
  if (!success || split->CountSubProcs(DSP_SUBPROC_STANDARD) == 0) {
    MoveAllLinesBack(split);
    DeleteSibling(split);
    used_ = used;
    stale_ = wasStale;
    return nullptr;
  }
  stale_ = true;
  return split;
}

// Rates how well the block suits this one by comparing it with the children of the same type.
// Starting from 1, each such child adds between 0 and 1: with 3 compared positions and 2 matches
// it adds 3 / 4. The extra 1 on both sides avoids a division by 0 and gives a pair without
// children the full 1.
double TDSPProcessBlock::GetSimilarity(IDSPProcessBlock* block) {
  double similarity = 1.0;
  if (!block) return similarity;
  const std::uint32_t mask = GetDSPPluginMask();
  const auto& table = Dspfunctions_ns::DSPFunctionsInfo();
  auto match = [&](IDSPProcessBlock* x, IDSPProcessBlock* y) {
    const Dspfunctions_ns::TDSPFunction* fx = table.FindFunction(x->GetProcessTypeID(), mask);
    const Dspfunctions_ns::TDSPFunction* fy = table.FindFunction(y->GetProcessTypeID(), mask);
    // Functions that run on the same plug-in count as equal even if their IDs differ. If either is
    // not in the table, the types themselves are compared.
    if (fx && fy) return fx->PluginID == fy->PluginID;
    return x->GetProcessTypeID() == y->GetProcessTypeID();
  };
  for (std::uint32_t i = 0; i < SubCount(); ++i) {
    TDSPProcessBlock* s = SubAt(i);
    if (!s || s->processType_ != block->GetProcessTypeID()) continue;
    // Only positions that both blocks have are compared, so surplus children of the longer one do
    // not lower the rating.
    const std::int32_t n = std::min(s->CountSubProcs(DSP_SUBPROC_ANY), block->CountSubProcs(DSP_SUBPROC_ANY));
    std::int32_t m = 0;
    for (std::int32_t j = 0; j < n; ++j) {
      IDSPProcessBlock* x = s->GetSubProc(j, DSP_SUBPROC_ANY);
      IDSPProcessBlock* y = block->GetSubProc(j, DSP_SUBPROC_ANY);
      if (x && y && match(x, y)) ++m;
    }
    similarity += static_cast<double>(m + 1) / static_cast<double>(n + 1);
  }
  return similarity;
}

// ---- texts

std::wstring TDSPProcessBlock::LookupName(std::int32_t kind, const wchar_t* fallback) {
  std::wstring name;
  IDSPBlockLookups* lookups = Lookups();
  if (lookups && lookups->FindBlockObjectName(static_cast<IDSPBlockLookups::TKind>(kind), GetID(), name))
    return name;
  return fallback;
}

std::wstring TDSPProcessBlock::MixerName(bool& found) {
  std::wstring name;
  found = false;
  if (IDSPBlockLookups* lookups = Lookups())
    found = lookups->FindBlockObjectName(IDSPBlockLookups::MIXER, GetID(), name);
  // The device numbers its mixers in 8 bits. A larger ID is kept out, as the conversion would turn
  // 0x101 into mixer 1.
  if (!found && GetID() <= 0xFF)
    if (IBaseDevice* device = GetDevice())
      if (IVirtualMixer* mixer = device->GetVirtualMixer(static_cast<std::uint8_t>(GetID()))) {
        name = mixer->GetMixerName();
        found = true;
      }
  return name;
}

bool TDSPProcessBlock::MixerAutomixOn() {
  // With lookups their answer is final and the device is not asked. On the other path a missing
  // device, mixer or property manager counts as off.
  if (IDSPBlockLookups* lookups = Lookups()) return lookups->IsMixerAutomixOn(GetID());
  IBaseDevice* device = GetDevice();
  IVirtualMixer* mixer =
      device && GetID() <= 0xFF ? device->GetVirtualMixer(static_cast<std::uint8_t>(GetID())) : nullptr;
  Bo_ns::IQRBPropertyManager* pm = mixer ? mixer->AsPM() : nullptr;
  return pm && pm->GetProperty(L"AutomixOn", false) && pm->GetPropertyBool(L"AutomixOn");
}

std::wstring TDSPProcessBlock::GetDescription() {
  const std::uint32_t t = processType_;
  const std::uint32_t id = GetID();
  using L = IDSPBlockLookups;
  if (t == 0) return std::wstring();
  if (IsOneOf(t, {0x1000, 0x1100, 0x1200})) return LookupName(L::FIXED_PROCESSING, L"(unknown FP)");
  // The ID holds the fader in its upper part and the layer in the low 8 bits: 515 = 2 * 256 + 3
  // gives "Fader02 Layer D".
  if (IsOneOf(t, {0x1001, 0x1101, 0x1201}))
    return Platform::FormatW(L"Fader%02d Layer %c", static_cast<int>(id / 256),
                             static_cast<wchar_t>(L'A' + id % 256));
  if (t == 0x1219)
    return Platform::FormatW(L"MultiCh %02d Layer %c", static_cast<int>(id / 256),
                             static_cast<wchar_t>(L'A' + id % 256));
  if (IsOneOf(t, {0x1002, 0x1102, 0x1202})) return LookupName(L::LEVEL_DETECT, L"(unknown LV)");
  if (IsOneOf(t, {0x1003, 0x1103, 0x1203, 0x1014, 0x1114, 0x1214})) {
    bool found = false;
    const std::wstring mixer = MixerName(found);
    if (!found) return L"(unknown mixer Sum Block)";
    return Platform::FormatW(L"%s SumBlock %d Lines", mixer.c_str(),
                             static_cast<int>(CountSubProcs(DSP_SUBPROC_STANDARD)));
  }
  if (IsOneOf(t, {0x1004, 0x1104, 0x1204, 0x1015, 0x1115, 0x1215}))
    return LookupName(L::SUM_BUS, L"(unknown Bus)");
  if (IsOneOf(t, {0x1010, 0x1110, 0x1210})) return LookupName(L::CLEAN_FEED, L"(unknown CF)");
  // Fillers are caught before the lookup, because their shared ID does not stand for an output
  // function.
  if (IsOneOf(t, {0x1006, 0x1106, 0x1206}))
    return id == DSP_FILLER_ID ? L"(Fill)" : LookupName(L::OUTPUT_FUNCTION, L"(unknown OF)");
  if (IsOneOf(t, {0x1008, 0x1108, 0x1208}))
    return id == DSP_FILLER_ID ? L"(Fill)" : LookupName(L::SUPER_OUTPUT_FUNCTION, L"(unknown SOF)");
  if (IsOneOf(t, {0x1013, 0x1017, 0x1117, 0x1217}))
    return LookupName(L::TALKBACK_MEMBER, L"(unknown talkback member)");
  // The ID is packed like that of a fader, but ports are shown from 1: 515 gives "Card 2 Port 4".
  if (t == 0x1009)
    return Platform::FormatW(L"Card %d Port %d", static_cast<int>(id / 256),
                             static_cast<int>(id % 256 + 1));
  if (t == 0x1109)
    return Platform::FormatW(L"Card %d Port %d Stagebox", static_cast<int>(id / 256),
                             static_cast<int>(id % 256 + 1));
  if (t == 0x1220) return LookupName(L::DOWNMIX, L"(unknown DMX)");
  return function_.Label;
}

std::wstring TDSPProcessBlock::GetSubProcClassText(IDSPProcessBlock* sub) {
  auto* block = sub ? dynamic_cast<TDSPProcessBlock*>(sub) : nullptr;
  TDSPProcessBlock* parent = block ? block->GetParentBlock() : nullptr;
  if (!parent) return L"none";
  std::wstring text;
  const std::pair<TDSPSubProcClass, const wchar_t*> names[] = {
      {DSP_SUBPROC_STANDARD, L"Standard"}, {DSP_SUBPROC_ADDITIONAL, L"Additional"}};
  for (const auto& [cls, name] : names) {
    // The parent holds the classes, so the child's type is looked up there. A type entered under
    // both gives "StandardAdditional", and one entered under neither an empty text.
    auto it = parent->classes_.find(cls);
    if (it != parent->classes_.end() && it->second.count(block->processType_)) text += name;
  }
  return text;
}

void TDSPProcessBlock::Dump(std::vector<std::wstring>& list, std::int32_t indent) {
  // A block of type 0 ends the listing at this point, so its children are not shown either.
  if (processType_ == 0) return;
  const std::wstring blanks(static_cast<std::size_t>(std::max(0, indent)), L' ');
  list.push_back(blanks + Platform::FormatW(L"Type: %-10s, ID:%2d, Subs:%2d, Res:%s",
                                            function_.Label.c_str(), static_cast<int>(GetID()),
                                            static_cast<int>(SubCount()),
                                            GetResources().Format().c_str()));
  for (std::uint32_t i = 0; i < SubCount(); ++i)
    if (TDSPProcessBlock* sub = SubAt(i)) sub->Dump(list, indent + 4);
  if (SubCount() > 0) list.emplace_back();
}

// ---- stored form

void TDSPProcessBlock::DoIOObject(Bo_ns::TBlockFilter* filter) {
  // Blocks are stored for information and not read back; in the other direction the call does
  // nothing.
  if (filter->GetDirection() != Bo_ns::BF_DIR_WRITE) return;
  IFittingProcessor* processor = FindFittingProcessor();
  const std::uint32_t sumBlock = processor ? processor->GetSumBlockType() : 0;
  const bool isBlock = IsType(sumBlock) || IsType(processor ? processor->GetOFBlockType() : 0) ||
                       IsType(processor ? processor->GetSOFBlockType() : 0) ||
                       IsType(processor ? processor->GetTalkbackBlockType() : 0);
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  std::uint32_t type = processType_;
  values->DoIOUInt32(L"ProcessTypeID", &type);
  if (isBlock) {
    std::uint32_t mfact = mfact_;
    // Fillers of the line type are part of this number, as CountSubProcs goes by type.
    std::uint32_t size = static_cast<std::uint32_t>(CountSubProcs(DSP_SUBPROC_STANDARD));
    values->DoIOUInt32(L"MFact", &mfact);
    values->DoIOUInt32(L"Size", &size);
  }
  if (SubCount() > 0 && IsType(sumBlock)) {
    // If there is no standard child the bus index is written as 0, and without lookups so is the
    // multichannel count.
    TDSPProcessBlock* first = static_cast<TDSPProcessBlock*>(GetSubProc(0, DSP_SUBPROC_STANDARD));
    std::uint16_t firstBus = first ? static_cast<std::uint16_t>(first->GetID()) : 0;
    IDSPBlockLookups* lookups = Lookups();
    std::uint16_t multiChannel =
        lookups ? static_cast<std::uint16_t>(lookups->GetMixerMultiChannelCount(GetID())) : 0;
    values->DoIOUInt16(L"FirstBusIndex", &firstBus);
    values->DoIOUInt16(L"MultiChCount", &multiChannel);
  }
  EndIO(values);
}

Bo_ns::IQRBClass* CreateDSPProcessBlock(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TDSPProcessBlock(parent);
}

}  // namespace Mpd_ns
