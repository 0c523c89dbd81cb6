#pragma once
// The console export: the drawing of one console as an XML document (project, network and the
// hardware-view writer's text) turned into a stand-alone HTML page by an XSLT style sheet, the
// embedded one or an external one, written as "D%u_M%u_U%u_Console.html" into the output folder.
//   Mixplan::TConsoleExportResult r = Mixplan::ExportConsoleHTML(project, 1, 17, false, {});
//   if (r.Path.empty()) show(r.Error);
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Mpd_ns {
class IMPProject;
}
namespace Qrbcslib_ns {
class TDeviceAddr;
}

namespace Mixplan {

// The export's log lines (level word as the log takes it, text); every line also goes to the log.
using TConsoleExportMessage = std::function<void(std::uint32_t level, const std::wstring& text)>;
// The communication server's look-up of an announced device by project and device ID.
using TConsoleDeviceLookup =
    std::function<bool(std::uint32_t pid, std::uint32_t did, Qrbcslib_ns::TDeviceAddr& addr)>;

struct TConsoleExportResult {
  std::wstring Path;   // the HTML file written; empty when the export failed
  std::wstring Error;  // why it failed
};

// What the export reads of the process: its command line and the folder of its program file.
struct TConsoleExportPlaces {
  std::vector<std::wstring> Arguments;
  std::filesystem::path ProgramFolder;
};
TConsoleExportPlaces ProcessConsoleExportPlaces();

// The console unit consoleUnitID of device deviceID, walked by the unit painter, exported and
// transformed. The one entry point of the console frame's two export commands.
TConsoleExportResult ExportConsoleHTML(Mpd_ns::IMPProject* project, std::uint32_t deviceID,
                                       std::uint32_t consoleUnitID, bool includeTFTElements,
                                       const TConsoleExportMessage& messages,
                                       const TConsoleDeviceLookup* lookup = nullptr,
                                       const TConsoleExportPlaces* places = nullptr);
// The text of the final box of the export commands.
std::wstring ConsoleExportDoneText(bool includeTFTElements, const TConsoleExportResult& result);
// ExportConsoleHTML, then the box (0x80020000, "O") with its path.
TConsoleExportResult RunConsoleExportCommand(Mpd_ns::IMPProject* project, std::uint32_t deviceID,
                                             std::uint32_t consoleUnitID, bool includeTFTElements);

// ---- the parts of the export
// A 32-bit project ID as text: its bytes as characters from the most significant one on, zero
// bytes blank, blanks trimmed.
std::wstring ConsoleProjectIDText(std::uint32_t id);
std::wstring ConsoleProjectFragment(Mpd_ns::IMPProject* project);
std::wstring ConsoleNetworkFragment(Mpd_ns::IMPProject* project, const TConsoleDeviceLookup& lookup);
std::wstring ConsoleExportDocument(Mpd_ns::IMPProject* project, const TConsoleDeviceLookup& lookup,
                                   const std::wstring& hwViewText);
// "$NAME" and "${NAME}" replaced by the environment's values (unset names by nothing); false
// when the result would pass maxChars.
bool ExpandConsoleExportVariables(const std::wstring& text, std::wstring& out,
                                  std::size_t maxChars = 2048);
std::filesystem::path ConsoleExportOutputFolder(const std::vector<std::wstring>& arguments);
// The external style sheet: the file "QRB_MP_CONSOLE_EXPORT_XSL" names, overridden by
// "HwViewToConsoleHTML.xsl" in the program's folder; false when neither exists.
bool ConsoleExportExternalStyleSheet(std::filesystem::path& path,
                                     const std::filesystem::path& programFolder);
// Transforms the document and writes the HTML file into the folder; the result's path is empty
// when nothing was written.
TConsoleExportResult ConsoleExportTransform(const std::filesystem::path& outputFolder,
                                            const std::wstring& document,
                                            const std::filesystem::path& programFolder,
                                            const TConsoleExportMessage& messages);
// The text as UTF-8 without byte-order mark, replacing the file only once all of it is written.
bool ConsoleExportWriteTextFile(const std::filesystem::path& path, const std::wstring& text,
                                std::wstring* error = nullptr);
// The built-in style sheet "IDH_CONSOLE_EXPORT_XSLT".
const std::string& ConsoleExportEmbeddedStyleSheet();

}  // namespace Mixplan
