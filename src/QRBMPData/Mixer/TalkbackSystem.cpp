/*
 * Manages the talkback system's settings, its key colours, the matrix below it and the device the
 * matrix runs on. A change of device passes through two callbacks: the first may refuse it or
 * shorten the member list to what the new device holds, and the second moves the members' signals
 * across. No device pointer is kept; it is looked up from the stored reference each time it is
 * needed. Reinit binds the members again without making new audio-ID providers, and streaming
 * takes the settings first, then the colours and the matrix as child blocks.
 */
#include "QRBMPData/Mixer/TalkbackSystem.h"

#include <iterator>

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// These IDs are given to the children at construction and again when they are streamed, and must
// be the same in both places.
constexpr std::uint32_t kSystemKeyColorsChildID = 2;
constexpr std::uint32_t kSystemMatrixChildID = 3;
constexpr std::uint8_t kSystemLimiterBit = 0;
constexpr std::uint8_t kNewIndicationTimeout = 10;
constexpr std::int8_t kNewThreshold = 0;
constexpr std::int8_t kNewRelease = 3;
constexpr std::uint32_t kSystemReinitLevel = 0x2005;
// The register mode in which a reference enters its register again.
constexpr int kSystemReregisterMode = 4;
// The settings in stream order; "LimiterOn" carries the options byte.
const wchar_t* const kSystemValueFields[] = {L"MatrixDeviceID", L"LimiterOn",
                                             L"IncomingIndicationTimeout", L"Threshold",
                                             L"Release"};

}  // namespace

// The key colours stream one byte per colour (index in bits 0-6, flash in bit 7), named after
// the colour, so that every form reads each colour back into its own entry.
class TTalkbackKeyColors : public TMPXMLObject {
 public:
  TTalkbackKeyColors(IBlockObject* parent, std::uint32_t id)
      : TMPXMLObject(parent, id, 0, 0, L"TBSystemKeyColors") {}
  void DoIOObject(TBlockFilter* filter) override {
    const bool reading = filter->GetDirection() == BF_DIR_READ;
    TBlockFilter* values = filter;
    BeginIO(values, GetValuesTag(), 1, 0, -1, false);
    for (std::uint32_t i = 0; i < GetPropertyCount(); ++i) {
      IQRBProperty* property = GetPropertyAt(i);
      const std::wstring name = property ? property->GetName() : std::wstring();
      auto* entry = dynamic_cast<IQRBPropertyManager*>(GetPropertyObject(name));
      // Entries without a packed colour byte are passed over in both directions, so a read visits
      // the same entries as a write.
      if (!entry || !entry->HasProperty(L"__color_data", false)) continue;
      // On a write this value goes out. On a read DoIOUInt8 gets its address, and the result is
      // stored in the entry afterwards; a write leaves the entry untouched.
      std::uint8_t color = static_cast<std::uint8_t>(entry->GetPropertyUInt32(L"__color_data"));
      values->DoIOUInt8(name.c_str(), &color);
      if (reading) entry->SetPropertyUInt32(L"__color_data", color);
    }
    EndIO(values);
  }
};

IQRBClass* CreateTalkbackSystem(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TTalkbackSystem(parent));
}

TTalkbackSystem::TTalkbackSystem(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TTalkbackSystem") {
  SetClassInfo(&CLSID_TTalkbackSystem);
  // Both children are made before the property table, whose callbacks and accessors reach for
  // them.
  matrix_ = std::make_unique<TTalkbackMatrix>(this, kSystemMatrixChildID);
  keyColors_ = std::make_unique<TTalkbackKeyColors>(this, kSystemKeyColorsChildID);
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // The callbacks receive this as a void pointer and cast it straight back to TTalkbackSystem, so
  // a pointer to one of the base classes must not be passed instead.
  const tacc deviceAccess(1, 1, TQRBChangeCallback{&TTalkbackSystem::BeforeMatrixDeviceChange, this},
                          TQRBChangeCallback{&TTalkbackSystem::AfterMatrixDeviceChange, this});
  const ttyp u8(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  const ttyp i8(VT_I1, std::int8_t{0}, std::int8_t{-128}, std::int8_t{127});
  // "Colors" reads as the key-colour object itself; a written one gives its values to the
  // system's own, so that the object an editor holds stays the system's child.
  const tacc colorsAccess(
      TQRBGetter{+[](void* object, TQRBPropertyData& out, const TQRBVarParam&) {
                   IMPObject* colors = static_cast<TTalkbackSystem*>(object)->GetKeyColors();
                   out = TQRBPropertyData(colors ? colors->AsCO() : nullptr);
                   return colors != nullptr;
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* object, const TQRBPropertyData& in, const TQRBVarParam&) {
                   IMPObject* colors = static_cast<TTalkbackSystem*>(object)->GetKeyColors();
                   auto* from = dynamic_cast<IQRBPropertyManager*>(in.GetObject());
                   if (!colors || !from) return false;
                   // Assigning the system's own colour object to itself counts as success but
                   // copies nothing.
                   if (from != colors->AsPM()) colors->AsPM()->CopyValuesFrom(from);
                   return true;
                 },
                 this},
      TQRBVarParam());
  TQRBPropertyInfoTypesEx d[] = {
      {L"MatrixDeviceID", ttyp(L"MP5_DEVICES_TALKBACK_CAPABLE", self, manager), tstorValue,
       deviceAccess, &tpresPlain},
      {L"Colors", ttyp(&CLSID_TMPXMLObject, TQRBVarParam()), tstorNone, colorsAccess, &tpresPlain},
      {L"LimiterOn", u8, tstor(&options_, kSystemLimiterBit, 1), taccReadWrite, &tpresPlain},
      {L"IncomingIndicationTimeout", u8, tstorValue, taccReadWrite, &tpresPlain},
      {L"Threshold", i8, tstorValue, taccReadWrite, &tpresPlain},
      {L"Release", i8, tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // LimiterOn is a bit of this byte, so a new system starts with it off.
  options_ = 0;
  RefreshCachedValues();
  // Set before the system belongs to a project: no undo step takes them.
  SetPropertyUInt8(L"IncomingIndicationTimeout", kNewIndicationTimeout);
  SetPropertyValue(L"Threshold", TQRBPropertyData(kNewThreshold));
  SetPropertyValue(L"Release", TQRBPropertyData(kNewRelease));
}

TTalkbackSystem::~TTalkbackSystem() {
  // Goes first, while the system's properties and colours are still in place.
  matrix_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  // Outlives the properties, because the accessors of "Colors" lead to this object.
  keyColors_.reset();
}

void TTalkbackSystem::BeforeDelete() {
  // Raises the matrix's closing flag before the base class runs, so that members going with the
  // system do not search the project's mixers and keys for their number.
  if (matrix_) matrix_->BeforeDelete();
  TMPXMLObject::BeforeDelete();
}

ITalkbackMatrix* TTalkbackSystem::GetMatrix() { return matrix_.get(); }

IMPObject* TTalkbackSystem::GetKeyColors() { return keyColors_.get(); }

IBaseDevice* TTalkbackSystem::DeviceOf(std::uint32_t number) {
  IMPProject* project = GetProject();
  // Device number 0 stands for no device and is not looked up.
  if (!project || number == 0) return nullptr;
  return project->GetDevice(number);
}

IBaseDevice* TTalkbackSystem::GetMatrixDevice() {
  // Asks for the registered provider first and takes its owner if that is a device. Failing that,
  // the number in the reference is looked up in the project, which covers devices that have no
  // provider.
  IItemIDProvider* provider = GetReferencedProvider(L"MatrixDeviceID");
  if (auto* device = dynamic_cast<IBaseDevice*>(provider ? provider->GetOwner() : nullptr))
    return device;
  auto* reference = dynamic_cast<IItemIDRefBase*>(GetPropertyObject(L"MatrixDeviceID"));
  if (!reference || !reference->IsSet()) return nullptr;
  return DeviceOf(reference->GetID());
}

// Without a device the default limit applies. A negative result means no limit to
// BeforeMatrixDeviceChange.
std::int32_t TTalkbackSystem::MaxMembersOf(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  return object ? object->GetConst(L"RESOURCE.MAX_TALKBACK_SIZE", nullptr, TB_DEFAULT_MAX_MEMBERS, 0)
                : TB_DEFAULT_MAX_MEMBERS;
}

void TTalkbackSystem::AttachMembers(bool recreate, IBaseDevice* device) {
  if (!matrix_) return;
  TMPObjectVec& members = matrix_->Members();
  for (std::uint32_t i = 0; i < members.Size(); ++i)
    if (TTalkbackMember* member = matrix_->MemberAt(i)) member->Attach(recreate, device);
}

// ---- the matrix device

void TTalkbackSystem::BeforeMatrixDeviceChange(void* object, IQRBProperty*,
                                               const TQRBPropertyData& oldValue,
                                               TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  auto* system = static_cast<TTalkbackSystem*>(object);
  TTalkbackMatrix* matrix = system->matrix_.get();
  if (!matrix) return;
  // The new value can be a reference object or a plain number; both are reduced to a device number
  // here.
  auto* reference = dynamic_cast<IItemIDRefBase*>(newValue.GetObject());
  const std::uint32_t number = reference ? reference->GetID() : newValue.ToUInt32();
  IBaseDevice* next = system->DeviceOf(number);
  TMPObjectVec& members = matrix->Members();
  const std::uint32_t count = members.Size();
  // A rejected change changes nothing: the members stay where they are.
  if (next) {
    IAllocProvider* alloc = next->GetAllocProvider();
    // Every member has two logic signals, source and destination, so 10 members ask for 20. This
    // is checked before any member is touched.
    if (!alloc || !alloc->CanAllocLogicBlocks(1, 2 * count)) {
      Qrbinfo_ns::InfoFormatter().ShowMessageID(TB_MSG_NO_LOGIC_ADDRESSES, L"OC");
      // Writing the old value over the new one is what refuses the change, as the callback has no
      // return value.
      newValue = oldValue;
      return;
    }
  }
  // What the new device can hold decides.
  const std::int32_t limit = MaxMembersOf(next);
  // With 40 members and a limit of 32 the user is asked; on OK eight members are deleted, and on
  // any other answer the old device stays.
  if (limit >= 0 && count > static_cast<std::uint32_t>(limit)) {
    const int answer =
        Qrbinfo_ns::InfoFormatter().ShowMessageID(TB_MSG_REDUCE_MEMBERS, L"OC", static_cast<int>(limit));
    if (answer != Qrbinfo_ns::kAnswerOk) {
      newValue = oldValue;
      return;
    }
    // Saves the whole matrix and not just the member list, because each deletion also takes out a
    // row and a column. It has to happen before the first one goes.
    if (IUndoManager* undo = system->GetProjectUndoManager())
      undo->SaveObject(matrix, L"Delete", L"Talkback Member", L"");
    while (members.Size() > static_cast<std::uint32_t>(limit)) members.Delete(-1);
  }
}

void TTalkbackSystem::AfterMatrixDeviceChange(void* object, IQRBProperty*, const TQRBPropertyData&,
                                              TQRBPropertyData&, int eventKind) {
  // At this point the property holds its new value, so GetMatrixDevice answers the new device. If
  // the reference was cleared it answers null, and Attach then drops the members' signals.
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* system = static_cast<TTalkbackSystem*>(object);
  // Moves each member's signals in one step, so that the logic IDs naming them follow.
  system->AttachMembers(true, system->GetMatrixDevice());
}

void TTalkbackSystem::Reinit() {
  // The reference enters its register again before the lookup below, since GetMatrixDevice asks
  // for the registered provider first.
  if (auto* reference = dynamic_cast<IItemIDRefBase*>(GetPropertyObject(L"MatrixDeviceID")))
    reference->UpdateCache(kSystemReregisterMode);
  IBaseDevice* device = GetMatrixDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  const std::wstring name = object ? object->AsEO()->GetName() : std::wstring(L"(NONE)");
  Qrbinfo_ns::InfoFormatter().PrintMessage(kSystemReinitLevel, L"%s : TBD = %s",
                                           L"TTalkbackSystem::Reinit", name.c_str());
  // The test is needed: Attach with a null device would clear the members' audio-ID providers
  // instead of leaving them as they are.
  if (device) AttachMembers(false, device);
}

// ---- key colours

IQRBPropertyManager* TTalkbackSystem::KeyColorEntry(std::uint32_t propertyID) {
  // Here propertyID is a position in the list of colour properties. An entry is returned only if
  // it has both the index and the flash property, so the callers can use them without further
  // tests.
  if (!keyColors_ || propertyID >= keyColors_->GetPropertyCount()) return nullptr;
  IQRBProperty* property = keyColors_->GetPropertyAt(propertyID);
  if (!property) return nullptr;
  auto* entry = dynamic_cast<IQRBPropertyManager*>(
      keyColors_->GetPropertyObject(property->GetName()));
  return entry && entry->HasProperty(L"__color_idx", false) && entry->HasProperty(L"flash", false)
             ? entry
             : nullptr;
}

std::uint8_t TTalkbackSystem::GetKeyColor(std::uint32_t propertyID) {
  IQRBPropertyManager* entry = KeyColorEntry(propertyID);
  if (!entry) return 0;
  // Packs both parts into one byte: index 5 gives 0x05, and 0x85 with flash on. A missing entry
  // gives 0, the same as index 0 without flash.
  const std::uint32_t index = entry->GetPropertyUInt32(L"__color_idx") & 0x7F;
  return static_cast<std::uint8_t>(index | (entry->GetPropertyUInt32(L"flash") != 0 ? 0x80 : 0));
}

void TTalkbackSystem::SetKeyColor(std::uint32_t propertyID, std::uint8_t color) {
  IQRBPropertyManager* entry = KeyColorEntry(propertyID);
  if (!entry) return;
  // The undo takes the colours back as the key-colour object streams them.
  if (IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(keyColors_.get(), L"Set", L"Key Color", L"");
  // The reverse of GetKeyColor: 0x85 is split into index 5 and flash 1.
  entry->SetPropertyUInt32(L"__color_idx", color & 0x7Fu);
  entry->SetPropertyUInt32(L"flash", (color & 0x80u) ? 1 : 0);
}

std::uint32_t TTalkbackSystem::ImportMembers(ITalkbackSystem* other, std::wstring& messages) {
  // Passes on the count from the matrix, which is the size of the other member list; if either
  // side has no matrix the answer is 0.
  ITalkbackMatrix* from = other ? other->GetMatrix() : nullptr;
  return matrix_ && from ? matrix_->ImportMembers(from, messages) : 0;
}

void TTalkbackSystem::ListMemberIDs(std::vector<std::uint32_t>& ids) {
  // Emptied before the list is looked up, so the caller gets no leftovers when there is no matrix.
  // The IDs then come in list order and unmasked.
  ids.clear();
  IMPObjectVec* list = matrix_ ? matrix_->GetMembers() : nullptr;
  Bo_ns::IBaseObjectVector* base = list ? list->GetBaseObjectVector() : nullptr;
  Bo_ns::IBOBaseVector* members = base ? base->GetBOBaseVector() : nullptr;
  for (std::uint32_t i = 0; members && i < members->Size(); ++i)
    if (IBlockObject* member = members->GetByIndex(i)) ids.push_back(member->GetID());
}

// ---- streaming

void TTalkbackSystem::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // Devices read from a file carry no item-ID provider for the register to find: the checks of
  // an open take the matrix device by its number, as GetMatrixDevice does, and clear it only
  // when the project has no such device.
  const bool check = filter->GetFilterType() == BF_TYPE_VALIDATION;
  // True only in a validation pass where the register finds no provider but the stored number does
  // lead to a device.
  const bool deviceByNumber = check && !GetReferencedProvider(L"MatrixDeviceID") && GetMatrixDevice();
  for (const wchar_t* name : kSystemValueFields) {
    // Leaves out this one field, so the remaining settings are still checked.
    if (deviceByNumber && std::wstring(name) == L"MatrixDeviceID") continue;
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  }
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  // The child is passed through a local pointer, so whatever the call does to that pointer, the
  // system still owns the same object.
  IBlockObject* colors = keyColors_.get();
  filter->DoIONamedBO(L"&KeyColors", &colors, kSystemKeyColorsChildID);
  IBlockObject* matrix = matrix_.get();
  filter->DoIONamedBO(L"&Matrix", &matrix, kSystemMatrixChildID);
}

}  // namespace Mpd_ns
