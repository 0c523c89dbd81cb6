#pragma once
// How every block filter streams described properties: in the manager's table order, through
// the filter's own value operations, each storage place once per run, with the type's converter
// applied before writing and after reading.
#include <cstdint>

namespace Bo_ns {

class IQRBProperty;
class IQRBPropertyManager;
class TBlockFilter;
class TQRBPropertyData;
class TQRBPropertyInfoTypesEx;

// Each property goes through the filter's DoIOProperty; ends after the first result not 0.
std::int16_t StreamProperties(TBlockFilter* filter, IQRBPropertyManager* manager);
// The body of DoIOProperty: the filter names the value after the property around it.
std::int16_t StreamProperty(TBlockFilter* filter, IQRBProperty* property);

void BeforePropertyIO(TBlockFilter* filter, TQRBPropertyInfoTypesEx& description,
                      TQRBPropertyData& cached);
void AfterPropertyIO(TBlockFilter* filter, TQRBPropertyInfoTypesEx& description,
                     TQRBPropertyData& cached);
std::int16_t DoIOObjectProperty(TBlockFilter* filter, TQRBPropertyInfoTypesEx& description,
                                TQRBPropertyData& cached);
std::int16_t DoIONumberProperty(TBlockFilter* filter, TQRBPropertyInfoTypesEx& description,
                                TQRBPropertyData& cached);

}  // namespace Bo_ns
