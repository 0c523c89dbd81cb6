#pragma once
// Class identity by GUID class ID and the process-wide class broker that creates objects by
// class ID and keeps the data type definitions by type name.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "Platform/Guid.h"
#include "QRBData/PropertyData.h"
#include "QRBUtil/Assert.h"

namespace Qrbutil_ns {
class TQRBSyncObject;
}

namespace Bo_ns {

class IBlockObject;
class IQRBPropertyManager;

// Class IDs are passed and stored as pointers to GUID constants that live for the whole run;
// two class IDs are equal when all 16 bytes are equal.
using TQRBClassID = Platform::Guid;

// Builds a class ID in the Guid byte layout at compile time, so that class-ID constants need
// no dynamic initialisation.
constexpr TQRBClassID MakeClassID(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3,
                                  std::array<std::uint8_t, 8> d4) {
  TQRBClassID id{};
  id.bytes[0] = static_cast<std::uint8_t>(d1);
  id.bytes[1] = static_cast<std::uint8_t>(d1 >> 8);
  id.bytes[2] = static_cast<std::uint8_t>(d1 >> 16);
  id.bytes[3] = static_cast<std::uint8_t>(d1 >> 24);
  id.bytes[4] = static_cast<std::uint8_t>(d2);
  id.bytes[5] = static_cast<std::uint8_t>(d2 >> 8);
  id.bytes[6] = static_cast<std::uint8_t>(d3);
  id.bytes[7] = static_cast<std::uint8_t>(d3 >> 8);
  for (int i = 0; i < 8; ++i) id.bytes[8 + i] = d4[i];
  return id;
}

// The one empty class ID. Registration refuses exactly this constant (by address).
extern const TQRBClassID EmptyClassID;

// Failures of registration and creation: the system's exception, whose message is the fixed
// text of the failure, under a type of its own so that callers can tell it apart.
class ClassBrokerError : public Qrbutil_ns::Exception {
 public:
  explicit ClassBrokerError(const std::wstring& message) : Qrbutil_ns::Exception(message) {}
};

// The class descriptor of a registrable object, with the type parameters from which the class
// builds a new object.
class TQRBClassInfo : public TQRBVarParam {
 public:
  static constexpr std::uint8_t FLAG_SHARED = 0x01;
  static constexpr std::uint8_t FLAG_OWNED = 0x02;

  explicit TQRBClassInfo(const TQRBClassID* classID, std::uint8_t flags = 0);
  TQRBClassInfo(const TQRBClassID* classID, const TQRBVarParam& params, std::uint8_t flags = 0);
  // A copy belongs to nobody yet: its flags are 0.
  TQRBClassInfo(const TQRBClassInfo& other);
  // Takes the class ID and parameters; the flags stay.
  TQRBClassInfo& operator=(const TQRBClassInfo& other);
  ~TQRBClassInfo() override = default;

  const TQRBClassID* GetClassID() const { return classID_; }
  void SetClassID(const TQRBClassID* classID) { classID_ = classID; }
  int GetParamCount() const { return GetCount(); }
  void SetParams(const TQRBVarParam& params) { TQRBVarParam::operator=(params); }
  void SetFlag(std::uint8_t flag, bool on);
  bool IsFlagSet(std::uint8_t flag) const { return (flags_ & flag) != 0; }
  std::uint8_t GetFlags() const { return flags_; }

  bool operator==(const TQRBClassInfo& other) const;

 private:
  const TQRBClassID* classID_;
  std::uint8_t flags_;
};

// The one shared info of a class ID, made when first asked for and kept for the process: an
// object whose info holds nothing but its class ID needs none of its own.
TQRBClassInfo* SharedClassInfoOf(const TQRBClassID* classID);

// The class part of a registrable object.
class IQRBClass {
 public:
  // A shared info is used as it is, one owned by another class part is copied, any other is
  // taken over (and freed with this class part). Null gives a fresh info with the empty class ID.
  explicit IQRBClass(TQRBClassInfo* info);
  IQRBClass(const IQRBClass& other);
  explicit IQRBClass(const TQRBClassID* classID);
  IQRBClass& operator=(const IQRBClass&) = delete;
  virtual ~IQRBClass();

  virtual TQRBClassInfo* GetClassInfo() { return classInfo_; }
  virtual bool Assign(IQRBClass* other);
  virtual IQRBClass* Clone();
  virtual bool IsValueType();
  // A clone asked for with options: 4 makes a temporary copy (an old value kept by a property
  // data) where the class knows one; classes without options answer Clone().
  virtual IQRBClass* Clone(std::uint32_t options);

  // A shared info is left as it is: the object takes the shared info of the class ID, or a copy
  // of its own where the shared one holds parameters.
  void SetClassInfo(const TQRBClassID* classID);
  // The held info takes the class ID and the parameters; its flags stay. A shared info is left
  // as it is, for one of the object's own.
  void SetClassInfo(const TQRBClassID* classID, const TQRBVarParam& params);
  void AssignClassInfo(const IQRBClass& other);

 private:
  void Adopt(TQRBClassInfo* info);
  TQRBClassInfo* classInfo_ = nullptr;
};

// Data type definitions, found by type name through the broker.
class IBaseQRBDataTypeDef {
 public:
  virtual const TQRBClassID* GetClassID() = 0;
  virtual ~IBaseQRBDataTypeDef() = default;
};

class TBaseQRBDataTypeDef : public IBaseQRBDataTypeDef {
 public:
  static constexpr std::int32_t TYPE_OBJECT = 29;
  TBaseQRBDataTypeDef(const TQRBClassID* classID, std::int32_t typeCode)
      : classID_(classID), typeCode_(typeCode) {}
  const TQRBClassID* GetClassID() override { return classID_; }
  ~TBaseQRBDataTypeDef() override = default;
  std::int32_t GetTypeCode() const { return typeCode_; }

 private:
  const TQRBClassID* classID_;
  std::int32_t typeCode_;
};

class TQRBObjectTypeDef : public TBaseQRBDataTypeDef {
 public:
  explicit TQRBObjectTypeDef(const TQRBClassID* classID)
      : TBaseQRBDataTypeDef(classID, TYPE_OBJECT) {}
};

using TQRBCreateFunction = IQRBClass* (*)(IBlockObject* parent, TQRBClassInfo*& info);
using TQRBTypeDefFunction = bool (*)(TBaseQRBDataTypeDef* typeDef, IBlockObject* owner,
                                     IQRBPropertyManager* propertyManager, TQRBClassInfo* info);

// The IDs' own order (their bytes one by one), eight bytes at a time: every object made finds
// its class by its ID.
struct TPred_OrderByGUID {
  static std::uint64_t Word(const TQRBClassID& id, std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, id.bytes.data() + at, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
  }
  bool operator()(const TQRBClassID* a, const TQRBClassID* b) const {
    if (a == b) return false;
    const std::uint64_t high = Word(*a, 0);
    const std::uint64_t otherHigh = Word(*b, 0);
    if (high != otherHigh) return high < otherHigh;
    return Word(*a, 8) < Word(*b, 8);
  }
};

struct TQRBClassRegister {
  TQRBCreateFunction create = nullptr;
  TQRBTypeDefFunction typeDef = nullptr;
  const char* className = nullptr;
};

using TQRBClassesMap = std::map<const TQRBClassID*, TQRBClassRegister, TPred_OrderByGUID>;
using TDataDefList = std::map<std::wstring, TBaseQRBDataTypeDef*>;
using TDataDefReplacementTypeMap = std::map<std::wstring, std::wstring>;

struct TQRBClassBrokerImpl {
  std::set<IQRBClass*> classObjects;
  TQRBClassesMap classes;
  TDataDefList dataDefs;
  TDataDefReplacementTypeMap aliases;
};

class TQRBClassBroker {
 public:
  TQRBClassBroker();
  ~TQRBClassBroker();
  TQRBClassBroker(const TQRBClassBroker&) = delete;
  TQRBClassBroker& operator=(const TQRBClassBroker&) = delete;

  // Throws ClassBrokerError for a duplicate class ID, the empty class ID or a missing create
  // function, and then registers nothing.
  void Register(const TQRBClassID* classID, TQRBCreateFunction create, const char* className,
                TQRBTypeDefFunction typeDef = nullptr);
  // Throws ClassBrokerError for a class ID that was never registered.
  IQRBClass* Create(const TQRBClassID* classID, IBlockObject* parent, TQRBClassInfo*& info,
                    bool shared);
  bool InitTypeDef(TBaseQRBDataTypeDef* typeDef, IBlockObject* owner,
                   IQRBPropertyManager* propertyManager, TQRBClassInfo* info);
  bool Unregister(const TQRBClassID* classID);
  bool IsRegistered(const TQRBClassID* classID) const;
  // The first definition under a name stays; the broker owns what it enters.
  void RegisterTypeDef(const std::wstring& typeName, TBaseQRBDataTypeDef* typeDef);
  TBaseQRBDataTypeDef* FindTypeDef(const std::wstring& typeName) const;
  void AddClassAlias(const std::wstring& alias, const std::wstring& replacement);
  // The data-type table under the names its callers use: an alias names a registered type.
  void RegisterDataTypeDef(const std::wstring& typeName, TBaseQRBDataTypeDef* typeDef) {
    RegisterTypeDef(typeName, typeDef);
  }
  TBaseQRBDataTypeDef* FindDataTypeDef(const std::wstring& typeName) const {
    return FindTypeDef(typeName);
  }
  void AddDataTypeAlias(const std::wstring& alias, const std::wstring& typeName) {
    AddClassAlias(alias, typeName);
  }
  std::size_t GetClassObjectCount() const { return impl_->classObjects.size(); }
  TQRBClassBrokerImpl* GetImpl() { return impl_; }

 private:
  const TQRBClassRegister& Registration(const TQRBClassID* classID) const;
  // The registration of the ID, null when it has none; the last ones found on the thread are
  // kept, while no register changes.
  const TQRBClassRegister* FindRegistration(const TQRBClassID* classID) const;

  TQRBClassBrokerImpl* impl_;
  Qrbutil_ns::TQRBSyncObject* lock_;
};

TQRBClassBroker* GetQRBClassBroker();
void CreateQRBClassBroker();
void FreeQRBClassBroker();
// The broker when it exists, without creating it.
TQRBClassBroker* FindQRBClassBroker();

}  // namespace Bo_ns
