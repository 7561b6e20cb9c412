// SPDX-License-Identifier: MIT
// Byte-level readers of the crash tests' files.
#include "raw_archive.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bora::dbf::crash {
namespace {

// Reads the whole file into memory as raw bytes and throws if the file cannot be opened, so a
// missing memo or index file fails loudly instead of reading as empty.
std::vector<std::uint8_t> slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads an unsigned n-byte little-endian value at offset at, walking from the highest byte down;
// for example bytes 0x34 0x12 give 0x1234. It throws rather than read past the buffer, so a
// truncated file is reported and not misread.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int n)
{
    if (at + n > b.size())
        throw std::runtime_error("read past the end");
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[at + i];
    return v;
}

// Big-endian counterpart of le, used for the memo header, memo lengths and the index's child
// pointers, which are stored most significant byte first.
std::uint32_t be(const std::vector<std::uint8_t>& b, std::size_t at, int n)
{
    if (at + n > b.size())
        throw std::runtime_error("read past the end");
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[at + i];
    return v;
}

}  // namespace

std::vector<RawRecord> readRawTable(const std::string& dbfPath, const std::string& memoPath)
{
    const auto dbf = slurp(dbfPath);
    // The dBASE header keeps the record count as 4 bytes at offset 4, the header length as 2 bytes
    // at offset 8 and the record length as 2 bytes at offset 10.
    const std::uint32_t count = le(dbf, 4, 4);
    const std::uint32_t headerLength = le(dbf, 8, 2);
    const std::uint32_t recordLength = le(dbf, 10, 2);
    struct Field {
        std::string name;
        char type;
        std::size_t offset, length;
    };
    std::vector<Field> fields;
    // Field offsets start at 1 because byte 0 of every record is its deletion flag.
    std::size_t offset = 1;
    // Field descriptors are 32 bytes each from offset 32, ending at the 0x0D terminator or at the
    // header's end, whichever comes first.
    for (std::size_t at = 32; at + 32 <= headerLength && dbf[at] != 0x0D; at += 32) {
        std::string name(reinterpret_cast<const char*>(&dbf[at]), 11);
        name.resize(name.find('\0'));
        // The type letter is at byte 11 of a descriptor and the field length at byte 16.
        fields.push_back({name, static_cast<char>(dbf[at + 11]), offset, dbf[at + 16]});
        offset += dbf[at + 16];
    }
    // The flag byte plus all field lengths must equal the declared record length, and the file
    // must hold every counted record; bytes past the last record are allowed.
    if (offset != recordLength || dbf.size() < headerLength + std::size_t{count} * recordLength)
        throw std::runtime_error("table layout does not add up");
    // The memo file is read lazily, only on the first nonzero block pointer, so a table whose memo
    // fields are all blank never opens it.
    std::vector<std::uint8_t> memo;
    std::vector<RawRecord> out(count);
    for (std::uint32_t r = 0; r < count; ++r) {
        const std::size_t at = headerLength + std::size_t{r} * recordLength;
        // Only a space (live) or an asterisk (deleted) is accepted; any other byte means the
        // record is corrupt.
        if (dbf[at] != ' ' && dbf[at] != '*')
            throw std::runtime_error("bad deletion flag in record " + std::to_string(r + 1));
        out[r].deleted = dbf[at] == '*';
        for (const Field& f : fields) {
            std::string text(reinterpret_cast<const char*>(&dbf[at + f.offset]), f.length);
            if (f.type == 'M') {
                const auto first = text.find_first_not_of(' ');
                // A memo field holds its block number as digits padded with spaces; an all-blank
                // field is block 0, which means no memo and yields empty text.
                const std::uint32_t block = first == std::string::npos ? 0 : static_cast<std::uint32_t>(std::stoul(text.substr(first)));
                text.clear();
                if (block != 0) {
                    if (memo.empty())
                        memo = slurp(memoPath);
                    // The block size is the big-endian 2 bytes at offset 6 of the memo header, so
                    // block 3 with size 64 starts at byte 192. The 4 bytes at start+4 hold the
                    // text length, and the text begins at start+8.
                    const std::size_t start = std::size_t{block} * be(memo, 6, 2);
                    const std::uint32_t length = be(memo, start + 4, 4);
                    if (start + 8 + length > memo.size())
                        throw std::runtime_error("memo past the end");
                    text.assign(reinterpret_cast<const char*>(&memo[start + 8]), length);
                }
            }
            out[r].fields[f.name] = text;
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::uint32_t>> readRawIndex(const std::string& path)
{
    const auto b = slurp(path);
    // The header at 0x600 holds the root node's offset in its first 4 bytes and the key length 12
    // bytes in.
    const std::size_t keyLen = le(b, 0x600 + 12, 2);
    std::uint32_t node = le(b, 0x600, 4);
    // Bit 0x02 of a node's attribute word marks a leaf. Interior nodes are followed down their
    // first child, and the depth limit stops a pointer cycle from looping forever.
    for (int depth = 0; !(le(b, node, 2) & 0x02); ++depth) {
        if (depth > 32)
            throw std::runtime_error("tree too deep");
        node = be(b, node + 12 + keyLen + 4, 4);  // the first child
    }
    std::vector<std::pair<std::string, std::uint32_t>> out;
    // Leaves are chained by the right-sibling pointer at node+8 until 0xFFFFFFFF. Nodes are 512
    // bytes, so visiting more leaves than the file has nodes can only mean a loop.
    for (std::size_t leaves = 0; node != 0xFFFFFFFFu; ++leaves) {
        if (leaves > b.size() / 512)
            throw std::runtime_error("leaf chain loops");
        // The leaf header gives the entry count at +2, the record mask at +14, the duplicate and
        // trailing masks at +18 and +19, their bit widths at +20 and +21 and the entry size at
        // +23; entries start at +24.
        const std::size_t count = le(b, node + 2, 2);
        const std::uint32_t recMask = le(b, node + 14, 4);
        const int recBits = b.at(node + 20), dupBits = b.at(node + 21);
        const std::uint32_t dupMask = b.at(node + 18), trailMask = b.at(node + 19);
        const std::size_t entryBytes = b.at(node + 23);
        std::size_t keyEnd = node + 512;
        std::string previous;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint64_t v = 0;
            // Each entry is a little-endian bit field: the low recBits bits are the record number,
            // the next dupBits bits are the count of leading bytes shared with the previous key,
            // and the bits above those are the count of trailing spaces dropped.
            for (std::size_t k = entryBytes; k-- > 0;)
                v = (v << 8) | b.at(node + 24 + i * entryBytes + k);
            const std::uint32_t recno = static_cast<std::uint32_t>(v) & recMask;
            const std::size_t dup = (v >> recBits) & dupMask;
            const std::size_t trail = (v >> (recBits + dupBits)) & trailMask;
            if (dup + trail > keyLen)
                throw std::runtime_error("bad leaf entry");
            // Key bytes are packed from the node's end backwards, one slice per entry. With keyLen
            // 10, dup 4 and trail 3, a 3-byte slice follows the previous key's first 4 bytes, and
            // 3 spaces complete the key.
            const std::size_t slice = keyLen - dup - trail;
            keyEnd -= slice;
            std::string key = previous.substr(0, dup);
            if (slice > 0)
                key.append(reinterpret_cast<const char*>(&b.at(keyEnd + slice - 1)) - (slice - 1), slice);
            key.append(trail, ' ');
            out.emplace_back(key, recno);
            previous = key;
        }
        node = le(b, node + 8, 4);
    }
    return out;
}

}  // namespace bora::dbf::crash
