/*
 * Covers the edit objects that stand for something editable by name, label and identity. A minimal
 * subclass shows the base defaults, the dummy holds a caption, a number and an object pointer and
 * compares by these three, and the container variant takes its name from a vector's element name.
 * Assigning and comparing first look at the kind of the other object, so foreign kinds and null
 * are refused. The clone and class ID tests need the framework scope before they use the broker.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QRBData/EditObject.h"
#include "QRBData/ObjectRegistry.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

namespace {

// A class that implements only what it must.
class TNamedThing : public TQRBEditObject {
 public:
  // Only the three overrides below are supplied, so every other answer in the first test comes
  // from the base class.
  explicit TNamedThing(std::wstring name) : name_(std::move(name)) {}
  std::wstring GetName() override { return name_; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(IQRBEditObject*) override { return false; }

 private:
  std::wstring name_;
};

}  // namespace

TEST(EditObject, BaseDefaultsNameByGetNameAndIdentity) {
  TNamedThing thing(L"Fader 1");
  TNamedThing other(L"Fader 1");
  EXPECT_EQ(thing.GetDefaultName(), L"Fader 1");
  // Without an override there is no label at all: the result is null, not an empty string, so
  // callers must check it.
  EXPECT_EQ(thing.GetLabel(), nullptr);
  EXPECT_TRUE(thing.IsSameObject(&thing));
  // Both things have the same name, yet the base compares addresses, so they differ.
  EXPECT_FALSE(thing.IsSameObject(&other));
  EXPECT_FALSE(thing.IsSameObject(nullptr));
  EXPECT_FALSE(thing.IsLogicRelated());
  EXPECT_FALSE(thing.EditHookTest1(&other));
  EXPECT_FALSE(thing.EditHookTest2(&other));
  EXPECT_EQ(thing.EditHookValue1(), 0);
  EXPECT_EQ(thing.EditHookValue2(), 0);
}

TEST(EditObjectDummy, IsTheSameObjectExactlyWhenCaptionValueAndObjectMatch) {
  int a = 0, b = 0;
  TQRBEditObjectDummy base(L"Header", 3, &a);
  // Each row after the first changes one thing against the base object. Captions compare exactly:
  // a lower-case h or a trailing blank already makes another object. The pointer counts by
  // address, so &b differs from &a although both integers are 0.
  struct Row {
    const wchar_t* caption;
    std::int32_t value;
    void* object;
    bool same;
  } rows[] = {
      {L"Header", 3, &a, true},  {L"header", 3, &a, false},  {L"Header", 4, &a, false},
      {L"Header", 3, &b, false}, {L"Header ", 3, &a, false},
  };
  for (const Row& row : rows) {
    TQRBEditObjectDummy other(row.caption, row.value, row.object);
    EXPECT_EQ(base.IsSameObject(&other), row.same) << row.caption << " " << row.value;
  }
  // Another kind of edit object falls back to identity.
  TNamedThing thing(L"Header");
  EXPECT_FALSE(base.IsSameObject(&thing));
  // Comparing with itself must hold on either path, by content or by identity.
  EXPECT_TRUE(base.IsSameObject(&base));
  EXPECT_FALSE(base.IsSameObject(nullptr));
}

TEST(EditObjectDummy, SetLabelReportsAChangeOnly) {
  TQRBEditObjectDummy dummy(L"Drop here", 0, nullptr);
  // Setting the present caption returns false, so a caller can skip its change handling. A
  // difference in case alone counts as a change.
  EXPECT_FALSE(dummy.SetLabel(L"Drop here"));
  EXPECT_TRUE(dummy.SetLabel(L"drop here"));
  EXPECT_EQ(dummy.GetName(), L"drop here");
  // The default name follows the caption instead of keeping the one from construction.
  EXPECT_EQ(dummy.GetDefaultName(), L"drop here");
}

TEST(EditObjectDummy, AssignAcceptsOnlyItsOwnKind) {
  int target = 0;
  TQRBEditObjectDummy source(L"Row", 9, &target);
  TQRBEditObjectDummy dummy(L"Old", 1, nullptr);
  TNamedThing thing(L"Thing");

  EXPECT_FALSE(dummy.AssignFrom(&thing));
  EXPECT_FALSE(dummy.AssignFrom(nullptr));
  // A refused assignment must leave the old caption untouched.
  EXPECT_EQ(dummy.GetName(), L"Old");

  EXPECT_TRUE(dummy.AssignFrom(&source));
  // Since sameness needs caption, value and pointer to match, this one check proves that all three
  // were copied.
  EXPECT_TRUE(dummy.IsSameObject(&source));

  // Through the class part: an object that is no edit object is refused without a cast.
  IQRBClass plainClass(&ClassID_TUID);
  TQRBEditObjectDummy fresh;
  EXPECT_FALSE(fresh.Assign(&plainClass));
  EXPECT_FALSE(fresh.Assign(nullptr));
  EXPECT_TRUE(fresh.Assign(&source));
  EXPECT_EQ(fresh.GetValue(), 9);
  // The pointer itself is copied, not the integer it points to, so source and copy share the
  // target.
  EXPECT_EQ(fresh.GetObject(), &target);
}

TEST(EditObjectDummy, AllInstancesShareOneClassInfoAndCloneThroughTheBroker) {
  QrbTest::TFrameworkScope framework;
  int target = 0;
  TQRBEditObjectDummy dummy(L"Header", 5, &target);
  TQRBEditObjectDummy other;
  // Class info belongs to the class, not the instance: two objects built with different
  // constructors get the same pointer.
  EXPECT_EQ(dummy.GetClassInfo(), other.GetClassInfo());
  EXPECT_TRUE(dummy.GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_SHARED));
  EXPECT_EQ(*dummy.GetClassInfo()->GetClassID(), ClassID_TQRBEditObjectDummy);
  EXPECT_TRUE(dummy.IsValueType());

  // Clone returns a base pointer that the caller owns, hence the unique_ptr; the cast below then
  // checks the concrete type.
  std::unique_ptr<IQRBClass> clone(dummy.Clone());
  auto* copy = dynamic_cast<TQRBEditObjectDummy*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &dummy);
  EXPECT_TRUE(copy->IsSameObject(&dummy));
  EXPECT_EQ(copy->GetClassInfo(), dummy.GetClassInfo());

  // The broker makes one from its class ID alone.
  TQRBClassInfo* info = nullptr;
  std::unique_ptr<IQRBClass> made(
      GetQRBClassBroker()->Create(&ClassID_TQRBEditObjectDummy, nullptr, info, false));
  // Created without any constructor values, the object must still be usable: empty caption and
  // value 0.
  auto* empty = dynamic_cast<TQRBEditObjectDummy*>(made.get());
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->GetName().empty());
  EXPECT_EQ(empty->GetValue(), 0);
}

TEST(EditObjectIBBC, IsNamedByTheContainersElementName) {
  QrbTest::TFrameworkScope framework;
  QrbTest::TTestVector vector(nullptr, 0, L"Channel");
  TQRBEditObjectIBBC edit(&vector);
  EXPECT_EQ(edit.GetName(), L"Channel");
  EXPECT_EQ(edit.GetDefaultName(), L"Channel");
  // The name belongs to the container, so renaming is refused and the old name stays.
  EXPECT_FALSE(edit.SetLabel(L"Other"));
  EXPECT_EQ(edit.GetName(), L"Channel");

  // A vector may have a null element name; it must come out as an empty string, because a
  // std::wstring cannot be built from null.
  QrbTest::TTestVector unnamed(nullptr, 0, nullptr);
  TQRBEditObjectIBBC noName(&unnamed);
  EXPECT_TRUE(noName.GetName().empty());
}
