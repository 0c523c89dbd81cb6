/*
 * Creates audio ID elements in place with the list's own owner and register, then gives them just
 * the raw value of a source element. That value goes through UpdateProviderInfo, which also
 * refreshes the provider context. Resizing, inserting and element access each lock the list.
 */
#include "QRBMPData/Audio/AudioIDVector.h"

#include <string>

#include "QRBData/PropertyData.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {
// The header declares these instantiations extern, so this is where their code is generated;
// without them users of the list would not link.
template class TBVBaseVector<Mpd_ns::TAudioID>;
template class TBVIVector<Mpd_ns::TAudioID>;
}  // namespace Bo_ns

namespace Mpd_ns {

namespace {

// The broker's default options of an audio ID.
constexpr std::uint32_t kOwnedAudioIDOptions = 1;

// The raw value of a source element; 0 without one.
std::uint32_t AudioIDValueOf(const TAudioID* value) {
  return value ? const_cast<TAudioID*>(value)->GetValue() : 0u;
}

}  // namespace

TAudioIDVector::TAudioIDVector(Bo_ns::IBlockObject* owner, std::uint32_t id,
                               const wchar_t* elemName, TRegister* registry)
    : TBVIVector<TAudioID>(owner, id, elemName, 0, registry), owner_(owner) {}

TAudioID TAudioIDVector::GetDefaultValue() {
  return TAudioID(owner_, Register, std::wstring(), 0, kOwnedAudioIDOptions);
}

void TAudioIDVector::Resize(std::uint32_t count, const TAudioID* fill) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TAudioIDVector::Resize"));
  // Read before the list changes, so fill may point to one of its own elements.
  const std::uint32_t value = AudioIDValueOf(fill);
  while (Store.size() > count) Store.pop_back();
  while (Store.size() < count) {
    Store.emplace_back(owner_, Register, std::wstring(), 0, kOwnedAudioIDOptions);
    if (value != 0) Store.back().UpdateProviderInfo(nullptr, value);
  }
}

// Index -1 or one past the end appends. The iterator form locks again while this lock is held, so
// the lock must allow nesting.
TAudioID* TAudioIDVector::Insert(std::uint32_t index, const TAudioID* value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TAudioIDVector::Insert"));
  const bool atEnd = index == static_cast<std::uint32_t>(-1) || index >= Store.size();
  return Insert(atEnd ? Store.end() : Store.begin() + static_cast<std::ptrdiff_t>(index), value);
}

TAudioID* TAudioIDVector::Insert(iterator position, const TAudioID* value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TAudioIDVector::Insert"));
  iterator made = Store.emplace(position, owner_, Register, std::wstring(), 0, kOwnedAudioIDOptions);
  if (const std::uint32_t raw = AudioIDValueOf(value); raw != 0)
    made->UpdateProviderInfo(nullptr, raw);
  // The pointer holds only until the list next changes.
  return &*made;
}

TAudioID* TAudioIDVector::At(std::uint32_t index) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TAudioIDVector::At"));
  return index < Store.size() ? &Store[index] : nullptr;
}

}  // namespace Mpd_ns
