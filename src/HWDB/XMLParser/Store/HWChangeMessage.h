#pragma once
// One change note of the database: what changed in a version, with an action and a severity.
// Its block ID is the version it belongs to.
#include "HWDB/XMLParser/Store/HWInfoBase.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWChangeMessage : public THWInfo {
 public:
  explicit THWChangeMessage(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWChangeMessage"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool ImportXML(xmlNode* element);
};

}  // namespace Hwinfo_ns
