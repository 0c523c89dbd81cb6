#pragma once
// The names under which an earlier build stored a group of an XML-defined property set. The
// text formats find a group's block by its name: a group renamed since is read under its former
// name when its own is missing (the binary formats find it by its ID). Written under its own.
#include <string>

namespace Bo_ns {

// For the classes whose name begins with classPrefix (ignoring case): group name, once stored as
// former. A second registration of the same group replaces the first.
void RegisterFormerGroupName(const std::wstring& classPrefix, const std::wstring& group,
                             const std::wstring& former);
// The former name of the group of that class, empty when it has none.
std::wstring FormerGroupName(const std::wstring& className, const std::wstring& group);

}  // namespace Bo_ns
