// The I/O overview of a real network device of the sample: which units its filters list, in the
// device's stored unit order (kept by a stand-in side data), past units with reserved IDs, and
// the port signals it sums.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QRBData/HexUintIDs.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/IOConfig.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

constexpr std::uint32_t kOverviewDIO8 = 1201;
constexpr std::uint32_t kOverviewMADI64 = 1301;

// Side data that keeps one unit order for every device, when the test gives one.
class TUnitOrderData : public TMPObject, public IExtraData {
 public:
  explicit TUnitOrderData(Bo_ns::IBlockObject* parent)
      : TMPObject(parent, 7, 0, 0), ids_(nullptr, 1, L"ID", 0) {
    current = this;
  }
  ~TUnitOrderData() override { current = nullptr; }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TUnitOrderData"; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::IQRBResultInfos* GetResultInfos() override { return nullptr; }
  void AddResultInfo(std::uint8_t, std::int32_t, const std::wstring&) override {}
  std::uint32_t GetResultInfoCount() override { return 0; }
  Bo_ns::IUIntIDsTagged* GetTaggedIDList(std::uint32_t kind, std::uint32_t, std::uint32_t) override {
    return kind == 23 && ordered ? &ids_ : nullptr;
  }
  void SetOrder(const std::vector<std::uint32_t>& order) {
    ids_.IDs().Clear();
    for (std::uint32_t id : order) {
      Bo_ns::THexUint value(id);
      ids_.IDs().Insert(static_cast<std::uint32_t>(-1), &value);
    }
    ordered = true;
  }
  static inline TUnitOrderData* current = nullptr;
  bool ordered = false;

 private:
  Bo_ns::THexUintIDs ids_;
};

Bo_ns::IBlockObject* MakeUnitOrderData(Bo_ns::IBlockObject* project, std::uint32_t) {
  return new TUnitOrderData(project);
}

struct OrderFactoryScope {
  OrderFactoryScope() { SetProjectChildFactory(TProjectChild::ExtraData, &MakeUnitOrderData); }
  ~OrderFactoryScope() { ResetProjectChildFactory(TProjectChild::ExtraData); }
};

// The sample device (core 1, analogue box 10, frame 20, faders 21 and 22, centre 23) with a
// digital box 11, a MADI box 12 and a unit under a reserved ID.
struct OverviewDevice {
  OverviewDevice() {
    device = s.AddSampleDevice(L"Hall");
    QrbTest::InsertSampleUnit(device, kOverviewDIO8, 11);
    QrbTest::InsertSampleUnit(device, kOverviewMADI64, 12);
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 0xFF10);
    config = device ? device->GetIOConfig() : nullptr;
  }
  std::vector<std::uint32_t> Listed(std::uint32_t filter) {
    Bo_ns::TObjectsList list;
    const std::uint32_t count = config->ListUnits(filter, list, 0);
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
      EXPECT_NE(list.GetItem(i).GetMPObject(), nullptr);
      ids.push_back(static_cast<std::uint32_t>(list.GetItem(i).GetValue()));
    }
    EXPECT_EQ(count, ids.size());
    return ids;
  }
  OrderFactoryScope factory;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = nullptr;
  IIOConfig* config = nullptr;
};

using Ids = std::vector<std::uint32_t>;

}  // namespace

TEST(IOConfig, AnOverviewWithoutDataOfItsOwn) {
  OverviewDevice d;
  ASSERT_NE(d.config, nullptr);
  EXPECT_NE(dynamic_cast<TIOConfig*>(d.config), nullptr);
  EXPECT_EQ(d.config->AsMPO()->GetDescriptionText(), L"I/O Overview");
  Bo_ns::TObjectsList names;
  EXPECT_FALSE(d.config->AsMPO()->GetSearchProperties(names));
}

TEST(IOConfig, FiltersListTheMatchingUnitsOnceInTheDevicesOrder) {
  OverviewDevice d;
  ASSERT_NE(d.config, nullptr);
  struct Case {
    std::uint32_t filter;
    std::optional<Ids> order;  // the stored unit order; none: the side data keeps none
    Ids listed;
  } cases[] = {
      // Inputs or outputs: each box once, the reserved unit never.
      {0xC0000001, std::nullopt, {10, 11, 12}},
      {0x40000001, std::nullopt, {10, 11, 12}},
      // Listed as always visible: the analogue and the MADI box, signals or not.
      {0x4000, std::nullopt, {10, 12}},
      // A test that finds nothing leaves the unit to the next one: without a direction no
      // signal matches, and the always-visible list decides.
      {0x4001, std::nullopt, {10, 12}},
      // The core has logics and no signal: the logic test lists it after the signal test.
      {0x80000003, std::nullopt, {1, 10, 11, 12}},
      {0x40000002, std::nullopt, {1, 10}},
      // No signal of the sample is an AES67 transmitter.
      {0x10, std::nullopt, {}},
      {0x11, std::nullopt, {}},
      // The stored order, and one that names an ID without unit and leaves units out.
      {0xC0000001, Ids{12, 1, 11, 10, 20, 21, 22, 23, 0xFF10}, {12, 11, 10}},
      {0xC0000001, Ids{11, 99}, {11, 10, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ASSERT_NE(TUnitOrderData::current, nullptr);
    TUnitOrderData::current->ordered = false;
    if (c.order) TUnitOrderData::current->SetOrder(*c.order);
    EXPECT_EQ(d.Listed(c.filter), c.listed);
    // Counting only answers the same and leaves the list as it is.
    Bo_ns::TObjectsList list;
    list.Add(Bo_ns::TListObject(7, L"kept"));
    EXPECT_EQ(d.config->ListUnits(c.filter, list, 1), c.listed.size());
    EXPECT_EQ(list.Count(), 1u);
  }
  EXPECT_FALSE(d.config->ProvidesAES67Streams());
}

TEST(IOConfig, PortSignalsAreSummedOverTheUnitsOrAskedOfOne) {
  OverviewDevice d;
  ASSERT_NE(d.config, nullptr);
  IIOUnit* aio = d.device->GetIOUnit(10);
  ASSERT_NE(aio, nullptr);
  Bo_ns::TObjectsList own;
  const std::uint32_t port = 0;
  const std::uint32_t expected = aio->ListPortSignals(port, 0xC0000001, own, 4);
  ASSERT_GT(expected, 0u);
  Bo_ns::TObjectsList list;
  std::uint32_t answer = 0;
  const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
    answer = d.config->ListPortSignals(TUnitItemIdent(0, 10, port), 0xC0000001, list);
  });
  EXPECT_EQ(answer, expected);
  EXPECT_TRUE(QrbTest::AnyContains(
      lines, L"IOCOnfig::ListPortSignals of Ident=10.0, Filter=C0000001"));
  // Unit number 0 sums over all units.
  Bo_ns::TObjectsList all;
  EXPECT_GT(d.config->ListPortSignals(TUnitItemIdent(0, 0, port), 0xC0000001, all), expected);
  Bo_ns::TObjectsList none;
  EXPECT_EQ(d.config->ListPortSignals(TUnitItemIdent(0, 77, port), 0xC0000001, none), 0u);
  EXPECT_EQ(d.config->CountSignalPorts(TUnitItemIdent(0, 77, 0), 0, none, 1), 0u);
}
