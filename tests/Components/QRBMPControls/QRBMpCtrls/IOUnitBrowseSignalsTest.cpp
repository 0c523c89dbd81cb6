// The unit browser and the signal list of the I/O configuration on a real network device of
// the built-in sample database (core, AIO-8, AIO-16, DIO-8).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

constexpr std::uint32_t kIOBAIO16 = 1102;
constexpr std::uint32_t kIOBDIO8 = 1201;
constexpr std::uint32_t kIOBIn = 1u << 30;
constexpr std::uint32_t kIOBOut = 1u << 31;
constexpr std::uint32_t kIOBAudio = 1;
constexpr std::uint32_t kIOBLogic = 2 | 32;
constexpr std::uint32_t kIOBPorts = 1u << 10;

struct IOBScope {
  IOBScope() {
    Qrb_ctrls::RegisterControlTypes();
    Mp_ctrls::RegisterMpCtrlsClasses();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    aio16 = QrbTest::InsertSampleUnit(device, kIOBAIO16, 11, L"Hall wide");
    dio = QrbTest::InsertSampleUnit(device, kIOBDIO8, 12, L"Hall digital");
    app.Undo()->ClearHistory();
    browse.Initialize();
    browse.SetEditMode(cmEdit);
    browse.SetUndoManager(app.Undo());
    signals_.Initialize();
    signals_.SetEditMode(cmEdit);
    signals_.SetUndoManager(app.Undo());
    signals_.SetContextMaster(&browse);
  }
  ~IOBScope() { signals_.SetContextMaster(nullptr); }
  // The elements of the browser, every level, as "kind:text".
  std::vector<std::wstring> BrowseRows() {
    std::vector<std::wstring> rows;
    const std::uint32_t count = browse.GetElementCount(nullptr, true, false);
    for (std::uint32_t i = 0; i < count; ++i) {
      Bo_ns::TListObject* entry = browse.GetListObjectAt(i, nullptr);
      Bo_ns::IQRBEditObject* element = entry ? entry->TryGetEditObject() : nullptr;
      rows.push_back(std::to_wstring(Mp_ctrls::BrowseNodeKind(element)) + L":" + browse.GetElementText(element, 0));
    }
    return rows;
  }
  bool SelectUnit(Mpd_ns::IIOUnit* unit, std::uint16_t port = 0) {
    Mpd_ns::TBUnitItemIdent ident;
    ident.SetUnit(static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()));
    if (port) ident.SetPort(port);
    Bo_ns::IQRBEditObject* element = browse.FindIdentElement(ident);
    if (!element) return false;
    browse.ClearSelection(false);
    return browse.Select(element, true);
  }
  std::vector<std::wstring> SignalRows(std::int32_t column = 1) {
    std::vector<std::wstring> rows;
    const std::uint32_t count = signals_.GetElementCount(nullptr, false, false);
    for (std::uint32_t i = 0; i < count; ++i) rows.push_back(signals_.GetElementText(signals_.GetElementAt(nullptr, i), column));
    return rows;
  }
  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* aio16 = nullptr;
  Mpd_ns::IIOUnit* dio = nullptr;
  Mp_ctrls::TQRBEditCtrlIOUnitBrowse browse{nullptr, nullptr};
  Mp_ctrls::TQRBEditCtrlIOUnitSignals signals_{nullptr, nullptr};
};

std::wstring IOBJoin(const std::vector<std::wstring>& rows) {
  std::wstring text;
  for (const std::wstring& row : rows) text += row + L" | ";
  return text;
}

// The first rows of each browse mode, kind and text, and their count.
TEST(IOUnitBrowse, EachModeShowsItsNodes) {
  IOBScope s;
  Mpd_ns::IIOUnit* aio8 = s.device->GetIOUnit(10);
  struct Case {
    std::uint32_t mode;
    bool unitContext;
    std::uint16_t port;
    std::uint32_t mask;
    std::vector<std::wstring> first;
    std::size_t count;
  };
  const std::vector<Case> cases{
      // All units under one group, each with its ports.
      {2, false, 0, kIOBPorts, {L"1:All Units", L"2:ORX Core L-1", L"3:NET 1"}, 0},
      // Without the Ports button the units stand alone: group and seven units.
      {2, false, 0, 0, {L"1:All Units", L"2:ORX Core L-1", L"2:Hall stage", L"2:Hall frame"}, 9},
      // One unit with its ports: NET and eight XLR.
      {3, true, 0, kIOBPorts, {L"2:Hall stage", L"3:NET", L"3:XLR 1"}, 10},
      // One port.
      {4, true, 3, kIOBPorts, {L"3:XLR 2"}, 1},
      // The group alone.
      {5, false, 0, kIOBPorts, {L"1:All Units"}, 1},
      // The port table of the unit.
      {6, true, 0, 0, {L"3:NET", L"3:XLR 1"}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    s.browse.SetItemMask(c.mask);
    s.browse.SetBrowseMode(c.mode);
    if (c.unitContext) {
      s.browse.SetContext(aio8->AsMPO()->AsBO(), true, nullptr);
      if (c.port) {
        s.browse.SetPort(c.port, true);
      }
    } else {
      s.browse.SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
    }
    const std::vector<std::wstring> rows = s.BrowseRows();
    ASSERT_GE(rows.size(), c.first.size()) << Platform::ToUtf8(IOBJoin(rows));
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(rows[i], c.first[i]) << i;
    if (c.count) {
      EXPECT_EQ(rows.size(), c.count) << Platform::ToUtf8(IOBJoin(rows));
    }
  }
  // A mode set again rebuilds nothing: the elements stay the same objects.
  Bo_ns::IQRBEditObject* before = s.browse.GetElementAt(nullptr, 0);
  s.browse.SetBrowseMode(6);
  EXPECT_EQ(s.browse.GetElementAt(nullptr, 0), before);
}

// The port table names what is connected to a port: the unit's name, "." and its port; a free
// port has no text.
TEST(IOUnitBrowse, ThePortTableNamesTheConnectedPort) {
  IOBScope s;
  Mpd_ns::IIOUnit* aio8 = s.device->GetIOUnit(10);
  Mpd_ns::IIOUnit* core = s.device->GetIOUnit(1);
  const auto corePorts = Mp_ctrls::ListUnitPorts(core);
  ASSERT_FALSE(corePorts.empty());
  ASSERT_TRUE(aio8->ConnectPart(1, core, corePorts[0].first, false));
  s.browse.SetBrowseMode(6);
  s.browse.SetContext(aio8->AsMPO()->AsBO(), true, nullptr);
  std::uint32_t peerPort = 0;
  Mpd_ns::IIOUnit* peer = aio8->GetPeerAtPort(1, peerPort);
  ASSERT_NE(peer, nullptr) << "the sample connects the stage box's NET port";
  Bo_ns::IQRBEditObject* net = s.browse.GetElementAt(nullptr, 0);
  EXPECT_EQ(s.browse.GetElementText(net, 1),
            peer->AsMPO()->AsEO()->GetName() + L"." + peer->GetInterfaceName(peerPort));
  EXPECT_EQ(s.browse.GetElementText(s.browse.GetElementAt(nullptr, 1), 1), L"");
}

// The filter word selects the signals: audio and logic, inputs and outputs, and a port's own.
TEST(IOUnitSignals, TheFilterWordAndThePortSelectTheRows) {
  IOBScope s;
  Mpd_ns::IIOUnit* aio8 = s.device->GetIOUnit(10);
  s.browse.SetBrowseMode(2);
  s.browse.SetItemMask(kIOBPorts);
  s.browse.SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
  struct Case {
    Mpd_ns::IIOUnit* unit;
    std::uint16_t port;
    std::uint32_t filter;
    std::wstring rows;
  };
  const std::wstring line = L"Line 1 | Line 2 | Line 3 | Line 4 | Line 5 | Line 6 | Line 7 | Line 8 | ";
  const std::vector<Case> cases{
      {aio8, 0, kIOBAudio | kIOBIn, line},
      {aio8, 0, kIOBAudio | kIOBOut, L"Out 1 | Out 2 | Out 3 | Out 4 | "},
      {aio8, 0, kIOBLogic | kIOBIn, L"GPI 1 | GPI 2 | "},
      {aio8, 0, kIOBLogic | kIOBOut, L"Relay 1 | GPO 1 | "},
      {aio8, 0, kIOBAudio | kIOBLogic | kIOBIn | kIOBOut,
       line + L"Out 1 | Out 2 | Out 3 | Out 4 | GPI 1 | GPI 2 | Relay 1 | GPO 1 | "},
      // The port XLR 1 (port 2) carries the first line input.
      {aio8, 2, kIOBAudio | kIOBIn, L"Line 1 | "},
      // Without "Audio" the digital unit's AES channels go (its channels carry no labels:
      // their original labels are listed).
      {s.dio, 0, kIOBAudio | kIOBIn | kIOBOut,
       L"Hall digital.AES in 1 | Hall digital.AES in 2 | Hall digital.AES in 3 | Hall digital.AES in 4 | "
       L"Hall digital.AES out 1 | Hall digital.AES out 2 | Hall digital.AES out 3 | Hall digital.AES out 4 | "},
      {s.dio, 0, kIOBLogic | kIOBIn | kIOBOut, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.rows));
    s.signals_.SetSignalFilter(c.filter);
    ASSERT_TRUE(s.SelectUnit(c.unit, c.port));
    EXPECT_EQ(IOBJoin(s.SignalRows(c.unit == s.dio ? 1 : 2)), c.rows);
  }
  // The columns as the list shows them.
  s.signals_.SetSignalFilter(kIOBAudio | kIOBIn | kIOBOut);
  ASSERT_TRUE(s.SelectUnit(s.dio));
  Bo_ns::IQRBEditObject* first = s.signals_.GetElementAt(nullptr, 0);
  EXPECT_EQ(s.signals_.GetElementText(first, 1), L"Hall digital.AES in 1");
  EXPECT_EQ(s.signals_.GetElementText(first, 3), L"Stereo");
  std::vector<std::wstring> captions;
  for (const auto& column : Mp_ctrls::IOUnitSignalColumns()) captions.emplace_back(column.caption);
  EXPECT_EQ(captions, (std::vector<std::wstring>{L"Tag", L"Original Label", L"Label", L"Stereo", L"Info",
                                                 L"Source", L"Mute"}));
}

// A label typed into the Label cell renames the channel in one undo step; undo takes it back.
TEST(IOUnitSignals, ALabelEditIsOneUndoStep) {
  IOBScope s;
  Mpd_ns::IIOUnit* aio8 = s.device->GetIOUnit(10);
  s.browse.SetBrowseMode(2);
  s.browse.SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
  s.signals_.SetSignalFilter(kIOBAudio | kIOBIn);
  ASSERT_TRUE(s.SelectUnit(aio8));
  Bo_ns::IQRBEditObject* row = s.signals_.GetElementAt(nullptr, 0);
  EXPECT_TRUE(s.signals_.CanEditCell(row, 2));
  EXPECT_FALSE(s.signals_.CanEditCell(row, 1));
  auto firstLabel = [&] {
    Bo_ns::TObjectsList inputs(nullptr, L"IOBLabels");
    s.device->GetIOUnit(10)->ListPortSignals(0, kIOBAudio | kIOBIn, inputs);
    auto* channel = inputs.Count() ? dynamic_cast<Mpd_ns::TIOChannel*>(inputs.GetItem(0).GetMPObject()) : nullptr;
    return channel ? channel->GetDescriptionText(false) : std::wstring(L"-");
  };
  ASSERT_TRUE(s.signals_.ApplyCellEdit(row, 2, L"Vocal"));
  EXPECT_EQ(firstLabel(), L"Vocal");
  const std::vector<std::wstring> rows = s.SignalRows(2);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], L"Vocal");
  EXPECT_NE(s.app.Undo()->GetLastStep(), nullptr);
  s.app.Undo()->Undo();
  EXPECT_EQ(firstLabel(), L"Line 1");
}

// Drops on a stereo output of the digital unit: a stereo ID gives its left and right
// sub-channels, its right sub-channel with "LEFTSOURCE" only the left side, an unassigned ID
// clears both sides, and a drag of two objects is refused. Each drop is undone.
TEST(IOUnitSignals, DropsOfAudioIDsOnAStereoOutput) {
  IOBScope s;
  s.browse.SetBrowseMode(2);
  s.browse.SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
  s.signals_.SetSignalFilter(kIOBAudio | kIOBOut);
  ASSERT_TRUE(s.SelectUnit(s.dio));
  auto* output = dynamic_cast<Mpd_ns::TIOChannel*>(Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(
      s.signals_.GetElementAt(nullptr, 0)));
  ASSERT_NE(output, nullptr);
  // The stereo source: the digital unit's first input.
  Bo_ns::TObjectsList inputs(nullptr, L"IOBInputs");
  s.dio->ListPortSignals(0, kIOBAudio | kIOBIn, inputs);
  auto* input = dynamic_cast<Mpd_ns::TIOChannel*>(inputs.GetItem(0).GetMPObject());
  ASSERT_NE(input, nullptr);
  Mpd_ns::TAudioID stereo = input->GetAudioID(0);
  ASSERT_TRUE(stereo.IsAssigned());
  Mpd_ns::TAudioID rightOf(stereo);
  rightOf.SetSubChannel(1);
  EXPECT_TRUE(s.device->IsOutputRoutingAddress(output->GetSubChannelAudioIDValue(0)));
  const std::uint32_t left = stereo.GetValue();
  const std::uint32_t right = rightOf.GetValue();
  ASSERT_NE(left, right);

  auto drop = [&](std::vector<Mpd_ns::TAudioID*> ids, bool leftSource) {
    Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
    for (Mpd_ns::TAudioID* id : ids) drag.AddSrcObject(id->AsEditObject(), false, nullptr);
    drag.AddHitObject(s.signals_.GetElementAt(nullptr, 0), false, 0, nullptr);
    if (leftSource) drag.SetParam(L"LEFTSOURCE", true);
    s.signals_.QueryDropHandler(&drag);
    const bool accepted = drag.Accept;
    if (accepted) s.signals_.DoDragDrop(&drag, 0, 0);
    return accepted;
  };
  auto sources = [&] {
    return std::make_pair(output->GetSubChannelSource(0).GetValue(), output->GetSubChannelSource(1).GetValue());
  };
  s.app.Undo()->ClearHistory();
  // These controllers sit in no frame, which would show them again after an undo: the test
  // does.
  auto reload = [&] {
    s.browse.SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
    ASSERT_TRUE(s.SelectUnit(s.dio));
  };

  ASSERT_TRUE(drop({&stereo}, false));
  EXPECT_EQ(sources(), std::make_pair(left, right));
  auto* step = dynamic_cast<Bo_ns::TUndoStep*>(s.app.Undo()->GetLastStep());
  ASSERT_NE(step, nullptr);
  EXPECT_NE(step->GetName().find(L"Set Audio-Source to Output-Channel"), std::wstring::npos)
      << Platform::ToUtf8(step->GetName());
  s.app.Undo()->Undo();
  reload();
  EXPECT_EQ(sources(), std::make_pair(0u, 0u));

  ASSERT_TRUE(drop({&rightOf}, true));
  EXPECT_EQ(sources(), std::make_pair(right, 0u));
  s.app.Undo()->Undo();
  reload();

  ASSERT_TRUE(drop({&stereo}, false));
  Mpd_ns::TAudioID none(s.app.Manager()->GetActiveProject(), 0u);
  ASSERT_TRUE(drop({&none}, false));
  EXPECT_EQ(sources(), std::make_pair(0u, 0u));
  s.app.Undo()->Undo();
  reload();
  EXPECT_EQ(sources(), std::make_pair(left, right));
  s.app.Undo()->Undo();
  reload();

  EXPECT_FALSE(drop({&stereo, &rightOf}, false));
  EXPECT_EQ(sources(), std::make_pair(0u, 0u));
  // A row that is no output takes no audio source.
  s.signals_.SetSignalFilter(kIOBAudio | kIOBIn);
  ASSERT_TRUE(s.SelectUnit(s.dio));
  EXPECT_FALSE(drop({&stereo}, false));
}

}  // namespace
