#pragma once
// The model's types over the built-in sample hardware database, read from its XML sources once
// per benchmark program and kept to its end.
#include <filesystem>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"

struct BenchDatabase {
  BenchDatabase() {
    Bo_ns::InitQRBData();
    Mpd_ns::RegisterMPTypes();
    std::filesystem::create_directory_symlink(QRB_HWDB_DIR, db.Folder() / "xml");
    ok = db->InitXML();
    Mpd_ns::SetModelHWInfoDB(db.Get());
  }
  QrbTest::ScopedHWDB db;
  bool ok = false;
};

inline BenchDatabase& Database() {
  static BenchDatabase database;
  return database;
}
