#pragma once
// What the database's query units share: the part definition behind a queried part and the
// entry that a query adds for a database object.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "QRBData/ObjectsList.h"

namespace Hwinfo_ns {

// The part definition behind the interface; null for a null part or another kind of object.
inline THWPartInfo* QueriedPartInfo(IHWPartInfo* part) {
  return part ? dynamic_cast<THWPartInfo*>(part->GetHWInfo()) : nullptr;
}

// Appends the object with its block ID as value and the caption.
inline void AddQueryEntry(IHWInfo* info, const std::wstring& caption, Bo_ns::TObjectsList& list) {
  list.Add(Bo_ns::TListObject(info, static_cast<std::int32_t>(info->GetBlockObject()->GetID()),
                              caption.c_str(), 0));
}

}  // namespace Hwinfo_ns
