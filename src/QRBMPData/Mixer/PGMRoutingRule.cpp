/*
 * Stores a 64-bit deny mask as a list of two 32-bit words and ties the rule to an item ID of its
 * project. The mask getter and setter join and split the words, while streaming and copying work
 * on the list itself. The ID provider is built on first use from the project, the parent list and
 * the mixer above it; insertion and deletion both go through that one getter.
 */
#include "QRBMPData/Mixer/PGMRoutingRule.h"

#include <string>

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreatePGMRoutingRule(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TPGMRoutingRule(parent));
}

TPGMRoutingRule::TPGMRoutingRule(IBlockObject* parent)
    : TMPObject(parent, 0, 0, 0), deny_(this, PGMRULE_DENY_CHILD_ID, L"PGMRule", 0) {
  SetClassInfo(&CLSID_TPGMRoutingRule);
  const std::uint32_t none = 0;
  // Both words exist from the start and are zero, so a new rule denies nothing.
  deny_.Resize(2, &none);
}

TPGMRoutingRule::~TPGMRoutingRule() {
  provider_.reset();
  deny_.ClearWithoutNotify();
}

IVirtualMixer* TPGMRoutingRule::GetVirtualMixer() {
  IBlockObject* vector = GetParent();
  // The direct parent is the list of rules and the mixer is one level higher, so a rule held
  // elsewhere gets null from the cast.
  return vector ? dynamic_cast<IVirtualMixer*>(vector->GetParent()) : nullptr;
}

std::uint8_t TPGMRoutingRule::GetMixerNumber() {
  IVirtualMixer* mixer = GetVirtualMixer();
  return mixer ? static_cast<std::uint8_t>(mixer->AsBO()->GetID()) : VMIXER_NONE;
}

IItemIDProvider* TPGMRoutingRule::GetItemIDProvider() {
  if (provider_) return provider_.get();
  IMPProject* project = GetProject();
  // Nothing is cached here, so a later call can still build the provider once the rule belongs to
  // a project.
  if (!project) return nullptr;
  auto* providing = dynamic_cast<IItemIDProviding*>(GetVirtualMixer());
  IBlockObject* self = this;
  provider_ = std::make_unique<TItemIDProvider>(
      self, providing ? providing->GetItemIDProvider() : nullptr, project->AsIR(),
      &IDSchemePGMRouting, dynamic_cast<IIDSpace*>(self->GetParent()));
  return provider_.get();
}

std::uint64_t TPGMRoutingRule::GetDenyMask() {
  // A list read short of its two words answers 0 for the missing ones.
  const std::uint64_t low = deny_.Size() > 0 ? deny_.GetValueAt(0) : 0;
  const std::uint64_t high = deny_.Size() > 1 ? deny_.GetValueAt(1) : 0;
  // The words {5, 1} give 0x100000005; high is already 64 bits wide, so the shift loses nothing.
  return (high << 32) | low;
}

bool TPGMRoutingRule::SetDenyMask(std::uint64_t mask) {
  if (mask == GetDenyMask()) return false;
  const auto low = static_cast<std::uint32_t>(mask & 0xFFFFFFFFu);
  const auto high = static_cast<std::uint32_t>(mask >> 32);
  // The object is saved before its words change, so the undo step holds the old mask.
  if (IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(this, L"Set", L"Talk attenuation", std::to_wstring(low));
  if (deny_.Size() < 2) {
    const std::uint32_t none = 0;
    deny_.Resize(2, &none);
  }
  deny_[0] = low;
  deny_[1] = high;
  return true;
}

void TPGMRoutingRule::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* deny = &deny_;
  filter->DoIONamedBO(L"&PGMDeny", &deny, PGMRULE_DENY_CHILD_ID);
}

bool TPGMRoutingRule::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TPGMRoutingRule*>(source);
  if (!other || other == this) return false;
  // The item ID is left out, so the copy keeps its own.
  GetLabel()->Assign(other->GetLabel());
  deny_.CopyFrom(&other->deny_);
  return true;
}

void TPGMRoutingRule::InitAfterInsert() {
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

void TPGMRoutingRule::BeforeDelete() {
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->UpdateReferences(nullptr);
  TMPObject::BeforeDelete();
}

}  // namespace Mpd_ns
