// Feeds arbitrary bytes to the hardware database as its external database file. A file that
// loads is queried part by part, written again and must read back; a file that does not load
// leaves the database without a data set.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzTarget.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"

namespace {

namespace fs = std::filesystem;
using namespace Hwinfo_ns;

// The static runs the setup once, on the first call. Both entry points call this before they
// create a database, because the database's relative file names, such as HWInfo.qhi, are looked up
// in the folder set here. Later calls only return the path.
const fs::path& DataFolder() {
  static const fs::path folder = [] {
    *Qrbinfo_ns::InfoFormatter().GetMessageMask() = 0;
    const fs::path base = FuzzTempFolder();
    // The seeds write master.xml into this folder, and opening a file for writing does not create
    // missing folders.
    fs::create_directories(base / "xml");
    SetHWDBDataFolder(base);
    return base;
  }();
  return folder;
}

template <class T>
T* EntryAs(const Bo_ns::TObjectsList& list, std::uint32_t i) {
  // Gives null when the entry is of another class than T, so callers test the result before use.
  return dynamic_cast<T*>(list.GetItemConst(i).GetHWInfo<IHWInfo>());
}

// Every member query of the part, with the members handed out followed where they lead.
void QueryPart(THWInfoDBImpl& db, IHWPartInfo* part) {
  constexpr std::uint32_t kAll = 0xFFFFFFFFu;
  Bo_ns::TObjectsList list;
  db.ListInterfaces(part, kAll, list, nullptr);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    if (auto* interface = EntryAs<IHWInterface>(list, i)) {
      interface->GetMappedInterface();
      interface->GetPortType(nullptr, 0);
      interface->GetFullName();
      interface->CanConnectTo(interface, nullptr, 1);
      // The options go into a list of their own, because list still drives the loop around this
      // and must not change under it.
      Bo_ns::TObjectsList options;
      db.ListInterfaceOptions(interface, L"K", options);
    }
  }
  // The loop over the interfaces is done, so list can be reused from here on. What these queries
  // put into it is not looked at: they are run to show that they cope with whatever part was
  // loaded.
  db.ListInterfaces(part, kAll, L"RESOURCE.A", list, part->GetUnitPortManager());
  db.ListInterfacesOfType(part, kAll, L"X*", list);
  db.ListSignals(part, kAll, list, 0x80000000u);
  db.ListPartChannels(part, kAll, list, nullptr);
  db.ListLogics(part, kAll, list);
  db.ListSubParts(part, kAll, list);
  db.ListComponents(part, kAll, list);
  db.ListRelatedParts(part, kAll, list);
  db.ListPartOptions(part, kAll, L"K", list);
  db.ListAutoConnects(part, kAll, 1, list);
  db.ListKeyInfos(part, kAll, list);
  db.GetSubPartByPort2ID(part, kAll, 1);
  // Asks for the numbers 0 to 3 whether or not the part has them, so lookups that find nothing are
  // covered too. Only the display is followed further, and only if there is one.
  for (std::uint32_t n = 0; n < 4; ++n) {
    db.GetKeyInfo(part, n, kAll);
    db.GetEncoderInfo(part, n, kAll);
    if (IHWDisplay* display = db.GetDisplayInfo(part, n, kAll)) {
      Bo_ns::TObjectsList lines;
      db.ListDisplayLines(display, lines);
    }
    db.GetDisplayLine(part, n, 0);
  }
  db.GetMetaElemCount(part);
  Bo_ns::TObjectsList views;
  db.ListPartViews(part, views);
  for (std::uint32_t i = 0; i < views.Count(); ++i) {
    if (auto* view = EntryAs<IHWPartView>(views, i)) {
      // As with the interface options, a separate list keeps views unchanged while the loop walks
      // it.
      Bo_ns::TObjectsList cmds;
      db.ListViewPaintCmds(view, cmds, part->GetUnitPortManager());
      view->IsSubPartHidden(1);
      view->GetPartInfo();
    }
  }
  db.ListPatches(part, list);
  db.ListProperties(part, 0, list);
  db.ListPartModes(part, list);
  db.ListFctBlocks(part, list);
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Loads the bytes as the external file and checks what the load promises.
void LoadAndQuery(const std::string& bytes) {
  const fs::path& folder = DataFolder();
  // The stream is a temporary, so it is closed and its bytes are flushed at the end of this
  // statement, before LoadExternal opens the file. A named stream would still be open at that
  // point.
  std::ofstream(folder / "HWInfo.qhi", std::ios::binary) << bytes;
  THWDBSources none = 0;
  auto* db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(none, L""));
  const bool loaded = db->LoadExternal(L"HWInfo.qhi");
  FuzzCheck(loaded || db->GetDataSets().Size() == 0);
  if (loaded) {
    db->SelectNewestDataSet();
    Bo_ns::TObjectsList parts;
    db->ListParts(parts);
    for (std::uint32_t i = 0; i < parts.Count(); ++i)
      if (auto* part = EntryAs<IHWPartInfo>(parts, i)) QueryPart(*db, part);
    Bo_ns::TObjectsList assistants;
    db->ListViewAssistants(0xFFFFFFFFu, assistants);
    db->ReleaseImages();
    // What was loaded writes again, and what is written reads back.
    FuzzCheck(db->WriteHWDB(L"again.qhi", true));
    // The count is taken now because DeleteHWDB ends the database that db points to.
    const std::size_t dataSets = db->GetDataSets().Size();
    DeleteHWDB();
    // The written file is loaded into a new database, so the data sets counted afterwards come
    // from that file and not from the first load.
    db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(none, L""));
    FuzzCheck(db->LoadExternal(L"again.qhi"));
    FuzzCheck(db->GetDataSets().Size() == dataSets);
  }
  // Reached on both paths: it ends the first database when the load failed and the second one when
  // it succeeded. Either way the next call starts without one.
  DeleteHWDB();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  LoadAndQuery(bytes);
  // The file's closing CRC turns nearly every change away; with it made right the blocks
  // behind it are read too.
  if (bytes.size() >= 4) {
    // The sum covers everything except the last four bytes, which are the place where it is
    // stored. An input of exactly four bytes gives the sum of an empty range.
    const std::uint32_t crc = Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size() - 4);
    std::string fixed = bytes;
    // Stores the highest byte first: for i = 0 the shift is 24, for i = 3 it is 0, so a sum of
    // 0x11223344 ends the file with 11 22 33 44.
    for (int i = 0; i < 4; ++i)
      fixed[fixed.size() - 4 + i] = static_cast<char>(crc >> (8 * (3 - i)));
    // If the input already ended with the right sum, both strings are equal and a second run would
    // only repeat the first.
    if (fixed != bytes) LoadAndQuery(fixed);
  }
  return 0;
}

// Databases written by the program itself, from a small data set of invented parts, packed and
// plain.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  const fs::path& folder = DataFolder();
  // The desk part has members of many kinds, so that the queries in QueryPart have something to
  // find. Types appear both by name and by number: one SUBPART says $Fader and the other 17, the
  // value the DEFINE gives Fader, which is also the typeid of the Strip part. The temporary stream
  // is closed at the end of the statement, before InitXML reads the file.
  std::ofstream(folder / "xml" / "master.xml", std::ios::binary) << R"(<?xml version="1.0"?>
<HARDWARE><INFO Version="0x30202">seeds</INFO>
<DEFINE type="PaintCmd" Name="Rect" Value="2"/><DEFINE type="PartType" Name="Fader" Value="17"/>
<RELATION key="XLR_M" terms="XLR_F"/>
<STRINGLIST NAME=""><STRING NAME="$A">a</STRING></STRINGLIST>
<VIEWASSISTANT id="4" name="Main"><VIEWTEMPLATE viewname="Meters" viewtype="1">
  <VIEWELEMENT type="3" linkid="5"/></VIEWTEMPLATE><KEY ID="9" linkid="7"/>
  <RELATION key="page_templates" terms="1"/></VIEWASSISTANT>
<PART typeid="17" name="Strip"><KEY ID="1" type="1"/><KEY ID="2" type="1"/>
  <DISPLAY DisplayID="0" type="3"><LINE ID="1" mode="2" params="5"/></DISPLAY>
  <ENCODER EncoderID="1" type="24"/></PART>
<PART typeid="10" name="Desk" class="14"><PARTMODE ID="1" NAME="M" ACTIVEFCTBLOCKS="0,1"/>
  <SUBPART type="$Fader" ID="1"/><SUBPART type="17" ID="2" Port2ID="4"/>
  <COMPONENT type="17" ID="3"/><RELATEDPART type="17" ID="4"/>
  <LOGIC LogicID="4" Type="29"/><RELATION key="Colour" terms="red,blue"/>
  <SIGNAL SignalID="1" Type="5" Output="1"><CHANNEL Name="A" Offset="0" Type="3" Assoc="3"/>
  </SIGNAL>
  <INTERFACE PortID="1" Name="Out" Type="XLR_M" MapPortID="1.1" params="7,8">
    <RESOURCE Name="Mount" Value="2"/><RELATION key="K" terms="a"/></INTERFACE>
  <INTERFACE PortID="3" Name="In" Type="XLR_F"/>
  <FUNCTIONBLOCK ID="1" NAME="B"><PROVIDES><RESOURCE Name="$a" Value="4"/></PROVIDES>
    <STATICROUTING PortIn="1" PortOut="2"/></FUNCTIONBLOCK>
  <PROPERTY type="1" DWIndex="0" BitOfs="0" BitSize="8" Blocks="0"/><PATCH ID="1"/>
  <VIEW ID="1" NAME="Front" boundingbox="100;50"><DRAW Type="$Rect" X1="1"/>
    <DRAW Type="$Rect" X1="2" PortID="3" porttype="XLR_F"/><DRAW Type="$Rect" X1="3" PortID="1"/>
    <RELATION key="HIDDEN_SUBPARTS" terms="1"/></VIEW></PART>
</HARDWARE>)";
  THWDBSources none = 0;
  auto* db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(none, L""));
  std::vector<std::pair<std::string, std::string>> seeds;
  // If the import of the XML fails, there is nothing to write and the function returns no seeds.
  if (db->InitXML()) {
    for (const bool packed : {true, false}) {
      const std::wstring name = packed ? L"seed-packed.qhi" : L"seed-plain.qhi";
      // Only a file that was written is read back in, so a failed write leaves its seed out
      // instead of adding an empty one.
      if (db->WriteHWDB(name, packed))
        seeds.emplace_back(packed ? "seed-packed" : "seed-plain", ReadBytes(folder / name));
    }
  }
  DeleteHWDB();
  return seeds;
}
