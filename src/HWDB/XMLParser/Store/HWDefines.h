#pragma once
// THWDefine, one named constant of a data set, and THWDefines, the list of them with the
// index by namespace and value that turns a number back into its name.
#include <cstdint>
#include <map>
#include <string>

#include "HWDB/XMLParser/Store/HWDefinesIntf.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "QRBData/VarString2.h"

namespace Hwinfo_ns {

class THWDefine : public THWInfo, public IHWDefine {
 public:
  explicit THWDefine(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWDefine"; }
  // "<name>: <value>"
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  IHWInfo* GetInfo() override { return this; }
  bool IsInNamespace(const std::wstring& nameSpace) override;

  std::int32_t Value = 0x7FFFFFFF;
  Bo_ns::TBVarString2 ValName;
};

class THWDefines : public THWDBObjectVector, public IHWDefines {
 public:
  using TNamespace = std::map<std::uint32_t, std::wstring>;

  THWDefines(Bo_ns::IBlockObject* parent, std::uint32_t index, const wchar_t* elemName);

  Bo_ns::IBOBaseVector* GetObjectVector() override { return this; }
  const Bo_ns::IBOBaseVector* GetObjectVectorConst() const override { return this; }
  bool IsValueInNamespace(const std::wstring& nameSpace, std::uint32_t value) override;
  void DumpNamespaces() override;
  bool Exists(const std::wstring& name) override;
  bool IsDefined(const std::wstring& name) override;
  std::int32_t GetValue(const std::wstring& name) override;
  std::wstring GetValueName(const std::wstring& nameSpace, std::uint32_t value) override;
  virtual void BuildNamespaces();

  THWDefine* FindByName(const std::wstring& name);
  THWDefine* FindByID(std::uint32_t id);

 private:
  std::map<std::wstring, TNamespace> namespaces_;
};

}  // namespace Hwinfo_ns
