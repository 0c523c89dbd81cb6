/*
 * Turns three constant tables into item ID providers. The rows of kBuiltIn become objects that
 * this class owns, kLists names the value lists it has the inherited LoadProviders load, and
 * kStatic leads from an ID-type number to one of the built-in objects. The constructor creates the
 * built-ins first and then asks for a hardware-info update. Later reloads go through the lists
 * only, so a pointer from GetStaticProvider stays good until the collection is destroyed.
 */
#include "QRBMPData/Global/GlobalIDProvider.h"

#include <iterator>

#include "QRBData/ItemIDProvider.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

namespace {

// One built-in provider. The position of a row is part of its meaning, because kStatic refers to
// rows by index: a row inserted in the middle shifts all later ones, and kStatic would then have
// to change with it.
struct TBuiltIn {
  // Several rows may share a schema and differ in the ID alone, as rows 16 to 18 do with 254, 252
  // and 255.
  Bo_ns::TObjectIDSchema* schema;
  // The value the provider stands for within its schema; it is 0 in many rows, but not in all.
  std::uint32_t id;
  // Handed to SetSortKey. Where a schema has two rows, the keys can set their order: mixer 250 has
  // -2 and mixer 255 has -1.
  int listPosition;
};

// In construction order; GetStaticProvider names them by their index here.
const TBuiltIn kBuiltIn[] = {
    {&IDSchemeNONE, 0, -1},                        // 0
    {&IDSchemeDevice, 0, -1},                      // 1
    {&IDSchemeFaderChannel, 0, -1},                // 2
    {&IDSchemeTFTView, 0, -1},                     // 3
    {&IDSchemeLevelDetect, 0, -1},                 // 4
    {&IDSchemeSelector, 0, -1},                    // 5
    {&IDSchemeTalkMember, 0, -1},                  // 6
    {&IDSchemeResource, 0, -1},                    // 7
    {&IDSchemeSubscriber, 0, -1},                  // 8
    {&IDSchemeSelectorSourceList, 0, -1},          // 9
    {&IDSchemeMixer, 255, -1},                     // 10
    {&IDSchemeMixer, 250, -2},                     // 11
    {&IDSchemePool, 0, -1},                        // 12
    {&IDSchemePGMRouting, 0, -1},                  // 13
    {&IDSchemeChSnapshotType, 0, -1},              // 14
    {&IDSchemeColorCode, 0, -1},                   // 15
    {&IDSchemePFader, 254, -1},                    // 16
    {&IDSchemePFader, 252, -1},                    // 17
    {&IDSchemePFader, 255, -1},                    // 18
    {&IDSchemeFixedProc, 65535, -1},               // 19
    {&IDSchemeSwitchableInserts, 255, -1},         // 20
    {&IDSchemeLocation, 0, -1},                    // 21
    {&IDSchemeFontType, 0, -1},                    // 22
    {&IDSchemeTFTElements, 0, -1},                 // 23
    {&IDSchemeCombinedLogicNumber, 255, -1},       // 24
    {&IDSchemeAMXGroup, 3, -1},                    // 25
    {&IDSchemeGlobalLabelID, 0, -1},               // 26
    {&IDSchemeColorPalette, 255, -1},              // 27
    {&IDSchemeFileItem, 0, -1},                    // 28
    {&IDSchemeCategory, 0, -1},                    // 29
    {&IDSchemeTFTViewType, 0, -1},                 // 30
    {&IDSchemeTFTViewType, 255, -1},               // 31
    {&IDSchemeDeviceTFTContainer, 0, -2},          // 32
    {&IDSchemeDeviceTFTContainer, 0xFFFEFFFE, -1}, // 33
    {&IDSchemeIntensionTFTContainerType, 0, -1},   // 34
    {&IDSchemeIntensionTFTContainerType, 1, -1},   // 35
};

// ID-type number -> index in kBuiltIn; any other number has the "NONE" provider.
const std::pair<std::uint32_t, std::size_t> kStatic[] = {
    {9, 1},   {10, 2},  {11, 5},  {12, 4},  {15, 6},  {25, 6},  {27, 30}, {30, 3},  {37, 15},
    {39, 22}, {50, 23}, {87, 7},  {88, 8},  {89, 9},  {90, 10}, {91, 12}, {92, 13}, {93, 25},
    {95, 14}, {97, 17}, {115, 21}, {122, 19}, {123, 26}, {127, 28}, {139, 29},
};

// The preview group that stands for any group.
const std::uint32_t kPreviewAny = 255;

// Pairs a property type with the value list behind it. Both members have the same C++ type, so the
// compiler does not notice when they are swapped.
struct TListRow {
  // The type name under which the providers can be looked up in the item register, as
  // DoHWInfoUpdate does for the preview groups.
  const wchar_t* type;
  // The name of the list to load. Two types may draw on the same list: MP5_BUS_FORMAT and
  // MP5_LV_FORMAT both use AudioFormats.
  const wchar_t* list;
};

// The value lists behind the enumerated property types, loaded in this order.
const TListRow kLists[] = {
    {L"ONOFF", L"ONOFF"},
    {L"MP5_ACCESS_GROUP", L"ACCESS_GROUPS"},
    {L"MP5_DIM_LUMI_LOW_LEVELS_WIZARD", L"DIM_LUMI_LOW_LEVELS_WIZARD"},
    {L"MP5_DIM_LEVEL_DEFAULT", L"ALL_LUMI_LEVELS"},
    {L"MP5_DIM_LEVEL", L"DIM_LUMI_LEVELS"},
    {L"MP5_DIM_LEVEL_ANY", L"ANY_LUMI_LEVELS"},
    {L"MP5_AUTOLOCK_TIME", L"AutoLockTimes"},
    {L"MP5_SERIAL_PROTOCOL", L"LIST_EXT_PROTO_SERIAL"},
    {L"MP5_DSP_MENU", L"DSP_MENUS"},
    {L"MP5_MENU_NONE_ITEMS", L"MENU_NONE_ITEMS"},
    {L"MP5_MENU_EQ_ITEMS", L"MENU_EQ_ITEMS"},
    {L"MP5_MENU_SUBS_ITEMS", L"MENU_SUBS_ITEMS"},
    {L"MP5_MENU_SUBS_ITEMS", L"MENU_SUBS_ITEMS"},
    {L"MP5_MENU_LIM_ITEMS", L"MENU_LIM_ITEMS"},
    {L"MP5_MENU_NGATE_ITEMS", L"MENU_NGATE_ITEMS"},
    {L"MP5_MENU_COMP_ITEMS", L"MENU_COMP_ITEMS"},
    {L"MP5_MENU_EXP_ITEMS", L"MENU_EXP_ITEMS"},
    {L"MP5_MENU_DEES_ITEMS", L"MENU_DEES_ITEMS"},
    {L"MP5_MENU_DEES2_ITEMS", L"MENU_DEES2_ITEMS"},
    {L"MP5_MENU_AGC_ITEMS", L"MENU_AGC_ITEMS"},
    {L"MP5_MENU_VARLPHP_ITEMS", L"MENU_VARLPHP_ITEMS"},
    {L"MP5_MENU_SUBS_ITEMS", L"MENU_SUBS_ITEMS"},
    {L"MP5_MENU_GAIN_ITEMS", L"MENU_GAIN_ITEMS"},
    {L"MP5_MENU_PANBAL_ITEMS", L"MENU_PANBAL_ITEMS"},
    {L"MP5_MENU_DELAY_ITEMS", L"MENU_DELAY_ITEMS"},
    {L"MP5_MENU_SWC_ITEMS", L"MENU_SWC_ITEMS"},
    {L"MP5_MENU_R128AGC_ITEMS", L"MENU_R128AGC_ITEMS"},
    {L"MP5_MENU_AUTOMIX_ITEMS", L"MENU_AMX_ITEMS"},
    {L"MP5_MENU_PANBAL51_ITEMS", L"MENU_PANBAL51_ITEMS"},
    {L"MP5_MENU_SURROUND51_ITEMS", L"MENU_SURROUND51_ITEMS"},
    {L"MP5_MENU_MISC51_ITEMS", L"MENU_MISC51_ITEMS"},
    {L"MP5_MENU_CFOUT_ITEMS", L"MENU_CFOUT_ITEMS"},
    {L"MP5_MENU_CFIN_ITEMS", L"MENU_CFIN_ITEMS"},
    {L"MP5_MENU_AUX_ITEMS", L"MENU_AUX_ITEMS"},
    {L"MP5_MENU_SINE_ITEMS", L"MENU_SINE_ITEMS"},
    {L"MP5_MENU_TLIM_ITEMS", L"MENU_TLIM_ITEMS"},
    {L"MP5_MENU_ENHANCER_ITEMS", L"MENU_ENHANCER_ITEMS"},
    {L"MP5_MENU_DGAIN_ITEMS", L"MENU_DGAIN_ITEMS"},
    {L"MP5_MENU_PDELAY_ITEMS", L"MENU_PDELAY_ITEMS"},
    {L"MP5_MENU_PDELAY2_ITEMS", L"MENU_PDELAY2_ITEMS"},
    {L"MP5_MENU_DAPB_ITEMS", L"MENU_DAPB_ITEMS"},
    {L"MP5_MIXER_MENU", L"MIXER_MENUS"},
    {L"MP5_MIXER_MENU_AMX_ITEMS", L"MENU_MX_AMX_ITEMS"},
    {L"MP5_OF_PRIO", L"OF_PRIORITIES"},
    {L"MP5_LAYER", L"LIST_LAYERS"},
    {L"MP5_BUS_FORMAT", L"AudioFormats"},
    {L"MP5_BUS_TYPE", L"BUS_TYPES"},
    {L"MP5_BUS_SIGNALTYPE", L"BUS_SIGNAL_TYPES"},
    {L"MP5_BUS_NUMBER", L"BUS_NUMBERS"},
    {L"MP5_LV_FORMAT", L"AudioFormats"},
    {L"MP5_METER_POINTS", L"METER_POINTS"},
    {L"MP5_POTTYPE", L"EncoderTypes"},
    {L"MP5_FADERENCODER", L"FADERENCODERS"},
    {L"MP5_MAINENCODER_FUNCTION", L"MAIN_ENCODER_FUNCTIONS"},
    {L"MP5_FADERENCODER_FUNCTION", L"FADER_ENCODER_FUNCTIONS"},
    {L"MP5_POT_BLENDMODE", L"POTCONTROL_BLENDMODES"},
    {L"MP5_TFT_PREVIEW", L"TFT_PREVIEW_TYPES"},
    {L"MP5_TFT_VIEWGROUP", L"TFT_VIEW_GROUPS"},
    {L"MP5_TFT_VIEWGROUP_PREVIEW", L"TFT_VIEW_GROUPS_PREVIEW"},
    {L"MP5_FONT_SIZE", L"TFT_FONT_SIZES"},
    {L"MP5_TFT_CONTROLTYPE", L"TFT_ELEMENT_TYPES"},
    {L"MP5_TFT_VIEWS_FADER_SPLIT", L"TFT_VIEW_FADER_SPLITS"},
    {L"MP5_GENERIC_TIMER", L"TIMER_TEMPLATES"},
    {L"MP5_PIC_POS_VERTICAL", L"PIC_VERTICAL_POSITIONS"},
    {L"MP5_PIC_POS_HORIZONTAL", L"PIC_HORIZONTAL_POSITIONS"},
    {L"MP5_TEXT_POS_VERTICAL", L"TEXT_VERTICAL_POSITIONS"},
    {L"MP5_TEXT_POS_HORIZONTAL", L"TEXT_HORIZONTAL_POSITIONS"},
    {L"MP5_TFT_FADERKNOB_TAPMODE", L"FADER_KNOBTAPMODE"},
    {L"MP5_TFT_FADERSCALE_TAPMODE", L"FADER_SCALETAPMODE"},
    {L"MP5_PPM_SOURCE_POINT", L"PPM_SOURCE_POINTS"},
    {L"MP5_PPM_SCALE_TYPE", L"PPM_SCALE_TYPES"},
    {L"MP5_PPMLU_SCALE_TYPE", L"PPMLU_SCALE_TYPES"},
    {L"MP5_PPM_CHANNEL_SELECT", L"PPM_CHANNEL_SELCT_MODES"},
    {L"MP5_PPMLU_FCT_MAIN", L"PPMLU_FCT_MAIN_LIST"},
    {L"MP5_PPMLU_FCT_TRIANGLE", L"PPMLU_FCT_TRIANGLE_LIST"},
    {L"MP5_NEEDLE_SCALE_TYPES", L"NEEDLE_SCALE_TYPES"},
    {L"MP5_AUTO_DISPLAY_TYPE", L"AUTO_DISPLAY_TYPES"},
    {L"MP5_BUTTON_LIST_TYPE", L"BUTTON_LIST_TYPES"},
    {L"MP5_BUTTON_LIST_CONTROL", L"BTNLIST_CONTROL_TYPES"},
    {L"MP5_TFT_KBD_TYPE", L"TFT_KEYBOARD_FCTNS"},
    {L"MP5_TFT_KBD_LAYOUT", L"TFT_KEYBOARD_LAYOUTS"},
    {L"MP5_DIM_TIME_START", L"DIM_START_TIMES"},
    {L"MP5_DIM_TIME_LEVEL", L"DIM_LEVEL_TIMES"},
    {L"MP5_LV_MODE", L"LEVEL_DETECT_MODES"},
    {L"MP5_KEY_FUNCTION", L"KeyFctsAll"},
    {L"MP5_KEY_TOGGLEMODE", L"KeyToggleModeAll"},
    {L"MP5_KEY_FUNCTION_GROUP", L"KeyFunctionGroupsAll"},
    {L"MP5_DSP_MENU_BIT", L"DSPMENUBITS"},
    {L"MP5_SET_LAYER_FCTN", L"SetLayerFctns"},
    {L"QRB_HW_KEYTYPE", L"KeyTypes"},
    {L"MP5_FLEXKEY_POS", L"FlexKeyPositions"},
    {L"MP5_FLEXKEY_SUBPOS", L"FlexKeySubPositions"},
    {L"MP5_PFADER_MODE", L"PFADER_MODES"},
    {L"MP5_PFADER_RANGE", L"PFADER_RANGES"},
    {L"MP5_DSP_DEVICE_NR", L"DSP_DEVICE_NUMBERS"},
    {L"MP5_VCA_FADER_NR", L"VCA_FADER_NUMBERS"},
    {L"MP5_COMBILOGIC_NR", L"COMBINED_LOGIC_NUMBERS"},
    {L"MP5_AMX_GROUPDUMMY", L"AMXGroups"},
    {L"MP5_RMTROUTING_LISTADDR", L"rrtListAddrs"},
    {L"MP5_RESFILETYPE", L"FILEITEM_TYPES"},
    {L"MP5_MIXERTIMERMODES", L"MXTIMER_MODES"},
    {L"MP5_PFADER_EXT_SUBMODE", L"PFADER_EXT_SUBMODES"},
    {L"MP_WIZ_ALL_PARTTYPES", L"WizPartTypes"},
    {L"MP_WIZ_FADER_COUNT", L"WizMode_CA_FaderNumberList"},
    {L"MP_WIZ_TLX_CUMODE", L"Tessaline_Modes"},
    {L"MP5_CLOCK_LAYOUT", L"ClockLayouts"},
    {L"MP5_CLOCKDATE_STYLE", L"DateFormats"},
    {L"MP5_CLOCKFORMAT", L"ClockFormats"},
    {L"MP5_TALLYMODE", L"Tally_Modes"},
    {L"MP5_MUTEGROUP", L"MuteGroups"},
    {L"MP5_MUTEGROUPBITS", L"MuteGroupsAny"},
    {L"MP5_CBCOPYPASTE1", L"CBPasteContents1"},
    {L"MP5_CBCOPYPASTE2", L"CBPasteContents2"},
};

}  // namespace

// Leaves builtIn_ with exactly one entry per row of kBuiltIn, which is what makes the unchecked
// indexing in GetStaticProvider valid.
TGlobalIDProvider::TGlobalIDProvider(Bo_ns::IBlockObject* parent, IMPProject* project)
    : TIDProviderCollection(parent, project, 0) {
  // Must run in table order, since the index in builtIn_ has to equal the index in kBuiltIn.
  for (const TBuiltIn& row : kBuiltIn) {
    // The vector holds pointers, so the providers keep their addresses while it grows.
    builtIn_.push_back(std::make_unique<Bo_ns::TItemIDProvider>(row.id, Register(), row.schema));
    builtIn_.back()->SetSortKey(row.listPosition);
  }
  // By now the object's own members exist, and virtual calls made from this constructor body reach
  // the overrides of this class.
  HWInfoUpdate(0, 0);
}

// The built-in providers unregister their IDs before the list providers go with the base.
TGlobalIDProvider::~TGlobalIDProvider() { builtIn_.clear(); }

// Finds the row index for the number in kStatic and returns that built-in provider, which the
// collection goes on owning. For example, 93 leads to index 25, the AMX group provider with ID 3,
// and 97 leads to index 17, the PFader provider with ID 252. Numbers 15 and 25 share index 6.
Bo_ns::IItemIDProvider* TGlobalIDProvider::GetStaticProvider(const std::uint32_t& idType) {
  // A linear search is enough for 25 short entries. The highest index in the table is 30, and
  // builtIn_ has 36 entries.
  for (const auto& [number, index] : kStatic)
    if (number == idType) return builtIn_[index].get();
  // A number without an entry gets row 0, so the caller receives a provider and not null. Row 0
  // must therefore remain the NONE row.
  return builtIn_.front().get();
}

// Calls the loading step directly; the built-in providers are neither rebuilt nor re-sorted.
void TGlobalIDProvider::ReloadAll() { DoHWInfoUpdate(0, 0); }

// Ignores both versions and goes through the complete list table on each call, so 0 and 0 serve as
// well as real version numbers.
bool TGlobalIDProvider::DoHWInfoUpdate(std::uint32_t, std::uint32_t) {
  // The arguments are the list first and then the type, the reverse of the member order in
  // TListRow.
  for (const TListRow& row : kLists) LoadProviders(row.list, row.type, nullptr);
  // Has to follow the loop, because the preview groups are themselves one of the lists loaded
  // there. Group 255 then gets sort key -1, the key of all built-in rows except 11 and 32. Without
  // a register, or without such a provider, this step is skipped.
  if (Bo_ns::IItemRegister* reg = Register())
    if (Bo_ns::IItemIDProvider* preview = reg->FindProviderByTypeName(L"MP5_TFT_VIEWGROUP_PREVIEW",
                                                                      &kPreviewAny))
      preview->SetSortKey(-1);
  // Reports success even when the preview group was not found.
  return true;
}

}  // namespace Mpd_ns
