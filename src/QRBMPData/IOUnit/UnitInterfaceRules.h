#pragma once
// The model's named interface rules: decisions on connecting units that need the configuration
// of the whole mixer and so cannot stand in the hardware database. A database rule asks a
// unit's port manager by name; the unit answers through this table.
#include <cstdint>
#include <string>

namespace Hwinfo_ns {
class IUnitPortManager;
}

namespace Mpd_ns {

class IIOUnit;

// Unit U (whose port manager is asked), the port manager P of the other side, the caller's value.
using TUnitInterfaceRule = bool (*)(IIOUnit* unit, Hwinfo_ns::IUnitPortManager* other,
                                    std::uint32_t value);

// Fills the table once; later calls do nothing. The model's class registration calls it.
void RegisterUnitInterfaceRules();
// The rule under the name with U, P and the value; a name the table does not hold allows.
bool CheckUnitInterfaceRule(const std::wstring& name, IIOUnit* unit,
                            Hwinfo_ns::IUnitPortManager* other, std::uint32_t value);

// "IFRULE_CA2_CW2_NOMIX_ONMIXER": on a mixer with several consoles, cores of the kinds CA2 and
// CW2 are not mixed except through units of part type 9081.
bool RuleNoCA2CW2MixOnMixer(IIOUnit* unit, Hwinfo_ns::IUnitPortManager* other,
                            std::uint32_t value);

}  // namespace Mpd_ns
