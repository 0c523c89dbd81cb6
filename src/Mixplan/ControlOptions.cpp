/*
 * Implements a property manager for the named options of one editor, declared in one group under
 * upper-cased names.
 */
#include "Mixplan/ControlOptions.h"

#include "Platform/Text.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"

namespace Qrbobjedit {

TControlOptions::TControlOptions()
    : Bo_ns::TQRBPropertyManager(nullptr), Bo_ns::IQRBClass(&Bo_ns::EmptyClassID) {}

TControlOptions::~TControlOptions() = default;

Bo_ns::IQRBProperty* TControlOptions::Declare(const wchar_t* name, Bo_ns::ttyp* type) {
  // Names are compared upper-cased, as the parser's assignments name them.
  const std::wstring upper = Platform::ToUpper(std::wstring(name));
  Bo_ns::TQRBPropertyInfoTypesEx description(upper.c_str(), type, &Bo_ns::tstorValue,
                                             &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  // The group gets its number before a property is created under it. Through the folding above,
  // "Min" and "MIN" name the same property.
  SetGroupNumber(kCtrlOptionsGroup, kCtrlOptionsGroupNumber);
  return CreateProperty(description, kCtrlOptionsGroupNumber, true);
}

}  // namespace Qrbobjedit
