#include "HWDB/XMLParser/Parts/HWMemberInfo.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

THWMemberInfo::THWMemberInfo(Bo_ns::IBlockObject* parent) : THWFieldsInfo(parent, 0) {}

void THWMemberInfo::AddFixedRows(const THWPropertyRow* rows, std::size_t count) {
  // The fields live only for this call: each property takes over a copy of its description.
  const THWPlainFields fields(rows, count);
  std::vector<Bo_ns::TQRBPropertyInfoTypesEx> descriptions;
  descriptions.reserve(fields.Size());
  for (std::size_t i = 0; i < fields.Size(); ++i) descriptions.push_back(fields.Description(i));
  AddFixedDescriptions(descriptions.data(), descriptions.size());
}

void THWMemberInfo::AddFixedFields(const THWPlainFields& fields) {
  if (fields.Size() == 0) return;
  // A member of only these fields holds them until its table is first used: a database holds
  // many members, most of whose tables no project asks for.
  if (!storedOrder_.empty() || !HoldFields(fields)) RegisterHeldFields(fields);
  storedOrder_.insert(storedOrder_.end(), fields.Names(), fields.Names() + fields.Size());
}

void THWMemberInfo::RegisterHeldFields(const THWPlainFields& fields) { AddSharedFields(fields); }

void THWMemberInfo::AddClassFields(const Bo_ns::TQRBClassDescriptions& table,
                                   const THWPlainFields& fields) {
  if (fields.Holdable()) AddFixedFields(fields);
  else AddFixedDescriptions(table, this);
}

void THWMemberInfo::AddFixedDescriptions(Bo_ns::TQRBPropertyInfoTypesEx* descriptions,
                                         std::size_t count) {
  AddProperties(descriptions, static_cast<std::uint32_t>(count), Bo_ns::PROP_GROUP_FIXED_NAME);
  // The names are the descriptions' shared ones, which live as long as the process.
  storedOrder_.reserve(storedOrder_.size() + count);
  for (std::size_t i = 0; i < count; ++i) storedOrder_.push_back(descriptions[i].GetName().c_str());
}

void THWMemberInfo::AddFixedDescriptions(const Bo_ns::TQRBClassDescriptions& table,
                                         void* object) {
  table.AddTo(*this, object, Bo_ns::PROP_GROUP_FIXED_NAME);
  storedOrder_.insert(storedOrder_.end(), table.Names().begin(), table.Names().end());
}

void THWMemberInfo::DoIOObject(Bo_ns::TBlockFilter* filter) {
  if (HoldsValues()) {
    // The held fields are the whole stored order.
    Bo_ns::TBlockFilter* f = filter;
    BeginIO(f, L"Values", 1, 0, -1, false);
    StreamOwnFields(f);
    EndIO(f);
  } else {
    DoIOValuesGroup(*this, filter, storedOrder_);
  }
  const std::vector<THWChildListRow> lists = GetChildLists();
  DoIOChildLists(filter, lists.data(), lists.size());
}

void DoIOValuesGroup(THWInfo& object, Bo_ns::TBlockFilter* filter,
                     const std::vector<const wchar_t*>& names) {
  Bo_ns::TBlockFilter* f = filter;
  object.BeginIO(f, L"Values", 1, 0, -1, false);
  object.StreamFields(f, names.data(), names.size(), true);
  object.EndIO(f);
}

std::int32_t DoIOChildLists(Bo_ns::TBlockFilter* filter, const THWChildListRow* rows,
                            std::size_t count) {
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)
    return static_cast<std::int32_t>(filter->GetFlags());
  std::int32_t status = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Bo_ns::IBlockObject* list = rows[i].list;
    status = filter->DoIONamedBO(rows[i].name, &list, rows[i].id);
  }
  return status;
}

}  // namespace Hwinfo_ns
