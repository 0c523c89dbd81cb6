#pragma once
// The pass that switches a freshly loaded or copied tree's reference system on: every item-ID
// provider streamed as a child is marked assigned and every live UID reference resolved.
#include <cstdint>

#include "QRBData/PassFilterBase.h"

namespace Bo_ns {

class IItemIDProvider;

// An object that owns an item-ID provider.
class IItemIDProviding {
 public:
  virtual IItemIDProvider* GetItemIDProvider() = 0;

 protected:
  ~IItemIDProviding() = default;
};

class TBlockFilterRefSystem : public PassFilterBase {
 public:
  // The direction is always 2 (write); callers give mode flags 0x10 and enable true.
  TBlockFilterRefSystem(std::uint32_t modeFlags, bool enable);
  ~TBlockFilterRefSystem() override;

  // Enables the child, then walks it; the direction is not tested.
  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;
  // Nothing: objects held only by properties are not visited.
  std::int16_t DoIOProperty(IQRBProperty* property) override;
  bool StreamsPropertiesAsValues() const override { return false; }

  virtual void EnableReferences(IBlockObject* object);

 private:
  bool enable_;
};

}  // namespace Bo_ns
