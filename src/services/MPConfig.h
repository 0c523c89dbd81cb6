#pragma once
// The user's settings of the editor, kept in the settings store under
// "Software\QRB\QRB Mixplan": backups and auto-save, recent files, view flags, the print scale
// offset, the search options, and the placement of windows, tree-view columns and split panels.
// The settings are a property manager, so that dialogs and frames read and write them by name;
// the stored layout is written only by Load, Save and the placement operations.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "services/MPConfigControl.h"

namespace Platform {
class SettingsStore;
}

namespace Qrbapp {

class SettingsIniFile;

// The recent-file list: case-insensitive, newest first.
class TMPRecentFiles {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  const std::wstring& operator[](std::int32_t index) const {
    return items_[static_cast<std::size_t>(index)];
  }
  // The index of the path compared without case, -1 when it is not listed.
  std::int32_t IndexOf(const std::wstring& path) const;
  void Insert(std::int32_t index, const std::wstring& path);
  void Add(const std::wstring& path) { items_.push_back(path); }
  void Delete(std::int32_t index);
  void Clear() { items_.clear(); }
  const std::vector<std::wstring>& Items() const { return items_; }

 private:
  std::vector<std::wstring> items_;
};

class IMPConfig {
 public:
  virtual Bo_ns::IQRBPropertyManager* GetPropertyManager() = 0;
  virtual void Load() = 0;
  virtual void Save() = 0;
  virtual void AddRecentFile(const std::wstring& path) = 0;
  virtual void SetVersion(std::int32_t version) = 0;
  virtual std::int32_t GetVersion() = 0;
  virtual void RestoreWindowPos(IMPConfigControl* control, std::int32_t width, std::int32_t height,
                                std::int32_t left, std::int32_t top) = 0;
  virtual void StoreWindowPos(IMPConfigControl* control) = 0;
  // A form's placement in section "Windows8", with the defaults where nothing is stored.
  void RestoreWindowPlacement(IMPConfigControl* form, std::int32_t width, std::int32_t height,
                              std::int32_t left, std::int32_t top) {
    RestoreWindowPos(form, width, height, left, top);
  }
  void SaveWindowPlacement(IMPConfigControl* form) { StoreWindowPos(form); }
  virtual void StoreColumns(const std::wstring& name, IMPConfigTreeView* tree) = 0;
  virtual void RestoreColumns(const std::wstring& name, IMPConfigTreeView* tree) = 0;
  virtual void StoreSplitter(const std::wstring& prefix, IMPConfigControl* control) = 0;
  virtual void RestoreSplitter(const std::wstring& prefix, IMPConfigControl* control) = 0;
  virtual TMPRecentFiles* GetRecentFiles() = 0;

 protected:
  ~IMPConfig() = default;
};

class TMPConfig : public Bo_ns::TQRBPropertyManager, public IMPConfig {
 public:
  // The key below the user's settings.
  static constexpr const wchar_t* kKeyPath = L"Software\\QRB\\QRB Mixplan";

  // On the user's settings store; owner is the application object (not used here).
  explicit TMPConfig(void* owner = nullptr);
  // On a store of one's own (tests); null stands for no access to the settings.
  TMPConfig(void* owner, Platform::SettingsStore* store);
  ~TMPConfig() override;
  TMPConfig(const TMPConfig&) = delete;
  TMPConfig& operator=(const TMPConfig&) = delete;

  virtual Bo_ns::IQRBPropertyManager* GetPropertyManager() override { return this; }
  virtual TMPRecentFiles* GetRecentFiles() override { return &recentFiles_; }
  virtual void Load() override;
  virtual void Save() override;
  virtual void AddRecentFile(const std::wstring& path) override;
  virtual void RestoreWindowPos(IMPConfigControl* control, std::int32_t width, std::int32_t height,
                                std::int32_t left, std::int32_t top) override;
  virtual void StoreWindowPos(IMPConfigControl* control) override;
  virtual void StoreColumns(const std::wstring& name, IMPConfigTreeView* tree) override;
  virtual void RestoreColumns(const std::wstring& name, IMPConfigTreeView* tree) override;
  virtual void StoreSplitter(const std::wstring& prefix, IMPConfigControl* control) override;
  virtual void RestoreSplitter(const std::wstring& prefix, IMPConfigControl* control) override;
  virtual void SetVersion(std::int32_t version) override;
  virtual std::int32_t GetVersion() override;

  // Erases one section; true on success.
  bool DeleteSection(const std::wstring& section);

 private:
  void Construct(Platform::SettingsStore* store);
  void DescribeProperties();
  std::wstring ColumnsName(const std::wstring& name, IMPConfigTreeView* tree);

  std::int32_t backupLevels_ = 0;
  std::int32_t autoSave_ = 0;
  std::int32_t autoSaveInterval_ = 5;
  std::int32_t hideUnlabeled_ = 0;
  std::int32_t lruFileCount_ = 0;
  std::int32_t lruFileList_ = 1;
  std::int32_t followNavigator_ = 0;
  std::int32_t autoSelectNext_ = 0;
  std::int32_t printScaleOffset_ = 0;
  std::int32_t itemFilter_ = 3;
  std::uint32_t renderWord_ = 0;
  std::uint32_t searchFlags_ = 15;
  Bo_ns::TBVarString2 backupDir_;
  std::uint8_t resetViews_ = 0;
  std::uint8_t lruFilesMax_ = 20;
  std::unique_ptr<SettingsIniFile> ini_;
  TMPRecentFiles recentFiles_;
};

}  // namespace Qrbapp
