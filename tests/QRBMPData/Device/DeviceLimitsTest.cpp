/*
 * Checks the limits and levels that a device works out from its core unit's part and from named
 * constants. CoreScope imports an invented part and owns a TFakeDevice, AddCore gives that device
 * a core of this part, and the overrides map supplies constants that a test can change between two
 * calls. Calls written with TBaseDevice:: bypass virtual dispatch and so reach the base class
 * itself. The level tests write to a TLevelChannel, whose properties show what was stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "support/ModelFakes.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
using namespace QrbTest;

namespace {

// An invented core whose part allows bus formats 0 and 2 and the bus types 1 and 2.
const char* const kCoreParts = R"(
<PART typeid="30" name="Cedarcore" class="3">
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <RELATION key="ALLOW_BUS_FORMATS_ENH" terms="0,2"/>
    <RELATION key="ALLOW_BUS_TYPES_ENH" terms="1,2"/>
    <RELATION key="ALLOW_FIXED_PROC_ENH" terms="7,8,9"/>
  </FUNCTIONBLOCK>
</PART>
)";

// Holds everything in the order it is needed. The model looks parts up through a shared database
// pointer, so that pointer is set only after the import and taken back before the database is
// destroyed.
struct CoreScope {
  CoreScope() {
    RegisterMPTypes();
    EXPECT_TRUE(QrbTest::ImportPartsXML(db, kCoreParts));
    SetModelHWInfoDB(db.Get());
  }
  ~CoreScope() {
    // The units go first, while the types are still registered and the part database can still be
    // reached.
    units.Clear();
    SetModelHWInfoDB(nullptr);
    UnregisterMPTypes();
  }
  // Sets the type to 30, the typeid of the invented part, and enters the unit as the device's
  // core. Without this call the device has no core, which one test relies on.
  TIOUnit* AddCore() {
    auto* unit = dynamic_cast<TIOUnit*>(units.InsertNewObject(-1));
    unit->SetID(1, 0);
    unit->SetTypeID(30);
    device.coreUnit = unit;
    return unit;
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
  TFakeDevice device{nullptr, 64};
  // Refers to the device's own list, so it has to be declared after the device.
  TMPObjectVec& units = *device.GetIOUnits();
};

// An I/O channel as far as the levels read and write it.
class TLevelChannel : public TMPObject, public IMPChannel {
 public:
  TLevelChannel(std::uint8_t ioType, std::int8_t maxLevel) : TMPObject(nullptr, 1, 0, 0) {
    Bo_ns::TQRBPropertyInfoTypesEx d[] = {
        {L"IOType", Bo_ns::ttypUInt8, Bo_ns::tstorValue, Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
        {L"MaxLevel", Bo_ns::ttypInt8, Bo_ns::tstorValue, Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
        {L"Headroom", Bo_ns::ttypInt8, Bo_ns::tstorValue, Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
    };
    AddProperties(d, 3, Bo_ns::PROP_GROUP_FIXED_NAME);
    SetPropertyUInt8(L"IOType", ioType);
    SetPropertyInt8(L"MaxLevel", maxLevel);
    // 99 marks a headroom that was not written, since no case expects it as a calculated result.
    SetPropertyInt8(L"Headroom", 99);
  }
  // Takes the first property again and again, because the remaining ones move up after each
  // removal.
  ~TLevelChannel() override {
    while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  }
  IMPObject* AsMPO() override { return this; }
  TAudioID GetAudioID(std::uint32_t) override { return TAudioID(nullptr, 0u); }
  ISignalProvidingObject* AsSignalProvidingObject() override { return nullptr; }
  Hwinfo_ns::IHWSignal* GetSignalInfo() override { return nullptr; }
  Hwinfo_ns::IHWChannel* GetChannelInfo(bool) override { return nullptr; }
  bool IsHidden() override { return false; }
  bool HasUnitProvider() override { return false; }
  void InitPropsByHWCh(Hwinfo_ns::IHWChannel*) override {}
  bool SetLabel(const std::wstring& text, bool) override { return TMPObject::SetLabel(text); }
  // Reads back the property set in the constructor, so each case chooses the I/O type of its
  // channel.
  std::int32_t GetIOType() override { return GetPropertyUInt8(L"IOType"); }
  // It routes nothing and keeps no settings of its own.
  std::uint32_t GetSubChannelAudioIDValue(std::uint32_t n) override { return n; }
  IOutputRouting* GetSubChannelOutputRouting(std::uint32_t, std::int32_t) override {
    return nullptr;
  }
  IAES67StreamConfig* GetSubChannelAES67Config(std::uint32_t, std::int32_t) override {
    return nullptr;
  }
  bool HasOutputRouting() override { return false; }
  bool SetSubChannelSource(IAudioID*, std::uint32_t) override { return false; }
  bool SetMuteLogic(std::uint8_t, std::uint8_t) override { return false; }
  std::uint8_t GetMuteLogics(bool& hasSource) override {
    hasSource = false;
    return 0;
  }
  void MoveOutputRoutings(std::uint32_t, std::uint32_t) override {}
  bool GetChannelSettings(TChannelSettings*) override { return false; }
  bool ApplyChannelSettings(TChannelSettings*) override { return false; }
  void CopyPropertiesFrom(IMPChannel*) override {}
  bool CopySettingsTo(IMPChannel*&) override { return false; }
};

// The part's list "0,2" decides up to bus type 2: format 1 is refused and format 2 accepted. For
// type 3 the part isn't asked, and formats 0 and 1 are allowed but not 2; type 4 refuses format 0.
TEST(DeviceLimits, BusFormatsFollowTheCorePartUpToBusType2) {
  CoreScope s;
  s.AddCore();
  struct Case {
    std::uint32_t format;
    std::uint8_t busType;
    bool allowed;
  } cases[] = {{0, 0, true}, {1, 1, false}, {2, 2, true}, {0, 3, true},
               {1, 3, true}, {2, 3, false}, {0, 4, false}};
  for (const Case& c : cases)
    EXPECT_EQ(s.device.IsBusFormatAllowed(c.format, c.busType), c.allowed)
        << c.format << "/" << int(c.busType);
  EXPECT_TRUE(s.device.IsBusTypeAllowed(2));
  EXPECT_FALSE(s.device.IsBusTypeAllowed(3));
  Bo_ns::TObjectsList list;
  // The relation has three terms, 7, 8 and 9, and the answer is the number of entries listed.
  EXPECT_EQ(s.device.ListAllowedFixedProcessing(&list), 3u);
  EXPECT_EQ(s.device.TBaseDevice::GetCoreTypeNumber(), 30u);
}

// The entry left in the list beforehand shows that it is emptied even when there is nothing to
// add.
TEST(DeviceLimits, WithoutACoreUnitTheListsAreEmptyAndTheTypeNumberIs0) {
  CoreScope s;
  Bo_ns::TObjectsList list;
  list.Add(Bo_ns::TListObject(5, L"left over"));
  EXPECT_EQ(s.device.ListAllowedFaderProcessing(&list), 0u);
  EXPECT_EQ(list.Count(), 0u);
  // Bus type 0 needs the part's list and is refused without a core, while type 3 has a rule of its
  // own and still works.
  EXPECT_FALSE(s.device.IsBusFormatAllowed(0, 0));
  EXPECT_TRUE(s.device.IsBusFormatAllowed(1, 3));
  EXPECT_EQ(s.device.TBaseDevice::GetCoreTypeNumber(), 0u);
}

// Logic exchange needs the constant, and with the argument true also the device's SendLogicControl
// property.
TEST(DeviceLimits, ConstantsAreReadOnEveryCall) {
  CoreScope s;
  s.device.overrides[L"RESOURCE.ALLOW_LOGIC_EXCHANGE_CNW"] = 1;
  s.device.overrides[L"RESOURCE.MAX_MIXERS"] = 3;
  EXPECT_TRUE(s.device.TBaseDevice::AllowsLogicExchange(false));
  EXPECT_FALSE(s.device.TBaseDevice::AllowsLogicExchange(true));
  s.device.SetPropertyUInt8(L"SendLogicControl", 1);
  EXPECT_TRUE(s.device.TBaseDevice::AllowsLogicExchange(true));
  EXPECT_EQ(s.device.GetMaxMixers(), 3);
  // Both constants change after they have been read once; a stored copy would still answer 3 and
  // true.
  s.device.overrides[L"RESOURCE.MAX_MIXERS"] = 5;
  s.device.overrides[L"RESOURCE.ALLOW_LOGIC_EXCHANGE_CNW"] = 0;
  EXPECT_EQ(s.device.GetMaxMixers(), 5);
  EXPECT_FALSE(s.device.TBaseDevice::AllowsLogicExchange(false));
}

// With type 0 nothing is restricted, even after the lists have been loaded: the three sample logic
// IDs are visible and the key logic is allowed.
TEST(DeviceLimits, WizardListsAreEmptyWhileTheWizardTypeIs0) {
  CoreScope s;
  s.device.SetPropertyUInt8(L"WizType", 0);
  s.device.LoadWizardLists();
  for (std::uint32_t value : {0u, 7u, 0x40000001u}) EXPECT_TRUE(s.device.IsLogicIDVisible(value));
  EXPECT_TRUE(s.device.IsTFTKeyLogicAllowed(3, 4));
  EXPECT_FALSE(s.device.IsMatrixDevice());
  EXPECT_FALSE(s.device.UsesAudioNetworkParts());
}

// For type 3 the headroom is the level minus the channel's MaxLevel, at most 0: 6 - 24 = -18,
// while 30 - 24 is cut to 0. The last case would be -128 - 127 = -255 and is held at -128, the
// lowest 8-bit value. Type 1 takes the level as it is. Types 0 and 100 are refused and keep 99.
TEST(DeviceLevels, DefaultsAndHeadroomByIOType) {
  CoreScope s;
  TIOUnit* unit = s.AddCore();
  s.device.overrides[L"RESOURCE.MAX_DBU"] = 24;
  struct Case {
    std::uint8_t ioType;
    std::int8_t maxLevel;
    std::int8_t maxLevelIn;
    std::int8_t level;
    bool written;
    std::int8_t headroom;
  } cases[] = {
      {3, 24, 0, 6, true, -18},      {3, 24, 0, 24, true, 0},  {3, 24, 0, 30, true, 0},
      {17, 0, 18, 6, true, 6},       {17, 0, 18, 10, true, 6}, {17, 0, 32, 6, true, -6},
      {1, 0, 0, -9, true, -9},       {0, 0, 0, 6, false, 99},  {100, 0, 0, 6, false, 99},
      {3, 127, 0, -128, true, -128},
  };
  for (const Case& c : cases) {
    TLevelChannel channel(c.ioType, c.maxLevel);
    // Matters for type 17, which follows the unit's input level: at level 6 a MaxLevelIn of 18
    // gives 6 and one of 32 gives -6. Raising the level to 10 still gives 6.
    unit->SetPropertyInt8(L"MaxLevelIn", c.maxLevelIn);
    EXPECT_EQ(s.device.SetChannelHeadroom(&channel, c.level, unit), c.written)
        << int(c.ioType) << " " << int(c.level);
    EXPECT_EQ(channel.GetPropertyInt8(L"Headroom"), c.headroom)
        << int(c.ioType) << " " << int(c.level);
  }
  s.device.SetDefaultLevels();
  EXPECT_EQ(s.device.GetPropertyInt8(L"LevelDigt"), -9);
  EXPECT_EQ(s.device.GetPropertyInt8(L"LevelR128"), -9);
  EXPECT_EQ(s.device.GetPropertyInt8(L"LevelAnlg"), 6);
  TLevelChannel digital(1, 0);
  // No level is passed here; it comes from the device's defaults set above, so a channel of type 1
  // ends at -9 instead of the 99 it started with.
  EXPECT_TRUE(s.device.ApplyLevelToChannel(&digital, unit));
  EXPECT_EQ(digital.GetPropertyInt8(L"Headroom"), -9);
  // A null channel is answered with false, like an I/O type that has no headroom.
  EXPECT_FALSE(s.device.SetChannelHeadroom(nullptr, 6, unit));
}

}  // namespace
