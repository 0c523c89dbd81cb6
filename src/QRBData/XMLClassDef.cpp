#include "QRBData/XMLClassDef.h"

#include "Platform/Text.h"

namespace Bo_ns {

TXMLPropGroup::~TXMLPropGroup() {
  for (TXMLPropDef* definition : properties) delete definition;
}

bool TXMLPropGroup::IsSameGroupLayout(const TXMLPropGroup& other) const {
  if (IsElementGroup() != other.IsElementGroup()) return false;
  if (!IsElementGroup()) return true;
  return Platform::CompareNoCase(elementClass, other.elementClass) == 0 &&
         Platform::CompareNoCase(elementName, other.elementName) == 0;
}

TXMLClassDef::TXMLClassDef(TXMLClassDef&& other) noexcept
    : groups(std::move(other.groups)),
      blockFilterFlags(other.blockFilterFlags),
      searchable(std::move(other.searchable)) {
  other.groups.clear();
}

TXMLClassDef& TXMLClassDef::operator=(TXMLClassDef&& other) noexcept {
  if (&other == this) return *this;
  ClearGroups();
  groups = std::move(other.groups);
  other.groups.clear();
  blockFilterFlags = other.blockFilterFlags;
  searchable = std::move(other.searchable);
  return *this;
}

TXMLClassDef::~TXMLClassDef() { ClearGroups(); }

void TXMLClassDef::ClearGroups() {
  for (TXMLPropGroupDef& entry : groups) delete entry.second;
  groups.clear();
}

TXMLPropGroup* TXMLClassDef::FindGroup(std::uint32_t groupID) const {
  for (const TXMLPropGroupDef& entry : groups)
    if (entry.first == groupID) return entry.second;
  return nullptr;
}

}  // namespace Bo_ns
