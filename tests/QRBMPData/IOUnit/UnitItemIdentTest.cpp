/*
 * Checks the identifier that names a unit, port or item by device, unit, index and type, together
 * with the object reference it can carry. The helpers at the top rebuild the expected debug text,
 * including the addresses printed in it, and the tests compare whole strings with it. What matters
 * throughout is which operations refresh that text, which keep or drop the reference, and which
 * report a change. The last tests cover comparison, copying and creation through the class broker,
 * which needs the model types registered first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObject.h"

using namespace Mpd_ns;

namespace {

// Prints two hex digits for each byte of a pointer, padded with zeros: a pointer of 8 bytes gives
// 0x and 16 digits.
std::wstring Address(const void* pointer) {
  return Platform::FormatW(L"0x%0*llx", static_cast<int>(sizeof(void*) * 2),
                           static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
}

// The identifier's own part of every debug text.
std::wstring Own(TBUnitItemIdent& ident) {
  // The cast comes before the address is taken, because a base class part may lie at another
  // address than the whole object, and the debug text shows that of the edit object.
  return L" MPUID(" + Address(static_cast<Bo_ns::TQRBEditObject*>(&ident)) + L") RefCnt(0)";
}

// The debug text is read through GetLabel(). It is not the text of GetLabelText(): after
// SetLabelText a later test finds "two" there, while this one still begins with U(3).
std::wstring Text(TBUnitItemIdent& ident) { return ident.GetLabel()->GetText(); }

// In these rows unit 0 falls to the general P/I form whatever the rest holds. With a unit, type 1
// gives U alone for index 0 and U with P for another index; other types need an index above 0 for
// the item form, so unit 3, index 0, type 4 is general again.
TEST(UnitItemIdent, DebugTextTakesTheFirstFormatThatHolds) {
  struct Case {
    // One index field serves ports and items, and the type decides which is meant. The type is
    // kept in full: 0x0104 prints as 260.
    std::uint16_t unit, index, type;
    std::uint8_t device;
    const wchar_t* head;
    const wchar_t* device_part;
    // The expected answers of IsUnit, IsPort and IsItem. A port ident counts as a unit ident as
    // well, as the row with U(3) P(2) shows.
    bool unit_, port, item;
  } cases[] = {
      {0, 0, 0, 0, L"U(0) P/I(0) T(0)", L"", false, false, false},
      {3, 2, 1, 0, L"U(3) P(2)", L"", true, true, false},
      {3, 0, 1, 0, L"U(3)", L"", true, false, false},
      {3, 5, 2, 0, L"U(3) I(5) T(2)", L"", false, false, true},
      {3, 5, 0x0104, 0, L"U(3) I(5) T(260)", L"", false, false, true},
      {3, 9, 8, 7, L"U(3) I(9) T(8)", L" Dev(7)", false, false, true},
      {0, 5, 2, 0, L"U(0) P/I(5) T(2)", L"", false, false, false},
      {3, 0, 4, 0, L"U(3) P/I(0) T(4)", L"", false, false, false},
      {0, 4, 1, 200, L"U(0) P/I(4) T(1)", L" Dev(200)", false, false, false},
  };
  for (const Case& c : cases) {
    TBUnitItemIdent ident(c.unit, c.index, c.type, nullptr, c.device);
    EXPECT_EQ(Text(ident), c.head + std::wstring(c.device_part) + Own(ident) + L" parent(<NO Parent>)")
        << c.head;
    EXPECT_EQ(ident.IsUnit(), c.unit_) << c.head;
    EXPECT_EQ(ident.IsPort(), c.port) << c.head;
    EXPECT_EQ(ident.IsItem(), c.item) << c.head;
    EXPECT_EQ(ident.GetCaption(), Text(ident)) << "no reference, the caption is the text";
  }
}

TEST(UnitItemIdent, ReferenceAndParentAppearInTheText) {
  Bo_ns::TQRBEditObjectDummy fader(L"Fader 4", 0, nullptr);
  Bo_ns::TListObject entry(static_cast<Bo_ns::IQRBEditObject*>(&fader));
  entry.SetCaption(L"Row");
  // This constructor takes unit and index packed in one word: 0x00030002 is unit 3 in the upper
  // half and index 2 in the lower. Type and device are both 1.
  TBUnitItemIdent ident(0x00030002u, 1, 1, nullptr);
  ident.AssignRefEntry(entry);
  EXPECT_EQ(ident.GetRefObject(), &fader);
  // The reference operations leave the text as it was.
  EXPECT_EQ(Text(ident), L"U(3) P(2) Dev(1)" + Own(ident) + L" parent(<NO Parent>)");
  // Needed after AssignRefEntry, since only a rebuilt text shows the new reference.
  ident.UpdateDebugText();
  const std::wstring withRef = L"U(3) P(2) Dev(1)" + Own(ident) + L" RefMPO/Cnt(" +
                               Address(static_cast<Bo_ns::IQRBEditObject*>(&fader)) +
                               L"/0 - Fader 4) parent(<NO Parent>)";
  EXPECT_EQ(Text(ident), withRef);
  // With a reference the caption goes beyond the text: a slash, the caption of the list entry, an
  // arrow and the name of the object.
  EXPECT_EQ(ident.GetCaption(), withRef + L"/Row -> Fader 4");

  Bo_ns::TQRBEditObjectDummy panel(L"Panel A", 0, nullptr);
  // The hook answers false but still brings the new parent into the text, without a call of
  // UpdateDebugText.
  EXPECT_FALSE(ident.EditHookTest1(&panel));
  EXPECT_NE(Text(ident).find(L" parent(Panel A)"), std::wstring::npos);

  EXPECT_TRUE(ident.ReleaseRefObject());
  // The first release emptied the reference, so a second has nothing to do and says so.
  EXPECT_FALSE(ident.ReleaseRefObject());
  EXPECT_EQ(ident.GetRefObject(), nullptr);
}

TEST(UnitItemIdent, ReferenceToAModelObjectIsItsEditObjectNeverOwned) {
  TBUnitItemIdent* ident = nullptr;
  // Lives to the end of the test, past the delete below, so its name can still be read to show
  // that the ident did not take it along.
  TMPObject object(nullptr, 0, 0, 0);
  ident = new TBUnitItemIdent(4, 1, 1, &object, 2);
  EXPECT_EQ(ident->GetRefObject(), object.AsEO());
  EXPECT_NE(Text(*ident).find(L" RefMPO/Cnt("), std::wstring::npos);
  delete ident;  // leaves the object alone
  EXPECT_EQ(object.AsEO()->GetName(), object.GetName());
}

TEST(UnitItemIdent, SettersChangeTypeTextAndReferenceAsTheyShould) {
  Bo_ns::TQRBEditObjectDummy key(L"Key", 0, nullptr);
  TBUnitItemIdent ident(3, 5, 4, nullptr, 0);
  ident.AssignRefEntry(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(&key)));

  const std::wstring before = Text(ident);
  // The arguments are device 9, unit 8 and index 7. The type is not part of them and stays 4.
  ident.SetFromPortIdent(TUnitItemIdent(9, 8, 7));
  EXPECT_EQ(Text(ident), before) << "SetFromPortIdent keeps the text";
  EXPECT_EQ(ident.GetRefObject(), &key) << "and the reference";
  EXPECT_EQ(ident.GetType(), 4);
  EXPECT_EQ(MakeUnitItemIdent(ident), TUnitItemIdent(9, 8, 7));

  EXPECT_TRUE(ident.SetPort(2));
  EXPECT_EQ(ident.GetType(), 1) << "a port makes the ident a unit or port ident";
  // The first refresh since SetFromPortIdent, so unit 8 and device 9 appear only now, along with
  // port 2 and the reference assigned at the start.
  EXPECT_EQ(Text(ident), L"U(8) P(2) Dev(9)" + Own(ident) + L" RefMPO/Cnt(" +
                             Address(static_cast<Bo_ns::IQRBEditObject*>(&key)) +
                             L"/0 - Key) parent(<NO Parent>)");
  // The setters answer whether something changed; port 2 and unit 8 are already in place.
  EXPECT_FALSE(ident.SetPort(2));
  EXPECT_FALSE(ident.SetUnit(8));
  EXPECT_TRUE(ident.SetItem(6, 2));
  EXPECT_EQ(ident.GetType(), 2);
  EXPECT_FALSE(ident.SetItem(6, 0)) << "type 0 keeps the type";
  EXPECT_FALSE(ident.SetDevice(9));
  EXPECT_TRUE(ident.SetType(8));

  // The first word holds the type in its upper half, then the reserved byte, then the device:
  // 0x00010305 is type 1, reserved 3, device 5. In the second, 0x00040002 is index 4 and unit 2.
  TBUnitItemIdent::TIdent whole = TBUnitItemIdent::TIdent::FromWords(0x00010305u, 0x00040002u);
  EXPECT_EQ(whole.reserved, 3);
  ident.SetIdent(whole);
  EXPECT_EQ(ident.GetRefObject(), nullptr) << "SetIdent drops the reference";
  EXPECT_EQ(Text(ident), L"U(2) P(4) Dev(5)" + Own(ident) + L" parent(<NO Parent>)");
  EXPECT_EQ(ident.GetIdent().FirstWord(), 0x00010305u);
  EXPECT_EQ(ident.GetIdent().SecondWord(), 0x00040002u);
}

TEST(UnitItemIdent, SameObjectComparesTheWholeIdentOnly) {
  Bo_ns::TQRBEditObjectDummy key(L"Key", 0, nullptr);
  TBUnitItemIdent a(3, 5, 2, nullptr, 1);
  TBUnitItemIdent b(3, 5, 2, nullptr, 1);
  a.SetLabelText(L"one");
  b.SetLabelText(L"two");
  b.AssignRefEntry(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(&key)));
  EXPECT_TRUE(a.IsSameObject(&b));
  // The same ident as a, given as words: type 2, device 1, index 5, unit 3. This form leaves the
  // reserved byte at 0, so the two compare equal.
  TBUnitItemIdent c(0x00020001u, 0x00050003u);
  EXPECT_EQ(c.GetIdent().reserved, 0);
  EXPECT_TRUE(a.IsSameObject(&c));
  c.SetIdent(TBUnitItemIdent::TIdent::FromWords(0x00020101u, 0x00050003u));
  EXPECT_FALSE(a.IsSameObject(&c)) << "the reserved byte counts";
  EXPECT_FALSE(a.IsSameObject(&key));

  TBUnitItemIdent copy(b);
  EXPECT_TRUE(copy.IsSameObject(&b));
  EXPECT_EQ(copy.GetLabelText(), L"") << "the copy takes the ident only";
  EXPECT_EQ(copy.GetRefObject(), nullptr);
  int user = 0;
  b.SetUserPointer(&user);
  copy = b;
  EXPECT_EQ(copy.GetLabelText(), L"two") << "assignment takes everything";
  EXPECT_EQ(copy.GetUserPointer(), &user);
  EXPECT_EQ(copy.GetRefObject(), &key);
  // The text begins with the address of the copy, not that of b, so assignment builds it anew for
  // its own object.
  EXPECT_EQ(Text(copy).find(L"U(3) I(5) T(2) Dev(1)" + Own(copy)), 0u);
}

TEST(UnitItemIdent, CloneThroughTheClassBrokerKeepsTheIdentifier) {
  // Remembered so that the test withdraws the registration at its end only if it was the one to
  // make it.
  const bool wasRegistered = IsMPTypesRegistered();
  ASSERT_TRUE(RegisterMPTypes());
  TBUnitItemIdent ident(3, 2, 1, nullptr, 4);
  ident.SetLabelText(L"In 2");
  Bo_ns::IQRBClass* clone = ident.Clone();
  auto* copy = dynamic_cast<TBUnitItemIdent*>(clone);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsSameObject(&ident));
  EXPECT_EQ(copy->GetLabelText(), L"In 2");
  EXPECT_TRUE(*copy->GetClassInfo()->GetClassID() == CLSID_TBUnitItemIdent);
  EXPECT_TRUE(copy->IsValueType());
  // The caller owns what Clone returns, as it does the object from Create below.
  delete clone;
  // The broker's form keeps the parent's block object as the user pointer.
  TMPObject parent(nullptr, 0, 0, 0);
  Bo_ns::TQRBClassInfo* info = nullptr;
  Bo_ns::IQRBClass* made =
      Bo_ns::GetQRBClassBroker()->Create(&CLSID_TBUnitItemIdent, &parent, info, false);
  auto* made_ident = dynamic_cast<TBUnitItemIdent*>(made);
  ASSERT_NE(made_ident, nullptr);
  // The user pointer is untyped, so the cast must name the same base class part that the broker
  // stored; the address of the whole object could differ.
  EXPECT_EQ(made_ident->GetUserPointer(), static_cast<Bo_ns::TBlockObject*>(&parent));
  delete made;
  if (!wasRegistered) UnregisterMPTypes();
}

}  // namespace
