// The ID lists of a device, against the expected text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ProjectFakes.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/AudioRanges.h"
#include "support/DeviceFakes.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::TFakeLogicProvider;
using QrbTest::TFakePotProvider;

namespace {

// Supplies fixed values for the one row expected under the mixer's channels: 3 is printed as
// 0x0003, followed by the name, two logic IDs and the source's audio ID.
class TChannel : public IFaderCh {
 public:
  std::uint8_t GetMixerNumber() override { return 0; }
  std::uint32_t GetFaderChID() override { return 3; }
  std::wstring GetFaderChName() override { return L"Mic 1"; }
  // Depends on the block asked for, so that the two logic columns differ: block 0 gives 0x40000010
  // and block 1 gives 0x40000011.
  std::uint32_t GetBlockLogicID(std::uint32_t block) override { return 0x40000010 + block; }
  std::uint32_t GetSourceAudioID() override { return 0x40000101; }
};

// Is block object and mixer in one, so the class broker can create it as a child of a device's
// mixer list. It holds its only channel by value, and the pointer handed out is good as long as
// the mixer lives.
class TMixer : public TMPObject, public IVirtualMixer {
 public:
  explicit TMixer(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TMixer"; }
  std::uint8_t GetMixerNumber() override { return 0; }
  std::uint32_t GetMemberContainerCount() override { return 0; }
  IMPRedirector* GetMemberContainer(std::uint32_t) override { return nullptr; }
  IBlockObject* AsBO() override { return this; }
  IQRBPropertyManager* AsPM() override { return this; }
  std::wstring GetMixerName() override { return L"Main"; }
  std::uint32_t GetFaderChannelCount() override { return 1; }
  IFaderCh* GetFaderChannel(std::uint32_t) override { return &channel; }
  TChannel channel;
};

// Must be the first object in a test: projects and devices need the registered types, and being
// declared later they are destroyed before those types go away.
struct ListScope {
  ListScope() {
    RegisterMPTypes();
    QrbTest::LeaveOutLogicContainer();
    QrbTest::LeaveOutAudioSystem();
    // Loads the built-in constants, so the expected names don't depend on what was set before.
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    // The class ID is freed first and then given to TMixer, so inserting into a device's mixer
    // list creates the test mixer.
    GetQRBClassBroker()->Unregister(&CLSID_TVirtualMixer);
    GetQRBClassBroker()->Register(
        &CLSID_TVirtualMixer,
        [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* { return new TMixer(parent); },
        "QrbTest::TMixer");
  }
  ~ListScope() {
    // Undone in reverse order: the test mixer leaves the broker before the regular types are
    // unregistered.
    GetQRBClassBroker()->Unregister(&CLSID_TVirtualMixer);
    UnregisterMPTypes();
  }
  // Members are constructed before the constructor's body runs and destroyed after the
  // destructor's, so the framework is there for both registering and unregistering.
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

// A device named Core with two logic blocks (listed out of order), audio blocks of several
// kinds and one pot block.
struct SampleBlocks {
  // Hands the device pointers to its own members, so it must be declared after the device's
  // project and go away before it.
  explicit SampleBlocks(TBaseDevice* device) : device(device) {
    device->SetPropertyText(L"Name", L"Core");
    // The block at 0x30 comes before the one at 0x10, so only a sorted list gives the expected
    // text.
    device->GetLogicProviderIDs() = {&late, &key};
    // A unit output at offset 0x20, MIDI at its fixed start, then a stereo PFL, a block and a
    // mono PGM in the first gaps of the sources: 0, 2 and 4.
    audio = QrbTest::AddSignalSource(device, {{63, 0, 1, true, 0, 0x20, true},
                                              {10, 3, 1, false},
                                              {1, 1, 2, false},
                                              {3, 3, 2, false},
                                              {2, 0, 1, false}});
    device->GetPotProviderIDs() = {&pot};
  }
  // Empties the lists, since the providers they point to are destroyed right afterwards.
  ~SampleBlocks() {
    device->GetLogicProviderIDs().clear();
    device->GetPotProviderIDs().clear();
  }
  TBaseDevice* device;
  // Offset 0x30 is listed as 0x40000030 and named Logic 64.48: the device's ID, then the offset in
  // decimal.
  TFakeLogicProvider late{2, 0x30, 4};
  TFakeLogicProvider key{1, 0x10, 8};
  std::unique_ptr<QrbTest::TTestSignalSource> audio;
  TFakePotProvider pot{1, 7, 1};
};

}  // namespace

TEST(DeviceIDList, ShortFormListsEveryBlock) {
  ListScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  // A null list must be accepted and simply give no output.
  device->ExportIDList(nullptr);
  std::vector<std::wstring> lines;
  device->ExportIDList(&lines);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"[Logic.Device_1]", L"\n[Audio.Device_1]",
                                              L"\n[Potentiometer.Device_1]"}));
  SampleBlocks blocks(device);
  lines.clear();
  device->ExportIDList(&lines);
  // Logic by first address, audio by value (the device's roots stand for no signal), pots in
  // list order. The source is no bus, audio system or unit, which these signal kinds name, so
  // the names say "(unknown)".
  const std::vector<std::wstring> expected = {
      L"[Logic.Core]",           L"0x40000010=Logic 64.16", L"0x40000030=Logic 64.48",
      L"\n[Audio.Core]",         L"0x40000000=(unknown)",      L"0x40000002=(unknown)",
      L"0x40000004=(unknown)",      L"0x40007f00=(unknown)",      L"0x40008020=(unknown)",
      L"\n[Potentiometer.Core]", L"0x40000007=Pot 7",
  };
  EXPECT_EQ(lines, expected);
}

// Of the five audio blocks three remain: 0x40000002 and the MIDI one at 0x40007f00 appear in the
// short form only.
TEST(DeviceIDList, LongFormLeavesOutMidiMasterVCAAndRangesAndListsTheChannels) {
  ListScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  std::vector<std::wstring> lines;
  device->ExportIDListLong(&lines);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"\n\n[Logic.Device_1]", L"; ID = Name;Type",
                                              L"\n\n[Audio.Device_1]", L"; ID = Name;Type;Format",
                                              L"\n\n[Potentiometer.Device_1]", L"; ID = Name"}));
  SampleBlocks blocks(device);
  // The first export had no mixer and so no channel section; this one adds [Channels.Core.Main].
  ASSERT_NE(device->GetVirtualMixers()->InsertNewObject(-1), nullptr);
  lines.clear();
  device->ExportIDListLong(&lines);
  const std::vector<std::wstring> expected = {
      L"\n\n[Logic.Core]",
      L"; ID = Name;Type",
      L"0x40000010=Logic 64.16;Key",
      L"0x40000030=Logic 64.48;GPI",
      L"\n\n[Audio.Core]",
      L"; ID = Name;Type;Format",
      L"0x40000000=(unknown);PFL IN;Stereo",
      L"0x40000004=(unknown);PGM IN;Mono",
      L"0x40008020=(unknown);OUT;Mono",
      L"\n\n[Potentiometer.Core]",
      L"; ID = Name",
      L"0x40000007=Pot 7",
      L"\n\n[Channels.Core.Main]",
      L"; ID = Name; FaderStartLogic; PFL Logic; Input AudioID",
      L"0x0003=Mic 1;0x40000010;0x40000011;0x40000101",
  };
  EXPECT_EQ(lines, expected);
}
