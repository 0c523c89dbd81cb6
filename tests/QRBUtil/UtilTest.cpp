/*
 * Runs the free helper functions of QRBUtil against tables of inputs and expected results, and the
 * file copy against real files in a scratch folder. The table tests loop over their rows and
 * compare the returned value together with what the call did to its arguments: bytes reversed in
 * place, text lowered, an out value left alone on failure. The copy tests share UtilFolder, which
 * writes a source and reads the result back. Two tests change settings of the whole process, the
 * file-size limit and the USERNAME variable, so the order of their steps matters.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBUtil/Util.h"
#include "support/ScratchFolder.h"

using namespace Qrbutil_ns;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns short file names into wide paths inside the scratch folder, the form FileCopy is given,
// while content goes in and out as raw bytes.
class UtilFolder : public QrbTest::ScratchFolder {
 public:
  std::wstring Name(const std::string& name) const { return (Path() / name).wstring(); }
  std::wstring Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream is destroyed at the end of this statement. That flushes and closes the
    // file, so the content is complete before the caller gets the name.
    std::ofstream(Path() / name, std::ios::binary) << bytes;
    return Name(name);
  }
  std::string Read(const std::string& name) const {
    // A file that cannot be opened also reads as an empty string, so callers check the result of
    // the copy before they compare with "".
    std::ifstream in(Path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST(Util, ReverseBytes) {
  const std::pair<Bytes, Bytes> cases[] = {
      {{1, 2, 3, 4}, {4, 3, 2, 1}},
      {{1, 2, 3}, {3, 2, 1}},
      {{7}, {7}},
      {{}, {}},
  };
  // Bound by value: the table is const and ReverseBytes changes the bytes in place, so each round
  // needs its own copy.
  for (auto [bytes, expected] : cases) {
    const auto length = static_cast<std::int32_t>(bytes.size());
    // The result is the number of swapped pairs: four bytes give 2, three give 1 with the middle
    // byte staying put, one or none gives 0.
    EXPECT_EQ(ReverseBytes(bytes.data(), length), length / 2);
    EXPECT_EQ(bytes, expected);
  }
}

TEST(Util, CharacterFilters) {
  struct Case {
    const wchar_t* text;
    wchar_t replacement;
    const wchar_t* result;
  };
  // The second argument of the filter lists the characters to keep. A replacement of L'\0' drops
  // the others, so "a1b2" becomes "12"; any other replacement takes their place one for one and
  // keeps the length, as in "_1_2".
  const Case cases[] = {
      {L"a1b2", L'\0', L"12"}, {L"ab12", L'\0', L"12"}, {L"a1b2", L'_', L"_1_2"},
      {L"", L'_', L""},        {L"x--y", L'\0', L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterChars(c.text, L"0123456789", c.replacement), c.result);
  }
  // Hyphen, underscore, blank and exclamation mark go, and so does the letter U+00C4: it is a
  // letter, but outside ASCII.
  EXPECT_EQ(RemoveNonAlphanumeric(std::wstring(L"Mix-Bus_1 \u00C4!z")), L"MixBus1z");
  EXPECT_EQ(RemoveNonAlphanumeric(L"a.b.c9"), L"abc9");
  // The cast gives the null its wide pointer type. Null counts as empty text.
  EXPECT_EQ(RemoveNonAlphanumeric(static_cast<const wchar_t*>(nullptr)), L"");
}

TEST(Util, DottedFormOfAddresses) {
  // The highest byte comes first: 0xC0A80001 splits into C0, A8, 00 and 01, which reads
  // 192.168.0.1.
  const std::pair<std::uint32_t, const wchar_t*> cases[] = {
      {0xC0A80001u, L"192.168.0.1"},
      {0u, L"0.0.0.0"},
      {0xFFFFFFFFu, L"255.255.255.255"},
      {0x09020100u, L"9.2.1.0"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(IPToString(value), text);
    EXPECT_STREQ(IPToWideBuffer(value), text);
    std::wstring result;
    EXPECT_TRUE(IPToText(value, result));
    EXPECT_EQ(result, text);
    // The two pointers form a range only if both calls return the same address, so the function
    // must hand out one lasting buffer. Building a wstring from the range widens the narrow
    // characters one by one for the comparison.
    EXPECT_EQ(std::wstring(IPToCharBuffer(value), IPToCharBuffer(value) + std::wcslen(text)), text);
  }
}

TEST(Util, StringToIP) {
  struct Case {
    const wchar_t* text;
    bool ok;
    std::uint32_t value;
  };
  // The reading is lenient at both ends: blanks or a plus sign before a number pass, and whatever
  // follows the fourth number is ignored. A blank before a dot fails. 4294967297 is 2^32 + 1; cut
  // to 32 bits before the range check it would turn into 1 and pass as 1.1.1.1.
  const Case cases[] = {
      {L"10.7.3.9", true, 0x0A070309u},
      {L"192.168.0.1 and more", true, 0xC0A80001u},
      {L"255.255.255.255", true, 0xFFFFFFFFu},
      {L" 1. 2.\t3. 4", true, 0x01020304u},  // blanks before a number are skipped
      {L"+1.2.3.4", true, 0x01020304u},
      {L"1.2.3.4.5", true, 0x01020304u},
      {L"192.168.0.256", false, 0},
      {L"1.2.3", false, 0},
      {L"1 .2.3.4", false, 0},
      {L"-1.2.3.4", false, 0},
      {L"a.b.c.d", false, 0},
      {L"", false, 0},
      {L"99999999999.1.1.1", false, 0},
      {L"4294967297.1.1.1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    // The marker shows that a failed parse leaves the caller's variable as it was.
    std::uint32_t value = 0xDEADBEEFu;
    EXPECT_EQ(StringToIP(c.text, &value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 0xDEADBEEFu);
  }
  EXPECT_FALSE(StringToIP(L"1.2.3.4", nullptr));
}

TEST(Util, IPAddressesParseOnlyFourDottedParts) {
  const struct {
    const wchar_t* text;
    std::uint32_t address;
  } cases[] = {
      {L"192.168.1.20", 0xC0A80114u}, {L"0.0.0.0", 0u},         {L"255.255.255.255", 0xFFFFFFFFu},
      {L"010.1.1.1", 0x0A010101u},    {L"256.1.1.1", 0u},       {L"1.2.3", 0u},
      {L"1.2.3.4.5", 0u},             {L"1.2.3.4 ", 0u},        {L" 1.2.3.4", 0u},
      {L"1..3.4", 0u},                {L"-1.2.3.4", 0u},        {L"localhost", 0u},
      {L"1.2.3.0004", 0u},            {L"", 0u},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIPAddress(c.text), c.address) << Platform::ToUtf8(c.text);
  EXPECT_EQ(FormatIPAddress(0xC0A80114u), L"192.168.1.20");
  EXPECT_EQ(ParseIPAddress(FormatIPAddress(0x7F000001u)), 0x7F000001u);
}

TEST(Util, HexTextToStream) {
  struct Case {
    const wchar_t* text;
    Bytes bytes;
    const wchar_t* lowered;
  };
  // Two digits make a byte and an unpaired last digit is dropped, so "123" gives 0x12 alone.
  // Quoted characters are written as they are, but after lowering: 'AB' gives 0x61 0x62. In 1'x'2
  // the digit 1 waits for its partner across the quotes, so the byte of x, 0x78, comes out before
  // 0x12.
  const Case cases[] = {
      {L"0A 1b", {0x0A, 0x1B}, L"0a 1b"},
      {L"'AB'", {0x61, 0x62}, L"'ab'"},
      {L"123", {0x12}, L"123"},
      {L"zz9", {0x00}, L"zz9"},
      {L"'a b'", {0x61, 0x20, 0x62}, L"'a b'"},
      {L"1'x'2", {0x78, 0x12}, L"1'x'2"},
      {L"\u0141'\u0142'", {0x42}, L"\u0142'\u0142'"},  // quoted: the low 8 bits of the character
      {L"", {}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    // The function lowers the text it is given, so it works on a copy that can be checked
    // afterwards.
    std::wstring text = c.text;
    Platform::MemoryStream stream;
    HexTextToStream(text, &stream);
    EXPECT_EQ(stream.Bytes(), c.bytes);
    EXPECT_EQ(text, c.lowered);
  }
  // Writes at the stream's position.
  Platform::MemoryStream stream(Bytes{1, 2, 3});
  // From position 1 the single byte FF overwrites the 2. The 3 behind it must stay, so the stream
  // is not cut at the end of the write.
  stream.SetPosition(1);
  std::wstring text = L"ff";
  HexTextToStream(text, &stream);
  EXPECT_EQ(stream.Bytes(), (Bytes{1, 0xFF, 3}));
}

TEST(Util, StreamToHexText) {
  // A count of 0 means the whole stream, and a count beyond the size, such as 9, is cut to it. The
  // digits are appended, so the "x:" already there stays.
  const std::pair<std::uint32_t, const wchar_t*> cases[] = {
      {0, L"x:0AFF"}, {1, L"x:0A"}, {2, L"x:0AFF"}, {9, L"x:0AFF"}};
  for (const auto& [count, text] : cases) {
    Platform::MemoryStream stream(Bytes{0x0A, 0xFF});
    std::wstring result = L"x:";
    StreamToHexText(&stream, result, count);
    EXPECT_EQ(result, text) << "count " << count;
  }
  // The count is taken from the size, not from what is left after the position.
  Platform::MemoryStream stream(Bytes{0x0A, 0xFF});
  stream.SetPosition(1);
  std::wstring result;
  // Zero asks for the full size of two bytes, but one is left after position 1, so the read comes
  // up short and throws.
  EXPECT_THROW(StreamToHexText(&stream, result, 0), Platform::StreamError);
}

TEST(Util, FourCharacterCodes) {
  // The first character lands in the highest byte, short codes are filled with zero bytes and a
  // fifth character is ignored. Characters above 0x7F count as negative and are added: "A\x80" is
  // 0x41000000 - 0x00800000 = 0x40800000.
  const std::pair<const char*, std::int32_t> pack[] = {
      {"QP9", 0x51503900},   {"QRC8", 0x51524338},
      {"ABCDE", 0x41424344}, {"", 0},
      {"A", 0x41000000},     {"\x80", static_cast<std::int32_t>(0x80000000u)},
      {"A\x80", 0x40800000}};
  for (const auto& [code, value] : pack) EXPECT_EQ(FourCCToInt(code), value) << code;

  // Zero bytes turn into blanks and blanks at the ends are trimmed: 0x00415300 gives "AS", while
  // 0x41002042 keeps two blanks between A and B, one from the zero byte and one from 0x20.
  const std::pair<std::int32_t, const wchar_t*> unpack[] = {{0x51503900, L"QP9"},
                                                            {0x00415300, L"AS"},
                                                            {0x51524338, L"QRC8"},
                                                            {0, L""},
                                                            {0x41002042, L"A  B"}};
  for (const auto& [value, code] : unpack) EXPECT_EQ(IntToFourCC(value), code);
}

TEST(Util, IsSingleBit) {
  // Zero needs its own check in such a function, since value & (value - 1) is 0 for it as well.
  const std::pair<std::uint32_t, bool> cases[] = {{0, false}, {1, true},    {0x80000000u, true},
                                                  {3, false}, {0x40, true}, {0xFFFFFFFFu, false}};
  for (const auto& [value, single] : cases) EXPECT_EQ(IsSingleBit(value), single) << value;
}

TEST(Util, FileCopyCopiesAndReplaces) {
  UtilFolder folder;
  std::string content(100000, '\0');
  // 31 is odd, so the pattern runs through all 256 byte values, zero and line ends included. A
  // copy that treats the data as text would show.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 + 7);
  const std::wstring source = folder.Write("source.bin", content);
  EXPECT_TRUE(FileCopy(source, folder.Name("copy.bin")));
  EXPECT_EQ(folder.Read("copy.bin"), content);

  // Three bytes over 100000: a destination that is not cut to the new length would keep the old
  // tail.
  const std::wstring small = folder.Write("small.bin", "abc");
  EXPECT_TRUE(FileCopy(small, folder.Name("copy.bin")));
  EXPECT_EQ(folder.Read("copy.bin"), "abc");

  EXPECT_TRUE(FileCopy(folder.Write("empty.bin", ""), folder.Name("copy.bin")));
  EXPECT_EQ(folder.Read("copy.bin"), "");
}

TEST(Util, FileCopyFailuresLeaveTheDestination) {
  UtilFolder folder;
  const std::wstring kept = folder.Write("kept.bin", "kept");
  EXPECT_FALSE(FileCopy(folder.Name("missing.bin"), kept));
  EXPECT_EQ(folder.Read("kept.bin"), "kept");
  EXPECT_FALSE(FileCopy(folder.Path().wstring(), folder.Name("dir-copy.bin")));
  // A named pipe without a writer is no source: the copy fails at once.
  const std::filesystem::path pipe = folder.Path() / "pipe.bin";
  // Opening a pipe for reading normally blocks until a writer turns up, so a copy that simply
  // opens its source would hang here.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(FileCopy(pipe.wstring(), folder.Name("pipe-copy.bin")));

  const std::wstring source = folder.Write("source.bin", "data");
  std::filesystem::create_directory(folder.Path() / "folder");
  EXPECT_FALSE(FileCopy(source, folder.Name("folder")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "folder"));
  EXPECT_FALSE(FileCopy(source, folder.Name("no-such-folder/copy.bin")));
}

// A disk that fills during the copy: the file-size limit refuses the write past 4 KB, as a full
// disk would. Neither a partial copy nor a lost earlier destination is left behind.
TEST(Util, FileCopyOnAFullDiskLeavesNoPartialFileAndTheEarlierDestination) {
  UtilFolder folder;
  const std::wstring source = folder.Write("source.bin", std::string(100000, 'x'));
  const std::wstring earlier = folder.Write("earlier.bin", "earlier");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ ends the process by default. Ignored, it lets the write past the limit fail with an
  // error that FileCopy can report.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = saved;
  // Just the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
  // but could not raise a lowered hard limit.
  tiny.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const bool fresh = FileCopy(source, folder.Name("fresh.bin"));
  const bool replaced = FileCopy(source, earlier);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  // The results are checked after the limit is back, so that a failure report written to a file
  // does not run into it.
  EXPECT_FALSE(fresh);
  EXPECT_FALSE(replaced);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "fresh.bin"));
  EXPECT_EQ(folder.Read("earlier.bin"), "earlier");
  // A temporary file left by the failed copies would show here by its extension.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().extension(), ".bin") << entry.path();
  // With room again the copy goes through.
  EXPECT_TRUE(FileCopy(source, earlier));
  EXPECT_EQ(folder.Read("earlier.bin"), std::string(100000, 'x'));
}

namespace {

// Fixed lookup results, passed to GetCurrentUserName as plain function pointers: one success, then
// failures that differ in status and error number.
UserNameLookupResult FoundLookup() { return {UserNameStatus::Found, 0, L"Erika Probst"}; }
UserNameLookupResult NoEntryLookup() { return {UserNameStatus::Failed, 0, L""}; }
UserNameLookupResult ErrorLookup() { return {UserNameStatus::Failed, 5, L""}; }
UserNameLookupResult TooLongLookup() { return {UserNameStatus::TooLong, 0, L""}; }
UserNameLookupResult UnmappedLookup() { return {UserNameStatus::NotAvailable, 0, L""}; }

}  // namespace

TEST(Util, CurrentUserNameFallsBackToTheEnvironmentThenToNoUser) {
  setenv("USERNAME", "envuser", 1);
  // The variable is set as well, so this shows that a found account name wins over it.
  EXPECT_EQ(GetCurrentUserName(&FoundLookup), L"Erika Probst");
  for (UserNameLookup failing : {&NoEntryLookup, &ErrorLookup, &TooLongLookup, &UnmappedLookup}) {
    setenv("USERNAME", "envuser", 1);
    EXPECT_EQ(GetCurrentUserName(failing), L"envuser");
    // A variable that is set but empty counts as missing.
    setenv("USERNAME", "", 1);
    EXPECT_EQ(GetCurrentUserName(failing), L"NO User");
    unsetenv("USERNAME");
    EXPECT_EQ(GetCurrentUserName(failing), L"NO User");
  }
  // USERNAME is still unset from the last round of the loop, so a null lookup has nothing to fall
  // back on.
  EXPECT_EQ(GetCurrentUserName(nullptr), L"NO User");
}

TEST(Util, CurrentUserNameFromTheAccountDatabase) {
  unsetenv("USERNAME");
  const UserNameLookupResult account = LookUpAccountUserName();
  const std::wstring name = GetCurrentUserName();
  // Whether the account has a usable name depends on the machine, so both outcomes are accepted,
  // each with its matching result.
  if (account.status == UserNameStatus::Found) {
    EXPECT_FALSE(account.name.empty());
    // The account's descriptive field may list further details after commas; the name must end
    // before the first one.
    EXPECT_EQ(account.name.find(L','), std::wstring::npos);
    EXPECT_EQ(name, account.name);
  } else {
    EXPECT_EQ(name, L"NO User");
  }
}
