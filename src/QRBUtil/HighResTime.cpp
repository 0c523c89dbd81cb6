#include "QRBUtil/HighResTime.h"

namespace Qrbutil_ns {

// steady_clock and the condition-variable waits need no resolution request; 1 ms is the
// finest period callers can ask for in their own terms.
THighResTime::TInit::TInit() : period_(1) {}
THighResTime::TInit::~TInit() = default;

namespace {
THighResTime::TInit highResTimeInit;
}

}  // namespace Qrbutil_ns
