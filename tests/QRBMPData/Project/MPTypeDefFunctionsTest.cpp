/*
 * Checks how the Init...TypeDef functions fill the parameter list of a TQRBClassInfo, and which
 * provider FindItemIDProvider returns for a code. Each test opens a framework scope, builds a
 * definition and a class info, runs one function on them and reads the parameters back by index.
 * The values come from up to three places: an XML node, the parameters the class info already
 * carries, and the definition itself. The tests pin down which of these wins when others are
 * absent.
 */
#include <gtest/gtest.h>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Global/GlobalIntf.h"

#include "QRBData/ItemIDRefBase.h"
#include "QRBData/PropertyDescription.h"
#include "support/ModelFakes.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPTypeDefFunctions.h"
#include "support/PropertyTestModel.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// An XML definition node with the entry "Options".
struct TOptionsNode {
  // The property is bound to the address of options, which is declared before node and so is built
  // first and destroyed last.
  explicit TOptionsNode(std::uint8_t value) : options(value) {
    TQRBPropertyInfoTypesEx d[] = {
        {L"Options", &ttypUInt8, tstor(&options, 0, 8), &taccReadWrite, &tpresPlain}};
    node.AddProperties(d, 1, PROP_GROUP_FIXED_NAME);
    node.SetPropertyUInt8(L"Options", value);
  }
  std::uint8_t options;
  QrbTest::PropModel node;
};

TEST(TypeDefFunctions, ItemIDOutsideADeviceHasNoProviderAndTheNoneDefault) {
  QrbTest::TFrameworkScope framework;
  TMPObject owner(nullptr, 1, 0, 0);
  TQRBItemIDDef def(&IDSchemeFaderChannel, GetNoFilter());
  TQRBClassInfo info(&ClassID_TItemID);
  EXPECT_TRUE(InitItemIDTypeDef(&def, &owner, nullptr, &info));
  ASSERT_EQ(info.GetParamCount(), 5);
  EXPECT_EQ(info.GetParam(0).GetPointer(), nullptr);
  // A void pointer compares by raw address, so the definition is first cast to the base class
  // whose pointer is stored; another base of the same object could have a different address.
  EXPECT_EQ(info.GetParam(1).GetPointer(),
            static_cast<void*>(static_cast<TBaseQRBDataTypeDef*>(&def)));
  EXPECT_EQ(info.GetParam(3).ToUInt32(), 0u);
  EXPECT_EQ(info.GetParam(4).GetPointer(), nullptr);
}

TEST(TypeDefFunctions, ItemIDKeepsADefaultTheClassInfoCarries) {
  QrbTest::TFrameworkScope framework;
  TMPProject project(nullptr, 2, nullptr);
  TMPObject owner(&project, 1, 0, 0);
  owner.ResolveProject();
  TQRBItemIDDef def(&IDSchemeMuteLogic, GetNoFilter());
  // The 255 goes in as parameter 0 and must come out as parameter 3, because parameter 0 is taken
  // by the project.
  TQRBClassInfo info(&ClassID_TItemID, TQRBVarParam(TQRBPropertyData(std::uint32_t{255})));
  InitItemIDTypeDef(&def, &owner, nullptr, &info);
  EXPECT_EQ(info.GetParam(3).ToUInt32(), 255u);
  EXPECT_EQ(info.GetParam(0).GetPointer(), static_cast<void*>(project.AsIR()));
}

// Colour codes are found below the palette the TFT preview shows.
TEST(TypeDefFunctions, ColourCodesAreFoundBelowThePreviewPalette) {
  QrbTest::TFrameworkScope framework;
  TMPProject project(nullptr, 2, nullptr);
  TMPObject owner(&project, 1, 0, 0);
  owner.ResolveProject();
  // The cast gives null both for a child that is not found and for one without this interface, so
  // the assertion has to come before the pointer is used.
  auto* preview = dynamic_cast<Bo_ns::IItemIDProviding*>(
      project.GetGlobalData()->FindChildByName(L"TFTPreviewPalette"));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(FindItemIDProvider(37, &owner), preview->GetItemIDProvider());
  EXPECT_EQ(FindItemIDProvider(10, &owner), nullptr);
  EXPECT_EQ(FindItemIDProvider(999, &owner), nullptr);
}

TEST(TypeDefFunctions, AudioOptionsComeFromTheNodeFirst) {
  QrbTest::TFrameworkScope framework;
  TQRBAudioIDDef def;
  TOptionsNode node(3);
  ASSERT_EQ(node.node.GetPropertyUInt8(L"Options"), 3);
  // Options is parameter 3. The list starts with 7 there, and the node's 3 replaces it.
  TQRBClassInfo given(&CLSID_TAudioID,
                      TQRBVarParam(TQRBPropertyData(), TQRBPropertyData(L""), TQRBPropertyData(0),
                                   TQRBPropertyData(std::int32_t{7})));
  InitAudioIDTypeDef(&def, nullptr, &node.node, &given);
  ASSERT_EQ(given.GetParamCount(), 4);
  EXPECT_EQ(given.GetParam(3).ToInt32(), 3);
  TQRBClassInfo kept(&CLSID_TAudioID,
                     TQRBVarParam(TQRBPropertyData(), TQRBPropertyData(L""), TQRBPropertyData(0),
                                  TQRBPropertyData(std::int32_t{7})));
  // Without a node the 7 already in the list stays.
  InitAudioIDTypeDef(&def, nullptr, nullptr, &kept);
  EXPECT_EQ(kept.GetParam(3).ToInt32(), 7);
  // With neither node nor parameters, the options become 1 and parameter 2 becomes 0.
  TQRBClassInfo fresh(&CLSID_TAudioID);
  InitAudioIDTypeDef(&def, nullptr, nullptr, &fresh);
  EXPECT_EQ(fresh.GetParam(3).ToInt32(), 1);
  EXPECT_EQ(fresh.GetParam(2).ToInt32(), 0);
}

TEST(TypeDefFunctions, LogicOptionsFallBackToTheDefinition) {
  QrbTest::TFrameworkScope framework;
  // Neither a node nor a carried parameter is given here, so the 4 can only come from the
  // definition.
  TQRBLogicIDDef def(4);
  TQRBClassInfo info(&CLSID_TLogicID);
  InitLogicIDTypeDef(&def, nullptr, nullptr, &info);
  ASSERT_EQ(info.GetParamCount(), 3);
  EXPECT_EQ(info.GetParam(2).ToInt32(), 4);
  TQRBPotProviderIDDef provider(1, 23);
  TQRBClassInfo pot(&CLSID_TPotProviderID);
  InitPotProviderIDTypeDef(&provider, nullptr, nullptr, &pot);
  EXPECT_EQ(pot.GetParam(0).ToUInt32(), 1u);
  EXPECT_EQ(pot.GetParam(1).ToUInt32(), 23u);
}

TEST(TypeDefFunctions, ContainerProviderOnlyForTFTControls) {
  QrbTest::TFrameworkScope framework;
  TMPObject owner(nullptr, 1, 0, 0);
  TQRBClassInfo info(&CLSID_TLogicID, TQRBVarParam(TQRBPropertyData(std::uint32_t{9})));
  // This owner leaves the class info as it was: the call still returns true, the list keeps its
  // single 9, and the null definition is accepted.
  EXPECT_TRUE(InitTFTContainerProviderTypeDef(nullptr, &owner, nullptr, &info));
  ASSERT_EQ(info.GetParamCount(), 1);
  EXPECT_EQ(info.GetParam(0).ToUInt32(), 9u);
}

}  // namespace
