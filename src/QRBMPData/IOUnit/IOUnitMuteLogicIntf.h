#pragma once
// The mute logics of a unit: a unit that carries them sets the logic ID of one of them. A unit
// without mute logics does not implement it.
#include <cstdint>

namespace Mpd_ns {

class TLogicID;

class IIOUnitMuteLogic {
 public:
  // True when the mute logic of that index took the logic ID.
  virtual bool SetMuteLogic(std::uint8_t index, const TLogicID& logicID) = 0;

 protected:
  ~IIOUnitMuteLogic() = default;
};

}  // namespace Mpd_ns
