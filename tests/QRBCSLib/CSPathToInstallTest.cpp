/*
 * Checks where the client looks for the server program. GetCSPathToInstall takes a kind of place
 * and a second kind to fall back on, with -1 for no fallback: 0 is the registration in the
 * settings, 1 the program's own folder, 2 the temporary folder. TSettings points the settings at
 * scratch folders, and the captured log shows which way was tried.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/SettingsStore.h"
#include "Platform/Text.h"
#include "QRBCSLib/CSPathToInstall.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

using namespace Qrbcslib_ns;

namespace {

// Settings of the test's own, for the user and for the machine.
struct TSettings {
  // The folders are members, so they exist before this body runs and outlast the destructor's. The
  // variables hold for the whole process, so a TSettings must be there before settings are read or
  // written.
  TSettings() {
    setenv("QRB_CONFIG_DIR", user.Path().c_str(), 1);
    setenv("QRB_MACHINE_CONFIG_DIR", machine.Path().c_str(), 1);
  }
  ~TSettings() {
    unsetenv("QRB_CONFIG_DIR");
    unsetenv("QRB_MACHINE_CONFIG_DIR");
  }
  // Writes the unnamed value of the key. A failed assertion leaves just this function, and the
  // calling test goes on.
  void Register(Platform::SettingsScope scope, const std::wstring& program) {
    ASSERT_TRUE(Platform::SettingsStore::ForScope(scope).WriteString(kCSLocalServerKey, L"", program));
  }
  QrbTest::ScratchFolder user;
  QrbTest::ScratchFolder machine;
};

// Keeps the path up to and including its last slash and adds the server's name: /opt/x/tests
// becomes /opt/x/QRBCS.
std::wstring ProgramFolderServer() {
  const std::wstring program = Qrbcslib_ns::GetProgramFileName();
  return program.substr(0, program.find_last_of(L'/') + 1) + L"QRBCS";
}

}  // namespace

TEST(CSPathToInstall, WithoutRegistrationTheProgramFolderIsTheFallback) {
  TSettings settings;
  std::wstring path;
  const auto lines = QrbTest::CaptureLog([&] { path = GetCSPathToInstall(0, 1); });
  EXPECT_EQ(path, ProgramFolderServer());
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"failed to access LocalServer-key(" + std::wstring(kCSLocalServerKey)));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"failed to calculate path through method(csi_RegLocalSeverV4)"));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"try calculate path through fallback method(csi_AppDirectory)"));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"csi_AppDirectory(" + path + L")"));
  // The same lookup without a fallback gives an empty path.
  EXPECT_EQ(GetCSPathToInstall(0, -1), L"");
  EXPECT_EQ(GetCSPathToInstall(1, -1), ProgramFolderServer());
}

TEST(CSPathToInstall, TheRegisteredFolderComesFirst) {
  TSettings settings;
  QrbTest::ScratchFolder installed;
  const std::wstring folder = installed.WPath() + L"/";
  // The user's registration wins over the machine's.
  settings.Register(Platform::SettingsScope::Machine, L"/nonexistent-qrb-folder/QRBCS");
  settings.Register(Platform::SettingsScope::User, folder + L"QRBCS-9");
  std::wstring path;
  const auto lines = QrbTest::CaptureLog([&] { path = GetCSPathToInstall(0, 1); });
  // Just the folder is taken from the registration: QRBCS-9 is registered, but the path ends in
  // QRBCS.
  EXPECT_EQ(path, folder + L"QRBCS");
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"csi_RegLocalSeverV4(" + folder + L"QRBCS)"));
}

TEST(CSPathToInstall, AnUnwritableOrRelativeRegistrationFailsItsKind) {
  TSettings settings;
  // A folder that does not exist, a relative path and an empty one.
  for (const wchar_t* registered : {L"/nonexistent-qrb-folder/QRBCS", L"bin/QRBCS", L""}) {
    SCOPED_TRACE(Platform::ToUtf8(registered));
    settings.Register(Platform::SettingsScope::User, registered);
    std::wstring path;
    const auto lines = QrbTest::CaptureLog([&] { path = GetCSPathToInstall(0, -1); });
    EXPECT_EQ(path, L"");
    // Either message will do, as the three registrations need not fail at the same check.
    EXPECT_TRUE(QrbTest::AnyContains(lines, L"got invalid directory(/nonexistent-qrb-folder/)") ||
                QrbTest::AnyContains(lines, L"got no valid current install path"));
    EXPECT_EQ(GetCSPathToInstall(0, 1), ProgramFolderServer());
  }
}

TEST(CSPathToInstall, TheTemporaryFolderAndUnknownKindsGiveNothing) {
  TSettings settings;
  // Starts non-empty, so the empty result must come from the call.
  std::wstring path = L"x";
  const auto lines = QrbTest::CaptureLog([&] { path = GetCSPathToInstall(2, -1); });
  EXPECT_EQ(path, L"");
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"failed to calculate path through method(csi_EnvTempDir)"));
  // Neither kind gives a path here, so a failing fallback also ends in an empty text.
  EXPECT_EQ(GetCSPathToInstall(7, 2), L"");
  EXPECT_EQ(GetCSPathToInstall(2, 1), ProgramFolderServer());
  EXPECT_STREQ(CSPathToInstallTypeName(7), L"UNKOWN CSPathToInstallType");
}
