// Every GUI test needs one QApplication for the whole program run.
#include "support/QtApplicationEnvironment.h"

namespace {

const auto* const qrbSourceFramesEnvironment = ::testing::AddGlobalTestEnvironment(
    new QrbTest::TQtApplicationEnvironment("qrbsourceframes_tests"));

}  // namespace
