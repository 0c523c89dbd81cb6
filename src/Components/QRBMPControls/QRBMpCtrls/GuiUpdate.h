#pragma once
// Fills the items of a combo box or list from an object list, each caption translated through
// the hardware database's language table and each item's object the base value plus the
// entry's value; an optional leading caption comes first with its own object.
#include <cstdint>
#include <string>

class QComboBox;
class QListWidget;

namespace Bo_ns {
class TObjectsList;
}

namespace Mp_ctrls {

void FillStringsFromList(QComboBox* strings, const Bo_ns::TObjectsList& list, std::int32_t base,
                         const std::wstring& firstCaption, std::int32_t firstObject);
void FillStringsFromList(QListWidget* strings, const Bo_ns::TObjectsList& list, std::int32_t base,
                         const std::wstring& firstCaption, std::int32_t firstObject);

}  // namespace Mp_ctrls
