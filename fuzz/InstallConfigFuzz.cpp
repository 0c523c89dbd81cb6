// Feeds arbitrary bytes to the install-configuration import as the main file, beside an
// included file and a payload of our own. Bad input ends in an exception with a message,
// never in a crash, a hang or a file read from outside.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBInstaller/InstallerDB.h"
#include "QRBUtil/Assert.h"

namespace {

struct Framework {
  Framework() {
    Bo_ns::InitQRBData();
    const auto& folder = FuzzTempFolder();
    std::ofstream(folder / "more.xml")
        << "<config><install_item id=\"9\"><name>Nine</name></install_item></config>";
    std::ofstream(folder / "payload.bin", std::ios::binary) << "payload";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Framework framework;
  const auto main = FuzzTempFolder() / "main.xml";
  std::ofstream(main, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Inst_ns::TQRBInstallerDB db;
  try {
    db.ImportConfig(main.wstring());
  } catch (const Qrbutil_ns::Exception& e) {
    FuzzCheck(!e.Message().empty());
  }
  // Whatever was imported can be written as a package.
  Platform::MemoryStream package;
  FuzzCheck(db.WritePackage(package) < 999);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  static Framework framework;
  const std::string payload = (FuzzTempFolder() / "payload.bin").string();
  return {
      {"seed-config",
       "<?xml version=\"1.0\"?>\n<qrb_installer_config><description>Support files</description>"
       "<install_item id=\"100\"><name>CA2BaseConfig</name><description>Q7/CA2 Wizard "
       "Config</description>"
       "<version>9.2.1.0</version><file><path>payload.bin</path><destination>(builtin)</"
       "destination>"
       "<type>5</type></file></install_item><include>more.xml</include></qrb_installer_config>\n"},
      {"seed-versions",
       "<c><install_item id=\"3\"><version>300.1.2.3.4</version></install_item>"
       "<install_item "
       "id=\"3\"><version>x..</version><file><type>z</type></file></install_item></c>"},
  };
}
