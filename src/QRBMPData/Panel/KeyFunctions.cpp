#include "QRBMPData/Panel/KeyFunctions.h"

#include <algorithm>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <utility>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockValue.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBData/VarStringDef.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"

namespace Keyfunctions_ns {

namespace {

const wchar_t* const kRootName = L"KFTreeRoot";
const wchar_t* const kFunctionPrefix = L"KEYFUNCTION";
const wchar_t* const kGroupPrefix = L"KEYFUNCTIONGROUP";
const wchar_t* const kFunctionType = L"MP5_KEY_FUNCTION";
const wchar_t* const kGroupType = L"MP5_KEY_FUNCTION_GROUP";

// Filter pools are keyed by the key text itself, hashed by the CRC-32 of its UTF-16LE bytes:
// two lists whose texts share a CRC still get a filter each.
struct TKeyTextHash {
  std::size_t operator()(const std::wstring& text) const {
    const std::string bytes = Platform::ToUtf16LE(text);
    return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
  }
};
using TPoolMap = std::unordered_map<std::wstring, std::int32_t, TKeyTextHash>;

// The item a node's definition stands for: an item of the type's ID schema whose values are
// the static ones of the database's class definition of that name. The item's stored groups
// stay unbuilt: the catalogue reads none of them.
class TKFDefinitionItem : public Mpd_ns::TMPIDProvider {
 public:
  TKFDefinitionItem(const std::wstring& name, const std::wstring& text, std::uint32_t id,
                    Bo_ns::TObjectIDSchema* schema)
      : TMPIDProvider(nullptr, text, id, nullptr, schema, nullptr) {
    SetClassDefName(name);
  }
  bool GetInitMode() override { return false; }
};

// A node's definition. Making the item builds every property of the class, which costs more
// than the rest of a build together, so the item is made on first use through the interface;
// the catalogue reads the static values it needs from the class definition itself wherever
// that gives the text the item's property would show, and makes the item where it might not.
class TKFDefinition final : public Mpd_ns::IMPIDProvider {
 public:
  // classes: the database's class definitions, null when it has none.
  TKFDefinition(std::wstring name, std::wstring text, std::uint32_t id,
                Bo_ns::TObjectIDSchema* schema, Bo_ns::TGlobalDefBuffer* classes)
      : name_(std::move(name)), text_(std::move(text)), id_(id), schema_(schema) {
    staticReadable_ = FindStaticGroup(classes);
  }

  Mpd_ns::IMPObject* AsMPO() override { return Item().AsMPO(); }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return Item().AsItemIDProviding(); }

  // The text of the static value of that name as the item shows it; empty when it has none.
  std::wstring ReadText(const wchar_t* name) {
    std::wstring text;
    if (ReadStatic(name, text)) return text;
    Bo_ns::IQRBPropertyManager* manager = Item().GetPropertyManager();
    return manager && manager->HasProperty(name, false)
               ? manager->GetPropertyValueText(name, 0, L"")
               : std::wstring();
  }

 private:
  // Another thread may be the first to ask for the item.
  TKFDefinitionItem& Item() {
    std::call_once(made_, [this] {
      item_ = std::make_unique<TKFDefinitionItem>(name_, text_, id_, schema_);
    });
    return *item_;
  }

  // Finds group 0 of the class definition, the only group the item builds, and answers whether
  // every property of it comes out of its definition alone: no script runs while the set is
  // built, no two definitions share a name (the later would take over the earlier's value) and
  // none replaces the item's own "Label". A class without group 0 gives the item no values.
  bool FindStaticGroup(Bo_ns::TGlobalDefBuffer* classes) {
    // The item keeps its class name in a string of at most 255 characters.
    if (!classes || name_.size() > 200) return false;
    const auto found = classes->find(Platform::ToUpper(name_));
    if (found == classes->end()) return false;
    const Bo_ns::TXMLPropGroup* group = nullptr;
    for (const Bo_ns::TXMLPropGroupDef& entry : found->second.groups) {
      if (entry.first != 0 || !entry.second) continue;
      if (group) return false;
      group = entry.second;
    }
    if (group) {
      // The names themselves, not copies: a class has a handful of properties.
      std::vector<const std::wstring*> names;
      names.reserve(group->properties.size());
      for (const Bo_ns::TXMLPropDef* definition : group->properties) {
        if (!definition) continue;
        if (!definition->afterInit.empty() || definition->name == L"LABEL") return false;
        names.push_back(&definition->name);
      }
      std::sort(names.begin(), names.end(),
                [](const std::wstring* a, const std::wstring* b) { return *a < *b; });
      if (std::adjacent_find(names.begin(), names.end(),
                             [](const std::wstring* a, const std::wstring* b) {
                               return *a == *b;
                             }) != names.end())
        return false;
    }
    staticGroup_ = group;
    return true;
  }

  // True when text now holds the value the item's property of that name would show.
  bool ReadStatic(const wchar_t* name, std::wstring& text) {
    if (!staticReadable_) return false;
    text.clear();
    const Bo_ns::TXMLPropGroup* group = staticGroup_;
    if (!group) return true;
    const std::wstring_view wanted(name);
    // The definitions' names are upper-cased; the one asked for is compared as upper-cased.
    auto sameName = [&wanted](const std::wstring& upper) {
      if (upper.size() != wanted.size()) return false;
      for (std::size_t i = 0; i < upper.size(); ++i)
        if (upper[i] != Platform::ToUpperChar(wanted[i])) return false;
      return true;
    };
    for (const Bo_ns::TXMLPropDef* definition : group->properties) {
      if (!definition || !sameName(definition->name)) continue;
      if (!definition->ownStorage || !definition->dataType) return false;
      return StaticValueText(*definition, text);
    }
    return true;
  }

  // The value a property made from the definition starts with, as a string or an unsigned
  // number; false for every other type and for a number given by an expression.
  static bool StaticValueText(const Bo_ns::TXMLPropDef& definition, std::wstring& text) {
    Bo_ns::TBaseQRBDataTypeDef* type = definition.dataType;
    if (type->GetClassID() == &Bo_ns::ClassID_TBVarString2 &&
        dynamic_cast<Bo_ns::TQRBVarStringDef*>(type)) {
      if (Bo_ns::GetVarStringKeptText(type, definition.settings, text)) return true;
      const Bo_ns::TQRBVarStringParams params =
          Bo_ns::GetVarStringParams(type, definition.settings, nullptr);
      if (Bo_ns::VarStringKeepsText(params)) {
        text = params.text;
        return true;
      }
      Bo_ns::TQRBClassInfo info(type->GetClassID(),
                                Bo_ns::MakeVarStringParams(params.text, params.maxLength,
                                                           params.options, params.filter),
                                Bo_ns::TQRBClassInfo::FLAG_OWNED);
      // Owned: the string takes a copy of the parameters and leaves this one alone.
      Bo_ns::TBVarString2 value(nullptr, &info);
      if (value.GetValueKind() == Bo_ns::BV_KIND_PASSWORD) return false;
      text = value.GetText();
      return true;
    }
    auto* native = dynamic_cast<Bo_ns::TQRBNativeTypeDef*>(type);
    if (!native || type->GetTypeCode() != Bo_ns::VT_UI4) return false;
    std::int64_t value = 0;
    Bo_ns::TQRBPropertyData given;
    if (auto* settings = dynamic_cast<Bo_ns::TQRBPropertyManager*>(definition.settings))
      settings->GetPropertyValue(L"Value", given);
    if (given.GetType() == Bo_ns::VT_USERDEFINED) {
      auto* blockValue = dynamic_cast<Bo_ns::IBlockValue*>(given.GetObject());
      std::wstring number = blockValue ? blockValue->GetAsText(false) : std::wstring();
      if (number.empty()) number = L"0";
      // Plain decimal digits evaluate to themselves whatever the item; anything else is left to
      // the evaluator on the item.
      if (number.size() > 9 || number.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
      value = std::stoll(number);
    } else if (given.GetType() != Bo_ns::VT_EMPTY) {
      return false;
    }
    if (value < native->GetLowest() || value > native->GetHighest()) return false;
    text = std::to_wstring(value);
    return true;
  }

  std::wstring name_;
  std::wstring text_;
  std::uint32_t id_;
  Bo_ns::TObjectIDSchema* schema_;
  std::once_flag made_;
  std::unique_ptr<TKFDefinitionItem> item_;
  bool staticReadable_ = false;
  const Bo_ns::TXMLPropGroup* staticGroup_ = nullptr;
};

// The definitions the catalogue's nodes point at, one per item type and item ID. The
// catalogue owns them, so a node never points into a project that has gone.
struct TDefinitionKey {
  std::int32_t idType;
  std::int32_t id;
  bool operator<(const TDefinitionKey& other) const {
    return idType != other.idType ? idType < other.idType : id < other.id;
  }
};

// What a load has learnt of one name: the entry it resolves to as a list item and whether the
// database has a class of that full name.
struct TNameFacts {
  Bo_ns::TListObject entry;
  bool entryKnown = false;
  std::int8_t hasClass = -1;  // -1: not asked yet
};

// The names of one load, with their keys and nodes in one arena that goes as a whole when the
// load ends: a catalogue of many functions neither frees nor scatters them one by one.
class TLoadNames {
 public:
  TNameFacts& Of(std::wstring_view name) {
    const auto found = facts_.find(name);
    if (found != facts_.end()) return found->second;
    auto* chars = static_cast<wchar_t*>(
        arena_.allocate((name.size() + 1) * sizeof(wchar_t), alignof(wchar_t)));
    std::copy(name.begin(), name.end(), chars);
    chars[name.size()] = L'\0';
    return facts_[std::wstring_view(chars, name.size())];
  }

 private:
  std::pmr::monotonic_buffer_resource arena_;
  std::pmr::unordered_map<std::wstring_view, TNameFacts> facts_{&arena_};
};

struct TCatalogue {
  TKFInfos infos;
  TKFStructInfos nodes;
  TKFGroupInfos groups;
  TKFIdInfoIndexMap idMap;
  TKFGroupNameInfoIndexMap groupMap;
  TKFSIdxRootInfo roots;
  TKFStructInfo root;
  std::deque<std::set<std::int32_t>> modeSets;
  std::deque<std::set<std::uint16_t>> moduleSets;
  TPoolMap modeMap;
  TPoolMap moduleMap;
  // While loading: the filter that a list text gave, by kind and text; the same text resolves
  // to the same values within one load.
  std::map<std::pair<bool, std::wstring>, std::int32_t> filterTexts;
  // While loading: what is known of each name of the tree's lists; a function listed in
  // several groups is looked up once.
  std::unique_ptr<TLoadNames> names;
  // While loading: the ID schema of each item type, the database's class definitions (looked
  // up once asked for) and the context its lists are resolved in.
  std::map<std::wstring, Bo_ns::TObjectIDSchema*> schemas;
  bool classDefsKnown = false;
  Bo_ns::TGlobalDefBuffer* classDefs = nullptr;
  Bo_ns::IQRBClass* listContext = nullptr;
  std::map<TDefinitionKey, std::unique_ptr<TKFDefinition>> definitions;
  // While loading: each function's flag stands for "ungrouped" in the current top-level
  // subtree only when it was cleared in it. A new subtree starts a new round instead of
  // setting every function's flag, and the flags are written once when the build ends.
  std::vector<std::uint32_t> groupedInRound;
  std::uint32_t round = 0;
  bool loaded = false;
  // Set while a load or clear runs, so that a query from the callback or from a node's text
  // does not start another build inside this one.
  bool busy = false;
  TKFChangeCallback callback = nullptr;
  void* callbackObject = nullptr;
};

// Never destroyed: the definitions it may still hold at exit belong to a database and a class
// broker that are gone by then.
TCatalogue& Catalogue() {
  static TCatalogue* catalogue = new TCatalogue;
  return *catalogue;
}

TKFStructInfo& InvalidNode() {
  static TKFStructInfo node;
  node = TKFStructInfo();
  return node;
}

TKFInfo& InvalidInfo() {
  static TKFInfo info;
  info = TKFInfo();
  return info;
}

// A function not yet cleared under a group in any round.
constexpr std::uint32_t kNoRound = 0xFFFFFFFFu;

void Notify(std::int32_t code) {
  TCatalogue& c = Catalogue();
  if (c.callback) c.callback(c.callbackObject, code);
}

TLoadNames& LoadNames() {
  TCatalogue& c = Catalogue();
  if (!c.names) c.names = std::make_unique<TLoadNames>();
  return *c.names;
}

void EnsureLoaded() {
  if (!Catalogue().loaded) LoadKeyFunctions(false);
}

void Append(TKFLoadInfo& load, const std::wstring& line) {
  load.Diagnostics += line;
  load.Diagnostics += L'\n';
}

// The item type that the prefix of a full name selects; empty for any other prefix.
std::wstring ItemTypeOf(const std::wstring& fullName) {
  const std::size_t dot = fullName.find(L'.');
  const std::wstring prefix = Platform::ToUpper(fullName.substr(0, dot));
  if (dot == std::wstring::npos) return kFunctionType;
  if (prefix == kGroupPrefix) return kGroupType;
  if (prefix == kFunctionPrefix) return kFunctionType;
  return std::wstring();
}

std::wstring FullNameOf(const std::wstring& entry) {
  if (entry.find(L'.') != std::wstring::npos) return entry;
  return std::wstring(kFunctionPrefix) + L"." + entry;
}

bool HasDot(const std::wstring& item) { return item.find(L'.') != std::wstring::npos; }

// The list text without empty names, so that a trailing comma adds no entry.
std::wstring WithoutEmptyNames(const std::wstring& text) {
  std::wstring result;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(L',', start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring name = Platform::Trim(text.substr(start, end - start));
    if (!name.empty() && name.find_first_not_of(L'$') != std::wstring::npos) {
      if (!result.empty()) result += L',';
      result += name;
    }
    start = end + 1;
  }
  return result;
}

// Resolves a list through the database's list evaluator against the active data set's
// defines; names without prefix are taken in the namespace given.
void EvaluateList(const std::wstring& text, Bo_ns::TObjectsList& out, const wchar_t* nameSpace,
                  bool keyFunctionPrefixes) {
  out.Clear();
  const std::wstring list = WithoutEmptyNames(text);
  if (list.empty()) return;
  Bo_ns::IQRBClass* context = Catalogue().listContext;
  if (!keyFunctionPrefixes) {
    Hwinfo_ns::TStringParser::EvaluateList(list, out, context, L',', nameSpace, false, nullptr,
                                           nullptr, HasDot);
    return;
  }
  // The evaluator resolves each name on its own, so a name resolved once stands for all its
  // occurrences in the tree's lists.
  TLoadNames& known = LoadNames();
  out.SetOptions(0x40);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(L',', start);
    if (end == std::wstring::npos) end = list.size();
    const std::wstring name = list.substr(start, end - start);
    start = end + 1;
    TNameFacts& facts = known.Of(name);
    if (!facts.entryKnown) {
      Bo_ns::TObjectsList one;
      Hwinfo_ns::TStringParser::EvaluateList(name, one, context, L',', nameSpace, false, nullptr,
                                             nullptr, HasDot);
      if (one.Count() != 1) continue;
      facts.entry = one.GetItemConst(0);
      facts.entryKnown = true;
    }
    out.Add(facts.entry);
  }
  // Of the tree's lists only functions and groups are accepted.
  for (std::uint32_t i = 0; i < out.Count(); ++i) {
    Bo_ns::TListObject& entry = out.GetItem(i);
    if (ItemTypeOf(entry.GetCaption()).empty()) entry.SetValue(KF_UNRESOLVED);
  }
}

// The definition of an item of the type: the database's class definition of that name, as
// an item of the type's ID schema; null when the type or the class is unknown.
Mpd_ns::IMPIDProvider* FindDefinition(const std::wstring& itemType, const std::wstring& fullName,
                                      std::int32_t id, std::int32_t& idType) {
  TCatalogue& c = Catalogue();
  auto schemaFound = c.schemas.find(itemType);
  if (schemaFound == c.schemas.end()) {
    Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
    auto* typeDef =
        broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(itemType)) : nullptr;
    schemaFound = c.schemas.emplace(itemType, typeDef ? typeDef->GetSchema() : nullptr).first;
  }
  Bo_ns::TObjectIDSchema* schema = schemaFound->second;
  Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB();
  Bo_ns::IQRBXMLDefinitionProvider* classes =
      database ? database->GetXMLDefinitionProvider() : nullptr;
  if (!schema || !classes) return nullptr;
  TNameFacts& facts = LoadNames().Of(fullName);
  if (facts.hasClass < 0) facts.hasClass = classes->GetXMLClass(fullName) != nullptr ? 1 : 0;
  if (!facts.hasClass) return nullptr;
  idType = schema->key;
  auto& slot = c.definitions[TDefinitionKey{idType, id}];
  if (!slot) {
    if (!c.classDefsKnown) {
      c.classDefsKnown = true;
      c.classDefs = classes->GetXMLDefBuffer();
    }
    slot = std::make_unique<TKFDefinition>(fullName, database->GetText(fullName),
                                           static_cast<std::uint32_t>(id), schema, c.classDefs);
  }
  return slot.get();
}

// Every node's definition is one of the catalogue's own.
std::wstring ReadText(Mpd_ns::IMPIDProvider* definition, const wchar_t* name) {
  return definition ? static_cast<TKFDefinition*>(definition)->ReadText(name) : std::wstring();
}

template <class T>
std::int32_t PoolIndex(std::deque<std::set<T>>& pool, TPoolMap& map, const std::set<T>& values,
                       const std::wstring& key) {
  const auto [it, added] = map.emplace(key, static_cast<std::int32_t>(pool.size()));
  if (added) pool.push_back(values);
  return it->second;
}

// A filter from the definition's list of that name, -1 when it names nothing.
std::int32_t ReadFilter(Mpd_ns::IMPIDProvider* definition, const wchar_t* name, bool modes) {
  const std::wstring text = ReadText(definition, name);
  if (text.empty()) return -1;
  TCatalogue& c = Catalogue();
  const auto known = c.filterTexts.find({modes, text});
  if (known != c.filterTexts.end()) return known->second;
  Bo_ns::TObjectsList list;
  EvaluateList(text, list, modes ? L"KeyCarrierType" : L"PartType", false);
  std::set<std::int32_t> modeSet;
  std::set<std::uint16_t> moduleSet;
  std::wstring key;
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const std::int32_t value = list.GetItemConst(i).GetValue();
    if (value == KF_UNRESOLVED) continue;
    if (modes) {
      modeSet.insert(value);
      key += Platform::FormatW(L"_%u", static_cast<unsigned>(value));
    } else {
      const auto module = static_cast<std::uint16_t>(value);
      moduleSet.insert(module);
      key += Platform::FormatW(L"_%u", static_cast<unsigned>(module));
    }
  }
  std::int32_t filter = -1;
  if (modes && !modeSet.empty()) filter = PoolIndex(c.modeSets, c.modeMap, modeSet, key);
  if (!modes && !moduleSet.empty()) filter = PoolIndex(c.moduleSets, c.moduleMap, moduleSet, key);
  c.filterTexts.emplace(std::make_pair(modes, text), filter);
  return filter;
}

void ReadFilters(TKFStructInfo& node) {
  node.ModulesAllowed = ReadFilter(node.Definition, L"ModuleAllowed", false);
  node.ModulesDenied = ReadFilter(node.Definition, L"ModuleDenied", false);
  node.ModeFilter = ReadFilter(node.Definition, L"ModeFilter", true);
}

std::wstring Text(const std::wstring& key) {
  Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB();
  return database ? database->GetText(key) : key;
}

void BuildNode(TKFStructInfo& ctx, TKFLoadInfo& load);

void BuildFunction(TKFStructInfo& ctx, TKFStructInfo& g, const std::wstring& fullName,
                   std::int32_t value, TKFLoadInfo& load) {
  TCatalogue& c = Catalogue();
  // Function IDs are 16-bit; a wider value would stand for another function.
  if (value < 0 || value > 0xFFFF) {
    Append(load, Platform::FormatW(
                     L"Could not resolve configured KeyFunctionID or GroupID of name(%s), "
                     L"parent(%s)",
                     fullName.c_str(), c.groups[static_cast<std::size_t>(ctx.Index)].Name.c_str()));
    return;
  }
  const auto id = static_cast<std::uint16_t>(value);
  auto found = c.idMap.find(id);
  if (found == c.idMap.end()) {
    TKFInfo info;
    info.FunctionID = id;
    info.Ungrouped = 1;
    info.Name = fullName;
    info.Text = Text(fullName);
    // 0x7FFFFFFF is a definition's "no value".
    std::int32_t flags = 0;
    if (Platform::TextToInt32(ReadText(g.Definition, L"Flags"), flags) && flags != 0x7FFFFFFF)
      info.Flags = static_cast<std::uint32_t>(flags);
    c.infos.push_back(std::move(info));
    c.groupedInRound.push_back(kNoRound);
    found = c.idMap.emplace(id, static_cast<std::int32_t>(c.infos.size() - 1)).first;
    ReadFilters(g);
  }
  g.Kind = KF_KIND_FUNCTION;
  g.Index = found->second;
  if (ctx.Kind != KF_KIND_GROUP) return;
  TKFInfo& info = c.infos[static_cast<std::size_t>(g.Index)];
  const std::wstring& groupName = c.groups[static_cast<std::size_t>(ctx.Index)].Name;
  if (!c.groupMap.count(Platform::ToUpper(groupName)))
    Append(load, Platform::FormatW(L"Found no related KeyFunctionGroup(%s) for KeyFunction(%s/0x%04x)!",
                                   groupName.c_str(), info.Text.c_str(),
                                   static_cast<unsigned>(info.FunctionID)));
  info.Nodes.insert(g.OwnIndex);
  c.groupedInRound[static_cast<std::size_t>(g.Index)] = c.round;
}

void BuildGroup(TKFStructInfo& g, const std::wstring& fullName, TKFLoadInfo& load) {
  TCatalogue& c = Catalogue();
  g.Kind = KF_KIND_GROUP;
  const std::wstring key = Platform::ToUpper(fullName);
  auto found = c.groupMap.find(key);
  if (found == c.groupMap.end()) {
    c.groups.emplace_back();
    TKFGroupInfo& group = c.groups.back();
    group.Name = fullName;
    group.Text = Text(fullName);
    found = c.groupMap.emplace(key, static_cast<std::int32_t>(c.groups.size() - 1)).first;
    EvaluateList(ReadText(g.Definition, L"Functions"), group.Functions, kFunctionPrefix, true);
    ReadFilters(g);
  }
  g.Index = found->second;
  BuildNode(g, load);
}

void BuildNode(TKFStructInfo& ctx, TKFLoadInfo& load) {
  TCatalogue& c = Catalogue();
  ++load.Depth;
  if (load.Depth == 1) {
    c.roots[ctx.OwnIndex] = TKFRootInfo{-1, ctx.OwnIndex};
    load.Visited.clear();
    ++c.round;
  }
  const std::wstring& groupName = c.groups[static_cast<std::size_t>(ctx.Index)].Name;
  if (!load.Visited.insert(Platform::ToUpper(groupName)).second) {
    --load.Depth;
    return;
  }
  // Building the entries appends groups but changes no list of a known group, and the group
  // table is a deque, whose elements stay where they are when it grows.
  const Bo_ns::TObjectsList& entries = c.groups[static_cast<std::size_t>(ctx.Index)].Functions;
  if (entries.Count() == 0)
    Append(load, Platform::FormatW(L"Got EMPTY KeyFunctions-Group(%s)", groupName.c_str()));
  for (std::uint32_t i = 0; i < entries.Count(); ++i) {
    const Bo_ns::TListObject& entry = entries.GetItemConst(i);
    const std::wstring name = entry.GetCaption();
    const std::int32_t value = entry.GetValue();
    if (value == KF_UNRESOLVED) {
      Append(load, Platform::FormatW(
                       L"Could not resolve configured KeyFunctionID or GroupID of name(%s), "
                       L"parent(%s)",
                       name.c_str(), groupName.c_str()));
      continue;
    }
    const auto index = static_cast<std::int32_t>(c.nodes.size());
    c.nodes.emplace_back();
    TKFStructInfo& g = c.nodes.back();
    g.OwnIndex = index;
    g.Parent = ctx.OwnIndex;
    ctx.Children.push_back(index);
    const std::wstring fullName = FullNameOf(name);
    const std::wstring itemType = ItemTypeOf(fullName);
    std::int32_t idType = 0;
    g.Definition = itemType.empty() ? nullptr : FindDefinition(itemType, fullName, value, idType);
    if (!g.Definition) {
      Append(load, Platform::FormatW(L"Got NO IDProvider for KeyFunction or Group name(%s)",
                                     fullName.c_str()));
      continue;
    }
    if (idType == KF_IDTYPE_FUNCTION) BuildFunction(ctx, g, fullName, value, load);
    else if (idType == KF_IDTYPE_GROUP) BuildGroup(g, fullName, load);
    else
      Append(load, Platform::FormatW(
                       L"Got UNEXPECTED IDProvider-Type(%i) for KeyFunction or Group name(%s)",
                       idType, fullName.c_str()));
  }
  if (load.Depth == 1) c.roots[ctx.OwnIndex].LastIndex = static_cast<std::int32_t>(c.nodes.size()) - 1;
  --load.Depth;
}

void ForgetLoadTables(TCatalogue& c) {
  c.schemas.clear();
  c.classDefsKnown = false;
  c.classDefs = nullptr;
  c.listContext = nullptr;
}

void Load() {
  TCatalogue& c = Catalogue();
  Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB();
  Notify(KF_CHANGE_LOADING);
  c.listContext = dynamic_cast<Bo_ns::IQRBClass*>(database->GetDSRoot());
  c.groups.emplace_back();
  TKFGroupInfo& rootGroup = c.groups.back();
  rootGroup.Name = kRootName;
  rootGroup.Text = database->GetText(kRootName);
  c.groupMap.emplace(Platform::ToUpper(kRootName), 0);
  database->ListKeyTerms(kRootName, rootGroup.Functions, nullptr);
  std::wstring joined;
  for (std::uint32_t i = 0; i < rootGroup.Functions.Count(); ++i) {
    joined += rootGroup.Functions.GetItemConst(i).GetCaption();
    joined += L',';
  }
  rootGroup.Functions.Clear();
  EvaluateList(joined, rootGroup.Functions, kFunctionPrefix, true);
  c.root = TKFStructInfo();
  c.root.Kind = KF_KIND_GROUP;
  c.root.Index = 0;
  TKFLoadInfo load;
  c.groupedInRound.assign(c.infos.size(), kNoRound);
  c.round = 0;
  BuildNode(c.root, load);
  for (std::size_t i = 0; i < c.infos.size(); ++i)
    c.infos[i].Ungrouped = c.groupedInRound[i] == c.round ? 0 : 1;
  c.groupedInRound.clear();
  c.groupedInRound.shrink_to_fit();
  c.loaded = true;
  c.modeMap.clear();
  c.moduleMap.clear();
  c.filterTexts.clear();
  c.names.reset();
  ForgetLoadTables(c);
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (!load.Diagnostics.empty() && log.GetMessageLevel() >= 5)
    log.PrintMessage(0x2005, L"Keyfunctions_ns::LoadKeyFunctions - %s", load.Diagnostics.c_str());
  Notify(KF_CHANGE_LOADED);
}

const TKFStructInfo* NodeAt(std::int32_t index) {
  const TCatalogue& c = Catalogue();
  if (index < 0 || static_cast<std::size_t>(index) >= c.nodes.size()) return nullptr;
  return &c.nodes[static_cast<std::size_t>(index)];
}

bool IsValid(const TKFInfo* info) { return info && info != &InvalidInfo(); }

const TKFInfo* InfoOfID(std::uint32_t functionID) {
  if (functionID > 0xFFFF) return nullptr;
  const TCatalogue& c = Catalogue();
  const auto found = c.idMap.find(static_cast<std::uint16_t>(functionID));
  return found == c.idMap.end() ? nullptr : &c.infos[static_cast<std::size_t>(found->second)];
}

// The function's first node that lies in the node table.
const TKFStructInfo* FirstNode(const TKFInfo* info) {
  for (std::int32_t index : info->Nodes)
    if (const TKFStructInfo* node = NodeAt(index)) return node;
  return nullptr;
}

}  // namespace

std::wstring TKFStructInfo::GetName() { return GetInfoText(Kind, Index); }

bool LoadKeyFunctions(bool force) {
  TCatalogue& c = Catalogue();
  if (c.busy) return c.loaded;
  if (force) ClearKeyFunctions();
  if (c.loaded || !Mpd_ns::GetModelHWInfoDB()) return c.loaded;
  c.busy = true;
  Load();
  c.busy = false;
  return c.loaded;
}

void ClearKeyFunctions() {
  TCatalogue& c = Catalogue();
  if (!c.loaded || c.busy) return;
  c.busy = true;
  Notify(KF_CHANGE_CLEARING);
  c.nodes.clear();
  c.infos.clear();
  c.groups.clear();
  c.idMap.clear();
  c.groupMap.clear();
  c.root.Children.clear();
  c.modeSets.clear();
  c.moduleSets.clear();
  c.modeMap.clear();
  c.moduleMap.clear();
  c.filterTexts.clear();
  c.names.reset();
  ForgetLoadTables(c);
  c.roots.clear();
  c.definitions.clear();
  c.loaded = false;
  c.busy = false;
  Notify(KF_CHANGE_CLEARED);
}

TKFStructInfo* GetNode(std::int32_t index) {
  EnsureLoaded();
  TCatalogue& c = Catalogue();
  if (index < 0 || static_cast<std::size_t>(index) >= c.nodes.size()) return &InvalidNode();
  return &c.nodes[static_cast<std::size_t>(index)];
}

std::wstring GetInfoText(std::int32_t kind, std::int32_t index) {
  EnsureLoaded();
  const TCatalogue& c = Catalogue();
  if (kind == KF_KIND_FUNCTION) {
    if (index < 0 || static_cast<std::size_t>(index) >= c.infos.size())
      return L"!!! Unknown KeyFunction Index !!!";
    return c.infos[static_cast<std::size_t>(index)].Text;
  }
  if (kind == KF_KIND_GROUP) {
    if (index < 0 || static_cast<std::size_t>(index) >= c.groups.size())
      return L"!!! Unknown KeyFunction Group Index !!!";
    return c.groups[static_cast<std::size_t>(index)].Text;
  }
  return L"!!! Invalid KeyFunction Info Type !!!";
}

TKFInfo* GetInfo(std::uint32_t value, bool byIndex) {
  EnsureLoaded();
  TCatalogue& c = Catalogue();
  if (byIndex) return value < c.infos.size() ? &c.infos[value] : &InvalidInfo();
  if (const TKFInfo* info = InfoOfID(value)) return const_cast<TKFInfo*>(info);
  return &InvalidInfo();
}

std::wstring GetDefinitionText(std::uint32_t functionID, const wchar_t* name) {
  const TKFInfo* info = GetInfo(functionID, false);
  if (!info || info->FunctionID != functionID || info->Name.empty()) return std::wstring();
  for (const std::int32_t index : info->Nodes)
    if (Mpd_ns::IMPIDProvider* definition = GetNode(index)->Definition)
      return ReadText(definition, name);
  return std::wstring();
}

bool NodeAllowsMode(std::int32_t mode, const TKFStructInfo* node) {
  EnsureLoaded();
  if (mode == 0 || !node) return false;
  if (node->ModeFilter < 0) return true;
  const TCatalogue& c = Catalogue();
  if (static_cast<std::size_t>(node->ModeFilter) >= c.modeSets.size()) return false;
  return c.modeSets[static_cast<std::size_t>(node->ModeFilter)].count(mode) != 0;
}

bool NodeAllowsModule(std::uint32_t panelType, const TKFStructInfo* node) {
  EnsureLoaded();
  if (panelType == 0 || !node) return false;
  if (node->ModulesAllowed < 0 && node->ModulesDenied < 0) return true;
  const TCatalogue& c = Catalogue();
  // Module sets hold 16-bit part types: a wider panel type is in none of them.
  auto contains = [&](std::int32_t set) {
    if (static_cast<std::size_t>(set) >= c.moduleSets.size() || panelType > 0xFFFF) return false;
    return c.moduleSets[static_cast<std::size_t>(set)].count(
               static_cast<std::uint16_t>(panelType)) != 0;
  };
  if (node->ModulesAllowed >= 0 && !contains(node->ModulesAllowed)) return false;
  if (node->ModulesDenied >= 0 && contains(node->ModulesDenied)) return false;
  return true;
}

bool InfoAllowsMode(std::int32_t mode, const TKFInfo* info) {
  EnsureLoaded();
  if (!IsValid(info)) return false;
  const TKFStructInfo* node = FirstNode(info);
  return node && NodeAllowsMode(mode, node);
}

bool InfoAllowsModule(std::uint32_t panelType, const TKFInfo* info) {
  EnsureLoaded();
  if (!IsValid(info)) return false;
  const TKFStructInfo* node = FirstNode(info);
  return node && NodeAllowsModule(panelType, node);
}

bool NodeChainAllowsMode(std::int32_t mode, std::int32_t node) {
  EnsureLoaded();
  if (node < 0) return false;
  for (const TKFStructInfo* at = NodeAt(node); at; at = NodeAt(at->Parent))
    if (!NodeAllowsMode(mode, at)) return false;
  return NodeAt(node) != nullptr;
}

bool NodeChainAllowsModule(std::uint32_t panelType, std::int32_t node) {
  EnsureLoaded();
  if (node < 0) return false;
  for (const TKFStructInfo* at = NodeAt(node); at; at = NodeAt(at->Parent))
    if (!NodeAllowsModule(panelType, at)) return false;
  return NodeAt(node) != nullptr;
}

bool FindTopLevelNode(std::int32_t mode, std::uint32_t panelType, std::int32_t& node) {
  EnsureLoaded();
  for (std::int32_t index : Catalogue().root.Children) {
    const TKFStructInfo* at = NodeAt(index);
    if (at && NodeAllowsMode(mode, at) && NodeAllowsModule(panelType, at)) {
      node = index;
      return true;
    }
  }
  return false;
}

std::wstring GetFunctionText(std::uint32_t functionID, bool group, Mpd_ns::IKeyCarrier* carrier) {
  EnsureLoaded();
  const TKFInfo* info = InfoOfID(functionID);
  if (!info) return Platform::FormatW(L"!!! Unknown KeyFunctionID(0x%04x)  !!!", functionID);
  if (!group || !carrier || info->Nodes.empty()) return info->Text;
  const std::int32_t mode = carrier->GetLogicKind();
  const std::uint32_t panelType = carrier->GetPanelType();
  const TCatalogue& c = Catalogue();
  for (std::int32_t index : info->Nodes) {
    if (!NodeChainAllowsMode(mode, index) || !NodeChainAllowsModule(panelType, index)) continue;
    // A function right under the root has no group to name.
    const TKFStructInfo* parent = NodeAt(NodeAt(index)->Parent);
    if (!parent || parent->Kind != KF_KIND_GROUP) return info->Text;
    return c.groups[static_cast<std::size_t>(parent->Index)].Text + L"->" + info->Text;
  }
  return info->Text;
}

std::int32_t GetSingleMode(std::uint32_t functionID) {
  EnsureLoaded();
  const TKFInfo* info = InfoOfID(functionID);
  if (!info || info->Nodes.size() != 1) return 0;
  const TKFStructInfo* node = NodeAt(*info->Nodes.begin());
  while (node && node->Parent >= 0) node = NodeAt(node->Parent);
  const TCatalogue& c = Catalogue();
  if (!node || node->ModeFilter < 0 ||
      static_cast<std::size_t>(node->ModeFilter) >= c.modeSets.size())
    return 0;
  const std::set<std::int32_t>& modes = c.modeSets[static_cast<std::size_t>(node->ModeFilter)];
  return modes.size() == 1 ? *modes.begin() : 0;
}

std::int32_t FindNodeInTree(std::int32_t topLevelNode, std::uint32_t functionID) {
  EnsureLoaded();
  const TCatalogue& c = Catalogue();
  const TKFStructInfo* top = NodeAt(topLevelNode);
  const auto root = c.roots.find(topLevelNode);
  const TKFInfo* info = InfoOfID(functionID);
  if (!top || top->Parent != -1 || root == c.roots.end() || !info) return -1;
  for (std::int32_t index : info->Nodes)
    if (index > root->second.RootIndex && index <= root->second.LastIndex) return index;
  return -1;
}

bool IsInGroupNamed(const TKFInfo* info, const std::wstring& text) {
  EnsureLoaded();
  if (!IsValid(info)) return false;
  const std::wstring wanted = Platform::ToUpper(text);
  const TCatalogue& c = Catalogue();
  for (std::int32_t index : info->Nodes) {
    const TKFStructInfo* node = NodeAt(index);
    const TKFStructInfo* parent = node ? NodeAt(node->Parent) : nullptr;
    std::wstring name;
    if (parent && parent->Kind == KF_KIND_GROUP &&
        static_cast<std::size_t>(parent->Index) < c.groups.size())
      name = c.groups[static_cast<std::size_t>(parent->Index)].Name;
    if (Platform::ToUpper(name).find(wanted) != std::wstring::npos) return true;
  }
  return false;
}

bool IsTalkbackFunction(const TKFInfo* info) { return IsInGroupNamed(info, L"KFN_TalkBack"); }

bool IsResourceFunction(const TKFInfo* info) {
  return IsInGroupNamed(info, L"KFN_ResourceFunction");
}

bool SetChangeCallback(TKFChangeCallback callback, void* object) {
  TCatalogue& c = Catalogue();
  if (callback == c.callback && object == c.callbackObject) return false;
  if (c.callback) c.callback(c.callbackObject, KF_CHANGE_DETACHED);
  c.callback = callback;
  c.callbackObject = object;
  if (c.callback) {
    c.callback(c.callbackObject, KF_CHANGE_ATTACHED);
    if (c.loaded) c.callback(c.callbackObject, KF_CHANGE_LOADED);
  }
  return true;
}

}  // namespace Keyfunctions_ns
