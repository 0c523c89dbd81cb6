#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/SettingsStore.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/QRBAppBase.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

using namespace Qrbapp;
using namespace std::chrono_literals;

namespace {

TQRBClassID ID(int n) {
  return Platform::Guid::FromFields(0x5EC0DE00, 0, 0,
                                    {0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(n)});
}

// What the services did, in order: "start A", "stop A", ...
struct Journal {
  std::vector<std::string> entries;
};

class RecordingService : public TQRBAppServiceBase {
 public:
  enum class Failure { None, ReturnFalse, Throw };
  RecordingService(Journal& journal, std::string name, bool onDemand = false,
                   Failure failure = Failure::None)
      : journal_(journal), name_(std::move(name)), failure_(failure) {
    if (onDemand) SetFlags(QRB_SERVICE_START_ON_DEMAND, true);
  }
  bool Start(IQRBApp*, const TQRBClassID&) override {
    journal_.entries.push_back("start " + name_);
    if (failure_ == Failure::Throw) throw std::runtime_error("no device");
    return failure_ == Failure::None;
  }
  bool Stop(IQRBApp*, const TQRBClassID&) override {
    journal_.entries.push_back("stop " + name_);
    return true;
  }

 private:
  Journal& journal_;
  std::string name_;
  Failure failure_;
};

// The application object with its own start and stop in the journal, and the reports of
// unhandled exceptions kept.
class TestApp : public TQRBAppBase {
 public:
  explicit TestApp(Journal& journal) : journal_(journal) {}
  bool Init(const TQRBClassID& id) override {
    const bool done = TQRBAppBase::Init(id);
    journal_.entries.push_back("start QRBApp");
    return done;
  }
  bool Done(const TQRBClassID& id) override {
    journal_.entries.push_back("stop QRBApp");
    return TQRBAppBase::Done(id);
  }
  void HandleException(const void* sender, const std::wstring& text,
                       std::exception_ptr error) override {
    reports.push_back(text);
    TQRBAppBase::HandleException(sender, text, error);
  }
  std::vector<std::wstring> reports;

 private:
  Journal& journal_;
};

void Register(IQRBApp& app, const wchar_t* name, IQRBAppService* service, const TQRBClassID& id) {
  TQRBAppServiceInfo info;
  info.name = name;
  info.service = service;
  info.interfaceID = id;
  app.AddService(info);
}

// Settings of the test's own, so that the developer mode of the machine does not leak in.
class SettingsFolder {
 public:
  SettingsFolder() { setenv("QRB_CONFIG_DIR", folder_.Path().c_str(), 1); }
  ~SettingsFolder() { unsetenv("QRB_CONFIG_DIR"); }
  Platform::SettingsStore& Store() {
    return Platform::SettingsStore::ForScope(Platform::SettingsScope::User);
  }

 private:
  QrbTest::ScratchFolder folder_;
};

// The protocol's lines at a mask of the test's, while it lives.
class LogAt {
 public:
  explicit LogAt(std::uint32_t mask) : mask_(mask) {}
  int Count(const std::wstring& part) {
    int count = 0;
    for (const auto& text : capture_.Texts()) count += text.find(part) != std::wstring::npos;
    return count;
  }

 private:
  QrbTest::ProtocolMask mask_;
  QrbTest::LogCapture capture_;
};

class QRBAppBaseTest : public ::testing::Test {
 protected:
  QRBAppBaseTest() { Platform::Dispatcher::Instance().SetMainThread(); }
  SettingsFolder settings;
  Journal journal;
};

// ---- the process-wide object
// ---------------------------------------------------------------------

TEST_F(QRBAppBaseTest, ProcessAppExistsOnlyWhileTheApplicationObjectLives) {
  EXPECT_EQ(GetProcessQRBApp(), nullptr);
  {
    TQRBAppBase app(7);
    EXPECT_EQ(GetProcessQRBApp(), &app);
    EXPECT_EQ(app.GetAppKind(), 7);
    EXPECT_EQ(GetProcessQRBApp()->GetQRBMode(), 0u);
    EXPECT_TRUE(app.IsStartingOrStopping());
    {
      TQRBAppBase second;  // a second one does not take the place of the first
      EXPECT_EQ(GetProcessQRBApp(), &app);
    }
    EXPECT_EQ(GetProcessQRBApp(), &app);
  }
  EXPECT_EQ(GetProcessQRBApp(), nullptr);
}

TEST_F(QRBAppBaseTest, InterfaceIDsReadAsTheirTexts) {
  EXPECT_EQ(IID_IQRBApp.ToString(), L"{3BC3AC52-3C7F-40AC-94EC-A3EB756D1D7B}");
  EXPECT_EQ(IID_IQRBInstaller.ToString(), L"{9CDB07C8-EAF1-4A88-A154-3210C76914A0}");
}

// ---- services ---------------------------------------------------------------------------------

TEST_F(QRBAppBaseTest, ServicesStartInRegistrationOrderAndStopInReverseWithTheApplicationLast) {
  TestApp app(journal);
  RecordingService a(journal, "A"), lazy(journal, "Lazy", true),
      failing(journal, "Failing", false, RecordingService::Failure::ReturnFalse),
      throwing(journal, "Throwing", false, RecordingService::Failure::Throw), b(journal, "B");
  Register(app, L"A", &a, ID(1));
  Register(app, L"Lazy", &lazy, ID(2));
  Register(app, L"Failing", &failing, ID(3));
  Register(app, L"Throwing", &throwing, ID(4));
  Register(app, L"B", &b, ID(5));

  EXPECT_TRUE(app.StartUp());
  EXPECT_FALSE(app.IsStartingOrStopping());
  // A failed start is taken down at once; the services after it still start.
  const std::vector<std::string> startUp{"start QRBApp", "start A",        "start Failing",
                                         "stop Failing", "start Throwing", "stop Throwing",
                                         "start B"};
  EXPECT_EQ(journal.entries, startUp);

  journal.entries.clear();
  app.Shutdown();
  EXPECT_TRUE(app.IsStartingOrStopping());
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"stop B", "stop A", "stop QRBApp"}));
}

TEST_F(QRBAppBaseTest, AFailedStartIsLoggedOnceAndTheServiceStaysRegisteredUnstarted) {
  LogAt log(0x105);
  TQRBAppBase app;
  RecordingService failing(journal, "Failing", false, RecordingService::Failure::ReturnFalse);
  Register(app, L"Failing", &failing, ID(3));
  app.StartUp();
  EXPECT_EQ(log.Count(L"component Failing failed to start"), 1);
  EXPECT_EQ(log.Count(L"Startup component Failing finished, Result=0"), 1);
  EXPECT_EQ(app.GetService(ID(3), true), &failing);  // still handed out, not started
  EXPECT_FALSE(app.FindService(L"failing"));
  app.Shutdown();
}

TEST_F(QRBAppBaseTest, OnDemandServicesStartWithTheirFirstUserAndStopWithTheLast) {
  TQRBAppBase app;
  RecordingService lazy(journal, "Lazy", true);
  Register(app, L"Lazy", &lazy, ID(2));
  app.StartUp();
  EXPECT_TRUE(journal.entries.empty());

  struct Step {
    const char* what;
    bool get;  // else release
    bool start;
    std::vector<std::string> journal;
  };
  const Step steps[] = {
      {"first user starts it", true, true, {"start Lazy"}},
      {"second user does not start it again", true, true, {"start Lazy"}},
      {"one of two users leaves", false, false, {"start Lazy"}},
      {"the last user leaves: stopped", false, false, {"start Lazy", "stop Lazy"}},
      {"a new first user starts it again", true, true, {"start Lazy", "stop Lazy", "start Lazy"}},
      {"it leaves again", false, false, {"start Lazy", "stop Lazy", "start Lazy", "stop Lazy"}},
  };
  for (const Step& step : steps) {
    if (step.get) {
      EXPECT_EQ(app.GetService(ID(2), step.start), &lazy) << step.what;
    } else {
      EXPECT_TRUE(app.ReleaseService(&lazy, ID(2))) << step.what;
    }
    EXPECT_EQ(journal.entries, step.journal) << step.what;
  }
  // Shut-down leaves on-demand services alone.
  app.Shutdown();
  EXPECT_EQ(journal.entries.size(), 4u);
}

TEST_F(QRBAppBaseTest, CountsWithoutStartAndOverReleasedCountsStopNothing) {
  TQRBAppBase app;
  RecordingService lazy(journal, "Lazy", true);
  Register(app, L"Lazy", &lazy, ID(2));
  app.StartUp();
  // Fetched without start: counted, so a later fetch with start finds a user and starts nothing.
  EXPECT_EQ(app.GetService(ID(2), false), &lazy);
  EXPECT_EQ(app.GetService(ID(2), true), &lazy);
  EXPECT_TRUE(journal.entries.empty());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(app.ReleaseService(&lazy, ID(2)));
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_EQ(app.GetService(ID(9), true), nullptr);
  EXPECT_FALSE(app.ReleaseService(&lazy, ID(9)));
  app.Shutdown();
}

TEST_F(QRBAppBaseTest, LookUpsUseTheWholeGuidTheFirstRegistrationAndStartedServicesInterfaces) {
  TQRBAppBase app;
  RecordingService one(journal, "One"), two(journal, "Two"), again(journal, "Again"),
      lazy(journal, "Lazy", true);
  const TQRBClassID sameHead =
      Platform::Guid::FromFields(0x5EC0DE00, 0, 0, {0, 0, 0, 0, 0, 0, 1, 1});
  const TQRBClassID extra = Platform::Guid::FromString(L"{0E770000-0000-0000-0000-00000000000A}");
  const TQRBClassID lazyExtra =
      Platform::Guid::FromString(L"{0E770000-0000-0000-0000-00000000000B}");
  Register(app, L"One", &one, ID(1));
  Register(app, L"Two", &two, sameHead);
  Register(app, L"Again", &again, ID(1));
  Register(app, L"Lazy", &lazy, ID(4));
  two.AddInterface(extra);
  lazy.AddInterface(lazyExtra);
  app.StartUp();
  EXPECT_EQ(app.GetService(ID(1), false), &one);
  EXPECT_EQ(app.GetService(sameHead, false), &two);
  EXPECT_EQ(app.GetService(extra, false), &two);
  EXPECT_EQ(app.GetService(lazyExtra, false), nullptr);  // not started: its own ID only
  EXPECT_EQ(app.GetService(IID_IQRBApp, false), app.AsService());
  EXPECT_TRUE(app.FindService(L"tWo"));
  EXPECT_FALSE(app.FindService(L"Three"));
  app.Shutdown();
}

// ---- message dispatching
// ---------------------------------------------------------------------------

constexpr std::uint32_t kMsg = Platform::kUserMessageBase + 40;
constexpr std::uint32_t kOther = Platform::kUserMessageBase + 41;

TEST_F(QRBAppBaseTest, DispatchingTableOfRegistrations) {
  TQRBAppBase app;
  app.StartUp();
  MessageWindow first(
      [](std::uint32_t, Platform::WParam, Platform::LParam) { return Platform::LResult{0}; });
  MessageWindow second(
      [](std::uint32_t, Platform::WParam, Platform::LParam) { return Platform::LResult{0}; });
  const WindowHandle w1 = first.Handle(), w2 = second.Handle();

  // Not dispatchable and no force: nothing happens.
  EXPECT_FALSE(app.SetMessageDispatching(kMsg, w1, true, false));
  EXPECT_FALSE(app.HasMessageReceivers(kMsg));
  // With force: registered and made dispatchable, so the next one needs no force.
  EXPECT_TRUE(app.SetMessageDispatching(kMsg, w1, true, true));
  EXPECT_FALSE(app.SetMessageDispatchable(kMsg, true));
  EXPECT_TRUE(app.SetMessageDispatching(kMsg, w2, true, false));
  EXPECT_FALSE(app.SetMessageDispatching(kMsg, w2, true, false));  // already there
  EXPECT_TRUE(app.SetMessageDispatching(kOther, w1, true, true));
  // Off removes one window; message 0 off removes the window everywhere and answers false.
  EXPECT_TRUE(app.SetMessageDispatching(kMsg, w2, false, false));
  EXPECT_FALSE(app.SetMessageDispatching(kMsg, w2, false, false));
  EXPECT_FALSE(app.SetMessageDispatching(0, w1, false, false));
  EXPECT_FALSE(app.HasMessageReceivers(kMsg));
  EXPECT_FALSE(app.HasMessageReceivers(kOther));
  // An invalid window is still registered.
  EXPECT_TRUE(app.SetMessageDispatching(kMsg, 0x7777, true, false));
  EXPECT_TRUE(app.HasMessageReceivers(kMsg));
  EXPECT_FALSE(app.DispatchMsg(kMsg, 0, 0));
  EXPECT_TRUE(app.SetMessageDispatchable(kMsg, false));
  app.Shutdown();
}

TEST_F(QRBAppBaseTest, EveryReceiverGetsTheMessageAndAnyNonZeroAnswerCounts) {
  TestApp app(journal);
  app.StartUp();
  std::vector<int> calls;
  auto receiver = [&](int n, Platform::LResult answer) {
    return [&calls, n, answer](std::uint32_t, Platform::WParam, Platform::LParam) {
      calls.push_back(n);
      if (answer < 0) throw std::runtime_error("receiver failed");
      return answer;
    };
  };
  MessageWindow a(receiver(1, 0)), b(receiver(2, 5)), c(receiver(3, 0));
  for (const MessageWindow* w : {&a, &b, &c})
    app.SetMessageDispatching(kMsg, w->Handle(), true, true);

  EXPECT_FALSE(app.DispatchMsg(kOther, 0, 0));  // nobody registered
  EXPECT_TRUE(app.DispatchMsg(kMsg, 0, 0));
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));

  // Through the dispatcher, as other code sends it: 1 for "someone answered".
  calls.clear();
  EXPECT_EQ(app.GetDispatcher().SendMessage(kMsg, 0, 0), 1);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));

  // One receiver throws: reported, and the others still get the message.
  calls.clear();
  MessageWindow broken(receiver(4, -1));
  app.SetMessageDispatching(kMsg, broken.Handle(), true, false);
  EXPECT_TRUE(app.DispatchMsg(kMsg, 0, 0));
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(app.reports.size(), 1u);
  EXPECT_NE(app.reports[0].find(L"WM_USER + 40"), std::wstring::npos);
  app.Shutdown();
}

TEST_F(QRBAppBaseTest, ThrowingReceiverIsShownAsTheUnexpectedErrorMessage) {
  struct Recorder : Qrbinfo_ns::IMessageBoxPresenter {
    std::vector<Qrbinfo_ns::MessageBoxRequest> boxes;
    int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
      boxes.push_back(request);
      return 1;
    }
  } recorder;
  auto* previous = Qrbinfo_ns::SetMessageBoxPresenter(&recorder);
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  TQRBAppBase app;
  app.StartUp();
  MessageWindow broken([](std::uint32_t, Platform::WParam, Platform::LParam) -> Platform::LResult {
    throw std::runtime_error("bad parameter");
  });
  app.SetMessageDispatching(kMsg, broken.Handle(), true, true);
  EXPECT_FALSE(app.DispatchMsg(kMsg, 0, 0));
  Qrbinfo_ns::SetMessageBoxPresenter(previous);
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].code, QRB_MSG_UNHANDLED_EXCEPTION);
  EXPECT_NE(recorder.boxes[0].text.find(L"An unexpected error occured in this "
                                        L"application.\n\nInformation: bad parameter\nSender:0x"),
            std::wstring::npos);
  app.Shutdown();
}

TEST_F(QRBAppBaseTest, SendsFromOtherThreadsRunOnTheMainThread) {
  TQRBAppBase app;
  app.StartUp();
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> seenOn;
  MessageWindow window([&](std::uint32_t, Platform::WParam w, Platform::LParam) {
    seenOn.push_back(std::this_thread::get_id());
    return static_cast<Platform::LResult>(w);
  });
  std::atomic<bool> done{false};
  Platform::LResult registered = 0, answered = 0, direct = 0;
  std::thread worker([&] {
    // Other threads register through the dispatch window, never directly.
    TQRBMsgDispatchRequest request{window.Handle(), kMsg, 1, 1};
    registered = SendWindowMessage(app.GetHandle(), QRB_WM_MSG_DISPATCH_REQUEST,
                                   reinterpret_cast<Platform::WParam>(&request), 0);
    answered = app.GetDispatcher().SendMessage(kMsg, 9, 0);
    direct = SendWindowMessage(app.GetHandle(), kMsg, 0, 0);  // every receiver answers 0
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done && std::chrono::steady_clock::now() < deadline)
    app.GetDispatcher().WaitAndProcess(5ms);
  worker.join();
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(direct, 0);
  ASSERT_EQ(seenOn.size(), 2u);
  for (auto id : seenOn) EXPECT_EQ(id, mainThread);
  app.Shutdown();
}

TEST_F(QRBAppBaseTest, DoHandleMsgTakesMessagesBeforeTheReceivers) {
  struct Handling : TQRBAppBase {
    bool DoHandleMsg(WindowMessage& message) override {
      if (message.message != kMsg) return false;
      message.result = 42;
      return true;
    }
  } app;
  app.StartUp();
  int calls = 0;
  MessageWindow window([&](std::uint32_t, Platform::WParam, Platform::LParam) {
    return Platform::LResult{++calls};
  });
  app.SetMessageDispatching(kMsg, window.Handle(), true, true);
  app.SetMessageDispatching(kOther, window.Handle(), true, true);
  EXPECT_EQ(SendWindowMessage(app.GetHandle(), kMsg, 0, 0), 42);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(SendWindowMessage(app.GetHandle(), kOther, 0, 0), 1);
  EXPECT_EQ(calls, 1);
  app.Shutdown();
  EXPECT_EQ(app.GetHandle(), 0u);
  EXPECT_FALSE(IsLiveWindow(window.Handle() + 4 * 1000));
}

// Kept from the first application object: receivers registered with the dispatcher itself
// still get what is sent to the application.
TEST_F(QRBAppBaseTest, MessagesToTheApplicationReachTheDispatchersOwnReceivers) {
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  TQRBAppBase app;
  std::vector<std::uintptr_t> seen;
  auto id = app.GetDispatcher().RegisterReceiver(
      0x0401, [&](std::uint32_t, Platform::WParam w, Platform::LParam) {
        seen.push_back(w);
        return Platform::LResult{5};
      });
  EXPECT_EQ(app.SendMessage(0x0401, 7, 0), 5);
  EXPECT_EQ(app.SendMessage(0x0402, 7, 0), 0);
  app.PostMessage(0x0401, 8, 0);
  dispatcher.ProcessPending();
  dispatcher.UnregisterReceiver(id);
  EXPECT_EQ(seen, (std::vector<std::uintptr_t>{7, 8}));
}

// ---- developer mode, version, lock file
// ----------------------------------------------------------

TEST_F(QRBAppBaseTest, DeveloperModeIsTheNumberInTheSettingsStore) {
  struct Case {
    const char* what;
    std::optional<Platform::SettingsValue> stored;
    std::uint32_t mode;
  };
  const Case cases[] = {
      {"missing", std::nullopt, 0},
      {"mode 1", Platform::SettingsValue::FromNumber(1), 1},
      {"mode 3", Platform::SettingsValue::FromNumber(3), 3},
      {"out of range", Platform::SettingsValue::FromNumber(4), 0},
      {"a code word is no mode", Platform::SettingsValue::FromString(L"walt"), 0},
  };
  for (const Case& c : cases) {
    Platform::SettingsStore& store = settings.Store();
    store.DeleteKey(L"Software\\QRB\\LM8800");
    if (c.stored) store.WriteValue(kQRBModeKey, kQRBModeValue, *c.stored);
    {
      TQRBAppBase app;
      app.StartUp();
      EXPECT_EQ(app.GetQRBMode(), c.mode) << c.what;
      EXPECT_EQ(std::filesystem::exists(std::filesystem::path(app.GetLockName())), c.mode != 0)
          << c.what;
      EXPECT_TRUE(store.KeyExists(kQRBModeKey)) << c.what;  // created when missing
      app.Shutdown();
    }
  }
}

TEST_F(QRBAppBaseTest, SettingAModeCreatesTheLockFileEachTimeAndLogsTheChangeOnce) {
  LogAt log(0x20005);
  TQRBAppBase app;
  const std::filesystem::path lock(app.GetLockName());
  EXPECT_NE(lock.filename().wstring().find(L".lock"), std::wstring::npos);
  EXPECT_TRUE(app.SetQRBMode(2));
  EXPECT_TRUE(std::filesystem::exists(lock));
  std::filesystem::remove(lock);
  EXPECT_FALSE(app.SetQRBMode(2));
  EXPECT_TRUE(std::filesystem::exists(lock));
  EXPECT_EQ(log.Count(L"Changed from Old: 0 to New: 2"), 1);
  app.DeleteLockFile();
  EXPECT_FALSE(std::filesystem::exists(lock));
}

std::uint32_t FixedVersion() { return 0x01020304; }

TEST_F(QRBAppBaseTest, VersionComesFromTheProgramUnlessAProviderIsSet) {
  TQRBAppBase app;
  EXPECT_EQ(app.GetAppVersion(), 0u);
  app.StartUp();
  EXPECT_EQ(app.GetAppVersion(), 0x09020100u);
  EXPECT_TRUE(app.SetAppVersionProvider(&FixedVersion));
  EXPECT_FALSE(app.SetAppVersionProvider(&FixedVersion));
  EXPECT_EQ(app.GetAppVersion(), 0x01020304u);
  EXPECT_EQ(app.GetDisplayScale(), 1.0);
  EXPECT_EQ(app.GetEditorContainerProvider(), nullptr);
  EXPECT_EQ(app.GetObjectTagManager(), nullptr);
  EXPECT_EQ(app.GetInstaller(), nullptr);
  app.Shutdown();
}

}  // namespace
