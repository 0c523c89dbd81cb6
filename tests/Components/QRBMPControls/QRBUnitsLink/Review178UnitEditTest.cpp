// The unit edit controller on the sample network device, seen from outside: a reconnection that
// fails puts the former partner back, a swap exchanges the partners in one undo step, a new
// unit never goes to a unit of the reserved ID range, unknown unit IDs are answered as such, a
// delete brackets the views, and the selection reaches the views in their order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace Unitslink_ns {
namespace {

using Mpd_ns::IIOUnit;
using Mpd_ns::TBUnitItemIdent;
using Mpd_ns::TUnitItemIdent;

// The lines that hold the part, one after the other, for a failure message.
[[maybe_unused]] std::string R178Lines(const std::vector<std::wstring>& lines,
                                       const std::wstring& part) {
  std::string out;
  for (const auto& line : lines)
    if (line.find(part) != std::wstring::npos) out += Platform::ToUtf8(line) + " | ";
  return out;
}

// A unit view that writes down every call, with its own name in front.
struct R178View : Unitpainter_ns::TQRBUnitsEditViewInterf {
  R178View(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  bool SetEditController(Unitpainter_ns::TQRBUnitsEditViewCBInterf*) override { return true; }
  void OnEditControllerShutdown() override { Put("shutdown"); }
  void OnSelectedUnitPortChanged(const TUnitItemIdent& ident) override {
    Put("selected " + std::to_string(ident.unit) + "." + std::to_string(ident.port));
  }
  void GetSelectedIdent(std::uint16_t& u, std::uint16_t& p) override {
    u = 0;
    p = 0;
  }
  std::uint32_t GetSelectedType() override { return 1; }
  TUnitItemIdent GetDestDraggedID() override { return {}; }
  std::uint32_t GetDestDraggedType() override { return 0; }
  void UpdateView() override { Put("update"); }
  void BeginDeleteUnit() override { Put("begin delete"); }
  void EndDeleteUnit() override { Put("end delete"); }
  void Put(const std::string& what) { log_->push_back(name_ + " " + what); }
  std::vector<std::string>* log_;
  std::string name_;
};

// The sample device "Hall": core 1, I/O unit 10, frame 20 (four slots), faders 21 and 22,
// centre 23; fader 21 mounted at slot 1 of the frame; an empty undo history.
struct Review178UnitEdit : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    faderA = device->GetIOUnit(21);
    faderB = device->GetIOUnit(22);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(faderA, nullptr);
    ASSERT_NE(faderB, nullptr);
    ASSERT_TRUE(frame->ConnectPart(1, faderA, 1, false));
    undo = scope.Project()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    undo->ClearHistory();
    controller.SetDevice(device);
    controller.OnGetUndoManager = [this](void*) -> Bo_ns::IUndoManager* { return undo; };
    controller.OnEditStop = [this](void*) { ++stops; };
    fader = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(QrbTest::kSampleFader4);
    ASSERT_NE(fader, nullptr);
  }
  std::int32_t Run(TQRBUnitDragCtrlObj& edit, std::int32_t kind) {
    edit.Kind = kind;
    edit.Result = uer_UnknownResult;
    bool handled = false;
    controller.OnEditCB(&edit, &handled);
    EXPECT_TRUE(handled) << "kind " << kind;
    return edit.Result;
  }
  IIOUnit* Peer(IIOUnit* unit, std::uint32_t port, std::uint32_t* peerPort = nullptr) {
    std::uint32_t p = 0;
    IIOUnit* peer = unit->GetPeerAtPort(port, p);
    if (peerPort) *peerPort = p;
    return peer;
  }
  static std::uint32_t ID(IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO()->GetID() : 0; }
  std::wstring LastStepName() {
    auto* step = static_cast<Bo_ns::TUndoStep*>(undo->GetLastStep());
    return step ? step->name : std::wstring();
  }
  std::size_t Steps() {
    Bo_ns::TUndoStepList list;
    undo->FillStepList(&list, 0);
    return list.size();
  }
  std::uint8_t DeviceNumber() {
    const auto id = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
    return id ? id : 1;
  }
  // Selects a unit port as the painter does (item type 1).
  void SelectPort(std::uint16_t unit, std::uint16_t port, std::uint16_t type = 1,
                  Mpd_ns::IMPObject* ref = nullptr) {
    controller.SetSelectedIdent(TBUnitItemIdent(unit, port, type, ref, DeviceNumber()), false);
  }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  IIOUnit* frame = nullptr;
  IIOUnit* faderA = nullptr;
  IIOUnit* faderB = nullptr;
  Bo_ns::TUndoManager* undo = nullptr;
  Hwinfo_ns::IHWPartInfo* fader = nullptr;
  TQRBUnitEditController controller{L"Units"};
  int stops = 0;
};

// A reconnection whose new connection is refused (the I/O unit does not fit a fader slot)
// leaves the frame's slot with its former fader, by the direct operation and by the kind;
// the accepted reconnection moves the slot to the other fader in one undo step.
TEST_F(Review178UnitEdit, ReConnectThatIsRefusedPutsTheFormerPartnerBack) {
  IIOUnit* io = device->GetIOUnit(10);
  ASSERT_NE(io, nullptr);
  ASSERT_FALSE(io->CanConnectPort(1, frame, 1)) << "the refusal this test needs";

  // The direct operation: the frame's slot 1 selected, reconnected to the I/O unit.
  SelectPort(20, 1);
  ASSERT_EQ(controller.GetSelectedUnit(), frame);
  EXPECT_EQ(controller.ReConnectUnit(TUnitItemIdent(0, 10, 1)), uer_Failed);
  EXPECT_EQ(controller.GetLastEditKind(), uet_ReConnectUnit);
  EXPECT_EQ(controller.GetLastEditResult(), uer_Failed);
  EXPECT_EQ(stops, 0) << "a failed reconnection fires no OnEditStop";
  std::uint32_t port = 0;
  EXPECT_EQ(Peer(frame, 1, &port), faderA) << "the former fader is back at slot 1";
  EXPECT_EQ(port, 1u);
  EXPECT_EQ(Peer(io, 1), nullptr);

  // The kind: D the frame's slot, S the I/O unit's port.
  TQRBUnitDragCtrlObj edit(nullptr);
  edit.GetDstIdent() = TUnitItemIdent(0, 20, 1);
  edit.GetSrcIdent() = TUnitItemIdent(0, 10, 1);
  EXPECT_EQ(Run(edit, uet_ReConnectUnit), uer_Failed);
  EXPECT_EQ(Peer(frame, 1, &port), faderA) << "the kind puts the former fader back too";
  EXPECT_EQ(port, 1u);

  // A reconnection that fits: fader B takes slot 1 in one step "Reconnect IOUnit", and undo gives it back to A.
  const std::size_t before = Steps();
  edit.ResetEdit();
  edit.GetDstIdent() = TUnitItemIdent(0, 20, 1);
  edit.GetSrcIdent() = TUnitItemIdent(0, 22, 1);
  EXPECT_EQ(Run(edit, uet_ReConnectUnit), uer_Success);
  EXPECT_EQ(Peer(frame, 1), faderB);
  EXPECT_EQ(Peer(faderA, 1), nullptr);
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(LastStepName(), L"Reconnect IOUnit");
  EXPECT_EQ(controller.GetSelectedIdent()->GetUnit(), 20u) << "the after hook selects D";
  EXPECT_EQ(controller.GetSelectedIdent()->GetPort(), 1u);
  undo->Undo();
  EXPECT_EQ(Peer(frame, 1), faderA);
  EXPECT_EQ(Peer(faderB, 1), nullptr);
}

// Fader A at slot 1, fader B at slot 2: swapping A's port with the frame's slot 2 mounts A at
// slot 2 and B at slot 1, in one undo step "Swap IOUnits" that undo takes back whole.
TEST_F(Review178UnitEdit, SwapExchangesThePartnersInOneUndoStep) {
  ASSERT_TRUE(frame->ConnectPart(2, faderB, 1, false));
  undo->ClearHistory();

  TQRBUnitDragCtrlObj edit(nullptr);
  // With S or D zero, and with a port that is not connected.
  edit.GetSrcIdent() = TUnitItemIdent(0, 21, 1);
  EXPECT_EQ(Run(edit, uet_SwapUnitsAccept), uer_NoImpl);
  EXPECT_EQ(Run(edit, uet_SwapUnits), uer_NoImpl);
  edit.GetDstIdent() = TUnitItemIdent(0, 20, 3);
  EXPECT_EQ(Run(edit, uet_SwapUnitsAccept), uer_NotAccepted) << "slot 3 is free";

  edit.GetDstIdent() = TUnitItemIdent(0, 20, 2);
  EXPECT_EQ(Run(edit, uet_SwapUnitsAccept), uer_Accepted);
  EXPECT_EQ(Steps(), 0u) << "an Accept kind records nothing";
  const int stopsBefore = stops;
  EXPECT_EQ(Run(edit, uet_SwapUnits), uer_Success);
  std::uint32_t port = 0;
  EXPECT_EQ(Peer(frame, 2, &port), faderA);
  EXPECT_EQ(port, 1u);
  EXPECT_EQ(Peer(frame, 1, &port), faderB);
  EXPECT_EQ(port, 1u);
  EXPECT_EQ(Steps(), 1u);
  EXPECT_EQ(LastStepName(), L"Swap IOUnits");
  EXPECT_EQ(stops, stopsBefore + 1) << "OnEditStop after every OnEditCB edit";

  undo->Undo();
  EXPECT_EQ(Peer(frame, 1), faderA);
  EXPECT_EQ(Peer(frame, 2), faderB);
}

// Frame 20 full, no centre module, and the only free frame in the reserved ID range: a fader added without a
// source unit finds no unit, is removed again and the error is logged; with a free slot in
// frame 20 it goes there, and the filled idents, the selection and one undo step follow.
TEST_F(Review178UnitEdit, AddConnectPartSkipsTheReservedRangeAndRemovesAnUnconnectedUnit) {
  ASSERT_TRUE(frame->ConnectPart(2, faderB, 1, false));
  IIOUnit* faderC = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 30, L"C");
  IIOUnit* faderD = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 31, L"D");
  ASSERT_NE(faderC, nullptr);
  ASSERT_NE(faderD, nullptr);
  ASSERT_TRUE(frame->ConnectPart(3, faderC, 1, false));
  ASSERT_TRUE(frame->ConnectPart(4, faderD, 1, false));
  // The free centre module takes a fader too: it leaves the device.
  ASSERT_TRUE(device->DeleteIOUnit(23));
  IIOUnit* reserved = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 0xFF05, L"R");
  ASSERT_NE(reserved, nullptr);
  undo->ClearHistory();
  const auto unitsBefore = QrbTest::UnitRecords(device);

  EXPECT_FALSE(controller.IsPartAddable(fader))
      << "only the frame in the reserved range has a free slot";

  TQRBUnitDragCtrlObj edit(nullptr);
  edit.Part = fader;
  edit.Mode = static_cast<std::int32_t>(fader->GetDefaultModeBits());
  std::int32_t result = uer_UnknownResult;
  const auto lines = QrbTest::CaptureLog([&] { result = Run(edit, uet_AddConnectPart); });
  EXPECT_EQ(result, uer_Failed);
  // No unit can take the fader but the new fader itself, which is no source for itself.
  EXPECT_TRUE(QrbTest::AnyContains(lines,
                                   L"UEC::OnEditCB - Failed to connect new unit-type(2101) to "
                                   L"unit(0)-type(0) on unit-port(0), new unit was removed!"))
      << "the error line; the controller wrote: " << R178Lines(lines, L"UEC::OnEditCB");
  EXPECT_EQ(edit.GetSrcIdent().unit, 0u) << "S names no unit: none was found";
  for (std::uint32_t slot = 1; slot <= 4; ++slot)
    EXPECT_EQ(Peer(reserved, slot), nullptr) << "slot " << slot << " of the reserved frame";
  EXPECT_EQ(QrbTest::UnitRecords(device), unitsBefore) << "the new unit was removed";

  // Slot 3 freed: the fader goes to frame 20 at slot 3.
  ASSERT_TRUE(faderC->DisconnectPort(1));
  undo->ClearHistory();
  EXPECT_TRUE(controller.IsPartAddable(fader));
  edit.ResetEdit();
  edit.Part = fader;
  edit.Mode = static_cast<std::int32_t>(fader->GetDefaultModeBits());
  EXPECT_EQ(Run(edit, uet_AddConnectPartAccept), uer_NotAccepted)
      << "the Accept kind asks the unit of S, and S names none";
  EXPECT_EQ(Run(edit, uet_AddConnectPart), uer_Success);
  EXPECT_EQ(edit.GetSrcIdent().unit, 20u) << "the first free top-level unit";
  EXPECT_EQ(edit.GetSrcIdent().port, 3u);
  IIOUnit* added = device->GetIOUnit(edit.GetDstIdent().unit);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetTypeID(), QrbTest::kSampleFader4);
  std::uint32_t port = 0;
  EXPECT_EQ(Peer(frame, 3, &port), added);
  EXPECT_EQ(edit.GetDstIdent().port, port);
  EXPECT_EQ(edit.DstItemType, 1u);
  EXPECT_EQ(controller.GetSelectedUnit(), added) << "the after hook selects the new unit";
  EXPECT_EQ(Steps(), 1u);
  EXPECT_EQ(LastStepName(), L"Add + Connect IOUnit");
  const std::uint32_t addedID = edit.GetDstIdent().unit;
  undo->Undo();
  EXPECT_EQ(device->GetIOUnit(addedID), nullptr);
  EXPECT_EQ(Peer(frame, 3), nullptr);
}

// Kinds that name a unit ID without unit answer uer_ErrUnkownUnitID and change nothing, with the
// unknown ID in D and in S.
TEST_F(Review178UnitEdit, KindsNamingAnUnknownUnitAnswerErrUnknownUnitID) {
  const std::int32_t kinds[] = {uet_ConnectUnitAccept,    uet_ConnectUnit,
                                uet_DisconnectUnitAccept, uet_DisconnectUnit,
                                uet_AreUnitsConnected,    uet_IsPortConnected,
                                uet_ReConnectUnitAccept,  uet_ReConnectUnit};
  struct Case {
    TUnitItemIdent dst, src;
    const char* name;
  };
  const Case cases[] = {
      {TUnitItemIdent(0, 999, 1), TUnitItemIdent(0, 22, 1), "unknown D"},
      {TUnitItemIdent(0, 20, 1), TUnitItemIdent(0, 999, 1), "unknown S"},
  };
  for (const Case& c : cases) {
    for (std::int32_t kind : kinds) {
      // Kinds that use D only have nothing unknown in the second case.
      const bool usesOnlyD = kind == uet_DisconnectUnitAccept || kind == uet_DisconnectUnit ||
                             kind == uet_IsPortConnected;
      if (usesOnlyD && c.dst.unit != 999) continue;
      TQRBUnitDragCtrlObj edit(nullptr);
      edit.GetDstIdent() = c.dst;
      edit.GetSrcIdent() = c.src;
      EXPECT_EQ(Run(edit, kind), uer_ErrUnkownUnitID) << c.name << ", kind " << kind;
      EXPECT_EQ(Peer(frame, 1), faderA) << c.name << ", kind " << kind;
      EXPECT_EQ(Peer(frame, 2), nullptr) << c.name << ", kind " << kind;
    }
  }
}

// Deleting the selected fader: the views are told begin and end around it in list order, the
// selected ident drops its reference, OnEditStop fires, one step "Delete selected IOUnit" that
// undo takes back; a null unit still fires OnEditStop; DeletePartUnit answers the deletion.
TEST_F(Review178UnitEdit, DeleteOfTheSelectedUnitBracketsTheViewsAndStepsOnce) {
  std::vector<std::string> calls;
  R178View first(&calls, "A"), second(&calls, "B");
  controller.AddView(&first);
  controller.AddView(&second);
  controller.AddView(&first);
  SelectPort(21, 0, 1, faderA->AsMPO());
  ASSERT_EQ(controller.GetSelectedUnit(), faderA);
  ASSERT_NE(controller.GetSelectedIdent()->GetRefObject(), nullptr);
  calls.clear();

  EXPECT_EQ(controller.DeleteUnit(faderA), uer_Success);
  EXPECT_EQ(calls, (std::vector<std::string>{"A begin delete", "B begin delete", "A begin delete",
                                             "A end delete", "B end delete", "A end delete"}));
  EXPECT_EQ(device->GetIOUnit(21), nullptr);
  EXPECT_EQ(controller.GetSelectedIdent()->GetRefObject(), nullptr);
  EXPECT_EQ(controller.GetLastEditKind(), uet_DeleteUnit);
  EXPECT_EQ(controller.GetLastEditResult(), uer_Success);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(Steps(), 1u);
  EXPECT_EQ(LastStepName(), L"Delete selected IOUnit");
  EXPECT_FALSE(controller.IsSelectedPortConnected());

  undo->Undo();
  IIOUnit* back = device->GetIOUnit(21);
  ASSERT_NE(back, nullptr) << "undo gives the fader back";
  EXPECT_EQ(Peer(frame, 1), back) << "and its slot";

  EXPECT_EQ(controller.DeleteUnit(nullptr), uer_Failed);
  EXPECT_EQ(stops, 2) << "OnEditStop also for a null unit";
  EXPECT_EQ(controller.GetLastEditResult(), uer_Failed);

  EXPECT_FALSE(controller.DeletePartUnit(999));
  EXPECT_TRUE(controller.DeletePartUnit(22));
  EXPECT_EQ(device->GetIOUnit(22), nullptr);
  controller.Shutdown();
}

// The selection reaches the views in list order (a view added twice hears it twice), fires
// OnSelect once, logs the unit; the same ident with another label changes nothing; the
// connected ident is given only for types with bit 0 or 6.
TEST_F(Review178UnitEdit, SelectionTellsTheViewsInOrderAndAnswersTheConnectedIdent) {
  std::vector<std::string> calls;
  R178View first(&calls, "A"), second(&calls, "B");
  controller.AddView(&first);
  controller.AddView(&second);
  controller.AddView(&first);
  int selects = 0;
  controller.OnSelect = [&](void*, const TBUnitItemIdent&, bool&) { ++selects; };
  calls.clear();

  TBUnitItemIdent slot(20, 1, 1, nullptr, DeviceNumber());
  slot.SetLabelText(L"first label");
  const auto lines = QrbTest::CaptureLog([&] { controller.SetSelectedIdent(slot, false); });
  EXPECT_EQ(calls, (std::vector<std::string>{"A selected 20.1", "B selected 20.1",
                                             "A selected 20.1"}));
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"Selected Unit Ident(20.1) Ptr("));
  EXPECT_EQ(controller.GetSelectedUnit(), frame);

  TBUnitItemIdent relabelled(20, 1, 1, nullptr, DeviceNumber());
  relabelled.SetLabelText(L"another label");
  controller.SetSelectedIdent(relabelled, false);
  EXPECT_EQ(calls.size(), 3u) << "the same ident with another label tells nobody";
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(controller.GetSelectedIdent()->GetLabelText(), L"first label");

  // The connected ident of slot 1 by the selected type.
  struct TypeCase {
    std::uint16_t type;
    std::uint16_t unit;
  };
  for (const TypeCase& c : {TypeCase{1, 21}, TypeCase{0x40, 21}, TypeCase{2, 0}}) {
    SelectPort(20, 1, c.type);
    const TUnitItemIdent connected = controller.GetConnectedIdent(false);
    EXPECT_EQ(connected.unit, c.unit) << "type " << c.type;
    EXPECT_EQ(connected.port, c.unit ? 1u : 0u) << "type " << c.type;
  }

  const auto none = QrbTest::CaptureLog([&] { SelectPort(0, 0); });
  EXPECT_EQ(controller.GetSelectedUnit(), nullptr);
  EXPECT_TRUE(QrbTest::AnyContains(none, L"Name(-)"));

  controller.Shutdown();
  EXPECT_TRUE(controller.GetViews().empty());
  EXPECT_EQ(controller.GetDevice(), nullptr);
}

// Fader A at the frame's slot 1, fader B at a port of the centre module: a swap of the frame's
// slot with the centre's port, whose connection of the two given ports is refused after both
// were cut, gives both faders their former places back and answers uer_Failed.
TEST_F(Review178UnitEdit, SwapWhoseConnectionIsRefusedRestoresBothFormerConnections) {
  IIOUnit* centre = device->GetIOUnit(23);
  ASSERT_NE(centre, nullptr);
  ASSERT_GT(device->ConnectPartsInterfaces(faderB, centre, L"", false), 0);
  const std::uint32_t centrePort = centre->GetPortOf(faderB);
  const std::uint32_t faderBPort = faderB->GetPortOf(centre);
  ASSERT_NE(centrePort, 0u);
  ASSERT_NE(faderBPort, 0u);
  ASSERT_FALSE(frame->CanConnectPort(1, centre, centrePort)) << "the refusal this test needs";
  undo->ClearHistory();

  TQRBUnitDragCtrlObj edit(nullptr);
  edit.GetSrcIdent() = TUnitItemIdent(0, 20, 1);
  edit.GetDstIdent() = TUnitItemIdent(0, 23, static_cast<std::uint16_t>(centrePort));
  EXPECT_EQ(Run(edit, uet_SwapUnitsAccept), uer_NotAccepted);
  EXPECT_EQ(Run(edit, uet_SwapUnits), uer_Failed);
  std::uint32_t port = 0;
  EXPECT_EQ(Peer(frame, 1, &port), faderA) << "fader A back at slot 1";
  EXPECT_EQ(port, 1u);
  EXPECT_EQ(Peer(centre, centrePort, &port), faderB) << "fader B back at the centre";
  EXPECT_EQ(port, faderBPort);
}

}  // namespace
}  // namespace Unitslink_ns
