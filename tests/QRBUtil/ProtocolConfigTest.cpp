// The protocol's configuration from a given command line, environment and settings store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/SettingsStore.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InfoFormatterSettings.h"
#include "support/ChildProcess.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace {

using Qrbinfo_ns::InfoFormatterSettings;
using Qrbinfo_ns::ProtocolConfigSource;
using Qrbinfo_ns::TQRBInfoFormatter;

// The product's key, which is looked up before a key named after the executable. Tests that fill
// it therefore do not depend on the module path.
constexpr const wchar_t* kProductKey = L"Software\\QRB\\QRB Mixplan 9";

// Points both scopes of the settings store at scratch folders for the test's lifetime.
class StoreFolders {
 public:
  // Setting up comes first in the fixture, before a formatter is built, because the formatter
  // reads the store in its constructor.
  StoreFolders() {
    Set("QRB_CONFIG_DIR", user_.Path().string(), &oldUser_);
    Set("QRB_MACHINE_CONFIG_DIR", machine_.Path().string(), &oldMachine_);
  }
  // The destructor's body runs before the members are destroyed, so the variables stop naming the
  // scratch folders while these objects still exist.
  ~StoreFolders() {
    Restore("QRB_CONFIG_DIR", oldUser_);
    Restore("QRB_MACHINE_CONFIG_DIR", oldMachine_);
  }
  Platform::SettingsStore& User() {
    return Platform::SettingsStore::ForScope(Platform::SettingsScope::User);
  }
  Platform::SettingsStore& Machine() {
    return Platform::SettingsStore::ForScope(Platform::SettingsScope::Machine);
  }

 private:
  static void Set(const char* name, const std::string& value, std::optional<std::string>* old) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // empty optional records that the variable was not set at all, which differs from an empty
    // value, and Restore then removes it.
    if (const char* previous = std::getenv(name)) *old = previous;
    ::setenv(name, value.c_str(), 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& old) {
    if (old) ::setenv(name, old->c_str(), 1);
    else ::unsetenv(name);
  }
  QrbTest::ScratchFolder user_;
  QrbTest::ScratchFolder machine_;
  std::optional<std::string> oldUser_;
  std::optional<std::string> oldMachine_;
};

// What the formatter sees of one program start. The arguments leave out the program itself, which
// Build puts in front; the module path decides the module prefix and the name of the executable's
// own key.
struct Invocation {
  std::vector<std::wstring> arguments;
  std::map<std::wstring, std::wstring> environment;
  std::wstring modulePath = L"/opt/qrb/bin/mixplan";
};

class ProtocolConfigTest : public ::testing::Test {
 protected:
  // Builds a formatter that sees the given arguments, environment and module path, and the scratch
  // settings in store_. The configuration is read in the constructor, so the mask and names can be
  // checked as soon as this returns, and a switch that ends the process does so in here.
  std::unique_ptr<TQRBInfoFormatter> Build(const Invocation& run, bool startWriterThread = false) {
    InfoFormatterSettings settings = QrbTest::Settings(0, &clock_);
    settings.logFolder = logs_.WPath();
    settings.startWriterThread = startWriterThread;
    auto source = std::make_shared<ProtocolConfigSource>();
    source->arguments.push_back(L"/opt/qrb/bin/mixplan");
    source->arguments.insert(source->arguments.end(), run.arguments.begin(), run.arguments.end());
    // The lambda takes its own copy of the environment, since callers pass temporary Invocations
    // that end before the formatter does. A missing name gives nullopt and not an empty string,
    // because a variable that is set but empty still counts.
    source->environment =
        [env = run.environment](const std::wstring& name) -> std::optional<std::wstring> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    source->modulePath = run.modulePath;
    settings.configuration = std::move(source);
    return std::make_unique<TQRBInfoFormatter>(settings);
  }

  // Declared first and so destroyed last: the scratch store is in place for as long as the other
  // members live. The formatter keeps a pointer to the clock, which outlives it because tests hold
  // the formatter as a local.
  StoreFolders store_;
  QrbTest::FakeClock clock_;
  QrbTest::ScratchFolder logs_;
};

// One command line and the settings expected from it, with an empty settings store.
struct CommandLineCase {
  const char* label;
  std::vector<std::wstring> arguments;
  std::uint32_t mask;
  std::wstring logBaseName;
  std::int32_t maxCallDepth;
};

// Switches take effect from left to right. A debug switch replaces the whole mask, and a file
// switch adds 0x100 to it: 0x204 followed by a file gives 0x304, while the other order leaves
// 0x204 but keeps the file name.
TEST_F(ProtocolConfigTest, SwitchesSetMaskLogNameAndDepthInArgumentOrder) {
  const std::wstring longName(505, L'a');  // "-file:" + 505 = 511 characters, zero included 512
  // Numbers must be valid to the last character and fit a signed 32-bit value, or the mask becomes
  // 0: "0x104z" and 4294967295 both fail, while -1 sets all bits. The call depth keeps its low
  // byte, so 300 = 0x12C gives 0x2C = 44. In log names dots, slashes, blanks and percent signs
  // turn into underscores, so "../up/x" becomes "___up_x", but a hyphen stays.
  const std::vector<CommandLineCase> cases = {
      {"hex mask", {L"-debug:0x20104"}, 0x20104, L"", 50},
      {"not a number", {L"-debug:abc"}, 0, L"", 50},
      {"dollar hex", {L"-debug:$1F"}, 0x1F, L"", 50},
      {"x hex, upper case", {L"-debug:X204"}, 0x204, L"", 50},
      {"decimal with blanks", {L"-debug:  260"}, 260, L"", 50},
      {"negative", {L"-debug:-1"}, 0xFFFFFFFFu, L"", 50},
      {"trailing junk", {L"-debug:0x104z"}, 0, L"", 50},
      {"decimal overflow", {L"-debug:4294967295"}, 0, L"", 50},
      {"file name filtered", {L"-file:my log.txt"}, 0x100, L"my_log_txt", 50},
      {"path separators filtered", {L"-file:../up/x"}, 0x100, L"___up_x", 50},
      {"call depth low byte", {L"-csdepth:300"}, 0, L"", 44},
      {"call depth invalid", {L"-csdepth:deep"}, 0, L"", 0},
      {"later -debug replaces", {L"-file:x", L"-debug:0x204"}, 0x204, L"x", 50},
      {"-file after -debug adds common", {L"-debug:0x204", L"-file:x"}, 0x304, L"x", 50},
      {"argument 0 is not a switch", {}, 0, L"", 50},
      {"unrelated arguments", {L"project.qmp", L"--debug=5"}, 0, L"", 50},
      {"environment expanded", {L"-file:%LOGTAG%"}, 0x100, L"night-run", 50},
      {"unknown reference kept", {L"-file:%NOPE%"}, 0x100, L"_NOPE_", 50},
      {"expansion exactly fits", {L"-file:" + longName}, 0x100, longName, 50},
      {"expansion too long skips argument", {L"-file:" + longName + L"b"}, 0, L"", 50},
      {"expanded too long skips", {L"-debug:0x104%BIG%"}, 0, L"", 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // BIG is 600 characters long, more than the 512 that an expanded argument may take, so the
    // argument using it is skipped whole. NOPE is left undefined, which keeps its reference as
    // plain text until the file name filter replaces the percent signs.
    Invocation run{c.arguments, {{L"LOGTAG", L"night-run"}, {L"BIG", std::wstring(600, L'1')}}};
    auto formatter = Build(run);
    EXPECT_EQ(*formatter->GetMessageMask(), c.mask);
    EXPECT_EQ(formatter->GetLogBaseName(), c.logBaseName);
    EXPECT_EQ(formatter->GetMaxCallDepth(), c.maxCallDepth);
    EXPECT_TRUE(formatter->GetModulePrefix().empty());
  }
}

TEST_F(ProtocolConfigTest, ProcessEnvironmentIsUsedWhenNoneIsGiven) {
  ::setenv("QRB_PROTOCOL_TEST_TAG", "fromenv", 1);
  InfoFormatterSettings settings;
  settings.logFolder = logs_.WPath();
  // No environment function is set on this source, so references are looked up in the process
  // itself.
  auto source = std::make_shared<ProtocolConfigSource>();
  source->arguments = {L"prog", L"-file:%QRB_PROTOCOL_TEST_TAG%"};
  settings.configuration = source;
  TQRBInfoFormatter formatter(settings);
  ::unsetenv("QRB_PROTOCOL_TEST_TAG");
  // The variable is already gone at this point, so the reference must have been expanded during
  // construction.
  EXPECT_EQ(formatter.GetLogBaseName(), L"fromenv");
}

// An empty optional means that the value is not written to the store at all, which is not the same
// as a stored 0 or an empty string.
struct StoreCase {
  const char* label;
  std::vector<std::wstring> arguments;
  std::optional<std::uint32_t> userLevel;
  std::optional<std::wstring> userFile;
  std::optional<std::uint32_t> machineLevel;
  std::uint32_t mask;
  std::wstring logBaseName;
};

// A stored level replaces the mask from the command line and is not merged with it: 0x204 becomes
// 0x103. A stored 0 leaves the mask alone. A file switch keeps both stored values out, so the mask
// stays 0x100 although 0x105 is stored. Where both scopes have a level, the machine's wins over
// the user's, 0x106 over 0x104. Stored file names pass the same character filter as those from the
// command line.
TEST_F(ProtocolConfigTest, SettingsStoreGivesMaskAndLogNameUnlessCommandLineNamedAFile) {
  const std::vector<StoreCase> cases = {
      {"both values", {}, 0x105, L"stored", std::nullopt, 0x105, L"stored"},
      {"-file suppresses the store", {L"-file:cmd"}, 0x105, L"stored", std::nullopt, 0x100, L"cmd"},
      {"level 0 keeps the command line", {L"-debug:0x204"}, 0, L"", std::nullopt, 0x204, L""},
      {"level replaces the command line",
       {L"-debug:0x204"},
       0x103,
       std::nullopt,
       std::nullopt,
       0x103,
       L""},
      {"stored parent folder filtered", {}, 0x104, L"../x", std::nullopt, 0x104, L"___x"},
      {"stored absolute path filtered", {}, 0x104, L"/tmp/x", std::nullopt, 0x104, L"_tmp_x"},
      {"machine before user", {}, 0x104, std::nullopt, 0x106, 0x106, L""},
      {"no key, nothing changes", {L"-debug:7"}, std::nullopt, std::nullopt, std::nullopt, 7, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one store. Deleting the parent key removes the product key beneath it, so no
    // value of an earlier case is left to be read.
    store_.User().DeleteKey(L"Software\\QRB");
    store_.Machine().DeleteKey(L"Software\\QRB");
    if (c.userLevel) {
      ASSERT_TRUE(store_.User().WriteNumber(kProductKey, L"debuglevel", *c.userLevel));
    }
    if (c.userFile) {
      ASSERT_TRUE(store_.User().WriteString(kProductKey, L"debugfilename", *c.userFile));
    }
    if (c.machineLevel) {
      ASSERT_TRUE(store_.Machine().WriteNumber(kProductKey, L"debuglevel", *c.machineLevel));
    }
    auto formatter = Build(Invocation{c.arguments, {}});
    EXPECT_EQ(*formatter->GetMessageMask(), c.mask);
    EXPECT_EQ(formatter->GetLogBaseName(), c.logBaseName);
  }
}

// The level is stored as text where a number is expected. The failure ends the reading of the
// store before the file name is taken over, so the stored name has no effect either, and the
// command line's mask stays.
TEST_F(ProtocolConfigTest, UnreadableStoredLevelLeavesConfigurationAndReportsToDebugOutput) {
  ASSERT_TRUE(store_.User().WriteString(kProductKey, L"debuglevel", L"lots"));
  ASSERT_TRUE(store_.User().WriteString(kProductKey, L"debugfilename", L"stored"));
  // The capture has to start before Build, because the message is written during construction.
  QrbTest::LogCapture capture;
  auto formatter = Build(Invocation{{L"-debug:0x204"}, {}});
  EXPECT_EQ(*formatter->GetMessageMask(), 0x204u);
  EXPECT_EQ(formatter->GetLogBaseName(), L"");
  EXPECT_TRUE(capture.Contains(L"InitByRegistry - !!! Exception !!!!. MSG("));
}

// The variable only has to exist, and even an empty value switches this mode on. The prefix is the
// file name with its extension and a colon, while the key uses the name without the extension.
// Here the store wins over a file switch: the mask is 0x104 and the name "tool", not "cmd".
TEST_F(ProtocolConfigTest, ModuleIdentificationModeNamesTheModuleAndAlwaysReadsItsKey) {
  ASSERT_TRUE(store_.User().WriteNumber(L"Software\\QRB\\mixtool", L"debuglevel", 0x104));
  ASSERT_TRUE(store_.User().WriteString(L"Software\\QRB\\mixtool", L"debugfilename", L"tool"));
  Invocation run{{L"-file:cmd"}, {{L"QRB_INFOFMTR_USEREG", L""}}, L"/opt/qrb/bin/mixtool.bin"};
  auto formatter = Build(run, /*startWriterThread=*/true);
  EXPECT_EQ(formatter->GetModulePrefix(), L"mixtool.bin:");
  EXPECT_EQ(*formatter->GetMessageMask(), 0x104u);
  EXPECT_EQ(formatter->GetLogBaseName(), L"tool");
  // The writer thread was asked for above, but this mode does without it.
  EXPECT_FALSE(formatter->HasWriterThread());
}

// Uses the same module path and stored level as the module mode test but leaves the variable
// unset, so the thread and the missing prefix come from that difference.
TEST_F(ProtocolConfigTest, OutsideModuleModeTheWriterThreadStartsAndNoPrefixIsSet) {
  ASSERT_TRUE(store_.User().WriteNumber(L"Software\\QRB\\mixtool", L"debuglevel", 0x104));
  auto formatter =
      Build(Invocation{{}, {}, L"/opt/qrb/bin/mixtool.bin"}, /*startWriterThread=*/true);
  EXPECT_TRUE(formatter->HasWriterThread());
  EXPECT_TRUE(formatter->GetModulePrefix().empty());
  // The product's key is unknown, so the executable's own name is read instead.
  EXPECT_EQ(*formatter->GetMessageMask(), 0x104u);
}

// Both keys hold a level, and the different values show which one was read: 0x103 comes from the
// SNMP key and 0x105 would come from its parent. The prefix still names the executable.
TEST_F(ProtocolConfigTest, SnmpModulesReadTheSnmpKeyOfTheOperatingService) {
  ASSERT_TRUE(store_.User().WriteNumber(L"Software\\QRB\\QRBOS\\SNMP", L"debuglevel", 0x103));
  ASSERT_TRUE(store_.User().WriteNumber(L"Software\\QRB\\QRBOS", L"debuglevel", 0x105));
  Invocation run{{}, {{L"QRB_INFOFMTR_USEREG", L"1"}}, L"/opt/qrb/bin/qrbSnmpAgent"};
  auto formatter = Build(run);
  EXPECT_EQ(formatter->GetModulePrefix(), L"qrbSnmpAgent:");
  EXPECT_EQ(*formatter->GetMessageMask(), 0x103u);
}

// Standard output and error replaced by descriptors that cannot be written, while it lives.
class ClosedStandardStreams {
 public:
  ClosedStandardStreams() {
    // Text still buffered must reach the real output first, or it would be written to the replaced
    // descriptors and lost.
    std::fflush(nullptr);
    savedOut_ = ::dup(STDOUT_FILENO);
    savedErr_ = ::dup(STDERR_FILENO);
    // The descriptors stay open and valid, but each write to them fails because they were opened
    // for reading only.
    const int readOnly = ::open("/dev/null", O_RDONLY);
    ::dup2(readOnly, STDOUT_FILENO);
    ::dup2(readOnly, STDERR_FILENO);
    ::close(readOnly);
  }
  // Puts the saved descriptors back in place before closing the copies, so numbers 1 and 2 refer
  // to the old targets again.
  ~ClosedStandardStreams() {
    ::dup2(savedOut_, STDOUT_FILENO);
    ::dup2(savedErr_, STDERR_FILENO);
    ::close(savedOut_);
    ::close(savedErr_);
  }

 private:
  int savedOut_ = -1;
  int savedErr_ = -1;
};

TEST_F(ProtocolConfigTest, WithoutWritableStandardStreamsThereIsNoConsoleAndEveryAttemptIsLogged) {
  QrbTest::LogCapture capture;
  auto formatter = Build(Invocation{{L"-debug:0x104"}, {}});
  // The optional limits the replacement to the one call below. Results are kept in variables and
  // checked after the reset, so that failure messages from the test can still be printed.
  std::optional<ClosedStandardStreams> closed(std::in_place);
  const bool console = formatter->WriteLn();
  closed.reset();
  EXPECT_FALSE(console);
  EXPECT_FALSE(formatter->HasConsole());
  // Standard output is writable again here, yet the answer stays false: the failed search for a
  // console is not repeated. It also logs no failure of its own, as the last check shows.
  EXPECT_FALSE(formatter->SendChar(L'a', true));
  // Closing and printing must both cope with a console that was never opened.
  formatter->CloseConsole();
  formatter->PrintVersionInfos();
  // The search goes step by step through the default handle, the parent's console, the process's
  // own and a newly allocated one, then gives up. Each step leaves a line in the log.
  for (const wchar_t* part :
       {L"WriteLn - test default console-handle(0x00000001) stdout after init(0) failed",
        L"WriteLn - Try to attached to console of parent process ...",
        L"WriteLn - Try to attached to console of this process id(",
        L"WriteLn - Allocated new Console for this process ...",
        L"WriteLn - console init(3) failed"}) {
    EXPECT_TRUE(capture.Contains(part)) << Platform::ToUtf8(part);
  }
  EXPECT_FALSE(capture.Contains(L"SendChar - failed"));
}

// The failed lookup is logged twice, once by the function that searches for the entry point and
// once by the caller that wanted to print the result.
TEST_F(ProtocolConfigTest, ArtifactInfoLookupFailsAndSaysSo) {
  QrbTest::LogCapture capture;
  auto formatter = Build(Invocation{{L"-debug:0x104"}, {}});
  formatter->PrintQRBArtifactInfos();
  EXPECT_TRUE(
      capture.Contains(L"ReadArtifactInfos - GetProcAddress for(QRBGetArtifactInfo) failed"));
  EXPECT_TRUE(capture.Contains(
      L"PrintQRBArtifactInfos - Got NO \"QRBGetArtifactInfo\" proc-address from module."));
}

// A match would end the whole test program during Build. "version" has no prefix, "--version" one
// dash too many, "/VERSIONX" goes on after the name and "-ver" stops short of it. The console
// switches are accepted in either form but open nothing while a formatter is merely built.
TEST_F(ProtocolConfigTest, VersionSwitchNeedsItsPrefixAndTheWholeName) {
  // None of these ends the process.
  for (const wchar_t* argument :
       {L"version", L"--version", L"/VERSIONX", L"-ver", L"-console", L"/Console"}) {
    SCOPED_TRACE(Platform::ToUtf8(argument));
    auto formatter = Build(Invocation{{argument}, {}});
    EXPECT_FALSE(formatter->HasConsole());
  }
}

TEST_F(ProtocolConfigTest, AFileOrPipeOnStandardOutputServesAsTheConsole) {
  auto formatter = Build(Invocation{{}, {}});
  QrbTest::ScratchFolder scratch;
  // Flushing first keeps text that is already buffered out of the scratch file.
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  const int file = ::open((scratch.Path() / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(file, STDOUT_FILENO);
  ::close(file);
  // The result is checked only after standard output is back, so that a failure message does not
  // end up in the file.
  const bool console = formatter->WriteLn();
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  EXPECT_TRUE(console);
  EXPECT_TRUE(formatter->HasConsole());
}

// The switches act while the program starts, with standard output redirected to a file.
struct StartSwitchCase {
  std::string argument;
  int exitCode;
  const char* printed;
  // Text that must be absent, or null when there is nothing to rule out.
  const char* notPrinted;
};

// Each case needs a child process, because the switches act at program start and some of them end
// the program. The probe prints its "filter=" line when it gets past start-up, so a missing line
// shows that the switch ended it. Both settings scopes point to an empty scratch folder, which
// keeps settings of the machine out.
TEST(ProtocolStartSwitches, HelpVersionAndConsolePrintWithStandardOutputInAFile) {
  const std::vector<StartSwitchCase> cases = {
      {"-debughelp", 0,
       "Help on integrated debug message output engine\n\nUsage:\t <appname> -debug:<flags>",
       "filter="},
      {"-version", 0, "[INFO] Number of found strings: ", "filter="},
      {"/VERSION", 0, "[DATA] FileVersion", "filter="},
      // The program goes on after the listing.
      {"-console", 0, "[INFO] Number of found strings: ", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    QrbTest::ScratchFolder scratch;
    const QrbTest::ChildResult run =
        QrbTest::RunChild(QRB_HELPER_PROTOCOL_PROBE, {c.argument}, scratch.Path(),
                          {"QRB_CONFIG_DIR=" + scratch.Path().string(),
                           "QRB_MACHINE_CONFIG_DIR=" + scratch.Path().string()});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
    if (c.notPrinted) {
      EXPECT_EQ(run.out.find(c.notPrinted), std::string::npos) << run.out;
    }
  }
  // The console switch must print its listing and then let the program go on; the mask of 0 shows
  // that it does not turn on any output flags itself.
  QrbTest::ScratchFolder scratch;
  const QrbTest::ChildResult goesOn =
      QrbTest::RunChild(QRB_HELPER_PROTOCOL_PROBE, {"-console"}, scratch.Path());
  EXPECT_NE(goesOn.out.find("filter=0x00000000"), std::string::npos) << goesOn.out;
}

// The first thread to log must not be taken for the main thread: the helper prints 0 for its
// worker and 1 for its main thread. The worker's line still appears, together with a warning that
// the main thread was asked for too early.
TEST(ProtocolStartSwitches, AWorkerThatLogsFirstLeavesTheMainThreadAsItWas) {
  QrbTest::ScratchFolder scratch;
  const QrbTest::ChildResult run =
      QrbTest::RunChild(QRB_HELPER_WORKER_FIRST, {"-debug:0x10104"}, scratch.Path(),
                        {"QRB_CONFIG_DIR=" + scratch.Path().string(),
                         "QRB_MACHINE_CONFIG_DIR=" + scratch.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("worker=0 main=1"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("worker - first line"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("asked for the main thread before it was fixed at start-up"),
            std::string::npos)
      << run.err;
}

TEST(ProtocolStartSwitches, AnUnwritableProgramFolderSendsTheLogToTheStateFolder) {
  // Every folder is writable for root: as root the program runs as another user.
  const int user = ::geteuid() == 0 ? 65534 : -1;
  QrbTest::ScratchFolder scratch;
  namespace fs = std::filesystem;
  // The child may run as another user, who needs access to this folder to reach the program and
  // the state folder.
  fs::permissions(scratch.Path(), fs::perms::all);
  const fs::path bin = scratch.Path() / "bin";
  fs::create_directory(bin);
  // The program is copied so that the folder it starts from can be made unwritable without
  // touching the build folder.
  fs::copy_file(QRB_HELPER_PROTOCOL_PROBE, bin / "probe");
  fs::create_directory(scratch.Path() / "state");
  fs::permissions(scratch.Path() / "state", fs::perms::all);
  // Everyone may read and enter the folder but nobody may write to it, so the probe can start
  // there but cannot create its log.
  fs::permissions(bin, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                           fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
  const QrbTest::ChildResult run =
      QrbTest::RunChild((bin / "probe").string(), {"-file:probe"}, scratch.Path(),
                        {"XDG_STATE_HOME=" + (scratch.Path() / "state").string(),
                         "QRB_CONFIG_DIR=" + scratch.Path().string(),
                         "QRB_MACHINE_CONFIG_DIR=" + scratch.Path().string()},
                        {}, user);
  // Deleting the copied program needs write access to its folder. This comes before the first
  // assertion, so it also happens when the run has failed.
  fs::permissions(bin, fs::perms::owner_all);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("is not writable, log and report files go to"), std::string::npos)
      << run.err;
  bool found = false;
  // The iterator throws if the "qrb" folder was not created, which fails the test as well. The
  // log's name starts with the name from the switch and a hyphen.
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path() / "state" / "qrb")) {
    found = found || entry.path().filename().string().rfind("probe-", 0) == 0;
  }
  EXPECT_TRUE(found);
}

class ProtocolConfigDeathTest : public ProtocolConfigTest {
 protected:
  // In this style the child runs the test program afresh instead of continuing from a fork, so
  // threads already running in the parent cannot disturb it.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The ending switch works at any place among other switches and in upper, lower or mixed case. The
// exit happens inside the formatter's constructor, so Build never returns in the child.
TEST_F(ProtocolConfigDeathTest, HelpAndVersionEndTheProcessWithZero) {
  const std::vector<std::vector<std::wstring>> endings = {
      {L"-debughelp"},
      {L"-debughelp", L"-file:x", L"-debug:0x104"},
      {L"-debug:0x20104", L"-debughelp"},
      {L"/VERSION"},
      {L"-version"},
      {L"-file:x", L"/Version"},
  };
  for (const auto& arguments : endings) {
    SCOPED_TRACE(Platform::ToUtf8(arguments.front()));
    EXPECT_EXIT(Build(Invocation{arguments, {}}), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
