#pragma once
// Character filters: which characters a text may contain. A handful of constant filters exist
// for the whole run; strings and editors refer to them by pointer and never delete them.
#include <cstdint>
#include <string>

namespace Bo_ns {

// Purpose masks callers state when they check: typing, or setting and replacing a value.
constexpr std::int32_t CF_PURPOSE_TYPING = 1;
constexpr std::int32_t CF_PURPOSE_SET = 3;

class ICharFilter {
 public:
  virtual ~ICharFilter() = default;
  virtual const wchar_t* GetName() const = 0;
  virtual bool IsValidChar(wchar_t character, std::int32_t purpose) const = 0;
  virtual bool IsValidText(const wchar_t* text, std::int32_t purpose) const = 0;
  // Replaces each refused character (purpose 3); true when anything was replaced.
  virtual bool ReplaceInvalid(std::wstring& text, wchar_t replacement) const = 0;
};

class TCharFilter : public ICharFilter {
 public:
  // A null set of allowed characters allows every character. Nothing is copied.
  constexpr TCharFilter(const wchar_t* name, std::int32_t purposeMask, const wchar_t* allowed)
      : name_(name), allowed_(allowed), purposeMask_(purposeMask) {}
  TCharFilter(const TCharFilter&) = delete;
  TCharFilter& operator=(const TCharFilter&) = delete;

  const wchar_t* GetName() const override { return name_; }
  bool IsValidChar(wchar_t character, std::int32_t purpose) const override;
  bool IsValidText(const wchar_t* text, std::int32_t purpose) const override;
  bool ReplaceInvalid(std::wstring& text, wchar_t replacement) const override;
  // Whether a value set or replaced (purpose 3) may hold any character.
  bool AllowsAnyOnSet() const { return !allowed_ || (purposeMask_ & CF_PURPOSE_SET) == 0; }

 private:
  const wchar_t* name_;
  const wchar_t* allowed_;
  std::int32_t purposeMask_;
};

// The filters of the system. Two pairs share a name; a filter is told apart by the object.
extern const TCharFilter CharsAllValid;       // "CharsAllValid": everything
extern const TCharFilter CharsHostName;       // "CharsHostName": letters, digits, "_+-"
extern const TCharFilter CharsHexDigits;      // "CharsHostName": hexadecimal digits
extern const TCharFilter CharsNumbers;        // "CharsNumbers": decimal digits
extern const TCharFilter CharsDottedNumbers;  // "CharsNumbers": digits and "."
extern const TCharFilter CharsFWCompliant;    // "CharsFWCompliant": what device firmware shows

// The characters device firmware accepts, zero-terminated.
extern const wchar_t* const FirmwareCharacters;

}  // namespace Bo_ns
