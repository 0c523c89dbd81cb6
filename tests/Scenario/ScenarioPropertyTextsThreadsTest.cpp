// Executor tasks read the texts of real devices and units while the main thread sets them:
// every read gives a whole text, and ThreadSanitizer sees no race.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"
#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

namespace ScenarioTextThreadsCase {

namespace {

// Each text a run of one letter, so that a read of a half-assigned one shows as mixed letters.
std::wstring Text(int round, std::size_t length) {
  return std::wstring(length - static_cast<std::size_t>(round % 5), static_cast<wchar_t>(L'A' + round % 26));
}

// One of the texts written here: a run of one capital letter.
bool Uniform(const std::wstring& text) {
  if (text.empty() || text.front() < L'A' || text.front() > L'Z') return false;
  for (wchar_t ch : text)
    if (ch != text.front()) return false;
  return true;
}

// Reads the texts of its objects again and again until it is stopped.
class TextReader : public TQRBAsyncTaskBase {
 public:
  // The texts the objects hold before the writes start are whole too.
  TextReader(IQRBAsyncService* service, std::vector<IMPObject*> objects)
      : TQRBAsyncTaskBase(1, service, L"TEXTS"), objects_(std::move(objects)) {
    for (IMPObject* object : objects_)
      for (const wchar_t* name : {L"Name", L"Label"})
        before_.push_back(object->AsPM()->GetPropertyText(name, nullptr, L""));
  }
  ~TextReader() override { Detach(); }
  void Execute() override {
    while (!IsStopped()) {
      for (IMPObject* object : objects_) {
        for (const wchar_t* name : {L"Name", L"Label"}) {
          const std::wstring text = object->AsPM()->GetPropertyText(name, nullptr, L"");
          if (!Uniform(text) && std::find(before_.begin(), before_.end(), text) == before_.end()) {
            if (torn.fetch_add(1) == 0) sample = text;
          }
        }
      }
      ++rounds;
    }
  }
  std::atomic<int> torn{0};
  std::atomic<int> rounds{0};
  std::wstring sample;  // the first torn text, written once by the run, read after it

 private:
  std::vector<IMPObject*> objects_;
  std::vector<std::wstring> before_;
};

}  // namespace

TEST(ScenarioTextThreads, ExecutorTasksReadingTextsWhileTheMainThreadSetsThemSeeWholeTexts) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  IBaseDevice* device = build.AddNetDevice();
  ASSERT_NE(device, nullptr);
  std::vector<IMPObject*> objects{device->AsMPO()};
  if (IIOUnit* unit = device->GetIOUnit(1)) objects.push_back(unit->AsMPO());
  TQRBAsynchServiceBase service;
  std::vector<TQRBAsyncTaskPtr<TextReader>> readers;
  for (int i = 0; i < 3; ++i) {
    readers.push_back(TQRBAsyncTaskBase::Make<TextReader>(&service, objects));
    ASSERT_NE(readers.back()->GetExecutor(), nullptr);
    ASSERT_TRUE(readers.back()->Start(false));
  }
  // The device's name and the unit's label, each set as an editor sets it.
  for (int round = 0; round < 300; ++round) {
    EXPECT_NE(device->AsMPO()->AsPM()->SetPropertyText(L"Name", Text(round, 12)), 0);
    for (std::size_t i = 1; i < objects.size(); ++i) objects[i]->AsEO()->SetLabel(Text(round + 1, 12));
    if (round % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (auto& reader : readers)
    while (reader->rounds.load() < 5 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
  int torn = 0;
  for (auto& reader : readers) {
    EXPECT_GE(reader->rounds.load(), 5);
    reader->Cancel();
    torn += reader->torn.load();
    if (!reader->sample.empty()) ADD_FAILURE() << "read " << std::string(reader->sample.begin(), reader->sample.end());
  }
  readers.clear();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L""), Text(299, 12));
}

}  // namespace ScenarioTextThreadsCase
