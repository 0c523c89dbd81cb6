#pragma once
// The run-time form of the hardware database's XML-defined classes: per class its numbered
// property groups, per group its property definitions, and the interface through which the
// database hands them (and its XML classes and GUI frames) to the object model and the editors.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Bo_ns {

class IQRBPropertyManager;
class TBaseQRBDataTypeDef;
class TObjectsList;

// Group option bits.
constexpr std::uint32_t XMLGRP_NO_OWN_BLOCK = 0x01;
constexpr std::uint32_t XMLGRP_ELEMENT_GROUP = 0x02;
constexpr std::uint32_t XMLGRP_NOT_STREAMED = 0x04;

// Definition flag bits, also the options of the property made from a definition.
constexpr std::uint16_t XMLPROP_RESTARTS_GROUP_PASS = 0x0001;
constexpr std::uint16_t XMLPROP_REFRESH_ALL = 0x0002;
constexpr std::uint16_t XMLPROP_OWN_EVENTS = 0x0010;

class TXMLPropDef {
 public:
  std::wstring name;       // upper-cased
  std::wstring condition;  // upper-cased; empty: always present
  std::wstring storage;    // upper-cased; empty: own storage
  std::wstring afterInit;
  std::wstring beforeChange;
  std::wstring afterChange;
  // The attributes of the definition, from which the data type reads its parameters; not owned.
  IQRBPropertyManager* settings = nullptr;
  // Null when the class broker knows no data type of the definition's name; not owned.
  TBaseQRBDataTypeDef* dataType = nullptr;
  std::uint32_t uniqueID = 0;
  // Bit width and position within the storage property; both 0 with own storage.
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
  std::uint16_t flags = 0;
  std::uint16_t index = 0;
  bool ownStorage = true;
  bool noCondition = true;
  bool hasEvents = false;
};

class TXMLPropGroup {
 public:
  TXMLPropGroup() = default;
  TXMLPropGroup(const TXMLPropGroup&) = delete;
  TXMLPropGroup& operator=(const TXMLPropGroup&) = delete;
  ~TXMLPropGroup();

  // True when neither is an element group, or both are with the same element class and element
  // name (compared without regard to case).
  bool IsSameGroupLayout(const TXMLPropGroup& other) const;
  bool IsElementGroup() const { return (options & XMLGRP_ELEMENT_GROUP) != 0; }

  std::vector<TXMLPropDef*> properties;  // owned, in the order of the class's list
  std::uint32_t options = 0;
  std::wstring name;
  std::wstring elementClass;
  std::wstring elementName;
  std::uint16_t groupID = 0;
};

using TXMLPropGroupDef = std::pair<std::uint32_t, TXMLPropGroup*>;
using TXMLPropGroupDefs = std::vector<TXMLPropGroupDef>;

class TXMLClassDef {
 public:
  TXMLClassDef() = default;
  // The definition owns its groups: it moves, but is never copied, so no group is freed twice.
  TXMLClassDef(const TXMLClassDef&) = delete;
  TXMLClassDef& operator=(const TXMLClassDef&) = delete;
  TXMLClassDef(TXMLClassDef&& other) noexcept;
  TXMLClassDef& operator=(TXMLClassDef&& other) noexcept;
  ~TXMLClassDef();

  // Deletes every group definition and empties the list.
  void ClearGroups();
  // The group with that ID, null when the class has none.
  TXMLPropGroup* FindGroup(std::uint32_t groupID) const;

  std::uint32_t* GetBlockFilterFlags() { return &blockFilterFlags; }
  bool GetSearchable(std::wstring& text) const {
    text = searchable;
    return true;
  }
  void SetSearchable(const std::wstring& text) { searchable = text; }

  TXMLPropGroupDefs groups;  // owned, in the order of the class's group list
  std::uint32_t blockFilterFlags = 0;
  std::wstring searchable;
};

// The definitions of one data set, by upper-cased class name.
class TGlobalDefBuffer : public std::map<std::wstring, TXMLClassDef> {};

// An XML class of the hardware database; its operations belong to the database.
class IXMLClass {
 public:
  virtual ~IXMLClass() = default;
  // Appends one entry per control of the frame (nothing for a missing frame or no list).
  virtual void ListGUIFrameControls(const std::wstring& frameName, TObjectsList* list) = 0;
  // 0 for a missing frame or one without controls.
  virtual std::uint32_t GetGUIFrameHash(const std::wstring& frameName) = 0;
  // Builds the class's entry in its data set's definition buffer.
  virtual void CacheClassDef() = 0;
  // "0" for a missing frame.
  virtual std::wstring GetGUIFrameLabel(const std::wstring& frameName) = 0;
  // The first property of that name (any case) in group order, null without one.
  virtual IQRBPropertyManager* FindProperty(const std::wstring& name) = 0;
};

class IQRBXMLDefinitionProvider {
 public:
  virtual IXMLClass* GetXMLClass(const std::wstring& className) = 0;
  // Null when there is no active data set.
  virtual TGlobalDefBuffer* GetXMLDefBuffer() = 0;
  // The list's count afterwards.
  virtual std::int32_t ListGUIFrameControls(const std::wstring& className,
                                            const std::wstring& frameName, TObjectsList* list) = 0;
  virtual std::uint32_t GetGUIFrameHash(const std::wstring& className,
                                        const std::wstring& frameName) = 0;
  virtual std::wstring GetGUIFrameLabel(const std::wstring& className,
                                        const std::wstring& frameName) = 0;

 protected:
  ~IQRBXMLDefinitionProvider() = default;
};

}  // namespace Bo_ns
