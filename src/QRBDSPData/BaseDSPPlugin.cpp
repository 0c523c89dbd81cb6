/*
 * Keeps a DSP plug-in's parameters as packed 32-bit words and converts single parameters to and
 * from their bit fields. The object ID selects the description, which gives the word, shift, width
 * and range of each parameter, so InitPlugin sets the ID first, then the number of words, then the
 * defaults. SetParm and GetParm are the two directions of the packing, and GetParamsText reads
 * through GetParm. Access to the words goes through the lock on words_.
 */
#include "QRBDSPData/BaseDSPPlugin.h"

#include <algorithm>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBUtil/SyncObject.h"

namespace Qrbdspinfo_ns {

namespace {

constexpr std::uint32_t kWordsID = 2;
// The plug-in whose parameters GetParamsText shows as rows of bus bits instead of values.
constexpr std::int32_t kProgramBusID = 0x03;

// The field mask of a width, in 64 bits so that a width of 32 gives all bits.
std::uint32_t FieldMask(std::int32_t width) {
  return static_cast<std::uint32_t>((std::uint64_t{1} << width) - 1);
}

// The bus groups of a program bus: eight buses a group, four groups an instance, 48 buses.
std::wstring ProgramBusText(std::uint32_t instance, std::int32_t value) {
  std::wstring text;
  const std::int64_t n = std::int64_t{instance} - 1;
  for (std::int64_t group = 0; group < 4; ++group) {
    const std::int64_t first = n * 32 + group * 8 + 1;
    if (first > 48) break;
    text += Platform::FormatW(L"Bus %lld - %lld: ", static_cast<long long>(first),
                              static_cast<long long>(first + 7));
    for (std::int64_t bit = 0; bit < 8; ++bit)
      text += ((static_cast<std::uint32_t>(value) >> (group * 8 + bit)) & 1u) ? L'1' : L'0';
    text += L' ';
  }
  return text;
}

}  // namespace

TBaseDSPPlugin::TBaseDSPPlugin(Bo_ns::IBlockObject* owner)
    : TBlockObject(owner, 0, false, Bo_ns::BO_OPT_UNIQUE_NAMING),
      words_(this, kWordsID, L"PARAMETERWORD", 0) {
  // The ID needs 16 bits: a copy or comparison through the 8-bit binary form would keep only
  // the instance number.
  if (GetBinaryFormat() == 0) SetBinaryFormat(1);
}

// The "Values" group is opened and closed with nothing in it; all the data is in the words, stored
// under the same ID that the constructor gave them.
void TBaseDSPPlugin::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  EndIO(values);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* words = &words_;
  filter->DoIONamedBO(L"&Parameters", &words, kWordsID);
}

std::wstring TBaseDSPPlugin::GetPluginName() {
  const TDSPPluginInfo* info = GetPluginInfo();
  if (!info) return L"(Unknown)";
  return Platform::FormatW(L"%s %d", info->Name, static_cast<int>(GetInstance()));
}

unsigned TBaseDSPPlugin::GetPluginID() { return GetID() >> 8; }

// Object ID 0x0302 is plug-in 3, instance 2: GetPluginID shifts the 2 out and this mask clears the
// 3.
std::uint32_t TBaseDSPPlugin::GetInstance() { return GetID() & ~0xFF00u; }

const TDSPPluginInfo* TBaseDSPPlugin::GetPluginInfo() {
  // Found again from the ID at each use (a constant-time look-up), so that an ID that a read or
  // a second set-up changed never keeps the description of the plug-in it was before.
  const unsigned id = GetPluginID();
  // Plug-in 0x100 gives the object ID 0x10000 plus the instance, which shifts back to 0x100 and
  // has no description.
  return id > 0xFFu ? nullptr : FindDSPParamInfo(static_cast<std::int32_t>(id));
}

// On false, info keeps its old content.
bool TBaseDSPPlugin::GetParamInfo(std::int32_t index, TDSPParamInfo& info) {
  const TDSPPluginInfo* plugin = GetPluginInfo();
  if (!plugin || index < 0 || index >= plugin->ParamCount) return false;
  info = plugin->Params[index];
  return true;
}

// An unknown plug-in still takes the ID, but its words stay as they are.
bool TBaseDSPPlugin::InitPlugin(std::uint16_t pluginID, std::uint8_t instance) {
  bool changed = SetID(std::uint32_t{pluginID} * 256u + instance, 1);
  const TDSPPluginInfo* plugin = GetPluginInfo();
  if (!plugin) return changed;
  const auto count = static_cast<std::uint32_t>(plugin->WordCount);
  {
    Qrbutil_ns::TBAutoLock lock(&words_, true, QRB_LOCK_SITE("TBaseDSPPlugin::InitPlugin"));
    if (words_.Size() != count) {
      changed = true;
      const std::uint32_t zero = 0;
      // Added words start at 0, so bits that no parameter covers are defined; the defaults are
      // packed over them below.
      words_.Resize(count, &zero);
    }
  }
  for (std::int32_t i = 0; i < plugin->ParamCount; ++i)
    changed |= SetParm(i, plugin->Params[i].Default, false);
  return changed;
}

// Returns a reference, so an index past the end needs a static word to refer to. Like the pointer
// from GetParamWord, the reference outlasts the lock and must not be kept across a resize.
const unsigned int& TBaseDSPPlugin::GetParamLong(std::uint32_t index) {
  static const unsigned int kNoWord = 0;
  Qrbutil_ns::TBAutoLock lock(&words_, false, QRB_LOCK_SITE("TBaseDSPPlugin::GetParamLong"));
  if (index >= words_.Size()) return kNoWord;
  return words_[index];
}

unsigned int* TBaseDSPPlugin::GetParamWord(std::uint32_t index) {
  Qrbutil_ns::TBAutoLock lock(&words_, false, QRB_LOCK_SITE("TBaseDSPPlugin::GetParamWord"));
  return index < words_.Size() ? &words_[index] : nullptr;
}

bool TBaseDSPPlugin::SetParamLong(std::uint32_t index, std::uint32_t value) {
  Qrbutil_ns::TBAutoLock lock(&words_, true, QRB_LOCK_SITE("TBaseDSPPlugin::SetParamLong"));
  if (index >= words_.Size() || words_[index] == value) return false;
  words_[index] = value;
  return true;
}

// For a parameter with a value table the argument is an index into the table, and the value found
// there is stored; GetParm answers that stored value, not the index.
bool TBaseDSPPlugin::SetParm(std::int32_t index, std::int32_t value, bool allWords) {
  TDSPParamInfo param;
  if (!GetParamInfo(index, param)) return false;
  const std::uint32_t mask = FieldMask(param.Width) << param.Shift;
  std::int32_t v = value;
  if (param.Kind != DSP_PARAM_BITMASK) {
    // A list has no step at max: its indexes end at max - 1.
    const std::int32_t high =
        (param.Values || param.Texts) ? std::max(param.Min, param.Max - 1) : param.Max;
    // The lower bound is held at or below high, because std::clamp is undefined when its bounds
    // cross.
    v = std::clamp(v, std::min(param.Min, high), high);
  }
  if (param.Values) v = param.Values[std::clamp(v, 0, param.ValueCount - 1)];
  auto field = static_cast<std::uint32_t>(v);
  if (param.Min < 0) {
    const std::uint32_t signBit = 1u << (param.Width - 1);
    // Moves the sign from bit 31 to the top bit of the field. With width 8, -3 is 0xFFFFFFFD and
    // leaves 0xFD in the field; GetParm finds bit 7 set and fills the upper bits again.
    field = (field & ~signBit) | ((field >> 31) << (param.Width - 1));
  }
  field <<= param.Shift;

  // Held over the whole read, change and write so that no other thread alters the word in between.
  // GetParamLong and SetParamLong lock again inside it, so the lock has to allow nesting.
  Qrbutil_ns::TBAutoLock lock(&words_, true, QRB_LOCK_SITE("TBaseDSPPlugin::SetParm"));
  std::uint32_t first = static_cast<std::uint32_t>(param.Word);
  std::uint32_t end = first + 1;
  if (allWords) {
    first = 0;
    // The description cannot be null here, since GetParamInfo has just succeeded with it.
    end = static_cast<std::uint32_t>(GetPluginInfo()->WordCount);
  }
  bool changed = false;
  for (std::uint32_t w = first; w < end; ++w) {
    const std::uint32_t word = GetParamLong(w);
    if ((field & mask) == (word & mask)) continue;
    // A word that the plug-in lacks (a short list from a file) takes nothing and changes nothing.
    changed |= SetParamLong(w, (word & ~mask) | (field & mask));
  }
  return changed;
}

// A word that is not there reads as 0, and so does its parameter.
std::int32_t TBaseDSPPlugin::GetParm(std::int32_t index) {
  TDSPParamInfo param;
  if (!GetParamInfo(index, param)) return 0;
  Qrbutil_ns::TBAutoLock lock(&words_, false, QRB_LOCK_SITE("TBaseDSPPlugin::GetParm"));
  const std::uint32_t width = FieldMask(param.Width);
  std::uint32_t field =
      (GetParamLong(static_cast<std::uint32_t>(param.Word)) >> param.Shift) & width;
  if (param.Min < 0 && (field >> (param.Width - 1)) & 1u) field |= ~width;
  return static_cast<std::int32_t>(field);
}

std::uint32_t TBaseDSPPlugin::GetWordCount() { return words_.Size(); }

std::wstring TBaseDSPPlugin::GetParamsText() {
  const TDSPPluginInfo* plugin = GetPluginInfo();
  if (!plugin) return std::wstring();
  const bool programBus = plugin->PluginID == kProgramBusID;
  std::wstring text;
  for (std::int32_t i = 0; i < plugin->ParamCount; ++i) {
    if (i > 0) text += L", ";
    const TDSPParamInfo& param = plugin->Params[i];
    const std::int32_t value = GetParm(i);
    // The instance number is needed because it decides which buses the bits stand for.
    if (programBus) text += ProgramBusText(GetInstance(), value);
    else if (param.Shown) text += FormatDSPParamValue(param, value, true, false);
    else text += std::to_wstring(value);
  }
  return text;
}

}  // namespace Qrbdspinfo_ns
