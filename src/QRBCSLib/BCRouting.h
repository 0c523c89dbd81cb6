#pragma once
// The routing state a device reports: its crosspoints, each an output connected to an input.
#include <cstddef>
#include <cstdint>

#include "QRBData/BOVector.h"
#include "QRBData/BlockObject.h"

namespace Qrbcslib_ns {

class TBCCrosspoint : public Bo_ns::TBlockObject {
 public:
  explicit TBCCrosspoint(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TBCCrosspoint"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  std::uint32_t OutputAddr = 0;
  std::uint32_t InputAddr = 0;
};

class TBCRouting : public Bo_ns::TBlockObject {
 public:
  // The crosspoints' vector lives under the record's own parent (the message).
  explicit TBCRouting(Bo_ns::IBlockObject* parent);
  ~TBCRouting() override;

  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TBCRouting"; }
  // The pairs are read as "OutAddr"/"InAddr" and written as "CP->OutputAddr"/"CP->InputAddr";
  // the binary formats carry them by position.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // PID (4 bytes), DID, the count, then 8 bytes per crosspoint, all big-endian. Only the
  // crosspoints the payload holds are taken; false for a payload under 6 bytes.
  bool FromPayload(const std::uint8_t* bytes, std::size_t length);

  Bo_ns::TBOVector<TBCCrosspoint, 0, 0>& Crosspoints() { return crosspoints_; }
  // Appends a crosspoint and counts it.
  TBCCrosspoint* AddCrosspoint(std::uint32_t output, std::uint32_t input);

  std::uint8_t DID = 0;
  std::uint32_t PID = 0;
  std::uint8_t CPCount = 0;

 private:
  Bo_ns::TBOVector<TBCCrosspoint, 0, 0> crosspoints_;
};

}  // namespace Qrbcslib_ns

namespace Bo_ns {
extern template class TBOVector<Qrbcslib_ns::TBCCrosspoint, 0, 0>;
}
