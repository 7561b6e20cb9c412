// SPDX-License-Identifier: MIT
// DirectKey: the expression's tree is read once; each record then costs a few copies.
#include "dbf/cdx/direct_key.h"

#include "dbf/cdx/cdx_key.h"
#include "dbf/expr/parser.h"
#include "dbf/expr/text_case.h"

#include <array>
#include <cctype>
#include <cstring>

namespace bora::dbf::cdx {
namespace {

// Compares two names letter by letter, ignoring case through std::toupper on unsigned bytes, so
// "upper" and "UPPER" match; names of different lengths fail before any letter is looked at.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A field of the bound area ("name" or "FIELD -> name"), as the evaluator resolves it.
const table::FieldDef* boundField(const expr::Node& node, workspace::WorkArea& area, int* index)
{
    // A node that is not a plain field, or that carries an alias, gives null; so does a name the
    // area does not know.
    if (node.kind != expr::NodeKind::Field || !node.alias.empty())
        return nullptr;
    const auto found = area.fieldIndex(node.text);
    if (!found)
        return nullptr;
    *index = *found;
    // The index comes from the area, and at() throws if the header holds fewer fields than that.
    return &area.table().header().fields.at(static_cast<std::size_t>(*found));
}

// Collects the character parts of "a + UPPER( b ) + ..."; false for anything else.
bool collectParts(const expr::Node& node, workspace::WorkArea& area, std::vector<std::pair<int, bool>>& parts)
{
    // An Add node recurses into its left side and then its right, so the parts come out in the
    // left-to-right order of the text, which is the order their bytes take in the key: "LAST +
    // UPPER(FIRST)" gives (LAST, false), (FIRST, true).
    if (node.kind == expr::NodeKind::Binary && node.op == expr::Op::Add)
        return collectParts(*node.children[0], area, parts) && collectParts(*node.children[1], area, parts);
    bool upper = false;
    const expr::Node* field = &node;
    // Only UPPER with exactly one argument is unwrapped; any other call stays as the node itself,
    // and boundField then rejects it.
    if (node.kind == expr::NodeKind::Call && sameName(node.text, "UPPER") && node.children.size() == 1) {
        upper = true;
        field = node.children[0].get();
    }
    int index = -1;
    const table::FieldDef* def = boundField(*field, area, &index);
    // A part that is not a character field, such as a numeric field inside the chain, fails the
    // whole chain, and the parts gathered before it are dropped by the caller.
    if (!def || def->type != 'C')
        return false;
    parts.emplace_back(index, upper);
    return true;
}

const std::array<char, 256>& upperTable()
{
    // Built once, on first use, by mapping each of the 256 byte values through upperAnsi, so
    // read() upper-cases with a single lookup per byte.
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] = expr::upperAnsi(static_cast<char>(c));
        return t;
    }();
    return table;
}

}  // namespace

std::optional<DirectKey> DirectKey::of(std::string_view keyExpr, workspace::WorkArea& area, KeyKind kind, std::size_t keyLen)
{
    std::unique_ptr<expr::Node> tree;
    try {
        tree = expr::parse(keyExpr);
    } catch (...) {
        return std::nullopt;  // the evaluator's compile reports it
    }
    DirectKey key;
    key.m_kind = kind;
    key.m_keyLen = keyLen;
    std::vector<std::pair<int, bool>> parts;
    // A lone character field also lands here, as a chain of one part.
    if (collectParts(*tree, area, parts)) {
        std::size_t total = 0;
        for (const auto& [index, upper] : parts) {
            const table::FieldDef& def = area.table().header().fields.at(static_cast<std::size_t>(index));
            key.m_parts.push_back(Part{static_cast<std::uint32_t>(def.offset), static_cast<std::uint32_t>(def.length), upper});
            total += static_cast<std::size_t>(def.length);
        }
        // read() lays the parts end to end into keyLen bytes, so their widths must add up to
        // keyLen exactly: with LAST C(20) and FIRST C(15), only a keyLen of 35 is taken.
        if (kind != KeyKind::Character || total != keyLen)
            return std::nullopt;
        return key;
    }
    // Otherwise the whole expression must be one field of type N, D or L; its key is then encoded
    // from the field's value, and m_parts stays empty.
    int index = -1;
    const table::FieldDef* def = boundField(*tree, area, &index);
    if (!def || (def->type != 'N' && def->type != 'D' && def->type != 'L'))
        return std::nullopt;
    key.m_field = index;
    return key;
}

void DirectKey::read(table::DbfTable& table, const table::RecordBuffer& record, std::uint32_t recno, std::string& out) const
{
    // A set m_field means the single-field form; read() never uses both forms.
    if (m_field >= 0) {
        out = encodeKey(table.value(record, m_field, recno), m_kind, m_keyLen);
        return;
    }
    // of() checked that the part widths add up to keyLen, so the copies below fill out exactly,
    // each starting at its field's offset in the record.
    out.resize(m_keyLen);
    const char* bytes = record.bytes().data();
    char* to = out.data();
    const auto& upper = upperTable();
    for (const Part& part : m_parts) {
        const char* from = bytes + part.offset;
        if (part.upper) {
            for (std::uint32_t i = 0; i < part.length; ++i)
                to[i] = upper[static_cast<unsigned char>(from[i])];
        } else {
            std::memcpy(to, from, part.length);
        }
        to += part.length;
    }
}

BuildKeys::BuildKeys(RecordEnvironment& env, const expr::Expression& key, std::string_view keyText,
                     const expr::Expression* condition, std::string_view forText, KeyKind kind, std::size_t keyLen)
    : m_env(env), m_key(key), m_condition(condition), m_direct(DirectKey::of(keyText, env.area(), kind, keyLen)),
      m_notDeleted(condition && isNotDeletedCondition(forText)), m_kind(kind), m_keyLen(keyLen)
{
}

bool BuildKeys::take(table::DbfTable& table, const table::RecordBuffer& record, std::uint32_t recno, std::string& out)
{
    // The evaluator is needed when there is no direct key, or when there is a condition other than
    // "!DELETED()"; with no condition, or with "!DELETED()", the record's deleted mark and the
    // direct reading are enough.
    const bool evaluated = !m_direct || (m_condition && !m_notDeleted);
    if (!evaluated) {
        if (m_notDeleted && record.isDeleted())
            return false;
        m_direct->read(table, record, recno, out);
        return true;
    }
    // The scope puts the record's bytes and recno into the environment while the condition and key
    // are evaluated.
    ImageScope scope(m_env, record.bytes(), recno);
    // Even here "!DELETED()" is decided from the mark, since this branch is also reached when only
    // the key lacks a direct reading.
    if (m_condition && !(m_notDeleted ? !record.isDeleted() : m_condition->isTrue(m_env)))
        return false;
    // A direct key is still read straight from the bytes when only the condition needed the
    // evaluator.
    if (m_direct)
        m_direct->read(table, record, recno, out);
    else
        out = encodeKey(m_key.evaluate(m_env), m_kind, m_keyLen);
    return true;
}

bool isNotDeletedCondition(std::string_view forExpr)
{
    std::unique_ptr<expr::Node> tree;
    try {
        tree = expr::parse(forExpr);
    } catch (...) {
        // A condition that does not parse is simply not taken as "!DELETED()", and is left to the
        // evaluator.
        return false;
    }
    // Matches only a Not whose one operand is a call named DELETED, in any case, with no
    // arguments.
    return tree->kind == expr::NodeKind::Unary && tree->op == expr::Op::Not && tree->children.size() == 1 &&
           tree->children[0]->kind == expr::NodeKind::Call && sameName(tree->children[0]->text, "DELETED") &&
           tree->children[0]->children.empty();
}

}  // namespace bora::dbf::cdx
