/*
 * Implements tags, their groups and the manager that owns both. A tag points at one project object
 * and stores group IDs, never pointers to groups, so questions that need the groups themselves go
 * from the tag up its parent chain to the manager. The manager fills its group vector with
 * defaults on construction, finds tags by scanning the tag vector, and puts adding and deleting a
 * tag inside an undo edit when it has an undo manager. Each class streams its plain values first
 * and its child objects after them.
 */
#include "QRBData/ObjectTag.h"

#include <algorithm>
#include <set>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"

namespace Bo_ns {

// Explicit instantiation emits the members of the vector templates for both element interfaces in
// this unit, so code that sees only the declarations can link against them.
template class TBOVector<IObjectTag, 0, 0>;
template class TBaseObjectVector<IObjectTag>;
template class TBOVector<IObjectGroup, 0, 0>;
template class TBaseObjectVector<IObjectGroup>;

namespace {

// Streaming with this mode flag leaves the named child objects out.
constexpr std::uint32_t kNoChildrenFlag = 0x800;

// The classes start with the empty class ID; creating them through the broker names them.
IQRBClass* CreateObjectTag(IBlockObject* parent, TQRBClassInfo*&) {
  // The tag starts with ID 0; for tags the manager appends, AppendTag sets the final one.
  auto* tag = new TObjectTag(parent, 0);
  tag->SetClassInfo(&ClassID_TObjectTag);
  return tag;
}

IQRBClass* CreateObjectGroup(IBlockObject* parent, TQRBClassInfo*&) {
  auto* group = new TObjectGroup(parent, 0);
  group->SetClassInfo(&ClassID_TObjectGroup);
  return group;
}

struct TDefaultGroup {
  const wchar_t* label;
  std::int32_t color;
};

// The order matters: the manager's constructor numbers the groups as it inserts them, so Speakers
// gets ID 1 and Technician ID 5. Tags store these numbers, so reordering the entries changes which
// group a stored number means.
constexpr TDefaultGroup kDefaultGroups[] = {
    {L"Speakers", 0x0080FFFF}, {L"Headphones", 0x00FFD2FF}, {L"DJ", 0x008CC8FF},
    {L"Guests", 0x00FFE793},   {L"Technician", 0x008080FF},
};

}  // namespace

// ---- TObjectTag ----

TObjectTag::TObjectTag(IBlockObject* parent, std::uint32_t id)
    : IQRBClass(static_cast<const TQRBClassID*>(nullptr)),
      TBlockObject(parent, id, false, 0),
      object_(this, 2),
      groupIDs_(this, 2, L"OBJECT_TAG_GROUPIDS", 0),
      description_(this, 32000, L"", 0x10, nullptr) {}

TObjectTag::~TObjectTag() = default;

void TObjectTag::DoIOObject(TBlockFilter* filter) {
  // BeginIO and EndIO work on a pointer of their own; filter stays as passed in for the flag test
  // and the child objects below.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"Description", &description_);
  EndIO(values);
  // Tested after the values, so the description is still streamed with the flag set, while the
  // object reference and the group IDs are left out.
  if ((filter->GetFlags() & kNoChildrenFlag) != 0) return;
  IBlockObject* reference = &object_;
  filter->DoIONamedBO(L"&UID", &reference, object_.GetID());
  IBlockObject* groups = &groupIDs_;
  filter->DoIONamedBO(L"&Groups", &groups, 2);
}

// Refusing an ID that is already there keeps each group at most once in a tag; RemoveGroup relies
// on this when it stops at the first match.
bool TObjectTag::AddGroup(const std::uint8_t& groupID) {
  if (HasGroup(groupID)) return false;
  groupIDs_.Insert(groupIDs_.Size(), &groupID);
  return true;
}

bool TObjectTag::RemoveGroup(std::uint8_t groupID) {
  // Held over both search and delete, so that the index found still names the same entry when
  // Delete runs, as far as others take the same lock.
  Qrbutil_ns::TBAutoLock lock(groupIDs_.GetSyncObject(), false, "TObjectTag::RemoveGroup");
  for (std::uint32_t i = 0; i < groupIDs_.Size(); ++i) {
    if (groupIDs_[i] == groupID) {
      groupIDs_.Delete(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

bool TObjectTag::HasGroup(const std::uint8_t& groupID) { return groupIDs_.Contains(groupID); }

void TObjectTag::SetObject(IBlockObject* object) {
  // Null, or an object that is not a TBlockObject, leaves the earlier reference in place, so this
  // call cannot clear it.
  if (auto* block = dynamic_cast<TBlockObject*>(object)) object_.SetObject(block);
}

IBlockObject* TObjectTag::GetObject() {
  // The reference is resolved on demand, when no object is known yet. The result can still be null
  // afterwards, so callers have to test it.
  if (!object_.GetObject()) object_.Update();
  return object_.GetObject();
}

void TObjectTag::GetGroupColors(TObjectTagColors& colors) {
  // Without a manager the colors stay as the caller passed them.
  if (IObjectTagManager* manager = GetTagManager()) manager->GetTagColors(this, colors);
}

IObjectTagManager* TObjectTag::GetTagManager() {
  // A tag's parent is the manager's tag vector and that vector's parent is the manager. A tag
  // outside such a vector gets null.
  IBlockObject* vector = GetParent();
  return vector ? dynamic_cast<IObjectTagManager*>(vector->GetParent()) : nullptr;
}

// The object reference does not count: a tag that points at an object but has neither text nor
// groups is empty.
bool TObjectTag::IsEmpty() { return description_.Length() == 0 && groupIDs_.Size() == 0; }

// ---- TObjectGroup ----

TObjectGroup::TObjectGroup(IBlockObject* parent, std::uint32_t id)
    : IQRBClass(static_cast<const TQRBClassID*>(nullptr)),
      TBlockObject(parent, id, false, 0),
      label_(this, 64, L"", 0, nullptr) {}

TObjectGroup::~TObjectGroup() = default;

void TObjectGroup::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"GroupLabel", &label_);
  // The color goes through an unsigned local, because the filter takes that type by pointer, and
  // is copied back so that a value the filter puts there reaches color_.
  std::uint32_t color = static_cast<std::uint32_t>(color_);
  values->DoIOUInt32(L"Color", &color);
  color_ = static_cast<std::int32_t>(color);
  EndIO(values);
}

bool TObjectGroup::SetColor(const std::int32_t& color) {
  if (color_ == color) return false;
  color_ = color;
  return true;
}

std::wstring TObjectGroup::GetName() {
  // An empty label falls back to a name built from the ID, so a group without a label can still be
  // shown.
  return label_.Length() != 0 ? label_.GetText() : GetDefaultName();
}

std::wstring TObjectGroup::GetDefaultName() {
  return Platform::FormatW(L"(Tag %d)", static_cast<int>(GetID() + 1));
}

bool TObjectGroup::SetLabel(const std::wstring& label) {
  // The result compares what label_ holds before and after, not the argument, so it stays right
  // even if label_ stores the text in altered form.
  const std::wstring before = label_.GetText();
  label_.SetText(label);
  return label_.GetText() != before;
}

// ---- TObjectTagManager ----

TObjectTagManager::TObjectTagManager(IBlockObject* parent, std::uint32_t id,
                                     IUndoManager* undoManager)
    : TBlockObject(parent, id, false, 0),
      undo_(undoManager),
      groups_(&ClassID_TObjectGroup, this, 2, L"OBJECT_TAG_GROUPS", 0),
      tags_(&ClassID_TObjectTag, this, 3, L"OBJECT_TAGS", 0) {
  for (const TDefaultGroup& entry : kDefaultGroups) {
    auto* group = dynamic_cast<TObjectGroup*>(groups_.InsertNew(-1));
    if (!group) continue;
    // The size is read after the insertion, so the first group gets ID 1 and 0 is not given out.
    group->SetID(groups_.Size(), 0);
    group->SetLabel(entry.label);
    group->SetColor(entry.color);
  }
}

TObjectTagManager::~TObjectTagManager() {
  // Both vectors are emptied while the manager and all its members still exist.
  tags_.Clear();
  groups_.Clear();
}

void TObjectTagManager::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  EndIO(values);
  if ((filter->GetFlags() & kNoChildrenFlag) != 0) return;
  IBlockObject* groups = &groups_;
  // The IDs 2 for groups and 3 for tags are those the constructor gave the vectors; both places
  // have to change together.
  filter->DoIONamedBO(L"&Groups", &groups, 2);
  IBlockObject* tags = &tags_;
  filter->DoIONamedBO(L"&Tags", &tags, 3);
}

// Appends to list without clearing it, so the returned count includes items that were there before
// the call.
std::uint32_t TObjectTagManager::GetTagsOfGroup(const std::uint32_t& groupID, TObjectsList& list) {
  // Tags store group IDs in 8 bits, so the wanted ID is narrowed before comparing: 258 is looked
  // up as 2.
  const auto id8 = static_cast<std::uint8_t>(groupID);
  for (std::uint32_t i = 0; i < tags_.Size(); ++i) {
    auto* tag = dynamic_cast<TObjectTag*>(tags_.GetByIndex(i));
    // The cast fixes the interface the item records, so readers get the tag back through
    // GetBlockObject. The item only refers to the tag and does not own it.
    if (tag && tag->HasGroup(id8))
      list.Add(TListObject(static_cast<IBlockObject*>(tag), 0, L"", 0));
  }
  return list.Count();
}

void TObjectTagManager::GetTagColors(IObjectTag* tag, TObjectTagColors& colors) {
  if (!tag) return;
  // Walking the groups, not the tag's IDs, gives the colors in group order: a tag holding 5 and
  // then 1 yields the color of group 1 first. An ID without a group adds nothing.
  for (std::uint32_t i = 0; i < groups_.Size(); ++i) {
    auto* group = dynamic_cast<TObjectGroup*>(groups_.GetByIndex(i));
    if (!group) continue;
    const auto id8 = static_cast<std::uint8_t>(group->GetID());
    if (tag->HasGroup(id8)) colors.push_back(static_cast<std::uint32_t>(group->GetColor()));
  }
}

// Records no undo step itself; a caller that wants one saves tags_ before calling, as AddTag does.
IObjectTag* TObjectTagManager::AppendTag() {
  auto* tag = dynamic_cast<IObjectTag*>(tags_.InsertNew(-1));
  if (!tag) return nullptr;
  const std::uint32_t lower = 1;
  const std::uint32_t id = tags_.GetHighestUniqueID(lower, highestTagID_);
  tag->AsBO()->SetID(id, 0);
  return tag;
}

IObjectTag* TObjectTagManager::AddTag(IBlockObject* object) {
  if (undo_) {
    undo_->BeginEdit();
    // The whole vector is saved, before the change, because the new tag does not exist yet.
    undo_->SaveObject(&tags_, L"Add", L"", L"");
  }
  // Even when no tag is made the code runs on to EndEdit, so each BeginEdit keeps its counterpart.
  // An object that already has a tag gets a second one; FindTag then answers the first in the
  // vector.
  IObjectTag* tag = AppendTag();
  if (tag) tag->SetObject(object);
  if (undo_) undo_->EndEdit(L"Add");
  return tag;
}

IObjectTag* TObjectTagManager::FindTag(IBlockObject* object) {
  // Without this test a null argument would match the first tag whose reference does not resolve.
  if (!object) return nullptr;
  for (std::uint32_t i = 0; i < tags_.Size(); ++i) {
    auto* tag = dynamic_cast<IObjectTag*>(tags_.GetByIndex(i));
    if (tag && tag->GetObject() == object) return tag;
  }
  return nullptr;
}

bool TObjectTagManager::DeleteTag(IBlockObject* object) {
  // The lookup comes before BeginEdit, so an object without a tag opens no undo step. Only the
  // first matching tag is deleted.
  IObjectTag* tag = FindTag(object);
  if (!tag) return false;
  if (undo_) {
    undo_->BeginEdit();
    undo_->SaveObject(&tags_, L"Delete", L"", L"");
  }
  tags_.DeleteObject(tag->AsBO());
  if (undo_) undo_->EndEdit(L"Delete");
  return true;
}

std::uint32_t TObjectTagManager::DuplicateTags(TUID& sourceRoot, TUID& targetRoot) {
  // The IDs are collected first because AppendTag grows tags_ below; scanning and appending in one
  // loop could meet the new copies as sources.
  std::set<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < tags_.Size(); ++i) {
    auto* tag = dynamic_cast<TObjectTag*>(tags_.GetByIndex(i));
    if (tag && sourceRoot.IsPrefixOf(&tag->ObjectRef().Path())) ids.insert(tag->GetID());
  }
  auto* root = dynamic_cast<TBlockObject*>(tags_.GetRoot());
  for (std::uint32_t id : ids) {
    auto* source = dynamic_cast<TObjectTag*>(tags_.GetByID(id));
    if (!source || !root) continue;
    // Rewrites the head of a copied path. With source root 1,4 and target root 1,9, a tag on 1,4,7
    // gives 1,9,7.
    TUID path(source->ObjectRef().Path());
    if (path.Count() >= targetRoot.Count())
      for (std::uint32_t i = 0; i < targetRoot.Count(); ++i) path.SetAt(i, targetRoot.At(i));
    // The object has to exist under the target root already; otherwise the tag gets no copy.
    IBlockObject* found = root->GetByUID(&path);
    if (!found) continue;
    auto* copy = dynamic_cast<TObjectTag*>(AppendTag());
    if (!copy) continue;
    copy->SetObject(found);
    // Object and group IDs are carried over; the description stays as constructed.
    copy->GroupIDs().CopyFrom(&source->GroupIDs());
  }
  // Counts the matching source tags, including those for which no copy was made.
  return static_cast<std::uint32_t>(ids.size());
}

void RegisterObjectTagClasses(TQRBClassBroker& broker) {
  // These are the class IDs the manager hands to its two vectors, so registration and vectors have
  // to agree on them.
  if (!broker.IsRegistered(&ClassID_TObjectTag))
    broker.Register(&ClassID_TObjectTag, &CreateObjectTag, "Bo_ns::TObjectTag");
  if (!broker.IsRegistered(&ClassID_TObjectGroup))
    broker.Register(&ClassID_TObjectGroup, &CreateObjectGroup, "Bo_ns::TObjectGroup");
}

}  // namespace Bo_ns
