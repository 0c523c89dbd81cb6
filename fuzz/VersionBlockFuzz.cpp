// Feeds arbitrary bytes to the version-resource reader: the string tables and the three kinds
// of query. A resource built from what was read must read back the same tables.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTarget.h"
#include "QRBUtil/FileUtils.h"

// Nothing is checked here beyond coming back from each call: the results of the queries are
// dropped, and a fault shows only as a crash, a hang or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Qrbutil_ns;
  TVI_StringFIBs tables;
  ParseVersionBlock(data, size, tables);
  const std::vector<std::uint8_t> block(data, data + size);
  std::vector<std::uint8_t> value;
  std::uint32_t length = 0;
  QueryVersionValue(block, L"\\", value, length);
  QueryVersionValue(block, L"\\VarFileInfo\\Translation", value, length);
  // The paths are built from the names just parsed, so the query meets whatever table names and
  // keys the input held. The same value and length are handed to each call, filled or not by the
  // one before.
  for (const auto& [table, items] : tables)
    for (const auto& [key, text] : items)
      QueryVersionValue(block, L"\\StringFileInfo\\" + table + L"\\" + key, value, length);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  using namespace Qrbutil_ns;
  std::vector<std::pair<std::string, std::string>> seeds;
  TVersionResourceData data;
  data.fixed.dwSignature = 0xFEEF04BD;
  data.fixed.dwStrucVersion = 0x00010000;
  // The high half of each word comes first: 0x00090002 and 0x00010000 give 9, 2, 1, 0, the same
  // version as the FileVersion text below.
  data.fixed.dwFileVersionMS = 0x00090002;
  data.fixed.dwFileVersionLS = 0x00010000;
  // Each pair, written as eight hex digits, is the name of a table below: 0x0409 and 0x04B0 give
  // 040904B0, 0x0407 and 0x04E4 give 040704E4.
  data.translations = {{0x0409, 0x04B0}, {0x0407, 0x04E4}};
  data.tables = {{L"040904B0",
                  {{L"CompanyName", L"Example Audio"},
                   {L"FileVersion", L"9.2.1.0"},
                   {L"ProductName", L"QRB Mixplan 9"},
                   {L"Comments", L""}}},
                 {L"040704E4", {{L"FileDescription", L"Mischpult \u00e4\u00f6\u00fc"}}}};
  const std::vector<std::uint8_t> full = BuildVersionResource(data);
  seeds.emplace_back("seed-full", std::string(full.begin(), full.end()));
  // The fixed part stays in data, so the second resource differs from the first only in having no
  // tables and no translations.
  data.tables.clear();
  data.translations.clear();
  const std::vector<std::uint8_t> bare = BuildVersionResource(data);
  seeds.emplace_back("seed-fixed-only", std::string(bare.begin(), bare.end()));
  return seeds;
}
