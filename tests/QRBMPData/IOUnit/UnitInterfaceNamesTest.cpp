// Every operation of the unit interface, called through the interface with its own argument
// types on a real fader module of the built-in sample database: the names and signatures
// other code relies on, and a plausible answer of each on a unit that is mounted in its frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

// The calls form one sequence on a single pair of units, so their order matters: the connection
// made at the start carries the port checks, and the disconnecting calls come last. A call without
// an expectation pins only its name and argument types and that it returns; its answer is left
// open.
TEST(UnitInterfaceNames, EveryOperationAnswersThroughTheInterfaceOnARealUnit) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  ASSERT_NE(device, nullptr);
  IIOUnit* frameUnit = device->GetIOUnit(20);
  IIOUnit* faderUnit = device->GetIOUnit(21);
  // Both pointers become references just below, so a null one has to end the test here.
  ASSERT_TRUE(frameUnit && faderUnit);
  IIOUnit& frame = *frameUnit;
  IIOUnit& unit = *faderUnit;
  // Mounts the fader module by its port 1 on port 1 of the frame. GetUnitAtPort, GetPeerAtPort and
  // GetPortOf further down rest on this connection.
  ASSERT_TRUE(unit.ConnectPart(1, &frame, 1, false));

  const std::uint32_t port = 1;
  // Starts at 0, so the 1 expected after GetPeerAtPort proves that the call wrote the frame's port
  // number into it.
  std::uint32_t peerPort = 0;
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::uint32_t c = 0;
  Bo_ns::TObjectsList list;
  const TChannelFilter filter{1, 2, 3, 0, 0, 0, 0};
  const std::set<std::uint32_t> ioTypes{1, 2};
  std::vector<IKey*> keys;
  IDisplay* display = nullptr;
  IIOUnit* slotPeer = nullptr;

  EXPECT_FALSE(unit.HasReservedID());
  EXPECT_EQ(unit.GetChildId(), 0);
  EXPECT_EQ(unit.GetComponentID(), 0);
  EXPECT_EQ(unit.GetPackageUnitID(), 0);
  EXPECT_EQ(unit.GetPackageUnit(), nullptr);
  // The unit's own component ID is 0, so a search for component 0 ends at the unit itself.
  EXPECT_EQ(unit.FindComponent(0), &unit);
  EXPECT_NE(unit.GetPartInfo(), nullptr);
  unit.GetDisplay(1);
  EXPECT_NE(unit.AsUnitPortManager(), nullptr);
  EXPECT_NE(unit.GetInterfaceAtPort(port), nullptr);
  EXPECT_FALSE(unit.GetInterfaceName(port).empty());
  EXPECT_FALSE(unit.GetBusy());
  EXPECT_EQ(unit.FindSubUnitOrComponent(0), &unit);
  EXPECT_EQ(unit.GetUnitKind(), 1u);
  // The ID of the underlying block object is the same number, 21, by which the device handed out
  // the unit.
  EXPECT_EQ(unit.AsMPO()->AsBO()->GetID(), 21u);
  EXPECT_NE(unit.AsKeyCarrier(), nullptr);
  unit.InitKeyCarrier(0, 1);
  EXPECT_NE(unit.AsHWConfigPart(), nullptr);
  EXPECT_NE(unit.AsDSPModule(), nullptr);
  unit.AsSignalProvidingObject();
  EXPECT_NE(unit.AsVirtualMixerChild(), nullptr);
  EXPECT_EQ(unit.GetUnitAtPort(port), &frame);
  EXPECT_EQ(unit.GetPeerAtPort(port, peerPort), &frame);
  EXPECT_EQ(peerPort, 1u);
  unit.PortIdentsChanged(0, TUnitItemIdent{}, TUnitItemIdent{});
  unit.ApplyConcentratorRule(3, 0);
  EXPECT_NE(unit.GetConnections(), nullptr);
  EXPECT_NE(unit.GetGPIs(), nullptr);
  EXPECT_NE(unit.GetGPOs(), nullptr);
  EXPECT_NE(unit.GetChannels(), nullptr);
  EXPECT_NE(unit.GetSubUnitIDs(), nullptr);
  EXPECT_NE(unit.GetPropertyWords(), nullptr);
  // The reverse of GetUnitAtPort: from the frame back to port 1. It needs the connection to be
  // still in place.
  EXPECT_EQ(unit.GetPortOf(&frame), port);
  unit.CountCompatibleInterfaces(frame.GetInterfaceAtPort(1));
  unit.SetChannelStereo(nullptr, true);
  unit.ListPortSignals(port, 0xC0000001u, list);
  EXPECT_EQ(unit.GetTopUnit(), &unit);
  EXPECT_EQ(unit.GetDefaultUnitType(), 2101u);
  unit.GetDefaultUnit(false);
  EXPECT_EQ(unit.GetParentUnit(), nullptr);
  EXPECT_EQ(unit.GetHWConfigUnitID(), 0u);
  EXPECT_NE(unit.GetPartMode(), nullptr);
  // The label is dereferenced in the next check, which compares its text with the shortcut
  // GetLabelText.
  ASSERT_NE(unit.GetLabel(), nullptr);
  EXPECT_EQ(unit.GetLabel()->GetText(), unit.GetLabelText());
  EXPECT_NE(unit.GetConsoleNet(&list), nullptr);
  EXPECT_NE(unit.GetConnection(port), nullptr);
  unit.GetDSPCount();
  EXPECT_TRUE(unit.ClearRouting());
  unit.AddRoutingAddr(nullptr, 0, port);
  unit.AddRouting(nullptr, 0, port, port);
  // Clearing succeeds again after the two calls with a null source, just as it did before them.
  EXPECT_TRUE(unit.ClearRouting());
  unit.SetFittingData(0);
  unit.FindCompatibleFreePort(20, 1);
  EXPECT_FALSE(unit.CanConnectToPartType(2, 999999, L""));
  unit.CanConnectPort(port, &frame, 1);
  EXPECT_EQ(unit.GetChannelAudioID(0, filter), 0u);
  // The two lookups that yield an index answer -1 when nothing matches, while GetChannelAudioID
  // answers 0. Callers must not mix up the two conventions.
  EXPECT_EQ(unit.GetChannelIndex(nullptr), -1);
  EXPECT_EQ(unit.FindChannelAudioID(1, filter), -1);
  unit.ListChannelAudioIDs(filter);
  unit.ListPortItems(0, list, true);
  unit.DoAutoConnect(port, &frame);
  unit.GetEncoderPot(0);
  unit.GetFaderEncoder(1);
  unit.GetOutputLogicSource(0);
  unit.SetOutputLogicSource(99, 0);
  EXPECT_FALSE(unit.GetFaderDescription().empty());
  EXPECT_FALSE(unit.GetFaderAssignmentText().empty());
  unit.GetEncoderIndex(0);
  EXPECT_TRUE(unit.SharesStripKeys());
  unit.GetEncoderOrdinal(1, 1);
  EXPECT_TRUE(unit.IsTopLevel());
  unit.GetFirstAutoConnectPort(port);
  EXPECT_FALSE(unit.UpdatePFaderFromMount()) << "the module has a fader of its own";
  // A module of no mixer finds no key by number: it shares its keys with a mixer's default unit.
  EXPECT_EQ(unit.GetKeyByID(1), nullptr);
  unit.InsertIndependentKey(1);
  // No key 999 was inserted here, so this exercises deleting a key that the test never made.
  unit.DeleteIndependentKey(999);
  EXPECT_FALSE(unit.IsIndependentDisplay(nullptr));
  unit.MakeDisplayIndependent(display, 1);
  unit.MakeDisplayDefault(display);
  unit.GetEncoderEntry(0);
  unit.HasIndependentFaderEncoder(1);
  unit.InsertIndependentFaderEncoder(1);
  unit.DeleteIndependentFaderEncoder(1);
  EXPECT_EQ(unit.GetLevelText(nullptr, 0), L"(unknown)");
  unit.SetChGroupSRC(0, 0);
  unit.SetChGroupAudioGroup(0, 0);
  // Replaces the non-empty name read earlier; reading it back shows that the given text wins from
  // then on.
  EXPECT_TRUE(unit.SetInterfaceName(port, L"Left slot"));
  EXPECT_EQ(unit.GetInterfaceName(port), L"Left slot");
  // Still no keys to list, although InsertIndependentKey(1) was called above.
  EXPECT_EQ(unit.ListUnitKeys(keys), 0u);
  unit.Get48VLogicIDs(a, b, c);
  EXPECT_EQ(unit.GetPortAudioChannel(port, 5, ioTypes), nullptr);
  EXPECT_FALSE(unit.HasMixedHeadroom(ioTypes));
  unit.ApplyPatches(unit.GetPartInfo(), 0, 0, 3, &list);
  EXPECT_FALSE(unit.GetNetSlotPeer(slotPeer, a));
  unit.ListFunctionBlockChecks(0, 0, 0, &list);
  EXPECT_EQ(unit.GetSubPartCombi(), nullptr);
  EXPECT_EQ(unit.GetTypeID(), 2101u);
  unit.AssignTFTGroup(unit.GetPartInfo());
  EXPECT_EQ(unit.GetKeyCarrierAssistant(), nullptr);
  EXPECT_EQ(unit.GetDefaultView(), nullptr);
  EXPECT_FALSE(unit.AddSubUnitID(21)) << "a unit never lists itself";
  EXPECT_FALSE(unit.AddComponentID(21));
  unit.InitSubUnits(unit.GetPartInfo());
  // From here on the mounting is undone. Once the port is free, DisconnectUnit finds no connection
  // to the frame and answers false, and RemoveConnects runs on a unit already loose. Checks that
  // need the frame must stay above this line.
  EXPECT_TRUE(unit.DisconnectPort(port));
  EXPECT_FALSE(unit.DisconnectUnit(&frame));
  unit.RemoveConnects();
  EXPECT_EQ(unit.GetUnitAtPort(port), nullptr);
  // Passes back the mode bits just read, so the call is exercised without asking for another mode.
  unit.SetModeBits(unit.GetModeBits(), 0);
  // Sets the type the unit already has; the check after it shows that this leaves the type at
  // 2101.
  unit.SetTypeID(2101);
  EXPECT_EQ(unit.GetTypeID(), 2101u);
}
