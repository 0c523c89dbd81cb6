// The list controllers of a device of the sample: 250 fader channels of a mixer with all four
// columns, 1,000 logic functions and 128 virtual keys of a mixer, each filled (the context set)
// and shown (every row's columns read, as the tree asks for them); the idle update of either
// list's actions, which runs on every idle turn of the program; the key controller's check of a
// key function dragged over 32 key positions of two fader modules, which runs on every mouse
// move of the drag; 120 output functions of ten conditions each, the list and every function's
// condition grid filled and shown, and the enabling query of the list's Add, which every idle
// update asks; the sources of a logic function on a device of 1,000 functions with 8 sources
// each, whose limit counts them all, and the table of the 200 global logics with 50 real ones.
// Also the check states of the project's user groups beside a master with 100 selected device
// users, the web console list of a device of 500 units, and a mixer's bus list filled and
// recounted over 128 sum buses and 64 clean feeds of its device, with the idle update of its four
// add actions. Last the project's 256 device links between 64 devices, each row's seven columns,
// and the 256 conditions of one control link with their four columns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlConsoleList.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlMixing.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlVirtualKey.h"
#include "QRBMPLogic/Ctrloutputfctconds.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "support/DeviceUsersMaster.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPLogic/CtrlControlLinks.h"
#include "QRBMPLogic/CtrlDeviceLinks.h"

namespace {

using namespace Qrbobjedit;

// The device's channels past the limit, as a file may bring them: straight into the vector.
bool AddChannels(Mpd_ns::TNetDevice* device, std::uint32_t count) {
  // A null device, a device without audio and an audio system without channels all end in the same
  // false. A false from the loop below leaves the channels inserted so far in place, so callers
  // give up on the device rather than go on with it.
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
  if (!channels) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(channels->InsertNew(-1));
    if (!channel || !channel->AsVirtualMixerVirtualChild()) return false;
    // The callers list the mixer they get from GetVirtualMixer(0), so the new channels are given
    // to mixer number 0.
    channel->AsVirtualMixerVirtualChild()->SetMixerNumber(0);
  }
  return true;
}

// Adds count functions to whatever the device already holds, so the vector may end up longer than
// count. That is why the benchmarks check their row counts with less-than and not for equality. A
// true result also proves that device and its logic are not null, which the callers rely on when
// they dereference both.
bool AddFunctions(Mpd_ns::TNetDevice* device, std::uint32_t count) {
  Bo_ns::IBOBaseVector* functions = device && device->GetLogic() ? device->GetLogic()->GetLogicFcts() : nullptr;
  if (!functions) return false;
  for (std::uint32_t i = 0; i < count; ++i)
    if (!functions->InsertNew(-1)) return false;
  return true;
}

// One pass of what the tree does when a list is opened: set the context, then ask for the text of
// each cell. The summed text lengths are returned so that the caller can hand them to
// DoNotOptimize and the reads can't be dropped. With 250 rows and the default four columns a pass
// reads 1,000 texts.
template <class TController>
std::size_t FillAndShow(TController& controller, Bo_ns::IBlockObject* context, std::int32_t columns = 4) {
  // Going through null first means that the next call brings a change of context on each pass, and
  // not the context the controller already has from the pass before.
  controller.SetContext(nullptr, true, nullptr);
  controller.SetContext(context, true, nullptr);
  std::size_t characters = 0;
  // The count is taken after the context is set, since it is the new context that decides the
  // rows.
  const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = controller.GetElementAt(nullptr, i);
    for (std::int32_t column = 0; column < columns; ++column)
      characters += controller.GetElementText(element, column).size();
  }
  return characters;
}

// Brings a controller into the state in which a form would use it: initialized, with a clipboard
// and in edit mode. The context is left to the caller, because some benchmarks set it once and
// others on each pass. The clipboard is passed by address, so it must be declared before the
// controller and outlive it.
template <class TController>
void Prepare(TController& controller, TQRBEditClipboard& clipboard) {
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
}

void BM_FaderChannelsFillAndShow(benchmark::State& state) {
  // Declared first so that it is destroyed last: the clipboard and the controller below go before
  // the device whose objects they refer to. The other benchmarks keep the same order.
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer || !AddChannels(device, static_cast<std::uint32_t>(state.range(0))))
    return state.SkipWithError("no mixer with channels");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerFaderChs controller(nullptr, nullptr);
  Prepare(controller, clipboard);
  // Picked before the loop, so that each timed fill already works with this property and the
  // choice itself is not measured.
  controller.SetPickedProperty(2, L"Pool");
  Bo_ns::IBlockObject* list = mixer->GetFaderChannels()->AsBO();
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(controller, list));
  // Checked once after the loop, where it costs no measured time. A controller that dropped rows
  // would otherwise look faster than it is.
  if (controller.GetElementCount(nullptr, false, false) < static_cast<std::uint32_t>(state.range(0)))
    state.SkipWithError("not every channel listed");
  // Counts rows and not cells, so the reported rate is channels per second with all their columns
  // read.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FaderChannelsFillAndShow)->Arg(250)->Unit(benchmark::kMillisecond);

void BM_LogicFunctionsFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!AddFunctions(device, static_cast<std::uint32_t>(state.range(0))))
    return state.SkipWithError("no logic functions");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerLogicFct controller(nullptr, nullptr);
  Prepare(controller, clipboard);
  // No null checks are needed on this chain, because AddFunctions has returned true for the same
  // device.
  Bo_ns::IBlockObject* functions = device->GetLogic()->GetLogicFcts()->GetBlockObject();
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(controller, functions));
  if (controller.GetElementCount(nullptr, false, false) < static_cast<std::uint32_t>(state.range(0)))
    state.SkipWithError("not every function listed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LogicFunctionsFillAndShow)->Arg(1000)->Unit(benchmark::kMillisecond);

// The idle update with a selected row and a copied one on the clipboard.
void BM_IdleActionUpdate(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  // Both lists are filled whichever one is measured, so the two runs work on a device of the same
  // size.
  if (!mixer || !AddChannels(device, 250) || !AddFunctions(device, 1000))
    return state.SkipWithError("no lists");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  // Each branch prepares its controller under the concrete type and then moves it here; from there
  // on both lists are driven through the common base.
  std::unique_ptr<TEditControllerMPBOBase> controller;
  if (state.range(0) == 0) {
    auto faders = std::make_unique<TEditControllerFaderChs>(nullptr, nullptr);
    Prepare(*faders, clipboard);
    faders->SetContext(mixer->GetFaderChannels()->AsBO(), true, nullptr);
    controller = std::move(faders);
  } else {
    auto functions = std::make_unique<TEditControllerLogicFct>(nullptr, nullptr);
    Prepare(*functions, clipboard);
    functions->SetContext(device->GetLogic()->GetLogicFcts()->GetBlockObject(), true, nullptr);
    controller = std::move(functions);
  }
  controller->SelectByIndex(0);
  // Action 3 copies the selected row, so the selection has to come first. With a filled clipboard
  // the update also has a copied row to consider when it decides about pasting.
  controller->ExecuteAction(3, nullptr);
  // Fetched before the loop, so the timing covers Update alone.
  TQRBECActionList* actions = controller->GetActionList();
  for (auto _ : state) actions->Update();
  state.SetLabel(state.range(0) == 0 ? "fader channels" : "logic functions");
}
BENCHMARK(BM_IdleActionUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every group row's check state, as the tree asks for them at a repaint (the model's eight
// groups: the user-group schema has eight item IDs).
void BM_AuthGroupCheckStates(benchmark::State& state) {
  QrbTest::RunningApp app;
  Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
  auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  if (!admin) return state.SkipWithError("no administration");
  // Done before the groups' controller gets its context, so that the labels exist when its rows
  // are made.
  admin->InitGroupLabels();
  Bo_ns::IBOBaseVector* users = admin->GetDeviceUsers();
  // User i gets the value i & 0xFF. With 100 users that is simply 0 to 99, so the selected users
  // differ from each other and a group's state can't be read off one user; from user 256 on the
  // values would repeat.
  for (std::int64_t i = 0; i < state.range(0); ++i)
    if (auto* user = dynamic_cast<Mpd_ns::IMPObject*>(users->InsertNew(-1)))
      user->AsPM()->SetPropertyUInt32(L"AuthGroup", static_cast<std::uint32_t>(i) & 0xFFu);
  QrbTest::TDeviceUsersMaster master;
  master.Initialize();
  master.SetEditMode(cmEdit);
  master.SetContext(users->GetBlockObject(), true, nullptr);
  // Relies on each call adding to the selection instead of replacing it. The comparison of
  // GetSelectedCount with the number of users further down fails the run if that does not hold.
  for (std::uint32_t i = 0; i < users->Size(); ++i) master.SelectByIndex(i);
  TEditControllerAuthGroup groups(nullptr, nullptr);
  groups.Initialize();
  groups.SetEditMode(cmEdit);
  groups.SetContext(admin->GetAuthGroups()->GetBlockObject(), true, nullptr);
  // The master is where the groups find the selected users, so it must be filled and selected
  // before the check states are asked for.
  groups.SetContextMaster(&master);
  const std::uint32_t rows = groups.GetElementCount(nullptr, false, false);
  // Both numbers go into the message, because a missing group list and an incomplete selection
  // need different remedies and would otherwise look alike.
  if (rows == 0 || master.GetSelectedCount() != users->Size())
    return state.SkipWithError(("no rows: " + std::to_string(rows) + " groups, " + std::to_string(master.GetSelectedCount()) + " of " + std::to_string(users->Size()) + " users").c_str());
  for (auto _ : state) {
    // The sum is a sink that keeps the calls alive. It adds the numeric check states, so it should
    // not be read as a number of ticked groups.
    std::int32_t ticked = 0;
    for (std::uint32_t i = 0; i < rows; ++i) ticked += groups.GetElementCheckState(groups.GetElementAt(nullptr, i));
    benchmark::DoNotOptimize(ticked);
  }
  // Takes the link between the two controllers apart while both still exist.
  groups.SetContextMaster(nullptr);
  state.SetLabel(std::to_string(rows) + " groups");
}
BENCHMARK(BM_AuthGroupCheckStates)->Arg(100)->Unit(benchmark::kMicrosecond);

// The list filled over a device of the sample with frames among 500 units, every row's
// columns read.
void BM_ConsoleListFill(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB();
  // The loop goes by the number of units the device really has, not by the number of attempts: an
  // ID that yields no unit is passed over and the next one tried. The bound of 4000 ends it when
  // the database is missing or units are refused. Starting at 100 stays clear of the sample's low
  // unit numbers, such as 10, 21 and 22 used further down.
  for (std::uint32_t id = 100; device->GetIOUnits()->Size() < static_cast<std::uint32_t>(state.range(0)) && id < 4000;
       ++id) {
    // One unit in four is a frame: 100 is a frame, 101 to 103 are not, 104 is one again. The list
    // shows frames, so it has to pick them out from among the others.
    const std::uint32_t type = id % 4 == 0 ? QrbTest::kSampleFrame4 : QrbTest::kSampleAIO8;
    Hwinfo_ns::IHWPartInfo* part = database ? database->GetPartInfo(type) : nullptr;
    if (part) device->InsertIOUnit(type, id, part->GetDefaultModeBits(), 0xFFFFFFFF, 0, 0, 0);
  }
  TEditControllerConsoleList list(nullptr, nullptr);
  list.Initialize();
  list.SetEditMode(cmEdit);
  Bo_ns::IBlockObject* context = device->AsMPO()->AsBO();
  std::size_t characters = 0;
  for (auto _ : state) {
    // The same detour through null as in FillAndShow, written out here for a list with five
    // columns and no clipboard.
    list.SetContext(nullptr, true, nullptr);
    list.SetContext(context, true, nullptr);
    const std::uint32_t count = list.GetElementCount(nullptr, false, false);
    for (std::uint32_t i = 0; i < count; ++i) {
      Bo_ns::IQRBEditObject* element = list.GetElementAt(nullptr, i);
      for (std::int32_t column = 0; column < 5; ++column) characters += list.GetElementText(element, column).size();
    }
  }
  benchmark::DoNotOptimize(characters);
  // How many frames are listed depends on the units accepted above, so the check asks for at least
  // one and the label reports the real numbers.
  if (list.GetElementCount(nullptr, false, false) == 0) state.SkipWithError("no frame listed");
  state.SetLabel(std::to_string(list.GetElementCount(nullptr, false, false)) + " frames of " +
                 std::to_string(device->GetIOUnits()->Size()) + " units");
}
BENCHMARK(BM_ConsoleListFill)->Arg(500)->Unit(benchmark::kMillisecond);

// The device's buses straight into its vectors (as a file may bring them), dealt over its
// mixers; the list of the first mixer filled, every row's columns read.
void BM_MixerBusesFillAndRecount(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  // The test for an empty vector also protects the modulo operations below, which divide by the
  // number of mixers.
  if (!audio || !mixers || mixers->Size() == 0) return state.SkipWithError("no audio system");
  const std::uint32_t mixerCount = mixers->Size();
  // Deals the buses out in turn. With two mixers, for example, buses 0, 2, 4 and so on go to the
  // first and the rest to the second, so the list of one mixer has to leave out buses that belong
  // to another.
  for (std::int64_t i = 0; i < state.range(0); ++i)
    if (auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(audio->GetPgmBuses()->InsertNew(-1)))
      bus->AsVirtualMixerChild()->SetMixerNumber(static_cast<std::uint8_t>(i % mixerCount));
  // Half as many clean feeds as sum buses, so 64 for the argument 128, dealt out in the same way.
  for (std::int64_t i = 0; i < state.range(0) / 2; ++i)
    if (auto* feed = dynamic_cast<Mpd_ns::ISumBus*>(audio->GetCleanFeeds()->InsertNew(-1)))
      feed->AsVirtualMixerChild()->SetMixerNumber(static_cast<std::uint8_t>(i % mixerCount));
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerMixing buses(nullptr, nullptr);
  Prepare(buses, clipboard);
  Bo_ns::IBlockObject* mixer = device->GetVirtualMixer(0)->AsBO();
  // The second argument selects the measurement: 0 fills the list anew on each pass, 1 sets the
  // context once and times the update of the actions alone.
  if (state.range(1) == 0) {
    for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(buses, mixer));
  } else {
    buses.SetContext(mixer, true, nullptr);
    TQRBECActionList* actions = buses.GetActionList();
    for (auto _ : state) actions->Update();
  }
  // The row count is what the controller lists for the first mixer, not the number of buses
  // inserted, so the label shows how many were left after the split.
  state.SetLabel(std::to_string(buses.GetElementCount(nullptr, false, false)) + " rows of " +
                 std::to_string(mixerCount) + " mixers" + (state.range(1) == 0 ? "" : ", idle update"));
}
BENCHMARK(BM_MixerBusesFillAndRecount)->Args({128, 0})->Args({128, 1})->Unit(benchmark::kMicrosecond);

void BM_VirtualKeysFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  Mpd_ns::TMPObjectVec* carriers = device ? device->GetVirtualKeys() : nullptr;
  if (!mixer || !carriers) return state.SkipWithError("no mixer with virtual keys");
  // Past the limit, as a file may bring them: straight into the vector.
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    auto* carrier = dynamic_cast<Mpd_ns::TVirtualKeysCarrier*>(carriers->InsertNew(-1));
    if (!carrier) return state.SkipWithError("no virtual key");
    // IDs start at 1 here, so 128 carriers get 1 to 128 and no two of them share a number.
    carrier->SetID(static_cast<std::uint32_t>(i + 1), 0);
    // The carriers are inserted in the device's vector, but the list shown is the mixer's own.
    // Each carrier therefore takes the mixer's ID, so that it counts as one of that mixer's keys.
    carrier->SetMixerNumber(static_cast<std::uint8_t>(mixer->AsBO()->GetID()));
    carrier->AddKey();
  }
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerVirtualKey controller(nullptr, nullptr);
  Prepare(controller, clipboard);
  // The result is not tested here; the row count after the loop reports a list that stayed empty.
  Bo_ns::IBlockObject* list = dynamic_cast<Bo_ns::IBlockObject*>(mixer->GetKeyCarrier());
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(controller, list));
  if (controller.GetElementCount(nullptr, false, false) < static_cast<std::uint32_t>(state.range(0)))
    state.SkipWithError("not every virtual key listed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_VirtualKeysFillAndShow)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_KeyFunctionDragOverKeyPositions(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  auto* first = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
  auto* second = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(22)) : nullptr;
  // The units must exist and both must accept the mixer before their keys can serve as targets.
  // The conditions are evaluated from left to right, so SetMixer is reached only with both
  // pointers valid.
  if (!first || !second || !first->SetMixer(0) || !second->SetMixer(0)) return state.SkipWithError("no fader modules");
  // GetInfo and GetNode read the loaded catalogue, so this has to come before them.
  Keyfunctions_ns::LoadKeyFunctions(false);
  // "User defined": in the function list of the modules' select keys and allowed on the others.
  Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(1, false);
  Keyfunctions_ns::TKFStructInfo* node =
      info && !info->Nodes.empty() ? Keyfunctions_ns::GetNode(*info->Nodes.begin()) : nullptr;
  // Each step passes a null on to the next, so the one test of provider covers a missing function,
  // node, definition and interface.
  Bo_ns::IItemIDProviding* providing = node && node->Definition ? node->Definition->AsItemIDProviding() : nullptr;
  Bo_ns::IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
  if (!provider) return state.SkipWithError("no key function");
  TEditControllerKeys keys(nullptr, nullptr);
  keys.Initialize();
  keys.SetEditMode(cmEdit);
  keys.SetContext(first->AsBO(), true, nullptr);
  // Owns the identities of the key positions. The drag object is given plain pointers to them, so
  // they have to stay alive until the drag is reset.
  std::vector<std::unique_ptr<Mpd_ns::TBUnitItemIdent>> positions;
  const auto number = static_cast<std::uint8_t>(device->GetID());
  for (std::uint16_t unit : {std::uint16_t{21}, std::uint16_t{22}})
    for (std::uint16_t p = 1; p <= static_cast<std::uint16_t>(state.range(0) / 2); ++p)
      positions.push_back(std::make_unique<Mpd_ns::TBUnitItemIdent>(unit, p, 2, nullptr, number));
  TQRBEditCtrlDragObject* drag = keys.CreateActionParams(100, nullptr, false, false);
  // The dragged source is a single list object that carries nothing but the item ID provider of
  // the key function.
  drag->SrcObjects().Add(Bo_ns::TListObject());
  drag->SrcObjects().Last().SetItemIDProvider(provider, false);
  for (auto& ident : positions) drag->AddHitObject(ident.get(), false, 0, nullptr);
  std::int64_t accepted = 0;
  for (auto _ : state) accepted += keys.CanAcceptDrop(drag) ? 1 : 0;
  // The average per pass: 1 when each check accepted the drop, 0 when each refused it. It shows
  // which answer was timed, since a refusal may come after fewer positions than an acceptance.
  state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(state.iterations());
  // positions is declared after keys and is therefore destroyed before it. Resetting the drag
  // drops the hit objects while the identities they point to still exist.
  drag->Reset();
  keys.SetContext(nullptr, true, nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_KeyFunctionDragOverKeyPositions)->Arg(32)->Unit(benchmark::kMicrosecond);
// The output functions straight into the audio system's list, each with its default condition
// and nine more, as a file brings them.
void PrepareController(TQRBEditControllerBase& controller, TQRBEditClipboard& clipboard) {
  // The same three steps as Prepare, but through the base class, so one plain function serves both
  // the list of output functions and the condition grid.
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
}

// Fills up each new function's conditions to the requested number instead of adding that many. A
// function that starts with one default condition gets nine more for conditions = 10 and none for
// conditions = 1. A function that can't be extended ends the whole call with false.
bool AddOutputFunctions(Mpd_ns::TNetDevice* device, std::uint32_t count, std::uint32_t conditions) {
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* functions = audio ? audio->GetOutputFcts() : nullptr;
  if (!functions) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* function = dynamic_cast<Mpd_ns::IOutputFct*>(functions->InsertNew(-1));
    if (!function) return false;
    Bo_ns::IBOBaseVector* list = function->GetConditions();
    while (list->Size() < conditions)
      if (!list->InsertNew(-1)) return false;
    // Renumbers once after the last insertion, when the number of conditions is final.
    list->RecalcIDs(0);
  }
  return true;
}

void BM_OutputFunctionsWithConditionsFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  const auto count = static_cast<std::uint32_t>(state.range(0));
  if (!AddOutputFunctions(device, count, 10)) return state.SkipWithError("no output functions");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  auto list = std::make_unique<TEditControllerOutputFct>(nullptr, nullptr);
  PrepareController(*list, clipboard);
  // A single grid controller is reused for all functions, as a form does when the selection moves
  // through the list, so the measurement includes changing its context 120 times per pass.
  auto grid = std::make_unique<TEditControllerOutputFctConds>(nullptr, nullptr);
  PrepareController(*grid, clipboard);
  Bo_ns::IBOBaseVector* functions = device->GetAudio()->GetOutputFcts();
  std::size_t rows = 0;
  for (auto _ : state) {
    std::size_t characters = FillAndShow<TQRBEditControllerBase>(*list, functions->GetBlockObject(), 3);
    // Reset on each pass, so that after the loop it holds the conditions of one pass and can be
    // compared with the expected total.
    rows = 0;
    for (std::uint32_t i = 0; i < functions->Size(); ++i) {
      auto* function = dynamic_cast<Mpd_ns::IOutputFct*>(functions->GetByIndex(i));
      // Eight columns for ten conditions make 80 cells per function, 9,600 for the 120 functions,
      // next to 360 cells in the list itself.
      characters += FillAndShow<TQRBEditControllerBase>(*grid, function->GetConditions()->GetBlockObject(), 8);
      rows += grid->ConditionCount();
    }
    benchmark::DoNotOptimize(characters);
  }
  // At least 120 functions and 1,200 conditions must have been listed. The second figure catches a
  // grid that stays empty although the function list is complete.
  if (list->GetElementCount(nullptr, false, false) < count || rows < count * 10)
    state.SkipWithError("not every function or condition listed");
  // An item is a condition here, not a function, so a pass counts as 1,200.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count) * 10);
}
BENCHMARK(BM_OutputFunctionsWithConditionsFillAndShow)->Arg(120)->Unit(benchmark::kMillisecond);

// Whether Add may run, with 120 functions listed and one selected.
void BM_OutputFunctionAddEnabled(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  // One condition per function is enough, as the grid plays no part in this query.
  if (!AddOutputFunctions(device, 120, 1)) return state.SkipWithError("no output functions");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  auto list = std::make_unique<TEditControllerOutputFct>(nullptr, nullptr);
  PrepareController(*list, clipboard);
  list->SetContext(device->GetAudio()->GetOutputFcts()->GetBlockObject(), true, nullptr);
  list->SelectByIndex(0);
  // Action 1 is the list's Add. The result goes straight to DoNotOptimize, because nothing else
  // uses it.
  for (auto _ : state) benchmark::DoNotOptimize(list->IsActionEnabled(1));
}
BENCHMARK(BM_OutputFunctionAddEnabled)->Unit(benchmark::kNanosecond);

// Every function with its sources: the outputs of the functions after it.
bool AddSources(Mpd_ns::TNetDevice* device, std::uint32_t perFunction) {
  Bo_ns::IBOBaseVector* functions = device->GetLogic()->GetLogicFcts();
  // Taken once, since the loops add sources and no functions. With an empty vector the outer loop
  // does not run, so the modulo below never sees a zero.
  const std::uint32_t count = functions->Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex(i));
    if (!function) return false;
    for (std::uint32_t k = 0; k < perFunction; ++k) {
      // Function 500 gets the outputs of 501 to 508, and the last one of 1,000, at index 999,
      // wraps round to 0 to 7. As long as there are more functions than sources per function, none
      // becomes its own source.
      auto* source = dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex((i + k + 1) % count));
      Mpd_ns::ILogicProviderID* provider = source ? source->GetLogicProvider(0, 0) : nullptr;
      Mpd_ns::ILogicID* output = provider ? provider->GetFirstLogicID() : nullptr;
      Mpd_ns::TLogicIDVector& list = function->Sources();
      // The slot is added even when no output was found and then keeps its initial value. Each
      // function thus gains exactly perFunction entries, which the row check of the benchmark
      // counts on.
      list.InsertNewValue(list.Size());
      if (output) list.At(list.Size() - 1)->SetValue(output->GetValue());
    }
  }
  return true;
}

// A device of 1,000 functions with 8 sources each and 50 real global logics; arg 0 the
// sources of one function, arg 1 the table of the global logics, both prepared.
struct TLogicSourcesBench {
  // A failed step returns early and leaves controller and context null; the benchmarks test both
  // before they start, so the constructor needs no other way to report an error.
  explicit TLogicSourcesBench(std::int64_t which) {
    device = scope.AddSampleDevice(L"Bench");
    Mpd_ns::IGlobalData* global = scope.Project() ? scope.Project()->GetGlobalData() : nullptr;
    // The order matters: AddFunctions proves that device and its logic exist, and AddSources
    // dereferences them without a test of its own.
    if (!global || !AddFunctions(device, 1000) || !AddSources(device, 8)) return;
    // Asking for the numbers 1 to 50 is what provides the real logics; nothing else here creates
    // any. The table still has to list 200 rows, so most of them stand for numbers without a
    // logic.
    for (std::uint32_t number = 1; number <= 50; ++number)
      if (!global->GetGlobalLogic(number)) return;
    if (which == 0) {
      auto sources = std::make_unique<TEditControllerLogicFctSrc>(nullptr, nullptr);
      Prepare(*sources, clipboard);
      // A function from the middle of the device, so that the controller has to deal with
      // functions both before and after its own.
      auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(device->GetLogic()->GetLogicFcts()->GetByIndex(500));
      context = function ? &function->Sources() : nullptr;
      controller = std::move(sources);
    } else {
      auto globals = std::make_unique<TEditControllerGlobalLogic>(nullptr, nullptr);
      Prepare(*globals, clipboard);
      context = global->AsBO();
      controller = std::move(globals);
    }
    label = which == 0 ? "sources of a function" : "global logics";
    // The least number of rows the controller must list, and also the item count of a pass.
    rows = which == 0 ? 8 : 200;
  }
  // The order of the members is part of the setup: they are destroyed from the bottom up, so the
  // controller goes before the clipboard and the device it refers to.
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TQRBEditControllerBase> controller;
  Bo_ns::IBlockObject* context = nullptr;
  const char* label = "";
  std::uint32_t rows = 0;
};

void BM_LogicSourcesFillAndShow(benchmark::State& state) {
  TLogicSourcesBench bench(state.range(0));
  if (!bench.controller || !bench.context) return state.SkipWithError("no functions with sources");
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(*bench.controller, bench.context));
  // The rows are those of the last pass, as the context stays set when the loop ends.
  if (bench.controller->GetElementCount(nullptr, false, false) < bench.rows)
    state.SkipWithError("not every row listed");
  state.SetLabel(bench.label);
  state.SetItemsProcessed(state.iterations() * bench.rows);
}
BENCHMARK(BM_LogicSourcesFillAndShow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The idle update with a selected row and a copied one on the clipboard; the sources' limit
// counts the 8,000 sources of the device.
void BM_LogicSourcesIdleActionUpdate(benchmark::State& state) {
  TLogicSourcesBench bench(state.range(0));
  if (!bench.controller || !bench.context) return state.SkipWithError("no functions with sources");
  // Set once outside the loop, so that only the update of the actions is measured and not the
  // filling.
  bench.controller->SetContext(bench.context, true, nullptr);
  bench.controller->SelectByIndex(0);
  bench.controller->ExecuteAction(3, nullptr);
  TQRBECActionList* actions = bench.controller->GetActionList();
  for (auto _ : state) actions->Update();
  state.SetLabel(bench.label);
}
BENCHMARK(BM_LogicSourcesIdleActionUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The four logic lists of a device (0 logic delays, 1 clock logics, 2 level detects, 3 selector
// logics), each holding 500 elements as a file may bring them: filled (the context set) and
// shown, and the idle update of the list's actions with a selected row and a copied one.
struct TLogicListsBench {
  explicit TLogicListsBench(std::int64_t which) {
    device = scope.AddSampleDevice(L"Bench");
    Mpd_ns::ILogic* logic = device ? device->GetLogic() : nullptr;
    if (!logic) return;
    // The order of this table has to match the switch below: entry and case with the same number
    // belong together, or a controller would be given another list's elements.
    const Qrbobjedit::TLogicListMember* members[] = {&LogicDelayMember(), &ClockLogicMember(),
                                                    &LevelDetectMember(), &SelLogicMember()};
    // Masking with 3 keeps the index within the four entries for any argument; 4 would select
    // entry 0 again.
    const Qrbobjedit::TLogicListMember& member = *members[which & 3];
    Bo_ns::IBOBaseVector* list = member.vectorOf(logic);
    // A missing vector skips the loop and leads to a null context further down, while a refused
    // insertion returns before there is a controller. The benchmarks recognize either case.
    for (std::uint32_t i = 0; list && i < kRows; ++i)
      if (!list->InsertNew(-1)) return;
    switch (which & 3) {
      case 0: controller = std::make_unique<TEditControllerLogicDelay>(nullptr, nullptr); break;
      case 1: controller = std::make_unique<TEditControllerClockLogic>(nullptr, nullptr); break;
      case 2: controller = std::make_unique<TEditControllerLevelDetect>(nullptr, nullptr); break;
      default: controller = std::make_unique<TEditControllerSelLogic>(nullptr, nullptr); break;
    }
    Prepare(*controller, clipboard);
    context = list ? list->GetBlockObject() : nullptr;
    label = member.title;
  }
  // Shared by the constructor and the benchmarks, so the row check and the item count follow when
  // the size is changed.
  static constexpr std::uint32_t kRows = 500;
  // Comes before the controller so that the device outlives it, as in the fixture for the sources.
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerLogicList> controller;
  Bo_ns::IBlockObject* context = nullptr;
  std::wstring label;
};

void BM_LogicListsFillAndShow(benchmark::State& state) {
  TLogicListsBench bench(state.range(0));
  if (!bench.controller || !bench.context) return state.SkipWithError("no logic list");
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(*bench.controller, bench.context));
  if (bench.controller->GetElementCount(nullptr, false, false) < TLogicListsBench::kRows)
    state.SkipWithError("not every element listed");
  // Copies the wide title character by character into a narrow string, which is right for titles
  // in plain ASCII.
  state.SetLabel(std::string(bench.label.begin(), bench.label.end()));
  state.SetItemsProcessed(state.iterations() * TLogicListsBench::kRows);
}
// Runs the benchmark for 0, 1, 2 and 3, one run for each of the four lists.
BENCHMARK(BM_LogicListsFillAndShow)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_LogicListsIdleActionUpdate(benchmark::State& state) {
  TLogicListsBench bench(state.range(0));
  if (!bench.controller || !bench.context) return state.SkipWithError("no logic list");
  bench.controller->SetContext(bench.context, true, nullptr);
  bench.controller->SelectByIndex(0);
  // Copies the row selected just before, so that the update is timed with a filled clipboard.
  bench.controller->ExecuteAction(3, nullptr);
  TQRBECActionList* actions = bench.controller->GetActionList();
  for (auto _ : state) actions->Update();
  state.SetLabel(std::string(bench.label.begin(), bench.label.end()));
}
BENCHMARK(BM_LogicListsIdleActionUpdate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
// ---- the links between devices

// The first audio IDs of the stage box's channels of the device, in one direction.
std::vector<std::uint32_t> BenchStageIDs(Mpd_ns::IBaseDevice* device, bool output) {
  // The IDs come back in the order of the channels. A null device, a missing unit 10 or a unit
  // without channels gives an empty vector, which the caller treats as an error.
  std::vector<std::uint32_t> ids;
  Mpd_ns::IIOUnit* stage = device ? device->GetIOUnit(10) : nullptr;
  Bo_ns::IBOBaseVector* channels = stage ? stage->GetChannels() : nullptr;
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(channels->GetByIndex(i));
    if (!channel) continue;
    Mpd_ns::TAudioID first = channel->GetAudioID(0);
    // Unassigned IDs are left out first, so that the direction is asked of real ones alone.
    if (first.IsAssigned() && first.IsOutput() == output) ids.push_back(first.GetValue());
  }
  return ids;
}

void BM_DeviceLinksFillAndShow(benchmark::State& state) {
  QrbTest::RunningApp app;
  const auto devices = static_cast<std::uint32_t>(state.range(0));
  const auto count = static_cast<std::uint32_t>(state.range(1));
  std::vector<Mpd_ns::IBaseDevice*> made;
  for (std::uint32_t i = 0; i < devices; ++i)
    made.push_back(QrbTest::AddSampleNetDevice(*app.Manager(), L"Bench " + std::to_wstring(i)));
  Mpd_ns::TDeviceLinks* links = Mpd_ns::TDeviceLinks::OfProject(app.Project());
  // An empty vector is ruled out before back() is called and before devices serves as a divisor.
  // Testing the last device is enough here, as a null among the others gives no stage IDs and
  // stops the loop below.
  if (!links || made.empty() || !made.back()) return state.SkipWithError("no devices");
  // Straight into the vector, as a file brings them: device i's stage outputs to the next one's inputs.
  for (std::uint32_t i = 0; i < count; ++i) {
    // The links form a ring: link 0 goes from device 0 to 1 and link 63 from device 63 back to 0.
    // Each round of 64 moves on by one channel, so link 64 joins devices 0 and 1 again but uses
    // their second channels. The 256 links make four rounds.
    const std::vector<std::uint32_t> outputs = BenchStageIDs(made[i % devices], true);
    const std::vector<std::uint32_t> inputs = BenchStageIDs(made[(i + 1) % devices], false);
    auto* link = dynamic_cast<Mpd_ns::TDeviceLink*>(links->InsertNew(-1));
    if (!link || outputs.empty() || inputs.empty()) return state.SkipWithError("no stage channels");
    link->SetSource(outputs[(i / devices) % outputs.size()]);
    link->SetTarget(inputs[(i / devices) % inputs.size()]);
  }
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerDeviceLinks controller(nullptr, nullptr);
  Prepare(controller, clipboard);
  // Seven columns for 256 links are 1,792 texts per pass.
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(controller, links, 7));
  if (controller.GetElementCount(nullptr, false, false) < count) state.SkipWithError("not every link listed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_DeviceLinksFillAndShow)->Args({64, 256})->Unit(benchmark::kMillisecond);

void BM_ControlLinkConditionsFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Bo_ns::IBOBaseVector* links = device && device->GetLogic() ? device->GetLogic()->GetControlLinks() : nullptr;
  auto* link = links ? dynamic_cast<Mpd_ns::IControlLink*>(links->InsertNew(-1)) : nullptr;
  if (!link) return state.SkipWithError("no control link");
  const auto count = static_cast<std::uint32_t>(state.range(0));
  // Each condition triggered by the output of a logic function of its own, whose name its
  // trigger cell looks up.
  if (!AddFunctions(device, count)) return state.SkipWithError("no logic functions");
  Bo_ns::IBOBaseVector* functions = device->GetLogic()->GetLogicFcts();
  Mpd_ns::TMPObjectVec* conditions = link->GetConditions();
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::IMPObject* condition = conditions->InsertNewObject(-1);
    if (!condition) return state.SkipWithError("no condition");
    // The module ID and the address both rise with i, so no two conditions have the same values.
    condition->AsPM()->SetPropertyInt32(L"RemoteModuleID", static_cast<std::int32_t>(i));
    condition->AsPM()->SetPropertyUInt32(L"RemoteAddress", 0xC0A80000u + i);
    // Condition i takes the output of function i, so no name is looked up for two rows of the same
    // pass.
    auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex(i));
    Mpd_ns::ILogicProviderID* provider = function ? function->GetLogicProvider(0, 0) : nullptr;
    Mpd_ns::ILogicID* output = provider ? provider->GetFirstLogicID() : nullptr;
    auto* trigger = dynamic_cast<Mpd_ns::TLogicID*>(condition->AsPM()->GetPropertyObject(L"Trigger", false));
    // SetValue is tested as well, because a refused value would leave the trigger empty and make
    // its cell cheaper to show than intended.
    if (!output || !trigger || !trigger->SetValue(output->GetValue())) return state.SkipWithError("no trigger");
  }
  // Gives the conditions their numbers once all of them are in the vector, before the controller
  // reads them.
  conditions->RecalcIDs(0);
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerControlLinkCondition controller(nullptr, nullptr);
  Prepare(controller, clipboard);
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(controller, conditions->GetBlockObject(), 4));
  if (controller.GetElementCount(nullptr, false, false) < count) state.SkipWithError("not every condition listed");
  // Reads the trigger column of condition 255, the last one inserted. A full row count alone would
  // not show that the names were found: cells that are empty or read "(none)" would pass it while
  // skipping the work this benchmark is meant to time.
  const std::wstring last = controller.GetElementText(controller.GetElementAt(nullptr, count - 1), 1);
  if (last.empty() || last == L"(none)") state.SkipWithError("a trigger without its signal's name");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_ControlLinkConditionsFillAndShow)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
