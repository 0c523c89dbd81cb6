#pragma once
// The data type definition of variable strings: model classes name a string type, and its
// type-definition function turns the definition (and the declaring object's properties) into the
// text, maximum length, options and character filter of each new string.
#include <cstdint>
#include <string>

#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class IBlockObject;
class IQRBPropertyManager;
class TBVarString2;
class TCharFilter;

class TQRBVarStringDef : public TBaseQRBDataTypeDef {
 public:
  // The type name under which the broker keeps the definition.
  static constexpr const wchar_t* kTypeName = L"{710645F4-780E-40BD-B0AC-A88A982115E2}";
  static constexpr std::int32_t kTypeCode = 29;

  TQRBVarStringDef(std::int32_t maxLength, std::int32_t options, const TCharFilter* filter);

  std::int32_t MaxLength;
  std::int32_t Options;
  const TCharFilter* Filter;
};

// The four type parameters of a string, in the order the type-definition function sets them.
struct TQRBVarStringParams {
  std::wstring text;
  std::int32_t maxLength = 255;
  std::int32_t options = 0;
  const TCharFilter* filter = nullptr;
};

// The parameters a definition gives: with a property manager its "FixedSize", "BigSize",
// "NotifyOnChange", "IsObjectLabel", "UTF8" and "UTF8ByteLimit" switches add option bits and
// "MaxLength" and "Value" replace length and text; without one, existingText (the class info's
// parameter 0, when it has one) is the text. Anything but a TQRBVarStringDef gives the defaults.
TQRBVarStringParams GetVarStringParams(TBaseQRBDataTypeDef* typeDef,
                                       IQRBPropertyManager* propertyManager,
                                       const std::wstring* existingText);

// True when a string made with these parameters keeps its text as it stands: a length limit
// counted in characters that the text stays within, no terminating zero and no character that
// counts twice.
bool VarStringKeepsText(const TQRBVarStringParams& params);

// The text of GetVarStringParams when VarStringKeepsText holds of its parameters, found from
// "Value", "MaxLength" and "UTF8" alone; false (text untouched) when the string would change
// the text, or when the definition's options leave the UTF-8 bit to the other switches too.
// Reading a definition's plain text costs three look-ups in place of eight.
bool GetVarStringKeptText(TBaseQRBDataTypeDef* typeDef, IQRBPropertyManager* propertyManager,
                          std::wstring& text);

// The type parameters of a string in the order its class info carries them.
TQRBVarParam MakeVarStringParams(const std::wstring& text, std::int32_t maxLength,
                                 std::int32_t options, const TCharFilter* filter);

// The broker's type-definition function of variable strings: sets the class info's four type
// parameters (text, maximum length, options, filter); always answers true.
bool VarStringTypeDef(TBaseQRBDataTypeDef* typeDef, IBlockObject* owner,
                      IQRBPropertyManager* propertyManager, TQRBClassInfo* info);

}  // namespace Bo_ns
