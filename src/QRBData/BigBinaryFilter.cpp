#include "QRBData/BigBinaryFilter.h"

#include <algorithm>
#include <cwchar>

#include "Platform/Streams.h"
#include "QRBData/BlockFilterCache.h"

namespace Bo_ns {

namespace {

using TCacheBig = TBlockFilterCache<TBigBinaryFilter, MAX_BF_CACHE_SIZE>;

// The name of an object's values group (the values tag of every block object).
constexpr const wchar_t* kValuesGroupName = L"Values";

}  // namespace

TBigBinaryFilter::TBigBinaryFilter(Platform::Stream* stream, std::uint32_t flags,
                                   const TBlockFilterVersion* versions)
    : TBinaryFilter(stream, flags, versions) {
  SetFilterType(BF_TYPE_BIG_BINARY);
}

TBigBinaryFilter::TBigBinaryFilter(TBlockFilter* parent) : TBinaryFilter(parent) {
  SetFilterType(BF_TYPE_BIG_BINARY);
}

TBigBinaryFilter::TBigBinaryFilter(TBlockFilter* parent, Platform::Stream* stream,
                                   std::uint32_t flags)
    : TBinaryFilter(parent, stream, flags) {
  SetFilterType(BF_TYPE_BIG_BINARY);
}

TBigBinaryFilter::~TBigBinaryFilter() { AppendFinalCRC(); }

std::int16_t TBigBinaryFilter::DoIONamedBO(const wchar_t* name, IBlockObject** object,
                                           std::uint32_t id) {
  return DoIOBO_ST(name, object, id);
}

std::int16_t TBigBinaryFilter::DoIOBO_ST(const wchar_t* name, IBlockObject** object,
                                         std::uint32_t id) {
  return TBinaryFilter::DoIONamedBO(name, object, id);
}

TBinaryFilter* TBigBinaryFilter::MakeSubFilter() {
  TBigBinaryFilter* sub = CSingletonT<TCacheBig>::Instance()->Get(this);
  if (sub) return sub;
  // All places are taken: this block gets a filter of its own, outside the pool.
  sub = new TBigBinaryFilter(static_cast<TBlockFilter*>(this));
  sub->SetCacheID(TCacheBig::kNoPlace);
  return sub;
}

void TBigBinaryFilter::FreeSubFilter(TBinaryFilter* subFilter) {
  CSingletonT<TCacheBig>::Instance()->Release(static_cast<TBigBinaryFilter*>(subFilter));
}

TBinaryFilter* TBigBinaryFilter::MakeInnerFilter(Platform::Stream* stream, std::uint32_t flags) {
  return new TBigBinaryFilter(this, stream, flags);
}

const char* TBigBinaryFilter::NamedBOLockLabel() const {
  return QRB_LOCK_SITE("TBigBinaryFilter::DoIOBO_ST");
}

void TBigBinaryFilter::BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name,
                                     std::uint32_t* id, std::uint32_t* option, bool idGiven,
                                     std::int32_t sizeHint, bool extendedSize) {
  if (GetDirection() != BF_DIR_WRITE && (AtDataEnd() || GetResult() == BF_END_OF_BLOCK)) {
    if (IsListEndExpected()) {
      AddMessage(BF_END_OF_LIST, L"");
      SetListEndExpected(false);
    } else {
      AddMessage(idGiven ? BF_END_OF_BLOCK : BF_MISSING, L"");
    }
  }
  TBinaryFilter* sub = MakeSubFilter();
  subFilter = sub;
  // The values group is part of its object and adds nothing to the progress count.
  if (name && std::wcscmp(name, kValuesGroupName) == 0) sub->ResetObjectCount();
  if (GetResult() == 0) sub->DoBlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
}

void TBigBinaryFilter::DoBlockHeader(const wchar_t* name, std::uint32_t* id,
                                     std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                                     bool extendedSize) {
  SetBlockName(name);
  extendedSize_ = extendedSize;
  Platform::Stream* stream = GetStream();
  if (!stream) return;
  if (*option & 0x01) {
    blockSize_ = static_cast<std::uint32_t>(std::max(sizeHint, 0));
    blockStart_ = stream->Position();
    return;
  }
  if (GetDirection() == BF_DIR_WRITE) {
    WriteBE(*id & 0xFFFF, 2);
    if (sizeHint < 0) {
      sizeFieldPos_ = stream->Position() + 1;
      blockSize_ = 0;
      WriteBE((*option & 0xFF) << 24, 4);
    } else {
      sizeFieldPos_ = -1;
      WriteBE(*option & 0xFF, 1);
      blockSize_ = static_cast<std::uint32_t>(sizeHint);
    }
    blockStart_ = stream->Position();
    return;
  }
  BeginHeaderRead(sizeHint < 0 ? 6 : 3);
  std::uint32_t idRead = 0, optionRead = 0, sizeRead = 0;
  ReadBE(2, &idRead);
  if (sizeHint < 0) {
    std::uint32_t word = 0;
    ReadBE(4, &word);
    optionRead = word >> 24;
    sizeRead = word & 0xFFFFFF;
  } else {
    ReadBE(1, &optionRead);
    sizeRead = static_cast<std::uint32_t>(sizeHint);
  }
  if (!CompleteHeaderRead(name, id, idGiven, idRead, sizeRead)) return;
  *option = optionRead;
}

void TBigBinaryFilter::DoBlockFooter(std::uint32_t option) {
  Platform::Stream* stream = GetStream();
  if (stream) {
    if (option & 0x01) {
      blockSize_ = static_cast<std::uint32_t>(stream->Position() - blockStart_);
      AddMessage(BF_END_OF_BLOCK, L"");
    }
    if (GetDirection() == BF_DIR_WRITE) {
      const std::int64_t size = stream->Position() - blockStart_;
      if (size > 0xFFFFFF) AddMessage(BF_BLOCK_TOO_LARGE, L"");
      if (sizeFieldPos_ >= 0) {
        PatchBE(sizeFieldPos_, static_cast<std::uint32_t>(size >> 16) & 0xFF, 1);
        PatchBE(sizeFieldPos_ + 1, static_cast<std::uint32_t>(size) & 0xFFFF, 2);
      }
      blockSize_ = static_cast<std::uint32_t>(size);
    } else {
      ReadFooter();
    }
  }
  SetBlockName(nullptr);
  SetCurrentBO(nullptr);
}

std::uint32_t TBigBinaryFilter::PeekBlockID() {
  if (AtDataEnd()) return 0;
  Platform::Stream* stream = GetStream();
  std::uint8_t bytes[2] = {0, 0};
  const std::int64_t pos = stream->Position();
  stream->Read(bytes, 2);
  stream->SetPosition(pos);
  return (std::uint32_t{bytes[0]} << 8) | bytes[1];
}

void TBigBinaryFilter::SkipBlock(std::uint32_t id, bool flag) {
  Platform::Stream* stream = GetStream();
  if (!stream) return;
  const std::int64_t pos = stream->Position();
  std::uint8_t header[6];
  if (stream->Read(header, 6) == 6) {
    const std::uint32_t idRead = (std::uint32_t{header[0]} << 8) | header[1];
    if (idRead == id || !flag) {
      const std::uint32_t size = (std::uint32_t{header[3]} << 16) | (std::uint32_t{header[4]} << 8) | header[5];
      stream->SetPosition(std::min<std::int64_t>(pos + 6 + size, dataEnd_));
      return;
    }
  }
  stream->SetPosition(pos);
}

}  // namespace Bo_ns
