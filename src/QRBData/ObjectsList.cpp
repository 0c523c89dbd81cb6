/*
 * Holds the ownership rules of list items and the searching, erasing and sorting of the list. An
 * item stores its object as an untyped pointer with the recorded interface type and two conversion
 * functions; cloning and deleting go through the class part those functions reach. Copying an item
 * clones an owned object, moving hands it over, and ReleaseObject is the one place that deletes
 * it. The list's operations build on this, so erasing or clearing items also lets go of their
 * objects. Searches are linear and answer the first match.
 */
#include "QRBData/ObjectsList.h"

#include <memory>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BString.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/StrUtils.h"

namespace Bo_ns {

// ---- TListObject ----

TListObject::TListObject(IQRBEditObject* object, const TListObject* source, bool clone) {
  // Only value, sub-value and caption come from source; its object, type and flags are not taken.
  if (source) {
    value_ = source->value_;
    subValue_ = source->subValue_;
    caption_ = source->caption_;
  }
  // Runs last and touches only the object fields, so the values copied above stay. With a null
  // object the item has no type.
  SetEditObject(object, clone);
}

TListObject& TListObject::operator=(const TListObject& other) {
  // Without this test, assigning an item to itself would release the object before copying it.
  if (&other == this) return *this;
  ReleaseObject();
  value_ = other.value_;
  subValue_ = other.subValue_;
  type_ = other.type_;
  flags_ = other.flags_;
  if (other.IsOwned()) {
    // The flag copied from other is cleared first, because this item owns nothing until TakeClone
    // succeeds. If cloning fails, the item keeps the type but has no object.
    flags_ &= static_cast<std::uint8_t>(~FLAG_OWNED);
    TakeClone(other.object_, other.toClass_, other.fromClass_);
  } else {
    object_ = other.object_;
    toClass_ = other.toClass_;
    fromClass_ = other.fromClass_;
  }
  caption_ = other.caption_;
  return *this;
}

TListObject& TListObject::operator=(TListObject&& other) noexcept {
  if (&other != this) {
    // MoveFrom overwrites the fields without looking at them, so an object owned so far has to be
    // released first.
    ReleaseObject();
    MoveFrom(other);
  }
  return *this;
}

// Expects an item that holds no object, either fresh or just released.
void TListObject::MoveFrom(TListObject& other) noexcept {
  value_ = other.value_;
  subValue_ = other.subValue_;
  caption_ = std::move(other.caption_);
  object_ = other.object_;
  toClass_ = other.toClass_;
  fromClass_ = other.fromClass_;
  type_ = other.type_;
  flags_ = other.flags_;
  // Emptying the source keeps its destructor from deleting the object that now belongs here. Its
  // value and sub-value stay.
  other.object_ = nullptr;
  other.toClass_ = nullptr;
  other.fromClass_ = nullptr;
  other.type_ = nullptr;
  other.flags_ = 0;
}

bool TListObject::operator==(const TListObject& other) const {
  return value_ == other.value_ && subValue_ == other.subValue_ && object_ == other.object_;
}

bool TListObject::operator<(const TListObject& other) const {
  // Compared unsigned, so -1 counts as 4294967295 and comes before 5, which comes before 3.
  auto value = static_cast<std::uint32_t>(value_),
       otherValue = static_cast<std::uint32_t>(other.value_);
  if (value != otherValue) return value > otherValue;
  int captions = Platform::CompareNoCase(other.caption_, caption_);
  if (captions != 0) return captions < 0;
  auto sub = static_cast<std::uint32_t>(subValue_),
       otherSub = static_cast<std::uint32_t>(other.subValue_);
  if (sub != otherSub) return sub > otherSub;
  if (object_ != other.object_) return std::less<const void*>()(other.object_, object_);
  // Two items equal in all fields are ordered by their own addresses, so their order depends on
  // where they are stored.
  return std::less<const void*>()(&other, this);
}

IQRBEditObject* TListObject::TryGetEditObject() const {
  // The recorded type has to match exactly, since a static_cast from void is valid only for the
  // type stored. Unlike GetEditObject, this neither logs a mismatch nor tries to convert, which
  // suits scans over mixed lists.
  return IsAddedAs(typeid(IQRBEditObject)) ? static_cast<IQRBEditObject*>(object_) : nullptr;
}

void TListObject::ReleaseObject() {
  if (object_ && IsOwned() && toClass_) {
    // The stored pointer is untyped and cannot be deleted as it is; the conversion recovers the
    // class part, through which the delete runs.
    IQRBClass* owned = toClass_(object_);
    flags_ &= static_cast<std::uint8_t>(~FLAG_OWNED);
    delete owned;
  }
  flags_ &= static_cast<std::uint8_t>(~FLAG_OWNED);
  object_ = nullptr;
  toClass_ = nullptr;
  fromClass_ = nullptr;
  type_ = nullptr;
}

// Leaves type_ to the caller, and changes no field when a conversion is missing or a step fails.
// Expects the item to hold no object, because object_ is overwritten.
void TListObject::TakeClone(void* object, TListToClass toClass, TListFromClass fromClass) {
  if (!object || !toClass || !fromClass) return;
  IQRBClass* source = toClass(object);
  if (!source) return;
  IQRBClass* copy = source->Clone();
  if (!copy) return;
  copy->Assign(source);
  // The pointer to the wanted interface can differ from the one to the class part, so the copy is
  // converted before it is stored.
  void* converted = fromClass(copy);
  if (!converted) {
    // The copy lacks the interface the item holds objects as: keeping it would leak it.
    delete copy;
    return;
  }
  object_ = converted;
  toClass_ = toClass;
  fromClass_ = fromClass;
  flags_ |= FLAG_OWNED;
}

void TListObject::ReportReadAsOtherType(const std::type_info& requested) const {
  // Only logs; GetObject goes on afterwards and tries the conversion through the class part.
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2002, L"TObjectsList element was added as interface '%s' but read as '%s'",
      SourceTypeName(GetAddedType()).c_str(), SourceTypeName(requested).c_str());
}

// ---- TObjectsList ----

TObjectsList::TObjectsList(const TObjectsList& other)
    : items_(other.items_), text_(other.text_), name_(other.name_), owner_(other.owner_) {}

TObjectsList::~TObjectsList() {
  // Lists with seven or more items at their end are reported with name and size.
  if (items_.size() > 6)
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2006, L"~TObjectsList(%s) size(%u).", name_.c_str(),
                                             static_cast<unsigned>(items_.size()));
  for (TListObject& item : items_) item.ReleaseObject();
}

TObjectsList& TObjectsList::Assign(const TObjectsList& other) {
  if (&other == this) return *this;
  // Also resets the user pointer. Owner and options of this list stay as they are and are not
  // taken from other.
  Clear();
  for (const TListObject& item : other.items_) items_.push_back(item);
  if (name_.empty()) name_ = other.name_;
  text_ = other.text_;
  return *this;
}

TObjectsList::iterator TObjectsList::Erase(iterator position) {
  // Released explicitly before removal, so an owned object is gone when the call returns.
  position->ReleaseObject();
  return items_.erase(position);
}

void TObjectsList::Clear() {
  for (TListObject& item : items_) item.ReleaseObject();
  items_.clear();
  userPointer_ = nullptr;
}

void TObjectsList::FreeEditObjects() {
  // An edit object is deleted only if its item owns it; one merely referred to is just forgotten.
  // Clear then handles items of other types.
  for (TListObject& item : items_)
    if (item.TryGetEditObject()) item.ReleaseObject();
  Clear();
}

std::uint8_t TObjectsList::CountValue(std::int32_t value) const {
  // Wraps at 256: exactly 256 matches give 0, so use ContainsValue to test for presence.
  std::uint8_t count = 0;
  for (const TListObject& item : items_)
    if (item.GetValue() == value) ++count;
  return count;
}

bool TObjectsList::FindByValue(std::int32_t value, TListObject& out) const {
  for (const TListObject& item : items_) {
    if (item.GetValue() == value) {
      // The caller gets a copy, with its own clone if the item owns its object, so changes to out
      // do not reach the list. Without a match out stays untouched.
      out = item;
      return true;
    }
  }
  return false;
}

bool TObjectsList::FindBySubValue(std::int32_t subValue, TListObject& out) const {
  for (const TListObject& item : items_) {
    if (item.GetSubValue() == subValue) {
      out = item;
      return true;
    }
  }
  return false;
}

bool TObjectsList::ContainsCaption(const wchar_t* caption) const {
  // Null is read as the empty caption and so finds an item without one.
  const std::wstring wanted = caption ? caption : L"";
  for (const TListObject& item : items_)
    if (Platform::CompareNoCase(item.GetCaption(), wanted) == 0) return true;
  return false;
}

bool TObjectsList::ContainsEditObject(IQRBEditObject* object) const {
  // The first item stands for the whole list: unless it was added as an edit object, the answer is
  // false without a look at the others.
  if (items_.empty() || !items_.front().IsAddedAs(typeid(IQRBEditObject))) return false;
  for (const TListObject& item : items_) {
    IQRBEditObject* held = item.TryGetEditObject();
    if (!held) continue;
    if (held == object || held->IsSameObject(object)) return true;
  }
  return false;
}

bool TObjectsList::ContainsItem(const TListObject& item) const {
  // Equality includes the object pointer, so an item with an owned object does not equal its copy,
  // which holds a clone.
  for (const TListObject& own : items_)
    if (own == item) return true;
  return false;
}

bool TObjectsList::EraseObject(const void* object) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    // Compares the stored pointer, which is that of the interface the object was added as. The
    // same object seen through another interface can have another address and is then not found.
    if (it->GetObjectPointer() == object) {
      Erase(it);
      return true;
    }
  }
  return false;
}

bool TObjectsList::EraseEditObject(IQRBEditObject* object, bool release) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    IQRBEditObject* held = it->TryGetEditObject();
    // Asks the held object itself whether it is the same, where EraseObject compares addresses
    // only. Removes the first match.
    if (held && held->IsSameObject(object)) {
      if (release) it->ReleaseObject();
      Erase(it);
      return true;
    }
  }
  return false;
}

TObjectsList& TObjectsList::EraseItems(const TObjectsList& other) {
  for (auto it = items_.begin(); it != items_.end();) {
    // Erase answers the position behind the removed item, so the iterator is advanced only when
    // the item stays.
    if (other.ContainsItem(*it)) it = Erase(it);
    else ++it;
  }
  return *this;
}

void TObjectsList::EraseValuePairs(const TObjectsList& other) {
  for (auto it = items_.begin(); it != items_.end();) {
    // Objects and captions play no part here, unlike in EraseItems.
    if (other.IndexOfValuePair(it->GetValue(), it->GetSubValue()) != -1) it = Erase(it);
    else ++it;
  }
}

std::int32_t TObjectsList::IndexOfObject(const void* object) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].GetObjectPointer() == object) return static_cast<std::int32_t>(i);
  return -1;
}

std::int32_t TObjectsList::IndexOfValue(std::int32_t value) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].GetValue() == value) return static_cast<std::int32_t>(i);
  // CompareByReferenceOrder depends on this -1: read unsigned it is the greatest index, which puts
  // unknown values last.
  return -1;
}

std::int32_t TObjectsList::IndexOfValuePair(std::int32_t value, std::int32_t subValue) const {
  MatchValuePair match(value, subValue);
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (match(items_[i])) return static_cast<std::int32_t>(i);
  return -1;
}

const wchar_t* TObjectsList::GetAsText(const wchar_t* separator) {
  // Built in a member so that the returned pointer outlives the call. With the separator ";" the
  // items 3 Mic and 4 Line give "3:Mic;4:Line;", with a separator after the last one too.
  text_.clear();
  const wchar_t* sep = separator ? separator : L"";
  for (const TListObject& item : items_)
    text_ +=
        Platform::FormatW(L"%d:%s%s", static_cast<int>(item.GetValue()), item.GetCaption(), sep);
  return text_.c_str();
}

void TObjectsList::FromCommaText(const std::wstring& text) {
  Clear();
  PrepareFill(static_cast<std::uint32_t>(Qrbutil_ns::StrCountChar(text, L',')));
  std::wstring token;
  for (std::uint32_t i = 0; Qrbutil_ns::StrGetToken(L',', text, i, token); ++i) {
    std::int32_t value = static_cast<std::int32_t>(QRB_UNDEFINED_ID);
    // Set again on failure, whatever the conversion left in value.
    if (!TextToInt32(token, value)) value = static_cast<std::int32_t>(QRB_UNDEFINED_ID);
    // "3,Mic" gives an item with value 3 and no caption, then one with the undefined value and the
    // caption Mic. A token that spells the undefined value as a number also keeps its text.
    if (value == static_cast<std::int32_t>(QRB_UNDEFINED_ID)) items_.emplace_back(value, token, 0);
    else items_.emplace_back(value, L"", 0);
  }
}

void TObjectsList::Sort() {
  // Stable, so items of equal value keep their order. Unsigned comparison puts -1 behind all
  // non-negative values. The direction is opposite to operator<, which puts the greatest value
  // first.
  std::stable_sort(items_.begin(), items_.end(), [](const TListObject& a, const TListObject& b) {
    return static_cast<std::uint32_t>(a.GetValue()) < static_cast<std::uint32_t>(b.GetValue());
  });
}

bool ListObject_FindIF_Caption::operator()(const TListObject& item) const {
  if (ignoreCase) return Platform::CompareNoCase(item.GetCaption(), caption) == 0;
  return caption == item.GetCaption();
}

namespace {

std::wstring PropertyTextOf(const TListObject& item, const std::wstring& name) {
  // Goes through TryGetEditObject, so an item of another type gives the empty text without a log
  // entry.
  auto* manager = dynamic_cast<IQRBPropertyManager*>(item.TryGetEditObject());
  return manager ? manager->GetPropertyText(name.c_str(), nullptr, std::wstring()) : std::wstring();
}

}  // namespace

bool CompareByPropertyText::operator()(const TListObject& a, const TListObject& b) const {
  const std::wstring left = PropertyTextOf(a, propertyName);
  const std::wstring right = PropertyTextOf(b, propertyName);
  // Descending swaps the operands instead of negating the result: equal texts then compare false
  // both ways, as the sort requires. Both texts are fetched anew for each comparison.
  return descending ? right < left : left < right;
}

}  // namespace Bo_ns
