/*
 * Runs web requests for the rest of the program through one HTTP client, which Start creates and
 * Stop or the destructor releases. Query and DownloadLimited first let the client finish the
 * request and then copy the body out with Read, so a transfer blocks its caller. Both set the body
 * limit before the request, because it is state of the client that they share. The catalogue
 * window is a process-wide function under its own lock and does not need the client.
 */
#include "services/QRBServiceWeb.h"

#include <exception>
#include <mutex>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockStream.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Qrbsvc_web {

namespace {

constexpr std::uint32_t kQueryBufferSize = 16384;

std::mutex catalogueDialogLock;
TCatalogueDialog& InstalledCatalogueDialog() {
  static TCatalogueDialog dialog;
  return dialog;
}

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

TCatalogueDialog SetCatalogueDialog(TCatalogueDialog dialog) {
  std::lock_guard<std::mutex> lock(catalogueDialogLock);
  TCatalogueDialog previous = std::move(InstalledCatalogueDialog());
  InstalledCatalogueDialog() = std::move(dialog);
  return previous;
}

std::uint32_t CatalogVersionOf(const std::wstring& text) {
  std::uint32_t result = 0;
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    std::uint32_t number = 0;
    // Once the text is used up, start lies past its end and the remaining parts stay 0: for "2.1"
    // start goes 0, 2, 4, and 4 is beyond the size 3.
    if (start <= text.size()) {
      std::size_t end = text.find(L'.', start);
      if (end == std::wstring::npos) end = text.size();
      // A part that is no decimal number counts 0.
      for (std::size_t i = start; i < end; ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
          number = 0;
          break;
        }
        number = number * 10 + static_cast<std::uint32_t>(text[i] - L'0');
      }
      start = end + 1;
    }
    // Only the low byte of a part counts: 300 becomes 44 and cannot spill into its neighbour.
    result |= (number & 0xFF) << (24 - 8 * part);
  }
  return result;
}

std::uint32_t HexVersionOf(const std::wstring& text) {
  std::size_t first = text.size();
  while (first > 0 && HexDigit(text[first - 1]) >= 0) --first;
  // Shifting by four drops the oldest digits beyond eight: "123456789" gives 0x23456789. Without
  // trailing digits the result is 0.
  std::uint32_t result = 0;
  for (std::size_t i = first; i < text.size(); ++i) result = (result << 4) | static_cast<std::uint32_t>(HexDigit(text[i]));
  return result;
}

struct TQRBHTTPLoadProgress::TRunning {
  Qrbinfo_ns::TOPMRunable runable;
};

TQRBHTTPLoadProgress::TQRBHTTPLoadProgress() : task_(std::make_unique<TRunning>()) {}

// A transfer that ends early still finishes its progress display here, because the object goes out
// of scope on every return of the download.
TQRBHTTPLoadProgress::~TQRBHTTPLoadProgress() {
  if (task_->runable.IsRunning()) task_->runable.Finish(true);
}

void TQRBHTTPLoadProgress::Start(std::uint32_t, std::uint32_t total) {
  // The monitor takes signed 32-bit values, so larger sizes are held at INT32_MAX instead of
  // turning negative.
  task_->runable.Start(L"Download is running...", static_cast<std::int32_t>(std::min<std::uint32_t>(total, INT32_MAX)));
}

void TQRBHTTPLoadProgress::Progress(std::uint32_t, std::uint32_t position) {
  task_->runable.SetPosition(static_cast<std::int32_t>(std::min<std::uint32_t>(position, INT32_MAX)));
}

TQRBServiceWeb::TQRBServiceWeb(Qrbapp::IQRBApp* owner) : owner_(owner) {}

TQRBServiceWeb::~TQRBServiceWeb() {
  if (client_) client_->Release();
}

bool TQRBServiceWeb::Start(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != IID_IQRBServiceWeb) return false;
  if (!client_) client_ = CreateQRBHTTPClient();
  if (!client_) Qrbinfo_ns::InfoFormatter().PrintMessage(0x402, L"TQRBServiceWeb::Start - the HTTP client cannot start");
  AddInterface(IID_IQRBServiceWeb);
  return client_ != nullptr;
}

bool TQRBServiceWeb::Stop(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != IID_IQRBServiceWeb) return false;
  if (client_) client_->Release();
  // Cleared so that the destructor does not release the client again and requests answer
  // kWebNoClient until the next Start.
  client_ = nullptr;
  return true;
}

std::uint32_t TQRBServiceWeb::Query(const std::wstring& url, std::wstring& text) {
  text = L"ERROR: QRB HTTP Client not ready";
  if (!client_) return kWebNoClient;
  client_->SetBodyLimit(0);
  std::uintptr_t handle = 0;
  std::uint32_t code = client_->Request(nullptr, url, handle);
  if (code != kWebOK) {
    text = Platform::FormatW(L"ERROR: QRB HTTP Client query failed. ResultCode(0x%08x)", code);
    return code;
  }
  std::vector<char> buffer(kQueryBufferSize);
  std::uint32_t size = kQueryBufferSize;
  code = client_->Read(handle, buffer.data(), size);
  if (code != kWebOK) return code;
  // Well-formed UTF-8 is read as such, anything else as Latin text (code page 1252).
  text = Platform::FromNarrow(std::string_view(buffer.data(), size));
  return kWebOK;
}

std::uint32_t TQRBServiceWeb::Download(const std::wstring& url, Bo_ns::TQRBMemoryStream& stream) {
  return DownloadLimited(url, stream, 0);
}

std::uint32_t TQRBServiceWeb::DownloadLimited(const std::wstring& url, Bo_ns::TQRBMemoryStream& stream,
                                              std::uint32_t limit) {
  if (!client_) return kWebNoClient;
  client_->SetBodyLimit(limit);
  TQRBHTTPLoadProgress progress;
  std::uintptr_t handle = 0;
  std::uint32_t code = client_->Request(&progress, url, handle);
  // Reset before the result is checked, so that a failed request does not leave its limit behind
  // in the shared client.
  client_->SetBodyLimit(0);
  if (code != kWebOK) return code;
  std::uint32_t size = 0;
  // With size 0 a body that is not empty cannot fit, so this call asks for the length: 5000 bytes
  // answer 104 with size 5000, and the second Read copies into the stream sized to that.
  code = client_->Read(handle, stream.Memory(), size);
  if (code == kWebBufferTooSmall) stream.SetSize(size);
  size = static_cast<std::uint32_t>(stream.Size());
  code = client_->Read(handle, stream.Memory(), size);
  stream.SetPosition(0);
  return code;
}

std::uint32_t TQRBServiceWeb::ShowCatalogue(const std::wstring& index, TCatalogueItem& item,
                                            const std::wstring& filter) {
  TCatalogueDialog dialog;
  {
    std::lock_guard<std::mutex> lock(catalogueDialogLock);
    // Copied so that the lock is free while the modal window runs; otherwise SetCatalogueDialog
    // would block until it closed.
    dialog = InstalledCatalogueDialog();
  }
  if (!dialog) return kWebNothingChosen;
  TCatalogueItem chosen;
  if (dialog(this, index, filter, chosen) != kWebOK) return kWebNothingChosen;
  item = chosen;
  return kWebOK;
}

IQRBServiceWeb* IQRBServiceWeb::Create(Qrbapp::IQRBApp* owner) {
  try {
    return new TQRBServiceWeb(owner);
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x402, L"Could not create TQRBServiceWeb: %s",
                                             Platform::FromUtf8(error.what()).c_str());
  } catch (...) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x402, L"Could not create TQRBServiceWeb: %s", L"unknown");
  }
  return nullptr;
}

}  // namespace Qrbsvc_web
