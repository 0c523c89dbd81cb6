#pragma once
// A level detector: watches one, two or six audio signals of its device and provides a level
// signal and a correlation signal on two consecutive logic addresses. Its number is an item ID
// of its own; surround sources need the loudness mode.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class TLogicProviderID;

// Formats and modes of a level detector.
constexpr std::uint8_t LEVELDETECT_FORMAT_MONO = 0;
constexpr std::uint8_t LEVELDETECT_FORMAT_STEREO = 1;
constexpr std::uint8_t LEVELDETECT_FORMAT_SURROUND = 2;
constexpr std::uint8_t LEVELDETECT_MODE_LOUDNESS = 2;

class TLevelDetect : public TMPXMLObject,
                     public ILevelDetect,
                     public Bo_ns::IItemIDProviding,
                     public ILogicIDProviding {
 public:
  explicit TLevelDetect(Bo_ns::IBlockObject* owner);
  ~TLevelDetect() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TLevelDetect"; }

  // ILevelDetect
  IMPObject* AsMPO() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  Bo_ns::IBVBaseVector* GetMCSources() override { return &sources_; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  std::uint8_t GetMode() override { return static_cast<std::uint8_t>((flags_ >> 5) & 3); }
  std::uint8_t GetFormat() { return static_cast<std::uint8_t>(flags_ & 3); }

  // Null while the detector belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // With flag set only the base block counts; else the level and correlation signals.
  std::uint32_t GetLogicProviderCount(std::uint8_t flag) override { return flag ? 1 : 2; }
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t base) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void AfterRead(Bo_ns::TBlockFilter*) override { UpdateMCSources(); }
  std::wstring GetTypeName() override { return L"LV"; }
  bool IsLogicRelated() override { return true; }
  // "LV n" (or "LC n" for the correlation block) with the position in the list, and the label.
  std::wstring GetDescription(int flags) override;
  std::wstring GetDescriptionOf(ILogicProviderID* block);
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;

  // Sizes and labels the sources by the format and binds "MC_SOURCES" to them.
  void UpdateMCSources();

  TAudioIDVector& Sources() { return sources_; }
  std::uint8_t GetFlags() const { return flags_; }
  ILogicProviderID* GetLevelBlock();
  ILogicProviderID* GetCorrelationBlock();

 private:
  static void BeforeFormatChange(void* self, Bo_ns::IQRBProperty*,
                                 const Bo_ns::TQRBPropertyData& oldValue,
                                 Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterFormatChange(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                                Bo_ns::TQRBPropertyData&, int eventKind);
  static void AfterModeChange(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                              Bo_ns::TQRBPropertyData& newValue, int eventKind);

  std::unique_ptr<TLogicProviderID> base_;
  std::unique_ptr<TLogicProviderID> level_;
  std::unique_ptr<TLogicProviderID> correlation_;
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  TAudioIDVector sources_;
  std::uint8_t flags_ = 0;
};

Bo_ns::IQRBClass* CreateLevelDetect(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
