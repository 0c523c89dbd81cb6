#pragma once
// Listings of properties for the object editor and searches, the properties that several
// selected objects share, and texts of a manager's properties for the log.
#include <cstdint>
#include <string>

namespace Bo_ns {

class IQRBClass;
class IQRBPropertyManager;
class TObjectsList;

std::wstring DumpProperties(IQRBPropertyManager* manager, bool deep);
// The objects are list items holding edit objects; answers a hash of the shared set.
std::uint32_t CommonProperties(TObjectsList& objects, TObjectsList& output);
// With a class ID only the object-valued properties of that class stay.
std::uint32_t ListPropertiesOfClass(IQRBPropertyManager* manager, TObjectsList& list,
                                    const wchar_t* classID);
std::wstring FormatQualifiedPropertyName(IQRBClass* object, const std::wstring& name);

}  // namespace Bo_ns
