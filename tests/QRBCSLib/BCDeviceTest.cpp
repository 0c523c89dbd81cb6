/*
 * Checks how a device record turns its codes and numbers into text, and how it survives the binary
 * block formats. Fields are set directly and the texts are read through getters. For the round
 * trip the record goes through CsTest::WriteBlock and comes back into a fresh device by
 * CsTest::ReadBlock.
 */
#include <gtest/gtest.h>

#include "CSTestSupport.h"
#include "QRBCSLib/BCDevice.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

// Codes between the named ones, such as 11, 22 or 254, give "(unknown)" and not an empty text.
TEST(BCDevice, TypeCodesHaveTheirNames) {
  const struct {
    int code;
    const wchar_t* name;
  } cases[] = {{0, L"(Service)"},    {3, L"LM880-015 (TFT)"}, {10, L"SeriesQ7/PV"},
               {11, L"(unknown)"},   {12, L"QRB PB IP"},      {17, L"BRUNVOLD Tessaline"},
               {19, L"(Service Controller 11)"}, {21, L"SeriesQ7/PV3"}, {22, L"(unknown)"},
               {87, L"(unknown)"},   {88, L"LM 8800D"},       {254, L"(unknown)"},
               {255, L"(Conn. lost)"}};
  for (const auto& c : cases)
    EXPECT_EQ(GetDeviceTypeName(static_cast<TBCDeviceType>(c.code)), c.name) << c.code;
}

TEST(BCDevice, NamesAndTextsComeFromItsValues) {
  QrbTest::TFrameworkScope scope;
  TBCDevice device(nullptr);
  EXPECT_EQ(device.GetDisplayName(), L"");
  device.DeviceName.SetText(L"Studio 4");
  device.PID = 0x41424300;  // "ABC" and a zero byte
  device.DID = 200;
  // The top byte is there to be dropped: the low 24 bits of 0xAB000003 are 3.
  device.MAC = 0xAB000003;
  device.DeviceType = 255;
  EXPECT_EQ(device.GetDisplayName(), L"Studio 4");
  EXPECT_EQ(device.GetPIDText(), L"ABC");
  EXPECT_EQ(device.GetMACLow24(), 3u);
  EXPECT_EQ(device.GetText(), L"(Conn. lost)(Studio 4) DID(200) PID(ABC)");
  // Once a hardware name is set, it is displayed in place of the device name.
  device.HardwareName.SetText(L"CORE-X");
  EXPECT_EQ(device.GetDisplayName(), L"CORE-X");
  // Names longer than the field are cut to its 10 characters.
  device.DeviceName.SetText(L"Studio 4 and more");
  EXPECT_EQ(device.GetDeviceName(), L"Studio 4 a");
}

TEST(BCDevice, RoundTripsWithFixedNamesAndTheFirmwareFixUp) {
  QrbTest::TFrameworkScope scope;
  // One size per format, kept outside the name loop so that the one-letter and the ten-letter name
  // are compared.
  std::size_t sizes[2] = {};
  for (const wchar_t* name : {L"A", L"ABCDEFGHIJ"}) {
    TBCDevice device(nullptr);
    device.MAC = 1;
    device.DID = 2;
    device.PID = 3;
    device.TS = 4;
    device.HardwareName.SetText(name);
    device.DeviceName.SetText(name);
    // The copy answers 0x05630000 for this version, yet still counts as equal to its source.
    device.FirmwareVersion = 0x02041B00;
    device.DeviceType = 7;
    for (std::size_t f = 0; f < 2; ++f) {
      const QrbTest::BlockFormat format = CsTest::kBinaryFormats[f];
      const std::vector<std::uint8_t> bytes = CsTest::WriteBlock(format, &device);
      // Zero means not measured yet, so "A" sets the size that "ABCDEFGHIJ" must match.
      if (sizes[f] == 0) sizes[f] = bytes.size();
      // Both names take exactly their ten bytes.
      EXPECT_EQ(bytes.size(), sizes[f]);
      TBCDevice copy(nullptr);
      EXPECT_LT(CsTest::ReadBlock(format, bytes, &copy), Bo_ns::BF_FIRST_ERROR);
      EXPECT_EQ(copy.GetHardwareName(), name);
      EXPECT_EQ(copy.GetDeviceName(), name);
      EXPECT_EQ(copy.GetFirmwareVersion(), 0x05630000u);
      EXPECT_EQ(copy.GetTS(), 4u);
      EXPECT_EQ(copy.GetDeviceType(), 7);
      EXPECT_TRUE(copy.IsEqualTo(&device));
    }
  }
}
