// SPDX-License-Identifier: MIT
// Working copies typed by their fields.
#include "app/master/master_record.h"

#include "core/blanks.h"
#include "core/error.h"
#include "data/schema/schema.h"

#include <algorithm>

namespace bora::app {
namespace {

// Every failed table or field lookup ends here, so an unknown name always surfaces as an argument
// error rather than a default value.
[[noreturn]] void unknown(std::string_view what, std::string_view name)
{
    bora::ErrorInfo info;
    info.subsystem = "BORA";
    info.genCode = bora::gencode::kArgument;
    info.description = std::string(what) + " " + std::string(name) + " unknown to the editor";
    info.operation = "MasterRecord";
    throw bora::Error(info);
}

// Character blanks fill the field's full width, e.g. width 5 gives five spaces; a type outside the
// switch yields an empty Value.
bora::Value blankOf(data::FieldType type, int width)
{
    switch (type) {
    case data::FieldType::Character: return bora::Value(std::string(static_cast<std::size_t>(width), ' '));
    case data::FieldType::Memo: return bora::Value(std::string());
    case data::FieldType::Numeric: return bora::Value(0.0);
    case data::FieldType::Date: return bora::Value(bora::Date());
    case data::FieldType::Logical: return bora::Value(false);
    }
    return {};
}

// What a control hands over, kept in the copy's own type (nothing typed is a blank value).
bora::Value asType(const bora::Value& given, data::FieldType type, int width)
{
    // A value of the wrong kind is not converted: a Numeric copy handed the text "12" becomes 0.0,
    // and a Logical copy becomes false unless handed a true logical.
    switch (type) {
    case data::FieldType::Character:
    case data::FieldType::Memo:
        return given.isText() ? given : blankOf(type, width);
    case data::FieldType::Numeric: return given.isNumber() ? bora::Value(given.number()) : bora::Value(0.0);
    case data::FieldType::Date: return given.isDate() ? given : bora::Value(bora::Date());
    case data::FieldType::Logical: return bora::Value(given.isLogical() && given.logical());
    }
    return given;
}

} // namespace

// Copies keep the order of fields, each starting blank, so a copy has a value of its field's type
// before any read.
MasterRecord::MasterRecord(std::string_view table, const std::vector<std::string_view>& fields)
{
    const data::TableSpec* spec = data::findTable(table);
    if (!spec)
        unknown("table", table);
    for (std::string_view name : fields) {
        const data::FieldSpec* field = data::findField(*spec, name);
        if (!field)
            unknown("field", name);
        m_copies.push_back({field->name, field->type, field->length, blankOf(field->type, field->length)});
    }
}

// Each stored value passes through asType, so a value of an unexpected type still leaves the copy
// in its field's type.
void MasterRecord::readFrom(dbf::workspace::WorkArea& area)
{
    for (Copy& copy : m_copies)
        copy.value = asType(area.fieldValue(copy.field), copy.type, copy.width);
}

void MasterRecord::writeTo(dbf::workspace::WorkArea& area) const
{
    // Character copies are padded or cut to the field width before writing, e.g. "ABC" in a
    // width-5 field is written as "ABC  ".
    for (const Copy& copy : m_copies)
        area.putField(copy.field, copy.type == data::FieldType::Character ? bora::Value(padded(copy.field)) : copy.value);
}

MasterRecord::Copy& MasterRecord::copyOf(std::string_view field)
{
    // A linear search by name; if fields named the same field twice, the first copy is the one
    // found.
    const auto it = std::find_if(m_copies.begin(), m_copies.end(), [field](const Copy& c) { return c.field == field; });
    if (it == m_copies.end())
        unknown("field", field);
    return *it;
}

const MasterRecord::Copy& MasterRecord::copyOf(std::string_view field) const
{
    // The const overload reuses the non-const lookup, which only reads.
    return const_cast<MasterRecord*>(this)->copyOf(field);
}

bora::Value& MasterRecord::operator[](std::string_view field)
{
    return copyOf(field).value;
}

const bora::Value& MasterRecord::operator[](std::string_view field) const
{
    return copyOf(field).value;
}

std::string MasterRecord::trimmed(std::string_view field) const
{
    const bora::Value& value = copyOf(field).value;
    if (!value.isText())
        return {};
    // Only trailing blanks go, e.g. "ROSSI   " gives "ROSSI".
    return std::string(bora::trimRight(value.text()));
}

std::string MasterRecord::padded(std::string_view field) const
{
    const Copy& copy = copyOf(field);
    std::string text = copy.value.isText() ? copy.value.text() : std::string();
    // resize both pads and truncates: "ABCDEFG" in a width-5 field gives "ABCDE", and a non-text
    // copy gives five blanks.
    text.resize(static_cast<std::size_t>(copy.width), ' ');
    return text;
}

kit::Binding MasterRecord::bind(std::string_view field)
{
    // The binding holds a pointer into m_copies; only the constructor adds copies, so it stays
    // valid while this object lives.
    Copy* copy = &copyOf(field);
    return {[copy] { return copy->value; },
            [copy](const bora::Value& v) { copy->value = asType(v, copy->type, copy->width); }};
}

} // namespace bora::app
