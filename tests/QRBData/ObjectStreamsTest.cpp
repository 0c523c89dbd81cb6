#include <gtest/gtest.h>

#include <set>

#include "Platform/Streams.h"
#include "QRBData/BlockObject.h"
#include "UIDTestTree.h"


using Test_ns::TUIDTestRoot;

namespace {

void Fill(TUIDTestRoot& root) {
  root.value = 77;
  root.Add(1, 100)->wordValue = 5;
  root.Add(2, 200);
}

TEST(ObjectStreams, CopyComparesEqualUntilOneValueChanges) {
  Test_ns::TFrameworkScope framework;
  TUIDTestRoot source(1), copy(1);
  Fill(source);
  copy.CopyFrom(&source);
  ASSERT_EQ(copy.nodes.Size(), 2u);
  EXPECT_EQ(copy.nodes.GetByID(2)->dwordValue, 200u);
  EXPECT_TRUE(copy.IsEqualTo(&source));
  copy.nodes.GetByID(1)->dwordValue = 101;
  EXPECT_FALSE(copy.IsEqualTo(&source));
  EXPECT_EQ(source.GetOptions() & Bo_ns::BO_OPT_COPY_IN_PROGRESS, 0);
}

TEST(ObjectStreams, CopyFromNothingChangesNothing) {
  Test_ns::TFrameworkScope framework;
  TUIDTestRoot target(1);
  Fill(target);
  target.CopyFrom(nullptr);
  EXPECT_EQ(target.nodes.Size(), 2u);
  EXPECT_EQ(target.value, 77u);
}

TEST(ObjectStreams, RoundTripInEachBinaryFormat) {
  Test_ns::TFrameworkScope framework;
  for (std::uint8_t format : {0, 1, 2}) {
    TUIDTestRoot source(1), read(1);
    Fill(source);
    source.SetBinaryFormat(format);
    read.SetBinaryFormat(format);
    Platform::MemoryStream stream;
    ASSERT_TRUE(source.ToBinaryStream(&stream, false, nullptr)) << int(format);
    stream.Seek(0, Platform::SeekOrigin::Begin);
    ASSERT_TRUE(read.FromBinaryStream(&stream, false, nullptr, 0)) << int(format);
    EXPECT_EQ(read.value, 77u) << int(format);
    ASSERT_EQ(read.nodes.Size(), 2u) << int(format);
    EXPECT_EQ(read.nodes.GetByID(1)->wordValue, 5u) << int(format);
    EXPECT_TRUE(read.IsEqualTo(&source)) << int(format);
  }
}

TEST(ObjectStreams, UnknownBinaryFormatReadsNothing) {
  Test_ns::TFrameworkScope framework;
  TUIDTestRoot root(1);
  root.SetBinaryFormat(7);
  Platform::MemoryStream stream(std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_FALSE(root.FromBinaryStream(&stream, false, nullptr, 0));
  EXPECT_EQ(stream.Position(), 0);
}

TEST(ObjectStreams, ValidateChildIDsReportsDuplicatesOtherThanZero) {
  Test_ns::TFrameworkScope framework;
  struct Case {
    std::vector<std::uint32_t> ids;
    bool valid;
  };
  const Case cases[] = {{{1, 2, 2}, false}, {{0, 0, 1}, true}, {{1, 2, 3}, true}};
  for (const Case& c : cases) {
    Test_ns::TTestNode parent(nullptr, 1);
    for (std::uint32_t id : c.ids) parent.AddOwned(id);
    EXPECT_EQ(parent.ValidateChildIDs(), c.valid);
  }
}

TEST(ObjectStreams, IDSetText) {
  EXPECT_EQ(Bo_ns::IDSetToText({3, 1}), L"[1-3-]");
  EXPECT_EQ(Bo_ns::IDSetToText({}), L"[]");
}

}  // namespace
