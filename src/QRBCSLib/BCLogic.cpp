#include "QRBCSLib/BCLogic.h"

#include <algorithm>

#include "Platform/Format.h"
#include "QRBCSLib/CSDataConversions.h"
#include "QRBData/BlockFilter.h"

namespace Qrbcslib_ns {

namespace {
// Logic addresses of base 0 start after the four reserved ones.
constexpr std::uint32_t kBaseZeroOffset = 4;
constexpr std::size_t kMaxStateBytes = 255;
}  // namespace

TBCLogic::TBCLogic(Bo_ns::IBlockObject* parent, std::uint32_t base)
    : TBlockObject(parent, 0, false, 0), states_(this, 1, L"BVVector", 0), base_(base) {
  ClearValues();
}

TBCLogic::~TBCLogic() = default;

void TBCLogic::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOUInt32(L"PID", &PID);
  values->DoIOUInt8(L"DID", &DID);
  const std::int32_t direction = values->GetDirection();
  if (direction == Bo_ns::BF_DIR_READ) {
    values->DoIOUInt8(L"Len", &Len);
    const std::uint8_t zero = 0;
    states_.Resize(Len, &zero);
    for (std::uint32_t i = 0; i < Len; ++i) values->DoIOUInt8(L"Data", &states_[i]);
  } else {
    if (direction == Bo_ns::BF_DIR_CLEAR_VALUES) states_.Clear();
    Len = static_cast<std::uint8_t>(std::min<std::uint32_t>(states_.Size(), kMaxStateBytes));
    values->DoIOUInt8(L"Len", &Len);
    for (std::uint32_t i = 0; i < Len; ++i) values->DoIOUInt8(L"Data", &states_[i]);
  }
  EndIO(values);
}

bool TBCLogic::FromPayload(const std::uint8_t* bytes, std::size_t length) {
  states_.Clear();
  Len = 0;
  if (!bytes || length < 5) return false;
  PID = ReadBigEndian32(bytes);
  DID = bytes[4];
  const std::size_t count = std::min(length - 5, kMaxStateBytes);
  const std::uint8_t zero = 0;
  states_.Resize(static_cast<std::uint32_t>(count), &zero);
  for (std::size_t i = 0; i < count; ++i) states_[static_cast<std::uint32_t>(i)] = bytes[5 + i];
  Len = static_cast<std::uint8_t>(count);
  return true;
}

bool TBCLogic::GetLogicState(std::uint32_t logicID, bool& state) {
  if ((logicID >> 24) != DID) return false;
  const std::uint32_t address = logicID & 0xFFFFu;
  const std::uint32_t bit = address - base_ - (base_ == 0 ? kBaseZeroOffset : 0);
  if (bit / 8 >= states_.Size()) return false;
  state = ((states_[bit / 8] >> (bit % 8)) & 1) != 0;
  return true;
}

std::wstring TBCLogic::GetText(std::int32_t count) {
  std::wstring text = base_ > 0 ? L"LX1" : L"LX0";
  const std::uint32_t size = states_.Size();
  const std::uint32_t shown =
      count < 0 ? size : std::min<std::uint32_t>(size, static_cast<std::uint32_t>(count));
  for (std::uint32_t i = 0; i < shown; ++i) text += Platform::FormatW(L" %02X", states_[i]);
  return text;
}

}  // namespace Qrbcslib_ns
