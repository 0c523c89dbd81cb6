// Every GUI test needs one QApplication for the whole program run.
#include "support/QtApplicationEnvironment.h"

namespace {

const auto* const qrbMpCtrlsEnvironment = ::testing::AddGlobalTestEnvironment(
    new QrbTest::TQtApplicationEnvironment("qrbmpctrls_tests"));

}  // namespace
