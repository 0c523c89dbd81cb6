#pragma once
// Records the message boxes that core code asks for and answers them with a set answer, for
// its lifetime (installed as the process's presenter on the calling, main, thread).
//
//   QrbTest::MessageBoxRecorder boxes(Qrbinfo_ns::kAnswerNo);
//   ... boxes.codes holds the message codes in order
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBUtil/MessageBoxPresenter.h"

namespace QrbTest {

class MessageBoxRecorder : public Qrbinfo_ns::IMessageBoxPresenter {
 public:
  explicit MessageBoxRecorder(int answer = Qrbinfo_ns::kAnswerOk) : answer(answer) {
    Platform::Dispatcher::Instance().SetMainThread();
    previous_ = Qrbinfo_ns::SetMessageBoxPresenter(this);
  }
  ~MessageBoxRecorder() override { Qrbinfo_ns::SetMessageBoxPresenter(previous_); }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
    codes.push_back(request.code);
    texts.push_back(request.text);
    return answer;
  }

  int answer;
  std::vector<std::uint32_t> codes;
  std::vector<std::wstring> texts;

 private:
  Qrbinfo_ns::IMessageBoxPresenter* previous_ = nullptr;
};

}  // namespace QrbTest
