#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatcher.h"
#include "services/QRBAppBase.h"
#include "services/QRBServiceOpenGL.h"
#include "support/ProtocolLog.h"

using namespace Qrbsvc_ogl;

namespace {

// What the stand-in renderer library was asked; the service only hands the window on, so a
// window here is an address that nobody reads.
struct OpenGLLibraryCalls {
  std::vector<std::wstring> compilers;
  std::vector<std::uint32_t> createdFlags;
  std::vector<Qrbtft::ITFTRenderWindow*> destroyed;
};
OpenGLLibraryCalls& OpenGLCalls() {
  static OpenGLLibraryCalls calls;
  return calls;
}
char openGLWindowStandIn;
Qrbtft::ITFTRenderWindow* OpenGLStandInWindow() {
  return reinterpret_cast<Qrbtft::ITFTRenderWindow*>(&openGLWindowStandIn);
}

void OpenGLSetCompiler(const wchar_t* path) { OpenGLCalls().compilers.emplace_back(path); }
Qrbtft::ITFTRenderWindow* OpenGLCreate(std::uint32_t, std::uint32_t, std::uint32_t flags) {
  OpenGLCalls().createdFlags.push_back(flags);
  return OpenGLStandInWindow();
}
void OpenGLDestroy(Qrbtft::ITFTRenderWindow* window) { OpenGLCalls().destroyed.push_back(window); }

// The service registered in an application of its own, with a library installed for the scope.
struct OpenGLServiceScope {
  explicit OpenGLServiceScope(const TTFTLibrary* library) : before(SetTFTLibrary(library)) {
    Platform::Dispatcher::Instance().SetMainThread();
    OpenGLCalls() = OpenGLLibraryCalls{};
    service.reset(static_cast<TQRBServiceOpenGL*>(IQRBServiceOpenGL::Create(&app)));
    Qrbapp::TQRBAppServiceInfo info;
    info.name = L"QRBSvcOpenGL";
    info.service = service.get();
    info.interfaceID = IID_IQRBServiceOpenGL;
    EXPECT_TRUE(app.AddService(info));
  }
  ~OpenGLServiceScope() { SetTFTLibrary(before); }
  OpenGLServiceScope(const OpenGLServiceScope&) = delete;
  OpenGLServiceScope& operator=(const OpenGLServiceScope&) = delete;

  const TTFTLibrary* before;
  Qrbapp::TQRBAppBase app;
  std::unique_ptr<TQRBServiceOpenGL> service;
};

const TTFTLibrary kOpenGLWholeLibrary{&OpenGLSetCompiler, &OpenGLCreate, &OpenGLDestroy};

}  // namespace

TEST(QRBServiceOpenGL, StartsWithItsFirstUserAndStopsWithItsLast) {
  OpenGLServiceScope scope(&kOpenGLWholeLibrary);
  EXPECT_NE(scope.service->GetFlags() & Qrbapp::QRB_SERVICE_START_ON_DEMAND, 0u);
  EXPECT_FALSE(scope.service->IsLoaded());
  Qrbapp::IQRBAppService* first = scope.app.GetService(IID_IQRBServiceOpenGL, true);
  ASSERT_EQ(first, scope.service->AsService());
  EXPECT_TRUE(scope.service->IsLoaded());
  EXPECT_TRUE(scope.service->SupportsInterface(IID_IQRBServiceOpenGL));
  EXPECT_EQ(OpenGLCalls().compilers, (std::vector<std::wstring>{L"D3DCompiler_43.dll"}));
  Qrbapp::IQRBAppService* second = scope.app.GetService(IID_IQRBServiceOpenGL, true);
  EXPECT_EQ(OpenGLCalls().compilers.size(), 1u);  // started once
  Qrbtft::ITFTRenderWindow* window = scope.service->CreateTFTOffscreen(900, 900);
  EXPECT_EQ(window, OpenGLStandInWindow());
  scope.service->DestroyTFTWindow(window);
  EXPECT_EQ(OpenGLCalls().destroyed, (std::vector<Qrbtft::ITFTRenderWindow*>{window}));
  scope.app.ReleaseService(first, IID_IQRBServiceOpenGL);
  EXPECT_TRUE(scope.service->IsLoaded());
  scope.app.ReleaseService(second, IID_IQRBServiceOpenGL);
  EXPECT_FALSE(scope.service->IsLoaded());
  // Stopped, it hands out nothing and takes nothing back; started again, it works again.
  EXPECT_EQ(scope.service->CreateTFTOffscreen(10, 10), nullptr);
  scope.service->DestroyTFTWindow(window);
  EXPECT_EQ(OpenGLCalls().destroyed.size(), 1u);
  Qrbapp::IQRBAppService* third = scope.app.GetService(IID_IQRBServiceOpenGL, true);
  EXPECT_NE(scope.service->CreateTFTOffscreen(10, 10), nullptr);
  scope.app.ReleaseService(third, IID_IQRBServiceOpenGL);
}

TEST(QRBServiceOpenGL, OptionsAreORedUnmaskedAndTheSoftwareBitGivesFlags4) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  OpenGLServiceScope scope(&kOpenGLWholeLibrary);
  ASSERT_TRUE(scope.service->Start(&scope.app, IID_IQRBServiceOpenGL));
  struct Case {
    std::uint32_t mask, value;
    bool changed;
    std::uint32_t options;
  };
  const Case cases[] = {{1, 1, true, 1}, {1, 1, false, 1}, {1, 3, true, 3}, {1, 0, true, 2},
                        {2, 0, true, 0}, {0xFFFFFFFF, 0x80000001u, true, 0x80000001u}};
  for (const Case& c : cases) {
    EXPECT_EQ(scope.service->SetOptions(c.mask, c.value), c.changed) << c.mask << "/" << c.value;
    EXPECT_EQ(scope.service->TestOptions(0xFFFFFFFF), c.options) << c.mask << "/" << c.value;
  }
  EXPECT_EQ(scope.service->TestOptions(kOpenGLOptionSoftware), 1u);
  scope.service->CreateTFTOffscreen(1, 1);
  scope.service->SetOptions(kOpenGLOptionSoftware, 0);
  scope.service->CreateTFTOffscreen(1, 1);
  EXPECT_EQ(OpenGLCalls().createdFlags, (std::vector<std::uint32_t>{4, 0}));
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"CreateTFTOffscreen Flags(0x00000004)"));
  EXPECT_TRUE(log.Contains(L"CreateTFTOffscreen Flags(0x00000000)"));
  // The options outlive a stop.
  scope.service->SetOptions(1, 1);
  scope.service->Stop(&scope.app, IID_IQRBServiceOpenGL);
  EXPECT_EQ(scope.service->TestOptions(1), 1u);
}

TEST(QRBServiceOpenGL, AMissingEntryPointIsLoggedAndOnlyItsOperationDoesNothing) {
  struct Case {
    TTFTLibrary library;
    const wchar_t* logged;
  };
  const Case cases[] = {
      {{nullptr, &OpenGLCreate, &OpenGLDestroy}, L"Obtaining DLL Fct SetD3DCompilerDll failed:"},
      {{&OpenGLSetCompiler, nullptr, &OpenGLDestroy}, L"Obtaining DLL Fct CreateTFTOffScreen failed:"},
      {{&OpenGLSetCompiler, &OpenGLCreate, nullptr}, L"Obtaining DLL Fct DestroyTFTWindow failed:"},
  };
  for (const Case& c : cases) {
    QrbTest::ProtocolMask mask;
    QrbTest::LogCapture log;
    OpenGLServiceScope scope(&c.library);
    EXPECT_FALSE(scope.service->Start(&scope.app, IID_IQRBServiceOpenGL)) << c.logged;
    Qrbinfo_ns::InfoFormatter().Flush();
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    Qrbtft::ITFTRenderWindow* window = scope.service->CreateTFTOffscreen(5, 5);
    EXPECT_EQ(window != nullptr, c.library.CreateTFTOffScreen != nullptr) << c.logged;
    scope.service->DestroyTFTWindow(OpenGLStandInWindow());
    EXPECT_EQ(OpenGLCalls().destroyed.size(), c.library.DestroyTFTWindow ? 1u : 0u) << c.logged;
  }
}

TEST(QRBServiceOpenGL, WithoutTheRendererStartFailsAndNothingIsHandedOut) {
  OpenGLServiceScope scope(nullptr);
  EXPECT_FALSE(scope.service->Start(&scope.app, IID_IQRBServiceOpenGL));
  EXPECT_FALSE(scope.service->Start(&scope.app, Qrbapp::TQRBClassID{}));
  EXPECT_EQ(scope.service->CreateTFTOffscreen(10, 10), nullptr);
  EXPECT_TRUE(IQRBServiceOpenGL::Delete(nullptr));
  EXPECT_TRUE(IQRBServiceOpenGL::Delete(scope.service.release()));
}
