// The key-function catalogue: its tree, filters, texts and queries over a small database of
// the test's own and over the sample database, its diagnostics and its change callback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "Platform/Format.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/XMLDefined.h"
#include "services/ParserEvaluator.h"
#include "support/ProtocolLog.h"
#include "support/TestObjects.h"

using namespace Keyfunctions_ns;

namespace {

// Groups: G_Top and G_Two at the top; G_A lists G_Top again (not expanded inside G_Top's own
// subtree), G_Self includes itself, G_Empty lists nothing. Alpha stands in G_Top, G_A and G_Two;
// Alpha and Beta share one "ModuleAllowed" text, Gamma names the same parts reordered. Beta has
// no prefix, "Missing" does not resolve, "NoClass" has no definition and "PARTTYPE.PA" is no
// function.
const char* const kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<XML>
  <INFO Version="0x00010001">key functions</INFO>
  <DEFINE type="KEYFUNCTION" Name="Alpha" Value="0x10"/>
  <DEFINE type="KEYFUNCTION" Name="Beta" Value="0x11"/>
  <DEFINE type="KEYFUNCTION" Name="Gamma" Value="0x12"/>
  <DEFINE type="KEYFUNCTION" Name="Delta" Value="0x13"/>
  <DEFINE type="KEYFUNCTION" Name="NoClass" Value="0x14"/>
  <DEFINE type="KEYFUNCTIONGROUP" Name="G_Top" Value="1"/>
  <DEFINE type="KEYFUNCTIONGROUP" Name="G_A" Value="2"/>
  <DEFINE type="KEYFUNCTIONGROUP" Name="G_Self" Value="3"/>
  <DEFINE type="KEYFUNCTIONGROUP" Name="G_Empty" Value="4"/>
  <DEFINE type="KEYFUNCTIONGROUP" Name="G_Two" Value="5"/>
  <DEFINE type="PartType" Name="PA" Value="100"/>
  <DEFINE type="PartType" Name="PB" Value="200"/>
  <DEFINE type="PartType" Name="PC" Value="300"/>
  <DEFINE type="KeyCarrierType" Name="KA" Value="1"/>
  <DEFINE type="KeyCarrierType" Name="KB" Value="2"/>
  <RELATION key="KFTreeRoot" namespace="KEYFUNCTIONGROUP" terms="G_Top,G_Two"/>
  <STRINGLIST NAME="">
    <STRING NAME="KFTreeRoot">Root</STRING>
    <STRING NAME="KEYFUNCTION.Alpha">Alpha text</STRING>
    <STRING NAME="KEYFUNCTION.Beta">Beta text</STRING>
    <STRING NAME="KEYFUNCTION.Gamma">Gamma text</STRING>
    <STRING NAME="KEYFUNCTION.Delta">Delta text</STRING>
    <STRING NAME="KEYFUNCTIONGROUP.G_Top">Top</STRING>
    <STRING NAME="KEYFUNCTIONGROUP.G_A">Group A</STRING>
    <STRING NAME="KEYFUNCTIONGROUP.G_Two">Second</STRING>
  </STRINGLIST>
  <XMLCLASS classname="KEYFUNCTIONGROUP.G_Top"><SUBBLOCK ID="0" name="Static">
    <PROPERTY name="Functions" type="MP5_XMLSTRING" Value="KEYFUNCTION.Alpha, Beta,KEYFUNCTIONGROUP.G_A,KEYFUNCTIONGROUP.G_Self,KEYFUNCTIONGROUP.G_Empty,KEYFUNCTION.Missing,KEYFUNCTION.NoClass,PARTTYPE.PA"/>
    <PROPERTY name="ModuleAllowed" type="VARSTRING255" Value="PARTTYPE.PA,PARTTYPE.PB,PARTTYPE.PC"/>
    <PROPERTY name="ModeFilter" type="VARSTRING255" Value="KEYCARRIERTYPE.KA"/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="KEYFUNCTIONGROUP.G_A"><SUBBLOCK ID="0" name="Static">
    <PROPERTY name="Functions" type="MP5_XMLSTRING" Value="KEYFUNCTION.Alpha,KEYFUNCTION.Gamma,KEYFUNCTIONGROUP.G_Top"/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="KEYFUNCTIONGROUP.G_Self"><SUBBLOCK ID="0" name="Static">
    <PROPERTY name="Functions" type="MP5_XMLSTRING" Value="KEYFUNCTION.Delta,KEYFUNCTIONGROUP.G_Self"/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="KEYFUNCTIONGROUP.G_Empty"><SUBBLOCK ID="0" name="Static">
    <PROPERTY name="Functions" type="MP5_XMLSTRING" Value=""/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="KEYFUNCTIONGROUP.G_Two"><SUBBLOCK ID="0" name="Static">
    <PROPERTY name="Functions" type="MP5_XMLSTRING" Value="KEYFUNCTION.Alpha,KEYFUNCTION.Gamma"/>
    <PROPERTY name="ModuleDenied" type="VARSTRING255" Value="PARTTYPE.PC"/>
    <PROPERTY name="ModeFilter" type="VARSTRING255" Value="KEYCARRIERTYPE.KA,KEYCARRIERTYPE.KB"/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="KEYFUNCTION.Alpha"><SUBBLOCK ID="0" name="Static">
    <PROPERTY name="Flags" type="UINT" Value="1"/>
    <PROPERTY name="ModuleAllowed" type="VARSTRING255" Value="PARTTYPE.PA,PARTTYPE.PB"/>
    <PROPERTY name="ModeFilter" type="VARSTRING255" Value="KEYCARRIERTYPE.KA"/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="KEYFUNCTION.Beta"><SUBBLOCK ID="0" name="Static">
    <PROPERTY name="ModuleAllowed" type="VARSTRING255" Value="PARTTYPE.PA,PARTTYPE.PB"/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="KEYFUNCTION.Gamma"><SUBBLOCK ID="0" name="Static">
    <PROPERTY name="ModuleAllowed" type="VARSTRING255" Value="PARTTYPE.PB,PARTTYPE.PA"/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="KEYFUNCTION.Delta"><SUBBLOCK ID="0" name="Static">
    <PROPERTY name="ModuleAllowed" type="VARSTRING255" Value=""/>
  </SUBBLOCK></XMLCLASS>
</XML>
)";

// A database of the test's own or the sample, with the model's types registered; the
// catalogue is empty before and after.
struct CatalogueScope {
  explicit CatalogueScope(const char* master) {
    Mpd_ns::RegisterMPTypes();
    if (master) {
      std::filesystem::create_directory(db.Folder() / "xml");
      std::ofstream(db.Folder() / "xml" / "master.xml") << master;
      EXPECT_TRUE(db->InitXML());
    } else {
      // The sample as the build imported it: its compiled-in image.
      EXPECT_TRUE(db->InitInternal());
    }
    Mpd_ns::SetModelHWInfoDB(db.Get());
    ClearKeyFunctions();
  }
  ~CatalogueScope() {
    SetChangeCallback(nullptr, nullptr);
    ClearKeyFunctions();
    Mpd_ns::SetModelHWInfoDB(nullptr);
    Mpd_ns::UnregisterMPTypes();
    Bo_ns::SetExpressionEvaluator(previousEvaluator);
  }
  // The program's evaluator gives numeric class values their start values.
  Bo_ns::IQRBExpressionEvaluator* previousEvaluator =
      Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator());
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
};

// A carrier with the logic kind and panel type the test gives.
class CarrierStandIn : public Mpd_ns::IKeyCarrier {
 public:
  CarrierStandIn(std::uint8_t kind, std::uint32_t panelType) : kind_(kind), panelType_(panelType) {}
  std::uint8_t GetLogicKind() override { return kind_; }
  std::uint32_t GetPanelType() override { return panelType_; }

 private:
  std::uint8_t kind_;
  std::uint32_t panelType_;
};

TKFInfo* Function(std::uint32_t id) { return GetInfo(id, false); }

// Everything the catalogue holds, as text, through its queries.
std::wstring Dump() {
  std::wstring out;
  const TKFStructInfo* invalid = GetNode(-1);
  for (std::int32_t i = 0; GetNode(i) != invalid; ++i) {
    const TKFStructInfo* n = GetNode(i);
    out += Platform::FormatW(L"N%d k%d i%d p%d o%d f%d/%d/%d %s [", i, n->Kind, n->Index, n->Parent,
                             n->OwnIndex, n->ModeFilter, n->ModulesAllowed, n->ModulesDenied,
                             const_cast<TKFStructInfo*>(n)->GetName().c_str());
    for (std::int32_t child : n->Children) out += Platform::FormatW(L"%d,", child);
    out += L"]\n";
  }
  for (std::uint32_t i = 0; GetInfo(i, true) != GetInfo(0xFFFFFFFF, true); ++i) {
    const TKFInfo* f = GetInfo(i, true);
    out += Platform::FormatW(L"F%u 0x%04x %s %s u%u fl%u [", i, f->FunctionID, f->Name.c_str(),
                             f->Text.c_str(), f->Ungrouped, f->Flags);
    for (std::int32_t node : f->Nodes) out += Platform::FormatW(L"%d,", node);
    out += L"]\n";
  }
  for (std::int32_t i = 0; GetInfoText(1, i) != L"!!! Unknown KeyFunction Group Index !!!"; ++i)
    out += L"G " + GetInfoText(1, i) + L"\n";
  return out;
}

TEST(KeyFunctions, TheFixtureTreeHasItsNodesFunctionsAndSharedFilters) {
  CatalogueScope scope(kFixture);
  ASSERT_TRUE(LoadKeyFunctions());
  struct Row {
    std::int32_t node, kind, parent;
    const wchar_t* text;
    std::vector<std::int32_t> children;
  };
  // G_Top's subtree is nodes 0 to 11, G_Two's 12 to 14.
  const Row rows[] = {
      {0, 1, -1, L"Top", {1, 2, 3, 7, 10, 11}},
      {1, 2, 0, L"Alpha text", {}},
      {2, 2, 0, L"Beta text", {}},
      {3, 1, 0, L"Group A", {4, 5, 6}},
      {4, 2, 3, L"Alpha text", {}},
      {5, 2, 3, L"Gamma text", {}},
      {6, 1, 3, L"Top", {}},  // G_Top inside its own subtree: not expanded
      {7, 1, 0, L"KEYFUNCTIONGROUP.G_Self", {8, 9}},
      {8, 2, 7, L"Delta text", {}},
      {9, 1, 7, L"KEYFUNCTIONGROUP.G_Self", {}},
      {10, 1, 0, L"KEYFUNCTIONGROUP.G_Empty", {}},
      {11, -1, 0, L"!!! Invalid KeyFunction Info Type !!!", {}},  // no definition
      {12, 1, -1, L"Second", {13, 14}},
      {13, 2, 12, L"Alpha text", {}},
      {14, 2, 12, L"Gamma text", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.node);
    TKFStructInfo* node = GetNode(row.node);
    EXPECT_EQ(node->Kind, row.kind);
    EXPECT_EQ(node->Parent, row.parent);
    EXPECT_EQ(node->OwnIndex, row.node);
    EXPECT_EQ(node->GetName(), row.text);
    EXPECT_EQ(node->Children, row.children);
    EXPECT_EQ(node->Definition != nullptr, row.kind != -1);
  }
  EXPECT_EQ(GetNode(15), GetNode(-1));
  EXPECT_EQ(GetNode(15)->Kind, -1);
  EXPECT_EQ(GetNode(15)->Index, -1);

  // A function's filters come from its definition and sit on its first node only.
  EXPECT_GE(GetNode(1)->ModulesAllowed, 0);
  EXPECT_EQ(GetNode(4)->ModulesAllowed, -1);
  EXPECT_EQ(GetNode(13)->ModeFilter, -1);
  // Alpha and Beta share one pool entry; Gamma's reordered list gets its own.
  EXPECT_EQ(GetNode(1)->ModulesAllowed, GetNode(2)->ModulesAllowed);
  EXPECT_NE(GetNode(5)->ModulesAllowed, GetNode(1)->ModulesAllowed);
  EXPECT_NE(GetNode(5)->ModulesAllowed, -1);
  EXPECT_EQ(GetNode(8)->ModulesAllowed, -1);  // an empty list is no filter

  TKFInfo* alpha = Function(0x10);
  EXPECT_EQ(alpha->Name, L"KEYFUNCTION.Alpha");
  EXPECT_EQ(alpha->Flags, 1u);
  EXPECT_EQ(alpha->Nodes, (std::set<std::int32_t>{1, 4, 13}));
  EXPECT_EQ(GetInfo(0, true), alpha);
  EXPECT_EQ(Function(0x11)->Name, L"KEYFUNCTION.Beta");  // listed without prefix
  EXPECT_EQ(Function(0x14), GetInfo(0xFFFFFFFF, true));  // no definition, no entry
  EXPECT_EQ(GetInfo(4, true), GetInfo(0xFFFFFFFF, true));
  EXPECT_EQ(Function(0x1234)->FunctionID, 0);

  EXPECT_EQ(GetInfoText(1, 0), L"Root");
  EXPECT_EQ(GetInfoText(2, 3), L"Delta text");
  EXPECT_EQ(GetInfoText(2, 4), L"!!! Unknown KeyFunction Index !!!");
  EXPECT_EQ(GetInfoText(1, 6), L"!!! Unknown KeyFunction Group Index !!!");
  EXPECT_EQ(GetInfoText(0, 0), L"!!! Invalid KeyFunction Info Type !!!");
}

TEST(KeyFunctions, TheQueriesAnswerFromTheFiltersOfTheTree) {
  CatalogueScope scope(kFixture);
  struct Row {
    const char* query;
    bool answer;
    bool expected;
  };
  std::int32_t top = -1;
  std::int32_t none = -1;
  const Row rows[] = {
      {"mode 0 on a node without filter", NodeAllowsMode(0, GetNode(8)), false},
      {"mode 1 on a node without filter", NodeAllowsMode(1, GetNode(8)), true},
      {"mode outside the set", NodeAllowsMode(2, GetNode(1)), false},
      {"mode in the set", NodeAllowsMode(1, GetNode(1)), true},
      {"panel type 0 on a node without filter", NodeAllowsModule(0, GetNode(8)), false},
      {"any panel type without filter", NodeAllowsModule(5, GetNode(8)), true},
      {"panel type allowed", NodeAllowsModule(200, GetNode(1)), true},
      {"panel type not allowed", NodeAllowsModule(300, GetNode(1)), false},
      {"panel type denied", NodeAllowsModule(300, GetNode(12)), false},
      {"panel type not denied", NodeAllowsModule(100, GetNode(12)), true},
      {"a 16-bit alias of an allowed type", NodeAllowsModule(0x10000 + 100, GetNode(1)), false},
      {"the function answers from its first node", InfoAllowsModule(300, Function(0x10)), false},
      {"the function's first node allows", InfoAllowsModule(100, Function(0x10)), true},
      {"the function's mode", InfoAllowsMode(2, Function(0x10)), false},
      {"the invalid entry", InfoAllowsModule(100, Function(0x1234)), false},
      {"the invalid entry's mode", InfoAllowsMode(1, Function(0x1234)), false},
      {"the chain up to G_Top allows", NodeChainAllowsModule(300, 8), true},
      {"G_Top's mode stops the chain", NodeChainAllowsMode(2, 8), false},
      {"a negative index", NodeChainAllowsMode(1, -1), false},
      {"an index outside the table", NodeChainAllowsModule(100, 99), false},
      {"the first top-level node for mode 1", FindTopLevelNode(1, 100, top) && top == 0, true},
      {"the second one for mode 2", FindTopLevelNode(2, 100, top) && top == 12, true},
      {"none for a denied type", FindTopLevelNode(2, 300, none), false},
      {"in G_A", IsInGroupNamed(Function(0x10), L"g_a"), true},
      {"Delta not in G_A", IsInGroupNamed(Function(0x13), L"G_A"), false},
      {"Delta in G_Self", IsInGroupNamed(Function(0x13), L"self"), true},
      {"no talkback group here", IsTalkbackFunction(Function(0x10)), false},
  };
  for (const Row& row : rows) EXPECT_EQ(row.answer, row.expected) << row.query;
  EXPECT_EQ(none, -1);

  struct TextRow {
    std::uint32_t id;
    bool group;
    std::uint8_t mode;
    std::uint32_t panelType;
    const wchar_t* text;
  };
  const TextRow texts[] = {
      {0x10, true, 1, 100, L"Top->Alpha text"},    // the first node fits
      {0x10, true, 2, 100, L"Second->Alpha text"}, // only the node under G_Two takes mode 2
      {0x10, false, 1, 100, L"Alpha text"},
      {0x10, true, 2, 300, L"Alpha text"},  // no node fits: no prefix
      {0x13, true, 1, 100, L"KEYFUNCTIONGROUP.G_Self->Delta text"},
      {0x1234, true, 1, 100, L"!!! Unknown KeyFunctionID(0x1234)  !!!"},
  };
  for (const TextRow& row : texts) {
    CarrierStandIn carrier(row.mode, row.panelType);
    EXPECT_EQ(GetFunctionText(row.id, row.group, &carrier), row.text) << row.id;
  }
  EXPECT_EQ(GetFunctionText(0x10, true, nullptr), L"Alpha text");

  // Delta and Beta stand at one node each under G_Top, whose one mode is 1; Alpha and Gamma
  // stand at several.
  EXPECT_EQ(GetSingleMode(0x13), 1);
  EXPECT_EQ(GetSingleMode(0x11), 1);
  EXPECT_EQ(GetSingleMode(0x10), 0);
  EXPECT_EQ(GetSingleMode(0x12), 0);
  EXPECT_EQ(GetSingleMode(0x1234), 0);

  EXPECT_EQ(FindNodeInTree(0, 0x10), 1);
  EXPECT_EQ(FindNodeInTree(12, 0x10), 13);
  EXPECT_EQ(FindNodeInTree(12, 0x12), 14);
  EXPECT_EQ(FindNodeInTree(12, 0x13), -1);
  EXPECT_EQ(FindNodeInTree(3, 0x10), -1);  // no top-level node
  EXPECT_EQ(FindNodeInTree(0, 0x1234), -1);
}

TEST(KeyFunctions, ABuildLogsItsDiagnosticLinesOnceAtDebugLevel) {
  CatalogueScope scope(kFixture);
  const std::vector<std::wstring> lines = QrbTest::CaptureLog([] { LoadKeyFunctions(); });
  const std::wstring expected =
      L"Got EMPTY KeyFunctions-Group(KEYFUNCTIONGROUP.G_Empty)\n"
      L"Could not resolve configured KeyFunctionID or GroupID of name(KEYFUNCTION.Missing), "
      L"parent(KEYFUNCTIONGROUP.G_TOP)\n"
      L"Got NO IDProvider for KeyFunction or Group name(KEYFUNCTION.NoClass)\n"
      L"Could not resolve configured KeyFunctionID or GroupID of name(PARTTYPE.PA), "
      L"parent(KEYFUNCTIONGROUP.G_TOP)\n";
  int found = 0;
  for (const std::wstring& line : lines)
    if (line.find(L"Got EMPTY") != std::wstring::npos) {
      ++found;
      EXPECT_NE(line.find(expected), std::wstring::npos) << Platform::ToUtf8(line);
    }
  EXPECT_EQ(found, 1);
  // Below DEBUG the build logs nothing.
  ClearKeyFunctions();
  QrbTest::LogCapture quiet;
  QrbTest::ProtocolMask mask((QrbTest::kAllMessages & ~0xFu) | 4u);
  LoadKeyFunctions();
  EXPECT_FALSE(quiet.Contains(L"Got EMPTY"));
}

std::vector<std::int32_t>& Calls() {
  static std::vector<std::int32_t> calls;
  return calls;
}

void Record(void* object, std::int32_t code) {
  EXPECT_EQ(object, &Calls());
  Calls().push_back(code);
}

void Other(void*, std::int32_t code) { Calls().push_back(100 + code); }

TEST(KeyFunctions, TheCallbackFollowsAttachLoadClearAndReloadAndARebuildEqualsTheFirst) {
  CatalogueScope scope(nullptr);
  Calls().clear();
  EXPECT_TRUE(SetChangeCallback(Record, &Calls()));
  EXPECT_TRUE(LoadKeyFunctions());
  const std::wstring first = Dump();
  ClearKeyFunctions();
  ClearKeyFunctions();  // nothing more when not loaded
  EXPECT_TRUE(LoadKeyFunctions());
  EXPECT_TRUE(LoadKeyFunctions());  // loaded: nothing happens
  EXPECT_EQ(Calls(), (std::vector<std::int32_t>{6, 1, 2, 4, 5, 1, 2}));
  EXPECT_EQ(Dump(), first);
  EXPECT_NE(first.find(L"Talkback"), std::wstring::npos);

  Calls().clear();
  EXPECT_FALSE(SetChangeCallback(Record, &Calls()));  // the same pair: nothing sent
  EXPECT_TRUE(LoadKeyFunctions(true));
  EXPECT_TRUE(SetChangeCallback(Other, nullptr));
  EXPECT_TRUE(SetChangeCallback(nullptr, nullptr));
  // Attaching to a loaded catalogue also sends 2.
  EXPECT_EQ(Calls(), (std::vector<std::int32_t>{4, 5, 1, 2, 7, 106, 102, 107}));
}

TEST(KeyFunctions, TheSampleDatabaseKnowsTalkbackResourcesAndFaderGroups) {
  CatalogueScope scope(nullptr);
  const std::vector<std::wstring> lines = QrbTest::CaptureLog([] { LoadKeyFunctions(); });
  for (const std::wstring& line : lines)
    EXPECT_EQ(line.find(L"Got NO IDProvider"), std::wstring::npos) << Platform::ToUtf8(line);
  EXPECT_TRUE(IsTalkbackFunction(Function(0x0200)));     // TB
  EXPECT_FALSE(IsTalkbackFunction(Function(0x0600)));    // PFL
  EXPECT_TRUE(IsResourceFunction(Function(0x0300)));     // ResReq
  EXPECT_FALSE(IsResourceFunction(Function(0x0200)));
  EXPECT_FALSE(IsTalkbackFunction(Function(0x1234)));
  EXPECT_EQ(GetFunctionText(0x1234, true, nullptr), L"!!! Unknown KeyFunctionID(0x1234)  !!!");
  // A fader unit's carrier (keys bound to the strip, part type ORX_FADER4).
  CarrierStandIn fader(2, 2101);
  EXPECT_EQ(GetFunctionText(0x0200, true, &fader), L"Fader module functions->Talkback");
  EXPECT_TRUE(InfoAllowsModule(2101, Function(0x0200)));
  EXPECT_FALSE(InfoAllowsModule(2301, Function(0x0200)));  // the function's own filter
  std::int32_t top = -1;
  EXPECT_TRUE(FindTopLevelNode(2, 2201, top));
  EXPECT_EQ(GetNode(top)->GetName(), L"Central module functions");
  // A carrier that knows no logic kind or panel type gets no group prefix.
  Mpd_ns::IKeyCarrier plain;
  EXPECT_EQ(GetFunctionText(0x0200, true, &plain), L"Talkback");
}

// Pairs of functions with the same static values: the first of each pair as it is, the second
// with one more property whose start script has the catalogue read its values from the made
// item. Each pair must come out alike; F3's list is longer than the 127 characters a
// "VARSTRING255" holds, so that its last part is cut off in both.
std::string DefinitionPairsFixture() {
  struct Variant {
    const char* flags;  // null: no "Flags" property
    std::string allowed;
  };
  std::string longList;
  for (int i = 0; i < 11; ++i) longList += "PARTTYPE.PA,";
  longList += "PARTTYPE.PB";
  const Variant variants[] = {
      {"7", "PARTTYPE.PA"},        {"", " PARTTYPE.PB , PARTTYPE.PA"},
      {nullptr, "PARTTYPE.PB"},    {"0x10", longList},
      {"1+2", "PARTTYPE.PA,PARTTYPE.Nothing"}, {"4294967295", ""},
  };
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML>\n"
                    "<INFO Version=\"0x00010001\">pairs</INFO>\n"
                    "<DEFINE type=\"KEYFUNCTIONGROUP\" Name=\"G\" Value=\"1\"/>\n"
                    "<DEFINE type=\"PartType\" Name=\"PA\" Value=\"100\"/>\n"
                    "<DEFINE type=\"PartType\" Name=\"PB\" Value=\"200\"/>\n"
                    "<DEFINE type=\"KeyCarrierType\" Name=\"KA\" Value=\"1\"/>\n"
                    "<RELATION key=\"KFTreeRoot\" namespace=\"KEYFUNCTIONGROUP\" terms=\"G\"/>\n";
  std::string list;
  int id = 0x20;
  for (const Variant& v : variants) {
    for (bool scripted : {false, true}) {
      const std::string name = std::string(scripted ? "S" : "P") + std::to_string(id);
      xml += "<DEFINE type=\"KEYFUNCTION\" Name=\"" + name + "\" Value=\"" +
             std::to_string(id + (scripted ? 0x100 : 0)) + "\"/>\n<XMLCLASS classname=\"KEYFUNCTION." +
             name + "\"><SUBBLOCK ID=\"0\" name=\"Static\">";
      if (v.flags)
        xml += std::string("<PROPERTY name=\"Flags\" type=\"UINT\" Value=\"") + v.flags + "\"/>";
      xml += "<PROPERTY name=\"ModuleAllowed\" type=\"VARSTRING255\" Value=\"" + v.allowed +
             "\"/><PROPERTY name=\"ModeFilter\" type=\"VARSTRING255\" Value=\"KEYCARRIERTYPE.KA\"/>";
      if (scripted)
        xml += "<PROPERTY name=\"Started\" type=\"UINT\" Value=\"0\" AfterInit=\"0\"/>";
      xml += "</SUBBLOCK></XMLCLASS>\n";
      list += "KEYFUNCTION." + name + ",";
    }
    ++id;
  }
  xml += "<XMLCLASS classname=\"KEYFUNCTIONGROUP.G\"><SUBBLOCK ID=\"0\" name=\"Static\">"
         "<PROPERTY name=\"Functions\" type=\"MP5_XMLSTRING\" Value=\"" + list +
         "\"/></SUBBLOCK></XMLCLASS>\n</XML>\n";
  return xml;
}

TEST(KeyFunctions, StaticValuesReadFromTheClassAnswerAsTheMadeItemDoes) {
  const std::string fixture = DefinitionPairsFixture();
  CatalogueScope scope(fixture.c_str());
  const unsigned itemsBefore = Bo_ns::TQRBXMLDefined::GetInstancesCount();
  ASSERT_TRUE(LoadKeyFunctions());
  // Items are made only for the six functions with a start script and for the three whose
  // "Flags" is more than plain digits.
  EXPECT_EQ(Bo_ns::TQRBXMLDefined::GetInstancesCount() - itemsBefore, 9u);
  const std::uint32_t expectedFlags[] = {7, 0, 0, 16, 3, 0};
  for (std::uint32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const TKFInfo* plain = Function(0x20 + i);
    const TKFInfo* scripted = Function(0x120 + i);
    ASSERT_NE(plain->FunctionID, 0);
    ASSERT_NE(scripted->FunctionID, 0);
    EXPECT_EQ(plain->Flags, expectedFlags[i]);
    EXPECT_EQ(plain->Flags, scripted->Flags);
    const TKFStructInfo* a = GetNode(*plain->Nodes.begin());
    const TKFStructInfo* b = GetNode(*scripted->Nodes.begin());
    // Equal texts share a pool entry.
    EXPECT_EQ(a->ModulesAllowed, b->ModulesAllowed);
    EXPECT_EQ(a->ModeFilter, b->ModeFilter);
    EXPECT_GE(a->ModeFilter, 0);
    for (std::uint32_t panelType : {100u, 200u, 300u})
      EXPECT_EQ(NodeAllowsModule(panelType, a), NodeAllowsModule(panelType, b)) << panelType;
  }
  // The cut list keeps only its first parts; an empty list is no filter.
  EXPECT_FALSE(NodeAllowsModule(200, GetNode(*Function(0x23)->Nodes.begin())));
  EXPECT_TRUE(NodeAllowsModule(100, GetNode(*Function(0x23)->Nodes.begin())));
  EXPECT_EQ(GetNode(*Function(0x25)->Nodes.begin())->ModulesAllowed, -1);

  // A definition makes its item on first use, with the values the catalogue read.
  Mpd_ns::IMPIDProvider* definition = GetNode(*Function(0x20)->Nodes.begin())->Definition;
  ASSERT_NE(definition, nullptr);
  Mpd_ns::IMPObject* item = definition->AsMPO();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(Bo_ns::TQRBXMLDefined::GetInstancesCount() - itemsBefore, 10u);
  EXPECT_EQ(definition->AsMPO(), item);
  EXPECT_NE(definition->AsItemIDProviding(), nullptr);
  EXPECT_EQ(item->AsPM()->GetPropertyValueText(L"Flags", 0, L""), L"7");
  EXPECT_EQ(item->AsPM()->GetPropertyValueText(L"ModuleAllowed", 0, L""), L"PARTTYPE.PA");
  EXPECT_EQ(Bo_ns::TQRBXMLDefined::GetInstancesCount() - itemsBefore, 10u);
}

TEST(KeyFunctions, WithoutADatabaseNothingIsBuiltAndLookupsAnswerTheInvalidEntries) {
  QrbTest::TFrameworkScope framework;
  ClearKeyFunctions();
  Hwinfo_ns::IHWInfoDB* before = Mpd_ns::SetModelHWInfoDB(nullptr);
  if (!Mpd_ns::GetModelHWInfoDB()) {
    EXPECT_FALSE(LoadKeyFunctions());
    EXPECT_EQ(GetNode(0), GetNode(-1));
    EXPECT_EQ(GetInfo(0, true)->FunctionID, 0);
    EXPECT_FALSE(InfoAllowsMode(1, GetInfo(0, true)));
    EXPECT_EQ(GetInfoText(1, 0), L"!!! Unknown KeyFunction Group Index !!!");
  }
  Mpd_ns::SetModelHWInfoDB(before);
}


// One function whose static "ModuleAllowed" text tells which sources the catalogue was built from.
std::string OneFunctionSources(const char* version, const char* allowed) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML>\n<INFO Version=\"") +
         version +
         "\">one</INFO>\n"
         "<DEFINE type=\"KEYFUNCTIONGROUP\" Name=\"G\" Value=\"1\"/>\n"
         "<DEFINE type=\"KEYFUNCTION\" Name=\"F\" Value=\"0x20\"/>\n"
         "<DEFINE type=\"PartType\" Name=\"PA\" Value=\"100\"/>\n"
         "<DEFINE type=\"PartType\" Name=\"PB\" Value=\"200\"/>\n"
         "<RELATION key=\"KFTreeRoot\" namespace=\"KEYFUNCTIONGROUP\" terms=\"G\"/>\n"
         "<XMLCLASS classname=\"KEYFUNCTION.F\"><SUBBLOCK ID=\"0\" name=\"Static\">"
         "<PROPERTY name=\"ModuleAllowed\" type=\"VARSTRING255\" Value=\"" +
         allowed +
         "\"/></SUBBLOCK></XMLCLASS>\n"
         "<XMLCLASS classname=\"KEYFUNCTIONGROUP.G\"><SUBBLOCK ID=\"0\" name=\"Static\">"
         "<PROPERTY name=\"Functions\" type=\"MP5_XMLSTRING\" Value=\"KEYFUNCTION.F\"/>"
         "</SUBBLOCK></XMLCLASS>\n</XML>\n";
}

// The catalogue's definitions point into the class definitions of the data set it was built
// from: selecting, adding or deleting a data set builds it anew from the active one.
TEST(KeyFunctions, AnotherActiveDataSetBuildsTheCatalogueAnewFromIt) {
  CatalogueScope scope(OneFunctionSources("0x00010001", "PARTTYPE.PA").c_str());
  ASSERT_EQ(scope.db->GetActiveDataSetID(), 0x00010001u);
  EXPECT_EQ(GetDefinitionText(0x20, L"ModuleAllowed"), L"PARTTYPE.PA");
  std::ofstream(scope.db.Folder() / "xml" / "master.xml")
      << OneFunctionSources("0x00010002", "PARTTYPE.PB");
  // The import makes its data set the active one.
  ASSERT_TRUE(scope.db->InitXML());
  EXPECT_EQ(GetDefinitionText(0x20, L"ModuleAllowed"), L"PARTTYPE.PB");
  ASSERT_TRUE(scope.db->SelectDataSet(0x00010001));
  EXPECT_EQ(GetDefinitionText(0x20, L"ModuleAllowed"), L"PARTTYPE.PA");
  ASSERT_TRUE(scope.db->SelectDataSet(0x00010002));
  EXPECT_EQ(GetDefinitionText(0x20, L"ModuleAllowed"), L"PARTTYPE.PB");
  EXPECT_TRUE(NodeAllowsModule(200, GetNode(*Function(0x20)->Nodes.begin())));
  // Deleting the active data set selects the newest left; the catalogue follows it.
  ASSERT_TRUE(scope.db->DeleteDataSet(0x00010002));
  EXPECT_EQ(GetDefinitionText(0x20, L"ModuleAllowed"), L"PARTTYPE.PA");
  EXPECT_FALSE(NodeAllowsModule(200, GetNode(*Function(0x20)->Nodes.begin())));
}

// The process's database deleted and another made, as a restart of the database service does:
// the catalogue reads none of the deleted one's definitions.
TEST(KeyFunctions, ADatabaseMadeAfterTheFirstIsDeletedGetsACatalogueOfItsOwn) {
  QrbTest::TFrameworkScope framework;
  Mpd_ns::RegisterMPTypes();
  Bo_ns::IQRBExpressionEvaluator* previousEvaluator =
      Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator());
  Hwinfo_ns::IHWInfoDB* installed = Mpd_ns::SetModelHWInfoDB(nullptr);
  const char* const allowed[] = {"PARTTYPE.PA", "PARTTYPE.PB"};
  for (const char* text : allowed) {
    SCOPED_TRACE(text);
    QrbTest::ScopedHWDB db;
    std::filesystem::create_directory(db.Folder() / "xml");
    std::ofstream(db.Folder() / "xml" / "master.xml") << OneFunctionSources("0x00010001", text);
    ASSERT_TRUE(db->InitXML());
    db->SelectDataSet(0x00010001);
    ASSERT_EQ(Mpd_ns::GetModelHWInfoDB(), db.Get());
    EXPECT_EQ(GetDefinitionText(0x20, L"ModuleAllowed"), Platform::FromUtf8(text));
  }
  ClearKeyFunctions();
  Mpd_ns::SetModelHWInfoDB(installed);
  Bo_ns::SetExpressionEvaluator(previousEvaluator);
  Mpd_ns::UnregisterMPTypes();
}

}  // namespace
