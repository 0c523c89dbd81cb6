// The hardware parts tree over the built-in sample database, from the outside: rebuilds list
// each part once, a switched-off controller stores its root and compatible list without
// rebuilding, list entries compare by part and mode only, and a unit dragged onto the tree
// runs its drop action.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "support/SampleDatabaseScope.h"

using namespace Qrbobjedit;
using Mp_ctrls::TCtrlHWPartData;

namespace {

constexpr std::uint32_t kRvHWFader4 = 2101;
constexpr std::uint32_t kRvHWStrip8 = 2301;
constexpr std::uint32_t kRvHWCentralT = 2201;
constexpr std::uint32_t kRvHWCentralTA = 2203;
constexpr std::uint32_t kRvHWDesk12 = 2401;

TCtrlHWPartData* RvHWFind(TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list, std::uint32_t partID) {
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    auto* element = dynamic_cast<TCtrlHWPartData*>(list->GetItem(i).TryGetEditObject());
    if (!element) continue;
    if (element->partDef && element->partID == partID) return element;
    if (TCtrlHWPartData* below = RvHWFind(tree, tree.GetChildList(element, nullptr), partID)) return below;
  }
  return nullptr;
}

// Expands every row, as a user opening every category does.
void RvHWExpandAll(TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list) {
  for (std::uint32_t i = 0; list && i < list->Count(); ++i)
    RvHWExpandAll(tree, tree.GetChildList(list->GetItem(i).TryGetEditObject(), nullptr));
}

std::vector<std::uint32_t> RvHWListedTypes(TCtrlHWPartsTree& tree) {
  std::vector<std::uint32_t> ids;
  for (const auto& entry : tree.GetListedParts()) ids.push_back(entry.PartTypeID);
  std::sort(ids.begin(), ids.end());
  return ids;
}

Bo_ns::IQRBClass* RvHWCreatePartData(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TCtrlHWPartData(parent);
}

struct ReviewHWPartsTreeFixture : ::testing::Test {
  void SetUp() override {
    Mp_ctrls::RegisterMpCtrlsClasses();
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    if (broker && !broker->IsRegistered(&Mp_ctrls::CLSID_TCtrlHWPartData))
      broker->Register(&Mp_ctrls::CLSID_TCtrlHWPartData, &RvHWCreatePartData, "Mp_ctrls::TCtrlHWPartData");
    link = std::make_unique<THWInfoDBLinkBO>(nullptr, sample.db.Get());
  }
  std::unique_ptr<TCtrlHWPartsTree> MakeTree(const std::wstring& root = L"UnitTreeRoot") {
    TCtrlHWPartsTreeInit init(nullptr, root);
    auto tree = std::make_unique<TCtrlHWPartsTree>(nullptr, &init);
    tree->Initialize();
    tree->SetEditMode(cmEdit);
    tree->SetContext(link.get(), true, nullptr);
    return tree;
  }
  Unitslink_ns::TPartIDModeID Entry(std::uint32_t type, std::int64_t mode = -1) {
    Hwinfo_ns::IHWPartInfo* part = sample.db->GetPartInfo(type);
    EXPECT_NE(part, nullptr) << type;
    const std::uint32_t bits = mode >= 0 ? static_cast<std::uint32_t>(mode) : part ? part->GetDefaultModeBits() : 0;
    return Unitslink_ns::TPartIDModeID{type, bits, part};
  }
  QrbTest::SampleDatabaseScope sample;
  std::unique_ptr<THWInfoDBLinkBO> link;
};

using ReviewHWPartsTreeRebuild = ReviewHWPartsTreeFixture;
using ReviewHWPartsTreeFilterEntries = ReviewHWPartsTreeFixture;
using ReviewHWPartsTreeOffMode = ReviewHWPartsTreeFixture;
using ReviewHWPartsTreeUnitDrop = ReviewHWPartsTreeFixture;

// With every category opened, each filter switch and root change rebuilds the lists: the listed
// parts are then exactly those of the new tree, each once, never the old tree's as well.
TEST_F(ReviewHWPartsTreeRebuild, EveryRebuildListsEachPartOfTheNewTreeOnce) {
  auto tree = MakeTree();
  const std::vector<std::uint32_t> all{kRvHWFader4, kRvHWCentralT, kRvHWCentralTA, kRvHWStrip8, kRvHWDesk12};
  RvHWExpandAll(*tree, tree->GetRootList());
  EXPECT_EQ(RvHWListedTypes(*tree), all);
  // Asking for the same child lists again lists nothing twice.
  RvHWExpandAll(*tree, tree->GetRootList());
  EXPECT_EQ(RvHWListedTypes(*tree), all);

  for (bool showAll : {true, false, true}) {
    tree->SetShowAll(showAll);
    EXPECT_EQ(tree->GetShowCompatibleOnly(), !showAll);
    RvHWExpandAll(*tree, tree->GetRootList());
    EXPECT_EQ(RvHWListedTypes(*tree), all) << "show all " << showAll;
  }
  // An unchanged filter rebuilds nothing: the rows stay the same objects.
  TCtrlHWPartData* fader = RvHWFind(*tree, tree->GetRootList(), kRvHWFader4);
  ASSERT_NE(fader, nullptr);
  tree->SetShowAll(true);
  EXPECT_EQ(RvHWFind(*tree, tree->GetRootList(), kRvHWFader4), fader);
  // A changed filter rebuilds the rows; the fader is listed again.
  tree->SetShowAll(false);
  TCtrlHWPartData* rebuilt = RvHWFind(*tree, tree->GetRootList(), kRvHWFader4);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->partID, kRvHWFader4);

  EXPECT_TRUE(tree->SetTreeRoot(L"ORX_CENTRAL_MODULES"));
  RvHWExpandAll(*tree, tree->GetRootList());
  EXPECT_EQ(RvHWListedTypes(*tree), (std::vector<std::uint32_t>{kRvHWCentralT, kRvHWCentralTA}));
  EXPECT_EQ(RvHWFind(*tree, tree->GetRootList(), kRvHWFader4), nullptr);
  EXPECT_TRUE(tree->SetTreeRoot(L"UnitTreeRoot"));
  RvHWExpandAll(*tree, tree->GetRootList());
  EXPECT_EQ(RvHWListedTypes(*tree), all);
  for (const auto& entry : tree->GetListedParts()) {
    ASSERT_NE(entry.Part, nullptr);
    EXPECT_EQ(entry.Part->GetTypeID(), entry.PartTypeID);
    EXPECT_EQ(entry.ModeID, entry.Part->GetDefaultModeBits()) << entry.PartTypeID;
  }
}

// Entries are equal when part and mode are equal; the part definition is not compared. The
// compatible list is taken over in order and replaces the previous one.
TEST_F(ReviewHWPartsTreeFilterEntries, PartAndModeDecideAndThePartDefinitionIsIgnored) {
  auto tree = MakeTree();
  ASSERT_TRUE(tree->GetShowCompatibleOnly());
  TCtrlHWPartData* fader = RvHWFind(*tree, tree->GetRootList(), kRvHWFader4);
  TCtrlHWPartData* strip = RvHWFind(*tree, tree->GetRootList(), kRvHWStrip8);
  TCtrlHWPartData* desk = RvHWFind(*tree, tree->GetRootList(), kRvHWDesk12);
  ASSERT_TRUE(fader && strip && desk);
  const Unitslink_ns::TPartIDModeID faderEntry = Entry(kRvHWFader4);
  Unitslink_ns::TPartIDModeID bare{kRvHWFader4, faderEntry.ModeID, nullptr};
  Unitslink_ns::TPartIDModeID otherDef{kRvHWFader4, faderEntry.ModeID, sample.db->GetPartInfo(kRvHWStrip8)};
  Unitslink_ns::TPartIDModeID otherMode{kRvHWFader4, faderEntry.ModeID + 1, faderEntry.Part};
  Unitslink_ns::TPartIDModeID otherPart{kRvHWStrip8, faderEntry.ModeID, faderEntry.Part};
  const struct {
    const char* name;
    Unitslink_ns::TPartIDModeIDList list;
    std::uint32_t count;
  } rows[] = {
      {"no definition", {bare}, 1},
      {"another definition", {otherDef}, 1},
      {"another mode", {otherMode}, 0},
      {"another part, same mode", {otherPart}, 0},
      {"the same part twice, one without definition", {faderEntry, bare}, 2},
      {"mode neighbours", {otherMode, bare, otherPart}, 1},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TCtrlHWPartsTree::CountCompatible(row.list, faderEntry), row.count) << row.name;
    tree->SetCompatibleParts(row.list);
    ASSERT_EQ(tree->GetCompatibleParts().size(), row.list.size()) << row.name;
    for (std::size_t i = 0; i < row.list.size(); ++i) {
      EXPECT_EQ(tree->GetCompatibleParts()[i].PartTypeID, row.list[i].PartTypeID) << row.name;
      EXPECT_EQ(tree->GetCompatibleParts()[i].ModeID, row.list[i].ModeID) << row.name;
    }
    EXPECT_EQ(tree->IsElementVisible(fader), row.count == 1) << row.name;
    EXPECT_FALSE(tree->IsElementVisible(desk)) << row.name;
  }
  // "another part, same mode" names the strip only when the strip has that mode.
  tree->SetCompatibleParts({otherPart});
  EXPECT_EQ(tree->IsElementVisible(strip), strip->partValue == faderEntry.ModeID);
}

// Switched off, the controller stores a new root and a new compatible list but rebuilds
// nothing; back in edit mode a rebuild lists the stored root.
TEST_F(ReviewHWPartsTreeOffMode, RootAndCompatibleListAreStoredWithoutARebuild) {
  auto tree = MakeTree();
  TCtrlHWPartData* fader = RvHWFind(*tree, tree->GetRootList(), kRvHWFader4);
  ASSERT_NE(fader, nullptr);
  const std::size_t listed = tree->GetListedParts().size();
  tree->SetEditMode(cmOff);
  ASSERT_EQ(tree->GetEditMode(), cmOff);
  EXPECT_TRUE(tree->SetTreeRoot(L"ORX_CENTRAL_MODULES"));
  EXPECT_EQ(tree->GetTreeRoot(), L"ORX_CENTRAL_MODULES");
  EXPECT_FALSE(tree->SetTreeRoot(L"ORX_CENTRAL_MODULES"));
  EXPECT_EQ(tree->GetListedParts().size(), listed) << "no rebuild while off";
  tree->SetCompatibleParts({Entry(kRvHWCentralT)});
  ASSERT_EQ(tree->GetCompatibleParts().size(), 1u);
  EXPECT_EQ(tree->GetCompatibleParts()[0].PartTypeID, kRvHWCentralT);

  // Switched on again; the link object has no home in a container to be found by, so the
  // hosting frame hands it over again, as it does on its context event.
  tree->SetEditMode(cmEdit);
  tree->SetContext(link.get(), true, nullptr);
  ASSERT_EQ(tree->GetDataBase(), sample.db.Get());
  EXPECT_EQ(tree->GetTreeRoot(), L"ORX_CENTRAL_MODULES");
  tree->UpdateObjectsList();
  EXPECT_EQ(tree->GetTreeRoot(), L"ORX_CENTRAL_MODULES");
  EXPECT_EQ(tree->GetEditMode(), cmEdit);
  EXPECT_EQ(tree->GetElementCount(nullptr, true, false), 2u) << "top-level rows of the stored root";
  RvHWExpandAll(*tree, tree->GetRootList());
  EXPECT_EQ(RvHWListedTypes(*tree), (std::vector<std::uint32_t>{kRvHWCentralT, kRvHWCentralTA}));
  TCtrlHWPartData* central = RvHWFind(*tree, tree->GetRootList(), kRvHWCentralT);
  TCtrlHWPartData* centralA = RvHWFind(*tree, tree->GetRootList(), kRvHWCentralTA);
  ASSERT_TRUE(central && centralA);
  EXPECT_TRUE(tree->IsElementVisible(central));
  EXPECT_FALSE(tree->IsElementVisible(centralA));
}

// A rebuild that lists nothing, because the context carries no database, leaves no listed
// parts behind: the listed parts are those of the rows the tree shows.
TEST_F(ReviewHWPartsTreeRebuild, ARebuildWithoutADatabaseLeavesNoListedParts) {
  auto tree = MakeTree();
  ASSERT_EQ(tree->GetListedParts().size(), 5u);
  THWInfoDBLinkBO empty(nullptr, nullptr);
  tree->SetContext(&empty, true, nullptr);
  ASSERT_EQ(tree->GetDataBase(), nullptr);
  tree->UpdateObjectsList();
  EXPECT_EQ(tree->GetElementCount(nullptr, true, false), 0u);
  EXPECT_TRUE(tree->GetListedParts().empty()) << tree->GetListedParts().size() << " stale entries";
  // The database back: each part once again.
  tree->SetContext(link.get(), true, nullptr);
  tree->UpdateObjectsList();
  RvHWExpandAll(*tree, tree->GetRootList());
  EXPECT_EQ(tree->GetListedParts().size(), 5u);
}

// A unit of the painter dragged onto the tree: over it the action becomes 103 with the unit as
// destination; dropped with that one source, 103 is executed. A unit ident with unit number 0
// or of another type changes nothing.
TEST_F(ReviewHWPartsTreeUnitDrop, ASingleUnitDroppedOnTheTreeRunsTheDropAction) {
  auto tree = MakeTree();
  std::vector<std::uint32_t> executed;
  tree->OnNotifyActionState = [&](TQRBEditControllerBase*, TQRBEditControllerBase*, std::uint32_t id,
                                  std::uint32_t state, TQRBEditCtrlDragObject*) {
    if (state == 1 && id != 0) executed.push_back(id);
  };
  Mpd_ns::TBUnitItemIdent unit(7, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0);
  Unitslink_ns::TQRBUnitDragCtrlObj drag(nullptr, nullptr);
  drag.SetFlags(edo_OwnedSrcObjects, false);
  drag.AddSrcObject(&unit, false, nullptr);
  drag.ActionID = 77;
  EXPECT_FALSE(tree->CanAcceptDrag(&drag));
  EXPECT_EQ(drag.ActionID, kHWPartsActionDropOnTree);
  EXPECT_EQ(drag.GetDstIdent().unit, 7);
  EXPECT_TRUE(executed.empty()) << "accepting runs nothing";
  tree->DropOwnObjects(&drag);
  EXPECT_EQ(executed, (std::vector<std::uint32_t>{kHWPartsActionDropOnTree}));

  // Unit number 0 names no unit.
  executed.clear();
  Mpd_ns::TBUnitItemIdent none(0, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0);
  Unitslink_ns::TQRBUnitDragCtrlObj noUnit(nullptr, nullptr);
  noUnit.SetFlags(edo_OwnedSrcObjects, false);
  noUnit.AddSrcObject(&none, false, nullptr);
  noUnit.ActionID = 77;
  EXPECT_FALSE(tree->CanAcceptDrag(&noUnit));
  EXPECT_EQ(noUnit.ActionID, 77u);
  // The tree's own drag object offered with an action other than 54 is left alone.
  Unitslink_ns::TQRBUnitDragCtrlObj plain(nullptr, nullptr);
  plain.ActionID = kHWPartsActionDrag;
  EXPECT_FALSE(tree->CanAcceptDrag(&plain)) << "not the tree's own drag object";
  EXPECT_EQ(plain.ActionID, kHWPartsActionDrag);
  EXPECT_TRUE(executed.empty());
}

}  // namespace
