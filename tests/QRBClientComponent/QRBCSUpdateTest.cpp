// Starting, checking and updating the device server, against copies of the simulator program
// that register themselves ("/regserver") in a settings store of the test's own: the version
// rule, install, update with and without force kill, the messages and states of each failure,
// the lock between programs and the closing of instances.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Process.h"
#include "Platform/SettingsStore.h"
#include "Platform/Text.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSLib/CSPathToInstall.h"
#include "QRBCSLib/CSRegistration.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBClientComponent/QRBCSUpdate.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBInstaller/QRBInstaller.h"
#ifdef QRB_CC_WITH_APPLICATION
#include "QRBMPData/Project/MPAppBase.h"
#endif
#include "QRBUtil/InfoFormatter.h"
#include "services/QRBAppBase.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;
namespace fs = std::filesystem;

namespace CcTest {

// A port on which nothing answers for as long as the object lives: bound, never listening.
class DeadPort {
 public:
  DeadPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~DeadPort() { ::close(fd_); }
  std::uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace CcTest

using CcTest::DeadPort;

namespace {

constexpr std::uint32_t kBuiltVersion = 0x05020000u;  // item 1 of data/install/InstallConfig.xml

// An installer service that names the packed server's version, as the program's does.
class StandInInstaller : public Qrbapp::TQRBAppServiceBase, public Inst_ns::IQRBInstaller {
 public:
  explicit StandInInstaller(std::uint32_t version) : version_(version) {}
  Qrbapp::IQRBAppService* AsService() override { return this; }
  Inst_ns::IQRBInstallerDB* GetInstallerDB() override { return nullptr; }
  void Install() override {}
  Bo_ns::TQRBMemoryStream* GetItemData(std::uint32_t) override { return nullptr; }
  bool CopyItemData(std::uint32_t, Platform::Stream*) override { return false; }
  bool GetItemVersion(std::uint32_t id, std::uint32_t& version) override {
    if (id != 1) return false;
    version = version_;
    return true;
  }
  bool InstallItem(std::uint32_t) override { return false; }
  bool GetItemDestination(std::uint32_t, std::wstring&) override { return false; }

 private:
  std::uint32_t version_;
};

// An application object whose installer names the given server version.
class StandInApp {
 public:
  explicit StandInApp(std::uint32_t version) : installer_(version) {
    app_.AddService({L"QRBInstaller", &installer_, 0, false, Qrbapp::IID_IQRBInstaller});
  }

 private:
  StandInInstaller installer_;
  Qrbapp::TQRBAppBase app_;
};

// What the action logs. The protocol's mask is opened by the test for its whole length (a
// ProtocolMask before any client), since a client's timer thread reads it.
std::vector<std::wstring> Logged(const std::function<void()>& action) {
  QrbTest::LogCapture capture;
  action();
  Qrbinfo_ns::InfoFormatter().Flush();
  capture.Stop();
  return capture.Texts();
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& part) { return QrbTest::AnyContains(lines, part); }

int CountLines(const std::vector<std::wstring>& lines, const std::wstring& part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::wstring& line) { return line.find(part) != std::wstring::npos; }));
}

bool Running(int pid) { return pid > 0 && ::kill(pid, 0) == 0 && !Platform::ProcessImagePath(pid).empty(); }

bool WaitEnded(int pid, std::uint32_t ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (Running(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

// Each test has its own settings, runtime folder and copies of the server program (in a
// folder beside the test program, not the temporary folder), and a default port where nothing
// answers, so that only the servers it starts are reached.
class ServerUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TUDPMsgV6::RegisterClass();
    TQRBCommunicationClient::ResetPopupState();
    setenv("QRB_CONFIG_DIR", (config_.Path() / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", config_.Path().c_str(), 1);
    setenv("QRBCS_PORT", std::to_string(deadPort_.Port()).c_str(), 1);
    unsetenv("QRBCS_SCENARIO");
    SetQRBCSServerPort(0);
    TQRBCSUpdateBounds bounds;
    bounds.instancesEndMs = 300;
    bounds.lockWaitMs = 30000;
    SetQRBCSUpdateBounds(bounds);
    std::string pattern = (ProgramFolder() / "cs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    bin_ = pattern;
  }

  void TearDown() override {
    for (const TQRBCSInstance& instance : ListQRBCSInstances())
      if (instance.path.rfind(Platform::FromUtf8(bin_.string()), 0) == 0) ::kill(static_cast<int>(instance.processId), SIGKILL);
    for (int pid : started_) ::waitpid(pid, nullptr, 0);
    std::error_code error;
    fs::remove_all(bin_, error);
    unsetenv("QRBCS_SCENARIO");
    unsetenv("QRBCS_PORT");
    SetQRBCSUpdateBounds(TQRBCSUpdateBounds());
  }

  static fs::path ProgramFolder() { return fs::path(Platform::ToUtf8(GetProgramFileName())).parent_path(); }

  // The server program under a path of its own (a hard link where the file system allows
  // one, else a copy): the process list names each instance by that path.
  fs::path CopyServer(const std::string& folder) {
    const fs::path path = bin_ / folder / "QRBCS";
    fs::create_directories(path.parent_path());
    std::error_code error;
    fs::create_hard_link(QRB_CS_SIMULATOR, path, error);
    if (error) fs::copy_file(QRB_CS_SIMULATOR, path, fs::copy_options::overwrite_existing);
    return path;
  }

  static void RegisterPath(const fs::path& path) {
    ASSERT_TRUE(Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
                    .WriteString(kCSLocalServerKey, L"", Platform::FromUtf8(path.string())));
  }

  fs::path WriteScenario(const std::string& name, const std::string& text) {
    const fs::path path = config_.Path() / name;
    std::ofstream(path) << text;
    return path;
  }

  // A server started by the test, as an earlier program would have left it running.
  int StartServer(const fs::path& program, const std::string& scenario) {
    const fs::path file = WriteScenario("running.json", scenario);
    int error = 0;
    const int pid = Platform::SpawnDetachedProcess(program.string(), {"--scenario", file.string(), "/regserver"}, &error);
    EXPECT_GT(pid, 0);
    started_.push_back(pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadRegisteredCSProcessId() != static_cast<std::uint32_t>(pid) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ReadRegisteredCSProcessId(), static_cast<std::uint32_t>(pid));
    return pid;
  }

  // A connection of another program to the registered server, which keeps it running.
  static std::unique_ptr<TCSSocket> HoldServer() {
    std::uint16_t port = 0;
    EXPECT_TRUE(ReadRegisteredCSPort(port));
    auto socket = std::make_unique<TCSSocket>();
    EXPECT_TRUE(socket->ConnectLoopback(port, 5000));
    TCSFrameWriter hello;
    hello.U32(csmHello).U32(4);
    std::vector<std::uint8_t> answer;
    const std::uint64_t deadline = TCSSocket::NowMs() + 5000;
    EXPECT_TRUE(socket->SendFrame(hello.Body(), deadline) && socket->ReceiveFrame(answer, deadline));
    return socket;
  }

  QrbTest::ProtocolMask mask_;
  QrbTest::ScratchFolder config_;
  DeadPort deadPort_;
  fs::path bin_;
  std::vector<int> started_;
  QrbTest::TFrameworkScope framework_;
  QrbTest::MessageBoxRecorder boxes_;
};

TEST(ServerVersions, BitSixTakesNoPartAndOnlyEarlyThreeZeroServersAreKilled) {
  const struct {
    std::uint32_t installed, required;
    bool current;
  } versions[] = {{0x05020000u, 0x05020000u, true},  {0x05020001u, 0x05020000u, true},
                  {0x0501FFFFu, 0x05020000u, false}, {0x03000045u, 0x03000005u, true},
                  {0x03000005u, 0x03000045u, true},  {0x03000004u, 0x03000045u, false},
                  {0x05020040u, 0x05020001u, false}, {0u, 0u, true},
                  {0u, 0x05020000u, false}};
  for (const auto& c : versions) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.installed << " " << c.required);
    EXPECT_EQ(IsQRBCSVersionAtLeast(c.installed, c.required), c.current);
  }
  for (std::uint32_t v : {0x03000000u, 0x03000002u, 0x03000004u}) EXPECT_TRUE(IsQRBCSForceKillVersion(v));
  for (std::uint32_t v : {0x02FFFFFFu, 0x03000005u, 0x03000044u, 0u, 0x05020000u}) EXPECT_FALSE(IsQRBCSForceKillVersion(v));
}

// A server left running by an earlier program: the check keeps a current one and updates an
// old one, ending it by force where its version asks for it.
TEST_F(ServerUpdateTest, ARunningServerIsKeptOrUpdated) {
  const struct {
    const char* name;
    const char* installed;
    std::uint32_t required;
    bool heldByAnother;  // another program keeps the old server running
    bool updates;
    const wchar_t* forceKill;
  } cases[] = {
      {"current", "5.2.0.0", kBuiltVersion, false, false, nullptr},
      {"newer", "6.0.0.0", kBuiltVersion, false, false, nullptr},
      {"bit six on the server", "3.0.0.69", 0x03000005u, false, false, nullptr},
      {"bit six in the package", "3.0.0.5", 0x03000045u, false, false, nullptr},
      {"3.0.0.2 held by another program", "3.0.0.2", 0x03000005u, true, true, L"ForceKill(YES)"},
      {"older, no force kill", "5.1.0.0", kBuiltVersion, false, true, L"ForceKill(NO)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.codes.clear();
    StandInApp app(c.required);
    const fs::path program = CopyServer(c.name);
    const int old = StartServer(program, std::string(R"({"version": ")") + c.installed + "\"}");
    std::unique_ptr<TCSSocket> other = c.heldByAnother ? HoldServer() : nullptr;
    std::optional<TQRBCommunicationClient> client;
    const auto lines = Logged([&] { client.emplace(nullptr, false); });
    EXPECT_EQ(client->GetStatus(), dcsDisconnected);
    EXPECT_EQ(client->GetRequiredVersion(), c.required);
    EXPECT_EQ(Contains(lines, L"QRBCC: Enter Update"), c.updates);
    std::wstring location;
    EXPECT_TRUE(client->GetServerLocation(location));
    if (c.updates) {
      EXPECT_TRUE(Contains(lines, c.forceKill));
      EXPECT_EQ(boxes_.codes, std::vector<std::uint32_t>{QRBCC_MSG_UPDATED});
      EXPECT_TRUE(WaitEnded(old, 5000)) << "the old server still runs";
      // The new server is the program at the registered place, answering its own version.
      EXPECT_NE(ReadRegisteredCSProcessId(), static_cast<std::uint32_t>(old));
      EXPECT_EQ(location, Platform::FromUtf8(program.string()));
    } else {
      EXPECT_TRUE(boxes_.codes.empty());
      EXPECT_EQ(ReadRegisteredCSProcessId(), static_cast<std::uint32_t>(old));
      EXPECT_TRUE(Running(old));
    }
    EXPECT_TRUE(Contains(lines, L"QRBCC: ConnectServer (Mutex Created)"));
    EXPECT_TRUE(Contains(lines, L"QRBCC: ConnectServer Closing Mutex"));
    EXPECT_TRUE(Contains(lines, L"QRBCC: CheckAndEnsure server version done, ret(True) state(Not connected)"));
    // A server started on demand ends with its last client.
    const std::uint32_t server = ReadRegisteredCSProcessId();
    other.reset();
    client.reset();
    EXPECT_TRUE(WaitEnded(static_cast<int>(server), 10000));
    // The next case starts afresh: a lock file that is there is opened.
    std::error_code error;
    fs::remove(config_.Path() / "GlobalQRBCSUpdateinProgress", error);
  }
}

TEST_F(ServerUpdateTest, AServerThatAnswersVersionZeroThreeTimesIsUpdated) {
  StandInApp app(kBuiltVersion);
  const fs::path program = CopyServer("zero");
  const int old = StartServer(program, R"({"version": "5.2.0.0", "faults": {"versionZero": 3}})");
  std::optional<TQRBCommunicationClient> client;
  const auto lines = Logged([&] { client.emplace(nullptr, false); });
  EXPECT_TRUE(Contains(lines, L"QRBCC: (9) QRBCS version is 00000000, required is 05020000"));
  EXPECT_TRUE(Contains(lines, L"ForceKill(NO)"));
  EXPECT_EQ(client->GetStatus(), dcsDisconnected);
  EXPECT_EQ(boxes_.codes, std::vector<std::uint32_t>{QRBCC_MSG_UPDATED});
  EXPECT_TRUE(WaitEnded(old, 5000));
}

TEST_F(ServerUpdateTest, NothingRunningInstallsTheRegisteredProgramOnce) {
  StandInApp app(kBuiltVersion);
  const fs::path program = CopyServer("installed");
  RegisterPath(program);
  std::optional<TQRBCommunicationClient> client;
  const auto lines = Logged([&] { client.emplace(nullptr, false); });
  EXPECT_EQ(client->GetStatus(), dcsDisconnected);
  EXPECT_TRUE(boxes_.codes.empty());
  EXPECT_TRUE(Contains(lines, L"QRBCC: (3) Trying to install QRBCS to " + Platform::FromUtf8(program.string())));
  EXPECT_EQ(CountLines(lines, L"QRBCC: Install QRBCS succeeded to "), 1);
  EXPECT_TRUE(Contains(lines, L"QRBCC: (5) InstallServer ok"));
  EXPECT_TRUE(Contains(lines, L"QRBCC: (9) QRBCS version is 05020000, required is 05020000"));
  const std::uint32_t server = ReadRegisteredCSProcessId();
  EXPECT_TRUE(Running(static_cast<int>(server)));
  // A second client uses the running server.
  const auto second = Logged([&] { TQRBCommunicationClient other(nullptr, false); EXPECT_EQ(other.GetStatus(), dcsDisconnected); });
  EXPECT_FALSE(Contains(second, L"Trying to install"));
  EXPECT_EQ(ReadRegisteredCSProcessId(), server);
  client.reset();
  EXPECT_TRUE(WaitEnded(static_cast<int>(server), 10000));
}

// Every way the check can fail ends in state 8 with its message, and the program goes on.
TEST_F(ServerUpdateTest, FailuresEndInState8WithTheirMessages) {
  const struct {
    const char* name;
    const char* running;        // the scenario of a server already running; null: none
    const char* started;        // the scenario of servers the client starts; null: built-in
    const char* registered;     // null: the running server's place or a copy's
    std::vector<std::uint32_t> boxes;
    const wchar_t* line;
  } cases[] = {
      {"access denied at the first creation", R"({"version": "5.2.0.0", "faults": {"accessDenied": true}})", nullptr,
       nullptr, {QRBCC_MSG_ACCESS_DENIED}, L"QRBCC: (2) COM access denied"},
      {"access denied after the install", nullptr, R"({"faults": {"accessDenied": true}})", nullptr,
       {QRBCC_MSG_ACCESS_DENIED}, L"The QRBCS was installed or updated but is not accessible!"},
      {"access denied after the update", R"({"version": "3.0.0.2"})", R"({"faults": {"accessDenied": true}})", nullptr,
       {QRBCC_MSG_ACCESS_DENIED}, L"QRBCC: (15) QRBCS update failed!"},
      {"the updated server does not answer", R"({"version": "3.0.0.2"})",
       R"({"version": "5.2.0.0", "faults": {"dropAfter": 3}})", nullptr, {QRBCC_MSG_RESTART},
       L"QRBCS: (10) Access QRBCS via V5 failed."},
      {"still old after the update", R"({"version": "5.1.0.0"})", R"({"version": "5.1.0.0"})", nullptr,
       {QRBCC_MSG_UPDATE_FAILED}, L"QRBCC: Version error(Got still wrong QRBCS version after seemingly update of QRBCS!)"},
      {"registered folder missing, none beside the program", nullptr, nullptr, "missing/QRBCS",
       {QRBCC_MSG_NOT_CREATED}, L"QRBCS install -> general error installation failed!"},
      {"update with no program at either place", R"({"version": "5.1.0.0"})", nullptr, "missing/QRBCS",
       {QRBCC_MSG_NO_WRITE_ACCESS, QRBCC_MSG_UPDATE_FAILED}, L"QRBCC: Update failed! Error(Update of QRBCS failed for some reason!)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.codes.clear();
    boxes_.texts.clear();
    StandInApp app(kBuiltVersion);
    const fs::path program = CopyServer(c.name);
    int old = 0;
    if (c.running) old = StartServer(program, c.running);
    else RegisterPath(program);
    if (c.registered) RegisterPath(bin_ / c.registered);
    if (c.started) setenv("QRBCS_SCENARIO", WriteScenario("started.json", c.started).c_str(), 1);
    std::optional<TQRBCommunicationClient> client;
    const auto lines = Logged([&] { client.emplace(nullptr, false); });
    unsetenv("QRBCS_SCENARIO");
    EXPECT_EQ(client->GetStatus(), dcsCOMInitializationFailed);
    EXPECT_EQ(client->GetStatusText(), L"QRBCS program init failed");
    EXPECT_EQ(boxes_.codes, c.boxes);
    EXPECT_TRUE(Contains(lines, c.line));
    EXPECT_TRUE(Contains(lines, L"QRBCC: CheckAndEnsure server version done, ret(False) state(QRBCS program init failed)"));
    std::wstring text;
    EXPECT_FALSE(client->GetServerLocation(text));
    // The temporary folder is never a place for the server; a line may name it only as part of
    // the program's own folder, which a build inside the temporary folder has there.
    const std::wstring temporary = Platform::FromUtf8(fs::temp_directory_path().string());
    const std::wstring programFolder = Platform::FromUtf8(ProgramFolder().string());
    for (const std::wstring& line : lines)
      if (line.find(L"Trying to") != std::wstring::npos &&
          line.find(temporary) != std::wstring::npos) {
        EXPECT_NE(line.find(programFolder), std::wstring::npos) << Platform::ToUtf8(line);
      }
    if (c.registered) {
      // The program's folder is the next place.
      const std::wstring beside = Platform::FromUtf8((ProgramFolder() / "QRBCS").string());
      EXPECT_TRUE(Contains(lines, L"Trying to " + std::wstring(c.running ? L"update" : L"install") + L" QRBCS "));
      EXPECT_TRUE(Contains(lines, beside));
      if (c.boxes.front() == QRBCC_MSG_NO_WRITE_ACCESS) {
        EXPECT_NE(boxes_.texts.front().find(beside), std::wstring::npos);
      }
    }
    if (old) {
      client.reset();
      ::kill(old, SIGKILL);
    }
    client.reset();
    std::error_code error;
    fs::remove(config_.Path() / "GlobalQRBCSUpdateinProgress", error);
  }
}

TEST_F(ServerUpdateTest, AnInternalClientWhoseFirstCreationFailsStartsNothing) {
  const fs::path program = CopyServer("internal");
  RegisterPath(program);
  std::optional<TQRBCommunicationClient> client;
  const auto lines = Logged([&] { client.emplace(nullptr, true); });
  EXPECT_EQ(client->GetStatus(), dcsCOMInitializationFailed);
  EXPECT_TRUE(boxes_.codes.empty());
  EXPECT_FALSE(Contains(lines, L"Trying to install"));
  EXPECT_FALSE(Contains(lines, L"ConnectServer (Mutex"));
  EXPECT_TRUE(Contains(lines, L"QRBCC: ConnectServer, intern, Finished"));
  EXPECT_EQ(ReadRegisteredCSProcessId(), 0u);
  for (const TQRBCSInstance& instance : ListQRBCSInstances()) EXPECT_NE(instance.path, Platform::FromUtf8(program.string()));
}

TEST_F(ServerUpdateTest, StopClosesOnlyTheInstancesOfThePath) {
  const fs::path first = CopyServer("first");
  const fs::path second = CopyServer("second");
  const int a = StartServer(first, R"({"version": "5.2.0.0"})");
  const int b = StartServer(second, R"({"version": "5.2.0.0"})");
  TQRBCommunicationClient client(nullptr, true);
  // An empty path would close every instance of this user, those of other tests among them.
  const struct {
    std::wstring path;
    bool closes, aRuns, bRuns;
  } cases[] = {
      {Platform::FromUtf8((bin_ / "third" / "QRBCS").string()), false, true, true},
      {Platform::FromUtf8((first.parent_path() / "." / "QRBCS").string()), true, false, true},
      {Platform::ToLower(Platform::FromUtf8(second.string())), true, false, false},
      {Platform::FromUtf8(second.string()), false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.path));
    const auto lines = Logged([&] { EXPECT_TRUE(client.StopQRBCS(c.path)); });
    EXPECT_TRUE(Contains(lines, L"TQRBCommunicationClient::StopQRBCS - Try to close still running QRBCS, path(" + c.path));
    EXPECT_EQ(Contains(lines, L"Try to close still running QRBCS instances, path("), c.closes);
    EXPECT_TRUE(c.aRuns ? Running(a) : WaitEnded(a, 3000));
    EXPECT_TRUE(c.bRuns ? Running(b) : WaitEnded(b, 3000));
  }
}

// The lock between programs: one waits while another checks; one held past the bound ends
// the check in state 8.
TEST_F(ServerUpdateTest, ALockHeldPastItsBoundGivesState8) {
  StandInApp app(kBuiltVersion);
  StartServer(CopyServer("locked"), R"({"version": "5.2.0.0"})");
  TQRBCSUpdateLock other;
  ASSERT_TRUE(other.IsOpen());
  EXPECT_TRUE(other.Created());
  ASSERT_TRUE(other.Acquire(0));
  TQRBCSUpdateBounds bounds = GetQRBCSUpdateBounds();
  bounds.lockWaitMs = 200;
  SetQRBCSUpdateBounds(bounds);
  {
    std::optional<TQRBCommunicationClient> client;
    const auto start = std::chrono::steady_clock::now();
    const auto lines = Logged([&] { client.emplace(nullptr, false); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(client->GetStatus(), dcsCOMInitializationFailed);
    EXPECT_EQ(boxes_.codes, std::vector<std::uint32_t>{QRBCC_MSG_GENERAL_ERROR});
    EXPECT_TRUE(Contains(lines, L"QRBCC: ConnectServer (Mutex Opened)"));
    EXPECT_FALSE(Contains(lines, L"Trying to get QRBCS version"));
    EXPECT_FALSE(Contains(lines, L"Closing Mutex"));
  }
  other.Release();
  boxes_.codes.clear();
  TQRBCommunicationClient client(nullptr, false);
  EXPECT_EQ(client.GetStatus(), dcsDisconnected);
  EXPECT_TRUE(boxes_.codes.empty());
}

// Two threads take the lock as two programs do: never both at once.
TEST_F(ServerUpdateTest, TheLockExcludesAnotherHolderInTheSameProcess) {
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> rounds{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&] {
      for (int round = 0; round < 5; ++round) {
        TQRBCSUpdateLock lock;
        if (!lock.Acquire(10000)) continue;
        if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        inside.fetch_sub(1);
        rounds.fetch_add(1);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(rounds.load(), 10);
  EXPECT_EQ(overlaps.load(), 0);
}

// Run as a child program by the test below: constructs one client and reports.
TEST(ServerUpdateChild, ConstructsOneClient) {
  const char* out = std::getenv("QRBCS_TEST_CHILD_OUT");
  if (!out) GTEST_SKIP() << "started by TwoProgramsStartTheServerOnce";
  TUDPMsgV6::RegisterClass();
  QrbTest::ProtocolMask mask;
  QrbTest::TFrameworkScope framework;
  StandInApp app(kBuiltVersion);
  std::optional<TQRBCommunicationClient> client;
  const auto lines = Logged([&] { client.emplace(nullptr, false); });
  std::ofstream(out) << client->GetStatus() << " " << CountLines(lines, L"QRBCC: Install QRBCS succeeded") << " "
                     << CountLines(lines, L"(Mutex Created)") << " " << ReadRegisteredCSProcessId() << "\n";
  // Keeps the server in use while the other program checks.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

TEST_F(ServerUpdateTest, TwoProgramsStartTheServerOnce) {
  RegisterPath(CopyServer("shared"));
  std::vector<int> children;
  for (int i = 0; i < 2; ++i) {
    setenv("QRBCS_TEST_CHILD_OUT", (config_.Path() / ("child" + std::to_string(i))).c_str(), 1);
    int error = 0;
    children.push_back(Platform::SpawnDetachedProcess(Platform::ToUtf8(GetProgramFileName()),
                                                      {"--gtest_filter=ServerUpdateChild.ConstructsOneClient"}, &error));
    ASSERT_GT(children.back(), 0);
  }
  unsetenv("QRBCS_TEST_CHILD_OUT");
  for (int child : children) {
    int exitCode = -1;
    EXPECT_EQ(Platform::WaitChild(child, 60000, &exitCode), Platform::WaitResult::Ended);
    EXPECT_EQ(exitCode, 0);
  }
  int installs = 0, created = 0;
  std::vector<std::uint32_t> servers;
  for (int i = 0; i < 2; ++i) {
    std::ifstream in(config_.Path() / ("child" + std::to_string(i)));
    int status = 0, installed = 0, made = 0;
    std::uint32_t server = 0;
    ASSERT_TRUE(in >> status >> installed >> made >> server);
    EXPECT_EQ(status, dcsDisconnected);
    installs += installed;
    created += made;
    servers.push_back(server);
  }
  EXPECT_EQ(installs, 1);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(servers[0], servers[1]);
}

#ifdef QRB_CC_WITH_APPLICATION
// The program's own application object: the package's server version (item 1) is required,
// and the server the client starts answers it.
TEST(ServerUpdateInTheApplication, InstallsAndUpdatesToThePackagesVersion) {
  QrbTest::ProtocolMask mask;
  QrbTest::ScratchFolder scratch;
  setenv("QRB_CONFIG_DIR", scratch.Path().c_str(), 1);
  setenv("XDG_RUNTIME_DIR", scratch.Path().c_str(), 1);
  DeadPort nothing;
  setenv("QRBCS_PORT", std::to_string(nothing.Port()).c_str(), 1);
  SetQRBCSServerPort(0);
  TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  TQRBCSUpdateBounds bounds;
  bounds.instancesEndMs = 300;
  SetQRBCSUpdateBounds(bounds);
  QrbTest::MessageBoxRecorder boxes;
  Mpd_ns::TMPAppBase app;
  ASSERT_TRUE(app.StartUp());
  // The data side answers boxes itself; the program's GUI shows them.
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  std::string pattern = (fs::path(Platform::ToUtf8(GetProgramFileName())).parent_path() / "cs-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path program = fs::path(pattern) / "QRBCS";
  fs::copy_file(QRB_CS_SIMULATOR, program);
  ASSERT_TRUE(Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
                  .WriteString(kCSLocalServerKey, L"", Platform::FromUtf8(program.string())));
  {
    TQRBCommunicationClient client(nullptr, false);
    EXPECT_EQ(client.GetRequiredVersion(), kBuiltVersion);
    EXPECT_EQ(client.GetStatus(), dcsDisconnected);
    EXPECT_TRUE(boxes.codes.empty());
  }
  const std::uint32_t first = ReadRegisteredCSProcessId();
  EXPECT_TRUE(WaitEnded(static_cast<int>(first), 10000));
  // An older server left running is replaced by the one at its place.
  std::ofstream(scratch.Path() / "old.json") << R"({"version": "5.1.0.0"})";
  int error = 0;
  const int old = Platform::SpawnDetachedProcess(program.string(), {"--scenario", (scratch.Path() / "old.json").string(), "/regserver"}, &error);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ReadRegisteredCSProcessId() != static_cast<std::uint32_t>(old) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  {
    TQRBCommunicationClient client(nullptr, false);
    EXPECT_EQ(client.GetStatus(), dcsDisconnected);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{QRBCC_MSG_UPDATED});
  }
  ::waitpid(old, nullptr, 0);
  const std::uint32_t second = ReadRegisteredCSProcessId();
  EXPECT_NE(second, static_cast<std::uint32_t>(old));
  EXPECT_TRUE(WaitEnded(static_cast<int>(second), 10000));
  app.Shutdown();
  std::error_code removeError;
  fs::remove_all(pattern, removeError);
  unsetenv("QRBCS_PORT");
  SetQRBCSUpdateBounds(TQRBCSUpdateBounds());
}
#endif
