// The device users on the real classes over the sample database: a new user's name, token and
// PIN, the check values every write computes, the PIN text, the token renewal, users of older
// files, unique names, and that no stored form holds a clear password.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <regex>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/RandomGuid.h"
#include "Platform/SettingsStore.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyListing.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/DeviceUser.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "support/BlockFormats.h"
#include "support/LogCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"

using namespace Mpd_ns;
using QrbTest::BlockFormat;

namespace DeviceUserCase {

Bo_ns::IBOBaseVector* UsersOf(IMPProject* project) {
  auto* admin = dynamic_cast<IAdministration*>(project->GetGlobalData()->GetAdministration());
  return admin ? admin->GetDeviceUsers() : nullptr;
}

TDeviceUser* AddUser(Bo_ns::IBOBaseVector* users) {
  return dynamic_cast<TDeviceUser*>(users->InsertNew(-1));
}

std::wstring Text(TDeviceUser* user, const wchar_t* name) {
  return user->GetPropertyText(name, nullptr, L"");
}

std::vector<std::uint8_t> Written(BlockFormat format, Bo_ns::IBlockObject* object,
                                  std::uint32_t version = 0) {
  Platform::MemoryStream stream;
  std::unique_ptr<Bo_ns::TBlockFilter> filter = QrbTest::MakeBlockFilter(format, &stream, 0);
  if (version != 0) {
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = version;
    *filter->GetVersions() = versions;
  }
  EXPECT_LT(filter->Write(L"QU9", object), Bo_ns::BF_FIRST_ERROR);
  return stream.Bytes();
}

void ReadInto(BlockFormat format, const std::vector<std::uint8_t>& bytes,
              Bo_ns::IBlockObject* object, std::uint32_t flags = 0) {
  Platform::MemoryStream stream(bytes);
  EXPECT_LT(QrbTest::MakeBlockFilter(format, &stream, flags)->Read(L"QU9", object),
            Bo_ns::BF_FIRST_ERROR);
}

bool HoldsText(const std::vector<std::uint8_t>& bytes, const std::wstring& text) {
  const std::string all(bytes.begin(), bytes.end());
  return all.find(Platform::ToUtf8(text)) != std::string::npos ||
         all.find(Platform::ToUtf16LE(text)) != std::string::npos;
}

const std::regex kTokenForm("[0-9A-F]{8}-[0-9A-F]{8}-[0-9A-F]{8}-[0-9A-F]{8}");

TEST(DeviceUser, NewUsersCarryTheirDefaultNameATokenTheDefaultPINAndNoPassword) {
  QrbTest::SampleNetDeviceScope scope;
  Bo_ns::IBOBaseVector* users = UsersOf(scope.Project());
  ASSERT_NE(users, nullptr);
  TDeviceUser* first = AddUser(users);
  TDeviceUser* second = AddUser(users);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  struct Row {
    TDeviceUser* user;
    std::uint32_t id;
    const wchar_t* label;
  } const rows[] = {{first, 0x8001, L"(User 1)"}, {second, 0x8002, L"(User 2)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.label));
    EXPECT_EQ(row.user->GetID(), row.id);
    EXPECT_EQ(row.user->GetItemIDProvider()->GetID(), row.id);
    EXPECT_EQ(row.user->TMPObject::GetLabel()->GetText(), row.label);
    const std::string token = Platform::ToUtf8(Text(row.user, L"Token"));
    EXPECT_EQ(token.size(), 35u);
    EXPECT_TRUE(std::regex_match(token, kTokenForm)) << token;
    EXPECT_EQ(row.user->GetPropertyUInt16(L"PIN"), 0x7395);
    EXPECT_EQ(Text(row.user, L"PINStr"), L"7395");
    EXPECT_EQ(row.user->GetPropertyUInt32(L"PasswordCRC"), 0u);
    EXPECT_EQ(row.user->GetPropertyUInt32(L"AuthGroup"), 0u);
    EXPECT_EQ(row.user->GetTypeName(), L"User");
  }
  EXPECT_NE(Text(first, L"Token"), Text(second, L"Token"));
  Bo_ns::TObjectsList search;
  EXPECT_TRUE(first->GetSearchProperties(search));
  EXPECT_EQ(search.Count(), 3u);
  // Deleting gives the number back to the list.
  users->DeleteObject(first);
  EXPECT_EQ(AddUser(users)->GetID(), 0x8003u);
}

TEST(DeviceUser, EveryWriteComputesTheCheckValuesAndSpecialInfoMarksCharactersTheDevicesLack) {
  QrbTest::SampleNetDeviceScope scope;
  Bo_ns::IBOBaseVector* users = UsersOf(scope.Project());
  TDeviceUser* user = AddUser(users);
  ASSERT_NE(user, nullptr);
  struct Row {
    const wchar_t* name;
    const wchar_t* password;
    std::uint32_t userCRC, passwordCRC, special;
  } const rows[] = {
      {L"", L"", 0x9FAC56E1, 0, 0},                      // the default name "(User 1)"
      {L"anna", L"secret", 0x215CBEB7, 0x5CA2E8E5, 0},
      {L"abc123", L"", 0xCF02BB5C, 0, 0},
      {L"\u0141ukasz", L"", 0xF667A492, 0, 1},           // "Łukasz"
      {L"abc123", L"\u0142", 0xCF02BB5C, 0xF4E2D3F8, 1}, // a password "ł"
      {L"\U0001F3B8", L"", 0x31D7B80D, 0, 0},            // a pictograph of the table
      {L"\U0001F600", L"", 0x054DB544, 0, 1},            // one outside it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(Platform::FormatW(L"'%s' '%s'", row.name, row.password)));
    ASSERT_TRUE(user->SetPropertyText(L"Name", row.name) != 0 ||
                user->TMPObject::GetLabel()->GetText() == row.name);
    user->SetPropertyText(L"Password", row.password);
    EXPECT_EQ(user->GetPropertyUInt32(L"SpecialInfo"), row.special);
    for (BlockFormat format : QrbTest::kBlockFormats) {
      user->SetPropertyUInt32(L"UserCRC", 0);
      (void)Written(format, user);
      EXPECT_EQ(user->GetPropertyUInt32(L"UserCRC"), row.userCRC) << static_cast<int>(format);
      EXPECT_EQ(user->GetPropertyUInt32(L"PasswordCRC"), row.passwordCRC);
    }
    EXPECT_EQ(Text(user, L"Password"), L"") << "the project never answers a password";
  }
}

TEST(DeviceUser, PINTextSetsTheLowestNibblesBlanksAsZeroAndRefusesOtherValues) {
  QrbTest::SampleNetDeviceScope scope;
  TDeviceUser* user = AddUser(UsersOf(scope.Project()));
  ASSERT_NE(user, nullptr);
  struct Row {
    const wchar_t* text;
    std::uint16_t pin;
    const wchar_t* shown;
  } const rows[] = {
      {L"12", 0x0012, L"0012"},
      {L"1 3", 0x0103, L"0103"},
      {L"  ", 0x0000, L"0000"},
      {L"4711", 0x4711, L"4711"},
      {L"98765", 0x9876, L"9876"},  // the first four only
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.text));
    user->SetPropertyText(L"PINStr", row.text);
    EXPECT_EQ(user->GetPropertyUInt16(L"PIN"), row.pin);
    EXPECT_EQ(Text(user, L"PINStr"), row.shown);
  }
  user->SetPropertyUInt32(L"PINStr", 0x1111);
  EXPECT_EQ(user->GetPropertyUInt16(L"PIN"), 0x9876) << "a number is no PIN text";
}

bool FailingSource(std::uint8_t*, std::size_t) { return false; }

TEST(DeviceUser, RenewingTheTokenGivesAUserWithoutPasswordItsPINAndAFailingSourceKeepsTheToken) {
  QrbTest::SampleNetDeviceScope scope;
  Bo_ns::IBOBaseVector* users = UsersOf(scope.Project());
  TDeviceUser* user = AddUser(users);
  ASSERT_NE(user, nullptr);
  const std::wstring firstToken = Text(user, L"Token");
  user->SetPropertyUInt16(L"PIN", 0x1234);
  EXPECT_TRUE(user->UpdateToken());
  EXPECT_NE(Text(user, L"Token"), firstToken);
  EXPECT_EQ(user->GetPropertyUInt32(L"PasswordCRC"), 0x9BE3E0A3u) << "the password \"1234\"";

  TDeviceUser* withPassword = AddUser(users);
  withPassword->SetPropertyText(L"Password", L"secret");
  withPassword->SetPropertyUInt16(L"PIN", 0x1234);
  const Platform::RandomByteSource previous = Platform::SetRandomByteSource(&FailingSource);
  const std::wstring kept = Text(withPassword, L"Token");
  EXPECT_FALSE(withPassword->UpdateToken());
  Platform::SetRandomByteSource(previous);
  EXPECT_EQ(Text(withPassword, L"Token"), kept);
  EXPECT_EQ(withPassword->GetPropertyUInt32(L"PasswordCRC"), 0x5CA2E8E5u);

  // A user with the default PIN and no password keeps having none.
  TDeviceUser* plain = AddUser(users);
  EXPECT_TRUE(plain->UpdateToken());
  EXPECT_EQ(plain->GetPropertyUInt32(L"PasswordCRC"), 0u);
}

TEST(DeviceUser, UsersOfFilesBeforeTokensGetOneAndLaterUsersKeepTheirs) {
  QrbTest::SampleNetDeviceScope scope;
  TDeviceUser* user = AddUser(UsersOf(scope.Project()));
  ASSERT_NE(user, nullptr);
  struct Row {
    std::uint32_t version;
    bool renewed;
  } const rows[] = {{0x09006300, true}, {0x09006301, true}, {0x09006400, false}, {0x09020100, false}};
  for (const Row& row : rows) {
    for (BlockFormat format : {BlockFormat::Binary32, BlockFormat::XML}) {
      SCOPED_TRACE(Platform::ToUtf8(Platform::FormatW(L"version %08x format %d", row.version,
                                                      static_cast<int>(format))));
      const std::wstring stored = Text(user, L"Token");
      const std::vector<std::uint8_t> bytes = Written(format, user, row.version);
      // The third numbers 99 and 100 are those of preview versions, which a reader refuses
      // unless told otherwise.
      ReadInto(format, bytes, user, Bo_ns::BF_MODE_NO_PREVIEW_CHECK);
      EXPECT_EQ(Text(user, L"Token") != stored, row.renewed);
    }
  }
}

TEST(DeviceUser, ANameOfAnotherUserIsRefusedWithTheMessageAndOtherCaseOrEmptyNamesAreNot) {
  QrbTest::SampleNetDeviceScope scope;
  Bo_ns::IBOBaseVector* users = UsersOf(scope.Project());
  TDeviceUser* anna = AddUser(users);
  TDeviceUser* other = AddUser(users);
  ASSERT_TRUE(anna->SetPropertyText(L"Name", L"anna") != 0);
  QrbTest::MessageBoxRecorder boxes;
  struct Row {
    TDeviceUser* user;
    const wchar_t* name;
    const wchar_t* result;
    bool refused;
  } const rows[] = {
      {other, L"anna", L"(User 2)", true},
      {other, L"Anna", L"Anna", false},
      {other, L"", L"", false},
      {anna, L"", L"", false},  // two users without a label
      {other, L"bob", L"bob", false},
      {anna, L"bob", L"", true},
      {other, L"bob", L"bob", false},  // its own name
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.name));
    const std::size_t before = boxes.texts.size();
    row.user->SetPropertyText(L"Name", row.name);
    EXPECT_EQ(row.user->TMPObject::GetLabel()->GetText(), row.result);
    ASSERT_EQ(boxes.texts.size(), before + (row.refused ? 1 : 0));
    if (row.refused) {
      EXPECT_EQ(boxes.texts.back(), L"This label is already used. Choose another unique label.");
    }
  }
}

TEST(DeviceUser, NoFormatHoldsAPasswordAndAFileWithOneIsReadForItsCheckValueAndSavedWithout) {
  QrbTest::SampleNetDeviceScope scope;
  Bo_ns::IBOBaseVector* users = UsersOf(scope.Project());
  TDeviceUser* user = AddUser(users);
  ASSERT_NE(user, nullptr);
  user->SetPropertyText(L"Name", L"desk");
  user->SetPropertyText(L"Password", L"Geheim42");
  auto* admin = dynamic_cast<Bo_ns::IBlockObject*>(scope.Project()->GetGlobalData()->GetAdministration());
  for (BlockFormat format : QrbTest::kBlockFormats) {
    const std::vector<std::uint8_t> bytes = Written(format, admin);
    EXPECT_FALSE(HoldsText(bytes, L"Geheim42")) << static_cast<int>(format);
    EXPECT_TRUE(HoldsText(bytes, L"desk")) << static_cast<int>(format);
  }
  // A file of an older program that kept the password: its check value is taken from it.
  user->SetPropertyText(L"Password", L"");
  const std::vector<std::uint8_t> json = Written(BlockFormat::JSON, admin);
  std::string text(json.begin(), json.end());
  const std::size_t at = text.find("\"Password\"");
  ASSERT_NE(at, std::string::npos) << text;
  const std::size_t quote = text.find("\"\"", at + 10);
  ASSERT_NE(quote, std::string::npos);
  text.replace(quote, 2, "\"Geheim42\"");
  ReadInto(BlockFormat::JSON, std::vector<std::uint8_t>(text.begin(), text.end()), admin);
  auto* read = dynamic_cast<TDeviceUser*>(users->GetByIndex(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetPropertyUInt32(L"PasswordCRC"), 0x5F5D4058u);
  EXPECT_EQ(Text(read, L"Password"), L"");
  for (BlockFormat format : QrbTest::kBlockFormats)
    EXPECT_FALSE(HoldsText(Written(format, admin), L"Geheim42")) << static_cast<int>(format);
}

// A secret shows in a log line as a word of its own; the same digits inside the random
// hexadecimal of a logged ID are no leak.
static bool DeviceUserLogHoldsAsWord(const std::wstring& line, const std::wstring& secret) {
  for (std::size_t at = line.find(secret); at != std::wstring::npos;
       at = line.find(secret, at + 1)) {
    const bool openBefore = at == 0 || !std::iswalnum(line[at - 1]);
    const std::size_t end = at + secret.size();
    const bool openAfter = end >= line.size() || !std::iswalnum(line[end]);
    if (openBefore && openAfter) return true;
  }
  return false;
}

TEST(DeviceUser, NoPINTokenOrPasswordReachesTheLogOrAnUndoCaptionWhileTheNameDoes) {
  QrbTest::SampleNetDeviceScope scope;
  TDeviceUser* user = AddUser(UsersOf(scope.Project()));
  ASSERT_NE(user, nullptr);
  const std::wstring firstToken = Text(user, L"Token");
  Bo_ns::TUndoManager* undo = scope.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
    undo->BeginEdit();
    user->SetPropertyUInt16(L"PIN", 0x4321);
    user->SetPropertyText(L"PINStr", L"8642");
    user->SetPropertyText(L"Token", L"FEEDC0DE-00000000-00000000-00000001");
    user->SetPropertyText(L"Password", L"Geheim42");
    user->SetPropertyText(L"Name", L"desk");
    undo->EndEdit(L"Edit the user");
    undo->Undo();
  });
  // The PINs as digits and as the numbers the property log would show, the tokens, the
  // password and its check value in both notations.
  for (const std::wstring& secret :
       {std::wstring(L"4321"), std::wstring(L"17185"), std::wstring(L"8642"), std::wstring(L"34370"),
        std::wstring(L"7395"), std::wstring(L"29589"), std::wstring(L"FEEDC0DE"), firstToken.substr(0, 17),
        std::wstring(L"Geheim42"), std::wstring(L"5F5D4058"), std::wstring(L"5f5d4058"),
        std::wstring(L"1599946840")})
    for (const std::wstring& line : lines)
      EXPECT_FALSE(DeviceUserLogHoldsAsWord(line, secret))
          << Platform::ToUtf8(secret) << " in " << Platform::ToUtf8(line);
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"'(User 1)'")) << "the undo's captions were captured";
}

// The PIN and the token go to the device in its configuration, so the project keeps them; every
// listing and dump of the user's values shows them masked, as the password.
TEST(DeviceUser, ListingsAndDumpsShowThePINAndTheTokenMasked) {
  QrbTest::SampleNetDeviceScope scope;
  TDeviceUser* user = AddUser(UsersOf(scope.Project()));
  ASSERT_NE(user, nullptr);
  ASSERT_NE(user->SetPropertyUInt16(L"PIN", 0x4321), 0);
  ASSERT_NE(user->SetPropertyText(L"Token", L"FEEDC0DE-00000000-00000000-00000001"), 0);
  ASSERT_NE(user->SetPropertyText(L"Name", L"desk"), 0);
  const std::wstring texts[] = {user->GetDumpText(), user->GetValuesText(),
                                Bo_ns::DumpProperties(user, true), Bo_ns::DumpProperties(user, false)};
  for (const std::wstring& text : texts) {
    SCOPED_TRACE(Platform::ToUtf8(text));
    for (const wchar_t* secret : {L"4321", L"17185", L"FEEDC0DE"})
      EXPECT_FALSE(DeviceUserLogHoldsAsWord(text, secret)) << Platform::ToUtf8(secret);
    EXPECT_NE(text.find(L"desk"), std::wstring::npos);
    EXPECT_NE(text.find(L"********"), std::wstring::npos);
  }
  // The values themselves are kept for the device.
  EXPECT_EQ(user->GetPropertyUInt16(L"PIN"), 0x4321);
  EXPECT_EQ(Text(user, L"Token"), L"FEEDC0DE-00000000-00000000-00000001");
}

TEST(DeviceUser, TheDefaultPINComesFromTheSettingsStore) {
  QrbTest::ScratchFolder scratch;
  const char* old = std::getenv("QRB_CONFIG_DIR");
  const std::string previous = old ? old : "";
  ::setenv("QRB_CONFIG_DIR", (scratch.Path() / "user").c_str(), 1);
  EXPECT_EQ(DeviceUserDefaultPIN(), DEVICEUSER_BUILTIN_PIN);
  ASSERT_TRUE(Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
                  .WriteValue(DEVICEUSER_SETTINGS_KEY, DEVICEUSER_SETTINGS_PIN,
                              Platform::SettingsValue::FromNumber(0x2468)));
  {
    QrbTest::SampleNetDeviceScope scope;
    Bo_ns::IBOBaseVector* users = UsersOf(scope.Project());
    TDeviceUser* user = AddUser(users);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetPropertyUInt16(L"PIN"), 0x2468);
    // The built-in PIN is now an ordinary one: renewing the token turns it into a password.
    user->SetPropertyUInt16(L"PIN", 0x7395);
    user->UpdateToken();
    EXPECT_EQ(user->GetPropertyUInt32(L"PasswordCRC") != 0, true);
  }
  if (old) ::setenv("QRB_CONFIG_DIR", previous.c_str(), 1);
  else ::unsetenv("QRB_CONFIG_DIR");
}

}  // namespace DeviceUserCase
