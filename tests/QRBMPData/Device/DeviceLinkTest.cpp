/*
 * Checks how links between the units of two devices are validated, repaired, added, looked up,
 * undone and deleted. DeviceLinkScope imports the invented parts, makes the devices and, on first
 * use, a TTestLinks, which replaces the channel queries of TDeviceLinks with computed item
 * numbers. A test adds units, builds a template link from such numbers and hands it to the link
 * list; linkTargets and listed then show which items were paired and whether channels were listed
 * at all. The parts must be in place before a unit gets its type, and the link list goes before
 * the project it was made for.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/DeviceFakes.h"
#include "support/ProtocolLog.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;

namespace {

// Invented link parts: a MADI card (30) with 28 MADI channels in its main block and 4 more in
// a second one (modes "56 ch" and "64 ch"), and an interlink card (31).
std::string LinkParts() {
  // Numbers the channels from first to first + count - 1, in both Name and Offset. channels(28, 4)
  // gives M28 to M31 and so carries on where channels(0, 28) ends at M27.
  auto channels = [](int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i)
      text += "<CHANNEL Name=\"M" + std::to_string(i) + "\" Offset=\"" + std::to_string(i) +
              "\" Format=\"0\" Type=\"14\" Range=\"1\"/>";
    return text;
  };
  // Mode 2 is the default, so a newly typed card 30 runs both blocks with 28 + 4 = 32 channels;
  // mode 1 leaves out block 1 and its 4 channels.
  return R"(<RELATION key="DEVICELINK_PARTTYPES" terms="30,31"/>
<RELATION key="DEVICELINK_PARTTYPES_MODESWITCH" terms="30"/>
<PART typeid="30" name="Willowmadi" class="4">
  <PARTMODE ID="1" NAME="56 ch" ACTIVEFCTBLOCKS="0"/>
  <PARTMODE ID="2" NAME="64 ch" ACTIVEFCTBLOCKS="0,1"/><DEFAULTMODE>2</DEFAULTMODE>
  <FUNCTIONBLOCK ID="0" NAME="Main"><SIGNAL SignalID="1" Type="63" Output="1">)" +
         channels(0, 28) + R"(</SIGNAL></FUNCTIONBLOCK>
  <FUNCTIONBLOCK ID="1" NAME="Extra"><SIGNAL SignalID="2" Type="63" Output="1">)" +
         channels(28, 4) + R"(</SIGNAL></FUNCTIONBLOCK>
</PART>
<PART typeid="31" name="Poplarlink" class="4"><FUNCTIONBLOCK ID="0" NAME="Main"/></PART>
)";
}

// The channel side of the units, as the unit's channel list will answer it: a MADI card has as
// many items per direction as its mode has MADI channels, an interlink card 8.
class TTestLinks : public TDeviceLinks {
 public:
  using TDeviceLinks::TDeviceLinks;
  // Packs the device ID into the top byte, the direction into bit 15, and unit and channel below
  // that. Device 64, unit 1, index 0 as output gives 0x40000000 | 0x8000 | 65 = 0x40008041. The
  // step of 64 per unit holds the at most 32 items used here without overlap, and the + 1 keeps
  // the channel part above zero.
  static std::uint32_t Item(TIOUnit* unit, std::uint32_t index, bool output) {
    const std::uint32_t device = unit->GetDevice()->AsMPO()->AsBO()->GetID();
    return (device << 24) | (output ? 0x8000u : 0u) | (unit->GetID() * 64 + index + 1);
  }
  std::vector<std::uint32_t> ListItems(TIOUnit* unit, bool input, bool) override {
    // Counted so that a test can prove a look-up answered without listing any channels.
    ++listed;
    std::uint32_t count = 0;
    // Mask 2 is set in the "64 ch" mode, which adds the 4 channels of the second block to the 28
    // of the first.
    if (unit->GetTypeID() == 30) count = (unit->GetModeBits() & 2) ? 32 : 28;
    if (unit->GetTypeID() == 31) count = 8;
    std::vector<std::uint32_t> items;
    // The parameter says input while Item expects output, hence the negation.
    for (std::uint32_t i = 0; i < count; ++i) items.push_back(Item(unit, i, !input));
    return items;
  }
  std::int32_t GetItemIOType(TIOUnit* unit, std::uint32_t) override {
    return unit->GetTypeID() == 30 ? 14 : unit->GetTypeID() == 31 ? 15 : 1;
  }
  // Records the pairing instead of passing it on; a later target for the same item replaces the
  // earlier one.
  void SetItemLinkTarget(TIOUnit*, std::uint32_t item, std::uint32_t target) override {
    linkTargets[item] = target;
  }
  std::map<std::uint32_t, std::uint32_t> linkTargets;
  int listed = 0;
};

struct DeviceLinkScope {
  // The types are registered and the parts imported before the devices are made, because the units
  // added later look up their type in this database.
  DeviceLinkScope() {
    RegisterMPTypes();
    EXPECT_TRUE(QrbTest::ImportPartsXML(db, LinkParts()));
    SetModelHWInfoDB(db.Get());
    first = projectHolder.AddDevice(13, 64);
    second = projectHolder.AddDevice(13, 65);
  }
  // The link list is deleted here, while projectHolder is still alive; the members are destroyed
  // after this body, in reverse order. The model's database pointer is cleared before db goes.
  ~DeviceLinkScope() {
    delete links;
    links = nullptr;
    SetModelHWInfoDB(nullptr);
    UnregisterMPTypes();
  }
  // The ID is set before the type. Item builds its numbers from that ID, so units on one device
  // need different ones.
  TIOUnit* Add(TBaseDevice* device, std::uint32_t id, std::uint32_t type) {
    auto* unit = dynamic_cast<TIOUnit*>(device->GetIOUnits()->InsertNewObject(-1));
    EXPECT_NE(unit, nullptr);
    unit->SetID(id, 0);
    EXPECT_TRUE(unit->SetTypeID(type));
    return unit;
  }
  // Made on first use and then reused, so that the links a test adds stay visible to its later
  // calls.
  TTestLinks& Links() {
    if (!links) links = new TTestLinks(&projectHolder.project, 200);
    return *links;
  }
  // The link has no parent and belongs to the test, which passes on a plain pointer and frees the
  // template itself.
  std::unique_ptr<TDeviceLink> Template(std::uint32_t source, std::uint32_t target,
                                        std::int32_t type) {
    auto link = std::make_unique<TDeviceLink>(nullptr);
    link->SetSource(source);
    link->SetTarget(target);
    link->SetLinkType(type);
    return link;
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
  QrbTest::TestDeviceProject projectHolder;
  TBaseDevice* first = nullptr;
  TBaseDevice* second = nullptr;
  TTestLinks* links = nullptr;
};

}  // namespace

TEST(DeviceLinks, UnassignedEndsCheckAndAreNotAdded) {
  DeviceLinkScope s;
  TIOUnit* a = s.Add(s.first, 1, 31);
  const std::uint32_t out = TTestLinks::Item(a, 0, true);
  struct Case {
    std::uint32_t source, target;
    std::int32_t code;
  };
  // Zero stands for an unassigned end. With both ends missing the check answers DLCHECK_NONE
  // rather than naming one of them.
  for (const Case& c : {Case{0, 0, DLCHECK_NONE}, Case{0, out, DLCHECK_NO_SOURCE},
                        Case{out, 0, DLCHECK_NO_TARGET}}) {
    auto link = s.Template(c.source, c.target, DEVICELINK_INTERLINK);
    EXPECT_EQ(s.Links().CheckLink(link.get()), c.code);
    EXPECT_FALSE(s.Links().AddDeviceLink(link.get()));
  }
  EXPECT_EQ(s.Links().Size(), 0u);
}

TEST(DeviceLinks, AMADILinkFrom64To56ChannelsIsRepairedOnTheTarget) {
  DeviceLinkScope s;
  TIOUnit* a = s.Add(s.first, 1, 30);
  TIOUnit* b = s.Add(s.second, 1, 30);
  // Card b goes to 28 channels while a keeps the default 32, so the source offers more than the
  // target takes.
  ASSERT_TRUE(b->SetModeBits(1, 0xFFFFFFFF));
  auto link =
      s.Template(TTestLinks::Item(a, 0, true), TTestLinks::Item(b, 0, false), DEVICELINK_MADI);
  EXPECT_EQ(s.Links().CheckLink(link.get()), DLCHECK_SOURCE64);
  TDLPort target = s.Links().GetPort(b, true);
  EXPECT_EQ(target.kind, DLPORT_MADI);
  EXPECT_EQ(target.text, L"MADIsub in");
  EXPECT_FALSE(s.Links().IsMADI64(&target));
  EXPECT_TRUE(s.Links().ResolveLink(link.get()));
  EXPECT_EQ(link->GetCheckState(), DLCHECK_OK);
  // The port was fetched before the repair and is asked again here, so the answer has to follow
  // the unit's mode at the time of the call.
  EXPECT_TRUE(s.Links().IsMADI64(&target));
  EXPECT_EQ(s.Links().CheckLink(link.get()), DLCHECK_OK);
}

TEST(DeviceLinks, BothDirectionsAddOnlyTheMissingReverseLink) {
  DeviceLinkScope s;
  TIOUnit* a = s.Add(s.first, 1, 31);
  TIOUnit* b = s.Add(s.second, 1, 31);
  auto reverse =
      s.Template(TTestLinks::Item(b, 0, true), TTestLinks::Item(a, 0, false), DEVICELINK_INTERLINK);
  // The link from b to a comes first, so the request for both directions finds its reverse already
  // there and the size grows from 1 to 2, not to 3.
  ASSERT_TRUE(s.Links().AddDeviceLink(reverse.get()));
  ASSERT_EQ(s.Links().Size(), 1u);
  auto both =
      s.Template(TTestLinks::Item(a, 0, true), TTestLinks::Item(b, 0, false), DEVICELINK_INTERLINK);
  both->SetBothDirections(true);
  ASSERT_TRUE(s.Links().AddDeviceLink(both.get()));
  EXPECT_EQ(s.Links().Size(), 2u);
  // Interlink items pair up by position in both directions.
  EXPECT_EQ(s.Links().linkTargets[TTestLinks::Item(a, 3, true)], TTestLinks::Item(b, 3, false));
  EXPECT_EQ(s.Links().linkTargets[TTestLinks::Item(b, 7, true)], TTestLinks::Item(a, 7, false));
  // The lookups find the links from any item of the port.
  EXPECT_NE(s.Links().FindLinkBySource(TTestLinks::Item(a, 5, true)), nullptr);
  // The link was made with item 0, yet item 5 leads to item 5 on the other side.
  EXPECT_EQ(s.Links().GetLinkedChannel(TTestLinks::Item(a, 5, true)),
            TTestLinks::Item(b, 5, false));
  IDeviceLink* asSource = nullptr;
  IDeviceLink* asTarget = nullptr;
  EXPECT_TRUE(s.Links().GetLinksOfUnit(a, &asSource, &asTarget));
  EXPECT_NE(asSource, nullptr);
  EXPECT_NE(asTarget, nullptr);
  EXPECT_EQ(s.Links().GetOtherUnit(asSource, a), b);
  // Unit a is the source of one link and the target of the other, so deleting by unit takes both.
  EXPECT_TRUE(s.Links().DeleteLinksOfUnit(a));
  EXPECT_EQ(s.Links().Size(), 0u);
}

TEST(DeviceLinks, UndoingAnAddedLinkRestoresTheTargetsMode) {
  DeviceLinkScope s;
  TIOUnit* a = s.Add(s.first, 1, 30);
  TIOUnit* b = s.Add(s.second, 1, 30);
  ASSERT_TRUE(b->SetModeBits(1, 0xFFFFFFFF));
  const std::uint32_t before = b->GetModeBits();
  auto link =
      s.Template(TTestLinks::Item(a, 0, true), TTestLinks::Item(b, 0, false), DEVICELINK_MADI);
  ASSERT_TRUE(s.Links().AddDeviceLink(link.get()));
  EXPECT_EQ(s.Links().Size(), 1u);
  EXPECT_NE(b->GetModeBits(), before);
  Bo_ns::TUndoManager* undo = s.projectHolder.project.GetUndoManager();
  ASSERT_NE(undo, nullptr);
  // One undo step has to take back both the link and the mode change that adding it made on b.
  undo->Undo();
  // Fetched anew from the device, so the check doesn't rely on b still being the object in the
  // list after the undo.
  auto* restored = dynamic_cast<TIOUnit*>(s.second->GetIOUnits()->GetByIndex(0));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetModeBits(), before);
  EXPECT_EQ(s.Links().Size(), 0u);
}

TEST(DeviceLinks, PortsAndLinkableUnits) {
  DeviceLinkScope s;
  TIOUnit* a = s.Add(s.first, 1, 31);
  TDLPort in = s.Links().GetPort(a, true);
  EXPECT_EQ(in.kind, DLPORT_INTERLINK);
  EXPECT_EQ(in.text, L"Interlink in");
  EXPECT_EQ(s.Links().GetPort(nullptr, true).kind, DLPORT_OTHER);
  EXPECT_EQ(s.Links().GetPortCount(a), 2u);
  // A device passed in place of a unit has no ports; the unit above has one per direction.
  EXPECT_EQ(s.Links().GetPortCount(s.first), 0u);
  Bo_ns::TObjectsList list;
  EXPECT_EQ(s.Links().ListLinkableUnits(s.first, list), 1u);
  // A MADI check on a port without MADI channel answers no and says why.
  const auto lines = QrbTest::CaptureLog([&] { EXPECT_FALSE(s.Links().IsMADI64(&in)); });
  EXPECT_FALSE(lines.empty());
}

// A project without links answers every look-up of a unit's links at once: inserting or
// switching a unit lists no unit's channels. Once a link is there the same look-ups find it.
TEST(DeviceLinks, WithoutLinksTheLookUpsListNoUnitAndFindALinkOnceAdded) {
  DeviceLinkScope s;
  TIOUnit* a = s.Add(s.first, 1, 31);
  TIOUnit* b = s.Add(s.second, 1, 31);
  TTestLinks& links = s.Links();
  // Reset so that the count covers just the look-ups below.
  links.listed = 0;
  IDeviceLink* asSource = nullptr;
  IDeviceLink* asTarget = nullptr;
  EXPECT_FALSE(links.GetLinksOfUnit(a, &asSource, &asTarget));
  EXPECT_EQ(asSource, nullptr);
  EXPECT_EQ(asTarget, nullptr);
  EXPECT_EQ(links.FindLinkBySource(TTestLinks::Item(a, 0, true)), nullptr);
  EXPECT_EQ(links.FindLinkByTarget(TTestLinks::Item(b, 0, false)), nullptr);
  EXPECT_FALSE(links.HasLink(TTestLinks::Item(a, 2, true)));
  EXPECT_FALSE(links.DeleteLinksOfUnit(a));
  links.FollowUnitMode(a, TPrevTypeInfo{31, a->GetModeBits(), 0xFFFFFFFF});
  EXPECT_EQ(links.listed, 0);
  auto link =
      s.Template(TTestLinks::Item(a, 0, true), TTestLinks::Item(b, 0, false), DEVICELINK_INTERLINK);
  ASSERT_TRUE(links.AddDeviceLink(link.get()));
  ASSERT_EQ(links.Size(), 1u);
  EXPECT_TRUE(links.GetLinksOfUnit(a, &asSource, &asTarget));
  EXPECT_NE(asSource, nullptr);
  EXPECT_TRUE(links.HasLink(TTestLinks::Item(a, 2, true)));
  EXPECT_NE(links.FindLinkByTarget(TTestLinks::Item(b, 4, false)), nullptr);
  // Deletes from the target side, whereas the test for both directions deletes by a unit that is
  // also a source.
  EXPECT_TRUE(links.DeleteLinksOfUnit(b));
  EXPECT_EQ(links.Size(), 0u);
}
