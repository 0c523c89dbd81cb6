// Feeds arbitrary bytes to a project's resource files as a 32-bit binary block file: the file
// manager with its file database, resource items and the container with their bytes. What reads without an error writes and reads back with the same files.
#include <cstddef>
#include <cstdint>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (Bo_ns::InitQRBData(), true);
  (void)started;
  Platform::MemoryStream input(std::vector<std::uint8_t>(data, data + size));
  Mpd_ns::TMPFileManager files(nullptr, 6);
  if (Bo_ns::TBinaryFilter32(&input, 0x42, nullptr).Read(L"QFM", &files) >= 999) return 0;
  files.GetPropertyValueText(L"RessourceInfo", 0, L"");
  // Nothing a file names is read from outside the folder it names.
  files.SetPropertyText(L"RessourcePath", FuzzTempFolder().wstring());
  files.LoadContentFromFolder();
  files.SetPropertyBool(L"WithContent", true);
  Platform::MemoryStream again;
  FuzzCheck(Bo_ns::TBinaryFilter32(&again, 0x42, nullptr).Write(L"QFM", &files) < 999);
  Mpd_ns::TMPFileManager back(nullptr, 6);
  again.SetPosition(0);
  FuzzCheck(Bo_ns::TBinaryFilter32(&again, 0x42, nullptr).Read(L"QFM", &back) < 999);
  FuzzCheck(back.GetFileCount() == files.GetFileCount());
  for (std::uint32_t i = 0; i < files.GetFileCount(); ++i)
    FuzzCheck(back.GetFile(i)->GetFileSize() == files.GetFile(i)->GetFileSize());
  Platform::MemoryStream container;
  files.WriteContainer(&container, nullptr);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  static const bool started = (Bo_ns::InitQRBData(), true);
  (void)started;
  Mpd_ns::TMPFileManager files(nullptr, 6);
  files.SetPropertyBool(L"WithContent", true);
  const std::string png =
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08\x08\x06\0\0\0", 33) + "IDAT";
  const std::string font = std::string("\0\1\0\0\0\x0c\0\x80", 8) + "glyf";
  Mpd_ns::TMPFileRessourceInfo* item = nullptr;
  Platform::MemoryStream a(std::vector<std::uint8_t>(png.begin(), png.end()));
  files.AddFileFromStream(L"logo.png", &a, item, 0);
  Platform::MemoryStream b(std::vector<std::uint8_t>(font.begin(), font.end()));
  files.AddFileFromStream(L"Invented Sans.ttf", &b, item, 0);
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter32(&stream, 0x42, nullptr).Write(L"QFM", &files);
  return {{"seed-files", std::string(stream.Bytes().begin(), stream.Bytes().end())}};
}
