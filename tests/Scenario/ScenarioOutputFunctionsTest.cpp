// Mute logics, output routings, output functions and super output functions of a real network
// device end to end: each made or changed in an edit that undoes to the byte-equal project, a
// right-channel twin, a copy and a deletion; the project is saved in the binary and the JSON
// form and opened again, and written and read in each block format, with the same objects (the
// routing of a card I/O output among them), and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Mixer/OutputRouting.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kOutputsMADI64 = 1301;

TAudio* OutputsAudioSystem(IMPProject* project) {
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

TMPObjectVec* OutputsVector(IMPProject* project, const wchar_t* name) {
  TAudio* audio = OutputsAudioSystem(project);
  return audio ? dynamic_cast<TMPObjectVec*>(audio->GetChildByElemName(name)) : nullptr;
}

template <typename T>
T* OutputsElementAt(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  return vector && index < vector->Size() ? dynamic_cast<T*>(vector->GetByIndex(index)) : nullptr;
}

// A new element at the end after its insert hook ran, with the list saved for the undo. Mute
// logics number themselves; the others take the next free ID, as the editors give one.
template <typename T>
T* OutputsAdd(IMPProject* project, const wchar_t* list) {
  TMPObjectVec* vector = OutputsVector(project, list);
  if (!vector) return nullptr;
  if (std::wstring(list) == L"MuteLogic") {
    project->GetUndoManager()->SaveObject(vector, L"Add", L"", L"");
    return dynamic_cast<T*>(vector->InsertNewObject(-1));
  }
  std::uint32_t id = 1;
  while (vector->GetByID(id)) ++id;
  return dynamic_cast<T*>(GetOrAddElement(vector, id, -1));
}

// The first output (or input) channel of a unit of the first device: the stage unit (10) or
// the MADI box (11), whose card I/O outputs take routings.
IMPChannel* OutputsStageOutput(IMPProject* project, bool output, std::uint32_t unitID = 10) {
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  IIOUnit* unit = device ? device->GetIOUnit(unitID) : nullptr;
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(i));
    if (channel && channel->GetAudioID(0).IsOutput() == output) return channel;
  }
  return nullptr;
}

// One line per object. Without block IDs (the JSON form carries none) IDs and sources show
// only whether they are set.
std::wstring OutputsRecord(IMPProject* project, bool blockIDs = true) {
  TAudio* audio = OutputsAudioSystem(project);
  if (!audio) return L"<no audio system>";
  std::wstring text;
  const auto id = [&](std::uint32_t value) {
    return blockIDs ? Platform::FormatW(L"%08X", value) : std::wstring(value ? L"set" : L"none");
  };
  const auto property = [&](IMPObject* object, const wchar_t* name) {
    return std::wstring(L" ") + name + L"=" + object->AsPM()->GetPropertyText(name, nullptr, L"?");
  };
  Bo_ns::IBOBaseVector* mutes = audio->GetMuteLogics();
  for (std::uint32_t i = 0; auto* mute = OutputsElementAt<TMuteLogic>(mutes, i); ++i)
    text += L"mute '" + mute->GetLabel()->GetText() + L"'" +
            (blockIDs ? Platform::FormatW(L" item %u", mute->GetItemIDProvider()->GetID()) : L"") +
            L"\n";
  // A routing's ID is the address of the output it serves, so without block IDs it names no
  // output.
  Bo_ns::IBOBaseVector* routings = audio->GetOutputRoutings();
  for (std::uint32_t i = 0; auto* routing = OutputsElementAt<TOutputRouting>(routings, i); ++i)
    text += L"routing " + (blockIDs ? routing->GetDescription(0) + L" " : std::wstring()) +
            L"source " + id(routing->GetSource()->GetValue()) +
            Platform::FormatW(L" mutes %02X\n", routing->GetMuteLogics());
  for (std::uint32_t i = 0;
       auto* function = OutputsElementAt<TOutputFct>(OutputsVector(project, L"OF"), i); ++i) {
    text += L"OF '" + function->GetLabel()->GetText() + L"'" +
            Platform::FormatW(L" priority %u", function->AsPM()->GetPropertyUInt32(L"Priority")) +
            Platform::FormatW(L" signals %u", function->GetAudioIDProviderCount()) + L"\n";
    // The function's default name holds its ID, which the JSON form does not keep.
    for (std::uint32_t c = 0;
         auto* condition = OutputsElementAt<TOFCondition>(function->GetConditions(), c); ++c)
      text += L"  " +
              (blockIDs ? condition->GetDescription(0)
                        : Platform::FormatW(L"Cond %u", condition->GetID() + 1)) +
              property(condition, L"Level1") + L" source1 " +
              id(dynamic_cast<IAudioID*>(condition->GetPropertyObject(L"Source1"))->GetValue()) + L"\n";
  }
  for (std::uint32_t i = 0;
       auto* function = OutputsElementAt<TSuperOutputFct>(OutputsVector(project, L"SuperOutputFct"), i);
       ++i) {
    text += L"SOF '" + function->GetLabel()->GetText() + L"'" +
            Platform::FormatW(L" signals %u\n", function->GetAudioIDProviderCount());
    for (std::uint32_t n = 0;
         auto* input = OutputsElementAt<TSOFSources>(function->GetInputs(), n); ++n)
      for (std::uint32_t s = 0; auto* source = OutputsElementAt<TSOFSource>(input, s); ++s)
        text += L"  " + source->GetDescription(0) + L" " + source->GetLevelText() + L"\n";
  }
  return text;
}

}  // namespace

TEST(ScenarioOutputFunctions, OutputObjectsOfADeviceSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, 1101, 10), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, 1, 1));
  ASSERT_NE(build.InsertUnit(0, kOutputsMADI64, 11), nullptr);
  ASSERT_NE(OutputsAudioSystem(build.Project()), nullptr) << "the device has no real audio system";

  EXPECT_TRUE(build.Edit(L"Add mute logic \"Studio red\"", [&] {
    auto* mute = OutputsAdd<TMuteLogic>(build.Project(), L"MuteLogic");
    return mute && mute->SetLabel(L"Studio red");
  }));
  EXPECT_TRUE(build.Edit(L"Route an input to the first MADI output, muted by mute logic 1", [&] {
    IMPChannel* out = OutputsStageOutput(build.Project(), true, 11);
    IMPChannel* in = OutputsStageOutput(build.Project(), false);
    if (!out || !in) return false;
    TAudioID signal = in->GetAudioID(0);
    return out->SetSubChannelSource(&signal, 0) && out->SetMuteLogic(1, 1);
  }));
  EXPECT_TRUE(build.Edit(L"Add output function \"Mic L\" with a second condition", [&] {
    auto* function = OutputsAdd<TOutputFct>(build.Project(), L"OF");
    IMPChannel* in = OutputsStageOutput(build.Project(), false);
    if (!function || !in || !function->SetLabel(L"Mic L")) return false;
    function->GetConditions()->InsertNew(-1);
    function->GetConditions()->RecalcIDs(0);
    auto* second = OutputsElementAt<TOFCondition>(function->GetConditions(), 1);
    TAudioID signal = in->GetAudioID(0);
    return second && second->SetPropertyInt8(L"Level1", -9) == Bo_ns::PROP_SET_CHANGED &&
           dynamic_cast<IAudioID*>(second->GetPropertyObject(L"Source1"))->AssignFrom(&signal);
  }));
  EXPECT_TRUE(build.Edit(L"Insert the right channel output function", [&] {
    auto* right = OutputsAdd<TOutputFct>(build.Project(), L"OF");
    auto* left = OutputsElementAt<TOutputFct>(OutputsVector(build.Project(), L"OF"), 0);
    if (!right || !left) return false;
    right->TakeRFromL(left);
    return right->GetLabel()->GetText() == L"Mic R" && right->GetConditions()->Size() == 2;
  }));
  for (const wchar_t* label : {L"Bus L", L"Spare"})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add super output function \"%s\"", label).c_str(), [&] {
      auto* function = OutputsAdd<TSuperOutputFct>(build.Project(), L"SuperOutputFct");
      return function && function->SetLabel(label) && function->GetInputs()->Size() > 0;
    }));
  EXPECT_TRUE(build.Edit(L"The first super output function's default source at -6 dB", [&] {
    auto* function =
        OutputsElementAt<TSuperOutputFct>(OutputsVector(build.Project(), L"SuperOutputFct"), 0);
    auto* input = function ? OutputsElementAt<TSOFSources>(function->GetInputs(), 0) : nullptr;
    auto* source = input ? OutputsElementAt<TSOFSource>(input, 0) : nullptr;
    return source && source->SetPropertyInt8(L"Level", -6) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Copy super output function 1 onto 2", [&] {
    TMPObjectVec* functions = OutputsVector(build.Project(), L"SuperOutputFct");
    auto* from = OutputsElementAt<TSuperOutputFct>(functions, 0);
    auto* to = OutputsElementAt<TSuperOutputFct>(functions, 1);
    if (!from || !to) return false;
    build.Project()->GetUndoManager()->SaveObject(to, L"Paste", L"", L"");
    return to->AssignFrom(from) && to->GetLabel()->GetText() == L"Bus L";
  }));
  EXPECT_TRUE(build.Edit(L"Delete the right channel output function", [&] {
    TMPObjectVec* functions = OutputsVector(build.Project(), L"OF");
    auto* right = OutputsElementAt<TOutputFct>(functions, 1);
    if (!right) return false;
    build.Project()->GetUndoManager()->SaveObject(functions, L"Delete", L"", L"");
    functions->DeleteObject(right);
    return functions->Size() == 1;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = OutputsRecord(project, true);
  EXPECT_NE(record.find(L"mute 'Studio red'"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"Mic L Cond 2 Level1=-9"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"Bus L.Input 1 - Source 1 -6 dB"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L" mutes 02"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  const auto outputs = [](IMPProject* opened, bool blockIDs) {
    return OutputsRecord(opened, blockIDs);
  };
  app.ExpectTheSameAfterSaveAndOpen(*manager, "OutputFunctions", outputs);
  app.ExpectTheSameInEveryBlockFormat(project, outputs);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
