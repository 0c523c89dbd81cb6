/*
 * Checks which cursor the screen shows while TWaitCursor and TBusyCursor objects come and go in
 * nested scopes. Both act on the one cursor object behind ScreenCursor(), which SetScreenCursor
 * exchanges, and the tests look at it between the construction and the destruction of the guards.
 * The first test runs a table of scenarios on the built-in cursor. The others install a recording
 * cursor or post work to the dispatcher, to see when the event loop is run. As the cursor is
 * shared by the whole process, the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBUtil/ScreenCursor.h"
#include "QRBUtil/WaitCursor.h"

using namespace Qrbutil_ns;

namespace {

constexpr std::int32_t crHandPoint = -21;  // any cursor that is neither default nor app-start

// The cursor a screen shows at each step of a scenario.
struct CursorCase {
  const char* name;
  std::int32_t start;
  // Runs the scenario and records the cursor at every point of interest.
  std::function<void(std::vector<std::int32_t>&)> run;
  // The cursors expected from run, in the order it notes them.
  std::vector<std::int32_t> seen;
};

void Note(std::vector<std::int32_t>& seen) { seen.push_back(ScreenCursor().GetCursor()); }

class WaitCursorTest : public ::testing::Test {
 protected:
  // The tests post to the dispatcher and expect the work to run on this thread, so it is declared
  // the main thread first.
  void SetUp() override {
    Platform::Dispatcher::Instance().SetMainThread();
    SetScreenCursor(nullptr);
    ScreenCursor().SetCursor(crDefault);
  }
  void TearDown() override {
    // A test may end with its own cursor object still installed. That object was a local and is
    // gone by now, so it is taken out before the cursor is set.
    SetScreenCursor(nullptr);
    ScreenCursor().SetCursor(crDefault);
  }
};

TEST_F(WaitCursorTest, ScopedCursorsFollowTheNestingRules) {
  const std::vector<CursorCase> cases = {
      {"wait from default",
       crDefault,
       [](auto& seen) {
         {
           TWaitCursor wait;
           Note(seen);
         }
         Note(seen);
       },
       {crHourGlass, crDefault}},
      {"wait replaces app-start and ends on default",
       crAppStart,
       [](auto& seen) {
         {
           TWaitCursor wait;
           Note(seen);
         }
         Note(seen);
       },
       {crHourGlass, crDefault}},
      {"wait leaves a custom cursor alone",
       crHandPoint,
       [](auto& seen) {
         {
           TWaitCursor wait;
           Note(seen);
         }
         Note(seen);
       },
       {crHandPoint, crHandPoint}},
      {"nested waits leave the cursor to the outermost",
       crDefault,
       [](auto& seen) {
         {
           TWaitCursor outer;
           {
             TWaitCursor inner;
             Note(seen);
           }
           Note(seen);
         }
         Note(seen);
       },
       {crHourGlass, crHourGlass, crDefault}},
      {"wait inside busy: the busy end changes nothing",
       crDefault,
       [](auto& seen) {
         {
           TBusyCursor busy;
           Note(seen);
           {
             // The wait takes over from app-start, and its end sets the default cursor, not
             // app-start again. The busy guard then no longer finds the cursor it had set and
             // leaves things as they are.
             TWaitCursor wait;
             Note(seen);
           }
           Note(seen);
         }
         Note(seen);
       },
       {crAppStart, crHourGlass, crDefault, crDefault}},
      {"busy inside wait leaves the hourglass",
       crDefault,
       [](auto& seen) {
         {
           TWaitCursor wait;
           {
             // The hourglass is not the default cursor, so the busy guard changes nothing, neither
             // here nor at its end.
             TBusyCursor busy;
             Note(seen);
           }
           Note(seen);
         }
         Note(seen);
       },
       {crHourGlass, crHourGlass, crDefault}},
      {"busy only replaces the default cursor",
       crHandPoint,
       [](auto& seen) {
         {
           TBusyCursor busy;
           Note(seen);
         }
         Note(seen);
       },
       {crHandPoint, crHandPoint}},
      {"nested busy cursors leave the cursor to the outermost",
       crDefault,
       [](auto& seen) {
         {
           TBusyCursor outer;
           {
             TBusyCursor inner;
             Note(seen);
           }
           Note(seen);
         }
         Note(seen);
       },
       {crAppStart, crAppStart, crDefault}},
      {"a cursor set meanwhile by other code survives the end",
       crDefault,
       [](auto& seen) {
         {
           TWaitCursor wait;
           // The guard's end resets the cursor only while the hourglass is still in force, so this
           // choice stays.
           ScreenCursor().SetCursor(crHandPoint);
         }
         Note(seen);
       },
       {crHandPoint}},
      {"a wait that changed nothing still counts for nesting",
       crHandPoint,
       [](auto& seen) {
         {
           TWaitCursor outer;  // custom cursor in force: no change
           ScreenCursor().SetCursor(crDefault);
           {
             // The inner wait finds the default cursor and sets the hourglass. Its end leaves it
             // there, because the outer guard still counts, and the outer end then goes back to
             // the default although the outer guard had set nothing itself.
             TWaitCursor inner;
             Note(seen);
           }
           Note(seen);  // inner was not the outermost
         }
         Note(seen);
       },
       {crHourGlass, crHourGlass, crDefault}},
  };
  for (const CursorCase& c : cases) {
    ScreenCursor().SetCursor(c.start);
    std::vector<std::int32_t> seen;
    c.run(seen);
    EXPECT_EQ(seen, c.seen) << c.name;
  }
}

// Stands for the GUI's cursor: records changes and event-loop runs.
class FakeScreenCursor : public IScreenCursor {
 public:
  std::int32_t GetCursor() const override { return cursor; }
  void SetCursor(std::int32_t c) override {
    cursor = c;
    // Setting the same cursor twice is recorded twice, so a needless change would show in the
    // comparison.
    changes.push_back(c);
  }
  void ProcessMessages() override {
    // Counted before the throw, so that failing runs are included.
    ++processed;
    if (throwOnProcess) throw std::runtime_error("handler failed");
  }

  std::int32_t cursor = crDefault;
  std::vector<std::int32_t> changes;
  int processed = 0;
  bool throwOnProcess = false;
};

TEST_F(WaitCursorTest, InstalledCursorReceivesTheChangesAndRunsTheEventLoopOnRequest) {
  FakeScreenCursor gui;
  // The call returns the cursor installed before; SetUp left none, hence null.
  EXPECT_EQ(SetScreenCursor(&gui), nullptr);
  { TWaitCursor quiet; }
  EXPECT_EQ(gui.processed, 0);
  { TBusyCursor busy(true); }
  EXPECT_EQ(gui.processed, 2);  // after the change and after the restore
  { TWaitCursor wait(true); }
  EXPECT_EQ(gui.processed, 4);
  // Two entries for each of the three scopes, one from the start and one from the end.
  EXPECT_EQ(gui.changes, (std::vector<std::int32_t>{crHourGlass, crDefault, crAppStart, crDefault,
                                                    crHourGlass, crDefault}));

  // No change, no event-loop run.
  gui.cursor = crHandPoint;
  { TWaitCursor wait(true); }
  EXPECT_EQ(gui.processed, 4);
  // Takes the local object out again before it is destroyed.
  EXPECT_EQ(SetScreenCursor(nullptr), &gui);
}

TEST_F(WaitCursorTest, FailingEventLoopIsSwallowedAndTheCursorKept) {
  FakeScreenCursor gui;
  gui.throwOnProcess = true;
  SetScreenCursor(&gui);
  // Stays empty if the guard's constructor throws and the body is not reached, which no cursor
  // value could show.
  std::optional<std::int32_t> inside;
  EXPECT_NO_THROW({
    TWaitCursor wait(true);
    inside = gui.cursor;
  });
  EXPECT_EQ(inside, crHourGlass);
  EXPECT_EQ(gui.cursor, crDefault);
  // The run at the end of the scope throws too. It happens in a destructor, where an escaping
  // exception would end the program instead of failing the test.
  EXPECT_EQ(gui.processed, 2);
}

TEST_F(WaitCursorTest, HeadlessCursorRunsPendingMainThreadWork) {
  int ran = 0;
  Platform::Dispatcher::Instance().Post([&] { ++ran; });
  {
    TWaitCursor wait(true);
    // With no cursor installed, the built-in one serves the dispatcher's queue, so the posted work
    // has run before the scope ends.
    EXPECT_EQ(ran, 1);
  }
  Platform::Dispatcher::Instance().Post([&] { ++ran; });
  { TWaitCursor wait(false); }
  EXPECT_EQ(ran, 1);
  // The work left in the queue refers to the local counter, so it has to run before the test
  // returns.
  Platform::Dispatcher::Instance().ProcessPending();
}

}  // namespace
