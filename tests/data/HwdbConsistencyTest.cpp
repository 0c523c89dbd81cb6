// What the XML import would report about the sample, checked on its sources: names that
// resolve to no define, elements in the wrong place, members without their IDs, part modes
// that leave blocks unused, too many signal lists, missing automatic connections and
// sub-part connections to ports that do not exist. The sample must import without any
// message, so each of these is a fault of the data.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HwdbTree.h"

namespace {

using namespace hwdb_test;

// One row says that an attribute of an element is read in a namespace: with {"SIGNAL", "OUTPUT",
// "IOFLAG"}, OUTPUT="$X" on a SIGNAL must name the define IOFLAG.X. Elements are compared with the
// upper-cased element name, so they must be written in upper case, and the namespace is given
// without its dot. An element with several such attributes has one row for each.
struct NamespacedAttribute {
  const char* element;
  const char* attribute;
  const char* space;
};

// Integer attributes read inside a define namespace. A plain number there is checked
// against the namespace before its defines are indexed, so the sample names every value.
const NamespacedAttribute kNamespaced[] = {
    {"PART", "TYPEID", "PARTTYPE"},
    {"PART", "CLASS", "UNITCLASSTYPE"},
    {"SUBPART", "TYPE", "PARTTYPE"},
    {"COMPONENT", "TYPE", "PARTTYPE"},
    {"RELATEDPART", "TYPE", "PARTTYPE"},
    {"KEY", "TYPE", "PANELKEYTYPE"},
    {"DISPLAY", "TYPE", "PANELDISPLAYTYPE"},
    {"DISPLAY", "MODE", "PANELDISPLAYMODE"},
    {"DISPLAY", "OPTIONS", "PANELDISPLAYOPTION"},
    {"LINE", "MODE", "DISPLAYLINEMODE"},
    {"ENCODER", "TYPE", "ENCODERTYPE"},
    {"ENCODER", "ASSOC", "ASSOC"},
    {"ENCODER", "STYLE", "ENCODERSTYLE"},
    {"SIGNAL", "TYPE", "AUDIOTYPE"},
    {"SIGNAL", "OUTPUT", "IOFLAG"},
    {"CHANNEL", "FORMAT", "AUDIOFORMAT"},
    {"CHANNEL", "TYPE", "IOTYPE"},
    {"LOGIC", "TYPE", "LOGICTYPE"},
    {"VIEW", "OPTIONS", "PARTVIEWOPTION"},
    {"VIEW", "SCALE", "PARTVIEWOPTION"},
    {"VIEW", "REMOTEELEMTYPE", "REMOTECONTROL"},
    {"DRAW", "TYPE", "PAINTCMD"},
    {"DRAW", "MAPTYPE", "REMOTECONTROL"},
    {"DRAW", "REMOTEELEMTYPE", "REMOTECONTROL"},
    {"DRAW", "REMOTEELEMID", "REMOTECONTROL"},
    {"DRAW", "PCOLOR", "COLORCODE"},
    {"DRAW", "BCOLOR", "COLORCODE"},
    {"DRAW", "STYLE", "ENCODERSTYLE"},
    {"DRAW", "LEDID", "FADERLEDID"},
};

// Words the expression evaluator splits at.
const std::set<std::string> kOperatorWords = {"NOP", "EQ",      "NE",        "GT",   "LT",  "GE",
                                              "LE",  "AND",     "OR",        "BAND", "BOR", "MAX",
                                              "MIN", "ALIGNUP", "ALIGNDOWN", "SQR",  "POW", "MOD"};

// Elements the import knows, and the names it passes on without a word (it compares the
// upper-cased name with this text as a substring).
const std::set<std::string> kElements = {
    "INFO",         "PART",       "PARTINFO",    "DEFAULTMODE",  "PARTMODE",  "FUNCTIONBLOCK",
    "PATCH",        "VIEW",       "SUBPART",     "RELATEDPART",  "COMPONENT", "DRAW",
    "RESOURCE",     "INTERFACE",  "AUTOCONNECT", "STRINGLIST",   "STRING",    "DEFINE",
    "CONFIG",       "KEY",        "DISPLAY",     "LINE",         "ENCODER",   "SIGNAL",
    "LOGIC",        "CHANNEL",    "RELATION",    "CONFIGACTION", "PROPERTY",  "STATICROUTING",
    "XMLCLASS",     "SUBBLOCK",   "GUIFRAME",    "EDITOR",       "MESSAGE",   "VIEWASSISTANT",
    "VIEWTEMPLATE", "VIEWELEMENT"};
// Because of the substring rule, the piece "DRAWING SUBPARTS" lets both DRAWING and SUBPARTS
// through although no comma parts them. The order and spacing of this text therefore matter, and
// it should change only together with what the import accepts.
const char kIgnoredNames[] =
    "XML, #DOCUMENT, CONSTANTS, PARTLIST, WIZARDS, RELATIONS, REQUIRES, PROVIDES, DEFINES, "
    "CONFLICTS, DRAWING SUBPARTS, OPERATIONMODE, COMPONENT, DEFAULTS, OPTION, LOGICS, "
    "COMPONENTS, VIEWASSISTANTS, VIEWTEMPLATES, HARDWARE";
// Elements that set a property of the object they stand in.
const std::map<std::string, std::set<std::string>> kPropertyElements = {
    {"FUNCTIONBLOCK", {"ALTNAME", "ALTDESCRIPTION"}},
    {"XMLCLASS", {"DESCRIPTION", "DEFAULTLABEL"}},
};

// Where each element may stand: the nearest enclosing element that builds an object.
const std::map<std::string, std::set<std::string>> kPlaces = {
    {"INFO", {"#DOCUMENT"}},
    {"DEFINE", {"#DOCUMENT"}},
    {"XMLCLASS", {"#DOCUMENT"}},
    {"CONFIGACTION", {"#DOCUMENT"}},
    {"VIEWASSISTANT", {"#DOCUMENT"}},
    {"STRINGLIST", {"#DOCUMENT"}},
    {"PART", {"#DOCUMENT"}},
    {"PARTMODE", {"PART"}},
    {"FUNCTIONBLOCK", {"PART"}},
    {"PATCH", {"PART"}},
    {"VIEW", {"PART"}},
    {"CONFIG", {"PART"}},
    {"DEFAULTMODE", {"PART"}},
    {"PROPERTY", {"PART", "SUBBLOCK"}},
    {"SUBPART", {"PART", "FUNCTIONBLOCK"}},
    {"COMPONENT", {"PART", "FUNCTIONBLOCK"}},
    {"RELATEDPART", {"PART", "FUNCTIONBLOCK"}},
    {"KEY", {"PART", "FUNCTIONBLOCK", "VIEWASSISTANT"}},
    {"DISPLAY", {"PART", "FUNCTIONBLOCK"}},
    {"ENCODER", {"PART", "FUNCTIONBLOCK"}},
    {"INTERFACE", {"PART", "FUNCTIONBLOCK"}},
    {"SIGNAL", {"PART", "FUNCTIONBLOCK"}},
    {"LOGIC", {"PART", "FUNCTIONBLOCK"}},
    {"STATICROUTING", {"PART", "FUNCTIONBLOCK"}},
    {"AUTOCONNECT", {"PART", "FUNCTIONBLOCK"}},
    {"RESOURCE", {"PART", "FUNCTIONBLOCK", "INTERFACE"}},
    {"RELATION", {"#DOCUMENT", "PART", "FUNCTIONBLOCK", "VIEW", "INTERFACE", "VIEWASSISTANT"}},
    {"MESSAGE", {"#DOCUMENT", "PART", "FUNCTIONBLOCK"}},
    {"DRAW", {"VIEW"}},
    {"LINE", {"DISPLAY"}},
    {"CHANNEL", {"SIGNAL"}},
    {"STRING", {"STRINGLIST"}},
    {"SUBBLOCK", {"XMLCLASS"}},
    {"GUIFRAME", {"XMLCLASS"}},
    {"EDITOR", {"GUIFRAME", "EDITOR"}},
    {"VIEWTEMPLATE", {"VIEWASSISTANT"}},
    {"VIEWELEMENT", {"VIEWTEMPLATE"}},
};

// The argument must be upper-cased already. Any part of the text matches, so LOGIC passes because
// LOGICS is in it. For that reason the callers test kElements first and come here only for names
// that are not in it.
bool IsIgnoredName(const std::string& upper) {
  return std::string(kIgnoredNames).find(upper) != std::string::npos;
}

// The nearest enclosing element that builds an object (wrappers pass their object on).
const Node* Owner(const Node& node) {
  // Climbs past elements that are not in kElements. For a RESOURCE in a DEFINES of a PART, DEFINES
  // is passed and the PART is returned. The climb ends at the document at the latest, and a node
  // without a parent gives null.
  const Node* owner = node.parent;
  while (owner && owner->upper != "#DOCUMENT" && !kElements.count(owner->upper))
    owner = owner->parent;
  return owner;
}

std::vector<std::string> Split(const std::string& text, char delimiter) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // The loop also runs once when start equals the size, which is how the empty rest after a
  // trailing delimiter is handled; it is dropped below.
  while (start <= text.size()) {
    // The limit keeps end + 1 from wrapping to 0 when no delimiter is left, which would make the
    // loop endless.
    const std::size_t end = std::min(text.find(delimiter, start), text.size());
    std::string item = text.substr(start, end - start);
    // For an item of blanks only, the search returns npos and the whole text is erased. The next
    // line then works on an empty string, where npos + 1 is 0 and there is nothing to remove.
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    // Empty items disappear, so " A, ,B" gives "A" and "B". A test that must notice an empty term
    // has to look at the raw text, as the one for relation terms does.
    if (!item.empty()) items.push_back(item);
    start = end + 1;
  }
  return items;
}

const std::string& AttrOr(const Node& node, const std::string& name) {
  // The function returns a reference, so the fallback must outlive the call; a static string does.
  // Callers cannot tell a missing attribute from an empty one, and those for which the difference
  // matters use Attr directly.
  static const std::string empty;
  const std::string* value = node.Attr(name);
  return value ? *value : empty;
}

TEST(HwdbSampleConsistency, EveryElementIsKnownAndStandsInItsPlace) {
  for (const Node* node : Sample().All()) {
    const Node* owner = Owner(*node);
    ASSERT_NE(owner, nullptr);
    if (kElements.count(node->upper)) {
      // PARTINFO is the one name in kElements without a row in kPlaces, so its position is not
      // checked.
      const auto place = kPlaces.find(node->upper);
      // The owner is compared and not the direct parent, so wrappers may be put around an element
      // without breaking this rule.
      if (place != kPlaces.end()) {
        EXPECT_TRUE(place->second.count(owner->upper))
            << node->Where() << ": <" << node->name << "> inside <" << owner->name << ">";
      }
      // Known elements are finished at this point. Without this they would go on to the check for
      // ignored names and be reported as unknown.
      continue;
    }
    const auto props = kPropertyElements.find(owner->upper);
    // ALTNAME, for example, is accepted inside a FUNCTIONBLOCK but is an unknown element inside an
    // XMLCLASS, since the set depends on the owner.
    if (props != kPropertyElements.end() && props->second.count(node->upper)) continue;
    EXPECT_TRUE(IsIgnoredName(node->upper))
        << node->Where() << ": unknown element <" << node->name << "> in <" << owner->name << ">";
  }
}

TEST(HwdbSampleConsistency, NamespacedValuesNameDefinesOfTheirNamespace) {
  // Counts the values really examined. If the table no longer matched the names in the tree, the
  // loops would find nothing and the test would pass without checking; the lower limit at the end
  // prevents that.
  int checked = 0;
  for (const Node* node : Sample().All()) {
    for (const NamespacedAttribute& rule : kNamespaced) {
      if (node->upper != rule.element) continue;
      // A part's PROPERTY names a control type; that of an XML class a data type.
      const std::string* value = node->Attr(rule.attribute);
      // A missing attribute is allowed here, as the rules only concern values that are written.
      // Attributes that must be present are checked by other tests.
      if (!value) continue;
      ++checked;
      // Has to stop the test, because the next check reads the first character.
      ASSERT_FALSE(value->empty()) << node->Where();
      ASSERT_EQ((*value)[0], '$') << node->Where() << ": " << rule.attribute << "=\"" << *value
                                  << "\" gives no define name";
      // The dollar sign is cut off and the namespace put in front: TYPE="$X" on a KEY becomes
      // "PANELKEYTYPE.X".
      const std::string name = std::string(rule.space) + "." + value->substr(1);
      EXPECT_TRUE(Sample().DefineValue(name).has_value())
          << node->Where() << ": no define " << name;
    }
    // Not in the table because the rule depends on the owner: only a PROPERTY of a PART has its
    // TYPE in PROPERTYCONTROLTYPE, while one in a SUBBLOCK is left alone. For the part's property
    // the TYPE is also required.
    if (node->upper == "PROPERTY" && Owner(*node)->upper == "PART") {
      ++checked;
      const std::string& type = AttrOr(*node, "TYPE");
      ASSERT_FALSE(type.empty()) << node->Where();
      EXPECT_TRUE(Sample().DefineValue("PROPERTYCONTROLTYPE." + type.substr(1)).has_value())
          << node->Where();
    }
  }
  EXPECT_GT(checked, 500);
}

// "$P.MAX" is split at MAX: no word of a name written in an expression may be an
// operator word, in any letter case the evaluator knows ("AND" and "and").
TEST(HwdbSampleConsistency, NoNameInAnExpressionContainsAnOperatorWord) {
  auto lower = [](std::string text) {
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // have for text outside ASCII.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  int names = 0;
  for (const Node* node : Sample().All())
    for (const auto& [attribute, value] : node->attrs)
      for (std::size_t at = value.find('$'); at != std::string::npos;
           at = value.find('$', at + 1)) {
        ++names;
        std::string word;
        // Runs one step past the end, where a blank stands in for the character. That closes the
        // last word, so the MAX at the end of "$P.MAX" is still tested.
        for (std::size_t i = at + 1; i <= value.size(); ++i) {
          const char c = i < value.size() ? value[i] : ' ';
          // The underscore belongs to the word, so MAX_FONT_TYPES is a single word and passes,
          // although MAX alone is an operator.
          if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
            continue;
          }
          // The word has to be all upper or all lower case, so "MAX" and "max" are reported and
          // "Max" is not. An empty word, as left by two separators in a row, is not in the set.
          if (kOperatorWords.count(Upper(word)) && (word == Upper(word) || word == lower(word)))
            ADD_FAILURE() << node->Where() << ": the operator word " << word << " in " << value;
          word.clear();
          // A digit or a dot ends the word but not the name, so the next word is read as well. Any
          // other character ends the name, and the search goes on at the next dollar sign.
          if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.')) break;
        }
      }
  EXPECT_GT(names, 0);
}

TEST(HwdbSampleConsistency, ResourceNamesAreDeclared) {
  for (const Node* resource : Sample().AllNamed("RESOURCE")) {
    // A RESOURCE in a CONFLICTS element is exempt from this rule.
    if (resource->parent->upper == "CONFLICTS") continue;
    const std::string& name = AttrOr(*resource, "NAME");
    ASSERT_FALSE(name.empty()) << resource->Where();
    EXPECT_TRUE(Sample().HasDefine("RESOURCE." + name))
        << resource->Where() << ": no define RESOURCE." << name;
  }
}

TEST(HwdbSampleConsistency, NamesAreUnique) {
  // One map serves defines, classes and parts. The word in front of each key keeps a class and a
  // define of the same name apart.
  std::map<std::string, std::string> seen;
  auto once = [&](const std::string& key, const Node& node) {
    // If the key exists, emplace leaves the old entry in place, so it->second is still the
    // position of the first occurrence and the message can name both.
    const auto [it, added] = seen.emplace(key, node.Where());
    EXPECT_TRUE(added) << node.Where() << ": " << key << " already at " << it->second;
  };
  for (const Node* define : Sample().AllNamed("DEFINE")) {
    std::string full = AttrOr(*define, "TYPE").empty() ? "" : AttrOr(*define, "TYPE") + ".";
    // The full name is upper-cased, so two defines that differ only in case collide. The same
    // short name under two types is allowed, because the type is part of the key.
    once("define " + Upper(full + AttrOr(*define, "NAME")), *define);
  }
  for (const Node* cls : Sample().AllNamed("XMLCLASS")) {
    once("class " + Upper(AttrOr(*cls, "CLASSNAME")), *cls);
    std::set<std::string> groups;
    // Group IDs need to be unique only within their class. A missing ID is read as the empty text,
    // so two groups without an ID are reported as well.
    for (const Node* group : cls->Children("SUBBLOCK")) {
      EXPECT_TRUE(groups.insert(AttrOr(*group, "ID")).second) << group->Where();
      const auto properties = group->Children("PROPERTY");
      // A group may hold 128 properties at most; further ones need another SUBBLOCK with its own
      // ID.
      EXPECT_LE(properties.size(), 128u) << group->Where();
      for (const Node* property : properties)
        for (char c : AttrOr(*property, "NAME"))
          EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')
              << property->Where();
    }
    for (const Node* frame : cls->Children("GUIFRAME"))
      EXPECT_FALSE(frame->Children("EDITOR").empty())
          << frame->Where() << ": a frame without editors";
  }
  for (const auto& [part, type] : Sample().Parts()) {
    ASSERT_TRUE(type) << part->Where();
    // Parts are compared by the number of their type, so two parts that use different defines of
    // equal value are found too.
    once("part " + std::to_string(*type), *part);
    std::set<std::string> views;
    for (const Node* view : part->Children("VIEW"))
      EXPECT_TRUE(views.insert(AttrOr(*view, "ID")).second);
  }
}

// The members of one function block, the part's own members counting as block 0.
struct Block {
  // The key under which Blocks stores the block: 0 for the members of the part itself, otherwise
  // the ID of the function block. The member pointers belong to the tree and stay valid as long as
  // it does.
  std::int64_t id = 0;
  std::vector<const Node*> members;
};

// Elements of a PART that describe the part itself rather than a member of block 0.
const std::set<std::string> kPartElements = {
    "FUNCTIONBLOCK", "VIEW", "PARTMODE", "PATCH", "CONFIG", "PROPERTY", "DEFAULTMODE", "PARTINFO"};

// The part's own members go in first, then each FUNCTIONBLOCK is added under its ID. A block whose
// ID is 0, missing or not a number therefore joins the part's own members, and two blocks with the
// same ID are merged into one.
std::map<std::int64_t, Block> Blocks(const Node& part) {
  std::map<std::int64_t, Block> blocks;
  // A std::function and not auto, because the lambda calls itself for wrappers.
  std::function<void(const Node&, Block&)> collect = [&](const Node& owner, Block& block) {
    for (const auto& child : owner.children) {
      // The exception applies only to direct children of the part.
      if (&owner == &part && kPartElements.count(child->upper)) continue;
      // A known element is a member and is not searched further: a CHANNEL stays with its SIGNAL
      // and does not become a member of the block.
      if (kElements.count(child->upper)) block.members.push_back(child.get());
      else collect(*child, block);  // wrappers such as DEFINES pass their block on
    }
  };
  Block own;
  collect(part, own);
  // Block 0 is created only if the part has members of its own. An empty one would otherwise be
  // demanded from the part modes.
  if (!own.members.empty()) blocks[0] = own;
  for (const Node* fb : part.Children("FUNCTIONBLOCK")) {
    const auto id = ParseNumber(AttrOr(*fb, "ID")).value_or(0);
    Block& block = blocks[id];
    block.id = id;
    collect(*fb, block);
  }
  return blocks;
}

// Mode ID -> enabled block IDs.
std::map<std::int64_t, std::set<std::int64_t>> Modes(const Node& part) {
  std::map<std::int64_t, std::set<std::int64_t>> modes;
  for (const Node* mode : part.Children("PARTMODE")) {
    const auto id = ParseNumber(AttrOr(*mode, "ID"));
    // Taking the entry creates it even when the list turns out empty, so a mode that enables
    // nothing stays visible to the test. A missing ID counts as mode 0, and modes with the same ID
    // are joined.
    auto& bits = modes[id ? *id : 0];
    for (const std::string& item : Split(AttrOr(*mode, "ACTIVEFCTBLOCKS"), ','))
      if (const auto block = ParseNumber(item)) bits.insert(*block);
  }
  return modes;
}

TEST(HwdbSampleConsistency, PartModesEnableExactlyTheBlocksThePartHas) {
  for (const auto& [part, type] : Sample().Parts()) {
    const auto blocks = Blocks(*part);
    const auto modes = Modes(*part);
    // A part without any block needs no mode, and having one is an error. All other parts must
    // have at least one.
    if (blocks.empty()) {
      EXPECT_TRUE(modes.empty()) << part->Where() << ": a mode without blocks";
      continue;
    }
    ASSERT_FALSE(modes.empty()) << part->Where() << ": without a mode no block is used";
    std::set<std::int64_t> used;
    for (const auto& [mode, bits] : modes) {
      EXPECT_FALSE(bits.empty()) << part->Where() << ": mode " << mode << " enables no block";
      for (std::int64_t bit : bits) {
        EXPECT_TRUE(blocks.count(bit))
            << part->Where() << ": mode " << mode << " names block " << bit;
        used.insert(bit);
      }
    }
    // The other direction of the check above: with blocks 0, 1 and 2 and a single mode "0,1",
    // block 2 is reported as being in no mode.
    for (const auto& [id, block] : blocks)
      EXPECT_TRUE(used.count(id)) << part->Where() << ": block " << id << " is in no mode";
    // Without a DEFAULTMODE element mode 0 is the default and must then exist.
    const std::string defaultMode = Upper(
        part->Children("DEFAULTMODE").empty() ? "0" : part->Children("DEFAULTMODE").front()->text);
    EXPECT_TRUE(modes.count(*ParseNumber(defaultMode))) << part->Where();
  }
}

TEST(HwdbSampleConsistency, MembersOutsideTheDefaultBlockCarryTheirIDs) {
  const std::map<std::string, std::string> idOf = {
      {"KEY", "ID"},          {"DISPLAY", "DISPLAYID"}, {"ENCODER", "ENCODERID"},
      {"SIGNAL", "SIGNALID"}, {"LOGIC", "LOGICID"},     {"INTERFACE", "PORTID"},
      {"SUBPART", "ID"},      {"COMPONENT", "ID"},      {"RELATEDPART", "ID"}};
  for (const auto& [part, type] : Sample().Parts())
    for (const auto& [id, block] : Blocks(*part))
      for (const Node* member : block.members) {
        const auto rule = idOf.find(member->upper);
        if (rule == idOf.end()) continue;
        // These four are referred to by their ID from connections or mappings, or identify a unit,
        // so they need it in block 0 too. Keys, displays, encoders, signals and logics need theirs
        // only in other blocks.
        const bool always = member->upper == "INTERFACE" || member->upper == "SUBPART" ||
                            member->upper == "COMPONENT" || member->upper == "RELATEDPART";
        if (id != 0 || always) {
          EXPECT_TRUE(member->Attr(rule->second)) << member->Where() << ": no " << rule->second;
        }
      }
}

// Interfaces of a part in a mode: ID -> element.
std::map<std::int64_t, const Node*> Interfaces(const Node& part,
                                               const std::set<std::int64_t>& bits) {
  std::map<std::int64_t, const Node*> interfaces;
  for (const auto& [id, block] : Blocks(part)) {
    // Blocks that the mode does not enable contribute nothing, so the result can differ between
    // the modes of one part. If two enabled blocks use the same port ID, emplace keeps the first.
    if (!bits.count(id)) continue;
    for (const Node* member : block.members)
      if (member->upper == "INTERFACE")
        if (const auto port = ParseNumber(AttrOr(*member, "PORTID")))
          interfaces.emplace(*port, member);
  }
  return interfaces;
}

// Follows the default mode to its blocks. If the part has no mode with that ID, block 0 alone is
// returned, which stands for the part's own members.
std::set<std::int64_t> DefaultModeBlocks(const Node& part) {
  const auto modes = Modes(part);
  const std::string text =
      part.Children("DEFAULTMODE").empty() ? "0" : part.Children("DEFAULTMODE").front()->text;
  const auto found = modes.find(ParseNumber(text).value_or(0));
  return found == modes.end() ? std::set<std::int64_t>{0} : found->second;
}

TEST(HwdbSampleConsistency, SignalsChannelsAndListsPerBlockAndMode) {
  for (const auto& [part, type] : Sample().Parts()) {
    const auto blocks = Blocks(*part);
    std::map<std::int64_t, int> perBlock;
    for (const auto& [id, block] : blocks)
      for (const Node* member : block.members)
        if (member->upper == "SIGNAL") {
          ++perBlock[id];
          EXPECT_TRUE(member->Attr("TYPE") && member->Attr("OUTPUT")) << member->Where();
          EXPECT_FALSE(member->Children("CHANNEL").empty()) << member->Where();
          for (const Node* channel : member->Children("CHANNEL"))
            EXPECT_TRUE(channel->Attr("OFFSET") && channel->Attr("FORMAT") && channel->Attr("TYPE"))
                << channel->Where() << ": Offset, Format and Type have no usable default";
        }
    // At most two signal lists in one block. The limit per mode below is stricter: blocks 1 and 2
    // with two lists each pass here, but a mode that enables both has four and fails.
    for (const auto& [id, count] : perBlock)
      EXPECT_LE(count, 2) << part->Where() << " block " << id;
    for (const auto& [mode, bits] : Modes(*part)) {
      // The block ID is part of each entry, so equal signal IDs in two blocks count as two lists,
      // while a repeated ID within one block counts once.
      std::set<std::string> signals;
      for (std::int64_t id : bits)
        if (blocks.count(id))
          for (const Node* member : blocks.at(id).members)
            if (member->upper == "SIGNAL")
              signals.insert(AttrOr(*member, "SIGNALID") + "@" + std::to_string(id));
      EXPECT_LE(signals.size(), 2u) << part->Where() << " mode " << mode;
    }
  }
}

// Interface types whose ports need an automatic connection, and the exemptions.
TEST(HwdbSampleConsistency, AutomaticConnectionsNameInterfacesOfTheMode) {
  // Filled from terms such as "HWDBVALID.X": the prefix has ten characters, so substr(10) leaves
  // "X". Terms without the prefix are ignored, and the rest is compared with the TYPE of an
  // interface in upper case.
  std::set<std::string> required;
  std::set<std::string> exemptParts;
  for (const Node* relation : Sample().AllNamed("RELATION")) {
    const std::string key = Upper(AttrOr(*relation, "KEY"));
    if (key == "AUTOCONNECT_IFTYYPES")
      for (const std::string& term : Split(AttrOr(*relation, "TERMS"), ','))
        if (Upper(term).rfind("HWDBVALID.", 0) == 0) required.insert(Upper(term.substr(10)));
    if (key == "AUTOCONNECT_EXCLUDE_PARTS")
      for (const std::string& term : Split(AttrOr(*relation, "TERMS"), ',')) {
        // An exempt term is a part type and a mode joined by a tilde. If X has the value 185,
        // "X~2" is stored as "185~2", the form that is built again from type and mode further
        // down.
        const auto tilde = term.find('~');
        const auto value =
            Sample().DefineValue(AttrOr(*relation, "NAMESPACE") + "." + term.substr(0, tilde));
        ASSERT_TRUE(value) << relation->Where();
        exemptParts.insert(std::to_string(*value) + "~" + term.substr(tilde + 1));
      }
  }
  // With no required types the rule at the end would have nothing to check and would pass
  // silently.
  ASSERT_FALSE(required.empty());
  int connections = 0;
  for (const auto& [part, type] : Sample().Parts()) {
    const auto blocks = Blocks(*part);
    for (const auto& [mode, bits] : Modes(*part)) {
      const auto interfaces = Interfaces(*part, bits);
      // Maps the master port to the ports it is connected to, gathered over all blocks of the
      // mode. Several elements with the same KEY add to one list.
      std::map<std::int64_t, std::vector<std::int64_t>> auto_;
      for (std::int64_t id : bits)
        if (blocks.count(id))
          for (const Node* member : blocks.at(id).members)
            if (member->upper == "AUTOCONNECT") {
              const auto key = ParseNumber(AttrOr(*member, "KEY"));
              ASSERT_TRUE(key) << member->Where() << ": the key is the master interface ID";
              for (const std::string& term : Split(AttrOr(*member, "TERMS"), ','))
                auto_[*key].push_back(ParseNumber(term).value_or(-1));
            }
      // Both ends must be interfaces in this very mode; a port that exists only in a block the
      // mode leaves out is reported. A term that is not a number was stored as -1 and is reported
      // here unless a port has that ID.
      for (const auto& [master, terms] : auto_) {
        ++connections;
        EXPECT_TRUE(interfaces.count(master))
            << part->Where() << " mode " << mode << ": " << master;
        for (std::int64_t term : terms)
          EXPECT_TRUE(interfaces.count(term)) << part->Where() << " mode " << mode << ": " << term;
      }
      // Placed after the check of the ends, so an exempt part may lack connections, but those it
      // has must still be correct.
      if (exemptParts.count(std::to_string(*type) + "~" + std::to_string(mode))) continue;
      // The port must appear as a master. Being named only among the terms of another port does
      // not satisfy the rule.
      for (const auto& [port, itf] : interfaces)
        if (required.count(Upper(AttrOr(*itf, "TYPE")))) {
          EXPECT_TRUE(auto_.count(port))
              << itf->Where() << ": a port of this type needs an automatic connection";
        }
    }
  }
  EXPECT_GT(connections, 0);
}

TEST(HwdbSampleConsistency, SubpartConnectionsAndMappedPortsExist) {
  int connections = 0;
  for (const auto& [part, type] : Sample().Parts()) {
    const auto blocks = Blocks(*part);
    for (const auto& [mode, bits] : Modes(*part)) {
      const auto own = Interfaces(*part, bits);
      // The sub-parts and components of the mode by their ID, used to resolve the other end of a
      // connection. Related parts are not included and so cannot be connected to.
      std::map<std::int64_t, const Node*> combis;
      for (std::int64_t id : bits)
        if (blocks.count(id))
          for (const Node* member : blocks.at(id).members)
            if (member->upper == "SUBPART" || member->upper == "COMPONENT")
              combis.emplace(ParseNumber(AttrOr(*member, "ID")).value_or(-1), member);
      // Gives the ports a sub-part offers, taken from the default mode of its own part type. An
      // unknown type is reported and gives an empty map, so the checks on its ports fail as well.
      // It has to be an expectation, since a fatal assertion cannot be used in a function that
      // returns a value.
      auto portsOf = [&](const Node& combi) {
        const auto combiType = Sample().DefineValue("PARTTYPE." + AttrOr(combi, "TYPE").substr(1));
        const Node* other = combiType ? Sample().PartOfType(*combiType) : nullptr;
        EXPECT_NE(other, nullptr) << combi.Where() << ": an unknown part type";
        return other ? Interfaces(*other, DefaultModeBlocks(*other))
                     : std::map<std::int64_t, const Node*>{};
      };
      // Every end already in use, as unit and port, with unit 0 for the part itself. It is
      // refilled for each mode, because the modes may use different blocks.
      std::set<std::pair<std::int64_t, std::int64_t>> ends;
      for (const auto& [id, combi] : combis) {
        const auto port = ParseNumber(AttrOr(*combi, "PORTID")).value_or(0);
        // Port 0 or no PORTID means the sub-part is not connected, so it must not name another end
        // either. The call to portsOf is made only to check its type.
        if (port == 0) {
          EXPECT_FALSE(combi->Attr("OTHERID") || combi->Attr("OTHERPORTID")) << combi->Where();
          portsOf(*combi);
          continue;
        }
        ++connections;
        EXPECT_TRUE(portsOf(*combi).count(port)) << combi->Where();
        // Without OtherID the import drops the whole connection.
        ASSERT_TRUE(combi->Attr("OTHERID")) << combi->Where() << ": OtherID missing";
        const auto otherUnit = ParseNumber(AttrOr(*combi, "OTHERID")).value_or(-1);
        const auto otherPort = ParseNumber(AttrOr(*combi, "OTHERPORTID")).value_or(-1);
        // Unit 0 is the surrounding part, so the port is looked up in its own interfaces; any
        // other number must be a sub-part of the same mode.
        if (otherUnit == 0) {
          EXPECT_TRUE(own.count(otherPort)) << combi->Where();
        } else {
          EXPECT_TRUE(combis.count(otherUnit) && portsOf(*combis.at(otherUnit)).count(otherPort))
              << combi->Where();
        }
        // Both ends are recorded, so a connection may be written at one side only. If unit 1 port
        // 3 names unit 2 port 4, the pairs {1,3} and {2,4} are taken, and the same connection
        // written again at unit 2 is reported.
        EXPECT_TRUE(ends.insert({id, port}).second) << combi->Where();
        EXPECT_TRUE(ends.insert({otherUnit, otherPort}).second) << combi->Where();
      }
      for (const auto& [port, itf] : own) {
        // A mapped port is written as unit and port: "2.5" passes this interface on to port 5 of
        // sub-part 2. Exactly two items are required.
        const auto map = Split(AttrOr(*itf, "MAPPORTID"), '.');
        if (map.empty()) continue;
        ++connections;
        ASSERT_EQ(map.size(), 2u) << itf->Where();
        const auto unit = ParseNumber(map[0]).value_or(-1);
        const auto mapped = ParseNumber(map[1]).value_or(-1);
        ASSERT_TRUE(combis.count(unit)) << itf->Where();
        EXPECT_TRUE(portsOf(*combis.at(unit)).count(mapped)) << itf->Where();
        // Depends on the loop over the sub-parts having run first, since that fills the set of
        // ends. A port cannot be connected inside the part and led to the outside as well.
        EXPECT_FALSE(ends.count({unit, mapped}))
            << itf->Where() << ": the port is connected already";
      }
    }
  }
  EXPECT_GT(connections, 0);
}

// A drawing takes its colours from the part's interfaces while it is read, and the part
// keeps that list: every member must come before the first view.
TEST(HwdbSampleConsistency, ViewsComeAfterEveryMemberOfTheirPart) {
  for (const auto& [part, type] : Sample().Parts()) {
    bool viewSeen = false;
    for (const auto& child : part->children) {
      // Looks at direct children only, and wrappers count too: a DEFINES element after the first
      // view is reported whatever it contains.
      if (child->upper == "VIEW") viewSeen = true;
      else EXPECT_FALSE(viewSeen) << child->Where() << ": <" << child->name << "> after a view";
    }
  }
}

// A "$NAME" value in a document imported with variables that names no define must be a
// variable of the include element that imports the document.
TEST(HwdbSampleConsistency, IncludeVariablesAreGiven) {
  int variables = 0;
  for (const Node* node : Sample().All())
    for (const auto& [attribute, value] : node->attrs) {
      // Conditions and editor settings are evaluated later against objects; a value that is
      // only a "$NAME" inside a document imported with variables is read at import.
      if (node->vars.empty() || value.empty() || value[0] != '$') continue;
      // Anything other than letters, digits and underscores after the dollar sign, such as a dot
      // or an operator, makes the value an expression, which this test leaves alone.
      if (value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_",
                                  1) != std::string::npos)
        continue;
      // Values in a define namespace have their own test and are resolved with that namespace, so
      // their bare name would be looked up wrongly here.
      bool namespaced = false;
      for (const NamespacedAttribute& rule : kNamespaced)
        namespaced |= node->upper == rule.element && attribute == rule.attribute;
      if (namespaced || (node->upper == "PROPERTY" && attribute == "TYPE")) continue;
      if (Sample().HasDefine(value.substr(1))) continue;
      ++variables;
      // Variables are compared in upper case, so vars must hold its names in that form.
      EXPECT_TRUE(node->vars.count(Upper(value.substr(1))))
          << node->Where() << ": " << attribute << "=\"" << value
          << "\" is no variable of its include";
    }
  EXPECT_GT(variables, 0);
}

// Relation terms qualified by a namespace that the sample defines must name a define.
TEST(HwdbSampleConsistency, QualifiedRelationTermsNameDefines) {
  // The namespaces that have at least one define. Terms under any other prefix cannot be judged
  // and are skipped below.
  std::set<std::string> spaces;
  for (const auto& [name, value] : Sample().Defines())
    if (name.find('.') != std::string::npos) spaces.insert(name.substr(0, name.find('.')));
  for (const Node* relation : Sample().AllNamed("RELATION")) {
    const std::string& space = AttrOr(*relation, "NAMESPACE");
    // An empty key or term is reported by the import.
    const std::string& terms = AttrOr(*relation, "TERMS");
    EXPECT_FALSE(AttrOr(*relation, "KEY").empty()) << relation->Where();
    // Read from the raw text, because Split drops empty terms and would hide them.
    EXPECT_FALSE(terms.empty() || terms.front() == ',' || terms.find(",,") != std::string::npos)
        << relation->Where();
    for (std::string term : Split(AttrOr(*relation, "TERMS"), ',')) {
      if (term.find('$') != std::string::npos) continue;  // an include variable
      // Cuts off a mode or other suffix: with the namespace PARTTYPE, the term "X~2" is checked as
      // "PARTTYPE.X". Without a tilde, find returns npos and the term stays whole.
      term = term.substr(0, term.find('~'));
      const std::string full = space.empty() ? term : space + "." + term;
      const auto dot = full.find('.');
      // A term that has no dot, or whose prefix is no known namespace, is plain text and not a
      // define.
      if (dot == std::string::npos || !spaces.count(Upper(full.substr(0, dot)))) continue;
      EXPECT_TRUE(Sample().HasDefine(full)) << relation->Where() << ": " << full;
    }
  }
}

// Every interface type that connects to other units is listed by a relation.
TEST(HwdbSampleConsistency, ConnectableInterfaceTypesHaveTheirRelation) {
  // Audio connectors to outside equipment, and a type that an interface rule resolves.
  const std::set<std::string> unconnected = {"ORX_XLR", "ORX_AES", "TFTMOUNTPORT"};
  std::set<std::string> listed;
  for (const Node* relation : Sample().AllNamed("RELATION")) {
    if (relation->parent != &Sample().Root()) continue;
    // A type counts as listed either as the key of a top-level relation or as one of its terms, so
    // both go into the same set.
    listed.insert(Upper(AttrOr(*relation, "KEY")));
    for (const std::string& term : Split(AttrOr(*relation, "TERMS"), ','))
      listed.insert(Upper(term));
  }
  for (const Node* itf : Sample().AllNamed("INTERFACE")) {
    const std::string type = Upper(AttrOr(*itf, "TYPE"));
    if (!unconnected.count(type)) {
      EXPECT_TRUE(listed.count(type)) << itf->Where() << ": " << type;
    }
  }
}

}  // namespace

namespace {

TEST(HwdbSampleConsistency, ClassPropertiesViewsAndConstantsPassTheImportChecks) {
  for (const Node* group : Sample().AllNamed("SUBBLOCK")) {
    const auto id = ParseNumber(AttrOr(*group, "ID"));
    ASSERT_TRUE(id) << group->Where() << ": a group needs its ID";
    // The ID of a property group must stay below 256.
    EXPECT_LT(*id, 256) << group->Where();
    for (const Node* property : group->Children("PROPERTY")) {
      EXPECT_FALSE(AttrOr(*property, "NAME").empty()) << property->Where();
      const bool storage = property->Attr("STORAGE") != nullptr;
      const bool bits = property->Attr("OFFSET") || property->Attr("SIZE");
      // STORAGE without OFFSET and SIZE fails, and so does either of these without STORAGE. With
      // STORAGE and only OFFSET both sides are true, which is why the next check asks for both
      // attributes.
      EXPECT_EQ(storage, bits) << property->Where() << ": storage goes with offset and size";
      if (storage) {
        EXPECT_TRUE(property->Attr("OFFSET") && property->Attr("SIZE")) << property->Where();
      }
    }
  }
  for (const Node* view : Sample().AllNamed("VIEW")) {
    EXPECT_TRUE(ParseNumber(AttrOr(*view, "ID"))) << view->Where();
    // The box consists of two items parted by a semicolon; empty items are dropped by Split and so
    // do not count.
    EXPECT_EQ(Split(AttrOr(*view, "BOUNDINGBOX"), ';').size(), 2u) << view->Where();
    for (const Node* draw : view->Children("DRAW"))
      for (const char* coordinate : {"X1", "Y1", "X2", "Y2"}) {
        const auto value = ParseNumber(AttrOr(*draw, coordinate));
        // A coordinate that is missing or is not a plain number is passed over; only plain numbers
        // are held to the range.
        EXPECT_TRUE(!value || (*value >= -100000 && *value <= 100000)) << draw->Where();
      }
  }
  for (const auto& [part, type] : Sample().Parts()) {
    bool subparts = false, elements = false;
    for (const auto& [id, block] : Blocks(*part)) {
      // Begun anew for each block, so two blocks may define the same constant with different
      // values, while one block may define it only once.
      std::set<std::string> constants;
      for (const Node* member : block.members) {
        subparts |= member->upper == "SUBPART";
        elements |=
            member->upper == "KEY" || member->upper == "DISPLAY" || member->upper == "ENCODER";
        // The direct parent decides: a RESOURCE under another wrapper defines no constant and may
        // repeat a name.
        if (member->upper == "RESOURCE" && member->parent->upper == "DEFINES") {
          EXPECT_TRUE(constants.insert(Upper(AttrOr(*member, "NAME"))).second)
              << member->Where() << ": the block defines this constant already";
        }
      }
    }
    // Gathered over all blocks of the part, so sub-parts in one block and keys in another are
    // reported even if no mode enables both. Components do not count as sub-parts here.
    EXPECT_FALSE(subparts && elements) << part->Where() << ": sub-parts and own panel elements";
    const auto views = part->Children("VIEW");
    EXPECT_FALSE(views.empty()) << part->Where() << ": every part is drawn";
  }
}

}  // namespace
