/*
 * Holds a panel display and the list of its lines, and fills both from XML. ImportXML reads the
 * attributes of the display itself, while AddLine appends one line for each call and reads that
 * line's defaults. Type, mode and options are looked up with a name space of their own, so the
 * attribute may be resolved against names of that kind.
 */
#include "HWDB/XMLParser/Parts/HWDisplay.h"

#include <iterator>

#include "HWDB/XMLParser/Parts/HWAttributeReader.h"
#include "HWDB/XMLParser/Parts/HWDisplayLine.h"
#include "HWDB/XMLParser/Parts/HWMemberClasses.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/CallTrace.h"

namespace Hwinfo_ns {

// The number 2 given to the line list here is repeated in GetChildLists, and the two must agree.
THWDisplay::THWDisplay(Bo_ns::IBlockObject* parent)
    : THWMemberInfo(parent), lines_(&ClassID_THWDisplayLine, this, 2, L"DisplayLine") {
  static const THWPropertyRow rows[] = {{L"Type", &Bo_ns::ttypUInt32},
                                        {L"X", &Bo_ns::ttypInt32},
                                        {L"Y", &Bo_ns::ttypInt32},
                                        {L"Width", &Bo_ns::ttypUInt32},
                                        {L"Height", &Bo_ns::ttypUInt32},
                                        {L"DefaultMode", &Bo_ns::ttypUInt32},
                                        {L"DefaultOptions", &Bo_ns::ttypUInt32}};
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

THWDisplay::~THWDisplay() = default;

std::wstring THWDisplay::GetClassName() {
  // The ID is printed as a signed number, so 0xFFFFFFFF appears as -1.
  return Platform::FormatW(L"Display %d (Type=%d, Lines= %d)", static_cast<std::int32_t>(GetID()),
                           GetPropertyInt32(L"Type"), static_cast<std::int32_t>(lines_.Size()));
}

std::vector<THWChildListRow> THWDisplay::GetChildLists() { return {{L"&LineInfos", &lines_, 2}}; }

void THWDisplay::ImportXML(IHWInfo* context, xmlNode* node) {
  // Values are evaluated in the context passed in, not in the display, whereas AddLine uses the
  // display as context.
  const THWAttributeReader read(context, node, *this);
  read.Number(L"Type", L"type", 0, L"PanelDisplayType");
  read.Number(L"DefaultMode", L"mode", 0, L"PanelDisplayMode");
  read.Number(L"DefaultOptions", L"options", 0, L"PanelDisplayOption");
  read.Position();
  // Size is counted in text columns and rows. A missing attribute stores HWI_UNDEFINED, which
  // keeps an unknown size apart from 0.
  read.Number(L"Width", L"Cols", HWI_UNDEFINED);
  read.Number(L"Height", L"Rows", HWI_UNDEFINED);
}

THWDisplayLine* THWDisplay::AddLine(xmlNode* node) {
  Qrbinfo_ns::TQRBFI trace(L"THWDisplay::AddLine");
  auto* line = dynamic_cast<THWDisplayLine*>(lines_.InsertNewInfo(-1));
  // The cast also catches a null from the list, so neither case reaches the reader below.
  if (!line) return nullptr;
  const THWAttributeReader read(this, node, *line);
  // Lines without ID all share the ID 0.
  line->SetID(static_cast<std::uint32_t>(read.Int(L"ID", 0)), 0);
  read.Number(L"DefaultMode", L"mode", 0, L"DisplayLineMode");
  read.Number(L"DefaultParams", L"params", 0);
  read.Number(L"DefaultOptions", L"options", 0);
  return line;
}

}  // namespace Hwinfo_ns
