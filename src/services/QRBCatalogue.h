#pragma once
// The online resource catalogue's JSON index as the catalogue window lists it: its caption,
// base address and version, one row per element of "items" (an error row in their place when
// the index cannot be read or holds nothing), and the item a chosen row gives.
#include <cstdint>
#include <string>
#include <vector>

#include "services/QRBServiceWeb.h"

namespace Qrbsvc_web {

struct TCatalogueRow {
  std::wstring type;
  std::wstring name;
  std::wstring description;
  std::wstring license;
  std::wstring image;
  std::wstring url;
  std::wstring date;
  std::int32_t filesize = 0;
};

class TCatalogueIndex {
 public:
  enum TState { csNew = 0, csError = 1, csLoaded = 2 };

  void Load(const std::wstring& text);

  TState State() const { return state_; }
  const std::wstring& Caption() const { return caption_; }
  const std::wstring& BaseURL() const { return baseURL_; }
  const std::vector<TCatalogueRow>& Rows() const { return rows_; }
  // Hidden when a filter is set and the row's type is not exactly it.
  bool RowVisible(std::size_t row, const std::wstring& filter) const;
  // The row's name, else the base address followed by its "url".
  std::wstring RowTitle(std::size_t row) const;
  // "image", behind the base address when it starts with "/".
  std::wstring PictureAddress(std::size_t row) const;
  TCatalogueItem ItemOf(std::size_t row) const;

 private:
  void PutError(const std::wstring& message);

  TState state_ = csNew;
  std::wstring caption_;
  std::wstring baseURL_;
  std::wstring catalogVersion_;
  std::vector<TCatalogueRow> rows_;
};

}  // namespace Qrbsvc_web
