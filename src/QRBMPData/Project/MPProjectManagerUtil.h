#pragma once
// Small helpers the project manager's units share: native paths from the model's texts, the
// project's block object and title, the version text and the resource-file container.
#include <cstdint>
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
inline std::wstring VersionText(std::uint32_t v) {
  return Platform::FormatW(L"%d.%d.%d.%d", VersionMajor(v), VersionMinor(v), VersionPatch(v),
                           static_cast<int>(v & 0xFF));
}

inline Bo_ns::IBlockObject* ProjectBO(IMPProject* project) {
  return project && project->AsMPO() ? project->AsMPO()->AsBO() : nullptr;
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
