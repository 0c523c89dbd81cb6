#pragma once
// The class IDs of the DSP plug-in data, by which stored files and the class broker know them.
#include "QRBData/QrbClassBroker.h"

namespace Qrbdspinfo_ns {

// {391E3859-69D6-4231-B1DD-393E42F7F1A6}
inline constexpr Bo_ns::TQRBClassID CLSID_TDSPPluginID = Bo_ns::MakeClassID(
    0x391E3859, 0x69D6, 0x4231, {0xB1, 0xDD, 0x39, 0x3E, 0x42, 0xF7, 0xF1, 0xA6});
// {8FCBFB3A-36E9-49C2-B3D7-B493876C2C24}
inline constexpr Bo_ns::TQRBClassID CLSID_TDSPPluginIDs = Bo_ns::MakeClassID(
    0x8FCBFB3A, 0x36E9, 0x49C2, {0xB3, 0xD7, 0xB4, 0x93, 0x87, 0x6C, 0x2C, 0x24});

}  // namespace Qrbdspinfo_ns
