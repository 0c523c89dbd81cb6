#pragma once
// What a value that checks and repairs itself offers the data validation and data-fix passes,
// with the codes of its answers.
namespace Bo_ns {

class IDataID;
class IQRBResultInfo;

// Codes of IsDataValid.
constexpr int VALIDATE_OK = 1;
constexpr int VALIDATE_NO_PROVIDER = -2;
constexpr int VALIDATE_REFUSED = -3;
constexpr int VALIDATE_NOT_ALLOWED = -5;
constexpr int VALIDATE_NONE_NOT_ALLOWED = -6;

// Answers of FixDataValue.
constexpr int FIX_NOTHING = 0;
constexpr int FIX_REPAIRED = 1;
constexpr int FIX_SILENT = 2;

class IValidateData {
 public:
  virtual int IsDataValid() = 0;
  // A code of 0 is replaced by IsDataValid first.
  virtual int FixDataValue(IQRBResultInfo* info, int code) = 0;
  // The part that names the checked data by UID; null where the data has none.
  virtual IDataID* AsDataID() { return nullptr; }

 protected:
  ~IValidateData() = default;
};

}  // namespace Bo_ns
