#pragma once
// A block value that does nothing, for tests that need a value a filter can hand around:
// derive from it and override only what the test looks at. TextBlockValue keeps a text, as a
// value the recording filter writes and reads by its text.
//   class CountingValue : public QrbTest::NullBlockValue { ... override what you count ... };
#include <cstdint>
#include <string>

#include "QRBData/BlockValue.h"

namespace QrbTest {

class NullBlockValue : public Bo_ns::IBlockValue {
 public:
  virtual ~NullBlockValue() = default;
  std::wstring GetTypeName() override { return L"null"; }
  void Clear() override {}
  void Reset() override {}
  std::wstring GetAsText(bool) override { return std::wstring(); }
  bool SetAsText(const std::wstring&) override { return false; }
  bool IsEqual(Bo_ns::IBlockValue* other) override { return other == this; }
  // No bytes of its own: the stream form is the scratch buffer, of no fixed size.
  void* GetStreamData(Bo_ns::TBlockFilter*, bool, std::uint8_t*, void* scratch,
                      std::int32_t) override {
    return scratch;
  }
  void SetStreamData(Bo_ns::TBlockFilter*, bool, std::uint8_t, bool, void*) override {}
  void ReservedHook() override {}
  std::int32_t GetFixedSize(Bo_ns::TBlockFilter*, bool) override { return -1; }
  bool IsBigSize() override { return false; }
};

class TextBlockValue : public NullBlockValue {
 public:
  std::wstring text;
  std::wstring GetTypeName() override { return L"TextValue"; }
  void Clear() override { text.clear(); }
  void Reset() override { text.clear(); }
  std::wstring GetAsText(bool) override { return text; }
  bool SetAsText(const std::wstring& value) override {
    const bool changed = value != text;
    text = value;
    return changed;
  }
};

}  // namespace QrbTest
