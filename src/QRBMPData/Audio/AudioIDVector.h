#pragma once
// A list of audio IDs that a model object owns (the multichannel sources of a downmix): every
// element is the owner's and entered in the project's register of audio IDs, however it got
// into the list (insert, resize, read, copy).
#include <cstdint>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBMPData/Audio/AudioID.h"

namespace Mpd_ns {

class TAudioIDVector : public Bo_ns::TBVIVector<TAudioID> {
 public:
  TAudioIDVector(Bo_ns::IBlockObject* owner, std::uint32_t id, const wchar_t* elemName,
                 TRegister* registry);

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TAudioIDVector"; }
  void Resize(std::uint32_t count, const TAudioID* fill) override;
  // The element takes the value of value (empty without one), never its owner or register.
  TAudioID* Insert(std::uint32_t index, const TAudioID* value) override;
  TAudioID* Insert(iterator position, const TAudioID* value) override;
  TAudioID GetDefaultValue() override;

  // The element at index, null past the end (no log line, unlike the index operator).
  TAudioID* At(std::uint32_t index);

 private:
  Bo_ns::IBlockObject* owner_;
};

}  // namespace Mpd_ns

namespace Bo_ns {
extern template class TBVBaseVector<Mpd_ns::TAudioID>;
extern template class TBVIVector<Mpd_ns::TAudioID>;
}  // namespace Bo_ns
