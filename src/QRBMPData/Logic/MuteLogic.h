#pragma once
// Mute logics and snapshot logics of a device. A mute logic is a named item that output
// routings select by its item ID; a snapshot logic names the logic signal that triggers a
// snapshot and takes only signals that can act as such a trigger.
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class ILogicID;

// {73A05223-7A56-48E5-8E64-AE25A112AB4F}
inline constexpr Bo_ns::TQRBClassID CLSID_TSnapshotLogic = Bo_ns::MakeClassID(
    0x73A05223, 0x7A56, 0x48E5, {0x8E, 0x64, 0xAE, 0x25, 0xA1, 0x12, 0xAB, 0x4F});

class IMuteLogic {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IMuteLogic() = default;
};

class ISnapshotLogic {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~ISnapshotLogic() = default;
};

class TMuteLogic : public TMPObject, public IMuteLogic, public Bo_ns::IItemIDProviding {
 public:
  explicit TMuteLogic(Bo_ns::IBlockObject* parent);
  ~TMuteLogic() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMuteLogic"; }

  // The single text "ObjectLabel".
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"ML"; }
  void InitAfterInsert() override;
  void BeforeDelete() override;

  IMPObject* AsMPO() override { return this; }
  // Null while the mute logic belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

class TSnapshotLogic : public TMPXMLObject, public ISnapshotLogic {
 public:
  explicit TSnapshotLogic(Bo_ns::IBlockObject* parent);
  ~TSnapshotLogic() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSnapshotLogic"; }

  // "Values" with "SourceID" and "ObjectLabel".
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"SLX"; }
  // Only unassigned sources, channel and fader functions and keys of the "UserDefined"
  // function can trigger a snapshot.
  bool AcceptsLogicSource(ILogicID* reference, ILogicID* source) override;
  // The source goes through the logic ID's editor assignment, so that a copy into another
  // device names that device's signals.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool IsLogicRelated() override { return true; }

  IMPObject* AsMPO() override { return this; }
};

Bo_ns::IQRBClass* CreateMuteLogic(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateSnapshotLogic(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
