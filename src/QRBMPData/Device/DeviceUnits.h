#pragma once
// The hardware units of a device, in its unit list: inserting and deleting units as undoable
// steps, looking them up, counting the units of a part, summing their findings and ordering
// units for lists. The device hands its unit operations to it.
#include <cstdint>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
}  // namespace Bo_ns

namespace Mpd_ns {

class IBaseDevice;
class IIOUnit;
class TIOUnit;
class TMPObjectVec;

class TDeviceUnits {
 public:
  explicit TDeviceUnits(TMPObjectVec& units) : units_(units) {}

  // A new unit of the part at the end of the list, numbered requestedID or, with 0, the lowest
  // free number from 1; null when requestedID is in use or the type cannot be set (the unit does
  // not survive). Mode bits 0 name no mode: the unit starts in its part's default mode.
  IIOUnit* InsertIOUnit(std::uint32_t partType, std::uint32_t requestedID, std::uint32_t modeBits,
                        std::uint32_t modeMask, std::uint32_t componentID = 0,
                        std::uint32_t childID = 0, std::uint32_t packageID = 0);
  bool DeleteIOUnit(std::uint32_t id);
  IIOUnit* GetIOUnit(std::uint32_t id);
  // Units of the part, of every mixer with 255.
  std::uint32_t CountUnitsOfType(std::uint16_t partType, std::uint8_t mixer);
  // The position (from 1) of the unit among the units of its part; count takes their number.
  std::uint32_t GetUnitOrdinal(IIOUnit* unit, std::uint8_t mixer, std::uint32_t& count);
  // The sum over the units, in list order, of their function-block findings; with a list, each
  // unit appends its findings to it.
  std::uint32_t SumUnitValues(std::uint32_t selector, Bo_ns::TObjectsList* list);
  // a before b by an ordinal comparison of the names; false unless both are live units.
  static bool SortIOUnits(Bo_ns::IBlockObject* a, Bo_ns::IBlockObject* b);
  // a before b when a's ID stands earlier in the list (an ID not in it has the index -1).
  static bool OrderByList(const std::vector<std::uint32_t>& ids, Bo_ns::IBlockObject* a,
                          Bo_ns::IBlockObject* b);

 private:
  // Calls visit with each unit of the list, in list order, under the list's lock.
  template <typename Visit>
  void ForEachUnit(Visit&& visit);
  std::uint32_t LowestFreeID();

  TMPObjectVec& units_;
};

// One item per unit: its edit object, value = unit ID, caption = unit name, sub-value = part.
void ListDeviceUnits(IBaseDevice* device, Bo_ns::TObjectsList* list);

}  // namespace Mpd_ns
