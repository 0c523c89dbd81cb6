#pragma once
// What the main window and the frames on its tool pages say to each other: the page messages
// and the record of the tab query, through which a frame names what its page counts and the
// hint of its tab.
#include <cstdint>
#include <string>

namespace Mixplan {

inline constexpr std::uint32_t kMsgToolPageShown = 1030;
inline constexpr std::uint32_t kMsgToolPageLeft = 1031;
inline constexpr std::uint32_t kMsgToolPageQuery = 1032;
inline constexpr std::uint32_t kMsgToolPageRegister = 1234;
// A selection report of a controller, or an object for the navigator (lParam).
inline constexpr std::uint32_t kMsgNavigatorObject = 1078;

// What a tool page counts: the number its tab caption shows.
class IToolPageCount {
 public:
  virtual std::uint32_t GetToolPageCount() = 0;

 protected:
  ~IToolPageCount() = default;
};

// The record behind wParam of the tab query: the frame fills both; a frame without anything to
// count leaves the object null.
struct TToolTabQuery {
  IToolPageCount* object = nullptr;
  std::wstring text;
};

// The tab caption of a count: above 99 the infinity sign.
std::wstring ToolTabCaption(const std::wstring& caption, std::uint32_t count);

}  // namespace Mixplan
