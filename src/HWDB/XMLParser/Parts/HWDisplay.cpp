#include "HWDB/XMLParser/Parts/HWDisplay.h"

#include <iterator>
#include <vector>

#include "HWDB/XMLParser/Parts/HWDisplayLine.h"
#include "HWDB/XMLParser/Parts/HWMemberClasses.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/CallTrace.h"

namespace Hwinfo_ns {

THWDisplay::THWDisplay(Bo_ns::IBlockObject* parent)
    : THWMemberInfo(parent), lines_(&ClassID_THWDisplayLine, this, 2, L"DisplayLine") {
  const THWPropertyRow rows[] = {{L"Type", &Bo_ns::ttypUInt32},
                                 {L"X", &Bo_ns::ttypInt32},
                                 {L"Y", &Bo_ns::ttypInt32},
                                 {L"Width", &Bo_ns::ttypUInt32},
                                 {L"Height", &Bo_ns::ttypUInt32},
                                 {L"DefaultMode", &Bo_ns::ttypUInt32},
                                 {L"DefaultOptions", &Bo_ns::ttypUInt32}};
  AddFixedRows(rows, std::size(rows));
}

THWDisplay::~THWDisplay() = default;

std::wstring THWDisplay::GetClassName() {
  return Platform::FormatW(L"Display %d (Type=%d, Lines= %d)", static_cast<std::int32_t>(GetID()),
                           GetPropertyInt32(L"Type"), static_cast<std::int32_t>(lines_.Size()));
}

std::vector<THWChildListRow> THWDisplay::GetChildLists() { return {{L"&LineInfos", &lines_, 2}}; }

void THWDisplay::ImportXML(IHWInfo* context, xmlNode* node) {
  auto readInt = [&](const wchar_t* name, std::int32_t defaultValue, const wchar_t* ns = L"") {
    return GetXMLAttributeInt(context, node, name, defaultValue, ns);
  };
  auto setU = [&](const wchar_t* name, std::int32_t value) {
    SetPropertyUInt32(name, static_cast<std::uint32_t>(value));
  };
  setU(L"Type", readInt(L"type", 0, L"PanelDisplayType"));
  setU(L"DefaultMode", readInt(L"mode", 0, L"PanelDisplayMode"));
  setU(L"DefaultOptions", readInt(L"options", 0, L"PanelDisplayOption"));
  std::vector<std::int32_t> pos;
  if (GetXMLAttributeIntList(context, node, L"Pos", pos, L",", L"") >= 2) {
    SetPropertyInt32(L"X", pos[0]);
    SetPropertyInt32(L"Y", pos[1]);
  }
  setU(L"Width", readInt(L"Cols", HWI_UNDEFINED));
  setU(L"Height", readInt(L"Rows", HWI_UNDEFINED));
}

THWDisplayLine* THWDisplay::AddLine(xmlNode* node) {
  Qrbinfo_ns::TQRBFI trace(L"THWDisplay::AddLine");
  auto* line = dynamic_cast<THWDisplayLine*>(lines_.InsertNewInfo(-1));
  if (!line) return nullptr;
  // Lines without ID all share the ID 0.
  line->SetID(static_cast<std::uint32_t>(GetXMLAttributeInt(this, node, L"ID", 0, L"")), 0);
  line->SetPropertyUInt32(L"DefaultMode", static_cast<std::uint32_t>(GetXMLAttributeInt(
                                              this, node, L"mode", 0, L"DisplayLineMode")));
  line->SetPropertyUInt32(L"DefaultParams", static_cast<std::uint32_t>(
                                                GetXMLAttributeInt(this, node, L"params", 0, L"")));
  line->SetPropertyUInt32(L"DefaultOptions", static_cast<std::uint32_t>(GetXMLAttributeInt(
                                                 this, node, L"options", 0, L"")));
  return line;
}

}  // namespace Hwinfo_ns
