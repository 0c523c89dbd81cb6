/*
 * Stores what an edit action or a drag needs and hands it back by name. SetParam wraps a value in
 * property data; StoreParam finds the description registered for the value's static type and
 * creates a property from it in a manager made on first use. Object pointers and texts that this
 * path cannot carry go to two side maps, which GetParamObj, GetParamStr and HasParam also search.
 * Reset empties the lists, parameters and flags and leaves the controller through SetController,
 * which tells it so; the control and parent given to the constructor stay.
 */
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"

#include "QRBData/DataObjRef.h"

#include <atomic>
#include <memory>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECFaultGuard.h"
#include "Components/Controls/QRBObjectEditor/QRBControlConfig.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

// ---- the registry of parameter types: one list with the configurable controls' descriptions

bool RegisterParamType(const std::type_info& type, Bo_ns::TQRBPropertyInfoTypesEx* description) {
  return description && RegisterParamDesc4Type(description, type);
}

Bo_ns::TQRBPropertyInfoTypesEx* FindParamType(const std::type_info& type) {
  return FindParamDesc4Type(type);
}

// The static initialiser runs once, even with several threads; the registering loop runs on each
// call and relies on the registry keeping a type's first entry.
void RegisterModelParamTypes() {
  // Made once and kept for the process: the registry holds pointers to them.
  static const auto rows = [] {
    auto row = [](const wchar_t* name, const Bo_ns::TQRBClassID& classID) {
      return std::make_unique<Bo_ns::TQRBPropertyInfoTypesEx>(
          name, Bo_ns::ttyp(&classID, Bo_ns::TQRBVarParam()), &Bo_ns::tstorValue,
          &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
    };
    // The descriptions sit behind unique_ptr so that their addresses stay the same while the
    // vector grows; the registry keeps those addresses.
    std::vector<std::pair<const std::type_info*, std::unique_ptr<Bo_ns::TQRBPropertyInfoTypesEx>>>
        made;
    made.emplace_back(&typeid(const Mpd_ns::TLogicID*), row(L"LogicIDPtr", Mpd_ns::CLSID_TLogicID));
    made.emplace_back(&typeid(const Mpd_ns::TAudioID*), row(L"AudioIDPtr", Mpd_ns::CLSID_TAudioID));
    made.emplace_back(&typeid(const Mpd_ns::TPotID*), row(L"PotIDPtr", Mpd_ns::CLSID_TPotID));
    return made;
  }();
  for (const auto& [type, description] : rows) RegisterParamType(*type, description.get());
}

// ---- TQRBEditCtrlDragObject

TQRBEditCtrlDragObject::TQRBEditCtrlDragObject(void* control, TQRBEditControllerBase* parent)
    : control_(control),
      parent_(parent),
      srcObjects_(this, L"DragSrcObjs"),
      hitObjects_(this, L"DragHitObjs") {
  TQRBEditCtrlDragObject::Reset();
}

namespace {
std::atomic<TQRBEditCtrlDragObject::TGoneHook> goneHook{nullptr};
}  // namespace

void TQRBEditCtrlDragObject::SetGoneHook(TGoneHook hook) { goneHook.store(hook); }

TQRBEditCtrlDragObject::~TQRBEditCtrlDragObject() {
  // Loaded once into a local, so that a hook set to null in between is not called as null. The
  // derived part of the object is already destroyed at this point.
  if (TGoneHook hook = goneHook.load()) hook(this);
  TQRBEditCtrlDragObject::Reset();
  params_.reset();
}

// Creates the manager on first need; Reset keeps it and removes only the action parameter group.
// The getters test params_ instead of calling this, so reading creates nothing.
Bo_ns::TQRBPropertyManager* TQRBEditCtrlDragObject::GetPropertyManager() {
  if (!params_) params_ = std::make_unique<Bo_ns::TQRBPropertyManager>(nullptr);
  return params_.get();
}

// True when at least one bit of the mask changed: with flags 0x1, setting 0x8 gives 0x9 and true,
// setting it again gives false. SetRunning relies on this to announce only real changes.
bool TQRBEditCtrlDragObject::SetFlags(std::uint32_t mask, bool on) {
  const std::uint32_t old = flags_;
  if (on) flags_ |= mask;
  else flags_ &= ~mask;
  return old != flags_;
}

void TQRBEditCtrlDragObject::ClearSrcObjects() {
  // Owned entries free their clones as they go; the others only forget their objects.
  srcObjects_.Clear();
}

void TQRBEditCtrlDragObject::ClearHitObjects() {
  hitObjects_.Clear();
  hitIDs_.clear();
}

void TQRBEditCtrlDragObject::AddSrcObject(Bo_ns::IQRBEditObject* object, bool owned,
                                          const Bo_ns::TListObject* entry) {
  srcObjects_.Add(Bo_ns::TListObject(object, entry, owned));
  // The flag follows the latest add, and the short overload reads it back: after an add with owned
  // true, AddSrcObject(object) adds an owned entry too.
  SetFlags(edo_OwnedSrcObjects, owned);
}

void TQRBEditCtrlDragObject::AddSrcBlockObject(Bo_ns::IBlockObject* object, bool owned,
                                               const Bo_ns::TListObject* entry) {
  Bo_ns::TListObject item;
  if (entry) item = *entry;
  item.SetBlockObject(object, owned);
  srcObjects_.Add(item);
  SetFlags(edo_OwnedSrcObjects, owned);
}

void TQRBEditCtrlDragObject::AddHitObject(Bo_ns::IQRBEditObject* object, bool owned,
                                          std::int64_t id, const Bo_ns::TListObject* entry) {
  hitObjects_.Add(Bo_ns::TListObject(object, entry, owned));
  SetFlags(edo_OwnedHitObjects, owned);
  // A negative id means the hit has none. The set drops duplicates, so it can hold fewer IDs than
  // the list has objects.
  if (id >= 0) hitIDs_.insert(static_cast<std::uint32_t>(id));
}

bool TQRBEditCtrlDragObject::SetController(TQRBEditControllerBase* controller) {
  if (controller == controller_) return false;
  TQRBEditControllerBase* old = controller_;
  // The member changes before either controller is told, so a callback that asks GetController
  // already sees the new one.
  controller_ = controller;
  if (old) old->ActionParamsFreed(this);
  if (controller) controller->ActionParamsTaken(this);
  return true;
}

bool TQRBEditCtrlDragObject::SetRunning(bool on) {
  // The flag changes before the message goes out, and the message carries no state, so the
  // receiver has to read the flag from the object. wParam is the IQRBEditObject address and must
  // be cast back to that type. Without an application the result is still true.
  if (!SetFlags(edo_Running, on)) return false;
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    Qrbapp::SendWindowMessage(app->GetHandle(), QRB_WM_EC_PARAMS_RUNNING,
                              reinterpret_cast<Platform::WParam>(
                                  static_cast<Bo_ns::IQRBEditObject*>(this)),
                              0);
  return true;
}

void TQRBEditCtrlDragObject::Reset() {
  ClearSrcObjects();
  ClearHitObjects();
  Accept = false;
  TargetIndex = -1;
  TargetColumn = -1;
  ActionID = 0;
  ShiftState = 0;
  DragState = eds_Move;
  Sender = nullptr;
  // The old controller is told here, when the lists and drag fields are already clear but the
  // parameters, ActionInfo and flags still hold their values.
  SetController(nullptr);
  if (params_) params_->RemoveGroupProperties(kActionParamsGroup);
  classParams_.clear();
  textParams_.clear();
  ActionInfo.Clear();
  flags_ = 0;
  StartPoint = TDragPoint();
  SourcePos = TDragSourcePos();
}

// Reset is called virtually, so a derived drag object also cleans up its own part when a drag
// ends.
void TQRBEditCtrlDragObject::Finished(void*, std::int32_t, std::int32_t, bool) {
  // The GUI's drag manager has ended the drag itself; what is left is the object's reset.
  ECFaultGuard(L"EditControllerDragCtrlObj - TQRBEditCtrlDragObject::Finished - Reset()",
               [this] { Reset(); });
}

std::int32_t TQRBEditCtrlDragObject::GetDragCursor(bool accepted, std::int32_t, std::int32_t) {
  if (control_) return accepted ? crDrag : crNoDrop;
  return crNoDrop;
}

void TQRBEditCtrlDragObject::WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
  if (message != kMsgMouseMove) return;
  // Each move rewrites both bits, so a released key is noticed at the next move: wParam 0x000C
  // gives Shift and Ctrl (0x3), a following 0x0008 leaves Ctrl (0x2). Other bits of ShiftState are
  // kept.
  if (wParam & kMouseMoveShift) ShiftState |= ess_Shift;
  else ShiftState &= static_cast<std::uint8_t>(~ess_Shift);
  if (wParam & kMouseMoveControl) ShiftState |= ess_Ctrl;
  else ShiftState &= static_cast<std::uint8_t>(~ess_Ctrl);
}

std::wstring TQRBEditCtrlDragObject::GetInfoText() {
  const std::wstring parent = parent_ ? parent_->GetDiagName() : std::wstring(L"<NO Parent>");
  const std::wstring control =
      control_ && !controlName_.empty() ? controlName_ : std::wstring(L"<NO Control>");
  return Platform::FormatW(
      L"%s/DCO(0x%08X) Control(%s) Action(%i) Enabled(%s) DOs(%u) DOHs(%u)", parent.c_str(),
      static_cast<unsigned>(
          reinterpret_cast<std::uintptr_t>(static_cast<Bo_ns::IQRBEditObject*>(this))),
      control.c_str(), static_cast<int>(ActionID), ActionInfo.Enabled ? L"true" : L"false",
      srcObjects_.Count(), hitObjects_.Count());
}

// ---- named parameters

bool TQRBEditCtrlDragObject::StoreParam(const std::type_info& type, const wchar_t* name,
                                        const Bo_ns::TQRBPropertyData& value) {
  if (!name || !*name) return false;
  Bo_ns::TQRBPropertyInfoTypesEx* registered = FindParamType(type);
  if (!registered) {
    // The model's ID types are the parameter object's own: entered on first use also where no
    // start-up step entered them, so that an ID value is never dropped on its way to the action.
    RegisterModelParamTypes();
    registered = FindParamType(type);
  }
  if (!registered || !registered->GetType() || !registered->GetStorage() ||
      !registered->GetAccess())
    return false;
  const std::wstring upper = Platform::ToUpper(std::wstring(name));
  // The parameter gets its own description: the registered one lends its type, storage, access and
  // presentation, but its name, such as LogicIDPtr, is replaced by the parameter's.
  Bo_ns::TQRBPropertyInfoTypesEx description(upper.c_str(), *registered->GetType(),
                                             *registered->GetStorage(), *registered->GetAccess(),
                                             registered->GetPresentation());
  Bo_ns::TQRBPropertyManager* manager = GetPropertyManager();
  // Ties the group's name, by which Reset and GetParamCount address it, to the number
  // CreateProperty takes.
  manager->SetGroupNumber(kActionParamsGroup, kActionParamsGroupNumber);
  // A name keeps the type it was first set with: another description is refused here.
  Bo_ns::IQRBProperty* property = manager->CreateProperty(description, kActionParamsGroupNumber, true);
  if (!property) return false;
  try {
    // Only a result of 1 counts as stored; an exception is reported and also becomes false, which
    // lets SetParam try its side maps.
    return property->SetValue(value) == 1;
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x20003, L"%s - %s: %S",
                                             L"TQRBEditCtrlDragObject::SetParam", upper.c_str(),
                                             error.what());
    return false;
  }
}

namespace {

// Brings a value into a form TQRBPropertyData takes: char goes in as int8_t and comes back through
// ToInt8, class pointers lose their const, and a null text becomes an empty one.
template <typename T>
Bo_ns::TQRBPropertyData ParamData(T value) {
  if constexpr (std::is_same_v<T, char>) return Bo_ns::TQRBPropertyData(static_cast<std::int8_t>(value));
  else if constexpr (std::is_pointer_v<T> &&
                     std::is_base_of_v<Bo_ns::IQRBClass, std::remove_cv_t<std::remove_pointer_t<T>>>)
    return Bo_ns::TQRBPropertyData(
        static_cast<Bo_ns::IQRBClass*>(const_cast<std::remove_cv_t<std::remove_pointer_t<T>>*>(value)));
  else if constexpr (std::is_same_v<T, wchar_t*>)
    return Bo_ns::TQRBPropertyData(static_cast<const wchar_t*>(value ? value : L""));
  else if constexpr (std::is_same_v<T, const wchar_t*>)
    return Bo_ns::TQRBPropertyData(value ? value : L"");
  else return Bo_ns::TQRBPropertyData(value);
}

}  // namespace

template <typename T>
bool TQRBEditCtrlDragObject::SetParam(const wchar_t* name, T value) {
  const bool stored = StoreParam(typeid(T), name, ParamData<T>(value));
  // The value's copy is refused for an object that gives no text (an item-ID provider): the
  // object itself then goes to the action.
  if constexpr (std::is_same_v<T, Bo_ns::IQRBClass*> || std::is_same_v<T, const Bo_ns::IQRBClass*>)
    if (name && *name) {
      const std::wstring upper = Platform::ToUpper(std::wstring(name));
      // A provider, an object of the model that outlives the action, is held by pointer; so is a
      // reference to a data object, which the caller keeps until it resets the parameters and
      // whose copy would carry its text only.
      auto* provider = value ? dynamic_cast<const Bo_ns::IItemIDProvider*>(value) : nullptr;
      auto* reference = value ? dynamic_cast<const Bo_ns::IDataObjRef*>(value) : nullptr;
      // A data object reference is kept by pointer even when the property took it, a provider only
      // when the property refused it. Everything else, null included, removes an older pointer of
      // that name, which GetParamObj would otherwise return before the new value.
      if (!reference && (stored || !provider)) {
        classParams_.erase(upper);
      } else {
        classParams_[upper] = const_cast<Bo_ns::IQRBClass*>(value);
        return true;
      }
    }
  // A text is kept also where no description of its type is registered (a program without the
  // object editor's control types): the action still gets the text it was given.
  if constexpr (std::is_same_v<T, std::wstring> || std::is_same_v<T, const wchar_t*> ||
                std::is_same_v<T, wchar_t*>)
    if (name && *name) {
      const std::wstring upper = Platform::ToUpper(std::wstring(name));
      if (stored) {
        textParams_.erase(upper);
      } else if (!params_ || !params_->HasProperty(upper.c_str(), false)) {
        // Reached only when no property of that name exists. GetParamStr reads an existing
        // property first and would never find the text, so in that case SetParam returns false
        // instead.
        if constexpr (std::is_same_v<T, std::wstring>) textParams_[upper] = value;
        else textParams_[upper] = value ? value : L"";
        return true;
      }
    }
  return stored;
}

// The template is defined only here, so a T missing from this list compiles elsewhere but fails at
// linking. A new type needs a line here, one in the header and a registered description to be
// stored under.
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const wchar_t*);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::uint8_t);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::wstring);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, char);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::int16_t);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::uint16_t);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, bool);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::uint32_t);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::int32_t);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, Bo_ns::IQRBClass*);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const Bo_ns::IQRBClass*);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, wchar_t*);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, float);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, double);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const Mpd_ns::TAudioID*);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const Mpd_ns::TLogicID*);
template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const Mpd_ns::TPotID*);

// An unknown or null name, or no manager, yields default-constructed data, which the numeric
// getters then convert. The side maps are not searched; GetParamStr and GetParamObj read those.
Bo_ns::TQRBPropertyData TQRBEditCtrlDragObject::GetParamData(const wchar_t* name) {
  Bo_ns::TQRBPropertyData data;
  if (params_ && name) params_->GetPropertyValue(name, data);
  return data;
}

std::uint8_t TQRBEditCtrlDragObject::GetParamByte(const wchar_t* name) {
  return GetParamData(name).ToUInt8();
}

char TQRBEditCtrlDragObject::GetParamChar(const wchar_t* name) {
  return static_cast<char>(GetParamData(name).ToInt8());
}

bool TQRBEditCtrlDragObject::GetParamBool(const wchar_t* name) { return GetParamData(name).ToBool(); }

std::uint32_t TQRBEditCtrlDragObject::GetParamUInt(const wchar_t* name) {
  return GetParamData(name).ToUInt32();
}

std::int32_t TQRBEditCtrlDragObject::GetParamInt(const wchar_t* name) {
  return GetParamData(name).ToInt32();
}

Bo_ns::IQRBClass* TQRBEditCtrlDragObject::GetParamObj(const wchar_t* name) {
  if (!name) return nullptr;
  const auto own = classParams_.find(Platform::ToUpper(std::wstring(name)));
  // The map comes first because a refused provider can leave a property of the same name behind,
  // which does not hold the object.
  if (own != classParams_.end()) return own->second;
  if (!params_) return nullptr;
  return params_->HasProperty(name, false) ? params_->GetPropertyObject(name) : nullptr;
}

std::wstring TQRBEditCtrlDragObject::GetParamStr(const wchar_t* name) {
  if (!name) return std::wstring();
  if (!params_ || !params_->HasProperty(name, false)) {
    const auto kept = textParams_.find(Platform::ToUpper(std::wstring(name)));
    return kept != textParams_.end() ? kept->second : std::wstring();
  }
  return params_->GetPropertyText(name, nullptr, std::wstring());
}

bool TQRBEditCtrlDragObject::HasParam(const wchar_t* name) {
  if (!name) return false;
  if (params_ && params_->HasProperty(name, false)) return true;
  const std::wstring upper = Platform::ToUpper(std::wstring(name));
  return textParams_.count(upper) != 0 || classParams_.count(upper) != 0;
}

// Counts the properties of the group; entries that live only in the side maps are not included.
std::uint32_t TQRBEditCtrlDragObject::GetParamCount() {
  return params_ ? params_->CountProperties(kActionParamsGroup) : 0;
}

}  // namespace Qrbobjedit
