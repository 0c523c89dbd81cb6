#include "services/QRBAppBase.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cwctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "Platform/Format.h"
#include "Platform/SettingsStore.h"
#include "Platform/Text.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageTable.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/Util.h"

namespace Qrbapp {

namespace {

constexpr std::uint32_t kLogComponents = 0x105;
constexpr std::uint32_t kLogGuiInfo = 0x20005;
constexpr std::uint32_t kLogGuiError = 0x20002;
constexpr std::uint32_t kLogServiceError = 0x102;
constexpr std::uint32_t kHighestMode = 3;

const Qrbinfo_ns::MessageTableEntry kAppBaseMessages[] = {
    {QRB_MSG_UNHANDLED_EXCEPTION,
     L"An unexpected error occured in this application.\n\nInformation: "
     L"%s\nSender:%s\n\nDetails:\n%s"},
};

Qrbinfo_ns::TQRBInfoFormatter& Log() { return Qrbinfo_ns::InfoFormatter(); }

std::wstring ExceptionText(const std::exception_ptr& error) {
  if (!error) return L"(none)";
  try {
    std::rethrow_exception(error);
  } catch (const Qrbutil_ns::Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return Platform::FromNarrow(e.what());
  } catch (...) {
    return L"unknown exception";
  }
}

// One part of the lock name: what the system call would have filled into its 17 characters,
// with path separators taken out so the name stays one file.
std::wstring LockNamePart(std::wstring text) {
  if (text.size() > 16) text.resize(16);
  for (wchar_t& c : text) {
    if (c == L'/' || c == L'\\') c = L'_';
  }
  return text;
}

std::wstring HostName() {
  char buffer[256] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0) return L"";
  return Platform::FromNarrow(buffer);
}

std::wstring ExecutableName() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::wstring(L"mixplan") : path.wstring();
}

// "9.2.1.0" -> 0x09020100; false when the text is not four numbers.
bool PackVersion(const std::wstring& text, std::uint32_t& packed) {
  std::uint32_t parts[4] = {};
  std::size_t index = 0;
  std::size_t position = 0;
  while (index < 4 && position <= text.size()) {
    std::size_t end = text.find(L'.', position);
    if (end == std::wstring::npos) end = text.size();
    if (end == position) return false;
    std::uint32_t value = 0;
    for (std::size_t i = position; i < end; ++i) {
      if (!std::iswdigit(text[i])) return false;
      value = value * 10 + static_cast<std::uint32_t>(text[i] - L'0');
    }
    parts[index++] = value & 0xFF;
    position = end + 1;
  }
  if (index != 4 || position <= text.size()) return false;
  packed = parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
  return true;
}

}  // namespace

struct TQRBAppBaseData {
  std::uint32_t version = 0;
  std::set<std::uint32_t> dispatchable;
  std::map<std::uint32_t, std::set<WindowHandle>> receivers;
  std::deque<TQRBAppServiceInfo> services;
  // The dispatcher's receivers through which the dispatch window gets its messages.
  std::map<std::uint32_t, Platform::Dispatcher::ReceiverId> hooks;
};

TQRBAppBase::TQRBAppBase(std::int32_t appKind) : data_(new TQRBAppBaseData), appKind_(appKind) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBAppBase::TQRBAppBase");
  ExchangeProcessQRBApp(nullptr, this);
  TQRBAppServiceInfo self;
  self.name = L"QRBApp";
  self.service = AsService();
  self.interfaceID = IID_IQRBApp;
  AddService(self);
}

TQRBAppBase::~TQRBAppBase() {
  for (const auto& [message, hook] : data_->hooks) GetDispatcher().UnregisterReceiver(hook);
  window_.reset();
  delete data_;
  data_ = nullptr;
  ExchangeProcessQRBApp(this, nullptr);
  DeleteLockFile();
}

Platform::Dispatcher& TQRBAppBase::GetDispatcher() { return Platform::Dispatcher::Instance(); }

// ---- services --------------------------------------------------------------------------------

bool TQRBAppBase::StartUp() {
  Log().PrintMessage(kLogComponents, L"Startup IQRBApp(%p) begin", static_cast<void*>(this));
  Qrbinfo_ns::TOPMRunable task;
  task.Start(Platform::FormatW(L"Initialize %s application", Qrbinfo_ns::kQRBProductName),
             static_cast<std::int32_t>(data_->services.size()));
  // By index: a starting service may register further services, which then start too.
  for (std::size_t i = 0; i < data_->services.size(); ++i) {
    TQRBAppServiceInfo& info = data_->services[i];
    if (!info.service || !(info.service->GetFlags() & QRB_SERVICE_START_ON_DEMAND))
      StartService(info);
    task.Step(1);
  }
  task.Finish(true);
  startingOrStopping_ = false;
  Log().PrintMessage(kLogComponents, L"Startup IQRBApp(%p) finished Result(%d)",
                     static_cast<void*>(this), 1);
  return true;
}

bool TQRBAppBase::FindService(const wchar_t* name) {
  for (TQRBAppServiceInfo& info : data_->services) {
    if (info.name && name && Platform::CompareNoCase(info.name, name) == 0)
      return StartService(info);
  }
  return false;
}

void TQRBAppBase::Shutdown() {
  startingOrStopping_ = true;
  Qrbinfo_ns::TOPMRunable task;
  task.Start(Platform::FormatW(L"Shutting down %s application", Qrbinfo_ns::kQRBProductName),
             static_cast<std::int32_t>(data_->services.size()));
  for (std::size_t i = data_->services.size(); i-- > 0;) {
    TQRBAppServiceInfo& info = data_->services[i];
    if (info.started && info.service && !(info.service->GetFlags() & QRB_SERVICE_START_ON_DEMAND))
      StopService(info);
    task.Step(1);
  }
  task.Finish(true);
}

bool TQRBAppBase::AddService(const TQRBAppServiceInfo& info) {
  TQRBAppServiceInfo record = info;
  record.refCount = 0;
  record.started = false;
  data_->services.push_back(record);
  Log().PrintMessage(kLogComponents, L"Registered component %s", info.name ? info.name : L"");
  return true;
}

bool TQRBAppBase::StartService(TQRBAppServiceInfo& info) {
  const wchar_t* name = info.name ? info.name : L"";
  if (info.started) {
    Log().PrintMessage(kLogComponents, L"Startup component %s skipped (already initialized)", name);
    return true;
  }
  if (!info.service) return false;
  Log().PrintMessage(kLogComponents, L"Startup component %s begin", name);
  bool started = false;
  std::wstring failure;
  try {
    started = info.service->Start(this, info.interfaceID);
  } catch (...) {
    failure = ExceptionText(std::current_exception());
  }
  info.started = started;
  Log().PrintMessage(kLogComponents, L"Startup component %s finished, Result=%d", name,
                     started ? 1 : 0);
  if (!started) {
    // Whatever the start had set up is taken down again, so the service is not left half
    // running; the services after it still start.
    Log().PrintMessage(kLogServiceError,
                       L"TQRBAppBase::StartService - component %s failed to start%s%s", name,
                       failure.empty() ? L"" : L": ", failure.c_str());
    try {
      info.service->Stop(this, info.interfaceID);
    } catch (...) {
      Log().PrintMessage(kLogServiceError,
                         L"TQRBAppBase::StartService - stopping component %s failed: %s", name,
                         ExceptionText(std::current_exception()).c_str());
    }
  }
  return started;
}

void TQRBAppBase::StopService(TQRBAppServiceInfo& info) {
  if (!info.started || !info.service) return;
  const wchar_t* name = info.name ? info.name : L"";
  Log().PrintMessage(kLogComponents, L"Shutdown component %s begin", name);
  try {
    info.service->Stop(this, info.interfaceID);
  } catch (...) {
    Log().PrintMessage(kLogServiceError,
                       L"TQRBAppBase::StopService - component %s failed to stop: %s", name,
                       ExceptionText(std::current_exception()).c_str());
  }
  Log().PrintMessage(kLogComponents, L"Shutdown component %s finished", name);
}

TQRBAppServiceInfo* TQRBAppBase::FindRecord(const TQRBClassID& id) {
  for (TQRBAppServiceInfo& info : data_->services) {
    if (info.interfaceID == id) return &info;
    if (info.service && info.started && info.service->SupportsInterface(id)) return &info;
  }
  return nullptr;
}

IQRBAppService* TQRBAppBase::GetService(const TQRBClassID& id, bool start) {
  TQRBAppServiceInfo* info = FindRecord(id);
  if (!info) return nullptr;
  if (start && info->refCount == 0 && info->service &&
      (info->service->GetFlags() & QRB_SERVICE_START_ON_DEMAND) && !info->started)
    StartService(*info);
  ++info->refCount;
  return info->service;
}

bool TQRBAppBase::ReleaseService(IQRBAppService*, const TQRBClassID& id) {
  TQRBAppServiceInfo* info = FindRecord(id);
  if (!info) return false;
  if (info->refCount-- == 1 && info->service && info->started &&
      (info->service->GetFlags() & QRB_SERVICE_START_ON_DEMAND)) {
    info->started = false;
    try {
      info->service->Stop(this, info->interfaceID);
    } catch (...) {
      Log().PrintMessage(
          kLogServiceError, L"TQRBAppBase::ReleaseService - component %s failed to stop: %s",
          info->name ? info->name : L"", ExceptionText(std::current_exception()).c_str());
    }
  }
  return true;
}

namespace {
std::atomic<TInstallerOfService> installerOfService{nullptr};
}

void SetInstallerOfService(TInstallerOfService function) { installerOfService.store(function); }

Inst_ns::IQRBInstaller* TQRBAppBase::GetInstaller() {
  // The installer is the service of its own interface ID (IID_IQRBInstaller); the application
  // object holds none of its own.
  const TInstallerOfService installerOf = installerOfService.load();
  if (!installerOf) return nullptr;
  IQRBAppService* service = GetService(IID_IQRBInstaller, false);
  return service ? installerOf(service) : nullptr;
}

bool TQRBAppBase::Start(IQRBApp*, const TQRBClassID& id) { return Init(id); }
bool TQRBAppBase::Stop(IQRBApp*, const TQRBClassID& id) { return Done(id); }

bool TQRBAppBase::Init(const TQRBClassID& id) {
  if (id != IID_IQRBApp) return false;
  Qrbinfo_ns::TQRBFI trace(L"TQRBAppBase::Init");
  Log().RegisterMessages(kAppBaseMessages, static_cast<int>(std::size(kAppBaseMessages)));
  window_ = std::make_unique<MessageWindow>(
      [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
        return WindowProc(message, wParam, lParam);
      });
  UpdateHook(QRB_WM_MSG_DISPATCH_REQUEST);
  for (std::uint32_t message : data_->dispatchable) UpdateHook(message);
  for (const auto& [message, windows] : data_->receivers) UpdateHook(message);
  InitQRBMode();
  ReadVersion();
  Bo_ns::InitQRBData();
  Bo_ns::InitQRBDataObjects();
  return true;
}

bool TQRBAppBase::Done(const TQRBClassID& id) {
  if (id != IID_IQRBApp) return false;
  Bo_ns::DeinitQRBDataObjects();
  Bo_ns::DeinitQRBData();
  for (const auto& [message, hook] : data_->hooks) GetDispatcher().UnregisterReceiver(hook);
  data_->hooks.clear();
  window_.reset();
  return true;
}

// ---- version, developer mode, lock file ---------------------------------------------------------

void TQRBAppBase::ReadVersion() {
  // The version data is built into the program itself.
  std::uint32_t packed = 0;
  if (PackVersion(Qrbinfo_ns::kQRBProductVersion, packed)) data_->version = packed;
}

std::uint32_t TQRBAppBase::GetAppVersion() {
  return versionProvider_ ? versionProvider_() : data_->version;
}

bool TQRBAppBase::SetAppVersionProvider(TQRBAppVersionProvider provider) {
  if (provider == versionProvider_) return false;
  versionProvider_ = provider;
  return true;
}

void TQRBAppBase::InitQRBMode() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBAppBase::InitQRBMode");
  try {
    Platform::SettingsStore& store =
        Platform::SettingsStore::ForScope(Platform::SettingsScope::User);
    store.CreateKey(kQRBModeKey);
    std::uint32_t mode = 0;
    // The mode is the number itself; any other kind or a number out of range is no mode.
    if (auto value = store.ReadValue(kQRBModeKey, kQRBModeValue)) {
      if (value->kind == Platform::SettingsValueKind::Number && value->number <= kHighestMode)
        mode = value->number;
    }
    SetQRBMode(mode);
    Log().PrintMessage(kLogGuiInfo, L"TQRBAppBase::InitQRBMode - QRBMode: %u", GetQRBMode());
  } catch (...) {
    Log().PrintMessage(kLogGuiError, L"TQRBAppBase::InitQRBMode - Set QRBMode FAILED!");
  }
}

bool TQRBAppBase::SetQRBMode(std::uint32_t mode) {
  const std::uint32_t old = qrbMode_;
  qrbMode_ = mode;
  if (qrbMode_ != 0) CreateLockFile();
  if (old != mode)
    Log().PrintMessage(kLogGuiInfo, L"TQRBAppBase::SetQRBMode - Changed from Old: %u to New: %u",
                       old, mode);
  return old != mode;
}

std::wstring TQRBAppBase::GetLockName() {
  return Platform::FormatW(L"%s-%s-%s-%04x.lock", ExecutableName().c_str(),
                           LockNamePart(Qrbutil_ns::GetCurrentUserName()).c_str(),
                           LockNamePart(HostName()).c_str(), static_cast<unsigned>(getpid()));
}

void TQRBAppBase::CreateLockFile() {
  const std::filesystem::path path(GetLockName());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file)
    Log().PrintMessage(kLogGuiError, L"TQRBAppBase::CreateLockFile - cannot create %s",
                       path.wstring().c_str());
}

void TQRBAppBase::DeleteLockFile() {
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(GetLockName()), error);
}

// ---- message dispatching ----------------------------------------------------------------------

WindowHandle TQRBAppBase::GetHandle() { return window_ ? window_->Handle() : 0; }

Platform::LResult TQRBAppBase::SendMessage(std::uint32_t message, Platform::WParam wParam,
                                           Platform::LParam lParam) {
  return GetDispatcher().SendMessage(message, wParam, lParam);
}

void TQRBAppBase::PostMessage(std::uint32_t message, Platform::WParam wParam,
                              Platform::LParam lParam) {
  GetDispatcher().PostMessage(message, wParam, lParam);
}

bool TQRBAppBase::HasMessageReceivers(std::uint32_t message) {
  return data_->receivers.count(message) != 0;
}

bool TQRBAppBase::SetMessageDispatchable(std::uint32_t message, bool on) {
  const bool changed =
      on ? data_->dispatchable.insert(message).second : data_->dispatchable.erase(message) != 0;
  if (changed) UpdateHook(message);
  return changed;
}

bool TQRBAppBase::SetMessageDispatching(std::uint32_t message, WindowHandle window, bool on,
                                        bool force) {
  auto& receivers = data_->receivers;
  if (message == 0 && !on) {
    for (auto it = receivers.begin(); it != receivers.end();) {
      const std::uint32_t number = it->first;
      it->second.erase(window);
      it = it->second.empty() ? receivers.erase(it) : std::next(it);
      UpdateHook(number);
    }
    return false;
  }
  if (!force && data_->dispatchable.count(message) == 0) return false;
  bool result = false;
  if (on) {
    result = receivers[message].insert(window).second;
    if (IsLiveWindow(window)) {
      Log().PrintMessage(
          kLogGuiInfo, L"TQRBAppBase::SetMessageDispatching - ON - Handle(0x%08x) MsgID(%i)",
          static_cast<unsigned>(window), static_cast<int>(message - Platform::kUserMessageBase));
    } else {
      Log().PrintMessage(kLogGuiError,
                         L"TQRBAppBase::SetMessageDispatching - ON - Invalid Handle(0x%08x) "
                         L"MsgID(WM_USER + %i) err: %s",
                         static_cast<unsigned>(window),
                         static_cast<int>(message - Platform::kUserMessageBase),
                         Log().GetWin32ErrorText(EBADF).c_str());
    }
  } else {
    auto entry = receivers.find(message);
    if (entry != receivers.end() && entry->second.erase(window) != 0) {
      if (entry->second.empty()) receivers.erase(entry);
      result = true;
    }
  }
  if (result && force && on) SetMessageDispatchable(message, true);
  UpdateHook(message);
  return result;
}

void TQRBAppBase::UpdateHook(std::uint32_t message) {
  if (!data_) return;
  auto hook = data_->hooks.find(message);
  const bool wanted =
      window_ && (message == QRB_WM_MSG_DISPATCH_REQUEST ||
                  data_->dispatchable.count(message) != 0 || data_->receivers.count(message) != 0);
  if (wanted && hook == data_->hooks.end()) {
    data_->hooks[message] = GetDispatcher().RegisterReceiver(
        message, [this](std::uint32_t number, Platform::WParam wParam, Platform::LParam lParam) {
          return WindowProc(number, wParam, lParam);
        });
  } else if (!wanted && hook != data_->hooks.end()) {
    GetDispatcher().UnregisterReceiver(hook->second);
    data_->hooks.erase(hook);
  }
}

Platform::LResult TQRBAppBase::WindowProc(std::uint32_t message, Platform::WParam wParam,
                                          Platform::LParam lParam) {
  if (message == QRB_WM_MSG_DISPATCH_REQUEST) {
    const auto* request = reinterpret_cast<const TQRBMsgDispatchRequest*>(wParam);
    if (!request) return 0;
    return SetMessageDispatching(request->message, request->window, request->on != 0,
                                 request->force != 0)
               ? 1
               : 0;
  }
  WindowMessage record{message, wParam, lParam, 0};
  if (DoHandleMsg(record)) return record.result;
  if (message >= Platform::kUserMessageBase) return DispatchMsg(message, wParam, lParam) ? 1 : 0;
  return 0;
}

bool TQRBAppBase::DoHandleMsg(WindowMessage&) { return false; }

bool TQRBAppBase::DispatchMsg(std::uint32_t message, Platform::WParam wParam,
                              Platform::LParam lParam) {
  auto entry = data_->receivers.find(message);
  if (entry == data_->receivers.end()) return false;
  // A copy: a receiver may register or unregister windows while it runs.
  const std::set<WindowHandle> windows = entry->second;
  bool answered = false;
  for (WindowHandle window : windows) {
    SetLastWindowError(0);
    Platform::LResult answer = 0;
    try {
      answer = SendWindowMessage(window, message, wParam, lParam);
    } catch (...) {
      // One failing receiver is reported; the others still get the message.
      HandleException(
          reinterpret_cast<const void*>(window),
          Platform::FormatW(L"receiver of WM_USER + %u", message - Platform::kUserMessageBase),
          std::current_exception());
      continue;
    }
    if (answer == 0 && !answered && GetLastWindowError() != 0) {
      Log().PrintWin32Error(0x4003,
                            Platform::FormatW(L"TQRBAppBase::DispatchMsg - Handle(0x%08x)",
                                              static_cast<unsigned>(window))
                                .c_str(),
                            GetLastWindowError());
    }
    if (answer != 0) answered = true;
  }
  return answered;
}

void TQRBAppBase::HandleException(const void* sender, const std::wstring& senderText,
                                  std::exception_ptr error) {
  const std::wstring senderLine = sender ? Platform::FormatW(L"0x%p %s", sender, senderText.c_str())
                                         : std::wstring(L"(unknown)");
  std::wstring stack;
  Qrbutil_ns::QRBDebug_GetStackDump(stack, 0, false);
  Log().ShowMessageID(QRB_MSG_UNHANDLED_EXCEPTION, L"O", ExceptionText(error).c_str(),
                      senderLine.c_str(), stack.c_str());
}

}  // namespace Qrbapp
