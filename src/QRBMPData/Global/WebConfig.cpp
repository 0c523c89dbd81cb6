#include "QRBMPData/Global/WebConfig.h"

#include <json/json.h>

#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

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

void WebDescribeUnit(TIOUnit* unit, const TWebExportLists& lists, Json::Value& out,
                  std::set<std::uint32_t>& visited) {
  if (!unit || !visited.insert(unit->GetID()).second) return;
  if (!lists.modules.empty() && !lists.modules.count(unit->GetTypeID())) return;
  out["Name"] = Platform::ToUtf8(unit->GetName());
  out["TypeID"] = Json::UInt(unit->GetTypeID());
  out["ID"] = Json::UInt(unit->GetID());

  Hwinfo_ns::IHWInfoDB* database = unit->GetHWInfoDB();
  Json::Value keys(Json::arrayValue);
  const std::uint32_t keyCount = unit->GetKeyCount();
  for (std::uint32_t n = 1; n <= keyCount; ++n) {
    IKey* key = unit->GetKeyByID(n);
    if (!key || !database ||
        !database->GetKeyInfo(unit->GetPartInfo(), n, unit->GetModeBits()))
      continue;
    auto* model = dynamic_cast<TKey*>(key);
    Json::Value entry(Json::objectValue);
    entry["ID"] = Json::UInt(n);
    entry["Label"] = Platform::ToUtf8(model ? model->GetLabelText() : key->GetText());
    keys.append(std::move(entry));
  }
  if (!keys.empty()) out["Keys"] = std::move(keys);

  TObjectsList connected;
  TIOUnit::ListConnectedUnits(unit, connected, &lists.ignoredPorts);
  for (std::uint32_t i = 0; i < connected.Count(); ++i) {
    const TListObject& item = connected.GetItemConst(i);
    auto* module = dynamic_cast<TIOUnit*>(item.TryGetEditObject());
    if (!module) continue;
    Json::Value described(Json::objectValue);
    WebDescribeUnit(module, lists, described, visited);
    if (described.empty()) continue;
    // Moved, not copied: a copy at every level would cost a deep chain of modules its depth
    // times over.
    out["Modules"].append(std::move(described));
    Json::Value port(Json::objectValue);
    port["PortID"] = Json::UInt(static_cast<std::uint32_t>(item.GetValue()));
    port["ModuleID"] = Json::UInt(module->GetID());
    out["Ports"].append(std::move(port));
  }
}

std::string WebWriteJson(const Json::Value& root, const char* indentation) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = indentation;
  builder["commentStyle"] = "None";
  builder["emitUTF8"] = true;
  const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  std::ostringstream out;
  writer->write(root, &out);
  return out.str();
}

}  // namespace

// ---- web configuration

TWebConfig::TWebConfig(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TDeviceWebConfig"),
      units_(&CLSID_TWebUnitConfig, this, kWebUnitConfigsBlock, L"WebUnitConfig", 0),
      consoles_(&CLSID_TWebConsoleConfig, this, kWebConsoleConfigsBlock, L"WebConsoleConfig", 0) {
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
  DoIOOwnedBO(filter, L"&WebUnitConfigs", &units_, kWebUnitConfigsBlock);
  DoIOOwnedBO(filter, L"&WebConsoleConfigs", &consoles_, kWebConsoleConfigsBlock);
}

IMPObject* TWebConfig::GetEntry(TMPObjectVec& vector, std::uint32_t unitID, bool withView) {
  auto* entry = dynamic_cast<IMPObject*>(vector.TBOBaseVector::GetByID(unitID));
  TIOUnit* unit = WebDeviceUnit(this, unitID);
  if (unit && !entry) {
    if (GetProject())
      if (IQRBUndoRecorder* undo = vector.GetUndoManager())
        undo->SaveObject(&vector, L"Add Web Unit", L"", L"");
    entry = vector.InsertNewObject(-1);
    if (entry) {
      IQRBPropertyManager* properties = entry->AsPM();
      properties->SetPropertyText(L"Caption", static_cast<IMPObject*>(unit)->GetDescriptionText().substr(0, 16));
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
  Json::Value root(Json::objectValue);
  std::set<std::uint32_t> visited;
  WebDescribeUnit(unit, lists, root, visited);
  // A cut text would be invalid JSON for the device: compact when styled does not fit, an
  // empty object when neither does.
  std::wstring text = Platform::FromUtf8(WebWriteJson(root, "   "));
  if (text.size() <= limit) return text;
  text = Platform::FromUtf8(WebWriteJson(root, ""));
  if (text.size() <= limit) return text;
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
