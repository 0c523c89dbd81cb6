#pragma once
// The type exchange of a unit: whether the device has room for what the new type needs, what
// of the old type the new one cannot keep, the warnings shown after it, and the user
// connections of components that the new type's part options redirect. The unit owns one and
// hands its exchange steps to it.
#include <cstdint>
#include <utility>
#include <vector>

namespace Mpd_ns {

class TIOUnit;
struct TPrevTypeInfo;

class TUnitExchange {
 public:
  explicit TUnitExchange(TIOUnit& unit);
  TUnitExchange(const TUnitExchange&) = delete;
  TUnitExchange& operator=(const TUnitExchange&) = delete;

  // False, after showing the refusal, when the device cannot hand out the logic or pot
  // addresses that the new type needs beyond the old one.
  bool CheckResources(const TPrevTypeInfo& previous);
  // Interface names and channels go unless the new part lists the old type as compatible.
  bool ReleaseIncompatibles(const TPrevTypeInfo& previous);
  // The database's exchange warning with the channels it re-initialises; a core controller's
  // redundancy option follows the new part.
  void ShowMessages(const TPrevTypeInfo& previous);
  // Shows a refusal of the message table with an OK button.
  void ShowRefusal(std::uint32_t code);
  // The part options "from~to" of the exchange from the previous type, in place of the last.
  void TakeUserConnectionOptions(const TPrevTypeInfo& previous);
  // Pairs (from, to) of child or component IDs; each serves one restored connection.
  std::vector<std::pair<std::uint32_t, std::uint32_t>>& GetUserConnectionOptions() {
    return userConnectionOptions_;
  }

 private:
  TIOUnit& unit_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> userConnectionOptions_;
};

}  // namespace Mpd_ns
