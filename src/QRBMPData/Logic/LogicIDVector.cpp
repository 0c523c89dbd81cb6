/*
 * Keeps a list of logic IDs in which each element is built with the list's own owner, register,
 * label and flags, and only the value comes from outside. Resize and Insert construct elements in
 * place and then write the value through GetValueRef; CopyValues goes through Insert. Methods that
 * touch Store hold the list's lock, passing true where they change the list and false where they
 * only read it.
 */
#include "QRBMPData/Logic/LogicIDVector.h"

#include "QRBData/PropertyData.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {
template class TBVBaseVector<Mpd_ns::TLogicID>;
template class TBVIVector<Mpd_ns::TLogicID>;
}  // namespace Bo_ns

namespace Mpd_ns {

// Without an owner the type gets a null registry and a null block object; an owner without a
// project loses only the registry.
Bo_ns::ttyp LogicIDPropertyType(IMPObject* owner, const wchar_t* caption, std::int32_t flags) {
  IMPProject* project = owner ? owner->GetProject() : nullptr;
  const Bo_ns::TQRBVarParam params(
      Bo_ns::TQRBPropertyData(static_cast<void*>(project ? project->GetValueRegistry(1) : nullptr)),
      Bo_ns::TQRBPropertyData(std::wstring(caption)), Bo_ns::TQRBPropertyData(flags));
  return Bo_ns::ttyp(L"MP5_LOGICID", owner ? owner->AsBO() : nullptr, params);
}

TLogicIDVector::TLogicIDVector(Bo_ns::IBlockObject* owner, std::uint32_t id,
                               const wchar_t* elemName, TRegister* registry,
                               const std::wstring& label, std::uint32_t flags)
    : TBVIVector<TLogicID>(owner, id, elemName, 0, registry),
      owner_(owner),
      label_(label),
      flags_(flags) {}

TLogicID TLogicIDVector::GetDefaultValue() { return TLogicID(owner_, Register, label_, flags_); }

void TLogicIDVector::Resize(std::uint32_t count, const TLogicID* fill) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TLogicIDVector::Resize"));
  // Read before the list shrinks, so fill may point at an element that is dropped below. Going
  // from 5 to 3 removes the last two; going from 3 to 5 adds two with this value and leaves the
  // first three alone.
  const std::uint32_t value = fill ? const_cast<TLogicID*>(fill)->GetValue() : 0;
  while (Store.size() > count) Store.pop_back();
  while (Store.size() < count) {
    Store.emplace_back(owner_, Register, label_, flags_);
    *Store.back().GetValueRef() = value;
  }
}

TLogicID* TLogicIDVector::Insert(std::uint32_t index, const TLogicID* value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TLogicIDVector::Insert"));
  // With three elements, index 1 puts the new one before the second, while 3 or more appends.
  const bool atEnd = index == static_cast<std::uint32_t>(-1) || index >= Store.size();
  return Insert(atEnd ? Store.end() : Store.begin() + static_cast<std::ptrdiff_t>(index), value);
}

TLogicID* TLogicIDVector::Insert(iterator position, const TLogicID* value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TLogicIDVector::Insert"));
  iterator made = Store.emplace(position, owner_, Register, label_, flags_);
  if (value) *made->GetValueRef() = const_cast<TLogicID*>(value)->GetValue();
  return &*made;
}

TLogicID* TLogicIDVector::At(std::uint32_t index) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TLogicIDVector::At"));
  return index < Store.size() ? &Store[index] : nullptr;
}

void TLogicIDVector::LabelLogicIDs(const std::wstring& label) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TLogicIDVector::LabelLogicIDs"));
  // label_ keeps the constructor's text, so an element made later gets that text, not this one.
  for (TLogicID& id : Store) id.SetName(label);
}

void TLogicIDVector::CopyValues(TLogicIDVector& source) {
  // Copying a list onto itself would clear the values before they are read.
  if (&source == this) return;
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TLogicIDVector::CopyValues"));
  Qrbutil_ns::TBAutoLock sourceLock(&source, false, QRB_LOCK_SITE("TLogicIDVector::CopyValues"));
  Store.clear();
  for (TLogicID& id : source.Store) Insert(Store.end(), &id);
}

}  // namespace Mpd_ns
