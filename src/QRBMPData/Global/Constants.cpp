#include "QRBMPData/Global/Constants.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

namespace {

const wchar_t kDefaultSection[] = L"Default";

// The file's lines: UTF-16 after its byte-order mark, otherwise UTF-8 (a mark dropped) or, when
// the bytes are no UTF-8, code page 1252.
std::vector<std::wstring> SplitFileText(const std::string& bytes) {
  std::wstring text;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    text = Platform::FromUtf16LE(bytes.data() + 2, bytes.size() - 2);
  } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    text = Platform::FromUtf8(std::string_view(bytes).substr(3));
  } else {
    text = Platform::FromNarrow(bytes);
  }
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// A section of the text with its keys (upper case) and value texts in text order.
struct TTextSection {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> keys;
};

// The ini rules: "[name]" opens a section, "key=value" belongs to it with the spaces around
// both dropped, ";" starts a comment line. A repeated section name adds to the first section
// of that name; within a section the first line of a key counts, as a look-up by key finds it.
std::vector<TTextSection> ParseSections(const std::vector<std::wstring>& lines) {
  std::vector<TTextSection> sections;
  std::map<std::wstring, std::size_t> byName;
  std::vector<std::set<std::wstring>> seen;
  std::size_t current = static_cast<std::size_t>(-1);
  for (const std::wstring& raw : lines) {
    const std::wstring line = Platform::Trim(raw);
    if (line.empty() || line[0] == L';') continue;
    if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
      const std::wstring name = Platform::Trim(std::wstring_view(line).substr(1, line.size() - 2));
      auto [it, added] = byName.emplace(name, sections.size());
      if (added) {
        sections.push_back({name, {}});
        seen.emplace_back();
      }
      current = it->second;
      continue;
    }
    const std::size_t equals = line.find(L'=');
    if (current == static_cast<std::size_t>(-1) || equals == std::wstring::npos) continue;
    std::wstring key = Platform::ToUpper(Platform::Trim(std::wstring_view(line).substr(0, equals)));
    if (!seen[current].insert(key).second) continue;
    sections[current].keys.emplace_back(std::move(key),
                                        Platform::Trim(std::wstring_view(line).substr(equals + 1)));
  }
  return sections;
}

// Decimal or "0x" hexadecimal; anything else is 0.
std::uint32_t ValueOf(const std::wstring& text) {
  std::int32_t value = 0;
  return Platform::TextToInt32(text, value) ? static_cast<std::uint32_t>(value) : 0;
}

}  // namespace

TConstants& TConstants::Instance() {
  static TConstants constants;
  return constants;
}

TConstants::TConstants() { ReadIniFile(); }
TConstants::~TConstants() = default;

void TConstants::ReadIniFile() {
  // A file that cannot be read counts as no file.
  std::error_code error;
  if (std::filesystem::is_regular_file("Consts.ini", error)) {
    std::ifstream file("Consts.ini", std::ios::binary);
    if (file) {
      const std::string bytes((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
      if (!file.bad()) {
        SetLines(SplitFileText(bytes));
        return;
      }
    }
  }
  SetLines(GetBuiltInText());
}

void TConstants::SetLines(const std::vector<std::wstring>& lines) {
  std::lock_guard<std::mutex> guard(mutex_);
  ReadLines(lines);
}

void TConstants::ReadLines(const std::vector<std::wstring>& lines) {
  sections_.clear();
  const std::vector<TTextSection> text = ParseSections(lines);
  for (const TTextSection& section : text) {
    TSection& values = sections_[section.name];
    for (const auto& [key, valueText] : section.keys) values[key] = ValueOf(valueText);
  }
  // Every section holds the values of "Default" too; a section's own value wins only when the
  // section comes after "Default" in the text. Those of the sections before it give way here;
  // the others are taken from "Default" when a section lacks them, so that a text of many
  // sections is not copied section by section.
  auto defaults = sections_.find(kDefaultSection);
  if (defaults == sections_.end()) return;
  for (const TTextSection& section : text) {
    if (section.name == kDefaultSection) break;
    TSection& values = sections_[section.name];
    for (const auto& entry : defaults->second) values.erase(entry.first);
  }
}

std::uint32_t TConstants::GetConst(const std::wstring& name, IMPObject* object) {
  // The device is asked before the lock is taken: it looks at its units, and a unit asks for
  // constants while it holds its own locks.
  IBaseDevice* device = object ? object->GetDevice() : nullptr;
  const std::wstring typeSection =
      device ? std::to_wstring(device->GetCoreTypeNumber()) : std::wstring();
  const std::size_t dot = name.find(L'.');
  const std::wstring key = dot == std::wstring::npos ? name : name.substr(dot + 1);
  std::lock_guard<std::mutex> guard(mutex_);
  std::wstring section = kDefaultSection;
  std::uint32_t value = 0;
  const TSection* defaults = nullptr;
  if (auto found = sections_.find(section); found != sections_.end()) defaults = &found->second;
  auto byDefault = defaults ? defaults->find(key) : TSection::const_iterator();
  const bool defined = defaults && byDefault != defaults->end();
  if (defined) value = byDefault->second;
  if (auto own = device ? sections_.find(typeSection) : sections_.end(); own != sections_.end()) {
    if (auto found = own->second.find(key); found != own->second.end()) {
      section = typeSection;
      value = found->second;
    } else if (defined) {
      section = typeSection;
    }
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2006, L"GetConst: <%s.%s> source=INI value=%d",
                                           section.c_str(), key.c_str(),
                                           static_cast<std::int32_t>(value));
  return value;
}

const std::vector<std::wstring>& TConstants::GetBuiltInText() {
  static const std::vector<std::wstring> lines = [] {
    std::vector<std::wstring> text = {
        L";---------------------------------------------------------------------------",
        L"; Limits and switches per controller type. Do not edit these values: devices",
        L"; and their configurations rely on them.",
        L";---------------------------------------------------------------------------",
        L"[Default]",
        L"; marker values",
        L"DEFINED=0x7FFFFFFE",
        L"UNDEFINED=0x7FFFFFFA",
        L"; key editor: font size selectable on keys",
        L"KEY_FONT_SIZE_SELECTION=0",
        L"; largest device configuration in bytes, global part included",
        L"MAX_DEVICE_CONFIG_SIZE=196608",
        L"; controller type of new devices and of devices without one",
        L"DEFAULT_LOGIC_CONTROLLER=185",
        L"SUPPORTCOREREDUNDANCY=0",
        L"; provider IDs allocated per object",
        L"LEVEL_DETECT_PROVIDERID_COUNT=2",
        L"TFT_MASTERVIEW_PROVIDERID_COUNT=96",
        L"FADER_CH_PROVIDERID_COUNT=4",
        L"CLEANFEED_PROVIDERID_COUNT=5",
        L"MIXER_PROVIDERID_COUNT=30",
        L"MAX_LOGIC_PROVIDER_IDS_PER_DEVICE=4000",
        L"; capabilities; the _CNW values are those the device model applies",
        L"ALLOW_TALKBACK_MATRIX=1",
        L"ALLOW_TALKBACK_MATRIX_CNW=1",
        L"MAX_TALKBACK_SIZE=40",
        L"ALLOW_TALKBACK=1",
        L"ALLOW_TALKBACK_CNW=1",
        L"ALLOW_RESOURCE=1",
        L"ALLOW_RESOURCE_CNW=1",
        L"ALLOW_LOGIC_EXCHANGE=1",
        L"ALLOW_LOGIC_EXCHANGE_CNW=1",
        L"ALLOW_AUDIO_NETWORK=1",
        L"; users and rights",
        L"MAX_AUTH_GROUPS=8",
        L"MAX_USERS=20",
        L"BASE_USERID=0x8000",
        L"; logic system",
        L"MAX_GLOBAL_LOGICS=200",
        L"MAX_DEVICE_GLOBAL_LOGICS=200",
        L"MAX_DEVICE_GLOBAL_LOGICS_CNW=200",
        L"MAX_DEVICE_SEND_GLOBAL_LOGICS=200",
        L"MAX_DEVICE_SEND_GLOBAL_LOGICS_CNW=200",
        L"MAX_LOGIC_FUNCTIONS=200",
        L"MAX_LOGIC_FUNCTION_SOURCES=2000",
        L"MAX_LOGIC_DELAYS=20",
        L"MAX_LOGIC_SENDERS=16",
        L"MAX_CLOCK_LOGICS=20",
        L"MAX_SCRIPTS=100",
        L"MAX_LEVEL_DETECTS=24",
        L"MAX_SELECTOR_LOGICS=200",
        L"MAX_OUTPUT_FCTS=120",
        L"MAX_CLEANFEEDS=30",
        L"MAX_OUTPUT_FCT_CONDITIONS=10",
        L"MAX_SUPER_OUTPUT_FCTS=18",
        L"MAX_SUPER_OUTPUT_FCTS_ENH=18",
        L"MAX_SOF_INPUTS_COUNT=16",
        L"MAX_SOF_CONDITIONS=5",
        L"; mixers, consoles and faders",
        L"MAX_CONSOLE_COUNT=14",
        L"MAX_INPUTPOOLS=15",
        L"MAX_SEL_SOURCE_LISTS=10",
        L"MAX_SEL_SOURCES_OVERALL=250",
        L"MAX_FADER_LAYERS=4",
        L"MAX_DEVICE_FADER_LAYERS=2",
        L"MAX_FADERS=48",
        L"MAX_FADER_MODULES88=12",
        L"MAX_FADER_CHS=150",
        L"MAX_ROTARY_SELECTORS=200",
        L"MAX_FIXEDPROC_FKT=10",
        L"MAX_FADER_DSPFCTS=17",
        L"MAX_DEVICE_GLOBAL_RESOURCES=20",
        L"MAX_DEVICE_GLOBAL_RESOURCES_CNW=20",
        L"MAX_SWITCHABLE_INSERTS=16",
        L"MAX_GLOBAL_POOL_ENTRIES=10",
        L"MAX_MIXER88_DEVS=16",
        L"MAX_ROUTER_DEVS=16",
        L"; TFT views and snapshots",
        L"MAX_TFT_VIEWS=100",
        L"MAX_CHANNEL_SETUP_TYPES=20",
        L"MAX_CHANNEL_SETUPS=250",
        L"MAX_MIXER_SNAPSHOTS=20",
        L"MAX_TFTELEMENT_DATA=32",
        L"MAX_LOGIC_PER_TFTCONTROL=8",
        L"MAX_MIXERS=4",
        L"MAX_PGM_ROUTINGRULES=20",
        L"MAX_SPECIAL_OR_SOURCES=200",
        L"; logic delay times in tenths of a second",
        L"MIN_LOGIC_DELAY_TRIGGER_TIME=0",
        L"MAX_LOGIC_DELAY_TRIGGER_TIME=10000",
        L"MIN_LOGIC_DELAY_IMPULSE_TIME=1",
        L"MAX_LOGIC_DELAY_IMPULSE_TIME=10000",
        L"; characters per script (at most 65536)",
        L"MAX_SCRIPT_LENGTH=4096",
        L"MAX_BUSES=48",
        L"MAX_PFL_BUSES=2",
        L"MAX_CONSOLE_SLOTS=9",
        L"MAX_MUTE_LOGICS=5",
        L"MAX_VCA_FADERS=8",
        L"MIDI_COUNT=16",
        L"GLOBAL_POT_COUNT=20",
        L"MAX_VIRTUAL_KEYS=100",
        L"MAX_SNAPSHOT_LOGICS=150",
        L"; process types of the DSP fitting",
        L"FIT_MACRO_PROC_LEVELDETECT=0x1002",
        L"FIT_MACRO_PROC_FIXED_PROC=0x1000",
        L"FIT_MACRO_PROC_FADER_PROC=0x1001",
        L"FIT_MACRO_PROC_OFBLOCK=0x1005",
        L"FIT_MACRO_PROC_OFLINE=0x1006",
        L"FIT_MACRO_PROC_SOFBLOCK=0x1007",
        L"FIT_MACRO_PROC_SOFLINE=0x1008",
        L"FIT_MACRO_PROC_SUMBLOCK=0x1014",
        L"FIT_MACRO_PROC_SUMLINE=0x1015",
        L"FIT_MACRO_PROC_CFLINE=0x1010",
        L"FIT_MACRO_PROC_TALKBACKBLOCK=0x1016",
        L"FIT_MACRO_PROC_TALKBACKLINE=0x1017",
        L"FIT_MACRO_PROC_RESERVEDCH=0x2003",
        L"FIT_MACRO_PROC_STAGEBOXCTRL=0x0000",
        L"; mask of the allowed DSP plug-ins",
        L"DSP_PLUGIN_MASK=0x0001",
        L"; block sizes of the DSP fitting",
        L"MIN_OF_COUNT=6",
        L"MAX_OUTPUT_FCT_BLOCKSIZE=60",
        L"SOF_INPUTS_DIVIDER=2",
        L"MIN_SOF_COUNT=4",
        L"SUM_INPUTS_DIVIDER=1",
        L"; bus widths: 1 mono, 2 stereo, 4 5.1; bus signal types",
        L"ALLOW_BUS_FORMATS=7",
        L"ALLOW_BUS_TYPES=0xFF",
        L"MAX_TFTGROUPS=16",
        L"MAX_POTCONTROLS=20",
        L"AUTOMATION_GLOBALLOGIC_RANGE=20",
        L"",
        L"[185]",
        L"",
        L"; a smaller controller",
        L"[186]",
        L"MAX_VIRTUAL_KEYS=0",
        L"MAX_FADER_CHS=50",
        L"MAX_OUTPUT_FCTS=40",
        L"MAX_SUPER_OUTPUT_FCTS=5",
        L"MAX_LOGIC_FUNCTIONS=40",
        L"MAX_LEVEL_DETECTS=5",
        L"MAX_LOGIC_DELAYS=5",
        L"MAX_SCRIPTS=0",
        L"MAX_MIXERS=1",
        L"MAX_FADERS=24",
        L"MAX_CLEANFEEDS=5",
        L"MAX_BUSES=15",
        L"MAX_PFL_BUSES=1",
        L"MAX_DEVICE_FADER_LAYERS=1",
        L"MAX_DEVICE_GLOBAL_RESOURCES=0",
        L"MAX_DEVICE_GLOBAL_RESOURCES_CNW=0",
        L"MAX_DEVICE_GLOBAL_LOGICS=20",
        L"MAX_DEVICE_GLOBAL_LOGICS_CNW=20",
        L"MAX_DEVICE_SEND_GLOBAL_LOGICS=20",
        L"MAX_DEVICE_SEND_GLOBAL_LOGICS_CNW=20",
        L"ALLOW_TALKBACK_MATRIX=0",
        L"ALLOW_TALKBACK_MATRIX_CNW=0",
        L"ALLOW_TALKBACK=0",
        L"ALLOW_TALKBACK_CNW=0",
        L"ALLOW_LOGIC_EXCHANGE=0",
        L"ALLOW_LOGIC_EXCHANGE_CNW=0",
        L"ALLOW_RESOURCE=0",
        L"ALLOW_RESOURCE_CNW=0",
        L"MAX_CLOCK_LOGICS=0",
        L"MAX_SELECTOR_LOGICS=0",
        L"MAX_TFT_VIEWS=10",
        L"; standard and off-air",
        L"ALLOW_BUS_TYPES=9",
        L"; mono and stereo",
        L"ALLOW_BUS_FORMATS=3",
        L"",
        L"; controllers with their own DSP process types",
    };
    // The two controllers differ only in core redundancy.
    const wchar_t* const ownProcessTypes[] = {
        L"DSP_PLUGIN_MASK=0x0002",
        L"FIT_MACRO_PROC_LEVELDETECT=0x1102",
        L"FIT_MACRO_PROC_FIXED_PROC=0x1100",
        L"FIT_MACRO_PROC_FADER_PROC=0x1101",
        L"FIT_MACRO_PROC_OFBLOCK=0x1105",
        L"FIT_MACRO_PROC_OFLINE=0x1106",
        L"FIT_MACRO_PROC_SOFBLOCK=0x1107",
        L"FIT_MACRO_PROC_SOFLINE=0x1108",
        L"FIT_MACRO_PROC_SUMBLOCK=0x1114",
        L"FIT_MACRO_PROC_SUMLINE=0x1115",
        L"FIT_MACRO_PROC_CFLINE=0x1110",
        L"FIT_MACRO_PROC_TALKBACKBLOCK=0x1116",
        L"FIT_MACRO_PROC_TALKBACKLINE=0x1117",
        L"FIT_MACRO_PROC_RESERVEDCH=0x2003",
        L"FIT_MACRO_PROC_STAGEBOXCTRL=0x1109",
        L"MIN_OF_COUNT=4",
        L"MIN_SOF_COUNT=2",
        L"SOF_INPUTS_DIVIDER=4",
        L"SUM_INPUTS_DIVIDER=4",
    };
    for (const auto& [section, redundancy] : {std::pair{L"[9183]", L"SUPPORTCOREREDUNDANCY=1"},
                                              std::pair{L"[9184]", L"SUPPORTCOREREDUNDANCY=0"}}) {
      text.emplace_back(section);
      text.emplace_back(redundancy);
      text.insert(text.end(), std::begin(ownProcessTypes), std::end(ownProcessTypes));
      text.emplace_back();
    }
    return text;
  }();
  return lines;
}

}  // namespace Mpd_ns
