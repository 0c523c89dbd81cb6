#pragma once
// TEditControllerSelector: the rotary selectors of a device's audio system, added within the
// audio system's "RESOURCE.MAX_ROTARY_SELECTORS", removed, cut, copied and pasted.
// TEditControllerSelSrcList (Ctrlselsourcelist.h) and TEditControllerSelSourceItems
// (Ctrlselsourceitems.h) list the selector source lists and the entries of one list.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAudio;
}

namespace Qrbobjedit {

// Enters the selector, source-list and source-item classes in the controller factory's table.
bool RegisterSelectorControllers();

inline constexpr std::uint32_t kCtrlTypeSelector = 0x1120031;
inline constexpr std::uint32_t kCtrlTypeSelSrcList = 0x112001E;
inline constexpr std::uint32_t kCtrlTypeSelSourceItems = 0x112001F;
inline constexpr std::uint32_t kMsgMaxSelectorSources = 0xA0020057;

// The audio system that owns a vector of the audio system (the selectors, the source lists).
Mpd_ns::IAudio* SelectorAudioOfVector(Bo_ns::IBOBaseVector* vector);
// The limit constant of the audio system; 0 without one.
std::uint32_t SelectorLimitOf(Mpd_ns::IAudio* audio, const wchar_t* key);
// Column 0 the position counted from 1, column 1 the caption, others empty.
std::wstring SelectorRowText(TQRBEditControllerBase& controller, Bo_ns::IQRBEditObject* element,
                             std::int32_t column);

// The selectors of the audio system an object belongs to: the selectors vector itself, that of
// a selector, or that of an audio system; null for anything else.
Bo_ns::IBlockObject* SelectorsContextOf(Bo_ns::IBlockObject* object);

class TEditControllerSelector : public TEditControllerMPBOBase {
 public:
  TEditControllerSelector(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Selector"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeSelector; }

  Bo_ns::IBOBaseVector* GetSelectorsVector() const { return vector_; }
  std::uint32_t GetMaximum() const { return maximum_; }

 private:
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  std::uint32_t maximum_ = 0;
};

}  // namespace Qrbobjedit
