/*
 * Checks what an I/O unit builds from its hardware part and carries along: fader texts, encoders
 * on pot addresses, key carrier, displays, GPIO elements and the signal signature. The tests run
 * against a scope that imports the invented parts below, publishes them to the model and owns the
 * fake device whose unit list they fill. The order in them matters: a unit gets its ID, then its
 * type, then PFader, and after that the Init call whose result depends on PFader. What a unit
 * holds is checked through its getters, and again after a change, a database update or a write and
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/ObjectsList.h"
#include "support/BlockFormats.h"
#include "support/ModelFakes.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Panel/Display.h"
#include "QRBMPData/Panel/FaderEncoder.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBUtil/Crc32.h"
#include "support/ProtocolLog.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
using namespace QrbTest;

namespace {

// Invented parts: a fader module of 4 strips (class 1) with keys, displays and encoders per
// strip, the same with 8 strips and with one, a plain box without panel (class 4) and a stage
// box with GPIO of directions 0, 1, 0, 1 and an exchange list.
const char* const kCarriedParts = R"(
<PART typeid="20" name="Ashstrip" class="1"><CONFIG strips="4"/>
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <KEY ID="1" DefaultFct="5"/><KEY ID="2" DefaultFct="6" ConfigLocked="2"/>
    <KEY ID="3" Config="$Color:4"/><KEY ID="4"/><KEY ID="5" DefaultFct="40000"/>
    <DISPLAY DisplayID="0" type="1" mode="3" options="2"><LINE ID="1" mode="7" params="9"/></DISPLAY>
    <DISPLAY DisplayID="1" type="3" mode="4"/>
    <ENCODER EncoderID="0" type="2" label="Pan"/><ENCODER EncoderID="1" type="3" text="Gain"/>
  </FUNCTIONBLOCK>
</PART>
<PART typeid="21" name="Ashwide" class="1"><CONFIG strips="8"/>
  <FUNCTIONBLOCK ID="0" NAME="Main"><KEY ID="1"/></FUNCTIONBLOCK>
</PART>
<PART typeid="22" name="Ashsingle" class="1"><CONFIG strips="1"/>
  <FUNCTIONBLOCK ID="0" NAME="Main"><KEY ID="1"/></FUNCTIONBLOCK>
</PART>
<PART typeid="23" name="Pinebox" class="4">
  <FUNCTIONBLOCK ID="0" NAME="Main"/>
</PART>
<PART typeid="25" name="Firbox" class="4">
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <SIGNAL SignalID="3" Type="5" Output="0" StaticRange="8"/>
    <SIGNAL SignalID="4" Type="6" Output="1"><CHANNEL Name="Out" Offset="0" Format="1"/></SIGNAL>
  </FUNCTIONBLOCK>
</PART>
<PART typeid="24" name="Larchbox" class="4">
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <LOGIC Type="2" name="In A" Assoc="1"/><LOGIC name="Out A" Assoc="1"/>
    <LOGIC Type="29" name="Err B" Assoc="2"/><LOGIC name="Out B" Assoc="2"/>
    <LOGIC Type="30" name="Port C" Assoc="3"/>
    <RELATION key="EXCHANGE_0023_REINIT_LOGIC" terms="32769"/>
  </FUNCTIONBLOCK>
</PART>
)";

// The constants file of another test may leave the device without logic addresses; masters here
// need a few.
class TCarriedDevice : public TFakeDevice {
 public:
  TCarriedDevice() : TFakeDevice(nullptr, 64) {}
  std::int32_t GetMaxLogicAddress() override { return 4000; }
};

// The members are built in their declared order before the constructor's body runs, and the
// destructor's body runs before the first of them goes. So the imported parts, the device and its
// units can be used in both bodies.
struct CarriedScope {
  CarriedScope() {
    RegisterMPTypes();
    EXPECT_TRUE(QrbTest::ImportPartsXML(db, kCarriedParts));
    // The model gets a bare pointer to the member db, so the destructor has to take it back before
    // db is destroyed.
    SetModelHWInfoDB(db.Get());
    // Without key addresses a master needs no logic block of the device.
    for (std::uint32_t type : {20u, 21u, 22u})
      if (Hwinfo_ns::THWPartInfo* part = QrbTest::ImportedPart(db, type))
        part->SetMetaCounts(type == 20 ? 5 : 1, type == 20 ? 2 : 0, type == 20 ? 2 : 0);
    // A value for the tests that don't care about it; the assignment test replaces it for each
    // case before it adds its unit.
    device.overrides[L"RESOURCE.HASFADER"] = 1;
  }
  // The units go first, while their types are still registered and the model still has its
  // database. Left to the device's own destructor, they would outlive both.
  ~CarriedScope() {
    units.Clear();
    SetModelHWInfoDB(nullptr);
    UnregisterMPTypes();
  }
  // Sets the ID before the type, so that a reserved ID such as 0xFF01 is already in place when the
  // type is applied. If nothing could be inserted, the test is marked as failed and null comes
  // back.
  TIOUnit* Add(std::uint32_t id, std::uint32_t type) {
    auto* unit = dynamic_cast<TIOUnit*>(units.InsertNewObject(-1));
    EXPECT_NE(unit, nullptr);
    if (!unit) return nullptr;
    unit->SetID(id, 0);
    unit->SetTypeID(type);
    return unit;
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
  TCarriedDevice device;
  // A reference into the device's own list, so it has to be declared after the device: its
  // initialiser calls the device.
  TMPObjectVec& units = *device.GetIOUnits();
};

// Keeps the order of the list, so a comparison with the result checks the sequence of the elements
// as well as their IDs.
std::vector<std::uint32_t> IDs(Bo_ns::IBOBaseVector& vector) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < vector.Size(); ++i) ids.push_back(vector.GetByIndex(i)->GetID());
  return ids;
}


// ---- fader assignment

TEST(UnitFaders, AssignmentTextsFollowKindStripsMixerAndFader) {
  // PFader counts from 0 and the text from 1. Type 21 has 8 strips, so PFader 4 covers 5 to 12,
  // "#F5..12", while the single strip of type 22 gives "#F5". Without a fader resource "OB" is
  // appended. Mixer 255 gives "(no mixer)" and PFader 255 gives "#C". The reserved ID 0xFF01 and
  // the class 4 box have no text.
  struct Case {
    std::uint32_t type;
    std::uint8_t pFader;
    std::uint8_t mixer;
    bool hasFader;
    std::uint32_t id;
    const wchar_t* text;
  } cases[] = {
      {21, 4, 0, true, 1, L"#F5..12"},      {22, 4, 0, true, 1, L"#F5"},
      {22, 4, 0, false, 1, L"#F5OB"},       {21, 4, 0, false, 1, L"#F5..12OB"},
      {21, 4, 255, true, 1, L"(no mixer)"}, {21, 255, 0, true, 1, L"#C"},
      {21, 4, 0, true, 0xFF01, L""},        {23, 4, 0, true, 1, L""},
  };
  for (const Case& c : cases) {
    // A scope for each case, since nearly all cases use unit ID 1 and each sets the fader resource
    // for itself.
    CarriedScope s;
    s.device.overrides[L"RESOURCE.HASFADER"] = c.hasFader ? 1 : 0;
    TIOUnit* unit = s.Add(c.id, c.type);
    unit->SetPropertyUInt8(L"PFader", c.pFader);
    unit->SetPropertyUInt8(L"MixerID", c.mixer);
    EXPECT_EQ(unit->GetFaderAssignmentText(), c.text) << c.type << " " << int(c.pFader);
  }
}

// The description joins the assignment text and the label with a blank: PFader 0 on the one-strip
// part is "#F1", then "Desk".
TEST(UnitFaders, DescriptionIsTheTextAndTheLabelEmptyForAReservedUnit) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 22);
  unit->SetPropertyUInt8(L"PFader", 0);
  unit->SetPropertyUInt8(L"MixerID", 0);
  unit->SetLabel(L"Desk");
  EXPECT_EQ(unit->GetFaderDescription(), L"#F1 Desk");
  EXPECT_EQ(s.Add(0xFF02, 22)->GetFaderDescription(), L"");
}

// A setter answers 1 when it has taken the value, so any other answer counts as a refusal here. No
// mixer is assigned in this test, which leaves the fader properties without a source to mirror.
TEST(UnitFaders, MirroredFaderPropertiesReadZeroAndRefuseWithoutMixer) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 20);
  EXPECT_EQ(unit->GetPropertyUInt8(L"ZerodbTop"), 0);
  EXPECT_NE(unit->SetPropertyUInt8(L"ZerodbTop", 1), 1);
  EXPECT_NE(unit->SetPropertyUInt8(L"InvertFader", 1), 1);
}

// ---- encoders

// The encoder block's base is stored: a unit read back makes its encoders from its part at the
// pot addresses it had.
TEST(UnitEncoders, AReadMasterMakesItsEncodersFromItsPartAtItsStoredAddresses) {
  CarriedScope s;
  // A block of another unit first, so that the stored base is not the first free one.
  TIOUnit* other = s.Add(3, 20);
  // PFader 255 makes the unit a master, which holds the encoders of its part itself. It has to be
  // set before InitEncoders, which takes the pot addresses according to it.
  other->SetPropertyUInt8(L"PFader", 255);
  other->InitEncoders(other->GetPartInfo(), true);
  TIOUnit* unit = s.Add(1, 20);
  unit->SetPropertyUInt8(L"PFader", 255);
  unit->InitEncoders(unit->GetPartInfo(), true);
  // Copied by value, because the unit gives up its block before the comparison with the read unit
  // is made.
  const std::uint16_t base = *unit->GetEncodersProvider()->GetBasePointer();
  ASSERT_GT(base, 1);
  Platform::MemoryStream stream;
  ASSERT_LT(
      Bo_ns::TBinaryFilter(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"Unit", unit),
      Bo_ns::BF_FIRST_ERROR);
  // Type 23 has no encoders, so the range is 0 before the read, and any block found afterwards was
  // brought by the stream.
  TIOUnit* read = s.Add(2, 23);
  ASSERT_EQ(read->GetEncodersProvider()->GetAddrRange(), 0u);
  // The first free addresses would be the other unit's.
  other->FixEncoderIDs();
  // The writer still exists, so it has to release the very addresses the stream names before the
  // read unit can take the same base.
  unit->FixEncoderIDs();
  Platform::MemoryStream in(stream.Bytes());
  ASSERT_LT(Bo_ns::TBinaryFilter(&in, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Read(L"Unit", read),
            Bo_ns::BF_FIRST_ERROR);
  // Two encoders for each of the 4 strips make 8 addresses.
  EXPECT_EQ(read->GetEncodersProvider()->GetAddrRange(), 8u);
  EXPECT_EQ(*read->GetEncodersProvider()->GetBasePointer(), base);
  ASSERT_NE(read->GetEncoderEntry(1), nullptr);
  EXPECT_EQ(read->GetEncoderEntry(1)->GetType(), 3);
  ASSERT_NE(read->GetEncoderPot(1), nullptr);
  EXPECT_EQ(read->GetEncoderPot(1)->GetAddress(), base + 1);
}

// In every format the block keeps its base and the entries their addresses.
TEST(UnitEncoders, TheEncoderBlockKeepsItsPotAddressesInEveryFormat) {
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    // A new scope for each format starts with no pot addresses taken, so the other unit's block
    // comes first again and the base stays above 1.
    CarriedScope s;
    TIOUnit* other = s.Add(3, 20);
    other->SetPropertyUInt8(L"PFader", 255);
    other->InitEncoders(other->GetPartInfo(), true);
    TIOUnit* unit = s.Add(1, 20);
    unit->SetPropertyUInt8(L"PFader", 255);
    unit->InitEncoders(unit->GetPartInfo(), true);
    const std::uint16_t base = *unit->GetEncodersProvider()->GetBasePointer();
    ASSERT_GT(base, 1);
    Platform::MemoryStream stream;
    // The filter that reads has to be given the same mode, as the stream carries no file header
    // that could tell it.
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, Bo_ns::BF_MODE_NO_FILE_HEADER)
                  ->Write(L"Unit", unit),
              Bo_ns::BF_FIRST_ERROR);
    other->FixEncoderIDs();
    unit->FixEncoderIDs();
    TIOUnit* read = s.Add(2, 23);
    Platform::MemoryStream in(stream.Bytes());
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, Bo_ns::BF_MODE_NO_FILE_HEADER)
                  ->Read(L"Unit", read),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(read->GetEncodersProvider()->GetAddrRange(), 8u);
    EXPECT_EQ(*read->GetEncodersProvider()->GetBasePointer(), base);
    // The part defines its first two encoders.
    for (std::uint32_t i = 0; i < 2; ++i) {
      ASSERT_NE(read->GetEncoderPot(i), nullptr);
      EXPECT_EQ(read->GetEncoderPot(i)->GetAddress(), base + i);
    }
  }
}

TEST(UnitEncoders, AMasterTakesThePartsTotalOnItsOwnPotBlock) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 20);
  unit->SetPropertyUInt8(L"PFader", 255);
  unit->InitEncoders(unit->GetPartInfo(), true);
  EXPECT_EQ(unit->GetEncodersProvider()->GetAddrRange(), 8u);
  EXPECT_NE(*unit->GetEncodersProvider()->GetBasePointer(), 0u);
  ASSERT_NE(unit->GetEncoderEntry(0), nullptr);
  // The entries lie over the block at their index; the pot ID of each names its address.
  const std::uint16_t first = *unit->GetEncodersProvider()->GetBasePointer();
  // An entry's address is the base plus its index. With a base of 1 the block would cover 1 to 8,
  // and entry 1 would lie at 2.
  EXPECT_EQ(unit->GetEncoderEntry(1)->GetFirstAddress(), first + 1);
  EXPECT_EQ(unit->GetEncoderPot(1)->GetAddress(), first + 1);
  // The search goes over the entries the part defines, not over the 8 addresses: type 2 occurs
  // once, as entry 0.
  EXPECT_EQ(unit->CountEncodersOfType(2), 1u);
  EXPECT_EQ(unit->GetEncoderOfType(0, 3), unit->GetEncoderEntry(1));
  // The reverse of GetEncoderOfType: entry 1 is number 0 among the encoders of type 3.
  EXPECT_EQ(unit->GetEncoderOrdinal(1, 3), 0u);
  const std::uint32_t base = *unit->GetEncodersProvider()->GetBasePointer();
  EXPECT_EQ(unit->GetEncoderIndex(base + 1), 1);
  // A second unit's block lies elsewhere.
  TIOUnit* other = s.Add(2, 20);
  other->SetPropertyUInt8(L"PFader", 255);
  other->InitEncoders(other->GetPartInfo(), true);
  // The first block takes base to base + 7, so the next one can start at base + 8 at the earliest.
  EXPECT_GE(*other->GetEncodersProvider()->GetBasePointer(), base + 8);
  // Releases the block and drops the entries with it. Other tests use this call to make addresses
  // free.
  unit->FixEncoderIDs();
  EXPECT_EQ(unit->GetEncodersProvider()->GetAddrRange(), 0u);
  EXPECT_EQ(unit->GetEncoderEntry(0), nullptr);
}

// InitEncoders has to follow each change of PFader for the block to be adapted. From 255 to 254
// the 8 addresses stay; at 3 the unit is a fader strip and the range falls to 0.
TEST(UnitEncoders, PFader254WithoutEnabledEncodersKeepsItsCountAndAFaderLosesThem) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 20);
  unit->SetPropertyUInt8(L"PFader", 255);
  unit->InitEncoders(unit->GetPartInfo(), true);
  unit->SetPropertyUInt8(L"PFader", 254);
  unit->InitEncoders(unit->GetPartInfo(), true);
  EXPECT_EQ(unit->GetEncodersProvider()->GetAddrRange(), 8u);
  unit->SetPropertyUInt8(L"PFader", 3);
  unit->InitEncoders(unit->GetPartInfo(), true);
  EXPECT_EQ(unit->GetEncodersProvider()->GetAddrRange(), 0u);
  EXPECT_EQ(unit->GetEncoderEntry(0), nullptr);
}

TEST(UnitEncoders, ABlockThatDoesNotFitKeepsTheFormerCountAndIsLogged) {
  CarriedScope s;
  TIOUnit* filler = s.Add(1, 20);
  // The unit gets its type while addresses are free (a new unit needing more is refused its
  // type); the filler takes them afterwards.
  TIOUnit* unit = s.Add(2, 20);
  ASSERT_NE(unit->GetPartInfo(), nullptr);
  ASSERT_TRUE(filler->GetEncodersProvider()->SetAddrRange(508));
  // The filler has to start at the first address. It then covers 1 to 508 without a gap in front,
  // and no run of 8 is left for the other unit.
  ASSERT_EQ(*filler->GetEncodersProvider()->GetBasePointer(), 1);
  unit->SetPropertyUInt8(L"PFader", 255);
  const auto lines = QrbTest::CaptureLog([&] { unit->InitEncoders(unit->GetPartInfo(), true); });
  // The former count was 0, so keeping it means that the unit has neither a block nor entries.
  EXPECT_EQ(unit->GetEncodersProvider()->GetAddrRange(), 0u);
  EXPECT_EQ(unit->GetEncoderEntry(0), nullptr);
  EXPECT_EQ(QrbTest::CountLinesWith(lines, L"no 8 free pot addresses"), 1u);
}

// The encoders are told apart by their number: a second insert of 3 is refused, and so is deleting
// 4, which was not inserted. A unit that does not share strip keys, such as a master, accepts
// none.
TEST(UnitEncoders, IndependentFaderEncodersExistOnceAndOnlyOnAFaderStrip) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 20);
  unit->SetPropertyUInt8(L"PFader", 0);
  ASSERT_TRUE(unit->SharesStripKeys());
  EXPECT_TRUE(unit->InsertIndependentFaderEncoder(3));
  EXPECT_FALSE(unit->InsertIndependentFaderEncoder(3));
  EXPECT_TRUE(unit->HasIndependentFaderEncoder(3));
  EXPECT_NE(unit->GetFaderEncoder(3), nullptr);
  EXPECT_FALSE(unit->DeleteIndependentFaderEncoder(4));
  EXPECT_TRUE(unit->DeleteIndependentFaderEncoder(3));
  TIOUnit* master = s.Add(2, 20);
  master->SetPropertyUInt8(L"PFader", 255);
  EXPECT_FALSE(master->SharesStripKeys());
  EXPECT_FALSE(master->InsertIndependentFaderEncoder(1));
}

// Type 21 was given 0 encoders per strip, so there is no strip position that encoder 5 could be
// mapped onto, and the answer has to be null.
TEST(UnitEncoders, AReservedUnitOfAPartWithoutEncodersPerStripHasNoFaderEncoder) {
  CarriedScope s;
  TIOUnit* unit = s.Add(0xFF01, 21);
  EXPECT_EQ(unit->GetFaderEncoder(5), nullptr);
}

// ---- key carrier and keys

TEST(UnitKeys, AUnitCarrierIsMadeOnceAndAnAssistantNeedsItsDefinition) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 20);
  // A new unit has its unit carrier from construction.
  IKeyCarrier* carrier = unit->GetKeyCarrier();
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(unit->GetKeyCarrierKind(), 0);
  // False also means that there was nothing to do: the unit already has a carrier of kind 0, and
  // the pointer checked next shows that it was not replaced.
  EXPECT_FALSE(unit->InitKeyCarrier(0, 0));
  EXPECT_EQ(unit->GetKeyCarrier(), carrier);
  // Kind 1 needs a definition that this part does not have. The refusal has to leave the present
  // carrier in place, so that the unit is not left without one.
  EXPECT_FALSE(unit->InitKeyCarrier(1, 1));
  EXPECT_EQ(unit->GetKeyCarrier(), carrier);
  EXPECT_EQ(unit->GetKeyCarrierMode(), 0);
  EXPECT_FALSE(unit->InitKeyCarrier(2, 0));
  EXPECT_EQ(unit->GetPropertyValueText(L"AssistantInfo", 0, L"x"), L"");
}

TEST(UnitKeys, SettingTheModeToTheCurrentCarrierKeepsTheKeys) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 20);
  // A master holds the part's keys itself.
  unit->SetPropertyUInt8(L"PFader", 255);
  unit->InitKeys();
  const std::uint32_t count = unit->GetKeyCount();
  // With no keys at all, the comparison of the counts at the end would hold even if the keys had
  // been lost.
  ASSERT_NE(count, 0u);
  // Not accepted, as there is no assistant to carry the keys: the mode stays 0. Setting 0 again
  // afterwards must not rebuild the carrier, which would cost the keys.
  unit->SetPropertyUInt8(L"KeyCarrierMode", 1);
  EXPECT_EQ(unit->GetKeyCarrierMode(), 0);
  unit->SetPropertyUInt8(L"KeyCarrierMode", 0);
  EXPECT_EQ(unit->GetKeyCount(), count);
}

// ---- displays

TEST(UnitDisplays, AMasterHasThePartsDisplaysWithTheirDefaultsAndAFaderNone) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 20);
  unit->SetPropertyUInt8(L"PFader", 255);
  unit->InitDisplays(unit->GetPartInfo());
  ASSERT_EQ(IDs(unit->GetDisplays()), (std::vector<std::uint32_t>{0, 1}));
  auto* first = dynamic_cast<TDisplay*>(unit->GetDisplays().GetByIndex(0));
  EXPECT_EQ(first->GetPropertyUInt32(L"DisplayMode"), 3u);
  // Options 2 leaves the follows-menu bit clear.
  EXPECT_EQ(first->GetPropertyUInt32(L"FollowsMenu"), 0u);
  ASSERT_EQ(first->GetLines()->Size(), 1u);
  auto* line = dynamic_cast<TDisplayLine*>(first->GetLines()->GetByIndex(0));
  EXPECT_EQ(line->GetPropertyUInt32(L"LineMode"), 7u);
  EXPECT_EQ(line->GetPropertyUInt32(L"LineParm"), 9u);
  s.device.SetPropertyUInt8(L"WizType", 0);
  // The device looks up displays by PFader, not by unit ID: 255 finds this master with ID 1, and 3
  // finds no unit.
  EXPECT_EQ(s.device.CountDisplays(255), 2u);
  EXPECT_EQ(s.device.GetDisplay(255, 1), unit->GetDisplay(1));
  EXPECT_EQ(s.device.CountDisplays(3), 0u);
  unit->SetPropertyUInt8(L"PFader", 10);
  // Removes the displays, so the pointers first and line must not be used from here on.
  unit->InitDisplays(unit->GetPartInfo());
  EXPECT_EQ(unit->GetDisplays().Size(), 0u);
}

// The part has 2 displays per strip, so number 5 becomes 5 modulo 2, which is display 1. The box
// without displays has nothing to map onto and answers null.
TEST(UnitDisplays, AReservedUnitMapsADisplayNumberOntoItsStrip) {
  CarriedScope s;
  TIOUnit* unit = s.Add(0xFF01, 20);
  unit->SetPropertyUInt8(L"PFader", 252);
  unit->InitDisplays(unit->GetPartInfo());
  ASSERT_EQ(unit->GetDisplays().Size(), 2u);
  EXPECT_EQ(unit->GetDisplay(5), unit->GetDisplay(1));
  EXPECT_NE(unit->GetDisplay(5), nullptr);
  EXPECT_EQ(s.Add(0xFF02, 23)->GetDisplay(5), nullptr);
}

TEST(UnitDisplays, OnlyAFaderStripMakesADisplayIndependentAndDefaultAgain) {
  CarriedScope s;
  TIOUnit* master = s.Add(2, 20);
  master->SetPropertyUInt8(L"PFader", 255);
  master->InitDisplays(master->GetPartInfo());
  IDisplay* display = master->GetDisplay(0);
  EXPECT_FALSE(master->MakeDisplayIndependent(display, 7));
  TIOUnit* fader = s.Add(1, 20);
  fader->SetPropertyUInt8(L"PFader", 0);
  // After this call display is the one the fader finds under number 7, still with mode 3 from the
  // part. A display that is already independent can't be given a second number.
  EXPECT_TRUE(fader->MakeDisplayIndependent(display, 7));
  EXPECT_TRUE(fader->IsIndependentDisplay(display));
  EXPECT_EQ(fader->GetDisplay(7), display);
  EXPECT_EQ(dynamic_cast<TDisplay*>(display)->GetPropertyUInt32(L"DisplayMode"), 3u);
  EXPECT_FALSE(fader->MakeDisplayIndependent(display, 8));
  EXPECT_TRUE(fader->MakeDisplayDefault(display));
  EXPECT_EQ(fader->GetDisplays().Size(), 0u);
  IDisplay* foreign = master->GetDisplay(1);
  // The display belongs to the master and was not made independent in the fader, so the fader has
  // nothing to turn back.
  EXPECT_FALSE(fader->MakeDisplayDefault(foreign));
}

// ---- GPIO

TEST(UnitGPIO, DirectionsGiveInputsFromZeroAndOutputsFrom0x8000) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 24);
  unit->InitLogic(unit->GetPartInfo(), TPrevTypeInfo{});
  EXPECT_EQ(IDs(*unit->GetGPIs()), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(IDs(*unit->GetGPOs()), (std::vector<std::uint32_t>{0x8000, 0x8001}));
  EXPECT_EQ(dynamic_cast<TIOLogic*>(unit->GetGPOs()->GetByIndex(1))->GetLabel()->GetText(),
            L"Out B");
  TIOUnit* reserved = s.Add(0xFF05, 24);
  reserved->InitLogic(reserved->GetPartInfo(), TPrevTypeInfo{});
  EXPECT_EQ(reserved->GetGPIs()->Size() + reserved->GetGPOs()->Size(), 0u);
}

TEST(UnitGPIO, AnExchangeKeepsUserLabelsExceptListedOutputsAndFixedInputs) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 24);
  unit->InitLogic(unit->GetPartInfo(), TPrevTypeInfo{});
  for (Bo_ns::IBOBaseVector* list : {unit->GetGPIs(), unit->GetGPOs()})
    for (std::uint32_t i = 0; i < list->Size(); ++i)
      dynamic_cast<TIOLogic*>(list->GetByIndex(i))->GetLabel()->SetText(L"mine");
  TPrevTypeInfo exchange;
  // A former type other than the unit's own 24 makes this an exchange, and 23 selects the part's
  // list for it. Its term 32769 is 0x8001, so Out B takes the part's label again while Out A keeps
  // "mine". Err B, an input of type 29, also goes back to its own label.
  exchange.typeID = 23;
  unit->InitLogic(unit->GetPartInfo(), exchange);
  auto label = [](Bo_ns::IBOBaseVector* list, std::uint32_t i) {
    return dynamic_cast<TIOLogic*>(list->GetByIndex(i))->GetLabel()->GetText();
  };
  EXPECT_EQ(label(unit->GetGPOs(), 0), L"mine");
  EXPECT_EQ(label(unit->GetGPOs(), 1), L"Out B");
  EXPECT_EQ(label(unit->GetGPIs(), 0), L"mine");
  EXPECT_EQ(label(unit->GetGPIs(), 1), L"Err B");
}

TEST(UnitGPIO, ALabelTheUserChangedSurvivesADatabaseUpdate) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 24);
  unit->InitLogic(unit->GetPartInfo(), TPrevTypeInfo{});
  dynamic_cast<TIOLogic*>(unit->GetGPOs()->GetByIndex(0))->GetLabel()->SetText(L"Talk");
  unit->KeepChangedLogicLabels(s.db->GetDSRoot());
  ASSERT_NE(unit->GetKeptValues(L"IOLOGICS", false), nullptr);
  // One of the five labels differs from the part's, and that one alone is kept. The next InitLogic
  // puts it back and uses up the kept values, so the list is gone afterwards.
  EXPECT_EQ(unit->GetKeptValues(L"IOLOGICS", false)->Count(), 1u);
  unit->InitLogic(unit->GetPartInfo(), TPrevTypeInfo{});
  EXPECT_EQ(dynamic_cast<TIOLogic*>(unit->GetGPOs()->GetByIndex(0))->GetLabel()->GetText(),
            L"Talk");
  EXPECT_EQ(unit->GetKeptValues(L"IOLOGICS", false), nullptr);
}

TEST(UnitGPIO, TheTypeBringsTheLogicAndADatabaseUpdateKeepsTheUsersLabel) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 24);
  // A data set's ID is its version.
  const std::uint32_t version = s.db->GetActiveDataSetID();
  ASSERT_NE(s.db->GetDataSet(version), nullptr);
  EXPECT_TRUE(unit->UpdateFromHWInfo(version, version));
  EXPECT_EQ(IDs(*unit->GetGPIs()), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(IDs(*unit->GetGPOs()), (std::vector<std::uint32_t>{0x8000, 0x8001}));
  // Fetches the label anew on each call, because an update may rebuild the elements and leave an
  // older pointer dangling.
  auto label = [&](std::uint32_t i) {
    return dynamic_cast<TIOLogic*>(unit->GetGPOs()->GetByIndex(i))->GetLabel();
  };
  const std::wstring partLabel = label(1)->GetText();
  label(0)->SetText(L"Talk");
  EXPECT_TRUE(unit->UpdateFromHWInfo(version, version));
  EXPECT_EQ(label(0)->GetText(), L"Talk");
  EXPECT_EQ(unit->GetKeptValues(L"IOLOGICS", false), nullptr);
  // A second update keeps both: the user's label and the part's own.
  EXPECT_TRUE(unit->UpdateFromHWInfo(version, version));
  EXPECT_EQ(label(0)->GetText(), L"Talk");
  EXPECT_EQ(label(1)->GetText(), partLabel);
}

TEST(UnitEncoders, ADatabaseUpdateGivesAMasterThePartsEncoders) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 20);
  unit->SetPropertyUInt8(L"PFader", 255);
  // Clears the block first, so that the 8 addresses found after the update can come from nothing
  // else.
  unit->FixEncoderIDs();
  ASSERT_EQ(unit->GetEncodersProvider()->GetAddrRange(), 0u);
  const std::uint32_t version = s.db->GetActiveDataSetID();
  EXPECT_TRUE(unit->UpdateFromHWInfo(version, version));
  EXPECT_EQ(unit->GetEncodersProvider()->GetAddrRange(), 8u);
  ASSERT_NE(unit->GetEncoderEntry(0), nullptr);
  EXPECT_EQ(unit->GetEncoderEntry(0)->GetFirstAddress(),
            *unit->GetEncodersProvider()->GetBasePointer());
}

TEST(UnitGPIO, PortSignalListsFollowTheFilterBits) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 24);
  unit->InitLogic(unit->GetPartInfo(), TPrevTypeInfo{});
  // The low bits choose the kind: 0x2 GPIO, 0x8 error, 0x20 logic port. GPIO also needs a
  // direction, 0x40000000 for inputs or 0x80000000 for outputs, so 0x2 alone lists nothing. Ident
  // 0 takes all ports, otherwise its low word has to match the element's Assoc: 2 leaves Out B,
  // and 0x10003 leaves Port C but not Err B. The added 0x8000 in the last case shuts out the
  // outputs.
  struct Case {
    std::uint32_t ident;
    std::uint32_t filter;
    std::vector<std::wstring> captions;
  } cases[] = {
      {0, 0x2, {}},
      {0, 0x1, {}},
      {0, 0x40000002, {L"psfGPIO/IIOLogic"}},
      {0, 0xC0000002, {L"psfGPIO/IIOLogic", L"psfOutput/IIOLogic", L"psfOutput/IIOLogic"}},
      {2, 0x80000002, {L"psfOutput/IIOLogic"}},
      {0, 0x8, {L"psfError/IIOLogic"}},
      {0, 0x20, {L"psfLogicPort/IIOLogic"}},
      {0x10003, 0x28, {L"psfLogicPort/IIOLogic"}},
      {0, 0x80008002, {}},
  };
  for (const Case& c : cases) {
    Bo_ns::TObjectsList list;
    EXPECT_EQ(unit->ListPortSignals(c.ident, c.filter, list, 2), c.captions.size())
        << std::hex << c.filter;
    std::vector<std::wstring> captions;
    for (std::uint32_t i = 0; i < list.Count(); ++i)
      captions.push_back(list.GetItemConst(i).GetCaption());
    EXPECT_EQ(captions, c.captions) << std::hex << c.filter;
  }
}

TEST(UnitGPIO, PortItemsCountLogicElementsOfTheListedPortsByDirection) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 24);
  Bo_ns::TObjectsList ports;
  ports.Add(Bo_ns::TListObject(2, L"port"));
  EXPECT_EQ(unit->ListPortItems(0x2, ports, true), 0u);
  // Port 2 has one input, Err B, and one output, Out B, so both direction bits give 2 and the
  // output bit alone gives 1.
  EXPECT_EQ(unit->ListPortItems(0xC0000002, ports, true), 2u);
  EXPECT_EQ(unit->ListPortItems(0x80000002, ports, false), 1u);
  // With true the elements are just counted; with false they are also appended. The list therefore
  // holds the port and one element, and the two counting calls have added nothing.
  EXPECT_EQ(ports.Count(), 2u);
  EXPECT_STREQ(ports.GetItemConst(1).GetCaption(), L"HWLogic");
}

TEST(UnitGPIO, OutputSourcesAreEmptyOutsideTheList) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 24);
  unit->InitLogic(unit->GetPartInfo(), TPrevTypeInfo{});
  // The unit has two outputs, so index 9 lies past the end: reading answers 0 and setting is
  // refused.
  EXPECT_EQ(unit->GetOutputLogicSource(9), 0u);
  EXPECT_FALSE(unit->SetOutputLogicSource(9, 0x40000005));
}

// ---- audio

TEST(UnitAudio, TheSignalSignatureIsTheCrcOfTheSignalTextInUtf16) {
  CarriedScope s;
  TIOUnit* unit = s.Add(1, 25);
  const std::string bytes = Platform::ToUtf16LE(L"Sig3(IT5_R8)_Sig4(OT6_R2)_");
  EXPECT_EQ(unit->GetSignalSignature(), Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size()));
  EXPECT_NE(unit->GetSignalSignature(), s.Add(2, 24)->GetSignalSignature());
}

}  // namespace
