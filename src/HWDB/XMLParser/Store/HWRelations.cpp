/*
 * Stores keywords with their ordered terms, streams them through block filters and answers lookups
 * by keyword or key ID. Text enters through AddTerms, which splits a comma list and passes each
 * piece to AddKeyTerm; that finds or creates the relation and appends to its term vector. Queries
 * go the other way: the keyword is hashed to an ID, GetRelation finds the entry, and the relation
 * reads its terms by index. The term vector locks itself in each access, but a loop over Size and
 * GetValue is not one locked step.
 */
#include "HWDB/XMLParser/Store/HWRelations.h"

#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {
constexpr std::uint16_t kTermLength = 255;
}

// ---- THWTermVector

THWTermVector::THWTermVector(Bo_ns::IBlockObject* parent, std::uint32_t id)
    : Bo_ns::TBlockObject(parent, id, false, 0) {}

THWTermVector::~THWTermVector() { Clear(); }

// The vector owns its terms, so pointers handed out earlier by GetValue are dangling after this.
void THWTermVector::Clear() {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWTermVector::Clear"));
  for (Bo_ns::TBVarString2* term : terms_) delete term;
  terms_.clear();
}

std::uint32_t THWTermVector::Size() {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWTermVector::Size"));
  return static_cast<std::uint32_t>(terms_.size());
}

void THWTermVector::Append(const std::wstring& term) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWTermVector::Append"));
  terms_.push_back(new Bo_ns::TBVarString2(nullptr, kTermLength, term, 0, nullptr));
}

// The lock covers only the lookup, not the later use of the returned term, which stays owned by
// the vector.
Bo_ns::TBVarString2* THWTermVector::GetValue(std::uint32_t index) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWTermVector::GetValue"));
  return index < terms_.size() ? terms_[index] : nullptr;
}

std::wstring THWTermVector::GetText(std::uint32_t index) {
  Bo_ns::TBVarString2* value = GetValue(index);
  return value ? value->GetText() : std::wstring();
}

// Writing sends the terms in order under a read lock. Any other direction first empties the
// vector, and only reading then refills it, so a read replaces the old terms instead of adding to
// them.
void THWTermVector::DoIOObject(Bo_ns::TBlockFilter* filter) {
  filter->BeginValueList();
  if (filter->GetDirection() == Bo_ns::BF_DIR_WRITE) {
    Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWTermVector::DoIOObject"));
    for (Bo_ns::TBVarString2* term : terms_) filter->DoIOValue(L"Term", term, nullptr);
    return;
  }
  // Called before the write lock below is taken, as Clear takes its own.
  Clear();
  if (filter->GetDirection() != Bo_ns::BF_DIR_READ) return;
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWTermVector::DoIOObject"));
  std::int16_t status = 0;
  do {
    // DoIOValue needs an object to fill, so one is made before it is known whether another term
    // follows. The end-of-list status is noticed only after that, and the spare object is deleted.
    auto* term = new Bo_ns::TBVarString2(nullptr, kTermLength, L"", 0, nullptr);
    status = filter->DoIOValue(L"Term", term, nullptr);
    if (status < Bo_ns::BF_END_OF_LIST) terms_.push_back(term);
    else delete term;
  } while (status <= 0);
}

// ---- THWRelation

THWRelation::THWRelation(Bo_ns::IBlockObject* parent) : THWInfo(parent, 0), Terms(this, 2) {
  Bo_ns::TQRBPropertyInfoTypesEx descriptions[] = {{L"KEYWORD", &Bo_ns::ttypString127,
                                                    &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
                                                    &Bo_ns::tpresPlain}};
  AddProperties(descriptions, 1, Bo_ns::PROP_GROUP_FIXED_NAME);
}

std::wstring THWRelation::GetClassName() {
  return Platform::FormatW(L"Relations to %s", GetKeyword().c_str());
}

std::wstring THWRelation::GetKeyword() { return GetPropertyText(L"KEYWORD", nullptr, L""); }

// Accepts an optional sign followed by decimal digits only: "-12" goes on to the conversion, while
// "", "+", "1.5" and "0x10" return false with value untouched. The range check is left to
// TextToInt32.
bool THWRelation::GetKeywordAsInteger(std::int32_t& value) {
  const std::wstring keyword = GetKeyword();
  if (keyword.empty()) return false;
  std::size_t i = (keyword[0] == L'-' || keyword[0] == L'+') ? 1 : 0;
  if (i >= keyword.size()) return false;
  for (std::size_t k = i; k < keyword.size(); ++k)
    if (keyword[k] < L'0' || keyword[k] > L'9') return false;
  return Platform::TextToInt32(keyword, value);
}

void THWRelation::DoIOObject(Bo_ns::TBlockFilter* filter) {
  // BeginIO and EndIO work on this copy of the pointer, so the flag test and the child block below
  // still use the caller's filter.
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOProperty(GetProperty(L"KEYWORD", false));
  EndIO(f);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* terms = &Terms;
  filter->DoIONamedBO(L"&Terms", &terms, 2);
}

// Compares exactly, including case, so the caller has to bring the term into its stored form
// first.
bool THWRelation::ContainsTerm(const std::wstring& term) {
  const std::uint32_t n = Terms.Size();
  for (std::uint32_t i = 0; i < n; ++i)
    if (Terms.GetText(i) == term) return true;
  return false;
}

// Adds one entry per term, with the term's value and sub-value as the string parser finds them.
// The result is the count of the whole list after adding, so entries the caller already had in it
// are included.
std::int32_t THWRelation::ListTerms(Bo_ns::TObjectsList& list) {
  const std::uint32_t n = Terms.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    Bo_ns::TBVarString2* term = Terms.GetValue(i);
    const std::wstring text = term->GetText();
    std::int32_t value = 0;
    std::int32_t subValue = 0;
    Bo_ns::IQRBClass* context = this;
    if (TStringParser::GetIdentifierValue(text, value, context, 0, 0)) {
      // Set again before the second call because the first one may have changed context.
      context = this;
      if (!TStringParser::GetIdentifierValue(text, subValue, context, 1, 0)) subValue = 0;
    } else {
      // A term without an identifier value still gets an entry, marked by this fixed number and
      // sub-value 0.
      value = 0x7FFFFFFA;
      subValue = 0;
    }
    list.Add(
        Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(term), value, text.c_str(), subValue));
  }
  return static_cast<std::int32_t>(list.Count());
}

// ---- THWRelations

THWRelations::THWRelations(Bo_ns::IBlockObject* parent, std::uint32_t index,
                           const wchar_t* elemName)
    : THWDBObjectVector(&ClassID_THWRelation, parent, index, elemName) {}

THWRelations::~THWRelations() = default;

// Null when no entry has the ID or the entry is not a THWRelation.
THWRelation* THWRelations::GetRelation(std::uint32_t keyID) {
  return dynamic_cast<THWRelation*>(GetByID(keyID));
}

// Without a list this only counts the terms; an unknown key gives 0 and leaves the list alone.
std::int32_t THWRelations::ListTerms(std::uint32_t keyID, Bo_ns::TObjectsList* list) {
  THWRelation* relation = GetRelation(keyID);
  if (!relation) return 0;
  if (list) return relation->ListTerms(*list);
  return static_cast<std::int32_t>(relation->Terms.Size());
}

std::int32_t THWRelations::ListTerms(const std::wstring& keyword, Bo_ns::TObjectsList* list) {
  return ListTerms(HWKeyID(keyword), list);
}

bool THWRelations::HasTerm(const std::wstring& keyword, const std::wstring& term) {
  THWRelation* relation = GetRelation(HWKeyID(keyword));
  if (!relation) return false;
  // The search text is upper-cased and wrapped in the same kind of object, with the same length,
  // as the stored terms, so both sides of the exact comparison come from GetText of a
  // TBVarString2. Terms must be stored in upper case to be found.
  Bo_ns::TBVarString2 value(nullptr, kTermLength, Platform::ToUpper(term), 0, nullptr);
  return relation->ContainsTerm(value.GetText());
}

std::wstring THWRelations::GetFirstTerm(const std::wstring& keyword) {
  THWRelation* relation = GetRelation(HWKeyID(keyword));
  if (!relation || relation->Terms.Size() == 0) return std::wstring();
  return relation->Terms.GetText(0);
}

THWRelation* THWRelations::AddKeyTerm(const std::wstring& key, const std::wstring& term) {
  if (key.empty() || term.empty()) {
    if (IHWInfoDB* db = GetHWInfoDB())
      db->AddMessage(L"XML Import Warning: Relation with empty key or term!", nullptr);
  }
  // The ID is taken from the key as given, whereas HWKeyID upper-cases first. The key therefore
  // has to arrive in upper case, or the lookups by keyword compute a different ID.
  const std::uint32_t id = HWTextCRC(key);
  THWRelation* relation = GetRelation(id);
  if (!relation) {
    relation = dynamic_cast<THWRelation*>(InsertNewInfo(-1));
    if (!relation) return nullptr;
    // The new entry needs its ID at once, so that the next term for this key finds it instead of
    // creating a second relation.
    relation->SetID(id, 0);
    relation->SetPropertyText(L"KEYWORD", key);
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2006, L"Added KeyValue %s term=%s", key.c_str(),
                                           term.c_str());
  relation->Terms.Append(term);
  return relation;
}

// Adds the comma-separated terms one by one, in order. With nameSpace "NS" the text "$a, b" gives
// "NS.a" and then "NS.b"; without a namespace it gives "a" and "b". A trailing comma adds nothing,
// because the remaining text is then empty and the loop ends.
void THWRelations::AddTerms(const std::wstring& key, const std::wstring& nameSpace,
                            const std::wstring& termsText) {
  std::wstring terms = termsText;
  while (!terms.empty()) {
    const std::size_t comma = terms.find(L',');
    std::wstring item = comma == std::wstring::npos ? terms : terms.substr(0, comma);
    // Trimming comes first, since StripDollars removes only a '$' at the very start and would miss
    // one behind a blank.
    item = StripDollars(Platform::Trim(item));
    const std::wstring term = nameSpace.empty() ? item : nameSpace + L"." + item;
    AddKeyTerm(key, term);
    if (comma == std::wstring::npos) terms.clear();
    else terms.erase(0, comma + 1);
  }
}

}  // namespace Hwinfo_ns
