// The edit clipboard and the controller's add, remove, copy, cut and paste: two controllers over
// two vectors of one root, elements that refer to each other, a factory for the temporary
// controller of a cut-paste, and the real undo manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "ECTestFixture.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/UndoManager.h"

using namespace Qrbobjedit;

namespace {

// An element with a value and a reference (by ID) to another element of its vector.
class TClipItem : public Bo_ns::TBlockObject, public Bo_ns::TQRBEditObject {
 public:
  explicit TClipItem(Bo_ns::IBlockObject* parent, std::uint32_t id = 0)
      : TBlockObject(parent, id, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TClipItem"; }
  // The filter gets the address of each field. Ref travels as a plain ID, so a restored element
  // refers to something again only if an element with that ID is in its vector.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
    filter->DoIOUInt32(L"Value", &value);
    filter->DoIOUInt32(L"Ref", &ref);
    EndIO(filter);
  }
  // The name follows the value, not the ID: the element with ID 102 and value 2 is "Item2", the
  // text the clipboard and paste captions are checked against.
  std::wstring GetName() override { return L"Item" + std::to_wstring(value); }
  bool SetLabel(const std::wstring&) override { return false; }
  // The ID is not copied, but the reference is, unchanged. A copy of 101 therefore still holds
  // 102, an ID of the source's vector, until DoReplaceReferences redirects it. An object of
  // another type leaves this element untouched.
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override {
    auto* item = dynamic_cast<TClipItem*>(other);
    if (!item) return false;
    value = item->value;
    ref = item->ref;
    return true;
  }
  std::uint32_t value = 0;
  std::uint32_t ref = 0;
};

class TClipItems : public Bo_ns::TBOVector<TClipItem> {
 public:
  TClipItems(Bo_ns::IBlockObject* parent, std::uint32_t id) : TBOVector(parent, id, L"Item", 0) {}
  // The caller chooses the ID, so an element can refer to one that is added later, as 101 does to
  // 102.
  TClipItem* Add(std::uint32_t id, std::uint32_t value, std::uint32_t ref) {
    auto* item = dynamic_cast<TClipItem*>(InsertNew(-1));
    item->SetID(id, 0);
    item->value = value;
    item->ref = ref;
    return item;
  }
  TClipItem* At(std::uint32_t index) { return dynamic_cast<TClipItem*>(GetByIndex(index)); }
  // "value>value of the referred element" per element, "-" for no reference.
  std::vector<std::wstring> Contents() {
    // References are looked up in this vector only. An ID that belongs to the other vector also
    // prints "-", so a paste that failed to redirect a reference shows up as a wrong row.
    std::vector<std::wstring> rows;
    for (std::uint32_t i = 0; i < Size(); ++i) {
      TClipItem* item = At(i);
      auto* referred = item->ref ? dynamic_cast<TClipItem*>(GetByID(item->ref)) : nullptr;
      rows.push_back(std::to_wstring(item->value) + L">" +
                     (referred ? std::to_wstring(referred->value) : std::wstring(L"-")));
    }
    return rows;
  }
};

class TClipRoot : public Bo_ns::TBlockObject {
 public:
  TClipRoot() : TBlockObject(nullptr, 1, false, 0), left(this, 2), right(this, 3) {}
  // The elements go while the root and both vectors are still whole; the vectors themselves are
  // destroyed only after this body.
  ~TClipRoot() override {
    left.Clear();
    right.Clear();
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TClipRoot"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    // The filter wants the address of a pointer, so a local one stands in for the member vectors
    // and is pointed at each in turn.
    Bo_ns::IBlockObject* vector = &left;
    filter->DoIONamedBO(L"&Left", &vector, left.GetID());
    vector = &right;
    filter->DoIONamedBO(L"&Right", &vector, right.GetID());
  }
  TClipItems left;
  TClipItems right;
};

class TClipController : public TQRBEditControllerBlockObject {
 public:
  TClipController(IQRBEC_Container* container, std::uint32_t kind)
      : TQRBEditControllerBlockObject(container, nullptr), kind_(kind) {
    // Add, copy, paste, cut, delete and multi-select (0x34). Replace (6) is left out, so a paste
    // only appends unless a test calls Support(6).
    for (unsigned id : {1u, 3u, 4u, 5u, 7u, 0x34u}) SupportedActionsRef().Include(id);
    // The container may be null. Its clipboard is read once, here, so one that is set on the
    // container later does not reach this controller.
    if (container) SetEditClipboard(container->GetEditClipboard());
  }
  std::uint32_t GetControllerTypeID() override { return kind_; }
  std::wstring GetElementTypeName() override { return L"Item"; }
  void Support(unsigned id) { SupportedActionsRef().Include(id); }
  // A pasted element that referred to the source now refers to its copy.
  void DoReplaceReferences(Bo_ns::IQRBEditObject* source, Bo_ns::IQRBEditObject* target) override {
    auto* vector = dynamic_cast<TClipItems*>(GetContext());
    auto* from = dynamic_cast<TClipItem*>(source);
    auto* to = dynamic_cast<TClipItem*>(target);
    if (!vector || !from || !to) return;
    // Redirects the elements pasted before their target. For 101>102>103, the copy of 101 still
    // holds 102 when 102 is pasted, and this loop then gives it the new ID. The copy itself is
    // skipped, as its own reference is handled below.
    for (std::uint32_t i = 0; i < vector->Size(); ++i)
      if (vector->At(i) != to && vector->At(i)->ref == from->GetID()) vector->At(i)->ref = to->GetID();
    // The copy's own reference into the source's vector points into this one once that
    // element is pasted too.
    replaced.emplace_back(from->GetID(), to->GetID());
    // Covers the opposite order, a reference back to an element pasted earlier. Had 103 referred
    // to 101, its copy would find the new ID through the pair stored for 101.
    for (const auto& [oldID, newID] : replaced)
      if (to->ref == oldID) to->ref = newID;
  }
  // Source ID and copy ID of each replacement in call order, kept as long as the controller lives.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> replaced;

 private:
  // The two fixture controllers get different values, which is what makes the clipboard treat
  // their elements as two kinds.
  std::uint32_t kind_;
};

// Holds the clipboard without owning it; the pointer is null until the fixture's SetUp fills it.
class TClipContainer : public TQRBECContainerBase {
 public:
  IQRBEditClipboard* GetEditClipboard() override { return clipboard; }
  IQRBEditClipboard* clipboard = nullptr;
};

// Makes the temporary controllers of a cut-paste; they record into the test's undo manager.
class TClipFactory : public IQRBEditControllerFactory {
 public:
  // The caller owns the result until it hands it back to ReleaseController, which deletes it. The
  // two counters let a test check that the calls balance.
  IQRBEditController* CreateController(IQRBEC_Container* container, std::uint32_t kind,
                                       TQRBEditCtrlBaseInit*) override {
    auto* controller = new TClipController(container, kind);
    // Without multi-select, as most controllers are.
    TECActionIDs actions = controller->GetSupportedActions();
    // This makes the cut-paste test stricter: all sources must go although this controller does
    // not support selecting several at once.
    actions.Exclude(0x34);
    controller->SetSupportedActions(actions);
    // Sharing the manager lets the removal of the sources land in the same step as the paste, so
    // that one undo restores both sides.
    controller->SetUndoManager(undo);
    ++created;
    return controller;
  }
  bool ReleaseController(IQRBEC_Container*, IQRBEditController* controller) override {
    delete dynamic_cast<TClipController*>(controller);
    ++released;
    return true;
  }
  Bo_ns::IUndoManager* undo = nullptr;
  int created = 0, released = 0;
};

// The member order matters. The root comes first and so outlives the undo manager, clipboard and
// controllers, which are built on it or on each other and are destroyed in reverse order.
struct ClipFixture : ::testing::Test {
  void SetUp() override {
    container.clipboard = &clipboard;
    factory.undo = &undo;
    // The left vector is a chain, 1 to 2 to 3, whose last element refers to nothing. The right one
    // holds a single element with value 9, so pasted rows are easy to tell apart.
    root.left.Add(101, 1, 102);
    root.left.Add(102, 2, 103);
    root.left.Add(103, 3, 0);
    root.right.Add(1, 9, 0);
    // Both controllers were constructed before the container had its clipboard and picked up null,
    // so it has to be set on them again here.
    for (TClipController* c : {&l, &r}) {
      c->SetEditClipboard(&clipboard);
      c->SetEditMode(cmEdit);
      c->SetUndoManager(&undo);
    }
    l.SetContext(&root.left, true, nullptr);
    r.SetContext(&root.right, true, nullptr);
  }
  void SelectAllLeft() {
    l.ClearSelection(false);
    for (std::uint32_t i = 0; i < root.left.Size(); ++i) l.Select(root.left.At(i), false);
  }
  std::wstring LastStep() {
    // Gives an empty string when there is no step, so a comparison fails instead of dereferencing
    // null.
    return undo.GetLastUndoStep() ? undo.GetLastUndoStep()->GetName() : std::wstring();
  }

  TClipRoot root;
  QrbTest::TECUIDResolver resolver{&root};
  Bo_ns::TUndoManager undo{&root};
  TClipFactory factory;
  TClipContainer container;
  TQRBEditClipboard clipboard{&factory, &container};
  TClipController l{&container, 0x7E570101};
  TClipController r{&container, 0x7E570102};
};

using Rows = std::vector<std::wstring>;

TEST_F(ClipFixture, CopyPastesThreeElementsWithTheirReferencesAndUndoTakesThemAway) {
  SelectAllLeft();
  EXPECT_TRUE(l.ExecuteAction(3, nullptr));
  EXPECT_EQ(clipboard.GetCount(), 3u);
  EXPECT_EQ(clipboard.GetMode(), 3u);
  EXPECT_EQ(clipboard.GetDescription(), L"(3 Elements)");
  EXPECT_EQ(clipboard.GetContext(), &root.left);
  ASSERT_TRUE(r.ExecuteAction(4, nullptr));
  EXPECT_EQ(root.right.Contents(), (Rows{L"9>-", L"1>2", L"2>3", L"3>-"}));
  EXPECT_EQ(root.left.Contents(), (Rows{L"1>2", L"2>3", L"3>-"}));
  EXPECT_EQ(LastStep(), L"Copy/Paste Item");
  EXPECT_EQ(undo.GetStepCount(), 1u);
  EXPECT_FALSE(clipboard.IsPasteRunning());
  // A copy stays for further pastes.
  EXPECT_EQ(clipboard.GetCount(), 3u);
  // The paste was one step, so a single undo removes all three copies.
  undo.Undo();
  EXPECT_EQ(root.right.Contents(), (Rows{L"9>-"}));
  EXPECT_EQ(root.left.Contents(), (Rows{L"1>2", L"2>3", L"3>-"}));
}

TEST_F(ClipFixture, CutPasteRemovesAllSourcesAfterThePasteAndOneUndoBringsBothSidesBack) {
  SelectAllLeft();
  l.ExecuteAction(5, nullptr);
  EXPECT_EQ(clipboard.GetMode(), 5u);
  EXPECT_EQ(root.left.Size(), 3u);  // nothing goes at cut time
  ASSERT_TRUE(r.ExecuteAction(4, nullptr));
  EXPECT_EQ(root.right.Contents(), (Rows{L"9>-", L"1>2", L"2>3", L"3>-"}));
  // All three sources went, not only the last one selected.
  EXPECT_EQ(root.left.Size(), 0u);
  EXPECT_EQ(clipboard.GetCount(), 0u);
  EXPECT_EQ(clipboard.GetKind(), kClipboardNoKind);
  // The paste gets a temporary controller for the source side from the factory, even though l is
  // still open on that vector.
  EXPECT_EQ(factory.created, 1);
  EXPECT_EQ(factory.released, 1);
  EXPECT_EQ(undo.GetStepCount(), 1u);
  EXPECT_EQ(LastStep(), L"Cut/Paste Item");
  undo.Undo();
  EXPECT_EQ(root.right.Contents(), (Rows{L"9>-"}));
  EXPECT_EQ(root.left.Contents(), (Rows{L"1>2", L"2>3", L"3>-"}));
}

TEST_F(ClipFixture, ReplaceFillsTheSelectedElementsFirstAndACutNeverRemovesThem) {
  // Action 6 makes the difference: without it, the same paste in the test above kept the 9 and
  // ended with four rows. Here the 9 is overwritten with 1 and two elements are appended, giving
  // three.
  r.Support(6);
  SelectAllLeft();
  l.ExecuteAction(5, nullptr);
  r.ClearSelection(false);
  r.Select(root.right.At(0), false);
  ASSERT_TRUE(r.ExecuteAction(4, nullptr));
  // The selected element took the first source's content; the others were added.
  EXPECT_EQ(root.right.Contents(), (Rows{L"1>2", L"2>3", L"3>-"}));
  EXPECT_EQ(root.left.Size(), 0u);
  undo.Undo();
  EXPECT_EQ(root.right.Contents(), (Rows{L"9>-"}));
  EXPECT_EQ(root.left.Size(), 3u);
}

TEST_F(ClipFixture, WithoutAutoSelectAPasteKeepsTheCutSourcesItCouldNotFill) {
  // The options come back as a copy, so the change takes effect only through SetOptions.
  TECOptions options = r.GetOptions();
  options.Exclude(eco_AutoSelect);
  r.SetOptions(options);
  SelectAllLeft();
  l.ExecuteAction(5, nullptr);
  r.ClearSelection(false);
  r.ExecuteAction(4, nullptr);
  // The new elements got no content, so no source was removed.
  EXPECT_EQ(root.left.Size(), 3u);
}

TEST_F(ClipFixture, AddAndDeleteAreUndoSteps) {
  ASSERT_TRUE(r.ExecuteAction(1, nullptr));
  EXPECT_EQ(root.right.Size(), 2u);
  EXPECT_EQ(LastStep(), L"Add Item");
  // The new element is selected; deleting it selects the neighbour.
  ASSERT_EQ(r.GetSelectedCount(), 1u);
  // The element has two base classes; the cast gives both sides of the comparison the same pointer
  // type.
  EXPECT_EQ(r.GetFirstSelected(), static_cast<Bo_ns::IQRBEditObject*>(root.right.At(1)));
  ASSERT_TRUE(r.ExecuteAction(7, nullptr));
  EXPECT_EQ(root.right.Contents(), (Rows{L"9>-"}));
  EXPECT_EQ(LastStep(), L"Delete Item");
  EXPECT_EQ(r.GetFirstSelected(), static_cast<Bo_ns::IQRBEditObject*>(root.right.At(0)));
  // The first undo brings the deleted element back, the second takes the added one away, which
  // leaves the original row.
  undo.Undo();
  undo.Undo();
  EXPECT_EQ(root.right.Contents(), (Rows{L"9>-"}));
}

TEST_F(ClipFixture, TheClipboardKeepsOneModeOneKindAndEachObjectOnce) {
  TClipItem* a = root.left.At(0);
  TClipItem* b = root.left.At(1);
  EXPECT_EQ(clipboard.GetDescription(), L"");
  EXPECT_EQ(clipboard.GetClassID(), Platform::Guid{});
  clipboard.AddObject(&l, 3, a);
  clipboard.AddObject(&l, 3, a);
  EXPECT_EQ(clipboard.GetCount(), 1u);
  EXPECT_EQ(clipboard.GetDescription(), L"\"Item1\"");
  clipboard.AddObject(&l, 3, b);
  EXPECT_EQ(clipboard.GetCount(), 2u);
  // The mode changes from 3 to 5, so both copied elements are dropped and only b is held, now as a
  // cut.
  clipboard.AddObject(&l, 5, b);  // another mode
  EXPECT_EQ(clipboard.GetCount(), 1u);
  clipboard.AddObject(&r, 5, root.right.At(0));  // another kind, same mode
  EXPECT_EQ(clipboard.GetCount(), 1u);
  EXPECT_EQ(clipboard.GetContext(), &root.right);
  // Paste states: unknown targets answer 0, any change forgets them, and each change is a new
  // tick even within one millisecond.
  EXPECT_EQ(clipboard.GetPasteState(&root.left), 0);
  clipboard.SetPasteState(&root.left, 1);
  EXPECT_EQ(clipboard.GetPasteState(&root.left), 1);
  EXPECT_EQ(clipboard.GetPasteState(&root.right), 0);
  const std::uint32_t tick = clipboard.GetChangeTick();
  // This object is already held, so the count would not change, yet the call still counts as a
  // change: the tick moves and the stored paste states are gone.
  clipboard.AddObject(&r, 5, root.right.At(0));
  EXPECT_NE(clipboard.GetChangeTick(), tick);
  EXPECT_EQ(clipboard.GetPasteState(&root.left), 0);
  // The controller's cached answer follows the content.
  EXPECT_EQ(l.GetClipboardState(), 1);
  clipboard.Clear();
  EXPECT_EQ(l.GetClipboardState(), 0);
}

TEST_F(ClipFixture, PasteIsCaptionedByTheClipboard) {
  // The record's own caption stands while the clipboard is empty. With one element held, the next
  // Update appends its quoted name, here the one with value 2.
  TQRBECAction* paste = r.AddAction(4, L"ActPaste", L"Paste", nullptr, L"", L"");
  r.GetActionList()->Update();
  EXPECT_EQ(paste->Caption, L"Paste");
  l.ClearSelection(false);
  l.Select(root.left.At(1), false);
  l.ExecuteAction(3, nullptr);
  r.GetActionList()->Update();
  EXPECT_EQ(paste->Caption, L"Paste \"Item2\"");
}

// A delete of other objects keeps the content; a delete of a held object, or of an object above
// one, does not.
TEST_F(ClipFixture, AHeldObjectGoesWithItselfAndItsAncestorsOnly) {
  TClipItem* a = root.left.At(0);
  TClipItem* b = root.left.At(1);
  clipboard.AddObject(&l, 3, a);
  struct Case {
    const char* what;
    std::vector<Bo_ns::IBlockObject*> deleting;
    bool keeps;
  };
  // One held object in the list is enough to lose the content, wherever it stands: {b, a} fails
  // because of a, while b alone passes. The right vector passes because it is not above a.
  for (const Case& c : {Case{"nothing", {}, true}, Case{"a sibling", {b}, true},
                        Case{"the other list", {&root.right}, true}, Case{"the object", {b, a}, false},
                        Case{"its list", {&root.left}, false}, Case{"the root", {&root}, false}})
    EXPECT_EQ(clipboard.KeepsContentThrough(c.deleting), c.keeps) << c.what;
  EXPECT_EQ(clipboard.GetCount(), 1u) << "the check itself takes nothing";
  clipboard.Clear();
  EXPECT_TRUE(clipboard.KeepsContentThrough({&root.left})) << "an empty clipboard holds nothing";
}

}  // namespace
