#include <gtest/gtest.h>

#include <fstream>

#include "QRBCSLib/ErrorMessages.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

using namespace Qrbcslib_ns;

TEST(ErrorMessages, LinesAreStoredWholeUnderTheirCode) {
  QrbTest::ScratchFolder scratch;
  const auto file = scratch.Path() / "Err.Err";
  const std::string longLine = "2B:" + std::string(90, 'x') + "\n";
  std::ofstream(file, std::ios::binary) << "1A: Fader module missing\r\n"
                                        << "no code on this line\n"
                                        << "ff:first\n"
                                        << "  3c:indented\n"
                                        << "FF:second \x80\n"
                                        << "G1:not hexadecimal\n"
                                        << longLine << "100000000:too large\n"
                                        << "7:last line without end";
  ErrorMessages messages(file);
  EXPECT_EQ(messages.GetErrorText(0x1A), L"1A: Fader module missing\n");
  EXPECT_EQ(messages.GetErrorText(0xFF), L"FF:second \u20AC\n");
  EXPECT_EQ(messages.GetErrorText(0x3C), L"  3c:indented\n");
  // A line is read as 79 characters at most; the rest of a longer one is a line of its own.
  EXPECT_EQ(messages.GetErrorText(0x2B), Platform::FromUtf8(longLine.substr(0, 79)));
  EXPECT_EQ(messages.GetErrorText(7), L"7:last line without end");
  EXPECT_EQ(messages.GetErrorText(0x99), L"");
  EXPECT_EQ(messages.GetData().size(), 5u);
}

TEST(ErrorMessages, AMissingOrUnreadableFileLeavesTheTableEmpty) {
  QrbTest::ScratchFolder scratch;
  std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
    ErrorMessages missing(scratch.Path() / "Err.Err");
    EXPECT_TRUE(missing.GetData().empty());
    // A folder of that name is no file to read.
    std::filesystem::create_directory(scratch.Path() / "dir");
    ErrorMessages folder(scratch.Path() / "dir");
    EXPECT_TRUE(folder.GetData().empty());
  });
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"No err.err file available!"));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"Failed to open err.err file from("));
  EXPECT_EQ(ErrorMessages::DefaultFile().filename(), "Err.Err");
}
