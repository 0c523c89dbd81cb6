/*
 * Tests the helpers that tie list and tree items of the user interface to the things they stand
 * for: frame classes, property values and block objects. Frame classes are wrapped into list items
 * and read back, property texts are fetched from a small model, and tree nodes are asked for their
 * object before and after it is deleted. The fixture sets up the QRBData library before each case
 * and takes it down afterwards, so objects made inside a case live within that span.
 */
#include <gtest/gtest.h>

#include "QRBData/ObjectRegistry.h"
#include "QRBData/TreeObject.h"
#include "services/GuiListItems.h"
#include "support/PropertyTestModel.h"
#include "support/TestObjects.h"

using namespace Qrbapp;

namespace {

// Keeps the pointer it is given, not a copy of the text, so the name must outlive the object; the
// tests pass string literals.
class TestFrameClass : public FrameClass {
 public:
  explicit TestFrameClass(const wchar_t* name) : name_(name) {}
  const wchar_t* GetClassName() const override { return name_; }

 private:
  const wchar_t* name_;
};

// An object that is both a block object and a tree object. The two bases are separate subobjects,
// so getting from one to the other takes a real conversion and not just the same address.
class TreeNodeObject : public QrbTest::TTestNode, public Bo_ns::TTreeObject {
 public:
  explicit TreeNodeObject(std::uint32_t id) : TTestNode(nullptr, id) {}
};

class GuiListItemsTest : public ::testing::Test {
 protected:
  void SetUp() override { Bo_ns::InitQRBData(); }
  void TearDown() override { Bo_ns::DeinitQRBData(); }
};

TEST_F(GuiListItemsTest, FrameClassesAreListedPerDataClassWithTheirCaptions) {
  TestFrameClass unitFrame(L"TUnitFrame"), portsFrame(L"TPortsFrame");
  // The sub-frames of one data class, as an editor frame lists them.
  Bo_ns::TObjectsList frames;
  // The number before the caption comes back as the item's value and the one after it as its
  // sub-value, here 1 and 10.
  frames.Add(MakeClassRefItem(&unitFrame, 1, L"Unit", 10));
  frames.Add(MakeClassRefItem(&portsFrame, 2, L"Ports", 20));
  ASSERT_EQ(frames.Count(), 2u);
  const Bo_ns::TListObject& first = frames.GetItemConst(0);
  EXPECT_EQ(GetClassRef(first), &unitFrame);
  EXPECT_TRUE(first.IsAddedAs(typeid(FrameClass)));
  // The frame classes are local variables of this test, so an item that owned and deleted them
  // would be an error.
  EXPECT_FALSE(first.IsOwned());
  EXPECT_EQ(first.GetValue(), 1);
  EXPECT_EQ(first.GetSubValue(), 10);
  EXPECT_STREQ(first.GetCaption(), L"Unit");
  EXPECT_STREQ(GetClassRef(frames.GetItemConst(1))->GetClassName(), L"TPortsFrame");

  // A copy refers to the same class: nothing is cloned.
  Bo_ns::TListObject copy = first;
  EXPECT_EQ(GetClassRef(copy), &unitFrame);
  EXPECT_FALSE(copy.IsOwned());

  // An item added as something else still answers its pointer.
  QrbTest::TTestNode node(nullptr, 1);
  Bo_ns::TListObject other(static_cast<Bo_ns::IBlockObject*>(&node), 3, L"Node");
  // The item holds a block object, not a frame class, so only the addresses are compared and the
  // result is not used as a FrameClass.
  EXPECT_EQ(static_cast<void*>(GetClassRef(other)), other.GetObjectPointer());

  const TMPFrameInfo info(&unitFrame, L"Unit");
  const TMPFrameInfo same = info;
  EXPECT_EQ(same.frameClass, &unitFrame);
  EXPECT_EQ(same.caption, L"Unit");
  // Both calls must return the same object, so callers may compare its address or keep a reference
  // to it.
  EXPECT_EQ(&GetEmptyFrameInfo(), &GetEmptyFrameInfo());
  EXPECT_EQ(GetEmptyFrameInfo().frameClass, nullptr);
  EXPECT_TRUE(GetEmptyFrameInfo().caption.empty());
}

TEST_F(GuiListItemsTest, PropertyTextOfAMissingPropertyIsTheNoValueNumber) {
  QrbTest::PropModel model;
  std::uint32_t value = 0;
  Bo_ns::TQRBPropertyInfoTypesEx d(L"Count", &Bo_ns::ttypUInt32, Bo_ns::tstor(&value, 0, 32),
                                   &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  model.AddProperties(&d, 1, Bo_ns::PROP_GROUP_FIXED_NAME);
  // The model stores the value in the local variable given to the property's descriptor, and the
  // text is then read back by name.
  model.SetPropertyUInt32(L"Count", 12);
  EXPECT_EQ(GetPropertyText(&model, L"Count", false), L"12");
  EXPECT_EQ(GetPropertyText(&model, L"Count", true), L"12");
  // A missing property and a missing object give the same text: 2147483647, the largest signed
  // 32-bit number. A caller therefore can't tell them apart, nor from a property that really holds
  // this value.
  EXPECT_EQ(GetPropertyText(&model, L"NoSuchName", false), L"2147483647");
  EXPECT_EQ(GetPropertyText(nullptr, L"Count", false), L"2147483647");
}

TEST_F(GuiListItemsTest, NodesWhoseObjectWasDeletedHoldNone) {
  TreeNode node;
  auto* object = new TreeNodeObject(5);
  node.data = object;
  EXPECT_EQ(*GetNodeObjectSlot(&node), object);
  // The node stores the block object side; the expected pointer is the same object seen through
  // its other base.
  EXPECT_EQ(GetNodeTreeObject(&node), static_cast<Bo_ns::TTreeObject*>(object));
  delete object;
  // Deleting the object does not touch the node, whose data would still hold the old address.
  // Asking for the slot is what clears it, and the result is the address of the node's own field,
  // not of a substitute.
  Bo_ns::IBlockObject** slot = GetNodeObjectSlot(&node);
  EXPECT_EQ(slot, &node.data);
  EXPECT_EQ(*slot, nullptr);
  // Asking again with the slot already null must change nothing.
  EXPECT_EQ(GetNodeObjectSlot(&node), slot);
  EXPECT_EQ(*slot, nullptr);
  EXPECT_EQ(GetNodeTreeObject(&node), nullptr);

  // No node: an empty slot of the process; a block object that is no tree object gives none.
  EXPECT_EQ(*GetNodeObjectSlot(nullptr), nullptr);
  EXPECT_EQ(GetNodeTreeObject(nullptr), nullptr);
  QrbTest::TTestNode plain(nullptr, 6);
  // The slot is reused after having been cleared. The object is alive, so the slot keeps it, while
  // the tree object look-up gives null because this type lacks that base.
  node.data = &plain;
  EXPECT_EQ(GetNodeTreeObject(&node), nullptr);
  EXPECT_EQ(*GetNodeObjectSlot(&node), &plain);
}

}  // namespace
