#include "services/QRBCatalogue.h"

#include <json/json.h>

#include <memory>
#include <sstream>

#include "Platform/Text.h"

namespace Qrbsvc_web {

namespace {

std::wstring TextOf(const Json::Value& object, const char* key) {
  if (!object.isObject()) return {};
  const Json::Value& value = object[key];
  return value.isString() ? Platform::FromUtf8(value.asString()) : std::wstring();
}

std::int32_t NumberOf(const Json::Value& object, const char* key) {
  if (!object.isObject()) return 0;
  const Json::Value& value = object[key];
  if (value.isInt()) return value.asInt();
  if (value.isUInt() || value.isInt64() || value.isUInt64() || value.isDouble()) {
    const double number = value.asDouble();
    return number > 2147483647.0 ? 2147483647 : number < -2147483648.0 ? INT32_MIN : static_cast<std::int32_t>(number);
  }
  return 0;
}

}  // namespace

void TCatalogueIndex::PutError(const std::wstring& message) {
  TCatalogueRow row;
  row.type = L"ErrorMessage";
  row.name = L"Catalogue Error";
  row.description = message;
  rows_.assign(1, row);
}

void TCatalogueIndex::Load(const std::wstring& text) {
  state_ = csLoaded;
  rows_.clear();
  const std::string bytes = Platform::ToUtf8(text);
  Json::Value root;
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  builder["stackLimit"] = 200;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  const bool parsed = reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors);
  // Read through a const reference: a missing key must not be added to the root.
  const Json::Value& index = root;
  const Json::Value meta = parsed && index.isObject() ? index["meta"] : Json::Value();
  baseURL_ = TextOf(meta, "baseURL");
  catalogVersion_ = TextOf(meta, "catalogVersion");
  caption_ = TextOf(meta, "catalogName");
  if (caption_.empty()) caption_ = L"QRB CDN File Catalog";
  if (!parsed) {
    PutError(L"Data Error. Could not parse catalogue.");
    state_ = csError;
    return;
  }
  if (index.isNull() || (index.isObject() && index.empty())) {
    PutError(L"Catalogue contains no data.");
    return;
  }
  const Json::Value items = index.isObject() ? index["items"] : Json::Value();
  if (!items.isArray()) return;
  rows_.reserve(items.size());
  for (const Json::Value& item : items) {
    TCatalogueRow row;
    row.type = TextOf(item, "type");
    row.name = TextOf(item, "name");
    row.description = TextOf(item, "description");
    row.license = TextOf(item, "license");
    row.image = TextOf(item, "image");
    row.url = TextOf(item, "url");
    row.date = TextOf(item, "date");
    row.filesize = NumberOf(item, "filesize");
    rows_.push_back(std::move(row));
  }
}

bool TCatalogueIndex::RowVisible(std::size_t row, const std::wstring& filter) const {
  return row < rows_.size() && (filter.empty() || rows_[row].type == filter);
}

std::wstring TCatalogueIndex::RowTitle(std::size_t row) const {
  if (row >= rows_.size()) return {};
  return rows_[row].name.empty() ? baseURL_ + rows_[row].url : rows_[row].name;
}

std::wstring TCatalogueIndex::PictureAddress(std::size_t row) const {
  if (row >= rows_.size()) return {};
  const std::wstring& image = rows_[row].image;
  return !image.empty() && image[0] == L'/' ? baseURL_ + image : image;
}

TCatalogueItem TCatalogueIndex::ItemOf(std::size_t row) const {
  TCatalogueItem item;
  if (row >= rows_.size()) return item;
  item.CatalogVersion = CatalogVersionOf(catalogVersion_);
  item.Type = rows_[row].type;
  item.Name = rows_[row].name;
  item.URL = baseURL_ + rows_[row].url;
  item.Filesize = rows_[row].filesize;
  item.Version = HexVersionOf(rows_[row].date);
  return item;
}

}  // namespace Qrbsvc_web
