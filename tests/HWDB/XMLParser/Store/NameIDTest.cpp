// Name IDs, the database's name memory, the language string lists and define look-ups by name.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "Platform/Text.h"
#include "QRBUtil/Crc32.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {
std::uint32_t CrcOfUtf16LE(const std::wstring& text) {
  const std::string bytes = Platform::ToUtf16LE(text);
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}
}  // namespace

TEST(NameID, OneIDPerNameWhateverTheCaseAndDollars) {
  ScopedHWDB db;
  for (const wchar_t* name : {L"abc", L"ABC", L"$abc", L"$$ABC"}) {
    SCOPED_TRACE(Platform::ToUtf8(name));
    EXPECT_EQ(db->GetStringHash(name), 0x9F8FF41Au);
    EXPECT_EQ(HWNameID(name), 0x9F8FF41Au);
  }
  EXPECT_EQ(db->GetHashString(0x9F8FF41A), L"ABC");
  EXPECT_EQ(db->GetStringHash(L"$resource.mount"), CrcOfUtf16LE(L"RESOURCE.MOUNT"));
  // The fixed upper-casing table, not the user's locale.
  EXPECT_EQ(db->GetStringHash(L"\u00e4bc"), CrcOfUtf16LE(L"\u00c4BC"));
  EXPECT_EQ(db->GetHashString(11259375), L"Unknown String Hash: 00ABCDEF");
  db->SetStringHash(5, L"$x");
  EXPECT_EQ(db->GetHashString(5), L"X");
  EXPECT_EQ(db->GetStringHash(L"x"), 5u);
  // The key ID of a relation keyword keeps its '$'.
  EXPECT_EQ(HWKeyID(L"opt"), HWNameID(L"OPT"));
  EXPECT_NE(HWKeyID(L"$OPT"), HWKeyID(L"OPT"));
  EXPECT_EQ(HWKeyID(L""), 0u);
}

TEST(NameID, LanguagesAndTexts) {
  ScopedHWDB db;
  EXPECT_TRUE(db->SwitchLanguage(L"de"));  // no list at all: true, none current
  EXPECT_EQ(db->GetCurrentStringList(), nullptr);
  EXPECT_EQ(db->GetText(L"$KEY"), L"$KEY");
  for (const wchar_t* language : {L"", L"de", L"fr"}) {
    auto* list = dynamic_cast<THWStringList*>(db->GetStringLists().InsertNewInfo(-1));
    list->SetID(db->GetStringLists().GetHighestUniqueID(1, 255), 0);
    list->LangString.SetText(language);
  }
  auto* german = dynamic_cast<THWStringList*>(db->GetStringLists().GetInfoAt(1));
  german->SetString(L"Input *", L"Eingang *");
  german->SetString(L"FADER", L"Regler");
  EXPECT_FALSE(db->SwitchLanguage(L"it"));
  EXPECT_EQ(db->GetCurrentStringList(), db->GetStringLists().GetInfoAt(0));
  EXPECT_TRUE(db->SwitchLanguage(L"DE"));
  EXPECT_EQ(db->GetText(L"$fader"), L"Regler");
  EXPECT_EQ(db->GetText(L"$KEY"), L"$KEY");
  EXPECT_TRUE(db->HasText(HWNameID(L"fader")));
  EXPECT_EQ(db->GetTextByID(HWNameID(L"fader")), L"Regler");
  EXPECT_EQ(db->GetTextByID(0x00ABCDEF), L"Unknown String Hash: 00ABCDEF");
  db->GetStringHash(L"Unlisted");
  EXPECT_EQ(db->GetTextByID(HWNameID(L"Unlisted")), L"UNLISTED");
  EXPECT_EQ(db->TranslateText(L"Input 12", L"12"), L"Eingang *");
  EXPECT_EQ(db->TranslateText(L"Output 12", L"12"), L"Output 12");
}

// Constants are asked for on any thread: names new to the database are entered while others
// are looked up, and the first text asked for chooses the language list.
TEST(NameID, ManyThreadsHashAndReadNamesAtOnce) {
  ScopedHWDB db;
  auto* list = dynamic_cast<THWStringList*>(db->GetStringLists().InsertNewInfo(-1));
  list->SetID(1, 0);
  list->SetString(L"FADER", L"Fader text");
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&db, &wrong, t] {
      for (int i = 0; i < 300; ++i) {
        // Half the names are shared by all threads, half are each thread's own.
        const std::wstring name =
            L"RESOURCE.NAME" + std::to_wstring(i % 2 ? i : i * 100 + t);
        const std::uint32_t id = db->GetStringHash(name);
        if (id != HWNameID(name) || db->GetHashString(id) != name) ++wrong;
        if (db->GetText(L"$fader") != L"Fader text") ++wrong;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(db->GetCurrentStringList(), list);
}

TEST(NameID, DefinesByNameOfTheActiveDataSet) {
  ScopedHWDB db;
  EXPECT_EQ(db->GetDefineByName(L"X"), TConstValue());
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 0x10, L"a");
  QrbTest::AddDefine(*root, L"IOTYPE.MADI_ID", 9);
  QrbTest::AddDefine(*root, L"IOTYPE.MADI_MAXNUMBER", 64);
  db->SelectDataSet(0x10);
  EXPECT_EQ(db->GetDefineID(L"IOType", L"MADI"), 9u);
  EXPECT_EQ(db->GetDefineID(L"IOType", L"AES"), 0u);
  EXPECT_EQ(db->GetDefineMaxNumber(L"IOType", L"MADI"), 64u);
  EXPECT_EQ(db->GetDefineMaxNumber(L"IOType", L"AES"), 0x7FFFFFFFu);
  EXPECT_TRUE(db->FindDefine(L"$iotype.madi_id"));
}
