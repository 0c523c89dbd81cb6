// Texts are painted through the font database, which needs one QApplication for the run.
#include "support/QtApplicationEnvironment.h"

namespace {

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QrbTest::TQtApplicationEnvironment("qrbtft_tests"));

}  // namespace
