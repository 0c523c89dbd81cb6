/*
 * Supplies the parser's tests with an object to evaluate against and a hardware side they can fill
 * by hand. Model builds its properties from a description array it owns and removes them again
 * before that array goes. FakeHardware makes itself the parser's hardware for as long as it lives
 * and then puts back the one it found. Names reach the defines through one hash function, so a
 * value set with Define is found by the ID the parser computes from the same name.
 */
#pragma once
// A model object for the parser's tests: a class part, a block object with an ID, named
// properties (one read-only, one of two bits) and an edit-object name; and a fake hardware side
// with a few defines and language strings.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "services/ParserHardware.h"

namespace ParserTest {

// Each base gives the parser another way to look at the same object: as a class part, as a block
// with an ID, as a holder of properties and as something with a display name.
class Model : public Bo_ns::IQRBClass,
              public Bo_ns::TBlockObject,
              public Bo_ns::TQRBPropertyManager,
              public Bo_ns::TQRBEditObject {
 public:
  explicit Model(std::uint32_t id = 77)
      : Bo_ns::IQRBClass(static_cast<Bo_ns::TQRBClassInfo*>(nullptr)),
        Bo_ns::TBlockObject(nullptr, id, false, 0),
        Bo_ns::TQRBPropertyManager(nullptr),
        readOnly_(1, 0),
        descriptions_{
            {L"A", &Bo_ns::ttypInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
             &Bo_ns::tpresPlain},
            {L"B", &Bo_ns::ttypInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
             &Bo_ns::tpresPlain},
            {L"Gain", &Bo_ns::ttypInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
             &Bo_ns::tpresPlain},
            {L"Mode", &Bo_ns::ttypUInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
             &Bo_ns::tpresPlain},
            {L"ObjectID", &Bo_ns::ttypInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
             &Bo_ns::tpresPlain},
            {L"Small", &Bo_ns::ttypBits2, Bo_ns::tstor(&smallByte, 0, 2), &Bo_ns::taccReadWrite,
             &Bo_ns::tpresPlain},
            {L"Locked", &Bo_ns::ttypInt32, &Bo_ns::tstorValue, &readOnly_, &Bo_ns::tpresPlain},
            {L"Name", &Bo_ns::ttypString127, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
             &Bo_ns::tpresPlain},
        } {
    // The string property's type comes from the class broker.
    Bo_ns::InitQRBData();
    // The properties must exist before the calls below can give them values. Small and Locked get
    // none here.
    AddProperties(descriptions_, sizeof descriptions_ / sizeof descriptions_[0],
                  Bo_ns::PROP_GROUP_FIXED_NAME);
    SetPropertyInt32(L"A", 5);
    SetPropertyInt32(L"B", 2);
    SetPropertyInt32(L"Gain", 5);
    SetPropertyUInt32(L"Mode", 3);
    // Differs from the default block ID 77, so a test can tell whether the property or the block
    // answered.
    SetPropertyInt32(L"ObjectID", 9);
    SetPropertyText(L"Name", L"Desk");
  }
  // The properties go before the descriptions they were made from.
  ~Model() override {
    while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  }

  const wchar_t* GetQualifiedClassName() override { return L"ParserTest::Model"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  std::wstring GetName() override { return L"Mixer 1"; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

  // Backs the property Small, whose storage entry takes this address with the arguments 0 and 2.
  // Tests can look at the byte directly to see what an assignment did.
  std::uint8_t smallByte = 0;

 private:
  // The entry for Locked points to this object, so it is declared first: built before the array
  // and destroyed after it.
  Bo_ns::tacc readOnly_;
  // The size must match the number of entries in the constructor. A larger one would pass empty
  // descriptions to AddProperties, since the count is taken from the array.
  Bo_ns::TQRBPropertyInfoTypesEx descriptions_[8];
};

// An object of the hardware database without properties: its defines answer by name ID.
class HardwareObject : public Bo_ns::IQRBClass {
 public:
  HardwareObject() : Bo_ns::IQRBClass(static_cast<Bo_ns::TQRBClassInfo*>(nullptr)) {}
};

// Instances must end in the reverse order of their creation, since each restores the hardware that
// was set when it was made.
class FakeHardware : public Qrbparser::IParserHardware {
 public:
  FakeHardware() : previous_(Qrbparser::SetParserHardware(this)) {}
  ~FakeHardware() override { Qrbparser::SetParserHardware(previous_); }

  bool HasHWInfo(Bo_ns::IQRBClass* object) override {
    // A Model or a null pointer gives false; only a HardwareObject counts as having hardware
    // information.
    return dynamic_cast<HardwareObject*>(object) != nullptr;
  }
  std::uint32_t GetStringHash(const std::wstring& name) override {
    std::wstring upper = Platform::ToUpper(name);
    // One leading dollar sign is dropped after upper-casing, so $Gain, gain and GAIN share an ID.
    // The value depends on the standard library's hash, so tests should compute IDs here and not
    // write them as constants.
    if (!upper.empty() && upper[0] == L'$') upper.erase(0, 1);
    return static_cast<std::uint32_t>(std::hash<std::wstring>()(upper));
  }
  // Keys must be entered in upper case, and a dollar sign is not removed here. Presence alone
  // decides: an entry mapped to false is still known.
  bool IsNameKnown(const std::wstring& name) override {
    return known.count(Platform::ToUpper(name)) != 0;
  }
  bool GetLanguageString(std::uint32_t id, std::wstring& text) override {
    auto it = strings.find(id);
    // On a miss the caller's text is left as it was.
    if (it == strings.end()) return false;
    text = it->second;
    return true;
  }
  std::int32_t GetDefineByID(Bo_ns::IQRBClass*, std::uint32_t id) override {
    // Recorded before the lookup, so requests for unknown defines appear in the list too.
    askedDefines.push_back(id);
    auto it = defines.find(id);
    // The largest 32-bit integer stands for not found, so a define with that very value cannot be
    // told from a missing one.
    return it == defines.end() ? 0x7FFFFFFF : it->second;
  }
  bool IsConfigPart(Bo_ns::IQRBClass*) override { return false; }
  std::int32_t GetPartConst(Bo_ns::IQRBClass*, const std::wstring&) override { return 0; }
  bool IsControlAction(Bo_ns::IQRBClass*) override { return false; }
  int SetControlValue(Bo_ns::IQRBClass*, const std::wstring&,
                      const Bo_ns::TQRBPropertyData&) override {
    return 1;
  }

  void Define(const std::wstring& name, std::int32_t value) {
    defines[GetStringHash(name)] = value;
  }

  std::map<std::uint32_t, std::int32_t> defines;
  std::map<std::uint32_t, std::wstring> strings;
  std::map<std::wstring, bool> known;
  std::vector<std::uint32_t> askedDefines;

 private:
  Qrbparser::IParserHardware* previous_;
};

}  // namespace ParserTest
