#include "QRBUtil/MessageTable.h"

#include <atomic>
#include <cstdarg>
#include <cwchar>
#include <iterator>
#include <tuple>
#include <vector>

#include "Platform/DebugSink.h"
#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "QRBUtil/InfoFormatterState.h"
#include "QRBUtil/MessageBoxPresenter.h"

namespace Qrbinfo_ns {

namespace {

std::atomic<IMessageBoxPresenter*> g_presenter{nullptr};

const wchar_t* const kUnknownError = L"Unknown error";

const MessageTableEntry kFormatterMessages[] = {
    {0xA1000006, L"Could not create the message form."},
    {0xA1000005, L"An empty message list was assigned."},
    {0x81000002, L"Severity: %u\nType: %u\nModule: %u\nCode: %u"},
    {0xA1000007, L"Duplicate message %x:\n\nold text: %s\n\nnew text: %s"},
    {0x81000004,
     L"Help on integrated debug message output engine\n\nUsage:\t <appname> -debug:<flags> "
     L"[-csdepth:<depth>] [-file:<file>]\n\n<appname>:\t path and name of executable "
     L"file\n<flags>:\t combination of flags and message level\n<depth>:\t max. call stack depth "
     L"to display, 1-255\n\t if not available the message level will be used\n<file>:\t Save "
     L"output to file <file>-<date>-<nr>.log\n\nAvailable flags:\n0x00000200\t enable call stack "
     L"tracing\n0x00000400\t enable controls paint tracing\n0x00000800\t enable controls node/item "
     L"selection tracing\n0x00001000\t enable data layer type cast debug messages\n0x00002000\t "
     L"enable message generator debug messages \n\n0x00004000\t enable LM8800 device message "
     L"translator tracing \n\n0x00008000\t enable communication tracing \n\n0x00010000\t enable "
     L"thread management tracing\n\n0x00020000\t enable GUI tracing \n\n0x00040000\t enable plugin "
     L"tracing\n\n0x00080000\t enable plugin external device extension tracing\n\n0x00100000\t "
     L"enable script tracing \n\n0x00200000\t enable snmp tracing \n\n0x00400000\t enable "
     L"profiling\n\n0x00800000\t enable print tracing \n\n0x01000000\t enable HWDB fitter tracing "
     L"\n\nMessage level range : 0-6, 0 = only most serious messages, 6 = all messages\n\n"},
    {0x41000003, nullptr},
    {0x81000008,
     L"QRB INTERNAL MESSAGE\n\n"
     L"W\u00e4hrend die Anwendung lief, wurden Fehler aufgezeichnet. Sie sind in der "
     L"Datei\n\n%s\n\n"
     L"protokolliert. Bitte informieren Sie das QRB-Software-Team und senden Sie diese Datei "
     L"mit.\n\n"
     L"Diese Datei ersetzt die bisherigen ASSERT-Meldungen."},
    {0xA1000009,
     L"An exception occurred in the application.\nPlease restart %s.\nA dump file was created in "
     L"the start folder "
     L"of the application."},
};

const MessageTableEntry kFormatterTexts[] = {
    {0x43000001, L"%s +"},
    {0x43000002, L"%s -"},
    {0xA1000001, L"%s"},
};

int AnswerOfLetter(wchar_t letter) {
  switch (letter) {
    case L'O': return kAnswerOk;
    case L'C': return kAnswerCancel;
    case L'A': return kAnswerAbort;
    case L'R': return kAnswerRetry;
    case L'Y': return kAnswerYes;
    case L'N': return kAnswerNo;
    default: return kAnswerNone;
  }
}

// The answer of the button that "!" marks as the default, or none.
int DefaultAnswer(const std::wstring& letters) {
  const std::size_t mark = letters.find(L'!');
  if (mark == std::wstring::npos) return kAnswerNone;
  for (std::size_t i = mark + 1; i < letters.size(); ++i) {
    const wchar_t ch = letters[i];
    if (ch == L'!' || ch == L'M') continue;
    if (ch == L'T') {
      ++i;  // the countdown's digit
      continue;
    }
    return AnswerOfLetter(ch);
  }
  return kAnswerNone;
}

// The registered text of the code formatted with the arguments; an entry without text gives an
// empty text, an unregistered code "Unknown error". The table lock is not held while formatting.
std::wstring RegisteredText(TQRBInfoFormatter::State& st, std::uint32_t code, va_list args) {
  const wchar_t* format = nullptr;
  {
    std::lock_guard lock(st.mainLock);
    auto it = st.messageTable.find(code);
    if (it == st.messageTable.end()) return kUnknownError;
    format = it->second;
  }
  return format ? Platform::FormatWV(format, args) : std::wstring();
}

}  // namespace

IMessageBoxPresenter* SetMessageBoxPresenter(IMessageBoxPresenter* presenter) {
  return g_presenter.exchange(presenter);
}
IMessageBoxPresenter* GetMessageBoxPresenter() { return g_presenter.load(); }

void TQRBInfoFormatter::RegisterOwnTables() {
  State& st = *state_;
  {
    std::lock_guard lock(st.mainLock);
    st.messageTable.clear();
  }
  RegisterMessages(kFormatterMessages, static_cast<int>(std::size(kFormatterMessages)));
  RegisterMessages(kFormatterTexts, static_cast<int>(std::size(kFormatterTexts)));
}

bool TQRBInfoFormatter::RegisterMessages(const MessageTableEntry* table, int count) {
  if (!table || count < 1) {
    ShowMessageID(0xA1000005, L"");
    return false;
  }
  State& st = *state_;
  // Duplicates are reported after the lock is released: a box waits for the user, and every
  // other thread's logging would wait with it.
  std::vector<std::tuple<std::uint32_t, std::wstring, std::wstring>> duplicates;
  {
    std::lock_guard lock(st.mainLock);
    for (int i = 0; i < count; ++i) {
      const MessageTableEntry& entry = table[i];
      auto it = st.messageTable.find(entry.code);
      if (it != st.messageTable.end()) {
        const wchar_t* oldText = it->second ? it->second : L"";
        const wchar_t* newText = entry.text ? entry.text : L"";
        if (std::wcscmp(oldText, newText) != 0)
          duplicates.emplace_back(entry.code, oldText, newText);
      }
      st.messageTable[entry.code] = entry.text;
    }
  }
  for (const auto& [code, oldText, newText] : duplicates) {
    ShowMessageID(0xA1000007, L"", code, oldText.c_str(), newText.c_str());
  }
  return true;
}

int TQRBInfoFormatter::ShowMessageID(std::uint32_t code, const wchar_t* letters, ...) {
  va_list args;
  va_start(args, letters);
  const std::wstring text = RegisteredText(*state_, code, args);
  va_end(args);
  return ShowMessageBox(code, text, letters ? letters : L"");
}

int TQRBInfoFormatter::ShowMessageBox(std::uint32_t code, const std::wstring& text,
                                      const std::wstring& letters) {
  State& st = *state_;
  bool automatic = st.quiet.load();
  if (!automatic) {
    std::lock_guard lock(st.mainLock);
    automatic = st.automaticCodes.count(code) != 0;
  }
  if (automatic) return AutoAnswerMessage(code, text, letters);

  const MessageBoxRequest request{MessageKind(code), text, code, letters};
  // Without a presenter (headless) the box is answered as if Enter was pressed: the default
  // button, else the automatic answer.
  auto answerHeadless = [&]() {
    const int answer = DefaultAnswer(letters);
    if (answer == kAnswerNone) return AutoAnswerMessage(code, text, letters);
    PrintMessage(0x20004, L"Displayed message: \"%s\" Result: %d", text.c_str(), answer);
    return answer;
  };
  auto present = [&]() {
    IMessageBoxPresenter* presenter = GetMessageBoxPresenter();
    return presenter ? presenter->ShowMessageBox(request) : answerHeadless();
  };
  try {
    if (!GetMessageBoxPresenter()) return answerHeadless();
    Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
    if (dispatcher.IsMainThread()) return present();
    // Boxes of other threads are shown on the main thread while the caller waits.
    int result = 0;
    dispatcher.Send([&] { result = present(); });
    return result;
  } catch (...) {
    Platform::DebugOutput(GetMessageText(0xA1000006));
    return kAnswerNone;
  }
}

int TQRBInfoFormatter::AutoAnswerMessage(std::uint32_t, const std::wstring& text,
                                         const std::wstring& letters) {
  int result = 0;
  auto has = [&](wchar_t ch) { return letters.find(ch) != std::wstring::npos; };
  if (has(L'A')) result = kAnswerAbort;
  if (has(L'R')) result = kAnswerRetry;
  if (has(L'C')) result = kAnswerCancel;
  if (has(L'N')) result = kAnswerNo;
  if (has(L'O')) result = kAnswerOk;
  if (has(L'Y')) result = kAnswerYes;
  PrintMessage(0x20004, L"Displayed message: \"%s\" Result: %d", text.c_str(), result);
  return result;
}

void TQRBInfoFormatter::SetInteractive(bool interactive) { state_->quiet.store(!interactive); }

void TQRBInfoFormatter::SetAutoAnswer(std::uint32_t code, bool automatic) {
  State& st = *state_;
  std::lock_guard lock(st.mainLock);
  if (automatic) st.automaticCodes.insert(code);
  else st.automaticCodes.erase(code);
}

std::wstring TQRBInfoFormatter::GetMessageText(std::uint32_t code, ...) {
  va_list args;
  va_start(args, code);
  const std::wstring text = RegisteredText(*state_, code, args);
  va_end(args);
  return Platform::FormatW(L"%08X: ", code) + text;
}

}  // namespace Qrbinfo_ns
