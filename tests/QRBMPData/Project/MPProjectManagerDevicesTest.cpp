// The project manager's operations on devices: adding them as undoable steps, device files,
// base configurations and wizard-mode files, sub-projects and the ID-list exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBInstaller/QRBInstaller.h"
#include "QRBMPData/Device/Device.h"
#include "support/FakeHWInfoDB.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/QRBAppBase.h"
#include "support/DeviceFakes.h"
#include "support/LockHeldElsewhere.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
namespace fs = std::filesystem;

namespace {

// The managers built in these device tests run as this version, and an exported device file must
// carry it at offset 4.
constexpr std::uint32_t kDevProgramVersion = 0x09020100;

// The device classes of the three device vectors until the model has its own kinds: a device
// that counts the new-device hook.
class TCountingDevice : public TBaseDevice {
 public:
  // The second base argument is fixed at 0, so the registration lambdas need to pass only the
  // parent.
  explicit TCountingDevice(Bo_ns::IBlockObject* parent) : TBaseDevice(parent, 0) {}
  void SetupNewDevice() override { ++setups; }
  // What a mixing core stores beyond the base values: its wizard mode and its units.
  void DoIOValues(Bo_ns::TBlockFilter* filter) override {
    // The base values go first and WizMode follows only if the device has that property. The tests
    // that read a wizard mode back from a file depend on this extra step.
    TBaseDevice::DoIOValues(filter);
    if (Bo_ns::IQRBProperty* mode = GetProperty(L"WizMode", false)) filter->DoIOProperty(mode);
  }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    TBaseDevice::DoIOObject(filter);
    // A pass that skips named children must stop here, or the units would be put into data that is
    // meant to go without them.
    if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
    Bo_ns::IBlockObject* units = GetIOUnits();
    // The units pass through the filter as a named child. Without this, an exported device would
    // lose them, and the comparison of imported and duplicated units would fail.
    filter->DoIONamedBO(L"&IOUnits", &units, 23);
  }
  // One counter serves all counting devices in the process, so a test has to zero it before the
  // add it wants to measure.
  static inline int setups = 0;
};

// Fills the broker's gaps for the lifetime of a scope: a class ID that nobody has registered gets
// the counting device, and the destructor takes back exactly those registrations.
class DeviceKindClasses {
 public:
  DeviceKindClasses() {
    for (const Bo_ns::TQRBClassID* id :
         {&CLSID_TNetDevice, &CLSID_TThirdPartyDevice, &CLSID_TCloneDevice}) {
      Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
      // An ID that already has a class is left alone and not noted in added_. The destructor
      // therefore can't remove a registration that belongs to someone else.
      if (broker->IsRegistered(id)) continue;
      broker->Register(
          id,
          [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
            return new TCountingDevice(parent);
          },
          "QrbTest::TCountingDevice");
      added_.push_back(id);
    }
    // Clears what an earlier test in the same process counted.
    TCountingDevice::setups = 0;
  }
  ~DeviceKindClasses() {
    for (const Bo_ns::TQRBClassID* id : added_) Bo_ns::GetQRBClassBroker()->Unregister(id);
  }

 private:
  std::vector<const Bo_ns::TQRBClassID*> added_;
};

// The installer service with the items a test gives it.
class TItemInstaller : public Inst_ns::TQRBInstaller {
 public:
  // An unknown id or a null stream gives false with nothing written. That is how a test plays a
  // missing base configuration: it leaves the id out of the map.
  bool CopyItemData(std::uint32_t id, Platform::Stream* stream) override {
    auto found = items.find(id);
    if (found == items.end() || !stream) return false;
    stream->Write(found->second.data(), found->second.size());
    return true;
  }
  std::map<std::uint32_t, std::string> items;
};

// A save target whose writes fail in one of two ways. With fullDisk set it leaves half the data at
// the path; otherwise it touches nothing. Both ways return false with an error text.
class TDevFailingTarget : public IMPSaveTarget {
 public:
  bool fullDisk = true;
  bool WriteDurable(const std::wstring& path, const std::uint8_t* data, std::size_t size,
                    std::wstring& errorText) override {
    if (!fullDisk) {
      errorText = L"Read-only file system";
      return false;
    }
    // Half the bytes really reach the path, for example 500 of 1000. A caller that handed over the
    // final path would ruin the earlier file, which the failed-save tests would notice. The
    // temporary stream closes at the end of this statement, so the bytes are on disk before the
    // return.
    std::ofstream(Platform::ToUtf8(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size / 2));
    errorText = L"No space left on device";
    return false;
  }
};

std::string FileBytes(const std::wstring& path) {
  return QrbTest::ReadWholeFile(fs::path(Platform::ToUtf8(path)));
}

// Reads four bytes with the highest first: 09 02 01 00 gives 0x09020100. Each char goes through
// uint8_t, because a signed char such as 0x80 would otherwise widen to 0xFFFFFF80 and spoil the
// higher bytes. There is no bounds check, so the caller must make sure that at + 3 lies inside the
// string.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3]));
}

std::wstring Prop(IBaseDevice* device, const wchar_t* name) {
  return device->AsMPO()->AsPM()->GetPropertyText(name, nullptr, L"");
}

// The surroundings of one test: registered types and messages, constants, the fake hardware
// database, an installer filled by the test and a manager with an empty active project. The
// members exist before the constructor body runs, and the body ends with NewProject so that the
// project is made with all of this in place.
struct DevScope {
  DevScope() {
    RegisterMPTypes();
    RegisterMPMessages();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    database.activeDataSet = 0x09020005;
    SetModelHWInfoDB(&database);
    SetMPProgramVersion(kDevProgramVersion);
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    // The installer is offered as a service under its interface ID. The manager gets its base
    // configurations this way, so whatever a test puts into installer.items is what an add of kind
    // 8, 101 or 102 loads.
    Qrbapp::TQRBAppServiceInfo info;
    info.name = L"QRBInstaller";
    info.service = &installer;
    info.interfaceID = Inst_ns::IQRBInstaller::GetServiceID();
    app.AddService(info);
    manager.SetVersion(kDevProgramVersion);
    manager.NewProject(0);
  }
  ~DevScope() {
    // This body runs before the members are destroyed, so the manager and its project still exist
    // while the database is detached and the types are unregistered.
    SetModelHWInfoDB(nullptr);
    UnregisterMPTypes();
  }
  IMPProject* Project() { return manager.GetActiveProject(); }
  std::wstring File(const char* name) { return scratch.WPath() + L"/" + Platform::FromUtf8(name); }
  // Brackets one add as an undo step. The step must be opened on the history of the project that
  // receives the device, so a null project is resolved to the active one here, while the manager
  // still gets the null. EndEdit also runs after a failed add, so no step stays open.
  IBaseDevice* Add(std::int32_t kind, IMPProject* project = nullptr) {
    Bo_ns::TUndoManager* undo = (project ? project : Project())->GetUndoManager();
    undo->BeginEdit();
    IBaseDevice* device = manager.AddDevice(kind, project, Bo_ns::TBlockFilterProgress{});
    undo->EndEdit(L"add");
    return device;
  }
  // A project of one network device, saved as a base configuration, as the installer carries.
  std::string BaseConfig(const std::wstring& deviceName, std::uint8_t wizMode) {
    // A separate manager builds the configuration, so the project, file name and undo history of
    // the scope's own manager stay untouched.
    TMPProjectManager maker(false);
    maker.SetVersion(kDevProgramVersion);
    maker.NewProject(0);
    IBaseDevice* device = maker.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
    EXPECT_NE(device, nullptr);
    // ASSERT can't be used in a function that returns a value, so a failed add is reported by the
    // EXPECT above and ends here with an empty string.
    if (!device) return {};
    device->AsMPO()->AsPM()->SetPropertyText(L"Name", deviceName);
    device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", wizMode);
    // A project ID of its own makes it visible whether a later load keeps the target's ID or takes
    // over this one.
    maker.GetActiveProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"BASE");
    // The same file name is used at each call. This works because the bytes are returned before
    // the next call overwrites the file.
    const std::wstring file = File("base.bcp");
    EXPECT_TRUE(maker.DoSaveBaseConfig(file, true, true, Bo_ns::TBlockFilterProgress{}));
    return FileBytes(file);
  }

  // The order of these members matters, as they are constructed from top to bottom and destroyed
  // in reverse. The class registrations come before the manager that makes objects from them, and
  // kinds comes after fakes so that it adds only what is still free.
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
  DeviceKindClasses kinds;
  QrbTest::TFakeHWInfoDB database;
  QrbTest::MessageBoxRecorder boxes{Qrbinfo_ns::kAnswerYes};
  Qrbapp::TQRBAppBase app;
  TItemInstaller installer;
  QrbTest::ScratchFolder scratch;
  // Declared last, so the manager and its projects go first, while the class registrations,
  // database and installer are still there.
  TMPProjectManager manager{false};
};

// Counts the callback's runs across devices; the test zeroes it before each kind.
std::int32_t fittingCalls = 0;
// Stands in for the hardware fitting callback. It checks that the value it is offered is -1 and
// answers with the running count, so each call gives a different number.
std::int32_t CountFitting(void*, IMPObject*, std::int32_t, std::int32_t value) {
  EXPECT_EQ(value, -1);
  return ++fittingCalls;
}

}  // namespace

// ---- adding devices

TEST(ProjectManagerDevices, EveryKindIsAddedIntoItsVectorAndUndoneAndAddedAgain) {
  DevScope s;
  // Item 100 serves kind 8, while items 101 and 102 serve the kinds of the same number.
  s.installer.items[100] = s.BaseConfig(L"Studio_CA", 1);
  s.installer.items[101] = s.BaseConfig(L"Studio_CW", 0);
  s.installer.items[102] = s.BaseConfig(L"Studio_CC", 0);
  // Five of the seven kinds share the network device vector, and each row leaves one device
  // behind. For those kinds, before therefore runs 0, 1, 2, 3, 4 down the table, which is why the
  // checks are relative to it.
  struct Row {
    std::int32_t kind;
    const wchar_t* label;
    TMPObjectVec* (IMPProject::*vector)();
  } rows[] = {
      {6, L"Add 3rd party Device", &IMPProject::GetThirdPartyDevices},
      {7, L"Add PB Device", &IMPProject::GetNetDevices},
      {8, L"Add CA/2", &IMPProject::GetNetDevices},
      {10, L"Add PV", &IMPProject::GetNetDevices},
      {12, L"Add Clone Device", &IMPProject::GetCloneDevices},
      {101, L"Add CW/2", &IMPProject::GetNetDevices},
      {102, L"Add CC/2", &IMPProject::GetNetDevices},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    TMPObjectVec* vector = (s.Project()->*row.vector)();
    const std::uint32_t before = vector->Size();
    IBaseDevice* device = s.Add(row.kind);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(vector->Size(), before + 1);
    // The new device must be the last entry, so the old size is its index.
    EXPECT_EQ(vector->GetByIndex(before), device->AsMPO()->AsBO());
    Bo_ns::TUndoStep* step = s.Project()->GetUndoManager()->GetLastUndoStep();
    ASSERT_NE(step, nullptr);
    ASSERT_GE(step->GetRecordCount(), 1);
    // A step may hold several records, and one with the right label is enough. rfind with position
    // 0 is a prefix test, so text after the label is allowed.
    bool labelled = false;
    for (const Bo_ns::TUndoObject* record : step->records)
      labelled = labelled || record->label.rfind(row.label, 0) == 0;
    EXPECT_TRUE(labelled);

    s.Project()->GetUndoManager()->Undo();
    // The vector is fetched again after the undo, so the check doesn't rest on a pointer taken
    // before it. The second add then shows that an undone add leaves nothing behind that blocks
    // the next one.
    vector = (s.Project()->*row.vector)();
    EXPECT_EQ(vector->Size(), before);
    ASSERT_NE(s.Add(row.kind), nullptr);
    EXPECT_EQ((s.Project()->*row.vector)()->Size(), before + 1);
  }
  EXPECT_EQ(s.Project()->GetDevice(64) != nullptr, true);
}

// A class broker that throws while it makes the device: the add answers null and leaves no
// record in the open step, and the next add works.
TEST(ProjectManagerDevices, ADeviceClassThatThrowsAddsNothingAndRecordsNothing) {
  DevScope s;
  // The class ID must be free before another class can be registered under it.
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // The model makes no device of another maker itself: the scope's counting device stands there.
  broker->Unregister(&CLSID_TThirdPartyDevice);
  broker->Register(
      &CLSID_TThirdPartyDevice,
      [](Bo_ns::IBlockObject*, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
        throw std::runtime_error("out of memory");
      },
      "QrbTest::TThrowingDevice");
  Bo_ns::TUndoManager* undo = s.Project()->GetUndoManager();
  // May be null in a fresh project; only its identity matters, because the same pointer afterwards
  // means that no step was added.
  Bo_ns::TUndoStep* lastStep = undo->GetLastUndoStep();
  const std::uint32_t before = s.Project()->GetThirdPartyDevices()->Size();
  undo->BeginEdit();
  // Counted inside the open step, so a record written before the throw and left there would show.
  // Looking only after EndEdit would not tell whether the step had been empty.
  const std::int32_t saved = undo->GetSavedObjectCount(false);
  IBaseDevice* device = nullptr;
  const auto lines = QrbTest::CaptureLog(
      [&] { device = s.manager.AddDevice(6, nullptr, Bo_ns::TBlockFilterProgress{}); });
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(undo->GetSavedObjectCount(false), saved);
  undo->EndEdit(L"add");
  EXPECT_EQ(undo->GetLastUndoStep(), lastStep);
  EXPECT_EQ(s.Project()->GetThirdPartyDevices()->Size(), before);
  // The exception doesn't reach the caller, so its text in the log is the only trace of the cause.
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"out of memory"));

  // The working class has to stand under the ID again before the last add, which proves that the
  // failure left the manager usable.
  broker->Unregister(&CLSID_TThirdPartyDevice);
  broker->Register(
      &CLSID_TThirdPartyDevice,
      [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
        return new TCountingDevice(parent);
      },
      "QrbTest::TCountingDevice");
  EXPECT_NE(s.Add(6), nullptr);
}

// Each row states what an add of that kind sets off. Kinds 6, 7 and 10 run the new-device hook
// once, while 12 and 101 don't run it and take the device's ProjectID as the project title. Only
// kind 6 gets no fitting callback.
TEST(ProjectManagerDevices, HooksCallbackAndLabelFollowTheKind) {
  DevScope s;
  // A sender must be free, or the device refuses to send logic control.
  s.database.defines[L"MAX_LOGIC_SENDERS"] =
      Hwinfo_ns::TConstValue(4, Hwinfo_ns::CONST_STATE_RESOLVED);
  s.installer.items[101] = s.BaseConfig(L"Studio_CW", 0);
  s.manager.SetHWFittingCallback(TMPHWFittingCallback{&CountFitting, nullptr});
  struct Row {
    std::int32_t kind;
    int setups;
    bool fitting;
    bool projectLabel;
  } rows[] = {{6, 1, false, false},
              {7, 1, true, false},
              {10, 1, true, false},
              {12, 0, true, true},
              {101, 0, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    TCountingDevice::setups = 0;
    fittingCalls = 0;
    // The title is set back for each row, so an earlier row that changed it can't make a later one
    // pass or fail.
    s.Project()->AsMPO()->AsPM()->SetPropertyText(L"Title", L"Before");
    IBaseDevice* device = s.Add(row.kind);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(TCountingDevice::setups, row.setups);
    // The callback can't be asked for directly, so the device is told of a fitting change, and the
    // counter shows whether anything was connected.
    device->NotifyFitting(nullptr, 3, 0);
    EXPECT_EQ(fittingCalls > 0, row.fitting);
    const std::wstring title =
        s.Project()->AsMPO()->AsPM()->GetPropertyText(L"Title", nullptr, L"");
    if (row.projectLabel) {
      EXPECT_EQ(title, Prop(device, L"ProjectID"));
    } else {
      EXPECT_EQ(title, L"Before");
    }
    if (row.kind == 10) {
      EXPECT_EQ(device->AsMPO()->AsPM()->GetPropertyUInt8(L"SendLogicControl"), 1);
    }
  }
  // A number between two valid kinds gives null rather than the nearest device.
  EXPECT_EQ(s.manager.AddDevice(9, nullptr, Bo_ns::TBlockFilterProgress{}), nullptr);
}

// The device goes into a project that isn't the active one. The active history must keep its step
// count, and undoing in the other project must take the device out again.
TEST(ProjectManagerDevices, AStepGoesToTheHistoryOfTheProjectThatHoldsTheDevice) {
  DevScope s;
  TMPProject other(nullptr, BID_Project_Temp, &s.manager);
  for (std::int32_t kind : {7, 12}) {
    SCOPED_TRACE(kind);
    const std::size_t activeSteps = s.Project()->GetUndoManager()->GetStepCount();
    ASSERT_NE(s.Add(kind, &other), nullptr);
    EXPECT_EQ(s.Project()->GetUndoManager()->GetStepCount(), activeSteps);
    ASSERT_NE(other.GetUndoManager()->GetLastUndoStep(), nullptr);
    other.GetUndoManager()->Undo();
    // The sum covers both vectors, so one check fits the network device and the clone device
    // alike.
    EXPECT_EQ(other.GetNetDevices()->Size() + other.GetCloneDevices()->Size(), 0u);
  }
}

// A failed load has to put back everything it changed on the way: the temporary project, the
// ID-check flag and the active project's own ID. The edit that Add opens must also leave no undo
// step.
TEST(ProjectManagerDevices, AFailedBaseConfigurationAddsNothing) {
  DevScope s;
  // Without the configuration, and with a configuration whose CRC does not match.
  std::string damaged = s.BaseConfig(L"Studio_CA", 1);
  // XOR with a non-zero value always changes the byte, whatever it was.
  damaged[damaged.size() - 1] ^= 0x5A;
  // The missing configuration must come first, because the damaged one stays in the installer's
  // map once it is stored.
  const std::string* items[] = {nullptr, &damaged};
  for (const std::string* item : items) {
    if (item) s.installer.items[100] = *item;
    const std::uint32_t before = s.Project()->GetNetDevices()->Size();
    EXPECT_EQ(s.Add(8), nullptr);
    EXPECT_EQ(s.Project()->GetNetDevices()->Size(), before);
    EXPECT_EQ(s.manager.GetTempProject(), nullptr);
    EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
    EXPECT_EQ(s.Project()->AsMPO()->AsBO()->GetID(), BID_Project_Active);
    EXPECT_EQ(s.Project()->GetUndoManager()->GetLastUndoStep(), nullptr);
  }
}

// The configuration was saved from a project with the ID BASE. The device must bring its name
// along but show HALL, the ID of the project it joins.
TEST(ProjectManagerDevices, ALoadedBaseConfigurationKeepsTheTargetsProjectID) {
  DevScope s;
  s.installer.items[102] = s.BaseConfig(L"Studio_CC", 0);
  s.Project()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"HALL");
  IBaseDevice* device = s.Add(102);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(Prop(device, L"Name"), L"Studio_CC");
  EXPECT_EQ(Prop(device, L"ProjectID"), L"HALL");
  EXPECT_EQ(s.manager.GetTempProject(), nullptr);
  EXPECT_EQ(s.Project()->AsMPO()->AsBO()->GetID(), BID_Project_Active);
  EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
}

// ---- device files

TEST(ProjectManagerDevices, AnExportedDeviceFileHasBothHeadersAndOneCRC) {
  DevScope s;
  IBaseDevice* device = s.Add(7);
  ASSERT_NE(device, nullptr);
  const std::wstring file = s.File("Core.qx9");
  ASSERT_TRUE(s.manager.ExportDevice(device, file));
  const std::string bytes = FileBytes(file);
  // Stops the test before a short file would make the fixed offsets below read past the end.
  ASSERT_GT(bytes.size(), 44u);
  // The length is given because the tag contains a zero byte, at which a plain C string would end
  // after three characters. The search for the second tag starts at 20, behind the version fields
  // checked here.
  EXPECT_EQ(bytes.substr(0, 4), std::string("QG6\0", 4));
  EXPECT_EQ(BigEndian(bytes, 4), kDevProgramVersion);
  EXPECT_EQ(BigEndian(bytes, 12), MP_LOWEST_SOFTWARE_VERSION);
  EXPECT_EQ(BigEndian(bytes, 16), MP_LOWEST_FIRMWARE_VERSION);
  EXPECT_NE(bytes.find(std::string("QX9\0", 4), 20), std::string::npos);
  // The checksum covers everything except its own four bytes at the end. In a file of 1000 bytes
  // it is taken over the first 996 and stored at offset 996, highest byte first.
  const auto crc = Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size() - 4);
  EXPECT_EQ(BigEndian(bytes, bytes.size() - 4), crc);

  // Only mixing cores are written.
  IBaseDevice* clone = s.Add(12);
  std::vector<std::wstring> lines =
      QrbTest::CaptureLog([&] { EXPECT_FALSE(s.manager.ExportDevice(clone, s.File("c.qx9"))); });
  EXPECT_TRUE(
      QrbTest::AnyContains(lines, L"Export Device failed: could not determine target file type!"));
  EXPECT_FALSE(fs::exists(Platform::ToUtf8(s.File("c.qx9"))));
}

// Runs an export over an existing file with both kinds of write failure. The old bytes must
// survive, and no half-written file may stay beside them.
TEST(ProjectManagerDevices, AFailedExportLeavesTheEarlierFile) {
  DevScope s;
  IBaseDevice* device = s.Add(7);
  const std::wstring file = s.File("Core.qx9");
  ASSERT_TRUE(s.manager.ExportDevice(device, file));
  const std::string earlier = FileBytes(file);
  for (bool fullDisk : {true, false}) {
    TDevFailingTarget target;
    target.fullDisk = fullDisk;
    s.manager.SetSaveTarget(&target);
    // The name differs from the exported one, so the new data would differ from the file. Without
    // that, an overwrite with equal bytes would go unnoticed.
    device->AsMPO()->AsPM()->SetPropertyText(L"Name", fullDisk ? L"Renamed" : L"Again");
    EXPECT_FALSE(s.manager.ExportDevice(device, file));
    // The target lives only for this round of the loop, so the manager must let go of it before it
    // is destroyed.
    s.manager.SetSaveTarget(nullptr);
    EXPECT_EQ(FileBytes(file), earlier);
    EXPECT_EQ(s.scratch.Files().size(), 1u);
  }
}

// One device goes through a file into another manager's project and is then duplicated there. Both
// copies must match the original in units, project ID and change stamp.
TEST(ProjectManagerDevices, ExportedImportedAndDuplicatedDevicesCarryTheSameContent) {
  DevScope s;
  s.Project()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"EAST");
  IBaseDevice* original = s.Add(7);
  ASSERT_NE(original, nullptr);
  for (const wchar_t* label : {L"Stage box A", L"Stage box B"}) {
    IMPObject* unit = original->GetIOUnits()->InsertNewObject(-1);
    ASSERT_NE(unit, nullptr);
    // The size is read after the insertion, so the two units get the IDs 1 and 2.
    unit->AsBO()->SetID(original->GetIOUnits()->Size(), 0);
    unit->AsEO()->SetLabel(label);
  }
  // An arbitrary value set after the units went in. If a copy shows it, the stamp came from the
  // data and wasn't renewed by the import or the duplication.
  original->AsMPO()->AsPM()->SetPropertyUInt32(L"LastChange", 1234);
  const std::wstring file = s.File("East.qx9");
  ASSERT_TRUE(s.manager.ExportDevice(original, file));
  Platform::MemoryStream originalUnits;
  ASSERT_TRUE(dynamic_cast<TMPObject*>(original->AsMPO())->ToStream(&originalUnits, nullptr));

  // An ASSERT inside this lambda leaves only the lambda, so the test goes on afterwards. The unit
  // count is checked first, which gives a clearer failure than the comparison of the whole
  // vectors.
  auto sameContent = [&](IBaseDevice* copy) {
    EXPECT_EQ(Prop(copy, L"ProjectID"), L"EAST");
    EXPECT_EQ(copy->AsMPO()->AsPM()->GetPropertyUInt32(L"LastChange"), 1234u);
    ASSERT_EQ(copy->GetIOUnits()->Size(), 2u);
    EXPECT_TRUE(original->GetIOUnits()->IsEqualTo(copy->GetIOUnits(), nullptr));
  };

  // Into another project: a manager of its own, whose device takes the file.
  TMPProjectManager other(false);
  other.SetVersion(kDevProgramVersion);
  other.NewProject(0);
  // With the same project ID, and with both devices the first of their projects, nothing differs
  // between file and target. The import therefore must not open a message box.
  other.GetActiveProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"EAST");
  IBaseDevice* target = other.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(other.ImportDevice(target, file));
  EXPECT_EQ(Prop(target, L"Name"), Prop(original, L"Name"));
  sameContent(target);
  EXPECT_TRUE(s.boxes.codes.empty());

  IBaseDevice* duplicate = other.DuplicateDevice(target);
  ASSERT_NE(duplicate, nullptr);
  // A duplicate lives beside its source in one project, so it needs an ID of its own, while the
  // import above keeps the target's identity.
  EXPECT_NE(duplicate->AsMPO()->AsBO()->GetID(), target->AsMPO()->AsBO()->GetID());
  EXPECT_EQ(Prop(duplicate, L"Name"), Prop(target, L"Name") + L" (copy)");
  sameContent(duplicate);
  EXPECT_EQ(other.GetTempProject(), nullptr);
  EXPECT_FALSE(other.GetActiveProject()->AsIR()->IsNoIDCheck());
}

// The two devices get the IDs 64 and 65. Loading the second one's file into the first therefore
// differs in device ID, and in project ID once the first is set to WEST.
TEST(ProjectManagerDevices, ReplacingAsksOnlyAboutDifferencesAndKeepsTheOwnProjectID) {
  DevScope s;
  IBaseDevice* device = s.Add(7);
  IBaseDevice* second = s.Add(7);
  ASSERT_NE(second, nullptr);
  const std::wstring file = s.File("Second.qx9");
  device->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"WEST");
  ASSERT_TRUE(s.manager.ExportDevice(second, file));

  // Other device ID and project ID: one question with both lines; No changes nothing.
  s.boxes.answer = Qrbinfo_ns::kAnswerNo;
  const std::wstring name = Prop(device, L"Name");
  // The history size is taken before the refused import, so it serves both answers: unchanged
  // after No, larger after Yes.
  const std::uint32_t history = s.Project()->GetHistoryItems()->Size();
  EXPECT_FALSE(s.manager.ImportDevice(device, file));
  ASSERT_EQ(s.boxes.codes.size(), 1u);
  EXPECT_EQ(s.boxes.codes[0], 0x6102000Du);
  EXPECT_NE(s.boxes.texts[0].find(L"Current project ID is WEST, loaded device project ID is"),
            std::wstring::npos);
  EXPECT_NE(s.boxes.texts[0].find(L"Current device ID is 64, loaded device ID is 65.\n"),
            std::wstring::npos);
  EXPECT_EQ(Prop(device, L"Name"), name);
  EXPECT_EQ(s.Project()->GetHistoryItems()->Size(), history);

  // Yes: replaced, with the device's own ID and project ID, and a hidden history entry.
  s.boxes.answer = Qrbinfo_ns::kAnswerYes;
  EXPECT_TRUE(s.manager.ImportDevice(device, file));
  EXPECT_EQ(Prop(device, L"Name"), Prop(second, L"Name"));
  EXPECT_EQ(Prop(device, L"ProjectID"), L"WEST");
  EXPECT_EQ(device->AsMPO()->AsBO()->GetID(), 64u);
  EXPECT_GT(s.Project()->GetHistoryItems()->Size(), history);

  // The same device again: nothing to ask.
  const std::wstring own = s.File("Own.qx9");
  ASSERT_TRUE(s.manager.ExportDevice(device, own));
  // Drops the questions recorded by the two imports above, or the check for silence would fail on
  // them.
  s.boxes.codes.clear();
  EXPECT_TRUE(s.manager.ImportDevice(device, own));
  EXPECT_TRUE(s.boxes.codes.empty());
}

// Each refusal must happen without leaving the temporary project, the lifted ID check or a changed
// project ID behind. The rows differ in what is wrong: the type of the data, the type of the
// target, the checksum or the wizard mode.
TEST(ProjectManagerDevices, ARefusedReplaceLeavesTheActiveProjectAsItWas) {
  DevScope s;
  IBaseDevice* device = s.Add(7);
  IBaseDevice* clone = s.Add(12);
  const std::wstring file = s.File("Core.qx9");
  ASSERT_TRUE(s.manager.ExportDevice(device, file));
  Platform::MemoryStream good;
  good.LoadFromFile(Platform::ToUtf8(file));
  const std::string bytes(good.Bytes().begin(), good.Bytes().end());
  std::string damaged = bytes;
  // Changes one byte in the content and leaves the stored checksum as it was, so the two no longer
  // agree.
  damaged[30] ^= 0x11;
  const std::wstring project = s.File("Show.qp9");
  ASSERT_TRUE(s.manager.SaveProject(project, true, true));
  const std::string projectBytes = FileBytes(project);

  // A box of 0 means that the refusal comes without a message. In the last row the data is good,
  // but the target is in wizard mode 3 and the data was exported without that mode.
  struct Row {
    const char* what;
    const std::string* data;
    IBaseDevice* target;
    std::uint8_t wizMode;
    std::uint32_t box;
  } rows[] = {
      {"project file", &projectBytes, device, 0, 0},
      {"clone device", &bytes, clone, 0, 0xA102000B},
      {"damaged", &damaged, device, 0, 0xA1020006},
      {"wizard mode", &bytes, device, 3, 0x21020024},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    s.boxes.codes.clear();
    row.target->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", row.wizMode);
    Platform::MemoryStream stream;
    stream.Write(row.data->data(), row.data->size());
    EXPECT_FALSE(s.manager.ReplaceDevice(&stream, row.target, true, L"test", 0, false));
    if (row.box) {
      ASSERT_FALSE(s.boxes.codes.empty());
      // Only the last message is compared, so others may come before it.
      EXPECT_EQ(s.boxes.codes.back(), row.box);
    } else {
      EXPECT_TRUE(s.boxes.codes.empty());
    }
    EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
    EXPECT_EQ(s.Project()->AsMPO()->AsBO()->GetID(), BID_Project_Active);
    EXPECT_EQ(s.manager.GetTempProject(), nullptr);
    // The device serves several rows, so its mode is cleared again before the next one.
    row.target->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", 0);
  }
  // A device without wizard mode takes data of any mode.
  device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", 2);
  const std::wstring wizard = s.File("Wizard.qx9");
  // The file is written while the device is in mode 2. After the reset to 0 the import succeeds,
  // and the device takes mode 2 from the data.
  ASSERT_TRUE(s.manager.ExportDevice(device, wizard));
  device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", 0);
  EXPECT_TRUE(s.manager.ImportDevice(device, wizard));
  EXPECT_EQ(device->AsMPO()->AsPM()->GetPropertyUInt8(L"WizMode"), 2);
}

// Both operations pass through a temporary project that is gone before the undo runs. A record
// that pointed into it would make the undo touch a dead object.
TEST(ProjectManagerDevices, UndoAfterReplaceAndDuplicateTouchesOnlyTheActiveProject) {
  DevScope s;
  IBaseDevice* device = s.Add(7);
  const std::wstring file = s.File("Core.qx9");
  ASSERT_TRUE(s.manager.ExportDevice(device, file));
  Bo_ns::TUndoManager* undo = s.Project()->GetUndoManager();

  // The caller opens and closes the step around the import, so what the import records can be
  // undone as one action.
  undo->BeginEdit();
  ASSERT_TRUE(s.manager.ImportDevice(device, file));
  undo->EndEdit(L"Replace Device");
  // The temporary project is gone; undoing must not reach into it nor empty the vector.
  undo->Undo();
  EXPECT_EQ(s.Project()->GetNetDevices()->Size(), 1u);

  undo->BeginEdit();
  IBaseDevice* duplicate = s.manager.DuplicateDevice(device);
  undo->EndEdit(L"Duplicate Device");
  ASSERT_NE(duplicate, nullptr);
  EXPECT_EQ(s.Project()->GetNetDevices()->Size(), 2u);
  undo->Undo();
  ASSERT_EQ(s.Project()->GetNetDevices()->Size(), 1u);
  // The count alone could be right with the wrong device left, so the remaining entry is compared
  // with the original.
  EXPECT_EQ(s.Project()->GetNetDevices()->GetByIndex(0), device->AsMPO()->AsBO());
}

TEST(ProjectManagerDevices, CloneDevicesAreAddedPerCount) {
  DevScope s;
  IBaseDevice* draft = s.Add(7);
  // The count is the number of clones: 3 gives three devices. A null source, as in the next call,
  // also answers true but adds none, so the size stays at 3.
  EXPECT_TRUE(s.manager.AddCloneDevices(draft, 3));
  EXPECT_EQ(s.Project()->GetCloneDevices()->Size(), 3u);
  EXPECT_TRUE(s.manager.AddCloneDevices(nullptr, 2));
  EXPECT_EQ(s.Project()->GetCloneDevices()->Size(), 3u);
}

// ---- base configurations and wizard-mode files

TEST(ProjectManagerDevices, AWizardModeProjectRoundTripsAsCoreConfiguration) {
  DevScope s;
  s.installer.items[100] = s.BaseConfig(L"Studio_CA", 1);
  // Kind 8 makes a new project that already holds the device from item 100, and the manager then
  // treats the project as a core configuration.
  ASSERT_TRUE(s.manager.NewProject(8));
  EXPECT_EQ(s.manager.GetProjectFileType(), PFT_CORE_CONFIG);
  ASSERT_EQ(s.Project()->GetNetDevices()->Size(), 1u);
  auto* device = dynamic_cast<IBaseDevice*>(s.Project()->GetNetDevices()->GetByIndex(0));
  EXPECT_EQ(Prop(device, L"Name"), L"Studio_CA");
  EXPECT_EQ(device->AsMPO()->AsPM()->GetPropertyUInt8(L"WizMode"), 1);

  const std::wstring file = s.File("Core.ca9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));
  EXPECT_EQ(FileBytes(file).substr(0, 4), std::string("CA9\0", 4));
  EXPECT_EQ(s.manager.GetFileName(), file);
  EXPECT_FALSE(s.manager.IsModified());
  // Only a wizard-mode kind that has a file type can be written. 0 and 3 are refused before any
  // file is created.
  for (std::uint8_t kind : {0, 3})
    EXPECT_FALSE(s.manager.DoSaveWizardModeProject(s.File("x.ca9"), true, true,
                                                   Bo_ns::TBlockFilterProgress{}, kind));
  EXPECT_FALSE(fs::exists(Platform::ToUtf8(s.File("x.ca9"))));

  // Opening takes two calls, and the project is looked at only after the second. The device
  // pointer must then be fetched again, as the earlier one belonged to the project that the open
  // replaced.
  ASSERT_TRUE(s.manager.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  s.manager.FinishOpenProject(0);
  EXPECT_EQ(s.manager.GetProjectFileType(), PFT_CORE_CONFIG);
  ASSERT_EQ(s.Project()->GetNetDevices()->Size(), 1u);
  device = dynamic_cast<IBaseDevice*>(s.Project()->GetNetDevices()->GetByIndex(0));
  EXPECT_EQ(Prop(device, L"Name"), L"Studio_CA");
}

// Saving a base configuration this way writes a copy: the manager keeps its file name and its
// modified state. The bytes then go through the installer to show that they load.
TEST(ProjectManagerDevices, ABaseConfigurationWrittenAndLoadedAgainGivesItsDevice) {
  DevScope s;
  IBaseDevice* device = s.Add(7);
  device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Gallery");
  const std::wstring before = s.manager.GetFileName();
  const std::wstring file = s.File("Gallery.bcp");
  // Set on purpose, since an unmodified project couldn't show whether the save clears the flag.
  s.manager.SetModified();
  ASSERT_TRUE(s.manager.DoSaveBaseConfig(file, true, true, Bo_ns::TBlockFilterProgress{}));
  EXPECT_EQ(s.manager.GetFileName(), before);
  EXPECT_TRUE(s.manager.IsModified());

  // 0x66 is 102, the item that an add of kind 102 loads.
  s.installer.items[0x66] = FileBytes(file);
  IBaseDevice* added = s.Add(102);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Prop(added, L"Name"), L"Gallery");
}

// The export puts the device into the mode it stands for, 1 for CA and 6 for CV, and writes an
// ordinary project file.
TEST(ProjectManagerDevices, TheCoreExportsWriteTheModeTheyNameAndKeepAnEarlierFile) {
  DevScope s;
  IBaseDevice* device = s.Add(7);
  struct Row {
    bool cv;
    std::uint8_t mode;
  } rows[] = {{false, 1}, {true, 6}};
  for (const Row& row : rows) {
    const std::wstring file = s.File(row.cv ? "CV.qp9" : "CA.qp9");
    ASSERT_TRUE(row.cv ? s.manager.ExportCVConfig(device, file)
                       : s.manager.ExportCAConfig(device, file));
    EXPECT_EQ(device->AsMPO()->AsPM()->GetPropertyUInt8(L"WizMode"), row.mode);
    EXPECT_EQ(FileBytes(file).substr(0, 4), std::string("QP9\0", 4));

    const std::string earlier = FileBytes(file);
    // Back to 0, so the mode seen after the failed export must have been set by that export and
    // not by the successful one before it. The mode stays on the device even though nothing was
    // written.
    device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", 0);
    TDevFailingTarget target;
    s.manager.SetSaveTarget(&target);
    EXPECT_FALSE(row.cv ? s.manager.ExportCVConfig(device, file)
                        : s.manager.ExportCAConfig(device, file));
    s.manager.SetSaveTarget(nullptr);
    EXPECT_EQ(device->AsMPO()->AsPM()->GetPropertyUInt8(L"WizMode"), row.mode);
    EXPECT_EQ(FileBytes(file), earlier);
  }
}

// ---- sub-projects, imports and ID lists

TEST(ProjectManagerDevices, SubProjectsReadOnlyProjectStreams) {
  DevScope s;
  s.installer.items[100] = s.BaseConfig(L"Studio_CA", 1);
  // The core configuration has to be saved first, because the NewProject(0) below replaces the
  // wizard-mode project it comes from.
  ASSERT_TRUE(s.manager.NewProject(8));
  const std::wstring ca9 = s.File("Core.ca9");
  ASSERT_TRUE(s.manager.SaveProject(ca9, true, true));
  ASSERT_TRUE(s.manager.NewProject(0));
  IBaseDevice* device = s.Add(7);
  const std::wstring qx9 = s.File("Core.qx9");
  const std::wstring qp9 = s.File("Show.qp9");
  ASSERT_TRUE(s.manager.ExportDevice(device, qx9));
  ASSERT_TRUE(s.manager.SaveProject(qp9, true, true));

  // Both are intact files of the wrong type. The device file is reported as QG6 and not as QX9,
  // since the global data header stands first in it.
  for (auto [file, kind] : {std::pair{qx9, L"QG6"}, std::pair{ca9, L"CA9"}}) {
    Platform::MemoryStream stream;
    stream.LoadFromFile(Platform::ToUtf8(file));
    std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
      EXPECT_EQ(s.manager.OpenSubProjectFromStream(&stream, Bo_ns::TBlockFilterProgress{}),
                nullptr);
    });
    EXPECT_TRUE(
        QrbTest::AnyContains(lines, std::wstring(L"The TYPE(") + kind + L") is not supported!"));
  }

  // Each open gets a stream of its own, so no open depends on where the one before stopped
  // reading.
  Platform::MemoryStream first;
  first.LoadFromFile(Platform::ToUtf8(qp9));
  Platform::MemoryStream second;
  second.LoadFromFile(Platform::ToUtf8(qp9));
  Platform::MemoryStream third;
  third.LoadFromFile(Platform::ToUtf8(qp9));
  IMPProject* a = s.manager.OpenSubProjectFromStream(&first, Bo_ns::TBlockFilterProgress{});
  IMPProject* b = s.manager.OpenSubProjectFromStream(&second, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Sub-projects that are open together need different IDs. The first gets 255 and the next 257;
  // once the first is discarded, 255 is free and the third open takes it.
  EXPECT_EQ(a->AsMPO()->AsBO()->GetID(), 255u);
  EXPECT_EQ(b->AsMPO()->AsBO()->GetID(), 257u);
  EXPECT_EQ(a->GetNetDevices()->Size(), 1u);
  EXPECT_TRUE(a->AsIR()->IsNoIDCheck());
  s.manager.DiscardOpenSubProject(a);
  // This project lives on the stack and was never opened by the manager. Discarding it must do
  // nothing, because a delete would hit an object that isn't on the heap.
  TMPProject stranger(nullptr, 300, nullptr);
  s.manager.DiscardOpenSubProject(&stranger);
  IMPProject* c = s.manager.OpenSubProjectFromStream(&third, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->AsMPO()->AsBO()->GetID(), 255u);

  // A damaged stream: null without a message.
  std::string bytes = FileBytes(qp9);
  bytes[bytes.size() - 2] ^= 0x40;
  Platform::MemoryStream damaged;
  damaged.Write(bytes.data(), bytes.size());
  // Cleared so that a message from an earlier step isn't taken for one about the damaged stream.
  s.boxes.codes.clear();
  EXPECT_EQ(s.manager.OpenSubProjectFromStream(&damaged, Bo_ns::TBlockFilterProgress{}), nullptr);
  EXPECT_TRUE(s.boxes.codes.empty());
}

namespace {

// An import that returns the results a test gives it and counts how often Execute runs. Prepare
// fills the error text even when it succeeds, so the test also shows that the text alone doesn't
// open a message box.
class TScriptedImport : public IMPProjectImport {
 public:
  std::int32_t prepare = 0;
  std::int32_t execute = 0;
  int executed = 0;
  std::int32_t Prepare(std::uint32_t, std::wstring& errorText) override {
    errorText = L"Views do not fit";
    return prepare;
  }
  std::int32_t Execute(std::uint32_t) override {
    ++executed;
    return execute;
  }
};

}  // namespace

// Zero means success in both phases. A failed Prepare (7) shows a message and keeps Execute from
// running; a failed Execute (5) makes the result false without a message. The ID check must be on
// again in all three cases.
TEST(ProjectManagerDevices, AProjectImportRunsOnlyWhenPrepared) {
  DevScope s;
  struct Row {
    std::int32_t prepare, execute;
    bool result;
    int executed;
    bool shown;
  } rows[] = {{0, 0, true, 1, false}, {0, 5, false, 1, false}, {7, 0, false, 0, true}};
  for (const Row& row : rows) {
    TScriptedImport import;
    import.prepare = row.prepare;
    import.execute = row.execute;
    s.boxes.codes.clear();
    EXPECT_EQ(s.manager.RunProjectImport(1, &import), row.result);
    EXPECT_EQ(import.executed, row.executed);
    EXPECT_EQ(!s.boxes.codes.empty(), row.shown);
    EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
  }
}

TEST(ProjectManagerDevices, TheIDListsOfASampleProjectMatchTheTable) {
  DevScope s;
  s.Project()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"NORD");
  IBaseDevice* device = s.Add(7);
  QrbTest::TFakeLogicProvider global(24, 0x101, 4, 0);
  // The list holds plain pointers to providers that live in this test, so they must be taken out
  // again before the test ends.
  s.Project()->AsAP()->GetLogicAllocList().push_back(&global);
  QrbTest::TFakeLogicProvider keys(1, 0x10, 8, 64);
  device->GetAllocProvider()->GetLogicProviderIDs().push_back(&keys);

  const std::wstring logics = s.File("Logics.qpx");
  const std::wstring lists = s.File("Lists.qpx");
  s.manager.ExportGlobalLogics(logics);
  s.manager.ExportDeviceIDLists(lists);
  // The providers are destroyed before the scope at the end of the test, so without this the
  // project would be torn down with pointers to dead objects.
  s.Project()->AsAP()->GetLogicAllocList().clear();
  device->GetAllocProvider()->GetLogicProviderIDs().clear();

  const std::string name = Platform::ToUtf8(Prop(device, L"Name"));
  // The export writes the ID as four lower-case hex digits, one below the provider's value: a
  // value of 0x0101 would appear as 0x0100. The name follows after the equals sign.
  const std::string globalLine = "0x" + [&] {
    char text[16];
    std::snprintf(text, sizeof text, "%04x", global.GetFirstLogicID()->GetValue() - 1);
    return std::string(text);
  }() + "=" + Platform::ToUtf8(global.GetFirstLogicID()->GetDisplayName(0, 1));
  // The text is compared byte for byte, so the mixture matters: lines end in CR LF, while the
  // blank lines between sections are bare line feeds.
  const std::string expectedStart =
      "[Project]\r\nID=NORD\r\n\n\n[GlobalLogics]\r\n; ID = Name\r\n" + globalLine +
      "\r\n\n\n[Logic." + name + "]\r\n; ID = Name;Type\r\n";
  EXPECT_EQ(FileBytes(logics).substr(0, expectedStart.size()), expectedStart);
  // The ID lists start directly with the device's logic section, without the project header that
  // the other export writes.
  const std::string listStart = "[Logic." + name + "]\r\n0x";
  EXPECT_EQ(FileBytes(lists).substr(0, listStart.size()), listStart);
  EXPECT_NE(FileBytes(lists).find("\n[Audio." + name + "]\r\n"), std::string::npos);
  EXPECT_EQ(FileBytes(lists).find("[Project]"), std::string::npos);
}

TEST(ProjectManagerDevices, TheCarriedBaseConfigurationsGiveTheirCores) {
  DevScope s;
  // The package the program carries, in place of the test's own items.
  Inst_ns::TQRBInstaller carried;
  // The base class is used here, not the test's map, and it must be initialised before its items
  // can be copied. The copies then go into the map, because the manager asks only the scope's
  // installer.
  ASSERT_TRUE(carried.Init());
  for (std::uint32_t id : {100u, 101u, 102u}) {
    Platform::MemoryStream item;
    ASSERT_TRUE(carried.CopyItemData(id, &item));
    s.installer.items[id].assign(item.Bytes().begin(), item.Bytes().end());
  }
  // Kind 8 takes item 100, so its name comes from there; the other two kinds share their number
  // with their item.
  struct Row {
    std::int32_t kind;
    const wchar_t* name;
  } rows[] = {{8, L"ORX_W1"}, {101, L"ORX_L1"}, {102, L"ORX_S1"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    IBaseDevice* device = s.Add(row.kind);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Prop(device, L"Name"), row.name);
  }
}

TEST(ProjectManagerDevices, TheConfigurationADeviceDeliveredReplacesItsDevice) {
  DevScope s;
  IBaseDevice* device = s.Add(7);
  ASSERT_NE(device, nullptr);
  device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Gallery");
  // The configuration as a device delivers it: global data and device, texts without the
  // encoding flag (mode 6).
  Platform::MemoryStream delivered;
  {
    // The filter lives in a block of its own, so it is finished with the stream before the stream
    // is read.
    Bo_ns::TBigBinaryFilter filter(&delivered, 0x06, s.manager.GetVersionRecord());
    // A result of 999 or more counts as a failed write here. The global data goes before the
    // device, the same order as in an exported device file.
    ASSERT_LT(filter.Write(L"QG6", s.Project()->GetGlobalData()->AsBO()), 999);
    ASSERT_LT(filter.Write(L"QX9", device->AsMPO()->AsBO()), 999);
  }
  // Renamed after the data was written, so the old name can come back only from the delivered
  // configuration.
  device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Renamed");
  const std::uint32_t history = s.Project()->GetHistoryItems()->Size();
  ASSERT_TRUE(s.manager.ReplaceDevice(&delivered, device, true, L"net: MAC: 00a1b2", 0, true));
  EXPECT_EQ(Prop(device, L"Name"), L"Gallery");
  EXPECT_EQ(s.Project()->GetHistoryItems()->Size(), history + 1);
  EXPECT_TRUE(s.boxes.codes.empty());
}

// The project's index of its devices by number, on the real classes with the sample database:
// a value that names a device finds it there while its owner's locks are held, so the look-up
// must not wait for the device lists, which come before any device.
namespace {

// Each device of the project's lists is found by its number, and numbers no device carries
// find none, while another thread holds each of the lists in turn.
void ExpectEveryDeviceFoundWhileEachListIsHeld(IMPProject* project, std::size_t expected) {
  std::vector<TMPObjectVec*> lists = {project->GetNetDevices(), project->GetThirdPartyDevices(),
                                      project->GetCloneDevices(), project->GetBaseDevices()};
  // A device that appears in more than one of these lists is kept once, so the count can be
  // compared with the number of devices added. Pairs of ID and pointer are gathered before any
  // list is held, since walking a list needs the list itself.
  std::vector<std::pair<std::uint32_t, IBaseDevice*>> devices;
  for (TMPObjectVec* list : lists)
    for (std::uint32_t i = 0; i < list->Size(); ++i)
      if (auto* device = dynamic_cast<IBaseDevice*>(list->GetByIndex(i)))
        if (std::find_if(devices.begin(), devices.end(),
                         [&](const auto& known) { return known.second == device; }) ==
            devices.end())
          devices.emplace_back(device->AsMPO()->AsBO()->GetID(), device);
  ASSERT_EQ(devices.size(), expected);
  for (TMPObjectVec* list : lists) {
    SCOPED_TRACE(Platform::ToUtf8(list->GetUniquePath()));
    std::vector<IBaseDevice*> found;
    IBaseDevice* unknown = nullptr;
    IBaseDevice* zero = nullptr;
    // The body holds nothing but look-ups and the storing of their results; the comparisons follow
    // after the list is released. A GetDevice that waited for the held list would keep the body
    // from finishing, and this check would fail.
    EXPECT_TRUE(QrbTest::FinishesWhileHeldElsewhere(list->GetSyncObject(), [&] {
      for (const auto& [number, device] : devices) found.push_back(project->GetDevice(number));
      unknown = project->GetDevice(9);
      // 200 is tried only if 9 found nothing, so a wrong hit on the first number isn't overwritten
      // by a correct miss on the second.
      if (!unknown) unknown = project->GetDevice(200);
      zero = project->GetDevice(0);
    }));
    // If the look-ups were cut short, found would be smaller than devices and the indexing below
    // would run past its end.
    ASSERT_EQ(found.size(), devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i)
      EXPECT_EQ(found[i], devices[i].second) << devices[i].first;
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(zero, nullptr);
  }
}

}  // namespace

// The index has to follow its devices through three events: an add, a deletion and the loading of
// a file.
TEST(ProjectDeviceIndex, EveryDeviceIsFoundByItsNumberWithoutWaitingForTheDeviceLists) {
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  // Two network devices and a third-party device, in two lists.
  for (std::int32_t kind : {7, 6, 7})
    ASSERT_NE(s.manager.AddDevice(kind, nullptr, Bo_ns::TBlockFilterProgress{}), nullptr) << kind;
  ExpectEveryDeviceFoundWhileEachListIsHeld(s.Project(), 3);
  // A deleted device leaves the index.
  TMPObjectVec* thirdParty = s.Project()->GetThirdPartyDevices();
  ASSERT_EQ(thirdParty->Size(), 1u);
  // The number is read first, because the object can't be asked once it is deleted.
  const std::uint32_t gone = thirdParty->GetByIndex(0)->GetID();
  thirdParty->DeleteObject(thirdParty->GetByIndex(0));
  EXPECT_EQ(s.Project()->GetDevice(gone), nullptr);

  // The devices an open makes are in the index of the project it reads.
  const std::wstring file = scratch.WPath() + L"/Index.qp9";
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));
  TMPProjectManager reader(false);
  reader.SetVersion(QrbTest::SampleNetDeviceScope::kProgramVersion);
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  reader.FinishOpenProject(0);
  ASSERT_NE(reader.GetActiveProject(), nullptr);
  // Two devices remain, as the third-party device was deleted before the save. They were made by
  // the reader and not by AddDevice, so loading has to enter them into the index as well.
  ExpectEveryDeviceFoundWhileEachListIsHeld(reader.GetActiveProject(), 2);
  reader.CloseProject();
}
