#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/UIDAuto.h"
#include "support/ProviderScope.h"
#include "support/TestObjects.h"
#include "support/UIDPath.h"

using namespace Bo_ns;
using QrbTest::TTestNode;

namespace {

constexpr int kProviderThreads = 8;

using ProviderScope = QrbTest::TProviderScope;
using QrbTest::UIDPath;

// Runs work on kProviderThreads threads while this (the main) thread answers their look-ups.
template <class Work>
void RunWhilePumping(Work work, int threadCount = kProviderThreads) {
  std::atomic<int> running{threadCount};
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t)
    threads.emplace_back([&, t] {
      work(t);
      --running;
    });
  while (running.load() > 0)
    Platform::Dispatcher::Instance().WaitAndProcess(std::chrono::milliseconds(1));
  for (auto& thread : threads) thread.join();
  Platform::Dispatcher::Instance().ProcessPending();
}

}  // namespace

// References on worker threads resolve, register and drop themselves under one shared root
// while the main thread serves their look-ups; the provider's maps stay consistent.
TEST(DataObjectsThreads, ReferencesResolvedOnWorkersStayConsistent) {
  ProviderScope scope;
  TTestNode root(nullptr, 7);
  std::vector<std::unique_ptr<TTestNode>> children;
  for (std::uint32_t id = 1; id <= kProviderThreads; ++id)
    children.push_back(std::make_unique<TTestNode>(&root, id));
  scope.Provider().RegisterRoot(&root, true);
  std::atomic<int> failures{0};

  RunWhilePumping([&](int t) {
    const std::uint32_t id = static_cast<std::uint32_t>(t + 1);
    for (int round = 0; round < 60; ++round) {
      TUIDAuto reference;
      TUID uid = UIDPath({7, id});
      reference.SetUID(&uid);
      reference.Update();
      if (reference.GetObject() != children[t].get()) ++failures;
      reference.Unregister();
      reference.Update();
    }
  });

  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(scope.Provider().GetReferencedCount(), 0u);
  scope.Provider().RegisterRoot(&root, false);
}

// Each thread registers its own roots, resolves a reference through them and destroys them:
// a destroyed root leaves the root map and its references, and no destruction goes uncounted.
TEST(DataObjectsThreads, RootsRegisteredAndDestroyedOnWorkersAreAllAccountedFor) {
  ProviderScope scope;
  constexpr int kRounds = 40;
  std::atomic<int> failures{0};

  auto round = [&](int t) {
    const std::uint32_t rootID = 1000 + static_cast<std::uint32_t>(t);
    auto root = std::make_unique<TTestNode>(nullptr, rootID);
    auto child = std::make_unique<TTestNode>(root.get(), 3);
    scope.Provider().RegisterRoot(root.get(), true);
    TUIDAuto reference;
    TUID uid = UIDPath({rootID, 3});
    reference.SetUID(&uid);
    reference.Update();
    if (reference.GetObject() != child.get()) ++failures;
    for (int i = 0; i < 50; ++i) TTestNode plain(nullptr, 0);
    child.reset();
    // The child's destruction told the reference its target is gone.
    if (reference.GetObject() != nullptr) ++failures;
    root.reset();
    if (scope.Provider().GetRoot(rootID) != nullptr) ++failures;
  };

  // One round alone tells how many objects a round destroys (its own and the UIDs it builds).
  std::int64_t before = scope.Provider().GetDeletedCount();
  RunWhilePumping(round, 1);
  const std::int64_t perRound = scope.Provider().GetDeletedCount() - before;
  ASSERT_GT(perRound, 50);

  before = scope.Provider().GetDeletedCount();
  RunWhilePumping([&](int t) {
    for (int r = 0; r < kRounds; ++r) round(t);
  });

  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(scope.Provider().GetReferencedCount(), 0u);
  EXPECT_EQ(scope.Provider().GetDeletedCount() - before, perRound * kProviderThreads * kRounds);
}
