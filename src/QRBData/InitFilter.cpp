/*
 * Visits the fields of one block object without transferring any data. Read locks the object and
 * passes this filter to its DoIOObject, whose field calls come back to the DoIO methods. Those
 * first let TakeListEnd answer the call, and otherwise act by the direction fixed at construction:
 * clearing changes values, releasing only announces children. Sub-blocks are walked by the same
 * filter object, so direction and status carry through.
 */
#include "QRBData/InitFilter.h"

#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

TInitFilter::TInitFilter(std::int32_t mode)
    : PassFilterBase(Setup{L"InitFilter", "TInitFilter", BF_TYPE_INIT, mode, BF_MODE_PASS, false,
                           false, QRB_LOCK_SITE("TInitFilter::Write")}) {}

TInitFilter::~TInitFilter() = default;

// A null object is skipped and the present status returned.
std::int16_t TInitFilter::Read(const wchar_t*, IBlockObject* object) {
  if (object) DoIOBlock(object);
  return GetResult();
}

std::int16_t TInitFilter::Write(const wchar_t*, IBlockObject*) { return GetResult(); }

// A release pass announces the deletion of the owned objects it meets, whose hooks look at the
// block's outer lists (a colour code asks for its master palette): their locks come first.
void TInitFilter::DoIOBlock(IBlockObject* object) {
  Qrbutil_ns::TOuterLocks outer(object ? object->GetLockObject() : nullptr, true,
                                QRB_LOCK_SITE("TInitFilter::DoIOBlock"));
  // Declared after outer, so it is taken last and released first; swapping the two would reverse
  // the lock order.
  Qrbutil_ns::TBAutoLock lock(object ? object->GetLockObject() : nullptr, true,
                              QRB_LOCK_SITE("TInitFilter::DoIOBlock"));
  AddObjectCount(1);
  object->DoIOObject(this);
}

// When TakeListEnd answers, its status is returned and the value stays untouched. A release pass
// also leaves the value alone, since the object's hooks may still read it.
template <typename T>
std::int16_t TInitFilter::Zero(T* value) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (Clearing() && value) *value = T{};
  return GetResult();
}

std::int16_t TInitFilter::DoIOValue(const wchar_t*, IBlockValue* value, const void*) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  // A block value defines its own empty state, so it is asked to reset itself instead of being
  // overwritten.
  if (Clearing() && value) value->Reset();
  return GetResult();
}

std::int16_t TInitFilter::DoIOUInt8(const wchar_t*, std::uint8_t* v) { return Zero(v); }
std::int16_t TInitFilter::DoIOUInt16(const wchar_t*, std::uint16_t* v) { return Zero(v); }
std::int16_t TInitFilter::DoIOUInt32(const wchar_t*, std::uint32_t* v) { return Zero(v); }
std::int16_t TInitFilter::DoIOInt8(const wchar_t*, std::int8_t* v) { return Zero(v); }
std::int16_t TInitFilter::DoIOWChar(const wchar_t*, wchar_t* v) { return Zero(v); }
std::int16_t TInitFilter::DoIOInt16(const wchar_t*, std::int16_t* v) { return Zero(v); }
std::int16_t TInitFilter::DoIOInt32(const wchar_t*, std::int32_t* v) { return Zero(v); }
std::int16_t TInitFilter::DoIOInt64(const wchar_t*, std::int64_t* v) { return Zero(v); }
std::int16_t TInitFilter::DoIODouble(const wchar_t*, double* v) { return Zero(v); }
std::int16_t TInitFilter::DoIOBool(const wchar_t*, bool* v) { return Zero(v); }

// The bytes of a stream are data, not a value: they stay as they are.
std::int16_t TInitFilter::DoIOStream(const wchar_t*, Platform::Stream*) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  return GetResult();
}

std::int16_t TInitFilter::DoIONamedBO(const wchar_t*, IBlockObject** object, std::uint32_t id) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (!object) return GetResult();
  // The pointer stays in place after the announcement; only a clearing pass sets it to null.
  if (*object && GetDirection() == BF_DIR_RELEASE_OWNED) AnnounceDelete(*object);
  // Only the reference is dropped, nothing is deleted here. A child passed with ID 0 keeps its
  // pointer.
  if (Clearing() && id != 0) *object = nullptr;
  return GetResult();
}

// The ID and option of a sub-block are stored values too, so clearing zeroes them; either pointer
// may be null.
void TInitFilter::BeginSubBlock(TBlockFilter*& subFilter, const wchar_t*, std::uint32_t* id,
                                std::uint32_t* option, bool, std::int32_t, bool) {
  subFilter = this;
  if (Clearing()) {
    if (id) *id = 0;
    if (option) *option = 0;
  }
}

std::int32_t TInitFilter::EndSubBlock(TBlockFilter*& subFilter, std::uint32_t) {
  // The caller goes on with this same pass after the sub-block.
  subFilter = this;
  return GetBlockSize();
}

}  // namespace Bo_ns
