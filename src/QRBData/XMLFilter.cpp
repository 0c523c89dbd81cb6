#include "QRBData/XMLFilter.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterCache.h"
#include "QRBData/BlockValue.h"
#include "QRBData/FileHeader.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/QRBAppBase.h"
#include "QRBUtil/SyncObject.h"
#include "QRBUtil/Util.h"

namespace Bo_ns {

namespace {

// Our writers declare no entities; a file that does is refused before anything expands.
void RefuseEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*,
                             xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  *static_cast<bool*>(ctxt->_private) = true;
  xmlStopParser(ctxt);
}

// Blank text among elements is layout: a value's text is only taken from an element without
// element children, so blanks in an element that has one, or where a start tag follows, reach
// no value and need no node of their own.
void KeepText(void* context, const xmlChar* text, int length) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  const xmlNode* parent = ctxt->node;
  const xmlChar* next = ctxt->input ? ctxt->input->cur : nullptr;
  const bool layout =
      parent && ((parent->last && parent->last->type == XML_ELEMENT_NODE) ||
                 (next && next + 1 < ctxt->input->end && next[0] == '<' &&
                  ((next[1] >= 'A' && next[1] <= 'Z') || (next[1] >= 'a' && next[1] <= 'z') ||
                   next[1] == '_' || next[1] == ':' || next[1] >= 0x80)));
  if (layout) {
    int i = 0;
    for (; i < length; ++i) {
      const xmlChar c = text[i];
      if (c > ' ' || (c != ' ' && c != '\n' && c != '\t' && c != '\r')) break;
    }
    if (i == length) return;
  }
  xmlSAX2Characters(context, text, length);
}

// The UTF-16LE text after the byte-order mark, handed to the parser as UTF-8.
struct TUtf8Source {
  const std::uint8_t* at;
  const std::uint8_t* end;
};

int ReadAsUtf8(void* context, char* buffer, int length) {
  auto* source = static_cast<TUtf8Source*>(context);
  std::size_t consumed = 0;
  const std::size_t n =
      Platform::Utf16LEToUtf8Part(source->at, static_cast<std::size_t>(source->end - source->at),
                                  buffer, static_cast<std::size_t>(std::max(length, 0)), consumed);
  source->at += consumed;
  return static_cast<int>(n);
}

using TXMLFilterPool = TBlockFilterCache<TXMLFilter, MAX_BF_CACHE_SIZE>;

TXMLFilterPool* Pool() {
  static const bool installed = [] {
    SetXMLFilterCacheRelease(&ReleaseXMLFilterPool);
    return true;
  }();
  (void)installed;
  return CSingletonT<TXMLFilterPool>::Instance();
}

// Only letters and digits remain of a name, so it is an XML name unless empty or led by a digit.
bool IsXMLName(const std::string& element) {
  return !element.empty() && !(element[0] >= '0' && element[0] <= '9');
}

// XML 1.0 holds no control characters other than tab, line feed and carriage return, and
// neither U+FFFE nor U+FFFF (the UTF-8 of the texts holds no surrogates). A text with any of
// them is written with those characters and its backslashes as \uXXXX in an element marked
// with kEscapedAttribute; the reader turns them back.
constexpr const char* kEscapedAttribute = "Escaped";

bool IsHeldByte(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }

// The length of a non-character U+FFFE or U+FFFF at i, else 0.
std::size_t NonCharacterAt(const std::string& text, std::size_t i) {
  if (static_cast<unsigned char>(text[i]) != 0xEF || i + 2 >= text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  const auto third = static_cast<unsigned char>(text[i + 2]);
  return second == 0xBF && (third == 0xBE || third == 0xBF) ? 3 : 0;
}

bool NeedsEscaping(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsHeldByte(static_cast<unsigned char>(text[i])) || NonCharacterAt(text, i)) return true;
  return false;
}

std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  char buffer[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (const std::size_t n = NonCharacterAt(text, i)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xBE ? "\\uFFFE" : "\\uFFFF";
      i += n - 1;
    } else if (!IsHeldByte(c) || c == '\\') {
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The four hexadecimal digits at i as a number, -1 when they are not there.
int HexQuadAt(const std::string& text, std::size_t i) {
  if (i + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t k = i; k < i + 4; ++k) {
    const char c = text[k];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return -1;
    value = value * 16 + digit;
  }
  return value;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int code =
        text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'u' ? HexQuadAt(text, i + 2) : -1;
    if (code >= 0) {
      out += Platform::ToUtf8(std::wstring(1, static_cast<wchar_t>(code)));
      i += 5;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// The saved document's bytes, UTF-16LE, made straight from the elements' UTF-8 and passed to the
// stream a piece at a time: ASCII unit by unit, any other run of bytes through the one UTF-8
// conversion, so that the bytes are those the text functions give (no UTF-8 sequence holds an
// ASCII byte, so the runs split nothing).
class TUtf16LEText {
 public:
  explicit TUtf16LEText(Platform::Stream* stream) : stream_(stream), piece_(TakePiece()) {}
  ~TUtf16LEText() {
    for (std::vector<char>& piece : held_) GivePiece(std::move(piece));
    GivePiece(std::move(piece_));
  }
  TUtf16LEText(const TUtf16LEText&) = delete;
  TUtf16LEText& operator=(const TUtf16LEText&) = delete;
  TUtf16LEText& operator+=(char ascii) {
    if (used_ + 2 > kPieceSize) PassOn();
    piece_[used_++] = ascii;
    piece_[used_++] = '\0';
    return *this;
  }
  TUtf16LEText& operator+=(const char* utf8) {
    Append(utf8, std::strlen(utf8));
    return *this;
  }
  void Append(const char* utf8, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
      while (i < n && static_cast<unsigned char>(utf8[i]) < 0x80) {
        if (used_ + 2 > kPieceSize) PassOn();
        const std::size_t room = (kPieceSize - used_) / 2;
        char* at = piece_.data() + used_;
        std::size_t k = 0;
        for (; k < room && i < n && static_cast<unsigned char>(utf8[i]) < 0x80; ++k, ++i) {
          at[2 * k] = utf8[i];
          at[2 * k + 1] = '\0';
        }
        used_ += 2 * k;
      }
      const std::size_t start = i;
      while (i < n && static_cast<unsigned char>(utf8[i]) >= 0x80) ++i;
      if (i > start)
        AppendBytes(
            Platform::ToUtf16LE(Platform::FromUtf8(std::string_view(utf8 + start, i - start))));
    }
  }
  void Blanks(std::size_t n) {
    while (n > 0) {
      if (used_ + 2 > kPieceSize) PassOn();
      const std::size_t k = std::min(n, (kPieceSize - used_) / 2);
      for (std::size_t i = 0; i < k; ++i) {
        piece_[used_++] = ' ';
        piece_[used_++] = '\0';
      }
      n -= k;
    }
  }
  void AppendBytes(const std::string& bytes) {
    for (char c : bytes) {
      if (used_ == kPieceSize) PassOn();
      piece_[used_++] = c;
    }
  }
  // Passes on what is left; false when the stream took less than it was given.
  bool Flush() {
    if (memory_) {
      // The memory stream grows once, to the whole document, before the pieces go in: at its
      // end they are appended into the room made, without its zeros written first.
      std::size_t total = used_;
      for (const std::vector<char>& piece : held_) total += piece.size();
      memory_->Reserve(memory_->Position() + static_cast<std::int64_t>(total));
      for (std::vector<char>& piece : held_) {
        Write(piece.data(), piece.size());
        GivePiece(std::move(piece));
      }
      held_.clear();
    }
    Write(piece_.data(), used_);
    used_ = 0;
    return !failed_;
  }

 private:
  static constexpr std::size_t kPieceSize = 1 << 16;
  // The pieces of a large document, freed at the end of every write, would go back to the
  // system and be faulted in afresh by the next one: a thread keeps up to 4 MB of them.
  static constexpr std::size_t kSparePieces = 64;
  static std::vector<std::vector<char>>& SparePieces() {
    thread_local std::vector<std::vector<char>> spare;
    return spare;
  }
  static std::vector<char> TakePiece() {
    std::vector<std::vector<char>>& spare = SparePieces();
    if (spare.empty()) return std::vector<char>(kPieceSize);
    std::vector<char> piece = std::move(spare.back());
    spare.pop_back();
    piece.resize(kPieceSize);
    return piece;
  }
  static void GivePiece(std::vector<char>&& piece) {
    std::vector<std::vector<char>>& spare = SparePieces();
    if (piece.capacity() == kPieceSize && spare.size() < kSparePieces)
      spare.push_back(std::move(piece));
  }
  // A memory stream grown a piece at a time moves its content and maps fresh pages at every
  // growth, which costs more than the writing of a large document: its full pieces are held
  // until the end. Other streams take each piece when it is full.
  void PassOn() {
    if (!memory_) {
      Flush();
      return;
    }
    piece_.resize(used_);
    held_.push_back(std::move(piece_));
    piece_ = TakePiece();
    used_ = 0;
  }
  void Write(const char* bytes, std::size_t n) {
    if (!n || !stream_ || failed_ || (memory_ && memory_->TryAppend(bytes, n))) return;
    failed_ = stream_->Write(bytes, n) != n;
  }
  Platform::Stream* stream_;
  Platform::MemoryStream* memory_ = dynamic_cast<Platform::MemoryStream*>(stream_);
  std::vector<char> piece_;
  std::vector<std::vector<char>> held_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

namespace {

void AppendEscaped(TUtf16LEText& out, const xmlChar* text) {
  if (!text) return;
  const auto* p = reinterpret_cast<const char*>(text);
  while (*p) {
    // The run up to the next character that needs an entity goes in one piece.
    const std::size_t plain = std::strcspn(p, "<>&\r");
    out.Append(p, plain);
    p += plain;
    switch (*p) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\r': out += "&#13;"; break;
      default: return;
    }
    ++p;
  }
}

}  // namespace

// The document as it is written: the byte-order mark and declaration, then each element as it
// comes, on a line of its own with four blanks per level and a value's text inline. A block
// element's start tag is ended when its first child comes or, as an empty element, when it is
// closed; the elements under one are closed when the next element goes into it.
class TXMLFilter::TDocumentWriter {
 public:
  explicit TDocumentWriter(Platform::Stream* stream) : text_(stream) {
    text_.AppendBytes("\xFF\xFE");
    text_ += "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
  }

  TWrittenElement OpenDocumentElement() { return Open("QRB"); }

  // Opens an element under parent; none when parent is no longer open.
  TWrittenElement OpenChild(TWrittenElement parent, const std::string& name) {
    if (!Reach(parent)) return TWrittenElement();
    StartChild();
    return Open(name);
  }

  // A value's element, written whole; false when parent is no longer open.
  bool WriteValue(TWrittenElement parent, const std::string& name, const std::string& text,
                  bool escaped) {
    if (!Reach(parent)) return false;
    StartChild();
    text_.Blanks(depth_ * 4);
    text_ += '<';
    text_.Append(name.data(), name.size());
    if (escaped) {
      text_ += ' ';
      text_ += kEscapedAttribute;
      text_ += "=\"1\"";
    }
    if (text.empty()) {
      text_ += "/>\n";
      return true;
    }
    text_ += '>';
    AppendEscaped(text_, reinterpret_cast<const xmlChar*>(text.c_str()));
    text_ += "</";
    text_.Append(name.data(), name.size());
    text_ += ">\n";
    return true;
  }

  // Closes what is open and passes the rest on; false when the stream took less than it was
  // given.
  bool Finish() {
    while (depth_ > 0) Close();
    return text_.Flush();
  }

 private:
  struct TOpenElement {
    std::string name;
    std::uint32_t serial = 0;
    bool hasChildren = false;
  };

  TWrittenElement Open(const std::string& name) {
    text_.Blanks(depth_ * 4);
    text_ += '<';
    text_.Append(name.data(), name.size());
    // The places of closed elements keep their names' memory for the next ones.
    if (depth_ == open_.size()) open_.emplace_back();
    TOpenElement& element = open_[depth_];
    element.name = name;
    element.serial = ++serial_;
    element.hasChildren = false;
    return TWrittenElement{static_cast<std::int32_t>(depth_++), element.serial};
  }

  // Closes the elements under parent; false when parent is none or closed already.
  bool Reach(TWrittenElement parent) {
    if (parent.depth < 0 || static_cast<std::size_t>(parent.depth) >= depth_ ||
        open_[static_cast<std::size_t>(parent.depth)].serial != parent.serial)
      return false;
    while (depth_ > static_cast<std::size_t>(parent.depth) + 1) Close();
    return true;
  }

  // Ends the start tag of the innermost open element before its first child.
  void StartChild() {
    TOpenElement& parent = open_[depth_ - 1];
    if (parent.hasChildren) return;
    text_ += ">\n";
    parent.hasChildren = true;
  }

  void Close() {
    TOpenElement& element = open_[--depth_];
    if (!element.hasChildren) {
      text_ += "/>\n";
      return;
    }
    text_.Blanks(depth_ * 4);
    text_ += "</";
    text_.Append(element.name.data(), element.name.size());
    text_ += ">\n";
  }

  TUtf16LEText text_;
  std::vector<TOpenElement> open_;
  std::size_t depth_ = 0;
  std::uint32_t serial_ = 0;
};

namespace {

xmlNode* FirstElement(xmlNode* node) {
  while (node && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}

// "0x" and the lower-case digits, at least digits of them (as printf's "0x%0*llx").
std::string XmlHexText(std::uint64_t value, int digits) {
  char buffer[20];
  char* end = buffer + sizeof buffer;
  char* at = end;
  for (int n = 0; n < digits || value != 0; ++n, value >>= 4)
    *--at = "0123456789abcdef"[value & 0xF];
  *--at = 'x';
  *--at = '0';
  return std::string(at, end);
}

std::wstring WideText(const std::string& text) { return Platform::FromUtf8(text); }

}  // namespace

void ReleaseXMLFilterPool() { CSingletonT<TXMLFilterPool>::Destroy(); }

TXMLFilter::TXMLFilter(Platform::Stream* stream, std::uint32_t flags,
                       const TBlockFilterVersion* versions)
    : TextBlockFilter(stream, flags, versions) {
  SetFilterType(BF_TYPE_XML);
}

TXMLFilter::TXMLFilter(const std::wstring& fileName, std::uint32_t flags,
                       const TBlockFilterVersion* versions)
    : TextBlockFilter(fileName, flags, versions) {
  SetFilterType(BF_TYPE_XML);
}

TXMLFilter::TXMLFilter(TBlockFilter* parent) : TextBlockFilter(parent) {
  SetFilterType(BF_TYPE_XML);
  if (auto* xmlParent = dynamic_cast<TXMLFilter*>(parent)) {
    current_ = xmlParent->current_;
    writer_ = xmlParent->writer_;
    writeCurrent_ = xmlParent->writeCurrent_;
  }
}

TXMLFilter::~TXMLFilter() { FreeDocument(); }

void TXMLFilter::FreeDocument() {
  if (document_) xmlFreeDoc(document_);
  document_ = nullptr;
  current_ = previous_ = lastList_ = nullptr;
}

// ---- runs ---------------------------------------------------------------------------------

std::int16_t TXMLFilter::Write(const wchar_t* name, IBlockObject* object) {
  Qrbutil_ns::TOuterLocks outerLocks(object ? object->GetLockObject() : nullptr, false,
                                      QRB_LOCK_SITE("TXMLFilter::Write"));
  if (!BeginRun(BF_DIR_WRITE)) return EndRun();
  FreeDocument();
  // A tree of the whole document, made and freed at every write, would cost more in fresh
  // memory than the writing itself: the text goes to the stream as the elements come.
  ownWriter_ = std::make_unique<TDocumentWriter>(GetStream());
  writer_ = ownWriter_.get();
  writeCurrent_ = writer_->OpenDocumentElement();
  if (!(GetFlags() & BF_MODE_NO_FILE_HEADER)) {
    SetFileID(name ? name : L"");
    DoFileHeader(*this);
  }
  IBlockObject* rootObject = object;
  DoIONamedBO(name, &rootObject, 0);
  if (!writer_->Finish())
    AddMessage(BF_GENERAL_ERROR, L"the document could not be written whole");
  ownWriter_.reset();
  writer_ = nullptr;
  writeCurrent_ = writePrevious_ = TWrittenElement();
  return EndRun();
}

std::int16_t TXMLFilter::Read(const wchar_t* name, IBlockObject* object) {
  Qrbutil_ns::TOuterLocks outerLocks(object ? object->GetLockObject() : nullptr, true,
                                      QRB_LOCK_SITE("TXMLFilter::Read"));
  if (!BeginRun(BF_DIR_READ)) return EndRun();
  FreeDocument();
  Platform::Stream* stream = GetStream();
  // A memory stream is parsed where it lies; any other stream is read into memory first.
  std::vector<std::uint8_t> bytes;
  const std::uint8_t* text = nullptr;
  std::size_t size = 0;
  if (auto* memory = dynamic_cast<Platform::MemoryStream*>(stream)) {
    size = memory->Bytes().size();
    text = size ? memory->Memory() : nullptr;
    memory->Seek(0, Platform::SeekOrigin::End);
  } else if (stream) {
    stream->SetPosition(0);
    bytes.resize(static_cast<std::size_t>(stream->Size()));
    bytes.resize(stream->Read(bytes.data(), bytes.size()));
    text = bytes.data();
    size = bytes.size();
  }
  // The document is only read, so short texts may lie in their nodes (XML_PARSE_COMPACT).
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA |
                XML_PARSE_COMPACT;
  // Only the document itself: no network, no external DTD, no entities of its own, and the
  // library's size limits stay on, so that time and memory stay bounded by the file's size.
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  bool entityRefused = false;
  if (ctxt) {
    ctxt->_private = &entityRefused;
    ctxt->sax->entityDecl = RefuseEntityDeclaration;
    ctxt->sax->characters = KeepText;
    ctxt->sax->ignorableWhitespace = KeepText;
    if (size > 2 && text[0] == 0xFF && text[1] == 0xFE) {
      // libxml2's own decoding of UTF-16 input slows down more than linearly with the size;
      // our documents are UTF-16LE, so the parser reads them as UTF-8 converted a piece at a
      // time, their declared encoding set aside.
      TUtf8Source source{text + 2, text + size};
      document_ = xmlCtxtReadIO(ctxt, ReadAsUtf8, nullptr, &source, nullptr, nullptr,
                                options | XML_PARSE_IGNORE_ENC);
    } else if (size == 2 && text[0] == 0xFF && text[1] == 0xFE) {
      document_ = xmlCtxtReadMemory(ctxt, "", 0, nullptr, nullptr, options | XML_PARSE_IGNORE_ENC);
    } else {
      document_ = xmlCtxtReadMemory(ctxt, reinterpret_cast<const char*>(text),
                                    static_cast<int>(size), nullptr, nullptr, options);
    }
    if (document_ && (!ctxt->wellFormed || entityRefused)) {
      xmlFreeDoc(document_);
      document_ = nullptr;
    }
  }
  if (!document_) {
    const xmlError* error = ctxt ? xmlCtxtGetLastError(ctxt) : nullptr;
    std::wstring reason = entityRefused             ? L"entity declarations are not accepted"
                          : error && error->message ? Platform::FromUtf8(error->message)
                                                    : L"";
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r')) reason.pop_back();
    const std::wstring details =
        Platform::FormatW(L"XML parse error line(%i) column(%i): %s", error ? error->line : 0,
                          error ? error->int2 : 0, reason.c_str());
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2102, L"TXMLFilter::Read - %s", details.c_str());
    AddMessage(BF_GENERAL_ERROR, details);
  }
  if (ctxt) xmlFreeParserCtxt(ctxt);
  if (document_) {
    current_ = xmlDocGetRootElement(document_);
    if (!(GetFlags() & BF_MODE_NO_FILE_HEADER)) {
      SetFileID(name ? name : L"");
      DoFileHeader(*this);
    }
    if (GetResult() == 0) {
      IBlockObject* rootObject = object;
      DoIONamedBO(name, &rootObject, 0);
    }
  }
  const std::int16_t result = EndRun();
  if (result < BF_FIRST_ERROR && object) object->DoAfterLoading(this);
  return result;
}

// ---- elements -----------------------------------------------------------------------------

xmlNode* TXMLFilter::FindChild(xmlNode* parent, const wchar_t* name, bool optional) {
  if (!parent) {
    AddMessage(BF_MISSING, L"");
    return nullptr;
  }
  const std::string wanted = AlphanumericName(name);
  if (IsListEndExpected()) {
    if (!lastList_) {
      for (xmlNode* child = FirstElement(parent->children); child;
           child = FirstElement(child->next))
        if (wanted == reinterpret_cast<const char*>(child->name)) {
          lastList_ = child;
          break;
        }
    } else {
      lastList_ = FirstElement(lastList_->next);
    }
    if (!lastList_) {
      AddMessage(BF_END_OF_LIST, L"");
      SetListEndExpected(false);
    }
    return lastList_;
  }
  for (xmlNode* child = FirstElement(parent->children); child; child = FirstElement(child->next))
    if (wanted == reinterpret_cast<const char*>(child->name)) return child;
  AddMessage(optional ? BF_OTHER_ID : BF_MISSING, L"");
  return nullptr;
}

bool TXMLFilter::HasChildBlock(const wchar_t* name) {
  const std::string wanted = AlphanumericName(name);
  for (xmlNode* child = FirstElement(current_ ? current_->children : nullptr); child;
       child = FirstElement(child->next))
    if (wanted == reinterpret_cast<const char*>(child->name)) return true;
  return false;
}

bool TXMLFilter::ElementName(const wchar_t* name, std::string& element) {
  element = AlphanumericName(name);
  if (IsXMLName(element)) return true;
  // A document with such an element would not parse.
  AddMessage(BF_GENERAL_ERROR, Platform::FormatW(L"\"%s\" cannot be the name of an XML element",
                                                 name ? name : L""));
  return false;
}

namespace {

// The document goes out in the order it is written: an element cannot follow the end of the
// block it belongs in.
std::wstring WrittenAfterItsBlock(const wchar_t* name) {
  return Platform::FormatW(L"\"%s\" was written after the end of its block", name ? name : L"");
}

}  // namespace

TXMLFilter::TWrittenElement TXMLFilter::OpenChild(TWrittenElement parent, const wchar_t* name) {
  std::string element;
  if (!writer_ || parent.depth < 0 || !ElementName(name, element)) return TWrittenElement();
  const TWrittenElement child = writer_->OpenChild(parent, element);
  if (child.depth < 0) AddMessage(BF_GENERAL_ERROR, WrittenAfterItsBlock(name));
  return child;
}

bool TXMLFilter::ReadValueText(const wchar_t* name, std::string& text) {
  SetValueName(name);
  xmlNode* element = FindChild(current_, name, false);
  SetValueName(nullptr);
  if (!element) return false;
  text.clear();
  for (xmlNode* child = element->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      AddMessage(BF_XML_NO_TEXT, L"");
      text.clear();
      return true;
    }
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
      text += reinterpret_cast<const char*>(child->content);
  }
  if (xmlHasProp(element, BAD_CAST kEscapedAttribute)) text = Unescaped(text);
  return true;
}

std::int16_t TXMLFilter::WriteValueText(const wchar_t* name, const std::string& text) {
  std::string element;
  if (!writer_ || writeCurrent_.depth < 0) {
    if (GetResult() < BF_FIRST_ERROR) AddMessage(BF_MISSING, L"");
  } else if (ElementName(name, element)) {
    const bool escaped = NeedsEscaping(text);
    if (!writer_->WriteValue(writeCurrent_, element, escaped ? Escaped(text) : text, escaped))
      AddMessage(BF_GENERAL_ERROR, WrittenAfterItsBlock(name));
  }
  return GetResult();
}

// ---- values -------------------------------------------------------------------------------

bool TXMLFilter::ValueTextSwitch() const {
  // Every developer mode, 0 included, counts: only the application object's presence matters.
  return GetProcessQRBApp() != nullptr;
}

template <typename T>
std::int16_t TXMLFilter::DoIOInteger(const wchar_t* name, T* value, int digits) {
  if (!value) return GetResult();
  if (GetDirection() == BF_DIR_WRITE) {
    const std::uint64_t bits =
        static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(*value));
    return WriteValueText(name, XmlHexText(bits, digits));
  }
  std::string text;
  if (!ReadValueText(name, text)) return GetResult();
  // Numbers are short ASCII texts: widened on the stack rather than through a heap copy.
  wchar_t buffer[32];
  std::wstring longText;
  std::wstring_view wide;
  if (text.size() <= std::size(buffer) &&
      std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
    std::copy(text.begin(), text.end(), buffer);
    wide = std::wstring_view(buffer, text.size());
  } else {
    longText = WideText(text);
    wide = longText;
  }
  if constexpr (sizeof(T) == 8) {
    std::int64_t number = 0;
    if (Platform::TextToInt64(wide, number)) *value = static_cast<T>(number);
  } else {
    std::int32_t number = 0;
    if (Platform::TextToInt32(wide, number))
      *value =
          static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint32_t>(number)));
  }
  return GetResult();
}

std::int16_t TXMLFilter::DoIOUInt8(const wchar_t* name, std::uint8_t* value) {
  return DoIOInteger(name, value, 2);
}
std::int16_t TXMLFilter::DoIOInt8(const wchar_t* name, std::int8_t* value) {
  return DoIOInteger(name, value, 2);
}
std::int16_t TXMLFilter::DoIOUInt16(const wchar_t* name, std::uint16_t* value) {
  return DoIOInteger(name, value, 4);
}
std::int16_t TXMLFilter::DoIOInt16(const wchar_t* name, std::int16_t* value) {
  return DoIOInteger(name, value, 4);
}
std::int16_t TXMLFilter::DoIOUInt32(const wchar_t* name, std::uint32_t* value) {
  return DoIOInteger(name, value, 8);
}
std::int16_t TXMLFilter::DoIOInt32(const wchar_t* name, std::int32_t* value) {
  return DoIOInteger(name, value, 8);
}
std::int16_t TXMLFilter::DoIOInt64(const wchar_t* name, std::int64_t* value) {
  return DoIOInteger(name, value, 16);
}

std::int16_t TXMLFilter::DoIOWChar(const wchar_t* name, wchar_t* value) {
  if (!value) return GetResult();
  std::uint16_t unit = static_cast<std::uint16_t>(*value);
  const std::int16_t result = DoIOInteger(name, &unit, 4);
  if (GetDirection() != BF_DIR_WRITE) *value = static_cast<wchar_t>(unit);
  return result;
}

std::int16_t TXMLFilter::DoIODouble(const wchar_t* name, double* value) {
  if (!value) return GetResult();
  if (GetDirection() == BF_DIR_WRITE) {
    // Always "." so that a file reads the same under every locale.
    char buffer[40];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::general, 15);
    return WriteValueText(name, std::string(buffer, result.ptr));
  }
  std::string text;
  if (!ReadValueText(name, text)) return GetResult();
  // Files written under a locale with a decimal comma still read.
  for (char& ch : text)
    if (ch == ',') ch = '.';
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  if (begin < end && text[begin] == '+') ++begin;
  double number = 0;
  const auto result =
      std::from_chars(text.data() + begin, text.data() + end, number, std::chars_format::general);
  if (result.ec == std::errc() && result.ptr == text.data() + end) *value = number;
  return GetResult();
}

std::int16_t TXMLFilter::DoIOBool(const wchar_t* name, bool* value) {
  if (!value) return GetResult();
  if (GetDirection() == BF_DIR_WRITE) return WriteValueText(name, *value ? "true" : "false");
  std::string text;
  if (ReadValueText(name, text)) *value = text == "true";
  return GetResult();
}

// ---- blocks -------------------------------------------------------------------------------

const char* TXMLFilter::NamedBOLockLabel() const {
  return QRB_LOCK_SITE("TXMLFilter::DoIONamedBO");
}

void TXMLFilter::BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                               std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                               bool extendedSize) {
  if (GetDirection() == BF_DIR_WRITE) {
    writePrevious_ = writeCurrent_;
    if (!(option && (*option & 0x1))) writeCurrent_ = OpenChild(writeCurrent_, name);
  } else {
    previous_ = current_;
    if (!(option && (*option & 0x1))) current_ = FindChild(current_, name, idGiven);
  }
  TXMLFilter* sub = Pool()->GetOrMake(this);
  subFilter = sub;
  if (GetResult() == 0) sub->DoBlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
}

void TXMLFilter::DoBlockHeader(const wchar_t* name, std::uint32_t* id, std::uint32_t* option, bool,
                               std::int32_t, bool) {
  SetBlockName(name);
  if (option && (*option & 0x1)) return;
  if (GetDirection() == BF_DIR_WRITE) {
    const TWrittenElement block = writeCurrent_;
    writeCurrent_ = OpenChild(writeCurrent_, L"BlockInfo");
    DoIOUInt32(L"ID", id);
    DoIOUInt32(L"BlockOption", option);
    writeCurrent_ = block;
    return;
  }
  xmlNode* block = current_;
  if (GetResult() >= BF_FIRST_ERROR) return;
  current_ = FindChild(current_, L"BlockInfo", false);
  if (!current_) {
    current_ = block;
    return;
  }
  DoIOUInt32(L"ID", id);
  DoIOUInt32(L"BlockOption", option);
  current_ = block;
}

void TXMLFilter::ReleaseSubFilter(TextBlockFilter* subFilter) {
  Pool()->Release(static_cast<TXMLFilter*>(subFilter));
}

void TXMLFilter::AfterSubBlock(std::uint32_t option) {
  // After the last element of a list the block ends here, as in the binary formats, so that
  // the container makes no element only to throw it away again.
  if (GetDirection() == BF_DIR_READ && IsListEndExpected() && lastList_ &&
      !FirstElement(lastList_->next) && GetResult() == 0)
    AddMessage(BF_END_OF_BLOCK, L"");
  if (option & 0x1) return;
  if (GetDirection() == BF_DIR_WRITE) {
    writeCurrent_ = writePrevious_;
    writePrevious_ = TWrittenElement();
  } else {
    current_ = previous_;
    previous_ = nullptr;
  }
}

}  // namespace Bo_ns
