/*
 * Streams values, byte streams and child objects by name for text documents, with the same methods
 * writing or reading according to the filter's direction. Value and hex texts pass through
 * WriteValueText and ReadValueText, which the concrete format supplies. DoIONamedBO opens a sub
 * filter with BeginSubBlock, lets the object stream itself through it, and closes it with
 * EndSubBlock, which carries counts, messages and errors back to this filter.
 */
#include "QRBData/TextBlockFilter.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBUtil/SyncObject.h"
#include "QRBUtil/Util.h"

namespace Bo_ns {

// "&UID" becomes "UID", and null gives an empty string. Names that differ only in dropped
// characters become the same.
std::string TextBlockFilter::AlphanumericName(const wchar_t* name) {
  std::string narrow;
  for (const wchar_t* p = name; p && *p; ++p) {
    const wchar_t c = *p;
    if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9'))
      narrow += static_cast<char>(c);
  }
  return narrow;
}

std::int16_t TextBlockFilter::DoIOValue(const wchar_t* name, IBlockValue* value, const void*) {
  if (!value) return GetResult();
  if (GetDirection() == BF_DIR_WRITE)
    return WriteValueText(name, Platform::ToUtf8(value->GetAsText(ValueTextSwitch())));
  std::string text;
  // When no text can be read, the value keeps what it had.
  if (ReadValueText(name, text)) value->SetAsText(Platform::FromUtf8(text));
  return GetResult();
}

std::int16_t TextBlockFilter::DoIOStream(const wchar_t* name, Platform::Stream* stream) {
  const std::wstring sizeName = std::wstring(name ? name : L"") + L"Size";
  if (GetDirection() == BF_DIR_WRITE) {
    std::uint32_t size = stream ? static_cast<std::uint32_t>(stream->Size()) : 0;
    DoIOUInt32(sizeName.c_str(), &size);
    std::wstring hex;
    // The whole content from the current position, so that the document restores the stream.
    if (stream) {
      const std::int64_t left = stream->Size() - stream->Position();
      if (left > 0) Qrbutil_ns::StreamToHexText(stream, hex, static_cast<std::uint32_t>(left));
    }
    return WriteValueText(name, Platform::ToUtf8(hex));
  }
  std::uint32_t size = 0;
  // The size is read in its turn, but the hex text alone decides how many bytes reach the stream.
  DoIOUInt32(sizeName.c_str(), &size);
  std::string text;
  if (ReadValueText(name, text) && stream) {
    std::wstring wide = Platform::FromUtf8(text);
    Qrbutil_ns::HexTextToStream(wide, stream);
  }
  return GetResult();
}

std::int16_t TextBlockFilter::DoIONamedBO(const wchar_t* name, IBlockObject** object,
                                          std::uint32_t id) {
  IBlockObject* target = object ? *object : nullptr;
  const bool writing = GetDirection() == BF_DIR_WRITE;
  auto* container = dynamic_cast<IBBaseContainer*>(target);
  if (writing) {
    // After this check a writing call has a target, which the choice of blockID below relies on
    // when it calls GetID.
    if (!target) return GetResult();
    if (container && container->Size() == 0 && id != 0) return GetResult();
  }
  if (target) target->BeforeDoIO(this);
  // The document carries the ID of a block only where the format writes one; else the block
  // ID is the one asked for.
  std::uint32_t blockID = (writing && id == 0) ? target->GetID() : id;
  std::uint32_t option = target ? *target->GetBlockOptionRef() : 0;

  const std::uint32_t ownOption = option;
  TBlockFilter* sub = nullptr;
  BeginSubBlock(sub, name, &blockID, &option, id != 0, -1, false);
  if (GetDirection() != BF_DIR_WRITE) option = BlockOptionAsRead(option, ownOption);
  if (GetResult() == 0 && sub && sub->GetResult() == 0) {
    if (!target) {
      // Only a reading call gets here without a target; the child found for the ID is also handed
      // back through the caller's pointer.
      IBlockObject* current = GetCurrentBO();
      target = current ? current->GetExtraCount(id) : nullptr;
      if (object) *object = target;
    }
    if (!target) {
      // Nothing takes the block: it is passed over like a missing one. The warning is the
      // block's own, so that the blocks after it in this one still read.
      sub->AddMessage(BF_GENERAL_WARNING, UnsupportedBlockDetails(name, blockID));
    } else {
      target->SetBlockOption(option);
      if (!writing && !(target->GetOptions() & BO_OPT_KEEP_ID_ON_READ)) target->SetID(blockID, 1);
      // Nested DoIONamedBO calls on sub that bring no object look for their child in this one.
      sub->SetCurrentBO(target);
      Qrbutil_ns::TBAutoLock lock(target->GetLockObject(), !writing, NamedBOLockLabel());
      AddObjectCount(1);
      target->DoIOObject(sub);
    }
  } else if (!writing && target) {
    // An object whose block did not open is emptied, so that no content from before the read
    // survives.
    if (ClearsContainerOfMissingBlock() && container) container->Clear();
    else target->ClearWithoutNotify();
  }
  EndSubBlock(sub, option);
  return GetResult();
}

void TextBlockFilter::DoBlockFooter(std::uint32_t) {
  SetBlockName(nullptr);
  SetCurrentBO(nullptr);
}

std::int32_t TextBlockFilter::EndSubBlock(TBlockFilter*& subFilter, std::uint32_t option) {
  auto* sub = static_cast<TextBlockFilter*>(subFilter);
  std::int32_t size = -1;
  if (sub && sub != this) {
    AddObjectCount(sub->GetObjectCountDelta());
    sub->DoBlockFooter(option);
    AppendMessagesOf(sub);
    // Only results from BF_FIRST_ERROR up become this filter's own; a lesser one, such as the
    // warning for an unsupported block, travels as a message.
    if (sub->GetResult() >= BF_FIRST_ERROR) AddMessage(sub->GetResult(), L"");
    size = sub->GetBlockSize();
    ReleaseSubFilter(sub);
  }
  subFilter = this;
  // DoIONamedBO enters a block only while the result is 0, so a leftover BF_OTHER_ID would shut
  // out the blocks that follow.
  if (GetResult() == BF_OTHER_ID) SetStatus(0);
  AfterSubBlock(option);
  StepProgress();
  return size;
}

}  // namespace Bo_ns
