#pragma once
// The checks that the function blocks of a part carry: each active block of a unit's mode
// answers its findings for the arguments the caller gives. A database that implements
// IFunctionBlockChecker runs them; without one a block has no findings.
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"

namespace Hwinfo_ns {

class IHWPartInfo;

// One finding: its text (a database message text, formatted with the unit's name), the result
// level and kind under which it is reported, and its value.
struct TFunctionBlockFinding {
  std::wstring text;
  std::uint8_t level = 0;
  std::int32_t kind = 0;
  std::int32_t value = 0;
};

class IFunctionBlockChecker {
 public:
  virtual ~IFunctionBlockChecker() = default;
  // The findings of the part's function block of one mode bit.
  virtual std::vector<TFunctionBlockFinding> RunFunctionBlockChecks(IHWPartInfo* /*part*/,
                                                                    std::uint32_t /*bit*/,
                                                                    std::int32_t /*a*/,
                                                                    std::int32_t /*b*/,
                                                                    std::int32_t /*c*/) {
    return {};
  }
};

// The database's checker where it implements one, else one without findings.
inline IFunctionBlockChecker& FunctionBlockCheckerOf(IHWInfoDB* database) {
  static IFunctionBlockChecker none;
  auto* checker = dynamic_cast<IFunctionBlockChecker*>(database);
  return checker ? *checker : none;
}

}  // namespace Hwinfo_ns
