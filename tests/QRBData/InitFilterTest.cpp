// The init pass: mode 3 clears an object's own values, mode 4 announces its owned children
// for deletion in the order it streams them; deleting a tree reaches every level that way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/InitFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "support/NullBlockValue.h"

using namespace Bo_ns;

namespace {

// One list for all nodes, so its order shows how the announcements of different objects
// interleave. It is static and outlives a test, which is why the fixture empties it first.
std::vector<std::wstring>& Events() {
  static std::vector<std::wstring> events;
  return events;
}

// A text value that tells which of its emptying operations ran.
class TextValue : public QrbTest::TextBlockValue {
 public:
  int resets = 0, clears = 0;
  // Counts and then runs the base operation, so a test can check both which way the text was
  // emptied and that it is empty. Clear and Reset leave the same text behind; the counters tell
  // them apart.
  void Clear() override {
    ++clears;
    TextBlockValue::Clear();
  }
  void Reset() override {
    ++resets;
    TextBlockValue::Reset();
  }
};

// One value of every width in "Values", then its owned children as "&Child" and an optional
// reference-like child given with an ID.
class InitNode : public TBlockObject {
 public:
  InitNode(IBlockObject* parent, std::uint32_t id, std::wstring tag)
      : TBlockObject(parent, id, false, 0), tag(std::move(tag)) {}
  ~InitNode() override = default;
  const wchar_t* GetQualifiedClassName() override { return L"InitNode"; }

  // Logs before calling the base, which goes on to the children. In the other order a child would
  // appear in the log ahead of its parent.
  void BeforeDelete() override {
    Events().push_back(L"BeforeDelete " + tag);
    TBlockObject::BeforeDelete();
  }
  // Keeps the labels so that tests can tell whether, and from where, a pass locked this object for
  // writing.
  void WriteLock(const char* label) override {
    locks.push_back(label);
    TBlockObject::WriteLock(label);
  }

  // Gives every value something other than its cleared state, so a skipped one shows up. The
  // 64-bit number does not fit in 32 bits, and both of its halves are nonzero, so clearing half of
  // it would be noticed too.
  void Fill() {
    u8 = 0x12;
    i8 = -3;
    u16 = 0x1234;
    i16 = -1234;
    u32 = 0xDEADBEEF;
    i32 = -7;
    i64 = -5000000000LL;
    ch = L'Q';
    real = 2.5;
    flag = true;
    label.text = L"Name";
    bytes.Write("\x01\x02\x03", 3);
  }

  void DoIOObject(TBlockFilter* filter) override {
    // BeginIO and EndIO work on this copy of the pointer. The children below go to the filter that
    // was passed in, outside the "Values" block.
    TBlockFilter* f = filter;
    BeginIO(f, L"Values", 1, 0, -1, false);
    f->DoIOUInt8(L"U8", &u8);
    f->DoIOInt8(L"I8", &i8);
    f->DoIOUInt16(L"U16", &u16);
    f->DoIOInt16(L"I16", &i16);
    f->DoIOUInt32(L"U32", &u32);
    f->DoIOInt32(L"I32", &i32);
    f->DoIOInt64(L"I64", &i64);
    f->DoIOWChar(L"Char", &ch);
    f->DoIODouble(L"Real", &real);
    f->DoIOBool(L"Flag", &flag);
    f->DoIOValue(L"Label", &label, nullptr);
    f->DoIOStream(L"*Stream", &bytes);
    EndIO(f);
    for (auto& child : owned) {
      // The filter gets the address of a local pointer, so whatever it does to that pointer cannot
      // disturb the ownership in the list.
      IBlockObject* p = child.get();
      filter->DoIONamedBO(L"&Child", &p, 0);
    }
    // Here the member itself is handed over, so a filter that sets the pointer to null makes the
    // node forget the object. The nonzero ID 9 is what sets this apart from the owned children,
    // which pass 0.
    if (reference) filter->DoIONamedBO(L"Ref", &reference, 9);
  }

  // IDs count from 1 in order of adding. The returned pointer is not an owner; it stays valid when
  // the list grows, because only the unique_ptrs move, and it ends with the parent.
  InitNode* AddOwned(const std::wstring& childTag) {
    owned.push_back(
        std::make_unique<InitNode>(this, static_cast<std::uint32_t>(owned.size() + 1), childTag));
    return owned.back().get();
  }

  std::wstring tag;
  std::uint8_t u8 = 0;
  std::int8_t i8 = 0;
  std::uint16_t u16 = 0;
  std::int16_t i16 = 0;
  std::uint32_t u32 = 0;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  wchar_t ch = 0;
  double real = 0;
  bool flag = false;
  TextValue label;
  Platform::MemoryStream bytes;
  std::vector<std::unique_ptr<InitNode>> owned;
  IBlockObject* reference = nullptr;
  std::vector<std::string> locks;
};

// Reads its elements as the containers do in every direction but writing: clear, then create
// and offer a new element until the filter's status is 1 or more; keep it below 3.
class InitList : public TBlockObject {
 public:
  explicit InitList(IBlockObject* parent) : TBlockObject(parent, 0, false, 0) {}
  ~InitList() override = default;
  const wchar_t* GetQualifiedClassName() override { return L"InitList"; }
  void DoIOObject(TBlockFilter* filter) override {
    filter->BeginValueList();
    elems.clear();
    std::int16_t status = 0;
    // The limit of 100 rounds turns a filter that does not end the list into a failed check
    // instead of an endless loop.
    while (status < 1 && ++rounds < 100) {
      auto e = std::make_unique<InitNode>(nullptr, 0, L"new");
      IBlockObject* p = e.get();
      status = filter->DoIONamedBO(L"Elem", &p, 0);
      // A status of 3 or more drops the new element: e still owns it and destroys it at the end of
      // the round. Statuses 1 and 2 end the loop but keep the element.
      if (status < 3) elems.push_back(std::move(e));
    }
  }
  std::vector<std::unique_ptr<InitNode>> elems;
  int rounds = 0;
};

class InitFilterTest : public ::testing::Test {
 protected:
  // Set up before any node or filter exists and taken down after the test body, when its local
  // objects are already gone.
  void SetUp() override {
    InitQRBData();
    Events().clear();
  }
  void TearDown() override { DeinitQRBData(); }
};

TEST_F(InitFilterTest, ModeThreeZeroesEveryValueButKeepsStreamBytes) {
  InitNode node(nullptr, 5, L"root");
  node.Fill();
  TInitFilter pass(BF_DIR_CLEAR_VALUES);
  EXPECT_EQ(pass.GetFilterName(), L"InitFilter");
  EXPECT_EQ(pass.GetFilterType(), BF_TYPE_INIT);
  EXPECT_EQ(pass.GetDirection(), BF_DIR_CLEAR_VALUES);
  EXPECT_EQ(pass.GetFlags(), BF_MODE_PASS);
  EXPECT_EQ(pass.Read(L"", &node), 0);

  EXPECT_EQ(node.u8, 0);
  EXPECT_EQ(node.i8, 0);
  EXPECT_EQ(node.u16, 0);
  EXPECT_EQ(node.i16, 0);
  EXPECT_EQ(node.u32, 0u);
  EXPECT_EQ(node.i32, 0);
  EXPECT_EQ(node.i64, 0);
  EXPECT_EQ(node.ch, 0);
  EXPECT_EQ(node.real, 0.0);
  EXPECT_FALSE(node.flag);
  EXPECT_TRUE(node.label.text.empty());
  // Values go back through their own reset, so an ID reference takes its schema default.
  EXPECT_EQ(node.label.resets, 1);
  EXPECT_EQ(node.label.clears, 0);
  // The pass goes through DoIOStream like the other values, yet the three bytes remain. The
  // object's ID is not touched either.
  EXPECT_EQ(node.bytes.Bytes(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(node.GetID(), 5u);
  EXPECT_EQ(pass.GetMessages()->Size(), 0u);
  EXPECT_EQ(pass.GetObjectCount(), 1u);
  // The first lock label names the pass, so the pass itself takes the write lock before it changes
  // values.
  ASSERT_FALSE(node.locks.empty());
  EXPECT_NE(node.locks[0].find("TInitFilter::DoIOBlock"), std::string::npos);
}

TEST_F(InitFilterTest, ModeThreeLeavesChildrenAndForgetsOnlyChildrenGivenWithAnID) {
  InitNode root(nullptr, 1, L"root");
  InitNode* child = root.AddOwned(L"child");
  child->Fill();
  InitNode other(nullptr, 9, L"other");
  root.reference = &other;
  root.Fill();

  // ClearValues has to act like a mode 3 pass over the root alone: the child keeps its values and
  // stays owned, the pointer streamed with ID 9 becomes null, and no deletion is announced.
  root.ClearValues();
  EXPECT_EQ(root.u32, 0u);
  EXPECT_EQ(child->u32, 0xDEADBEEFu);
  EXPECT_EQ(child->label.text, L"Name");
  EXPECT_EQ(root.owned.size(), 1u);
  EXPECT_EQ(root.reference, nullptr);
  EXPECT_TRUE(Events().empty());
}

TEST_F(InitFilterTest, ModeFourAnnouncesChildrenInStreamOrderAndChangesNoValue) {
  InitNode root(nullptr, 1, L"root");
  // AddOwned returns the new child, so the chained call puts A1 below A, not beside it.
  root.AddOwned(L"A")->AddOwned(L"A1");
  root.AddOwned(L"B");
  root.Fill();

  // Run directly on the root, the pass announces what lies below it but not the root itself.
  // AnnounceDelete, in the next test, puts the root first.
  TInitFilter pass(BF_DIR_RELEASE_OWNED);
  EXPECT_EQ(pass.Read(L"", &root), 0);
  // Each child's own BeforeDelete reaches the next level.
  EXPECT_EQ(Events(),
            (std::vector<std::wstring>{L"BeforeDelete A", L"BeforeDelete A1", L"BeforeDelete B"}));
  EXPECT_EQ(root.u32, 0xDEADBEEFu);
  EXPECT_EQ(root.label.text, L"Name");
  EXPECT_EQ(root.label.resets, 0);
  EXPECT_EQ(root.owned.size(), 2u);
}

TEST_F(InitFilterTest, DeletingATreeAnnouncesEveryLevelOnce) {
  InitNode root(nullptr, 1, L"root");
  root.AddOwned(L"A")->AddOwned(L"A1");
  root.AddOwned(L"B")->AddOwned(L"B1");
  // Five nodes give five entries, parent before child and each branch finished before the next. A
  // node reached both by the pass and by its parent's own announcement would appear twice.
  AnnounceDelete(&root);
  EXPECT_EQ(Events(),
            (std::vector<std::wstring>{L"BeforeDelete root", L"BeforeDelete A", L"BeforeDelete A1",
                                       L"BeforeDelete B", L"BeforeDelete B1"}));
}

TEST_F(InitFilterTest, WriteChangesNothing) {
  InitNode root(nullptr, 1, L"root");
  root.AddOwned(L"A");
  root.Fill();
  for (std::int32_t mode : {BF_DIR_CLEAR_VALUES, BF_DIR_RELEASE_OWNED}) {
    TInitFilter pass(mode);
    // Writing returns 0 without visiting the object: nothing is counted, no write lock is taken
    // and no child is announced, whichever mode the filter was made with.
    EXPECT_EQ(pass.Write(L"", &root), 0);
    EXPECT_EQ(pass.GetObjectCount(), 0u);
  }
  EXPECT_EQ(root.u16, 0x1234);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(root.locks.empty());
}

TEST_F(InitFilterTest, SubBlocksAreThePassAndModeThreeClearsTheirIDAndOption) {
  struct Case {
    std::int32_t mode;
    std::uint32_t id, option;
  };
  for (const Case& c : {Case{BF_DIR_CLEAR_VALUES, 0, 0}, Case{BF_DIR_RELEASE_OWNED, 4, 2}}) {
    TInitFilter pass(c.mode);
    TBlockFilter* sub = nullptr;
    std::uint32_t id = 4, option = 2;
    // The pass hands itself out as the sub-block's filter, so sub changes from null to the pass.
    // In mode 3 the caller's ID and option go from 4 and 2 to 0; in mode 4 they keep their values.
    pass.BeginSubBlock(sub, L"Values", &id, &option, false, -1, false);
    EXPECT_EQ(sub, &pass);
    EXPECT_EQ(id, c.id) << c.mode;
    EXPECT_EQ(option, c.option) << c.mode;
    pass.AddMessage(103, L"");
    EXPECT_EQ(pass.EndSubBlock(sub, 0), -1);
    EXPECT_EQ(sub, &pass);
    EXPECT_EQ(pass.GetMessages()->Size(), 1u);  // no merging
  }
}

TEST_F(InitFilterTest, ContainersThatReadUntilTheListEndsStopAtOnce) {
  for (std::int32_t mode : {BF_DIR_CLEAR_VALUES, BF_DIR_RELEASE_OWNED}) {
    InitList list(nullptr);
    TInitFilter pass(mode);
    EXPECT_EQ(pass.Read(L"", &list), 0);
    // One round with no element kept means that the very first offer was answered with 3 or more.
    // A status of 1 or 2 would also stop the loop but leave a blank element in the list.
    EXPECT_EQ(list.rounds, 1) << mode;
    EXPECT_TRUE(list.elems.empty()) << mode;
    // The element offered only to end the list is not announced.
    EXPECT_TRUE(Events().empty()) << mode;
  }
}

TEST_F(InitFilterTest, NullObjectIsNoRun) {
  TInitFilter pass(BF_DIR_RELEASE_OWNED);
  EXPECT_EQ(pass.Read(L"", nullptr), 0);
  EXPECT_EQ(pass.GetObjectCount(), 0u);
  IBlockObject* none = nullptr;
  // A child pointer that is null is passed over as well, with status 0, so owners may stream empty
  // places.
  EXPECT_EQ(pass.DoIONamedBO(L"&Child", &none, 0), 0);
}

}  // namespace
