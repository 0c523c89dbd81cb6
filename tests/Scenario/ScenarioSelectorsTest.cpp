// Level detectors, selector source lists, selectors and selector logics of a real
// network device end to end: each made and changed in an edit that undoes to the byte-equal
// project; the project is saved in the binary and the JSON form and opened again with the same
// objects, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/GlobalLabel.h"
#include "QRBMPData/Logic/LevelDetect.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Logic/Selector.h"
#include "QRBMPData/Logic/SelectorLogic.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// Builds one project with one network device, sends it through a chain of edits and flattens the
// result to text. The helpers walk from the project to its first device and on to the logic or
// audio part, and give null where a step is missing. The steps of the chain find their objects
// again by index instead of keeping pointers, so their order matters: the deletion of the first
// selector moves the second to index 0, where the later steps look for it. SelectorsRecord makes
// the text that is checked directly and again for the reopened project.
IBaseDevice* SelectorsFirstDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// dynamic_cast of a null pointer gives null, so a device without a logic needs no check of its own
// here.
TLogic* SelLogic(IMPProject* project) {
  IBaseDevice* device = SelectorsFirstDevice(project);
  return device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
}

// The name is the element name of a list below the audio part, such as "Selector" or "SelList". An
// unknown name or a child of another class ends in null.
TMPObjectVec* SelAudioList(IMPProject* project, const wchar_t* name) {
  IBaseDevice* device = SelectorsFirstDevice(project);
  auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
  return audio ? dynamic_cast<TMPObjectVec*>(audio->GetChildByElemName(name)) : nullptr;
}

// Null means both past the end and an element of another class. The loops of SelectorsRecord stop
// at the first null, so a wrong element cuts the listing short and shows up as missing lines.
template <typename T>
T* At(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  return vector && index < vector->Size() ? dynamic_cast<T*>(vector->GetByIndex(index)) : nullptr;
}

// A new element at the end, recorded in the edit, keeping the number its insertion drew.
template <typename T>
T* AddNew(IMPProject* project, Bo_ns::IBOBaseVector* vector) {
  auto* list = dynamic_cast<TMPObjectVec*>(vector);
  if (!list) return nullptr;
  // The list is handed over before the insertion, so that the undo has the state without the new
  // element.
  project->GetUndoManager()->SaveObject(list, L"Add", L"", L"");
  return dynamic_cast<T*>(list->InsertNewObject(-1));
}

// One line per object. Without block IDs (the JSON form carries none) the numbers are left out.
std::wstring SelectorsRecord(IMPProject* project, bool blockIDs = true) {
  TLogic* logic = SelLogic(project);
  TMPObjectVec* selectors = SelAudioList(project, L"Selector");
  TMPObjectVec* lists = SelAudioList(project, L"SelList");
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  // The fixed text stands in the record instead of a crash. It cannot pass for a good record, as
  // the test also looks for " sources 6".
  if (!logic || !selectors || !lists || !global) return L"<no containers>";
  std::wstring text;
  // Writes type name and label, then " name=value" for the given properties, with "?" where a
  // property has no text. An empty name list leaves just the type and the label.
  const auto values = [&](IMPObject* object, std::initializer_list<const wchar_t*> names) {
    std::wstring line = object->GetTypeName() + L" '" + object->GetLabel()->GetText() + L"'";
    for (const wchar_t* name : names)
      line += std::wstring(L" ") + name + L"=" + object->AsPM()->GetPropertyText(name, nullptr, L"?");
    return line + L"\n";
  };
  for (std::uint32_t i = 0; auto* d = At<TLevelDetect>(logic->GetLevelDetects(), i); ++i)
    text += values(d, {L"Level", L"Format", L"Mode", L"Hold", L"Release"}) +
            Platform::FormatW(L" sources %u\n", d->Sources().Size());
  // The number is the block ID, so it is printed only for the forms that carry one.
  for (std::uint32_t i = 0; auto* s = At<TSelector>(selectors, i); ++i) {
    text += values(s, {L"Store", L"AcceptExternal"});
    if (blockIDs) text += Platform::FormatW(L" number %u\n", s->GetID());
  }
  for (std::uint32_t i = 0; auto* l = At<TSelSourceList>(lists, i); ++i) {
    text += values(l, {});
    for (std::uint32_t j = 0; auto* s = At<TSelSource>(l->GetSources(), j); ++j)
      text += values(s, {L"Pagebreak"});
  }
  // SelectorID links to a selector by its number, so it drops out together with the numbers.
  for (std::uint32_t i = 0; auto* l = At<TSelectorLogic>(logic->GetSelectorLogics(), i); ++i)
    text += values(l, {}) + (blockIDs ? L" selector " + l->GetPropertyText(L"SelectorID", nullptr, L"?") + L"\n"
                                      : std::wstring());
  for (std::uint32_t i = 0; auto* g = At<TGlobalLabel>(global->GetGlobalLabels(), i); ++i)
    text += L"GL " + g->GetName() + L"\n";
  return text;
}

}  // namespace

// One device goes through the whole chain. The first ASSERTs cover what the edits then use
// unchecked, such as the result of SelLogic.
TEST(ScenarioSelectors, LevelDetectsSelectorsTheirListsAndLogicsSurviveAndUndo) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(SelLogic(build.Project()), nullptr);

  EXPECT_TRUE(build.Edit(L"Add a level detect", [&] {
    auto* d = AddNew<TLevelDetect>(build.Project(), SelLogic(build.Project())->GetLevelDetects());
    return d && d->SetLabel(L"Studio") && d->Sources().Size() == 2;
  }));
  // The switch of the format must grow the detector from the 2 sources of a new one to 6. Mode and
  // Hold are not checked here, but they stand in the record and are compared after the save and
  // the open.
  EXPECT_TRUE(build.Edit(L"Measure loudness in 5.1", [&] {
    auto* d = At<TLevelDetect>(SelLogic(build.Project())->GetLevelDetects(), 0);
    if (!d) return false;
    d->SetPropertyUInt32(L"Mode", 2);
    d->SetPropertyUInt32(L"Format", 2);
    d->SetPropertyUInt16(L"Hold", 20);
    return d->Sources().Size() == 6;
  }));
  // The title is a temporary string; its c_str() stays valid until the end of the full expression
  // and so for the whole call of Edit.
  for (const wchar_t* label : {L"Mics", L"Lines"})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add selector %s", label).c_str(), [&] {
      auto* s = AddNew<TSelector>(build.Project(), SelAudioList(build.Project(), L"Selector"));
      return s && s->SetLabel(label) && s->GetAudioIDProviderCount() == 2;
    }));
  // PROP_SET_CHANGED demands a real change, so the step also fails if a new selector already had
  // one of these values at 1.
  EXPECT_TRUE(build.Edit(L"Store selector Mics and accept external", [&] {
    auto* s = At<TSelector>(SelAudioList(build.Project(), L"Selector"), 0);
    return s && s->SetPropertyUInt8(L"Store", 1) == Bo_ns::PROP_SET_CHANGED &&
           s->SetPropertyUInt8(L"AcceptExternal", 1) == Bo_ns::PROP_SET_CHANGED;
  }));
  // Lines was added second and must read "Sel 1" once Mics is gone. The pointer mics is not used
  // after DeleteObject.
  EXPECT_TRUE(build.Edit(L"Delete selector Mics", [&] {
    TMPObjectVec* selectors = SelAudioList(build.Project(), L"Selector");
    auto* mics = At<TSelector>(selectors, 0);
    if (!mics) return false;
    build.Project()->GetUndoManager()->SaveObject(selectors, L"Delete", L"", L"");
    selectors->DeleteObject(mics);
    auto* lines = At<TSelector>(selectors, 0);
    return lines && lines->GetDescription(0) == L"Sel 1 Lines";
  }));

  // Relies on the deletion before it: index 0 is Lines now.
  EXPECT_TRUE(build.Edit(L"Add a source list with the Lines output", [&] {
    auto* l = AddNew<TSelSourceList>(build.Project(), SelAudioList(build.Project(), L"SelList"));
    auto* lines = At<TSelector>(SelAudioList(build.Project(), L"Selector"), 0);
    if (!l || !lines) return false;
    l->SetLabel(L"Sources");
    auto* source = AddNew<TSelSource>(build.Project(), l->GetSources());
    if (!source) return false;
    source->SetPropertyObject(L"SourceLeft", lines->GetAudioID(0, 0)->AsClass());
    source->SetPropertyUInt8(L"Pagebreak", 1);
    // The step sets no label on the source, yet the source must have a text to show.
    return !source->TMPObject::GetLabel()->GetText().empty();
  }));
  EXPECT_TRUE(build.Edit(L"Add a selector logic", [&] {
    auto* l = AddNew<TSelectorLogic>(build.Project(), SelLogic(build.Project())->GetSelectorLogics());
    // The step never sets SelectorID, so the new logic must have picked a selector by itself.
    return l && l->SetLabel(L"Pick") && l->GetPropertyUInt32(L"SelectorID") != 0;
  }));
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = SelectorsRecord(project);
  // Shows that the detector kept its six sources after the edits, and that the record holds real
  // content before it serves as the measure for the reopened project.
  EXPECT_NE(record.find(L" sources 6"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "Selectors", [](IMPProject* opened, bool blockIDs) {
    return SelectorsRecord(opened, blockIDs);
  });
  // Asked last, so that errors logged while saving and opening count too.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
