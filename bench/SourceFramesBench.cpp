// The audio source frame's set-up with a forced rebuild for a device of 500 units with some
// 2,000 input sources (goal: under 200 ms), and its filter pass alone over the built tree
// (goal: under 50 ms); the device link ports tree over 16 devices with 32 MADI-64 units each,
// every level listed and filtered (goal: under 100 ms). Offscreen, over the built-in sample
// database.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/PortsFrm.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlDeviceLinkPortsTree.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

// Times how the source frames build and filter their trees. Each benchmark first makes sure of an
// offscreen Qt application, which has to exist before any widget, then takes a device set that is
// built once per process and kept, so the costly filling stays out of the timed loops. The audio
// frame benchmarks share one large device and one destination, and a node count over the frame's
// tree is reported beside the time. The ports benchmark sets up its frame and walks the
// controller's lists in the same timed pass.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  // Qt picks its platform plugin while the application object is being constructed, so the
  // variable has to be set before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
  // static and not locals of the call.
  static int argc = 1;
  static char name[] = "SourceFramesBench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// The sample's analogue and digital I/O parts, alternately.
constexpr std::uint32_t kParts[] = {1101, 1201, 1102};

struct LargeDevice {
  LargeDevice() {
    device = app.AddNetDevice();
    // An insert may be refused, so the list's real size is tested before each try, and the limit
    // of 1000 tries ends the loop on a device that stops short of 500. The parts cycle with i % 3:
    // tries 0 to 3 use 1101, 1201, 1102 and 1101.
    for (int i = 0; device && device->GetIOUnits()->Size() < 500 && i < 1000; ++i)
      device->InsertIOUnit(kParts[i % 3], 0, 0x3, 0xFFFFFFFF);
    // A fader channel's "Source" is the destination: each source is asked whether it fits.
    if (Mpd_ns::IFaderCh* channel = device ? device->GetAudio()->AddFaderCh(-1) : nullptr)
      destination =
          dynamic_cast<Mpd_ns::IAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"Source"));
  }
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IAudioID* destination = nullptr;
};

LargeDevice& Large() {
  // Made on the first call and kept to the end of the process, so both audio benchmarks measure
  // the same device and neither pays for it inside its loop.
  static LargeDevice* large = new LargeDevice;
  return *large;
}

std::uint32_t Sources(QRBSourceFrames::TQRBAudioFrm& frame) {
  std::uint32_t count = 0;
  for (VTControls::PVirtualNode node = frame.Tree()->GetFirst(); node;
       node = frame.Tree()->GetNext(node))
    if (const std::uint32_t kind = frame.NodeData(node)->kind; kind > 0 && kind <= 64) ++count;
  return count;
}

void BM_SetupForcedRebuild(benchmark::State& state) {
  EnsureApplication();
  LargeDevice& large = Large();
  QRBSourceFrames::TQRBAudioFrm frame;
  const std::uint32_t number = large.device->AsMPO()->AsBO()->GetID();
  for (auto _ : state) frame.Setup(number, nullptr, true, large.destination);
  state.counters["units"] = large.device->GetIOUnits()->Size();
  state.counters["sources"] = Sources(frame);
}
BENCHMARK(BM_SetupForcedRebuild)->Unit(benchmark::kMillisecond);

void BM_FilterPass(benchmark::State& state) {
  EnsureApplication();
  LargeDevice& large = Large();
  QRBSourceFrames::TQRBAudioFrm frame;
  frame.Setup(large.device->AsMPO()->AsBO()->GetID(), nullptr, true, large.destination);
  bool hide = false;
  for (auto _ : state) {
    // The value flips after each pass, so from the second pass on the setting differs from the one
    // before, and the mean time covers hiding and showing alike.
    frame.SetHideUnlabeled(hide);
    hide = !hide;
  }
  state.counters["sources"] = Sources(frame);
}
BENCHMARK(BM_FilterPass)->Unit(benchmark::kMillisecond);

// Builds 16 x 32 = 512 units. Each device numbers its own units from 100 to 131, and a device that
// could not be added is passed over.
struct LinkedDevices {
  LinkedDevices() {
    for (int d = 0; d < 16; ++d)
      if (Mpd_ns::IBaseDevice* device = app.AddNetDevice())
        for (std::uint32_t u = 0; u < 32; ++u) QrbTest::InsertSampleUnit(device, 1301, 100 + u, L"MADI");
  }
  QrbTest::RunningApp app;
};

// Counts the visible elements of a list and of everything below it. The walk goes down even from a
// hidden element, so a hidden parent with two visible children adds 2; a null child list ends the
// recursion.
std::uint32_t VisiblePorts(Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree, Bo_ns::TObjectsList* list) {
  std::uint32_t count = 0;
  if (!list) return 0;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    if (tree.IsElementVisible(element)) ++count;
    std::uint32_t children = 0;
    count += VisiblePorts(tree, tree.GetChildList(element, &children));
  }
  return count;
}

void BM_PortsTree(benchmark::State& state) {
  EnsureApplication();
  static LinkedDevices* linked = new LinkedDevices;
  (void)linked;
  Qrbobjedit::TMPCtrlFactory factory;
  QRBSourceFrames::TQRBPortsFrm frame(nullptr, &factory);
  std::uint32_t visible = 0;
  for (auto _ : state) {
    frame.Setup(Qrbobjedit::kPortsChooseOutput, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, true);
    // Asking for each child list belongs to the timed work, since it makes the controller list
    // every level of the tree.
    visible = VisiblePorts(*frame.Controller(), frame.Controller()->GetRootList());
  }
  state.counters["visible"] = visible;
}
BENCHMARK(BM_PortsTree)->Unit(benchmark::kMillisecond);

}  // namespace
