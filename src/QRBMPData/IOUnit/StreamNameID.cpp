/*
 * Holds a stream name as a text value that lists itself in the project's register for as long as
 * it lives. The project is found by walking up from the owner at construction, and the register is
 * taken from it once. Text changes run through BeforeUpdate, the base class's storing and
 * AfterUpdate, so that undo sees the old text and the log the new one. Assignment from another
 * audio ID first asks the model object that holds the value, then takes the same path.
 */
#include "QRBMPData/IOUnit/StreamNameID.h"

#include "QRBData/BaseObject.h"
#include "QRBData/CharFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kStreamNameLogLevel = 0x20000005;
// The project's register of stream name values.
constexpr int kStreamNameRegister = 4;

IMPProject* StreamNameProjectOf(IBlockObject* owner) {
  for (IBlockObject* at = owner; at; at = at->GetParent())
    if (auto* project = dynamic_cast<IMPProject*>(at)) return project;
  return nullptr;
}

}  // namespace

IQRBClass* CreateStreamNameID(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TStreamNameID(parent, info);
}

TStreamNameID::TStreamNameID(IBlockObject* owner, TQRBClassInfo* info)
    : TBVarString2(owner, info), project_(StreamNameProjectOf(owner)) {
  // Stays null outside a project; registering then does nothing and the index is -1. The pointer
  // is used again in the destructor, so the register has to outlive this value.
  register_ = project_ ? project_->GetValueRegistry(kStreamNameRegister) : nullptr;
  Register();
}

TStreamNameID::~TStreamNameID() { Unregister(); }

// ---- register

std::int32_t TStreamNameID::GetIndexInRegistry() {
  // Counts only values of the same owner, in register order. If the register holds A1, B1, A2 for
  // owners A, B, A, then A2 gets 1 and B1 gets 0. A value not found gives -1.
  if (!register_) return -1;
  IRegisteredValue* self = this;
  std::int32_t index = 0;
  for (IRegisteredValue* value : *register_) {
    if (value == self) return index;
    if (value->GetOwner() == GetOwner()) ++index;
  }
  return -1;
}

void TStreamNameID::Register() {
  if (register_) register_->insert(static_cast<IRegisteredValue*>(this));
}

void TStreamNameID::Unregister() {
  if (register_) register_->erase(static_cast<IRegisteredValue*>(this));
}

// ---- value

const TCharFilter* TStreamNameID::GetCharFilter() {
  const TCharFilter* filter = TBVarString2::GetCharFilter();
  // Callers get a filter in either case: without one from the base class, all characters are
  // valid.
  return filter ? filter : &CharsAllValid;
}

// The copy takes this value's class description, which carries its maximum length, options and
// filter, and then the text.
IQRBClass* TStreamNameID::Clone() {
  // The copy has the same owner and enters the register in its constructor. The caller receives it
  // as a raw pointer.
  auto* copy = new TStreamNameID(TBVarString2::GetOwner(), GetClassInfo());
  // The base class's SetText is called directly, so that filling the copy makes no undo step and
  // no log entry.
  copy->TBVarString2::SetText(GetText());
  return copy;
}

bool TStreamNameID::SetText(const std::wstring& text) {
  // Equal text returns false before anything is saved for undo or logged.
  if (text == GetText()) return false;
  TQRBPropertyData data(text);
  previous_ = GetText();
  // Has to run before the text is stored, since the undo step is given GetText() as the old value.
  BeforeUpdate(data);
  // Stored also without a property cache: the project's stream renaming sets names so, and
  // would otherwise report renames that never happened.
  const bool stored = TBVarString2::SetText(text);
  AfterUpdate(data);
  return stored;
}

bool TStreamNameID::SetTextFromValue(IBlockValue* value) {
  return value && SetText(value->GetAsText(false));
}

void TStreamNameID::SetPropertyCache(IQRBProperty* cache) {
  propertyCache_ = cache;
  // Attaching a cache reports its current value at once, which may also write a log line; passing
  // null only detaches.
  if (cache) AfterUpdate(cache->GetCachedValue());
}

void TStreamNameID::BeforeUpdate(TQRBPropertyData& data) {
  // With a cache, the preparation is left to it. Without one, the old text is saved on the owner
  // directly, provided a project, an owner and an undo manager exist.
  if (propertyCache_) {
    propertyCache_->BeforeValueUpdate(nullptr, data);
    return;
  }
  IBlockObject* owner = GetOwner();
  TUndoManager* undo = project_ && owner ? project_->GetUndoManager() : nullptr;
  if (undo) undo->SaveObject(owner, L"TStreamNameID BeforeUpdate", L"StreamAbo", GetText());
}

void TStreamNameID::AfterUpdate(TQRBPropertyData& data) {
  if (propertyCache_) propertyCache_->AfterValueUpdate(data);
  auto& log = Qrbinfo_ns::InfoFormatter();
  // Leaves before the owner's name is looked up and formatted, as most of the cost below would be
  // wasted on a filtered message.
  if (log.GetMessageLevel() < 5 || !log.Passes(kStreamNameLogLevel)) return;
  auto* edit = dynamic_cast<IQRBEditObject*>(GetOwner());
  const std::wstring ownerText = edit ? edit->GetName() : std::wstring(L"<unkn>");
  log.PrintMessage(kStreamNameLogLevel, L"StreamID %s changed to %s", ownerText.c_str(),
                   GetText().c_str());
}

// ---- audio-ID answers

IBaseDevice* TStreamNameID::GetOwnerDevice() {
  // A device anywhere up the parent chain wins. Only if there is none is the closest model object
  // met on the way asked for its device.
  IMPObject* nearest = nullptr;
  for (IBlockObject* at = GetOwner(); at; at = at->GetParent()) {
    if (auto* device = dynamic_cast<IBaseDevice*>(at)) return device;
    if (!nearest) nearest = dynamic_cast<IMPObject*>(at);
  }
  return nearest ? nearest->GetDevice() : nullptr;
}

IMPObject* TStreamNameID::HoldingModelObject() {
  IBlockObject* owner = GetOwner();
  if (!owner) return nullptr;
  // A container is never taken as the holder itself; the search starts at its parent. Any other
  // owner has to be a model object, or the result is null.
  if (dynamic_cast<IBBaseContainer*>(owner)) {
    for (IBlockObject* at = owner->GetParent(); at; at = at->GetParent())
      if (auto* model = dynamic_cast<IMPObject*>(at)) return model;
    return nullptr;
  }
  return dynamic_cast<IMPObject*>(owner);
}

bool TStreamNameID::IsAcceptedFrom(IAudioID* source) {
  TIDSourceInfo info;
  // Device and mixer are filled in only for a source with a provider type other than 0; otherwise
  // the info goes on with its defaults.
  if (source && source->GetProviderType() != 0) {
    info.SourceDevice = source->GetDevice();
    info.SourceMixer = source->GetVirtualMixer();
  }
  return Accepts(source, &info);
}

bool TStreamNameID::Accepts(IAudioID* source, TIDSourceInfo* info) {
  IMPObject* model = HoldingModelObject();
  // Without a holding model object there is nobody to object, so any source is accepted.
  if (!model) return true;
  // The model object can refuse first, even a null or empty source. Those two then pass without
  // the channel test.
  if (!model->AcceptsSource(this, source, info)) return false;
  // Only stream channels give a stream name.
  return !source || source->IsEmpty() || source->IsIOType37Channel();
}

bool TStreamNameID::AssignFrom(IAudioID* other) {
  auto* name = dynamic_cast<TStreamNameID*>(other);
  // The checks run left to right, so the text changes only after the source proved to be another
  // stream name and was accepted. Assigning an equal text gives false, because SetText reports no
  // change.
  return name && name != this && IsAcceptedFrom(other) && SetText(name->GetText());
}

bool TStreamNameID::AssignFrom(IQRBEditObject* source) {
  // An object that is not an audio ID becomes null in the cast, and the overload above turns that
  // into false.
  return AssignFrom(dynamic_cast<IAudioID*>(source));
}

}  // namespace Mpd_ns
