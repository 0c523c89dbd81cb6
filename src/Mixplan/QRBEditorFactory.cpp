#include "Mixplan/QRBEditorFactory.h"

#include <map>

#include "Mixplan/QRBEditCheckBox.h"
#include "Mixplan/QRBEditComboBox.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditLabel.h"
#include "Mixplan/QRBEditSimple.h"
#include "Mixplan/QRBEditUpDown.h"
#include "Platform/Text.h"

namespace Qrbobjedit {

const Platform::Guid EDID_SimpleRO = Platform::Guid::FromString(L"{4B9E339A-6B13-44DB-BFA5-7F17EA8BBA3B}");
const Platform::Guid EDID_ComboBox = Platform::Guid::FromString(L"{F5E0CD1A-6CD8-4D5B-B374-649177D57B44}");
const Platform::Guid EDID_CheckBox = Platform::Guid::FromString(L"{D194CDE8-91DE-4B71-A501-AEB68B065247}");
const Platform::Guid EDID_LabelEdit = Platform::Guid::FromString(L"{090FC501-0B98-4715-A267-F5757D28A45B}");
const Platform::Guid EDID_UpDown = Platform::Guid::FromString(L"{7F903943-2044-4926-A9F0-79FFD4E6BA58}");
const Platform::Guid EDID_LabelDrop = Platform::Guid::FromString(L"{8470A7E3-EB45-4670-8457-801B770FBC1A}");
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

// One row of a registration table: each entry is followed by its alias.
struct TEditorRow {
  const Platform::Guid* id;
  TEditorCreateFn create;
  TEditorDescribeFn describe;
  const wchar_t* typeName;
  const wchar_t* alias;
};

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

// The basic editors in their registration order.
void RegisterBasicEditors() {
  const TEditorRow rows[] = {
      {&EDID_SimpleRO, &TQRBEdit_Simple::Create, &TQRBEdit_Simple::Describe, L"ED_SimpleRO", L"StringRO"},
      {&EDID_ComboBox, &TQRBEdit_ComboBox::Create, &TQRBEdit_ComboBox::Describe, L"ED_ComboBox", L"ComboBox"},
      {&EDID_CheckBox, &TQRBEdit_CheckBox::Create, &TQRBEdit_CheckBox::Describe, L"ED_CheckBox", L"CheckBox"},
      {&EDID_LabelEdit, &TQRBEdit_Label::Create, &TQRBEdit_Label::Describe, L"ED_LabelEdit", L"LabelEdit"},
      {&EDID_UpDown, &TQRBEdit_UpDown::Create, &TQRBEdit_UpDown::Describe, L"ED_UpDown", L"UpDown"},
      {&EDID_LabelDrop, &TQRBEdit_LabelDrop::Create, &TQRBEdit_LabelDrop::Describe, L"ED_LabelDrop", L"LabelDrop"},
  };
  for (const TEditorRow& row : rows) RegisterWithAlias(*row.id, row.create, row.describe, row.typeName, row.alias);
}

void RegisterProjectEditors() {
  RegisterWithAlias(EDID_EDGroup, &TQRBEdit_EDGroup::Create, &TQRBEdit_EDGroup::Describe,
                    L"ED_Group", L"EDGroup");
}

std::size_t GetRegisteredEditorCount() { return TheRegistry().editors.size(); }
std::size_t GetRegisteredAliasCount() { return TheRegistry().aliases.size(); }

}  // namespace Qrbobjedit
