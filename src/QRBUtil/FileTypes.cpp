/*
 * Recognises a file's kind by its leading magic and supplies the extension and dialog filters for
 * that kind. A path goes through ReadRegularFile, which fetches at most four bytes; these are
 * wrapped in a memory stream and compared with the magics in index order. The index of the match
 * is the kind number, and the same index selects the entry in the other three tables, so all four
 * must keep the same order.
 */
#include "QRBUtil/FileTypes.h"

#include <cstring>
#include <vector>

#include "Platform/Streams.h"
#include "QRBUtil/FileUtils.h"

namespace Qrbutil_ns {

// A list with fewer than FileTypeCount entries still compiles and leaves null pointers at its end,
// which MagicMatches would dereference; a new kind therefore needs an entry in each table.
const wchar_t* const FileTypeMagics[FileTypeCount] = {
    L"UKN", L"QG6", L"OSP",  L"OSN",  L"OS32", L"MRou", L"QPX", L"QSF", L"QDB", L"HWI",
    L"QX9", L"EVT", L"QRC8", L"QP8A", L"IST",  L"RRI",  L"BTI", L"QP9", L"QV9", L"CA9",
};

const wchar_t* const FileTypeExtensions[FileTypeCount] = {
    L".*",   L".qg5", L".dat", L".osp", L".osp", L".tn5", L".qpx", L".qs5", L".qdb", L".qhi",
    L".qx9", L".evt", L".qc8", L".qp8", L".ist", L".rri", L".bti", L".qp9", L".qv9", L".ca9",
};

// Some kinds also offer an older format for opening: kind 17 lists *.qp8 after its own *.qp9, and
// kind 13 lists *.qp5.
const wchar_t* const FileTypeOpenFilters[FileTypeCount] = {
    L"All files (*.*)|*.*",
    L"QRB Mixplan Global Data (*.qg5)|*.qg5|All Files (*.*)|*.*",
    L"QRBOS (old) (*.dat)|*.dat|All Files (*.*)|*.*",
    L"QRBOS (*.osp)|*.osp|All Files (*.*)|*.*",
    L"QRBOS (*.osp)|*.osp|All Files (*.*)|*.*",
    L"QRB Tonalis 5 (*.tn5)|*.tn5|All Files (*.*)|*.*",
    (L"QRB AudioID/LogicID Export (*.qpx)|*.qpx|Ext. QRB AudioID/LogicID Export (*.qpx)|*.qpx|"
    L"All Files (*.*)|*.*"),
    L"QRB Snapshot File (*.qs5)",
    L"QRB Device Backup (*.qdb)|*.qdb",
    L"QRB HW Info DB (*.qhi)|*.qhi",
    L"QRB Mixplan 9 Device (*.qx9)|*.qx9|All Files (*.*)|*.*",
    L"QRB Events File (*.evs)|*.evs|All Files (*.*)|*.*",
    L"QRB Mixplan V8.X Ressource Container (*.qc8)|*.qc8|All Files (*.*)|*.*",
    L"QRB Mixplan 8 Project (*.qp8)|*.qp8|Mixplan5 Project (*.qp5)|*.qp5|All Files (*.*)|*.*",
    L"QRB Installer DB (*.ist)|*.ist|All Files (*.*)|*.*",
    L"QRB Remote Routing Inputs (*.rri)",
    L"Brunvold Tessaline (*.bti)|*.bti|All Files (*.*)|*.*",
    L"QRB Mixplan 9 Project (*.qp9)|*.qp9|QRB Mixplan 8 Project (*.qp8)|*.qp8|All Files (*.*)|*.*",
    L"QRB Mixplan 9 TFT Views (*.qv9)|*.qv9|All Files (*.*)|*.*",
    L"QRB CA9-Config (*.ca9)|*.ca9|All Files (*.*)|*.*",
};

// Saving offers no older formats and, apart from kind 0, no "All Files" entry.
const wchar_t* const FileTypeSaveFilters[FileTypeCount] = {
    L"All files (*.*)|*.*",
    L"QRB Mixplan Global Data (*.qg5)|*.qg5",
    L"QRBOS (old) (*.dat)|*.dat",
    L"QRBOS (*.osp)|*.osp",
    L"QRBOS (*.osp)|*.osp",
    L"QRB Tonalis 5 (*.tn5)|*.tn5",
    L"Ext. QRB AudioID/LogicID Export (*.qpx)|*.qpx|QRB AudioID/LogicID Export (*.qpx)|*.qpx",
    L"QRB Snapshot File (*.qs5)",
    L"QRB Device Backup (*.qdb)|*.qdb",
    L"QRB HW Info DB (*.qhi)|*.qhi",
    L"QRB Mixplan 9 Device (*.qx9)|*.qx9",
    L"QRB Events File (*.evs)|*.evs",
    L"QRB Mixplan V8.X Ressource Container (*.qc8)|*.qc8",
    L"QRB Mixplan 8 Project (*.qp8)|*.qp8",
    L"QRB Installer DB (*.ist)|*.ist",
    L"QRB Remote Routing Inputs (*.rri)",
    L"Brunvold Tessaline (*.bti)|*.bti",
    L"QRB Mixplan 9 Project (*.qp9)|*.qp9",
    L"QRB Mixplan TFT Export (*.qv9)|*.qv9",
    L"QRB Mixplan 9 Project (*.ca9)|*.ca9",
};

namespace {

// Three-letter magics are stored with a zero byte as their fourth byte.
bool MagicMatches(const std::uint8_t* head, const wchar_t* magic) {
  for (int i = 0; i < 4; ++i) {
    // At the terminator the pointer stays put, so the remaining bytes must be zero: "QG6" matches
    // 51 47 36 00, while "OS32" uses up all four bytes.
    const wchar_t expected = *magic;
    if (head[i] != static_cast<std::uint32_t>(expected)) return false;
    if (expected != L'\0') ++magic;
  }
  // Rejects a magic longer than four characters whose first four happened to match.
  return *magic == L'\0';
}

}  // namespace

std::int32_t GetStreamFileType(const Platform::MemoryStream& stream) {
  // Guards the four unchecked byte reads in MagicMatches.
  if (stream.Size() < 4) return 0;
  const std::uint8_t* head = stream.Memory();
  for (std::int32_t kind = 0; kind < FileTypeCount; ++kind) {
    if (MagicMatches(head, FileTypeMagics[kind])) return kind;
  }
  return 0;
}

std::int32_t GetFileType(const std::filesystem::path& path) {
  // The kind lies in the first four bytes only; the rest of the file need not be loaded.
  // Folders, pipes, sockets and devices are no files of any kind.
  std::vector<std::uint8_t> head;
  if (!ReadRegularFile(path, head, 4)) return 0;
  Platform::MemoryStream memory;
  // A file shorter than four bytes is read successfully; its short stream then yields kind 0.
  if (!head.empty()) memory.WriteBuffer(head.data(), head.size());
  return GetStreamFileType(memory);
}

}  // namespace Qrbutil_ns
