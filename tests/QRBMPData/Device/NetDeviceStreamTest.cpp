// Real network devices with real units of the sample database, written and read back in every
// format: the units come back whole; a child whose object does not exist, or an element whose
// class is not there, costs a warning and its own block, never the blocks after it.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Device/UnitConsolesIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

enum class TFormat { Binary, Binary32, BigBinary, XML, JSON };

constexpr TFormat kAllFormats[] = {TFormat::Binary, TFormat::Binary32, TFormat::BigBinary,
                                   TFormat::XML, TFormat::JSON};
constexpr std::uint32_t kFlags = 0x42;

const char* NameOf(TFormat format) {
  switch (format) {
    case TFormat::Binary: return "binary";
    case TFormat::Binary32: return "32-bit binary";
    case TFormat::BigBinary: return "big binary";
    case TFormat::XML: return "XML";
    case TFormat::JSON: return "JSON";
  }
  return "";
}

std::unique_ptr<TBlockFilter> FilterFor(TFormat format, Platform::Stream* stream,
                                        TBlockFilterVersion* versions) {
  switch (format) {
    case TFormat::Binary: return std::make_unique<TBinaryFilter>(stream, kFlags, versions);
    case TFormat::Binary32: return std::make_unique<TBinaryFilter32>(stream, kFlags, versions);
    case TFormat::BigBinary: return std::make_unique<TBigBinaryFilter>(stream, kFlags, versions);
    case TFormat::XML: return std::make_unique<TXMLFilter>(stream, kFlags, versions);
    case TFormat::JSON: return std::make_unique<TJSONFilter>(stream, kFlags, versions);
  }
  return nullptr;
}

struct TReadBack {
  std::unique_ptr<TMPProject> project;
  std::int16_t status = 0;
  std::wstring messages;
};

std::vector<std::uint8_t> Write(QrbTest::SampleNetDeviceScope& s, TFormat format) {
  Platform::MemoryStream stream;
  {
    auto writer = FilterFor(format, &stream, s.manager.GetVersionRecord());
    EXPECT_EQ(writer->Write(L"QP9", s.Project()->AsMPO()->AsBO()), 0) << NameOf(format);
  }
  return stream.Bytes();
}

TReadBack Read(QrbTest::SampleNetDeviceScope& s, TFormat format,
               const std::vector<std::uint8_t>& bytes) {
  Platform::MemoryStream stream(bytes);
  TReadBack back;
  back.project = std::make_unique<TMPProject>(nullptr, BID_Project_Temp, nullptr);
  auto reader = FilterFor(format, &stream, s.manager.GetVersionRecord());
  back.status = reader->Read(L"QP9", back.project.get());
  reader->GetMessagesText(back.messages);
  return back;
}

TNetDevice* DeviceAt(IMPProject* project, std::uint32_t index) {
  return dynamic_cast<TNetDevice*>(project->GetNetDevices()->GetByIndex(index));
}

struct TDeviceRecord {
  std::wstring name;
  std::vector<QrbTest::TUnitRecord> units;
};

std::vector<TDeviceRecord> DeviceRecords(IMPProject* project) {
  std::vector<TDeviceRecord> records;
  for (std::uint32_t i = 0; i < project->GetNetDevices()->Size(); ++i) {
    TNetDevice* device = DeviceAt(project, i);
    EXPECT_NE(device, nullptr) << i;
    if (device) records.push_back({device->GetName(), QrbTest::UnitRecords(device)});
  }
  return records;
}

void ExpectSameDevices(const std::vector<TDeviceRecord>& read,
                       const std::vector<TDeviceRecord>& written, TFormat format) {
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(read[i].name, written[i].name);
    // The JSON form carries no block IDs, but a unit keeps its number with its values.
    EXPECT_EQ(read[i].units, written[i].units)
        << Platform::ToUtf8(read[i].name) << " in form " << static_cast<int>(format);
  }
}

// A plain object in a class slot of the model that has no class yet, with one value.
class TChildStandIn : public TMPObject {
 public:
  explicit TChildStandIn(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TChildStandIn"; }
  void DoIOObject(TBlockFilter* filter) override {
    BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
    filter->DoIOUInt32(L"Value", &value);
    EndIO(filter);
  }
  std::uint32_t value = 0x5A5A;
};

// Registers the stand-in under a class ID for as long as it lives.
class TStandInClass {
 public:
  // A class the program has gives its place to the stand-in, and is not there after it.
  explicit TStandInClass(const TQRBClassID* id) : id_(id) {
    GetQRBClassBroker()->Unregister(id);
    GetQRBClassBroker()->Register(
        id, [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* {
          return new TChildStandIn(parent);
        },
        "QrbTest::TChildStandIn");
  }
  ~TStandInClass() { GetQRBClassBroker()->Unregister(id_); }

 private:
  const TQRBClassID* id_;
};

// The binary writers of older files: an empty block with ID 0 in the place of each child of a
// network device that did not exist.
bool IsDeviceChild(const wchar_t* name) {
  for (const wchar_t* child : {L"&Frame", L"&GetLogic()", L"&GetAudio()", L"&GetDSPFitter()",
                               L"&GetTFTScheme()", L"&GetWebConfig()"})
    if (name && std::wcscmp(name, child) == 0) return true;
  return false;
}

template <typename Base>
class TOldStyleWriter : public Base {
 public:
  using Base::Base;
  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override {
    // The frame and the fitting processor came later than the files this writer stands for.
    const bool later = name && (std::wcscmp(name, L"&Frame") == 0 ||
                                std::wcscmp(name, L"&GetDSPFitter()") == 0);
    if (this->GetDirection() != BF_DIR_WRITE || ((object && *object) && !later) ||
        !IsDeviceChild(name))
      return Base::DoIONamedBO(name, object, id);
    TBlockFilter* sub = nullptr;
    std::uint32_t block = 0;
    std::uint32_t option = 0;
    this->BeginSubBlock(sub, name, &block, &option, false, -1, false);
    this->EndSubBlock(sub, option);
    ++placeholders;
    return this->GetResult();
  }
  static inline int placeholders = 0;

 protected:
  TBinaryFilter* MakeSubFilter() override {
    return new TOldStyleWriter(static_cast<TBlockFilter*>(this));
  }
  void ReturnFilter() override { this->Release(); }
};

template <typename Writer>
std::vector<std::uint8_t> WriteOldStyle(QrbTest::SampleNetDeviceScope& s) {
  Platform::MemoryStream stream;
  Writer::placeholders = 0;
  {
    Writer writer(&stream, kFlags, s.manager.GetVersionRecord());
    EXPECT_EQ(writer.Write(L"QP9", s.Project()->AsMPO()->AsBO()), 0);
  }
  EXPECT_GT(Writer::placeholders, 0);
  return stream.Bytes();
}

}  // namespace

TEST(NetDeviceStream, TheUnitsOfRealDevicesComeBackInEveryFormat) {
  QrbTest::SampleNetDeviceScope s;
  ASSERT_NE(s.AddSampleDevice(L"Hall"), nullptr);
  ASSERT_NE(s.AddSampleDevice(L"Foyer"), nullptr);
  const std::vector<TDeviceRecord> written = DeviceRecords(s.Project());
  ASSERT_EQ(written.size(), 2u);
  ASSERT_GE(written[0].units.size(), 6u);
  for (TFormat format : kAllFormats) {
    SCOPED_TRACE(NameOf(format));
    TReadBack back = Read(s, format, Write(s, format));
    EXPECT_EQ(back.status, 0) << Platform::ToUtf8(back.messages);
    ExpectSameDevices(DeviceRecords(back.project.get()), written, TFormat(format));
  }
}

TEST(NetDeviceStream, TheUnitsOfRealDevicesComeBackThroughTheProjectManager) {
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  ASSERT_NE(s.AddSampleDevice(L"Hall"), nullptr);
  ASSERT_NE(s.AddSampleDevice(L"Foyer"), nullptr);
  const std::vector<TDeviceRecord> written = DeviceRecords(s.Project());
  const std::wstring file = scratch.WPath() + L"/Hall.qp9";
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));

  TMPProjectManager reader(false);
  reader.SetVersion(QrbTest::SampleNetDeviceScope::kProgramVersion);
  const auto lines = QrbTest::CaptureLog([&] {
    ASSERT_TRUE(reader.BeginOpenProject(file, TBlockFilterProgress{}));
    reader.FinishOpenProject(0);
  });
  EXPECT_FALSE(QrbTest::AnyContains(lines, L"unsupported object skipped"));
  ExpectSameDevices(DeviceRecords(reader.GetActiveProject()), written, TFormat::Binary32);
}

// The registered paths of the objects of root's tree.
std::vector<std::pair<std::wstring, IBlockObject*>> TreeNameEntries(IBlockObject* root) {
  std::vector<std::pair<std::wstring, IBlockObject*>> entries;
  for (const auto& [path, object] : UniqueNames()) {
    IBlockObject* node = object;
    while (node && node != root) node = node->GetParent();
    if (node) entries.emplace_back(Platform::FromUtf8(path), object);
  }
  return entries;
}

TEST(NetDeviceStream, AnOpenedProjectIsRegisteredUnderTheActiveNameAsARenamingOfItAllWould) {
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  ASSERT_NE(s.AddSampleDevice(L"Hall"), nullptr);
  ASSERT_NE(s.AddSampleDevice(L"Foyer"), nullptr);
  const std::wstring file = scratch.WPath() + L"/Hall.qp9";
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));
  ASSERT_TRUE(s.manager.BeginOpenProject(file, TBlockFilterProgress{}));
  s.manager.FinishOpenProject(0);

  IBlockObject* root = s.Project()->AsMPO()->AsBO();
  EXPECT_EQ(root->GetID(), BID_Project_Active);
  const auto opened = TreeNameEntries(root);
  ASSERT_GT(opened.size(), 20u);
  for (const auto& [path, object] : opened)
    EXPECT_EQ(path.rfind(L"PROJECT2", 0), 0u) << Platform::ToUtf8(path);
  ASSERT_TRUE(root->SetUniqueName());
  EXPECT_EQ(TreeNameEntries(root), opened);
}

TEST(NetDeviceStream, AChildBlockWhoseObjectIsMissingIsReadPastByItsOwnHeader) {
  QrbTest::SampleNetDeviceScope s;
  std::vector<TDeviceRecord> written;
  std::vector<std::vector<std::uint8_t>> files;
  {
    // Written by a program that has a DSP frame; read by one that has none.
    TStandInClass frame(&CLSID_TDSPFrame);
    TNetDevice* device = s.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    ASSERT_NE(dynamic_cast<TChildStandIn*>(device->GetDSPFrame()), nullptr);
    written = DeviceRecords(s.Project());
    for (TFormat format : kAllFormats) files.push_back(Write(s, format));
  }
  for (std::size_t i = 0; i < std::size(kAllFormats); ++i) {
    const TFormat format = kAllFormats[i];
    SCOPED_TRACE(NameOf(format));
    TReadBack back = Read(s, format, files[i]);
    EXPECT_LT(back.status, 999) << Platform::ToUtf8(back.messages);
    EXPECT_NE(back.messages.find(L"unsupported object skipped: block &Frame (ID 6)"),
              std::wstring::npos)
        << Platform::ToUtf8(back.messages);
    EXPECT_EQ(back.messages.find(L"&IOUnits"), std::wstring::npos);
    ASSERT_NE(DeviceAt(back.project.get(), 0), nullptr);
    EXPECT_EQ(DeviceAt(back.project.get(), 0)->GetDSPFrame(), nullptr);
    ExpectSameDevices(DeviceRecords(back.project.get()), written, format);
  }
}

TEST(NetDeviceStream, AnOlderStreamWithEmptyBlocksForMissingChildrenReadsItsUnits) {
  QrbTest::SampleNetDeviceScope s;
  ASSERT_NE(s.AddSampleDevice(L"Hall"), nullptr);
  const std::vector<TDeviceRecord> written = DeviceRecords(s.Project());
  const std::pair<TFormat, std::vector<std::uint8_t>> files[] = {
      {TFormat::Binary, WriteOldStyle<TOldStyleWriter<TBinaryFilter>>(s)},
      {TFormat::Binary32, WriteOldStyle<TOldStyleWriter<TBinaryFilter32>>(s)},
      {TFormat::BigBinary, WriteOldStyle<TOldStyleWriter<TBigBinaryFilter>>(s)},
  };
  for (const auto& [format, bytes] : files) {
    SCOPED_TRACE(NameOf(format));
    // The placeholders make the file differ from today's.
    EXPECT_NE(bytes, Write(s, format));
    TReadBack back = Read(s, format, bytes);
    EXPECT_EQ(back.status, 0) << Platform::ToUtf8(back.messages);
    ExpectSameDevices(DeviceRecords(back.project.get()), written, format);
  }
}

TEST(NetDeviceStream, AnElementOfAClassThatIsNotThereIsReadPastAndNeverThrows) {
  QrbTest::SampleNetDeviceScope s;
  std::vector<TDeviceRecord> written;
  std::vector<std::vector<std::uint8_t>> files;
  {
    TStandInClass carriers(&CLSID_TVirtualKeysCarrier);
    TNetDevice* device = s.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    IMPObject* carrier = device->GetVirtualKeys()->InsertNewObject(-1);
    ASSERT_NE(carrier, nullptr);
    carrier->AsBO()->SetID(1, 0);
    written = DeviceRecords(s.Project());
    for (TFormat format : kAllFormats) files.push_back(Write(s, format));
  }
  for (std::size_t i = 0; i < std::size(kAllFormats); ++i) {
    const TFormat format = kAllFormats[i];
    SCOPED_TRACE(NameOf(format));
    TReadBack back;
    EXPECT_NO_THROW(back = Read(s, format, files[i]));
    ASSERT_NE(back.project, nullptr);
    EXPECT_LT(back.status, 999) << Platform::ToUtf8(back.messages);
    EXPECT_NE(back.messages.find(L"unsupported object skipped: block VIRTUALKEY"),
              std::wstring::npos)
        << Platform::ToUtf8(back.messages);
    ASSERT_NE(DeviceAt(back.project.get(), 0), nullptr);
    EXPECT_EQ(DeviceAt(back.project.get(), 0)->GetVirtualKeys()->Size(), 0u);
    ExpectSameDevices(DeviceRecords(back.project.get()), written, format);
  }
}

TEST(NetDeviceStream, AJSONProjectWithANullListOfAClassThatIsNotThereReads) {
  QrbTest::SampleNetDeviceScope s;
  ASSERT_NE(s.AddSampleDevice(L"Hall"), nullptr);
  const std::vector<TDeviceRecord> written = DeviceRecords(s.Project());
  const std::vector<std::uint8_t> bytes = Write(s, TFormat::JSON);
  std::string text(bytes.begin(), bytes.end());
  // As the JSON form was written while the device asked for its key carriers without an ID.
  const std::size_t units = text.find("\"IOUnits\"");
  ASSERT_NE(units, std::string::npos);
  text.insert(units, "\"VirtualKeyCarriers\" : null,\n");
  TReadBack back;
  EXPECT_NO_THROW(back = Read(s, TFormat::JSON, std::vector<std::uint8_t>(text.begin(), text.end())));
  ASSERT_NE(back.project, nullptr);
  EXPECT_EQ(back.status, 0) << Platform::ToUtf8(back.messages);
  ExpectSameDevices(DeviceRecords(back.project.get()), written, TFormat::JSON);
}

// An undo reads the device back from the state it had in memory: the read's repairs do not
// run, so a console unit without a mixer stays without one and the undo gives back the device
// it recorded (a file's read still gives such a unit the first mixer).
TEST(NetDeviceStream, AnUndoReadsTheDeviceBackWithoutRepairingItsUnits) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  ASSERT_NE(device->GetVirtualMixer(0), nullptr);
  IIOUnit* frame = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 30, L"Frame");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->AsVirtualMixerChild(), nullptr);
  frame->AsVirtualMixerChild()->SetMixerNumber(0xFF);
  ASSERT_EQ(frame->AsVirtualMixerChild()->GetMixerNumber(), 0xFF);
  TUndoManager* undo = s.Project()->GetUndoManager();
  undo->BeginEdit();
  undo->SaveObject(s.Project()->GetNetDevices(), L"Set", L"Name", L"");
  device->SetPropertyText(L"Name", L"Foyer");
  undo->EndEdit(L"Rename");
  undo->Undo();
  auto* back = dynamic_cast<IBaseDevice*>(s.Project()->GetNetDevices()->GetByIndex(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->AsMPO()->AsEO()->GetName(), L"Hall");
  ASSERT_NE(back->GetIOUnit(30), nullptr);
  EXPECT_EQ(back->GetIOUnit(30)->AsVirtualMixerChild()->GetMixerNumber(), 0xFF);
}

// The consoles of a device stand for its console units: an undo that reads the device back
// whole makes every unit anew, and one that puts a unit list back deletes the unit it had
// added; either way each console is the console of a live unit of the device, once.
TEST(NetDeviceStream, AnUndoLeavesEachConsoleOnALiveConsoleUnitOfTheDevice) {
  auto consoles = [](IBaseDevice* device) {
    std::wstring text;
    for (IConsoleNet* console : ListDeviceConsoles(device)) {
      IIOUnit* unit = GetConsoleUnitOf(console);
      const std::uint32_t id = ConsoleAsMPO(console)->AsBO()->GetID();
      // The console's unit is the unit the device holds under the console's ID.
      text += Platform::FormatW(L"%u%s ", id, unit && unit == device->GetIOUnit(id) ? L"" : L"?");
    }
    return text;
  };
  struct Case {
    const char* name;
    // The edit records the device list alone (the undo reads the device back whole), or the
    // unit list (the undo deletes the unit the edit added).
    bool whole;
  };
  for (const Case& c : {Case{"the device read back whole", true},
                        Case{"the unit list put back", false}}) {
    SCOPED_TRACE(c.name);
    QrbTest::SampleNetDeviceScope s;
    TNetDevice* device = s.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 30, L"Frame 2"), nullptr);
    ASSERT_EQ(consoles(device), L"20 30 ");
    TUndoManager* undo = s.Project()->GetUndoManager();
    for (int round = 0; round < 3; ++round) {
      undo->BeginEdit();
      if (c.whole) {
        undo->SaveObject(s.Project()->GetNetDevices(), L"Set", L"Name", L"");
        device->SetPropertyText(L"Name", L"Foyer");
      } else {
        ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 40, L"Frame 3"),
                  nullptr);
        EXPECT_EQ(consoles(device), L"20 30 40 ");
      }
      undo->EndEdit(L"Edit");
      undo->Undo();
      device = dynamic_cast<TNetDevice*>(s.Project()->GetNetDevices()->GetByIndex(0));
      ASSERT_NE(device, nullptr);
      EXPECT_EQ(device->AsMPO()->AsEO()->GetName(), L"Hall");
      EXPECT_EQ(consoles(device), L"20 30 ") << "round " << round;
      // Each console answers for its own unit.
      for (std::uint32_t id : {20u, 30u}) {
        IConsoleNet* console = FindDeviceConsole(device, device->GetIOUnit(id));
        ASSERT_NE(console, nullptr) << id;
        EXPECT_EQ(ConsoleAsMPO(console)->AsBO()->GetID(), id);
      }
    }
  }
}

// A connection is numbered by its port: every form gives each cable back at its two ports, a
// unit's cable to the core as well as the core's own DSP component in its slot.
TEST(NetDeviceStream, EveryFormGivesTheCablesBackAtTheirPorts) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(device->GetIOUnit(1)->ConnectPart(2, device->GetIOUnit(10), 1, false));
  auto cables = [](IBaseDevice* owner) {
    std::wstring text;
    IIOUnit* core = owner ? owner->GetIOUnit(1) : nullptr;
    for (std::uint32_t port = 1; core && port <= 20; ++port)
      if (IIOUnit* unit = core->GetUnitAtPort(port))
        text += Platform::FormatW(L"%u:%u ", port, unit->AsMPO()->AsBO()->GetID());
    return text;
  };
  ASSERT_EQ(cables(device), L"2:10 14:2 ");
  for (TFormat format : kAllFormats) {
    SCOPED_TRACE(NameOf(format));
    TReadBack back = Read(s, format, Write(s, format));
    EXPECT_EQ(cables(DeviceAt(back.project.get(), 0)), L"2:10 14:2 ");
  }
}
