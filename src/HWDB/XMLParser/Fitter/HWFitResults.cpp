// The fitter's results: their order, their codes and texts, and the list per fit part.
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <set>

#include "HWDB/XMLParser/Fitter/HWFitConnect.h"
#include "HWDB/XMLParser/Fitter/HWFitPart.h"
#include "HWDB/XMLParser/Fitter/HWFitResult.h"
#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "HWDB/XMLParser/Store/HWConfigPart.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"

namespace Hwinfo_ns {

void SortFitResults(THWFitResults& results) {
  std::stable_sort(results.begin(), results.end(),
                   [](const TIOUnitFitResult& a, const TIOUnitFitResult& b) {
                     if (a.RankingValue != b.RankingValue) return a.RankingValue < b.RankingValue;
                     return a.Kind < b.Kind;
                   });
}

std::wstring FitResultCode(std::int32_t kind) {
  const wchar_t* prefix =
      kind == HWFIT_RESULT_NONE ? L"" : (kind < HWFIT_FIRST_ERROR_KIND ? L"W" : L"E");
  return Platform::FormatW(L"%s%04X ", prefix, static_cast<unsigned>(kind));
}

bool IsFitFormatText(const std::wstring& text) {
  int conversions = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'%') continue;
    if (++i >= text.size()) return false;
    if (text[i] == L'%') continue;
    while (i < text.size() && std::wcschr(L"-+ #0", text[i])) ++i;
    for (int digits = 0; i < text.size() && std::iswdigit(text[i]); ++i)
      if (++digits > 2) return false;
    if (i < text.size() && text[i] == L'.') {
      ++i;
      for (int digits = 0; i < text.size() && std::iswdigit(text[i]); ++i)
        if (++digits > 2) return false;
    }
    if (i >= text.size() || !std::wcschr(L"fFeEgGaA", text[i])) return false;
    ++conversions;
  }
  return conversions == 1;
}

namespace {

// The database's text of the key; none when the database knows no such key (it answers the key).
std::wstring FitKeyText(IHWInfoDB& db, const std::wstring& key) {
  std::wstring text = db.GetText(key);
  return text == key ? std::wstring() : text;
}

// The name of a resource in a finding: its "_NAME" text, or the resource key itself where the
// database gives the resource no name, so that the finding still says what is short.
std::wstring FitResourceName(IHWInfoDB& db, const std::wstring& key) {
  std::wstring name = FitKeyText(db, key + L"_NAME");
  return name.empty() ? key : name;
}

// A "_FORMAT_FACTOR" text read as a number; 1.0 when it is none.
double FitFactorOf(const std::wstring& text) {
  if (text.empty()) return 1.0;
  wchar_t* end = nullptr;
  const double factor = std::wcstod(text.c_str(), &end);
  if (end == text.c_str() || factor == 0.0) return 1.0;
  while (*end == L' ') ++end;
  return *end == L'\0' ? factor : 1.0;
}

}  // namespace

void THWFitter::GetMessageText(std::wstring& out, const TIOUnitFitResult* result, bool withCode) {
  out.clear();
  if (!result) return;
  IHWInfoDB* db = GetHWDB();
  if (!db) {
    out = L"Error in database. Please restart application!";
    return;
  }
  if (withCode) out = FitResultCode(result->Kind);
  auto partName = [this](std::uint32_t id) {
    THWFitPart* part = GetFitPart(id);
    return part ? part->GetClassName() : std::wstring(L"(unknown)");
  };
  auto portName = [this](std::uint32_t end) {
    THWFitPart* part = GetFitPart(end >> 16);
    IHWConfigPart* config = part ? part->GetLiveConfigPart() : nullptr;
    return config ? config->GetInterfaceName(end & 0xFFFFu) : std::wstring(L"(unknown)");
  };
  const std::wstring resourceKey = db->GetTextByID(result->Resource);
  switch (result->Kind) {
    case HWFIT_RESULT_NONE: out += L"OK"; return;
    case HWFIT_RESULT_REPORT: out += result->Text; return;
    case HWFIT_RESULT_REDUNDANCY:
    case HWFIT_RESULT_UNEVALUATED:
      out += Platform::FormatW(L"Module %s : %s", partName(result->Reference).c_str(),
                               result->Text.c_str());
      return;
    case HWFIT_RESULT_SHORTAGE: {
      const std::wstring name = FitResourceName(*db, resourceKey);
      const std::wstring units = FitKeyText(*db, resourceKey + L"_UNITS");
      const std::wstring format = FitKeyText(*db, resourceKey + L"_FORMAT");
      const std::wstring part = partName(result->Reference);
      // The format is the database's: it is applied only in the one form that cannot misuse
      // the argument list.
      if (!format.empty() && IsFitFormatText(format)) {
        const double factor = FitFactorOf(FitKeyText(*db, resourceKey + L"_FORMAT_FACTOR"));
        out += Platform::FormatW(L"Module %s : ", part.c_str()) +
               Platform::FormatW(format.c_str(), std::abs(result->Value / factor));
        return;
      }
      out += Platform::FormatW(
          L"Module %s : shortage in %s (%u %s)", part.c_str(), name.c_str(),
          static_cast<unsigned>(std::llabs(static_cast<long long>(result->Value))), units.c_str());
      return;
    }
    case HWFIT_RESULT_CONDITION:
      out += Platform::FormatW(L"Module %s : %s", partName(result->Reference).c_str(),
                               resourceKey.c_str());
      return;
    case HWFIT_RESULT_OVER_CAPACITY:
      out += Platform::FormatW(L"Connection %s.%s <-> %s.%s does not provide enough %s",
                               partName(result->Reference >> 16).c_str(),
                               portName(result->Reference).c_str(),
                               partName(result->SecondReference >> 16).c_str(),
                               portName(result->SecondReference).c_str(),
                               FitResourceName(*db, resourceKey).c_str());
      return;
    default:
      out += Platform::FormatW(L"Reference %d Resource %s Value %d (Text: %s)",
                               static_cast<std::int32_t>(result->Reference), resourceKey.c_str(),
                               result->Value, result->Text.c_str());
      return;
  }
}

void THWFitter::GetResults(Bo_ns::TObjectsList* list) {
  if (!list) return;
  SortFitResults(results_);
  std::set<IHWFitPart*> listed;
  for (const TIOUnitFitResult& result : results_) {
    // A connection's findings go to one of its parts: an end's to the part at end A, one that
    // names the connection to the part of its nearer end.
    IHWFitPart* part = nullptr;
    if (result.Kind == HWFIT_RESULT_OVER_CAPACITY) {
      part = GetFitPart(result.Reference >> 16);
    } else if (result.Kind == HWFIT_RESULT_NOT_CARRIED) {
      THWFitConnect* connect = GetFitConnection(result.Reference);
      part = connect ? connect->GetNearerEnd() : nullptr;
    } else {
      part = GetFitPart(result.Reference);
    }
    if (!listed.insert(part).second) continue;
    std::wstring text;
    GetMessageText(text, &result, true);
    list->Add(Bo_ns::TListObject(part, result.Kind, text.c_str(), result.Value));
  }
}

std::wstring THWFitter::GetFirstMessage() {
  if (results_.empty()) return std::wstring();
  SortFitResults(results_);
  std::wstring text;
  GetMessageText(text, &results_.front(), false);
  return text;
}

}  // namespace Hwinfo_ns
