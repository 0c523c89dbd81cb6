#include "QRBInstaller/InstallItem.h"

#include <cstdlib>
#include <filesystem>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/PropertyDescription.h"
#include "QRBInstaller/InstallerLog.h"
#include "QRBInstaller/SupportFolder.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/InfoFormatter.h"

namespace Inst_ns {

namespace fs = std::filesystem;

namespace {

struct FileTypeRow {
  std::int32_t value;
  const wchar_t* name;
  const wchar_t* description;
};

constexpr FileTypeRow kFileTypes[] = {
    {1, L"dft_ProgrammDLL", L"A loadable library file with executable program code"},
    {2, L"dft_InnoSetupExe", L"An excecutable InnoSetup installer program file"},
    {3, L"dft_Exe", L"An excecutable program file"},
    {4, L"dft_COMSvrExe", L"A COM server program file"},
    {5, L"dft_BinRessource", L"A Binary resource file"},
    {6, L"dft_OCX", L"Active X Control"},
};

}  // namespace

const wchar_t* GetFileTypeName(std::int32_t type) {
  for (const auto& row : kFileTypes)
    if (row.value == type) return row.name;
  return L"<UNKNOWN enum value>";
}

const wchar_t* GetFileTypeDescription(std::int32_t type) {
  for (const auto& row : kFileTypes)
    if (row.value == type) return row.description;
  return L"";
}

// ---- TQRBInstallItemPM ----

TQRBInstallItemPM::TQRBInstallItemPM(TQRBInstallItem* item, std::uint32_t* version)
    : Bo_ns::IQRBClass(static_cast<Bo_ns::TQRBClassInfo*>(nullptr)),
      Bo_ns::TQRBPropertyManager(nullptr),
      item_(item) {
  using namespace Bo_ns;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Version", &ttypUInt32, tstor(version, 0, 32), &taccReadWrite, &tpresPlain},
      {L"V4", &ttypUInt32, tstor(version, 0, 8), &taccReadWrite, &tpresPlain},
      {L"V3", &ttypUInt32, tstor(version, 8, 8), &taccReadWrite, &tpresPlain},
      {L"V2", &ttypUInt32, tstor(version, 16, 8), &taccReadWrite, &tpresPlain},
      {L"V1", &ttypUInt32, tstor(version, 24, 8), &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, 5, PROP_GROUP_FIXED_NAME);
}

// ---- TQRBInstallItem ----

TQRBInstallItem::TQRBInstallItem(Bo_ns::IBlockObject* parent, std::uint32_t id)
    : TBlockObject(parent, id, false, 0),
      description_(this, 255, L"", Bo_ns::VS_BIG_SIZE, nullptr),
      label_(this, 64, L"", 0, nullptr),
      fileData_(new Bo_ns::TBlockStream(this, 0)),
      fileName_(this, 1024, L"", Bo_ns::VS_BIG_SIZE, nullptr),
      destination_(this, 1024, L"", Bo_ns::VS_BIG_SIZE, nullptr),
      properties_(new TQRBInstallItemPM(this, &version_)) {}

TQRBInstallItem::~TQRBInstallItem() {
  delete properties_;
  Bo_ns::AnnounceDelete(fileData_);
  delete fileData_;
}

void TQRBInstallItem::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOUInt32(L"Version", &version_);
  values->DoIOUInt32(L"CRC", &crc_);
  values->DoIOInt32(L"FileType", &fileType_);
  values->DoIOValue(L"Label", &label_);
  values->DoIOValue(L"Description", &description_);
  values->DoIOValue(L"FileName", &fileName_);
  values->DoIOValue(L"Destination", &destination_);
  EndIO(values);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* data = fileData_;
  filter->DoIONamedBO(L"&File", &data, 0);
}

Bo_ns::TQRBMemoryStream* TQRBInstallItem::GetFileData() {
  return fileData_ ? fileData_->GetStream() : nullptr;
}

bool TQRBInstallItem::SetFileType(std::int32_t type) {
  if (fileType_ == type) return false;
  fileType_ = type;
  return true;
}

bool TQRBInstallItem::SetVersion(std::uint32_t version) {
  if (version_ == version) return false;
  version_ = version;
  properties_->RefreshCachedValues();
  return true;
}

bool TQRBInstallItem::SetLabel(const std::wstring& label) { return label_.SetText(label); }
bool TQRBInstallItem::SetDescription(const std::wstring& description) {
  return description_.SetText(description);
}
bool TQRBInstallItem::SetDestination(const std::wstring& destination) {
  return destination_.SetText(destination);
}

std::uint32_t TQRBInstallItem::CalcDataCRC() {
  Bo_ns::TQRBMemoryStream* data = GetFileData();
  if (!data || data->Size() == 0) return 0;
  data->SetPosition(0);
  const std::uint32_t crc = Qrbutil_ns::CalcStreamCRC32(*data, 0);
  data->SetPosition(0);
  return crc;
}

std::wstring TQRBInstallItem::GetDestination(bool expand) {
  properties_->RefreshCachedValues();
  std::wstring text = EvaluateTextTemplate(destination_.GetText(), properties_, this);
  if (!expand) return text;
  std::wstring expanded;
  std::int32_t length = 0;
  if (ExpandEnvironmentText(text, 1024, expanded, length)) return expanded;
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kLogError,
      L"TQRBInstallItem::GetDestination - Failed to expand environments for : \"%s\"; Ret : %i",
      destination_.GetChars(), length);
  return text;
}

void TQRBInstallItem::LoadFile(const std::wstring& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(path), ec).lexically_normal();
  const std::wstring fullText = full.wstring();
  // A block holds at most 2 GiB; a larger file cannot be carried and is never read.
  const bool carried =
      !ec && fs::is_regular_file(full, ec) && fs::file_size(full, ec) < 0x80000000u && !ec;
  if (!carried)
    throw EQRBInstallItemErr(Platform::FormatW(
        L"TQRBInstallItem::LoadFile - Item-Label(%s) ID(%u) Got invalid path(%s)!",
        label_.GetChars(), GetID(), fullText.c_str()));
  fileName_.SetText(full.filename().wstring());
  try {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        kLogDebug, L"TQRBInstallItem::LoadFile - Open file : \"%s\" ...", fullText.c_str());
    Platform::MemoryStream bytes;
    bytes.LoadFromFile(full);
    Bo_ns::TQRBMemoryStream* data = GetFileData();
    if (!data)
      throw EQRBInstallItemErr(
          Platform::FormatW(L"TQRBInstallItem::LoadFile - Item-Label(%s) ID(%u) Got NO data "
                            L"destination, path(%s)! UNKOWN error",
                            label_.GetChars(), GetID(), fullText.c_str()));
    sourcePath_ = fullText;
    data->Clear();
    if (bytes.Size() > 0) data->WriteBuffer(bytes.Memory(), static_cast<std::size_t>(bytes.Size()));
    crc_ = CalcDataCRC();
    if (version_ == 0) {
      const std::uint32_t fileVersion = Qrbutil_ns::GetFileVersionValue(fullText);
      if (fileVersion != 0) {
        Qrbinfo_ns::InfoFormatter().PrintMessage(
            kLogDebug,
            L"TQRBInstallItem::LoadFile - Auto set version : 0x%08x for file- : \"%s\" ...",
            fileVersion, fullText.c_str());
        SetVersion(fileVersion);
      }
    }
  } catch (const EQRBInstallItemErr&) {
    throw;
  } catch (const Qrbutil_ns::Exception& e) {
    throw EQRBInstallItemErr(
        Platform::FormatW(L"TQRBInstallItem::LoadFile - Item-Label(%s) ID(%u) Failed to open file, "
                          L"path(%s)!\nErr: %s",
                          label_.GetChars(), GetID(), fullText.c_str(), e.Message().c_str()));
  } catch (const std::exception& e) {
    const std::wstring message = Platform::FromUtf8(e.what());
    throw EQRBInstallItemErr(
        Platform::FormatW(L"TQRBInstallItem::LoadFile - Item-Label(%s) ID(%u) Failed to open file, "
                          L"path(%s)!\nErr: %s",
                          label_.GetChars(), GetID(), fullText.c_str(), message.c_str()));
  } catch (...) {
    throw EQRBInstallItemErr(
        Platform::FormatW(L"TQRBInstallItem::LoadFile - Item-Label(%s) ID(%u) Failed to load file, "
                          L"path(%s)! UNKOWN error",
                          label_.GetChars(), GetID(), fullText.c_str()));
  }
}

void TQRBInstallItem::CreateInstallFile(const std::wstring& path) {
  Bo_ns::TQRBMemoryStream* data = GetFileData();
  if (!data)
    throw EQRBInstallItemErr(
        Platform::FormatW(L"TQRBInstallItem::CreateInstallFile - Failed to create file, NO "
                          L"FileData available! Item-Label(%s) ID(%u) "
                          L"path(%s)",
                          label_.GetChars(), GetID(), path.c_str()));
  try {
    Platform::FileStream file(fs::path(path), Platform::FileStream::Mode::Create);
    if (data->Size() > 0) file.WriteBuffer(data->Memory(), static_cast<std::size_t>(data->Size()));
  } catch (const std::exception&) {
    throw EQRBInstallItemErr(
        Platform::FormatW(L"TQRBInstallItem::CreateInstallFile - Failed to write file, Could NOT "
                          L"create file! Item-Label(%s) ID(%u) "
                          L"path(%s)",
                          label_.GetChars(), GetID(), path.c_str()));
  }
}

// ---- destination templates ----

std::wstring EvaluateTextTemplate(const std::wstring& text, Bo_ns::IQRBPropertyManager* properties,
                                  Bo_ns::IBlockObject* context) {
  std::wstring out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find(L"${", pos);
    if (open == std::wstring::npos) break;
    const std::size_t close = text.find(L'}', open + 2);
    if (close == std::wstring::npos) break;
    out.append(text, pos, open - pos);
    const std::wstring expression =
        Platform::Trim(std::wstring_view(text).substr(open + 2, close - open - 2));
    std::wstring value;
    bool resolved = false;
    if (Bo_ns::IQRBExpressionEvaluator* evaluator = Bo_ns::GetExpressionEvaluator()) {
      std::int32_t number = 0;
      if (evaluator->EvaluateInt(expression, context, number)) {
        value = std::to_wstring(number);
        resolved = true;
      }
    }
    if (!resolved && properties && properties->HasProperty(expression.c_str(), false)) {
      value = properties->GetPropertyValueText(expression.c_str(), 0, L"");
      resolved = true;
    }
    if (resolved) out += value;
    else out.append(text, open, close + 1 - open);
    pos = close + 1;
  }
  out.append(text, pos, std::wstring::npos);
  return out;
}

bool ExpandEnvironmentText(const std::wstring& text, std::size_t maxChars, std::wstring& result,
                           std::int32_t& length) {
  std::wstring out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find(L'%', pos);
    if (open == std::wstring::npos) break;
    const std::size_t close = text.find(L'%', open + 1);
    if (close == std::wstring::npos) break;
    out.append(text, pos, open - pos);
    const std::wstring name = text.substr(open + 1, close - open - 1);
    std::wstring value;
    bool found = false;
    if (Platform::CompareNoCase(name, kSupportFolderVariable) == 0) {
      value = SupportFolderPath().wstring();
      found = true;
    } else if (!name.empty()) {
      if (const char* env = std::getenv(Platform::ToUtf8(name).c_str())) {
        value = Platform::FromUtf8(env);
        found = true;
      }
    }
    if (found) {
      out += value;
      pos = close + 1;
    } else {
      // Not a variable: the first '%' stands for itself, as the system's expansion keeps it.
      out.append(text, open, close - open);
      pos = close;
    }
  }
  out.append(text, pos, std::wstring::npos);
  length = static_cast<std::int32_t>(out.size() + 1);
  if (out.size() + 1 > maxChars) return false;
  result = std::move(out);
  return true;
}

}  // namespace Inst_ns
