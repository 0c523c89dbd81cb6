#pragma once
// A UID path written as its IDs, root first, for the UID and provider tests:
//   TUID uid = QrbTest::UIDPath({1, 4, 2});
#include <cstdint>
#include <initializer_list>

#include "QRBData/UID.h"

namespace QrbTest {

inline Bo_ns::TUID UIDPath(std::initializer_list<std::uint32_t> ids) {
  Bo_ns::TUID uid;
  for (std::uint32_t id : ids) uid.Append(id);
  return uid;
}

}  // namespace QrbTest
