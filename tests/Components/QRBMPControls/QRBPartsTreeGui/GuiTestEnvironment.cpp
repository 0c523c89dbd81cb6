// Every GUI test needs one QApplication for the whole program run.
#include "support/QtApplicationEnvironment.h"

namespace {

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QrbTest::TQtApplicationEnvironment("qrbpartstreegui_tests"));

}  // namespace
