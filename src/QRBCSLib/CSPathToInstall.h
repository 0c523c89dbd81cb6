#pragma once
// Where the communication server's program is or will be installed.
#include <cstdint>
#include <string>

namespace Qrbcslib_ns {

enum CSPathToInstallType : std::int32_t {
  csi_RegLocalSeverV4 = 0,  // the folder the server registered for its class
  csi_AppDirectory = 1,     // the program's own folder
  csi_EnvTempDir = 2,       // refused: a folder every user can write
};

// The server's program file name.
inline constexpr const wchar_t* kCSExecutableName = L"QRBCS";
// Where the server registers its program, in the settings store (user scope, then machine).
inline constexpr const wchar_t* kCSLocalServerKey =
    L"CLSID\\{C6B7D95B-7002-4A7A-94D1-6478A7CCD204}\\LocalServer32";

// The program's own file name, empty when the system does not tell it.
std::wstring GetProgramFileName();

// The kind's name in log lines; "UNKOWN CSPathToInstallType" for others.
const wchar_t* CSPathToInstallTypeName(std::int32_t kind);

// The full file name of the server's program by the kind, else by the fallback kind (-1: none);
// empty when neither gives a writable folder.
std::wstring GetCSPathToInstall(std::int32_t kind, std::int32_t fallback);

}  // namespace Qrbcslib_ns
