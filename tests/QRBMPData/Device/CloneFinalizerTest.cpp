// Clone devices made from their drafts by the project's finalizer, and the clone page's limit.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "Platform/Dispatcher.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Device/CloneDeviceConfig.h"
#include "QRBMPData/Device/CloneFinalizer.h"
#include "QRBMPData/Device/NetDevice.h"
#include "support/ConstantsText.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/DeviceFakes.h"
#include "support/RecordingMonitor.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// A draft that counts how often it is written into a binary stream.
class TCountingDraft : public TNetDevice {
 public:
  using TNetDevice::TNetDevice;
  // Reads and filters of other types pass through uncounted. The call is forwarded to the base in
  // each case, so the draft is still really serialized and its clones get usable data.
  void DoIOObject(TBlockFilter* filter) override {
    const std::int32_t type = filter->GetFilterType();
    if (filter->GetDirection() == BF_DIR_WRITE &&
        (type == BF_TYPE_BINARY || type == BF_TYPE_BINARY32 || type == BF_TYPE_BIG_BINARY))
      ++writes;
    TNetDevice::DoIOObject(filter);
  }
  int writes = 0;
};

// A work device whose configuration cannot be written.
class TFailingNetDevice : public TNetDevice {
 public:
  using TNetDevice::TNetDevice;
  // Throws instead of returning false, so the error leaves Run as an exception and the test can
  // look at the state left behind by unwinding.
  bool WriteConfigStream(Platform::Stream*, TObjectsList*, std::uint32_t, bool) override {
    throw std::runtime_error("disk full");
  }
};

struct CloneScope {
  CloneScope() {
    RegisterMPTypes();
    // Writing a clone's configuration fits the work device, so a database must make fitters.
    SetModelHWInfoDB(db.Get());
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    Platform::Dispatcher::Instance().SetMainThread();
    Qrbinfo_ns::OPM_SetMonitor(&monitor);
    Qrbinfo_ns::OPM_Show();
  }
  ~CloneScope() {
    // The destructor body runs before the members are destroyed, so the global monitor and
    // database pointers are cleared while monitor and db still exist.
    Qrbinfo_ns::OPM_SetMonitor(nullptr);
    SetModelHWInfoDB(nullptr);
    UnregisterMPTypes();
  }
  // A device the project's way: in its vector, numbered, its item-ID provider numbered.
  template <typename T>
  T* Add(TMPObjectVec* vector) {
    // The device is handed to the vector as a raw pointer and this helper never deletes it.
    // InitAfterInsert runs once before the ID is assigned and once more after it.
    auto* device = new T(vector, 0);
    vector->InsertElem(static_cast<std::uint32_t>(-1), device, false);
    device->InitAfterInsert();
    device->GetItemIDProvider()->AssignNewID();
    device->InitAfterInsert();
    return device;
  }
  TCloneDevice* AddClone(TBaseDevice* draft) {
    auto* clone = Add<TCloneDevice>(sample.project.GetCloneDevices());
    // The link to the draft is its ID, not a pointer, so the draft has to be added and numbered
    // before its clone.
    clone->GetCloneDeviceConfig()->SetPropertyUInt32(L"Draft", draft->GetID());
    return clone;
  }
  std::size_t Count(const std::wstring& prefix) {
    std::size_t n = 0;
    // rfind with position 0 can only match at the start of the text, which makes this a
    // starts-with test; the bool adds 0 or 1. The recorded calls pile up for the whole scope, so a
    // count taken after a second run includes the first.
    for (const std::wstring& call : monitor.calls) n += call.rfind(prefix, 0) == 0;
    return n;
  }
  // Members are destroyed in reverse order: the sample project goes first, while the monitor, the
  // fakes and the database are still there, and the framework goes last.
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
  QrbTest::RecordingMonitor monitor;
  QrbTest::TestDeviceProject sample;
  ICloneDeviceFinalizer* finalizer() { return sample.project.GetCloneDeviceFinalizer(); }
};

// Size in bytes of the configuration held by the clone; 0 means that none has been made or that it
// was emptied.
std::int64_t StoredSize(TCloneDevice* clone) {
  return clone->GetCloneDeviceConfig()->GetConfigStream()->GetStream()->Size();
}

}  // namespace

TEST(CloneFinalizer, AnEmptyRunHasNothingToDo) {
  CloneScope scope;
  EXPECT_EQ(scope.finalizer()->Run(false, false), 0u);
  EXPECT_EQ(scope.Count(L"SetInfoText Nothing todo..."), 1u);
  ASSERT_FALSE(scope.monitor.calls.empty());
  // Even an empty run closes its task, and nothing is reported after that.
  EXPECT_EQ(scope.monitor.calls.back(), L"EndTask 1");
}

TEST(CloneFinalizer, TwoClonesOfOneDraftAreMadeOnceFromOneStream) {
  CloneScope scope;
  auto* draft = scope.Add<TCountingDraft>(scope.sample.project.GetNetDevices());
  draft->SetPropertyUInt32(L"LastChange", 500);
  TCloneDevice* clones[] = {scope.AddClone(draft), scope.AddClone(draft)};
  ASSERT_EQ(clones[0]->GetDraft(), draft);
  // Taken before the run, to show later that no work device stays behind among the network
  // devices.
  const std::uint32_t netDevices = scope.sample.project.GetNetDevices()->Size();
  // No clone device with that ID: refused.
  EXPECT_FALSE(scope.finalizer()->SetClone(999, true));
  for (TCloneDevice* clone : clones) EXPECT_TRUE(scope.finalizer()->SetClone(clone->GetID(), true));

  // The result counts the selected clones that are ready, not the ones newly made: the second run
  // below also returns 2 while making none. The selection outlasts a run, as SetClone is not
  // called again.
  EXPECT_EQ(scope.finalizer()->Run(false, false), 2u);
  EXPECT_EQ(draft->writes, 1);
  EXPECT_EQ(scope.Count(L"StartTask Cloning '"), 2u);
  for (TCloneDevice* clone : clones) {
    EXPECT_GT(StoredSize(clone), 0);
    EXPECT_EQ(clone->GetCloneDeviceConfig()->GetPropertyUInt32(L"DraftChangeTime", false), 500u);
  }
  EXPECT_EQ(scope.sample.project.GetNetDevices()->Size(), netDevices);

  // Nothing changed: both are up to date, nothing is written or made.
  EXPECT_EQ(scope.finalizer()->Run(false, false), 2u);
  // Both numbers are totals since the scope began, so an unchanged 1 and 2 prove that the second
  // run did no work.
  EXPECT_EQ(draft->writes, 1);
  EXPECT_EQ(scope.Count(L"StartTask Cloning '"), 2u);

  // Another draft for the first clone empties its configuration; the next run makes it again.
  clones[0]->GetCloneDeviceConfig()->SetPropertyUInt32(L"Draft", 0);
  EXPECT_EQ(StoredSize(clones[0]), 0);
  EXPECT_EQ(clones[0]->GetCloneDeviceConfig()->GetPropertyUInt32(L"DraftChangeTime", false), 0u);
}

TEST(CloneFinalizer, ADraftWithoutChangeTimeIsStillWrittenAndMade) {
  CloneScope scope;
  auto* draft = scope.Add<TCountingDraft>(scope.sample.project.GetNetDevices());
  // 0 is also the DraftChangeTime of an emptied configuration, so comparing the times alone would
  // take a clone that was never made for an up-to-date one.
  draft->SetPropertyUInt32(L"LastChange", 0);
  TCloneDevice* clone = scope.AddClone(draft);
  scope.finalizer()->SetClone(clone->GetID(), true);
  EXPECT_EQ(scope.finalizer()->Run(false, false), 1u);
  EXPECT_EQ(draft->writes, 1);
  EXPECT_GT(StoredSize(clone), 0);
  EXPECT_EQ(scope.finalizer()->Run(false, false), 1u);
  // Still one task after two runs: a draft time of 0 doesn't cause the clone to be made again each
  // time.
  EXPECT_EQ(scope.Count(L"StartTask Cloning '"), 1u);

  // The clone's own write copies the configuration the finalizer made.
  Platform::MemoryStream stream;
  EXPECT_TRUE(clone->WriteConfigStream(&stream, nullptr, 0, false));
  EXPECT_EQ(stream.Size(), StoredSize(clone));
}

TEST(CloneFinalizer, AReplacingRunTurnsTheCloneIntoANetworkDevice) {
  CloneScope scope;
  auto* draft = scope.Add<TCountingDraft>(scope.sample.project.GetNetDevices());
  draft->SetPropertyUInt32(L"LastChange", 9);
  TCloneDevice* clone = scope.AddClone(draft);
  clone->SetPropertyText(L"Name", L"Twin");
  scope.finalizer()->SetClone(clone->GetID(), true);
  EXPECT_EQ(scope.finalizer()->Run(true, false), 1u);
  EXPECT_EQ(scope.sample.project.GetCloneDevices()->Size(), 0u);
  // The draft sits at index 0 and the new device at index 1. The assertion stops the test before
  // GetByIndex is asked for an element that isn't there.
  ASSERT_EQ(scope.sample.project.GetNetDevices()->Size(), 2u);
  auto* made = dynamic_cast<TNetDevice*>(scope.sample.project.GetNetDevices()->GetByIndex(1));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), L"Twin");
  EXPECT_EQ(made->GetPropertyUInt8(L"SendLogicControl", false), 0);
}

TEST(CloneFinalizer, AFailingWorkDeviceLeavesTheProjectsDevices) {
  CloneScope scope;
  auto* draft = scope.Add<TCountingDraft>(scope.sample.project.GetNetDevices());
  TCloneDevice* clone = scope.AddClone(draft);
  // Run gets its work device from the class broker by this class ID, so exchanging the
  // registration slips in the failing class. The draft and the clone already exist and are not
  // affected.
  GetQRBClassBroker()->Unregister(&CLSID_TNetDevice);
  GetQRBClassBroker()->Register(
      &CLSID_TNetDevice,
      [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* {
        return new TFailingNetDevice(parent, 0);
      },
      "QrbTest::TFailingNetDevice");
  scope.finalizer()->SetClone(clone->GetID(), true);
  EXPECT_THROW(scope.finalizer()->Run(false, false), std::runtime_error);
  // Only the draft is left, so the work device was removed although the exception cut the run
  // short.
  EXPECT_EQ(scope.sample.project.GetNetDevices()->Size(), 1u);
  EXPECT_EQ(scope.sample.project.GetCloneDevices()->Size(), 1u);
  // The ID check must be on again after the failure, or later changes to the project would go
  // unchecked.
  EXPECT_FALSE(scope.sample.project.AsIR()->IsNoIDCheck());
  EXPECT_EQ(StoredSize(clone), 0);
}

TEST(CloneConfigHelper, TheNumberOfNewClonesNeverWrapsBelowZero) {
  CloneScope scope;
  struct Row {
    const wchar_t* limit;
    std::uint32_t maximum;
  };
  // Two devices already count against the limit: 5 - 2 leaves 3 and 2 - 2 leaves 0. With a limit
  // of 1, an unsigned 1 - 2 would wrap to 4294967295, where 0 is expected.
  scope.Add<TNetDevice>(scope.sample.project.GetNetDevices());
  scope.Add<TNetDevice>(scope.sample.project.GetNetDevices());
  const Row rows[] = {
      {L"MAX_PROJECT_DEVS=5", 3}, {L"MAX_PROJECT_DEVS=2", 0}, {L"MAX_PROJECT_DEVS=1", 0}};
  for (const Row& row : rows) {
    TConstants::Instance().SetLines(QrbTest::ConstantsWithDefaults({row.limit}));
    // A new helper for each row, built after the constants are set, so that its maximum comes from
    // that row's limit.
    TCloneConfigHelper helper(&scope.sample.project);
    IQRBProperty* number = helper.GetProperty(L"NumberOfDevices", false);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetDescription().GetType()->GetMaximum(), row.maximum) << row.limit;
    // The minimum and the value stay 1 even where the maximum is 0, so the range can be empty and
    // the maximum alone tells that no clone fits.
    EXPECT_EQ(number->GetDescription().GetType()->GetMinimum(), 1u);
    EXPECT_EQ(helper.GetPropertyUInt32(L"NumberOfDevices", false), 1u);
  }
  // The constants are a single shared instance, so the last row's limit would otherwise outlive
  // the loop.
  TConstants::Instance().SetLines(TConstants::GetBuiltInText());
}
