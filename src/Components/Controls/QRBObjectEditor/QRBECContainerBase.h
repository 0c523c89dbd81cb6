#pragma once
// TQRBECContainerBase: the set of edit controllers that belong to one owner (a frame, a window,
// the application). Controllers register themselves through SetContainer; the container does
// not own them, and its destructor detaches those still registered.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"

namespace Qrbobjedit {

struct TQRBECContainerData {
  std::set<TQRBEditControllerBase*> controllers;
};

class TQRBECContainerBase : public IQRBEC_Container {
 public:
  TQRBECContainerBase();
  // Detaches the controllers still registered, so that none keeps pointing at a freed one.
  ~TQRBECContainerBase() override;
  TQRBECContainerBase(const TQRBECContainerBase&) = delete;
  TQRBECContainerBase& operator=(const TQRBECContainerBase&) = delete;

  // Only a TQRBEditControllerBase is taken; once.
  bool AddController(IQRBEditController* controller) override;
  bool RemoveController(IQRBEditController* controller) override;
  std::uint32_t GetControllerCount() override;
  std::uint32_t GetControllers(Bo_ns::TObjectsList* list) override;
  void DetachAll() override;
  IQRBEditClipboard* GetEditClipboard() override { return nullptr; }
  // "ECContainerBase(0x%08x)"
  std::wstring GetName() override;
  void OnControllerCreated(IQRBEditController*) override {}
  void OnControllerReleased(IQRBEditController*) override {}

 private:
  std::unique_ptr<TQRBECContainerData> data_;
};

}  // namespace Qrbobjedit
