// Feeds arbitrary bytes to the project's side data and to the container stream of its resource
// files. The first byte picks the reader: 0 to 4 the side data (clipboard, result infos,
// objects index and file manager) in one of the five block formats, read into a new project's
// side data, its index validated and its clipboard cleaned; 5 the "QRC8" container stream. What
// reads is saved again and must read back alike; a container stream with one byte changed
// fails its CRC.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/HexUintIDs.h"
#include "QRBMPData/Global/ExtraData.h"
#include "QRBMPData/Global/MPFileRessourceContainer.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

// Passed to every filter of the side data, for seeds, first read, save and reread alike, so that
// writer and reader agree on the layout.
constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;
// One past the last format index: with five formats, 0 to 4 mean side data and 5 means the
// container.
constexpr int kContainerStream = kModelFormats;

// Gives null when the project's extra data is of another type. The result is used only while the
// project it came from is still alive.
Mpd_ns::TExtraData* SideData(Mpd_ns::TMPProject& project) {
  return dynamic_cast<Mpd_ns::TExtraData*>(project.GetExtraData());
}

// Reads the bytes into one project's side data, changes it through its own methods, then saves it
// and reads it into a second project. The comparison is by counts, not by contents. A result of
// 999 or more counts as a refused read and ends the run quietly; on the reread it is a failure.
void ReadSideData(int format, const std::uint8_t* data, std::size_t size) {
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Mpd_ns::TExtraData* extra = SideData(project);
  if (!extra) return;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  if (MakeModelFilter(format, &stream, kFlags)->Read(L"QX9", extra) >= 999) return;
  // The project has no devices: every index entry stays as read.
  for (std::uint32_t i = 0; i < extra->ObjectsIndex().Size(); ++i)
    if (auto* entry = dynamic_cast<Bo_ns::THexUintIDs*>(extra->ObjectsIndex().GetByIndex(i)))
      extra->ValidateObjectsIndex(static_cast<std::uint16_t>(entry->GetTag()),
                                  static_cast<std::uint8_t>(entry->GetID() >> 8));
  // The cleaning and the index copy come before the save, so the counts compared below are those
  // of the changed data, not of the input.
  extra->Clipboard().RemoveUnassigned();
  extra->CopyObjectsIndex(1, 2);
  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"QX9", extra, kFlags);
  // A separate project, so that nothing found after the reread can stem from the first one.
  Mpd_ns::TMPProject other(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Mpd_ns::TExtraData* again = SideData(other);
  Platform::MemoryStream reread(saved);
  FuzzCheck(MakeModelFilter(format, &reread, kFlags)->Read(L"QX9", again) < 999);
  FuzzCheck(again->ObjectsIndex().Size() == extra->ObjectsIndex().Size());
  FuzzCheck(again->GetResultInfoCount() == extra->GetResultInfoCount());
  FuzzCheck(again->Clipboard().GetLogicIDs()->Size() == extra->Clipboard().GetLogicIDs()->Size());
  FuzzCheck(again->Clipboard().GetPotIDs()->Size() == extra->Clipboard().GetPotIDs()->Size());
  FuzzCheck(again->FileManager()->GetFileCount() == extra->FileManager()->GetFileCount());
}

void ReadContainer(const std::uint8_t* data, std::size_t size) {
  Mpd_ns::TMPFileRessourceContainer container(nullptr, 3);
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  const bool read = container.ReadFromStream(&stream);
  // Checked before looking at the read's result: a refused stream must also leave the container
  // with exactly one file set.
  FuzzCheck(container.GetFileSetCount() == 1);
  if (!read) return;
  Platform::MemoryStream saved;
  FuzzCheck(container.WriteToStream(&saved, 1));
  Mpd_ns::TMPFileRessourceContainer again(nullptr, 3);
  // Writing has moved the stream's position on, so it goes back to the start before the bytes are
  // read.
  saved.SetPosition(0);
  FuzzCheck(again.ReadFromStream(&saved));
  // The two containers are compared through their computed IDs instead of file by file.
  FuzzCheck(again.ComputeContainerID() == container.ComputeContainerID());
  std::vector<std::uint8_t> broken = saved.Bytes();
  // Flipping one bit with XOR changes the byte whatever its value was. The middle one is taken: of
  // 101 bytes, the one at index 50.
  broken[broken.size() / 2] ^= 0x20;
  Platform::MemoryStream damaged(broken);
  // A new container, so that the refusal is not influenced by what an earlier read left behind.
  Mpd_ns::TMPFileRessourceContainer refused(nullptr, 3);
  FuzzCheck(!refused.ReadFromStream(&damaged));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size < 1) return 0;
  // Any first byte is usable, as the remainder by 6 picks the reader: 3 gives xml, 5 and 11 the
  // container, 13 gives 1 and so binary32. The byte itself is not passed on, so the reader may get
  // no bytes at all.
  const int kind = data[0] % (kModelFormats + 1);
  if (kind == kContainerStream) ReadContainer(data + 1, size - 1);
  else ReadSideData(kind, data + 1, size - 1);
  return 0;
}

// Fills the side data of one project with something for each part that is read, then writes it
// once per block format and its files once as a container.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Mpd_ns::TExtraData* extra = SideData(project);
  if (!extra) return seeds;
  const Mpd_ns::TLogicID logic(0x01000005, 0);
  extra->Clipboard().LogicIDs().Insert(0, &logic);
  const Mpd_ns::TPotID pot(0x01000009);
  extra->Clipboard().PotIDs().Insert(0, &pot);
  extra->AddResultInfo(1, 4, L"Repaired");
  if (auto* entry = dynamic_cast<Bo_ns::THexUintIDs*>(extra->ObjectsIndex().InsertNew(-1))) {
    // The reader takes the tag and the ID's second byte for validating: this entry is validated
    // with 23 and 1.
    entry->SetID(0x0101, 0);
    entry->SetTag(23);
    // The 5 is there twice on purpose of the list's order: inserting at the current size appends,
    // giving 5, 7, 5.
    for (std::uint32_t id : {5u, 7u, 5u}) {
      const Bo_ns::THexUint value(id);
      entry->IDs().Insert(entry->IDs().Size(), &value);
    }
  }
  Mpd_ns::TMPFileRessourceInfo* item = nullptr;
  // The length of 8 must be given, because the literal starts with a zero byte and would otherwise
  // yield an empty string. With the four letters the file has 12 bytes.
  const std::string font = std::string("\0\1\0\0\0\x0c\0\x80", 8) + "glyf";
  Platform::MemoryStream bytes(std::vector<std::uint8_t>(font.begin(), font.end()));
  extra->FileManager()->AddFileFromStream(L"Invented Sans.ttf", &bytes, item, 0);
  const char* const formats[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  for (int format = 0; format < kModelFormats; ++format) {
    const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"QX9", extra, kFlags);
    // The braces make a string of one character, also for format 0, where it is a single zero
    // byte. That byte leads the input back to the same format when it is replayed.
    std::string input{static_cast<char>(format)};
    input.append(saved.begin(), saved.end());
    seeds.emplace_back(std::string("seed-sidedata-") + formats[format], input);
  }
  Platform::MemoryStream container;
  extra->FileManager()->WriteContainer(&container, nullptr);
  std::string input{static_cast<char>(kContainerStream)};
  input.append(container.Bytes().begin(), container.Bytes().end());
  seeds.emplace_back("seed-qrc8", input);
  return seeds;
}
