// Feeds arbitrary bytes to the article data import as the article data file, into a data set
// whose two function blocks carry the article numbers 123 and 124; the file is imported twice.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "QRBUtil/InfoFormatter.h"

namespace {

namespace fs = std::filesystem;

// Each input is written to one temporary file and imported into a freshly built hardware database,
// which is deleted at the end of the run. The file path, data folder and message mask are set once
// per process, on the first call here. The checks demand that both imports report success whatever
// the bytes are, and that repeating the import adds no second power resource to a block.
const fs::path& DataFile() {
  static const fs::path file = [] {
    *Qrbinfo_ns::InfoFormatter().GetMessageMask() = 0;
    Hwinfo_ns::SetHWDBDataFolder(FuzzTempFolder());
    return FuzzTempFolder() / "articles.txt";
  }();
  return file;
}

// Each comparison adds 0 or 1 to the count; a block without a resource list counts as 0.
std::uint32_t PowerResources(Hwinfo_ns::THWFctBlock& block) {
  Hwinfo_ns::THWDBObjectVector* resources = block.GetMemberList(Hwinfo_ns::HWMT_RESOURCE);
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; resources && i < resources->Size(); ++i)
    n += resources->GetInfoAt(i)->GetPropertyManager()->GetPropertyText(L"Name", nullptr, L"") ==
         L"RESOURCE.POWER48V";
  return n;
}

// The text as UTF-16LE behind its byte-order mark.
std::string Utf16Seed(const std::string& text) {
  std::string bytes("\xFF\xFE");
  // The braces make a two-character string, so the zero byte is kept: '1' becomes 31 00. This
  // holds for the plain ASCII of the seeds.
  for (char c : text) bytes += std::string{c, '\0'};
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& file = DataFile();
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // import opens it; truncation removes the rest of a longer earlier input.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Hwinfo_ns::THWDBSources none = 0;
  auto* db = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(none, L""));
  auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
  Hwinfo_ns::THWInfoRootInfo info;
  info.Version = 5;
  root->SetRootInfo(info);
  // Selects by the version just given to the root, so SetRootInfo comes first.
  db->SelectDataSet(5);
  Hwinfo_ns::THWFctBlock* blocks[2] = {};
  for (std::int32_t i = 0; i < 2; ++i) {
    auto* part = dynamic_cast<Hwinfo_ns::THWPartInfo*>(root->GetParts().InsertNewInfo(-1));
    part->SetID(static_cast<std::uint32_t>(20 + i), 0);
    blocks[i] = dynamic_cast<Hwinfo_ns::THWFctBlock*>(part->GetFctBlock(0));
    // Gives 123 and 124, the numbers the seed lines use to reach a block.
    blocks[i]->SetConst(L"RESOURCE.ARTIKELNUMMER", 123 + i);
  }
  const std::wstring name = file.wstring();
  FuzzCheck(db->ImportEKS(name));
  FuzzCheck(db->ImportEKS(name));
  // Read twice, a file leaves one power resource per block at most.
  for (Hwinfo_ns::THWFctBlock* block : blocks) FuzzCheck(PowerResources(*block) <= 1);
  // Comes after the last use of the block pointers, and lets the next input start without earlier
  // changes.
  Hwinfo_ns::DeleteHWDB();
  return 0;
}

// The seeds mix matches and misses: 999 fits neither block, 0x7B is 123 in hexadecimal, and the
// odd seed repeats 124 and ends without a newline.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {
      {"seed-lines",
       "123|Stagebox|x|0.5|x|Lieferzeit|0.75\r\n124|\"Fader, \"\"long\"\"\"|x|12|x|STANDARD|"
       "3.25\r\n999|Unknown|x|1|x|anfrage|1\n"},
      {"seed-odd",
       "123|Big Unit|x|0.5|x|Anfrage|0.75\n124|short|x|1|x|standard\n\n   \n|||||||\n"
       "0x7B|hex|x|1e3|x||-2\n124|a|b|99999999999|d|e|1.5.2\n\"123\"|q|x|,5|x|x|\"7\"|"},
      {"seed-utf16", Utf16Seed("123|U|x|1|x|s|2\r\n124|V|x|2|x|anfrage|3")},
  };
}
