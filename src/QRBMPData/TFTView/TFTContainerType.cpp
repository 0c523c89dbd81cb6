/*
 * Models one type of TFT view area through its properties and keeps the views of that type in step
 * with it. The link is by number: a view belongs to a type when its view type equals the type's
 * ID, and the views are looked up in the scheme when needed, not stored. Edits run through
 * callbacks: a changed intention clears the design, a chosen design sets width and height, and an
 * edited extent updates the views and clears a design that no longer matches. busy_ mutes these
 * rules while defaults or stored values go in. Deletion takes out the views before the ID is given
 * up.
 */
#include "QRBMPData/TFTView/TFTContainerType.h"

#include <algorithm>
#include <vector>

#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace Mpd_ns {

using namespace Bo_ns;

// Index 0 is Sunday, the same numbering as tm_wday in the C library.
const wchar_t* const TFT_DEFAULT_WEEKDAYS[7] = {L"Sun", L"Mon", L"Tue", L"Wed",
                                                L"Thu", L"Fri", L"Sat"};
const wchar_t* const TFT_HINT_NO_VIEW =
    L"No TFT View selected. Please add or select one using the list control on the left side.";
const wchar_t* const TFT_HINT_EMPTY_VIEW =
    L"This TFT View is empty. Drag elements from the List on the right side and place them here.";

namespace {

// The assistant pages of the hardware database's TFT assistants.
constexpr TQRBClassID kAssistantPageClassID =
    MakeClassID(0x028299CF, 0x9660, 0x4605, {0x8A, 0xA2, 0x17, 0x74, 0x8E, 0x56, 0x91, 0x3C});

// The owners that keep a container type's intention: views, mixers, keys, elements, pages.
const TQRBClassID* const kContainerUsers[] = {&CLSID_TTFTView, &CLSID_TVirtualMixer, &CLSID_TKey,
                                              &CLSID_TTFTControl, &kAssistantPageClassID};

// An owner is recognised by its class ID, compared by value. An owner that is null, is no
// IQRBClass or has no class info or ID counts as no user.
bool IsContainerUser(IBlockObject* owner) {
  auto* object = dynamic_cast<IQRBClass*>(owner);
  TQRBClassInfo* info = object ? object->GetClassInfo() : nullptr;
  const TQRBClassID* id = info ? info->GetClassID() : nullptr;
  if (!id) return false;
  return std::any_of(std::begin(kContainerUsers), std::end(kContainerUsers),
                     [&](const TQRBClassID* user) { return *id == *user; });
}

// The callbacks get their object back as void*, so the pointer registered with them must be a
// TTFTContainerType*; a pointer to one of its other bases would be cast to a wrong address.
TTFTContainerType* ContainerSelf(void* object) { return static_cast<TTFTContainerType*>(object); }

// The views of the scheme, in their vector's order.
std::vector<ITFTView*> ContainerSchemeViews(ITFTScheme* scheme) {
  // The result is a copy of borrowed pointers. A null scheme or vector gives an empty list, so
  // callers can loop without a test, but a view deleted later leaves its pointer dangling here.
  std::vector<ITFTView*> views;
  IBOBaseVector* vector = scheme ? scheme->GetViews() : nullptr;
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i)
    if (auto* view = dynamic_cast<ITFTView*>(vector->GetByIndex(i))) views.push_back(view);
  return views;
}

}  // namespace

IQRBClass* CreateTFTContainerType(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TTFTContainerType(parent));
}

TTFTContainerType::TTFTContainerType(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TTFTContainerType") {
  // Without a project the provider is built with a null register, and it gets an ID space only if
  // the parent vector is one.
  IMPProject* project = GetProject();
  provider_ = std::make_unique<TItemIDProvider>(
      static_cast<IBlockObject*>(this), nullptr, project ? project->AsIR() : nullptr,
      &IDSchemeTFTViewType, dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
  SetClassInfo(&CLSID_TTFTContainerType, TQRBVarParam());
  SetUniqueNamePrefix(L"TFTCONTAINERTYPE");
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  const tacc intention(1, 1, TQRBChangeCallback{&TTFTContainerType::IntentionBefore, this},
                       TQRBChangeCallback{&TTFTContainerType::IntentionAfter, this});
  const tacc size(1, 1, {}, TQRBChangeCallback{&TTFTContainerType::SizeAfter, this});
  const tacc extent(1, 1, {}, TQRBChangeCallback{&TTFTContainerType::ExtentAfter, this});
  // The count is worked out from the scheme's views at every read and has no storage; the empty
  // setter makes the property read-only.
  const tacc readOnly(TQRBGetter{+[](void* object, TQRBPropertyData& out, const TQRBVarParam&) {
                                   out = TQRBPropertyData(static_cast<std::uint8_t>(
                                       ContainerSelf(object)->CollectSubViews(nullptr)));
                                   return true;
                                 },
                                 this},
                      TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  tstor hidden(&options_, 0, 1);
  // DoIOObject and AssignFrom name the properties they stream or copy in lists of their own. A
  // property added here is neither saved nor copied until it is put in those lists too;
  // HiddenAssistant and CntSubviews are in neither.
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Intention", ttyp(L"MP5_TFT_CONTAINER_INTENTION", self, manager), tstorValue, intention,
       &tpresPlain},
      {L"Size", ttyp(L"MP5_TFT_PREVIEW", self, manager), tstorValue, size, &tpresPlain},
      {L"Label", ttyp(L"MP5_TFTLABEL", self, manager), tstorValue, taccReadWrite, &tpresPlain},
      {L"Width", ttyp(L"MP5_TFT_RASTER_X", self, manager), tstorValue, extent, &tpresPlain},
      {L"Height", ttyp(L"MP5_TFT_RASTER_Y", self, manager), tstorValue, extent, &tpresPlain},
      {L"HiddenAssistant", ttypUInt32, hidden, taccReadWrite, &tpresPlain},
      {L"CntSubviews", ttyp(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255}),
       tstorNone, readOnly, &tpresPlain},
  };
  // The size rules stay quiet while the defaults go in.
  busy_ = 1;
  // The properties must exist before the defaults below can be set on them.
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
  SetPropertyUInt16(L"Width", 250);
  SetPropertyUInt16(L"Height", 250);
  busy_ = 0;
}

TTFTContainerType::~TTFTContainerType() {
  // The provider names its owner while it leaves the register: first, while the label exists.
  provider_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TTFTContainerType::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, L"Values", 1, 0, -1, false);
  // A name without a property is skipped, so the block holds just the values that the type has.
  for (const wchar_t* name : {L"Intention", L"Size", L"Label", L"Width", L"Height"})
    if (IQRBProperty* property = GetProperty(name, false)) {
      // Stored values are taken as they stand; the size rules act on edits only.
      busy_ = 1;
      values->DoIOProperty(property);
      busy_ = 0;
    }
  EndIO(values);
}

// Callers take the label without a test; a type without "Label" answers the model's own.
TBVarString2* TTFTContainerType::GetLabel() {
  if (auto* label = dynamic_cast<TBVarString2*>(GetPropertyObject(L"Label"))) return label;
  return TMPObject::GetLabel();
}

bool TTFTContainerType::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TTFTContainerType*>(source);
  // Another class or the type itself as source is refused before any value is touched.
  if (!other || other == this) return false;
  TObjectsList names;
  // Intention stands ahead of Size because IntentionAfter sets Size to 0 when the intention
  // changes, which would drop a design that was copied earlier.
  for (const wchar_t* name : {L"Intention", L"Size", L"Label", L"Width", L"Height"})
    names.Add(TListObject(name));
  return CopyValuesByName(other, names, true, false);
}

void TTFTContainerType::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  if (provider_) provider_->AssignNewID();
}

void TTFTContainerType::BeforeDelete() {
  // The views are removed before the base class runs its part, while the scheme can still be
  // reached through the parents.
  OnRemove();
  TMPXMLObject::BeforeDelete();
}

ITFTScheme* TTFTContainerType::GetScheme() {
  // The direct parent is the vector of types and the scheme is the vector's parent. A type outside
  // such a vector answers null, which the users of this method treat as a scheme without views.
  IBlockObject* vector = TBlockObject::GetParent();
  return dynamic_cast<ITFTScheme*>(vector ? vector->GetParent() : nullptr);
}

IItemIDProvider* TTFTContainerType::GetItemIDProvider() { return provider_.get(); }

std::uint32_t TTFTContainerType::NewItemID() {
  if (provider_) provider_->AssignNewID();
  return provider_ ? provider_->GetID() : 0;
}

// The views of the scheme whose "viewtype" names this type: what the item-ID references of
// views resolve to, read from the views themselves.
std::uint32_t TTFTContainerType::CollectSubViews(TObjectsList* list) {
  std::uint32_t count = 0;
  const std::uint32_t id = GetID();
  for (ITFTView* view : ContainerSchemeViews(GetScheme())) {
    if (view->GetViewType() != id) continue;
    // The view is counted even if it has no model object to put in the list, so the returned count
    // can be larger than the number of entries added.
    ++count;
    if (list && view->AsMPO())
      list->Add(TListObject(view->AsMPO()->AsBO(), 0, view->AsMPO()->AsEO()->GetName().c_str()));
  }
  return count;
}

ITFTView* TTFTContainerType::GetFirstSubView() {
  for (ITFTView* view : ContainerSchemeViews(GetScheme()))
    if (view->GetViewType() == GetID()) return view;
  return nullptr;
}

bool TTFTContainerType::IsInUse() {
  // The views are tested first, which spares gathering the registered references when one of them
  // has this type. References from owners outside kContainerUsers do not make the type used.
  if (CollectSubViews(nullptr) != 0) return true;
  if (!provider_) return false;
  TRegisteredValues references;
  provider_->GetReferences(references, nullptr);
  return std::any_of(references.begin(), references.end(),
                     [](IRegisteredValue* reference) { return IsContainerUser(reference->GetOwner()); });
}

void TTFTContainerType::OnRemove() {
  // The views are gathered before the first is deleted, since deleting while walking the scheme's
  // vector would shift the indexes of those still to come.
  TObjectsList doomed(nullptr, L"CT_SubViews_Del");
  CollectSubViews(&doomed);
  ITFTScheme* scheme = GetScheme();
  for (std::uint32_t i = 0; scheme && i < doomed.Count(); ++i) {
    IBlockObject* view = doomed.GetItemConst(i).GetBlockObject();
    if (view) scheme->DeleteView(view->GetID());
  }
  // The ID goes last: CollectSubViews finds the views by comparing their view type with it.
  if (provider_) provider_->ResetID();
}

// On false the two outputs are left as they were, so callers set them beforehand. A design must
// have both properties to count.
bool TTFTContainerType::DesignExtent(std::uint8_t& width, std::uint8_t& height) {
  auto* design = dynamic_cast<IQRBPropertyManager*>(GetReferencedObject(L"Size"));
  if (!design || !design->HasProperty(L"Width", false) || !design->HasProperty(L"Height", false))
    return false;
  width = design->GetPropertyUInt8(L"Width");
  height = design->GetPropertyUInt8(L"Height");
  return true;
}

void TTFTContainerType::IntentionBefore(void* object, IQRBProperty*,
                                        const TQRBPropertyData& oldValue,
                                        TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  TTFTContainerType* self = ContainerSelf(object);
  // Writing the old value over the new one turns the edit into no change. A type in use thus keeps
  // its intention, except under busy_, when a stored value is being read.
  if (!self->busy_ && self->IsInUse()) newValue = oldValue;
}

void TTFTContainerType::IntentionAfter(void* object, IQRBProperty*, const TQRBPropertyData&,
                                       TQRBPropertyData&, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE || ContainerSelf(object)->busy_) return;
  // A design picked under the former intention is not carried over. SizeAfter then runs for the
  // new Size.
  ContainerSelf(object)->SetPropertyInt32(L"Size", 0);
}

void TTFTContainerType::SizeAfter(void* object, IQRBProperty*, const TQRBPropertyData&,
                                  TQRBPropertyData&, int eventKind) {
  TTFTContainerType* self = ContainerSelf(object);
  if (eventKind != PROP_EVENT_AFTER_CHANGE || self->busy_) return;
  std::uint8_t width = 0;
  std::uint8_t height = 0;
  if (!self->DesignExtent(width, height)) return;
  // With the extent already right nothing is written, so no further events start.
  if (width == self->GetPropertyUInt8(L"Width") && height == self->GetPropertyUInt8(L"Height"))
    return;
  // The width follows without events: its own rule would reset "Size" before the height came.
  if (IQRBProperty* property = self->GetProperty(L"Width", false)) {
    TQRBPropertyData value(width);
    value.SetFlag(PD_FLAG_SILENT, true);
    property->SetValue(value);
  }
  // Height is set with events, so ExtentAfter runs once both values are in place. For a design of
  // 100 x 60 on a type of 250 x 250, the width silently becomes 100, then the height 60, and
  // ExtentAfter finds a match and keeps Size. Had the width fired, 100 x 250 would have been
  // compared with 100 x 60 and Size cleared.
  self->SetPropertyUInt8(L"Height", height);
}

void TTFTContainerType::ExtentAfter(void* object, IQRBProperty*, const TQRBPropertyData&,
                                    TQRBPropertyData&, int eventKind) {
  TTFTContainerType* self = ContainerSelf(object);
  if (eventKind != PROP_EVENT_AFTER_CHANGE || self->busy_) return;
  // Size is read before the test below can reset it, so the views get the design that was valid
  // when the edit began.
  const std::uint32_t design = self->GetPropertyUInt32(L"Size");
  for (ITFTView* view : ContainerSchemeViews(self->GetScheme())) {
    if (view->GetViewType() != self->GetID() || !view->AsMPO()) continue;
    // The design type is written before UpdateSize, so that the view has it when it works out its
    // size.
    view->AsMPO()->AsPM()->SetPropertyUInt32(L"designtype", design);
    view->UpdateSize();
  }
  std::uint8_t width = 0;
  std::uint8_t height = 0;
  const bool known = self->DesignExtent(width, height);
  // An extent edited by hand drops the design: with a design of 100 x 60, a width of 120 sets Size
  // to 0. An edit that lands exactly on the design's extent keeps it.
  if (!known || width != self->GetPropertyUInt8(L"Width") ||
      height != self->GetPropertyUInt8(L"Height")) {
    // busy_ stops SizeAfter from answering this reset. It is cleared on the exception path as
    // well, because a flag left at 1 would mute all the rules of this type from then on.
    self->busy_ = 1;
    try {
      self->SetPropertyUInt8(L"Size", 0);
    } catch (...) {
      self->busy_ = 0;
      throw;
    }
    self->busy_ = 0;
  }
}

// ---- TTFTContainerTypes

TTFTContainerTypes::TTFTContainerTypes(IBlockObject* parent, std::uint32_t id,
                                       const wchar_t* elemName, std::uint16_t options,
                                       IBlockObject* views)
    : TMPObjectVec(&CLSID_TTFTContainerType, parent, id, elemName, options), views_(views) {
  // views_ is a borrowed pointer that serves the lock order alone; when it is null the outer lock
  // is the base class's.
  SetClassInfo(&CLSID_TTFTContainerTypes, TQRBVarParam());
}

}  // namespace Mpd_ns
