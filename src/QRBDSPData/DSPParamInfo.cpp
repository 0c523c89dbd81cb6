/*
 * Holds the constant table of DSP plug-ins and turns stored parameter values into step positions
 * and display texts. The rows are built at compile time from the step lists, and a 256-entry index
 * made from them leads from a plug-in ID to its row. A caller looks up a plug-in, picks one of its
 * parameters and passes it with a value to the position or text function, which chooses its path
 * by the row's lists, kind, format and scale. Values arrive already taken out of their bit fields.
 * The data is constant, so no call depends on an earlier one.
 */
#include "QRBDSPData/DSPParamInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Platform/Format.h"

namespace Qrbdspinfo_ns {

namespace {

// Only SWITCH and CHOICE change how the functions below convert a value; the other three kinds are
// treated alike there.
constexpr std::int32_t PLAIN = DSP_PARAM_PLAIN;
constexpr std::int32_t NUMBER = DSP_PARAM_NUMBER;
constexpr std::int32_t SWITCH = DSP_PARAM_SWITCH;
constexpr std::int32_t CHOICE = DSP_PARAM_CHOICE;
constexpr std::int32_t BITMASK = DSP_PARAM_BITMASK;

// One row in the columns of the table: word, shift, width, kind, min, max, default, scale,
// offset; unit, format, lists and the shown flag are added to it.
constexpr TDSPParamInfo P(const wchar_t* name, std::int32_t word, std::int32_t shift,
                          std::int32_t width, std::int32_t kind, std::int32_t min, std::int32_t max,
                          std::int32_t def, float scale, float offset) {
  // Columns that are not arguments keep the defaults of TDSPParamInfo: no unit, format or lists,
  // Figure 1 and Shown true. The With... calls return changed copies, so their order in a row does
  // not matter.
  TDSPParamInfo p;
  p.Name = name;
  p.Word = word;
  p.Shift = shift;
  p.Width = width;
  p.Kind = kind;
  p.Min = min;
  p.Max = max;
  p.Default = def;
  p.Scale = scale;
  p.Offset = offset;
  return p;
}

// Ascending, in Hz. A parameter is set by position, but its word holds the frequency itself:
// position 33 is 1000, 46 is 4000. Inserting an entry moves the later positions, and with them the
// defaults and limits of the rows that use this list.
constexpr std::int32_t kFrequencies[] = {
    22,   25,   28,    32,    36,    40,    45,    50,    56,   63,   71,   80,   90,
    100,  112,  125,   140,   160,   180,   200,   224,   250,  280,  315,  355,  400,
    450,  500,  560,   630,   710,   800,   900,   1000,  1120, 1250, 1400, 1600, 1800,
    2000, 2240, 2350,  2500,  2800,  3150,  3550,  4000,  4500, 5000, 5600, 6300, 7100,
    8000, 9000, 10000, 11200, 12500, 14000, 16000, 18000, 20000};
static_assert(std::size(kFrequencies) == 61);

// The steps are uneven: tenths up to 1.0 at position 10, halves from there on. Here the stored
// value is the position, so 9 means "0.9".
constexpr const wchar_t* kQualities[] = {
    L"0",   L"0.1", L"0.2", L"0.3", L"0.4", L"0.5", L"0.6",  L"0.7",  L"0.8", L"0.9", L"1.0",
    L"1.5", L"2.0", L"2.5", L"3.0", L"3.5", L"4.0", L"4.5",  L"5.0",  L"5.5", L"6.0", L"6.5",
    L"7.0", L"7.5", L"8.0", L"8.5", L"9.0", L"9.5", L"10.0", L"10.5", L"11.0"};
static_assert(std::size(kQualities) == 31);

constexpr const wchar_t* kEQTypes[] = {L"Bell", L"Notch", L"Shelving High", L"Shelving Low"};
constexpr const wchar_t* kGateAttack[] = {L"1 ms",  L"2 ms",  L"5 ms",    L"10 ms",
                                          L"20 ms", L"50 ms", L"100  ms", L"200  ms"};
constexpr const wchar_t* kGateRelease[] = {L"0.01 s", L"0.02 s", L"0.05 s", L"0.1 s",
                                           L"0.2 s",  L"0.5 s",  L"1.0 s",  L"2.0 s"};
constexpr const wchar_t* kCompRelease[] = {L"0.05 s", L"0.1 s", L"0.2 s", L"0.5 s",
                                           L"1.0 s",  L"2.0 s", L"5.0 s", L"10 s"};
constexpr const wchar_t* kCompAttack[] = {L"0.2 ms", L"0.5 ms", L"1.0 ms", L"2.0 ms",
                                          L"5.0 ms", L"10  ms", L"20  ms", L"50  ms"};
// The Bandwidth row starts at 2, so positions 0 and 1 lie below its range and keep the texts of 2
// to 5 in place.
constexpr const wchar_t* kBandwidth[] = {L"wide [-------] narrow", L"wide [-------] narrow",
                                         L"wide [+------] narrow", L"wide [--+----] narrow",
                                         L"wide [----+--] narrow", L"wide [------+] narrow"};
constexpr const wchar_t* kFilterTypes[] = {L"Lowpass", L"Highpass"};
constexpr const wchar_t* kPanModes[] = {L"L>L R>R", L"L>R R>L",  L"L>L L>R", L"R>L R>R",
                                        L"Mono",    L"Mono-3dB", L"Mono-6dB"};
constexpr const wchar_t* kBalance[] = {L"L 10", L"L 9", L"L 8", L"L 7", L"L 6", L"L 5", L"L 4",
                                       L"L 3",  L"L 2", L"L 1", L"0",   L"1 R", L"2 R", L"3 R",
                                       L"4 R",  L"5 R", L"6 R", L"7 R", L"8 R", L"9 R", L"10 R"};
constexpr const wchar_t* kFrontRear[] = {L"F 10", L"F 9", L"F 8", L"F 7", L"F 6", L"F 5", L"F 4",
                                         L"F 3",  L"F 2", L"F 1", L"0",   L"1 R", L"2 R", L"3 R",
                                         L"4 R",  L"5 R", L"6 R", L"7 R", L"8 R", L"9 R", L"10 R"};
constexpr const wchar_t* kAuxTypes[] = {L"PreSwitch", L"PreFader", L"PostFader"};
constexpr const wchar_t* kDirections[] = {L"L 7", L"L 6", L"L 5", L"L 4", L"L 3",
                                          L"L 2", L"L 1", L"M",   L"1 R", L"2 R",
                                          L"3 R", L"4 R", L"5 R", L"6 R", L"7 R"};
constexpr const wchar_t* kPreEmphasis[] = {L"Off", L"50\u00B5s", L"75\u00B5s"};
constexpr const wchar_t* kSteelRelease[] = {L"fast3", L"fast2", L"fast1", L"fast",
                                            L"slow",  L"slow1", L"slow2", L"slow3"};
constexpr const wchar_t* kTimings[] = {L"50\u00B5s", L"75\u00B5s"};
constexpr const wchar_t* kDumpAmounts[] = {L"1 (full)", L"1/2 (half)", L"1/3 (third)"};
constexpr const wchar_t* kOffOn[] = {L"Off", L"On"};
constexpr const wchar_t* kModes[] = {L"N-1", L"N"};
// The order differs from kPanModes: "Mono-3dB" is 1 here but 5 there, so stored modes of the two
// cannot be exchanged.
constexpr const wchar_t* kGainModes[] = {L"Stereo", L"Mono-3dB", L"Mono-6dB", L"L>L L>R",
                                         L"R>L R>R"};
constexpr const wchar_t* kRatios[] = {L"1.0", L"1.25", L"1.5", L"1.75"};
constexpr const wchar_t* kGroups[] = {L"Group A", L"Group B", L"Group C"};

// From the top, Type has bits 29-30, State 28, Gain 20-27, Quality 15-19 and Frequency 0-14. With
// a list, Max is one past the last step, so Type runs from 0 to 3; without one, Max itself is
// valid. Gain counts quarters of a dB: -60 to 60 is -15.0 to 15.0 dB. Fifteen bits hold 20000, the
// highest frequency, because the field stores hertz and not the position.
constexpr TDSPParamInfo kEQ[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 1, 1, 0),
    P(L"Type", 0, 29, 2, CHOICE, 0, 4, 0, 1, 0).WithTexts(kEQTypes),
    P(L"Frequency", 0, 0, 15, NUMBER, 0, 61, 33, 1, 0).WithUnit(L"Hz").WithValues(kFrequencies),
    P(L"Quality", 0, 15, 5, NUMBER, 0, 31, 9, 1, 0).WithTexts(kQualities),
    P(L"Gain", 0, 20, 8, NUMBER, -60, 60, 0, 4, 0).WithUnit(L"dB"),
};

constexpr TDSPParamInfo kSubSonic[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Frequency", 0, 0, 16, NUMBER, 3, 20, 7, 1, 0).WithUnit(L"Hz").WithValues(kFrequencies),
};

constexpr TDSPParamInfo kLim[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Threshold", 0, 0, 8, NUMBER, -20, 20, 20, 1, 0).WithUnit(L"dB"),
    P(L"Release", 0, 8, 8, NUMBER, 3, 50, 20, 1, 0).WithUnit(L"dB/s"),
};

// Attack lies at bit 16 and Release at bit 19, the reverse of the compressor and expander. Three
// bits hold exactly the eight steps.
constexpr TDSPParamInfo kNoiseGate[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Attenuation", 0, 22, 5, NUMBER, 0, 30, 0, 1, 0).WithUnit(L"dB"),
    P(L"Threshold", 0, 0, 8, NUMBER, -50, -10, -10, 1, 0).WithUnit(L"dB"),
    P(L"Attack", 0, 16, 3, NUMBER, 0, 8, 0, 1, 0).WithTexts(kGateAttack),
    P(L"Release", 0, 19, 3, NUMBER, 0, 8, 0, 1, 0).WithTexts(kGateRelease),
};

// Ratio is stored in tenths: 10 to 50 shows "1.0:1" to "5.0:1". Its format has no place for the
// unit, which is still passed after the number and ignored.
constexpr TDSPParamInfo kCompressor[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Gain", 0, 22, 5, NUMBER, 0, 30, 0, 1, 0).WithUnit(L"dB"),
    P(L"Threshold", 0, 0, 8, NUMBER, -50, 10, 0, 1, 0).WithUnit(L"dB"),
    P(L"Ratio", 0, 8, 8, NUMBER, 10, 50, 10, 10, 0).WithFormat(L"%3.1f:1"),
    P(L"Release", 0, 16, 3, NUMBER, 0, 8, 0, 1, 0).WithTexts(kCompRelease),
    P(L"Attack", 0, 19, 3, NUMBER, 0, 8, 0, 1, 0).WithTexts(kCompAttack),
};

// Same bit layout as the compressor, but Ratio is negative and so is its scale: -50 / -10 shows
// "1:5.0", and the default -10 shows "1:1.0".
constexpr TDSPParamInfo kExpander[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Gain", 0, 22, 5, NUMBER, 0, 30, 0, 1, 0).WithUnit(L"dB"),
    P(L"Threshold", 0, 0, 8, NUMBER, -50, 10, 0, 1, 0).WithUnit(L"dB"),
    P(L"Ratio", 0, 8, 8, NUMBER, -50, -10, -10, -10, 0).WithFormat(L"1:%3.1f"),
    P(L"Release", 0, 16, 3, NUMBER, 0, 8, 0, 1, 0).WithTexts(kCompRelease),
    P(L"Attack", 0, 19, 3, NUMBER, 0, 8, 0, 1, 0).WithTexts(kCompAttack),
};

constexpr TDSPParamInfo kDeesser[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Ratio", 0, 0, 8, NUMBER, 10, 40, 10, 10, 0).WithFormat(L"%3.1f:1"),
    P(L"Sharpness Threshold", 0, 8, 8, NUMBER, 10, 18, 10, 10, 0).WithUnit(L"acum"),
    P(L"Bandwidth", 0, 16, 8, NUMBER, 2, 6, 2, 10, 0).WithTexts(kBandwidth),
};

constexpr TDSPParamInfo kDeesser2[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Frequency", 0, 0, 16, NUMBER, 33, 61, 46, 1, 0).WithUnit(L"Hz").WithValues(kFrequencies),
    P(L"Threshold", 0, 16, 8, NUMBER, -40, 10, 0, 1, 0).WithUnit(L"dB"),
};

constexpr TDSPParamInfo kAGC[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Threshold", 0, 0, 8, NUMBER, -60, 0, -20, 1, 0).WithUnit(L"dB"),
    P(L"Level", 0, 8, 8, NUMBER, -20, 20, 0, 1, 0).WithUnit(L"dB"),
    P(L"Gain", 0, 16, 6, NUMBER, 0, 30, 20, 1, 0).WithUnit(L"dB"),
    P(L"Velocity", 0, 22, 6, NUMBER, 1, 60, 15, 10, 0).WithUnit(L"dB/s"),
    P(L"Freeze", 0, 29, 1, SWITCH, 0, 1, 0, 1, 0),
};

constexpr TDSPParamInfo kVarFilter[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Filter Type", 0, 20, 1, CHOICE, 0, 2, 0, 1, 0).WithTexts(kFilterTypes),
    P(L"Frequency", 0, 0, 15, NUMBER, 0, 61, 46, 1, 0).WithUnit(L"Hz").WithValues(kFrequencies),
    P(L"Order", 0, 16, 4, NUMBER, 1, 10, 1, 1, 0),
};

// For Balance, Min and Max bound the stored value, not the text position: -10 to 10 plus the
// offset 10 gives positions 0 to 20, with "0" in the middle at 10.
constexpr TDSPParamInfo kPanBal[] = {
    P(L"LL/LR/RL/RR", 0, 0, 3, CHOICE, 0, 7, 0, 1, 0).WithTexts(kPanModes),
    P(L"Balance", 0, 3, 5, NUMBER, -10, 11, 0, 1, 10).WithTexts(kBalance),
    P(L"Divergency", 0, 8, 4, NUMBER, 0, 10, 0, 1, 0),
    P(L"LFE Only", 0, 12, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Front/Rear", 0, 13, 5, NUMBER, 0, 21, 0, 1, 0).WithTexts(kFrontRear),
    P(L"LFE Send", 0, 19, 8, NUMBER, 0, 76, 0, 1, -61).WithUnit(L"dB"),
};

constexpr TDSPParamInfo kGain[] = {
    P(L"Gain", 0, 0, 8, NUMBER, -20, 20, 0, 1, 0).WithUnit(L"dB"),
    P(L"Phase", 0, 8, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Mic. Avail.", 0, 9, 1, SWITCH, 0, 1, 0, 1, 0).NotShown(),
    P(L"48V Phantompower", 0, 10, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Analog Gain", 0, 12, 8, NUMBER, -30, 70, 0, 1, 0).WithUnit(L"dB"),
};

// One bit per bus fills the whole word, and the default -1 sets all 32 bits. ValueText has no rule
// for bit masks, so the text is a signed decimal number.
constexpr TDSPParamInfo kProgramBus[] = {
    P(L"Bus  1-32", 0, 0, 32, BITMASK, 0, -1, -1, 1, 0),
};

constexpr TDSPParamInfo kAuxControl[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 1, 1, 0),
    P(L"Gain", 0, 0, 8, NUMBER, -61, 15, 0, 1, 0).WithUnit(L"dB"),
    P(L"Type", 0, 8, 2, CHOICE, 0, 3, 2, 1, 0).WithTexts(kAuxTypes),
};

// Level is in tenths of a dB, from -80 to 15 dB. Its format drops both the decimal and the unit,
// so -200 shows "-20".
constexpr TDSPParamInfo kSine[] = {
    P(L"Frequency", 0, 0, 16, NUMBER, 0, 61, 33, 1, 0).WithUnit(L"Hz").WithValues(kFrequencies),
    P(L"Level", 0, 16, 13, NUMBER, -800, 150, 0, 10, 0)
        .WithUnit(L"dB")
        .WithFormat(L"%3.0f")
        .WithFigure(10),
};

constexpr TDSPParamInfo kStereoWidth[] = {
    P(L"Direction", 0, 0, 4, NUMBER, 0, 15, 0, 1, 7).WithTexts(kDirections),
    P(L"Width", 0, 8, 5, NUMBER, 0, 18, 0, 9, 0),
    P(L"Exchange", 0, 13, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"LR/MS", 0, 16, 1, NUMBER, 0, 1, 0, 1, 0),
};

constexpr TDSPParamInfo kTLimiter[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"PreEmph", 0, 16, 8, CHOICE, 0, 3, 0, 1, 0).WithTexts(kPreEmphasis),
    P(L"Threshold", 0, 0, 8, NUMBER, -20, 20, 20, 1, 0).WithUnit(L"dB"),
    P(L"Release", 0, 8, 8, NUMBER, 3, 50, 20, 1, 0).WithUnit(L"dB/s"),
};

// Release takes bits 24 to 30, so bit 28 is part of a number here and not a State bit as in many
// other rows.
constexpr TDSPParamInfo kStereoEnhancer[] = {
    P(L"Widening", 0, 0, 8, NUMBER, 0, 100, 0, 1, 0),
    P(L"3D Effect", 0, 8, 8, NUMBER, 0, 100, 0, 1, 0),
    P(L"3D Mix", 0, 16, 8, NUMBER, 0, 100, 0, 1, 0),
    P(L"Release", 0, 24, 7, NUMBER, 0, 100, 0, 1, 0),
};

// The six parameters of one channel of the steel units, in word w with the channel's default.
#define QRB_STEEL_CHANNEL(w)                                                   \
  P(L"State", w, 28, 1, SWITCH, 0, 1, 0, 1, 0),                                \
      P(L"Input Gain", w, 0, 8, NUMBER, 0, 100, 0, 5, 0).WithUnit(L"dB"),      \
      P(L"Output Gain", w, 8, 8, NUMBER, -100, 0, 0, 5, 0).WithUnit(L"dB"),    \
      P(L"Release", w, 16, 3, NUMBER, 0, 8, 0, 1, 0).WithTexts(kSteelRelease), \
      P(L"Comp", w, 20, 4, NUMBER, 0, 15, 0, 1, 0).WithUnit(L"dB"),            \
      P(L"Channel", w, 24, 4, NUMBER, 0, 3, w, 1, 0).NotShown()

// Word w carries channel w in one repeated layout, so parameter k of channel w is entry 6 * w + k:
// Release (3) of channel 2 is entry 15. Gains are in fifths of a dB, so an input gain of 100 shows
// "20.0 dB". The number of channels must match the word count given in kPlugins.
constexpr TDSPParamInfo kSteelUnit3[] = {QRB_STEEL_CHANNEL(0), QRB_STEEL_CHANNEL(1),
                                         QRB_STEEL_CHANNEL(2)};
constexpr TDSPParamInfo kSteelUnit4[] = {QRB_STEEL_CHANNEL(0), QRB_STEEL_CHANNEL(1),
                                         QRB_STEEL_CHANNEL(2), QRB_STEEL_CHANNEL(3)};
#undef QRB_STEEL_CHANNEL

constexpr TDSPParamInfo kSoftClipper[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Max. Output Level", 0, 0, 8, NUMBER, -20, 20, 0, 1, 0).WithUnit(L"dB"),
};

constexpr TDSPParamInfo kAdaptivePreemphasis[] = {
    P(L"Limiter", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Timing", 0, 0, 8, NUMBER, 0, 2, 0, 1, 0).WithUnit(L"dB").WithTexts(kTimings),
    P(L"Deemphasis", 0, 8, 8, SWITCH, 0, 1, 0, 1, 0),
};

// State has 1 as minimum, maximum and default, so off is not a valid value. Delay is in
// thousandths of a second: 5000 shows "5.0 s".
constexpr TDSPParamInfo kProfanityDelay[] = {
    P(L"State", 0, 28, 1, SWITCH, 1, 1, 1, 1, 0),
    P(L"Dump Amount", 0, 20, 2, CHOICE, 0, 3, 0, 1, 0).WithTexts(kDumpAmounts),
    P(L"Min. Pitch", 0, 16, 4, NUMBER, 0, 15, 0, 1, 0),
    P(L"Delay", 0, 0, 15, NUMBER, 1000, 30000, 5000, 1000, 0).WithUnit(L"s").WithFigure(1000),
};

// P1, D1 and D2 are fixed bits whose Min equals their Max: bit 29 is 1, bits 11 and 23 are 0. With
// them, bits 0 to 29 are described without a gap.
constexpr TDSPParamInfo kProfanityDelay2[] = {
    P(L"P1", 0, 29, 1, PLAIN, 1, 1, 1, 1, 0),
    P(L"State", 0, 28, 1, SWITCH, 1, 1, 1, 1, 0),
    P(L"Min. Pitch", 0, 24, 4, NUMBER, 0, 15, 0, 1, 0),
    P(L"D2", 0, 23, 1, PLAIN, 0, 0, 0, 1, 0),
    P(L"Dump Amount", 0, 12, 11, NUMBER, 0, 1000, 50, 1, 0).WithUnit(L"s"),
    P(L"D1", 0, 11, 1, PLAIN, 0, 0, 0, 1, 0),
    P(L"Delay", 0, 0, 11, NUMBER, 0, 1000, 50, 1, 0).WithUnit(L"s"),
};

constexpr TDSPParamInfo kDelay1s[] = {
    P(L"Enabled", 0, 28, 1, SWITCH, 0, 1, 1, 1, 0),
    P(L"Delay", 0, 0, 28, NUMBER, 0, 1000, 0, 1, 0).WithUnit(L"ms"),
};

constexpr TDSPParamInfo kDelay10s[] = {
    P(L"Enabled", 0, 28, 1, SWITCH, 0, 1, 1, 1, 0),
    P(L"Delay", 0, 0, 28, NUMBER, 0, 10000, 0, 1, 0).WithUnit(L"ms"),
};

constexpr TDSPParamInfo kCFOut[] = {
    P(L"Gain", 0, 0, 8, NUMBER, -30, 10, 0, 1, 0).WithUnit(L"dB"),
    P(L"Src", 0, 8, 8, PLAIN, 0, 0, 0, 1, 0),
    P(L"Cut", 0, 16, 1, CHOICE, 0, 2, 0, 1, 0).WithTexts(kOffOn),
    P(L"OutSel", 0, 17, 1, CHOICE, 0, 2, 0, 1, 0).WithUnit(L"ms").WithTexts(kOffOn),
    P(L"Mod", 0, 18, 1, CHOICE, 0, 2, 0, 1, 0).WithTexts(kModes),
};

// Bit layout as in kAGC. Threshold and Level carry an offset of -23 that is subtracted for
// display: the default Threshold -60 shows "-37 LU", the default Level -23 shows "0 LU".
constexpr TDSPParamInfo kLoudnessAGC[] = {
    P(L"State", 0, 28, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Threshold", 0, 0, 8, NUMBER, -83, -23, -60, 1, -23).WithUnit(L"LU"),
    P(L"Level", 0, 8, 8, NUMBER, -43, -3, -23, 1, -23).WithUnit(L"LU"),
    P(L"Gain", 0, 16, 6, NUMBER, 0, 30, 20, 1, 0).WithUnit(L"dB"),
    P(L"Velocity", 0, 22, 6, NUMBER, 1, 60, 3, 10, 0).WithUnit(L"LU/s"),
    P(L"Freeze", 0, 29, 1, SWITCH, 0, 1, 0, 1, 0),
};

// The scale of -10 turns a positive count into an attenuation: 30 shows "-3.0 dB". The fields are
// just wide enough for their maxima, such as 61 in six bits and 501 in nine, so a larger Max needs
// a new layout.
constexpr TDSPParamInfo kDownmix[] = {
    P(L"TotalMix", 0, 30, 1, NUMBER, 0, 1, 0, 1, 0),
    P(L"Surround", 0, 22, 8, NUMBER, 0, 251, 30, -10, 0).WithUnit(L"dB"),
    P(L"LFE", 0, 13, 9, NUMBER, 0, 501, 501, -10, 0).WithUnit(L"dB"),
    P(L"Center", 0, 6, 7, NUMBER, 0, 121, 30, -10, 0).WithUnit(L"dB"),
    P(L"LR", 0, 0, 6, NUMBER, 0, 61, 0, -10, 0).WithUnit(L"dB"),
};

constexpr TDSPParamInfo kDGain[] = {
    P(L"Phase", 0, 13, 1, SWITCH, 0, 1, 0, 1, 0),
    P(L"Mode", 0, 10, 3, CHOICE, 0, 5, 0, 1, 0).WithTexts(kGainModes),
    P(L"Gain", 0, 0, 10, NUMBER, -500, 500, 0, 10, 0).WithUnit(L"dB"),
};

// Release and Hold scale differently: Release 16 gives 16 / 2 + 0.5 and shows "8.5 dB/s"; Hold 13
// gives 13 / 0.05, which is 260 ms, so one Hold step is 20 ms.
constexpr TDSPParamInfo kAutomixSum[] = {
    P(L"Release", 0, 0, 8, NUMBER, 0, 120, 16, 2, -0.5f).WithUnit(L"dB/s"),
    P(L"Hold", 0, 8, 7, NUMBER, 0, 127, 13, 0.05f, 0).WithFormat(L"%4.0f ms"),
    P(L"Ratio", 0, 15, 2, NUMBER, 0, 4, 2, 1, 0).WithTexts(kRatios),
    P(L"Max. Attenuation", 0, 17, 6, NUMBER, 0, 63, 12, 1, 0).WithUnit(L"dB"),
    P(L"Att. (Passive)", 0, 23, 5, NUMBER, 0, 31, 15, 1, 0).WithUnit(L"dB"),
    P(L"Group", 0, 29, 2, PLAIN, 0, 3, 0, 1, 0).WithTexts(kGroups).NotShown(),
};

// N is deduced from the array, so ParamCount follows the rows by itself. The word count and the
// position of the enabling parameter do not, and have to be kept in step by hand.
template <std::size_t N>
constexpr TDSPPluginInfo Plugin(const wchar_t* name, std::int32_t id, std::int32_t words,
                                const TDSPParamInfo (&params)[N], std::int32_t enable) {
  return TDSPPluginInfo{name, id, id, words, params, static_cast<std::int32_t>(N), L"", enable};
}
constexpr TDSPPluginInfo Bare(const wchar_t* name, std::int32_t secondID, std::int32_t id) {
  return TDSPPluginInfo{name, secondID, id, 0, nullptr, 0, L"", -1};
}

// In this order: the first entry of an ID is the one found ("Delay 1s" before "Delay").
constexpr TDSPPluginInfo kPlugins[] = {
    Plugin(L"EQ", 0x0a, 1, kEQ, 0),
    Plugin(L"SubSonic", 0x0b, 1, kSubSonic, 0),
    Plugin(L"Lim", 0x0c, 1, kLim, 0),
    Plugin(L"NoiseGate", 0x0d, 1, kNoiseGate, 0),
    Plugin(L"Compressor", 0x0e, 1, kCompressor, 0),
    Plugin(L"Expander", 0x10, 1, kExpander, 0),
    Plugin(L"Deesser", 0x11, 1, kDeesser, 0),
    Plugin(L"Deesser2", 0x12, 1, kDeesser2, 0),
    Plugin(L"AGC", 0x13, 1, kAGC, 0),
    Plugin(L"VarFilter", 0x15, 1, kVarFilter, 0),
    Plugin(L"Pan/Bal", 0x20, 1, kPanBal, -1),
    Plugin(L"Gain", 0x1e, 1, kGain, -1),
    Plugin(L"Program Bus", 0x03, 1, kProgramBus, -1),
    Plugin(L"Aux Control", 0x04, 1, kAuxControl, 0),
    Plugin(L"Sine", 0x1f, 1, kSine, -1),
    Plugin(L"Stereo Width Control", 0x09, 1, kStereoWidth, -1),
    Plugin(L"T-Limiter", 0x14, 1, kTLimiter, 0),
    Bare(L"Dudo", 0x27, 0x27),
    Plugin(L"Stereo Enhancer", 0x21, 1, kStereoEnhancer, -1),
    Plugin(L"Steel Unit 3", 0x22, 3, kSteelUnit3, 0),
    Plugin(L"Steel Unit 4", 0x23, 4, kSteelUnit4, 0),
    Bare(L"90\u00B0 Filter", 0x28, 0x28),
    Plugin(L"Soft Clipper", 0x2a, 1, kSoftClipper, 0),
    Plugin(L"Adaptive Preemphasis", 0x2b, 1, kAdaptivePreemphasis, -1),
    Plugin(L"Profanity Delay", 0x2c, 1, kProfanityDelay, -1),
    Plugin(L"Profanity Delay 2", 0x42, 1, kProfanityDelay2, -1),
    Plugin(L"Delay 1s", 0x16, 1, kDelay1s, -1),
    Plugin(L"Delay 10s", 0x17, 1, kDelay10s, -1),
    Bare(L"PinkNoise", 0x33, 0x33),
    Bare(L"Delay", 0x00, 0x16),
    Bare(L"CF In", 0x00, 0x24),
    Plugin(L"CF Out", 0x25, 1, kCFOut, -1),
    Plugin(L"Loudness AGC", 0x2f, 1, kLoudnessAGC, 0),
    Plugin(L"Downmix", 0x3a, 1, kDownmix, -1),
    Plugin(L"DGain", 0x3c, 1, kDGain, -1),
    Plugin(L"Automix Sum", 0x3d, 1, kAutomixSum, -1),
};
// Positions are stored as std::int8_t below, so the table can grow to 128 entries before the index
// needs a wider type.
static_assert(std::size(kPlugins) == 36);

// The position of the first entry of each plug-in ID (all IDs are below 256), -1 for none: a
// look-up costs the same for every plug-in.
constexpr std::array<std::int8_t, 256> MakeIndex() {
  std::array<std::int8_t, 256> index{};
  // The zeros from {} would point each unused ID at the first entry, EQ.
  for (auto& entry : index) entry = -1;
  // Runs backwards so that the earliest entry is written last and stays: for ID 0x16, position 29
  // ("Delay") is replaced by 26 ("Delay 1s").
  for (std::size_t i = std::size(kPlugins); i-- > 0;)
    index[static_cast<std::size_t>(kPlugins[i].PluginID)] = static_cast<std::int8_t>(i);
  return index;
}
// Evaluated at compile time, so a plug-in ID outside 0 to 255 stops the build instead of writing
// past the array.
constexpr std::array<std::int8_t, 256> kIndex = MakeIndex();

// The unit is passed to a %s, which must not get a null pointer.
const wchar_t* UnitOf(const TDSPParamInfo& param) { return param.Unit ? param.Unit : L""; }

// "%d %s" of a value and the unit: an empty unit leaves the trailing blank.
std::wstring DecimalText(std::int64_t value, const TDSPParamInfo& param) {
  return Platform::FormatW(L"%lld %s", static_cast<long long>(value), UnitOf(param));
}

// Truncated toward zero, within the 64-bit range (a float offset is small, the value 32-bit).
std::int64_t Truncated(double value) { return static_cast<std::int64_t>(std::trunc(value)); }

// The first rule that fits decides: value list, texts, switch, own format, whole number, one
// decimal. Min is not looked at, and a step outside its list falls back to a number.
std::wstring ValueText(const TDSPParamInfo& param, std::int32_t value, bool listValue) {
  if (param.Values) {
    // Max and ValueCount both bound the position, as a row may use just the front of the list.
    // Position 33 gives "1000 Hz"; without listValue the value is the frequency itself, and 1000
    // gives the same text.
    if (listValue && value >= 0 && value < param.Max && value < param.ValueCount)
      return DecimalText(param.Values[value], param);
    return DecimalText(value, param);
  }
  if (param.Texts) {
    // Added in 64 bits, so a large value cannot overflow. Balance 3 with offset 10 gives position
    // 13, "3 R".
    const std::int64_t at = std::int64_t{value} + Truncated(param.Offset);
    // Max is compared with the stored value, the list bounds with the shifted one. A Quality of
    // 31, which its five bits can hold, fails both tests and shows as the number 31.
    if (value < param.Max && at >= 0 && at < param.TextCount) return param.Texts[at];
    // Words come from files: a step without a text shows as its number.
    return DecimalText(Truncated(double(value) - double(param.Offset)), param);
  }
  if (param.Kind == DSP_PARAM_SWITCH) return value != 0 ? L"ON" : L"OFF";
  // The offset is subtracted here but added for a text position above, so the sign needed in the
  // Offset column depends on which path the row takes.
  const double scaled = double(value) / double(param.Scale) - double(param.Offset);
  if (param.Format) return Platform::FormatW(param.Format, scaled, UnitOf(param));
  // Unscaled values show no decimal: 20 gives "20 dB", while an EQ Gain of 6 goes on to the last
  // line and gives "1.5 dB".
  if (param.Scale == 1.0f)
    return DecimalText(Truncated(double(value) - double(param.Offset)), param);
  return Platform::FormatW(L"%3.1f %s", scaled, UnitOf(param));
}

}  // namespace

// The rows include "Delay", which FindDSPParamInfo cannot return because "Delay 1s" has the same
// ID. They are static, so the caller must not free them.
const TDSPPluginInfo* GetDSPPluginTable(std::int32_t& count) {
  count = static_cast<std::int32_t>(std::size(kPlugins));
  return kPlugins;
}

const TDSPPluginInfo* FindDSPParamInfo(std::int32_t pluginID) {
  if (pluginID < 0 || pluginID >= static_cast<std::int32_t>(kIndex.size())) return nullptr;
  const std::int8_t at = kIndex[static_cast<std::size_t>(pluginID)];
  return at < 0 ? nullptr : &kPlugins[at];
}

// The search for a value list starts at position 0 and not at Min, so the result can lie below the
// row's range: 22 Hz in the SubSonic row gives 0, although Min is 3.
std::int32_t GetDSPParamIndex(const TDSPParamInfo& param, std::int32_t value) {
  if (param.Values) {
    std::int32_t best = 0;
    // The limit is exclusive: with the full frequency list 67999 gives position 60, but 68000 is
    // 48000 away from the last entry and leaves 0.
    std::int64_t bestDifference = 48000;
    // Only the row's own steps are searched: SubSonic stops after 20, so 1000 Hz gives position
    // 19, which is 200 Hz.
    const std::int32_t steps = std::min(param.Max, param.ValueCount);
    for (std::int32_t i = 0; i < steps; ++i) {
      // A 32-bit difference could overflow for values near the negative end of the range.
      const std::int64_t difference = std::llabs(std::int64_t{param.Values[i]} - value);
      if (difference == 0) return i;
      // Strictly smaller, so the lower position wins a tie: 106 is 6 away from both 100 and 112
      // and gives 13, the position of 100.
      if (difference < bestDifference) {
        bestDifference = difference;
        best = i;
      }
    }
    return best;
  }
  // Stands before the rule for choices, so a choice with texts returns its value unchanged. The
  // offset is not added either: Balance -10 stays -10.
  if (param.Texts) return value;
  if (param.Kind == DSP_PARAM_CHOICE) {
    // The tests below are negated so that NaN, which fails any comparison, is caught by the first
    // one and does not reach the cast, where it would be undefined behaviour.
    const double index = double(value) / double(param.Scale) + double(param.Offset);
    // Outside the 32-bit range (no such parameter in the table) the index saturates.
    if (!(index > -2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    if (!(index < 2147483648.0)) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(index);
  }
  return value;
}

// EQ Gain 6 with its name gives "Gain: 1.5 dB". listValue has an effect only on parameters with a
// value list.
std::wstring FormatDSPParamValue(const TDSPParamInfo& param, std::int32_t value, bool withName,
                                 bool listValue) {
  std::wstring text = ValueText(param, value, listValue);
  if (withName) return std::wstring(param.Name) + L": " + text;
  return text;
}

}  // namespace Qrbdspinfo_ns
