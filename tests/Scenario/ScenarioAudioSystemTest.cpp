// The audio system of a real network device end to end: an input pool, two switch inserts and a
// downmix made in edits that each undo to the byte-equal project, a downmix copied onto another
// and a deleted insert; the project is saved in the binary and the JSON form and opened again
// with the same objects, ranges and parameter words, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AES67StreamConfig.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/Downmix.h"
#include "QRBMPData/Audio/InputPool.h"
#include "QRBMPData/Audio/SwitchInsert.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

TAudio* FirstAudioSystem(IMPProject* project) {
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

template <typename T>
T* AudioElementAt(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  return vector && index < vector->Size() ? dynamic_cast<T*>(vector->GetByIndex(index)) : nullptr;
}

template <typename T>
T* AddAudioElement(Bo_ns::IBOBaseVector* vector, std::uint32_t id) {
  return dynamic_cast<T*>(GetOrAddElement(dynamic_cast<TMPObjectVec*>(vector), id, -1));
}

// One line per object of the first device's audio system. Without block IDs (the JSON form
// carries none) the ranges and sources show only whether they are set.
std::wstring AudioSystemRecord(IMPProject* project, bool blockIDs = true) {
  TAudio* audio = FirstAudioSystem(project);
  if (!audio) return L"<no audio system>";
  std::wstring text;
  const auto ranges = [&](ISignalProvidingObject* object) {
    std::wstring line;
    for (std::uint32_t i = 0; IAudioIDProvider* range = object->GetAudioIDProvider(i); ++i)
      line += blockIDs ? Platform::FormatW(L" range %u:%u+%u%s", range->GetProviderType(),
                                           range->GetStartAddress(), range->GetCount(),
                                           range->IsOutput() ? L" out" : L"")
                       : Platform::FormatW(L" range %u+%u", range->GetProviderType(),
                                           range->GetCount());
    return line;
  };
  for (std::uint32_t i = 0; i < 4; ++i)
    text += Platform::FormatW(L"balance pot %u at %u\n", i,
                              audio->GetBalancePotProvider(i)->GetFirstAddress());
  text += L"system" + ranges(audio) + L"\n";
  for (std::uint32_t i = 0; auto* pool = AudioElementAt<TInputPool>(audio->GetInputPools(), i); ++i)
    text += L"pool '" + pool->GetLabel()->GetText() + L"'" +
            (blockIDs ? Platform::FormatW(L" id %u", pool->GetID()) : std::wstring()) + L"\n";
  for (std::uint32_t i = 0;
       auto* insert = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), i); ++i) {
    IAudioID* source = insert->GetSource();
    text += L"insert '" + insert->GetLabel()->GetText() + L"'" + ranges(insert) +
            (blockIDs ? Platform::FormatW(L" source %08X selector %u", source ? source->GetValue() : 0u,
                                          insert->GetPropertyUInt16(L"SelectorID"))
                      : std::wstring(source && source->GetValue() != 0 ? L" source set" : L"")) +
            L"\n";
  }
  for (std::uint32_t i = 0; auto* downmix = AudioElementAt<TDownmix>(audio->GetDownmixes(), i); ++i) {
    TDSPPlugin* plugin = downmix->GetFirstPlugin();
    text += L"downmix '" + downmix->GetLabel()->GetText() + L"'" + ranges(downmix) +
            Platform::FormatW(L" word %08X", plugin ? plugin->GetParamLong(0) : 0u);
    for (const wchar_t* name : {L"Surround", L"LFE", L"Center"})
      text += std::wstring(L" ") + name + L"=" + downmix->GetPropertyText(name, nullptr, L"?");
    for (std::uint32_t s = 0; TAudioID* source = downmix->Sources().At(s); ++s)
      text += L" " + source->GetIDLabel() + L"=" +
              (blockIDs ? Platform::FormatW(L"%08X", source->GetValue())
                        : std::wstring(source->GetValue() != 0 ? L"set" : L"none"));
    text += L"\n";
  }
  return text;
}

}  // namespace

TEST(ScenarioAudioSystem, TheAudioObjectsOfADeviceSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(FirstAudioSystem(build.Project()), nullptr) << "the device has no real audio system";

  EXPECT_TRUE(build.Edit(L"Add input pool \"Drums\"", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    const std::uint32_t id = audio->GetInputPools()->Size() + 1;
    auto* pool = AddAudioElement<TInputPool>(audio->GetInputPools(), id);
    return pool && pool->SetLabel(L"Drums");
  }));
  for (std::uint32_t id : {1u, 2u})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add switch insert %u", id).c_str(), [&] {
      auto* insert =
          AddAudioElement<TSwitchInsert>(FirstAudioSystem(build.Project())->GetSwitchInserts(), id);
      return insert && insert->SetLabel(Platform::FormatW(L"Insert %u", id)) &&
             insert->GetAudioIDProviderCount() == 1;
    }));
  EXPECT_TRUE(build.Edit(L"Insert 2 takes the first insert's signal on selector 3", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    auto* first = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), 0);
    auto* second = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), 1);
    if (!first || !second || !second->GetSource()) return false;
    build.Project()->GetUndoManager()->SaveObject(second, L"Set", L"Source", L"");
    return second->GetSource()->AssignFrom(first->GetAudioID(0, 0)) &&
           second->SetPropertyUInt16(L"SelectorID", 3) == Bo_ns::PROP_SET_CHANGED;
  }));
  for (std::uint32_t id : {1u, 2u})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add downmix %u", id).c_str(), [&] {
      auto* downmix =
          AddAudioElement<TDownmix>(FirstAudioSystem(build.Project())->GetDownmixes(), id);
      return downmix && downmix->SetLabel(Platform::FormatW(L"Downmix %u", id)) &&
             downmix->Sources().Size() == DOWNMIX_SOURCE_COUNT;
    }));
  EXPECT_TRUE(build.Edit(L"Downmix 1 takes the insert's pair and lowers the surrounds", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    auto* downmix = AudioElementAt<TDownmix>(audio->GetDownmixes(), 0);
    auto* insert = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), 0);
    if (!downmix || !insert) return false;
    build.Project()->GetUndoManager()->SaveObject(downmix, L"Set", L"Surround", L"");
    return downmix->Sources().At(0)->AssignFrom(insert->GetAudioID(0, 0)) &&
           downmix->SetPropertyUInt32(L"Surround", 251) == Bo_ns::PROP_SET_CHANGED &&
           downmix->SetPropertyUInt32(L"LFE", 100) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Copy downmix 1 onto downmix 2", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    auto* from = AudioElementAt<TDownmix>(audio->GetDownmixes(), 0);
    auto* to = AudioElementAt<TDownmix>(audio->GetDownmixes(), 1);
    if (!from || !to) return false;
    build.Project()->GetUndoManager()->SaveObject(to, L"Paste", L"", L"");
    return to->AssignFrom(from) && to->GetPropertyUInt32(L"Surround") == 251 &&
           to->Sources().At(0)->GetValue() == from->Sources().At(0)->GetValue();
  }));
  EXPECT_TRUE(build.Edit(L"Delete switch insert 2", [&] {
    TAudio* audio = FirstAudioSystem(build.Project());
    auto* second = AudioElementAt<TSwitchInsert>(audio->GetSwitchInserts(), 1);
    if (!second) return false;
    build.Project()->GetUndoManager()->SaveObject(audio->GetSwitchInserts(), L"Delete", L"", L"");
    audio->GetSwitchInserts()->DeleteObject(second);
    return audio->GetSwitchInserts()->Size() == 1;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = AudioSystemRecord(project);
  // The copy took the label, the parameters and the sources of the first downmix.
  const std::size_t first = record.find(L"downmix 'Downmix 1'");
  ASSERT_NE(first, std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"downmix 'Downmix 1'", first + 1), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"Surround=251", record.find(L"Surround=251") + 1), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"pool 'Drums'"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "AudioSystem", [](IMPProject* opened, bool blockIDs) {
    return AudioSystemRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
