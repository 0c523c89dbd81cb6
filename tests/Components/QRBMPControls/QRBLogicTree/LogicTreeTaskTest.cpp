// The builder as the background task "AT_LOGICTREE" over a real device with key carriers and
// logic functions: the begin and end steps run on the main thread and the layout on the
// executor thread, the end step hands over the whole filtered tree and the progress arrives as
// posted messages, the GPIs of an I/O unit among the sources; a build stopped before its end runs no end step and keeps the rebuild for
// the next one; a build without the rebuild flag lays nothing out. ThreadSanitizer runs these.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Platform/Dispatcher.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/MainThreadPump.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace LogicTreeTaskCase {

using namespace std::chrono_literals;
using namespace QRBLogicFrame;

// Stands for the frame: its settings, and what the builder's main-thread steps handed it.
class Host : public ILogicTreeHost {
 public:
  const TLogicTreeData& GetTreeData() const override { return data; }
  void DoEndDrag() override { ++drags; }
  void BeginBuild() override {
    ++begins;
    onMain = onMain && std::this_thread::get_id() == main;
  }
  void PublishTree(std::unique_ptr<TLSNode> root) override {
    tree = std::move(root);
    data.rebuild = false;
    onMain = onMain && std::this_thread::get_id() == main;
  }
  void EndBuild(const TLogicTreeData& copy) override {
    ++ends;
    progress = copy.progress;
    onMain = onMain && std::this_thread::get_id() == main;
  }
  void CancelBuild() override { ++cancels; }

  TLogicTreeData data;
  std::unique_ptr<TLSNode> tree;
  int drags = 0, begins = 0, ends = 0, cancels = 0;
  std::uint32_t progress = 0;
  bool onMain = true;
  std::thread::id main = std::this_thread::get_id();
};

struct Task {
  QrbTest::RunningApp app;
  Host host;
  TQRBAsynchServiceBase service;
  TQRBAsyncTaskPtr<TQRBLogicTreeBuilder> builder;
  Mpd_ns::IBaseDevice* device = nullptr;

  Task() {
    device = app.AddNetDevice();
    for (int i = 0; i < 2; ++i) {
      auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(
          QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 40 + i, L"Fader"));
      if (unit) unit->SetPropertyUInt8(L"PFader", 255);
    }
    // An I/O unit whose GPIs the worker lists through the device's I/O configuration.
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 10, L"Stage");
    for (int i = 0; i < 20; ++i)
      if (Bo_ns::IBlockObject* f = device->GetLogic()->GetLogicFcts()->InsertNew(-1))
        f->SetID(static_cast<std::uint32_t>(i + 1), 0);
    host.data.frame = &host;
    host.data.project = app.Project();
    host.data.deviceID = device->AsMPO()->AsBO()->GetID();
    host.data.flags = kLTFlagInitialised;
    host.data.rebuild = true;
    host.data.destination = SharedEmptyLogicID();
    service.SetThreadCount(1, 1);
    builder = TQRBAsyncTaskBase::Make<TQRBLogicTreeBuilder>(&host);
    builder->SetService(&service);
  }
  ~Task() { builder.reset(); }
};

std::size_t Count(TLSNode* node) {
  std::size_t count = 0;
  for (auto& child : node->children) count += 1 + Count(child.get());
  return count;
}

TEST(LogicTreeTask, TheWorkerLaysOutTheTreeAndTheMainThreadTakesItAtTheEnd) {
  Task t;
  std::vector<std::uintptr_t> posted;
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  const auto id = dispatcher.RegisterReceiver(kMsgLogicTreeProgress,
                                              [&](std::uint32_t, Platform::WParam w, Platform::LParam) {
                                                posted.push_back(w);
                                                return Platform::LResult{0};
                                              });
  ASSERT_TRUE(t.builder->Start(false));
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return t.host.ends == 1; }));
  dispatcher.ProcessPending();
  dispatcher.UnregisterReceiver(id);
  EXPECT_TRUE(t.host.onMain);
  EXPECT_EQ(t.host.begins, 1);
  EXPECT_EQ(t.host.drags, 1);
  ASSERT_NE(t.host.tree, nullptr);
  EXPECT_EQ(Count(t.host.tree.get()), t.builder->GetNodeCount());
  EXPECT_GT(t.host.tree->children.size(), 27u);
  std::size_t gpis = 0;
  for (auto& child : t.host.tree->children)
    if (child->data->kind == kLSKindGPIs) {
      gpis = child->children.size();
      EXPECT_TRUE(child->data->objects.empty()) << "the end step lets go of the collected inputs";
    }
  EXPECT_GE(gpis, 2u) << "the stage unit's GPIs";
  // The percentages rise and each is posted once.
  ASSERT_FALSE(posted.empty());
  for (std::size_t i = 1; i < posted.size(); ++i) EXPECT_LT(posted[i - 1], posted[i]);
  EXPECT_EQ(t.host.progress, posted.back());

  // Without the rebuild flag a build only ends: nothing is laid out again.
  const std::uint32_t before = t.builder->GetNodeCount();
  t.host.tree.reset();
  ASSERT_TRUE(t.builder->Start(false));
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return t.host.ends == 2; }));
  EXPECT_EQ(t.host.begins, 1);
  EXPECT_EQ(t.host.tree, nullptr);
  EXPECT_EQ(t.builder->GetNodeCount(), before);
}

TEST(LogicTreeTask, ABuildStoppedBeforeItsEndRunsNoEndStepAndTheNextOneRebuilds) {
  Task t;
  t.builder->SetCycleTime(200);
  ASSERT_TRUE(t.builder->Start(false));
  t.builder->Cancel();
  QrbTest::PumpFor(400ms);
  EXPECT_EQ(t.host.ends, 0);
  EXPECT_EQ(t.host.tree, nullptr);
  EXPECT_TRUE(t.host.data.rebuild);
  // Stopped while the worker may still run: either no end step ran and the rebuild waits, or
  // the build had ended whole before the stop.
  t.builder->SetCycleTime(0);
  ASSERT_TRUE(t.builder->Start(false));
  QrbTest::PumpUntil([&] { return t.host.begins >= 1; });
  t.builder->Cancel();
  QrbTest::PumpFor(100ms);
  if (t.host.ends == 0) {
    EXPECT_EQ(t.host.tree, nullptr);
    EXPECT_TRUE(t.host.data.rebuild);
  } else {
    EXPECT_NE(t.host.tree, nullptr);
  }
  const int ends = t.host.ends;
  ASSERT_TRUE(t.builder->Start(false));
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return t.host.ends == ends + 1; }));
  ASSERT_NE(t.host.tree, nullptr);
  EXPECT_FALSE(t.host.tree->children.empty());
}

}  // namespace LogicTreeTaskCase
