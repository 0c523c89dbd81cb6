/*
 * Turns the state of a fitter into a Graphviz picture of its parts and connections. WriteChart
 * drives the whole path: BuildFitChart composes the text, FitChartLatin1 reduces it to bytes, the
 * bytes go to a file, and a launched "dot" process renders that file for the opener to show. A
 * failure at any stage ends the run with a message, and the later stages are skipped. The launcher
 * and the opener live in one mutex-guarded object that the two setters write and WriteChart reads.
 */
#include "HWDB/XMLParser/Fitter/HWFitChart.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "HWDB/XMLParser/Fitter/HWFitConnect.h"
#include "HWDB/XMLParser/Fitter/HWFitPart.h"
#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Process.h"
#include "Platform/Text.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {

constexpr std::uint32_t kChartInfo = 0x8000004;
constexpr std::uint32_t kChartWaitMs = 30000;
// Relative, so it lands in the current folder; the renderer gets the same relative name and
// therefore has to run in that folder too.
constexpr const char* kChartFile = "DeviceTree.txt";

struct TFitChartSeams {
  std::mutex lock;
  TFitChartLauncher launcher;
  TFitChartOpener opener;
};

// The function-local static is built on first use, so a setter called during static initialization
// elsewhere still finds a constructed mutex.
TFitChartSeams& FitChartSeams() {
  static TFitChartSeams seams;
  return seams;
}

// Every failure to start or to end within the wait gives -1, which WriteChart treats like any
// other nonzero exit code.
int LaunchFitChartRenderer(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments) {
  int error = 0;
  const int pid = Platform::SpawnProcess(program.string(), arguments, &error);
  if (pid < 0) return -1;
  int code = -1;
  if (Platform::WaitChild(pid, kChartWaitMs, &code) != Platform::WaitResult::Ended) {
    // A renderer that hangs is left to end on its own; its picture is not shown.
    Platform::ReapInBackground(pid);
    return -1;
  }
  return code;
}

// 8-bit text as the chart file holds it: Latin-1, other characters as "?".
std::string FitChartLatin1(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  // The cast to unsigned turns a negative wchar_t into a large number, so it becomes "?" as well.
  // For example, 0xE4 is kept as one byte, while 0x20AC becomes "?".
  for (wchar_t c : text) out.push_back(static_cast<unsigned>(c) <= 0xFF ? static_cast<char>(c) : '?');
  return out;
}

// Without a database the decimal ID stands in for the name, so a chart can still be built.
std::wstring FitChartResourceName(IHWInfoDB* db, std::uint32_t id) {
  return db ? db->GetTextByID(id) : std::to_wstring(id);
}

}  // namespace

void SetFitChartLauncher(TFitChartLauncher launcher) {
  std::lock_guard<std::mutex> guard(FitChartSeams().lock);
  FitChartSeams().launcher = std::move(launcher);
}

void SetFitChartOpener(TFitChartOpener opener) {
  std::lock_guard<std::mutex> guard(FitChartSeams().lock);
  FitChartSeams().opener = std::move(opener);
}

std::filesystem::path FindFitChartRenderer() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string entries(path);
  std::size_t start = 0;
  // With "<=" an empty entry after a trailing colon is still visited, and then skipped as not
  // absolute. For "/usr/bin:/bin" (13 characters) start runs 0, 9, 14, and 14 ends the loop.
  while (start <= entries.size()) {
    std::size_t end = entries.find(':', start);
    if (end == std::string::npos) end = entries.size();
    const std::filesystem::path folder(entries.substr(start, end - start));
    start = end + 1;
    // A relative entry would find a program of the current folder, which a project may bring.
    if (!folder.is_absolute()) continue;
    const std::filesystem::path candidate = folder / "dot";
    // The error_code overload keeps an unreadable folder from throwing. The regular-file test is
    // needed beside access because directories can carry the execute permission too.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

std::wstring FitChartValueText(const TConstValue& value) {
  // The state is tested first: with state 0 the number means nothing, even if it equals one of the
  // special values below.
  if (value.State == 0) return L"?";
  if (value.Value == HWI_UNDEFINED) return L"/";
  if (value.Value == HWI_ANY_VALUE) return L"*";
  return std::to_wstring(value.Value);
}

std::wstring FitChartEscape(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\\' || c == L'"') {
      out += L'\\';
      out += c;
    } else if (c == L'\r' || c == L'\n') {
      // A CR LF pair counts as one line break, so its LF is skipped here; a lone CR or a lone LF
      // gives one break each.
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      out += L"\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::wstring BuildFitChart(THWFitter& fitter, bool withResources) {
  IHWInfoDB* db = fitter.GetHWDB();
  std::wstring text =
      L"digraph { headlabel=\"Connection and resource distribution chart\"\n"
      L"remincross=\"true\"\nranksep=\"2.5\"\n";
  THWDBObjectVector& parts = fitter.GetFitParts();
  for (std::uint32_t i = 0; i < parts.Size(); ++i) {
    auto* part = dynamic_cast<THWFitPart*>(parts.GetByIndex(i));
    if (!part || !fitter.IsUnitLogged(part->GetID())) continue;
    std::wstring resources;
    if (withResources) {
      // The doubled backslash puts a literal \n into the text, which Graphviz reads as a line
      // break. Names are escaped one by one as they are added, and the finished string must not be
      // escaped again or these breaks would show as text.
      resources = L"------\\n";
      THWFitValueMap values;
      part->CollectResources(values);
      for (const auto& [id, value] : values) {
        if (fitter.IsResourceIgnored(id) || !fitter.IsResourceLogged(id)) continue;
        resources += FitChartEscape(FitChartResourceName(db, id)) + L"=" +
                     FitChartValueText(value) + L"\\n";
      }
    }
    const auto id = static_cast<std::int32_t>(part->GetID());
    text += Platform::FormatW(L"%d [label=\"\\nUnit%d\\n%s\\n%s\" shape=\"box\"]\n", id, id,
                              FitChartEscape(part->GetChartText()).c_str(), resources.c_str());
  }
  text += L"\n";
  THWDBObjectVector& connections = fitter.GetFitConnections();
  for (std::uint32_t i = 0; i < connections.Size(); ++i) {
    auto* connect = dynamic_cast<THWFitConnect*>(connections.GetByIndex(i));
    if (!connect) continue;
    THWFitPart* a = connect->GetEnd(0);
    THWFitPart* b = connect->GetEnd(1);
    // One logged end is enough to keep the connection. The other end may then have no node line of
    // its own, and Graphviz creates a plain node named by its ID.
    if (!(a && fitter.IsUnitLogged(a->GetID())) && !(b && fitter.IsUnitLogged(b->GetID())))
      continue;
    std::wstring capacities;
    if (withResources) {
      THWFitValueMap values;
      connect->CollectCapacities(values);
      for (const auto& [id, capacity] : values) {
        // Each line reads name=carried/capacity, such as "X=3/10" for 3 carried of 10. The null
        // source below asks for the carried value whichever end it came from.
        if (capacity.State != HWFIT_STATE_CAPACITY || !fitter.IsResourceLogged(id)) continue;
        capacities += FitChartEscape(FitChartResourceName(db, id)) + L"=" +
                      FitChartValueText(connect->GetTransported(id, nullptr)) + L"/" +
                      FitChartValueText(capacity) + L"\\n";
      }
    }
    // GetClassName returns "A -> B" with the two fit-part IDs, which serves directly as the
    // Graphviz edge statement and matches the node names written above. Changing that format would
    // break the chart.
    text += Platform::FormatW(
        L"  %s [taillabel=\"%s\" headlabel=\"%s\" label=\"%s\" color=\"%s\" dir=\"none\" "
        L"style=\"%s\"]\n",
        connect->GetClassName().c_str(), FitChartEscape(connect->GetEndName(0, false)).c_str(),
        FitChartEscape(connect->GetEndName(1, false)).c_str(), capacities.c_str(), L"#000000",
        connect->IsSwitchedOff() ? L"dotted" : L"solid");
  }
  text += L"}";
  return text;
}

void THWFitter::WriteChart(bool withResources, std::int32_t index) {
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  const std::string bytes = FitChartLatin1(BuildFitChart(*this, withResources));
  {
    std::ofstream file(kChartFile, std::ios::binary | std::ios::trunc);
    if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The explicit flush brings out write errors that buffering would hide, and the enclosing
    // block closes the file before the renderer reads it.
    if (!file || !file.flush()) {
      log.PrintMessage(kChartInfo, L"could not write the chart %hs", kChartFile);
      return;
    }
  }
  const std::filesystem::path renderer = FindFitChartRenderer();
  if (renderer.empty()) {
    log.PrintMessage(kChartInfo, L"dot not found: the chart stays in DeviceTree.txt");
    std::fputs("dot not found: the chart stays in DeviceTree.txt\n", stdout);
    std::fflush(stdout);
    return;
  }
  const std::string picture = "tree" + std::to_string(index) + ".svg";
  // The list begins with the program's own name, in argv style. The charset option has to agree
  // with the bytes from FitChartLatin1; otherwise characters above 0x7F would be misread. Index 3
  // gives "tree3.svg".
  const std::vector<std::string> arguments{"dot", kChartFile, "-Gcharset=latin1", "-Tsvg",
                                           "-o" + picture};
  log.PrintMessage(kChartInfo, L"DOT tool calling: dot %hs -Gcharset=latin1 -Tsvg -o%hs",
                   kChartFile, picture.c_str());
  TFitChartLauncher launcher;
  TFitChartOpener opener;
  {
    // Both functions are copied under the lock and called after it is released, so a slow renderer
    // does not block the setters, and a launcher or opener may itself call a setter without
    // deadlock.
    std::lock_guard<std::mutex> guard(FitChartSeams().lock);
    launcher = FitChartSeams().launcher;
    opener = FitChartSeams().opener;
  }
  const int result = launcher ? launcher(renderer, arguments)
                              : LaunchFitChartRenderer(renderer, arguments);
  log.PrintMessage(kChartInfo, L"DOT tool result: %d", result);
  if (result != 0) {
    std::fputs("could not create dot file for image!\n", stdout);
    std::fflush(stdout);
    return;
  }
  log.PrintMessage(kChartInfo, L"Showing SVG ...");
  // Reached only after exit code 0; an empty opener counts as not shown.
  const bool shown = opener && opener(std::filesystem::path(picture));
  log.PrintMessage(kChartInfo, L"Showing SVG Result :%u", shown ? 1u : 0u);
}

}  // namespace Hwinfo_ns
