#pragma once
// The seam between the runtime protocol and whatever can show a message box. Core code asks
// for boxes only through TQRBInfoFormatter::ShowMessageID/ShowMessageBox; the GUI installs a
// presenter (the message form) at start and removes it before it goes away. Without one
// (headless runs, tests) the protocol answers every box itself and logs the answer.
#include <cstdint>
#include <string>

namespace Qrbinfo_ns {

// Answers, as the buttons report them (0 = no answer, e.g. the box could not be shown).
enum MessageBoxAnswer : int {
  kAnswerNone = 0,
  kAnswerOk = 1,      // "O"
  kAnswerCancel = 2,  // "C" (also Esc)
  kAnswerAbort = 3,   // "A"
  kAnswerRetry = 4,   // "R"
  kAnswerYes = 6,     // "Y"
  kAnswerNo = 7,      // "N"
};

// One box, as the message form needs it.
struct MessageBoxRequest {
  // Box kind, bits 29-31 of the code: 1 "Warning", 3 "Confirmation", 4 "Information",
  // 5 "Error"; 0, 2, 6 and 7 keep the form's own caption "QRBMsgForm" and show no icon.
  int kind = 0;
  // The finished message text (already formatted).
  std::wstring text;
  // The message code; the form shows it as eight hexadecimal digits on its icon.
  std::uint32_t code = 0;
  // Answer letters, read left to right, passed on unchanged:
  //   "O" OK (1), "C" Cancel (2), "A" Abort (3), "R" Retry (4), "Y" Yes (6), "N" No (7);
  //   "!" makes the next button the default (Enter); "M" shows the more-information line
  //   (first "M" only); "T" plus one digit is a countdown in seconds before the buttons can be
  //   used (a non-digit counts as 0). An empty string means "O". Any other character yields a
  //   button without caption and answer 0.
  std::wstring letters;
};

class IMessageBoxPresenter {
 public:
  virtual ~IMessageBoxPresenter() = default;
  // Shows one box modally and returns the answer of the button chosen (a MessageBoxAnswer
  // value; Esc gives 2 even without a Cancel button). Always called on the main thread: the
  // protocol brings requests of other threads there through the dispatcher and keeps the
  // caller waiting. The presenter logs the "Displayed message" line as the form does.
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
};

// Installs the process's presenter (null removes it) and returns the one installed before.
// The GUI installs it on the main thread before the first box and removes it before it is
// destroyed; reading it is safe from any thread.
IMessageBoxPresenter* SetMessageBoxPresenter(IMessageBoxPresenter* presenter);
IMessageBoxPresenter* GetMessageBoxPresenter();

}  // namespace Qrbinfo_ns
