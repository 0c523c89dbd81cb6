/*
 * Implements a pool that is stored as a label and referred to by an item ID. The ID's provider is
 * made on first demand and then serves both ends of the pool's life: a new ID on insertion, and
 * the reset of references before deletion.
 */
#include "QRBMPData/Audio/InputPool.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Project/MPIDTypes.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateInputPool(IBlockObject* parent, TQRBClassInfo*&) { return new TInputPool(parent); }

TInputPool::TInputPool(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING),
      poolLabel_(static_cast<IBlockObject*>(this), INPUT_POOL_LABEL_LENGTH, L"", MPO_LABEL_OPTIONS,
                 nullptr) {
  SetClassInfo(&CLSID_TInputPool);
  SetUniqueNamePrefix(L"POOL");
}

TInputPool::~TInputPool() { provider_.reset(); }

IItemIDProvider* TInputPool::GetItemIDProvider() {
  // Null is not remembered as an answer, so a later call tries again.
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemePool);
  return provider_.get();
}

void TInputPool::DoIOObject(TBlockFilter* filter) { filter->DoIOValue(L"Label", &poolLabel_); }

bool TInputPool::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TInputPool*>(source);
  // Assigning a pool to itself reports false, meaning no change.
  if (!other || other == this) return false;
  return poolLabel_.AssignString(other->poolLabel_);
}

void TInputPool::AssignNewItemID() {
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

void TInputPool::ClearItemIDReferences() {
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->UpdateReferences(nullptr);
}

void TInputPool::BeforeDelete() {
  // References are reset while the pool and its provider still exist, before the base class takes
  // its own steps.
  ClearItemIDReferences();
  TMPObject::BeforeDelete();
}

}  // namespace Mpd_ns
