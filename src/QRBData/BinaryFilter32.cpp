/*
 * Specialises the shared binary block code for 32-bit headers. The base class does the reading and
 * writing and calls back through the virtual methods here for the layout, new sub-filters and log
 * texts. GetCurrentBOStream relies on the block start, size and header length that the base
 * recorded when it read the header.
 */
#include "QRBData/BinaryFilter32.h"

#include <algorithm>

#include "Platform/Streams.h"
#include "QRBData/BlockFilterCache.h"
#include "QRBData/BlockMsg.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

TBinaryFilter32::TBinaryFilter32(Platform::Stream* stream, std::uint32_t flags,
                                 const TBlockFilterVersion* versions)
    : TBinaryFilter(stream, flags, versions) {
  SetFilterType(BF_TYPE_BINARY32);
  // Set again here because a virtual call made while the base is being constructed cannot reach
  // this class's BlockLayout.
  layout_ = &BlockLayout();
  headerLength_ = 0;
}

TBinaryFilter32::TBinaryFilter32(const std::wstring& fileName, std::uint32_t flags,
                                 const TBlockFilterVersion* versions)
    : TBinaryFilter(fileName, flags, versions) {
  SetFilterType(BF_TYPE_BINARY32);
  layout_ = &BlockLayout();
  headerLength_ = 0;
}

TBinaryFilter32::TBinaryFilter32(TBlockFilter* parent) : TBinaryFilter(parent) {
  SetFilterType(BF_TYPE_BINARY32);
  layout_ = &BlockLayout();
  headerLength_ = 0;
}

TBinaryFilter32::TBinaryFilter32(TBlockFilter* parent, Platform::Stream* stream,
                                 std::uint32_t flags)
    : TBinaryFilter(parent, stream, flags) {
  SetFilterType(BF_TYPE_BINARY32);
  layout_ = &BlockLayout();
  headerLength_ = 0;
}

// The trailer is appended at most once, so an earlier explicit FinishStream does no harm.
TBinaryFilter32::~TBinaryFilter32() { FinishStream(); }

void TBinaryFilter32::FinishStream() { AppendFinalCRC(); }

const TBinaryBlockLayout& TBinaryFilter32::BlockLayout() const { return kBinary32Layout; }

TBinaryFilter* TBinaryFilter32::MakeSubFilter() { return TakePooledFilter<TBinaryFilter32>(this); }

// Must stay paired with MakeSubFilter, which takes the filter from the same pool.
void TBinaryFilter32::ReturnFilter() { ReturnPooledFilter(this); }

TBinaryFilter* TBinaryFilter32::MakeInnerFilter(Platform::Stream* stream, std::uint32_t flags) {
  // Plain heap allocation, not the pool: EndCompressedBlock ends this filter with delete.
  return new TBinaryFilter32(this, stream, flags);
}

const char* TBinaryFilter32::NamedBOLockLabel() const {
  return QRB_LOCK_SITE("TBinaryFilter32::DoIONamedBO");
}

void TBinaryFilter32::OnSubBlockFailed(TBinaryFilter* subFilter) {
  // CloseSubBlock calls this before giving the sub-filter back, so its stream can still be
  // queried.
  Platform::Stream* stream = subFilter->GetStream();
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2002, L"BBF32::EndSubBlock - FAILED context(%s) stream-size/pos(%lli/%lli)",
      GetContext().c_str(), static_cast<long long>(stream ? stream->Size() : -1),
      static_cast<long long>(stream ? stream->Position() : -1));
}

bool TBinaryFilter32::GetCurrentBOStream(Platform::Stream* target, std::int32_t filterType,
                                         bool withHeader) {
  if (filterType != BF_TYPE_BINARY32 || !target) return false;
  Platform::Stream* stream = GetStream();
  const std::int16_t status = GetResult();
  if (stream && (status == 0 || status == BF_END_OF_BLOCK)) {
    const std::int64_t noted = stream->Position();
    const std::int32_t header = withHeader ? std::max(headerLength_, 0) : 0;
    // blockStart_ points behind the header. With a 12-byte header, blockStart_ 112 and blockSize_
    // 40, the copy starts at 100 and takes 52 bytes.
    const std::int64_t start = blockStart_ - header;
    const std::int64_t length = static_cast<std::int64_t>(blockSize_) + header;
    stream->SetPosition(start);
    const std::int64_t copied = length > 0 ? target->CopyFrom(*stream, length) : 0;
    // Puts the position back so that reading of the block goes on where it stood.
    stream->SetPosition(noted);
    // A short copy reports false; an empty block without header copies nothing and reports true.
    return copied == length;
  }
  BlockMsgList* list = GetMessages();
  const std::uint32_t count = list ? list->Size() : 0;
  // Only the newest message is logged, or UNKNOWN when there is none.
  const TBlockMsg* lastMessage = count != 0 ? (*list)[count - 1] : nullptr;
  const std::wstring last = lastMessage ? lastMessage->Text.TextRef() : std::wstring(L"UNKNOWN");
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2002,
      L"BBF32::GetCurrentBOStream - FAILED, invalid IOState(%s) conext(%s) "
      L"stream-size/pos(%lli/%lli)",
      last.c_str(), GetContext().c_str(), static_cast<long long>(stream ? stream->Size() : -1),
      static_cast<long long>(stream ? stream->Position() : -1));
  return false;
}

}  // namespace Bo_ns
