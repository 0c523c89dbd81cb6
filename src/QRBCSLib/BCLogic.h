#pragma once
// A bitmap of logic states that a device reports, from an address base of 0 or 2000.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBData/BlockObject.h"

namespace Qrbcslib_ns {

class IBCLogic {
 public:
  virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
  // False for another device's logic ID or an address outside the bitmap.
  virtual bool GetLogicState(std::uint32_t logicID, bool& state) = 0;
  virtual std::uint32_t GetPID() = 0;
  // "LX0" or "LX1" (base above 0), then " %02X" for each byte, at most count of them (-1: all).
  virtual std::wstring GetText(std::int32_t count) = 0;

 protected:
  ~IBCLogic() = default;
};

class TBCLogic : public Bo_ns::TBlockObject, public IBCLogic {
 public:
  TBCLogic(Bo_ns::IBlockObject* parent, std::uint32_t base);
  ~TBCLogic() override;

  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TBCLogic"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // PID (4 bytes, big-endian), DID, then the state bytes; false for a payload under 5 bytes. The
  // record carries at most 255 state bytes, its Len being 8-bit.
  bool FromPayload(const std::uint8_t* bytes, std::size_t length);

  Bo_ns::IBlockObject* GetBlockObject() override { return this; }
  bool GetLogicState(std::uint32_t logicID, bool& state) override;
  std::uint32_t GetPID() override { return PID; }
  std::wstring GetText(std::int32_t count) override;

  std::uint32_t GetBase() const { return base_; }
  Bo_ns::TBVVector<std::uint8_t>& States() { return states_; }

  std::uint8_t DID = 0;
  std::uint32_t PID = 0;
  std::uint8_t Len = 0;

 private:
  Bo_ns::TBVVector<std::uint8_t> states_;
  std::uint32_t base_;
};

}  // namespace Qrbcslib_ns
