// The logic objects of a real network device end to end: logic functions, a delay, a clock
// logic and a script in the device's logic container, and a monitor set in the project's logic
// monitor, each made in an edit that undoes to the byte-equal project; a deletion clears the
// sources that named the deleted function, a copy keeps its own address; the project is saved in
// the binary and the JSON form and opened again with the same objects, and the log stays free
// of errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicMonitor.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/Script.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// Gives the logic container of the first network device, or null if the project is null or the
// device or its container is not of the expected class.
TLogic* DeviceLogic(IMPProject* project) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
}

// Gives null past the end as well as for an element of another class. The loops of
// LogicObjectsRecord use that null as their end, so an element of a foreign class would also cut
// the listing short.
template <typename T>
T* Element(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  return vector && index < vector->Size() ? dynamic_cast<T*>(vector->GetByIndex(index)) : nullptr;
}

// Asks for the element with the given ID and gives null if it is not a T. The edits that add
// through this helper call no SaveObject themselves, unlike those that change, copy or delete an
// existing object.
template <typename T>
T* AddElement(Bo_ns::IBOBaseVector* vector, std::uint32_t id) {
  return dynamic_cast<T*>(GetOrAddElement(dynamic_cast<TMPObjectVec*>(vector), id, -1));
}

// The logic function at index of the first device.
TLogicFct* Function(IMPProject* project, std::uint32_t index) {
  TLogic* logic = DeviceLogic(project);
  return logic ? Element<TLogicFct>(logic->GetLogicFcts(), index) : nullptr;
}

// The value of the object's first signal, which is what a source stores to name it. A null object
// or one without a provider gives 0.
std::uint32_t SignalOf(ILogicIDProviding* object) {
  ILogicProviderID* provider = object ? object->GetLogicProvider(0, 0) : nullptr;
  return provider ? provider->GetFirstLogicID()->GetValue() : 0;
}

// One line per logic object of the first device and per monitor set. Without block IDs (the JSON
// form carries none) the IDs show only whether they name a signal.
std::wstring LogicObjectsRecord(IMPProject* project, bool blockIDs = true) {
  TLogic* logic = DeviceLogic(project);
  if (!logic) return L"<no logic container>";
  std::wstring text;
  // Keeps three cases apart: a dash where there is no ID object, the value in hex where block IDs
  // are kept, and otherwise only "set" or "none".
  const auto id = [&](TLogicID* value) {
    if (!value) return std::wstring(L"-");
    return blockIDs ? Platform::FormatW(L"%08X", value->GetValue())
                    : std::wstring(value->IsAssigned() ? L"set" : L"none");
  };
  // Writes type, label and the named properties, for example "LF 'Function 2' InterlockBus=4
  // InterlockOn=1 And=1". The test searches for this very text, so a change of the layout or of
  // the property order breaks it.
  const auto values = [&](IMPObject* object, std::initializer_list<const wchar_t*> names) {
    std::wstring line = object->GetTypeName() + L" '" + object->GetLabel()->GetText() + L"'";
    for (const wchar_t* name : names)
      line += std::wstring(L" ") + name + L"=" + object->AsPM()->GetPropertyText(name, nullptr, L"?");
    return line;
  };
  // Base addresses are written only together with block IDs, here and for each function below, so
  // a form without IDs is not compared by them.
  if (blockIDs)
    text += Platform::FormatW(L"system functions at %u\n", logic->GetSystemFunctionBlock()->GetBase());
  for (std::uint32_t i = 0; TLogicFct* f = Element<TLogicFct>(logic->GetLogicFcts(), i); ++i) {
    text += values(f, {L"InterlockBus", L"InterlockOn", L"And"});
    if (blockIDs) text += Platform::FormatW(L" at %u", f->GetLogicProvider(0, 0)->GetBase());
    // A function has a list of sources, read until At gives null. A delay has a single one, read
    // below as a property.
    for (std::uint32_t s = 0; TLogicID* source = f->Sources().At(s); ++s)
      text += L" source " + id(source);
    text += L"\n";
  }
  for (std::uint32_t i = 0; TLogicDelay* d = Element<TLogicDelay>(logic->GetLogicDelays(), i); ++i)
    text += values(d, {L"TriggerDelay", L"ImpulseLength"}) + L" source " +
            id(GetLogicIDProperty(d, L"Source")) + L"\n";
  // The start and stop are written as their packed words, so a change of time or days shows even
  // though no property is listed by name.
  for (std::uint32_t i = 0; TClockLogic* c = Element<TClockLogic>(logic->GetClockLogics(), i); ++i)
    text += values(c, {}) + Platform::FormatW(L" start %08X stop %08X\n", c->GetStartWord(),
                                              c->GetStopWord());
  for (std::uint32_t i = 0; TScript* s = Element<TScript>(logic->GetScripts(), i); ++i)
    text += values(s, {L"Script", L"Tested", L"FWLabel"}) + L"\n";
  if (auto* monitor = dynamic_cast<TMPLogicMonitor*>(project->GetLogicMonitor())) {
    for (std::uint32_t i = 0; auto* set = Element<TMPLogicMonitorSet>(monitor->GetMonitorSets(), i); ++i) {
      text += L"monitor set '" + set->GetLabel()->GetText() + L"'";
      for (std::uint32_t s = 0; TLogicID* watched = set->LogicIDs().At(s); ++s) text += L" " + id(watched);
      text += L"\n";
    }
  } else {
    text += L"<no logic monitor>\n";
  }
  return text;
}

}  // namespace

// The edits build on one another: function 2 takes function 1 as its source, the delay names
// function 3, function 2 is copied onto function 3, and function 3 is deleted last. Reordering
// them breaks the later checks.
TEST(ScenarioLogicObjects, TheDevicesLogicObjectsSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // Ends the test early, since several edits below use the container without checking it.
  ASSERT_NE(DeviceLogic(build.Project()), nullptr) << "the device has no real logic container";

  // IDs 1 to 3 land at indexes 0 to 2, so Function(project, 1) is function 2 in the edits below.
  for (std::uint32_t id : {1u, 2u, 3u})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add logic function %u", id).c_str(), [&] {
      TLogicFct* made = AddElement<TLogicFct>(DeviceLogic(build.Project())->GetLogicFcts(), id);
      return made && made->SetLabel(Platform::FormatW(L"Function %u", id));
    }));
  // The second function ANDs its sources, on interlock bus 4, and takes the first as a source.
  EXPECT_TRUE(build.Edit(L"Function 2 ANDs the first on bus 4", [&] {
    TLogicFct* second = Function(build.Project(), 1);
    TLogicFct* first = Function(build.Project(), 0);
    if (!second || !first) return false;
    build.Project()->GetUndoManager()->SaveObject(second, L"Sources", L"", L"");
    // The list is empty at first, so the new entry has index 0. It has to exist before SetSourceID
    // fills it at the end of the chain.
    second->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
    // Each setting must report a change, so the edit fails if a new function already had one of
    // these values.
    return second->SetPropertyUInt8(L"And", 1) == Bo_ns::PROP_SET_CHANGED &&
           second->SetPropertyUInt8(L"InterlockOn", 1) == Bo_ns::PROP_SET_CHANGED &&
           second->SetPropertyUInt8(L"InterlockBus", 4) == Bo_ns::PROP_SET_CHANGED &&
           second->SetSourceID(0, SignalOf(first));
  }));
  EXPECT_TRUE(build.Edit(L"Add a delay after function 3", [&] {
    auto* delay = AddElement<TLogicDelay>(DeviceLogic(build.Project())->GetLogicDelays(), 1);
    TLogicFct* third = Function(build.Project(), 2);
    if (!delay || !third) return false;
    delay->SetLabel(L"Bell delay");
    delay->SetPropertyUInt16(L"TriggerDelay", 25);
    // AssignFrom takes a logic ID and not a bare number, so the signal is wrapped in a local one
    // first.
    TLogicID source(SignalOf(third), 0);
    return GetLogicIDProperty(delay, L"Source")->AssignFrom(static_cast<ILogicID*>(&source));
  }));
  EXPECT_TRUE(build.Edit(L"Add a clock logic from 08:30:15 on Monday and Friday", [&] {
    auto* clock = AddElement<TClockLogic>(DeviceLogic(build.Project())->GetClockLogics(), 1);
    if (!clock) return false;
    clock->SetLabel(L"Morning");
    // Seconds since midnight: 8 * 3600 + 30 * 60 + 15 = 30615.
    clock->SetPropertyUInt32(L"StartTime", 30615);
    // One bit for each day: 1 is Monday and 16 is Friday, together 17.
    clock->SetPropertyUInt32(L"StartDays", 1 + 16);
    // The word packs both values. 30615 is 0x7797 and fills the low part, and the days 17 shifted
    // left by 17 bits are 0x220000, which gives 0x227797. Seventeen bits are enough for the 86399
    // seconds a day can reach.
    return clock->GetStartWord() == 0x00227797u;
  }));
  EXPECT_TRUE(build.Edit(L"Add script 3 \"Door bell\"", [&] {
    // The script has ID 3 but is the only one, so its ID and its index differ.
    auto* script = AddElement<TScript>(DeviceLogic(build.Project())->GetScripts(), 3);
    if (!script) return false;
    script->SetPropertyText(L"Script", L"ring()");
    // The label has to be set first, because FWLabel is built from it: the ID 3, then "Door bell"
    // with the space turned into an underscore.
    return script->SetLabel(L"Door bell") &&
           script->GetPropertyText(L"FWLabel", nullptr, L"") == L"3Door_bell";
  }));
  EXPECT_TRUE(build.Edit(L"Watch three signals", [&] {
    auto* monitor = dynamic_cast<TMPLogicMonitor*>(build.Project()->GetLogicMonitor());
    TLogic* logic = DeviceLogic(build.Project());
    auto* set = monitor ? AddElement<TMPLogicMonitorSet>(monitor->GetMonitorSets(), 1) : nullptr;
    if (!set || !logic) return false;
    set->SetLabel(L"Doors");
    // The three come from different kinds of provider: a function, the logic container itself and
    // the clock logic. The record lists them in this order.
    const std::uint32_t signals[] = {SignalOf(Function(build.Project(), 0)),
                                     logic->GetLogicProvider(19, 0)->GetFirstLogicID()->GetValue(),
                                     SignalOf(Element<TClockLogic>(logic->GetClockLogics(), 0))};
    for (std::uint32_t signal : signals) {
      TLogicID value(signal, 0);
      // The entry is created empty and then takes the signal. The edit fails as soon as one entry
      // cannot be made or filled.
      auto* id = dynamic_cast<TLogicID*>(set->GetLogicIDs()->InsertNewValue(static_cast<std::uint32_t>(-1)));
      if (!id || !id->AssignFrom(static_cast<ILogicID*>(&value))) return false;
    }
    return true;
  }));
  // A copy of the second function onto the third: the third keeps its address.
  EXPECT_TRUE(build.Edit(L"Copy function 2 onto function 3", [&] {
    TLogicFct* second = Function(build.Project(), 1);
    TLogicFct* third = Function(build.Project(), 2);
    if (!second || !third) return false;
    // Read before the copy, since afterwards there would be nothing left to compare the address
    // with.
    const std::uint16_t own = third->GetLogicProvider(0, 0)->GetBase();
    build.Project()->GetUndoManager()->SaveObject(third, L"Paste", L"", L"");
    return third->AssignFrom(second) && third->GetLogicProvider(0, 0)->GetBase() == own &&
           third->GetFlags() == 0xC0;
  }));
  // Deleting the third function clears the delay's source that named it.
  EXPECT_TRUE(build.Edit(L"Delete function 3", [&] {
    TLogic* logic = DeviceLogic(build.Project());
    TLogicFct* third = Function(build.Project(), 2);
    if (!logic || !third) return false;
    Bo_ns::IBOBaseVector* functions = logic->GetLogicFcts();
    // The whole vector is saved and not the function, because the deletion changes the vector.
    build.Project()->GetUndoManager()->SaveObject(functions->GetBlockObject(), L"Delete", L"", L"");
    functions->DeleteObject(third);
    auto* delay = Element<TLogicDelay>(logic->GetLogicDelays(), 0);
    // The delay was given function 3's signal, and the copy kept that function's address, so the
    // source still named it until the deletion. Finding it unassigned shows that the deletion
    // reached the delay.
    return delay && !GetLogicIDProperty(delay, L"Source")->IsAssigned();
  }));

  IMPProject* project = manager->GetActiveProject();
  // Taken after the deletion, so it lists functions 1 and 2 only.
  const std::wstring record = LogicObjectsRecord(project);
  EXPECT_NE(record.find(L"LF 'Function 2' InterlockBus=4 InterlockOn=1 And=1"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"FWLabel=3Door_bell"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  // For the form without block IDs the record still compares labels, listed properties and clock
  // words. Only the addresses drop out, and the signals shrink to whether they are set.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "LogicObjects", [](IMPProject* opened, bool blockIDs) {
    return LogicObjectsRecord(opened, blockIDs);
  });
  // Checked last, so that it also covers errors logged while saving and opening.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
