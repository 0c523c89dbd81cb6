#pragma once
// Masks the write times of every file header in an exported file, so that two exports of the same
// object compare byte-equal. Each header ("QG6" or "QX9", four characters with the terminator)
// carries its write time four bytes after its tag; nested headers are written a moment later,
// so the same time (or the next second) is masked wherever else it stands. The file's last four
// bytes, its check sum over everything before them, the write times included, go as well.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace QrbTest {

inline void MaskHeaderWriteTimes(std::string& bytes) {
  std::vector<std::string> times;
  for (const char* tag : {"QG6", "QX9"})
    for (std::size_t at = bytes.find(std::string(tag, 4)); at != std::string::npos && at + 12 <= bytes.size();
         at = bytes.find(std::string(tag, 4), at + 4)) {
      std::uint32_t written = 0;
      std::memcpy(&written, bytes.data() + at + 8, 4);
      for (std::uint32_t near : {written, written + 1u})
        times.emplace_back(reinterpret_cast<const char*>(&near), 4);
      bytes.replace(at + 8, 4, 4, '\0');
    }
  for (const std::string& time : times)
    for (std::size_t at = bytes.find(time); at != std::string::npos; at = bytes.find(time, at + 4))
      bytes.replace(at, 4, 4, '\0');
  if (!times.empty() && bytes.size() >= 4) bytes.replace(bytes.size() - 4, 4, 4, '\0');
}

}  // namespace QrbTest
