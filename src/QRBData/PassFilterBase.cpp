/*
 * Carries a pass through an object tree without moving any data of its own. Write locks the root
 * object and runs its DoIOObject with the pass as filter, and DoIONamedBO takes the same pass down
 * into child objects. The value operations here leave their values alone and answer with the
 * filter's current result, or with a pending list end. When the guard is on, exceptions are logged
 * and raised again on their way up.
 */
#include "QRBData/PassFilterBase.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

void GuardedDoIOObject(IBlockObject* object, TBlockFilter* filter, const char* file,
                       const char* function, int line) {
  try {
    object->DoIOObject(filter);
  } catch (const std::exception& e) {
    RaiseDoIOObjectReport(e, file, function, line);
  }
}

void RaiseDoIOObjectReport(const std::exception& e, const char* file, const char* function,
                           int line) {
  // The format takes narrow strings through %S and wide ones through %s, so a changed argument
  // needs its specifier changed as well.
  std::wstring report = Platform::FormatW(
      L"An exception occured: %S\nFile:%S\nFunction: %S\nLine: %d\nCondition:%s\nPID = %u, "
      L"TID = %u\n\n",
      e.what(), file, function, line, L"BO->DoIOObject(this)", static_cast<unsigned>(getpid()),
      static_cast<unsigned>(syscall(SYS_gettid)));
  // The report goes in as an argument, not as the format, because the exception text may itself
  // contain percent signs.
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x102, L"%s", report.c_str());
  // This is again a std::exception, so the guard of an enclosing object can catch it and wrap this
  // whole report in its own.
  throw std::runtime_error(Platform::ToUtf8(report));
}

// The name is copied, but className and writeLockLabel are kept as pointers, so those strings must
// outlive the filter.
PassFilterBase::PassFilterBase(const Setup& setup)
    : TBlockFilterBase(static_cast<Platform::Stream*>(nullptr), setup.flags, nullptr),
      name_(setup.name),
      className_(setup.className),
      guardDoIO_(setup.guardDoIO),
      mergeSubMessages_(setup.mergeSubMessages),
      writeLockLabel_(setup.writeLockLabel) {
  SetDirection(setup.direction);
  SetFilterType(setup.filterType);
}

PassFilterBase::~PassFilterBase() = default;

std::int16_t PassFilterBase::Read(const wchar_t*, IBlockObject*) { return GetResult(); }

std::int16_t PassFilterBase::Write(const wchar_t*, IBlockObject* object) {
  if (!object) return GetResult();
  // The lock lasts until return and so covers the whole walk below this object.
  Qrbutil_ns::TBAutoLock lock(object->GetLockObject(), GetDirection() != BF_DIR_WRITE,
                              writeLockLabel_);
  RunDoIO(object, "Write", __LINE__);
  return GetResult();
}

// The report's function name is put together only when there is a report to make: a pass
// runs this for every object of the tree.
void PassFilterBase::RunDoIO(IBlockObject* object, const char* function, int line) {
  // Without the guard an exception keeps its original type.
  if (!guardDoIO_) {
    object->DoIOObject(this);
    return;
  }
  try {
    object->DoIOObject(this);
  } catch (const std::exception& e) {
    const std::string fn = std::string(className_) + "::" + function;
    RaiseDoIOObjectReport(e, __FILE__, fn.c_str(), line);
  }
}

bool PassFilterBase::TakeListEnd(std::int16_t* status) {
  if (!IsListEndExpected()) return false;
  // Cleared before answering, so only one item ends the list: the first call returns 3, the next
  // one the normal result.
  SetListEndExpected(false);
  *status = BF_END_OF_LIST;
  return true;
}

#define QRB_PASS_STATUS_ONLY(Op, Type)                    \
  std::int16_t PassFilterBase::Op(const wchar_t*, Type) { \
    std::int16_t status;                                  \
    if (TakeListEnd(&status)) return status;              \
    return GetResult();                                   \
  }

QRB_PASS_STATUS_ONLY(DoIOUInt8, std::uint8_t*)
QRB_PASS_STATUS_ONLY(DoIOUInt16, std::uint16_t*)
QRB_PASS_STATUS_ONLY(DoIOUInt32, std::uint32_t*)
QRB_PASS_STATUS_ONLY(DoIOInt8, std::int8_t*)
QRB_PASS_STATUS_ONLY(DoIOWChar, wchar_t*)
QRB_PASS_STATUS_ONLY(DoIOInt16, std::int16_t*)
QRB_PASS_STATUS_ONLY(DoIOInt32, std::int32_t*)
QRB_PASS_STATUS_ONLY(DoIOInt64, std::int64_t*)
QRB_PASS_STATUS_ONLY(DoIODouble, double*)
QRB_PASS_STATUS_ONLY(DoIOBool, bool*)
QRB_PASS_STATUS_ONLY(DoIOStream, Platform::Stream*)

#undef QRB_PASS_STATUS_ONLY

std::int16_t PassFilterBase::DoIOValue(const wchar_t*, IBlockValue*, const void*) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  return GetResult();
}

std::int16_t PassFilterBase::DoIONamedBO(const wchar_t*, IBlockObject** object, std::uint32_t) {
  std::int16_t status;
  // Tested before the child is looked at, so the item that ends a list is not visited even when it
  // holds an object.
  if (TakeListEnd(&status)) return status;
  if (GetDirection() != BF_DIR_WRITE || !object || !*object) return GetResult();
  RunDoIO(*object, "DoIONamedBO", __LINE__);
  return GetResult();
}

void PassFilterBase::BeginSubBlock(TBlockFilter*& subFilter, const wchar_t*, std::uint32_t*,
                                   std::uint32_t*, bool, std::int32_t, bool) {
  subFilter = this;
}

std::int32_t PassFilterBase::EndSubBlock(TBlockFilter*& subFilter, std::uint32_t) {
  if (mergeSubMessages_ && subFilter) {
    AppendMessagesOf(subFilter);
    std::int16_t subStatus = subFilter->GetResult();
    // A status below BF_FIRST_MESSAGE is not carried over.
    if (subStatus >= BF_FIRST_MESSAGE) AddMessage(subStatus, L"");
  }
  subFilter = this;
  return GetBlockSize();
}

}  // namespace Bo_ns
