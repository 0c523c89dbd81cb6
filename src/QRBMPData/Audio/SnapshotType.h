#pragma once
// Channel setup types and the records of the setup numbers they may occupy on a device. A type
// is a project-wide object of the global data's "ChannelSnapshotType" list with an item ID from
// 1 to 20; a device keeps one position record per type (block ID = the type's ID) whose bit n
// says whether the type may use setup number n (0 to 255).
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// {C0278112-E356-4181-A0B4-E64EBBA7B82A} is the position's class ID (Device/DeviceClassIDs.h);
// the type's is CLSID_TSnapshotType (Global/GlobalData.h).

// The words of a position record: 8 words of 32 bits cover setup numbers 0 to 255.
constexpr std::uint32_t SNAPSHOTPOS_WORD_COUNT = 8;
constexpr std::uint32_t SNAPSHOTPOS_CHILD_ID = 2;

class TSnapshotType : public TMPObject, public ISnapshotType, public Bo_ns::IItemIDProviding {
 public:
  explicit TSnapshotType(Bo_ns::IBlockObject* parent);
  ~TSnapshotType() override;
  TSnapshotType(const TSnapshotType&) = delete;
  TSnapshotType& operator=(const TSnapshotType&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSnapshotType"; }
  std::wstring GetTypeName() override { return L"Ch Snap Type"; }
  // "Label" and "AuthGroup" in the sub-block "Values".
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void InitAfterInsert() override;
  // Removes the type's record from every device, rebuilds their setup lists and clears every
  // reference to the type.
  void BeforeDelete() override;
  // Label and user groups of another type; never its ID.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;

  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  // Null while the type belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

 private:
  Bo_ns::TItemIDProvider* OwnProvider();

  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

class TSnapshotPosition : public TMPObject, public ISnapshotPosition {
 public:
  explicit TSnapshotPosition(Bo_ns::IBlockObject* parent);
  ~TSnapshotPosition() override;
  TSnapshotPosition(const TSnapshotPosition&) = delete;
  TSnapshotPosition& operator=(const TSnapshotPosition&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSnapshotPosition"; }
  // The set as "&SetupNumbers" unless named children are skipped; no "Values" group. A record
  // read with fewer words is padded with zero words.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void InitAfterInsert() override {}
  // The record of type 1 allows every setup number.
  void BeforeIDChange(std::uint32_t oldID, std::uint32_t* newID) override;
  bool CanBeTagged() override { return false; }

  IMPObject* AsMPO() override { return this; }
  void AllowAll() override;
  bool IsAllowed(std::uint8_t setup) override;
  bool IsAnyAllowed() override;
  bool SetAllowed(std::uint8_t setup, bool allow) override;

  Bo_ns::TBVVector<std::uint32_t>& SetupNumbers() { return setupNumbers_; }

 private:
  void PadWords();

  Bo_ns::TBVVector<std::uint32_t> setupNumbers_;
};

Bo_ns::IQRBClass* CreateSnapshotType(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateSnapshotPosition(Bo_ns::IBlockObject* parent,
                                         Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
