#pragma once
// In place of the COM VARIANT that the communication server's calls take and give: a value that
// is empty, a byte array (VT_ARRAY | VT_UI1) or a text (VT_BSTR). Clear() is VariantClear, a
// default-made value VariantInit.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

class Variant {
 public:
  enum class Kind { Empty, Bytes, Text };

  Variant() = default;
  static Variant FromBytes(std::vector<std::uint8_t> bytes) {
    Variant value;
    value.value_ = std::move(bytes);
    return value;
  }
  static Variant FromText(std::wstring text) {
    Variant value;
    value.value_ = std::move(text);
    return value;
  }

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  bool IsEmpty() const { return GetKind() == Kind::Empty; }
  // Null unless the value is of that kind.
  const std::vector<std::uint8_t>* Bytes() const { return std::get_if<1>(&value_); }
  std::vector<std::uint8_t>* Bytes() { return std::get_if<1>(&value_); }
  const std::wstring* Text() const { return std::get_if<2>(&value_); }

  void Clear() { value_ = std::monostate{}; }
  void SetBytes(std::vector<std::uint8_t> bytes) { value_ = std::move(bytes); }
  void SetText(std::wstring text) { value_ = std::move(text); }

 private:
  std::variant<std::monostate, std::vector<std::uint8_t>, std::wstring> value_;
};

}  // namespace Platform
