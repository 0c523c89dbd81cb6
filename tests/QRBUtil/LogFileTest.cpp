/*
 * Runs a TQRBInfoFormatter against a scratch folder and a fake clock and judges it mostly by the
 * file names and bytes it leaves on disk. FileSettings and LogPath belong together: the first
 * fixes base name, folder and process id, the second spells out the names that follow from them,
 * so a change to one needs the other. Printed lines wait in memory until a Flush, an overlong
 * backlog, the writer thread or the end of the formatter puts them in the file. Several tests
 * therefore close the formatter's block before they read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Platform/Format.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/LogFile.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

using namespace Qrbinfo_ns;
using QrbTest::FakeClock;
using QrbTest::ReadWholeFile;
using QrbTest::ScratchFolder;

namespace {

// 52428800 bytes, the largest size at which a log file is still continued.
constexpr std::uintmax_t k50MiB = 50u * 1048576u;

// The settings keep the address of the clock, so a test declares its clock before the formatter
// and thereby lets it live longer.
InfoFormatterSettings FileSettings(const ScratchFolder& folder, FakeClock& clock,
                                   std::uint32_t mask = 0x104) {
  auto settings = QrbTest::Settings(mask, &clock);
  settings.logBaseName = L"trace";
  settings.logFolder = folder.WPath();
  // Wider than 16 bits on purpose: log names carry only the low part, 0x2345 = 9029, while dump
  // names carry the whole number, 74565.
  settings.processId = 0x12345;
  return settings;
}

// The date in the name is the fake clock's day and is written out here, not computed. The number
// is padded to at least four digits, so 7 gives 0007 and 100 gives 0100.
std::filesystem::path LogPath(const ScratchFolder& folder, int number) {
  return folder.Path() /
         Platform::ToUtf8(Platform::FormatW(L"trace-2021-03-04-%04d-9029.log", number));
}

// resize_file needs an existing file, so the inner block creates one and closes it first. Growing
// it that way fills it with zeros without writing them, which keeps a hundred files of over 50 MiB
// cheap where the file system supports holes.
void MakeSparse(const std::filesystem::path& path, std::uintmax_t size) {
  { std::ofstream create(path, std::ios::binary); }
  std::filesystem::resize_file(path, size);
}

}  // namespace

TEST(LogFileTest, FileNameCarriesBaseDateNumberAndLowProcessId) {
  ScratchFolder folder;
  FakeClock clock;
  TQRBInfoFormatter formatter(FileSettings(folder, clock, 0));
  EXPECT_EQ(formatter.GetLogFileName(7), L"trace-2021-03-04-0007-9029.log");
  // Four digits are a minimum, not a limit: a five-digit number is neither cut nor wrapped.
  EXPECT_EQ(formatter.GetLogFileName(12345), L"trace-2021-03-04-12345-9029.log");
  EXPECT_EQ(formatter.GetCurrentLogFile(), folder.WPath() + L"/trace-2021-03-04-0000-9029.log");
}

// The folder is set, so the missing base name alone is what keeps files from appearing, even for a
// direct SaveStrings.
TEST(LogFileTest, WithoutBaseNameFlushDoesNothingAndNoFileAppears) {
  ScratchFolder folder;
  FakeClock clock;
  auto settings = QrbTest::Settings(0x104, &clock);
  settings.logFolder = folder.WPath();
  TQRBInfoFormatter formatter(settings);
  formatter.PrintMessage(0x104, L"to the debug output");
  formatter.Flush();
  formatter.SaveStrings();
  EXPECT_TRUE(folder.Files().empty());
}

TEST(LogFileTest, NewFileStartsWithTheEncodingsMarkAndLinesEndInOneLineFeed) {
  struct Case {
    LogTextEncoding encoding;
    std::string mark;
    std::string (*encode)(std::wstring_view);
  } cases[] = {
      {LogTextEncoding::kUtf8, "\xEF\xBB\xBF",
       [](std::wstring_view t) { return Platform::ToUtf8(t); }},
      {LogTextEncoding::kUtf16LE, "\xFF\xFE",
       [](std::wstring_view t) { return Platform::ToUtf16LE(t); }},
      {LogTextEncoding::kAnsi1252, "", [](std::wstring_view t) { return Platform::ToCp1252(t); }},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    FakeClock clock;
    auto settings = FileSettings(folder, clock);
    settings.encoding = c.encoding;
    // The tag holds the low 16 bits of the printing thread's id. It can be worked out here because
    // the test prints and destroys the formatter on this same thread.
    const std::wstring tag = Platform::FormatW(L"<%04x>", Platform::CurrentThreadId() & 0xFFFF);
    {
      // No Flush is called: the end of this block writes both lines and adds the closing STOPPED
      // line, which is why the expected text has three lines.
      TQRBInfoFormatter formatter(settings);
      formatter.PrintMessage(0x104, L"Gr\u00fc\u00dfe %d", 1);
      formatter.PrintMessage(0x102, L"second");
    }
    const std::string bytes = ReadWholeFile(LogPath(folder, 0));
    const std::wstring expectedTail =
        L"2021-03-04 10:15:02.123456 " + tag + L" INFO   Gr\u00fc\u00dfe 1\n" +
        L"2021-03-04 10:15:02.123456 " + tag + L" ERROR  second\n" +
        L"2021-03-04 10:15:02.123456 " + tag + L" COMMON RUNTIME PROTOCOL STOPPED\n";
    ASSERT_GE(bytes.size(), c.mark.size());
    EXPECT_EQ(bytes.substr(0, c.mark.size()), c.mark);
    // Only the start and the end of the file are compared, so whatever stands between the mark and
    // the first message is left open. The expected text goes through the same encoding as the
    // file.
    const std::string tail = c.encode(expectedTail);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail) << static_cast<int>(c.encoding);
    EXPECT_EQ(bytes.find(c.encode(L"\r")), std::string::npos);
  }
}

// The limit is inclusive. With file 0 at 52428800 bytes the formatter appends to it; at 52428801
// it leaves that file alone and starts number 1.
TEST(LogFileTest, FileOfExactly50MiBIsStillUsedOneByteMoreMovesToTheNextNumber) {
  struct Case {
    std::uintmax_t size;
    int numberWritten;
  } cases[] = {{k50MiB, 0}, {k50MiB + 1, 1}};
  for (const Case& c : cases) {
    ScratchFolder folder;
    FakeClock clock;
    MakeSparse(LogPath(folder, 0), c.size);
    {
      TQRBInfoFormatter formatter(FileSettings(folder, clock));
      // The number is already settled before anything is printed.
      EXPECT_EQ(formatter.GetCurrentLogFile(),
                Platform::FromUtf8(LogPath(folder, c.numberWritten).string()));
      formatter.PrintMessage(0x104, L"rolled");
      formatter.Flush();
    }
    std::ifstream in(LogPath(folder, c.numberWritten), std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An appended line sits behind 50 MiB of zeros, so only the last 4096 bytes are read. A
    // shorter file is read from its start, which the check of the mark below relies on.
    in.seekg(size > 4096 ? size - 4096 : 0);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(bytes.find("INFO   rolled\n"), std::string::npos);
    if (c.numberWritten == 1) {
      EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
      // An unchanged size shows that nothing was added to the full file.
      EXPECT_EQ(std::filesystem::file_size(LogPath(folder, 0)), c.size);
    }
  }
}

TEST(LogFileTest, FromNumber100TheTwentyOldestNumbersOfTheDayAreDeleted) {
  ScratchFolder folder;
  FakeClock clock;
  // Numbers 0 to 99 all exist and are all one byte too large, so the search for a usable file ends
  // at 100.
  for (int n = 0; n < 100; ++n) MakeSparse(LogPath(folder, n), k50MiB + 1);
  // Same base name and process id but the day before: the cleanup must go by the date as well.
  std::filesystem::path otherDay = folder.Path() / "trace-2021-03-03-0005-9029.log";
  MakeSparse(otherDay, 10);
  TQRBInfoFormatter formatter(FileSettings(folder, clock));
  formatter.PrintMessage(0x104, L"first");
  formatter.Flush();
  ASSERT_TRUE(std::filesystem::exists(LogPath(folder, 100)));
  EXPECT_TRUE(
      std::filesystem::exists(LogPath(folder, 0)));  // deleted only when the next file is chosen
  // The second write chooses its file again, now with number 100 present, and this is when 0 to 19
  // go. Numbers 20 to 100 stay, and the line still lands in file 100.
  formatter.PrintMessage(0x104, L"second");
  formatter.Flush();
  for (int n = 0; n < 20; ++n) EXPECT_FALSE(std::filesystem::exists(LogPath(folder, n))) << n;
  for (int n = 20; n <= 100; ++n) EXPECT_TRUE(std::filesystem::exists(LogPath(folder, n))) << n;
  EXPECT_TRUE(std::filesystem::exists(otherDay));
  EXPECT_NE(ReadWholeFile(LogPath(folder, 100)).find("second"), std::string::npos);
}

TEST(LogFileTest, LinesAreKeptWhileNoFileCanBeWrittenAndTheFailureIsReportedOnce) {
  ScratchFolder folder;
  FakeClock clock;
  auto settings = FileSettings(folder, clock);
  // The folder does not exist yet, so opening a log file in it fails until the test creates it.
  const std::filesystem::path missing = folder.Path() / "later";
  settings.logFolder = Platform::FromUtf8(missing.string());
  TQRBInfoFormatter formatter(settings);
  QrbTest::LogCapture capture;
  formatter.PrintMessage(0x104, L"kept one");
  formatter.Flush();
  formatter.PrintMessage(0x104, L"kept two");
  formatter.Flush();
  // Two flushes have failed by now, yet the message may appear only once among the captured texts.
  int reports = 0;
  for (const auto& text : capture.Texts())
    if (text == L"TQRBInfoFormatter::SaveStrings Unable to write to Log File!") ++reports;
  EXPECT_EQ(reports, 1);

  std::filesystem::create_directory(missing);
  formatter.PrintMessage(0x104, L"kept three");
  // The first flush that can write must bring out the two older lines too, ahead of the new one.
  formatter.Flush();
  const std::string bytes = ReadWholeFile(missing / "trace-2021-03-04-0000-9029.log");
  const auto one = bytes.find("kept one"), two = bytes.find("kept two"),
             three = bytes.find("kept three");
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(two, std::string::npos);
  ASSERT_NE(three, std::string::npos);
  EXPECT_LT(one, two);
  EXPECT_LT(two, three);
}

TEST(LogFileTest, WithoutWriterThreadPendingLinesGoOutPast65520Characters) {
  ScratchFolder folder;
  FakeClock clock;
  TQRBInfoFormatter formatter(FileSettings(folder, clock));
  const std::wstring chunk(1000, L'a');
  int lines = 0;
  // The cap of 200 lines ends the loop should the file never appear; otherwise it stops right
  // after the line that triggered the write.
  while (!std::filesystem::exists(LogPath(folder, 0)) && lines < 200) {
    formatter.PrintMessage(0x104, L"%s", chunk.c_str());
    ++lines;
  }
  // Written at the first line that took the pending text past the limit, not before.
  const std::wstring text = Platform::FromUtf8(ReadWholeFile(LogPath(folder, 0)).substr(3));
  // The search starts at size - 2 to skip the final line feed and find the one before it. For
  // "ab\ncd\n" that is 6 - 2 - 1 = 3, the length of "cd\n" with its line feed.
  const std::size_t lastLine = text.size() - text.rfind(L'\n', text.size() - 2) - 1;
  // A line takes 1042 characters: 41 of prefix, 1000 of text and the line feed. Sixty of them make
  // 62520, still below the limit, and 63 make 65646.
  EXPECT_GT(lines, 60);
  EXPECT_GT(text.size(), 65520u);
  // Without its last line the text was still within the limit, so no earlier line could have
  // triggered the write.
  EXPECT_LE(text.size() - lastLine, 65520u);
}

TEST(LogFileTest, WriterThreadWritesWithinASecondAndOnceMoreWhenItStops) {
  ScratchFolder folder;
  FakeClock clock;
  auto settings = FileSettings(folder, clock);
  settings.startWriterThread = true;
  {
    TQRBInfoFormatter formatter(settings);
    EXPECT_TRUE(formatter.HasWriterThread());
    formatter.PrintMessage(0x104, L"soon on disk");
    // The wait runs on the real steady clock, not the fake one. It ends as soon as the line is on
    // disk, and 2500 ms leaves room for a slow machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (ReadWholeFile(LogPath(folder, 0)).find("soon on disk") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(ReadWholeFile(LogPath(folder, 0)).find("soon on disk"), std::string::npos);
    // Nothing flushes this line here; it must be on disk at the latest when the formatter's end
    // has stopped the thread.
    formatter.PrintMessage(0x104, L"pending at the end");
  }
  const std::string bytes = ReadWholeFile(LogPath(folder, 0));
  EXPECT_NE(bytes.find("pending at the end"), std::string::npos);
  EXPECT_NE(bytes.find("RUNTIME PROTOCOL STOPPED"), std::string::npos);
}

TEST(LogFileTest, DumpFileIsWrittenAtMostSixteenTimes) {
  ScratchFolder folder;
  FakeClock clock;
  auto settings = FileSettings(folder, clock, 0);
  TQRBInfoFormatter formatter(settings);
  // One formatter gets 17 reports. The first 16 go into a single file and the last is dropped.
  for (int i = 1; i <= 17; ++i) formatter.WriteDumpFile(Platform::FormatW(L"report %d;", i));
  auto files = folder.Files();
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.substr(name.size() - std::string("-74565.DMP").size()), "-74565.DMP");
  const std::string bytes = ReadWholeFile(files[0]);
  // Found at position 0, so the dump begins with the separator and has no encoding mark before it.
  EXPECT_EQ(bytes.find("\n----------------------------------------------------------\n"), 0u);
  EXPECT_NE(bytes.find("\nApplication infos"), std::string::npos);
  EXPECT_NE(bytes.find("[AppPath] "), std::string::npos);
  EXPECT_NE(bytes.find("2021-03-04 10:15:02.123\nreport 1;"), std::string::npos);
  EXPECT_NE(bytes.find("report 16;"), std::string::npos);
  EXPECT_EQ(bytes.find("report 17;"), std::string::npos);
  // First and last occurrence coincide: the application block is written once, not with each
  // report.
  EXPECT_EQ(bytes.find("Application infos"), bytes.rfind("Application infos"));
}

TEST(LogFileTest, UnreadableSizeCountsAsUnusable) {
  ScratchFolder folder;
  FakeClock clock;
  std::filesystem::create_directory(LogPath(folder, 0));  // a folder where file 0 would be
  // The path exists but is no regular file, so its size comes back as -1. The choice of a file
  // then passes over number 0 just as it does over a full one.
  EXPECT_EQ(TQRBInfoFormatter::GetLogFileSize(Platform::FromUtf8(LogPath(folder, 0).string())), -1);
  TQRBInfoFormatter formatter(FileSettings(folder, clock, 0));
  EXPECT_EQ(formatter.GetCurrentLogFile(), Platform::FromUtf8(LogPath(folder, 1).string()));
}
