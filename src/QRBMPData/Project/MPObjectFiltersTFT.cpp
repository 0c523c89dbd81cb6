// The object filters over TFT views, their container types and elements.
#include "QRBMPData/Project/MPObjectFilters.h"

#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Project/MPObjectFilterHelpers.h"

namespace Mpd_ns {


using Bo_ns::IBlockObject;
using Bo_ns::IItemIDProvider;
using Bo_ns::IQRBClass;
using Bo_ns::TObjectIDResult;
using Bo_ns::TObjectIDSchema;

using namespace object_filters;

// ---- TFT views, container types and elements

bool TFilterTFTControlTypes::Include(IQRBClass* context, IItemIDProvider* candidate,
                                     TObjectIDSchema*, TObjectIDResult*) {
  // The filter only restricts candidates when the context is itself a TFT view; under any other
  // context everything passes.
  if (!As<ITFTView>(context)) return true;
  Bo_ns::IQRBPropertyManager* pm = PM(Object(candidate));
  // Restriction is opt-in: a candidate without a property manager, without ViewTypes or with an
  // empty ViewTypes text is kept for every view.
  if (!pm || !pm->HasProperty(L"ViewTypes", false)) return true;
  std::wstring condition = pm->GetPropertyText(L"ViewTypes", nullptr, 0);
  if (condition.empty()) return true;
  // ViewTypes holds a condition, not a list: it is evaluated against the view, and only a result
  // of exactly 1 keeps the candidate. Any other result, 0 or 2 for instance, drops it.
  return Hwinfo_ns::TStringParser::Evaluate(context, condition, std::wstring(), 0) == 1;
}
std::wstring TFilterTFTControlTypes::GetDescription() {
  return L"Filtering tft control types for those of being allowed for the view context.";
}

bool TFilterFaderTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                   TObjectIDSchema* schema, TObjectIDResult*) {
  // The base test comes before the device and view tests, so a base candidate is accepted without
  // having to be a view of the context's device.
  if (IsBase(context, candidate, schema)) return true;
  if (!SameDevice(context, Object(candidate))) return false;
  ITFTView* view = ViewOf(candidate);
  // A candidate of the same device that does not resolve to a view is kept here; one that does
  // must have intention 0. The channel default filter below is stricter and refuses candidates
  // without a view.
  return !view || ViewIntention(view) == 0;
}
std::wstring TFilterFaderTFTViews::GetDescription() {
  return L"Filtering tft views for fader views.";
}

bool TFilterFaderChDfltTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                         TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  auto* child = As<IVirtualMixerVirtualChild>(context);
  ITFTView* view = ViewOf(candidate);
  // All four conditions must hold before the mixer is consulted; child is dereferenced further
  // down, so this test also guards the mixer lookup.
  if (!child || !view || !SameDevice(context, Object(candidate)) || ViewIntention(view) != 0)
    return false;
  IBaseDevice* device = DeviceOf(As<IMPObject>(context));
  // The preferred type comes from the mixer the channel belongs to. If the device, the mixer or
  // its property manager can't be had, the preference is skipped and any view that got this far is
  // accepted.
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(child->GetMixerNumber()) : nullptr;
  Bo_ns::IQRBPropertyManager* pm = mixer ? mixer->AsPM() : nullptr;
  if (pm && pm->HasProperty(L"DefaultFaderViewType", false)) {
    std::uint32_t type = pm->GetPropertyUInt32(L"DefaultFaderViewType");
    // Both 0 and kNoViewType mean that the mixer states no preference. With DefaultFaderViewType
    // 3, a view of type 3 passes and one of type 5 does not; with 0, both pass.
    if (type != 0 && type != kNoViewType) return view->GetViewType() == type;
  }
  return true;
}
std::wstring TFilterFaderChDfltTFTViews::GetDescription() {
  return L"Filtering tft views for fader views used as channel default views.";
}

namespace {

// Common rule of the two master filters: a view of the same device that carries no container view
// type. Assistant views are offered in developer mode only. Base candidates are left to the
// callers, which accept them before coming here.
bool MasterViewRule(IQRBClass* context, IItemIDProvider* candidate) {
  ITFTView* view = ViewOf(candidate);
  return SameDevice(context, Object(candidate)) && view &&
         view->GetViewType() == kNoViewType && (DeveloperMode() || !view->IsAssistantView());
}

}  // namespace

bool TFilterMasterTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                    TObjectIDSchema* schema, TObjectIDResult*) {
  bool result = IsBase(context, candidate, schema) || MasterViewRule(context, candidate);
  LogInclude(L"TFilterMasterTFTViews::Include", Value(candidate), candidate, result);
  return result;
}
std::wstring TFilterMasterTFTViews::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterMasterDfltTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                        TObjectIDSchema* schema, TObjectIDResult* status) {
  auto* unit = As<IIOUnit>(context);
  // A unit with a TFT assistant follows the assistant's rules entirely, whatever the master rule
  // would say. Returning here also leaves the logging to that filter, so a decision is logged
  // once.
  if (unit && unit->GetTFTAssistant())
    return MPObjectFilters().assistantTFTViews.Include(context, candidate, schema, status);
  bool result = IsBase(context, candidate, schema);
  if (!result && MasterViewRule(context, candidate)) {
    // Starts at 0 so that a context without a device counts as a non-wizard device and gets no
    // list restriction.
    std::uint32_t wizType = 0;
    IBaseDevice* device = DeviceOf(As<IMPObject>(context));
    if (device) ReadNumber(device->AsMPO()->AsBO(), L"WizType", wizType);
    // On a device with a non-zero WizType the view must also be in list_. A master view missing
    // from list_ thus passes with WizType 0 and is refused with WizType 2. Base candidates never
    // get to this test.
    result = wizType == 0 || list_.Contains(Value(candidate));
  }
  LogInclude(L"TFilterMasterDfltTFTViews::Include", Value(candidate), candidate, result);
  return result;
}
std::wstring TFilterMasterDfltTFTViews::GetDescription() {
  return L"Filtering tft views for master default views. Do extra view filtering for wizard "
         L"devices";
}

// Resolves the container type name to its number through the hardware database define, and caches
// the outcome in the filter. The return value tells whether a number was found; type is
// overwritten in either case, so a value the caller preset doesn't survive a false return.
bool TFilterContainerTFTViews::GetContainerType(std::uint32_t& type) {
  if (!typeResolved_) {
    // Set before the lookup so that a failed one is not repeated for every candidate. An empty
    // name or an absent database on the first call therefore also settles the answer, and
    // containerTypeName_ has to be set before that call.
    typeResolved_ = true;
    Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
    if (!containerTypeName_.empty() && db) {
      Hwinfo_ns::TConstValue value = db->GetDefineByName(containerTypeName_);
      hasType_ = value.HasValue();
      type_ = static_cast<std::uint32_t>(value.Value);
    }
  }
  type = type_;
  return hasType_;
}

bool TFilterContainerTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                       TObjectIDSchema* schema, TObjectIDResult*) {
  std::uint32_t v = Value(candidate);
  bool result = false;
  if (IsBase(context, candidate, schema)) {
    // The block list applies to the base candidate too, so a container type can forbid the empty
    // choice, unlike in most filters here.
    result = !blockList_.Contains(v);
  } else {
    ITFTView* view = ViewOf(candidate);
    if (view && SameDevice(context, Object(candidate)) && !blockList_.Contains(v)) {
      std::uint32_t type = 0;
      // A type fixed by the filter's own name wins; the context's ContainerTypeID is read only
      // when the name gave none.
      if (!GetContainerType(type)) ReadNumber(context, L"ContainerTypeID", type);
      result = view->GetViewType() == type;
    }
  }
  LogInclude(L"TFilterContainerTFTViews::Include", v, candidate, result);
  return result;
}
std::wstring TFilterContainerTFTViews::GetDescription() {
  return L"Filtering tft views for the container type of a TFT container element.";
}

bool TFilterKeyFuncMasterShowTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                               TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  ITFTView* view = ViewOf(candidate);
  if (!view || !SameDevice(context, Object(candidate))) return false;
  auto* object = As<IMPObject>(context);
  IBlockObject* referenced = object ? object->GetReferencedObject(L"ViewContainer") : nullptr;
  // Stays in force when no container can be determined, in which case only views without a
  // container type match.
  std::uint32_t wanted = kNoViewType;
  std::uint32_t reference = 0;
  // The key may point at the container it sits in instead of naming another one. This case is
  // tested first and doesn't fall back to the referenced object when its inner conditions fail.
  if (ReadNumber(context, L"ViewContainer", reference) && reference == kSelfContainer) {
    std::uint32_t function = 0;
    auto* control = As<ITFTControl>(AsBlock(context) ? AsBlock(context)->GetParent() : nullptr);
    // For function 1, the wanted type is that of the view which holds the key's parent control. If
    // that view has type 7, only views of type 7 are offered, so the replacement fits the same
    // container.
    if (KeyFunctionID(context, function) && function == 1 && control && control->GetView())
      wanted = control->GetView()->GetViewType();
  } else if (As<ITFTControl>(referenced)) {
    // An explicitly referenced container element states the view type it takes in its own
    // ContainerTypeID.
    ReadNumber(referenced, L"ContainerTypeID", wanted);
  }
  return view->GetViewType() == wanted;
}
std::wstring TFilterKeyFuncMasterShowTFTViews::GetDescription() {
  return L"Filtering tft views for the \"Show View\" central key function (0xa001).";
}

bool TFilterKeyFuncTFTContainerElem::Include(IQRBClass* context, IItemIDProvider* candidate,
                                             TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  std::uint32_t v = Value(candidate);
  // The self container is a special value, not an element of a device, so it is exempt from the
  // device test.
  if (v != kSelfContainer && !SameDevice(context, Object(candidate))) return false;
  std::uint32_t intention = 0;
  // Container types with intention 1 are accepted at once; what remains below can only let the
  // self container through.
  if (ReadNumber(Object(candidate), L"ContainerTypeIntention", intention) && intention == 1)
    return true;
  std::uint32_t viewType = kNoViewType;
  // The self container makes sense only if the context lies in a typed view. An ordinary element
  // with intention 0 is refused here even on the same device.
  return v == kSelfContainer && ReadNumber(context, L"viewtype", viewType) &&
         viewType != kNoViewType;
}
std::wstring TFilterKeyFuncTFTContainerElem::GetDescription() {
  return L"Filtering tft container elements for the \"Show View\" central key function (0xa001) "
         L"in a key-carrier context.";
}

bool TFilterContainerTFTViewTypes::Include(IQRBClass* context, IItemIDProvider* candidate,
                                           TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  // The value kNoViewType is not offered as a container type, unless the base test has already
  // accepted it.
  return SameDevice(context, Object(candidate)) && Value(candidate) != kNoViewType;
}
std::wstring TFilterContainerTFTViewTypes::GetDescription() {
  return L"Filtering tft container types for the a TFT container element.";
}

// Has two modes. With an assistant, the choice is narrowed to that assistant's views, and the base
// candidate depends on its ActiveView. Without one, any candidate of the same device passes, as
// does the base. TFilterMasterDfltTFTViews hands over to this filter for units that have an
// assistant.
bool TFilterAssistantTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                       TObjectIDSchema* schema, TObjectIDResult*) {
  bool result = false;
  auto* unit = As<IIOUnit>(context);
  IBlockObject* assistant = unit ? unit->GetTFTAssistant() : nullptr;
  if (assistant) {
    if (IsBase(context, candidate, schema)) {
      // No view is the unit's choice while its assistant shows none.
      auto* values = dynamic_cast<Bo_ns::IQRBPropertyManager*>(assistant);
      // With ActiveView 5 the base candidate is refused, with 0 it is accepted. An assistant that
      // exposes no properties can't contradict the choice, so the base is accepted then as well.
      result = !values || values->GetPropertyUInt32(L"ActiveView") == 0;
    } else if (ITFTView* view = ViewOf(candidate); view && SameDevice(context, Object(candidate))) {
      // Views live in the device's scheme: a view is the assistant's when one of its pages
      // (or the assistant itself) refers to it as an assistant view. The pages' own values
      // answer also while an open has not yet registered their references.
      IKeyCarrierAssistant* own = unit->GetKeyCarrierAssistant();
      // Page index 0 is a valid hit, hence the comparison with >= 0. The page lookup goes first
      // because it also works before the references are registered; the view's own assistant
      // reference covers the rest.
      result = (own && own->GetPageIndexOfView(view) >= 0) ||
               view->GetAssistant(nullptr, nullptr) == own;
    }
  } else {
    result = IsBase(context, candidate, schema) || SameDevice(context, Object(candidate));
  }
  LogInclude(L"TFilterAssistantTFTViews::Include", Value(candidate), candidate, result);
  return result;
}
std::wstring TFilterAssistantTFTViews::GetDescription() {
  return L"Filtering tft views for those of related to the assistant";
}

bool TFilterAssistantTFTEncControls::Include(IQRBClass*, IItemIDProvider* candidate,
                                             TObjectIDSchema*, TObjectIDResult*) {
  // Membership in list_ alone decides: neither the context nor its device matters, and the base
  // candidate gets no special treatment.
  return list_.Contains(Value(candidate));
}
std::wstring TFilterAssistantTFTEncControls::GetDescription() {
  return L"Filtering tft controls for those usable as TFT assistant encoder control";
}

bool TFilterFaderTFTViewTypes::Include(IQRBClass* context, IItemIDProvider* candidate,
                                       TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  // Intention 0 marks the fader types; the central filter that follows is the same test with
  // intention 1.
  return SameDevice(context, Object(candidate)) && HasIntention(Object(candidate), 0);
}
std::wstring TFilterFaderTFTViewTypes::GetDescription() {
  return L"Filtering tft container types, include fader intended types only.";
}

bool TFilterCentralTFTViewTypes::Include(IQRBClass* context, IItemIDProvider* candidate,
                                         TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  return SameDevice(context, Object(candidate)) && HasIntention(Object(candidate), 1);
}
std::wstring TFilterCentralTFTViewTypes::GetDescription() {
  return L"Filtering tft container types, include central intended types only.";
}

bool TFilterTFTPreviews::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                                 TObjectIDResult*) {
  std::uint32_t applies = 0;
  // A preview that doesn't say which intention it applies to suits every context.
  if (!ReadNumber(Object(candidate), L"IntentionApplTo", applies)) return true;
  std::uint32_t intention = 0;
  if (auto* view = As<ITFTView>(context)) {
    // A view has its intention worked out by the helper; other contexts must carry an Intention
    // property, and without one the limited previews are refused.
    intention = ViewIntention(view);
  } else if (!ReadNumber(context, L"Intention", intention)) {
    return false;
  }
  // The two sides use different codes: 0 on the preview matches intention 0, and 255 matches
  // intention 1. A preview with 255 is refused for a fader context, and any other code, such as 1,
  // matches nothing.
  return (applies == 0 && intention == 0) || (applies == 255 && intention == 1);
}
std::wstring TFilterTFTPreviews::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterTFTViewGroups::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                                   TObjectIDResult*) {
  std::uint32_t v = Value(candidate);
  bool key = As<IKey>(context) != nullptr;
  // 255 and 254 are complementary special values: 255 is offered to everything but keys, 254 to
  // keys only. All other groups are open to both.
  if (v == 255) return !key;
  if (v == 254) return key;
  return true;
}
std::wstring TFilterTFTViewGroups::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterTFTViewGroupsPreview::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema*,
                                          TObjectIDResult*) {
  // Accepts 0 to 30 plus the special value 255; 31 to 254 are refused.
  return Value(candidate) <= 30 || Value(candidate) == 255;
}
std::wstring TFilterTFTViewGroupsPreview::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterTFTViewGroupBits::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema*,
                                      TObjectIDResult*) {
  // Ends one lower than the preview filter: 29 is the last group accepted, and 30, which passes
  // there, is refused here.
  return Value(candidate) < 30;
}
std::wstring TFilterTFTViewGroupBits::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterTFTViewStrips::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                                   TObjectIDResult*) {
  // Four strips are available everywhere. Other counts need an IO unit as context and a device
  // whose constant enables variable strips.
  if (Value(candidate) == 4) return true;
  return As<IIOUnit>(context) &&
         DeviceConst(As<IMPObject>(context), L"RESOURCE.ENABLE_VARIABLE_TFT_FADER_STRIPS") == 1;
}
std::wstring TFilterTFTViewStrips::GetDescription() {
  return L"Filter number of Filterstrips by device core type.";
}

bool TFilterTFTElemType::Include(IQRBClass* context, IItemIDProvider* candidate,
                                 TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  auto* control = As<ITFTControl>(Object(candidate));
  if (!control || !SameDevice(context, Object(candidate))) return false;
  ITFTView* view = nullptr;
  // A control is compared by the view it belongs to; for other contexts the parent chain is
  // climbed, starting with the context itself, up to the nearest view. If there is none, view
  // stays null and the candidate is refused.
  if (auto* own = As<ITFTControl>(context)) {
    view = own->GetView();
  } else {
    for (IBlockObject* p = AsBlock(context); p && !view; p = p->GetParent()) view = As<ITFTView>(p);
  }
  // Being on the same device is not enough: the candidate must sit in the very same view object
  // and have one of the listed types. An empty elementTypes_ leaves only the base candidate.
  return view && control->GetView() == view && elementTypes_.count(control->GetControlType());
}
std::wstring TFilterTFTElemType::GetDescription() {
  // The description gives the number of accepted types, not the types. The cast is needed because
  // %d expects an int, while size() returns a wider unsigned type on 64-bit builds.
  return Platform::FormatW(L"Filtering TFT elements for those of having element type-count %d",
                           static_cast<int>(elementTypes_.size()));
}

}  // namespace Mpd_ns
