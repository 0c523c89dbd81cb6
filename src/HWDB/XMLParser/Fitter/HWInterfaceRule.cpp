#include "HWDB/XMLParser/Fitter/HWInterfaceRule.h"

#include <map>
#include <mutex>

#include "Platform/Text.h"

namespace Hwinfo_ns {

const wchar_t* const HWIF_PORT_TYPE_NONE = L"$NONE";

namespace {

struct TRuleMap {
  std::mutex lock;
  std::map<std::wstring, THWInterfaceRule*> rules;
};

TRuleMap& Rules() {
  static TRuleMap map;
  return map;
}

}  // namespace

void RegisterInterfaceRule(const std::wstring& ifType, THWInterfaceRule* rule) {
  TRuleMap& map = Rules();
  std::lock_guard<std::mutex> guard(map.lock);
  if (rule) map.rules[Platform::ToUpper(ifType)] = rule;
  else map.rules.erase(Platform::ToUpper(ifType));
}

THWInterfaceRule* FindInterfaceRule(const std::wstring& ifType) {
  TRuleMap& map = Rules();
  std::lock_guard<std::mutex> guard(map.lock);
  auto it = map.rules.find(Platform::ToUpper(ifType));
  return it == map.rules.end() ? nullptr : it->second;
}

void ClearInterfaceRules() {
  TRuleMap& map = Rules();
  std::lock_guard<std::mutex> guard(map.lock);
  map.rules.clear();
}

}  // namespace Hwinfo_ns
