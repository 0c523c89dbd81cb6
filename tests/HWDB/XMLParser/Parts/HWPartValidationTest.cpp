// The checks of a part after the XML import, by the lines they add to the import messages, and
// the meta counts and sub-part offsets computed from the part's members and sub-parts.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartMetaCounts.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "Platform/Text.h"

using namespace Hwinfo_ns;
using QrbTest::ImportedPart;
using QrbTest::ImportMessages;
using QrbTest::ScopedHWDB;

namespace {

// A card with interfaces 1 to 3 that the other parts fit as sub-part or component.
const std::string kCard =
    R"(<PART typeid="20" name="Card"><INTERFACE PortID="1" Name="A"/><INTERFACE PortID="2" Name="B"/>
<INTERFACE PortID="3" Name="C"/></PART>)";

// Start of the connection, mapping and auto connect messages for the part Frame in the mode named
// (default). Messages about function blocks, signals and meta counts have a wording of their own
// and are written out in the cases.
const std::wstring kPM = L"XML Import Warning: Part/mode \"Frame\"/\"(default)\" ";

// One XML text and the messages that it must produce. The parts are appended to kCard, so type 20
// exists in each case with the ports 1 to 3, and Frame has type 30. The types 96 to 99 are defined
// by no case, which makes them the undefined ones. A new case must not define them.
struct ValidationCase {
  const char* name;
  std::string parts;  // besides the card
  // The list is compared as a whole, so order and repeats count. Two equal lines can be right: the
  // default mode and Main both report the unused block 3, while Cut has FILTER 0, which keeps bit
  // 0 alone and so leaves block 3 out. For a sub-part of type 99 the line of the check stands
  // before the line of the meta counts. An empty list means that the part is sound.
  std::vector<std::wstring> lines;
};

// OtherID 0 means Frame itself, another number a sub-part or component of Frame. So PortID 1,
// OtherID 0, OtherPortID 7 needs port 1 on the card and interface 7 on Frame. MapPortID is
// unit.port: 4.1 is port 1 of unit 4, and 0.5 is Frame's own interface 5. These checks stop at the
// first finding: with PortID 9 and MapPortID 0.5 both wrong, the line for port 9 appears alone,
// and the later mode adds nothing.
const ValidationCase kCases[] = {
    {"a sound frame",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7"/></PART>)",
     {}},
    {"a default mode that names no mode skips the mode checks",
     R"(<PART typeid="30" name="Frame"><DEFAULTMODE>3</DEFAULTMODE>
<PARTMODE ID="1" NAME="Five" ACTIVEFCTBLOCKS="5"/></PART>)",
     {L"XML Import error: Part Frame : specified DefaultMode(3) does not exist"}},
    {"every mode and bit that names a missing block",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/>
<PARTMODE ID="1" NAME="Five" ACTIVEFCTBLOCKS="5"/><PARTMODE ID="2" NAME="Again" ACTIVEFCTBLOCKS="0,5,6"/></PART>)",
     {L"XML Import Error: Part \"Frame\" Mode \"Five\" refers to non-existing Function Block with "
      L"ID=5!\n",
      L"XML Import Error: Part \"Frame\" Mode \"Again\" refers to non-existing Function Block with "
      L"ID=5!\n",
      L"XML Import Error: Part \"Frame\" Mode \"Again\" refers to non-existing Function Block with "
      L"ID=6!\n"}},
    {"an unused block, once per mode whose filter keeps it",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/><FUNCTIONBLOCK ID="3" NAME="Spare"/>
<PARTMODE ID="1" NAME="Main" ACTIVEFCTBLOCKS="0"/><PARTMODE ID="2" NAME="Cut" ACTIVEFCTBLOCKS="0" FILTER="0"/></PART>)",
     {L"XML Import Warning: Part \"Frame\" FunctionBlock with ID=3 is not used in any PartMode or "
      L"Option OR excluded using partMode <BitFilter>!\n",
      L"XML Import Warning: Part \"Frame\" FunctionBlock with ID=3 is not used in any PartMode or "
      L"Option OR excluded using partMode <BitFilter>!\n"}},
    {"an undefined sub-part type, also unknown to the meta counts",
     R"(<PART typeid="30" name="Frame"><SUBPART type="99" ID="1"/></PART>)",
     {kPM + L"use an undefined parttype-id(99) for subpart with id=1!",
      L"XML Import error: Sub part type unknown: 99"}},
    {"other attributes without a port",
     R"(<PART typeid="30" name="Frame"><SUBPART type="20" ID="1" PortIDB="2" OtherIDB="0" OtherPortIDB="0"/></PART>)",
     {kPM + L"has defined any \"other\" or any \"B-\" attribute without a valid \"portid\" "
            L"attributevalue, for subpart with id=1!"}},
    {"a port the sub-part does not have",
     R"(<PART typeid="30" name="Frame"><SUBPART type="20" ID="1" PortID="9" OtherID="0" OtherPortID="0"/></PART>)",
     {kPM + L"has referenced an unknown interface-id(9) attributevalue, of subpart with id=1!"}},
    {"an other unit that is no sub-part",
     R"(<PART typeid="30" name="Frame"><SUBPART type="20" ID="1" PortID="1" OtherID="4" OtherPortID="1"/></PART>)",
     {kPM + L"has referenced an unknown otherid(4) (other subpart), for subpart with id=1!"}},
    {"an other unit of an undefined type",
     R"(<PART typeid="30" name="Frame"><SUBPART type="20" ID="1" PortID="1" OtherID="2" OtherPortID="1"/>
<COMPONENT type="98" ID="2"/></PART>)",
     {kPM + L"use an undefined parttype-id(98) for \"other\" subpart with id=2 referenced from "
            L"subpart with id=1!"}},
    {"a port the other unit does not have",
     R"(<PART typeid="30" name="Frame"><SUBPART type="20" ID="1" PortID="1" OtherID="2" OtherPortID="8"/>
<SUBPART type="20" ID="2"/></PART>)",
     {kPM + L"has referenced an unknown other-interface-id(8) attributevalue, for subpart with "
            L"id=1!"}},
    {"a part interface 0 that the part does not have",
     R"(<PART typeid="30" name="Frame"><SUBPART type="20" ID="1" PortID="3" OtherID="0" OtherPortID="0"/></PART>)",
     {kPM + L"has referenced an unknown part-interface-id(0) attributevalue, for subpart with "
            L"id=1!"}},
    {"a sub-part wired to a component is sound",
     R"(<PART typeid="30" name="Frame"><SUBPART type="20" ID="1" PortID="1" OtherID="2" OtherPortID="3"
PortIDB="2" OtherIDB="2" OtherPortIDB="2"/><COMPONENT type="20" ID="2"/></PART>)",
     {}},
    {"second connection: a port the sub-part does not have",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7" PortIDB="9" OtherIDB="0" OtherPortIDB="7"/></PART>)",
     {kPM + L"has referenced an unknown interface-id(9)-B attributevalue, of subpart with id=1!"}},
    {"second connection: an other unit that is no sub-part",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7" PortIDB="2" OtherIDB="5" OtherPortIDB="1"/></PART>)",
     {kPM + L"has referenced an unknown otherid(5)-B (other-B subpart), for subpart with id=1!"}},
    {"second connection: an other unit of an undefined type",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7" PortIDB="2" OtherIDB="2" OtherPortIDB="1"/>
<COMPONENT type="97" ID="2"/></PART>)",
     {kPM + L"use an undefined parttype-id(97) for \"other-B\" subpart with id=2 referenced from "
            L"subpart with id=1!"}},
    {"second connection: a port the other unit does not have",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7" PortIDB="2" OtherIDB="2" OtherPortIDB="6"/>
<COMPONENT type="20" ID="2"/></PART>)",
     {kPM + L"has referenced an unknown other-interface-id(6)-B attributevalue, for subpart with "
            L"id=1!"}},
    {"second connection: a part interface the part does not have",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7" PortIDB="2" OtherIDB="0" OtherPortIDB="6"/></PART>)",
     {kPM + L"has referenced an unknown part-interface-id(6)-B attributevalue, for subpart with "
            L"id=1!"}},
    {"a second other port without its own port",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7" OtherIDB="0" OtherPortIDB="3"/></PART>)",
     {kPM + L"has defined any \"other-B\" attribute without a valid \"portid-B\" attributevalue, "
            L"for subpart with id=1!"}},
    {"two sub-parts on one part interface",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7"/>
<SUBPART type="20" ID="2" PortID="1" OtherID="0" OtherPortID="7"/></PART>)",
     {kPM + L"has defined double used connect \"other-portid\"(7) attributevalue, for subpart "
            L"with id=2!"}},
    {"one port of a sub-part used twice",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/><INTERFACE PortID="8" Name="Out2"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7" PortIDB="1" OtherIDB="0" OtherPortIDB="8"/></PART>)",
     {kPM + L"has defined double used connect \"portid-B\"(1) attributevalue, for subpart with "
            L"id=1!"}},
    {"two second connections on one part interface",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/><INTERFACE PortID="8" Name="Out2"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7" PortIDB="2" OtherIDB="0" OtherPortIDB="8"/>
<SUBPART type="20" ID="2" PortID="3" OtherID="1" OtherPortID="3" PortIDB="2" OtherIDB="0" OtherPortIDB="8"/></PART>)",
     {kPM + L"has defined double used connect \"other-portid-B\"(8) attributevalue, for subpart "
            L"with id=2!"}},
    {"a mapped interface of an unknown sub-part",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" MapPortID="4.1"/></PART>)",
     {kPM + L"has referenced an unknown subpart-id(4) for interface with id=7!"}},
    {"a mapped interface of a sub-part of an undefined type",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" MapPortID="4.1"/>
<SUBPART type="96" ID="4"/></PART>)",
     {kPM + L"use an undefined parttype-id(96) for subpart with id=4!",
      L"XML Import error: Sub part type unknown: 96"}},
    {"a mapped component of an undefined type",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" MapPortID="4.1"/>
<COMPONENT type="96" ID="4"/></PART>)",
     {kPM + L"use an undefined parttype-id(96) for subpart with id=4!"}},
    {"a mapped port the sub-part does not have",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" MapPortID="1.9"/>
<SUBPART type="20" ID="1"/></PART>)",
     {kPM + L"has referenced an unknown mapport-interface-id(9) to subpart-id(1), for interface "
            L"with id=7!"}},
    {"a mapped port that a sub-part connects",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/><INTERFACE PortID="8" Name="Map" MapPortID="1.1"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7"/></PART>)",
     {kPM + L"detected collision of mapport-definition(1.1) with a subpart-connect definition !"}},
    {"a mapped own port the part does not have",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" MapPortID="0.5"/></PART>)",
     {kPM + L"has referenced an unknown mapport-interface-id(5) attributevalue, for interface "
            L"with id=7!"}},
    {"a mapped own port that a sub-part connects",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/><INTERFACE PortID="8" Name="Map" MapPortID="0.7"/>
<SUBPART type="20" ID="1" PortID="1" OtherID="0" OtherPortID="7"/></PART>)",
     {kPM + L"detected collision of mapport-definition(.7) with a subpart-connect definition !"}},
    {"the first finding hides the rest, in later modes too",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" MapPortID="0.5"/>
<SUBPART type="20" ID="1" PortID="9" OtherID="0" OtherPortID="0"/>
<PARTMODE ID="1" NAME="Other" ACTIVEFCTBLOCKS="0"/></PART>)",
     {kPM + L"has referenced an unknown interface-id(9) attributevalue, of subpart with id=1!"}},
    {"an interface type that requires an auto connect",
     R"(<RELATION key="AUTOCONNECT_IFTYYPES" terms="HWDBVALID.ORX_MADI"/>
<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" Type="orx_madi"/></PART>)",
     {kPM + L"has interface-id(7) without an assigned autoconnection, but the if-type(ORX_MADI) "
            L"do requires an autocon.!"}},
    {"an auto connect satisfies the interface type",
     R"(<RELATION key="AUTOCONNECT_IFTYYPES" terms="HWDBVALID.ORX_MADI"/>
<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" Type="ORX_MADI"/>
<INTERFACE PortID="8" Name="Peer"/><AUTOCONNECT key="7" terms="8"/></PART>)",
     {}},
    {"an exempt interface ID needs no auto connect",
     R"(<RELATION key="AUTOCONNECT_IFTYYPES" terms="HWDBVALID.ORX_MADI"/>
<RELATION key="AUTOCONNECT_IFIDEXCLDD" terms="7"/>
<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" Type="ORX_MADI"/></PART>)",
     {}},
    {"an exempt part and mode need no auto connect",
     R"(<RELATION key="AUTOCONNECT_IFTYYPES" terms="HWDBVALID.ORX_MADI"/>
<RELATION key="AUTOCONNECT_EXCLUDE_PARTS" terms="30~0"/>
<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out" Type="ORX_MADI"/></PART>)",
     {}},
    {"an auto connect whose master is no number",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/><AUTOCONNECT key="Out" terms="7"/></PART>)",
     {kPM + L"invalid value of \"master\" interface-id(OUT) used for an autoconnection.!"}},
    {"an auto connect whose master is missing",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="7" Name="Out"/><AUTOCONNECT key="12" terms="7"/></PART>)",
     {kPM + L"has no \"master\" interface-id(12) used for an autoconnection.!"}},
    {"an auto connect to a missing interface",
     R"(<PART typeid="30" name="Frame"><INTERFACE PortID="12" Name="A"/><INTERFACE PortID="13" Name="B"/>
<AUTOCONNECT key="12" terms="13,14"/></PART>)",
     {kPM + L"has no \"autoconnect\" interface-id(14) used for an autoconnection.!"}},
    {"three signals in a block, and in each mode that enables it",
     R"(<PART typeid="30" name="Frame"><SIGNAL SignalID="1"/><SIGNAL SignalID="2"/><SIGNAL SignalID="3"/>
<PARTMODE ID="1" NAME="Also" ACTIVEFCTBLOCKS="0"/></PART>)",
     {L"XML Import warning: Part Frame: Do not define more than 2 Signal lists per Fct block!  "
      L"TIOChannel::GetSignalID() has only limited capabilities to distinguish between HWDB "
      L"SigLists!\n",
      L"XML Import warning: Part Frame Mode (default): Do not define partmodes combining function "
      L"blocks with signal lists! TIOChannel::GetSignalID() has only limited capabilities to "
      L"distinguish between HWDB SigLists!\n",
      L"XML Import warning: Part Frame Mode Also: Do not define partmodes combining function "
      L"blocks with signal lists! TIOChannel::GetSignalID() has only limited capabilities to "
      L"distinguish between HWDB SigLists!\n"}},
    {"two blocks of two signals make a mode of four",
     R"(<PART typeid="30" name="Frame"><SIGNAL SignalID="1"/><SIGNAL SignalID="2"/>
<FUNCTIONBLOCK ID="1" NAME="More"><SIGNAL SignalID="3"/><SIGNAL SignalID="4"/></FUNCTIONBLOCK>
<PARTMODE ID="0" NAME="Both" ACTIVEFCTBLOCKS="0,1"/></PART>)",
     {L"XML Import warning: Part Frame Mode Both: Do not define partmodes combining function "
      L"blocks with signal lists! TIOChannel::GetSignalID() has only limited capabilities to "
      L"distinguish between HWDB SigLists!\n"}},
    {"sub-units beside elements of its own",
     R"(<PART typeid="30" name="Frame"><KEY/><SUBPART type="20" ID="1"/></PART>)",
     {L"XML Import warning: Module Frame has subunits AND elements defined!"}},
    {"a part that is its own sub-part",
     R"(<PART typeid="30" name="Frame"><SUBPART type="30" ID="1"/></PART>)",
     {L"XML Import error: Part Frame is a sub part of itself, sub part type 30 not counted"}},
    {"two parts that are each other's sub-part",
     R"(<PART typeid="30" name="Frame"><SUBPART type="31" ID="1"/></PART>
<PART typeid="31" name="Inner"><SUBPART type="30" ID="1"/></PART>)",
     {L"XML Import error: Part Frame is a sub part of itself, sub part type 30 not counted",
      L"XML Import error: Part Inner is a sub part of itself, sub part type 31 not counted"}},
};

// The lines of the checks: those without an XML element, without the line end of the list.
std::vector<std::wstring> ValidationLines(THWInfoDBImpl& db) {
  // Reduces the import messages to the lines that the cases list. Lines that begin with "File "
  // are dropped, so a message tied to an XML element does not disturb the comparison, and it is
  // not checked here either.
  std::vector<std::wstring> lines;
  // The line is taken by value because its end is cut off below.
  for (std::wstring line : ImportMessages(db)) {
    if (line.rfind(L"File ", 0) == 0) continue;
    // The size is tested first, since size() - 2 would wrap around for a shorter line. One "\r\n"
    // is removed and nothing else: a message that ends in "\n" itself keeps it, which is why some
    // expected lines end in "\n" and others do not.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, L"\r\n") == 0)
      line.resize(line.size() - 2);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// Some checks report more than once. Signals are counted per block and per mode: three in block 0
// give one line for the block and one for each of the two modes that enable it. Two blocks of two
// give no block line, but one for the mode Both with 2 + 2 = 4. Missing blocks are reported per
// mode and bit, so Five with 5 gives one line and Again with 0,5,6 gives two.
TEST(HWPartValidation, EachBrokenPartGivesExactlyItsLines) {
  // Connections are also compared with each other. When sub-part 1 already uses Frame's interface
  // 7, the line names sub-part 2, the later one. A port is taken within its own sub-part as well:
  // PortIDB 1 after PortID 1 is reported even though the two lead to different interfaces. A
  // mapping may not name a connected port either, be it 1.1 on the sub-part or 0.7 on Frame
  // itself.
  for (const ValidationCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The cases define type 30 again and again, so each one needs a database of its own.
    ScopedHWDB db;
    // The import succeeds for broken parts too; findings become messages and not a failure. The
    // relations of the auto connect cases come in through the same text. They name the interface
    // types that need an auto connect, matched in any case, and the exceptions: an interface ID
    // such as 7, or a part and mode such as 30~0.
    ASSERT_TRUE(QrbTest::ImportPartsXML(db, kCard + c.parts));
    // A component of an undefined type gives a single line where a sub-part can give two, because
    // the meta counts add up sub-parts and pass over components.
    EXPECT_EQ(ValidationLines(*db), c.lines);
  }
}

namespace {

// Reads a property of a sub-part in block 0. The part must have that block, because it is used
// unchecked; a sub-part that is not found gives 0xDEAD, which matches none of the expected
// offsets.
std::uint32_t CombiValue(THWPartInfo* part, std::uint32_t id, const wchar_t* name) {
  IHWPartCombi* combi = part->FindFctBlock(0)->GetSubPart(id);
  return combi ? combi->GetInfo()->GetPropertyManager()->GetPropertyUInt32(name) : 0xDEADu;
}

}  // namespace

// The counts of a part are its own members plus the counts of its sub-parts. Outside class 14 they
// are divided by the strips, which makes them counts per strip.
TEST(HWPartValidation, MetaCountsSumTheSubPartsAndDivideByTheStripsOutsideKeyPanels) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, R"(
<PART typeid="40" name="Keys8" class="14"><CONFIG strips="8"/>
<KEY/><KEY/><KEY/><KEY/><KEY/><KEY/><KEY/><KEY/><DISPLAY/><ENCODER/><ENCODER/></PART>
<PART typeid="41" name="Strip8" class="3"><CONFIG strips="8"/>
<KEY/><KEY/><KEY/><KEY/><KEY/><KEY/><KEY/><KEY/></PART>
<PART typeid="42" name="Desk" class="14"><SUBPART type="40" ID="1"/><SUBPART type="0" ID="2"/>
<SUBPART type="40" ID="3"/><SUBPART type="41" ID="4"/></PART>
<PART typeid="43" name="Zero"><CONFIG strips="0"/><KEY/><KEY/></PART>)"));
  // Type 40 has class 14, so its 8 keys stay 8 in spite of 8 strips, while type 41 gives 8 / 8 =
  // 1. Desk adds 8 + 0 + 8 + 1 = 17 keys, and its two panels give 1 + 1 displays and 2 + 2
  // encoders; the sub-part of type 0 adds nothing. Type 43 divides by the one strip it kept, so
  // both keys remain.
  const struct {
    std::uint32_t type, keys, displays, encoders;
  } counts[] = {{40, 8, 1, 2}, {41, 1, 0, 0}, {42, 17, 2, 4}, {43, 2, 0, 0}};
  for (const auto& c : counts) {
    THWPartInfo* part = ImportedPart(db, c.type);
    ASSERT_NE(part, nullptr);
    SCOPED_TRACE(part->GetName());
    EXPECT_EQ(part->GetMetaKeyCount(), c.keys);
    EXPECT_EQ(part->GetMetaDisplayCount(), c.displays);
    EXPECT_EQ(part->GetMetaEncCount(), c.encoders);
  }
  // Each sub-part starts where the ones before it end; a sub-part without type keeps its 0s.
  THWPartInfo* desk = ImportedPart(db, 42);
  // The offsets are running sums in the order of the sub-parts. Sub-part 3 starts at 8, 1, 2 after
  // the first panel, and sub-part 4 at 16, 2, 4 after the second. Sub-part 2 lies between them but
  // stays at 0 and does not move sub-part 3.
  const struct {
    std::uint32_t id, keys, displays, encoders;
  } offsets[] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 8, 1, 2}, {4, 16, 2, 4}};
  for (const auto& o : offsets) {
    SCOPED_TRACE(o.id);
    EXPECT_EQ(CombiValue(desk, o.id, L"KeyOffset"), o.keys);
    EXPECT_EQ(CombiValue(desk, o.id, L"DisplayOffset"), o.displays);
    EXPECT_EQ(CombiValue(desk, o.id, L"EncoderOffset"), o.encoders);
  }
  // The key addresses come after the meta counts: a key panel's from its keys.
  EXPECT_EQ(ImportedPart(db, 40)->GetKeyAddressCount(), 8);
  // The lowest key ID is 1, since the keys without ID are numbered from 1, and the offset is its
  // negative. Here -1 is a computed value, although a new part starts with the same number.
  EXPECT_EQ(ImportedPart(db, 40)->GetKeyAddressOffset(), -1);
  // Type 41 is no key panel, so its address count is the meta key count 1 and not its 8 keys.
  EXPECT_EQ(ImportedPart(db, 41)->GetKeyAddressCount(), 1);
  // Strips 0 is refused where it is read; the part keeps one strip.
  EXPECT_EQ(ImportedPart(db, 43)->GetStripCount(), 1u);
  EXPECT_EQ(QrbTest::CountLinesWith(ImportMessages(*db), L"CONFIG strips 0 is not valid"), 1u);
}

// A part may occur many times below another one without being a sub-part of itself, so the check
// for loops must not take a shared sub-part for one. The counting must not walk each path
// separately either, or the upper levels would never finish in practice; a part's result has to be
// used again.
TEST(HWPartValidation, ADiamondOfSubPartsIsCountedOnceAPathAndEndsQuickly) {
  // Each level holds the next one twice: 2^40 paths through 41 parts.
  std::string parts = R"(<PART typeid="100" name="L0"><KEY/></PART>)";
  // Level n has type 100 + n and holds type 99 + n twice, as the sub-parts 1 and 2. The key count
  // therefore doubles from level to level, starting with the single key of L0.
  for (int level = 1; level <= 40; ++level)
    parts += "<PART typeid=\"" + std::to_string(100 + level) + "\" name=\"L" +
             std::to_string(level) + "\"><SUBPART type=\"" + std::to_string(99 + level) +
             "\" ID=\"1\"/><SUBPART type=\"" + std::to_string(99 + level) + "\" ID=\"2\"/></PART>";
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, parts));
  // Type 110 is level 10, so the count is 2^10 = 1024. The check uses a low level because the
  // count of level 40, 2^40, does not fit into 32 bits.
  EXPECT_EQ(ImportedPart(db, 110)->GetMetaKeyCount(), 1024u);
  // No message at all may appear: neither one about a part inside itself nor one about an unknown
  // sub-part type.
  EXPECT_EQ(ValidationLines(*db), std::vector<std::wstring>());
}
