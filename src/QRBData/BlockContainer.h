#pragma once
// The common base of every block container (object vectors, value vectors, value sets) and the
// ID-space queries through which item-ID providers choose free IDs.
#include <cstdint>
#include <string>
#include <typeinfo>

#include "QRBData/BaseObject.h"
#include "QRBData/BlockObject.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

// The class ID that all block containers share; nothing is registered under it.
inline constexpr TQRBClassID ClassID_TBBaseContainer =
    MakeClassID(0x776A23A8, 0xA2C0, 0x4DD2, {0xCA, 0xB0, 0x74, 0x4A, 0x19, 0x2A, 0xF4, 0x00});

// The source-code name of a type ("Bo_ns::TBlockMsg"), as template containers show their
// element type in their class texts.
std::wstring SourceTypeName(const std::type_info& type);

// A predicate over elements, for FindIf.
class IBlockObjectPredicate {
 public:
  virtual bool operator()(IBlockObject* element) = 0;

 protected:
  ~IBlockObjectPredicate() = default;
};

class TObjectIDSchema;

class IIDSpace {
 public:
  virtual bool ExistsID(const std::uint32_t& id) = 0;
  // One above the highest valid ID when that stays below upper, else the lowest free ID.
  virtual std::uint32_t GetHighestUniqueID(const std::uint32_t& lower,
                                           const std::uint32_t& upper) = 0;
  virtual std::uint32_t GetLowestUniqueID(const std::uint32_t& lower) = 0;
  virtual void RecalcIDs(std::uint32_t start) = 0;
  // A schema's upper ID bound minus its lower bound minus the number of elements; may be negative.
  virtual int GetFreeIDCount(std::uint32_t lower, std::uint32_t upper) = 0;
  // The same over the schema's ID range.
  virtual int GetFreeIDCount(const TObjectIDSchema& schema);

 protected:
  ~IIDSpace() = default;
};

// What the project tree and the editors ask of an object vector.
class IBaseObjectVector {
 public:
  virtual IBOBaseVector* GetBOBaseVector() = 0;
  virtual IBOBaseVector* GetBOBaseVectorIntf() = 0;
  virtual IBlockObject* GetBlockObject() = 0;
  virtual IQRBClass* GetContainer() = 0;
  // The class ID of the elements.
  virtual const TQRBClassID* GetClassID() = 0;

 protected:
  ~IBaseObjectVector() = default;
};

class ISortableContainer {
 public:
  virtual IBlockObject* GetBlockObjectIntf2() = 0;
  virtual bool Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) = 0;
  virtual void Sort(int kind) = 0;

 protected:
  ~ISortableContainer() = default;
};

class TBBaseContainer : public IQRBClass, public TBlockObject {
 public:
  // The element name is kept, not copied: callers pass texts that outlive the container.
  TBBaseContainer(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                  std::uint16_t options);
  // For containers described by a class info; until class infos carry type parameters the
  // container gets ID 0 and the default element name of value vectors.
  TBBaseContainer(IBlockObject* parent, TQRBClassInfo* info);
  ~TBBaseContainer() override = default;

  // "<class name><<element name>>".
  std::wstring GetClassName() override;

 protected:
  const wchar_t* ElemName;
};

}  // namespace Bo_ns
