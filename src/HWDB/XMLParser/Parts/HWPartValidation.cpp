// The checks of a part after the XML import and the meta counts of its keys, displays and
// encoders. The checks only add import messages; the part is used as it is.
#include <algorithm>
#include <set>
#include <vector>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartMetaCounts.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

// The parts whose meta counts are being computed (outermost first) and those done in this run:
// a part met again while open is its own sub-part; one met again when done is not walked twice.
struct THWMetaCountWalk {
  // Works as a stack: CalcMetaCounts pushes the part on entry and pops it on exit, so the size is
  // also the current nesting depth.
  std::vector<THWPartInfo*> open;
  // Filled on the way out of CalcMetaCounts, so a part in this set already has the meta counts its
  // parents add up.
  std::set<THWPartInfo*> done;
};

namespace {

// A mask with all 32 block bits set, so queries with it cover the members of the whole part and
// not those of one mode.
constexpr std::uint32_t kAllBlocks = 0xFFFFFFFFu;
// Real sub-parts nest a few levels; deeper chains come only from broken or hostile sources.
constexpr std::size_t kMaxSubPartDepth = 100;

// A connection end: the unit (0 = the part itself, else a sub-part's member ID) in the high
// 16 bits, the port in the low 16 bits.
std::uint32_t ConnectionEnd(std::uint32_t unit, std::uint32_t port) {
  // Unit 3 with port 7 gives 0x00030007. The part's own port 7 gives 0x00000007, so the two never
  // collide. The port is masked so that a larger number cannot spill into the unit half; a unit
  // must fit in 16 bits to be kept whole.
  return (unit << 16) | (port & 0xFFFFu);
}

// The name must match a property the object really has, as it is looked up by text at run time and
// the compiler cannot check it.
std::uint32_t PropertyUInt(IHWInfo* info, const wchar_t* name) {
  return info->GetPropertyManager()->GetPropertyUInt32(name);
}

// List values and the %d fields of the messages are signed, while IDs are unsigned. The bits stay
// the same, so 0xFFFFFFFF is looked up and printed as -1.
std::int32_t Signed(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// Only the result of the search counts here; the entry found is dropped. Callers that need the
// object behind the value call FindByValue themselves.
bool ListHasValue(const Bo_ns::TObjectsList& list, std::uint32_t value) {
  Bo_ns::TListObject entry;
  return list.FindByValue(Signed(value), entry);
}

std::uint32_t MemberID(IHWInfo* info) { return info->GetBlockObject()->GetID(); }

// The findings about the other end of connection A or B.
struct THWOtherEndTexts {
  // Takes the unit and the sub-part ID, after the part and mode names that start each of these
  // texts. The order of the %d fields must follow the report calls in ValidateSubParts, since the
  // formats are chosen at run time.
  const wchar_t* unknownUnit;
  // Takes three numbers: the type ID, the unit that has this type and the ID of the referring
  // sub-part.
  const wchar_t* undefinedType;
  // Takes the port and the referring sub-part ID; used when the other unit is known but lacks this
  // interface.
  const wchar_t* unknownOtherPort;
  // Takes the same two numbers, but for unit 0, where the port should be one of the part's own
  // interfaces.
  const wchar_t* unknownPartPort;
};

// Texts for the first connection of a sub-part, read from Unit2ID and Port2ID.
const THWOtherEndTexts kOtherA = {
    L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown otherid(%d) (other "
    L"subpart), for subpart with id=%d!",
    L"XML Import Warning: Part/mode \"%s\"/\"%s\" use an undefined parttype-id(%d) for \"other\" "
    L"subpart with id=%d referenced from subpart with id=%d!",
    L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown "
    L"other-interface-id(%d) attributevalue, for subpart with id=%d!",
    L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown "
    L"part-interface-id(%d) attributevalue, for subpart with id=%d!"};

// Texts for the second connection, read from Unit2IDB and Port2IDB. Fields and %d order match
// kOtherA, so one lambda can serve both.
const THWOtherEndTexts kOtherB = {
    L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown otherid(%d)-B "
    L"(other-B subpart), for subpart with id=%d!",
    L"XML Import Warning: Part/mode \"%s\"/\"%s\" use an undefined parttype-id(%d) for "
    L"\"other-B\" subpart with id=%d referenced from subpart with id=%d!",
    L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown "
    L"other-interface-id(%d)-B attributevalue, for subpart with id=%d!",
    L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown "
    L"part-interface-id(%d)-B attributevalue, for subpart with id=%d!"};

}  // namespace

// Looks the type up in the data set. Null stands for three cases alike: no data set, no part of
// that type, or a part that is not a THWPartInfo. Callers must test for it before use.
THWPartInfo* THWPartInfo::PartOfType(std::uint32_t typeID) {
  IHWInfoRoot* root = GetDSRoot();
  IHWPartInfo* part = root ? root->GetPart(typeID) : nullptr;
  return part ? dynamic_cast<THWPartInfo*>(part->GetHWInfo()) : nullptr;
}

// Works in two passes. The first collects the block bits used by the modes and reports bits
// without a block; the second goes through the blocks whose bit was never collected. The second
// pass needs the complete mask, so the passes cannot be merged.
void THWPartInfo::CheckModes() {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::CheckModes");
  const std::wstring part = name_.GetText();
  // A missing default mode ends the whole check, so no block findings are added for such a part.
  if (!modes_.GetInfoByID(defaultMode_)) {
    ReportImportMessage(
        Platform::FormatW(L"XML Import error: Part %s : specified DefaultMode(%u) does not exist",
                          part.c_str(), defaultMode_),
        nullptr);
    return;
  }
  std::uint32_t used = 0;
  const std::uint32_t modes = modes_.Size();
  for (std::uint32_t m = 0; m < modes; ++m) {
    IHWInfo* mode = modes_.GetInfoAt(m);
    if (!mode) continue;
    const std::uint32_t bits = PropertyUInt(mode, L"ActiveFctBlockBits");
    for (std::uint32_t bit = 0; bit < 32; ++bit) {
      // Each set bit stands for the function block with that ID: ActiveFctBlockBits of 0x5 refers
      // to blocks 0 and 2.
      if (!(bits & (1u << bit))) continue;
      used |= 1u << bit;
      if (!FindFctBlock(bit))
        ReportImportMessage(
            Platform::FormatW(L"XML Import Error: Part \"%s\" Mode \"%s\" refers to non-existing "
                              L"Function Block with ID=%d!\n",
                              part.c_str(), mode->GetClassName().c_str(), Signed(bit)),
            nullptr);
    }
  }
  const std::uint32_t blocks = fctBlocks_.Size();
  for (std::uint32_t b = 0; b < blocks; ++b) {
    IHWInfo* block = fctBlocks_.GetInfoAt(b);
    if (!block) continue;
    // The mask with 31 keeps the shift below the width of the type, as a shift by 32 or more is
    // undefined in C++. Block 4 gives 0x10.
    const std::uint32_t bit = 1u << (MemberID(block) & 31);
    if (used & bit) continue;
    for (std::uint32_t m = 0; m < modes; ++m) {
      IHWInfo* mode = modes_.GetInfoAt(m);
      // An unused block is reported once for each mode whose BitFilter contains its bit, and not
      // at all when no mode's filter has it.
      if (mode && (PropertyUInt(mode, L"BitFilter") & bit))
        ReportImportMessage(
            Platform::FormatW(L"XML Import Warning: Part \"%s\" FunctionBlock with ID=%d is not "
                              L"used in any PartMode or Option OR excluded using partMode "
                              L"<BitFilter>!\n",
                              part.c_str(), Signed(MemberID(block))),
            nullptr);
    }
  }
}

// Checks the wiring inside the part, mode by mode. For each mode it first walks the sub-parts and
// records every connection end they use, then walks the part's interfaces and tests their mappings
// against those ends. The first finding leaves the method, so later modes are not looked at and
// one import shows at most one message from here.
void THWPartInfo::ValidateSubParts() {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::ValidateSubParts");
  IHWInfoDB* db = GetHWDB();
  IHWInfoRoot* root = GetDSRoot();
  Bo_ns::TObjectsList ifTypes(this, L"HWPI_VLDSP_IFTPS");
  Bo_ns::TObjectsList ifExcluded(this, L"HWPI_VLDSP_IFEXCLD");
  Bo_ns::TObjectsList excludedParts(this, L"HWPI_VLDSP_EXCLDPARTS");
  // Without a database the three lists stay empty. The connection checks still run, but then no
  // interface type counts as needing an autoconnection.
  if (db) {
    db->ListKeyTerms(L"AUTOCONNECT_IFTYYPES", ifTypes, root);
    db->ListKeyTerms(L"AUTOCONNECT_IFIDEXCLDD", ifExcluded, root);
    db->ListKeyTerms(L"AUTOCONNECT_EXCLUDE_PARTS", excludedParts, root);
  }
  const std::wstring part = name_.GetText();
  const std::uint32_t modes = modes_.Size();
  for (std::uint32_t m = 0; m < modes; ++m) {
    IHWInfo* mode = modes_.GetInfoAt(m);
    if (!mode) continue;
    const std::uint32_t bits = PropertyUInt(mode, L"ActiveFctBlockBits");
    const std::wstring modeName = mode->GetClassName();
    // Every report names part and mode first and ends the check.
    auto report = [&](const wchar_t* format, auto... arguments) {
      // The extra arguments go through Signed, so this lambda takes only unsigned numbers for %d
      // fields. Messages with a text among their arguments call ReportImportMessage directly.
      ReportImportMessage(
          Platform::FormatW(format, part.c_str(), modeName.c_str(), Signed(arguments)...), nullptr);
    };
    // Starts empty for each mode, as the same port may be wired differently in another mode.
    std::set<std::uint32_t> usedEnds;
    std::uint32_t validSubParts = 0;
    std::uint32_t validMapPorts = 0;
    Bo_ns::TObjectsList ifs(this, L"HWPI_VLDSP_IFS");
    GetUniqueElemCount(HWMT_INTERFACE, bits, &ifs);
    Bo_ns::TObjectsList all(this, L"HWPI_VLDSP_ASUBPTS");
    GetUniqueElemCount(HWMT_SUBPART, bits, &all);
    Bo_ns::TObjectsList components(this, L"HWPI_VLDSP_SUBPTS");
    GetUniqueElemCount(HWMT_COMPONENT, bits, &components);
    // Components are appended to the sub-parts because a connection may name either. From here on
    // every unit lookup and the main loop use the joined list.
    for (std::uint32_t i = 0; i < components.Count(); ++i) all.Add(components.GetItemConst(i));

    // The part behind a member ID of the mode's sub-parts and components.
    auto unitPart = [&](std::uint32_t unit, bool& known) -> THWPartInfo* {
      Bo_ns::TListObject entry;
      // The known flag separates a unit that does not exist from one whose type is undefined. Both
      // return null, but they lead to different messages.
      known = all.FindByValue(Signed(unit), entry) && entry.GetHWInfo();
      return known ? PartOfType(PropertyUInt(entry.GetHWInfo(), L"TypeID")) : nullptr;
    };
    auto defaultInterfaces = [&](THWPartInfo* of, const wchar_t* name) {
      Bo_ns::TObjectsList list(this, name);
      // Another part is judged by the interfaces of its own default mode. The block bits of the
      // mode being checked belong to this part and mean nothing there.
      of->GetUniqueElemCount(HWMT_INTERFACE, of->GetDefaultModeBits(), &list);
      return list;
    };
    // The other end of a connection: a sub-part's or component's port, or the part's own.
    auto otherSide = [&](std::uint32_t unit, std::uint32_t port, std::uint32_t id,
                         const THWOtherEndTexts& texts) {
      // Returns true when a finding was reported, and the caller must then leave as well. Unit 0
      // is tested first because it stands for the part itself and is not looked up among the
      // sub-parts.
      if (unit == 0) {
        if (ListHasValue(ifs, port)) return false;
        report(texts.unknownPartPort, port, id);
        return true;
      }
      Bo_ns::TListObject entry;
      if (!all.FindByValue(Signed(unit), entry) || !entry.GetHWInfo()) {
        report(texts.unknownUnit, unit, id);
        return true;
      }
      THWPartInfo* other = PartOfType(PropertyUInt(entry.GetHWInfo(), L"TypeID"));
      if (!other) {
        report(texts.undefinedType, PropertyUInt(entry.GetHWInfo(), L"TypeID"), unit, id);
        return true;
      }
      // The unit and its type are known at this point, so what is left to check is the port.
      if (ListHasValue(defaultInterfaces(other, L"HWPI_VLDSP_RSPIFS"), port)) return false;
      report(texts.unknownOtherPort, port, id);
      return true;
    };

    for (std::uint32_t i = 0; i < all.Count(); ++i) {
      IHWInfo* combi = all.GetItemConst(i).GetHWInfo();
      if (!combi) continue;
      const std::uint32_t id = MemberID(combi);
      const std::uint32_t typeID = PropertyUInt(combi, L"TypeID");
      THWPartInfo* sub = PartOfType(typeID);
      // Without the type there is no interface list to test the ports against, so this comes
      // before all port checks.
      if (!sub)
        return report(
            L"XML Import Warning: Part/mode \"%s\"/\"%s\" use an undefined "
            L"parttype-id(%d) for subpart with id=%d!",
            typeID, id);
      const std::uint32_t portID = PropertyUInt(combi, L"PortID");
      const std::uint32_t unit2ID = PropertyUInt(combi, L"Unit2ID");
      const std::uint32_t port2ID = PropertyUInt(combi, L"Port2ID");
      const std::uint32_t portIDB = PropertyUInt(combi, L"PortIDB");
      const std::uint32_t unit2IDB = PropertyUInt(combi, L"Unit2IDB");
      const std::uint32_t port2IDB = PropertyUInt(combi, L"Port2IDB");
      // Zero marks an end that is not used; the test for double use skips it.
      std::uint32_t ends[4] = {0, 0, 0, 0};  // A, B, AB, BB
      if (portID == 0) {
        // A sub-part without a port is simply not connected, which is allowed. Any other
        // connection attribute would then have nothing to start from, so all five must be zero.
        if (port2ID || unit2ID || portIDB || port2IDB || unit2IDB)
          return report(
              L"XML Import Warning: Part/mode \"%s\"/\"%s\" has defined any \"other\" "
              L"or any \"B-\" attribute without a valid \"portid\" attributevalue, for "
              L"subpart with id=%d!",
              id);
      } else {
        // Fetched once and used for both connections, as PortID and PortIDB are both ports of this
        // sub-part.
        const Bo_ns::TObjectsList spifs = defaultInterfaces(sub, L"HWPI_VLDSP_SPIFS");
        if (!ListHasValue(spifs, portID))
          return report(
              L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown "
              L"interface-id(%d) attributevalue, of subpart with id=%d!",
              portID, id);
        ends[0] = ConnectionEnd(id, portID);
        // With PortID set, the other end is checked even if it was left out: unit 0 and port 0 are
        // then looked up as an interface of the part itself.
        if (otherSide(unit2ID, port2ID, id, kOtherA)) return;
        ends[1] = ConnectionEnd(unit2ID, port2ID);
        // The second connection is optional, but it can only be given on top of the first, since
        // this branch is reached only with a PortID.
        if (portIDB) {
          if (!ListHasValue(spifs, portIDB))
            return report(
                L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an "
                L"unknown interface-id(%d)-B attributevalue, of subpart with id=%d!",
                portIDB, id);
          ends[2] = ConnectionEnd(id, portIDB);
          if (otherSide(unit2IDB, port2IDB, id, kOtherB)) return;
          ends[3] = ConnectionEnd(unit2IDB, port2IDB);
        } else if (port2IDB || unit2IDB) {
          return report(
              L"XML Import Warning: Part/mode \"%s\"/\"%s\" has defined any "
              L"\"other-B\" attribute without a valid \"portid-B\" attributevalue, "
              L"for subpart with id=%d!",
              id);
        }
      }
      // Same order as ends[], so the index of the colliding end picks the attribute name for the
      // message.
      const wchar_t* const doubled[] = {L"portid", L"other-portid", L"portid-B", L"other-portid-B"};
      for (std::size_t e = 0; e < 4; ++e) {
        if (ends[e] == 0) continue;
        // Insert fails when the end is already there. If sub-part 3 connects its port 1 to port 2
        // of sub-part 4, the ends 0x00030001 and 0x00040002 are stored. If sub-part 4 then names
        // its port 2 as well, 0x00040002 comes up again and is reported. A connection is therefore
        // written on one side only.
        if (!usedEnds.insert(ends[e]).second)
          return ReportImportMessage(
              Platform::FormatW(L"XML Import Warning: Part/mode \"%s\"/\"%s\" has defined double "
                                L"used connect \"%s\"(%d) attributevalue, for subpart with id=%d!",
                                part.c_str(), modeName.c_str(), doubled[e],
                                Signed(ends[e] & 0xFFFFu), Signed(id)),
              nullptr);
      }
      ++validSubParts;
    }

    // Computed once per mode. An entry exempts a pair: its value is the part type and its sub
    // value the mode ID, so other modes of the same part stay subject to the check.
    const bool partExempt = [&] {
      for (std::uint32_t i = 0; i < excludedParts.Count(); ++i) {
        const Bo_ns::TListObject& entry = excludedParts.GetItemConst(i);
        if (entry.GetValue() == Signed(typeID_) && entry.GetSubValue() == Signed(MemberID(mode)))
          return true;
      }
      return false;
    }();
    for (std::uint32_t i = 0; i < ifs.Count(); ++i) {
      IHWInfo* interface = ifs.GetItemConst(i).GetHWInfo();
      if (!interface) continue;
      const std::uint32_t id = MemberID(interface);
      const std::uint32_t mapUnit = PropertyUInt(interface, L"MapUnit");
      const std::uint32_t mapPort = PropertyUInt(interface, L"MapPort");
      // An interface may be mapped to a port of a sub-part (MapUnit set) or to another interface
      // of the part (only MapPort set). With both zero there is no mapping to check.
      if (mapUnit) {
        bool known = false;
        THWPartInfo* mapped = unitPart(mapUnit, known);
        if (!known)
          return report(
              L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown "
              L"subpart-id(%d) for interface with id=%d!",
              mapUnit, id);
        Bo_ns::TListObject entry;
        // Looks the unit up again because unitPart hands back only the part, while the message
        // below needs the TypeID of the entry. The search succeeds, as known was true just before.
        all.FindByValue(Signed(mapUnit), entry);
        if (!mapped)
          return report(
              L"XML Import Warning: Part/mode \"%s\"/\"%s\" use an undefined "
              L"parttype-id(%d) for mapped subpart with id=%d referenced from "
              L"interface id=%d!",
              PropertyUInt(entry.GetHWInfo(), L"TypeID"), mapUnit, id);
        if (!ListHasValue(defaultInterfaces(mapped, L"HWPI_VLDSP_SPIFS"), mapPort))
          return report(
              L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown "
              L"mapport-interface-id(%d) to subpart-id(%d), for interface with id=%d!",
              mapPort, mapUnit, id);
        // A port wired to another sub-part cannot also be led outside. MapUnit 3 with MapPort 1
        // collides with the stored end 0x00030001. This relies on the sub-part loop having filled
        // usedEnds completely.
        if (usedEnds.count(ConnectionEnd(mapUnit, mapPort)))
          return report(
              L"XML Import Warning: Part/mode \"%s\"/\"%s\" detected collision of "
              L"mapport-definition(%d.%d) with a subpart-connect definition !",
              mapUnit, mapPort);
        ++validMapPorts;
      } else if (mapPort) {
        if (!ListHasValue(ifs, mapPort))
          return report(
              L"XML Import Warning: Part/mode \"%s\"/\"%s\" has referenced an unknown "
              L"mapport-interface-id(%d) attributevalue, for interface with id=%d!",
              mapPort, id);
        // Unit 0 is the part itself, the same form in which otherSide's own-port connections were
        // stored.
        if (usedEnds.count(ConnectionEnd(0, mapPort)))
          return report(
              L"XML Import Warning: Part/mode \"%s\"/\"%s\" detected collision of "
              L"mapport-definition(.%d) with a subpart-connect definition !",
              mapPort);
        ++validMapPorts;
      }
      // The exemptions cover only the autoconnection rule. The mapping checks above have already
      // run for this interface.
      if (partExempt || ListHasValue(ifExcluded, id)) continue;
      const std::wstring type =
          interface->GetPropertyManager()->GetPropertyText(L"IFType", nullptr, L"");
      // The captions of the listed types carry this prefix, so it is added before comparing.
      // Letter case does not matter.
      const std::wstring wanted = L"HWDBVALID." + type;
      bool required = false;
      for (std::uint32_t t = 0; t < ifTypes.Count() && !required; ++t)
        required = Platform::CompareNoCase(ifTypes.GetItemConst(t).GetCaption(), wanted) == 0;
      if (!required) continue;
      Bo_ns::TObjectsList autoConnects(this, L"HWPI_VLDSP_ACS");
      // Autoconnections are stored under the interface ID written as text, so interface 12 is
      // looked up as "12". The mode's block bits limit the search to relations active in this
      // mode.
      if (GetUniqueElems(HWMT_AUTOCONNECT, std::to_wstring(id), bits, autoConnects) == 0)
        return ReportImportMessage(
            Platform::FormatW(L"XML Import Warning: Part/mode \"%s\"/\"%s\" has interface-id(%d) "
                              L"without an assigned autoconnection, but the if-type(%s) do "
                              L"requires an autocon.!",
                              part.c_str(), modeName.c_str(), Signed(id), type.c_str()),
            nullptr);
    }
    // Reached only when the mode had no finding. Sub-parts without connections are included in the
    // first number; the second counts mapped interfaces alone.
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2006, L"Validate result, part/mode(%s/%s) - valid subparts(%u) - valid mapports(%u)",
        part.c_str(), modeName.c_str(), validSubParts, validMapPorts);
  }
}

// Checks for each mode that both sides of its autoconnections exist among the interfaces active in
// that mode. The keyword of a relation is the master interface ID, its terms are the interfaces
// connected to it. As in ValidateSubParts, the first finding ends the check for all modes.
void THWPartInfo::ValidateAutoConnects() {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::ValidateAutoConnects");
  const std::wstring part = name_.GetText();
  const std::uint32_t modes = modes_.Size();
  for (std::uint32_t m = 0; m < modes; ++m) {
    IHWInfo* mode = modes_.GetInfoAt(m);
    if (!mode) continue;
    const std::uint32_t bits = PropertyUInt(mode, L"ActiveFctBlockBits");
    const std::wstring modeName = mode->GetClassName();
    Bo_ns::TObjectsList ifs(this, L"HWPI_VLDACN_IFS");
    GetUniqueElemCount(HWMT_INTERFACE, bits, &ifs);
    Bo_ns::TObjectsList relations(this, L"HWPI_VLDACN_ACLST");
    GetUniqueElemCount(HWMT_AUTOCONNECT, bits, &relations);
    for (std::uint32_t i = 0; i < relations.Count(); ++i) {
      auto* relation = dynamic_cast<THWRelation*>(relations.GetItemConst(i).GetHWInfo());
      if (!relation) continue;
      std::int32_t master = 0;
      // The keyword is free text in the import, so it may not be a number. The message prints it
      // as text for that reason.
      if (!relation->GetKeywordAsInteger(master))
        return ReportImportMessage(
            Platform::FormatW(L"XML Import Warning: Part/mode \"%s\"/\"%s\" invalid value of "
                              L"\"master\" interface-id(%s) used for an autoconnection.!",
                              part.c_str(), modeName.c_str(), relation->GetKeyword().c_str()),
            nullptr);
      Bo_ns::TListObject entry;
      if (!ifs.FindByValue(master, entry))
        return ReportImportMessage(
            Platform::FormatW(L"XML Import Warning: Part/mode \"%s\"/\"%s\" has no \"master\" "
                              L"interface-id(%d) used for an autoconnection.!",
                              part.c_str(), modeName.c_str(), master),
            nullptr);
      Bo_ns::TObjectsList terms(this, L"HWPI_VLDACN_PTS");
      // Asks again by keyword to get the terms of this one master; the outer list holds the
      // relations themselves.
      GetUniqueElems(HWMT_AUTOCONNECT, relation->GetKeyword(), bits, terms);
      for (std::uint32_t t = 0; t < terms.Count(); ++t) {
        const std::int32_t value = terms.GetItemConst(t).GetValue();
        // A term that names an interface of the part still fails if that interface's block is not
        // active in this mode.
        if (!ifs.FindByValue(value, entry))
          return ReportImportMessage(
              Platform::FormatW(L"XML Import Warning: Part/mode \"%s\"/\"%s\" has no "
                                L"\"autoconnect\" interface-id(%d) used for an autoconnection.!",
                                part.c_str(), modeName.c_str(), value),
              nullptr);
      }
    }
  }
}

// Counts the signal lists twice: per function block and per mode, where several blocks join.
// Blocks with two lists each pass the first loop, yet a mode that combines two of them can exceed
// the limit in the second.
void THWPartInfo::CheckSignalLists() {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::CheckSignalLists");
  const std::wstring part = name_.GetText();
  THWUniqueElems signals;
  const std::uint32_t blocks = fctBlocks_.Size();
  for (std::uint32_t b = 0; b < blocks; ++b) {
    IHWInfo* block = fctBlocks_.GetInfoAt(b);
    if (!block) continue;
    // One bit selects one block, so the count covers that block alone.
    GetUniqueElems(HWMT_SIGNAL, 1u << (MemberID(block) & 31), signals, true);
    if (signals.count > 2)
      ReportImportMessage(
          Platform::FormatW(L"XML Import warning: Part %s: Do not define more than 2 Signal lists "
                            L"per Fct block!  TIOChannel::GetSignalID() has only limited "
                            L"capabilities to distinguish between HWDB SigLists!\n",
                            part.c_str()),
          nullptr);
  }
  const std::uint32_t modes = modes_.Size();
  for (std::uint32_t m = 0; m < modes; ++m) {
    IHWInfo* mode = modes_.GetInfoAt(m);
    if (!mode) continue;
    // The full block mask of the mode is used, so the lists of all its active blocks count
    // together.
    GetUniqueElems(HWMT_SIGNAL, PropertyUInt(mode, L"ActiveFctBlockBits"), signals, true);
    if (signals.count > 2)
      ReportImportMessage(
          Platform::FormatW(L"XML Import warning: Part %s Mode %s: Do not define partmodes "
                            L"combining function blocks with signal lists! "
                            L"TIOChannel::GetSignalID() has only limited capabilities to "
                            L"distinguish between HWDB SigLists!\n",
                            part.c_str(), mode->GetClassName().c_str()),
          nullptr);
  }
}

// Starts a new walk, so the counts of sub-parts are computed afresh for every outermost call.
void THWPartInfo::CalcMetaCounts() {
  THWMetaCountWalk walk;
  CalcMetaCounts(walk);
}

// Adds up the part's own elements and those of its sub-parts, depth first. On the way each
// sub-part entry receives its offsets, the number of elements that come before it.
void THWPartInfo::CalcMetaCounts(THWMetaCountWalk& walk) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::CalcMetaCounts");
  // Pushed before the sub-parts are visited, so a part that names itself directly is found too.
  // There is no return before the matching pop at the end.
  walk.open.push_back(this);
  THWPartMetaCounts counts;
  THWUniqueElems subParts;
  GetUniqueElems(HWMT_SUBPART, kAllBlocks, subParts, true);
  // This sum only serves the warning below; the counts themselves come from the unique elements.
  std::uint32_t elements = 0;
  const std::uint32_t blocks = fctBlocks_.Size();
  for (std::uint32_t b = 0; b < blocks; ++b)
    if (auto* block = dynamic_cast<THWFctBlock*>(fctBlocks_.GetInfoAt(b)))
      for (std::uint32_t type : {HWMT_KEY, HWMT_DISPLAY, HWMT_ENCODER})
        if (THWDBObjectVector* list = block->GetMemberList(type)) elements += list->Size();
  if (subParts.count && elements)
    ReportImportMessage(Platform::FormatW(L"XML Import warning: Module %s has subunits AND "
                                          L"elements defined!",
                                          name_.GetText().c_str()),
                        nullptr);
  THWUniqueElems own;
  // The result is tested before own.count is read, because own is reused and a failed call may not
  // have renewed it.
  counts.Keys += GetUniqueElems(HWMT_KEY, kAllBlocks, own, true) ? own.count : 0;
  counts.Displays += GetUniqueElems(HWMT_DISPLAY, kAllBlocks, own, true) ? own.count : 0;
  counts.Encoders += GetUniqueElems(HWMT_ENCODER, kAllBlocks, own, true) ? own.count : 0;
  for (std::uint32_t i = 0; subParts.list && i < subParts.list->Count(); ++i) {
    IHWInfo* combi = subParts.list->GetItemConst(i).GetHWInfo();
    if (!combi) continue;
    const std::uint32_t typeID = PropertyUInt(combi, L"TypeID");
    // An entry without a type is passed over silently; only an unknown type number is reported.
    if (typeID == 0) continue;
    THWPartInfo* sub = PartOfType(typeID);
    if (!sub) {
      ReportImportMessage(
          Platform::FormatW(L"XML Import error: Sub part type unknown: %d", Signed(typeID)),
          nullptr);
      continue;
    }
    // A part inside itself has no count; the sub-part that closes the circle counts nothing.
    if (std::find(walk.open.begin(), walk.open.end(), sub) != walk.open.end()) {
      ReportImportMessage(
          Platform::FormatW(L"XML Import error: Part %s is a sub part of itself, sub part "
                            L"type %d not counted",
                            sub->name_.GetText().c_str(), Signed(typeID)),
          nullptr);
      continue;
    }
    if (!walk.done.count(sub)) {
      // The limit bounds the recursion. This part is on the stack too, so with 100 parts open a
      // further level is refused. Sub-parts already done are counted at any depth.
      if (walk.open.size() >= kMaxSubPartDepth) {
        ReportImportMessage(
            Platform::FormatW(L"XML Import error: Sub parts of part %s nest deeper than %u "
                              L"levels, sub part type %d not counted",
                              name_.GetText().c_str(), static_cast<std::uint32_t>(kMaxSubPartDepth),
                              Signed(typeID)),
            nullptr);
        continue;
      }
      sub->CalcMetaCounts(walk);
    }
    Bo_ns::TQRBPropertyManager* pm = combi->GetPropertyManager();
    // Offsets are written before the sub-part's counts are added. With 4 own keys and sub-parts of
    // 10 and 6 keys, the KeyOffsets are 4 and 14 and the total is 20. Sub-parts skipped above get
    // no new offsets.
    pm->SetPropertyUInt32(L"KeyOffset", counts.Keys);
    pm->SetPropertyUInt32(L"DisplayOffset", counts.Displays);
    pm->SetPropertyUInt32(L"EncoderOffset", counts.Encoders);
    counts.Keys += sub->metaKeyCount_;
    counts.Displays += sub->metaDisplayCount_;
    counts.Encoders += sub->metaEncCount_;
  }
  // Other classes store the counts per strip: 20 keys on 2 strips give 10. The division drops any
  // remainder, and stripCount_ must not be zero.
  if (class_ == kKeyPanelClass) SetMetaCounts(counts.Keys, counts.Displays, counts.Encoders);
  else
    SetMetaCounts(counts.Keys / stripCount_, counts.Displays / stripCount_,
                  counts.Encoders / stripCount_);
  walk.open.pop_back();
  walk.done.insert(this);
}

}  // namespace Hwinfo_ns
