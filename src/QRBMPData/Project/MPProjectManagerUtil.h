#pragma once
// Small helpers the project manager's units share: native paths from the model's texts, the
// project's block object and title, the version text and the resource-file container.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cwctype>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/FileTypes.h"

namespace Mpd_ns::ProjectFiles {

inline std::filesystem::path NativePath(const std::wstring& text) {
  return std::filesystem::path(Platform::ToUtf8(text));
}
inline std::wstring PathText(const std::filesystem::path& path) {
  return Platform::FromUtf8(path.string());
}
inline bool FileExists(const std::wstring& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::exists(NativePath(name), ec);
}
inline bool HasFolder(const std::wstring& name) { return NativePath(name).has_parent_path(); }
inline std::wstring FolderOf(const std::wstring& name) {
  return PathText(NativePath(name).parent_path());
}
inline std::wstring NameOf(const std::wstring& name) {
  return PathText(NativePath(name).filename());
}
inline std::wstring Expanded(const std::wstring& name) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(NativePath(name), ec);
  return ec ? name : PathText(full.lexically_normal());
}

inline int VersionMajor(std::uint32_t v) { return static_cast<int>(v >> 24); }
inline int VersionMinor(std::uint32_t v) { return static_cast<int>((v >> 16) & 0xFF); }
inline int VersionPatch(std::uint32_t v) { return static_cast<int>((v >> 8) & 0xFF); }
// The name a file is written under before it is renamed into place: ".NAME.PID-N.tmp".
inline std::wstring TempFileName(const std::wstring& folder, const std::wstring& name,
                                 unsigned counter) {
  return Platform::FormatW(L"%s/.%s.%d-%u.tmp", folder.c_str(), name.c_str(),
                           static_cast<int>(::getpid()), counter);
}
// Removes the temporary files of name in folder that a save killed midway left behind: those
// whose process no longer runs. Files of other names and of running processes stay.
inline void RemoveStaleTempFiles(const std::wstring& folder, const std::wstring& name) {
  const std::wstring prefix = L"." + name + L".";
  std::error_code ec;
  // A folder that cannot be listed to the end keeps what was not reached; the save goes on.
  try {
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder), ec)) {
      const std::wstring file = Platform::FromUtf8(entry.path().filename().string());
      if (file.size() <= prefix.size() + 4 || file.compare(0, prefix.size(), prefix) != 0 ||
          file.compare(file.size() - 4, 4, L".tmp") != 0)
        continue;
      const std::wstring middle = file.substr(prefix.size(), file.size() - prefix.size() - 4);
      const std::size_t dash = middle.find(L'-');
      if (dash == 0 || dash == std::wstring::npos || dash + 1 == middle.size() ||
          middle.size() - dash > 11 || dash > 9)
        continue;
      bool digits = true;
      for (std::size_t i = 0; i < middle.size(); ++i)
        if (i != dash && !std::iswdigit(middle[i])) digits = false;
      if (!digits) continue;
      const long pid = std::stol(middle.substr(0, dash));
      if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
      std::error_code removeError;
      std::filesystem::remove(entry.path(), removeError);
    }
  } catch (const std::exception&) {
  }
}
inline std::wstring VersionText(std::uint32_t v) {
  return Platform::FormatW(L"%d.%d.%d.%d", VersionMajor(v), VersionMinor(v), VersionPatch(v),
                           static_cast<int>(v & 0xFF));
}

inline Bo_ns::IBlockObject* ProjectBO(IMPProject* project) {
  return project && project->AsMPO() ? project->AsMPO()->AsBO() : nullptr;
}
// The list that the project's repairs are reported in; null when the project has no extra data.
inline Bo_ns::IQRBResultInfos* ResultInfosOf(IMPProject* project) {
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  return extra ? extra->GetResultInfos() : nullptr;
}
inline std::wstring ProjectTitle(IMPProject* project) {
  if (!project || !project->AsMPO() || !project->AsMPO()->AsPM()) return {};
  return project->AsMPO()->AsPM()->GetPropertyText(L"Title", nullptr, L"");
}

// The project's resource-file container, wherever below the project it lives.
inline TMPFileManager* FindFileManager(Bo_ns::IBlockObject* object, int depth = 0) {
  if (!object || depth > 8) return nullptr;
  if (auto* manager = dynamic_cast<TMPFileManager*>(object)) return manager;
  Bo_ns::TBoPtrQueue* children = object->GetChildList();
  if (!children) return nullptr;
  for (Bo_ns::IBlockObject* child : *children)
    if (TMPFileManager* found = FindFileManager(child, depth + 1)) return found;
  return nullptr;
}

inline std::wstring KindText(std::int32_t kind) {
  if (kind <= 0 || kind >= Qrbutil_ns::FileTypeCount) return L"UKN";
  return Qrbutil_ns::FileTypeMagics[kind];
}

inline std::wstring KindExtension(std::int32_t kind) {
  if (kind <= 0 || kind >= Qrbutil_ns::FileTypeCount) return {};
  return Qrbutil_ns::FileTypeExtensions[kind];
}

inline std::wstring PropertyText(IMPObject* object, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* pm = object ? object->AsPM() : nullptr;
  return pm ? pm->GetPropertyText(name, nullptr, L"") : std::wstring();
}

// The categories of loaded global data go into a project that has none.
inline void TakeOverCategories(IMPProject* active, IMPProject* loaded) {
  IGlobalData* into = active ? active->GetGlobalData() : nullptr;
  IGlobalData* from = loaded ? loaded->GetGlobalData() : nullptr;
  if (into && from) into->TakeOverCategories(from);
}

// Switches a project's item-ID check off for as long as it lives, unless handed over to whoever
// switches it on again later; every other way out of a read switches it back on.
class TNoIDCheckScope {
 public:
  explicit TNoIDCheckScope(IMPProject* project) : register_(project ? project->AsIR() : nullptr) {
    if (register_) register_->SetNoIDCheck(true);
  }
  ~TNoIDCheckScope() { Release(); }
  TNoIDCheckScope(const TNoIDCheckScope&) = delete;
  TNoIDCheckScope& operator=(const TNoIDCheckScope&) = delete;
  void Release() {
    if (register_) register_->SetNoIDCheck(false);
    register_ = nullptr;
  }
  Bo_ns::IItemRegister* HandOver() {
    Bo_ns::IItemRegister* held = register_;
    register_ = nullptr;
    return held;
  }

 private:
  Bo_ns::IItemRegister* register_;
};

// The project's file-operation state while it is written or settled.
class TFileOperationScope {
 public:
  TFileOperationScope(IMPProject* project, std::uint16_t state) : project_(project) {
    if (project_) project_->GetOperationWord() = state;
  }
  ~TFileOperationScope() {
    if (project_) project_->GetOperationWord() = 0;
  }
  TFileOperationScope(const TFileOperationScope&) = delete;
  TFileOperationScope& operator=(const TFileOperationScope&) = delete;

 private:
  IMPProject* project_;
};

}  // namespace Mpd_ns::ProjectFiles
