#pragma once
// The interface of every hardware-database object: how other subsystems reach the object's
// block object and properties, its data set, the database, the defines and the texts.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Store/ConstValue.h"

namespace Bo_ns {
class IBlockObject;
class TQRBPropertyManager;
}  // namespace Bo_ns

namespace Hwinfo_ns {

class THWInfo;
class IHWInfoDB;
class IHWInfoRoot;

class IHWInfo {
 public:
  virtual ~IHWInfo() = default;

  virtual std::wstring GetClassName() = 0;
  virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
  virtual const Bo_ns::IBlockObject* GetBlockObjectConst() const = 0;
  virtual Bo_ns::TQRBPropertyManager* GetPropertyManager() = 0;
  virtual const Bo_ns::TQRBPropertyManager* GetPropertyManagerConst() const = 0;
  virtual THWInfo* GetInfoObject() = 0;
  // The database's text of the key, upper-cased.
  virtual std::wstring GetText(const std::wstring& key) = 0;
  // {value, 4} when the data set defines the name ID with a value, else {0x7FFFFFFF, 0}.
  virtual TConstValue GetDefineByID(std::uint32_t id) = 0;
  virtual TConstValue GetDefineByName(const std::wstring& name) = 0;
  // 0x7FFFFFFF when undefined.
  virtual std::int32_t GetDefineValue(const std::wstring& name) = 0;
  virtual TConstValue GetDefine(std::uint32_t id) = 0;
  virtual bool FindDefine(const std::wstring& name) = 0;
  // "ID_UNDEFINED" when the namespace or the value has no entry.
  virtual std::wstring GetDefineName(const std::wstring& nameSpace, std::uint32_t value) = 0;
  virtual IHWInfoDB* GetHWDB() = 0;
  // The data set the object belongs to; the active one for objects outside every data set.
  virtual IHWInfoRoot* GetDSRoot() = 0;
};

}  // namespace Hwinfo_ns
