#pragma once
// Scoped helpers of the edit controller: the fault guard around calls into slaves,
// visualizers and message handlers, a state bit held for a scope, and a GUI lock held for a
// scope. Each lets go also when an exception passes.
#include <cstdint>
#include <exception>
#include <utility>

#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

// Runs the call; an exception that passes is logged with the guard's label and rethrown.
// Processor faults are not caught here: the sanitizer builds cover them.
template <class Call>
void ECFaultGuard(const wchar_t* label, Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x102, L"Exception in %s: %S", label, error.what());
    throw;
  } catch (...) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x102, L"Exception in %s", label);
    throw;
  }
}

// Sets the bits for the scope; bits that were set already stay set afterwards.
class TECStateScope {
 public:
  TECStateScope(std::uint32_t& states, std::uint32_t bits) : states_(states), bits_(bits & ~states) {
    states_ |= bits;
  }
  ~TECStateScope() { states_ &= ~bits_; }
  TECStateScope(const TECStateScope&) = delete;
  TECStateScope& operator=(const TECStateScope&) = delete;

 private:
  std::uint32_t& states_;
  std::uint32_t bits_;
};

// LockGUI for the scope, UnlockGUI at its end.
template <class Controller>
class TECGUILockScopeT {
 public:
  explicit TECGUILockScopeT(Controller& controller) : controller_(controller) { controller_.LockGUI(); }
  ~TECGUILockScopeT() noexcept(false) {
    // An exception already on its way is not replaced by one from the unlock.
    if (std::uncaught_exceptions() > exceptions_) {
      try {
        controller_.UnlockGUI();
      } catch (...) {
      }
      return;
    }
    controller_.UnlockGUI();
  }
  TECGUILockScopeT(const TECGUILockScopeT&) = delete;
  TECGUILockScopeT& operator=(const TECGUILockScopeT&) = delete;

 private:
  Controller& controller_;
  int exceptions_ = std::uncaught_exceptions();
};

}  // namespace Qrbobjedit
