#pragma once
// The string value of the data model: a text with a maximum length, option bits that choose
// its stored forms (fixed size, one- or two-byte length, UTF-16, UTF-8 or code page 1252), a
// character filter for its 8-bit forms and an optional owner that is told about changes.
#include <cstdint>
#include <string>

#include "QRBData/BlockObjectPool.h"
#include "QRBData/BlockValue.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class IBlockObject;
class TCharFilter;

// Option bits.
constexpr std::uint16_t VS_IS_OBJECT_LABEL = 0x04;
constexpr std::uint16_t VS_FIXED_SIZE = 0x08;
constexpr std::uint16_t VS_BIG_SIZE = 0x10;
constexpr std::uint16_t VS_NOTIFY_ON_CHANGE = 0x20;
constexpr std::uint16_t VS_UTF8 = 0x40;
constexpr std::uint16_t VS_UTF8_BYTE_LIMIT = 0x80;

// The message a string with change notification sends to the application (WM_USER + 0x34);
// lParam is the owner's class part.
constexpr std::uint32_t QRB_WM_VARSTRING_CHANGED = 0x434;

class TBVarString2 : public IQRBClass, public IBlockValue, public TBBaseStringIntf {
 public:
  static constexpr std::uint16_t kDefaultMaxLength = 255;

  // The class broker's form; the class info's type parameters, when it has them, give the text,
  // maximum length, options and filter.
  TBVarString2(IBlockObject* owner, TQRBClassInfo* info);
  explicit TBVarString2(IBlockObject* owner);
  // A null filter means the default filter.
  TBVarString2(IBlockObject* owner, std::uint16_t maxLength, const std::wstring& text,
               std::uint16_t options, const TCharFilter* filter);
  TBVarString2(IBlockObject* owner, std::uint16_t maxLength, const wchar_t* text,
               std::uint16_t options, const TCharFilter* filter);
  TBVarString2(const std::wstring& text, std::uint16_t maxLength, std::uint16_t options);
  TBVarString2(const TBVarString2& other);
  TBVarString2& operator=(const TBVarString2&) = delete;
  ~TBVarString2() override;
  // From the block objects' pool, as the objects whose values they hold.
  static void* operator new(std::size_t size) { return AllocateBlockObject(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    FreeBlockObject(memory, size);
  }

  // IQRBClass
  // From another TBVarString2: its text; anything else changes nothing.
  bool Assign(IQRBClass* other) override;
  // Same maximum length, options, filter and text; no owner.
  IQRBClass* Clone() override;
  bool IsValueType() override { return true; }

  IBlockValue* AsBlockValue() { return this; }

  // IBlockValue and TBBaseStringIntf
  void Clear() override;
  void Reset() override;
  bool IsEqual(IBlockValue* other) override;
  std::wstring GetTypeName() override;
  std::wstring GetAsText(bool) override { return GetText(); }
  bool SetAsText(const std::wstring& text) override { return SetText(text); }
  void* GetStreamData(TBlockFilter* filter, bool wide, std::uint8_t* flag, void* scratch,
                      std::int32_t scratchSize) override;
  void SetStreamData(TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                     void* bytes) override;
  void ReservedHook() override {}
  // -1 unless FixedSize: the maximum length, twice that in the wide form.
  std::int32_t GetFixedSize(TBlockFilter* filter, bool wide) override;
  bool IsBigSize() override { return (options_ & VS_BIG_SIZE) != 0; }

  std::wstring GetText() override;
  std::int32_t AsInteger() override { return ToInt(); }
  // True when the stored text changed; then the owner is notified.
  bool SetText(const std::wstring& text) override;
  // SetText without the notice, for a caller that stores under its object's lock and sends
  // NotifyChange after letting go: the notice reaches the application.
  bool StoreText(const std::wstring& text);
  bool ApplyText(std::wstring& text) override;
  std::wstring AssignText(const std::wstring& text) override { return AssignAndGet(text); }
  void SetWide(const wchar_t* chars, std::int32_t count) override {
    SetTextFromBuffer(chars, count);
  }
  void SetAnsi(const char* chars, std::int32_t count) override { SetTextFromAnsi(chars, count); }
  std::wstring GetTextRaw() override { return GetTextCopy(); }
  const wchar_t* c_str() override { return text_.c_str(); }
  std::string GetAnsiText() override;
  std::int32_t Length() override;
  const std::wstring& TextRef() const override { return text_; }
  std::wstring& TextRef() override { return text_; }
  bool IsObjectLabel() override { return (options_ & VS_IS_OBJECT_LABEL) != 0; }

  // The text evaluated by the expression parser with the owner as context: its 32-bit value, or
  // 0x7FFFFFFF when it gives no integer (or no parser is installed).
  std::int32_t Evaluate();
  // The text read as a decimal integer; the smallest 32-bit integer when it is none.
  std::int32_t ToInt();
  bool TryToInt(std::int32_t& value);
  bool AssignString(TBVarString2& other);
  std::wstring AssignAndGet(const std::wstring& text);
  void SetTextFromBuffer(const wchar_t* chars, std::int32_t count);
  void SetTextFromAnsi(const char* bytes, std::int32_t count);
  // Without limits and without notification.
  void Format(const wchar_t* format, ...);
  TBVarString2& AssignFrom(const std::wstring& text);
  std::wstring GetTextCopy() const { return text_; }
  // The stored text without a copy; the maximum length is not applied.
  const std::wstring& GetTextRef() const { return text_; }
  const wchar_t* GetChars() const { return text_.c_str(); }
  std::uint16_t GetMaxLength() const { return maxLength_; }
  std::uint16_t GetOptions() const { return options_; }
  std::int32_t GetMaxByteLength(bool utf16) const;
  // Applies the maximum length (in UTF-8 terms with the UTF8 option); true when the length
  // changed. Sends nothing.
  bool LimitLength();
  // Applies the same limits to a given text, leaving this string's own as it is.
  bool CutToLimits(std::wstring& text) const;
  // The text within the limits: the stored one when it is, else a cut copy in scratch.
  const std::wstring& LimitedText(std::wstring& scratch) const;

  const TCharFilter* GetCharFilter() const;
  std::uint32_t GetLengthAndOptions() const {
    return static_cast<std::uint32_t>(maxLength_) | (static_cast<std::uint32_t>(options_) << 16);
  }
  IBlockObject* GetOwner() const { return owner_; }
  void SetOwner(IBlockObject* owner) { owner_ = owner; }
  // With NotifyOnChange and an application object: tells the application synchronously.
  void NotifyChange();

 private:
  // A new string's text, cut to what its stored form holds.
  void LimitInitialText();
  // True when the limits would cut nothing of the stored text (false may still cut nothing).
  bool WithinLimits() const;

  const TCharFilter* filter_ = nullptr;
  std::uint16_t maxLength_ = kDefaultMaxLength;
  std::uint16_t options_ = 0;
  IBlockObject* owner_ = nullptr;
  std::wstring text_;
};

// The process-wide empty string without owner.
TBBaseStringIntf* GetEmptyVarString2();

// Enters TBVarString2 ("Bo_ns::TBVarString2") with the class broker; does nothing when it is there.
void RegisterVarString2Class(TQRBClassBroker& broker);

}  // namespace Bo_ns
