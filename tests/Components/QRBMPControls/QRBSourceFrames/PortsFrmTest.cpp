// The ports tree of the "Select link source" dialog over two sample devices with MADI-64
// units: the source step lists the outputs and hides those already a link's source; the
// destination step hides the source's device with its ports and the inputs already linked or
// refused; a port linked both ways is shown with Select off; Select and Cancel end the dialog.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBSourceFrames/PortsFrm.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlDeviceLinkPortsTree.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace PortsFrmCase {

using Mp_ctrls::TCtrlPortNodeData;
using QRBSourceFrames::TQRBPortsFrm;

constexpr std::uint32_t kSampleMADI64 = 1301;

// Walks depth first and adds each node before its children, so a unit is followed by its own
// ports. Rows and Port below both rely on that order. A null list ends the recursion, and an
// element that is not a port-tree node is skipped together with everything under it.
void CollectNodes(Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree, Bo_ns::TObjectsList* list,
                  std::vector<TCtrlPortNodeData*>& out) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    auto* node = dynamic_cast<TCtrlPortNodeData*>(it->TryGetEditObject());
    if (!node) continue;
    out.push_back(node);
    std::uint32_t count = 0;
    CollectNodes(tree, tree.GetChildList(node, &count), out);
  }
}

struct PortsScope {
  PortsScope() {
    a = app.AddNetDevice();
    b = app.AddNetDevice();
    // A constructor cannot hold ASSERT macros, because they return from the function, so a failed
    // insert is only recorded and the test goes on. The third argument differs within a device (30
    // and 31 on B) but may repeat between devices.
    EXPECT_NE(QrbTest::InsertSampleUnit(a, kSampleMADI64, 30, L"MADI A"), nullptr);
    EXPECT_NE(QrbTest::InsertSampleUnit(b, kSampleMADI64, 30, L"MADI B1"), nullptr);
    EXPECT_NE(QrbTest::InsertSampleUnit(b, kSampleMADI64, 31, L"MADI B2"), nullptr);
    host.resize(TQRBPortsFrm::kDefaultWidth, TQRBPortsFrm::kDefaultHeight);
    frame = std::make_unique<TQRBPortsFrm>(&host, &factory);
  }
  Mpd_ns::TDeviceLinks& Links() { return *Mpd_ns::TDeviceLinks::OfProject(app.Project()); }
  // Setup names the source's device by this ID. The source step, which has no source yet, passes 0
  // instead.
  static std::uint32_t Number(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO()->GetID(); }
  // Collects afresh on every call. The pointers belong to the controller's tree, and a later Setup
  // lists that tree anew, so fetch nodes again after each Setup.
  std::vector<TCtrlPortNodeData*> Nodes() {
    std::vector<TCtrlPortNodeData*> out;
    CollectNodes(*frame->Controller(), frame->Controller()->GetRootList(), out);
    return out;
  }
  // The visible rows as "device", "device/unit", "device/unit/port", a hidden parent hiding its
  // rows below.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree = *frame->Controller();
    std::string device, unit;
    bool deviceShown = false, unitShown = false;
    for (TCtrlPortNodeData* node : Nodes()) {
      // IsElementVisible is asked for the node alone, so the two flags carry the parents' state
      // down. With a hidden device and a unit that is itself visible, unitShown is false and
      // neither the unit nor its ports are listed.
      const bool visible = tree.IsElementVisible(node);
      const std::string text = Platform::ToUtf8(node->GetText());
      if (node->kind == Mp_ctrls::kPortNodeDevice) {
        device = text;
        deviceShown = visible;
        if (visible) rows.push_back(device);
      } else if (node->kind == Mp_ctrls::kPortNodeLinkObject) {
        unit = device + "/" + text;
        unitShown = deviceShown && visible;
        if (unitShown) rows.push_back(unit);
      } else if (unitShown && visible) {
        rows.push_back(unit + "/" + text);
      }
    }
    return rows;
  }
  // The port of the unit (by its text) and direction.
  TCtrlPortNodeData* Port(const std::wstring& unitText, bool input) {
    // Remembers the last unit met, which owns the ports that follow it. Hidden ports are found as
    // well, which lets a test check that a port is hidden. The unit matches when its text merely
    // contains unitText, the first matching port wins, and null means no match.
    TCtrlPortNodeData* unit = nullptr;
    for (TCtrlPortNodeData* node : Nodes()) {
      if (node->kind == Mp_ctrls::kPortNodeLinkObject) unit = node;
      else if (node->IsPort() && unit && unit->GetText().find(unitText) != std::wstring::npos &&
               ((node->audioID & 0x8000u) == 0) == input)
        return node;
    }
    return nullptr;
  }
  // Links by the nodes' audio IDs, so swapping the arguments makes the reverse link. Both nodes
  // must be non-null, since they are read unchecked. The result is AddDeviceLink's own answer.
  bool Link(TCtrlPortNodeData* out, TCtrlPortNodeData* in) {
    Mpd_ns::TDeviceLink link(nullptr);
    link.SetSource(out->audioID);
    link.SetTarget(in->audioID);
    link.SetLinkType(Mpd_ns::DEVICELINK_MADI);
    return Links().AddDeviceLink(&link);
  }
  void Choose(TCtrlPortNodeData* node) {
    Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree = *frame->Controller();
    {
      // The inner braces end this lock before UpdateButtons runs, so the buttons are worked out
      // after the selection is complete and unlocked.
      Qrbobjedit::TECGUILockScope lock(tree);
      tree.ClearSelection(false);
      tree.Select(node, true);
    }
    frame->UpdateButtons();
  }
  // Members are destroyed in reverse order: the frame goes first, then the host and factory it was
  // given, and the application with its project last. Keep app at the top and frame at the bottom.
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* a = nullptr;
  Mpd_ns::IBaseDevice* b = nullptr;
  Qrbobjedit::TMPCtrlFactory factory;
  QWidget host;
  std::unique_ptr<TQRBPortsFrm> frame;
};

std::string Joined(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

// True when some row ends with tail. The size check comes first because a row shorter than tail
// would make the unsigned subtraction wrap around to a huge position.
bool Lists(const std::vector<std::string>& rows, const std::string& tail) {
  for (const std::string& row : rows)
    if (row.size() >= tail.size() && row.compare(row.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  return false;
}

// The steps build on one another. The link from A to B1 and later the one from B1 back to A stay
// in the project, so moving a block changes which ports the following blocks find hidden.
TEST(PortsFrm, TheSourceAndDestinationStepsShowWhatCanBeLinked) {
  PortsScope s;
  EXPECT_FALSE(s.frame->SelectButton()->isEnabled()) << "disabled at creation";
  EXPECT_TRUE(s.frame->PanelOptions()->isHidden());
  ASSERT_NE(s.frame->Controller(), nullptr) << "the factory makes the controller";
  s.frame->Setup(Qrbobjedit::kPortsChooseOutput, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, true);
  EXPECT_EQ(s.host.windowTitle(), QStringLiteral("Select link source \"output\""));
  EXPECT_FALSE(s.frame->LinkDirectionBox()->isEnabled());

  TCtrlPortNodeData* aOut = s.Port(L"MADI A", false);
  TCtrlPortNodeData* aIn = s.Port(L"MADI A", true);
  TCtrlPortNodeData* b1In = s.Port(L"MADI B1", true);
  TCtrlPortNodeData* b1Out = s.Port(L"MADI B1", false);
  TCtrlPortNodeData* b2In = s.Port(L"MADI B2", true);
  // The nodes are dereferenced from here on, so a missing one has to stop the test. The message
  // prints the visible rows.
  ASSERT_TRUE(aOut && aIn && b1In && b1Out && b2In) << Joined(s.Rows());
  EXPECT_EQ(aOut->kind, Mpd_ns::DLPORT_MADI);
  for (TCtrlPortNodeData* node : s.Nodes()) EXPECT_NE(node->kind, Mp_ctrls::kPortNodeOther);

  std::vector<std::string> rows = s.Rows();
  EXPECT_TRUE(Lists(rows, "MADIsub out")) << Joined(rows);
  EXPECT_FALSE(Lists(rows, "MADIsub in")) << "inputs are hidden\n" << Joined(rows);
  // No link exists yet, so this is the plain case in which choosing an output enables Select.
  s.Choose(aOut);
  EXPECT_TRUE(s.frame->SelectButton()->isEnabled());
  EXPECT_EQ(s.frame->GetSelectedPort()->audioID, aOut->audioID);

  // A's output becomes a link's source: it is hidden from the next source step.
  ASSERT_TRUE(s.Link(aOut, b1In));
  s.frame->Setup(Qrbobjedit::kPortsChooseOutput, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, true);
  // Fetched again because the Setup above replaced the nodes. Port also returns hidden nodes, so
  // aOut is expected to be found and then reported as not visible.
  aOut = s.Port(L"MADI A", false);
  EXPECT_FALSE(s.frame->Controller()->IsElementVisible(aOut)) << "already a source";
  EXPECT_TRUE(s.frame->Controller()->IsElementVisible(s.Port(L"MADI B2", false)));

  // The destination step for B2's output: B's device and its ports are hidden, A's input shows.
  TCtrlPortNodeData* source = s.Port(L"MADI B2", false);
  // The controller keeps the pointer it gets from Setup, so this ID has to live while it is the
  // chosen one. Later Setup calls replace it with fromA and finally with the empty ID.
  Mpd_ns::TAudioID chosen(s.app.Project(), source->audioID);
  chosen.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  s.frame->Setup(Qrbobjedit::kPortsChooseInput, PortsScope::Number(s.b), source->kind, &chosen, true);
  EXPECT_EQ(s.host.windowTitle(), QStringLiteral("Select link source \"input\""));
  EXPECT_TRUE(s.frame->LinkDirectionBox()->isEnabled());
  rows = s.Rows();
  const std::string bName = Platform::ToUtf8(s.b->AsMPO()->AsEO()->GetName());
  // Each row starts with its device's name, and rfind with position 0 returns 0 only for a row
  // that begins with bName. The check therefore needs A's name not to begin with B's.
  for (const std::string& row : rows) EXPECT_NE(row.rfind(bName, 0), 0u) << row;
  // A's output is already a link's source, but that does not block A's input: only being a link's
  // target would hide it in this step.
  EXPECT_TRUE(s.frame->Controller()->IsElementVisible(s.Port(L"MADI A", true)));
  EXPECT_FALSE(Lists(rows, "MADIsub out")) << Joined(rows);

  // From A's output again (had it no link): B1's input is a link's target, B2's shows.
  Mpd_ns::TAudioID fromA(s.app.Project(), s.Port(L"MADI A", false)->audioID);
  fromA.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  s.frame->Setup(Qrbobjedit::kPortsChooseInput, PortsScope::Number(s.a), Mpd_ns::DLPORT_MADI, &fromA, true);
  // B1's input is the target of the first link. B2's input has no link and accepts the MADI kind,
  // so it stays visible as the counterpart.
  EXPECT_FALSE(s.frame->Controller()->IsElementVisible(s.Port(L"MADI B1", true))) << "already a target";
  EXPECT_TRUE(s.frame->Controller()->IsElementVisible(s.Port(L"MADI B2", true)));
  EXPECT_FALSE(s.frame->Controller()->IsElementVisible(s.Port(L"MADI A", true))) << "the source's device";
  // An interlink source kind is refused by every MADI input.
  s.frame->Setup(Qrbobjedit::kPortsChooseInput, PortsScope::Number(s.a), Mpd_ns::DLPORT_INTERLINK, &fromA, true);
  // The same input was visible under the previous Setup. Only the source kind has changed since,
  // so the refusal comes from the kind and not from a link or the device.
  EXPECT_FALSE(s.frame->Controller()->IsElementVisible(s.Port(L"MADI B2", true))) << "refused";

  // B1 linked back to A: A's port is linked both ways and Select stays off.
  ASSERT_TRUE(s.Link(s.Port(L"MADI B1", false), s.Port(L"MADI A", true)));
  s.frame->Setup(Qrbobjedit::kPortsChooseOutput, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, true);
  s.Choose(s.Port(L"MADI A", false));
  EXPECT_FALSE(s.frame->SelectButton()->isEnabled());
  // Calls the handler directly, past the disabled button, to show that the handler itself also
  // refuses this port. A modal result of 0 means the dialog has not ended.
  s.frame->SelectClick();
  EXPECT_EQ(s.frame->GetModalResult(), 0) << "nothing chosen";
  EXPECT_FALSE(s.frame->LinkDirectionBox()->isEnabled());
  // Asks for the other direction while the direction box is disabled. After UpdateButtons the
  // frame must report uni-directional again.
  s.frame->SetLinkDirection(1);
  s.frame->UpdateButtons();
  EXPECT_FALSE(s.frame->IsBidirectional()) << "falls back to uni-directional";

  // Select on an unlinked output ends the dialog with 1; a device node does nothing.
  s.Choose(s.Port(L"MADI B2", false));
  ASSERT_TRUE(s.frame->SelectButton()->isEnabled());
  // The first node in the walk is a root entry, since parents come before children; here that is a
  // device.
  TCtrlPortNodeData* device = s.Nodes().front();
  s.Choose(device);
  s.frame->SelectClick();
  EXPECT_EQ(s.frame->GetModalResult(), 0);
  s.Choose(s.Port(L"MADI B2", false));
  s.frame->SelectClick();
  EXPECT_EQ(s.frame->GetModalResult(), 1);
  // Cancel after a successful Select replaces the result 1 with 2, so the last action decides.
  s.frame->CancelClick();
  EXPECT_EQ(s.frame->GetModalResult(), 2);
  s.frame->Setup(0, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, false);
  EXPECT_EQ(s.frame->Controller()->GetEditMode(), Qrbobjedit::cmOff) << "kind 0 switches it off";
  // The frame's Setup with kind 0 has just switched the controller off, and in that state the
  // controller's own Setup returns false. The frame's Setup with a real step, as called next,
  // brings it back.
  EXPECT_FALSE(s.frame->Controller()->Setup(2, 0, 98, nullptr, true)) << "only in edit mode";
  s.frame->Setup(Qrbobjedit::kPortsChooseOutput, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, true);
  EXPECT_NE(s.Port(L"MADI B2", false), nullptr) << "switched on again, the tree lists anew";
}

TEST(PortsFrm, TheChosenSourceFallsBackToTheEmptyIDWhenItGoesAndTheNodeDataCopies) {
  PortsScope s;
  s.frame->Setup(Qrbobjedit::kPortsChooseOutput, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, true);
  TCtrlPortNodeData* out = s.Port(L"MADI A", false);
  ASSERT_NE(out, nullptr);
  Mpd_ns::TAudioID chosen(s.app.Project(), out->audioID);
  chosen.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  s.frame->Setup(Qrbobjedit::kPortsChooseInput, PortsScope::Number(s.a), out->kind, &chosen, true);
  Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree = *s.frame->Controller();
  // The controller holds this very object and not a copy, which is why it has to be told when the
  // ID goes away.
  EXPECT_EQ(tree.Data().chosen, &chosen);
  // The cast to IAudioID comes before the one to an integer, because a base part may lie at
  // another address than the whole object, and reinterpret_cast would not adjust the pointer.
  tree.DoHandleECMsg(1076, 4, reinterpret_cast<Platform::LParam>(static_cast<Mpd_ns::IAudioID*>(&chosen)));
  EXPECT_EQ(tree.Data().chosen, &chosen) << "another notice";
  // The same message and ID as above with 5 in place of 4: this one drops the chosen ID. The
  // controller falls back to the shared empty ID and not to null.
  tree.DoHandleECMsg(1076, 5, reinterpret_cast<Platform::LParam>(static_cast<Mpd_ns::IAudioID*>(&chosen)));
  EXPECT_EQ(tree.Data().chosen, Mpd_ns::EmptyAudioID);
  EXPECT_EQ(tree.GetElementText(nullptr, 0), L"<NO Link Data>");

  // The set-up listed the tree anew: its nodes are new ones.
  out = s.Port(L"MADI A", false);
  ASSERT_NE(out, nullptr);
  // The caller owns the clone, so the unique_ptr deletes it. The cast pointer below only borrows
  // it.
  std::unique_ptr<Bo_ns::IQRBClass> copy(out->Clone());
  auto* node = dynamic_cast<TCtrlPortNodeData*>(copy.get());
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->IsSameObject(out));
  // The clone is another object yet counts as the same, so the comparison goes by content; one
  // added character in the text is enough to break it.
  node->text += L"x";
  EXPECT_FALSE(node->IsSameObject(out));
  EXPECT_FALSE(node->SetLabel(L"renamed"));
}

TEST(PortsFrm, SixteenDevicesWithThirtyTwoUnitsListAndFilterQuickly) {
  QrbTest::RunningApp app;
  std::vector<Mpd_ns::IBaseDevice*> devices;
  for (int d = 0; d < 16; ++d) {
    Mpd_ns::IBaseDevice* device = app.AddNetDevice();
    ASSERT_NE(device, nullptr);
    // Gives the units of each device the distinct numbers 100 to 131.
    for (std::uint32_t u = 0; u < 32; ++u)
      ASSERT_NE(QrbTest::InsertSampleUnit(device, kSampleMADI64, 100 + u, L"MADI"), nullptr);
  }
  Qrbobjedit::TMPCtrlFactory factory;
  QWidget host;
  TQRBPortsFrm frame(&host, &factory);
  // The time covers the set-up, the walk and the visibility checks, but not the creation of the
  // devices or the frame.
  const auto start = std::chrono::steady_clock::now();
  frame.Setup(Qrbobjedit::kPortsChooseOutput, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, true);
  std::vector<TCtrlPortNodeData*> nodes;
  CollectNodes(*frame.Controller(), frame.Controller()->GetRootList(), nodes);
  int visible = 0;
  for (TCtrlPortNodeData* node : nodes) visible += frame.Controller()->IsElementVisible(node) ? 1 : 0;
  const auto took = std::chrono::steady_clock::now() - start;
  // Each unit gives three nodes, itself and two ports, so a device gives 1 + 32 * 3 = 97 and
  // sixteen give 1552. The source step hides one input per unit, which leaves 1 + 32 * 2 = 65 for
  // each device and 1040 in all.
  EXPECT_EQ(nodes.size(), 16u * (1u + 32u * 3u));
  EXPECT_EQ(visible, 16 * (1 + 32 * 2));
  // The time is printed and not checked, so a slow machine cannot fail the test. The cast fits the
  // count, whose type depends on the library, to %lld.
  std::printf("ports tree: %zu nodes listed and filtered in %lld ms\n", nodes.size(),
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

}  // namespace PortsFrmCase
