// The key-function tree and the item-ID provider tree, seen from outside, on a running
// application with the sample Fader-4: every level the key-function tree lists is its
// catalogue node's children in order, every function's visibility follows the key, the key's
// function is selected after a rebuild wherever it lies below the root, the catalogue's and
// the key controller's messages move the tree's mode and master, and "Select" hands item-ID
// providers to the key controller which sets the function on every selected key. The provider
// tree: every provider row in its schema's width, under its own definition, once; the
// register's events reach the tree only while it follows a register.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlItemIDProviderTree.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlKeyFunctionTree.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/DeviceUser.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBUtil/IQRBApp.h"
#include "support/KeyPositionsRemote.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;
using Keyfunctions_ns::TKFStructInfo;

namespace {

constexpr std::uint16_t kRKFPFL = 0x0600;

// The key controller of the sample Fader-4's keys with the key-function tree following it.
struct RKFScope {
  RKFScope() {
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
  ~RKFScope() {
    tree.reset();
    keys.SetContextMaster(nullptr);
  }
  void Show(const std::vector<std::uint16_t>& indices) {
    remote.SetContext(fader ? fader->AsBO() : nullptr, true, nullptr);
    remote.List(indices);
    keys.UpdateContext(&remote);
  }
  Mpd_ns::IKey* KeyAt(std::uint32_t index) {
    Bo_ns::IQRBEditObject* element = keys.GetElementAt(nullptr, index);
    return element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
  }
  static std::uint16_t FunctionOf(const TKFStructInfo* node) {
    return Keyfunctions_ns::GetInfo(static_cast<std::uint32_t>(node->Index), true)->FunctionID;
  }
  std::uint16_t SelectedFunction() {
    auto* node = dynamic_cast<TKFStructInfo*>(tree->GetFirstSelected());
    if (!node || node->Kind != Keyfunctions_ns::KF_KIND_FUNCTION) return 0xFFFF;
    return FunctionOf(node);
  }
  // Every listed node, all levels, depth first.
  void Collect(Bo_ns::TObjectsList* list, std::vector<TKFStructInfo*>& out) {
    for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
      auto* node = dynamic_cast<TKFStructInfo*>(list->GetItem(i).TryGetEditObject());
      if (!node) continue;
      out.push_back(node);
      Collect(tree->GetChildList(node, nullptr), out);
    }
  }
  void Rebuild() { tree->SetContext(tree->GetContext(), true, &keys); }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TIOUnit* fader = nullptr;
  QrbTest::TKeyPositionsRemote remote{21};
  TEditControllerKeys keys{nullptr, nullptr};
  std::unique_ptr<TCtrlKeyFunctionTree> tree;
  int starts = 0;
};

// Each level's rows are the catalogue node's children in its order (recursively, the root not
// shown), the root is the catalogue's first root for the context's types, and each function is
// visible exactly when (Flags bit 0 clear or the key holds it) and the key allows it; for each
// of the fader's first four keys.
TEST(ReviewKeyFunctionTreeFill, EveryLevelIsItsNodesChildrenAndEveryFunctionFollowsTheKey) {
  RKFScope s;
  ASSERT_NE(s.fader, nullptr);
  for (std::uint16_t position = 0; position < 4; ++position) {
    s.Show({position});
    Mpd_ns::IKey* key = s.tree->GetKey();
    ASSERT_NE(key, nullptr) << position;
    ASSERT_EQ(key, s.KeyAt(0)) << position;
    const TKFContextTypes& types = s.tree->GetContextTypes();
    std::int32_t root = -1;
    ASSERT_TRUE(Keyfunctions_ns::FindTopLevelNode(types.CarrierType, types.KeyType, root)) << position;
    EXPECT_EQ(s.tree->GetRootIndex(), root) << position;

    // The levels against the catalogue's children.
    std::vector<std::pair<Bo_ns::TObjectsList*, std::int32_t>> pending{{s.tree->GetRootList(), root}};
    std::size_t functions = 0;
    while (!pending.empty()) {
      auto [list, parentIndex] = pending.back();
      pending.pop_back();
      const TKFStructInfo* parent = Keyfunctions_ns::GetNode(parentIndex);
      ASSERT_NE(list, nullptr) << position << " node " << parentIndex;
      ASSERT_EQ(list->Count(), parent->Children.size()) << position << " node " << parentIndex;
      for (std::uint32_t i = 0; i < list->Count(); ++i) {
        auto* node = dynamic_cast<TKFStructInfo*>(list->GetItem(i).TryGetEditObject());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->OwnIndex, parent->Children[i]) << position << " node " << parentIndex << " row " << i;
        EXPECT_EQ(s.tree->GetElementText(node, -1), node->GetName());
        if (node->Kind == Keyfunctions_ns::KF_KIND_GROUP) {
          EXPECT_TRUE(s.tree->IsElementVisible(node));
          Bo_ns::TObjectsList* children = s.tree->GetChildList(node, nullptr);
          if (!node->Children.empty()) {
            pending.emplace_back(children, node->OwnIndex);
          }
          continue;
        }
        ++functions;
        const Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(static_cast<std::uint32_t>(node->Index), true);
        const bool expected =
            ((info->Flags & 1u) == 0 || key->GetFunctionID() == info->FunctionID) && key->IsFunctionAllowed(info->FunctionID);
        EXPECT_EQ(s.tree->IsElementVisible(node), expected)
            << "key " << position << " function 0x" << std::hex << info->FunctionID;
      }
    }
    EXPECT_GT(functions, 0u) << position;
  }
}

// The key's present function is selected after a rebuild for every function the tree shows,
// also one that lies in a group below the root.
TEST(ReviewKeyFunctionTreeAutoSelect, EveryShownFunctionTheKeyHoldsIsSelectedAfterARebuild) {
  RKFScope s;
  ASSERT_NE(s.fader, nullptr);
  s.Show({0});
  Mpd_ns::IKey* key = s.tree->GetKey();
  ASSERT_NE(key, nullptr);
  std::vector<TKFStructInfo*> nodes;
  s.Collect(s.tree->GetRootList(), nodes);
  std::map<std::uint16_t, bool> nested;  // function -> whether it lies in a group
  for (TKFStructInfo* node : nodes) {
    if (node->Kind != Keyfunctions_ns::KF_KIND_FUNCTION || !s.tree->IsElementVisible(node)) continue;
    const bool inGroup = node->Parent != s.tree->GetRootIndex();
    nested.emplace(RKFScope::FunctionOf(node), inGroup);
  }
  ASSERT_GE(nested.size(), 2u);
  for (const auto& [function, inGroup] : nested) {
    if (!key->SetFunction(function)) continue;  // the key refuses it: nothing to select
    s.Rebuild();
    EXPECT_EQ(s.SelectedFunction(), function) << "function 0x" << std::hex << function << (inGroup ? " in a group" : "");
    // A reload rebuilds from the catalogue read again, with the same selection.
    ASSERT_TRUE(s.tree->ExecuteAction(kKFTreeActionReload, nullptr));
    EXPECT_EQ(s.SelectedFunction(), function) << "after reload, function 0x" << std::hex << function;
  }
}

// The catalogue's events through the application: 1 and 4 hibernate, 2, 3 and 5 wake, 6 does
// nothing, 7 switches off; the key controller's start and stop, sent directly, make and drop
// the master and fire the start event.
TEST(ReviewKeyFunctionTreeMessages, CatalogueCodesAndEditStartStopMoveModeAndMaster) {
  RKFScope s;
  ASSERT_NE(s.fader, nullptr);
  s.Show({0});
  ASSERT_EQ(s.tree->GetEditMode(), cmEdit);
  const auto catalogue = [&](Platform::WParam code) {
    Qrbapp::SendWindowMessage(s.app.App().GetHandle(), kMsgKeyFunctionCatalogue, code, 0);
  };
  struct Row {
    Platform::WParam code;
    std::uint8_t mode;
  };
  const Row rows[] = {
      {Keyfunctions_ns::KF_CHANGE_LOADING, cmSleep},  {Keyfunctions_ns::KF_CHANGE_LOADED, cmEdit},
      {Keyfunctions_ns::KF_CHANGE_CLEARING, cmSleep}, {Keyfunctions_ns::KF_CHANGE_ATTACHED, cmSleep},
      {3, cmEdit},                                    {Keyfunctions_ns::KF_CHANGE_ATTACHED, cmEdit},
      {Keyfunctions_ns::KF_CHANGE_CLEARING, cmSleep}, {Keyfunctions_ns::KF_CHANGE_CLEARED, cmEdit},
  };
  for (const Row& row : rows) {
    catalogue(row.code);
    EXPECT_EQ(static_cast<int>(s.tree->GetEditMode()), static_cast<int>(row.mode)) << "code " << row.code;
  }
  EXPECT_EQ(s.SelectedFunction(), s.tree->GetKey() ? s.tree->GetKey()->GetFunctionID() : 0xFFFF);

  const auto keyEdit = [&](Platform::WParam code, TQRBEditControllerBase* sender) {
    Qrbapp::SendWindowMessage(s.app.App().GetHandle(), QRB_WM_MP5APP_KEY_EC_EDIT_EVENT, code,
                              reinterpret_cast<Platform::LParam>(sender));
  };
  keyEdit(eke_KeyEdit_Stop, &s.keys);
  EXPECT_EQ(s.tree->GetContextMaster(), nullptr);
  const int before = s.starts;
  keyEdit(eke_KeyEdit_Start, &s.keys);
  EXPECT_EQ(s.tree->GetContextMaster(), &s.keys);
  EXPECT_EQ(s.tree->GetEditMode(), cmEdit);
  EXPECT_EQ(s.starts, before + 1);
  EXPECT_NE(s.tree->GetKey(), nullptr) << "the context taken from the master";
  // A code that is neither start nor stop changes nothing.
  keyEdit(7, &s.keys);
  EXPECT_EQ(s.tree->GetContextMaster(), &s.keys);
  // Start then stop from the same controller leaves no master.
  keyEdit(eke_KeyEdit_Stop, &s.keys);
  EXPECT_EQ(s.tree->GetContextMaster(), nullptr);

  catalogue(Keyfunctions_ns::KF_CHANGE_DETACHED);
  EXPECT_EQ(s.tree->GetEditMode(), cmOff);
}

// "Select" with three keys selected sets the function on all three as one undo step, which undo
// takes back to each key's own function; a selection mixing a group with a function sets
// nothing; the dragged catalogue nodes become item-ID providers.
TEST(ReviewKeyFunctionTreeSelect, ThreeSelectedKeysTakeTheFunctionInOneStepAndUndoRestoresEach) {
  RKFScope s;
  ASSERT_NE(s.fader, nullptr);
  s.Show({0, 1, 2});
  std::vector<Mpd_ns::IKey*> chosen;
  std::vector<std::uint16_t> own;
  for (std::uint32_t i = 0; i < 3; ++i) {
    Mpd_ns::IKey* key = s.KeyAt(i);
    ASSERT_NE(key, nullptr) << i;
    chosen.push_back(key);
  }
  // Different functions to start from, where the keys accept them.
  chosen[1]->SetFunction(0x0200);
  for (Mpd_ns::IKey* key : chosen) own.push_back(key->GetFunctionID());
  ASSERT_NE(own[0], kRKFPFL);
  s.Rebuild();
  std::vector<TKFStructInfo*> nodes;
  s.Collect(s.tree->GetRootList(), nodes);
  TKFStructInfo* pfl = nullptr;
  TKFStructInfo* group = nullptr;
  for (TKFStructInfo* node : nodes) {
    if (!pfl && node->Kind == Keyfunctions_ns::KF_KIND_FUNCTION && RKFScope::FunctionOf(node) == kRKFPFL) pfl = node;
    if (!group && node->Kind == Keyfunctions_ns::KF_KIND_GROUP) group = node;
  }
  ASSERT_TRUE(pfl && group);
  Bo_ns::TUndoManager* undo = s.app.Undo();
  ASSERT_NE(undo, nullptr);
  const std::size_t steps = undo->GetStepCount();

  // A group together with the function: nothing is set.
  s.tree->ClearSelection(true);
  ASSERT_TRUE(s.tree->Select(pfl, true));
  ASSERT_TRUE(s.tree->Select(group, true));
  s.tree->ExecuteAction(kKFTreeActionSelect, nullptr);
  EXPECT_EQ(undo->GetStepCount(), steps);
  for (std::size_t i = 0; i < chosen.size(); ++i) EXPECT_EQ(chosen[i]->GetFunctionID(), own[i]) << i;

  // The drag object's catalogue nodes are handed over as item-ID providers; other entries stay.
  {
    TQRBEditCtrlDragObject drag(nullptr, s.tree.get());
    drag.AddSrcObject(pfl, false, nullptr);
    drag.AddSrcObject(chosen[0]->AsMPO()->AsEO(), false, nullptr);
    s.tree->InitDragObject(&drag);
    ASSERT_EQ(drag.SrcObjects().Count(), 2u);
    const Bo_ns::TListObject& first = drag.SrcObjects().GetItem(0);
    EXPECT_TRUE(first.IsAddedAs(typeid(Bo_ns::IItemIDProvider))) << first.GetAddedType().name();
    auto* provider = first.GetObject<Bo_ns::IItemIDProvider>();
    ASSERT_NE(provider, nullptr);
    EXPECT_FALSE(first.IsOwned());
    EXPECT_EQ(drag.SrcObjects().GetItem(1).TryGetEditObject(), chosen[0]->AsMPO()->AsEO());
  }

  s.tree->ClearSelection(true);
  ASSERT_TRUE(s.tree->Select(pfl, true));
  ASSERT_TRUE(s.tree->IsActionEnabled(kKFTreeActionSelect));
  s.tree->ExecuteAction(kKFTreeActionSelect, nullptr);
  for (std::size_t i = 0; i < chosen.size(); ++i) EXPECT_EQ(chosen[i]->GetFunctionID(), kRKFPFL) << i;
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  undo->Undo();
  for (std::size_t i = 0; i < chosen.size(); ++i) EXPECT_EQ(chosen[i]->GetFunctionID(), own[i]) << i;
}

// ---- the provider tree

std::string RIDPNarrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

struct RIDPScope {
  RIDPScope() {
    Qrb_ctrls::RegisterControlTypes();
    app.App().SetMessageDispatchable(Qrbobjedit::kMsgItemRegisterEvent, true);
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(app.Project()->GetGlobalData()->GetAdministration());
    Bo_ns::IBOBaseVector* users = admin ? admin->GetDeviceUsers() : nullptr;
    for (int i = 0; users && i < 2; ++i) {
      auto* user = dynamic_cast<Mpd_ns::TDeviceUser*>(users->InsertNew(-1));
      if (user) user->SetPropertyText(L"Password", L"pw-" + std::to_wstring(i));
    }
    tree.OnGetItemRegister = [this](Bo_ns::IBlockObject* context, Bo_ns::IItemRegister*& reg) {
      ++asked;
      if (context == ProjectBO()) reg = app.Project()->AsIR();
    };
    tree.Initialize();
    tree.SetEditMode(cmEdit);
  }
  Bo_ns::IBlockObject* ProjectBO() { return app.Project()->AsMPO()->AsBO(); }
  void Event(std::uint32_t code) {
    const std::uint32_t values[3] = {0, 0, code};
    Qrbapp::SendWindowMessage(app.App().GetHandle(), Qrbobjedit::kMsgItemRegisterEvent,
                              reinterpret_cast<Platform::WParam>(values), 0);
  }
  static Bo_ns::IItemIDProvider* ProviderOf(Bo_ns::IQRBEditObject* element) {
    auto* row = dynamic_cast<Qrb_ctrls::TEcListObject*>(element);
    if (!row) return nullptr;
    if (auto* asClass = row->GetEntry().GetObject<Bo_ns::IQRBClass>())
      if (auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(asClass)) return provider;
    return row->GetEntry().GetObject<Bo_ns::IItemIDProvider>();
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Qrbobjedit::TCtrlItemIDProviderTree tree{nullptr, nullptr};
  int asked = 0;
};

// Every provider row, over all definitions: "0x" and 2n hex digits of its ID, n its schema's
// converter size; listed under the definition of its own ID type, and no provider twice; the
// elements' values are their levels; options 4 and 5 set.
TEST(ReviewItemIDProviderTree, EveryProviderRowHasItsSchemasWidthUnderItsOwnIDTypeOnce) {
  RIDPScope s;
  s.tree.SetContext(s.ProjectBO(), true, nullptr);
  ASSERT_NE(s.tree.GetRegister(), nullptr);
  EXPECT_TRUE(s.tree.GetOptions().Contains(4));
  EXPECT_TRUE(s.tree.GetOptions().Contains(5));
  Bo_ns::TObjectsList* root = s.tree.GetRootList();
  ASSERT_NE(root, nullptr);
  ASSERT_GT(root->Count(), 1u);
  // The definitions listed, for the messages.
  std::string definitions;
  for (std::uint32_t d = 0; d < root->Count(); ++d)
    definitions += " " + RIDPNarrow(s.tree.GetElementText(root->GetItem(d).TryGetEditObject(), 0));
  std::set<const void*> seen;
  std::size_t providers = 0;
  std::size_t masked = 0;
  for (std::uint32_t d = 0; d < root->Count(); ++d) {
    auto* definition = dynamic_cast<Qrb_ctrls::TEcListObject*>(root->GetItem(d).TryGetEditObject());
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetEntry().GetValue(), 0);
    auto* def = definition->GetEntry().GetObject<Bo_ns::IQRBItemIDDef>();
    ASSERT_TRUE(def && def->GetSchema());
    Bo_ns::TObjectIDSchema* schema = def->GetSchema();
    const std::uint32_t bytes = schema->converter ? schema->converter->GetStorageSize(nullptr, nullptr) : 0;
    Bo_ns::TObjectsList* list = s.tree.GetChildList(definition, nullptr);
    ASSERT_NE(list, nullptr) << d;
    for (std::uint32_t p = 0; p < list->Count(); ++p) {
      Bo_ns::IQRBEditObject* row = list->GetItem(p).TryGetEditObject();
      auto* asList = dynamic_cast<Qrb_ctrls::TEcListObject*>(row);
      ASSERT_NE(asList, nullptr);
      EXPECT_EQ(asList->GetEntry().GetValue(), 1);
      Bo_ns::IItemIDProvider* provider = RIDPScope::ProviderOf(row);
      ASSERT_NE(provider, nullptr) << d << "/" << p;
      ++providers;
      // Providers are filed by ID type: another schema of the same type lists here too.
      EXPECT_EQ(provider->GetSchema()->key, schema->key)
          << "listed under the definition of " << RIDPNarrow(schema->name) << " (key " << schema->key
          << "), its own schema " << RIDPNarrow(provider->GetSchema()->name) << " (key "
          << provider->GetSchema()->key << "): " << RIDPNarrow(s.tree.GetElementText(row, 0))
          << "; definitions:" << definitions;
      EXPECT_TRUE(seen.insert(provider->AsObject()).second) << "a provider listed twice";
      EXPECT_EQ(s.tree.GetElementText(row, 0), provider->GetIDText(nullptr));
      const std::wstring number = s.tree.GetElementText(row, 1);
      ASSERT_EQ(number.size(), 2 + 2 * bytes) << std::string(number.begin(), number.end());
      EXPECT_EQ(number.substr(0, 2), L"0x");
      EXPECT_EQ(std::stoull(number.substr(2), nullptr, 16), provider->GetID());
      EXPECT_EQ(s.tree.GetElementText(row, 2), L"");
      // The owner's properties at level 2, a password never in the clear.
      Bo_ns::TObjectsList* properties = s.tree.GetChildList(row, nullptr);
      for (std::uint32_t q = 0; properties && q < properties->Count(); ++q) {
        Bo_ns::IQRBEditObject* property = properties->GetItem(q).TryGetEditObject();
        auto* entry = dynamic_cast<Qrb_ctrls::TEcListObject*>(property);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetEntry().GetValue(), 2);
        const std::wstring value = s.tree.GetElementText(property, 1);
        EXPECT_NE(value.rfind(L"pw-", 0), 0u) << "a password shown in the clear";
        if (s.tree.GetElementText(property, 0) == L"PASSWORD") {
          EXPECT_EQ(value, L"********");
          ++masked;
        }
      }
    }
  }
  EXPECT_GT(providers, 2u);
  EXPECT_GE(masked, 2u) << "both users' passwords";
}

// Asleep through the register's event, two context changes ask nothing; woken, the next change
// asks again; after a context without register the tree no longer receives the events.
TEST(ReviewItemIDProviderTree, TheRegisterIsAskedOnlyAwakeAndItsEventsReachOnlyAFollowingTree) {
  RIDPScope s;
  Bo_ns::IBlockObject* other = s.device->AsMPO()->AsBO();
  s.tree.SetContext(s.ProjectBO(), true, nullptr);
  ASSERT_EQ(s.asked, 1);
  ASSERT_TRUE(s.tree.FollowsRegisterEvents());
  s.Event(3);
  ASSERT_EQ(s.tree.GetEditMode(), cmSleep);
  s.tree.SetContext(other, true, nullptr);
  s.tree.SetContext(s.ProjectBO(), true, nullptr);
  EXPECT_EQ(s.asked, 1) << "asked while asleep through the register's event";
  s.Event(4);
  EXPECT_EQ(s.tree.GetEditMode(), cmEdit);
  EXPECT_GT(s.tree.GetElementCount(nullptr, true, false), 0u);
  s.tree.SetContext(other, true, nullptr);
  EXPECT_EQ(s.asked, 2);
  EXPECT_EQ(s.tree.GetRegister(), nullptr);
  EXPECT_FALSE(s.tree.FollowsRegisterEvents());
  EXPECT_EQ(s.tree.GetElementCount(nullptr, true, false), 0u);
  // Not following: the register's sleep event does not reach it.
  s.Event(3);
  EXPECT_EQ(s.tree.GetEditMode(), cmEdit);
  // Following again: a rebuild event lists the definitions anew.
  s.tree.SetContext(s.ProjectBO(), true, nullptr);
  EXPECT_EQ(s.asked, 3);
  EXPECT_TRUE(s.tree.FollowsRegisterEvents());
  const std::uint32_t rows = s.tree.GetElementCount(nullptr, true, false);
  s.Event(2);
  EXPECT_EQ(s.tree.GetElementCount(nullptr, true, false), rows);
  EXPECT_EQ(s.tree.GetEditMode(), cmEdit);
}

}  // namespace
