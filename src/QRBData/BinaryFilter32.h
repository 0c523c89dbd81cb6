#pragma once
// The binary block format with 32-bit block IDs, options and sizes: the format of project
// files, object copies through memory and the hardware database files.
#include "QRBData/BinaryFilter.h"

namespace Bo_ns {

class TBinaryFilter32 : public TBinaryFilter {
 public:
  TBinaryFilter32(Platform::Stream* stream, std::uint32_t flags,
                  const TBlockFilterVersion* versions);
  TBinaryFilter32(const std::wstring& fileName, std::uint32_t flags,
                  const TBlockFilterVersion* versions);
  explicit TBinaryFilter32(TBlockFilter* parent);
  TBinaryFilter32(TBlockFilter* parent, Platform::Stream* stream, std::uint32_t flags);
  ~TBinaryFilter32() override;

  std::wstring GetFilterName() const override { return L"TBinaryFilter32"; }
  // Copies the current block's bytes (with its header when asked) into target.
  bool GetCurrentBOStream(Platform::Stream* target, std::int32_t filterType,
                          bool withHeader) override;
  // A root filter that wrote in first-call mode with a CRC appends its trailer here.
  void FinishStream() override;

 protected:
  const TBinaryBlockLayout& BlockLayout() const override;
  TBinaryFilter* MakeSubFilter() override;
  void ReturnFilter() override;
  TBinaryFilter* MakeInnerFilter(Platform::Stream* stream, std::uint32_t flags) override;
  const wchar_t* CompressLogPrefix() const override { return L"BF32"; }
  const char* NamedBOLockLabel() const override;
  void OnSubBlockFailed(TBinaryFilter* subFilter) override;
};

}  // namespace Bo_ns
