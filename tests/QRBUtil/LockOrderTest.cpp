#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QRBUtil/GuardedLock.h"
#include "QRBUtil/SyncObject.h"

using namespace Qrbutil_ns;

namespace {

// Keeps the books of a sync object (the checker, the held list) without a mutex, so that the
// cases can take locks against the order on purpose and ThreadSanitizer sees no cycle in them.
// That a real sync object keeps the same books is the last case's.
template <TLockLevel Level = TLockLevel::Unordered>
class BookLock : public IQRBSyncObject {
 public:
  explicit BookLock(IQRBSyncObject* outer = nullptr) : outer_(outer) {}
  void ReadLock(const char* site) override { Lock(site); }
  void ReadUnlock() override { Unlock(); }
  void WriteLock(const char* site) override { Lock(site); }
  void WriteUnlock() override { Unlock(); }
  TLockLevel GetLockLevel() override { return Level; }
  IQRBSyncObject* GetOuterLock() override { return outer_; }

 private:
  void Lock(const char* site) {
    if (LockOrder::Checking()) LockOrder::Acquire(this, GetLockLevel(), site, this);
    HeldLocks::Push(this);
  }
  void Unlock() {
    HeldLocks::Pop(this);
    if (LockOrder::Checking()) LockOrder::Release(this);
  }

  IQRBSyncObject* outer_;
};

// A lock whose outer lock the test sets, as a block object names its parent's.
using TreeLock = BookLock<>;

// A tree lock of a level of the order, as a device's or a unit list's.
class OrderedTreeLock : public TreeLock {
 public:
  OrderedTreeLock(TLockLevel level, IQRBSyncObject* outer) : TreeLock(outer), level_(level) {}
  TLockLevel GetLockLevel() override { return level_; }

 private:
  TLockLevel level_;
};

// Turns the checker on with a handler that records its reports, and restores both at the end.
struct CheckerScope {
  CheckerScope() : previous(LockOrder::GetMode()) {
    LockOrder::SetMode(LockOrder::TMode::Log);
    LockOrder::SetHandler(
        [](const LockOrder::TViolation& violation, void* data) {
          static_cast<CheckerScope*>(data)->reports.push_back(violation);
        },
        this);
  }
  ~CheckerScope() {
    LockOrder::SetHandler(nullptr, nullptr);
    LockOrder::SetMode(previous);
  }
  LockOrder::TMode previous;
  std::vector<LockOrder::TViolation> reports;
};

using ProjectLock = BookLock<TLockLevel::Project>;
using DeviceLock = BookLock<TLockLevel::Device>;
using PropertyLock = BookLock<TLockLevel::Property>;
using RegisterLock = BookLock<TLockLevel::Register>;

}  // namespace

TEST(LockOrder, LocksTakenFromTheOutsideInPassAndAnEarlierLevelUnderALaterOneIsReported) {
  CheckerScope checker;
  ProjectLock project;
  DeviceLock device;
  PropertyLock property;
  RegisterLock reg;
  {
    TBAutoLock a(project, true, "project");
    TBAutoLock b(device, true, "device");
    TBAutoLock c(property, false, "property");
    // A lock of the same level, and a held lock taken again, wait for nobody new.
    PropertyLock otherProperty;
    TBAutoLock e(otherProperty, false, "other property");
    TBAutoLock d(reg, false, "register");
    TBAutoLock again(device, false, "device again");
  }
  EXPECT_TRUE(checker.reports.empty());
  {
    TBAutoLock c(property, false, "property getter");
    TBAutoLock a(project, false, "device list");
  }
  ASSERT_EQ(checker.reports.size(), 1u);
  EXPECT_EQ(checker.reports[0].takenLevel, TLockLevel::Project);
  EXPECT_EQ(std::string(checker.reports[0].takenSite), "device list");
  EXPECT_EQ(checker.reports[0].heldLevel, TLockLevel::Property);
  EXPECT_EQ(std::string(checker.reports[0].heldSite), "property getter");
  EXPECT_FALSE(checker.reports[0].outer);
  // Once let go, the order starts afresh.
  {
    TBAutoLock a(project, false, "project");
  }
  EXPECT_EQ(checker.reports.size(), 1u);
}

TEST(LockOrder, AParentsLockTakenUnderItsChildsIsReportedAndUnorderedServicesAreNot) {
  CheckerScope checker;
  TreeLock root;
  TreeLock parent(&root);
  TreeLock child(&parent);
  TreeLock stranger;
  {
    TBAutoLock a(parent, true, "parent");
    TBAutoLock b(child, true, "child");
    TBAutoLock c(stranger, true, "stranger");
  }
  EXPECT_TRUE(checker.reports.empty());
  {
    TBAutoLock b(child, true, "child first");
    TBAutoLock a(root, true, "root after");
  }
  ASSERT_EQ(checker.reports.size(), 1u);
  EXPECT_TRUE(checker.reports[0].outer);
  EXPECT_EQ(std::string(checker.reports[0].takenSite), "root after");
  EXPECT_EQ(std::string(checker.reports[0].heldSite), "child first");
  // The parent held already: taking it again under the child waits for nobody.
  {
    TBAutoLock a(parent, true, "parent");
    TBAutoLock b(child, true, "child");
    TBAutoLock again(parent, false, "parent again");
  }
  EXPECT_EQ(checker.reports.size(), 1u);
}

TEST(LockOrder, AnOffCheckerKeepsNoBooksAndReportsNothing) {
  CheckerScope checker;
  LockOrder::SetMode(LockOrder::TMode::Off);
  EXPECT_FALSE(LockOrder::Checking());
  PropertyLock property;
  ProjectLock project;
  TBAutoLock c(property, false, "property");
  TBAutoLock a(project, false, "project");
  EXPECT_TRUE(checker.reports.empty());
}

TEST(LockOrder, ALockTakenUnderItsGuardIsNotComparedButTheGuardAndLaterLocksAre) {
  // A unit's own lock comes right after its unit list's: it waits for nobody, so a property lock
  // held over it is no inversion; the list's lock taken there is one, and so is a later lock.
  using UnitListLock = BookLock<TLockLevel::UnitList>;
  using UnitLock = BookLock<TLockLevel::Unit>;
  CheckerScope checker;
  DeviceLock device;
  UnitListLock list;
  PropertyLock property;
  UnitLock unit;
  {
    TBAutoLock d(device, true, "device");
    TBAutoLock l(list, true, "unit list");
    TBAutoLock p(property, true, "device property");
    LockOrder::NextUnderGuard();
    TBAutoLock u(unit, true, "unit under its list");
  }
  EXPECT_TRUE(checker.reports.empty());
  {
    TBAutoLock p(property, true, "device property");
    TBAutoLock l(list, true, "unit list under a property");
    LockOrder::NextUnderGuard();
    TBAutoLock u(unit, true, "unit");
    ProjectLock project;
    TBAutoLock after(project, false, "project under the unit");
  }
  ASSERT_EQ(checker.reports.size(), 2u);
  EXPECT_EQ(std::string(checker.reports[0].takenSite), "unit list under a property");
  EXPECT_EQ(std::string(checker.reports[1].takenSite), "project under the unit");
  // The mark counts for the next lock only.
  {
    TBAutoLock p(property, true, "device property");
    TBAutoLock u(unit, true, "unit without its list");
  }
  EXPECT_EQ(checker.reports.size(), 3u);
}

TEST(LockOrder, AnOperationInsideTheTreeTakesItsOuterLocksFirstUpToOneItAlreadyHolds) {
  CheckerScope checker;
  TreeLock root;
  TreeLock parent(&root);
  TreeLock child(&parent);
  // Nothing held: the whole chain, outermost first, so the child may look at its parent.
  {
    TOuterLocks outer(&child, true, "outer of child");
    EXPECT_TRUE(HeldLocks::Holds(&root));
    EXPECT_TRUE(HeldLocks::Holds(&parent));
    EXPECT_FALSE(HeldLocks::Holds(&child));
    TBAutoLock own(child, true, "child");
    TBAutoLock look(parent, false, "parent's list");
  }
  EXPECT_TRUE(checker.reports.empty());
  EXPECT_FALSE(HeldLocks::Holds(&root));
  EXPECT_FALSE(HeldLocks::Holds(&parent));
  // The parent held already: the walk up stops there, and the root stays the caller's.
  {
    TBAutoLock held(parent, true, "parent");
    TOuterLocks outer(&child, true, "outer of child");
    EXPECT_FALSE(HeldLocks::Holds(&root));
  }
  // The object's own lock held (a delete inside a resize of the vector): nothing is taken.
  {
    TBAutoLock held(child, true, "child");
    TOuterLocks outer(&child, true, "outer of child");
    EXPECT_FALSE(HeldLocks::Holds(&parent));
  }
  // A lock held off the chain (a peer's) keeps the caller's order: nothing is taken.
  TreeLock peer(&root);
  {
    TBAutoLock held(peer, true, "peer");
    TOuterLocks outer(&child, true, "outer of child");
    EXPECT_FALSE(HeldLocks::Holds(&parent));
  }
  // Under a peer's lock taken below a held outer lock, the locks between are not taken either:
  // that would order the peers.
  {
    TBAutoLock heldRoot(root, true, "root");
    TBAutoLock heldPeer(peer, true, "peer");
    TOuterLocks outer(&child, true, "outer of child");
    EXPECT_FALSE(HeldLocks::Holds(&parent));
  }
  {
    TBAutoLock heldRoot(root, true, "root");
    TOuterLocks outer(&child, true, "outer of child");
    EXPECT_TRUE(HeldLocks::Holds(&parent));
  }
  // The project manager's level is outside every tree: under it the chain is taken.
  BookLock<TLockLevel::ProjectManager> manager;
  {
    TBAutoLock held(manager, true, "manager");
    TOuterLocks outer(&child, true, "outer of child");
    EXPECT_TRUE(HeldLocks::Holds(&root));
  }
  EXPECT_TRUE(checker.reports.empty());
}

// A delete's announcement takes only the ordered locks of the chain, outermost first; the plain
// objects between (a project's device list, a device's mixers and a mixer) stay free.
TEST(LockOrder, AChainOfOrderedLocksOnlyLeavesThePlainOnesBetweenFree) {
  CheckerScope checker;
  OrderedTreeLock project(TLockLevel::Project, nullptr);
  TreeLock devices(&project);
  OrderedTreeLock device(TLockLevel::Device, &devices);
  TreeLock mixers(&device);
  TreeLock mixer(&mixers);
  TreeLock logics(&mixer);
  {
    TOuterLocks outer(&logics, true, "announce", TOuterLocks::TChain::OrderedOnly);
    EXPECT_TRUE(HeldLocks::Holds(&project));
    EXPECT_TRUE(HeldLocks::Holds(&device));
    for (IQRBSyncObject* plain : {static_cast<IQRBSyncObject*>(&devices),
                                  static_cast<IQRBSyncObject*>(&mixers),
                                  static_cast<IQRBSyncObject*>(&mixer)})
      EXPECT_FALSE(HeldLocks::Holds(plain));
    // What the announcement then takes of the device's branches is in order.
    TBAutoLock look(mixers, false, "mixers' list");
  }
  EXPECT_FALSE(HeldLocks::Holds(&project));
  EXPECT_FALSE(HeldLocks::Holds(&device));
  // Under the device held already, the walk stops there as for the whole chain.
  {
    TBAutoLock held(device, true, "device");
    TOuterLocks outer(&logics, true, "announce", TOuterLocks::TChain::OrderedOnly);
    EXPECT_FALSE(HeldLocks::Holds(&project));
    EXPECT_FALSE(HeldLocks::Holds(&mixers));
  }
  EXPECT_TRUE(checker.reports.empty());
}

TEST(LockOrder, TheHeldListFollowsLocksLetGoOutOfTurnAndTakenAgain) {
  TreeLock a;
  TreeLock b;
  a.WriteLock("a");
  b.WriteLock("b");
  a.WriteLock("a again");
  a.WriteUnlock();
  EXPECT_TRUE(HeldLocks::Holds(&a));
  a.WriteUnlock();
  EXPECT_FALSE(HeldLocks::Holds(&a));
  EXPECT_TRUE(HeldLocks::Holds(&b));
  b.WriteUnlock();
  EXPECT_FALSE(HeldLocks::Holds(&b));
}

// A real sync object keeps the same books: in order it passes; against the order the checker
// set to abort ends the process before the mutex is taken, so no two locks are ever held
// against the order here.
TEST(LockOrder, ARealSyncObjectTakenAgainstTheOrderEndsTheProcessInAbortMode) {
  using RealProject = TQRBOrderedSyncObject<TLockLevel::Project>;
  using RealProperty = TQRBOrderedSyncObject<TLockLevel::Property>;
  {
    CheckerScope checker;
    RealProject project;
    RealProperty property;
    {
      TBAutoLock a(project, true, "project");
      TBAutoLock b(property, false, "property");
      EXPECT_TRUE(HeldLocks::Holds(&project));
      EXPECT_TRUE(HeldLocks::Holds(&property));
    }
    EXPECT_FALSE(HeldLocks::Holds(&project));
    EXPECT_TRUE(checker.reports.empty());
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        LockOrder::SetHandler(nullptr, nullptr);
        LockOrder::SetMode(LockOrder::TMode::Abort);
        RealProject project;
        RealProperty property;
        TBAutoLock b(property, false, "a property getter");
        TBAutoLock a(project, false, "the device list");
      },
      "a project lock taken at the device list while a property lock is held from a property "
      "getter");
}
