#pragma once
// The two passes that check the values of a tree which know how to check themselves: the
// validator only finds out whether any value is invalid, the data-fix pass asks each invalid
// value to repair itself and records what was repaired. Classes: TBlockFilterDataValidator,
// TBlockFilterDataFix.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/PassFilterBase.h"

namespace Bo_ns {

class IValidateData;
class IQRBClass;
class IQRBProperty;

// The result-info lists of the two passes: the validator keeps one it never fills.
struct TBlockFilterDataValidatorData;
struct TBlockFilterDataFixData;
class IQRBResultInfos;

class TBlockFilterDataValidator : public PassFilterBase {
 public:
  explicit TBlockFilterDataValidator(std::int32_t direction);
  ~TBlockFilterDataValidator() override;

  std::int16_t Write(const wchar_t* name, IBlockObject* object) override;
  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;
  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) override;
  std::int16_t DoIOProperty(IQRBProperty* property) override;
  bool StreamsPropertiesAsValues() const override { return false; }

  // An invalid value as the data-fix pass would meet it: the object whose description holds
  // it, the name it is repaired under, and whether a silent repair is recorded too.
  struct TFinding {
    IValidateData* data;
    IBlockObject* object;
    std::wstring name;
    bool recordSilent;
  };
  // With keep set, every invalid value is kept, in the order of the walk.
  void KeepFindings(bool keep) { keepFindings_ = keep; }
  const std::vector<TFinding>& GetFindings() const { return findings_; }

 private:
  void Check(IValidateData* data, const wchar_t* name, bool recordSilent);
  std::unique_ptr<TBlockFilterDataValidatorData> data_;
  IBlockObject* current_ = nullptr;
  bool keepFindings_ = false;
  std::vector<TFinding> findings_;
};

class TBlockFilterDataFix : public PassFilterBase {
 public:
  explicit TBlockFilterDataFix(std::int32_t direction);
  ~TBlockFilterDataFix() override;

  std::int16_t Write(const wchar_t* name, IBlockObject* object) override;
  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;
  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) override;
  std::int16_t DoIOProperty(IQRBProperty* property) override;
  bool StreamsPropertiesAsValues() const override { return false; }

  // The repairs of every run so far, one result info each; null when the list is missing.
  IQRBResultInfos* GetResultInfos() const;
  // Repairs only the values a validation of root found, as a run over root would repair them
  // (a value valid again by now is left alone), under the same lock.
  void FixFindings(IBlockObject* root,
                   const std::vector<TBlockFilterDataValidator::TFinding>& findings);

 private:
  // Repairs an invalid value; records the repair when the answer is 1, or also 2 when
  // recordSilent is set.
  void Fix(IValidateData* data, const std::wstring& name, bool recordSilent);
  std::unique_ptr<TBlockFilterDataFixData> data_;
  IBlockObject* current_ = nullptr;  // the object whose description is being walked
};

// The object an object-valued property holds, when the pass writes and the property is one;
// null otherwise. Shared by the passes that visit such properties.
IQRBClass* PassPropertyObject(TBlockFilter* filter, IQRBProperty* property);

}  // namespace Bo_ns
