// Every GUI test needs one QApplication for the whole program run.
#include "support/QtApplicationEnvironment.h"

namespace {

const auto* const qrbLogicFrameEnvironment = ::testing::AddGlobalTestEnvironment(
    new QrbTest::TQtApplicationEnvironment("qrblogicframe_tests"));

}  // namespace
