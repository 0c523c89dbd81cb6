#pragma once
// TEditControllerEncoders: the encoders selected in the console unit controller (encoder items
// of a fader unit, or TFT encoder elements), without a list control of its own. It makes the
// selected encoders independent of the unit's encoder bus, or makes them follow the bus again.
#include <cstdint>
#include <string>

#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IBaseDevice;
class IKeyCarrier;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// The console frame makes this controller itself: the controller factory has no such kind.
inline constexpr std::uint32_t kCtrlTypeEncoders = 0x112006E;

class TEditControllerEncoders : public TEditControllerMPBOBase {
 public:
  TEditControllerEncoders(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerEncoders() override;

  // The encoders come from the master only.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override { return L"Encoder"; }
  std::wstring GetElementTypeName() override { return L"Encoder"; }
  std::wstring GetActionName(std::uint32_t actionID) override;
  // 100 and 101 are undo steps.
  void InitOptions() override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // Rebuilds the encoder list; always a change.
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeEncoders); }

  // The encoder number of an element selected in a master: a TFT element of type 14 gives its
  // "EncoderProviderID", an encoder item ident (type 8) of an existing unit its index - 1.
  static bool GetEncoderNumber(Bo_ns::IQRBEditObject* element, Mpd_ns::IBaseDevice* device,
                               std::uint32_t& number);
  // Actions 100 and 101 on the parameters' source objects (their values are encoder numbers);
  // true when any encoder changed.
  bool MakeEncoderIndependent(TQRBEditCtrlDragObject* parameters);
  bool MakeEncoderDefault(TQRBEditCtrlDragObject* parameters);

  const Bo_ns::TObjectsList& GetEncoderList() const { return encoders_; }
  Mpd_ns::IKeyCarrier* GetKeyCarrier() const { return carrier_; }
  std::uint32_t GetContextRefreshCount() const { return refreshes_; }

 private:
  Mpd_ns::IBaseDevice* CarrierDevice() const;
  Mpd_ns::IKeyCarrier* MasterKeyCarrier(TQRBEditControllerBase* master);

  Bo_ns::TObjectsList encoders_;
  Mpd_ns::IKeyCarrier* carrier_ = nullptr;
  std::uint32_t refreshes_ = 0;
};

}  // namespace Qrbobjedit
