#pragma once
// The class IDs of the members of a part's members (display lines, channels), and the
// registration of the member classes.
#include "HWDB/XMLParser/Store/ClassIDs.h"

namespace Hwinfo_ns {

inline constexpr Bo_ns::TQRBClassID ClassID_THWDisplayLine = Bo_ns::MakeClassID(
    0x2CA42CCC, 0x7D3B, 0x4E0E, {0x86, 0x98, 0x7F, 0x82, 0x92, 0x86, 0xF1, 0xAA});
inline constexpr Bo_ns::TQRBClassID ClassID_THWChannel = Bo_ns::MakeClassID(
    0x58E46625, 0x3A5E, 0x4AC1, {0x8E, 0x37, 0x9B, 0x01, 0x77, 0xA0, 0x1B, 0x35});

// Registers the member classes with the class broker and their XML elements with the import.
void RegisterPartMemberClasses();
void UnregisterPartMemberClasses();

}  // namespace Hwinfo_ns
