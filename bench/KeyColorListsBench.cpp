// The key page's colour lists offscreen, on a key of the sample's fader module and a fader
// channel of its device, with the palette's user colours all given: each list built anew for
// its object (columns, drop-down colours, rows), and 1,000 updates of the same object with an
// unchanged "LastChange", which build nothing and paint nothing (the targets: under 50 ms and
// under 2 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "EditorFixtures.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/QRBEditColors.h"
#include "Mixplan/QRBEditKeyColors.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/SampleNetDevice.h"

namespace {

// Sets up a key and a fader channel with a colour list editor for each, in one shown parent
// widget, and times how the lists are built and how quickly an unchanged object is passed over.
// The constructor prepares the model and calls Make once per object; whatever cannot be made stays
// null, and the benchmark concerned reports an error instead of running. The benchmarks reach the
// editors through the global page pointer, which main sets only while the ColourPage exists.
struct ColourPage {
  ColourPage() {
    device = scope.AddSampleDevice(L"Hall");
    auto* global = dynamic_cast<Mpd_ns::TGlobalData*>(scope.Project()->GetGlobalData());
    auto* palettes = global ? dynamic_cast<Mpd_ns::TColorPalettes*>(global->GetPalettes()) : nullptr;
    // Adds colours until palette 0 has no free user entry, which relies on each call using one up.
    // The step changes all three colour bytes: the first code is 0xFF203040, the second
    // 0xFF213243.
    for (std::uint32_t i = 0; palettes && palettes->Size() > 0 && palettes->PaletteAt(0)->GetFreeUserColorCount() > 0; ++i)
      palettes->AddColorCode(0xFF000000u | (0x203040u + i * 0x010203u));
    auto* fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    if (fader) fader->SetMixer(0);
    // The key is taken from the default unit and not from the fader itself, so the mixer is set
    // before that unit is asked for.
    auto* shared = fader ? dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(true)) : nullptr;
    key = shared ? dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(1, false)) : nullptr;
    // Stops at five colours, matching the five property names given to the key editor below, or
    // earlier when AddColor refuses.
    if (key)
      while (key->GetColorCount() < 5 && key->AddColor()) {
      }
    Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
    auto* channels = audio ? dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->GetFaderChannels()) : nullptr;
    channel = channels ? dynamic_cast<Mpd_ns::TFaderCh*>(channels->InsertNew(-1)) : nullptr;
    parent.resize(600, 400);
    parent.show();
    if (key) keys = Make(keyController, key, L"KeyColorList", L"$EnableAddRemove:1;$EnableLogic:1",
                         L"KeyColor0,KeyColor1,KeyColor2,KeyColor3,KeyColor4", keyDefinition);
    if (channel) colours = Make(channelController, channel, L"ColorList", L"$EnableFlash:1", L"Color", channelDefinition);
  }
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> Make(QrbTest::TListController& controller, Mpd_ns::TMPXMLObject* object,
                                                  const wchar_t* alias, const wchar_t* options, const wchar_t* property,
                                                  Hwinfo_ns::TXMLGUIControlDef& definition) {
    // The object is shown and selected before the editor is created, so the controller already has
    // a selection when the editor is activated.
    controller.Show({object});
    controller.SelectByIndex(0);
    definition.SetPropertyText(L"Options", options);
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
        Qrbobjedit::CreateEditor(alias, nullptr, &parent, &controller, property));
    // No editor came out for this alias; the null pointer is handed on and checked by the
    // benchmarks.
    if (!editor) return editor;
    editor->SetDefinition(&definition);
    editor->SetLabel(L"Colours");
    editor->SetActive(true);
    // Handles the events queued by creating and activating the editor, so that they do not fall
    // into the first timed iteration.
    QApplication::processEvents();
    return editor;
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TKey* key = nullptr;
  Mpd_ns::TFaderCh* channel = nullptr;
  QWidget parent;
  QrbTest::TListController keyController;
  QrbTest::TListController channelController;
  Hwinfo_ns::TXMLGUIControlDef keyDefinition{nullptr};
  Hwinfo_ns::TXMLGUIControlDef channelDefinition{nullptr};
  // The editors are declared last and so destroyed first, while the definitions, controllers and
  // parent widget they were given still exist.
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> keys;
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> colours;
};

// Benchmark functions receive only their state, so the page reaches them through this pointer. It
// does not own the page.
ColourPage* page = nullptr;

void KeyColourListBuilt(benchmark::State& state) {
  auto* editor = page ? dynamic_cast<Qrbobjedit::TQRBEdit_KeyColors*>(page->keys.get()) : nullptr;
  if (!editor) {
    state.SkipWithError("no key colour list");
    return;
  }
  for (auto _ : state) {
    // Emptying the editor first forces a full build; a second DoUpdate on the same unchanged
    // object would build nothing. The measured time covers both calls.
    editor->DoUpdateEmpty();
    editor->DoUpdate();
  }
  state.counters["rows"] = static_cast<double>(editor->GetEntryNames().size());
  // Adds the column colours and the entries of the drop-down list into one figure.
  state.counters["colours"] = static_cast<double>(editor->GetColumnColors().size()) + editor->GetColorList()->count();
}
BENCHMARK(KeyColourListBuilt)->Unit(benchmark::kMillisecond)->Iterations(50);

void ColourListBuilt(benchmark::State& state) {
  auto* editor = page ? dynamic_cast<Qrbobjedit::TQRBEdit_Colors*>(page->colours.get()) : nullptr;
  if (!editor) {
    state.SkipWithError("no colour list");
    return;
  }
  for (auto _ : state) {
    // As with the key list, the editor is emptied so that the update has to build again.
    editor->DoUpdateEmpty();
    editor->DoUpdate();
  }
  state.counters["colours"] = static_cast<double>(editor->GetColumnColors().size()) + editor->GetColorList()->count();
}
BENCHMARK(ColourListBuilt)->Unit(benchmark::kMillisecond)->Iterations(50);

template <class T>
void ThousandUnchanged(benchmark::State& state, T* editor) {
  if (!editor) {
    state.SkipWithError("no list");
    return;
  }
  // This untimed update brings the list up to date, so the build count taken next must stay the
  // same throughout the loop.
  editor->DoUpdate();
  const std::int32_t builds = editor->GetRebuildCount();
  // One iteration is 1,000 updates, so a result in milliseconds reads as microseconds per update:
  // 2 ms means 2 µs each.
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) editor->DoUpdate();
  // Checked once after the loop: a single rebuild among all the updates marks the whole run as
  // failed, since its time would no longer describe unchanged updates.
  if (editor->GetRebuildCount() != builds) state.SkipWithError("an unchanged update built the rows");
}

void KeyColourListThousandUnchangedUpdates(benchmark::State& state) {
  ThousandUnchanged(state, page ? dynamic_cast<Qrbobjedit::TQRBEdit_KeyColors*>(page->keys.get()) : nullptr);
}
BENCHMARK(KeyColourListThousandUnchangedUpdates)->Unit(benchmark::kMillisecond)->Iterations(20);

void ColourListThousandUnchangedUpdates(benchmark::State& state) {
  ThousandUnchanged(state, page ? dynamic_cast<Qrbobjedit::TQRBEdit_Colors*>(page->colours.get()) : nullptr);
}
BENCHMARK(ColourListThousandUnchangedUpdates)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede QApplication, which picks its platform plugin on construction. The last
  // argument 0 keeps a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Bo_ns::InitQRBData();
  // Make creates its editors by alias, so both registrations have to be done before the ColourPage
  // is constructed.
  Qrbobjedit::RegisterBasicEditors();
  Qrbobjedit::RegisterProjectEditors();
  {
    // The inner block destroys the page and its widgets before the QApplication, which must
    // outlive them. The pointer is reset first, so it never refers to a destroyed page.
    ColourPage colours;
    page = &colours;
    benchmark::RunSpecifiedBenchmarks();
    page = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
