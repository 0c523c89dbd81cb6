/*
 * Checks how a device obtains, shares and gives up its hardware fitter, using a scripted fitter
 * that records its calls and counts its instances. The device creates the fitter through the
 * database on the first request and returns the same one until either side drops it. The tests
 * therefore remove it from both ends, through the device and through the database, and look at
 * what the next request yields. The last two tests do this from several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "support/SampleUnits.h"
#include "support/ScriptedFitter.h"

using namespace Mpd_ns;
using namespace QrbTest;
using QrbTest::ScriptedFitterScope;
using QrbTest::TScriptedFitter;

namespace {

// The sample scope's device answers a fitter of the test's own; these reach the device's.
Hwinfo_ns::IHWFitter* Current(TBaseDevice& device) {
  // The qualified name switches off virtual dispatch. A plain call would run the sample device's
  // override.
  return device.TBaseDevice::GetCurrentFitter();
}

// The number stays usable after the fitter is gone, when its pointer may no longer be touched. No
// fitter gives 0.
std::uint32_t IDOf(Hwinfo_ns::IHWFitter* fitter) {
  return fitter ? fitter->GetInfo()->GetBlockObject()->GetID() : 0;
}

// The base is built first, so the database exists when the scripted fitters are attached to it,
// and they are detached again before it goes. The device is named in the constructor body, ahead
// of the first request, because the fitter takes its name from it.
struct FitterScope : QrbTest::SampleUnitScope {
  FitterScope() { device.SetPropertyText(L"Name", L"Stage"); }
  ScriptedFitterScope fitters{
      *db.Get(), [](TScriptedFitter& f) {
        f.SetResourceValue(3, L"RESOURCE.POWER48V", {1, Hwinfo_ns::CONST_STATE_SET});
      }};
};

}  // namespace

TEST(DeviceFitter, TheFirstRequestMakesTheFitterAndLaterOnesShareIt) {
  FitterScope s;
  Hwinfo_ns::IHWFitter* fitter = Current(s.device);
  ASSERT_NE(fitter, nullptr);
  EXPECT_EQ(fitter->GetName(), L"HWFtr_Stage");
  EXPECT_EQ(Current(s.device), fitter);
  ASSERT_EQ(s.fitters.Created(), 1u);
  TScriptedFitter* scripted = s.fitters.Live()[0];
  EXPECT_EQ(static_cast<Hwinfo_ns::IHWFitter*>(scripted), fitter);
  // The database binds the data set, names the fitter and hands it the progress callback.
  std::vector<std::wstring> operations;
  for (const QrbTest::TFitterCall& call : scripted->Calls()) operations.push_back(call.operation);
  EXPECT_EQ(operations, (std::vector<std::wstring>{L"SetDSRoot", L"SetName", L"SetEventHandler"}));
  EXPECT_EQ(fitter->GetResourceValue(3, L"RESOURCE.POWER48V", Hwinfo_ns::HWFIT_RESOURCE_FLAGS),
            (Hwinfo_ns::TConstValue{1, Hwinfo_ns::CONST_STATE_SET}));
  // The script sets the resource for unit 3 alone, so unit 4 has no value.
  EXPECT_FALSE(fitter->GetResourceValue(4, L"RESOURCE.POWER48V", 0).HasValue());
}

TEST(DeviceFitter, AfterDelFitterTheNextRequestMakesANewFitterUnderTheNameOfThatMoment) {
  FitterScope s;
  s.device.DelFitter();  // none yet: nothing to delete, nothing made
  EXPECT_EQ(s.fitters.Created(), 0u);
  // The ID is read now because the fitter is deleted in the next step.
  const std::uint32_t first = IDOf(Current(s.device));
  s.device.DelFitter();
  EXPECT_TRUE(s.fitters.Live().empty());
  // The database no longer knows this ID, which shows that the device released the fitter there
  // and did not merely forget it.
  EXPECT_EQ(s.db->ReleaseFitter(first), false);
  s.device.SetPropertyText(L"Name", L"Monitor");
  Hwinfo_ns::IHWFitter* second = Current(s.device);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetName(), L"HWFtr_Monitor");
  EXPECT_EQ(s.fitters.Created(), 2u);
  EXPECT_EQ(s.fitters.Live().size(), 1u);
}

TEST(DeviceFitter, AFitterTheDatabaseDropsIsReplacedOnTheNextRequest) {
  FitterScope s;
  const std::uint32_t first = IDOf(Current(s.device));
  // The fitter goes without a call to the device, so the device has to notice on the next request
  // that the one it had no longer exists.
  ASSERT_TRUE(s.db->ReleaseFitter(first));
  Hwinfo_ns::IHWFitter* next = Current(s.device);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(s.fitters.Created(), 2u);
  EXPECT_EQ(s.fitters.Live().size(), 1u);
  // The database also empties its list when it purges its data sets.
  s.db->PurgeDataSets();
  EXPECT_TRUE(s.fitters.Live().empty());
  EXPECT_NE(Current(s.device), nullptr);
  EXPECT_EQ(s.fitters.Created(), 3u);
}

TEST(DeviceFitter, EachDeviceHasItsOwnFitterWhichGoesWithTheDevice) {
  FitterScope s;
  // This device has no parent, so the test deletes it itself to see its fitter go along.
  auto* other = new TFakeDevice(nullptr, 65);
  other->SetPropertyText(L"Name", L"Booth");
  Hwinfo_ns::IHWFitter* mine = Current(s.device);
  Hwinfo_ns::IHWFitter* theirs = Current(*other);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(IDOf(mine), IDOf(theirs));
  EXPECT_EQ(theirs->GetName(), L"HWFtr_Booth");
  delete other;
  ASSERT_EQ(s.fitters.Live().size(), 1u);
  EXPECT_EQ(static_cast<Hwinfo_ns::IHWFitter*>(s.fitters.Live()[0]), mine);
  EXPECT_EQ(Current(s.device), mine);
}

TEST(DeviceFitter, ConcurrentCallersShareOneFitter) {
  FitterScope s;
  constexpr int kThreads = 8;
  // Each thread writes just its own element, so the vector needs no lock.
  std::vector<Hwinfo_ns::IHWFitter*> seen(kThreads, nullptr);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      for (int round = 0; round < 20; ++round) {
        Hwinfo_ns::IHWFitter* fitter = Current(s.device);
        // The first round stores the fitter, and any later difference replaces it with null, which
        // the checks after the join detect.
        if (round == 0) seen[i] = fitter;
        else if (fitter != seen[i]) seen[i] = nullptr;
        fitter->GetResourceValue(3, L"RESOURCE.POWER48V", 0);
      }
    });
  // The threads spin until this is set, so that their first requests come close together and
  // compete to create the fitter.
  go = true;
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(s.fitters.Created(), 1u);
  EXPECT_EQ(std::set<Hwinfo_ns::IHWFitter*>(seen.begin(), seen.end()).size(), 1u);
  // One distinct pointer is not enough by itself, as eight nulls would pass that check too.
  EXPECT_NE(seen[0], nullptr);
  // All calls reached the one fitter: 8 threads with 20 rounds make 160.
  EXPECT_EQ(s.fitters.Live()[0]->CountCalls(L"GetResourceValue"),
            static_cast<std::size_t>(kThreads * 20));
}

// Sets 50 deletions against 50 requests without any fixed order between them, so the checks hold
// for every interleaving.
TEST(DeviceFitter, ConcurrentRequestsAndDeletionsNeverLeaveTwoFitters) {
  FitterScope s;
  std::atomic<int> unanswered{0};
  std::thread deleter([&] {
    for (int i = 0; i < 50; ++i) s.device.DelFitter();
  });
  // Every request answers a fitter: the one there is, or a new one when a deletion came first.
  for (int i = 0; i < 50; ++i)
    if (!Current(s.device)) ++unanswered;
  deleter.join();
  EXPECT_EQ(unanswered, 0);
  // Whether a fitter is left depends on which side came last, so both 0 and 1 are right here. The
  // request that follows settles it at exactly one.
  EXPECT_LE(s.fitters.Live().size(), 1u);
  EXPECT_NE(Current(s.device), nullptr);
  EXPECT_EQ(s.fitters.Live().size(), 1u);
}
