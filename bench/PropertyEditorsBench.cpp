// Property editors offscreen: an editor container builds and shows a page of 200 read-only
// editors in 20 group boxes for one selected object, and a selection change to another object
// of the same class with the same properties, which keeps the page and only updates it; the
// same for a page of text fields, check boxes and up-downs; a combo box filled with 1,000
// candidates and filled again; a switch between the two tabs of a page control whose pages
// hold ten text fields each; 100 value texts of a knob; and a bit field of 64 item providers and
// a radio group of 200 entries, each made and filled for a selected object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

#include "EditorFixtures.h"
#include "Mixplan/IOOptionsFrm.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/SampleNetDevice.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Mixplan/QRBEditPot.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QrbClassBroker.h"

namespace {

// Times property editors as they are made, filled and updated for objects selected through a list
// controller. The page fixtures pair generated frame definitions with objects of the same class
// name, whose properties bear the names the rows are bound to; a container is given the controller
// for the selection and the provider for the definitions. Page, EditingPage and ItemsModel live in
// main and are reached through global pointers, which are set just for the benchmark run; the
// other fixtures are made inside their benchmarks. Where a container is built in each pass, its
// removal is kept out of the timing.
constexpr int kGroups = 20;
constexpr int kPerGroup = 10;

// An object whose properties alternate between text and whole numbers.
class TMixedObject : public Mpd_ns::TMPXMLObject {
 public:
  // The type follows from the position in names: 0, 3, 6 ... are text, the rest Int32. EditingPage
  // chooses its controls by the same index modulo 3, so the two patterns must be changed together.
  TMixedObject(std::uint32_t id, const std::wstring& className, const std::vector<std::wstring>& names)
      : TMPXMLObject(nullptr, id, 0, 0, className) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      Bo_ns::ttyp* type = i % 3 == 0 ? static_cast<Bo_ns::ttyp*>(&Bo_ns::ttypString127) : &Bo_ns::ttypInt32;
      Bo_ns::TQRBPropertyInfoTypesEx description(names[i].c_str(), type, &Bo_ns::tstorValue,
                                                 &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
      AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
    }
  }
};

// The same page of text fields, check boxes and up-downs.
struct EditingPage {
  // Group boxes and editors share one run of row ids, and an editor names its group's id as
  // parent, while 0 marks a row at the top. Group 0 has id 1 and editors 2 to 11, group 1 has id
  // 12, and so on to 220 rows.
  EditingPage() {
    std::vector<QrbTest::TDefRow> rows;
    std::vector<std::wstring> properties;
    const wchar_t* const kinds[] = {L"LabelEdit", L"CheckBox", L"UpDown"};
    std::uint32_t id = 1;
    // Runs on across the groups while e starts again in each. P1_0 has index 10, and 10 % 3 = 1
    // makes it a check box, matching the Int32 that TMixedObject gives its eleventh property.
    std::size_t index = 0;
    for (int g = 0; g < kGroups; ++g) {
      const std::uint32_t group = id++;
      labels.push_back(Platform::FormatW(L"Group %i", g));
      rows.push_back({group, 0, L"GroupBox", L"", labels.back().c_str(), 1000 + group});
      for (int e = 0; e < kPerGroup; ++e, ++index) {
        properties.push_back(Platform::FormatW(L"P%i_%i", g, e));
        labels.push_back(properties.back());
        const std::uint32_t editor = id++;
        rows.push_back({editor, group, kinds[index % 3], labels.back().c_str(), labels.back().c_str(), 1000 + editor});
      }
    }
    provider.definitions.AddFrame(L"BENCH_EDITING", Qrbobjedit::kGenericGUIFrame, rows);
    // The two objects differ in their id alone; class name and property list are the same, which
    // is what lets a selection change keep the page.
    first = std::make_unique<TMixedObject>(1, L"BENCH_EDITING", properties);
    second = std::make_unique<TMixedObject>(2, L"BENCH_EDITING", properties);
    controller.Show({first.get(), second.get()});
    parent.resize(600, 800);
    // Qt shows a child widget only when its parent is visible, so the parent is shown here, ahead
    // of the timing.
    parent.show();
  }
  // The rows are given pointers into these strings. push_back on a deque leaves the existing
  // elements where they are; a vector could move them as it grows, and the pointers to short
  // strings would dangle.
  std::deque<std::wstring> labels;
  QrbTest::TFixtureProvider provider;
  std::unique_ptr<TMixedObject> first, second;
  QrbTest::TListController controller;
  // Declared last and so destroyed first, before the controller, the objects and the provider.
  QWidget parent;
};

EditingPage* editingPage = nullptr;

// Laid out like EditingPage, but each editor is a read-only text and the objects are the plain
// named ones, so the figures of the two pages can be set side by side.
struct Page {
  Page() {
    std::vector<QrbTest::TDefRow> rows;
    std::vector<std::wstring> properties;
    std::uint32_t id = 1;
    for (int g = 0; g < kGroups; ++g) {
      const std::uint32_t group = id++;
      labels.push_back(Platform::FormatW(L"Group %i", g));
      rows.push_back({group, 0, L"GroupBox", L"", labels.back().c_str(), 1000 + group});
      for (int e = 0; e < kPerGroup; ++e) {
        properties.push_back(Platform::FormatW(L"P%i_%i", g, e));
        labels.push_back(properties.back());
        const std::uint32_t editor = id++;
        rows.push_back({editor, group, L"StringRO", labels.back().c_str(), labels.back().c_str(), 1000 + editor});
      }
    }
    // The frame is registered under the class name that both objects are given next; the two texts
    // must stay equal for the page to be found.
    provider.definitions.AddFrame(L"BENCH_CLASS", Qrbobjedit::kGenericGUIFrame, rows);
    first = std::make_unique<QrbTest::TNamedXMLObject>(1, L"BENCH_CLASS", properties);
    second = std::make_unique<QrbTest::TNamedXMLObject>(2, L"BENCH_CLASS", properties);
    controller.Show({first.get(), second.get()});
    parent.resize(600, 800);
    parent.show();
  }
  std::deque<std::wstring> labels;
  QrbTest::TFixtureProvider provider;
  std::unique_ptr<QrbTest::TNamedXMLObject> first, second;
  QrbTest::TListController controller;
  QWidget parent;
};

Page* page = nullptr;

void BuildAndShowPage(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass starts from the same selection, the first object, set while the timer is stopped.
    page->controller.ClearSelection(false);
    page->controller.Select(page->first->AsEO(), false);
    state.ResumeTiming();
    auto container = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
        0x1120003, &page->parent, &page->controller, &page->provider);
    container->SetActive(true);
    // Handling the events here brings the layout and painting they cause into the measured time.
    QApplication::processEvents();
    state.PauseTiming();
    // Destroyed with the timer stopped, so that the next pass builds the whole page anew.
    container.reset();
    state.ResumeTiming();
  }
  // Counts the 20 * 10 = 200 editors; the 20 group boxes around them are extra.
  state.counters["editors"] = kGroups * kPerGroup;
}
BENCHMARK(BuildAndShowPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void SelectionChangeSameProperties(benchmark::State& state) {
  page->controller.ClearSelection(false);
  page->controller.Select(page->first->AsEO(), false);
  Qrbobjedit::TQRBEditorContainer container(0x1120003, &page->parent, &page->controller, &page->provider);
  container.SetActive(true);
  // The first object is selected during the preparation, so the loop must begin with the second.
  // From then on the flag flips, and every pass is a real change of object.
  bool toSecond = true;
  for (auto _ : state) {
    page->controller.ClearSelection(false);
    page->controller.Select((toSecond ? page->second : page->first)->AsEO(), true);
    QApplication::processEvents();
    toSecond = !toSecond;
  }
}
BENCHMARK(SelectionChangeSameProperties)->Unit(benchmark::kMillisecond)->Iterations(20);

void BuildAndShowEditingPage(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    editingPage->controller.ClearSelection(false);
    editingPage->controller.Select(editingPage->first->AsEO(), false);
    state.ResumeTiming();
    // The container is held by pointer so that it can be destroyed at a chosen point, with the
    // timer stopped, and not at the end of the loop body.
    auto container = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
        0x1120003, &editingPage->parent, &editingPage->controller, &editingPage->provider);
    container->SetActive(true);
    QApplication::processEvents();
    state.PauseTiming();
    container.reset();
    state.ResumeTiming();
  }
  state.counters["editors"] = kGroups * kPerGroup;
}
BENCHMARK(BuildAndShowEditingPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void SelectionChangeEditingPage(benchmark::State& state) {
  editingPage->controller.ClearSelection(false);
  editingPage->controller.Select(editingPage->first->AsEO(), false);
  // One container serves all passes here, unlike in BuildAndShowEditingPage, so its construction
  // is not part of the figure.
  Qrbobjedit::TQRBEditorContainer container(0x1120003, &editingPage->parent, &editingPage->controller,
                                            &editingPage->provider);
  container.SetActive(true);
  bool toSecond = true;
  for (auto _ : state) {
    editingPage->controller.ClearSelection(false);
    editingPage->controller.Select((toSecond ? editingPage->second : editingPage->first)->AsEO(), true);
    QApplication::processEvents();
    toSecond = !toSecond;
  }
}
BENCHMARK(SelectionChangeEditingPage)->Unit(benchmark::kMillisecond)->Iterations(20);

// An item source of 1,000 candidates.
class TThousandItems : public QrbTest::TFixtureProvider {
 public:
  // Captions and objects run in parallel: index 0 is Candidate 0 with object id 1. Both lists are
  // filled here and not changed afterwards, so pointers to the captions stay good while the
  // provider lives.
  TThousandItems() {
    for (int i = 0; i < 1000; ++i) {
      captions.push_back(Platform::FormatW(L"Candidate %i", i));
      objects.push_back(std::make_unique<QrbTest::TNamedXMLObject>(static_cast<std::uint32_t>(i + 1), L"ITEM",
                                                                   std::vector<std::wstring>{}));
    }
  }
  // The class, reference and Guid arguments are ignored and the same 1,000 entries added at each
  // call, which is why the combo benchmarks can pass null for them.
  void ListItems(Bo_ns::IQRBClass*, Bo_ns::IItemIDRefBase*, const Platform::Guid&, Bo_ns::TObjectsList& list) override {
    for (std::size_t i = 0; i < objects.size(); ++i)
      list.Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(objects[i].get()), static_cast<std::int32_t>(i),
                                  captions[i].c_str()));
  }
  std::vector<std::wstring> captions;
  std::vector<std::unique_ptr<QrbTest::TNamedXMLObject>> objects;
};

// A knob over a tenths-of-seconds property: 100 value texts through the property's presentation.
class TTenthsObject : public Mpd_ns::TMPXMLObject {
 public:
  // The property's name must stay Time, since KnobValueTexts binds its editor by that text.
  TTenthsObject() : TMPXMLObject(nullptr, 1, 0, 0, L"BENCH_KNOB") {
    Bo_ns::TQRBPropertyInfoTypesEx description(L"Time", Bo_ns::ttypUInt16, Bo_ns::tstorValue, Bo_ns::taccReadWrite,
                                               Mpd_ns::PresSeconds01);
    AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
};

void KnobValueTexts(benchmark::State& state) {
  TTenthsObject object;
  QrbTest::TListController controller;
  controller.Show({&object});
  // The object is selected before the editor is made and activated, so there is already something
  // to show when SetActive runs.
  controller.SelectByIndex(0);
  QWidget parent;
  // Declared after the object, the controller and the parent widget, and so released before any of
  // them.
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
      Qrbobjedit::CreateEditor(L"Potentiometer", nullptr, &parent, &controller, L"Time"));
  editor->SetActive(true);
  auto* knob = dynamic_cast<Qrbobjedit::TQRBEdit_Pot*>(editor.get())->GetKnob();
  // Positions set here are shown, not written.
  knob->SetChangeImmediate(false);
  // The summed lengths are handed to DoNotOptimize after the loop, so the compiler cannot drop the
  // ValueText calls as unused.
  std::size_t length = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // Positions run 0, 10 ... 990, so each of the 100 texts in a pass follows a move of the
      // knob.
      knob->SetPosition(i * 10);
      length += knob->ValueText().size();
    }
  }
  benchmark::DoNotOptimize(length);
  state.counters["texts"] = 100;
}
BENCHMARK(KnobValueTexts)->Unit(benchmark::kMillisecond)->Iterations(20);

// A model object that owns an item provider at its own number; its label names the item.
class TBenchItemOwner : public Mpd_ns::TMPXMLObject {
 public:
  // The base is constructed before the member, so AsBO can already be used to initialise the
  // provider. The provider is given bare pointers to register and schema, which must outlive this
  // object. The id is marked as assigned last, when number and label are both in place.
  TBenchItemOwner(std::uint32_t id, Bo_ns::IItemRegister* items, Bo_ns::TObjectIDSchema* schema,
                  const std::wstring& label)
      : TMPXMLObject(nullptr, id, 0, 0, L"BENCH_ITEM"), provider(AsBO(), nullptr, items, schema, nullptr) {
    SetLabel(label);
    provider.MarkIDAssigned();
  }
  Bo_ns::TItemIDProvider provider;
};

constexpr int kBitProviders = 64;
// Must stay within the range 1 to 250 of choiceSchema, just as the 64 bit providers fill the range
// 0 to 63 of bitSchema exactly.
constexpr int kRadioEntries = 200;

// Item providers of two schemas in a register of their own, as the open project's register
// holds them: 64 owned by objects numbered 0 to 63, the bits of a bit field, and 200 owned by
// objects numbered 1 to 200, the choices of a reference.
struct ItemsModel {
  ItemsModel() {
    items.SetNoIDCheck(false);
    // Bits count from 0 and labels from 1, so bit 0 is Console 1 and bit 63 is Console 64.
    for (int i = 0; i < kBitProviders; ++i)
      bitOwners.push_back(std::make_unique<TBenchItemOwner>(static_cast<std::uint32_t>(i), &items, &bitSchema,
                                                            Platform::FormatW(L"Console %i", i + 1)));
    // Numbers start at 1 here, because choiceSchema begins at 1 and keeps 0 for its "(no source)"
    // entry. Id and label agree: object 100 is Source 100.
    for (int i = 0; i < kRadioEntries; ++i)
      choiceOwners.push_back(std::make_unique<TBenchItemOwner>(static_cast<std::uint32_t>(i + 1), &items,
                                                               &choiceSchema, Platform::FormatW(L"Source %i", i + 1)));
    // The bit field names its definition; the class broker owns it from here on.
    Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
    // The definition is registered only if the name is still free, so making a second model in the
    // same process does not register it twice.
    if (broker && !broker->FindTypeDef(kBitsDefinition))
      broker->RegisterTypeDef(kBitsDefinition, new Bo_ns::TQRBItemIDDef(&bitSchema, Bo_ns::GetNoFilter()));
  }
  static constexpr const wchar_t* kBitsDefinition = L"BENCH_CONSOLE_BITS";
  // Declared before the owners and so destroyed after them: their providers point to this
  // register.
  Bo_ns::TItemRegister items;
  // Static, as a definition the broker keeps may still point to them.
  static inline Bo_ns::TObjectIDSchema bitSchema{L"BenchConsole", 0x7E5701, 0, 63, 0xFFFFFFFFu, L"(none)",
                                                  0xFFFFFFFFu, Bo_ns::IDSCHEMA_SEQUENTIAL, Bo_ns::GetUIntConverter(),
                                                  nullptr};
  static inline Bo_ns::TObjectIDSchema choiceSchema{L"BenchSource", 0x7E5702, 1, 250, 0, L"(no source)", 0,
                                                     Bo_ns::IDSCHEMA_SEQUENTIAL, Bo_ns::GetUIntConverter(), nullptr};
  // TChoiceObject puts the address of this member into its property's type, so the model must
  // outlive every such object. It does, as main holds the model while the benchmarks run.
  Bo_ns::TQRBItemIDDef choice{&choiceSchema, Bo_ns::GetNoFilter()};
  std::vector<std::unique_ptr<TBenchItemOwner>> bitOwners, choiceOwners;
};

ItemsModel* itemsModel = nullptr;

// The application's provider over the fixture's definitions with the model's register as the
// open project's.
class TItemsProvider : public QrbTest::TFixtureProvider {
 public:
  // Null until main has set the model; afterwards editors that ask the provider get the same
  // register that the Source property refers to.
  Bo_ns::IItemRegister* GetItemRegister() override { return itemsModel ? &itemsModel->items : nullptr; }
};

// An object with a whole-number bit set and a reference to one of the sources.
class TChoiceObject : public Mpd_ns::TMPXMLObject {
 public:
  // Uses itemsModel without a test, so an object of this class may be made only while main has the
  // model set, as it is during the benchmarks.
  TChoiceObject() : TMPXMLObject(nullptr, 1, 0, 0, L"BENCH_CHOICES") {
    Bo_ns::TQRBPropertyInfoTypesEx flags(L"Consoles", Bo_ns::ttypUInt32, Bo_ns::tstorValue, Bo_ns::taccReadWrite,
                                         Bo_ns::tpresPlain);
    AddProperty(flags, Bo_ns::PROP_GROUP_FIXED_NAME);
    Bo_ns::TQRBPropertyInfoTypesEx source(
        L"Source",
        Bo_ns::ttyp(&Bo_ns::ClassID_TItemID, Bo_ns::MakeItemIDParams(&itemsModel->items, &itemsModel->choice)),
        Bo_ns::tstorValue, Bo_ns::taccReadWrite, Bo_ns::tpresItemIDRefText);
    AddProperty(source, Bo_ns::PROP_GROUP_FIXED_NAME);
    // Sets the low four bits of each byte: 0 to 3, 8 to 11, 16 to 19 and 24 to 27, 16 bits in all.
    SetPropertyUInt32(L"Consoles", 0x0F0F0F0Fu);
    // Refers to the choice owner with id 100, the one labelled Source 100, so the radio group has
    // an entry to mark as chosen.
    SetPropertyUInt32(L"Source", 100);
  }
};

// A page of one row over the selected object, built by an editor container as a selection
// shows it: the container is made (not timed) and activated, which builds the row's editor and
// fills it.
struct ChoicePage {
  // The bound text is copied into a member first, because the row takes a pointer to its
  // characters and the caller may pass a temporary, as the bit field benchmark does.
  ChoicePage(const wchar_t* control, const std::wstring& bound, const wchar_t* label) : bound_(bound) {
    provider.definitions.AddFrame(L"BENCH_CHOICES", Qrbobjedit::kGenericGUIFrame,
                                  {{1, 0, control, bound_.c_str(), label, 4001, 1, L"$Columns:4"}});
    controller.Show({&object});
    controller.SelectByIndex(0);
    parent.resize(800, 1200);
    parent.show();
  }
  // Returns a container that is not yet active. The caller activates it, so that this step can be
  // timed apart from the construction.
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> Make() {
    return std::make_unique<Qrbobjedit::TQRBEditorContainer>(0x1120003, &parent, &controller, &provider);
  }
  std::wstring bound_;
  TItemsProvider provider;
  TChoiceObject object;
  QrbTest::TListController controller;
  QWidget parent;
};

// Returns 0 both when the control is absent and when it uses other than 64 bits, so the caller
// needs just one comparison to notice either case.
std::int32_t BitFieldBoxes(QWidget& parent) {
  auto* control =
      dynamic_cast<Basecontrol::TQRBBitFieldEdit*>(parent.findChild<QWidget*>(QStringLiteral("EditorBitField")));
  if (!control || control->GetUsedBits() != kBitProviders) return 0;
  return static_cast<std::int32_t>(control->GetItems().size());
}

// findChildren searches at every depth, so the buttons are counted even if they sit in a nested
// widget. Without a group the answer is 0.
std::int32_t RadioGroupEntries(QWidget& parent) {
  auto* group = parent.findChild<QGroupBox*>(QStringLiteral("EditorRadioGroup"));
  return group ? static_cast<std::int32_t>(group->findChildren<QRadioButton*>().size()) : 0;
}

void FillBitFieldOf64Providers(benchmark::State& state) {
  // The bound text becomes "Consoles,BENCH_CONSOLE_BITS": the property, a comma, and the name
  // under which ItemsModel registered the definition.
  ChoicePage page(L"CheckBoxMulti", std::wstring(L"Consoles,") + ItemsModel::kBitsDefinition, L"Loadable to");
  for (auto _ : state) {
    state.PauseTiming();
    auto container = page.Make();
    state.ResumeTiming();
    // Activation is all that is timed. Unlike in BuildAndShowPage, the events are handled with the
    // timer stopped, so painting that waits for them is not counted.
    container->SetActive(true);
    state.PauseTiming();
    // Counted while the container still exists; the result is compared only after the container is
    // gone and the timer runs again.
    const std::int32_t boxes = BitFieldBoxes(page.parent);
    QApplication::processEvents();
    container.reset();
    state.ResumeTiming();
    if (boxes != kBitProviders) {
      state.SkipWithError("the bit field does not show 64 boxes");
      return;
    }
  }
  state.counters["boxes"] = kBitProviders;
}
BENCHMARK(FillBitFieldOf64Providers)->Unit(benchmark::kMillisecond)->Iterations(20);

void FillRadioGroupOf200Entries(benchmark::State& state) {
  ChoicePage page(L"RadioGroup", L"Source", L"Source");
  for (auto _ : state) {
    state.PauseTiming();
    auto container = page.Make();
    state.ResumeTiming();
    container->SetActive(true);
    state.PauseTiming();
    const std::int32_t entries = RadioGroupEntries(page.parent);
    QApplication::processEvents();
    container.reset();
    state.ResumeTiming();
    // The count must be exactly 200. A further button, say for "(no source)", would make it 201
    // and fail the run.
    if (entries != kRadioEntries) {
      state.SkipWithError("the radio group does not show 200 entries");
      return;
    }
  }
  state.counters["entries"] = kRadioEntries;
}
BENCHMARK(FillRadioGroupOf200Entries)->Unit(benchmark::kMillisecond)->Iterations(20);

void FillComboThousand(benchmark::State& state) {
  TThousandItems provider;
  for (auto _ : state) {
    state.PauseTiming();
    // A new, empty box in each pass keeps this a first fill. It is made with the timer stopped,
    // but it is destroyed at the end of the loop body, after timing has resumed.
    QComboBox box;
    Qrbobjedit::TComboBoxItems items(&box);
    state.ResumeTiming();
    Qrbobjedit::FillGC_Items(items, nullptr, &provider, Platform::Guid::Null(), nullptr);
    Qrbobjedit::AdjustComboDropDownWidth(&box);
  }
}
BENCHMARK(FillComboThousand)->Unit(benchmark::kMillisecond)->Iterations(10);

void RefillComboThousand(benchmark::State& state) {
  TThousandItems provider;
  QComboBox box;
  Qrbobjedit::TComboBoxItems items(&box);
  // Filled once before the loop, so even the first timed pass has 1,000 old entries to replace.
  // That is the difference from FillComboThousand.
  Qrbobjedit::FillGC_Items(items, nullptr, &provider, Platform::Guid::Null(), nullptr);
  for (auto _ : state) {
    Qrbobjedit::FillGC_Items(items, nullptr, &provider, Platform::Guid::Null(), nullptr);
    Qrbobjedit::AdjustComboDropDownWidth(&box);
  }
}
BENCHMARK(RefillComboThousand)->Unit(benchmark::kMillisecond)->Iterations(10);

// A page control of two GUI frames of ten text fields each.
struct TabsPage {
  // The generic frame holds a single page control row, whose bound text lists the names of the two
  // other frames, separated by a comma. Those names must match the ones the loop registers.
  TabsPage() {
    std::vector<std::wstring> properties;
    for (const wchar_t* frameName : {L"BENCH_TAB_A", L"BENCH_TAB_B"}) {
      std::vector<QrbTest::TDefRow> rows;
      for (std::uint32_t e = 0; e < 10; ++e) {
        // The frame's name is part of the property's name, BENCH_TAB_A_0 to BENCH_TAB_B_9, so the
        // 20 names are distinct although row ids start at 1 again in each frame.
        properties.push_back(Platform::FormatW(L"%s_%u", frameName, e));
        labels.push_back(properties.back());
        rows.push_back({e + 1, 0, L"LabelEdit", labels.back().c_str(), labels.back().c_str(), 2000 + e});
      }
      provider.definitions.AddFrame(L"BENCH_TABS", frameName, rows);
    }
    provider.definitions.AddFrame(L"BENCH_TABS", Qrbobjedit::kGenericGUIFrame,
                                  {{1, 0, L"PageControl", L"BENCH_TAB_A,BENCH_TAB_B", L"", 3000}});
    // One object carries all 20 properties, so switching tabs does not change the selection.
    object = std::make_unique<QrbTest::TNamedXMLObject>(1, L"BENCH_TABS", properties);
    controller.Show({object.get()});
    controller.SelectByIndex(0);
    parent.resize(600, 800);
    parent.show();
  }
  std::deque<std::wstring> labels;
  QrbTest::TFixtureProvider provider;
  std::unique_ptr<QrbTest::TNamedXMLObject> object;
  QrbTest::TListController controller;
  QWidget parent;
};

void SwitchPageControlTabs(benchmark::State& state) {
  TabsPage tabs;
  Qrbobjedit::TQRBEditorContainer container(0x1120003, &tabs.parent, &tabs.controller, &tabs.provider);
  container.SetActive(true);
  QApplication::processEvents();
  auto* pages = tabs.parent.findChild<QTabWidget*>(QStringLiteral("EditorPageControl"));
  // Tested before the loop, since the index flipping below needs exactly two pages.
  if (!pages || pages->count() != 2) {
    state.SkipWithError("no page control of two pages");
    return;
  }
  // Flips between 1 and 0. QTabWidget does nothing when asked for the tab it already shows, so
  // each pass has to name the other one.
  int next = 1;
  for (auto _ : state) {
    pages->setCurrentIndex(next);
    QApplication::processEvents();
    next = 1 - next;
  }
}
BENCHMARK(SwitchPageControlTabs)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The signal options stepping through the 64 channels of a MADI-64: each step rebuilds the panels
// of the new signal (the rate is per signal).
void StepSignalOptions(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  // A missing device leaves madi null as well, so the test below covers both failures.
  Mpd_ns::IIOUnit* madi = device ? QrbTest::InsertSampleUnit(device, 1301, 99) : nullptr;
  if (!madi) return state.SkipWithError("no MADI-64");
  Bo_ns::TObjectsList listed(nullptr, L"BenchSignals");
  madi->ListPortSignals(0, 0xC0000001u, listed, 2);
  std::vector<Mpd_ns::IMPObject*> channels;
  // Takes the first 64 entries that hold an IMPObject and skips the others. A shorter list stops
  // the benchmark below, so the rate always rests on 64 signals.
  for (std::uint32_t i = 0; i < listed.Count() && channels.size() < 64; ++i)
    if (auto* channel = listed.GetItem(i).GetMPObject<Mpd_ns::IMPObject>()) channels.push_back(channel);
  if (channels.size() < 64) return state.SkipWithError("fewer than 64 signals");
  auto* frame = Mixplan::CreateFrame<Mixplan::TIOOptionsFrm>(nullptr);
  frame->resize(300, 600);
  frame->show();
  for (auto _ : state) {
    // All 64 channels are set in turn and the events handled once after the last, so a pass does
    // not include painting after each signal.
    for (Mpd_ns::IMPObject* channel : channels) frame->SetCurrentObject(channel, true);
    QApplication::processEvents();
  }
  // Looks at the panels left by the last channel; fewer than two means that the stepping did not
  // build the options.
  if (frame->ShownPanelNames().size() < 2) state.SkipWithError("no panels shown");
  Mixplan::FreeFrame(frame);
  // Turns the figure into a rate per signal: 5 iterations of 64 channels are 320 items.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(channels.size()));
}
BENCHMARK(StepSignalOptions)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  // Set before QApplication reads it; the 0 keeps a platform already chosen in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // The data library and the editor classes are set up before the fixtures, because ItemsModel
  // looks up the class broker in its constructor and the containers create editors by name.
  Bo_ns::InitQRBData();
  Qrbobjedit::RegisterBasicEditors();
  Qrbobjedit::RegisterProjectEditors();
  {
    // The inner block ends the fixtures' lives before main returns, so their widgets are destroyed
    // while the QApplication still exists.
    Page built;
    EditingPage editing;
    ItemsModel items;
    // The benchmark functions take no arguments of ours, so the fixtures reach them through these
    // pointers, which must be set before the run.
    page = &built;
    editingPage = &editing;
    itemsModel = &items;
    benchmark::RunSpecifiedBenchmarks();
    // Cleared before the block ends, so the pointers never refer to fixtures that have been
    // destroyed.
    page = nullptr;
    editingPage = nullptr;
    itemsModel = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
