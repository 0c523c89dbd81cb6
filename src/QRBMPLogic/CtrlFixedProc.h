#pragma once
// The processing objects of a device's audio system, each list within a "RESOURCE." limit of the
// audio system: TEditControllerFixedProc (the fixed processings), TEditControllerSwInserts (the
// switchable inserts) and TEditControllerDownmix (the 5.1 downmixes). Add, Remove, Cut, Copy and
// Paste; the fixed processings and the switchable inserts also choose their "Source" in the
// audio source window.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAudio;
class IBaseDevice;
class TAudioID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class IQRBAudioSourceLink;
class IQRBAudioSourcePicker;

// Enters the three classes in the controller factory's table.
bool RegisterFixedProcControllers();

inline constexpr std::uint32_t kCtrlTypeFixedProc = 0x112002D;
inline constexpr std::uint32_t kCtrlTypeSwInserts = 0x112002C;
inline constexpr std::uint32_t kCtrlTypeDownmix = 0x1120052;

class TEditControllerFixedProc : public TEditControllerMPBOBase {
 public:
  TEditControllerFixedProc(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerFixedProc() override;

  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Fixed Processing"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the row number, column 1 the element's name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // The clipboard holds objects of the listed class.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeFixedProc); }

  // The audio source window on the first selected element's "Source"; nothing without the
  // selection the list asks for.
  void SelectSource();
  // The page's link field took a source: it becomes the "Source" of the selection (action 58).
  bool SetSource(const Mpd_ns::TAudioID* source);

  Mpd_ns::IAudio* GetAudio() const { return audio_; }
  Bo_ns::IBOBaseVector* GetVector() const { return vector_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  std::int32_t GetMaximum() const { return maximum_; }

 protected:
  // The members of the family differ in these.
  virtual const Bo_ns::TQRBClassID& ListedClassID() const;
  virtual const wchar_t* LimitKey() const { return L"RESOURCE.MAX_FIXED_PROCESSINGS"; }
  virtual const wchar_t* CaptionTitle() const { return L"Fixed Processings"; }
  // The action that opens the audio source window; 0 where the list has none.
  virtual std::uint32_t SourceActionID() const { return 100; }
  // Whether a paste may follow: fewer elements than the limit with the clipboard's objects.
  virtual bool CanPasteHere();
  std::uint32_t Count() const;
  bool BelowLimit() const;

 private:
  Mpd_ns::IAudio* audio_ = nullptr;
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  std::int32_t maximum_ = 0;
  IQRBAudioSourcePicker* sourceFrame_ = nullptr;
  IQRBAudioSourceLink* link_ = nullptr;
};

class TEditControllerSwInserts final : public TEditControllerFixedProc {
 public:
  TEditControllerSwInserts(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerSwInserts() override;

  std::wstring GetCaption() override { return TEditControllerMPBOBase::GetCaption(); }
  std::wstring GetElementTypeName() override { return L"Switchable Inserts"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoCreateActions() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeSwInserts); }

 protected:
  const Bo_ns::TQRBClassID& ListedClassID() const override;
  const wchar_t* LimitKey() const override { return L"RESOURCE.MAX_SWITCHABLE_INSERTS"; }
  std::uint32_t SourceActionID() const override { return 101; }
  // Within the limit with the clipboard's objects; a cut may go back where it came from.
  bool CanPasteHere() override;
};

class TEditControllerDownmix final : public TEditControllerFixedProc {
 public:
  TEditControllerDownmix(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerDownmix() override;

  // A downmix the project tree navigates to gives the vector it stands in.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"5.1 Downmix"; }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeDownmix); }
  bool ContainsObject(Bo_ns::IBlockObject* object);

 protected:
  const Bo_ns::TQRBClassID& ListedClassID() const override;
  const wchar_t* LimitKey() const override { return L"RESOURCE.MAX_DOWNMIXES_ENH"; }
  const wchar_t* CaptionTitle() const override { return L"5.1 Downmix"; }
  std::uint32_t SourceActionID() const override { return 0; }
};

}  // namespace Qrbobjedit
