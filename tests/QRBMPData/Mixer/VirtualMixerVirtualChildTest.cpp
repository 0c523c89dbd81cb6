// Mixer membership: an object names its mixer by number, and the walk up the owner chain
// finds the mixer of any object.
#include <gtest/gtest.h>

#include <memory>

#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/DeviceFakes.h"
#include "support/MixerStandIn.h"
#include "support/ProjectFakes.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;

namespace {

// An object of a device that belongs to a mixer without being its child.
class TMember : public TMPObject, public TVirtualMixerVirtualChild {
 public:
  TMember(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TMember"; }
  bool SetMixerNumber(std::uint8_t number) override {
    mixerID_ = number;
    return true;
  }
};

struct MembershipScope {
  MembershipScope() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    Bo_ns::GetQRBClassBroker()->Unregister(&CLSID_TVirtualMixer);
    Bo_ns::GetQRBClassBroker()->Register(
        &CLSID_TVirtualMixer,
        [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
          return new QrbTest::TMixerStandIn(parent);
        },
        "QrbTest::TMixerStandIn");
    device = sample.AddDevice(13, 64);
    first = device->AddVirtualMixer();
    second = device->AddVirtualMixer();
  }
  ~MembershipScope() {
    Bo_ns::GetQRBClassBroker()->Unregister(&CLSID_TVirtualMixer);
    UnregisterMPTypes();
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = nullptr;
  IVirtualMixer* first = nullptr;
  IVirtualMixer* second = nullptr;
};

}  // namespace

TEST(VirtualMixerVirtualChild, ANumberNamesTheMixerOfTheOwningDevice) {
  MembershipScope s;
  ASSERT_NE(s.second, nullptr);
  TMember member(s.device, 1);
  EXPECT_EQ(member.GetMixerNumber(), VMIXER_NONE);
  EXPECT_EQ(member.GetVirtualMixer(), nullptr);
  member.SetMixerNumber(s.second->GetMixerNumber());
  EXPECT_EQ(member.GetVirtualMixer(), s.second);
  member.SetMixerNumber(7);
  EXPECT_EQ(member.GetVirtualMixer(), nullptr) << "no mixer of the device has the number";
  TMember outside(nullptr, 2);
  outside.SetMixerNumber(0);
  EXPECT_EQ(outside.GetVirtualMixer(), nullptr) << "no device, no mixer";
}

TEST(VirtualMixerVirtualChild, FindVirtualMixerWalksUpToAMixerOrAMemberOfOne) {
  MembershipScope s;
  IVirtualMixer* found = nullptr;
  // A child of a mixer finds the mixer itself.
  TMPObject layer(s.second->AsBO(), 3, 0, 0);
  EXPECT_TRUE(TVirtualMixerVirtualChild::FindVirtualMixer(&layer, found));
  EXPECT_EQ(found, s.second);
  // A member whose number names no mixer lets the walk go on to its parent.
  TMember member(s.device, 1);
  member.SetMixerNumber(s.first->GetMixerNumber());
  TMember lost(&member, 2);
  lost.SetMixerNumber(9);
  TMPObject leaf(&lost, 3, 0, 0);
  EXPECT_TRUE(TVirtualMixerVirtualChild::FindVirtualMixer(&leaf, found));
  EXPECT_EQ(found, s.first);
  // Outside any device and mixer: none.
  TMPObject loose(nullptr, 4, 0, 0);
  found = s.first;
  EXPECT_FALSE(TVirtualMixerVirtualChild::FindVirtualMixer(&loose, found));
  EXPECT_EQ(found, nullptr);
}
