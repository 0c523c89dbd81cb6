/*
 * Holds the entry table of the talkback matrix: one byte per ordered pair of members, with a
 * connection state in the masked bits and the priority and list flags beside it. The toggles check
 * both indices, save the whole table for undo and then change one byte; the key refresh and the
 * row operations write without an undo step. Part of a state is derived from the project's
 * talkback keys, so UpdateFromKeys strips what keys had added and adds it again from the keys as
 * they are now. Members and rows are separate lists matched by index alone, so both must change
 * together.
 */
#include "QRBMPData/Mixer/TalkbackMatrix.h"

#include <array>
#include <typeinfo>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {
template class TBOVector<TBVVector<std::uint8_t>, 0, 0>;
}

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Each ID is used both when its child list is built and when DoIOObject streams it, so the two
// uses must stay the same.
constexpr std::uint32_t kMatrixMembersChildID = 2;
constexpr std::uint32_t kMatrixEntriesChildID = 3;
// Negative, because index 0 is a valid place in the member list.
constexpr int kNoMember = -1;

std::uint8_t TalkbackState(std::uint8_t entry) { return entry & TB_ENTRY_STATE_MASK; }

// Swaps the state and keeps the flags. The new state is OR-ed in without masking, so it must lie
// within TB_ENTRY_STATE_MASK or it would set flag bits.
std::uint8_t WithTalkbackState(std::uint8_t entry, std::uint8_t state) {
  return static_cast<std::uint8_t>((entry & ~TB_ENTRY_STATE_MASK) | state);
}

// The member number a key's "TBSrc" or "TBDest" names.
std::uint32_t TalkbackKeyMember(IQRBProperty* property) {
  TQRBPropertyData value;
  property->GetValue(value);
  // A member reference gives its number straight, without the conversion's trial casts.
  if (IQRBClass* object = value.GetObject(); object && typeid(*object) == typeid(TItemID))
    return static_cast<THexNum<std::uint32_t>*>(static_cast<TItemID*>(object))->GetValue() & 0xFF;
  // Only the low 8 bits count, so 0x0105 names member 5 and the result fits the 256-entry table in
  // UpdateFromKeys.
  return value.ToUInt32() & 0xFF;
}

// The project's keys with the talkback function, in key-list order, each with its source and
// destination properties; each is looked up once, as the refresh visits every key.
template <typename Visit>
void ForTalkbackKeys(IMPProject* project, Visit visit) {
  TMPObjectVec* keys = project ? project->GetKeys() : nullptr;
  if (!keys) return;
  static const std::wstring kTalkbackClass = L"TB";
  for (std::uint32_t k = 0; k < keys->Size(); ++k) {
    // The cast learnt once per class: a cross-cast per key costs more than the rest of the refresh.
    IKey* key = Qrbutil_ns::InterfaceCast<IKey>(keys->GetByIndex(k));
    if (!key || !key->HasFunctionClass(kTalkbackClass)) continue;
    IQRBPropertyManager* properties = key->AsMPO()->AsPM();
    IQRBProperty* source = properties->GetProperty(L"TBSrc", false);
    IQRBProperty* destination = source ? properties->GetProperty(L"TBDest", false) : nullptr;
    if (destination) visit(properties, source, destination);
  }
}

}  // namespace

TTalkbackMatrix::TMembers::TMembers(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName)
    : TMPObjectVec(&CLSID_TTalkbackMember, parent, id, elemName, 0) {}

IBlockObject* TTalkbackMatrix::TMembers::CreateElem() {
  // Tested before the element is made: at 127 members the 128th is still created, at 128 the
  // answer is null.
  return Size() < TB_MATRIX_MEMBER_LIMIT ? TMPObjectVec::CreateElem() : nullptr;
}

TTalkbackMatrix::TTalkbackMatrix(IBlockObject* parent, std::uint32_t id)
    : TMPObject(parent, id, 0, 0),
      members_(this, kMatrixMembersChildID, L"Member"),
      entries_(this, kMatrixEntriesChildID, L"Row") {
  SetClassInfo(&CLSID_TTalkbackMatrix);
}

TTalkbackMatrix::~TTalkbackMatrix() {
  // Raised before the lists are cleared, since each member's destructor asks IsClosing and would
  // otherwise clear its audio-ID providers.
  closing_ = true;
  members_.Clear();
  entries_.Clear();
}

void TTalkbackMatrix::BeforeDelete() {
  closing_ = true;
  TMPObject::BeforeDelete();
}

TTalkbackSystem* TTalkbackMatrix::GetSystem() {
  return dynamic_cast<TTalkbackSystem*>(TBlockObject::GetParent());
}

// Null both for an index past the end and for an element of another class, so callers need only
// one test.
TTalkbackMember* TTalkbackMatrix::MemberAt(std::uint32_t index) {
  return index < members_.Size() ? dynamic_cast<TTalkbackMember*>(members_.GetByIndex(index))
                                 : nullptr;
}

// Compares the low 8 bits of both numbers, and the first match in list order wins.
int TTalkbackMatrix::IndexOfNumber(std::uint32_t number) {
  for (std::uint32_t i = 0; i < members_.Size(); ++i) {
    IBlockObject* member = members_.GetByIndex(i);
    if (member && (member->GetID() & 0xFF) == (number & 0xFF)) return static_cast<int>(i);
  }
  return kNoMember;
}

void TTalkbackMatrix::DoIOObject(TBlockFilter* filter) {
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* members = &members_;
  filter->DoIONamedBO(L"&Members", &members, kMatrixMembersChildID);
  IBlockObject* entries = &entries_;
  filter->DoIONamedBO(L"&Entries", &entries, kMatrixEntriesChildID);
  // Members read back (an undo, a copy) take their addresses on the matrix device again; while
  // the reference names no device yet, the project's re-initialisation binds them later.
  if (filter->GetDirection() != BF_DIR_READ) return;
  // Passing false keeps the audio-ID providers that were just read and binds them to the device;
  // true would clear them and make new ones.
  if (TTalkbackSystem* system = GetSystem())
    if (IBaseDevice* device = system->GetMatrixDevice()) system->AttachMembers(false, device);
}

// ---- rows and entries

TTalkbackMatrix::TRow* TTalkbackMatrix::Row(std::uint32_t row) {
  if (row >= entries_.Size()) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2001, L"Index out of range while accessing %s (Class: %s)",
        entries_.GetUniquePath().c_str(), entries_.GetQualifiedClassName());
    return nullptr;
  }
  return entries_[row];
}

// The pointer leads into the row's own storage, so it must not be kept across a change of the
// member list. The message names the table for a bad row and the row itself for a bad column.
std::uint8_t* TTalkbackMatrix::Entry(std::uint32_t row, std::uint32_t column) {
  TRow* entries = Row(row);
  if (!entries) return nullptr;
  if (column >= entries->Size()) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2001, L"Index out of range while accessing %s (Class: %s)",
        entries->GetUniquePath().c_str(), entries->GetQualifiedClassName());
    return nullptr;
  }
  return &(*entries)[column];
}

std::uint8_t TTalkbackMatrix::GetEntry(std::uint32_t row, std::uint32_t column) {
  // Covers the range check as well as the read, so that the table cannot change between the two
  // for others who take this lock.
  Qrbutil_ns::TBAutoLock lock(&entries_, false, QRB_LOCK_SITE("TTalkbackMatrix::GetEntry"));
  const std::uint8_t* entry = Entry(row, column);
  return entry ? *entry : 0;
}

// Must run after the member has joined the list, because count has to include it. Going from two
// members to three, the two old rows grow to three entries and a third row is made with three
// zeros.
void TTalkbackMatrix::AddRowAndColumn() {
  const std::uint32_t count = members_.Size();
  const std::uint8_t zero = 0;
  for (std::uint32_t r = 0; r < entries_.Size(); ++r)
    if (TRow* row = entries_[r]) row->Insert(row->Size(), &zero);
  IBlockObject* made = entries_.InsertNew(-1);
  auto* row = dynamic_cast<TRow*>(made);
  if (!row) return;
  // The row's ID is picked from the row list and plays no part in finding the row; only its index
  // ties it to a member.
  row->SetID(entries_.GetLowestUniqueID(1), 0);
  row->Resize(count, &zero);
}

// Takes the member's place in the list, not its number. From three rows of three with index 1, the
// middle row goes first, then the middle byte of the two rows left, which gives two rows of two.
void TTalkbackMatrix::RemoveRowAndColumn(std::uint32_t index) {
  if (index < entries_.Size()) entries_.Delete(static_cast<int>(index));
  for (std::uint32_t r = 0; r < entries_.Size(); ++r)
    if (TRow* row = entries_[r]; row && index < row->Size()) row->Delete(static_cast<int>(index));
}

// Saves the whole table as it stands, so it must be called before the byte is written. Without an
// undo manager the edit goes ahead unsaved.
void TTalkbackMatrix::SaveEntries(const wchar_t* edit, const wchar_t* property) {
  if (IUndoManager* undo = GetProjectUndoManager()) undo->SaveObject(&entries_, edit, property, L"");
}

// ---- undoable entry changes

void TTalkbackMatrix::ToggleConnection(std::uint32_t row, std::uint32_t column) {
  std::uint8_t* entry = Entry(row, column);
  if (!entry) return;
  // Each case that changes the entry writes the whole byte, so the priority and list flags are
  // reset along with the state.
  switch (TalkbackState(*entry)) {
    case TB_STATE_NONE:
      SaveEntries(L"Make", L"Talkback Connection");
      *entry = TB_STATE_CONNECTED;
      break;
    case TB_STATE_CONNECTED:
      SaveEntries(L"Remove", L"Talkback Connection");
      *entry = 0;
      break;
    // Clearing the byte is not enough here: the next UpdateFromKeys would set the state again from
    // the keys, so the keys naming this pair are reset too.
    case TB_STATE_CONNECTED_KEY:
    case TB_STATE_KEY_ONLY: {
      SaveEntries(L"Remove", L"Talkback Connection");
      *entry = 0;
      TTalkbackMember* source = MemberAt(row);
      TTalkbackMember* destination = MemberAt(column);
      if (!source || !destination) break;
      // Keys name members by number, so the indices are translated first.
      const std::uint32_t from = source->GetID() & 0xFF, to = destination->GetID() & 0xFF;
      // The keys that made the pair connect no longer do.
      ForTalkbackKeys(GetProject(), [&](IQRBPropertyManager* key, IQRBProperty* source,
                                        IQRBProperty* destination) {
        // These two names are the key's properties and hide the members above. Both ends must
        // match: removing 3 to 5 leaves a key from 5 to 3 alone.
        if (TalkbackKeyMember(source) != from || TalkbackKeyMember(destination) != to) return;
        key->SetPropertyUInt32(L"TBSrc", 0);
        key->SetPropertyUInt32(L"TBDest", 0);
      });
      break;
    }
    default: break;
  }
}

void TTalkbackMatrix::TogglePriority(std::uint32_t row, std::uint32_t column) {
  std::uint8_t* entry = Entry(row, column);
  if (!entry) return;
  // The old flag only chooses the wording of the undo step; the XOR flips the bit either way.
  const bool set = (*entry & TB_ENTRY_PRIORITY) != 0;
  SaveEntries(set ? L"Unset" : L"Set", L"Talkback Connection Priority");
  *entry = static_cast<std::uint8_t>(*entry ^ TB_ENTRY_PRIORITY);
}

void TTalkbackMatrix::ToggleListEntry(std::uint32_t row, std::uint32_t column) {
  std::uint8_t* entry = Entry(row, column);
  if (!entry) return;
  const bool set = (*entry & TB_ENTRY_LIST_FLAG) != 0;
  SaveEntries(set ? L"Remove" : L"Add", L"Talkback List entry");
  *entry = static_cast<std::uint8_t>(*entry ^ TB_ENTRY_LIST_FLAG);
}

// ---- row list operations

void TTalkbackMatrix::ClearListFlags(std::uint32_t row) {
  // Entries without a connection keep their flag here, whereas SetListFlags marks the entire row
  // whatever the state.
  TRow* entries = Row(row);
  if (!entries) return;
  for (std::uint8_t& entry : *entries)
    if (TalkbackState(entry) != TB_STATE_NONE)
      entry = static_cast<std::uint8_t>(entry & ~TB_ENTRY_LIST_FLAG);
}

void TTalkbackMatrix::SetListFlags(std::uint32_t row) {
  TRow* entries = Row(row);
  if (!entries) return;
  for (std::uint8_t& entry : *entries) entry = static_cast<std::uint8_t>(entry | TB_ENTRY_LIST_FLAG);
}

// Relies on the stored states and does not read the keys, so UpdateFromKeys has to run first after
// a key change. Entries with no state keep the flag they had.
void TTalkbackMatrix::ListFlagsFromKeys(std::uint32_t row) {
  TRow* entries = Row(row);
  if (!entries) return;
  for (std::uint8_t& entry : *entries) {
    const std::uint8_t state = TalkbackState(entry);
    if (state == TB_STATE_CONNECTED_KEY || state == TB_STATE_KEY_ONLY)
      entry = static_cast<std::uint8_t>(entry | TB_ENTRY_LIST_FLAG);
    else if (state == TB_STATE_CONNECTED)
      entry = static_cast<std::uint8_t>(entry & ~TB_ENTRY_LIST_FLAG);
  }
}

// ---- key states

void TTalkbackMatrix::UpdateFromKeys() {
  // Takes away what earlier refreshes added; otherwise a pair would stay marked after its key had
  // gone.
  for (std::uint32_t r = 0; r < entries_.Size(); ++r) {
    TRow* row = entries_[r];
    if (!row) continue;
    for (std::uint8_t& entry : *row) {
      const std::uint8_t state = TalkbackState(entry);
      if (state == TB_STATE_CONNECTED_KEY) entry = WithTalkbackState(entry, TB_STATE_CONNECTED);
      else if (state == TB_STATE_KEY_ONLY) entry = WithTalkbackState(entry, TB_STATE_NONE);
    }
  }
  // Member numbers are 8 bit: one look-up table serves every key.
  std::array<int, 256> indexOf;
  indexOf.fill(kNoMember);
  for (std::uint32_t i = 0; i < members_.Size(); ++i)
    if (IBlockObject* member = members_.GetByIndex(i))
      indexOf[member->GetID() & 0xFF] = static_cast<int>(i);
  ForTalkbackKeys(GetProject(), [&](IQRBPropertyManager*, IQRBProperty* source,
                                    IQRBProperty* destination) {
    const int from = indexOf[TalkbackKeyMember(source)];
    const int to = indexOf[TalkbackKeyMember(destination)];
    // Number 0 names no member: no member is ever numbered 0.
    if (from == kNoMember || to == kNoMember) return;
    std::uint8_t* entry = Entry(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
    if (!entry) return;
    // A second key for the same pair finds a key state already set and matches neither test, so
    // duplicates change nothing.
    const std::uint8_t state = TalkbackState(*entry);
    if (state == TB_STATE_CONNECTED) *entry = WithTalkbackState(*entry, TB_STATE_CONNECTED_KEY);
    else if (state == TB_STATE_NONE) *entry = WithTalkbackState(*entry, TB_STATE_KEY_ONLY);
  });
}

// ---- import

std::uint32_t TTalkbackMatrix::ImportMembers(ITalkbackMatrix* other, std::wstring& messages) {
  // Members are matched by number and the other matrix's entries are not read. Null, another class
  // or this same matrix gives 0.
  auto* source = dynamic_cast<TTalkbackMatrix*>(other);
  if (!source || source == this) return 0;
  const std::uint32_t count = source->members_.Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    TTalkbackMember* imported = source->MemberAt(i);
    if (!imported) continue;
    const std::uint32_t number = imported->GetID();
    if (const int at = IndexOfNumber(number); at != kNoMember) {
      TTalkbackMember* existing = MemberAt(static_cast<std::uint32_t>(at));
      auto* ownSource = dynamic_cast<TAudioID*>(existing->GetPropertyObject(L"Source"));
      auto* otherSource = dynamic_cast<TAudioID*>(imported->GetPropertyObject(L"Source"));
      // A source missing on either side, or on both, counts as a mismatch and is reported.
      const bool sameSource = ownSource && otherSource && *ownSource == *otherSource;
      if (existing->GetPropertyText(L"Label", nullptr, L"") !=
              imported->GetPropertyText(L"Label", nullptr, L"") ||
          !sameSource)
        messages += Platform::FormatW(
            L"Talkback Member \"%s\": Existent and imported data don't match.\n",
            existing->GetName().c_str());
      continue;
    }
    // Null once the member limit is reached; the loop goes on, since later members may still match
    // existing ones and need comparing.
    auto* added = dynamic_cast<TTalkbackMember*>(members_.InsertNewObject(-1));
    if (!added) continue;
    // Replaces whatever number the insertion gave, because keys and mixers refer to members by
    // number.
    if (IItemIDProvider* provider = added->GetItemIDProvider()) provider->ChangeID(number);
    else added->SetID(number, 0);
    CopyIDProperty(added, imported, L"Source");
    added->GetLabel()->Assign(imported->GetLabel());
  }
  // This is the size of the other list, so members that were matched or passed over are counted
  // too.
  return count;
}

}  // namespace Mpd_ns
