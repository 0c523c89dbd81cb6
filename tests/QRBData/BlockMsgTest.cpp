/*
 * Checks a block message from three sides: the text it composes, the values it exchanges with a
 * stream filter, and its creation by class ID through the broker. The stream tests use a recording
 * filter, which captures the operations on write and is preloaded with them for a read. Only the
 * broker test sets up the QRBData library, and it takes it down again at its end.
 */
#include <gtest/gtest.h>

#include "QRBData/BlockMsg.h"
#include "QRBData/ObjectRegistry.h"
#include "support/RecordingFilter.h"

using namespace Bo_ns;
using QrbTest::MakeOp;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;

namespace {

// The context leads, then the code and the bracketed text. With all strings empty, the separator
// after the context stays, so the result starts with a space: " 0 ()".
TEST(BlockMsg, MessageTextTable) {
  struct Case {
    std::int16_t code;
    const wchar_t *text, *context, *details, *expected;
  } cases[] = {
      {0, L"", L"", L"", L" 0 ()\n\nDetails:\n\n(no further information)"},
      {1003, L"Value overlaps block end.", L"Values/Name", L"at 12",
       L"Values/Name 1003 (Value overlaps block end.)\n\nDetails:\n\nat 12"},
      {-5, L"T", L"C", L"", L"C -5 (T)\n\nDetails:\n\n(no further information)"},
      {7, L"T", L"C", L"  ", L"C 7 (T)\n\nDetails:\n\n  "},  // only an empty text counts as none
  };
  for (const auto& c : cases) {
    TBlockMsg message(nullptr);
    message.IOState = c.code;
    message.Text.SetText(c.text);
    message.Context.SetText(c.context);
    message.Details.SetText(c.details);
    EXPECT_EQ(message.GetMessageText(), c.expected);
  }
}

TEST(BlockMsg, StreamsFourValuesWithoutAValuesGroup) {
  TBlockMsg message(nullptr);
  message.IOState = -2;
  message.Text.SetText(L"text");
  message.Context.SetText(L"ctx");
  message.Details.SetText(L"more");
  RecordingFilter filter(BF_DIR_WRITE);
  message.DoIOObject(&filter);
  const auto& ops = filter.Ops();
  // Stops here on a wrong count, since the indexing below needs four entries.
  ASSERT_EQ(ops.size(), 4u) << filter.Dump();
  EXPECT_EQ(ops[0].kind, OpKind::Int32);
  EXPECT_EQ(ops[0].name, L"IOState");
  EXPECT_EQ(ops[0].value, L"-2");
  const wchar_t* names[] = {L"Text", L"Context", L"Details"};
  const wchar_t* values[] = {L"text", L"ctx", L"more"};
  for (int i = 0; i < 3; ++i) {
    // Entry 0 is the code, so the strings start at index 1.
    EXPECT_EQ(ops[i + 1].kind, OpKind::Value);
    EXPECT_EQ(ops[i + 1].name, names[i]);
    EXPECT_EQ(ops[i + 1].value, values[i]);
  }
}

// 65541 is 65536 + 5, so keeping the low 16 bits leaves 5.
TEST(BlockMsg, ReadsTheCodeBackAsSixteenBits) {
  RecordingFilter filter(
      {MakeOp(OpKind::Int32, L"IOState", L"65541"), MakeOp(OpKind::Value, L"Text", L"t"),
       MakeOp(OpKind::Value, L"Context", L"c"), MakeOp(OpKind::Value, L"Details", L"d")});
  TBlockMsg message(nullptr);
  message.DoIOObject(&filter);
  EXPECT_EQ(message.IOState, 5);
  EXPECT_EQ(message.Text.GetText(), L"t");
  EXPECT_EQ(message.Details.GetText(), L"d");
}

TEST(BlockMsg, TextsAreLimitedByTheirStrings) {
  TBlockMsg message(nullptr);
  message.Text.SetText(std::wstring(150, L't'));
  // The 150 characters are cut to 100 rather than refused.
  EXPECT_EQ(message.Text.Length(), 100);
  EXPECT_EQ(message.GetID(), 0u);
}

TEST(BlockMsg, RegistersWithTheClassBroker) {
  InitQRBData();
  TQRBClassBroker* broker = GetQRBClassBroker();
  RegisterBlockMsgClass(*broker);
  RegisterBlockMsgClass(*broker);  // a second time changes nothing
  ASSERT_TRUE(broker->IsRegistered(&ClassID_TBlockMsg));
  TQRBClassInfo* info = nullptr;
  IQRBClass* created = broker->Create(&ClassID_TBlockMsg, nullptr, info, false);
  auto* message = dynamic_cast<TBlockMsg*>(created);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(*message->GetClassInfo()->GetClassID(), ClassID_TBlockMsg);
  // The test owns the created object and deletes it before the library is taken down.
  delete created;
  DeinitQRBData();
}

}  // namespace
