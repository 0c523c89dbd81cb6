#include "QRBData/BinaryFilter32.h"

#include <algorithm>

#include "Platform/Streams.h"
#include "QRBData/BlockFilterCache.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

using TCache32 = TBlockFilterCache<TBinaryFilter32, MAX_BF_CACHE_SIZE>;

std::uint32_t FromBE32(const std::uint8_t* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
         std::uint32_t{b[3]};
}

}  // namespace

TBinaryFilter32::TBinaryFilter32(Platform::Stream* stream, std::uint32_t flags,
                                 const TBlockFilterVersion* versions)
    : TBinaryFilter(stream, flags, versions) {
  SetFilterType(BF_TYPE_BINARY32);
  headerLength_ = 0;
}

TBinaryFilter32::TBinaryFilter32(const std::wstring& fileName, std::uint32_t flags,
                                 const TBlockFilterVersion* versions)
    : TBinaryFilter(fileName, flags, versions) {
  SetFilterType(BF_TYPE_BINARY32);
  headerLength_ = 0;
}

TBinaryFilter32::TBinaryFilter32(TBlockFilter* parent) : TBinaryFilter(parent) {
  SetFilterType(BF_TYPE_BINARY32);
  headerLength_ = 0;
}

TBinaryFilter32::TBinaryFilter32(TBlockFilter* parent, Platform::Stream* stream,
                                 std::uint32_t flags)
    : TBinaryFilter(parent, stream, flags) {
  SetFilterType(BF_TYPE_BINARY32);
  headerLength_ = 0;
}

TBinaryFilter32::~TBinaryFilter32() { FinishStream(); }

void TBinaryFilter32::FinishStream() { AppendFinalCRC(); }

TBinaryFilter* TBinaryFilter32::MakeSubFilter() {
  TBinaryFilter32* sub = CSingletonT<TCache32>::Instance()->Get(this);
  if (sub) return sub;
  // All places are taken (deep nesting or many runs at once): this block gets a filter of its
  // own, outside the pool.
  sub = new TBinaryFilter32(static_cast<TBlockFilter*>(this));
  sub->SetCacheID(TCache32::kNoPlace);
  return sub;
}

void TBinaryFilter32::FreeSubFilter(TBinaryFilter* subFilter) {
  CSingletonT<TCache32>::Instance()->Release(static_cast<TBinaryFilter32*>(subFilter));
}

TBinaryFilter* TBinaryFilter32::MakeInnerFilter(Platform::Stream* stream, std::uint32_t flags) {
  return new TBinaryFilter32(this, stream, flags);
}

const char* TBinaryFilter32::NamedBOLockLabel() const {
  return QRB_LOCK_SITE("TBinaryFilter32::DoIONamedBO");
}

void TBinaryFilter32::OnSubBlockFailed(TBinaryFilter* subFilter) {
  Platform::Stream* stream = subFilter->GetStream();
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2002, L"BBF32::EndSubBlock - FAILED context(%s) stream-size/pos(%lli/%lli)",
      GetContext().c_str(), static_cast<long long>(stream ? stream->Size() : -1),
      static_cast<long long>(stream ? stream->Position() : -1));
}

void TBinaryFilter32::DoBlockHeader(const wchar_t* name, std::uint32_t* id,
                                    std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                                    bool) {
  headerLength_ = 0;
  SetBlockName(name);
  Platform::Stream* stream = GetStream();
  if (!stream) return;
  if (*option & 0x01) {
    blockSize_ = static_cast<std::uint32_t>(std::max(sizeHint, 0));
    blockStart_ = stream->Position();
    return;
  }
  if (GetDirection() == BF_DIR_WRITE) {
    WriteBE(*id, 4);
    WriteBE(*option & 0xFFFF, 4);
    if (sizeHint < 0) {
      sizeFieldPos_ = stream->Position();
      blockSize_ = 0;
      WriteBE(0, 4);
    } else {
      sizeFieldPos_ = -1;
      blockSize_ = static_cast<std::uint32_t>(sizeHint);
    }
    blockStart_ = stream->Position();
    return;
  }
  BeginHeaderRead(sizeHint < 0 ? 12 : 8);
  std::uint32_t idRead = 0, optionRead = 0, sizeRead = 0;
  ReadBE(4, &idRead);
  ReadBE(4, &optionRead);
  if (sizeHint < 0) ReadBE(4, &sizeRead);
  else sizeRead = static_cast<std::uint32_t>(sizeHint);
  headerLength_ = sizeHint < 0 ? 12 : 8;
  if (!CompleteHeaderRead(name, id, idGiven, idRead, sizeRead)) return;
  *option = optionRead;
}

void TBinaryFilter32::DoBlockFooter(std::uint32_t option) {
  Platform::Stream* stream = GetStream();
  if (stream) {
    if (option & 0x01) {
      blockSize_ = static_cast<std::uint32_t>(stream->Position() - blockStart_);
      AddMessage(BF_END_OF_BLOCK, L"");
    }
    if (GetDirection() == BF_DIR_WRITE) {
      const std::int64_t size = stream->Position() - blockStart_;
      if (sizeFieldPos_ >= 0) PatchBE(sizeFieldPos_, static_cast<std::uint32_t>(size), 4);
      blockSize_ = static_cast<std::uint32_t>(size);
    } else {
      ReadFooter();
    }
  }
  SetBlockName(nullptr);
  SetCurrentBO(nullptr);
}

std::uint32_t TBinaryFilter32::PeekBlockID() {
  if (AtDataEnd()) return 0;
  Platform::Stream* stream = GetStream();
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  const std::int64_t pos = stream->Position();
  stream->Read(bytes, 4);
  stream->SetPosition(pos);
  return FromBE32(bytes);
}

void TBinaryFilter32::SkipBlock(std::uint32_t id, bool) {
  Platform::Stream* stream = GetStream();
  if (!stream) return;
  const std::int64_t pos = stream->Position();
  std::uint8_t header[12];
  if (stream->Read(header, 12) == 12 && FromBE32(header) == id) {
    stream->SetPosition(std::min<std::int64_t>(pos + 12 + FromBE32(header + 8), dataEnd_));
    return;
  }
  stream->SetPosition(pos);
}

bool TBinaryFilter32::GetCurrentBOStream(Platform::Stream* target, std::int32_t filterType,
                                         bool withHeader) {
  if (filterType != BF_TYPE_BINARY32 || !target) return false;
  Platform::Stream* stream = GetStream();
  const std::int16_t status = GetResult();
  if (stream && (status == 0 || status == BF_END_OF_BLOCK)) {
    const std::int64_t noted = stream->Position();
    const std::int32_t header = withHeader ? std::max(headerLength_, 0) : 0;
    const std::int64_t start = blockStart_ - header;
    const std::int64_t length = static_cast<std::int64_t>(blockSize_) + header;
    stream->SetPosition(start);
    const std::int64_t copied = length > 0 ? target->CopyFrom(*stream, length) : 0;
    stream->SetPosition(noted);
    return copied == length;
  }
  const TBlockFilterMessages* list = GetMessages();
  const std::wstring last =
      list && !list->Empty() ? (*list)[list->Count() - 1].text : std::wstring(L"UNKNOWN");
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2002,
      L"BBF32::GetCurrentBOStream - FAILED, invalid IOState(%s) conext(%s) "
      L"stream-size/pos(%lli/%lli)",
      last.c_str(), GetContext().c_str(), static_cast<long long>(stream ? stream->Size() : -1),
      static_cast<long long>(stream ? stream->Position() : -1));
  return false;
}

}  // namespace Bo_ns
