// Every GUI test needs one QApplication for the whole program run.
#include "support/QtApplicationEnvironment.h"

namespace {

const auto* const qrbVisualizersEnvironment = ::testing::AddGlobalTestEnvironment(
    new QrbTest::TQtApplicationEnvironment("qrbvisualizers_tests"));

}  // namespace
