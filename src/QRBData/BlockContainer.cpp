#include "QRBData/BlockContainer.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

using Qrbutil_ns::TBAutoLock;

std::wstring SourceTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return Platform::FromUtf8(status == 0 && name ? name.get() : type.name());
}

// ---- TBBaseContainer ----

TBBaseContainer::TBBaseContainer(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                                 std::uint16_t options)
    : IQRBClass(SharedClassInfoOf(&ClassID_TBBaseContainer)),
      TBlockObject(parent, id, false, options),
      ElemName(elemName) {}

namespace {

// The type parameters of a container's class info: 0 its ID, 1 its options, 2 its element name.
std::uint32_t ContainerID(const TQRBClassInfo* info) {
  return info && info->GetParamCount() > 0 ? info->GetParam(0).ToUInt32() : 0;
}

std::uint16_t ContainerOptions(const TQRBClassInfo* info) {
  return info && info->GetParamCount() > 1 ? info->GetParam(1).ToUInt16() : 0;
}

}  // namespace

TBBaseContainer::TBBaseContainer(IBlockObject* parent, TQRBClassInfo* info)
    : IQRBClass(info),
      TBlockObject(parent, ContainerID(info), false, ContainerOptions(info)),
      ElemName(QRB_ELEMNAME_BVVECTOR) {
  // The name is kept by pointer: it lives in the class info this container keeps.
  const TQRBClassInfo* own = GetClassInfo();
  if (own->GetParamCount() > 2 && own->GetParam(2).GetType() == VT_LPWSTR)
    ElemName = own->GetParam(2).GetTextChars();
}

std::wstring TBBaseContainer::GetClassName() {
  return Platform::FormatW(L"%s<%s>", TBlockObject::GetClassName().c_str(),
                           ElemName ? ElemName : L"");
}

// ---- TBOBaseVector ----

TBOBaseVector::TBOBaseVector(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                             std::uint16_t options)
    : TBBaseContainer(parent, id, elemName, options) {
  if (parent) {
    SetBinaryFormat(parent->GetBinaryFormat());
    SetID(id, 0);
  }
}

TBOBaseVector::~TBOBaseVector() { TBOBaseVector::ClearWithoutNotify(); }

std::uint32_t TBOBaseVector::Size() {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::Size"));
  return static_cast<std::uint32_t>(Elements.size());
}

void TBOBaseVector::PrefetchElements(std::size_t bytes) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::PrefetchElements"));
  for (IBlockObject* element : Elements)
    PrefetchObjectLines(reinterpret_cast<const char*>(element) - 64, bytes + 64);
}

IBlockObject* TBOBaseVector::GetByIndex(std::uint32_t index) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::GetByIndex"));
  if (index >= Elements.size()) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2001,
                                             L"Index out of range while accessing %s (Class: %s)",
                                             GetUniquePath().c_str(), GetClassName().c_str());
    return nullptr;
  }
  return Elements[index];
}

TBOIterator TBOBaseVector::GetIteratorByID(std::uint32_t id) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::GetIteratorByID"));
  return std::find_if(Elements.begin(), Elements.end(),
                      [id](IBlockObject* e) { return e && e->GetID() == id; });
}

IBlockObject* TBOBaseVector::GetByID(std::uint32_t id) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::GetByID"));
  // An index that holds every element under its present ID answers alone: the IDs are then
  // distinct, so its element is the one the walk would find. A renumbering leaves it behind.
  if (!renumbering_ && CompleteIDIndex()) {
    IBlockObject* indexed = IDMap.Find(id);
    if (!indexed || indexed->GetID() == id) return indexed;
  }
  auto it = GetIteratorByID(id);
  return it == Elements.end() ? nullptr : *it;
}

int TBOBaseVector::GetIndexOf(IBlockObject* element) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::GetIndexOf"));
  auto it = std::find(Elements.begin(), Elements.end(), element);
  return it == Elements.end() ? -1 : static_cast<int>(it - Elements.begin());
}

int TBOBaseVector::GetIndexByID(std::uint32_t id) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::GetIndexByID"));
  auto it = GetIteratorByID(id);
  return it == Elements.end() ? -1 : static_cast<int>(it - Elements.begin());
}

std::uint32_t TBOBaseVector::Count(std::uint32_t id, bool onlyValid) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::Count"));
  std::uint32_t n = 0;
  for (IBlockObject* e : Elements)
    if (e && e->GetID() == id && (!onlyValid || e->IsIDValid())) ++n;
  return n;
}

IBlockObject* TBOBaseVector::IDMapEntry(std::uint32_t id) const { return IDMap.Find(id); }

inline bool TBOBaseVector::Indexable(IBlockObject* element) {
  return element->GetID() != 0 && !element->IsDetached() &&
         element->GetParent() == static_cast<IBlockObject*>(this);
}

void TBOBaseVector::RebuildIDIndex() {
  IDMap.clear();
  for (IBlockObject* element : Elements)
    if (element && Indexable(element)) IDMap.Set(element->GetID(), element);
}

// While the vector is numbered anew its elements' ID changes leave the index alone; it is built
// once when the numbering ends, however it ends.
class TBOBaseVector::TRenumbering {
 public:
  explicit TRenumbering(TBOBaseVector& vector) : vector_(vector) { vector_.renumbering_ = true; }
  ~TRenumbering() {
    vector_.renumbering_ = false;
    vector_.RebuildIDIndex();
  }
  TRenumbering(const TRenumbering&) = delete;
  TRenumbering& operator=(const TRenumbering&) = delete;

 private:
  TBOBaseVector& vector_;
};

void TBOBaseVector::RekeyElement(IBlockObject* element, std::uint32_t oldID) {
  if (!element || renumbering_) return;
  // Only the element's own entry goes: another element may hold oldID by now.
  const bool held = oldID != 0 && IDMap.EraseIf(oldID, element);
  if (!Indexable(element)) return;
  // An element without an entry gets one only while it stands in the vector: one built with
  // this vector as parent and not inserted, a copy of an element or one taken out get none. A
  // read's element stands last.
  if (!held && (Elements.empty() || Elements.back() != element) &&
      std::find(Elements.rbegin(), Elements.rend(), element) == Elements.rend())
    return;
  IDMap.Set(element->GetID(), element);
}

inline IBlockObject* TBOBaseVector::InsertElemLocked(std::uint32_t index, IBlockObject* element,
                                                     bool setParent) {
  if (setParent && element) element->SetParent(this);
  if (element && Indexable(element)) IDMap.Set(element->GetID(), element);
  // An index at or past the end appends; a load appends every element (-1), without the size.
  if (index == static_cast<std::uint32_t>(-1) || index >= Elements.size())
    Elements.push_back(element);
  else Elements.insert(Elements.begin() + index, element);
  NoteElementCount();
  return element;
}

IBlockObject* TBOBaseVector::InsertElem(std::uint32_t index, IBlockObject* element,
                                        bool setParent) {
  if (IsLockHeldByScope(this)) [[likely]]
    return InsertElemLocked(index, element, setParent);
  return InsertElemLocking(index, element, setParent);
}

IBlockObject* TBOBaseVector::InsertElemLocking(std::uint32_t index, IBlockObject* element,
                                               bool setParent) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::InsertElem"));
  return InsertElemLocked(index, element, setParent);
}

namespace {

// One above the highest ID in use while that stays below the format's bound, else the lowest
// free ID from 1; 0 when none is left.
std::uint32_t NextFreeID(const std::set<std::uint32_t>& taken, std::uint32_t upper) {
  std::uint32_t id = taken.empty() ? 1 : *taken.rbegin() + 1;
  if (id != 0 && id < upper) return std::max<std::uint32_t>(id, 1);
  id = 1;
  for (std::uint32_t used : taken) {
    if (used == 0) continue;
    if (id < used) break;
    id = used + 1;
  }
  return id != 0 && id < upper ? id : 0;
}

std::uint32_t FormatIDBound(IBlockObject* element) {
  const std::uint8_t format = element->GetBinaryFormat();
  return BO_MAX_ID_BY_FORMAT[format < 3 ? format : 2];
}

}  // namespace

bool TBOBaseVector::GiveFreeID(IBlockObject* element) {
  const std::uint32_t own = element->GetID();
  bool clash = false;
  std::uint32_t highest = 0;
  for (IBlockObject* other : Elements) {
    if (!other || other == element) continue;
    clash = clash || other->GetID() == own;
    highest = std::max(highest, other->GetID());
  }
  // A valid ID that no other element has stays; ID 0 is none, and the next free ID counts
  // from 1.
  if (own != 0 && element->IsIDValid() && !clash) return true;
  const std::uint32_t upper = FormatIDBound(element);
  std::uint32_t id = highest + 1;
  if (id == 0 || id >= upper) {
    std::set<std::uint32_t> taken;
    for (IBlockObject* other : Elements)
      if (other && other != element) taken.insert(other->GetID());
    id = NextFreeID(taken, upper);
  }
  if (id == 0) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002,
                                             L"No free ID left for an element of %s (Class: %s)",
                                             GetUniquePath().c_str(), GetClassName().c_str());
    return false;
  }
  // The element is new: no change hooks, no undo (its list's step holds the list before it).
  element->SetID(id, 1);
  return true;
}

IBlockObject* TBOBaseVector::InsertNew(int index) {
  // A class that creates nothing leaves the list as it was, never with an empty entry.
  IBlockObject* element = CreateElem();
  if (!element) return nullptr;
  InsertElem(static_cast<std::uint32_t>(index), element, false);
  element->InitAfterInsert();
  return element;
}

IBlockObject* TBOBaseVector::InsertNewNumbered(int index) {
  IBlockObject* element = InsertNew(index);
  if (!element) return nullptr;
  // The element's own insertion hook may number it (an item-ID provider that numbers its
  // elements); one that is left without an ID of its own gets the next free one.
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::InsertNewNumbered"));
  THeldLockScope held(this);
  GiveFreeID(element);
  return element;
}

void TBOBaseVector::Resize(std::uint32_t n) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Resize"));
  while (Elements.size() < n) {
    // An element class that creates nothing would never reach the size.
    if (!InsertNew(-1)) break;
  }
  while (Elements.size() > n) Delete(Elements.end() - 1);
}

TBOIterator TBOBaseVector::Remove(TBOIterator position) {
  TBAutoLock lock(IsLockHeldByScope(this) ? nullptr : this, true,
                  QRB_LOCK_SITE("TBOBaseVector::Remove"));
  IBlockObject* element = *position;
  if (element && !element->IsDetached()) IDMap.EraseIf(element->GetID(), element);
  const TBOIterator next = Elements.erase(position);
  NoteElementCount();
  return next;
}

TBOIterator TBOBaseVector::Remove(IBlockObject* element) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Remove"));
  auto it = std::find(Elements.begin(), Elements.end(), element);
  if (it == Elements.end()) return it;
  return Remove(it);
}

TBOIterator TBOBaseVector::RemoveAt(int index) { return Remove(Elements.begin() + index); }

// The element's own hooks run before it goes and may change the sequence; the entry is looked
// for again where it stood, and searched for only when it moved.
TBOIterator TBOBaseVector::FindAfterAnnounce(std::size_t index, IBlockObject* element) {
  if (index < Elements.size() && Elements[index] == element)
    return Elements.begin() + static_cast<std::ptrdiff_t>(index);
  return std::find(Elements.begin(), Elements.end(), element);
}

// A delete announces itself to the element, whose hooks may reach this vector's outer objects:
// the locks of the ordered ones among them (device, unit list, unit) come first. The
// announcement runs outside this vector's own lock and those of the plain lists and objects
// above it: the hooks give back what the element held in the device's other lists and clear the
// references to it, while getters under those objects' locks look elements up here and above.
// The element is taken out and destroyed under the lock after it.
constexpr auto kAnnounceChain = Qrbutil_ns::TOuterLocks::TChain::OrderedOnly;

void TBOBaseVector::Delete(int index) {
  Qrbutil_ns::TOuterLocks outer(this, true, QRB_LOCK_SITE("TBOBaseVector::Delete"), kAnnounceChain);
  IBlockObject* element = nullptr;
  {
    TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Delete"));
    if (index == -1) index = static_cast<int>(Elements.size()) - 1;
    element = Elements[static_cast<std::size_t>(index)];
  }
  DeleteAnnounced(static_cast<std::size_t>(index), element);
}

void TBOBaseVector::DeleteAnnounced(std::size_t index, IBlockObject* element) {
  AnnounceDelete(element);
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Delete"));
  THeldLockScope held(this);
  auto it = FindAfterAnnounce(index, element);
  if (it != Elements.end()) Remove(it);
  DestroyElement(element, index);
}

void TBOBaseVector::DestroyElement(IBlockObject* element, std::size_t index) {
  // An index past 32 bits gives no hint: the child is then looked for from the back.
  removalHint_ = index < kNoRemovalHint ? static_cast<std::uint32_t>(index) : kNoRemovalHint;
  delete element;
  removalHint_ = kNoRemovalHint;
}

TBOIterator TBOBaseVector::Delete(TBOIterator position) {
  Qrbutil_ns::TOuterLocks outer(this, true, QRB_LOCK_SITE("TBOBaseVector::Delete"), kAnnounceChain);
  std::size_t index = 0;
  IBlockObject* element = nullptr;
  {
    TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Delete"));
    index = static_cast<std::size_t>(position - Elements.begin());
    element = *position;
  }
  AnnounceDelete(element);
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Delete"));
  THeldLockScope held(this);
  if (element && !element->IsDetached()) IDMap.EraseIf(element->GetID(), element);
  DestroyElement(element, index);
  auto it = FindAfterAnnounce(index, element);
  if (it == Elements.end()) return Elements.end();
  const TBOIterator next = Elements.erase(it);
  NoteElementCount();
  return next;
}

// Whoever enters (an undo taking an object out, another object's hooks), the element hears of
// its deletion under the ordered ones of the vector's outer locks only, as in Delete; it goes
// under the vector's lock.
void TBOBaseVector::DeleteObject(IBlockObject* element) {
  Qrbutil_ns::TOuterLocks outer(this, true, QRB_LOCK_SITE("TBOBaseVector::DeleteObject"),
                                kAnnounceChain);
  AnnounceDelete(element);
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::DeleteObject"));
  Remove(element);
  delete element;
}

void TBOBaseVector::DeleteSubBO(std::uint32_t id) {
  Qrbutil_ns::TOuterLocks outer(this, true, QRB_LOCK_SITE("TBOBaseVector::DeleteSubBO"),
                                kAnnounceChain);
  IBlockObject* element = nullptr;
  std::size_t index = 0;
  {
    TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::DeleteSubBO"));
    // With every element in the index the IDs are unique and the index names the element; its
    // place is then found by address, without asking each element for its ID, from where it
    // stands when the IDs ascend from the first element's.
    TBOIterator it = Elements.end();
    IBlockObject* indexed = id != 0 && IDMap.size() == Elements.size() ? IDMap.Find(id) : nullptr;
    if (indexed) {
      const std::uint32_t first = Elements.front() ? Elements.front()->GetID() : 0;
      it = FindNearest(Elements, indexed, id >= first ? id - first : 0);
    }
    if (it == Elements.end() || !*it || (*it)->GetID() != id) it = GetIteratorByID(id);
    if (it == Elements.end()) return;
    element = *it;
    index = static_cast<std::size_t>(it - Elements.begin());
  }
  AnnounceDelete(element);
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::DeleteSubBO"));
  THeldLockScope held(this);
  if (!element->IsDetached()) IDMap.EraseIf(element->GetID(), element);
  auto it = FindAfterAnnounce(index, element);
  if (it != Elements.end()) Elements.erase(it);
  NoteElementCount();
  DestroyElement(element, index);
}

void TBOBaseVector::RemoveChild(IBlockObject* child) {
  TBAutoLock lock(IsLockHeldByScope(this) ? nullptr : this, true,
                  QRB_LOCK_SITE("TBOBaseVector::RemoveChild"));
  if (child) IDMap.EraseIf(child->GetID(), child);
  const std::size_t hint =
      removalHint_ == kNoRemovalHint ? static_cast<std::size_t>(-1) : std::size_t{removalHint_};
  removalHint_ = kNoRemovalHint;
  RemoveChildNear(child, hint);
}

// The last element goes first, each announced outside the vector's lock as in Delete.
void TBOBaseVector::Clear() {
  Qrbutil_ns::TOuterLocks outer(this, true, QRB_LOCK_SITE("TBOBaseVector::Clear"), kAnnounceChain);
  IBlockObject* self = this;
  for (;;) {
    std::size_t i = 0;
    IBlockObject* element = nullptr;
    {
      TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Clear"));
      THeldLockScope held(this);
      if (Elements.empty()) {
        IDMap.clear();
        return;
      }
      i = Elements.size() - 1;
      element = Elements[i];
      if (!element || element->GetParent() != self) {
        RemoveAt(static_cast<int>(i));
        continue;
      }
    }
    DeleteAnnounced(i, element);
  }
}

void TBOBaseVector::ClearWithoutNotify() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::ClearWithoutNotify"));
  THeldLockScope held(this);
  IBlockObject* self = this;
  for (int i = static_cast<int>(Elements.size()) - 1; i >= 0; --i) {
    if (static_cast<std::size_t>(i) >= Elements.size()) continue;
    IBlockObject* element = Elements[static_cast<std::size_t>(i)];
    // Before the framework starts (or after it ended) no registry can vouch for an element;
    // the vector's own elements are then taken as they are, or they would leak.
    const bool live = element && (!IsQRBDataInitialized() ||
                                  IBlockObject::IsBlockObject(
                                      element, QRB_LOCK_SITE("TBOBaseVector::ClearWithoutNotify")));
    if (live) {
      RemoveAt(i);
      // The destructor tells the observer; telling it here as well would report it twice.
      if (element->GetParent() == self) delete element;
    } else {
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2003, L"%S Element is no valid BlockObject",
                                               "TBOBaseVector::ClearWithoutNotify");
    }
  }
  IDMap.clear();
}

bool TBOBaseVector::Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Move"));
  if (from == to) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (from > to) {
      IBlockObject* element = Elements.at(from + i);
      RemoveAt(static_cast<int>(from + i));
      InsertElem(to + i, element, false);
    } else {
      IBlockObject* element = Elements.at(from);
      RemoveAt(static_cast<int>(from));
      InsertElem(to, element, false);
    }
  }
  return true;
}

void TBOBaseVector::Sort(int kind) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Sort"));
  if (kind != 1) return;
  std::sort(Elements.begin(), Elements.end(), [](IBlockObject* a, IBlockObject* b) {
    return (a ? a->GetID() : 0u) < (b ? b->GetID() : 0u);
  });
}

void TBOBaseVector::RecalcIDs(std::uint32_t start) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::RecalcIDs"));
  for (IBlockObject* e : Elements)
    if (e) e->InvalidateID();
  // Setting an ID may call back into this vector (ReserveID); work on a snapshot. Moving entries
  // one by one while the IDs shift would leave some elements out; meanwhile the index is empty,
  // so that a look-up from an element's hooks searches.
  TBoPtrQueue snapshot = Elements;
  IDMap.clear();
  TRenumbering renumbering(*this);
  for (std::size_t k = 0; k < snapshot.size(); ++k)
    if (snapshot[k]) snapshot[k]->SetID(start + static_cast<std::uint32_t>(k), 0);
}

std::uint32_t TBOBaseVector::GetHighestUniqueID(const std::uint32_t& lower,
                                                const std::uint32_t& upper) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::GetHighestUniqueID"));
  std::uint32_t h = lower - 1;
  for (IBlockObject* e : Elements)
    if (e && e->IsIDValid()) h = std::max(h, e->GetID());
  if (upper > h) return h + 1;
  return GetLowestUniqueID(lower);
}

std::uint32_t TBOBaseVector::GetLowestUniqueID(const std::uint32_t& lower) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::GetLowestUniqueID"));
  std::set<std::uint32_t> ids;
  for (IBlockObject* e : Elements)
    if (e && e->IsIDValid() && e->GetID() >= lower) ids.insert(e->GetID());
  std::uint32_t i = lower;
  for (std::uint32_t id : ids) {
    if (i < id) break;
    i = id + 1;
  }
  return i;
}

int TBOBaseVector::GetFreeIDCount(std::uint32_t lower, std::uint32_t upper) {
  return static_cast<int>(upper - lower - Size());
}

int IIDSpace::GetFreeIDCount(const TObjectIDSchema& schema) {
  return GetFreeIDCount(schema.lowestID, schema.highestID);
}

void TBOBaseVector::AddListItem(TObjectsList* list, IBlockObject* element) {
  const std::wstring name = element ? element->GetUniqueName() : std::wstring();
  list->Add(TListObject(element, element ? static_cast<std::int32_t>(element->GetID()) : 0,
                        name.c_str(), 0));
}

void TBOBaseVector::FillObjectsList(TObjectsList* list) {
  if (!list) return;
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::FillObjectsList"));
  list->PrepareFill(list->Count() + Size());
  for (IBlockObject* element : Elements) AddListItem(list, element);
}

void TBOBaseVector::FillObjectsListIf(TObjectsList* list, TBOAcceptFunction accept,
                                      void* userData) {
  if (!list) return;
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::FillObjectsListIf"));
  std::vector<std::uint32_t> accepted;
  for (std::size_t i = 0; i < Elements.size(); ++i)
    if (!accept || accept(Elements[i], static_cast<int>(i), userData))
      accepted.push_back(static_cast<std::uint32_t>(i));
  list->PrepareFill(list->Count() + static_cast<std::uint32_t>(accepted.size()));
  for (std::uint32_t index : accepted) AddListItem(list, GetByIndex(index));
}

bool TBOBaseVector::AddToObjectsList(TObjectsList* list, std::uint32_t index) {
  if (!list) return false;
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::AddToObjectsList"));
  if (index >= Size()) return false;
  AddListItem(list, Elements[index]);
  return true;
}

void TBOBaseVector::Append(const IBOBaseVector* other) {
  if (!other || other == static_cast<const IBOBaseVector*>(this)) return;
  auto* source = const_cast<IBOBaseVector*>(other);
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOBaseVector::Append"));
  for (std::uint32_t i = 0; i < source->Size(); ++i) {
    IBlockObject* element = InsertNew(-1);
    if (element) element->CopyFrom(source->GetByIndex(i), nullptr);
  }
}

std::uint32_t TBOBaseVector::AssignMissingIDs() {
  TBAutoLock lock(IsLockHeldByScope(this) ? nullptr : this, true,
                  QRB_LOCK_SITE("TBOBaseVector::AssignMissingIDs"));
  // The first element of an ID keeps it, also ID 0: mixer 0 and the like are numbered by it.
  std::set<std::uint32_t> taken;
  std::vector<IBlockObject*> unnumbered;
  for (IBlockObject* element : Elements) {
    if (!element) continue;
    if (!taken.insert(element->GetID()).second) unnumbered.push_back(element);
  }
  if (unnumbered.empty()) return 0;
  std::uint32_t count = 0;
  TRenumbering renumbering(*this);
  for (IBlockObject* element : unnumbered) {
    const std::uint32_t id = NextFreeID(taken, FormatIDBound(element));
    if (id == 0) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x2002, L"No free ID left for an element of %s (Class: %s)", GetUniquePath().c_str(),
          GetClassName().c_str());
      break;
    }
    taken.insert(id);
    // A read builds the object: no change hooks, no undo; the index is rebuilt at the end.
    element->SetID(id, 1);
    ++count;
  }
  return count;
}

IBlockObject* TBOBaseVector::FindIf(IBlockObjectPredicate& predicate) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOBaseVector::FindIf"));
  for (IBlockObject* e : Elements)
    if (predicate(e)) return e;
  return nullptr;
}

template class TBOSortedBaseVector<0>;

}  // namespace Bo_ns
