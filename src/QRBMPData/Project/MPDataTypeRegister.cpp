// The registration of the model's data types with the class broker: one row per type, in the
// order the broker takes them.
#include "QRBMPData/Project/MPIDTypes.h"

#include <algorithm>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/CharFilter.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDBits.h"
#include "QRBData/ItemIDParent.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDConverters.h"
#include "QRBMPData/Project/MPObjectFilters.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPTypeDefFunctions.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

using Bo_ns::IItemIDProvider;
using Bo_ns::IQRBClass;


namespace {

// Counts the rows offered to the broker since the last reset, including those whose name was known
// already. It is returned by reference so that RegisterMPDataTypes can set it back to 0 and Add
// can raise it.
std::size_t& Offered() {
  static std::size_t count = 0;
  return count;
}

// Takes over def in every case: it is either deleted here or passed to the broker and not touched
// again. Callers therefore build a fresh definition for each row and must not use the pointer
// afterwards. One definition offered under two names could be deleted by the second call while the
// broker still holds it under the first.
void Add(Bo_ns::TQRBClassBroker& broker, const wchar_t* name, Bo_ns::TBaseQRBDataTypeDef* def) {
  // Counted before the look-up, so the total is the number of rows in the table and not the number
  // of definitions that were new. A second run over a filled broker gives the same total as the
  // first.
  ++Offered();
  if (broker.FindTypeDef(name)) {
    // A name that is known keeps its first definition.
    delete def;
    // A repeated name within the table ends here too, without a message: the earlier row wins and
    // the later one has no effect beyond the count. The delete goes through the base pointer, so
    // it relies on the base class having a virtual destructor.
    return;
  }
  broker.RegisterTypeDef(name, def);
}

// The limits are raw 32-bit patterns, also for signed types. A negative lowest value is written in
// the width of the type and not sign-extended, as in 0x80 for -128 in the CHAR row, so the lower
// limit can look larger than the upper one.
Bo_ns::TQRBNativeTypeDef* Native(std::int32_t type, std::uint32_t lowest, std::uint32_t highest,
                                 Bo_ns::IItemIDConverter* converter) {
  return new Bo_ns::TQRBNativeTypeDef(type, lowest, highest, converter);
}

// Gives all plain string rows the same character filter, CharsAllValid, so that a row states only
// its length and options. A string type with a narrower filter has to construct its
// TQRBVarStringDef itself. Unlike the stream name definition, this helper passes the options on
// without a mask.
Bo_ns::TQRBVarStringDef* String(std::int32_t length, std::int32_t options) {
  return new Bo_ns::TQRBVarStringDef(length, options, &Bo_ns::CharsAllValid);
}

// Builds the mask that TQRBPotIDDef expects, one bit per pot type. {0, 6} gives 1 + 64 = 0x41, and
// {0, 21} gives 0x200001. A type named twice changes nothing, as the bits are joined by OR. Each
// number has to be from 0 to 31 for the shift to be defined, and only 0 to 25 survive the mask in
// the definition.
constexpr std::uint32_t PotTypes(std::initializer_list<int> types) {
  std::uint32_t bits = 0;
  for (int t : types) bits |= 1u << t;
  return bits;
}

}  // namespace

// The number of rows offered in the last run that found a broker, and 0 before the first such run.
// It does not tell how many definitions the broker accepted.
std::size_t GetMPDataTypeCount() { return Offered(); }

// Offers the whole table to the broker, one Add per row. There is no return value: without a
// broker the function leaves before it installs the resolver or resets the count, so an earlier
// count stays in place. Running it again is harmless to types already known, since Add drops the
// new definition and keeps the first.
void RegisterMPDataTypes() {
  Bo_ns::TQRBClassBroker* brokerPtr = Bo_ns::GetQRBClassBroker();
  if (!brokerPtr) return;
  Bo_ns::TQRBClassBroker& broker = *brokerPtr;
  // References to items numbered below another provider (a device's mixers) resolve through it.
  Bo_ns::TItemIDParentResolver::Install(&FindItemIDParent);
  // Has to stay a reference. The rows below pass on the addresses of its members, and a local copy
  // would put those addresses on the stack of this call.
  TMPObjectFilters& f = MPObjectFilters();
  // Without the reset, a run after an unregistration would add its rows to the old total and
  // report twice the size of the table.
  Offered() = 0;
  using Bo_ns::GetByteConverter;
  using Bo_ns::GetUIntConverter;
  using Bo_ns::GetWordConverter;

  // Plain numbers first.
  Add(broker, L"BYTE_DUMMY_V74X", Native(17, 0, 255, &V8_0_0_REMOVE_BYTE));
  // This row and the one before it have the type number and limits of WORD and BYTE; only the
  // converter differs. They cannot be merged with the plain types without losing that converter.
  Add(broker, L"WORD_DUMMY_V74X", Native(18, 0, 65535, &V8_0_0_REMOVE_WORD));
  // Shares type number and converter with BYTE and differs only in the upper limit of 1, so a BOOL
  // is described as a number from 0 to 1 and not as a kind of its own.
  Add(broker, L"BOOL", Native(17, 0, 1, GetByteConverter()));
  Add(broker, L"BYTE", Native(17, 0, 255, GetByteConverter()));
  Add(broker, L"WORD", Native(18, 0, 65535, GetWordConverter()));
  Add(broker, L"UINT", Native(19, 0, 0xFFFFFFFFu, GetUIntConverter()));
  // In this row and the two signed ones after it the lowest value is a two's complement pattern in
  // the type's own width: 0x80 is -128 in 8 bits, 0x8000 is -32768 in 16 bits and 0x80000000 is
  // -2147483648 in 32 bits.
  Add(broker, L"CHAR", Native(16, 0x80, 0x7F, GetByteConverter()));
  Add(broker, L"SHORT", Native(2, 0x8000, 0x7FFF, GetWordConverter()));
  Add(broker, L"INT", Native(3, 0x80000000u, 0x7FFFFFFF, GetUIntConverter()));
  // The two snapshot numbers use the type number and converter of UINT; what sets them apart from
  // it is the upper limit, 250 here and 50 in the next row.
  Add(broker, L"MP5_ChSnapNr", Native(19, 0, 250, GetUIntConverter()));
  Add(broker, L"MP5_MxSnapNr", Native(19, 0, 50, GetUIntConverter()));
  // Both raster rows stop at 250, below the 255 that a byte could hold. Their limits are equal,
  // but each axis has its own converter, so one shared type could not replace the two.
  Add(broker, L"MP5_TFT_RASTER_X", Native(17, 0, 250, &V8_0_0_TFTRasterX));
  Add(broker, L"MP5_TFT_RASTER_Y", Native(17, 0, 250, &V8_0_0_TFTRasterY));
  // 0xE2 is -30 as a signed byte, which makes the range -30 to 30. Written as a plain 30 it would
  // leave no room below the upper limit.
  Add(broker, L"MP5_PPM_SCALE_LIMIT", Native(16, 0xE2, 30, GetByteConverter()));
  // 0xF4 is -12 as a signed byte, so the hours run from -12 to 12. The minutes in the next row use
  // the same type number but start at 0, so they take no negative value.
  Add(broker, L"MP5_CLOCK_HOUROFFSET", Native(16, 0xF4, 12, GetByteConverter()));
  Add(broker, L"MP5_CLOCK_MINUTEOFFSET", Native(16, 0, 59, GetByteConverter()));
  // Same type number and limits as WORD, but with a converter of its own. Using WORD for such a
  // property would swap the converter without any visible change in range.
  Add(broker, L"MBS_WORD", Native(18, 0, 65535, &V8_0_0_AnyOld2Word));

  // Strings and stream names.
  Add(broker, L"MP5_FILENAME", String(520, 16));
  Add(broker, L"VARSTRING255", String(127, 0));
  Add(broker, L"MP5_VARSTRING16", String(16, 64));
  // The options are sums of bits in decimal. 100 is 64 + 32 + 4, 228 in the key label rows is the
  // same with 128 added, and 80 in the XML string row is 64 + 16. Write a new value as such a sum,
  // not as a running number.
  Add(broker, L"MP5_OBJECT_LABEL", String(16, 100));
  Add(broker, L"MP5_STRING3", String(4, 64));
  Add(broker, L"MP5_XMLSTRING", String(32767, 80));
  Add(broker, L"MP5_KEYLABEL", String(125, 228));
  Add(broker, L"MP5_TFTLABEL", String(30, 100));
  Add(broker, L"MP5_VARSTRING30", String(30, 100));
  Add(broker, L"MP5_POTLABEL", String(16, 100));
  Add(broker, L"MP_GLABEL_TXT", String(125, 228));
  Add(broker, L"MP_GLABEL_NAME", String(16, 100));
  // The stream names use a definition class of their own, so String cannot build them. Its mask
  // 0x58 lets the option 64 (0x40) through unchanged; of the 100 used for labels above, only that
  // same bit would remain.
  Add(broker, L"MP_STREAM_SUBSCRIPTION", new TQRBStreamNameIDDef(127, 64, &Bo_ns::CharsAllValid));
  Add(broker, L"MP_STRING_UTF8_32", new TQRBStreamNameIDDef(32, 64, &Bo_ns::CharsAllValid));

  // Logic, audio and pot IDs and their providers.
  Add(broker, L"MP5_LOGICID", new TQRBLogicIDDef(0));
  // The device level of 1 is not 0, so this provider belongs to the owner's device and not to its
  // project. The last two arguments are left out, which means no external base word and an offset
  // of 0.
  Add(broker, L"MP5_LOGICIDPROVIDER_KEY", new TQRBLogicProviderIDDef(1, 1, 1, 0));
  Add(broker, L"MP5_AUDIOID", new TQRBAudioIDDef());
  Add(broker, L"MP5_POTPROVIDER_UPDOWN", new TQRBPotProviderIDDef(1, 23));
  // The widest of the pot sets, with the mask 0x030F007F. The controllable, soft pot and blendable
  // sets below are subsets of it, so a type taken out here should be checked against those three
  // rows as well. All six pot rows include type 0 and share one converter.
  Add(broker, L"MP5_POTENTIOMETER",
      new TQRBPotIDDef(PotTypes({0, 1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 24, 25}),
                       &V8_0_0_ConvertPotID));
  // The mask is 0x0203004F. Compared with the row above, types 4, 5, 18, 19 and 24 are left out.
  Add(broker, L"MP5_POT_CONTROLLABLE",
      new TQRBPotIDDef(PotTypes({0, 1, 2, 3, 6, 16, 17, 25}), &V8_0_0_ConvertPotID));
  Add(broker, L"MP5_SOFTPOT", new TQRBPotIDDef(PotTypes({0, 6}), &V8_0_0_ConvertPotID));
  // The mask is 0x03000079. It shares types 0, 3, 6 and 25 with the controllable set, but neither
  // of the two contains the other: 4, 5 and 24 are only here, while 1, 2, 16 and 17 are only
  // there.
  Add(broker, L"MP5_POT_BLENDABLE",
      new TQRBPotIDDef(PotTypes({0, 3, 4, 5, 6, 24, 25}), &V8_0_0_ConvertPotID));
  // The encoder sets have just type 0 in common with the potentiometer sets and with each other:
  // 20 and 23 here, 21 in the next row. The masks are 0x900001 and 0x200001.
  Add(broker, L"MP5_ENCODER", new TQRBPotIDDef(PotTypes({0, 20, 23}), &V8_0_0_ConvertPotID));
  Add(broker, L"MP5_OB_ENCODER", new TQRBPotIDDef(PotTypes({0, 21}), &V8_0_0_ConvertPotID));

  // Object types.
  Add(broker, L"MP5_COLOR",
      new Bo_ns::TBaseQRBDataTypeDef(&CLSID_TColorRef, Bo_ns::TBaseQRBDataTypeDef::TYPE_OBJECT));
  Add(broker, L"MP5_TFTBUTTONREFS_FLEXKEYS",
      new TQRBXMLObjectDef(&CLSID_TMPFlexKeyPosButtonRefs, L"MPFlexKeyPosButtonRefs"));
  Add(broker, L"MP5_KEY", new TQRBXMLObjectDef(&CLSID_TKey, L"KeyFunction.NoFct"));
  // This row and the next name the same class, CLSID_TMPXMLObject. Only the text in the second
  // argument tells the function set from its single entry, so the two texts must stay different.
  Add(broker, L"MP5_ENCFCTNSET",
      new TQRBXMLObjectDef(&CLSID_TMPXMLObject, L"CLASS_MP5_ENCFCTNSET"));
  // One function entry of an encoder function set.
  Add(broker, L"MP5_ENCFCTN", new TQRBXMLObjectDef(&CLSID_TMPXMLObject, L"CLASS_MP5_ENCFCTN"));
  // Names only a class ID, without the text that the XML object rows above carry.
  Add(broker, L"MP5_TFT_ELEM", new Bo_ns::TQRBObjectTypeDef(&CLSID_TMPObject));

  // Item IDs, schema by schema.
  Add(broker, L"MP5_DELAY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBYTE, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"BITFIELD8",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBF8, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"INVALID",
      new Bo_ns::TQRBItemIDDef(&IDSchemeNONE, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // This row and the two font rows after it have equal arguments but separate definitions. Add may
  // delete what it is given, so the three names must not share one object.
  Add(broker, L"ONOFF",
      new Bo_ns::TQRBItemIDDef(&IDSchemeOnoff, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_FONT_BOLD",
      new Bo_ns::TQRBItemIDDef(&IDSchemeOnoff, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_FONT_ITALIC",
      new Bo_ns::TQRBItemIDDef(&IDSchemeOnoff, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"QRB_HW_KEYTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeKeyType, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // The dim level types do not follow their names closely: MP5_DIM_LEVEL_ANY stands on
  // IDSchemeDimLevel, while MP5_DIM_LEVEL below stands on IDSchemeDimLevelLowest. The default and
  // wizard rows have further schemas, so each of the four has its own.
  Add(broker, L"MP5_DIM_LEVEL_ANY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimLevel, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_OF_PRIO",
      new Bo_ns::TQRBItemIDDef(&IDSchemeOFPrio, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_DIM_LEVEL_DEFAULT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimLevelDefault, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_DIM_LEVEL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimLevelLowest, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_DIM_LUMI_LOW_LEVELS_WIZARD",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimLevelLowestWizard, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_DIM_TIME_START",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimmingStartDelay, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_DIM_TIME_LEVEL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDimmingDelay, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_SERIAL_PROTOCOL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeProtocol, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_USER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeUser, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_AUTH",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAuthGroup, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // A bits definition takes three arguments, without the two trailing pointers of the single item
  // IDs. This one shares its schema with MP5_AUTH, so both go by the same groups; MP5_AUTHBITS_ANY
  // has a separate schema.
  Add(broker, L"MP5_AUTHBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeAuthGroup, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_AUTHBITS_ANY",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeAuthgroupany, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_AUTOLOCK_TIME",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAutoLockTime, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_LOCATION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLocation, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // The only unfiltered row of the six on IDSchemeDevice. The five after it keep the schema and
  // narrow it with one device filter each.
  Add(broker, L"MP5_DEVICES_ALL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_DEVICES_TALKBACK_CAPABLE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesTalkMatrix, 0, nullptr, nullptr));
  Add(broker, L"MP5_DEVICES_GLOBALRES_CAPABLE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesGlobalResMaster, 0, nullptr, nullptr));
  Add(broker, L"MP_DEVICES_GLABEL_EMBERSRC",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesGlabelEmber, 0, nullptr, nullptr));
  Add(broker, L"MP5_DEVICES_DRAFT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesCloneDraft, 0, nullptr, nullptr));
  Add(broker, L"MP5_DEVICES_GLOBALLABEL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDevice, &f.devicesGlobalLabel, 0, nullptr, nullptr));
  Add(broker, L"MP5_SNAPTYPE_CH",
      new Bo_ns::TQRBItemIDDef(&IDSchemeChSnapshotType, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_GLOBALRES",
      new Bo_ns::TQRBItemIDDef(&IDSchemeResource, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // Unlike the resource row above, this one has a filter, subscriberOwner, in addition to its own
  // schema.
  Add(broker, L"MP5_GLOBALRESSUB",
      new Bo_ns::TQRBItemIDDef(&IDSchemeSubscriber, &f.subscriberOwner, 0, nullptr, nullptr));
  Add(broker, L"MP5_ACCESS_GROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAccessGroup, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // Bus and LV formats share IDSchemeAudioFormat; just the filter keeps their choices apart.
  Add(broker, L"MP5_BUS_FORMAT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAudioFormat, &f.busFormat, 0, nullptr, nullptr));
  Add(broker, L"MP5_LV_FORMAT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAudioFormat, &f.lvFormat, 0, nullptr, nullptr));
  Add(broker, L"MP5_BUS_SIGNALTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBusSignalType, &f.busSignalTypes, 0, nullptr, nullptr));
  Add(broker, L"MP5_BUS_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBusType, &f.busType, 0, nullptr, nullptr));
  Add(broker, L"MP5_BUS_NUMBER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBusNumber, &f.busNr, 0, nullptr, nullptr));
  Add(broker, L"MP5_METER_POINTS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMeterPoint, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // The filter deviceObj also serves the input pool, selector, source list, mixer bits and
  // MP5_TFT_VIEW rows. Changing it for one of them changes all six.
  Add(broker, L"MP5_FIXED_PROCS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFixedProc, &f.deviceObj, 0, nullptr, nullptr));
  // Stands on the schema of MP5_FIXED_PROCS with a filter of its own in place of deviceObj. It has
  // nothing in common with MP5_DELAY, which uses IDSchemeBYTE.
  Add(broker, L"MP5_DSP_DELAY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFixedProc, &f.dspDelay, 0, nullptr, nullptr));
  Add(broker, L"MP5_INPUTPOOL",
      new Bo_ns::TQRBItemIDDef(&IDSchemePool, &f.deviceObj, 0, nullptr, nullptr));
  Add(broker, L"MP5_PGMROUTING",
      new Bo_ns::TQRBItemIDDef(&IDSchemePGMRouting, &f.mixerObj, 0, nullptr, nullptr));
  // The one item ID row that passes 1 as its third argument; the others pass 0. Take care to keep
  // it when copying or reformatting rows.
  Add(broker, L"MP5_AMX_GROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAMXGroup, &f.amxGroup, 1, nullptr, nullptr));
  Add(broker, L"MP5_AMX_GROUPDUMMY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeAutomixGrpDummy, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  // MP5_FADER and MP5_FADERCONTROL are described alike. MP5_FADERSELECT uses the same filter on a
  // different schema, so a change to faderSelect reaches all three.
  Add(broker, L"MP5_FADER",
      new Bo_ns::TQRBItemIDDef(&IDSchemePFader, &f.faderSelect, 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERCONTROL",
      new Bo_ns::TQRBItemIDDef(&IDSchemePFader, &f.faderSelect, 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERSELECT",
      new Bo_ns::TQRBItemIDDef(&IDSchemePFaderSelect, &f.faderSelect, 0, nullptr, nullptr));
  Add(broker, L"MP5_PFADER_RANGE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePFaderRange, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_LAYER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLayer, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // Three views of IDSchemeFaderChannel, by the filters faderChsOfDevice, faderChsOfMixer and
  // faderChsCF.
  Add(broker, L"MP5_FADERCHS_ALL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderChannel, &f.faderChsOfDevice, 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERCHS_VM",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderChannel, &f.faderChsOfMixer, 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERCHS_CF",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderChannel, &f.faderChsCF, 0, nullptr, nullptr));
  Add(broker, L"MP5_SELECTORS_ALL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeSelector, &f.deviceObj, 0, nullptr, nullptr));
  Add(broker, L"MP5_SOURCELIST",
      new Bo_ns::TQRBItemIDDef(&IDSchemeSelectorSourceList, &f.deviceObj, 0, nullptr, nullptr));
  // Level and loudness sources share one schema, and the filters levelDetect and loudness separate
  // them.
  Add(broker, L"MP5_PPM_SOURCE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLevelDetect, &f.levelDetect, 0, nullptr, nullptr));
  Add(broker, L"MP5_PPMLU_SOURCE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLevelDetect, &f.loudness, 0, nullptr, nullptr));
  Add(broker, L"MP5_LV_MODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLVMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_POTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePotentiometerType, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_FADERENCODER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderEncoder, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MAINENCODER_FUNCTION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMainEncoderFct, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_FADERENCODER_FUNCTION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderEncoderFct, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_POT_BLENDMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeBlendMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_KEY_FUNCTION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeKeyFunction, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_KEY_TOGGLEMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeKeyToggleMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_KEY_FUNCTION_GROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeKeyFunctionGroup, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  // The fader, FP and aux menus are one schema under three filters. MP5_DSP_MENU_BIT does not join
  // them: it has a bit field schema of its own, so an entry added to IDSchemeDSPMENU does not
  // reach it through this table.
  Add(broker, L"MP5_DSP_MENU",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENU, &f.dspMenuFader, 0, nullptr, nullptr));
  Add(broker, L"MP5_DSP_MENU_FP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENU, &f.dspMenuFP, 0, nullptr, nullptr));
  Add(broker, L"MP5_AUX_MENU",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENU, &f.dspMenuAux, 0, nullptr, nullptr));
  Add(broker, L"MP5_DSP_MENU_BIT",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeDSPMENUBitfield, Bo_ns::GetNoFilter(), 0));
  // Device, variable and EQ numbers all stand on IDSchemeDSPDeviceNR. A wrong filter here would
  // still register without complaint and mix up the three kinds of number.
  Add(broker, L"MP5_DSP_DEVICE_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPDeviceNR, &f.dspDeviceNr, 0, nullptr, nullptr));
  Add(broker, L"MP5_DSP_VAR_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPDeviceNR, &f.dspVarNr, 0, nullptr, nullptr));
  Add(broker, L"MP5_DSP_EQ_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPDeviceNR, &f.dspEQNr, 0, nullptr, nullptr));
  Add(broker, L"MP5_MIXER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMixer, &f.mixerSelect, 0, nullptr, nullptr));
  // Same schema as MP5_MIXER but a different filter, deviceObj instead of mixerSelect. The single
  // choice and the set of bits are therefore not bound to offer the same mixers.
  Add(broker, L"MP5_MIXERBITS", new Bo_ns::TQRBItemIDBitsDef(&IDSchemeMixer, &f.deviceObj, 0));
  Add(broker, L"MP5_GENERIC_TIMER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTimer, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MUTELOGIC",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMuteLogic, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // Schema and filter are both those of MP5_MUTELOGIC, so the set and the single value cover the
  // same items. The combined logic pair below is built in the same way.
  Add(broker, L"MP5_MUTELOGICBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeMuteLogic, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_MIXERTIMERMODES",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMixerTimerMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MIXER_MENU",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMixerMENU, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MIXER_MENU_AMX_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMixerMENUAMX, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_COMBILOGIC",
      new Bo_ns::TQRBItemIDDef(&IDSchemeCombinedLogic, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_COMBILOGICBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeCombinedLogic, Bo_ns::GetNoFilter(), 0));
  // The number has its own schema and the filter combinedLogicNr, unlike the two unfiltered
  // combined logic rows above it.
  Add(broker, L"MP5_COMBILOGIC_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeCombinedLogicNumber, &f.combinedLogicNr, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_COLORCODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeColorCode, &f.colorCode, 0, nullptr, nullptr));
  Add(broker, L"MP5_PALETTE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeColorPalette, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // Differs from MP5_PALETTE by its filter alone.
  Add(broker, L"MP5_PALETTE2",
      new Bo_ns::TQRBItemIDDef(&IDSchemeColorPalette, &f.palette, 0, nullptr, nullptr));
  // The only item ID row with a text as its last argument; the other rows pass null there. It has
  // to stay the fifth argument, after the null pointer.
  Add(broker, L"MP5_FONT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFontType, &f.fontTypes, 0, nullptr,
                               L"__fontoptions,Flags"));
  Add(broker, L"MP5_TALKMEMBER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTalkMember, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_CLOCK_LAYOUT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeClockStyle, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_CLOCKDATE_STYLE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeClockDateStyle, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_CLOCKFORMAT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeClockFormat, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewType, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // The container, fader and central rows narrow the schema of the unfiltered MP5_TFT_VIEWTYPE
  // above. These filters pick types of views; the filters for the views themselves follow on
  // IDSchemeTFTView.
  Add(broker, L"MP5_TFT_VIEWTYPE_CONTAINER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewType, &f.containerTFTViewTypes, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_VIEWTYPE_FADER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewType, &f.faderTFTViewTypes, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWTYPE_CENTRAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewType, &f.centralTFTViewTypes, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWGROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewGroup, &f.tftViewGroups, 0, nullptr, nullptr));
  // The bits have a filter of their own, tftViewGroupBits, although the schema is that of
  // MP5_TFT_VIEWGROUP. A group added to one filter is not thereby added to the other. The preview
  // row after it shares neither schema nor filter.
  Add(broker, L"MP5_TFT_VIEWGROUPBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeTFTViewGroup, &f.tftViewGroupBits, 0));
  Add(broker, L"MP5_TFT_VIEWGROUP_PREVIEW",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTViewGroupPreview, &f.tftViewGroupsPreview, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_PREVIEW",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTPreviewType, &f.tftPreviews, 0, nullptr, nullptr));
  // First of eleven rows on IDSchemeTFTView, which differ in the filter alone and leave none
  // unfiltered. A new use of views needs a filter in MPObjectFilters and a row here, not a new
  // schema.
  Add(broker, L"MP5_TFT_VIEW",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.deviceObj, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_FADER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.faderTFTViews, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_FADER_CH_DFLT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.faderChDfltTFTViews, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_MASTER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.masterTFTViews, 0, nullptr, nullptr));
  // The default rows for master views use three separate filters: this general one, and one each
  // for central and fader views below. None of them is the masterTFTViews filter of the row above.
  Add(broker, L"MP5_TFT_VIEW_MASTER_DFLT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.masterDfltTFTViews, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_MASTER_CENTRAL_DFLT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.masterCentralDflt, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_MASTER_FADER_DFLT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.masterFaderDflt, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_CONTAINER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.container, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_WIZ_FADER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.wizFader, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_MASTER_SHOW",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.keyFuncMasterShow, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEW_ASSISTANT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTView, &f.assistantTFTViews, 0, nullptr, nullptr));
  Add(broker, L"MP5_PPM_SCALE_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMScale, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_PPMLU_SCALE_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMLUScale, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_NEEDLE_SCALE_TYPES",
      new Bo_ns::TQRBItemIDDef(&IDSchemeNeedleMeterScale, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_PPM_SOURCE_POINT",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMSourceSelect, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_PPM_CHANNEL_SELECT",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMChSelect, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_PPMLU_FCT_MAIN",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMLUFctMain, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_PPMLU_FCT_TRIANGLE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePPMLUFctTriangle, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_AUTO_DISPLAY_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDisplayFct, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_BUTTON_LIST_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeButtonListMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_BUTTON_LIST_CONTROL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeButtonListControl, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  // Button lists, user buttons and flex keys are each a filtered part of IDSchemeTFTElements;
  // MP5_TFT_CONTROL between them takes the schema unfiltered.
  Add(broker, L"MP5_BUTTON_LIST_ADDR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElements, &f.elemButtonList, 0, nullptr, nullptr));
  Add(broker, L"MP5_USERBUTTON_ADDR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElements, &f.elemUserButton, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_CONTROL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElements, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_CONTROL_FLEXKEY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElements, &f.elemFlexKey, 0, nullptr, nullptr));
  // Here the schema numbers the types of elements, not the elements as in the rows above. Both
  // rows on it are filtered, the second by assistantEncControls.
  Add(broker, L"MP5_TFT_CONTROLTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElementType, &f.tftControlTypes, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_ASSISTANT_ENC_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTElementType, &f.assistantEncControls, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_FONT_SIZE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTFontSize, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_KBD_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTKeyboardMode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_KBD_LAYOUT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTKeyboardLayout, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_FADERKNOB_TAPMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTFaderKnobTapMode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_FADERSCALE_TAPMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTFTFaderScaleTapMode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TALLYMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTallyMode, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_SET_LAYER_FCTN",
      new Bo_ns::TQRBItemIDDef(&IDSchemeLayerSelect, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_PFADER_MODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePfaderMODE, &f.actOn, 0, nullptr, nullptr));
  Add(broker, L"MP5_PFADER_EXT_SUBMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemePfaderEXTSubmode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_VCA_FADER_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeVCAFaderNumber, &f.vcaAll, 0, nullptr, nullptr));
  Add(broker, L"MP5_SW_INSERT_NR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeSwitchableInserts, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_FLEXKEY_POS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFlexibleKeyPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_FLEXKEY_SUBPOS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFlexibleKeySubPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  // Pictures and texts have separate schemas for each axis, four in all. Equal-looking positions
  // are thus different types, and a property has to name the right one.
  Add(broker, L"MP5_PIC_POS_VERTICAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemePictureVerticalPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_PIC_POS_HORIZONTAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemePictureHorizontalPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TEXT_POS_VERTICAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTextVerticalPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TEXT_POS_HORIZONTAL",
      new Bo_ns::TQRBItemIDDef(&IDSchemeTextHorizontalPosition, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_TFT_CONTAINER_INTENTION",
      new Bo_ns::TQRBItemIDDef(&IDSchemeIntensionTFTContainerType, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  // The only provider definition for item IDs in the table. It receives the address of
  // InitTFTContainerProviderTypeDef together with its two numbers, whereas the rows around it name
  // a schema and a filter.
  Add(broker, L"MP5_TFT_CONTAINER_IDPROVIDER",
      new Bo_ns::TItemIDProviderDef(2, 110, &InitTFTContainerProviderTypeDef));
  Add(broker, L"MP5_TFT_CONTAINER",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDeviceTFTContainer, &f.keyFuncContainerElem, 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_MUTEGROUP",
      new Bo_ns::TQRBItemIDDef(&IDSchemeMUTEGroup, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // Does not reuse the schema of MP5_MUTEGROUP, unlike the mute logic and combined logic bits. A
  // change to one of the two mute group schemas has to be considered for the other.
  Add(broker, L"MP5_MUTEGROUPBITS",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeMUTEGroupbits, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP_GLABEL_ID",
      new Bo_ns::TQRBItemIDDef(&IDSchemeGlobalLabelID, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_RMTROUTING_LISTADDR",
      new Bo_ns::TQRBItemIDDef(&IDSchemeRemoteRoutingListAddr, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_RESFILETYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeRessourceFileType, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  // The filter pngResource narrows IDSchemeFileItem for this type; the file type row above has a
  // different schema and no filter.
  Add(broker, L"MP5_RES_PICTURE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFileItem, &f.pngResource, 0, nullptr, nullptr));
  Add(broker, L"MP5_TFT_VIEWS_FADER_SPLIT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeFaderTFTSplit, &f.tftViewStrips, 0, nullptr, nullptr));
  Add(broker, L"MP5_CATEGORY",
      new Bo_ns::TQRBItemIDDef(&IDSchemeCategory, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // The two copy and paste sets have a schema each, so a bit belongs to one set and cannot be
  // moved to the other by changing the filter.
  Add(broker, L"MP5_CBCOPYPASTE1",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeCBCopyPaste1, Bo_ns::GetNoFilter(), 0));
  Add(broker, L"MP5_CBCOPYPASTE2",
      new Bo_ns::TQRBItemIDBitsDef(&IDSchemeCBCopyPaste2, Bo_ns::GetNoFilter(), 0));
  // First of ten rows on IDSchemeWizardPartTypes and the only one without a filter; the other nine
  // each take their own part of it.
  Add(broker, L"MP_WIZ_ALL_PARTTYPES",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP_WIZ_FADER_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizFaderParts, 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_DSP_CONTROLLER_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizDSPCtrlParts, 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_CV_CONSOLE_TYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizCVParts, 0, nullptr, nullptr));
  // The names count from 1 and the array from 0, so part type 1 takes wizMultiIO[0] and part type
  // 6 takes wizMultiIO[5]. The array must have at least six entries, and a seventh type needs both
  // a row and an entry.
  Add(broker, L"MP_WIZ_MULTIIO_1_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[0], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_2_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[1], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_3_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[2], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_4_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[3], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_5_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[4], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_MULTIIO_6_PARTTYPE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardPartTypes, &f.wizMultiIO[5], 0, nullptr, nullptr));
  Add(broker, L"MP_WIZ_FADER_COUNT",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardFaderNumbers, &f.wizardFaderNumber, 0, nullptr,
                               nullptr));
  Add(broker, L"MP_WIZ_TLX_CUMODE",
      new Bo_ns::TQRBItemIDDef(&IDSchemeWizardTLXCUMode, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  // From here to the end stand 31 menu types, each with a schema of its own and no filter. What
  // such a menu offers is thus settled by its schema alone, and a new menu needs a new schema as
  // well as a row.
  Add(broker, L"MP5_MENU_NONE_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUNONE, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_EQ_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUEQ, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_SUBS_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUSUBS, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_LIM_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENULIM, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_NGATE_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUNgate, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_COMP_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUCOMP, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_LCOMP_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENULcomp, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_EXP_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUEXP, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_DEES_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUDEES, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_DEES2_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUDees2, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_AGC_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUAGC, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_VARLPHP_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUVarlphp, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_GAIN_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUGAIN, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_PANBAL_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUPanbal, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // Not to be confused with MP5_DELAY or MP5_DSP_DELAY, which stand on other schemas; the same
  // goes for the two PDELAY rows further down.
  Add(broker, L"MP5_MENU_DELAY_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUDelay, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_SWC_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUSWC, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_R128AGC_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUR128agc, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_AUTOMIX_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUAutomix, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_PANBAL51_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUPanbal51, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_MENU_SURROUND51_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUSurround51, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_MENU_MISC51_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUMisc51, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_CFOUT_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUCfout, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_CFIN_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUCFIN, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // Has its own schema, while MP5_AUX_MENU is a filtered part of IDSchemeDSPMENU. The similar
  // names are not interchangeable.
  Add(broker, L"MP5_MENU_AUX_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUAUX, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_SINE_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUSINE, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_TLIM_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUTLIM, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_ENHANCER_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUEnhancer, Bo_ns::GetNoFilter(), 0, nullptr,
                               nullptr));
  Add(broker, L"MP5_MENU_DGAIN_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUDgain, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_PDELAY_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUPdelay, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  Add(broker, L"MP5_MENU_PDELAY2_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMENUPdelay2, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  // A row added after this one needs nothing else in this function: Add counts it, and
  // GetMPDataTypeCount reports the new total after the next run.
  Add(broker, L"MP5_MENU_DAPB_ITEMS",
      new Bo_ns::TQRBItemIDDef(&IDSchemeDSPMenuDAPB, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
}

}  // namespace Mpd_ns
