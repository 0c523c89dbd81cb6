// The fitting chart: its text, the file it is written to, the renderer it starts and the
// picture it shows, and a fitting that goes on when neither can be had.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HWDB/XMLParser/Fitter/FitTestSupport.h"
#include "HWDB/XMLParser/Fitter/HWFitChart.h"

using namespace Hwinfo_ns;
using QrbTest::TFakeConfigPart;
using QrbTest::TFitScope;

// A folder of the test's own as the current directory, and PATH pointing at a folder with or
// without a "dot"; both are restored at the end.
class FitChartFolder : public ::testing::Test {
 protected:
  // The old directory and PATH are saved before either is changed. The folder name holds the
  // process ID and the test's name, so tests running at the same time do not share files, and
  // remove_all clears what an earlier run with the same name left.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // getenv returns null for an unset variable, which a std::string must not be built from, so an
    // unset PATH is kept as an empty text.
    const char* path = std::getenv("PATH");
    path_ = path ? path : "";
    folder_ = std::filesystem::temp_directory_path() /
              ("fitchart_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "bin");
    // The chart is written and handed to the renderer under a relative name, so the current
    // directory decides where it lands.
    std::filesystem::current_path(folder_);
    ::setenv("PATH", (folder_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    // The functions a test installs capture its local variables by reference, and those are gone
    // by now, so they must not stay installed for a later test. The fitter's arguments are cleared
    // for the same reason: they outlast the scope that set them.
    SetFitChartLauncher({});
    SetFitChartOpener({});
    SetFitterArguments({});
    std::filesystem::current_path(previous_);
    ::setenv("PATH", path_.c_str(), 1);
    // With an error code the removal reports failure instead of throwing out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // Puts an executable file where the search through PATH finds it. The tests replace the
  // launcher, so its presence counts and not what the script does.
  void InstallDot() {
    const std::filesystem::path dot = folder_ / "bin" / "dot";
    std::ofstream(dot) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(dot, std::filesystem::perms::owner_all);
  }
  // Binary mode keeps the bytes as written, which the Latin-1 check relies on. A missing file
  // reads as an empty string.
  std::string ReadChartFile() {
    std::ifstream in(folder_ / "DeviceTree.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
  std::string path_;
};

namespace {

// A box fed by a supply's first output, a panel on its second.
struct TChartScope : TFitScope {
  TChartScope()
      : supply(AddPart(20, QrbTest::kFitSupply, 0)), box(AddPart(10, QrbTest::kFitBox, 2)),
        panel(AddPart(11, QrbTest::kFitPanel, 1)) {
    box.description = L"Box \"A\\1\"";
    Connect(box, 1, supply, 1);
    Connect(panel, 1, supply, 2);
  }
  // Members are initialised in this order, so the parts are added as 20, 10, 11, the order in
  // which the expected chart lists them. The references stay valid while the list grows, because
  // it holds pointers to the parts.
  TFakeConfigPart& supply;
  TFakeConfigPart& box;
  TFakeConfigPart& panel;
};

}  // namespace

TEST(HWFitChart, ValueTextsAndEscapes) {
  // A zero second field gives "?" whatever the first holds, here 5.
  EXPECT_EQ(FitChartValueText(TConstValue{5, 0}), L"?");
  EXPECT_EQ(FitChartValueText(TConstValue{HWI_UNDEFINED, 1}), L"/");
  EXPECT_EQ(FitChartValueText(TConstValue{HWI_ANY_VALUE, 3}), L"*");
  EXPECT_EQ(FitChartValueText(TConstValue{-12, 1}), L"-12");
  // The carriage return is dropped, so both "\r\n" and a bare "\n" end as one escaped \n.
  EXPECT_EQ(FitChartEscape(L"a\"b\\c\r\nd\ne"), L"a\\\"b\\\\c\\nd\\ne");
}

TEST(HWFitChart, TextWithoutResourcesAndWithAUnitFilter) {
  {
    // One fixture database at a time: the scope's database is the process-wide one.
    TFitScope empty;
    EXPECT_EQ(BuildFitChart(*empty.fitter, true),
              L"digraph { headlabel=\"Connection and resource distribution chart\"\n"
              L"remincross=\"true\"\nranksep=\"2.5\"\n\n}");
  }
  TChartScope s;
  const std::wstring header =
      L"digraph { headlabel=\"Connection and resource distribution chart\"\n"
      L"remincross=\"true\"\nranksep=\"2.5\"\n";
  EXPECT_EQ(BuildFitChart(*s.fitter, false),
            header +
                L"20 [label=\"\\nUnit20\\n20 Unit 20 (D=0)\\n\" shape=\"box\"]\n"
                L"10 [label=\"\\nUnit10\\n10 Box \\\"A\\\\1\\\" (D=2)\\n\" shape=\"box\"]\n"
                L"11 [label=\"\\nUnit11\\n11 Unit 11 (D=1)\\n\" shape=\"box\"]\n"
                L"\n"
                L"  10 -> 20 [taillabel=\"In\" headlabel=\"Out A\" label=\"\" color=\"#000000\" "
                L"dir=\"none\" style=\"solid\"]\n"
                L"  11 -> 20 [taillabel=\"Bus\" headlabel=\"Out B\" label=\"\" color=\"#000000\" "
                L"dir=\"none\" style=\"solid\"]\n}");
  // Only the box is followed: the supply has no box, the panel's cable goes.
  Bo_ns::TObjectsList units;
  // A cable stays when one of its ends is followed: 10 -> 20 has unit 10, while 11 -> 20 has
  // neither end in the list.
  units.FromCommaText(L"10");
  s.fitter->SetLogFilter(nullptr, &units);
  const std::wstring filtered = BuildFitChart(*s.fitter, false);
  EXPECT_EQ(filtered.find(L"20 [label"), std::wstring::npos);
  EXPECT_NE(filtered.find(L"10 [label"), std::wstring::npos);
  EXPECT_NE(filtered.find(L"  10 -> 20"), std::wstring::npos);
  EXPECT_EQ(filtered.find(L"  11 -> 20"), std::wstring::npos);
}

TEST(HWFitChart, ResourcesAndCarriedAmountsAfterAFit) {
  TChartScope s;
  s.fitter->DoFit(false);
  const std::wstring chart = BuildFitChart(*s.fitter, true);
  const std::wstring power = s.db->GetTextByID(QrbTest::ResourceID(L"RESOURCE.POWER48V"));
  // The box needs 2 more than it provides, and its cable carries that need.
  EXPECT_NE(chart.find(L"(D=2)\\n------\\n"), std::wstring::npos) << chart;
  // The box provides 8 and requires 10, so 8 - 10 = -2 is the amount before the slash.
  EXPECT_NE(chart.find(L"label=\"" + power + L"=-2/64\\n\""), std::wstring::npos) << chart;
}

TEST_F(FitChartFolder, TheRendererGetsTheIndexedPictureAndTheOpenerShowsIt) {
  InstallDot();
  std::vector<std::string> arguments;
  std::filesystem::path program, shown;
  SetFitChartLauncher([&](const std::filesystem::path& p, const std::vector<std::string>& a) {
    program = p;
    arguments = a;
    return 0;
  });
  SetFitChartOpener([&](const std::filesystem::path& picture) {
    shown = picture;
    return true;
  });
  TChartScope s;
  // U+00E4 must reach the file as the single byte E4, in line with the latin1 charset passed to
  // the renderer.
  s.box.description = L"Box \u00e4";
  s.fitter->WriteChart(false, 3);
  EXPECT_EQ(program, folder_ / "bin" / "dot");
  EXPECT_EQ(arguments, (std::vector<std::string>{"dot", "DeviceTree.txt", "-Gcharset=latin1",
                                                 "-Tsvg", "-otree3.svg"}));
  EXPECT_EQ(shown, "tree3.svg");
  const std::string file = ReadChartFile();
  EXPECT_NE(file.find("10 Box \xe4 (D=2)"), std::string::npos);
  EXPECT_EQ(file.back(), '}');
  // A renderer that fails shows nothing.
  shown.clear();
  // The opener from above is still installed, so an empty path afterwards proves that it was not
  // called.
  SetFitChartLauncher([](const std::filesystem::path&, const std::vector<std::string>&) { return 1; });
  ::testing::internal::CaptureStdout();
  s.fitter->WriteChart(false, 4);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "could not create dot file for image!\n");
  EXPECT_TRUE(shown.empty());
}

TEST_F(FitChartFolder, AMissingRendererOrFolderLeavesTheFitsAnswer) {
  bool launched = false;
  SetFitChartLauncher([&](const std::filesystem::path&, const std::vector<std::string>&) {
    launched = true;
    return 0;
  });
  // The answer and first message of a fit made before the animation argument is set are the
  // yardstick for the animated fits below.
  std::int32_t answer = 0;
  std::wstring first;
  {
    TChartScope plain;
    answer = plain.fitter->DoFit(false);
    first = plain.fitter->GetFirstMessage();
  }
  SetFitterArguments({L"mixplan", L"-ANIMATEFIT"});
  {
    TChartScope s;
    ASSERT_TRUE(s.fitter->IsAnimated());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(s.fitter->DoFit(false), answer);
    EXPECT_EQ(s.fitter->GetFirstMessage(), first);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Position 0 means that the output starts with this message; more may follow it.
    EXPECT_EQ(out.find("dot not found: the chart stays in DeviceTree.txt\n"), 0u);
    EXPECT_FALSE(launched);
    EXPECT_EQ(ReadChartFile().find("digraph {"), 0u);
  }
  // A current folder that is gone: nothing can be written, nothing is started.
  InstallDot();
  // With the renderer now installed, a launch that does not happen can only be put down to the
  // chart that could not be written.
  const std::filesystem::path gone = folder_ / "gone";
  std::filesystem::create_directories(gone);
  // The folder is entered first and removed afterwards, which POSIX systems allow; relative names
  // can then no longer be created in it.
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  TChartScope s;
  EXPECT_EQ(s.fitter->DoFit(false), answer);
  EXPECT_FALSE(launched);
}
