// The entries the program cannot do without: constants without a built-in fallback, the
// defines and relations code looks up by name, the part types rules are keyed by, the XML
// classes of model objects and the editor frames the program asks for. Without any of
// them a feature stays disabled or a unit is removed, so each is looked up here by name.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HwdbTree.h"
#include "Platform/Text.h"
#include "QRBData/XMLClassDef.h"

namespace {

using namespace hwdb_test;

// Device limits read on the core unit that have no built-in fallback (limit 0 otherwise).
const char* const kCoreConstants[] = {"ALLOW_AUDIO_NETWORK_ANW",
                                      "MAX_BUS_OBJECTS",
                                      "MAX_OUTPUT_FCTS",
                                      "MAX_OUTPUT_FCTS_ENH",
                                      "SOF_INPUTS_DIVIDER",
                                      "MAX_SUM_LINES",
                                      "MAX_LOGIC_FUNCTIONS_ENH",
                                      "MAX_CONTROL_LINKS",
                                      "MAX_CONTROL_LINK_CONDITIONS",
                                      "MAX_POTCONTROLS_ENH",
                                      "MAX_DOWNMIXES_ENH",
                                      "MAX_FIXED_PROCESSINGS",
                                      "MAX_TFT_ELEMS",
                                      "MAX_DEVICE_GLOBAL_LABELS",
                                      "FIT_MACRO_PROC_DOWNMIX",
                                      "FIT_MACRO_PROC_LEVELDETECT_TP",
                                      "FIT_MACRO_PROC_LEVELDETECT_VU",
                                      "FIT_MACRO_PROC_LOUDNESS",
                                      "FIT_MACRO_PROC_MC_FADER_PROC",
                                      "CONTROLLER_DOMAIN",
                                      "ITEMSTATUS",
                                      "ARTIKELNUMMER"};

// Part options of the core unit: an empty list allows nothing.
const char* const kCoreOptions[] = {"ALLOW_BUS_TYPES_ENH", "ALLOW_BUS_FORMATS_ENH",
                                    "ALLOW_FIXED_PROC_ENH", "ALLOW_FADER_PROC_ENH", "LoadableTo"};

// Limits read outside any device, with no built-in fallback.
const char* const kGlobalConstants[] = {
    "MASTERUNITID",         "PB_CONTROLLER_TYPE",
    "MAX_FONT_TYPES",       "MAX_PROJECT_DEVS",
    "MAX_CATEGORIES",       "MAX_COLOR_PALETTES",
    "MAX_MIXER_TIMERS",     "MAX_COMBINED_LOGICS",
    "MAX_TFT_VIEWGROUPS",   "WIZARD_CACV_BASECFG_DEFAULTPALETTE",
    "MAX_GLOBAL_RESOURCES", "MAX_GLOBAL_RESOURCE_SubscriberS"};

// Defines that code resolves by their exact name.
const char* const kNamedDefines[] = {"PartType.PT_CONSOLE_DUMMY",
                                     "PARTTYPE.INTERLINK_ETH",
                                     "KEYFUNCTIONGROUP.KFN_ALLFADER",
                                     "KEYFUNCTIONGROUP.KFN_ALLCENTRAL",
                                     "CONSOLEGROUP.CG_NONE",
                                     "UserRestrictionFeature.urcSaveMX",
                                     "UserRestrictionFeature.urcSaveCh",
                                     "PaintCmdParam.ConCircleWidth",
                                     "PaintCmdParam.ConSensOffset",
                                     "KeyColorCode.kcYellow",
                                     "LUMI_LEVEL.LUM_DIMMED",
                                     "LUMI_LEVEL.LUM_OFF",
                                     "DIM_TIME.DT_60MIN",
                                     "DIM_TIME.DT_1MIN",
                                     "FEF.DontChange",
                                     "IO_OPTIONS.IOP_FORMAT",
                                     "IO_OPTIONS.IOP_SRC",
                                     "IO_OPTIONS.IOP_DITHER",
                                     "IO_OPTIONS.IOP_DIGIOUTMODE",
                                     "IO_OPTIONS.IOP_MUTELOGIC",
                                     "KEYFUNCTION.NoFct",
                                     "KEYFUNCTION.UserDefined",
                                     "KEYFUNCTION.TB",
                                     "KEYFUNCTION.ResReq",
                                     "KEYFUNCTION.LPSrcSel",
                                     "KEYFUNCTION.RoutSel",
                                     "KEYFUNCTION.PFL",
                                     "KEYFUNCTION.PrepCF",
                                     "KEYFUNCTION.Routing.Input",
                                     "KEYFUNCTION.Routing.Output",
                                     "KEYFUNCTION.Routing.Direct",
                                     "KEYFUNCTION.RotMonSelect",
                                     "KEYFUNCTION.EncFctSet",
                                     "KEYFUNCTION.FaderEncFctSet",
                                     "KEYFUNCTION.TFTView.ViewRange",
                                     "KEYFUNCTION.EncoderList",
                                     "KEYFUNCTION.PotList",
                                     "KEYFUNCTION.OOVarLPHP",
                                     "EncoderType.etNone",
                                     "EncoderType.etSoftwareProvider",
                                     "ENCODERTYPE.ETFADERENCODER",
                                     "FILEITEM_TYPE.GENERIC",
                                     "WIZARDTYPE.VIEWTYPE_FADERS",
                                     "WIZARDTYPE.VIEWTYPE_UPPERCONAINER_CENTRALMOD",
                                     "WIZARDTYPE.VIEWTYPE_UPPERCONAINER_FADERMODS",
                                     "WIZARDTYPE.MASTERVIEW_FADERMOD_1",
                                     "WIZARDTYPE.WIZARD_UPPER_CONTAINER_CENTRAL",
                                     "WIZARDTYPE.WIZARD_UPPER_CONTAINER_FADER_1",
                                     "WIZARDTYPE.WIZARD_UPPER_CONTAINER_FADER_2",
                                     "WIZARDTYPE.WizMode1_ModIO_MAXNUMBER",
                                     "WIZARDTYPE.WizMode1_ModFader_MAXNUMBER",
                                     "WIZARDTYPE.WizMode1_TFT_Port",
                                     "WIZARDTYPE.WizMode1_DSPCtrl_ID",
                                     "WIZARDTYPE.WIZMODE1_MainOptions_Height",
                                     "WIZARDTYPE.WizMode1_MUTELOGICS_MAXNUMBER"};

// Numbers the program compares, each needing a define of its namespace.
const std::map<std::string, std::vector<std::int64_t>> kFixedValues = {
    {"CONFIGACTIONEVENT", {1, 2, 3, 4}},
    {"UNITCLASSTYPE", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    {"PAINTCMD", {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 100}},
    {"ENCODERTYPE", {0, 1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
    {"ENCODERSTYLE", {0, 1, 2, 3, 4, 5, 6, 100}},
    {"FADERLEDID", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {"TFT_ELEMENT_TYPE", {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 16, 17,
                          18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}},
    {"TFT_CONTAINER_INTN_TYPE", {0, 1}},
    {"AUDIOFORMAT", {0, 1, 2, 3}},
    {"IOFLAG", {0, 1}},
    {"AUDIOTYPE", {63}},
    {"IOTYPE", {14, 17, 36, 37}},
    {"LOGICTYPE", {0, 29, 128}},
    {"PANELKEYTYPE", {5, 6, 8, 11, 18}},
    {"PANELDISPLAYMODE", {0, 1, 2}},
    {"PANELDISPLAYOPTION", {0, 1}},
    {"DISPLAYLINEMODE", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"PROPERTYCONTROLTYPE", {1, 2}},
    {"KEYFUNCTION", {2310, 8970, 8973, 0xA001, 0xA008}},
    {"FEF",
     {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 255}},
    {"PARTTYPE", {185, 186, 7440, 4143, 4163, 8953}},
};

// Top-level relations: a unit whose type none of the first three lists names is removed
// by the validation of a loaded device.
const char* const kRelations[] = {"CORE_UNITS_VISIBLE",
                                  "IO_UNITS",
                                  "IGNORE_ON_VALIDATE",
                                  "CORE_UNITS_INSERTABLE",
                                  "AUDIO_NETWORK_PARTS",
                                  "DEVICELINK_PARTTYPES",
                                  "DEVICELINK_PARTTYPES_MODESWITCH",
                                  "INTERLINK_UNITS",
                                  "TFT_LIST",
                                  "CONSOLE_GROUPS",
                                  "UnitTreeRoot",
                                  "KFTreeRoot",
                                  "KeyTypes",
                                  "KeyFctsAll",
                                  "KeyFunctionGroupsAll",
                                  "AUTOCONNECT_IFTYYPES",
                                  "No_InsertConnect_IntfTypes",
                                  "PRINT_UNITS_MADI"};

// Classes of model objects and the editor frames the program names in them.
const std::map<std::string, std::vector<std::string>> kClasses = {
    {"PROJECT", {"PROJECT_FRAME_IDENT", "PROJECT_FRAME_NETWORK"}},
    {"TIOUnit", {"GUI_FRAME_UNITOPTIONS", "GENERIC_GUI_FRAME"}},
    {"TVirtualMixer", {"GUI_FADERTIMER", "GUI_AUTOMIX", "GUI_CONSOLE_ILLUMINATION", "GENERIC_GUI_FRAME"}},
    {"TFaderCh", {"SHORT_FRAME", "GENERIC_GUI_FRAME"}},
    {"TSumBus", {"GUI_BUS_CONFIG"}},
    {"TTalkbackSystem", {"GUI_TALKBACK_OPTIONS", "GENERIC_GUI_FRAME"}},
    {"TBSystemKeyColors", {"GUI_TBCOLORS"}},
    {"TSwitchInsert", {}},
    {"TAutomixGroup", {"GUI_AUTOMIX_GROUP"}},
    {"TAES67StreamConfig", {}},
    {"TFixedProc", {}},
    {"TLevelDetect", {"GENERIC_GUI_FRAME"}},
    {"GlobalLabel", {}},
    {"TOFCondition", {"GUI_OFCONDITION"}},
    {"TSOFCondition", {"GUI_SOFCONDITION"}},
    {"TPotControl", {"GUI_POTCONTROL_CONFIG"}},
    {"TSelSourceItem", {"GUI_SELSOURCEITEM"}},
    {"TSelector", {"GENERIC_GUI_FRAME"}},
    {"MixerTimer", {"GUI_TIMER_LOGIC"}},
    {"TSnapshotLogic", {"GENERIC_GUI_FRAME"}},
    {"TControlLink", {}},
    {"TControlLinkCondition", {}},
    {"TOverrideValue", {}},
    {"TThirdPartyUnit", {}},
    {"TVirtualKeysCarrier", {"GUI_VIRTUALKEY"}},
    {"TFT_ASSISTANT_PAGE", {}},
    {"TTFTScheme", {}},
    {"TTFTContainerType", {}},
    {"MPFlexKeyPosButtonRefs", {}},
    {"WizardCfgObject",
     {"WIZARD_MPHARDWARE", "WIZARD_CONSOLE_TOP", "WIZARD_TX_SWITCH", "GUI_WIZARD_SYSSET_LANGUAGE"}},
    {"CloneDevConfig", {"GUI_CLONEDEVICE_CFG"}},
    {"CloneDevHelper", {"GUI_ADDCLONEDEVICES"}},
    {"TDeviceUser", {"GUI_DEVICEUSER"}},
    {"TDeviceWebConfig",
     {"SNAPSHOTMANAGER_CONFIG_FRAME", "LABELSAPP_CONFIG_FRAME", "SYSTEMAPP_CONFIG_FRAME",
      "RESTAPI_CONFIG_FRAME"}},
    {"TWebConsoleConfig", {}},
    {"TWebUnitConfig", {}},
    {"TGlobalPotentiometer", {"GUI_GLOBALPOT_OPTIONS"}},
    {"CLASS_MP5_CATEGORY", {"GENERIC_GUI_FRAME"}},
    {"CLASS_MP5_COLORCODE", {"GENERIC_GUI_FRAME"}},
    {"CLASS_MP5_COLOR", {}},
    {"TColorPalette", {"GUI_PALETTE_CONFIG"}},
    {"CLASS_MP5_FONT", {"GENERIC_GUI_FRAME"}},
    {"CLASS_MP5_FONT_FILE_INFO", {}},
    {"TMPFileManager", {"GUI_FILEMANAGER_OPTIONS", "GUI_WIZARD_SYSSET_LOGO"}},
    {"FILEITEM_TYPE.GENERIC", {"GENERIC_GUI_FRAME"}},
    {"FILEITEM_TYPE.FONT", {"GENERIC_GUI_FRAME"}},
    {"FILEITEM_TYPE.IMAGE", {"GENERIC_GUI_FRAME"}},
    {"CLASS_MP5_ENCFCTNSET", {}},
    {"KeyFunction.EncFctSet", {"GENERIC_GUI_FRAME"}},
    {"KeyFunction.NoFct", {"GENERIC_GUI_FRAME"}},
    {"EncoderType.etNone", {"GUI_POT_CONFIG"}},
    {"EncoderType.etSoftwareProvider", {"GUI_POT_CONFIG"}},
    {"ENCODERTYPE.ETFADERENCODER", {"GUI_POT_CONFIG"}},
    {"TFT_ELEMENT_TYPE.GENERIC", {"GENERIC_GUI_FRAME"}},
    {"TEditorContainerInfo", {"GENERIC_GUI_FRAME"}},
};

// Properties the program reads from a class by name.
const std::map<std::string, std::vector<std::string>> kClassProperties = {
    {"TIOUnit", {"LineMicMode"}},
    {"TBSystemKeyColors", {"TBColorIdle", "TBColorTalk", "TBColorListen", "TBColorIncoming", "TBColorBusy"}},
    {"TAES67StreamConfig", {"Source"}},
    {"TLevelDetect", {"Level", "Correlation", "Hold", "Attack", "Release", "MCSOURCE_0"}},
    {"GlobalLabel", {"Name", "Value", "MasterDevice"}},
    {"TSnapshotLogic", {"SourceID"}},
    {"TControlLink", {"RemoteIP"}},
    {"TTFTContainerType", {"IntentionApplTo"}},
    {"MPFlexKeyPosButtonRefs", {"FKPos1", "FKPos30"}},
    {"TDeviceUser", {"AutoLock"}},
    {"TDeviceWebConfig", {"ViewWidth"}},
    {"CLASS_MP5_CATEGORY", {"Label"}},
    {"CLASS_MP5_COLOR", {"__color_idx"}},
    {"CLASS_MP5_FONT", {"Label", "Points", "Type", "fontbold", "fontitalic", "Flags", "Intention"}},
    {"FILEITEM_TYPE.GENERIC", {"FileType", "Label", "Hash", "ContainerVersion", "WithContent", "RessourcePath"}},
    {"KeyFunction.NoFct", {"FunctionID", "DEFAULTLABEL", "Label", "colors", "labels"}},
    {"ENCODERTYPE.ETFADERENCODER", {"Function", "Number", "HiddenLayer"}},
    {"EncoderType.etNone", {"Type", "LocalNumber", "Min", "Max", "Default", "Label", "ShortName"}},
    {"TFT_ELEMENT_TYPE.TET_BUTTON", {"ElemType", "Left", "Width", "ButtonID", "LPID", "KeyData"}},
    {"TFT_ELEMENT_TYPE.TET_CONTAINER",
     {"ContainerIDProvider", "ContainerTypeID", "ViewID", "FaderOffset"}},
};

// Both names are upper-cased before they are compared, so "KeyFunction.NoFct" also finds a class
// written "KEYFUNCTION.NOFCT". The first match in the order of AllNamed wins, and a class without
// a CLASSNAME is passed over. The result is null when nothing matches, so a caller that goes on to
// use the class must assert on it first.
const Node* FindClass(const std::string& name) {
  for (const Node* cls : Sample().AllNamed("XMLCLASS"))
    if (const std::string* n = cls->Attr("CLASSNAME"); n && Upper(*n) == Upper(name)) return cls;
  return nullptr;
}

// A property counts only when it stands in a SUBBLOCK of this class element. Names are compared
// without regard to case, and a PROPERTY without a NAME is skipped. Nothing is looked up in
// another class, so each class in kClassProperties has to carry the listed properties itself.
bool ClassHasProperty(const Node& cls, const std::string& name) {
  for (const Node* group : cls.Children("SUBBLOCK"))
    for (const Node* prop : group->Children("PROPERTY"))
      if (const std::string* n = prop->Attr("NAME"); n && Upper(*n) == Upper(name)) return true;
  return false;
}

// This compares addresses, so it relies on Sample() handing out the same tree on each call. A
// relation inside a part, or inside a wrapper element below the root, is not top-level.
bool IsTopLevel(const Node& node) { return node.parent == &Sample().Root(); }

// The constants of a part (any block), name upper-cased -> value text.
std::map<std::string, std::string> PartConstants(const Node& part) {
  std::map<std::string, std::string> constants;
  // An explicit stack takes the place of recursion: each node popped has its children examined and
  // then pushed, so function blocks and nested wrappers at any depth are reached. The pointers
  // refer to nodes that stay owned by the tree.
  std::vector<const Node*> pending{&part};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    for (const auto& child : node->children) {
      // Only a RESOURCE standing directly in a DEFINES element is a constant of the part. One
      // under another wrapper, such as CONFLICTS, is left out, and so is one without a NAME. A
      // missing VALUE is kept as empty text, so the constant still counts as present.
      if (child->upper == "RESOURCE" && node->upper == "DEFINES" && child->Attr("NAME"))
        constants[Upper(*child->Attr("NAME"))] = child->Attr("VALUE") ? *child->Attr("VALUE") : "";
      // Every child is pushed, whether or not it was a constant, because a DEFINES element may sit
      // below a function block rather than directly under the part.
      pending.push_back(child.get());
    }
  }
  return constants;
}

// Gathers the upper-cased keys of the relations that belong to the part or to one of its function
// blocks. Relations of views or interfaces are not part options and stay out. Only the key is
// recorded, not its terms, so a key with no terms still counts here; the built-in test for the
// cores is the one that asks for at least one listed option.
std::set<std::string> PartOptionKeys(const Node& part) {
  std::set<std::string> keys;
  // The same collector runs for the part and for each block. A key that occurs in several of them
  // ends up once in the set, since callers only ask whether it exists.
  auto collect = [&](const Node& owner) {
    for (const Node* relation : owner.Children("RELATION"))
      if (relation->Attr("KEY")) keys.insert(Upper(*relation->Attr("KEY")));
  };
  collect(part);
  for (const Node* block : part.Children("FUNCTIONBLOCK")) collect(*block);
  return keys;
}

// Keys are upper-cased here, so callers must upper-case what they look for as well: "UnitTreeRoot"
// is found as "UNITTREEROOT". Relations inside parts are filtered out, since a part option with
// the same key would otherwise hide a missing top-level list.
std::set<std::string> TopRelationKeys() {
  std::set<std::string> keys;
  for (const Node* relation : Sample().AllNamed("RELATION"))
    if (IsTopLevel(*relation) && relation->Attr("KEY")) keys.insert(Upper(*relation->Attr("KEY")));
  return keys;
}

// Both tests of the cores run over this list, one on the sources and one on the built-in database.
// A type added here therefore needs every entry of kCoreConstants and kCoreOptions in both. The
// same five numbers stand in the PARTTYPE row of kFixedValues, which has 8953 in addition.
const std::int64_t kCoreTypes[] = {185, 186, 7440, 4143, 4163};

TEST(HwdbSampleCatalogue, EveryCoreDefinesTheLimitsWithoutFallback) {
  for (std::int64_t type : kCoreTypes) {
    const Node* core = Sample().PartOfType(type);
    // An assertion, because the pointer is dereferenced right after it. The checks on single names
    // below are expectations, so one run lists every constant and option that is missing.
    ASSERT_NE(core, nullptr) << "no core of type " << type;
    // The constants come from all blocks of the part, whichever mode enables them. The built-in
    // test is narrower: it asks for the same names under the bits of the default mode.
    const auto constants = PartConstants(*core);
    for (const char* name : kCoreConstants)
      EXPECT_TRUE(constants.count(Upper(name))) << "core " << type << " lacks " << name;
    const auto options = PartOptionKeys(*core);
    for (const char* key : kCoreOptions)
      EXPECT_TRUE(options.count(Upper(key))) << "core " << type << " lacks option " << key;
  }
}

TEST(HwdbSampleCatalogue, GlobalLimitsAreDefinedWithAValue) {
  // The check is on the presence of a value, so a define whose value is 0 passes while one
  // declared without a value fails.
  for (const char* name : kGlobalConstants)
    EXPECT_TRUE(Sample().DefineValue(name).has_value()) << name;
}

TEST(HwdbSampleCatalogue, DefinesThatCodeLooksUpByNameExist) {
  for (const char* name : kNamedDefines)
    EXPECT_TRUE(Sample().DefineValue(name).has_value()) << name;
}

TEST(HwdbSampleCatalogue, FixedNumbersHaveTheirDefines) {
  // Collects the values used in each namespace, which is the text before the first dot:
  // "KEYFUNCTION.Routing.Input" adds its number to KEYFUNCTION. Several names may share one
  // number, as only the number is looked up afterwards.
  std::map<std::string, std::set<std::int64_t>> values;
  // Defines without a value or without a namespace have nothing to contribute and are skipped.
  for (const auto& [name, value] : Sample().Defines())
    if (value && name.find('.') != std::string::npos)
      values[name.substr(0, name.find('.'))].insert(*value);
  // The namespace is compared as it is spelled, so the keys of kFixedValues must match the
  // spelling that Defines() gives. A namespace that has no defines at all yields an empty set
  // through operator[], and each of its numbers is then reported as missing.
  for (const auto& [space, wanted] : kFixedValues)
    for (std::int64_t value : wanted)
      EXPECT_TRUE(values[space].count(value)) << space << " has no define of value " << value;
  // Element types 6 and 15 have no name: a define would give them an element class.
  EXPECT_FALSE(values["TFT_ELEMENT_TYPE"].count(6));
  EXPECT_FALSE(values["TFT_ELEMENT_TYPE"].count(15));
}

TEST(HwdbSampleCatalogue, TheNamedPartTypesArePresent) {
  // Picks the PARTTYPE row out of the table. The previous test shows that these numbers have a
  // define; this one shows that a part element of that type exists too, which a define alone does
  // not prove.
  for (const auto& [space, wanted] : kFixedValues)
    if (space == "PARTTYPE") {
      for (std::int64_t type : wanted) EXPECT_NE(Sample().PartOfType(type), nullptr) << type;
    }
  // These two types are known to the code by name and not by number, so the number comes from the
  // define first and the part is then looked up by it.
  for (const char* name : {"PARTTYPE.PT_CONSOLE_DUMMY", "PARTTYPE.INTERLINK_ETH"}) {
    const auto type = Sample().DefineValue(name);
    // Tests whether the optional holds a value, not whether the number is nonzero. It has to stop
    // the test, because the next line reads the value.
    ASSERT_TRUE(type) << name;
    EXPECT_NE(Sample().PartOfType(*type), nullptr) << name;
  }
}

TEST(HwdbSampleCatalogue, TheRelationsCodeListsExist) {
  const auto keys = TopRelationKeys();
  // Only the existence of the key is checked on the sources. Whether the list has any terms is
  // checked against the built-in database, where ListKeyTerms must return more than 0.
  for (const char* key : kRelations) EXPECT_TRUE(keys.count(Upper(key))) << key;
}

// The validation of a loaded device keeps a unit only when its part type is listed.
TEST(HwdbSampleCatalogue, EveryPartIsKeptByTheUnitValidation) {
  // The union of the three lists, as numbers. The lists name types by their defines while the
  // parts are compared by number, so each term is resolved before it is inserted.
  std::set<std::int64_t> kept;
  for (const Node* relation : Sample().AllNamed("RELATION")) {
    const std::string key = Upper(relation->Attr("KEY") ? *relation->Attr("KEY") : "");
    // A relation of the same key inside a part does not feed the validation list, hence the test
    // for the top level. A relation without a KEY becomes the empty text and is skipped as well.
    if (!IsTopLevel(*relation) ||
        (key != "CORE_UNITS_VISIBLE" && key != "IO_UNITS" && key != "IGNORE_ON_VALIDATE"))
      continue;
    ASSERT_NE(relation->Attr("NAMESPACE"), nullptr) << relation->Where();
    std::string terms = *relation->Attr("TERMS");
    std::size_t start = 0;
    // Walks the comma-separated terms. For "A,B" (size 3) the first pass takes "A" and sets start
    // to 2; the second finds no comma, takes "B" up to 3 and sets start to 4, which ends the loop.
    // With "<=" an empty term after a trailing comma is looked at too and is reported, as it names
    // no define. Blanks are not trimmed here.
    while (start <= terms.size()) {
      // Without the limit, a search that finds no further comma would return npos, and npos + 1
      // wraps to 0, so the loop would start over from the beginning.
      const std::size_t comma = std::min(terms.find(',', start), terms.size());
      const auto value = Sample().DefineValue(*relation->Attr("NAMESPACE") + "." +
                                              terms.substr(start, comma - start));
      EXPECT_TRUE(value) << relation->Where() << ": " << terms.substr(start, comma - start);
      // A term that names no define has been reported above. It is left out of the set, and the
      // loop goes on to the remaining terms.
      if (value) kept.insert(*value);
      start = comma + 1;
    }
  }
  // This is the check the set was built for: a part whose type is in none of the three lists would
  // vanish from a loaded device, so a new part must be added to one of them.
  for (const auto& [part, type] : Sample().Parts()) {
    ASSERT_TRUE(type) << part->Where();
    EXPECT_TRUE(kept.count(*type)) << "part " << *type << " would be removed from devices";
  }
}

TEST(HwdbSampleCatalogue, TheModelClassesAndTheirFramesExist) {
  // A class with an empty frame list, such as TFixedProc, is only checked for its existence.
  for (const auto& [name, frames] : kClasses) {
    const Node* cls = FindClass(name);
    ASSERT_NE(cls, nullptr) << "no class " << name;
    for (const std::string& frame : frames) {
      bool found = false;
      // Only the name from the source is upper-cased, so the frame names in kClasses must be
      // written in upper case. A frame without a NAME does not match anything.
      for (const Node* f : cls->Children("GUIFRAME"))
        found |= f->Attr("NAME") && Upper(*f->Attr("NAME")) == frame;
      EXPECT_TRUE(found) << name << " lacks the frame " << frame;
    }
  }
  // The property table has names that are not in kClasses, such as TFT_ELEMENT_TYPE.TET_BUTTON, so
  // the class is looked up and asserted again here.
  for (const auto& [name, properties] : kClassProperties) {
    const Node* cls = FindClass(name);
    ASSERT_NE(cls, nullptr) << "no class " << name;
    for (const std::string& property : properties)
      EXPECT_TRUE(ClassHasProperty(*cls, property)) << name << " lacks " << property;
  }
}

// An element's class is the full name of its define, so every define of these namespaces
// needs a class of that name.
TEST(HwdbSampleCatalogue, EveryTypeDefineHasItsClass) {
  for (const auto& [name, value] : Sample().Defines()) {
    // For a name without a dot, find returns npos and the whole name is taken as its namespace.
    const std::string space = name.substr(0, name.find('.'));
    // Part types and other namespaces are left out, because only these four name classes. A new
    // define in one of them fails here until an XMLCLASS with the same full name is added.
    if (space == "TFT_ELEMENT_TYPE" || space == "FILEITEM_TYPE" || space == "KEYFUNCTION" ||
        space == "KEYFUNCTIONGROUP") {
      EXPECT_NE(FindClass(name), nullptr) << "no class for the define " << name;
    }
  }
  for (const char* name : {"KeyTypes"}) {
    for (const Node* relation : Sample().AllNamed("RELATION")) {
      if (!relation->Attr("KEY") || Upper(*relation->Attr("KEY")) != Upper(name)) continue;
      std::string terms = *relation->Attr("TERMS");
      // Unlike the loop over the validation lists, this one uses "<", so an empty list or a
      // trailing comma produces no empty item.
      for (std::size_t start = 0; start < terms.size();) {
        const std::size_t comma = std::min(terms.find(',', start), terms.size());
        // Terms are written without their namespace, while the class bears the full name, so the
        // two are joined with a dot before the lookup.
        const std::string item =
            *relation->Attr("NAMESPACE") + "." + terms.substr(start, comma - start);
        const Node* cls = FindClass(item);
        ASSERT_NE(cls, nullptr) << "no class for the key type " << item;
        // Each key type listed under KeyTypes must supply its outer and inner size through these
        // four properties.
        for (const char* property : {"PKWidth", "PKHeight", "PKInnerWidth", "PKInnerHeight"})
          EXPECT_TRUE(ClassHasProperty(*cls, property)) << item << " lacks " << property;
        start = comma + 1;
      }
    }
  }
}

// View 1 draws a unit; I/O units also carry view 150, their pin drawing.
TEST(HwdbSampleCatalogue, UnitsCarryTheirDrawingAndPinViews) {
  for (const auto& [part, type] : Sample().Parts()) {
    // The IDs are kept as text and compared as text, so a view counts only if its ID is written
    // exactly "1" or "150". A view without an ID is stored as the empty text and satisfies neither
    // check.
    std::set<std::string> views;
    for (const Node* view : part->Children("VIEW"))
      views.insert(view->Attr("ID") ? *view->Attr("ID") : "");
    EXPECT_TRUE(views.count("1")) << part->Where();
    // The attribute holds a reference to a define, so the dollar sign is part of the text
    // compared. A part without a CLASS is held only to the rule for view 1.
    if (part->Attr("CLASS") && Upper(*part->Attr("CLASS")) == "$UCT_IOUNIT") {
      EXPECT_TRUE(views.count("150")) << part->Where();
    }
  }
}

// The strings the program shows by key, and a second language to switch to.
TEST(HwdbSampleCatalogue, StringListsCarryTheKeysTheProgramAsksFor) {
  // Lists with the same name are merged, and lists without a NAME share the empty key, which
  // stands for the default list. A list gets an entry only through one of its strings, so a list
  // without strings does not count towards the two required below.
  std::map<std::string, std::set<std::string>> lists;
  for (const Node* list : Sample().AllNamed("STRINGLIST"))
    for (const Node* string : list->Children("STRING"))
      lists[Upper(list->Attr("NAME") ? *list->Attr("NAME") : "")].insert(
          Upper(string->Attr("NAME") ? *string->Attr("NAME") : ""));
  ASSERT_TRUE(lists.count(""));
  EXPECT_GE(lists.size(), 2u);
  // The keys are looked for in the default list only; strings found solely in a named list do not
  // satisfy this check. Both sides are upper-cased, so "KFTreeRoot" is compared as "KFTREEROOT".
  for (const char* key : {"STR_UNASSIGNED", "STR_NOROUTE", "STR_ROUTING_FAIL", "STR_NOT_LOGGEDIN",
                          "STR_CA_AUTHGROUP0", "STR_CA_AUTHGROUP7", "STR_RFS_OK", "KFTreeRoot",
                          "ExcludeSearchProps", "Default", "MSGID_FW_VERSION_MISMATCH"})
    EXPECT_TRUE(lists[""].count(Upper(key))) << key;
}

// The same entries as the program meets them: looked up through the database's own queries in
// the built-in database, which a program without an external database starts with.
class HwdbBuiltInCatalogue : public ::testing::Test {
 protected:
  // Starts from an empty set of sources and switches on source 1 alone, so an external database
  // cannot supply an entry that the built-in one lacks. It is static because it runs while the
  // fixture object is still being constructed.
  static Hwinfo_ns::THWDBSources BuiltInOnly() {
    Hwinfo_ns::THWDBSources sources = 0;
    Hwinfo_ns::SetHWDBSource(sources, 1, true);
    return sources;
  }
  // GoogleTest creates a new fixture object for each test, so each one opens its own database and
  // releases it when the object is destroyed.
  QrbTest::ScopedHWDB db{BuiltInOnly()};
};

// The tables hold narrow text, while the queries of the database take wide strings.
std::wstring Wide(const std::string& text) { return Platform::FromUtf8(text); }

TEST_F(HwdbBuiltInCatalogue, EveryCoreAnswersTheLimitsAndOptions) {
  // If the database did not load, every query below would fail for the same reason, so the test
  // ends here with one clear message.
  ASSERT_NE(db->GetDSRoot(), nullptr);
  for (std::int64_t type : kCoreTypes) {
    // Adds the part type to the message of any failure in this pass of the loop, since the checks
    // below print only the constant or option.
    SCOPED_TRACE(type);
    Hwinfo_ns::IHWPartInfo* core = db->GetPartInfo(static_cast<std::uint32_t>(type));
    ASSERT_NE(core, nullptr);
    // Constants and options are asked for under the default mode of the core. An entry that exists
    // only in a block which this mode leaves out would be found by the source test but fail here.
    const std::uint32_t bits = core->GetDefaultModeBits();
    for (const char* name : kCoreConstants)
      EXPECT_TRUE(db->GetPartConst(static_cast<std::uint32_t>(type), bits,
                                   Wide("RESOURCE." + std::string(name)))
                      .HasValue())
          << name;
    for (const char* key : kCoreOptions) {
      // A new list for each key, so that terms of an earlier option are not mixed with those of
      // the next.
      Bo_ns::TObjectsList options;
      EXPECT_GT(db->ListPartOptions(core, bits, Wide(key), options), 0) << key;
    }
  }
}

TEST_F(HwdbBuiltInCatalogue, TheNamedDefinesAndRelationsAnswer) {
  ASSERT_NE(db->GetDSRoot(), nullptr);
  for (const char* name : kGlobalConstants)
    EXPECT_TRUE(db->GetDefineByName(Wide(name)).HasValue()) << name;
  for (const char* name : kNamedDefines)
    EXPECT_TRUE(db->GetDefineByName(Wide(name)).HasValue()) << name;
  for (const char* key : kRelations) {
    // Declared inside the loop so that each relation starts with an empty list.
    Bo_ns::TObjectsList terms;
    EXPECT_GT(db->ListKeyTerms(Wide(key), terms, nullptr), 0) << key;
  }
  // Both names are also in kNamedDefines, the first one spelled with "PartType", so a missing
  // define is reported above. What is added here is that the number leads to a part in the
  // database.
  for (const char* name : {"PARTTYPE.PT_CONSOLE_DUMMY", "PARTTYPE.INTERLINK_ETH"}) {
    const Hwinfo_ns::TConstValue type = db->GetDefineByName(Wide(name));
    EXPECT_NE(db->GetPartInfo(static_cast<std::uint32_t>(type.Value)), nullptr) << name;
  }
}

TEST_F(HwdbBuiltInCatalogue, TheClassesHandOutTheirFramesAndProperties) {
  Bo_ns::IQRBXMLDefinitionProvider* classes = db->GetXMLDefinitionProvider();
  ASSERT_NE(classes, nullptr);
  // The same tables as in the source test, now read through the class provider, so a class that is
  // present in the sources but lost on import shows up here.
  for (const auto& [name, frames] : kClasses) {
    Bo_ns::IXMLClass* cls = classes->GetXMLClass(Wide(name));
    ASSERT_NE(cls, nullptr) << "no class " << name;
    // A label of "0" is taken as the answer for a frame the class does not have, so no frame may
    // bear that label itself.
    for (const std::string& frame : frames)
      EXPECT_NE(cls->GetGUIFrameLabel(Wide(frame)), L"0") << name << " lacks the frame " << frame;
  }
  for (const auto& [name, properties] : kClassProperties) {
    Bo_ns::IXMLClass* cls = classes->GetXMLClass(Wide(name));
    ASSERT_NE(cls, nullptr) << "no class " << name;
    for (const std::string& property : properties)
      EXPECT_NE(cls->FindProperty(Wide(property)), nullptr) << name << " lacks " << property;
  }
}

}  // namespace
