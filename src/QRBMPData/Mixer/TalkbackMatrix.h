#pragma once
// The talkback matrix: the members of the talkback system and, for every ordered pair of them,
// one entry byte (connection state, talkback-list flag, priority). It stays square: n members,
// n rows of n entries, row r and column c belonging to the member at index r and c.
#include <cstdint>
#include <string>

#include "QRBData/BOVector.h"
#include "QRBData/BVVector.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Mpd_ns {

class TTalkbackMember;
class TTalkbackSystem;

inline constexpr Bo_ns::TQRBClassID CLSID_TTalkbackMatrix = Bo_ns::MakeClassID(
    0x8E62B967, 0xD0E0, 0x4751, {0xAF, 0x8A, 0xB3, 0x6D, 0x35, 0x12, 0x22, 0x38});

// The most members a matrix holds.
constexpr std::uint32_t TB_MATRIX_MEMBER_LIMIT = 128;

class TTalkbackMatrix : public TMPObject, public ITalkbackMatrix {
 public:
  using TRow = Bo_ns::TBVVector<std::uint8_t>;
  class TEntries : public Bo_ns::TBOVector<TRow> {
   public:
    TEntries(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName)
        : Bo_ns::TBOVector<TRow>(parent, id, elemName, 0) {}
    const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTalkbackMatrix::TEntries"; }
  };
  // The member list makes no element past the limit: an insertion then makes nothing, and a
  // read passes the further member blocks over.
  class TMembers : public TMPObjectVec {
   public:
    TMembers(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName);
    Bo_ns::IBlockObject* CreateElem() override;
  };

  TTalkbackMatrix(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~TTalkbackMatrix() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTalkbackMatrix"; }

  // ITalkbackMatrix
  IMPObject* AsMPO() override { return this; }
  IMPObjectVec* GetMembers() override { return &members_; }
  void UpdateFromKeys() override;
  // An index past the end is logged and answers 0.
  std::uint8_t GetEntry(std::uint32_t row, std::uint32_t column) override;
  void ToggleConnection(std::uint32_t row, std::uint32_t column) override;
  void TogglePriority(std::uint32_t row, std::uint32_t column) override;
  void ToggleListEntry(std::uint32_t row, std::uint32_t column) override;
  void ClearListFlags(std::uint32_t row) override;
  void SetListFlags(std::uint32_t row) override;
  void ListFlagsFromKeys(std::uint32_t row) override;
  std::uint32_t ImportMembers(ITalkbackMatrix* other, std::wstring& messages) override;

  // "&Members", then "&Entries" (no "Values" group).
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetDescriptionText() override { return L"Talkback"; }
  void BeforeDelete() override;

  TMPObjectVec& Members() { return members_; }
  TEntries& Entries() { return entries_; }
  TTalkbackMember* MemberAt(std::uint32_t index);
  // The index in the member list of the member with that number; -1 when there is none.
  int IndexOfNumber(std::uint32_t number);
  TTalkbackSystem* GetSystem();

  // The member hooks: a zero row and column for the member just appended, and the row and
  // column at index taken out.
  void AddRowAndColumn();
  void RemoveRowAndColumn(std::uint32_t index);
  // Set while the matrix goes: members then leave without touching the rest of the project.
  bool IsClosing() const { return closing_; }

 private:
  TRow* Row(std::uint32_t row);
  std::uint8_t* Entry(std::uint32_t row, std::uint32_t column);
  void SaveEntries(const wchar_t* edit, const wchar_t* property);

  bool closing_ = false;
  TMembers members_;
  TEntries entries_;
};

}  // namespace Mpd_ns
