// Feeds arbitrary bytes to the install database as a support-file package (the carried package
// and ".ist" files). A package is taken whole or not at all; one that is taken writes and reads
// back to the same items.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBInstaller/InstallerDB.h"

// Reads the input into one database, writes that to a stream and reads the stream into a second
// database. A refused package must leave the item list empty, and in an accepted one each item's
// stored CRC must equal the one calculated from its data. The item counts are compared before the
// loop, which makes its index valid in both lists. Items are matched by position, so writing and
// reading must keep their order. File data is compared by size and CRC, not byte by byte. The seed
// builder supplies packages written by the same WritePackage.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The comma expression runs the initialisation once per process, on the first input, and yields
  // true for the static.
  static const bool started = (Bo_ns::InitQRBData(), true);
  (void)started;
  Platform::MemoryStream input(std::vector<std::uint8_t>(data, data + size));
  Inst_ns::TQRBInstallerDB db;
  const Inst_ns::TPackageReadResult result = db.ReadPackage(input);
  auto& items = db.GetDataSetImpl()->Items();
  if (result != Inst_ns::TPackageReadResult::Ok) {
    FuzzCheck(items.Size() == 0);
    return 0;
  }
  for (std::uint32_t i = 0; i < items.Size(); ++i)
    FuzzCheck(items[i]->CalcDataCRC() == items[i]->GetCRC());
  Platform::MemoryStream again;
  FuzzCheck(db.WritePackage(again) < 999);
  Inst_ns::TQRBInstallerDB back;
  FuzzCheck(back.ReadPackage(again) == Inst_ns::TPackageReadResult::Ok);
  FuzzCheck(back.GetDataSetImpl()->Items().Size() == items.Size());
  for (std::uint32_t i = 0; i < items.Size(); ++i) {
    Inst_ns::TQRBInstallItem* a = items[i];
    Inst_ns::TQRBInstallItem* b = back.GetDataSetImpl()->Items()[i];
    FuzzCheck(a->GetID() == b->GetID() && a->GetCRC() == b->GetCRC() &&
              a->GetLabel() == b->GetLabel());
    FuzzCheck(a->GetFileData()->Size() == b->GetFileData()->Size());
  }
  return 0;
}

// Packages written by the database itself.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  // A separate static from the one in the fuzz entry, so a process that runs both functions calls
  // InitQRBData once from each.
  static const bool started = (Bo_ns::InitQRBData(), true);
  (void)started;
  std::vector<std::pair<std::string, std::string>> seeds;
  // Writes the database as it stands at the call, so items must be filled in before add is called.
  auto add = [&](const char* name, Inst_ns::TQRBInstallerDB& db) {
    Platform::MemoryStream stream;
    db.WritePackage(stream);
    seeds.emplace_back(name, std::string(stream.Bytes().begin(), stream.Bytes().end()));
  };
  Inst_ns::TQRBInstallerDB empty;
  add("seed-empty", empty);
  Inst_ns::TQRBInstallerDB db;
  db.GetDataSetImpl()->SetDescription(L"Supportfiles");
  const auto folder = FuzzTempFolder() / "seed";
  std::filesystem::create_directories(folder);
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before LoadFile opens it.
  std::ofstream(folder / "CA2.bcp", std::ios::binary) << "QP9 base configuration";
  Inst_ns::TQRBInstallItem* item = db.GetDataSetImpl()->GetOrAddItem(100);
  item->SetLabel(L"CA2BaseConfig");
  item->SetVersion(0x09020100);
  item->SetFileType(Inst_ns::dft_BinRessource);
  item->SetDestination(L"(builtin)");
  item->LoadFile((folder / "CA2.bcp").wstring());
  // No file is loaded into this item, so the seed holds one item with a loaded file and one
  // without.
  Inst_ns::TQRBInstallItem* lib = db.GetDataSetImpl()->GetOrAddItem(5);
  lib->SetLabel(L"QRBTFTDll");
  lib->SetDestination(L"%QRB_SUPPORT_DIR%\\QRBTFT-${v1}-${v2}-${v3}-${v4}.so");
  add("seed-items", db);
  std::filesystem::remove_all(folder);
  return seeds;
}
