/*
 * Declares three interfaces for users of tags and the block objects that implement them. Tags and
 * groups are linked by number only: a tag keeps 8-bit group IDs, and the manager, holding both
 * vectors, turns them into colors or lists of tags. Tags reach the manager through their parents,
 * so they have to sit in its vector for that. Changes made through AddTag and DeleteTag can be
 * undone; edits made directly on a tag, a group or the exposed vectors bypass the manager's undo
 * steps.
 */
#pragma once
// Documentation tags of project objects and the user's groups they sort objects into; one
// manager per project holds both and records its changes as undo steps. Classes: TObjectTag,
// TObjectGroup, TObjectTagManager and their interfaces.
#include <cstdint>
#include <deque>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UIDAuto.h"
#include "QRBData/VarString2.h"

namespace Bo_ns {

class IBOBaseVector;
class IBVBaseVector;
class IUndoManager;
class TObjectsList;
class TQRBClassBroker;
class TUID;
// Declared ahead because the tag and manager interfaces refer to each other.
class IObjectTagManager;

using TObjectTagColors = std::deque<std::uint32_t>;

// The interface does not derive from IBlockObject, so users go through AsBO when they need the tag
// as a block object, for instance to set its ID.
class IObjectTag {
 public:
  virtual bool AddGroup(const std::uint8_t& groupID) = 0;
  // The add and remove calls answer whether the tag changed: false means the group was already
  // there or was not found.
  virtual bool RemoveGroup(std::uint8_t groupID) = 0;
  virtual bool HasGroup(const std::uint8_t& groupID) = 0;
  virtual void SetObject(IBlockObject* object) = 0;
  // Can be null when the reference does not resolve.
  virtual IBlockObject* GetObject() = 0;
  virtual void GetGroupColors(TObjectTagColors& colors) = 0;
  virtual IObjectTagManager* GetTagManager() = 0;
  virtual TBVarString2* GetDescription() = 0;
  virtual bool IsEmpty() = 0;
  virtual IBlockObject* AsBO() = 0;
  virtual IBVBaseVector* GetGroupIDs() = 0;
  virtual const IBVBaseVector* GetGroupIDs() const = 0;
  virtual IUIDAuto* GetUIDAuto() = 0;

 protected:
  // Protected and not virtual, so deleting through the interface does not compile; the lifetime is
  // left to whoever holds the object as its class.
  ~IObjectTag() = default;
};

class IObjectGroup {
 public:
  virtual IQRBEditObject* AsEO() = 0;
  virtual IBlockObject* AsBO() = 0;
  virtual bool SetColor(const std::int32_t& color) = 0;
  virtual std::int32_t GetColor() = 0;

 protected:
  ~IObjectGroup() = default;
};

class IObjectTagManager {
 public:
  // The ID is 32 bits wide here but is compared in 8 bits, the width tags store.
  virtual std::uint32_t GetTagsOfGroup(const std::uint32_t& groupID, TObjectsList& list) = 0;
  // Adds to colors without clearing it; a null tag adds nothing.
  virtual void GetTagColors(IObjectTag* tag, TObjectTagColors& colors) = 0;
  virtual IObjectTag* AddTag(IBlockObject* object) = 0;
  virtual IObjectTag* FindTag(IBlockObject* object) = 0;
  virtual bool DeleteTag(IBlockObject* object) = 0;
  virtual IBOBaseVector* GetTags() = 0;
  virtual IBOBaseVector* GetGroups() = 0;
  virtual IBlockObject* AsBO() = 0;
  virtual std::uint32_t DuplicateTags(TUID& sourceRoot, TUID& targetRoot) = 0;

 protected:
  ~IObjectTagManager() = default;
};

// Combines the class part, which carries the class ID, the place in the block object tree and the
// interface users see. The accessors hand out pointers to members, valid only as long as the tag
// lives.
class TObjectTag : public IQRBClass, public TBlockObject, public IObjectTag {
 public:
  TObjectTag(IBlockObject* parent, std::uint32_t id);
  ~TObjectTag() override;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TObjectTag"; }
  void DoIOObject(TBlockFilter* filter) override;

  bool AddGroup(const std::uint8_t& groupID) override;
  bool RemoveGroup(std::uint8_t groupID) override;
  bool HasGroup(const std::uint8_t& groupID) override;
  void SetObject(IBlockObject* object) override;
  IBlockObject* GetObject() override;
  void GetGroupColors(TObjectTagColors& colors) override;
  IObjectTagManager* GetTagManager() override;
  TBVarString2* GetDescription() override { return &description_; }
  bool IsEmpty() override;
  IBlockObject* AsBO() override { return this; }
  IBVBaseVector* GetGroupIDs() override { return &groupIDs_; }
  const IBVBaseVector* GetGroupIDs() const override { return &groupIDs_; }
  IUIDAuto* GetUIDAuto() override { return &object_; }

  TUIDAuto& ObjectRef() { return object_; }
  // Direct access goes past the duplicate test in AddGroup; DuplicateTags uses it to copy a whole
  // set at once.
  TBVVector<std::uint8_t>& GroupIDs() { return groupIDs_; }

 private:
  // Keeps a path besides the object, so DuplicateTags can compare and rewrite the path without
  // resolving it.
  TUIDAuto object_;
  // AddGroup keeps each ID here at most once.
  TBVVector<std::uint8_t> groupIDs_;
  TBVarString2 description_;
};

// Besides being a block object, a group is an edit object, so editors can name and label it
// through AsEO.
class TObjectGroup : public IQRBClass,
                     public TBlockObject,
                     public IObjectGroup,
                     public TQRBEditObject {
 public:
  TObjectGroup(IBlockObject* parent, std::uint32_t id);
  ~TObjectGroup() override;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TObjectGroup"; }
  void DoIOObject(TBlockFilter* filter) override;

  IQRBEditObject* AsEO() override { return this; }
  IBlockObject* AsBO() override { return this; }
  bool SetColor(const std::int32_t& color) override;
  std::int32_t GetColor() override { return color_; }

  std::wstring GetName() override;
  std::wstring GetDefaultName() override;
  bool SetLabel(const std::wstring& label) override;
  // Takes over nothing from another edit object and says so with false.
  bool AssignFrom(IQRBEditObject*) override { return false; }
  TBVarString2* GetLabel() override { return &label_; }

 private:
  TBVarString2 label_;
  // Holds until SetColor or streaming sets another; the default groups get theirs in the manager's
  // constructor.
  std::int32_t color_ = 0xFFFF;
};

using TObjectTags = TBaseObjectVector<IObjectTag>;
using TObjectGroups = TBaseObjectVector<IObjectGroup>;

class TObjectTagManager : public TBlockObject, public IObjectTagManager {
 public:
  TObjectTagManager(IBlockObject* parent, std::uint32_t id, IUndoManager* undoManager);
  ~TObjectTagManager() override;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TObjectTagManager"; }
  void DoIOObject(TBlockFilter* filter) override;

  std::uint32_t GetTagsOfGroup(const std::uint32_t& groupID, TObjectsList& list) override;
  void GetTagColors(IObjectTag* tag, TObjectTagColors& colors) override;
  IObjectTag* AddTag(IBlockObject* object) override;
  IObjectTag* FindTag(IBlockObject* object) override;
  bool DeleteTag(IBlockObject* object) override;
  IBOBaseVector* GetTags() override { return &tags_; }
  IBOBaseVector* GetGroups() override { return &groups_; }
  IBlockObject* AsBO() override { return this; }
  std::uint32_t DuplicateTags(TUID& sourceRoot, TUID& targetRoot) override;

  // The same vectors as GetTags and GetGroups, but with their concrete types.
  TObjectTags& Tags() { return tags_; }
  TObjectGroups& Groups() { return groups_; }

 private:
  // Appends a tag with the next free ID; null when the vector makes none.
  IObjectTag* AppendTag();

  // May be null, in which case changes are made without undo steps. The manager does not delete
  // it.
  IUndoManager* undo_;
  // Passed to the ID search each time AppendTag numbers a tag.
  std::uint32_t highestTagID_ = 0xFFFF;
  // Members are built in this order and destroyed in reverse, so the groups exist before the tags
  // and outlast them.
  TObjectGroups groups_;
  TObjectTags tags_;
};

// Enters TObjectTag and TObjectGroup with the class broker; does nothing for a class that is there.
void RegisterObjectTagClasses(TQRBClassBroker& broker);

}  // namespace Bo_ns
