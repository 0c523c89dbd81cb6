// The idle update of a global resource's subscriber list in a project of 64 devices with 8
// resources of 16 subscribers each: every idle turn asks the enabling of each action, and Add
// counts the subscribers of the whole project.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "support/RunningApp.h"

namespace {

using namespace Qrbobjedit;

// Times the action list's Update for a controller that shows one global resource's subscribers.
// The project is built first, with the first device made serving as master of each resource. The
// controller is then initialised, given its clipboard, edit mode and context, and has its first
// row selected before the action list is fetched. Only Update runs in the timed loop; a failed
// setup step that is checked skips the benchmark.
void BM_SubscriberListIdleUpdate(benchmark::State& state) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* master = nullptr;
  for (int i = 0; i < 64; ++i) {
    Mpd_ns::IBaseDevice* device = app.AddNetDevice();
    if (!device) return state.SkipWithError("no device");
    if (!master) master = device;
  }
  // A null project or null global data is passed down as null resources, so the one check below
  // covers all three.
  Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* resources = global ? global->GetGlobalResources() : nullptr;
  auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(master);
  if (!resources || !providing || !providing->GetItemIDProvider()) return state.SkipWithError("no resources");
  for (std::uint32_t r = 0; r < 8; ++r) {
    auto* resource = dynamic_cast<Mpd_ns::IGlobalResource*>(resources->InsertNew(-1));
    if (!resource) return state.SkipWithError("no resource");
    // Every resource stores the same ID, that of the first device.
    resource->AsMPO()->AsPM()->SetPropertyUInt32(L"Master", providing->GetItemIDProvider()->GetID());
    for (std::uint32_t s = 0; s < 16; ++s)
      if (!resource->GetSubscribers()->InsertNew(-1)) return state.SkipWithError("no subscriber");
  }
  auto* shown = dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(3));
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerGlobalResSub controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
  controller.SetContext(shown->GetSubscribers()->GetBlockObject(), true, nullptr);
  controller.SelectByIndex(0);
  TQRBECActionList* actions = controller.GetActionList();
  for (auto _ : state) actions->Update();
  // Read after the loop and so untimed. The setup inserted 8 x 16 = 128 subscribers, 16 of them in
  // the resource shown.
  state.counters["subscribers"] = static_cast<double>(controller.GetSubscriberCount());
}
// With no fixed iteration count the library may call the function several times to find one, and
// each call builds the project again.
BENCHMARK(BM_SubscriberListIdleUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
