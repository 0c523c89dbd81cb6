// The hardware parts tree over the built-in sample database: its levels from the relation
// keywords, the compatible-only filter, row heights, thumbnails one per tick, the actions and
// the drag actions it hands to the linked controllers.
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "Platform/Format.h"
#include "QRBData/QrbClassBroker.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/SampleDatabaseScope.h"

using namespace Qrbobjedit;
using Mp_ctrls::TCtrlHWPartData;

namespace {

constexpr std::uint32_t kHWPTDesk12 = 2401;
constexpr std::uint32_t kHWPTFader4 = 2101;
constexpr std::uint32_t kHWPTStrip8 = 2301;
constexpr std::uint32_t kHWPTCentralT = 2201;
constexpr std::uint32_t kHWPTCentralTA = 2203;

// Every row as "<indent><text>", children below their parent, in list order.
std::wstring HWPTDump(TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list, int depth) {
  std::wstring text;
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    Bo_ns::IQRBEditObject* element = list->GetItem(i).TryGetEditObject();
    text += std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + tree.GetElementText(element, -1) + L"\n";
    text += HWPTDump(tree, tree.GetChildList(element, nullptr), depth + 1);
  }
  return text;
}

// The listed element of the part (the first), null when none.
TCtrlHWPartData* HWPTFind(TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list, std::uint32_t partID) {
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    auto* element = dynamic_cast<TCtrlHWPartData*>(list->GetItem(i).TryGetEditObject());
    if (!element) continue;
    if (element->partDef && element->partID == partID) return element;
    if (TCtrlHWPartData* below = HWPTFind(tree, tree.GetChildList(element, nullptr), partID)) return below;
  }
  return nullptr;
}

std::vector<Bo_ns::IQRBEditObject*> HWPTCategories(TCtrlHWPartsTree& tree) {
  std::vector<Bo_ns::IQRBEditObject*> categories;
  Bo_ns::TObjectsList* root = tree.GetRootList();
  for (std::uint32_t i = 0; root && i < root->Count(); ++i) {
    auto* element = dynamic_cast<TCtrlHWPartData*>(root->GetItem(i).TryGetEditObject());
    if (element && !element->partDef) categories.push_back(element);
  }
  return categories;
}

// A painter that renders every part but one, counting what it renders.
struct HWPTCountingThumbnails final : IHWPartThumbnails {
  void SetDataBase(Hwinfo_ns::IHWInfoDB* database) override { db = database; }
  bool SetPartView(Hwinfo_ns::IHWPartInfo* part) override {
    shown.push_back(part ? part->GetTypeID() : 0);
    return part && part->GetTypeID() != refused;
  }
  std::int32_t RenderThumbnail() override { return count++; }
  std::int32_t GetImageCount() override { return count; }
  IElementImages* GetImages() override { return nullptr; }
  Hwinfo_ns::IHWInfoDB* db = nullptr;
  std::vector<std::uint32_t> shown;
  std::uint32_t refused = 0;
  std::int32_t count = 0;
};

// A canvas that records what is drawn.
struct HWPTCanvas final : IElementCanvas, IElementCanvasText {
  std::uint32_t GetPenColor() override { return 0; }
  void SetPenColor(std::uint32_t) override {}
  std::uint32_t GetBrushColor() override { return 0; }
  void SetBrushColor(std::uint32_t) override {}
  std::uint32_t GetFontColor() override { return font; }
  void SetFontColor(std::uint32_t color) override { font = color; }
  void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  std::int32_t TextHeight(const std::wstring&) override { return -14; }
  void TextOut(std::int32_t x, std::int32_t y, const std::wstring& text) override {
    lines.push_back(Platform::FormatW(L"%d,%d %s", x, y, text.c_str()));
  }
  void SetFontItalic(bool on) override { italic = on; }
  void TextRect(const TECRect& clip, std::int32_t x, std::int32_t y, const std::wstring& text) override {
    lines.push_back(Platform::FormatW(L"[%d,%d,%d,%d] %d,%d #%06X%s %s", clip.left, clip.top, clip.right,
                                      clip.bottom, x, y, font, italic ? L" italic" : L"", text.c_str()));
  }
  void DrawImage(IElementImages*, std::int32_t index, std::int32_t x, std::int32_t y, bool) override {
    lines.push_back(Platform::FormatW(L"image %d at %d,%d", index, x, y));
  }
  std::uint32_t font = 0x000001;
  bool italic = false;
  std::vector<std::wstring> lines;
};

struct HWPTStateImages final : IElementImages {
  std::int32_t GetImageCount() override { return 4; }
  std::int32_t GetImageWidth() override { return 16; }
  std::int32_t GetImageHeight() override { return 16; }
};

Bo_ns::IQRBClass* HWPTCreatePartData(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TCtrlHWPartData(parent);
}

struct CtrlHWPartsTreeTest : ::testing::Test {
  void SetUp() override {
    // The program's classes: the tree's elements are copied through the class broker, which
    // each scope makes anew while the start-up step registers once per process.
    Mp_ctrls::RegisterMpCtrlsClasses();
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    if (broker && !broker->IsRegistered(&Mp_ctrls::CLSID_TCtrlHWPartData))
      broker->Register(&Mp_ctrls::CLSID_TCtrlHWPartData, &HWPTCreatePartData, "Mp_ctrls::TCtrlHWPartData");
    link = std::make_unique<THWInfoDBLinkBO>(nullptr, sample.db.Get());
  }
  void TearDown() override { TCtrlHWPartsTree::SetThumbnailsFactory(nullptr); }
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

// The root keyword's terms in database order; a category's parts below it; a part that is a
// term of the root a leaf of the top level; every part listed once, also after a rebuild.
TEST_F(CtrlHWPartsTreeTest, TheLevelsAreTheRelationKeywordsInDatabaseOrder) {
  auto tree = MakeTree();
  EXPECT_EQ(tree->GetControllerTypeID(), kCtrlTypeHWPartsTree);
  EXPECT_EQ(tree->GetTreeRoot(), L"UnitTreeRoot");
  EXPECT_EQ(HWPTDump(*tree, tree->GetRootList(), 0),
            L"Fader modules\n"
            L"  ORX Fader-4\n"
            L"  ORX Strip-8\n"
            L"Central modules\n"
            L"  ORX Central-T\n"
            L"  ORX Central-TA\n"
            L"ORX Desk-12\n");
  auto types = [&] {
    std::vector<std::uint32_t> ids;
    for (const auto& entry : tree->GetListedParts()) {
      ids.push_back(entry.PartTypeID);
      EXPECT_EQ(entry.ModeID, entry.Part->GetDefaultModeBits());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  const std::vector<std::uint32_t> listed{kHWPTFader4, kHWPTCentralT, kHWPTCentralTA, kHWPTStrip8, kHWPTDesk12};
  EXPECT_EQ(types(), listed);
  // A part has no children, whatever relations its term has.
  TCtrlHWPartData* desk = HWPTFind(*tree, tree->GetRootList(), kHWPTDesk12);
  ASSERT_NE(desk, nullptr);
  std::uint32_t children = 99;
  tree->GetChildList(desk, &children);
  EXPECT_EQ(children, 0u);
  EXPECT_EQ(desk->name, L"PARTTYPE.ORX_DESK12");
  EXPECT_EQ(desk->partValue, desk->partDef->GetDefaultModeBits());
  // The same root rebuilds nothing; a rebuild lists each part once.
  EXPECT_FALSE(tree->SetTreeRoot(L"UnitTreeRoot"));
  tree->UpdateObjectsList();
  EXPECT_EQ(types(), listed);
  // A keyword without terms: an empty tree.
  EXPECT_TRUE(tree->SetTreeRoot(L"NO_SUCH_TREE_ROOT"));
  EXPECT_EQ(tree->GetElementCount(nullptr, true, false), 0u);
  EXPECT_TRUE(tree->GetListedParts().empty());
  EXPECT_TRUE(tree->SetTreeRoot(L"ORX_CENTRAL_MODULES"));
  EXPECT_EQ(HWPTDump(*tree, tree->GetRootList(), 0), L"ORX Central-T\nORX Central-TA\n");
  // Without a database nothing is listed.
  THWInfoDBLinkBO empty(nullptr, nullptr);
  tree->SetContext(&empty, true, nullptr);
  EXPECT_EQ(tree->GetDataBase(), nullptr);
  EXPECT_EQ(tree->GetElementCount(nullptr, true, false), 0u);
}

// Compatible-only: an empty list hides every row (and says so); otherwise categories stay and a
// part shows when exactly one entry has its part and mode.
TEST_F(CtrlHWPartsTreeTest, TheCompatibleOnlyFilter) {
  auto tree = MakeTree();
  ASSERT_TRUE(tree->GetShowCompatibleOnly());
  TCtrlHWPartData* fader = HWPTFind(*tree, tree->GetRootList(), kHWPTFader4);
  TCtrlHWPartData* strip = HWPTFind(*tree, tree->GetRootList(), kHWPTStrip8);
  TCtrlHWPartData* central = HWPTFind(*tree, tree->GetRootList(), kHWPTCentralT);
  ASSERT_TRUE(fader && strip && central);
  const auto categories = HWPTCategories(*tree);
  ASSERT_EQ(categories.size(), 2u);
  {
    QrbTest::ProtocolMask mask;
    QrbTest::LogCapture log;
    EXPECT_FALSE(tree->IsElementVisible(categories[0]));
    EXPECT_FALSE(tree->IsElementVisible(fader));
    EXPECT_TRUE(log.Contains(L"TCtrlHWPartsTree -> NO Compat parts."));
  }
  struct Row {
    const char* name;
    Unitslink_ns::TPartIDModeIDList list;
    bool fader, strip, central;
  };
  const std::uint32_t stripMode = strip->partValue;
  const std::vector<Row> rows = {
      {"one fader", {Entry(kHWPTFader4)}, true, false, false},
      {"fader and central", {Entry(kHWPTFader4), Entry(kHWPTCentralT)}, true, false, true},
      {"the fader twice", {Entry(kHWPTFader4), Entry(kHWPTFader4), Entry(kHWPTCentralT)}, false, false, true},
      {"the strip in another mode", {Entry(kHWPTStrip8, stripMode ^ 0x1)}, false, false, false},
      {"the strip in its mode", {Entry(kHWPTStrip8, stripMode)}, false, true, false},
  };
  for (const Row& row : rows) {
    tree->SetCompatibleParts(row.list);
    EXPECT_EQ(tree->IsElementVisible(fader), row.fader) << row.name;
    EXPECT_EQ(tree->IsElementVisible(strip), row.strip) << row.name;
    EXPECT_EQ(tree->IsElementVisible(central), row.central) << row.name;
    for (Bo_ns::IQRBEditObject* category : categories) EXPECT_TRUE(tree->IsElementVisible(category)) << row.name;
  }
  tree->SetShowAll(true);
  EXPECT_FALSE(tree->GetShowCompatibleOnly());
  tree->SetCompatibleParts({});
  fader = HWPTFind(*tree, tree->GetRootList(), kHWPTFader4);
  EXPECT_TRUE(tree->IsElementVisible(fader));
  EXPECT_EQ(Qrbobjedit::TCtrlHWPartsTree::CountCompatible({Entry(kHWPTFader4), Entry(kHWPTFader4)},
                                                          Entry(kHWPTFader4)),
            2u);
}

// Heights: a category 18; a part 36 with descriptions, 18 without; 120 once its thumbnail is
// queued or made. Thumbnails: one part per tick, the smallest first, none made twice; a part
// that cannot be shown leaves the queue and is queued again when asked.
TEST_F(CtrlHWPartsTreeTest, RowHeightsAndThumbnailsOnePerTick) {
  HWPTCountingThumbnails* painter = nullptr;
  TCtrlHWPartsTree::SetThumbnailsFactory([&] {
    auto made = std::make_unique<HWPTCountingThumbnails>();
    painter = made.get();
    return made;
  });
  auto tree = MakeTree();
  ASSERT_NE(painter, nullptr);
  painter->refused = kHWPTStrip8;
  EXPECT_EQ(painter->db, sample.db.Get());
  // The first tick finds nothing to do and stops the timer.
  ASSERT_TRUE(tree->GetThumbTimer()->IsEnabled());
  EXPECT_EQ(tree->GetThumbTimer()->GetInterval(), 100u);
  tree->OnThumbTimer();
  EXPECT_FALSE(tree->GetThumbTimer()->IsEnabled());

  TCtrlHWPartData* fader = HWPTFind(*tree, tree->GetRootList(), kHWPTFader4);
  TCtrlHWPartData* strip = HWPTFind(*tree, tree->GetRootList(), kHWPTStrip8);
  TCtrlHWPartData* central = HWPTFind(*tree, tree->GetRootList(), kHWPTCentralT);
  Bo_ns::IQRBEditObject* category = HWPTCategories(*tree).front();
  auto height = [&](Bo_ns::IQRBEditObject* element) {
    std::int32_t h = 17;
    tree->DoGetNodeHeight(element, nullptr, h);
    return h;
  };
  EXPECT_EQ(height(category), 18);
  EXPECT_EQ(height(fader), 36);
  tree->SetShowDescriptions(false);
  EXPECT_EQ(height(fader), 18);
  tree->SetShowDescriptions(true);

  // The tree asks for images: a category has none, a part queues its thumbnail.
  EXPECT_EQ(tree->GetImageIndex(category, -1), -1);
  EXPECT_EQ(tree->GetImageFlags(category, -1), 0u);
  EXPECT_EQ(tree->GetImageIndex(fader, 1), -1);
  EXPECT_TRUE(tree->GetPartsData().PendingParts.empty()) << "only the first column has images";
  for (TCtrlHWPartData* part : {central, strip, fader, fader}) {
    EXPECT_EQ(tree->GetImageIndex(part, -1), -1);
    EXPECT_EQ(tree->GetImageFlags(part, -1), 1u) << "asked again";
  }
  EXPECT_EQ(tree->GetPartsData().PendingParts, (std::set<std::uint32_t>{kHWPTFader4, kHWPTCentralT, kHWPTStrip8}));
  EXPECT_TRUE(tree->GetThumbTimer()->IsEnabled());
  EXPECT_EQ(height(fader), 120);
  EXPECT_EQ(height(category), 18);

  tree->OnThumbTimer();
  EXPECT_EQ(painter->shown, (std::vector<std::uint32_t>{kHWPTFader4}));
  EXPECT_EQ(tree->GetImageIndex(fader, -1), 0);
  EXPECT_EQ(tree->GetImageFlags(fader, -1), 0u);
  tree->OnThumbTimer();
  tree->OnThumbTimer();
  EXPECT_EQ(painter->shown, (std::vector<std::uint32_t>{kHWPTFader4, kHWPTCentralT, kHWPTStrip8}));
  EXPECT_EQ(painter->count, 2);
  EXPECT_EQ(tree->GetImageIndex(central, -1), 1);
  tree->OnThumbTimer();
  EXPECT_FALSE(tree->GetThumbTimer()->IsEnabled());
  // A refill and repaint render nothing again; the refused part is queued again when asked.
  tree->UpdateObjectsList();
  fader = HWPTFind(*tree, tree->GetRootList(), kHWPTFader4);
  strip = HWPTFind(*tree, tree->GetRootList(), kHWPTStrip8);
  EXPECT_EQ(tree->GetImageIndex(fader, -1), 0);
  EXPECT_TRUE(tree->GetPartsData().PendingParts.empty());
  EXPECT_EQ(height(strip), 36);
  EXPECT_EQ(tree->GetImageIndex(strip, -1), -1);
  EXPECT_EQ(tree->GetPartsData().PendingParts, (std::set<std::uint32_t>{kHWPTStrip8}));
  EXPECT_EQ(painter->count, 2);
  // Without a database a tick stops the timer and renders nothing.
  THWInfoDBLinkBO empty(nullptr, nullptr);
  tree->SetContext(&empty, true, nullptr);
  tree->OnThumbTimer();
  EXPECT_FALSE(tree->GetThumbTimer()->IsEnabled());
  EXPECT_EQ(painter->count, 2);
}

// Two lines: the name (white when selected), the description in italic grey below it, the
// item-status icon under both only for a status above 0 and not 0x7FFFFFFF with state images.
TEST_F(CtrlHWPartsTreeTest, TheTwoLineDrawing) {
  auto tree = MakeTree();
  TCtrlHWPartData* fader = HWPTFind(*tree, tree->GetRootList(), kHWPTFader4);
  ASSERT_NE(fader, nullptr);
  const std::wstring description = fader->partDef->GetModeDescription(nullptr);
  const TECRect cell{20, 100, 220, 136};
  auto draw = [&](Bo_ns::IQRBEditObject* element) {
    HWPTCanvas canvas;
    bool defaultDraw = true;
    tree->DoDrawElement(element, &canvas, -1, L"", cell, defaultDraw);
    if (!defaultDraw) canvas.lines.push_back(L"own");
    return canvas.lines;
  };
  EXPECT_EQ(draw(fader), (std::vector<std::wstring>{
                             L"[20,100,220,118] 20,100 #000001 ORX Fader-4",
                             L"[20,114,220,136] 20,114 #808080 italic " + description, L"own"}));
  tree->SetShowAll(true);
  ASSERT_TRUE(tree->Select(fader, true));
  EXPECT_EQ(draw(fader).front(), L"[20,100,220,118] 20,100 #FFFFFF ORX Fader-4");
  EXPECT_EQ(draw(fader)[1], L"[20,114,220,136] 20,114 #C0C0C0 italic " + description);
  HWPTStateImages states;
  tree->SetStateImages(&states);
  for (std::uint32_t status : {0u, 2u, 0x7FFFFFFFu}) {
    fader->itemStatus = status;
    const auto lines = draw(fader);
    const bool icon = status == 2;
    ASSERT_EQ(lines.size(), icon ? 4u : 3u) << status;
    if (icon) {
      EXPECT_EQ(lines[2], L"image 2 at 20,128");
    }
  }
  // A category, and any part without descriptions, is drawn by the tree.
  EXPECT_TRUE(draw(HWPTCategories(*tree).front()).empty());
  tree->SetShowDescriptions(false);
  EXPECT_TRUE(draw(fader).empty());
}

// Actions 100 to 102 act only with the menu item (action record) that started them, by its
// check mark; with a drag object as parameters they change nothing in the tree.
TEST_F(CtrlHWPartsTreeTest, TheFilterAndDescriptionActions) {
  auto tree = MakeTree();
  TQRBECActionList* actions = tree->GetActionList();
  ASSERT_NE(actions, nullptr);
  const struct {
    std::uint32_t id;
    const wchar_t* name;
    const wchar_t* caption;
  } table[] = {{100, L"ECA_GRP_FLTR_SHOWALL", L"Show all"},
               {101, L"ECA_GRP_FLTR_COMPAT", L"Show only connectable to context"},
               {102, L"ECA_INCLD_DESCR_ONOFF", L"Show descriptions"}};
  for (const auto& row : table) {
    TQRBECAction* action = actions->Find(row.id);
    ASSERT_NE(action, nullptr) << row.id;
    EXPECT_EQ(action->Name, row.name);
    EXPECT_EQ(action->Caption, row.caption);
    EXPECT_TRUE(tree->IsActionEnabled(row.id));
  }
  EXPECT_TRUE(actions->Find(101)->Checked);
  EXPECT_TRUE(actions->Find(102)->Checked);
  TQRBECAction* showAll = actions->Find(100);
  showAll->Checked = true;
  showAll->Execute();
  EXPECT_FALSE(tree->GetShowCompatibleOnly());
  TQRBECAction* compatible = actions->Find(101);
  compatible->Checked = true;
  compatible->Execute();
  EXPECT_TRUE(tree->GetShowCompatibleOnly());
  TQRBECAction* descriptions = actions->Find(102);
  descriptions->Checked = false;
  descriptions->Execute();
  EXPECT_FALSE(tree->GetShowDescriptions());
  // Without an action record: nothing changes.
  Unitslink_ns::TQRBUnitDragCtrlObj drag(nullptr, tree.get());
  EXPECT_FALSE(tree->ExecuteAction(100, &drag));
  EXPECT_FALSE(tree->ExecuteAction(102, &drag));
  EXPECT_TRUE(tree->GetShowCompatibleOnly());
  EXPECT_FALSE(tree->GetShowDescriptions());
}

// The drag from the tree: only a part starts one; it carries part and mode; without its
// thumbnail it has no drag image and queues it; its end runs 101 with a drop target and 102
// without, nothing when it is not enabled; two sources dropped on the tree run nothing; a unit
// of the painter dragged onto the tree becomes action 103 with that unit as destination.
TEST_F(CtrlHWPartsTreeTest, PartDragsAndTheirActions) {
  auto tree = MakeTree();
  tree->SetShowAll(true);
  std::vector<std::uint32_t> executed;
  tree->OnNotifyActionState = [&](TQRBEditControllerBase*, TQRBEditControllerBase*, std::uint32_t id,
                                  std::uint32_t state, TQRBEditCtrlDragObject*) {
    if (state == 1 && id != 0) executed.push_back(id);
  };
  auto start = [&](Bo_ns::IQRBEditObject* element) {
    tree->ClearSelection(true);
    tree->Select(element, true);
    TQRBEditCtrlDragObject* drag = tree->GetDragObject(nullptr, kHWPartsActionDrag, true, true);
    drag->ActionInfo.Enabled = true;
    tree->DoOnDragStart(drag);
    return drag;
  };
  Bo_ns::IQRBEditObject* category = HWPTCategories(*tree).front();
  TQRBEditCtrlDragObject* drag = start(category);
  ASSERT_NE(drag, nullptr);
  EXPECT_FALSE(tree->IsActionEnabled(kHWPartsActionDrag, drag));
  drag->ActionInfo.Enabled = false;
  tree->DoEndDrag(nullptr);

  TCtrlHWPartData* fader = HWPTFind(*tree, tree->GetRootList(), kHWPTFader4);
  drag = start(fader);
  auto* unitDrag = dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(drag);
  ASSERT_NE(unitDrag, nullptr);
  EXPECT_EQ(unitDrag, tree->GetPartDragObject());
  EXPECT_TRUE(tree->IsActionEnabled(kHWPartsActionDrag, drag));
  EXPECT_EQ(unitDrag->Part, fader->partDef);
  EXPECT_EQ(unitDrag->Mode, static_cast<std::int32_t>(fader->partValue));
  EXPECT_EQ(unitDrag->Value, -1);
  EXPECT_EQ(tree->GetDragImageIndex(), -1);
  EXPECT_TRUE(unitDrag->HidesBaseDragImage());
  EXPECT_EQ(tree->GetPartsData().PendingParts.count(kHWPTFader4), 1u);
  // Over the tree the drag begins: 54 becomes 100, once.
  EXPECT_EQ(unitDrag->ActionID, kHWPartsActionDrag);
  EXPECT_TRUE(tree->CanAcceptDrag(unitDrag));
  EXPECT_EQ(unitDrag->ActionID, kHWPartsActionShowAll);
  EXPECT_FALSE(tree->CanAcceptDrag(unitDrag));
  int target = 0;
  tree->DoEndDrag(&target);
  EXPECT_EQ(executed, (std::vector<std::uint32_t>{100, 101}));
  EXPECT_FALSE(tree->GetShowCompatibleOnly()) << "a drag runs no filter change";

  executed.clear();
  drag = start(fader);
  tree->DoEndDrag(nullptr);
  EXPECT_EQ(executed, (std::vector<std::uint32_t>{102}));
  EXPECT_TRUE(tree->GetShowDescriptions());
  executed.clear();
  drag = start(fader);
  drag->ActionInfo.Enabled = false;
  tree->DoEndDrag(&target);
  EXPECT_TRUE(executed.empty());

  // A unit of another view over the tree.
  Mpd_ns::TBUnitItemIdent unit(21, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0);
  Unitslink_ns::TQRBUnitDragCtrlObj other(nullptr, nullptr);
  other.SetFlags(edo_OwnedSrcObjects, false);
  other.AddSrcObject(&unit, false, nullptr);
  other.ActionID = 105;
  EXPECT_FALSE(tree->CanAcceptDrag(&other));
  EXPECT_EQ(other.ActionID, kHWPartsActionDropOnTree);
  EXPECT_EQ(other.GetDstIdent().unit, 21);
  EXPECT_EQ(other.GetDstIdent().port, 0);
  executed.clear();
  Mpd_ns::TBUnitItemIdent port(21, 3, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0);
  other.AddSrcObject(&port, false, nullptr);
  EXPECT_FALSE(tree->DropOwnObjects(&other));
  EXPECT_TRUE(executed.empty());
}

}  // namespace
