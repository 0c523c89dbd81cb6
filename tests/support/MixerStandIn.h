#pragma once
// A virtual mixer with no members, for tests of devices that only need their mixers to exist;
// it counts how often its device tells it that the device was read.
#include <cstdint>
#include <string>

#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace QrbTest {

class TMixerStandIn : public Mpd_ns::TMPObject, public Mpd_ns::IVirtualMixer {
 public:
  explicit TMixerStandIn(Bo_ns::IBlockObject* parent) : Mpd_ns::TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TMixerStandIn"; }
  std::uint8_t GetMixerNumber() override { return static_cast<std::uint8_t>(GetID()); }
  std::uint32_t GetMemberContainerCount() override { return 0; }
  Mpd_ns::IMPRedirector* GetMemberContainer(std::uint32_t) override { return nullptr; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::IQRBPropertyManager* AsPM() override { return this; }
  std::wstring GetMixerName() override { return L"Mixer"; }
  std::uint32_t GetFaderChannelCount() override { return 0; }
  Mpd_ns::IFaderCh* GetFaderChannel(std::uint32_t) override { return nullptr; }
  void AfterDeviceLoaded() override { ++loaded; }
  int loaded = 0;
};

}  // namespace QrbTest
