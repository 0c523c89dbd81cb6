#include "QRBMPData/Global/WebConfig.h"

#include <iterator>
#include <memory>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kWebUnitConfigsBlock = 2;
constexpr std::uint32_t kWebConsoleConfigsBlock = 3;

ttyp& WebBitType() {
  static ttyp type(VT_UI1, std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{1});
  return type;
}

// Streams the named properties in the order given; a bit property streams its whole word.
void WebStreamNamed(TBlockFilter* filter, IQRBPropertyManager* manager,
                 std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names)
    if (IQRBProperty* property = manager->GetProperty(name, false)) filter->DoIOProperty(property);
}

// The device's unit with that ID; null without device or unit.
TIOUnit* WebDeviceUnit(IMPObject* object, std::uint32_t unitID) {
  IBaseDevice* device = object ? object->GetDevice() : nullptr;
  return device ? dynamic_cast<TIOUnit*>(device->GetIOUnit(unitID)) : nullptr;
}

// The entries' common properties: "Enabled" and "ViewOnly" in the flags word, "Caption" the
// label.
void WebEntryHeadProperties(TMPObject* entry, std::uint32_t* flags,
                         std::vector<TQRBPropertyInfoTypesEx>& out) {
  IBlockObject* self = entry;
  IQRBPropertyManager* manager = entry;
  out.emplace_back(L"Enabled", ttyp(L"ONOFF", self, manager), tstor(flags, 31, 1), taccReadWrite,
                   &tpresPlain);
  out.emplace_back(L"ViewOnly", ttyp(L"ONOFF", self, manager), tstor(flags, 30, 1), taccReadWrite,
                   &tpresPlain);
  out.emplace_back(L"Caption", &TypeObjectLabel,
                   tstor(static_cast<IQRBClass*>(entry->TMPObject::GetLabel())), &taccReadWrite,
                   &tpresPlain);
}

void WebAddAll(TMPObject* object, std::vector<TQRBPropertyInfoTypesEx>& descriptions) {
  object->AddProperties(descriptions.data(), static_cast<std::uint32_t>(descriptions.size()),
                        PROP_GROUP_FIXED_NAME);
}

struct TWebExportLists {
  std::set<std::uint32_t> modules;
  TObjectsList ignoredPorts;
};

// A described unit as the export writes it; its texts are already JSON string literals.
struct TWebExportNode {
  std::wstring name;
  std::uint32_t typeID = 0;
  std::uint32_t id = 0;
  std::vector<std::pair<std::uint32_t, std::wstring>> keys;
  std::vector<TWebExportNode> modules;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ports;  // port, module ID
};

// The text as a JSON string literal, as the JSON library writes it with UTF-8 output: quote,
// backslash and control characters escaped, every other character as it is; a character that is
// no Unicode scalar value leaves as the replacement character, as the UTF-8 text had it.
std::wstring WebJsonQuoted(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size() + 2);
  out.push_back(L'"');
  for (wchar_t ch : text) {
    auto cp = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(ch));
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    switch (cp) {
      case U'"': out += L"\\\""; break;
      case U'\\': out += L"\\\\"; break;
      case U'\b': out += L"\\b"; break;
      case U'\f': out += L"\\f"; break;
      case U'\n': out += L"\\n"; break;
      case U'\r': out += L"\\r"; break;
      case U'\t': out += L"\\t"; break;
      default:
        if (cp < 0x20) {
          static constexpr wchar_t kHex[] = L"0123456789abcdef";
          out += L"\\u00";
          out.push_back(kHex[cp >> 4]);
          out.push_back(kHex[cp & 0xF]);
        } else {
          out.push_back(static_cast<wchar_t>(cp));
        }
    }
  }
  out.push_back(L'"');
  return out;
}

// Fills `node`; false when the unit was seen before or is no web module.
bool WebDescribeUnit(TIOUnit* unit, const TWebExportLists& lists, TWebExportNode& node,
                     std::set<std::uint32_t>& visited) {
  if (!unit || !visited.insert(unit->GetID()).second) return false;
  if (!lists.modules.empty() && !lists.modules.count(unit->GetTypeID())) return false;
  node.name = WebJsonQuoted(unit->GetName());
  node.typeID = unit->GetTypeID();
  node.id = unit->GetID();

  Hwinfo_ns::IHWInfoDB* database = unit->GetHWInfoDB();
  // The part is looked up in the database once for all of the unit's keys.
  Hwinfo_ns::IHWPartInfo* part = database ? unit->GetPartInfo() : nullptr;
  const std::uint32_t modeBits = unit->GetModeBits();
  const std::uint32_t keyCount = unit->GetKeyCount();
  for (std::uint32_t n = 1; n <= keyCount; ++n) {
    IKey* key = unit->GetKeyByID(n);
    if (!key || !database || !database->GetKeyInfo(part, n, modeBits)) continue;
    auto* model = dynamic_cast<TKey*>(key);
    node.keys.emplace_back(n, WebJsonQuoted(model ? model->GetLabelText() : key->GetText()));
  }

  TObjectsList connected;
  TIOUnit::ListConnectedUnits(unit, connected, &lists.ignoredPorts);
  for (std::uint32_t i = 0; i < connected.Count(); ++i) {
    const TListObject& item = connected.GetItemConst(i);
    auto* module = dynamic_cast<TIOUnit*>(item.TryGetEditObject());
    if (!module) continue;
    TWebExportNode described;
    if (!WebDescribeUnit(module, lists, described, visited)) continue;
    node.modules.push_back(std::move(described));
    node.ports.emplace_back(static_cast<std::uint32_t>(item.GetValue()), module->GetID());
  }
  return true;
}

// Counts, in one walk, the characters of the compact text and those the styled text adds
// (line breaks, indentation, the blanks around a member's colon), so that the form that fits is
// chosen and then allocated once.
struct TWebJsonCounter {
  std::size_t compact = 0;
  std::size_t layout = 0;
  void Put(std::wstring_view text) { compact += text.size(); }
  void Layout(std::wstring_view text) { layout += text.size(); }
  void LayoutFill(std::size_t count) { layout += count; }
  void Number(std::uint32_t value) {
    do {
      ++compact;
      value /= 10;
    } while (value != 0);
  }
  std::size_t Styled() const { return compact + layout; }
};

// Appends to a text reserved to its size: each character is written once, with no zero fill
// before (the styled text of a large console is mostly indentation). The compact form leaves
// the layout out.
struct TWebJsonFiller {
  std::wstring& out;
  bool styled;
  void Put(std::wstring_view text) { out.append(text); }
  void Layout(std::wstring_view text) {
    if (styled) out.append(text);
  }
  void LayoutFill(std::size_t count) {
    if (styled) out.append(count, L' ');
  }
  void Number(std::uint32_t value) {
    wchar_t digits[10];
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count != 0) out.push_back(digits[--count]);
  }
};

// Writes the description in the JSON library's layout: members in name order ("ID", "Keys",
// "Modules", "Name", "Ports", "TypeID"); styled, each member on its own line indented three
// spaces a level, an array's bracket on the line after its name; compact, without any blank.
// The stored exports and the device's parser expect exactly that text.
template <typename Sink>
class TWebJsonWriter {
 public:
  explicit TWebJsonWriter(Sink& sink) : sink_(sink) {}

  void Object(const TWebExportNode& node, std::size_t depth) {
    sink_.Put(L"{");
    Member(depth + 1, L"\"ID\"");
    sink_.Number(node.id);
    Array(depth + 1, L"\"Keys\"", node.keys, [&](const auto& key) {
      Pair(depth + 2, L"\"ID\"", [&] { sink_.Number(key.first); }, L"\"Label\"",
           [&] { sink_.Put(key.second); });
    });
    Array(depth + 1, L"\"Modules\"", node.modules,
          [&](const TWebExportNode& module) { Object(module, depth + 2); });
    sink_.Put(L",");
    Member(depth + 1, L"\"Name\"");
    sink_.Put(node.name);
    Array(depth + 1, L"\"Ports\"", node.ports, [&](const auto& port) {
      Pair(depth + 2, L"\"ModuleID\"", [&] { sink_.Number(port.second); }, L"\"PortID\"",
           [&] { sink_.Number(port.first); });
    });
    sink_.Put(L",");
    Member(depth + 1, L"\"TypeID\"");
    sink_.Number(node.typeID);
    Line(depth);
    sink_.Put(L"}");
  }

 private:
  // A member holding an array, written only when it has elements; each element on its own line.
  template <typename Items, typename WriteItem>
  void Array(std::size_t depth, std::wstring_view name, const Items& items, WriteItem write) {
    if (items.empty()) return;
    sink_.Put(L",");
    Member(depth, name);
    OpenArray(depth);
    bool first = true;
    for (const auto& item : items) {
      if (!first) sink_.Put(L",");
      first = false;
      Line(depth + 1);
      write(item);
    }
    CloseArray(depth);
  }
  // An object of two members, at the depth of its braces.
  template <typename WriteFirst, typename WriteSecond>
  void Pair(std::size_t depth, std::wstring_view firstName, WriteFirst first,
            std::wstring_view secondName, WriteSecond second) {
    sink_.Put(L"{");
    Member(depth + 1, firstName);
    first();
    sink_.Put(L",");
    Member(depth + 1, secondName);
    second();
    Line(depth);
    sink_.Put(L"}");
  }
  void Line(std::size_t depth) {
    sink_.Layout(L"\n");
    sink_.LayoutFill(depth * 3);
  }
  void Member(std::size_t depth, std::wstring_view name) {
    Line(depth);
    sink_.Put(name);
    sink_.Layout(L" ");
    sink_.Put(L":");
    sink_.Layout(L" ");
  }
  void OpenArray(std::size_t depth) {
    Line(depth);
    sink_.Put(L"[");
  }
  void CloseArray(std::size_t depth) {
    Line(depth);
    sink_.Put(L"]");
  }

  Sink& sink_;
};

// The text of the description in one form, counted before so that it is allocated once.
std::wstring WebWriteJson(const TWebExportNode& root, bool styled, std::size_t size) {
  std::wstring text;
  text.reserve(size);
  TWebJsonFiller filler{text, styled};
  TWebJsonWriter<TWebJsonFiller>(filler).Object(root, 0);
  return text;
}

}  // namespace

// ---- web configuration

TWebConfig::TEntries::TEntries(const TQRBClassID* elemClassID, TWebConfig* owner,
                               std::uint32_t id, const wchar_t* elemName)
    : TMPObjectVec(elemClassID, owner, id, elemName, 0), owner_(owner) {}

// A configuration outside a device (made alone by the class broker) has no unit list to wait for.
Qrbutil_ns::IQRBSyncObject* TWebConfig::TEntries::GetOuterLock() {
  Qrbutil_ns::IQRBSyncObject* units = DeviceUnitListLock(owner_);
  return units ? units : TMPObjectVec::GetOuterLock();
}

TWebConfig::TWebConfig(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TDeviceWebConfig"),
      units_(&CLSID_TWebUnitConfig, this, kWebUnitConfigsBlock, L"WebUnitConfig"),
      consoles_(&CLSID_TWebConsoleConfig, this, kWebConsoleConfigsBlock, L"WebConsoleConfig") {
  SetClassInfo(&CLSID_TWebConfig, TQRBVarParam());
  SetUniqueNamePrefix(L"WEBCONFIG");
  RegisterProperties();
  // The applications are off until they are switched on, whatever their value type says.
  flags_ = 0;
  RefreshCachedValues();
}

TWebConfig::~TWebConfig() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TWebConfig::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  const ttyp groups(L"MP5_AUTHBITS", self, manager);
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Enabled", WebBitType(), tstor(&flags_, 31, 1), taccReadWrite, &tpresPlain},
      {L"SnapMgr", WebBitType(), tstor(&flags_, 30, 1), taccReadWrite, &tpresPlain},
      {L"LabelsApp", WebBitType(), tstor(&flags_, 29, 1), taccReadWrite, &tpresPlain},
      {L"Password", &TypePassword, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"AuthSnapMgrBasic", groups, tstorValue, taccReadWrite, &tpresPlain},
      {L"AuthSnapMgrBackup", groups, tstorValue, taccReadWrite, &tpresPlain},
      {L"AuthLabelsFaderCh", groups, tstorValue, taccReadWrite, &tpresPlain},
      {L"AuthLabelsGlobal", groups, tstorValue, taccReadWrite, &tpresPlain},
      {L"RESTAPI_On", WebBitType(), tstor(&flags_, 28, 1), taccReadWrite, &tpresPlain},
      {L"AuthFlexPNG", groups, tstorValue, taccReadWrite, &tpresPlain},
      {L"RemoteApp", WebBitType(), tstor(&flags_, 27, 1), taccReadWrite, &tpresPlain},
      {L"AuthAppMaintenance", groups, tstorValue, taccReadWrite, &tpresPlain},
      {L"AuthAppManagment", groups, tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
}

bool TWebConfig::IsConfidentialValue(const std::wstring& name) {
  return Platform::ToUpper(name) == L"PASSWORD";
}

bool TWebConfig::GetSearchProperties(TObjectsList& list) {
  list.FromCommaText(L"Enabled");
  return true;
}

void TWebConfig::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  WebStreamNamed(values, this,
              {L"Enabled", L"Password", L"AuthSnapMgrBasic", L"AuthSnapMgrBackup",
               L"AuthLabelsFaderCh", L"AuthLabelsGlobal", L"AuthFlexPNG", L"AuthAppMaintenance",
               L"AuthAppManagment"});
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  // An entry asks for its unit while it streams, and a unit's delete takes out its entries
  // under the unit list's lock: that lock comes first.
  Qrbutil_ns::TBAutoLock unitsLock(DeviceUnitListLock(this), false,
                                   QRB_LOCK_SITE("TWebConfig::DoIOObject"));
  DoIOOwnedBO(filter, L"&WebUnitConfigs", &units_, kWebUnitConfigsBlock);
  DoIOOwnedBO(filter, L"&WebConsoleConfigs", &consoles_, kWebConsoleConfigsBlock);
}

IMPObject* TWebConfig::GetEntry(TMPObjectVec& vector, std::uint32_t unitID, bool withView) {
  auto* entry = dynamic_cast<IMPObject*>(vector.TBOBaseVector::GetByID(unitID));
  TIOUnit* unit = WebDeviceUnit(this, unitID);
  if (unit && !entry) {
    // The list's undo record streams its entries, which ask for their units: the unit list's
    // lock comes first.
    Qrbutil_ns::TBAutoLock unitsLock(DeviceUnitListLock(this), false,
                                     QRB_LOCK_SITE("TWebConfig::GetEntry"));
    if (GetProject())
      if (IQRBUndoRecorder* undo = vector.GetUndoManager())
        undo->SaveObject(&vector, L"Add Web Unit", L"", L"");
    entry = vector.InsertNewObject(-1);
    if (entry) {
      IQRBPropertyManager* properties = entry->AsPM();
      // The unit's own description is its label; an unlabelled unit gives its default name.
      std::wstring caption = unit->GetDescriptionText(false);
      if (caption.empty()) caption = static_cast<TMPObject*>(unit)->GetName();
      properties->SetPropertyText(L"Caption", caption.substr(0, 16));
      if (withView) {
        properties->SetPropertyUInt16(
            L"ViewWidth", static_cast<std::uint16_t>(unit->GetConst(
                              L"RESOURCE.OPTIMAL_VIEW_WIDTH", nullptr, WEB_DEFAULT_VIEW_WIDTH)));
        properties->SetPropertyUInt16(
            L"ViewHeight", static_cast<std::uint16_t>(unit->GetConst(
                               L"RESOURCE.OPTIMAL_VIEW_HEIGHT", nullptr, WEB_DEFAULT_VIEW_HEIGHT)));
      }
    }
  }
  if (entry) entry->AsBO()->SetID(unitID, 0);
  return entry;
}

IWebUnitConfig* TWebConfig::GetWebUnitConfig(std::uint32_t unitID) {
  return dynamic_cast<IWebUnitConfig*>(GetEntry(units_, unitID, true));
}

IWebConsoleConfig* TWebConfig::GetWebConsoleConfig(std::uint32_t unitID) {
  return dynamic_cast<IWebConsoleConfig*>(GetEntry(consoles_, unitID, false));
}

bool TWebConfig::DeleteWebConfig(std::uint32_t unitID) {
  bool deleted = false;
  for (TMPObjectVec* vector : {&units_, &consoles_}) {
    IBlockObject* entry = vector->TBOBaseVector::GetByID(unitID);
    if (!entry) continue;
    if (GetProject())
      if (IQRBUndoRecorder* undo = vector->GetUndoManager())
        undo->SaveObject(vector, L"Delete Web Unit", L"", L"");
    vector->DeleteObject(entry);
    deleted = true;
  }
  return deleted;
}

IQRBClass* CreateWebConfig(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TWebConfig(parent));
}

// ---- web unit entry

TWebUnitConfig::TWebUnitConfig(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TWebUnitConfig") {
  SetClassInfo(&CLSID_TWebUnitConfig, TQRBVarParam());
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  std::vector<TQRBPropertyInfoTypesEx> descriptions;
  WebEntryHeadProperties(this, &flags_, descriptions);
  descriptions.emplace_back(L"ViewWidth", ttypUInt16, tstorValue, taccReadWrite, &tpresPlain);
  descriptions.emplace_back(L"ViewHeight", ttypUInt16, tstorValue, taccReadWrite, &tpresPlain);
  descriptions.emplace_back(L"AuthGroup", ttyp(L"MP5_AUTHBITS", self, manager), tstorValue,
                            taccReadWrite, &tpresPlain);
  WebAddAll(this, descriptions);
  flags_ = 0;
}

TWebUnitConfig::~TWebUnitConfig() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

bool TWebUnitConfig::GetSearchProperties(TObjectsList& list) {
  list.FromCommaText(L"Enabled, ViewOnly, Caption, AuthGroup");
  return true;
}

void TWebUnitConfig::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  WebStreamNamed(values, this, {L"Enabled", L"Caption", L"ViewWidth", L"ViewHeight", L"AuthGroup"});
  EndIO(values);
}

IIOUnit* TWebUnitConfig::GetIOUnit() { return WebDeviceUnit(this, GetID()); }

IQRBClass* CreateWebUnitConfig(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TWebUnitConfig(parent));
}

// ---- web console entry

TWebConsoleConfig::TWebConsoleConfig(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TWebConsoleConfig") {
  SetClassInfo(&CLSID_TWebConsoleConfig, TQRBVarParam());
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  std::vector<TQRBPropertyInfoTypesEx> descriptions;
  WebEntryHeadProperties(this, &flags_, descriptions);
  descriptions.emplace_back(L"AuthGroup", ttyp(L"MP5_AUTHBITS", self, manager), tstorValue,
                            taccReadWrite, &tpresPlain);
  descriptions.emplace_back(L"Export", &TypeUTF8TextBig, &tstorValue, &taccReadWrite,
                            &tpresPlain);
  WebAddAll(this, descriptions);
  flags_ = 0;
}

TWebConsoleConfig::~TWebConsoleConfig() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

bool TWebConsoleConfig::GetSearchProperties(TObjectsList& list) {
  list.FromCommaText(L"Enabled, ViewOnly, Caption, AuthGroup");
  return true;
}

void TWebConsoleConfig::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  WebStreamNamed(values, this, {L"Enabled", L"Caption", L"AuthGroup", L"Export"});
  EndIO(values);
}

IIOUnit* TWebConsoleConfig::GetIOUnit() { return WebDeviceUnit(this, GetID()); }

std::wstring TWebConsoleConfig::BuildExport(std::size_t limit) {
  TIOUnit* unit = WebDeviceUnit(this, GetID());
  if (!unit) return std::wstring();
  TWebExportLists lists;
  if (Hwinfo_ns::IHWInfoDB* database = unit->GetHWInfoDB()) {
    TObjectsList modules;
    database->ListKeyTerms(L"WebEnabled_Modules", modules, nullptr);
    for (std::uint32_t i = 0; i < modules.Count(); ++i)
      lists.modules.insert(static_cast<std::uint32_t>(modules.GetItemConst(i).GetValue()));
    database->ListKeyTerms(L"WebTraverse_IgnorePorts", lists.ignoredPorts, nullptr);
  }
  TWebExportNode root;
  std::set<std::uint32_t> visited;
  if (!WebDescribeUnit(unit, lists, root, visited)) return L"{}";
  // A cut text would be invalid JSON for the device: compact when styled does not fit, an
  // empty object when neither does.
  TWebJsonCounter counter;
  TWebJsonWriter<TWebJsonCounter>(counter).Object(root, 0);
  if (counter.Styled() <= limit) return WebWriteJson(root, true, counter.Styled());
  if (counter.compact <= limit) return WebWriteJson(root, false, counter.compact);
  const std::wstring message = Platform::FormatW(
      L"The web description of console %s (unit %u) is longer than %u characters; it is "
      L"stored empty",
      GetName().c_str(), GetID(), static_cast<unsigned>(limit));
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x103, L"WebConsoleConfig::BeforeDoIO - %s",
                                           message.c_str());
  if (IMPProject* project = GetProject())
    if (IExtraData* extra = project->GetExtraData()) extra->AddResultInfo(1, 1, message);
  return L"{}";
}

void TWebConsoleConfig::BeforeDoIO(TBlockFilter* filter) {
  TMPXMLObject::BeforeDoIO(filter);
  if (filter->GetDirection() != BF_DIR_WRITE) return;
  if (!WebDeviceUnit(this, GetID())) return;
  // Set in place: a write is no edit, and the undo's own snapshot writes the entry again.
  if (auto* text = dynamic_cast<TBBaseStringIntf*>(GetPropertyObject(L"Export")))
    text->SetText(BuildExport());
}

IQRBClass* CreateWebConsoleConfig(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TWebConsoleConfig(parent));
}

}  // namespace Mpd_ns
