// Feeds arbitrary bytes to the stream-header views, from memory and from a file. A 32-byte view
// that reads is written back unchanged and must leave every byte as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "QRBData/BinStreamHeader.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"
#include "support/BinaryTestTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  Platform::MemoryStream stream(bytes);
  Bo_ns::TBinStreamHeader small(&stream, false);
  small.ReadStreamHeader(&stream, true);
  Bo_ns::TBigBinStreamHeader view;
  if (view.ReadStreamHeader(&stream)) {
    FuzzCheck(view.WriteStreamHeader(&stream));
    FuzzCheck(stream.Bytes() == bytes);
  }
  static const std::filesystem::path file = FuzzTempFolder() / "project.qp9";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Bo_ns::TBigBinStreamHeader fromFile;
  FuzzCheck(Bo_ns::CheckStreamFile(fromFile, file.wstring()) == view.ReadStreamHeader(&stream));
  return 0;
}

// Projects as the 32-bit filter writes them, with their trailer.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  Bo_ns::InitQRBData();
  std::vector<std::pair<std::string, std::string>> seeds;
  for (int nodes : {0, 2}) {
    QrbTest::TBinaryTestTree tree;
    tree.Fill(nodes);
    Platform::MemoryStream stream;
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = 0x09020100;
    { Bo_ns::TBinaryFilter32(&stream, 0x42, &versions).Write(L"QTT", &tree); }
    seeds.emplace_back("seed-project-" + std::to_string(nodes),
                       std::string(stream.Bytes().begin(), stream.Bytes().end()));
  }
  return seeds;
}
