#pragma once
// The OpenGL service ("QRBSvcOpenGL"): it hands out off-screen TFT windows of the TFT renderer
// and takes them back. It starts with its first user (GetService with start) and stops when the
// last one lets go (ReleaseService). The renderer is linked into the program, which installs its
// entry points (SetTFTLibrary); Start looks them up there by name, as it would in a loaded
// library, and Stop lets go of them.
#include <cstdint>

#include "services/QRBAppServiceBase.h"

namespace Qrbtft {
class ITFTRenderWindow;
}

namespace Qrbsvc_ogl {

// {0A2F7929-789D-4D2E-84C8-88203A995291}, as bytes so that it needs no initialisation at start.
inline constexpr Platform::Guid IID_IQRBServiceOpenGL{{0x29, 0x79, 0x2F, 0x0A, 0x9D, 0x78, 0x2E, 0x4D,
                                                        0x84, 0xC8, 0x88, 0x20, 0x3A, 0x99, 0x52, 0x91}};

// Option bit 0: windows render in software (flags 4).
inline constexpr std::uint32_t kOpenGLOptionSoftware = 0x1;

// The renderer's entry points as a loaded library offers them; a missing one is null.
struct TTFTLibrary {
  void (*SetD3DCompilerDll)(const wchar_t* path) = nullptr;
  Qrbtft::ITFTRenderWindow* (*CreateTFTOffScreen)(std::uint32_t width, std::uint32_t height,
                                                  std::uint32_t flags) = nullptr;
  void (*DestroyTFTWindow)(Qrbtft::ITFTRenderWindow* window) = nullptr;
};

// Installs the library (null removes it) and returns the one installed before. The table must
// outlive every service started on it.
const TTFTLibrary* SetTFTLibrary(const TTFTLibrary* library);

class IQRBServiceOpenGL {
 public:
  // The service itself, for ReleaseService.
  virtual Qrbapp::IQRBAppService* AsService() = 0;
  // A new off-screen window, null while the renderer's entry point is missing.
  virtual Qrbtft::ITFTRenderWindow* CreateTFTOffscreen(std::uint32_t width, std::uint32_t height) = 0;
  virtual void DestroyTFTWindow(Qrbtft::ITFTRenderWindow* window) = 0;
  // options AND mask.
  virtual std::uint32_t TestOptions(std::uint32_t mask) = 0;
  // options = (options AND NOT mask) OR value, the value unmasked; true when the word changed.
  virtual bool SetOptions(std::uint32_t mask, std::uint32_t value) = 0;

  // The service, or null (logged) when it cannot be built.
  static IQRBServiceOpenGL* Create(Qrbapp::IQRBApp* app);
  // Deletes a service of this class; false (logged) when the deletion throws.
  static bool Delete(Qrbapp::IQRBAppService* service);

 protected:
  ~IQRBServiceOpenGL() = default;
};

class TQRBServiceOpenGL final : public Qrbapp::TQRBAppServiceBase, public IQRBServiceOpenGL {
 public:
  explicit TQRBServiceOpenGL(Qrbapp::IQRBApp* app);
  ~TQRBServiceOpenGL() override;

  // Both only for the service's own interface ID.
  bool Start(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;
  bool Stop(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;

  Qrbapp::IQRBAppService* AsService() override { return this; }
  Qrbtft::ITFTRenderWindow* CreateTFTOffscreen(std::uint32_t width, std::uint32_t height) override;
  void DestroyTFTWindow(Qrbtft::ITFTRenderWindow* window) override;
  std::uint32_t TestOptions(std::uint32_t mask) override { return options_ & mask; }
  bool SetOptions(std::uint32_t mask, std::uint32_t value) override;

  bool IsLoaded() const { return library_ != nullptr; }

 private:
  [[maybe_unused]] Qrbapp::IQRBApp* app_;
  const TTFTLibrary* library_ = nullptr;
  decltype(TTFTLibrary::CreateTFTOffScreen) createTFTOffScreen_ = nullptr;
  decltype(TTFTLibrary::DestroyTFTWindow) destroyTFTWindow_ = nullptr;
  decltype(TTFTLibrary::SetD3DCompilerDll) setD3DCompilerDll_ = nullptr;
  std::uint32_t options_ = 0;
};

}  // namespace Qrbsvc_ogl
