// The binary filter's blocks: named objects, sub-blocks with their headers and footers, the
// skipping of blocks and the compressed blocks.
#include "QRBData/BinaryFilter.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilterFrames.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockValue.h"
#include "QRBData/FileHeader.h"
#include "QRBData/PassFilterBase.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

namespace {

constexpr std::size_t kZlibChunk = 64 * 1024;
// Deflate cannot expand data by more than about 1032:1; a count beyond that is a lie.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// The content size of the last compressed block this thread wrote.
thread_local std::int64_t lastCompressedContent = 0;

// The content stream of the last compressed block this thread wrote, kept for the next one: its
// memory is the process's already, where a new stream of some megabytes takes a page fault for
// every page it fills, on every save. A larger one goes back when its block is written.
constexpr std::size_t kKeptContentBytes = std::size_t{64} << 20;
thread_local std::unique_ptr<Platform::MemoryStream> keptContent;

// All bits of a field of n bytes.
std::uint32_t FieldMask(std::size_t n) {
  return n >= 4 ? 0xFFFFFFFFu : (std::uint32_t{1} << (8 * n)) - 1;
}

// A big-endian field of one to four bytes, as the block headers hold them.
inline std::uint32_t LoadField(const std::uint8_t* b, std::size_t n) {
  switch (n) {
    case 1: return b[0];
    case 2: return (std::uint32_t{b[0]} << 8) | b[1];
    case 3: return (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[1]} << 8) | b[2];
    default: {
      std::uint32_t v;
      std::memcpy(&v, b, 4);
      return __builtin_bswap32(v);
    }
  }
}

}  // namespace

// ---- blocks -------------------------------------------------------------------------------

bool TBinaryFilter::IsFormatClass() const {
  const std::type_info& type = typeid(*this);
  return type == typeid(TBinaryFilter) || type == typeid(TBigBinaryFilter) ||
         type == typeid(TBinaryFilter32);
}

std::int16_t TBinaryFilter::DoIONamedBO(const wchar_t* name, IBlockObject** object,
                                        std::uint32_t id) {
  return formatClass_ ? StreamNamedBO<true>(name, object, id)
                      : StreamNamedBO<false>(name, object, id);
}

// With kOwn, this filter and its sub-filters are of the format classes themselves (TakeFrame
// keeps it so): their block operations and status are taken without a virtual call.
template <bool kOwn>
std::int16_t TBinaryFilter::StreamNamedBO(const wchar_t* name, IBlockObject** object,
                                          std::uint32_t id) {
  IBlockObject* target = object ? *object : nullptr;
  const bool writing = IsWriting();
  // A vector's new element, read on the thread that made it: nobody else can reach it, unless a
  // unique name registers it (checked below, after its ID is set).
  const bool unpublished = !writing && TakeUnpublished(target);
  if (writing) {
    if (!target) return Status();
    // An empty container asked for by ID is left out, as in every format.
    if (id != 0 && target->IsEmptyContainer()) return Status();
  }
  // The object's options are asked once: a read needs them for its lock and its ID.
  std::uint16_t options = !writing && target ? target->GetOptions() : 0;
  // Held from the first look at the object's block option to its footer: a save of the same
  // object on another thread reads and sets that option as well.
  IBlockObject* locked =
      target && (!unpublished || (options & BO_OPT_UNIQUE_NAMING)) ? target : nullptr;
  Qrbutil_ns::IQRBSyncObject* blockSync = locked ? locked->GetLockObject() : nullptr;
  // Made only where there is a lock to take: most blocks are new elements that need none.
  std::optional<Qrbutil_ns::TBAutoLock> blockLock;
  if (blockSync) blockLock.emplace(blockSync, !writing, NamedBOLockLabel());
  if (target) target->BeforeDoIO(this);

  std::uint32_t blockID = writing ? (id != 0 ? id : target->GetID()) : id;
  std::uint32_t option = target ? *target->GetBlockOptionRef() : 0;
  const std::int32_t sizeHint = target ? target->GetFixedBlockSize() : -1;
  const bool extended = target ? target->GetFlag8() : false;

  const std::uint32_t ownOption = option;
  TBlockFilter* sub = nullptr;
  if constexpr (kOwn) OpenSubBlock<true>(sub, name, &blockID, &option, id != 0, sizeHint, extended);
  else BeginSubBlock(sub, name, &blockID, &option, id != 0, sizeHint, extended);
  if (!writing) option = BlockOptionAsRead(option, ownOption);
  const auto resultOf = [](TBlockFilter* filter) {
    if constexpr (kOwn) return static_cast<TBinaryFilter*>(filter)->Status();
    else return filter->GetResult();
  };

  // A header that was refused says nothing about compression.
  const bool headerOk = Status() == 0 && resultOf(sub) <= BF_END_OF_BLOCK;
  const bool compressed =
      headerOk && (option & 0x02) && !(TBlockFilterBase::GetFlags() & BF_MODE_IN_COMPRESSED);
  const wchar_t* way = writing ? L"write" : L"read";
  if (compressed) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x105,
        Platform::FormatW(L"%s - Begin %%s compressed object(%%s)", CompressLogPrefix()).c_str(),
        way, name ? name : L"");
    BeginCompressedBlock(sub);
  }

  // The outer block's fault (a damaged compressed stream) also stops the content.
  const std::int16_t subStatus =
      compressed ? std::max(sub->GetResult(), sub->GetParent()->GetResult() >= BF_FIRST_ERROR
                                                  ? sub->GetParent()->GetResult()
                                                  : std::int16_t{0})
                 : resultOf(sub);
  if (Status() == 0 && (subStatus == 0 || subStatus == BF_END_OF_BLOCK)) {
    bool skipped = false;
    if (!writing && !target) {
      IBlockObject* current = GetCurrentBO();
      target = current ? current->GetExtraCount(id) : nullptr;
      if (object) *object = target;
      if (target) options = target->GetOptions();
      if (!target) {
        // No object to take the block: it is passed over, and the rest of the data still reads.
        auto* block = static_cast<TBinaryFilter*>(compressed ? sub->GetParent() : sub);
        sub->AddMessage(BF_GENERAL_WARNING, UnsupportedBlockDetails(name, blockID));
        static_cast<TBinaryFilter*>(sub)->SetStatus(BF_END_OF_BLOCK);
        block->SetStatus(BF_END_OF_BLOCK);
        if (RunStream())
          RunStream()->SetPosition(
              std::min<std::int64_t>(block->blockStart_ + block->blockSize_, dataEnd_));
        skipped = true;
      }
    }
    if (!skipped) {
      target->SetBlockOption(option);
      if (!writing && !(options & BO_OPT_KEEP_ID_ON_READ)) target->SetID(blockID, 1);
      if (subStatus == BF_END_OF_BLOCK && !writing) {
        target->ClearWithoutNotify();
      } else {
        if constexpr (kOwn)
          static_cast<TBinaryFilter*>(sub)->TBlockFilterBase::SetCurrentBO(target);
        else sub->SetCurrentBO(target);
        // An object found for an unknown block was not locked above.
        const bool reachable =
            target != locked && (!unpublished || (options & BO_OPT_UNIQUE_NAMING));
        Qrbutil_ns::IQRBSyncObject* sync = reachable ? target->GetLockObject() : nullptr;
        std::optional<Qrbutil_ns::TBAutoLock> lock;
        if (sync) lock.emplace(sync, !writing, NamedBOLockLabel());
        TBlockFilterBase::AddObjectCount(1);
        // The guard of GuardedDoIOObject, without a call of its own per block.
        try {
          target->DoIOObject(sub);
        } catch (const std::exception& e) {
          RaiseDoIOObjectReport(e, __FILE__, "TBinaryFilter::DoIONamedBO", __LINE__);
        }
      }
    }
  } else if (!writing && target) {
    target->ClearWithoutNotify();
  }

  if (compressed) {
    EndCompressedBlock(sub);
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x105,
        Platform::FormatW(L"%s - End %%s compressed object(%%s)", CompressLogPrefix()).c_str(), way,
        name ? name : L"");
  }
  if constexpr (kOwn) CloseSubBlock<true>(sub, option);
  else EndSubBlock(sub, option);
  return Status();
}

[[gnu::always_inline]] inline void TBinaryFilter::RefuseDeepNesting() {
  // Only where a block follows: an absent optional child at the deepest level is no fault.
  if (TBlockFilterBase::GetDepth() >= BF_MAX_DEPTH && Status() == BF_OK && !IsWriting())
    AddMessage(BF_GENERAL_ERROR, Platform::FormatW(L"blocks nested deeper than %i", BF_MAX_DEPTH));
}

void TBinaryFilter::BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                                  std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                                  bool extendedSize) {
  if (formatClass_)
    OpenSubBlock<true>(subFilter, name, id, option, idGiven, sizeHint, extendedSize);
  else OpenSubBlock<false>(subFilter, name, id, option, idGiven, sizeHint, extendedSize);
}

template <bool kOwn>
[[gnu::always_inline]] inline void TBinaryFilter::OpenSubBlock(
    TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id, std::uint32_t* option,
    bool idGiven, std::int32_t sizeHint, bool extendedSize) {
  if (!IsWriting()) {
    if (Status() == BF_END_OF_BLOCK || AtDataEnd()) {
      if (IsListEndExpected()) {
        RaiseStatus(BF_END_OF_LIST);
        SetListEndExpected(false);
      } else if (idGiven) {
        RaiseStatus(BF_END_OF_BLOCK);
      } else {
        AddMessage(BF_MISSING, L"");
      }
    }
    RefuseDeepNesting();
  }
  TBinaryFilter* sub = TakeFrame();
  subFilter = sub;
  if constexpr (kOwn) UncountValuesGroup(sub, name);
  else PrepareSubFilter(sub, name);
  if (Status() == 0) {
    if constexpr (kOwn) sub->BlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
    else sub->DoBlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
  }
}

std::int32_t TBinaryFilter::EndSubBlock(TBlockFilter*& subFilter, std::uint32_t option) {
  return formatClass_ ? CloseSubBlock<true>(subFilter, option)
                      : CloseSubBlock<false>(subFilter, option);
}

template <bool kOwn>
[[gnu::always_inline]] inline std::int32_t TBinaryFilter::CloseSubBlock(TBlockFilter*& subFilter,
                                                                        std::uint32_t option) {
  auto* sub = static_cast<TBinaryFilter*>(subFilter);
  if (!sub || sub == this) {
    subFilter = this;
    return static_cast<std::int32_t>(blockSize_);
  }
  TBlockFilterBase::AddObjectCount(sub->TBlockFilterBase::GetObjectCountDelta());
  if (Status() == 0) {
    if constexpr (kOwn) sub->BlockFooter(option);
    else sub->DoBlockFooter(option);
  }
  AppendMessagesOf(sub);
  if (sub->Status() >= BF_FIRST_ERROR) {
    AddMessage(sub->Status(), L"");
    OnSubBlockFailed(sub);
  }
  if (!IsWriting()) {
    if (RunStream() && Position() == blockStart_ + static_cast<std::int64_t>(blockSize_)) {
      RaiseStatus(BF_END_OF_BLOCK);
      if (HasProgressReceiver()) TBlockFilterBase::StepProgress();
    }
  } else if (sub->TBlockFilterBase::GetObjectCount() != 0) {
    if (HasProgressReceiver()) TBlockFilterBase::StepProgress();
  }
  const std::int32_t size = static_cast<std::int32_t>(sub->blockSize_);
  GiveBackSubFilter(sub);
  subFilter = this;
  return size;
}

[[gnu::always_inline]] inline bool TBinaryFilter::CompleteHeaderRead(const wchar_t* name,
                                                                     std::uint32_t* id,
                                                                     bool idGiven,
                                                                     std::uint32_t idRead,
                                                                     std::uint32_t sizeRead) {
  if (Status() != BF_END_OF_BLOCK) {
    AddMessage(BF_HEADER_INCOMPLETE, L"");
    return false;
  }
  if (idGiven && idRead != *id) {
    RaiseStatus(BF_OTHER_ID);
    blockSize_ = 0;
    RunStream()->SetPosition(blockStart_);
    return false;
  }
  blockSize_ = sizeRead;
  if (blockSize_ != 0) SetStatus(0);
  *id = idRead;
  const std::int64_t pos = Position();
  if (pos + static_cast<std::int64_t>(blockSize_) > dataEnd_) {
    AddMessage(BF_FILE_TOO_SHORT, L"");
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x102,
        (GetFilterName() +
         L"::DoBlockHeader Error: File Too Short - Size beyond StreamSize (Near Object \"%s\")")
            .c_str(),
        name ? name : L"");
  }
  blockStart_ = pos;
  return true;
}

[[gnu::always_inline]] inline void TBinaryFilter::ReadBlockHeader(
    const TBinaryBlockLayout& layout, const wchar_t* name, std::uint32_t* id, std::uint32_t* option,
    bool idGiven, std::int32_t sizeHint) {
  const bool sized = sizeHint < 0;
  // The header's own length bounds its reads.
  const std::int32_t headerBytes =
      layout.idBytes + layout.optionBytes + (sized ? layout.sizeBytes : 0);
  blockStart_ = Position();
  blockSize_ = static_cast<std::uint32_t>(headerBytes);
  fieldEnd_ = -1;
  std::uint32_t idRead = 0, optionRead = 0, sizeRead = 0;
  const std::uint8_t* header = nullptr;
  if (memory_ && Status() == BF_OK)
    header = memory_->ReadInPlace(static_cast<std::size_t>(headerBytes));
  if (header) {
    // The whole header lies in memory: its fields are taken at once, and the header block is
    // used up, as the field reads one by one would have left it.
    idRead = LoadField(header, layout.idBytes);
    optionRead = LoadField(header + layout.idBytes, layout.optionBytes);
    if (sized) sizeRead = LoadField(header + layout.idBytes + layout.optionBytes, layout.sizeBytes);
    SetStatus(BF_END_OF_BLOCK);
  } else {
    ReadBE(layout.idBytes, &idRead);
    ReadBE(layout.optionBytes, &optionRead);
    if (sized) ReadBE(layout.sizeBytes, &sizeRead);
  }
  if (!sized) sizeRead = static_cast<std::uint32_t>(sizeHint) & FieldMask(layout.sizeBytes);
  const bool sizeInOption = layout.sizeInOption && extendedSize_;
  if (sizeInOption) sizeRead += optionRead << 16;
  if (layout.recordsHeaderLength) headerLength_ = headerBytes;
  if (!CompleteHeaderRead(name, id, idGiven, idRead, sizeRead)) return;
  if (!sizeInOption) *option = optionRead;
  NoteFieldEnd();
}

void TBinaryFilter::DoBlockHeader(const wchar_t* name, std::uint32_t* id, std::uint32_t* option,
                                  bool idGiven, std::int32_t sizeHint, bool extendedSize) {
  BlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
}

[[gnu::always_inline]] inline void TBinaryFilter::BlockHeader(const wchar_t* name,
                                                              std::uint32_t* id,
                                                              std::uint32_t* option, bool idGiven,
                                                              std::int32_t sizeHint,
                                                              bool extendedSize) {
  const TBinaryBlockLayout& layout = *layout_;
  if (layout.recordsHeaderLength) headerLength_ = 0;
  SetBlockName(name);
  extendedSize_ = extendedSize;
  Platform::Stream* stream = RunStream();
  if (!stream) return;
  if (*option & 0x01) {
    blockSize_ = static_cast<std::uint32_t>(std::max(sizeHint, 0));
    blockStart_ = stream->Position();
    NoteFieldEnd();
    return;
  }
  const bool sized = sizeHint < 0;
  if (IsWriting()) {
    // The header's fields go out in one write; a size to come is written as zero, patched by
    // the footer.
    std::uint8_t header[12];
    std::size_t length = 0;
    binary_fields::PutBE(*id, header, layout.idBytes);
    length += layout.idBytes;
    binary_fields::PutBE(*option & layout.optionMask, header + length, layout.optionBytes);
    length += layout.optionBytes;
    if (sized) {
      binary_fields::PutBE(0, header + length, layout.sizeBytes);
      length += layout.sizeBytes;
    }
    const std::int64_t start = Position();
    WriteStream(header, length);
    const std::int64_t end = Position();
    if (sized) {
      // Where the size field went; a write refused after an error put nothing.
      sizeFieldPos_ = end == start ? start : end - static_cast<std::int64_t>(layout.sizeBytes);
      blockSize_ = 0;
    } else {
      sizeFieldPos_ = -1;
      blockSize_ = static_cast<std::uint32_t>(sizeHint);
    }
    blockStart_ = end;
    return;
  }
  // The formats' own layouts are read with their widths known at compile time.
  if (layout_ == &kBinary32Layout)
    ReadBlockHeader(kBinary32Layout, name, id, option, idGiven, sizeHint);
  else if (layout_ == &kBinaryLayout)
    ReadBlockHeader(kBinaryLayout, name, id, option, idGiven, sizeHint);
  else if (layout_ == &kBigBinaryLayout)
    ReadBlockHeader(kBigBinaryLayout, name, id, option, idGiven, sizeHint);
  else ReadBlockHeader(layout, name, id, option, idGiven, sizeHint);
}

[[gnu::always_inline]] inline void TBinaryFilter::ReadFooter() {
  const std::int64_t end = blockStart_ + static_cast<std::int64_t>(blockSize_);
  const std::int64_t pos = Position();
  if (pos == end) {
    RaiseStatus(BF_END_OF_BLOCK);
    // The usual end: the position is already where it must be.
    if (end <= dataEnd_) return;
  } else if (pos > end) {
    AddMessage(BF_FILE_TOO_SHORT, L"");
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x102, (GetFilterName() + L"::DoBlockFooter Error: File Too Short - Size beyond StreamSize")
                   .c_str());
  } else {
    AddMessage(BF_BLOCK_TOO_LONG, L"");
  }
  // Never beyond the data: a damaged size must not carry the parent past its own end.
  RunStream()->SetPosition(std::min(end, dataEnd_));
}

void TBinaryFilter::DoBlockFooter(std::uint32_t option) { BlockFooter(option); }

[[gnu::always_inline]] inline void TBinaryFilter::BlockFooter(std::uint32_t option) {
  Platform::Stream* stream = RunStream();
  if (stream) {
    if (option & 0x01) {
      blockSize_ = static_cast<std::uint32_t>(stream->Position() - blockStart_);
      fieldEnd_ = -1;
      AddMessage(BF_END_OF_BLOCK, L"");
    }
    if (IsWriting()) {
      const TBinaryBlockLayout& layout = *layout_;
      const bool sizeInOption = layout.sizeInOption && extendedSize_;
      const std::int64_t size = stream->Position() - blockStart_;
      const std::int64_t limit = sizeInOption ? 0xFFFFFF : FieldMask(layout.sizeBytes);
      if (size > limit) AddMessage(BF_BLOCK_TOO_LARGE, L"");
      if (sizeFieldPos_ >= 0) {
        if (sizeInOption)
          PatchBE(sizeFieldPos_ - 1, static_cast<std::uint32_t>(size >> 16) & 0xFF, 1);
        PatchBE(sizeFieldPos_, static_cast<std::uint32_t>(size), layout.sizeBytes);
      }
      blockSize_ = static_cast<std::uint32_t>(size);
    } else {
      ReadFooter();
    }
  }
  SetBlockName(nullptr);
  TBlockFilterBase::SetCurrentBO(nullptr);
}

std::uint32_t TBinaryFilter::PeekBlockID() {
  if (AtDataEnd()) return 0;
  Platform::Stream* stream = RunStream();
  const std::size_t n = layout_->idBytes;
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  const std::int64_t pos = stream->Position();
  stream->Read(bytes, n);
  stream->SetPosition(pos);
  return binary_fields::FromBE(bytes, n);
}

void TBinaryFilter::SkipBlock(std::uint32_t id, bool flag) {
  Platform::Stream* stream = RunStream();
  if (!stream) return;
  const TBinaryBlockLayout& layout = *layout_;
  const std::size_t headerBytes =
      std::size_t{layout.idBytes} + layout.optionBytes + layout.sizeBytes;
  const std::int64_t pos = stream->Position();
  std::uint8_t header[12];
  if (stream->Read(header, headerBytes) == headerBytes) {
    const std::uint32_t idRead = binary_fields::FromBE(header, layout.idBytes);
    if (idRead == id || (!flag && layout.skipsAnyIDUnflagged)) {
      const std::uint32_t size = binary_fields::FromBE(header + headerBytes - layout.sizeBytes, layout.sizeBytes);
      stream->SetPosition(
          std::min<std::int64_t>(pos + static_cast<std::int64_t>(headerBytes) + size, dataEnd_));
      return;
    }
  }
  stream->SetPosition(pos);
}

bool TBinaryFilter::SkipEmptyBlock0() {
  Platform::Stream* stream = RunStream();
  if (IsWriting() || !stream || Status() != BF_OK || AtDataEnd()) return false;
  const TBinaryBlockLayout& layout = *layout_;
  const std::size_t headerBytes =
      std::size_t{layout.idBytes} + layout.optionBytes + layout.sizeBytes;
  const std::int64_t pos = stream->Position();
  const std::int64_t blockEnd = blockStart_ + static_cast<std::int64_t>(blockSize_);
  if (pos + static_cast<std::int64_t>(headerBytes) > std::min(blockEnd, dataEnd_)) return false;
  std::uint8_t header[12];
  const bool read = stream->Read(header, headerBytes) == headerBytes;
  // Nothing but zeros: ID 0, no option, no content.
  const bool empty = read && std::all_of(header, header + headerBytes,
                                         [](std::uint8_t byte) { return byte == 0; });
  if (!empty) {
    stream->SetPosition(pos);
    return false;
  }
  if (stream->Position() == blockEnd) RaiseStatus(BF_END_OF_BLOCK);
  return true;
}

// ---- compressed blocks --------------------------------------------------------------------

void TBinaryFilter::ReadCompressed(Platform::MemoryStream& target) {
  if (blockSize_ == 0) return;
  std::uint32_t count = 0;
  if (!ReadBE(4, &count)) return;
  Platform::Stream* stream = RunStream();
  const std::int64_t blockEnd = blockStart_ + static_cast<std::int64_t>(blockSize_);
  std::int64_t left = std::min(blockEnd, dataEnd_) - stream->Position();
  if (left < 0) left = 0;
  if (count > kMaxInflatedBlockSize ||
      count > static_cast<std::uint64_t>(left) * kMaxDeflateRatio + 64) {
    AddMessage(BF_GENERAL_ERROR, Platform::FormatW(L"compressed block announces %u bytes from %i",
                                                   count, static_cast<int>(left)));
    return;
  }
  target.SetSize(count);
  target.SetPosition(0);
  if (InflateInPlace(target, count, left)) return;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    AddMessage(BF_GENERAL_ERROR, L"inflate could not start");
    return;
  }
  std::vector<std::uint8_t> in(kZlibChunk);
  std::uint8_t* out = target.Memory();
  zs.next_out = out;
  zs.avail_out = count;
  int rc = Z_OK;
  std::uint8_t spare[256];
  while (rc != Z_STREAM_END) {
    if (zs.avail_in == 0) {
      if (left == 0) break;
      const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, kZlibChunk));
      const std::size_t got = ReadStream(in.data(), want);
      if (got == 0) break;
      left -= static_cast<std::int64_t>(got);
      zs.next_in = in.data();
      zs.avail_in = static_cast<uInt>(got);
    }
    if (zs.avail_out == 0) {
      // More data than announced: it is dropped, but the stream is still checked to its end.
      zs.next_out = spare;
      zs.avail_out = sizeof spare;
    }
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) {
    const bool truncated = rc == Z_OK || rc == Z_BUF_ERROR;
    AddMessage(truncated ? BF_FILE_TOO_SHORT : BF_GENERAL_ERROR,
               Platform::FormatW(L"compressed block damaged (zlib %i)", rc));
  } else if (zs.total_out != count) {
    // The values would read zeros past what inflated, or lose what inflated past the count.
    AddMessage(BF_GENERAL_ERROR,
               Platform::FormatW(L"compressed block inflates to %u bytes, announced %u",
                                 static_cast<unsigned>(zs.total_out), count));
  }
}

bool TBinaryFilter::InflateInPlace(Platform::MemoryStream& target, std::uint32_t count,
                                   std::int64_t left) {
  Platform::MemoryStream* memory = memory_;
  if (!memory || Status() != BF_OK || count == 0 || left <= 0) return false;
  const std::int64_t pos = memory->Position();
  if (memory->Size() - pos < left) return false;
  struct TFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  thread_local std::unique_ptr<libdeflate_decompressor, TFree> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) return false;
  std::size_t in = 0;
  std::size_t out = 0;
  const libdeflate_result result = libdeflate_zlib_decompress_ex(
      decompressor.get(), memory->Memory() + pos, static_cast<std::size_t>(left), target.Memory(),
      count, &in, &out);
  if (result != LIBDEFLATE_SUCCESS || out != count) return false;
  // The chunked read takes whole chunks up to the one that holds the stream's end.
  const std::int64_t chunks = static_cast<std::int64_t>((in + kZlibChunk - 1) / kZlibChunk);
  const std::int64_t read = std::min<std::int64_t>(left, chunks * std::int64_t{kZlibChunk});
  memory->SetPosition(pos + read);
  if (pos + read - blockStart_ == static_cast<std::int64_t>(blockSize_)) RaiseStatus(BF_END_OF_BLOCK);
  return true;
}

void TBinaryFilter::WriteCompressed(Platform::MemoryStream& source) {
  // A raw deflate stream at level 1 inside a zlib wrapper written here ("78 01", as zlib heads
  // level 1), with the Adler-32 checksum behind it: any zlib reader inflates it. libdeflate
  // compresses a whole buffer at once, several times faster than zlib's streaming deflate; its
  // bytes depend on the content alone, so the same project saves to the same file.
  struct TFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  thread_local std::unique_ptr<libdeflate_compressor, TFree> compressor(
      libdeflate_alloc_compressor(1));
  if (!compressor) {
    AddMessage(BF_GENERAL_ERROR, L"deflate could not start");
    return;
  }
  const auto size = static_cast<std::size_t>(source.Size());
  const std::size_t bound = libdeflate_deflate_compress_bound(compressor.get(), size);
  // The output buffer stays with the thread for its next save: only the pages the compressed
  // bytes reach are ever touched, and a save of the same project reuses them.
  thread_local std::unique_ptr<std::uint8_t[]> out;
  thread_local std::size_t outSize = 0;
  if (outSize < bound) {
    out.reset();
    outSize = 0;
    out.reset(new (std::nothrow) std::uint8_t[bound]);
    if (out) outSize = bound;
  }
  const std::size_t produced =
      out ? libdeflate_deflate_compress(compressor.get(), source.Memory(), size, out.get(), bound)
          : 0;
  if (produced == 0) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x102,
        L"TBinaryFilter end up compression of block failed, not all given bytes compressed!");
    AddMessage(BF_GENERAL_ERROR, L"compression failed");
    return;
  }
  WriteBE(static_cast<std::uint32_t>(size), 4);
  WriteBE(0x7801, 2);
  WriteStream(out.get(), produced);
  WriteBE(libdeflate_adler32(1, source.Memory(), size), 4);
}

void TBinaryFilter::BeginCompressedBlock(TBlockFilter*& subFilter) {
  auto* sub = static_cast<TBinaryFilter*>(subFilter);
  const bool writing = sub->GetDirection() == BF_DIR_WRITE;
  std::unique_ptr<Platform::MemoryStream> memory =
      writing && keptContent ? std::move(keptContent) : std::make_unique<Platform::MemoryStream>();
  memory->Clear();
  if (!writing) {
    sub->ReadCompressed(*memory);
    memory->SetPosition(0);
  } else if (lastCompressedContent > 0) {
    // Compressed blocks are few (a project file has one), and the next is most often the same
    // object written again: room for what the last one held spares the copies of growing the
    // content up to it. Room that cannot be had is no fault: the content grows as it is written.
    try {
      memory->Reserve(lastCompressedContent + lastCompressedContent / 8);
    } catch (const Platform::StreamError&) {
    }
  }
  TBinaryFilter* inner =
      sub->MakeInnerFilter(memory.get(), sub->GetFlags() | BF_MODE_IN_COMPRESSED);
  inner->formatClass_ = inner->IsFormatClass();
  inner->NoteFieldEnd();
  inner->ownInnerStream_ = std::move(memory);
  subFilter = inner;
}

void TBinaryFilter::EndCompressedBlock(TBlockFilter*& subFilter) {
  auto* inner = static_cast<TBinaryFilter*>(subFilter);
  auto* outer = static_cast<TBinaryFilter*>(inner->GetParent());
  if (inner->GetDirection() == BF_DIR_WRITE && inner->ownInnerStream_) {
    lastCompressedContent = inner->ownInnerStream_->Size();
    outer->WriteCompressed(*inner->ownInnerStream_);
    if (inner->ownInnerStream_->Bytes().capacity() <= kKeptContentBytes)
      keptContent = std::move(inner->ownInnerStream_);
  }
  // The inner filter counted on from the outer one's count; only its own objects are added.
  outer->AddObjectCount(inner->GetObjectCountDelta());
  outer->AppendMessagesOf(inner);
  if (inner->GetResult() >= BF_FIRST_ERROR) {
    outer->AddMessage(inner->GetResult(), L"");
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2002, L"BBF32::EndCompressedBlock - FAILED context(%s)", outer->GetContext().c_str());
  }
  delete inner;
  subFilter = outer;
}

}  // namespace Bo_ns
