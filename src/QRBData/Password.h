#pragma once
// The value object of a password property: it keeps only a 64-bit fold of the MD5 digest of
// the password, never the text. Devices check the same fold, so its form cannot change.
#include <cstdint>
#include <string>

#include "QRBData/BString.h"
#include "QRBData/BlockValue.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class IPassword {
 public:
  // False (and the stored number unchanged) when the text cannot be stored; error gets why.
  virtual bool SetPassword(const std::wstring& text, std::wstring* error = nullptr) = 0;
  virtual bool CheckPassword(const std::wstring& text) = 0;
  virtual std::wstring GetText() = 0;

 protected:
  ~IPassword() = default;
};

// What editors, listings, dumps and logs show in place of a password's number.
const wchar_t* PasswordMask();  // "********"

// The fold of the text; false when a character has no place in code page 1252.
bool FoldPassword(const std::wstring& text, std::uint64_t& fold);

class TPassword : public THexNum<std::int64_t>, public IQRBClass, public IPassword {
 public:
  TPassword();
  ~TPassword() override;

  std::int32_t GetValueKind() override { return BV_KIND_PASSWORD; }

  bool SetPassword(const std::wstring& text, std::wstring* error = nullptr) override;
  bool CheckPassword(const std::wstring& text) override;
  std::wstring GetText() override { return GetAsText(false); }
  bool Assign(IQRBClass* other) override;
  IQRBClass* Clone() override;
  bool IsValueType() override { return true; }
};

// Registers the class with the broker under its class ID (once).
void RegisterPasswordClass(TQRBClassBroker& broker);

}  // namespace Bo_ns
