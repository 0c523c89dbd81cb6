#pragma once
// The class IDs of the TFT view assistant's members, which the store's own table does not carry.
#include "QRBData/QrbClassBroker.h"

namespace Hwinfo_ns {

inline constexpr Bo_ns::TQRBClassID ClassID_THWViewTemplate = Bo_ns::MakeClassID(
    0x0FDD5F4C, 0x6F95, 0x4BC3, {0x96, 0x75, 0x2F, 0xC9, 0x9C, 0xA1, 0xBF, 0x98});
inline constexpr Bo_ns::TQRBClassID ClassID_THWViewElem = Bo_ns::MakeClassID(
    0xE8596B9E, 0xE5AC, 0x4C02, {0x83, 0xD5, 0x3E, 0xA5, 0x41, 0x4A, 0x39, 0xAB});
inline constexpr Bo_ns::TQRBClassID ClassID_THWAssistedKey = Bo_ns::MakeClassID(
    0x81025D55, 0xDCA4, 0x4D7F, {0xAC, 0x23, 0x8D, 0x43, 0x70, 0x44, 0xD7, 0xA5});

}  // namespace Hwinfo_ns
