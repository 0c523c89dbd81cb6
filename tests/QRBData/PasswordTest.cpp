/*
 * Checks the password value, which keeps a 64-bit number folded from an MD5 digest instead of the
 * text. SetPassword converts the text to code page 1252, digests it and stores the fold, and
 * CheckPassword compares a candidate with that number. The same number can be set, copied and
 * cloned without the text ever being known. A text that does not fit the code page is refused and
 * leaves the earlier number in place, and presentation shows a mask.
 */
#include <gtest/gtest.h>

#include "QRBData/ObjectRegistry.h"
#include "QRBData/Password.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

TEST(Password, FoldsTheDigestIntoItsNumber) {
  struct Case {
    const wchar_t* text;
    // The fold is the exclusive or of the digest's two halves, each read as a little-endian 64-bit
    // number. For "abc" that is 0xB04FD23C98500190 ^ 0x727FE1287D3F96D6 = 0xC2303314E56F9746.
    std::uint64_t fold;
  };
  // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72; MD5("") = d41d8cd98f00b204e9800998ecf8427e.
  const Case cases[] = {
      {L"abc", 0xC2303314E56F9746ull},
      {L"", 0x7AF0F86341859D3Dull},
  };
  for (const Case& c : cases) {
    TPassword password;
    // A new object holds 0, which differs from an empty password: the digest of the empty text
    // folds to a number of its own.
    EXPECT_EQ(password.GetValue(), 0);
    EXPECT_TRUE(password.SetPassword(c.text)) << c.text;
    EXPECT_EQ(static_cast<std::uint64_t>(password.GetValue()), c.fold) << c.text;
    EXPECT_TRUE(password.CheckPassword(c.text));
  }
  TPassword password;
  password.SetPassword(L"abc");
  EXPECT_EQ(password.GetText(), L"0xC2303314E56F9746");
  EXPECT_FALSE(password.CheckPassword(L"abd"));
  EXPECT_FALSE(password.CheckPassword(L""));
  // The text is digested as typed, so case matters here, unlike in property names.
  EXPECT_FALSE(password.CheckPassword(L"ABC"));
}

TEST(Password, WesternEuropeanCharactersFoldThroughCodePage1252) {
  // "\u00e9" and "\u20ac" are single bytes 0xE9 and 0x80 in 1252: the fold of the text equals
  // the fold of those bytes read back from 1252.
  TPassword a, b;
  ASSERT_TRUE(a.SetPassword(L"caf\u00e9\u20ac"));
  ASSERT_TRUE(b.SetPassword(Platform::FromCp1252("caf\xE9\x80")));
  EXPECT_EQ(a.GetValue(), b.GetValue());
}

TEST(Password, CharacterOutsideCodePage1252IsRefusedAndLosesNothing) {
  TPassword password;
  ASSERT_TRUE(password.SetPassword(L"abc"));
  std::wstring error;
  // U+0416 has no byte in code page 1252. Refusing it, rather than putting a question mark in its
  // place, keeps different texts from folding to one number.
  EXPECT_FALSE(password.SetPassword(L"ab\u0416", &error));  // Cyrillic
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(static_cast<std::uint64_t>(password.GetValue()), 0xC2303314E56F9746ull);
  // Two texts that would both have become "ab?" do not check against "ab?".
  ASSERT_TRUE(password.SetPassword(L"ab?"));
  EXPECT_FALSE(password.CheckPassword(L"ab\u0416"));
}

TEST(Password, NumberPartKeepsItsOwnTextStreamAndKind) {
  TPassword password;
  EXPECT_EQ(password.GetValueKind(), BV_KIND_PASSWORD);
  password.SetPassword(L"");
  // A text sets the number, not the password.
  EXPECT_TRUE(password.SetAsText(L"0x000000000000002A"));
  // SetAsText reads the digits as the number itself and digests nothing, so the text form can be
  // read back without loss.
  EXPECT_EQ(password.GetValue(), 0x2A);
  EXPECT_EQ(password.GetText(), L"0x000000000000002A");
  EXPECT_EQ(password.GetFixedSize(nullptr, false), 8);
  EXPECT_NE(std::wstring(PasswordMask()).find(L"*"), std::wstring::npos);
}

TEST(Password, AssignAndCloneCopyTheNumber) {
  QrbTest::TFrameworkScope scope;
  RegisterPasswordClass(*GetQRBClassBroker());
  TPassword source;
  source.SetPassword(L"abc");
  TPassword target;
  EXPECT_TRUE(target.Assign(&source));
  // Assign reports whether something changed: the second call finds the same number and answers
  // false, which is no failure.
  EXPECT_FALSE(target.Assign(&source));
  EXPECT_TRUE(target.CheckPassword(L"abc"));

  IQRBClass* copy = source.Clone();
  auto* clone = dynamic_cast<TPassword*>(copy);
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->CheckPassword(L"abc"));
  EXPECT_TRUE(clone->IsValueType());
  EXPECT_EQ(*clone->GetClassInfo()->GetClassID(), ClassID_TPassword);
  delete copy;

  // An object of another class is refused with the same false.
  IQRBClass other(&ClassID_TUID);
  EXPECT_FALSE(target.Assign(&other));
}

TEST(Password, PresentationShowsTheMaskNeverTheNumber) {
  Bo_ns::TPassword password;
  ASSERT_TRUE(password.SetPassword(L"abc"));
  Bo_ns::TQRBPropertyData value(static_cast<Bo_ns::IQRBClass*>(&password));
  std::wstring text;
  ASSERT_TRUE(Bo_ns::tpresPlain.FormatValue(nullptr, value, text));
  EXPECT_EQ(text, Bo_ns::PasswordMask());
  // C230 are the leading digits of the fold of "abc", so finding them would mean that the number
  // leaked into the display.
  EXPECT_EQ(text.find(L"C230"), std::wstring::npos);
}
