// The hardware fitting of sample devices on the real classes and the built-in sample database:
// a device wired and powered as an installation is fits; one that lacks a resource fails, and its
// finding names the resource.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "support/SampleNetDevice.h"

namespace {

// Passed as the unit type in the one case that adds a DSP module to a device whose slot is already
// taken.
constexpr std::uint32_t kFitSampleDSP2 = 3101;

// Joins a port of one unit to a port of another: (39, 1, 1, 12) connects port 1 of unit 39 with
// port 12 of unit 1. A unit number the device lacks gives false, so the EXPECT_TRUE around a call
// reports a missing unit as well as a refused connection.
bool FitSampleConnect(Mpd_ns::IBaseDevice* device, std::uint32_t unit, std::uint32_t port,
                      std::uint32_t other, std::uint32_t otherPort) {
  Mpd_ns::IIOUnit* a = device->GetIOUnit(unit);
  Mpd_ns::IIOUnit* b = device->GetIOUnit(other);
  return a && b && a->ConnectPart(port, b, otherPort, false);
}

// The fitter's findings, one line per part.
std::wstring FitSampleFindings(Mpd_ns::IBaseDevice* device) {
  Hwinfo_ns::IHWFitter* fitter = device->GetCurrentFitter();
  // This text is not empty and names no shortage, so a device without a fitter fails the check of
  // a fitting row and of a failing row alike.
  if (!fitter) return L"no fitter";
  Bo_ns::TObjectsList messages;
  fitter->GetMessages(messages);
  std::wstring text;
  for (std::uint32_t i = 0; i < messages.Count(); ++i)
    text += std::wstring(messages.GetItemConst(i).GetCaption()) + L"\n";
  return text;
}

}  // namespace

TEST(SampleFitting, AWiredAndPoweredDeviceFitsAndADeviceShortOfAResourceFailsNamingIt) {
  struct Case {
    const char* what;
    // A function rather than a finished device, because each row's device is built in a scope that
    // the loop makes for that row alone.
    std::function<Mpd_ns::IBaseDevice*(QrbTest::SampleNetDeviceScope&)> build;
    std::int32_t state;
    const wchar_t* finding;  // a part of the findings; none for a fitting device
  };
  auto programsNew = [](QrbTest::SampleNetDeviceScope& s) {
    return s.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  };
  // The base of the later rows: each failing one adds a single unit to this fitting device, so the
  // shortage comes from that unit.
  auto cabled = [](QrbTest::SampleNetDeviceScope& s) {
    Mpd_ns::IBaseDevice* device = s.AddSampleDevice();
    QrbTest::CableSampleNetDevice(device);
    return device;
  };
  const Case cases[] = {
      // The program's new device is the core with the DSP module in its slot; the core's power
      // comes from a supply on its power input.
      {"the program's new device without a power supply", programsNew, Mpd_ns::FITSTATE_FAILED,
       L"E000C Module Core ORX Core L-1 : shortage in 48 V power (4000 mA)"},
      {"the program's new device with its power supply",
       [&](QrbTest::SampleNetDeviceScope& s) {
         Mpd_ns::IBaseDevice* device = programsNew(s);
         // EXPECT is used inside the builders because the ASSERT macros return without a value and
         // do not compile in a function that returns a pointer.
         EXPECT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleNetPSU48, 39), nullptr);
         EXPECT_TRUE(FitSampleConnect(device, 39, 1, 1, 12));
         return device;
       },
       Mpd_ns::FITSTATE_FITTED, nullptr},
      {"the sample device uncabled", [](QrbTest::SampleNetDeviceScope& s) { return s.AddSampleDevice(); },
       Mpd_ns::FITSTATE_FAILED, L"shortage in 48 V power (4000 mA)"},
      {"the sample device powered and cabled", cabled, Mpd_ns::FITSTATE_FITTED, nullptr},
      {"the sample device with an AIO-8 on NET 2",
       [&](QrbTest::SampleNetDeviceScope& s) {
         Mpd_ns::IBaseDevice* device = cabled(s);
         EXPECT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 11), nullptr);
         EXPECT_TRUE(FitSampleConnect(device, 11, 1, 1, 2));
         return device;
       },
       Mpd_ns::FITSTATE_FITTED, nullptr},
      // Too many units for the device's resources.
      {"a second DSP module, with no slot left for it",
       [&](QrbTest::SampleNetDeviceScope& s) {
         Mpd_ns::IBaseDevice* device = cabled(s);
         EXPECT_NE(QrbTest::InsertSampleUnit(device, kFitSampleDSP2, 30), nullptr);
         return device;
       },
       Mpd_ns::FITSTATE_FAILED, L"shortage in DSP slot (1 )"},
      {"an AIO-8 on no port of the core",
       [&](QrbTest::SampleNetDeviceScope& s) {
         Mpd_ns::IBaseDevice* device = cabled(s);
         // The label becomes part of the finding's caption, so the expected text can only match
         // the line of this unit.
         EXPECT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 11, L"Loose"), nullptr);
         return device;
       },
       Mpd_ns::FITSTATE_FAILED, L"Module I/O Loose : shortage in input channels (8 ch)"},
      {"a fader module in no frame",
       [&](QrbTest::SampleNetDeviceScope& s) {
         Mpd_ns::IBaseDevice* device = cabled(s);
         EXPECT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 24, L"Spare"), nullptr);
         return device;
       },
       Mpd_ns::FITSTATE_FAILED, L"Module (no mixer) Spare : shortage in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scope for each row keeps units and connections of one case out of the next.
    QrbTest::SampleNetDeviceScope s;
    Mpd_ns::IBaseDevice* device = c.build(s);
    // A null device ends the whole test here, so the rows after it do not run.
    ASSERT_NE(device, nullptr);
    // The builder has already inserted and connected units, so the state is reset before the
    // fitting of the finished device is judged.
    device->ResetFittingState();
    EXPECT_EQ(device->UpdateHWFitting(false), c.state);
    EXPECT_EQ(device->GetFittingState(), c.state);
    const std::wstring findings = FitSampleFindings(device);
    // A fitting device must have no findings at all, while for a failing one the expected text
    // need only occur somewhere among them.
    if (!c.finding) EXPECT_EQ(Platform::ToUtf8(findings), "");
    else EXPECT_NE(findings.find(c.finding), std::wstring::npos) << Platform::ToUtf8(findings);
  }
}
