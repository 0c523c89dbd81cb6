/*
 * Checks the table-driven registration of the model's classes with the class broker, and the
 * objects the broker then creates. Registering, removing and registering again must work within
 * one process, and repeated calls in either direction must not throw. Removal has to give back the
 * framework's own item-ID classes, which the model's table also lists. The last test stands apart
 * and covers the conversion of unit items into keys.
 */
#include <gtest/gtest.h>

#include "QRBData/ItemID.h"
#include "QRBData/ItemIDBits.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// The destructor body runs before the framework member is destroyed, so the classes are removed
// while the framework is still up, even when an assertion ends the test early.
struct TFactoryScope {
  QrbTest::TFrameworkScope framework;
  ~TFactoryScope() { UnregisterMPTypes(); }
};

TEST(ClassFactory, RegistersEveryClassOnceAndRemovesThemAgain) {
  TFactoryScope s;
  std::size_t count = 0;
  const TMPClassRegistration* table = GetMPClassTable(count);
  ASSERT_GT(count, 0u);
  EXPECT_TRUE(RegisterMPTypes());
  EXPECT_TRUE(IsMPTypesRegistered());
  for (std::size_t i = 0; i < count; ++i)
    EXPECT_TRUE(GetQRBClassBroker()->IsRegistered(table[i].classID));
  EXPECT_NE(GetQRBClassBroker()->FindTypeDef(L"MP5_LOGICID"), nullptr);
  // Registering twice must be harmless; the answer of the second call is left open here.
  EXPECT_NO_THROW(RegisterMPTypes());
  UnregisterMPTypes();
  EXPECT_FALSE(IsMPTypesRegistered());
  for (std::size_t i = 0; i < count; ++i) {
    // Compared by value through the pointers, because the table may hold another address for an
    // equal class ID.
    bool framework =
        *table[i].classID == ClassID_TItemID || *table[i].classID == ClassID_TItemIDBits;
    // The framework's own item-ID classes come back; the model's are gone.
    EXPECT_EQ(GetQRBClassBroker()->IsRegistered(table[i].classID), framework) << table[i].className;
  }
  EXPECT_NO_THROW(UnregisterMPTypes());
  // A second start in the same process.
  EXPECT_TRUE(RegisterMPTypes());
  for (std::size_t i = 0; i < count; ++i)
    EXPECT_TRUE(GetQRBClassBroker()->IsRegistered(table[i].classID));
}

// With nothing registered there is nothing to undo, so the framework's own item-ID class must
// survive the call.
TEST(ClassFactory, UnregisterWithoutRegistrationDoesNothing) {
  TFactoryScope s;
  EXPECT_NO_THROW(UnregisterMPTypes());
  EXPECT_TRUE(GetQRBClassBroker()->IsRegistered(&ClassID_TItemID));
}

TEST(ClassFactory, ObjectsCarryTheIDOfTheClassAskedFor) {
  TFactoryScope s;
  RegisterMPTypes();
  // Create takes info by reference, so it is set back to null before each further call and no
  // result carries over.
  TQRBClassInfo* info = nullptr;
  IQRBClass* created = GetQRBClassBroker()->Create(&CLSID_TMPProject, nullptr, info, false);
  ASSERT_NE(created, nullptr);
  auto* project = dynamic_cast<TMPProject*>(created);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->GetParent(), nullptr);
  EXPECT_EQ(project->GetID(), 2u);
  EXPECT_TRUE(*created->GetClassInfo()->GetClassID() == CLSID_TMPProject);
  // The parent lives on the stack and is passed as a plain pointer. The child is deleted
  // explicitly below, while its parent still exists.
  TMPObject parent(nullptr, 9, 0, 0);
  info = nullptr;
  IQRBClass* child = GetQRBClassBroker()->Create(&CLSID_TMPObject, &parent, info, false);
  auto* object = dynamic_cast<TMPObject*>(child);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetParent(), static_cast<IBlockObject*>(&parent));
  EXPECT_TRUE(*child->GetClassInfo()->GetClassID() == CLSID_TMPObject);
  delete object;
  delete project;
  info = nullptr;
  // A class ID that no registration names.
  const TQRBClassID unknown =
      MakeClassID(0x0BADC0DE, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});
  EXPECT_THROW(GetQRBClassBroker()->Create(&unknown, nullptr, info, false), ClassBrokerError);
}

TEST(ClassFactory, UnitItemsTurnIntoTheirKeys) {
  TBUnitItemIdent item(7, 3, 1, nullptr, 65);
  // The kind is the last constructor argument of the item but comes first in the key: (7, 3, 1,
  // nullptr, 65) becomes (65, 7, 3), and the 1 does not appear.
  EXPECT_EQ(MakeUnitItemIdent(item), TUnitItemIdent(65, 7, 3));
  TShortIdent b;
  InitShortIdentFromUnitItem(b, item);
  EXPECT_EQ(b.kind, 65);
  EXPECT_EQ(b.id, 7);
  EXPECT_EQ(b.sub, 3);
}

}  // namespace
