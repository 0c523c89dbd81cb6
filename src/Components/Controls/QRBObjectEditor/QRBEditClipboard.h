#pragma once
// TQRBEditClipboard: the application's one clipboard for edit objects. Copy and cut put the
// selected elements of a controller into it (references, or clones for controllers that list
// owned clones) with the mode, the controller's kind and its context; paste reads them back,
// and after a paste of cut elements the clipboard deletes the cut elements from their old place
// through a temporary controller of their kind. It also remembers, per paste target, whether
// its content can be pasted there, until the content changes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "Platform/Guid.h"
#include "QRBData/ObjectsList.h"

namespace Qrbobjedit {

// The factory of edit controllers by kind code: a created controller is initialised and, with a
// container, entered in it; a released one leaves its container and is deleted.
class IQRBEditControllerFactory {
 public:
  virtual IQRBEditController* CreateController(IQRBEC_Container* container, std::uint32_t kind,
                                               TQRBEditCtrlBaseInit* init) = 0;
  virtual bool ReleaseController(IQRBEC_Container* container, IQRBEditController* controller) = 0;

 protected:
  ~IQRBEditControllerFactory() = default;
};

// The kind of an empty clipboard.
inline constexpr std::uint32_t kClipboardNoKind = 0x1120000;

class IQRBEditClipboard {
 public:
  virtual void Clear() = 0;
  virtual void AddObject(IQRBEditController* controller, std::uint32_t mode,
                         Bo_ns::IQRBEditObject* object) = 0;
  virtual Platform::Guid GetClassID() = 0;
  virtual std::uint32_t GetCount() = 0;
  virtual Bo_ns::IBlockObject* GetContext() = 0;
  virtual std::wstring GetDescription() = 0;
  virtual void GetObjects(Bo_ns::TObjectsList& list) = 0;
  virtual Bo_ns::TObjectsList& GetObjectList() = 0;
  virtual std::uint32_t GetMode() = 0;
  virtual void RemoveCutObjects(const Bo_ns::TObjectsList& skip) = 0;
  virtual void Changed() = 0;
  virtual std::uint32_t GetChangeTick() = 0;
  virtual void SetPasteRunning(bool running) = 0;
  virtual bool IsPasteRunning() = 0;
  virtual void SetPasteState(Bo_ns::IBlockObject* target, std::uint8_t state) = 0;
  virtual std::uint8_t GetPasteState(Bo_ns::IBlockObject* target) = 0;
  // Lets go of an object held by reference that its controller is about to delete.
  virtual void ForgetObject(Bo_ns::IQRBEditObject*) {}
  virtual ~IQRBEditClipboard() = default;
};

class TQRBEditClipboard : public IQRBEditClipboard {
 public:
  // Neither is owned; either may be null (then cut objects are not removed after a paste).
  TQRBEditClipboard(IQRBEditControllerFactory* factory, IQRBEC_Container* container);
  ~TQRBEditClipboard() override;
  TQRBEditClipboard(const TQRBEditClipboard&) = delete;
  TQRBEditClipboard& operator=(const TQRBEditClipboard&) = delete;

  void Clear() override;
  // A new mode or controller kind empties the clipboard first; an object is held once.
  void AddObject(IQRBEditController* controller, std::uint32_t mode,
                 Bo_ns::IQRBEditObject* object) override;
  Platform::Guid GetClassID() override;
  std::uint32_t GetCount() override { return objects_.Count(); }
  Bo_ns::IBlockObject* GetContext() override { return context_; }
  // Empty; one object's caption in double quotes; "(%d Elements)".
  std::wstring GetDescription() override;
  void GetObjects(Bo_ns::TObjectsList& list) override { list.Assign(objects_); }
  Bo_ns::TObjectsList& GetObjectList() override { return objects_; }
  std::uint32_t GetMode() override { return mode_; }
  void RemoveCutObjects(const Bo_ns::TObjectsList& skip) override;
  // A new change tick; the remembered paste states are forgotten.
  void Changed() override;
  std::uint32_t GetChangeTick() override { return changeTick_; }
  void SetPasteRunning(bool running) override { pasteRunning_ = running; }
  bool IsPasteRunning() override { return pasteRunning_; }
  void SetPasteState(Bo_ns::IBlockObject* target, std::uint8_t state) override;
  std::uint8_t GetPasteState(Bo_ns::IBlockObject* target) override;
  void ForgetObject(Bo_ns::IQRBEditObject* object) override;

  std::uint32_t GetKind() const { return kind_; }

 private:
  IQRBEC_Container* container_;
  IQRBEditControllerFactory* factory_;
  Bo_ns::TObjectsList objects_;
  std::uint32_t mode_ = 0;
  std::uint32_t kind_ = kClipboardNoKind;
  Bo_ns::IBlockObject* context_ = nullptr;
  // A counter, not a clock: two changes within one clock tick must not look like one.
  std::uint32_t changeTick_ = 0;
  bool pasteRunning_ = false;
  std::unordered_map<std::uint32_t, std::uint8_t> pasteStates_;
};

}  // namespace Qrbobjedit
