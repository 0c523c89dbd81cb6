#include "QRBData/DataUpgradeInfo.h"

namespace Bo_ns {

TDataUpgradeInfo::TDataUpgradeInfo(std::uint32_t mode, std::uint32_t firstVersion,
                                   std::uint32_t secondVersion)
    : mode_(mode), firstVersion_(firstVersion), secondVersion_(secondVersion) {}

}  // namespace Bo_ns
