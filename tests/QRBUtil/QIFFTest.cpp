#include <gtest/gtest.h>

#include "QRBUtil/QIFF.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace {

// The child reads no settings of the machine it runs on.
std::vector<std::string> Isolated(const QrbTest::ScratchFolder& scratch) {
  return {"QRB_CONFIG_DIR=" + scratch.Path().string(),
          "QRB_MACHINE_CONFIG_DIR=" + scratch.Path().string()};
}

// The probe links the utility library but calls nothing of it: the entry points must still be
// in its dynamic symbol table, and a line logged through them passes the protocol's filter.
TEST(QIFFExport, AProgramThatNeverCallsTheEntryPointsStillExportsThem) {
  QrbTest::ScratchFolder scratch;
  QrbTest::ChildResult run = QrbTest::RunChild(QRB_HELPER_PROTOCOL_PROBE, {"-debug:0x104"},
                                               scratch.Path(), Isolated(scratch));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("filter=0x00000104"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("INFO   probe: a line through the export"), std::string::npos) << run.err;
}

TEST(QIFFExport, TheFilterHoldsBackWhatTheMaskDoesNotLetThrough) {
  QrbTest::ScratchFolder scratch;
  QrbTest::ChildResult run = QrbTest::RunChild(QRB_HELPER_PROTOCOL_PROBE, {"-debug:0x103"},
                                               scratch.Path(), Isolated(scratch));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("filter=0x00000103"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("a line through the export"), std::string::npos) << run.err;
}

}  // namespace
