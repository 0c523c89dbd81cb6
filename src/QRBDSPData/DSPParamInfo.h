#pragma once
// The static table of the DSP plug-ins: one description per plug-in with its parameters, and
// for each parameter the bit field of the parameter word that holds it (a device format), its
// kind, range, default, display scaling, unit and the values or texts of its steps. Nothing in
// the table changes at run time.
#include <cstdint>
#include <string>

namespace Qrbdspinfo_ns {

// The kinds of a parameter.
constexpr std::int32_t DSP_PARAM_PLAIN = 0;
constexpr std::int32_t DSP_PARAM_NUMBER = 1;
constexpr std::int32_t DSP_PARAM_SWITCH = 2;
constexpr std::int32_t DSP_PARAM_CHOICE = 3;
constexpr std::int32_t DSP_PARAM_BITMASK = 4;

struct TDSPParamInfo {
  const wchar_t* Name = L"";
  // Null: none.
  const wchar_t* Unit = nullptr;
  // printf-style, one floating-point value and after it the unit; null: none.
  const wchar_t* Format = nullptr;
  std::int32_t Kind = DSP_PARAM_PLAIN;
  // When present the parameter is set by an index into the list and the word holds its value.
  const std::int32_t* Values = nullptr;
  // When present the parameter's text is the entry at (value + offset).
  const wchar_t* const* Texts = nullptr;
  std::int32_t Min = 0;
  // With a value or text list the number of steps (indexes min to max - 1); otherwise the
  // largest valid value (a bit mask's -1 stands for all 32 bits).
  std::int32_t Max = 0;
  std::int32_t Figure = 1;
  float Offset = 0;
  float Scale = 1;
  // An index for parameters with a value list.
  std::int32_t Default = 0;
  std::int32_t Word = 0;
  std::int32_t Shift = 0;
  std::int32_t Width = 1;
  // 0: a plug-in's parameter summary shows the plain decimal value.
  bool Shown = true;
  // The lengths of the lists, so that no index reads past them.
  std::int32_t ValueCount = 0;
  std::int32_t TextCount = 0;

  // Set-up of the table's rows: each adds one column to a row.
  constexpr TDSPParamInfo WithUnit(const wchar_t* unit) const {
    TDSPParamInfo p = *this;
    p.Unit = unit;
    return p;
  }
  constexpr TDSPParamInfo WithFormat(const wchar_t* format) const {
    TDSPParamInfo p = *this;
    p.Format = format;
    return p;
  }
  template <std::size_t N>
  constexpr TDSPParamInfo WithValues(const std::int32_t (&values)[N]) const {
    TDSPParamInfo p = *this;
    p.Values = values;
    p.ValueCount = static_cast<std::int32_t>(N);
    return p;
  }
  template <std::size_t N>
  constexpr TDSPParamInfo WithTexts(const wchar_t* const (&texts)[N]) const {
    TDSPParamInfo p = *this;
    p.Texts = texts;
    p.TextCount = static_cast<std::int32_t>(N);
    return p;
  }
  constexpr TDSPParamInfo NotShown() const {
    TDSPParamInfo p = *this;
    p.Shown = false;
    return p;
  }
  constexpr TDSPParamInfo WithFigure(std::int32_t figure) const {
    TDSPParamInfo p = *this;
    p.Figure = figure;
    return p;
  }
};

struct TDSPPluginInfo {
  const wchar_t* Name;
  // Equal to the plug-in ID but in "Delay" and "CF In" (0).
  std::int32_t SecondID;
  // The key of the table.
  std::int32_t PluginID;
  std::int32_t WordCount;
  const TDSPParamInfo* Params;
  std::int32_t ParamCount;
  const wchar_t* Extra;
  // The parameter that switches the plug-in on, or -1.
  std::int32_t EnableParam;
};

// The whole table, in its order (36 entries).
const TDSPPluginInfo* GetDSPPluginTable(std::int32_t& count);

// The first description with this plug-in ID, or null.
const TDSPPluginInfo* FindDSPParamInfo(std::int32_t pluginID);

// The step index of a stored value for a parameter with a value list (the nearest list value;
// none closer than 48000 gives 0), value / scale + offset for a choice without lists, else the
// value itself.
std::int32_t GetDSPParamIndex(const TDSPParamInfo& param, std::int32_t value);

// The display text of a value; with listValue a value-list parameter shows the list's value at
// index value, with withName the text is preceded by the parameter's name and ": ".
std::wstring FormatDSPParamValue(const TDSPParamInfo& param, std::int32_t value, bool withName,
                                 bool listValue);

}  // namespace Qrbdspinfo_ns
