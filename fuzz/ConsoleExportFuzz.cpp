// Feeds arbitrary labels and a project ID through the console export: the input's first four
// bytes are the project ID, the rest, split at zero bytes, the labels and key texts of paint
// commands of every kind that the hardware-view writer turns into XML. The document must always
// parse, and the built-in style sheet must turn it into a page without fail.
#include <libxml/parser.h>

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
#include "FuzzTarget.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "Mixplan/MPUtil/ConsoleExport.h"
#include "Mixplan/MPUtil/QrbHWViewVisiter.h"
#include "Platform/Text.h"

namespace {

struct CEFuzzView : Hwinfo_ns::IHWPartView {
  Hwinfo_ns::IHWInfo* GetInfo() override { return nullptr; }
  const Hwinfo_ns::IHWInfo* GetInfoConst() const override { return nullptr; }
  bool IsSubPartHidden(int) override { return false; }
  Hwinfo_ns::IHWPartInfo* GetPartInfo() override { return nullptr; }
  Hwinfo_ns::IHWPaintCmd* GetPaintCmd(int) override { return nullptr; }
};

bool CEParses(const std::wstring& text) {
  const std::string bytes = Platform::ToUtf8(text);
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "f.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc) xmlFreeDoc(doc);
  return doc != nullptr;
}

// A folder of this process for the pages, removed when the process ends (kept apart from the
// static objects, which are gone by then).
const std::filesystem::path& CEFuzzFolder() {
  static const std::filesystem::path* folder = [] {
    auto* p = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("qrb-console-export-fuzz-" + std::to_string(::getpid())));
    std::error_code ec;
    std::filesystem::create_directories(*p, ec);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*folder, ignored);
    });
    return p;
  }();
  return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint32_t projectID = 0;
  for (std::size_t i = 0; i < 4 && i < size; ++i) projectID = (projectID << 8) | data[i];
  const std::string rest(reinterpret_cast<const char*>(data) + std::min<std::size_t>(size, 4),
                         size - std::min<std::size_t>(size, 4));
  std::vector<std::wstring> labels;
  for (std::size_t start = 0; start <= rest.size() && labels.size() < 64;) {
    const std::size_t end = std::min(rest.find('\0', start), rest.size());
    labels.push_back(Platform::FromUtf8(std::string_view(rest).substr(start, end - start)));
    start = end + 1;
  }
  const std::wstring pid = Mixplan::ConsoleProjectIDText(projectID);
  FuzzCheck(pid.size() <= 4);
  FuzzCheck(CEParses(L"<p pid=\"" + Mixplan::XmlAttrEscape(pid) + L"\"/>"));

  CEFuzzView view;
  Mixplan::TQrbHWViewVisiter writer((projectID & 1) != 0);
  writer.VisitView(nullptr, nullptr, nullptr, nullptr, 1, {0, 0});
  writer.VisitView(&view, nullptr, nullptr, nullptr, 1, {static_cast<std::int32_t>(projectID), 0});
  static const std::uint32_t kinds[] = {11, 12, 13, 15, 19, 25, 26, 27, 2, 29, 101};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    Unitpainter_ns::TPaintCmd command(Unitpainter_ns::PCT_DRAWING);
    command.Command = kinds[i % std::size(kinds)];
    command.Text = labels[i];
    command.Options = static_cast<std::uint32_t>(i * 37 + projectID);
    command.Facing = static_cast<std::int32_t>(i % 5);
    command.X1 = static_cast<float>(i * 100);
    command.Y1 = static_cast<float>(projectID % 4000);
    command.X2 = 50;
    command.Y2 = 50;
    command.ItemIdent.port = static_cast<std::uint16_t>(i);
    if (command.Command == 11) {
      command.KeyDrawInfo = new Unitpainter_ns::TKeyDrawInfo();
      command.KeyDrawInfo->Text.SetText(labels[i], L'\\');
    }
    writer.VisitCmd(&view, nullptr, &command, nullptr, 0);
  }
  writer.VisitView(&view, nullptr, nullptr, nullptr, 4, {0, 0});
  const std::wstring document = Mixplan::ConsoleExportDocument(nullptr, {}, writer.GetText());
  FuzzCheck(CEParses(document));
  const Mixplan::TConsoleExportResult result =
      Mixplan::ConsoleExportTransform(CEFuzzFolder(), document, std::filesystem::path(), {});
  FuzzCheck(!result.Path.empty());
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {{"seed-labels", std::string("AB\0\0Key \"1\"\0<Display>\0A&B\\C\0line\nnext\0", 40)},
          {"seed-empty", std::string()}};
}
