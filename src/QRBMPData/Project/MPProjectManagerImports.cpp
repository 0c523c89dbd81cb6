// Beside the open and save road: a whole project read from a stream into a sub-project, an
// import object run against the active project, and the ID lists of the project as text files.
#include <exception>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinStreamHeader.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/BlockMsg.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPData/Project/MPProjectManagerTFT.h"
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTImportExportControl.h"
#include "QRBUtil/MessageTable.h"
#include "QRBUtil/FileTypes.h"
#include "QRBUtil/InfoFormatter.h"

using Bo_ns::TBlockFilterProgress;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

namespace Mpd_ns {

namespace {

using namespace ProjectFiles;

// These are the same two flags that DoSaveWith passes to its filter when a project is written.
constexpr std::uint32_t kSubProjectMode = Bo_ns::BF_MODE_UTF16 | Bo_ns::BF_MODE_CRC;  // 0x42

// Selects the database's data set again when the read ends, whatever the read switched to.
class TDataSetScope {
 public:
  // Without a database the scope stays idle: nothing is remembered here and the destructor selects
  // nothing.
  TDataSetScope() : database_(GetModelHWInfoDB()) {
    if (database_) dataSet_ = database_->GetActiveDataSetID();
  }
  ~TDataSetScope() {
    // Runs on every way out of the reading function, a successful return included, so the caller
    // finds the data set it had before. The comparison avoids a needless selection when the read
    // switched nothing.
    if (database_ && database_->GetActiveDataSetID() != dataSet_)
      database_->SelectDataSet(dataSet_);
  }
  // A copy would select the old data set a second time, at some later moment.
  TDataSetScope(const TDataSetScope&) = delete;
  TDataSetScope& operator=(const TDataSetScope&) = delete;

 private:
  Hwinfo_ns::IHWInfoDB* database_;
  std::uint32_t dataSet_ = 0;
};


// The lines joined the way the list's file writer ends each entry, as 8-bit text.
std::string ListText(const std::vector<std::wstring>& lines) {
  std::wstring text;
  // The entries "a" and "b" give "a\r\nb\r\n"; the last line is ended too, and an empty list gives
  // an empty text.
  for (const std::wstring& line : lines) text += line + L"\r\n";
  return Platform::ToCp1252(text);
}

// Adds the ID lines of each device of the project to lines, in the long or the short form. A null
// project or a null device list adds nothing, and entries that are no IBaseDevice are skipped.
void AppendDeviceLists(IMPProject* project, std::vector<std::wstring>& lines, bool long_) {
  TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  for (std::uint32_t i = 0; devices && i < devices->Size(); ++i) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i));
    if (!device) continue;
    if (long_) device->ExportIDListLong(&lines);
    else device->ExportIDList(&lines);
  }
}

}  // namespace

// Reads a whole project from the stream into a newly created sub-project and returns it, or null
// on failure. Once the sub-project exists, each failing path has to pass through
// DiscardOpenSubProject before null is returned. The stream is not left as it was: its header is
// written again with another root block ID.
IMPProject* TMPProjectManager::OpenSubProjectFromStream(Platform::MemoryStream* stream,
                                                        const TBlockFilterProgress& progress) {
  if (!stream) return nullptr;
  // The type is settled before anything is created, so a refused stream leaves no sub-project to
  // discard.
  const std::int32_t kind = Qrbutil_ns::GetStreamFileType(*stream);
  if (kind != PFT_PROJECT) {
    InfoFormatter().PrintMessage(
        0x2003, L"Failed to open project from a given datastream. The TYPE(%s) is not supported!",
        KindText(kind).c_str());
    return nullptr;
  }
  IMPProject* sub = CreateSubProject();
  if (!sub) return nullptr;
  TDataSetScope dataSet;
  try {
    stream->SetPosition(0);
    Bo_ns::TBinStreamHeader fileHeader(stream, true);
    Bo_ns::TBigBinStreamHeader header;
    // The header object above was given the stream as well, so the position is set back before the
    // header is read.
    stream->SetPosition(0);
    if (!header.ReadStreamHeader(stream)) {
      DiscardOpenSubProject(sub);
      return nullptr;
    }
    std::int16_t status = Bo_ns::BF_GENERAL_ERROR;
    std::wstring worst;
    std::wstring messages;
    std::uint32_t versionRead = 0;
    std::uint32_t lowestRead = 0;
    {
      sub->AsIR()->SetNoIDCheck(true);
      // The root block ID in the header is replaced by that of the new sub-project, so that the
      // root named in the stream is the object handed to the filter below. This must happen before
      // the filter is built on the stream.
      header.rootBlockID = ProjectBO(sub)->GetID();
      header.WriteStreamHeader(stream);
      stream->SetPosition(0);
      Bo_ns::TBinaryFilter32 filter(stream, kSubProjectMode, &versions_);
      if (progress.function || loadProgress_.function) {
        // While a project open is running with its own load progress, that progress is used in
        // place of the caller's.
        filter.SetProgress(openInProgress_ && loadProgress_.function ? loadProgress_ : progress,
                           100);
        filter.SetUseProgressMonitor(true);
      }
      // An exception from the read becomes a message of the filter and an error status, so it is
      // reported on the same road as an ordinary read error, together with the messages gathered
      // before it.
      try {
        status = filter.Read(L"QP9", ProjectBO(sub));
      } catch (const std::exception& error) {
        filter.AddMessage(Bo_ns::BF_GENERAL_ERROR, Platform::FromUtf8(error.what()));
        status = Bo_ns::BF_GENERAL_ERROR;
      }
      // The versions and texts are copied out here because the filter ends with this block, while
      // the error report needs them after it.
      versionRead = filter.GetVersions()->fileVersionRead;
      lowestRead = filter.GetVersions()->lowestSoftwareVersionRead;
      if (Bo_ns::TBlockMsg* message = filter.GetWorstMessage()) worst = message->GetMessageText();
      filter.GetMessagesText(messages);
    }
    // Every status below BF_FIRST_ERROR counts as success. BF_MISSING is one of them: the user
    // gets a notice, but the sub-project is still returned.
    if (status < Bo_ns::BF_FIRST_ERROR) {
      if (status == Bo_ns::BF_MISSING) InfoFormatter().ShowMessageID(0xA1020002, L"!O");
      // The caller owns the sub-project from here, with its item-ID check still off.
      return sub;
    }
    InfoFormatter().ShowMessageID(0xA1020001, L"!O", messages.c_str());
    ShowOpenError(status, versionRead, lowestRead, worst);
    InfoFormatter().PrintMessage(0x2003,
                                 L"Failed to load project from stream, type(%s) IOError: %s",
                                 L"QP9", messages.c_str());
  } catch (...) {
    // Catches what the inner handler does not: exceptions of other types and those thrown outside
    // the filter's read. Control then goes on to the discard below.
    InfoFormatter().PrintMessage(0x2002, L"Any exception occured on subproject read!");
  }
  DiscardOpenSubProject(sub);
  return nullptr;
}

// Runs an import in two steps against the active project: Prepare may refuse it, and only a status
// of 0 lets Execute go on. The result is true only when both gave 0.
bool TMPProjectManager::RunProjectImport(std::uint32_t argument, IMPProjectImport* import) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::RunProjectImport"));
  // Refused before the first event is sent, so that a listener sees no step begin without its end.
  if (!import || !activeProject_) return false;
  NotifyProgress(PMEV_STEP_BEGIN);
  std::wstring errorText;
  std::int32_t status = import->Prepare(argument, errorText);
  if (status != 0) {
    // The text from Prepare fills the placeholder of the message chosen by the status.
    // RegisterImportMessages prepares those messages to take text.
    InfoFormatter().ShowMessageID(ImportMessageCode(status), L"O", errorText.c_str());
    NotifyProgress(PMEV_STEP_END);
    return false;
  }
  {
    TNoIDCheckScope check(activeProject_);
    status = import->Execute(argument);
    Bo_ns::TBlockFilterRefSystem pass(Bo_ns::BF_MODE_PASS, true);
    // The pass over the project runs whatever Execute returned, and still inside the scope of the
    // check object above.
    pass.Write(L"Project", ProjectBO(activeProject_));
  }
  NotifyProgress(PMEV_STEP_END);
  // A status from Execute other than 0 shows no message here; the caller learns of it only through
  // the result.
  return status == 0;
}

// Writes the project ID, one line for each logic provider that has a first ID, and the long lists
// of the devices. Without an active project the headings are still written, with an empty ID.
void TMPProjectManager::ExportGlobalLogics(const std::wstring& fileName) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::ExportGlobalLogics"));
  IMPProject* project = activeProject_;
  std::vector<std::wstring> lines;
  lines.push_back(L"[Project]");
  lines.push_back(Platform::FormatW(
      L"ID=%s", project && project->AsMPO()
                    ? project->AsMPO()->AsPM()->GetPropertyText(L"ProjectID", nullptr, L"").c_str()
                    : L""));
  lines.push_back(L"\n\n[GlobalLogics]");
  lines.push_back(L"; ID = Name");
  if (IAllocProvider* allocation = project ? project->AsAP() : nullptr) {
    for (ILogicProviderID* provider : allocation->GetLogicAllocList()) {
      ILogicID* id = provider ? provider->GetFirstLogicID() : nullptr;
      if (!id) continue;
      // The file holds the value less one, in at least four hex digits: a value of 17 is written
      // as 0x0010=Name.
      lines.push_back(
          Platform::FormatW(L"0x%04x=%s", id->GetValue() - 1, id->GetDisplayName(false, true).c_str()));
    }
  }
  AppendDeviceLists(project, lines, true);
  const std::string text = ListText(lines);
  WriteFileReplacing(fileName, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Writes only the short device lists, without headings. With no project the text is empty, and the
// write is still made with zero bytes.
void TMPProjectManager::ExportDeviceIDLists(const std::wstring& fileName) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::ExportDeviceIDLists"));
  std::vector<std::wstring> lines;
  AppendDeviceLists(activeProject_, lines, false);
  const std::string text = ListText(lines);
  WriteFileReplacing(fileName, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

namespace {

// The results that get a message of their own. A result added here needs a case in
// ImportMessageCode too, or it would be registered under the default code that 1 already uses.
constexpr std::int32_t kAnalyseResults[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1};

}  // namespace

// Status 1 and any unlisted status share the default code. The same mapping serves registration
// and display, so both sides agree on the code.
std::uint32_t ImportMessageCode(std::int32_t status) {
  switch (status) {
    case 0: return 0x8102001E;
    case 2: return 0xA1020036;
    case 3: return 0xA102003A;
    case 4: return 0xA102003B;
    case 5: return 0xA1020037;
    case 6: return 0xA1020038;
    case 7: return 0xA1020039;
    case 8: return 0xA1020050;
    case 9: return 0xA1020049;
    case 10: return 0xA102004E;
    default: return 0xA102002C;
  }
}

void RegisterImportMessages() {
  // The shown messages take their count as text: a project import hands its error text to the
  // same message, and a number read from a text argument would be garbage.
  static const std::vector<std::wstring> texts = [] {
    // The table entries below hold bare pointers into these strings, so the strings are static and
    // outlive the call. They are made once, in the order of kAnalyseResults, which lets one index
    // serve both.
    std::vector<std::wstring> made;
    for (std::int32_t result : kAnalyseResults) {
      std::wstring text = AnalyseResultMessage(result);
      // Both placeholders are two characters long, so the search can go on from the same place:
      // "%d of %d" becomes "%s of %d", then "%s of %s".
      for (std::size_t at = text.find(L"%d"); at != std::wstring::npos; at = text.find(L"%d", at))
        text.replace(at, 2, L"%s");
      made.push_back(text);
    }
    return made;
  }();
  std::vector<Qrbinfo_ns::MessageTableEntry> table;
  for (std::size_t i = 0; i < std::size(kAnalyseResults); ++i)
    table.push_back({ImportMessageCode(kAnalyseResults[i]), texts[i].c_str()});
  InfoFormatter().RegisterMessages(table.data(), static_cast<int>(table.size()));
}

// Only stores its arguments; the file is not read before Prepare. The device is a plain pointer
// and must stay alive until Execute is done.
TTFTViewFileImport::TTFTViewFileImport(IBaseDevice* device, std::wstring fileName)
    : device_(device), fileName_(std::move(fileName)) {}

TTFTViewFileImport::~TTFTViewFileImport() = default;

// Loads the file and analyses it against the device. The count goes out as text, so a count of 3
// gives "3", and a status other than 0 from the analysis stops the import.
std::int32_t TTFTViewFileImport::Prepare(std::uint32_t, std::wstring& errorText) {
  prepared_.control = CreateTFTImportExportControl();
  prepared_.data = std::make_unique<TTFTExportData>(device_);
  prepared_.count = 0;
  errorText.clear();
  if (!device_) return 1;
  if (!prepared_.data->LoadFromFile(fileName_)) {
    // Without the data, an Execute called in spite of the failure returns 1 instead of importing a
    // half-loaded file.
    prepared_.data.reset();
    errorText = L"0";
    return 1;
  }
  prepared_.data->Preset(0, prepared_.control.get());
  const std::int32_t status = prepared_.data->Analyse(prepared_.control.get(), &prepared_.count);
  errorText = std::to_wstring(prepared_.count);
  return status;
}

// Works on the data and control that Prepare left behind, so Prepare has to come first.
std::int32_t TTFTViewFileImport::Execute(std::uint32_t) {
  if (!prepared_.data || !prepared_.control) return 1;
  return prepared_.data->Import(prepared_.control.get());
}

}  // namespace Mpd_ns
