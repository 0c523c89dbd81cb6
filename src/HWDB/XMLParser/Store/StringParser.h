#pragma once
// The evaluator of the condition and value expressions written in the hardware database and
// elsewhere: signed 32-bit results, 0x7FFFFFFF for an invalid one. All operations are static.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IQRBClass;
class TObjectsList;
}  // namespace Bo_ns

namespace Hwinfo_ns {

// Flag bits of the evaluator.
constexpr std::uint32_t SP_FLAG_NO_FUNCTIONS = 0x20000000;
constexpr std::uint32_t SP_FLAG_IMPORTED = 0x80000000;

// Optional callbacks of EvaluateList: the qualified name's part to look up, and whether an
// item counts as qualified.
using TSPQualifyFunction = std::wstring (*)(const std::wstring& item);
using TSPAcceptFunction = bool (*)(const std::wstring& item);

// Selects the object of a list item by its name and value.
class ISPLookup {
 public:
  virtual Bo_ns::IQRBClass* Lookup(const std::wstring& name, std::int32_t value) = 0;

 protected:
  ~ISPLookup() = default;
};

class TStringParser {
 public:
  TStringParser() = default;
  ~TStringParser();

  static std::int32_t Evaluate(Bo_ns::IQRBClass* context, const std::wstring& expression,
                               const std::wstring& nameSpace, std::uint32_t flags);
  static std::wstring ExpandString(Bo_ns::IQRBClass* context, const std::wstring& source,
                                   const std::wstring& nameSpace, std::uint32_t flags);
  static bool GetIdentifierValue(const std::wstring& name, std::int32_t& value,
                                 Bo_ns::IQRBClass*& context, std::uint32_t alternative,
                                 std::uint32_t flags);
  static bool Get(const std::wstring& name, std::wstring& value, Bo_ns::IQRBClass* context,
                  std::uint32_t alternative, std::uint32_t flags);
  // 0 assigned, -1 unknown field, -2 out of range, -3 read only.
  static std::int32_t Set(const std::wstring& name, std::int32_t value, Bo_ns::IQRBClass* context);
  static std::int32_t EvaluateList(const std::wstring& list, Bo_ns::TObjectsList& out,
                                   Bo_ns::IQRBClass* context, wchar_t delimiter,
                                   const std::wstring& contextName, bool sorted, ISPLookup* lookup,
                                   TSPQualifyFunction qualify, TSPAcceptFunction accept);
  // position is 1-based; set to the closing character when the bracket closes.
  static std::wstring GetBracketText(const std::wstring& source, std::size_t& position,
                                     wchar_t opening, wchar_t closing);
  static bool IsInvalid(std::int32_t value) { return value == 0x7FFFFFFF; }
  static void FreeOperatorTable();
};

}  // namespace Hwinfo_ns
