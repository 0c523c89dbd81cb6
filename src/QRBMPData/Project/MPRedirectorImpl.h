/*
 * Shows the elements of a target vector that carry the redirector's own mixer number as one
 * gapless list. The calls that read or move elements look up the target and its matching elements
 * afresh, so changes to the target show at the next call. GetTargetIndex turns a view position
 * into a target position for GetItem and Move, while Sort walks the target once and then keeps its
 * own index table. Calls that move elements change the target itself, so other views of the same
 * target see the new order too.
 */
#pragma once
// The member definitions of TMPRedirector, included by the units that instantiate it.
#include <algorithm>
#include <cwchar>
#include <vector>

#include "QRBData/BOVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBMPData/Project/MPRedirector.h"

namespace Mpd_ns {

namespace redirector_detail {

// The ID may arrive as a number or as decimal text. Text is read up to its first non-digit, so
// "12" gives 12 and text that starts with no number gives 0, the same as a missing parameter.
inline std::uint32_t ParamID(Bo_ns::TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 1) return 0;
  const Bo_ns::TQRBPropertyData& value = info->GetParam(0);
  return value.GetType() == Bo_ns::VT_LPWSTR
             ? static_cast<std::uint32_t>(std::wcstoul(value.GetTextChars(), nullptr, 10))
             : value.ToUInt32();
}

inline Bo_ns::IBlockObject* ParamTarget(Bo_ns::TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 2) return nullptr;
  const Bo_ns::TQRBPropertyData& value = info->GetParam(1);
  if (auto* object = dynamic_cast<Bo_ns::IBlockObject*>(value.GetObject())) return object;
  // static_cast checks nothing at run time, so whoever fills parameter 1 with a plain pointer must
  // have stored an IBlockObject pointer.
  return static_cast<Bo_ns::IBlockObject*>(value.GetPointer());
}

inline Bo_ns::IQRBEditObject* EditObjectOf(Bo_ns::IBlockObject* element) {
  return element ? dynamic_cast<Bo_ns::IQRBEditObject*>(element) : nullptr;
}

}  // namespace redirector_detail

template <typename T>
TMPRedirector<T>::TMPRedirector(Bo_ns::IBlockObject* owner, std::uint32_t id,
                                Bo_ns::IBlockObject* target)
    : TBORedirector<T>(owner, id, target), edit_(this) {}

// Both parameters are read in the base initialiser because the base is built before edit_, which
// at this point only stores the pointer to this object.
template <typename T>
TMPRedirector<T>::TMPRedirector(Bo_ns::IBlockObject* owner, Bo_ns::TQRBClassInfo* info)
    : TBORedirector<T>(owner, info, redirector_detail::ParamID(info),
                       redirector_detail::ParamTarget(info)),
      edit_(this) {}

template <typename T>
Bo_ns::TBOBaseVector* TMPRedirector<T>::TargetVector() {
  return this->target_ ? dynamic_cast<Bo_ns::TBOBaseVector*>(this->target_) : nullptr;
}

template <typename T>
std::uint8_t TMPRedirector<T>::GetMixerNumber() {
  Bo_ns::IBlockObject* parent = Bo_ns::TBlockObject::GetParent();
  // Only the low byte counts: a parent ID of 0x0103 gives mixer 3, and so does 0x0203.
  return parent ? static_cast<std::uint8_t>(parent->GetID() & 0xFF) : VMIXER_NONE;
}

template <typename T>
IVirtualMixer* TMPRedirector<T>::GetVirtualMixer() {
  for (Bo_ns::IBlockObject* at = Bo_ns::TBlockObject::GetParent(); at; at = at->GetParent())
    if (auto* mixer = dynamic_cast<IVirtualMixer*>(at)) return mixer;
  return nullptr;
}

// A null element, or one without the mixer-child interface, belongs to no view, whatever the
// number. Callers may therefore use an element without a null check once it has matched.
template <typename T>
bool TMPRedirector<T>::Matches(Bo_ns::IBlockObject* element, std::uint8_t number) {
  auto* child = element ? dynamic_cast<IVirtualMixerVirtualChild*>(element) : nullptr;
  return child && child->GetMixerNumber() == number;
}

template <typename T>
std::int32_t TMPRedirector<T>::GetCount() {
  Bo_ns::TBOBaseVector* target = TargetVector();
  if (!target) return 0;
  const std::uint8_t number = GetMixerNumber();
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < target->Size(); ++i)
    if (Matches(target->GetByIndex(i), number)) ++count;
  return count;
}

// With target elements of mixers 1, 2, 1, 1 and a view of mixer 1, view positions 0, 1, 2 give
// target positions 0, 2, 3, and position 3 gives -1. A target that is no vector gives 0 instead,
// so callers here test TargetVector first.
template <typename T>
std::int32_t TMPRedirector<T>::GetTargetIndex(std::int32_t viewIndex) {
  Bo_ns::TBOBaseVector* target = TargetVector();
  if (!target) return 0;
  if (viewIndex < 0) return -1;
  const std::uint8_t number = GetMixerNumber();
  std::int32_t position = 0;
  for (std::uint32_t i = 0; i < target->Size(); ++i) {
    if (!Matches(target->GetByIndex(i), number)) continue;
    if (position++ == viewIndex) return static_cast<std::int32_t>(i);
  }
  return -1;
}

template <typename T>
Bo_ns::IQRBEditObject* TMPRedirector<T>::GetItem(std::int32_t index) {
  Bo_ns::TBOBaseVector* target = TargetVector();
  // A target that is no vector is itself the item, for whatever index is asked, although GetCount
  // reports 0 for it.
  if (!target) return redirector_detail::EditObjectOf(this->target_);
  const std::int32_t at = GetTargetIndex(index);
  return at < 0 ? nullptr
                : redirector_detail::EditObjectOf(target->GetByIndex(static_cast<std::uint32_t>(at)));
}

// The result 0 means the first place and also an object that is not in the view; compare with
// GetItem(0) where the difference matters.
template <typename T>
std::int32_t TMPRedirector<T>::IndexOf(Bo_ns::IQRBEditObject* object) {
  Bo_ns::TBOBaseVector* target = TargetVector();
  if (!target || !object) return 0;
  const std::uint8_t number = GetMixerNumber();
  std::int32_t position = 0;
  for (std::uint32_t i = 0; i < target->Size(); ++i) {
    Bo_ns::IBlockObject* element = target->GetByIndex(i);
    if (!Matches(element, number)) continue;
    if (redirector_detail::EditObjectOf(element) == object) return position;
    ++position;
  }
  return 0;
}

template <typename T>
void TMPRedirector<T>::FillList(Bo_ns::TObjectsList* list) {
  Bo_ns::TBOBaseVector* target = TargetVector();
  if (!list || !target) return;
  const std::uint8_t number = GetMixerNumber();
  for (std::uint32_t i = 0; i < target->Size(); ++i) {
    Bo_ns::IBlockObject* element = target->GetByIndex(i);
    if (!Matches(element, number)) continue;
    // An element without an edit interface is still listed, with a null object and its ID. Entries
    // are added to what the list already holds.
    list->Add(Bo_ns::TListObject(redirector_detail::EditObjectOf(element),
                                 static_cast<std::int32_t>(element->GetID()), L"", 0));
  }
}

template <typename T>
bool TMPRedirector<T>::Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
  Bo_ns::TBOBaseVector* target = TargetVector();
  if (!target) return false;
  // Positions outside the view move nothing: the target would take -1 as a huge index.
  const std::int32_t targetFrom = GetTargetIndex(static_cast<std::int32_t>(from));
  const std::int32_t targetTo = GetTargetIndex(static_cast<std::int32_t>(to));
  if (from > 0x7FFFFFFFu || to > 0x7FFFFFFFu || targetFrom < 0 || targetTo < 0) return false;
  // A run past the end of the target would index beyond its elements.
  const std::uint32_t size = target->Size();
  const std::uint32_t highest = static_cast<std::uint32_t>(targetFrom > targetTo ? targetFrom : targetTo);
  // The higher of the two positions limits the run at both ends. With 10 elements, from 7, to 2
  // and a count of 5, the run is cut to 10 - 7 = 3. The count is in target places, not view
  // places.
  if (count > size - highest) count = size - highest;
  return target->Move(static_cast<std::uint32_t>(targetFrom), static_cast<std::uint32_t>(targetTo),
                      count);
}

template <typename T>
void TMPRedirector<T>::Sort(int kind) {
  Bo_ns::TBOBaseVector* target = TargetVector();
  if (!target || (kind != 2 && kind != 3)) return;
  // The view is walked once; every move then shifts the target indexes and captions it passes
  // over exactly as the target's own move does, so the steps are those of a walk per step.
  const std::uint8_t number = GetMixerNumber();
  // Entry k of both arrays describes the element at view position k, its target index and its
  // caption, so each move must update both alike.
  std::vector<std::uint32_t> at;
  std::vector<std::wstring> captions;
  for (std::uint32_t i = 0; i < target->Size(); ++i) {
    Bo_ns::IBlockObject* element = target->GetByIndex(i);
    if (!Matches(element, number)) continue;
    Bo_ns::IQRBEditObject* item = redirector_detail::EditObjectOf(element);
    at.push_back(i);
    captions.push_back(item ? item->GetName() : std::wstring());
  }
  // Code unit by code unit, as UTF-16 texts compare; a text before every longer one it begins.
  auto before = [kind](const std::wstring& a, const std::wstring& b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto ua = static_cast<std::uint16_t>(a[i]);
      const auto ub = static_cast<std::uint16_t>(b[i]);
      if (ua != ub) return kind == 2 ? ua < ub : ua > ub;
    }
    return kind == 2 ? a.size() < b.size() : a.size() > b.size();
  };
  // Each later caption that belongs before the one at i is moved to i, and the rest shift back;
  // equal captions keep their order. Example, ascending: captions C, A, B at targets 0, 2, 5. A
  // moves from 2 to 0, leaving A, C, B at 0, 1, 5; then B moves from 5 to 1, leaving A, B, C at 0,
  // 1, 2.
  for (std::size_t i = 0; i < at.size(); ++i) {
    for (std::size_t j = i + 1; j < at.size(); ++j) {
      if (!before(captions[j], captions[i])) continue;
      // A refused move ends the sort with the target in the order reached so far. Going on would
      // shift the two arrays away from what the target holds.
      if (!target->Move(at[j], at[i], 1)) return;
      // The view elements from i to j - 1 each stand one target place further on.
      for (std::size_t k = j; k > i; --k) at[k] = at[k - 1] + 1;
      std::rotate(captions.begin() + static_cast<std::ptrdiff_t>(i),
                  captions.begin() + static_cast<std::ptrdiff_t>(j),
                  captions.begin() + static_cast<std::ptrdiff_t>(j + 1));
    }
  }
}

}  // namespace Mpd_ns
