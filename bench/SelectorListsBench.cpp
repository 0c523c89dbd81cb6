// The selector source entries of a device of the sample: 250 entries spread over 10 source
// lists, whose shared limit counts the entries of every list; the idle update of an entry
// list's actions asks that capacity for Add, Insert, Paste and the drag-add at every idle turn.
// Also the check states of 100 object groups over 1,000 selector source entries as tag objects,
// as the group list shows them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBData/ObjectTag.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBMPLogic/Ctrlobjgroups.h"
#include "QRBMPLogic/Ctrlselsourceitems.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Measures how fast two edit controllers answer the questions their lists ask while being drawn or
// idle. Each benchmark builds its own sample device with ten source lists, puts a controller over
// it and times only the queries. The controller is initialized and switched to edit mode before it
// gets a context, and the selection or the tag objects follow the context. A sample that is
// incomplete ends the benchmark with an error, so that no time is reported for a smaller load.
void BM_SelSourceCapacityAtIdle(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* lists = audio ? audio->GetSelSourceLists() : nullptr;
  if (!lists) return state.SkipWithError("no audio system");
  const auto entries = static_cast<std::uint32_t>(state.range(0));
  for (std::uint32_t l = 0; l < 10; ++l) {
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->InsertNew(-1));
    if (!list) return state.SkipWithError("no source list made");
    // Integer division, so the argument has to be a multiple of ten: 250 gives 25 entries per
    // list, while 255 would also give 250 in all and fail the count check below.
    for (std::uint32_t e = 0; e < entries / 10; ++e) list->GetSources()->InsertNew(-1);
  }
  if (audio->CountSelectorSources() != entries) return state.SkipWithError("not every entry made");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerSelSourceItems controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
  auto* first = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(0));
  controller.SetContext(first->GetSources()->GetBlockObject(), true, nullptr);
  controller.SelectByIndex(0);
  for (auto _ : state) {
    bool any = false;
    // The query stands left of ||, so all four actions are asked; the other way round, the first
    // enabled one would end the asking.
    for (std::uint32_t id : {1u, 2u, 4u, 54u}) any = controller.IsActionEnabled(id) || any;
    benchmark::DoNotOptimize(any);
  }
  // One item is a whole idle turn, that is, four queries.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SelSourceCapacityAtIdle)->Arg(250)->Unit(benchmark::kMicrosecond);

void BM_ObjGroupsCheckStates(benchmark::State& state) {
  // Declared first and so destroyed last, after the controller that works on its project.
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* lists = audio ? audio->GetSelSourceLists() : nullptr;
  Bo_ns::IObjectTagManager* manager = app.Project() ? app.Project()->GetTagManager() : nullptr;
  if (!lists || !manager) return state.SkipWithError("no audio system or tag manager");
  const auto objects = static_cast<std::uint32_t>(state.range(0));
  // Holds borrowed pointers to entries that stay in their source lists; nothing here deletes them.
  std::vector<Bo_ns::IBlockObject*> tagObjects;
  for (std::uint32_t l = 0; l < 10; ++l) {
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->InsertNew(-1));
    if (!list) return state.SkipWithError("no source list made");
    for (std::uint32_t e = 0; e < objects / 10; ++e) tagObjects.push_back(list->GetSources()->InsertNew(-1));
  }
  Bo_ns::IBOBaseVector* groups = manager->GetGroups();
  while (groups->Size() < 100) {
    Bo_ns::IBlockObject* group = groups->InsertNew(-1);
    group->InvalidateID();
    // The group is already in the vector, so Size counts it: starting from an empty vector the IDs
    // run from 1 to 100. These are the numbers AddGroup is given below, where entry 0 gets group
    // 1, entry 99 group 100 and entry 100 group 1 again, which makes ten entries per group for
    // 1,000.
    group->SetID(groups->Size(), 0);
  }
  // Every object carries one group, the groups in turn.
  for (std::uint32_t i = 0; i < tagObjects.size(); ++i)
    if (auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(tagObjects[i]))
      if (Bo_ns::IObjectTag* tag = taggable->AssignObjectTag(true)) tag->AddGroup(static_cast<std::uint8_t>(1 + i % 100));
  TEditControllerObjGroups controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  Bo_ns::IBlockObject* context = nullptr;
  // Fills in the context through its reference parameter; the controller is then set to it.
  controller.GetDefaultContext(context, nullptr);
  controller.SetContext(context, true, nullptr);
  // Read, extended and written back, so the options already set stay as they are.
  TECOptions options = controller.GetOptions();
  options.Include(kObjGroupsOptionCheckBoxes);
  controller.SetOptions(options);
  controller.SetTagObjects(tagObjects);
  // Also fails for an argument that is not a multiple of ten, since the lists then hold fewer
  // entries than asked for.
  if (controller.TagObjects().size() != objects) return state.SkipWithError("not every tag object taken");
  for (auto _ : state) {
    // Summing the states and handing the sum to DoNotOptimize keeps the compiler from dropping the
    // queries.
    std::int32_t sum = 0;
    for (std::uint32_t g = 0; g < groups->Size(); ++g)
      sum += controller.GetElementCheckState(dynamic_cast<Bo_ns::IQRBEditObject*>(groups->GetByIndex(g)));
    benchmark::DoNotOptimize(sum);
  }
  // One item is the check state of one group; the 100 has to follow the number of groups made
  // above.
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ObjGroupsCheckStates)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
