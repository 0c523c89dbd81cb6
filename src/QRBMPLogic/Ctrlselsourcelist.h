#pragma once
// TEditControllerSelSrcList: the selector source lists of a device's audio system, added within
// "RESOURCE.MAX_SEL_SOURCE_LISTS" (a direct Add at the limit says so), removed, cut, copied and
// pasted; each row counts the list's entries.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAudio;
}

namespace Qrbobjedit {

// The source lists of the audio system an object belongs to: the lists vector itself, that of
// a source list, or that of an audio system; null for anything else.
Bo_ns::IBlockObject* SelSrcListsContextOf(Bo_ns::IBlockObject* object);

class TEditControllerSelSrcList : public TEditControllerMPBOBase {
 public:
  TEditControllerSelSrcList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Selector Source List"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 2: "1 Entry" or the count and " Entries".
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // At the limit the message 0xA0020057 and nothing added; else Add.
  void OnAdd(TQRBECAction* sender);
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override;

  Mpd_ns::IAudio* GetAudioSystem() const { return audio_; }
  Bo_ns::IBOBaseVector* GetListsVector() const { return vector_; }
  std::uint32_t GetMaximum() const { return maximum_; }

 private:
  Mpd_ns::IAudio* audio_ = nullptr;
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  std::uint32_t maximum_ = 0;
};

}  // namespace Qrbobjedit
