#pragma once
// The hardware unit of a device, the key of a unit item and the stream name of an audio-network
// stream, as the rest of the model uses them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {

class IMPObject;

// Shared by all units of a device between the two steps of a hardware-database update.
using TUnitUpdateMap = std::map<std::uint32_t, std::vector<IMPObject*>>;

class IIOUnit {
 public:
  // Its own deletion flag or its project's.
  virtual bool IsBeingDeleted() = 0;
  // The two identifying numbers of the unit's hardware part.
  virtual void GetHWPartNumbers(std::uint32_t& first, std::uint32_t& second) = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual std::wstring GetUnitName() = 0;
  virtual Bo_ns::IBlockObject* GetTFTAssistant() = 0;
  virtual bool HasFader() = 0;
  // Gives the unit that part and rebuilds it.
  virtual bool SetType(std::uint32_t partNumber, std::uint32_t* packageNumber,
                       Bo_ns::IBlockObject* component, std::uint32_t childID) = 0;
  // The unit's steps of a hardware-database update: phase 1 before the children are updated,
  // phase 0 after.
  virtual void HWInfoUpdateHook(std::uint32_t phase, std::uint32_t currentVersion,
                                std::uint32_t newVersion, TUnitUpdateMap& shared) = 0;

 protected:
  ~IIOUnit() = default;
};

// A unit item: a port or item of one unit of one device.
class TBUnitItemIdent {
 public:
  TBUnitItemIdent() = default;
  TBUnitItemIdent(std::uint8_t device, std::uint16_t unit, std::uint16_t itemIndex)
      : device_(device), unit_(unit), itemIndex_(itemIndex) {}
  std::uint8_t GetDevice() const { return device_; }
  std::uint16_t GetUnit() const { return unit_; }
  std::uint16_t GetItemIndex() const { return itemIndex_; }

 private:
  std::uint8_t device_ = 0;
  std::uint16_t unit_ = 0;
  std::uint16_t itemIndex_ = 0;
};

// The compact five-byte key of a unit item: kind byte, 16-bit ID, 16-bit sub number.
struct TShortIdent {
  std::uint8_t kind = 0;
  std::uint16_t id = 0;
  std::uint16_t sub = 0;
  void Init(std::uint8_t kindByte, std::uint16_t identifier, std::uint16_t subNumber) {
    kind = kindByte;
    id = identifier;
    sub = subNumber;
  }
  bool operator==(const TShortIdent&) const = default;
};

class IStreamNameID {
 public:
  virtual std::wstring GetText() = 0;
  virtual bool SetText(const std::wstring& text) = 0;

 protected:
  ~IStreamNameID() = default;
};

}  // namespace Mpd_ns
