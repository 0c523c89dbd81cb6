/*
 * Gives a test a hardware database of its own in a throwaway folder and fills it from code.
 * ScopedHWDB points the process-wide data folder at its directory, creates the database there and
 * undoes both at the end, so only one may be alive at a time. AddDataSet yields the root that
 * AddDefine then puts named values into, and Captions turns a result list into plain strings for
 * comparison.
 */
#pragma once
// A database of the test's own (sources chosen by the test, data folder a fresh temporary
// folder), and data sets built in code.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWDefines.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/HWStringList.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"

namespace QrbTest {

class TempFolder {
 public:
  TempFolder() {
    // A random 64-bit number in the name keeps test processes that run side by side out of each
    // other's folder.
    std::mt19937_64 random(std::random_device{}());
    path_ = std::filesystem::temp_directory_path() / ("hwdb-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do. A folder that cannot be removed stays behind.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The database of one test; its data folder is a temporary folder.
class ScopedHWDB {
 public:
  explicit ScopedHWDB(Hwinfo_ns::THWDBSources sources = 0,
                      const std::filesystem::path* folder = nullptr) {
    // The folder has to be set before the database is created. A folder passed in by the caller is
    // used but not deleted, and Folder() still returns the temporary one.
    Hwinfo_ns::SetHWDBDataFolder(folder ? *folder : temp_.Path());
    db_ = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(sources, L"HWInfo.qhi"));
  }
  ~ScopedHWDB() {
    // Members are destroyed after this body, so the database is gone before temp_ removes its
    // files.
    Hwinfo_ns::DeleteHWDB();
    Hwinfo_ns::SetHWDBDataFolder({});
  }
  Hwinfo_ns::THWInfoDBImpl* operator->() { return db_; }
  Hwinfo_ns::THWInfoDBImpl& operator*() { return *db_; }
  Hwinfo_ns::THWInfoDBImpl* Get() { return db_; }
  const std::filesystem::path& Folder() const { return temp_.Path(); }

 private:
  TempFolder temp_;
  Hwinfo_ns::THWInfoDBImpl* db_ = nullptr;
};

inline Hwinfo_ns::THWInfoRoot* AddDataSet(Hwinfo_ns::THWInfoDBImpl& db, std::uint32_t version,
                                          const std::wstring& comment, std::uint32_t source = 3) {
  auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db.AddDataSet());
  if (!root) return nullptr;
  Hwinfo_ns::THWInfoRootInfo info;
  info.Version = version;
  info.Timestamp = 0x5A5A0000;
  info.DataSource = source;
  info.Comment = comment;
  root->SetRootInfo(info);
  return root;
}

inline Hwinfo_ns::THWDefine* AddDefine(Hwinfo_ns::THWInfoRoot& root, const std::wstring& name,
                                       std::int32_t value) {
  auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(root.GetConsts().InsertNewInfo(-1));
  define->ValName.SetText(Hwinfo_ns::HWNameKey(name));
  define->Value = value;
  // Text and ID both derive from the same name and have to stay in step.
  define->SetID(Hwinfo_ns::HWNameID(name), 0);
  return define;
}

// The captions of a list's entries, in order.
inline std::vector<std::wstring> Captions(const Bo_ns::TObjectsList& list) {
  std::vector<std::wstring> captions;
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    captions.push_back(list.GetItemConst(i).GetCaption());
  return captions;
}

}  // namespace QrbTest
