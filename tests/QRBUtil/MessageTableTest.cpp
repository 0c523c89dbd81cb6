/*
 * Checks how TQRBInfoFormatter turns a message code, its arguments and a string of button letters
 * into a text and an answer. RegisterMessages supplies the texts, and the answer then comes from
 * quiet mode, from an automatic code, from the installed presenter, or from the default button
 * when there is no presenter. The presenter sits in one process-wide slot, which the tests fill
 * with a local RecordingPresenter. Boxes raised on a worker thread travel through the Dispatcher
 * to the main thread, so such a test must name its main thread first and keep the dispatcher
 * running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "Platform/Dispatcher.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "QRBUtil/MessageTable.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"

using namespace Qrbinfo_ns;
using QrbTest::FakeClock;
using QrbTest::LogCapture;

namespace {

// Installs itself on construction and puts the former presenter back on destruction, so nested
// instances must end in reverse order. The slot holds the object's address: it has to stay in
// place while installed. Requests and threads grow together, so the same index in both belongs to
// one call.
class RecordingPresenter : public IMessageBoxPresenter {
 public:
  explicit RecordingPresenter(int answer) : answer_(answer) {
    previous_ = SetMessageBoxPresenter(this);
  }
  ~RecordingPresenter() override { SetMessageBoxPresenter(previous_); }

  int ShowMessageBox(const MessageBoxRequest& request) override {
    requests.push_back(request);
    threads.push_back(std::this_thread::get_id());
    // The throw comes after the recording, so a failing call still leaves its request and thread
    // behind.
    if (fail) throw std::runtime_error("no display");
    return answer_;
  }

  std::vector<MessageBoxRequest> requests;
  std::vector<std::thread::id> threads;
  bool fail = false;

 private:
  int answer_;
  IMessageBoxPresenter* previous_ = nullptr;
};

// The placeholders fix the arguments a caller has to pass: a number and then a string for the
// first entry, one string for the second, none for the third.
const MessageTableEntry kTable[] = {
    {0x81020099, L"Value %d of %s"},
    {0x21020034, L"Attention: %s"},
    {0x61020014, L"Apply the update?"},
};

}  // namespace

// The order of the letters does not matter in quiet mode, and neither does the "!" mark: "!NY"
// still gives 6. Y wins over the rest ("ARCNOY" gives 6), O and N win over C, C over R, and R over
// A. Without a known letter the answer is 0.
TEST(MessageTableTest, QuietModeAnswersByLetterPriorityAndLogsTheAnswer) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0x20004, &clock));
  formatter.RegisterMessages(kTable, 3);
  formatter.SetInteractive(false);
  EXPECT_TRUE(formatter.IsQuiet());
  // Its answer 7 differs from what "YN" gives in quiet mode, so the last check of the test can
  // tell who answered.
  RecordingPresenter presenter(7);
  struct Case {
    const wchar_t* letters;
    int answer;
  } cases[] = {{L"YN", 6}, {L"OC", 1},  {L"RC", 2},  {L"AR", 4}, {L"", 0},
               {L"NC", 7}, {L"!NY", 6}, {L"CAR", 2}, {L"X", 0},  {L"ARCNOY", 6}};
  for (const Case& c : cases) {
    // A fresh capture for each case keeps a line logged by an earlier case from satisfying the
    // check.
    LogCapture capture;
    EXPECT_EQ(formatter.ShowMessageID(0x81020099, c.letters, 5, L"ten"), c.answer) << c.letters;
    EXPECT_TRUE(
        capture.Contains(std::wstring(L"INFO   Displayed message: \"Value 5 of ten\" Result: ") +
                         std::to_wstring(c.answer)))
        << c.letters;
  }
  EXPECT_TRUE(presenter.requests.empty());
  formatter.SetInteractive(true);
  EXPECT_EQ(formatter.ShowMessageID(0x81020099, L"YN", 1, L"x"), 7);
}

TEST(MessageTableTest, AutomaticCodesAreAnsweredWithoutABox) {
  TQRBInfoFormatter formatter;
  formatter.RegisterMessages(kTable, 3);
  Platform::Dispatcher::Instance().SetMainThread();
  RecordingPresenter presenter(7);
  // The automatic answer to "YN" is 6 and the presenter's is 7, so the value shows which way the
  // code went. Switching the automatic answer off again must bring the box back.
  formatter.SetAutoAnswer(0x61020014, true);
  EXPECT_EQ(formatter.ShowMessageID(0x61020014, L"YN"), 6);
  EXPECT_TRUE(presenter.requests.empty());
  formatter.SetAutoAnswer(0x61020014, false);
  EXPECT_EQ(formatter.ShowMessageID(0x61020014, L"YN"), 7);
  EXPECT_EQ(presenter.requests.size(), 1u);
}

// The expected kind equals the top three bits of the code: 0x81020099 >> 29 is 4, 0x21020034 >> 29
// is 1 and 0xA0FFFFFF >> 29 is 5. A code that was not registered is still shown, with a general
// text, and an empty text does not suppress the box. Letters reach the presenter unchanged, marks
// and digits included.
TEST(MessageTableTest, PresenterGetsKindTextCodeAndLetters) {
  TQRBInfoFormatter formatter;
  formatter.RegisterMessages(kTable, 3);
  Platform::Dispatcher::Instance().SetMainThread();
  RecordingPresenter presenter(1);
  struct Case {
    std::uint32_t code;
    const wchar_t* letters;
    int kind;
    const wchar_t* text;
  } cases[] = {
      {0x81020099, L"!OM", 4, L"Value 3 of x"},
      {0x21020034, L"T3O", 1, L"Attention: 3"},
      {0xA0FFFFFF, L"O", 5, L"Unknown error"},
      {0x40000001, L"YN", 2, L"Unknown error"},
      {0x41000003, L"", 2, L""},
  };
  for (const Case& c : cases) {
    // This text has a single %s, so the string must come first; in the other call the 3 stands in
    // front for %d.
    if (c.code == 0x21020034) formatter.ShowMessageID(c.code, c.letters, L"3");
    else formatter.ShowMessageID(c.code, c.letters, 3, L"x");
  }
  // Stops the test on a wrong count, since the loop below indexes both lists by case number.
  ASSERT_EQ(presenter.requests.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(presenter.requests[i].code, cases[i].code);
    EXPECT_EQ(presenter.requests[i].kind, cases[i].kind);
    EXPECT_EQ(presenter.requests[i].text, cases[i].text);
    EXPECT_EQ(presenter.requests[i].letters, cases[i].letters);
    EXPECT_EQ(presenter.threads[i], std::this_thread::get_id());
  }
}

// Without a presenter "!" marks the letter behind it as the default: "Y!N" gives 7, while unmarked
// "YN" takes the first letter and gives 6. A mark on a letter that has no answer is passed over,
// so "!T3O" gives 1 for the O and "!M!R" gives 4 for the R. A mark at the end has no effect.
TEST(MessageTableTest, WithoutPresenterTheDefaultButtonOrTheAutomaticAnswerIsTaken) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0x20004, &clock));
  // A presenter left over from an earlier test would answer in place of the default button.
  ASSERT_EQ(GetMessageBoxPresenter(), nullptr);
  struct Case {
    const wchar_t* letters;
    int answer;
  } cases[] = {{L"Y!N", 7},  {L"YN", 6}, {L"!T3O", 1}, {L"T3!C", 2},
               {L"!M!R", 4}, {L"O!", 1}, {L"", 0}};
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_EQ(formatter.ShowMessageBox(0x81020000, L"headless", c.letters), c.answer) << c.letters;
    EXPECT_TRUE(
        capture.Contains(L"Displayed message: \"headless\" Result: " + std::to_wstring(c.answer)));
  }
}

TEST(MessageTableTest, WorkerThreadsBoxIsShownOnTheMainThreadWhileTheWorkerWaits) {
  TQRBInfoFormatter formatter;
  formatter.RegisterMessages(kTable, 3);
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  dispatcher.SetMainThread();
  RecordingPresenter presenter(6);
  std::atomic<bool> done{false};
  std::atomic<int> answer{-1};
  std::thread worker([&] {
    // Blocks the worker until the main thread has shown the box, which happens while the loop
    // below processes the dispatcher's work.
    answer = formatter.ShowMessageID(0x61020014, L"YN");
    done = true;
  });
  // The time limit ends the loop even if the worker has not reported back.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline)
    dispatcher.WaitAndProcess(std::chrono::milliseconds(10));
  worker.join();
  EXPECT_EQ(answer, 6);
  ASSERT_EQ(presenter.threads.size(), 1u);
  EXPECT_EQ(presenter.threads[0], std::this_thread::get_id());
}

TEST(MessageTableTest, FailingPresenterAnswersZeroAndReportsToTheDebugOutput) {
  TQRBInfoFormatter formatter;
  Platform::Dispatcher::Instance().SetMainThread();
  RecordingPresenter presenter(1);
  presenter.fail = true;
  LogCapture capture;
  // The exception must not leave ShowMessageBox. The presenter's own answer would be 1, so the 0
  // can only stand for the failure.
  EXPECT_EQ(formatter.ShowMessageBox(0xA1000001, L"boom", L"O"), 0);
  EXPECT_TRUE(capture.Contains(L"A1000006: Could not create the message form."));
}

// A null text and an empty text count as equal, so the second table raises no box. A differing
// text is reported, yet registration still succeeds and the new text replaces the old. The box
// shows the code without its leading zero, GetMessageText with all eight digits.
TEST(MessageTableTest, DuplicateCodesAreReportedOnlyWhenTheirTextDiffers) {
  TQRBInfoFormatter formatter;
  Platform::Dispatcher::Instance().SetMainThread();
  const MessageTableEntry first[] = {{0x01020001, L"a"}, {0x01020002, nullptr}};
  const MessageTableEntry same[] = {{0x01020001, L"a"}, {0x01020002, L""}};
  const MessageTableEntry changed[] = {{0x01020001, L"b"}};
  RecordingPresenter presenter(1);
  EXPECT_TRUE(formatter.RegisterMessages(first, 2));
  EXPECT_TRUE(formatter.RegisterMessages(same, 2));
  EXPECT_TRUE(presenter.requests.empty());
  EXPECT_TRUE(formatter.RegisterMessages(changed, 1));
  ASSERT_EQ(presenter.requests.size(), 1u);
  EXPECT_EQ(presenter.requests[0].code, 0xA1000007u);
  EXPECT_EQ(presenter.requests[0].text,
            L"Duplicate message 1020001:\n\nold text: a\n\nnew text: b");
  EXPECT_EQ(formatter.GetMessageText(0x01020001), L"01020001: b");
}

TEST(MessageTableTest, EmptyTableIsRefusedWithItsOwnBox) {
  TQRBInfoFormatter formatter;
  Platform::Dispatcher::Instance().SetMainThread();
  RecordingPresenter presenter(1);
  // A null table with a count and a real table with count 0 are refused alike, each with a box of
  // its own.
  EXPECT_FALSE(formatter.RegisterMessages(nullptr, 3));
  EXPECT_FALSE(formatter.RegisterMessages(kTable, 0));
  ASSERT_EQ(presenter.requests.size(), 2u);
  EXPECT_EQ(presenter.requests[0].code, 0xA1000005u);
  EXPECT_EQ(presenter.requests[0].text, L"An empty message list was assigned.");
  EXPECT_EQ(presenter.requests[0].kind, 5);
}

// No table is registered here, so these texts come with the formatter itself. The code is put in
// front as eight hex digits, also for an unknown code.
TEST(MessageTableTest, MessageTextsCarryTheCodeInFront) {
  TQRBInfoFormatter formatter;
  struct Case {
    std::wstring got, expected;
  } cases[] = {
      {formatter.GetMessageText(0xA1000006), L"A1000006: Could not create the message form."},
      {formatter.GetMessageText(0x12345678), L"12345678: Unknown error"},
      {formatter.GetMessageText(0xA1000001, L"free text"), L"A1000001: free text"},
      {formatter.GetMessageText(0x43000002, L"Bus"), L"43000002: Bus -"},
      {formatter.GetMessageText(0x81000002, 1u, 2u, 3u, 4u),
       L"81000002: Severity: 1\nType: 2\nModule: 3\nCode: 4"},
      {formatter.GetMessageText(0xA1000009, L"Mixplan"),
       L"A1000009: An exception occurred in the application.\nPlease restart Mixplan.\nA dump file "
       L"was created in "
       L"the start folder of the application."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // The help text is long, so only its beginning and one later passage are compared; rfind with
  // position 0 matches at the very start or not at all.
  const std::wstring help = formatter.GetMessageText(0x81000004);
  EXPECT_EQ(
      help.rfind(L"81000004: Help on integrated debug message output engine\n\nUsage:\t <appname>",
                 0),
      0u);
  EXPECT_NE(help.find(L"0x01000000\t enable HWDB fitter tracing \n\nMessage level range : 0-6"),
            std::wstring::npos);
}
