#pragma once
// A small stand-in for the project as item register, with one user schema and owners to number.
#include <memory>
#include <string>
#include <vector>

#include "QRBData/ItemID.h"
#include "QRBData/ItemIDBits.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ResultInfo.h"
#include "support/TestObjects.h"

namespace QrbTest {

// The project: a register that has finished loading unless told otherwise.
class TTestProject : public Bo_ns::TItemRegister {
 public:
  explicit TTestProject(bool loaded = true) {
    if (loaded) SetNoIDCheck(false);
  }
};

// A result info of its own, outside any list, as a repair is handed one.
struct TResultInfo : Bo_ns::TQRBResultInfo {
  TResultInfo() : Bo_ns::TQRBResultInfo(nullptr) {}
  std::wstring Text() { return GetMessage(nullptr); }
};

// Users 1 to 250, none ID 0, reset ID 0, renumbered on deletion, stored in 32 bits.
inline Bo_ns::TObjectIDSchema MakeUserSchema(
    std::int32_t type = Bo_ns::IDSCHEMA_SEQUENTIAL,
    Bo_ns::IItemIDConverter* converter = Bo_ns::GetUIntConverter()) {
  return Bo_ns::TObjectIDSchema(L"User", 77, 1, 250, 0, L"(no user)", 0, type, converter, nullptr);
}

// An owner with its provider, assigned at the given ID.
struct TNumbered {
  TNumbered(std::uint32_t id, Bo_ns::IItemRegister* reg, Bo_ns::TObjectIDSchema* schema)
      : owner(nullptr, id), provider(&owner, nullptr, reg, schema, nullptr) {
    owner.SetID(id, 1);
    provider.MarkIDAssigned();
  }
  QrbTest::TTestNode owner;
  Bo_ns::TItemIDProvider provider;
};

}  // namespace QrbTest
