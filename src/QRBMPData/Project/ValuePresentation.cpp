/*
 * Turns the stored numbers of model properties into display text, and version text back into a
 * number. Each callback presentation carries a function in parameter 0 and that function's own
 * arguments from parameter 1 on, and the Show functions read them by those positions. The small
 * builders near the end assemble these lists for the shared constants, so the order of arguments
 * in a builder and in its Show function must change together. The functions keep no state of their
 * own; names and translations are fetched from the model's hardware database on every call.
 */
#include "QRBMPData/Project/ValuePresentation.h"

#include <cstdio>
#include <ctime>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockValue.h"
#include "QRBData/ObjectsList.h"
#include "QRBDSPData/DSPFunctionsInfoIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/DSP/DSPFrame.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mpd_ns {

using Bo_ns::IQRBPropertyManager;
using Bo_ns::TQRBPropertyData;
using Bo_ns::TQRBVarParam;

namespace {

// The function travels as an untyped pointer, so whoever calls it must cast it back to exactly
// TQRBFormatFunction.
TQRBPropertyData Fn(Bo_ns::TQRBFormatFunction function) {
  return TQRBPropertyData(reinterpret_cast<void*>(function));
}
TQRBPropertyData Text(const wchar_t* text) { return TQRBPropertyData(text); }
TQRBPropertyData Real(float value) { return TQRBPropertyData(value); }

// A missing parameter and a null text both give an empty string, which lets ShowValueName put its
// default list in place.
std::wstring ParamText(const TQRBVarParam& params, std::uint32_t index) {
  const wchar_t* text = params.GetCount() > index ? params.GetParam(index).GetTextChars() : nullptr;
  return text ? text : L"";
}

std::wstring Translate(const std::wstring& text) {
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  return database ? database->GetText(text) : text;
}

// The text of an object value (IDs and strings) as it shows itself.
std::wstring ObjectText(std::intptr_t number) {
  // For object values the number is the address of an IQRBClass. It must have been stored from
  // that very base type, as this cast adjusts nothing; 0 ends as empty text through the
  // dynamic_cast.
  auto* object = reinterpret_cast<Bo_ns::IQRBClass*>(number);
  auto* value = dynamic_cast<Bo_ns::IBlockValue*>(object);
  return value ? value->GetAsText(false) : std::wstring();
}

void ShowTimestamp(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                   const TQRBVarParam&) {
  // Going through 32 unsigned bits keeps large timestamps positive: a number of -1 becomes
  // 4294967295 rather than a time before 1970.
  const std::time_t time = static_cast<std::time_t>(static_cast<std::uint32_t>(number));
  if (time == 0) {
    text = L"(no timestamp)";
    return;
  }
  std::tm local{};
  // asctime_r needs room for at least 26 characters. If either conversion fails, the plain number
  // is shown instead.
  char buffer[32] = {};
  if (!localtime_r(&time, &local) || !asctime_r(&local, buffer)) {
    text = std::to_wstring(static_cast<std::uint32_t>(number));
    return;
  }
  text.assign(buffer, buffer + std::char_traits<char>::length(buffer));
}

void ShowID(std::wstring& text, IQRBPropertyManager*, std::intptr_t number, const TQRBVarParam&) {
  text = ObjectText(number);
}

void ShowIDDefault(std::wstring& text, IQRBPropertyManager* owner, std::intptr_t number,
                   const TQRBVarParam&) {
  // An owner whose own ID is 0 shows the translated word in place of its value; an owner that is
  // not a model object shows the value.
  auto* model = dynamic_cast<IMPObject*>(owner);
  if (model && model->AsBO() && model->AsBO()->GetID() == 0) text = Translate(L"Default");
  else text = ObjectText(number);
}

void ShowValueName(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                   const TQRBVarParam& params) {
  std::wstring list = ParamText(params, 1);
  if (list.empty()) list = L"RESOURCE";
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  // The database first maps the number to a name within the list, then translates that name.
  text = database
             ? database->GetText(database->GetDefineName(list, static_cast<std::uint32_t>(number)))
             : std::to_wstring(number);
}

void ShowKeyTerm(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                 const TQRBVarParam& params) {
  // The number is set first, so it remains when there is no database or no term has this value.
  text = std::to_wstring(number);
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  if (!database) return;
  Bo_ns::TObjectsList terms;
  database->ListKeyTerms(ParamText(params, 1), terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    if (terms.GetItem(i).GetValue() == number) {
      text = database->GetText(terms.GetItem(i).GetCaption());
      return;
    }
  }
}

// The text of the frame's sync-source choice with that value; else the value as a number.
void ShowPartOption(std::wstring& text, IQRBPropertyManager* owner, std::intptr_t number,
                    const TQRBVarParam& params) {
  text = std::to_wstring(number);
  auto* frame = dynamic_cast<IDSPFrame*>(owner);
  Bo_ns::TObjectsList choices;
  // The dynamic_cast also yields null for a null owner, so such a call ends here with the number.
  // Unlike key terms, the captions found below are shown untranslated.
  if (!frame || !frame->GetSyncSourceList(ParamText(params, 1), &choices)) return;
  for (std::uint32_t i = 0; i < choices.Count(); ++i)
    if (choices.GetItem(i).GetValue() == number) {
      text = choices.GetItem(i).GetCaption();
      return;
    }
}

// The label of the DSP cost table's entry for the function and the owner's
// "RESOURCE.DSP_PLUGIN_MASK"; "(unknown)" when the owner has no device or the table no entry.
void ShowDSPPlugin(std::wstring& text, IQRBPropertyManager* pm, std::intptr_t number,
                   const TQRBVarParam&) {
  text = L"(unknown)";
  auto* owner = dynamic_cast<IMPObject*>(pm);
  // The constant is read only once the owner is known to have a device.
  if (!owner || !owner->GetDevice()) return;
  const std::int32_t mask = owner->GetConst(L"RESOURCE.DSP_PLUGIN_MASK");
  // A separate string receives the label, so a failed lookup cannot disturb the fallback text.
  std::wstring label;
  if (Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionLabel(
          static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(mask), label))
    text = label;
}

void ShowDateTime(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                  const TQRBVarParam&) {
  const std::wstring digits = ObjectText(number);
  // The cuts below need 14 characters; shorter text is shown as it is. "12345678901234" becomes
  // "1234-56-78 90:12:34", and characters after the 14th are dropped.
  if (digits.size() < 14) {
    text = digits;
    return;
  }
  text = digits.substr(0, 4) + L"-" + digits.substr(4, 2) + L"-" + digits.substr(6, 2) + L" " +
         digits.substr(8, 2) + L":" + digits.substr(10, 2) + L":" + digits.substr(12, 2);
}

// Computes number times parameter 2, plus parameter 3 when there is one. Parameter 2 must be
// present. The cast to 32 signed bits makes a stored 0xFFFFFFFF count as -1.
double Scaled(std::intptr_t number, const TQRBVarParam& params) {
  double value =
      static_cast<double>(static_cast<std::int32_t>(number)) * params.GetParam(2).ToDouble();
  if (params.GetCount() >= 4) value += params.GetParam(3).ToDouble();
  return value;
}

void ShowScaled(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                const TQRBVarParam& params) {
  // The format must take exactly one double. With PresSeconds01 a number of 25 gives 25 * 0.1 and
  // shows as "2.5 s".
  text = Platform::FormatW(ParamText(params, 1).c_str(), Scaled(number, params));
}

void ShowLevel(std::wstring& text, IQRBPropertyManager* owner, std::intptr_t number,
               const TQRBVarParam& params) {
  // The property is tested before it is read, since owners without a "Mode" use this
  // presentation's dB form too. With PresLevel, 17 gives 17 - 40 = -23: "-23 LU" in mode 2,
  // otherwise "-23 dB int".
  const bool loudness =
      owner && owner->HasProperty(L"Mode", false) && owner->GetPropertyUInt8(L"Mode") == 2;
  text = Platform::FormatW(ParamText(params, 1).c_str(), Scaled(number, params)) +
         (loudness ? L" LU" : L" dB int");
}

// Values outside the table show as their number.
void ShowTable(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
               const TQRBVarParam& params) {
  // The table arrives as a bare address, so parameter 2 is the only bound on it. With PresOffOn, 1
  // shows "On" and 2 shows "2".
  const auto* table = static_cast<const wchar_t* const*>(params.GetParam(1).GetPointer());
  const std::intptr_t count = params.GetParam(2).ToInt32();
  if (table && number >= 0 && number < count) text = table[number];
  else text = std::to_wstring(number);
}

void ShowVersion(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                 const TQRBVarParam&) {
  const auto v = static_cast<std::uint32_t>(number);
  text = Platform::FormatW(L"%d.%d.%d.%d", static_cast<int>(v >> 24),
                           static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                           static_cast<int>(v & 0xFF));
}

// The inverse of ShowVersion. It accepts plain text or a string object, and leaves out untouched
// whenever it answers false.
bool ReadVersion(IQRBPropertyManager*, const TQRBPropertyData& in, TQRBPropertyData& out) {
  std::wstring text;
  if (in.GetType() == Bo_ns::VT_LPWSTR) {
    text = in.GetText();
  } else if (in.GetType() == Bo_ns::VT_USERDEFINED) {
    auto* string = dynamic_cast<Bo_ns::TBBaseStringIntf*>(in.GetObject());
    if (!string) return false;
    text = string->GetText();
  } else {
    return false;
  }
  unsigned parts[4] = {};
  wchar_t extra = 0;
  if (std::swscanf(text.c_str(), L"%u.%u.%u.%u%lc", &parts[0], &parts[1], &parts[2], &parts[3],
                   &extra) != 4)
    return false;
  for (unsigned part : parts)
    if (part >= 256) return false;
  out = TQRBPropertyData(
      static_cast<std::uint32_t>(parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3]));
  return true;
}

// The presentations keep the addresses of these tables, so they must have static storage.
const wchar_t* const kOffOn[] = {L"Off", L"On"};
// Only 0 is low; the values 1 to 15 all read the same.
const wchar_t* const kLowHigh[] = {L"Low",  L"High", L"High", L"High", L"High", L"High",
                                   L"High", L"High", L"High", L"High", L"High", L"High",
                                   L"High", L"High", L"High", L"High"};
const wchar_t* const kAttenuation[] = {L"Off",    L"-60 dB", L"-50 dB", L"-40 dB",
                                       L"-30 dB", L"-20 dB", L"-10 dB"};

// Kind 2 goes with a function in parameter 0; PresUnitDB uses kind 1 with a plain text there.
Bo_ns::tpres Callback(Bo_ns::TQRBFormatFunction function) {
  return Bo_ns::tpres(2, TQRBVarParam(Fn(function)));
}
Bo_ns::tpres Named(Bo_ns::TQRBFormatFunction function, const wchar_t* name) {
  return Bo_ns::tpres(2, TQRBVarParam(Fn(function), Text(name)));
}
Bo_ns::tpres Scale(const wchar_t* format, float factor) {
  return Bo_ns::tpres(2, TQRBVarParam(Fn(&ShowScaled), Text(format), Real(factor)));
}
// The const is cast away only to fit the parameter's pointer type; ShowTable puts it back and
// never writes. The array's length is lost in the pointer, so count must state it.
Bo_ns::tpres Table(const wchar_t* const* table, std::int32_t count) {
  return Bo_ns::tpres(
      2, TQRBVarParam(Fn(&ShowTable),
                      TQRBPropertyData(const_cast<void*>(static_cast<const void*>(table))),
                      TQRBPropertyData(count)));
}

}  // namespace

const Bo_ns::tpres PresTimestamp = Callback(&ShowTimestamp);
const Bo_ns::tpres PresLogicID = Callback(&ShowID);
const Bo_ns::tpres PresLogicIDDefault = Callback(&ShowIDDefault);
const Bo_ns::tpres PresAudioID = Callback(&ShowID);
const Bo_ns::tpres PresPotID = Callback(&ShowID);
// The name becomes parameter 1, the database list in which ShowValueName looks up the number.
const Bo_ns::tpres PresDither = Named(&ShowValueName, L"IOP_DITHER");
const Bo_ns::tpres PresGPI = Named(&ShowValueName, L"IOP_GPI");
const Bo_ns::tpres PresDM = Named(&ShowValueName, L"IOP_DM");
const Bo_ns::tpres PresOM = Named(&ShowValueName, L"IOP_OM");
const Bo_ns::tpres PresAudioFormat = Named(&ShowValueName, L"AUDIOFORMAT");
const Bo_ns::tpres PresDateTime = Callback(&ShowDateTime);
const Bo_ns::tpres PresSyncFreq = Named(&ShowValueName, L"SYNC_FREQ");
const Bo_ns::tpres PresSyncSource0 = Named(&ShowPartOption, L"SYNC_SOURCE0");
const Bo_ns::tpres PresSyncSource1 = Named(&ShowPartOption, L"SYNC_SOURCE1");
const Bo_ns::tpres PresDisplayLineModesEnc = Named(&ShowKeyTerm, L"DisplayLineModesEnc");
const Bo_ns::tpres PresDisplayEncoders = Named(&ShowValueName, L"DisplayEncoders");
const Bo_ns::tpres PresDisplayLayerTextList = Named(&ShowKeyTerm, L"DisplayLayerTextList");
const Bo_ns::tpres PresSeconds01 = Scale(L"%3.1f s", 0.1f);
const Bo_ns::tpres PresDSPPlugin = Callback(&ShowDSPPlugin);
const Bo_ns::tpres PresHalfDB = Scale(L"%2.1f dB", 0.5f);
const Bo_ns::tpres PresVersion = Callback(&ShowVersion);
// Written out because Scale has no place for an offset: the fourth parameter shifts the level by
// -40, so 40 shows as 0.
const Bo_ns::tpres PresLevel =
    Bo_ns::tpres(2, TQRBVarParam(Fn(&ShowLevel), Text(L"%3.0f"), Real(1.0f), Real(-40.0f)));
const Bo_ns::tpres PresTenths = Scale(L"%2.1f", 0.1f);
const Bo_ns::tpres PresSeconds001 = Scale(L"%3.2f s", 0.01f);
const Bo_ns::tpres PresMilliseconds = Scale(L"%3.0f ms", 1.0f);
const Bo_ns::tpres PresSeconds01b = Scale(L"%3.1f s", 0.1f);
// Each count must equal its array's length; a larger one would let ShowTable read past the end.
const Bo_ns::tpres PresOffOn = Table(kOffOn, 2);
const Bo_ns::tpres PresLowHigh = Table(kLowHigh, 16);
const Bo_ns::tpres PresAttenuation = Table(kAttenuation, 7);
const Bo_ns::tpres PresUnitDB = Bo_ns::tpres(1, TQRBVarParam(Text(L"dB")));
// The second pair holds the way back from text. ReadVersion has another signature than the Show
// functions, so it is cast here and not through Fn.
const Bo_ns::tpres PresVersionEdit =
    Bo_ns::tpres(2, TQRBVarParam(Fn(&ShowVersion)), 2,
                 TQRBVarParam(TQRBPropertyData(reinterpret_cast<void*>(&ReadVersion))));

}  // namespace Mpd_ns
