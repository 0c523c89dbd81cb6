// The multi link list offscreen: a logic link list over an object with 64 logic-ID properties,
// built anew for the object (the rows, their captions and source texts, the list's height), and
// 1,000 updates of the same object with an unchanged "LastChange", which build nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "EditorFixtures.h"
#include "Mixplan/QRBEditLogicLink.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Mixplan/QRBEditGroup.h"
#include "Platform/Format.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"

namespace {

// Times how a link list editor fills itself, without a visible screen. Main sets up Qt and the
// editor registry, builds one page with an object of 64 logic IDs and hands it to both benchmarks
// through a global pointer. The page finds the list editor inside its container and gives it the
// names of all the properties; the benchmarks then drive that editor directly, one forcing a
// rebuild on each pass and the other checking that none happens.
constexpr int kLinkProperties = 64;

// An object whose 64 properties are logic IDs of its own.
class TLogicIDsObject : public Mpd_ns::TMPXMLObject {
 public:
  TLogicIDsObject(std::uint32_t id, const std::wstring& className) : TMPXMLObject(nullptr, id, 0, 0, className) {
    const Bo_ns::ttyp type(&Mpd_ns::CLSID_TLogicID, Bo_ns::TQRBVarParam());
    for (int i = 0; i < kLinkProperties; ++i) {
      ids.push_back(std::make_unique<Mpd_ns::TLogicID>(0u, Mpd_ns::LOGICID_DETACHED));
      ids.back()->SetName(Platform::FormatW(L"Logic %d", i));
      names.push_back(Platform::FormatW(L"L%d", i));
      Bo_ns::TQRBPropertyInfoTypesEx description(names.back().c_str(), type,
                                                 Bo_ns::tstor(static_cast<Bo_ns::IQRBClass*>(ids.back().get())),
                                                 Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
      AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
    }
  }
  // The property descriptions get raw pointers to these objects; holding each by unique_ptr keeps
  // its address when the vector grows.
  std::vector<std::unique_ptr<Mpd_ns::TLogicID>> ids;
  std::vector<std::wstring> names;
};

struct LinkPage {
  LinkPage() {
    provider.definitions.AddFrame(L"BENCH_LINKS", Qrbobjedit::kGenericGUIFrame,
                                  {{1, 0, L"LogicLinkMulti", L"L0", L"Logic", 1001}});
    object = std::make_unique<TLogicIDsObject>(1, L"BENCH_LINKS");
    controller.Show({object.get()});
    controller.SelectByIndex(0);
    parent.resize(600, 800);
    parent.show();
    container = std::make_unique<Qrbobjedit::TQRBEditorContainer>(0x1120003, &parent, &controller, &provider);
    container->SetActive(true);
    QApplication::processEvents();
    Qrbobjedit::TQRBEditorGUIFrame* frame = container->GetCurrentFrame();
    Qrbobjedit::TQRBEdit_EDGroup* root = frame ? frame->GetRootEditor() : nullptr;
    // If no child matches, editor stays null and both benchmarks report an error instead of
    // running.
    if (root)
      for (Qrbobjedit::TQRBEditorBase* child : root->GetChildren())
        if (auto* multi = dynamic_cast<Qrbobjedit::TQRBEdit_LogicLinkMulti*>(child)) editor = multi;
    // The frame was declared with L0 alone; the joined list L0,L1 and so on to L63 is what gives
    // the editor its 64 rows.
    std::wstring all;
    for (const std::wstring& name : object->names) all += (all.empty() ? L"" : L",") + name;
    if (editor) editor->SetProperty(all);
  }
  ~LinkPage() { container.reset(); }
  QrbTest::TFixtureProvider provider;
  std::unique_ptr<TLogicIDsObject> object;
  QrbTest::TListController controller;
  QWidget parent;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> container;
  Qrbobjedit::TQRBEdit_LogicLinkMulti* editor = nullptr;
};

// Benchmarks are registered before main runs and take no page argument, while the page needs a
// QApplication; main sets this for the duration of the run.
LinkPage* linkPage = nullptr;

void RebuildSixtyFourRows(benchmark::State& state) {
  Qrbobjedit::TQRBEdit_LogicLinkMulti* editor = linkPage->editor;
  if (!editor) {
    state.SkipWithError("no logic link list on the page");
    return;
  }
  for (auto _ : state) {
    // Emptying first forces the build: a repeated DoUpdate on an unchanged object leaves the rows
    // alone.
    editor->DoUpdateEmpty();
    editor->DoUpdate();
  }
  state.counters["rows"] = static_cast<double>(editor->GetRows().size());
}
BENCHMARK(RebuildSixtyFourRows)->Unit(benchmark::kMillisecond)->Iterations(50);

void ThousandUnchangedUpdates(benchmark::State& state) {
  Qrbobjedit::TQRBEdit_LogicLinkMulti* editor = linkPage->editor;
  if (!editor) {
    state.SkipWithError("no logic link list on the page");
    return;
  }
  // Any build still due happens here, so the count taken next must stay the same through all
  // 20,000 updates.
  editor->DoUpdate();
  const std::int32_t builds = editor->GetRebuildCount();
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) editor->DoUpdate();
  if (editor->GetRebuildCount() != builds) state.SkipWithError("an unchanged update built the rows");
}
BENCHMARK(ThousandUnchangedUpdates)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform on construction; the 0 keeps a value
  // already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Bo_ns::InitQRBData();
  Qrbobjedit::RegisterBasicEditors();
  Qrbobjedit::RegisterProjectEditors();
  {
    // The inner scope destroys the page and its widgets while the application object still exists,
    // as Qt requires.
    LinkPage page;
    linkPage = &page;
    benchmark::RunSpecifiedBenchmarks();
    linkPage = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
