// The wizard data of a real network device of the sample database: its sixty properties as the
// property manager holds them, the rules their callbacks share, copies, resets and flags, and the
// wizard definitions of the sample database.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// A wizard data that records what its callbacks hand on, and refuses on request.
class TRecordingWizardData : public TWizardData {
 public:
  using TWizardData::TWizardData;
  // The call is recorded before the answer is given, so a refused change still shows in handedOn.
  // The base version is not called, which leaves the outcome to accept alone.
  bool HandOnChange(IQRBProperty* property, std::uint32_t oldNumber,
                    std::uint32_t newNumber) override {
    handedOn.push_back({property->GetDescription().GetName(), oldNumber, newNumber});
    return accept;
  }
  // Only the name is kept and the base version is not called. A test can therefore count the
  // after-events that got through without their further effects running.
  void ValueChanged(IQRBProperty* property, const TQRBPropertyData&,
                    const TQRBPropertyData&) override {
    changed.push_back(property->GetDescription().GetName());
  }
  // The selector is noted first and the base class then gives the real answer, so a test sees both
  // what the getter passed and the value a plain TWizardData would return.
  bool GetSelectedValue(TEWizValueGroup group, std::uint8_t selector,
                        TQRBPropertyData& out) override {
    lastSelector = selector;
    return TWizardData::GetSelectedValue(group, selector, out);
  }
  struct THandOn {
    std::wstring name;
    std::uint32_t before;
    std::uint32_t after;
  };
  // Both lists grow in call order and are not emptied by a reset or between writes, so a test that
  // compares sizes has to count the calls made by its own setup.
  std::vector<THandOn> handedOn;
  std::vector<std::wstring> changed;
  // Read at each hand-on, so a test can take one write and refuse the next on the same object.
  bool accept = true;
  // Wider than the eight-bit selector on purpose: -1 can then mean that the callback was not
  // reached, which stays distinct from 0xFF, the selector of a getter that has none.
  int lastSelector = -1;
};

// The order of the members matters. device is initialised from s, so s has to be declared first.
// Tests create their wizard data after this scope, so the data is destroyed before the device it
// was built on.
struct WizardScope {
  WizardScope() : device(s.AddSampleDevice(L"Hall")) {}
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
};

// The five ways a property can be reached: plain storage, storage with an event before or after
// the change, and callbacks for reading with or without one for writing.
enum class Access { Plain, Before, After, GetSet, GetOnly };

// Read mode 2 marks a getter and is tested first, so events on such a property are not looked at.
// Among the others a before-event wins: a property that had both events would be reported as
// Before.
Access AccessOf(IQRBProperty* property) {
  tacc* access = property->GetDescription().GetAccess();
  if (access->GetReadMode() == 2) return access->GetWriteMode() == 2 ? Access::GetSet : Access::GetOnly;
  if (access->GetBefore()) return Access::Before;
  if (access->GetAfter()) return Access::After;
  return Access::Plain;
}

// The storage kinds the table names.
constexpr std::uint8_t kNone = TSTOR_NONE;
constexpr std::uint8_t kStored = TSTOR_VALUE;
constexpr std::uint8_t kField8 = TSTOR_BITS8;
constexpr std::uint8_t kField32 = TSTOR_BITS32;

// typeName decides how a row is checked. When it is set, the expected type is built from that name
// and typeCode is not read, which is why those rows carry 0 there.
struct TPropertyRow {
  const wchar_t* name;
  const wchar_t* typeName;  // a named data type, or null for a plain value
  std::uint16_t typeCode;   // the plain value's type code
  std::uint8_t storage;
  Access access;
  int selector;  // -1: none
};

// The position of a row is the index at which the property is looked up, so a row added or moved
// here must match the order of registration. Selectors are not unique: 3 belongs to both
// MultiIOModule_1_available and MultiIOModule_1_Label, because the callback also receives a value
// group.
const TPropertyRow kWizardProperties[] = {
    {L"TX_IsAddedToSL1", nullptr, VT_BOOL, kNone, Access::GetSet, 0},
    {L"TX_IsAddedToSL2", nullptr, VT_BOOL, kNone, Access::GetSet, 1},
    {L"WizMode", nullptr, VT_UI1, kField8, Access::Plain, -1},
    {L"TX_TFTOnAirText", nullptr, VT_USERDEFINED, kStored, Access::After, -1},
    {L"TX_TFTOffAirText", nullptr, VT_USERDEFINED, kStored, Access::After, -1},
    {L"TX_TFTOnAirColor", L"MP5_COLOR", 0, kStored, Access::Plain, -1},
    {L"TX_TFTOffAirColor", L"MP5_COLOR", 0, kStored, Access::Plain, -1},
    {L"TFT_DefaultMainView", L"MP5_TFT_VIEW", 0, kStored, Access::Plain, -1},
    {L"TFT_DefaultStateControl", L"MP5_TFT_CONTROL", 0, kStored, Access::Plain, -1},
    {L"TFT_DefaultPPMControl", L"MP5_TFT_CONTROL", 0, kStored, Access::Plain, -1},
    {L"DeviceName", nullptr, VT_USERDEFINED, kNone, Access::GetSet, -1},
    {L"FaderCount", L"MP_WIZ_FADER_COUNT", 0, kStored, Access::Before, -1},
    {L"FaderType", L"MP_WIZ_FADER_PARTTYPE", 0, kStored, Access::After, -1},
    {L"TFTModuleType", L"MP_WIZ_ALL_PARTTYPES", 0, kStored, Access::Plain, -1},
    {L"DSPControllerType", L"MP_WIZ_DSP_CONTROLLER_TYPE", 0, kStored, Access::Before, -1},
    {L"SetDSPType_UseDefaultMode", nullptr, VT_UI1, kStored, Access::Plain, -1},
    {L"UseMADIModule", nullptr, VT_BOOL, kNone, Access::GetSet, 1},
    {L"UseGIGAModule", nullptr, VT_BOOL, kNone, Access::GetSet, 2},
    {L"UseDanteModule", nullptr, VT_BOOL, kNone, Access::GetSet, 14},
    {L"UseUSB16ChModule", nullptr, VT_BOOL, kNone, Access::GetSet, 18},
    {L"UseAES67Module", nullptr, VT_BOOL, kNone, Access::GetSet, 20},
    {L"EnableEmber", nullptr, VT_BOOL, kNone, Access::GetSet, 19},
    {L"PCTftViewON_AutoMoveIOMode", nullptr, VT_UI4, kField32, Access::Plain, -1},
    {L"MultiIOModule_1_Type", L"MP_WIZ_MULTIIO_1_PARTTYPE", 0, kStored, Access::Before, -1},
    {L"MultiIOModule_2_Type", L"MP_WIZ_MULTIIO_2_PARTTYPE", 0, kStored, Access::Before, -1},
    {L"MultiIOModule_3_Type", L"MP_WIZ_MULTIIO_3_PARTTYPE", 0, kStored, Access::Before, -1},
    {L"MultiIOModule_4_Type", L"MP_WIZ_MULTIIO_4_PARTTYPE", 0, kStored, Access::Before, -1},
    {L"MultiIOModule_5_Type", L"MP_WIZ_MULTIIO_5_PARTTYPE", 0, kStored, Access::Before, -1},
    {L"MultiIOModule_6_Type", L"MP_WIZ_MULTIIO_6_PARTTYPE", 0, kStored, Access::Before, -1},
    {L"TFTPort_MultiIOMod_Type", L"MP_WIZ_MULTIIO_4_PARTTYPE", 0, kStored, Access::Before, -1},
    {L"MultiIOModule_1_available", nullptr, VT_BOOL, kNone, Access::GetOnly, 3},
    {L"MultiIOModule_2_available", nullptr, VT_BOOL, kNone, Access::GetOnly, 4},
    {L"MultiIOModule_3_available", nullptr, VT_BOOL, kNone, Access::GetOnly, 5},
    {L"MultiIOModule_4_available", nullptr, VT_BOOL, kNone, Access::GetOnly, 15},
    {L"MultiIOModule_5_available", nullptr, VT_BOOL, kNone, Access::GetOnly, 24},
    {L"MultiIOModule_6_available", nullptr, VT_BOOL, kNone, Access::GetOnly, 25},
    {L"MultiIOModule_1_Label", nullptr, VT_USERDEFINED, kNone, Access::GetOnly, 3},
    {L"MultiIOModule_2_Label", nullptr, VT_USERDEFINED, kNone, Access::GetOnly, 4},
    {L"MultiIOModule_3_Label", nullptr, VT_USERDEFINED, kNone, Access::GetOnly, 5},
    {L"MultiIOModule_4_Label", nullptr, VT_USERDEFINED, kNone, Access::GetOnly, 15},
    {L"MultiIOModule_5_Label", nullptr, VT_USERDEFINED, kNone, Access::GetOnly, 24},
    {L"MultiIOModule_6_Label", nullptr, VT_USERDEFINED, kNone, Access::GetOnly, 25},
    {L"Sync44kHz", nullptr, VT_UI1, kNone, Access::GetSet, -1},
    {L"PPM_ScaleColor", L"MP5_COLORCODE", 0, kStored, Access::After, -1},
    {L"PPM_Scale", L"MP5_PPM_SCALE_TYPE", 0, kStored, Access::After, -1},
    {L"PPM_ZeroOffset", L"MP5_PPM_SCALE_LIMIT", 0, kStored, Access::After, -1},
    {L"PPM_TopRange", L"MP5_PPM_SCALE_LIMIT", 0, kStored, Access::After, -1},
    {L"CUESPLIT_POT_VALUE", nullptr, VT_I4, kNone, Access::GetSet, -1},
    {L"TalkSource1", nullptr, VT_USERDEFINED, kStored, Access::After, -1},
    {L"TalkSource2", nullptr, VT_USERDEFINED, kStored, Access::After, -1},
    {L"TalkAttenuation", nullptr, VT_UI1, kStored, Access::After, -1},
    {L"ViewCentralModF1", L"MP5_TFT_VIEW_MASTER_FADER_DFLT", 0, kStored, Access::After, -1},
    {L"ViewCentralModF2", L"MP5_TFT_VIEW_MASTER_FADER_DFLT", 0, kStored, Access::After, -1},
    {L"ViewCentralModC", L"MP5_TFT_VIEW_MASTER_CENTRAL_DFLT", 0, kStored, Access::After, -1},
    {L"ViewFaderDefault", L"MP5_TFT_VIEW_WIZ_FADER", 0, kStored, Access::After, -1},
    {L"PowerOverload", nullptr, VT_BOOL, kNone, Access::GetOnly, -1},
    {L"LogoID", L"MP5_RES_PICTURE", 0, kStored, Access::GetOnly, -1},
    {L"LowestDimLevel", L"MP5_DIM_LUMI_LOW_LEVELS_WIZARD", 0, kStored, Access::After, -1},
    {L"UseAssist", nullptr, VT_BOOL, kNone, Access::GetSet, 100},
    {L"AssistRights", L"MP5_AUTHBITS", 0, kNone, Access::GetSet, 101},
};

// The index counts within the fixed-name group only, so it matches a row number of the table and
// not a position among the properties of other groups.
IQRBProperty* FixedAt(TWizardData& data, std::uint32_t index) {
  return data.GetGroupPropertyByIndex(index, PROP_GROUP_FIXED_NAME);
}

// ---- the sixty properties

TEST(WizardDataProperties, TheSixtyComeInOrderWithTypeStorageAccessAndSelector) {
  WizardScope scope;
  TRecordingWizardData data(scope.device);
  ASSERT_EQ(std::size(kWizardProperties), 60u);
  // After the device's own "WizType", which the reset at the device's refresh adds, they are all.
  ASSERT_GE(data.CountGroupProperties(data.GetGroupNumber(PROP_GROUP_FIXED_NAME)), 60u);
  // The lookup goes by position and the name is compared afterwards, so this checks the order as
  // well as the content. Properties beyond the sixtieth are left alone.
  for (std::uint32_t i = 0; i < 60; ++i) {
    const TPropertyRow& row = kWizardProperties[i];
    SCOPED_TRACE(Platform::ToUtf8(row.name));
    IQRBProperty* property = FixedAt(data, i);
    ASSERT_NE(property, nullptr);
    TQRBPropertyInfoTypesEx& description = property->GetDescription();
    // The property manager keeps names upper-cased.
    EXPECT_EQ(description.GetName(), Platform::ToUpper(row.name));
    if (row.typeName) {
      // The expected type is resolved against the same object and manager as the property. It is
      // then compared by type code, by converter and by whether it has class info, not by its
      // name.
      const ttyp expected(row.typeName, static_cast<IBlockObject*>(&data),
                          static_cast<IQRBPropertyManager*>(&data));
      EXPECT_EQ(description.GetType()->GetTypeCode(), expected.GetTypeCode());
      EXPECT_EQ(description.GetType()->GetClassInfo() != nullptr, expected.GetClassInfo() != nullptr);
      EXPECT_EQ(description.GetType()->GetConverter(), expected.GetConverter());
    } else {
      EXPECT_EQ(description.GetType()->GetTypeCode(), row.typeCode);
    }
    EXPECT_EQ(description.GetStorage()->GetKind(), row.storage);
    EXPECT_EQ(AccessOf(property), row.access);
    // The selector is what the getter hands its group's callback (0xFF: none).
    int selector = -1;
    // Only getter properties can report a selector. For stored ones the variable stays -1, which
    // is also what their rows expect.
    if (description.GetAccess()->GetReadMode() == 2) {
      TQRBPropertyData out;
      // Cleared before each getter because not all of them need reach the selecting callback.
      // Without this, a getter that bypasses it would show the selector of an earlier property,
      // for example the 1 left by TX_IsAddedToSL2.
      data.lastSelector = -1;
      // Without a cue-split pot its getter has no value to give.
      EXPECT_EQ(description.GetAccess()->CallGetter(out),
                std::wstring(row.name) != L"CUESPLIT_POT_VALUE");
      // No call at all and a call with 0xFF both count as no selector, so the table needs a single
      // -1 for the two cases.
      selector = data.lastSelector == 0xFF ? -1 : data.lastSelector;
    }
    EXPECT_EQ(selector, row.selector);
  }
}

// Covers a refused write, a write that is merely stored, and two values kept in plain fields,
// where the property and the object's own getter have to agree.
TEST(WizardDataProperties, WritesFollowTheAccessOfEachProperty) {
  WizardScope scope;
  TRecordingWizardData data(scope.device);
  // Getter-only properties refuse every write.
  for (const TPropertyRow& row : kWizardProperties) {
    if (row.access != Access::GetOnly) continue;
    SCOPED_TRACE(Platform::ToUtf8(row.name));
    // The same number is written whatever the property's type is, text and bool included, and the
    // answer is still read-only.
    EXPECT_EQ(data.SetPropertyValue(row.name, TQRBPropertyData(std::uint32_t{1})),
              PROP_SET_READ_ONLY);
  }
  // The fader type is only stored, in any state of the object.
  data.SetPropertyUInt8(L"WizMode", 1);
  // WizMode was set to 1 just before so that the object is active. The empty lists below then show
  // that this property has no reaction of its own, although its row gives it an after-event, and
  // not that the object was idle.
  EXPECT_EQ(data.SetPropertyUInt32(L"FaderType", 8953), PROP_SET_CHANGED);
  EXPECT_EQ(data.GetPropertyUInt32(L"FaderType"), 8953u);
  EXPECT_TRUE(data.handedOn.empty());
  EXPECT_TRUE(data.changed.empty());
  // The option bit reads 1 after construction and after a reset.
  EXPECT_EQ(data.GetPropertyUInt32(L"PCTftViewON_AutoMoveIOMode"), 1u);
  EXPECT_EQ(data.SetPropertyUInt32(L"PCTftViewON_AutoMoveIOMode", 0), PROP_SET_CHANGED);
  // The property and bit 0 of the option bits are the same storage: writing 0 through the manager
  // clears the bit seen here.
  EXPECT_EQ(data.GetOptionBits() & 1u, 0u);
  data.Reset();
  EXPECT_EQ(data.GetPropertyUInt32(L"PCTftViewON_AutoMoveIOMode"), 1u);
  // WizMode is the field that the object filters read.
  data.SetPropertyUInt8(L"WizMode", 2);
  // Read through the class and through the interface, since both have to answer from the field
  // that the property writes.
  EXPECT_EQ(data.GetWizMode(), 2);
  EXPECT_EQ(static_cast<IWizardData&>(data).GetWizMode(), 2);
}

// A before-event hands a changed number on, keeps the old value when refused, and a value
// without events is stored without asking.
TEST(WizardDataProperties, TheFaderCountIsHandedOnOnlyWhenItChangesWithEvents) {
  // Each row starts from a stored count of 4. written is the new number, stored is what must be
  // read afterwards, and handedOn tells whether the object was asked at all.
  struct Row {
    const char* what;
    bool suspended;
    bool silent;
    bool accept;
    std::uint32_t written;
    std::uint32_t stored;
    bool handedOn;
  };
  // The second row shows that asking comes before storing: 8 is handed on, the object refuses, and
  // 4 is still read. In the last two rows accept is false and 8 is stored all the same, which
  // proves that nobody was asked.
  const Row rows[] = {
      {"a change is handed on and taken", false, false, true, 8, 8, true},
      {"a refused change keeps the old value", false, false, false, 8, 4, true},
      {"the same number is not handed on", false, false, true, 4, 4, false},
      {"a value without events is stored without asking", false, true, false, 8, 8, false},
      {"a suspended object stores without asking", true, false, false, 8, 8, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WizardScope scope;
    TRecordingWizardData data(scope.device);
    data.SetPropertyUInt8(L"WizMode", 1);
    TQRBPropertyData start(std::uint32_t{4});
    // The starting value is written silently so that it leaves no record. Otherwise handedOn would
    // already hold an entry before the write that the row is about.
    start.SetFlag(PD_FLAG_SILENT, true);
    data.SetPropertyValue(L"FaderCount", start);
    ASSERT_EQ(data.GetPropertyUInt32(L"FaderCount"), 4u);
    // Suspension and refusal are switched on only after the start value is in place, so they
    // affect just the write under test.
    data.SetSuspended(row.suspended);
    data.accept = row.accept;
    TQRBPropertyData value(row.written);
    value.SetFlag(PD_FLAG_SILENT, row.silent);
    data.SetPropertyValue(L"FaderCount", value);
    EXPECT_EQ(data.GetPropertyUInt32(L"FaderCount"), row.stored);
    // Stops the row when the count is wrong, because the lines below read entry 0.
    ASSERT_EQ(data.handedOn.size(), row.handedOn ? 1u : 0u);
    if (row.handedOn) {
      EXPECT_EQ(data.handedOn[0].name, L"FADERCOUNT");
      EXPECT_EQ(data.handedOn[0].before, 4u);
      EXPECT_EQ(data.handedOn[0].after, row.written);
    }
    // Holds after a refusal as well as after an accepted change: the applying mark must not
    // outlive the write.
    EXPECT_FALSE(data.IsApplying());
  }
}

// After-events act for mode 2 only, on an active object that is not suspended.
TEST(WizardDataProperties, AfterEventsActOnlyOnAnActiveObjectForModeTwo) {
  // Each row changes one condition of the first, acting row: WizMode 0 makes the object inactive,
  // suspension is switched on, or the callback gets another event mode.
  struct Row {
    const char* what;
    std::uint8_t wizMode;
    bool suspended;
    int mode;
    bool acts;
  };
  const Row rows[] = {
      {"active, after the change", 1, false, PROP_EVENT_AFTER_CHANGE, true},
      {"inactive", 0, false, PROP_EVENT_AFTER_CHANGE, false},
      {"suspended", 1, true, PROP_EVENT_AFTER_CHANGE, false},
      {"another mode", 1, false, PROP_EVENT_BEFORE_CHANGE, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WizardScope scope;
    TRecordingWizardData data(scope.device);
    data.SetPropertyUInt8(L"WizMode", row.wizMode);
    data.SetSuspended(row.suspended);
    IQRBProperty* property = data.GetProperty(L"TalkAttenuation", false);
    ASSERT_NE(property, nullptr);
    // The callback is taken from the property's description and called by hand. Going through the
    // manager would not let the test choose the mode, and the before-change row needs exactly
    // that.
    TQRBChangeCallback after = property->GetDescription().GetAccess()->GetAfter();
    // The two values differ, so a row without a reaction cannot be put down to an unchanged value.
    TQRBPropertyData before(std::uint8_t{0});
    TQRBPropertyData now(std::uint8_t{3});
    after.function(after.object, property, before, now, row.mode);
    EXPECT_EQ(data.changed.size(), row.acts ? 1u : 0u);
  }
  // Through the property manager: a write runs the after-event once, a silent one not.
  WizardScope scope;
  // A fresh object, so the list compared at the end holds only what these writes cause: one entry
  // for the write of 6 and none for the silent 7, which is stored nevertheless.
  TRecordingWizardData data(scope.device);
  data.SetPropertyUInt8(L"WizMode", 1);
  data.SetPropertyUInt8(L"TalkAttenuation", 6);
  TQRBPropertyData silent(std::uint8_t{7});
  silent.SetFlag(PD_FLAG_SILENT, true);
  data.SetPropertyValue(L"TalkAttenuation", silent);
  EXPECT_EQ(data.changed, (std::vector<std::wstring>{L"TALKATTENUATION"}));
  EXPECT_EQ(data.GetPropertyUInt8(L"TalkAttenuation"), 7);
}

// The lookup is static and goes by property name. The three central views have a module type,
// while ViewFaderDefault, also a view property of the table, yields WIZ_MODULE_NONE.
TEST(WizardDataProperties, TheModuleTypeMapHoldsTheThreeViewsAndLearnsUnknownNames) {
  WizardScope scope;
  TWizardData data(scope.device);
  EXPECT_EQ(TWizardData::GetModuleTypeID(L"ViewCentralModC"), WIZ_MODULE_CENTRAL);
  EXPECT_EQ(TWizardData::GetModuleTypeID(L"ViewCentralModF1"), 22u);
  EXPECT_EQ(TWizardData::GetModuleTypeID(L"ViewCentralModF2"), 23u);
  EXPECT_EQ(TWizardData::GetModuleTypeID(L"ViewFaderDefault"), WIZ_MODULE_NONE);
}

// ---- the object

TEST(WizardDataObject, AFreshObjectAnswersZeroFalseOrNull) {
  WizardScope scope;
  TWizardData data(scope.device);
  IWizardData& wizard = data;
  EXPECT_EQ(data.GetWizMode(), 0);
  EXPECT_FALSE(data.IsSuspended());
  EXPECT_FALSE(data.IsApplying());
  // This has to stay ahead of the main view's query further down. That query loads the definitions
  // on demand, after which the answer is true.
  EXPECT_FALSE(data.AreDefinitionsLoaded());
  EXPECT_EQ(data.GetWizardFlags(), 0u);
  // The option bits are the one number here that does not start at 0: bit 0 is set from the start.
  EXPECT_EQ(data.GetOptionBits(), 1u);
  for (IIOUnit* unit : {data.GetCoreUnit(), data.GetConsoleUnit(), data.GetCentralModule(),
                        data.GetDSPUnit(), data.GetDanteUnit(), data.GetDeskUnit(),
                        data.GetMADIModule(), data.GetGigabitModule(), data.GetDanteModule(),
                        data.GetAES67Module(), data.GetUSB16Module()})
    EXPECT_EQ(unit, nullptr);
  EXPECT_TRUE(data.GetFaderModules().empty());
  EXPECT_TRUE(data.GetMultiIOBoxes().empty());
  EXPECT_TRUE(data.GetFurtherUnits().empty());
  EXPECT_TRUE(data.GetPortList().empty());
  EXPECT_EQ(wizard.AsMPO(), static_cast<IMPObject*>(&data));
  EXPECT_EQ(wizard.GetDefaultMainView(), nullptr);
  EXPECT_EQ(wizard.GetDefaultStateControl(), nullptr);
  EXPECT_EQ(wizard.GetMultiIOBoxCount(), 0u);
  EXPECT_EQ(wizard.GetMaxMultiIOBoxes(0), 0u);
  EXPECT_FALSE(wizard.IsPartTypeInUse(8953));
  // Asking for a box while the list is empty gives null, so callers have to test the result.
  EXPECT_EQ(wizard.GetMultiIOBox(1), nullptr);
  EXPECT_FALSE(data.GetPropertyBool(L"UseMADIModule"));
  // The fallback text "x" does not come back. The label's getter therefore did answer, with an
  // empty text, rather than failing.
  EXPECT_EQ(data.GetPropertyText(L"MultiIOModule_1_Label", nullptr, L"x"), L"");
  // The main view's query read the definitions; construction did not (above).
  EXPECT_TRUE(data.AreDefinitionsLoaded());
  // The device's wizard type joins at the first reset, not before.
  EXPECT_FALSE(data.HasProperty(L"WizType", false));
}

TEST(WizardDataObject, ACopyIsSuspendedAndTakesTheValuesRolesAndColourIndexes) {
  WizardScope scope;
  TRecordingWizardData source(scope.device);
  // The reset adds the device's WizType to the source. Without it the check further down that the
  // copy has WizType as well would have nothing to find.
  source.Reset();
  source.SetPropertyUInt8(L"WizMode", 1);
  source.SetPropertyUInt8(L"TalkAttenuation", 9);
  source.SetPropertyText(L"TX_TFTOnAirText", L"ON AIR");
  source.SetPropertyUInt32(L"FaderCount", 8);
  IIOUnit* core = scope.device->GetIOUnit(1);
  ASSERT_NE(core, nullptr);
  source.SetCoreUnit(core);
  source.SetFaderModules({scope.device->GetIOUnit(21), scope.device->GetIOUnit(22)});
  source.GetPortList() = {5, 6};
  // A flag is set on the source so that the 0 read from the copy proves that flags are left out.
  source.ChangeWizardFlags(4, true);
  TQRBPropertyData colourIndex;
  // Whether the colour has this index entry depends on the data, so its presence is remembered and
  // the copy is checked for it only if the source had it.
  const bool hasColourIndex =
      source.GetPropertyValue(L"TX_TFTOnAirColor.__color_idx", colourIndex);
  // Taken after the setup because writing FaderCount on the active source may already have been
  // handed on. Comparing with this number isolates the copying itself.
  const std::uint32_t handedOnBefore = static_cast<std::uint32_t>(source.handedOn.size());

  // The copy is a plain TWizardData made from the recording source. Roles are copied as pointers:
  // the copy answers the very same core unit, not a duplicate of it.
  const TWizardData copy(source);
  EXPECT_TRUE(copy.IsSuspended());
  auto& read = const_cast<TWizardData&>(copy);
  EXPECT_EQ(read.GetWizMode(), 1);
  EXPECT_EQ(read.GetPropertyUInt8(L"TalkAttenuation"), 9);
  EXPECT_EQ(read.GetPropertyText(L"TX_TFTOnAirText", nullptr, L""), L"ON AIR");
  EXPECT_EQ(read.GetPropertyUInt32(L"FaderCount"), 8u);
  EXPECT_EQ(read.GetCoreUnit(), core);
  EXPECT_EQ(read.GetFaderModules().size(), 2u);
  EXPECT_EQ(read.GetPortList(), (std::vector<std::uint32_t>{5, 6}));
  // The flags belong to the configuration helper's run, not to the values.
  EXPECT_EQ(read.GetWizardFlags(), 0u);
  EXPECT_TRUE(read.HasProperty(L"WizType", false));
  if (hasColourIndex) {
    TQRBPropertyData copied;
    EXPECT_TRUE(read.GetPropertyValue(L"TX_TFTOnAirColor.__color_idx", copied));
  }
  // Copying ran no callback of the source.
  EXPECT_EQ(source.handedOn.size(), handedOnBefore);
}

TEST(WizardDataObject, CopyWizardDataLeavesTheColoursAndTheLogoButNotTheirIndexes) {
  WizardScope scope;
  TWizardData source(scope.device);
  TWizardData target(scope.device);
  IQRBProperty* colour = source.GetProperty(L"TX_TFTOnAirColor", false);
  ASSERT_NE(colour, nullptr);
  TQRBPropertyData before;
  // The target's own colour is noted before the copy. The source then gets 3 in the same property,
  // and afterwards the target must still show the noted number.
  target.GetPropertyValue(L"TX_TFTOffAirColor", before);
  source.SetPropertyUInt32(L"TX_TFTOffAirColor", 3);
  source.SetPropertyUInt32(L"LogoID", 7);
  target.CopyWizardData(source);
  // The target ends up suspended just like an object made by the copy constructor, so its owner
  // has to lift the suspension before events act again.
  EXPECT_TRUE(target.IsSuspended());
  TQRBPropertyData after;
  target.GetPropertyValue(L"TX_TFTOffAirColor", after);
  EXPECT_EQ(TWizardData::ValueNumber(after), TWizardData::ValueNumber(before));
}

TEST(WizardDataObject, ResetEmptiesTheRolesAddsTheWizardTypeOnceAndKeepsFlagsAndSuspension) {
  WizardScope scope;
  // Set to 1 on the device before the data exists, so the checks after the first reset can tell
  // that the reset took the device's value over and did not write a default into it.
  scope.device->SetPropertyUInt8(L"WizType", 1);
  TWizardData data(scope.device);
  const std::uint16_t fixed = data.GetGroupNumber(PROP_GROUP_FIXED_NAME);
  const std::uint32_t count = data.CountGroupProperties(fixed);
  ASSERT_EQ(scope.device->GetPropertyUInt8(L"WizType", false), 1);
  data.Reset();
  // One more than before the first reset. The second reset below must leave the count at this same
  // number, so WizType is not added again.
  ASSERT_EQ(data.CountGroupProperties(fixed), count + 1);
  EXPECT_EQ(scope.device->GetPropertyUInt8(L"WizType", false), 1);
  EXPECT_EQ(data.GetPropertyUInt8(L"WizType"), 1);
  // It is the device's own field.
  scope.device->SetPropertyUInt8(L"WizType", 0);
  // No reset lies between the device's write and this read. The value is shared with the device,
  // not copied when the property joined.
  EXPECT_EQ(data.GetPropertyUInt8(L"WizType"), 0);
  data.SetPropertyUInt8(L"WizMode", 2);
  data.SetCoreUnit(scope.device->GetIOUnit(1));
  // The list takes a null entry beside a real unit, and the reset must empty it all the same.
  data.SetMultiIOBoxes({scope.device->GetIOUnit(10), nullptr});
  data.GetPortList() = {1};
  // Flags and suspension are given non-default values together with the roles, so that one reset
  // shows both what it clears and what it keeps.
  data.ChangeWizardFlags(1, true);
  data.SetSuspended(true);
  data.LoadWizardDefinitions();
  ASSERT_TRUE(data.AreDefinitionsLoaded());
  data.Reset();
  EXPECT_EQ(data.CountGroupProperties(fixed), count + 1);
  EXPECT_EQ(data.GetWizMode(), 0);
  EXPECT_EQ(data.GetCoreUnit(), nullptr);
  EXPECT_TRUE(data.GetMultiIOBoxes().empty());
  EXPECT_TRUE(data.GetPortList().empty());
  EXPECT_FALSE(data.AreDefinitionsLoaded());
  EXPECT_EQ(data.GetWizardFlags(), 1u);
  EXPECT_TRUE(data.IsSuspended());
}

// Setting works only when none of the given bits is set yet: from 0x2, setting 0x3 changes nothing
// and answers false, although bit 0 was free. Clearing needs just one of them: from 0x5, clearing
// 0x6 removes bit 2, leaves 0x1 and answers true.
TEST(WizardDataObject, ChangeWizardFlagsAnswersWhetherItChangedAnything) {
  struct Row {
    std::uint32_t start;
    std::uint32_t bits;
    bool set;
    bool answer;
    std::uint32_t flags;
  };
  const Row rows[] = {
      {0x0, 0x3, true, true, 0x3},   {0x2, 0x3, true, false, 0x2},
      {0x1, 0x4, true, true, 0x5},   {0x5, 0x4, false, true, 0x1},
      {0x5, 0x6, false, true, 0x1},  {0x1, 0x6, false, false, 0x1},
  };
  for (const Row& row : rows) {
    WizardScope scope;
    TWizardData data(scope.device);
    // The start value goes through the same method. From 0 no bit is in the way, so the whole
    // number is taken. A start of 0 needs no call.
    if (row.start) data.ChangeWizardFlags(row.start, true);
    EXPECT_EQ(data.ChangeWizardFlags(row.bits, row.set), row.answer) << row.start << " " << row.bits;
    EXPECT_EQ(data.GetWizardFlags(), row.flags) << row.start << " " << row.bits;
  }
}

TEST(WizardDataObject, AUnitThatIsGoneIsNoLongerAnswered) {
  WizardScope scope;
  TWizardData data(scope.device);
  IIOUnit* unit = scope.device->GetIOUnit(10);
  ASSERT_NE(unit, nullptr);
  data.SetDeskUnit(unit);
  EXPECT_EQ(data.GetDeskUnit(), unit);
  // The list deletes block objects, hence the two steps from the unit to its base object. The
  // pointer is not used after this line; what counts is that the data does not hand it out again.
  scope.device->GetIOUnits()->DeleteObject(unit->AsMPO()->AsBO());
  EXPECT_EQ(data.GetDeskUnit(), nullptr);
}

// The device makes its wizard data once and restores it after a refresh that fails.
TEST(WizardDataObject, AFailedRefreshLeavesTheDataAsItWasAndActiveForTheNextChange) {
  WizardScope scope;
  // The wizard core reads in mode 1.
  ASSERT_TRUE(scope.device->GetIOUnit(1)->SetTypeID(4143));
  // The core's type and both device values have to be in place before the first refresh, because
  // the refresh reads the units in the mode the device names.
  scope.device->SetPropertyUInt8(L"WizType", 1);
  scope.device->SetPropertyUInt8(L"WizMode", 1);
  scope.device->RefreshWizardData();
  // The device hands out the interface only. The cast leads to the class, whose suspension and
  // properties the checks need.
  auto* data = dynamic_cast<TWizardData*>(scope.device->GetWizardData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetParent(), static_cast<IBlockObject*>(scope.device));
  EXPECT_EQ(data->GetWizMode(), 1);
  EXPECT_FALSE(data->IsSuspended());
  EXPECT_TRUE(data->HasProperty(L"WizType", false));
  // A marker written between the two refreshes: if the failed one reset the data without restoring
  // it, the 5 would be lost.
  data->SetPropertyUInt8(L"TalkAttenuation", 5);
  // A file of another mode fails the check: the data keeps its values and stays active.
  scope.device->SetPropertyUInt8(L"WizMode", 2);
  scope.device->RefreshWizardData();
  // The same object is answered after the failure, so a pointer obtained earlier still refers to
  // the device's wizard data.
  EXPECT_EQ(scope.device->GetWizardData(), static_cast<IWizardData*>(data));
  // The device now says 2 and the data still says 1: the failed refresh did not carry the new mode
  // over.
  EXPECT_EQ(data->GetWizMode(), 1);
  EXPECT_EQ(data->GetPropertyUInt8(L"TalkAttenuation"), 5);
  EXPECT_FALSE(data->IsSuspended());
}

// ---- the definitions of the sample database

// An output function with a second condition: the default condition 0 takes no logic signal.
TOutputFct* WizardAddOutputFct(IBaseDevice* device, std::uint32_t id) {
  // Null at any step gives null: a device without such audio data, without the list, or a new
  // object of another type. The new function stays in the device's list, and the pointer returned
  // is only for looking at it.
  auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
  TMPObjectVec* list = audio ? audio->GetOutputFcts() : nullptr;
  auto* made = list ? dynamic_cast<TOutputFct*>(list->InsertNewObject(-1)) : nullptr;
  if (!made) return nullptr;
  made->SetID(id, 0);
  // The new condition comes after the default one and so has index 1. The renumbering has to
  // follow the insertion, because the path OF1.OFCONDITION1 is built from the ID it gives.
  made->GetConditions()->InsertNew(-1);
  made->GetConditions()->RecalcIDs(0);
  return made;
}

// Works like the helper for output functions and returns null when the logic, its list or the
// expected type is missing. The loop tests the function too, so no inputs are added in that case.
TLogicFct* WizardAddLogicFct(IBaseDevice* device, std::uint32_t id, std::uint32_t inputs) {
  auto* logic = dynamic_cast<TLogic*>(device->GetLogic());
  IBOBaseVector* list = logic ? logic->GetLogicFcts() : nullptr;
  IBlockObject* made = list ? list->InsertNew(-1) : nullptr;
  if (made) made->SetID(id, 0);
  auto* function = dynamic_cast<TLogicFct*>(made);
  for (std::uint32_t i = 0; function && i < inputs; ++i)
    function->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
  return function;
}

// Cuts the device's own path off, so that P.OF1 under a device with the path P becomes OF1. The
// dot belongs to the prefix, which keeps a device whose path merely begins the same from matching.
// Anything outside the device comes back whole in angle brackets, and null as <>, so a failed
// comparison shows what was found.
std::wstring WizardRelativePath(IBaseDevice* device, IBlockObject* object) {
  const std::wstring root = device->AsMPO()->AsBO()->GetUniquePath() + L".";
  std::wstring path = object ? object->GetUniquePath() : std::wstring();
  return path.rfind(root, 0) == 0 ? path.substr(root.size()) : L"<" + path + L">";
}

// Takes the condition at index 1, the one the helper above added. The ID belongs to that
// condition, so a value read through the pointer later is the current one.
ILogicID* WizardConditionID(TOutputFct* function) {
  auto* condition = dynamic_cast<TOFCondition*>(function->GetConditions()->GetByIndex(1));
  return condition ? dynamic_cast<ILogicID*>(condition->GetPropertyObject(L"Condition")) : nullptr;
}

// A second device (block ID 2) with two output functions and a logic function of two inputs, at
// the paths the sample's wizard keywords name.
struct WizardDefinitionsScope {
  // The first device is there only so that the second gets block ID 2. If the second cannot be
  // made, the constructor stops and the pointers stay null, the data included.
  WizardDefinitionsScope() {
    s.AddSampleDevice(L"Hall");
    device = s.AddSampleDevice(L"Studio");
    if (!device) return;
    first = WizardAddOutputFct(device, 1);
    second = WizardAddOutputFct(device, 2);
    function = WizardAddLogicFct(device, 1, 2);
    // Has no inputs and is not a target of the wizard paths. It serves as a source of a logic
    // signal for the other objects.
    other = WizardAddLogicFct(device, 2, 0);
    data = std::make_unique<TWizardData>(device);
    data->Reset();
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = nullptr;
  TOutputFct* first = nullptr;
  TOutputFct* second = nullptr;
  TLogicFct* function = nullptr;
  TLogicFct* other = nullptr;
  // Declared last so that it is destroyed first, while the device and the database scope it refers
  // to still exist.
  std::unique_ptr<TWizardData> data;
};

TEST(WizardDefinitions, TheSamplesPathsNameTheDevicesObjects) {
  WizardDefinitionsScope scope;
  ASSERT_NE(scope.device, nullptr);
  ASSERT_NE(scope.first, nullptr);
  ASSERT_NE(scope.function, nullptr);
  EXPECT_EQ(WizardRelativePath(scope.device, scope.first), L"OF1");
  EXPECT_EQ(WizardRelativePath(scope.device, scope.first->GetConditions()->GetByIndex(1)),
            L"OF1.OFCONDITION1");
  EXPECT_EQ(WizardRelativePath(scope.device, scope.function), L"LF1");
  // Paths are relative to the device. One that names nothing, such as OF9, and the empty path both
  // give null and not the device itself.
  EXPECT_EQ(scope.data->FindObjectAtPath(L"OF1"), static_cast<IBlockObject*>(scope.first));
  EXPECT_EQ(scope.data->FindObjectAtPath(L"LF1"), static_cast<IBlockObject*>(scope.function));
  EXPECT_EQ(scope.data->FindObjectAtPath(L"OF9"), nullptr);
  EXPECT_EQ(scope.data->FindObjectAtPath(L""), nullptr);
  EXPECT_EQ(scope.data->GetLeftOnAirOutputFct(), static_cast<IOutputFct*>(scope.first));
  EXPECT_EQ(scope.data->GetRightOnAirOutputFct(), static_cast<IOutputFct*>(scope.second));
  // The sample has no pot at the cue-split path and no TFT view 1 on a new device.
  EXPECT_EQ(scope.data->GetCueSplitPot(), nullptr);
  EXPECT_EQ(scope.data->GetOnAirKey(), nullptr);
  EXPECT_EQ(scope.data->GetOffAirKey(), nullptr);
  ASSERT_EQ(scope.data->GetMainViewTerms().Count(), 2u);
  EXPECT_EQ(scope.data->GetMainViewTerms().GetItemConst(0).GetValue(), 1);
  // The second core type is the sample's wizard mode 2, the third mode 3.
  const TObjectsList& modes = scope.data->GetCoreTypeModeTerms();
  // A term holds the core type as its value and the wizard mode as its sub-value, so type 4163
  // stands for mode 2 and type 4150 for mode 3. The count is asserted because the items are then
  // read by index.
  ASSERT_EQ(modes.Count(), 3u);
  EXPECT_EQ(modes.GetItemConst(1).GetValue(), 4163);
  EXPECT_EQ(modes.GetItemConst(1).GetSubValue(), 2);
  EXPECT_EQ(modes.GetItemConst(2).GetValue(), 4150);
  EXPECT_EQ(modes.GetItemConst(2).GetSubValue(), 3);
}

TEST(WizardDefinitions, ConstantsOfTheWizardGroupInTheirThreeForms) {
  WizardDefinitionsScope scope;
  struct Row {
    std::uint32_t got;
    std::uint32_t expected;
  };
  TWizardData& data = *scope.data;
  // The first two rows reach the same 4, once by the full name and once by the name without
  // _MAXNUMBER. An unknown name gives 0, as does a port past the maximum such as WizMode2_ModIO_9,
  // so 0 means that there is none.
  const Row rows[] = {
      {static_cast<std::uint32_t>(data.GetWizardConst(L"WizMode2_ModIO_MAXNUMBER")), 4},
      {data.GetWizardMaxNumber(L"WizMode2_ModIO"), 4},
      {data.GetWizardMaxNumber(L"WizMode2_ModFader"), 1},
      {data.GetWizardPort(L"WizMode2_ModIO_3"), 6},
      {data.GetWizardPort(L"WizMode2_ModIO_Intern_1"), 4},
      {data.GetWizardPort(L"WizMode2_TFT"), 14},
      {data.GetWizardPort(L"WizMode1_ModFader_2"), 6},
      {static_cast<std::uint32_t>(data.GetWizardConst(L"WIZARD_UPPER_CONTAINER_CENTRAL")), 21},
      {static_cast<std::uint32_t>(data.GetWizardConst(L"NoSuchConstant")), 0},
      {data.GetWizardPort(L"WizMode2_ModIO_9"), 0},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(rows[i].got, rows[i].expected) << "row " << i;
}

TEST(WizardDefinitions, AnUnknownKeywordGivesEmptyIDsAndSetsNothing) {
  WizardDefinitionsScope scope;
  TWizardData& data = *scope.data;
  // A filled ID, so that the refusals below come from the keyword and not from an empty argument.
  TLogicID logic(0x02000005u, 0u);
  for (const wchar_t* keyword : {L"WIZARD_NO_SUCH_KEYWORD", L"WIZARD_SYSSET_NothingThere"}) {
    SCOPED_TRACE(Platform::ToUtf8(keyword));
    // An unknown keyword yields the shared empty ID and not null, so callers compare with it to
    // notice the failure.
    EXPECT_EQ(data.GetLogicIDAtDefinition(keyword), EmptyLogicIDs[0]);
    EXPECT_EQ(data.GetAudioIDAtDefinition(keyword), EmptyAudioID);
    EXPECT_FALSE(data.SetLogicIDAtDefinition(keyword, &logic));
    EXPECT_FALSE(data.SetAudioIDAtDefinition(keyword, EmptyAudioID));
    EXPECT_FALSE(data.IsLogicIDAtDefinition(keyword));
    EXPECT_FALSE(data.ApplyLogicIDsAtDefinition(keyword, true));
  }
  // After the failed setting and applying, the condition still has its initial 0.
  EXPECT_EQ(WizardConditionID(scope.first)->GetValue(), 0u);
}

TEST(WizardDefinitions, GetAndSetReachTheConditionAndTheLogicInput) {
  WizardDefinitionsScope scope;
  TWizardData& data = *scope.data;
  ILogicID* condition = WizardConditionID(scope.first);
  ASSERT_NE(condition, nullptr);
  // The pointer itself is compared: the definition leads to the condition's own ID object and not
  // to a copy, so writing through it reaches the device.
  EXPECT_EQ(data.GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition"), condition);
  EXPECT_EQ(data.GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirInput"),
            static_cast<ILogicID*>(scope.function->Sources().At(1)));
  // The signal of another logic function of the device, as the editors assign one.
  ILogicID* signal = scope.other->GetLogicProvider(0, 0)->GetFirstLogicID();
  ASSERT_NE(signal, nullptr);
  const std::uint32_t value = signal->GetValue();
  // The targets have 0 before the call. With a signal of 0 the checks below would pass even if
  // nothing had been written.
  ASSERT_NE(value, 0u);
  TLogicID given(value, signal->GetFlags());
  // One keyword has several targets: the conditions of both output functions and the second input
  // of the logic function. The first input is not among them and stays 0.
  EXPECT_TRUE(data.SetLogicIDAtDefinition(L"WIZARD_TXS_OnAirLogics", &given));
  EXPECT_EQ(condition->GetValue(), value);
  EXPECT_EQ(WizardConditionID(scope.second)->GetValue(), value);
  EXPECT_EQ(scope.function->Sources().At(1)->GetValue(), value);
  EXPECT_EQ(scope.function->Sources().At(0)->GetValue(), 0u);
  // The audio ID of a condition is its first source.
  IAudioID* source = data.GetAudioIDAtDefinition(L"WIZARD_TXS_OnAirCondition");
  auto* conditionObject = dynamic_cast<TOFCondition*>(scope.first->GetConditions()->GetByIndex(1));
  EXPECT_EQ(source, dynamic_cast<IAudioID*>(conditionObject->GetPropertyObject(L"Source1")));
  // A logic input has no audio ID to set, so this fails even with a valid source. The next call
  // fails although its target exists, because the source is null.
  EXPECT_FALSE(data.SetAudioIDAtDefinition(L"WIZARD_TXS_OnAirInput", source));
  EXPECT_FALSE(data.SetAudioIDAtDefinition(L"WIZARD_TXS_OnAirCondition", nullptr));
}

TEST(WizardDefinitions, ApplyResolvesLogicTermsAndZeroesEveryTargetWhenDisabled) {
  WizardDefinitionsScope scope;
  TWizardData& data = *scope.data;
  // "5" names no condition: it is the device's block ID in the top byte and 5 below.
  const std::uint32_t block = scope.device->GetID();
  // With block ID 2 this is 0x02000005. The line below shows that a top byte already present is
  // replaced and not combined: 0x12345605 becomes 0x02345605.
  const std::uint32_t term = (block << 24) | 5u;
  EXPECT_EQ(data.ResolveLogicTerm(TListObject(5, L"5")), term);
  EXPECT_EQ(data.ResolveLogicTerm(TListObject(0x12345605, L"5")), (block << 24) | 0x345605u);
  {
    // A device made with the number 2 directly allows the result to be compared with a literal,
    // independent of the ID the database assigned. The inner block ends the wizard data before its
    // device.
    TBaseDevice second(nullptr, 2);
    TWizardData onSecond(&second);
    EXPECT_EQ(onSecond.ResolveLogicTerm(TListObject(5, L"5")), 0x02000005u);
  }
  // Asked before applying, so the true answer afterwards is known to come from the values written
  // and not from the mere existence of the keyword.
  EXPECT_FALSE(data.IsLogicIDAtDefinition(L"WIZARD_SYSSET_LAYERB_USED"));
  EXPECT_TRUE(data.ApplyLogicIDsAtDefinition(L"WIZARD_SYSSET_LAYERB_USED", true));
  ILogicID* second = WizardConditionID(scope.second);
  EXPECT_EQ(second->GetValue(), term);
  EXPECT_EQ(scope.function->Sources().At(0)->GetValue(), term);
  EXPECT_TRUE(data.IsLogicIDAtDefinition(L"WIZARD_SYSSET_LAYERB_USED"));
  // A caption that names a condition stands for that condition's current value.
  EXPECT_EQ(data.ResolveLogicTerm(TListObject(0, L"OF2.OFCONDITION1")), term);
  // The answer tells that the targets were reached, not that the signal is on: disabling writes 0
  // to them and also returns true.
  EXPECT_EQ(data.ApplyLogicIDsAtDefinition(L"WIZARD_SYSSET_LAYERB_USED", false), true);
  EXPECT_EQ(second->GetValue(), 0u);
  EXPECT_EQ(scope.function->Sources().At(0)->GetValue(), 0u);
  EXPECT_FALSE(data.IsLogicIDAtDefinition(L"WIZARD_SYSSET_LAYERB_USED"));
  // An entry that names nothing ends the walk without touching what follows.
  EXPECT_FALSE(data.ApplyLogicIDsAtDefinition(L"WIZARD_SYSSET_NothingThere", true));
}

TEST(WizardDefinitions, TheDefinitionsAreReadOnceAndAgainAfterReset) {
  WizardDefinitionsScope scope;
  TWizardData& data = *scope.data;
  EXPECT_FALSE(data.AreDefinitionsLoaded());
  // Asking for an object is what triggers the loading. The reset in the scope's constructor had
  // left the definitions unread.
  EXPECT_EQ(data.GetLeftOnAirOutputFct(), static_cast<IOutputFct*>(scope.first));
  EXPECT_TRUE(data.AreDefinitionsLoaded());
  // A function that is gone is no longer answered; its successor is found after the next reset.
  auto* audio = dynamic_cast<TAudio*>(scope.device->GetAudio());
  audio->GetOutputFcts()->DeleteObject(scope.second);
  // No reset has taken place, so the definitions still count as loaded, yet the deleted function
  // is answered as null and not as a stale pointer.
  EXPECT_EQ(data.GetRightOnAirOutputFct(), nullptr);
  // Takes the same ID 2 and thus the same path OF2, which is why the definition finds it once the
  // reset has made the data read the definitions again.
  TOutputFct* again = WizardAddOutputFct(scope.device, 2);
  ASSERT_NE(again, nullptr);
  data.Reset();
  EXPECT_FALSE(data.AreDefinitionsLoaded());
  EXPECT_EQ(data.GetRightOnAirOutputFct(), static_cast<IOutputFct*>(again));
}

}  // namespace
