/*
 * Keeps the combined logics of a virtual mixer numbered by their position in the list. Each one
 * creates an item ID provider on first need, and number changes go through it so that references
 * follow. InitAfterInsert renumbers the siblings before the new entry takes its own number, and
 * BeforeDelete resets whatever still refers to the entry.
 */
#include "QRBMPData/Mixer/CombinedLogic.h"

#include <algorithm>
#include <vector>

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateCombinedLogic(IBlockObject* parent, TQRBClassInfo*&) {
  return new TCombinedLogic(parent);
}

TCombinedLogic::TCombinedLogic(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING) {
  SetClassInfo(&CLSID_TCombinedLogic);
  SetUniqueNamePrefix(L"COMBINEDLOGIC");
  TQRBPropertyInfoTypesEx label(L"Label", &TypeObjectLabel,
                                tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
                                &tpresPlain);
  AddProperty(label, PROP_GROUP_FIXED_NAME);
}

TCombinedLogic::~TCombinedLogic() {
  provider_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

IVirtualMixer* TCombinedLogic::GetVirtualMixer() {
  // The parent is the list and the list's parent is the mixer, hence the two steps up.
  IBlockObject* vector = GetParent();
  return vector ? dynamic_cast<IVirtualMixer*>(vector->GetParent()) : nullptr;
}

std::uint8_t TCombinedLogic::GetMixerNumber() {
  IVirtualMixer* mixer = GetVirtualMixer();
  return mixer ? static_cast<std::uint8_t>(mixer->AsBO()->GetID()) : VMIXER_NONE;
}

// The provider is made on first use because it needs the project's reference system. Without a
// project nothing is stored, so a later call tries again.
TItemIDProvider* TCombinedLogic::OwnProvider() {
  if (provider_) return provider_.get();
  IMPProject* project = GetProject();
  if (!project) return nullptr;
  auto* providing = dynamic_cast<IItemIDProviding*>(GetVirtualMixer());
  IBlockObject* self = this;
  provider_ = std::make_unique<TItemIDProvider>(
      self, providing ? providing->GetItemIDProvider() : nullptr, project->AsIR(),
      &IDSchemeCombinedLogic, dynamic_cast<IIDSpace*>(self->GetParent()));
  return provider_.get();
}

IItemIDProvider* TCombinedLogic::GetItemIDProvider() { return OwnProvider(); }

void TCombinedLogic::DoIOObject(TBlockFilter* filter) { filter->DoIOProperties(this); }

void TCombinedLogic::InitAfterInsert() {
  IBlockObject* parent = GetParent();
  auto* siblings = parent ? dynamic_cast<IBOBaseVector*>(parent) : nullptr;
  if (!siblings) return;
  // A bare renumbering would leave the references of a moved sibling on its old number, that
  // is on its neighbour: each sibling moves through its provider, which takes them along.
  // Moves down go first in ascending order, then moves up in descending order, so that no
  // sibling takes a number another still holds.
  struct Move {
    TCombinedLogic* logic;
    std::uint32_t to;
  };
  // With IDs 0, 1, 2 and a new entry inserted at position 1, the old 1 must become 2 and the old 2
  // must become 3. Both are moves up, so after the reversal 2 goes to 3 first and then 1 goes to
  // the freed 2. The new entry finally takes 1.
  std::vector<Move> down, up;
  for (std::uint32_t i = 0; i < siblings->Size(); ++i) {
    auto* logic = dynamic_cast<TCombinedLogic*>(siblings->GetByIndex(i));
    if (!logic || logic == this) continue;
    const std::uint32_t to = i;
    if (logic->GetID() > to) down.push_back({logic, to});
    else if (logic->GetID() < to) up.push_back({logic, to});
  }
  std::reverse(up.begin(), up.end());
  for (const std::vector<Move>* moves : {&down, &up})
    for (const Move& move : *moves) {
      TItemIDProvider* provider = move.logic->OwnProvider();
      if (provider) provider->ChangeOwnerID(move.to);
      else move.logic->SetID(move.to, 0);
    }
  // The entry's own position, found by identity because its ID is not settled yet.
  std::uint32_t own = 0;
  while (own < siblings->Size() && siblings->GetByIndex(own) != this) ++own;
  if (TItemIDProvider* provider = OwnProvider()) {
    // The entry first gets an ID of its own from the provider and is then moved to its position if
    // the two differ.
    provider->AssignNewID();
    if (GetID() != own) provider->ChangeOwnerID(own);
  } else {
    SetID(own, 0);
  }
}

void TCombinedLogic::BeforeDelete() {
  // This comes before the base clean-up, while the provider can still be reached through the
  // project and the mixer.
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->UpdateReferences(nullptr);
  TMPObject::BeforeDelete();
}

}  // namespace Mpd_ns
