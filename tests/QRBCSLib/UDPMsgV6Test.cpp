#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CSTestSupport.h"
#include "Platform/DebugSink.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/BCLogic.h"
#include "QRBCSLib/BCRouting.h"
#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;
using CsTest::Payload;

namespace {

constexpr std::uint32_t kPID = 0x51524239;  // "QRB9"

Payload Announcement() {
  return Payload()
      .U32(UDPID_LegacyAnnouncement)
      .U32(0x00A1B2C3)
      .U32(0x12)
      .U32(kPID)
      .U32(0x11223344)
      .Text("STUDIO-A12", 10)
      .U16(2)
      .U16(5).U16(0)
      .U16(6).U16(0);
}

// A device as the device streams it: block "BO" in the binary format, after the UDP ID.
Payload DeviceStream(std::uint32_t firmware) {
  TBCDevice device(nullptr);
  device.MAC = 0x0000C0DE;
  device.DID = 7;
  device.PID = kPID;
  device.HardwareName.SetText(L"CORE-X");
  device.DeviceName.SetText(L"Studio 4");
  device.FirmwareVersion = firmware;
  device.DeviceType = 13;
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter filter(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
  EXPECT_LT(filter.Write(L"BO", &device), Bo_ns::BF_FIRST_ERROR);
  return Payload().U32(UDPID_DeviceStream).Raw(stream.Bytes());
}

Payload Routing(std::uint8_t count) {
  Payload payload;
  payload.U32(0xFE100101).U32(kPID).U8(9).U8(count);
  for (std::uint32_t i = 0; i < count; ++i) payload.U32(0x100 + i).U32(0x200 + i);
  return payload;
}

Payload Logic(std::uint32_t id, std::vector<std::uint8_t> states) {
  return Payload().U32(id).U32(kPID).U8(3).Raw(states);
}

struct TMessage {
  TMessage() : message(std::make_unique<TUDPMsgV6>(nullptr)) {}
  explicit TMessage(const Payload& payload) : TMessage() { CsTest::SetPayload(*message, payload.Bytes()); }
  TUDPMsgV6* operator->() { return message.get(); }
  std::unique_ptr<TUDPMsgV6> message;
};

// Every getter and text of a message, as the fuzz target asks them too.
void AskEverything(TUDPMsgV6& message) {
  message.GetUDPID();
  message.GetText(true);
  if (IBCDevice* device = message.GetDevice()) device->GetText();
  if (TBCRouting* routing = message.GetRouting()) {
    EXPECT_EQ(routing->CPCount, routing->Crosspoints().Size());
  }
  if (IBCLogic* logic = message.GetLogic()) logic->GetText(-1);
  if (QRBCANBlock* block = message.GetCB()) CANBlockToString(*block);
}

}  // namespace

TEST(UDPMessage, EachPayloadKindDecodesIntoItsRecord) {
  QrbTest::TFrameworkScope scope;
  struct Case {
    const char* name;
    Payload payload;
    std::function<void(TUDPMsgV6&)> check;
  };
  const Case cases[] = {
      {"legacy announcement", Announcement(),
       [](TUDPMsgV6& m) {
         IBCDevice* device = m.GetDevice();
         ASSERT_NE(device, nullptr);
         EXPECT_EQ(device->GetMAC(), 0x00A1B2C3u);
         EXPECT_EQ(device->GetDID(), 0x12);
         EXPECT_EQ(device->GetPID(), kPID);
         EXPECT_EQ(device->GetTS(), 0x11223344u);
         EXPECT_EQ(device->GetDeviceName(), L"STUDIO-A12");
         EXPECT_EQ(device->GetFirmwareVersion(), 0u);
         EXPECT_EQ(device->GetDeviceType(), 88);
         EXPECT_EQ(device->GetText(), L"LM 8800D(STUDIO-A12) DID(18) PID(QRB9)");
         EXPECT_EQ(m.GetCB(), nullptr);
       }},
      {"device stream with the misreported firmware", DeviceStream(0x02041B00),
       [](TUDPMsgV6& m) {
         IBCDevice* device = m.GetDevice();
         ASSERT_NE(device, nullptr);
         EXPECT_EQ(device->GetFirmwareVersion(), 0x05630000u);
         EXPECT_EQ(device->GetDisplayName(), L"CORE-X");
         EXPECT_EQ(device->GetName(), L"Studio 4");
         EXPECT_EQ(device->GetDeviceTypeName(), L"SeriesQ7/PA2");
         EXPECT_LT(m.GetReadResult(), Bo_ns::BF_FIRST_ERROR);
       }},
      {"routing without crosspoints", Routing(0),
       [](TUDPMsgV6& m) {
         TBCRouting* routing = m.GetRouting();
         ASSERT_NE(routing, nullptr);
         EXPECT_EQ(routing->PID, kPID);
         EXPECT_EQ(routing->DID, 9);
         EXPECT_EQ(routing->CPCount, 0);
         EXPECT_EQ(routing->Crosspoints().Size(), 0u);
       }},
      {"routing with three crosspoints", Routing(3),
       [](TUDPMsgV6& m) {
         TBCRouting* routing = m.GetRouting();
         ASSERT_NE(routing, nullptr);
         ASSERT_EQ(routing->Crosspoints().Size(), 3u);
         EXPECT_EQ(routing->Crosspoints()[2]->OutputAddr, 0x102u);
         EXPECT_EQ(routing->Crosspoints()[2]->InputAddr, 0x202u);
         // The crosspoints live under the message, beside the routing record.
         EXPECT_EQ(routing->Crosspoints().GetParent(), m.GetBlockObject());
       }},
      {"logic from base 0", Logic(UDPID_LogicBase0, {0x01, 0x80}),
       [](TUDPMsgV6& m) {
         IBCLogic* logic = m.GetLogic();
         ASSERT_NE(logic, nullptr);
         EXPECT_EQ(logic->GetPID(), kPID);
         EXPECT_EQ(logic->GetText(-1), L"LX0 01 80");
       }},
      {"logic from base 2000", Logic(UDPID_LogicBase2000, {0xFF}),
       [](TUDPMsgV6& m) {
         ASSERT_NE(m.GetLogic(), nullptr);
         EXPECT_EQ(m.GetLogic()->GetText(-1), L"LX1 FF");
       }},
      {"unlisted ID with the top bits set", Payload().U32(0xFE000002).Raw({0x41, 0x42, 0x0A}),
       [](TUDPMsgV6& m) {
         QRBCANBlock* block = m.GetCB();
         ASSERT_NE(block, nullptr);
         EXPECT_EQ(std::uint32_t{block->ID}, 0xFE000002u);
         ASSERT_EQ(block->Len, 3);
         EXPECT_EQ(block->Data[0], 0x41);
         EXPECT_EQ(m.GetDevice(), nullptr);
       }},
      {"legacy message of another ID", Payload().U32(0x01020304).Raw({1, 2, 3, 4, 5, 6}),
       [](TUDPMsgV6& m) {
         QRBCANBlock* block = m.GetCB();
         ASSERT_NE(block, nullptr);
         EXPECT_EQ(std::uint32_t{block->ID}, 0x01020304u);
         ASSERT_EQ(block->Len, 10);
         // The whole message, after the swap into host order: the ID first, then the word at 4.
         const std::uint8_t expected[] = {4, 3, 2, 1, 4, 3, 2, 1, 5, 6};
         for (int i = 0; i < 10; ++i) EXPECT_EQ(block->Data[i], expected[i]) << i;
       }},
      {"300 bytes after the ID", Payload().U32(0xFE000003).Raw(std::vector<std::uint8_t>(296, 7)),
       [](TUDPMsgV6& m) {
         ASSERT_NE(m.GetCB(), nullptr);
         EXPECT_EQ(m.GetCB()->Len, 0);
       }},
      {"three bytes", Payload().Raw({0xFE, 0x06, 0x20}),
       [](TUDPMsgV6& m) {
         EXPECT_EQ(m.GetDevice(), nullptr);
         EXPECT_EQ(m.GetCB(), nullptr);
         EXPECT_EQ(m.GetRouting(), nullptr);
         EXPECT_EQ(m.GetLogic(), nullptr);
         EXPECT_EQ(m.GetDecodedUDPID(), TUDPMsgV6::kDecodeFailed);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMessage message(c.payload);
    c.check(*message.message);
  }
}

TEST(UDPMessage, CutPayloadsDecodeOnlyWhatTheyHold) {
  QrbTest::TFrameworkScope scope;
  const Payload payloads[] = {Announcement(), DeviceStream(0x01020300), Routing(3),
                              Logic(UDPID_LogicBase0, {1, 2, 3}), Logic(UDPID_LogicBase2000, {4})};
  for (const Payload& whole : payloads) {
    for (std::size_t n = 0; n <= whole.Size(); ++n) {
      SCOPED_TRACE(n);
      TMessage message(whole.Cut(n));
      AskEverything(*message.message);
      if (TBCRouting* routing = message->GetRouting()) {
        EXPECT_GE(n, 10u);
        EXPECT_EQ(routing->Crosspoints().Size(), std::min<std::size_t>(3, (n - 10) / 8));
      }
      if (TBCLogic* logic = dynamic_cast<TBCLogic*>(message->GetLogic())) {
        EXPECT_EQ(logic->States().Size(), n - 9);
      }
    }
  }
  // A cut announcement keeps what it holds and leaves the rest 0.
  TMessage cut(Announcement().Cut(14));
  ASSERT_NE(cut->GetDevice(), nullptr);
  EXPECT_EQ(cut->GetDevice()->GetMAC(), 0x00A1B2C3u);
  EXPECT_EQ(cut->GetDevice()->GetDID(), 0x12);
  EXPECT_EQ(cut->GetDevice()->GetPID(), 0u);
  EXPECT_EQ(cut->GetDevice()->GetDeviceName(), L"");
}

TEST(UDPMessage, RoutingAndLogicUnderTheirMinimumDecodeToNothing) {
  QrbTest::TFrameworkScope scope;
  TMessage routing(Routing(0).Cut(9));
  EXPECT_EQ(routing->GetRouting(), nullptr);
  EXPECT_EQ(routing->GetDecodedUDPID(), static_cast<std::int32_t>(0xFE100101u));
  TMessage logic(Logic(UDPID_LogicBase0, {}).Cut(8));
  EXPECT_EQ(logic->GetLogic(), nullptr);
  // A routing that claims more crosspoints than it carries gives the ones it carries.
  Payload claimed = Routing(2).Cut(4 + 6 + 8);
  TMessage partial(claimed);
  ASSERT_NE(partial->GetRouting(), nullptr);
  EXPECT_EQ(partial->GetRouting()->CPCount, 1);
}

TEST(UDPMessage, DecodesOnceUntilClearedAndKeepsTheReceivedBytes) {
  QrbTest::TFrameworkScope scope;
  TMessage message(Announcement());
  const std::vector<std::uint8_t> received = Announcement().Bytes();
  IBCDevice* first = message->GetDevice();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(message->GetDevice(), first);
  EXPECT_EQ(message->GetDecodedUDPID(), static_cast<std::int32_t>(UDPID_LegacyAnnouncement));
  // The swap into host order worked on a copy: the stream holds what came.
  const Bo_ns::TQRBMemoryStream* stream = message->GetDataStream();
  EXPECT_EQ(std::vector<std::uint8_t>(stream->Memory(), stream->Memory() + stream->Size()), received);
  EXPECT_EQ(message->GetUDPID(), static_cast<std::int32_t>(UDPID_LegacyAnnouncement));
  // New bytes are seen only after the decoded records are cleared, and then alike.
  message->ClearDecoded();
  EXPECT_EQ(message->GetDecodedUDPID(), TUDPMsgV6::kNotDecoded);
  ASSERT_NE(message->GetDevice(), nullptr);
  EXPECT_EQ(message->GetDevice()->GetMAC(), 0x00A1B2C3u);
  EXPECT_EQ(message->GetDevice()->GetDeviceType(), 88);
}

TEST(UDPMessage, AFailedDeviceStreamLeavesTheMessageUndecoded) {
  QrbTest::TFrameworkScope scope;
  TMessage message(Payload().U32(UDPID_DeviceStream).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
  EXPECT_EQ(message->GetDevice(), nullptr);
  EXPECT_GE(message->GetReadResult(), Bo_ns::BF_FIRST_ERROR);
  EXPECT_EQ(message->GetDecodedUDPID(), TUDPMsgV6::kNotDecoded);
  // The next message reads its device stream as though nothing had failed before.
  TMessage good(DeviceStream(0x01020304));
  ASSERT_NE(good->GetDevice(), nullptr);
  EXPECT_EQ(good->GetDevice()->GetFirmwareVersion(), 0x01020304u);
  EXPECT_LT(good->GetReadResult(), Bo_ns::BF_FIRST_ERROR);
}

TEST(UDPMessage, AFilterReadClearsTheDecodedRecordsAndAWriteKeepsThem) {
  QrbTest::TFrameworkScope scope;
  TMessage message(Routing(2));
  message->FromIP = 0x0A000001;
  message->FromPort = 0xFFFF;
  TBCRouting* routing = message->GetRouting();
  ASSERT_NE(routing, nullptr);
  for (QrbTest::BlockFormat format : CsTest::kBinaryFormats) {
    const std::vector<std::uint8_t> bytes = CsTest::WriteBlock(format, message.message.get());
    EXPECT_EQ(message->GetRouting(), routing);
    TMessage copy(Announcement());
    ASSERT_NE(copy->GetDevice(), nullptr);
    EXPECT_LT(CsTest::ReadBlock(format, bytes, copy.message.get()), Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(copy->GetDecodedUDPID(), TUDPMsgV6::kNotDecoded);
    EXPECT_EQ(copy->GetFromIP(), 0x0A000001u);
    EXPECT_EQ(copy->FromPort, 0xFFFFu);
    ASSERT_NE(copy->GetRouting(), nullptr);
    EXPECT_EQ(copy->GetRouting()->CPCount, 2);
    EXPECT_EQ(copy->GetDevice(), nullptr);
  }
}

TEST(UDPMessage, ADeviceFromTheHolderPortIsMarked) {
  QrbTest::TFrameworkScope scope;
  for (std::uint32_t port : {0xFFFFu, 0x1234u}) {
    TMessage message(Announcement());
    message->FromPort = port;
    IBCDevice* device = message->GetDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetHolderFlag(), port == 0xFFFF);
    EXPECT_EQ(device->GetHolderValue(), port == 0xFFFF ? 0xFFFFFFFFu : 0u);
  }
}

TEST(UDPMessage, UDPIDAndTextReadTheBytesWithoutDecoding) {
  QrbTest::TFrameworkScope scope;
  TMessage marker(Payload().Raw({0xFE, 0xFF, 0xFF, 0xFF, 0x01}));
  EXPECT_EQ(marker->GetUDPID(), -2);
  EXPECT_EQ(marker->GetDecodedUDPID(), TUDPMsgV6::kNotDecoded);

  TMessage block(Payload().U32(0xFE000002).Raw({0x41, 0x42, 0x0A, 0x80}));
  EXPECT_EQ(block->GetText(false), L"0xFE000002   4 ");
  EXPECT_EQ(block->GetText(true), L"0xFE000002   4 41 42 0A 80 {AB.*}");

  TMessage shortMessage(Payload().Raw({1, 2}));
  const auto lines = QrbTest::CaptureLog([&] { EXPECT_EQ(shortMessage->GetUDPID(), 0); });
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"TUDPMsgV6::GetUDPID: data stream not valid"));
}

TEST(UDPMessage, RegistrationWithoutABrokerSaysSoAndRegistersOnce) {
  Bo_ns::DeinitQRBData();
  ASSERT_EQ(Bo_ns::FindQRBClassBroker(), nullptr);
  QrbTest::LogCapture debug;
  TUDPMsgV6::RegisterClass();
  TUDPMsgV6::RegisterClass();
  EXPECT_TRUE(debug.Contains(L"Class Broker not initialized!"));
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  ASSERT_NE(broker, nullptr);
  ASSERT_TRUE(broker->IsRegistered(&CLSID_TUDPMsgV6));
  Bo_ns::TQRBClassInfo* info = nullptr;
  std::unique_ptr<Bo_ns::IQRBClass> made(broker->Create(&CLSID_TUDPMsgV6, nullptr, info, false));
  auto* message = dynamic_cast<TUDPMsgV6*>(made.get());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(*message->GetClassInfo()->GetClassID(), CLSID_TUDPMsgV6);
  made.reset();
  Bo_ns::DeinitQRBData();
}

TEST(UDPMessage, AMessageListRoundTripsThroughTheBinaryFormats) {
  QrbTest::TFrameworkScope scope;
  TUDPMsgV6::RegisterClass();
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  const Payload payloads[] = {Announcement(), Routing(3), Payload()};
  for (const Payload& payload : payloads) {
    auto* message = dynamic_cast<TUDPMsgV6*>(list.InsertNew(-1));
    ASSERT_NE(message, nullptr);
    message->FromIP = 0xC0A80000u + static_cast<std::uint32_t>(payload.Size());
    CsTest::SetPayload(*message, payload.Bytes());
  }
  for (QrbTest::BlockFormat format : CsTest::kBinaryFormats) {
    TUDPMsgsV6 copy(nullptr, 0, L"Vector", 0);
    EXPECT_LT(CsTest::ReadBlock(format, CsTest::WriteBlock(format, &list), &copy),
              Bo_ns::BF_FIRST_ERROR);
    ASSERT_EQ(copy.Size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const Bo_ns::TQRBMemoryStream* data = copy[i]->GetDataStream();
      EXPECT_EQ(std::vector<std::uint8_t>(data->Memory(), data->Memory() + data->Size()),
                payloads[i].Bytes());
      EXPECT_EQ(copy[i]->GetFromIP(), list[i]->GetFromIP());
    }
    ASSERT_NE(copy[1]->GetRouting(), nullptr);
    EXPECT_EQ(copy[1]->GetRouting()->CPCount, 3);
    EXPECT_TRUE(copy.IsEqualTo(&list));
  }
}
