// Feeds arbitrary bytes to the hardware database's XML import: the input, split at zero bytes,
// becomes master.xml, a.xml and b.xml of an XML folder of its own, which also holds a link
// that leads out of it; each input is imported into a fresh database.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "QRBUtil/InfoFormatter.h"

namespace {

namespace fs = std::filesystem;

const fs::path& DataFolder() {
  static const fs::path folder = [] {
    *Qrbinfo_ns::InfoFormatter().GetMessageMask() = 0;
    const fs::path base = FuzzTempFolder();
    fs::create_directories(base / "xml");
    std::ofstream(base / "outside.xml") << "<HARDWARE><INFO Version=\"99\"/></HARDWARE>";
    fs::create_symlink("../outside.xml", base / "xml" / "link.xml");
    Hwinfo_ns::SetHWDBDataFolder(base);
    return base / "xml";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = DataFolder();
  const char* const names[] = {"master.xml", "a.xml", "b.xml"};
  FuzzWriteParts(folder, names, data, size);
  Hwinfo_ns::THWDBSources none = 0;
  auto* db = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(none, L""));
  const bool imported = db->InitXML();
  // A failed import leaves no data set behind; a link out of the folder is never followed.
  FuzzCheck(imported == (db->GetDataSets().Size() == 1));
  FuzzCheck(!imported || db->GetActiveDataSetID() != 99);
  Hwinfo_ns::DeleteHWDB();
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string zero(1, '\0');
  return {
      {"seed-dataset",
       head +
           "<HARDWARE><INFO Version=\"0x30201\">fuzz</INFO><DEFINE type=\"PartType\" "
           "Name=\"Zephyr8\" Value=\"4711\"/>"
           "<include>a.xml</include><RELATION key=\"K\" namespace=\"PartType\" "
           "terms=\"Zephyr8,$Quill16\"/>"
           "<MESSAGE Version=\"0x30201\" Action=\"1\">note</MESSAGE></HARDWARE>" +
           zero + head +
           "<HARDWARE><STRINGLIST NAME=\"\"><STRING NAME=\"$A\" ReferTo=\"B\">x\\n<br>y</STRING>"
           "<include V=\"1\">b.xml</include></STRINGLIST></HARDWARE>" +
           zero + head + "<HARDWARE><STRING NAME=\"$V\">v</STRING><FOO/></HARDWARE>"},
      {"seed-part",
       head + "<HARDWARE><INFO Version=\"0x30202\">parts</INFO><PART typeid=\"7\" name=\"Ivy\" "
              "defaultlabel=\"I\" class=\"14\"><PARTMODE ID=\"1\" NAME=\"M\" "
              "ACTIVEFCTBLOCKS=\"0,1,40\" FILTER=\"0\"/><DEFAULTMODE>1</DEFAULTMODE>"
              "<CONFIG strips=\"0\" stripwidth=\"*\"/><KEY/><DISPLAY/><SIGNAL/><LOGIC/>"
              "<FUNCTIONBLOCK ID=\"33\" NAME=\"B\"><PROVIDES><RESOURCE Name=\"$a\" "
              "Value=\"-2147483648\"/></PROVIDES><REQUIRES><RESOURCE Name=\"a\" Value=\"*\"/>"
              "</REQUIRES><CONFLICTS><RESOURCE Name=\"c\"/></CONFLICTS><DEFINES><RESOURCE "
              "Name=\"d\" Value=\"1\"/><RESOURCE Name=\"D\" Value=\"2\"/></DEFINES>"
              "<STATICROUTING PortIn=\"65535\" PortOut=\"/\"/><INTERFACE PortID=\"1\" "
              "MapPortID=\"1\"/><MESSAGE Version=\"3\">m</MESSAGE><RELATION key=\"k\" "
              "terms=\"1\"/></FUNCTIONBLOCK><PROPERTY type=\"99\" DWIndex=\"31\" "
              "BitOfs=\"40\" BitSize=\"64\" Blocks=\"1,,x\"/><PATCH ID=\"1\"/><VIEW/>"
              "<PROPERTY/></PART><PARTINFO/></HARDWARE>"},
      {"seed-misplaced", head + "<HARDWARE><INFO Version=\"1\"/><DEFINES><STRING "
                                "NAME=\"k\">v</STRING></DEFINES></HARDWARE>"},
      {"seed-link", head + "<HARDWARE><INFO Version=\"2\"/><include>link.xml</include></HARDWARE>"},
      {"seed-noversion",
       head + "<HARDWARE><INFO>x</INFO><STRINGLIST><STRING/></STRINGLIST></HARDWARE>"},
  };
}
