/*
 * Keeps one process-wide list that maps a value type to its parameter description. Each access
 * holds the list's mutex, and a lookup is a linear search. Descriptions are stored as plain
 * pointers and stay the caller's.
 */
#include "Components/Controls/QRBObjectEditor/QRBControlConfig.h"

#include <mutex>
#include <typeindex>
#include <vector>

namespace Qrbobjedit {

namespace {

struct TParamDescList {
  std::mutex mutex;
  std::vector<TParamDesc4Type> entries;
};

TParamDescList& ParamDescs() {
  static TParamDescList list;
  return list;
}

}  // namespace

bool RegisterParamDesc4Type(Bo_ns::TQRBPropertyInfoTypesEx* description, const std::type_info& type) {
  auto& list = ParamDescs();
  // Held over both the search and the append, so two threads cannot both add the same type.
  std::lock_guard lock(list.mutex);
  for (const TParamDesc4Type& entry : list.entries)
    if (*entry.type == type) return false;
  list.entries.push_back(TParamDesc4Type{&type, description});
  return true;
}

Bo_ns::TQRBPropertyInfoTypesEx* FindParamDesc4Type(const std::type_info& type) {
  auto& list = ParamDescs();
  std::lock_guard lock(list.mutex);
  for (const TParamDesc4Type& entry : list.entries)
    if (*entry.type == type) return entry.description;
  return nullptr;
}

std::size_t CountParamDesc4Types() {
  auto& list = ParamDescs();
  std::lock_guard lock(list.mutex);
  return list.entries.size();
}

}  // namespace Qrbobjedit
