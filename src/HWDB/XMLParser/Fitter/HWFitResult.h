#pragma once
// One finding of a fitting run, the kinds of finding, and the order in which they are shown.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace Hwinfo_ns {

// Kinds below 10 are warnings or information, kinds from 10 on errors.
constexpr std::int32_t HWFIT_RESULT_NONE = 0;
constexpr std::int32_t HWFIT_RESULT_REPORT = 1;             // a line of the redundancy report
constexpr std::int32_t HWFIT_RESULT_REDUNDANCY = 10;        // a group of 3 or more connections
constexpr std::int32_t HWFIT_RESULT_UNEVALUATED = 11;       // a forbidding condition without result
constexpr std::int32_t HWFIT_RESULT_SHORTAGE = 12;          // a part lacks a resource
constexpr std::int32_t HWFIT_RESULT_CONDITION = 13;         // a forbidding condition holds
constexpr std::int32_t HWFIT_RESULT_NOT_CARRIED = 14;       // a connection lacks the resource
constexpr std::int32_t HWFIT_RESULT_OVER_CAPACITY = 15;     // a connection carries too little
constexpr std::int32_t HWFIT_FIRST_ERROR_KIND = 10;

struct TIOUnitFitResult {
  std::int32_t Kind = -1;
  // A fit-part ID, a configured-unit ID, a connection ID or an end (fit-part ID in the high 16
  // bits, port index in the low 16 bits), by kind.
  std::uint32_t Reference = 0;
  std::uint32_t SecondReference = 0;
  std::uint32_t Resource = 0;
  std::int32_t Value = 0;
  std::wstring Text;
  // The distance from the core of the part concerned (a connection's nearer end).
  std::uint32_t RankingValue = 0;

  TIOUnitFitResult() = default;
  TIOUnitFitResult(std::int32_t kind, std::uint32_t reference, std::uint32_t secondReference,
                   std::uint32_t resource, std::int32_t value, std::wstring text,
                   std::uint32_t rankingValue)
      : Kind(kind), Reference(reference), SecondReference(secondReference), Resource(resource),
        Value(value), Text(std::move(text)), RankingValue(rankingValue) {}
  bool operator==(const TIOUnitFitResult&) const = default;
};

using THWFitResults = std::deque<TIOUnitFitResult>;

// Nearest the core first (unsigned), then by kind (signed).
void SortFitResults(THWFitResults& results);
// "%s%04X ": "" for kind 0, "W" below 10, "E" from 10 on.
std::wstring FitResultCode(std::int32_t kind);
// Whether a database text may serve as the format of a shortage: exactly one floating-point
// conversion (flags, a width and a precision of at most two digits each) besides "%%".
bool IsFitFormatText(const std::wstring& text);

}  // namespace Hwinfo_ns
