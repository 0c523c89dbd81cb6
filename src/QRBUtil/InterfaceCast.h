#pragma once
// A cast from one interface of an object to another that searches each class once.
// dynamic_cast walks the whole class hierarchy on every call, comparing type names, which costs
// more than the look-ups of a walk over a vector of model objects. No class here inherits
// virtually, so the cast moves every object of one most-derived class, seen through the same
// base subobject, by the same distance: that distance is learnt by the first cast of the class
// and reused. Each thread keeps its own table, so no lock is taken.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Qrbutil_ns {

namespace interface_cast_detail {

struct TClassPlace {
  const std::type_info* type;
  // Where the source subobject lies in the whole object.
  std::ptrdiff_t from;
  bool operator==(const TClassPlace& other) const {
    return type == other.type && from == other.from;
  }
};

struct TClassPlaceHash {
  std::size_t operator()(const TClassPlace& place) const {
    return std::hash<const void*>()(place.type) ^
           (std::hash<std::ptrdiff_t>()(place.from) * 0x9E3779B97F4A7C15ull);
  }
};

// The distance from the whole object to the target subobject; none when the class has none.
struct TCastAnswer {
  bool found;
  std::ptrdiff_t to;
};

// Set when the first of a thread's tables ends with the thread (at exit for the main thread,
// before the static objects'): a cast made after that, by a destructor that runs later, asks
// dynamic_cast. A plain flag needs no destructor, so it can still be read then.
inline thread_local bool tablesEnded = false;

struct TKnownCasts {
  std::unordered_map<TClassPlace, TCastAnswer, TClassPlaceHash> answers;
  ~TKnownCasts() { tablesEnded = true; }
};

// The last answers of one cast, in front of the thread's table: a walk over many objects of a few
// classes asks the same few places again and again. An empty way holds no type.
struct TRecentCasts {
  static constexpr std::size_t kWays = 4;
  TClassPlace places[kWays] = {};
  TCastAnswer answers[kWays] = {};
  static std::size_t WayOf(const TClassPlace& place) {
    return (reinterpret_cast<std::uintptr_t>(place.type) >> 4 ^
            static_cast<std::uintptr_t>(place.from)) &
           (kWays - 1);
  }
};

}  // namespace interface_cast_detail

// The same answer as dynamic_cast<To*>(object), null for a null object.
template <class To, class From>
To* InterfaceCast(From* object) {
  static_assert(std::is_polymorphic_v<From>, "the source must be polymorphic");
  static_assert(!std::is_const_v<From>, "the source must not be const");
  using namespace interface_cast_detail;
  if (!object) return nullptr;
  // Both come from the object's virtual table: no search.
  char* whole = static_cast<char*>(dynamic_cast<void*>(object));
  const TClassPlace place{&typeid(*object), reinterpret_cast<char*>(object) - whole};
  if (tablesEnded) return dynamic_cast<To*>(object);
  thread_local TRecentCasts recent;
  const std::size_t way = TRecentCasts::WayOf(place);
  if (recent.places[way] == place) {
    const TCastAnswer& answer = recent.answers[way];
    return answer.found ? reinterpret_cast<To*>(whole + answer.to) : nullptr;
  }
  thread_local TKnownCasts table;
  auto& known = table.answers;
  auto found = known.find(place);
  if (found == known.end()) {
    To* cast = dynamic_cast<To*>(object);
    const TCastAnswer answer{cast != nullptr,
                             cast ? reinterpret_cast<char*>(cast) - whole : std::ptrdiff_t(0)};
    found = known.emplace(place, answer).first;
  }
  recent.places[way] = place;
  recent.answers[way] = found->second;
  return found->second.found ? reinterpret_cast<To*>(whole + found->second.to) : nullptr;
}

}  // namespace Qrbutil_ns
