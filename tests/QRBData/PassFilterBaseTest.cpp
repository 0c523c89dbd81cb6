// The frame shared by the pass filters: a walk without a stream over an object's description,
// the root locked, children visited with the same pass, messages merged at block ends.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PassFilterBase.h"
#include "QRBUtil/SyncObject.h"

using namespace Bo_ns;

namespace {

// Counts the numbers it sees; stands for the passes that do their work on values.
class CountingPass : public PassFilterBase {
 public:
  // merge decides whether a block end after a finding adds a message of its own, and guard whether
  // an exception from a child is reported again with its place and condition. The tests switch
  // each of them separately.
  explicit CountingPass(std::int32_t direction, bool merge = true, bool guard = false)
      : PassFilterBase(Setup{L"FataValidationFilter", "CountingPass", BF_TYPE_VALIDATION, direction,
                             BF_MODE_PASS, guard, merge, QRB_LOCK_SITE("CountingPass::Write")}) {}
  // Values are noted in the writing direction only, so an empty list under BF_DIR_READ is expected
  // even though the root's description runs. The status must come from the base class, because
  // PassNode's list loop ends on it.
  std::int16_t DoIOUInt32(const wchar_t* name, std::uint32_t* value) override {
    if (GetDirection() == BF_DIR_WRITE)
      seen.push_back(std::wstring(name) + L"=" + std::to_wstring(*value));
    return PassFilterBase::DoIOUInt32(name, value);
  }
  std::vector<std::wstring> seen;
};

// One log is shared by all nodes of a tree, so its order is the order of locking across objects,
// not within one of them.
struct LockLog {
  std::vector<std::string> events;
};

// A node with a value in "Values", children as "&Child", an optional fault in its description
// and an optional list it reads until the filter ends it.
class PassNode : public TBlockObject {
 public:
  PassNode(IBlockObject* parent, std::uint32_t id, std::uint32_t value, LockLog* log = nullptr)
      : TBlockObject(parent, id, false, 0), value(value), log_(log) {}
  ~PassNode() override = default;
  const wchar_t* GetQualifiedClassName() override { return L"PassNode"; }

  // The request is noted before the lock is taken, then passed on: without the call to the base
  // class the object would not really be locked, and the test that takes the lock from another
  // thread would prove nothing.
  void WriteLock(const char* label) override {
    if (log_) log_->events.push_back(std::string("write ") + label);
    TBlockObject::WriteLock(label);
  }
  void ReadLock(const char* label) override {
    if (log_) log_->events.push_back(std::string("read ") + label);
    TBlockObject::ReadLock(label);
  }

  // The node closes its own block before it visits its children, so a parent's value is seen first
  // and a parent's block end comes before any finding of its children. The message count in the
  // merging test depends on this order.
  void DoIOObject(TBlockFilter* filter) override {
    ++doIOCalls;
    lastFilter = filter;
    TBlockFilter* f = filter;
    BeginIO(f, L"Values", 1, 0, -1, false);
    f->DoIOUInt32(L"Value", &value);
    // The message has to be added before EndIO, so that the end of this very block already finds
    // it.
    if (raiseCode) f->AddMessage(raiseCode, L"raised");
    EndIO(f);
    // Thrown after the block is closed but before the children are visited, so the fault lies in
    // the description and leaves no block open.
    if (throwInside) throw std::logic_error("broken description");
    for (PassNode* child : children) {
      // DoIONamedBO takes the address of an interface pointer, and the address of a PassNode
      // pointer does not convert to that, hence the local copy.
      IBlockObject* p = child;
      filter->DoIONamedBO(L"&Child", &p, 0);
    }
    if (readList) {
      filter->BeginValueList();
      std::int16_t status = 0;
      int guard = 0;
      // A status of 1 or more ends the list. The guard stops the loop at 100 rounds, so a filter
      // that never ends the list fails the test instead of hanging it.
      while (status < 1 && ++guard < 100) {
        std::uint32_t v = 0;
        status = filter->DoIOUInt32(L"Item", &v);
      }
      listRounds = guard;
    }
  }

  std::uint32_t value;
  std::vector<PassNode*> children;
  std::int16_t raiseCode = 0;
  bool throwInside = false;
  bool readList = false;
  int listRounds = 0;
  int doIOCalls = 0;
  TBlockFilter* lastFilter = nullptr;

 private:
  LockLog* log_;
};

class PassFilterTest : public ::testing::Test {
 protected:
  void SetUp() override { InitQRBData(); }
  void TearDown() override { DeinitQRBData(); }
};

TEST_F(PassFilterTest, WriteWithoutObjectChangesNothing) {
  CountingPass pass(BF_DIR_WRITE);
  // A null root is a valid call: it answers 0, adds no message and leaves the pass with its
  // initial settings, which the lines below read back.
  EXPECT_EQ(pass.Write(L"", nullptr), 0);
  EXPECT_TRUE(pass.seen.empty());
  EXPECT_EQ(pass.GetObjectCount(), 0u);
  EXPECT_EQ(pass.GetMessages()->Size(), 0u);
  EXPECT_EQ(pass.GetStream(), nullptr);
  EXPECT_EQ(pass.GetFlags(), BF_MODE_PASS);
  EXPECT_EQ(pass.GetFilterName(), L"FataValidationFilter");
  EXPECT_EQ(pass.GetFilterType(), BF_TYPE_VALIDATION);
}

TEST_F(PassFilterTest, WriteWalksTheTreeWithThePassItselfUnderTheRootsReadLock) {
  LockLog log;
  PassNode root(nullptr, 1, 10, &log);
  PassNode a(&root, 2, 20, &log), b(&root, 3, 30, &log), a1(&a, 4, 40, &log);
  root.children = {&a, &b};
  a.children = {&a1};
  // Drops whatever building the tree has logged, so that events[0] is the first lock of the walk
  // itself.
  log.events.clear();

  CountingPass pass(BF_DIR_WRITE);
  EXPECT_EQ(pass.Write(L"ignored", &root), 0);
  // The walk goes depth first: 40 belongs to a1 below a, so it comes before 30 of the sibling b.
  EXPECT_EQ(pass.seen,
            (std::vector<std::wstring>{L"Value=10", L"Value=20", L"Value=40", L"Value=30"}));
  for (PassNode* n : {&root, &a, &b, &a1}) EXPECT_EQ(n->lastFilter, &pass);
  // Only the root is locked by the pass, for reading since the pass writes.
  ASSERT_GE(log.events.size(), 1u);
  // Searching backwards from position 0 can match at the start only, so this asks whether the
  // entry begins with "read ".
  EXPECT_EQ(log.events[0].rfind("read ", 0), 0u) << log.events[0];
  EXPECT_NE(log.events[0].find("CountingPass::Write"), std::string::npos);
  for (const std::string& e : log.events) EXPECT_EQ(e.find("write "), std::string::npos) << e;
}

TEST_F(PassFilterTest, ReadIsStatusOnly) {
  PassNode root(nullptr, 1, 10);
  CountingPass pass(BF_DIR_WRITE);
  // Read does no walk of its own. It hands back the status already collected, here the 99 of this
  // message, and the root's description is never run.
  pass.AddMessage(99, L"");
  EXPECT_EQ(pass.Read(L"", &root), 99);
  EXPECT_EQ(root.doIOCalls, 0);
}

TEST_F(PassFilterTest, OtherDirectionVisitsNoChildButStillRunsTheRoot) {
  LockLog log;
  PassNode root(nullptr, 1, 10, &log);
  PassNode child(&root, 2, 20);
  root.children = {&child};
  log.events.clear();
  CountingPass pass(BF_DIR_READ);
  EXPECT_EQ(pass.Write(L"", &root), 0);
  EXPECT_EQ(root.doIOCalls, 1);
  EXPECT_EQ(child.doIOCalls, 0);
  EXPECT_TRUE(pass.seen.empty());
  ASSERT_FALSE(log.events.empty());
  // A pass in the reading direction may change the object, so the root is locked for writing
  // although the method called is Write. The lock follows the direction, not the name of the
  // method.
  EXPECT_EQ(log.events[0].rfind("write ", 0), 0u);
}

TEST_F(PassFilterTest, SubBlocksAreThePassItself) {
  CountingPass pass(BF_DIR_WRITE);
  TBlockFilter* sub = nullptr;
  std::uint32_t id = 7, option = 3;
  // No separate filter is made for a block: sub is set to the pass itself, while id and option
  // keep the values 7 and 3. Ending the block answers -1 and leaves sub pointing at the pass.
  pass.BeginSubBlock(sub, L"Values", &id, &option, false, -1, false);
  EXPECT_EQ(sub, &pass);
  EXPECT_EQ(id, 7u);
  EXPECT_EQ(option, 3u);
  EXPECT_EQ(pass.EndSubBlock(sub, 0), -1);
  EXPECT_EQ(sub, &pass);
}

TEST_F(PassFilterTest, EveryBlockEndAfterAFindingAddsOneMoreMessageOfItsCode) {
  PassNode root(nullptr, 1, 10);
  PassNode a(&root, 2, 20), b(&root, 3, 30);
  root.children = {&a, &b};
  a.raiseCode = 103;
  CountingPass pass(BF_DIR_WRITE);
  // The root closes its block before any finding and adds nothing. Then a raises 103 (first
  // message), a's block end adds the second and b's block end the third, although b itself has no
  // fault.
  EXPECT_EQ(pass.Write(L"", &root), 103);
  // a raises 103 and closes its block; b closes its block afterwards.
  ASSERT_EQ(pass.GetMessages()->Size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*pass.GetMessages())[i]->IOState, 103);
  EXPECT_EQ((*pass.GetMessages())[0]->Details.GetText(), L"raised");
  EXPECT_EQ(pass.GetResult(), 103);

  // Without merging, the same tree leaves just the message that a raised.
  CountingPass quiet(BF_DIR_WRITE, /*merge=*/false);
  quiet.Write(L"", &root);
  EXPECT_EQ(quiet.GetMessages()->Size(), 1u);
}

TEST_F(PassFilterTest, GuardedPassReportsAnExceptionWithPlaceAndCondition) {
  PassNode root(nullptr, 1, 10);
  PassNode child(&root, 2, 20);
  root.children = {&child};
  child.throwInside = true;
  CountingPass pass(BF_DIR_WRITE, true, /*guard=*/true);
  // The node throws a logic_error, which is no runtime_error, so reaching the handler below
  // already shows that the pass replaced the exception. The text keeps the original message and
  // adds the condition and the method in which it was caught.
  try {
    pass.Write(L"", &root);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("An exception occured: broken description"), std::string::npos) << what;
    EXPECT_NE(what.find("Condition:BO->DoIOObject(this)"), std::string::npos) << what;
    EXPECT_NE(what.find("CountingPass::DoIONamedBO"), std::string::npos) << what;
  }
  // The root's lock was released on the way out.
  std::thread other([&] { Qrbutil_ns::TBAutoLock lock(&root, true, "other thread"); });
  // Were the root still locked, the other thread would wait for it and this join would not return.
  other.join();

  // Without the guard the original exception type reaches the caller unchanged.
  CountingPass plain(BF_DIR_WRITE);
  EXPECT_THROW(plain.Write(L"", &root), std::logic_error);
}

TEST_F(PassFilterTest, AnAnnouncedListEndsAtOnceWhenThePassDoesNotWrite) {
  PassNode root(nullptr, 1, 10);
  root.readList = true;
  CountingPass reading(BF_DIR_READ);
  reading.Write(L"", &root);
  // The first item already answers a status that ends the loop, so a single round is counted. That
  // status is an end mark and not a finding, which is why the result stays 0.
  EXPECT_EQ(root.listRounds, 1);
  EXPECT_EQ(reading.GetResult(), 0);

  // Writing ignores the announcement: the item is visited as any other value.
  CountingPass writing(BF_DIR_WRITE);
  writing.BeginValueList();
  std::uint32_t v = 5;
  EXPECT_EQ(writing.DoIOUInt32(L"Item", &v), 0);
  EXPECT_EQ(writing.seen, (std::vector<std::wstring>{L"Item=5"}));
}

}  // namespace
