/*
 * Carries a grid view's elements, sizes, keys, click order, stream form and preview. Elements hold
 * their own place in the click order as a ClickOrderID property, while clickOrder_ lists element
 * positions for the stream: RebuildClickOrder derives the list from the properties before a write,
 * and RecountClickOrder restores the properties after a read. Width and height come from the
 * container type or, without one, from the design, so a change of either runs UpdateSize, which
 * asks for a new cell map. Reading, copying and adding elements run under a TCellMapHold that
 * delays this rebuild to the end. A mutex guards the pointer to the preview bitmap, which is
 * shared with another thread.
 */
#include "QRBMPData/TFTView/TFTView.h"

#include <map>

#include "Components/Controls/QRBPaint/QRBBitmap.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTConversion.h"
#include "QRBMPData/TFTView/TFTFlexKeyPos.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Numbers of the view's child blocks. Those of the elements, the click order, the flexible key
// positions and the button references are given at construction and again in DoIOObject, so both
// places must go on using the same constant; old streams are read with these numbers too.
constexpr std::uint32_t kViewKeysBlock = 2;
constexpr std::uint32_t kViewControlsBlock = 3;
constexpr std::uint32_t kViewButtonRefsBlock = 4;
constexpr std::uint32_t kViewClickOrderBlock = 5;
constexpr std::uint32_t kViewFlexKeyPosBlock = 6;

// The property manager of the view's project's global data, which keeps the preview settings
// that all views share.
IQRBPropertyManager* SharedPreviewValues(void* view) {
  // The pointer arrives as void*, so it must have been made from a TTFTView* and from no other
  // base: with several base classes, a void* made from another base pointer can hold a different
  // address and this static_cast would not correct it.
  IMPProject* project = static_cast<TTFTView*>(view)->GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? global->AsPM() : nullptr;
}

// An access that reads and writes the global data's property of that name.
template <const wchar_t* kName>
tacc SharedPreviewAccess(TTFTView* view) {
  // The lambdas capture nothing, so the plus sign can turn them into plain function pointers; the
  // view travels as the context pointer and the property name as the template argument. Without a
  // project or global data both accessors report failure by returning false.
  return tacc(TQRBGetter{+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
                           IQRBPropertyManager* values = SharedPreviewValues(self);
                           return values && values->GetPropertyValue(kName, out);
                         },
                         view},
              TQRBVarParam(),
              TQRBSetter{+[](void* self, const TQRBPropertyData& in, const TQRBVarParam&) {
                           IQRBPropertyManager* values = SharedPreviewValues(self);
                           // A negative result of SetPropertyValue means failure, and the setter
                           // turns it into the bool that the access expects.
                           return values && values->SetPropertyValue(kName, in) >= 0;
                         },
                         view},
              TQRBVarParam());
}

// Named arrays rather than literals, because a string literal cannot be a template argument of
// pointer type, as SharedPreviewAccess needs.
constexpr wchar_t kPreviewPaletteName[] = L"TFTPreviewPalette";
constexpr wchar_t kPreviewGroupName[] = L"TFTPreviewGroup";

// An element's place in the click order; made once for the program and added to an element
// while it takes part.
TQRBPropertyInfoTypesEx& ClickOrderIDDescription() {
  // Static because the description keeps being used by the elements' properties long after this
  // call. The byte range allows places 1 to 255, with 0 for an element that has no place yet.
  static ttyp type(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  static TQRBPropertyInfoTypesEx description(L"ClickOrderID", &type, &tstorValue, &taccReadWrite,
                                             &tpresPlain);
  return description;
}

// Does nothing when the object, its project, the undo manager or the object to save is null, so
// callers need no checks of their own. Call it before the change, since it is the state at this
// moment that is to be restored.
void ViewSaveForUndo(IMPObject* object, IBlockObject* saved, const wchar_t* caption) {
  IMPProject* project = object ? object->GetProject() : nullptr;
  TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  if (undo && saved) undo->SaveObject(saved, caption, L"", L"");
}

}  // namespace

IQRBClass* CreateTFTView(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TTFTView(parent, 0));
}

TTFTView::TTFTView(IBlockObject* owner, std::uint32_t childID)
    : TKeyCarrier(owner, static_cast<std::uint8_t>(childID), std::wstring(), 0),
      elements_(&CLSID_TTFTControl, this, kViewControlsBlock, L"TFTCONTROL", 0x80),
      clickOrder_(this, kViewClickOrderBlock, L"CLICKORDER_IDX", 0),
      flexKeyPositions_(&CLSID_TTFTFlexKeyPosInfo, this, kViewFlexKeyPosBlock, L"FlexKeyPosInfo",
                        0x80) {
  IMPProject* project = GetProject();
  // The register is null for a view without a project, and the ID space is null when the parent
  // does not implement IIDSpace.
  provider_ = std::make_unique<TItemIDProvider>(
      static_cast<IBlockObject*>(this), nullptr, project ? project->AsIR() : nullptr,
      &IDSchemeTFTView, dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
  SetClassInfo(&CLSID_TTFTView, TQRBVarParam());
  SetUniqueNamePrefix(L"TFTVIEW");
  // Has to come before the property values set below, since it creates the properties they go to.
  RegisterProperties();
  SetPropertyUInt8(L"viewtype", TFT_VIEWTYPE_NONE);
  // The design of code 2 is the default where the project knows that design.
  constexpr std::uint32_t kDefaultDesign = 2;
  IItemRegister* items = project ? project->AsIR() : nullptr;
  if (items && items->FindProviderByTypeName(L"MP5_TFT_PREVIEW", &kDefaultDesign))
    SetPropertyUInt8(L"designtype", static_cast<std::uint8_t>(kDefaultDesign));
}

TTFTView::~TTFTView() {
  // Set before anything is torn down, so that elements cleared further on can already learn from
  // IsBeingRemoved that their whole view is going.
  removing_ = true;
  if (IMPProject* project = GetProject()) {
    // DoIOObject registers these two procedures with a raw pointer to the view. A view destroyed
    // before the load has finished must take them back, or the project would later call them on a
    // dead object; the version, function and target here have to match those registered.
    project->RemoveAfterLoadProc(
        TALProcInfo{TFT_VERSION_CONTAINER_TYPES, &TFTViewConversionProc, this, plsFixing});
    project->RemoveAfterLoadProc(
        TALProcInfo{TFT_VERSION_FLEXKEY_POSITIONS, &TFTFlexKeyConversionProc, this, plsFixing});
  }
  provider_.reset();
  ReleasePreviewBitmap();
  buttonRefs_.reset();
  checkCache_.clear();
  ReleaseCellMap();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  // Emptied inside the destructor body, while virtual calls on the view still reach this class's
  // overrides; once the body ends, members and then base classes are destroyed.
  flexKeyPositions_.Clear();
  elements_.Clear();
}

void TTFTView::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // Two kinds of reaction to a change: resize recomputes the dimensions and then notifies, and is
  // meant for the properties the dimensions depend on; changed only notifies.
  const tacc resize(1, 1, {}, TQRBChangeCallback{&TTFTView::ResizeAfter, this});
  const tacc changed(1, 1, {}, TQRBChangeCallback{&TTFTView::ChangedAfter, this});
  // Computed anew at each read by GetViewTypeIntention. The empty setter makes the property
  // read-only.
  const tacc intention(TQRBGetter{+[](void* object, TQRBPropertyData& out, const TQRBVarParam&) {
                                    out = TQRBPropertyData(static_cast<std::uint32_t>(
                                        static_cast<TTFTView*>(object)->GetViewTypeIntention()));
                                    return true;
                                  },
                                  this},
                       TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  // GroupID is kept inside options_ instead of in storage of its own, so the Options value
  // streamed by DoIOObject carries it and GroupID is not streamed by name.
  tstor group(&options_, 0, 8);
  // The whole references object; a written one gives its values to the view's own.
  const tacc buttonRefs(
      TQRBGetter{+[](void* object, TQRBPropertyData& out, const TQRBVarParam&) {
                   IMPObject* refs = static_cast<TTFTView*>(object)->GetFlexKeyButtonRefs();
                   out = TQRBPropertyData(refs ? refs->AsCO() : nullptr);
                   return refs != nullptr;
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* object, const TQRBPropertyData& in, const TQRBVarParam&) {
                   IMPObject* refs = static_cast<TTFTView*>(object)->GetFlexKeyButtonRefs();
                   // Any object with a property manager is accepted as a source. Writing back the
                   // view's own references object counts as success but copies nothing, as source
                   // and target are the same.
                   auto* from = dynamic_cast<IQRBPropertyManager*>(in.GetObject());
                   if (!refs || !from) return false;
                   if (from != refs->AsPM()) refs->AsPM()->CopyValuesFrom(from);
                   return true;
                 },
                 this},
      TQRBVarParam());
  // Entries with tstorNone store nothing in the view: their access fetches the value from the
  // global data, the references object or a computation. CountElements has plain access without a
  // callback, so refreshing the count during a write does not run OnPropertyChanged.
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"viewtype", ttyp(L"MP5_TFT_VIEWTYPE", self, manager), tstorValue, resize, &tpresPlain},
      {L"GroupID", ttyp(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255}), group,
       changed, &tpresPlain},
      {L"DesignType", ttyp(L"MP5_TFT_PREVIEW", self, manager), tstorValue, resize, &tpresPlain},
      {L"__TFTPreviewPalette", ttyp(L"MP5_PALETTE2", self, manager), tstorNone,
       SharedPreviewAccess<kPreviewPaletteName>(this), &tpresPlain},
      {L"__TFTPreviewGroup", ttyp(L"MP5_TFT_VIEWGROUP_PREVIEW", self, manager), tstorNone,
       SharedPreviewAccess<kPreviewGroupName>(this), &tpresPlain},
      {L"BGPosition", ttyp(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{65535}),
       tstorValue, changed, &tpresPlain},
      {L"BGImage", ttyp(L"MP5_RES_PICTURE", self, manager), tstorValue, changed, &tpresPlain},
      {L"FlexKeyPosButtons", ttyp(&CLSID_TMPXMLObject, TQRBVarParam()), tstorNone, buttonRefs,
       &tpresPlain},
      {L"CountElements", ttyp(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{65535}),
       tstorValue, taccReadWrite, &tpresPlain},
      {L"ViewTypeIntention", ttyp(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255}),
       tstorNone, intention, &tpresPlain},
      {L"ConvertMode", ttyp(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{65535}),
       tstorValue, changed, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
}

void TTFTView::ResizeAfter(void* object, IQRBProperty*, const TQRBPropertyData&,
                           TQRBPropertyData&, int eventKind) {
  // The size is brought up to date before the notification, so the assistant's template update
  // already finds the new width and height.
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  static_cast<TTFTView*>(object)->UpdateSize();
  static_cast<TTFTView*>(object)->OnPropertyChanged();
}

void TTFTView::ChangedAfter(void* object, IQRBProperty*, const TQRBPropertyData&,
                            TQRBPropertyData&, int eventKind) {
  if (eventKind == PROP_EVENT_AFTER_CHANGE) static_cast<TTFTView*>(object)->OnPropertyChanged();
}

void TTFTView::OnPropertyChanged() {
  Hwinfo_ns::IHWViewTemplate* viewTemplate = nullptr;
  // Stays at -1 unless GetAssistant sets it, and the template is updated just for an index of 0 or
  // more.
  std::int32_t index = -1;
  IKeyCarrierAssistant* assistant = GetAssistant(&viewTemplate, &index);
  if (assistant && index >= 0) assistant->UpdateTemplate(viewTemplate);
}

void TTFTView::InitAfterInsert() {
  TKeyCarrier::InitAfterInsert();
  if (provider_) provider_->AssignNewID();
}

void TTFTView::BeforeDelete() {
  removing_ = true;
  ReleasePreviewBitmap();
  // The ID is reset while the view is still in place under its parent, ahead of the base class's
  // part of the deletion.
  ResetItemID();
  TKeyCarrier::BeforeDelete();
}

void TTFTView::ResetItemID() {
  if (provider_) provider_->ResetID();
}

// ---- reading and writing

void TTFTView::DoIOObject(TBlockFilter* filter) {
  // One routine serves both directions: the same sequence of calls reads and writes, so the names
  // and the order of the values form the stored format and must not be changed for one direction
  // alone.
  const std::int32_t direction = filter->GetDirection();
  const bool reading = direction == BF_DIR_READ;
  // Lasts to the end of the function, so the children read below and the UpdateSize after them
  // lead to one rebuild of the cell map.
  TCellMapHold hold(this);
  // The element count and clickOrder_ are derived data, refreshed from the elements just before
  // they are written. The flag stops the nested write that setting the count can cause from
  // entering this block again.
  if (direction == BF_DIR_WRITE && !countingElements_) {
    // The count's own undo state writes the view again; that write keeps the count it had.
    countingElements_ = true;
    SetPropertyUInt16(L"CountElements", static_cast<std::uint16_t>(elements_.Size()));
    countingElements_ = false;
    RebuildClickOrder();
  }
  // A property the view does not have is skipped without an error.
  auto property = [&](TBlockFilter* values, const wchar_t* name) {
    if (IQRBProperty* p = GetProperty(name, false)) values->DoIOProperty(p);
  };
  TBlockFilter* values = filter;
  BeginIO(values, L"Values", 1, 0, -1, false);
  // Wizard settings, containers and keys name a view by its number, which JSON has no block ID for.
  StreamJSONBlockNumber(values, this);
  values->DoIOValue(L"ObjectLabel", TMPObject::GetLabel());
  property(values, L"viewtype");
  values->DoIOUInt16(L"KeysProviderIDDummy", &keysProviderIDDummy_);
  values->DoIOUInt8(L"MaxKeys", &maxKeys_);
  values->DoIOUInt32(L"Options", &options_);
  property(values, L"DesignType");
  property(values, L"BGPosition");
  property(values, L"BGImage");
  property(values, L"CountElements");
  EndIO(values);

  // With this flag set the view streams just its values, and all the child blocks below are left
  // out.
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    DoIOOwnedBO(filter, L"&Keys", &keys_, kViewKeysBlock);
    DoIOOwnedBO(filter, L"&Controls", &elements_, kViewControlsBlock);
    // The older form of the flexible key positions is read from old streams only.
    if (reading && filter->IsFileVersionLower(TFT_VERSION_FLEXKEY_POSITIONS))
      DoIOOwnedBO(filter, L"FlexKeyPosButtonRefs", GetFlexKeyButtonRefs()->AsBO(),
                  kViewButtonRefsBlock);
    DoIOOwnedBO(filter, L"&ClickOrderElemIdx", &clickOrder_, kViewClickOrderBlock);
    DoIOOwnedBO(filter, L"&FlexKeyPosItems", &flexKeyPositions_, kViewFlexKeyPosBlock);
  }
  if (!reading) return;
  // ConvertMode marks a view from an old stream. While it is not 0, UpdateSize is not called
  // below, and GetViewTypeIntention answers from the container type alone.
  if (filter->IsFileVersionLower(TFT_VERSION_CONTAINER_TYPES)) SetPropertyUInt16(L"ConvertMode", 1);
  if (IMPProject* project = GetProject()) {
    if (filter->IsFileVersionLower(TFT_VERSION_CONTAINER_TYPES))
      project->AddAfterLoadProcOnce(TFT_VERSION_CONTAINER_TYPES, &TFTViewConversionProc, this);
    if (filter->IsFileVersionLower(TFT_VERSION_FLEXKEY_POSITIONS))
      project->AddAfterLoadProcOnce(TFT_VERSION_FLEXKEY_POSITIONS, &TFTFlexKeyConversionProc, this);
  }
  if (GetPropertyUInt16(L"ConvertMode") == 0) UpdateSize();
  // Needs the elements as well as clickOrder_, so it has to follow the reading of both blocks.
  RecountClickOrder();
}

// ---- click order

void TTFTView::RecountClickOrder() {
  // Turns the stored list into places on the elements: a list of positions 4, 1 gives the element
  // at position 4 the place 1, the element at position 1 the place 2, and a count of 2.
  clickCount_ = 0;
  for (std::uint32_t i = 0; i < clickOrder_.Size(); ++i) {
    // Counted before the element is looked up, so an entry that leads to no element still uses up
    // its place. If the second of three entries is such a one, the others get places 1 and 3 and
    // the count is 3.
    ++clickCount_;
    const auto position = static_cast<std::uint16_t>(clickOrder_.GetValueAt(i));
    auto* element = dynamic_cast<IQRBPropertyManager*>(elements_.GetByIndex(position));
    if (!element) continue;
    if (!element->HasProperty(L"ClickOrderID", false))
      element->AddProperty(ClickOrderIDDescription(), PROP_GROUP_FIXED_NAME);
    element->SetPropertyUInt8(L"ClickOrderID", static_cast<std::uint8_t>(clickCount_));
  }
}

// Sorts the elements by place and stores their positions. With places 2, none and 1 on the
// elements at positions 0, 1 and 2, the list becomes 2, 0. Should two elements share a place, the
// later one in the vector replaces the earlier in the map.
void TTFTView::RebuildClickOrder() {
  clickOrder_.Clear();
  // A count of 0 leaves the list empty even if elements still carry the property.
  if (clickCount_ <= 0) return;
  std::map<std::uint8_t, std::uint16_t> byPlace;
  for (std::uint32_t i = 0; i < elements_.Size(); ++i) {
    auto* element = dynamic_cast<IQRBPropertyManager*>(elements_.GetByIndex(i));
    if (element && element->HasProperty(L"ClickOrderID", false))
      byPlace[element->GetPropertyUInt8(L"ClickOrderID")] = static_cast<std::uint16_t>(i);
  }
  for (const auto& [place, position] : byPlace) clickOrder_.Insert(clickOrder_.Size(), &position);
}

// Acts as a stack: the element in last place leaves the order, one without a place joins at the
// end, and one in the middle stays as it is, because taking it out would leave a gap. With three
// places taken, the element at 3 is removed, the one at 2 is unchanged and a new one gets 4. The
// result is true in all three cases and false just for an element without an object.
bool TTFTView::ToggleClickOrder(ITFTControl* element) {
  IMPObject* object = element ? element->AsMPObject() : nullptr;
  if (!object) return false;
  IQRBPropertyManager* pm = object->AsPM();
  if (!pm->HasProperty(L"ClickOrderID", false))
    pm->AddProperty(ClickOrderIDDescription(), PROP_GROUP_FIXED_NAME);
  const std::uint8_t place = pm->GetPropertyUInt8(L"ClickOrderID");
  // The test for a count above 0 matters for the first element: its fresh place of 0 would
  // otherwise equal the empty count and it would be removed instead of added.
  if (clickCount_ > 0 && place == clickCount_) {
    --clickCount_;
    if (IQRBProperty* property = pm->GetProperty(L"ClickOrderID", false))
      pm->RemoveProperty(property);
  } else if (place == 0) {
    ++clickCount_;
    pm->SetPropertyUInt8(L"ClickOrderID", static_cast<std::uint8_t>(clickCount_));
  }
  RebuildClickOrder();
  return true;
}

// Clears the count and the elements' places; clickOrder_ keeps its entries until the next
// RebuildClickOrder, which a write or a toggle runs.
void TTFTView::ClearClickOrder() {
  clickCount_ = 0;
  for (std::uint32_t i = 0; i < elements_.Size(); ++i) {
    auto* pm = dynamic_cast<IQRBPropertyManager*>(elements_.GetByIndex(i));
    IQRBProperty* property = pm ? pm->GetProperty(L"ClickOrderID", false) : nullptr;
    if (property) pm->RemoveProperty(property);
  }
}

// ---- size and container type

std::uint8_t TTFTView::GetViewType() { return GetPropertyUInt8(L"viewtype"); }

// The scheme is two levels up, since the direct parent is the vector that holds the views. Null
// while the view is not placed in such a structure.
ITFTScheme* TTFTView::GetScheme() {
  IBlockObject* vector = TBlockObject::GetParent();
  return dynamic_cast<ITFTScheme*>(vector ? vector->GetParent() : nullptr);
}

// The view type serves as the ID of the container type in the scheme's list. Null for a view
// without a type, without a scheme, or with a type the list does not contain.
ITFTContainerType* TTFTView::GetContainerType() {
  const std::uint8_t type = GetViewType();
  ITFTScheme* scheme = GetScheme();
  IBOBaseVector* types = scheme ? scheme->GetContainerTypes() : nullptr;
  if (!types || type == TFT_VIEWTYPE_NONE) return nullptr;
  return dynamic_cast<ITFTContainerType*>(types->GetByID(type));
}

IBlockObject* TTFTView::GetFirstContainerType() {
  ITFTScheme* scheme = GetScheme();
  IBOBaseVector* types = scheme ? scheme->GetContainerTypes() : nullptr;
  return types && types->Size() != 0 ? types->GetByIndex(0) : nullptr;
}

IMPObject* TTFTView::GetContainerTypeObject() {
  ITFTContainerType* type = GetContainerType();
  return type ? type->AsMPObject() : nullptr;
}

// Without a container type the design sets the size, provided it has both Width and Height;
// otherwise the old size stays. With one, the container type decides the design as well as the
// size. A type that cannot be found leaves size and cell map as they were.
void TTFTView::UpdateSize() {
  if (GetViewType() == TFT_VIEWTYPE_NONE) {
    auto* design = dynamic_cast<IQRBPropertyManager*>(GetReferencedObject(L"designtype"));
    if (design && design->HasProperty(L"Width", false) && design->HasProperty(L"Height", false)) {
      width_ = design->GetPropertyInt32(L"Width");
      height_ = design->GetPropertyInt32(L"Height");
    }
  } else if (ITFTContainerType* type = GetContainerType()) {
    IQRBPropertyManager* pm = type->AsMPObject()->AsPM();
    // The design property has ResizeAfter as its callback, so a change made here can bring control
    // back into UpdateSize before the next line runs.
    SetPropertyUInt32(L"designtype", pm->GetPropertyUInt32(L"Size"));
    width_ = pm->GetPropertyUInt8(L"Width");
    height_ = pm->GetPropertyUInt8(L"Height");
  } else {
    return;
  }
  // The cell map depends on width and height, so it is renewed after they are set.
  RebuildCellMap();
}


std::uint8_t TTFTView::GetViewTypeIntention() {
  ITFTContainerType* type = GetContainerType();
  auto intentionOf = [](ITFTContainerType* t) {
    return t->AsMPObject()->AsPM()->GetPropertyUInt8(L"Intention");
  };
  // During conversion a missing container type gives 0, not the central default used at the end.
  // After conversion a ViewTypeIntention_Tmp property, if present, takes precedence over the
  // container type.
  if (GetPropertyUInt16(L"ConvertMode") != 0) return type ? intentionOf(type) : 0;
  if (HasProperty(L"ViewTypeIntention_Tmp", false))
    return GetPropertyUInt8(L"ViewTypeIntention_Tmp");
  return type ? intentionOf(type) : TCIT_CENTRAL;
}

// ---- elements

ITFTControl* TTFTView::GetControl(std::uint32_t id) {
  // Looks up by element ID. The entries of clickOrder_ are positions in the vector and go through
  // GetByIndex instead; the two must not be mixed.
  return dynamic_cast<ITFTControl*>(static_cast<IBOBaseVector&>(elements_).GetByID(id));
}

// A null type object becomes element type 0.
ITFTControl* TTFTView::AddControl(IBlockObject* type, const TTFTRect& rect,
                                  std::int32_t position) {
  return AddControl(static_cast<std::uint16_t>(type ? type->GetID() : 0), rect, position);
}

// Returns null when the vector does not yield a TTFTControl.
ITFTControl* TTFTView::AddControl(std::uint16_t type, const TTFTRect& rect,
                                  std::int32_t position) {
  ViewSaveForUndo(this, &elements_, L"Add TFT Control");
  // Declared before the locks and therefore destroyed after them: if this is the last hold, the
  // cell map is rebuilt once both locks have been released.
  TCellMapHold hold(this);
  // A new control names itself through the view's scheme and assistant: their locks first.
  Qrbutil_ns::TOuterLocks outer(&elements_, true, "TTFTView::AddControl");
  Qrbutil_ns::TBAutoLock lock(&elements_, true, "TTFTView::AddControl");
  auto* control = dynamic_cast<TTFTControl*>(elements_.InsertNewObject(position));
  if (!control) return nullptr;
  control->SetElemType(type);
  control->UpdateXMLClass();
  control->SetPosition(rect.left, rect.top);
  control->SetSize(rect.Width(), rect.Height());
  return control;
}

// Also resets the item ID of the view itself, not just its contents.
void TTFTView::ClearControls() {
  elements_.Clear();
  if (provider_) provider_->ResetID();
}

std::int32_t TTFTView::CountControlsOfType(std::uint16_t type) {
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < elements_.Size(); ++i)
    if (auto* control = dynamic_cast<ITFTControl*>(elements_.GetByIndex(i)))
      if (control->GetElemType() == type) ++count;
  return count;
}

// ---- the view's keys: those of its elements, in element order

IKey* TTFTView::GetKeyByIndex(std::uint32_t index) {
  // Treats the elements' keys as one long list. If three elements carry 1, 0 and 3 keys, index 2
  // passes the first two, which leave before at 1, and ends at key 1 of the third. An index past
  // the end gives null.
  std::uint32_t before = 0;
  for (std::uint32_t i = 0, size = elements_.Size(); i < size; ++i) {
    auto* carrier = dynamic_cast<IKeyCarrier*>(elements_.GetByIndex(i));
    if (!carrier) continue;
    const std::uint32_t count = carrier->GetKeyCount();
    if (index < before + count) return carrier->GetKeyByIndex(index - before);
    before += count;
  }
  return nullptr;
}

// The inverse of GetKeyByIndex: key 1 of the third element in a row with 1, 0 and 3 keys gives 1 +
// 1 = 2. Returns -1 for null and for a key that no element has.
std::int32_t TTFTView::GetIndexOfKey(IKey* key) {
  if (!key) return -1;
  std::uint32_t before = 0;
  for (std::uint32_t i = 0, size = elements_.Size(); i < size; ++i) {
    auto* carrier = dynamic_cast<IKeyCarrier*>(elements_.GetByIndex(i));
    if (!carrier) continue;
    const std::int32_t at = carrier->GetIndexOfKey(key);
    if (at >= 0) return static_cast<std::int32_t>(before) + at;
    before += carrier->GetKeyCount();
  }
  return -1;
}

// Skips the same elements as GetKeyByIndex, so that the indexes from 0 to the count less one are
// the ones that can be asked for.
std::uint32_t TTFTView::GetKeyCount() {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0, size = elements_.Size(); i < size; ++i)
    if (auto* carrier = dynamic_cast<IKeyCarrier*>(elements_.GetByIndex(i))) count += carrier->GetKeyCount();
  return count;
}

// Inserts nothing in spite of its name, and ignores the second argument: the number is an element
// ID, and the element's existing key, if any, is returned.
IKey* TTFTView::GetOrInsertKey(std::uint32_t number, bool) {
  ITFTControl* control = GetControl(number);
  return control ? control->GetKey() : nullptr;
}

bool TTFTView::KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) {
  auto* carrier = dynamic_cast<IKeyCarrier*>(GetControl(number));
  // The number has done its work in finding the element, which is then asked about its own key
  // number 1.
  return carrier && carrier->KeyFunctionAllowed(1, function);
}

// The reverse of GetOrInsertKey: yields the ID of the element whose key is this very object. When
// it returns false, as for a null key, the number is left untouched.
bool TTFTView::GetKeyListNumber(IKey* key, std::uint32_t& number) {
  for (std::uint32_t i = 0; key && i < elements_.Size(); ++i) {
    auto* control = dynamic_cast<ITFTControl*>(elements_.GetByIndex(i));
    if (control && control->GetKey() == key) {
      number = elements_.GetByIndex(i)->GetID();
      return true;
    }
  }
  return false;
}

// ---- flexible key positions

bool TTFTView::CanDeleteFlexKeyPosInfo(std::uint32_t id) {
  auto* position =
      dynamic_cast<TTFTFlexKeyPosInfo*>(static_cast<IBOBaseVector&>(flexKeyPositions_).GetByID(id));
  // Filled by GetBoundElement but not used; what counts is that a position bound to an element may
  // not be deleted.
  std::uint32_t element = 0;
  return position && !position->GetBoundElement(element);
}

bool TTFTView::DeleteFlexKeyPosInfo(std::uint32_t id) {
  if (!CanDeleteFlexKeyPosInfo(id)) return false;
  // Saves the whole view rather than only the vector of positions, and does so after the check, so
  // a refused deletion leaves no undo entry.
  ViewSaveForUndo(this, this, L"Delete Flexible Key Pos Info");
  flexKeyPositions_.DeleteObject(static_cast<IBOBaseVector&>(flexKeyPositions_).GetByID(id));
  return true;
}

// Made when first asked for: thirty references in each view would otherwise each look their
// element up among all elements of the project while the views are read.
IMPObject* TTFTView::GetFlexKeyButtonRefs() {
  if (!buttonRefs_)
    buttonRefs_ = std::make_unique<TMPFlexKeyPosButtonRefs>(this, kViewButtonRefsBlock);
  return buttonRefs_.get();
}

// ---- preview bitmap

bool TTFTView::HasPreviewBitmap() {
  std::lock_guard<std::mutex> lock(previewLock_);
  return preview_ != nullptr;
}

void TTFTView::ReleasePreviewBitmap() {
  // Declared outside the locked block, so if this was the last share, the bitmap is destroyed
  // after the mutex has been released.
  std::shared_ptr<Qrbpaint_ns::TQRBBitmap> dropped;
  {
    std::lock_guard<std::mutex> lock(previewLock_);
    dropped.swap(preview_);
  }
  // A reader that still holds the bitmap keeps it; the last share destroys it.
}

// Checks, builds without the lock, then checks again, so other threads are not kept waiting while
// a bitmap is made. The caller receives a share of its own, which stays valid after
// ReleasePreviewBitmap. Nothing is drawn here; the new bitmap only gets its name and size.
std::shared_ptr<Qrbpaint_ns::TQRBBitmap> TTFTView::GetPreviewBitmap() {
  {
    std::lock_guard<std::mutex> lock(previewLock_);
    if (preview_) return preview_;
  }
  auto made = std::make_shared<Qrbpaint_ns::TQRBBitmap>();
  made->SetName(L"TFTViewPreview");
  // Five units for each cell in both directions, so a view of 80 by 60 cells gets a bitmap of 400
  // by 300.
  made->SetSize(width_ * 5, height_ * 5);
  std::lock_guard<std::mutex> lock(previewLock_);
  // Another thread may have installed one meanwhile: that one stands, ours goes.
  if (!preview_) preview_ = made;
  return preview_;
}

// ---- copy

bool TTFTView::AssignFrom(IQRBEditObject* source) {
  // Refuses a null source, an object of another class and the view itself; copying from itself
  // would add elements to the vector being walked.
  auto* other = dynamic_cast<TTFTView*>(source);
  if (!other || other == this) return false;
  SetLabel(other->TMPObject::GetLabel()->GetText());
  maxKeys_ = other->maxKeys_;
  keysProviderIDDummy_ = other->keysProviderIDDummy_;
  // The view type is not copied: the target keeps its own, and the test below compares it with the
  // source's.
  for (const wchar_t* name : {L"designtype", L"BGImage", L"GroupID"})
    SetPropertyUInt32(name, other->GetPropertyUInt32(name));
  TCellMapHold hold(this);
  // Container elements are left behind when a view without a container type is copied into one
  // that has a type.
  const bool skipContainers =
      GetViewType() != TFT_VIEWTYPE_NONE && other->GetViewType() == TFT_VIEWTYPE_NONE;
  // The target's elements are not cleared first, so the copies join those already there.
  for (std::uint32_t i = 0; i < other->elements_.Size(); ++i) {
    auto* from = dynamic_cast<TTFTControl*>(other->elements_.GetByIndex(i));
    if (!from || (skipContainers && from->GetElemType() == TFT_ELEM_CONTAINER)) continue;
    auto* copy = dynamic_cast<TTFTControl*>(AddControl(from->GetElemType(), from->GetRect(2), -1));
    if (!copy) continue;
    copy->AssignFrom(from);
    // Checked on the copy as well, since its AssignFrom may already have brought the property
    // along.
    if (from->HasProperty(L"ClickOrderID", false)) {
      if (!copy->HasProperty(L"ClickOrderID", false))
        copy->AddProperty(ClickOrderIDDescription(), PROP_GROUP_FIXED_NAME);
      copy->SetPropertyUInt8(L"ClickOrderID", from->GetPropertyUInt8(L"ClickOrderID"));
    }
  }
  // Must be set before RebuildClickOrder, which leaves the list empty at a count of 0.
  clickCount_ = other->clickCount_;
  for (std::uint32_t i = 0; i < other->flexKeyPositions_.Size(); ++i) {
    auto* from = dynamic_cast<IMPObject*>(other->flexKeyPositions_.GetByIndex(i));
    IMPObject* copy = flexKeyPositions_.InsertNewObject(-1);
    if (from && copy) {
      // Gives the copy the source's ID, so the same position is found under the same ID in both
      // views.
      copy->AsBO()->SetID(from->AsBO()->GetID(), 0);
      dynamic_cast<TMPObject*>(copy)->CopyFrom(from, nullptr);
    }
  }
  RebuildClickOrder();
  RebuildCellMap();
  return true;
}

IItemIDProvider* TTFTView::GetItemIDProvider() { return provider_.get(); }

// Each call asks the provider for another ID. Without a provider the result is 0.
std::uint32_t TTFTView::NewItemID() {
  if (provider_) provider_->AssignNewID();
  return provider_ ? provider_->GetID() : 0;
}

// A null view counts as empty, and a null list means that the elements are just counted. The count
// goes up before the object is fetched, so it can exceed the entries added if an element has no
// object.
std::int32_t CollectControlsOfType(ITFTView* view, std::uint16_t type, TObjectsList* list) {
  IBOBaseVector* elements = view ? view->GetControls() : nullptr;
  std::int32_t count = 0;
  for (std::uint32_t i = 0; elements && i < elements->Size(); ++i) {
    auto* control = dynamic_cast<ITFTControl*>(elements->GetByIndex(i));
    if (!control || control->GetElemType() != type) continue;
    ++count;
    IMPObject* object = control->AsMPObject();
    if (list && object)
      list->Add(TListObject(object->AsEO(), static_cast<std::int32_t>(object->AsBO()->GetID()),
                            control->GetName().c_str()));
  }
  return count;
}

}  // namespace Mpd_ns
