// The key-function tree behind the real key controller of a sample Fader-4 on a running
// application: the key edit start makes the key controller its master and lists the catalogue
// below the fader root with the key's function selected, "Select" sets the chosen function on
// the selected keys in one undo step, the filter follows the key and the carrier, the tree mode
// follows the carrier, a reload rebuilds, the catalogue's events put it to sleep and wake it.
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlKeyFunctionTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBUtil/IQRBApp.h"
#include "support/RunningApp.h"
#include "support/KeyPositionsRemote.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;
using Keyfunctions_ns::TKFStructInfo;

namespace {

constexpr std::uint16_t kKFTPFL = 0x0600;
constexpr std::uint16_t kKFTTalkback = 0x0200;

// A carrier of the test's logic kind and panel type, holding no keys.
class KFTCarrier : public Mpd_ns::TMPObject, public Mpd_ns::IKeyCarrier {
 public:
  KFTCarrier(std::uint8_t kind, std::uint32_t panelType) : TMPObject(nullptr, 5, 0, 0), kind_(kind), panel_(panelType) {}
  Mpd_ns::IMPObject* AsMPO() override { return this; }
  std::uint8_t GetLogicKind() override { return kind_; }
  std::uint32_t GetPanelType() override { return panel_; }

 private:
  std::uint8_t kind_;
  std::uint32_t panel_;
};

struct KFTScope {
  KFTScope() {
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    if (fader) fader->SetMixer(0);
    remote.SetEditMode(cmEdit);
    keys.Initialize();
    keys.SetEditMode(cmEdit);
    keys.SetUndoManager(app.Undo());
    keys.SetContextMaster(&remote);
    tree = std::make_unique<TCtrlKeyFunctionTree>(nullptr, nullptr);
    tree->Initialize();
    tree->OnKeyEditStart = [this](TCtrlKeyFunctionTree*) { ++starts; };
  }
  ~KFTScope() {
    tree.reset();
    keys.SetContextMaster(nullptr);
  }
  // The key controller shows the fader's keys at the positions; the first is the tree's key.
  void Show(const std::vector<std::uint16_t>& indices) {
    remote.SetContext(fader ? fader->AsBO() : nullptr, true, nullptr);
    remote.List(indices);
    keys.UpdateContext(&remote);
  }
  Mpd_ns::IKey* KeyAt(std::uint32_t index) {
    Bo_ns::IQRBEditObject* element = keys.GetElementAt(nullptr, index);
    return element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
  }
  // Every row as "<indent><text>" with "-" for a hidden one.
  std::wstring Dump() { return DumpList(tree->GetRootList(), 0); }
  std::wstring DumpList(Bo_ns::TObjectsList* list, int depth) {
    std::wstring text;
    for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
      Bo_ns::IQRBEditObject* element = list->GetItem(i).TryGetEditObject();
      text += std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + (debugDump || tree->IsElementVisible(element) ? L"" : L"-") +
              tree->GetElementText(element, -1) + L"\n";
      text += DumpList(tree->GetChildList(element, nullptr), depth + 1);
    }
    return text;
  }
  // The first listed node of the function.
  TKFStructInfo* NodeOf(std::uint16_t function) {
    const std::uint32_t count = tree->GetElementCount(nullptr, true, false);
    for (std::uint32_t i = 0; i < count; ++i) {
      auto* node = dynamic_cast<TKFStructInfo*>(tree->GetElementAt(nullptr, i));
      if (node && node->Kind == Keyfunctions_ns::KF_KIND_FUNCTION &&
          Keyfunctions_ns::GetInfo(static_cast<std::uint32_t>(node->Index), true)->FunctionID == function)
        return node;
    }
    return nullptr;
  }
  std::uint16_t SelectedFunction() {
    auto* node = dynamic_cast<TKFStructInfo*>(tree->GetFirstSelected());
    if (!node || node->Kind != Keyfunctions_ns::KF_KIND_FUNCTION) return 0xFFFF;
    return Keyfunctions_ns::GetInfo(static_cast<std::uint32_t>(node->Index), true)->FunctionID;
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TIOUnit* fader = nullptr;
  QrbTest::TKeyPositionsRemote remote{21};
  TEditControllerKeys keys{nullptr, nullptr};
  std::unique_ptr<TCtrlKeyFunctionTree> tree;
  int starts = 0;
  bool debugDump = false;
};

// Start makes the key controller the master and puts the tree in edit mode; the fader root's
// groups and functions are listed in catalogue order with the key's function selected; a stop
// from another controller keeps the master, the master's own stop drops it.
TEST(CtrlKeyFunctionTree, AKeyEditStartListsTheFaderRootAndAStopLeavesNoMaster) {
  KFTScope s;
  ASSERT_NE(s.fader, nullptr);
  EXPECT_EQ(s.tree->GetControllerTypeID(), kCtrlTypeKeyFunctionTree);
  EXPECT_EQ(s.tree->GetEditMode(), cmOff);
  s.Show({0, 1});
  EXPECT_EQ(s.tree->GetContextMaster(), &s.keys);
  EXPECT_EQ(s.tree->GetEditMode(), cmEdit);
  EXPECT_GE(s.starts, 1);
  Mpd_ns::IKey* key = s.KeyAt(0);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(s.tree->GetKey(), key);
  EXPECT_EQ(s.tree->GetKeyCarrier(), key->GetCarrier());
  ASSERT_GE(s.tree->GetRootIndex(), 0);
  EXPECT_EQ(Keyfunctions_ns::GetNode(s.tree->GetRootIndex())->GetName(), L"Fader module functions");
  EXPECT_EQ(s.Dump(),
            L"No function\nUser defined\nPFL\nTalkback\nEncoder function set\nAutomix select\n"
            L"Talkback\n  Talkback\n");
  EXPECT_EQ(s.SelectedFunction(), key->GetFunctionID());

  // A stop from a controller that is not the master changes nothing.
  QrbTest::TKeyPositionsRemote other{21};
  Qrbapp::SendWindowMessage(s.app.App().GetHandle(), QRB_WM_MP5APP_KEY_EC_EDIT_EVENT, eke_KeyEdit_Stop,
                            reinterpret_cast<Platform::LParam>(static_cast<TQRBEditControllerBase*>(&other)));
  EXPECT_EQ(s.tree->GetContextMaster(), &s.keys);
  // The key controller without a carrier stops.
  s.remote.SetContext(nullptr, true, nullptr);
  s.keys.UpdateContext(&s.remote);
  EXPECT_EQ(s.tree->GetContextMaster(), nullptr);
}

// "Select" sets the chosen function on every key selected in the key controller as one step of
// the project's undo manager, which undo takes back; a group chosen sets nothing.
TEST(CtrlKeyFunctionTree, SelectSetsTheChosenFunctionOnTheSelectedKeysInOneUndoStep) {
  KFTScope s;
  s.Show({0, 1});
  Mpd_ns::IKey* first = s.KeyAt(0);
  Mpd_ns::IKey* second = s.KeyAt(1);
  ASSERT_TRUE(first && second);
  ASSERT_NE(first->GetFunctionID(), kKFTPFL);
  Bo_ns::TUndoManager* undo = s.app.Undo();
  ASSERT_NE(undo, nullptr);
  const std::size_t steps = undo->GetStepCount();
  EXPECT_TRUE(s.tree->IsActionEnabled(kKFTreeActionSelect));
  // A group is no function: nothing is set.
  const std::uint32_t count = s.tree->GetElementCount(nullptr, true, false);
  Bo_ns::IQRBEditObject* group = nullptr;
  for (std::uint32_t i = 0; i < count && !group; ++i) {
    auto* node = dynamic_cast<TKFStructInfo*>(s.tree->GetElementAt(nullptr, i));
    if (node && node->Kind == Keyfunctions_ns::KF_KIND_GROUP) group = node;
  }
  ASSERT_NE(group, nullptr);
  s.tree->ClearSelection(true);
  ASSERT_TRUE(s.tree->Select(group, true));
  s.tree->ExecuteAction(kKFTreeActionSelect, nullptr);
  EXPECT_EQ(undo->GetStepCount(), steps);

  TKFStructInfo* pfl = s.NodeOf(kKFTPFL);
  ASSERT_NE(pfl, nullptr);
  s.tree->ClearSelection(true);
  ASSERT_TRUE(s.tree->Select(pfl, true));
  s.tree->ExecuteAction(kKFTreeActionSelect, nullptr);
  EXPECT_EQ(first->GetFunctionID(), kKFTPFL);
  EXPECT_EQ(second->GetFunctionID(), kKFTPFL);
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  undo->Undo();
  Mpd_ns::IKeyCarrier* carrier = s.fader->GetKeyCarrier();
  ASSERT_NE(carrier, nullptr);
  for (std::uint32_t i = 0; i < carrier->GetKeyCount(); ++i) {
    if (Mpd_ns::IKey* key = carrier->GetKeyByIndex(i)) {
      EXPECT_NE(key->GetFunctionID(), kKFTPFL) << i;
    }
  }
}

// The filter: a function offered only on its holder (bit 0 of "Flags") shows for the key that
// holds it, not for another key and never without a key; without a key a carrier of key type 0
// shows only groups.
TEST(CtrlKeyFunctionTree, AHolderOnlyFunctionShowsForItsHolderAndKeyTypeZeroShowsOnlyGroups) {
  KFTScope s;
  s.Show({0, 1});
  Mpd_ns::IKey* holder = s.KeyAt(0);
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(holder->SetFunction(kKFTTalkback));
  Keyfunctions_ns::TKFInfo* talkback = Keyfunctions_ns::GetInfo(kKFTTalkback, false);
  ASSERT_EQ(talkback->FunctionID, kKFTTalkback);
  const std::uint32_t flags = talkback->Flags;
  talkback->Flags |= 1u;
  struct TRestore {
    Keyfunctions_ns::TKFInfo* info;
    std::uint32_t flags;
    ~TRestore() { info->Flags = flags; }
  } restore{talkback, flags};
  TKFStructInfo* node = s.NodeOf(kKFTTalkback);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(s.tree->IsElementVisible(node));
  // The other key: the master's selection moves to it alone.
  s.Show({1});
  ASSERT_NE(s.tree->GetKey(), holder);
  EXPECT_EQ(s.tree->GetKey(), s.KeyAt(0)) << "the key the key controller lists now";
  node = s.NodeOf(kKFTTalkback);
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(s.tree->IsElementVisible(node));
  EXPECT_TRUE(s.tree->IsElementVisible(s.NodeOf(kKFTPFL)));

  // Without a key: the carrier decides; a carrier of key type 0 shows groups only.
  s.tree->SetContextMaster(nullptr);
  struct Row {
    const char* name;
    std::uint8_t kind;
    std::uint32_t panel;
    bool functions;
  };
  for (const Row& row : {Row{"fader carrier", 2, QrbTest::kSampleFader4, true}, Row{"key type 0", 2, 0, false}}) {
    KFTCarrier carrier(row.kind, row.panel);
    s.tree->SetContext(carrier.AsBO(), true, nullptr);
    EXPECT_EQ(s.tree->GetKey(), nullptr) << row.name;
    EXPECT_EQ(s.tree->GetKeyCarrier(), &carrier) << row.name;
    EXPECT_EQ(s.tree->GetContextTypes().KeyType, row.panel) << row.name;
    bool anyFunction = false;
    for (std::int32_t i = 0; Keyfunctions_ns::GetNode(i) != Keyfunctions_ns::GetNode(-1); ++i) {
      TKFStructInfo* each = Keyfunctions_ns::GetNode(i);
      if (each->Kind == Keyfunctions_ns::KF_KIND_GROUP) {
        EXPECT_TRUE(s.tree->IsElementVisible(each)) << row.name;
      }
      if (each->Kind == Keyfunctions_ns::KF_KIND_FUNCTION && s.tree->IsElementVisible(each)) {
        anyFunction = true;
        // Never the holder-only function without a key.
        EXPECT_NE(Keyfunctions_ns::GetInfo(static_cast<std::uint32_t>(each->Index), true), talkback) << row.name;
      }
    }
    EXPECT_EQ(anyFunction, row.functions) << row.name;
    s.tree->SetContext(nullptr, true, nullptr);
  }
}

// The tree mode: a channel-list carrier (2) clears it, another carrier takes it as its type; the
// mode is kept across contexts until then.
TEST(CtrlKeyFunctionTree, TheTreeModeOverridesTheCarrierTypeUntilAChannelListCarrierClearsIt) {
  KFTScope s;
  struct Row {
    const char* name;
    std::int32_t mode;
    std::int32_t carrierType;
    std::int32_t typeAfter;
    std::int32_t modeAfter;
  };
  const Row rows[] = {
      {"no mode", 0, 1, 1, 0},
      {"central list mode on a central carrier", 1, 1, 1, 1},
      {"channel list mode on a central carrier", 2, 1, 2, 2},
      {"a channel list carrier clears the mode", 1, 2, 2, 0},
      {"a carrier leaving the type to its key", 2, 3, 2, 2},
  };
  for (const Row& row : rows) {
    s.tree->SetTreeMode(row.mode);
    TKFContextTypes types;
    types.CarrierType = row.carrierType;
    s.tree->ApplyTreeMode(types);
    EXPECT_EQ(types.CarrierType, row.typeAfter) << row.name;
    EXPECT_EQ(s.tree->GetTreeMode(), row.modeAfter) << row.name;
  }
  EXPECT_FALSE(s.tree->SetTreeMode(s.tree->GetTreeMode()));
  // The Fader-4's carrier binds its keys to the strip: a channel list, which clears the mode.
  s.tree->SetTreeMode(1);
  s.Show({0});
  EXPECT_EQ(s.tree->GetContextTypes().CarrierType, 2);
  EXPECT_EQ(s.tree->GetCarrierType(), 2);
}

// Action 110 reads the catalogue again and lists it anew, the key's function selected; the
// catalogue's events put the tree to sleep (4), wake it (5) and switch it off (7); a unit
// controller's mode or type change (109, 113) puts it to sleep until the action is done.
TEST(CtrlKeyFunctionTree, AReloadRebuildsAndTheCatalogueAndUnitActionsPutItToSleep) {
  KFTScope s;
  s.Show({0});
  Mpd_ns::IKey* key = s.KeyAt(0);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->SetFunction(kKFTPFL));
  // Rebuilt for the key, the tree selects its new function.
  s.tree->SetContext(s.tree->GetContext(), true, &s.keys);
  const std::wstring before = s.Dump();
  EXPECT_EQ(s.SelectedFunction(), kKFTPFL);
  EXPECT_TRUE(s.tree->ExecuteAction(kKFTreeActionReload, nullptr));
  EXPECT_EQ(s.tree->GetEditMode(), cmEdit);
  EXPECT_EQ(s.Dump(), before);
  EXPECT_EQ(s.SelectedFunction(), kKFTPFL);

  const auto send = [&](Platform::WParam code) {
    Qrbapp::SendWindowMessage(s.app.App().GetHandle(), kMsgKeyFunctionCatalogue, code, 0);
  };
  send(Keyfunctions_ns::KF_CHANGE_CLEARING);
  EXPECT_EQ(s.tree->GetEditMode(), cmSleep);
  EXPECT_EQ(s.tree->GetElementCount(nullptr, true, false), 0u);
  send(Keyfunctions_ns::KF_CHANGE_CLEARED);
  EXPECT_EQ(s.tree->GetEditMode(), cmEdit);
  EXPECT_EQ(s.Dump(), before);

  struct Row {
    std::uint32_t type, action, state;
    bool asleep, triggers;
  };
  const Row rows[] = {
      {kCtrlTypeIOUnitTree, 109, eatActionEnter, false, true},  {kCtrlTypeConsoleUnit, 113, eatActionEnter, false, true},
      {kCtrlTypeIOUnitTree, 109, eatActionDone, true, true},    {kCtrlTypeIOUnitTree, 109, eatActionDone, false, false},
      {kCtrlTypeIOUnitTree, 109, eatActionEnter, true, false},  {kCtrlTypeIOUnitTree, 110, eatActionEnter, false, false},
      {kCtrlTypeMPBOBase, 109, eatActionEnter, false, false},
  };
  for (const Row& row : rows) {
    struct TTyped : QrbTest::TKeyPositionsRemote {
      TTyped() : TKeyPositionsRemote(21) {}
      std::uint32_t type = 0;
      std::uint32_t GetControllerTypeID() override { return type; }
    } unit;
    unit.type = row.type;
    if (row.asleep) s.tree->Hibernate();
    EXPECT_EQ(s.tree->HibernatesOnActionState(row.action, row.state, &unit), row.triggers)
        << row.type << " " << row.action << " " << row.state;
    if (row.asleep) s.tree->WakeUp(nullptr);
  }
  send(Keyfunctions_ns::KF_CHANGE_DETACHED);
  EXPECT_EQ(s.tree->GetEditMode(), cmOff);
}

// Without a context the tree shows the two placeholder lines; an unknown element reads as such.
TEST(CtrlKeyFunctionTree, WithoutAContextThePlaceholderLinesShow) {
  KFTScope s;
  s.tree->SetEditMode(cmEdit);
  s.tree->UpdateObjectsList();
  EXPECT_EQ(s.Dump(), L"No keyfunctions available here.\nSelect key or module.\n");
  KFTCarrier other(1, 1);
  EXPECT_EQ(s.tree->GetElementText(other.AsEO(), 0), L"Invalid KeyFunction InfoObject");
  EXPECT_FALSE(s.tree->IsActionEnabled(kKFTreeActionSelect));
  EXPECT_TRUE(s.tree->IsActionEnabled(kKFTreeActionReload));
}

}  // namespace
