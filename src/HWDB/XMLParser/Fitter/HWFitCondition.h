#pragma once
// THWFitCondition: one condition of a fitting run on one resource (its block ID is the resource's
// name ID): an amount, a forbidding rule, a capacity or a fixed value, with the expression that
// must hold and, on a connection, the fit part it came from.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"

namespace Bo_ns {
class IQRBClass;
}

namespace Hwinfo_ns {

// The state of a connection's capacity and of a forbidding rule, beside those of ConstValue.h.
constexpr std::int32_t HWFIT_STATE_RULE = 2;
constexpr std::int32_t HWFIT_STATE_CAPACITY = 3;
constexpr std::int32_t HWFIT_STATE_FIXED = 4;
// Resource look-ups made while an expression is evaluated: an unknown value is invalid, so
// that the expression stays unevaluated until it is known.
constexpr std::uint32_t HWFIT_DEFINE_NO_DEFAULT = 0x2000000;
constexpr std::uint32_t HWFIT_DEFINE_NEGATIVE = 0x4000000;
constexpr std::uint32_t HWFIT_DEFINE_POSITIVE = 0x8000000;
constexpr std::uint32_t HWFIT_DEFINE_LOCAL = 0x10000000;

// Whether a value is an amount or fixed value with a value; whether it is a usable capacity.
inline bool FitHasValue(const TConstValue& v) { return v.HasValue(); }
inline bool FitIsCapacity(const TConstValue& v) {
  return v.State == HWFIT_STATE_CAPACITY && v.Value != HWI_UNDEFINED;
}

class THWFitCondition : public THWInfo {
 public:
  explicit THWFitCondition(Bo_ns::IBlockObject* parent);
  THWFitCondition(Bo_ns::IBlockObject* parent, std::uint32_t id, const TConstValue& value,
                  const std::wstring& text, IHWInfo* source);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWFitCondition"; }
  // "Condition Res %s" with the resource's name.
  std::wstring GetClassName() override;

  // 1 when the condition got its result now, else 0 (evaluated before, or still invalid).
  std::int32_t Evaluate(Bo_ns::IQRBClass* context);
  std::wstring GetName();
  void Add(const TConstValue& value) { value_.Accumulate(value); }
  bool IsFrom(IHWInfo* object) const { return source_ == object; }
  void ResetEvaluation() {
    source_ = nullptr;
    result_ = HWI_NO_VALUE;
  }
  bool IsEvaluated() const { return result_ != HWI_NO_VALUE; }

  const TConstValue& GetValue() const { return value_; }
  std::int32_t GetResult() const { return result_; }
  const std::wstring& GetText() const { return text_; }
  IHWInfo* GetSource() const { return source_; }

 private:
  TConstValue value_{HWI_UNDEFINED, 0};
  std::int32_t result_ = HWI_NO_VALUE;
  std::wstring text_;
  IHWInfo* source_ = nullptr;
};

}  // namespace Hwinfo_ns
