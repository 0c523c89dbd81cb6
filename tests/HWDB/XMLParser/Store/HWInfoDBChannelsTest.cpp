// The database's signal and channel queries over a part with an input and an output signal.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/HWQChannels.h"
#include "QRBData/ObjectsList.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

// The channels are chosen to tell the filters apart. A and B agree in Type and Assoc, so a
// distinct query keeps only A. C and D share Type 4 but differ in Assoc (4 and 5), so D drops out
// by IOType yet stays by Assoc, even though it belongs to another signal.
const char* const kRackPart = R"(<PART typeid="10" name="Rack">
  <SIGNAL SignalID="1" Type="5" Output="0">
    <CHANNEL Name="A" Offset="0" Format="0" Type="3" Assoc="3"/>
    <CHANNEL Name="B" Offset="1" Format="0" Type="3" Assoc="3"/>
    <CHANNEL Name="C" Offset="2" Format="0" Type="4" Assoc="4"/></SIGNAL>
  <SIGNAL SignalID="2" Type="6" Output="1">
    <CHANNEL Name="D" Offset="0" Format="0" Type="4" Assoc="5"/></SIGNAL>
</PART>)";

std::vector<std::wstring> ChannelNames(const Bo_ns::TObjectsList& list) {
  return QrbTest::Captions(list);
}

}  // namespace

TEST(HWInfoDBChannels, QueriesFilterSignalsAndChannels) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, kRackPart));
  IHWPartInfo* part = db->GetPartInfo(10);
  ASSERT_NE(part, nullptr);

  struct Case {
    const char* what;
    std::function<void(THWQChannels&)> setUp;
    std::vector<std::wstring> names;
  };
  // In the query 0xC0000000 includes outputs alone and 0x40000000 inputs alone; the exclude word
  // 0x80000000 removes the outputs.
  const std::vector<Case> cases = {
      {"no filter", [](THWQChannels&) {}, {L"A", L"B", L"C", L"D"}},
      {"outputs only", [](THWQChannels& q) { q.SetDirectionInclude(0xC0000000u); }, {L"D"}},
      {"inputs only",
       [](THWQChannels& q) { q.SetDirectionInclude(0x40000000u); },
       {L"A", L"B", L"C"}},
      {"no outputs", [](THWQChannels& q) { q.directionExclude = 0x80000000u; }, {L"A", L"B", L"C"}},
      {"audio type 6",
       [](THWQChannels& q) {
         // The vector is gone when setUp returns, before the query runs, so the setter has to take
         // over the values and not the pointer.
         std::vector<TAudioType> t{6};
         q.SetAudioTypeInclude(&t);
       },
       {L"D"}},
      {"one per Assoc", [](THWQChannels& q) { q.flags = HWQ_DISTINCT_ASSOC; }, {L"A", L"C", L"D"}},
      {"one per IOType", [](THWQChannels& q) { q.flags = HWQ_DISTINCT_IOTYPE; }, {L"A", L"C"}},
      {"IOType 4 but not Assoc 5",
       [](THWQChannels& q) {
         // Type 4 admits C and D; excluding Assoc 5 then removes D. Include and exclude lists
         // therefore both have to be met.
         std::vector<TIOType> t{4};
         q.SetIOTypeInclude(&t);
         q.assocExclude = new std::vector<std::uint32_t>{5};
       },
       {L"C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh query for each case, as filters set on a shared one would add up.
    THWQChannels query;
    c.setUp(query);
    Bo_ns::TObjectsList list;
    EXPECT_EQ(db->ListPartChannels(part, 0xFFFFFFFFu, list, &query),
              static_cast<std::int32_t>(c.names.size()));
    EXPECT_EQ(ChannelNames(list), c.names);
  }
  Bo_ns::TObjectsList all;
  // A null query means no filter. The four entries stay in the list for the append below.
  EXPECT_EQ(db->ListPartChannels(part, 0xFFFFFFFFu, all, nullptr), 4);

  // one signal: entries are appended, the signal test does not apply
  IHWSignal* output = db->GetSignal(part, 2, 0xFFFFFFFFu);
  ASSERT_NE(output, nullptr);
  THWQChannels inputs;
  inputs.SetDirectionInclude(0x40000000u);
  // The query asks for inputs and signal 2 is an output, but its channel D is still added: 4 + 1 =
  // 5.
  EXPECT_EQ(db->ListSignalChannels(output, all, &inputs), 5);
  // The number 1 finds a channel although the signal's only one has Offset 0, so the number is not
  // the offset.
  EXPECT_NE(db->GetSignalChannel(output, 1), nullptr);
  EXPECT_EQ(db->GetSignalChannel(output, 9), nullptr);
  EXPECT_EQ(db->GetSignalChannel(nullptr, 1), nullptr);
  Bo_ns::IBOBaseVector* channels = nullptr;
  // The return value 0 is not a count: the vector comes back through the second argument and holds
  // one channel.
  EXPECT_EQ(db->GetSignalChannelVector(output, &channels), 0);
  ASSERT_NE(channels, nullptr);
  EXPECT_EQ(channels->Size(), 1u);
  EXPECT_EQ(db->GetSignal(part, 7, 0xFFFFFFFFu), nullptr);
}

// Here the direction word is a set of bits: 0x80000000 asks for outputs, 0x40000000 for inputs,
// and both together list both signals. This differs from the channel query, where 0xC0000000
// leaves only the outputs.
TEST(HWInfoDBChannels, SignalsByDirectionWord) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, kRackPart));
  IHWPartInfo* part = db->GetPartInfo(10);
  const struct {
    std::uint32_t word;
    std::int32_t count;
  } cases[] = {{0x80000000u, 1}, {0x40000000u, 1}, {0xC0000000u, 2}, {0, 0}};
  for (const auto& c : cases) {
    Bo_ns::TObjectsList list;
    EXPECT_EQ(db->ListSignals(part, 0xFFFFFFFFu, list, c.word), c.count) << std::hex << c.word;
  }
  // a null part leaves the list as it was
  Bo_ns::TObjectsList kept;
  kept.Add(Bo_ns::TListObject(L"x"));
  // The returned number is the size of the list after the call, so a null part gives 1 for the
  // entry that was there.
  EXPECT_EQ(db->ListSignals(nullptr, 0xFFFFFFFFu, kept, 0xC0000000u), 1);
  EXPECT_EQ(db->ListPartChannels(nullptr, 0xFFFFFFFFu, kept, nullptr), 1);
  EXPECT_EQ(db->GetSignal(nullptr, 1, 0xFFFFFFFFu), nullptr);
}
