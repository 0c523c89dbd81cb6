/*
 * Checks how ID paths find objects in a test tree and how references follow those objects. A path
 * starts with the root's ID, goes on with the ID 2 of its node vector and ends with an element's
 * ID. Lookups that start at a root need no registration, while the static GetObjectByUID and the
 * references go through the provider, so those tests register the root first. A scope object opens
 * every test and is declared before the trees, so it outlives them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Dispatcher.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/UID.h"
#include "QRBData/UIDAuto.h"
#include "support/ProviderScope.h"
#include "support/UIDPath.h"
#include "support/UIDTestTree.h"

using Bo_ns::TUID;
using QrbTest::TUIDTestRoot;

namespace {

using ProviderScope = QrbTest::TProviderScope;
using QrbTest::UIDPath;

TEST(UIDNavigation, GetUIDAndGetByUIDWalkTheTree) {
  QrbTest::TFrameworkScope framework;
  TUIDTestRoot root(5);
  QrbTest::TTestNode* node = root.Add(3, 0);
  TUID uid;
  // The element stores no path of its own here: the expected {5, 2, 3} is made of the root's 5,
  // the vector's 2 and the element's 3.
  node->GetUIDAsTUID(&uid);
  EXPECT_EQ(uid, UIDPath({5, 2, 3}));
  struct Case {
    TUID path;
    Bo_ns::IBlockObject* expected;
  };
  // A wrong root ID, an unknown last ID and an empty path all give null, while the one-part path
  // {5} gives the root itself.
  const Case cases[] = {{UIDPath({5}), &root},
                        {UIDPath({6}), nullptr},
                        {UIDPath({5, 2, 3}), node},
                        {UIDPath({5, 2, 9}), nullptr},
                        {UIDPath({}), nullptr}};
  for (const Case& c : cases) {
    // GetByUID is handed the address of a copy because the table's entries are const.
    TUID path = c.path;
    EXPECT_EQ(root.GetByUID(&path), c.expected) << path.GetAsName();
  }
}

TEST(UIDNavigation, ResolvesFromAWorkerThroughTheMainThreadAndFollowsRootRenumbering) {
  ProviderScope scope;
  TUIDTestRoot root(7);
  QrbTest::TTestNode* node = root.Add(2, 0);
  TUID missing = UIDPath({7, 2, 2});
  // The root exists but is not registered yet, so the static lookup cannot reach it.
  EXPECT_EQ(Bo_ns::IBlockObject::GetObjectByUID(&missing), nullptr);

  scope.Provider().RegisterRoot(&root, true);
  std::atomic<Bo_ns::IBlockObject*> found{nullptr};
  std::atomic<bool> done{false};
  // The lookup runs on a second thread while this one keeps processing its dispatcher. The worker
  // stores the result before it sets done, so found is final once the loop ends. Joining without
  // that loop could wait forever, if the lookup needs the main thread to answer.
  std::thread worker([&] {
    TUID uid = UIDPath({7, 2, 2});
    found = Bo_ns::IBlockObject::GetObjectByUID(&uid);
    done = true;
  });
  while (!done) Platform::Dispatcher::Instance().WaitAndProcess(std::chrono::milliseconds(10));
  worker.join();
  EXPECT_EQ(found.load(), node);

  // The root stays registered while its ID changes from 7 to 9. The lookup compares current IDs,
  // so the new path works at once and the old one finds nothing.
  root.SetID(9, 0);
  TUID renamed = UIDPath({9, 2, 2}), old = UIDPath({7, 2, 2});
  EXPECT_EQ(Bo_ns::IBlockObject::GetObjectByUID(&renamed), node);
  EXPECT_EQ(Bo_ns::IBlockObject::GetObjectByUID(&old), nullptr);

  scope.Provider().RegisterRoot(&root, false);
  EXPECT_EQ(Bo_ns::IBlockObject::GetObjectByUID(&renamed), nullptr);
}

TEST(UIDNavigation, AddUpdateAndDeleteByUID) {
  QrbTest::TFrameworkScope framework;
  TUIDTestRoot root(5);
  root.Add(1, 0);
  root.Add(7, 0);
  TUID vector = UIDPath({5, 2});
  // The path names the vector, not an element, so a new element is made there. Its ID is one above
  // the highest in use: 7 gives 8.
  Bo_ns::IBlockObject* added = root.AddByUID(&vector);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetID(), 8u);

  TUID missing = UIDPath({5, 2, 42});
  EXPECT_FALSE(root.DeleteByUID(&missing));
  // A failed delete must leave the caller's path as it was.
  EXPECT_EQ(missing, UIDPath({5, 2, 42}));
  TUID existing = UIDPath({5, 2, 7});
  EXPECT_TRUE(root.DeleteByUID(&existing));
  EXPECT_EQ(root.GetByUID(&existing), nullptr);
  // Elements 1, 7 and 8 existed; with 7 deleted, two remain.
  EXPECT_EQ(root.nodes.Size(), 2u);

  // A source element unknown to the vector is created at its end and read from the stream.
  TUIDTestRoot other(9);
  // The source belongs to another tree, so finding {5, 2, 30} in the first root proves that an
  // element was made there with the same ID and value.
  QrbTest::TTestNode* source = other.Add(30, 1234);
  ASSERT_NE(root.nodes.UpdateOrAddObject(source, nullptr), nullptr);
  TUID created = UIDPath({5, 2, 30});
  auto* copy = dynamic_cast<QrbTest::TTestNode*>(root.GetByUID(&created));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->dwordValue, 1234u);
}

TEST(UIDNavigation, UpdateFromAnUnreadableStreamLeavesNoNewElement) {
  QrbTest::TFrameworkScope framework;
  TUIDTestRoot root(5);
  Platform::MemoryStream garbage(std::vector<std::uint8_t>{0xFF, 0x01});
  TUID uid = UIDPath({5, 2, 4});
  // The element 4 does not exist, so an update would have to create it. When the stream cannot be
  // read, the result is null and the vector stays empty instead of keeping a half-read element.
  EXPECT_EQ(root.UpdateByUIDFromStream(&uid, &garbage, nullptr), nullptr);
  EXPECT_EQ(root.nodes.Size(), 0u);
}

TEST(UIDAuto, ResolvesTheChainAndMarksAMissingTarget) {
  ProviderScope scope;
  TUIDTestRoot root(1);
  root.Add(4, 0);
  scope.Provider().RegisterRoot(&root, true);
  Bo_ns::TUIDAuto reference;
  // The path has four parts but the tree ends at the third, element 4. After Update the chain
  // still has four entries: the first holds the root, and the last holds null with the caption for
  // a missing object.
  TUID path = UIDPath({1, 2, 4, 9});
  reference.SetUID(&path);
  EXPECT_EQ(reference.GetObject(), nullptr);
  reference.Update();
  const auto& chain = reference.GetData()->chain;
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[0].object, &root);
  EXPECT_EQ(chain[3].object, nullptr);
  EXPECT_EQ(chain[3].caption, Bo_ns::UIDAUTO_NO_OBJECT_CAPTION);
  EXPECT_EQ(reference.GetObject(), nullptr);
  scope.Provider().RegisterRoot(&root, false);
}

// Appends the event number to the vector passed as callback data, so a test can check both which
// events came and how often.
void CountEvent(Bo_ns::IUIDAuto*, void* data, int event) {
  static_cast<std::vector<int>*>(data)->push_back(event);
}

TEST(UIDAuto, ReferencesAreClearedOnceWhenTheirRootIsDestroyed) {
  ProviderScope scope;
  std::vector<int> events;
  // The references are declared outside the inner block, so they outlive the root and can be
  // examined after its destruction.
  Bo_ns::TUIDAuto first, second;
  {
    TUIDTestRoot root(1);
    QrbTest::TTestNode* target = root.Add(4, 0);
    scope.Provider().RegisterRoot(&root, true);
    first.SetObject(target);
    second.SetObject(target);
    EXPECT_EQ(first.GetObject(), target);
    EXPECT_TRUE(target->GetOptions() & Bo_ns::BO_OPT_UID_REF_TARGET);
    // The callback is set after SetObject, so the list holds nothing from the assignment itself.
    first.SetCallback(&CountEvent, &events);
    // Both references run through the same root, vector and element. Shared objects are counted
    // once, which gives 3 and not 6.
    EXPECT_EQ(scope.Provider().GetReferencedCount(), 3u);
  }
  // A single event 0 arrives although three objects of the chain went away together.
  EXPECT_EQ(events, std::vector<int>{0});
  EXPECT_EQ(first.GetObject(), nullptr);
  EXPECT_EQ(second.GetObject(), nullptr);
  EXPECT_EQ(first.Path().Count(), 0u);
  EXPECT_EQ(scope.Provider().GetReferencedCount(), 0u);
}

TEST(UIDAuto, WritesTheCurrentIDsOfItsChain) {
  ProviderScope scope;
  TUIDTestRoot root(1);
  QrbTest::TTestNode* target = root.Add(4, 0);
  scope.Provider().RegisterRoot(&root, true);
  Bo_ns::TUIDAuto reference;
  reference.SetObject(target);
  // The ID changes after the reference was set, so the path it was given, {1, 2, 4}, is out of
  // date. Writing takes the IDs from the chain's objects, and {1, 2, 6} results.
  target->SetID(6, 0);
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter32 writer(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
  ASSERT_LT(writer.Write(L"Ref", &reference), 999);
  EXPECT_EQ(reference.Path(), UIDPath({1, 2, 6}));
  scope.Provider().RegisterRoot(&root, false);
}

TEST(DataObjects, StatisticsCountDestroyedObjects) {
  ProviderScope scope;
  // Other tests in the same process may already have destroyed objects, so the count is compared
  // with this starting value.
  const std::int64_t before = scope.Provider().GetDeletedCount();
  { QrbTest::TPlainNode a(nullptr), b(nullptr), c(nullptr); }
  EXPECT_EQ(scope.Provider().GetDeletedCount() - before, 3);
  // The line breaks on both sides make the search match the whole line and not the beginning or
  // end of a longer one.
  EXPECT_NE(scope.Provider().GetStatistics().find(L"\nCreated: 0\n"), std::wstring::npos);
  Bo_ns::IBlockObject* found = nullptr;
  TUID uid = UIDPath({1});
  EXPECT_FALSE(scope.Provider().FindReferencedObject(&Bo_ns::EmptyClassID, &uid, found, 0));
}

}  // namespace
