// A device configuration on its way to a device and back: the scenario's network device, written
// as the device file writes it, sent as "#Config" to a device of the simulator, read back
// byte-equal with the progress of both directions, and read into the device again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBMPData/Project/MPProject.h"

#include "Platform/Text.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/InProcessSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TProjectRecord;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kTransferAIO8 = 1101;
constexpr std::uint32_t kTransferDIO8 = 1201;
constexpr std::uint32_t kTransferMaster = 1;
// The device file's block mode (texts as a device delivers them).
constexpr std::uint32_t kTransferFileMode = 0x06;

// The server answers a version above the program's own, so that the client takes it as it is.
const char* const kTransferDevice = R"({
  "version": "99.0.0.0",
  "devices": [{"pid": "QRB9", "did": 7, "mac": 10596018, "hardwareName": "CORE-L", "deviceName": "Studio 4",
               "type": 13, "ip": "10.0.0.5"}]
})";

}  // namespace

TEST(Scenario, ADeviceConfigurationGoesToADeviceAndComesBackEqual) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kTransferAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kTransferDIO8, 11), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kTransferMaster, 1));
  EXPECT_TRUE(build.Connect(0, 11, 1, kTransferMaster, 2));
  EXPECT_TRUE(build.Rename(0, 10, L"Stage left"));
  // The device as an open leaves it: its DSP fitting processor holds the DSPs of its modules.
  auto* processor = dynamic_cast<TFittingProcessor*>(build.Device(0)->GetFittingProcessor());
  ASSERT_NE(processor, nullptr);
  processor->PrepareDSPs();
  const std::wstring written = TProjectRecord::Of(build.Project()).Text();

  // The project has no global data of its own yet, which a device file begins with: the
  // configuration is the device's block as the device file writes it.
  Platform::MemoryStream configuration;
  {
    Bo_ns::TBigBinaryFilter filter(&configuration, kTransferFileMode, manager->GetVersionRecord());
    ASSERT_LT(filter.Write(L"QX9", build.Device(0)->AsMPO()->AsBO()), Bo_ns::BF_FIRST_ERROR);
  }
  const std::vector<std::uint8_t> bytes = configuration.Bytes();
  ASSERT_GT(bytes.size(), 500u);

  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  CcTest::InProcessSimulator simulator(kTransferDevice);
  TQRBCommunicationClient client(nullptr, true);
  Qrbcslib_ns::TDeviceAddr address;
  ASSERT_TRUE(client.FindBroadcastDevice(0x51524239u, 7, address));
  ASSERT_TRUE(client.OpenConnection(address));
  std::vector<int> sent;
  client.OnProgress = [&](TQRBCommunicationClient*, int bytesDone, int, int total) {
    if (total == static_cast<int>(bytes.size())) sent.push_back(bytesDone);
  };
  ASSERT_EQ(client.SendFile(configuration, "#Config"), 0u) << Platform::ToUtf8(client.GetErrorMsg());
  std::vector<std::uint8_t> stored;
  ASSERT_TRUE(simulator->DeviceFile(0, "#Config", stored));
  EXPECT_TRUE(stored == bytes);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), static_cast<int>(bytes.size()));
  EXPECT_EQ(client.GetBytesSum(), bytes.size());

  std::vector<int> read;
  client.OnProgress = [&](TQRBCommunicationClient*, int bytesDone, int, int total) {
    if (total == static_cast<int>(bytes.size())) read.push_back(bytesDone);
  };
  Platform::MemoryStream back;
  ASSERT_EQ(client.ReadFile(back, "#Config"), 0u) << Platform::ToUtf8(client.GetErrorMsg());
  EXPECT_TRUE(back.Bytes() == bytes);
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read.back(), static_cast<int>(bytes.size()));
  EXPECT_EQ(client.GetBytesSum(), 2 * bytes.size());
  EXPECT_TRUE(client.CloseConnection());

  // What came back reads as the device it was written from.
  back.Seek(0, Platform::SeekOrigin::Begin);
  Platform::MemoryStream again;
  {
    Bo_ns::TBigBinaryFilter reader(&back, kTransferFileMode, manager->GetVersionRecord());
    // The header carries the time of its write: the second write keeps the first one's, so that
    // a run crossing a second compares the same bytes.
    Bo_ns::TBigBinaryFilter writer(&again, kTransferFileMode | Bo_ns::BF_MODE_KEEP_WRITE_TIME,
                                   manager->GetVersionRecord());
    IBaseDevice* device = build.Device(0);
    ASSERT_LT(reader.Read(L"QX9", device->AsMPO()->AsBO()), Bo_ns::BF_FIRST_ERROR);
    *writer.GetWriteTimeRef() = *reader.GetWriteTimeRef();
    ASSERT_LT(writer.Write(L"QX9", device->AsMPO()->AsBO()), Bo_ns::BF_FIRST_ERROR);
  }
  EXPECT_TRUE(again.Bytes() == bytes);
  EXPECT_EQ(TProjectRecord::Of(build.Project()).Text(), written);
  EXPECT_EQ(app.ErrorLines(), std::vector<std::wstring>{});
}
