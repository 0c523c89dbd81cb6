#include "Mixplan/QRBEditorFactory.h"

#include <map>

#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditSimple.h"
#include "Platform/Text.h"

namespace Qrbobjedit {

const Platform::Guid EDID_SimpleRO = Platform::Guid::FromString(L"{4B9E339A-6B13-44DB-BFA5-7F17EA8BBA3B}");
const Platform::Guid EDID_EDGroup = Platform::Guid::FromString(L"{79FDC5F4-889E-4B7E-8F4A-56F3832AF609}");

namespace {

struct Registry {
  // Ordered by the GUID's bytes compared as unsigned bytes.
  std::map<Platform::Guid, TFactoryInfo> editors;
  std::map<std::wstring, Platform::Guid> aliases;
  TFactoryInfo empty{nullptr, nullptr, L"ED_NULL"};
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void RegisterWithAlias(const Platform::Guid& id, TEditorCreateFn create, TEditorDescribeFn describe,
                       const wchar_t* typeName, const wchar_t* alias) {
  RegisterEditor(id, TFactoryInfo(create, describe, typeName));
  RegisterEditorAlias(alias, id);
}

}  // namespace

TQRBClassDocInfo::TQRBClassDocInfo(const wchar_t* n, const wchar_t* d,
                                   const TQRBClassDocInfo* c, std::int32_t count)
    : name(n ? n : L""), description(d ? d : L""), childCount(count), children(c) {}

TQRBClassDocInfo::~TQRBClassDocInfo() = default;

TFactoryInfo::TFactoryInfo(TEditorCreateFn c, TEditorDescribeFn d, const std::wstring& name)
    : create(c), describe(d), typeName(name) {}

TFactoryInfo::~TFactoryInfo() = default;

bool RegisterEditor(const Platform::Guid& editorID, const TFactoryInfo& entry) {
  return TheRegistry().editors.emplace(editorID, entry).second;
}

bool RegisterEditorAlias(const std::wstring& alias, const Platform::Guid& editorID) {
  return TheRegistry().aliases.emplace(Platform::ToUpper(alias), editorID).second;
}

TFactoryInfo* GetEditorFactoryInfo(const Platform::Guid& editorID) {
  Registry& registry = TheRegistry();
  auto found = registry.editors.find(editorID);
  return found == registry.editors.end() ? &registry.empty : &found->second;
}

bool IsNullFactoryInfo(const TFactoryInfo* entry) { return !entry || entry == &TheRegistry().empty; }

TQRBEditorBase* CreateEditor(const std::wstring& alias, TQRBEditorGUIFrame* guiFrame,
                             QWidget* parentControl, TQRBEditControllerBase* dataSource,
                             const std::wstring& propertyName) {
  Registry& registry = TheRegistry();
  auto id = registry.aliases.find(Platform::ToUpper(alias));
  if (id == registry.aliases.end()) return nullptr;
  auto entry = registry.editors.find(id->second);
  if (entry == registry.editors.end() || !entry->second.create) return nullptr;
  return entry->second.create(guiFrame, parentControl, dataSource, propertyName);
}

void RegisterBasicEditors() {
  RegisterWithAlias(EDID_SimpleRO, &TQRBEdit_Simple::Create, &TQRBEdit_Simple::Describe,
                    L"ED_SimpleRO", L"StringRO");
}

void RegisterProjectEditors() {
  RegisterWithAlias(EDID_EDGroup, &TQRBEdit_EDGroup::Create, &TQRBEdit_EDGroup::Describe,
                    L"ED_Group", L"EDGroup");
}

std::size_t GetRegisteredEditorCount() { return TheRegistry().editors.size(); }
std::size_t GetRegisteredAliasCount() { return TheRegistry().aliases.size(); }

}  // namespace Qrbobjedit
