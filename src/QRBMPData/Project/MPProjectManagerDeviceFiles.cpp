// Device files (".qx9"): one device with the project's global data exported into a file or a
// stream, and a device of the project replaced in place by a file or by the configuration a
// device delivered. Reading always goes through the temporary project.
#include <unistd.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinStreamHeader.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPData/Project/MPProjectManagerTFT.h"
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTImportExportControl.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/FileTypes.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "QRBUtil/IQRBApp.h"

using Bo_ns::TBlockFilterProgress;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

namespace Mpd_ns {

namespace {

namespace fs = std::filesystem;
using namespace ProjectFiles;

// A device file begins with the global data block, so its leading bytes name this kind and not the
// kind of the device that follows.
constexpr std::int32_t kGlobalDataKind = 1;
constexpr std::uint32_t kDeviceFileMode =
    Bo_ns::BF_MODE_UTF16 | Bo_ns::BF_MODE_CRC | Bo_ns::BF_MODE_FIRST_CALL;  // 0x46
constexpr std::uint16_t kOperationExport = 4;
constexpr std::uint16_t kOperationReplace = 2;

// Gives successive writes in this process different temporary names; being atomic, it does so
// across threads as well.
std::atomic<unsigned> exportTempCounter{0};

// The file kind that the stream's first four bytes name.
std::int32_t StreamKind(Platform::Stream& stream) {
  std::uint8_t magic[4] = {};
  stream.SetPosition(0);
  const std::size_t read = stream.Read(magic, sizeof magic);
  stream.SetPosition(0);
  Platform::MemoryStream head;
  // Only the bytes really read are passed on, so a stream shorter than four bytes is not padded
  // with zeros.
  head.Write(magic, read);
  return Qrbutil_ns::GetStreamFileType(head);
}

}  // namespace

// Writes the data under a temporary name in the destination's own folder and renames it onto the
// destination. A common folder keeps the rename within one file system. The rename is tried only
// after the write has succeeded, so a failed write never touches the destination.
bool TMPProjectManager::WriteFileReplacing(const std::wstring& fileName, const std::uint8_t* data,
                                           std::size_t size) {
  // A bare name such as "dev.qx9" has no folder part and uses ".", the current directory.
  const std::wstring folder = HasFolder(fileName) ? FolderOf(fileName) : std::wstring(L".");
  // The sweep comes before the new temporary file is created, so it cannot remove the one this
  // call is about to write.
  RemoveStaleTempFiles(folder, NameOf(fileName));
  const std::wstring temp = TempFileName(folder, NameOf(fileName), exportTempCounter.fetch_add(1));
  std::wstring error;
  bool ok = saveTarget_->WriteDurable(temp, data, size, error);
  if (ok) ok = saveTarget_->Rename(temp, fileName, error);
  if (!ok) {
    // The error_code overload reports failure without throwing, so a temporary file that cannot be
    // removed does not stop the message below.
    std::error_code ec;
    fs::remove(NativePath(temp), ec);
    InfoFormatter().PrintMessage(0x2003, L"Could not write \"%s\": %s", fileName.c_str(),
                                 error.c_str());
  }
  return ok;
}

// The stream overload takes the same manager lock again, so this lock must stay re-enterable by
// the thread that holds it.
bool TMPProjectManager::ExportDevice(IBaseDevice* device, const std::wstring& fileName) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::ExportDevice"));
  Platform::MemoryStream stream;
  // Written whole into memory first: a failed write leaves an earlier file as it was.
  bool ok = ExportDevice(device, &stream);
  if (ok)
    ok = WriteFileReplacing(fileName, stream.Memory(), static_cast<std::size_t>(stream.Size()));
  if (!ok)
    InfoFormatter().PrintMessage(0x2003, L"Export Device failed to: \"%s\"!", fileName.c_str());
  return ok;
}

// Writes two root blocks, the project's global data and then the device. ReplaceDevice depends on
// this order: it tests the leading bytes for the global data kind and reads "QG6" first. On
// failure the stream may already hold part of the output, so the caller has to drop it, as the
// file overload does with its memory stream.
bool TMPProjectManager::ExportDevice(IBaseDevice* device, Platform::Stream* stream) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::ExportDevice"));
  const std::int32_t kind = GetDeviceFileType(device);
  if (kind == 0 || !stream || !activeProject_) {
    InfoFormatter().PrintMessage(0x2003,
                                 L"Export Device failed: could not determine target file type!");
    return false;
  }
  IGlobalData* global = activeProject_->GetGlobalData();
  // Both results start as errors, so a block that is skipped or cut short by an exception counts
  // as failed.
  std::int16_t first = Bo_ns::BF_GENERAL_ERROR;
  std::int16_t second = Bo_ns::BF_GENERAL_ERROR;
  {
    TFileOperationScope state(activeProject_, kOperationExport);
    Bo_ns::TBigBinaryFilter filter(stream, kDeviceFileMode, &versions_);
    try {
      if (global && global->AsBO()) first = filter.Write(L"QG6", global->AsBO());
      second = filter.Write(KindText(kind).c_str(), device->AsMPO()->AsBO());
    } catch (const std::exception& error) {
      InfoFormatter().PrintMessage(0x2003, L"Export Device failed: %s",
                                   Platform::FromUtf8(error.what()).c_str());
      second = Bo_ns::BF_GENERAL_ERROR;
    }
  }
  // Both root blocks belong to the file: a device without its global data is no device file.
  return first < Bo_ns::BF_FIRST_ERROR && second < Bo_ns::BF_FIRST_ERROR;
}

// Loads the whole file into memory, because ReplaceDevice moves back to the start of its stream
// several times. False covers an unreadable file, a refused replace and a user who answered no.
bool TMPProjectManager::ImportDevice(IBaseDevice* device, const std::wstring& fileName) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::ImportDevice"));
  Platform::MemoryStream stream;
  try {
    stream.LoadFromFile(NativePath(fileName));
  } catch (const std::exception& error) {
    InfoFormatter().PrintMessage(0x2003, L"Import Device failed to read \"%s\": %s",
                                 fileName.c_str(), Platform::FromUtf8(error.what()).c_str());
    return false;
  }
  const std::wstring source = Platform::FormatW(L"file %s", fileName.c_str());
  NotifyProgress(PMEV_STEP_BEGIN);
  // The true lets ReplaceDevice question the user when the IDs differ. The 0 goes to a parameter
  // that has no name there and is not used.
  const bool replaced = ReplaceDevice(&stream, device, true, source, 0, false);
  if (replaced && activeProject_) activeProject_->AddHistoryMessage(source, true);
  NotifyProgress(PMEV_STEP_END);
  return replaced;
}

// Reads the stream into a new device of the temporary project, checks it there, and only then
// overwrites the contents of the given device. The device object itself stays, along with its ID
// and ProjectID, so pointers to it remain valid. The refusals before the copy leave its content as
// it was.
bool TMPProjectManager::ReplaceDevice(Platform::Stream* stream, IBaseDevice* device, bool ask,
                                      const std::wstring& source, std::uint32_t, bool plainText) {
  Qrbinfo_ns::TFunctionProf profile(L"TMPProjectManager::ReplaceDevice", this, 0, false);
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::ReplaceDevice"));
  if (!stream || !device || !activeProject_ || !device->AsMPO()) return false;

  const std::int32_t kind = StreamKind(*stream);
  Bo_ns::TBinStreamHeader header(stream, true);
  std::uint32_t mode = kDeviceFileMode;
  // The configuration a device delivers carries its texts without the encoding flag.
  if (plainText) mode &= ~Bo_ns::BF_MODE_UTF16;
  if (QRBMode() >= 1) mode |= Bo_ns::BF_MODE_NO_PREVIEW_CHECK;
  if (kind != kGlobalDataKind) return false;
  // The block kind to read comes from the device being replaced, not from the stream.
  const std::int32_t fileKind = GetDeviceFileType(device);
  if (fileKind == 0) {
    InfoFormatter().ShowMessageID(0xA102000B, L"!O");
    return false;
  }

  IMPProject* active = activeProject_;
  IMPProject* temp = CreateTemp(1);
  if (!temp) return false;
  int answer = Qrbinfo_ns::kAnswerYes;
  // Whatever way the replace ends, the active project checks item IDs again.
  TNoIDCheckScope activeCheck(active);
  // The data is read into a new device of the same kind as the one to replace. If none can be
  // created, status keeps its error value and the replace is refused below.
  IBaseDevice* loaded = AddDevice(device->GetDeviceKind(), temp, TBlockFilterProgress{});
  std::int16_t status = Bo_ns::BF_GENERAL_ERROR;
  std::wstring messages;
  std::uint32_t versionRead = 0;
  std::uint32_t lowestRead = 0;
  {
    TNoIDCheckScope tempCheck(temp);
    stream->SetPosition(0);
    Bo_ns::TBigBinaryFilter filter(stream, mode, &versions_);
    try {
      IGlobalData* global = temp->GetGlobalData();
      if (global && global->AsBO()) filter.Read(L"QG6", global->AsBO());
      if (loaded) status = filter.Read(KindText(fileKind).c_str(), loaded->AsMPO()->AsBO());
      else filter.AddMessage(Bo_ns::BF_GENERAL_ERROR, L"no device to read into");
    } catch (const std::exception& error) {
      filter.AddMessage(Bo_ns::BF_GENERAL_ERROR, Platform::FromUtf8(error.what()));
      status = Bo_ns::BF_GENERAL_ERROR;
    }
    // The result of reading the global data is not kept separately. If the filter reports a worse
    // error than the device block returned, that one counts, so a device that read well can still
    // be refused.
    if (status < filter.GetResult() && filter.GetResult() >= Bo_ns::BF_FIRST_ERROR)
      status = filter.GetResult();
    // The texts and version numbers are copied out here because ShowOpenError needs them after the
    // filter has gone.
    filter.GetMessagesText(messages);
    versionRead = filter.GetVersions()->fileVersionRead;
    lowestRead = filter.GetVersions()->lowestSoftwareVersionRead;
  }
  {
    TNoIDCheckScope tempCheck(temp);
    Bo_ns::TBlockFilterRefSystem pass(Bo_ns::BF_MODE_PASS, true);
    pass.Write(L"Project", ProjectBO(temp));
    temp->ReInitAllAudioIDs();
    temp->RunAfterLoadProcs(plsFixing);
    Qrbinfo_ns::TQRBFI trace(L"ProjectTmp->AsMPO().FixData(NULL)");
    // The loaded device is put in order inside the temporary project before it is compared or
    // copied. In this method the finalize stage runs only for the active project, at the end.
    temp->AsMPO()->FixData(nullptr);
  }
  // A refused replace drops the temporary project at once: while it lives, the active project
  // carries the temporary project's ID.
  if (status >= Bo_ns::BF_FIRST_ERROR || !loaded) {
    DiscardTemp();
    ShowOpenError(status, versionRead, lowestRead, messages);
    return false;
  }

  Bo_ns::IQRBPropertyManager* own = device->AsMPO()->AsPM();
  Bo_ns::IQRBPropertyManager* other = loaded->AsMPO()->AsPM();
  const std::uint8_t ownMode = own->GetPropertyUInt8(L"WizMode", true);
  // A device with WizMode 0 accepts a loaded device of whatever mode; otherwise both must match.
  // Own mode 6 with loaded mode 1 is refused, while own mode 0 with loaded mode 6 goes on.
  if (ownMode != 0 && other->GetPropertyUInt8(L"WizMode", true) != ownMode) {
    DiscardTemp();
    InfoFormatter().ShowMessageID(0x21020024, L"!O");
    return false;
  }
  // Each difference adds its own sentence, so an empty text means that both IDs agree. With device
  // ID 3 here and 5 in the file, the user reads "Current device ID is 3, loaded device ID is 5."
  std::wstring question;
  const std::wstring ownProjectID = PropertyText(device->AsMPO(), L"ProjectID");
  const std::wstring otherProjectID = PropertyText(loaded->AsMPO(), L"ProjectID");
  if (ownProjectID != otherProjectID)
    question += Platform::FormatW(L"Current project ID is %s, loaded device project ID is %s.\n",
                                  ownProjectID.c_str(), otherProjectID.c_str());
  const std::uint32_t ownID = device->AsMPO()->AsBO()->GetID();
  const std::uint32_t otherID = loaded->AsMPO()->AsBO()->GetID();
  if (ownID != otherID)
    question += Platform::FormatW(L"Current device ID is %d, loaded device ID is %d.\n",
                                  static_cast<int>(ownID), static_cast<int>(otherID));
  // With equal IDs, or with ask false, the answer keeps its initial yes and the replace goes ahead
  // without a question.
  if (!question.empty() && ask) {
    question += L"\nReplace device with loaded data?";
    answer = InfoFormatter().ShowMessageID(0x6102000D, L"YN", question.c_str());
  }
  // The TFT data (views, palettes, fonts, pictures) of the loaded device follows it.
  Bo_ns::TBlockFilterVersion local = versions_;
  TPreparedTFTImport tft;
  // Here a refused analysis stops the replace, and it does so before the device is overwritten. A
  // base configuration load instead goes on without the TFT data.
  if (const std::int32_t code = PrepareTFTImport(tft, loaded, device, 2, &local); code != 0) {
    DiscardTemp();
    InfoFormatter().ShowMessageID(ImportMessageCode(code), L"O", std::to_wstring(tft.count).c_str());
    return false;
  }

  bool result = false;
  if (answer == Qrbinfo_ns::kAnswerYes) {
    TFileOperationScope state(active, kOperationReplace);
    // The loaded device takes the ID of the device it replaces before the copy. If the device is 3
    // and the file says 5, the source becomes 3, so the copy does not carry the 5 into the
    // project.
    if (Bo_ns::IItemIDProviding* providing = loaded->AsItemIDProviding())
      if (Bo_ns::IItemIDProvider* provider = providing->GetItemIDProvider())
        provider->SetIDValue(ownID, true);
    {
      TNoIDCheckScope copyCheck(active);
      Bo_ns::IBlockObject::CopyFrom(device->AsMPO()->AsBO(), loaded->AsMPO()->AsBO(), &versions_);
    }
    // The copy brought in the loaded ProjectID; the value saved before it goes back.
    // DoLoadBaseConfig gets the same outcome by changing the source first.
    own->SetPropertyText(L"ProjectID", ownProjectID);
    {
      Bo_ns::TBlockFilterRefSystem pass(Bo_ns::BF_MODE_PASS, true);
      pass.Write(L"Device", device->AsMPO()->AsBO());
    }
    if (!source.empty())
      active->AddHistoryMessage(
          Platform::FormatW(L"Device %s replaced from %s",
                            device->AsMPO()->GetDescriptionText().c_str(), source.c_str()),
          true);
    result = true;
    // The import prepared earlier is carried out only once the device has its new content, and the
    // fixing procedures of its project follow.
    ImportPreparedTFT(tft);
    if (IMPProject* owner = device->AsMPO()->GetProject()) owner->RunAfterLoadProcs(plsFixing);
  }
  // Reads from the temporary project, so it has to stay ahead of DiscardTemp.
  TakeOverCategories(active, temp);
  DiscardTemp();
  if (result) {
    {
      Bo_ns::TBlockFilterRefSystem pass(Bo_ns::BF_MODE_PASS, true);
      pass.Write(L"Project", ProjectBO(active));
    }
    active->AsMPO()->FixData(ResultInfosOf(active));
    // Ended by hand rather than at the end of the method, so that the audio IDs and the finalize
    // procedures are handled with item ID checks on again.
    activeCheck.Release();
    active->ReInitAllAudioIDs();
    active->RunAfterLoadProcs(plsFinalize);
  }
  return result;
}

TPreparedTFTImport::TPreparedTFTImport() = default;
TPreparedTFTImport::~TPreparedTFTImport() {
  // The export data holds references into the target project; it goes before the control.
  data.reset();
  control.reset();
}

// Collects the source's TFT data and copies it into export data bound to the target, which is what
// prepared keeps; the collected original ends with this call. Returns 0 when the import may go
// ahead, 1 when source or target is null, and otherwise the code of the analysis. The control is
// created first, so it is in place even after a null argument, when data is not filled.
std::int32_t PrepareTFTImport(TPreparedTFTImport& prepared, IBaseDevice* source,
                              IBaseDevice* target, int preset,
                              const Bo_ns::TBlockFilterVersion* versions) {
  prepared.control = CreateTFTImportExportControl();
  prepared.count = 0;
  if (!source || !target) return 1;
  TTFTExportData exported(source);
  exported.Collect();
  prepared.data = std::make_unique<TTFTExportData>(target);
  {
    IMPProject* project = target->AsMPO() ? target->AsMPO()->GetProject() : nullptr;
    // The scope accepts a null project, which is the case for a target without a project object.
    TNoIDCheckScope check(project);
    prepared.data->AsBO()->CopyFrom(exported.AsBO(), versions);
  }
  // The preset has to be entered in the control before Analyse, which works on that same control.
  prepared.data->Preset(preset, prepared.control.get());
  return prepared.data->Analyse(prepared.control.get(), &prepared.count);
}

// Does nothing if the preparation did not get as far as data and control. It does not look at the
// analysis result, so callers must test the code from PrepareTFTImport first, as both do.
void ImportPreparedTFT(TPreparedTFTImport& prepared) {
  if (prepared.data && prepared.control) prepared.data->Import(prepared.control.get());
}

}  // namespace Mpd_ns
