#pragma once
// The hardware fitting of a device: its state, the suspension of fittings during batches of
// edits, the run that hands units and connections to a new fitter and switches the device over
// to it, the current-fitter reference, the fitting handler and the resource clouds the fitter
// answers. The device owns one and hands its fitting operations to it.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {
class TItemID;
class TObjectsList;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWFitter;
}

namespace Mpd_ns {

class TBaseDevice;

class TDeviceFitting {
 public:
  explicit TDeviceFitting(TBaseDevice& device);
  ~TDeviceFitting();
  TDeviceFitting(const TDeviceFitting&) = delete;
  TDeviceFitting& operator=(const TDeviceFitting&) = delete;

  std::int32_t GetFittingState() const { return state_; }
  // A fitted or failed device fits again on the next request; a running fitting stays.
  void ResetFittingState();
  // The state of a new device: not fitted.
  void ClearFittingState() { state_ = FITSTATE_NONE; }
  std::int32_t BeginFittingUpdate();
  std::int32_t EndFittingUpdate();
  // Fits the device unless a batch of edits holds it back (FITSTATE_DEFERRED) or a result
  // stands.
  std::int32_t RunFitting(bool flag);
  void NotifyFitting(Hwinfo_ns::IHWFitter* fitter, std::int32_t phase, std::int32_t state);
  // False when the handler and its object are the ones set already.
  bool SetFittingHandler(TFittingHandler handler, void* object);
  void GetHWFittingMessages(Bo_ns::TObjectsList* list);

  // The current fitter: the one the reference points at, null when it points at none; the
  // fitter made for the device takes its place. DelFitter deletes it.
  Hwinfo_ns::IHWFitter* GetCurrentFitter();
  Hwinfo_ns::IHWFitter* ResolveCurrentFitter();
  void SetCurrentFitterID(std::uint32_t fitterID);
  void DelFitter();

  // The units that share the resource with the unit, the unit first; each unit once.
  std::uint32_t GetResourceCloud(std::uint32_t unitID, Bo_ns::TObjectsList* cloud,
                                 const std::wstring& resource, bool withoutFitting);

 private:
  // The item number the current-fitter reference points at (0: none).
  std::uint32_t CurrentFitterID();
  std::uint32_t CollectResourceCloud(std::uint32_t unitID, Bo_ns::TObjectsList& cloud,
                                     const std::wstring& resource, std::uint32_t depth);

  TBaseDevice& device_;
  // The outcome of the last fitting: FITSTATE_NONE until one ran, then running, failed or fitted.
  std::int32_t state_ = FITSTATE_NONE;
  // Open BeginFittingUpdate calls, and the requests they held back.
  std::int32_t suspension_ = 0;
  std::int32_t pending_ = 0;
  TFittingHandler handler_ = nullptr;
  void* handlerObject_ = nullptr;
  Qrbutil_ns::TQRBSyncObject fitterLock_;
  // The current-fitter reference ("HWI_HWFITTER"), made on first use; guarded by fitterLock_.
  std::unique_ptr<Bo_ns::TItemID> currentFitter_;
};

}  // namespace Mpd_ns
