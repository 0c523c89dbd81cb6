// The program-case harness itself: what an action does wrong must reach the case's result.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "QRBUtil/MessageBoxPresenter.h"

namespace {

int RunProgramWhoseActionThrows() {
  return QrbTest::RunProgram({}, [](Mixplan::TMPMainForm&) {
    throw std::out_of_range("map::at");
  });
}

}  // namespace

TEST(MixplanHarness, AnExceptionOutOfTheActionFailsTheCaseAndTheProgramStillEnds) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  EXPECT_NONFATAL_FAILURE(RunProgramWhoseActionThrows(), "threw: map::at");
}
