#pragma once
// A talkback member: one talk station of the project's talkback system, a row and a column of
// the talkback matrix. Its number is its block ID in the matrix's member list; its audio source,
// red-light logic, its two logic signals (talkback source and destination) and its audio-ID
// provider all live on the talkback system's matrix device.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class TLogicProviderID;
class TTalkbackMatrix;

inline constexpr Bo_ns::TQRBClassID CLSID_TTalkbackMember = Bo_ns::MakeClassID(
    0x0F68B697, 0x54E2, 0x4DA8, {0xAE, 0xFD, 0xCD, 0xCA, 0x12, 0x20, 0x93, 0xD5});

class TTalkbackMember : public TMPObject,
                        public TSignalProvidingObject,
                        public ITalkbackMember,
                        public Bo_ns::IItemIDProviding,
                        public ILogicIDProviding {
 public:
  explicit TTalkbackMember(Bo_ns::IBlockObject* parent);
  ~TTalkbackMember() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTalkbackMember"; }

  // ITalkbackMember
  ISignalProvidingObject* AsSignalProvider() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  IBaseDevice* GetMatrixDevice() override;

  // Null while the member belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // Both signals (destination first) while there is a matrix device, else none.
  std::uint32_t GetLogicProviderCount(std::uint8_t selector) override;
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t selector) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  IBaseDevice* GetDevice() override { return GetMatrixDevice(); }
  std::wstring GetTypeName() override { return L"Talk\\back\\"; }
  bool IsLogicRelated() override { return true; }
  bool SetLabel(const std::wstring& text) override { return TMPObject::SetLabel(text); }

  // Binds the signals to device: with recreate a new audio-ID provider there and the logic
  // signals moved to its allocation; without, the present ones re-registered; without a
  // device, none at all.
  void Attach(bool recreate, IBaseDevice* device);
  // The new member's row and column, its number and its signals.
  void InitAfterInsert() override;
  // Drops every reference to the member and its row and column.
  void BeforeDelete() override;

  TLogicProviderID* DestProvider() { return dest_.get(); }
  TLogicProviderID* SrcProvider() { return src_.get(); }

 private:
  TTalkbackMatrix* Matrix();
  void InsertIntoMatrix();
  void RemoveFromSystem();

  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::unique_ptr<TLogicProviderID> dest_;
  std::unique_ptr<TLogicProviderID> src_;
  // The signals look for their device while they are made; the member names none until it is
  // complete.
  bool constructed_ = false;
};

Bo_ns::IQRBClass* CreateTalkbackMember(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
