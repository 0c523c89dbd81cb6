// The pot source tree on real devices of the built-in sample database: its groups in their
// order, the mixer level skipped for a device of one mixer, the right-hand system pots only for
// output-function conditions, empty groups hidden, pots shown only where the edited pot ID
// takes them, "(None)" handed to the asking controller as the empty pot ID, Auto Follow on and
// off across two set-ups, and the application's hibernation broadcast.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlPotSourceTree.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Takes every offered drag and records the pot and the parameters of the drop.
class RecordingPotTarget : public TEditControllerMPBOBase {
 public:
  // Built without an owner or a parent object, because the tests only need something that receives
  // a drop; the state sits in the public fields below, which the tests read directly.
  RecordingPotTarget() : TEditControllerMPBOBase(nullptr, nullptr) {}
  // Counts the offer before looking at the drag, so a test can tell "never asked" (offers 0) from
  // "asked but not dropped on". Acceptance is signalled twice, by drag->Accept and by the return
  // value.
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override {
    ++offers;
    if (drag) drag->Accept = true;
    return true;
  }
  // Reads the drop while the drag object is at hand and copies out plain values, so the tests need
  // not touch the drag afterwards. Only the first source object is looked at; an empty source list
  // leaves first null and hadPot false.
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override {
    ++drops;
    dropProperty = drag->GetParamStr(L"DropProperty");
    assignDirect = drag->GetParamBool(L"AssignDirect");
    Bo_ns::IQRBEditObject* first =
        drag->SrcObjects().Count() > 0 ? drag->SrcObjects().GetItem(0).TryGetEditObject() : nullptr;
    auto* node = first ? dynamic_cast<TPotNodeInfo*>(first) : nullptr;
    hadPot = node && node->GetPotID();
    // A drop without a pot records 0xFFFFFFFF rather than 0, since 0 is the value of the empty pot
    // ID and the two cases must stay apart.
    potValue = hadPot ? node->GetPotID()->GetValue() : 0xFFFFFFFFu;
    return true;
  }
  int offers = 0;
  int drops = 0;
  std::wstring dropProperty;
  bool assignDirect = false;
  bool hadPot = false;
  // Starts at 0, the same value the empty pot ID gives, so it proves something only together with
  // drops and hadPot.
  std::uint32_t potValue = 0;
};

// The running application with two devices in its project, which the tests share as their set-up.
// Tests declare it before their controls and trees, so those are destroyed first, while the
// project still exists.
struct PotTreeScope {
  PotTreeScope() {
    first = app.AddNetDevice();
    second = app.AddNetDevice();
  }
  // A fader module, two fader channels, two soft pots and a global pot; a second mixer when
  // asked.
  void Furnish(Mpd_ns::IBaseDevice* device, bool secondMixer, std::uint32_t unitID = 21) {
    // EXPECT rather than ASSERT: a fatal check in a helper would leave only the helper, and the
    // test would carry on regardless. The caller passes another unit ID for the second device, 31
    // against the default 21.
    EXPECT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, unitID, L"Faders"), nullptr);
    if (secondMixer) {
      EXPECT_NE(device->AddVirtualMixer(), nullptr);
    }
    Mpd_ns::IAudio* audio = device->GetAudio();
    // Runs after the optional mixer has been added, so that mixer gets its two channels as well:
    // one mixer gives 2 channel pots, two mixers give 4. The tests rely on these counts.
    for (std::uint32_t m = 0; m < device->GetVirtualMixers()->Size(); ++m) {
      auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(m));
      EXPECT_NE(mixer->InsertFaderChannel(-1), nullptr);
      EXPECT_NE(mixer->InsertFaderChannel(-1), nullptr);
    }
    // Soft pots hang on the device's audio, not on a mixer, so there are two of them however many
    // mixers the device has.
    EXPECT_NE(audio->AddSoftPot(), nullptr);
    EXPECT_NE(audio->AddSoftPot(), nullptr);
  }
  // Separate from Furnish because this pot goes into the project's global data: one call makes the
  // global group visible in the trees of both devices.
  void AddGlobalPot() {
    Bo_ns::IBOBaseVector* globals = app.Project()->GetGlobalData()->GetEncoders();
    EXPECT_NE(globals->InsertNew(-1), nullptr);
  }
  static Bo_ns::IBlockObject* BO(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO(); }
  // Initialize comes before any Setup, and the tests call Setup themselves because owner, link and
  // pot ID are what they vary. The caller owns the tree.
  std::unique_ptr<TCtrlPotSourceTree> Tree() {
    auto tree = std::make_unique<TCtrlPotSourceTree>(nullptr, nullptr);
    tree->Initialize();
    return tree;
  }
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
};

// Null when the entry's edit object is not a pot node; the walkers below skip such entries, so
// they count nowhere.
TPotNodeInfo* NodeOf(Bo_ns::TListObject& entry) {
  return dynamic_cast<TPotNodeInfo*>(entry.TryGetEditObject());
}

// Group rows by name ("~" before a hidden one, whose rows below are left out), visible pot rows
// as "name [type]" unless only the groups are asked for; indented by level.
void DumpRows(TCtrlPotSourceTree& tree, Bo_ns::TObjectsList* list, int level,
              std::vector<std::wstring>& rows, bool withPots) {
  // A node without a child list ends the recursion here.
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    TPotNodeInfo* node = NodeOf(*it);
    if (!node) continue;
    const bool visible = tree.IsElementVisible(node);
    // A hidden pot is dropped without a trace, whereas a hidden group still gets its "~" row. This
    // also keeps "(None)" out of the group rows, though it is the root's first entry.
    if (node->IsPot() && (!visible || !withPots)) continue;
    std::wstring row(static_cast<std::size_t>(level) * 2, L' ');
    if (!visible) row += L"~";
    row += node->GetName();
    if (node->IsPot()) row += L" [" + std::to_wstring(node->GetKind()) + L"]";
    rows.push_back(row);
    std::uint32_t count = 0;
    // A hidden group is not descended into, so "~Modules" stands alone. Children go one level
    // deeper, two more spaces each time: "Mixer 1" at level 0, "  Channels" at level 1.
    if (visible) DumpRows(tree, tree.GetChildList(node, &count), level + 1, rows, withPots);
  }
}

std::vector<std::wstring> Rows(TCtrlPotSourceTree& tree, bool withPots = false) {
  std::vector<std::wstring> rows;
  DumpRows(tree, tree.GetRootList(), 0, rows, withPots);
  return rows;
}

std::string Text(const std::vector<std::wstring>& rows) {
  std::string out;
  for (const std::wstring& row : rows) out += Platform::ToUtf8(row) + "\n";
  return out;
}

// Every node below the list whose kind is in the set, visible or not.
void CollectNodes(TCtrlPotSourceTree& tree, Bo_ns::TObjectsList* list,
                  const std::vector<std::uint32_t>& kinds, std::vector<TPotNodeInfo*>& out) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    TPotNodeInfo* node = NodeOf(*it);
    if (!node) continue;
    // A match is added before its children are visited, so the result keeps the tree's top-down
    // order; tests that use index 0 and 1 depend on that.
    if (std::find(kinds.begin(), kinds.end(), node->GetKind()) != kinds.end()) out.push_back(node);
    std::uint32_t count = 0;
    // Descends below matching and hidden nodes too, unlike DumpRows, which lets a test find a node
    // first and then ask whether it is visible.
    CollectNodes(tree, tree.GetChildList(node, &count), kinds, out);
  }
}

std::vector<TPotNodeInfo*> Nodes(TCtrlPotSourceTree& tree, const std::vector<std::uint32_t>& kinds) {
  std::vector<TPotNodeInfo*> out;
  CollectNodes(tree, tree.GetRootList(), kinds, out);
  return out;
}

// Fetches the pot ID under edit through the property name, as Setup wants it as its third
// argument; null if the property holds something else.
Mpd_ns::IPotID* PotIDOf(Mpd_ns::IMPObject* object) {
  return dynamic_cast<Mpd_ns::IPotID*>(object->AsPM()->GetPropertyObject(L"PotID"));
}

TEST(CtrlPotSourceTree, GroupsInTheirOrderWithTheMixerLevelOnlyForTwoMixers) {
  PotTreeScope s;
  s.Furnish(s.first, true);
  s.Furnish(s.second, false, 31);
  s.AddGlobalPot();
  // The same groups are expected twice: indented under "Mixer 1" and "Mixer 2" for the first
  // device, directly at the root for the second, which has one mixer.
  struct Case {
    Mpd_ns::IBaseDevice* device;
    std::vector<std::wstring> rows;
  } cases[] = {
      {s.first,
       {L"Global Potentiometers", L"System", L"~ACIs", L"Soft Pot.", L"~UpDown Elements", L"Mixer 1",
        L"  ~Modules", L"  Channels", L"  ~CleanFeeds", L"  ~Faders", L"Mixer 2", L"  ~Modules",
        L"  Channels", L"  ~CleanFeeds", L"  ~Faders"}},
      {s.second,
       {L"Global Potentiometers", L"System", L"~ACIs", L"Soft Pot.", L"~UpDown Elements", L"~Modules",
        L"Channels", L"~CleanFeeds", L"~Faders"}},
  };
  for (const Case& c : cases) {
    // A fresh control and tree for each device, so nothing carries over from the case before. The
    // control's owner is what ties the tree to the device.
    Mpd_ns::TPotControl control(PotTreeScope::BO(c.device));
    auto tree = s.Tree();
    tree->Setup(&control, TPotLinkSource{}, PotIDOf(&control));
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    EXPECT_EQ(tree->GetContext(), PotTreeScope::BO(c.device));
    EXPECT_FALSE(tree->RootShowsDevices());
    EXPECT_EQ(Rows(*tree), c.rows) << Text(Rows(*tree));
    // The root starts with "(None)", which carries the empty pot ID.
    Bo_ns::TListObject& none = tree->GetRootList()->GetItem(0);
    ASSERT_NE(NodeOf(none), nullptr);
    EXPECT_EQ(NodeOf(none)->GetName(), L"(None)");
    EXPECT_EQ(NodeOf(none)->GetKind(), kPotNodeNone);
    ASSERT_NE(NodeOf(none)->GetPotID(), nullptr);
    EXPECT_EQ(NodeOf(none)->GetPotID()->GetValue(), 0u);
    EXPECT_EQ(tree->GetCaption(), L"Potentiometers/Encoders");
  }

  // The channel pots of each mixer stand under that mixer only.
  Mpd_ns::TPotControl control(PotTreeScope::BO(s.first));
  auto tree = s.Tree();
  tree->Setup(&control, TPotLinkSource{}, PotIDOf(&control));
  std::vector<TPotNodeInfo*> mixers = Nodes(*tree, {kPotNodeMixer});
  ASSERT_EQ(mixers.size(), 2u);
  for (TPotNodeInfo* mixer : mixers) {
    std::vector<TPotNodeInfo*> channels;
    std::uint32_t count = 0;
    // The walk starts at the mixer's own child list, so only its subtree counts: 2 channel pots
    // (kind 3) here, where a walk from the root would find 4.
    CollectNodes(*tree, tree->GetChildList(mixer, &count), {3}, channels);
    ASSERT_EQ(channels.size(), 2u) << Platform::ToUtf8(mixer->GetName());
    for (TPotNodeInfo* channel : channels)
      EXPECT_EQ(channel->GetPotID()->GetVirtualMixer(), dynamic_cast<Mpd_ns::IVirtualMixer*>(mixer->GetObject()));
  }
}

TEST(CtrlPotSourceTree, AnOwnerOfNoDeviceListsTheDevicesAndNothingWithoutAPotID) {
  PotTreeScope s;
  s.Furnish(s.first, false);
  Mpd_ns::TPotControl loose(nullptr);
  Mpd_ns::TPotControl control(PotTreeScope::BO(s.first));
  auto tree = s.Tree();
  // The owner of no device: the project's context and one node per device.
  Mpd_ns::IMPObject* projectObject = s.app.Project()->AsMPO();
  // The owner is the project itself, which belongs to no device. The pot ID is borrowed from the
  // control on the first device, so that only the owner differs from an ordinary set-up.
  Mpd_ns::TPotControl detached(projectObject->AsBO());
  tree->Setup(&detached, TPotLinkSource{}, PotIDOf(&control));
  EXPECT_TRUE(tree->RootShowsDevices());
  std::vector<TPotNodeInfo*> devices = Nodes(*tree, {kPotNodeDevice});
  ASSERT_EQ(devices.size(), 2u);
  // Device nodes come in the order in which the scope added the devices.
  EXPECT_EQ(devices[0]->GetObject(), PotTreeScope::BO(s.first));
  std::uint32_t count = 0;
  Bo_ns::TObjectsList* below = tree->GetChildList(devices[0], &count);
  ASSERT_NE(below, nullptr);
  // "System" is first below a device, so neither "(None)" nor the global group leads the list as
  // it does in a tree for a single device.
  EXPECT_EQ(NodeOf(below->GetItem(0))->GetName(), L"System");

  // Without a current pot ID no pot is shown, not even "(None)".
  tree->Setup(&control, TPotLinkSource{}, nullptr);
  // The groups remain as rows, hidden ones marked, even though the pots below them are all out of
  // sight.
  EXPECT_TRUE(Rows(*tree, true).size() > 0);
  for (TPotNodeInfo* pot : Nodes(*tree, {0, 3, 5, 6, 16, 17}))
    EXPECT_FALSE(tree->IsElementVisible(pot)) << Platform::ToUtf8(pot->GetName());

  // Without an owner the tree is empty.
  auto empty = s.Tree();
  empty->Setup(nullptr, TPotLinkSource{}, nullptr);
  EXPECT_EQ(empty->GetElementCount(nullptr, false, false), 0u);
  (void)loose;
}

TEST(CtrlPotSourceTree, TheRightHandSystemPotsOnlyForOutputFunctionConditionsAndSources) {
  PotTreeScope s;
  s.Furnish(s.first, false);
  Mpd_ns::TOFCondition condition(PotTreeScope::BO(s.first));
  Mpd_ns::TSOFSource source(PotTreeScope::BO(s.first));
  Mpd_ns::TPotControl control(PotTreeScope::BO(s.first));
  struct Case {
    Mpd_ns::IMPObject* owner;
    std::vector<std::uint32_t> kinds;
  } cases[] = {{&condition, {16, 17, 18, 19}}, {&source, {16, 17, 18, 19}}, {&control, {16, 17}}};
  for (const Case& c : cases) {
    auto tree = s.Tree();
    // All three owners get the pot ID of the same control, so a difference in the system pots can
    // come only from the kind of owner.
    tree->Setup(c.owner, TPotLinkSource{}, PotIDOf(&control));
    std::vector<TPotNodeInfo*> system = Nodes(*tree, {kPotNodeSystem});
    ASSERT_EQ(system.size(), 1u);
    std::vector<std::uint32_t> kinds;
    std::uint32_t count = 0;
    Bo_ns::TObjectsList* pots = tree->GetChildList(system[0], &count);
    ASSERT_NE(pots, nullptr);
    // Takes the child list as it is, without asking for visibility, so the comparison covers the
    // exact kinds and their order: 16 to 19 for the condition and the source, 16 and 17 for the
    // control.
    for (auto it = pots->Begin(); it != pots->End(); ++it) kinds.push_back(NodeOf(*it)->GetKind());
    EXPECT_EQ(kinds, c.kinds) << Platform::ToUtf8(c.owner->AsEO()->GetName());
  }
}

TEST(CtrlPotSourceTree, NoneAssignsTheEmptyPotIDToTheAskingControllerAndGroupsNothing) {
#if QRB_MPLOGIC_CONTROL_TYPES
  // Has to run before the action parameters are made and given "DropProperty" further down;
  // without these types the test is skipped, and GTEST_SKIP leaves the test body at once.
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  PotTreeScope s;
  s.Furnish(s.first, false);
  Mpd_ns::TPotControl control(PotTreeScope::BO(s.first));
  RecordingPotTarget target;
  target.Initialize();
  TQRBEditCtrlDragObject* parameters = target.CreateActionParams(58, nullptr, false, false);
  ASSERT_NE(parameters, nullptr);
  ASSERT_TRUE(parameters->SetParam(L"DropProperty", std::wstring(L"PotID")));
  auto tree = s.Tree();
  TPotLinkSource link;
  // The parameters are the tree's only link back to the asker: from them it learns both the
  // controller to drop on and the property to drop into.
  link.parameters = parameters;
  tree->Setup(&control, link, PotIDOf(&control));
  EXPECT_EQ(tree->GetSendingController(), &target);
  EXPECT_EQ(tree->GetDropProperty(), L"PotID");

  // A group selected: Assign is off and does nothing.
  std::vector<TPotNodeInfo*> groups = Nodes(*tree, {kPotNodeSoftPots});
  ASSERT_EQ(groups.size(), 1u);
  tree->Select(groups[0], false);
  EXPECT_FALSE(tree->IsActionEnabled(100));
  // Calls the method directly, past the disabled action, to show that it refuses a group by
  // itself; the target is not even asked.
  tree->AssignPot(nullptr);
  EXPECT_EQ(target.offers, 0);

  tree->ClearSelection(false);
  ASSERT_TRUE(tree->SelectByIndex(0));
  ASSERT_EQ(tree->GetFirstSelected()->GetName(), L"(None)");
  EXPECT_TRUE(tree->IsActionEnabled(100));
  TQRBECAction* assign = tree->GetActionList()->Find(100);
  ASSERT_NE(assign, nullptr);
  EXPECT_EQ(assign->Name, L"ECA_POTID_ASSIGN");
  EXPECT_EQ(assign->Caption, L"Assign");
  // Goes through the action as a click would. One offer and one drop show that the target is asked
  // once and then served once.
  assign->OnExecute(assign);
  EXPECT_EQ(target.offers, 1);
  EXPECT_EQ(target.drops, 1);
  EXPECT_EQ(target.dropProperty, L"PotID");
  EXPECT_TRUE(target.assignDirect);
  EXPECT_TRUE(target.hadPot);
  EXPECT_EQ(target.potValue, 0u) << "the empty pot ID";

  // A double click on a row assigns too; on empty space it does not.
  tree->DoDropProperty(-1, 0);
  EXPECT_EQ(target.drops, 1);
  tree->DoDropProperty(0, 0);
  // The count goes from 1 to 2, with "(None)" still the selected row 0.
  EXPECT_EQ(target.drops, 2);
  // Unties the parameters from target, which is a local object, while both still exist.
  parameters->SetController(nullptr);
}

TEST(CtrlPotSourceTree, AutoFollowSelectsTheEditedPotAndOffKeepsTheSelection) {
  PotTreeScope s;
  s.Furnish(s.first, false);
  Mpd_ns::TPotControl control(PotTreeScope::BO(s.first));
  auto tree = s.Tree();
  tree->Setup(&control, TPotLinkSource{}, PotIDOf(&control));
  std::vector<TPotNodeInfo*> channels = Nodes(*tree, {3});
  ASSERT_EQ(channels.size(), 2u);
  const std::uint32_t firstValue = channels[0]->GetPotID()->GetValue();
  const std::uint32_t secondValue = channels[1]->GetPotID()->GetValue();
  // With equal values the later checks could not tell a followed selection from a kept one.
  ASSERT_NE(firstValue, secondValue);
  Mpd_ns::TPotID current(firstValue);
  current.SetProject(s.app.Project());
  Mpd_ns::TPotID other(secondValue);
  other.SetProject(s.app.Project());

  EXPECT_TRUE(tree->GetAutoFollow()) << "on at the start";
  // Same owner as before, only the pot ID is new, so the selection can come only from following
  // it.
  tree->Setup(&control, TPotLinkSource{}, &current);
  auto* selected = dynamic_cast<TPotNodeInfo*>(tree->GetFirstSelected());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->GetPotID()->GetValue(), firstValue);

  TQRBECAction* follow = tree->GetActionList()->Find(101);
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->Name, L"ECA_SWITCH_AUTOFOLLOW");
  EXPECT_EQ(follow->Caption, L"Auto Follow");
  // The wanted state is put into Checked before the action runs, and GetAutoFollow has to agree
  // with it afterwards.
  follow->Checked = false;
  follow->OnExecute(follow);
  EXPECT_FALSE(tree->GetAutoFollow());
  tree->Setup(&control, TPotLinkSource{}, &other);
  selected = dynamic_cast<TPotNodeInfo*>(tree->GetFirstSelected());
  ASSERT_NE(selected, nullptr) << "the selection stays";
  EXPECT_EQ(selected->GetPotID()->GetValue(), firstValue);

  follow->Checked = true;
  follow->OnExecute(follow);
  // The pot ID is the same as in the previous set-up, so it is the switch, not a new pot, that
  // moves the selection from firstValue to secondValue.
  tree->Setup(&control, TPotLinkSource{}, &other);
  selected = dynamic_cast<TPotNodeInfo*>(tree->GetFirstSelected());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->GetPotID()->GetValue(), secondValue);
}

TEST(CtrlPotSourceTree, ARefilledTreeSelectsTheSamePotAgain) {
  PotTreeScope s;
  s.Furnish(s.first, false);
  Mpd_ns::TPotControl control(PotTreeScope::BO(s.first));
  auto tree = s.Tree();
  tree->Setup(&control, TPotLinkSource{}, PotIDOf(&control));
  std::vector<TPotNodeInfo*> channels = Nodes(*tree, {3});
  ASSERT_EQ(channels.size(), 2u);
  // Remembered as a number because the refill may replace the nodes; channels is not used after
  // UpdateObjectsList. The second channel is taken so that falling back to the first would show.
  const std::uint32_t value = channels[1]->GetPotID()->GetValue();
  tree->Select(channels[1], true);
  tree->UpdateObjectsList();
  auto* selected = dynamic_cast<TPotNodeInfo*>(tree->GetFirstSelected());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->GetPotID()->GetValue(), value);
  EXPECT_EQ(tree->GetSelectedCount(), 1u);
  EXPECT_TRUE(tree->IsActionEnabled(100));
  // A group node stays selected alike.
  std::vector<TPotNodeInfo*> groups = Nodes(*tree, {kPotNodeSoftPots});
  ASSERT_EQ(groups.size(), 1u);
  tree->ClearSelection(false);
  tree->Select(groups[0], true);
  tree->UpdateObjectsList();
  selected = dynamic_cast<TPotNodeInfo*>(tree->GetFirstSelected());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->GetKind(), kPotNodeSoftPots);
}

TEST(CtrlPotSourceTree, TheApplicationsBroadcastHibernatesAndWakesTheTree) {
  PotTreeScope s;
  Mpd_ns::TPotControl control(PotTreeScope::BO(s.first));
  auto tree = s.Tree();
  tree->Setup(&control, TPotLinkSource{}, PotIDOf(&control));
  ASSERT_EQ(tree->GetEditMode(), cmEdit);
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  ASSERT_NE(app, nullptr);
  // The message goes to the application's window, not to the tree, so it arrives only if the tree
  // listens there. Here 2 puts it to sleep and 6 wakes it; the mode is read straight after each
  // send.
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgPotSourceHibernation, 2, 0);
  EXPECT_TRUE(IsSleepingMode(tree->GetEditMode())) << int(tree->GetEditMode());
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgPotSourceHibernation, 6, 0);
  EXPECT_EQ(tree->GetEditMode(), cmEdit);
  // Gone, the tree no longer receives it.
  tree.reset();
  // Nothing is left to compare; the step passes if the send returns normally with the tree
  // destroyed.
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgPotSourceHibernation, 2, 0);
}

TEST(CtrlPotSourceTree, TheFactoryMakesTheTreeByKind) {
  PotTreeScope s;
  // The kind must already be registered at this point, since the factory is then asked for it by
  // number alone.
  EXPECT_TRUE(IsControllerClassRegistered(kCtrlTypePotSourceTree));
  TMPCtrlFactory factory;
  auto* made = dynamic_cast<TCtrlPotSourceTree*>(factory.CreateControllerByKind(nullptr, kCtrlTypePotSourceTree, nullptr));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetControllerTypeID(), kCtrlTypePotSourceTree);
  // Made without an owner, so the test deletes it itself.
  delete made;
}

}  // namespace
