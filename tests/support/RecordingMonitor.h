#pragma once
// A progress monitor that records every call it gets as one line of text, and a fixture that
// starts and ends each test with no monitor installed:
//   using ProgressMonitorTest = QrbTest::MonitorFixture;
//   TEST_F(ProgressMonitorTest, ...) { OPM_SetMonitor(&monitor); ... monitor.calls ... }
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBUtil/ProgressMonitor.h"

namespace QrbTest {

// Records every call as one line, so a test can compare what reached the monitor.
class RecordingMonitor : public Qrbinfo_ns::IOPMProgressMonitor {
 public:
  std::vector<std::wstring> calls;

  void StartTask(const std::wstring& text, std::int32_t maximum) override {
    calls.push_back(L"StartTask " + text + L" " + std::to_wstring(maximum));
  }
  void SetMax(std::int32_t maximum) override {
    calls.push_back(L"SetMax " + std::to_wstring(maximum));
  }
  void SetPosition(std::int32_t position) override {
    calls.push_back(L"SetPosition " + std::to_wstring(position));
  }
  void SetTaskText(const std::wstring& text) override { calls.push_back(L"SetTaskText " + text); }
  void SetInfoText(const std::wstring& text) override { calls.push_back(L"SetInfoText " + text); }
  void EndTask(bool success) override { calls.push_back(success ? L"EndTask 1" : L"EndTask 0"); }
  void Hide() override { calls.push_back(L"Hide"); }
  void Show() override { calls.push_back(L"Show"); }
  void SetCancelCallback(Qrbinfo_ns::TOPMCancelCallback) override {
    calls.push_back(L"SetCancelCallback");
  }
  void SetTaskTextPos(const std::wstring& text, std::int32_t position) override {
    calls.push_back(L"SetTaskTextPos " + text + L" " + std::to_wstring(position));
  }
  void AddInfo(const std::wstring& text) override { calls.push_back(L"AddInfo " + text); }
  void AddWarning(const std::wstring& text) override { calls.push_back(L"AddWarning " + text); }
  void AddError(const std::wstring& text) override { calls.push_back(L"AddError " + text); }
  void Suspend() override { calls.push_back(L"Suspend"); }
  void Resume() override { calls.push_back(L"Resume"); }
};

class MonitorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Dispatcher::Instance().SetMainThread();
    Qrbinfo_ns::OPM_SetMonitor(nullptr);
  }
  void TearDown() override { Qrbinfo_ns::OPM_SetMonitor(nullptr); }

  RecordingMonitor monitor;
};

}  // namespace QrbTest
