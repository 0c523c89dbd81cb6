/*
 * Turns a password into a 64-bit number and checks a candidate by folding it the same way.
 * SetPassword and CheckPassword share FoldPassword, so a change there would stop stored numbers
 * from matching. The number sits in the THexNum base, which lets Assign and Clone copy a password
 * without its text.
 */
#include "QRBData/Password.h"

#include <cstring>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/Md5.h"

namespace Bo_ns {

namespace {

IQRBClass* CreatePassword(IBlockObject*, TQRBClassInfo*&) {
  auto* object = new TPassword();
  object->SetClassInfo(&ClassID_TPassword);
  return object;
}

// Shifts make the result independent of the machine's byte order: bytes 01 02 03 04 give
// 0x04030201.
std::uint32_t LittleEndianWord(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

const wchar_t* PasswordMask() { return L"********"; }

bool FoldPassword(const std::wstring& text, std::uint64_t& fold) {
  // Checked before hashing, so a refused text leaves fold untouched.
  for (wchar_t ch : text)
    if (!Platform::IsCp1252Representable(ch)) return false;
  // The default ANSI code page of this system is 1252, so the second conversion of the
  // original form (1252 to ANSI) leaves the bytes as they are.
  std::string bytes = Platform::ToCp1252(text);
  std::uint8_t digest[16];
  Qrbutil_ns::MD5String(bytes, digest);
  std::uint32_t w0 = LittleEndianWord(digest), w1 = LittleEndianWord(digest + 4);
  std::uint32_t w2 = LittleEndianWord(digest + 8), w3 = LittleEndianWord(digest + 12);
  // Words 1, 2, 4 and 8 would give 0x0000000A00000005: w1 ^ w3 on top, w0 ^ w2 below.
  fold = (static_cast<std::uint64_t>(w1 ^ w3) << 32) | (w0 ^ w2);
  return true;
}

TPassword::TPassword() : THexNum<std::int64_t>(0), IQRBClass(&ClassID_TPassword) {}

TPassword::~TPassword() = default;

bool TPassword::SetPassword(const std::wstring& text, std::wstring* error) {
  std::uint64_t fold = 0;
  if (!FoldPassword(text, fold)) {
    // A character the devices cannot receive would silently turn into "?" and weaken the password.
    const wchar_t* message =
        L"The password contains a character that cannot be used in a password "
        L"(only Western European characters are allowed).";
    if (error) *error = message;
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2003, L"TPassword::SetPassword - %s", message);
    return false;
  }
  *GetValueAddress() = static_cast<std::int64_t>(fold);
  return true;
}

bool TPassword::CheckPassword(const std::wstring& text) {
  std::uint64_t fold = 0;
  if (!FoldPassword(text, fold)) return false;
  // Compared unsigned, since a fold with its top bit set is stored as a negative number.
  return static_cast<std::uint64_t>(GetValue()) == fold;
}

bool TPassword::Assign(IQRBClass* other) {
  auto* password = dynamic_cast<TPassword*>(other);
  // Also the answer for a null pointer or an object of another class.
  if (!password) return false;
  return Set(password->GetValue());
}

IQRBClass* TPassword::Clone() {
  TQRBClassInfo* info = nullptr;
  // The copy comes from the broker, so the class must be registered there first; without an object
  // the result is null.
  IQRBClass* copy = GetQRBClassBroker()->Create(GetClassInfo()->GetClassID(), nullptr, info, false);
  if (copy) copy->Assign(this);
  return copy;
}

void RegisterPasswordClass(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TPassword))
    broker.Register(&ClassID_TPassword, &CreatePassword, "Bo_ns::TPassword");
}

}  // namespace Bo_ns
