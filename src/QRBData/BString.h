#pragma once
// The small values of the object model that stream themselves: numbers shown in hexadecimal
// and strings with a maximum length (length-prefixed or of fixed length). The member bodies
// live in BString.cpp, instantiated there for the widths and lengths the model uses.
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Text.h"
#include "QRBData/BlockValue.h"

namespace Bo_ns {

// The names of the elementary value types.
const wchar_t* TypeNameOfByte();   // "byte"
const wchar_t* TypeNameOfWord();   // "word"
const wchar_t* TypeNameOfUInt();   // "uint"
const wchar_t* TypeNameOfInt64();  // "__int64"

// The classic text-to-integer conversions of the platform layer.
using Platform::TextToInt32;
using Platform::TextToInt64;

// "0x" and the number in upper-case hexadecimal, zero-padded to two digits per byte.
std::wstring HexText(std::uint64_t value, int bytes);

template <typename T>
class THexNum : public IBlockValue {
 public:
  THexNum() { Clear(); }
  explicit THexNum(T value) : value_(value) {}
  THexNum(const THexNum& other) = default;
  THexNum& operator=(const THexNum& other) = default;

  std::wstring GetTypeName() override;
  void Clear() override { value_ = 0; }
  void Reset() override { SetValue(0); }
  std::wstring GetAsText(bool flag) override;
  bool SetAsText(const std::wstring& text) override;
  std::int32_t GetValueKind() override { return BV_KIND_HEX_NUMBER; }
  std::int32_t GetLength() override { return 1; }
  bool IsEqual(IBlockValue* other) override;
  void* GetStreamData(TBlockFilter* filter, bool wide, std::uint8_t* flag, void* scratch,
                      std::int32_t scratchSize) override;
  void SetStreamData(TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                     void* bytes) override;
  void ReservedHook() override {}
  std::int32_t GetFixedSize(TBlockFilter*, bool) override { return sizeof(T); }
  bool IsBigSize() override { return false; }

  virtual ~THexNum() = default;
  // True when the value differs from the stored one.
  virtual bool Set(T value) { return SetValue(value); }
  virtual bool SetValue(T value) {
    bool changed = value != value_;
    value_ = value;
    return changed;
  }
  virtual const T* GetValueAddress() const { return &value_; }
  virtual T* GetValueAddress() { return &value_; }
  virtual T GetValue() { return value_; }

 private:
  T value_;
};

extern template class THexNum<std::uint8_t>;
extern template class THexNum<std::uint16_t>;
extern template class THexNum<std::uint32_t>;
extern template class THexNum<std::int64_t>;

// The common base of the length-limited strings. N is the maximum length in UTF-16 code units;
// a cut never splits a surrogate pair. Abstract: the stream forms belong to the derived classes.
template <int N, int M>
class TBBaseString : public TBBaseStringIntf, public IBlockValue {
 public:
  TBBaseString() = default;
  explicit TBBaseString(const std::wstring& text);
  TBBaseString(const TBBaseString& other) = default;
  TBBaseString& operator=(const TBBaseString& other) = default;

  // TBBaseStringIntf
  void Clear() override;
  std::wstring GetText() override;
  std::int32_t AsInteger() override;
  bool SetText(const std::wstring& text) override;
  bool ApplyText(std::wstring& text) override;
  std::wstring AssignText(const std::wstring& text) override;
  void SetWide(const wchar_t* chars, std::int32_t count) override;
  void SetAnsi(const char* chars, std::int32_t count) override;
  std::wstring GetTextRaw() override { return text_; }
  const wchar_t* c_str() override { return text_.c_str(); }
  std::string GetAnsiText() override;
  std::int32_t Length() override;
  const std::wstring& TextRef() const override { return text_; }
  std::wstring& TextRef() override { return text_; }
  bool IsObjectLabel() override { return false; }

  // IBlockValue
  std::wstring GetTypeName() override;
  void Reset() override { Clear(); }
  std::wstring GetAsText(bool) override { return GetText(); }
  bool SetAsText(const std::wstring& text) override { return SetText(text); }
  std::int32_t GetValueKind() override { return BV_KIND_BOUNDED_STRING; }
  std::int32_t GetLength() override { return Length(); }
  bool IsEqual(IBlockValue* other) override;
  void ReservedHook() override {}
  bool IsBigSize() override { return false; }

  virtual std::int16_t GetMaxLength() { return N; }
  virtual ~TBBaseString() = default;
  virtual TBBaseString& operator=(const std::wstring& text);
  // printf-style with the system's convention (%s wide). Applies no limit until the next
  // normalizing operation.
  TBBaseString& Format(const wchar_t* format, ...);
  // Cuts the text at its first zero character and to N code units, the 8-bit copy likewise;
  // true when the text length changed.
  virtual bool Normalize(bool wide);

 protected:
  bool NormalizeTo(std::size_t limit);

  std::wstring text_;
  // Work buffer of the stream forms; kept in step with the text only while streaming.
  std::string streamCopy_;
};

extern template class TBBaseString<1, 0>;
extern template class TBBaseString<16, 0>;
extern template class TBBaseString<32, 0>;
extern template class TBBaseString<100, 0>;
extern template class TBBaseString<127, 0>;
extern template class TBBaseString<255, 0>;

// A string of at most N code units, streamed with a one-byte length prefix. The wide form holds
// at most 127 code units: a longer text streams its first 127 and keeps the rest in memory.
template <int N>
class TBVarString : public TBBaseString<N, 0> {
 public:
  // The most code units the wide stream form holds.
  static constexpr std::size_t kWideStreamLimit = 127;

  TBVarString() = default;
  explicit TBVarString(const std::wstring& text);
  TBVarString(const TBVarString& other) : TBBaseString<N, 0>(other) {}
  TBVarString& operator=(const TBVarString& other);
  ~TBVarString() override = default;

  std::wstring GetTypeName() override;
  TBVarString& operator=(const std::wstring& text) override;
  std::int32_t GetValueKind() override { return BV_KIND_VAR_STRING; }
  bool Normalize(bool wide) override;

  void* GetStreamData(TBlockFilter* filter, bool wide, std::uint8_t* flag, void* scratch,
                      std::int32_t scratchSize) override;
  void SetStreamData(TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                     void* bytes) override;
  std::int32_t GetFixedSize(TBlockFilter*, bool) override { return -1; }

 private:
  // Exists only between GetStreamData and SetStreamData.
  std::unique_ptr<std::uint8_t[]> streamBuffer_;
};

extern template class TBVarString<1>;
extern template class TBVarString<16>;
extern template class TBVarString<100>;
extern template class TBVarString<127>;
extern template class TBVarString<255>;

// A string streamed in exactly N character positions, padded with zeros.
template <int N>
class TBString : public TBBaseString<N, 0> {
 public:
  TBString() = default;
  explicit TBString(const std::wstring& text) : TBBaseString<N, 0>(text) {}
  TBString(const TBString& other) = default;
  TBString& operator=(const TBString& other) = default;
  ~TBString() override = default;

  std::wstring GetTypeName() override;
  TBString& operator=(const std::wstring& text) override;
  std::int32_t GetValueKind() override { return BV_KIND_FIXED_STRING; }

  void* GetStreamData(TBlockFilter* filter, bool wide, std::uint8_t* flag, void* scratch,
                      std::int32_t scratchSize) override;
  void SetStreamData(TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                     void* bytes) override;
  std::int32_t GetFixedSize(TBlockFilter*, bool wide) override { return wide ? 2 * N : N; }
  // Pads the text and the 8-bit copy with zeros to exactly count positions (cutting longer ones).
  void PadTo(std::int32_t count);
};

extern template class TBString<16>;
extern template class TBString<32>;

}  // namespace Bo_ns
