/*
 * Keeps a process-wide map from upper-cased port type name to rule object, and supplies the
 * defaults that rules inherit. RegisterStandardInterfaceRules fills the map, after which
 * FindInterfaceRule finds a rule by its port type. One mutex guards changes and look-ups of the
 * map, but not the rules themselves.
 */
#include "HWDB/XMLParser/Fitter/HWInterfaceRule.h"

#include <map>
#include <mutex>

#include "HWDB/XMLParser/Fitter/HWInterfaceRules.h"
#include "Platform/Text.h"

namespace Hwinfo_ns {

const wchar_t* const HWIF_PORT_TYPE_NONE = L"$NONE";

namespace {

struct TRuleMap {
  std::mutex lock;
  std::map<std::wstring, THWInterfaceRule*> rules;
};

// Made at the first call, so a registration during another file's static initialisation finds it
// ready.
TRuleMap& Rules() {
  static TRuleMap map;
  return map;
}

}  // namespace

THWInterfaceRule::THWInterfaceRule(const std::wstring& name) : name_(Platform::ToUpper(name)) {}

std::wstring THWInterfaceRule::GetName() { return name_; }

std::int32_t THWInterfaceRule::GetSpan() { return 2; }

std::int32_t THWInterfaceRule::GetNeighbourIndex(std::int32_t index, std::int32_t direction) {
  // Index 5 gives 4 here and 6 for direction 1.
  if (direction == 0) return index - 1;
  if (direction == 1) return index + 1;
  return 0;
}

void RegisterInterfaceRule(const std::wstring& name, THWInterfaceRule* rule) {
  TRuleMap& map = Rules();
  std::lock_guard<std::mutex> guard(map.lock);
  if (rule) map.rules[Platform::ToUpper(name)] = rule;
  else map.rules.erase(Platform::ToUpper(name));
}

THWInterfaceRule* FindInterfaceRule(const std::wstring& name) {
  TRuleMap& map = Rules();
  std::lock_guard<std::mutex> guard(map.lock);
  auto it = map.rules.find(Platform::ToUpper(name));
  // The lock ends with the return, so the rule must outlive the caller's use of the pointer.
  return it == map.rules.end() ? nullptr : it->second;
}

void ClearInterfaceRules() {
  TRuleMap& map = Rules();
  std::lock_guard<std::mutex> guard(map.lock);
  map.rules.clear();
}

void RegisterStandardInterfaceRules() {
  for (THWInterfaceRule* rule : StandardInterfaceRules()) RegisterInterfaceRule(rule->GetName(), rule);
}

}  // namespace Hwinfo_ns
