// The analysis pass counts what a writer would write, from zero on every run.
#include <gtest/gtest.h>

#include "Platform/Streams.h"
#include "QRBData/AnalyseFilter.h"
#include "QRBData/BOVector.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/VarString2.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

namespace {

// A tree with known counts: eight values in one block, then four named children, one for each way
// a child can be counted: filled, empty but walked, empty and skipped, and null.
struct AnaNode : TBlockObject {
  AnaNode(IBlockObject* parent, std::uint32_t id)
      : TBlockObject(parent, id, false, 0),
        filled(this, 2, L"Node", 0),
        empty(this, 3, L"Node", 0),
        text(L"Chan", 32, 0) {}
  // Empties both vectors while the node, which is their parent, is still whole, rather than
  // leaving it to the member destructors.
  ~AnaNode() override {
    filled.Clear();
    empty.Clear();
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::AnaNode"; }
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* f = filter;
    // The values go through f between BeginIO and EndIO; the children go through the filter that
    // was passed in, after that block is closed.
    BeginIO(f, L"Values", 1, 0, -1, false);
    f->DoIOUInt8(L"A", &u8);
    f->DoIOBool(L"B", &flag);
    f->DoIOInt16(L"C", &i16);
    f->DoIOUInt32(L"D", &u32);
    f->DoIOInt64(L"E", &i64);
    f->DoIODouble(L"F", &d);
    f->DoIOStream(L"G", &stream);
    f->DoIOValue(L"H", &text, nullptr);
    EndIO(f);
    IBlockObject* p = &filled;
    filter->DoIONamedBO(L"&Filled", &p, 0);
    p = &empty;
    filter->DoIONamedBO(L"&Walked", &p, 0);
    p = &empty;
    // The same empty vector as in the call before. The last argument, 7 in place of 0, is what
    // makes the pass count it as skipped.
    filter->DoIONamedBO(L"&Skipped", &p, 7);
    p = nullptr;
    filter->DoIONamedBO(L"&Missing", &p, 0);
  }
  std::uint8_t u8 = 1;
  bool flag = true;
  std::int16_t i16 = 2;
  std::uint32_t u32 = 3;
  std::int64_t i64 = 4;
  double d = 5;
  Platform::MemoryStream stream{std::vector<std::uint8_t>(10, 0)};
  TBOVector<QrbTest::TTestNode> filled;
  TBOVector<QrbTest::TTestNode> empty;
  TBVarString2 text;
};

}  // namespace

TEST(AnalyseFilter, CountsATreeTheSameOnEveryRun) {
  QrbTest::TFrameworkScope framework;
  AnaNode root(nullptr, 1);
  root.filled.InsertNew(-1);
  TAnalyseFilter pass(BF_DIR_WRITE);
  EXPECT_EQ(pass.GetFilterName(), L"TAnalyseFilter");
  EXPECT_EQ(pass.GetFilterType(), 8);
  EXPECT_TRUE(pass.GetFlags() & BF_MODE_ANALYSE);
  // what the one node inside the filled container streams itself
  TResultAnaFilter leaf;
  {
    QrbTest::TTestNode alone(nullptr, 9);
    TAnalyseFilter single(BF_DIR_WRITE);
    // Measures a lone TTestNode first, so that the expectations below can add its counts instead
    // of repeating what that class streams.
    single.Write(L"Node", &alone);
    single.GetAnaResult(leaf);
  }
  // Both runs use the same filter object. Counts carried over from the first run would show up
  // doubled in the second.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(pass.Write(L"Project", &root), 0);
    TResultAnaFilter r;
    pass.GetAnaResult(r);
    // The 2 are the byte and the bool, which share a counter. The other widths have one value
    // each, and the stream adds its 10 bytes.
    EXPECT_EQ(r.values8, 2u + leaf.values8);
    EXPECT_EQ(r.values16, 1u + leaf.values16);
    EXPECT_EQ(r.values32, 1u + leaf.values32);
    EXPECT_EQ(r.values64, 1u + leaf.values64);
    EXPECT_EQ(r.doubles, 1u + leaf.doubles);
    EXPECT_EQ(r.streams, 1u + leaf.streams);
    EXPECT_EQ(r.streamBytes, 10u + leaf.streamBytes);
    EXPECT_EQ(r.otherValues, 1u + leaf.otherValues) << "a variable string counts as a simple value";
    EXPECT_EQ(r.fixedByteSizes, leaf.fixedByteSizes - 1u);
    EXPECT_EQ(r.nullChildren, 1u);
    EXPECT_EQ(r.filledContainers, 1u);
    EXPECT_EQ(r.emptyContainersWalked, 1u);
    EXPECT_EQ(r.emptyContainersSkipped, 1u);
    EXPECT_EQ(r.objects, 1u) << "the one node inside the filled container";
    EXPECT_EQ(r.GetProgressTotal(), 3u);
    // A lower bound, so the exact number of sub-blocks is left open here.
    EXPECT_GE(r.subBlocks, 1u);
  }
}

TEST(AnalyseFilter, NullRootAndOtherDirectionCountNothing) {
  TAnalyseFilter pass(BF_DIR_WRITE);
  EXPECT_EQ(pass.Write(L"Project", nullptr), 0);
  TResultAnaFilter r;
  pass.GetAnaResult(r);
  EXPECT_EQ(r.GetProgressTotal(), 0u);
  // The counters are unsigned, so adding them up and comparing with 0 checks them together.
  EXPECT_EQ(r.values8 + r.subBlocks + r.nullChildren, 0u);

  QrbTest::TFrameworkScope framework;
  AnaNode root(nullptr, 1);
  // Given 1 as its direction in place of BF_DIR_WRITE, the filter leaves the counters at zero
  // although the tree has content.
  TAnalyseFilter reader(1);
  reader.Write(L"Project", &root);
  reader.GetAnaResult(r);
  EXPECT_EQ(r.values8 + r.values32 + r.otherValues + r.nullChildren + r.objects, 0u);
}
