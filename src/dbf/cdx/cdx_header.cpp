// SPDX-License-Identifier: MIT
// Encoding and checking of tag headers; the stored form of expression texts.
#include "dbf/cdx/cdx_header.h"

#include "core/error.h"

#include <cctype>
#include <cstring>

namespace bora::dbf::cdx {
namespace {

// Turns a tag header into its 1024 on-disk bytes and back, and rejects a decoded header whose
// options, key length, order, root or pool texts break the layout by throwing a damage error that
// names the header's offset. The pool always holds the key text first and the FOR text after it,
// so encoding and expressionsFit share one size rule. Expression texts are stored without FIELD->
// qualifiers, and a tag name is derived from a file path.
[[noreturn]] void corrupt(const std::string& fileName, std::uint32_t offset, const std::string& what)
{
    throwCorrupt(fileName, offset, "index header at " + hexText(offset) + " " + what);
}

// The text at [start, start + len) of the pool, whose last byte must be its NUL.
std::string poolText(const std::uint8_t* pool, std::size_t start, std::size_t len, const std::string& fileName,
                     std::uint32_t offset, const char* what)
{
    // The length counts the trailing NUL, so a zero length or a last byte other than NUL means the
    // text is not properly closed inside the 512-byte pool.
    if (len == 0 || start + len > kPoolSize || pool[start + len - 1] != 0)
        corrupt(fileName, offset, std::string("has a bad ") + what + " expression in its pool");
    std::string text(reinterpret_cast<const char*>(pool + start), len - 1);
    // An inner NUL would make the stored length disagree with the C-string length other readers
    // see.
    if (text.find('\0') != std::string::npos)
        corrupt(fileName, offset, std::string("has a bad ") + what + " expression in its pool");
    return text;
}

// Matches an upper-case word case-insensitively, and only when no letter, digit or underscore
// comes just before it, so "MYFIELD->X" is left alone; the character after the word is not checked
// here.
bool matchesWordAt(std::string_view text, std::size_t pos, std::string_view word)
{
    if (pos + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[pos + i])) != word[i])
            return false;
    return pos == 0 || !(std::isalnum(static_cast<unsigned char>(text[pos - 1])) || text[pos - 1] == '_');
}

}  // namespace

bool expressionsFit(std::string_view keyExpr, std::string_view forExpr)
{
    // Each text needs one more byte for its NUL; for example, a 300-byte key and a 210-byte FOR
    // need 512 bytes, which just fits.
    return keyExpr.size() + 1 + forExpr.size() + 1 <= kPoolSize;
}

void encodeTagHeader(const TagHeader& h, std::uint8_t* bytes)
{
    std::memset(bytes, 0, kHeaderSize);
    putU32le(bytes + kHdrRoot, h.root);
    putU32le(bytes + kHdrFreeList, h.freeList);
    putU32be(bytes + kHdrCounter, h.counter);
    putU16le(bytes + kHdrKeyLen, h.keyLen);
    // The FOR bit follows the text alone, whatever the caller set, so a header never claims a
    // condition it does not carry.
    bytes[kHdrOptions] = static_cast<std::uint8_t>(h.forExpr.empty() ? h.options & ~kOptFor : h.options | kOptFor);
    bytes[kHdrSignature] = kSignature;
    putU16le(bytes + kHdrOrder, h.descending ? 1 : 0);
    // Key text starts at pool byte 0 and FOR text right after its NUL; for key "NAME" and no FOR,
    // FOR starts at 5 with length 1. The memset above supplies both NULs.
    const std::size_t keyLen = h.keyExpr.size() + 1;
    putU16le(bytes + kHdrForStart, static_cast<std::uint16_t>(keyLen));
    putU16le(bytes + kHdrForLen, static_cast<std::uint16_t>(h.forExpr.size() + 1));
    putU16le(bytes + kHdrKeyStart, 0);
    putU16le(bytes + kHdrKeyExprLen, static_cast<std::uint16_t>(keyLen));
    std::memcpy(bytes + kHdrPool, h.keyExpr.data(), h.keyExpr.size());
    std::memcpy(bytes + kHdrPool + keyLen, h.forExpr.data(), h.forExpr.size());
}

TagHeader decodeTagHeader(const std::uint8_t* bytes, std::uint32_t offset, const std::string& fileName, bool directory)
{
    TagHeader h;
    h.root = getU32le(bytes + kHdrRoot);
    h.freeList = getU32le(bytes + kHdrFreeList);
    h.counter = getU32be(bytes + kHdrCounter);
    h.keyLen = getU16le(bytes + kHdrKeyLen);
    h.options = bytes[kHdrOptions];
    const std::uint16_t order = getU16le(bytes + kHdrOrder);
    // Only compact compound headers are accepted, and the directory bit must agree with the kind
    // of header the caller expects.
    if ((h.options & (kOptCompact | kOptCompound)) != (kOptCompact | kOptCompound) ||
        ((h.options & kOptDirectory) != 0) != directory)
        corrupt(fileName, offset, "has unknown options " + std::to_string(h.options));
    if (h.keyLen == 0 || h.keyLen > kMaxKeyLen || (directory && h.keyLen != kDirKeyLen))
        corrupt(fileName, offset, "has key length " + std::to_string(h.keyLen));
    if (order > 1)
        corrupt(fileName, offset, "has unknown order " + std::to_string(order));
    h.descending = order == 1;
    // A root below the first node page would point into the headers or the directory.
    if (h.root % kPageSize != 0 || h.root < (directory ? kDirRootOffset : kFirstNodeOffset))
        corrupt(fileName, offset, "has root " + std::to_string(h.root) + ", which is not a node page");
    const std::uint8_t* pool = bytes + kHdrPool;
    h.keyExpr = poolText(pool, getU16le(bytes + kHdrKeyStart), getU16le(bytes + kHdrKeyExprLen), fileName, offset, "key");
    h.forExpr = poolText(pool, getU16le(bytes + kHdrForStart), getU16le(bytes + kHdrForLen), fileName, offset, "FOR");
    if (!directory && h.keyExpr.empty())
        corrupt(fileName, offset, "has an empty key expression");
    return h;
}

std::string storedExpressionText(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (matchesWordAt(text, i, "FIELD")) {
            std::size_t j = i + 5;
            while (j < text.size() && text[j] == ' ')
                ++j;
            // Only "FIELD" followed by optional spaces and "->" is dropped with the spaces after
            // it: "field -> NAME" becomes "NAME"; a FIELD without the arrow is copied as it is.
            if (j + 1 < text.size() && text[j] == '-' && text[j + 1] == '>') {
                j += 2;
                while (j < text.size() && text[j] == ' ')
                    ++j;
                i = j;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string tagNameOfPath(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    // A leading dot is not an extension, so ".idx" keeps its whole name.
    if (dot != std::string_view::npos && dot > 0)
        base = base.substr(0, dot);
    // The name is cut to the directory's 10-byte key and upper-cased: "/d/orders_by_date.ntx"
    // gives "ORDERS_BY_".
    std::string name(base.substr(0, kDirKeyLen));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace bora::dbf::cdx
