#pragma once
// TEditControllerSuperOutputFct: the super output functions of one audio system, as the output
// function list shows its functions (numbering, stereo pairs, undo steps), within the device's
// limit on super output functions, which counts each listed function once. An input of a super
// output function or one of its conditional sources selects the function that owns it.
#include <cstdint>
#include <string>

#include "QRBMPLogic/Ctrloutputfcts.h"

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeSuperOutputFct = 0x1120034;

// Enters the class in the controller factory's table.
bool RegisterSuperOutputFctController();

// The super-output-function list of the audio system that holds an object; null for anything
// else.
Bo_ns::IBlockObject* SuperOutputFctsContextOf(Bo_ns::IBlockObject* object);

// The super output function an object belongs to: itself, the function of one of its inputs or
// of a conditional source of one; null for anything else.
Bo_ns::IBlockObject* SuperOutputFctOf(Bo_ns::IBlockObject* object);

class TEditControllerSuperOutputFct : public TEditControllerOFListBase {
 public:
  TEditControllerSuperOutputFct(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerSuperOutputFct() override;

  std::wstring GetElementTypeName() override { return L"Super Output Function"; }
  bool IsObjectListed(Bo_ns::IBlockObject* object) override;
  // The object the project tree navigates to, as the super output function that owns it.
  Bo_ns::IBlockObject* FindDefaultContext() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeSuperOutputFct); }
  std::int32_t GetUsed() override;

 protected:
  Bo_ns::IBOBaseVector* ListOf(Mpd_ns::IAudio* audio) override;
  void ReadCounts() override;
  const Bo_ns::TQRBClassID& ElementClass() override;
  void TakeRFromL(Bo_ns::IQRBEditObject* right, Bo_ns::IQRBEditObject* left) override;
  std::wstring CaptionSuffix() override { return L", Super Output Functions"; }
  std::wstring NoContextCaption() override { return std::wstring(); }
  std::wstring UndoSuffix() override { return L"SOF"; }
};

}  // namespace Qrbobjedit
