/*
 * Checks which steps a unit runs when its type, its mode or the hardware database changes, and
 * which property values survive. A StepRecorder registers an observer with TIOUnit, which reports
 * each step by name into the list behind Steps(); the tests then compare that list or search it.
 * Because the list and the observer are shared by the whole process, a recorder has to be created
 * just before the action under test, and two must not overlap. The other tests set a property by
 * hand, trigger the change and see whether the part's value or the user's value wins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/ObjectsList.h"
#include "support/SampleUnits.h"

using namespace Mpd_ns;
using namespace QrbTest;

namespace {

// Invented parts with level, fader and keep-list constants: two I/O boxes (20, 21; 21 keeps
// "PFader" from 20), a fader strip (22, class 1), a console panel (23, class 5), and the
// three types with repairs of their own on a database update (3586, 5343, 6947).
const char* const kInitParts = R"(
<PART typeid="20" name="Ashbox" class="4">
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES>
    <RESOURCE Name="MaxLevelIn" Value="6"/><RESOURCE Name="MaxLevelOut" Value="-3"/>
    <RESOURCE Name="PFader" Value="7"/>
  </DEFINES></FUNCTIONBLOCK>
</PART>
<PART typeid="21" name="Alderbox" class="4">
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES>
    <RESOURCE Name="MaxLevelIn" Value="12"/><RESOURCE Name="PFader" Value="9"/>
  </DEFINES>
  <RELATION key="EXCHANGE_0020_KEEP_PROPS" terms="PFader"/>
  <RELATION key="EXCHANGE_0020_COMPONENTS_USERCONNECTION" terms="1,2"/>
  </FUNCTIONBLOCK>
</PART>
<PART typeid="22" name="Hazelstrip" class="1">
  <FUNCTIONBLOCK ID="0" NAME="Main"/>
</PART>
<PART typeid="23" name="Larchpanel" class="5">
  <PARTMODE ID="1" NAME="Narrow" ACTIVEFCTBLOCKS="0"/>
  <PARTMODE ID="2" NAME="Wide" ACTIVEFCTBLOCKS="0,1"/><DEFAULTMODE>1</DEFAULTMODE>
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES><RESOURCE Name="MaxLevelIn" Value="4"/>
    <RESOURCE Name="PFader" Value="3"/></DEFINES></FUNCTIONBLOCK>
  <FUNCTIONBLOCK ID="1" NAME="Wing"/>
</PART>
<PART typeid="3586" name="Rowanbox" class="4">
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES><RESOURCE Name="MaxLevelOut" Value="2"/>
  </DEFINES></FUNCTIONBLOCK>
</PART>
)";

// Kept outside the recorder because the observer is a plain function pointer and cannot carry a
// reference to one particular recorder.
std::vector<std::wstring>& Steps() {
  static std::vector<std::wstring> steps;
  return steps;
}

struct StepRecorder {
  StepRecorder() {
    Steps().clear();
    // The plus sign turns the lambda into a function pointer, which works because it captures
    // nothing. The names are copied into wstrings, so the list does not depend on the lifetime of
    // the pointer passed in.
    TIOUnit::SetInitStepObserver(+[](TIOUnit*, const wchar_t* step) { Steps().push_back(step); });
  }
  // Without this, units created by later tests would go on adding to the list.
  ~StepRecorder() { TIOUnit::SetInitStepObserver(nullptr); }
  bool Saw(const wchar_t* step) const {
    return std::find(Steps().begin(), Steps().end(), step) != Steps().end();
  }
  int Count(const wchar_t* step) const {
    return static_cast<int>(std::count(Steps().begin(), Steps().end(), step));
  }
};

// The unit list over the parts above.
struct InitScope : QrbTest::SampleUnitScope {
  InitScope() : QrbTest::SampleUnitScope(kInitParts) {}
};

// The levels are signed bytes.
int Int(TIOUnit* unit, const wchar_t* name) { return unit->GetPropertyInt8(name); }

}  // namespace

// The recorder exists before the unit is added, so the list starts with the first step of the
// creation. The vectors are compared whole: an added, missing or moved step fails the test.
// RefreshKeyCarrier is expected twice, before the encoders and again after SetMixer.
TEST(UnitInit, ANewUnitRunsTheStepsInTheirOrder) {
  InitScope s;
  StepRecorder recorder;
  TIOUnit* unit = s.Add(1, 23);
  ASSERT_NE(unit, nullptr);
  const std::vector<std::wstring> expected = {L"CheckExchangeResources",
                                              L"BeginFittingUpdate",
                                              L"HWInfoUpdateChilds",
                                              L"ReleaseIncompatibles",
                                              L"RestrictModeBits",
                                              L"RefreshXMLProperties",
                                              L"InitDefaultLabel",
                                              L"InitPropertiesFromPart",
                                              L"RefreshKeyCarrier",
                                              L"InitEncoders",
                                              L"InitDisplays",
                                              L"SetMixer",
                                              L"RefreshKeyCarrier",
                                              L"InitKeys",
                                              L"InitInterfaces",
                                              L"InitSubUnits",
                                              L"InitComponents",
                                              L"InitAudio",
                                              L"InitLogic",
                                              L"InitRelatedParts",
                                              L"AutoConnectPorts",
                                              L"SwitchDeviceLinkMode",
                                              L"InitPropertyWords",
                                              L"ResetFittingState",
                                              L"UnitKindChanged",
                                              L"InitDefaultAssistant",
                                              L"ShowExchangeMessages"};
  EXPECT_EQ(Steps(), expected);
  // The busy mark is set back once the steps are through.
  EXPECT_FALSE(unit->GetBusy());
}

TEST(UnitInit, ANewFaderUnitIsDetachedAndReattachedWithoutEncodersOrDisplays) {
  InitScope s;
  TIOUnit* unit = s.Add(1);
  // The mixer is assigned while the unit has no type yet, and before the recorder starts. The
  // change to type 22, a class 1 part, must then detach the unit and bring it back to mixer 3.
  unit->SetMixer(3);
  StepRecorder recorder;
  ASSERT_TRUE(unit->SetTypeID(22));
  EXPECT_TRUE(recorder.Saw(L"DetachFromMixer"));
  EXPECT_FALSE(recorder.Saw(L"InitEncoders"));
  EXPECT_FALSE(recorder.Saw(L"InitDisplays"));
  EXPECT_EQ(unit->GetMixerNumber(), 3);
}

// Walks one unit through types 20, 21 and 20 again. PFader goes 7, then 5 by the user, stays 5
// although type 21 defines 9, and returns to 7.
TEST(UnitInit, PartDefaultsFollowTheTypeAndTheKeepList) {
  InitScope s;
  TIOUnit* unit = s.Add(1, 20);
  EXPECT_EQ(Int(unit, L"MaxLevelIn"), 6);
  EXPECT_EQ(Int(unit, L"MaxLevelOut"), -3);
  EXPECT_EQ(unit->GetPFader(), 7);

  // The user's fader survives the exchange because the new part keeps it; the levels it
  // defines are taken, the one it does not define stays.
  unit->SetPropertyUInt8(L"PFader", 5);
  StepRecorder recorder;
  ASSERT_TRUE(unit->SetTypeID(21));
  EXPECT_EQ(unit->GetPFader(), 5);
  EXPECT_EQ(Int(unit, L"MaxLevelIn"), 12);
  EXPECT_EQ(Int(unit, L"MaxLevelOut"), -3);
  // The options come from the new part's relation for type 20, whose terms "1,2" give two entries.
  // The change back to type 20, which has no such relation, empties them.
  EXPECT_EQ(unit->GetUserConnectionOptions().size(), 2u);

  // Back to a part without keep list: its fader value comes back.
  ASSERT_TRUE(unit->SetTypeID(20));
  EXPECT_EQ(unit->GetPFader(), 7);
  EXPECT_EQ(unit->GetUserConnectionOptions().size(), 0u);
}

// Both properties are changed by hand, then the mode goes from narrow to wide. The level returns
// to the part's 4, while PFader keeps the user's 8, since the type has not changed.
TEST(UnitInit, AModeChangeReappliesLevelsButNotTheTypeDefaults) {
  InitScope s;
  TIOUnit* unit = s.Add(1, 23);
  EXPECT_EQ(Int(unit, L"MaxLevelIn"), 4);
  EXPECT_EQ(unit->GetPFader(), 3);
  unit->SetPropertyInt32(L"MaxLevelIn", -1);
  unit->SetPropertyUInt8(L"PFader", 8);
  ASSERT_TRUE(unit->SetModeBits(3, 3));
  EXPECT_EQ(unit->GetModeBits(), 3u);
  EXPECT_EQ(Int(unit, L"MaxLevelIn"), 4);
  EXPECT_EQ(unit->GetPFader(), 8);
}

TEST(UnitInit, ModeBitsOutsideThePartsFunctionBlocksAreDropped) {
  InitScope s;
  TIOUnit* unit = s.Add(1, 23);
  // 0x12 sets bits 1 and 4. Type 23 has function blocks 0 and 1, so bit 4 is dropped and 0x2
  // remains, even though the mask 0xFF would let it through.
  ASSERT_TRUE(unit->SetModeBits(0x12, 0xFF));
  EXPECT_EQ(unit->GetModeBits(), 0x2u);
}

TEST(UnitInit, AReservedUnitHangsOnItsMountAfterAnExchange) {
  InitScope s;
  TIOUnit* unit = s.Add(0xFF01, 20);
  // For a reserved ID the 7 defined by type 20 is not used; the unit starts with the value that
  // refers to its mount.
  EXPECT_EQ(unit->GetPFader(), PFADER_FROM_MOUNT);
  unit->SetPropertyUInt8(L"PFader", 5);
  // The keep list outranks the mount rule as well, so the 5 set by hand survives the exchange.
  ASSERT_TRUE(unit->SetTypeID(21));  // 21 keeps "PFader" from 20
  EXPECT_EQ(unit->GetPFader(), 5);
}

TEST(UnitInit, AUnitWithoutPartEndsInsideTheGuard) {
  InitScope s;
  TIOUnit* unit = s.Add(1);
  StepRecorder recorder;
  // With no type there is no part to read. The call returns false before the structural steps, but
  // the closing work still runs: messages are shown and the busy mark is cleared.
  EXPECT_FALSE(unit->InitFromPart(TPrevTypeInfo{}));
  EXPECT_TRUE(recorder.Saw(L"ShowExchangeMessages"));
  EXPECT_FALSE(recorder.Saw(L"RestrictModeBits"));
  EXPECT_FALSE(unit->GetBusy());
}

TEST(UnitInit, TheDatabaseUpdateRunsTheStructureTwiceAndSkipsSubUnits) {
  InitScope s;
  TIOUnit* unit = s.Add(1, 20);
  TIOUnit* sub = s.Add(2, 20);
  // A nonzero ChildId is enough to make this unit count as a sub-unit; no package is needed for
  // the test.
  sub->SetPropertyUInt16(L"ChildId", 1);
  {
    // The inner block ends this recorder before the next one starts. Otherwise its destructor
    // would switch off the observer that the second recorder had just set.
    StepRecorder recorder;
    EXPECT_TRUE(sub->UpdateFromHWInfo(1, 2));
    // For a sub-unit the update reports success without running a single observed step.
    EXPECT_TRUE(Steps().empty());
    EXPECT_FALSE(sub->GetBusy());
  }
  StepRecorder recorder;
  EXPECT_TRUE(unit->UpdateFromHWInfo(1, 2));
  EXPECT_EQ(recorder.Count(L"InitInterfaces"), 2);
  EXPECT_EQ(recorder.Count(L"InitSubUnits"), 2);
  EXPECT_EQ(recorder.Count(L"InitComponents"), 2);
  EXPECT_EQ(recorder.Count(L"InitRelatedParts"), 2);
  // Type 20 is not among the types with a repair of their own, so its levels are not reset by the
  // update.
  EXPECT_FALSE(recorder.Saw(L"ApplyPartMaxLevels"));
  EXPECT_FALSE(unit->GetBusy());
}

// Type 3586 does get its levels back from the part: the -7 set by hand is replaced by the defined
// 2.
TEST(UnitInit, TypeRepairsOfTheDatabaseUpdate) {
  InitScope s;
  TIOUnit* unit = s.Add(1, 3586);
  unit->SetPropertyInt32(L"MaxLevelOut", -7);
  StepRecorder recorder;
  EXPECT_TRUE(unit->UpdateFromHWInfo(1, 2));
  EXPECT_TRUE(recorder.Saw(L"ApplyPartMaxLevels"));
  EXPECT_EQ(Int(unit, L"MaxLevelOut"), 2);
}

TEST(UnitRebuildSteps, LevelResourcesAndAssistant) {
  InitScope s;
  TIOUnit* unit = s.Add(1, 22);  // defines no levels
  unit->SetPropertyInt32(L"MaxLevelIn", -5);
  unit->ApplyLevelResources();
  // A level that the part does not define is left as it is, not set to zero.
  EXPECT_EQ(Int(unit, L"MaxLevelIn"), -5);
  EXPECT_EQ(unit->ApplyDefaultAssistant(), 0);
  EXPECT_FALSE(unit->InitDefaultAssistant());
  TIOUnit* other = s.Add(2, 20);
  other->SetPropertyInt32(L"MaxLevelIn", 0);
  // Type 20 defines MaxLevelIn as 6, so here the 0 set by hand is overwritten.
  other->ApplyPartMaxLevels();
  EXPECT_EQ(Int(other, L"MaxLevelIn"), 6);
}
