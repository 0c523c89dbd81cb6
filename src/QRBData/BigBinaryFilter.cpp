#include "QRBData/BigBinaryFilter.h"

#include <algorithm>

#include "Platform/Streams.h"
#include "QRBData/BlockFilterCache.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

TBigBinaryFilter::TBigBinaryFilter(Platform::Stream* stream, std::uint32_t flags,
                                   const TBlockFilterVersion* versions)
    : TBinaryFilter(stream, flags, versions) {
  SetFilterType(BF_TYPE_BIG_BINARY);
  layout_ = &BlockLayout();
}

TBigBinaryFilter::TBigBinaryFilter(TBlockFilter* parent) : TBinaryFilter(parent) {
  SetFilterType(BF_TYPE_BIG_BINARY);
  layout_ = &BlockLayout();
}

TBigBinaryFilter::TBigBinaryFilter(TBlockFilter* parent, Platform::Stream* stream,
                                   std::uint32_t flags)
    : TBinaryFilter(parent, stream, flags) {
  SetFilterType(BF_TYPE_BIG_BINARY);
  layout_ = &BlockLayout();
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

const TBinaryBlockLayout& TBigBinaryFilter::BlockLayout() const { return kBigBinaryLayout; }

TBinaryFilter* TBigBinaryFilter::MakeSubFilter() {
  return TakePooledFilter<TBigBinaryFilter>(this);
}

void TBigBinaryFilter::ReturnFilter() { ReturnPooledFilter(this); }

TBinaryFilter* TBigBinaryFilter::MakeInnerFilter(Platform::Stream* stream, std::uint32_t flags) {
  return new TBigBinaryFilter(this, stream, flags);
}

const char* TBigBinaryFilter::NamedBOLockLabel() const {
  return QRB_LOCK_SITE("TBigBinaryFilter::DoIOBO_ST");
}

}  // namespace Bo_ns
