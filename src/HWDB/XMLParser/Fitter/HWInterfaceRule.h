#pragma once
// Interface rules: for some port types the type a port offers depends on its surroundings
// (what is cabled to neighbouring ports, which modules are mounted, the unit at the other
// end). A rule computes that effective type; "$NONE" means the port cannot be connected now.
// Rules are process-wide objects, registered under their upper-cased names.
#include <cstdint>
#include <string>

namespace Hwinfo_ns {

class IHWInterface;
class IUnitPortManager;

// The port type of a port that cannot be connected, and of a port with nothing cabled.
extern const wchar_t* const HWIF_PORT_TYPE_NONE;  // "$NONE"

class THWInterfaceRule {
 public:
  // The name is kept upper-cased.
  explicit THWInterfaceRule(const std::wstring& name);
  virtual ~THWInterfaceRule() = default;
  THWInterfaceRule(const THWInterfaceRule&) = delete;
  THWInterfaceRule& operator=(const THWInterfaceRule&) = delete;

  virtual std::wstring GetName();
  // The effective type of the interface on the unit, cabled to the partner (null when none is
  // known); the unit is null when the interface is asked outside a configured unit.
  virtual void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
                       IUnitPortManager* unit, IUnitPortManager* partner) = 0;
  // The number of default parameters an interface of the rule's type takes, and each one: the
  // neighbouring interface IDs below (direction 0) and above (direction 1).
  virtual std::int32_t GetSpan();
  virtual std::int32_t GetNeighbourIndex(std::int32_t index, std::int32_t direction);

 private:
  std::wstring name_;
};

// The rule map, keyed by the upper-cased name; the rule is not owned. A null rule removes the
// entry; a name is found in any letter case.
void RegisterInterfaceRule(const std::wstring& name, THWInterfaceRule* rule);
THWInterfaceRule* FindInterfaceRule(const std::wstring& name);
void ClearInterfaceRules();
// Enters the 19 rules of the port types with their own rules; the database does so at start.
void RegisterStandardInterfaceRules();

}  // namespace Hwinfo_ns
