#pragma once
// The binary block format with 16-bit block IDs and 24-bit sizes: device files, the
// configuration sent to a device and every tree of binary format 1.
#include "QRBData/BinaryFilter.h"

namespace Bo_ns {

class TBigBinaryFilter : public TBinaryFilter {
 public:
  TBigBinaryFilter(Platform::Stream* stream, std::uint32_t flags,
                   const TBlockFilterVersion* versions);
  explicit TBigBinaryFilter(TBlockFilter* parent);
  TBigBinaryFilter(TBlockFilter* parent, Platform::Stream* stream, std::uint32_t flags);
  ~TBigBinaryFilter() override;

  std::wstring GetFilterName() const override { return L"TBigBinaryFilter"; }
  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;

 protected:
  std::int16_t DoIOBO_ST(const wchar_t* name, IBlockObject** object, std::uint32_t id);
  const TBinaryBlockLayout& BlockLayout() const override;
  TBinaryFilter* MakeSubFilter() override;
  void ReturnFilter() override;
  TBinaryFilter* MakeInnerFilter(Platform::Stream* stream, std::uint32_t flags) override;
  const wchar_t* CompressLogPrefix() const override { return L"BBF"; }
  const char* NamedBOLockLabel() const override;
};

}  // namespace Bo_ns
