#pragma once
// The project's link to the hardware database as the global data and the project manager hold
// it: the data-set version the project is planned with and the stored copy of that data set.
#include <cstdint>

#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {
class TBlockStream;
}

namespace Mpd_ns {

class IMPObject;

extern const Bo_ns::TQRBClassID CLSID_TMPDataHWInfo;

class IMPDataHWInfo {
 public:
  virtual ~IMPDataHWInfo() = default;
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::TBlockStream* GetDataSetStream() = 0;
  virtual std::uint32_t GetProjectHWInfoVersion() = 0;
  // The old version becomes the declined one; false when the version is the current one.
  virtual bool SetProjectHWInfoVersion(std::uint32_t version) = 0;
};

}  // namespace Mpd_ns
