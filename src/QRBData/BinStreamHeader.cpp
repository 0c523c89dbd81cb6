#include "QRBData/BinStreamHeader.h"

#include <cstring>
#include <filesystem>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

std::uint32_t Swap(std::uint32_t v) { return __builtin_bswap32(v); }

// Reads n bytes from position 0 into words, converting words 1.. from big-endian, and checks
// the trailer when asked. The view is only changed when the stream is long enough.
bool ReadView(Platform::Stream* stream, std::uint32_t* words, std::size_t n, bool checkCRC,
              const wchar_t* tag) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (!stream || stream->Size() < static_cast<std::int64_t>(n)) {
    log.PrintMessage(
        0x102,
        (std::wstring(tag) +
         L"::ReadStreamHeader -> got invalid stream-pointer(0x%08x) or stream-len(%i)!")
            .c_str(),
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(stream)),
        static_cast<int>(stream ? stream->Size() : -1));
    return false;
  }
  const std::int64_t noted = stream->Position();
  std::uint8_t bytes[32];
  stream->SetPosition(0);
  const bool complete = stream->Read(bytes, n) == n;
  std::memcpy(words, bytes, n);
  for (std::size_t i = 1; i < n / 4; ++i) words[i] = Swap(words[i]);
  stream->SetPosition(0);
  bool ok = complete;
  if (ok && checkCRC) {
    ok = TBinaryFilter::CheckCRC(*stream, 0);
    if (!ok)
      log.PrintMessage(0x102, (std::wstring(tag) + L"::ReadStreamHeader -> CRC failed!").c_str());
  }
  stream->SetPosition(noted);
  return ok;
}

}  // namespace

TBinStreamHeader::TBinStreamHeader(Platform::Stream* stream, bool checkCRC) {
  if (stream) ReadStreamHeader(stream, checkCRC);
}

bool TBinStreamHeader::ReadStreamHeader(Platform::Stream* stream, bool checkCRC) {
  return ReadView(stream, &fileID, 20, checkCRC, L"BF-Bin");
}

bool TBigBinStreamHeader::ReadStreamHeader(Platform::Stream* stream) {
  return ReadView(stream, &header.fileID, 32, true, L"BF-BigBin");
}

bool TBigBinStreamHeader::WriteStreamHeader(Platform::Stream* stream) {
  if (!stream || stream->Size() < 36) return false;
  const std::int64_t noted = stream->Position();
  std::uint32_t words[8];
  std::memcpy(words, &header.fileID, sizeof words);
  for (int i = 1; i < 8; ++i) words[i] = Swap(words[i]);
  stream->SetPosition(0);
  stream->Write(words, sizeof words);
  stream->SetPosition(0);
  const std::uint32_t crc = Qrbutil_ns::CalcStreamCRC32(*stream, stream->Size() - 4);
  const std::uint32_t stored = Swap(crc);
  stream->SetPosition(stream->Size() - 4);
  stream->Write(&stored, 4);
  stream->SetPosition(noted);
  ReadStreamHeader(stream);
  return true;
}

bool CheckStreamFile(TBigBinStreamHeader& header, const std::wstring& fileName) {
  const std::filesystem::path path(fileName);
  // A FIFO or a device would block or never end; the file is read piece by piece, not loaded.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  try {
    Platform::FileStream file(path, Platform::FileStream::Mode::Read);
    return header.ReadStreamHeader(&file);
  } catch (const Platform::StreamError&) {
    return false;
  }
}

}  // namespace Bo_ns
