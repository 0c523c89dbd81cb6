#include "QRBData/VarStringDef.h"

#include <algorithm>
#include <utility>

#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"

namespace Bo_ns {

namespace {

struct TOptionSwitch {
  const wchar_t* name;
  std::int32_t bit;
};

constexpr TOptionSwitch kOptionSwitches[] = {
    {L"FixedSize", 0x08},     {L"BigSize", 0x10}, {L"NotifyOnChange", 0x20},
    {L"IsObjectLabel", 0x04}, {L"UTF8", 0x40},    {L"UTF8ByteLimit", 0x80},
};

bool HasProperty(IQRBPropertyManager* manager, const wchar_t* name) {
  return manager->GetProperty(name, false) != nullptr;
}

}  // namespace

TQRBVarStringDef::TQRBVarStringDef(std::int32_t maxLength, std::int32_t options,
                                   const TCharFilter* filter)
    : TBaseQRBDataTypeDef(&ClassID_TBVarString2, kTypeCode),
      MaxLength(maxLength),
      Options(options),
      Filter(filter) {}

TQRBVarStringParams GetVarStringParams(TBaseQRBDataTypeDef* typeDef,
                                       IQRBPropertyManager* propertyManager,
                                       const std::wstring* existingText) {
  TQRBVarStringParams params;
  auto* def = dynamic_cast<TQRBVarStringDef*>(typeDef);
  if (!def) return params;
  params.filter = def->Filter;
  if (!propertyManager) {
    if (existingText) params.text = *existingText;
    params.maxLength = def->MaxLength;
    params.options = def->Options;
    return params;
  }
  params.options = def->Options;
  for (const TOptionSwitch& entry : kOptionSwitches)
    if (HasProperty(propertyManager, entry.name) && propertyManager->GetPropertyBool(entry.name))
      params.options += entry.bit;
  params.maxLength = HasProperty(propertyManager, L"MaxLength")
                         ? propertyManager->GetPropertyInt32(L"MaxLength")
                         : def->MaxLength;
  params.text = propertyManager->GetPropertyText(L"Value", nullptr, std::wstring());
  return params;
}

bool VarStringKeepsText(const TQRBVarStringParams& params) {
  const auto options = static_cast<std::uint16_t>(params.options);
  const std::int64_t limit = std::clamp<std::int64_t>(params.maxLength, 0, 0xFFFF);
  if ((options & VS_UTF8) || static_cast<std::int64_t>(params.text.size()) > limit) return false;
  for (wchar_t c : params.text)
    if (c == 0 || static_cast<std::uint32_t>(c) >= 0xD800) return false;
  return true;
}

bool GetVarStringKeptText(TBaseQRBDataTypeDef* typeDef, IQRBPropertyManager* propertyManager,
                          std::wstring& text) {
  auto* def = dynamic_cast<TQRBVarStringDef*>(typeDef);
  if (!def || !propertyManager) return false;
  // The switches add their bits to the definition's options: with none of the bits below the
  // UTF-8 bit that a switch adds already set, no sum carries into it, and the UTF-8 switch alone
  // turns it over.
  std::int32_t lowerSwitches = 0;
  for (const TOptionSwitch& entry : kOptionSwitches)
    if (entry.bit < VS_UTF8) lowerSwitches |= entry.bit;
  if (def->Options & lowerSwitches) return false;
  TQRBVarStringParams params;
  params.options = def->Options;
  if (HasProperty(propertyManager, L"UTF8") && propertyManager->GetPropertyBool(L"UTF8"))
    params.options ^= VS_UTF8;
  params.maxLength = HasProperty(propertyManager, L"MaxLength")
                         ? propertyManager->GetPropertyInt32(L"MaxLength")
                         : def->MaxLength;
  params.text = propertyManager->GetPropertyText(L"Value", nullptr, std::wstring());
  if (!VarStringKeepsText(params)) return false;
  text = std::move(params.text);
  return true;
}

bool VarStringTypeDef(TBaseQRBDataTypeDef* typeDef, IBlockObject*,
                      IQRBPropertyManager* propertyManager, TQRBClassInfo* info) {
  if (!info) return true;
  const bool hasText = info->GetParamCount() > 0;
  const std::wstring existing = hasText ? info->GetParam(0).GetText() : std::wstring();
  TQRBVarStringParams params =
      GetVarStringParams(typeDef, propertyManager, hasText ? &existing : nullptr);
  info->SetParams(
      MakeVarStringParams(params.text, params.maxLength, params.options, params.filter));
  return true;
}

TQRBVarParam MakeVarStringParams(const std::wstring& text, std::int32_t maxLength,
                                 std::int32_t options, const TCharFilter* filter) {
  return TQRBVarParam(TQRBPropertyData(text), TQRBPropertyData(maxLength),
                      TQRBPropertyData(options),
                      TQRBPropertyData(const_cast<void*>(static_cast<const void*>(filter))));
}

}  // namespace Bo_ns
