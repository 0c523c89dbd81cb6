/*
 * Runs a console export from the two IDs of a console to the finished page. ExportConsoleHTML
 * finds the unit, lets the unit painter walk its drawing into a TQrbHWViewVisiter, wraps the
 * collected text in the export document and hands that to the transformation. The walk has to be
 * over before the writer's text is read, and the device look-up must stay usable while the
 * document is built. RunConsoleExportCommand puts the same run behind a message box.
 */
#include "Mixplan/MPUtil/ConsoleExport.h"

#include <memory>
#include <system_error>

#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPUtil/QrbHWViewVisiter.h"
#include "Platform/Format.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mixplan {

namespace fs = std::filesystem;
using Qrbinfo_ns::InfoFormatter;

namespace {

// Goes to the log and to the caller's message function alike, so both report the same level.
constexpr std::uint32_t kCRLogError = 0x2002;
constexpr std::uint32_t kCRDoneBox = 0x80020000;
// The view of the console drawing the export walks.
constexpr std::uint32_t kCRConsoleView = 1;

// Null stands for no project, no such device or no such unit; the caller turns the three cases
// into one error text.
Mpd_ns::IIOUnit* CRFindConsole(Mpd_ns::IMPProject* project, std::uint32_t deviceID,
                             std::uint32_t unitID) {
  Mpd_ns::IBaseDevice* device = project ? project->GetDevice(deviceID) : nullptr;
  return device ? device->GetIOUnit(unitID) : nullptr;
}

}  // namespace

// Either part may come back empty: Arguments when the process has no MP5 application object,
// ProgramFolder when the link cannot be read.
TConsoleExportPlaces ProcessConsoleExportPlaces() {
  TConsoleExportPlaces places;
  if (Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App())
    if (Mpd_ns::TMP5App* mp5 = app->AsMP5App()) places.Arguments = mp5->GetCommandLine();
  std::error_code ec;
  // On Linux this link names the running program, so /opt/app/bin/prog gives the folder
  // /opt/app/bin whatever the working directory is. The error_code overload reports a failure in
  // ec instead of throwing.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) places.ProgramFolder = exe.parent_path();
  return places;
}

// ---- the entry point

TConsoleExportResult ExportConsoleHTML(Mpd_ns::IMPProject* project, std::uint32_t deviceID,
                                       std::uint32_t consoleUnitID, bool includeTFTElements,
                                       const TConsoleExportMessage& messages,
                                       const TConsoleDeviceLookup* lookup,
                                       const TConsoleExportPlaces* places) {
  TConsoleExportResult result;
  Mpd_ns::IIOUnit* console = CRFindConsole(project, deviceID, consoleUnitID);
  // An unknown console ends the run before anything is drawn or written; the empty Path tells the
  // caller so.
  if (!console) {
    result.Error = Platform::FormatW(L"Console-HTML Export - no console unit %u in device %u",
                                     consoleUnitID, deviceID);
    InfoFormatter().PrintMessage(kCRLogError, L"%s", result.Error.c_str());
    if (messages) messages(kCRLogError, result.Error);
    return result;
  }
  TQrbHWViewVisiter writer(includeTFTElements);
  {
    Unitpainter_ns::TQRBUnitPainter painter;
    painter.VisitUnitHWView(console->AsMPO()->AsBO(), kCRConsoleView, &writer);
  }
  std::wstring document;
  if (lookup) {
    document = ConsoleExportDocument(project, *lookup, writer.GetText());
  } else {
    // The client of the running program when it has one, else one for this call only that
    // talks to a server already running and installs nothing.
    std::unique_ptr<TQRBCommunicationClient> temporary;
    TQRBCommunicationClient* client = nullptr;
    if (Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App())
      if (Mpd_ns::TMP5App* mp5 = app->AsMP5App()) client = mp5->FindCommClient();
    if (!client) {
      temporary = std::make_unique<TQRBCommunicationClient>(nullptr, true);
      client = temporary.get();
    }
    // Holds the bare client pointer, so it must not be kept past this block: a temporary client is
    // destroyed at the block's end, after the document is built.
    const TConsoleDeviceLookup find = [client](std::uint32_t pid, std::uint32_t did,
                                               Qrbcslib_ns::TDeviceAddr& addr) {
      return client->FindBroadcastDevice(pid, did, addr);
    };
    document = ConsoleExportDocument(project, find, writer.GetText());
  }
  // The process is asked for its places when the caller passed none; where then refers to one of
  // the two without a copy.
  const TConsoleExportPlaces own = places ? TConsoleExportPlaces{} : ProcessConsoleExportPlaces();
  const TConsoleExportPlaces& where = places ? *places : own;
  return ConsoleExportTransform(ConsoleExportOutputFolder(where.Arguments), document,
                                where.ProgramFolder, messages);
}

std::wstring ConsoleExportDoneText(bool includeTFTElements, const TConsoleExportResult& result) {
  // A failed export shows up in the box as this text in the path's position.
  const std::wstring path = result.Path.empty() ? L"(failed, see the log)" : result.Path;
  return Platform::FormatW(includeTFTElements
                               ? L"Export HTML-Console (incl. TFT Elements) done.\n\nPath: %s"
                               : L"Export HTML-Console done.\n\nPath: %s",
                           path.c_str());
}

TConsoleExportResult RunConsoleExportCommand(Mpd_ns::IMPProject* project, std::uint32_t deviceID,
                                             std::uint32_t consoleUnitID, bool includeTFTElements) {
  // The empty message function means that no caller is told line by line.
  const TConsoleExportResult result =
      ExportConsoleHTML(project, deviceID, consoleUnitID, includeTFTElements, {});
  InfoFormatter().ShowMessageBox(kCRDoneBox, ConsoleExportDoneText(includeTFTElements, result), L"O");
  return result;
}

}  // namespace Mixplan
