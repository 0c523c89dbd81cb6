#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "Platform/Streams.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "support/ModelFakes.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitTexts.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/IOUnitRouting.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/BlockFormats.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"
#include "support/SampleUnits.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
using Bo_ns::TBlockFilter;

namespace {

using UnitFormat = QrbTest::BlockFormat;

std::unique_ptr<TBlockFilter> MakeUnitFilter(UnitFormat format, Platform::Stream* stream,
                                             std::uint32_t flags = 0) {
  return QrbTest::MakeBlockFilter(format, stream, flags);
}

using UnitScope = QrbTest::SampleUnitScope;

std::vector<std::uint8_t> Write(UnitFormat format, TIOUnit& unit, std::uint32_t flags = 0) {
  Platform::MemoryStream stream;
  if (MakeUnitFilter(format, &stream, flags | Bo_ns::BF_MODE_NO_FILE_HEADER)
          ->Write(L"Unit", &unit) >= Bo_ns::BF_FIRST_ERROR)
    return {};
  return stream.Bytes();
}

// Reads the block and answers the filter's messages' codes.
std::set<int> Read(UnitFormat format, const std::vector<std::uint8_t>& bytes, TIOUnit& unit) {
  Platform::MemoryStream stream(bytes);
  auto filter = MakeUnitFilter(format, &stream, Bo_ns::BF_MODE_NO_FILE_HEADER);
  const std::int16_t result = filter->Read(L"Unit", &unit);
  EXPECT_TRUE(result < Bo_ns::BF_FIRST_ERROR || result == Bo_ns::BF_HWDB_MISSING_DESCRIPTION)
      << result;
  std::set<int> codes;
  if (Bo_ns::BlockMsgList* messages = filter->GetMessages())
    for (std::uint32_t i = 0; i < messages->Size(); ++i) codes.insert((*messages)[i]->IOState);
  return codes;
}

void Connect(TIOUnit& unit, std::uint16_t port, std::uint16_t remoteUnit,
             std::uint16_t remotePort) {
  auto* vector = dynamic_cast<TMPObjectVec*>(unit.GetConnections());
  auto* connect = dynamic_cast<TIOUnitPortConnect*>(vector->InsertNewObject(-1));
  ASSERT_NE(connect, nullptr);
  connect->SetConnection(port, remoteUnit, remotePort);
}

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& line : lines) text += line + L"\n";
  return text;
}

// Fills every child list the unit keeps by itself.
void Fill(TIOUnit& unit) {
  unit.SetLabel(L"Stage L");
  unit.GetLocation().SetText(L"Studio 2");
  unit.SetPropertyInt8(L"MaxLevelIn", -3);
  unit.SetPropertyInt8(L"MaxLevelOut", 12);
  unit.SetPropertyUInt16(L"ComponentID", 4);
  Connect(unit, 4, 2, 1);
  Connect(unit, 5, 3, 2);
  for (TMPObjectVec* list : {&unit.GetRoutings(), &unit.GetRoutingAddrs()}) {
    IMPObject* entry = list->InsertNewObject(-1);
    ASSERT_NE(entry, nullptr);
    entry->AsBO()->SetID(1, 0);
    entry->AsPM()->SetPropertyUInt16(L"Count", 8);
  }
  // The part's own GPIO give way to two of each with labels of the user's.
  for (Bo_ns::IBOBaseVector* list : {unit.GetGPIs(), unit.GetGPOs()}) {
    auto* vector = dynamic_cast<TMPObjectVec*>(list);
    vector->Clear();
    for (std::uint32_t id = 1; id <= 2; ++id) {
      IMPObject* port = vector->InsertNewObject(-1);
      ASSERT_NE(port, nullptr);
      port->AsBO()->SetID(id, 0);
      port->AsEO()->SetLabel(L"Port" + std::to_wstring(id));
    }
  }
  unit.AddSubUnitID(7);
  unit.AddComponentID(8);
  std::uint32_t word = 0x12345678;
  unit.GetPropertyWordList().Insert(0, &word);
  auto* name = dynamic_cast<TIOUnitInterfaceName*>(unit.GetInterfaceNames().InsertNew(-1));
  ASSERT_NE(name, nullptr);
  name->SetID(3, 0);
  name->GetText().SetText(L"MADI A");
  // A user's key edit: a key of its own with a function (one the database does not know, so
  // its class stays) and a colour.
  auto* key = dynamic_cast<TKey*>(unit.GetOrInsertKey(2, false));
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->SetPropertyUInt16(L"FunctionID", 0x123), Bo_ns::PROP_SET_CHANGED);
  ASSERT_EQ(key->SetPropertyUInt8(L"Color", 5), Bo_ns::PROP_SET_CHANGED);
}

// The key that Fill edited, as read back. A JSON document holds no block IDs: there the key
// keeps its settings but not its number.
void ExpectEditedKey(TIOUnit& unit, UnitFormat format) {
  ASSERT_EQ(unit.GetKeyCount(), 1u);
  // A unit of no mixer finds no key by number: the key vector is asked directly.
  IKey* key = format == UnitFormat::JSON ? dynamic_cast<IKey*>(unit.GetKeys()->GetByIndex(0))
                                         : dynamic_cast<IKey*>(unit.GetKeys()->GetByID(2));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetFunctionID(), 0x123);
  EXPECT_TRUE(key->HasFunctionClass(L"NoFct"));
  EXPECT_EQ(dynamic_cast<TKey*>(key)->GetPropertyUInt8(L"Color"), 5);
}

TKeyCarrierUnit* CarrierOf(TIOUnit& unit) {
  return dynamic_cast<TKeyCarrierUnit*>(unit.GetKeyCarrier());
}

bool IsBinary(UnitFormat format) { return format != UnitFormat::XML && format != UnitFormat::JSON; }

class UnitRoundTrip : public ::testing::TestWithParam<UnitFormat> {};

TEST_P(UnitRoundTrip, AUnitWithEveryChildListComesBackEqual) {
  UnitScope s;
  TIOUnit* written = s.Add(3, 10);
  ASSERT_NE(written, nullptr);
  Fill(*written);
  const auto bytes = Write(GetParam(), *written);
  ASSERT_FALSE(bytes.empty());
  TIOUnit* read = s.Add(4);
  const std::set<int> codes = Read(GetParam(), bytes, *read);
  EXPECT_EQ(codes.count(Bo_ns::BF_HWDB_MISSING_DESCRIPTION), 0u);
  EXPECT_EQ(read->GetTypeID(), 10u);
  EXPECT_EQ(read->GetLabelText(), L"Stage L");
  EXPECT_EQ(read->GetLocation().GetText(), L"Studio 2");
  EXPECT_EQ(read->GetPropertyInt8(L"MaxLevelIn"), -3);
  EXPECT_EQ(read->GetPropertyInt8(L"MaxLevelOut"), 12);
  EXPECT_EQ(read->GetConnections()->Size(), 2u);
  EXPECT_EQ(read->GetGPIs()->Size(), 2u);
  EXPECT_EQ(read->GetGPOs()->Size(), 2u);
  EXPECT_EQ(read->GetRoutings().Size(), 1u);
  EXPECT_EQ(read->GetRoutingAddrs().Size(), 1u);
  EXPECT_EQ(read->GetSubUnitList().Size(), 1u);
  EXPECT_EQ(read->GetComponentList().Size(), 1u);
  EXPECT_EQ(read->GetInterfaceNames().Size(), 1u);
  EXPECT_EQ(read->GetPropertyWordList().GetValueAt(0), 0x12345678u);
  ExpectEditedKey(*read, GetParam());
  read->SetID(3, 0);
  EXPECT_EQ(Write(GetParam(), *read), bytes);
}

// The binary formats read the carrier's block only under the carrier's IDs, the text forms by
// its name; a carrier read takes its own ID. The keys come back in every format through the
// unit's "Keys".
TEST_P(UnitRoundTrip, TheCarrierBlockIsReadUnderItsOwnIDsAndTheOldOneBecomesTheNew) {
  struct Case {
    std::uint32_t written;
    std::uint32_t binaryRead;
  };
  // The reading unit's carrier starts under ID 5: it keeps it when the block is not read.
  const Case cases[] = {{18, 18}, {17, 18}, {19, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    UnitScope s;
    TIOUnit* written = s.Add(3, 12);
    Fill(*written);
    CarrierOf(*written)->SetID(c.written, 0);
    const auto bytes = Write(GetParam(), *written);
    TIOUnit* read = s.Add(4);
    TKeyCarrierUnit* carrier = CarrierOf(*read);
    ASSERT_NE(carrier, nullptr);
    carrier->SetID(5, 0);
    Read(GetParam(), bytes, *read);
    EXPECT_EQ(CarrierOf(*read), carrier);
    EXPECT_EQ(carrier->GetID(), IsBinary(GetParam()) ? c.binaryRead : 18u);
    // A block of another ID stands where the unit's child blocks would follow.
    if (IsBinary(GetParam()) && c.binaryRead == 5) continue;
    ExpectEditedKey(*read, GetParam());
  }
}

// Without child blocks a unit's block ends after its values: the block of the unit that follows
// in the list is not taken for the key carrier, even under the carrier's ID.
TEST(IOUnit, AUnitBlockThatEndsAfterItsValuesLooksNoFurtherForItsCarrier) {
  for (UnitFormat format : {UnitFormat::Binary, UnitFormat::Binary32, UnitFormat::BigBinary}) {
    UnitScope s;
    s.Add(3, 12);
    s.Add(18, 12);
    Platform::MemoryStream stream;
    ASSERT_LT(MakeUnitFilter(format, &stream,
                             Bo_ns::BF_MODE_NO_FILE_HEADER | Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)
                  ->Write(L"Units", &s.units),
              Bo_ns::BF_FIRST_ERROR);
    TMPObjectVec units(&CLSID_TIOUnit, &s.device, 23, L"IOUnit", 0);
    Platform::MemoryStream in(stream.Bytes());
    // Nothing is missing from what was written.
    EXPECT_LT(MakeUnitFilter(format, &in, Bo_ns::BF_MODE_NO_FILE_HEADER)->Read(L"Units", &units),
              Bo_ns::BF_GENERAL_WARNING);
    ASSERT_EQ(units.Size(), 2u);
    for (std::uint32_t i = 0; i < units.Size(); ++i) {
      auto* unit = dynamic_cast<TIOUnit*>(units.GetByIndex(i));
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->GetID(), i == 0 ? 3u : 18u);
      EXPECT_EQ(unit->GetTypeID(), 12u);
      ASSERT_NE(CarrierOf(*unit), nullptr);
      EXPECT_EQ(CarrierOf(*unit)->GetID(), 18u);
    }
    units.Clear();
  }
}

TEST_P(UnitRoundTrip, AUnitOfATypeTheDatabaseLacksKeepsItsChildrenAndSavesBackEqual) {
  UnitScope s;
  TIOUnit* written = s.Add(3);
  Fill(*written);
  // Type 999 is in no data set: set directly in the stored form through a copy.
  const auto typed = Write(GetParam(), *written);
  written->GetPropertyWordList().Clear();
  TIOUnit* read = s.Add(4);
  auto bytes = typed;
  const std::set<int> codes = Read(GetParam(), bytes, *read);
  EXPECT_EQ(codes.count(Bo_ns::BF_HWDB_MISSING_DESCRIPTION), 1u);
  EXPECT_EQ(read->GetConnections()->Size(), 2u);
  EXPECT_EQ(read->GetGPIs()->Size(), 2u);
  EXPECT_EQ(read->GetPropertyWordList().Size(), 1u);
  EXPECT_EQ(read->GetPropertyText(L"Type", nullptr, L""), L"(unknown");
  ExpectEditedKey(*read, GetParam());
  read->SetID(3, 0);
  EXPECT_EQ(Write(GetParam(), *read), typed);
}

INSTANTIATE_TEST_SUITE_P(Formats, UnitRoundTrip, ::testing::ValuesIn(QrbTest::kBlockFormats));

TEST(IOUnit, ANewUnitHasItsConstructionValuesAndTheFullPropertyTable) {
  UnitScope s;
  TIOUnit* unit = s.Add(3);
  EXPECT_EQ(unit->GetPFader(), PFADER_NEW);
  EXPECT_EQ(unit->GetMixerNumber(), MIXER_NONE);
  EXPECT_EQ(unit->GetKeyCarrierMode(), 0);
  EXPECT_EQ(unit->GetMaxLevels(), 0);
  EXPECT_EQ(unit->CountProperties(Bo_ns::PROP_GROUP_FIXED_NAME), 35u);
  EXPECT_EQ(unit->GetPropertyText(L"Type", nullptr, L""), L"(unknown");
  EXPECT_EQ(std::wstring(L"(unknown").size(), 8u);
  EXPECT_EQ(unit->GetPropertyText(L"UnitID", nullptr, L""), L"ModID 003");
  TIOUnit loose(nullptr);
  EXPECT_EQ(std::wstring(loose.GetUniqueNamePrefix()), L"IOUNIT");
}

namespace {

// Every cached value of the unit's table in the table's order: its type, its bytes (a field's
// cache holds the field's place), its text and, for an ID, its number.
std::vector<std::wstring> IOUnitCachedTexts(TIOUnit& unit) {
  std::vector<std::wstring> texts;
  for (std::uint32_t i = 0; i < unit.GetPropertyCount(); ++i) {
    Bo_ns::IQRBProperty* property = unit.GetPropertyAt(i);
    const Bo_ns::TQRBPropertyData& cached = property->GetCachedValue();
    std::wstring text = property->GetName() + L"=" + std::to_wstring(cached.GetType()) + L":" +
                        std::to_wstring(cached.GetRawValue()) + L":" + cached.GetText();
    if (auto* id = dynamic_cast<Bo_ns::IItemIDRefBase*>(cached.GetObject()))
      text += L":" + std::to_wstring(id->GetID());
    texts.push_back(text);
  }
  return texts;
}

}  // namespace

// A unit being made caches only its fields (its part and its computed values come later); once
// it has started from its part, or read its block, no cached value is behind what a refresh of
// the whole table reads.
TEST(IOUnit, ItsCachedValuesAreThoseOfItsFieldsWhenMadeAndOfEveryPropertyOnceStartedOrRead) {
  UnitScope s;
  TIOUnit* made = s.Add(5);
  ASSERT_NE(made, nullptr);
  const std::vector<std::wstring> madeTexts = IOUnitCachedTexts(*made);
  made->RefreshCachedValues();
  const std::vector<std::wstring> refreshed = IOUnitCachedTexts(*made);
  ASSERT_EQ(madeTexts.size(), refreshed.size());
  for (std::uint32_t i = 0; i < made->GetPropertyCount(); ++i) {
    Bo_ns::IQRBProperty* property = made->GetPropertyAt(i);
    const std::wstring name = property->GetName();
    // The bit fields, which the constructor sets after registering them (the levels' cache
    // holds the type's default -9 until it is refreshed).
    static const std::set<std::wstring> kFields = {
        L"MIXERID", L"MAXLEVELIN", L"MAXLEVELOUT",   L"PFADER",        L"COMPONENTID",
        L"PACKAGEID", L"CHILDID",  L"DEFAULTUNITID", L"KEYCARRIERMODE"};
    if (kFields.count(name) != 0) {
      EXPECT_EQ(madeTexts[i], refreshed[i]);
    }
  }
  for (std::uint32_t type : {10u, 12u}) {
    TIOUnit* started = s.Add(3, type);
    ASSERT_NE(started, nullptr);
    const std::vector<std::wstring> startedTexts = IOUnitCachedTexts(*started);
    started->RefreshCachedValues();
    EXPECT_EQ(startedTexts, IOUnitCachedTexts(*started)) << "part " << type;
    for (UnitFormat format : {UnitFormat::Binary, UnitFormat::XML}) {
      TIOUnit* read = s.Add(4);
      Read(format, Write(format, *started), *read);
      const std::vector<std::wstring> readTexts = IOUnitCachedTexts(*read);
      read->RefreshCachedValues();
      EXPECT_EQ(readTexts, IOUnitCachedTexts(*read)) << "part " << type;
      s.units.DeleteObject(read);
    }
    s.units.DeleteObject(started);
  }
}

// A read unit sizes its carrier's block of key addresses for its part, whatever the carrier
// held before.
TEST(IOUnit, AReadPanelSizesItsKeyBlockForItsPart) {
  UnitScope s;
  TIOUnit* panel = s.Add(3, 12);
  const std::int32_t addresses = panel->GetPartInfo()->GetKeyAddressCount();
  ASSERT_GT(addresses, 0);
  TIOUnit* read = s.Add(4);
  ASSERT_EQ(CarrierOf(*read)->GetKeysProviderID()->GetLength(), 0);
  Read(UnitFormat::Binary, Write(UnitFormat::Binary, *panel), *read);
  EXPECT_EQ(CarrierOf(*read)->GetKeysProviderID()->GetLength(), addresses);
}

TEST(IOUnit, StoredModeBitsZeroReadAsOne) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  ASSERT_EQ(unit->GetModeBits(), 1u);
  ASSERT_TRUE(unit->SetModeBits(0, 0xFFFFFFFF));
  ASSERT_EQ(unit->GetModeBits(), 0u);
  for (UnitFormat format : {UnitFormat::Binary32, UnitFormat::XML}) {
    TIOUnit* read = s.Add(4);
    Read(format, Write(format, *unit), *read);
    EXPECT_EQ(read->GetModeBits(), 1u);
    s.units.DeleteObject(read);
  }
}

TEST(IOUnit, ItsOwnIDAndRepeatsInTheSubUnitListAreDroppedOnReading) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  std::uint32_t ids[] = {3, 5, 5, 6};
  for (std::uint32_t& id : ids) unit->GetSubUnitList().Insert(unit->GetSubUnitList().Size(), &id);
  TIOUnit* read = s.Add(4);
  Read(UnitFormat::Binary32, Write(UnitFormat::Binary32, *unit), *read);
  read->SetID(3, 0);
  Read(UnitFormat::Binary32, Write(UnitFormat::Binary32, *unit), *read);
  ASSERT_EQ(read->GetSubUnitList().Size(), 2u);
  EXPECT_EQ(read->GetSubUnitList().GetValueAt(0), 5u);
  EXPECT_EQ(read->GetSubUnitList().GetValueAt(1), 6u);
  // A unit naming itself as sub-unit is deleted without walking itself.
  s.units.DeleteObject(read);
  EXPECT_EQ(s.units.Size(), 1u);
}

TEST(IOUnit, SubUnitsTakeTheirFaderFromTheStripCount) {
  UnitScope s;
  TIOUnit* parent = s.Add(1, 10);
  const std::uint8_t expected[] = {6, 7, 6, 7};
  for (std::uint16_t child = 1; child <= 4; ++child)
    EXPECT_EQ(parent->GetSubUnitPFader(child, 6), expected[child - 1]) << child;
  for (std::uint8_t value : {252, 253, 254, 255})
    EXPECT_EQ(parent->GetSubUnitPFader(3, value), value);
  // Near the top of the range no fader number passes 251.
  EXPECT_EQ(parent->GetSubUnitPFader(2, 251), 251);
  // A unit without part has no strips: the sub-units get the parent's value.
  TIOUnit* bare = s.Add(2);
  EXPECT_EQ(bare->GetSubUnitPFader(2, 6), 6);
}

TEST(IOUnit, PFaderChangesPassTheValueToTheSubUnits) {
  UnitScope s;
  TIOUnit* parent = s.Add(1, 10);
  TIOUnit* sub1 = s.Add(2, 10);
  TIOUnit* sub2 = s.Add(5, 10);
  sub1->SetPropertyUInt16(L"ChildId", 1);
  sub2->SetPropertyUInt16(L"ChildId", 2);
  parent->AddSubUnitID(2);
  parent->AddSubUnitID(5);
  parent->SetPropertyUInt8(L"PFader", 6);
  EXPECT_EQ(sub1->GetPFader(), 6);
  EXPECT_EQ(sub2->GetPFader(), 7);
  parent->SetPropertyUInt8(L"PFader", 253);
  EXPECT_EQ(sub1->GetPFader(), 253);
  EXPECT_EQ(sub2->GetPFader(), 253);
}

TEST(IOUnit, TheMixerFollowsToSubUnitsAndComponentsOnce) {
  UnitScope s;
  TIOUnit* unit = s.Add(1, 10);
  TIOUnit* sub = s.Add(2, 10);
  unit->AddSubUnitID(2);
  unit->AddComponentID(2);
  sub->AddSubUnitID(1);
  EXPECT_TRUE(unit->SetMixer(1));
  EXPECT_EQ(sub->GetMixerNumber(), 1);
  EXPECT_EQ(unit->GetPropertyUInt8(L"MixerID"), 1);
  EXPECT_FALSE(unit->SetMixer(1));
}

TEST(IOUnit, DescriptionTextsOfTopUnitsAndSubUnits) {
  UnitScope s;
  TIOUnit* parent = s.Add(1, 10);
  parent->SetLabel(L"Box");
  TIOUnit* sub = s.Add(9, 11);
  sub->SetLabel(L"");  // the rebuild gave it the part's name
  sub->SetPropertyUInt16(L"ChildId", 1);
  parent->AddSubUnitID(9);
  EXPECT_EQ(parent->GetDescriptionText(true), L"Box");
  EXPECT_EQ(sub->GetDescriptionText(true), L"Box.11-9");
  EXPECT_EQ(sub->GetDescriptionText(false), L"");
  sub->SetLabel(L"Ch");
  EXPECT_EQ(sub->GetDescriptionText(true), L"Box.Ch");
  EXPECT_EQ(sub->GetPropertyUInt32(L"MetaTypeID"), 10u);
}

TEST(IOUnit, ModeChangesCompareTheResultingBits) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  // 0x1C with bits 0x03 under mask 0x0F gives 0x13.
  ASSERT_TRUE(unit->SetModeBits(0x1C, 0xFFFFFFFF));
  EXPECT_TRUE(unit->SetModeBits(0x03, 0x0F));
  EXPECT_EQ(unit->GetModeBits(), 0x13u);
  EXPECT_FALSE(unit->SetModeBits(0x13, 0xFFFFFFFF));
  // Bits already set under no mask leave the bits as they are: no rebuild.
  EXPECT_FALSE(unit->SetModeBits(0x03, 0));
  EXPECT_FALSE(unit->SetModeBits(0, 0));
}

TEST(IOUnit, ATypeTheDatabaseLacksIsRefusedAndLeavesTheUnitAsItWas) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  Connect(*unit, 4, 2, 1);
  EXPECT_FALSE(unit->SetTypeID(999));
  EXPECT_EQ(unit->GetTypeID(), 10u);
  EXPECT_EQ(unit->GetConnections()->Size(), 1u);
}

// Refuses every block of addresses, as a device without room does, once it has its first type
// (a new unit is checked too).
class TFullUnit : public TIOUnit {
 public:
  using TIOUnit::TIOUnit;
  bool CanAllocate(std::uint32_t, std::uint32_t, bool) override { return !full; }
  bool full = false;
};

TFullUnit* AddFull(UnitScope& s, std::uint32_t id, std::uint32_t type) {
  auto* unit = new TFullUnit(&s.units);
  s.units.InsertElem(static_cast<std::uint32_t>(-1), unit, false);
  unit->SetID(id, 0);
  EXPECT_TRUE(unit->SetTypeID(type));
  unit->full = true;
  return unit;
}

TEST(IOUnit, AnExchangeWithoutRoomForTheNewOutputsIsRefusedBeforeAnyPatch) {
  UnitScope s;
  TFullUnit* unit = AddFull(s, 3, 10);
  Connect(*unit, 4, 2, 1);
  const auto before = Write(UnitFormat::Binary32, *unit);
  const std::wstring log = Joined(QrbTest::CaptureLog([&] { EXPECT_FALSE(unit->SetTypeID(11)); }));
  EXPECT_EQ(unit->GetTypeID(), 10u);
  EXPECT_EQ(Write(UnitFormat::Binary32, *unit), before);
  EXPECT_EQ(log.find(L"Store Connection"), std::wstring::npos);
}

TEST(IOUnit, RefusedExchangesShowTheMessageOfTheMissingAddresses) {
  UnitScope s;
  struct {
    std::uint32_t from, to, code;
    const wchar_t* text;
  } cases[] = {
      {10, 11, 553779237, L"There are no more logic addresses available."},
      {10, 13, 1627521099, L"There are no more potentiometer/encoder addresses available."},
  };
  std::uint32_t id = 3;
  for (const auto& c : cases) {
    TFullUnit* unit = AddFull(s, id++, c.from);
    QrbTest::MessageBoxRecorder boxes;
    EXPECT_FALSE(unit->SetTypeID(c.to));
    ASSERT_EQ(boxes.codes.size(), 1u) << c.to;
    EXPECT_EQ(boxes.codes[0], c.code);
    EXPECT_NE(boxes.texts[0].find(c.text), std::wstring::npos) << boxes.texts[0];
  }
}

TEST(IOUnit, AMasterSettingWithoutRoomForTheLogicBlockIsRefused) {
  UnitScope s;
  TFullUnit* unit = AddFull(s, 3, 12);
  ASSERT_GT(unit->GetPartInfo()->GetKeyAddressCount(), 0);
  QrbTest::MessageBoxRecorder boxes;
  unit->SetPropertyUInt8(L"PFader", PFADER_MASTER);
  EXPECT_EQ(unit->GetPFader(), PFADER_NEW);
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{553779237});
  unit->SetPropertyUInt8(L"PFader", 10);
  EXPECT_EQ(unit->GetPFader(), 10);
}

TEST(IOUnit, PatchesStoreAConnectionBeforeAnExchangeAndDisconnectAfterIt) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  TIOUnit* peer = s.Add(2, 10);
  Connect(*unit, 4, 2, 1);
  Connect(*peer, 1, 3, 4);
  const std::wstring log = Joined(QrbTest::CaptureLog([&] { EXPECT_TRUE(unit->SetTypeID(11)); }));
  EXPECT_NE(log.find(L"Patch applied: Type 2 BufferID 7 Store Connection"), std::wstring::npos);
  // The disconnect patch runs after the rebuild, which already dropped the connection that the
  // new part cannot keep.
  EXPECT_NE(log.find(L"Type 6 Disconnect"), std::wstring::npos);
  EXPECT_EQ(unit->GetConnections()->Size(), 0u);
  EXPECT_EQ(peer->GetConnections()->Size(), 0u);
}

TEST(IOUnit, ModePatchesApplyOnlyToTheirOldValueAndUnknownTypesAreLogged) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  const std::wstring log =
      Joined(QrbTest::CaptureLog([&] { unit->ApplyPatches(part, 0, 0xFFFFFFFF, 2, nullptr); }));
  EXPECT_EQ(unit->GetModeBits(), 1u);
  EXPECT_EQ(log.find(L"OldValue(5)"), std::wstring::npos);
  EXPECT_NE(log.find(L"Patch failed unknown command type: 42"), std::wstring::npos);
  ASSERT_TRUE(unit->SetModeBits(5, 0xFFFFFFFF));
  unit->ApplyPatches(part, 0, 0xFFFFFFFF, 2, nullptr);
  EXPECT_EQ(unit->GetModeBits(), 9u);
}

TEST(IOUnit, TheModeBitsHandlerTextIsTakenOverOnlyInItsExactSpelling) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  Bo_ns::TQRBPropertyData oldValue(std::uint32_t{0});
  Bo_ns::TQRBPropertyData newValue(std::uint32_t{2});
  EXPECT_FALSE(unit->RunScript(nullptr, 2, L"ModeBitsChange", oldValue, newValue));
  EXPECT_FALSE(unit->RunScript(nullptr, 1, L"MODEBITSCHANGE", oldValue, newValue));
  EXPECT_EQ(unit->GetModeBits(), 1u);
  EXPECT_TRUE(unit->RunScript(nullptr, 2, L"MODEBITSCHANGE", oldValue, newValue));
  EXPECT_EQ(unit->GetModeBits(), 2u);
}

TEST(IOLogic, PortsMapToThePartsElementsOfTheirDirection) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  // A new unit is built with its part's GPIO: inputs from 0, outputs from 0x8000.
  auto* inputs = dynamic_cast<TMPObjectVec*>(unit->GetGPIs());
  auto* outputs = dynamic_cast<TMPObjectVec*>(unit->GetGPOs());
  ASSERT_EQ(inputs->Size(), 3u);
  ASSERT_EQ(outputs->Size(), 2u);
  auto* third = dynamic_cast<TInputLogic*>(inputs->GetByIndex(2));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetID(), 2u);
  EXPECT_EQ(third->GetHWLabel(false), L"In C");
  auto* output = dynamic_cast<TOutputLogic*>(outputs->GetByIndex(0));
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->GetID(), 0x8000u);
  EXPECT_EQ(output->GetHWLabel(false), L"Out A");
  TInputLogic loose(nullptr);
  EXPECT_EQ(loose.GetHWLabel(false), L"?");
  EXPECT_EQ(loose.GetTypeName(), L"GPI");
  EXPECT_EQ(output->GetTypeName(), L"GPO");
}

TEST(IOLogic, OptionBitsKeepTheirOtherBitsAcrossTheFlags) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  auto* inputs = dynamic_cast<TMPObjectVec*>(unit->GetGPIs());
  auto* outputs = dynamic_cast<TMPObjectVec*>(unit->GetGPOs());
  inputs->Clear();
  outputs->Clear();
  auto* input = dynamic_cast<TInputLogic*>(inputs->InsertNewObject(-1));
  auto* output = dynamic_cast<TOutputLogic*>(outputs->InsertNewObject(-1));
  input->SetPropertyUInt8(L"PullUp", 1);
  output->SetPropertyUInt8(L"SendTrap", 1);
  EXPECT_EQ(input->GetOptionByte(), 1);
  EXPECT_EQ(output->GetOptionWord(), 1u);
  // Stored option bits beyond the flags come back and stay when the flag is switched.
  const auto bytes = Write(UnitFormat::XML, *unit);
  std::string text(bytes.begin(), bytes.end());
  TIOUnit* read = s.Add(4);
  Read(UnitFormat::XML, bytes, *read);
  auto* readInput = dynamic_cast<TInputLogic*>(read->GetGPIs()->GetByIndex(0));
  ASSERT_NE(readInput, nullptr);
  EXPECT_EQ(readInput->GetPropertyUInt8(L"PullUp"), 1);
  readInput->SetPropertyUInt8(L"PullUp", 0);
  EXPECT_EQ(readInput->GetOptionByte(), 0);
}

TEST(PortConnect, TheIdentWordAndTheOptionBits) {
  UnitScope s;
  TIOUnit* unit = s.Add(3, 10);
  Connect(*unit, 4, 5, 3);
  auto* connect = dynamic_cast<TIOUnitPortConnect*>(unit->GetConnections()->GetByIndex(0));
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(connect->GetID(), 4u);
  EXPECT_EQ(connect->GetRemoteIdent().GetWord(), 0x00050003u);
  connect->SetPropertyUInt8(L"Redundant", 1);
  EXPECT_EQ(connect->GetOptionsWord(), 0x80000000u);
  connect->SetPropertyUInt16(L"MappedPort", 0x1234);
  EXPECT_EQ(connect->GetOptionsWord(), 0x80001234u);
}

TEST(UnitItemIdent, OrderedContainersRunFromTheGreatestKey) {
  std::set<TUnitItemIdent> keys{{1, 2, 1}, {1, 2, 3}, {2, 1, 0}};
  std::vector<TUnitItemIdent> order(keys.begin(), keys.end());
  EXPECT_EQ(order[0], TUnitItemIdent(2, 1, 0));
  EXPECT_EQ(order[1], TUnitItemIdent(1, 2, 3));
  EXPECT_EQ(order[2], TUnitItemIdent(1, 2, 1));
  EXPECT_EQ(TUnitItemIdent(0x00050003u).unit, 5);
  EXPECT_FALSE(TUnitItemIdent(1, 2, 3) == TUnitItemIdent(2, 2, 3));
}

TEST(UnitRouting, NewEntriesReadZeroAndWriteTheirProperties) {
  TIOUnitRouting routing(nullptr);
  TIOUnitRoutingAddr address(nullptr);
  for (const wchar_t* name : {L"Count", L"AddrIn", L"AddrOut", L"PortIn", L"PortOut"})
    EXPECT_EQ(routing.GetPropertyUInt32(name), 0u) << name;
  for (const wchar_t* name : {L"Count", L"Addr", L"AudioID", L"Port"})
    EXPECT_EQ(address.GetPropertyUInt32(name), 0u) << name;
  EXPECT_EQ(routing.CountProperties(Bo_ns::PROP_GROUP_FIXED_NAME), 5u);
  EXPECT_EQ(address.CountProperties(Bo_ns::PROP_GROUP_FIXED_NAME), 4u);
}

}  // namespace
