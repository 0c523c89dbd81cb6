#pragma once
// THWQChannels: which audio channels of a part or a signal a caller wants, by signal direction
// and audio type, by channel association and I/O type, optionally one channel per value.
#include <cstdint>
#include <vector>

namespace Hwinfo_ns {

// The base of the database's query objects.
template <int N>
class CHWQBase {
 public:
  virtual ~CHWQBase() = default;
  virtual std::uint64_t GetQueryValue() = 0;
};

using TIOType = std::uint8_t;
using TAudioType = std::uint32_t;

constexpr std::uint32_t HWQ_DISTINCT_ASSOC = 0x1;
constexpr std::uint32_t HWQ_DISTINCT_IOTYPE = 0x2;
constexpr std::uint32_t HWQ_DIR_FLAG_SET = 0x80000000u;
constexpr std::uint32_t HWQ_DIR_FLAG_CLEAR = 0x40000000u;

class THWQChannels : public CHWQBase<1> {
 public:
  THWQChannels() = default;
  THWQChannels(const THWQChannels&) = delete;
  THWQChannels& operator=(const THWQChannels&) = delete;
  ~THWQChannels() override;

  std::uint64_t GetQueryValue() override { return 0; }

  // A null or empty vector removes the filter; otherwise a copy is kept.
  void SetIOTypeInclude(const std::vector<TIOType>* types);
  void SetAudioTypeInclude(const std::vector<TAudioType>* types);
  // Keeps bit 31 when set, else bit 30 when set, else 0.
  void SetDirectionInclude(std::uint32_t direction);

  bool FiltersByAssoc() const;
  bool IsAssocExcluded(std::uint32_t assoc) const;
  bool IsAssocIncluded(std::uint32_t assoc) const;
  bool FiltersByIOType() const;
  bool IsIOTypeExcluded(TIOType type) const;
  bool IsIOTypeIncluded(TIOType type) const;
  bool FiltersBySignal() const;
  bool IsDirectionExcluded(bool ioFlag) const;
  bool IsDirectionIncluded(bool ioFlag) const;
  bool IsAudioTypeExcluded(TAudioType type) const;
  bool IsAudioTypeIncluded(TAudioType type) const;

  std::uint32_t flags = 0;
  std::vector<std::uint32_t>* assocExclude = nullptr;
  std::vector<std::uint32_t>* assocInclude = nullptr;
  std::vector<TIOType>* ioTypeExclude = nullptr;
  std::vector<TIOType>* ioTypeInclude = nullptr;
  std::vector<TAudioType>* audioTypeExclude = nullptr;
  std::vector<TAudioType>* audioTypeInclude = nullptr;
  std::uint32_t directionInclude = 0;
  std::uint32_t directionExclude = 0;
};

}  // namespace Hwinfo_ns
