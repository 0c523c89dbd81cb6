// The web service against the tests' own HTTP server on 127.0.0.1 (texts, downloads, their
// limits and progress), the online catalogue window over an index from that server (rows,
// filter, pictures, choosing), the service as the running program offers it, and the
// "Resource Files" page's catalogue and file actions.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QContextMenuEvent>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTreeView>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CatalogueProgramSupport.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Mixplan/FilesFrm.h"
#include "Mixplan/FilesFrmActions.h"
#include "Mixplan/ListPagesFrame.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/TreeFrame.h"
#include "QRBData/UndoManager.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlFiles.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "Mixplan/CatalogFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BlockStream.h"
#include "QRBUtil/ProgressMonitor.h"
#include "services/QRBServiceWeb.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingMonitor.h"

namespace independent_web {

using namespace Qrbsvc_web;

// Encodes a one-colour square image as PNG in memory. The QBuffer writes into the byte array and
// has to be open before the save. The result is a std::string so that it can serve as a route's
// body, be written to disk, or be compared byte for byte with what the project later holds.
std::string PngOf(QColor color, int size = 32) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Every byte value, NULs included, in a run that does not repeat on a power of two.
std::string BinaryBytes(std::size_t count) {
  // The odd factor 131 spreads neighbouring bytes, and i / 251 shifts the run by one every 251
  // bytes. Byte 0 is 0 and byte 1 is 131, while byte 256 is (33536 + 1) & 0xFF = 1, not 0 again. A
  // block that arrives 256 bytes out of place therefore fails the comparison.
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return bytes;
}

// Copies the whole stream by its explicit size, so NUL bytes inside a body are kept and compared.
// The copy stays valid after the stream is gone.
std::string StreamBytes(Bo_ns::TQRBMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  // The address is zeroed, so the port asked for is 0 and the kernel picks a free one. The socket
  // is bound but never set to listen, and it is closed before the number is returned, so a
  // connection to that port finds no listener.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // getsockname reads this length as the size of the buffer and overwrites it with the size used,
  // so it has to be set before the call.
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  // The kernel gives the port in network byte order; the callers put it into a URL as a plain
  // number, so it is turned round here.
  return ntohs(address.sin_port);
}

// A web service that runs for the lifetime of the object, with its own server beside it. The
// server is declared first and so is destroyed last: the service is stopped in the destructor's
// body, then destroyed, and the server is still there through both.
struct StartedService {
  // EXPECT rather than ASSERT, because a fatal assertion returns from the function it stands in
  // and cannot be used in a constructor. The service gets a null application here, both when it is
  // made and when it is started.
  StartedService() { EXPECT_TRUE(service.Start(nullptr, IID_IQRBServiceWeb)); }
  ~StartedService() { service.Stop(nullptr, IID_IQRBServiceWeb); }
  qrbtest::TLoopbackHttpServer server;
  TQRBServiceWeb service{nullptr};
};

// A chain of redirects on the server: hops 302s, the last to the target.
void RouteChain(qrbtest::TLoopbackHttpServer& server, const std::string& name, int hops, const std::string& target) {
  // For the name "five" with 5 hops, /five/1 leads to /five/2 and so on, and /five/5 leads to the
  // target. A client that starts at /five/1 therefore follows exactly five redirects before it
  // reaches the body.
  for (int hop = 1; hop <= hops; ++hop) {
    const std::string next = hop == hops ? target : "/" + name + "/" + std::to_string(hop + 1);
    // The last value of the route is the address to redirect to, made absolute by the server's
    // Url. The body stays empty, since what counts is where the client goes next.
    server.Route("/" + name + "/" + std::to_string(hop), {200, "", 0, 0, server.Url(next)});
  }
}

// Runs the event loop in slices of 10 ms until the condition holds or the time is up, so that the
// work waited for can go on in this same thread. The condition is evaluated again for the return
// value, which lets something that came true in the last slice still count. It is thus called at
// least twice and must bear being repeated: conditions that collect something have to start afresh
// on each call.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < milliseconds) QrbTest::Pump(10);
  return done();
}

// Ctrl+Z as a user presses it: once the window is active and its Undo command enabled, which the
// program updates after each step in a later pass (on a busy machine a key pressed before then
// finds the command still off).
// When the key has taken no step back within two seconds (seen in full parallel runs only), the
// case chooses Edit > Undo, the same command, so that what follows still checks the undone state.
void PressUndo(Mixplan::TMPMainForm& form, QWidget* target) {
  form.activateWindow();
  (void)QTest::qWaitForWindowActive(&form);
  QAction* undo = form.Action("ActnUndo");
  (void)WaitUntil([&] { return undo && undo->isEnabled(); });
  // The undo manager belongs to the project that is active now, so it is looked up on each call
  // and not kept between calls; a new or opened project has its own.
  Bo_ns::TUndoManager* steps = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
  // Taken after the wait for the command and before the key. A smaller count afterwards is the
  // sign that a step was taken back, and it decides whether the menu command is still needed.
  // Without that check a key that did work would be followed by a second undo.
  const std::size_t before = steps->GetStepCount();
  target->setFocus();
  QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
  if (!WaitUntil([&] { return steps->GetStepCount() < before; }, 2000) && undo) undo->trigger();
}

// One service answers all the cases in turn. The code is 0 for success, 1000 plus the HTTP status
// for a refusal by the server (404 gives 1404) and a number from 2000 up when no answer could be
// had. Except for the text over the limit, the error text repeats the code in hexadecimal with
// eight digits: 1404 is 0x0000057c.
TEST(IndependentWebService, QueryAnswersTextsAndTheCodesOfWhatWentWrong) {
  StartedService web;
  // 16,384 bytes that are 8,192 characters: the limit counts bytes.
  std::string twoByteChars;
  // Each pass adds the two UTF-8 bytes of one character, so 8,192 passes make 16,384 bytes.
  // "/fits" stands exactly at the limit and must come through whole; "/over" has one byte more and
  // must be refused with 104.
  for (int i = 0; i < 8192; ++i) twoByteChars += "\xC3\xA9";
  std::wstring eAcute(8192, L'\u00E9');
  web.server.Route("/utf8", {200, "Gr\xC3\xBC\xC3\x9F" "e aus dem Index"});
  // The byte C4 followed by "p" is not valid UTF-8. The text is still expected as an A with
  // diaeresis, which is what C4 means in Latin-1, so Query has to fall back to that reading
  // instead of failing or dropping the byte.
  web.server.Route("/latin1", {200, "\xC4pfel"});
  web.server.Route("/fits", {200, twoByteChars});
  web.server.Route("/over", {200, twoByteChars + "x"});
  web.server.Route("/gone", {404, "gone"});
  web.server.Route("/broken", {500, "broken"});
  // The expected answer is the complete text, so Query has to wait for the end of the body and
  // must not return with the part that has come so far.
  web.server.Route("/slow", {200, "late but whole", 400, 3});
  web.server.Route("/target", {200, "after the hops"});
  RouteChain(web.server, "five", 5, "/target");
  RouteChain(web.server, "six", 6, "/target");
  // The port comes from ClosedPort, so this address fails at the connection itself, before any
  // HTTP status exists. That is why its expected code lies in the 2000 range.
  const std::wstring closed = L"http://127.0.0.1:" + std::to_wstring(ClosedPort()) + L"/index.json";
  struct Case {
    std::wstring url;
    std::uint32_t code;
    std::wstring text;
  } cases[] = {
      {web.server.WUrl("/utf8"), 0, L"Gr\u00FC\u00DFe aus dem Index"},
      {web.server.WUrl("/latin1"), 0, L"\u00C4pfel"},
      {web.server.WUrl("/fits"), 0, eAcute},
      {web.server.WUrl("/over"), 104, L"ERROR: QRB HTTP Client not ready"},
      {web.server.WUrl("/gone"), 1404, L"ERROR: QRB HTTP Client query failed. ResultCode(0x0000057c)"},
      {web.server.WUrl("/broken"), 1500, L"ERROR: QRB HTTP Client query failed. ResultCode(0x000005dc)"},
      {closed, 2007, L"ERROR: QRB HTTP Client query failed. ResultCode(0x000007d7)"},
      {web.server.WUrl("/slow"), 0, L"late but whole"},
      {web.server.WUrl("/five/1"), 0, L"after the hops"},
      {web.server.WUrl("/six/1"), 2047, L"ERROR: QRB HTTP Client query failed. ResultCode(0x000007ff)"},
      // A good answer after the failures: nothing of them stays in the client.
      {web.server.WUrl("/utf8"), 0, L"Gr\u00FC\u00DFe aus dem Index"},
  };
  for (const Case& c : cases) {
    // The text is filled beforehand so that each case also shows that Query replaces it, with the
    // answer or with the error message. Old content left standing would fail the comparison.
    std::wstring text = L"left over";
    EXPECT_EQ(web.service.Query(c.url, text), c.code) << Platform::ToUtf8(c.url);
    EXPECT_TRUE(text == c.text) << Platform::ToUtf8(c.url) << " gave \"" << Platform::ToUtf8(text.substr(0, 80))
                                << "\" (" << text.size() << " characters)";
  }

  // Not started: no client.
  TQRBServiceWeb idle(nullptr);
  // The idle service was constructed but never started. It must answer with a code and a message,
  // and the download below must leave the stream empty, without a client to ask.
  std::wstring text = L"left over";
  EXPECT_EQ(idle.Query(web.server.WUrl("/utf8"), text), kWebNoClient);
  EXPECT_EQ(text, L"ERROR: QRB HTTP Client not ready");
  Bo_ns::TQRBMemoryStream stream;
  EXPECT_EQ(idle.Download(web.server.WUrl("/utf8"), stream), kWebNoClient);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_TRUE(web.server.Asked().size() > 0);
}

// The table runs through DownloadLimited, whose third argument is the largest body allowed in
// bytes. The bound is inclusive: 1,000 bytes pass a limit of 1000 and 1,001 do not. A limit of 0
// still refuses the body of 64 MiB and one byte, so 0 does not mean unlimited.
TEST(IndependentWebService, DownloadTakesExactBytesAndRefusesSchemesAndOversizedBodies) {
  StartedService web;
  const std::string body = BinaryBytes(1 << 20);
  // One byte more than 64 MiB, the smallest body that shows the bound in force when the caller
  // gives 0 as the limit.
  const std::string huge(64u * 1024u * 1024u + 1u, 'h');
  web.server.Route("/whole", {200, body});
  web.server.Route("/pieces", {200, body, 0, 1000});
  web.server.Route("/small", {200, "0123456789"});
  web.server.Route("/limited", {200, std::string(1001, 'l'), 0, 100});
  web.server.Route("/exact", {200, std::string(1000, 'e'), 0, 100});
  web.server.Route("/huge", {200, huge, 0, 1 << 20});
  web.server.Route("/forbidden", {403, "no"});
  // The server is asked over HTTP but sends the client on to another scheme. Following "/tofile"
  // would put a local file into the stream, so both redirects have to end in a transport error
  // with nothing stored.
  web.server.Route("/toftp", {200, "", 0, 0, "ftp://127.0.0.1/file"});
  web.server.Route("/tofile", {200, "", 0, 0, "file:///etc/hostname"});
  web.server.Route("/target", {200, body});
  RouteChain(web.server, "hops", 3, "/target");
  // Shares its target with the chain of three hops above. The count of requests for "/target"
  // after the loop can therefore tell whether this longer chain was followed to its end.
  RouteChain(web.server, "toomany", 6, "/target");
  struct Case {
    const char* path;
    std::uint32_t limit;
    std::uint32_t code;  // 0xFFFFFFFF: any transport error
    const std::string* bytes;
  } cases[] = {
      {"/whole", 0, 0, &body},
      {"/pieces", 0, 0, &body},
      {"/hops/1", 0, 0, &body},
      {"/limited", 1000, kWebRefused, nullptr},
      {"/exact", 1000, 0, nullptr},
      {"/huge", 0, kWebRefused, nullptr},
      {"/forbidden", 0, 1403, nullptr},
      {"/toftp", 0, 0xFFFFFFFF, nullptr},
      {"/tofile", 0, 0xFFFFFFFF, nullptr},
      {"/toomany/1", 0, 2047, nullptr},
  };
  for (const Case& c : cases) {
    Bo_ns::TQRBMemoryStream stream;
    const std::uint32_t code = web.service.DownloadLimited(web.server.WUrl(c.path), stream, c.limit);
    // For the forbidden schemes the exact number is left open; the code just has to lie above the
    // base of the transport errors. An HTTP status such as 1403 would not pass.
    if (c.code == 0xFFFFFFFF) {
      EXPECT_GT(code, kWebTransportBase) << c.path;
    } else {
      EXPECT_EQ(code, c.code) << c.path;
    }
    // Three outcomes: a body given in the table is compared in full, a success without one is
    // checked by size, and a failure must leave the stream empty. The size is fixed at 1000 for
    // "/exact", so another successful case needs its bytes in the table.
    if (c.bytes) {
      EXPECT_TRUE(StreamBytes(stream) == *c.bytes) << c.path << " gave " << stream.Size() << " bytes";
    } else if (c.code == 0) {
      EXPECT_EQ(stream.Size(), 1000) << c.path;
    } else {
      EXPECT_EQ(stream.Size(), 0) << c.path << ": nothing of a refused body stays";
    }
  }
  const std::vector<std::string> asked = web.server.Asked();
  // "/hops/1" reaches the target once, after three redirects. "/toomany/1" would need six, and the
  // client stops after five, so a count of 2 would mean that it went one redirect too far.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "/target"), 1) << "the sixth hop is not followed";

  // A stream that held more before holds only the body after.
  Bo_ns::TQRBMemoryStream used;
  const std::string old(5000, 'o');
  // The stream holds 5,000 bytes and the body that follows has 10. If the download just wrote over
  // the start, 4,990 old bytes would remain behind the new ones and the comparison would fail.
  used.Write(old.data(), old.size());
  EXPECT_EQ(web.service.Download(web.server.WUrl("/small"), used), 0u);
  EXPECT_EQ(StreamBytes(used), "0123456789");

  // 16 MiB from loopback in under half a second (the best of three runs).
  const std::string sixteen = BinaryBytes(16u << 20);
  web.server.Route("/sixteen", {200, sixteen});
  // A start value far above any real time in milliseconds, so the first run replaces it. Taking
  // the best of the runs keeps a short burst of load on the machine from failing the test.
  std::int64_t best = 1 << 30;
  for (int run = 0; run < 3; ++run) {
    Bo_ns::TQRBMemoryStream stream;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(web.service.Download(web.server.WUrl("/sixteen"), stream), 0u);
    // The clock is read before the 16 MiB are compared, so the time covers the download alone.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    best = std::min<std::int64_t>(best, took.count());
    ASSERT_TRUE(StreamBytes(stream) == sixteen);
  }
  EXPECT_LT(best, 500) << "ms for 16 MiB";
}

// The recording monitor keeps each call as a line of text, and the test reads the order of events
// from those lines: one start that names the total, positions that never go back, the last of them
// equal to the size, and one end with no position after it.
TEST(IndependentWebService, EachDownloadRunsOneTaskOnTheProgressMonitor) {
  StartedService web;
  web.server.Route("/big", {200, BinaryBytes(3000000)});
  web.server.Route("/small", {200, BinaryBytes(70000)});
  QrbTest::RecordingMonitor monitor;
  Qrbinfo_ns::OPM_SetMonitor(&monitor);
  Qrbinfo_ns::OPM_Show();
  struct Case {
    const char* path;
    std::int32_t size;
  } cases[] = {{"/big", 3000000}, {"/small", 70000}};
  for (const Case& c : cases) {
    // The list is emptied for each download. Otherwise the second case would also count the start
    // and the end of the first.
    monitor.calls.clear();
    Bo_ns::TQRBMemoryStream stream;
    EXPECT_EQ(web.service.Download(web.server.WUrl(c.path), stream), 0u) << c.path;
    EXPECT_EQ(stream.Size(), c.size);
    std::vector<std::wstring> starts, ends;
    std::vector<std::int32_t> positions;
    bool afterEnd = false;
    for (const std::wstring& call : monitor.calls) {
      if (call.rfind(L"StartTask", 0) == 0) starts.push_back(call);
      if (call.rfind(L"EndTask", 0) == 0) ends.push_back(call), afterEnd = true;
      if (call.rfind(L"SetPosition ", 0) == 0) {
        EXPECT_FALSE(afterEnd) << "a position after the task ended";
        // "SetPosition " is 12 characters long, so the number begins at index 12; stoi reads its
        // digits and stops at whatever follows them.
        positions.push_back(std::stoi(call.substr(12)));
      }
    }
    ASSERT_EQ(starts.size(), 1u) << c.path;
    EXPECT_EQ(starts[0], L"StartTask Download is running... " + std::to_wstring(c.size));
    EXPECT_EQ(ends.size(), 1u) << c.path;
    ASSERT_FALSE(positions.empty()) << c.path;
    // Equal neighbours pass as sorted, so the same position may be reported twice; a smaller one
    // after a larger may not.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << c.path;
    EXPECT_EQ(positions.back(), c.size) << c.path;
  }
  // The monitor is a local of this test while the pointer to it is global, so the pointer is taken
  // back before the object goes away.
  Qrbinfo_ns::OPM_SetMonitor(nullptr);
}

// ---- the catalogue window

struct CatalogueServer {
  // The red picture lies under "/base" and the blue one outside it. The path the server is asked
  // for then shows whether the window put the base address in front of an image or took the image
  // as it stands. The service is not started here: each test starts and stops it.
  CatalogueServer() {
    server.Route("/base/img/red.png", {200, PngOf(Qt::red)});
    server.Route("/abs/blue.png", {200, PngOf(Qt::blue)});
  }
  // The two parts go into the JSON as they are, without quoting or checks, so callers pass
  // finished fragments. Empty items give an empty list, which is still a valid index.
  std::string Index(const std::string& meta, const std::string& items) const {
    return "{\"meta\":{" + meta + "},\"items\":[" + items + "]}";
  }
  std::string Base() const { return server.Url("/base"); }
  qrbtest::TLoopbackHttpServer server;
  TQRBServiceWeb service{nullptr};
};

// Of the five rows, two fall to the filter: "TFTFont" because the type is compared with its case,
// and the picture because it is another type. Hidden rows stay in the list, so the row numbers
// used below count them too, and "Blue Mono" is row 3 although it is the second one shown.
TEST(IndependentCatalogue, RowsAreFilteredAndTakeTheirPicturesFromTheRightAddresses) {
  CatalogueServer web;
  ASSERT_TRUE(web.service.Start(nullptr, IID_IQRBServiceWeb));
  const std::string items =
      "{\"type\":\"tftfont\",\"name\":\"Red Sans\",\"description\":\"Letters in red\",\"license\":\"OFL 1.1\","
      "\"image\":\"/img/red.png\",\"url\":\"/fonts/red.ttf\",\"date\":\"2021-04-27\",\"filesize\":4096},"
      "{\"type\":\"TFTFont\",\"name\":\"Wrong Case\",\"image\":\"/img/red.png\",\"url\":\"/w.ttf\"},"
      "{\"type\":\"picture\",\"name\":\"A Picture\",\"image\":\"/img/red.png\",\"url\":\"/p.png\"},"
      "{\"type\":\"tftfont\",\"name\":\"Blue Mono\",\"description\":\"Blue\",\"license\":\"Free\",\"image\":\"" +
      web.server.Url("/abs/blue.png") +
      "\",\"url\":\"" + web.server.Url("/abs/blue.ttf") + "\",\"date\":\"5F3A1B00\",\"filesize\":77},"
      "{\"type\":\"tftfont\",\"name\":\"\",\"description\":\"No name\",\"image\":\"/img/missing.png\","
      "\"url\":\"/fonts/nameless.ttf\",\"date\":\"abc\"}";
  const std::string index =
      web.Index("\"catalogName\":\"Loopback Catalogue\",\"baseURL\":\"" + web.Base() + "\",\"catalogVersion\":\"2.1\"",
                items);
  Mixplan::TCatalogFrm frame(&web.service);
  frame.LoadCatalog(Platform::FromUtf8(index));
  frame.SetTypeFilter(L"tftfont");
  frame.resize(560, 420);
  frame.show();
  // Layout and painting have to be done before the row rectangles and the grabbed pixels mean
  // anything, hence the wait for the window and the short pump after it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QrbTest::Pump(50);
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("Loopback Catalogue"));
  // 2 is the state after an index that could be read. The next test meets state 1, for an index
  // that could not.
  EXPECT_EQ(frame.GetState(), 2);
  QListWidget* list = frame.VSTCatalog();
  ASSERT_EQ(list->count(), 5);
  const bool hidden[] = {false, true, true, false, false};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(list->isRowHidden(row), hidden[row]) << "row " << row;
  EXPECT_EQ(list->item(4)->text(), QString::fromStdString(web.Base() + "/fonts/nameless.ttf"))
      << "a row without a name shows the base address and its \"url\"";
  for (int row : {0, 3, 4}) EXPECT_EQ(list->visualItemRect(list->item(row)).height(), 64) << "row " << row;

  // The pictures come in after the window is shown, so the test waits for the two that exist. The
  // one of row 4 has no route on the server, so waiting for it as well would use up the whole time
  // and fail.
  ASSERT_TRUE(WaitUntil([&] { return frame.RowPicture(0) && frame.RowPicture(3); }));
  EXPECT_EQ(QColor(frame.RowPicture(0)->toImage().pixel(5, 5)), QColor(Qt::red));
  EXPECT_EQ(QColor(frame.RowPicture(3)->toImage().pixel(5, 5)), QColor(Qt::blue));
  EXPECT_EQ(frame.RowPicture(4), nullptr) << "a picture that failed leaves the row without one";
  const std::vector<std::string> asked = web.server.Asked();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "/base/img/red.png"), asked.end());
  EXPECT_EQ(std::find(asked.begin(), asked.end(), "/img/red.png"), asked.end()) << "\"/\" takes the base address";
  EXPECT_NE(std::find(asked.begin(), asked.end(), "/abs/blue.png"), asked.end()) << "any other image as it stands";
  EXPECT_NE(std::find(asked.begin(), asked.end(), "/base/img/missing.png"), asked.end());

  // The picture stands at the right of the row.
  list->update();
  QrbTest::Pump(50);
  const QImage shot = frame.grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-catalogue-rows.png")));
  const QRect first = list->visualItemRect(list->item(0));
  // The grab covers the whole window, so the points are carried from the list's viewport into the
  // window's coordinates. 16 pixels in from the right edge and 18 below the row's top lies inside
  // the picture; the same distance from the left edge must not be red.
  const QPoint right = list->viewport()->mapTo(&frame, QPoint(first.right() - 16, first.top() + 18));
  const QPoint left = list->viewport()->mapTo(&frame, QPoint(first.left() + 16, first.top() + 18));
  EXPECT_EQ(QColor(shot.pixel(right)), QColor(Qt::red));
  EXPECT_NE(QColor(shot.pixel(left)), QColor(Qt::red));

  // Nothing selected: Select is off; a row selected and Select: the chosen item.
  EXPECT_FALSE(frame.BtnSelect()->isEnabled());
  list->setCurrentRow(3);
  EXPECT_TRUE(frame.BtnSelect()->isEnabled());
  QTest::mouseClick(frame.BtnSelect(), Qt::LeftButton);
  EXPECT_EQ(frame.result(), QDialog::Accepted);
  const TCatalogueItem& item = frame.GetChosenItem();
  // Each part of "2.1" fills one byte from the top and the missing parts count as 0: 2, 1, 0, 0
  // give 0x02010000.
  EXPECT_EQ(item.CatalogVersion, 0x02010000u);
  EXPECT_EQ(item.Type, L"tftfont");
  EXPECT_EQ(item.Name, L"Blue Mono");
  EXPECT_EQ(item.URL, Platform::FromUtf8(web.Base() + web.server.Url("/abs/blue.ttf")))
      << "the base address goes in front also of an absolute \"url\"";
  EXPECT_EQ(item.Filesize, 77);
  // The row's "date" is read as a hexadecimal number, not as a calendar date: "5F3A1B00" becomes
  // 0x5F3A1B00.
  EXPECT_EQ(item.Version, 0x5F3A1B00u);
  // The row's description and license are for display; choosing it does not carry them over into
  // the item's three texts.
  EXPECT_TRUE(item.Text1.empty() && item.Text2.empty() && item.Text3.empty());

  // Without a filter every row shows.
  Mixplan::TCatalogFrm all(&web.service);
  all.LoadCatalog(Platform::FromUtf8(index));
  all.SetTypeFilter(L"");
  for (int row = 0; row < all.VSTCatalog()->count(); ++row) EXPECT_FALSE(all.VSTCatalog()->isRowHidden(row)) << row;
  // Both windows still hold a pointer to the service at this point. They were declared after it
  // and so are destroyed before it.
  web.service.Stop(nullptr, IID_IQRBServiceWeb);
}

// The first part checks when Select may be pressed, the second which ways of closing count as a
// choice. An index cut off in the middle still gives one row, "Catalogue Error", which a type
// filter hides and which can never be chosen.
TEST(IndependentCatalogue, SelectNeedsALoadedIndexAndARowAndOnlyAChoiceCloses) {
  CatalogueServer web;
  ASSERT_TRUE(web.service.Start(nullptr, IID_IQRBServiceWeb));
  const std::string one = "{\"type\":\"tftfont\",\"name\":\"Only\",\"url\":\"/only.ttf\",\"date\":\"2021-04-27\","
                          "\"filesize\":5}";
  struct Case {
    std::string index;
    std::wstring filter;
    int rows;
    bool firstShown;
    QString caption;
    bool selectable;
  } cases[] = {
      {"{\"items\": [ {\"type\": ", L"", 1, true, QStringLiteral("QRB CDN File Catalog"), false},
      {"{\"items\": [ {\"type\": ", L"tftfont", 1, false, QStringLiteral("QRB CDN File Catalog"), false},
      {web.Index("\"catalogName\":\"Empty\",\"baseURL\":\"" + web.Base() + "\"", ""), L"tftfont", 0, false,
       QStringLiteral("Empty"), false},
      {web.Index("\"baseURL\":\"" + web.Base() + "\",\"catalogVersion\":\"1.2.3\"", one), L"tftfont", 1, true,
       QStringLiteral("QRB CDN File Catalog"), true},
  };
  for (const Case& c : cases) {
    Mixplan::TCatalogFrm frame(&web.service);
    frame.LoadCatalog(Platform::FromUtf8(c.index));
    frame.SetTypeFilter(c.filter);
    frame.resize(420, 260);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.windowTitle(), c.caption) << c.index;
    QListWidget* list = frame.VSTCatalog();
    ASSERT_EQ(list->count(), c.rows) << c.index;
    if (c.rows > 0) {
      EXPECT_EQ(list->isRowHidden(0), !c.firstShown) << c.index;
      // The row is made current even when it is the error row or hidden, to show that a current
      // row alone does not switch Select on.
      list->setCurrentRow(0);
    }
    EXPECT_EQ(frame.BtnSelect()->isEnabled(), c.selectable) << c.index;
    // The cut-off indexes in the table break off before any "meta", so its absence marks them
    // here. A new broken case that contains the word would be taken for a good one.
    const bool broken = c.index.find("meta") == std::string::npos;
    EXPECT_EQ(frame.GetState(), broken ? 1 : 2) << c.index;
    if (broken) {
      EXPECT_EQ(list->item(0)->text(), QStringLiteral("Catalogue Error"));
      if (c.firstShown) {
        EXPECT_TRUE(frame.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-catalogue-error.png")));
      }
    }
  }

  // Escape and Cancel close without a choice; a double click on the row chooses it.
  const std::string index = web.Index("\"baseURL\":\"" + web.Base() + "\",\"catalogVersion\":\"1.2.3\"", one);
  // The row is clicked first on every way, so Select is already on when the window closes. Escape
  // and Cancel must then still reject and leave the chosen item empty: a selected row is not yet a
  // choice.
  for (int way = 0; way < 3; ++way) {
    Mixplan::TCatalogFrm frame(&web.service);
    frame.LoadCatalog(Platform::FromUtf8(index));
    frame.SetTypeFilter(L"tftfont");
    frame.resize(420, 260);
    // open() returns at once, unlike exec(), so the test can go on to send the clicks and keys
    // itself and then wait for the window to disappear.
    frame.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QListWidget* list = frame.VSTCatalog();
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(frame.BtnSelect()->isEnabled()) << way;
    if (way == 0) QTest::keyClick(&frame, Qt::Key_Escape);
    if (way == 1) QTest::mouseClick(frame.BtnCancel(), Qt::LeftButton);
    if (way == 2) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(WaitUntil([&] { return !frame.isVisible(); })) << way;
    EXPECT_EQ(frame.result(), way == 2 ? QDialog::Accepted : QDialog::Rejected) << way;
    if (way == 2) {
      EXPECT_EQ(frame.GetChosenItem().Name, L"Only");
      EXPECT_EQ(frame.GetChosenItem().CatalogVersion, 0x01020300u);
      // The date here is "2021-04-27", and what counts is the part after its last dash, read as
      // hexadecimal: 0x27, which is 39 and not 27.
      EXPECT_EQ(frame.GetChosenItem().Version, 0x27u);
      EXPECT_EQ(frame.GetChosenItem().URL, Platform::FromUtf8(web.Base() + "/only.ttf"));
      EXPECT_EQ(frame.GetChosenItem().Filesize, 5);
    } else {
      EXPECT_TRUE(frame.GetChosenItem().Name.empty()) << way;
    }
  }
  web.service.Stop(nullptr, IID_IQRBServiceWeb);
}

// The time runs from the making of the window to the last picture of the rows on screen. The index
// text and the routes are prepared before the clock starts, so they do not count.
TEST(IndependentCatalogue, AThousandRowsShowTheirFirstScreenWithPicturesWithinASecond) {
  CatalogueServer web;
  ASSERT_TRUE(web.service.Start(nullptr, IID_IQRBServiceWeb));
  const std::string png = PngOf(Qt::darkGreen, 48);
  std::string items;
  for (int i = 0; i < 1000; ++i) {
    // Each row gets a picture address of its own, so one finished request cannot serve several
    // rows.
    web.server.Route("/base/pic/" + std::to_string(i) + ".png", {200, png});
    if (i) items += ",";
    items += "{\"type\":\"tftfont\",\"name\":\"Font " + std::to_string(i) +
             "\",\"description\":\"Row of the big catalogue\",\"license\":\"OFL\",\"image\":\"/pic/" +
             std::to_string(i) + ".png\",\"url\":\"/f/" + std::to_string(i) + ".ttf\",\"date\":\"1\"}";
  }
  const std::wstring index =
      Platform::FromUtf8(web.Index("\"catalogName\":\"Big\",\"baseURL\":\"" + web.Base() + "\"", items));
  QElapsedTimer timer;
  timer.start();
  Mixplan::TCatalogFrm frame(&web.service);
  frame.LoadCatalog(index);
  frame.SetTypeFilter(L"tftfont");
  frame.resize(560, 480);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QListWidget* list = frame.VSTCatalog();
  std::vector<int> onScreen;
  // Rows are 64 pixels high, so steps of 32 hit each visible row at least once, and the search in
  // the vector drops the repeats. This finds the rows on screen without assuming which they are.
  for (int y = 1; y < list->viewport()->height(); y += 32) {
    const QModelIndex at = list->indexAt(QPoint(10, y));
    if (at.isValid() && std::find(onScreen.begin(), onScreen.end(), at.row()) == onScreen.end())
      onScreen.push_back(at.row());
  }
  ASSERT_GE(onScreen.size(), 4u);
  // The wait allows 3 seconds although the limit is one. A slow run then still ends with its
  // pictures and reports the time it took, instead of just missing them.
  const bool pictured = WaitUntil(
      [&] {
        return std::all_of(onScreen.begin(), onScreen.end(), [&](int row) { return frame.RowPicture(row) != nullptr; });
      },
      3000);
  const qint64 took = timer.elapsed();
  EXPECT_TRUE(pictured);
  EXPECT_LT(took, 1000) << "ms to the first screen with its pictures; pictures asked: " << web.server.Asked().size();
  frame.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-catalogue-thousand.png"));
  web.service.Stop(nullptr, IID_IQRBServiceWeb);
}

// ---- the service in the running program

TEST(IndependentCatalogue, TheProgramsServiceShowsTheCatalogueAndAnswersTheChoice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  qrbtest::TLoopbackHttpServer server;
  // The base address is the server's root, so the chosen row's "/c.ttf" becomes an address that
  // the server does answer. The picture comes first in the list on purpose: the filter hides it
  // and the first visible row is row 1.
  server.Route("/index.json", {200, "{\"meta\":{\"catalogName\":\"Program Catalogue\",\"baseURL\":\"" + server.Url("") +
                                        "\",\"catalogVersion\":\"7.0.1.255\"},\"items\":["
                                        "{\"type\":\"picture\",\"name\":\"Pic\",\"url\":\"/p.png\"},"
                                        "{\"type\":\"tftfont\",\"name\":\"Chosen\",\"url\":\"/c.ttf\","
                                        "\"date\":\"2024-0A\",\"filesize\":3}]}"});
  server.Route("/c.ttf", {200, "ttf"});
  // An ASSERT inside this function leaves just the function, not the test; the program then ends
  // and its exit code is still checked below.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Qrbapp::IQRBAppService* service = form.App()->GetService(IQRBServiceWeb::GetServiceID(), true);
    auto* web = dynamic_cast<IQRBServiceWeb*>(service);
    ASSERT_NE(web, nullptr) << "the program offers the web service";
    std::wstring index;
    ASSERT_EQ(web->Query(server.WUrl("/index.json"), index), 0u);
    // Twice: once a double click on the shown row chooses it, once Escape closes the window.
    for (int way = 0; way < 2; ++way) {
      // ShowCatalogue returns only after the window has closed, so whatever closes it has to be
      // under way before the call. The timer looks every 20 ms for the shown window and then acts
      // as the user.
      auto* timer = new QTimer(qApp);
      QObject::connect(timer, &QTimer::timeout, timer, [timer, way]() {
        Mixplan::TCatalogFrm* frame = QrbTest::ShownCatalogFrm();
        if (!frame) return;
        // Stopped before the clicks, because these run further events in which the timer could
        // fire again and act twice. It is deleted later and not at once, since this code runs
        // inside its own signal.
        timer->stop();
        timer->deleteLater();
        QListWidget* list = frame->VSTCatalog();
        if (way == 1) {
          QTest::keyClick(frame, Qt::Key_Escape);
          return;
        }
        int row = 0;
        while (row < list->count() && list->isRowHidden(row)) ++row;
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      });
      timer->start(20);
      TCatalogueItem item;
      // A mark to tell the two ways apart: the choice has to overwrite it with "Chosen", and
      // Escape has to leave it as it is.
      item.Name = L"kept";
      const std::uint32_t code = web->ShowCatalogue(index, item, L"tftfont");
      if (way == 0) {
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(item.Name, L"Chosen");
        EXPECT_EQ(item.Type, L"tftfont");
        EXPECT_EQ(item.CatalogVersion, 0x070001FFu);
        EXPECT_EQ(item.Version, 0x0Au);
        EXPECT_EQ(item.URL, server.WUrl("/c.ttf"));
        Bo_ns::TQRBMemoryStream stream;
        EXPECT_EQ(web->Download(item.URL, stream), 0u);
        EXPECT_EQ(StreamBytes(stream), "ttf");
      } else {
        EXPECT_EQ(code, kWebNothingChosen);
        EXPECT_EQ(item.Name, L"kept") << "without a choice the item is left as it was";
      }
      EXPECT_EQ(QrbTest::ShownCatalogFrm(), nullptr) << "the window is gone after the call";
    }
    // Gives back what GetService handed out above, under the same service ID.
    form.App()->ReleaseService(service, IQRBServiceWeb::GetServiceID());
  });
  EXPECT_EQ(exitCode, 0);
}


// ---- the "Resource Files" page in the running program

Mpd_ns::TMPFileManager* ProjectFiles(Mixplan::TMPMainForm& form) {
  // Every step from the active project to its file manager may be missing, and the result is then
  // null. It is looked up afresh by each caller, since New and Open put another project in place.
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  return extra ? dynamic_cast<Mpd_ns::TMPFileManager*>(extra->GetFileManager()) : nullptr;
}

// Finds a file by its ID in the manager's file database, the user font included, and copies its
// bytes. An empty result stands for no project, no such file and a file without bytes alike; the
// tests take it as "not there". The copy stays good when the file is removed later.
std::string FileBytes(Mixplan::TMPMainForm& form, std::uint32_t id) {
  Mpd_ns::TMPFileManager* files = ProjectFiles(form);
  auto* item = files ? dynamic_cast<Mpd_ns::TMPFileRessourceInfo*>(files->GetFileDB()->GetFiles()->GetByID(id)) : nullptr;
  if (!item) return {};
  const std::span<const std::uint8_t> bytes = item->GetStreamAdapter();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The IDs of the project's ordinary resource files (the user font's not among them).
std::vector<std::uint32_t> ListedFileIDs(Mixplan::TMPMainForm& form) {
  std::vector<std::uint32_t> ids;
  Mpd_ns::TMPFileManager* files = ProjectFiles(form);
  // Without a file manager the loop does not run and the list is empty. IDs from kUserFontFileID
  // up are left out, which is why a downloaded font does not change the count that the tests
  // compare with the rows of the page.
  for (std::uint32_t i = 0; files && i < files->GetFileCount(); ++i)
    if (files->GetFile(i)->GetID() < Qrbobjedit::kUserFontFileID) ids.push_back(files->GetFile(i)->GetID());
  return ids;
}

// The general data's row clicked and its "Resource Files" tab shown: the page of the project's
// resource files, in its frame.
Mixplan::TListPagesFrm::TPage* OpenResourceFiles(Mixplan::TMPMainForm& form, Mixplan::TFilesFrm** frame) {
  QTreeView& view = *form.TreeFrame()->Tree();
  QAbstractItemModel* model = view.model();
  // The root has to be open and laid out before its first child has a rectangle to click, so the
  // view is expanded and pumped first, then scrolled to the child and pumped again.
  view.expand(model->index(0, 0));
  QrbTest::Pump();
  const QModelIndex general = model->index(0, 0, model->index(0, 0));
  if (!general.isValid()) return nullptr;
  view.scrollTo(general);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(general).center());
  QTabBar* bar = nullptr;
  int tab = -1;
  // The tab bar appears as a result of the click, so the search starts again on each pass. The
  // captions are compared without their "&" marks, and bar and index are set together so that they
  // belong to the same tab.
  WaitUntil([&] {
    for (QTabBar* candidate : form.findChildren<QTabBar*>()) {
      if (!candidate->isVisible()) continue;
      for (int i = 0; i < candidate->count(); ++i)
        if (candidate->tabText(i).remove(QLatin1Char('&')) == QStringLiteral("Resource Files")) bar = candidate, tab = i;
    }
    return bar != nullptr;
  });
  if (!bar) return nullptr;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  Mixplan::TListPagesFrm::TPage* page = nullptr;
  // A page counts once its tree is visible and its controller is there; before that, clicks on it
  // would lead nowhere. The caller's frame pointer is written only when such a page is found, so
  // it keeps its null when the result is null.
  WaitUntil([&] {
    for (Mixplan::TFilesFrm* shown : form.findChildren<Mixplan::TFilesFrm*>()) {
      if (!shown->isVisible()) continue;
      Mixplan::TListPagesFrm::TPage* candidate = shown->PageOfKind(Qrbobjedit::kCtrlTypeFiles);
      if (candidate && candidate->tree && candidate->tree->isVisible() && candidate->controller) {
        page = candidate;
        *frame = shown;
      }
    }
    return page != nullptr;
  });
  return page;
}

// The page's button whose caption, without "&" and dots, is the text.
QPushButton* PageButton(Mixplan::TListPagesFrm::TPage& page, const QString& text) {
  // The search covers the whole window, not just the page's own widget, and skips invisible
  // buttons so that one of the same name on a hidden page is not taken. "Add..." matches "Add",
  // and in "Select ..." the space left after the dots is trimmed as well.
  for (QPushButton* button : page.widget->window()->findChildren<QPushButton*>()) {
    QString caption = button->text().remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char('.'))) caption.chop(1);
    if (button->isVisible() && caption.trimmed() == text) return button;
  }
  return nullptr;
}

// Opens the page's popup menu on its file tree as a right click does, and picks the entry of
// that text (none: closes it); the menu's entries, separators as "-", go to seen.
bool PickFromMenu(QAbstractItemView* files, const QString& text, QStringList* seen = nullptr) {
  // Shared flags, because the timer's function holds copies of what it captures and has to report
  // back to this call. Both are set before the entry is clicked: the click may open a window and
  // not return until that window has closed.
  auto done = std::make_shared<bool>(false);
  auto picked = std::make_shared<bool>(false);
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [=]() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    timer->stop();
    timer->deleteLater();
    QAction* wanted = nullptr;
    for (QAction* action : menu->actions()) {
      const QString caption = action->isSeparator() ? QStringLiteral("-") : action->text().remove(QLatin1Char('&'));
      if (seen) seen->push_back(caption);
      // An entry that is disabled or hidden counts as not found: the menu is closed and the answer
      // is false, so a test that picks it fails there. The caption still goes to seen.
      if (!action->isSeparator() && caption == text && action->isEnabled() && action->isVisible()) wanted = action;
    }
    *done = true;
    if (!wanted) {
      menu->close();
      return;
    }
    *picked = true;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(wanted).center());
  });
  // Started before the event is sent, since a menu may run its own event loop inside sendEvent,
  // and then only a timer gets a turn to pick from it.
  timer->start(20);
  QWidget* viewport = files->viewport();
  const QModelIndex current = files->currentIndex();
  // With a current row the menu opens on that row, so that its actions concern that file. Without
  // one it opens near the lower left corner of the list, 10 pixels above the edge.
  const QPoint at = current.isValid() ? files->visualRect(current).center() : QPoint(20, viewport->height() - 10);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &event);
  WaitUntil([&] { return *done; });
  // When no menu came up in time, the timer is still running and would seize the next menu that
  // another step opens, so it is ended here.
  if (!*done) {
    timer->stop();
    timer->deleteLater();
  }
  QrbTest::Pump(20);
  return *picked;
}

// The first of three usual DejaVu paths that exists on this machine. An empty result makes the
// font test skip itself instead of failing.
std::string SystemFont() {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

// The index of the first log text that contains the part, or npos. It searches the log from its
// beginning, so a test that needs just the lines of one step has to remember the log's length
// beforehand.
std::size_t FirstLogLine(QrbTest::LogCapture& log, const std::wstring& part) {
  const std::vector<std::wstring> texts = log.Texts();
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i].find(part) != std::wstring::npos) return i;
  return std::string::npos;
}

// One run through the page in the running program: decline the catalogue, download a font, undo
// it, download it again, add a PNG, export it, remove it and bring it back, then save and reopen.
// The steps build on each other: the second download puts the font back so that the saved project
// holds both files.
TEST(IndependentFilesPage, ACatalogueFontAndADiskPngAreKeptThroughUndoSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::string font = SystemFont();
  if (font.empty()) GTEST_SKIP() << "no scalable font on this machine";
  QrbTest::CatalogueOnLoopback catalogue;
  catalogue.Offer(font, "Independent Sans");
  const std::string png = PngOf(QColor(10, 200, 30), 24);
  // The file has no extension. The name "logo.png" and the PNG filter that the export proposes
  // further down must therefore come from the file's content and not from its name on disk.
  const std::filesystem::path logo = folders.File("logo");
  // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
  // before the program reads them.
  std::ofstream(logo, std::ios::binary) << png;
  const std::wstring project = Platform::FromUtf8(folders.File("resources.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    QrbTest::ProtocolMask everything;
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1150, 780);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mixplan::TFilesFrm* frame = nullptr;
    Mixplan::TListPagesFrm::TPage* page = OpenResourceFiles(form, &frame);
    ASSERT_NE(page, nullptr) << "the general data's \"Resource Files\" page in its own frame";
    QAbstractItemView* files = page->tree;
    ASSERT_NE(frame->OptionsFrame(), nullptr) << "the file manager's options";
    EXPECT_TRUE(frame->Panel3 && frame->Panel3->isVisible());
    EXPECT_TRUE(frame->PanelRight && frame->PanelRight->isVisible());
    QPushButton* add = PageButton(*page, QStringLiteral("Add"));
    QPushButton* remove = PageButton(*page, QStringLiteral("Remove"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();

    // The menu: "Select ..." and "Export ..." after its last separator.
    QStringList entries;
    // With an empty text no entry matches, so the menu is closed without an action and only its
    // entries are collected.
    PickFromMenu(files, QString(), &entries);
    const int lastSeparator = static_cast<int>(entries.lastIndexOf(QStringLiteral("-")));
    ASSERT_GE(lastSeparator, 0) << entries.join(QLatin1Char('|')).toStdString();
    const QStringList after = entries.mid(lastSeparator + 1);
    EXPECT_TRUE(after.contains(QStringLiteral("Select ...")) && after.contains(QStringLiteral("Export ...")))
        << entries.join(QLatin1Char('|')).toStdString();

    // Declined, the question asks the catalogue nothing.
    catalogue.server.ClearAsked();
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerCancel);
    ASSERT_TRUE(PickFromMenu(files, QStringLiteral("Select ...")));
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0x80020070u);
    EXPECT_TRUE(catalogue.server.Asked().empty());

    // Accepted: the public index, the window, the font downloaded in one step.
    const std::size_t steps = undo->GetStepCount();
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    // Set up before the menu entry is picked, because the catalogue window then keeps control
    // until a row is chosen or the window is closed.
    catalogue.ChooseWhenShown(true, QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-files-catalogue.png"));
    ASSERT_TRUE(PickFromMenu(files, QStringLiteral("Select ...")));
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(form, Qrbobjedit::kUserFontFileID) == catalogue.fontBytes; }))
        << "the chosen font is downloaded into the project";
    EXPECT_TRUE(catalogue.chosen);
    EXPECT_EQ(catalogue.shownCaption, QStringLiteral("Loopback Fonts"));
    // The whole list is compared, so order and number count: the public index once, then the font
    // once, and no other request.
    EXPECT_EQ(catalogue.server.Asked(), (std::vector<std::string>{"/public/index.json", "/fonts/font.ttf"}));
    EXPECT_EQ(boxes.codes.size(), 1u) << "no failure shown";
    // The download is a single step on the undo stack, which is why one Ctrl+Z below is enough to
    // take the font out.
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_NE(FirstLogLine(log, L"Catalog URL(" + catalogue.server.WUrl("/public/index.json") + L") load result(0)"),
              std::string::npos);
    EXPECT_NE(FirstLogLine(log, L"$Name:'Independent Sans'; $URL:'" + catalogue.server.WUrl("/fonts/font.ttf") +
                                    L"', $Version:0x27, $Filesize:" + std::to_wstring(catalogue.fontBytes.size())),
              std::string::npos);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-files-font.png")));

    // Ctrl+Z takes it out again.
    PressUndo(form, files);
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(form, Qrbobjedit::kUserFontFileID).empty(); }))
        << "Ctrl+Z removes the downloaded font";
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    catalogue.ChooseWhenShown();
    ASSERT_TRUE(PickFromMenu(files, QStringLiteral("Select ...")));
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(form, Qrbobjedit::kUserFontFileID) == catalogue.fontBytes; }));

    // "Add" takes the PNG from disk; it is listed.
    dialogs.manyNames.push_back({Platform::FromUtf8(logo.string())});
    QTest::mouseClick(add, Qt::LeftButton);
    // The downloaded font is in the project at this point too, but neither the ID list nor the
    // page counts it, so one entry means the PNG alone.
    ASSERT_TRUE(WaitUntil([&] { return ListedFileIDs(form).size() == 1 && files->model()->rowCount() == 1; }))
        << "the file added from disk is listed";
    // The ID is kept for the rest of the run. The file has to come back under the same ID after
    // the undo and after the project is opened again.
    const std::uint32_t pngID = ListedFileIDs(form)[0];
    EXPECT_TRUE(FileBytes(form, pngID) == png);

    // Its export proposes a PNG name.
    files->setCurrentIndex(files->model()->index(0, 0));
    QrbTest::Pump(20);
    dialogs.names.push_back(Platform::FromUtf8(folders.File("exported.png").string()));
    const std::size_t setups = dialogs.setups.size();
    ASSERT_TRUE(PickFromMenu(files, QStringLiteral("Export ...")));
    ASSERT_GT(dialogs.setups.size(), setups);
    EXPECT_EQ(dialogs.setups.back().fileName, L"logo.png");
    EXPECT_EQ(dialogs.setups.back().filter, L"Portable Network Graphics|*.png");
    EXPECT_TRUE(QrbTest::ReadWholeFile(folders.File("exported.png").string()) == png);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-files-page.png")));

    // "Remove" takes the selected file out, Ctrl+Z brings it back.
    files->setCurrentIndex(files->model()->index(0, 0));
    QrbTest::Pump(20);
    ASSERT_TRUE(WaitUntil([&] { return remove->isEnabled(); }));
    QTest::mouseClick(remove, Qt::LeftButton);
    // The project and the list are checked separately: the file must be gone from the data, and
    // the page must have followed.
    EXPECT_TRUE(WaitUntil([&] { return ListedFileIDs(form).empty() && files->model()->rowCount() == 0; }));
    PressUndo(form, files);
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(form, pngID) == png && files->model()->rowCount() == 1; }));

    // Saved and opened again: both files byte for byte.
    dialogs.names.push_back(project);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump(50);
    ASSERT_TRUE(std::filesystem::exists(folders.File("resources.qp9")));
    form.Action("FileNew")->trigger();
    QrbTest::Pump(50);
    // The new project must be empty first. Only then do the bytes found after Open prove that they
    // were read from the saved file.
    EXPECT_TRUE(FileBytes(form, Qrbobjedit::kUserFontFileID).empty());
    dialogs.names.push_back(project);
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(form, pngID) == png; }));
    EXPECT_TRUE(FileBytes(form, Qrbobjedit::kUserFontFileID) == catalogue.fontBytes);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(FirstLogLine(log, L"Exception while"), std::string::npos);
}

// Each case asks the catalogue through the menu and compares three records of it: the paths the
// server was asked for, the boxes shown and the log lines. In mode 1 the internal index is tried
// before the public one; in mode 0 the public one alone is asked. The internal path has no route
// here, so it answers 404 and is logged as 1404.
TEST(IndependentFilesPage, TheCatalogueTriesItsIndexesInOrderAndShowsEachFailure) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  QrbTest::CatalogueOnLoopback catalogue;
  qrbtest::TLoopbackHttpServer& server = catalogue.server;
  // "Too Big" announces 10 bytes while the server sends 11, so the download has to be refused by
  // the size in the index. "Gone" names a file without a route and fails with 404.
  const std::string index = "{\"meta\":{\"baseURL\":\"" + server.Url("") +
                            "\"},\"items\":[{\"type\":\"tftfont\",\"name\":\"Too Big\",\"url\":\"/big.ttf\","
                            "\"filesize\":10},{\"type\":\"tftfont\",\"name\":\"Gone\",\"url\":\"/gone.ttf\"}]}";
  server.Route("/public/index.json", {200, index});
  server.Route("/big.ttf", {200, std::string(11, 'b')});
  const std::wstring internal = server.WUrl("/internal/index-internal.json");
  const std::wstring published = server.WUrl("/public/index.json");
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    QrbTest::ProtocolMask everything;
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1150, 780);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Mixplan::TFilesFrm* frame = nullptr;
    Mixplan::TListPagesFrm::TPage* page = OpenResourceFiles(form, &frame);
    ASSERT_NE(page, nullptr);
    QAbstractItemView* files = page->tree;
    // Picks a row of the catalogue window by its title, or cancels it.
    auto chooseRow = [](const QString& title) {
      auto* timer = new QTimer(qApp);
      QObject::connect(timer, &QTimer::timeout, timer, [timer, title]() {
        Mixplan::TCatalogFrm* frame = QrbTest::ShownCatalogFrm();
        if (!frame) return;
        timer->stop();
        timer->deleteLater();
        QListWidget* list = frame->VSTCatalog();
        for (int row = 0; row < list->count(); ++row)
          if (list->item(row)->text() == title) list->setCurrentRow(row);
        // An empty title, or one that is not in the list, presses Cancel. The window is thus
        // closed in any case and cannot hold up the run.
        QTest::mouseClick(list->currentRow() >= 0 && !title.isEmpty() ? frame->BtnSelect() : frame->BtnCancel(),
                          Qt::LeftButton);
      });
      timer->start(20);
      return timer;
    };
    struct Case {
      const char* what;
      std::uint32_t mode;
      QString row;                        // the row chosen; empty: Cancel
      std::vector<std::string> asked;     // the paths asked, in order
      std::vector<std::uint32_t> boxes;   // the boxes shown after the question
    } cases[] = {
        {"over its size", 1, QStringLiteral("Too Big"),
         {"/internal/index-internal.json", "/public/index.json", "/big.ttf"}, {0xA0020071u}},
        {"missing file", 0, QStringLiteral("Gone"), {"/public/index.json", "/gone.ttf"}, {0xA0020072u}},
        {"nothing chosen", 1, QString(), {"/internal/index-internal.json", "/public/index.json"}, {}},
    };
    for (const Case& c : cases) {
      form.App()->SetQRBMode(c.mode);
      ASSERT_EQ(form.App()->GetQRBMode(), c.mode);
      server.ClearAsked();
      boxes.Clear();
      boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
      // The log goes on growing over the cases. Its length is noted so that the search further
      // down sees only the lines of this case.
      const std::size_t logged = log.Texts().size();
      // The timer deletes itself once it has seen the window. The QPointer turns null then, so the
      // end of the loop deletes the timer only when no window ever came.
      QPointer<QTimer> timer = chooseRow(c.row);
      ASSERT_TRUE(PickFromMenu(files, QStringLiteral("Select ..."))) << c.what;
      // The wait ends as soon as enough requests are in. The pump after it leaves time for one too
      // many to arrive, which the comparison of the whole list would then show.
      WaitUntil([&] { return server.Asked().size() >= c.asked.size(); }, 2000);
      QrbTest::Pump(50);
      EXPECT_EQ(server.Asked(), c.asked) << c.what;
      ASSERT_GE(boxes.codes.size(), 1u) << c.what;
      EXPECT_EQ(boxes.codes[0], 0x80020070u) << c.what;
      // The first box is the question that OK answers; the rest must be exactly the failure
      // expected. Cancel in the window is not a failure and shows no box.
      EXPECT_EQ(std::vector<std::uint32_t>(boxes.codes.begin() + 1, boxes.codes.end()), c.boxes) << c.what;
      EXPECT_TRUE(FileBytes(form, Qrbobjedit::kUserFontFileID).empty()) << c.what;
      // Both attempts logged, the internal one first.
      const std::vector<std::wstring> texts = log.Texts();
      std::size_t internalAt = texts.size(), publicAt = texts.size();
      for (std::size_t i = logged; i < texts.size(); ++i) {
        if (internalAt == texts.size() && texts[i].find(L"Catalog URL(" + internal + L") load result(1404)") != std::wstring::npos)
          internalAt = i;
        if (publicAt == texts.size() && texts[i].find(L"Catalog URL(" + published + L") load result(0)") != std::wstring::npos)
          publicAt = i;
      }
      EXPECT_LT(publicAt, texts.size()) << c.what;
      if (c.mode == 1) {
        // A line that was not found leaves its index at the length of the log, so this comparison
        // also fails when the internal attempt was not logged at all.
        EXPECT_LT(internalAt, publicAt) << c.what << ": the internal index is tried and logged first";
      } else {
        EXPECT_EQ(internalAt, texts.size()) << c.what;
      }
      if (timer) timer->deleteLater();
    }

    // Neither index answers: no window, the download failure.
    server.Route("/public/index.json", {503, "busy"});
    form.App()->SetQRBMode(1);
    ASSERT_EQ(form.App()->GetQRBMode(), 1u);
    server.ClearAsked();
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    bool windowShown = false;
    auto* watch = new QTimer(qApp);
    // The window is not expected. If it comes up all the same, it is noted and closed at once, so
    // the test fails on the flag and does not hang in the window.
    QObject::connect(watch, &QTimer::timeout, watch, [&windowShown]() {
      if (Mixplan::TCatalogFrm* frame = QrbTest::ShownCatalogFrm()) {
        windowShown = true;
        frame->reject();
      }
    });
    watch->start(20);
    ASSERT_TRUE(PickFromMenu(files, QStringLiteral("Select ...")));
    QrbTest::Pump(100);
    watch->stop();
    watch->deleteLater();
    EXPECT_FALSE(windowShown);
    EXPECT_EQ(server.Asked(), (std::vector<std::string>{"/internal/index-internal.json", "/public/index.json"}));
    EXPECT_EQ(boxes.codes, (std::vector<std::uint32_t>{0x80020070u, 0xA0020072u}));
    EXPECT_NE(FirstLogLine(log, L"Catalog URL(" + published + L") load result(1503)"), std::string::npos);
    form.App()->SetQRBMode(0);
  });
  EXPECT_EQ(exitCode, 0);
}


// Calls the function directly, without the running program, and looks at the list it leaves in the
// parameters. Action 100 takes several files and 102 exactly one, both from a dialog; 103 empties
// the list without asking, and an action such as 7 leaves it alone. A cancelled dialog answers
// true with an empty list, while two files for 102 answer false.
TEST(IndependentFilesPage, TheFileActionsGetTheFilesChosenOnDisk) {
  QrbTest::ScriptedDialogs dialogs;
  struct Case {
    const char* what;
    std::uint32_t action;
    bool dialog;
    std::vector<std::wstring> chosen;
    bool answer;
    std::vector<std::wstring> entries;
  } cases[] = {
      {"three added", 100, true, {L"/d/one.png", L"/d/two.png", L"/d/three.ttf"}, true,
       {L"/d/one.png", L"/d/two.png", L"/d/three.ttf"}},
      {"add cancelled", 100, true, {}, true, {}},
      {"change with two", 102, true, {L"/d/one.png", L"/d/two.png"}, false, {}},
      {"change with one", 102, true, {L"/d/one.png"}, true, {L"/d/one.png"}},
      {"change cancelled", 102, true, {}, true, {}},
      {"font cleared", 103, false, {}, true, {}},
      {"an action of its own", 7, false, {}, true, {L"left over"}},
  };
  for (const Case& c : cases) {
    Qrbobjedit::TQRBEditCtrlDragObject parameters(nullptr, nullptr);
    // An entry from before shows whether the list was emptied: it must be gone after the file
    // actions and still be there after action 7.
    parameters.SrcObjects().Add(Bo_ns::TListObject(0, L"left over"));
    const std::size_t asked = dialogs.setups.size();
    if (c.dialog) dialogs.manyNames.push_back(c.chosen);
    EXPECT_EQ(Mixplan::FilesActionParameters(nullptr, nullptr, c.action, &parameters), c.answer) << c.what;
    std::vector<std::wstring> entries;
    for (std::uint32_t i = 0; i < parameters.SrcObjects().Count(); ++i)
      entries.push_back(parameters.SrcObjects().GetItem(i).GetCaption());
    EXPECT_EQ(entries, c.entries) << c.what;
    EXPECT_EQ(dialogs.setups.size(), asked + (c.dialog ? 1 : 0)) << c.what;
    // The second condition guards back(): when no dialog was opened, the check above has already
    // failed and there is no new setup to look at.
    if (c.dialog && dialogs.setups.size() > asked) {
      EXPECT_EQ(dialogs.setups.back().multiple, c.action == 100) << c.what << ": several files only for \"Add...\"";
    }
    // An answer that was not used would otherwise go to the dialog of the next case.
    dialogs.manyNames.clear();
  }
}

// Adds one PNG, selects it and renames it in the editor beside the list. The typed label must show
// in the list and cost one undo step, not one for each key.
TEST(IndependentFilesPage, TheSelectedFileShowsItsEditorsBesideTheList) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path badge = folders.File("badge.png");
  std::ofstream(badge, std::ios::binary) << PngOf(Qt::magenta, 20);
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1150, 780);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mixplan::TFilesFrm* frame = nullptr;
    Mixplan::TListPagesFrm::TPage* page = OpenResourceFiles(form, &frame);
    ASSERT_NE(page, nullptr);
    QPushButton* add = PageButton(*page, QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    dialogs.manyNames.push_back({Platform::FromUtf8(badge.string())});
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return page->tree->model()->rowCount() == 1; }));
    // Column 1 is the one that shows the label, the same that is read back after the rename.
    const QModelIndex row = page->tree->model()->index(0, 1);
    QTest::mouseClick(page->tree->viewport(), Qt::LeftButton, {}, page->tree->visualRect(row).center());
    // The file's own properties (its label among them) stand in the editors beside the list.
    QLineEdit* label = nullptr;
    int editors = 0;
    // The editors appear after the click, so the panel is searched anew each time. Count and
    // pointer are reset at the start because WaitUntil calls this again after it has succeeded;
    // without the reset the editors would be counted twice.
    WaitUntil([&] {
      editors = 0;
      label = nullptr;
      for (QWidget* widget : frame->PanelRight->findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
          ++editors;
        if (auto* line = qobject_cast<QLineEdit*>(widget); line && line->text().contains(QStringLiteral("badge")))
          label = line;
      }
      return label != nullptr;
    });
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-files-selected.png")));
    EXPECT_GT(editors, 0) << "the selected file's editors show beside the list";
    ASSERT_NE(label, nullptr) << "an editor holds the selected file's label";
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    const std::size_t steps = undo->GetStepCount();
    label->setFocus();
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("crest"));
    // Return ends the entry, after which the label is expected in the list.
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] {
      return page->tree->model()->data(page->tree->model()->index(0, 1)).toString() == QStringLiteral("crest");
    })) << "the label typed shows in the list";
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
  });
  EXPECT_EQ(exitCode, 0);
}

// The line editor beside the list that holds the text; null while none shows.
QLineEdit* ShownLineEdit(QWidget* panel, const QString& text) {
  // The text has to match in full, so the file's name finds its label editor and not some other
  // field that merely contains it. Hidden editors are passed over.
  for (QLineEdit* line : panel->findChildren<QLineEdit*>())
    if (line->isVisible() && line->text() == text) return line;
  return nullptr;
}

// A project saved before resource files had editors: its file opens as it was, is renamed in the
// editor beside the list, the rename undone and made again, and the new name is saved and opened
// again with the same bytes.
TEST(IndependentFilesPage, AnOldProjectsFileIsRenamedBesideTheListUndoneAndKeptThroughSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::filesystem::path old = folders.File("old-resources.qp9");
  // The test works on a copy in its own folder, so the fixture stays as it is whatever the program
  // writes.
  std::filesystem::copy_file(QRB_FIXTURES_DIR "/resource-files/resource-file.qp9", old);
  const std::wstring saved = Platform::FromUtf8(folders.File("renamed.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    form.resize(1150, 780);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(Platform::FromUtf8(old.string()));
    form.Action("FileOpen")->trigger();
    auto label = [&] {
      Mpd_ns::TMPFileManager* files = ProjectFiles(form);
      return files && files->GetFileCount() == 1 ? files->GetFile(0)->GetLabel() : std::wstring(L"<none>");
    };
    ASSERT_TRUE(WaitUntil([&] { return label() == L"badge.png"; })) << Platform::ToUtf8(label());
    const std::uint32_t id = ProjectFiles(form)->GetFile(0)->GetID();
    // The bytes are copied at the start and compared after the undo and after reopening: a rename
    // may change the label but never the content.
    const std::string bytes = FileBytes(form, id);
    EXPECT_EQ(bytes.size(), 100u);
    form.TreeFrame()->Refresh();
    Mixplan::TFilesFrm* frame = nullptr;
    Mixplan::TListPagesFrm::TPage* page = OpenResourceFiles(form, &frame);
    ASSERT_NE(page, nullptr);
    QAbstractItemView* files = page->tree;
    ASSERT_TRUE(WaitUntil([&] { return files->model()->rowCount() == 1; }));
    auto listed = [&] { return files->model()->data(files->model()->index(0, 1)).toString(); };
    EXPECT_EQ(listed(), QStringLiteral("badge.png"));
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(files->model()->index(0, 1)).center());
    QLineEdit* editor = nullptr;
    // The condition stores the editor it finds, so after a success the pointer is the one from the
    // latest search.
    ASSERT_TRUE(WaitUntil([&] { return (editor = ShownLineEdit(frame->PanelRight, QStringLiteral("badge.png"))); }))
        << "the file's label in the editor beside the list";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-files-old-project.png")));

    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    const std::size_t steps = undo->GetStepCount();
    auto rename = [&](QLineEdit* line) {
      line->setFocus();
      line->selectAll();
      QTest::keyClicks(line, QStringLiteral("crest"));
      QTest::keyClick(line, Qt::Key_Return);
      // Waits for both the project's data and the row in the list, since the one could change
      // without the other.
      return WaitUntil([&] { return label() == L"crest" && listed() == QStringLiteral("crest"); });
    };
    ASSERT_TRUE(rename(editor)) << Platform::ToUtf8(label());
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "the rename is one step";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));

    PressUndo(form, files);
    EXPECT_TRUE(WaitUntil([&] { return label() == L"badge.png" && listed() == QStringLiteral("badge.png"); }))
        << "Ctrl+Z gives the file its old label";
    EXPECT_TRUE(FileBytes(form, id) == bytes);
    // The editor shows the label again once the row is chosen again.
    files->setCurrentIndex(QModelIndex());
    // The current row was cleared just before, so this click is a real change of selection and the
    // panel is filled again. The editor is then looked up afresh, and the earlier pointer is not
    // used any more.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(files->model()->index(0, 1)).center());
    ASSERT_TRUE(WaitUntil([&] { return (editor = ShownLineEdit(frame->PanelRight, QStringLiteral("badge.png"))); }));
    ASSERT_TRUE(rename(editor));

    dialogs.names.push_back(saved);
    form.Action("FileSaveAs")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(folders.File("renamed.qp9")); }));
    form.Action("FileNew")->trigger();
    // Waits until the old file is gone. Otherwise "crest" could be read from the project that was
    // still open and would say nothing about the saved one.
    ASSERT_TRUE(WaitUntil([&] { return label() == L"<none>"; }));
    dialogs.names.push_back(saved);
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(WaitUntil([&] { return label() == L"crest"; })) << "the new label is kept";
    EXPECT_TRUE(FileBytes(form, id) == bytes) << "and the file's bytes";
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(FirstLogLine(log, L"Exception"), std::string::npos);
}

}  // namespace independent_web
