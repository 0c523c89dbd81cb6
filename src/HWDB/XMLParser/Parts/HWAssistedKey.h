#pragma once
// THWAssistedKey: a key configuration of a TFT view assistant; its block ID is the key ID.
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class IHWAssistedKey {
 public:
  virtual IHWInfo* GetHWInfo() = 0;
  // The XML import of a "KEY" in a view assistant; the new (or existing) key or null.
  static IHWInfo* Add(IHWInfo* current, xmlNode* element);

 protected:
  ~IHWAssistedKey() = default;
};

class THWAssistedKey : public THWMemberInfo, public IHWAssistedKey {
 public:
  explicit THWAssistedKey(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWAssistedKey"; }
  // "Key <ID>"
  std::wstring GetClassName() override;
  IHWInfo* GetHWInfo() override { return this; }
};

}  // namespace Hwinfo_ns
