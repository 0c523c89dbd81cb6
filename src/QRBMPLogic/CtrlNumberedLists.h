#pragma once
// Numbered lists of one object vector within a "RESOURCE." limit of the vector's owner: the input
// pools of an audio system and the PGM routing rules of a virtual mixer, with Add, Remove, Cut,
// Copy and Paste; and the override values of a device (at most 100). Paste takes only objects of
// the listed class, never a cut back into the vector it came from, and only while the clipboard's
// objects fit below the limit.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAudio;
class IBaseDevice;
class IVirtualMixer;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeInputPool = 0x1120030;
inline constexpr std::uint32_t kCtrlTypePGMRules = 0x1120032;
inline constexpr std::uint32_t kCtrlTypeOverrides = 0x1120085;

// Enters the classes in the controller factory's table.
bool RegisterNumberedListControllers();

// The common part: the context vector, its owner's model object and the limit read from it.
class TEditControllerLimitedList : public TEditControllerMPBOBase {
 public:
  TEditControllerLimitedList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the row number, column 1 the object's name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;

  Bo_ns::IBOBaseVector* GetVector() const { return vector_; }
  std::uint32_t GetLimit() const { return limit_; }

 protected:
  virtual const Bo_ns::TQRBClassID& ListedClassID() const = 0;
  virtual const wchar_t* LimitKey() const = 0;
  std::uint32_t Count() const;

  Bo_ns::IBOBaseVector* vector_ = nullptr;
  Bo_ns::IBlockObject* ownerBlock_ = nullptr;
  std::uint32_t limit_ = 0;
};

class TEditControllerInputPool final : public TEditControllerLimitedList {
 public:
  TEditControllerInputPool(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerInputPool() override;
  std::wstring GetElementTypeName() override { return L"Input Pool"; }
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeInputPool); }
  Mpd_ns::IAudio* GetAudio() const { return audio_; }

 protected:
  const Bo_ns::TQRBClassID& ListedClassID() const override;
  const wchar_t* LimitKey() const override { return L"RESOURCE.MAX_INPUTPOOLS"; }

 private:
  Mpd_ns::IAudio* audio_ = nullptr;
};

class TEditControllerPGMRules final : public TEditControllerLimitedList {
 public:
  TEditControllerPGMRules(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerPGMRules() override;
  // A mixer the project tree navigates to gives its PGM routing rules.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"PGM Routing Rule"; }
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypePGMRules); }

  // Every selected rule gets the mask of denied PGM buses, in one undo step "Modify PGM Routing
  // Rule"; the list is rebuilt once when any rule changed. Nothing while the controller does not
  // edit. True when a rule changed.
  bool SetRuleMask(std::uint64_t mask);
  bool SetDeniedBuses(std::uint64_t mask) { return SetRuleMask(mask); }
  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }

 protected:
  const Bo_ns::TQRBClassID& ListedClassID() const override;
  const wchar_t* LimitKey() const override { return L"RESOURCE.MAX_PGM_ROUTINGRULES"; }

 private:
  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
};

// The override values of a device: "Label", the hardware's "BaseValue" and the "Value" that
// replaces it.
class TEditControllerOverrides final : public TEditControllerMPBOBase {
 public:
  TEditControllerOverrides(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerOverrides() override;
  std::wstring GetCaption() override { return L"Overrides"; }
  std::wstring GetElementTypeName() override { return L"Override Value"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeOverrides); }

  Bo_ns::IBOBaseVector* GetVector() const { return vector_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }

 private:
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
};

}  // namespace Qrbobjedit
