#pragma once
// What the project model's fuzz targets share: the model started once per process, and a
// filter of one of the five block formats chosen by the input's first byte.
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/BlockFormats.h"

inline constexpr int kModelFormats = 5;

inline void StartModel() {
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(), true);
  (void)started;
}

inline std::unique_ptr<Bo_ns::TBlockFilter> MakeModelFilter(int format, Platform::Stream* stream,
                                                            std::uint32_t flags = 0) {
  return QrbTest::MakeBlockFilter(QrbTest::kBlockFormats[format % kModelFormats], stream, flags);
}

// The object written in the format as one block of the name.
inline std::vector<std::uint8_t> SaveModelBlock(int format, const wchar_t* name,
                                                Bo_ns::IBlockObject* object,
                                                std::uint32_t flags = 0) {
  Platform::MemoryStream stream;
  MakeModelFilter(format, &stream, flags)->Write(name, object);
  return stream.Bytes();
}
