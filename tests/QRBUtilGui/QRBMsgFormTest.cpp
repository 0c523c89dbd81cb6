/*
 * Drives the real message box TQRBMsgForm through Qt's event loop and checks its buttons, answers,
 * countdown, layout and clipboard text. Execute blocks until the box is closed, so RunBox queues a
 * callback beforehand that inspects the open box and ends it with a key or a click. What the
 * callback sees is stored in locals and mostly compared after the box is gone. For boxes asked for
 * by a worker thread, ModalWatcher looks for the box while the main thread keeps its event loop
 * running. ClockedForm replaces the time the countdown reads, so that most tests need not wait for
 * it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtilGui/QRBMsgForm.h"
#include "QRBUtilGui/QtDispatcherPump.h"

using namespace Qrbinfo_ns;

namespace {

// The countdown runs on a clock the test moves.
class ClockedForm : public TQRBMsgForm {
 public:
  // In milliseconds. It stands still unless a test moves it, so a countdown on this form does not
  // run out by itself.
  std::uint32_t now = 100000;

 protected:
  std::uint32_t TickCount() const override { return now; }
};

// Child widgets are found in the order of the widget tree, not of the screen. Sorting by x makes
// index 0 the leftmost button, which the click tests rely on.
std::vector<QPushButton*> Buttons(const QWidget& form) {
  auto buttons = form.findChildren<QPushButton*>();
  std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  return {buttons.begin(), buttons.end()};
}

// Gives null if the form has no label of that name. The callers use the result at once, so the
// object names in the form must stay in step with the ones here.
QLabel* Child(const QWidget& form, const char* name) {
  return form.findChild<QLabel*>(QString::fromLatin1(name));
}

// Keys go where a user's keys go: to the focused widget, else to the box.
void Press(QWidget& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The focus can be nowhere or in another window. In both cases the key goes to the box itself.
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target && form.isAncestorOf(target) ? target : &form, key, modifiers);
}

// Runs the modal box and calls drive once it is up. A box that drive leaves open is closed
// after a while with -1, so a broken form fails the test instead of hanging it.
int RunBox(TQRBMsgForm& form, int kind, const std::wstring& text, std::uint32_t code,
           const std::wstring& letters, const std::function<void(TQRBMsgForm&)>& drive) {
  bool driven = false;
  // A timer of 0 ms fires once an event loop runs, and here that is the modal loop inside Execute.
  // Both timers have the form as their context, so neither can fire after the form is destroyed.
  QTimer::singleShot(0, &form, [&] {
    drive(form);
    driven = true;
  });
  QTimer::singleShot(15000, &form, [&] { form.done(-1); });
  const int result = form.Execute(kind, text, code, letters);
  // Without this, a box that returns before drive has run would pass with whatever values the
  // test's locals started with.
  EXPECT_TRUE(driven);
  return result;
}

TEST(QRBMsgFormTest, LettersChooseButtonsAndTheDefault) {
  struct Case {
    const wchar_t* letters;
    std::vector<QString> captions;
    QString defaultCaption;  // empty: no default button
    bool centred = true;     // false: the layout counts only answer letters, so no check
  };
  // An exclamation mark makes the button of the next letter the default: "O!C" picks Cancel. A
  // letter without a caption of its own still gets a button, as X does in "YXN", while a closing M
  // or T5 adds none.
  const std::vector<Case> cases = {
      {L"", {"&OK"}, ""},
      {L"YN", {"&Yes", "&No"}, ""},
      {L"!YN", {"&Yes", "&No"}, "&Yes"},
      {L"O!C", {"&OK", "&Cancel"}, "&Cancel"},
      {L"ARC", {"&Abort", "&Retry", "&Cancel"}, ""},
      {L"YXN", {"&Yes", "", "&No"}, "", false},
      {L"OM", {"&OK"}, ""},
      {L"MOM", {"&OK", ""}, "", false},
      {L"OT5", {"&OK"}, ""},
  };
  for (const Case& c : cases) {
    ClockedForm form;
    std::vector<QString> captions;
    QString defaultCaption;
    // Starts as false, so a drive that does not get to the measurement fails the check.
    bool centred = false;
    RunBox(form, 4, L"Save the changes?", 0x81000010, c.letters, [&](TQRBMsgForm& f) {
      const auto buttons = Buttons(f);
      for (QPushButton* b : buttons) {
        captions.push_back(b->text());
        if (b->isDefault()) defaultCaption = b->text();
      }
      // The row of answer buttons sits in the middle of the box.
      const int rowLeft = buttons.front()->mapTo(&f, QPoint(0, 0)).x();
      const int rowRight = buttons.back()->mapTo(&f, QPoint(buttons.back()->width(), 0)).x();
      // Compares the middle of the row with the middle of the box: a row from 100 to 300 in a box
      // 420 wide has its middle at 200 against 210, within the 40 pixels allowed.
      centred = std::abs((rowLeft + rowRight) / 2 - f.width() / 2) <= 40;
      for (QPushButton* b : buttons) centred = centred && b->geometry().right() < f.width();
      Press(f, Qt::Key_Escape);
    });
    EXPECT_EQ(captions, c.captions) << QString::fromWCharArray(c.letters).toStdString();
    EXPECT_EQ(defaultCaption, c.defaultCaption) << QString::fromWCharArray(c.letters).toStdString();
    if (c.centred) {
      EXPECT_TRUE(centred) << QString::fromWCharArray(c.letters).toStdString();
    }
  }
}

TEST(QRBMsgFormTest, KeyboardAndClicksAnswerAsTheButtonsSay) {
  struct Case {
    const char* name;
    const wchar_t* letters;
    std::function<void(TQRBMsgForm&)> drive;
    // The numbers are those of the Win32 message box: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 6 Yes, 7
    // No.
    int answer;
  };
  auto keys = [](std::vector<Qt::Key> pressed) {
    // The keys are captured by value, because the returned function runs long after this call has
    // ended.
    return [pressed](TQRBMsgForm& f) {
      for (Qt::Key key : pressed) {
        // A key that closes the box ends the sequence. So Return followed by Escape gives 2 only
        // if Return did nothing; had it answered Yes, the result would be 6.
        if (!f.isVisible()) return;
        Press(f, key);
      }
    };
  };
  auto click = [](int index) {
    return [index](TQRBMsgForm& f) { QTest::mouseClick(Buttons(f)[index], Qt::LeftButton); };
  };
  const std::vector<Case> cases = {
      {"Enter takes the default Yes", L"!YN", keys({Qt::Key_Return}), 6},
      {"Enter on the keypad as well", L"!YN", keys({Qt::Key_Enter}), 6},
      {"Enter takes a default that is not first", L"Y!N", keys({Qt::Key_Return}), 7},
      {"without a default Enter does nothing, Esc cancels", L"YN",
       keys({Qt::Key_Return, Qt::Key_Escape}), 2},
      {"Esc cancels without a Cancel button", L"!O", keys({Qt::Key_Escape}), 2},
      {"Esc closes during the countdown", L"OT5", keys({Qt::Key_Escape}), 2},
      {"Enter waits for the countdown", L"!OT5", keys({Qt::Key_Return, Qt::Key_Escape}), 2},
      {"clicking No", L"!YN", click(1), 7},
      {"clicking Retry", L"ARC", click(1), 4},
      {"clicking Abort", L"ARC", click(0), 3},
      {"a button without caption answers 0", L"OX", click(1), 0},
  };
  for (const Case& c : cases) {
    // The clock is not moved here, so the "T5" boxes are still counting when the keys arrive.
    ClockedForm form;
    EXPECT_EQ(RunBox(form, 3, L"Replace the device?", 0x61000001, c.letters, c.drive), c.answer)
        << c.name;
  }
}

TEST(QRBMsgFormTest, CountdownHoldsTheButtonsBackUntilItRunsOut) {
  // Seconds shown after the box has been up for the given milliseconds, with "T3".
  struct Step {
    std::uint32_t elapsed;
    const char* text;  // null: the countdown is over
  };
  // T3 holds the buttons back for more than three seconds: the label starts at 4, still shows 1 at
  // 3900 ms and 0 at 4500 ms, and the button is free at 5000 ms.
  const std::vector<Step> steps = {
      {0, "Please, notice the message above! (Continue in 4 s)"},
      {500, "Please, notice the message above! (Continue in 3 s)"},
      {1500, "Please, notice the message above! (Continue in 2 s)"},
      {2500, "Please, notice the message above! (Continue in 1 s)"},
      {3900, "Please, notice the message above! (Continue in 1 s)"},
      {4500, "Please, notice the message above! (Continue in 0 s)"},
      {5000, nullptr},
  };
  ClockedForm form;
  // Taken before the box opens. The clock does not move by itself, so this is also the time the
  // countdown starts from.
  const std::uint32_t start = form.now;
  std::vector<std::string> failures;
  const int answer =
      RunBox(form, 1, L"The console is in use.", 0x21000001, L"!OT3", [&](TQRBMsgForm& f) {
        QLabel* countdown = Child(f, "Label1");
        QPushButton* ok = Buttons(f).front();
        for (const Step& s : steps) {
          form.now = start + s.elapsed;
          const bool over = s.text == nullptr;
          // Moving the clock does not tell the form anything. The wait runs the event loop, so
          // that the form can notice the new time, and allows it two real seconds.
          const bool reached = QTest::qWaitFor(
              [&] { return over ? ok->isEnabled() : countdown->text() == QLatin1String(s.text); },
              2000);
          const bool fits =
              countdown->fontMetrics().horizontalAdvance(countdown->text()) <= f.width();
          // While the countdown runs the button is disabled and the label visible; at the last
          // step both must have changed over. Failures are collected, so one wrong step does not
          // hide the later ones.
          if (!reached || ok->isEnabled() != over || countdown->isVisible() == over || !fits)
            failures.push_back(std::to_string(s.elapsed) + " ms: label \"" +
                               countdown->text().toStdString() + "\"" +
                               (ok->isEnabled() ? " enabled" : " disabled"));
        }
        // Works as the answer only because the countdown is over and OK is the default; while the
        // button is held back, Enter does nothing.
        Press(f, Qt::Key_Return);
      });
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
  EXPECT_EQ(answer, 1);
}

TEST(QRBMsgFormTest, RealCountdownEndsOnItsOwn) {
  TQRBMsgForm form;
  bool disabledAtFirst = false;
  qint64 enabledAfter = -1;
  // T0 does not mean no countdown: the button still starts disabled and comes free after about two
  // seconds.
  const int answer = RunBox(form, 4, L"Wait a moment.", 0x81000001, L"!OT0", [&](TQRBMsgForm& f) {
    QElapsedTimer clock;
    clock.start();
    QPushButton* ok = Buttons(f).front();
    disabledAtFirst = !ok->isEnabled();
    // If the button is not enabled within five seconds, the value stays -1 and the lower bound
    // below fails.
    if (QTest::qWaitFor([&] { return ok->isEnabled(); }, 5000)) enabledAfter = clock.elapsed();
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_TRUE(disabledAtFirst);
  // The stopwatch starts a little after the countdown does, and timers are not exact, so the
  // bounds are wide.
  EXPECT_GE(enabledAfter, 1500);
  EXPECT_LE(enabledAfter, 3500);
  EXPECT_EQ(answer, 1);
}

TEST(QRBMsgFormTest, KindGivesCaptionAndIcon) {
  struct Case {
    int kind;
    QString caption;
    bool icon;
  };
  // The kinds 1, 3, 4 and 5 have a caption and an icon. The others, with 2 in the gap between
  // them, show the caption "QRBMsgForm" and no icon, but the box still works.
  const std::vector<Case> cases = {
      {1, "Warning", true},     {3, "Confirmation", true}, {4, "Information", true},
      {5, "Error", true},       {0, "QRBMsgForm", false},  {2, "QRBMsgForm", false},
      {6, "QRBMsgForm", false}, {7, "QRBMsgForm", false},
  };
  for (const Case& c : cases) {
    TQRBMsgForm form;
    QString caption, hint;
    bool icon = false;
    RunBox(form, c.kind, L"Text", 0xA1000006, L"O", [&](TQRBMsgForm& f) {
      caption = f.windowTitle();
      QLabel* image = Child(f, "Image");
      icon = !image->pixmap().isNull();
      hint = image->toolTip();
      Press(f, Qt::Key_Escape);
    });
    EXPECT_EQ(caption, c.caption) << c.kind;
    EXPECT_EQ(icon, c.icon) << c.kind;
    // The tool tip carries the message code in hexadecimal, also for kinds that show no icon.
    EXPECT_EQ(hint, "A1000006") << c.kind;
  }
}

TEST(QRBMsgFormTest, CodeHintHasEightHexDigits) {
  TQRBMsgForm form;
  QString hint;
  RunBox(form, 0, L"Text", 42, L"", [&](TQRBMsgForm& f) {
    hint = Child(f, "Image")->toolTip();
    Press(f, Qt::Key_Escape);
  });
  // 42 is 2A in hexadecimal, filled with zeros on the left to eight digits.
  EXPECT_EQ(hint, "0000002A");
}

TEST(QRBMsgFormTest, LongTextIsWrappedAtSpacesAndTheBoxHoldsIt) {
  const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
  std::wstring text;
  // Exactly one space between the words, so that joining the wrapped lines with spaces must give
  // the text back unchanged.
  for (int i = 0; i < 60; ++i) text += L"channel" + std::to_wstring(i) + L" ";
  text += L"end";

  TQRBMsgForm form;
  QStringList lines;
  int widest = 0;
  bool fits = false;
  RunBox(form, 5, text, 0xA1000001, L"O", [&](TQRBMsgForm& f) {
    QLabel* label = Child(f, "Label");
    lines = label->text().split('\n');
    for (const QString& line : lines)
      widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    // The label has to lie inside the box and be as wide as its longest line, otherwise text would
    // be cut off.
    fits = f.rect().contains(label->geometry()) && label->width() >= widest;
    Press(f, Qt::Key_Escape);
  });
  EXPECT_GT(lines.size(), 2);
  EXPECT_LE(widest, halfScreen - 68);
  EXPECT_EQ(lines.join(' ').toStdWString(), text);  // only spaces became line breaks
  EXPECT_TRUE(fits);
}

TEST(QRBMsgFormTest, WordWiderThanTheScreenStaysWhole) {
  TQRBMsgForm form;
  // The word is measured with the form's font, before the box is shown, and grown until it is at
  // least 5000 pixels wide.
  const QFontMetrics metrics(form.font());
  std::wstring word;
  while (metrics.horizontalAdvance(QString::fromStdWString(word)) < 5000) word += L"W";
  const std::wstring text = L"Short " + word + L" tail";
  QString shown;
  const int answer = RunBox(form, 5, text, 0xA1000001, L"!O", [&](TQRBMsgForm& f) {
    shown = Child(f, "Label")->text();
    Press(f, Qt::Key_Return);
  });
  EXPECT_EQ(answer, 1);
  // The word must fill a line alone: not broken in the middle, and with "Short" and "tail" moved
  // to lines of their own.
  EXPECT_TRUE(shown.split('\n').contains(QString::fromStdWString(word)));
}

TEST(QRBMsgFormTest, MoreInformationLineSitsUnderTheTextAndGrowsTheBox) {
  // Height of a box with the same text but without M, to compare the second box with.
  int plainHeight = 0;
  {
    TQRBMsgForm form;
    RunBox(form, 4, L"Text", 1, L"O", [&](TQRBMsgForm& f) {
      plainHeight = f.height();
      EXPECT_FALSE(Child(f, "IDLabel")->isVisible());
      Press(f, Qt::Key_Escape);
    });
  }
  TQRBMsgForm form;
  RunBox(form, 4, L"Text", 1, L"OM", [&](TQRBMsgForm& f) {
    QLabel* label = Child(f, "Label");
    QLabel* more = Child(f, "IDLabel");
    EXPECT_TRUE(more->isVisible());
    // The leading line break leaves an empty line between the message and this one, although the
    // label itself starts right below the text.
    EXPECT_EQ(more->text(), "\nClick here to learn more about this message");
    EXPECT_EQ(more->x(), label->x());
    EXPECT_EQ(more->y(), label->y() + label->height());
    EXPECT_TRUE(f.rect().contains(more->geometry()));
    EXPECT_GT(f.height(), plainHeight);
    Press(f, Qt::Key_Escape);
  });
}

TEST(QRBMsgFormTest, CtrlCCopiesTheMessage) {
  // Emptied first, so that text left from before cannot make the test pass.
  QGuiApplication::clipboard()->clear();
  TQRBMsgForm form;
  RunBox(form, 4, L"Copy me", 1, L"O", [&](TQRBMsgForm& f) {
    Press(f, Qt::Key_C, Qt::ControlModifier);
    Press(f, Qt::Key_Escape);
  });
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Copy me");
}

// Records whether the monitor was told to step aside.
class SuspendRecorder : public IOPMProgressMonitor {
 public:
  // One list for both calls, so that their order is checked as well as their number.
  std::vector<std::string> calls;
  void StartTask(const std::wstring&, std::int32_t) override {}
  void SetMax(std::int32_t) override {}
  void SetPosition(std::int32_t) override {}
  void SetTaskText(const std::wstring&) override {}
  void SetInfoText(const std::wstring&) override {}
  void EndTask(bool) override {}
  void Hide() override {}
  void Show() override {}
  void SetCancelCallback(TOPMCancelCallback) override {}
  void SetTaskTextPos(const std::wstring&, std::int32_t) override {}
  void AddInfo(const std::wstring&) override {}
  void AddWarning(const std::wstring&) override {}
  void AddError(const std::wstring&) override {}
  void Suspend() override { calls.push_back("Suspend"); }
  void Resume() override { calls.push_back("Resume"); }
};

TEST(QRBMsgFormTest, ProgressMonitorStepsAsideWhileTheBoxIsUp) {
  Platform::Dispatcher::Instance().SetMainThread();
  SuspendRecorder monitor;
  OPM_SetMonitor(&monitor);
  OPM_Show();
  std::vector<std::string> whileUp;
  TQRBMsgForm form;
  RunBox(form, 4, L"Text", 1, L"O", [&](TQRBMsgForm& f) {
    // A copy taken while the box is open. The full list, read after the box has closed, must have
    // gained the Resume.
    whileUp = monitor.calls;
    Press(f, Qt::Key_Escape);
  });
  // The monitor is a local object, so it is taken out before the test ends and destroys it.
  OPM_SetMonitor(nullptr);
  EXPECT_EQ(whileUp, std::vector<std::string>{"Suspend"});
  EXPECT_EQ(monitor.calls, (std::vector<std::string>{"Suspend", "Resume"}));
}

// Watches for the modal box from inside whatever event loop runs, since a box shown for
// another thread opens its own nested loop on the main thread.
class ModalWatcher {
 public:
  explicit ModalWatcher(std::function<void(QWidget&)> onBox) : onBox_(std::move(onBox)) {
    timer_.setInterval(20);
    // The handler uses this object. The connection ends with timer_, a member, so it cannot be
    // called after the watcher is gone.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* box = QApplication::activeModalWidget();
      // A box can be the active modal widget before it is on screen; then the next tick, 20 ms
      // later, tries again.
      if (!box || !box->isVisible()) return;
      // Stopped before the callback, which sends input to the box and may let events run; another
      // tick would then answer the box twice.
      timer_.stop();
      seen = true;
      onBox_(*box);
    });
    timer_.start();
  }
  bool seen = false;

 private:
  std::function<void(QWidget&)> onBox_;
  QTimer timer_;
};

TEST(QRBMsgFormTest, BoxOfAWorkerThreadIsShownAndAnsweredOnTheMainThread) {
  Qrbutil_ns::QtDispatcherPump pump;
  MessageFormPresenter presenter;
  // Creating the presenter is enough to register it. InfoFormatter reaches it by this route
  // further down.
  ASSERT_EQ(GetMessageBoxPresenter(), &presenter);

  // No answer of a box used here is negative, so -1 can mean that the worker is still waiting.
  std::atomic<int> answer{-1};
  bool onMainThread = false, workerWaiting = false;
  QString caption, text;
  ModalWatcher watcher([&](QWidget& box) {
    onMainThread =
        box.thread() == QThread::currentThread() && QThread::currentThread() == qApp->thread();
    caption = box.windowTitle();
    text = Child(box, "Label")->text();
    // Still -1 while the box is open: the worker's call must not return before the user has
    // answered.
    workerWaiting = answer.load() == -1;
    Press(box, Qt::Key_Return);
  });
  std::thread worker(
      [&] { answer = InfoFormatter().ShowMessageBox(0x61000002, L"Overwrite the file?", L"!YN"); });
  // The main thread has to run its event loop here, because the box opens and is answered inside
  // it. A plain join would leave both threads waiting for each other.
  const bool answered = QTest::qWaitFor([&] { return answer.load() != -1; }, 10000);
  if (!answered) {
    // Closes a box that nobody answered. The worker's call can then return, and the join below
    // does not hang.
    if (QWidget* box = QApplication::activeModalWidget()) qobject_cast<QDialog*>(box)->done(0);
  }
  worker.join();
  EXPECT_TRUE(watcher.seen);
  EXPECT_TRUE(onMainThread);
  EXPECT_TRUE(workerWaiting);
  // The worker passed a code and no kind, so the caption shows that the kind was worked out from
  // the code.
  EXPECT_EQ(caption, "Confirmation");
  EXPECT_EQ(text, "Overwrite the file?");
  EXPECT_EQ(answer.load(), 6);
}

TEST(QRBMsgFormTest, PresenterCalledOffTheMainThreadWaitsForTheAnswer) {
  Qrbutil_ns::QtDispatcherPump pump;
  MessageFormPresenter presenter;
  std::atomic<int> answer{-1};
  // Neither button is a default, so the box is answered with a click. The leftmost button for "RC"
  // is Retry, which gives 4.
  ModalWatcher watcher([&](QWidget& box) { QTest::mouseClick(Buttons(box)[0], Qt::LeftButton); });
  std::thread worker([&] {
    // Calls the presenter directly, without InfoFormatter: kind, text, code and letters are given
    // in that order, and the presenter itself must move the box to the main thread.
    answer = presenter.ShowMessageBox({5, L"Disk full.", 0xA1000003, L"RC"});
  });
  const bool answered = QTest::qWaitFor([&] { return answer.load() != -1; }, 10000);
  if (!answered) {
    if (QWidget* box = QApplication::activeModalWidget()) qobject_cast<QDialog*>(box)->done(0);
  }
  worker.join();
  EXPECT_EQ(answer.load(), 4);
}

// Writes pictures of typical boxes into the test's working folder for a look.
TEST(QRBMsgFormTest, SnapshotsForALook) {
  struct Case {
    const char* file;
    int kind;
    std::wstring text;
    const wchar_t* letters;
  };
  const std::vector<Case> cases = {
      {"msgform-confirm.png", 3, L"The project has been changed.\nSave the changes before closing?",
       L"!YNC"},
      {"msgform-error-more.png", 5,
       L"The device configuration could not be written because the connection to the device was "
       L"lost "
       L"while the blocks were sent. Check the network cable and the device, then load the "
       L"configuration again.",
       L"O!RM"},
      {"msgform-countdown.png", 1, L"The console will be restarted.", L"!OCT5"},
  };
  for (const Case& c : cases) {
    // With the clock standing still, the countdown picture shows the same number in each run.
    ClockedForm form;
    bool saved = false;
    RunBox(form, c.kind, c.text, 0xA1000042, c.letters, [&](TQRBMsgForm& f) {
      // Saved before Escape, while the box is still laid out and visible. The name is relative, so
      // the working folder must be writable or the test fails.
      saved = f.grab().save(QString::fromLatin1(c.file));
      Press(f, Qt::Key_Escape);
    });
    EXPECT_TRUE(saved) << c.file;
  }
}

}  // namespace
