#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BOVector.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBUtil/SyncObject.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using QrbTest::TTestNode;
using Qrbutil_ns::TBAutoLock;

namespace {

constexpr int kObjectThreads = 6;
constexpr int kRounds = 40;

}  // namespace

// Each thread builds, renames, finds and destroys its own objects under one shared root, while
// the others do the same: the root's child list, the instance registry and the name map are
// shared by all of them. A thread walks only its own objects' children: an object leaves its
// parent's list only at the end of its destruction, so walking a list whose members other
// threads destroy is not supported.
TEST(BlockObjectThreads, DistinctObjectsUnderOneRootStayConsistent) {
  QrbTest::TFrameworkScope framework;
  TTestNode root(nullptr, 0);
  const unsigned baseCount = IBlockObject::GetInstancesCount();
  std::atomic<int> failures{0};

  auto work = [&](int thread) {
    const std::uint32_t deviceID = 100 + thread;
    for (int round = 0; round < kRounds; ++round) {
      auto device = std::make_unique<TTestNode>(&root, deviceID, BO_OPT_UNIQUE_NAMING);
      device->SetUniqueNamePrefix(L"Dev");
      std::vector<std::unique_ptr<TTestNode>> units;
      for (std::uint32_t u = 1; u <= 3; ++u) {
        units.push_back(std::make_unique<TTestNode>(device.get(), u, BO_OPT_UNIQUE_NAMING));
        units.back()->SetUniqueNamePrefix(L"Unit");
        TBAutoLock lock(units.back().get(), true, QRB_LOCK_SITE("test"));
        units.back()->wordValue = static_cast<std::uint16_t>(round);
      }
      const std::wstring path = Platform::FormatW(L"$dev%u.unit2", deviceID);
      if (GetBlockObjectByUniqueName(path) != units[1].get()) ++failures;
      if (device->GetChildByID(2) != units[1].get()) ++failures;
      if (device->GetParent() != &root || !root.HasChilds()) ++failures;
      // Renaming moves the whole subtree while other threads look their own names up.
      device->SetID(deviceID + 1000, 0);
      if (GetBlockObjectByUniqueName(Platform::FormatW(L"DEV%u.UNIT3", deviceID + 1000)) !=
          units[2].get())
        ++failures;
      if (GetBlockObjectByUniqueName(path) != nullptr) ++failures;
      for (auto& unit : units) {
        TBAutoLock lock(unit.get(), false, QRB_LOCK_SITE("test"));
        if (unit->wordValue != round) ++failures;
        if (!IBlockObject::IsBlockObject(unit.get(), "test")) ++failures;
      }
      units.clear();
      device.reset();
    }
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < kObjectThreads; ++t) threads.emplace_back(work, t);
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_TRUE(root.GetChildList() == nullptr || root.GetChildList()->empty());
  EXPECT_EQ(IBlockObject::GetInstancesCount(), baseCount);
  TBAutoLock lock(NameMapLock(), false, QRB_LOCK_SITE("test"));
  EXPECT_TRUE(UniqueNames().empty());
}

namespace {

// A channel-like node without an entry of the name map, found through its device's.
class TUnmappedNode : public TTestNode {
 public:
  TUnmappedNode(IBlockObject* parent, std::uint32_t id) : TTestNode(parent, 0, BO_OPT_UNIQUE_NAMING) {
    SetFoundThroughAncestor();
    SetUniqueNamePrefix(L"Chan");
    SetID(id, 0);
  }
};

}  // namespace

// Each thread's device holds channels found only through it; while the others build, rename
// and destroy theirs under the same root, each finds its own by their paths, old and new.
TEST(BlockObjectThreads, ObjectsFoundThroughTheirAncestorAreFoundWhileOtherThreadsRename) {
  QrbTest::TFrameworkScope framework;
  TTestNode root(nullptr, 0);
  std::atomic<int> failures{0};

  auto work = [&](int thread) {
    const std::uint32_t deviceID = 200 + thread;
    for (int round = 0; round < kRounds; ++round) {
      auto device = std::make_unique<TTestNode>(&root, deviceID, BO_OPT_UNIQUE_NAMING);
      device->SetUniqueNamePrefix(L"Dev");
      TTestNode list(device.get(), 0);
      std::vector<std::unique_ptr<TUnmappedNode>> channels;
      for (std::uint32_t c = 1; c <= 4; ++c) channels.push_back(std::make_unique<TUnmappedNode>(&list, c));
      if (GetBlockObjectByUniqueName(Platform::FormatW(L"$dev%u.chan3", deviceID)) !=
          channels[2].get())
        ++failures;
      channels[1]->SetID(40 + static_cast<std::uint32_t>(round), 0);
      if (GetBlockObjectByUniqueName(Platform::FormatW(L"DEV%u.CHAN%d", deviceID, 40 + round)) !=
          channels[1].get())
        ++failures;
      device->SetID(deviceID + 1000, 0);
      if (GetBlockObjectByUniqueName(Platform::FormatW(L"DEV%u.CHAN4", deviceID + 1000)) !=
          channels[3].get())
        ++failures;
      if (GetBlockObjectByUniqueName(Platform::FormatW(L"DEV%u.CHAN4", deviceID)) != nullptr)
        ++failures;
      channels.clear();
      if (GetBlockObjectByUniqueName(Platform::FormatW(L"DEV%u.CHAN4", deviceID + 1000)) != nullptr)
        ++failures;
    }
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < kObjectThreads; ++t) threads.emplace_back(work, t);
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(failures.load(), 0);
  TBAutoLock lock(NameMapLock(), false, QRB_LOCK_SITE("test"));
  EXPECT_TRUE(UniqueNames().empty());
}

// One object under nested read and write guards from several threads: the guards of one
// thread nest, and no two threads are inside at the same time.
TEST(BlockObjectThreads, NestedGuardsOnOneObjectExcludeOtherThreads) {
  QrbTest::TFrameworkScope framework;
  TTestNode node(nullptr, 1);
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::uint32_t counter = 0;

  auto work = [&] {
    for (int i = 0; i < 500; ++i) {
      TBAutoLock outer(&node, true, QRB_LOCK_SITE("test outer"));
      if (inside.fetch_add(1) != 0) ++overlaps;
      {
        TBAutoLock read(&node, false, QRB_LOCK_SITE("test read"));
        TBAutoLock write(&node, true, QRB_LOCK_SITE("test write"));
        ++counter;
        // Walks and child changes inside the guard take the same lock again.
        node.HasChilds();
        node.GetChildByID(7);
      }
      inside.fetch_sub(1);
    }
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < kObjectThreads; ++t) threads.emplace_back(work);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(counter, static_cast<std::uint32_t>(kObjectThreads * 500));
}

// The after-load walk passes a leaf without its lock: a node that gets its first children on one
// thread while another walks it sees either no list or the whole list, and the last walk meets
// every child.
TEST(BlockObjectThreads, AfterLoadingWalkMeetsChildrenAddedOnAnotherThread) {
  QrbTest::TFrameworkScope framework;
  struct TCountingNode : TTestNode {
    using TTestNode::TTestNode;
    void DoAfterLoading(TBlockFilter* filter) override {
      ++loads;
      TTestNode::DoAfterLoading(filter);
    }
    std::atomic<int> loads{0};
  };
  for (int round = 0; round < kRounds; ++round) {
    TTestNode node(nullptr, 0);
    std::vector<std::unique_ptr<TCountingNode>> children;
    std::atomic<bool> done{false};
    std::thread adder([&] {
      // Each child joins the node when it is complete: a child made with the node as its parent
      // joins the list in the base constructor, before a walk could call it.
      for (std::uint32_t id = 1; id <= 20; ++id) {
        children.push_back(std::make_unique<TCountingNode>(nullptr, id));
        children.back()->SetParent(&node);
      }
      done = true;
    });
    while (!done) node.DoAfterLoading(nullptr);
    adder.join();
    for (auto& child : children) child->loads = 0;
    node.DoAfterLoading(nullptr);
    for (auto& child : children) EXPECT_EQ(child->loads, 1);
    children.clear();
    ASSERT_NE(node.GetChildList(), nullptr);
    EXPECT_TRUE(node.GetChildList()->empty());
  }
}

// One thread reads trees into a vector that another thread watches and works on beside it: the
// reader skips the locks of its own new elements and the lock it already holds on the vector,
// so the watcher must still see the vector either before or after a read, never half filled,
// and its own insertions and deletions in a second published vector must not disturb the read.
TEST(BlockObjectThreads, ReadingIntoAPublishedVectorWhileAnotherThreadWorksBesideIt) {
  QrbTest::TFrameworkScope framework;
  using TNodeVector = TBOVector<TTestNode>;
  constexpr std::uint32_t kElements = 300;
  TNodeVector source(nullptr, 0, L"Node", 0);
  for (std::uint32_t id = 1; id <= kElements; ++id) {
    auto* node = static_cast<TTestNode*>(source.InsertNew(-1));
    node->SetID(id, 0);
    node->dwordValue = id * 3;
  }
  Platform::MemoryStream written;
  ASSERT_LT(TBinaryFilter32(&written, 0x40, nullptr).Write(L"QTT", &source), BF_FIRST_ERROR);
  const std::vector<std::uint8_t> bytes = written.Bytes();

  TNodeVector shared(nullptr, 0, L"Node", 0);
  TNodeVector beside(nullptr, 0, L"Node", 0);
  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  std::thread watcher([&] {
    std::uint32_t next = 1;
    while (!done.load()) {
      {
        TBAutoLock lock(&shared, false, "watcher");
        const std::uint32_t size = shared.Size();
        if (size != 0 && size != kElements) ++failures;
        const TBoPtrQueue* children = shared.GetChildList();
        if (size != 0 && (!children || children->size() != size)) ++failures;
        for (std::uint32_t i = 0; i < size; ++i) {
          IBlockObject* element = shared.GetByIndex(i);
          if (!IBlockObject::IsBlockObject(element, "watcher") || element->GetID() != i + 1 ||
              static_cast<TTestNode*>(element)->dwordValue != (i + 1) * 3)
            ++failures;
        }
      }
      IBlockObject* made = beside.InsertNew(-1);
      made->SetID(next, 0);
      if (beside.GetByID(next) != made || !IBlockObject::IsBlockObject(made, "watcher")) ++failures;
      if (next % 3 != 0) beside.DeleteSubBO(next);
      ++next;
    }
  });
  for (int round = 0; round < kRounds; ++round) {
    Platform::MemoryStream stream(bytes);
    ASSERT_LT(TBinaryFilter32(&stream, 0x40, nullptr).Read(L"QTT", &shared), BF_FIRST_ERROR);
  }
  done = true;
  watcher.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(shared.Size(), kElements);
  ASSERT_NE(shared.GetChildList(), nullptr);
  EXPECT_EQ(shared.GetChildList()->size(), kElements);
  for (std::uint32_t id = 1; id <= kElements; ++id) {
    auto* node = shared.GetByID(id);
    ASSERT_NE(node, nullptr) << id;
    EXPECT_EQ(node->dwordValue, id * 3);
  }
}

namespace {

// A node that, while it hears of its deletion, has another thread read its vector and the
// object above it, and waits a while for the answer: a delete that held either lock across the
// announcement would keep the reader waiting until the deletion is over.
class TProbingNode : public TTestNode {
 public:
  using TTestNode::TTestNode;
  void BeforeDelete() override {
    auto* list = dynamic_cast<TBOBaseVector*>(GetParent());
    IBlockObject* above = list ? list->GetParent() : nullptr;
    auto answered = std::make_shared<std::atomic<bool>>(false);
    reader = std::thread([list, above, answered] {
      TBAutoLock outer(above ? above->GetLockObject() : nullptr, false, "the object above");
      if (list) list->Size();
      answered->store(true);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answered->load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    readDuringAnnouncement = answered->load();
    TTestNode::BeforeDelete();
  }
  // Outlives the node, so that the test joins the reader after the deletion.
  static inline std::thread reader;
  static inline bool readDuringAnnouncement = false;
};

}  // namespace

// Every way of deleting a vector's element announces it with the vector's lock and those of the
// plain objects above it let go, and the element is gone afterwards.
TEST(BlockObjectThreads, AnElementHearsOfItsDeletionWhileOtherThreadsCanReadItsVector) {
  QrbTest::TFrameworkScope framework;
  struct Case {
    const char* how;
    void (*remove)(TBOVector<TTestNode>& v, IBlockObject* element);
  };
  const Case cases[] = {
      {"Delete by index", [](TBOVector<TTestNode>& v, IBlockObject*) { v.Delete(0); }},
      {"Delete by position", [](TBOVector<TTestNode>& v, IBlockObject*) { v.Delete(v.Begin()); }},
      {"DeleteObject", [](TBOVector<TTestNode>& v, IBlockObject* e) { v.DeleteObject(e); }},
      {"DeleteSubBO", [](TBOVector<TTestNode>& v, IBlockObject*) { v.DeleteSubBO(7); }},
      {"Clear", [](TBOVector<TTestNode>& v, IBlockObject*) { v.Clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TTestNode root(nullptr, 0);
    TBOVector<TTestNode> v(&root, 1, L"Node", 0);
    auto* element = new TProbingNode(&v, 7);
    v.InsertElem(static_cast<std::uint32_t>(-1), element, false);
    TProbingNode::readDuringAnnouncement = false;
    c.remove(v, element);
    if (TProbingNode::reader.joinable()) TProbingNode::reader.join();
    EXPECT_TRUE(TProbingNode::readDuringAnnouncement);
    EXPECT_EQ(v.Size(), 0u);
    EXPECT_EQ(v.GetByID(7u), nullptr);
  }
}
