/*
 * Checks how StreamProperties carries a manager's described properties through a block filter,
 * using a recording filter in place of a real stream. When writing, the filter collects operations
 * of kind, name and value text. When reading, it replays such a list, taken from an earlier write
 * or made by hand, and the test then looks at the storage, the cached values or the callback
 * counts.
 */
#include <gtest/gtest.h>

#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyStreaming.h"
#include "support/PropertyTestModel.h"
#include "support/RecordingFilter.h"

using namespace Bo_ns;
using QrbTest::CallbackLog;
using QrbTest::MakeOp;
using QrbTest::OpKind;
using QrbTest::PropModel;
using QrbTest::RecordingFilter;

TEST(PropertyStreaming, FieldsOfOneWordAreStreamedOnceAndReadIntoAll) {
  PropModel model;
  std::uint8_t byte = 0;
  TQRBPropertyInfoTypesEx d[] = {
      {L"A", &ttypBits2, tstor(&byte, 0, 2), &taccReadWrite, &tpresPlain},
      {L"B", &ttypBits3, tstor(&byte, 2, 3), &taccReadWrite, &tpresPlain},
      {L"C", &ttypBits3, tstor(&byte, 5, 3), &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 3, PROP_GROUP_FIXED_NAME);
  model.SetPropertyUInt8(L"A", 2);
  model.SetPropertyUInt8(L"C", 4);

  RecordingFilter writer(BF_DIR_WRITE);
  EXPECT_EQ(StreamProperties(&writer, &model), 0);
  // Three properties give one operation because their bit fields share one byte; the operation
  // carries the name of the first, A.
  ASSERT_EQ(writer.Ops().size(), 1u);
  EXPECT_EQ(writer.Ops()[0].kind, OpKind::UInt8);
  EXPECT_EQ(writer.Ops()[0].name, L"A");
  // The whole byte is streamed, not A's own value: 2 in bits 0-1 plus 4 in bits 5-7 is 2 + 128 =
  // 130.
  EXPECT_EQ(writer.Ops()[0].value, std::to_wstring(2 | (4 << 5)));

  PropModel other;
  std::uint8_t otherByte = 0;
  TQRBPropertyInfoTypesEx od[] = {
      {L"A", &ttypBits2, tstor(&otherByte, 0, 2), &taccReadWrite, &tpresPlain},
      {L"B", &ttypBits3, tstor(&otherByte, 2, 3), &taccReadWrite, &tpresPlain},
      {L"C", &ttypBits3, tstor(&otherByte, 5, 3), &taccReadWrite, &tpresPlain}};
  other.AddProperties(od, 3, PROP_GROUP_FIXED_NAME);
  RecordingFilter reader(writer.Ops());
  StreamProperties(&reader, &other);
  EXPECT_EQ(otherByte, 2 | (4 << 5));
  // The cached values are checked apart from the byte, since the single operation named A must
  // also refresh B and C: 130 splits back into 2, 0 and 4.
  EXPECT_EQ(other.GetProperty(L"A", false)->GetCachedValue().ToUInt8(), 2);
  EXPECT_EQ(other.GetProperty(L"B", false)->GetCachedValue().ToUInt8(), 0);
  EXPECT_EQ(other.GetProperty(L"C", false)->GetCachedValue().ToUInt8(), 4);
}

TEST(PropertyStreaming, NumbersUseTheirWidthOrTheConvertersWidth) {
  PropModel model;
  TQRBClassBroker broker;
  // The type is 16 bits wide but has a byte converter, so the value 200 below is expected as a
  // UInt8 operation.
  broker.RegisterTypeDef(L"NARROW", new TQRBNativeTypeDef(VT_UI2, 0, 0xFFFF, GetByteConverter()));
  TQRBPropertyInfoTypesEx d[] = {{L"Narrow", ttyp(broker.FindTypeDef(L"NARROW"), nullptr, nullptr),
                                  &tstorValue, &taccReadWrite, &tpresPlain},
                                 {L"Wide", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain},
                                 {L"Ratio", &ttypDouble, &tstorValue, &taccReadWrite, &tpresPlain},
                                 {L"Hidden", &ttypInt32, &tstorNone, &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 4, PROP_GROUP_FIXED_NAME);
  model.SetPropertyUInt16(L"NARROW", 200);
  model.SetPropertyInt32(L"WIDE", -70000);
  RecordingFilter writer(BF_DIR_WRITE);
  StreamProperties(&writer, &model);
  // Four properties give three operations: Hidden has no storage, so it is left out.
  ASSERT_EQ(writer.Ops().size(), 3u);
  EXPECT_EQ(writer.Ops()[0].kind, OpKind::UInt8);
  EXPECT_EQ(writer.Ops()[0].value, L"200");
  EXPECT_EQ(writer.Ops()[1].kind, OpKind::Int32);
  EXPECT_EQ(writer.Ops()[1].value, L"-70000");
  EXPECT_EQ(writer.Ops()[2].kind, OpKind::Double);

  // Streaming the same manager again in one run writes nothing twice.
  StreamProperties(&writer, &model);
  EXPECT_EQ(writer.Ops().size(), 3u);
}

TEST(PropertyStreaming, EmptyManagerAndAfterReadCallback) {
  PropModel empty;
  RecordingFilter writer(BF_DIR_WRITE);
  EXPECT_EQ(StreamProperties(&writer, &empty), 0);
  EXPECT_TRUE(writer.Ops().empty());

  PropModel model;
  CallbackLog log;
  TQRBPropertyInfoTypesEx d(L"N", &ttypUInt32, &tstorValue, log.Access(), &tpresPlain);
  model.AddProperties(&d, 1, PROP_GROUP_FIXED_NAME);
  RecordingFilter reader({MakeOp(OpKind::UInt32, L"N", L"41")});
  StreamProperties(&reader, &model);
  EXPECT_EQ(model.GetPropertyUInt32(L"N"), 41u);
  EXPECT_EQ(log.afterRead, 1);
}
