#pragma once
// Finding a property that an object streams by name where its table is expected to hold it: a
// class that streams its properties in the order it registered them finds each where it stands,
// without hashing the name.
#include <atomic>
#include <cstdint>
#include <string>

#include "QRBData/PropertyManager.h"

namespace Bo_ns {

// Whether the name spells the registered one, which is kept upper case; a name outside ASCII is
// left to the look-up by name.
inline bool SpellsPropertyName(const wchar_t* name, const std::wstring& registered) {
  std::size_t i = 0;
  for (; name[i]; ++i) {
    wchar_t ch = name[i];
    if (static_cast<std::uint32_t>(ch) >= 0x80 || i >= registered.size()) return false;
    if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - 0x20);
    if (ch != registered[i]) return false;
  }
  return i == registered.size();
}

// The property at the position when it carries the name (the registered shared text itself, or
// spelt alike), else null. The caller holds the table's lock.
inline IQRBProperty* PropertyAtIfNamed(TQRBPropertyManager& manager, std::uint32_t position,
                                       const wchar_t* name) {
  if (position >= manager.GetPropertyCount()) return nullptr;
  IQRBProperty* property = manager.GetPropertyAt(position);
  const std::wstring& registered = property->GetName();
  return registered.c_str() == name || SpellsPropertyName(name, registered) ? property : nullptr;
}

// The manager's own property of the name, looked for first at the position, by name where
// another property stands there. Registration keeps one property per name, so the one found at
// the position is the one the name finds.
inline IQRBProperty* PropertyAtOrByName(TQRBPropertyManager& manager, std::uint32_t position,
                                        const wchar_t* name) {
  {
    TQRBPropertyManager::TLock lock(manager, false, "PropertyAtOrByName");
    if (IQRBProperty* property = PropertyAtIfNamed(manager, position, name)) return property;
  }
  return manager.GetProperty(name, false);
}

// The positions at which the objects of a class held a property last: objects registered in a
// few different orders (a class's parts add their own properties first) each find theirs.
struct TLearntPositions {
  static constexpr std::uint32_t kWays = 4;
  std::atomic<std::uint32_t> at[kWays] = {0, 0, 0, 0};
  std::atomic<std::uint32_t> next{0};
};

// The same with the positions learnt from the objects before: a property found by name leaves
// its position for the next ones. The caller holds the table's lock.
inline IQRBProperty* PropertyAtLearntPositionHeld(TQRBPropertyManager& manager,
                                                  TLearntPositions& positions,
                                                  const wchar_t* name) {
  const std::uint32_t count = manager.GetPropertyCount();
  for (const std::atomic<std::uint32_t>& way : positions.at)
    if (IQRBProperty* property =
            PropertyAtIfNamed(manager, way.load(std::memory_order_relaxed), name))
      return property;
  IQRBProperty* found = manager.GetProperty(name, false);
  for (std::uint32_t i = 0; found && i < count; ++i)
    if (manager.GetPropertyAt(i) == found) {
      const std::uint32_t way =
          positions.next.fetch_add(1, std::memory_order_relaxed) % TLearntPositions::kWays;
      positions.at[way].store(i, std::memory_order_relaxed);
      break;
    }
  return found;
}

inline IQRBProperty* PropertyAtLearntPosition(TQRBPropertyManager& manager,
                                              TLearntPositions& positions, const wchar_t* name) {
  TQRBPropertyManager::TLock lock(manager, false, "PropertyAtLearntPosition");
  return PropertyAtLearntPositionHeld(manager, positions, name);
}

}  // namespace Bo_ns
