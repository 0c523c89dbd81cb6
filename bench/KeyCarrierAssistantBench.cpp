// Building a TFT assistant of the sample's central module from view assistants of 2 and of 16
// pages, each page a template of 64 elements (buttons with assisted keys, meters, encoders),
// added to the sample database for the run. The time per page should not grow with the number
// of pages.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Parts/HWAssistedKey.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Parts/HWViewElem.h"
#include "HWDB/XMLParser/Parts/HWViewTemplate.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "support/SampleNetDevice.h"

namespace {

// Generates view assistants as XML, adds them to the hardware database in memory and times how a
// key carrier assistant builds its pages from them. AssistantXML writes the text, AddAssistant
// parses it and passes each element to its Add function, and AssistantBenchDevice does this once
// for both sizes. All rounds build into the same assistant and TFT scheme, so both are emptied
// before each build while the clock is stopped.
constexpr std::uint32_t kAssistantBenchElements = 64;

// A view assistant of that many pages (templates 1..pages), every 8th element a key.
std::string AssistantXML(std::uint32_t id, std::uint32_t pages) {
  std::string xml = "<VIEWASSISTANT id=\"" + std::to_string(id) + "\" name=\"Bench\">";
  std::string list;
  std::uint32_t key = 1;
  // Keys are gathered apart and appended after the templates, because they are children of the
  // assistant and not of a page.
  std::string keys;
  for (std::uint32_t p = 1; p <= pages; ++p) {
    xml += "<VIEWTEMPLATE viewname=\"Page " + std::to_string(p) +
           "\" viewtype=\"0\" designtype=\"2\" color=\"" + std::to_string(p % 8) + "\">";
    for (std::uint32_t e = 1; e <= kAssistantBenchElements; ++e) {
      const bool isKey = e % 8 == 0;
      // With 64 elements per page, steps of 100 keep the link IDs unique across pages: element 8
      // of page 2 gets 208, element 64 of page 16 gets 1664.
      const std::uint32_t link = p * 100 + e;
      // The first element of a page has a type of its own and is written with link ID 0; the
      // others carry their computed link.
      const char* type = isKey ? "2" : e == 1 ? "11" : "4";
      xml += "<VIEWELEMENT type=\"" + std::string(type) + "\" linkid=\"" +
             std::to_string(e == 1 ? 0 : link) + "\" autoadd=\"1\"/>";
      // Key IDs stop at 120. Each page has 8 key elements, so 2 pages give 16 keys, while 16 pages
      // would need 128: the elements of the last page then have no KEY entry.
      if (isKey && key <= 120)
        keys += "<KEY ID=\"" + std::to_string(key++) + "\" linkid=\"" + std::to_string(link) +
                "\" configlocked=\"0\" config=\"$Label:K\"/>";
    }
    xml += "</VIEWTEMPLATE>";
    list += (p > 1 ? "," : "") + std::to_string(p);
  }
  xml += keys + "<RELATION key=\"page_templates\" terms=\"" + list + "\"/></VIEWASSISTANT>";
  return xml;
}

Hwinfo_ns::IHWViewAssistant* AddAssistant(std::uint32_t id, std::uint32_t pages) {
  auto* db = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Mpd_ns::GetModelHWInfoDB());
  Hwinfo_ns::IHWInfoRoot* root = db ? db->GetDSRoot() : nullptr;
  // A database of another type or without a root yields null, which the benchmark reports as a
  // skipped run.
  if (!root) return nullptr;
  const std::string text = AssistantXML(id, pages);
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "bench.xml", nullptr, 0);
  xmlNode* top = doc ? xmlDocGetRootElement(doc) : nullptr;
  Hwinfo_ns::IHWInfo* assistant = top ? Hwinfo_ns::IHWViewAssistant::Add(root->GetHWInfo(), top) : nullptr;
  // Children are added in document order, so the templates and keys exist by the time the RELATION
  // that lists the page numbers is read. If parsing or adding the assistant failed, the loop does
  // not run at all.
  for (xmlNode* child = top ? top->children : nullptr; assistant && child; child = child->next) {
    // Only element nodes have a tag name to compare; text and comments between them are passed
    // over.
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(child->name);
    if (name == "VIEWTEMPLATE") {
      Hwinfo_ns::IHWInfo* made = Hwinfo_ns::IHWViewTemplate::Add(assistant, child);
      for (xmlNode* e = child->children; made && e; e = e->next)
        if (e->type == XML_ELEMENT_NODE) Hwinfo_ns::IHWViewElem::Add(made, e);
    } else if (name == "KEY") {
      Hwinfo_ns::IHWAssistedKey::Add(assistant, child);
    } else if (name == "RELATION") {
      dynamic_cast<Hwinfo_ns::IHWViewAssistant*>(assistant)->AddList(child);
    }
  }
  // Freeing the document frees its nodes too, so it has to wait until the last Add call has read
  // them.
  if (doc) xmlFreeDoc(doc);
  return db->GetViewAssistant(id);
}

struct AssistantBenchDevice {
  AssistantBenchDevice() {
    device = scope.AddSampleDevice(L"Bench");
    // The sample's assisted central module (part 2203).
    unit = device ? dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(device, 2203, 24))
                  : nullptr;
    // Each step depends on the one before, so a missing device or unit ends in a null assistant,
    // which the benchmark checks before it runs.
    assistant =
        unit ? dynamic_cast<Mpd_ns::TKeyCarrierAssistant*>(unit->GetKeyCarrierAssistant()) : nullptr;
    two = AddAssistant(90, 2);
    sixteen = AddAssistant(91, 16);
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TIOUnit* unit = nullptr;
  Mpd_ns::TKeyCarrierAssistant* assistant = nullptr;
  Hwinfo_ns::IHWViewAssistant* two = nullptr;
  Hwinfo_ns::IHWViewAssistant* sixteen = nullptr;
};

void BM_BuildAssistantPages(benchmark::State& state) {
  // Both arguments use the same device, which is built on the first call and kept, so the two
  // definitions enter the database only once.
  static auto* bench = new AssistantBenchDevice();
  Hwinfo_ns::IHWViewAssistant* definition = state.range(0) == 2 ? bench->two : bench->sixteen;
  if (!bench->assistant || !definition) {
    state.SkipWithError("the sample's central module or the bench assistant could not be made");
    return;
  }
  Mpd_ns::ITFTScheme* scheme = bench->device->GetTFTScheme();
  std::uint64_t pages = 0;
  for (auto _ : state) {
    // Clearing gets more expensive with the number of pages and would distort the comparison, so
    // the clock stands still for it.
    state.PauseTiming();
    // Each round starts from an empty scheme and an assistant without pages or keys.
    bench->assistant->ClearKeys();
    bench->assistant->GetKeys()->Clear();
    scheme->GetViews()->Clear();
    scheme->GetContainerTypes()->Clear();
    state.ResumeTiming();
    bench->assistant->BuildFromTemplate(definition);
    pages += bench->assistant->GetPageCount();
  }
  // Pages are the items, so the rates for 2 and 16 pages compare directly: equal items per second
  // mean equal cost per page.
  state.SetItemsProcessed(static_cast<std::int64_t>(pages));
  // The average per round shows whether the build made as many pages as the definition has.
  state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildAssistantPages)->Arg(2)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
