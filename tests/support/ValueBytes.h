#pragma once
// Moves one block value the way the binary filters do (stream data, then a fixed size or a
// length prefix, then back into the value), and captures the log lines an action writes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockValue;
}

namespace QrbTest {

using Bytes = std::vector<std::uint8_t>;

Bytes WriteBytes(Bo_ns::IBlockValue& value, bool wide, std::int32_t scratchSize = 65535);
// Returns how many of the bytes the value took.
std::size_t ReadBytes(Bo_ns::IBlockValue& value, bool wide, const Bytes& bytes, std::int32_t scratchSize = 65535);
Bytes Concat(Bytes head, std::size_t zeros);
// Every log line written while the action runs, with every category and severity enabled.
std::vector<std::wstring> CaptureLog(const std::function<void()>& action);
bool AnyContains(const std::vector<std::wstring>& lines, const std::wstring& part);

}  // namespace QrbTest
