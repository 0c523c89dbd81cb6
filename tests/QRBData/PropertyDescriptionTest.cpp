/*
 * Checks the description of a property, which joins four parts: type, storage, access and
 * presentation. Each part is either referenced or owned by the description, and copying, moving
 * and binding to another object must keep that distinction, or a part would be freed twice or
 * point to the wrong object. The other tests follow the parts one by one: bit masks in storage,
 * ranges taken from a native type, and formatting through a unit or a function.
 */
#include <gtest/gtest.h>

#include <memory>

#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"

using namespace Bo_ns;

TEST(PropertyDescription, NameIsUpperCasedAndMasksFollowTheField) {
  std::uint8_t byte = 0;
  TQRBPropertyInfoTypesEx d(L"MixedName", &ttypUInt8, tstor(&byte, 0, 8), &taccReadWrite,
                            &tpresPlain);
  EXPECT_EQ(d.GetName(), L"MIXEDNAME");
  // A field as wide as its byte gets a mask of all 32 bits rather than 0xFF. A real bit field is
  // shifted into place: three bits from bit 2 are 7 << 2 = 0x1C.
  EXPECT_EQ(tstor(&byte, 0, 8).GetMask(), 0xFFFFFFFFu);
  EXPECT_EQ(tstor(&byte, 2, 3).GetMask(), 0x1Cu);
  std::uint32_t word = 0;
  EXPECT_EQ(tstor(&word, 0, 32).GetMask(), 0xFFFFFFFFu);
}

TEST(PropertyDescription, IsValidFor) {
  std::uint8_t byte = 0;
  // Bits 4 to 8 reach past the eight bits of the byte, so a number is refused. The check does not
  // apply to a text, which is accepted with the same storage.
  tstor wide(&byte, 4, 5);
  EXPECT_FALSE(wide.IsValidFor(TQRBPropertyData(std::uint8_t{1})));
  EXPECT_TRUE(wide.IsValidFor(TQRBPropertyData(L"text")));
  tstor bit(&byte, 0, 1);
  // The floating types are treated differently: a double is accepted for a one-bit field, a float
  // is not.
  EXPECT_TRUE(bit.IsValidFor(TQRBPropertyData(1.0)));
  EXPECT_FALSE(bit.IsValidFor(TQRBPropertyData(1.0f)));
}

TEST(PropertyDescription, SameDescriptionIgnoresBaseNameAndWriteMode) {
  std::uint8_t a = 0, b = 0;
  TQRBPropertyInfoTypesEx d1(L"X", &ttypUInt8, tstor(&a, 1, 2), &taccReadWrite, &tpresPlain);
  // d2 differs from d1 in name and base address and still counts as the same. The next two each
  // change one thing that does matter: d3 the first bit of the field, d4 the type.
  TQRBPropertyInfoTypesEx d2(L"Y", &ttypUInt8, tstor(&b, 1, 2), &taccReadWrite, &tpresPlain);
  EXPECT_TRUE(d1.IsSameDescription(d2));
  TQRBPropertyInfoTypesEx d3(L"X", &ttypUInt8, tstor(&a, 2, 2), &taccReadWrite, &tpresPlain);
  EXPECT_FALSE(d1.IsSameDescription(d3));
  TQRBPropertyInfoTypesEx d4(L"X", &ttypInt8, tstor(&a, 1, 2), &taccReadWrite, &tpresPlain);
  EXPECT_FALSE(d1.IsSameDescription(d4));
  // The second argument is the write mode and is left out of the comparison, while a difference in
  // the first makes the two unequal.
  EXPECT_TRUE(tacc(1, 0) == tacc(1, 1));
  EXPECT_FALSE(tacc(1, 1) == tacc(0, 1));
}

TEST(PropertyDescription, CopyAndMoveKeepOneOwnerPerPart) {
  // All four parts are passed by address, so they are referenced: the copy points to the same type
  // and owns nothing.
  TQRBPropertyInfoTypesEx refs(L"R", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  TQRBPropertyInfoTypesEx refCopy(refs);
  EXPECT_EQ(refCopy.GetType(), &ttypUInt8);
  EXPECT_EQ(refCopy.GetOwnership(), 0);

  // Passing the type by reference instead of by address makes the description keep a type of its
  // own, and the ownership bits record it.
  TQRBPropertyInfoTypesEx owning(L"O", ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  EXPECT_EQ(owning.GetOwnership(), PDESC_OWNS_TYPE);
  TQRBPropertyInfoTypesEx deep(owning);
  // As soon as one part is owned, a copy duplicates all four and owns them all, hence 0x0F and a
  // storage that is no longer tstorValue.
  EXPECT_EQ(deep.GetOwnership(), 0x0F);
  EXPECT_NE(deep.GetStorage(), &tstorValue);

  TQRBPropertyInfoTypesEx moved(std::move(owning));
  EXPECT_EQ(moved.GetOwnership(), PDESC_OWNS_TYPE);
  // The owned type must leave the source, or both descriptions would free it. The storage is
  // merely referenced, so the source may keep its pointer.
  EXPECT_EQ(owning.GetType(), nullptr);
  EXPECT_EQ(owning.GetStorage(), &tstorValue);
}

TEST(PropertyDescription, PresentationFormatsByType) {
  // The unit follows numbers but not texts: 2.5 becomes "2.500dB" with three decimals, while
  // "Hall" stays as it is. 4000000000 exceeds the signed 32-bit range and shows that unsigned
  // values are printed as such.
  TQRBVarParam unit{TQRBPropertyData(L"dB")};
  tpres withUnit(1, unit);
  const std::pair<TQRBPropertyData, const wchar_t*> cases[] = {
      {TQRBPropertyData(std::int16_t{-3}), L"-3dB"},
      {TQRBPropertyData(std::uint32_t{4000000000u}), L"4000000000dB"},
      {TQRBPropertyData(std::int8_t{-1}), L"-1dB"},
      {TQRBPropertyData(2.5), L"2.500dB"},
      {TQRBPropertyData(L"Hall"), L"Hall"}};
  for (const auto& [value, expected] : cases) {
    std::wstring text;
    EXPECT_TRUE(withUnit.FormatValue(nullptr, value, text));
    EXPECT_EQ(text, expected);
  }
  // A presentation that cannot format answers false and must leave the caller's text alone.
  std::wstring untouched = L"keep";
  EXPECT_FALSE(
      tpres(3, TQRBVarParam()).FormatValue(nullptr, TQRBPropertyData(std::int32_t{1}), untouched));
  EXPECT_EQ(untouched, L"keep");
  TQRBPropertyData out;
  EXPECT_FALSE(tpres(1, TQRBVarParam(), 1, TQRBVarParam())
                   .ConvertInput(nullptr, TQRBPropertyData(true), out));
}

namespace {

struct Seen {
  // The function travels through a void pointer, so the compiler cannot compare this signature
  // with the one the presentation calls. A change on either side has to be made on both.
  static void Format(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                     const TQRBVarParam&) {
    last = number;
    text = L"seen";
  }
  static inline std::intptr_t last = 0;
};

}  // namespace

TEST(PropertyDescription, OutputFunctionReceivesAWholeObjectAddress) {
  auto object = std::make_unique<IQRBClass>(static_cast<TQRBClassInfo*>(nullptr));
  tpres byFunction(2, TQRBVarParam(TQRBPropertyData(reinterpret_cast<void*>(&Seen::Format))));
  std::wstring text;
  EXPECT_TRUE(byFunction.FormatValue(nullptr, TQRBPropertyData(object.get()), text));
  EXPECT_EQ(text, L"seen");
  // The number is wide enough for a pointer, so an object's address arrives whole and can be
  // turned back into the object.
  EXPECT_EQ(reinterpret_cast<IQRBClass*>(Seen::last), object.get());
  EXPECT_TRUE(byFunction.FormatValue(nullptr, TQRBPropertyData(std::int16_t{-2}), text));
  // A narrow signed value is widened with its sign: -2 in 16 bits arrives as -2, not as 65534.
  EXPECT_EQ(Seen::last, -2);
}

TEST(PropertyDescription, NativeBoolDefinitionGivesARangedBoolType) {
  // The range 0 to 1 and the byte converter come from this definition, and the type built on it
  // has to report both, along with a default of type VT_BOOL.
  TQRBNativeTypeDef flag(VT_BOOL, 0, 1, GetByteConverter());
  ttyp type(&flag, nullptr, nullptr);
  EXPECT_EQ(type.GetTypeCode(), VT_BOOL);
  EXPECT_TRUE(type.HasRange());
  EXPECT_EQ(type.GetMaximum(), 1u);
  EXPECT_EQ(type.GetConverter(), GetByteConverter());
  EXPECT_EQ(type.GetDefault().GetType(), VT_BOOL);
}

TEST(PropertyDescription, APlainObjectTypeFreesTheClassInfoItShares) {
  // Leak-checked: a referencing description makes the info shared, and the type still frees it.
  ttyp type(&VarString2ClassID,
            TQRBVarParam(TQRBPropertyData(L"text"), TQRBPropertyData(std::uint32_t{8})));
  // The type is passed by address, so the description refers to it and does not own it. The type
  // was declared first and therefore outlives the description.
  TQRBPropertyInfoTypesEx d(L"S", &type, &tstorValue, &taccReadWrite, &tpresPlain);
  ASSERT_NE(type.GetClassInfo(), nullptr);
  EXPECT_TRUE(type.GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_SHARED));
}

namespace {

// Two objects of one class: the prototype is made for the first and bound to the second.
struct TBoundTarget {
  std::uint16_t word = 0;
  int calls = 0;
  // The getter has no object of its own and works on the pointer it is handed. Counting calls on
  // that target tells which object a bound description really addresses.
  static bool Get(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    auto* target = static_cast<TBoundTarget*>(self);
    ++target->calls;
    out = TQRBPropertyData(static_cast<std::uint32_t>(target->word));
    return true;
  }
};

}  // namespace

// A class's description bound to another of its objects moves its field with the object and
// calls the getter for that object; a part the prototype holds of its own, or an object named
// by a referenced part, cannot be bound anew.
TEST(PropertyDescription, APrototypeBoundToAnotherObjectMovesItsFieldAndCallsForThatObject) {
  TBoundTarget first;
  TBoundTarget second;
  // The distance in bytes from the prototype's object to the new one. Adding it to the address of
  // first.word gives second.word, since both objects have the same layout.
  const std::ptrdiff_t shift = reinterpret_cast<char*>(&second) - reinterpret_cast<char*>(&first);
  const tacc getter(TQRBGetter{&TBoundTarget::Get, &first}, TQRBVarParam(), TQRBSetter{},
                    TQRBVarParam());
  TQRBPropertyInfoTypesEx field(L"Field", ttypBits2, tstor(&first.word, 3, 2), taccReadWrite,
                                &tpresPlain);
  TQRBPropertyInfoTypesEx computed(L"Computed", ttypUInt32, tstorNone, getter, &tpresPlain);
  ASSERT_TRUE(field.CanBindAnew());
  ASSERT_TRUE(computed.CanBindAnew());

  TQRBPropertyInfoTypesEx boundField(field, &second, shift);
  // The property has no storage, so the shift has nothing to move and the base stays null. What
  // changes is the object handed to the getter.
  TQRBPropertyInfoTypesEx boundComputed(computed, &second, shift);
  EXPECT_EQ(boundField.GetName(), L"FIELD");
  EXPECT_EQ(boundField.GetStorage()->GetBase(), &second.word);
  // The mask belongs to the field and not to the object, so it survives binding: two bits from bit
  // 3 are 3 << 3 = 0x18.
  EXPECT_EQ(boundField.GetStorage()->GetMask(), 0x18u);
  EXPECT_EQ(boundField.GetType(), field.GetType());
  EXPECT_EQ(boundField.GetAccess(), field.GetAccess()) << "the plain access is shared";
  EXPECT_EQ(boundComputed.GetStorage()->GetBase(), nullptr);
  EXPECT_EQ(boundComputed.GetAccess()->GetEvents(), computed.GetAccess()->GetEvents());
  // Only second gets 41 while first.word stays 0, so the value read shows which object the getter
  // was called for.
  second.word = 41;
  TQRBPropertyData out;
  ASSERT_TRUE(boundComputed.GetAccess()->CallGetter(out));
  EXPECT_EQ(out.ToUInt32(), 41u);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(first.calls, 0);
  EXPECT_FALSE(boundComputed.IsSameDescription(computed)) << "bound to another object";
  // Copies and moves of a bound description keep its binding.
  TQRBPropertyInfoTypesEx copied(boundComputed);
  // Moving from a copy checks both operations in one step: the getter still reaches second, whose
  // count rises from 1 to 2.
  TQRBPropertyInfoTypesEx moved(std::move(copied));
  ASSERT_TRUE(moved.GetAccess()->CallGetter(out));
  EXPECT_EQ(second.calls, 2);

  // A referenced storage naming a field, a type of its own, an access calling two objects.
  tstor referenced(&first.word, 0, 4);
  TQRBPropertyInfoTypesEx byReference(L"Ref", ttypBits2, &referenced, &taccReadWrite,
                                      &tpresPlain);
  TQRBPropertyInfoTypesEx ownType(L"Text", ttyp(VT_LPWSTR), tstorNone, taccReadWrite,
                                  &tpresPlain);
  // The getter is tied to first and the change callback to second. Binding puts one new object in
  // place of one old one, so an access that names two has no single answer.
  const tacc split(TQRBGetter{&TBoundTarget::Get, &first}, TQRBVarParam(), TQRBSetter{},
                   TQRBVarParam(),
                   TQRBChangeCallback{
                       +[](void*, IQRBProperty*, const TQRBPropertyData&, TQRBPropertyData&, int) {},
                       &second},
                   TQRBChangeCallback{});
  TQRBPropertyInfoTypesEx twoTargets(L"Two", ttypUInt32, tstorNone, split, &tpresPlain);
  EXPECT_FALSE(byReference.CanBindAnew());
  EXPECT_FALSE(ownType.CanBindAnew());
  EXPECT_FALSE(twoTargets.CanBindAnew());
}
