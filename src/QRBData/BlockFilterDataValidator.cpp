/*
 * Checks and repairs the self-checking values of a tree in two passes that share one way of
 * walking. In the write direction, plain values reach DoIOValue and object-valued properties
 * DoIOProperty, which hands block objects on to DoIONamedBO and other objects to Check or Fix.
 * Both passes keep the object being walked in current_, so a finding or repair can name its
 * object. A validator told to keep findings can feed FixFindings, which repairs just those values
 * without another walk. Repairs wait in a pending list and become result infos after the run's
 * lock is released.
 */
#include "QRBData/BlockFilterDataValidator.h"

#include <string>
#include <vector>

#include "QRBData/BlockObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/ResultInfoIntf.h"
#include "QRBData/ValidateData.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

namespace {

// Makes an object the filter's current one for one call and puts the previous one back after it,
// also when the call throws.
class TCurrentObject {
 public:
  // Nested scopes unwind like a stack: while B is walked inside A, current_ goes A, B and back to
  // A, because each scope saves the value it found before replacing it.
  TCurrentObject(IBlockObject*& current, IBlockObject* object)
      : current_(current), saved_(current) {
    current_ = object;
  }
  TCurrentObject(const TCurrentObject&) = delete;
  TCurrentObject& operator=(const TCurrentObject&) = delete;
  ~TCurrentObject() { current_ = saved_; }

 private:
  IBlockObject*& current_;
  IBlockObject* saved_;
};

constexpr std::int16_t kInvalidData = 103;

const wchar_t kResultInfosElement[] = L"Vector";

}  // namespace

struct TBlockFilterDataValidatorData {
  TQRBResultInfos infos{nullptr, 0, kResultInfosElement, 0};
};

struct TBlockFilterDataFixData {
  TQRBResultInfos infos{nullptr, 0, kResultInfosElement, 0};
  // Repairs of the run under way: a result info names its object by a path resolved from the
  // root, which takes the locks of the objects above it, so it is made after the run's locks.
  struct TRepair {
    TBlockObject* object;
    std::uint8_t severity;
    std::wstring message;
    std::wstring name;
  };
  // Filled by Fix in the order of the repairs and emptied by RecordRepairs, which keeps that order
  // in the result infos.
  std::vector<TRepair> pending;
};

namespace {

// Turns the repairs into result infos, once the run has let go of its locks (or when its
// infos are asked for).
void RecordRepairs(TBlockFilterDataFixData* data) {
  if (!data) return;
  std::vector<TBlockFilterDataFixData::TRepair> repairs;
  // The swap empties the pending list before any info is made, so a repair is recorded once even
  // though Write, FixFindings and GetResultInfos all call this. A repair that gets no info is
  // dropped, not retried.
  repairs.swap(data->pending);
  for (const auto& repair : repairs) {
    IQRBResultInfo* info = AddBlockResultInfo(&data->infos, repair.object);
    if (!info) continue;
    info->SetMessage(repair.severity, repair.message);
    info->SetPropertyName(repair.name, -1);
  }
}

}  // namespace

// The type code is tested before the cached value is read as an object. Null covers a missing
// filter or property, another direction, a property of another type and an empty object alike; the
// callers then just return the current result.
IQRBClass* PassPropertyObject(TBlockFilter* filter, IQRBProperty* property) {
  if (!filter || !property || filter->GetDirection() != BF_DIR_WRITE) return nullptr;
  ttyp* type = property->GetType();
  if (!type || type->GetTypeCode() != VT_USERDEFINED) return nullptr;
  return property->GetCachedValue().GetObject();
}

// ---- validator ----

TBlockFilterDataValidator::TBlockFilterDataValidator(std::int32_t direction)
    : PassFilterBase(Setup{L"FataValidationFilter", "TBlockFilterDataValidator", BF_TYPE_VALIDATION,
                           direction, BF_MODE_PASS, true, true,
                           QRB_LOCK_SITE("TBlockFilterDataValidator::Write")}),
      data_(std::make_unique<TBlockFilterDataValidatorData>()) {}

TBlockFilterDataValidator::~TBlockFilterDataValidator() = default;

void TBlockFilterDataValidator::Check(IValidateData* data, const wchar_t* name,
                                      bool recordSilent) {
  // A value that does not implement IValidateData arrives here as null and counts as valid.
  if (!data || data->IsDataValid() == VALIDATE_OK) return;
  AddMessage(kInvalidData, L"");
  // A finding holds plain pointers to the value and its object, so it can be used only while both
  // are alive. Findings of successive runs on one validator add up, as nothing here clears the
  // list.
  if (keepFindings_) findings_.push_back(TFinding{data, current_, name ? name : L"", recordSilent});
}

// The current object is tracked as the data-fix pass tracks it, so that a finding names the
// object its repair is recorded for.
std::int16_t TBlockFilterDataValidator::Write(const wchar_t* name, IBlockObject* object) {
  TCurrentObject scope(current_, object);
  return PassFilterBase::Write(name, object);
}

std::int16_t TBlockFilterDataValidator::DoIONamedBO(const wchar_t* name, IBlockObject** object,
                                                    std::uint32_t id) {
  // Without an object to enter, the scope sets current_ to itself, so the enclosing object stays
  // the one that findings name.
  TCurrentObject scope(current_, object && *object ? *object : current_);
  return PassFilterBase::DoIONamedBO(name, object, id);
}

std::int16_t TBlockFilterDataValidator::DoIOValue(const wchar_t* name, IBlockValue* value,
                                                  const void* key) {
  std::int16_t status;
  // The list end is taken before the direction is looked at, so its status is returned in both
  // directions.
  if (TakeListEnd(&status)) return status;
  if (GetDirection() != BF_DIR_WRITE) return GetResult();
  Check(Qrbutil_ns::InterfaceCast<IValidateData>(value), name, false);
  (void)key;
  return GetResult();
}

std::int16_t TBlockFilterDataValidator::DoIOProperty(IQRBProperty* property) {
  IQRBClass* object = PassPropertyObject(this, property);
  if (!object) return GetResult();
  const std::wstring& name = property->GetName();
  if (auto* block = Qrbutil_ns::InterfaceCast<IBlockObject>(object)) {
    return DoIONamedBO(name.c_str(), &block, 0);
  }
  // The flag is true for properties and false for plain values in DoIOValue. The data-fix pass
  // passes the same flags to Fix, so a repair made from a finding is recorded by the same rule as
  // one made during a walk.
  Check(Qrbutil_ns::InterfaceCast<IValidateData>(object), name.c_str(), true);
  return GetResult();
}

// ---- data fix ----

TBlockFilterDataFix::TBlockFilterDataFix(std::int32_t direction)
    : PassFilterBase(Setup{L"FataValidationFilter", "TBlockFilterDataFix", BF_TYPE_VALIDATION,
                           direction, BF_MODE_PASS, true, true,
                           QRB_LOCK_SITE("TBlockFilterDataFix::Write")}),
      data_(std::make_unique<TBlockFilterDataFixData>()) {}

TBlockFilterDataFix::~TBlockFilterDataFix() = default;

IQRBResultInfos* TBlockFilterDataFix::GetResultInfos() const {
  // Flushing first also picks up repairs left pending by a run that ended in an exception, since
  // Write then does not reach its own RecordRepairs call.
  RecordRepairs(data_.get());
  return data_ ? &data_->infos : nullptr;
}

// The current object is tracked so that a repair can name the object its value belongs to.
std::int16_t TBlockFilterDataFix::Write(const wchar_t* name, IBlockObject* object) {
  std::int16_t result;
  {
    // The inner block puts current_ back before the repairs are recorded; they carry their own
    // object pointer and do not depend on it.
    TCurrentObject scope(current_, object);
    result = PassFilterBase::Write(name, object);
  }
  RecordRepairs(data_.get());
  return result;
}



std::int16_t TBlockFilterDataFix::DoIONamedBO(const wchar_t* name, IBlockObject** object,
                                              std::uint32_t id) {
  TCurrentObject scope(current_, object && *object ? *object : current_);
  return PassFilterBase::DoIONamedBO(name, object, id);
}

void TBlockFilterDataFix::Fix(IValidateData* data, const std::wstring& name, bool recordSilent) {
  if (!data) return;
  int state = data->IsDataValid();
  if (state == VALIDATE_OK) return;
  // Takes the severity and message of the repair; both are copied into the pending entry below,
  // because this info ends with the call.
  TQRBResultInfo temp(nullptr);
  int answer = data->FixDataValue(&temp, state);
  // FIX_REPAIRED is recorded for every value. FIX_SILENT is recorded for a property's object,
  // where recordSilent is true, but not for a plain value, where it is false; any other answer
  // leaves no record.
  if (answer != FIX_REPAIRED && !(recordSilent && answer == FIX_SILENT)) return;
  if (!data_) return;
  data_->pending.push_back({dynamic_cast<TBlockObject*>(current_),
                            static_cast<std::uint8_t>(temp.GetSeverity()), temp.GetMessage(nullptr),
                            name});
}

void TBlockFilterDataFix::FixFindings(
    IBlockObject* root, const std::vector<TBlockFilterDataValidator::TFinding>& findings) {
  if (!root || findings.empty()) return;
  {
    // The lock is held for the whole batch and ends with this block, so RecordRepairs below runs
    // without it.
    Qrbutil_ns::TBAutoLock lock(root->GetLockObject(), GetDirection() != BF_DIR_WRITE,
                                QRB_LOCK_SITE("TBlockFilterDataFix::Write"));
    IBlockObject* saved = current_;
    for (const TBlockFilterDataValidator::TFinding& finding : findings) {
      // No walk sets current_ here, so each finding supplies the object that Fix will record the
      // repair for.
      current_ = finding.object;
      Fix(finding.data, finding.name, finding.recordSilent);
    }
    current_ = saved;
  }
  RecordRepairs(data_.get());
}

std::int16_t TBlockFilterDataFix::DoIOValue(const wchar_t* name, IBlockValue* value,
                                            const void* key) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  (void)key;
  if (GetDirection() != BF_DIR_WRITE) return GetResult();
  Fix(dynamic_cast<IValidateData*>(value), name ? name : L"", false);
  return GetResult();
}

std::int16_t TBlockFilterDataFix::DoIOProperty(IQRBProperty* property) {
  IQRBClass* object = PassPropertyObject(this, property);
  if (!object) return GetResult();
  const std::wstring& name = property->GetName();
  if (auto* block = Qrbutil_ns::InterfaceCast<IBlockObject>(object)) {
    return DoIONamedBO(name.c_str(), &block, 0);
  }
  Fix(Qrbutil_ns::InterfaceCast<IValidateData>(object), name, true);
  return GetResult();
}

}  // namespace Bo_ns
