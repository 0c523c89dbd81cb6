/*
 * Implements a path of IDs as a value that can be copied, compared, streamed and turned into text
 * and back. Copying from another UID, whether by constructor, operator=, CopyFrom or Clone, ends
 * in Assign, which replaces the IDs and leaves parent, own ID and element name alone. Where Store
 * is changed here, the lock is taken with true; the locks taken with false go with reading. An ID
 * has 32 bits in memory but 16 in a stream. SetFromName reads back what GetAsName writes, and
 * GetHash is computed from the same text, so a change to that form affects both.
 */
#include "QRBData/UID.h"

#include <algorithm>
#include <deque>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

namespace {

const wchar_t* const kIDPathName = L"IDPath";
const wchar_t* const kUIDElemName = L"UID";
// Marks a name part that held no number. SetFromName drops it, so this one value cannot be read as
// an ID.
const std::uint32_t kNoNumber = 0x80000000u;

IQRBClass* CreateUID(IBlockObject* parent, TQRBClassInfo*& info) { return new TUID(parent, info); }

}  // namespace

TQRBClassInfo* UIDClassInfo() {
  // The ID, options and element name of a UID made from the description.
  static auto* info = new TQRBClassInfo(
      &ClassID_TUID,
      TQRBVarParam(TQRBPropertyData(std::uint32_t{0}), TQRBPropertyData(std::int32_t{0}),
                   TQRBPropertyData(kUIDElemName)),
      TQRBClassInfo::FLAG_SHARED);
  return info;
}

void RegisterUIDClass(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TUID))
    broker.Register(&ClassID_TUID, &CreateUID, "Bo_ns::TUID");
}

// ---- TIDsVector ----

TIDsVector::TIDsVector(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName)
    : TBVVector<std::uint32_t>(parent, id, elemName, 0) {}

TIDsVector::TIDsVector(IBlockObject* parent, TQRBClassInfo* info)
    : TBVVector<std::uint32_t>(parent, info) {}

// Both directions go through a temporary 16-bit vector, which does the actual streaming. A null
// filter does nothing.
void TIDsVector::DoIOObject(TBlockFilter* filter) {
  if (!filter) return;
  if (filter->GetDirection() == BF_DIR_WRITE) {
    TBVVector<std::uint16_t> shortIDs(nullptr, 0, ElemName, 0);
    bool cut = false;
    {
      Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TIDsVector::DoIOObject"));
      for (std::uint32_t id : Store) {
        // An ID too wide for the stream is not refused: 0x12345 goes out as 0x2345, and one
        // message per write reports it.
        if (id > 0xFFFFu) cut = true;
        const auto low = static_cast<std::uint16_t>(id & 0xFFFFu);
        shortIDs.Insert(static_cast<std::uint32_t>(-1), &low);
      }
    }
    if (cut)
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x2003, L"TIDsVector::DoIOObject - ID above 65535 stored as its low 16 bits in %s",
          GetUniquePath().c_str());
    shortIDs.DoIOObject(filter);
    return;
  }
  TBVVector<std::uint16_t> shortIDs(nullptr, 0, QRB_ELEMNAME_BVVECTOR, 0);
  shortIDs.DoIOObject(filter);
  // Taken only after the read, so the old IDs stay in place while the stream is being read.
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TIDsVector::DoIOObject"));
  Store.clear();
  for (std::uint16_t id : shortIDs) Store.push_back(id);
}

// ---- TUID ----

TUID::TUID(IBlockObject* parent, std::uint32_t id)
    : TIDsVector(parent, id, kIDPathName), editObject_(new TQRBEditObjectIBBC(this)) {
  if (!(*GetClassInfo()->GetClassID() == ClassID_TUID)) SetClassInfo(&ClassID_TUID);
}

// The delegated constructor has finished before the body runs, so GetUID fills a complete TUID. A
// null source leaves the path empty.
TUID::TUID(TBlockObject* source, IBlockObject* parent, std::uint32_t id) : TUID(parent, id) {
  if (source) source->GetUID(this);
}

TUID::TUID(IBlockObject* parent, TQRBClassInfo* info)
    : TIDsVector(parent, info), editObject_(new TQRBEditObjectIBBC(this)) {
  // A description without an element name still names a UID as descriptions of UIDs do.
  if (GetClassInfo()->GetParamCount() < 3) ElemName = kUIDElemName;
}

// Starts from an empty UID so that the copy gets an edit object of its own; a shared pointer would
// be deleted twice. The copy has no parent and ID 0.
TUID::TUID(const TUID& other) : TUID(static_cast<IBlockObject*>(nullptr), 0u) { *this = other; }

TUID::~TUID() { delete editObject_; }

// Accepts any value vector, not just a UID; null or another kind of object returns false and
// leaves the path unchanged. The IDs are gathered locally first, so this object's lock is not held
// while the other vector is read.
bool TUID::Assign(IQRBClass* other) {
  auto* values = dynamic_cast<IBVBaseVector*>(other);
  if (!values) return false;
  if (other == static_cast<IQRBClass*>(this)) return true;
  TStore copy;
  const std::uint32_t n = values->Size();
  for (std::uint32_t i = 0; i < n; ++i) copy.push_back(values->GetValueAt(i));
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TUID::Assign"));
  Store = std::move(copy);
  return true;
}

// The description supplies ID, options and element name, so the path itself has to be copied in
// after construction. The clone has no parent.
IQRBClass* TUID::Clone() {
  auto* info = new TQRBClassInfo(*GetClassInfo());
  TQRBClassInfo* passed = info;
  IQRBClass* created = nullptr;
  if (TQRBClassBroker* broker = FindQRBClassBroker();
      broker && broker->IsRegistered(&ClassID_TUID)) {
    created = broker->Create(&ClassID_TUID, nullptr, passed, false);
  } else {
    created = new TUID(nullptr, info);
  }
  if (auto* copy = dynamic_cast<TUID*>(created)) copy->CopyFrom(static_cast<TBlockObject*>(this));
  return created;
}

// Equal paths give equal hashes, as the text depends on the IDs alone. An empty path still hashes
// the text "UID".
std::uint32_t TUID::GetHash() {
  const std::string bytes = Platform::ToUtf16LE(GetAsName());
  Platform::MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  if (bytes.empty()) return 0;
  return Qrbutil_ns::CalcStreamCRC32(stream, static_cast<std::int32_t>(bytes.size()));
}

// A wrong index is no error: with three IDs, index 1 puts the new one before the second, while -1,
// 3 or 50 append it.
void TUID::Insert(int index, std::uint32_t id) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TUID::Insert"));
  if (index < 0 || static_cast<std::size_t>(index) >= Store.size()) Store.push_back(id);
  else Store.insert(Store.begin() + index, id);
}

void TUID::Append(std::uint32_t id) { Insert(-1, id); }

void TUID::SetAt(std::uint32_t index, std::uint32_t id) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TUID::SetAt"));
  if (index < Store.size()) Store[index] = id;
}

// A returned 0 may also be a real ID 0, so test Count first where the difference matters.
std::uint32_t TUID::PopBack() {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TUID::PopBack"));
  if (Store.empty()) return 0;
  const std::uint32_t id = Store.back();
  Store.pop_back();
  return id;
}

// IDs 1 and 12 give "<    1    12 >". The cast shows an ID above 0x7FFFFFFF as a negative number.
std::wstring TUID::GetAsText() {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TUID::GetAsText"));
  std::wstring text = L"<";
  for (std::uint32_t id : Store) text += Platform::FormatW(L"%5d ", static_cast<int>(id));
  return text + L">";
}

bool TUID::IsPrefixOf(IUID* other) {
  return IsPrefixOf(static_cast<const TUID*>(dynamic_cast<TUID*>(other)));
}

// An equal path counts as a prefix, and an empty path begins every path. <1 5> begins <1 5 9> but
// not <1 6 9>.
bool TUID::IsPrefixOf(const TUID* other) const {
  if (!other) return false;
  if (other->Count() < Count()) return false;
  for (std::uint32_t i = 0; i < Count(); ++i)
    if (other->At(i) != At(i)) return false;
  return true;
}

bool TUID::IsRelated(IBlockObject* other) {
  auto* uid = dynamic_cast<TUID*>(other);
  if (!uid) return false;
  return Count() <= uid->Count() ? IsPrefixOf(static_cast<const TUID*>(uid))
                                 : uid->IsPrefixOf(static_cast<const TUID*>(this));
}

std::wstring TUID::GetName() { return editObject_->GetName(); }
bool TUID::SetLabel(const std::wstring& label) { return editObject_->SetLabel(label); }
TBVarString2* TUID::GetLabel() { return editObject_->GetLabel(); }
bool TUID::EditHookTest1(IQRBEditObject* other) { return editObject_->EditHookTest1(other); }
bool TUID::EditHookTest2(IQRBEditObject* other) { return editObject_->EditHookTest2(other); }
int TUID::EditHookValue1() { return editObject_->EditHookValue1(); }
int TUID::EditHookValue2() { return editObject_->EditHookValue2(); }
void TUID::EditHookAction1() { editObject_->EditHookAction1(); }
void TUID::EditHookAction2() { editObject_->EditHookAction2(); }

// An empty source returns false although this path has been emptied by then, so false does not
// mean unchanged.
bool TUID::AssignFrom(IQRBEditObject* other) {
  auto* values = dynamic_cast<IBVBaseVector*>(other);
  if (!values) return false;
  return Assign(dynamic_cast<IQRBClass*>(other)) && Count() > 0;
}

// Identity, not equality: two UIDs with the same IDs are different edit objects.
bool TUID::IsSameObject(IQRBEditObject* other) {
  return other && other == static_cast<IQRBEditObject*>(this);
}

void TUID::CopyFrom(IBlockObject* source, const TBlockFilterVersion* versions) {
  if (auto* uid = dynamic_cast<TUID*>(source)) {
    if (uid != this) Assign(uid);
    return;
  }
  TBlockObject::CopyFrom(source, versions);
}

// The first differing ID decides, compared unsigned; if one path begins the other, the shorter
// comes first. The order is thus <1 5>, <1 5 0>, <1 6>. operator< relies on the result being
// exactly -1.
int TUID::Compare(const TUID& a, const TUID& b) {
  Qrbutil_ns::TBAutoLock lock(const_cast<TUID*>(&a), false, QRB_LOCK_SITE("TUID::Compare"));
  const std::uint32_t n = std::min(a.Count(), b.Count());
  for (std::uint32_t i = 0; i < n; ++i) {
    if (a.At(i) < b.At(i)) return -1;
    if (a.At(i) > b.At(i)) return 1;
  }
  if (a.Count() < b.Count()) return -1;
  if (a.Count() > b.Count()) return 1;
  return 0;
}

TUID& TUID::operator=(const TUID& other) {
  if (&other != this) CopyFrom(const_cast<TUID*>(&other));
  return *this;
}

// All or nothing: with four IDs here and three in source, position 1 overwrites the last three and
// returns 3, while position 2 would need a fifth place and returns 0 with nothing written.
std::uint32_t TUID::CopyAt(std::uint32_t position, const TUID& source) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TUID::CopyAt"));
  const std::uint32_t n = source.Count();
  // Summed wide: a position near the top of the range must not wrap into the path.
  if (std::uint64_t{Count()} < std::uint64_t{position} + n) return 0;
  for (std::uint32_t i = 0; i < n; ++i) Store[position + i] = source.At(i);
  return n;
}

std::wstring TUID::GetAsName() const {
  std::wstring text = L"UID";
  for (std::uint32_t id : Store) text += Platform::FormatW(L"_%d", static_cast<int>(id));
  return text;
}

// The path is cleared before the name is tested, so a rejected name leaves it empty. True does not
// promise that a number was read: "UID" alone succeeds with an empty path.
bool TUID::SetFromName(const std::wstring& name) {
  Clear();
  if (name.find(L"UID") == std::wstring::npos) return false;
  std::wstring text = name.size() > 3 ? name.substr(3) : std::wstring();
  while (!text.empty()) {
    // "UID_1_12" arrives here as "_1_12" and splits into an empty part, "1" and "12". A part that
    // does not convert is skipped and does not end the loop.
    const std::size_t sep = text.find(L'_');
    const std::wstring part = text.substr(0, sep);
    std::int32_t value = static_cast<std::int32_t>(kNoNumber);
    if (!Platform::TextToInt32(part, value)) value = static_cast<std::int32_t>(kNoNumber);
    // The cast also restores IDs above 0x7FFFFFFF, which GetAsName writes as negative numbers:
    // "-1" becomes 0xFFFFFFFF.
    if (static_cast<std::uint32_t>(value) != kNoNumber) Append(static_cast<std::uint32_t>(value));
    if (sep == std::wstring::npos) break;
    text.erase(0, sep + 1);
  }
  return true;
}

bool operator<(const TUID& a, const TUID& b) { return TUID::Compare(a, b) == -1; }

bool operator==(const TUID& a, const TUID& b) {
  if (a.Count() != b.Count()) return false;
  for (std::uint32_t i = 0; i < a.Count(); ++i)
    if (a.At(i) != b.At(i)) return false;
  return true;
}

}  // namespace Bo_ns
