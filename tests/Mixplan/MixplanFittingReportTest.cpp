// The fitting report on a small fitting result of its own: one slot with one DSP that runs one
// processing, with and without an unfitted one. The column titles follow the device kind; the
// tree and its CSV (UTF-16LE, no byte-order mark) are compared byte for byte; a resource the
// DSP has none of draws no bar; two selected processings take the first two selection colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPalette>
#include <QTreeWidget>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/FittingForm.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/ScratchFolder.h"

namespace FitReportCase {

using Mpd_ns::TDSPResource;

// The arguments run PMEM, DMEM, SDRAM, TICKS, which is not the order of the report's columns. For
// kind 7 the report prints Count, Cycles, SDRAM, PMEM, DMEM, so Amounts(100, 200, 400, 50, 1, 2,
// 2) appears as 1;50;400;100;200;2;2.
TDSPResource Amounts(std::int32_t pmem, std::int32_t dmem, std::int32_t sdram, std::int32_t ticks, std::int32_t count,
                     std::int32_t in, std::int32_t out) {
  TDSPResource r;
  r.Set(TDSPResource::PMEM, pmem);
  r.Set(TDSPResource::DMEM, dmem);
  r.Set(TDSPResource::SDRAM, sdram);
  r.Set(TDSPResource::TICKS, ticks);
  r.Set(TDSPResource::COUNT, count);
  r.Set(TDSPResource::CH_IN, in);
  r.Set(TDSPResource::CH_OUT, out);
  return r;
}

// A processing with fixed amounts, name, description and function label.
class TFitBlock final : public Mpd_ns::TDSPProcessBlock {
 public:
  TFitBlock(Bo_ns::IBlockObject* owner, std::wstring label, std::wstring name, std::wstring text, TDSPResource own)
      : TDSPProcessBlock(owner), name_(std::move(name)), text_(std::move(text)), own_(own) {
    function_.Label = std::move(label);
  }
  // The amounts come from the constructor, and the counted form below gives the same ones whatever
  // message set it is handed, so a processing weighs the same in each sum.
  TDSPResource GetResources() override { return own_; }
  TDSPResource GetResourcesCounted(Mpd_ns::TMessageIDSet&) override { return own_; }
  const Dspfunctions_ns::TDSPFunction& GetFunction() override { return function_; }
  std::wstring GetName() override { return name_; }
  std::wstring GetDescription() override { return text_; }
  std::int32_t CountSubProcs(Mpd_ns::TDSPSubProcClass) override { return 0; }

 private:
  Dspfunctions_ns::TDSPFunction function_;
  std::wstring name_;
  std::wstring text_;
  TDSPResource own_;
};

// A DSP whose capacity and use are both set from outside. The use is not summed from the
// processings in its list, so a test must pass a total that agrees with the blocks it adds.
class TFitDSP final : public Mpd_ns::TDSP {
 public:
  TFitDSP(Bo_ns::IBlockObject* owner, TDSPResource capacity, TDSPResource used)
      : TDSP(owner), capacity_(capacity), used_(used) {}
  TDSPResource GetCapacity() override { return capacity_; }
  TDSPResource GetResources() override { return used_; }
  // The "Available" amounts: a PMEM capacity of 1000 with 100 used leaves 900.
  TDSPResource GetFree() override { return capacity_ - used_; }
  std::wstring GetName() override { return L"DSP A"; }

 private:
  TDSPResource capacity_;
  TDSPResource used_;
};

// The single slot, number 1 with one DSP. The number must agree with the one TFitSource::GetModule
// answers to.
class TFitModule final : public Mpd_ns::TDSPModule {
 public:
  std::uint32_t GetModuleNumber() override { return 1; }
  std::uint32_t GetModuleID() override { return 1; }
  std::int32_t GetDSPCount() override { return 1; }
  Mpd_ns::TDSPModuleChannels GetChannelCapacity() override { return {16, 16}; }
  TDSPResource GetDSPResources(std::uint32_t) override { return {}; }
};

// Stands in for both the project object that owns the lists and the processor the report reads
// from. Its members are public so that a test can change the lists between two refreshes.
class TFitSource final : public Mpd_ns::TMPObject, public Mpd_ns::IFittingProcessor {
 public:
  TFitSource()
      : TMPObject(nullptr, 16, 0, 0),
        unassigned(&Mpd_ns::CLSID_TDSPProcessBlock, this, 0, L"UnassignedProc", 0),
        dsps(&Mpd_ns::CLSID_TDSP, this, 2, L"DSP", 0) {
    // The vector points at the source's own member, so a copied source would still refer to the
    // module of the first one.
    modules.push_back(&module);
  }
  // The lists are emptied in the body, while the source that owns them is still whole, rather than
  // during the destruction of its members.
  ~TFitSource() override {
    unassigned.Clear();
    dsps.Clear();
  }
  const wchar_t* GetQualifiedClassName() override { return L"FitReportCase::TFitSource"; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  bool UpdateFitting(bool) override {
    // Places nothing and only counts the calls, which lets a test see how often the frame asks for
    // a new placement.
    ++updates;
    return true;
  }
  Mpd_ns::TDSPModule* GetModule(std::uint32_t number) override { return number == 1 ? &module : nullptr; }
  Mpd_ns::TMPObjectVec* GetDSPs() override { return &dsps; }
  Mpd_ns::TMPObjectVec* GetUnassigned() override { return &unassigned; }
  const std::vector<Mpd_ns::TDSPModule*>* GetModules() override { return &modules; }

  // One DSP of the capacity with one processing of the amounts.
  TFitDSP* AddDSP(TDSPResource capacity, TDSPResource used) {
    // The list is given as the owner here and then receives the DSP on the next line; both must
    // name the same list.
    auto* dsp = new TFitDSP(&dsps, capacity, used);
    dsps.InsertElem(static_cast<std::uint32_t>(-1), dsp, true);
    dsp->SetID(256, 0);
    return dsp;
  }
  static void AddBlock(TFitDSP* dsp, TFitBlock* block) {
    // Adding a block leaves the DSP's used amounts as they were. The block's owner, given at its
    // construction, should be this same list.
    dsp->GetSubProcList().InsertElem(static_cast<std::uint32_t>(-1), block, true);
  }

  TFitModule module;
  std::vector<Mpd_ns::TDSPModule*> modules;
  Mpd_ns::TMPObjectVec unassigned;
  Mpd_ns::TMPObjectVec dsps;
  int updates = 0;
};

// The CSV text as UTF-16LE bytes.
std::string Utf16(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    // Low byte first: the letter H (0x48) becomes the bytes 48 00. No mark is put in front, so the
    // result can be compared directly with CSVBytes().
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// One source with one DSP and one processing, and a frame that has not been given the source yet;
// each test does that with the device kind it needs. Members are destroyed in reverse order, so
// the frame goes before the source it reads.
struct FitScope {
  FitScope() {
    dsp = source.AddDSP(Amounts(1000, 2000, 4000, 500, 10, 16, 16), Amounts(100, 200, 400, 50, 1, 2, 2));
    TFitSource::AddBlock(dsp, new TFitBlock(&dsp->GetSubProcList(), L"Gain", L"G1", L"Fader01 Layer A", Amounts(100, 200, 400, 50, 1, 2, 2)));
    frame = std::make_unique<Mixplan::TFittingTreeFrm>(nullptr);
    frame->AfterConstruction();
    frame->resize(700, 500);
  }
  TFitSource source;
  TFitDSP* dsp = nullptr;
  std::unique_ptr<Mixplan::TFittingTreeFrm> frame;
};

TEST(MixplanFittingReport, TheColumnTitlesFollowTheDeviceKind) {
  const std::vector<std::wstring> common = {L"Hierarchy", L"Name", L"OrderID", L"Count", L"Cycles"};
  struct Case {
    std::int32_t kind;
    std::vector<std::wstring> memory;
  };
  // Only the three memory titles depend on the kind. Five common titles, three memory titles and
  // two channel titles make the ten columns checked below.
  for (const Case& c : {Case{3, {L"SDRAM", L"J-Heap", L"K-Heap"}}, Case{7, {L"SDRAM", L"PMEM", L"DMEM"}},
                        Case{5, {L"Mem Plugin", L"Mem Code/Inst", L"Mem Data/Inst"}}}) {
    std::vector<std::wstring> expected = common;
    expected.insert(expected.end(), c.memory.begin(), c.memory.end());
    // The second title starts with a space, and the CSV header keeps it.
    expected.insert(expected.end(), {L"Ch In", L" Ch Out"});
    EXPECT_EQ(Mixplan::FittingColumnTitles(c.kind), expected) << c.kind;
    // A new frame for each kind, so that no title can be left over from the kind before.
    FitScope s;
    s.frame->SetFittingProcessor(&s.source, c.kind);
    ASSERT_EQ(s.frame->VSTFit->columnCount(), 10);
    for (int column = 0; column < 10; ++column)
      EXPECT_EQ(s.frame->VSTFit->headerItem()->text(column).toStdWString(), expected[static_cast<std::size_t>(column)]);
  }
}

TEST(MixplanFittingReport, TheCSVOfOneDSPWithOneProcessingWithAndWithoutAnUnfittedOne) {
  FitScope s;
  s.frame->SetFittingProcessor(&s.source, 7);
  EXPECT_EQ(s.source.updates, 1) << "the refresh updates the placement";
  EXPECT_EQ(s.frame->VSTFit->topLevelItem(0)->childCount(), 0) << "no unfitted node: no expand button";
  const std::u16string header = u"Hierarchy;Name;OrderID;Count;Cycles;SDRAM;PMEM;DMEM;Ch In; Ch Out;\n";
  // The depth is written as plus signs followed by a space, so a top-level row starts with the
  // space alone. "Available" is capacity less use: count 10 - 1 = 9, cycles 500 - 50 = 450, SDRAM
  // 4000 - 400 = 3600. The DSP and "Available" rows leave both channel columns empty.
  const std::u16string dspRows =
      u" DSP A;;;1;50;400;100;200;;;\n"
      u"+ Available;;;9;450;3600;900;1800;;;\n"
      u"+ Processings;;;1;50;400;100;200;2;2;\n"
      u"++ Gain;G1 (Fader01 Layer A);0;1;50;400;100;200;2;2;\n";
  EXPECT_EQ(s.frame->CSVBytes(), Utf16(header + u" Over All;;;1;50;400;100;200;2;2;\n" + dspRows));

  // Written to a file: the same bytes, without a byte-order mark.
  QrbTest::ScratchFolder folder;
  const std::wstring path = (folder.Path() / "fitting.csv").wstring();
  ASSERT_TRUE(s.frame->WriteCSV(path));
  std::string written;
  {
    std::FILE* file = std::fopen((folder.Path() / "fitting.csv").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char buffer[4096];
    // Reads in pieces until nothing more comes, so the file may be longer than the buffer.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) written.append(buffer, n);
    std::fclose(file);
  }
  EXPECT_EQ(written, s.frame->CSVBytes());
  ASSERT_GE(written.size(), 2u);
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(written.substr(0, 2), std::string("H\0", 2));

  // One unfitted processing: under "Over All", then an empty line before the DSP.
  s.source.unassigned.InsertElem(static_cast<std::uint32_t>(-1),
                                 new TFitBlock(&s.source.unassigned, L"Delay", L"D1", L"(unknown FP)",
                                               Amounts(10, 20, 0, 5, 1, 0, 0)),
                                 true);
  s.frame->RefreshActnExecute();
  // "Over All" still shows 1 and 50: the unfitted processing's 5 cycles are not added to it. The
  // description is put in brackets as it stands, so one that has its own brackets shows two pairs.
  EXPECT_EQ(s.frame->CSVBytes(), Utf16(header + u" Over All;;;1;50;400;100;200;2;2;\n"
                                                u"+ Unfitted processings;;;1;5;0;10;20;0;0;\n"
                                                u"++ Delay;D1 ((unknown FP));0;1;5;0;10;20;0;0;\n"
                                                u"\n" +
                                       dspRows));
}

TEST(MixplanFittingReport, ACapacityOfNoneDrawsNoBarAndTwoSelectedTakeTheFirstSelectionColours) {
  FitScope s;
  // A DSP without SD-RAM, with two processings.
  s.source.dsps.Clear();
  // The used amounts are the sums of the two blocks added next, 400 + 400 = 800 of 1000 for PMEM.
  // SDRAM has 800 used against a capacity of 0, the case where no share of a bar can be computed.
  s.dsp = s.source.AddDSP(Amounts(1000, 2000, 0, 500, 10, 16, 16), Amounts(800, 400, 800, 100, 2, 2, 2));
  TFitSource::AddBlock(s.dsp, new TFitBlock(&s.dsp->GetSubProcList(), L"Gain", L"G1", L"", Amounts(400, 200, 400, 50, 1, 2, 2)));
  TFitSource::AddBlock(s.dsp, new TFitBlock(&s.dsp->GetSubProcList(), L"EQ", L"E1", L"", Amounts(400, 200, 400, 50, 1, 0, 0)));
  // Shown, with its events handled, before the source is set, so the graph is drawn for a frame
  // that already has its layout.
  s.frame->show();
  QApplication::processEvents();
  s.frame->SetFittingProcessor(&s.source, 7);
  ASSERT_EQ(s.frame->DrawRecords().size(), 2u);
  ASSERT_EQ(s.frame->ProcListBox->count(), 2);
  const QImage& image = s.frame->GraphImage();
  ASSERT_FALSE(image.isNull());
  constexpr int kPitch = 15;
  const int dspRow = s.frame->RowOf(0, 0, false);
  EXPECT_EQ(dspRow, 3);
  const int barWidth = image.width() - 70;
  // PM (bar 0) of the second processing: drawn after the first one's; SD-RAM (bar 2): nothing
  // drawn there (beyond the rows' labels).
  const int pmY = dspRow * kPitch + 7;
  // Each processing takes 400 of the 1000, so 700 lies in the second one's share, from 400 to 800.
  // The product is formed before the division, since 700 / 1000 alone would be 0 in whole numbers.
  const int pmX = 150 + barWidth * 700 / 1000;
  ASSERT_GT(pmX, 150 + 80) << "room for the label";
  const QColor background = QApplication::palette().color(QPalette::Button);
  EXPECT_NE(image.pixelColor(pmX, pmY), background) << "the PM bar";
  // Same column of the image, two rows further down: row 5 at 15 pixels, plus 7 to reach its
  // middle, gives 82, where the PM sample is at 52.
  const int sdY = (dspRow + 2) * kPitch + 7;
  EXPECT_EQ(image.pixelColor(pmX, sdY), background) << "no SD-RAM bar without capacity";

  // Unselected, the records alternate; two selected take 0x2020C8 and the highlight colour.
  std::vector<QColor> colours = s.frame->RecordColours();
  EXPECT_EQ(colours[0], QColor(0x84, 0xB0, 0xF8));
  EXPECT_EQ(colours[1], QColor(0x40, 0xC4, 0x40));
  s.frame->ProcListBox->item(0)->setSelected(true);
  s.frame->ProcListBox->item(1)->setSelected(true);
  colours = s.frame->RecordColours();
  // The value 0x2020C8 holds red in its lowest byte, so as red, green and blue it reads C8, 20,
  // 20.
  EXPECT_EQ(colours[0], QColor(0xC8, 0x20, 0x20));
  EXPECT_EQ(colours[1], QApplication::palette().color(QPalette::Highlight));
  EXPECT_TRUE(s.frame->GraphImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-fitting-selected.png")));
}

TEST(MixplanFittingReport, WithoutASourceTheTreeIsEmptyAndNothingIsDrawn) {
  FitScope s;
  // A null source is a valid state of the frame: it clears the view instead of reading from the
  // source.
  s.frame->SetFittingProcessor(nullptr, 7);
  EXPECT_EQ(s.frame->VSTFit->topLevelItemCount(), 0);
  EXPECT_TRUE(s.frame->DrawRecords().empty());
}

}  // namespace FitReportCase
