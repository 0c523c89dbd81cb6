#include "HWDB/XMLParser/Store/StringParser.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>

#include "HWDB/XMLParser/Store/HWConfigControlIntf.h"
#include "HWDB/XMLParser/Store/HWConfigPart.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {

constexpr std::int32_t kInvalid = 0x7FFFFFFF;
// Nesting of brackets and operator splits: deeper input is refused rather than allowed to
// exhaust the stack.
constexpr int kMaxDepth = 64;

const std::wstring kIdentifierChars =
    L"$_.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz[]";
const std::wstring kOperatorChars = L"+-*/=^:,";
const std::wstring kWordOperatorChars = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
const std::wstring kFunctionChars = L"$_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const std::wstring kNumberChars = L"0123456789abcdefABCDEFXx-";

struct TOpInfo {
  std::size_t length;
  const wchar_t* name;
  int priority;
  int index;
};

const TOpInfo kOperators[] = {
    {3, L"NOP", 0, 0},      {1, L"*", 4, 1},          {1, L"/", 4, 2},    {1, L"+", 5, 3},
    {1, L"-", 5, 4},        {1, L"=", 3, 5},          {2, L"EQ", 3, 6},   {2, L"NE", 3, 7},
    {2, L"GT", 3, 8},       {2, L"LT", 3, 9},         {3, L"AND", 5, 10}, {2, L"OR", 5, 11},
    {4, L"BAND", 6, 12},    {3, L"BOR", 6, 13},       {3, L"MAX", 7, 14}, {3, L"MIN", 7, 15},
    {7, L"ALIGNUP", 7, 16}, {9, L"ALIGNDOWN", 7, 17}, {3, L"SQR", 3, 18}, {3, L"POW", 3, 19},
    {1, L"^", 5, 20},       {1, L":", 9, 21},         {1, L",", 10, 22},  {2, L"GE", 3, 23},
    {2, L"LE", 3, 24},      {3, L"MOD", 3, 25}};

using TOperatorMap = std::map<std::wstring, const TOpInfo*>;
std::unique_ptr<TOperatorMap> operatorMap;

const TOperatorMap& Operators() {
  if (!operatorMap) {
    operatorMap = std::make_unique<TOperatorMap>();
    for (const TOpInfo& op : kOperators) {
      (*operatorMap)[Platform::ToUpper(op.name)] = &op;
      (*operatorMap)[Platform::ToLower(op.name)] = &op;
    }
  }
  return *operatorMap;
}

thread_local int depth = 0;
struct DepthGuard {
  DepthGuard() { ++depth; }
  ~DepthGuard() { --depth; }
  bool TooDeep() const { return depth > kMaxDepth; }
};

bool IsIn(const std::wstring& set, wchar_t c) {
  return c != 0 && set.find(c) != std::wstring::npos;
}

std::size_t RunLength(const std::wstring& text, std::size_t from, const std::wstring& set) {
  std::size_t n = 0;
  while (from + n < text.size() && IsIn(set, text[from + n])) ++n;
  return n;
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
  return text.size() >= prefix.size() &&
         Platform::CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

void LogGet(const wchar_t* format, std::int32_t value, const std::wstring& detail) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.GetMessageLevel() < 6) return;
  log.PrintMessage(0x8000006, format, value, value, detail.c_str());
}

Bo_ns::IBlockObject* BlockOfContext(Bo_ns::IQRBClass* context) {
  return dynamic_cast<Bo_ns::IBlockObject*>(context);
}
Bo_ns::IQRBPropertyManager* ManagerOf(Bo_ns::IQRBClass* context) {
  return dynamic_cast<Bo_ns::IQRBPropertyManager*>(context);
}

// The '~'-separated alternative; false when there are fewer.
bool Alternative(const std::wstring& name, std::uint32_t n, std::wstring& out) {
  std::size_t start = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t tilde = name.find(L'~', start);
    if (tilde == std::wstring::npos) return false;
    start = tilde + 1;
  }
  const std::size_t end = name.find(L'~', start);
  out = name.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
  return true;
}

std::wstring WithoutDollars(const std::wstring& text) { return StripDollars(text); }

// Resolves the object path of a name: working keeps the name part, the context may become
// the object the path names; returns the prefix that is left.
std::wstring ResolvePath(const std::wstring& name, std::wstring& working,
                         Bo_ns::IQRBClass*& context) {
  std::wstring path = name;
  working = name;
  if (StartsWithNoCase(path, L"$CONTEXT")) {
    std::wstring rest = path.size() > 9 ? path.substr(9) : std::wstring();
    Bo_ns::IBlockObject* block = BlockOfContext(context);
    const std::wstring unique = block ? block->GetUniquePath() : std::wstring();
    path = unique.empty() ? rest : unique + L"." + rest;
    context = nullptr;
    working = path;
  }
  if (path.find(L'[') != std::wstring::npos) {
    std::wstring rebuilt;
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t dot = path.find(L'.', start);
      if (dot == std::wstring::npos) dot = path.size();
      std::wstring segment = path.substr(start, dot - start);
      const std::size_t open = segment.find(L'[');
      if (open != std::wstring::npos) {
        const std::size_t close = segment.find(L']', open);
        const std::wstring digits = segment.substr(
            open + 1, close == std::wstring::npos ? std::wstring::npos : close - open - 1);
        segment.erase(open);
        std::int32_t index = -1;
        bool numeric = !digits.empty();
        for (wchar_t c : digits)
          if (c < L'0' || c > L'9') numeric = false;
        if (numeric && digits.size() < 10)
          index = static_cast<std::int32_t>(std::wcstol(digits.c_str(), nullptr, 10));
        Bo_ns::IBlockObject* owner = Bo_ns::GetBlockObjectByUniqueName(WithoutDollars(rebuilt));
        Bo_ns::IBOBaseVector* vector = owner ? owner->GetChildByElemName(segment) : nullptr;
        if (vector && index >= 0 && static_cast<std::uint32_t>(index) < vector->Size()) {
          if (Bo_ns::IBlockObject* element =
                  vector->GetByIndex(static_cast<std::uint32_t>(index))) {
            std::wstring elementPath = element->GetUniquePath();
            const std::size_t last = elementPath.rfind(L'.');
            rebuilt = last == std::wstring::npos ? std::wstring() : elementPath.substr(0, last);
            segment = element->GetUniqueName();
          } else {
            segment += std::to_wstring(index);
          }
        }
      }
      rebuilt = rebuilt.empty() ? segment : rebuilt + L"." + segment;
      start = dot + 1;
    }
    path = rebuilt;
    working = path;
  }
  path = WithoutDollars(path);
  const std::size_t lastDot = path.rfind(L'.');
  if (lastDot != std::wstring::npos) {
    std::size_t dots = 0;
    for (wchar_t c : path)
      if (c == L'.') ++dots;
    working = path.substr(lastDot + 1);
    path = path.substr(0, lastDot);
    for (std::size_t i = 0; i < dots && !path.empty(); ++i) {
      if (auto* found = dynamic_cast<Bo_ns::IQRBClass*>(Bo_ns::GetBlockObjectByUniqueName(path))) {
        context = found;
        path.clear();
        break;
      }
      const std::size_t at = path.rfind(L'.');
      const std::wstring segment = at == std::wstring::npos ? path : path.substr(at + 1);
      working = segment + L"." + working;
      path = at == std::wstring::npos ? std::wstring() : path.substr(0, at);
    }
  }
  if (path.find(L'.') == std::wstring::npos && path.find(L'[') == std::wstring::npos) path.clear();
  return path;
}

std::int32_t Apply(int index, std::int32_t a, std::int32_t b) {
  const std::int64_t la = a;
  const std::int64_t lb = b;
  auto wrap = [](std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  };
  auto toInt = [](double v) {
    if (!std::isfinite(v)) return kInvalid;
    const double t = std::trunc(v);
    if (t < -2147483648.0 || t > 2147483647.0) return kInvalid;
    return static_cast<std::int32_t>(t);
  };
  switch (index) {
    case 1: return wrap(la * lb);
    case 2: return b == 0 ? kInvalid : wrap(la / lb);
    case 3: return wrap(la + lb);
    case 4: return wrap(la - lb);
    case 5:
    case 6: return a == b ? 1 : 0;
    case 7: return a != b ? 1 : 0;
    case 8: return a > b ? 1 : 0;
    case 9: return a < b ? 1 : 0;
    case 10: return (a != 0 && b != 0) ? 1 : 0;
    case 11: return (a != 0 || b != 0) ? 1 : 0;
    case 12: return a & b;
    case 13: return a | b;
    case 14: return a > b ? a : b;
    case 15: return a < b ? a : b;
    case 16: return b == 0 ? kInvalid : wrap(la + lb - la % lb);
    case 17: return b == 0 ? kInvalid : wrap(la - la % lb);
    case 18: return toInt(std::sqrt(static_cast<double>(b)));
    case 19: return toInt(std::pow(static_cast<double>(a), static_cast<double>(b)));
    case 23: return a >= b ? 1 : 0;
    case 24: return a <= b ? 1 : 0;
    case 25: return b == 0 ? kInvalid : wrap(la % lb);
    default: return kInvalid;  // "^" names no operation
  }
}

std::wstring Hex8(std::uint32_t value) { return Platform::FormatW(L"0x%08X", value); }

}  // namespace

TStringParser::~TStringParser() { FreeOperatorTable(); }

void TStringParser::FreeOperatorTable() { operatorMap.reset(); }

std::wstring TStringParser::GetBracketText(const std::wstring& source, std::size_t& position,
                                           wchar_t opening, wchar_t closing) {
  if (position == 0) return source;
  int count = 0;
  bool opened = false;
  for (std::size_t i = position - 1; i < source.size(); ++i) {
    if (source[i] == opening) {
      ++count;
      opened = true;
    } else if (source[i] == closing) {
      --count;
    }
    if (opened && count == 0) {
      const std::wstring inner = source.substr(position, i - position);
      position = i + 1;
      return inner;
    }
  }
  return source;
}

std::int32_t TStringParser::Evaluate(Bo_ns::IQRBClass* context, const std::wstring& expression,
                                     const std::wstring& nameSpace, std::uint32_t flags) {
  DepthGuard guard;
  if (guard.TooDeep()) return kInvalid;
  std::wstring text = expression;
  // Step 1: function forms and brackets, innermost value first.
  for (std::size_t i = 0; i < text.size();) {
    const wchar_t c = text[i];
    if (c == L'$' && context) {
      const std::size_t length = RunLength(text, i, kFunctionChars);
      const std::wstring name = Platform::ToUpper(text.substr(i, length));
      const std::size_t after = i + length;
      const bool bracket = after < text.size() && text[after] == L'(';
      if (name == L"$IMPORTED" && bracket) {
        std::size_t pos = after + 1;
        const std::wstring inner = GetBracketText(text, pos, L'(', L')');
        if (pos != after + 1) return Evaluate(context, inner, nameSpace, flags | SP_FLAG_IMPORTED);
      } else if ((name == L"$ABS" || name == L"$STRTOID") && bracket) {
        std::size_t pos = after + 1;
        const std::wstring inner = GetBracketText(text, pos, L'(', L')');
        if (pos != after + 1) {
          std::wstring replacement;
          if (name == L"$ABS") {
            const std::int32_t v = Evaluate(context, inner, nameSpace, flags);
            const std::uint32_t magnitude =
                v < 0 ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(v))
                      : static_cast<std::uint32_t>(v);
            replacement = Hex8(magnitude);
          } else if (IHWInfoDB* db = GetHWInfoDB()) {
            replacement = Hex8(db->GetStringHash(ExpandString(context, inner, nameSpace, flags)));
          } else {
            i = after;
            continue;
          }
          text.replace(i, pos - i, replacement);
          i += replacement.size();
          continue;
        }
      } else if (name == L"$OBJECTID") {
        Bo_ns::IBlockObject* block = BlockOfContext(context);
        const std::int32_t id = block ? static_cast<std::int32_t>(block->GetID()) : 0;
        LogGet(L"Get: ObjectID = %d (0x%08x)%s", id, L"");
        const std::wstring replacement = std::to_wstring(id);
        text.replace(i, length, replacement);
        i += replacement.size();
        continue;
      }
      i += length > 0 ? length : 1;
      continue;
    }
    if (c == L'(') {
      std::size_t pos = i + 1;
      const std::wstring inner = GetBracketText(text, pos, L'(', L')');
      if (pos == i + 1) {
        // An unclosed bracket: nothing to resolve.
        text.erase(i, 1);
        continue;
      }
      const std::int32_t value = Evaluate(context, inner, nameSpace, flags);
      text.replace(i, pos - i, std::to_wstring(value));
      return Evaluate(context, text, nameSpace, flags);
    }
    ++i;
  }
  // Step 2: the splitting operator (highest priority number; the rightmost among equals).
  const TOperatorMap& operators = Operators();
  const TOpInfo* best = nullptr;
  std::size_t bestPos = 0;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = RunLength(text, i, kOperatorChars);
    if (length == 0) length = RunLength(text, i, kWordOperatorChars);
    if (length == 0) {
      ++i;
      continue;
    }
    auto it = operators.find(text.substr(i, length));
    if (it != operators.end() && (!best || it->second->priority >= best->priority)) {
      best = it->second;
      bestPos = i;
      bestLength = length;
    }
    i += length;
  }
  if (best && best->index != 0) {
    const std::wstring left = text.substr(0, bestPos);
    const std::wstring right = text.substr(bestPos + bestLength);
    if (best->index == 21) {
      const std::int32_t value = Evaluate(context, right, nameSpace, flags);
      return Set(Platform::Trim(left), value, context);
    }
    if (best->index == 22) {
      Evaluate(context, left, nameSpace, flags);
      return Evaluate(context, right, nameSpace, flags);
    }
    const std::int32_t a = Evaluate(context, left, nameSpace, flags);
    const std::int32_t b = Evaluate(context, right, nameSpace, flags);
    if (a == kInvalid || b == kInvalid) return kInvalid;
    return Apply(best->index, a, b);
  }
  // Step 4: a number or a name.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'$') {
      std::wstring name = text.substr(i, RunLength(text, i, kIdentifierChars));
      if (!nameSpace.empty()) name.insert(1, nameSpace + L".");
      std::int32_t value = 0;
      Bo_ns::IQRBClass* ctx = context;
      return GetIdentifierValue(name, value, ctx, 0, flags) ? value : kInvalid;
    }
    if (IsIn(kNumberChars, c)) {
      std::int32_t value = 0;
      return Platform::TextToInt32(text.substr(i, RunLength(text, i, kNumberChars)), value)
                 ? value
                 : kInvalid;
    }
  }
  return 0;
}

bool TStringParser::GetIdentifierValue(const std::wstring& fullName, std::int32_t& value,
                                       Bo_ns::IQRBClass*& context, std::uint32_t alternative,
                                       std::uint32_t) {
  DepthGuard guard;
  if (guard.TooDeep()) return false;
  std::wstring name;
  if (!Alternative(fullName, alternative, name)) return false;
  std::int32_t number = 0;
  if (Platform::TextToInt32(name, number)) {
    value = number;
    LogGet(L"Get: Native Number = %d (0x%08x)%s", value, L"");
    return true;
  }
  std::wstring working;
  const std::wstring prefix = ResolvePath(name, working, context);
  if (working == L"$OBJECTID" && context) {
    Bo_ns::IBlockObject* block = BlockOfContext(context);
    value = block ? static_cast<std::int32_t>(block->GetID()) : 0;
    LogGet(L"Get: ObjectID = %d (0x%08x)%s", value, L"");
    return true;
  }
  if (Platform::ToUpper(working) == L"OBJECTEXISTS") {
    value = context ? 1 : 0;
    LogGet(L"Get: ObjectExists = %d (0x%08x) (Object: %s)", value, name);
    return true;
  }
  working = WithoutDollars(working);
  if (Bo_ns::IQRBPropertyManager* pm = ManagerOf(context)) {
    const std::wstring given = WithoutDollars(name);
    const std::wstring* candidates[] = {&working, &given};
    for (const std::wstring* candidate : candidates) {
      if (!candidate->empty() && pm->HasProperty(candidate->c_str(), false)) {
        value = pm->GetPropertyInt32(*candidate);
        LogGet(L"Get: Property Value = %d (0x%08x) (Property: %s)", value, *candidate);
        return true;
      }
    }
  }
  if (auto* info = dynamic_cast<IHWInfo*>(context)) {
    std::wstring key = working;
    IHWInfoDB* db = GetHWInfoDB();
    if (!prefix.empty()) key = prefix + L"." + key;
    else if (!db || !db->FindDefine(key)) key = L"RESOURCE." + key;
    const std::uint32_t id = db ? db->GetStringHash(key) : HWNameID(key);
    value = info->GetDefine(id).Value;
    LogGet(L"Get: Object Resource = %d (0x%08x) (Resource: %s)", value, key);
    return value != kInvalid;
  }
  if (auto* part = dynamic_cast<IHWConfigPart*>(context)) {
    std::wstring key = prefix.empty() ? working : prefix + L"." + working;
    value = part->GetConst(key, context, kInvalid, 0);
    LogGet(L"Get: PartInfo Const = %d (0x%08x) (Resource: %s)", value, key);
    return true;
  }
  return false;
}

bool TStringParser::Get(const std::wstring& fullName, std::wstring& value,
                        Bo_ns::IQRBClass* context, std::uint32_t alternative, std::uint32_t) {
  std::wstring name;
  if (!Alternative(fullName, alternative, name)) return false;
  std::wstring working;
  ResolvePath(name, working, context);
  working = WithoutDollars(working);
  Bo_ns::IQRBPropertyManager* pm = ManagerOf(context);
  if (working.empty() || !pm || !pm->HasProperty(working.c_str(), false)) return false;
  value = pm->GetPropertyValueText(working.c_str(), 0, L"");
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.GetMessageLevel() >= 6)
    log.PrintMessage(0x2006, L"%s <%s>(Property) = <%s>", L"TStringParser::Get", fullName.c_str(),
                     value.c_str());
  return true;
}

std::int32_t TStringParser::Set(const std::wstring& name, std::int32_t value,
                                Bo_ns::IQRBClass* context) {
  std::wstring field;
  if (StartsWithNoCase(name, L"$CONTEXT")) {
    const std::size_t dot = name.find(L'.');
    field = dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
  } else if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos) {
    context = dynamic_cast<Bo_ns::IQRBClass*>(
        Bo_ns::GetBlockObjectByUniqueName(WithoutDollars(name.substr(0, dot))));
    field = name.substr(dot + 1);
  } else {
    field = name;
  }
  Bo_ns::IQRBPropertyManager* pm = ManagerOf(context);
  std::int32_t result = 0;
  auto* action = pm ? dynamic_cast<IHWConfigControlAction*>(context) : nullptr;
  if (action) {
    // An action writes into its control's published properties.
    result = action->SetControlValue(field, value);
  } else if (pm) {
    field = WithoutDollars(field);
    result = pm->SetPropertyInt32(field, value);
    // Assigned, whether or not the value changed.
    if (result > 0) result = 0;
    auto& log = Qrbinfo_ns::InfoFormatter();
    Bo_ns::IBlockObject* block = BlockOfContext(context);
    const std::wstring className = block ? block->GetClassName() : L"(NULL)";
    if (result == -3) {
      log.PrintMessage(0x2004, L"Error: Cannot assign (%d) to (%s.%s). Property is read only!",
                       value, className.c_str(), field.c_str());
    } else if (result == -2) {
      log.PrintMessage(0x2004, L"Error: %d is out of range for '%s' in '%s' [class: %s]", value,
                       name.c_str(), L"(NULL)", className.c_str());
    } else if (result == -1) {
      std::wstring names;
      pm->GetPropertyNames(names);
      log.PrintMessage(0x2004, L"Error: '%s' is not a field of '%s' [class: %s]. Fields are: %s",
                       name.c_str(), L"(NULL)", className.c_str(), names.c_str());
    }
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x8000006, L"Set: Value = %d (0x%08x) (Identifier: %s)",
                                           value, value, name.c_str());
  return result;
}

std::wstring TStringParser::ExpandString(Bo_ns::IQRBClass* context, const std::wstring& source,
                                         const std::wstring& nameSpace, std::uint32_t flags) {
  DepthGuard guard;
  if (guard.TooDeep()) return source;
  std::wstring text = source;
  for (std::size_t i = 0; i < text.size();) {
    const wchar_t c = text[i];
    if (c == L'^') {
      text.erase(i, 1);
      ++i;  // the character after it stays as it is
      continue;
    }
    if (c == L'$' && context && !(flags & SP_FLAG_NO_FUNCTIONS)) {
      const std::size_t length = RunLength(text, i, kFunctionChars);
      const std::wstring name = Platform::ToUpper(text.substr(i, length));
      const std::size_t after = i + length;
      const bool bracket = after < text.size() && text[after] == L'(';
      IHWInfoDB* db = GetHWInfoDB();
      if (bracket && (name == L"$CALC" || ((name == L"$STRTOID" || name == L"$IDTOSTR") && db))) {
        std::size_t pos = after + 1;
        const std::wstring inner = GetBracketText(text, pos, L'(', L')');
        if (pos != after + 1) {
          std::wstring replacement;
          if (name == L"$CALC")
            replacement = std::to_wstring(Evaluate(
                context, ExpandString(context, inner, nameSpace, flags), nameSpace, flags));
          else if (name == L"$STRTOID")
            replacement = Hex8(db->GetStringHash(ExpandString(context, inner, L"", 0)));
          else
            replacement =
                db->GetHashString(static_cast<std::uint32_t>(Evaluate(context, inner, L"", 0)));
          text.replace(i, pos - i, replacement);
          i += replacement.size();
          continue;
        }
      }
      i += length > 0 ? length : 1;
      continue;
    }
    if (c == L'[') {
      std::size_t pos = i + 1;
      const std::wstring inner = GetBracketText(text, pos, L'[', L']');
      if (pos != i + 1) {
        const std::wstring expanded = ExpandString(context, inner, nameSpace, flags);
        text.replace(i + 1, inner.size(), expanded);
        i += expanded.size() + 2;
        continue;
      }
    }
    ++i;
  }
  const std::size_t firstDollar = source.find(L'$');
  if (firstDollar == std::wstring::npos || !context) return text;
  for (std::size_t i = text.find(L'$', firstDollar); i != std::wstring::npos && i < text.size();
       i = text.find(L'$', i)) {
    const std::size_t length = RunLength(text, i, kIdentifierChars);
    std::wstring value;
    if (length > 1 && Get(text.substr(i, length), value, context, 0, flags)) {
      text.replace(i, length, value);
      i += value.size();
    } else {
      i += length > 0 ? length : 1;
    }
  }
  return text;
}

std::int32_t TStringParser::EvaluateList(const std::wstring& listText, Bo_ns::TObjectsList& out,
                                         Bo_ns::IQRBClass* context, wchar_t delimiter,
                                         const std::wstring& contextName, bool sorted,
                                         ISPLookup* lookup, TSPQualifyFunction qualify,
                                         TSPAcceptFunction accept) {
  std::vector<std::wstring> items;
  std::size_t start = 0;
  while (start <= listText.size()) {
    std::size_t end = listText.find(delimiter, start);
    if (end == std::wstring::npos) end = listText.size();
    items.push_back(listText.substr(start, end - start));
    start = end + 1;
  }
  if (listText.empty()) items.clear();
  if (sorted) std::sort(items.begin(), items.end());
  const std::wstring prefix = contextName.empty() ? std::wstring() : contextName + L".";
  out.SetOptions(0x40);
  std::int32_t processed = 0;
  for (std::wstring item : items) {
    ++processed;
    item = WithoutDollars(Platform::Trim(item));
    const bool qualified = accept ? accept(item) : item.find(L'.') != std::wstring::npos;
    if (!qualified) item = prefix + item;
    std::int32_t value = 0;
    Bo_ns::IQRBClass* ctx = context;
    if (!GetIdentifierValue(item, value, ctx, 0, 0)) {
      out.Add(Bo_ns::TListObject(0x7FFFFFFA, item, 0));
      continue;
    }
    std::int32_t subValue = 0;
    ctx = context;
    if (!GetIdentifierValue(item, subValue, ctx, 1, 0)) subValue = 0;
    Bo_ns::IQRBClass* object = nullptr;
    if (lookup) object = lookup->Lookup(qualified && qualify ? qualify(item) : item, value);
    if (object) out.Add(Bo_ns::TListObject(object, value, item.c_str(), subValue));
    else out.Add(Bo_ns::TListObject(value, item, subValue));
  }
  return processed;
}

}  // namespace Hwinfo_ns
