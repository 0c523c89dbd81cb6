#pragma once
// Keys, encoders and pot providers, as the rest of the model uses them.
#include <cstdint>
#include <deque>
#include <set>
#include <string>

namespace Bo_ns {
class IBOBaseVector;
class IQRBClass;
}  // namespace Bo_ns

namespace Mpd_ns {

class IFixEncoders;
class IMPObject;

// A 32-bit pot (encoder) ID: device number in bits 24-31.
class IPotID {
 public:
  virtual bool IsAssigned() = 0;
  virtual std::uint32_t GetValue() = 0;
  virtual std::uint8_t GetDeviceNumber() = 0;
  virtual void SetDeviceNumber(std::uint8_t number) = 0;
  // The provider's type when assigned and provided, else 0.
  virtual std::uint8_t GetProviderType() = 0;
  // Kind 5 counts as a cross-device reference.
  virtual std::uint8_t GetKind() = 0;
  virtual std::wstring GetText() = 0;

 protected:
  ~IPotID() = default;
};

// The pot-provider types (0 to 25) and the order in which the editors list them.
constexpr int POT_PROVIDER_TYPES = 26;
constexpr std::uint8_t POT_PROVIDER_ORDER[POT_PROVIDER_TYPES] = {
    0, 10, 11, 12, 13, 14, 45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 16, 17, 18, 19, 20, 21};

class IPotProviderID {
 public:
  virtual std::uint8_t GetProviderType() = 0;
  virtual std::uint16_t GetBaseAddress() = 0;
  virtual IMPObject* GetObject() = 0;
  // Base plus offset.
  virtual std::uint16_t GetFirstAddress() = 0;
  virtual std::uint16_t GetLength() = 0;
  // Length 0 releases the block and sets the base to 0.
  virtual void SetAddrRange(std::uint16_t length) = 0;
  virtual IPotID* GetFirstPotID() = 0;
  virtual std::wstring GetNameText() = 0;
  // The owner's repair of encoder IDs and names; null when the owner has none.
  virtual IFixEncoders* GetFixEncoders() = 0;

 protected:
  ~IPotProviderID() = default;
};

using TPotProviderIDs = std::deque<IPotProviderID*>;

class IAllocProvider;

// A block of pot addresses of an owner (an encoder entry, a unit's encoder block); with the
// free-range search over a pot allocation list, which follows the rules of the logic search.
class TPotProviderID : public IPotProviderID {
 public:
  static bool FindFreeRange(std::uint16_t& start, std::uint16_t length, std::int32_t limit,
                            const TPotProviderIDs& list, const std::set<std::uint16_t>* excluded);
  // Ascending first address.
  static void Sort(TPotProviderIDs& list);

  // A block of the owner's own: index is its number among the owner's blocks.
  TPotProviderID(IMPObject* owner, std::uint8_t type, std::uint32_t index);
  ~TPotProviderID();
  TPotProviderID(const TPotProviderID&) = delete;
  TPotProviderID& operator=(const TPotProviderID&) = delete;

  std::uint8_t GetProviderType() override { return type_; }
  std::uint16_t GetBaseAddress() override { return base_; }
  IMPObject* GetObject() override { return owner_; }
  std::uint16_t GetFirstAddress() override { return static_cast<std::uint16_t>(base_ + offset_); }
  std::uint16_t GetLength() override { return length_; }
  // Takes a block of that length at the owner's allocator (length 0 gives it back).
  void SetAddrRange(std::uint16_t length) override { TrySetAddrRange(length); }
  IPotID* GetFirstPotID() override { return nullptr; }
  std::wstring GetNameText() override { return name_; }
  IFixEncoders* GetFixEncoders() override;

  // False when the allocator has no free range of that length; the block is then unchanged.
  bool TrySetAddrRange(std::uint16_t length);
  // A block inside another block: base and length are given, nothing is allocated.
  void PlaceInside(std::uint16_t base, std::uint16_t offset, std::uint16_t length);
  std::uint32_t GetNumber() const { return index_; }
  // The rename flag lets a new name replace one that is already set.
  void SetName(const std::wstring& name, bool rename);

 private:
  void Release();

  IMPObject* owner_;
  IAllocProvider* allocator_ = nullptr;
  std::uint8_t type_;
  std::uint32_t index_;
  std::uint16_t base_ = 0;
  std::uint16_t offset_ = 0;
  std::uint16_t length_ = 0;
  bool allocated_ = false;
  std::wstring name_;
};

// Index = provider type: "(None)", "Module" ... "Fader"; empty outside the table.
const wchar_t* GetPotProviderTypeName(std::uint32_t type);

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

// A carrier of panel keys (the device's collector of virtual-key carriers is one).
class IKeyCarrier {
 public:
  virtual ~IKeyCarrier() = default;
  // Key operations of a carrier and of the objects that pass them on to one.
  // The carrier's keys ("Keys", child index 2).
  virtual Bo_ns::IBOBaseVector* GetKeys() { return nullptr; }
  virtual IKey* GetKeyByID(std::uint32_t /*number*/) { return nullptr; }
  // The key with that number, inserted when missing.
  virtual IKey* InsertIndependentKey(std::uint32_t /*number*/) { return nullptr; }
  virtual bool DeleteIndependentKey(std::uint32_t /*number*/) { return false; }
  virtual std::uint32_t CountKeys() { return 0; }
  // Brings the carrier's block of key addresses in line with its owner.
  virtual void RefreshKeyCarrier() {}
  virtual bool HasFaderStrip() { return false; }
  virtual std::int32_t GetMaxFaderLayers() { return 0; }
  // What the key-function catalogue filters a carrier's functions by: the kind of its keys'
  // logic addresses (0 none, 1 and 3 own signals per key, 2 bound to a fader strip) and its
  // panel type. A carrier that knows neither answers 0, which no filter allows.
  virtual std::uint8_t GetLogicKind() { return 0; }
  virtual std::uint32_t GetPanelType() { return 0; }
};

class IFaderEncoder {
 public:
  virtual ~IFaderEncoder() = default;
  // Fader-encoder operations of a unit and a device.
  virtual IMPObject* AsFaderEncoderMPO() { return nullptr; }
};

class IDisplay {
 public:
  virtual ~IDisplay() = default;
  // Display operations of a unit and a device.
  virtual IMPObject* AsDisplayMPO() { return nullptr; }
};

class IEncoder {
 public:
  virtual std::uint8_t GetEncoderType() = 0;
  virtual IPotProviderID* GetPotProviderID() = 0;

 protected:
  ~IEncoder() = default;
};

}  // namespace Mpd_ns
