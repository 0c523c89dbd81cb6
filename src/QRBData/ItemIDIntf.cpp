/*
 * Supplies the stock filter decisions and the ordering of provider lists. TObjectIDSortLess turns
 * a sorter's three-way result into the less-than form, and the default filter and sorter are
 * single shared objects that callers must not delete.
 */
#include "QRBData/ItemIDIntf.h"

#include "QRBData/BlockObject.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UID.h"

namespace Bo_ns {

std::uint32_t TObjectIDFilter::GetDefault(IItemIDRefBase* reference) {
  if (!reference || !reference->GetDefinition() || !reference->GetDefinition()->GetSchema())
    return 0;
  return reference->GetDefinition()->GetSchema()->noneID;
}

bool TObjectIDFilter::IsNoneEntry(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema* schema) {
  return candidate && schema && !candidate->GetOwner() && candidate->GetID() == schema->noneID;
}

bool TFilterNoDefault::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema* schema,
                               TObjectIDResult* result) {
  // Unlike IsNoneEntry, this ignores the owner: the none ID alone refuses a candidate, and a null
  // candidate or schema is accepted.
  bool isNone = candidate && schema && candidate->GetID() == schema->noneID;
  if (!result) return !isNone;
  result->status = isNone ? -6 : 1;
  return result->status == 1;
}

TNoFilter* GetNoFilter() {
  static TNoFilter filter;
  return &filter;
}

int TObjectIDSortBase::Compare(IItemIDProvider* a, IItemIDProvider* b, IQRBClass*) {
  // Comparing instead of subtracting keeps far-apart signed keys from overflowing.
  int ka = a->GetSortKey(), kb = b->GetSortKey();
  if (ka == kb) return 0;
  return ka < kb ? -1 : 1;
}

namespace {

void OwnerUID(IItemIDProvider* provider, TUID& uid) {
  auto* owner = provider ? dynamic_cast<TBlockObject*>(provider->GetOwner()) : nullptr;
  if (owner) owner->GetUIDAsTUID(&uid);
}

}  // namespace

int TUIDSorter::Compare(IItemIDProvider* a, IItemIDProvider* b, IQRBClass*) {
  TUID ua, ub;
  OwnerUID(a, ua);
  OwnerUID(b, ub);
  return TUID::Compare(ua, ub);
}

TObjectIDSortBase* GetDefaultObjectIDSort() {
  static TObjectIDSortBase sorter;
  return &sorter;
}

bool TObjectIDSortLess::operator()(const TListObject& a, const TListObject& b) const {
  if (sorter_) {
    auto* ca = static_cast<IQRBClass*>(a.GetObjectPointer());
    auto* cb = static_cast<IQRBClass*>(b.GetObjectPointer());
    // The stored pointer is untyped, so the cast to a provider runs only once IsAddedAs confirms
    // it went in as IQRBClass.
    auto* pa = a.IsAddedAs(typeid(IQRBClass)) ? dynamic_cast<IItemIDProvider*>(ca) : nullptr;
    auto* pb = b.IsAddedAs(typeid(IQRBClass)) ? dynamic_cast<IItemIDProvider*>(cb) : nullptr;
    if (pa && pb) return sorter_->Compare(pa, pb, context_) < 0;
  }
  // The unsigned comparison puts a value of -1 after 5.
  return static_cast<std::uint32_t>(a.GetValue()) < static_cast<std::uint32_t>(b.GetValue());
}

}  // namespace Bo_ns
