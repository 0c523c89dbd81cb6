/*
 * Keeps a list of encoder numbers taken from a master controller's selection and turns them into
 * list rows or into changes on a unit. InitContext first settles the key carrier and then fills
 * the number list, because finding a number for a unit item needs the carrier's device.
 * FillChildList looks the numbers up in the carrier, which must also be an IO unit. The two
 * actions insert or delete independent fader encoders for the same numbers, then set the context
 * again from the master if anything changed.
 */
#include "QRBMPLogic/CtrlEncoders.h"

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kEncActIndependent = 100;
constexpr std::uint32_t kEncActDefault = 101;
constexpr std::uint8_t kEncTFTEncoderElem = 14;

Mpd_ns::IKeyCarrier* EncCarrierOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IKeyCarrier*>(object) : nullptr;
}

// Goes through the carrier's MP object when there is one; the direct cast is used only when AsMPO
// gives null.
Bo_ns::IBlockObject* EncBlockObjectOf(Mpd_ns::IKeyCarrier* carrier) {
  Mpd_ns::IMPObject* object = carrier ? carrier->AsMPO() : nullptr;
  if (object) return object->AsBO();
  return carrier ? dynamic_cast<Bo_ns::IBlockObject*>(carrier) : nullptr;
}

Mpd_ns::IIOUnit* EncUnitOf(Mpd_ns::IKeyCarrier* carrier) {
  return carrier ? dynamic_cast<Mpd_ns::IIOUnit*>(carrier) : nullptr;
}

}  // namespace

TEditControllerEncoders::TEditControllerEncoders(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init), encoders_(this, L"ECENC_Encoders") {
  // The two actions are added to the set already present, so actions entered by the base class
  // stay supported.
  const TECActionIDs own{kEncActIndependent, kEncActDefault};
  SupportedActionsRef() |= own;
}

void TEditControllerEncoders::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // The existing undo set is extended and written back, not replaced.
  TECActionIDs undo = GetUndoActions();
  undo.Include(kEncActIndependent);
  undo.Include(kEncActDefault);
  SetUndoActions(undo);
}

TEditControllerEncoders::~TEditControllerEncoders() { encoders_.Clear(); }

bool TEditControllerEncoders::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  out = nullptr;
  return false;
}

std::wstring TEditControllerEncoders::GetActionName(std::uint32_t actionID) {
  switch (actionID) {
    case kEncActIndependent: return L"Make selected encoder independent";
    case kEncActDefault: return L"Make selected encoder as default";
    default: return std::wstring();
  }
}

// The number is written only when the result is true. A TFT control is decided entirely by its
// properties: one with another ElemType fails at once and never reaches the unit item check.
bool TEditControllerEncoders::GetEncoderNumber(Bo_ns::IQRBEditObject* element, Mpd_ns::IBaseDevice* device,
                                               std::uint32_t& number) {
  if (!element) return false;
  if (auto* control = dynamic_cast<Mpd_ns::ITFTControl*>(element)) {
    auto* properties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(element);
    if (!properties || !properties->HasProperty(L"ElemType", false)) return false;
    if (properties->GetPropertyUInt8(L"ElemType") != kEncTFTEncoderElem) return false;
    if (!properties->HasProperty(L"EncoderProviderID", false)) return false;
    (void)control;
    number = properties->GetPropertyUInt8(L"EncoderProviderID");
    return true;
  }
  Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
  // Item indexes start at 1, so rejecting anything lower keeps the unsigned subtraction below from
  // wrapping; index 1 gives encoder 0.
  if (!ident || ident->GetType() != kIOUnitItemEncoders || ident->GetItemIndex() < 1 || !device) return false;
  // The unit lookup only decides whether there is a result. The number itself comes from the item
  // index alone.
  Mpd_ns::IIOUnit* unit = device->GetIOUnit(ident->GetUnit());
  if (unit && unit->GetParentUnit()) unit = unit->GetParentUnit();
  if (!unit) return false;
  number = static_cast<std::uint32_t>(ident->GetItemIndex() - 1);
  return true;
}

Mpd_ns::IBaseDevice* TEditControllerEncoders::CarrierDevice() const {
  Mpd_ns::IMPObject* object = carrier_ ? carrier_->AsMPO() : nullptr;
  return object ? object->GetDevice() : nullptr;
}

Mpd_ns::IKeyCarrier* TEditControllerEncoders::MasterKeyCarrier(TQRBEditControllerBase* master) {
  if (!master) return nullptr;
  if (Mpd_ns::IKeyCarrier* carrier = GetKeyCarrierContextFromEC(master, this)) return carrier;
  // A master whose window did not answer (or that has none) is asked directly.
  Mpd_ns::IKeyCarrier* context = EncCarrierOf(master->GetContext());
  // Only a carrier context of type 0 is worth asking; any other context ends here with null.
  if (!context || GetKeyCarrierType(context) != 0) return nullptr;
  // The request lives on the stack and the answer is read right after the call, so a handler must
  // fill it in before returning and must not keep the pointer. An unanswered request leaves the
  // carrier null.
  TKeyCarrierRequest request{this, nullptr};
  master->DoHandleECMsg(kMsgKeyCarrierRequest, reinterpret_cast<Platform::WParam>(&request), 0);
  return request.carrier;
}

bool TEditControllerEncoders::InitContext(TQRBEditControllerBase* remote) {
  encoders_.Clear();
  TQRBEditControllerBase* master = remote ? remote : GetContextMaster();
  if (master) {
    // Must come before the loop below, since CarrierDevice reads carrier_ and unit items give no
    // number without a device.
    carrier_ = MasterKeyCarrier(master);
    auto* encoders = dynamic_cast<TEditControllerEncoders*>(master);
    if (encoders && master->GetControllerTypeID() == kCtrlTypeEncoders) {
      // A master of the same kind already holds finished numbers, so they are copied instead of
      // being worked out from its selection.
      encoders_.Assign(encoders->encoders_);
    } else {
      auto* resolver = dynamic_cast<TEditControllerMPBOBase*>(master);
      Bo_ns::TObjectsList& selection = master->GetSelectedList();
      for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
        Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
        // An element without a unit item ident may stand for a block object, so the resolved
        // object is tried instead. If resolving fails, the original element is kept.
        if (!UnitItemIdentOf(element)) {
          Bo_ns::IBlockObject* object = resolver ? resolver->ResolveListObject(&*it) : nullptr;
          if (auto* edit = object ? dynamic_cast<Bo_ns::IQRBEditObject*>(object) : nullptr) element = edit;
        }
        std::uint32_t number = 0;
        if (GetEncoderNumber(element, CarrierDevice(), number))
          encoders_.Add(Bo_ns::TListObject(static_cast<std::int32_t>(number), L""));
      }
    }
  } else {
    // Without a master the carrier is the controller's own context, and its block object is the
    // only candidate for an encoder.
    carrier_ = EncCarrierOf(GetContext());
    auto* own = carrier_ ? dynamic_cast<Bo_ns::IQRBEditObject*>(EncBlockObjectOf(carrier_)) : nullptr;
    std::uint32_t number = 0;
    if (GetEncoderNumber(own, CarrierDevice(), number))
      encoders_.Add(Bo_ns::TListObject(static_cast<std::int32_t>(number), L""));
  }
  return true;
}

// The result tells whether the context differs. With a carrier as current context the carriers are
// compared, and carrier_ is already updated here; with a device the devices are compared, and a
// master context that is no device counts as a change.
bool TEditControllerEncoders::GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) {
  if (!master) return false;
  out = master->GetContext();
  Bo_ns::IBlockObject* current = GetContext();
  if (EncCarrierOf(current)) {
    Mpd_ns::IKeyCarrier* carrier = MasterKeyCarrier(master);
    const bool changed = carrier != carrier_;
    carrier_ = carrier;
    return changed;
  }
  if (auto* device = current ? dynamic_cast<Mpd_ns::IBaseDevice*>(current) : nullptr) {
    auto* other = out ? dynamic_cast<Mpd_ns::IBaseDevice*>(out) : nullptr;
    return other != device;
  }
  return true;
}

void TEditControllerEncoders::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                            std::uint16_t level) {
  if (!list || (level != 0 && parent)) return;
  Mpd_ns::IIOUnit* unit = EncUnitOf(carrier_);
  if (!unit) return;
  const std::uint8_t mode = GetKeyCarrierType(carrier_);
  for (auto it = encoders_.BeginConst(); it != encoders_.EndConst(); ++it) {
    const auto number = static_cast<std::uint32_t>(it->GetValue());
    Bo_ns::IQRBEditObject* element = nullptr;
    // The carrier type picks the lookup: 1 and 3 list encoder pots, 2 lists fader encoders, and
    // other types list nothing.
    if (mode == 1 || mode == 3) {
      Mpd_ns::IPotID* pot = unit->GetEncoderPot(number);
      element = pot ? pot->AsEditObject() : nullptr;
    } else if (mode == 2) {
      Mpd_ns::IFaderEncoder* encoder = unit->GetFaderEncoder(number);
      Mpd_ns::IMPObject* object = encoder ? encoder->AsMPObject() : nullptr;
      element = object ? object->AsEO() : nullptr;
    }
    // A number the unit has no object for is skipped, so fewer rows than encoders_ entries may
    // appear.
    if (!element) continue;
    const std::wstring name = element->GetName();
    list->Add(Bo_ns::TListObject(element, it->GetValue(), name.c_str(), it->GetValue()));
  }
}

bool TEditControllerEncoders::MakeEncoderIndependent(TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IIOUnit* unit = EncUnitOf(carrier_);
  if (!parameters || !unit) return false;
  TECGUILockScope lock(*this);
  ClearObjectLists();
  bool any = false;
  // Without source objects the listed encoders, the ones selected in the console view.
  Bo_ns::TObjectsList numbers(this, L"ECENC_Numbers");
  numbers.Assign(parameters->SrcObjects().Count() > 0 ? parameters->SrcObjects() : encoders_);
  // The unit call stands left of the "or", so it runs for each number even after an earlier
  // success. With numbers 2 and 5, a change on 2 still lets 5 be processed.
  for (std::uint32_t i = 0; i < numbers.Count(); ++i)
    any = unit->InsertIndependentFaderEncoder(static_cast<std::uint32_t>(numbers.GetItem(i).GetValue())) || any;
  // A change sets the context again from the master; otherwise only the object list is updated
  // after the clearing above.
  if (any) {
    ++refreshes_;
    UpdateContext(GetContextMaster());
  } else {
    UpdateObjectsList();
  }
  return any;
}

bool TEditControllerEncoders::MakeEncoderDefault(TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IIOUnit* unit = EncUnitOf(carrier_);
  if (!parameters || !unit) return false;
  TECGUILockScope lock(*this);
  // Unlike the independent action, this one drops the selection, and does so before the unit
  // deletes any encoder.
  ClearSelection(false);
  ClearObjectLists();
  bool any = false;
  // Without source objects the listed encoders, the ones selected in the console view.
  Bo_ns::TObjectsList numbers(this, L"ECENC_Numbers");
  numbers.Assign(parameters->SrcObjects().Count() > 0 ? parameters->SrcObjects() : encoders_);
  for (std::uint32_t i = 0; i < numbers.Count(); ++i)
    any = unit->DeleteIndependentFaderEncoder(static_cast<std::uint32_t>(numbers.GetItem(i).GetValue())) || any;
  if (any) {
    ++refreshes_;
    UpdateContext(GetContextMaster());
  } else {
    UpdateObjectsList();
  }
  return any;
}

// Both actions count as handled even when nothing changed; refresh and the result then stay false.
// For other action IDs refresh is left as the caller set it.
bool TEditControllerEncoders::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                         bool& handled, bool& refresh) {
  switch (actionID) {
    case kEncActIndependent:
    case kEncActDefault: {
      handled = true;
      const bool done = actionID == kEncActIndependent ? MakeEncoderIndependent(parameters)
                                                        : MakeEncoderDefault(parameters);
      refresh = done;
      return done;
    }
    default:
      handled = false;
      return false;
  }
}

}  // namespace Qrbobjedit
