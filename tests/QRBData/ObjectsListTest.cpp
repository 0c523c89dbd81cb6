/*
 * Checks lists whose items carry a value, a sub value, a caption and, if wanted, an object that
 * the item either owns or only refers to. An edit object that counts its live instances shows when
 * a copy makes a clone and when an item deletes one. The other tests cover conversion from and to
 * text, the sort orders, searching and erasing, and what happens when an object is read as another
 * interface than the one it was added as.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QRBData/BlockStream.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "support/PropertyTestModel.h"
#include "support/ProtocolLog.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

// From BStringTest.cpp.

namespace {

// The value an item gets from FromCommaText when its entry is not a number.
constexpr std::int32_t kUndefined = 0x7FFFFFFA;

// An edit object with a class part that counts its live instances, so that ownership shows.
class TCounted : public TQRBEditObject, public IQRBClass {
 public:
  // The cast gives the null pointer a type, which selects the base constructor taking class
  // information. This constructor is the only place that counts up while the destructor always
  // counts down, so new instances have to be made through it, as Clone does.
  explicit TCounted(std::wstring name)
      : IQRBClass(static_cast<TQRBClassInfo*>(nullptr)), name_(std::move(name)) {
    ++alive;
  }
  ~TCounted() override { --alive; }
  std::wstring GetName() override { return name_; }
  bool SetLabel(const std::wstring& label) override {
    name_ = label;
    return true;
  }
  bool AssignFrom(IQRBEditObject*) override { return false; }
  // Equal names count as the same object even for different instances. The tests for
  // EraseEditObject, ContainsEditObject and ContainsSameEditObject depend on this.
  bool IsSameObject(IQRBEditObject* other) override {
    auto* counted = dynamic_cast<TCounted*>(other);
    return counted && counted->name_ == name_;
  }
  // Takes the name from another TCounted and refuses any other type, null included, by returning
  // false.
  bool Assign(IQRBClass* other) override {
    auto* counted = dynamic_cast<TCounted*>(other);
    if (counted) name_ = counted->name_;
    return counted != nullptr;
  }
  // The clone starts with an empty name and doesn't copy the original's, so it has to be filled
  // afterwards, for instance through Assign.
  IQRBClass* Clone() override { return new TCounted(L""); }

  // Shared by all tests here. Their expected counts assume it is 0 at the start, so every instance
  // must be gone when a test ends.
  static int alive;

 private:
  std::wstring name_;
};
int TCounted::alive = 0;

// Builds a list from pairs of value and sub value, with empty captions and no objects.
TObjectsList ValuesList(std::initializer_list<std::pair<std::int32_t, std::int32_t>> pairs) {
  TObjectsList list;
  for (auto [value, sub] : pairs) list.Add(TListObject(value, L"", sub));
  return list;
}

// Returns the values as unsigned numbers, which is also how the list orders them: -1 appears as
// 0xFFFFFFFF.
std::vector<std::uint32_t> Values(const TObjectsList& list) {
  std::vector<std::uint32_t> values;
  for (auto it = list.BeginConst(); it != list.EndConst(); ++it)
    values.push_back(static_cast<std::uint32_t>(it->GetValue()));
  return values;
}

TEST(ObjectsList, TextOfAList) {
  TObjectsList list(nullptr, L"names");
  list.Add(TListObject(1, L"A"));
  list.Add(TListObject(2, L"B"));
  // Each item gives its value, a colon, its caption and the separator, so the text also ends with
  // a separator.
  EXPECT_STREQ(list.GetAsText(L", "), L"1:A, 2:B, ");
  list.Add(TListObject(-3, L"C"));
  EXPECT_STREQ(list.GetAsText(L";"), L"1:A;2:B;-3:C;");
  TObjectsList empty;
  EXPECT_STREQ(empty.GetAsText(L", "), L"");
}

TEST(ObjectsList, FromCommaTextTable) {
  struct Case {
    const wchar_t* text;
    std::vector<std::int32_t> values;
    // A numeric entry becomes a value without caption, any other a caption with kUndefined as
    // value. Blanks around entries are dropped, 0x and $ both introduce hexadecimal numbers, and
    // the empty entry in "a,,b" still makes an item, while an empty text makes none.
    std::vector<std::wstring> captions;
  } cases[] = {
      {L"Label, Source", {kUndefined, kUndefined}, {L"Label", L"Source"}},
      {L"1, 2", {1, 2}, {L"", L""}},
      {L"1,x, 3", {1, kUndefined, 3}, {L"", L"x", L""}},
      {L"a,,b", {kUndefined, kUndefined, kUndefined}, {L"a", L"", L"b"}},
      {L"0x10, $ff, -4", {16, 255, -4}, {L"", L"", L""}},
      {L"", {}, {}},
  };
  for (const auto& c : cases) {
    TObjectsList list;
    // This item must be gone afterwards: the text replaces the content and doesn't add to it, even
    // when it is empty.
    list.Add(TListObject(99, L"old"));
    list.FromCommaText(c.text);
    ASSERT_EQ(list.Count(), c.values.size()) << c.text;
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list.GetItem(i).GetValue(), c.values[i]) << c.text;
      EXPECT_EQ(std::wstring(list.GetItem(i).GetCaption()), c.captions[i]) << c.text;
      EXPECT_EQ(list.GetItem(i).GetSubValue(), 0);
    }
  }
}

TEST(ObjectsList, SortOrders) {
  TObjectsList list = ValuesList({{3, 0}, {-1, 0}, {1, 0}});
  // Without a comparator the list is sorted upwards by unsigned value, so -1 comes last.
  list.Sort();
  EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{1, 3, 0xFFFFFFFF}));

  TObjectsList pairs = ValuesList({{2, 1}, {1, 5}, {2, 0}, {1, -1}});
  pairs.Sort(CompareByValuePair());
  std::vector<std::int32_t> subs;
  for (std::uint32_t i = 0; i < pairs.Count(); ++i) subs.push_back(pairs.GetItem(i).GetSubValue());
  EXPECT_EQ(Values(pairs), (std::vector<std::uint32_t>{1, 1, 2, 2}));
  // Sub values are compared as unsigned too: among the items with value 1, 5 comes before -1.
  EXPECT_EQ(subs, (std::vector<std::int32_t>{5, -1, 0, 1}));

  TObjectsList reference = ValuesList({{30, 0}, {10, 0}, {20, 0}});
  TObjectsList ordered = ValuesList({{20, 0}, {99, 0}, {10, 0}, {30, 0}});
  // An item's rank is the position of its value in the reference list: 30 is at 0, 10 at 1 and 20
  // at 2. The value 99 doesn't occur there.
  ordered.Sort(CompareByReferenceOrder(reference));
  EXPECT_EQ(Values(ordered), (std::vector<std::uint32_t>{30, 10, 20, 99}));  // missing values last
}

// The operator runs the opposite way to Sort without a comparator: the greater value comes first,
// then the later caption, then the greater sub value.
TEST(ObjectsList, ItemOrderRunsFromTheGreatestValueDown) {
  struct Case {
    TListObject a, b;
    bool aFirst;
  };
  const Case cases[] = {
      {TListObject(5, L"x"), TListObject(3, L"x"), true},
      {TListObject(-1, L"x"), TListObject(3, L"x"), true},  // unsigned: 0xFFFFFFFF is greatest
      {TListObject(3, L"b"), TListObject(3, L"A"), true},   // then the later caption, ignoring case
      {TListObject(3, L"a"), TListObject(3, L"B"), false},
      {TListObject(3, L"a", 2), TListObject(3, L"A", 1), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a < c.b, c.aFirst);
    // The reversed comparison must give the opposite answer, so the table can't hold two equal
    // items: for those both directions would be false.
    EXPECT_EQ(c.b < c.a, !c.aFirst);
  }
}

TEST(ObjectsList, CopyingOwnedObjectsMakesNewOnes) {
  TCounted first(L"one"), second(L"two");
  {
    TObjectsList source;
    TListObject item;
    // Taking an object as owned clones it. The item's clone and the list's clone of that make 4
    // alive; setting the second object replaces the item's clone, and the next Add brings the
    // count to 5.
    item.SetEditObject(&first, true);
    source.Add(item);
    item.SetEditObject(&second, true);
    source.Add(item);
    EXPECT_EQ(TCounted::alive, 2 + 3);  // the two originals, the two clones, the item's own
    // Deletes the item's own clone; the two clones in the list are independent of it.
    item.ReleaseObject();
    EXPECT_EQ(TCounted::alive, 4);
    {
      // The copied list clones both objects again, 4 + 2 = 6, and deletes its clones at the end of
      // this inner block.
      TObjectsList copy(source);
      EXPECT_EQ(TCounted::alive, 6);
      EXPECT_NE(copy.GetItem(0).GetEditObject(), source.GetItem(0).GetEditObject());
      EXPECT_EQ(copy.GetItem(1).GetEditObject()->GetName(), L"two");
      EXPECT_TRUE(copy.GetItem(0).IsOwned());
    }
    EXPECT_EQ(TCounted::alive, 4);
    EXPECT_EQ(source.GetItem(0).GetEditObject()->GetName(), L"one");
    // Erasing an owning item deletes its object.
    source.Erase(source.Begin());
    EXPECT_EQ(TCounted::alive, 3);
  }
  // The end of the block destroyed the list with its last clone, which leaves the two originals on
  // the stack.
  EXPECT_EQ(TCounted::alive, 2);
}

TEST(ObjectsList, ReferredObjectsAreSharedAndNeverDeleted) {
  TCounted object(L"shared");
  {
    TObjectsList source;
    source.Add(TListObject(static_cast<IQRBEditObject*>(&object)));
    TObjectsList copy;
    // Assign copies only the pointer of an object that is referred to. The object lives on the
    // stack, so neither Clear nor the end of the source list may delete it.
    copy.Assign(source);
    EXPECT_EQ(copy.GetItem(0).GetEditObject(), &object);
    EXPECT_FALSE(copy.GetItem(0).IsOwned());
    copy.Clear();
  }
  EXPECT_EQ(TCounted::alive, 1);
  EXPECT_EQ(object.GetName(), L"shared");
}

TEST(ObjectsList, ItemsThatCannotCloneKeepTheirType) {
  TObjectsList inner;
  TListObject item;
  // A list can't be cloned here, so asking for ownership leaves a null pointer instead of sharing
  // the caller's list; the item still remembers the type it was meant to hold.
  item.SetObjectsList(&inner, true);
  EXPECT_EQ(item.GetObjectsList(), nullptr);
  EXPECT_TRUE(item.IsAddedAs(typeid(TObjectsList)));
  item.SetObjectsList(&inner, false);
  EXPECT_EQ(item.GetObjectsList(), &inner);
  // A null object leaves no type.
  item.SetEditObject(nullptr, false);
  EXPECT_TRUE(item.IsAddedAs(typeid(NO_TYPE)));
  TListObject plain(4, L"four");
  EXPECT_TRUE(plain.IsAddedAs(typeid(NO_TYPE)));
  EXPECT_EQ(plain.GetBlockObject(), nullptr);
}

TEST(ObjectsList, AStreamItemClonesThroughTheStreamsClassPart) {
  // The class has to be registered for the stream to be cloned through its class part. The inner
  // block makes sure that the stream and the item's clone are destroyed before DeinitQRBData.
  InitQRBData();
  RegisterBlockStreamClass(*GetQRBClassBroker());
  {
    TBlockStream stream(nullptr);
    TListObject item;
    item.SetBlockStream(&stream, false);
    EXPECT_EQ(item.GetBlockStream(), &stream);
    // The item changes from referring to the caller's stream to owning a clone, so the pointer
    // must be a different one.
    item.SetBlockStream(&stream, true);
    ASSERT_NE(item.GetBlockStream(), nullptr);
    EXPECT_NE(item.GetBlockStream(), &stream);
    EXPECT_TRUE(item.IsOwned());
  }
  DeinitQRBData();
}

TEST(ObjectsList, ReadingAsAnotherInterfaceIsLoggedAndAnsweredThroughTheClassPart) {
  TCounted object(L"obj");
  TListObject item(static_cast<IQRBEditObject*>(&object));
  IQRBClass* classPart = nullptr;
  // The item remembers the interface it was added as. Asking for another one writes a log line,
  // but still finds the class part because TCounted has both bases.
  auto log = QrbTest::CaptureLog([&] { classPart = item.GetQRBClass(); });
  EXPECT_EQ(classPart, static_cast<IQRBClass*>(&object));
  EXPECT_TRUE(QrbTest::AnyContains(log,
                                   L"TObjectsList element was added as interface "
                                   L"'Bo_ns::IQRBEditObject' but read as 'Bo_ns::IQRBClass'"));
  // An object without that interface answers null.
  log = QrbTest::CaptureLog([&] { EXPECT_EQ(item.GetBlockObject(), nullptr); });
  EXPECT_TRUE(QrbTest::AnyContains(log, L"read as 'Bo_ns::IBlockObject'"));
  QrbTest::TTestNode node(nullptr, 3);
  TListObject nodeItem(static_cast<IBlockObject*>(&node), 3, L"node", 0);
  EXPECT_EQ(nodeItem.GetBlockObject(), &node);
  // A node that is no edit object gives null here.
  EXPECT_EQ(nodeItem.TryGetEditObject(), nullptr);
}

TEST(ObjectsList, EraseAndSearch) {
  TCounted a(L"a"), b(L"b");
  TObjectsList list;
  list.Add(TListObject(static_cast<IQRBEditObject*>(&a), 1, L"Alpha", 10));
  list.Add(TListObject(static_cast<IQRBEditObject*>(&b), 2, L"Beta", 20));
  list.Add(TListObject(2, L"Gamma", 30));
  // Two items have the value 2; the search returns the first position, and -1 if there is none.
  EXPECT_EQ(list.IndexOfValue(2), 1);
  EXPECT_EQ(list.IndexOfValue(7), -1);
  EXPECT_EQ(list.IndexOfValuePair(2, 30), 2);
  // Value 1 and sub value 20 both occur, but in different items, so the pair is not found.
  EXPECT_EQ(list.IndexOfValuePair(1, 20), -1);
  EXPECT_EQ(list.CountValue(2), 2);
  EXPECT_TRUE(list.ContainsCaption(L"beta"));
  // The whole caption has to match; only the case is ignored.
  EXPECT_FALSE(list.ContainsCaption(L"Bet"));
  TListObject found;
  EXPECT_TRUE(list.FindBySubValue(20, found));
  EXPECT_STREQ(found.GetCaption(), L"Beta");
  EXPECT_FALSE(list.FindByValue(9, found));
  EXPECT_TRUE(list.ContainsInterface(static_cast<IQRBEditObject*>(&b)));

  TCounted stranger(L"x");
  EXPECT_FALSE(list.EraseObject(&stranger));
  EXPECT_EQ(list.Count(), 3u);
  TCounted sameAsA(L"a");  // IsSameObject by name
  EXPECT_TRUE(list.ContainsEditObject(&sameAsA));
  // The argument is another instance than the one in the list. IsSameObject finds them equal by
  // name, so the item holding a is erased.
  EXPECT_TRUE(list.EraseEditObject(&sameAsA, true));
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(TCounted::alive, 4);  // referred objects survive

  TObjectsList other = ValuesList({{2, 30}});
  // Only the item with value 2 and sub value 30 goes; the one with value 2 and sub value 20 stays.
  list.EraseValuePairs(other);
  EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{2}));
  // The second argument of the predicate says whether case is ignored: "beta" finds "Beta" only
  // with true.
  EXPECT_EQ(
      std::find_if(list.BeginConst(), list.EndConst(), ListObject_FindIF_Caption(L"beta", false)),
      list.EndConst());
  EXPECT_NE(
      std::find_if(list.BeginConst(), list.EndConst(), ListObject_FindIF_Caption(L"beta", true)),
      list.EndConst());
}

TEST(ObjectsList, ContainsEditObjectLooksOnlyAtListsOfEditObjects) {
  TCounted object(L"e");
  QrbTest::TTestNode node(nullptr, 1);
  TObjectsList list;
  list.Add(TListObject(static_cast<IBlockObject*>(&node), 1, L"node", 0));
  list.Add(TListObject(static_cast<IQRBEditObject*>(&object)));
  // The list starts with an item added as a block object, so it isn't taken for a list of edit
  // objects, and the answer is false although the second item holds the very object.
  EXPECT_FALSE(list.ContainsEditObject(&object));
  TObjectsList empty;
  EXPECT_FALSE(empty.ContainsEditObject(&object));
}

TEST(ObjectsList, EraseItemsComparesValueSubValueAndObject) {
  TCounted object(L"o");
  TObjectsList list = ValuesList({{1, 0}, {2, 0}, {3, 0}});
  list.Add(TListObject(static_cast<IQRBEditObject*>(&object), 2, L"", 0));
  TObjectsList remove = ValuesList({{2, 0}});
  list.EraseItems(remove);
  EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{1, 3, 2}));  // the item with an object stays
}

TEST(ObjectsList, ResizeInsertAndAssign) {
  TObjectsList list(nullptr, L"");
  // Items added by growing have the value 0, which is the 0 in the middle of the values expected
  // below.
  list.Resize(3);
  EXPECT_EQ(list.Count(), 3u);
  list.Resize(1);
  EXPECT_EQ(list.Count(), 1u);
  TObjectsList more = ValuesList({{5, 0}, {6, 0}});
  // The range goes in front of the one remaining item, giving 5, 6, 0, and keeps its own order.
  list.InsertRange(list.Begin(), more.BeginConst(), more.EndConst());
  list.Insert(list.End(), TListObject(7, L""));
  EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{5, 6, 0, 7}));
  TObjectsList named(nullptr, L"named");
  // Assign takes over the name together with the content, which is empty here.
  list.Assign(named);
  EXPECT_EQ(list.GetName(), L"named");
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.GetOptions(), 5);
  int marker = 0;
  list.SetUserPointer(&marker);
  // Clear also resets the user pointer, not just the items.
  list.Clear();
  EXPECT_EQ(list.GetUserPointer(), nullptr);
}

TEST(ObjectsList, ALargeListSaysSoWhenDestroyed) {
  auto destroyWith = [](std::uint32_t count) {
    // The list is created and destroyed inside the captured call, so that a message from its
    // destructor lands in the log. Seven items are enough for one, six are not.
    return QrbTest::CaptureLog([count] {
      TObjectsList list(nullptr, L"big");
      list.Resize(count);
    });
  };
  EXPECT_TRUE(QrbTest::AnyContains(destroyWith(7), L"~TObjectsList(big) size(7)."));
  EXPECT_FALSE(QrbTest::AnyContains(destroyWith(6), L"~TObjectsList("));
}

TEST(ObjectsList, TheEditObjectConstructorTakesTheSourceValues) {
  TCounted object(L"c");
  TListObject source(8, L"eight", 2);
  // The item takes value, caption and sub value from the source item but its object from the first
  // argument, cloned because the last argument asks for ownership.
  TListObject item(&object, &source, true);
  EXPECT_EQ(item.GetValue(), 8);
  EXPECT_EQ(item.GetSubValue(), 2);
  EXPECT_STREQ(item.GetCaption(), L"eight");
  EXPECT_TRUE(item.IsOwned());
  EXPECT_NE(item.GetEditObject(), &object);
  // Without a source item the value is 0, and without ownership the pointer is kept as it is.
  TListObject none(&object, nullptr, false);
  EXPECT_EQ(none.GetValue(), 0);
  EXPECT_EQ(none.GetEditObject(), &object);
  EXPECT_FALSE(item == TListObject(item));  // a copy owns another clone: another object
}

}  // namespace

// Unlike ContainsEditObject, this search works on a mixed list: the block object in front doesn't
// stop it from reaching the edit objects behind. A null object or a null list gives false.
TEST(ObjectsList, ContainsSameEditObjectAsksEachEditObjectItem) {
  TCounted a(L"a"), b(L"b");
  QrbTest::TTestNode node(nullptr, 1);
  TObjectsList list;
  list.Add(TListObject(static_cast<IBlockObject*>(&node), 1, L"node", 0));
  list.Add(TListObject(static_cast<IQRBEditObject*>(&a)));
  list.Add(TListObject(static_cast<IQRBEditObject*>(&b)));
  TCounted sameAsB(L"b"), other(L"c");
  EXPECT_TRUE(ContainsSameEditObject(&list, &sameAsB));
  EXPECT_FALSE(ContainsSameEditObject(&list, &other));
  EXPECT_FALSE(ContainsSameEditObject(&list, nullptr));
  EXPECT_FALSE(ContainsSameEditObject(nullptr, &a));
}

namespace {

// An edit object whose property "P" holds a number.
class TPropertyRow : public QrbTest::PropModel, public TQRBEditObject {
 public:
  // The property has to be added before it can be set by its name.
  explicit TPropertyRow(std::int32_t value) {
    TQRBPropertyInfoTypesEx description(L"P", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain);
    AddProperties(&description, 1, PROP_GROUP_FIXED_NAME);
    SetPropertyInt32(L"P", value);
  }
  std::wstring GetName() override { return L"row"; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(IQRBEditObject*) override { return false; }
};

}  // namespace

TEST(ObjectsList, CompareByPropertyTextSortsByTheTextsCodeUnits) {
  QrbTest::TFrameworkScope framework;
  TPropertyRow ten(10), nine(9), two(2);
  TObjectsList list;
  // Each item also carries the property's number as its value, so that Values shows the resulting
  // order.
  for (TPropertyRow* row : {&nine, &ten, &two})
    list.Add(TListObject(static_cast<IQRBEditObject*>(row), row->GetPropertyInt32(L"P"), L""));
  // An item without edit object has the empty text and comes first.
  list.Add(TListObject(77, L"plain"));
  // The property is compared as text, character by character: "10" comes before "2" because 1 is
  // less than 2, and "9" is last.
  list.Sort(CompareByPropertyText(L"P", false));
  EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{77, 10, 2, 9}));
  // The flag reverses the whole order, so the item with the empty text moves to the end.
  list.Sort(CompareByPropertyText(L"P", true));
  EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{9, 2, 10, 77}));
}
