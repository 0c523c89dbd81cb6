#pragma once
// The answer of define and constant look-ups. Kept with the hardware database, whose interface
// answers it; the project and device model (which link this library) use it from here.
#include <cstdint>

namespace Hwinfo_ns {

constexpr std::int32_t HWI_NO_VALUE = 0x7FFFFFFF;
constexpr std::int32_t HWI_ANY_VALUE = 0x7FFFFFFE;  // the attribute value "*"
constexpr std::int32_t HWI_UNDEFINED = 0x7FFFFFFA;  // the attribute value "/", an unresolved name

// State codes of a constant look-up.
constexpr std::int32_t CONST_STATE_EMPTY = 0;
constexpr std::int32_t CONST_STATE_SET = 1;
constexpr std::int32_t CONST_STATE_RESOLVED = 4;
constexpr std::int32_t CONST_STATE_AMOUNT = 3;

struct TConstValue {
  std::int32_t Value = HWI_NO_VALUE;
  std::int32_t State = CONST_STATE_EMPTY;

  TConstValue() = default;
  TConstValue(std::int32_t value, std::int32_t state) : Value(value), State(state) {}

  bool HasValue() const {
    return (State == CONST_STATE_SET || State == CONST_STATE_RESOLVED) && Value != HWI_NO_VALUE;
  }
  // Takes value and state from the other unless both carry non-zero states that differ.
  void Merge(const TConstValue& other) {
    if (State != 0 && other.State != 0 && State != other.State) return;
    Value = other.Value;
    State = other.State;
  }
  // Adds an amount (state 1) to an amount, or takes the other value when this one is empty or of
  // the same state; values of two different non-zero states stay apart.
  void Accumulate(const TConstValue& other) {
    if (State != 0 && State != other.State) return;
    Value = State == CONST_STATE_SET ? static_cast<std::int32_t>(static_cast<std::uint32_t>(Value) +
                                                                 static_cast<std::uint32_t>(other.Value))
                                     : other.Value;
    State = other.State;
  }
  // Resource amounts as the fitter answers them (state 3).
  bool IsEmpty() const { return State == CONST_STATE_EMPTY; }
  bool CarriesValue() const { return State == CONST_STATE_SET || State == CONST_STATE_RESOLVED; }
  bool IsUndefinedMark() const { return Value == HWI_UNDEFINED && State == CONST_STATE_AMOUNT; }
  bool IsUsableAmount() const { return Value != HWI_UNDEFINED && State == CONST_STATE_AMOUNT; }
  bool operator==(const TConstValue& other) const = default;
};

}  // namespace Hwinfo_ns
