// Feeds arbitrary bytes to the readers of the project-wide data: the first byte picks the block
// format (binary, 32-bit binary, big binary, XML, JSON), the second the node (global data,
// documentation data, history, a category, a global logic, a global pot, a global resource, a
// subscriber), the rest is the node's block, read into the node
// of a new project and finished by the after-load procedures. What reads is saved again and must
// read back with as many children.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/ObjectTag.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Global/Category.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

// Goes to every filter here, for reading, saving and seeds alike; a seed saved with other flags
// than the reader uses would not match what it expects.
constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;
constexpr int kNodeKinds = 8;

// Finds the node for a kind and may change the project on the way: where a list is empty, an
// element is inserted to read into. Returns null when the project has no such node. The kind
// numbers are stored in the seeds, so renumbering the cases would send existing inputs to other
// nodes.
Bo_ns::IBlockObject* Node(Mpd_ns::TMPProject& project, int kind) {
  switch (kind) {
    case 0: return project.GetGlobalData() ? project.GetGlobalData()->AsBO() : nullptr;
    case 1: return project.GetDocuData() ? project.GetDocuData()->AsBO() : nullptr;
    case 2: return dynamic_cast<Bo_ns::IBlockObject*>(project.GetHistoryItems());
    case 4: {
      Mpd_ns::IGlobalLogic* logic =
          project.GetGlobalData() ? project.GetGlobalData()->GetGlobalLogic(25) : nullptr;
      return logic ? logic->AsMPO()->AsBO() : nullptr;
    }
    case 5: {
      Mpd_ns::IEncoder* pot =
          project.GetGlobalData() ? project.GetGlobalData()->GetGlobalPot(3) : nullptr;
      return pot ? pot->AsMPObject()->AsBO() : nullptr;
    }
    case 6:
    case 7: {
      Bo_ns::IBOBaseVector* resources =
          project.GetGlobalData() ? project.GetGlobalData()->GetGlobalResources() : nullptr;
      // Takes the first resource if there is one and inserts one only into an empty list, so
      // repeated calls on one project give the same resource instead of adding more.
      Bo_ns::IBlockObject* resource =
          !resources ? nullptr : resources->Size() ? resources->GetByIndex(0) : resources->InsertNew(-1);
      auto* global = dynamic_cast<Mpd_ns::IGlobalResource*>(resource);
      // Kind 7 needs the resource only as the way to its subscribers. If there is no resource, or
      // it is not an IGlobalResource, kind 7 ends here as well with whatever was found.
      if (kind == 6 || !global) return resource;
      Bo_ns::IBOBaseVector* subscribers = global->GetSubscribers();
      return subscribers->Size() ? subscribers->GetByIndex(0) : subscribers->InsertNew(-1);
    }
    case 3: {
      Bo_ns::IBOBaseVector* categories =
          project.GetGlobalData() ? project.GetGlobalData()->GetCategories() : nullptr;
      if (!categories) return nullptr;
      return categories->Size() ? categories->GetByIndex(0) : categories->InsertNew(-1);
    }
    default: return nullptr;
  }
}

// The children a read brought: lists and their elements, one level down.
std::uint32_t CountChildren(Bo_ns::IBlockObject* node) {
  // A list counts as one child plus its elements: a node with one plain child and one list of
  // three gives 1 + 1 + 3 = 5. A null node or one without a child list gives 0.
  Bo_ns::TBoPtrQueue* children = node ? node->GetChildList() : nullptr;
  std::uint32_t count = 0;
  if (!children) return 0;
  for (Bo_ns::IBlockObject* child : *children) {
    ++count;
    if (auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(child)) count += list->Size();
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size < 2) return 0;
  const int format = data[0] % kModelFormats;
  const int kind = data[1] % kNodeKinds;
  // Each input gets a new project, so nothing read from one input can affect the next.
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Bo_ns::IBlockObject* node = Node(project, kind);
  if (!node) return 0;
  // A new project's history already holds its first entry; the reads start from an empty list.
  if (auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(node); list && kind == 2) list->Clear();
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 2, data + size));
  const std::int16_t status = MakeModelFilter(format, &stream, kFlags)->Read(L"QG6", node);
  // These run whether or not the read succeeded, so a node left half read by a bad block has to
  // get through them too. Fixing comes before finalizing.
  project.RunAfterLoadProcs(Mpd_ns::plsFixing);
  project.RunAfterLoadProcs(Mpd_ns::plsFinalize);
  if (status < 999) {
    // Saved after the procedures have run, so the block holds what they left in the node, not the
    // node as first read. The second project does not run them; its node is compared straight
    // after reading.
    const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"QG6", node, kFlags);
    Mpd_ns::TMPProject other(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    Bo_ns::IBlockObject* again = Node(other, kind);
    if (auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(again); list && kind == 2) list->Clear();
    Platform::MemoryStream reread(saved);
    FuzzCheck(MakeModelFilter(format, &reread, kFlags)->Read(L"QG6", again) < 999);
    // Compares the number of children only; a changed value inside a child does not show here.
    FuzzCheck(CountChildren(again) == CountChildren(node));
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Mpd_ns::IGlobalData* global = project.GetGlobalData();
  if (!global) return seeds;
  global->AsPM()->SetPropertyBool(L"multicast_enable", true);
  global->AsPM()->SetPropertyText(L"cloud_addr", L"cloud.mixplan.test");
  global->GetCategories()->InsertNew(-1);
  if (auto* links = dynamic_cast<Mpd_ns::TDeviceLinks*>(global->GetDeviceLinks()))
    if (auto* link = dynamic_cast<Mpd_ns::TDeviceLink*>(links->InsertNew(-1))) {
      link->SetSource(0x40008001u);
      link->SetTarget(0x41000001u);
      link->SetLinkType(Mpd_ns::DEVICELINK_MADI);
    }
  project.GetTagManager()->AddTag(global->AsBO());
  // The history list is not cleared here as it is before a read, so the seed holds the project's
  // first entry along with these messages.
  project.AddHistoryMessage(L"Checked the stage plan", false);
  project.AddHistoryMessage(L"Converted 2 Location names", true);
  const char* const formats[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  // The numbers 25 and 3 are the ones Node asks for; with others the labels would not be in the
  // saved nodes.
  if (Mpd_ns::IGlobalLogic* logic = global->GetGlobalLogic(25))
    logic->AsMPO()->AsEO()->SetLabel(L"On Air");
  if (Mpd_ns::IEncoder* pot = global->GetGlobalPot(3)) pot->AsMPObject()->AsEO()->SetLabel(L"Gain");
  // Node inserts the resource here if none exists, and the loop below gets the same one again for
  // kinds 6 and 7. That is why it is filled before anything is saved.
  if (auto* resource = dynamic_cast<Mpd_ns::IGlobalResource*>(Node(project, 6))) {
    resource->AsMPO()->AsEO()->SetLabel(L"Studio");
    resource->SetStateText(1, L"On Air");
    for (const wchar_t* name : {L"Mic", L"Phone"})
      if (auto* subscriber = dynamic_cast<Mpd_ns::IMPObject*>(resource->GetSubscribers()->InsertNew(-1)))
        subscriber->AsEO()->SetLabel(name);
  }
  // The position of each name is its kind number in Node, so both have to change together.
  const char* const kinds[kNodeKinds] = {"global", "docu",     "history",  "category",
                                         "logic",  "pot",      "resource", "subscriber"};
  for (int kind = 0; kind < kNodeKinds; ++kind)
    for (int format = 0; format < kModelFormats; ++format) {
      const std::vector<std::uint8_t> bytes =
          SaveModelBlock(format, L"QG6", Node(project, kind), kFlags);
      // Braces make a string of these two characters. With parentheses the same two values would
      // be a count and a fill character: format 1 and kind 6 would give one byte instead of two.
      std::string input{static_cast<char>(format), static_cast<char>(kind)};
      input.append(bytes.begin(), bytes.end());
      seeds.emplace_back(std::string("seed-") + kinds[kind] + "-" + formats[format], input);
    }
  return seeds;
}
