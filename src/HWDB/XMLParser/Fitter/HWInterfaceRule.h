#pragma once
// Interface rules: what a port type means for the fitter and which default parameters an
// interface of that type gets. A rule is a process-wide object registered under the
// upper-cased interface type text.
#include <cstdint>
#include <string>

namespace Hwinfo_ns {

class IHWInterface;
class IUnitPortManager;

// The port type of a unit that offers no such port.
extern const wchar_t* const HWIF_PORT_TYPE_NONE;  // "$NONE"

class THWInterfaceRule {
 public:
  virtual ~THWInterfaceRule() = default;
  virtual std::wstring GetName() = 0;
  virtual std::wstring GetPortType(std::uint32_t interfaceID, IHWInterface* interface,
                                   IUnitPortManager* context, std::uint32_t number) = 0;
  virtual std::uint32_t GetParamCount() = 0;
  virtual std::uint32_t GetParam(std::uint32_t interfaceID, std::uint32_t index) = 0;
};

// The rule map; the rule is not owned. A null rule removes the entry.
void RegisterInterfaceRule(const std::wstring& ifType, THWInterfaceRule* rule);
THWInterfaceRule* FindInterfaceRule(const std::wstring& ifType);
void ClearInterfaceRules();

}  // namespace Hwinfo_ns
