#pragma once
// The named constants of a data set: one define, and the list of all with its namespace index.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBOBaseVector;
}

namespace Hwinfo_ns {

class IHWInfo;

// The namespace of defines written without one.
extern const wchar_t* const HWDB_DEFAULT_NAMESPACE;  // "RESOURCE"

class IHWDefine {
 public:
  virtual IHWInfo* GetInfo() = 0;
  // For a name with '.', whether the text before the first '.' is the upper-cased namespace;
  // for a name without, whether the namespace is empty.
  virtual bool IsInNamespace(const std::wstring& nameSpace) = 0;

 protected:
  ~IHWDefine() = default;
};

class IHWDefines {
 public:
  virtual Bo_ns::IBOBaseVector* GetObjectVector() = 0;
  virtual const Bo_ns::IBOBaseVector* GetObjectVectorConst() const = 0;
  virtual bool IsValueInNamespace(const std::wstring& nameSpace, std::uint32_t value) = 0;
  virtual void DumpNamespaces() = 0;
  // Names beginning with '*' exist and are defined; a define whose value is 0x7FFFFFFF exists
  // but is not defined.
  virtual bool Exists(const std::wstring& name) = 0;
  virtual bool IsDefined(const std::wstring& name) = 0;
  virtual std::int32_t GetValue(const std::wstring& name) = 0;
  virtual std::wstring GetValueName(const std::wstring& nameSpace, std::uint32_t value) = 0;

 protected:
  ~IHWDefines() = default;
};

// The I/O-type sets of the device model's level rules (numbers 0 to 99).
bool IsIOTypeDigital(std::uint32_t ioType);
bool IsIOTypeAnalog(std::uint32_t ioType);
bool IsIOTypeAnalogMaxIn(std::uint32_t ioType);

}  // namespace Hwinfo_ns
