/*
 * Checks a device as a project element: its kind and type text, properties, naming and renaming,
 * renumbering, copying, streaming and deletion. A DeviceScope must exist before any device, since
 * it registers the types and messages and loads the constants. Most tests then build a sample
 * project, add devices to one of its vectors and read the results back through properties.
 * Streaming tests write to a memory stream, rewind it and read into a second device. Some fakes
 * are steered by static flags, which a test has to put back because they outlive it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBMPData/Device/Device.h"
#include "support/ConstantsText.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/BlockFormats.h"
#include "support/AudioRanges.h"
#include "support/DeviceFakes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::TFakeLogicID;
using QrbTest::TFakePotID;

namespace {

// The members are built before the constructor body runs, so the framework and the fakes exist
// when the types are registered. On the way out the destructor body unregisters the types first,
// while those members are still alive.
struct DeviceScope {
  DeviceScope() {
    RegisterMPTypes();
    RegisterMPMessages();
    // Constants live in a singleton. Loading the built-in text for each scope keeps lines set by
    // one test from reaching the next.
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  ~DeviceScope() { UnregisterMPTypes(); }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

std::wstring Name(TBaseDevice* device) { return device->GetPropertyText(L"Name", nullptr, L""); }

// Returns void because ASSERT_NE needs a void function. A failed assertion leaves just this
// helper, and the calling test goes on.
void AddUnit(TBaseDevice* device, std::uint32_t id, std::uint32_t part) {
  auto* unit = dynamic_cast<QrbTest::TFakeIOUnit*>(device->GetIOUnits()->InsertNewObject(-1));
  ASSERT_NE(unit, nullptr);
  unit->SetID(id, 0);
  unit->partNumber = part;
}

using Format = QrbTest::BlockFormat;

std::unique_ptr<TBlockFilter> MakeFilter(Format format, Platform::Stream* stream,
                                         std::uint32_t flags) {
  return QrbTest::MakeBlockFilter(format, stream, flags);
}

// Copies the stream's whole content, whatever its position, into a string that can be compared and
// printed in a failure message.
std::string Bytes(const Platform::MemoryStream& stream) {
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

}  // namespace

TEST(BaseDevice, KindAndTypeTextComeFromTheHoldingVector) {
  DeviceScope scope;
  QrbTest::TestDeviceProject sample;
  // One row gives the vector a device is put into, with the kind and the text that this place
  // alone must produce.
  struct Row {
    std::uint32_t vector;
    std::uint8_t kind;
    const wchar_t* text;
  };
  const Row rows[] = {
      {13, 7, L"Series Q7"},
      {10, 6, L"Third Party Device"},
      {6, 11, L"Unsupported Device"},
      {8, 11, L"Unsupported Device"},
      {17, 12, L"Clone"},
  };
  std::uint32_t id = 64;
  for (const Row& row : rows) {
    TBaseDevice* device = sample.AddDevice(row.vector, id++);
    ASSERT_NE(device, nullptr) << row.vector;
    EXPECT_EQ(device->GetDeviceKind(), row.kind) << row.vector;
    EXPECT_EQ(device->GetDeviceTypeText(), row.text) << row.vector;
    // Kind 7 is the single one that counts as a core, and the same condition decides below whether
    // the sub-objects exist.
    EXPECT_EQ(device->IsCoreDevice(), row.kind == 7);
    // Only a mixing core owns the sub-objects.
    EXPECT_EQ(device->GetIOConfig() != nullptr, row.kind == 7) << row.vector;
    EXPECT_EQ(device->GetFittingProcessor() != nullptr, row.kind == 7) << row.vector;
  }
  // A device without a parent vector has kind 0, and its type text is that number as a string.
  TBaseDevice loose(nullptr, 64);
  EXPECT_EQ(loose.GetDeviceKind(), 0);
  EXPECT_EQ(loose.GetDeviceTypeText(), L"0");
  EXPECT_EQ(loose.GetLogic(), nullptr);
}

TEST(BaseDevice, CoreTypeTextFollowsTheCoreUnitsPart) {
  DeviceScope scope;
  // Each name is tried with two part numbers that give it and with the number just above the
  // second: 4163 still gives Q7/PA, while 4164 falls back to the general text.
  const std::pair<std::uint32_t, const wchar_t*> rows[] = {
      {4134, L"Q7/PA"}, {4163, L"Q7/PA"}, {4164, L"Series Q7"},
      {733, L"Q7/PB"},  {753, L"Q7/PB"},  {754, L"Series Q7"},
      {773, L"Q7/PV"},  {775, L"Q7/PV"},  {776, L"Series Q7"},
  };
  for (const auto& [part, text] : rows) {
    QrbTest::TestDeviceProject sample;
    TBaseDevice* device = sample.AddDevice(13, 64);
    AddUnit(device, 1, part);
    EXPECT_EQ(device->GetDeviceTypeText(), text) << part;
    EXPECT_EQ(device->GetIOUnit(1) != nullptr, true);
    // WizMode 2 outranks the part number: all nine rows end up as Q7/CA2, including those that had
    // the general text.
    device->SetPropertyUInt8(L"WizMode", 2);
    EXPECT_EQ(device->GetDeviceTypeText(), L"Q7/CA2") << part;
  }
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  // Part 4134 gave Q7/PA on unit 1. On unit 2 it has no effect, so the type text depends on the
  // unit with ID 1.
  AddUnit(device, 2, 4134);
  EXPECT_EQ(device->GetDeviceTypeText(), L"Series Q7");
}

TEST(BaseDevice, PropertiesLiveInTheirBitFields) {
  DeviceScope scope;
  TBaseDevice device(nullptr, 64);
  EXPECT_EQ(Name(&device), L"Device");
  EXPECT_EQ(device.GetName(), L"Device");
  EXPECT_EQ(device.GetTypeName(), L"Device");
  EXPECT_EQ(device.GetDevice(), static_cast<IBaseDevice*>(&device));
  EXPECT_EQ(device.GetAllocProvider(), static_cast<IAllocProvider*>(&device));
  EXPECT_TRUE(device.IsDeviceObject());
  // The names stay narrow so that gtest can print them on failure; the loop widens them character
  // by character, which is enough for plain ASCII.
  const char* names[] = {"Name",
                         "ProjectID",
                         "LastChange",
                         "LegacyWizMode",
                         "LegacyWizType",
                         "ConsoleType",
                         "LLRRSingleChannelMode",
                         "SendLogicControl",
                         "PVRedundancy",
                         "TFTAutoAssignment",
                         "InputMeterTimeAttack",
                         "InputMeterTimeRelease",
                         "Crossfade",
                         "LevelDigt",
                         "LevelAnlg",
                         "LevelR128",
                         "PrepWithFaderLogicID",
                         "ESAM2OffLogicID",
                         "MasterALogicID",
                         "MasterBLogicID",
                         "SerialProtoType",
                         "DraftDevice",
                         "WizMode",
                         "WizType",
                         "WizardsConfigVersion",
                         "LogoID",
                         "ForceLoadCounter"};
  for (const char* name : names) {
    const std::wstring wide(name, name + std::strlen(name));
    EXPECT_NE(device.GetProperty(wide.c_str(), false), nullptr) << name;
  }
  // Neighbouring fields keep their own bits.
  device.SetPropertyUInt8(L"LegacyWizMode", 7);
  device.SetPropertyUInt8(L"LegacyWizType", 2);
  device.SetPropertyUInt8(L"ConsoleType", 1);
  device.SetPropertyUInt8(L"InputMeterTimeRelease", 70);
  device.SetPropertyUInt8(L"TFTAutoAssignment", 1);
  device.SetPropertyUInt8(L"WizType", 1);
  EXPECT_EQ(device.GetPropertyUInt8(L"LegacyWizMode", false), 7);
  EXPECT_EQ(device.GetPropertyUInt8(L"LegacyWizType", false), 2);
  EXPECT_EQ(device.GetPropertyUInt8(L"ConsoleType", false), 1);
  // This field was never set. It must still read 0 after the writes to the other fields, as must
  // InputMeterTimeAttack after 70 went into the release time.
  EXPECT_EQ(device.GetPropertyUInt8(L"LLRRSingleChannelMode", false), 0);
  EXPECT_EQ(device.GetPropertyUInt8(L"InputMeterTimeRelease", false), 70);
  EXPECT_EQ(device.GetPropertyUInt8(L"InputMeterTimeAttack", false), 0);
  EXPECT_TRUE(device.IsWizTypeOne());
  EXPECT_TRUE(device.IsWizTypePropertyOne());
  // Written after WizType, which must still be 1 afterwards; a write that spilled over would
  // change it.
  device.SetWizardsConfigVersion(9);
  EXPECT_EQ(device.GetPropertyUInt8(L"WizardsConfigVersion", false), 9);
  EXPECT_EQ(device.GetPropertyUInt8(L"WizType", false), 1);
  EXPECT_EQ(device.GetVirtualMixer(3), nullptr);
  // The tree: DSP frame, no mixers, audio, logic, TFT scheme.
  EXPECT_EQ(device.GetTreeChildCount(), 4u);
}

// Runs the streaming test below once for each entry of kBlockFormats, with the format as the
// parameter.
class BaseDeviceFormats : public ::testing::TestWithParam<Format> {};

TEST_P(BaseDeviceFormats, RoundTripsAndIgnoresTheTimeUnderNoTimeModes) {
  DeviceScope scope;
  TBaseDevice written(nullptr, 64);
  written.SetPropertyText(L"Name", L"Core_A");
  written.SetPropertyText(L"ProjectID", L"ABCD");
  written.SetPropertyUInt32(L"LastChange", 123456);
  Platform::MemoryStream stream;
  // Results below BF_FIRST_ERROR count as success, so the test compares with that bound and not
  // with a single good code.
  ASSERT_LT(MakeFilter(GetParam(), &stream, 0)->Write(L"QX9", &written), BF_FIRST_ERROR);
  // Writing leaves the position at the end of the data; without the rewind the reader would find
  // nothing.
  stream.SetPosition(0);
  TBaseDevice read(nullptr, 64);
  ASSERT_LT(MakeFilter(GetParam(), &stream, 0)->Read(L"QX9", &read), BF_FIRST_ERROR)
      << Bytes(stream);
  EXPECT_EQ(Name(&read), L"Core_A");
  EXPECT_EQ(read.GetPropertyText(L"ProjectID", nullptr, L""), L"ABCD");
  EXPECT_EQ(read.GetLastChange(), 123456u);

  // Two devices that differ only in their last change stream alike in mode 0x10. The file
  // header is left out: it carries the time of the write, which can tick between the two.
  TBaseDevice other(nullptr, 64);
  other.SetPropertyText(L"Name", L"Core_A");
  other.SetPropertyText(L"ProjectID", L"ABCD");
  // Name and project ID equal those of the first device, so 999 against 123456 is the one
  // difference between the two.
  other.SetPropertyUInt32(L"LastChange", 999);
  Platform::MemoryStream a;
  Platform::MemoryStream b;
  MakeFilter(GetParam(), &a, 0x10 | BF_MODE_NO_FILE_HEADER)->Write(L"QX9", &written);
  MakeFilter(GetParam(), &b, 0x10 | BF_MODE_NO_FILE_HEADER)->Write(L"QX9", &other);
  EXPECT_EQ(Bytes(a), Bytes(b));
  Platform::MemoryStream c;
  // The counterpart in mode 0: LastChange is part of the stream there, as the 123456 read back
  // above shows, so the bytes must differ.
  MakeFilter(GetParam(), &c, 0)->Write(L"QX9", &other);
  EXPECT_NE(Bytes(c), Bytes(stream));
}

INSTANTIATE_TEST_SUITE_P(All, BaseDeviceFormats, ::testing::ValuesIn(QrbTest::kBlockFormats));

TEST(BaseDevice, NewDevicesAreNamedFromTheirNumber) {
  DeviceScope scope;
  QrbTest::TestDeviceProject sample;
  // Set before a device is added, because a new device takes the project's ID over when it joins.
  sample.project.SetPropertyText(L"ProjectID", L"WXYZ");
  EXPECT_EQ(Name(sample.AddDevice(13, 64)), L"Device_1");
  TBaseDevice* seventh = sample.AddDevice(13, 70);
  // The number in the name is the device ID less 63: 64 gives Device_1 and 70 gives Device_7,
  // whether or not the IDs between are in use.
  EXPECT_EQ(Name(seventh), L"Device_7");
  EXPECT_EQ(seventh->GetPropertyText(L"ProjectID", nullptr, L""), L"WXYZ");
  EXPECT_EQ(seventh->GetFittingState(), FITSTATE_NONE);
}

TEST(BaseDevice, RenamesAreCheckedFilteredAndAskedFor) {
  DeviceScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* first = sample.AddDevice(13, 64);
  TBaseDevice* second = sample.AddDevice(13, 65);
  {
    QrbTest::MessageBoxRecorder boxes;
    // An exact duplicate is refused: the old name stays and one message box appears.
    second->SetPropertyText(L"Name", L"Device_1");
    EXPECT_EQ(Name(second), L"Device_2");
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{MSG_LABEL_IN_USE});
    EXPECT_EQ(boxes.texts.at(0), L"This label is already used. Choose another unique label.");
    // Differs from Device_1 in case alone and is accepted, so the check for duplicates is
    // case-sensitive.
    second->SetPropertyText(L"Name", L"DEVICE_1");
    EXPECT_EQ(Name(second), L"DEVICE_1");
    // The space and the slash each become an underscore. This happens silently; the box count
    // below is still 1 from the duplicate.
    second->SetPropertyText(L"Name", L"Core 1/A");
    EXPECT_EQ(Name(second), L"Core_1_A");
    EXPECT_EQ(boxes.codes.size(), 1u);
  }
  // With streams provided, a rename has to be confirmed. The flag is static, so it is set back at
  // the end of the test.
  QrbTest::TFakeIOConfig::providesStreams = true;
  {
    // This recorder answers the question with No, which must leave Device_1 unchanged; the next
    // block repeats the same rename with Yes.
    QrbTest::MessageBoxRecorder no(Qrbinfo_ns::kAnswerNo);
    first->SetPropertyText(L"Name", L"Stage");
    EXPECT_EQ(Name(first), L"Device_1");
    ASSERT_EQ(no.codes.size(), 1u);
    EXPECT_EQ(no.codes[0], MSG_ASK_DEVICE_RENAME_AES67);
    EXPECT_NE(no.texts[0].find(L"change the device name?"), std::wstring::npos);
  }
  {
    QrbTest::MessageBoxRecorder yes(Qrbinfo_ns::kAnswerYes);
    first->SetPropertyText(L"Name", L"Stage");
    EXPECT_EQ(Name(first), L"Stage");
  }
  QrbTest::TFakeIOConfig::providesStreams = false;
}

TEST(BaseDevice, RenumberingMovesOnlyThatDevicesIDs) {
  DeviceScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 65);
  // IDs come in pairs, one carrying the device's own number 65 and one carrying another, to show
  // which of them follow the change to 66.
  auto audio65 = QrbTest::MakeAudioID(device, sample.Registry(2), QrbTest::AudioValue(65, 12));
  auto audio67 = QrbTest::MakeAudioID(device, sample.Registry(2), QrbTest::AudioValue(67, 12));
  // Logic and pot IDs keep the device number in the top byte: (65 << 24) | 5 is entry 5 of device
  // 65.
  TFakeLogicID logicFree(device, sample.Registry(1), (65u << 24) | 5, LOGIC_PROVIDER_NONE);
  TFakeLogicID logicProvided(device, sample.Registry(1), (65u << 24) | 6, 2);
  TFakeLogicID logicOther(device, sample.Registry(1), (66u << 24) | 7, LOGIC_PROVIDER_NONE);
  TFakePotID pot65(device, sample.Registry(3), (65u << 24) | 3);
  TFakePotID pot67(device, sample.Registry(3), (67u << 24) | 3);
  auto registered = QrbTest::AddSignalSource(device, {{63, 3, 8, false, 0, 0x40, true}});

  device->SetID(66, 0);
  EXPECT_EQ(audio65->GetDeviceID(), 66);
  EXPECT_EQ(audio67->GetDeviceID(), 67);
  EXPECT_EQ(logicFree.GetDeviceID(), 66);
  // Of the logic IDs only those of provider type 31 are collected before the change.
  EXPECT_EQ(logicProvided.GetDeviceID(), 65);
  // This ID carried 66 from the start, the number the device now takes, and it simply keeps it.
  EXPECT_EQ(logicOther.GetDeviceID(), 66);
  EXPECT_EQ(pot65.GetDeviceID(), 66);
  EXPECT_EQ(pot67.GetDeviceID(), 67);
  // The address held by a registered signal source must follow as well; shifting right by 24
  // leaves its device number.
  EXPECT_EQ(*registered->GetAudioIDProvider(0)->GetDataAddrRef() >> 24, 66u);
}

TEST(BaseDevice, CopyLabelsTheCopy) {
  DeviceScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* source = sample.AddDevice(13, 64);
  TBaseDevice* copy = sample.AddDevice(13, 65);
  // The target was Device_2 before the call. Copying replaces that with the source's name plus a
  // suffix, so the two names stay distinct.
  copy->CopyFrom(static_cast<IMPObject*>(source), nullptr);
  EXPECT_EQ(copy->GetName(), L"Device_1 (copy)");
}

// A device whose hardware fits: its routing tables are made.
class TFittedDevice : public TBaseDevice {
 public:
  using TBaseDevice::TBaseDevice;
  // The update and the later query both answer FITSTATE_FITTED, so the result is the same
  // whichever of the two a caller asks.
  std::int32_t UpdateHWFitting(bool) override { return FITSTATE_FITTED; }
  std::int32_t GetFittingState() override { return FITSTATE_FITTED; }
};

TEST(BaseDevice, ConfigurationStreamReadsBackOrIsEmpty) {
  DeviceScope scope;
  QrbTest::TestDeviceProject sample;
  // Built by hand because the test needs its own subclass. The order is insertion into the
  // project's list, then the ID, then InitAfterInsert; the stream read back below shows the name
  // Device_1 that belongs to ID 64.
  auto* device = new TFittedDevice(sample.project.GetNetDevices(), 0);
  sample.project.GetNetDevices()->InsertElem(static_cast<std::uint32_t>(-1), device, false);
  device->SetID(64, 0);
  device->InitAfterInsert();
  // 255 is the highest value of an 8-bit counter, so the forced write below must take it round to
  // 0.
  device->SetPropertyUInt8(L"ForceLoadCounter", 255);
  {
    Platform::MemoryStream stream;
    ASSERT_TRUE(device->WriteConfigStream(&stream, nullptr, 0, true));
    EXPECT_EQ(device->GetPropertyUInt8(L"ForceLoadCounter", false), 0);
    EXPECT_EQ(sample.project.GetOperationWord(), 3);
    stream.SetPosition(0);
    // One reader takes both blocks in the order they lie in the stream: the global data first,
    // then the device. Reading the device first would meet the wrong block.
    TBigBinaryFilter reader(&stream, 6, nullptr);
    QrbTest::TGlobalDataStandIn global(nullptr);
    EXPECT_LT(reader.Read(L"QG6", &global), BF_FIRST_ERROR);
    TBaseDevice read(nullptr, 64);
    EXPECT_LT(reader.Read(L"QX9", &read), BF_FIRST_ERROR);
    EXPECT_EQ(read.GetName(), L"Device_1");
  }
  {
    // Without force the counter stays.
    Platform::MemoryStream stream;
    ASSERT_TRUE(device->WriteConfigStream(&stream, nullptr, 0, false));
    EXPECT_EQ(device->GetPropertyUInt8(L"ForceLoadCounter", false), 0);
  }
  {
    // Makes the fitting fail through a static flag, which is set back below so that later tests
    // fit again.
    QrbTest::TFakeFittingProcessor::fits = false;
    Platform::MemoryStream stream;
    stream.Write("junk", 4);
    EXPECT_FALSE(device->WriteConfigStream(&stream, nullptr, 0, true));
    // Force was requested, but a failed write must not advance the counter: it stays at 0 and does
    // not become 1.
    EXPECT_EQ(device->GetPropertyUInt8(L"ForceLoadCounter", false), 0);
    QrbTest::TFakeFittingProcessor::fits = true;
  }
}

TEST(BaseDevice, DeletionRemovesUnitsAndTheDeviceFromTheProjectList) {
  DeviceScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  AddUnit(device, 1, 4134);
  AddUnit(device, 2, 733);
  EXPECT_EQ(sample.project.GetAllDevices()->Size(), 1u);
  // Called directly so that the emptied unit list can be checked while the device still exists;
  // DeleteObject below then takes the device out of the project.
  device->BeforeDelete();
  EXPECT_EQ(device->GetIOUnits()->Size(), 0u);
  sample.project.GetNetDevices()->DeleteObject(device);
  EXPECT_EQ(sample.project.GetAllDevices()->Size(), 0u);
}

namespace {

// A device whose routing update fails.
class TUnroutableDevice : public TBaseDevice {
 public:
  using TBaseDevice::TBaseDevice;
  bool UpdateRoutingTables(TObjectsList*) override { return false; }
};

}  // namespace

TEST(BaseDevice, AFailedRoutingUpdateWritesNothing) {
  DeviceScope scope;
  QrbTest::TestDeviceProject sample;
  auto* device = new TUnroutableDevice(sample.project.GetNetDevices(), 0);
  sample.project.GetNetDevices()->InsertElem(static_cast<std::uint32_t>(-1), device, false);
  device->SetID(64, 0);
  device->InitAfterInsert();
  Platform::MemoryStream stream;
  // Old content goes in first, so the size of 0 below shows that a failed write empties the
  // stream, not merely that it adds nothing.
  stream.Write("junk", 4);
  EXPECT_FALSE(device->WriteConfigStream(&stream, nullptr, 0, true));
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(device->GetPropertyUInt8(L"ForceLoadCounter", false), 0);
}

TEST(BaseDevice, TheSnapshotLimitAppliesOnlyWhenDefined) {
  DeviceScope scope;
  {
    QrbTest::TestDeviceProject sample;
    TBaseDevice* device = sample.AddDevice(13, 64);
    // Three snapshots are one more than the limit of 2 set further down, so trimming shows as a
    // change from 3 to 2.
    for (std::uint32_t i = 0; i < 3; ++i)
      device->GetMixerSnapshots()->InsertNewObject(-1)->AsBO()->SetID(i + 1, 0);
    AddUnit(device, 1, 4134);
    AddUnit(device, 2, 733);
    // The built-in constants are in force here, and under them the hook leaves all three snapshots
    // in place.
    EXPECT_TRUE(device->HWInfoUpdateHook(1, 2));
    EXPECT_EQ(device->GetMixerSnapshots()->Size(), 3u);
    // Every unit's "before" step runs before the first "after" step, over one shared map.
    auto* first = dynamic_cast<QrbTest::TFakeIOUnit*>(device->GetIOUnit(1));
    auto* second = dynamic_cast<QrbTest::TFakeIOUnit*>(device->GetIOUnit(2));
    EXPECT_EQ(first->steps, (std::vector<std::uint32_t>{1101, 301}));
    EXPECT_EQ(second->steps, (std::vector<std::uint32_t>{1202, 402}));
    // Replaces the constants while the device is alive. The next run of the hook reads the new
    // limit and removes the surplus snapshot.
    TConstants::Instance().SetLines(QrbTest::ConstantsWithDefaults({L"MAX_MIXER_SNAPSHOTS=2"}));
    EXPECT_TRUE(device->HWInfoUpdateHook(1, 2));
    EXPECT_EQ(device->GetMixerSnapshots()->Size(), 2u);
  }
}
