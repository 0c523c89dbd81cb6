#pragma once
// The controller containers of the program's side: TQRBECContainerMP5Base announces its
// controllers to the application window (1226) and withdraws them (1227), each once, and hands
// out the application's edit clipboard; TQRBECContainerMP5 belongs to a window or frame,
// TQRBECContainerMP5BF to an editor frame, TQRBMP5_ECC_EOOwned to an edit object. None owns
// its controllers.
#include <cstdint>
#include <functional>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"
#include "QRBUtil/WindowHandle.h"

class QObject;

namespace Bo_ns {
class IQRBEditObject;
}

namespace Mixplan {
class TBaseFrame;
}

namespace Mpd_ns {

class IQrbMP5App;

// The controller option that marks a controller its container has announced.
inline constexpr std::uint32_t kEcoAnnounced = 12;

// What the containers give the application through the interface part.
class IQrbMP5EC_Container {
 public:
  virtual ~IQrbMP5EC_Container() = default;
  virtual IQrbMP5App* GetApplication() = 0;
};

class TQRBECContainerMP5Base : public Qrbobjedit::TQRBECContainerBase, public IQrbMP5EC_Container {
 public:
  IQrbMP5App* GetApplication() override;
  Qrbobjedit::IQRBEditClipboard* GetEditClipboard() override;
  Qrbobjedit::IQRBEditClipboard* GetClipboard() { return GetEditClipboard(); }

  // Null: every controller is initialised with this container, then each not announced yet
  // is announced. One controller of this container: only its announcement.
  void OnControllerCreated(Qrbobjedit::IQRBEditController* controller) override;
  // Null: every announced controller is withdrawn (option 12 cleared, cmOff, 1227); one
  // controller: only that one, when it is this container's.
  void OnControllerReleased(Qrbobjedit::IQRBEditController* controller) override;
  void InitControllers(Qrbobjedit::IQRBEditController* controller = nullptr) {
    OnControllerCreated(controller);
  }
  void AnnounceControllers(Qrbobjedit::IQRBEditController* controller = nullptr) {
    OnControllerCreated(controller);
  }
  void ReleaseControllers(Qrbobjedit::IQRBEditController* controller = nullptr) {
    OnControllerReleased(controller);
  }
  void WithdrawControllers(Qrbobjedit::IQRBEditController* controller = nullptr) {
    OnControllerReleased(controller);
  }
  std::wstring GetDescription() { return GetName(); }
  std::wstring Describe() { return GetName(); }

 protected:
  // The window the announcements go to: the application's dispatch window.
  virtual Qrbapp::WindowHandle GetAnnounceWindow();
  // One controller announced (option 12 set, 1226) unless it is already; withdrawn (option 12
  // cleared, cmOff, 1227) only when it is.
  static void AnnounceOne(Qrbapp::WindowHandle window, Qrbobjedit::TQRBEditControllerBase* controller);
  static void WithdrawOne(Qrbapp::WindowHandle window, Qrbobjedit::TQRBEditControllerBase* controller);
  bool Owns(Qrbobjedit::TQRBEditControllerBase* controller);
  // "%s(0x%08x)" with the name and this container's address.
  std::wstring DescribeAs(const std::wstring& name);
};

class TQRBECContainerMP5 : public TQRBECContainerMP5Base {
 public:
  explicit TQRBECContainerMP5(QObject* owner = nullptr) : owner_(owner) {}
  QObject* GetOwner() const { return owner_; }
  // "NO COMP-OWNER ECC", else the owner's class name, or its component name for a plain
  // frame ("TFrame").
  std::wstring GetName() override;

 private:
  QObject* owner_;
};

class TQRBECContainerMP5BF : public TQRBECContainerMP5 {
 public:
  TQRBECContainerMP5BF(QObject* owner, Mixplan::TBaseFrame* frame)
      : TQRBECContainerMP5(owner), frame_(frame) {}
  Mixplan::TBaseFrame* GetFrame() const { return frame_; }
  // "NO BaseFrame ECC", else the frame's class name.
  std::wstring GetName() override;

 private:
  Mixplan::TBaseFrame* frame_;
};

class TQRBMP5_ECC_EOOwned : public TQRBECContainerMP5Base {
 public:
  explicit TQRBMP5_ECC_EOOwned(Bo_ns::IQRBEditObject* owner = nullptr) : owner_(owner) {}
  Bo_ns::IQRBEditObject* GetOwner() const { return owner_; }
  // "NO EO-OWNER ECC", else the owner edit object's name.
  std::wstring GetName() override;

 private:
  Bo_ns::IQRBEditObject* owner_;
};

// The class name a toolkit object goes by here: without namespace, and "TFrame" for a plain
// frame.
std::wstring ControlClassName(const QObject* object);

// The unit's start-up pair: the first Initialize makes the text of a plain frame's class, the
// last Finalize lets it go.
namespace Mp5eccontainer {
void Initialize();
void Finalize();
// The counter (0 at rest, negative while started).
int GetInitCount();
// The plain frame's class text while the unit is started, else empty.
const std::wstring& PlainFrameClassName();
}  // namespace Mp5eccontainer

}  // namespace Mpd_ns
