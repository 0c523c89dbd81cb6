#pragma once
// The web service ("QRBSvcWeb"): short texts and downloads over HTTP through the program's own
// HTTP client, and the online resource catalogue, a modal window that the GUI installs. The
// client talks only to the addresses its callers give; every transfer is http or https (also
// after a redirect), bounded in time and size.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "QRBData/QrbClassBroker.h"
#include "services/QRBAppServiceBase.h"

namespace Bo_ns {
class TQRBMemoryStream;
}

namespace Qrbsvc_web {

// {2D346ACF-B4B4-41BE-A380-FFCB51BB85E0}
inline constexpr Platform::Guid IID_IQRBServiceWeb = Bo_ns::MakeClassID(
    0x2D346ACF, 0xB4B4, 0x41BE, {0xA3, 0x80, 0xFF, 0xCB, 0x51, 0xBB, 0x85, 0xE0});

// Result codes: 0 success; the rest from the client unchanged.
inline constexpr std::uint32_t kWebOK = 0;
inline constexpr std::uint32_t kWebBufferTooSmall = 104;
inline constexpr std::uint32_t kWebNoClient = 200;
inline constexpr std::uint32_t kWebNothingChosen = 201;
// A download refused: larger than its limit.
inline constexpr std::uint32_t kWebRefused = 301;
// An HTTP status of 400 or above answers 1000 + status; a transport error 2000 + the curl code.
inline constexpr std::uint32_t kWebHTTPStatusBase = 1000;
inline constexpr std::uint32_t kWebTransportBase = 2000;
// The largest body a download or query takes.
inline constexpr std::uint32_t kWebBodyLimit = 64u * 1024u * 1024u;

// Told of a transfer's size and progress, on the thread that runs the request.
class IQRBHTTPClientListener {
 public:
  virtual void Start(std::uint32_t unused, std::uint32_t total) = 0;
  virtual void Progress(std::uint32_t unused, std::uint32_t position) = 0;

 protected:
  ~IQRBHTTPClientListener() = default;
};

class IQRBHTTPClient {
 public:
  virtual void Release() = 0;
  // Runs the request to its end; the body stays for Read until the next request.
  virtual std::uint32_t Request(IQRBHTTPClientListener* listener, const std::wstring& url,
                                std::uintptr_t& handle) = 0;
  // Copies the body into the buffer; 104 with size the size needed when it does not fit.
  virtual std::uint32_t Read(std::uintptr_t handle, void* buffer, std::uint32_t& size) = 0;
  // The largest body the next requests take (0: kWebBodyLimit); a larger one answers 301.
  virtual void SetBodyLimit(std::uint32_t limit) = 0;

 protected:
  ~IQRBHTTPClient() = default;
};

// The program's client on libcurl; null when curl cannot start.
IQRBHTTPClient* CreateQRBHTTPClient();

struct TCatalogueItem {
  std::uint32_t CatalogVersion = 0;
  std::wstring Type;
  std::wstring Name;
  std::wstring URL;
  std::wstring Text1;
  std::wstring Text2;
  std::int32_t Filesize = 0;
  std::uint32_t Version = 0;
  std::wstring Text3;
};

// "2.1" -> 0x02010000: four dot-separated decimal numbers, one byte each, the first on top.
std::uint32_t CatalogVersionOf(const std::wstring& text);
// The trailing run of hexadecimal digits: "5F3A1B00" -> 0x5F3A1B00, "2021-04-27" -> 0x27.
std::uint32_t HexVersionOf(const std::wstring& text);

class IQRBServiceWeb;

// The catalogue window: runs modally on the index text and type filter; 0 with the chosen item,
// 201 without a choice.
using TCatalogueDialog = std::function<std::uint32_t(IQRBServiceWeb* service, const std::wstring& index,
                                                     const std::wstring& filter, TCatalogueItem& item)>;
// Installs the window (empty removes it) and returns the one before.
TCatalogueDialog SetCatalogueDialog(TCatalogueDialog dialog);

class IQRBServiceWeb {
 public:
  virtual Qrbapp::IQRBAppService* AsService() = 0;
  virtual std::uint32_t Query(const std::wstring& url, std::wstring& text) = 0;
  virtual std::uint32_t Download(const std::wstring& url, Bo_ns::TQRBMemoryStream& stream) = 0;
  virtual std::uint32_t ShowCatalogue(const std::wstring& index, TCatalogueItem& item,
                                      const std::wstring& filter) = 0;
  // Download with a limit of the body's size (0: kWebBodyLimit); a larger body answers 301.
  virtual std::uint32_t DownloadLimited(const std::wstring& url, Bo_ns::TQRBMemoryStream& stream,
                                        std::uint32_t limit) = 0;

  // The service, or null (logged "Could not create TQRBServiceWeb: %s").
  static IQRBServiceWeb* Create(Qrbapp::IQRBApp* owner);
  static const Platform::Guid& GetServiceID() { return IID_IQRBServiceWeb; }

 protected:
  ~IQRBServiceWeb() = default;
};

// Progress of a download on the process-wide progress monitor.
class TQRBHTTPLoadProgress final : public IQRBHTTPClientListener {
 public:
  TQRBHTTPLoadProgress();
  ~TQRBHTTPLoadProgress();
  void Start(std::uint32_t unused, std::uint32_t total) override;
  void Progress(std::uint32_t unused, std::uint32_t position) override;

 private:
  struct TRunning;
  std::unique_ptr<TRunning> task_;
};

class TQRBServiceWeb final : public Qrbapp::TQRBAppServiceBase, public IQRBServiceWeb {
 public:
  explicit TQRBServiceWeb(Qrbapp::IQRBApp* owner);
  ~TQRBServiceWeb() override;

  bool Start(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;
  bool Stop(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;

  Qrbapp::IQRBAppService* AsService() override { return this; }
  std::uint32_t Query(const std::wstring& url, std::wstring& text) override;
  std::uint32_t Download(const std::wstring& url, Bo_ns::TQRBMemoryStream& stream) override;
  std::uint32_t ShowCatalogue(const std::wstring& index, TCatalogueItem& item, const std::wstring& filter) override;
  std::uint32_t DownloadLimited(const std::wstring& url, Bo_ns::TQRBMemoryStream& stream,
                                std::uint32_t limit) override;

  bool HasClient() const { return client_ != nullptr; }

 private:
  [[maybe_unused]] Qrbapp::IQRBApp* owner_;
  IQRBHTTPClient* client_ = nullptr;
};

}  // namespace Qrbsvc_web
