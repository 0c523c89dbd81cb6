#include "QRBMPData/TFTView/TFTScheme.h"

#include <set>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTConversion.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kSchemeViewsBlock = 2;
constexpr std::uint32_t kSchemeWeekdaysBlock = 3;
constexpr std::uint32_t kSchemeContainerTypesBlock = 4;
const wchar_t* const kSchemeDayNames[7] = {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"};

}  // namespace

IQRBClass* CreateTFTScheme(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TTFTScheme(parent));
}

bool IsViewOfType(IBlockObject* object, std::int32_t, std::uint8_t viewType) {
  auto* view = dynamic_cast<TTFTView*>(object);
  return view && view->GetViewType() == viewType;
}

// ---- TMPWeekdays

TMPWeekdays::TMPWeekdays(IBlockObject* owner, std::uint32_t id) : TMPObject(owner, id, 0, 0) {}

void TMPWeekdays::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, L"Values", 1, 0, -1, false);
  for (const wchar_t* name : kSchemeDayNames)
    if (IQRBProperty* property = GetProperty(name, true)) values->DoIOProperty(property);
  EndIO(values);
}

// ---- TTFTScheme

TTFTScheme::TTFTScheme(IBlockObject* owner)
    : TMPXMLObject(owner, 0, 0, 0, L"TTFTScheme"),
      views_(&CLSID_TTFTView, this, kSchemeViewsBlock, L"TFTVIEW", 0x80),
      weekdays_(this, kSchemeWeekdaysBlock),
      containerTypes_(this, kSchemeContainerTypesBlock, L"View Container Type", 0x80) {
  SetClassInfo(&CLSID_TTFTScheme, TQRBVarParam());
  RegisterProperties();
}

TTFTScheme::~TTFTScheme() {
  if (IMPProject* project = GetProject())
    project->RemoveAfterLoadProc(
        TALProcInfo{TFT_VERSION_CONTAINER_TYPES, &TFTContainerCleanupProc, this, plsFixing});
  containerTypes_.Clear();
  views_.Clear();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TTFTScheme::RegisterProperties() {
  IBlockObject* self = this;
  IBlockObject* owner = TBlockObject::GetParent();
  IQRBPropertyManager* manager = this;
  std::vector<TQRBPropertyInfoTypesEx> descriptions;
  descriptions.reserve(9);
  for (const wchar_t* name : kSchemeDayNames)
    descriptions.emplace_back(name, ttyp(L"MP5_STRING3", owner, manager), tstorValue,
                              taccReadWrite, &tpresPlain);
  descriptions.emplace_back(L"DATEFORMAT", ttyp(L"MP5_CLOCKDATE_STYLE", self, manager),
                            tstorValue, taccReadWrite, &tpresPlain);
  descriptions.emplace_back(L"CLOCKFORMAT", ttyp(L"MP5_CLOCKFORMAT", self, manager), tstorValue,
                            taccReadWrite, &tpresPlain);
  AddProperties(descriptions.data(), static_cast<std::uint32_t>(descriptions.size()),
                PROP_GROUP_FIXED_NAME);
  for (int i = 0; i < 7; ++i) SetPropertyText(kSchemeDayNames[i], TFT_DEFAULT_WEEKDAYS[i]);
}

// Old master views name the container type 1 while the rest of the stream is read.
void TTFTScheme::BeforeDoIO(TBlockFilter* filter) {
  TMPXMLObject::BeforeDoIO(filter);
  if (filter && filter->GetDirection() == BF_DIR_READ &&
      filter->IsFileVersionLower(TFT_VERSION_CONTAINER_TYPES))
    AddDefaultTFTContainerType(this);
}

bool TTFTScheme::DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) {
  const bool own = TMPXMLObject::DoHWInfoUpdate(oldVersion, newVersion);
  HWInfoUpdateChilds(oldVersion, newVersion);
  return own;
}

void TTFTScheme::HWInfoUpdateChilds(std::uint32_t oldVersion, std::uint32_t newVersion) {
  TMPXMLObject::HWInfoUpdateChilds(oldVersion, newVersion);
  if (oldVersion < TFT_VERSION_CONTAINER_TYPES) ConvertTFTFaderUnits(this);
}

void TTFTScheme::DoIOObject(TBlockFilter* filter) {
  const std::int32_t direction = filter->GetDirection();
  const bool reading = direction == BF_DIR_READ;
  TBlockFilter* values = filter;
  BeginIO(values, L"Values", 1, 0, -1, false);
  // The count is for other readers; the views are those that the stream holds.
  std::uint8_t count = static_cast<std::uint8_t>(views_.Size());
  values->DoIOUInt8(L"ViewCount", &count);
  for (const wchar_t* name : {L"DATEFORMAT", L"CLOCKFORMAT"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  if (!reading || !filter->IsFileVersionLower(TFT_VERSION_CONTAINER_TYPES))
    DoIOOwnedBO(filter, L"&ContainerTypes", &containerTypes_, kSchemeContainerTypesBlock);
  else if (filter->GetResult() == BF_OK && filter->PeekBlockID() == kSchemeContainerTypesBlock)
    filter->SkipBlock(kSchemeContainerTypesBlock, false);
  DoIOOwnedBO(filter, L"&Views", &views_, kSchemeViewsBlock);
  // Registered after the views' conversions, which run first in the order of registration.
  if (reading && filter->IsFileVersionLower(TFT_VERSION_CONTAINER_TYPES))
    if (IMPProject* project = GetProject())
      project->AddAfterLoadProcOnce(TFT_VERSION_CONTAINER_TYPES, &TFTContainerCleanupProc, this);
  // The text formats cannot look ahead; they find the block by its name, and the day names
  // would be lost if they passed it over.
  const std::int32_t type = filter->GetFilterType();
  const bool textFormat = type == BF_TYPE_XML || type == BF_TYPE_JSON;
  if (!reading || textFormat ||
      (filter->GetResult() == BF_OK && filter->PeekBlockID() == kSchemeWeekdaysBlock))
    DoIOOwnedBO(filter, L"&MPWeekdays", &weekdays_, kSchemeWeekdaysBlock);
}

IBlockObject* TTFTScheme::GetTreeChild(unsigned index) {
  return index < containerTypes_.Size() ? containerTypes_.GetByIndex(index) : nullptr;
}

ITFTView* TTFTScheme::GetView(std::uint32_t id) {
  return dynamic_cast<ITFTView*>(static_cast<IBOBaseVector&>(views_).GetByID(id));
}

ITFTView* TTFTScheme::AddView(std::uint32_t id) {
  return dynamic_cast<ITFTView*>(GetOrAddElement(&views_, id, -1, L"Add TFT View"));
}

ITFTView* TTFTScheme::AddView() {
  IMPProject* project = GetProject();
  if (TUndoManager* undo = project ? project->GetUndoManager() : nullptr)
    undo->SaveObject(&views_, L"Add TFT View", L"", L"");
  return dynamic_cast<ITFTView*>(views_.InsertNewObject(-1));
}

void TTFTScheme::DeleteView(std::uint32_t id) {
  IBlockObject* view = static_cast<IBOBaseVector&>(views_).GetByID(id);
  if (!view) return;
  IMPProject* project = GetProject();
  if (TUndoManager* undo = project ? project->GetUndoManager() : nullptr)
    undo->SaveObject(&views_, L"Delete TFT View", L"", L"");
  views_.DeleteObject(view);
}

std::int32_t TTFTScheme::CountViewsOfType(std::uint8_t viewType) {
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < views_.Size(); ++i)
    if (IsViewOfType(views_.GetByIndex(i), static_cast<std::int32_t>(i), viewType)) ++count;
  return count;
}

ITFTContainerType* TTFTScheme::FindOrAddContainerType(std::uint8_t size, std::uint8_t intention,
                                                      bool alwaysNew) {
  std::set<std::uint32_t> used;
  for (std::uint32_t i = 0; i < containerTypes_.Size(); ++i) {
    auto* type = dynamic_cast<TTFTContainerType*>(containerTypes_.GetByIndex(i));
    if (!type) continue;
    used.insert(type->GetID());
    if (!alwaysNew && type->GetPropertyUInt8(L"Size") == size &&
        type->GetPropertyUInt8(L"Intention") == intention)
      return type;
  }
  auto* made = dynamic_cast<TTFTContainerType*>(containerTypes_.InsertNewObject(-1));
  if (!made) return nullptr;
  std::uint32_t id = 1;
  while (used.count(id)) ++id;
  made->SetID(id, 0);
  made->SetPropertyUInt8(L"Intention", intention);
  made->SetPropertyUInt8(L"Size", size);
  made->SetPropertyText(L"Label", Platform::FormatW(L"%s", made->GetPropertyText(
                                                               L"Size", nullptr, L"").c_str()));
  return made;
}

void TTFTScheme::ListDisplayViews(std::vector<IDisplay*>& displays) {
  for (std::uint32_t i = 0; i < views_.Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views_.GetByIndex(i));
    if (view && view->GetViewTypeIntention() == 1) displays.push_back(view);
  }
}

}  // namespace Mpd_ns
