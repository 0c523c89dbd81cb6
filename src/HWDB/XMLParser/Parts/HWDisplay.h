#pragma once
// A panel display of a part: type, position, size, default mode and options, and its lines.
#include <vector>

#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWDisplayLine;

class THWDisplay : public THWMemberInfo, public IHWDisplay {
 public:
  explicit THWDisplay(Bo_ns::IBlockObject* parent);
  ~THWDisplay() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWDisplay"; }
  // "Display <ID> (Type=<Type>, Lines= <count>)"
  std::wstring GetClassName() override;
  IHWInfo* GetInfo() override { return this; }

  // Reads a DISPLAY element into the display, which its function block (context) has just
  // appended to its display list; the block sets the ID.
  void ImportXML(IHWInfo* context, xmlNode* node);
  // A LINE element inside the display; null when the list does not make a line.
  THWDisplayLine* AddLine(xmlNode* node);

  THWDBObjectVector& GetLines() { return lines_; }

 protected:
  std::vector<THWChildListRow> GetChildLists() override;

 private:
  THWDBObjectVector lines_;
};

}  // namespace Hwinfo_ns
