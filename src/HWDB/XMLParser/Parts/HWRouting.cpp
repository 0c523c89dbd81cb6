#include "HWDB/XMLParser/Parts/HWRouting.h"

#include "QRBData/PropertyDescription.h"

namespace Hwinfo_ns {

namespace {
const THWPropertyRow kRoutingRows[] = {{L"Offset", &Bo_ns::ttypUInt32},
                                       {L"Count", &Bo_ns::ttypUInt32}};
}

THWRouting::THWRouting(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  static const THWPlainFields fields(kRoutingRows, std::size(kRoutingRows));
  AddFixedFields(fields);
}

}  // namespace Hwinfo_ns
