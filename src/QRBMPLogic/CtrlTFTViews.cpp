/*
 * Lists the TFT views of one device scheme and lets the user add, paste, remove, sort and rescale
 * them or make one the default of a mixer's faders. InitContext comes first: it derives the view
 * list, container type, device and view limit from the context, and the other methods work on
 * these fields. IsActionEnabled decides which actions may run and also refreshes the captions of
 * the pool actions. Adding runs from OnAddView through action 1 with a "ViewType" parameter, which
 * DoAddElement turns into the new view's property. Changes to existing views or mixers are grouped
 * into one undo step.
 */
#include "QRBMPLogic/CtrlTFTViews.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectFilterHelpers.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/CallTrace.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kTFTViewsCategory = L"EditController";
constexpr std::uint32_t kTFTViewsAddFader = 100;
constexpr std::uint32_t kTFTViewsAddView = 103;
// The 15 pool actions map to mixers by position: action ID minus 106 is the zero-based mixer
// index, so 106 stands for the first mixer and 120 for the fifteenth.
constexpr std::uint32_t kTFTViewsPoolFirst = 106;
constexpr std::uint32_t kTFTViewsPoolLast = 120;
constexpr std::uint32_t kTFTViewsScaleUp = 122;
constexpr std::uint32_t kTFTViewsScaleDown = 123;

TQRBEditControllerBase* CreateTFTViews(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerTFTViews(container, init);
}

Mpd_ns::ITFTView* TFTViewsViewOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::ITFTView*>(element) : nullptr;
}

Mpd_ns::IMPObject* TFTViewsModelOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
}

// The format pair of a scale action: (old, new) height in fifths.
void TFTViewsScalePair(std::uint32_t actionID, std::int32_t& from, std::int32_t& to) {
  // Action 122 gives 4 and then 5, action 123 gives 5 and then 4. Any other ID would be treated
  // like 123, so callers make sure they hold one of the two scale actions first.
  from = actionID == kTFTViewsScaleUp ? 4 : 5;
  to = actionID == kTFTViewsScaleUp ? 5 : 4;
}

// The index is zero-based. A missing device, a device without a mixer vector and an index past the
// end all give null, so callers need only one check.
Mpd_ns::IVirtualMixer* TFTViewsMixerAt(Mpd_ns::IBaseDevice* device, std::uint32_t index) {
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  auto* vector = mixers ? static_cast<Bo_ns::IBOBaseVector*>(mixers) : nullptr;
  if (!vector || index >= vector->Size()) return nullptr;
  return dynamic_cast<Mpd_ns::IVirtualMixer*>(vector->GetByIndex(index));
}

std::uint32_t TFTViewsMixerCount(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  return mixers ? static_cast<Bo_ns::IBOBaseVector*>(mixers)->Size() : 0;
}

}  // namespace

bool RegisterTFTViewsController() { return RegisterControllerClass(kCtrlTypeTFTViews, &CreateTFTViews); }

namespace {
// Initialising this constant enters the class in the factory table before any controller is asked
// for. The constructor mentions it only to mark it as used.
const bool tftViewsRegistered = RegisterTFTViewsController();
}  // namespace

TEditControllerTFTViews::TEditControllerTFTViews(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)tftViewsRegistered;
  // Registers the action IDs this controller answers for; the pool range is added by the loop
  // below. An ID without a case in IsActionEnabled, such as 50, is decided by the base class.
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 52, 53, 54, 56, 57, 100, 103, 122, 123};
  for (std::uint32_t id = kTFTViewsPoolFirst; id <= kTFTViewsPoolLast; ++id) SupportedActionsRef() |= TECActionIDs{id};
}

TEditControllerTFTViews::~TEditControllerTFTViews() = default;

// Without a container type in the context, or with one whose ID is 0, the list stands for views of
// no type. IsElementVisible, OnAddView and DoAddElement rely on this one answer, so a new view
// gets the type that the list shows.
std::uint8_t TEditControllerTFTViews::GetViewType() const {
  if (!containerType_ || containerViewType_ == 0) return Mpd_ns::TFT_VIEWTYPE_NONE;
  return containerViewType_;
}

std::uint32_t TEditControllerTFTViews::ViewCount() const { return views_ ? views_->Size() : 0; }

// Asks each selected view whether its controls can be rescaled, with the width ratio fixed at 5 to
// 5. The loop goes on after a refusal so that every view is asked with the same two flags. The
// result is true only if something is selected, every selected object is a view and none refuses.
bool TEditControllerTFTViews::ScaleTest(std::uint32_t actionID, bool& fits, bool& sizesOk) {
  const std::uint32_t selected = GetSelectedCount();
  fits = selected > 0;
  sizesOk = selected > 0;
  if (selected == 0) return false;
  std::int32_t from = 5;
  std::int32_t to = 5;
  TFTViewsScalePair(actionID, from, to);
  bool all = true;
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    Mpd_ns::ITFTView* view = TFTViewsViewOf(it->TryGetEditObject());
    if (!view || !view->CanRescaleControls(5, 5, from, to, fits, sizesOk)) all = false;
  }
  return all;
}

// The switch makes the decision and the OnActionEnabled handler, if set, has the last word. IDs
// without a case return straight from the base class and do not pass through the handler call
// here.
bool TEditControllerTFTViews::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1:
    case 52:
    case 54: enabled = true; break;
    case 3:
    case 5:
    case 53: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = views_ && CanPasteWithin(ViewCount(), limit_); break;
    // One assistant view in the selection, or one object that is not a view, disables removal for
    // the whole selection.
    case 7: {
      enabled = GetSelectedCount() > 0;
      Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
      for (auto it = selection.BeginConst(); enabled && it != selection.EndConst(); ++it) {
        Mpd_ns::ITFTView* view = TFTViewsViewOf(it->TryGetEditObject());
        if (!view || view->IsAssistantView()) enabled = false;
      }
      break;
    }
    case 56:
    case 57: enabled = views_ && views_->Size() > 0; break;
    case kTFTViewsAddFader:
    case kTFTViewsAddView: enabled = views_ && ViewCount() < limit_; break;
    case kTFTViewsScaleUp:
    case kTFTViewsScaleDown: {
      bool fits = false;
      bool sizesOk = false;
      // The action is offered for exactly one view, although ChangeViewScale itself can work
      // through a larger selection.
      enabled = GetSelectedCount() == 1 && ScaleTest(actionID, fits, sizesOk);
      break;
    }
    default:
      if (actionID >= kTFTViewsPoolFirst && actionID <= kTFTViewsPoolLast) {
        // Asking for the state also updates the action's caption and visibility, so a renamed or
        // removed mixer shows up the next time the state is queried.
        CaptionPoolAction(actionID);
        Mpd_ns::IMPObject* model = GetSelectedCount() == 1 ? TFTViewsModelOf(GetFirstSelected()) : nullptr;
        // Only a single selected view with fader intention qualifies, and the mixer must exist.
        // Action 108, for example, has index 2 and needs at least three mixers.
        enabled = model && model->AsPM()->GetPropertyUInt8(L"ViewTypeIntention") == Mpd_ns::TCIT_FADER &&
                  TFTViewsMixerCount(device_) > actionID - kTFTViewsPoolFirst;
        break;
      }
      return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// Resolves the object to the view it belongs to: a view stands for itself, a control leads to its
// view, and a key leads through its carrier to a control and then to the view. The caller's
// pointer is overwritten in any case, with null when no view is found.
bool TEditControllerTFTViews::ContainsObject(Bo_ns::IQRBEditObject*& object) {
  Mpd_ns::ITFTView* view = TFTViewsViewOf(object);
  if (!view && object) {
    Mpd_ns::ITFTControl* control = dynamic_cast<Mpd_ns::ITFTControl*>(object);
    if (!control)
      if (auto* key = dynamic_cast<Mpd_ns::IKey*>(object))
        control = key->GetCarrier() ? dynamic_cast<Mpd_ns::ITFTControl*>(key->GetCarrier()) : nullptr;
    view = control ? control->GetView() : nullptr;
  }
  Mpd_ns::IMPObject* model = view ? view->AsMPO() : nullptr;
  object = model ? model->AsEO() : nullptr;
  return object != nullptr;
}

std::wstring TEditControllerTFTViews::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Mpd_ns::ITFTView* view = TFTViewsViewOf(element);
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      // Positions are shown from 1, so index 0 reads "1". The start value of -1 makes the text "0"
      // if GetElementInfo supplies no index.
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      return std::to_wstring(index + 1);
    }
    case 1: {
      std::wstring name = element->GetName();
      // The name of an assistant's view is prefixed with the name of the object that owns the
      // assistant, as in "Owner: View". Views without an assistant show their plain name.
      Mpd_ns::IKeyCarrierAssistant* assistant = view ? view->GetAssistant(nullptr, nullptr) : nullptr;
      if (!assistant) return name;
      auto* block = dynamic_cast<Bo_ns::IBlockObject*>(assistant);
      Bo_ns::IBlockObject* owner = block ? block->GetParent() : nullptr;
      auto* ownerEdit = owner ? dynamic_cast<Bo_ns::IQRBEditObject*>(owner) : nullptr;
      return (ownerEdit ? ownerEdit->GetName() : std::wstring(L"(?" L"?)")) + L": " + name;
    }
    case 2: {
      Mpd_ns::IMPObject* model = TFTViewsModelOf(element);
      // Group 0 means no group and leaves the column empty.
      const std::uint8_t group = model ? model->AsPM()->GetPropertyUInt8(L"GroupID") : 0;
      return group != 0 ? std::to_wstring(group) : std::wstring();
    }
    default: return std::wstring();
  }
}

// The view vector can hold views of several types, so this filter reduces it to the type of the
// list. Assistant views appear only in developer mode.
bool TEditControllerTFTViews::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::ITFTView* view = TFTViewsViewOf(element);
  if (!view || view->GetViewType() != GetViewType()) return false;
  return !view->IsAssistantView() || Mpd_ns::object_filters::DeveloperMode();
}

// The target is ignored; the decision rests on the clipboard and the container type. A single
// unsuitable object rejects the whole paste. The limit on the number of views is checked
// separately, in IsActionEnabled.
bool TEditControllerTFTViews::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0 || clipboard->GetClassID() != Mpd_ns::CLSID_TTFTView) return false;
  const std::uint8_t pasteType = containerType_ ? containerViewType_ : Mpd_ns::TFT_VIEWTYPE_NONE;
  // A list without a container type accepts views as if its intention were central.
  const std::uint8_t pasteIntention =
      containerType_ ? containerType_->AsMPObject()->AsPM()->GetPropertyUInt8(L"Intention") : Mpd_ns::TCIT_CENTRAL;
  Bo_ns::TObjectsList objects(this, L"Chk_Clpbd_CpyPst_TFTView");
  clipboard->GetObjects(objects);
  for (auto it = objects.BeginConst(); it != objects.EndConst(); ++it) {
    Mpd_ns::ITFTView* view = TFTViewsViewOf(it->TryGetEditObject());
    if (!view) return false;
    // This is true only when both the copied view and the list have no type. In every other case
    // the intention decides, so a view of a different numbered type can be pasted if its intention
    // matches the list's.
    const bool sameType = view->GetViewType() == pasteType && pasteType == Mpd_ns::TFT_VIEWTYPE_NONE;
    if (!sameType && view->GetViewTypeIntention() != pasteIntention) return false;
  }
  return true;
}

void TEditControllerTFTViews::DoCreateActions() {
  auto add = [this](TQRBECAction* sender) { OnAddView(sender); };
  AddAction(kTFTViewsAddFader, L"ECA_ADDFADER", L"Add Fader View", add, L"", kTFTViewsCategory);
  AddAction(kTFTViewsAddView, L"ECA_ADDMASTERFULL", L"Add View", add, L"", kTFTViewsCategory);
  // Names count from 1: action 106 becomes ECA_SET_TO_POOL1 and action 120 becomes
  // ECA_SET_TO_POOL15. The caption is a placeholder until CaptionPoolAction puts in the mixer's
  // name.
  for (std::uint32_t id = kTFTViewsPoolFirst; id <= kTFTViewsPoolLast; ++id)
    AddAction(id, Platform::FormatW(L"ECA_SET_TO_POOL%u", id - 105), L"(POOLNAME)",
              [this](TQRBECAction* sender) { OnAssignDefaultView(sender); }, L"", kTFTViewsCategory);
  auto scale = [this](TQRBECAction* sender) { OnChangeViewScale(sender); };
  AddAction(kTFTViewsScaleUp, L"ECA_TFTSCALEUP", L"4:3 Format", scale, L"", kTFTViewsCategory);
  AddAction(kTFTViewsScaleDown, L"ECA_TFTSCALEDOWN", L"16:10 Format", scale, L"", kTFTViewsCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kTFTViewsCategory);
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kTFTViewsCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C",
            kTFTViewsCategory);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kTFTViewsCategory);
  AddAction(56, L"ECA_SortASC", L"Sort by Name (Asc)", [this](TQRBECAction*) { SortAscending(); }, L"",
            kTFTViewsCategory);
  AddAction(57, L"ECA_SortDESC", L"Sort by Name (Desc)", [this](TQRBECAction*) { SortDescending(); }, L"",
            kTFTViewsCategory);
}

bool TEditControllerTFTViews::IsPoolActionVisible(std::uint32_t actionID) {
  return actionID >= kTFTViewsPoolFirst && actionID <= kTFTViewsPoolLast &&
         TFTViewsMixerAt(device_, actionID - kTFTViewsPoolFirst) != nullptr;
}

void TEditControllerTFTViews::CaptionPoolAction(std::uint32_t actionID) {
  TQRBECAction* record = GetActionList()->Find(actionID);
  Mpd_ns::IVirtualMixer* mixer = TFTViewsMixerAt(device_, actionID - kTFTViewsPoolFirst);
  // Visibility is set before the early return, so an action whose mixer does not exist is hidden
  // rather than left with an old caption.
  if (record) record->SetVisible(mixer != nullptr);
  if (!record || !mixer) return;
  std::wstring name = mixer->GetMixerName();
  // Mixer numbers start at 0, so an unnamed mixer with number 0 is shown as "Mixer 1".
  if (name.empty()) name = Platform::FormatW(L"Mixer %d", static_cast<int>(mixer->GetMixerNumber()) + 1);
  if (record->Caption != name) record->SetCaption(name);
}

void TEditControllerTFTViews::OnAddView(TQRBECAction* sender) {
  Qrbinfo_ns::TQRBFI trace(L"TEditControllerTFTViews::OnAdd");
  const std::uint32_t tag = sender ? sender->Tag : kTFTViewsAddView;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(1, this, false, false);
  if (!parameters) return;
  // Resets the parameters on every way out of the function, including an exception from
  // ExecuteAction.
  struct ResetScope {
    TQRBEditCtrlDragObject* parameters;
    ~ResetScope() { parameters->Reset(); }
  } reset{parameters};
  // A fader view takes the controller's view type: a view of no type would not be listed here
  // and could never be a default fader view.
  parameters->SetParam(L"ViewType", static_cast<std::int32_t>(GetViewType()));
  (void)tag;
  ExecuteAction(1, parameters);
}

// Only level 0 can be sorted, since the views form a flat list. Without a view list there is no
// container.
Bo_ns::IBBaseContainer* TEditControllerTFTViews::GetSortableContainer(std::int32_t level) {
  if (level != 0 || !views_) return nullptr;
  Bo_ns::IBlockObject* block = views_->GetBlockObject();
  return block ? block->GetBaseContainer() : nullptr;
}

void TEditControllerTFTViews::InitOptions() { OptionsRef().Include(eco_SelectPasted); }

// Accepts two kinds of context: a container type, whose scheme supplies the views, or a view
// vector itself. With any other context, or none, the fields are cleared. The result tells whether
// anything differs from the previous context.
bool TEditControllerTFTViews::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* type = context ? dynamic_cast<Mpd_ns::ITFTContainerType*>(context) : nullptr;
  std::uint8_t number = 0;
  Bo_ns::IBOBaseVector* views = nullptr;
  if (type) {
    number = static_cast<std::uint8_t>(context->GetID());
    Mpd_ns::ITFTScheme* scheme = type->GetScheme();
    views = scheme ? scheme->GetViews() : nullptr;
  } else if (context) {
    views = dynamic_cast<Bo_ns::IBOBaseVector*>(context);
  }
  // The device is found by walking up from the vector: the parent of its block is the scheme, and
  // the scheme's parent is the device. If a link is missing the device is null, and the limit
  // becomes 0.
  Bo_ns::IBlockObject* viewsBlock = views ? views->GetBlockObject() : nullptr;
  Bo_ns::IBlockObject* scheme = viewsBlock ? viewsBlock->GetParent() : nullptr;
  Bo_ns::IBlockObject* owner = scheme ? scheme->GetParent() : nullptr;
  auto* device = owner ? dynamic_cast<Mpd_ns::IBaseDevice*>(owner) : nullptr;
  Mpd_ns::IMPObject* deviceModel = device ? device->AsMPO() : nullptr;
  const std::int32_t limit = deviceModel ? deviceModel->GetConst(L"RESOURCE.MAX_TFT_VIEWS") : 0;
  // A missing or negative constant becomes 0, which keeps the add actions disabled because no
  // count is below 0. Without this check a negative value would turn into a huge unsigned limit.
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  // The comparison has to come before the assignments below, or it would never find a difference.
  const bool changed = type != containerType_ || number != containerViewType_ || views != views_ ||
                       device != device_ || maximum != limit_;
  containerType_ = type;
  containerViewType_ = number;
  views_ = views;
  device_ = device;
  limit_ = maximum;
  return changed;
}

// The base class creates the view and this method then gives it its view type. The output pointer
// is assigned only at the end, so it stays untouched on failure.
bool TEditControllerTFTViews::DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                                           Bo_ns::IQRBEditObject*) {
  Qrbinfo_ns::TQRBFI trace(L"TEditControllerTFTViews::DoAddElement");
  if (parameters && !parameters->HasParam(L"ViewType"))
    parameters->SetParam(L"ViewType", static_cast<std::int32_t>(GetViewType()));
  Bo_ns::IQRBEditObject* made = nullptr;
  if (!TEditControllerMPBOBase::DoAddElement(made, parameters, nullptr)) return false;
  auto* view = made ? dynamic_cast<Mpd_ns::TTFTView*>(made) : nullptr;
  if (!view) return false;
  if (parameters && parameters->HasParam(L"ViewType")) {
    const std::int32_t wanted = parameters->GetParamInt(L"ViewType");
    Mpd_ns::ITFTScheme* scheme = view->GetScheme();
    Bo_ns::IBOBaseVector* types = scheme ? scheme->GetContainerTypes() : nullptr;
    // 0 means that no type was found, and the property then keeps the value it had after creation.
    // If 3 is requested and the scheme has a container type with ID 3, the property is set to 3.
    std::uint32_t found = 0;
    if (wanted >= 0 && wanted < 255 && types && types->GetByID(static_cast<std::uint32_t>(wanted)))
      found = static_cast<std::uint32_t>(wanted);
    else if (wanted == Mpd_ns::TFT_VIEWTYPE_NONE) {
      Mpd_ns::IMPProject* project = view->GetProject();
      // FindProviderByTypeName takes the number by address, which is why it is copied into a local
      // variable.
      const std::uint32_t none = Mpd_ns::TFT_VIEWTYPE_NONE;
      Bo_ns::IItemIDProvider* item =
          project ? project->AsIR()->FindProviderByTypeName(L"MP5_TFT_VIEWTYPE", &none) : nullptr;
      if (item) found = item->GetID();
    }
    if (found != 0) view->SetPropertyUInt32(L"viewtype", found);
  }
  element = made;
  return true;
}

// With a container type as context, the elements are the views of its scheme and not the context
// object itself, so the base class answer is used only for the other contexts.
Bo_ns::IBOBaseVector* TEditControllerTFTViews::GetContextVector() {
  if (containerType_) return views_;
  return TEditControllerMPBOBase::GetContextVector();
}

void TEditControllerTFTViews::OnAssignDefaultView(TQRBECAction* sender) {
  if (sender) AssignDefaultView(sender->Tag);
}

// Makes the selected view the default for one mixer: first the mixer's default fader view type,
// then the default view of each of its fader channels. IsActionEnabled is called again here, which
// ensures exactly one selected fader view and an existing mixer.
bool TEditControllerTFTViews::AssignDefaultView(std::uint32_t actionID) {
  if (actionID < kTFTViewsPoolFirst || actionID > kTFTViewsPoolLast || !IsActionEnabled(actionID)) return false;
  Mpd_ns::ITFTView* view = TFTViewsViewOf(GetFirstSelected());
  Mpd_ns::IMPObject* model = view ? view->AsMPO() : nullptr;
  Mpd_ns::IVirtualMixer* mixer = TFTViewsMixerAt(device_, actionID - kTFTViewsPoolFirst);
  if (!model || !mixer) return false;
  // The controller's own undo manager takes precedence over the context's. With neither, the
  // changes are still made, only without an undo step.
  Bo_ns::IUndoManager* undo = GetUndoManager() ? GetUndoManager() : GetContextUndoManager();
  if (undo) undo->BeginEdit();
  const std::uint32_t viewType = view->GetViewType();
  Bo_ns::IItemIDProvider* current =
      mixer->AsMPO() ? mixer->AsMPO()->GetReferencedProvider(L"DefaultFaderViewType") : nullptr;
  // The mixer's type is written only if it differs, which avoids a needless change in the undo
  // step.
  if (!current || current->GetID() != viewType) {
    if (Bo_ns::IItemIDProvider* typeItem = model->GetReferencedProvider(L"viewtype"))
      mixer->AsPM()->SetPropertyObject(L"DefaultFaderViewType", typeItem->AsClass());
  }
  Bo_ns::IItemIDProvider* viewItem = view->GetItemIDProvider();
  if (Mpd_ns::IMPRedirector* channels = mixer->GetFaderChannels(); channels && viewItem) {
    for (std::int32_t i = 0; i < channels->GetCount(); ++i) {
      Mpd_ns::IMPObject* channel = TFTViewsModelOf(channels->GetItem(i));
      if (channel) channel->AsPM()->SetPropertyObject(L"DefaultView", viewItem->AsClass());
    }
  }
  if (undo) undo->EndEdit(L"Assign Default View to Pool Fader");
  UpdateObjectsList();
  return true;
}

void TEditControllerTFTViews::OnChangeViewScale(TQRBECAction* sender) {
  if (sender) ChangeViewScale(sender->Tag);
}

// Rescales all selected views or none: ScaleTest runs before the undo step is opened, so a single
// refusal leaves every view as it was and no empty step behind.
bool TEditControllerTFTViews::ChangeViewScale(std::uint32_t actionID) {
  if (actionID != kTFTViewsScaleUp && actionID != kTFTViewsScaleDown) return false;
  if (GetEditMode() != cmEdit) return false;
  bool fits = false;
  bool sizesOk = false;
  if (!ScaleTest(actionID, fits, sizesOk)) return false;
  std::int32_t from = 5;
  std::int32_t to = 5;
  TFTViewsScalePair(actionID, from, to);
  Bo_ns::IUndoManager* undo = GetUndoManager() ? GetUndoManager() : GetContextUndoManager();
  if (undo) undo->BeginEdit();
  bool changed = false;
  // In the loop the call stands to the left of the "or" on purpose. With the operands swapped,
  // short-circuiting would skip every view after the first one that changed.
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it)
    if (Mpd_ns::ITFTView* view = TFTViewsViewOf(it->TryGetEditObject()))
      changed = view->RescaleControls(5, 5, from, to, fits, sizesOk) || changed;
  // Every path from BeginEdit has to reach this call, so a return added in between would leave the
  // undo step open.
  if (undo) undo->EndEdit(L"Change View scale");
  if (changed) UpdateObjectsList();
  return changed;
}

}  // namespace Qrbobjedit
