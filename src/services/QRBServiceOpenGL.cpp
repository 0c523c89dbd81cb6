#include "services/QRBServiceOpenGL.h"

#include <atomic>
#include <exception>

#include "Platform/Text.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbsvc_ogl {

namespace {

std::atomic<const TTFTLibrary*> installedTFTLibrary{nullptr};

// What a lookup of a missing entry point reports: the function is not there.
constexpr std::uint32_t kOpenGLEntryMissing = 38;  // ENOSYS
constexpr const wchar_t* kD3DCompilerName = L"D3DCompiler_43.dll";

}  // namespace

const TTFTLibrary* SetTFTLibrary(const TTFTLibrary* library) {
  return installedTFTLibrary.exchange(library);
}

TQRBServiceOpenGL::TQRBServiceOpenGL(Qrbapp::IQRBApp* app) : app_(app) {
  SetFlags(Qrbapp::QRB_SERVICE_START_ON_DEMAND, true);
}

TQRBServiceOpenGL::~TQRBServiceOpenGL() = default;

bool TQRBServiceOpenGL::Start(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != IID_IQRBServiceOpenGL) return false;
  library_ = installedTFTLibrary.load();
  if (!library_) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x402, L"TQRBServiceOpenGL::Start - the TFT renderer is not available");
    return false;
  }
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  setD3DCompilerDll_ = library_->SetD3DCompilerDll;
  if (setD3DCompilerDll_) setD3DCompilerDll_(kD3DCompilerName);
  else log.PrintWin32Error(0x402, L"Obtaining DLL Fct SetD3DCompilerDll failed:", kOpenGLEntryMissing);
  createTFTOffScreen_ = library_->CreateTFTOffScreen;
  if (!createTFTOffScreen_)
    log.PrintWin32Error(0x402, L"Obtaining DLL Fct CreateTFTOffScreen failed:", kOpenGLEntryMissing);
  destroyTFTWindow_ = library_->DestroyTFTWindow;
  if (!destroyTFTWindow_)
    log.PrintWin32Error(0x402, L"Obtaining DLL Fct DestroyTFTWindow failed:", kOpenGLEntryMissing);
  AddInterface(IID_IQRBServiceOpenGL);
  return setD3DCompilerDll_ && createTFTOffScreen_ && destroyTFTWindow_;
}

bool TQRBServiceOpenGL::Stop(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != IID_IQRBServiceOpenGL) return false;
  library_ = nullptr;
  createTFTOffScreen_ = nullptr;
  destroyTFTWindow_ = nullptr;
  setD3DCompilerDll_ = nullptr;
  return true;
}

Qrbtft::ITFTRenderWindow* TQRBServiceOpenGL::CreateTFTOffscreen(std::uint32_t width, std::uint32_t height) {
  if (!createTFTOffScreen_) return nullptr;
  const std::uint32_t flags = (options_ & kOpenGLOptionSoftware) ? 4 : 0;
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x404, L"CreateTFTOffscreen Flags(0x%08x)", flags);
  return createTFTOffScreen_(width, height, flags);
}

void TQRBServiceOpenGL::DestroyTFTWindow(Qrbtft::ITFTRenderWindow* window) {
  if (destroyTFTWindow_ && window) destroyTFTWindow_(window);
}

bool TQRBServiceOpenGL::SetOptions(std::uint32_t mask, std::uint32_t value) {
  const std::uint32_t old = options_;
  options_ = (options_ & ~mask) | value;
  return options_ != old;
}

IQRBServiceOpenGL* IQRBServiceOpenGL::Create(Qrbapp::IQRBApp* app) {
  try {
    return new TQRBServiceOpenGL(app);
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x202, L"Could not create TQRBServiceOpenGL: %s",
                                             Platform::FromUtf8(error.what()).c_str());
    return nullptr;
  }
}

bool IQRBServiceOpenGL::Delete(Qrbapp::IQRBAppService* service) {
  if (!service) return true;
  try {
    if (auto* opengl = dynamic_cast<TQRBServiceOpenGL*>(service)) delete opengl;
    return true;
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x202, L"Could not delete IQRBAppService(%p): %s",
                                             static_cast<void*>(service),
                                             Platform::FromUtf8(error.what()).c_str());
    return false;
  }
}

}  // namespace Qrbsvc_ogl
