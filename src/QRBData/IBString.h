#pragma once
// A value that pairs an ID number with a short name: interface names per interface number,
// bus names per bus number, location names per location ID. Its text form begins with the
// number in hexadecimal; its binary form is a fixed record of the number and N characters.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BString.h"

namespace Bo_ns {

class IIBString {
 public:
  virtual TBBaseStringIntf* GetString() = 0;
  virtual std::uint32_t GetID() = 0;

 protected:
  ~IIBString() = default;
};

template <typename T, int N>
class TIBString : public TBString<N>, public IIBString {
 public:
  TIBString() = default;
  // The bare string (not the text form); ID 0.
  explicit TIBString(const wchar_t* text);
  TIBString(const TIBString& other) : TBString<N>(other), id_(other.id_) {}
  TIBString& operator=(const TIBString& other);
  ~TIBString() override = default;

  // Empty text and ID 0 (Clear keeps the ID).
  void Reset() override;
  // "0x" + the ID in 8 (16-bit: 4) upper-case hexadecimal digits + " " + the text.
  std::wstring GetText() override;
  // Parses the text form; true when the ID or the text changed.
  bool SetText(const std::wstring& text) override;
  std::wstring GetTypeName() override;
  // Replaces the string; the ID stays.
  TIBString& operator=(const std::wstring& text) override;
  std::int32_t GetValueKind() override { return 4; }
  void* GetStreamData(TBlockFilter* filter, bool wide, std::uint8_t* flag, void* scratch,
                      std::int32_t scratchSize) override;
  void SetStreamData(TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                     void* bytes) override;
  std::int32_t GetFixedSize(TBlockFilter*, bool wide) override {
    return static_cast<std::int32_t>(sizeof(T)) + (wide ? 2 * N : N);
  }

  TBBaseStringIntf* GetString() override { return this; }
  std::uint32_t GetID() override { return id_; }

 private:
  // Exists only between GetStreamData and SetStreamData.
  std::unique_ptr<std::uint8_t[]> buffer_;
  T id_ = 0;
};

extern template class TIBString<std::uint32_t, 32>;
extern template class TIBString<std::uint32_t, 16>;
extern template class TIBString<std::uint16_t, 16>;

}  // namespace Bo_ns
