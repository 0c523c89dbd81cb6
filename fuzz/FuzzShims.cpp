// Stands in for the one function of the units this fuzz build leaves out (see QRB_FUZZ_EXCLUDE)
// that the linked core still names; the reader never calls it.
#include <cstdint>
#include <string>

namespace Qrbutil_ns {
std::int32_t PrintVersionInfoText(const std::wstring&) { return 0; }
}
