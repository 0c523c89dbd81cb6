// Feeds arbitrary bytes to the catalogue window's index reader as the downloaded index. Whatever
// the index holds, it gives rows (the error row when it cannot be read) whose items are whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTarget.h"
#include "Platform/Text.h"
#include "services/QRBCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = Platform::FromNarrow(std::string_view(reinterpret_cast<const char*>(data), size));
  Qrbsvc_web::TCatalogueIndex index;
  index.Load(text);
  FuzzCheck(index.State() != Qrbsvc_web::TCatalogueIndex::csNew);
  FuzzCheck(!index.Caption().empty());
  if (index.State() == Qrbsvc_web::TCatalogueIndex::csError) FuzzCheck(index.Rows().size() == 1);
  for (std::size_t row = 0; row < index.Rows().size(); ++row) {
    const Qrbsvc_web::TCatalogueItem item = index.ItemOf(row);
    FuzzCheck(item.URL == index.BaseURL() + index.Rows()[row].url);
    index.PictureAddress(row);
    index.RowVisible(row, L"tftfont");
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {{"seed-index",
           "{\"meta\":{\"catalogName\":\"Fonts\",\"baseURL\":\"http://cdn.invalid\",\"catalogVersion\":\"2.1\"},"
           "\"items\":[{\"type\":\"tftfont\",\"name\":\"Sans\",\"description\":\"d\",\"license\":\"OFL\","
           "\"image\":\"/p.png\",\"url\":\"/s.ttf\",\"date\":\"2021-04-27\",\"filesize\":12}]}"},
          {"seed-broken", "{\"items\":[{\"type\":"}};
}
