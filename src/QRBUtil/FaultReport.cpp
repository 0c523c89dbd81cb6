/*
 * Writes a crash report from within a fault handler, where the heap and locks may be in an
 * unusable state. PrepareFaultReport runs beforehand in normal context: it gathers the symbol
 * tables of the loaded modules, the UTC offset and the start of the report path in one of two
 * global copies and publishes that copy through g_current. WriteFaultReport then takes the
 * published copy, formats the text into static buffers with FixedText, and sends it out with plain
 * system calls. Without a finished preparation it writes nothing.
 */
#include "QRBUtil/FaultReport.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "Platform/DebugSink.h"
#include "Platform/ThreadName.h"

namespace Qrbutil_ns {

// Counts reports that reached the file step, including those turned away by the limit.
std::atomic<int> g_directReportWrites{0};

namespace {

// ---- prepared in normal context

constexpr int kMaxModules = 128;
constexpr std::size_t kPathCapacity = 4096;

// The pointers lead into the module's own memory, nothing is copied, so they hold only while the
// module stays loaded.
struct ModuleSymbols {
  std::uintptr_t base = 0;  // load bias
  std::uintptr_t low = 0;   // first and last byte of its loaded segments
  std::uintptr_t high = 0;
  const ElfW(Sym) * symbols = nullptr;
  const char* strings = nullptr;
  std::size_t count = 0;
};

struct Prepared {
  ModuleSymbols modules[kMaxModules];
  int moduleCount = 0;
  long utcOffset = 0;                // seconds east of UTC when prepared
  char reportPrefix[kPathCapacity];  // "<folder>/<program>-"; the handler adds "<pid>.DMP"
};

// Two copies, so that a handler never reads the one being rewritten.
Prepared g_prepared[2];
// Index of the copy to read, -1 until the first preparation is complete.
std::atomic<int> g_current{-1};

// With base 0x7f0000000000, the entry 0x3c8 gets the base added, while 0x7f00000003c8 is taken as
// already relocated.
std::uintptr_t Relocated(std::uintptr_t value, std::uintptr_t base) {
  // The loader relocates these entries of the dynamic section in place for most modules,
  // but not for all (the vDSO).
  return value < base ? value + base : value;
}

// This hash table does not store the number of symbols. The highest symbol that starts a bucket is
// found first, then its chain is followed to the entry with the low bit set, which ends it. With
// offset 10, highest start 20 and the end mark in chain[12], the last symbol is 22 and the count
// 23.
std::size_t SymbolCountFromGnuHash(const std::uint32_t* table) {
  const std::uint32_t buckets = table[0];
  const std::uint32_t offset = table[1];
  const std::uint32_t bloomWords = table[2];
  const auto* bloom = reinterpret_cast<const std::uintptr_t*>(table + 4);
  const auto* bucket = reinterpret_cast<const std::uint32_t*>(bloom + bloomWords);
  const std::uint32_t* chain = bucket + buckets;
  std::uint32_t last = 0;
  for (std::uint32_t i = 0; i < buckets; ++i) last = bucket[i] > last ? bucket[i] : last;
  // All buckets are empty: only the symbols before offset, which are not hashed, exist.
  if (last < offset) return offset;
  while ((chain[last - offset] & 1u) == 0) ++last;
  return last + 1;
}

// Called by dl_iterate_phdr once per loaded module; a nonzero result ends the iteration, 0 goes on
// to the next one.
int CollectModule(dl_phdr_info* info, std::size_t, void* data) {
  auto* prepared = static_cast<Prepared*>(data);
  if (prepared->moduleCount >= kMaxModules) return 1;
  ModuleSymbols module;
  module.base = info->dlpi_addr;
  const ElfW(Dyn)* dynamic = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type == PT_DYNAMIC)
      dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
    if (header.p_type != PT_LOAD) continue;
    const std::uintptr_t from = info->dlpi_addr + header.p_vaddr;
    const std::uintptr_t to = from + header.p_memsz;
    // Here 0 means that no segment has been seen yet.
    if (module.low == 0 || from < module.low) module.low = from;
    if (to > module.high) module.high = to;
  }
  if (!dynamic) return 0;
  const std::uint32_t* gnuHash = nullptr;
  const std::uint32_t* sysvHash = nullptr;
  for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
    // Values that are no addresses pass through here too, but the switch keeps only four tags that
    // are.
    const std::uintptr_t value = Relocated(entry->d_un.d_ptr, module.base);
    switch (entry->d_tag) {
      case DT_SYMTAB: module.symbols = reinterpret_cast<const ElfW(Sym)*>(value); break;
      case DT_STRTAB: module.strings = reinterpret_cast<const char*>(value); break;
      case DT_GNU_HASH: gnuHash = reinterpret_cast<const std::uint32_t*>(value); break;
      case DT_HASH: sysvHash = reinterpret_cast<const std::uint32_t*>(value); break;
      default: break;
    }
  }
  if (!module.symbols || !module.strings) return 0;
  // The second word of this table is its chain count, which equals the number of symbols, so it is
  // preferred to walking the other table. With neither table the count stays 0 and the module
  // yields no names.
  if (sysvHash) module.count = sysvHash[1];
  else if (gnuHash) module.count = SymbolCountFromGnuHash(gnuHash);
  prepared->modules[prepared->moduleCount++] = module;
  return 0;
}

// ---- signal context: formatting into a fixed buffer

class FixedText {
 public:
  FixedText(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  void Add(const char* text) {
    if (text) AddN(text, std::strlen(text));
  }
  void AddN(const char* text, std::size_t n) {
    // One byte is always left free, so a caller that needs a C string can put the terminator at
    // Length(). Text that does not fit is cut silently.
    for (std::size_t i = 0; i < n && length_ + 1 < capacity_; ++i) buffer_[length_++] = text[i];
  }
  void AddChar(char c) { AddN(&c, 1); }
  // UTF-8 of a wide text.
  void AddWide(const wchar_t* text) {
    for (; text && *text; ++text) {
      // A wide character is a whole code point on this platform, so there are no surrogate pairs
      // to join.
      const auto c = static_cast<std::uint32_t>(*text);
      if (c < 0x80) {
        AddChar(static_cast<char>(c));
      } else if (c < 0x800) {
        AddChar(static_cast<char>(0xC0 | (c >> 6)));
        AddChar(static_cast<char>(0x80 | (c & 0x3F)));
      } else if (c < 0x10000) {
        // U+20AC, for example, gives the bytes E2 82 AC.
        AddChar(static_cast<char>(0xE0 | (c >> 12)));
        AddChar(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        AddChar(static_cast<char>(0x80 | (c & 0x3F)));
      } else {
        AddChar(static_cast<char>(0xF0 | (c >> 18)));
        AddChar(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        AddChar(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        AddChar(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
  }
  void AddNumber(std::uint64_t value, unsigned base, int minDigits, bool upper = false) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[32];
    int n = 0;
    // The digits come out lowest first and are then added in reverse: 0x1f with four digits is
    // stored as f, 1, 0, 0 and written as 001f. Testing at the end gives the value 0 its one
    // digit.
    do {
      reversed[n++] = digits[value % base];
      value /= base;
    } while (value != 0 && n < 32);
    while (n < minDigits && n < 32) reversed[n++] = '0';
    while (n > 0) AddChar(reversed[--n]);
  }
  void AddSigned(std::int64_t value) {
    if (value < 0) {
      AddChar('-');
      // Negating the lowest 64-bit value would overflow. Adding 1 before and after the negation
      // yields its magnitude, 2 to the power 63, without that.
      AddNumber(static_cast<std::uint64_t>(-(value + 1)) + 1, 10, 1);
    } else {
      AddNumber(static_cast<std::uint64_t>(value), 10, 1);
    }
  }
  const char* Data() const { return buffer_; }
  std::size_t Length() const { return length_; }

 private:
  char* buffer_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

// The plain forms of the mangled names a call stack mostly shows: functions in namespaces and
// classes, constructors and destructors. Anything else (templates, operators) is false and
// is shown as it is stored.
bool AddDemangled(const char* mangled, FixedText& out) {
  if (mangled[0] != '_' || mangled[1] != 'Z') return false;
  const char* p = mangled + 2;
  // The name is built aside, so that giving up halfway leaves nothing in out and the caller can
  // add the stored form.
  char scratch[512];
  FixedText name(scratch, sizeof scratch);
  const char* lastName = nullptr;
  std::size_t lastLength = 0;
  // Reads one name preceded by its length and joins it with "::". For _ZN3Foo3barEv it takes Foo,
  // then bar; the E closes the nesting and the v gives "()", so the result is Foo::bar().
  auto sourceName = [&]() -> bool {
    std::size_t length = 0;
    if (*p < '1' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') length = length * 10 + static_cast<std::size_t>(*p++ - '0');
    // A length that reaches past the end of the text means a malformed name.
    if (std::strlen(p) < length) return false;
    if (name.Length() > 0) name.Add("::");
    name.AddN(p, length);
    lastName = p;
    lastLength = length;
    p += length;
    return true;
  };
  if (*p == 'N') {
    // The qualifiers of a member function, such as K for const, are skipped and do not appear in
    // the report.
    ++p;
    while (*p == 'r' || *p == 'V' || *p == 'K' || *p == 'R' || *p == 'O') ++p;
    if (p[0] == 'S' && p[1] == 't') {
      name.Add("std");
      p += 2;
    }
    // A text that ends without E cannot run on: the terminator is no digit, so sourceName fails
    // there.
    while (*p != 'E') {
      // Constructors and destructors are stored without a name of their own, so the class name is
      // repeated: _ZN3FooC1Ev becomes Foo::Foo().
      if (*p == 'C' && p[1] >= '1' && p[1] <= '3' && lastName) {
        name.Add("::");
        name.AddN(lastName, lastLength);
        p += 2;
      } else if (*p == 'D' && p[1] >= '0' && p[1] <= '2' && lastName) {
        name.Add("::~");
        name.AddN(lastName, lastLength);
        p += 2;
      } else if (!sourceName()) {
        return false;
      }
    }
    ++p;
  } else {
    if (p[0] == 'S' && p[1] == 't') {
      name.Add("std");
      p += 2;
    }
    if (!sourceName()) return false;
  }
  out.AddN(name.Data(), name.Length());
  if (*p == '\0') return true;  // a data symbol
  // Parameter types are not decoded. A lone v means there are none; anything else is shown as
  // "(...)".
  out.Add(p[0] == 'v' && p[1] == '\0' ? "()" : "(...)");
  return true;
}

// Searches the symbol table from front to back, without allocation or locks. The result points
// into the module's string table. Only dynamic symbols are known here, so an internal function
// gives null and its frame shows the address alone.
const char* SymbolFor(const Prepared& prepared, std::uintptr_t address) {
  for (int m = 0; m < prepared.moduleCount; ++m) {
    const ModuleSymbols& module = prepared.modules[m];
    if (address < module.low || address >= module.high) continue;
    // Symbol values are relative to the load bias.
    const std::uintptr_t offset = address - module.base;
    for (std::size_t i = 0; i < module.count; ++i) {
      const ElfW(Sym)& symbol = module.symbols[i];
      if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF ||
          symbol.st_value == 0)
        continue;
      // A symbol of size 0 matches only its start address.
      if (offset >= symbol.st_value &&
          offset < symbol.st_value + (symbol.st_size ? symbol.st_size : 1)) {
        return module.strings + symbol.st_name;
      }
    }
    return nullptr;
  }
  return nullptr;
}

// Local time from the offset taken beforehand: the time zone functions take a lock.
void AddTimeStamp(FixedText& out, long utcOffset) {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const std::int64_t seconds = static_cast<std::int64_t>(ts.tv_sec) + utcOffset;
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division rounds toward zero, so times before 1970 need correcting: second -1 gives day 0 and
  // rest -1, which become day -1 and rest 86399.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days since 1970-01-01 to a civil date.
  days += 719468;
  // Days now count from 1 March of year 0, which puts the leap day at the end of a year. An era is
  // 400 years, or 146097 days. For 1970-01-01 the count is 719468: era 4, day of era 135080, year
  // of era 369, day of year 306.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months counted from March as 0. Day of year 306 gives 10, which is January, day 1; January and
  // February belong to the next calendar year, so 369 + 1600 + 1 is 1970.
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  out.AddNumber(static_cast<std::uint64_t>(year), 10, 4);
  out.AddChar('-');
  out.AddNumber(static_cast<std::uint64_t>(month), 10, 2);
  out.AddChar('-');
  out.AddNumber(static_cast<std::uint64_t>(day), 10, 2);
  out.AddChar(' ');
  out.AddNumber(static_cast<std::uint64_t>(rest / 3600), 10, 2);
  out.AddChar(':');
  out.AddNumber(static_cast<std::uint64_t>(rest / 60 % 60), 10, 2);
  out.AddChar(':');
  out.AddNumber(static_cast<std::uint64_t>(rest % 60), 10, 2);
  out.AddChar('.');
  out.AddNumber(static_cast<std::uint64_t>(ts.tv_nsec / 1000000), 10, 3);
}

void WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    // Interrupted before anything was written: try again. After any other failure the rest is
    // given up, since there is nowhere left to report it.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Many more frames are captured than printed, because the handler's own frames come before the
// faulting one.
constexpr int kMaxFaultFrames = 96;
constexpr std::uint32_t kLastFaultFrame = 16;

// One fault is reported at a time (the handler lets only the first in), so these need not
// live on the small signal stack.
char g_reportText[32768];
char g_fileHead[256];
char g_pathText[kPathCapacity + 32];

}  // namespace

// Null for codes without a fixed text, among them floating point underflow and integer overflow;
// WriteFaultReport then prints the number. Access violations are described there with their
// address.
const char* FixedExceptionText(std::uint32_t code) {
  switch (code) {
    case kExcDatatypeMisalignment: return "Datatype misaligned";
    case kExcInPageError: return "Memory page error";
    case kExcIllegalInstruction: return "Illegal instruction";
    case kExcArrayBoundsExceeded: return "Array bounds exceeded";
    case kExcFltDenormalOperand: return "Invalid floating point operand";
    case kExcFltDivideByZero: return "Floating point division by zero";
    case kExcFltInexactResult:
      return "Result of floating point operation cannot be mapped to decimal fraction";
    case kExcFltInvalidOperation: return "Invalid floating point operation";
    case kExcFltOverflow: return "Floating point overflow";
    case kExcIntDivideByZero: return "Integer division by zero";
    case kExcPrivInstruction: return "Privileged instruction";
    case kExcStackOverflow: return "Stack overflow";
    default: return nullptr;
  }
}

void PrepareFaultReport(const std::string& reportFolder, const std::string& programName) {
  static std::atomic<int> preparing{0};
  // Two preparations at once would share a copy; the later one simply waits its turn.
  while (preparing.exchange(1) != 0) {
  }
  // Picks the copy not in use: 0 on the first call, then 1 and 0 in turn.
  const int next = g_current.load() == 0 ? 1 : 0;
  Prepared& prepared = g_prepared[next];
  prepared.moduleCount = 0;
  ::dl_iterate_phdr(&CollectModule, &prepared);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // A change to or from daylight saving time shows in reports only after the next preparation.
  prepared.utcOffset = local.tm_gmtoff;
  FixedText prefix(prepared.reportPrefix, sizeof prepared.reportPrefix);
  prefix.Add(reportFolder.c_str());
  if (!reportFolder.empty() && reportFolder.back() != '/') prefix.AddChar('/');
  prefix.Add(programName.c_str());
  prefix.AddChar('-');
  prepared.reportPrefix[prefix.Length()] = '\0';
  // Published only when all fields are filled; a fault before this still finds the previous copy.
  g_current.store(next);
  preparing.store(0);
}

void WriteFaultReport(const TQRBExceptionStruct& guard, const TQRBExceptionRecord& record,
                      const TQRBContext& context) {
  // The frames first, so that they are this thread's own.
  void* frames[kMaxFaultFrames];
  const int count = ::backtrace(frames, kMaxFaultFrames);
  const int current = g_current.load();
  if (current < 0) return;
  const Prepared& prepared = g_prepared[current];

  FixedText text(g_reportText, sizeof g_reportText);
  text.Add("An exception occured: ");
  if (record.ExceptionCode == kExcAccessViolation) {
    const char* operation = "UNKNOWN operation type on";
    switch (record.ExceptionInformation[0]) {
      case 0: operation = "READ from"; break;
      case 1: operation = "WRITE to"; break;
      case 8: operation = "User mode DEP violation on"; break;
      default: break;
    }
    text.Add("Access Violation at 0x");
    // Eight is the least number of digits; longer addresses are written in full.
    text.AddNumber(record.ExceptionAddress, 16, 8);
    text.Add(": ");
    text.Add(operation);
    text.Add(" address 0x");
    text.AddNumber(record.ExceptionInformation[1], 16, 8);
  } else if (const char* fixed = FixedExceptionText(record.ExceptionCode)) {
    text.Add(fixed);
  } else {
    text.Add("UNKNOWN exception code 0x");
    text.AddNumber(record.ExceptionCode, 16, 8, true);
    text.AddChar('!');
  }
  text.Add("\nFile:");
  text.Add(guard.file);
  text.Add("\nFunction: ");
  text.Add(guard.function);
  text.Add("\nLine: ");
  text.AddSigned(guard.line);
  text.Add("\nCondition:");
  text.AddWide(guard.condition.c_str());
  text.Add("\nPID = ");
  text.AddNumber(static_cast<std::uint64_t>(::getpid()), 10, 1);
  text.Add(", TID = ");
  text.AddNumber(static_cast<std::uint64_t>(::gettid()), 10, 1);
  text.Add("\n\n");

  // Start at the faulting frame; the handler's own frames are noise.
  int first = 1;
  // If no frame equals the faulting address, the list starts at 1 and leaves out only this
  // function. If frames[4] matches, it becomes CallStack 00 and at most frames[20] is the last one
  // shown.
  for (int i = 0; i < count; ++i) {
    if (reinterpret_cast<std::uintptr_t>(frames[i]) == context.pc) {
      first = i;
      break;
    }
  }
  for (std::uint32_t i = 0; i <= kLastFaultFrame && first + static_cast<int>(i) < count; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames[first + static_cast<int>(i)]);
    if (address == 0) break;
    text.Add("CallStack ");
    text.AddNumber(i, 10, 2);
    text.Add(": ");
    text.AddNumber(address, 16, 8);
    if (const char* symbol = SymbolFor(prepared, address)) {
      text.Add(" - ");
      if (!AddDemangled(symbol, text)) text.Add(symbol);
    }
    text.AddChar('\n');
  }

  // Comes before the count, so the limit on file reports does not silence the debug output.
  if (Platform::IsDebugOutputEnabled()) WriteAll(STDERR_FILENO, text.Data(), text.Length());
  // fetch_add returns the value before the addition, so exactly kMaxDirectReports calls pass,
  // provided the counter started at 0.
  if (g_directReportWrites.fetch_add(1) >= kMaxDirectReports) return;
  FixedText path(g_pathText, sizeof g_pathText);
  path.Add(prepared.reportPrefix);
  path.AddNumber(static_cast<std::uint64_t>(::getpid()), 10, 1);
  path.Add(".DMP");
  g_pathText[path.Length()] = '\0';
  // Appends, so several reports of one process collect in the same file.
  const int fd = ::open(g_pathText, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // The separator and time stamp go to the file only, so they are kept apart from the text already
  // sent to the debug output.
  FixedText head(g_fileHead, sizeof g_fileHead);
  head.Add("\n----------------------------------------------------------\n");
  AddTimeStamp(head, prepared.utcOffset);
  head.AddChar('\n');
  WriteAll(fd, head.Data(), head.Length());
  WriteAll(fd, text.Data(), text.Length());
  ::close(fd);
}

}  // namespace Qrbutil_ns
