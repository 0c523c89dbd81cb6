#pragma once
// The record that ties a data class to the editor frame that shows it.
#include <string>

namespace Qrbapp {

// In place of a class reference of a frame class: the GUI side derives one per frame class
// and creates its frames through it; the core only holds and compares these.
class FrameClass {
 public:
  virtual ~FrameClass() = default;
  virtual const wchar_t* GetClassName() const = 0;
};

struct TMPFrameInfo {
  TMPFrameInfo() = default;
  TMPFrameInfo(const TMPFrameInfo&) = default;
  TMPFrameInfo& operator=(const TMPFrameInfo&) = default;
  TMPFrameInfo(const FrameClass* frameClass, const std::wstring& caption)
      : frameClass(frameClass), caption(caption) {}

  const FrameClass* frameClass = nullptr;  // none for a data class without editor
  std::wstring caption;
};

// The one shared empty record that stands for a data class without editor.
const TMPFrameInfo& GetEmptyFrameInfo();

}  // namespace Qrbapp
