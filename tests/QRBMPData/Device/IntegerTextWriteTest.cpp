// Texts written to integer properties of real objects of a device of the sample hardware
// database: a device's override, a unit's settings and a fader channel's, of several widths and
// storages (a value of its own, bit fields of 8-, 16- and 32-bit words).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Platform/Text.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

struct IntegerTextScope {
  IntegerTextScope() : device(s.AddSampleDevice(L"Hall")) {
    if (!device) return;
    unit = dynamic_cast<IMPObject*>(device->GetIOUnits()->GetByIndex(1));
    channel = dynamic_cast<TFaderCh*>(device->GetAudio()->GetFaderChannels()->InsertNew(-1));
    override = dynamic_cast<IMPObject*>(device->GetOverrideValues()->InsertNew(-1));
    if (override) override->AsPM()->SetPropertyText(L"Label", L"RESOURCE.MAX_MUTE_LOGICS");
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  IMPObject* unit = nullptr;
  TFaderCh* channel = nullptr;
  IMPObject* override = nullptr;
};

enum class Owner { Override, Unit, Channel };

IQRBPropertyManager* OwnerOf(IntegerTextScope& scope, Owner owner) {
  switch (owner) {
    case Owner::Override: return scope.override ? scope.override->AsPM() : nullptr;
    case Owner::Unit: return scope.unit ? scope.unit->AsPM() : nullptr;
    case Owner::Channel: return scope.channel;
  }
  return nullptr;
}

// A unit's part settings are in its table once the table is made in full, which a listing does;
// a lookup by name alone of a table still waiting does not find them.
std::int32_t ReadNumber(TQRBPropertyManager* manager, const wchar_t* name) {
  manager->GetPropertyCount();
  return manager->GetPropertyInt32(name, false);
}
int WriteText(TQRBPropertyManager* manager, const wchar_t* name, const std::wstring& text) {
  manager->GetPropertyCount();
  return manager->SetPropertyText(name, text);
}

struct IntegerTextRow {
  Owner owner;
  const wchar_t* name;
  const wchar_t* text;
  std::int32_t number;
};

// A 32-bit signed value, signed bytes in 8-, 16- and 32-bit words.
const IntegerTextRow kIntegerTextRows[] = {
    {Owner::Override, L"Value", L"3", 3},
    {Owner::Override, L"Value", L"-2000000000", -2000000000},
    {Owner::Override, L"Value", L"0x10", 16},
    {Owner::Unit, L"MaxLevelIn", L"-3", -3},
    {Owner::Channel, L"DefaultAnalogGain", L"-6", -6},
    {Owner::Channel, L"AmxWeight", L"5", 5},
};

}  // namespace

// Each text names the number the property then holds; a second text replaces it; the undo
// manager takes each write back to the number before it.
TEST(IntegerTextWrite, ATextStoresTheNumberItNamesAndIsUndone) {
  IntegerTextScope scope;
  ASSERT_NE(scope.device, nullptr);
  TUndoManager* undo = scope.s.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  for (const IntegerTextRow& row : kIntegerTextRows) {
    SCOPED_TRACE(Platform::ToUtf8(row.name) + " = " + Platform::ToUtf8(row.text));
    IQRBPropertyManager* pm = OwnerOf(scope, row.owner);
    ASSERT_NE(pm, nullptr);
    auto* manager = dynamic_cast<TQRBPropertyManager*>(pm);
    ASSERT_NE(manager, nullptr);
    const std::int32_t before = ReadNumber(manager, row.name);
    ASSERT_NE(before, row.number);
    undo->BeginEdit();
    EXPECT_EQ(WriteText(manager, row.name, row.text), PROP_SET_CHANGED);
    undo->EndEdit(L"Text");
    EXPECT_EQ(ReadNumber(manager, row.name), row.number);
    // The same text again changes nothing; another number replaces it.
    EXPECT_EQ(WriteText(manager, row.name, row.text), PROP_SET_UNCHANGED);
    const std::wstring next = std::to_wstring(row.number == 1 ? 0 : 1);
    undo->BeginEdit();
    EXPECT_EQ(WriteText(manager, row.name, next), PROP_SET_CHANGED);
    undo->EndEdit(L"Text");
    EXPECT_EQ(ReadNumber(manager, row.name), row.number == 1 ? 0 : 1);
    undo->Undo();
    EXPECT_EQ(ReadNumber(manager, row.name), row.number);
    undo->Undo();
    EXPECT_EQ(ReadNumber(manager, row.name), before);
  }
}

// A text that names no number, or one the property's width cannot hold, is refused and changes
// nothing, and leaves no undo step.
TEST(IntegerTextWrite, ATextThatIsNoFittingNumberChangesNothing) {
  IntegerTextScope scope;
  ASSERT_NE(scope.device, nullptr);
  TUndoManager* undo = scope.s.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  ASSERT_EQ(scope.override->AsPM()->SetPropertyInt32(L"Value", 42), PROP_SET_CHANGED);
  struct Refused {
    Owner owner;
    const wchar_t* name;
    const wchar_t* text;
    int answer;
  };
  const Refused rows[] = {
      {Owner::Override, L"Value", L"four", PROP_SET_UNCHANGED},
      {Owner::Override, L"Value", L"", PROP_SET_UNCHANGED},
      {Owner::Override, L"Value", L"3 apples", PROP_SET_UNCHANGED},
      {Owner::Override, L"Value", L"2147483648", PROP_SET_UNCHANGED},
      {Owner::Unit, L"ModeWord", L"-1", PROP_SET_DOES_NOT_FIT},
      {Owner::Unit, L"ModeWord", L"4294967296", PROP_SET_DOES_NOT_FIT},
      {Owner::Unit, L"RackPosition", L"65536", PROP_SET_DOES_NOT_FIT},
      {Owner::Unit, L"RackPosition", L"x", PROP_SET_UNCHANGED},
      {Owner::Channel, L"DefaultAnalogGain", L"200", PROP_SET_DOES_NOT_FIT},
      {Owner::Channel, L"AmxWeight", L"1.5", PROP_SET_UNCHANGED},
  };
  for (const Refused& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.name) + " = " + Platform::ToUtf8(row.text));
    auto* manager = dynamic_cast<TQRBPropertyManager*>(OwnerOf(scope, row.owner));
    ASSERT_NE(manager, nullptr);
    const std::int32_t before = ReadNumber(manager, row.name);
    const TUndoStep* lastStep = undo->GetLastUndoStep();
    undo->BeginEdit();
    EXPECT_EQ(WriteText(manager, row.name, row.text), row.answer);
    undo->EndEdit(L"Text");
    EXPECT_EQ(ReadNumber(manager, row.name), before);
    EXPECT_EQ(undo->GetLastUndoStep(), lastStep);
  }
}
