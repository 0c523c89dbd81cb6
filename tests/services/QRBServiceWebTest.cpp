#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBData/BlockStream.h"
#include "Platform/Text.h"
#include "QRBUtil/ProgressMonitor.h"
#include "services/QRBCatalogue.h"
#include "services/QRBServiceWeb.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingMonitor.h"

using namespace Qrbsvc_web;

namespace {

std::string Bytes(std::size_t count) {
  std::string text(count, '\0');
  for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char>('a' + (i * 7) % 26);
  return text;
}

std::string StreamText(Bo_ns::TQRBMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// A started service against the tests' own server.
struct WebServiceScope {
  WebServiceScope() {
    Platform::Dispatcher::Instance().SetMainThread();
    EXPECT_TRUE(service.Start(nullptr, IID_IQRBServiceWeb));
  }
  ~WebServiceScope() { service.Stop(nullptr, IID_IQRBServiceWeb); }
  qrbtest::TLoopbackHttpServer server;
  TQRBServiceWeb service{nullptr};
};

}  // namespace

TEST(WebServiceQuery, AnswersByTheServersReply) {
  WebServiceScope web;
  web.server.Route("/short", {200, "caf\xC3\xA9 index"});
  web.server.Route("/latin", {200, "caf\xE9"});
  web.server.Route("/fits", {200, Bytes(16384)});
  web.server.Route("/long", {200, Bytes(16385)});
  web.server.Route("/chunks", {200, Bytes(5000), 0, 700});
  struct Case {
    const char* path;
    std::uint32_t code;
    std::wstring text;
  } cases[] = {
      {"/short", 0, L"caf\u00E9 index"},
      {"/latin", 0, L"caf\u00E9"},
      {"/long", 104, L"ERROR: QRB HTTP Client not ready"},
      {"/missing", 1404, L"ERROR: QRB HTTP Client query failed. ResultCode(0x0000057c)"},
  };
  for (const Case& c : cases) {
    std::wstring text;
    EXPECT_EQ(web.service.Query(web.server.WUrl(c.path), text), c.code) << c.path;
    EXPECT_EQ(text, c.text) << c.path;
  }
  std::wstring text;
  EXPECT_EQ(web.service.Query(web.server.WUrl("/fits"), text), 0u);
  EXPECT_EQ(text.size(), 16384u);
  EXPECT_EQ(web.service.Query(web.server.WUrl("/chunks"), text), 0u);
  EXPECT_EQ(text, std::wstring(Platform::FromUtf8(Bytes(5000))));
}

TEST(WebServiceQuery, WithoutAClientAnswers200AndTheNotReadyText) {
  TQRBServiceWeb service(nullptr);
  std::wstring text = L"left over";
  EXPECT_EQ(service.Query(L"http://127.0.0.1:1/", text), kWebNoClient);
  EXPECT_EQ(text, L"ERROR: QRB HTTP Client not ready");
  Bo_ns::TQRBMemoryStream stream;
  EXPECT_EQ(service.Download(L"http://127.0.0.1:1/", stream), kWebNoClient);
  EXPECT_EQ(stream.Size(), 0);
}

TEST(WebServiceDownload, TakesExactBytesAndRefusesWhatItMustNot) {
  WebServiceScope web;
  const std::string body = Bytes(300000);
  web.server.Route("/file", {200, body});
  web.server.Route("/chunked", {200, body, 0, 4096});
  web.server.Route("/empty", {200, ""});
  web.server.Route("/hop", {200, "", 0, 0, web.server.Url("/file")});
  web.server.Route("/toftp", {200, "", 0, 0, "ftp://127.0.0.1/file"});
  web.server.Route("/tofile", {200, "", 0, 0, "file:///etc/passwd"});
  web.server.Route("/big", {200, Bytes(1000)});
  struct Case {
    const char* path;
    std::uint32_t limit;
    std::uint32_t code;
    std::string bytes;
  } cases[] = {
      {"/file", 0, 0, body},
      {"/chunked", 0, 0, body},
      {"/empty", 0, 0, ""},
      {"/hop", 0, 0, body},
      {"/big", 999, kWebRefused, ""},
      {"/big", 1000, 0, Bytes(1000)},
      {"/missing", 0, 1404, ""},
  };
  for (const Case& c : cases) {
    Bo_ns::TQRBMemoryStream stream;
    EXPECT_EQ(web.service.DownloadLimited(web.server.WUrl(c.path), stream, c.limit), c.code) << c.path;
    EXPECT_EQ(StreamText(stream), c.bytes) << c.path;
  }
  // A redirect to another scheme is a transport error: nothing is read from there.
  for (const char* path : {"/toftp", "/tofile"}) {
    Bo_ns::TQRBMemoryStream stream;
    const std::uint32_t code = web.service.Download(web.server.WUrl(path), stream);
    EXPECT_GT(code, kWebTransportBase) << path;
    EXPECT_EQ(stream.Size(), 0) << path;
  }
  Bo_ns::TQRBMemoryStream stream;
  EXPECT_GT(web.service.Download(L"ftp://127.0.0.1/file", stream), kWebTransportBase);
}

TEST(WebServiceDownload, ReportsItsProgressOnTheMonitor) {
  WebServiceScope web;
  web.server.Route("/file", {200, Bytes(2000000), 0, 65536});
  web.server.Route("/sized", {200, Bytes(2000000)});
  QrbTest::RecordingMonitor monitor;
  Qrbinfo_ns::OPM_SetMonitor(&monitor);
  Qrbinfo_ns::OPM_Show();
  Bo_ns::TQRBMemoryStream stream;
  EXPECT_EQ(web.service.Download(web.server.WUrl("/sized"), stream), 0u);
  Qrbinfo_ns::OPM_SetMonitor(nullptr);
  ASSERT_FALSE(monitor.calls.empty());
  std::size_t start = 0;
  while (start < monitor.calls.size() && monitor.calls[start].rfind(L"StartTask", 0) != 0) ++start;
  ASSERT_LT(start, monitor.calls.size());
  EXPECT_EQ(monitor.calls[start], L"StartTask Download is running... 2000000");
  EXPECT_EQ(monitor.calls.back(), L"EndTask 1");
  // The positions climb to the whole size.
  std::int32_t last = -1;
  bool reached = false;
  for (std::size_t i = start + 1; i < monitor.calls.size(); ++i) {
    if (monitor.calls[i].rfind(L"SetPosition ", 0) != 0) continue;
    const std::int32_t position = std::stoi(monitor.calls[i].substr(12));
    EXPECT_GE(position, last);
    last = position;
    reached = reached || position == 2000000;
  }
  EXPECT_TRUE(reached);
}

TEST(WebCatalogueValues, VersionsReadAsThePartsSay) {
  struct Case {
    std::wstring text;
    std::uint32_t catalog;
    std::uint32_t hex;
  } cases[] = {
      {L"2.1", 0x02010000, 0x1},
      {L"1.2.3.4", 0x01020304, 0x4},
      {L"5F3A1B00", 0, 0x5F3A1B00},
      {L"2021-04-27", 0, 0x27},
      {L"", 0, 0},
      {L"300.1", 0x2C010000, 0x1},
      {L"v1.0-beta", 0, 0xa},
      {L"1.0.7", 0x01000700, 0x7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CatalogVersionOf(c.text), c.catalog) << Platform::ToUtf8(c.text);
    EXPECT_EQ(HexVersionOf(c.text), c.hex) << Platform::ToUtf8(c.text);
  }
}

TEST(WebCatalogueValues, ShowCatalogueAnswers201WithoutAWindowOrAChoice) {
  TQRBServiceWeb service(nullptr);
  TCatalogueItem item;
  item.Name = L"kept";
  EXPECT_EQ(service.ShowCatalogue(L"{}", item, L""), kWebNothingChosen);
  TCatalogueDialog previous = SetCatalogueDialog([](IQRBServiceWeb*, const std::wstring&, const std::wstring& filter,
                                                    TCatalogueItem& chosen) {
    chosen.Name = L"chosen " + filter;
    return filter.empty() ? kWebNothingChosen : kWebOK;
  });
  EXPECT_EQ(service.ShowCatalogue(L"{}", item, L""), kWebNothingChosen);
  EXPECT_EQ(item.Name, L"kept");
  EXPECT_EQ(service.ShowCatalogue(L"{}", item, L"tftfont"), kWebOK);
  EXPECT_EQ(item.Name, L"chosen tftfont");
  SetCatalogueDialog(previous);
}

TEST(WebCatalogueIndex, RowsFilterAndChosenItems) {
  TCatalogueIndex index;
  index.Load(LR"({"meta":{"catalogName":"Fonts","baseURL":"http://cdn.example.invalid","catalogVersion":"2.1"},
    "items":[{"type":"tftfont","name":"Sans","description":"A sans font","license":"OFL","image":"/pics/sans.png",
              "url":"/fonts/sans.ttf","date":"2021-04-27","filesize":1234},
             {"type":"picture","name":"","image":"http://other.invalid/p.png","url":"http://abs.invalid/x.png",
              "date":"5F3A1B00","filesize":7}]})");
  EXPECT_EQ(index.State(), TCatalogueIndex::csLoaded);
  EXPECT_EQ(index.Caption(), L"Fonts");
  ASSERT_EQ(index.Rows().size(), 2u);
  EXPECT_TRUE(index.RowVisible(0, L"tftfont"));
  EXPECT_FALSE(index.RowVisible(1, L"tftfont"));
  EXPECT_FALSE(index.RowVisible(0, L"TFTFONT"));
  EXPECT_TRUE(index.RowVisible(1, L""));
  EXPECT_EQ(index.PictureAddress(0), L"http://cdn.example.invalid/pics/sans.png");
  EXPECT_EQ(index.PictureAddress(1), L"http://other.invalid/p.png");
  EXPECT_EQ(index.RowTitle(1), L"http://cdn.example.invalidhttp://abs.invalid/x.png");
  const TCatalogueItem sans = index.ItemOf(0);
  EXPECT_EQ(sans.CatalogVersion, 0x02010000u);
  EXPECT_EQ(sans.Type, L"tftfont");
  EXPECT_EQ(sans.Name, L"Sans");
  EXPECT_EQ(sans.URL, L"http://cdn.example.invalid/fonts/sans.ttf");
  EXPECT_EQ(sans.Filesize, 1234);
  EXPECT_EQ(sans.Version, 0x27u);
  // The base address goes in front of "url" also when that is absolute.
  EXPECT_EQ(index.ItemOf(1).URL, L"http://cdn.example.invalidhttp://abs.invalid/x.png");
  EXPECT_EQ(index.ItemOf(1).Version, 0x5F3A1B00u);
}

TEST(WebCatalogueIndex, BrokenOrEmptyIndexesShowTheErrorRow) {
  struct Case {
    std::wstring text;
    TCatalogueIndex::TState state;
    std::size_t rows;
    std::wstring description;
    std::wstring caption;
  } cases[] = {
      {L"{\"items\": [", TCatalogueIndex::csError, 1, L"Data Error. Could not parse catalogue.", L"QRB CDN File Catalog"},
      {L"", TCatalogueIndex::csError, 1, L"Data Error. Could not parse catalogue.", L"QRB CDN File Catalog"},
      {L"{}", TCatalogueIndex::csLoaded, 1, L"Catalogue contains no data.", L"QRB CDN File Catalog"},
      {L"{\"meta\":{\"catalogName\":\"\"},\"items\":[]}", TCatalogueIndex::csLoaded, 0, L"", L"QRB CDN File Catalog"},
      {L"{\"meta\":{\"catalogName\":\"X\"},\"items\":{}}", TCatalogueIndex::csLoaded, 0, L"", L"X"},
  };
  for (const Case& c : cases) {
    TCatalogueIndex index;
    index.Load(c.text);
    EXPECT_EQ(index.State(), c.state) << Platform::ToUtf8(c.text);
    ASSERT_EQ(index.Rows().size(), c.rows) << Platform::ToUtf8(c.text);
    EXPECT_EQ(index.Caption(), c.caption);
    if (c.rows == 1) {
      EXPECT_EQ(index.Rows()[0].type, L"ErrorMessage");
      EXPECT_EQ(index.Rows()[0].name, L"Catalogue Error");
      EXPECT_EQ(index.Rows()[0].description, c.description);
      EXPECT_FALSE(index.RowVisible(0, L"tftfont"));
    }
  }
}
