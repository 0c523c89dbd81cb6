#pragma once
// Holder of the timer resolution for the life of the process. The system timers here already
// run at their finest resolution, so the holder only keeps the period it stands for.
#include <cstdint>

namespace Qrbutil_ns {

class THighResTime {
 public:
  class TInit {
   public:
    TInit();
    ~TInit();
    TInit(const TInit&) = delete;
    TInit& operator=(const TInit&) = delete;
    std::uint32_t GetPeriod() const { return period_; }

   private:
    std::uint32_t period_ = 0;  // milliseconds
  };
};

}  // namespace Qrbutil_ns
