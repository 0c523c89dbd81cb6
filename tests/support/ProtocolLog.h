#pragma once
// The runtime protocol's side of the log capture (support/LogCapture.h), for test programs that
// link QRBUtil: a scope that sets the protocol's message mask and puts the old one back, and
// CaptureLog, which runs an action with every category and severity open and answers the lines.
//   QrbTest::ProtocolMask mask;                 // all messages while it lives
//   auto lines = QrbTest::CaptureLog([&] { ... });
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QRBUtil/InfoFormatter.h"
#include "support/LogCapture.h"

namespace QrbTest {

// Every category and every severity.
constexpr std::uint32_t kAllMessages = 0xFFFFFF0Fu;

class ProtocolMask {
 public:
  explicit ProtocolMask(std::uint32_t mask = kAllMessages)
      : mask_(*Qrbinfo_ns::InfoFormatter().GetMessageMask()), saved_(mask_) {
    mask_ = mask;
  }
  ~ProtocolMask() { mask_ = saved_; }
  ProtocolMask(const ProtocolMask&) = delete;
  ProtocolMask& operator=(const ProtocolMask&) = delete;
  // Changes the mask while the scope lives (the old one still comes back at its end).
  void Set(std::uint32_t mask) { mask_ = mask; }

 private:
  std::uint32_t& mask_;
  std::uint32_t saved_;
};

// Every log line written while the action runs, with every category and severity open.
inline std::vector<std::wstring> CaptureLog(const std::function<void()>& action) {
  LogCapture capture;
  {
    ProtocolMask mask;
    action();
    Qrbinfo_ns::InfoFormatter().Flush();
  }
  capture.Stop();
  return capture.Texts();
}

}  // namespace QrbTest
