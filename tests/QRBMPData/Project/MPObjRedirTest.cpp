/*
 * Checks that a TMPObjRedir shows a filtered view of another vector: it holds no elements of its
 * own but passes on those of the target whose mixer number matches its own. The scope fills a
 * target with elements of mixers 2, 3 and 2 and supplies a parent with ID 2. The tests then
 * compare size, index in both directions and edit object name, once for a redirector built
 * directly, once for one made by the class broker, and once without parent and target.
 */
#include <gtest/gtest.h>

#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Project/MPObjRedir.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

const TQRBClassID kMixerChildID =
    MakeClassID(0x5A1E0002, 0x0002, 0x4002, {0x80, 0x02, 0, 0, 0, 0, 0, 0x29});

// A model object of a mixer: its mixer number is its value.
class TMixerChild : public TMPObject, public IVirtualMixerVirtualChild {
 public:
  TMixerChild(IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  // The form the class broker needs: CreateMixerChild passes the class info straight on.
  TMixerChild(IBlockObject* parent, TQRBClassInfo* info) : TMPObject(parent, info) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TMixerChild"; }
  std::uint8_t GetMixerNumber() override { return mixer; }
  bool SetMixerNumber(std::uint8_t number) override {
    mixer = number;
    return true;
  }
  // Looks the mixer up from this object's place in the model and its current number, so the answer
  // follows SetMixerNumber.
  IVirtualMixer* GetVirtualMixer() override { return TVirtualMixerVirtualChild::MixerOf(this, mixer); }
  // Belongs to no mixer until a number is set, so a freshly inserted element matches no redirector
  // of a real mixer.
  std::uint8_t mixer = VMIXER_NONE;
};

IQRBClass* CreateMixerChild(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TMixerChild(parent, info);
}

struct RedirScope {
  // Registration has to come first, because the target creates its elements from their class ID
  // through the broker.
  RedirScope() {
    GetQRBClassBroker()->Register(&kMixerChildID, &CreateMixerChild, "QrbTest::TMixerChild");
    GetQRBClassBroker()->Register(&CLSID_TMPObjRedir, &CreateMPObjRedir, "Mpd_ns::TMPObjRedir");
    // Positions 0 and 2 belong to mixer 2 and position 1 to mixer 3, so the filtered index 1
    // stands for target index 2.
    for (std::uint8_t mixer : {2, 3, 2}) {
      auto* element = dynamic_cast<TMixerChild*>(target.InsertNewObject(-1));
      element->mixer = mixer;
    }
    owner.mixer = 2;
  }
  // Members are built in this order, so the framework is there before the target and the owner and
  // outlives both.
  QrbTest::TFrameworkScope framework;
  TMPObjectVec target{&kMixerChildID, nullptr, 4, L"Net", 0};
  // A redirector serves the mixer whose ID is its parent's.
  TMixerChild owner{nullptr, 2u};
};

TEST(ObjectRedirector, PresentsOnlyTheTargetsElementsOfItsMixer) {
  RedirScope scope;
  TMPObjRedir redirector(&scope.owner, 3, &scope.target);
  EXPECT_EQ(redirector.GetID(), 3u);
  EXPECT_EQ(redirector.GetMixerNumber(), 2);
  ASSERT_EQ(redirector.Size(), 2u);
  EXPECT_EQ(redirector.GetByIndex(0), scope.target.GetByIndex(0));
  EXPECT_EQ(redirector.GetByIndex(1), scope.target.GetByIndex(2));
  // Index 2 is valid in the target but past the end of the filtered view, which has two elements.
  EXPECT_EQ(redirector.GetByIndex(2), nullptr);
  // The result is the position in the view, 1, and not the target's own index 2. An element of
  // another mixer gives -1 although the target holds it.
  EXPECT_EQ(redirector.GetIndexOf(scope.target.GetByIndex(2)), 1);
  EXPECT_EQ(redirector.GetIndexOf(scope.target.GetByIndex(1)), -1);
  EXPECT_EQ(redirector.GetTarget(), static_cast<IBlockObject*>(&scope.target));
  EXPECT_EQ(std::wstring(redirector.GetElemName()), L"Net");
  // A search limited to position 0 is a prefix test, so the text after the opening quote stays
  // open.
  EXPECT_EQ(redirector.GetEditObject()->GetName().rfind(L"const TQRBEditObjectIMPRD * - \"", 0),
            0u);
}

TEST(ObjectRedirector, TheClassBrokerFormTakesIDAndTarget) {
  RedirScope scope;
  // The parameters are positional: first the ID, then the target as an untyped pointer. The cast
  // to IBlockObject has to come before the one to void, because the address of that base can
  // differ from the object's own.
  TQRBClassInfo* info = new TQRBClassInfo(
      &CLSID_TMPObjRedir,
      TQRBVarParam(
          TQRBPropertyData(std::uint32_t{7}),
          TQRBPropertyData(static_cast<void*>(static_cast<IBlockObject*>(&scope.target)))));
  IQRBClass* created = GetQRBClassBroker()->Create(&CLSID_TMPObjRedir, &scope.owner, info, false);
  auto* redirector = dynamic_cast<TMPObjRedir*>(created);
  ASSERT_NE(redirector, nullptr);
  EXPECT_EQ(redirector->GetID(), 7u);
  EXPECT_EQ(redirector->Size(), 2u);
  // The deletion is announced while the object is still whole, and the test deletes it itself
  // because it was created on the heap.
  AnnounceDelete(redirector);
  delete redirector;
}

TEST(ObjectRedirector, WithoutATargetEverythingIsEmptyAndRenamingChangesNothing) {
  RedirScope scope;
  TMPObjRedir redirector(nullptr, 1, nullptr);
  EXPECT_EQ(redirector.Size(), 0u);
  EXPECT_EQ(redirector.GetByIndex(0), nullptr);
  EXPECT_EQ(redirector.GetMixerNumber(), VMIXER_NONE);
  EXPECT_EQ(redirector.GetEditObject()->GetName(),
            L"const TQRBEditObjectIMPRD * - \"NO Mapped BO\"");
  // The refused label must also leave the name as it was, which the next check confirms.
  EXPECT_FALSE(redirector.GetEditObject()->SetLabel(L"Other"));
  EXPECT_EQ(redirector.GetEditObject()->GetName(),
            L"const TQRBEditObjectIMPRD * - \"NO Mapped BO\"");
}

}  // namespace
