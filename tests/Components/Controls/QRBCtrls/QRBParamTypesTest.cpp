// The action parameters over the types the program registers: the controls' plain types and
// the model's ID types, each set on a parameter object and read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"

namespace {

using Qrbobjedit::TQRBEditCtrlDragObject;

// Registration goes to state outside the fixture object, so it is done once for the suite and both
// tests look it up from there.
class ActionParamTypes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The ID parameters hold copies that the class broker makes.
    Mpd_ns::RegisterMPTypes();
    Qrb_ctrls::RegisterControlTypes();
    Qrbobjedit::RegisterModelParamTypes();
  }
};

// One row of the table. Each closure keeps its own C++ argument type, so the SetParam for that
// type is chosen at compile time while the loop treats the rows alike.
struct TypeCase {
  const char* type;
  std::function<bool(TQRBEditCtrlDragObject&)> set;
  // Returns nothing because the ASSERT macros used inside need a void function; a failed one
  // leaves only this check, and the loop goes on with the next row.
  std::function<void(TQRBEditCtrlDragObject&)> check;
};

TEST_F(ActionParamTypes, EveryRegisteredTypeIsSetAndReadBack) {
  // The closures hold this text, the two IDs and the character array by reference, so all four
  // must outlive the loop that runs them.
  Bo_ns::TBVarString2 text(L"abc", 100, 0);
  const Mpd_ns::TLogicID logicID(0x123u, 0u);
  const Mpd_ns::TAudioID audioID(0x456u, 1u);
  // An array, because a string literal does not convert to the non-const wchar_t* that one of the
  // rows passes.
  wchar_t writable[] = L"writable";
  // The numbers show a wrong width or sign: 200 would read as -56 in a signed byte, 60000 as -5536
  // in a signed 16-bit value, and 4000000000 lies above the largest signed 32-bit value. 1.5 and
  // 2.25 are exact in binary, so they can be compared without a tolerance.
  const std::vector<TypeCase> cases = {
      {"Byte", [](auto& p) { return p.SetParam(L"EncBusID", std::uint8_t{200}); },
       [](auto& p) { EXPECT_EQ(p.GetParamByte(L"EncBusID"), 200); }},
      {"Char", [](auto& p) { return p.SetParam(L"NewPrioOffset", char{-7}); },
       [](auto& p) { EXPECT_EQ(p.GetParamChar(L"NewPrioOffset"), -7); }},
      {"Bool", [](auto& p) { return p.SetParam(L"Add", true); },
       [](auto& p) { EXPECT_TRUE(p.GetParamBool(L"Add")); }},
      {"Word", [](auto& p) { return p.SetParam(L"Port", std::uint16_t{60000}); },
       [](auto& p) { EXPECT_EQ(p.GetParamUInt(L"Port"), 60000u); }},
      {"Short", [](auto& p) { return p.SetParam(L"Offset", std::int16_t{-300}); },
       [](auto& p) { EXPECT_EQ(p.GetParamInt(L"Offset"), -300); }},
      {"UInt", [](auto& p) { return p.SetParam(L"TypeID", std::uint32_t{4000000000u}); },
       [](auto& p) { EXPECT_EQ(p.GetParamUInt(L"TypeID"), 4000000000u); }},
      {"Int", [](auto& p) { return p.SetParam(L"Direction", std::int32_t{-5}); },
       [](auto& p) { EXPECT_EQ(p.GetParamInt(L"Direction"), -5); }},
      {"Float", [](auto& p) { return p.SetParam(L"Ratio", 1.5f); },
       [](auto& p) { EXPECT_EQ(p.GetPropertyManager()->GetPropertyDouble(L"Ratio"), 1.5); }},
      {"Double", [](auto& p) { return p.SetParam(L"Level", 2.25); },
       [](auto& p) { EXPECT_EQ(p.GetPropertyManager()->GetPropertyDouble(L"Level"), 2.25); }},
      {"String (text object)",
       [](auto& p) { return p.SetParam(L"PropertyValueStr", std::wstring(L"-6 dB")); },
       [](auto& p) { EXPECT_EQ(p.GetParamStr(L"PropertyValueStr"), L"-6 dB"); }},
      {"String (const characters)",
       [](auto& p) { return p.SetParam(L"PropertyName", static_cast<const wchar_t*>(L"Gain")); },
       [](auto& p) { EXPECT_EQ(p.GetParamStr(L"PropertyName"), L"Gain"); }},
      {"String (characters)",
       [&](auto& p) { return p.SetParam(L"NewLabel", static_cast<wchar_t*>(writable)); },
       [](auto& p) { EXPECT_EQ(p.GetParamStr(L"NewLabel"), L"writable"); }},
      {"QRBClassPtr",
       [&](auto& p) { return p.SetParam(L"Provider", static_cast<Bo_ns::IQRBClass*>(&text)); },
       [](auto& p) {
         // The cast gives null when an object of another class was stored. The text is compared
         // and not the address, so a copy passes too.
         auto* stored = dynamic_cast<Bo_ns::TBVarString2*>(p.GetParamObj(L"Provider"));
         ASSERT_NE(stored, nullptr);
         EXPECT_EQ(stored->GetText(), L"abc");
       }},
      {"LogicIDPtr", [&](auto& p) { return p.SetParam(L"LogicID", &logicID); },
       [](auto& p) {
         auto* stored = dynamic_cast<Mpd_ns::TLogicID*>(p.GetParamObj(L"LogicID"));
         ASSERT_NE(stored, nullptr);
         EXPECT_EQ(stored->GetValue(), 0x123u);
       }},
      {"AudioIDPtr", [&](auto& p) { return p.SetParam(L"AudioID", &audioID); },
       [](auto& p) {
         auto* stored = dynamic_cast<Mpd_ns::TAudioID*>(p.GetParamObj(L"AudioID"));
         ASSERT_NE(stored, nullptr);
         EXPECT_EQ(stored->GetValue(), 0x456u);
       }},
  };
  // One object takes the rows one after another, so later parameters are added beside those
  // already set.
  TQRBEditCtrlDragObject params(nullptr, nullptr);
  for (const TypeCase& c : cases) {
    // Puts the row's type name into failure messages, also those raised inside the closures.
    SCOPED_TRACE(c.type);
    EXPECT_TRUE(c.set(params));
    c.check(params);
  }
  // The fifteen rows use fifteen different names, so one entry is expected for each.
  EXPECT_EQ(params.GetParamCount(), cases.size());
  params.Reset();
  EXPECT_EQ(params.GetParamCount(), 0u);
  // Direction held -5 before the reset; reading the name now gives 0 and not the old value.
  EXPECT_EQ(params.GetParamInt(L"Direction"), 0);
}

TEST_F(ActionParamTypes, TheModelRowsNameTheirClassesAndARepeatAddsNothing) {
  struct Row {
    const std::type_info* type;
    const wchar_t* name;
    const Bo_ns::TQRBClassID* classID;
  };
  const std::vector<Row> rows = {
      {&typeid(const Mpd_ns::TLogicID*), L"LOGICIDPTR", &Mpd_ns::CLSID_TLogicID},
      {&typeid(const Mpd_ns::TAudioID*), L"AUDIOIDPTR", &Mpd_ns::CLSID_TAudioID},
      {&typeid(const Mpd_ns::TPotID*), L"POTIDPTR", &Mpd_ns::CLSID_TPotID},
  };
  for (const Row& row : rows) {
    // The key is the pointer-to-const type. typeid drops const only at the top level, so the same
    // pointer without const would be a different key.
    Bo_ns::TQRBPropertyInfoTypesEx* description = Qrbobjedit::FindParamType(*row.type);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->GetName(), row.name);
    EXPECT_EQ(*description->GetType()->GetClassInfo()->GetClassID(), *row.classID);
  }
  // Taken before the second registration, so that comparing addresses also notices an entry
  // replaced by an equal one.
  Bo_ns::TQRBPropertyInfoTypesEx* logic = Qrbobjedit::FindParamType(typeid(const Mpd_ns::TLogicID*));
  Qrbobjedit::RegisterModelParamTypes();
  EXPECT_EQ(Qrbobjedit::FindParamType(typeid(const Mpd_ns::TLogicID*)), logic);
}

}  // namespace
