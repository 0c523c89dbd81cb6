/*
 * Presents the buses of one virtual mixer and lets the user add, paste, delete, move and sort them
 * within limits read from the mixer's model. InitContext stores the mixer and its limits, then
 * Recount fills the counters that IsActionEnabled compares with them; the counters are as fresh as
 * the last Recount, which FillChildList repeats before it fills the list. DoAddElement checks the
 * same limits again and has the mixer create the bus, and DeleteElementFromContext has the mixer
 * remove it. Moving and sorting go through TMixingBusContainer, which forwards to the mixer's view
 * of the buses.
 */
#include "QRBMPLogic/CtrlMixing.h"

#include <memory>
#include <set>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kMixingActionGroup = L"";
// The bus types as GetBusType and SetBusType use them. Their order differs from that of the add
// actions: 101 adds a PFL bus, yet 101 - 100 = 1 is the AUX type, so the two are mapped case by
// case and not by subtraction.
constexpr std::int32_t kBusPGM = 0, kBusAUX = 1, kBusPFL = 2, kBusCleanFeed = 3;

TQRBEditControllerBase* CreateMixingController(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerMixing(container, init);
}

Mpd_ns::ISumBus* MixingBusOf(Bo_ns::IQRBEditObject* element) {
  // A cast across to the bus interface: null and elements that are not buses both give null, which
  // callers use as their filter.
  return element ? dynamic_cast<Mpd_ns::ISumBus*>(element) : nullptr;
}

std::wstring MixingPropertyText(Mpd_ns::IMPObject* object, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  return properties ? properties->GetPropertyValueText(name, 0, L"") : std::wstring();
}

}  // namespace

// The mixer's view of the device's sum buses as the container that the base moves and sorts;
// its state is saved for undo as the audio system's bus list.
class TMixingBusContainer final : public Bo_ns::IBBaseContainer {
 public:
  // Both pointers are borrowed. GetSortableContainer sets them afresh before it hands the
  // container out.
  void Set(Mpd_ns::IMPRedirector* view, Bo_ns::IBlockObject* saved) {
    view_ = view;
    saved_ = saved;
  }
  const wchar_t* GetElemName() override { return L"PgmBus"; }
  void ReserveID(Bo_ns::IBlockObject*, std::uint32_t) override {}
  Bo_ns::IBlockObject* GetBlockObject() override { return saved_; }
  bool Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) override {
    return view_ && view_->Move(from, to, count);
  }
  void Sort(int kind) override {
    if (view_) view_->Sort(kind);
  }
  std::uint32_t Size() override {
    // The test before the cast keeps a count below zero from turning into a huge unsigned size.
    return view_ && view_->GetCount() > 0 ? static_cast<std::uint32_t>(view_->GetCount()) : 0;
  }

 private:
  Mpd_ns::IMPRedirector* view_ = nullptr;
  Bo_ns::IBlockObject* saved_ = nullptr;
};

bool RegisterMixingController() { return RegisterControllerClass(kCtrlTypeMixing, &CreateMixingController); }

namespace {
// Registers the class during static initialisation, before a controller of this type can be
// requested from the factory by later code.
const bool mixingRegistered = RegisterMixingController();
}  // namespace

TEditControllerMixing::TEditControllerMixing(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init), busContainer_(std::make_unique<TMixingBusContainer>()) {
  (void)mixingRegistered;
  // Added to what the base supports. Each ID here has its own case in IsActionEnabled; one added
  // here alone would be left to the base class to decide.
  SupportedActionsRef() |= TECActionIDs{100, 102, 101, 103, 7, 3, 5, 54, 53, 4, 50, 52};
}

// Defined here and not in the header, because unique_ptr needs the complete TMixingBusContainer to
// delete it and the header merely declares that class.
TEditControllerMixing::~TEditControllerMixing() = default;

void TEditControllerMixing::Recount() {
  // Reset first, so that a missing mixer, device or audio system leaves zero counts and no clean
  // feed instead of figures from the previous context.
  busCount_ = busObjectCount_ = pflCount_ = 0;
  cleanFeedPossible_ = false;
  Mpd_ns::IMPObject* model = mixer_ ? mixer_->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  if (!audio) return;
  const std::uint8_t number = mixer_->GetMixerNumber();
  Bo_ns::IBOBaseVector* buses = audio->GetPgmBuses();
  Bo_ns::IBOBaseVector* feeds = audio->GetCleanFeeds();
  // PFL buses sharing a "BusNumber" are one bus.
  std::set<std::uint8_t> pflNumbers;
  for (std::uint32_t i = 0; buses && i < buses->Size(); ++i) {
    auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(buses->GetByIndex(i));
    if (!bus || bus->GetBusType() != kBusPFL) continue;
    // The PFL count covers this mixer's buses alone, unlike the two totals below, which cover the
    // device's whole audio system.
    if (bus->AsVirtualMixerChild()->GetMixerNumber() == number)
      pflNumbers.insert(bus->AsMPO()->AsPM()->GetPropertyUInt8(L"BusNumber"));
  }
  // PFL objects of this mixer numbered 1, 1 and 2 give a count of 2.
  pflCount_ = static_cast<std::int32_t>(pflNumbers.size());
  busCount_ = static_cast<std::int32_t>((feeds ? feeds->Size() : 0) + audio->CountPgmBuses(kBusAUX, nullptr) +
                                        audio->CountPgmBuses(kBusPGM, nullptr) +
                                        audio->CountPgmBuses(kBusPFL, nullptr));
  // Counts objects, so PFL objects that share a number add one apiece here. This total is held
  // against maxBusObjects_, while busCount_ is held against maxBuses_.
  busObjectCount_ = static_cast<std::int32_t>((buses ? buses->Size() : 0) + (feeds ? feeds->Size() : 0));
  std::uint32_t code = 0;
  // The call needs code as an argument, but its value is not used; a result other than 0 means
  // that a clean feed can be added.
  cleanFeedPossible_ = mixer_->GetAllowedCleanFeedCount(code, 1, false, nullptr) != 0;
}

bool TEditControllerMixing::CanDrag(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IMPObject* model = mixer_ ? mixer_->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
  if (!device || device->GetDeviceKind() != 7) return false;
  // For action 54 with parameters the objects being dragged are judged; otherwise this
  // controller's own selection is.
  const Bo_ns::TObjectsList& objects =
      actionID == 54 && parameters ? parameters->SrcObjects() : GetCurrentSelectionList();
  std::uint32_t count = 0;
  for (auto it = objects.BeginConst(); it != objects.EndConst(); ++it) {
    Mpd_ns::ISumBus* bus = MixingBusOf(it->TryGetEditObject());
    // One clean feed refuses the whole drag: two PGM buses dragged together with a clean feed give
    // false. An empty list is refused as well, by the count below.
    if (bus && bus->GetBusType() == kBusCleanFeed) return false;
    ++count;
  }
  return count > 0;
}

bool TEditControllerMixing::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = GetClipboardState() != 0; break;
    case 50:
    case 52: enabled = true; break;
    case 53:
    case 54: enabled = CanDrag(actionID, parameters); break;
    case kActionAddPGMBus:
    // Both totals must be below their limits, which leaves room for one more: with maxBuses_ at
    // 16, a busCount_ of 15 enables the action and 16 disables it.
    case kActionAddAUXBus: enabled = mixer_ && busCount_ < maxBuses_ && busObjectCount_ < maxBusObjects_; break;
    case kActionAddPFLBus:
      // A PFL bus has to satisfy the two device-wide limits and, in addition, the one for this
      // mixer's distinct PFL numbers.
      enabled = mixer_ && busCount_ < maxBuses_ && busObjectCount_ < maxBusObjects_ && pflCount_ < maxPFLBuses_;
      break;
    case kActionAddCleanFeed: enabled = mixer_ && cleanFeedPossible_; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The handler gets the verdict of the cases above and may overrule it. IDs that fall to the
  // default case have already returned and do not pass here.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerMixing::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Mpd_ns::ISumBus* bus = MixingBusOf(element);
  if (!bus) return std::wstring();
  Mpd_ns::IMPObject* object = bus->AsMPO();
  switch (column) {
    case 0: {
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      // Positions are shown from 1, so index 0 reads "1". If GetElementInfo leaves index
      // untouched, the text is "0".
      return std::to_wstring(index + 1);
    }
    case 1: return MixingPropertyText(object, L"BusType");
    case 2: return object->GetDescriptionText();
    // Column 3 leaves the switch; its content depends on the picked property, handled below.
    case 3: break;
    default: return std::wstring();
  }
  Bo_ns::IQRBPropertyManager* properties = object->AsPM();
  // Signed, so that -1 can be a case label; it shows the bus format, as 0 and 1 do.
  const auto picked = static_cast<std::int32_t>(GetPickedProperty());
  switch (picked) {
    case -1:
    case 0:
    case 1: return MixingPropertyText(object, L"BusFormat");
    case 2: return MixingPropertyText(object, L"SignalType");
    case 3:
    case 4:
    case 11:
    case 12: {
      // The picks for the four talk properties are not consecutive: 3, 4, 11 and 12 stand for
      // Talk1 to Talk4. A new case label above needs its own branch here, or it would show Talk4.
      const wchar_t* name = picked == 3 ? L"Talk1" : picked == 4 ? L"Talk2" : picked == 11 ? L"Talk3" : L"Talk4";
      auto* id = dynamic_cast<Mpd_ns::ILogicID*>(properties->GetPropertyObject(name));
      return id ? id->GetDisplayName(false, false) : std::wstring();
    }
    case 5: {
      auto* pot = dynamic_cast<Mpd_ns::IPotID*>(properties->GetPropertyObject(L"Master_Pot"));
      return pot ? pot->GetDisplayName(0, false) : std::wstring();
    }
    case 6: {
      // The source is reached as a referenced object and not as a property; without one, or if it
      // has no edit interface, the cell stays blank.
      Bo_ns::IBlockObject* source = object->GetReferencedObject(L"CFSource");
      auto* named = source ? dynamic_cast<Bo_ns::IQRBEditObject*>(source) : nullptr;
      return named ? named->GetName() : std::wstring();
    }
    case 7: return bus->GetSourceLabel();
    case 8: return MixingPropertyText(object, L"SelectorList");
    case 9: return properties->GetPropertyBool(L"CFOutGainOff") ? L"On" : L"";
    case 10:
      if (!properties->GetPropertyBool(L"LimiterOn")) return std::wstring();
      // A threshold of -6 and a release of 20 read "Thr: -6 dB int, Rel:20 dB/s". With the limiter
      // off the cell is blank, whatever values are stored.
      return Platform::FormatW(L"Thr: %d dB int, Rel:%d dB/s", static_cast<int>(properties->GetPropertyInt8(L"Threshold")),
                               static_cast<int>(properties->GetPropertyInt8(L"Release")));
    case 13: return MixingPropertyText(object, L"NoFollowOnOff");
    default: return std::wstring();
  }
}

// The target plays no part in the answer, which rests on the clipboard's single class ID. The bus
// limits are not looked at here; DoAddElement applies them when the paste is carried out.
bool TEditControllerMixing::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  const Bo_ns::TQRBClassID id = clipboard->GetClassID();
  return id == Mpd_ns::CLSID_TSumBus || id == Mpd_ns::CLSID_TCleanFeedBus;
}

// The handler numbers do not follow the action IDs: Copy is action 3 but runs OnActionExecute4,
// and Paste is action 4 but runs OnActionExecute6. The four add actions share OnAdd and pass their
// sender along. The lambdas capture this, so the actions must not run after the controller is
// gone.
void TEditControllerMixing::DoCreateActions() {
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kMixingActionGroup);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C",
            kMixingActionGroup);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kMixingActionGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kMixingActionGroup);
  AddAction(kActionAddPGMBus, L"ECA_MIX_ADD_PGM", L"+ PGM", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kMixingActionGroup);
  AddAction(kActionAddPFLBus, L"ECA_MIX_ADD_PFL", L"+ PFL", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kMixingActionGroup);
  AddAction(kActionAddAUXBus, L"ECA_MIX_ADD_AUX", L"+ AUX", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kMixingActionGroup);
  AddAction(kActionAddCleanFeed, L"ECA_MIX_ADD_CF", L"+ CF", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kMixingActionGroup);
}

Bo_ns::IBBaseContainer* TEditControllerMixing::GetSortableContainer(std::int32_t level) {
  if (level != 0 || !mixer_) return nullptr;
  Mpd_ns::IMPRedirector* view = mixer_->GetSumBuses();
  Mpd_ns::IMPObject* model = mixer_->AsMPO();
  Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* buses = audio ? audio->GetPgmBuses() : nullptr;
  // Both parts are required: the mixer's view to do the moving, and the device's bus list as the
  // object whose state is saved.
  if (!view || !buses) return nullptr;
  busContainer_->Set(view, buses->GetBlockObject());
  // The controller keeps ownership and reuses the same object, so a pointer kept from an earlier
  // call sees the new settings.
  return busContainer_.get();
}

bool TEditControllerMixing::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                                       bool& refresh) {
  // Relies on the four add IDs being consecutive, 100 to 103. The bus type is not passed on as
  // such; DoAddElement reads it from the action ID in parameters.
  if (actionID >= kActionAddPGMBus && actionID <= kActionAddCleanFeed) {
    handled = true;
    return AddElement(GetElementTypeName(), parameters, nullptr);
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

bool TEditControllerMixing::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* mixer = context ? dynamic_cast<Mpd_ns::IVirtualMixer*>(context) : nullptr;
  Mpd_ns::IMPObject* model = mixer ? mixer->AsMPO() : nullptr;
  // Without a model each limit is 0, and since the add checks ask for a count below the limit, 0
  // permits no bus.
  const auto limit = [model](const wchar_t* name) { return model ? model->GetConst(name) : 0; };
  const std::int32_t limits[5] = {limit(L"RESOURCE.MAX_BUSES"), limit(L"RESOURCE.MAX_CLEANFEEDS"),
                                  limit(L"RESOURCE.MAX_PFL_BUSES"), limit(L"CLEANFEED_PROVIDERID_COUNT"),
                                  limit(L"RESOURCE.MAX_BUS_OBJECTS")};
  // Compared before the members are overwritten. The same mixer with the same five limits reports
  // no change, even if its buses have changed meanwhile.
  const bool changed = mixer != mixer_ || limits[0] != maxBuses_ || limits[1] != maxCleanFeeds_ ||
                       limits[2] != maxPFLBuses_ || limits[3] != cleanFeedProviderIDs_ ||
                       limits[4] != maxBusObjects_;
  mixer_ = mixer;
  maxBuses_ = limits[0];
  maxCleanFeeds_ = limits[1];
  maxPFLBuses_ = limits[2];
  cleanFeedProviderIDs_ = limits[3];
  maxBusObjects_ = limits[4];
  // Must follow the assignment of mixer_, which Recount reads.
  Recount();
  return changed;
}

bool TEditControllerMixing::GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) {
  Bo_ns::IBlockObject* context = nullptr;
  // The base result goes into a local first, so out stays untouched unless a virtual mixer was
  // found.
  if (!TEditControllerMPBOBase::GetContextFromMaster(controller, context) || !context) return false;
  if (!dynamic_cast<Mpd_ns::IVirtualMixer*>(context)) return false;
  out = context;
  return true;
}

Bo_ns::IBlockObject* TEditControllerMixing::GetUndoObject(std::uint32_t actionID) {
  // Adds, pastes and deletes go through the mixer, which records the bus lists it changes.
  if (actionID == 1 || actionID == 4 || actionID == 7) return nullptr;
  return TEditControllerMPBOBase::GetUndoObject(actionID);
}

bool TEditControllerMixing::DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                                         Bo_ns::IQRBEditObject* source) {
  std::uint32_t actionID = parameters ? parameters->ActionID : 0;
  // A paste becomes the add action of the copied bus's type, so it meets the same limits and gets
  // the same undo text: pasting a PFL bus is refused once the PFL limit is reached. Beyond the
  // type, this method takes nothing from the source.
  if (actionID == 4)
    if (Mpd_ns::ISumBus* copied = MixingBusOf(source)) {
      switch (copied->GetBusType()) {
        case kBusPGM: actionID = kActionAddPGMBus; break;
        case kBusAUX: actionID = kActionAddAUXBus; break;
        case kBusPFL: actionID = kActionAddPFLBus; break;
        case kBusCleanFeed: actionID = kActionAddCleanFeed; break;
        default: break;
      }
    }
  if (!mixer_ || !IsActionEnabled(actionID, parameters)) return false;
  Mpd_ns::IMPObject* model = mixer_->AsMPO();
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (!undo) undo = FindUndoManagerOf(model ? model->AsBO() : nullptr);
  Mpd_ns::IMPObject* made = nullptr;
  if (actionID == kActionAddPGMBus || actionID == kActionAddPFLBus || actionID == kActionAddAUXBus) {
    // The insertion and the setting of the type share one edit, so a single undo takes back both.
    // EndEdit runs even when InsertBus returns null, which keeps the calls paired.
    if (undo) undo->BeginEdit();
    Mpd_ns::ISumBus* bus = mixer_->InsertBus();
    if (bus) bus->SetBusType(actionID == kActionAddPGMBus ? kBusPGM : actionID == kActionAddPFLBus ? kBusPFL : kBusAUX);
    if (undo)
      undo->EndEdit(actionID == kActionAddPGMBus   ? L"Add PGM bus"
                    : actionID == kActionAddPFLBus ? L"Add PFL bus"
                                                   : L"Add Aux bus");
    made = bus ? bus->AsMPO() : nullptr;
  } else if (actionID == kActionAddCleanFeed) {
    if (undo) undo->BeginEdit();
    Mpd_ns::ICleanFeedBus* feed = mixer_->InsertCleanFeed(1, nullptr);
    if (undo) undo->EndEdit(L"Add N-1 bus");
    made = feed ? feed->AsMPO() : nullptr;
  }
  // Set to null on this path when nothing was made, for instance for an action ID that is none of
  // the four add actions.
  element = made ? dynamic_cast<Bo_ns::IQRBEditObject*>(made) : nullptr;
  return element != nullptr;
}

bool TEditControllerMixing::DeleteElementFromContext(TListObjectInfo& entry) {
  Bo_ns::IQRBEditObject* element = entry.listObject ? entry.listObject->TryGetEditObject() : nullptr;
  Mpd_ns::ISumBus* bus = MixingBusOf(element);
  if (!bus || !mixer_) return false;
  // Type and ID are read while the bus is certainly there: the entry lets go of its object next,
  // and the bus pointer must not be used after that. The mixer then finds the bus by these two
  // values.
  const std::int32_t type = bus->GetBusType();
  const std::uint32_t id = bus->AsMPO()->AsBO()->GetID();
  entry.listObject->ReleaseObject();
  mixer_->DeleteBus(id, static_cast<std::uint32_t>(type));
  return true;
}

void TEditControllerMixing::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) {
  if (!list || (level != 0 && parent)) return;
  // Counted before the fill so that the add actions match the buses about to be listed. Without a
  // mixer the counters become zero and nothing is added to the list.
  Recount();
  if (mixer_) mixer_->FillBusList(list);
}

}  // namespace Qrbobjedit
