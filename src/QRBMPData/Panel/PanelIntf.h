#pragma once
// Keys, encoders and pot providers, as the rest of the model uses them.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IQRBClass;
}

namespace Mpd_ns {

class IMPObject;

// The pot-provider types (0 to 25) and the order in which the editors list them.
constexpr int POT_PROVIDER_TYPES = 26;
constexpr std::uint8_t POT_PROVIDER_ORDER[POT_PROVIDER_TYPES] = {
    0, 10, 11, 12, 13, 14, 45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 16, 17, 18, 19, 20, 21};

class IPotProviderID {
 public:
  virtual std::uint8_t GetProviderType() = 0;
  virtual std::uint16_t GetBaseAddress() = 0;
  virtual IMPObject* GetObject() = 0;

 protected:
  ~IPotProviderID() = default;
};

class IPotIDProvider {
 public:
  virtual std::wstring GetText() = 0;
  virtual Bo_ns::IQRBClass* AsClass() = 0;

 protected:
  ~IPotIDProvider() = default;
};

class IPotIDProviding {
 public:
  virtual std::uint32_t GetPotProviderCount(std::uint8_t selector) = 0;
  virtual IPotIDProvider* GetPotProvider(std::uint8_t selector, std::uint32_t index) = 0;

 protected:
  ~IPotIDProviding() = default;
};

// Kind of a key carrier whose keys sit on a fader.
constexpr std::uint8_t KEYCARRIER_KIND_FADER = 2;

class IKey {
 public:
  virtual std::uint16_t GetFunctionCode() = 0;
  // The 8-bit "QRB_HW_KEYTYPE" of the key's hardware part; 0 when the part has none.
  virtual std::uint8_t GetHWKeyType() = 0;
  // The kind of the key carrier that owns the key (KEYCARRIER_KIND_FADER on a fader).
  virtual std::uint8_t GetCarrierKind() = 0;
  virtual std::uint8_t GetKeyKind() = 0;
  // The name of the key's colour list; empty when it has none.
  virtual std::wstring GetColorListName() = 0;
  // The configuration's "AllowUserdefColors".
  virtual bool AllowsUserdefColors() = 0;

 protected:
  ~IKey() = default;
};

class IEncoder {
 public:
  virtual std::uint8_t GetEncoderType() = 0;
  virtual IPotProviderID* GetPotProviderID() = 0;

 protected:
  ~IEncoder() = default;
};

}  // namespace Mpd_ns
