/*
 * Supplies the code behind containers whose other users see only extern template declarations:
 * look-up by ID and number from text for the name lists, construction from a parameter list for
 * the object vectors, and the explicit instantiations. An ID look-up runs from the specialised
 * GetByID through NameByID to GetIteratorByID, under the vector's lock. Object vectors get
 * pointers into two process-wide sets, one of class IDs and one of names, each behind its own
 * mutex. An element type that the header declares extern needs its instantiation here, or code
 * that uses it fails to link.
 */
#include "QRBMPData/Project/MPDataTImplInst.h"

#include <limits>
#include <mutex>
#include <set>
#include <string>

#include "Platform/Guid.h"
#include "QRBData/PropertyData.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

// The text "-2147483648" also yields this value, so a caller cannot tell that one number from a
// text that is no number.
constexpr std::uint32_t kNoNumber = 0x80000000u;

// Decimal only: an optional sign and digits, within the signed 32-bit range.
std::uint32_t DecimalValueOf(const std::wstring& text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) negative = text[pos++] == L'-';
  // Catches the empty text and a lone sign; without it both would come out as 0.
  if (pos == text.size()) return kNoNumber;
  std::int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < L'0' || text[pos] > L'9') return kNoNumber;
    value = value * 10 + (text[pos] - L'0');
    // Checked after every digit, so value is at most 2147483648 before the next multiplication and
    // the 64-bit number cannot overflow, however long the text. The extra 1 lets "-2147483648"
    // through; "2147483648" passes here too and is refused once the sign has been applied.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return kNoNumber;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return kNoNumber;
  // "-5" comes back as 0xFFFFFFFB, its 32-bit two's complement pattern.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

template <typename T, int N>
IBlockValue* NameByID(TBVBaseVector<TIBString<T, N>>& vector, std::uint32_t id) {
  // GetIteratorByID takes the same lock again inside this one, so the sync object has to allow
  // nested locking by one thread. The outer lock covers both the search and the comparison with
  // the end.
  Qrbutil_ns::TBAutoLock lock(vector.GetSyncObject(), false,
                              QRB_LOCK_SITE("TBVVector<TIBString>::GetByID"));
  auto it = GetIteratorByID(vector, id);
  return it == vector.end() ? nullptr : &*it;
}

// Kept for the whole run: vectors hold pointers to their class ID and element name.
const TQRBClassID* KeptClassID(const TQRBClassID& id) {
  static std::mutex mutex;
  static std::set<TQRBClassID> kept;
  std::lock_guard<std::mutex> guard(mutex);
  // A std::set does not move its nodes, so the address stays good through later inserts; a
  // duplicate yields the address of the copy already there.
  return &*kept.insert(id).first;
}

// The kept class ID of a class-ID text; a text that is no GUID gives the empty class ID.
const TQRBClassID* KeptClassIDOf(const std::wstring& classText) {
  if (auto parsed = Platform::Guid::Parse(classText)) return KeptClassID(*parsed);
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2001, L"TBaseObjectVector::TBaseObjectVector - no class ID: '%s'", classText.c_str());
  return &EmptyClassID;
}

const wchar_t* KeptName(const std::wstring& name) {
  static std::mutex mutex;
  static std::set<std::wstring> kept;
  std::lock_guard<std::mutex> guard(mutex);
  // The stored string is not changed after the insert, so its character pointer lasts as long as
  // its node.
  return kept.insert(name).first->c_str();
}

}  // namespace

template <typename T, int N>
typename TBVBaseVector<TIBString<T, N>>::iterator GetIteratorByID(
    TBVBaseVector<TIBString<T, N>>& vector, std::uint32_t id) {
  Qrbutil_ns::TBAutoLock lock(vector.GetSyncObject(), false,
                              QRB_LOCK_SITE("TBVVector<TIBString>::GetIteratorByID"));
  auto it = vector.begin();
  for (; it != vector.end(); ++it)
    if (static_cast<std::uint32_t>(it->GetID()) == id) break;
  return it;
}

template TBVBaseVector<TIBString<std::uint16_t, 16>>::iterator GetIteratorByID(
    TBVBaseVector<TIBString<std::uint16_t, 16>>&, std::uint32_t);
template TBVBaseVector<TIBString<std::uint32_t, 16>>::iterator GetIteratorByID(
    TBVBaseVector<TIBString<std::uint32_t, 16>>&, std::uint32_t);
template TBVBaseVector<TIBString<std::uint32_t, 32>>::iterator GetIteratorByID(
    TBVBaseVector<TIBString<std::uint32_t, 32>>&, std::uint32_t);

// ---- the element-dependent members of the name lists ----

#define QRB_NAME_LIST_MEMBERS(T, N)                                                              \
  template <>                                                                                    \
  IBlockValue* TBVBaseVector<TIBString<T, N>>::GetByID(std::uint32_t id) {                       \
    return NameByID(*this, id);                                                                  \
  }                                                                                              \
  template <>                                                                                    \
  const IBlockValue* TBVBaseVector<TIBString<T, N>>::GetByID(std::uint32_t id) const {           \
    return NameByID(const_cast<TBVBaseVector&>(*this), id);                                      \
  }                                                                                              \
  template <>                                                                                    \
  std::uint32_t TBVBaseVector<TIBString<T, N>>::GetValueAt(std::uint32_t index) {                \
    Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBVVector<TIBString>::GetValueAt")); \
    return DecimalValueOf(Store.at(index).TextRef());                                            \
  }                                                                                              \
  template <>                                                                                    \
  std::uint32_t TBVBaseVector<TIBString<T, N>>::GetValueAt(std::uint32_t index) const {          \
    return const_cast<TBVBaseVector&>(*this).GetValueAt(index);                                  \
  }

// The header declares these specialisations ahead of its extern templates, so the class
// instantiations below leave the four members out and take them from here.
QRB_NAME_LIST_MEMBERS(std::uint16_t, 16)
QRB_NAME_LIST_MEMBERS(std::uint32_t, 16)
QRB_NAME_LIST_MEMBERS(std::uint32_t, 32)

#undef QRB_NAME_LIST_MEMBERS

template class TBVBaseVector<TIBString<std::uint16_t, 16>>;
template class TBVBaseVector<TIBString<std::uint32_t, 16>>;
template class TBVBaseVector<TIBString<std::uint32_t, 32>>;
template class TBVBaseVector<THexNum<std::uint16_t>>;
template class TBVVector<TIBString<std::uint16_t, 16>>;
template class TBVVector<TIBString<std::uint32_t, 16>>;
template class TBVVector<TIBString<std::uint32_t, 32>>;
template class TBVVector<THexNum<std::uint16_t>>;

// ---- object vectors ----

ObjectVectorParams ReadObjectVectorParams(const TQRBVarParam& params) {
  return ObjectVectorParams{KeptClassIDOf(params[0].GetText()), params[1].ToUInt32(),
                            KeptName(params[2].GetText()), params[3].ToUInt16()};
}

// Reads the same four entries as ReadObjectVectorParams; a change to the layout of the list has to
// be made in both.
template <>
TBaseObjectVector<Mpd_ns::IMPObject>::TBaseObjectVector(IBlockObject* parent,
                                                        const TQRBVarParam& params)
    : TBaseObjectVector(KeptClassIDOf(params[0].GetText()), parent, params[1].ToUInt32(),
                        KeptName(params[2].GetText()), params[3].ToUInt16()) {}

template class TBOVector<IBlockObject, 0, 0>;
template class TBaseObjectVector<IBlockObject>;
template class TBOVector<Mpd_ns::IMPObject, 0, 0>;
template class TBaseObjectVector<Mpd_ns::IMPObject>;
template class TBOVector<Mpd_ns::IDSPPlugin, 0, 0>;
template class TBaseObjectVector<Mpd_ns::IDSPPlugin>;

}  // namespace Bo_ns
