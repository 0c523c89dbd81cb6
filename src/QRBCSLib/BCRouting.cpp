#include "QRBCSLib/BCRouting.h"

#include <algorithm>

#include "QRBCSLib/CSDataConversions.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/QRBDataTImpl.h"

namespace Bo_ns {
template class TBOVector<Qrbcslib_ns::TBCCrosspoint, 0, 0>;
}

namespace Qrbcslib_ns {

TBCCrosspoint::TBCCrosspoint(Bo_ns::IBlockObject* parent) : TBlockObject(parent, 0, false, 0) {}

void TBCCrosspoint::DoIOObject(Bo_ns::TBlockFilter* filter) {
  filter->DoIOUInt32(L"OutputAddr", &OutputAddr);
  filter->DoIOUInt32(L"InputAddr", &InputAddr);
}

TBCRouting::TBCRouting(Bo_ns::IBlockObject* parent)
    : TBlockObject(parent, 0, false, 0), crosspoints_(parent, 2, L"Vector", 0) {
  ClearValues();
}

TBCRouting::~TBCRouting() = default;

TBCCrosspoint* TBCRouting::AddCrosspoint(std::uint32_t output, std::uint32_t input) {
  auto* crosspoint = dynamic_cast<TBCCrosspoint*>(crosspoints_.InsertNew(-1));
  if (!crosspoint) return nullptr;
  crosspoint->OutputAddr = output;
  crosspoint->InputAddr = input;
  CPCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(crosspoints_.Size(), 255));
  return crosspoint;
}

void TBCRouting::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  const std::int32_t direction = values->GetDirection();
  // The count always tells the vector's size.
  if (direction == Bo_ns::BF_DIR_WRITE)
    CPCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(crosspoints_.Size(), 255));
  values->DoIOUInt32(L"PID", &PID);
  values->DoIOUInt8(L"DID", &DID);
  values->DoIOUInt8(L"CPCount", &CPCount);
  if (direction == Bo_ns::BF_DIR_READ) {
    const std::uint8_t announced = CPCount;
    crosspoints_.Clear();
    CPCount = 0;
    for (std::uint32_t i = 0; i < announced; ++i) {
      std::uint32_t output = 0;
      std::uint32_t input = 0;
      // A block that ends early gives only the pairs it holds.
      if (values->DoIOUInt32(L"OutAddr", &output) >= Bo_ns::BF_MISSING) break;
      if (values->DoIOUInt32(L"InAddr", &input) >= Bo_ns::BF_MISSING) break;
      AddCrosspoint(output, input);
    }
  } else if (direction == Bo_ns::BF_DIR_CLEAR_VALUES) {
    crosspoints_.Clear();
  } else {
    for (std::uint32_t i = 0; i < CPCount; ++i) {
      TBCCrosspoint* crosspoint = crosspoints_[i];
      if (!crosspoint) break;
      values->DoIOUInt32(L"CP->OutputAddr", &crosspoint->OutputAddr);
      values->DoIOUInt32(L"CP->InputAddr", &crosspoint->InputAddr);
    }
  }
  EndIO(values);
}

bool TBCRouting::FromPayload(const std::uint8_t* bytes, std::size_t length) {
  crosspoints_.Clear();
  CPCount = 0;
  if (!bytes || length < 6) return false;
  PID = ReadBigEndian32(bytes);
  DID = bytes[4];
  const std::size_t present = std::min<std::size_t>(bytes[5], (length - 6) / 8);
  for (std::size_t i = 0; i < present; ++i) {
    const std::uint8_t* entry = bytes + 6 + 8 * i;
    AddCrosspoint(ReadBigEndian32(entry), ReadBigEndian32(entry + 4));
  }
  return true;
}

}  // namespace Qrbcslib_ns
