#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <typeinfo>

#include "Platform/Clock.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/FileHeader.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyStreaming.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

namespace {

// One next-report time for all filters of the process, so nested runs do not report twice.
std::atomic<std::uint32_t> g_nextProgressReport{0};

std::uint32_t VersionLow(std::int64_t version) {
  return static_cast<std::uint32_t>(version) & ~kVersionIgnoredBit;
}

}  // namespace

const wchar_t* BlockFilterCodeText(std::int16_t code) {
  switch (code) {
    case 0: return L"Ok";
    case 1: return L"End of block reached.";
    case 3: return L"End of list reached";
    case 99: return L"General warning.";
    case 100: return L"Block too short or name of value not found.";
    case 101: return L"Block too long, not all data read.";
    case 102: return L"Value has not the expected type.";
    case 103: return L"Data validation reports at least one incorrect item!";
    case 999: return L"General Error.";
    case 1000:
      return L"The File was created with a different preview version and cannot be processed";
    case 1001: return L"Software version is lower than needed for this file.";
    case 1002: return L"File version is lower than needed for this software.";
    case 1003: return L"Element to be read overlaps end of block.";
    case 1006: return L"XML section contains no text for the value.";
    case 1007: return L"Wrong file ID.";
    case 1008: return L"CRC check failed.";
    case 1009: return L"File shorter than block size.";
    case 1010: return L"Internal hardware database is not compatible with the file";
    case 1011: return L"Internal hardware database misses description for project data!";
    case 1012: return L"A block object instance is required!";
    case 1013: return L"The data stream contains an unsupported object.";
    default: return L"(No error text.)";
  }
}

std::wstring UnsupportedBlockDetails(const wchar_t* name, std::uint32_t id) {
  return Platform::FormatW(L"unsupported object skipped: block %s (ID %u)", name ? name : L"", id);
}

bool SkipEmptyPlaceholderBlock(TBlockFilter* filter) {
  // Only the binary formats wrote one; the documents find their blocks by name.
  auto* binary = dynamic_cast<TBinaryFilter*>(filter);
  return binary && binary->SkipEmptyBlock0();
}

std::int16_t DoIOOwnedBO(TBlockFilter* filter, const wchar_t* name, IBlockObject* child,
                         std::uint32_t blockID) {
  if (!filter) return BF_OK;
  // Writing, every filter leaves out a child that does not exist.
  if (filter->GetDirection() == BF_DIR_READ) SkipEmptyPlaceholderBlock(filter);
  IBlockObject* object = child;
  return filter->DoIONamedBO(name, &object, blockID);
}

void AppendBlockMessages(BlockMsgList* to, BlockMsgList* from) {
  if (!to || !from || to == from) return;
  // Messages are bookkeeping of the framework and may exist before it starts.
  TFrameworkObjectScope quiet;
  const std::uint32_t count = from->Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    TBlockMsg* source = (*from)[i];
    auto* copy = source ? static_cast<TBlockMsg*>(to->InsertNew(-1)) : nullptr;
    if (!copy) continue;
    copy->IOState = source->IOState;
    copy->Text = source->Text;
    copy->Context = source->Context;
    copy->Details = source->Details;
  }
}

// ---- construction -------------------------------------------------------------------------

TBlockFilterBase::TBlockFilterBase(Platform::Stream* stream, std::uint32_t flags,
                                   const TBlockFilterVersion* versions) {
  InitRoot(stream, flags, versions);
}

TBlockFilterBase::TBlockFilterBase(const std::wstring& fileName, std::uint32_t flags,
                                   const TBlockFilterVersion* versions)
    : fileName_(fileName) {
  InitRoot(nullptr, flags, versions);
}

TBlockFilterBase::TBlockFilterBase(TBlockFilter* parent) {
  InitSub(parent);
  stream_ = parent->GetStream();
  if (stream_ && parent->GetDirection() == BF_DIR_READ)
    startPosition_ = static_cast<std::uint32_t>(stream_->Position());
  flags_ = parent->GetFlags();
}

TBlockFilterBase::TBlockFilterBase(TBlockFilter* parent, Platform::Stream* stream,
                                   std::uint32_t flags) {
  InitSub(parent);
  stream_ = stream;
  startPosition_ = 0;
  flags_ = flags;
}

void TBlockFilterBase::InitRoot(Platform::Stream* stream, std::uint32_t flags,
                                const TBlockFilterVersion* versions) {
  versions_.fileVersionRead = 0;
  versions_.lowestSoftwareVersionRead = 0;
  versions_.lowestFirmwareVersionRead = 0;
  Open(stream, flags, versions);
}

namespace {

// The filter as a TBlockFilterBase, or null. A run's sub-filters are all of one or two classes,
// so the cast is made once per class met and kept per thread as the distance between the two
// parts of the object, which one class always has (TBlockFilter is a part of it only once).
TBlockFilterBase* AsFilterBase(TBlockFilter* filter) {
  constexpr std::ptrdiff_t kNotBase = PTRDIFF_MIN;
  constinit thread_local const std::type_info* lastType = nullptr;
  constinit thread_local std::ptrdiff_t lastOffset = kNotBase;
  const std::type_info* type = &typeid(*filter);
  if (type != lastType) {
    auto* base = dynamic_cast<TBlockFilterBase*>(filter);
    lastOffset = base ? reinterpret_cast<char*>(base) - reinterpret_cast<char*>(filter) : kNotBase;
    lastType = type;
  }
  if (lastOffset == kNotBase) return nullptr;
  return reinterpret_cast<TBlockFilterBase*>(reinterpret_cast<char*>(filter) + lastOffset);
}

}  // namespace

void TBlockFilterBase::InitSub(TBlockFilter* parent) {
  versions_ = *parent->GetVersions();
  writeTime_ = 0;
  parent_ = parent;
  direction_ = parent->GetDirection();
  progress_ = parent->GetProgress();
  progressInterval_ = parent->GetProgressInterval();
  objectCount_ = parent->GetObjectCount();
  startObjectCount_ = objectCount_;
  useProgressMonitor_ = parent->GetUseProgressMonitor();
  depth_ = parent->GetDepth() + 1;
  // The run's list is reached through its owner, taken once, so that it costs the same at any
  // depth and is made only at the first message.
  if (auto* base = AsFilterBase(parent)) {
    messageOwner_ = base->messageOwner_;
    parentMessages_ = base->parentMessages_;
  } else {
    messageOwner_ = nullptr;
    parentMessages_ = parent->GetMessages();
  }
  streamedKeys_ = parent->GetStreamedKeys();
  status_ = 0;
  firstCall_ = true;
  listEndExpected_ = false;
}

void TBlockFilterBase::TakeInheritedOf(const TBlockFilterBase* parent) {
  // The fields of InitSub and of the sub-filter constructor, read straight from the parent.
  direction_ = parent->direction_;
  progress_ = parent->progress_;
  progressInterval_ = parent->progressInterval_;
  useProgressMonitor_ = parent->useProgressMonitor_;
  messageOwner_ = parent->messageOwner_;
  parentMessages_ = parent->parentMessages_;
  streamedKeys_ = parent->streamedKeys_;
  stream_ = parent->stream_;
  flags_ = parent->flags_;
  inheritedStamp_ = parent->inheritedStamp_;
}

std::uint64_t TBlockFilterBase::NewInheritedStamp() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void TBlockFilterBase::Restamp() { inheritedStamp_ = NewInheritedStamp(); }

TBlockFilterBase::~TBlockFilterBase() {
  ForgetBlocksOpenedUnder(this);
  if (!parent_) {
    ownStream_.reset();
    if (ownStreamedKeys_ && !ownStreamedKeys_->Empty() &&
        Qrbinfo_ns::InfoFormatter().GetMessageLevel() > 5) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"TBlockFilter Streamed %u Properties",
                                               static_cast<unsigned>(ownStreamedKeys_->Size()));
    }
  }
}

void TBlockFilterBase::Release() { delete this; }

void TBlockFilterBase::Open(Platform::Stream* stream, std::uint32_t flags,
                            const TBlockFilterVersion* versions) {
  messages_.reset();
  messageOwner_ = this;
  parentMessages_ = nullptr;
  okPending_ = false;
  if (ownStream_ && ownStream_.get() != stream) ownStream_.reset();
  stream_ = stream;
  parent_ = nullptr;
  blockName_ = nullptr;
  valueName_ = nullptr;
  currentObject_ = nullptr;
  status_ = 0;
  direction_ = BF_DIR_NONE;
  depth_ = 0;
  listEndExpected_ = false;
  firstCall_ = true;
  writeTime_ = 0;
  progress_ = TBlockFilterProgress{};
  progressInterval_ = 0;
  flags_ = flags;
  if (versions) versions_ = *versions;
  ownStreamedKeys_ = std::make_unique<TStreamedKeys>();
  streamedKeys_ = ownStreamedKeys_.get();
  Restamp();
}

// ---- the places streamed in a run ---------------------------------------------------------

TStreamedKeys::~TStreamedKeys() {
  for (auto& [region, table] : tables_) std::free(table);
  for (TPage* block : blocks_) std::free(block);
}

TStreamedKeys::TTable* TStreamedKeys::FindTable(std::uintptr_t region) const {
  if (lastTable_ && region == lastRegion_) return lastTable_;
  const auto found = tables_.find(region);
  if (found == tables_.end()) return nullptr;
  lastRegion_ = region;
  lastTable_ = found->second;
  return lastTable_;
}

const TStreamedKeys::TPage* TStreamedKeys::FindPageSlow(std::uintptr_t number) const {
  const TTable* table = FindTable(number >> kTableShift);
  TPage* page = table ? table->pages[number & kTableMask] : nullptr;
  if (!page) return nullptr;
  lastNumber_ = number;
  last_ = page;
  return page;
}

TStreamedKeys::TPage& TStreamedKeys::GetPageSlow(std::uintptr_t number) {
  const std::uintptr_t region = number >> kTableShift;
  TTable* table = FindTable(region);
  if (!table) {
    // calloc spares the clearing where the memory is fresh, and so zero already.
    table = static_cast<TTable*>(std::calloc(1, sizeof(TTable)));
    if (!table) throw std::bad_alloc();
    try {
      tables_.emplace(region, table);
    } catch (...) {
      std::free(table);
      throw;
    }
    lastRegion_ = region;
    lastTable_ = table;
  }
  TPage*& page = table->pages[number & kTableMask];
  if (!page) {
    if (used_ == kPagesPerBlock) {
      blocks_.reserve(blocks_.size() + 1);
      auto* block = static_cast<TPage*>(std::calloc(kPagesPerBlock, sizeof(TPage)));
      if (!block) throw std::bad_alloc();
      blocks_.push_back(block);
      used_ = 0;
    }
    page = blocks_.back() + used_++;
  }
  lastNumber_ = number;
  last_ = page;
  return *page;
}

bool TStreamedKeys::TOffGrid::Insert(std::uintptr_t key) {
  if (slots_.empty() || (used_ + 1) * 2 > slots_.size()) {
    // Half full at most, so that a probe ends soon; the keys move only once the new table stands.
    TOffGrid bigger;
    const std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    bigger.slots_.assign(size, 0);
    bigger.shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    for (std::uintptr_t held : slots_)
      if (held != 0) bigger.Place(held);
    bigger.used_ = used_;
    *this = std::move(bigger);
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (slots_[i] == key) return false;
    if (slots_[i] == 0) {
      slots_[i] = key;
      ++used_;
      return true;
    }
  }
}

void TStreamedKeys::TOffGrid::Place(std::uintptr_t key) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(key);
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = key;
}

// ---- status and messages ------------------------------------------------------------------

void TBlockFilterBase::AddMessage(std::int16_t code, const std::wstring& details) {
  if (code > status_) status_ = code;
  if (code < BF_FIRST_MESSAGE) return;
  AppendMessage(code, details);
}

TBlockMsg* TBlockFilterBase::AppendMessage(std::int16_t code, const std::wstring& details) {
  BlockMsgList* list = MessageList(true);
  if (!list) return nullptr;
  TFrameworkObjectScope quiet;
  auto* message = static_cast<TBlockMsg*>(list->InsertNew(-1));
  if (!message) return nullptr;
  // The strings keep at most their capacities (100 for the text, 255 for the others).
  message->IOState = code;
  message->Text = BlockFilterCodeText(code);
  message->Context = GetContext();
  message->Details = details;
  return message;
}

BlockMsgList* TBlockFilterBase::MessageList(bool make) {
  TBlockFilterBase* owner = messageOwner_;
  if (!owner) return parentMessages_;
  if (make && !owner->messages_) {
    TFrameworkObjectScope quiet;
    owner->messages_.reset(new BlockMsgList(nullptr, 0, L"BlockMsg", 0));
  }
  if (make && owner->okPending_) {
    // The "Ok" of a clean run, made only once somebody looks at the list.
    owner->okPending_ = false;
    if (owner->messages_->Size() == 0) owner->AppendMessage(BF_OK, L"");
  }
  return owner->messages_.get();
}

std::int16_t TBlockFilterBase::GetRunResult() {
  TBlockFilterBase* owner = messageOwner_;
  if (!owner) {
    const TBlockMsg* worst = GetWorstMessage();
    return worst ? worst->IOState : status_;
  }
  BlockMsgList* list = owner->messages_.get();
  const std::uint32_t count = list ? list->Size() : 0;
  if (count == 0) {
    owner->okPending_ = true;
    return BF_OK;
  }
  std::int16_t worst = (*list)[0]->IOState;
  for (std::uint32_t i = 1; i < count; ++i) worst = std::max(worst, (*list)[i]->IOState);
  return worst;
}

BlockMsgList* TBlockFilterBase::GetMessages() { return MessageList(true); }

TBlockMsg* TBlockFilterBase::GetWorstMessage() {
  BlockMsgList* list = MessageList(true);
  if (!list) return nullptr;
  const std::uint32_t count = list->Size();
  if (count == 0) return AppendMessage(BF_OK, L"");
  TBlockMsg* worst = nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    TBlockMsg* message = (*list)[i];
    if (message && (!worst || message->IOState > worst->IOState)) worst = message;
  }
  return worst;
}

void TBlockFilterBase::AppendRunMessages(TBlockFilterBase* other) {
  // Sub-filters of one run share its list: only another run's messages are copied.
  BlockMsgList* from = other->MessageList(false);
  if (!from || from->Size() == 0) return;
  AppendBlockMessages(MessageList(true), from);
}

void TBlockFilterBase::AppendMessagesOf(TBlockFilter* other) {
  if (!other || other == this) return;
  if (auto* base = dynamic_cast<TBlockFilterBase*>(other)) AppendMessagesOf(base);
  else AppendBlockMessages(MessageList(true), other->GetMessages());
}

void TBlockFilterBase::GetMessagesText(std::wstring& text) {
  BlockMsgList* list = MessageList(true);
  const std::uint32_t count = list ? list->Size() : 0;
  if (count == 0) {
    text += L"\nNO messages from blockfilter.";
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    if (TBlockMsg* message = (*list)[i])
      text += Platform::FormatW(L"\n%u - %s", static_cast<unsigned>(i + 1),
                                message->GetMessageText().c_str());
  }
}

std::int16_t TBlockFilterBase::WriteFileHeader(const wchar_t* fileID) {
  direction_ = BF_DIR_WRITE;
  Restamp();
  if (!(flags_ & BF_MODE_NO_FILE_HEADER)) {
    fileID_ = fileID ? fileID : L"";
    DoFileHeader(*this);
  }
  return GetRunResult();
}

void TBlockFilterBase::SetUTF16Text(bool on) {
  if (on) flags_ |= BF_MODE_UTF16;
  else flags_ &= ~BF_MODE_UTF16;
  Restamp();
}

void TBlockFilterBase::ExpectListEnd() {
  if (direction_ != BF_DIR_WRITE) listEndExpected_ = true;
}

// ---- names and context --------------------------------------------------------------------

std::wstring TBlockFilterBase::GetContext() {
  std::wstring context;
  if (parent_) context = parent_->GetContext();
  if (blockName_) {
    for (const wchar_t* p = blockName_; *p; ++p) {
      wchar_t c = *p;
      if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        context += c;
    }
  }
  context += L':';
  if (valueName_) context += valueName_;
  return context;
}

std::wstring TBlockFilterBase::GetValueName() { return valueName_ ? valueName_ : L""; }

// ---- progress and counts ------------------------------------------------------------------

void TBlockFilterBase::SetProgress(TBlockFilterProgress callback, std::int32_t intervalMs) {
  progress_ = callback;
  progressInterval_ = intervalMs;
  Restamp();
}

void TBlockFilterBase::StepProgress() {
  if (!stream_) return;
  if (progress_.function) {
    std::uint32_t now = Platform::TickCountMs();
    if (now > g_nextProgressReport.load()) {
      g_nextProgressReport.store(now + static_cast<std::uint32_t>(progressInterval_));
      if (direction_ == BF_DIR_WRITE) progress_.function(progress_.target, this, 0, objectCount_);
      else
        progress_.function(progress_.target, this, static_cast<std::uint32_t>(stream_->Size()),
                           static_cast<std::uint32_t>(stream_->Position()));
    }
    return;
  }
  if (useProgressMonitor_ && Qrbinfo_ns::OPM_IsAvailable()) {
    Qrbinfo_ns::OPM_SetMax(static_cast<std::int32_t>(stream_->Size()));
    Qrbinfo_ns::OPM_SetPosition(static_cast<std::int32_t>(stream_->Position()));
  }
}

// ---- block search -------------------------------------------------------------------------

bool TBlockFilterBase::FindBlock(std::uint32_t id) {
  if (!stream_) return id == 0;
  std::int32_t hint = currentObject_ ? currentObject_->GetFixedBlockSize() : -1;
  std::int64_t searchStart = static_cast<std::int64_t>(GetHeaderSize(hint)) + startPosition_;
  stream_->SetPosition(searchStart);
  std::uint32_t last = 0;
  while (last != id) {
    if (stream_->Position() >= searchStart + GetBlockSize()) break;
    std::uint32_t peeked = PeekBlockID();
    if (peeked == last) break;  // no progress: the stream does not move on
    last = peeked;
    if (peeked != id) SkipBlock(peeked, false);
  }
  if (last == id) {
    // An end of block met by an earlier read no longer holds: the stream stands on a block.
    if (status_ == BF_END_OF_BLOCK) status_ = BF_OK;
    return true;
  }
  stream_->SetPosition(searchStart);
  return false;
}

// ---- version comparisons ------------------------------------------------------------------

std::uint32_t TBlockFilterBase::FileVersionForCompare() const {
  return versions_.fileVersionRead & ~kVersionIgnoredBit;
}

bool TBlockFilterBase::IsFileVersionLower(std::int64_t version) {
  return versions_.fileVersionRead != 0 && FileVersionForCompare() < VersionLow(version);
}

bool TBlockFilterBase::IsFileVersionHigher(std::int64_t version) {
  return versions_.fileVersionRead != 0 && FileVersionForCompare() > VersionLow(version);
}

bool TBlockFilterBase::IsFileVersionEqual(std::int64_t version) {
  return versions_.fileVersionRead != 0 && FileVersionForCompare() == VersionLow(version);
}

bool TBlockFilterBase::IsFileVersionAtLeast(std::int64_t version) {
  return versions_.fileVersionRead != 0 && FileVersionForCompare() >= VersionLow(version);
}

bool TBlockFilterBase::IsFileVersionInRange(std::int64_t low, std::int64_t high) {
  if (versions_.fileVersionRead == 0) return false;
  std::uint32_t v = FileVersionForCompare();
  return VersionLow(low) <= v && v < VersionLow(high);
}

// ---- property streaming -------------------------------------------------------------------

// Described properties stream through the property manager, one value operation each.
std::int16_t TBlockFilterBase::DoIOProperties(IQRBPropertyManager* manager) {
  return StreamProperties(this, manager);
}
std::int16_t TBlockFilterBase::DoIOProperty(IQRBProperty* property) {
  SetValueName(property ? property->GetName().c_str() : nullptr);
  std::int16_t result = StreamProperty(this, property);
  SetValueName(nullptr);
  return result;
}

// ---- the stream ---------------------------------------------------------------------------

bool TBlockFilterBase::PrepareStream() {
  if (!fileName_.empty() && !stream_) {
    try {
      auto mode = direction_ == BF_DIR_READ ? Platform::FileStream::Mode::Read
                                            : Platform::FileStream::Mode::Create;
      ownStream_ = std::make_unique<Platform::FileStream>(std::filesystem::path(fileName_), mode);
      stream_ = ownStream_.get();
      Restamp();
    } catch (const std::exception& e) {
      AddMessage(BF_GENERAL_ERROR,
                 Platform::FormatW(L"Cannot open file(%s): %S", fileName_.c_str(), e.what()));
      return false;
    }
  }
  if (!stream_) return false;
  bool keepPosition =
      (flags_ & BF_MODE_KEEP_POSITION) || ((flags_ & BF_MODE_FIRST_CALL) && !firstCall_);
  if (!keepPosition) stream_->SetPosition(0);
  return true;
}

bool TBlockFilterBase::BeginRun(std::int32_t direction, bool* prepared) {
  direction_ = direction;
  Restamp();
  if (prepared) *prepared = false;
  if (firstCall_) {
    if (!PrepareStream()) {
      if (status_ < BF_FIRST_ERROR) AddMessage(BF_GENERAL_ERROR, L"no stream");
      return false;
    }
    status_ = 0;
    if (prepared) *prepared = true;
  }
  if (flags_ & BF_MODE_FIRST_CALL) firstCall_ = false;
  return true;
}

std::int16_t TBlockFilterBase::EndRun() {
  CloseOwnStream();
  return GetRunResult();
}

void TBlockFilterBase::CloseOwnStream() {
  if (fileName_.empty() || (flags_ & BF_MODE_FIRST_CALL)) return;
  if (ownStream_ && stream_ == ownStream_.get()) stream_ = nullptr;
  Restamp();
  ownStream_.reset();
}

void TBlockFilterBase::DumpStream(const std::wstring& fileName) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (!stream_) {
    log.PrintMessage(0x103,
                     L"TBlockFilterBase::DumpStream : got invalid Stream, could not write to "
                     L"file(%s)",
                     fileName.c_str());
    return;
  }
  std::int64_t earlier = stream_->Position();
  try {
    Platform::FileStream out(std::filesystem::path(fileName), Platform::FileStream::Mode::Create);
    stream_->SetPosition(0);
    out.CopyFrom(*stream_, 0);
    stream_->SetPosition(earlier);
    log.PrintMessage(0x105, L"TBlockFilterBase::DumpStream to file(%s), size(%i) bytes-writen(%i)",
                     fileName.c_str(), static_cast<int>(stream_->Size()),
                     static_cast<int>(stream_->Size() - earlier));
  } catch (const std::exception&) {
    stream_->SetPosition(earlier);
    log.PrintMessage(0x102, L"TBlockFilterBase::DumpStream to file(%s), failed", fileName.c_str());
  }
}

}  // namespace Bo_ns
