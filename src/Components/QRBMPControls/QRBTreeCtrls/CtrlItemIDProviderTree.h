#pragma once
// TCtrlItemIDProviderTree: a diagnostic tree of a project's item register. Its top level lists
// the ID definitions the register holds providers for (each ID type once), below each its
// providers with their ID numbers, and below each provider the properties of the object that
// owns it. A value the owner keeps secret shows as the password mask. The register's own
// events (message 1074) rebuild the tree or put it to sleep and wake it. Qt-free.
#include <cstdint>
#include <functional>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"

namespace Bo_ns {
class IItemRegister;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeItemIDProviderTree = 0x1120002;
// The item register's events to the windows that follow it: wParam points to three 32-bit
// values whose third is the event code (2 rebuild, 3 sleep, 4 wake).
inline constexpr std::uint32_t kMsgItemRegisterEvent = 1074;

class TCtrlItemIDProviderTree : public TQRBEditControllerBase {
 public:
  // (context, register in and out): the register of a new context.
  using TGetItemRegisterEvent = std::function<void(Bo_ns::IBlockObject* context, Bo_ns::IItemRegister*& reg)>;

  TCtrlItemIDProviderTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Leaves the register's events.
  ~TCtrlItemIDProviderTree() override;

  std::uint32_t GetControllerTypeID() override { return kCtrlTypeItemIDProviderTree; }
  std::wstring GetCaption() override { return L"IDProvider"; }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanExpandElement(Bo_ns::IQRBEditObject*) override { return true; }
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;

  Bo_ns::IItemRegister* GetRegister() const { return FRegister; }
  Bo_ns::IBlockObject* GetContextObject() const { return FContext; }
  // Whether the application dispatches the register's events to the tree.
  bool FollowsRegisterEvents() const { return following_; }

  TGetItemRegisterEvent OnGetItemRegister;

 private:
  void RequestRegisterEvents(bool on);

  Bo_ns::IBlockObject* FContext = nullptr;
  Bo_ns::IItemRegister* FRegister = nullptr;
  bool following_ = false;
};

}  // namespace Qrbobjedit
