#pragma once
// A small value that streams itself through one filter operation (DoIOValue): it gives the
// binary formats its own stream form and the text formats its own text. Also the interface
// through which generic code reaches the text of any length-limited string value.
#include <cstdint>
#include <string>

namespace Bo_ns {

class TBlockFilter;

// Value kinds (GetValueKind).
constexpr std::int32_t BV_KIND_DEFAULT = 0;
constexpr std::int32_t BV_KIND_HEX_NUMBER = 1;
constexpr std::int32_t BV_KIND_BOUNDED_STRING = 2;
constexpr std::int32_t BV_KIND_FIXED_STRING = 3;
constexpr std::int32_t BV_KIND_VAR_STRING = 5;
constexpr std::int32_t BV_KIND_PASSWORD = 7;

class IBlockValue {
 public:
  // The value's type text ("uint", "TBVarString<100>", ...).
  virtual std::wstring GetTypeName() = 0;
  // Empties the value directly (0, empty text).
  virtual void Clear() = 0;
  // Back to the neutral value through the value's own setter (an ID reference takes its
  // schema's default).
  virtual void Reset() = 0;
  virtual std::wstring GetAsText(bool flag) = 0;
  // True when the stored value changed.
  virtual bool SetAsText(const std::wstring& text) = 0;
  virtual std::int32_t GetValueKind() { return BV_KIND_DEFAULT; }
  virtual std::int32_t GetLength() { return -1; }
  virtual bool IsEqual(IBlockValue* other) = 0;
  // The bytes of the stream form: in the scratch buffer or in storage of the value's own.
  // The filter sets *flag to 0 before the call and hands it to SetStreamData unchanged.
  virtual void* GetStreamData(TBlockFilter* filter, bool wide, std::uint8_t* flag, void* scratch,
                              std::int32_t scratchSize) = 0;
  // After the filter moved the bytes; a reading filter passes reading = true and the value
  // takes its content from the bytes.
  virtual void SetStreamData(TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                             void* bytes) = 0;
  virtual void ReservedHook() = 0;
  // Byte count of a fixed-size stream form; negative for a length-prefixed one.
  virtual std::int32_t GetFixedSize(TBlockFilter* filter, bool wide) = 0;
  // True: the length prefix is 16-bit big-endian rather than one byte.
  virtual bool IsBigSize() = 0;

 protected:
  // Values are owned and destroyed as their own classes, never through this interface.
  ~IBlockValue() = default;
};

// The text side of the length-limited strings. Lengths count UTF-16 code units, as the
// stream forms do.
class TBBaseStringIntf {
 public:
  virtual void Clear() = 0;
  // The text after the string has applied its limits.
  virtual std::wstring GetText() = 0;
  virtual std::int32_t AsInteger() = 0;
  // True when the stored text changed.
  virtual bool SetText(const std::wstring& text) = 0;
  // Stores the text and writes the stored (possibly cut) text back; false for an equal text.
  virtual bool ApplyText(std::wstring& text) = 0;
  // Stores the text and returns the stored one.
  virtual std::wstring AssignText(const std::wstring& text) = 0;
  virtual void SetWide(const wchar_t* chars, std::int32_t count) = 0;
  virtual void SetAnsi(const char* chars, std::int32_t count) = 0;
  // The stored text without applying the limits.
  virtual std::wstring GetTextRaw() = 0;
  virtual const wchar_t* c_str() = 0;
  // The stored text in code page 1252.
  virtual std::string GetAnsiText() = 0;
  virtual std::int32_t Length() = 0;
  // A caller that changes the text through this bypasses the limits until the next GetText.
  virtual const std::wstring& TextRef() const = 0;
  virtual std::wstring& TextRef() = 0;
  virtual bool IsObjectLabel() = 0;

 protected:
  ~TBBaseStringIntf() = default;
};

}  // namespace Bo_ns
