/*
 * Keeps a mixer's automix group, its plug-in and its item ID in step. The constructor makes the
 * plug-in and fixes its type, and each later change of the group's ID is passed on as a plug-in
 * parameter. The item ID provider is made only on demand, because it needs both a project and the
 * mixer's own provider. Insertion draws an ID from it, and deletion uses it to reset references to
 * the group.
 */
#include "QRBMPData/Mixer/AutomixGroup.h"

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Mixer/AutomixGroupPlugin.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateAutomixGroup(IBlockObject* parent, TQRBClassInfo*&) {
  return new TAutomixGroup(parent);
}

TAutomixGroup::TAutomixGroup(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, L"TAutomixGroup") {
  SetClassInfo(&CLSID_TAutomixGroup);
  SetUniqueNamePrefix(L"AMXGroup");
  TQRBPropertyInfoTypesEx label(L"Label", &TypeObjectLabel,
                                tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
                                &tpresPlain);
  AddProperty(label, PROP_GROUP_FIXED_NAME);
  plugin_ = std::make_unique<AutomixGroupPlugin>(this);
  plugin_->InitPlugin(AUTOMIX_PLUGIN_TYPE, 0);
}

// The provider was built with a pointer to this group, so it is released first, while the group is
// still whole.
TAutomixGroup::~TAutomixGroup() {
  provider_.reset();
  plugin_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// The group's direct parent is the vector that holds it; the mixer is one level higher. Without a
// vector, or with another kind of owner, the result is null.
IVirtualMixer* TAutomixGroup::GetVirtualMixer() {
  IBlockObject* vector = GetParent();
  return vector ? dynamic_cast<IVirtualMixer*>(vector->GetParent()) : nullptr;
}

// The mixer's ID is cut to eight bits, and a group outside a mixer reports VMIXER_NONE.
std::uint8_t TAutomixGroup::GetMixerNumber() {
  IVirtualMixer* mixer = GetVirtualMixer();
  return mixer ? static_cast<std::uint8_t>(mixer->AsBO()->GetID()) : VMIXER_NONE;
}

IMPObject* TAutomixGroup::GetPlugin() { return dynamic_cast<IMPObject*>(plugin_.get()); }

IItemIDProvider* TAutomixGroup::GetItemIDProvider() {
  // Once made, the provider is kept, along with the parent it was given. A null result is not
  // remembered, so a call that came too early can succeed later.
  if (provider_) return provider_.get();
  IMPProject* project = GetProject();
  if (!project) return nullptr;
  // Under the mixer's provider, so that the groups of two mixers are told apart: a group of a
  // mixer that has none yet (read with its device) waits for it. A provider without that parent
  // would stay without one and answer no key.
  auto* providing = dynamic_cast<IItemIDProviding*>(GetVirtualMixer());
  IItemIDProvider* parent = providing ? providing->GetItemIDProvider() : nullptr;
  if (providing && !parent) return nullptr;
  IBlockObject* self = this;
  provider_ = std::make_unique<TItemIDProvider>(
      self, parent, project->AsIR(),
      &IDSchemeAMXGroup, dynamic_cast<IIDSpace*>(self->GetParent()));
  return provider_.get();
}

// The letter is 0x41, "A", plus the ID, so ID 2 gives "(AMX Group C)". The name therefore changes
// when the group is renumbered.
std::wstring TAutomixGroup::GetDefaultName() {
  return Platform::FormatW(L"(%s %c)", GetTypeName().c_str(),
                           static_cast<wchar_t>(0x41 + GetID()));
}

void TAutomixGroup::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* plugin = plugin_.get();
  filter->DoIONamedBO(L"Plugin", &plugin, 0);
  // The plug-in's type is its block ID, which a form without block IDs does not carry: the
  // group's plug-in is always the automix one.
  if (filter->GetDirection() == BF_DIR_READ && plugin_ &&
      plugin_->GetPluginID() != AUTOMIX_PLUGIN_TYPE)
    plugin_->InitPlugin(AUTOMIX_PLUGIN_TYPE, 0);
}

bool TAutomixGroup::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TAutomixGroup*>(source);
  if (!other || other == this) return false;
  // Only the label goes across; the item ID and the plug-in with its settings remain this group's
  // own.
  GetLabel()->Assign(other->GetLabel());
  return true;
}

void TAutomixGroup::InitAfterInsert() {
  SetMixerNumber(GetMixerNumber());
  // Without a provider no ID is drawn, so the project and the mixer's provider should be in place
  // before insertion ends.
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

void TAutomixGroup::BeforeDelete() {
  // References are reset before the base class takes its part in the deletion, while the provider
  // can still be reached through the parents.
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->UpdateReferences(nullptr);
  TMPXMLObject::BeforeDelete();
}

void TAutomixGroup::AfterIDChange(std::uint32_t oldID, std::uint32_t newID) {
  TMPXMLObject::AfterIDChange(oldID, newID);
  // If the ID goes from 0 to 2, the plug-in's group parameter becomes 2.
  if (plugin_) plugin_->SetParm(AUTOMIX_GROUP_PARAM, static_cast<std::int32_t>(newID), false);
}

// Sends the same value as AfterIDChange, but on request, without the ID having to change.
void TAutomixGroup::UpdatePluginGroup() {
  if (plugin_) plugin_->SetParm(AUTOMIX_GROUP_PARAM, static_cast<std::int32_t>(GetID()), false);
}

}  // namespace Mpd_ns
