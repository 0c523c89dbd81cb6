#pragma once
// A fixed processing: a chain of DSP functions that a device applies to one source signal. It
// provides the processed signal as two stereo ranges of its own and keeps its functions, each a
// cost-table function ID with that function's parameter words. Classes: TFixedProc,
// TFixedProcFct.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
class IItemIDProvider;
}  // namespace Bo_ns

namespace Mpd_ns {

// {EED37D23-5C5A-4F08-BAE7-4767A425F4C9}
inline constexpr Bo_ns::TQRBClassID CLSID_TFixedProcFct = Bo_ns::MakeClassID(
    0xEED37D23, 0x5C5A, 0x4F08, {0xBA, 0xE7, 0x47, 0x67, 0xA4, 0x25, 0xF4, 0xC9});

// The provider type of a fixed processing's signals, and its function-list child.
constexpr std::uint8_t FIXEDPROC_PROVIDER_TYPE = 13;
constexpr std::uint32_t FIXEDPROC_FCTS_CHILD_ID = 2;
// Files before this version keep an EQ's quality in the old scale.
constexpr std::uint32_t FIXEDPROC_EQ_QUALITY_VERSION = 0x09000400;
constexpr std::uint8_t FIXEDPROC_EQ_FUNCTION = 10;
constexpr std::uint8_t FIXEDPROC_LOUDNESS_AGC_FUNCTION = 47;

// An EQ quality of the old scale in the present one (28 for 0 and 1, 3 for 30 and above).
std::uint32_t UpgradeEQQuality(std::uint32_t oldQuality);

class TFixedProcFct : public TMPObject, public IFixedProcFct {
 public:
  explicit TFixedProcFct(Bo_ns::IBlockObject* parent);
  ~TFixedProcFct() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TFixedProcFct"; }

  // IFixedProcFct
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBVBaseVector* GetParams() override { return &params_; }

  std::wstring GetTypeName() override { return L"DSP Proc"; }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Sets "Type" to 0.
  virtual void ResetType();

  std::uint8_t GetType() const { return type_; }
  Bo_ns::TBVVector<std::uint32_t>& Params() { return params_; }
  // The functions of the same type that stand before this one in its chain.
  std::uint32_t GetInstanceIndex();

 private:
  static void AfterTypeChange(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                              Bo_ns::TQRBPropertyData& newValue, int eventKind);
  void ApplyTypeDefaults();

  Bo_ns::TBVVector<std::uint32_t> params_;
  std::uint8_t type_ = 0;
};

class TFixedProc : public TMPXMLObject,
                   public TSignalProvidingObject,
                   public IFixedProc,
                   public Bo_ns::IItemIDProviding {
 public:
  explicit TFixedProc(Bo_ns::IBlockObject* parent);
  ~TFixedProc() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TFixedProc"; }

  // IFixedProc
  ISignalProvidingObject* AsSignalProvider() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetFcts() override { return &fcts_; }
  std::uint32_t CountFctsOfType(std::uint8_t functionID) override;
  bool IsFctExcluded(std::uint32_t functionID) override;

  // Null while the chain belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;
  // Rebuilds the provided signals, stereo when "Stereo" is set.
  virtual void UpdateAudioIDs();
  void UpdateAudioIDProviders() override { UpdateAudioIDs(); }

  std::wstring GetTypeName() override { return L"FP"; }
  std::wstring GetDescription(int flags) override;
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;

  TMPObjectVec& Fcts() { return fcts_; }
  bool IsStereo() const { return (flags_ & 0x80) != 0; }
  IAudioID* GetSource();
  // The read-only "SpecialInfo" bits.
  std::uint8_t GetSpecialInfo();

 private:
  static void AfterStereoChange(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                                Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterSourceChange(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                                Bo_ns::TQRBPropertyData&, int eventKind);
  void CreateProviders(bool stereo);

  TMPObjectVec fcts_;
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::uint8_t flags_ = 0;
};

Bo_ns::IQRBClass* CreateFixedProc(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateFixedProcFct(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
