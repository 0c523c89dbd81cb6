/*
 * Keeps a device's TFT views, its container types and its week-day names, reads and writes them as
 * blocks of one stream, and takes views over from another scheme. The day names and the two clock
 * formats are properties of the scheme; the week-day block has none of its own and reads and
 * writes the scheme's. An import calls MergeViews once per pass with the same control: the
 * analysing pass reports what would happen, the importing pass adds views and container types and
 * reports the objects they became. Views refer to container types by number, which is why loading,
 * merging and destruction each handle the two lists in a fixed order.
 */
#include "QRBMPData/TFTView/TFTScheme.h"

#include <set>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTConversion.h"
#include "QRBMPData/TFTView/TFTImportExportControlIntf.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// DoIOObject compares these numbers with the block that comes next in the stream, so they are part
// of the stored format and must keep their values.
constexpr std::uint32_t kSchemeViewsBlock = 2;
constexpr std::uint32_t kSchemeWeekdaysBlock = 3;
constexpr std::uint32_t kSchemeContainerTypesBlock = 4;
// The property names of the days, Sunday first. RegisterProperties pairs them by index with
// TFT_DEFAULT_WEEKDAYS, so both arrays must keep the same order.
const wchar_t* const kSchemeDayNames[7] = {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"};

// The project's item-ID check off for the span of a merge, however it ends.
class TMergeNoIDCheck {
 public:
  // Without a project there is no register, and both the constructor and the destructor do
  // nothing.
  explicit TMergeNoIDCheck(IMPProject* project) : register_(project ? project->AsIR() : nullptr) {
    if (register_) register_->SetNoIDCheck(true);
  }
  // Switches the check back on instead of restoring an earlier state, so spans must not be nested:
  // the inner one would end the outer one too.
  ~TMergeNoIDCheck() {
    if (register_) register_->SetNoIDCheck(false);
  }
  // A copy would switch the check on again when it is destroyed, while the original's span is
  // still running.
  TMergeNoIDCheck(const TMergeNoIDCheck&) = delete;
  TMergeNoIDCheck& operator=(const TMergeNoIDCheck&) = delete;

 private:
  IItemRegister* register_;
};

// The import's temporary intention of a view under construction.
TQRBPropertyInfoTypesEx& ImportIntentionDescription() {
  // Both objects are static because the description is given the type's address. The type is built
  // first and therefore destroyed last.
  static ttyp type(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  static TQRBPropertyInfoTypesEx description(L"ViewTypeIntention_Tmp", &type, &tstorValue,
                                             &taccReadWrite, &tpresPlain);
  return description;
}

// A missing type or a missing label yields the empty string, so ContainerTypesMatch takes two
// types without labels as equal in that point.
std::wstring ContainerLabel(TTFTContainerType* type) {
  TBVarString2* label = type ? type->GetLabel() : nullptr;
  return label ? label->GetText() : std::wstring();
}

// Compares what the types describe and leaves their IDs out, since the same container can have
// different IDs in two schemes. A null matches nothing, not even another null.
bool ContainerTypesMatch(TTFTContainerType* a, TTFTContainerType* b) {
  return a && b && a->GetPropertyUInt8(L"Intention") == b->GetPropertyUInt8(L"Intention") &&
         a->GetPropertyUInt8(L"Size") == b->GetPropertyUInt8(L"Size") &&
         a->GetPropertyUInt8(L"Width") == b->GetPropertyUInt8(L"Width") &&
         a->GetPropertyUInt8(L"Height") == b->GetPropertyUInt8(L"Height") &&
         ContainerLabel(a) == ContainerLabel(b);
}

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
  // The second argument extends the search to the ancestors, where the scheme holds these
  // properties. A name that is not found is passed over, in reading as in writing.
  for (const wchar_t* name : kSchemeDayNames)
    if (IQRBProperty* property = GetProperty(name, true)) values->DoIOProperty(property);
  EndIO(values);
}

// ---- TTFTScheme

TTFTScheme::TTFTScheme(IBlockObject* owner)
    : TMPXMLObject(owner, 0, 0, 0, L"TTFTScheme"),
      views_(&CLSID_TTFTView, this, kSchemeViewsBlock, L"TFTVIEW", 0x80),
      weekdays_(this, kSchemeWeekdaysBlock),
      containerTypes_(this, kSchemeContainerTypesBlock, L"View Container Type", 0x80, &views_) {
  // containerTypes_ was handed the address of views_ above. This relies on views_ being declared
  // first in the class: it is constructed before the container types and destroyed after them.
  SetClassInfo(&CLSID_TTFTScheme, TQRBVarParam());
  RegisterProperties();
}

TTFTScheme::~TTFTScheme() {
  // The project holds a raw pointer to this scheme for the after-load step. It is withdrawn first,
  // so that the step cannot run on a destroyed object.
  if (IMPProject* project = GetProject())
    project->RemoveAfterLoadProc(
        TALProcInfo{TFT_VERSION_CONTAINER_TYPES, &TFTContainerCleanupProc, this, plsFixing});
  // The references to the views are retargeted before either list is cleared (a type's delete
  // takes out its views), outside the lists' locks: the objects holding them (units among
  // them) look views up in this list under their own locks.
  std::vector<TTFTView*> views;
  // The views are gathered before any reference is reset. The parent test passes over entries that
  // are not children of this list itself.
  for (std::uint32_t i = 0; i < views_.Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views_.GetByIndex(i));
    if (view && view->GetParent() == static_cast<Bo_ns::IBlockObject*>(&views_))
      views.push_back(view);
  }
  for (TTFTView* view : views) {
    view->ResetItemID();
    // So are the references to the views' controls: a device's wizard data, which holds some,
    // looks its view up in this list under its own lock.
    Bo_ns::IBOBaseVector* controls = view->GetControls();
    auto* owner = dynamic_cast<Bo_ns::IBlockObject*>(controls);
    for (std::uint32_t i = 0; i < controls->Size(); ++i) {
      auto* control = dynamic_cast<TTFTControl*>(controls->GetByIndex(i));
      if (control && control->GetParent() == owner) control->ResetItemID();
    }
  }
  {
    // The types go first, while the views they take out still exist. The braces end the lock
    // before views_.Clear() removes the views that are left.
    Qrbutil_ns::TBAutoLock viewsLock(&views_, true, QRB_LOCK_SITE("TTFTScheme::~TTFTScheme"));
    containerTypes_.Clear();
  }
  views_.Clear();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TTFTScheme::RegisterProperties() {
  IBlockObject* self = this;
  IBlockObject* owner = TBlockObject::GetParent();
  IQRBPropertyManager* manager = this;
  std::vector<TQRBPropertyInfoTypesEx> descriptions;
  // Seven day names plus the two clock formats.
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
  // Runs after AddProperties because the texts need registered properties. These defaults stay in
  // force when a stream has no week-day block.
  for (int i = 0; i < 7; ++i) SetPropertyText(kSchemeDayNames[i], TFT_DEFAULT_WEEKDAYS[i]);
}

// Old master views name the container type 1 while the rest of the stream is read.
void TTFTScheme::BeforeDoIO(TBlockFilter* filter) {
  TMPXMLObject::BeforeDoIO(filter);
  // DoIOObject skips a container type block in streams this old, so the type added here is not
  // read over.
  if (filter && filter->GetDirection() == BF_DIR_READ &&
      filter->IsFileVersionLower(TFT_VERSION_CONTAINER_TYPES))
    AddDefaultTFTContainerType(this);
}

bool TTFTScheme::DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) {
  // The children are updated whatever the scheme's own step returns, and that step's result alone
  // is handed back.
  const bool own = TMPXMLObject::DoHWInfoUpdate(oldVersion, newVersion);
  HWInfoUpdateChilds(oldVersion, newVersion);
  return own;
}

void TTFTScheme::HWInfoUpdateChilds(std::uint32_t oldVersion, std::uint32_t newVersion) {
  TMPXMLObject::HWInfoUpdateChilds(oldVersion, newVersion);
  // Comes after the base class's pass over the children, and is needed just once, when the data
  // crosses the version that introduced container types.
  if (oldVersion < TFT_VERSION_CONTAINER_TYPES) ConvertTFTFaderUnits(this);
}

// Serves both directions. The order in the stream is the values, the container types, the views
// and then the week days; a filter that skips named children ends after the values. `values` is
// used between BeginIO and EndIO, while `filter` stays available for the blocks that follow.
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
  // The views' list comes before the container types' in every pass: a type read or released
  // looks at the views, and a view read asks for its type.
  Qrbutil_ns::TBAutoLock viewsLock(&views_, false, QRB_LOCK_SITE("TTFTScheme::DoIOObject"));
  // Writing always stores the container types. Reading an older stream skips their block if it is
  // the next one and otherwise consumes nothing, so that the views are still found.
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
  // Writing always stores the days and the text formats always ask for them. Other formats read
  // them when block 3 comes next; if it does not, nothing is consumed and the names keep their
  // present values.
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
  // The list is saved before the insertion, so the saved state lacks the new view. Without a
  // project or an undo manager the view is added with no undo step.
  if (TUndoManager* undo = project ? project->GetUndoManager() : nullptr)
    undo->SaveObject(&views_, L"Add TFT View", L"", L"");
  return dynamic_cast<ITFTView*>(views_.InsertNewObject(-1));
}

void TTFTScheme::DeleteView(std::uint32_t id) {
  // Looked up before the undo step is saved, so an unknown ID leaves no empty step behind.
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
  // Filled during the search below. A new type is made only after that loop has run to its end, so
  // the set then holds the ID of every existing type and not that of the new one.
  std::set<std::uint32_t> used;
  for (std::uint32_t i = 0; i < containerTypes_.Size(); ++i) {
    auto* type = dynamic_cast<TTFTContainerType*>(containerTypes_.GetByIndex(i));
    if (!type) continue;
    used.insert(type->GetID());
    // Width, height and label are not compared here; a caller to whom they matter has to pass
    // alwaysNew and set them itself, as MergeImportedView does.
    if (!alwaysNew && type->GetPropertyUInt8(L"Size") == size &&
        type->GetPropertyUInt8(L"Intention") == intention)
      return type;
  }
  auto* made = dynamic_cast<TTFTContainerType*>(containerTypes_.InsertNewObject(-1));
  if (!made) return nullptr;
  // Takes the lowest free ID from 1 upwards: with 1, 2 and 4 in use the new type gets 3.
  std::uint32_t id = 1;
  while (used.count(id)) ++id;
  made->SetID(id, 0);
  made->SetPropertyUInt8(L"Intention", intention);
  made->SetPropertyUInt8(L"Size", size);
  // The default label is the text of the Size property, so Size has to be set before it.
  made->SetPropertyText(L"Label", Platform::FormatW(L"%s", made->GetPropertyText(
                                                               L"Size", nullptr, L"").c_str()));
  return made;
}

// The control's table decides about each source view: one without an entry is passed over, IMPORT
// merges it, KEEP reports this scheme's own view with the same ID (null if there is none), and
// other actions do nothing. The result is true in every case, also without a source or a control,
// so callers learn the outcome from the control.
bool TTFTScheme::MergeViews(ITFTScheme* source, ITFTImportExportControl* control) {
  TMergeNoIDCheck check(GetProject());
  if (!source || !control) return true;
  // The analysing pass looks and changes nothing: an import refused after it leaves the
  // week-day names as they were.
  if (control->GetMode() == TFT_MODE_IMPORT)
    if (IMPObject* days = source->GetWeekdays()) weekdays_.CopyFrom(days->AsBO(), nullptr);
  // Lives for the whole call, so that a later view can recognise a container type that was made
  // for an earlier one.
  std::set<ITFTContainerType*> made;
  IBOBaseVector* views = source->GetViews();
  std::vector<TTFTView*> sources;
  for (std::uint32_t i = 0; views && i < views->Size(); ++i)
    if (auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i))) sources.push_back(view);
  for (TTFTView* view : sources) {
    const std::uint32_t id = view->GetID();
    std::uint32_t action = TFT_ACTION_NONE;
    if (!control->GetElem(TFT_REF_VIEW, id, action)) continue;
    if (action == TFT_ACTION_IMPORT) {
      MergeImportedView(view, control, made);
    } else if (action == TFT_ACTION_KEEP) {
      ITFTView* kept = GetView(id);
      control->SetResult(TFT_REF_VIEW, id, TFT_ACTION_KEEP, kept ? kept->AsMPO() : nullptr);
    }
  }
  return true;
}

// First looks for a container type here that equals the source's. The importing pass then makes a
// missing type, adds a view and copies the elements into it; the analysing pass just runs the ID
// mapping over the source's elements. Both passes end by reporting the view and, if it has a view
// type, its container to the control.
void TTFTScheme::MergeImportedView(TTFTView* source, ITFTImportExportControl* control,
                                   std::set<ITFTContainerType*>& made) {
  const std::uint8_t viewType = source->GetViewType();
  auto* sourceType =
      viewType != TFT_VIEWTYPE_NONE ? dynamic_cast<TTFTContainerType*>(source->GetContainerType())
                                    : nullptr;
  TTFTContainerType* matching = nullptr;
  if (sourceType) {
    std::uint32_t matches = 0;
    for (std::uint32_t i = 0; i < containerTypes_.Size(); ++i) {
      auto* type = dynamic_cast<TTFTContainerType*>(containerTypes_.GetByIndex(i));
      if (!ContainerTypesMatch(type, sourceType)) continue;
      ++matches;
      matching = type;
    }
    // Only a single match is used. With two equal types here the choice would be open, so neither
    // is taken and the container counts as one to import.
    if (matches != 1) matching = nullptr;
  }
  TTFTView* target = nullptr;
  TTFTContainerType* newType = nullptr;
  IBOBaseVector* elements = source->GetControls();
  if (control->GetMode() == TFT_MODE_IMPORT) {
    // Take two source views in one container that is unknown here: the first makes the type, the
    // second finds it as a match. As it is in `made`, it is treated as new again; otherwise the
    // container would be reported as IMPORT for the first view and as MERGE for the second.
    if (matching && made.count(matching)) {
      newType = matching;
      matching = nullptr;
    } else if (!matching && sourceType) {
      // The last argument forces a new type. A search would compare size and intention alone and
      // could return a type with another width, height or label.
      newType = dynamic_cast<TTFTContainerType*>(
          FindOrAddContainerType(sourceType->GetPropertyUInt8(L"Size"),
                                 sourceType->GetPropertyUInt8(L"Intention"), true));
      if (newType) {
        newType->SetPropertyUInt8(L"Width", sourceType->GetPropertyUInt8(L"Width"));
        newType->SetPropertyUInt8(L"Height", sourceType->GetPropertyUInt8(L"Height"));
        // Replaces the label that FindOrAddContainerType derived from the size.
        newType->SetPropertyText(L"Label", ContainerLabel(sourceType));
        made.insert(newType);
      }
    }
    target = dynamic_cast<TTFTView*>(AddView());
    if (target) {
      // The view keeps the source container's ID: the reference repair maps it through the
      // container's result to the new or the merged one. A merged container's own ID would be
      // read there as an ID of the imported data and could name another imported container.
      const bool contained = newType || matching;
      // If the source's container was not found or could not be made here, the view becomes one
      // without a type instead of naming a container that has no counterpart.
      target->SetPropertyUInt8(L"viewtype", contained ? viewType : TFT_VIEWTYPE_NONE);
      for (const wchar_t* name : {L"DesignType", L"GroupID"})
        target->SetPropertyUInt8(name, source->GetPropertyUInt8(name));
      // A picture's file number may lie above 255: it is carried whole.
      target->SetPropertyUInt32(L"BGImage", source->GetPropertyUInt32(L"BGImage"));
      target->SetLabel(source->GetName());
      IMPObject* refs = target->GetFlexKeyButtonRefs();
      IMPObject* sourceRefs = source->GetFlexKeyButtonRefs();
      if (refs && sourceRefs) refs->AsBO()->CopyFrom(sourceRefs->AsBO(), nullptr);
      // The view type set above is still an ID of the imported data, so the intention cannot be
      // looked up through it in this scheme. This property carries it while the elements are added
      // and is removed after the loop. A view without a source container counts as central.
      target->AddProperty(ImportIntentionDescription(), PROP_GROUP_FIXED_NAME);
      target->SetPropertyUInt8(L"ViewTypeIntention_Tmp",
                               sourceType ? sourceType->GetPropertyUInt8(L"Intention")
                                          : TCIT_CENTRAL);
      // One cell map for the filled view, not one per value each element is given.
      TTFTView::TCellMapHold hold(target);
      for (std::uint32_t i = 0; elements && i < elements->Size(); ++i) {
        auto* from = dynamic_cast<TTFTControl*>(elements->GetByIndex(i));
        if (!from) continue;
        ITFTControl* copy = target->AddControl(from->GetElemType(), from->GetRect(2), -1);
        auto* element = dynamic_cast<TTFTControl*>(copy);
        if (!element) continue;
        // The element keeps its source ID; MergeViews has the project's item-ID check switched off
        // meanwhile. The mapping then works from the source element and the control's table.
        element->SetID(from->GetID(), 0);
        element->ProcessIDMapping(from, control);
      }
      if (IQRBProperty* temporary = target->GetProperty(L"ViewTypeIntention_Tmp", false))
        target->RemoveProperty(temporary);
    }
  } else {
    // With no target view, each source element stands in as its own origin, so the analysing pass
    // goes through the same mapping routine as the import.
    for (std::uint32_t i = 0; elements && i < elements->Size(); ++i)
      if (auto* from = dynamic_cast<TTFTControl*>(elements->GetByIndex(i)))
        from->ProcessIDMapping(from, control);
  }
  // Filed under the source view's ID, not that of the new view. The object is null in the
  // analysing pass, and also when no view could be added.
  control->SetResult(TFT_REF_VIEW, source->GetID(), TFT_ACTION_IMPORT,
                     target ? static_cast<IMPObject*>(target) : nullptr);
  if (viewType != TFT_VIEWTYPE_NONE) {
    // Filed under the source's container number and reported for each view that has one. MERGE
    // goes with an existing type; IMPORT goes with a new type, or with null when the analysing
    // pass found no match.
    TTFTContainerType* used = newType ? newType : matching;
    control->SetResult(TFT_REF_CONTAINER_TYPE, viewType,
                       matching ? TFT_ACTION_MERGE : TFT_ACTION_IMPORT,
                       used ? static_cast<IMPObject*>(used) : nullptr);
  }
}

void TTFTScheme::ListDisplayViews(std::vector<IDisplay*>& displays) {
  // Appends in list order and leaves in place what the caller's vector already holds.
  for (std::uint32_t i = 0; i < views_.Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views_.GetByIndex(i));
    if (view && view->GetViewTypeIntention() == 1) displays.push_back(view);
  }
}

}  // namespace Mpd_ns
