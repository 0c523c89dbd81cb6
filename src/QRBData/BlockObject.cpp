#include "QRBData/BlockObject.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/InitFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Bo_ns {

using Qrbutil_ns::TBAutoLock;

namespace {

const wchar_t kElem[] = L"Elem";
const wchar_t kIVector[] = L"IVector";
const wchar_t kBVVector[] = L"BVVector";
const wchar_t kVector[] = L"Vector";
const wchar_t kSortedBaseVector[] = L"SortedBaseVector";
const wchar_t kBaseVector[] = L"BaseVector";

std::atomic<IQRBDataObjects*> g_observer{nullptr};

bool IsLiveBlockObject(const IBlockObject* object) {
  return IBlockObject::IsBlockObject(object, __FILE__);
}

// Out of line: the constructor of every object passes without the frame this needs.
__attribute__((noinline, cold)) void ReportMadeBeforeStart() {
  std::wstring dump;
  Qrbutil_ns::QRBDebug_GetStackDump(dump, 0, true);
  Platform::DebugOutput(Platform::FormatW(L"QRB BO-Assert - AllInstances:\n%s", dump.c_str()));
}

}  // namespace

const wchar_t* const QRB_ELEMNAME_ELEM = kElem;
const wchar_t* const QRB_ELEMNAME_IVECTOR = kIVector;
const wchar_t* const QRB_ELEMNAME_BVVECTOR = kBVVector;
const wchar_t* const QRB_ELEMNAME_VECTOR = kVector;
const wchar_t* const QRB_ELEMNAME_SORTEDBASEVECTOR = kSortedBaseVector;
const wchar_t* const QRB_ELEMNAME_BASEVECTOR = kBaseVector;

bool IsDefaultElemName(const wchar_t* name) {
  return name == kElem || name == kIVector || name == kBVVector || name == kVector ||
         name == kSortedBaseVector || name == kBaseVector;
}

IQRBDataObjects* GetDataObjectsObserver() { return g_observer.load(); }

IQRBDataObjects* SetDataObjectsObserver(IQRBDataObjects* observer) {
  return g_observer.exchange(observer);
}

void AnnounceDelete(IBlockObject* object) {
  if (!object) return;
  object->BeforeDelete();
  if (IQRBDataObjects* observer = GetDataObjectsObserver()) observer->ObjectDeleted(object);
}

constinit thread_local IBlockObject* t_unpublishedElement = nullptr;

namespace {
constinit thread_local int t_frameworkObjects = 0;
}  // namespace

TFrameworkObjectScope::TFrameworkObjectScope() { ++t_frameworkObjects; }
TFrameworkObjectScope::~TFrameworkObjectScope() { --t_frameworkObjects; }

constinit thread_local IBlockObject* t_heldLockHolder = nullptr;

THeldLockScope::THeldLockScope(IBlockObject* holder) : previous_(t_heldLockHolder) {
  t_heldLockHolder = holder;
}

THeldLockScope::~THeldLockScope() { t_heldLockHolder = previous_; }

Qrbutil_ns::IQRBSyncObject* IBlockObject::GetLockObject() {
  return dynamic_cast<Qrbutil_ns::IQRBSyncObject*>(this);
}

// ---- construction and destruction ----

TBlockObject::TBlockObject(IBlockObject* parent, std::uint32_t id, bool mark, std::uint16_t options)
    : id_(id), options_(options), parent_(parent) {
  binaryFormat_ = parent ? parent->GetBinaryFormat() : 0;
  flags_ = BO_FLAG_NOTIFY_PARENT | (mark ? BO_FLAG_MARK : 0);
  if (TBoPtrSet* all = AllInstances) [[likely]]
    all->insert(static_cast<IBlockObject*>(this));
  else if (t_frameworkObjects == 0) ReportMadeBeforeStart();
  if (parent && !IsDetached()) parent->AddChild(this);
  if ((options & BO_OPT_UNIQUE_NAMING) && parent && Qrbutil_ns::InterfaceCast<IBVBaseVector>(parent))
    parent->SetOptionsWord(options);
  if (id != 0) SetID(id, 0);
}

TBlockObject::TBlockObject(const TBlockObject& other)
    : Qrbutil_ns::TQRBSyncObject(other),
      IBlockObject(),
      IBlockObjectChild(),
      id_(other.id_),
      options_(other.options_),
      binaryFormat_(other.binaryFormat_),
      flags_(other.flags_),
      children_(other.children_ ? new TBoPtrQueue(*other.children_) : nullptr),
      parent_(other.parent_) {
  if (TBoPtrSet* all = AllInstances) all->insert(static_cast<IBlockObject*>(this));
}

TBlockObject& TBlockObject::operator=(const TBlockObject& other) {
  if (this == &other) return *this;
  // The tree and the ID index of the vector that holds this object follow what it takes over:
  // it leaves its former parent's child list and index, and its vector re-keys its entry.
  const std::uint32_t oldID = id_;
  const bool moves = parent_ != other.parent_;
  if (moves) SetParent(nullptr);
  id_ = other.id_;
  options_ = other.options_;
  blockOption_ = other.blockOption_;
  binaryFormat_ = other.binaryFormat_;
  flags_ = other.flags_;
  if (moves) SetParent(other.parent_);
  else if (IBBaseContainer* container = parent_ ? parent_->GetBaseContainer() : nullptr)
    container->ReserveID(this, oldID);
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBlockObject::operator="));
  delete children_;
  children_ = other.children_ ? new TBoPtrQueue(*other.children_) : nullptr;
  return *this;
}

namespace {

// The blocks this thread opened and has not closed, innermost last, each with the filter it was
// opened under. Kept beside the objects rather than in each of them: only the few objects on the
// path being streamed have one, and every block object paid 8 bytes for it.
struct TOpenBlock {
  const TBlockObject* object;
  TBlockFilter* outer;
};

// Trivially destructible, so that this thread-local needs no constructor or destructor call of
// its own: the first blocks lie in place, deeper ones in a spill freed once the depth is back.
struct TOpenBlocks {
  static constexpr std::size_t kInPlace = 64;
  TOpenBlock inPlace[kInPlace];
  TOpenBlock* spill;
  std::size_t count;
  std::size_t spillCapacity;

  TOpenBlock& At(std::size_t at) { return at < kInPlace ? inPlace[at] : spill[at - kInPlace]; }
  void Push(const TOpenBlock& block) {
    if (count < kInPlace) [[likely]] {
      inPlace[count++] = block;
      return;
    }
    PushDeep(block);
  }
  __attribute__((noinline)) void PushDeep(const TOpenBlock& block) {
    if (count - kInPlace == spillCapacity) {
      const std::size_t grown = spillCapacity == 0 ? kInPlace : spillCapacity * 2;
      auto* fresh = new TOpenBlock[grown];
      std::copy(spill, spill + spillCapacity, fresh);
      delete[] spill;
      spill = fresh;
      spillCapacity = grown;
    }
    At(count++) = block;
  }
  void Truncate(std::size_t to) noexcept {
    count = to;
    if (to <= kInPlace && spill) {
      delete[] spill;
      spill = nullptr;
      spillCapacity = 0;
    }
  }
  // The innermost block open for object, or npos. As a rule the innermost of all.
  std::size_t Find(const TBlockObject* object) {
    if (count != 0 && count <= kInPlace && inPlace[count - 1].object == object) [[likely]]
      return count - 1;
    for (std::size_t at = count; at-- > 0;)
      if (At(at).object == object) return at;
    return static_cast<std::size_t>(-1);
  }
};
constinit thread_local TOpenBlocks t_openBlocks{};

void ForgetBlocksOf(const TBlockObject* object) noexcept {
  TOpenBlocks& open = t_openBlocks;
  std::size_t kept = 0;
  for (std::size_t at = 0; at < open.count; ++at)
    if (open.At(at).object != object) open.At(kept++) = open.At(at);
  if (kept != open.count) open.Truncate(kept);
}

}  // namespace

TBlockObject::~TBlockObject() {
  if (IQRBDataObjects* observer = GetDataObjectsObserver()) observer->ObjectDestroyed(this);
  // A block an exception left open is no longer this object's: an object made later at this
  // address must not find it.
  if (t_openBlocks.count != 0) ForgetBlocksOf(this);
  if (options_ & BO_OPT_UNIQUE_NAMING) {
    UnRegisterAllUniqueNames();
  } else if (HasUniqueName()) {
    // A parent's renaming can register an object that takes no part in unique naming itself;
    // its entry must not outlive it.
    UnRegisterObject();
  }
  // Objects found through this one as their ancestor are listed under it no more.
  if (names_) ForgetListedBelow();
  // Without the framework started no registry can tell a live parent; the parent then still
  // holds this object in its child list and must lose it, or a later walk meets a dead child.
  if (parent_ && (!IsQRBDataInitialized() || IsLiveBlockObject(parent_)))
    parent_->RemoveChild(this);
  // One lookup per destruction: the set's erase cannot fail for a member, so an object it does
  // not hold is the only fault left to report.
  if (TBoPtrSet* all = AllInstances; all && all->erase(static_cast<IBlockObject*>(this)) == 0)
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002, L"BlockObject not valid!");
  id_ = 0;
  delete children_;
  children_ = nullptr;
}

// ---- names, notification flags ----

std::wstring TBlockObject::GetUniqueName() {
  return names_ ? Platform::FromUtf8(names_->uniqueName) : std::wstring();
}

TBlockObject::TNames& TBlockObject::Names() {
  if (!names_) names_ = std::make_unique<TNames>();
  return *names_;
}

std::wstring TBlockObject::GetClassName() {
  std::wstring name = GetQualifiedClassName() ? GetQualifiedClassName() : L"";
  auto pos = name.find(L"::");
  if (pos != std::wstring::npos) name.erase(0, pos + 2);
  return name;
}

void TBlockObject::BeforeDelete() { ReleaseOwnedObjects(); }

bool TBlockObject::GetNotifyParent() { return (flags_ & BO_FLAG_NOTIFY_PARENT) != 0; }

bool TBlockObject::SetNotifyParent(bool notify) {
  if (GetNotifyParent() == notify) return false;
  if (notify) flags_ |= BO_FLAG_NOTIFY_PARENT;
  else flags_ &= static_cast<std::uint8_t>(~BO_FLAG_NOTIFY_PARENT);
  return true;
}

const wchar_t* TBlockObject::GetValuesTag() { return L"Values"; }

IBlockObject* TBlockObject::SetFlag8() {
  flags_ |= BO_FLAG_LARGE_BLOCK;
  return this;
}

// ---- the tree ----

bool TBlockObject::SetParent(IBlockObject* parent) {
  if (parent == parent_) return false;
  if (!IsDetached() && parent_) parent_->RemoveChild(this);
  parent_ = parent;
  if (!IsDetached() && parent_) parent_->AddChild(this);
  return true;
}

bool TBlockObject::IsSelfOrAncestor(IBlockObject* object) {
  if (object == static_cast<IBlockObject*>(this)) return true;
  return parent_ && parent_->IsSelfOrAncestor(object);
}

inline void TBlockObject::AppendChild(IBlockObject* child) {
  TBoPtrQueue* children = children_.load(std::memory_order_relaxed);
  if (!children) [[unlikely]] {
    children = new TBoPtrQueue;
    children_.store(children, std::memory_order_release);
  }
  children->push_back(child);
}

void TBlockObject::AddChild(IBlockObject* child) {
  if (IsLockHeldByScope(this)) [[likely]] {
    AppendChild(child);
    return;
  }
  AddChildLocking(child);
}

void TBlockObject::AddChildLocking(IBlockObject* child) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::AddChild"));
  AppendChild(child);
}

void TBlockObject::RemoveChild(IBlockObject* child) {
  // No hint: the child is looked for at both ends first (FindNearest).
  RemoveChildNear(child, static_cast<std::size_t>(-1));
}

void TBlockObject::RemoveChildNear(IBlockObject* child, std::size_t hint) {
  TBAutoLock lock(IsLockHeldByScope(this) ? nullptr : this, false,
                  QRB_LOCK_SITE("TBlockObject::RemoveChild"));
  TBoPtrQueue* children = children_.load();
  if (!children) return;
  auto it = FindNearest(*children, child, hint);
  if (it != children->end()) children->erase(it);
}

TBoPtrQueue::iterator FindNearest(TBoPtrQueue& list, const IBlockObject* object, std::size_t hint) {
  const std::size_t n = list.size();
  if (n == 0) return list.end();
  const auto at = [&list](std::size_t i) { return list.begin() + static_cast<std::ptrdiff_t>(i); };
  // Without a hint the child is looked for at both ends first: members and children go in the
  // order they came or in the reverse, and a search from one end made the other order quadratic.
  if (hint >= n) {
    if (list.front() == object) return list.begin();
    hint = n - 1;
  }
  if (list[hint] == object) return at(hint);
  // Outwards from the hint while both sides remain, then along the side that is left.
  std::size_t below = hint, above = hint + 1;
  while (below > 0 && above < n) {
    if (list[above] == object) return at(above);
    if (list[below - 1] == object) return at(below - 1);
    --below;
    ++above;
  }
  for (; above < n; ++above)
    if (list[above] == object) return at(above);
  for (; below > 0; --below)
    if (list[below - 1] == object) return at(below - 1);
  return list.end();
}

bool TBlockObject::HasChilds() {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::HasChilds"));
  return children_ != nullptr;
}

bool TBlockObject::IsRelatedTo(IBlockObject* other) {
  if (!other) return false;
  if (other == static_cast<IBlockObject*>(this)) return true;
  if (!parent_) return false;
  return IsSelfOrAncestor(other) || other->IsSelfOrAncestor(this);
}

// Walks over the children take this object's own lock, the one AddChild and RemoveChild take,
// so that a walk never meets a list that another thread is changing.
IBlockObject* TBlockObject::GetChildByID(std::uint32_t id) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::GetChildByID"));
  if (!children_) return nullptr;
  for (IBlockObject* child : *children_)
    if (child->GetID() == id) return child;
  return nullptr;
}

IBOBaseVector* TBlockObject::GetChildByElemName(const std::wstring& name) {
  std::wstring wanted = name;
  {
    TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::GetChildByElemName"));
    if (children_) {
      wanted = Platform::ToUpper(name);
      for (IBlockObject* child : *children_) {
        auto* vector = dynamic_cast<IBOBaseVector*>(child);
        if (!vector) continue;
        const wchar_t* elemName = vector->GetElemName();
        if (elemName && Platform::ToUpper(elemName) == wanted) return vector;
      }
    }
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2003,
      L"TBlockObject::GetChildByElemName - NO Child found with elementname: %s in class: %s",
      wanted.c_str(), GetClassName().c_str());
  return nullptr;
}

IBlockObject* TBlockObject::GetRoot() { return parent_ ? parent_->GetRoot() : this; }

void TBlockObject::SetBinaryFormat(std::uint8_t format) {
  if (format == binaryFormat_) return;
  binaryFormat_ = format;
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::SetBinaryFormat"));
  if (children_)
    for (IBlockObject* child : *children_) child->SetBinaryFormat(format);
}

int TBlockObject::GetIndexInParent() {
  auto* vector = parent_ ? dynamic_cast<IBOBaseVector*>(parent_) : nullptr;
  return vector ? vector->GetIndexOf(this) : -1;
}

// Asked for the parent of every object that takes an ID or a name.
IBBaseContainer* IBlockObject::GetBaseContainer() {
  return Qrbutil_ns::InterfaceCast<IBBaseContainer>(this);
}

bool IBlockObject::IsEmptyContainer() {
  IBBaseContainer* container = GetBaseContainer();
  return container && container->Size() == 0;
}

// ---- IDs ----

void TBlockObject::InvalidateID() {
  flags_ &= static_cast<std::uint8_t>(~BO_FLAG_ID_VALID);
  SetUniqueName();
}

namespace {

// Out of line: the outer locks' chain would make every caller's frame large.
template <class Change>
[[gnu::noinline]] void UnderOuterLocks(Qrbutil_ns::IQRBSyncObject* inner, const Change& change) {
  Qrbutil_ns::TOuterLocks outer(inner, true, QRB_LOCK_SITE("TBlockObject::SetID"));
  change();
}

}  // namespace

bool TBlockObject::SetID(std::uint32_t id, int mode) {
  const bool wasValid = IsIDValid();
  if (id == id_ && wasValid) {
    if ((options_ & BO_OPT_UNIQUE_NAMING) && !HasUniqueName()) SetUniqueName();
    return false;
  }
  const std::uint32_t oldID = id_;
  if (wasValid && mode != 1) BeforeIDChange(oldID, &id);
  if (IBBaseContainer* container = parent_ ? parent_->GetBaseContainer() : nullptr) {
    // Its list finds its elements by ID under its lock: a thread that changes a listed element's
    // ID without holding it (a delete announcement resetting the ID) takes the element's outer
    // locks for the change, which calls nothing. A first ID comes while the element is made.
    auto rekey = [&] {
      id_ = id;
      flags_ |= BO_FLAG_ID_VALID;
      container->ReserveID(this, oldID);
    };
    if (wasValid && !Qrbutil_ns::HeldLocks::Holds(parent_->GetLockObject()))
      UnderOuterLocks(this, rekey);
    else rekey();
  } else {
    id_ = id;
    flags_ |= BO_FLAG_ID_VALID;
  }
  if ((options_ & BO_OPT_UNIQUE_NAMING) && (parent_ || !MoveRootPaths())) SetUniqueName();
  if (mode != 1) {
    AfterIDChange(oldID, id);
    if (IQRBDataObjects* observer = GetDataObjectsObserver())
      observer->ObjectIDChanged(this, oldID, id);
  }
  return true;
}

// ---- change notification ----

bool TBlockObject::NotifyChanging(IBlockObject* changed) {
  const bool live = IsLiveBlockObject(changed);
  if (!GetNotifyParent() || !parent_) return live;
  return parent_->NotifyChanging(live ? changed : this);
}

bool TBlockObject::NotifyChanged(IBlockObject* changed) {
  const bool live = IsLiveBlockObject(changed);
  if (!GetNotifyParent() || !parent_) return live;
  return parent_->NotifyChanged(live ? changed : this);
}

// ---- streaming ----

void ForgetBlocksOpenedUnder(const TBlockFilter* filter) noexcept {
  // The outermost: every block opened inside it is left open too (a filter that streams a
  // sub-block under itself is the outer filter of several).
  TOpenBlocks& open = t_openBlocks;
  for (std::size_t at = 0; at < open.count; ++at)
    if (open.At(at).outer == filter) {
      open.Truncate(at);
      return;
    }
}

TBlockFilter* TBlockObject::GetCurrentFilter() {
  const std::size_t at = t_openBlocks.Find(this);
  return at == static_cast<std::size_t>(-1) ? nullptr : t_openBlocks.At(at).outer;
}

void TBlockObject::BeginIO(TBlockFilter*& filter, const wchar_t* blockName, std::uint32_t id,
                           std::uint32_t option, std::int32_t, bool largeBlock) {
  TBlockFilter* outer = filter;
  if (!outer) return;
  t_openBlocks.Push({this, outer});
  // Always a variable-size block; the size hint of the caller is not used.
  outer->BeginSubBlock(filter, blockName, &id, &option, false, -1, largeBlock);
}

void TBlockObject::EndIO(TBlockFilter*& filter) {
  const std::size_t at = t_openBlocks.Find(this);
  if (at == static_cast<std::size_t>(-1)) return;
  TBlockFilter* current = t_openBlocks.At(at).outer;
  current->EndSubBlock(filter, blockOption_);
  filter = current;
  const std::int32_t direction = current->GetDirection();
  if (direction != BF_DIR_WRITE && direction != BF_DIR_RELEASE_OWNED) current->StepProgress();
  // Blocks inside this one that an exception left open end with it.
  TOpenBlocks& open = t_openBlocks;
  if (at + 1 == open.count && at < TOpenBlocks::kInPlace) [[likely]]
    open.count = at;
  else if (at < open.count)
    open.Truncate(at);
}

void TBlockObject::ClearValues() {
  TInitFilter filter(BF_DIR_CLEAR_VALUES);
  filter.Read(L"", this);
}

void TBlockObject::ReleaseOwnedObjects() {
  TInitFilter filter(BF_DIR_RELEASE_OWNED);
  filter.Read(L"", this);
}

void TBlockObject::DoAfterLoading(TBlockFilter* filter) {
  DoDataUpgrade(filter);
  if (filter && filter->GetUseProgressMonitor()) [[unlikely]]
    ShowLoadedProgress();
  // A leaf, the most of a loaded tree, is passed without its lock and without a frame.
  if (children_.load(std::memory_order_acquire)) [[unlikely]]
    ChildrenAfterLoading(filter);
}

void TBlockObject::ShowLoadedProgress() {
  if (!Qrbinfo_ns::OPM_IsAvailable()) return;
  const std::wstring name = HasUniqueName() ? GetUniqueName() : GetClassName();
  Qrbinfo_ns::OPM_SetTaskTextPos(Platform::FormatW(L"Loaded object(%s/%u)", name.c_str(), id_), 1);
}

void TBlockObject::ChildrenAfterLoading(TBlockFilter* filter) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::DoAfterLoading"));
  // An assignment may have replaced the list meanwhile.
  TBoPtrQueue* children = children_.load(std::memory_order_relaxed);
  if (!children) return;
  // By index, no further than the count the walk began with: a child's after-load step may add
  // a child here, which moves the list, or remove one.
  // A loaded tree's children are out of the caches, and the most of them are leaves whose step
  // is short: each child's object is asked for two steps ahead, so that the call through its
  // table does not wait for memory.
  constexpr std::size_t kAhead = 2;
  const std::size_t count = children->size();
  for (std::size_t i = 0; i < kAhead && i < count; ++i) __builtin_prefetch((*children)[i]);
  for (std::size_t i = 0; i < count && i < children->size(); ++i) {
    if (i + kAhead < children->size()) __builtin_prefetch((*children)[i + kAhead]);
    (*children)[i]->DoAfterLoading(filter);
  }
}

}  // namespace Bo_ns
