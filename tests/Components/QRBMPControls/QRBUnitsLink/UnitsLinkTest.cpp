// The unit edit controller on the sample network device: its views and selection, the unit
// drag object, and the edit kinds with their idents, results, forced failures and undo steps.
#include <gtest/gtest.h>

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

// A view that writes down every call.
struct TRecordingUnitView : Unitpainter_ns::TQRBUnitsEditViewInterf {
  // Accepts whatever controller it is handed and keeps no pointer to it, so this view only listens
  // and can't influence an edit through the callback interface.
  bool SetEditController(Unitpainter_ns::TQRBUnitsEditViewCBInterf*) override { return true; }
  void OnEditControllerShutdown() override { calls.push_back("shutdown"); }
  // Written as unit, dot, port, so unit 21 at port 1 becomes "selected 21.1". The device byte of
  // the ident is left out of the record.
  void OnSelectedUnitPortChanged(const TUnitItemIdent& ident) override {
    calls.push_back("selected " + std::to_string(ident.unit) + "." + std::to_string(ident.port));
  }
  void GetSelectedIdent(std::uint16_t& u, std::uint16_t& p) override {
    u = unit;
    p = port;
  }
  std::uint32_t GetSelectedType() override { return 1; }
  TUnitItemIdent GetDestDraggedID() override { return {}; }
  std::uint32_t GetDestDraggedType() override { return 0; }
  void UpdateView() override { calls.push_back("update"); }
  void BeginDeleteUnit() override { calls.push_back("begin delete"); }
  void EndDeleteUnit() override { calls.push_back("end delete"); }
  // One list for every kind of call, so tests can compare the order between kinds as well as the
  // number. A view entered twice writes each notification twice.
  std::vector<std::string> calls;
  std::uint16_t unit = 0, port = 0;
};

// Stands in for the parts browser: it keeps the callback and the last message for the tests to
// look at. Its part list starts empty and compatible lists are dropped, so it can't be used to
// check filter results.
struct TRecordingPartsView : TQRBPartsBrowseViewInterf {
  void SetCompatibleParts(const TPartIDModeIDList&) override {}
  const TPartIDModeIDList& GetListedParts() override { return parts; }
  void SetCallback(TQRBPartsBrowseViewCBInterf* cb) override { callback = cb; }
  void ShowMessageText(const std::wstring& text, std::uint32_t length) override {
    message = text;
    // The length counts the wide characters of the text without a terminating zero. Checked here,
    // so it holds for each message a test provokes.
    EXPECT_EQ(length, text.size());
  }
  TPartIDModeIDList parts;
  TQRBPartsBrowseViewCBInterf* callback = nullptr;
  std::wstring message;
};

// The sample device: frame 20 with fader 21 mounted at slot 1; fader 22 and slots 2-4 free.
struct UnitEditController : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    // Mounted straight through the unit, before the controller knows the device and before the
    // history is cleared, so this connection is part of the starting state and not an edit under
    // test.
    ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    undo = scope.Project()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    // Step counts in the tests start from zero here. Without it, steps recorded while the sample
    // device was built could be counted, or be undone by a test's Undo.
    undo->ClearHistory();
    controller.SetDevice(device);
    // The controller asks for its undo manager through this callback. Handing out the project's
    // own one lets a test inspect and undo exactly what the controller recorded.
    controller.OnGetUndoManager = [this](void*) -> Bo_ns::IUndoManager* { return undo; };
    controller.OnEditStop = [this](void*) { ++stops; };
    fader = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(QrbTest::kSampleFader4);
    ASSERT_NE(fader, nullptr);
  }
  // One edit on a fresh drag object.
  std::int32_t Run(TQRBUnitDragCtrlObj& edit, std::int32_t kind) {
    edit.Kind = kind;
    // Preset to a value that no test expects, so an edit that leaves the result alone fails the
    // comparison instead of passing with an older value.
    edit.Result = uer_UnknownResult;
    bool handled = false;
    controller.OnEditCB(&edit, &handled);
    EXPECT_TRUE(handled) << kind;
    return edit.Result;
  }
  // Returns the unit at the other end of a port, or null when the port is free. The peer's own
  // port number goes to the optional out parameter.
  IIOUnit* Peer(IIOUnit* unit, std::uint32_t port, std::uint32_t* peerPort = nullptr) {
    std::uint32_t p = 0;
    IIOUnit* peer = unit->GetPeerAtPort(port, p);
    if (peerPort) *peerPort = p;
    return peer;
  }
  // A null unit gives 0 instead of a crash, so the helper may be used in an expression before the
  // unit is known to exist.
  std::uint32_t ID(IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO()->GetID() : 0; }
  // Gives an empty name when there is no step. The cast is unchecked and relies on the manager's
  // steps being TUndoStep objects.
  std::wstring LastStepName() {
    auto* step = static_cast<Bo_ns::TUndoStep*>(undo->GetLastStep());
    return step ? step->name : std::wstring();
  }
  // Counts the steps by having the manager fill a list. A step that was undone is expected to drop
  // out of the count: the add-part test ends with 0 after its Undo.
  std::size_t Steps() {
    Bo_ns::TUndoStepList list;
    undo->FillStepList(&list, 0);
    return list.size();
  }
  // Usable only after SetUp has found the fader part, since the pointer is null until then.
  std::uint32_t FaderMode() { return fader->GetDefaultModeBits(); }

  // Declared first and so destroyed last: members go in reverse order, which means the
  // controller's destructor runs while the scope that supplied device and project still exists.
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  IIOUnit* frame = nullptr;
  Bo_ns::TUndoManager* undo = nullptr;
  Hwinfo_ns::IHWPartInfo* fader = nullptr;
  TQRBUnitEditController controller{L"Units"};
  // Counts the edit-stop events. Tests either reset it or compare with a value saved beforehand,
  // because earlier edits in the same test count too.
  int stops = 0;
};

// The device bytes 3 and 5 and the other idents differ on purpose between source and destination,
// so a copy or reset that mixed up the two would be noticed.
TEST(UnitDragCtrlObj, ResetKeepsDeviceBytesAndCopyTakesEveryField) {
  TQRBUnitDragCtrlObj a(nullptr);
  EXPECT_EQ(a.GetSrcIdent(), TUnitItemIdent());
  EXPECT_EQ(a.Value, -1);
  a.GetSrcIdent() = TUnitItemIdent(3, 20, 4);
  a.GetDstIdent() = TUnitItemIdent(5, 21, 1);
  a.Mode = 7;
  a.Kind = uet_SwapUnits;
  a.Result = uer_Success;
  a.Value = 9;
  a.Flag = true;
  a.SrcItemType = 1;
  a.DstItemType = 1;
  TQRBUnitDragCtrlObj b(nullptr);
  b.CopyEdit(a);
  EXPECT_EQ(b.GetSrcIdent(), a.GetSrcIdent());
  EXPECT_EQ(b.GetDstIdent(), a.GetDstIdent());
  EXPECT_EQ(b.Mode, 7);
  EXPECT_EQ(b.Kind, uet_SwapUnits);
  EXPECT_EQ(b.Result, uer_Success);
  EXPECT_EQ(b.Value, 9);
  EXPECT_TRUE(b.Flag);
  EXPECT_EQ(b.DstItemType, 1u);
  a.ResetEdit();
  // The reset clears unit and port but leaves the device byte: (3, 20, 4) becomes (3, 0, 0), and
  // (5, 21, 1) becomes (5, 0, 0).
  EXPECT_EQ(a.GetSrcIdent(), TUnitItemIdent(3, 0, 0));
  EXPECT_EQ(a.GetDstIdent(), TUnitItemIdent(5, 0, 0));
  EXPECT_EQ(a.Kind, uet_Unkown);
  EXPECT_EQ(a.Value, -1);
  EXPECT_FALSE(a.Flag);
  a.SetReConnectAccept(TUnitItemIdent(0, 20, 1), TUnitItemIdent(0, 22, 1));
  EXPECT_EQ(a.Kind, uet_ReConnectUnitAccept);
  // The first argument of SetReConnectAccept is the destination, the port whose connection is to
  // be replaced. Swapped arguments would give 22 here.
  EXPECT_EQ(a.GetDstIdent().unit, 20);
  EXPECT_EQ(a.GetDragCursor(true, 5, 5), Qrbobjedit::crDrag);
  EXPECT_EQ(a.GetDragCursor(false, 5, 5), Qrbobjedit::crNoDrop);
  int images = 0, base = 0;
  // Without images of its own the object passes the base's pointer through; once set, its own
  // takes precedence. The pointers are only compared, so plain integers serve as images.
  EXPECT_EQ(a.GetDragImages(&base), &base);
  a.SetDragImages(&images);
  EXPECT_EQ(a.GetDragImages(&base), &images);
  EXPECT_FALSE(a.HidesBaseDragImage());
}

// The action name is built as "actQRB", the controller's name, then "_UnitNew": "IOU" gives
// actQRBIOU_UnitNew, and an empty name leaves actQRB_UnitNew.
TEST(UnitEditControllerAction, NewUnitActionNamedAfterTheController) {
  TQRBUnitEditController named(L"IOU");
  ASSERT_NE(named.GetNewUnitAction(), nullptr);
  EXPECT_EQ(named.GetNewUnitAction()->Name, L"actQRBIOU_UnitNew");
  EXPECT_EQ(named.GetNewUnitAction()->Caption, L"New unit");
  EXPECT_EQ(named.GetNewUnitAction()->Category, L"QRB_UEC");
  EXPECT_FALSE(named.GetNewUnitAction()->OnExecute);
  TQRBUnitEditController unnamed;
  EXPECT_EQ(unnamed.GetNewUnitAction()->Name, L"actQRB_UnitNew");
}

TEST_F(UnitEditController, ViewsHearEveryCallOncePerEntryAndShutdownLeavesNone) {
  TRecordingUnitView view;
  TRecordingPartsView parts;
  EXPECT_TRUE(controller.AddView(&view));
  // A second entry of the same view is accepted, not merged with the first. The doubled
  // notifications below depend on it.
  EXPECT_TRUE(controller.AddView(&view));
  controller.SetPartsBrowseView(&parts);
  EXPECT_EQ(parts.callback, &controller);
  int selects = 0;
  std::vector<std::uint16_t> selected;
  controller.OnSelect = [&](void* sender, const TBUnitItemIdent& ident, bool&) {
    EXPECT_EQ(sender, &controller);
    selected.push_back(ident.GetUnit());
    ++selects;
  };
  view.calls.clear();
  QrbTest::LogCapture log;
  QrbTest::ProtocolMask mask;
  controller.SetSelectedIdent(TBUnitItemIdent(21, 1, 1, nullptr, 0), false);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"selected 21.1", "selected 21.1"}));
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(controller.GetSelectedUnit(), device->GetIOUnit(21));
  // The same ident with another label: nothing.
  TBUnitItemIdent same(21, 1, 1, nullptr, 0);
  same.SetLabelText(L"other");
  controller.SetSelectedIdent(same, false);
  // The label takes no part in deciding whether the selection changed, so neither the event nor
  // the views are triggered a second time.
  EXPECT_EQ(selects, 1);
  // The connected ident: the frame's slot 1.
  const TUnitItemIdent connected = controller.GetConnectedIdent(false);
  EXPECT_EQ(connected.unit, 20);
  EXPECT_EQ(connected.port, 1);
  EXPECT_TRUE(controller.IsSelectedPortConnected());
  // Unit 0 selects no unit and names "-".
  controller.SetSelectedIdent(TBUnitItemIdent(0, 0, 1, nullptr, 0), false);
  EXPECT_EQ(controller.GetSelectedUnit(), nullptr);
  // Clearing the selection fires the event as well, with unit 0. The repeated ident in between
  // left no entry.
  EXPECT_EQ(selected, (std::vector<std::uint16_t>{21, 0}));
  EXPECT_TRUE(log.Contains(L"Name(-)"));
  EXPECT_TRUE(log.Contains(L"Selected Unit Ident(21.1)"));
  // A delete brackets the views, once per entry, in list order.
  view.calls.clear();
  EXPECT_EQ(controller.DeleteUnit(device->GetIOUnit(22)), uer_Success);
  // Every entry hears the begin call before the first one hears the end, so the two calls enclose
  // the whole delete for all views. The deleted unit 22 was not the selected one.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"begin delete", "begin delete", "end delete",
                                                  "end delete"}));
  // Takes out one entry, not every entry of this view: the following update still arrives once.
  controller.RemoveView(&view);
  view.calls.clear();
  controller.UpdateViews();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"update"}));
  // Shutdown tells the view, forgets it and the parts browser, fires nothing.
  view.calls.clear();
  const int stopsBefore = stops;
  controller.Shutdown();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"shutdown"}));
  EXPECT_TRUE(controller.GetViews().empty());
  EXPECT_EQ(parts.callback, nullptr);
  EXPECT_EQ(controller.GetPartsBrowseView(), nullptr);
  EXPECT_EQ(controller.GetDevice(), nullptr);
  EXPECT_EQ(stops, stopsBefore);
  view.calls.clear();
  controller.UpdateViews();
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(UnitEditController, SetDeviceClearsTheSelectionSilently) {
  TRecordingUnitView view;
  controller.AddView(&view);
  int selects = 0;
  controller.OnSelect = [&](void*, const TBUnitItemIdent&, bool&) { ++selects; };
  controller.SetSelectedIdent(TBUnitItemIdent(20, 1, 1, nullptr, 0), false);
  ASSERT_EQ(selects, 1);
  view.calls.clear();
  controller.SetDevice(nullptr);
  EXPECT_EQ(controller.GetSelectedUnit(), nullptr);
  // The ident is reset together with the unit pointer, so no unit number of the former device is
  // left to be looked up in the next one.
  EXPECT_EQ(controller.GetSelectedIdent()->GetUnit(), 0);
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(view.calls.empty());
  // Without a device no unit is found.
  EXPECT_EQ(controller.GetUnitByID(20), nullptr);
  EXPECT_EQ(controller.GetUnitCount(), 0u);
  controller.SetSelectedIdent(TBUnitItemIdent(20, 0, 1, nullptr, 0), false);
  // Selecting a number without a device is allowed, but it resolves to no unit.
  EXPECT_EQ(controller.GetSelectedUnit(), nullptr);
  // The view is a local of this test and dies before the fixture's controller. Shutdown makes the
  // controller forget it, so no later call can reach a dead view.
  controller.Shutdown();
}

// The blocks share one device, so each undoes its edits before the next begins: later ones count
// on fader 21 in slot 1 and on slots 2 and 4 being free.
TEST_F(UnitEditController, KindTableOnTheSampleDevice) {
  IIOUnit* faderA = device->GetIOUnit(21);
  IIOUnit* faderB = device->GetIOUnit(22);
  {  // The Accept kinds change nothing and open no step.
    TQRBUnitDragCtrlObj edit(nullptr);
    // Accepted although no part has been set yet; the plain add isn't checked against a place.
    EXPECT_EQ(Run(edit, uet_AddPartAccept), uer_Accepted);
    edit.Part = fader;
    edit.Mode = static_cast<std::int32_t>(FaderMode());
    edit.GetSrcIdent() = TUnitItemIdent(0, 20, 4);
    EXPECT_EQ(Run(edit, uet_AddConnectPartAccept), uer_Accepted);
    edit.GetSrcIdent() = TUnitItemIdent(0, 10, 0);
    EXPECT_EQ(Run(edit, uet_AddConnectPartAccept), uer_NotAccepted);
    struct TCheck {
      std::int32_t kind;
      TUnitItemIdent d, s;
      std::int32_t result;
    };
    // Columns: kind, destination, source, expected result. Port 0 of a known unit is judged
    // differently by kind: the disconnect check answers uer_NoPort, the connection query just
    // uer_PortNotConnected. Unit 999 doesn't exist and gives the unknown-unit result.
    const TCheck checks[] = {
        {uet_DisconnectUnitAccept, {0, 20, 1}, {}, uer_Accepted},
        {uet_DisconnectUnitAccept, {0, 20, 4}, {}, uer_PortNotConnected},
        {uet_DisconnectUnitAccept, {0, 20, 0}, {}, uer_NoPort},
        {uet_DisconnectUnitAccept, {0, 999, 1}, {}, uer_ErrUnkownUnitID},
        {uet_AreUnitsConnected, {0, 20, 0}, {0, 21, 0}, uer_UnitsConnctd},
        {uet_AreUnitsConnected, {0, 20, 0}, {0, 22, 0}, uer_UnitsNotConnctd},
        {uet_AreUnitsConnected, {0, 20, 0}, {0, 999, 0}, uer_ErrUnkownUnitID},
        {uet_IsPortConnected, {0, 20, 4}, {}, uer_PortNotConnected},
        {uet_IsPortConnected, {0, 20, 0}, {}, uer_PortNotConnected},
        {uet_IsPortConnected, {0, 999, 1}, {}, uer_ErrUnkownUnitID},
        {uet_ConnectUnitAccept, {0, 20, 2}, {0, 22, 1}, uer_Accepted},
        {uet_ConnectUnitAccept, {0, 999, 2}, {0, 22, 1}, uer_ErrUnkownUnitID},
        {uet_ReConnectUnitAccept, {0, 20, 4}, {0, 22, 1}, uer_PortNotConnected},
        {uet_SwapUnitsAccept, {0, 20, 1}, {}, uer_NoImpl},
        {uet_SwapUnitsAccept, {0, 20, 1}, {0, 20, 4}, uer_NotAccepted},
    };
    for (const TCheck& c : checks) {
      TQRBUnitDragCtrlObj e(nullptr);
      e.GetDstIdent() = c.d;
      e.GetSrcIdent() = c.s;
      EXPECT_EQ(Run(e, c.kind), c.result) << "kind " << c.kind << " d " << c.d.unit << "." << c.d.port;
    }
    TQRBUnitDragCtrlObj e(nullptr);
    e.GetDstIdent() = TUnitItemIdent(0, 20, 1);
    EXPECT_EQ(Run(e, uet_IsPortConnected), uer_PortConnected);
    // A hit also fills in the source ident with the peer: asking for 20.1 returns 21.1, the fader
    // mounted by SetUp.
    EXPECT_EQ(e.GetSrcIdent().unit, 21);
    EXPECT_EQ(e.GetSrcIdent().port, 1);
    EXPECT_EQ(Steps(), 0u);
    // Kind 0 and kinds above 14 are not handled.
    TQRBUnitDragCtrlObj none(nullptr);
    none.Kind = uet_DeleteUnit;
    bool handled = true;
    // The handled flag is optional, so a null pointer must be tolerated.
    controller.OnEditCB(&none, nullptr);
    handled = false;
    controller.OnEditCB(&none, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(none.Result, uer_NoImpl);
  }
  {  // Add + connect at the free slot 4.
    TQRBUnitDragCtrlObj edit(nullptr);
    edit.Part = fader;
    edit.Mode = static_cast<std::int32_t>(FaderMode());
    edit.GetSrcIdent() = TUnitItemIdent(0, 20, 4);
    const int stopsBefore = stops;
    ASSERT_EQ(Run(edit, uet_AddConnectPart), uer_Success);
    EXPECT_EQ(stops, stopsBefore + 1);
    IIOUnit* added = device->GetIOUnit(edit.GetDstIdent().unit);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Peer(frame, 4), added);
    EXPECT_EQ(edit.GetDstIdent().port, added->GetPortOf(frame));
    // The ident has only one byte for the device, so the object ID is cut to its low eight bits:
    // an ID of 260 would appear as 4. ID(nullptr) adds 0.
    EXPECT_EQ(edit.GetDstIdent().device, static_cast<std::uint8_t>(ID(nullptr) + device->AsMPO()->AsBO()->GetID()));
    EXPECT_EQ(edit.DstItemType, 1u);
    EXPECT_EQ(added->GetModeBits(), FaderMode());
    EXPECT_EQ(controller.GetSelectedUnit(), added);
    EXPECT_EQ(LastStepName(), L"Add + Connect IOUnit");
    // Adding and connecting share one step, so the single Undo below must both free slot 4 and
    // remove the unit.
    EXPECT_EQ(Steps(), 1u);
    undo->Undo();
    EXPECT_EQ(device->GetIOUnit(edit.GetDstIdent().unit), nullptr);
    EXPECT_EQ(Peer(frame, 4), nullptr);
  }
  {  // Without a source the first free top-level unit that takes the part.
    TQRBUnitDragCtrlObj edit(nullptr);
    edit.Part = fader;
    edit.Mode = static_cast<std::int32_t>(FaderMode());
    ASSERT_EQ(Run(edit, uet_AddConnectPart), uer_Success);
    // The controller writes the place it chose back into the source ident. Which slot it takes is
    // left open; only a port other than 0 is required.
    EXPECT_EQ(edit.GetSrcIdent().unit, 20);
    EXPECT_NE(edit.GetSrcIdent().port, 0);
    EXPECT_EQ(Peer(frame, edit.GetSrcIdent().port), device->GetIOUnit(edit.GetDstIdent().unit));
    undo->Undo();
  }
  {  // A refused connection removes the new unit again.
    QrbTest::LogCapture log;
    QrbTest::ProtocolMask mask;
    const std::size_t units = QrbTest::UnitRecords(device).size();
    TQRBUnitDragCtrlObj edit(nullptr);
    edit.Part = fader;
    edit.Mode = static_cast<std::int32_t>(FaderMode());
    edit.GetSrcIdent() = TUnitItemIdent(0, 10, 1);
    EXPECT_EQ(Run(edit, uet_AddConnectPart), uer_Failed);
    // The unit is created before the connection is tried, so a refusal has to take it away again.
    // Comparing the record count with the earlier one shows that nothing stays behind.
    EXPECT_EQ(QrbTest::UnitRecords(device).size(), units);
    EXPECT_TRUE(log.Contains(L"new unit was removed!"));
    EXPECT_TRUE(log.Contains(L"to unit(10)-type(1101) on unit-port(1)"));
  }
  {  // Add alone.
    TQRBUnitDragCtrlObj edit(nullptr);
    edit.Part = fader;
    // A part without a mode isn't enough for an add; the same object succeeds once its mode is
    // set.
    EXPECT_EQ(Run(edit, uet_AddPart), uer_NoImpl);
    edit.Mode = static_cast<std::int32_t>(FaderMode());
    ASSERT_EQ(Run(edit, uet_AddPart), uer_Success);
    EXPECT_NE(device->GetIOUnit(edit.GetDstIdent().unit), nullptr);
    EXPECT_EQ(LastStepName(), L"Add IOUnit");
    undo->Undo();
    EXPECT_EQ(device->GetIOUnit(edit.GetDstIdent().unit), nullptr);
  }
  {  // Connect with only the source's port fills the destination's.
    TQRBUnitDragCtrlObj edit(nullptr);
    edit.GetSrcIdent() = TUnitItemIdent(0, 20, 2);
    edit.GetDstIdent() = TUnitItemIdent(0, 22, 0);
    ASSERT_EQ(Run(edit, uet_ConnectUnit), uer_Success);
    EXPECT_EQ(Peer(frame, 2), faderB);
    EXPECT_EQ(edit.GetDstIdent().port, faderB->GetPortOf(frame));
    EXPECT_NE(edit.GetDstIdent().port, 0);
    EXPECT_EQ(LastStepName(), L"Connect IOUnit");
    undo->Undo();
    EXPECT_EQ(Peer(frame, 2), nullptr);
  }
  {  // Disconnect.
    TQRBUnitDragCtrlObj edit(nullptr);
    // One end is enough to disconnect: the frame's slot identifies the connection, and the source
    // ident stays empty.
    edit.GetDstIdent() = TUnitItemIdent(0, 20, 1);
    ASSERT_EQ(Run(edit, uet_DisconnectUnit), uer_Success);
    EXPECT_EQ(Peer(frame, 1), nullptr);
    EXPECT_EQ(LastStepName(), L"Disconnect IOUnit");
    undo->Undo();
    EXPECT_EQ(Peer(frame, 1), faderA);
  }
  {  // Reconnect: fader B takes slot 1; refused, fader A keeps it.
    TQRBUnitDragCtrlObj refused(nullptr);
    refused.GetDstIdent() = TUnitItemIdent(0, 20, 1);
    refused.GetSrcIdent() = TUnitItemIdent(0, 10, 1);
    EXPECT_EQ(Run(refused, uet_ReConnectUnit), uer_Failed);
    EXPECT_EQ(Peer(frame, 1), faderA);
    TQRBUnitDragCtrlObj edit(nullptr);
    edit.GetDstIdent() = TUnitItemIdent(0, 20, 1);
    edit.GetSrcIdent() = TUnitItemIdent(0, 22, 1);
    ASSERT_EQ(Run(edit, uet_ReConnectUnit), uer_Success);
    EXPECT_EQ(Peer(frame, 1), faderB);
    // Port 0 means no connection to the frame, so fader A was released and not mounted in another
    // slot.
    EXPECT_EQ(faderA->GetPortOf(frame), 0u);
    EXPECT_EQ(LastStepName(), L"Reconnect IOUnit");
    EXPECT_EQ(controller.GetSelectedIdent()->GetUnit(), 20);
    undo->Undo();
    EXPECT_EQ(Peer(frame, 1), faderA);
  }
  {  // Swap: fader A on slot 1 and fader B on slot 3 change places.
    ASSERT_TRUE(frame->ConnectPart(3, faderB, 1, false));
    // The extra mounting bypasses the controller. Clearing the history afterwards keeps it out of
    // the step count and out of reach of the Undo at the end.
    undo->ClearHistory();
    TQRBUnitDragCtrlObj accept(nullptr);
    // Each ident names one end of a different connection: 21.1 is fader A's side of slot 1, 20.3
    // the frame's side of slot 3. Fader A therefore goes to slot 3, and fader B gets A's former
    // place, slot 1.
    accept.GetSrcIdent() = TUnitItemIdent(0, 21, 1);
    accept.GetDstIdent() = TUnitItemIdent(0, 20, 3);
    EXPECT_EQ(Run(accept, uet_SwapUnitsAccept), uer_Accepted);
    // A refused first connection (module to module) puts both former connections back.
    TQRBUnitDragCtrlObj refused(nullptr);
    refused.GetSrcIdent() = TUnitItemIdent(0, 21, 1);
    refused.GetDstIdent() = TUnitItemIdent(0, 22, 1);
    EXPECT_EQ(Run(refused, uet_SwapUnits), uer_Failed);
    EXPECT_EQ(Peer(frame, 1), faderA);
    EXPECT_EQ(Peer(frame, 3), faderB);
    // Drops whatever the refused swap may have recorded, so that the count of one below belongs to
    // the successful swap alone.
    undo->ClearHistory();
    TQRBUnitDragCtrlObj edit(nullptr);
    // Reuses the idents of the accepted check, as a drag followed by a drop would. The copied kind
    // and result don't matter, since Run overwrites both.
    edit.CopyEdit(accept);
    ASSERT_EQ(Run(edit, uet_SwapUnits), uer_Success);
    EXPECT_EQ(Peer(frame, 3), faderA);
    EXPECT_EQ(Peer(frame, 1), faderB);
    EXPECT_EQ(LastStepName(), L"Swap IOUnits");
    EXPECT_EQ(Steps(), 1u);
    undo->Undo();
    EXPECT_EQ(Peer(frame, 1), faderA);
    EXPECT_EQ(Peer(frame, 3), faderB);
  }
}

TEST_F(UnitEditController, DirectOperationsRecordAndStepOnce) {
  // The direct operations take the selected port, here slot 2 of the frame, as one end; the ident
  // passed to them is the other. DisconnectUnit needs no argument for that reason.
  controller.SetSelectedIdent(TBUnitItemIdent(20, 2, 1, nullptr, 0), false);
  stops = 0;
  // Refused: no event.
  EXPECT_EQ(controller.ConnectUnit(TUnitItemIdent(0, 10, 1)), uer_Failed);
  // A refused edit is still remembered as the last one, with its kind and result, even though no
  // stop event is fired.
  EXPECT_EQ(controller.GetLastEditKind(), uet_ConnectUnit);
  EXPECT_EQ(controller.GetLastEditResult(), uer_Failed);
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(controller.ConnectUnit(TUnitItemIdent(0, 22, 1)), uer_Success);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(Peer(frame, 2), device->GetIOUnit(22));
  EXPECT_EQ(LastStepName(), L"Connect IOUnit");
  EXPECT_EQ(controller.ReConnectUnit(TUnitItemIdent(0, 10, 1)), uer_Failed);
  EXPECT_EQ(Peer(frame, 2), device->GetIOUnit(22));
  EXPECT_EQ(controller.DisconnectUnit(), uer_Success);
  EXPECT_EQ(Peer(frame, 2), nullptr);
  EXPECT_EQ(LastStepName(), L"Disconnect IOUnit");
  // Mode of an unselected unit: nothing recorded.
  stops = 0;
  controller.SetUnitMode(device->GetIOUnit(22), FaderMode(), 0xFFFFFFFF);
  EXPECT_EQ(stops, 0);
  // Still the kind of the disconnect above, since the mode change of unit 22 was made while the
  // frame was selected.
  EXPECT_EQ(controller.GetLastEditKind(), uet_DisconnectUnit);
  // A null unit: the event still fires.
  EXPECT_EQ(controller.DeleteUnit(nullptr), uer_Failed);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(controller.GetLastEditKind(), uet_DeleteUnit);
  // Deleting the selected unit: one step, the selection has no unit left.
  IIOUnit* unit = device->GetIOUnit(21);
  controller.SetSelectedIdent(TBUnitItemIdent(21, 0, 1, nullptr, 1), false);
  EXPECT_EQ(controller.DeleteUnit(unit), uer_Success);
  EXPECT_EQ(device->GetIOUnit(21), nullptr);
  EXPECT_EQ(controller.GetSelectedUnit(), nullptr);
  EXPECT_EQ(LastStepName(), L"Delete selected IOUnit");
  undo->Undo();
  // Looked up again by number, because the pointer taken before the delete must not be relied on
  // after the unit was removed and restored. The undo brings back the mounting too.
  EXPECT_NE(device->GetIOUnit(21), nullptr);
  EXPECT_EQ(Peer(frame, 1), device->GetIOUnit(21));
  // Through the parts browser.
  EXPECT_FALSE(controller.DeletePartUnit(999));
  EXPECT_TRUE(controller.IsTopLevelPartUnit(20));
  EXPECT_FALSE(controller.IsTopLevelPartUnit(999));
}

// The view is only passed to AddPart, to receive the message of a refusal; it is never set as the
// controller's parts browser.
TEST_F(UnitEditController, AddPartWithAndWithoutSelectedUnit) {
  TRecordingPartsView view;
  // Selected frame slot 4: the fader mounts there.
  controller.SetSelectedIdent(TBUnitItemIdent(20, 4, 1, nullptr, 0), false);
  stops = 0;
  ASSERT_TRUE(controller.AddPart(&view, QrbTest::kSampleFader4, FaderMode()));
  EXPECT_EQ(stops, 1);
  IIOUnit* added = Peer(frame, 4);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(controller.GetSelectedUnit(), added);
  // The step carries the plain add name although the fader was also mounted, unlike the drag
  // kind's "Add + Connect IOUnit". One Undo still frees the slot.
  EXPECT_EQ(LastStepName(), L"Add IOUnit");
  undo->Undo();
  EXPECT_EQ(Peer(frame, 4), nullptr);
  // The stage unit takes no fader.
  controller.SetSelectedIdent(TBUnitItemIdent(10, 0, 1, nullptr, 0), false);
  EXPECT_FALSE(controller.AddPart(&view, QrbTest::kSampleFader4, FaderMode()));
  EXPECT_EQ(view.message, L"The selected iounit(10) is not connectable to the given hw-part "
                          L"type,mode(2101," + std::to_wstring(FaderMode()) + L").");
  // Without a selected unit the part must be among the compatible parts.
  controller.SetSelectedIdent(TBUnitItemIdent(0, 0, 1, nullptr, 0), false);
  EXPECT_FALSE(controller.AddPart(&view, QrbTest::kSampleFader4, FaderMode()));
  EXPECT_NE(view.message.find(L"is not compatibel to the current device(Hall)"), std::wstring::npos)
      << Platform::ToUtf8(view.message);
  // The successful add was undone and the two refusals recorded nothing.
  EXPECT_EQ(Steps(), 0u);
}

}  // namespace
}  // namespace Unitslink_ns
