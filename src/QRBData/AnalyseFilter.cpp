/*
 * Walks an object tree the way a saving pass does, but tallies what comes by instead of producing
 * bytes. Write clears the old counts and lets the root stream itself into this filter; the root's
 * calls land in the DoIO methods, and DoIONamedBO sends each walked child down the same path. The
 * tallies gather in result_, except the object count, which the base class keeps and GetAnaResult
 * merges in. Apart from sub-blocks, things are counted in the write direction only.
 */
#include "QRBData/AnalyseFilter.h"

#include "Platform/Streams.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

TAnalyseFilter::TAnalyseFilter(std::int32_t direction)
    : PassFilterBase(Setup{L"TAnalyseFilter", "TAnalyseFilter", BF_TYPE_ANALYSE, direction,
                           BF_MODE_PASS | BF_MODE_ANALYSE, false, false,
                           QRB_LOCK_SITE("TAnalyseFilter::Write")}) {
  Reset();
}

TAnalyseFilter::~TAnalyseFilter() = default;

void TAnalyseFilter::Reset() {
  // The object count lives in the base class, so it has to be cleared along with result_ or it
  // would carry over into the next run.
  ResetObjectCount();
  result_.Clear();
}

std::int16_t TAnalyseFilter::Write(const wchar_t*, IBlockObject* object) {
  startMs_ = Qrbinfo_ns::InfoFormatter().GetTimeMs();
  Reset();
  if (object) {
    // Held for the whole walk of the root and released before the duration is taken.
    Qrbutil_ns::TBAutoLock lock(object->GetLockObject(), GetDirection() != BF_DIR_WRITE,
                                QRB_LOCK_SITE("TAnalyseFilter::Write"));
    object->DoIOObject(this);
  }
  // The time includes any wait for the root's lock, because startMs_ is set before the lock is
  // taken.
  result_.durationMs = Qrbinfo_ns::InfoFormatter().GetTimeMs() - startMs_;
  return GetResult();
}

void TAnalyseFilter::GetAnaResult(TResultAnaFilter& result) {
  result = result_;
  result.objects = GetObjectCount();
}

std::int16_t TAnalyseFilter::Count(std::uint32_t& counter) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (GetDirection() == BF_DIR_WRITE) ++counter;
  return GetResult();
}

// A plain child counts as an object, a container only in one of the container tallies. An empty
// container is walked when its id is 0 and skipped otherwise: with id 5 it adds one to
// emptyContainersSkipped, which the progress total leaves out.
std::int16_t TAnalyseFilter::DoIONamedBO(const wchar_t*, IBlockObject** object, std::uint32_t id) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (GetDirection() != BF_DIR_WRITE) return GetResult();
  IBlockObject* child = object ? *object : nullptr;
  if (!child) {
    ++result_.nullChildren;
    return GetResult();
  }
  // Taken before the container's size is asked and kept through the recursion below, so the count
  // and the walk see the same state.
  Qrbutil_ns::TBAutoLock lock(child ? child->GetLockObject() : nullptr, false,
                              QRB_LOCK_SITE("TAnalyseFilter::DoIONamedBO"));
  auto* container = dynamic_cast<IBBaseContainer*>(child);
  if (!container) {
    AddObjectCount(1);
  } else if (container->Size() > 0) {
    ++result_.filledContainers;
  } else if (id != 0) {
    ++result_.emptyContainersSkipped;
    return GetResult();
  } else {
    ++result_.emptyContainersWalked;
  }
  child->DoIOObject(this);
  return GetResult();
}

std::int16_t TAnalyseFilter::DoIOValue(const wchar_t*, IBlockValue* value, const void*) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (GetDirection() != BF_DIR_WRITE || !value) return GetResult();
  std::int32_t kind = value->GetValueKind();
  // Kinds 3 to 6 are measured by their length, the others by their fixed size.
  if (kind >= 3 && kind <= 6) {
    ++result_.variableTexts;
    result_.textCharacters += static_cast<std::uint32_t>(value->GetLength());
  } else {
    ++result_.otherValues;
    // -1 for a value without a fixed size is added as it stands, as callers expect.
    result_.fixedByteSizes += static_cast<std::uint32_t>(value->GetFixedSize(this, true));
  }
  return GetResult();
}

std::int16_t TAnalyseFilter::DoIOProperties(IQRBPropertyManager* manager) {
  if (manager && GetDirection() == BF_DIR_WRITE)
    result_.properties += manager->CountProperties(nullptr);
  return GetResult();
}

std::int16_t TAnalyseFilter::DoIOProperty(IQRBProperty* property) {
  if (property && GetDirection() == BF_DIR_WRITE) ++result_.properties;
  return GetResult();
}

// The typed callbacks leave the value unread and pick a counter by width. A bool counts as 8 bits
// and a wchar_t as 16, whatever its size in memory.
std::int16_t TAnalyseFilter::DoIOUInt8(const wchar_t*, std::uint8_t*) {
  return Count(result_.values8);
}
std::int16_t TAnalyseFilter::DoIOInt8(const wchar_t*, std::int8_t*) {
  return Count(result_.values8);
}
std::int16_t TAnalyseFilter::DoIOBool(const wchar_t*, bool*) { return Count(result_.values8); }
std::int16_t TAnalyseFilter::DoIOUInt16(const wchar_t*, std::uint16_t*) {
  return Count(result_.values16);
}
std::int16_t TAnalyseFilter::DoIOInt16(const wchar_t*, std::int16_t*) {
  return Count(result_.values16);
}
std::int16_t TAnalyseFilter::DoIOWChar(const wchar_t*, wchar_t*) { return Count(result_.values16); }
std::int16_t TAnalyseFilter::DoIOUInt32(const wchar_t*, std::uint32_t*) {
  return Count(result_.values32);
}
std::int16_t TAnalyseFilter::DoIOInt32(const wchar_t*, std::int32_t*) {
  return Count(result_.values32);
}
std::int16_t TAnalyseFilter::DoIOInt64(const wchar_t*, std::int64_t*) {
  return Count(result_.values64);
}
std::int16_t TAnalyseFilter::DoIODouble(const wchar_t*, double*) { return Count(result_.doubles); }

std::int16_t TAnalyseFilter::DoIOStream(const wchar_t*, Platform::Stream* stream) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (GetDirection() != BF_DIR_WRITE) return GetResult();
  // A null stream still counts as a stream, with no bytes.
  ++result_.streams;
  if (stream) result_.streamBytes += static_cast<std::uint32_t>(stream->Size());
  return GetResult();
}

void TAnalyseFilter::BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                                   std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                                   bool extendedSize) {
  // Counted in either direction, unlike the values; the base class still does the sub-block's own
  // work.
  ++result_.subBlocks;
  PassFilterBase::BeginSubBlock(subFilter, name, id, option, idGiven, sizeHint, extendedSize);
}

}  // namespace Bo_ns
