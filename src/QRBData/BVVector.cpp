#include "QRBData/BVVector.h"

#include "QRBData/QRBDataTImpl.h"

namespace Bo_ns {

template class TBVBaseVector<std::uint8_t>;
template class TBVBaseVector<std::uint16_t>;
template class TBVBaseVector<std::uint32_t>;
template class TBVBaseVector<THexUint>;
template class TBVVector<std::uint8_t>;
template class TBVVector<std::uint16_t>;
template class TBVVector<std::uint32_t>;
template class TBVVector<THexUint>;
template class TBVSet<std::uint32_t>;

}  // namespace Bo_ns
