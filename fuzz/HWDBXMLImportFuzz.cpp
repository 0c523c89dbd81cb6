// Feeds arbitrary bytes to the hardware database's XML import: the input, split at zero bytes,
// becomes master.xml, a.xml and b.xml of an XML folder of its own, which also holds a link
// that leads out of it; each input is imported into a fresh database, and the key-function
// catalogue is built from what was imported.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/ParserEvaluator.h"

namespace {

namespace fs = std::filesystem;

// Runs once, on the first call, and gives back the xml folder, not its parent, because that is
// where the parts of each input go. The link and its target stay in place for all inputs, since
// FuzzWriteParts touches only the names it is given.
const fs::path& DataFolder() {
  static const fs::path folder = [] {
    *Qrbinfo_ns::InfoFormatter().GetMessageMask() = 0;
    const fs::path base = FuzzTempFolder();
    fs::create_directories(base / "xml");
    std::ofstream(base / "outside.xml") << "<HARDWARE><INFO Version=\"99\"/></HARDWARE>";
    // A relative link target counts from the folder that holds the link, so this leads from xml up
    // to outside.xml in the parent folder.
    fs::create_symlink("../outside.xml", base / "xml" / "link.xml");
    Hwinfo_ns::SetHWDBDataFolder(base);
    Bo_ns::InitQRBData();
    Mpd_ns::RegisterMPTypes();
    // Expressions in the imported XML need an evaluator; seed-keyfunctions holds one that divides
    // by zero.
    Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator());
    return base / "xml";
  }();
  return folder;
}

// Hostile groups and names still give a tree: every node's parent comes before it, its children
// after it and point back at it, and a second build gives the same tree.
void CheckKeyFunctions() {
  using namespace Keyfunctions_ns;
  // Called only after a successful import, and then building the catalogue has to succeed as well,
  // however odd the imported groups are.
  FuzzCheck(LoadKeyFunctions(true));
  // The node returned for -1 serves as the end mark: the loop below goes up from 0 until GetNode
  // returns this same object, and count is then the number of nodes.
  const TKFStructInfo* invalid = GetNode(-1);
  std::int32_t count = 0;
  for (; GetNode(count) != invalid; ++count) {
    TKFStructInfo* node = GetNode(count);
    // A parent with a smaller number than its child rules out cycles: node 3 may have parent 1,
    // but not 3 or 5. A top-level node has -1, which passes as well.
    FuzzCheck(node->OwnIndex == count && node->Parent < count);
    // Checks the link from the other side: each listed child has a larger number and names this
    // node as its parent. A child listed under two nodes fails, as it can name only one of them.
    for (std::int32_t child : node->Children)
      FuzzCheck(child > count && GetNode(child)->Parent == count);
    node->GetName();
    NodeChainAllowsMode(1, count);
    NodeChainAllowsModule(1, count);
  }
  Mpd_ns::IKeyCarrier carrier;
  // Works like the loop over the nodes: GetInfo with the largest index gives the end mark, and the
  // walk stops at the first index that returns the same object.
  for (std::uint32_t i = 0; GetInfo(i, true) != GetInfo(0xFFFFFFFF, true); ++i) {
    const TKFInfo* info = GetInfo(i, true);
    GetFunctionText(info->FunctionID, true, &carrier);
    GetSingleMode(info->FunctionID);
    IsTalkbackFunction(info);
    // Unlike a parent, a node number listed here may not be -1; it has to be one of the nodes
    // counted above.
    for (std::int32_t node : info->Nodes) FuzzCheck(node >= 0 && node < count);
  }
  std::int32_t top = -1;
  // Finding no node is allowed. If one is found, it has to be a top-level one, so its parent is
  // -1.
  if (FindTopLevelNode(1, 1, top)) FuzzCheck(GetNode(top)->Parent == -1);
  // Builds the catalogue again over the existing one. Nodes left over from the first build would
  // raise the number counted next. That loop still compares with the pointer taken before this
  // call, so it relies on the end mark keeping its address.
  FuzzCheck(LoadKeyFunctions(true));
  std::int32_t again = 0;
  while (GetNode(again) != invalid) ++again;
  FuzzCheck(again == count);
  // Empties the catalogue here because the caller deletes the database it was built from right
  // afterwards.
  ClearKeyFunctions();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = DataFolder();
  const char* const names[] = {"master.xml", "a.xml", "b.xml"};
  // Input bytes A, zero, B give master.xml with A and a.xml with B, while b.xml is removed. The
  // removal matters: a file left from an earlier input would otherwise be imported with this one,
  // and the result would depend on the order of the inputs.
  FuzzWriteParts(folder, names, data, size);
  Hwinfo_ns::THWDBSources none = 0;
  // A new database for each input, ended by DeleteHWDB below, so the number of data sets tells
  // about this import alone.
  auto* db = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(none, L""));
  const bool imported = db->InitXML();
  // A failed import leaves no data set behind; a link out of the folder is never followed.
  FuzzCheck(imported == (db->GetDataSets().Size() == 1));
  FuzzCheck(!imported || db->GetActiveDataSetID() != 99);
  // Has to come before DeleteHWDB, as the catalogue is built from the imported data.
  if (imported) CheckKeyFunctions();
  Hwinfo_ns::DeleteHWDB();
  return 0;
}

// The seeds are plain text put together here, so neither the data folder nor a database is needed.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Made with a count because adding the literal "\0" to a string would add nothing: it is taken
  // as a C string that ends at its first zero byte.
  const std::string zero(1, '\0');
  // Only seed-dataset has three parts: its master.xml includes a.xml, which in turn includes
  // b.xml. The others consist of master.xml alone, so the other two files are removed for them,
  // and seed-link includes the link instead. Several values lie at or beyond the limits of small
  // integers, such as 65535, 70000 and -2147483648, and some lists hold empty entries or names
  // that differ only in case, such as Kf and kf.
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
      {"seed-members",
       head +
           "<HARDWARE><INFO Version=\"0x30202\">members</INFO>"
           "<DEFINE type=\"PartType\" Name=\"Fader\" Value=\"17\"/>"
           "<RELATION key=\"XLR_M\" terms=\"XLR_F\"/><PART typeid=\"20\" name=\"Box\">"
           "<INTERFACE PortID=\"4\" Name=\"Out\" Type=\"XLR_M\"/></PART>"
           "<PART typeid=\"10\" name=\"Desk\">"
           "<SUBPART type=\"$Fader\" ID=\"2\" PortID=\"/\" OtherID=\"4\"/>"
           "<COMPONENT type=\"20\" ID=\"1\" PortID=\"3\" OtherID=\"2\"/>"
           "<RELATEDPART type=\"99\" ID=\"2\"/>"
           "<KEY StripMapID=\"5\" Flags=\"4\" Pos=\"1\" FctListLink=\"$$$\"/>"
           "<KEY ID=\"70000\" Pos=\"-1,2,3\"/><DISPLAY Cols=\"8\"><LINE/>"
           "<LINE ID=\"300\" mode=\"$x\"/></DISPLAY><LOGIC Type=\"300\" Assoc=\"74565\"/>"
           "<LOGIC LogicID=\"255\"/><LOGIC/><SIGNAL><CHANNEL Range=\"0\"/>"
           "<CHANNEL Offset=\"65535\" Range=\"7\" Options=\"$AES : 1\"/>"
           "<CHANNEL Format=\"9\" Headroom=\"-300\"/></SIGNAL><SIGNAL StaticRange=\"20000\"/>"
           "<INTERFACE PortID=\"2\" Name=\"Mic\" Type=\"xlr_f\" MapPortID=\"1.4\" params=\"7,,8\">"
           "<RESOURCE Name=\"Mount\" Value=\"2\"/><RESOURCE Name=\"mount\"/>"
           "<RELATION key=\"k\" terms=\"a\"/></INTERFACE><INTERFACE PortID=\"3\" "
           "MapPortID=\"2.9\"/>"
           "<FUNCTIONBLOCK ID=\"3\"><KEY/><DISPLAY/><LOGIC/><SUBPART/></FUNCTIONBLOCK></PART>"
           "<CHANNEL/></HARDWARE>"},
      {"seed-keyfunctions",
       head +
           "<HARDWARE><INFO Version=\"0x30203\">keys</INFO>"
           "<DEFINE type=\"KEYFUNCTION\" Name=\"Kf\" Value=\"0x10\"/>"
           "<DEFINE type=\"KEYFUNCTION\" Name=\"Wide\" Value=\"0x12345\"/>"
           "<DEFINE type=\"KEYFUNCTIONGROUP\" Name=\"G\" Value=\"1\"/>"
           "<DEFINE type=\"PartType\" Name=\"P\" Value=\"70000\"/>"
           "<RELATION key=\"KFTreeRoot\" namespace=\"KEYFUNCTIONGROUP\" terms=\"G,$G,,x.y\"/>"
           "<XMLCLASS classname=\"KEYFUNCTIONGROUP.G\"><SUBBLOCK ID=\"0\" name=\"Static\">"
           "<PROPERTY name=\"Functions\" type=\"MP5_XMLSTRING\" "
           "Value=\"Kf,$KEYFUNCTION.Wide,KEYFUNCTIONGROUP.G,,PARTTYPE.P,kf\"/>"
           "<PROPERTY name=\"ModuleAllowed\" type=\"VARSTRING255\" Value=\"PARTTYPE.P,P,9\"/>"
           "<PROPERTY name=\"ModeFilter\" type=\"VARSTRING255\" Value=\"-1,,$\"/>"
           "</SUBBLOCK></XMLCLASS><XMLCLASS classname=\"KEYFUNCTION.Kf\">"
           "<SUBBLOCK ID=\"0\" name=\"Static\"><PROPERTY name=\"Flags\" type=\"UINT\" "
           "Value=\"$CALC(1/0)\"/></SUBBLOCK></XMLCLASS>"
           "<XMLCLASS classname=\"KEYFUNCTION.Wide\"/></HARDWARE>"},
      {"seed-noversion",
       head + "<HARDWARE><INFO>x</INFO><STRINGLIST><STRING/></STRINGLIST></HARDWARE>"},
  };
}
