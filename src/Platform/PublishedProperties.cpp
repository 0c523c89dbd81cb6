#include "Platform/PublishedProperties.h"

#include <utility>

#include "Platform/Text.h"

namespace Platform {

PublishedPropertyTable::PublishedPropertyTable(std::wstring componentName)
    : componentName_(std::move(componentName)) {}

void PublishedPropertyTable::AddInteger(const std::wstring& name, std::int32_t value) {
  properties_[ToUpper(name)] = Property{PublishedKind::Integer, value, {}};
}

void PublishedPropertyTable::AddEnumeration(const std::wstring& name,
                                            std::vector<std::wstring> valueNames,
                                            std::size_t current) {
  properties_[ToUpper(name)] = Property{PublishedKind::Enumeration,
                                        static_cast<std::int32_t>(current), std::move(valueNames)};
}

void PublishedPropertyTable::AddBoolean(const std::wstring& name, bool value) {
  AddEnumeration(name, {L"False", L"True"}, value ? 1 : 0);
}

void PublishedPropertyTable::AddOther(const std::wstring& name) {
  properties_[ToUpper(name)] = Property{PublishedKind::Other, 0, {}};
}

PublishedPropertyTable::Property* PublishedPropertyTable::Find(const std::wstring& name) {
  auto it = properties_.find(ToUpper(name));
  return it == properties_.end() ? nullptr : &it->second;
}

PublishedKind PublishedPropertyTable::GetPropertyKind(const std::wstring& name) {
  const Property* property = Find(name);
  return property ? property->kind : PublishedKind::None;
}

std::int32_t PublishedPropertyTable::GetIntegerProperty(const std::wstring& name) {
  const Property* property = Find(name);
  return property && property->kind == PublishedKind::Integer ? property->value : 0;
}

std::wstring PublishedPropertyTable::GetEnumerationProperty(const std::wstring& name) {
  const Property* property = Find(name);
  if (!property || property->kind != PublishedKind::Enumeration) return std::wstring();
  const auto index = static_cast<std::size_t>(property->value);
  return index < property->valueNames.size() ? property->valueNames[index] : std::wstring();
}

void PublishedPropertyTable::SetIntegerProperty(const std::wstring& name, std::int32_t value) {
  Property* property = Find(name);
  if (property && property->kind == PublishedKind::Integer) property->value = value;
}

void PublishedPropertyTable::SetEnumerationProperty(const std::wstring& name,
                                                    const std::wstring& valueName) {
  Property* property = Find(name);
  if (!property || property->kind != PublishedKind::Enumeration) return;
  for (std::size_t i = 0; i < property->valueNames.size(); ++i)
    if (CompareNoCase(property->valueNames[i], valueName) == 0) {
      property->value = static_cast<std::int32_t>(i);
      return;
    }
}

}  // namespace Platform
