#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "QRBData/BlockObject.h"
#include "support/SampleDatabaseScope.h"
#include "support/SampleDevice.h"

using namespace QrbTest;

namespace {

std::uint32_t FitterIDOf(Hwinfo_ns::IHWFitter* fitter) {
  Hwinfo_ns::IHWInfo* info = fitter ? fitter->GetInfo() : nullptr;
  Bo_ns::IBlockObject* block = info ? info->GetBlockObject() : nullptr;
  return block ? block->GetID() : 0;
}

// What one thread saw of its device's fitters: every request answered, and always a fitter of
// its own device.
struct FitterRounds {
  int unanswered = 0;
  int foreign = 0;
  int unnumbered = 0;
};

void RunFitterRounds(TSampleDevice& device, const std::wstring& name, int rounds,
                     std::atomic<bool>& go, FitterRounds& seen) {
  while (!go) std::this_thread::yield();
  for (int i = 0; i < rounds; ++i) {
    Hwinfo_ns::IHWFitter* fitter = device.TBaseDevice::GetCurrentFitter();
    if (!fitter) {
      ++seen.unanswered;
      continue;
    }
    if (fitter->GetName() != L"HWFtr_" + name) ++seen.foreign;
    if (FitterIDOf(fitter) == 0) ++seen.unnumbered;
    device.DelFitter();
  }
}

}  // namespace

// Two devices of one real database make and release their fitters on two threads at once: each
// keeps its own, none is lost or freed twice, and the run ends in bounded time.
TEST(DeviceFitterThreads, TwoDevicesMakeAndReleaseTheirOwnFittersOnTwoThreads) {
  SampleDatabaseScope scope;
  TSampleDevice stage(nullptr, 64);
  TSampleDevice booth(nullptr, 65);
  stage.SetPropertyText(L"Name", L"Stage");
  booth.SetPropertyText(L"Name", L"Booth");
  constexpr int kRounds = 300;
  std::atomic<bool> go{false};
  FitterRounds stageSeen, boothSeen;
  const auto start = std::chrono::steady_clock::now();
  std::thread other([&] { RunFitterRounds(booth, L"Booth", kRounds, go, boothSeen); });
  go = true;
  RunFitterRounds(stage, L"Stage", kRounds, go, stageSeen);
  other.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(180));
  for (const FitterRounds* seen : {&stageSeen, &boothSeen}) {
    EXPECT_EQ(seen->unanswered, 0);
    EXPECT_EQ(seen->foreign, 0);
    EXPECT_EQ(seen->unnumbered, 0);
  }
  // Afterwards each device makes one fitter again, and the two differ.
  Hwinfo_ns::IHWFitter* mine = stage.TBaseDevice::GetCurrentFitter();
  Hwinfo_ns::IHWFitter* theirs = booth.TBaseDevice::GetCurrentFitter();
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(FitterIDOf(mine), FitterIDOf(theirs));
  EXPECT_EQ(mine->GetName(), L"HWFtr_Stage");
  EXPECT_EQ(theirs->GetName(), L"HWFtr_Booth");
}
