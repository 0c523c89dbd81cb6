#pragma once
// THWMemberInfo, the one stored form of the member classes of a part (modes, patches,
// properties, resources, routings and the members that follow them): values are properties of
// the object's fixed group, streamed in the class's order as the "Values" group, then the
// class's child lists as named blocks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoBase.h"

namespace Bo_ns {
class TBlockFilter;
class ttyp;
class TQRBPropertyInfoTypesEx;
}  // namespace Bo_ns

namespace Hwinfo_ns {

// One value of a member class: its name and type; held by the property manager, read and
// write, plain presentation.
using THWPropertyRow = THWPlainFields::TField;

// One named child list of a member class.
struct THWChildListRow {
  const wchar_t* name;  // begins with "&"
  Bo_ns::IBlockObject* list;
  std::uint32_t id;
};

class THWMemberInfo : public THWFieldsInfo {
 public:
  explicit THWMemberInfo(Bo_ns::IBlockObject* parent);

  // The "Values" group, then (unless the filter leaves child lists out) the child lists.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

 protected:
  // Registers the rows in the fixed group; their order is the stored order.
  void AddFixedRows(const THWPropertyRow* rows, std::size_t count);
  // The same for a class's rows described once for all its objects.
  void AddFixedFields(const THWPlainFields& fields);
  // Registers descriptions of one's own (a storage other than the manager's) in the fixed
  // group and appends their names to the stored order.
  void AddFixedDescriptions(Bo_ns::TQRBPropertyInfoTypesEx* descriptions, std::size_t count);
  // The same from a class's table, for this object.
  void AddFixedDescriptions(const Bo_ns::TQRBClassDescriptions& table, void* object);
  // A class's table as held fields (AddFixedFields) where the fields made from it can be held,
  // registered at once (AddFixedDescriptions) where not.
  void AddClassFields(const Bo_ns::TQRBClassDescriptions& table, const THWPlainFields& fields);
  // The child lists in their stored order; none unless a class says so.
  virtual std::vector<THWChildListRow> GetChildLists() { return {}; }
  // Fixed fields held until the table is made register as AddFixedFields registers them.
  void RegisterHeldFields(const THWPlainFields& fields) override;

 private:
  std::vector<const wchar_t*> storedOrder_;
};

// Streams the named properties of an object as its "Values" group; a property that the
// manager does not hold is skipped.
void DoIOValuesGroup(THWInfo& object, Bo_ns::TBlockFilter* filter,
                     const std::vector<const wchar_t*>& names);
// Streams child lists as named blocks unless the filter's mode leaves them out; the status of
// the last one, or the mode word when they are left out.
std::int32_t DoIOChildLists(Bo_ns::TBlockFilter* filter, const THWChildListRow* rows,
                            std::size_t count);

}  // namespace Hwinfo_ns
