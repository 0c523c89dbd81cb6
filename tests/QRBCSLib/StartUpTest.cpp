// The message class as the running program has it: registered by the application's start-up, so
// that a list of messages from the server reads into real messages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CSTestSupport.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/ScratchFolder.h"

using namespace Qrbcslib_ns;

TEST(CommunicationStartUp, TheApplicationRegistersTheMessagesOfAServerList) {
  QrbTest::ScratchFolder settings;
  setenv("QRB_CONFIG_DIR", settings.Path().c_str(), 1);
  {
    Mpd_ns::TMPAppBase app;
    ASSERT_TRUE(app.StartUp());
    ASSERT_NE(Bo_ns::FindQRBClassBroker(), nullptr);
    EXPECT_TRUE(Bo_ns::FindQRBClassBroker()->IsRegistered(&CLSID_TUDPMsgV6));

    // What the server hands over: two announcements, one from the holder port.
    std::vector<std::uint8_t> list;
    {
      TUDPMsgsV6 sent(nullptr, 0, L"Vector", 0);
      for (std::uint32_t i = 0; i < 2; ++i) {
        auto* message = dynamic_cast<TUDPMsgV6*>(sent.InsertNew(-1));
        ASSERT_NE(message, nullptr);
        message->FromIP = 0x0A000010 + i;
        message->FromPort = i == 0 ? 0x1234 : 0xFFFF;
        CsTest::SetPayload(*message, CsTest::Payload()
                                         .U32(UDPID_LegacyAnnouncement)
                                         .U32(0x00C0FFEE + i)
                                         .U32(0x20 + i)
                                         .U32(0x51524239)
                                         .U32(0)
                                         .Text(i == 0 ? "Studio A" : "Studio B", 10)
                                         .U16(0)
                                         .Bytes());
      }
      list = CsTest::WriteBlock(QrbTest::BlockFormat::Binary32, &sent);
    }
    TUDPMsgsV6 received(nullptr, 0, L"Vector", 0);
    ASSERT_LT(CsTest::ReadBlock(QrbTest::BlockFormat::Binary32, list, &received),
              Bo_ns::BF_FIRST_ERROR);
    ASSERT_EQ(received.Size(), 2u);
    IBCDevice* second = received[1]->GetDevice();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetText(), L"LM 8800D(Studio B) DID(33) PID(QRB9)");
    EXPECT_TRUE(second->GetHolderFlag());
    TDeviceAddr address(received[0], L"MPX");
    EXPECT_EQ(address.CK, dckBroadcast);
    EXPECT_EQ(address.IP, 0x0A000010u);
    EXPECT_EQ(address.DID, 0x20u);
    app.Shutdown();
  }
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  unsetenv("QRB_CONFIG_DIR");
}
